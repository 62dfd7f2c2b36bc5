/*
 * Lays out a one-page form from a spec of positions, captions and columns, and fills it from two
 * queries. The constructor creates the controls under fixed names; the later steps find them again
 * by those names, so layout and filling have to agree on them. gfReportOutput opens the HEAD and
 * BODY recordsets and leaves them open for the report events: the fields are blanked first, then
 * filled and the recordsets closed at report start. The sketch is drawn straight onto the canvas,
 * using the sheet key kept from gfReportOutput.
 */
#include "sheets/landlevel/SketchListReport.h"

#include "core/Mod_ValCheck.h"
#include "shell/SketchServices.h"

#include <cmath>

namespace landlevel {

namespace {

using report::Align;

// Shared by the row rulings and the field rows, so the text stays between its lines; the 21st row
// starts 20 * 374 = 7480 below the first.
constexpr double RowPitch = 374;
constexpr double FirstRuling = 2565;

QString name(const char* base, int row)
{
    return SketchListReport::fieldName(base, row);
}

} // namespace

QString SketchListReport::fieldName(const char* column, int row)
{
    // The row number is not padded: column 測点 in row 3 gives "f測点3".
    return QStringLiteral("f") + QString::fromUtf8(column) + QString::number(row);
}

// The spec is kept by reference and read again while printing, so it must outlive the report.
SketchListReport::SketchListReport(const SketchListReportSpec& spec) : m_spec(spec)
{
    documentName = QString::fromUtf8(spec.documentName);
    buildLayout();
}

void SketchListReport::buildLayout()
{
    const QRectF& t = m_spec.table;
    PrintWidth = m_spec.frameRight;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& d =
        addSection(report::SectionType::Detail, QStringLiteral("Detail"), m_spec.detailHeight);
    // A label above 500 counts as title and gets a higher box and bold 16 point type; the rest are
    // 10 point.
    for (const auto& l : m_spec.labels) {
        auto& lab =
            label(d, QString::fromUtf8(l.name), l.left, l.top, l.width, l.top < 500 ? 400 : 300,
                  QString::fromUtf8(l.caption), l.top < 500 ? 16 : 10, Align::Left);
        lab.Font.bold = l.top < 500;
    }
    for (const auto& v : m_spec.values)
        field(d, QString::fromUtf8(v.name), v.left, v.top, v.width, 300, {}, Align::Left, 10);
    // Frame, table outline, headings' end and the row rulings.
    hline(d, 0, m_spec.frameRight, 0, 1);
    hline(d, 0, m_spec.frameRight, 10205, 1);
    vline(d, 0, 0, 10205, 1);
    vline(d, m_spec.frameRight, 0, 10205, 1);
    hline(d, t.left(), t.right(), t.top(), 1);
    hline(d, t.left(), t.right(), m_spec.headEnd, 1);
    // The extra 1 keeps the ruling that falls on the table's bottom edge when the sum comes out a
    // fraction over it.
    for (double y = FirstRuling; y <= t.bottom() + 1; y += RowPitch)
        hline(d, t.left(), t.right(), y);
    vline(d, t.left(), t.top(), t.bottom(), 1);
    vline(d, t.right(), t.top(), t.bottom(), 1);
    // Separators stand 30 left of their column, beginning with the second. One that would come
    // within 100 of the station line is left out, as linSokuten takes its place.
    for (std::size_t i = 1; i < m_spec.columns.size(); ++i)
        if (const double x = m_spec.columns[i].left - 30; std::abs(x - m_spec.stationLine) > 100)
            vline(d, x, m_spec.headEnd - 300, t.bottom());
    d.add<report::Line>(QStringLiteral("linSokuten"), m_spec.stationLine, m_spec.headEnd,
                        m_spec.stationLine, t.bottom(), 1);
    for (int r = 1; r <= Rows; ++r) {
        const double top = m_spec.headEnd + 85 + (r - 1) * RowPitch;
        for (const auto& c : m_spec.columns) {
            // A column with a format is taken for a number and set right; an empty format means
            // text, set left.
            const bool number = *c.format != 0;
            // The column's box as laid out: its text keeps its own margin
            // from the rules, and a box narrowed further cut what it held.
            field(d, name(c.column, r), c.left, top, c.width, 280, QString::fromUtf8(c.format),
                  number ? Align::Right : Align::Left, 9);
        }
    }
    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 390);
    field(foot, QStringLiteral("FooterNm"), m_spec.footerName, 50, 3600, 300, {}, Align::Left, 9);
    field(foot, QStringLiteral("FooterVer"), m_spec.footerVersion, 50, 3000, 300, {}, Align::Left,
          9);
}

long SketchListReport::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status =
            Mod_DBIO::gfOpenRecordset(m_rsHead, m_spec.headSql(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    // Without a HEAD row there is nothing to print, and the caller gets 1 before the BODY is
    // queried.
    if (m_rsHead->eof())
        return 1;
    if (const long status =
            Mod_DBIO::gfOpenRecordset(m_rsBody, m_spec.bodySql(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    return outputByMode(aenmRpt);
}

void SketchListReport::ActiveReport_DataInitialize()
{
    setUpPage(m_spec.reportName);
    for (int r = 1; r <= Rows; ++r)
        for (const auto& c : m_spec.columns) {
            // Blanking all 21 rows first lets a page with fewer BODY rows print empty lines.
            auto* f = control<report::Field>(name(c.column, r));
            f->DataValue = std::string();
            f->OutputFormat = QString::fromUtf8(c.format);
        }
    control<report::Line>(QStringLiteral("linSokuten"))->LineWeight = 0;
}

void SketchListReport::ActiveReport_ReportStart()
{
    // For values, the label's caption holds the name of the HEAD column to read.
    for (const auto& v : m_spec.values)
        control<report::Field>(QString::fromUtf8(v.name))->DataValue =
            Mod_ValCheck::gfNullToStr(m_rsHead->value(v.caption));
    Mod_DBIO::gfCloseRecordset(m_rsHead);
    for (int r = 1; m_rsBody && !m_rsBody->eof(); m_rsBody->MoveNext(), ++r) {
        // A 22nd row has no field in the layout, so it must not reach the lookup below.
        if (r > Rows)
            continue; // read and skipped
        for (const auto& c : m_spec.columns)
            control<report::Field>(name(c.column, r))->DataValue =
                Mod_ValCheck::gfNullToStr(m_rsBody->value(c.column));
    }
    Mod_DBIO::gfCloseRecordset(m_rsBody);
}

void SketchListReport::PageHeader_Format()
{
    // The image rectangle is relative to the detail section, which starts at the margins because
    // the page header has no height.
    const QRectF r = m_spec.image.translated(PageSettings.LeftMargin, PageSettings.TopMargin);
    shell::sketchServices().gfDrawMamezuOnCanvas(
        Canvas(), mtypSheetKey.管理番号, mtypSheetKey.ページ番号, mtypSheetKey.様式枝番号,
        std::lround(r.left()), std::lround(r.top()), std::lround(r.right()),
        std::lround(r.bottom()), m_spec.headTable, "豆図");
}

} // namespace landlevel
