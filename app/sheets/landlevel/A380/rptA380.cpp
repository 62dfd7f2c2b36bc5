/*
 * Prints one sheet as a page frame with a sub-report for its rows. gfReportOutput stores the key
 * and opens both queries before any output starts; ReportStart takes the measurer from the HEAD
 * record and closes both. The page header event then draws the sketch, and the detail event gives
 * the sub-report its own query. These later steps all read mtypSheetKey, so it must be set first.
 */
#include "sheets/landlevel/A380/rptA380.h"

#include "core/Mod_ValCheck.h"
#include "sheets/landlevel/A380/modA380.h"
#include "shell/SketchServices.h"

#include <cmath>

namespace {

using report::Align;

// The 28 rows take 28 × 255 = 7140, which fits the 7155 height of SubHokuBody. A taller row or a
// larger BodyRows needs a taller frame.
constexpr double RowHeight = 255;
// Measured without the page margins, which PageHeader_Format adds. Its right edge, 1446 + 4195 =
// 5641, stays left of the table's first rule at 5726.
const QRectF Image(1446, 3543, 4195, 2665);

// One printed column of the row table. An empty format marks a value printed as it is and aligned
// left; a column with a format is aligned right.
struct SubField
{
    const char* column;
    double left, width;
    const char* format;
};

const SubField SubFields[] = {
    {"測点", 30, 900, ""},
    {"説明", 960, 1290, ""},
    {"番号", 2314, 510, ""},
    {"計画高", 2914, 1020, "####0.00;-####0.00"},
    {"丁張仮", 4024, 630, "####0.00;-####0.00"},
    {"丁張高", 4729, 1080, "####0.00;-####0.00"},
    {"H", 5869, 765, "####0.00;-####0.00"},
    {"現況地盤高", 6664, 1365, "####0.00;-####0.00"},
    {"切盛", 8134, 885, "+####0.00;-####0.00"},
};

// A free function, because the names are needed as an argument of the base constructor, before
// rptA380S itself has been built.
QStringList subColumns()
{
    QStringList l;
    for (const auto& f : SubFields)
        l << QString::fromUtf8(f.column);
    return l;
}

} // namespace

// Builds the layout of a single row, which repeats down the table. The column rules are the page's
// heading rules less the sub-report's left edge of 5726: 7994 - 5726 = 2268 and 13805 - 5726 =
// 8079. Move a rule in both places or the headings and rows no longer line up.
rptA380S::rptA380S() : RowsSubReport(int(modA380::BodyRows), subColumns())
{
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), RowHeight);
    for (const auto& f : SubFields) {
        auto& field = d.add<report::Field>(QStringLiteral("f") + QString::fromUtf8(f.column),
                                           QRectF(f.left, 20, f.width - 40, 220));
        field.OutputFormat = QString::fromUtf8(f.format);
        field.Alignment = *f.format ? Align::Right : Align::Left;
        field.Font.size = 8;
    }
    d.add<report::Line>(QStringLiteral("Line51"), 0, 0, 9056, 0, 1);
    int n = 0;
    for (double x : {2268.0, 2863.0, 3968.0, 4705.0, 5811.0, 6661.0, 8079.0})
        d.add<report::Line>(QStringLiteral("linCol%1").arg(++n), x, 0, x, RowHeight, 1);
    d.add<report::Line>(QStringLiteral("Line61"), 950, 0, 950, RowHeight, 1);
}

void rptA380S::ActiveReport_FetchData(bool& eof)
{
    // This rule divides station and description, which share one heading on the page. Its weight
    // is set to 0 before the base class fetches the row.
    control<report::Line>(QStringLiteral("Line61"))->LineWeight = 0;
    RowsSubReport::ActiveReport_FetchData(eof);
}

rptA380::rptA380()
{
    documentName = QStringLiteral("ほ区現況地盤高");
    // The layout needs no data, so frmA380 can build this report just to measure its text boxes.
    buildLayout();
}

void rptA380::buildLayout()
{
    PrintWidth = 15300;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 9400);
    d.add<report::Shape>(QStringLiteral("Shape7"), QRectF(765, 312, 14429, 9071),
                         report::Shape::Rectangle);
    d.add<report::Shape>(QStringLiteral("Shape8"), QRectF(1304, 964, 13478, 7688),
                         report::Shape::Rectangle);
    auto& title = label(d, QStringLiteral("Label137"), 6406, 567, 3600, 400,
                        QStringLiteral("ほ区　現況地盤高"), 16, Align::Left);
    title.Font.bold = true;
    label(d, QStringLiteral("Label18"), 11339, 652, 950, 300, QStringLiteral("測定者："), 10,
          Align::Left);
    field(d, QStringLiteral("f測定者"), 12274, 652, 2400, 300, {}, Align::Left, 10);
    d.add<report::SubReport>(QStringLiteral("SubHokuBody"), QRectF(5726, 1500, 9056, 7155));
    label(d, QStringLiteral("Label172"), 11877, 8759, 3000, 300,
          QStringLiteral("＊切盛の(－)符号は切土。"), 9, Align::Left);
    vline(d, 5726, 964, 8646, 1);
    for (double x : {7994.0, 8589.0, 9694.0, 10431.0, 11537.0, 12387.0, 13805.0})
        vline(d, x, 964, 1474);
    hline(d, 5726, 14776, 1474);
    struct Heading
    {
        const char* name;
        double left, width;
        const char* first;
        const char* second;
    };
    const Heading headings[] = {
        {"Label159", 5726, 2268, "測     点", nullptr},
        {"Label160", 7994, 595, "番号", nullptr},
        {"Label161", 8589, 1105, "計画高", "①"},
        {"Label162", 9694, 737, "丁張仮", "②"},
        {"Label163", 10431, 1106, "丁張高", "③=①+②"},
        {"Label164", 11537, 850, "Ｈ", "④"},
        {"Label165", 12387, 1418, "現況地盤高", "⑤＝③－④"},
        {"Label166", 13805, 971, "切盛", "①－⑤"},
    };
    for (const auto& h : headings) {
        // A heading with a second line starts higher, at 992, to leave room for that line at 1247;
        // a single line stands at 1100, near the middle of the band.
        label(d, QString::fromUtf8(h.name), h.left, h.second ? 992 : 1100, h.width, 250,
              QString::fromUtf8(h.first), 9);
        if (h.second)
            label(d, QString::fromUtf8(h.name) + QStringLiteral("b"), h.left, 1247, h.width, 220,
                  QString::fromUtf8(h.second), 8);
    }
    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 390);
    field(foot, QStringLiteral("FooterNm"), 8731, 50, 3400, 300, {}, Align::Left, 9);
    field(foot, QStringLiteral("FooterVer"), 12217, 50, 3000, 300, {}, Align::Left, 9);
}

// Returns the database status if a query fails and 1 if the sheet has no HEAD row, in both cases
// before any output. A page without BODY rows is not turned away.
long rptA380::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsHead, modA380::gfGetSqlGenkyoHead(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    if (m_rsHead->eof())
        return 1;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsBody, modA380::gfGetSqlGenkyoBody(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    return outputByMode(aenmRpt);
}

void rptA380::ActiveReport_DataInitialize()
{
    setUpPage("rptA380");
}

void rptA380::ActiveReport_ReportStart()
{
    control<report::Field>(QStringLiteral("f測定者"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("測定者"));
    Mod_DBIO::gfCloseRecordset(m_rsHead);
    // The sub-report reads the page's rows through its own data control.
    Mod_DBIO::gfCloseRecordset(m_rsBody);
}

void rptA380::PageHeader_Format()
{
    // The sketch is drawn straight on the canvas, so the margins have to be added to its place in
    // the layout. The drawing call takes left, top, right and bottom, not a width and height.
    const QRectF r = Image.translated(PageSettings.LeftMargin, PageSettings.TopMargin);
    shell::sketchServices().gfDrawMamezuOnCanvas(
        Canvas(), mtypSheetKey.管理番号, mtypSheetKey.ページ番号, mtypSheetKey.様式枝番号,
        std::lround(r.left()), std::lround(r.top()), std::lround(r.right()),
        std::lround(r.bottom()), "T現況地盤工_HEAD", "豆図");
}

void rptA380::Detail_Format()
{
    auto rows = std::make_shared<rptA380S>();
    // The source must be set before Refresh, which reads the rows through it.
    rows->adoRptDc.Source = modA380::gfGetSqlGenkyoBody(mtypSheetKey);
    rows->adoRptDc.Refresh();
    control<report::SubReport>(QStringLiteral("SubHokuBody"))->Report = rows;
}
