/*
 * Lays out a one-page form at fixed coordinates and fills it from four recordsets. The tables
 * Measures, RoadColumns and JointColumns drive both jobs: buildLayout creates one field per column
 * and row, and the fill looks the same fields up again by names from measureField or tableField,
 * so both sides have to use these helpers. gfReportOutput opens the recordsets before it starts
 * the output, and ActiveReport_ReportStart reads and closes them. ActiveReport_DataInitialize has
 * to run before that, because it empties every data field of the page.
 */
#include "sheets/roadworks/A050/rptA050.h"

#include "core/Mod_ValCheck.h"
#include "report/PageRecorder.h"
#include "report/ReportControl.h"
#include "sheets/roadworks/A050/CrossSection.h"
#include "sheets/roadworks/A050/modA050.h"

#include <QPainter>

#include <algorithm>

namespace {

using report::Align;

const char* const Plain1 = "###0.0";
// The three sections serve positive, negative and zero values. With Signed0 a difference of 3
// prints as "+3", -3 as "-3", and 0 as "±0" followed by two blanks.
const char* const Signed1 = "+###0.0;-###0.0;±0  ";
const char* const Plain2 = "###0.00";
const char* const Signed2 = "+###0.00;-###0.00;±0   ";
const char* const Plain0 = "###0";
const char* const Signed0 = "+###0;-###0;±0  ";

// One measure of the length block: its field words, column, formats and left edge.
struct Measure
{
    // First part of the field name. Neighbouring entries with the same item share one group
    // heading.
    const char* item;
    const char* word; // after the row word; "" for 延長
    // Column of the length recordset; the same column is read for all three rows.
    const char* column;
    const char* plain; // nullptr: text as stored
    // Format of the difference row only; the design and measured rows use `plain`.
    const char* diff;
    // The column ends where the next entry begins, or at the frame for the last one, so no width
    // is stored.
    double left;
};

// Keep the entries in order from left to right, with equal items side by side: widths come from
// the next entry's left edge and group headings from runs of one item. The index is also the
// column number that textField takes for table 0, so inserting an entry shifts the numbers its
// callers pass.
const Measure Measures[20] = {
    {"延長", "", "延長", Plain1, Signed1, 2835},
    {"号型", "1", "号型1", Plain1, Signed1, 3525},
    {"号型", "2", "号型2", Plain1, Signed1, 4170},
    {"号型", "3", "号型3", Plain1, Signed1, 4815},
    {"敷砂利", "厚", "敷砂利厚", Plain2, Signed2, 5435},
    {"敷砂利", "延長", "敷砂利延長", Plain1, Signed1, 6100},
    {"舗装工", "型", "舗装工型", nullptr, nullptr, 6761},
    {"舗装工", "延長", "舗装工延長", Plain1, Signed1, 7375},
    {"舗装工", "平積", "舗装工平積", Plain1, Signed1, 8020},
    {"道路側溝", "型", "道路側溝型", nullptr, nullptr, 8688},
    {"道路側溝", "延長", "道路側溝延長", Plain1, Signed1, 9295},
    {"道路側溝", "甲蓋", "道路側溝甲蓋", Plain0, Signed0, 9940},
    {"横断工", "型", "横断工型", nullptr, nullptr, 10602},
    {"横断工", "か所", "横断工か所", Plain0, Signed0, 11215},
    {"横断工", "延長", "横断工延長", Plain1, Signed1, 11860},
    {"ブロック", "型", "ブロック型", nullptr, nullptr, 12529},
    {"ブロック", "基礎長", "ブロック基礎長", Plain1, Signed1, 13135},
    {"ブロック", "平積", "ブロック平積", Plain1, Signed1, 13780},
    {"ガード", "型", "ガード型", nullptr, nullptr, 14414},
    {"ガード", "延長", "ガード延長", Plain1, Signed1, 15045},
};
// Record r of the length recordset fills the fields named with word r. The query therefore has to
// return design, measured and difference in this order.
const char* const RowWords[3] = {"設計", "実測", "差"};
const double RowTops[3] = {1095, 1470, 1875};

// One column of the road, gravel or joint tables: the field's stem (row j
// follows it), the result column and the format. The joined result names
// the measuring points and the widths B and b (one name but for its case)
// by their alias, every other column by its own name.
struct TableColumn
{
    const char* stem;
    const char* column;
    const char* format; // nullptr: as stored
    double left;
};

// The first twelve entries are the road table and the rest the gravel table. textField relies on
// that split through RoadOnly, so a column added to the road part changes that constant too. A
// nullptr format marks a measuring point here, and buildLayout uses it to choose alignment, font
// size and rules.
const TableColumn RoadColumns[] = {
    {"f道路測定位置#1", "DO.測定位置1", nullptr, 450},
    {"f道路測定位置#2", "DO.測定位置2", nullptr, 1035},
    {"fB1設計", "DO.B設計値", Plain2, 1615},
    {"fB1実測", "DO.B実測値", Plain2, 2070},
    {"fB1差", "DO.B差", Signed2, 2520},
    {"fc実測", "c実測値", Plain2, 3060},
    {"fd実測", "d実測値", Plain2, 3525},
    {"fe実測", "e実測値", Plain2, 4010},
    {"ff実測", "f実測値", Plain2, 4465},
    {"f地耐力設計", "地耐力設計値", Plain2, 4945},
    {"f地耐力実測", "地耐力実測値", Plain2, 5410},
    {"f地耐力差", "地耐力差", Signed2, 5800},
    {"f敷砂利測定位置#1", "SI.測定位置1", nullptr, 6293},
    {"f敷砂利測定位置#2", "SI.測定位置2", nullptr, 6900},
    {"fb2設計", "SI.b設計値", Plain2, 7500},
    {"fb2実測", "SI.b実測値", Plain2, 7961},
    {"fb2差", "SI.b差", Signed2, 8375},
    {"f路肩巾設計", "路肩巾設計値", Plain2, 8943},
    {"fg実測", "g実測値", Plain2, 9465},
    {"fg差", "g差", Signed2, 9905},
    {"fh実測", "h実測値", Plain2, 10410},
    {"fh差", "h差", Signed2, 10835},
    {"f厚設計", "厚設計値", Plain2, 11365},
    {"f左実測", "左実測値", Plain2, 11900},
    {"f左差", "左差", Signed2, 12330},
    {"f中心実測", "中心実測値", Plain2, 12840},
    {"f中心差", "中心差", Signed2, 13270},
    {"f右実測", "右実測値", Plain2, 13785},
    {"f右差", "右差", Signed2, 14215},
    {"f平均実測", "平坪実測値", Plain2, 14715},
    {"f平均差", "平坪差", Signed2, 15160},
};
// The layout and fill loops count to 5 on their own, so another row needs them changed together
// with this array. The same holds for JointTops and the count 6.
const double RoadTops[5] = {3628, 4020, 4425, 4830, 5235};

// The design and measured values have no format either, so in this table nullptr does not tell a
// measuring point from a value. buildLayout goes by position instead: the first two entries are
// the points.
const TableColumn JointColumns[] = {
    {"f目地測定位置#1", "測定位置1", nullptr, 8150},
    {"f目地測定位置#2", "測定位置2", nullptr, 8717},
    {"f目地設計", "設計値", nullptr, 9310},
    {"f目地実測", "実測値", nullptr, 9885},
    {"f目地差", "差", "+###0;-###0;±0", 10495},
};
const double JointTops[6] = {6165, 6570, 6975, 7380, 7755, 8190};

QString measureField(const Measure& m, int row)
{
    // Measures[1] in row 0 gives "f号型設計1". 延長 has an empty word, so its row 2 gives "f延長差".
    return QStringLiteral("f") + QString::fromUtf8(m.item) + QString::fromUtf8(RowWords[row]) +
           QString::fromUtf8(m.word);
}

// "#" in a stem stands for the row; without it the row follows the stem.
QString tableField(const TableColumn& c, int row)
{
    // For row 3, "f道路測定位置#1" becomes "f道路測定位置31", while "fB1設計" has no mark and becomes "fB1設計3".
    QString stem = QString::fromUtf8(c.stem);
    if (stem.contains(QLatin1Char('#')))
        return stem.replace(QLatin1Char('#'), QString::number(row));
    return stem + QString::number(row);
}

template <std::size_t N> double widthOf(const TableColumn (&cols)[N], std::size_t k, double right)
{
    // Leaves a gap of 20 before the next column. The first road column gets 1035 - 450 - 20 = 565,
    // and the last column of a table is measured against `right` instead.
    return (k + 1 < N ? cols[k + 1].left : right) - cols[k].left - 20;
}

} // namespace

// Works from the column tables alone and looks up no control, so it can be static. The names agree
// with the page because buildLayout uses the same helpers.
QString rptA050::textField(int table, int column, long row)
{
    // Tested before the cast below, since a negative column would turn into a huge unsigned index.
    if (column < 0 || row < 1)
        return {};
    const auto k = std::size_t(column);
    // The road and the gravel tables print side by side in one table of
    // columns; only the measuring points there are texts.
    constexpr std::size_t RoadOnly = 12;
    // Takes nullptr for a column outside its table and answers it with an empty name. The stem
    // decides what counts as text, so the joint table's unformatted design and measured values are
    // refused as well.
    auto point = [&](const TableColumn* c, std::size_t rows) {
        return c && row <= long(rows) && QString::fromUtf8(c->stem).contains(QStringLiteral("測定位置"))
                   ? tableField(*c, int(row))
                   : QString();
    };
    switch (table) {
    case 0:
        // Text columns are those without a plain format. The caller's rows 1 to 3 become 0 to 2
        // here: column 6, row 2 gives "f舗装工実測型".
        return k < std::size(Measures) && !Measures[k].plain && row <= 3 ? measureField(Measures[k], int(row - 1))
                                                                         : QString();
    case 1:
        return point(k < RoadOnly ? &RoadColumns[k] : nullptr, std::size(RoadTops));
    case 2:
        // Gravel columns are counted from 0 again, so column 0 is RoadColumns[12] and its row 1
        // gives "f敷砂利測定位置11".
        return point(RoadOnly + k < std::size(RoadColumns) ? &RoadColumns[RoadOnly + k] : nullptr,
                     std::size(RoadTops));
    case 3:
        return point(k < std::size(JointColumns) ? &JointColumns[k] : nullptr, std::size(JointTops));
    default:
        return {};
    }
}

rptA050::rptA050()
{
    documentName = QStringLiteral("道路工、敷砂利工出来形管理表");
    // The fields have to exist before any other method runs, because those find them by name.
    buildLayout();
}

rptA050::~rptA050() = default;

// In the calls below hline takes left, right and y, and vline takes x, top and bottom. The
// trailing 1 is passed for the block frames and for the rule between the road and the gravel
// tables. The tables are walked column by column, so rules, captions and fields of a column come
// from one entry.
void rptA050::buildLayout()
{
    PrintWidth = 15915;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 510);
    auto& title = label(head, QStringLiteral("Label_Head"), 5131, 28, 5952, 360,
                        QStringLiteral("道 路 工 、 敷 砂 利 工 出 来 形 管 理 表"), 14.5);
    title.Font.bold = true;
    hline(head, 4813, 11290, 454);
    label(head, QStringLiteral("lblSokutei"), 13181, 280, 794, 220, QStringLiteral("測定者："), 9,
          Align::Left);
    field(head, QStringLiteral("f測定者"), 13918, 280, 1899, 220, {}, Align::Left, 9);

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 8595);
    const double left = 425, right = 15704;
    // Block 1: head values and the length items.
    for (double y : {170.0, 2190.0})
        hline(d, left, right, y, 1);
    hline(d, 2835, right, 600);
    for (double y : {1060.0, 1440.0, 1840.0})
        hline(d, 1560, right, y);
    vline(d, left, 170, 2190, 1);
    vline(d, right, 170, 2190, 1);
    label(d, QStringLiteral("lblRosen"), 480, 400, 1080, 240, QStringLiteral("路線名"), 8.5);
    auto& rosen = field(d, QStringLiteral("f路線名"), 480, 1095, 1080, 705, {}, Align::Left, 8.5);
    rosen.WordWrap = true;
    label(d, QStringLiteral("lblHabain"), 1630, 400, 560, 240, QStringLiteral("巾　員"), 8.5);
    field(d, QStringLiteral("f巾員"), 1630, 1095, 560, 240, {}, Align::Right, 7);
    label(d, QStringLiteral("lblKoumoku"), 2190, 400, 640, 240, QStringLiteral("項　目"), 8.5);
    for (int r = 0; r < 3; ++r)
        label(d, QStringLiteral("lblRow%1").arg(r + 1), 2190, RowTops[r], 640, 240,
              r == 0 ? QStringLiteral("設　計")
                     : (r == 1 ? QStringLiteral("実　測") : QStringLiteral("差")),
              8.5);
    for (double x : {1560.0, 2190.0, 2835.0})
        vline(d, x, 170, 2190);
    // Pairs each item with the heading printed over its group. The lookup below needs the exact
    // item word; an item not listed here would get no heading.
    const char* groups[][2] = {{"延長", "延　長"},          {"号型", "号　　型"},
                               {"敷砂利", "敷砂利"},        {"舗装工", "舗　装　工"},
                               {"道路側溝", "道 路 側 溝"}, {"横断工", "横　断　工"},
                               {"ブロック", "ブロック積"},  {"ガード", "ｶﾞｰﾄﾞﾚｰﾙ"}};
    for (std::size_t k = 0; k < std::size(Measures); ++k) {
        const Measure& m = Measures[k];
        const double next = k + 1 < std::size(Measures) ? Measures[k + 1].left : right;
        const double w = next - m.left;
        vline(d, next, 600, 2190);
        // The unit goes into the caption only. m.word stays as it is because the field names are
        // built from it. The item 延長 has an empty word and is captioned "m", while the 延長 columns
        // under other items keep their word.
        QString sub = QString::fromUtf8(m.word);
        if (sub == QStringLiteral("厚"))
            sub = QStringLiteral("厚cm");
        else if (sub == QStringLiteral("平積"))
            sub = QStringLiteral("平積㎡");
        else if (sub == QStringLiteral("甲蓋"))
            sub = QStringLiteral("甲蓋枚");
        else if (std::string(m.item) == "延長")
            sub = QStringLiteral("m");
        label(d, QStringLiteral("lblSub%1").arg(k + 1), m.left, 780, w, 240, sub, 8.5);
        // Compared as strings, because comparing the const char pointers would compare addresses
        // instead of the words.
        const bool firstOfGroup = k == 0 || std::string(Measures[k - 1].item) != m.item;
        if (firstOfGroup) {
            double groupRight = next;
            // Extends the heading to the end of the run. For 号型, which starts at k = 1, j goes up
            // to 3 and groupRight becomes Measures[4].left = 5435, so the heading is 5435 - 3525 =
            // 1910 wide.
            for (std::size_t j = k + 1;
                 j < std::size(Measures) && std::string(Measures[j].item) == m.item; ++j)
                groupRight = j + 1 < std::size(Measures) ? Measures[j + 1].left : right;
            for (const auto& g : groups)
                if (std::string(g[0]) == m.item)
                    label(d, QStringLiteral("lblGroup%1").arg(k + 1), m.left, 300,
                          groupRight - m.left, 240, QString::fromUtf8(g[1]), 8.5);
            // The rule at the start of a group runs from the top of the block, through the heading
            // band. Rules between columns of one group start at 600 and so do not cut the heading.
            vline(d, m.left, 170, 2190);
        }
        // Numbers are set to the right and texts centred, with 20 kept free on both sides of the
        // column.
        for (int r = 0; r < 3; ++r)
            field(d, measureField(m, r), m.left + 20, RowTops[r], w - 40, 240, {},
                  m.plain ? Align::Right : Align::Center, 7);
    }

    // Block 2: the road and the gravel tables.
    const double top2 = 2296, bottom2 = 5556;
    hline(d, left, right, top2, 1);
    hline(d, left, right, bottom2, 1);
    vline(d, left, top2, bottom2, 1);
    vline(d, right, top2, bottom2, 1);
    vline(d, 6293 - 20, top2, bottom2, 1);
    label(d, QStringLiteral("lblDouro"), left, 2340, 5850, 240,
          QStringLiteral("道　　　　　　路　　　　　　工　　　　　　（m）"), 8.5);
    label(
        d, QStringLiteral("lblShiki"), 6273, 2340, 9430, 240,
        QStringLiteral("敷　　　　　　　砂　　　　　　　利　　　　　　　工　　　　　　　　　（m）"),
        8.5);
    hline(d, left, right, 2620);
    hline(d, left, right, 3000);
    hline(d, left, right, 3560);
    for (double y : RoadTops)
        hline(d, left, right, y + 380);
    const struct
    {
        const char* text;
        double left, right, top;
    } heads[] = {{"測　点", 450, 1615, 3200},
                 {"巾 （B）", 1615, 3040, 2700},
                 {"c", 3060, 3525, 2700},
                 {"d", 3525, 4010, 2700},
                 {"e", 4010, 4465, 2700},
                 {"f", 4465, 4945, 2700},
                 {"地耐力(コンペネ)", 4945, 6273, 2700},
                 {"測　点", 6293, 7500, 3200},
                 {"巾 （b）", 7500, 8943, 2700},
                 {"路肩巾", 8943, 9465, 2700},
                 {"g", 9465, 10410, 2700},
                 {"h", 10410, 11365, 2700},
                 {"厚", 11365, 11900, 2700},
                 {"左側", 11900, 12840, 2700},
                 {"中心", 12840, 13785, 2700},
                 {"右側", 13785, 14715, 2700},
                 {"平均値", 14715, right, 2700}};
    int headNo = 0;
    for (const auto& h : heads)
        label(d, QStringLiteral("lblHead2_%1").arg(++headNo), h.left, h.top, h.right - h.left, 240,
              QString::fromUtf8(h.text), 8.5);
    // Sub-headings of the second heading line.
    const struct
    {
        const char* text;
        double left;
    } subs[] = {{"設計", 1615},  {"実測", 2070},  {"差", 2520},    {"設計", 4945}, {"実測", 5410},
                {"差", 5800},    {"設計", 7500},  {"実測", 7961},  {"差", 8375},   {"設計", 8943},
                {"実測", 9465},  {"差", 9905},    {"実測", 10410}, {"差", 10835},  {"設計", 11365},
                {"実測", 11900}, {"差", 12330},   {"実測", 12840}, {"差", 13270},  {"実測", 13785},
                {"差", 14215},   {"実測", 14715}, {"差", 15160}};
    int subNo = 0;
    for (std::size_t k = 0; k < std::size(subs); ++k) {
        // A sub-heading stays left of the next one's rule (10 before its
        // column).
        const double next = k + 1 < std::size(subs) ? subs[k + 1].left - 10 : right;
        // The width is 440 unless the next rule is closer. 実測 at 5410 has its neighbour at 5800,
        // so it gets 5790 - 5410 = 380; 差 at 5800 has room up to 7490 and keeps 440.
        label(d, QStringLiteral("lblSub2_%1").arg(++subNo), subs[k].left, 3200,
              std::min(440.0, next - subs[k].left), 240, QString::fromUtf8(subs[k].text), 8.5);
    }
    label(d, QStringLiteral("lblCdef"), 3060, 3080, 600, 220, QStringLiteral("設計"), 8.5);
    // The blanks between the brackets leave room for the field fcdef設計, which lies from 3700 to
    // 4800 inside this label's 3600 to 4900.
    label(d, QStringLiteral("lblCdefKakko"), 3600, 3080, 1300, 220, QStringLiteral("(       )"),
          8.5);
    field(d, QStringLiteral("fcdef設計"), 3700, 3080, 1100, 220, {}, Align::Center, 7);
    for (std::size_t k = 0; k < std::size(RoadColumns); ++k) {
        const double w = widthOf(RoadColumns, k, right);
        // c to f share one design line under their heads: their inner
        // rules start below it.
        // So do the two columns of a measuring point under their one
        // heading 「測　点」.
        const bool secondPoint = RoadColumns[k].format == nullptr && k > 0 && RoadColumns[k - 1].format == nullptr;
        // Both comparisons are strict on purpose: c at 3060 and 地耐力設計 at 4945 begin a new heading,
        // so their left rules start at 3000, while d, e and f start at 3560.
        const bool underCommonLine =
            (RoadColumns[k].left > 3060 && RoadColumns[k].left < 4945) || secondPoint;
        vline(d, RoadColumns[k].left - 10, underCommonLine ? 3560 : 3000, bottom2);
        for (int j = 1; j <= 5; ++j) {
            const bool point = RoadColumns[k].format == nullptr;
            field(d, tableField(RoadColumns[k], j), RoadColumns[k].left, RoadTops[j - 1] + 70, w,
                  240, {}, point ? Align::Left : Align::Right, point ? 7 : 6);
        }
    }

    // Block 3: the cross-section, the notes and the joint table.
    const double top3 = 5641, bottom3 = 8532;
    hline(d, left, right, top3, 1);
    hline(d, left, right, bottom3, 1);
    vline(d, left, top3, bottom3, 1);
    vline(d, right, top3, bottom3, 1);
    auto& picture = d.add<report::Chart>(QStringLiteral("imgMame"), QRectF(645, 6075, 3900, 2010));
    // The callback captures nothing, so it does not depend on locals of buildLayout when it is
    // called later. The section is painted in a rectangle that starts at (0, 0); only the recorder
    // is told the area's position. The painter is declared after its device and so is destroyed
    // first, as Qt requires.
    picture.Draw = [](report::PageCanvas& canvas, const QRectF& area) {
        report::PageRecorder device(canvas, area);
        QPainter p(&device);
        p.setFont(QFont(QStringLiteral("IPAMincho")));
        modA050::paintCrossSection(p, QRectF(0, 0, area.width(), area.height()));
    };
    label(d, QStringLiteral("lblTekiyou"), 4800, 5760, 2800, 240, QStringLiteral("摘　要"), 8.5);
    const struct
    {
        const char* text;
        double left;
    } notes[5] = {{"１） 測定点は、おおむね３００", 4800},
                  {"ｍ毎、敷砂利は１５０ｍ毎", 5100},
                  {"とする。", 5100},
                  {"２） 管理は起点から終点にむか", 4800},
                  {"い行う。", 5100}};
    for (int k = 0; k < 5; ++k)
        label(d, QStringLiteral("lblNote%1").arg(k + 1), notes[k].left, 6165 + k * 405, 3000, 240,
              QString::fromUtf8(notes[k].text), 8.5, Align::Left);
    verticalCaption(d, QStringLiteral("lblMokuti"), QStringLiteral("目地管理"), 7850, 5700, 280,
                    2800, 9);
    vline(d, 7850, top3, bottom3);
    vline(d, 8130, top3, bottom3);
    hline(d, 8130, 11064, 6100);
    const char* jointHeads[4] = {"測　点", "設計", "実測", "差"};
    // The first heading covers both measuring point columns, from 8150 to 9290. That makes four
    // headings over five columns.
    const double jointHeadLeft[4] = {8150, 9310, 9885, 10495};
    const double jointHeadRight[4] = {9290, 9865, 10475, 11064};
    for (int k = 0; k < 4; ++k)
        label(d, QStringLiteral("lblJoint%1").arg(k + 1), jointHeadLeft[k], 5800,
              jointHeadRight[k] - jointHeadLeft[k], 240, QString::fromUtf8(jointHeads[k]), 9);
    // These are the right edges of the four headings, so no rule separates the two measuring point
    // columns.
    for (double x : {9290.0, 9865.0, 10475.0, 11064.0})
        vline(d, x, top3, bottom3);
    for (double y : JointTops)
        hline(d, 8130, 11064, y + 380);
    for (std::size_t k = 0; k < std::size(JointColumns); ++k) {
        const double w = widthOf(JointColumns, k, 11064);
        for (int j = 1; j <= 6; ++j) {
            const bool point = k < 2;
            field(d, tableField(JointColumns[k], j), JointColumns[k].left, JointTops[j - 1] + 60, w,
                  240, {}, point ? Align::Left : Align::Right, point ? 8.5 : 7);
        }
    }

    // The measurer, the row captions of the length block, its length unit
    // and the remarks heading are set in the proportional Mincho.
    for (const char* name : {"f測定者", "lblRow1", "lblRow2", "lblRow3", "lblSub1", "lblTekiyou"})
        control<report::TextControl>(QString::fromUtf8(name))->Font.name =
            QStringLiteral("ＭＳ Ｐ明朝");

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 330);
    field(foot, QStringLiteral("FooterNm"), 9286, 40, 3430, 250, {}, Align::Left, 10);
    field(foot, QStringLiteral("FooterVer"), 12824, 40, 2948, 250, {}, Align::Right, 9);
}

// Returns the status of the first recordset that fails to open, 1 when the sheet has no head
// record, and otherwise the result of outputByMode. Empty length, road or joint recordsets are no
// error: their part of the page stays blank.
long rptA050::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = Mod_DBIO::gfOpenRecordset(
            m_rsHead, modA050::gfGetSqlA050Head(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    // Stops before the body queries are run. ActiveReport_ReportStart relies on this test and
    // reads the head without checking for its end.
    if (m_rsHead->eof())
        return 1;
    // Holds pointers to the members, so the loop below opens the recordsets that
    // ActiveReport_ReportStart reads later.
    const struct
    {
        Mod_DBIO::AdoRecordset* rs;
        std::string sql;
    } bodies[3] = {{&m_rsEncho, modA050::gfGetSqlA050Encho(mtypSheetKey)},
                   {&m_rsDouShiki, modA050::gfGetSqlA050DouShiki(mtypSheetKey)},
                   {&m_rsMokuti, modA050::gfGetSqlA050Mokuti(mtypSheetKey)}};
    for (const auto& b : bodies)
        if (const long status = Mod_DBIO::gfOpenRecordset(*b.rs, b.sql, Mod_DBIO::gAdoCon))
            return status;
    return outputByMode(aenmRpt);
}

// `name` has to be a field that buildLayout created, since the result of the lookup is used
// directly. The value passes through gfNullToStr, so a null column also arrives as text.
void rptA050::setText(const QString& name, const vb::Variant& value)
{
    control<report::Field>(name)->DataValue = Mod_ValCheck::gfNullToStr(value);
}

void rptA050::ActiveReport_DataInitialize()
{
    setUpPage("rptA050");
    // Allows the same report object to deliver its page again on a further run.
    m_delivered = false;
    for (const char* f : {"f測定者", "f路線名", "f巾員", "fcdef設計"})
        control<report::Field>(QString::fromUtf8(f))->DataValue = std::string();
    control<report::Field>(QStringLiteral("f巾員"))->OutputFormat = QString::fromUtf8(Plain1);
    control<report::Field>(QStringLiteral("fcdef設計"))->OutputFormat = QString::fromUtf8(Plain2);
    for (const auto& m : Measures)
        for (int r = 0; r < 3; ++r) {
            auto* f = control<report::Field>(measureField(m, r));
            f->DataValue = std::string();
            // Row 2 is the difference and takes the signed format. Text columns keep the field's
            // own setting and print as stored.
            if (m.plain)
                f->OutputFormat = QString::fromUtf8(r == 2 ? m.diff : m.plain);
        }
    // Generic because the two tables are arrays of different length. `rows` has to match the rows
    // that buildLayout created, as each name is looked up.
    auto clear = [this](const auto& columns, int rows) {
        for (const auto& c : columns)
            for (int j = 1; j <= rows; ++j) {
                auto* f = control<report::Field>(tableField(c, j));
                f->DataValue = std::string();
                if (c.format)
                    f->OutputFormat = QString::fromUtf8(c.format);
            }
    };
    clear(RoadColumns, 5);
    clear(JointColumns, 6);
}

// Copies record by record into the numbered fields. Each loop ends at the form's last row or at
// the end of the recordset, whichever comes first: three road records fill rows 1 to 3 and leave 4
// and 5 empty, and a sixth would not be printed.
void rptA050::ActiveReport_ReportStart()
{
    setText(QStringLiteral("f測定者"), m_rsHead->value("測定者"));
    setText(QStringLiteral("f路線名"), m_rsHead->value("路線名"));
    setText(QStringLiteral("f巾員"), m_rsHead->value("巾員"));
    setText(QStringLiteral("fcdef設計"), m_rsHead->value("cdef設計値"));
    Mod_DBIO::gfCloseRecordset(m_rsHead);

    for (int r = 0; r < 3 && !m_rsEncho->eof(); ++r, m_rsEncho->MoveNext())
        for (const auto& m : Measures)
            setText(measureField(m, r), m_rsEncho->value(m.column));
    Mod_DBIO::gfCloseRecordset(m_rsEncho);

    // One record carries both the road and the gravel values of a row, so the two tables are
    // filled in the same pass.
    for (int j = 1; j <= 5 && !m_rsDouShiki->eof(); ++j, m_rsDouShiki->MoveNext())
        for (const auto& c : RoadColumns)
            setText(tableField(c, j), m_rsDouShiki->value(c.column));
    Mod_DBIO::gfCloseRecordset(m_rsDouShiki);

    for (int j = 1; j <= 6 && !m_rsMokuti->eof(); ++j, m_rsMokuti->MoveNext())
        for (const auto& c : JointColumns)
            setText(tableField(c, j), m_rsMokuti->value(c.column));
    Mod_DBIO::gfCloseRecordset(m_rsMokuti);
}

void rptA050::ActiveReport_FetchData(bool& eof)
{
    // Hands out the old flag before setting it: the first call reports eof = false and yields the
    // single detail section, the next one reports true and ends the report.
    eof = m_delivered;
    m_delivered = true;
}
