/*
 * Lays out and prints the underdrain sheet. gfReportOutput reads the head values, opens the rows
 * as m_rsBody and then starts the output, whose events finish the job: ActiveReport_DataInitialize
 * resets the counters and ties each control to its field, and each ActiveReport_FetchData supplies
 * one row. Rows come in a fixed order: data rows, one total row, blank rows to the end of the
 * page. The names from reportFields() tie everything together, being query columns, report fields
 * and, with a leading "f", control names.
 */
#include "sheets/channel/A100/rptA100.h"

#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"
#include "sheets/channel/A100/UnderdrainSketch.h"
#include "sheets/channel/A100/modA100.h"
#include "sheets/family/TypedNumbers.h"
#include "vb/Conversions.h"

namespace {

using report::Align;

// The report fields, in the order they are declared.
const std::vector<std::string>& reportFields()
{
    // The order matters: buildLayout puts name k between ColumnX[k] and ColumnX[k + 1]. There are
    // 3 + 7 * 3 + 3 = 27 names for 28 boundaries, so adding a field means adding a boundary too.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v = {"ほ区", "路線番号", "口径"};
        for (int i = 1; i <= 7; ++i)
            for (const char* stem : {"設計値", "実測値", "差"})
                v.push_back(stem + std::to_string(i));
        // Item 8 has no difference, so it adds two names where the others add three.
        for (const char* c : {"設計値8", "実測値8", "備考"})
            v.emplace_back(c);
        return v;
    }();
    return names;
}

// Column boundaries of the heading band and of every row.
const double ColumnX[] = {567,  1350, 1730, 2150,  2660,  3170,  3665,  4185,  4706,  5206,
                          5716, 6226, 6705, 7215,  7726,  8239,  8749,  9259,  9770,  10261,
                          10772, 11282, 11764, 12270, 12756, 13310, 13880, 15270};

// The output format of a field; none for the numbers the form takes with
// any decimals, which print as they were typed.
QString formatOf(const std::string& name)
{
    // Both lengths are typed to two decimals and their differences print
    // two: a length cut to one would not agree with its own difference.
    if (name == "設計値1" || name == "実測値1" || name == "設計値2" || name == "実測値2")
        return QStringLiteral("#0.00");
    // The three parts serve positive, negative and zero values: 0.05 prints as "+0.05", -1.5 as
    // "-1.50" and 0 as "±0" with trailing blanks.
    if (name == "差1" || name == "差2")
        return QStringLiteral("+#0.00;-#0.00;±0   ");
    return {};
}

// A typed difference of the dimensions ａ–ｅ: with its decimals as typed
// and its sign.
bool typedDiffField(const std::string& name)
{
    // rfind from position 0 can match only at the start, so this is a "begins with" test; it
    // leaves 差3 to 差7.
    return name.rfind("差", 0) == 0 && name != "差1" && name != "差2";
}

} // namespace

rptA100::rptA100()
{
    documentName = QStringLiteral("暗渠排水工出来形管理表");
    buildLayout();
}

rptA100::~rptA100() = default;

void rptA100::buildLayout()
{
    // The sum comes to 15270, the x of the right border, so the blank 567 left of the table counts
    // as part of the width.
    PrintWidth = 15270 - 567 + 567;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 3180);
    label(head, QStringLiteral("Label1"), 595, 113, 1000, 225, QStringLiteral("測定者："), 10,
          Align::Left);
    field(head, QStringLiteral("f測定者"), 1620, 120, 1875, 225, {}, Align::Left, 10);
    label(head, QStringLiteral("Label58"), 700, 745, 4500, 275,
          QStringLiteral("暗 渠 排 水 工 出 来 形 管 理 表"), 13);
    hline(head, 885, 4860, 1020);
    label(head, QStringLiteral("lblPage"), 14031, 57, 538, 225, QString(), 10, Align::Right);
    label(head, QStringLiteral("lblPageNm"), 14627, 57, 600, 225, QStringLiteral("ページ"), 10,
          Align::Left);
    // The outer box, the title part left of x 5400 and the heading band.
    hline(head, 567, 15270, 390);
    vline(head, 567, 390, 3180);
    vline(head, 15270, 390, 3180);
    vline(head, 5400, 390, 2630);
    label(head, QStringLiteral("Label59"), 5600, 500, 600, 225, QStringLiteral("略　図"), 10,
          Align::Left);
    hline(head, 5600, 6140, 725);
    auto& sketch = head.add<report::Image>(QStringLiteral("Image1"), QRectF(6520, 652, 4053, 1871));
    // Integer division gives 540 by 249 pixels, two pixels for each 15 units of the box, which
    // keeps the proportions of the box.
    sketch.Picture = channel::underdrainSketch(QSize(4053 * 2 / 15, 1871 * 2 / 15));
    label(head, QStringLiteral("Label60"), 10900, 675, 800, 225, QStringLiteral("適　用"), 10,
          Align::Left);
    label(head, QStringLiteral("Label103"), 11085, 990, 4000, 199,
          QStringLiteral("１）　断面管理は各路線又は、 　　　ｍ毎とする。"), 8.5, Align::Left);
    // The interval prints over the run of blanks inside the note's text. Rewording or moving the
    // label means moving this field as well; the same holds for f断面2 in the third note.
    field(head, QStringLiteral("f断面1"), 13400, 992, 400, 199, {}, Align::Center, 9);
    label(head, QStringLiteral("Label104"), 11083, 1304, 3900, 199,
          QStringLiteral("２）　管理規格値　基準高±5㎝、延長－0.2ｍ。"), 8.5, Align::Left);
    label(head, QStringLiteral("Label105"), 11083, 1616, 3900, 199,
          QStringLiteral("３）　写真は基準高（埋設深）保護材断面を各路"), 8.5, Align::Left);
    label(head, QStringLiteral("Label106"), 11594, 1928, 3400, 198,
          QStringLiteral("線又は、 　　　ｍ毎に写すこと。 "), 8.5, Align::Left);
    field(head, QStringLiteral("f断面2"), 12189, 1928, 400, 198, {}, Align::Center, 9);

    // Top of the heading band, the line between item names and their sub-captions, and the lower
    // edge. The last equals the section height of 3180, so the verticals reach down to the first
    // row.
    const double band = 2630, sub = 2900, bottom = 3180;
    hline(head, 567, 15270, band);
    hline(head, 2150, 13880, sub);
    for (int k = 0; k < 4; ++k)
        vline(head, ColumnX[k], band, bottom);
    for (int i = 0; i < 8; ++i) {
        const int first = 3 + i * 3;
        vline(head, ColumnX[first], band, bottom);
        vline(head, ColumnX[first + 1], sub, bottom);
        // For the eighth item ColumnX[first + 2] is ColumnX[26] = 13880, its right edge. That line
        // is drawn at full height after the loop instead.
        if (i < 7)
            vline(head, ColumnX[first + 2], sub, bottom);
    }
    vline(head, 13880, band, bottom);
    label(head, QStringLiteral("lblHoku"), 567, 2660, 783, 225, QStringLiteral("ほ区"), 9);
    label(head, QStringLiteral("lblKouku"), 567, 2920, 783, 225, QStringLiteral("耕区番号"), 8);
    label(head, QStringLiteral("lblRosen"), 1350, 2660, 380, 225, QStringLiteral("路線"), 8);
    label(head, QStringLiteral("lblRosenNo"), 1350, 2920, 380, 225, QStringLiteral("番号"), 8);
    label(head, QStringLiteral("lblKoukei"), 1730, 2780, 420, 225, QStringLiteral("口径"), 8);
    const char* items[] = {"吸水渠延長(ｍ)", "集水渠延長(ｍ)", "ａ", "ｂ", "ｃ", "ｄ", "ｅ", "勾配"};
    for (int i = 0; i < 8; ++i) {
        const int first = 3 + i * 3;
        // The eighth item is two columns wide: ColumnX[first + 3] would be 15270 and would take in
        // the remarks column.
        const double l = ColumnX[first], r = i < 7 ? ColumnX[first + 3] : 13880;
        label(head, QStringLiteral("lblItem%1").arg(i + 1), l, 2660, r - l, 225,
              QString::fromUtf8(items[i]), 9);
        const char* subs[] = {"設計", "実測", "差"};
        for (int k = 0; k < (i < 7 ? 3 : 2); ++k) {
            const double sl = ColumnX[first + k];
            const double sr = (i == 7 && k == 1) ? 13880 : ColumnX[first + k + 1];
            label(head, QStringLiteral("lblSub%1_%2").arg(i + 1).arg(k + 1), sl, 2930, sr - sl,
                  225, QString::fromUtf8(subs[k]), 8);
        }
    }
    label(head, QStringLiteral("lblBikou"), 13880, 2780, 1390, 225, QStringLiteral("備　　考"), 9);

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 240);
    // A row draws only its top line; the next row's top line closes it, and the page footer starts
    // with a line of its own.
    hline(d, 567, 15270, 0);
    for (double x : ColumnX)
        vline(d, x, 0, 240);
    const auto& names = reportFields();
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Fields 0..2 take the first three columns, the items three each;
        // the gradient's two fields and the remark the last three.
        const double l = ColumnX[k], r = ColumnX[k + 1];
        // With 27 names the second test holds from k = 24 on: the two gradient fields and the
        // remark are set left like the first column, the rest right.
        const bool text = k == 0 || k + 3 >= names.size();
        // The two length differences take the whole column but a hair each
        // side: "+12.34", or a zero "±0   " padded to stand under the units,
        // needs all of it.
        const bool wide = names[k] == "差1" || names[k] == "差2";
        const double inset = wide ? 8 : 25;
        field(d, QStringLiteral("f") + QString::fromStdString(names[k]), l + inset, 28,
              r - l - 2 * inset, 185, formatOf(names[k]), text ? Align::Left : Align::Right, 8);
    }

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 360);
    hline(foot, 567, 15270, 0);
    field(foot, QStringLiteral("FooterNm"), 9269, 57, 2920, 255, {}, Align::Left, 10);
    field(foot, QStringLiteral("FooterVer"), 12671, 57, 2664, 255, {}, Align::Right, 9);
}

long rptA100::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfOpenHead())
        return status;
    // The rows have to be open before the output starts, because supplyDataRow reads them from
    // m_rsBody one call at a time.
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsBody, modA100::gfGetSqlAnkyoBodyNoLast(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    const long status = outputByMode(aenmRpt);
    // Also reached when the output ends before ActiveReport_FetchData has come to its own closing
    // of the rows.
    Mod_DBIO::gfCloseRecordset(m_rsBody);
    return status;
}

// Copies the two head values into members so that the recordset can be closed at once. Returns 0,
// the status of a failed query, or 1 when the page has no head row, in which case gfReportOutput
// prints nothing.
long rptA100::mfOpenHead()
{
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, modA100::gfGetSqlAnkyoHead(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    if (rs->eof()) {
        Mod_DBIO::gfCloseRecordset(rs);
        return 1;
    }
    m_sokutei = Mod_ValCheck::gfNullToStr(rs->value("測定者"));
    m_danmen = Mod_ValCheck::gfNullToStr(rs->value("断面"));
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

void rptA100::ActiveReport_DataInitialize()
{
    setUpPage("rptA100");
    // The counters and sums start afresh here, otherwise a second run would add to the first run's
    // totals.
    m_supplied = 0;
    m_totalDone = false;
    for (auto& item : m_sums)
        item[0] = item[1] = 0;
    control<report::Field>(QStringLiteral("f測定者"))->DataValue = m_sokutei;
    control<report::Field>(QStringLiteral("f断面1"))->DataValue = m_danmen;
    control<report::Field>(QStringLiteral("f断面2"))->DataValue = m_danmen;
    for (const auto& name : reportFields()) {
        const QString n = QString::fromStdString(name);
        Fields()[n] = vb::Variant(std::string());
        control<report::Field>(QStringLiteral("f") + n)->DataField = n;
    }
}

// With 30 data rows the total is row 31, blanks fill rows 32 to 58 and the next call ends the
// report. With 28 the total is row 29 and no blank follows; with 29 the total opens a second page.
// Without data rows the page holds a total of zeros and 28 blanks.
void rptA100::ActiveReport_FetchData(bool& eof)
{
    // The total row has been printed and its page is full: the end.
    if (m_totalDone && m_supplied % RowsPerPage == 0) {
        eof = true;
        Mod_DBIO::gfCloseRecordset(m_rsBody);
        return;
    }
    eof = false;
    if (m_rsBody && m_rsBody->isOpen() && !m_rsBody->eof())
        supplyDataRow();
    else if (!m_totalDone)
        supplyTotalRow();
    else
        supplyBlankRow();
    ++m_supplied;
    // The setting stays on the section from row to row, so it has to be put back to None after the
    // 29th row of a page.
    section(report::SectionType::Detail)->NewPage =
        m_supplied % RowsPerPage == 0 ? report::Section::After : report::Section::None;
}

void rptA100::supplyDataRow()
{
    for (const auto& name : reportFields()) {
        // The remarks column is left for the reader to write in by hand.
        if (name == "備考")
            continue;
        const QString n = QString::fromStdString(name);
        const vb::Variant v = m_rsBody->value(name);
        // Numbers go to their formats as numbers; Null prints nothing.
        if (typedDiffField(name))
            Fields()[n] = family::typedDifference(v, true);
        else if (v.isNull() || formatOf(name).isEmpty())
            Fields()[n] = vb::Variant(Mod_ValCheck::gfNullToStr(v));
        else
            Fields()[n] = v;
    }
    // Sums the stored values, not the printed texts. A Null length adds nothing.
    for (int item = 0; item < 2; ++item)
        for (int k = 0; k < 2; ++k) {
            const vb::Variant v =
                m_rsBody->value((k == 0 ? "設計値" : "実測値") + std::to_string(item + 1));
            if (!v.isNull())
                m_sums[item][k] += vb::CDbl(v);
        }
    // Moves on last, since the fields and the sums above read the current record.
    m_rsBody->MoveNext();
}

void rptA100::supplyTotalRow()
{
    // Fields keep their values between rows, so the last data row's route, diameter and dimensions
    // would show in the total row if they were not blanked first.
    supplyBlankRow();
    Fields()[QStringLiteral("ほ区")] = vb::Variant(std::string("合 計"));
    for (int item = 0; item < 2; ++item) {
        const QString i = QString::number(item + 1);
        Fields()[QStringLiteral("設計値") + i] = vb::Variant(m_sums[item][0]);
        Fields()[QStringLiteral("実測値") + i] = vb::Variant(m_sums[item][1]);
        // The difference of the sums, not the sum of the printed differences.
        Fields()[QStringLiteral("差") + i] = vb::Variant(m_sums[item][1] - m_sums[item][0]);
    }
    // From here on ActiveReport_FetchData supplies blank rows and may end the report at a full
    // page.
    m_totalDone = true;
}

void rptA100::supplyBlankRow()
{
    for (const auto& name : reportFields())
        Fields()[QString::fromStdString(name)] = vb::Variant(std::string());
}
