/*
 * Builds and runs the entry form for one levelling record sheet: two halves with four stacked
 * foresight grids and plan charts apiece, plus a topsoil grid and a levee grid. The constructor
 * creates and wires the controls; gfFormShow then loads the reference values, binds the controls
 * to their recordsets and shows the form only when every load has succeeded. A typed foresight is
 * checked, saved and recounted into count, average and sum, which recolours the grids, redraws the
 * charts and moves the finished height. Topsoil and levee cells are saved through their sheet
 * links instead. Handlers that react to entries return early while an EventLock is held, so
 * loading and corrections made by code are not taken for typing.
 */
#include "sheets/landlevel/A090/frmA090.h"

#include "sheets/landlevel/A090/rptA090.h"
#include "sheets/family/PrintCuts.h"

#include "chart/Chart.h"
#include "core/KeptValues.h"
#include "core/MOD_ADO.h"
#include "core/Mod_Chart.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "forms/EditEnd.h"
#include "forms/TabChain.h"
#include "ctlSheetLink.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/landlevel/A090/LeveeSection.h"
#include "sheets/landlevel/A090/modA090.h"
#include "sheets/landlevel/A090/modA090Check.h"
#include "vb/Conversions.h"
#include "forms/PictureBox.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <iterator>
#include <vector>

namespace {

using family::newLabel;
using family::numberText;

constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
// The four arrow codes run from 37 to 40 without a gap; blockKeys tests them as one range from
// KeyLeft to KeyDown.
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyRight = 39;
constexpr int KeyDown = 40;
constexpr long Red = 255;
constexpr long Black = 0;
constexpr double FsBound = 999.999; // the largest foresight the grids keep, in m
// Sum of the parts placed in buildHalf: BodyWidth 571, a gap of 5 and the survey frame of 215 make
// 791. Changing one of them means changing this too.
constexpr int HalfWidth = 791; // the foresight block, a gap and the survey column
// The foresight grids and charts; nine points whole beside the row head.
constexpr int BodyWidth = 571; // nine foresights of full length (-999.999) side by side
constexpr int FsHead = 52; // the foresight grids' row head "ＦＳ(ｍ)"

// Index order shared with HeadCaptions, the rows of headBoxFormat and Half::numHead, so an entry
// can only move in all four together. Indexes 3 to 7 are the computed ones: 3 is 1 plus 2, 4 to 6
// come from the foresights, and 7 is 3 minus 6.
const char* const HeadFields[10] = {"面積", "BMORTPCH", "BS",     "IH",       "FS合計",
                                    "n_",   "FS平均",   "仕上高", "長辺方向", "短辺方向"};
const char* const HeadCaptions[10] = {
    "Ａ＝", "ＢＭｏｒＴＰＣＨ＝", "ＢＳ＝",   "ＩＨ＝",   "ΣＦＳ＝",
    "1～",  "ＦＳ平均",           "仕上高＝", "長辺方向", "短辺方向"};


bool isNumber(const vb::Variant& v)
{
    // Null and Empty are ruled out first, because Visual Basic's IsNumeric accepts Empty as a
    // number and an unfilled value would then be calculated with as zero.
    return !v.isNull() && !v.isEmpty() && vb::IsNumeric(v);
}

// The plan below the foresight grids: per group a strip "測点" with the
// group's point numbers over the chart, the marks of the tolerance band at
// the chart's left, and the canal side along the plan's left edge.
constexpr int PlanTop = 202;
constexpr int PlanCaption = 18; // the vertical caption's column
constexpr int MarkWidth = 40;   // "測点" and the marks "+5cm" / "0cm" / "-5cm"
constexpr int ChartLeft = PlanCaption + MarkWidth + 2;
constexpr int StripHeight = 14;
constexpr int ChartPixels = 48;
constexpr int GroupPitch = StripHeight + ChartPixels + 2;

// Works on a copy of the widget's font, so the widget itself and its other children keep their
// size.
QFont smallFont(const QWidget& w)
{
    QFont f = w.font();
    f.setPointSizeF(7);
    return f;
}

} // namespace

// Builds group g (0 to 3) of half h's plan: the number strip, the chart under it and the three
// marks at its left. The body frame is the parent and owns all of it; the returned pointer is for
// Half::chBody, through which msJudgeGroup fills the chart.
chart::Chart* frmA090::buildPlanGroup(QWidget* body, int h, int g)
{
    const QString side = h == 0 ? QStringLiteral("L") : QStringLiteral("R");
    // The pitch is 14 + 48 + 2 = 64, so the last group starts at 202 + 3 * 64 = 394 and its chart
    // ends at 456, just inside the body frame's height of 460.
    const int top = PlanTop + g * GroupPitch;
    const int chartWidth = BodyWidth - ChartLeft;
    const QFont font = smallFont(*body);
    // Callers give only the horizontal alignment; the vertical centring is added here.
    auto small = [&](const QString& name, const QString& text, const QRect& r, Qt::Alignment a) {
        QLabel* l = newLabel(body, name, text, r);
        l->setFont(font);
        l->setAlignment(a | Qt::AlignVCenter);
    };
    small(QStringLiteral("lblChSokuten_%1_%2").arg(h).arg(g), QStringLiteral("測点"),
          QRect(PlanCaption, top, MarkWidth, StripHeight), Qt::AlignHCenter);
    // Point i of the group stands over its chart row's slot.
    for (int i = 1; i <= 9; ++i) {
        // Multiplying before dividing spreads the remainder of 511 / 9 over the slots. Point 2
        // starts at 60 + 56 = 116 and point 9 ends at 60 + 511 = 571, the body's right edge;
        // taking the width from the next slot's start leaves no gaps between labels.
        const int left = ChartLeft + (i - 1) * chartWidth / 9;
        small(QStringLiteral("lblChNo_%1_%2").arg(h).arg(9 * g + i), QString::number(9 * g + i),
              QRect(left, top, ChartLeft + i * chartWidth / 9 - left, StripHeight),
              Qt::AlignHCenter);
    }
    auto* ch = new chart::Chart(body);
    ch->setObjectName(QStringLiteral("ch%1Body_%2").arg(side).arg(g));
    ch->setGeometry(ChartLeft, top + StripHeight, chartWidth, ChartPixels);
    // The look of the chart is set in modA090Check, not here; gfFormShow adds the plot area and
    // marker settings before the data comes in.
    modA090Check::designChart(*ch);
    // The band's marks meet their values on the -10 to +10 scale.
    const char* marks[3] = {"+5cm", "0cm", "-5cm"};
    for (int m = 0; m < 3; ++m) {
        // With 48 pixels for +10 down to -10, the marks fall at 12, 24 and 36 pixels, which are
        // +5, 0 and -5. Each label is 12 pixels high and is raised by 6 to centre on its value.
        const int y = top + StripHeight + ChartPixels * (m + 1) / 4;
        small(QStringLiteral("lblMark_%1_%2_%3").arg(h).arg(g).arg(m), QString::fromLatin1(marks[m]),
              QRect(PlanCaption, y - ChartPixels / 8, MarkWidth, ChartPixels / 4), Qt::AlignRight);
    }
    return ch;
}

namespace {

// The formats and range of a head number box of one half: the display
// format, the input format ("" for none) and the bound of the range (0: the
// input format's own).
struct HeadBoxFormat
{
    const char* display;
    const char* input;
    double bound;
};

// The index must be 0 to 9 in HeadFields order. The tables are static, so the returned reference
// stays valid after the call.
const HeadBoxFormat& headBoxFormat(int half, int index)
{
    // Only the area, index 0, has bound 0 and so gets no setRange call. The entries with an empty
    // input format are the computed boxes, 3 to 7.
    static const HeadBoxFormat left[10] = {
        {"###0.000;-###0.000;;0", "####.###", 0},                   // 面積
        {"####0.000;-####0.000;;0", "#####.###", 99999.999},        // BMORTPCH
        {"####0.000;-####0.000;;0", "#####.###", 99999.999},        // BS
        {"######0.000;-######0.000;;0", "", 9999999.999},           // IH
        {"########0.000;-########0.000;;0", "", 99999999.999},      // FS合計
        {"#0;-#0;;0", "", 99},                                      // n_
        {"######0.000;-######0.000;;0", "", 99999999.999},          // FS平均
        {"######0.000;-######0.000;;0", "", 99999999.999},          // 仕上高
        {"####0.000;-####0.000;;0", "#####.###", 99999.999},        // 長辺方向
        {"####0.000;-####0.000;;0", "#####.###", 99999.999},        // 短辺方向
    };
    // Not a copy of the left table: the foresight sum is bounded at 999999.999 here against
    // 99999999.999 on the left, and the area, BM and BS take other input formats.
    static const HeadBoxFormat right[10] = {
        {"####0.000;-####0.000;;0", "#####.###", 0},
        {"####0.000;-####0.000;;0", "####0.000", 99999.999},
        {"####0.000;-####0.000;;0", "####0.000", 99999.999},
        {"######0.000;-######0.000;;0", "", 9999999.999},
        {"######0.000;-######0.000;;0", "", 999999.999},
        {"#0;-#0;;0", "", 99},
        {"######0.000;-######0.000;;0", "", 99999999.999},
        {"######0.000;-######0.000;;0", "", 99999999.999},
        {"####0.000;-####0.000;;0", "#####.###", 99999.999},
        {"####0.000;-####0.000;;0", "#####.###", 99999.999},
    };
    return half == 0 ? left[index] : right[index];
}

} // namespace

frmA090::frmA090(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA090"));
    auto* page = new QFrame(this);
    page->setObjectName(QStringLiteral("fraPage"));
    page->setGeometry(2 * HalfWidth - 120, 4, 110, 24);
    lblPage = newLabel(page, QStringLiteral("lblPage"), QStringLiteral("999"), QRect(0, 2, 50, 20));
    newLabel(page, QStringLiteral("lblPagemei"), QStringLiteral("ページ"), QRect(54, 2, 50, 20));
    buildHalf(0, 0);
    // The right half must be built before buildHyodoKeihan, which looks up that half's survey
    // frame and continues below the height left in m_surveyBottom.
    buildHalf(1, HalfWidth + 10);
    buildHyodoKeihan(HalfWidth + 10, 560);
    buildFooter(760, 2 * HalfWidth + 10, lblFoodNm, lblFoodVer);
    resize(2 * HalfWidth + 10, 790);

    // Each half as its survey is read: the plot, the measurer, the BM
    // height and BS and the plot's sides before the foresights (the boxes
    // stand to the right of the grids, so placing alone would put the grids
    // first); the computed boxes are no stops.
    std::vector<QWidget*> order;
    // Left half first, then right. Within a half the order is plot, area, measurer, BM height, BS,
    // the two sides and then the four foresight grids from top to bottom.
    for (const Half& half : m_half) {
        order.insert(order.end(), {half.txtKouku, half.numHead[0], half.dbcSokutei, half.numHead[1],
                                   half.numHead[2], half.numHead[8], half.numHead[9]});
        order.insert(order.end(), std::begin(half.sprBody), std::end(half.sprBody));
    }
    // The topsoil and levee controls come last, after both halves.
    order.insert(order.end(), {numHyodoPlan, sprHyodo, sprKeihan});
    forms::setTabChain(order);
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA090 layout;
        family::tellPrintCuts(*this, {&layout},
                              {{QStringLiteral("txtLKouku"), QStringLiteral("f耕区番号1")},
                               {QStringLiteral("txtRKouku"), QStringLiteral("f耕区番号2")},
                               {QStringLiteral("dbcLSokutei"), QStringLiteral("f測定者1")},
                               {QStringLiteral("dbcRSokutei"), QStringLiteral("f測定者2")}});
        // The topsoil's stations print one to a narrow box.
        family::tellPrintCuts(*sprHyodo, {&layout}, [](long c, long r) {
            // Row 1 holds the station names, and column c maps to the page field numbered c. Row
            // 2, the thickness, gets an empty name and so is tied to no page field.
            return r == 1 ? QStringLiteral("f測点%1").arg(c) : QString();
        });
    }
}

frmA090::~frmA090()
{
    // C++ destroys a class's members before its base class deletes the child widgets. The bound
    // controls point at recordsets and grid sources kept in this form, so they have to go first or
    // they would outlive their data.
    deleteControlsBeforeData();
}

// Builds one half at horizontal offset left; h is 0 for the left and 1 for the right. Pointers go
// into m_half[h], which the load, judge and key methods use later, and the record bindings are
// made only in mfLoadHalf.
void frmA090::buildHalf(int h, int left)
{
    Half& half = m_half[h];
    // The letter becomes part of the object names, and the constructor's print-cut table names
    // txtLKouku, dbcRSokutei and the like. Renaming here without changing that table breaks the
    // pairing.
    const QString side = h == 0 ? QStringLiteral("L") : QStringLiteral("R");
    auto* title = newLabel(this, QStringLiteral("lblTitle_%1").arg(h),
                           h == 0 ? QStringLiteral("基 盤 整 地 工 出 来 形 管 理 表")
                                  : QStringLiteral("整 地 工 出 来 形 管 理 表"),
                           QRect(left, 28, HalfWidth, 26));
    QFont tf = title->font();
    tf.setPointSize(14);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);

    auto* line = new QFrame(this);
    // Frames are numbered in pairs: 2h is the heading line and 2h + 1 the survey column, so the
    // right half has 2 and 3. buildHyodoKeihan finds its column by the name fraHead_3.
    line->setObjectName(QStringLiteral("fraHead_%1").arg(2 * h));
    line->setGeometry(left, 58, HalfWidth, 28);
    newLabel(line, QStringLiteral("lblKouku_%1").arg(h), QStringLiteral("耕区番号"),
             QRect(0, 4, 60, 20));
    half.txtKouku = new input::TextBox(line);
    half.txtKouku->setObjectName(QStringLiteral("txt%1Kouku").arg(side));
    half.txtKouku->setGeometry(62, 2, 110, 24);
    // Makes head box i, applies its formats and range from headBoxFormat and stores it in
    // numHead[i]. It is called once for each index from 0 to 9, so the array is complete before
    // the signals are connected below.
    auto box = [&](QWidget* parent, int i, const QRect& r) {
        auto* b = new input::NumberBox(parent);
        b->setObjectName(QStringLiteral("num%1Head_%2").arg(side).arg(i));
        b->setGeometry(r);
        const HeadBoxFormat& f = headBoxFormat(h, i);
        b->setDisplayFormat(f.display);
        if (*f.input)
            b->setInputFormat(f.input);
        if (f.bound > 0)
            b->setRange(-f.bound, f.bound);
        // Click focus still lets a user select and copy a computed value, while Tab passes over
        // it.
        if (i >= 3 && i <= 7) {
            // Computed: grey and out of the Tab order.
            b->setStyleSheet(QStringLiteral("background: rgb(224,224,224)"));
            b->setFocusPolicy(Qt::ClickFocus);
        }
        half.numHead[i] = b;
        return b;
    };
    newLabel(line, QStringLiteral("lblMenseki_%1").arg(h), QStringLiteral("Ａ＝"),
             QRect(180, 4, 30, 20));
    box(line, 0, QRect(212, 2, 100, 24));
    newLabel(line, QStringLiteral("lblM2_%1").arg(h), QStringLiteral("ｍ2"), QRect(314, 4, 24, 20));
    newLabel(line, QStringLiteral("lblSokutei_%1").arg(h), QStringLiteral("測定者"),
             QRect(350, 4, 50, 20));
    half.dbcSokutei = new input::DataCombo(line);
    half.dbcSokutei->setObjectName(QStringLiteral("dbc%1Sokutei").arg(side));
    half.dbcSokutei->setGeometry(402, 2, 230, 24);
    // Editable, so that a name missing from the list can still be typed.
    half.dbcSokutei->setEditable(true);

    auto* body = new QFrame(this);
    body->setObjectName(QStringLiteral("fraBody_%1").arg(h));
    body->setGeometry(left, 90, BodyWidth, 460);
    for (int g = 0; g < 4; ++g) {
        auto* spr = new grid::Spread(body);
        spr->setObjectName(QStringLiteral("spr%1Body_%2").arg(side).arg(g));
        spr->setMaxCols(9);
        spr->setMaxRows(1);
        spr->view()->verticalHeader()->setFixedWidth(FsHead);
        // The block's heading line numbers its points under "測点".
        grid::setCornerText(*spr, QStringLiteral("測点"));
        spr->SetText(0, 1, QStringLiteral("ＦＳ(ｍ)"));
        // The nine points share the grid's width beside the row head, so a
        // foresight such as 1.180 shows whole.
        const double chars =
            ((BodyWidth - FsHead - 2) / 9 - 6) / double(spr->fontMetrics().horizontalAdvance(QLatin1Char('0')));
        // By the constants above a point gets (571 - 52 - 2) / 9 = 57 pixels in whole-number
        // division, less 6 is 51. Dividing by the width of a zero turns this into column width in
        // digits.
        for (long c = 1; c <= 9; ++c) {
            spr->setColWidth(c, chars);
            spr->setCol(c);
            // The four grids cover the fields FS1 to FS36 of one record: grid g, column c is 9 * g
            // + c, so column 1 of the second grid is FS10.
            spr->setDataField(QStringLiteral("FS%1").arg(9 * g + c));
        }
        // A foresight of 1000 m or more is no reading the grid keeps: it is
        // refused as typed, with the range the grid keeps.
        spr->setCol(-1);
        // Column and row -1 address the whole grid, so the float settings that follow hold for all
        // nine cells.
        spr->setRow(-1);
        spr->setTypeFloatMin(-FsBound);
        spr->setTypeFloatMax(FsBound);
        // A foresight with more decimals than its three is refused as the
        // digit check reports it, never rounded into another reading.
        spr->setRefusingExtraDecimals(true);
        // The nine points are all in view: no scrolling inside the grid.
        spr->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        spr->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        spr->setGeometry(0, g * 50, BodyWidth, 48);
        half.sprBody[g] = spr;
        // The half's title tells its points from the other half's: the
        // leaving question names a value by it.
        keptvalues::tieCaption(*title, *spr);
        // Grid g and chart g of a half always show the same nine points; msJudgeGroup relies on
        // the shared index.
        half.chBody[g] = buildPlanGroup(body, h, g);
        // The slots capture h and g by value, since they run long after this loop has ended, and
        // look the controls up again through m_half.
        connect(spr, &grid::Spread::evChange, this,
                [this, h, g](long c, long r) { guard([&] { sprBody_Change(h, g, c, r); }); });
        // The key code is passed by reference: a handler sets it to 0 to keep the grid from acting
        // on the key as well.
        connect(spr, &grid::Spread::evKeyDown, this,
                [this, h, g](int& k, int s) { guard([&] { sprBody_KeyDown(h, g, k, s); }); });
        connect(spr, &grid::Spread::evGotFocus, this, [this, h, g] {
            guard([&] {
                setIme(3);
                // The grid already has the focus here, so the cell is only scrolled into view;
                // asking for the focus again would be pointless.
                msShowFsCell(h, g, false);
                // Record 1 of the reference values holds the levelness limits that msJudgeGroup
                // judges the foresights by; records 2 to 4 belong to the levee's columns.
                dispKijunti(mudtKijunti[1]);
            });
        });
        connect(spr, &grid::Spread::evEditMode, this, [spr](long c, long r, int m, bool) {
            Mod_Spread::gsSelectCellText(*spr, c, r, m);
        });
        connect(spr, &grid::Spread::evLeaveCell, this,
                [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
        connect(spr, &grid::Spread::evRightClick, this,
                [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
    }

    // The plan's canal side along the left edge of the four charts.
    auto* canal = newLabel(body, QStringLiteral("lblYousui_%1").arg(h),
                           QStringLiteral("用　　　　水　　　　路　　　　側"),
                           QRect(0, PlanTop, PlanCaption, 4 * GroupPitch - 2));
    canal->setWordWrap(true);
    canal->setAlignment(Qt::AlignCenter);

    auto* survey = new QFrame(this);
    survey->setObjectName(QStringLiteral("fraHead_%1").arg(2 * h + 1));
    survey->setGeometry(left + BodyWidth + 5, 90, 215, 460);
    // Display order of the HeadFields indexes. The loop runs over the first eight only: 5, the
    // count, gets its box beside the sum's caption below, and 0, the area, already stands on the
    // heading line.
    const int order[9] = {1, 2, 3, 4, 6, 7, 8, 9, 5};
    int y = 0;
    for (int k = 0; k < 8; ++k) {
        const int i = order[k];
        newLabel(survey, QStringLiteral("lblHead_%1_%2").arg(h).arg(i),
                 QString::fromUtf8(HeadCaptions[i]), QRect(0, y + 2, 110, 20));
        box(survey, i, QRect(112, y, 84, 24));
        newLabel(survey, QStringLiteral("lblM_%1_%2").arg(h).arg(i), QStringLiteral("ｍ"),
                 QRect(198, y + 2, 16, 20));
        if (i == 4) {
            // "ΣＦＳ 1～[n]": the count beside the sum.
            y += 26;
            newLabel(survey, QStringLiteral("lblN_%1").arg(h), QStringLiteral("1～"),
                     QRect(0, y + 2, 30, 20));
            box(survey, 5, QRect(32, y, 40, 24));
        }
        // Rows are 26 apart. Eight boxes, the count's line and the standard's line bring y to 260,
        // so m_surveyBottom becomes 286, where the topsoil's labels continue in the right half.
        y += 26;
        if (i == 7) {
            newLabel(survey, QStringLiteral("lblKijun_%1").arg(h),
                     QStringLiteral("管理基準 27点/3000ｍ"), QRect(0, y + 2, 210, 20));
            y += 26;
        }
    }
    newLabel(survey, QStringLiteral("lblKinpei_%1").arg(h),
             QStringLiteral("均平度規格値 u.Ｌ＝±５cm"), QRect(0, y + 2, 210, 20));
    m_surveyBottom = y + 26;

    for (int i = 0; i < 10; ++i) {
        input::NumberBox* b = half.numHead[i];
        // Every box reports here, but msHeadChange acts only on indexes 1, 2 and 4. The computed
        // boxes can therefore be set from code without starting a loop of changes.
        connect(b, &input::EditBox::evChange, this,
                [this, h, i] { guard([&] { msHeadChange(h, i); }); });
        connect(b, &input::EditBox::evGotFocus, this, [this, b] {
            guard([&] {
                b->selectAll();
                Mod_Common::gsClearStatusBar();
                showControl(*b, 0, 0);
            });
        });
        // Head numbers are written to the record when a box is left, not at each keystroke.
        connect(b, &input::EditBox::evLostFocus, this,
                [this, h] { guard([&] { MOD_ADO::gsUpdateAdodc(m_half[h].adoHead[0]); }); });
    }
    // Unlike the number boxes, the plot number is stored with each change. The lock test keeps the
    // binding in mfLoadHalf from writing back what was just read.
    connect(half.txtKouku, &input::EditBox::evChange, this, [this, h] {
        guard([&] {
            if (!mblnEventLock)
                MOD_ADO::gsUpdateAdodc(m_half[h].adoHead[0]);
        });
    });
    connect(half.txtKouku, &input::EditBox::evGotFocus, this, [this, h] {
        guard([&] {
            Mod_Common::gsClearStatusBar();
            showControl(*m_half[h].txtKouku, 2, 2);
            setIme(3);
        });
    });
    // The measurer's focus clears the limits a grid left in the status bar.
    connect(half.dbcSokutei, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    // The box handed over, the BM height, is the one that follows the measurer in the Tab order.
    wireMeasurerCombo(*half.dbcSokutei, half.adoHead[0], adoSokutei,
                      [this, h] { return m_half[h].numHead[1]; });
}

// Builds the topsoil and levee blocks at the given corner and wires them. Part of the topsoil's
// boxes go into the right half's survey frame, so buildHalf(1) has to have run before.
void frmA090::buildHyodoKeihan(int left, int top)
{
    auto* fraHyodo = new QFrame(this);
    fraHyodo->setObjectName(QStringLiteral("fraHyodo"));
    fraHyodo->setGeometry(left, top, HalfWidth, 80);
    newLabel(fraHyodo, QStringLiteral("lblHyodo"), QStringLiteral("表 土 厚 （設計厚 H="),
             QRect(0, 2, 150, 20));
    // The topsoil's standard, limit and average stand in the right half's
    // survey column, below its levelling standard.
    auto* survey = findChild<QFrame*>(QStringLiteral("fraHead_3"));
    // Starts at 286 and moves down 26 for each line; the last one, at 390, still ends inside the
    // survey frame's height of 460.
    int y = m_surveyBottom;
    // Boxes for centimetre values with one decimal. A computed box is greyed, skipped by Tab and
    // given no input format.
    auto numBox = [&](QWidget* parent, const char* name, const QRect& r, bool computed) {
        auto* b = new input::NumberBox(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(r);
        b->setDisplayFormat("####0.0;-####0.0;;0");
        // One decimal is what is typed: a second is refused, not rounded.
        if (!computed)
            b->setInputFormat("###.#");
        b->setRange(-99999.9, 99999.9);
        if (computed) {
            b->setStyleSheet(QStringLiteral("background: rgb(224,224,224)"));
            b->setFocusPolicy(Qt::ClickFocus);
        }
        return b;
    };
    numHyodoPlan = numBox(fraHyodo, "numHyodoPlan", QRect(152, 0, 60, 24), false);
    newLabel(fraHyodo, QStringLiteral("lblHyodoCm"), QStringLiteral("cm）"), QRect(214, 2, 40, 20));
    newLabel(survey, QStringLiteral("lblHyodoKijun"), QStringLiteral("管理基準 9点/3000m2"),
             QRect(0, y + 2, 210, 20));
    y += 26;
    newLabel(survey, QStringLiteral("lblHyodoKikaku"), QStringLiteral("管理規格値"),
             QRect(0, y + 2, 72, 20));
    newLabel(survey, QStringLiteral("lblH5"), QStringLiteral("(H-5)="), QRect(74, y + 2, 46, 20));
    numH5 = numBox(survey, "numH5", QRect(122, y, 66, 24), true);
    // Stored nowhere: the page prints 設計厚 - 5, so a typed value would
    // show a number that neither stays nor prints.
    numH5->setReadOnly(true);
    newLabel(survey, QStringLiteral("lblH5Cm"), QStringLiteral("cm"), QRect(190, y + 2, 24, 20));
    y += 26;
    newLabel(survey, QStringLiteral("lblHyodoAve"), QStringLiteral("表土厚平均"),
             QRect(0, y + 2, 80, 20));
    numHyodoAve = numBox(survey, "numHyodoAve", QRect(92, y, 96, 24), true);
    // The average gets a wider format and range than numBox sets by default.
    numHyodoAve->setDisplayFormat("#######0.0;-#######0.0;;0");
    numHyodoAve->setRange(-9999999.9, 9999999.9);
    newLabel(survey, QStringLiteral("lblHyodoAveCm"), QStringLiteral("cm"),
             QRect(190, y + 2, 24, 20));
    y += 26;
    newLabel(survey, QStringLiteral("lblIti"), QStringLiteral("位　置"), QRect(0, y + 2, 60, 20));
    y += 26;
    newLabel(survey, QStringLiteral("lblKeihanKikaku"), QStringLiteral("管理規格値 は-5cmとする"),
             QRect(0, y + 2, 210, 20));
    sprHyodo = new grid::Spread(fraHyodo);
    sprHyodo->setObjectName(QStringLiteral("sprHyodo"));
    // Twelve stations side by side: row 1 takes the station name and row 2 its thickness.
    // msHyodoAverage and the print-cut rule depend on this layout.
    sprHyodo->setMaxCols(12);
    sprHyodo->setMaxRows(2);
    sprHyodo->view()->horizontalHeader()->hide();
    sprHyodo->view()->verticalHeader()->setFixedWidth(80);
    sprHyodo->SetText(0, 1, QStringLiteral("測点"));
    sprHyodo->SetText(0, 2, QStringLiteral("表土厚(cm)"));
    for (long c = 1; c <= 12; ++c)
        sprHyodo->setColWidth(c, 4.2);
    sprHyodo->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sprHyodo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sprHyodo->setGeometry(0, 28, HalfWidth, 50);

    newLabel(this, QStringLiteral("lblKeihan"), QStringLiteral("畦畔工管理"),
             QRect(left, top + 90, 90, 20));
    // The picture of the levee section on the form, drawn as its page does.
    auto* pic = new forms::PictureBox(this, [](QPainter& p, const QRectF& box) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(box, Qt::white);
        modA090::paintLeveeSection(p, box.adjusted(2, 2, -2, -2));
    });
    pic->setObjectName(QStringLiteral("picMame"));
    pic->setGeometry(left + 100, top + 86, 180, 92);
    auto* fraKeihan = new QFrame(this);
    fraKeihan->setObjectName(QStringLiteral("fraKeihan"));
    fraKeihan->setGeometry(left + 300, top + 86, 230, 100);
    sprKeihan = new grid::Spread(fraKeihan);
    sprKeihan->setObjectName(QStringLiteral("sprKeihan"));
    sprKeihan->setMaxCols(3);
    sprKeihan->setMaxRows(3);
    sprKeihan->view()->verticalHeader()->setFixedWidth(50);
    grid::setCornerText(*sprKeihan, QStringLiteral("項目"));
    const char* items[3] = {"a", "b", "c"};
    const char* rows[3] = {"設計", "実測", "差"};
    // The grid is three by three, so one counter serves both headings: c as a column picks the
    // item a, b or c, and as a row picks design, measured or difference.
    for (long c = 1; c <= 3; ++c) {
        sprKeihan->SetText(c, 0, QString::fromLatin1(items[c - 1]));
        sprKeihan->SetText(0, c, QString::fromUtf8(rows[c - 1]));
        sprKeihan->setColWidth(c, 6.6); // the three fit the grid: it has no scroll bar
    }
    sprKeihan->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sprKeihan->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sprKeihan->setGeometry(0, 0, 230, 100);
    // The first link saves the topsoil grid and the second the levee grid. Both have to exist
    // before gfFormShow loads data through them.
    ctlSheetLink1 = family::newSheetLink(this, QStringLiteral("ctlSheetLink1"));
    ctlSheetLink2 = family::newSheetLink(this, QStringLiteral("ctlSheetLink2"));

    connect(numHyodoPlan, &input::EditBox::evChange, this, [this] {
        guard([&] {
            const vb::Variant v = numHyodoPlan->Value();
            // A design thickness of 15.0 shows a lower limit of 10.0; a cleared one empties the
            // limit instead of showing -5.
            numH5->setValue(isNumber(v) ? vb::Variant(vb::CDbl(v) - 5) : vb::Variant::null());
        });
    });
    // The design thickness comes into view with its heading line, and the
    // status bar keeps no grid's limits beside it.
    connect(numHyodoPlan, &input::EditBox::evGotFocus, this, [this, fraHyodo] {
        guard([&] {
            Mod_Common::gsClearStatusBar();
            // Positions are turned into twips, 15 to a pixel at 96 dpi. The top comes from the
            // frame, not from the box, so that the heading beside it scrolls into view too; the
            // box's 24 pixels become 360.
            const QPoint frame = fraHyodo->mapTo(this, QPoint(0, 0));
            long v = 0, h = 0;
            Mod_Scroll::gsScrollToControl(frame.y() * 15, (numHyodoPlan->geometry().bottom() + 1) * 15,
                                          v, (frame.x() + numHyodoPlan->x()) * 15,
                                          numHyodoPlan->width() * 15, h);
        });
    });
    // The same record holds the topsoil average, which msHyodoAverage stores by itself.
    connect(numHyodoPlan, &input::EditBox::evLostFocus, this,
            [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoKeihan_HEAD); }); });
    connect(sprHyodo, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprHyodo_Change(c, r); }); });
    connect(sprKeihan, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprKeihan_Change(c, r); }); });
    // The last argument asks blockKeys for a new average after a deletion, which only the topsoil
    // grid needs.
    connect(sprHyodo, &grid::Spread::evKeyDown, this, [this](int& k, int s) {
        guard([&] { blockKeys(*sprHyodo, *ctlSheetLink1, k, s, true); });
    });
    connect(sprKeihan, &grid::Spread::evKeyDown, this, [this](int& k, int s) {
        guard([&] {
            blockKeys(*sprKeihan, *ctlSheetLink2, k, s, false);
            // Called after the key has been handled, so the limits shown are those of the column
            // the cursor has reached.
            msDispKeihanKijunti();
        });
    });
    for (grid::Spread* spr : {sprHyodo, sprKeihan}) {
        connect(spr, &grid::Spread::evGotFocus, this, [this] {
            guard([&] {
                setIme(3);
                msDispKeihanKijunti();
            });
        });
        connect(spr, &grid::Spread::evLeaveCell, this,
                [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
        connect(spr, &grid::Spread::evRightClick, this,
                [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
        connect(spr, &grid::Spread::evEditMode, this, [spr](long c, long r, int m, bool) {
            Mod_Spread::gsSelectCellText(*spr, c, r, m);
        });
    }
    // A click inside a grid that already has the focus raises no focus event, so the limits are
    // renewed here as well.
    connect(sprKeihan, &grid::Spread::evClick, this,
            [this](long, long) { guard([&] { msDispKeihanKijunti(); }); });
    connect(sprKeihan, &grid::Spread::evCustomFunction, this,
            [this](const QString& name, int count, long c, long r, int& status) {
                // The difference row's formula is set in gfFormShow after the custom functions are
                // added; calls by name arrive here, and the outcome goes back through status.
                guard([&] { Mod_Spread::gsCustomFunction(*sprKeihan, name, count, c, r, status); });
            });
}

// Loads the sheet given by the three key parts and shows it. Returns 0 on success; the first
// failing step returns its status at once and the form stays hidden, so nobody sees or edits a
// half-bound sheet.
long frmA090::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The first argument of each registration is the number that the digit checks are called with
    // later: 0 to 3 for the foresight grids of either half, 4 for the topsoil and 5 for the levee.
    // Old entries are cleared first because the form can be shown more than once.
    Mod_Spread::gsClearDigitSpecs();
    for (int g = 0; g < 4; ++g)
        Mod_Spread::gfRegistRowDigit(g, 1, 4, 3);
    Mod_Spread::gfRegistRowDigit(4, 2, 4, 1);
    for (long c = 1; c <= 3; ++c)
        Mod_Spread::gfRegistColDigit(5, c, 4, 1);
    hide();
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    // No message: a missing reference value keeps the form closed.
    if (const long status = modA090Check::gfGetKijyunA090(mudtKijunti, mtypSheetKey))
        return status;
    // The charts are prepared before mfLoadHalf, which already draws the first judgement into
    // them.
    for (Half& half : m_half)
        for (chart::Chart* ch : half.chBody) {
            Mod_Chart::gsSetChartPlotArea(*ch);
            Mod_Chart::gsSetChartMarker(*ch, 1);
        }
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    {
        // Binding puts values into boxes and grids, and without the lock the change handlers would
        // take them for entries, recount and write back. The lock ends with the block, also on an
        // early return.
        EventLock lock(*this);
        for (int h = 0; h < 2; ++h)
            if (const long status = mfLoadHalf(h))
                return status;
        // Runs after both halves are loaded, because each combo is bound to its half's head
        // record.
        for (Half& half : m_half)
            if (const long status =
                    Mod_Common::gfBindSokuteisyaList(*half.dbcSokutei, half.adoHead[0], adoSokutei))
                return status;
        if (const long status = mfLoadHyodoKeihan())
            return status;
    }
    // The custom functions have to be known before the formula that is set next.
    Mod_Spread::gsAddCustomFunction(*sprKeihan);
    // Column -1 puts the formula in row 3 of all columns. It gives measured minus design, so 30.0
    // designed and 28.0 measured show -2.0, and stays blank until both are filled.
    Mod_Spread::gsSetCellFormula(
        *sprKeihan, -1, 3,
        QStringLiteral("if(isempty(#1)=1|isempty(#2)=1,\"\",CDbl(#2)-CDbl(#1))"));
    std::vector<grid::Spread*> grids;
    for (Half& half : m_half)
        for (grid::Spread* spr : half.sprBody)
            grids.push_back(spr);
    {
        // A correction that a digit check makes to loaded data must not run the change handlers,
        // so the lock is taken again.
        EventLock lock(*this);
        for (int h = 0; h < 2; ++h)
            for (int g = 0; g < 4; ++g)
                Mod_Spread::gsCheckAllDigits(*m_half[h].sprBody[g], g);
        Mod_Spread::gsCheckAllDigits(*sprHyodo, 4);
        Mod_Spread::gsCheckAllDigits(*sprKeihan, 5);
    }
    grids.push_back(sprHyodo);
    grids.push_back(sprKeihan);
    for (grid::Spread* spr : grids)
        Mod_Spread::gsResetSelBlock(*spr);
    // The levee can be judged only now, since its differences exist once the formula is set. The
    // foresights were judged in mfLoadHalf.
    for (long c = 1; c <= 3; ++c)
        msJudgeKeihan(c);
    show();
    return 0;
}

// Opens the head record and the foresight record of one half and binds the controls to them. The
// flag, true for the right half, selects which of the two both queries read. Returns the status of
// the first query that fails, otherwise 0.
long frmA090::mfLoadHalf(int h)
{
    Half& half = m_half[h];
    const bool flag = h == 1;
    if (const long status =
            MOD_ADO::gfOpenAdodc(half.adoHead[0], modA090::gfGetSqlSeichiHead(mtypSheetKey, flag)))
        return status;
    half.txtKouku->setDataSource(&half.adoHead[0]);
    half.txtKouku->setDataField("耕区番号");
    // Box i is bound to field i of HeadFields, so the array order decides where each typed number
    // is stored.
    for (int i = 0; i < 10; ++i) {
        half.numHead[i]->setDataSource(&half.adoHead[0]);
        half.numHead[i]->setDataField(HeadFields[i]);
    }
    if (const long status =
            MOD_ADO::gfOpenAdodc(half.adoHead[1], modA090::gfGetSqlSeichiFS(mtypSheetKey, flag)))
        return status;
    // Created once and reused on later calls: the source refers to the recordset object, which is
    // reopened in place.
    if (!half.fsSource)
        half.fsSource = std::make_unique<grid::AdodcSource>(half.adoHead[1]);
    // All four grids share one source and therefore one record; they differ only in the nine field
    // names set in buildHalf.
    for (int g = 0; g < 4; ++g) {
        grid::Spread* spr = half.sprBody[g];
        spr->setDataSource(half.fsSource.get());
        spr->setMaxCols(9);
        // The heads show the point numbers, not the bound fields' names.
        for (long c = 1; c <= 9; ++c)
            spr->SetText(c, 0, QString::number(9 * g + c));
        // Applies to every column of the single row, so stored values show three decimals like
        // typed ones.
        spr->setCol(-1);
        spr->setRow(1);
        spr->setCellType(grid::CellTypeFloat);
        spr->setTypeFloatDecimalPlaces(3);
    }
    // Runs last, as the judgement reads the average from the bound head box as well as the cells
    // of each grid.
    for (int g = 0; g < 4; ++g)
        msJudgeGroup(h, g);
    return 0;
}

// Loads the topsoil heading record first and then both grids through their sheet links. Stops at
// the first failure and returns its status.
long frmA090::mfLoadHyodoKeihan()
{
    if (const long status =
            MOD_ADO::gfOpenAdodc(adoKeihan_HEAD, modA090::gfGetSqlHyodoKeihanHead(mtypSheetKey)))
        return status;
    numHyodoPlan->setDataSource(&adoKeihan_HEAD);
    numHyodoPlan->setDataField("設計厚");
    numHyodoAve->setDataSource(&adoKeihan_HEAD);
    numHyodoAve->setDataField("表土厚平均");
    {
        // H-5 follows the bound design thickness also while loading.
        const vb::Variant v = numHyodoPlan->Value();
        numH5->setValue(isNumber(v) ? vb::Variant(vb::CDbl(v) - 5) : vb::Variant::null());
    }
    // As with the foresights, each grid source is made once and kept for later loads.
    if (!m_hyodoSource)
        m_hyodoSource = std::make_unique<grid::AdodcSource>(adoHyodo);
    if (const long status = Mod_Spread::gfLoadSpreadData(
            *m_hyodoSource, *ctlSheetLink1, *sprHyodo, modA090::gfGetSqlHyodoBody(mtypSheetKey), 1))
        return status;
    if (!m_keihanSource)
        m_keihanSource = std::make_unique<grid::AdodcSource>(adoKeihan_BODY);
    if (const long status =
            Mod_Spread::gfLoadSpreadData(*m_keihanSource, *ctlSheetLink2, *sprKeihan,
                                         modA090::gfGetSqlKeihanBody(mtypSheetKey), 1))
        return status;
    // Row 3 is the calculated difference, so it is locked in all three columns against typing over
    // the formula.
    sprKeihan->setCol(-1);
    sprKeihan->setRow(3);
    sprKeihan->setLock(true);
    return 0;
}

// Colours the readings of grid g by their distance from the half's average and charts the same
// differences. It changes no stored value, so it may be called as often as needed.
void frmA090::msJudgeGroup(int h, int g)
{
    Half& half = m_half[h];
    grid::Spread& spr = *half.sprBody[g];
    chart::Chart& ch = *half.chBody[g];
    Mod_Chart::gsSetChartRowCount(ch, 9);
    // True as soon as one of the nine cells holds a number. It is settled before the second loop
    // because every point of the chart has to be given the same answer.
    bool withLimits = false;
    for (long i = 1; i <= 9; ++i)
        withLimits = withLimits || isNumber(vb::Variant(spr.cellText(i, 1).toStdString()));
    // The mean as the box shows it, which the page judges and charts
    // against too.
    const vb::Variant average = modA090Check::averageAsShown(half.numHead[6]->Value());
    for (long i = 1; i <= 9; ++i) {
        const vb::Variant cell(spr.cellText(i, 1).toStdString());
        // Without an average, or for an empty cell, there is nothing to judge and no colour is
        // set.
        if (isNumber(average) && isNumber(cell)) {
            const bool pass = modA090Check::gfCheckKinpeidoA090(vb::CDbl(average), vb::CDbl(cell),
                                                                mudtKijunti[1]);
            spr.setCol(i);
            spr.setRow(1);
            spr.setForeColor(pass ? Black : Red);
        }
        // Outside the condition on purpose of the chart: empty cells are passed on too, so a point
        // whose reading was deleted is updated as well.
        modA090Check::gfSetChartDiffA090(ch, mudtKijunti[1], average, cell, withLimits, i);
    }
}

// Finished height is the instrument height less the average foresight: 12.500 - 1.200 gives
// 11.300. The result passes through text and back to shed binary remainders, and is null while
// either part is missing.
void frmA090::msFinishHeight(int h)
{
    Half& half = m_half[h];
    const vb::Variant ih = half.numHead[3]->Value(), avg = half.numHead[6]->Value();
    half.numHead[7]->setValue(isNumber(ih) && isNumber(avg)
                                  ? vb::Variant(vb::CDbl(vb::Variant(
                                        numberText(vb::CDbl(ih) - vb::CDbl(avg)).toStdString())))
                                  : vb::Variant::null());
}

// Carries a changed head number on to the values that depend on it. The sum's change also arrives
// here when msRecount sets it, so that path judges all four groups without a direct call.
void frmA090::msHeadChange(int h, int i)
{
    if (mblnEventLock)
        return;
    Half& half = m_half[h];
    // A BM height of 10.000 and a BS of 1.500 give an instrument height of 11.500. If one is
    // missing the height becomes null, and msFinishHeight then clears the finished height too.
    if (i == 1 || i == 2) {
        const vb::Variant a = half.numHead[1]->Value(), b = half.numHead[2]->Value();
        half.numHead[3]->setValue(isNumber(a) && isNumber(b)
                                      ? vb::Variant(vb::CDbl(vb::Variant(
                                            numberText(vb::CDbl(a) + vb::CDbl(b)).toStdString())))
                                      : vb::Variant::null());
        msFinishHeight(h);
    } else if (i == 4) {
        for (int g = 0; g < 4; ++g)
            msJudgeGroup(h, g);
        msFinishHeight(h);
    }
}

// Recomputes count, sum and average from the 36 cells of a half, then judges and stores. It must
// run outside an EventLock, or the sum's change would be ignored in msHeadChange.
void frmA090::msRecount(int h)
{
    Half& half = m_half[h];
    QApplication::setOverrideCursor(Qt::WaitCursor);
    long count = 0;
    double sum = 0;
    for (grid::Spread* spr : half.sprBody)
        for (long c = 1; c <= 9; ++c) {
            const vb::Variant v(spr->cellText(c, 1).trimmed().toStdString());
            // Text, blanks and a plain 0 all count as no reading. From 1.180, 1.220 and an empty
            // cell come count 2, sum 2.400 and average 1.200.
            const double d = isNumber(v) ? vb::CDbl(v) : 0.0;
            if (d != 0) {
                ++count;
                sum += d;
            }
        }
    // Sums are kept to the foresights' millimetres, without binary remainders.
    sum = vb::CDbl(vb::Variant(numberText(sum).toStdString()));
    // Count and average are set before the sum, because the sum's change starts the judgement and
    // that reads the average. Setting the sum first would judge the cells against the previous
    // mean.
    half.numHead[5]->setValue(vb::Variant(double(count)));
    half.numHead[6]->setValue(vb::Variant(count > 0 ? sum / count : 0.0));
    half.numHead[4]->setValue(vb::Variant(sum));
    // The sum's change ran the judgement; an unchanged sum still judges the
    // moved average.
    for (int g = 0; g < 4; ++g)
        msJudgeGroup(h, g);
    // Called again for the case where the sum stayed the same and so raised no change.
    msFinishHeight(h);
    MOD_ADO::gsUpdateAdodc(half.adoHead[0]);
    // Qt stacks override cursors, so this has to match the one set at the start.
    QApplication::restoreOverrideCursor();
}

// Handles an entry in a foresight grid: check the digits, drop a value that is out of range, save,
// then recount the half.
void frmA090::sprBody_Change(int h, int g, long col, long row)
{
    if (mblnEventLock)
        return;
    grid::Spread& spr = *m_half[h].sprBody[g];
    {
        // The lock covers only the corrections to the cell. It has to be released before
        // msRecount, whose work depends on the change events it raises.
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(spr, g);
        vb::Variant v;
        // Second barrier behind the grid's own range, for values that get into a cell by another
        // way than typing: 999.999 stays, 1000 and -1000 are emptied.
        if (Mod_Spread::gfGetCellNumber(spr, col, row, v) &&
            (vb::CDbl(v) >= 1000 || vb::CDbl(v) <= -1000)) {
            spr.SetText(col, row, QString());
            // Marks the emptied cell as changed, so that the save that follows writes the blank to
            // the record.
            spr.SetCellDirtyFlag(col, row, true);
        }
    }
    spr.setAction(grid::ActionSaveData);
    msRecount(h);
}

// Brings the grid's active cell into view; with focus set, the grid is first given the keys, as
// needed after a move.
void frmA090::msShowFsCell(int h, int g, bool focus)
{
    grid::Spread& spr = *m_half[h].sprBody[g];
    if (focus)
        Mod_Spread::gsSetFocusIfAble(&spr);
    scrollToCell(spr, spr.ActiveCol(), spr.ActiveRow(), 0, 0);
}

// Key handling for a half's four grids, which act as one run of 36 points. Keys used here set
// keyCode to 0; the others are passed on with their code.
void frmA090::sprBody_KeyDown(int h, int g, int& keyCode, int shift)
{
    Half& half = m_half[h];
    grid::Spread& spr = *half.sprBody[g];
    if (keyCode == KeyDelete && !spr.EditMode()) {
        // Without a selected block the active cell is treated as a block one column wide. The row
        // is always 1, the only one there is.
        const bool block = spr.IsBlockSelected();
        const long c1 = block ? spr.SelBlockCol() : spr.ActiveCol();
        const long c2 = block ? spr.SelBlockCol2() : spr.ActiveCol();
        Mod_Spread::gsClearSelCells(spr);
        // Clearing from code is saved explicitly to the foresight recordset, and only then are the
        // totals taken from the cells.
        saveBoundBlock(spr, half.adoHead[1], c1, 1, c2, 1);
        msRecount(h);
        keyCode = 0;
        return;
    }
    if (keyCode == KeyUp || keyCode == KeyDown) {
        // With one row to a grid, Up and Down mean the grid above or below.
        const int to = keyCode == KeyUp ? g - 1 : g + 1;
        const bool neighbour = to >= 0 && to <= 3;
        if (!stackTakesArrow(spr, neighbour))
            return;
        keyCode = 0;
        // Ended where every place's edit ends: refused, the cell keeps the
        // keys and the arrow moves nowhere.
        if (forms::endEdit(&spr) == forms::EditEnd::Refused)
            return;
        // Up in the first grid and Down in the last end the edit but have nowhere to go.
        if (!neighbour)
            return;
        grid::Spread& next = *half.sprBody[to];
        Mod_Spread::gsSetFocusIfAble(&next);
        // The column is kept: Down from point 5 leads to point 14, below it.
        next.SetActiveCell(spr.ActiveCol(), 1);
        setIme(3);
        msShowFsCell(h, to, true);
        return;
    }
    if (keyCode == KeyReturn || keyCode == KeyLeft || keyCode == KeyRight) {
        // Refused as Enter ends the edit, the cell keeps the keys with its
        // text selected, and nothing moves or is shown anew.
        if (keyCode == KeyReturn && forms::endEdit(&spr) == forms::EditEnd::Refused) {
            keyCode = 0;
            return;
        }
        // Both halves' grids run on into their neighbours at their edges.
        const long col = spr.ActiveCol();
        // Enter and Right at column 9 go on to column 1 of the next grid, from point 9 to point
        // 10. In the last grid the key falls through to the ordinary move.
        if (keyCode != KeyLeft && col == 9 && g < 3) {
            moveToStackedCell(*half.sprBody[g + 1], g + 1, 4, 1, 1, 9, true);
            keyCode = 0;
            return;
        }
        // The reverse way: Left from point 10 leads back to point 9.
        if (keyCode == KeyLeft && col == 1 && g > 0) {
            moveToStackedCell(*half.sprBody[g - 1], g - 1, 4, 9, 1, 9, true);
            keyCode = 0;
            return;
        }
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        setIme(3);
        msShowFsCell(h, g, true);
        return;
    }
    // Reached by all other keys, and by Delete while a cell is being edited, where it must work on
    // the text and not clear the cell.
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

// Averages the topsoil thickness over the columns that have a station name. A thickness without a
// station is left out, while a named station without a thickness still counts in the divisor:
// 15.0, 17.0 and one blank give 32 / 3, about 10.7.
void frmA090::msHyodoAverage()
{
    long count = 0;
    double sum = 0;
    for (long c = 1; c <= sprHyodo->MaxCols(); ++c) {
        if (sprHyodo->cellText(c, 1).trimmed().isEmpty())
            continue;
        ++count;
        const vb::Variant v(sprHyodo->cellText(c, 2).toStdString());
        if (isNumber(v))
            sum += vb::CDbl(v);
    }
    // With no station or a sum that is not above zero the average is null, so the box goes blank
    // and no division by zero can occur.
    numHyodoAve->setValue(sum > 0 && count > 0 ? vb::Variant(sum / count) : vb::Variant::null());
    MOD_ADO::gsUpdateAdodc(adoKeihan_HEAD);
}

// Either row can move the average, as the names decide the divisor and the thicknesses the sum, so
// it is recomputed on every change.
void frmA090::sprHyodo_Change(long col, long row)
{
    if (mblnEventLock)
        return;
    {
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprHyodo, 4);
    }
    msHyodoAverage();
    Mod_Spread::gfSaveSpreadData(*ctlSheetLink1, col, row);
}

// Saves the changed levee cell together with the difference of its column, then judges that
// column.
void frmA090::sprKeihan_Change(long col, long row)
{
    if (mblnEventLock)
        return;
    {
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprKeihan, 5);
    }
    Mod_Spread::gfSaveSpreadData(*ctlSheetLink2, col, row);
    // The difference follows 設計 and 実測 by its formula, which raises no
    // change: it is stored and judged with them.
    if (row != 3)
        Mod_Spread::gfSaveSpreadData(*ctlSheetLink2, col, 3);
    msJudgeKeihan(col);
}

// Turns the difference in a column red when it is outside its limits. Black is set first, so a
// cell that was red returns to black when its value is cleared or comes within the limits.
void frmA090::msJudgeKeihan(long col)
{
    sprKeihan->setCol(col);
    sprKeihan->setRow(3);
    sprKeihan->setForeColor(Black);
    const vb::Variant v(sprKeihan->cellText(col, 3).toStdString());
    if (!isNumber(v) || col < 1 || col > 3)
        return;
    // Columns 1 to 3 use reference records 2 to 4, since record 1 is the levelness; the test above
    // keeps the index in that range.
    const KijuntiRecord& k = mudtKijunti[col + 1];
    if (!modA090Check::gfCheckKeihanA090(vb::CDbl(v), k.上限, k.下限)) {
        sprKeihan->setCol(col);
        sprKeihan->setRow(3);
        sprKeihan->setForeColor(Red);
    }
}

// Shows the unit and limits of the levee grid's active column in the status bar, and leaves the
// bar alone when no column from 1 to 3 is active.
void frmA090::msDispKeihanKijunti()
{
    const long col = sprKeihan->ActiveCol();
    if (col >= 1 && col <= 3) {
        // A levee item has no upper limit: the levelness limits another grid
        // showed must not stay beside it.
        Mod_Common::gsClearStatusBar();
        const KijuntiRecord& k = mudtKijunti[col + 1];
        Mod_Common::gsDispKijunti(k.単位名称, vb::Variant(k.上限), vb::Variant(k.下限));
    }
}

// Key handling shared by the topsoil and levee grids. Unlike the foresight grids they have no
// stacked neighbours, so moves stay within the grid.
void frmA090::blockKeys(grid::Spread& spr, ctlSheetLink& link, int& keyCode, int shift,
                        bool average)
{
    if (keyCode == KeyDelete && !spr.EditMode()) {
        // Without a block the second corner falls back to the first, so that a single cell is
        // cleared and saved in the same way as a range.
        const bool block = spr.IsBlockSelected();
        const long c1 = block ? spr.SelBlockCol() : spr.ActiveCol();
        const long r1 = block ? spr.SelBlockRow() : spr.ActiveRow();
        const long c2 = block ? spr.SelBlockCol2() : c1;
        const long r2 = block ? spr.SelBlockRow2() : r1;
        Mod_Spread::gsClearSelCells(spr);
        if (average)
            msHyodoAverage();
        Mod_Spread::gfSaveSpreadData(link, c1, r1, c2, r2);
        // Clearing a design or measured value also changes the difference, and the formula raises
        // no change of its own. Each cleared column therefore has row 3 saved and judged here.
        if (&spr == sprKeihan)
            for (long c = c1; c <= c2; ++c) {
                Mod_Spread::gfSaveSpreadData(link, c, 3);
                msJudgeKeihan(c);
            }
        keyCode = 0;
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        // Refused as Enter ends the edit, the cell keeps the keys with its
        // text selected: nothing takes the focus or scrolls.
        if (keyCode == KeyReturn && forms::endEdit(&spr) == forms::EditEnd::Refused) {
            keyCode = 0;
            return;
        }
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        setIme(3);
        Mod_Spread::gsSetFocusIfAble(&spr);
        // Scrolls to the cell the cursor stands on after the move, not to the one where the key
        // was pressed.
        scrollToCell(spr, spr.ActiveCol(), spr.ActiveRow(), 0, 0);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

// Writes what is still pending in the head and foresight records of both halves and in the topsoil
// heading. The topsoil and levee grids are not written here, as their cells are saved through the
// sheet links at each change.
void frmA090::Form_Unload()
{
    for (Half& half : m_half) {
        MOD_ADO::gsUpdateAdodc(half.adoHead[0]);
        MOD_ADO::gsUpdateAdodc(half.adoHead[1]);
    }
    MOD_ADO::gsUpdateAdodc(adoKeihan_HEAD);
    Mod_Common::gsClearStatusBar();
}
