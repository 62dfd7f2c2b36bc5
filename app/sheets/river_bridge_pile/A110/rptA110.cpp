/*
 * Builds and fills the printed A110 sheet from one table of blocks, which drives the layout, the
 * blanking and the filling alike. The constructor makes the three charts and lays out the
 * controls. gfReportOutput then keeps the sheet key, loads the tolerances, opens the head and body
 * recordsets and hands over to outputByMode. ActiveReport_ReportStart reads both recordsets into
 * the fields and charts and closes them, so it needs gfReportOutput to have opened them. Controls
 * are found again by name, so a name in the table must match in every step.
 */
#include "sheets/river_bridge_pile/A110/rptA110.h"

#include "chart/Chart.h"
#include "core/Mod_Chart.h"
#include "core/Mod_ValCheck.h"
#include "sheets/family/DiffChart.h"
#include "sheets/river_bridge_pile/A110/modA110.h"
#include "sheets/river_bridge_pile/A110/modA110Check.h"
#include "vb/Conversions.h"

namespace {

using report::Align;

// Layout in twips: the block captions, the row captions, 20 point columns.
constexpr double GroupWidth = 450;
constexpr double CaptionWidth = 900;
// The point columns start at 450 + 900 = 1350 and end at 1350 + 20 × 690 = 15150; the header and
// footer items on the right are placed back from that edge.
constexpr double PointLeft = GroupWidth + CaptionWidth;
constexpr double PointWidth = 690;
constexpr double TableRight = PointLeft + 20 * PointWidth;
// The blocks stack to 10 rows × 250 + 3 charts × 2250 = 9250 twips, which must stay within the
// 9900 given to the Detail section. With the header (950) and the footer (320) that makes 11170,
// against the roughly 11906 twips of an A4 page's short side.
constexpr double RowHeight = 250;
constexpr double ChartHeight = 2250;
constexpr double HeaderHeight = 950;

QString n(int i)
{
    return QString::number(i);
}

// One printed row: its field stem, BODY column, caption and label name.
struct TableRow
{
    // The point number 1 to 20 is appended to the stem, so "f築堤計画高" gives the fields "f築堤計画高1" to
    // "f築堤計画高20".
    const char* fieldStem;
    const char* column;
    const char* caption;
    // Null where the row gets no caption label of its own, as in the station block.
    const char* captionName;
};

// A block: its caption spread over its rows, its rows, and the chart under
// it with the legend of its two series (none for the river bed).
struct Block
{
    const char* groupName;
    const char* group;
    std::vector<TableRow> rows;
    // Null marks the station block: no chart, no unit and no legend, one caption across both
    // caption columns, and text instead of height formatting.
    const char* chartName;
    const char* unitName;
    // Either empty or exactly six names, since buildLayout reads indexes 0 to 5 without checking
    // the size.
    std::vector<const char*> legendNames; // 左：, 右：, then the four marks
};

// The order of the blocks with a chart is a rule: buildLayout hands out m_charts in this order,
// while the chart accessors and the plotting in ActiveReport_ReportStart use fixed indexes 0
// embankment, 1 revetment, 2 river bed. Moving a block means changing those too.
const std::vector<Block>& blocks()
{
    static const std::vector<Block> b = {
        {"Label21",
         "測　　点",
         {{"f測点1_", "測点", "", nullptr}, {"f測点2_", "追加距離", "", nullptr}},
         nullptr,
         nullptr,
         {}},
        {"Label_Oudan",
         "築堤",
         {{"f築堤計画高", "築堤計画高", "計 画 高", "Label_Keisan"},
          {"f築堤左実測高", "築堤左実測高", "左実測高", "Label_Jissoku"},
          {"f築堤右実測高", "築堤右実測高", "右実測高", "Label_Kinin"}},
         "chChikutei",
         "Label9",
         {"Label23", "Label24", "Label27", "Label28", "Label29", "Label30"}},
        {"Label4",
         "護岸",
         {{"f護岸計画高", "護岸計画高", "計 画 高", "Label18"},
          {"f護岸左実測高", "護岸左実測高", "左実測高", "Label19"},
          {"f護岸右実測高", "護岸右実測高", "右実測高", "Label20"}},
         "chGogan",
         "Label10",
         {"Label25", "Label26", "Label31", "Label32", "Label33", "Label34"}},
        {"Label8",
         "河床",
         {{"f河床計画高", "河床計画高", "計画高", "Label5"},
          {"f河床実測高", "河床実測高", "実測高", "Label6"}},
         "chKasyou",
         "Label11",
         {}},
    };
    return b;
}

} // namespace

rptA110::rptA110()
{
    // The charts must exist before buildLayout, which dereferences them when it places them on the
    // page.
    for (auto& c : m_charts) {
        c = std::make_unique<chart::Chart>();
        modA110Check::setUpChart(*c);
    }
    documentName = QStringLiteral("（流路工）出来形管理表");
    buildLayout();
}

// Defined here and not in the header, because the header only forward-declares chart::Chart and
// the unique_ptr members need the complete type to delete it.
rptA110::~rptA110() = default;

// Walks the block table from top to bottom, with `top` as the running position: each block draws
// its rows and rules, and then, if it has a chart, the unit, legend and chart below them.
void rptA110::buildLayout()
{
    PrintWidth = TableRight + 100;
    auto& head =
        addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), HeaderHeight);
    auto& branch = field(head, QStringLiteral("f工事名"), 3600, 100, 1600, 450, {}, Align::Right, 16);
    branch.Font.bold = true;
    // This text stays when branchCaption returns an empty caption; otherwise
    // ActiveReport_ReportStart replaces it.
    branch.DataValue = std::string("河川");
    auto& title = label(head, QStringLiteral("Label_Head"), 5200, 100, 5400, 450,
                        QStringLiteral("（流路工）出来形管理表"), 16, Align::Left);
    title.Font.bold = true;
    label(head, QStringLiteral("Label12"), 0, 650, 1300, 260, QStringLiteral("単位：ｍ"), 10,
          Align::Left);
    label(head, QStringLiteral("Label16"), 1500, 650, 800, 260, QStringLiteral("Ｂ.Ｍ.="), 10,
          Align::Right);
    field(head, QStringLiteral("fBM"), 2300, 650, 1200, 260, QStringLiteral("#0.000"),
          Align::Left, 10);
    label(head, QStringLiteral("Label2"), TableRight - 7600, 650, 800, 260,
          QStringLiteral("ページ"), 10);
    label(head, QStringLiteral("lblPage"), TableRight - 6800, 650, 600, 260, QString(), 10,
          Align::Left);
    label(head, QStringLiteral("Label13"), TableRight - 5400, 650, 1000, 260,
          QStringLiteral("測定者："), 10, Align::Right);
    field(head, QStringLiteral("f測定者"), TableRight - 4400, 650, 4400, 260, {}, Align::Left, 10);

    double top = 0;
    // Counts only the blocks that have a chart, so the station block does not use up an index.
    int chartNo = 0;
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 9900);
    for (const Block& b : blocks()) {
        const double blockTop = top;
        const double h = double(b.rows.size()) * RowHeight;
        hline(d, 0, TableRight, blockTop, 1);
        if (!b.chartName) // the station caption spans both caption columns
            label(d, QString::fromUtf8(b.groupName), 0, blockTop, PointLeft, h,
                  QString::fromUtf8(b.group), 9);
        else {
            verticalCaption(d, QString::fromUtf8(b.groupName), QString::fromUtf8(b.group), 0,
                            blockTop + 20, GroupWidth, h - 40, 9);
            vline(d, GroupWidth, blockTop, blockTop + h);
        }
        for (std::size_t r = 0; r < b.rows.size(); ++r) {
            const TableRow& row = b.rows[r];
            const double y = blockTop + double(r) * RowHeight;
            // The rule between two rows starts right of the block's caption, so that it does not
            // cut through text spanning several rows.
            if (r > 0)
                hline(d, b.chartName ? GroupWidth : PointLeft, TableRight, y);
            if (row.captionName)
                label(d, QString::fromUtf8(row.captionName), GroupWidth, y, CaptionWidth,
                      RowHeight, QString::fromUtf8(row.caption), 8);
            // Blocks with a chart hold heights: three decimals, right-aligned. The station rows
            // hold free text and are centred without a format.
            const bool height = b.chartName != nullptr;
            for (int i = 1; i <= 20; ++i)
                field(d, QString::fromUtf8(row.fieldStem) + n(i),
                      PointLeft + (i - 1) * PointWidth + 20, y, PointWidth - 40, RowHeight,
                      height ? QStringLiteral("###0.000") : QString(),
                      height ? Align::Right : Align::Center, 7);
        }
        vline(d, 0, blockTop, blockTop + h, 1);
        vline(d, PointLeft, blockTop, blockTop + h, 1);
        vline(d, TableRight, blockTop, blockTop + h, 1);
        // Only the 19 inner column lines; both outer edges are drawn above.
        for (int i = 1; i < 20; ++i)
            vline(d, PointLeft + i * PointWidth, blockTop, blockTop + h);
        top += h;
        hline(d, 0, TableRight, top, 1);
        // The next block then follows directly under the station rows, with no chart height added.
        if (!b.chartName)
            continue;
        // The block's chart under its rows, with the unit and the legend.
        label(d, QString::fromUtf8(b.unitName), GroupWidth, top + 60, 400, 240,
              QStringLiteral("㎝"), 8);
        if (!b.legendNames.empty()) {
            const char* sides[2] = {"左：", "右："};
            for (int s = 0; s < 2; ++s) {
                const double y = top + 400 + s * 260;
                // The legend stays left of the chart, which starts 500
                // twips before the first point column.
                label(d, QString::fromUtf8(b.legendNames[s]), 0, y, 330, 240,
                      QString::fromUtf8(sides[s]), 8);
                // The marks of the left side are names 2 and 3, those of the right side 4 and 5.
                // The second mark ends at 330 + 2 × 250 = 830, just short of the chart's left edge
                // at 1350 - 500 = 850.
                for (int m = 0; m < 2; ++m)
                    label(d, QString::fromUtf8(b.legendNames[2 + s * 2 + m]), 330 + m * 250, y,
                          250, 240, QStringLiteral("●"), 7);
            }
        }
        chartFrom(d, QString::fromUtf8(b.chartName),
                  QRectF(PointLeft - 500, top + 40, TableRight - PointLeft + 500, ChartHeight - 80),
                  *m_charts[chartNo++]);
        top += ChartHeight;
    }
    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 320);
    field(foot, QStringLiteral("FooterNm"), 0, 40, 6000, 260, {}, Align::Left, 9);
    field(foot, QStringLiteral("FooterVer"), TableRight - 4000, 40, 4000, 260, {}, Align::Right,
          9);
}

// Returns the first non-zero status and outputs nothing in that case. The key has to be stored
// first, as the tolerance lookup and both queries read it. An empty body is no error here: the
// page then goes out with blank point columns.
long rptA110::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = modA110Check::gfGetKijyunA110(mtypKijunti, mtypSheetKey))
        return status;
    // A sheet without its HEAD row has nothing to print: that is no success.
    if (const long status = mfOpenHead())
        return status;
    if (const long status = mfOpenBody())
        return status;
    return outputByMode(aenmRpt);
}

// Returns the status of the open if that failed, 1 when the query found no row, and 0 with the
// recordset standing on the head row.
long rptA110::mfOpenHead()
{
    if (const long status = Mod_DBIO::gfOpenRecordset(m_rsHead, modA110::gfGetSqlHead(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    return m_rsHead->eof() ? 1 : 0;
}

long rptA110::mfOpenBody()
{
    return Mod_DBIO::gfOpenRecordset(m_rsBody, modA110::gfGetSqlBody(mtypSheetKey),
                                     Mod_DBIO::gAdoCon);
}

// Sets the page up and blanks every point field. It has to run before ActiveReport_ReportStart,
// which fills only as many columns as there are body rows; the rest keep the blanks set here.
void rptA110::ActiveReport_DataInitialize()
{
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = 2;
    PageSettings.LeftMargin = 660;
    PageSettings.RightMargin = 0;
    PageSettings.TopMargin = 450;
    PageSettings.BottomMargin = 200;
    hideEnginePrintTools();
    for (auto& c : m_charts) {
        Mod_Chart::gsSetChartAxisTick(*c);
        Mod_Chart::gsSetChartMarker(*c, 1);
    }
    control<report::Field>(QStringLiteral("fBM"))->DataValue = std::string();
    for (const Block& b : blocks())
        for (const TableRow& row : b.rows)
            for (int i = 1; i <= 20; ++i)
                control<report::Field>(QString::fromUtf8(row.fieldStem) + n(i))->DataValue =
                    std::string();
}

void rptA110::ActiveReport_ReportStart()
{
    // Tests the first character, so an empty caption leaves the default from the layout.
    if (const char* branch = modA110Check::branchCaption(mtypSheetKey.様式枝番号); *branch)
        control<report::Field>(QStringLiteral("f工事名"))->DataValue = std::string(branch);
    control<report::Field>(QStringLiteral("f測定者"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("測定者"));
    control<report::Field>(QStringLiteral("fBM"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("BM"));
    Mod_DBIO::gfCloseRecordset(m_rsHead);

    // Tolerance records count from 1 and charts from 0, so chart 0 (embankment) takes record 1.
    // The limits are set outside the row loop and so do not depend on a difference being present.
    for (int c = 0; c < 3; ++c)
        family::setLimitLines(*m_charts[c], mtypKijunti[c + 1], 3);
    // Per chart the stored differences it plots: column, series.
    struct Plotted
    {
        int chart;
        const char* column;
        long series;
    };
    // The chart index also selects the tolerance record, again plus 1. The river bed has a single
    // difference and so only series 1.
    const Plotted plotted[5] = {{0, "築堤左差", 1},
                                {0, "築堤右差", 2},
                                {1, "護岸左差", 1},
                                {1, "護岸右差", 2},
                                {2, "河床差", 1}};
    // The position of a record in the query result decides its column and its chart row, not a
    // number stored in it. Rows after the twentieth are not read.
    for (int i = 1; !m_rsBody->eof() && i <= 20; ++i, m_rsBody->MoveNext()) {
        for (const Block& b : blocks())
            for (const TableRow& row : b.rows)
                control<report::Field>(QString::fromUtf8(row.fieldStem) + n(i))->DataValue =
                    Mod_ValCheck::gfNullToStr(m_rsBody->value(row.column));
        for (const Plotted& p : plotted) {
            const vb::Variant v = m_rsBody->value(p.column);
            // A missing or non-numeric difference is skipped, so its point is not set at all.
            // Empty is tested separately because in VB terms it counts as numeric and would
            // convert to 0, a false point on the zero line.
            if (v.isNull() || v.isEmpty() || !vb::IsNumeric(v))
                continue;
            modA110Check::gfSetChartDiffA110(*m_charts[p.chart], mtypKijunti[p.chart + 1],
                                             vb::CDbl(v), p.series, i);
        }
    }
    Mod_DBIO::gfCloseRecordset(m_rsBody);
}
