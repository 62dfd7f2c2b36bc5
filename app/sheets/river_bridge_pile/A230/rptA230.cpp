/*
 * Prints the pile driving table, two piles side by side on each line. The constructor lays out the
 * page; gfReportOutput reads the head row, has the work table rebuilt for the sheet and starts the
 * output. During the run the head is shown and the work table opened, then each fetch hands over
 * one line until the table ends. Layout, binding and fetching all take their field names from
 * Columns, which keeps them in step. The head recordset stays open from gfReportOutput until
 * ActiveReport_ReportStart has shown it.
 */
#include "sheets/river_bridge_pile/A230/rptA230.h"

#include "report/ReportControl.h"
#include "sheets/river_bridge_pile/A230/modA230.h"

#include <vector>

namespace {

using report::Align;

// The ten printed columns of a pile: data field, left edge and width in the
// half, output format.
struct Column
{
    // Base name only: name() appends the half, so 杭番号 becomes 杭番号1 and 杭番号2.
    const char* field;
    // Offsets from the half's left edge. Each left is the previous left plus its width, so a
    // changed width moves all the columns after it.
    double left, width;
    // Null marks a text column, which prints left-aligned and gets no output format.
    const char* format;
};
// ActiveReport_FetchData reads the work table by position in this order, so a reordered entry
// needs the same change in that table. The three-part formats give a difference its sign: 5 prints
// as +5, 0 as ±0.
const Column Columns[10] = {
    {"杭番号", 0, 650, "#0"},          {"a設計", 650, 650, "#0"},
    {"a実測", 1300, 650, "#0"},        {"a差", 1950, 650, "+#0;-#0;±0"},
    {"b設計", 2600, 650, "#0"},        {"b実測", 3250, 650, "#0"},
    {"b差", 3900, 650, "+#0;-#0;±0"}, {"偏心量規格値", 4550, 700, "#0"},
    {"偏心量実測値", 5250, 700, "#0"}, {"偏心方向", 5950, 1400, nullptr}};
// The end of the last column, 5950 + 1400. The first half thus ends at 250 + 7350 = 7600, which
// leaves 450 free before the second starts at 8050.
constexpr double HalfWidth = 7350;
constexpr double HalfLeft[2] = {250, 8050};
constexpr double TableTop = 3300, TableMid = 3750, HeadBottom = 4395;

QString name(const char* column, int half)
{
    return QString::fromUtf8(column) + QString::number(half);
}

} // namespace

rptA230::rptA230() : PileReport(modA230::HeadTable, modA230::SketchColumn)
{
    documentName = QStringLiteral("基礎クイ打工　出来形管理表");
    buildLayout();
}

rptA230::~rptA230() = default;

void rptA230::buildLayout()
{
    auto& head = addPageHeader(QStringLiteral("　　　　基礎クイ打工　出来形管理表"), 3700, 8000, 5600,
                               11300, "Label2", "Label24");
    addHeadRow(head, "Label32", QStringLiteral("工　種"), 1304, "f工種名称");
    addHeadRow(head, "Label33", QStringLiteral("種　別"), 1750, "f種別名称");
    addHeadRow(head, "Label107", QStringLiteral("規　格"), 2196, nullptr);
    label(head, QStringLiteral("Label175"), 1250, 2196, 250, 260, QStringLiteral("φ"), 10,
          Align::Left);
    label(head, QStringLiteral("Label109"), 1500, 2196, 3600, 260,
          QStringLiteral("          ㎜ ×           ｍ"), 10, Align::Left);
    // This value and the next print over the runs of blanks in Label109, so their positions and
    // that text have to be changed together.
    field(head, QStringLiteral("f杭径"), 1500, 2196, 900, 260, {}, Align::Right, 10);
    field(head, QStringLiteral("f杭長"), 2950, 2196, 900, 260, {}, Align::Right, 10);
    addSketchFrame(head, "Label139").LineWeight = 1;
    label(head, QStringLiteral("Label111"), 300, 2950, 3000, 300,
          QStringLiteral("打込み位置測定表"), 11, Align::Left);
    label(head, QStringLiteral("Label110"), 14300, 3000, 1700, 260,
          QStringLiteral("(単位 ： mm)"), 9, Align::Right);
    // A half takes 16 labels: 2 for the pile number, 5 for each of the two groups and 4 for the
    // eccentricity. The names run from 143 to 158 and from 176 to 191; a first half of more than
    // 32 would run into Label175 above.
    const int firstLabel[2] = {143, 176};
    for (int half = 0; half < 2; ++half) {
        const double x = HalfLeft[half];
        int n = firstLabel[half];
        auto next = [&] { return QStringLiteral("Label%1").arg(n++); };
        hline(head, x, x + HalfWidth, TableTop);
        // Divides only the columns that have a group caption; the pile number and the direction
        // keep the full height of the heading.
        hline(head, x + 650, x + 5950, TableMid);
        for (double v : {0.0, 650.0, 2600.0, 4550.0, 5950.0, HalfWidth})
            vline(head, x + v, TableTop, HeadBottom);
        // The inner edges of a group start at the middle rule, so that they don't cut through the
        // caption above it.
        for (double v : {1300.0, 1950.0, 3250.0, 3900.0, 5250.0})
            vline(head, x + v, TableMid, HeadBottom);
        label(head, next(), x, 3600, 650, 260, QStringLiteral("杭"), 9);
        label(head, next(), x, 3950, 650, 260, QStringLiteral("番号"), 9);
        const struct
        {
            const char* axis;
            const char* name;
            double left;
        } groups[2] = {{"a：", "橋軸直角方向", 650}, {"b：", "橋軸方向", 2600}};
        for (const auto& g : groups) {
            label(head, next(), x + g.left, 3420, 400, 260, QString::fromUtf8(g.axis), 9,
                  Align::Left);
            label(head, next(), x + g.left + 350, 3420, 1550, 260, QString::fromUtf8(g.name), 9);
            label(head, next(), x + g.left, 3950, 650, 260, QStringLiteral("設計"), 9);
            label(head, next(), x + g.left + 650, 3950, 650, 260, QStringLiteral("実測"), 9);
            label(head, next(), x + g.left + 1300, 3950, 650, 260, QStringLiteral("差"), 9);
        }
        label(head, next(), x + 4550, 3420, 1400, 260, QStringLiteral("偏心量"), 9);
        label(head, next(), x + 4550, 3950, 700, 260, QStringLiteral("規格値"), 9);
        label(head, next(), x + 5250, 3950, 700, 260, QStringLiteral("実測"), 9);
        label(head, next(), x + 5950, 3750, 1400, 260, QStringLiteral("方向"), 9);
    }

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 290);
    for (int half = 0; half < 2; ++half) {
        const double x = HalfLeft[half];
        for (const auto& c : Columns) {
            const bool text = c.format == nullptr;
            field(d, QStringLiteral("f") + name(c.field, half + 1), x + c.left + 40, 25,
                  c.width - 80, 240, {}, text ? Align::Left : Align::Right, 8.5);
            vline(d, x + c.left, 0, 290);
        }
        // The loop draws left edges only, so the right edge of the half is closed here.
        vline(d, x + HalfWidth, 0, 290);
        // Each line is ruled above and below: the last line of a page is
        // closed where it ends, not by a rule at the footer.
        hline(d, x, x + HalfWidth, 0);
        hline(d, x, x + HalfWidth, 290);
    }

    addPageFooter({});
}

long rptA230::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = Mod_DBIO::gfOpenRecordset(m_rsHead, modA230::gfGetSqlHead(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    // Without a head row there is nothing to print. The recordset is closed here because the
    // report, which otherwise closes it, does not start.
    if (m_rsHead->eof()) {
        Mod_DBIO::gfCloseRecordset(m_rsHead);
        return 1;
    }
    // Has to come before the output: the query in ActiveReport_ReportStart takes no sheet key and
    // relies on what this call left in the work table.
    if (const long status = modA230::gfMakeReportWork(mtypSheetKey))
        return status;
    return outputByMode(aenmRpt);
}

void rptA230::ActiveReport_DataInitialize()
{
    setUpPage("rptA230");
    for (const char* f : {"f測定者", "f工種名称", "f種別名称", "f杭径", "f杭長"})
        control<report::Field>(QString::fromUtf8(f))->DataValue = std::string();
    for (int half = 1; half <= 2; ++half)
        for (const auto& c : Columns) {
            auto* f = control<report::Field>(QStringLiteral("f") + name(c.field, half));
            // The same names are the keys ActiveReport_FetchData writes to Fields(), which is how
            // f杭番号2 comes to show the second pile.
            f->DataField = name(c.field, half);
            if (c.format)
                f->OutputFormat = QString::fromUtf8(c.format);
        }
}

void rptA230::ActiveReport_ReportStart()
{
    // The callback reads from the open recordset, so the close has to stay after it.
    showHead([&](const char* column) { return m_rsHead->value(column); });
    Mod_DBIO::gfCloseRecordset(m_rsHead);
    adoRptDc.Source = modA230::gfGetSqlReport();
    adoRptDc.Refresh();
    m_lines = 0;
}

void rptA230::ActiveReport_FetchData(bool& eof)
{
    // Tested before a row is read, so the last line still prints and the call after it reports the
    // end.
    eof = adoRptDc.eof();
    if (eof)
        return;
    // The work table's columns after カウンタ: the first half's ten, then the
    // second half's, in the order of Columns.
    static const std::vector<QString> names = [] {
        std::vector<QString> n;
        for (int half = 1; half <= 2; ++half)
            for (const auto& c : Columns)
                n.push_back(name(c.field, half));
        return n;
    }();
    // The + 1 skips カウンタ in column 0: 杭番号1 comes from column 1 and 杭番号2, at k = 10, from column
    // 11.
    for (std::size_t k = 0; k < names.size(); ++k)
        Fields()[names[k]] = adoRptDc.value(int(k) + 1);
    adoRptDc.MoveNext();
    // Each printed page is one block of 20 lines of the work table.
    endPageAfterBlock(m_lines, modA230::LinesPerHalf);
}

void rptA230::ActiveReport_ReportEnd()
{
    adoRptDc.Close();
}
