/*
 * Builds the three tables as sub-reports on a common row-feeding base. Each constructor hands that
 * base its fixed cell count and its column names, then adds one Detail section whose fields carry
 * the column names with an "f" in front. The first two set ColumnCount to their cell count, so the
 * cells run across the page, while the third leaves it unset and its rows run down. Fetching is
 * left to the base except in the third table, which rewrites its differences after each row.
 */
#include "sheets/channel/ASuiro/rptASuiroS.h"

#include "report/ReportControl.h"
#include "sheets/channel/ASuiro/modASuiro.h"
#include "sheets/family/TypedNumbers.h"

namespace {

using report::Align;

// Wrapping is off so that a long value stays on its one line of the cell. Text columns pass an
// empty format and mostly centre, numbers keep the right-aligned default.
void addField(report::Section& s, const QString& name, double left, double top, double width,
              double height, const char* format, Align align = Align::Right)
{
    auto& f = s.add<report::Field>(name, QRectF(left, top, width, height));
    f.OutputFormat = QString::fromUtf8(format);
    f.Alignment = align;
    f.Font.size = 8;
    f.WordWrap = false;
}

void addLine(report::Section& s, const QString& name, double x1, double y1, double x2, double y2)
{
    s.add<report::Line>(name, x1, y1, x2, y2, 0);
}

// Gives 20 names: the two station columns, then 設計値1, 実測値1, 差1 and so on up to 差6. The digit
// follows the stem directly, and both the field names and the fetch below rely on that spelling.
QStringList oudanColumns()
{
    QStringList c = {QStringLiteral("測点"), QStringLiteral("追加距離")};
    for (int n = 1; n <= 6; ++n)
        for (const char* stem : {"設計値", "実測値", "差"})
            c << QString::fromUtf8(stem) + QString::number(n);
    return c;
}

} // namespace

rptASuiroS5::rptASuiroS5()
    : RowsSubReport(modASuiro::Stations,
                    {QStringLiteral("測点"), QStringLiteral("追加距離"), QStringLiteral("実測敷高")})
{
    documentName = QStringLiteral("ほ場整備水路工出来型管理表サブ５");
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 780);
    d.ColumnCount = modASuiro::Stations;
    addField(d, QStringLiteral("f測点"), 10, 28, 765, 227, "", Align::Center);
    addField(d, QStringLiteral("f追加距離"), 28, 255, 766, 227, "", Align::Center);
    addField(d, QStringLiteral("f実測敷高"), 0, 567, 765, 198, "#0.000");
    addLine(d, QStringLiteral("linS5_1"), 0, 539, 794, 539);
    addLine(d, QStringLiteral("linS5_2"), 794, 0, 794, 780);
}

rptASuiroS6::rptASuiroS6()
    : RowsSubReport(modASuiro::Intervals,
                    {QStringLiteral("実測距離"), QStringLiteral("有効落差"), QStringLiteral("実測勾配"),
                     QStringLiteral("計画勾配")})
{
    documentName = QStringLiteral("ほ場整備水路工出来型管理表サブ６");
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 920);
    d.ColumnCount = modASuiro::Intervals;
    addField(d, QStringLiteral("f実測距離"), 28, 48, 766, 199, "#0.000;-#0.000");
    addField(d, QStringLiteral("f有効落差"), 28, 275, 766, 199, "#0.000;-#0.000");
    addField(d, QStringLiteral("f実測勾配"), 28, 502, 766, 198, "", Align::Center);
    addField(d, QStringLiteral("f計画勾配"), 28, 710, 766, 199, "", Align::Center);
    // Draws the separators at 230, 460 and 690, between the four values of a cell.
    for (int k = 0; k < 3; ++k)
        addLine(d, QStringLiteral("linS6_%1").arg(k + 1), 0, 230 + 230 * k, 794, 230 + 230 * k);
    addLine(d, QStringLiteral("linS6_4"), 794, 0, 794, 920);
}

rptASuiroS7::rptASuiroS7() : RowsSubReport(modASuiro::Positions, oudanColumns())
{
    documentName = QStringLiteral("幹線水路工出来型管理表サブ７");
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 230);
    addField(d, QStringLiteral("f測点"), 0, 0, 624, 227, "", Align::Center);
    addField(d, QStringLiteral("f追加距離"), 624, 0, 652, 227, "", Align::Center);
    const double design[] = {1502, 3742, 6009, 8240, 10480, 12740};
    const double measured[] = {2239, 4507, 6746, 9010, 11254, 13493};
    const double diff[] = {3005, 5260, 7500, 9723, 11990, 14230};
    for (int n = 0; n < 6; ++n) {
        const QString i = QString::number(n + 1);
        // The form takes the cross-section values with any decimals and
        // judges them so: they print as typed, a zero difference as ±0.
        addField(d, QStringLiteral("f設計値") + i, design[n], 0, 510, 227, "");
        addField(d, QStringLiteral("f実測値") + i, measured[n], 0, 510, 227, "");
        addField(d, QStringLiteral("f差") + i, diff[n], 0, 510, 227, "");
    }
    addLine(d, QStringLiteral("linS7_0"), 0, 227, 14850, 227);
    int k = 1;
    for (double x : {624.0, 1294.0})
        addLine(d, QStringLiteral("linS7_%1").arg(k++), x, 0, x, 230);
    // Runs from 2044 to 14044 inclusive, which is 17 lines; k carries on from the loop before, so
    // the names go on from linS7_3 to linS7_19 without a clash.
    for (double x = 1294 + 750; x <= 14044; x += 750)
        addLine(d, QStringLiteral("linS7_%1").arg(k++), x, 0, x, 230);
}

// The base has to fetch first, since it sets eof and fills the row whose six differences are then
// replaced in place. At eof there is no row to rewrite and the loop is skipped.
void rptASuiroS7::ActiveReport_FetchData(bool& eof)
{
    RowsSubReport::ActiveReport_FetchData(eof);
    for (int n = 1; !eof && n <= 6; ++n) {
        vb::Variant& diff = Fields()[QStringLiteral("差") + QString::number(n)];
        diff = family::typedDifference(diff, false);
    }
}
