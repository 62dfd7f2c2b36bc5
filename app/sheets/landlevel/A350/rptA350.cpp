/*
 * Lays out the printed sheet and fills it from the HEAD row and the BODY rows of one page. The
 * constructor builds the whole layout once, and the later steps find each field again by its name.
 * gfReportOutput loads the tolerances and opens both recordsets before it starts the output.
 * ActiveReport_DataInitialize then blanks the fields and prepares the chart, and
 * ActiveReport_ReportStart copies the records in and closes them.
 */
#include "sheets/landlevel/A350/rptA350.h"

#include "chart/Chart.h"
#include "core/Mod_Chart.h"
#include "core/Mod_ValCheck.h"
#include "sheets/landlevel/A350/modA350.h"
#include "sheets/landlevel/A350/modA350Check.h"
#include "vb/Conversions.h"

namespace {

using report::Align;

constexpr long Points = 9;
// The spacing is uneven, from 1166 to 1215, so a column's position has to be read from this table
// and not computed. PointWidth stays below the narrowest step, which keeps neighbouring fields
// apart.
const double PointLeft[Points] = {3345, 4560, 5726, 6917, 8107, 9298, 10488, 11685, 12869};
constexpr double PointWidth = 1110;
constexpr double AverageLeft = 14060;
const QString AverageFormat = QStringLiteral("###0.000;-###0.000");
const QString ValueFormat = QStringLiteral("###0.00;-###0.00");
// The first section carries an explicit plus, so a surplus of 0.03 reads +0.03 and a shortfall
// -0.03.
const QString DiffFormat = QStringLiteral("+###0.00;-###0.00");

// A numeric row of the point columns: its BODY column and top.
struct PointRow
{
    const char* column;
    const char* caption;
    double top;
};

const PointRow SurfaceRows[] = {{"表土面設計", "設　計　高", 2004},
                                {"表土面管理", "管　理　高", 2328},
                                {"表土面差", "差　引　高", 2653}};

constexpr double LowerTop = 6105, LowerPitch = 325.5;
// The table's foot: the last row's rule, with room for its values above it,
// as low as the page leaves room for before the footer.
constexpr double TableBottom = 9930;
// Design, managed and difference repeat for each layer, and buildLayout relies on that order:
// index / 3 picks the entry of LowerLayers and index % 3 the kind of row. Index 7 gives layer 2,
// 表土厚, and step 1, the managed value.
const char* const LowerColumns[12] = {"耕土高設計", "耕土高管理", "耕土高差",   "基盤高設計",
                                      "基盤高管理", "基盤高差",   "表土厚設計", "表土厚管理",
                                      "表土厚差",   "耕土厚設計", "耕土厚管理", "耕土厚差"};
const char* const LowerLayers[4] = {"耕土高", "基盤高", "表土厚", "耕土厚"};
// The order matches avgTop in buildLayout. Each name with 平均 appended is also the HEAD column that
// holds the average, such as 表土面平均.
const char* const Averages[5] = {"表土面", "耕土高", "基盤高", "表土厚", "耕土厚"};

bool isDiff(const QString& column)
{
    return column.endsWith(QStringLiteral("差"));
}

// Layout, clearing and filling all build their names here, so they stay in step: 表土面差 at point 3
// is "f表土面差3".
QString pointField(const QString& base, long n)
{
    return QStringLiteral("f") + base + QString::number(n);
}

} // namespace

// The chart has to exist before buildLayout runs, because the layout is given a reference to it.
rptA350::rptA350() : m_chart(std::make_unique<chart::Chart>())
{
    documentName = QStringLiteral("畑整地管理表");
    // This gives 810 by 233. The 12150 is also the width of the chart's box in buildLayout, so the
    // two should change together.
    m_chart->resize(12150 / 15, 3495 / 15);
    modA350Check::designChart(*m_chart);
    buildLayout();
}

// Defined here, where chart::Chart is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
rptA350::~rptA350() = default;

void rptA350::buildLayout()
{
    PrintWidth = 15200;
    addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 0);
    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), TableBottom);
    auto& title = label(d, QStringLiteral("lblTitle"), 6406, 340, 3714, 400,
                        QStringLiteral("畑整地管理表"), 16);
    title.Font.bold = true;
    label(d, QStringLiteral("lblPage"), 13900, 0, 500, 250, {}, 9, Align::Right);
    label(d, QStringLiteral("lblPagemei"), 14420, 0, 600, 250, QStringLiteral("ページ"), 9);
    label(d, QStringLiteral("lblHoku"), 900, 600, 1000, 300, QStringLiteral("ほ区番号"), 10);
    label(d, QStringLiteral("lblHokuNo"), 1950, 600, 2500, 300, {}, 10, Align::Left);
    // Right of the title's end, which reaches down into the head line.
    label(d, QStringLiteral("lblSokutei"), 10200, 600, 900, 300, QStringLiteral("測定者:"), 10);
    field(d, QStringLiteral("f測定者"), 11150, 600, 2500, 300, {}, Align::Left, 10);
    // Wide enough for its margins, so that it prints at 10 pt from 13700 and
    // 「ｍ」 fills its blank (14500 to 14700) as laid out: in 1200 it was
    // shrunk and its blank narrowed under the unit.
    label(d, QStringLiteral("lblTanni"), 13670, 600, 1260, 300, QStringLiteral("（単位：  ）"), 10);
    label(d, QStringLiteral("lblTanni2"), 14500, 600, 200, 300, QStringLiteral("ｍ"), 10);
    label(d, QStringLiteral("lblKanriten"), 1700, 1245, 1500, 300, QStringLiteral("管　理　点"),
          10);
    label(d, QStringLiteral("lblHeikin"), AverageLeft, 1245, 1100, 300, QStringLiteral("平均値"),
          10);
    hline(d, 600, 15150, 1150, 1);
    for (long n = 1; n <= Points; ++n) {
        const double x = PointLeft[n - 1];
        field(d, pointField(QStringLiteral("管理点"), n), x + 40, 1245, PointWidth - 80, 300, {},
              Align::Center, 9);
        field(d, pointField(QStringLiteral("説明"), n), x + 40, 1615, PointWidth - 80, 300, {},
              Align::Center, 8);
        // The rule stands on the column's left edge and the texts start 40 to the right of it.
        vline(d, x, 1150, TableBottom);
    }
    vline(d, AverageLeft - 60, 1150, TableBottom, 1);
    verticalCaption(d, QStringLiteral("lblHyoudomen"), QStringLiteral("表土面高"), 700, 2004, 300,
                    950);
    label(d, QStringLiteral("lblKoumoku"), 1100, 2330, 600, 300, QStringLiteral("項　目"), 9);
    for (const auto& r : SurfaceRows) {
        label(d, QStringLiteral("lbl") + QString::fromUtf8(r.column), 1700, r.top, 1500, 300,
              QString::fromUtf8(r.caption), 10);
        // The block's vertical caption and "項　目" stand in one cell over its
        // three rows: the rules between the rows start right of them.
        hline(d, &r == SurfaceRows ? 600 : 1700, 15150, r.top - 40);
        for (long n = 1; n <= Points; ++n)
            field(d, pointField(QString::fromUtf8(r.column), n), PointLeft[n - 1] + 40, r.top,
                  PointWidth - 120, 300, {}, Align::Right, 9);
    }
    // The chart's control reaches up into the 差引高 row and down into the
    // lower block; its plot keeps clear of both so that their texts stay
    // readable.
    // The chart's texts are in the proportional gothic (ＭＳ Ｐゴシック).
    chartFrom(d, QStringLiteral("chHyodoSa"), QRectF(2340, 2775 + 200, 12150, 3495 - 400), *m_chart,
              QStringLiteral("IPAPGothic"));
    for (int i = 0; i < 12; ++i) {
        const double top = LowerTop + i * LowerPitch;
        const QString column = QString::fromUtf8(LowerColumns[i]);
        const int step = i % 3;
        label(d, QStringLiteral("lbl") + column, 1700, top, 1500, 300,
              step == 2 ? QStringLiteral("差　 引")
              : i < 6 ? (step == 0 ? QStringLiteral("設　計　高") : QStringLiteral("管　理　高"))
                      : (step == 0 ? QStringLiteral("設　計　厚") : QStringLiteral("管　理　厚")),
              10);
        // The first row of each layer gets the same line weight as the outer rules, which sets the
        // four blocks apart.
        hline(d, 600, 15150, top - 40, step == 0 ? 1 : 0);
        for (long n = 1; n <= Points; ++n)
            field(d, pointField(column, n), PointLeft[n - 1] + 40, top, PointWidth - 120, 300, {},
                  Align::Right, 9);
        // Drawn once per layer, at its first row, and tall enough for all three: 3 * 325.5 - 40 =
        // 936.5, the 40 being the offset of the rule above a row.
        if (step == 0)
            verticalCaption(d, QStringLiteral("lblLayer%1_").arg(i / 3),
                            QString::fromUtf8(LowerLayers[i / 3]), 900, top, 300,
                            3 * LowerPitch - 40);
    }
    hline(d, 600, 15150, TableBottom, 1);
    // The average column: reference text, "まで", the average.
    const double avgTop[5] = {2037, LowerTop, LowerTop + 3 * LowerPitch, LowerTop + 6 * LowerPitch,
                              LowerTop + 9 * LowerPitch};
    for (int k = 0; k < 5; ++k) {
        const QString base = QString::fromUtf8(Averages[k]);
        field(d, QStringLiteral("f") + base + QStringLiteral("差基準値"), AverageLeft, avgTop[k],
              700, 280, {}, Align::Right, 9);
        label(d, QStringLiteral("lblMade%1").arg(k), AverageLeft + 700, avgTop[k], 400, 280,
              QStringLiteral("まで"), 9);
        // The offset puts the average level with the block's difference row: 2037 + 616 = 2653 is
        // the top of 表土面差, and two pitches below LowerTop is the top of 耕土高差.
        field(d, QStringLiteral("f") + base + QStringLiteral("平均"), AverageLeft,
              avgTop[k] + (k == 0 ? 616 : 2 * LowerPitch), 1050, 280, AverageFormat, Align::Right,
              9);
    }
    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 600);
    label(foot, QStringLiteral("lblChu"), 600, 0, 500, 250, QStringLiteral("注）"), 9, Align::Left);
    label(foot, QStringLiteral("lblNote1"), 1100, 0, 7000, 250,
          QStringLiteral("1. 表土厚・耕土厚の平均値は設計厚を下回らないこと。"), 9, Align::Left);
    label(foot, QStringLiteral("lblNote2"), 1100, 260, 8000, 250,
          QStringLiteral("2. 表土面高の設計高と管理高との差引高は、各横断路線毎の平均値が±50mm以内"
                         "であること。"),
          9, Align::Left);
    // A hair under the rule that closes the page's frame.
    field(foot, QStringLiteral("FooterNm"), 8702, 15, 3500, 250, {}, Align::Left, 9);
    field(foot, QStringLiteral("FooterVer"), 12274, 15, 3000, 250, {}, Align::Left, 9);
}

// A nonzero result means that nothing was output: either the status of a failed open, or 1 when
// the sheet has no HEAD row. Missing BODY rows are no error; the points without a row print blank.
long rptA350::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    // Must come before the output starts, since ActiveReport_ReportStart takes the reference text
    // and the chart limits from these records.
    modA350Check::gfGetKijyunA350(mudtKijunti);
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsHead, modA350::gfGetSqlA350Head(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    if (m_rsHead->eof())
        return 1;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsBody, modA350::gfGetSqlA350Body(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    return outputByMode(aenmRpt);
}

// Resets what a run fills in, so that a point without a row, or a field that gets no value, prints
// blank and shows nothing from an earlier run.
void rptA350::ActiveReport_DataInitialize()
{
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = 2;
    PageSettings.LeftMargin = 400;
    PageSettings.RightMargin = 0;
    PageSettings.TopMargin = 750;
    PageSettings.BottomMargin = 620;
    hideEnginePrintTools();
    Mod_Chart::gsSetChartAxisTick(*m_chart);
    // The three sections are for positive, negative and zero values.
    m_chart->plot().axis(chart::AxisIdY).labelFormat = "0.00;-0.00;0.00";
    Mod_Chart::gsSetChartMarker(*m_chart, 1);
    // One chart row for each point column, so the row numbers 1 to 9 used while filling exist
    // beforehand.
    Mod_Chart::gsSetChartRowCount(*m_chart, Points);
    control<report::Label>(QStringLiteral("lblHokuNo"))->Caption.clear();
    for (const char* a : Averages) {
        const QString base = QString::fromUtf8(a);
        control<report::Field>(QStringLiteral("f") + base + QStringLiteral("差基準値"))->DataValue =
            std::string();
        auto* avg = control<report::Field>(QStringLiteral("f") + base + QStringLiteral("平均"));
        avg->DataValue = std::string();
        avg->OutputFormat = AverageFormat;
    }
    // The same list is built again in ActiveReport_ReportStart. A new column has to be added in
    // both places or to the shared arrays, and buildLayout must create its fields, since the
    // looked-up control is used directly.
    QStringList columns = {QStringLiteral("管理点"), QStringLiteral("説明")};
    for (const auto& r : SurfaceRows)
        columns << QString::fromUtf8(r.column);
    for (const char* c : LowerColumns)
        columns << QString::fromUtf8(c);
    for (long n = 1; n <= Points; ++n)
        for (const QString& c : columns) {
            auto* f = control<report::Field>(pointField(c, n));
            f->DataValue = std::string();
            // The two text columns keep the format they were laid out with; the numeric ones get
            // the signed format when the name ends in 差, otherwise the plain one.
            if (c != QStringLiteral("管理点") && c != QStringLiteral("説明"))
                f->OutputFormat = isDiff(c) ? DiffFormat : ValueFormat;
        }
}

void rptA350::ActiveReport_ReportStart()
{
    const KijuntiRecord& surface = mudtKijunti[1];
    // With the fixed surface limit of 0.05 and its unit this reads "±0.05m".
    control<report::Field>(QStringLiteral("f表土面差基準値"))->DataValue =
        "±" + vb::CStr(vb::Variant(surface.上限)) + surface.単位名称;
    // This text is the -0.05 m lower limit of records 2 and 3 written out by hand, so it must be
    // edited along with the limit. The two height layers, 耕土高 and 基盤高, get no reference text.
    for (const char* f : {"f表土厚差基準値", "f耕土厚差基準値"})
        control<report::Field>(QString::fromUtf8(f))->DataValue = std::string("-5㎝");
    control<report::Field>(QStringLiteral("f測定者"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("測定者"));
    control<report::Label>(QStringLiteral("lblHokuNo"))->Caption =
        QString::fromStdString(Mod_ValCheck::gfNullToStr(m_rsHead->value("ほ区番号")));
    // The averages are printed as stored in HEAD; nothing is recalculated from the points.
    for (const char* a : Averages) {
        const std::string column = std::string(a) + "平均";
        control<report::Field>(QStringLiteral("f") + QString::fromStdString(column))->DataValue =
            Mod_ValCheck::gfNullToStr(m_rsHead->value(column));
    }
    // Closed only after the last head value has been copied into its field.
    Mod_DBIO::gfCloseRecordset(m_rsHead);
    QStringList columns = {QStringLiteral("管理点"), QStringLiteral("説明")};
    for (const auto& r : SurfaceRows)
        columns << QString::fromUtf8(r.column);
    for (const char* c : LowerColumns)
        columns << QString::fromUtf8(c);
    long n = 0;
    for (; m_rsBody && !m_rsBody->eof(); m_rsBody->MoveNext()) {
        // The layout has fields for nine points only, so a tenth name would find no control.
        if (++n > Points)
            continue; // read and skipped
        for (const QString& c : columns)
            control<report::Field>(pointField(c, n))->DataValue =
                Mod_ValCheck::gfNullToStr(m_rsBody->value(c.toStdString()));
        // The row's position also serves as the chart row. A point without a difference leaves a
        // gap, and the later ones keep their places.
        modA350Check::gfSetChartA350(*m_chart, mudtKijunti[1], m_rsBody->value("表土面差"), n);
    }
    Mod_DBIO::gfCloseRecordset(m_rsBody);
}
