/*
 * Lays out and fills the six-item report, which prints a sheet page as several report pages when
 * it has more than six items. The output call reads the item heads first, then the report events
 * fetch twelve rows for items 1 to 6, twelve for items 7 to 12 and so on. Controls are numbered by
 * their place on the page, 1 to 6, while the data keeps the sheet's item numbers, and each event
 * converts between the two. m_line and m_page carry the position from one fetch to the next.
 */
#include "sheets/structure/A150/rptA150_1.h"

#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"
#include "sheets/structure/A150/modA150.h"

namespace {

using report::Align;

constexpr double Right = 15374;
constexpr double HeadHeight = 5895;
// Boundaries of the six item columns.
constexpr double ColumnX[] = {2608, 4734, 6860, 8996, 11116, 13248, 15374};
// These positions are listed one by one because the columns differ slightly in width, from 2120 to
// 2136. If ColumnX changes, the tables below have to follow it.
constexpr double NameLeft[] = {2636, 4762, 6860, 9014, 11140, 13266};
constexpr double UnitLeft[] = {4300, 6442, 8576, 10690, 12828, 14924};
constexpr double LowerLeft[] = {3685, 5811, 7937, 10063, 12189, 14315};
constexpr double ValueLeft[6][3] = {{2610, 3319, 4027},   {4736, 5445, 6153},
                                    {6862, 7573, 8289},   {8998, 9696, 10415},
                                    {11118, 11832, 12541}, {13250, 13958, 14667}};
// Used for the control names, the report fields and the columns read from the body query, so the
// spelling has to match the database columns.
const char* const Stems[] = {"設計値", "実測値", "差"};

} // namespace

rptA150_1::rptA150_1()
{
    documentName = QStringLiteral("各種構造物　出来形管理表");
    buildLayout();
}

rptA150_1::~rptA150_1() = default;

void rptA150_1::buildLayout()
{
    PrintWidth = Right;
    m_sketchFrame = QRectF(6378, 1361, 6491, 3231);
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), HeadHeight);
    buildHead(head, 3855, 312, 9326, Right);
    vline(head, 765, 822, HeadHeight);
    vline(head, 4734, 822, 5046);
    vline(head, Right, 822, HeadHeight);
    // The item table: name, tolerance and column-head rows.
    for (double y : {5046.0, 5329.0, 5594.0})
        hline(head, 765, Right, y);
    // The rule between the two measuring-position columns starts under
    // their one heading 「測 定 位 置」, which spans both.
    vline(head, 2608, 5046, HeadHeight);
    label(head, QStringLiteral("lblKomoku"), 765, 5092, 1843, 210, QStringLiteral("項　　　目"), 10);
    label(head, QStringLiteral("lblKikaku"), 765, 5355, 1843, 210, QStringLiteral("規　格　値"), 10);
    label(head, QStringLiteral("lblIchi"), 765, 5650, 1843, 210, QStringLiteral("測 定 位 置"), 10);
    for (int c = 0; c < 6; ++c) {
        // Each item column is divided into three equal parts. The first is 2126 wide, so its inner
        // rules fall near 3317 and 4025, just left of the values at 3319 and 4027.
        const double l = ColumnX[c], w = (ColumnX[c + 1] - l) / 3;
        vline(head, ColumnX[c + 1], 5046, HeadHeight);
        vline(head, LowerLeft[c], 5329, 5594);
        vline(head, l + w, 5594, HeadHeight);
        vline(head, l + 2 * w, 5594, HeadHeight);
        // Same order as Stems, with "±" as the printed heading of the difference.
        const char* caps[] = {"設計値", "実測値", "±"};
        for (int k = 0; k < 3; ++k)
            label(head, QStringLiteral("lblCap%1_%2").arg(c + 1).arg(k + 1), l + k * w, 5650, w,
                  210, QString::fromUtf8(caps[k]), 9);
        const QString n = QString::number(c + 1);
        field(head, QStringLiteral("f項目") + n, NameLeft[c], 5092, NameWidth, 210, {}, Align::Center, 10);
        field(head, QStringLiteral("f項目単位") + n, UnitLeft[c], 5140, 420, 170, {}, Align::Right, 7);
        // Each limit cell is half the column wide; "設計値以上" in small
        // type fills most of the lower one.
        field(head, QStringLiteral("f規格値上限") + n, NameLeft[c], 5355, 1077, 210, {},
              Align::Center, 10);
        field(head, QStringLiteral("f規格値下限") + n, LowerLeft[c], 5355, LimitWidth, 210, {},
              Align::Center, 10);
        field(head, QStringLiteral("f規格値単位") + n, UnitLeft[c], 5423, 420, 170, {},
              Align::Right, 7);
    }

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 345);
    // A row draws only its upper rule; the footer starts with a rule of its own.
    hline(d, 765, Right, 0);
    for (double x : {765.0, 1701.0, 2608.0})
        vline(d, x, 0, 345);
    field(d, QStringLiteral("f測定位置1"), 780, 126, 900, 150, {}, Align::Center, 8.5);
    field(d, QStringLiteral("f測定位置2"), 1735, 126, 825, 150, {}, Align::Center, 8.5);
    for (int c = 0; c < 6; ++c) {
        const double l = ColumnX[c], w = (ColumnX[c + 1] - l) / 3;
        for (int k = 0; k < 3; ++k) {
            // For the third value this is the right edge of the item column, so one loop draws
            // both the inner rules and the column boundary.
            vline(d, l + (k + 1) * w, 0, 345);
            field(d, QStringLiteral("f") + QString::fromUtf8(Stems[k]) + QString::number(c + 1),
                  ValueLeft[c][k], 126, 680, 150, {}, Align::Right, 8.5);
        }
    }

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 300);
    hline(foot, 765, Right, 0);
    field(foot, QStringLiteral("FooterNm"), 8759, 70, 3430, 255, {}, Align::Right, 10);
    field(foot, QStringLiteral("FooterVer"), 12444, 70, 2948, 255, {}, Align::Right, 9);
}

long rptA150_1::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = openHead(6))
        return status;
    if (const long status = readItemHeads(1, modA150::MaxItems))
        return status;
    // Holds the heads of the whole sheet, with item i at index i - 1, so that each report page can
    // pick its six from it.
    m_allItems = m_items;
    const long status = outputByMode(aenmRpt);
    // FetchData closes the body after the twelfth row; this covers an output that ended before
    // that.
    Mod_DBIO::gfCloseRecordset(m_rsBody);
    return status;
}

void rptA150_1::ActiveReport_DataInitialize()
{
    setUpPage("rptA150_1");
    m_line = 1;
    QStringList names = {QStringLiteral("測定位置1"), QStringLiteral("測定位置2")};
    for (int j = 1; j <= 6; ++j)
        for (const char* stem : Stems)
            names << QString::fromUtf8(stem) + QString::number(j);
    // Binds each control to the field of the same name without the leading "f". FetchData then
    // only has to set the fields.
    for (const QString& n : names) {
        Fields()[n] = vb::Variant(std::string());
        f(QStringLiteral("f") + n).DataField = n;
    }
}

void rptA150_1::ActiveReport_ReportStart()
{
    m_page = 1;
    fillHead();
}

void rptA150_1::ActiveReport_FetchData(bool& eof)
{
    // Page 2 covers items 7 to 12. Page 4 starts at 19 and is cut at 20, which leaves its last
    // four columns empty.
    const long first = (m_page - 1) * 6 + 1;
    const long last = std::min<long>(m_page * 6, modA150::MaxItems);
    auto& detail = *section(report::SectionType::Detail);
    // The first row of a page decides whether the report ends, sets the number formats for the
    // units of these items, and opens the body with just their columns.
    if (m_line == 1) {
        if (m_page > m_pages) {
            eof = true;
            return;
        }
        for (int j = 1; j <= 6; ++j) {
            const long i = first + j - 1;
            const QString unit = i <= last && size_t(i) <= m_allItems.size()
                                     ? m_allItems[size_t(i - 1)].unit
                                     : QString();
            const QString n = QString::number(j);
            f(QStringLiteral("f設計値") + n).OutputFormat = valueFormat(unit);
            f(QStringLiteral("f実測値") + n).OutputFormat = valueFormat(unit);
            f(QStringLiteral("f差") + n).OutputFormat = diffFormat(unit);
        }
        if (openBody(m_rsBody, first, last) != 0) {
            eof = true;
            return;
        }
    }
    eof = false;
    // The break follows the twelfth row, so a report page holds exactly one pass through the sheet
    // page's rows.
    detail.NewPage = m_line == modA150::RowsPerPage ? report::Section::After : report::Section::None;
    // When the table has fewer rows, the remaining lines are still printed, with empty fields, and
    // the grid keeps its twelve lines.
    const bool atEnd = !m_rsBody || !m_rsBody->isOpen() || m_rsBody->eof();
    const auto text = [&](const char* field) {
        return vb::Variant(atEnd ? std::string() : Mod_ValCheck::gfNullToStr(m_rsBody->value(field)));
    };
    Fields()[QStringLiteral("測定位置1")] = text("測定位置1");
    Fields()[QStringLiteral("測定位置2")] = text("測定位置2");
    for (int j = 1; j <= 6; ++j) {
        const long i = first + j - 1;
        for (const char* stem : Stems) {
            const QString name = QString::fromUtf8(stem) + QString::number(j);
            // Items after `last` are not in the SELECT, so their columns must not be read.
            Fields()[name] = atEnd || i > last
                                 ? vb::Variant(std::string())
                                 : printed(m_rsBody->value(stem + std::to_string(i)));
        }
    }
    if (!atEnd)
        m_rsBody->MoveNext();
    if (++m_line > modA150::RowsPerPage) {
        Mod_DBIO::gfCloseRecordset(m_rsBody);
        m_line = 1;
        ++m_page;
    }
}

void rptA150_1::PageHeader_Format()
{
    // The header shows the items of the report page being laid out.
    const long first = (pageNumber() - 1) * 6 + 1;
    for (int j = 1; j <= 6; ++j) {
        const long i = first + j - 1;
        fillItemHead(j, i <= modA150::MaxItems && size_t(i) <= m_allItems.size()
                            ? &m_allItems[size_t(i - 1)]
                            : nullptr);
    }
    A150ReportFrame::PageHeader_Format();
}
