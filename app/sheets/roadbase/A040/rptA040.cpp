/*
 * Lays out a page of twenty station columns with three charts, then fills both from a head and a
 * body recordset. The constructor creates the charts and places the boxes, which the later steps
 * find again by name. gfReportOutput loads the limits and opens both recordsets before it hands
 * over to outputByMode. ActiveReport_DataInitialize blanks the boxes, so it has to run before
 * ActiveReport_ReportStart, which reads the recordsets into boxes and charts and closes them. The
 * prefixes in ValueRows tie the making, blanking and filling of the value boxes together.
 */
#include "sheets/roadbase/A040/rptA040.h"

#include "chart/Chart.h"
#include "core/Mod_Chart.h"
#include "core/Mod_ValCheck.h"
#include "sheets/roadbase/A040/modA040.h"
#include "sheets/roadbase/A040/modA040Check.h"
#include "vb/Conversions.h"

namespace {

using report::Align;

// Left edges of the station columns, station i at index i - 1. The steps run from 680 to 709, so a
// field 652 wide always leaves a gap before the next one.
constexpr double ColumnLeft[20] = {1899,  2594,  3302,  3997,  4677,  5372,  6066,
                                   6746,  7441,  8135,  8830,  9524,  10205, 10899,
                                   11594, 12288, 12983, 13663, 14372, 15052};
constexpr double FieldWidth = 652;
constexpr double TableLeft = 500;
constexpr double TableRight = 15052 + 695;

// One printed row of values. The prefix followed by the station number 1 to 20 names the control,
// and column is the body recordset's column that fills it. A changed prefix changes the control
// names everywhere, since they are built from this table alone.
struct FieldRow
{
    const char* caption;
    double captionTop;
    const char* prefix;
    double top;
    const char* column;
};

// The value rows of the three blocks, top to bottom.
const FieldRow ValueRows[] = {
    {"設 計 高", 567, "f左設計高", 595, "左設計高"},     {"実 測 高", 850, "f左実測高", 879, "左実測高"},
    {"設 計 ％", 1134, "f左設計_", 1162, "左設計_"},     {"実 測 ％", 1417, "f左実測_", 1446, "左実測_"},
    {"設 計 巾", 1729, "f左設計巾", 1729, "左設計巾"},   {"実 測 巾", 2027, "f左実測巾", 2041, "左実測巾"},
    {"設 計 高", 4309, "f中心設計高", 4337, "中心設計高"}, {"実 測 高", 4592, "f中心実測高", 4620, "中心実測高"},
    {"設 計 高", 6661, "f右設計高", 6690, "右設計高"},   {"実 測 高", 6973, "f右実測高", 6987, "右実測高"},
    {"設 計 ％", 7257, "f右設計_", 7285, "右設計_"},     {"実 測 ％", 7540, "f右実測_", 7569, "右実測_"},
    {"設 計 巾", 7824, "f右設計巾", 7852, "右設計巾"},   {"実 測 巾", 8107, "f右実測巾", 8135, "右実測巾"},
};

// Gives null outside 1 to 4, and the caller then leaves the blank brackets of the layout in place.
const char* layerWord(long eda)
{
    static const char* const words[5] = {nullptr, "下　層", "上　層", "基　層", "表　層"};
    return eda >= 1 && eda <= 4 ? words[eda] : nullptr;
}

QString n(int i)
{
    return QString::number(i);
}

// Empty is ruled out separately because VB's IsNumeric answers True for it, and a blank difference
// would then be plotted as zero.
bool numeric(const vb::Variant& v)
{
    return !v.isNull() && !v.isEmpty() && vb::IsNumeric(v);
}

} // namespace

rptA040::rptA040()
{
    // The charts must exist before buildLayout runs, since it passes each of them to chartFrom by
    // reference.
    for (auto& c : m_charts) {
        c = std::make_unique<chart::Chart>();
        // The four columns are those gfSetChartRowA040 writes, and the twenty rows are the
        // stations. Series 2 and 4 are therefore the upper and lower limit in dashed red, and
        // series 3 is the black design line.
        c->setColumnCount(4);
        c->setRowCount(20);
        c->series(2).color = Qt::red;
        c->series(2).penStyle = Qt::DashLine;
        c->series(3).color = Qt::black;
        c->series(4).color = Qt::red;
        c->series(4).penStyle = Qt::DashLine;
        c->plot().axis(chart::AxisIdY).autoScale = true;
    }
    // Slopes in tenths of a per cent, the centre in cm; without a point a
    // chart keeps a scale near its limits.
    for (int c = 0; c < 3; ++c) {
        auto& axis = m_charts[c]->plot().axis(chart::AxisIdY);
        // Index 1 is the centre chart: it runs from -5 to 5 in steps of 1, the side charts from -1
        // to 1 in steps of 0.25.
        axis.majorDivision = c == 1 ? 1.0 : 0.25;
        axis.minimum = c == 1 ? -5.0 : -1.0;
        axis.maximum = -axis.minimum;
    }
    documentName = QStringLiteral("出来形管理表");
    buildLayout();
}

rptA040::~rptA040() = default;

void rptA040::buildLayout()
{
    PrintWidth = 16200;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 500);
    auto& title = label(head, QStringLiteral("Label_Head"), 6123, 117, 2565, 297,
                        QStringLiteral("出 来 形 管 理 表"), 14);
    title.Font.bold = true;
    auto& eda = label(head, QStringLiteral("lblEda"), 8802, 117, 1530, 354,
                      QStringLiteral("（　　　）"), 14);
    eda.Font.bold = true;
    label(head, QStringLiteral("Label13"), 11877, 287, 760, 213, QStringLiteral("測定者："), 9,
          Align::Left);
    // Ends before "単位：" (14797), so a long name is fitted to its box
    // instead of running into it.
    field(head, QStringLiteral("f測定者"), 12643, 287, 2094, 213, {}, Align::Left, 9);
    label(head, QStringLiteral("Label12"), 14797, 287, 600, 213, QStringLiteral("単位："), 9,
          Align::Left);
    label(head, QStringLiteral("Label14"), 15392, 287, 300, 213, QStringLiteral("ｍ"), 9,
          Align::Left);
    label(head, QStringLiteral("lblPageNm"), 14910, 60, 700, 220, QStringLiteral("ページ"), 9);
    label(head, QStringLiteral("lblPage"), 14315, 60, 560, 220, QString(), 9, Align::Right);

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 10525);
    // Charts first: their rectangles reach under the value rows above them,
    // and end above the next block's first row (its caption's top), so the
    // row numbers under a plot never print into a value row; the last ends
    // with the section. The side charts start right of the unit notes.
    const struct
    {
        // The heights are written as end minus start. The left chart starts at 2295 and is 4309 -
        // 30 - 2295 = 1984 high, so it ends at 4279, 30 above the caption at 4309. Moving a value
        // row means changing these figures with it.
        const char* name;
        QRectF rect;
    } charts[3] = {{"chLeft", QRectF(1240, 1995 + 300, 14735, 4309 - 30 - (1995 + 300))},
                   {"chCenter", QRectF(1410, 4545 + 330, 14565, 6661 - 30 - (4545 + 330))},
                   {"chRight", QRectF(1240, 8190 + 230, 14735, 10525 - (8190 + 230))}};
    for (int c = 0; c < 3; ++c)
        chartFrom(d, QString::fromUtf8(charts[c].name), charts[c].rect, *m_charts[c]);

    // Stations.
    label(d, QStringLiteral("lblSokuten"), TableLeft, 57, 1350, 430, QStringLiteral("測　　点"));
    hline(d, TableLeft, TableRight, 0, 1);
    hline(d, TableLeft, TableRight, 496, 1);
    for (int i = 1; i <= 20; ++i) {
        // Names count stations from 1 while ColumnLeft counts from 0, hence the i - 1.
        field(d, QStringLiteral("f測点") + n(i), ColumnLeft[i - 1], 57, FieldWidth, 210, {},
              Align::Center);
        // The added distance prints as typed: only the value rows take the
        // three-decimal format.
        field(d, QStringLiteral("f追加距離") + n(i), ColumnLeft[i - 1], 269, FieldWidth, 210, {},
              Align::Right, 7);
    }
    // Value rows with their captions and ruling.
    for (const auto& row : ValueRows) {
        label(d, QStringLiteral("lbl") + QString::fromUtf8(row.prefix), 850, row.captionTop, 1000,
              250, QString::fromUtf8(row.caption), 8);
        // The rule lies 32 below the field, which is 230 high: for the row at 595 the field ends
        // at 825 and the line is drawn at 857.
        hline(d, 850, TableRight, row.top + 262);
        for (int i = 1; i <= 20; ++i)
            field(d, QString::fromUtf8(row.prefix) + n(i), ColumnLeft[i - 1], row.top, FieldWidth,
                  230, QStringLiteral("###0.000;-###0.000"), Align::Right);
    }
    verticalCaption(d, QStringLiteral("lblLeft"), QStringLiteral("左側"), 539, 737, 280, 1200);
    verticalCaption(d, QStringLiteral("lblCenter"), QStringLiteral("中心"), 539, 4309, 280, 560);
    verticalCaption(d, QStringLiteral("lblRight"), QStringLiteral("右側"), 539, 6831, 280, 1200);
    // Notes beside the charts: the sign above and below the design line.
    const struct
    {
        double top;
        const char* unit;
    } notes[3] = {{2608, "％　　　％"}, {5159, "cm"}, {8901, "％　　　％"}};
    const double designTops[3] = {3090, 5613, 9383};
    for (int c = 0; c < 3; ++c) {
        label(d, QStringLiteral("lblDesign%1").arg(c + 1), 694, designTops[c], 450, 220,
              QStringLiteral("設計"), 8);
        // Narrow and tall: one character a line, the sign above the design
        // line and below it.
        label(d, QStringLiteral("lblSign%1").arg(c + 1), 510, notes[c].top, 180, 1100,
              QStringLiteral("＋　　　－"), 8)
            .WordWrap = true;
        label(d, QStringLiteral("lblUnit%1").arg(c + 1), 1049, notes[c].top, 180, 1100,
              QString::fromUtf8(notes[c].unit), 8)
            .WordWrap = true;
    }
    label(d, QStringLiteral("lblUnit2b"), 1049, 6009, 300, 220, QStringLiteral("cm"), 8);

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 225);
    // Boxes one line high: their line keeps its place 5 mm above the paper's foot.
    field(foot, QStringLiteral("FooterNm"), 9213, 0, 3500, 160, {}, Align::Left, 8);
    field(foot, QStringLiteral("FooterVer"), 12869, 0, 3000, 160, {}, Align::Left, 8);
}

long rptA040::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    // The key comes first because the limits and both queries are looked up by it.
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    // Only a failed limit lookup shows its message here; a head or body that fails to open just
    // passes its status back. In each case nothing is output.
    if (const long status =
            modA040Check::gfGetKijyunA040(mudtKijuntiCenter, mudtKijuntiSlope, mtypSheetKey)) {
        showKijuntiError();
        return status;
    }
    if (const long status = mfOpenHeadData())
        return status;
    if (const long status = mfOpenBodyData())
        return status;
    return outputByMode(aenmRpt);
}

long rptA040::mfOpenHeadData()
{
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsHead, modA040::gfGetSqlHead(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    // A missing head row counts as a failure with status 1, so ActiveReport_ReportStart can read
    // the head without testing for the end.
    return m_rsHead->eof() ? 1 : 0;
}

long rptA040::mfOpenBodyData()
{
    // An empty body is not an error: the page then prints with blank station columns and charts
    // without points.
    return Mod_DBIO::gfOpenRecordset(m_rsBody, modA040::gfGetSqlBody(mtypSheetKey),
                                     Mod_DBIO::gAdoCon);
}

void rptA040::ActiveReport_DataInitialize()
{
    setUpPage("rptA040");
    if (const char* word = layerWord(mtypSheetKey.様式枝番号))
        control<report::Label>(QStringLiteral("lblEda"))->Caption =
            QStringLiteral("（%1）").arg(QString::fromUtf8(word));
    const char* formats[3] = {"0.00;-0.00;0.00", "0;-0;0", "0.00;-0.00;0.00"};
    for (int c = 0; c < 3; ++c) {
        Mod_Chart::gsSetChartAxisTick(*m_charts[c]);
        m_charts[c]->plot().axis(chart::AxisIdY).labelFormat = formats[c];
        Mod_Chart::gsSetChartMarker(*m_charts[c], 1);
    }
    for (int i = 1; i <= 20; ++i) {
        // Stations beyond the last body row are never written later, so the blank text set here is
        // what they print.
        control<report::Field>(QStringLiteral("f測点") + n(i))->DataValue = std::string();
        control<report::Field>(QStringLiteral("f追加距離") + n(i))->DataValue = std::string();
        for (const auto& row : ValueRows) {
            auto* f = control<report::Field>(QString::fromUtf8(row.prefix) + n(i));
            f->DataValue = std::string();
            f->OutputFormat = QStringLiteral("###0.000;-###0.000");
        }
    }
}

void rptA040::ActiveReport_ReportStart()
{
    control<report::Field>(QStringLiteral("f測定者"))->DataValue =
        Mod_ValCheck::gfNullToStr(m_rsHead->value("測定者"));
    // The measurer is the one value taken from the head, so the recordset is closed as soon as it
    // is read.
    Mod_DBIO::gfCloseRecordset(m_rsHead);
    const long layer = mtypSheetKey.様式枝番号;
    // Body rows fill the columns from left to right in the order the query delivers them, and i is
    // both the station column and the chart row.
    for (int i = 1; !m_rsBody->eof(); ++i, m_rsBody->MoveNext()) {
        // There are no controls numbered above 20. The continue still runs the loop's MoveNext, so
        // surplus rows are read past and the loop ends.
        if (i > 20)
            continue;
        control<report::Field>(QStringLiteral("f測点") + n(i))->DataValue =
            Mod_ValCheck::gfNullToStr(m_rsBody->value("測点"));
        // Null turns into an empty text and leaves the box blank, while a stored zero stays a
        // number and prints as 0.000.
        auto keepNumber = [](const vb::Variant& v) {
            return v.isNull() ? vb::Variant(std::string()) : v;
        };
        control<report::Field>(QStringLiteral("f追加距離") + n(i))->DataValue =
            Mod_ValCheck::gfNullToStr(m_rsBody->value("追加距離"));
        for (const auto& row : ValueRows)
            control<report::Field>(QString::fromUtf8(row.prefix) + n(i))->DataValue =
                keepNumber(m_rsBody->value(row.column));
        const vb::Variant slope = m_rsBody->value("横断_カント区");
        const vb::Variant road = m_rsBody->value("道路巾区");
        const vb::Variant pavement = m_rsBody->value("簡易舗装区");
        const std::string slopeText = Mod_ValCheck::gfNullToStr(slope);
        const std::string roadText = Mod_ValCheck::gfNullToStr(road);
        // Both sides share the row's slope and road class and the same limit table; only the
        // difference and the chart change.
        for (int side = 0; side < 2; ++side) {
            const vb::Variant diff = m_rsBody->value(side == 0 ? "左値差" : "右値差");
            // Without both classes the limits are unknown. A blank text would fall through
            // slopeIndex to a valid index and draw limits that do not belong to the station, so
            // the chart row is left untouched, its limit lines included.
            if (!slope.isNull() && !road.isNull() && numeric(diff))
                modA040Check::gfSetChartSlopeA040(side == 0 ? chLeft() : chRight(),
                                                  mudtKijuntiSlope, vb::CDbl(diff), slopeText,
                                                  roadText, layer, i);
        }
        const vb::Variant centre = m_rsBody->value("中心値差");
        // The difference goes in as metres, and gfSetChartCenterA040 makes centimetres of it:
        // 0.012 is plotted as 1.2.
        if (!pavement.isNull() && numeric(centre))
            modA040Check::gfSetChartCenterA040(chCenter(), mudtKijuntiCenter, vb::CDbl(centre),
                                               Mod_ValCheck::gfNullToStr(pavement), i);
    }
    Mod_DBIO::gfCloseRecordset(m_rsBody);
}
