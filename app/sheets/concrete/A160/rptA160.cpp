/*
 * Lays out and prints a concrete quality sheet with up to 22 pours to a page. gfReportOutput reads
 * the head row and the pours into memory, and the report events then work from m_head and m_pours.
 * ActiveReport_ReportStart turns the head into limits and scale bases; Detail_Format takes the
 * next pours from m_next, fills their columns and draws the graphs. The drawing reads its geometry
 * back from lines and shapes that buildGraphs placed under fixed names, so those names and
 * positions are part of the calculation.
 */
#include "sheets/concrete/A160/rptA160.h"

#include "core/Mod_Chart.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "report/PageCanvas.h"
#include "report/ReportControl.h"
#include "report/TextLayout.h"
#include "sheets/concrete/A160/modA160.h"
#include "sheets/concrete/A160/modA160Check.h"
#include "sheets/family/SheetFormFrame.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Error.h"

#include <cmath>

namespace {

using report::Align;

// Controls are placed relative to their section, while the canvas draws in page coordinates: the
// first column tick at section x 2050 belongs to page x 3130.
constexpr double PageX = 1080; // section x to page x
constexpr double PageY = 1600; // section y to page y: top margin and page header

// The head's slump, in a gap of its caption.
const QRectF SlumpBox(13776, 567, 794, 198);
// The room left between a long entry and the caption's word after it.
constexpr double CaptionClearance = 40;

// The index into this list also picks the tops, widths and heights in buildLayout, so both orders
// must agree. A prefix and a column number from 1 to 22 make the field names that msClearDetail
// and Detail_Format look up.
const char* const RowPrefixes[5] = {"fスランプ", "f空気量", "f塩化物総量", "f打設量", "f打設月日"};

// Written out one by one because the steps between the columns vary from 552 to 585 twips. The
// array counts from 0, the field names from 1.
const double ValueLefts[22] = {1776, 2343, 2895,  3480,  4045,  4610,  5185,  5740,
                               6316, 6883, 7450,  8017,  8584,  9150,  9723,  10290,
                               10857, 11424, 11985, 12552, 13120, 13701};
const double DateLefts[22] = {1757, 2385, 2925,  3480,  4050,  4650,  5220,  5760,
                              6315, 6885, 7485,  8025,  8595,  9150,  9750,  10320,
                              10890, 11445, 11985, 12555, 13155, 13695};
// Short upright marks over the dates, one for each column, ending on the rule at y 9128.
const double DateMarks[22] = {2041, 2608, 3175,  3742,  4309,  4904,  5471,  6038,
                              6605, 7172, 7739,  8306,  8872,  9439,  10006, 10573,
                              11140, 11707, 12274, 12841, 13408, 13975};

// Series: BODY value index, graph, connecting line style and width.
struct SeriesSpec
{
    int value;
    int graph;
    int style;
    int width;
};
// Both strengths share graph 0 and its scale. The position in this list is the s of plot and the
// index into m_series; plot writes the value beside the dot for s below 2, so the strengths must
// stay first.
const SeriesSpec Series[5] = {{5, 0, 1, 0}, {6, 0, 5, 1}, {2, 1, 1, 0}, {3, 2, 1, 0}, {4, 3, 1, 0}};

long R(double v)
{
    return family::roundTwips(v);
}

bool isNull(const vb::Variant& v)
{
    // A blank text counts as null too, so an emptied entry gives no point on a graph.
    return v.isNull() || v.isEmpty() || Mod_ValCheck::gfNullToStr(v).empty();
}

std::string formatted(const vb::Variant& v, const char* pattern)
{
    // The test comes before the conversion, so a missing value leaves its field blank instead of
    // reaching CDbl.
    if (isNull(v))
        return {};
    return vb::Format(vb::Variant(vb::CDbl(v)), pattern);
}

// A pour's date as month and day ("4/5"); a text that is no date as it stands.
std::string monthDay(const vb::Variant& v)
{
    const std::string text = Mod_ValCheck::gfNullToStr(v);
    if (text.empty() || !vb::IsDate(vb::Variant(text)))
        return text;
    return vb::Format(vb::Variant(vb::CDate(vb::Variant(text))), "m/d");
}

} // namespace

rptA160::rptA160()
{
    documentName = QStringLiteral("コンクリート品質管理表");
    buildLayout();
}

// Places the captions and the named, still empty fields of the three sections. Later steps find
// the fields by name, so a control renamed here must be renamed there as well.
void rptA160::buildLayout()
{
    PrintWidth = 15000;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 1050);
    label(head, QStringLiteral("Label_Head"), 5325, 0, 4740, 450,
          QStringLiteral("コンクリート品質管理表"), 18);
    head.add<report::Line>(QStringLiteral("Line21"), 5300, 540, 10020, 540, 5);
    label(head, QStringLiteral("Label13"), 510, 737, 851, 227, QStringLiteral("測定者："), 9,
          Align::Left);
    field(head, QStringLiteral("f測定者"), 1389, 737, 3855, 227, {}, Align::Left, 9);
    label(head, QStringLiteral("Label15"), 10346, 567, 4649, 227,
          QStringLiteral("設計基準強度 　　   N/㎜2　　スランプ　       ㎝"), 9, Align::Left);
    field(head, QStringLiteral("f強度基準値上限"), 11500, 570, 675, 195, {}, Align::Center, 9);
    field(head, QStringLiteral("fスランプ備考"), SlumpBox.left(), SlumpBox.top(), SlumpBox.width(),
          SlumpBox.height(), {}, Align::Center, 9);
    label(head, QStringLiteral("Label14"), 10346, 822, 4621, 227,
          QStringLiteral("粗骨材最大寸法 　　   ㎜　　 Ｗ／Ｃ　　   ％以下 "), 9, Align::Left);
    field(head, QStringLiteral("f粗骨材最大寸法"), 11654, 822, 680, 198, {}, Align::Center, 9);
    field(head, QStringLiteral("fW_C"), 13465, 822, 680, 198, {}, Align::Center, 9);
    label(head, QStringLiteral("lblPage"), 13578, 57, 539, 198, QString(), 9, Align::Right);
    label(head, QStringLiteral("Label2"), 14173, 57, 794, 226, QStringLiteral("ページ"), 9,
          Align::Left);

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 9555);
    buildGraphs(d);
    for (int p = 0; p < 5; ++p) {
        const double tops[5] = {5070, 7240, 8400, 8816, 9300};
        const double widths[5] = {567, 567, 600, 567, 570};
        const double heights[5] = {141, 142, 141, 141, 165};
        for (int i = 1; i <= RowsPerPage; ++i) {
            const double left = p == 4 ? DateLefts[i - 1] : ValueLefts[i - 1];
            const double top = p == 4 && i == 1 ? 9298 : tops[p];
            field(d, QString::fromUtf8(RowPrefixes[p]) + QString::number(i), left, top, widths[p],
                  heights[p], {}, Align::Center, 6);
        }
    }
    label(d, QStringLiteral("Label56"), 1020, 5131, 567, 170, QStringLiteral("実測値"), 7);
    label(d, QStringLiteral("Label57"), 1020, 7285, 624, 170, QStringLiteral("実測値"), 7);
    label(d, QStringLiteral("Label58"), 1020, 8460, 681, 170, QStringLiteral("実測値"), 7);
    auto& frame = d.add<report::Shape>(QStringLiteral("Shape6"), QRectF(285, 8731, 14685, 822));
    frame.LineWeight = 2;
    label(d, QStringLiteral("Label54"), 624, 8844, 793, 312, QStringLiteral("打設量"), 9);
    for (double x : DateMarks)
        vline(d, x, 9043, 9128);
    d.add<report::Line>(QStringLiteral("Line98"), 1757, 8759, 1757, 9524);
    d.add<report::Line>(QStringLiteral("Line99"), 283, 9128, 14939, 9128);
    label(d, QStringLiteral("Label55"), 482, 9213, 1020, 311, QStringLiteral("打設月日"), 9);

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 270);
    field(foot, QStringLiteral("FooterNm"), 8816, 0, 2919, 255, {}, Align::Left, 9);
    field(foot, QStringLiteral("FooterVer"), 12416, 0, 2636, 255, {}, Align::Right, 9);
}

// setPageGeometry reads the frame tops, the bottom ticks, the axis lines and the two outer column
// ticks back from these controls. Moving one of them therefore moves the plotted points too.
void rptA160::buildGraphs(report::Section& d)
{
    const struct
    {
        const char* name;
        double top, height;
    } frames[4] = {{"ShpStrength", 0, 3146},
                   {"ShpSuranp", 3180, 2160},
                   {"ShpAir", 5355, 2145},
                   {"ShpSalt", 7545, 1140}};
    for (const auto& f : frames) {
        auto& s = d.add<report::Shape>(QString::fromUtf8(f.name), QRectF(285, f.top, 14685, f.height));
        s.LineWeight = 2;
    }
    // Scale ticks; the named ones give the graphs their geometry.
    for (int j = 1; j <= 21; ++j) {
        // The ticks run from 143 to 3003, and the frame top at 0 lies one more step of 143 above
        // the first. setPageGeometry relies on this when it divides the whole height of 3003 by
        // the 21 labels.
        const QString name = j == 1    ? QStringLiteral("linGraph1Top")
                             : j == 15 ? QStringLiteral("linZZZ")
                             : j == 21 ? QStringLiteral("linGraph1Bottom")
                                       : QStringLiteral("linTick1_%1").arg(j);
        d.add<report::Line>(name, 1755, 143 * j, 1794, 143 * j);
    }
    // Nine ticks stand 210 apart from 3390 to 5070; the lowest is the base line of the slump
    // graph.
    for (int j = 0; j <= 8; ++j)
        d.add<report::Line>(j == 8 ? QStringLiteral("linGraph2Bottom")
                                   : QStringLiteral("linTick2_%1").arg(j),
                            1755, 3390 + 210 * j, 1794, 3390 + 210 * j);
    for (int j = 0; j <= 5; ++j)
        d.add<report::Line>(j == 5 ? QStringLiteral("linGraph3Bottom")
                                   : QStringLiteral("linTick3_%1").arg(j),
                            1755, 5655 + 300 * j, 1794, 5655 + 300 * j);
    // These ticks are 167 twips apart, which is 0.1 on the chloride scale.
    const double chlorideTicks[5] = {7712, 7879, 8046, 8213, 8380};
    for (int j = 0; j < 5; ++j)
        d.add<report::Line>(j == 4 ? QStringLiteral("linGraph4Bottom")
                                   : QStringLiteral("linTick4_%1").arg(j),
                            1755, chlorideTicks[j], 1800, chlorideTicks[j]);
    const struct
    {
        const char* name;
        double y1, y2;
    } axes[4] = {{"linBaseLeft", 10, 3120},
                 {"linGraph2BottomLim", 3190, 5330},
                 {"linGraph3BottomLim", 5370, 7485},
                 {"linGraph4BottomLim", 7560, 8646}};
    // The lower end of an axis is also where setPageGeometry ends that graph's drawing band.
    // linBaseLeft serves twice, as its x is where the limit lines begin.
    for (const auto& a : axes) {
        d.add<report::Line>(QString::fromUtf8(a.name), 1755, a.y1, 1755, a.y2);
        vline(d, 1020, a.y1, a.y2);
    }
    const double columnTicks[4][2] = {{3060, 3130}, {5240, 5320}, {7405, 7485}, {8576, 8656}};
    for (int g = 0; g < 4; ++g)
        for (int i = 1; i <= RowsPerPage; ++i) {
            // The columns stand 568 apart from 2050 to 13978. In the strength graph the first and
            // last ticks get names, because setPageGeometry works out the column step from these
            // two: 11928 / 21 = 568.
            const double x = 2050 + 568 * (i - 1);
            if (g == 0 && (i == 1 || i == RowsPerPage))
                d.add<report::Line>(i == 1 ? QStringLiteral("linGraphLeft")
                                           : QStringLiteral("linGraphRight"),
                                    x, columnTicks[g][0], x, columnTicks[g][1]);
            else
                vline(d, x, columnTicks[g][0], columnTicks[g][1]);
        }
    // Field 1 stands beside the bottom tick and the numbers rise upwards, since mfSetScaleLabels
    // counts up from the scale base. The other three scales below follow the same order.
    for (int k = 1; k <= 21; ++k)
        field(d, QStringLiteral("f圧縮強度目盛%1").arg(k), 1506, 3063 - 143 * k, 311, 198, {},
              Align::Center, 6);
    const double slumpTops[9] = {5000, 4790, 4580, 4360, 4160, 3940, 3730, 3520, 3310};
    for (int k = 1; k <= 9; ++k)
        field(d, QStringLiteral("fスランプ目盛%1").arg(k), 1506, slumpTops[k - 1], 311, 198, {},
              Align::Center, 6);
    const double airTops[6] = {7080, 6780, 6480, 6180, 5880, 5580};
    for (int k = 1; k <= 6; ++k)
        field(d, QStringLiteral("f空気量目盛%1").arg(k), 1506, airTops[k - 1], 311, 198, {},
              Align::Center, 6);
    const double chlorideTops[5] = {8305, 8140, 7975, 7810, 7640};
    for (int k = 1; k <= 5; ++k)
        field(d, QStringLiteral("f塩化物総量目盛%1").arg(k), 1470, chlorideTops[k - 1], 315, 198,
              {}, Align::Center, 6);
    const struct
    {
        const char* name;
        const char* text;
        double left, top, width, height;
    } titles[4] = {{"Label24", "圧　縮　強　度", 482, 340, 340, 1758},
                   {"Label48", "スランプ", 482, 3487, 340, 1048},
                   {"Label49", "空気量", 482, 5783, 340, 907},
                   {"Label53", "塩化物総量", 539, 7597, 255, 1049}};
    for (const auto& t : titles) {
        auto& l = label(d, QString::fromUtf8(t.name), t.left, t.top, t.width, t.height,
                        QString::fromUtf8(t.text), 9);
        l.VerticalText = true;
    }
    label(d, QStringLiteral("LabelA1"), 397, 2324, 500, 200, QStringLiteral("(Ａ)"), 8);
    label(d, QStringLiteral("LabelA2"), 397, 4847, 500, 200, QStringLiteral("(Ａ)"), 8);
    label(d, QStringLiteral("LabelB"), 397, 7030, 500, 200, QStringLiteral("(Ｂ)"), 8);
    label(d, QStringLiteral("LabelUnit1"), 1087, 57, 539, 170, QStringLiteral("N/mm2"), 6);
    label(d, QStringLiteral("LabelUnit2"), 1087, 3231, 539, 170, QStringLiteral("cm"), 6);
    label(d, QStringLiteral("LabelUnit3"), 1087, 5414, 539, 170, QStringLiteral("％"), 6);
    label(d, QStringLiteral("LabelUnit4"), 1087, 7580, 539, 170, QStringLiteral("kg/m3"), 6);
    label(d, QStringLiteral("LabelTest"), 1020, 2920, 624, 170, QStringLiteral("試験値"), 6);
    label(d, QStringLiteral("Label64"), 13068, 227, 1000, 227, QStringLiteral("圧縮強度"), 8,
          Align::Left);
    label(d, QStringLiteral("Label65"), 13068, 510, 992, 227, QStringLiteral("一週強度"), 8,
          Align::Left);
}

// Both reads come before the output, so a failed read returns its status and no page is started.
// The head must be in memory by then, because ActiveReport_ReportStart indexes m_head directly.
long rptA160::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfOpenHead())
        return status;
    if (const long status = mfOpenBody())
        return status;
    return outputByMode(aenmRpt);
}

long rptA160::mfOpenHead()
{
    return readFirstRow(modA160::gfGetSqlConcreteHead(mtypSheetKey), m_head);
}

// The page's pours in カウンタ order. The form's empty entry row at the end
// is no pour: it is left out, so a full page does not print a blank next one.
long rptA160::mfOpenBody()
{
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs, modA160::gfGetSqlConcreteBody(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    m_pours.clear();
    try {
        for (; !rs->eof(); rs->MoveNext()) {
            Pour p;
            // The seven values of a pour begin at field 3 of the body SELECT and must come in the
            // order that Pour names.
            for (int k = 0; k < 7; ++k)
                p[k] = rs->Fields(3 + k).Value();
            m_pours.push_back(p);
        }
    } catch (const vb::Error& e) {
        Mod_DBIO::gfCloseRecordset(rs);
        // An error that carries the number 0 must not look like success to gfReportOutput, hence
        // the -1.
        return e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    if (!m_pours.empty()) {
        const Pour& last = m_pours.back();
        bool empty = true;
        // Only the last row is tested, and it goes only if all seven values are blank. A blank row
        // between two pours stays and keeps its column on the page.
        for (const auto& v : last)
            empty = empty && isNull(v);
        if (empty)
            m_pours.pop_back();
    }
    // With both counters back at zero, FetchData and Detail_Format begin at the first pour again
    // after each read.
    m_next = 0;
    m_detailsDone = 0;
    return 0;
}

void rptA160::ActiveReport_DataInitialize()
{
    setUpPage("rptA160");
    msClearDetail();
}

// Empties the 110 row fields, 5 prefixes times 22 columns. Detail_Format fills just as many
// columns as it has pours, so without this a short last page would still show values of the page
// before.
void rptA160::msClearDetail()
{
    for (const char* prefix : RowPrefixes)
        for (int i = 1; i <= RowsPerPage; ++i)
            control<report::Field>(QString::fromUtf8(prefix) + QString::number(i))->DataValue =
                vb::Variant(std::string());
}

// Writes rising values into the fields prefix1, prefix2 and so on: a start of 20 with 21 labels
// and a step of 1 gives 20 to 40. The fields must exist for each number up to count.
void rptA160::mfSetScaleLabels(const char* prefix, double start, int count, double step)
{
    double v = start;
    for (int k = 1; k <= count; ++k) {
        control<report::Field>(QString::fromUtf8(prefix) + QString::number(k))->DataValue =
            vb::Variant(family::numberText(v).toStdString());
        v += step;
    }
}

void rptA160::ActiveReport_ReportStart()
{
    // The head columns in the head SELECT's order.
    enum { 測定者 = 1, 粗骨材最大寸法, W_C, 強度上限, 強度下限, スランプ上限, スランプ下限,
           スランプ備考, 空気上限, 空気下限, 空気備考, 塩化物上限 };
    // The enumerators count from 1, as column 0 of the head row is not used on the page. A change
    // in the order of the head SELECT has to be repeated in them.
    const auto text = [&](int i) { return vb::Variant(Mod_ValCheck::gfNullToStr(m_head[i])); };
    control<report::Field>(QStringLiteral("f測定者"))->DataValue = text(測定者);
    control<report::Field>(QStringLiteral("f強度基準値上限"))->DataValue = text(強度上限);
    control<report::Field>(QStringLiteral("fスランプ備考"))->DataValue = text(スランプ備考);
    control<report::Field>(QStringLiteral("f粗骨材最大寸法"))->DataValue = text(粗骨材最大寸法);
    control<report::Field>(QStringLiteral("fW_C"))->DataValue = text(W_C);
    // The slump stands in the gap of the caption "… スランプ … ㎝", its box
    // reaching under "㎝": a long entry ends before it. (The design strength
    // is one of the variants' two-digit numbers, well inside its gap.)
    const auto* caption = control<report::Label>(QStringLiteral("Label15"));
    // The place of ㎝ depends on the width of the text before it, so it is measured in the
    // caption's own font rather than kept as a fixed number.
    const double unitAt =
        caption->Left + report::textWidth(caption->Caption.left(caption->Caption.indexOf(QStringLiteral("㎝"))),
                                          caption->Font);
    family::holdWithin(*control<report::Field>(QStringLiteral("fスランプ備考")), SlumpBox,
                       SlumpBox.left(), unitAt - CaptionClearance);

    // A missing strength limit counts as 0. The strength graph has no switch of its own and is
    // drawn in any case.
    m_Us = vb::CDbl(Mod_ValCheck::gfNz(m_head[強度上限], 0));
    // A graph is drawn only with both of its limits: one limit alone (a
    // head written by other means) switches the graph off instead of
    // failing the report.
    const auto pair = [&](int lower, int upper, double& l, double& h) {
        if (isNull(m_head[lower]) || isNull(m_head[upper])) {
            // The zeros let the scale bases below be worked out all the same. The scale labels of
            // a graph that is off still print; its points and limit lines do not.
            l = h = 0;
            return false;
        }
        l = vb::CDbl(m_head[lower]);
        h = vb::CDbl(m_head[upper]);
        return true;
    };
    m_slumpOn = pair(スランプ下限, スランプ上限, m_Lsl, m_Hsl);
    m_airOn = pair(空気下限, 空気上限, m_La, m_Ha);
    m_chlorideOn = !isNull(m_head[塩化物上限]);
    m_Hc = m_chlorideOn ? vb::CDbl(m_head[塩化物上限]) : 0;

    m_Bs = modA160Check::gfGetScaleBase(m_Us, 10);
    // The slump and air scales are chosen around the middle of their two limits: 6.5 and 9.5 hand
    // 8 to gfGetScaleBase. The rounding makes the lowest label a whole number.
    m_Bsl = double(R(modA160Check::gfGetScaleBase(m_Lsl + (m_Hsl - m_Lsl) / 2, 5))) + 1;
    m_Ba = double(R(modA160Check::gfGetScaleBase(m_La + (m_Ha - m_La) / 2, 3))) + 1;
    // The limit is taken to one decimal, the step of the labels. A limit of 0.3 gives 3 - 4, which
    // is held at 0, so the labels run from 0 to 0.4; a limit of 0.6 gives 6 - 4, so they run from
    // 0.2 to 0.6 with the limit on the top one.
    const double v = vb::CDbl(vb::Variant(vb::Format(vb::Variant(m_Hc), "#0.0")));
    // The chloride scale (0.4 over its five labels) starts at zero, where
    // the usual values lie (a few hundredths to 0.15) below the usual limit
    // 0.3; a higher limit lifts it just enough to keep the limit on it.
    m_Bc = double(std::max(0L, std::lround(v * 10) - 4)) / 10.0;
    mfSetScaleLabels("f圧縮強度目盛", m_Bs, 21, 1);
    mfSetScaleLabels("fスランプ目盛", m_Bsl, 9, 1);
    mfSetScaleLabels("f空気量目盛", m_Ba, 6, 1);
    mfSetScaleLabels("f塩化物総量目盛", m_Bc, 5, 0.1);
}

// m_next moves on in Detail_Format, so the two have to take turns: 45 pours give pages of 22, 22
// and 1, and the call after them reports the end.
void rptA160::ActiveReport_FetchData(bool& eof)
{
    // A page without pours still prints its head and empty graphs once.
    eof = m_detailsDone > 0 && m_next >= m_pours.size();
    if (!eof)
        section(report::SectionType::Detail)->NewPage = report::Section::After;
}

// Fills and draws one page. setPageGeometry has to run before the first plot, because it computes
// the bands and clears the series. The limit lines come last, as they reach to the last plotted
// pour.
void rptA160::Detail_Format()
{
    ++m_detailsDone;
    msClearDetail();
    drawLegend();
    setPageGeometry();
    long x = m_rowX;
    // A pour with missing values still uses up its column, so x and the field number stay in step.
    for (int i = 1; i <= RowsPerPage && m_next < m_pours.size(); ++i, ++m_next, x += m_rowStep) {
        const Pour& p = m_pours[m_next];
        for (int s = 0; s < 5; ++s)
            plot(s, p[Series[s].value], x);
        const QString n = QString::number(i);
        control<report::Field>(QStringLiteral("fスランプ") + n)->DataValue =
            vb::Variant(formatted(p[2], "###0.0"));
        control<report::Field>(QStringLiteral("f空気量") + n)->DataValue =
            vb::Variant(formatted(p[3], "###0.0"));
        control<report::Field>(QStringLiteral("f塩化物総量") + n)->DataValue =
            vb::Variant(formatted(p[4], "###0.000"));
        control<report::Field>(QStringLiteral("f打設量") + n)->DataValue =
            vb::Variant(formatted(p[1], "###0.0"));
        control<report::Field>(QStringLiteral("f打設月日") + n)->DataValue =
            vb::Variant(monthDay(p[0]));
    }
    drawLimitLines();
}

// Draws the two sample lines to the right of the captions 圧縮強度 and 一週強度. The coordinates are page
// twips already, so PageX and PageY are not added.
void rptA160::drawLegend()
{
    report::PageCanvas& canvas = Canvas();
    for (const auto& [y, style, width] : {std::tuple{1910, 1, 0}, std::tuple{2210, 2, 1}}) {
        family::setChartPen(canvas, 1, 2);
        family::drawDot(canvas, 15080, y);
        family::drawDot(canvas, 15580, y);
        // The canvas keeps one pen, so the one set for the dots is replaced before the sample line
        // is drawn.
        family::setChartPen(canvas, style, width);
        canvas.DrawLine(15080, y, 15580, y);
    }
}

// Works out the drawing positions of a page from the controls. Section positions are kept for the
// base lines, page positions for the bands, the limits and the columns.
void rptA160::setPageGeometry()
{
    const auto line = [&](const char* name) { return control<report::Line>(QString::fromUtf8(name)); };
    const auto shape = [&](const char* name) { return control<report::Shape>(QString::fromUtf8(name)); };
    const long left = R(line("linGraphLeft")->X1);
    m_rowX = left + long(PageX);
    m_rowStep = R((line("linGraphRight")->X1 - left) / 21.0);
    m_axisX = R(line("linBaseLeft")->X1) + long(PageX);
    const struct
    {
        const char* frame;
        const char* baseLine;
        const char* bandEnd;
        int labels;
    } graphs[4] = {{"ShpStrength", "linGraph1Bottom", "linBaseLeft", 21},
                   {"ShpSuranp", "linGraph2Bottom", "linGraph2BottomLim", 9},
                   {"ShpAir", "linGraph3Bottom", "linGraph3BottomLim", 6},
                   {"ShpSalt", "linGraph4Bottom", "linGraph4BottomLim", 5}};
    const double scaleBases[4] = {m_Bs, m_Bsl, m_Ba, m_Bc};
    const bool on[4] = {true, m_slumpOn, m_airOn, m_chlorideOn};
    for (int g = 0; g < 4; ++g) {
        Graph& gr = m_graph[g];
        const long top = R(shape(graphs[g].frame)->Top);
        gr.base = R(line(graphs[g].baseLine)->Y1);
        // Twips for one label step. The frame top lies one step above the top tick, so the height
        // is divided by the number of labels, not by the gaps between them: (5070 - 3180) / 9 =
        // 210 for the slump.
        gr.unit = R(double(gr.base - top) / graphs[g].labels);
        // Here (8380 - 7545) / 5 = 167 twips stand for 0.1, so a whole unit takes 1670.
        if (g == 3)
            gr.unit *= 10; // one label step is 0.1
        gr.band = family::ChartBand{top + long(PageY), R(line(graphs[g].bandEnd)->Y2) + long(PageY), 0};
        gr.scaleBase = scaleBases[g];
        gr.on = on[g];
    }
    // Gives a page y for a value, and needs the m_graph entries that the loop above has just
    // filled.
    const auto pos = [&](int g, double v) {
        return Mod_Chart::gfValueToChartPos(v, m_graph[g].unit, m_graph[g].base,
                                            m_graph[g].scaleBase) +
               long(PageY);
    };
    m_yUs = pos(0, m_Us);
    // The strength labels follow the computed unit: with the base at 3003 and a unit of 143, label
    // 1 lands at 2920.
    for (int k = 21; k >= 1; --k)
        control<report::Field>(QStringLiteral("f圧縮強度目盛%1").arg(k))->Top =
            double((m_graph[0].base + 60) - k * m_graph[0].unit);
    if (m_slumpOn) {
        m_ySl[0] = pos(1, m_Lsl + (m_Hsl - m_Lsl) / 2);
        m_ySl[1] = pos(1, m_Lsl);
        m_ySl[2] = pos(1, m_Hsl);
    }
    if (m_airOn) {
        m_yA[0] = pos(2, m_La + (m_Ha - m_La) / 2);
        m_yA[1] = pos(2, m_La);
        m_yA[2] = pos(2, m_Ha);
    }
    if (m_chlorideOn)
        m_yHc = pos(3, m_Hc);
    // Each page starts with empty series, so no line comes in from the last pour of the page
    // before.
    for (auto& s : m_series)
        s = family::ChartSeries{};
}

// Adds one value to a series: first the line from the previous point, then the dot over its end. A
// blank value leaves the series untouched, so the next line spans the gap from the last value
// there was.
void rptA160::plot(int s, const vb::Variant& value, long x)
{
    const Graph& g = m_graph[Series[s].graph];
    if (!g.on || isNull(value))
        return;
    report::PageCanvas& canvas = Canvas();
    const double v = vb::CDbl(value);
    const long y = Mod_Chart::gfValueToChartPos(v, g.unit, g.base, g.scaleBase) + long(PageY);
    family::ChartSeries& series = m_series[s];
    const auto dotAndText = [&](long px, long py) {
        family::setChartPen(canvas, 1, 2);
        family::drawDot(canvas, px, py);
        // The two strengths also print their value, in a box 400 wide that is centred on the dot
        // and ends at its height.
        if (s < 2) {
            canvas.Font = report::FontSpec{QStringLiteral("ＭＳ 明朝"), 7};
            canvas.TextAlign = report::Align::Center;
            canvas.DrawText(QString::fromStdString(vb::Format(vb::Variant(v), "###0.0")), px - 200,
                            py - 200, 400, 200);
        }
    };
    // The first point of a page has no line whose clipping could tell whether it lies in the band,
    // so the band is asked directly.
    if (series.pagePoints == 0) {
        if (g.band.contains(y))
            dotAndText(x, y);
    } else {
        canvas.ForeColor = Qt::black;
        const auto seg = family::drawClippedLine(canvas, g.band, series.lastX, series.lastY, x, y,
                                                 Series[s].style, Series[s].width);
        // A line cut off before it reaches x ends at a point outside the band, and that point gets
        // no dot.
        if (seg.Visible && seg.X2 == x)
            dotAndText(seg.X2, seg.Y2);
    }
    // A point outside the band is stored as well, so the next line starts from its true position
    // and is cut at the edge of the band.
    series.store(x, y);
    ++series.pagePoints;
}

// Limits run from the axis to the last plotted pour of their series, and a series without points
// has no such end, so its limits are left out. Style 4 marks the middle between two limits, style
// 2 the limits themselves.
void rptA160::drawLimitLines()
{
    report::PageCanvas& canvas = Canvas();
    const QColor red(255, 0, 0);
    const auto limit = [&](int s, int style, long y) {
        family::setChartPen(canvas, style, 1, red);
        canvas.DrawLine(m_axisX, y, m_series[s].lastX, y);
    };
    if (m_series[0].pagePoints > 0)
        limit(0, 2, m_yUs);
    if (m_slumpOn && m_series[2].pagePoints > 0) {
        limit(2, 4, m_ySl[0]);
        limit(2, 2, m_ySl[1]);
        limit(2, 2, m_ySl[2]);
    }
    if (m_airOn && m_series[3].pagePoints > 0) {
        limit(3, 4, m_yA[0]);
        limit(3, 2, m_yA[1]);
        limit(3, 2, m_yA[2]);
    }
    if (m_chlorideOn && m_series[4].pagePoints > 0)
        limit(4, 2, m_yHc);
}
