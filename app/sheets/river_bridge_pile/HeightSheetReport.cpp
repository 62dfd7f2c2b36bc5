/*
 * Lays out and fills one landscape page from a ReportSpec. The constructor builds all sections and
 * controls, so the spec must be complete by then. gfReportOutput opens the head record and starts
 * the output; ActiveReport_ReportStart copies the head values into the fields and closes the
 * record, and Detail_Format gives each table a fresh sub-report with its own query. Control names
 * link the steps: a name used in buildLayout is looked up again when the values are filled in.
 */
#include "sheets/river_bridge_pile/HeightSheetReport.h"

#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"

#include <QRegularExpression>

namespace heightsheet {

namespace {

using report::Align;

// A twip is 1/1440 inch, so 297 mm is 16838 and 210 mm is 11906.
constexpr double PageWidth = 16838; // A4 landscape, twips
constexpr double PageHeight = 11906;
constexpr double HeaderHeight = 900;
constexpr double FooterHeight = 400;
// The layouts have no right margin: the table and the footer end this far
// inside the paper (6 mm), clear of the 5 mm many printers cannot print.
constexpr double RightGap = 340;
constexpr double HeadRow = 300;
constexpr double CaptionRow = 300;

struct Column
{
    const char* column;
    const char* heading;
    double left, width;
    const char* format;
};

// Each left is the previous left plus its width. The 差 format has sections for positive, negative
// and zero: 0.015 prints +0.015, -0.02 prints -0.020, and 0 prints ±0 with blanks after it. An
// empty format also makes HeightRows centre the column.
const Column Columns[4] = {
    {"カウンタ", "NO", 0, 700, ""},
    {"計画高", "計画高", 700, 1500, "#0.000"},
    {"実測高", "実測高", 2200, 1500, "#0.000"},
    {"差", "差", 3700, 1500, "+#0.000;-#0.000;±0    "},
};
// The right edge of the last column, 3700 + 1500; it has to follow any change of the widths above.
constexpr double TableWidth = 5200;

QStringList rowColumns()
{
    QStringList l;
    for (const Column& c : Columns)
        l << QString::fromUtf8(c.column);
    return l;
}

} // namespace

HeightRows::HeightRows(int rows, double rowHeight) : RowsSubReport(rows, rowColumns())
{
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), rowHeight);
    for (const Column& c : Columns) {
        auto& f = d.add<report::Field>(QStringLiteral("f") + QString::fromUtf8(c.column),
                                       QRectF(c.left + 40, 20, c.width - 120, rowHeight - 40));
        f.OutputFormat = QString::fromUtf8(c.format);
        f.Alignment = *c.format ? Align::Right : Align::Center;
        f.Font.size = 9;
    }
    int n = 0;
    // Only the bottom line is drawn for each row; the line above the first row is the one
    // buildLayout draws under the column heads.
    d.add<report::Line>(QStringLiteral("linRow"), 0, rowHeight, TableWidth, rowHeight, 0);
    // These positions repeat the left edges in Columns. The head cells take theirs from Columns
    // itself, so both must change together or the lines no longer meet.
    for (double x : {0.0, 700.0, 2200.0, 3700.0, TableWidth})
        d.add<report::Line>(QStringLiteral("linCol%1").arg(++n), x, 0, x, rowHeight, 0);
}

HeightSheetReport::HeightSheetReport(ReportSpec spec) : m_spec(std::move(spec))
{
    documentName = QString::fromUtf8(m_spec.documentName);
    buildLayout();
}

HeightSheetReport::~HeightSheetReport() = default;

void HeightSheetReport::buildLayout()
{
    // With a left margin of 1000 and a right one of 0 this is 16838 - 1000 - 340 = 15498.
    PrintWidth = PageWidth - m_spec.left - m_spec.right - RightGap;
    const double width = PrintWidth;
    auto& head =
        addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), HeaderHeight);
    auto& title =
        label(head, QStringLiteral("Label_Head"), 2500, 80, width - 5000, 450, m_spec.title, 16);
    title.Font.bold = true;
    if (m_spec.titleField)
        field(head, QStringLiteral("fタイトル名称"), 0, 130, 5200, 400, {}, Align::Right, 14)
            .Font.bold = true;
    hline(head, 2500, width - 2500, 560);
    label(head, QString::fromUtf8(m_spec.unitName), 0, 600, 1500, 260,
          QString::fromUtf8(m_spec.unitText), 10, Align::Left);
    label(head, QString::fromUtf8(m_spec.measurerName), width - 5200, 600, 1000, 260,
          QStringLiteral("測定者："), 10, Align::Right);
    field(head, QStringLiteral("f測定者"), width - 4200, 600, 4200, 260, {}, Align::Left, 10);

    // The height left for the detail section, less 100 to spare: margins of 600 and 400 leave
    // 11906 - 1000 - 900 - 400 - 100 = 9506.
    const double available = PageHeight - m_spec.top - m_spec.bottom - HeaderHeight -
                             FooterHeight - 100;
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), available);
    const double tableLeft = width - TableWidth;
    const double figureWidth = tableLeft - 400;
    // The height follows from the width and the aspect until the section is too low; then it is
    // cut and the width stays, so the frame no longer has the figure's aspect.
    const double figureHeight = std::min(available - 200, figureWidth * m_spec.figureAspect);
    const QRectF figure(0, 200, figureWidth, figureHeight);
    d.add<report::Shape>(QStringLiteral("Shape1"), figure, report::Shape::Rectangle);
    auto& img = d.add<report::Chart>(QStringLiteral("Image1"), figure.adjusted(30, 30, -30, -30));
    img.Paint = m_spec.figure;
    // The same inset as the picture's own rectangle, so that a slot in the unit square lands on
    // the matching point of the drawing.
    const QRectF inner = figure.adjusted(30, 30, -30, -30);
    for (const FigureField& f : m_spec.fields) {
        const QRectF r = figures::placeIn(inner, f.slot);
        field(d, QString::fromUtf8(f.name), r.left(), r.top(), r.width(), r.height(),
              QString::fromUtf8(f.format), Align::Right, 9);
    }

    double top = 200;
    for (const TableSpec& t : m_spec.tables) {
        if (t.caption) {
            label(d, QString::fromUtf8(t.captionName), tableLeft, top, TableWidth, CaptionRow,
                  QString::fromUtf8(t.caption), 10);
            top += CaptionRow;
        }
        // The column heads take the names that follow the first one.
        QString first = QString::fromUtf8(t.firstHeadName);
        // "Label16" splits into the stem "Label" and the base 16, which names the heads Label16 to
        // Label19. A name without a digit is all stem with base 0. Tables need different first
        // names, far enough apart that their four heads do not overlap.
        const QString stem = first.left(first.indexOf(QRegularExpression(QStringLiteral("\\d"))));
        const int base = first.mid(stem.size()).toInt();
        hline(d, tableLeft, tableLeft + TableWidth, top, 1);
        for (int c = 0; c < 4; ++c) {
            label(d, stem + QString::number(base + c), tableLeft + Columns[c].left, top,
                  Columns[c].width, HeadRow, QString::fromUtf8(Columns[c].heading), 9);
            vline(d, tableLeft + Columns[c].left, top, top + HeadRow);
        }
        vline(d, tableLeft + TableWidth, top, top + HeadRow);
        top += HeadRow;
        hline(d, tableLeft, tableLeft + TableWidth, top);
        // Room for the fixed number of rows: 10 rows of 400 take 4000. t.rows has to agree with
        // the count that newRows gives its sub-report. The next table starts 200 below.
        const double h = double(t.rows) * m_spec.rowHeight;
        d.add<report::SubReport>(QString::fromUtf8(t.subName),
                                 QRectF(tableLeft, top, TableWidth, h));
        top += h + 200;
    }
    auto& foot =
        addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), FooterHeight);
    field(foot, QStringLiteral("FooterNm"), 0, 60, 6000, 280, {}, Align::Left, 9);
    field(foot, QStringLiteral("FooterVer"), width - 4000, 60, 4000, 280, {}, Align::Right, 9);
}

long HeightSheetReport::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo,
                                       long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfOpenHead())
        return status;
    return outputByMode(aenmRpt);
}

// An empty result returns 1, so a page without a head record stops before any output. On success
// the recordset stays open for ActiveReport_ReportStart.
long HeightSheetReport::mfOpenHead()
{
    if (const long status = Mod_DBIO::gfOpenRecordset(m_rsHead, m_spec.sqlHead(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    return m_rsHead->eof() ? 1 : 0;
}

void HeightSheetReport::ActiveReport_DataInitialize()
{
    // Paper size 9 is A4 and orientation 2 is landscape in the Windows printer settings, which
    // match PageWidth and PageHeight.
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = 2;
    PageSettings.LeftMargin = m_spec.left;
    PageSettings.RightMargin = m_spec.right;
    PageSettings.TopMargin = m_spec.top;
    PageSettings.BottomMargin = m_spec.bottom;
    hideEnginePrintTools();
    // The head fields start out empty and get their values in ActiveReport_ReportStart.
    for (const FigureField& f : m_spec.fields)
        control<report::Field>(QString::fromUtf8(f.name))->DataValue = std::string();
    control<report::Field>(QStringLiteral("f測定者"))->DataValue = std::string();
}

void HeightSheetReport::ActiveReport_ReportStart()
{
    control<report::Field>(QStringLiteral("f測定者"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("測定者"));
    if (m_spec.titleField)
        control<report::Field>(QStringLiteral("fタイトル名称"))->DataValue =
            Mod_ValCheck::gfNullToStr(m_rsHead->value("タイトル名称"));
    for (const FigureField& f : m_spec.fields) {
        // A number is printed in the field's format; Null prints nothing.
        const vb::Variant v = m_rsHead->value(f.column);
        control<report::Field>(QString::fromUtf8(f.name))->DataValue =
            v.isNull() ? vb::Variant(std::string()) : v;
    }
    // Closed only after the last field is copied; m_rsHead must not be read beyond this point.
    Mod_DBIO::gfCloseRecordset(m_rsHead);
}

void HeightSheetReport::Detail_Format()
{
    for (const TableSpec& t : m_spec.tables) {
        // newRows makes a new object for each table, and the SubReport control takes it over from
        // this local pointer. The query is set and run before the hand-over, so the rows are there
        // when the sub-report prints.
        std::shared_ptr<HeightRows> rows = t.newRows();
        rows->adoRptDc.Source = t.sql(mtypSheetKey);
        rows->adoRptDc.Refresh();
        control<report::SubReport>(QString::fromUtf8(t.subName))->Report = rows;
    }
}

} // namespace heightsheet
