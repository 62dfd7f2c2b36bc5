/*
 * Lays out the page of a sewer pipe sheet and fills it from the HEAD, BODY1 and BODY2 records. The
 * constructor makes the charts, buildLayout places the controls once, and gfReportOutput opens the
 * three recordsets before it starts the output. ActiveReport_ReportStart then reads those
 * recordsets to the end and closes them. Layout and filling meet only through control names, a
 * prefix and a number such as f管底_差4, so both sides take the prefixes from the same row tables.
 */
#include "sheets/sewer/PipeReport.h"

#include "chart/Chart.h"
#include "core/Mod_Chart.h"
#include "core/Mod_ValCheck.h"
#include "sheets/sewer/A250/modA250Check.h"
#include "vb/Conversions.h"

namespace sewer {

namespace {

using report::Align;

QString n(int i)
{
    return QString::number(i);
}

// The parts of a format serve positive, negative and zero values in turn. With CmFormat 3 prints
// as +3cm and 0 as ±0cm; the length and height formats have no third part, so zero takes the first
// and prints as 0.00 or 0.000.
const QString LengthFormat = QStringLiteral("#0.00;-#0.00");
const QString HeightFormat = QStringLiteral("#0.000;-#0.000");
const QString CmFormat = QStringLiteral("+#0cm;-#0cm;±0cm");
const QString MmFormat = QStringLiteral("+#0mm;-#0mm;±0mm");

// Manhole column boundaries, and the boundaries of the pipe columns, each
// centred on the boundary of the two manholes it joins; pipe n (2..7) runs
// from PipeEdges[n - 1] to PipeEdges[n] (twips).
constexpr double ManholeEdges[8] = {1474, 3402, 5329, 7257, 9184, 11112, 13039, 15025};
// Pipe 2 runs from 2438 to 4365; its middle, 3401.5, falls on the boundary 3402 between manholes 1
// and 2.
constexpr double PipeEdges[8] = {1474, 2438, 4365, 6303, 8220, 10156, 12088, 14013};
constexpr double PointLeft = 1474;
// Half a manhole column, as each manhole has two pipe-bottom columns. Fourteen of them from 1474
// end at 14970, a little before Right.
constexpr double PointWidth = 964;
constexpr double Right = 15025;

const QRectF GroundChart(1440, 3390, 13590, 1395);

// One printed row of values. The prefix followed by the column number, counted from 1, is the
// field's control name, and column is the recordset column that fills it.
struct ValueRow
{
    const char* prefix;
    const char* column;
    const QString* format;
    double top; // within its block
};

// The fourth row is used only by layouts with a gradient; loops over this table take their row
// count from the layout or stop at three.
const ValueRow LengthRows[4] = {{"f人孔_設計長", "人孔_設計長", &LengthFormat, 559},
                                {"f人孔_実測長", "人孔_実測長", &LengthFormat, 1012},
                                {"f人孔_差", "人孔_差", &CmFormat, 1457},
                                {"f設計勾配", "設計勾配", &LengthFormat, 1875}};
const ValueRow GroundRows[3] = {{"f地盤_設計高", "地盤_設計高", &HeightFormat, 116},
                                {"f地盤_実測高", "地盤_実測高", &HeightFormat, 569},
                                {"f地盤_差", "地盤_差", &MmFormat, 1024}};
const ValueRow BottomRows[3] = {{"f管底_設計高", "管底_設計高", &HeightFormat, 567},
                                {"f管底_実測高", "管底_実測高", &HeightFormat, 1020},
                                {"f管底_差", "管底_差", &MmFormat, 1465}};

// A limit that is missing or not a number counts as 0, so a sheet without a chosen tolerance is
// drawn with both limits at 0.
double gfNzDouble(const vb::Variant& v)
{
    const vb::Variant x = Mod_ValCheck::gfNz(v, 0L);
    return vb::IsNumeric(x) ? vb::CDbl(x) : 0.0;
}

// Empty is ruled out by itself because VB's IsNumeric accepts it as a number, which would chart a
// blank difference as 0.
bool numeric(const vb::Variant& v)
{
    return !v.isNull() && !v.isEmpty() && vb::IsNumeric(v);
}

} // namespace

void setUpDiffChart(chart::Chart& ch, long rows, const QRectF& rect)
{
    // Column 1 holds the difference, columns 2 and 3 the upper and lower limit.
    ch.setColumnCount(3);
    ch.setRowCount(rows);
    // The chart's plot area is set from its own size: that of the page's.
    ch.resize(int(rect.width() / 15), int(rect.height() / 15));
    auto& axis = ch.plot().axis(chart::AxisIdY);
    // A range of 80 mm in 8 divisions puts a rule at every 10 mm. The labels of scaleLabels stand
    // for these rules, so a change of range or division must be made there too.
    axis.minimum = -40;
    axis.maximum = 40;
    axis.majorDivision = 8;
    // The report prints its own scale labels to the left of the chart.
    axis.showLabels = false;
    // The table's columns above number the points: the plot spans the whole
    // chart so that each point stands on its column's line.
    ch.plot().axis(chart::AxisIdX).showLabels = false;
    ch.plot().pointsOnRules = true;
    ch.series(1).color = Qt::black;
    // The two limits are lines wherever they are given, one point or many.
    for (long s : {2L, 3L}) {
        ch.series(s).color = Qt::red;
        ch.series(s).penStyle = Qt::DashLine;
        ch.series(s).limitLine = true;
    }
}

// The ground chart, when there is one, comes first and the pipe-bottom chart last, the same order
// as layout.limits; the filling relies on this when it takes the first or last entry of both. The
// layout is kept by reference and must outlive the report.
PipeReport::PipeReport(const PipeLayout& layout) : m_layout(layout), m_kijun(layout.limits.size())
{
    if (layout.ground) {
        m_charts.push_back(std::make_unique<chart::Chart>());
        setUpDiffChart(*m_charts.back(), 7, GroundChart);
    }
    m_charts.push_back(std::make_unique<chart::Chart>());
    setUpDiffChart(*m_charts.back(), 14, layout.pipeChart);
    documentName = QString::fromUtf8(layout.documentName);
    PrintWidth = layout.printWidth;
}

PipeReport::~PipeReport() = default;

// Places the blocks from top to bottom in twips, measured from the top of the detail section.
// Every field that the filling looks for gets its name here, numbered from 1.
void PipeReport::buildDetail()
{
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"),
                         m_layout.detailHeight);
    const QString heightNames[3] = {QStringLiteral("設計高"), QStringLiteral("実測高"),
                                    QStringLiteral("差")};
    // Prints the seven labels of chart k. With firstTop 0 they are centred on the chart's rules:
    // the ground chart, top 3390 and height 1395, has a step of 174.375 and a first top of
    // 3474.375, so the 0mm label starts at 3997.5 and its middle, 90 lower, is the chart's middle
    // at 4087.5. Any other firstTop is taken as it is, with a step of 170.
    auto scaleLabels = [&](int k, const QRectF& rect, double firstTop) {
        const char* scale[7] = {"+30mm", "+20mm", "+10mm", "  0mm", "-10mm", "-20mm", "-30mm"};
        const double step = firstTop ? 170 : rect.height() / 8;
        const double top = firstTop ? firstTop : rect.top() + rect.height() / 2 - 3 * step - 90;
        for (int s = 0; s < 7; ++s)
            label(d, QStringLiteral("lblScale%1_%2").arg(k).arg(s + 1), 907, top + s * step, 533,
                  180, QString::fromUtf8(scale[s]), 8.5, Align::Left);
    };

    // Manhole block: numbers, then the distances (and gradients) below.
    const int lengthRows = m_layout.gradient ? 4 : 3;
    // The gradient row makes the block 400 twips higher; the vertical lines below end at this
    // height.
    const double zinko = m_layout.gradient ? 2200 : 1800;
    d.add<report::Shape>(QStringLiteral("shpZinko"), QRectF(280, 0, 14745, zinko));
    label(d, QStringLiteral("lblZinkoNo"), 280, 0, 1194, 435, QStringLiteral("人孔番号"), 10);
    hline(d, 280, Right, 435);
    verticalCaption(d, QStringLiteral("lblKyori"), QStringLiteral("人孔間距離"), 280, 470, 400,
                    1270, 9);
    vline(d, 680, 435, 1740);
    vline(d, 1474, 0, zinko);
    const QString lengthNames[4] = {QStringLiteral("設計長"), QStringLiteral("実測長"),
                                    QStringLiteral("差"), QStringLiteral("設計勾配")};
    for (int r = 0; r < lengthRows; ++r) {
        // The rows start at 435, 870, 1305 and 1740. The upright caption ends at 1740, so the
        // gradient row's own caption begins at the left frame, and it is only 260 high to leave
        // room for its unit at 1980.
        const double top = 435 + 435 * r;
        label(d, QStringLiteral("lblKyori%1").arg(r + 1), r == 3 ? 280 : 680, top,
              r == 3 ? 1194 : 794, r == 3 ? 260 : 435, lengthNames[r], 10);
        if (r)
            hline(d, r == 3 ? 280 : 680, Right, top);
    }
    if (m_layout.gradient)
        label(d, QStringLiteral("lblPermil"), 280, 1980, 1194, 200, QStringLiteral("(‰)"), 9);
    for (int c = 1; c < 7; ++c)
        vline(d, ManholeEdges[c], 0, 435);
    // Seven lines bound six pipes; the space before the first line and after the last belongs to
    // no pipe.
    for (int c = 1; c < 8; ++c)
        vline(d, PipeEdges[c], 435, zinko);
    for (int i = 1; i <= 7; ++i)
        field(d, QStringLiteral("f人孔番号") + n(i), ManholeEdges[i - 1] + 28, 142,
              ManholeEdges[i] - ManholeEdges[i - 1] - 56, 250, {}, Align::Center, 10);
    // Pipe i lies between manholes i - 1 and i and is stored in the row of manhole i, so there are
    // no fields numbered 1.
    for (int r = 0; r < lengthRows; ++r)
        for (int i = 2; i <= 7; ++i)
            field(d, QString::fromUtf8(LengthRows[r].prefix) + n(i), PipeEdges[i - 1] + 56,
                  LengthRows[r].top, PipeEdges[i] - PipeEdges[i - 1] - 112, 250,
                  *LengthRows[r].format, Align::Right, 10);

    // Goes into the names of the scale labels, which keeps those of two charts apart: the
    // pipe-bottom chart is number 2 after a ground chart and number 1 without one.
    int chartNo = 1;
    if (m_layout.ground) {
        // Ground block: heights at the manholes, then the chart.
        const double top = 2067;
        d.add<report::Shape>(QStringLiteral("shpZiban"), QRectF(280, top, 14745, 2700));
        verticalCaption(d, QStringLiteral("lblZiban"), QStringLiteral("地　盤　高"), 280,
                        top + 33, 400, 1290, 9);
        vline(d, 680, top, 3405);
        vline(d, 1474, top, 3405);
        for (int r = 0; r < 3; ++r) {
            const double rowTop = 2090 + 438 * r;
            label(d, QStringLiteral("lblZibanRow%1").arg(r + 1), 680, rowTop, 794, 438,
                  heightNames[r], 10);
            if (r)
                hline(d, 680, Right, rowTop);
        }
        hline(d, 280, Right, 3405);
        for (int c = 1; c < 7; ++c)
            vline(d, ManholeEdges[c], top, 3405);
        for (const auto& row : GroundRows)
            for (int i = 1; i <= 7; ++i)
                field(d, QString::fromUtf8(row.prefix) + n(i), ManholeEdges[i - 1] + 56,
                      top + row.top, ManholeEdges[i] - ManholeEdges[i - 1] - 112, 250,
                      *row.format, Align::Right, 10);
        // The chart's points stand on the centre lines of the manhole
        // columns: its plot spans exactly the seven columns.
        chartFrom(d, QStringLiteral("chZiban"),
                  QRectF(ManholeEdges[0], GroundChart.top(), ManholeEdges[7] - ManholeEdges[0],
                         GroundChart.height()),
                  *m_charts[0]);
        // One line down the middle of each manhole column, the first at (1474 + 3402) / 2 = 2438,
        // where the chart's first point stands.
        for (int c = 0; c < 7; ++c)
            vline(d, (ManholeEdges[c] + ManholeEdges[c + 1]) / 2, 3405, top + 2700);
        scaleLabels(chartNo++, GroundChart, 0);
    }

    // Pipe-bottom block: downstream and upstream of each manhole.
    const double top = m_layout.pipeTop;
    // The 425 above the rows hold the downstream and upstream headings; three rows of 446 follow.
    const double rowsTop = top + 425;
    const double rowsBottom = rowsTop + 3 * 446;
    const double blockBottom = m_layout.pipeChart.bottom() + 30;
    d.add<report::Shape>(QStringLiteral("shpKantei"),
                         QRectF(283, top, 14741, blockBottom - top));
    verticalCaption(d, QStringLiteral("lblKantei"), QString::fromUtf8(m_layout.pipeCaption), 280,
                    top + 34, 400, rowsBottom - top - 68, 9);
    vline(d, 680, rowsTop, rowsBottom);
    vline(d, 1474, top, rowsBottom);
    hline(d, 1474, Right, rowsTop);
    // Odd columns are the downstream side and even ones the upstream side of the same manhole:
    // columns 5 and 6 belong to manhole 3.
    for (int i = 1; i <= 14; ++i) {
        const double left = PointLeft + PointWidth * (i - 1);
        label(d, QStringLiteral("lblRyu") + n(i), left, top + 54, PointWidth, 330,
              i % 2 ? QStringLiteral("下　流") : QStringLiteral("上　流"), 9);
        if (i > 1)
            vline(d, left, top, rowsBottom);
    }
    for (int r = 0; r < 3; ++r) {
        const double rowTop = rowsTop + 446 * r;
        label(d, QStringLiteral("lblKanteiRow%1").arg(r + 1), 680, rowTop, 794, 446,
              heightNames[r], 10);
        if (r)
            hline(d, 680, Right, rowTop);
    }
    hline(d, 283, Right, rowsBottom);
    // A field starts 28 before its column and is 936 wide. The first runs from 1446 to 2382, which
    // keeps its right-aligned figures 56 away from the line at 2438.
    for (const auto& row : BottomRows)
        for (int i = 1; i <= 14; ++i)
            field(d, QString::fromUtf8(row.prefix) + n(i), 1446 + PointWidth * (i - 1),
                  top + row.top, 992 - 56, 250, *row.format, Align::Right, 10);
    // Likewise the fourteen points on the centres of the pipe-bottom columns.
    chartFrom(d, QStringLiteral("chKantei"),
              QRectF(PointLeft, m_layout.pipeChart.top(), 14 * PointWidth,
                     m_layout.pipeChart.height()),
              *m_charts.back());
    // Draws fourteen lines, the last at 14492, each 4 twips right of its column's middle (1474 +
    // 482 = 1956 for the first). The upper bound must stay below 15456, or a fifteenth line
    // appears.
    for (double x = 1960; x <= 14498; x += 964)
        vline(d, x, rowsBottom, blockBottom);
    scaleLabels(chartNo, m_layout.pipeChart, m_layout.pipeScaleTop);

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 315);
    field(foot, QStringLiteral("FooterNm"), 8697, 60, 3430, 256, {}, Align::Right, 10);
    field(foot, QStringLiteral("FooterVer"), 12157, 60, 2948, 256, {}, Align::Right, 9);
}

void PipeReport::buildLayout()
{
    // A form that measures its texts may have laid the page out already; a second pass would add
    // every section and control again.
    if (!sections().empty())
        return;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 1230);
    // The header comes from the derived report. The call is pure virtual in this class, so the
    // layout cannot be built in the constructor.
    buildHeader(head);
    buildDetail();
}

// Returns 0 for a finished output and also for a sheet without a HEAD row; other failures to open
// come back as their status. The key is stored first because the three SELECT texts are built from
// it.
long PipeReport::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    buildLayout();
    const long headStatus = mfOpenHead();
    if (headStatus == 1)
        return 0; // a sheet without its HEAD row prints nothing
    if (headStatus)
        return headStatus;
    if (const long status = mfOpenBodies())
        return status;
    return outputByMode(aenmRpt);
}

// Gives 0 with the recordset on its row, 1 when it is empty, and otherwise the status of the
// failed opening.
long PipeReport::mfOpenHead()
{
    if (const long status = Mod_DBIO::gfOpenRecordset(m_rsHead, m_layout.sqlHead(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    return m_rsHead->eof() ? 1 : 0;
}

long PipeReport::mfOpenBodies()
{
    if (const long status = Mod_DBIO::gfOpenRecordset(m_rsBody1, m_layout.sqlBody1(mtypSheetKey),
                                                      Mod_DBIO::gAdoCon))
        return status;
    return Mod_DBIO::gfOpenRecordset(m_rsBody2, m_layout.sqlBody2(mtypSheetKey),
                                     Mod_DBIO::gAdoCon);
}

// Sets up the page and blanks the value fields before ActiveReport_ReportStart fills them.
void PipeReport::ActiveReport_DataInitialize()
{
    // 9 and 2 are the Windows printer codes for A4 and landscape.
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = 2;
    PageSettings.LeftMargin = 1000;
    PageSettings.TopMargin = 970;
    PageSettings.RightMargin = 500;
    PageSettings.BottomMargin = m_layout.bottomMargin;
    hideEnginePrintTools();
    for (auto& c : m_charts) {
        Mod_Chart::gsSetChartPlotArea(*c);
        // Only series 1, the difference, gets markers; the limits stay plain lines.
        Mod_Chart::gsSetChartMarker(*c, 1);
    }
    // A name without a control is passed over. That lets the loop below try the ground fields on
    // layouts without a ground block, and numbers 8 to 14 for rows that have only seven fields.
    auto clear = [&](const QString& name) {
        if (auto* f = control<report::Field>(name))
            f->DataValue = std::string();
    };
    for (const char* name : {"f内径", "fBM1", "fBM2"})
        clear(QString::fromUtf8(name));
    for (int i = 1; i <= 14; ++i) {
        if (i <= 7)
            clear(QStringLiteral("f人孔番号") + n(i));
        for (const auto* rows : {LengthRows, GroundRows, BottomRows})
            for (int r = 0; r < 3; ++r)
                clear(QString::fromUtf8(rows[r].prefix) + n(i));
    }
}

// Expects the three recordsets open. The limits are read before the body rows because every
// charted point is passed on together with them.
void PipeReport::ActiveReport_ReportStart()
{
    auto set = [&](const QString& name, const vb::Variant& v) {
        if (auto* f = control<report::Field>(name))
            f->DataValue = Mod_ValCheck::gfNullToStr(v);
    };
    const char* headFields[6][2] = {{"f測定者", "測定者"}, {"f内径", "内径"},
                                    {"f管", "管"},         {"fタイトル名称", "タイトル名称"},
                                    {"fBM1", "BM1"},       {"fBM2", "BM2"}};
    for (const auto& h : headFields)
        set(QString::fromUtf8(h[0]), m_rsHead->value(h[1]));
    // Entry k takes its upper and lower limit from the k-th column pair of the layout, and the
    // order of the pairs decides which chart they serve.
    for (std::size_t k = 0; k < m_layout.limits.size(); ++k) {
        m_kijun[k].上限 = gfNzDouble(m_rsHead->value(m_layout.limits[k].first));
        m_kijun[k].下限 = gfNzDouble(m_rsHead->value(m_layout.limits[k].second));
    }
    Mod_DBIO::gfCloseRecordset(m_rsHead);

    const int lengthRows = m_layout.gradient ? 4 : 3;
    // The row number is the position in the result. Skipped rows still move the recordset on,
    // since MoveNext stands in the loop header; moving it into the body would make the continue
    // below loop for ever.
    for (int i = 1; !m_rsBody1->eof(); ++i, m_rsBody1->MoveNext()) {
        if (i > 7)
            continue; // a page prints its first seven manholes
        set(QStringLiteral("f人孔番号") + n(i), m_rsBody1->value("人孔番号"));
        // The first manhole has no pipe before it.
        if (i > 1)
            for (int r = 0; r < lengthRows; ++r)
                set(QString::fromUtf8(LengthRows[r].prefix) + n(i),
                    m_rsBody1->value(LengthRows[r].column));
        // Without a ground block there is no ground chart, and m_charts[0] would be the
        // pipe-bottom chart.
        if (!m_layout.ground)
            continue;
        for (const auto& row : GroundRows)
            set(QString::fromUtf8(row.prefix) + n(i), m_rsBody1->value(row.column));
        // Only a numeric difference is charted, so a missing one does not show as a point at 0. A
        // difference of 21 with an upper limit of 2 stands at 21 under a limit line at 20, because
        // limits are kept in centimetres.
        if (const vb::Variant diff = m_rsBody1->value("地盤_差"); numeric(diff))
            modA250Check::gfSetChartDiffMm(*m_charts[0], m_kijun[0], diff, i);
    }
    Mod_DBIO::gfCloseRecordset(m_rsBody1);

    // Odd and even rows are the downstream and upstream side, so the position alone decides the
    // column a height is printed in.
    for (int i = 1; !m_rsBody2->eof(); ++i, m_rsBody2->MoveNext()) {
        if (i > 14)
            continue;
        for (const auto& row : BottomRows)
            set(QString::fromUtf8(row.prefix) + n(i), m_rsBody2->value(row.column));
        // The last chart and the last limits belong to the pipe bottom, with or without a ground
        // block.
        if (const vb::Variant diff = m_rsBody2->value("管底_差"); numeric(diff))
            modA250Check::gfSetChartDiffMm(*m_charts.back(), m_kijun.back(), diff, i);
    }
    Mod_DBIO::gfCloseRecordset(m_rsBody2);
}

} // namespace sewer
