/*
 * Prints one page key of the sheet as a report: a page header with the head values and a picture,
 * and a table of triangles in four blocks side by side. The constructor builds the controls by
 * name, and gfReportOutput() opens the head record and fills the work tables before output starts.
 * The report events then set formats, copy the head values, and feed one work table line per
 * detail band. The head recordset stays open from gfReportOutput() to the report start, and the
 * sheet key is kept for the picture drawn in the header.
 */
#include "sheets/area/A200/rptA200.h"

#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"
#include "sheets/area/A200/modA200.h"
#include "sheets/area/mod_MensurationIO.h"

#include <cmath>

namespace {

using report::Align;

// The page settings and the picture frame in PageHeader_Format() both use these margins; changing
// only one of the two uses would shift the picture against the header.
constexpr double LeftMargin = 470;
constexpr double TopMargin = 880;
// Each block is 3860 wide and starts 3960 after the one before, so the fourth ends at 15840,
// inside the print width of 16000.
constexpr double BlockShift = 3960;
// Left, top, width and height, measured inside the page header: the area ends at 4485, above the
// table's top rule at 4900.
const QRectF ImgArea(5250, 825, 9930, 3660);

const char* const Columns[5] = {"位置", "辺a", "辺b", "辺c", "面積"};

// Gives the names that layout() in modA200 gives the line table's columns, such as 辺a1; the two
// must change together.
QString name(const char* column, int block)
{
    return QString::fromUtf8(column) + QString::number(block);
}

} // namespace

rptA200::rptA200()
{
    // The layout is built here because the report events look the controls up by name.
    documentName = QStringLiteral("面積出来形管理表（ヘロンの公式）");
    buildLayout();
}

rptA200::~rptA200() = default;

void rptA200::buildLayout()
{
    PrintWidth = 16000;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 5475);
    label(head, QStringLiteral("Label_Head"), 5046, 0, 6548, 400,
          QStringLiteral("　　　　面積出来形管理表（ヘロンの公式）"), 16);
    field(head, QStringLiteral("f区分"), 5414, 28, 900, 360, {}, Align::Left, 14);
    hline(head, 5046, 11594, 420);
    label(head, QStringLiteral("lblPage"), 14600, 100, 500, 260, QString(), 10, Align::Right);
    label(head, QStringLiteral("Label2"), 15120, 100, 700, 260, QStringLiteral("ページ"), 10,
          Align::Left);
    // A row with a unitName is a number: its field is narrower and right-aligned, with the unit
    // beside it. A null unitName marks a text row, which gets the wider field and no unit.
    const struct
    {
        const char* caption;
        const char* labelName;
        const char* fieldName;
        const char* unitName;
        double top;
    } rows[] = {{"測定者：", "Label24", "f測定者", nullptr, 700},
                {"工 　種", "Label32", "f工種名称", nullptr, 1150},
                {"種 　別", "Label33", "f種別名称", nullptr, 1600},
                {"設計面積", "Label34", "f設計面積", "Label37", 2100},
                {"実測面積", "Label35", "f実測面積", "Label38", 2550},
                {"　　差", "Label36", "f差", "Label39", 3000}};
    for (const auto& r : rows) {
        label(head, QString::fromUtf8(r.labelName), 200, r.top, 1100, 300,
              QString::fromUtf8(r.caption), 10, Align::Left);
        const bool number = r.unitName != nullptr;
        field(head, QString::fromUtf8(r.fieldName), 1350, r.top, number ? 1800 : 3500, 300, {},
              number ? Align::Right : Align::Left, 10);
        if (number)
            label(head, QString::fromUtf8(r.unitName), 3200, r.top, 600, 300,
                  QStringLiteral("(㎡)"), 10, Align::Left);
        hline(head, 200, 4900, r.top + 320);
    }
    label(head, QStringLiteral("Label125"), 200, 3500, 1100, 300, QStringLiteral("備  考"), 10,
          Align::Left);
    field(head, QStringLiteral("f備考"), 1350, 3500, 3550, 900, {}, Align::Left, 9);
    label(head, QStringLiteral("Label122"), 200, 4600, 1500, 260,
          QStringLiteral("（単位： 　　 ）"), 9, Align::Left);
    // The units fill the blank of 「（単位： 　　 ）」, three cells from
    // the fourth (200 + 4 × 180) to the closing bracket's: at 950 「㎡」
    // ran into 「）」, and at 930 their cells still ran into its cell.
    label(head, QStringLiteral("Label124"), 920, 4600, 600, 260, QStringLiteral("ｍ．㎡"), 9,
          Align::Left);
    // Here b counts from 0 and the control names from 1, while the detail loop below counts from 1
    // and subtracts 1 for the shift.
    for (int b = 0; b < modA200::Blocks; ++b) {
        const double dx = b * BlockShift;
        const QString k = QString::number(b + 1);
        hline(head, 100 + dx, 3960 + dx, 4900);
        label(head, QStringLiteral("lblIti") + k, 100 + dx, 5050, 560, 260, QStringLiteral("位置"),
              9);
        label(head, QStringLiteral("lblHen") + k, 660 + dx, 4930, 2400, 260, QStringLiteral("辺"),
              9);
        const char* const sides[3] = {"（ａ）", "（ｂ）", "（ｃ）"};
        for (int s = 0; s < 3; ++s)
            label(head, QStringLiteral("lblHen") + k + QString::number(s + 1), 660 + dx + s * 800,
                  5190, 800, 260, QString::fromUtf8(sides[s]), 9);
        label(head, QStringLiteral("lblMen") + k, 3060 + dx, 4930, 900, 260, QStringLiteral("面積"),
              9);
        label(head, QStringLiteral("lblMenA") + k, 3060 + dx, 5190, 900, 260,
              QStringLiteral("（Ａ）"), 9);
        // No rules between the three sides, because the 辺 caption spans them; the detail band adds
        // those at 1460 and 2260.
        for (double x : {100.0, 660.0, 3060.0, 3960.0})
            vline(head, x + dx, 4900, 5475);
    }

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 270);
    for (int b = 1; b <= modA200::Blocks; ++b) {
        const double dx = (b - 1) * BlockShift;
        // Each field sits 20 inside its column's rules on both sides: the column from 660 to 1460
        // holds a field from 680 to 1440.
        const double lefts[5] = {120, 680, 1480, 2280, 3080};
        const double widths[5] = {520, 760, 760, 760, 860};
        for (int k = 0; k < 5; ++k)
            field(d, QStringLiteral("f") + name(Columns[k], b), lefts[k] + dx, 20, widths[k], 230,
                  {}, k == 0 ? Align::Center : Align::Right, 8.5);
        // Each line is ruled above and below: the last line of a page is
        // closed where it ends, not by a rule at the footer.
        hline(d, 100 + dx, 3960 + dx, 0);
        hline(d, 100 + dx, 3960 + dx, 270);
        for (double x : {100.0, 660.0, 1460.0, 2260.0, 3060.0, 3960.0})
            vline(d, x + dx, 0, 270);
    }

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 600);
    field(foot, QStringLiteral("FooterNm"), 8986, 100, 3430, 250, {}, Align::Left, 10);
    field(foot, QStringLiteral("FooterVer"), 12557, 100, 2949, 250, {}, Align::Right, 9);
}

// Returns the first nonzero status, or 1 when the sheet has no head row, in which case the work
// tables are left untouched. They must be filled before output, since ActiveReport_ReportStart()
// opens the query on them.
long rptA200::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = Mod_DBIO::gfOpenRecordset(m_rsHead, modA200::gfGetSqlHead(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    if (m_rsHead->eof())
        return 1;
    if (const long status = modA200::gfMakeHeronWorkTables(mtypSheetKey))
        return status;
    return outputByMode(aenmRpt);
}

void rptA200::ActiveReport_DataInitialize()
{
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = 2;
    PageSettings.LeftMargin = LeftMargin;
    PageSettings.RightMargin = 0;
    PageSettings.TopMargin = TopMargin;
    PageSettings.BottomMargin = 600;
    hideEnginePrintTools();
    for (const char* f :
         {"f測定者", "f工種名称", "f種別名称", "f設計面積", "f実測面積", "f差", "f区分"})
        control<report::Field>(QString::fromUtf8(f))->DataValue = std::string();
    control<report::Field>(QStringLiteral("f設計面積"))->OutputFormat = QStringLiteral("#0.00");
    control<report::Field>(QStringLiteral("f実測面積"))->OutputFormat = QStringLiteral("#0.00");
    // Three sections, for positive, negative and zero: 1.5 prints as +1.50, -0.25 as -0.25, and
    // zero takes the ± form.
    control<report::Field>(QStringLiteral("f差"))->OutputFormat =
        QStringLiteral("+#0.00;-#0.00;#,±0  ");
    for (int b = 1; b <= modA200::Blocks; ++b)
        for (int k = 0; k < 5; ++k) {
            // Binds each field to the name that ActiveReport_FetchData() fills. Sides print with
            // three decimals and the area with two, so 6.000025 shows as 6.00.
            auto* f = control<report::Field>(QStringLiteral("f") + name(Columns[k], b));
            f->DataField = name(Columns[k], b);
            f->OutputFormat = k == 0   ? QStringLiteral("#0")
                              : k == 4 ? QStringLiteral("#0.00")
                                       : QStringLiteral("#0.000");
        }
}

void rptA200::ActiveReport_ReportStart()
{
    for (const auto& [f, c] :
         std::initializer_list<std::pair<const char*, const char*>>{{"f区分", "区分"},
                                                                    {"f測定者", "測定者"},
                                                                    {"f工種名称", "工種名称"},
                                                                    {"f種別名称", "種別名称"},
                                                                    {"f備考", "備考"}})
        control<report::Field>(QString::fromUtf8(f))->DataValue =
            Mod_ValCheck::gfNullToStr(m_rsHead->value(c));
    // The numbers keep their value so that their output formats apply.
    for (const auto& [f, c] : std::initializer_list<std::pair<const char*, const char*>>{
             {"f設計面積", "設計面積"}, {"f実測面積", "実測面積"}, {"f差", "差"}}) {
        // A Null number becomes an empty text, so the field stays blank instead of showing a zero.
        const vb::Variant v = m_rsHead->value(c);
        control<report::Field>(QString::fromUtf8(f))->DataValue =
            v.isNull() ? vb::Variant(std::string()) : v;
    }
    // The head values are copied into the controls by now, so the recordset can go before the line
    // query opens.
    Mod_DBIO::gfCloseRecordset(m_rsHead);
    adoRptDc.Source = modA200::gfGetSqlHeronW();
    adoRptDc.Refresh();
    // The page breaks count from here; a count left from an earlier run would put them in the
    // wrong places.
    m_lines = 0;
}

void rptA200::ActiveReport_FetchData(bool& eof)
{
    // Tested before any value is read, so the end of the lines leaves the fields alone.
    eof = adoRptDc.eof();
    if (eof)
        return;
    for (int b = 1; b <= modA200::Blocks; ++b)
        for (const char* c : Columns)
            Fields()[name(c, b)] = adoRptDc.value(name(c, b));
    adoRptDc.MoveNext();
    // The bands would hold 16 lines: the page is closed after every 15th, as
    // the work table groups them.
    section(report::SectionType::Detail)->NewPage =
        ++m_lines % modA200::LinesPerPage == 0 ? report::Section::After : report::Section::None;
}

void rptA200::ActiveReport_ReportEnd()
{
    adoRptDc.Close();
}

void rptA200::PageHeader_Format()
{
    // Shifts the area by the margins, as the canvas frame is given from the paper's edge: left
    // 5720, top 1705, right 15650, bottom 5365. The frame takes right and bottom edges, not a
    // width and height.
    const mod_Mensuration::Frame frame{std::lround(ImgArea.left() + LeftMargin),
                                       std::lround(ImgArea.top() + TopMargin),
                                       std::lround(ImgArea.left() + LeftMargin + ImgArea.width()),
                                       std::lround(ImgArea.top() + TopMargin + ImgArea.height())};
    mod_Mensuration::gfMensuration(&Canvas(), mtypSheetKey.管理番号, mtypSheetKey.ページ番号,
                                   frame);
}
