/*
 * Prints one page of the sheet from a head recordset and the line work table. The constructor
 * builds all controls; gfReportOutput opens the head row, rebuilds the work tables and then starts
 * the output. During it, ActiveReport_DataInitialize sets formats and bindings,
 * ActiveReport_ReportStart fills the head and opens the line source, and ActiveReport_FetchData
 * passes on one printed line of three blocks at a time. m_rsHead stays open from gfReportOutput
 * until ActiveReport_ReportStart has read it. Controls are found by name, so the names in the
 * layout and in the events must agree.
 */
#include "sheets/area/A210/rptA210.h"

#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"
#include "sheets/area/A210/modA210.h"
#include "vb/Conversions.h"

namespace {

using report::Align;

// Distance between the left edges of neighbouring blocks. A block's rules run from 100 to 5250,
// which leaves a gap of 50; the third block ends at 5250 + 2 × 5300 = 15850, inside the print
// width of 16300.
constexpr double BlockShift = 5300;

// The line table's columns of block k, in the order of the detail fields.
QString column(int c, int k)
{
    // The index is shared with the arrays of positions and widths, the alignment and the formats:
    // 0 and 1 are texts, 2 to 5 numbers. column(0, 2) gives "測点1_2", which is the table column
    // and, with "f" in front, the name of the detail field.
    static const char* const stems[6] = {"測点1_", "測点2_", "距離", "幅員", "A平均幅員", "面積"};
    return QString::fromUtf8(stems[c]) + QString::number(k);
}

} // namespace

rptA210::rptA210()
{
    documentName = QStringLiteral("面積　出来形管理表");
    buildLayout();
}

rptA210::~rptA210() = default;

// Creates sections and controls without data. A field renamed here must be renamed in the events
// too, because they look it up by this name.
void rptA210::buildLayout()
{
    PrintWidth = 16300;
    // The height equals the lower end of the heading's vertical rules (4370), so they meet the
    // rules of the first detail line.
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 4370);
    label(head, QStringLiteral("Label_Title"), 4000, 100, 8000, 420,
          QStringLiteral("面積　出来形管理表"), 16);
    hline(head, 4500, 11500, 540);
    label(head, QStringLiteral("lblPage"), 14800, 100, 500, 260, QString(), 10, Align::Right);
    label(head, QStringLiteral("Label2"), 15320, 100, 700, 260, QStringLiteral("ページ"), 10,
          Align::Left);
    const struct
    {
        const char* caption;
        const char* labelName;
        const char* fieldName;
        double left, top, width;
    } texts[] = {{"測定者：", "Label24", "f測定者", 11400, 700, 3000},
                 {"工  種", "Label32", "f工種名称", 200, 700, 4000},
                 {"種  別", "Label33", "f種別名称", 200, 1100, 4000}};
    // The field starts 50 after its caption of 1000, and one rule underlines both: for f測定者 the
    // field runs from 12450 to 15450, where the rule ends too.
    for (const auto& t : texts) {
        label(head, QString::fromUtf8(t.labelName), t.left, t.top, 1000, 300,
              QString::fromUtf8(t.caption), 10, Align::Left);
        field(head, QString::fromUtf8(t.fieldName), t.left + 1050, t.top, t.width, 300, {},
              Align::Left, 10);
        hline(head, t.left, t.left + 1050 + t.width, t.top + 320);
    }
    const struct
    {
        const char* caption;
        const char* labelName;
        const char* fieldName;
        const char* unitName;
        const char* unit;
        double left, top;
    } values[] = {{"設計面積", "Label79", "f設計面積", "Label82", "(㎡)", 200, 1600},
                  {"実測面積", "Label80", "f実測面積", "Label83", "(㎡)", 200, 2000},
                  {"差", "Label81", "f面積差", "Label84", "(㎡)", 200, 2400},
                  {"設計距離", "Label85", "f設計距離", "Label88", "(ｍ)", 4000, 1600},
                  {"実測距離", "Label86", "f実測距離", "Label89", "(ｍ)", 4000, 2000},
                  {"差", "Label87", "f距離差", "Label90", "(ｍ)", 4000, 2400}};
    // Caption, value and unit stand in a strip 3500 wide: with left 200 the value takes 1350 to
    // 3050, the unit 3100 to 3700, and the rule ends at 3700.
    for (const auto& v : values) {
        label(head, QString::fromUtf8(v.labelName), v.left, v.top, 1100, 300,
              QString::fromUtf8(v.caption), 10, Align::Left);
        field(head, QString::fromUtf8(v.fieldName), v.left + 1150, v.top, 1700, 300, {},
              Align::Right, 10);
        label(head, QString::fromUtf8(v.unitName), v.left + 2900, v.top, 600, 300,
              QString::fromUtf8(v.unit), 10, Align::Left);
        hline(head, v.left, v.left + 3500, v.top + 320);
    }
    label(head, QStringLiteral("Label135"), 8000, 1600, 900, 300, QStringLiteral("備  考"), 10,
          Align::Left);
    field(head, QStringLiteral("f備考"), 8950, 1600, 6800, 1100, {}, Align::Left, 9);
    label(head, QStringLiteral("Label122"), 200, 3000, 1500, 260,
          QStringLiteral("（単位： 　　 ）"), 9, Align::Left);
    // The units fill the blank of 「（単位： 　　 ）」, three cells from
    // the fourth (200 + 4 × 180) to the closing bracket's: at 950 「㎡」
    // ran into 「）」, and at 930 their cells still ran into its cell.
    label(head, QStringLiteral("Label124"), 920, 3000, 600, 260, QStringLiteral("ｍ．㎡"), 9,
          Align::Left);
    const char* const heads[5] = {"測　　点", "距離", "幅員", "平均幅員", "面積"};
    // Six edges bound five columns, so a heading's width is the difference of two neighbours. The
    // first column, 100 to 2000, spans both station texts of the detail line. The detail section
    // draws its vertical rules from the same edges.
    const double headLeft[6] = {100, 2000, 2800, 3600, 4400, 5250};
    int labelNo = 107;
    // The label numbers do not run on from block to block: the blocks take 107 to 111, 125 to 129
    // and 130 to 134.
    const int firstOfBlock[3] = {107, 125, 130};
    for (int b = 0; b < 3; ++b) {
        const double dx = b * BlockShift;
        labelNo = firstOfBlock[b];
        hline(head, 100 + dx, 5250 + dx, 3800);
        for (int k = 0; k < 5; ++k)
            label(head, QStringLiteral("Label%1").arg(labelNo++), headLeft[k] + dx, 3950,
                  headLeft[k + 1] - headLeft[k], 260, QString::fromUtf8(heads[k]), 9);
        for (double x : headLeft)
            vline(head, x + dx, 3800, 4370);
    }

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 285);
    for (int k = 1; k <= 3; ++k) {
        const double dx = (k - 1) * BlockShift;
        // Each field starts 20 right of its column's edge; the second station text, at 1060,
        // shares the first column and has no rule before it.
        const double lefts[6] = {120, 1060, 2020, 2820, 3620, 4420};
        const double widths[6] = {920, 920, 760, 760, 760, 810};
        for (int c = 0; c < 6; ++c)
            field(d, QStringLiteral("f") + column(c, k), lefts[c] + dx, 25, widths[c], 240, {},
                  c < 2 ? Align::Left : Align::Right, 8);
        hline(d, 100 + dx, 5250 + dx, 0);
        for (double x : headLeft)
            vline(d, x + dx, 0, 285);
    }

    // A detail line draws only its upper rule, so the footer's rules at 0 close the table under
    // the last line.
    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 510);
    for (int b = 0; b < 3; ++b)
        hline(foot, 100 + b * BlockShift, 5250 + b * BlockShift, 0);
    field(foot, QStringLiteral("FooterNm"), 8986, 100, 3430, 250, {}, Align::Left, 10);
    field(foot, QStringLiteral("FooterVer"), 12557, 100, 2949, 250, {}, Align::Right, 9);
}

// Returns 0 or a status before anything is printed when the head cannot be read or the work tables
// cannot be filled; otherwise the result is that of outputByMode.
long rptA210::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = Mod_DBIO::gfOpenRecordset(m_rsHead, modA210::gfGetSqlHead(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    // Without a HEAD row the result is 1, and the work tables keep their former content.
    if (m_rsHead->eof())
        return 1;
    // Must come before the output, since ActiveReport_ReportStart selects from the line table
    // filled here.
    if (const long status = modA210::gfMakeHeikinWorkTables(mtypSheetKey))
        return status;
    return outputByMode(aenmRpt);
}

void rptA210::ActiveReport_DataInitialize()
{
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = 2;
    PageSettings.LeftMargin = 460;
    PageSettings.RightMargin = 0;
    PageSettings.TopMargin = 900;
    PageSettings.BottomMargin = 400;
    hideEnginePrintTools();
    // The head fields start as empty text. f実測距離 depends on this: ActiveReport_ReportStart leaves
    // it alone when the measured length is Null.
    for (const char* f : {"f測定者", "f工種名称", "f種別名称", "f設計面積", "f実測面積", "f面積差",
                          "f設計距離", "f実測距離", "f距離差", "f備考"})
        control<report::Field>(QString::fromUtf8(f))->DataValue = std::string();
    for (const char* f : {"f設計面積", "f実測面積", "f設計距離", "f実測距離"})
        control<report::Field>(QString::fromUtf8(f))->OutputFormat = QStringLiteral("#0.00");
    // The three parts serve positive, negative and zero values: 1.5 prints "+1.50", -0.25 prints
    // "-0.25", and 0 prints "±0" with three blanks in place of the point and decimals.
    for (const char* f : {"f面積差", "f距離差"})
        control<report::Field>(QString::fromUtf8(f))->OutputFormat =
            QStringLiteral("+#0.00;-#0.00;±0   ");
    for (int k = 1; k <= 3; ++k)
        for (int c = 0; c < 6; ++c) {
            auto* f = control<report::Field>(QStringLiteral("f") + column(c, k));
            // Ties the control to the entry of the same name that ActiveReport_FetchData fills for
            // each line.
            f->DataField = column(c, k);
            // The area (index 5) shows two decimals, the distance and widths three; the station
            // texts get no format.
            if (c >= 2)
                f->OutputFormat = c == 5 ? QStringLiteral("#0.00") : QStringLiteral("#0.000");
        }
}

void rptA210::ActiveReport_ReportStart()
{
    auto* title = control<report::Label>(QStringLiteral("Label_Title"));
    title->Caption =
        QString::fromStdString(Mod_ValCheck::gfNullToStr(m_rsHead->value("タイトル名称"))) +
        title->Caption;
    const auto text = [&](const char* f, const char* c) {
        control<report::Field>(QString::fromUtf8(f))->DataValue =
            Mod_ValCheck::gfNullToStr(m_rsHead->value(c));
    };
    // Null becomes empty text so that the field prints blank; other values stay as they are, so
    // that the number format set earlier still applies.
    const auto number = [&](const char* f, const vb::Variant& v) {
        control<report::Field>(QString::fromUtf8(f))->DataValue =
            v.isNull() ? vb::Variant(std::string()) : v;
    };
    text("f測定者", "測定者");
    text("f工種名称", "工種名称");
    text("f種別名称", "種別名称");
    text("f備考", "備考");
    for (const auto& [f, c] :
         std::initializer_list<std::pair<const char*, const char*>>{{"f設計面積", "設計面積"},
                                                                    {"f実測面積", "実測面積"},
                                                                    {"f面積差", "面積差"},
                                                                    {"f設計距離", "設計距離"},
                                                                    {"f距離差", "距離差"}})
        number(f, m_rsHead->value(c));
    // The measured length prints with its correction; an empty one prints
    // nothing.
    const vb::Variant measured = m_rsHead->value("実測距離");
    // A Null correction counts as 0: 25.4 with a correction of 0.3 prints 25.70, and without one
    // 25.40. A correction alone prints nothing.
    if (!measured.isNull())
        number("f実測距離", vb::Variant(vb::CDbl(measured) + vb::CDbl(Mod_ValCheck::gfNz(
                                                                 m_rsHead->value("補正距離"), 0))));
    // Every head value has been copied into its control by now, so nothing reads the recordset
    // after this.
    Mod_DBIO::gfCloseRecordset(m_rsHead);
    adoRptDc.Source = modA210::gfGetSqlHeikinW();
    adoRptDc.Refresh();
    // Starts the page count afresh for each output; a remainder from an earlier run would shift
    // the page breaks.
    m_lines = 0;
}

void rptA210::ActiveReport_FetchData(bool& eof)
{
    eof = adoRptDc.eof();
    if (eof)
        return;
    // Copies the current record, so it has to happen before MoveNext. The end of the table is
    // noticed at the start of the next call.
    for (int k = 1; k <= 3; ++k)
        for (int c = 0; c < 6; ++c)
            Fields()[column(c, k)] = adoRptDc.value(column(c, k));
    adoRptDc.MoveNext();
    // The work table groups 20 lines to a page; the page closes on the count.
    section(report::SectionType::Detail)->NewPage =
        ++m_lines % modA210::LinesPerPage == 0 ? report::Section::After : report::Section::None;
}

void rptA210::ActiveReport_ReportEnd()
{
    adoRptDc.Close();
}
