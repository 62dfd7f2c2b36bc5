/*
 * Fills one shared net from a stored page or from the entry grid, has mod_Mensuration lay it out,
 * and draws it on the canvases it is given. Control runs load, layout, draw: the loaders store
 * sides and attachment texts, the layout turns them into points, and drawing uses those points.
 * The drawing and checking entry points reload the shared net before using it, so an index or
 * layout taken from it holds only until the next of these calls.
 */
#include "sheets/area/mod_MensurationIO.h"

#include "ado/Recordset.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "report/PageCanvas.h"
#include "sheets/area/frmHeronType.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <memory>

namespace mod_Mensuration {

namespace {

// The grid columns the net reads.
constexpr long ColHidden = 6, ColPosition = 7, ColA = 8, ColB = 9, ColC = 10, ColArea = 11,
               ColOpposite = 12, ColSelf = 13, ColPoint = 14;

void msCapacityMessage(const Net& net)
{
    if (net.leftOut)
        forms::gfMsgInfo("データ数が規定容量となりました", "バッファ展開エラー");
}

double valOf(grid::Spread& grid, long col, long row)
{
    return vb::Val(grid.cellText(col, row).toStdString());
}

} // namespace

Net& mtypNet()
{
    // Built on first use and kept until the program ends; callers share this one object, so a
    // reference kept across a later load sees the new rows.
    static Net net;
    return net;
}

long mfLoadNetFromTable(Net& net, long sysId, long pageNo)
{
    // Emptied before the query, so a failed open leaves an empty net instead of the previous
    // page's triangles.
    net.n = 0;
    net.leftOut = false;
    // Each triangle is laid on the one before it: the rows must come in
    // カウンタ order, or another order draws another net.
    const std::string sql =
        "SELECT 控除 , 表示 , 位置 , 辺a , 辺b , 辺c , 面積 , 接辺対 , 接辺自 , 接点 "
        "FROM T面積ヘロン_BODY WHERE 管理番号=" +
        std::to_string(sysId) + " AND ページ番号=" + std::to_string(pageNo) + " ORDER BY カウンタ";
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0)
        return 0;
    std::vector<HeronTriangle> rows;
    for (; !rs->eof(); rs->MoveNext()) {
        const vb::Variant area = rs->value("面積");
        // The entry row has no area and is skipped here. The null test comes first so that CDbl
        // never gets a null, and the float cast also drops an area too small for single precision.
        if (area.isNull() || float(vb::CDbl(area)) == 0)
            continue;
        HeronTriangle t;
        const vb::Variant hidden = rs->value("表示");
        t.Hidden = !hidden.isNull() && vb::CDbl(hidden) != 0;
        t.位置 = Mod_ValCheck::gfNullToStr(rs->value("位置"));
        const auto num = [&](const char* c) {
            const vb::Variant v = rs->value(c);
            return v.isNull() ? 0.0 : vb::CDbl(v);
        };
        t.辺a = num("辺a");
        t.辺b = num("辺b");
        t.辺c = num("辺c");
        t.接辺対 = Mod_ValCheck::gfNullToStr(rs->value("接辺対"));
        t.接辺自 = Mod_ValCheck::gfNullToStr(rs->value("接辺自"));
        t.接点 = Mod_ValCheck::gfNullToStr(rs->value("接点"));
        rows.push_back(std::move(t));
        // One row beyond the capacity is enough: the 513th lets buildNet find that a triangle was
        // left out, and the rest need not be read.
        if (long(rows.size()) > Capacity)
            break;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    // Rows count from 1 and the vector from 0. Rows without an area were dropped above, so each
    // one is accepted. This loader leaves 面積 and GridRow unset; the page total comes from the
    // layout instead.
    buildNet(net, long(rows.size()), [&](long r, HeronTriangle& t) {
        t = rows[std::size_t(r - 1)];
        return true;
    });
    msCapacityMessage(net);
    return net.n;
}

long mfLoadNetFromGrid(Net& net, grid::Spread& grid)
{
    buildNet(net, grid.MaxRows(), [&](long r, HeronTriangle& t) {
        const double area = valOf(grid, ColArea, r);
        if (area == 0)
            return false;
        // Ties the entry to its grid row, since the two numbers part after a row without a
        // triangle: with triangles in rows 1 and 3, entry 2 has GridRow 3.
        t.GridRow = r;
        t.Hidden = valOf(grid, ColHidden, r) != 0;
        t.位置 = grid.cellText(ColPosition, r).toStdString();
        t.辺a = valOf(grid, ColA, r);
        t.辺b = valOf(grid, ColB, r);
        t.辺c = valOf(grid, ColC, r);
        t.面積 = area;
        t.接辺対 = grid.cellText(ColOpposite, r).toStdString();
        t.接辺自 = grid.cellText(ColSelf, r).toStdString();
        t.接点 = grid.cellText(ColPoint, r).toStdString();
        return true;
    });
    msCapacityMessage(net);
    return net.n;
}

double gfMensuration(area::NetCanvas* canvas, long sysId, long pageNo, const Frame& frame)
{
    if (!canvas) {
        forms::gfMsgError("Canvas is Nothing : gfMensuration", "System Error");
        return 0;
    }
    Net& net = mtypNet();
    const long n = mfLoadNetFromTable(net, sysId, pageNo);
    const double total = mfLayoutNet(net, 1, n);
    HeronDrawRecord r;
    r.canvas = canvas;
    r.left = frame.left;
    r.top = frame.top;
    r.right = frame.right;
    r.bottom = frame.bottom;
    // Target 0 matches no entry of 1..n, so no triangle is lettered on the report.
    msDrawNet(net, r, 0, 1, n, 0);
    return total;
}

double gfMensuration(report::PageCanvas* canvas, long sysId, long pageNo, const Frame& frame)
{
    // The null goes on to the other overload, which shows the message; the cast is needed to
    // choose between the two pointer overloads.
    if (!canvas)
        return gfMensuration(static_cast<area::NetCanvas*>(nullptr), sysId, pageNo, frame);
    area::ReportNetCanvas c(*canvas);
    return gfMensuration(&c, sysId, pageNo, frame);
}

long gfDrawHeronFromSpread(area::NetCanvas& netPicture, area::NetCanvas& singlePicture,
                           grid::Spread& grid, long row)
{
    Net& net = mtypNet();
    const long n = mfLoadNetFromGrid(net, grid);
    const long k = mfFindNetIndex(net, row);
    if (k > 0) {
        // Laid out alone, the triangle starts in the fixed place. It must be drawn before the full
        // layout below, which overwrites its points with those of its place in the net.
        mfLayoutNet(net, k, k);
        msDrawNetOnPicture(net, singlePicture, 0, k, k, k);
    } else {
        // A row without a triangle shows none.
        singlePicture.Cls();
    }
    mfLayoutNet(net, 1, n);
    msDrawNetOnPicture(net, netPicture, 1, 1, n, k);
    return 0;
}

long mfCanSelectHeronType(grid::Spread& grid, long row)
{
    Net& net = mtypNet();
    const long n = mfLoadNetFromGrid(net, grid);
    if (n < 2)
        return -1;
    const long k = mfFindNetIndex(net, row);
    if (k <= 1 || !(net.t[std::size_t(k)].面積 > 0))
        return -1;
    // Looks at the grid row directly above, not the previous net entry: with triangles in rows 1
    // and 3 only, row 3 is entry 2 but row 2 gives 0, so the dialog is refused.
    const long k2 = mfFindNetIndex(net, row - 1);
    if (k2 == 0 || !(net.t[std::size_t(k2)].面積 > 0))
        return -1;
    return 0;
}

Attachment gfSelectHeronType(grid::Spread& grid, long row, const Attachment& current)
{
    if (mfCanSelectHeronType(grid, row) != 0)
        return current;
    long result = 0;
    // Modal over the window of the form that asks.
    frmHeronType dialog(grid.window());
    dialog.FormSow(grid, row, mfEncodeHeronType(current), result);
    // Nothing is stored without a choice: a row without an attachment would
    // otherwise take the code it opened with (A, A, 終点) from a bare Enter.
    if (!dialog.Picked())
        return current;
    return mfDecodeHeronType(result);
}

double gfDrawHeronTypeSample(grid::Spread& grid, const std::array<area::NetCanvas*, 21>& pictures,
                             long row)
{
    Net& net = mtypNet();
    const long n = mfLoadNetFromGrid(net, grid);
    const long k = mfFindNetIndex(net, row);
    if (k < 2) {
        for (auto* p : pictures)
            p->Cls();
        return 0;
    }
    const long p = k - 1;
    // Taken before the loop below changes the triangle's attachment texts, so the total is that of
    // the net as entered.
    const double total = mfLayoutNet(net, 1, n);
    // Pictures 0, 7 and 14 show the neighbour alone; modes 3, 4 and 5 widen its side a, b or c.
    for (int g = 0; g < 3; ++g)
        msDrawNetOnPicture(net, *pictures[std::size_t(g * 7)], 3 + g, p, p, p);
    static const char* const sides[3] = {"A", "B", "C"};
    static const char* const ends[2] = {"終点", "始点"};
    // A reference into the shared net, not the grid: the samples overwrite its texts, which stay
    // at the last combination tried until the next load.
    HeronTriangle& t = net.t[std::size_t(k)];
    for (int g = 0; g < 3; ++g)
        for (int end = 0; end < 2; ++end)
            for (int own = 0; own < 3; ++own) {
                t.接辺対 = sides[g];
                t.接点 = ends[end];
                t.接辺自 = sides[own];
                mfLayoutNet(net, 1, n);
                // Seven pictures a side, the first being the neighbour alone. For B, 始点, C the
                // index is 7 + 3 + 2 + 1 = 13, element 6 of the second group, matching attachment
                // code 6 + 3 + 2 = 11.
                msDrawNetOnPicture(net, *pictures[std::size_t(g * 7 + 3 * end + own + 1)], 0, p, k,
                                   k);
            }
    return total;
}

} // namespace mod_Mensuration
