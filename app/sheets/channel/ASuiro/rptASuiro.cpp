/*
 * Prints one page of the channel sheet as a single detail section of controls at fixed positions.
 * The constructor builds the layout; gfReportOutput then opens five recordsets, which
 * ActiveReport_ReportStart copies into the controls and closes. The three station and
 * cross-section tables are subreports that Detail_Format loads, and the laying diagram is painted
 * by a callback from data read at report start. Layout and data meet only through control names,
 * many of them a stem plus a number, so a name changed on one side must be changed on the other.
 */
#include "sheets/channel/ASuiro/rptASuiro.h"

#include "core/Mod_ValCheck.h"
#include "report/PageRecorder.h"
#include "report/ReportControl.h"
#include "sheets/channel/ASuiro/LayingDiagram.h"
#include "sheets/channel/ASuiro/frmASuiro.h"
#include "sheets/channel/ASuiro/modASuiro.h"
#include "sheets/channel/ASuiro/rptASuiroS.h"

namespace {

using report::Align;

// Right edge of the frame; the horizontal rules and the last block of each band end here.
constexpr double DetailWidth = 15060;
const QRectF DiagramRect(1587, 2797, 13456, 983);
const char* const LengthFormat = "#0.00;-#0.00";
const char* const DiffFormat = "+#0.00;-#0.00;0.00";
const char* const LimitFormat = "+#0;-#0";

// Left border of summary block k (1..13) and its band's top.
double blockLeft(int k)
{
    // The upper band gives its first place to the 区分 and 総延長 columns, so it holds six blocks and
    // the lower band seven. Block 7 starts at 1110 beneath those columns, and blocks 8 to 13
    // repeat the six positions above: block 9 takes band1[1], 5096.
    static const double band1[] = {3103, 5096, 7089, 9082, 11075, 13068};
    if (k <= 6)
        return band1[k - 1];
    return k == 7 ? 1110 : band1[k - 8];
}

} // namespace

rptASuiro::rptASuiro()
{
    documentName = QStringLiteral("幹線水路工　出来形管理表(排水)");
    buildLayout();
}

rptASuiro::~rptASuiro() = default;

// Creates every control that the later events look up by name, so it has to run before any of
// them; the constructor sees to that.
void rptASuiro::buildLayout()
{
    PrintWidth = DetailWidth;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 750);
    label(head, QStringLiteral("lblTitle"), 4422, 38, 5745, 332,
          QStringLiteral("水路工出来形管理表"), 16);
    hline(head, 4346, 10091, 416);
    label(head, QStringLiteral("lblSokutei"), 12624, 390, 831, 274, QStringLiteral("測定者："), 10,
          Align::Left);
    field(head, QStringLiteral("f測定者"), 13455, 390, 1588, 274, {}, Align::Left, 10);

    // The height equals the y of the lowest rule drawn by buildLower, so the two must be changed
    // together.
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 9450);
    buildSummary(d);
    buildLower(d);

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 345);
    hline(foot, 0, DetailWidth, 0);
    field(foot, QStringLiteral("FooterNm"), 8542, 76, 3439, 226, {}, Align::Left, 10);
    field(foot, QStringLiteral("FooterVer"), 12057, 76, 2986, 226, {}, Align::Right, 9);
}

// Draws the length summary: the totals and thirteen blocks, one for each kind and type. In the
// rule helpers hline takes left, right and then y, while vline takes x and then top and bottom.
void rptASuiro::buildSummary(report::Section& d)
{
    // Frame and the two bands.
    hline(d, 0, DetailWidth, 0);
    hline(d, 0, DetailWidth, 2333);
    vline(d, 0, 0, 2333);
    vline(d, DetailWidth, 0, 2333);
    hline(d, 1110, DetailWidth, 1168);
    vline(d, 277, 0, 2333);
    vline(d, 1110, 0, 2333);
    label(d, QStringLiteral("lblRo"), 0, 50, 277, 180, QStringLiteral("路"), 9);
    label(d, QStringLiteral("lblSen"), 0, 230, 277, 180, QStringLiteral("線"), 9);
    // The box is only 226 wide and 1739 high, so wrapping is what lets the route name run down the
    // column. It is a label, not a field: its text goes in through Caption and it is cleared apart
    // from the fields.
    auto& route = label(d, QStringLiteral("lbl路線名"), 60, 529, 226, 1739, QString(), 8);
    route.WordWrap = true;
    label(d, QStringLiteral("lblKata"), 277, 38, 833, 225, QStringLiteral("型 式"), 9);
    auto& type = field(d, QStringLiteral("f型式"), 283, 510, 750, 1276, {}, Align::Center, 8);
    type.WordWrap = true;
    hline(d, 0, 1110, 466);
    for (double y : {699.0, 932.0})
        hline(d, 1110, DetailWidth, y);
    hline(d, 1110, DetailWidth, 466);
    label(d, QStringLiteral("lblKubun"), 1110, 45, 666, 225, QStringLiteral("区分"), 9);
    label(d, QStringLiteral("lblSekkei"), 1110, 495, 666, 200, QStringLiteral("設計"), 9);
    label(d, QStringLiteral("lblKanri"), 1110, 735, 666, 200, QStringLiteral("管理"), 9);
    label(d, QStringLiteral("lblSa"), 1110, 960, 666, 200, QStringLiteral("差"), 9);
    vline(d, 1776, 0, 1168);
    label(d, QStringLiteral("lblSouEncho"), 1843, 50, 1200, 225, QStringLiteral("総  延  長"), 9);
    label(d, QStringLiteral("lblM"), 2835, 283, 200, 180, QStringLiteral("m"), 8);
    field(d, QStringLiteral("f延長設計"), 1880, 491, 1209, 200, QString::fromUtf8(LengthFormat));
    field(d, QStringLiteral("f延長管理"), 1880, 756, 1209, 200, QString::fromUtf8(LengthFormat));
    field(d, QStringLiteral("f延長差"), 1880, 983, 1209, 200, QString::fromUtf8(DiffFormat));
    // These rules serve the lower band. The first, 1395, is the band's top 1168 plus the 227 of
    // the name row, the same step the blocks use.
    for (double y : {1395.0, 1625.0, 1861.0, 2097.0})
        hline(d, 1110, DetailWidth, y);
    for (int k = 1; k <= 13; ++k) {
        const double l = blockLeft(k);
        const double top = k <= 6 ? 0 : 1168;
        // A block ends where the next one begins, except at the ends of the bands: 6 and 13 run to
        // the frame, and 7 stops at 3103. Block 8 thus spans 3103 to 5096.
        const double right = k == 6 || k == 13 ? DetailWidth : (k == 7 ? 3103 : blockLeft(k + 1));
        // The number becomes the suffix of the block's field names (f延長設計8), by which
        // ActiveReport_ReportStart finds them.
        const QString n = QString::number(k);
        vline(d, l, top, top + 1168);
        vline(d, l + 796, top + 227, top + 1168);
        vline(d, l + 1197, top + 227, top + 1168);
        hline(d, l, right, top + 227);
        field(d, QStringLiteral("f工種名") + n, l + 20, top, right - l - 40, 227, {}, Align::Center,
              8);
        const double capY = top + (k <= 6 ? 270 : 272);
        label(d, QStringLiteral("lblKata") + n, l, capY, 796, 180, QStringLiteral("型"), 8);
        label(d, QStringLiteral("lblKasho") + n, l + 796, capY, 401, 180, QStringLiteral("箇所"), 8);
        label(d, QStringLiteral("lblEncho") + n, l + 1197, capY, right - l - 1197, 180,
              QStringLiteral("延 長"), 8);
        // Heights of the design, measured and difference rows. They are given outright for each
        // band rather than counted from top, so moving a band means changing them too.
        const double y1 = k <= 6 ? 510 : 1663, y2 = k <= 6 ? 750 : 1905, y3 = k <= 6 ? 985 : 2145;
        field(d, QStringLiteral("f型式") + n, l + 20, y1, 756, 180, {}, Align::Left, 7);
        field(d, QStringLiteral("f箇所設計") + n, l + 816, y1, 361, 180, {}, Align::Right, 8);
        field(d, QStringLiteral("f箇所管理") + n, l + 816, y2, 361, 180, {}, Align::Right, 8);
        // What remains after the type and count columns (1197) and a margin of 20 on each side:
        // 1993 - 1237 = 756 for block 8.
        const double w = right - l - 1237;
        field(d, QStringLiteral("f延長設計") + n, l + 1217, y1, w, 180,
              QString::fromUtf8(LengthFormat));
        field(d, QStringLiteral("f延長管理") + n, l + 1217, y2, w, 180,
              QString::fromUtf8(LengthFormat));
        field(d, QStringLiteral("f延長差") + n, l + 1217, y3, w, 180, QString::fromUtf8(DiffFormat));
    }
}

// Places the legend, the laying diagram, the longitudinal tables and the cross-section table below
// the summary. Tables with repeating rows are only reserved here as subreport areas; Detail_Format
// supplies their contents.
void rptASuiro::buildLower(report::Section& d)
{
    // Legend.
    hline(d, 0, DetailWidth, 2445);
    hline(d, 2494, DetailWidth, 2700);
    label(d, QStringLiteral("lblHanrei"), 2646, 2510, 500, 180, QStringLiteral("凡例"), 9);
    // Eight legend places, each a name and the symbol to its right. The loop that fills them in
    // ActiveReport_ReportStart stops at the same eight.
    const double names[] = {3175, 4687, 6198, 7672, 9146, 10658, 12170, 13644};
    const double symbols[] = {4140, 5631, 7143, 8620, 10110, 11603, 13090, 14561};
    for (int i = 0; i < 8; ++i) {
        const QString n = QString::number(i + 1);
        field(d, QStringLiteral("f凡例工種名") + n, names[i], 2510, 940, 152, {}, Align::Left, 7);
        field(d, QStringLiteral("f記号") + n, symbols[i], 2494, 416, 227, {}, Align::Center, 9);
    }
    // Laying diagram.
    label(d, QStringLiteral("lblHusetu"), 283, 2693, 1276, 200, QStringLiteral("布設模式図"), 9);
    label(d, QStringLiteral("lblNote1"), 283, 3118, 1276, 150, QStringLiteral("縮尺はフリー"), 7);
    label(d, QStringLiteral("lblNote2"), 283, 3260, 1276, 150, QStringLiteral("サイズで枠内"), 7);
    label(d, QStringLiteral("lblNote3"), 283, 3402, 1276, 150, QStringLiteral("に納めること"), 7);
    // Drawn on the page rather than pasted as a picture, so that its symbols,
    // names and lengths print sharp and read as text.
    auto& img = d.add<report::Chart>(QStringLiteral("imgHusetu"), DiagramRect);
    // The callback reads mDiagram when the chart is drawn, not when the layout is built, so the
    // data can arrive later. It holds this, so the report object must outlive any drawing of the
    // chart.
    img.Draw = [this](report::PageCanvas& canvas, const QRectF& area) {
        // PageRecorder stands in as the paint device, letting the QPainter code of the diagram
        // draw onto the report's canvas within the given area.
        report::PageRecorder device(canvas, area);
        QPainter p(&device);
        channel::paintLayingDiagram(p, area.size(), area.size(), mDiagram.items, mDiagram.total, 2);
    };
    const char* judan[] = {"縦", "断", "管", "理"};
    const double judanY[] = {3141, 3653, 4165, 4677};
    for (int i = 0; i < 4; ++i)
        label(d, QStringLiteral("lblJudan%1").arg(i + 1), 10, judanY[i], 240, 220,
              QString::fromUtf8(judan[i]), 9);
    // Longitudinal control.
    label(d, QStringLiteral("lblKanriSokuten"), 265, 4044, 1294, 200, QStringLiteral("管理測点"), 8);
    const struct
    {
        const char* text;
        double y;
    } lines[] = {{"実測敷高", 4456}, {"実測距離", 4681}, {"有効落差", 4911},
                 {"実測勾配", 5141}, {"計画勾配", 5371}};
    // The caption text also forms the control's name (lbl実測敷高), so two captions with the same text
    // would share a name.
    for (const auto& l : lines)
        label(d, QStringLiteral("lbl") + QString::fromUtf8(l.text), 375, l.y, 1100, 170,
              QString::fromUtf8(l.text), 8);
    for (double y : {3890.0, 4430.0, 4650.0, 4880.0, 5110.0, 5340.0, 5570.0})
        hline(d, 265, DetailWidth, y);
    vline(d, 265, 3890, 5570);
    vline(d, 1559, 3890, 5570);
    // Each line caption stands inside its row, clear of the rules above and
    // below it; the interval table's rules lie on the page's own rules
    // rather than a hair beside them.
    // The cells of the station table are 780 high: the control holds one row.
    d.add<report::SubReport>(QStringLiteral("Sub5"), QRectF(1559, 3890, 13510, 780));
    // Starts further right than the station table, 1890 against 1559, as the 16 intervals lie
    // between the 17 stations.
    d.add<report::SubReport>(QStringLiteral("Sub6"), QRectF(1890, 4650, 12812, 945));
    // Cross-section control.
    hline(d, 0, DetailWidth, 5707);
    hline(d, 0, DetailWidth, 9450);
    vline(d, 0, 5707, 9450);
    vline(d, DetailWidth, 5707, 9450);
    const char* oudan[] = {"横", "断", "管", "理"};
    const double oudanY[] = {6700, 7200, 7700, 8200};
    for (int i = 0; i < 4; ++i)
        label(d, QStringLiteral("lblOudan%1").arg(i + 1), 10, oudanY[i], 240, 220,
              QString::fromUtf8(oudan[i]), 9);
    // Left edges of the name, limit and unit of each of the six items, matched by index. The width
    // of a limit is derived from the last two: 3439 - 2986 = 453 for the first item.
    const double itemX[] = {1725, 3975, 6240, 8505, 10740, 12960};
    const double limitX[] = {2986, 5254, 7521, 9751, 11981, 14249};
    const double unitX[] = {3439, 5707, 7975, 10205, 12435, 14702};
    hline(d, 265, DetailWidth, 6161);
    hline(d, 265, DetailWidth, 6425);
    label(d, QStringLiteral("lblKanriIchi"), 265, 6190, 1294, 200, QStringLiteral("管理位置"), 8);
    for (int n = 0; n < 6; ++n) {
        const QString i = QString::number(n + 1);
        // Each item takes 2250, split into three columns of 750 for design, measured and
        // difference. The sixth starts at 12809 and ends at 15059, just inside the frame.
        const double l = 1559 + 2250 * n;
        vline(d, l, 5707, 6425);
        field(d, QStringLiteral("f項目") + i, itemX[n], 5790, 1305, 270, {}, Align::Left, 7);
        // A limit ends where its unit begins ("-20" then "㎜"), not under it.
        field(d, QStringLiteral("f規格値上限") + i, limitX[n], 5783, unitX[n] - limitX[n], 200,
              QString::fromUtf8(LimitFormat), Align::Right, 8);
        // The lower line is one line high, its foot clear of the rule at 6161.
        field(d, QStringLiteral("f規格値下限") + i, limitX[n], 5985, unitX[n] - limitX[n], 160,
              QString::fromUtf8(LimitFormat), Align::Right, 8);
        // The unit has a field on each limit line so that it can be left blank where that limit is
        // missing.
        field(d, QStringLiteral("f規格値単位上") + i, unitX[n], 5783, 300, 200, {}, Align::Left, 8);
        field(d, QStringLiteral("f規格値単位下") + i, unitX[n], 5985, 300, 160, {}, Align::Left, 8);
        const char* caps[] = {"設　計", "管  理", "差"};
        for (int k = 0; k < 3; ++k)
            label(d, QStringLiteral("lblOudanCap%1_%2").arg(n + 1).arg(k + 1), l + 750 * k, 6200,
                  750, 200, QString::fromUtf8(caps[k]), 8);
    }
    vline(d, 265, 5707, 9450);
    // Ends at 6425 + 2986 = 9411, a little above the closing rule at 9450.
    d.add<report::SubReport>(QStringLiteral("Sub7"), QRectF(265, 6425, 14790, 2986));
}

// Opens the recordsets and passes control to outputByMode. A non-zero status from an open is
// returned at once; 1 is also returned when the sheet has no head row. The recordsets stay open on
// success, because ActiveReport_ReportStart reads and closes them.
long rptASuiro::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    // Kept for the later events: the branch number picks the title, and the whole key goes into
    // the diagram and subreport queries.
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    using Builder = std::string (*)(const SheetKey&);
    const struct
    {
        Mod_DBIO::AdoRecordset* rs;
        Builder sql;
    } opens[] = {{&mrsHead, modASuiro::gfGetSqlEntyoHead},
                 {&mrsEntyoSum, modASuiro::gfGetSqlEntyoSum},
                 {&mrsOudanHead, modASuiro::gfGetSqlOudanHead},
                 {&mrsHanrei, modASuiro::gfGetSqlEntyoHanrei},
                 {&mrsSyukei, modASuiro::gfGetSqlEntyoSyukei}};
    for (const auto& o : opens) {
        if (const long status =
                Mod_DBIO::gfOpenRecordset(*o.rs, o.sql(mtypSheetKey), Mod_DBIO::gAdoCon))
            return status;
        // The head stands first in the table, so a sheet without one ends here before the other
        // four queries are run.
        if (o.rs == &mrsHead && mrsHead->eof())
            return 1;
    }
    return outputByMode(aenmRpt);
}

// Puts the report back to its starting state before each run. Blocks and legend places that get no
// row later keep the empty text set here, so nothing from an earlier run is left in them.
void rptASuiro::ActiveReport_DataInitialize()
{
    setUpPage("rptASuiro");
    mblnDetailDone = false;
    for (const auto& s : sections())
        for (const auto& c : s->controls())
            if (c->kind() == report::ControlKind::Field)
                static_cast<report::Field*>(c.get())->DataValue = std::string();
    // The route name is a label, so the loop over the fields does not reach it.
    control<report::Label>(QStringLiteral("lbl路線名"))->Caption = QString();
}

// The name must be that of a field made in buildLayout; labels are set through their Caption
// instead.
void rptASuiro::text(const QString& name, const std::string& value)
{
    control<report::Field>(name)->DataValue = value;
}

// Copies the open recordsets into the controls, closing each one once it has been read. It depends
// on gfReportOutput having opened them and on ActiveReport_DataInitialize having blanked the
// fields first.
void rptASuiro::ActiveReport_ReportStart()
{
    using Mod_ValCheck::gfNullToStr;
    const QString kind = frmASuiro::kindName(mtypSheetKey.様式枝番号);
    // A branch number outside 1-6 has no kind name, and the title then keeps the plain caption
    // given in the layout.
    if (!kind.isEmpty())
        control<report::Label>(QStringLiteral("lblTitle"))->Caption =
            QStringLiteral("水路工出来形管理表（") + kind + QStringLiteral("）");

    text(QStringLiteral("f測定者"), gfNullToStr(mrsHead->value("測定者")));
    control<report::Label>(QStringLiteral("lbl路線名"))->Caption =
        QString::fromStdString(gfNullToStr(mrsHead->value("路線名")));
    text(QStringLiteral("f型式"), gfNullToStr(mrsHead->value("型式")));
    Mod_DBIO::gfCloseRecordset(mrsHead);

    if (!mrsEntyoSum->eof()) {
        text(QStringLiteral("f延長設計"), gfNullToStr(mrsEntyoSum->value("総設計")));
        text(QStringLiteral("f延長管理"), gfNullToStr(mrsEntyoSum->value("総管理")));
        text(QStringLiteral("f延長差"), gfNullToStr(mrsEntyoSum->value("総差")));
    }
    Mod_DBIO::gfCloseRecordset(mrsEntyoSum);

    if (!mrsOudanHead->eof())
        for (int n = 1; n <= 6; ++n) {
            const std::string i = std::to_string(n);
            const QString q = QString::number(n);
            text(QStringLiteral("f項目") + q, gfNullToStr(mrsOudanHead->value("項目" + i)));
            const vb::Variant upper = mrsOudanHead->value("規格値上限" + i);
            const vb::Variant lower = mrsOudanHead->value("規格値下限" + i);
            const std::string unit = gfNullToStr(mrsOudanHead->value("規格値単位" + i));
            // A unit is printed only beside a limit that exists. A new page of kind 5 has the
            // lower limit -20 and no upper one for its first item, so ㎜ appears on the lower line
            // alone.
            if (!upper.isNull())
                text(QStringLiteral("f規格値単位上") + q, unit);
            if (!lower.isNull())
                text(QStringLiteral("f規格値単位下") + q, unit);
            text(QStringLiteral("f規格値上限") + q, gfNullToStr(upper));
            text(QStringLiteral("f規格値下限") + q, gfNullToStr(lower));
        }
    Mod_DBIO::gfCloseRecordset(mrsOudanHead);

    for (int i = 1; !mrsHanrei->eof(); ++i, mrsHanrei->MoveNext()) {
        // Entries past the eighth have no place on the sheet. The continue still runs MoveNext, so
        // the loop reaches the end of the recordset.
        if (i > 8)
            continue;
        const QString n = QString::number(i);
        text(QStringLiteral("f凡例工種名") + n, gfNullToStr(mrsHanrei->value("工種名")));
        text(QStringLiteral("f記号") + n, gfNullToStr(mrsHanrei->value("記号")));
    }
    Mod_DBIO::gfCloseRecordset(mrsHanrei);

    // A failed read draws no items.
    mDiagram = {};
    channel::gfReadSuiroZu(mDiagram, mtypSheetKey);

    for (int j = 1; !mrsSyukei->eof(); ++j, mrsSyukei->MoveNext()) {
        // There are thirteen blocks, so further rows are not printed. The query sorts typed kinds
        // after the master's, which makes them the first to drop out.
        if (j > 13)
            continue;
        const QString n = QString::number(j);
        // Maps each field stem to its query column; the block number is added to the stem, so row
        // 2 fills f工種名2 from 工種名.
        const struct
        {
            const char* field;
            const char* column;
        } block[] = {{"f工種名", "工種名"},     {"f型式", "型式"},       {"f箇所設計", "設計箇所"},
                     {"f箇所管理", "管理箇所"}, {"f延長設計", "設計"},   {"f延長管理", "管理"},
                     {"f延長差", "差"}};
        for (const auto& b : block)
            text(QString::fromUtf8(b.field) + n, gfNullToStr(mrsSyukei->value(b.column)));
    }
    Mod_DBIO::gfCloseRecordset(mrsSyukei);
}

void rptASuiro::ActiveReport_FetchData(bool& eof)
{
    // The first call reports data and the next one the end, so the detail section is produced once
    // for each run. ActiveReport_DataInitialize resets the flag.
    eof = mblnDetailDone;
    mblnDetailDone = true;
}

// The sheet prints no page number.
void rptASuiro::ActiveReport_PageStart() {}

// Gives the three subreport areas their contents. New subreport objects are made on each call and
// shared with the controls, which keep them alive after this function returns.
void rptASuiro::Detail_Format()
{
    using Builder = std::string (*)(const SheetKey&);
    // Pairs each area from buildLower with its report class and row query: Sub5 the stations, Sub6
    // the intervals, Sub7 the cross-section positions.
    const struct
    {
        const char* control;
        std::shared_ptr<family::RowsSubReport> report;
        Builder sql;
    } subs[3] = {{"Sub5", std::make_shared<rptASuiroS5>(), modASuiro::gfGetSqlJudanBody1},
                 {"Sub6", std::make_shared<rptASuiroS6>(), modASuiro::gfGetSqlJudanBody2},
                 {"Sub7", std::make_shared<rptASuiroS7>(), modASuiro::gfGetSqlOudanBody}};
    for (const auto& s : subs) {
        // The source text depends on the page's key, so it is set first and Refresh then loads the
        // rows before the report is attached to its control.
        s.report->adoRptDc.Source = s.sql(mtypSheetKey);
        s.report->adoRptDc.Refresh();
        control<report::SubReport>(QString::fromUtf8(s.control))->Report = s.report;
    }
}
