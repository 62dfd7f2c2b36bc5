/*
 * Runs the entry form for one page of the road and gravel sheet: a head record and four bound
 * grids for lengths, road works, gravel and joints. gfFormShow reads the limits, loads and binds
 * the data, sets the difference formulas and judges the stored values before the form appears.
 * From then on a cell change goes through sprBody_Change, which checks digits, renews the length
 * totals and colours the difference concerned. The limits in mudtKijunti must be loaded before
 * anything is judged. EventLock keeps the form's own writes from being handled as typing.
 * Form_Unload stores the head and the totals.
 */
#include "sheets/roadworks/A050/frmA050.h"

#include "sheets/roadworks/A050/rptA050.h"
#include "sheets/family/PrintCuts.h"

#include "sheets/family/ColumnFit.h"

#include "core/MOD_ADO.h"
#include "core/Mod_Common.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Scroll.h"
#include "core/KeptValues.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/roadworks/A050/CrossSection.h"
#include "sheets/roadworks/A050/modA050.h"
#include "vb/Conversions.h"
#include "vb/Format.h"
#include "forms/PictureBox.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace {

using family::newLabel;

// VB key codes, which differ from Qt's. The arrows run without a gap from 37 to 40 (left, up,
// right, down), so the key handler can test them as a range.
constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
constexpr int KeyLeft = 37;
constexpr int KeyDown = 40;
// Colours are VB numbers with red in the lowest byte, so 255 is pure red.
constexpr long Red = 255;
constexpr long Black = 0;
// Columns count from 1 and the headings start at column 4. A printed field's index is the column
// less this value, so column 9 is field 5.
constexpr long FirstShown = 4;
// The four columns of the road grid that are judged against the one design value in numcdefSekkei
// instead of a design column of their own.
constexpr long CdefFirst = 9, CdefLast = 12;


// Fixed layout of one grid. cols includes the three columns before the first heading, so it must
// equal the number of headings plus 3: the length grid has 20 headings and 23 columns.
struct GridSpec
{
    long cols, rows;
    QRect frame;                       // pixels
    std::vector<const char*> headings; // from column 4 on
    // Empty for the grids whose row header is hidden.
    QStringList rowCaptions;
    // The columns whose numbers are limited in digits. The joint grid lists none, and its
    // decDigits of 0 also keeps mfLoadBody from setting decimals on its difference.
    struct Digits
    {
        std::vector<long> cols;
        long intDigits, decDigits;
    } digits;
};

// The table is built on the first call and shared by all forms of this class. The index must lie
// below Grids; it is the same number that selects sprBody, adoBody and the SQL builder.
const GridSpec& spec(int i)
{
    static const GridSpec specs[frmA050::Grids] = {
        {23,
         3,
         QRect(16, 68, 1597, 92),
         {"ｍ", "1", "2", "3", "厚cm", "延長", "型", "延長", "平積m²", "型", "延長", "甲蓋 枚", "型",
          "か所", "延長", "型", "基礎長", "平積m²", "型", "延長"},
         {QStringLiteral("設 計"), QStringLiteral("実 測"), QStringLiteral("差")},
         {{5, 6, 7, 8, 9, 11, 12, 14, 18, 20, 21, 23}, 4, 1}},
        {15,
         5,
         QRect(16, 180, 609, 150),
         {"測　点", "測　点", "設計", "実測", "差", "ｃ", "ｄ", "ｅ", "ｆ", "設計", "実測", "差"},
         {},
         {{6, 7, 9, 10, 11, 12, 13, 14}, 3, 2}},
        {22,
         5,
         QRect(636, 180, 983, 150),
         {"測　点", "測　点", "設計", "実測", "差", "設計", "実測", "差", "実測", "差", "設計", "実測",
          "差", "実測", "差", "実測", "差", "実測", "差"},
         {},
         {{6, 7, 9, 10, 12, 14, 15, 17, 19, 21}, 3, 2}},
        {8,
         6,
         QRect(831, 351, 376, 121),
         {"測　点", "測　点", "設計", "実測", "差"},
         {},
         {{}, 0, 0}},
    };
    return specs[i];
}

// The upper heading line of grids 0 to 2: a caption over the run of columns
// it names; a column no caption covers shows its own heading on both lines.
std::vector<grid::HeaderBand> bandsOf(int i)
{
    auto band = [](long first, long last, const char* text) {
        return grid::HeaderBand{first, last, 0, 0, QString::fromUtf8(text)};
    };
    // In the road grid columns 9 to 12 have no caption, so their own headings fill both lines. The
    // joint grid gets no bands, which buildControls takes as the sign for a one-line heading.
    switch (i) {
    case 0:
        return {band(4, 4, "延 長"),          band(5, 7, "号　　　型"),
                band(8, 9, "敷砂利"),         band(10, 12, "舗　装　工"),
                band(13, 15, "道 路 側 溝"),  band(16, 18, "横　断　工"),
                band(19, 21, "ブロック積"),   band(22, 23, "ｶﾞｰﾄﾞﾚｰﾙ")};
    case 1:
        return {band(6, 8, "巾（Ｂ）"), band(13, 15, "地耐力(コンペネ)")};
    case 2:
        return {band(6, 8, "巾（ｂ）"), band(9, 9, "路肩巾"), band(10, 11, "ｇ"),
                band(12, 13, "ｈ"),     band(14, 14, "厚"),   band(15, 16, "左側"),
                band(17, 18, "中心"),   band(19, 20, "右側"), band(21, 22, "平均値")};
    default:
        return {};
    }
}

// The difference formula: empty unless both operands are filled.
QString diffFormula(const QString& x, const QString& y)
{
    // The result is x minus y. With "G#" and "F#" a row holding 3.50 in F and 3.45 in G gives
    // −0.05.
    return QStringLiteral("if(isempty(%1)=1|isempty(%2)=1,\"\",CDbl(%1)-CDbl(%2))").arg(x, y);
}

// One computed column. The letters name grid columns with A as column 1, and # stands for the row
// of the cell that holds the formula. Null operands mark the average, whose formula msSetFormulas
// writes out itself.
struct Difference
{
    long col;
    const char* x;
    const char* y;
};

// The difference columns of grids 1 to 3 in the order their formulas are set.
const std::vector<Difference>& differences(int i)
{
    // The length grid's entry is empty because its differences stand in a row, not in columns. In
    // the gravel grid the differences in 11 and 13 share the design in column 9 (I), and those in
    // 16, 18, 20 and 22 share column 14 (N). Column 21 is the average and comes before 22, which
    // reads it as U.
    static const std::vector<Difference> grids[4] = {
        {},
        {{8, "G#", "F#"}, {15, "N#", "M#"}},
        {{8, "G#", "F#"},
         {11, "J#", "I#"},
         {13, "L#", "I#"},
         {16, "O#", "N#"},
         {18, "Q#", "N#"},
         {20, "S#", "N#"},
         {21, nullptr, nullptr},
         {22, "U#", "N#"}},
        {{8, "G#", "F#"}},
    };
    return grids[i];
}

// The characters a joint's measuring point takes (station and note).
constexpr int JointPointChars = 7;

// Columns of the length block with a difference in row 3.
const long DiffColumns0[] = {4, 5, 6, 7, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 23};

bool contains(std::initializer_list<long> list, long v)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

// A judged value: the cell's number in its two-decimal form.
double twoDecimals(double v)
{
    // Formatting and reading back removes binary remainders before a value meets its limit: 3.47 −
    // 3.50 comes out slightly off −0.03 in floating point and is judged as −0.03.
    return vb::CDbl(vb::Variant(vb::Format(vb::Variant(v), "###0.00")));
}

} // namespace

frmA050::frmA050(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA050"));
    // Must run first, since the calls below look up txtRosen by name and use the grids in sprBody.
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA050 layout;
        family::tellPrintCuts(*this, {&layout}, {{QStringLiteral("txtRosen"), QStringLiteral("f路線名")}});
        // Each grid shows its table's columns from the fourth on.
        for (int i = 0; i < Grids; ++i)
            family::tellPrintCuts(*sprBody[i], {&layout},
                                  [i](long c, long r) { return rptA050::textField(i, int(c - FirstShown), r); });
    }
}

frmA050::~frmA050()
{
    // Members are destroyed before the QWidget base deletes its child controls. The controls are
    // bound to the data members, so they have to go while those still exist.
    deleteControlsBeforeData();
}

// Creates the controls and connects their events; no data is read here. The grid frames come first
// because the head boxes and captions are placed inside them.
void frmA050::buildControls()
{
    constexpr int width = 1630;
    auto* title = newLabel(this, QStringLiteral("lblTitle"),
                           QStringLiteral("道 路 工 ・ 敷 砂 利 工 出 来 形 管 理 表"),
                           QRect(576, 21, 380, 22));
    QFont tf = title->font();
    tf.setPointSize(13);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    buildPageAndMeasurer(width, lblPage, dbcSokutei);
    // The shared helper hands back just the page label and the measurer box, so its frames are
    // found by name to be moved.
    if (auto* fraSokutei = findChild<QFrame*>(QStringLiteral("fraSokutei")))
        fraSokutei->move(4, 8);
    if (auto* fraPage = findChild<QFrame*>(QStringLiteral("fraPage")))
        fraPage->move(width - 130, 8);

    for (int i = 0; i < Grids; ++i) {
        const GridSpec& g = spec(i);
        fraSpread[i] = new QFrame(this);
        fraSpread[i]->setObjectName(QStringLiteral("fraSpread_%1").arg(i));
        fraSpread[i]->setGeometry(g.frame);
        // The length grid leaves 130 pixels at its left for the route name and width boxes, which
        // end at 126. The road and gravel grids leave 22 above them for their caption line.
        const int gridLeft = i == 0 ? 130 : 0;
        const int gridTop = i == 1 ? 22 : (i == 2 ? 22 : 0);
        auto* spr = new grid::Spread(fraSpread[i]);
        spr->setObjectName(QStringLiteral("sprBody_%1").arg(i));
        spr->setGeometry(gridLeft, gridTop, g.frame.width() - gridLeft, g.frame.height() - gridTop);
        spr->setMaxCols(g.cols);
        spr->setMaxRows(g.rows);
        if (g.rowCaptions.isEmpty())
            spr->view()->verticalHeader()->hide();
        std::vector<grid::HeaderBand> bands = bandsOf(i);
        // The joint control's headings are one line; the room it saves
        // and the frame's growth to the form's footer show its six rows.
        spr->view()->horizontalHeader()->setFixedHeight(bands.empty() && i == 3 ? 20 : 34);
        if (!bands.empty())
            grid::setHeaderBands(*spr, 2, std::move(bands), 17);
        // The item grid's row captions stand under their heading.
        if (i == 0)
            grid::setCornerText(*spr, QStringLiteral("項 目"));
        // Stored before the events are connected, because the handlers reach the grid through
        // sprBody[i]. They capture i by value, as they outlive this turn of the loop.
        sprBody[i] = spr;

        connect(spr, &grid::Spread::evChange, this,
                [this, i](long c, long r) { guard([&] { sprBody_Change(i, c, r); }); });
        connect(spr, &grid::Spread::evKeyDown, this,
                [this, i](int& k, int s) { guard([&] { sprBody_KeyDown(i, k, s); }); });
        // In grids 1 to 3 column 4 holds the measuring point, so signs and decimal points are
        // handled by dropSignAndPoint there. The length grid has its total in that column.
        connect(spr, &grid::Spread::evKeyPress, this, [this, i](int& a) {
            guard([&] {
                if (i >= 1 && sprBody[i]->ActiveCol() == FirstShown)
                    dropSignAndPoint(a);
            });
        });
        connect(spr, &grid::Spread::evEditMode, this, [this, i](long c, long r, int m, bool) {
            guard([&] {
                Mod_Spread::gsSelectCellText(*sprBody[i], c, r, m);
                // The station text is rewritten under the lock, so that the rewriting is not taken
                // for a change made by the user.
                if (i >= 1 && c == FirstShown) {
                    EventLock lock(*this);
                    Mod_Spread::gsSetNoCell(*sprBody[i], c, r, m);
                }
                msCalcTotal(i, c, r);
            });
        });
        connect(spr, &grid::Spread::evClick, this,
                [this, i](long c, long) { guard([&] { msShowColKijunti(i, c); }); });
        connect(spr, &grid::Spread::evGotFocus, this, [this, i] {
            guard([&] {
                // After a mouse press the cell is already in view, and scrolling then would move
                // the grid under the pointer. The false keeps msScrollToCell from setting the
                // focus again inside its own focus event.
                if (!Mod_Spread::gfFocusByPress())
                    msScrollToCell(i, sprBody[i]->ActiveCol(), sprBody[i]->ActiveRow(), false);
                msShowColKijunti(i, sprBody[i]->ActiveCol());
                setIme(3);
            });
        });
        connect(spr, &grid::Spread::evLeaveCell, this,
                [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
        connect(spr, &grid::Spread::evRightClick, this,
                [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
        // The formulas set in msSetFormulas call custom functions, and the grid asks for their
        // results through this event. The outcome goes back through the status reference.
        connect(spr, &grid::Spread::evCustomFunction, this,
                [this, i](const QString& name, int count, long c, long r, int& status) {
                    guard([&] {
                        Mod_Spread::gsCustomFunction(*sprBody[i], name, count, c, r, status);
                    });
                });
    }
    newLabel(fraSpread[0], QStringLiteral("lblRosen"), QStringLiteral("路線名"),
             QRect(2, 2, 70, 18));
    txtRosen = new input::TextBox(fraSpread[0]);
    txtRosen->setObjectName(QStringLiteral("txtRosen"));
    txtRosen->setGeometry(2, 40, 70, 24);
    newLabel(fraSpread[0], QStringLiteral("lblHabain"), QStringLiteral("巾 員"),
             QRect(76, 2, 50, 18));
    numHabain = new input::NumberBox(fraSpread[0]);
    numHabain->setObjectName(QStringLiteral("numHabain"));
    numHabain->setGeometry(76, 40, 50, 24);
    // The width and the common design value keep the decimals their page
    // prints: a number with more is refused, not judged unrounded.
    numHabain->setInputFormat("####.#");
    numHabain->setDisplayFormat("###0.0");
    numHabain->setRange(-9999.9, 9999.9);
    // The captions over and beside the grids tell the grids of like
    // headings apart: the leaving question names a value by them.
    keptvalues::tieCaption(
        *newLabel(fraSpread[1], QStringLiteral("lblDouro"),
                  QStringLiteral("道　　　　　　　　　路　　　　　　　　　工　(m)"),
                  QRect(0, 0, 400, 20)),
        *sprBody[1]);
    newLabel(fraSpread[1], QStringLiteral("lblCdef"), QStringLiteral("設計"),
             QRect(410, 0, 40, 20));
    numcdefSekkei = new input::NumberBox(fraSpread[1]);
    numcdefSekkei->setObjectName(QStringLiteral("numcdefSekkei"));
    numcdefSekkei->setGeometry(450, 0, 80, 20);
    // Three integer digits and two decimals, the same as registered for the c to f columns this
    // value is compared with.
    numcdefSekkei->setInputFormat("###.##");
    numcdefSekkei->setDisplayFormat("###0.00");
    numcdefSekkei->setRange(-999.99, 999.99);
    keptvalues::tieCaption(
        *newLabel(
            fraSpread[2], QStringLiteral("lblShiki"),
            QStringLiteral("敷　　　　　　　　　　砂　　　　　　　　　　利　　　　　　　　　　工　"
                           "　　　　　　　　　(m)　　　　　　　　　　"),
            QRect(0, 0, 900, 20)),
        *sprBody[2]);
    // The caption is written downwards with one label per character, 24 pixels apart. Each label
    // is tied to the joint grid.
    for (int k = 0; k < 4; ++k)
        keptvalues::tieCaption(*newLabel(fraSpread[3], QStringLiteral("lblMokuti_%1").arg(k),
                                         QString(QStringLiteral("目地管理")[k]),
                                         QRect(0, 10 + k * 24, 14, 20)),
                               *sprBody[3]);
    // Makes room for the vertical caption, whose labels are 14 pixels wide.
    sprBody[3]->move(16, 0);
    sprBody[3]->resize(fraSpread[3]->width() - 16, fraSpread[3]->height());

    // The fixed cross-section, drawn by the painter the printed page uses.
    auto* picMame = new forms::PictureBox(this, modA050::paintCrossSection);
    picMame->setObjectName(QStringLiteral("picMame"));
    picMame->setGeometry(21, 354, 295, 115);
    newLabel(this, QStringLiteral("lblTekiyou"), QStringLiteral("摘　要"),
             QRect(602, 340, 100, 18));
    const char* notes[5] = {"1)　測定点は、おおむね３００", "ｍ毎、敷砂利は１５０ｍ毎", "とする。",
                            "2)　管理は起点から終点にむか", "い行う。"};
    // The remarks end where the joint control's frame begins.
    for (int k = 0; k < 5; ++k) {
        // The lines that open a numbered remark start at 602; their continuations are indented to
        // 620. The width shrinks by the same amount, so both end at the same edge.
        const int left = k == 0 || k == 3 ? 602 : 620;
        newLabel(this, QStringLiteral("lblNote_%1").arg(k), QString::fromUtf8(notes[k]),
                 QRect(left, 358 + k * 20, fraSpread[3]->x() - left, 18));
    }
    buildFooter(499, width, lblFoodNm, lblFoodVer);
    resize(width, 530);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(txtRosen); });
    // The measurer's focus clears the limits a grid left in the status bar.
    connect(dbcSokutei, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    // Head boxes: brought into view when they get the focus.
    for (input::EditBox* box :
         std::initializer_list<input::EditBox*>{txtRosen, numHabain, numcdefSekkei}) {
        connect(box, &input::EditBox::evGotFocus, this, [this, box] {
            guard([&] {
                showControl(*box, 2, 2);
                Mod_Common::gsClearStatusBar();
                if (box == txtRosen)
                    setIme(1);
            });
        });
    }
    connect(txtRosen, &input::EditBox::evChange, this, [this] {
        guard([&] {
            // gfFormShow empties this box under the lock. Without the test, that clearing would be
            // sent on to the head record as if the user had deleted the name.
            if (!mblnEventLock)
                MOD_ADO::gsUpdateAdodc(adoHead);
        });
    });
    connect(numHabain, &input::EditBox::evLostFocus, this,
            [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
    // This one value is the design of four columns in five rows, so leaving the box judges all
    // twenty cells again, after the head record has been updated.
    connect(numcdefSekkei, &input::EditBox::evLostFocus, this, [this] {
        guard([&] {
            MOD_ADO::gsUpdateAdodc(adoHead);
            msJudgeCdef();
        });
    });
}

// Returns 0 when the form is shown and 1 when the limits or the data could not be read, in which
// case show() is not reached. The order is fixed: loading already judges c to f and so needs the
// limits, and the final judging needs the formulas.
long frmA050::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // Digit limits are registered under the grid's number alone, without the form, so those of
    // another form must be cleared before these are added.
    Mod_Spread::gsClearDigitSpecs();
    for (int i = 0; i < Grids; ++i)
        for (long c : spec(i).digits.cols)
            Mod_Spread::gfRegistColDigit(i, c, spec(i).digits.intDigits, spec(i).digits.decDigits);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    // A sheet without its lower limits is not opened; the loader reports a
    // failing read itself.
    if (modA050Check::gfGetKijyunA050(mudtKijunti, mtypSheetKey.管理番号))
        return 1;
    {
        // Empties the boxes and grids under the lock, so that clearing them neither stores nor
        // judges anything.
        EventLock lock(*this);
        txtRosen->setValue(vb::Variant::null());
        numHabain->setValue(vb::Variant::null());
        numcdefSekkei->setValue(vb::Variant::null());
        for (auto* spr : sprBody)
            Mod_Spread::gfClearSpread(*spr);
    }
    if (mfLoadData())
        return 1;
    // The column only has to lie between 5 and 7 to get past the check in msCalcTotal; the whole
    // row is added up either way.
    msCalcTotal(0, 5, 1);
    msCalcTotal(0, 5, 2);
    // Starts at 1 because the length grid received its formulas in mfLoadBody.
    for (int i = 1; i < Grids; ++i)
        msSetFormulas(i);
    // A reopened page shows its stored differences judged as they were
    // typed: every judged difference follows its operands here too.
    for (long c = 5; c <= 9; ++c)
        msJudgeChange(0, c, 1);
    // Together with 5 to 9 these are exactly the length columns msJudgeChange judges. A column
    // added there has to be added here too, or a reopened page would show it unjudged.
    for (long c : {11L, 14L, 18L, 23L})
        msJudgeChange(0, c, 1);
    for (long r = 1; r <= 5; ++r) {
        msJudgeChange(1, 8, r);
        msJudgeChange(2, 8, r);
        // Column 9 is the design shared by two differences, so this single call judges both 11 and
        // 13. Columns c to f need no call here, as mfLoadBody has judged them through msJudgeCdef.
        msJudgeChange(2, 9, r);
    }
    {
        EventLock lock(*this);
        // Stops before the joint grid, for which no digits are registered.
        for (int i = 0; i < 3; ++i)
            Mod_Spread::gsCheckAllDigits(*sprBody[i], i);
    }
    for (auto* spr : sprBody)
        Mod_Spread::gsResetSelBlock(*spr);
    show();
    return 0;
}

long frmA050::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

long frmA050::mfLoadHead()
{
    // The record has to be open before the boxes are bound to its fields. A non-zero status ends
    // the loading with nothing bound anew.
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA050::gfGetSqlA050Head(mtypSheetKey)))
        return status;
    txtRosen->setDataSource(&adoHead);
    txtRosen->setDataField("路線名");
    numHabain->setDataSource(&adoHead);
    numHabain->setDataField("巾員");
    numcdefSekkei->setDataSource(&adoHead);
    numcdefSekkei->setDataField("cdef設計値");
    return Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei);
}

// Works from the current column widths, so it must run after the columns have been fitted to the
// frame.
void frmA050::placeCdefDesign()
{
    // The common design value of c to f heads their four columns: the
    // caption "設計", then the box, on the line over their headings.
    const grid::Spread& spr = *sprBody[1];
    const QTableView& v = *spr.view();
    int left = spr.x() + v.frameWidth() +
               (v.verticalHeader()->isHidden() ? 0 : v.verticalHeader()->width());
    // Hidden columns take no room and are left out. Grid columns count from 1 and the view's from
    // 0, hence c − 1.
    for (long c = 1; c < CdefFirst; ++c)
        if (!spr.isColHidden(c))
            left += v.columnWidth(int(c - 1));
    int span = 0;
    for (long c = CdefFirst; c <= CdefLast; ++c)
        if (!spr.isColHidden(c))
            span += v.columnWidth(int(c - 1));
    // The road works' caption ends where c to f begin, its words spaced
    // out as far as that room lets them.
    auto* road = fraSpread[1]->findChild<QLabel*>(QStringLiteral("lblDouro"));
    // Taking the smaller width means the label can shrink but not grow, also when this runs again
    // on a later load.
    road->resize(std::min(road->width(), left - road->x() - 2), road->height());
    const QFontMetrics fm(road->font());
    // Tries nine full-width spaces between the words, then one fewer each time, until the text
    // fits. If none fits, the text with single spaces stays.
    for (int gap = 9; gap >= 1; --gap) {
        const QString spaces(gap, QChar(0x3000));
        const QString text = QStringLiteral("道") + spaces + QStringLiteral("路") + spaces +
                             QStringLiteral("工　(m)");
        road->setText(text);
        if (fm.horizontalAdvance(text) <= road->contentsRect().width())
            break;
    }
    auto* caption = fraSpread[1]->findChild<QLabel*>(QStringLiteral("lblCdef"));
    // The caption takes at most a third of the four columns and the box what is left, up to 80
    // pixels. A span of 90 gives 30 and 60; a span of 160 gives 40 and 80.
    const int captionWidth = std::min(40, span / 3);
    caption->setGeometry(left, 0, captionWidth, 20);
    numcdefSekkei->setGeometry(left + captionWidth, 0, std::min(80, span - captionWidth), 20);
}

long frmA050::mfLoadBody()
{
    using Builder = std::string (*)(const SheetKey&);
    // Listed in grid order; a builder in the wrong place would bind a grid to another grid's
    // table.
    const Builder builders[Grids] = {modA050::gfGetSqlA050Encho, modA050::gfGetSqlA050Dou,
                                     modA050::gfGetSqlA050Shiki, modA050::gfGetSqlA050Mokuti};
    for (int i = 0; i < Grids; ++i) {
        const GridSpec& g = spec(i);
        if (const long status = bindPageGrid(
                *sprBody[i], adoBody[i], m_bodySource[i], builders[i](mtypSheetKey), FirstShown,
                g.headings, std::vector<double>(g.headings.size(), i == 0 ? 7.2 : 5.6)))
            return status;
        grid::Spread& spr = *sprBody[i];
        for (int r = 0; r < g.rowCaptions.size(); ++r)
            spr.SetText(0, r + 1, g.rowCaptions[r]);
        // The length grid starts at column 5 because its column 4 is a locked total.
        spr.SetActiveCell(i == 0 ? 5 : FirstShown, 1);
        if (i == 0)
            msSetFormulas(0);
        // The road grid's columns share its frame's width, so its last
        // column (the bearing capacity's difference) shows without scrolling.
        if (i == 1) {
            family::fitColumnsToFrame(spr, FirstShown, 5, false);
            placeCdefDesign();
        }
        // The joint control's frame grows towards the footer until its six
        // rows show under its one-line headings.
        if (i == 3) {
            // A joint's station and its note take seven characters; the
            // two columns show that many whole.
            const QString longest(JointPointChars, QChar(0x6E2C));
            for (long c = FirstShown; c <= FirstShown + 1; ++c) {
                spr.setCol(c);
                // Row −1 addresses the whole column, so the length limit holds for every joint.
                spr.setRow(-1);
                spr.setTypeMaxEditLen(JointPointChars);
                family::widenToShow(spr, c, {longest});
            }
            // Adds the heading, both frame edges and the real row heights. The frame then takes
            // the larger of this and its planned height, so it can grow but not shrink below the
            // plan.
            int height = spr.view()->horizontalHeader()->height() + 2 * spr.view()->frameWidth();
            for (long r = 1; r <= spr.MaxRows(); ++r)
                height += spr.view()->rowHeight(int(r - 1));
            fraSpread[i]->resize(g.frame.width(), std::max(g.frame.height(), spr.y() + height));
            spr.resize(spr.width(), fraSpread[i]->height() - spr.y());
        }
    }
    // Differences and totals show the decimals of the values they come from
    // (a difference of such values has no more). The average keeps its full
    // value, which the shown form would round where it is stored.
    auto decimals = [](grid::Spread& spr, long col, long row, long places) {
        spr.setCol(col);
        spr.setRow(row);
        spr.setCellType(grid::CellTypeFloat);
        spr.setTypeFloatDecimalPlaces(int(places));
    };
    const GridSpec::Digits& lengths = spec(0).digits;
    // Columns 15 and 17 have a difference but no registered digits, so they keep their type.
    // Column 4 is not registered either, but it is the sum of 5 to 7 and takes their decimals.
    for (long c : DiffColumns0)
        if (c == 4 || std::find(lengths.cols.begin(), lengths.cols.end(), c) != lengths.cols.end())
            decimals(*sprBody[0], c, 3, lengths.decDigits);
    for (long r = 1; r <= 2; ++r)
        decimals(*sprBody[0], 4, r, lengths.decDigits);
    for (int i = 1; i < Grids; ++i)
        if (spec(i).digits.decDigits > 0)
            for (const auto& d : differences(i))
                if (d.x)
                    decimals(*sprBody[i], d.col, -1, spec(i).digits.decDigits);
    // Reads the design from numcdefSekkei, so the head has to be loaded by now.
    msJudgeCdef();
    return 0;
}

void frmA050::msSetFormulas(int i)
{
    grid::Spread& spr = *sprBody[i];
    // The custom functions are added before the formulas that use them.
    Mod_Spread::gsAddCustomFunction(spr);
    // Computed cells are locked, since typing into one would replace its formula or total.
    auto lockColumn = [&](long col, long row) {
        spr.setCol(col);
        spr.setRow(row);
        spr.setLock(true);
    };
    if (i == 0) {
        for (long c : DiffColumns0) {
            // Both operands lie in the column of the formula: row 2, measured, minus row 1,
            // design. A column with 120.0 and 120.4 shows 0.4.
            Mod_Spread::gsSetCellFormula(spr, c, 3,
                                         diffFormula(QStringLiteral("#2"), QStringLiteral("#1")));
            lockColumn(c, 3);
        }
        // The totals are the form's own.
        lockColumn(4, 1);
        lockColumn(4, 2);
        return;
    }
    for (const auto& d : differences(i)) {
        // The average appears only when left, centre and right are filled; a missing reading
        // leaves it empty instead of dividing two values by three.
        const QString formula =
            d.x ? diffFormula(QString::fromUtf8(d.x), QString::fromUtf8(d.y))
                : QStringLiteral("if(isempty(O#)=1|isempty(Q#)=1|isempty(S#)=1,\"\","
                                 "(CDbl(O#)+CDbl(Q#)+CDbl(S#))/3)");
        Mod_Spread::gsSetCellFormula(spr, d.col, -1, formula);
        lockColumn(d.col, -1);
    }
}

// Writes the sum of columns 5 to 7 into column 4 for the design or measured row. Calls for other
// grids, rows or columns return at once, so callers can pass on any cell. Writing column 4 cannot
// start a further sum, as 4 is outside the accepted range.
void frmA050::msCalcTotal(int i, long col, long row)
{
    if (i != 0 || (row != 1 && row != 2) || col < 5 || col > 7)
        return;
    grid::Spread& spr = *sprBody[0];
    double sum = 0;
    // Separates a row without numbers, whose total is empty, from one that adds up to 0. 120.5, 80
    // and an empty cell give 200.5.
    bool any = false;
    for (long c = 5; c <= 7; ++c) {
        vb::Variant v;
        if (Mod_Spread::gfGetCellNumber(spr, c, row, v)) {
            sum += vb::CDbl(v);
            any = true;
        }
    }
    const QString total = any ? family::numberText(sum) : QString();
    // An unchanged total is neither written nor saved, which matters because this also runs
    // whenever a cell enters or leaves edit mode.
    if (spr.cellText(4, row) == total)
        return;
    spr.SetText(4, row, total);
    // The total is set by code, not typed, so it is stored in the bound record explicitly.
    Mod_Spread::gsSaveBoundCells(spr, 4, row);
}

// Colours one difference by its limit. The factor brings the value to the limit's unit: −0.03 with
// factor 1000 is judged as −30.
void frmA050::msJudgeCell(int i, long col, long row, int entry, double factor)
{
    grid::Spread& spr = *sprBody[i];
    vb::Variant v;
    // An empty difference counts as 0, so a difference that has been cleared is judged as no
    // deviation and does not keep its old colour unjudged.
    const double value = Mod_Spread::gfGetCellNumber(spr, col, row, v) ? vb::CDbl(v) : 0.0;
    const bool passed =
        modA050Check::gfCheckKikakuKagen(twoDecimals(value) * factor, mudtKijunti[entry]);
    spr.setCol(col);
    spr.setRow(row);
    spr.setForeColor(passed ? Black : Red);
}

// Tells whether a measured c to f value passes; without a design or a number there is nothing to
// judge and it passes. A measured 1.25 against a design of 1.50 is judged as −250.
bool frmA050::mfJudgeCdefCell(long col, long row)
{
    vb::Variant v;
    const vb::Variant design = numcdefSekkei->Value();
    if (design.isNull() || !Mod_Spread::gfGetCellNumber(*sprBody[1], col, row, v))
        return true;
    // Column 11 leads to the entry two after the first, so the four limits must stay consecutive
    // and in the order of the columns.
    const int entry = modA050Check::c + int(col - CdefFirst);
    return modA050Check::gfCheckKikakuKagen((twoDecimals(vb::CDbl(v)) - vb::CDbl(design)) * 1000,
                                            mudtKijunti[entry]);
}

void frmA050::msJudgeCdef()
{
    grid::Spread& spr = *sprBody[1];
    spr.setCol(CdefFirst);
    spr.setRow(1);
    spr.setCol2(CdefLast);
    spr.setRow2(5);
    // Block mode has to be off again before single cells are coloured, or the red would go to the
    // whole block. Painting the block black first also removes old red when the design has been
    // emptied.
    spr.setBlockMode(true);
    spr.setForeColor(Black);
    spr.setBlockMode(false);
    if (numcdefSekkei->Value().isNull())
        return;
    for (long r = 1; r <= 5; ++r)
        for (long c = CdefFirst; c <= CdefLast; ++c)
            if (!mfJudgeCdefCell(c, r)) {
                spr.setCol(c);
                spr.setRow(r);
                spr.setForeColor(Red);
            }
}

// Judges the difference a changed cell feeds: the grid computes its
// formulas without a change event of its own, so an edited operand judges
// the difference it changes (and a changed difference itself).
void frmA050::msJudgeChange(int i, long col, long row)
{
    using namespace modA050Check;
    if (i == 0) {
        // The row is ignored in the length grid: a change in the design or measured row, or in the
        // difference itself, judges row 3 of the same column.
        const long diffCol = col;
        if (contains({5, 6, 7, 9, 11, 14, 18, 23}, diffCol))
            msJudgeCell(0, diffCol, 3, Encho, 1000);
        else if (diffCol == 8)
            msJudgeCell(0, diffCol, 3, Encho, 10);
        return;
    }
    if (i == 1) {
        if (col >= 6 && col <= 8)
            msJudgeCell(1, 8, row, B1, 1000);
        else if (col >= CdefFirst && col <= CdefLast) {
            // These columns have no difference cell, so the measured value itself takes the
            // colour.
            grid::Spread& spr = *sprBody[1];
            spr.setCol(col);
            spr.setRow(row);
            spr.setForeColor(mfJudgeCdefCell(col, row) ? Black : Red);
        }
        return;
    }
    if (i == 2) {
        if (col >= 6 && col <= 8)
            msJudgeCell(2, 8, row, b2, 1000);
        // This and the next test are separate, not alternatives, because a change in column 9
        // alters both differences.
        if (col == 9 || col == 10 || col == 11)
            msJudgeCell(2, 11, row, g, 1000);
        if (col == 9 || col == 12 || col == 13)
            msJudgeCell(2, 13, row, h, 1000);
    }
}

void frmA050::msShowColKijunti(int i, long col)
{
    using namespace modA050Check;
    // Zero stands for a column without a limit to show. Column 9 of the gravel grid stays at zero,
    // as it feeds two differences with a limit each.
    int entry = 0;
    if (i == 0 && contains({5, 6, 7, 8, 9, 11, 14, 18, 23}, col))
        entry = Encho;
    else if (i == 1 && col >= 6 && col <= 8)
        entry = B1;
    else if (i == 1 && col >= CdefFirst && col <= CdefLast)
        entry = c + int(col - CdefFirst);
    else if (i == 2 && col >= 6 && col <= 8)
        entry = b2;
    else if (i == 2 && (col == 10 || col == 11))
        entry = g;
    else if (i == 2 && (col == 12 || col == 13))
        entry = h;
    if (i > 3)
        return;
    // Cleared before the lookup result is used, so moving to a column without a limit does not
    // leave the previous one standing.
    Mod_Common::gsClearStatusBar();
    if (entry)
        dispKijunti(mudtKijunti[entry]);
}

void frmA050::sprBody_Change(int i, long col, long row)
{
    if (mblnEventLock)
        return;
    {
        // The digit check can alter the cell, so it runs under the lock. Total and colour follow
        // after it and therefore use the checked value. Row 3 of the length grid holds formulas
        // and is not checked.
        EventLock lock(*this);
        if (i == 1 || i == 2 || (i == 0 && row != 3))
            Mod_Spread::gsCheckActiveDigit(*sprBody[i], i);
    }
    msCalcTotal(i, col, row);
    msJudgeChange(i, col, row);
}

void frmA050::sprBody_KeyDown(int i, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[i];
    // While a cell is being edited, Delete belongs to the editor and falls through to the last
    // call of this method.
    if (keyCode == KeyDelete && !spr.EditMode()) {
        // The block is noted before clearing, as it is needed afterwards for saving and judging.
        const Block b = selectedBlock(spr);
        Mod_Spread::gsClearSelCells(spr);
        // Clearing may have emptied lengths in either row, so both totals are renewed before the
        // block is saved.
        if (i == 0) {
            msCalcTotal(0, 5, 1);
            msCalcTotal(0, 5, 2);
        }
        Mod_Spread::gsSaveBoundCells(spr, b.col, b.row, b.col2, b.row2);
        // Cleared operands judge the differences they fed.
        for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r)
            for (long c = std::max(1L, b.col); c <= b.col2 && c <= spr.MaxCols(); ++c)
                msJudgeChange(i, c, r);
        // Zero tells the grid that the key has been dealt with.
        keyCode = 0;
        return;
    }
    // Return moves the active cell just as the arrows do. The cell is then scrolled into view and
    // the limit of the new column shown.
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        setIme(3);
        msScrollToCell(i, spr.ActiveCol(), spr.ActiveRow(), true);
        msShowColKijunti(i, spr.ActiveCol());
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

void frmA050::msScrollToCell(int i, long col, long row, bool focus)
{
    grid::Spread& spr = *sprBody[i];
    // Nothing moves while a cell is being edited, so the open editor stays where it is.
    if (spr.EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(&spr);
    // Cells at an edge of a grid get a scroll mode of their own; the others use 0. The edges
    // differ by grid, for example the last row counts only in the joint grid and the first only in
    // the length grid.
    long hMode = 0;
    if (col <= FirstShown)
        hMode = i == 1 ? 2 : 0;
    else if ((i == 0 || i == 2) && col >= spr.MaxCols())
        hMode = 1;
    const long vMode = (i == 0 && row <= 1) ? 2 : ((i == 3 && row >= 6) ? 1 : 0);
    showCell(spr, col, row, vMode, hMode);
}

// Stores the two length totals as shown in column 4. An empty or non-numeric total is passed on as
// missing, not as 0. Returns false after warning the user when the update fails.
bool frmA050::gfEntyoUpData()
{
    auto total = [this](long row) -> std::optional<double> {
        const QString text = sprBody[0]->cellText(4, row).trimmed();
        const vb::Variant v(text.toStdString());
        if (text.isEmpty() || !vb::IsNumeric(v))
            return std::nullopt;
        return vb::CDbl(v);
    };
    if (modA050::gsUpdateEntyo(mtypSheetKey, total(1), total(2)) == 0)
        return true;
    forms::gfMsgWarning("更新に失敗しました", "更新エラー");
    return false;
}

void frmA050::Form_Unload()
{
    // Saves the head first, since a width or design value is otherwise stored only when its box
    // loses the focus, which closing the form may not bring about.
    MOD_ADO::gsUpdateAdodc(adoHead);
    // Without an open recordset the length grid was not loaded, and its empty cells must not be
    // written as totals.
    if (adoBody[0].Recordset())
        gfEntyoUpData();
    Mod_Common::gsClearStatusBar();
}
