/*
 * Lays out the printed general list and fills it from the same queries as the entry form.
 * gfReportOutput opens the header and body recordsets, then outputByMode starts the output, during
 * which the ActiveReport_ handlers supply the data. ReportStart fills the page header and closes
 * its recordset; FetchData delivers one body record per line and closes the body after the last
 * line. A page has 30 ruled lines, blank where records run out.
 */
#include "sheets/roadbase/A010/rptA010.h"

#include "core/Mod_ValCheck.h"
#include "sheets/roadbase/A010/modA010.h"
#include "shell/Mod_Reports.h"
#include "vb/Conversions.h"
#include "vb/Strings.h"

#include <utility>

namespace {

using report::Align;

constexpr double Width = 10000;
constexpr double LineHeight = 360;
constexpr int Lines = 30;

// Detail columns: left edge and width, the report field, format, alignment.
struct Column
{
    const char* head;
    const char* field;
    double left;
    double width;
    const char* format;
    Align align;
};

// The columns join without gaps: each left edge is the previous edge plus its width, ending at
// 8300 + 1700 = 10000, the full Width. The field name serves as control name, data field and key
// in Fields(), so it must be the same in FetchData. Number formats have parts for positive,
// negative and zero: a difference of 0.3 prints as +0.3 and zero as ±0.
const Column Columns[] = {
    {"工　　　種", "工種", 0, 2300, "", Align::Left},
    {"規　　　格", "規格", 2300, 2000, "", Align::Left},
    {"単位", "単位", 4300, 600, "", Align::Center},
    {"設　計", "設計", 4900, 1200, "#,##0.0;-#,##0.0;#,##0.0", Align::Right},
    {"管　理", "管理", 6100, 1200, "#,##0.0;-#,##0.0;#,##0.0", Align::Right},
    {"差", "差", 7300, 1000, "+#,##0.0;-#,##0.0;±0  ", Align::Right},
    {"備　　　考", "備考", 8300, 1700, "", Align::Left},
};

// The first and the second line of a long name: 30 characters each.
std::string part(const vb::Variant& v, int start)
{
    const std::string text = Mod_ValCheck::gfNullToStr(v);
    // Mid counts from 1, so start 1 gives characters 1 to 30 and start 31 gives 31 to 60. A text
    // of 30 characters or fewer leaves the second line empty.
    return vb::Mid(text, start, 30);
}

} // namespace

// The layout is built here, without data, so that the entry form can create a report just to
// measure its fields.
rptA010::rptA010()
{
    documentName = QStringLiteral("総括表");
    buildLayout();
}

void rptA010::buildLayout()
{
    PrintWidth = Width;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 3200);
    auto& title = label(head, QStringLiteral("lblTitle"), 0, 0, Width, 600,
                        QStringLiteral("総　　括　　表"), 20);
    title.Font.bold = true;
    label(head, QStringLiteral("lblPageNm"), Width - 1600, 650, 800, 300, QStringLiteral("ページ"),
          10);
    label(head, QStringLiteral("lblPage"), Width - 800, 650, 800, 300, {}, 10, Align::Left);
    const char* captions[3] = {"工 事 名", "工事場所", "内　　容"};
    for (int i = 0; i < 3; ++i) {
        // Captions start at 1000, 1600 and 2200. Name and place have two lines of 300 each, so
        // their rule lies 600 below; the content has one line and its rule lies at 2600, clear of
        // the column heads at 2800.
        const double top = 1000 + i * 600;
        label(head, QStringLiteral("Label%1").arg(i + 1), 0, top, 1300, i < 2 ? 600 : 300,
              QString::fromUtf8(captions[i]), 10);
        hline(head, 0, Width, top + (i < 2 ? 600 : 400));
    }
    field(head, QStringLiteral("f工事名1"), 1400, 1000, 8600, 300, {}, Align::Left, 10);
    field(head, QStringLiteral("f工事名2"), 1400, 1300, 8600, 300, {}, Align::Left, 10);
    field(head, QStringLiteral("f工事場所1"), 1400, 1600, 8600, 300, {}, Align::Left, 10);
    field(head, QStringLiteral("f工事場所2"), 1400, 1900, 8600, 300, {}, Align::Left, 10);
    field(head, QStringLiteral("f内容"), 1400, 2200, 8600, 300, {}, Align::Left, 10);
    // Column heads.
    hline(head, 0, Width, 2800, 1);
    hline(head, 0, Width, 3200, 1);
    for (const auto& c : Columns) {
        label(head, QStringLiteral("lblHead") + QString::fromUtf8(c.field), c.left, 2850, c.width,
              300, QString::fromUtf8(c.head), 10);
        vline(head, c.left, 2800, 3200);
    }
    vline(head, Width, 2800, 3200);

    auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), LineHeight);
    for (const auto& c : Columns) {
        // The text is inset by 60 on both sides to keep it off the vertical rules, which are drawn
        // in this section and so repeat with every line.
        auto& f = field(detail, QString::fromUtf8(c.field), c.left + 60, 50, c.width - 120,
                        LineHeight - 100, QString::fromUtf8(c.format), c.align, 9);
        f.DataField = QString::fromUtf8(c.field);
        vline(detail, c.left, 0, LineHeight);
    }
    vline(detail, Width, 0, LineHeight);
    hline(detail, 0, Width, LineHeight);

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 400);
    field(foot, QStringLiteral("FooterNm"), 0, 50, 6000, 300, {}, Align::Left, 9);
    field(foot, QStringLiteral("FooterVer"), 6000, 50, 4000, 300, {}, Align::Right, 9);
}

// Returns 1 without output when the header or the body has no record, and the open status when a
// query fails. The key is stored first, since both queries and the page number use it.
long rptA010::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsHead, modA010::gfGetSqlA010Head(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    if (m_rsHead->eof())
        return 1;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsBody, modA010::gfGetSqlA010Body(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    if (m_rsBody->eof())
        return 1;
    return outputByMode(aenmRpt);
}

void rptA010::ActiveReport_DataInitialize()
{
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = 1;
    PageSettings.TopMargin = 950;
    PageSettings.LeftMargin = 940;
    PageSettings.RightMargin = 0;
    PageSettings.BottomMargin = 800;
    hideEnginePrintTools();
    // Counting starts anew for each run; otherwise a second output would find the counter past the
    // last line and end at once.
    m_lineCounter = 1;
    for (const auto& c : Columns)
        Fields()[QString::fromUtf8(c.field)] = vb::Variant();
}

void rptA010::ActiveReport_ReportStart()
{
    for (auto [column, stem] : {std::pair{"工事名称", "f工事名"}, std::pair{"工事箇所", "f工事場所"}}) {
        const vb::Variant text = m_rsHead->value(column);
        auto* upper = control<report::Field>(QString::fromUtf8(stem) + QStringLiteral("1"));
        upper->DataValue = part(text, 1);
        control<report::Field>(QString::fromUtf8(stem) + QStringLiteral("2"))->DataValue =
            part(text, 31);
        // What the two lines leave out does not print: the text is named cut.
        const std::string whole = Mod_ValCheck::gfNullToStr(text);
        // A text of 65 characters prints 60 and loses 5, so the whole text is recorded as cut; at
        // 60 or fewer the mark is emptied. Only the upper field carries it, for both lines
        // together.
        upper->CutFrom = vb::Len(whole) > 60 ? QString::fromStdString(whole) : QString();
    }
    control<report::Field>(QStringLiteral("f内容"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("内容"));
    // The header values are in their controls by now, so the recordset is no longer needed.
    Mod_DBIO::gfCloseRecordset(m_rsHead);
}

void rptA010::ActiveReport_FetchData(bool& eof)
{
    // The counter starts at 1 and reaches 31 after 30 lines, so the next call ends the data.
    // Records beyond the thirtieth are not printed.
    if (m_lineCounter > Lines) {
        eof = true;
        if (m_rsBody && m_rsBody->isOpen())
            Mod_DBIO::gfCloseRecordset(m_rsBody);
        return;
    }
    eof = false;
    ++m_lineCounter;
    auto& f = Fields();
    // With 12 records the first 12 lines are filled and the other 18 come out blank.
    if (m_rsBody && m_rsBody->isOpen() && !m_rsBody->eof()) {
        f[QStringLiteral("工種")] = m_rsBody->value("工種");
        // The table calls this column 種別, while the report field is named 規格.
        f[QStringLiteral("規格")] = m_rsBody->value("種別");
        f[QStringLiteral("単位")] = m_rsBody->value("単位");
        f[QStringLiteral("設計")] = m_rsBody->value("設計");
        f[QStringLiteral("管理")] = m_rsBody->value("管理");
        // The difference as the sheet stores it (the entry form stores it
        // with its two values): the page never works out another one.
        f[QStringLiteral("差")] = m_rsBody->value("差");
        f[QStringLiteral("備考")] = m_rsBody->value("備考");
        m_rsBody->MoveNext();
    } else {
        // The fields are emptied explicitly, so that a blank line does not repeat the values of
        // the last record.
        for (const auto& c : Columns)
            f[QString::fromUtf8(c.field)] = vb::Variant();
    }
}

void rptA010::ActiveReport_PageStart()
{
    // The number comes from the sheet's key, so a sheet's page 3 prints 3 even when output by
    // itself.
    control<report::Label>(QStringLiteral("lblPage"))->Caption =
        QString::number(mtypSheetKey.ページ番号);
}
