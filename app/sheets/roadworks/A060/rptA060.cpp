/*
 * Draws the printed length and width table and fills it from the print work table. The constructor
 * lays out the fixed bands; gfReportOutput then opens the head record, rebuilds the work tables
 * and starts the output, during which the event methods bind the fields, copy one record per
 * printed line and close the source. Names tie these parts together: a column name plus half
 * number 1 or 2 is the record's value, and the same name with a leading f is the control. The head
 * recordset stays open from gfReportOutput until ActiveReport_ReportStart has read it.
 */
#include "sheets/roadworks/A060/rptA060.h"

#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"
#include "sheets/roadworks/A060/modA060.h"

namespace {

using report::Align;

// The rules and headings of the right half lie 7537 from those of the left, its detail fields
// 7540, so the two constants are not interchangeable.
constexpr double HalfShift = 7537;
constexpr double FieldShift = 7540;

// The index is used as well as the name: buildLayout takes positions and alignment by it,
// ActiveReport_DataInitialize the number formats.
const char* const Columns[9] = {"測点",       "追加距離",   "延長設計値", "延長管理値", "延長差引",
                                "幅員設計値", "幅員管理値", "幅員差引",   "備考"};

QString name(const char* column, int half)
{
    // 備考 and half 2 give 備考2.
    return QString::fromUtf8(column) + QString::number(half);
}

} // namespace

rptA060::rptA060()
{
    documentName = QStringLiteral("延長、幅員出来形管理表");
    buildLayout();
}

rptA060::~rptA060() = default;

void rptA060::buildLayout()
{
    // The right half ends at 7880 + 7537 = 15417, inside this width.
    PrintWidth = 15945;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 2445);
    label(head, QStringLiteral("Label_Head"), 5698, 142, 5300, 380,
          QStringLiteral("延 長 、幅 員 出 来 形 管 理 表"), 16);
    hline(head, 5614, 10735, 550);
    label(head, QStringLiteral("lblPage"), 14202, 454, 538, 260, QString(), 10, Align::Right);
    label(head, QStringLiteral("lblPageNm"), 14797, 454, 794, 260, QStringLiteral("ページ"), 10,
          Align::Left);
    label(head, QStringLiteral("lblSokutei"), 11622, 930, 1021, 260, QStringLiteral("測定者："), 10,
          Align::Left);
    // Starts after "測定者：" and ends before "単位：ｍ" (14560), so a long
    // name is fitted to its box and named cut, never printed over either.
    field(head, QStringLiteral("f測定者"), 12440, 930, 2100, 260, {}, Align::Left, 10);
    label(head, QStringLiteral("lblTani"), 14560, 934, 935, 260, QStringLiteral("単位：ｍ"), 10,
          Align::Left);
    for (int half = 1; half <= 2; ++half) {
        const double dx = (half - 1) * HalfShift;
        const double top = 1191, mid = 1758, bottom = 2445;
        hline(head, 570 + dx, 7880 + dx, top);
        // The middle rule spans only the length and width groups, so the headings 測点 and 備考 use
        // the full height of the heading.
        hline(head, 2105 + dx, 6851 + dx, mid);
        for (double x : {570.0, 2105.0, 4478.0, 6851.0, 7880.0})
            vline(head, x + dx, top, bottom);
        for (double x : {2896.0, 3687.0, 5269.0, 6060.0})
            vline(head, x + dx, mid, bottom);
        const QString h = QString::number(half);
        label(head, QStringLiteral("lblSokuten") + h, 570 + dx, 1600, 1535, 260,
              QStringLiteral("測　 点"), 10);
        label(head, QStringLiteral("lblEncho") + h, 2105 + dx, 1380, 2373, 260,
              QStringLiteral("延　　　　長"), 10);
        label(head, QStringLiteral("lblFukuin") + h, 4478 + dx, 1380, 2373, 260,
              QStringLiteral("幅　　　　員"), 10);
        label(head, QStringLiteral("lblBikou") + h, 6851 + dx, 1600, 1029, 260,
              QStringLiteral("備　考"), 10);
        // Group 0 is the length and group 1 the width, 2373 further right. The name suffix is
        // half, then group: lblSekkei21 is the length heading of the right half.
        for (int group = 0; group < 2; ++group) {
            const double gx = dx + group * 2373;
            const QString g = h + QString::number(group + 1);
            label(head, QStringLiteral("lblSekkei") + g, 2105 + gx, 1820, 791, 260,
                  QStringLiteral("設計値"), 10);
            label(head, QStringLiteral("lblSekkeiNo") + g, 2105 + gx, 2120, 791, 260,
                  QStringLiteral("①"), 10);
            label(head, QStringLiteral("lblKanri") + g, 2896 + gx, 1820, 791, 260,
                  QStringLiteral("管理値"), 10);
            label(head, QStringLiteral("lblKanriNo") + g, 2896 + gx, 2120, 791, 260,
                  QStringLiteral("②"), 10);
            label(head, QStringLiteral("lblSa") + g, 3687 + gx, 1820, 791, 260,
                  QStringLiteral("差"), 10);
            label(head, QStringLiteral("lblSaKakko") + g, 3687 + gx, 2120, 791, 260,
                  QStringLiteral("(    )"), 10);
            // Lies inside the bracket label drawn just before it, so the unit appears between the
            // brackets. Its name ends in the half only, since the group is already in the name.
            field(head,
                  (group == 0 ? QStringLiteral("f延長差単位") : QStringLiteral("f幅員差単位")) + h,
                  3887 + gx, 2120, 391, 260, {}, Align::Center, 10);
        }
    }

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 285);
    for (int half = 1; half <= 2; ++half) {
        const double dx = (half - 1) * FieldShift;
        const double lefts[9] = {595, 1355, 2154, 2948, 3742, 4507, 5301, 6094, 6870};
        for (int k = 0; k < 9; ++k) {
            // 測点, 追加距離 and 備考 are texts and stand left, the six numbers right. The remark is wider
            // because its cell is 1029 wide; in the right half it ends at 6870 + 7540 + 1000 =
            // 15410, just before the rule at 15417.
            const bool text = k == 0 || k == 1 || k == 8;
            field(d, QStringLiteral("f") + name(Columns[k], half), lefts[k] + dx, 28,
                  k == 8 ? 1000 : 737, 240, {}, text ? Align::Left : Align::Right, 8.5);
        }
        const double hx = (half - 1) * HalfShift;
        hline(d, 570 + hx, 7880 + hx, 0);
        for (double x :
             {570.0, 1337.0, 2105.0, 2896.0, 3687.0, 4478.0, 5269.0, 6060.0, 6851.0, 7880.0})
            vline(d, x + hx, 0, 283);
    }

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 315);
    // Each detail line draws only its upper rule, so these two close the last line of both halves.
    hline(foot, 570, 7880, 0);
    hline(foot, 570 + HalfShift, 7880 + HalfShift, 0);
    field(foot, QStringLiteral("FooterNm"), 8986, 57, 3430, 250, {}, Align::Left, 10);
    field(foot, QStringLiteral("FooterVer"), 12557, 57, 2949, 250, {}, Align::Right, 9);
}

long rptA060::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsHead, modA060::gfSqlA060Head(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    // A missing head row returns 1 before the work tables are touched.
    if (m_rsHead->eof())
        return 1;
    if (const long status = modA060::gfMakeA060PrintTables(mtypSheetKey))
        return status;
    return outputByMode(aenmRpt);
}

void rptA060::ActiveReport_DataInitialize()
{
    setUpPage("rptA060");
    // These five are not bound to the work table; ActiveReport_ReportStart sets them from the head
    // record.
    for (const char* f :
         {"f測定者", "f延長差単位1", "f幅員差単位1", "f延長差単位2", "f幅員差単位2"})
        control<report::Field>(QString::fromUtf8(f))->DataValue = std::string();
    for (int half = 1; half <= 2; ++half)
        for (int k = 0; k < 9; ++k) {
            auto* f = control<report::Field>(QStringLiteral("f") + name(Columns[k], half));
            f->DataField = name(Columns[k], half);
            // Design and measured values print with two decimals, so 5 becomes 5.00. Differences
            // carry their sign: 5 prints as +5, -5 as -5 and 0 as ±0.
            if (k == 2 || k == 3 || k == 5 || k == 6)
                f->OutputFormat = QStringLiteral("#0.00");
            else if (k == 4 || k == 7)
                f->OutputFormat = QStringLiteral("+#0;-#0;±0");
        }
}

void rptA060::ActiveReport_ReportStart()
{
    control<report::Field>(QStringLiteral("f測定者"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("測定者"));
    const std::string unit = Mod_ValCheck::gfNullToStr(m_rsHead->value("差単位"));
    for (const char* f : {"f延長差単位1", "f延長差単位2", "f幅員差単位1", "f幅員差単位2"})
        control<report::Field>(QString::fromUtf8(f))->DataValue = unit;
    // The name and the unit now stand in their fields, so the head record is no longer needed.
    Mod_DBIO::gfCloseRecordset(m_rsHead);
    adoRptDc.Source = modA060::gfSqlA060PrintLines();
    adoRptDc.Refresh();
    m_lines = 0;
}

void rptA060::ActiveReport_FetchData(bool& eof)
{
    // The end is reported before anything is read, so the fields and the line count stay as they
    // were.
    eof = adoRptDc.eof();
    if (eof)
        return;
    for (int half = 1; half <= 2; ++half)
        for (const char* c : Columns)
            Fields()[name(c, half)] = adoRptDc.value(name(c, half));
    adoRptDc.MoveNext();
    // The bands fit 28 lines with one twip to spare: the page is closed by
    // the line count, never by rounding.
    section(report::SectionType::Detail)->NewPage =
        ++m_lines % modA060::LinesPerHalf == 0 ? report::Section::After : report::Section::None;
}

void rptA060::ActiveReport_ReportEnd()
{
    adoRptDc.Close();
}
