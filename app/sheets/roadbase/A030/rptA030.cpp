/*
 * Prints the A030 sheet: the constructor lays the page out in code, and the event methods fill its
 * fields, chart and two sub-reports. gfReportOutput opens the head and body recordsets and loads
 * the limits before any output, because ActiveReport_ReportStart reads from both recordsets and
 * then closes them. The design thickness is taken from the head before the body rows are charted,
 * since each chart row needs it together with the lower limit. Fields are found again by name, so
 * the names in buildLayout and in the event methods must agree.
 */
#include "sheets/roadbase/A030/rptA030.h"

#include "chart/Chart.h"
#include "core/Mod_Chart.h"
#include "core/Mod_ValCheck.h"
#include "sheets/roadbase/A030/modA030.h"
#include "sheets/roadbase/A030/modA030Check.h"
#include "vb/Conversions.h"

namespace {

using report::Align;

// Left edges of the 20 table columns (twips), each 709 wide.
constexpr double ColumnLeft[20] = {1644,  2324,  3019,  3699,  4394,  5088,  5783,
                                   6463,  7157,  7852,  8546,  9241,  9950,  10630,
                                   11310, 12019, 12699, 13408, 14088, 14769};
constexpr double ColumnWidth = 709;
constexpr double TableLeft = 300;
// The table ends at 14769 + 709 = 15478; the plot's width is derived from this edge as well.
constexpr double TableRight = 14769 + ColumnWidth;
constexpr double ChartLeft = 975, ChartTop = 1230, ChartWidth = 14775, ChartHeight = 4920;

QString n(int i)
{
    return QString::number(i);
}

QStringList columnList(std::initializer_list<const char*> names)
{
    QStringList l;
    for (const char* c : names)
        l << QString::fromUtf8(c);
    return l;
}

// Adds an 8 point field that keeps its text on one line, and returns a reference to the field held
// by the section so that a caller can adjust it further.
report::Field& subField(report::Section& s, const char* name, double left, double top,
                        double width, double height, const char* format, Align align)
{
    auto& f = s.add<report::Field>(QString::fromUtf8(name), QRectF(left, top, width, height));
    f.OutputFormat = QString::fromUtf8(format);
    f.Alignment = align;
    f.Font.size = 8;
    f.WordWrap = false;
    return f;
}

} // namespace

// The Detail section holds one BODY2 record and is repeated in four columns, so the records stand
// side by side and their fields run downwards. The sub-report is 5018 wide, about 1254 for each
// column, which leaves room for the rule at 1236.
rptA030S2::rptA030S2()
    : RowsSubReport(int(modA030::Body2Rows),
                    columnList({"管理項目", "土場名", "設計数量", "塑性指数", "最大乾燥密度",
                                "最適含水比", "修正CBR", "フルイ分け試験"}))
{
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 2280);
    d.ColumnCount = int(modA030::Body2Rows);
    struct F
    {
        const char* name;
        double top;
        const char* format;
        bool number;
    };
    // The numbers print as the form shows them: the densities and the
    // moisture content with the decimals their cells take, the values the
    // form takes with any decimals as they were typed (no format).
    const F fields[8] = {{"管理項目", 85, "", false},
                         {"土場名", 369, "", false},
                         {"設計数量", 652, "", true},
                         {"塑性指数", 935, "", true},
                         {"最大乾燥密度", 1219, "#0.000;-#0.000", true},
                         {"最適含水比", 1474, "#0.00;-#0.00", true},
                         {"修正CBR", 1757, "", true},
                         {"フルイ分け試験", 2041, "", true}};
    int line = 0;
    for (const auto& f : fields) {
        // The rule lies 245 below its field's top, so 管理項目 at 85 has its line at 330.
        // rptA030::buildLayout repeats the same tops and the same 245 for the captions on the
        // left; change both together or the lines no longer meet.
        subField(d, f.name, 40, f.top, 1156, 230, f.format, f.number ? Align::Right : Align::Center);
        d.add<report::Line>(QStringLiteral("linS2_%1").arg(++line), 0, f.top + 245, 1236,
                            f.top + 245, 0);
    }
    d.add<report::Line>(QStringLiteral("linS2_R"), 1236, 0, 1236, 2280, 0);
}

rptA030S3::rptA030S3()
    : RowsSubReport(int(modA030::Body3Rows),
                    columnList({"カウンタ", "測点", "追加距離", "抜取個所", "基準密度",
                                "現場乾燥密度", "締め固度"}))
{
    // Nine rows of 280 make 2520, which just fits the 2523 height of the SubMitudo box. The left
    // offsets below are the ones buildLayout adds to 7398 for the column headings; 測点 and 追加距離
    // share one heading.
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 280);
    subField(d, "カウンタ", 28, 20, 230, 240, "", Align::Center);
    subField(d, "測点", 283, 20, 660, 240, "", Align::Left);
    subField(d, "追加距離", 964, 20, 680, 240, "", Align::Right);
    subField(d, "抜取個所", 1672, 20, 880, 240, "", Align::Center);
    subField(d, "基準密度", 2580, 20, 1180, 240, "#0.000;-#0.000", Align::Right);
    subField(d, "現場乾燥密度", 3798, 20, 1240, 240, "#0.000;-#0.000", Align::Right);
    subField(d, "締め固度", 5074, 20, 1250, 240, "#0.0;-#0.0", Align::Right);
    // Drawn at 279, one twip inside the section's height, so that the rule belongs to its own row.
    d.add<report::Line>(QStringLiteral("linS3_B"), 0, 279, 6378, 279, 0);
}

rptA030::rptA030() : m_chart(std::make_unique<chart::Chart>())
{
    // Converts twips to pixels at 15 twips a pixel: 14775 / 15 = 985 wide and 4920 / 15 = 328
    // high.
    m_chart->resize(int(ChartWidth / 15), int(ChartHeight / 15));
    // The three columns are measured, design and lower limit, in the order gfSetChartA030 fills
    // them; the limit is told from the design by its dashes.
    m_chart->setColumnCount(3);
    m_chart->setRowCount(20);
    m_chart->series(2).color = Qt::black;
    m_chart->series(3).color = Qt::black;
    m_chart->series(3).penStyle = Qt::DashLine;
    // The plot lies under the table's columns, one row under each column.
    m_chart->plot().AutoLayout = false;
    // The rectangle counts from the chart's own corner, hence the subtractions: left 1644 - 975 =
    // 669, top 1545 - 1230 = 315, width 15478 - 1644 = 13834 and height 4185.
    m_chart->plot().LocationRect =
        QRectF(ColumnLeft[0] - ChartLeft, 1545 - ChartTop, TableRight - ColumnLeft[0],
               5730 - 1545);
    auto& axis = m_chart->plot().axis(chart::AxisIdY);
    axis.autoScale = true;
    axis.majorDivision = 1;
    // The layout covers the value labels.
    axis.showLabels = false;
    documentName = QStringLiteral("路盤工出来形管理表");
    // Has to come after the chart is set up, because the layout hands *m_chart to the page.
    buildLayout();
}

// Defined here because the header only forward-declares chart::Chart, and the unique_ptr needs the
// complete type to delete it.
rptA030::~rptA030() = default;

void rptA030::buildLayout()
{
    // Wide enough for the chart, whose right edge at 975 + 14775 = 15750 lies beyond the table's
    // 15478.
    PrintWidth = 15800;
    auto& head =
        addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 1155);
    auto& title = label(head, QStringLiteral("lblHead"), 5017, 454, 3841, 340,
                        QStringLiteral("路 盤 工 出 来 形 管 理 表"), 14);
    title.Font.bold = true;
    // ActiveReport_DataInitialize puts the layer's word between the brackets; for a branch number
    // outside 1 to 3 they stay blank.
    auto& eda = label(head, QStringLiteral("lblEda"), 8773, 454, 1531, 354,
                      QStringLiteral("（　　　）"), 14);
    eda.Font.bold = true;
    label(head, QStringLiteral("lblPageNm"), 14740, 482, 700, 300, QStringLiteral("ページ"), 10);
    label(head, QStringLiteral("lblPage"), 14145, 482, 560, 300, QString(), 10, Align::Right);
    label(head, QStringLiteral("Label24"), 11622, 921, 800, 240, QStringLiteral("測定者："), 9,
          Align::Left);
    field(head, QStringLiteral("f測定者"), 12416, 893, 2000, 260, {}, Align::Left, 9);
    label(head, QStringLiteral("Label23"), 14513, 907, 600, 240, QStringLiteral("単位："), 9,
          Align::Left);
    label(head, QStringLiteral("Label38"), 15135, 885, 400, 260, QStringLiteral("cm"), 9,
          Align::Left);

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 8955);
    // The chart's rectangle reaches up into the table: drawn first, under it.
    chartFrom(d, QStringLiteral("chSekei"), QRectF(ChartLeft, ChartTop, ChartWidth, ChartHeight),
              *m_chart);
    // Thickness table: rows 測点 (two lines), 抜取個所, 実測厚.
    const double rowEdges[4] = {184, 808, 1148, 1460};
    // The outer edges 184 and 1460 are drawn with weight 1 and the two between them with 0; the
    // exact comparison works because the values are the same literals.
    for (double y : rowEdges)
        hline(d, TableLeft, TableRight, y, y == 184 || y == 1460 ? 1 : 0);
    vline(d, TableLeft, 184, 1460, 1);
    for (double x : ColumnLeft)
        vline(d, x, 184, 1460, x == ColumnLeft[0] ? 1 : 0);
    vline(d, TableRight, 184, 1460, 1);
    label(d, QStringLiteral("Label1"), TableLeft, 184, ColumnLeft[0] - TableLeft, 624,
          QStringLiteral("測　 点"));
    label(d, QStringLiteral("Label2"), TableLeft, 808, ColumnLeft[0] - TableLeft, 340,
          QStringLiteral("抜き取りヵ所"), 8);
    label(d, QStringLiteral("Label3"), TableLeft, 1148, ColumnLeft[0] - TableLeft, 312,
          QStringLiteral("実 測 厚"));
    // The number at the end of a name is the table column, 1 to 20. The event methods rebuild
    // these names with n(i), so a renamed prefix has to be changed there too.
    for (int i = 1; i <= 20; ++i) {
        // Leaves 20 twips free on either side, so the text keeps off the column rules: 709 - 40 =
        // 669 wide.
        const double x = ColumnLeft[i - 1] + 20;
        const double w = ColumnWidth - 40;
        field(d, QStringLiteral("f測点1_") + n(i), x, 298, w, 240, {}, Align::Center);
        field(d, QStringLiteral("f測点2_") + n(i), x, 581, w, 200, {}, Align::Center, 7);
        field(d, QStringLiteral("f抜取個所") + n(i), x, 921, w, 240, {}, Align::Center);
        field(d, QStringLiteral("f実測厚") + n(i), x, 1261, w, 200, QStringLiteral("#0.0"),
              Align::Right);
    }

    // The chart under the table, its value labels covered as laid out; the
    // design thickness beside it on a double arrow.
    const double covers[11] = {1545, 1928, 2324, 2707, 3118, 3501, 3898, 4323, 4706, 5102, 5485};
    // These boxes must be added after the chart, since they hide its labels by lying on top of it.
    for (int k = 0; k < 11; ++k) {
        auto& s = d.add<report::Shape>(QStringLiteral("Shape%1").arg(k + 1),
                                       QRectF(1091, covers[k], 500, 170));
        s.BackStyle = 1;
        s.LineColor = Qt::white;
    }
    // The column marks across the plot's foot end above the chart's row
    // numbers (1, 5, 10, ...) printed under it.
    for (int i = 0; i < 20; ++i) {
        // Marks the middle of a table column; the first stands at 1644 + 354.5 = 1998.5. Running
        // from 5690 to 5738, the mark crosses the plot's lower edge at 5730.
        const double x = ColumnLeft[i] + ColumnWidth / 2;
        vline(d, x, 5690, 5738);
    }
    vline(d, 992, 1587, 5754);
    // Each arrowhead is two strokes that start at the shaft's end and go 50 sideways and 100 back
    // along it.
    d.add<report::Line>(QStringLiteral("linArrowT1"), 992, 1587, 942, 1687, 0);
    d.add<report::Line>(QStringLiteral("linArrowT2"), 992, 1587, 1042, 1687, 0);
    d.add<report::Line>(QStringLiteral("linArrowB1"), 992, 5754, 942, 5654, 0);
    d.add<report::Line>(QStringLiteral("linArrowB2"), 992, 5754, 1042, 5654, 0);
    verticalCaption(d, QStringLiteral("Label26_"), QStringLiteral("設計厚"), 439, 2000, 450, 1900);
    field(d, QStringLiteral("f設計厚"), 300, 4535, 600, 240, {}, Align::Right);
    label(d, QStringLiteral("Label28"), 300, 4800, 600, 240, QStringLiteral("cm"), 8);

    // Material tests.
    label(d, QStringLiteral("Label4"), 1000, 5990, 6257, 240,
          QStringLiteral("路　　盤　　材　　料　　試　　験"));
    const char* testRows[8] = {"管 理 項 目", "土　場　名", "設 計 数 量", "塑 性 指 数",
                               "最大乾燥密度", "最適含水比", "修正Ｃ．Ｂ．Ｒ", "フルイ分け試験"};
    const double testTops[8] = {85, 369, 652, 935, 1219, 1474, 1757, 2041};
    hline(d, 1000, 7257, 6250, 1);
    // The captions and rules use the sub-report's offsets shifted by its top, 6250: the first rule
    // falls at 6250 + 85 + 245 = 6580 on both sides of the line at 2239.
    for (int k = 0; k < 8; ++k) {
        label(d, QStringLiteral("lblSiken%1").arg(k + 1), 1020, 6250 + testTops[k], 1200, 240,
              QString::fromUtf8(testRows[k]), 8);
        hline(d, 1000, 2239, 6250 + testTops[k] + 245);
    }
    vline(d, 1000, 5967, 8702, 1);
    vline(d, 2239, 6250, 8702);
    vline(d, 7257, 5967, 8702, 1);
    hline(d, 1000, 7257, 5967, 1);
    // The box fills the frame to the right of the captions: 2239 + 5018 = 7257 and 6250 + 2452 =
    // 8702. Detail_Format supplies its report.
    d.add<report::SubReport>(QStringLiteral("SubSiken"), QRectF(2239, 6250, 5018, 2452));

    // Densities.
    const struct
    {
        const char* text;
        double left, width;
    } heads[6] = {{"回", 7398 + 28, 240},           {"測　　点", 7398 + 283, 1370},
                  {"抜取り箇所", 7398 + 1672, 880}, {"基準密度", 7398 + 2580, 1200},
                  {"現場乾燥密度", 7398 + 3798, 1260}, {"締め固度(%)", 7398 + 5074, 1280}};
    for (int k = 0; k < 6; ++k)
        label(d, QStringLiteral("lblMitudo%1").arg(k + 1), heads[k].left, 5990, heads[k].width,
              240, QString::fromUtf8(heads[k].text), 8);
    hline(d, 7398, 13776, 5967, 1);
    hline(d, 7398, 13776, 6250, 1);
    hline(d, 7398, 13776, 8773, 1);
    vline(d, 7398, 5967, 8773, 1);
    vline(d, 13776, 5967, 8773, 1);
    d.add<report::SubReport>(QStringLiteral("SubMitudo"), QRectF(7398, 6250, 6378, 2523));

    // Proof rolling.
    verticalCaption(d, QStringLiteral("lblBlue"), QStringLiteral("ブル｜フロ｜リング"), 13989,
                    5990, 300, 2500, 9);
    label(d, QStringLiteral("lblSiken"), 14300, 7200, 700, 240, QStringLiteral("試　験"), 9);
    label(d, QStringLiteral("lblJisshi"), 14740, 6080, 553, 199, QStringLiteral("実　旋"), 8);
    label(d, QStringLiteral("lblFujisshi"), 14740, 6420, 595, 199, QStringLiteral("不実旋"), 8);
    // The rings round the proof-rolling words stand centred on their ink and
    // pass clear of its corners (the layout's ellipses ran through the ends
    // of 「不実旋」).
    // Their words stand 20 under their boxes' tops, clear of the rule.
    // Each keeps the page's white from its word's corners as from the other ring.
    d.add<report::Shape>(QStringLiteral("shpBlue1"), QRectF(14677, 6025, 680, 310),
                         report::Shape::Ellipse);
    // Both rings are laid out here, and ActiveReport_ReportStart makes exactly one of them
    // visible.
    d.add<report::Shape>(QStringLiteral("shpBlue2"), QRectF(14698, 6365, 680, 310),
                         report::Shape::Ellipse);

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 480);
    const struct
    {
        const char* caption;
        const char* value;
        const char* unit;
        double valueLeft, unitLeft;
    } means[3] = {{"x 3=", "f舗装3", "f単位3", 12019, 12529},
                  {"x 6=", "f舗装6", "f単位6", 13266, 13776},
                  {"x10=", "f舗装10", "f単位10", 14542, 15024}};
    for (int k = 0; k < 3; ++k) {
        // The caption begins 470 before its value and is 450 wide, so 20 twips stay free between
        // them.
        const double left = means[k].valueLeft - 470;
        label(foot, QStringLiteral("lblMean%1").arg(k + 1), left, 57, 450, 240,
              QString::fromUtf8(means[k].caption), 9, Align::Left);
        // The bar over the x: the sign of a mean.
        foot.add<report::Line>(QStringLiteral("linMean%1").arg(k + 1), left + 10, 50, left + 110,
                               50, 0);
        field(foot, QString::fromUtf8(means[k].value), means[k].valueLeft, 57, 500, 240, {},
              Align::Right, 9);
        field(foot, QString::fromUtf8(means[k].unit), means[k].unitLeft, 57, 260, 240, {},
              Align::Left, 9);
    }
    field(foot, QStringLiteral("FooterNm"), 300, 57, 5000, 240, {}, Align::Left, 9);
    field(foot, QStringLiteral("FooterVer"), 5600, 57, 4000, 240, {}, Align::Left, 9);
}

// Opens the data, loads the limits and only then starts the output, returning the first non-zero
// status. Without a head row the result is 1, and nothing is printed.
long rptA030::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfOpenHeadData())
        return status;
    if (const long status = mfOpenBodyData())
        return status;
    // A sheet whose limits cannot be read is not printed empty: the user is
    // told, and the caller gets the status.
    const vb::Variant scale = m_rsHead->value("工事規模");
    // A Null or non-numeric 工事規模 is looked up as 0 instead of failing in the conversion.
    const long sizeClass = vb::IsNumeric(scale) && !scale.isNull() ? vb::CLng(scale) : 0;
    // 様式枝番号 serves as the layer. A number outside 1 to 3 loads no limits but gives 0, so the
    // output still goes ahead.
    if (const long status = modA030Check::gfGetKijyunA030(
            mudtKijunti, mudtKijunti3610, mtypSheetKey, mtypSheetKey.様式枝番号, sizeClass)) {
        showKijuntiError();
        return status;
    }
    return outputByMode(aenmRpt);
}

long rptA030::mfOpenHeadData()
{
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsHead, modA030::gfGetSqlA030Head(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    // An empty result counts as a failure here, because the report reads its head values from the
    // current row.
    return m_rsHead->eof() ? 1 : 0;
}

long rptA030::mfOpenBodyData()
{
    // There is no eof test as for the head: with an empty recordset the fill loop in
    // ActiveReport_ReportStart does not run and the table stays blank.
    return Mod_DBIO::gfOpenRecordset(m_rsBody, modA030::gfGetSqlA030Body1(mtypSheetKey),
                                     Mod_DBIO::gAdoCon);
}

void rptA030::ActiveReport_DataInitialize()
{
    setUpPage("rptA030");
    if (const char* word = modA030Check::layerWord(mtypSheetKey.様式枝番号))
        control<report::Label>(QStringLiteral("lblEda"))->Caption =
            QStringLiteral("（%1）").arg(QString::fromUtf8(word));
    Mod_Chart::gsSetChartAxisTick(*m_chart);
    Mod_Chart::gsSetChartMarker(*m_chart, 1);
    // A page may bring fewer than 20 records, so the cells are blanked first and those without a
    // record print empty.
    for (int i = 1; i <= 20; ++i) {
        for (const char* prefix : {"f測点1_", "f測点2_", "f抜取個所", "f実測厚"})
            control<report::Field>(QString::fromUtf8(prefix) + n(i))->DataValue = std::string();
        control<report::Field>(QStringLiteral("f実測厚") + n(i))->OutputFormat =
            QStringLiteral("#0.0");
    }
}

void rptA030::ActiveReport_ReportStart()
{
    control<report::Field>(QStringLiteral("f測定者"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("測定者"));
    const vb::Variant design = m_rsHead->value("設計厚");
    control<report::Field>(QStringLiteral("f設計厚"))->DataValue =
        Mod_ValCheck::gfNullToStr(design);
    const vb::Variant proof = m_rsHead->value("ブルーフローリング");
    // Only a numeric 0 rings 実旋; Null, text that is no number and any other number ring 不実旋.
    const bool done = !proof.isNull() && vb::IsNumeric(proof) && vb::CDbl(proof) == 0;
    control<report::Shape>(QStringLiteral("shpBlue1"))->Visible = done;
    control<report::Shape>(QStringLiteral("shpBlue2"))->Visible = !done;
    // A missing design thickness is charted as 0, although its field prints empty.
    mdblSekkei = !design.isNull() && vb::IsNumeric(design) ? vb::CDbl(design) : 0.0;
    // The head's values have to be read above this line; the body loop below works with mdblSekkei
    // instead.
    Mod_DBIO::gfCloseRecordset(m_rsHead);

    // The continue still runs the loop's own increment and MoveNext, so records past the twentieth
    // are passed over and the loop reaches eof.
    for (int i = 1; !m_rsBody->eof(); ++i, m_rsBody->MoveNext()) {
        if (i > 20)
            continue;
        const vb::Variant measured = m_rsBody->value("実測厚");
        const struct
        {
            const char* prefix;
            const char* column;
        } cells[4] = {{"f測点1_", "測点"},
                      {"f測点2_", "追加距離"},
                      {"f抜取個所", "抜取個所"},
                      {"f実測厚", "実測厚"}};
        for (const auto& c : cells) {
            auto* f = control<report::Field>(QString::fromUtf8(c.prefix) + n(i));
            const vb::Variant v = m_rsBody->value(c.column);
            // A number keeps its value for the field's pattern.
            f->DataValue = std::string(c.column) == "実測厚" && !v.isNull()
                               ? v
                               : vb::Variant(Mod_ValCheck::gfNullToStr(v));
        }
        // A record without a usable measurement leaves its chart row unset. The rows are not
        // closed up, so record 5 is charted in row 5, under table column 5.
        if (!measured.isNull() && vb::IsNumeric(measured))
            modA030Check::gfSetChartA030(*m_chart, mudtKijunti, mdblSekkei, vb::CDbl(measured),
                                         i);
    }
    Mod_DBIO::gfCloseRecordset(m_rsBody);
}

void rptA030::Detail_Format()
{
    // Both sub-reports are built here with their own query for this sheet and page; Source has to
    // be set before Refresh, which uses it.
    auto siken = std::make_shared<rptA030S2>();
    siken->adoRptDc.Source = modA030::gfGetSqlA030Body2(mtypSheetKey);
    siken->adoRptDc.Refresh();
    control<report::SubReport>(QStringLiteral("SubSiken"))->Report = siken;
    auto mitudo = std::make_shared<rptA030S3>();
    mitudo->adoRptDc.Source = modA030::gfGetSqlA030Body3(mtypSheetKey);
    mitudo->adoRptDc.Refresh();
    control<report::SubReport>(QStringLiteral("SubMitudo"))->Report = mitudo;
}

void rptA030::PageFooter_Format()
{
    const char* values[4] = {nullptr, "f舗装3", "f舗装6", "f舗装10"};
    const char* units[4] = {nullptr, "f単位3", "f単位6", "f単位10"};
    for (int k = 1; k <= 3; ++k) {
        auto* value = control<report::Field>(QString::fromUtf8(values[k]));
        auto* unit = control<report::Field>(QString::fromUtf8(units[k]));
        // Blanks come first, so a mean whose limit was not found prints neither number nor unit.
        // This happens for layer 1, where gfGetKijyunA030 lets a mean be missing.
        value->DataValue = std::string();
        unit->DataValue = std::string();
        if (mudtKijunti3610[k].Found) {
            value->DataValue = vb::Variant(mudtKijunti3610[k].下限);
            unit->DataValue = mudtKijunti3610[k].単位名称;
        }
    }
    // The override replaces the frame's handler, so the frame's own footer work happens only
    // through this call.
    SheetReportFrame::PageFooter_Format();
}
