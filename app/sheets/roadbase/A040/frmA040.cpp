/*
 * Edits one page of sheet A040 in five stacked grids of 20 stations, with charts for the left,
 * centre and right differences. gfFormShow registers the digit limits, prepares the controls, then
 * loads and charts the records without writing. After that a changed cell goes through
 * mfUpdateCell, which recomputes dependent cells and saves them in one transaction, and rejudge
 * redraws what is affected. The class texts in grid 0 choose the limits for grids 2 to 4. Lower
 * layers have the rows carried down from above locked; cmd_Atu_Click refills them by thickness.
 */
#include "sheets/roadbase/A040/frmA040.h"

#include "sheets/roadbase/A040/rptA040.h"
#include "sheets/family/PrintCuts.h"

#include "chart/Chart.h"
#include "core/KeptValues.h"
#include "core/MOD_ADO.h"
#include "core/Mod_AutoComp.h"
#include "core/Mod_Chart.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "ctlSheetLink.h"
#include "forms/MsgBox.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/family/LayerChain.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/roadbase/A020/modA020Check.h"
#include "sheets/roadbase/A040/modA040.h"
#include "sheets/roadbase/A040/modA040Check.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Format.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using family::newLabel;
using family::numberText;

// One of the stacked grids, whose rows are the body fields startCol to endCol: 7 to 13 gives 7
// rows. Where shownRows is smaller, the last row holds the computed difference, which is stored
// and charted but not in view.
struct GridSpec
{
    long startCol, endCol;
    long rows;
    long shownRows;
    QStringList captions;
};

const GridSpec& spec(int i)
{
    static const QStringList side = {QStringLiteral("設 計 高"), QStringLiteral("実 測 高"),
                                     QStringLiteral("設 計 ％"), QStringLiteral("実 測 ％"),
                                     QStringLiteral("設 計 巾"), QStringLiteral("実 測 巾")};
    static const GridSpec specs[5] = {
        {24,
         26,
         3,
         3,
         {QStringLiteral("舗 装 区 分"), QStringLiteral("勾 配 区 分"),
          QStringLiteral("道 路 区 分")}},
        {4, 6, 3, 3, {QStringLiteral("測　　点"), QString(), QStringLiteral("甲　乙")}},
        {7, 13, 7, 6, side},
        {14, 16, 3, 2, {QStringLiteral("設 計 高"), QStringLiteral("実 測 高")}},
        {17, 23, 7, 6, side},
    };
    return specs[i];
}

constexpr long Stations = 20;
constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyDown = 40;
// Colour numbers here carry red in the lowest byte, so 255 is red; read as a QRgb the same number
// would be blue.
constexpr long Red = 255;
constexpr long Black = 0;

constexpr int CaptionWidth = 110;
constexpr int RowPixels = 22;

// The class lists of the first grid, row by row.
const QString ClassLists[3] = {QStringLiteral("簡易舗装\t通常舗装"),
                               QStringLiteral("横断勾配\tカント"),
                               QStringLiteral("5.6m以上\t5.5m以下")};

// Keeps three decimals even when they are zeros: 12.5 becomes "12.500".
QString fixed3(double v)
{
    return QString::fromStdString(vb::Format(vb::Variant(v), "#0.000"));
}

// A station column in characters of the grid's font: as wide as six digits
// and as the widest class a station may be given, so the class reads whole;
// and an edge's design height computed from a centre height, width and
// slope at the bounds of their digits (seven integer digits) reads whole at
// the grid's smallest drawing size.
double stationChars(const QFont& font)
{
    const QFontMetrics fm(font);
    const double digit = fm.horizontalAdvance(QLatin1Char('0'));
    // The cell's text margins (the grid adds 6 pixels to a width).
    constexpr int CellMargins = 8;
    // Converts pixels to a column width in characters, rounded up to a quarter. For 70 pixels and
    // an 8 pixel digit: 73 / 8 = 9.125, times 4 is 36.5, rounded up to 37, which gives 9.25.
    const auto charsFor = [&](int pixels) {
        return std::ceil((pixels + CellMargins - 6 + 1) / digit * 4) / 4;
    };
    double chars = 6;
    for (const QString& list : ClassLists)
        for (const QString& item : list.split(QLatin1Char('\t')))
            chars = std::max(chars, charsFor(fm.horizontalAdvance(item)));
    constexpr double Bound = 9999.999; // four integer and three decimal digits
    QFont smallest = font;
    smallest.setPointSizeF(grid::Spread::ShrinkFloorPt);
    const QString widestHeight = fixed3(modA020Check::gfCalcSekkeiDaka(-Bound, Bound, -Bound));
    return std::max(chars, charsFor(QFontMetrics(smallest).horizontalAdvance(widestHeight)));
}

// Gives nullptr for a branch number outside 1 to 4; mfInitForm then leaves the layer label as it
// is.
const char* layerWord(long eda)
{
    static const char* const words[5] = {nullptr, "下　層", "上　層", "基　層", "表　層"};
    return eda >= 1 && eda <= 4 ? words[eda] : nullptr;
}

} // namespace

frmA040::frmA040(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA040"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA040 layout;
        // Runs after buildControls, since the controls whose texts are compared with the print
        // layout must exist by then.
        family::tellPrintCuts(*this, {&layout});
    }
}

frmA040::~frmA040()
{
    // Qt deletes child widgets in the QWidget destructor, which runs after this class's members
    // are gone. The controls bound to the records therefore have to be deleted here, while their
    // data still exists.
    deleteControlsBeforeData();
}

void frmA040::buildControls()
{
    const double chars = stationChars(font());
    // The 6 pixels are what the grid adds to a column's width, so frame and columns agree. With
    // 6.25 characters of 8 pixels a station takes 50 + 6 = 56, and the grid 20 * 56 + 4 = 1124.
    const int StationPixels = int(std::lround(chars * QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')))) + 6;
    const int gridWidth = int(Stations) * StationPixels + 4;
    const int width = CaptionWidth + gridWidth + 20;
    lblTitle = newLabel(this, QStringLiteral("lblTitle"), QStringLiteral("出 来 形 管 理 表 "),
                         QRect(0, 8, width - 360, 30));
    QFont tf = lblTitle->font();
    tf.setPointSize(16);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblEda = newLabel(this, QStringLiteral("lblEda"), QString(), QRect(width - 360, 8, 160, 30));
    lblEda->setFont(tf);
    newLabel(this, QStringLiteral("lblTanni"), QStringLiteral("単位： ｍ"), QRect(10, 46, 120, 22));

    buildPageAndMeasurer(width, lblPage, dbcSokutei);

    buildThicknessFrame(QPoint(140, 44), QStringLiteral("厚　さ"), QStringLiteral("(ｍ)"), fraAtu,
                        numAtu, cmd_Atu);

    fraHosou = new QFrame(this);
    fraHosou->setObjectName(QStringLiteral("fraHosou"));
    fraHosou->setGeometry(470, 44, 220, 28);
    newLabel(fraHosou, QStringLiteral("lblHosou"), QStringLiteral("舗 装 区 分"),
              QRect(4, 4, 80, 20));
    cboHosou = new input::DataCombo(fraHosou);
    cboHosou->setObjectName(QStringLiteral("cboHosou"));
    cboHosou->setListOnly();
    cboHosou->setGeometry(90, 2, 120, 24);

    // A hidden box that mfLoadHead binds to the head's 下表上区 field.
    txtKbn = new input::NumberBox(this);
    txtKbn->setObjectName(QStringLiteral("txtKbn"));
    txtKbn->hide();

    int top = 80;
    for (int i = 0; i < 5; ++i) {
        const GridSpec& g = spec(i);
        // Room for the shown rows, one header row and 6 pixels: six shown rows need 6 * 22 + 22 +
        // 6 = 160.
        const int h = int(g.shownRows) * RowPixels + RowPixels + 6;
        const StackedGridParts parts =
            newStackedGrid(i, Stations, g.rows, g.shownRows, g.captions, CaptionWidth, chars);
        fraSpread[i] = parts.frame;
        fraSpread[i]->setGeometry(0, top, width, h);
        grid::Spread* spr = parts.grid;
        spr->setGeometry(0, 0, CaptionWidth + gridWidth, h);
        // The edge and centre grids name their line over their row captions.
        if (i >= 2)
            grid::setCornerText(*spr, i == 2   ? QStringLiteral("左　側")
                                      : i == 3 ? QStringLiteral("中心")
                                               : QStringLiteral("右　側"));
        sprBody[i] = spr;
        ctlSheetLink_[i] = parts.link;
        // The handlers capture the grid index by value, because i goes on changing in the loop;
        // one set of sprBody_ methods can so serve the five grids.
        wireGridEvents(
            *spr,
            {.change = [this, i](long c, long r) { sprBody_Change(i, c, r); },
             .keyDown = [this, i](int& k, int s) { sprBody_KeyDown(i, k, s); },
             .keyPress =
                 [this, i](int& a) {
                     // Row 1 holds the stations.
                     if (i == 1 && sprBody[1]->ActiveRow() == 1)
                         dropSignAndPoint(a);
                 },
             .editMode = [this, i](long c, long r, int m) { sprBody_EditMode(i, c, r, m); },
             .click = [this, i](long c, long) { msDispGridKijunti(i, c); },
             .gotFocus =
                 [this, i] {
                     msShowActiveCell(i, sprBody[i]->ActiveCol(), sprBody[i]->ActiveRow(), false);
                     msDispGridKijunti(i, sprBody[i]->ActiveCol());
                     setIme(3);
                 }});
        top += h + 6;
    }

    const char* captions[5] = {"", "", "左", "中心", "右"};
    // The charts carry the index of the grid they belong to, 2 for left, 3 for centre and 4 for
    // right; entries 0 and 1 of chDiff are not filled here.
    for (int c = 2; c <= 4; ++c) {
        auto* pic = new QFrame(this);
        pic->setObjectName(QStringLiteral("Picture2_%1").arg(c));
        pic->setGeometry(0, top, width, 150);
        newLabel(pic, QStringLiteral("lblChart_%1").arg(c), QString::fromUtf8(captions[c]),
                  QRect(4, 60, 28, 22));
        // The limit lines' and the design line's names beside the chart.
        const QString unit = c == 3 ? QStringLiteral("cm") : QStringLiteral("％");
        const std::pair<const char*, QString> limits[3] = {
            {"Upper", QStringLiteral("＋ ") + unit},
            {"Design", QStringLiteral("設計")},
            {"Lower", QStringLiteral("－ ") + unit}};
        for (int k = 0; k < 3; ++k)
            newLabel(pic, QStringLiteral("lblChart%1_%2").arg(QString::fromLatin1(limits[k].first)).arg(c),
                     limits[k].second, QRect(32, 12 + k * 50, CaptionWidth - 40 - 34, 22));
        chDiff[c] = new chart::Chart(pic);
        chDiff[c]->setObjectName(QStringLiteral("chDiff_%1").arg(c));
        // Starts 40 pixels before the first station and is 40 wider than the grid, so its right
        // edge still falls on the grid's right edge.
        chDiff[c]->setGeometry(CaptionWidth - 40, 0, gridWidth + 40, 150);
        chDiff[c]->setColumnCount(4);
        chDiff[c]->series(2).color = Qt::red;
        chDiff[c]->series(2).penStyle = Qt::DashLine;
        chDiff[c]->series(3).color = Qt::black;
        chDiff[c]->series(4).color = Qt::red;
        chDiff[c]->series(4).penStyle = Qt::DashLine;
        auto& axis = chDiff[c]->plot().axis(chart::AxisIdY);
        // Slope limits are tenths of a per cent; the scale follows them.
        axis.autoScale = true;
        // The centre is charted in cm and the edges in per cent, so the centre gets the coarser
        // division and the wider starting range, -5 to 5 against -1 to 1.
        axis.majorDivision = c == 3 ? 1.0 : 0.25;
        // Without a point the chart keeps a scale near its limits.
        axis.minimum = c == 3 ? -5.0 : -1.0;
        axis.maximum = -axis.minimum;
        top += 156;
    }

    buildFooter(top, width, lblFoodNm, lblFoodVer);
    resize(width, top + 30);

    // Chooses the control to follow the measurer box when it is asked, not when it is wired:
    // mfInitForm hides the thickness frame for the topmost layer, and then the class list takes
    // its place.
    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei, [this] {
        return fraAtu->isVisible() ? static_cast<QWidget*>(numAtu) : cboHosou;
    });
    connect(numAtu, &input::NumberBox::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    // The thickness is bound to the head record, which is written when the box loses the focus.
    connect(numAtu, &input::NumberBox::evLostFocus, this,
            [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
    connect(cmd_Atu, &QPushButton::clicked, this, [this] { guard([&] { cmd_Atu_Click(); }); });
    // QComboBox emits activated for a choice made by the user and not for setCurrentIndex, so
    // showing a stored class does not write it to the 20 stations.
    connect(cboHosou, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { guard([&] { cboHosou_Click(); }); });
    connect(cboHosou, &input::DataCombo::evGotFocus, this, [this] { guard([&] { setIme(3); }); });
    connect(cboHosou, &input::DataCombo::evKeyDown, this, [this](int& k, int) {
        guard([&] {
            if (k == KeyReturn)
                Mod_Spread::gsSetFocusIfAble(sprBody[0]);
        });
    });
}

// Prepares and shows the page. A failing step returns its status before show(), so the form does
// not appear half filled.
long frmA040::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit limits are kept in Mod_Spread and not in the form, so earlier ones are cleared
    // before this sheet's are registered.
    Mod_Spread::gsClearDigitSpecs();
    for (long r = 1; r <= 6; ++r) {
        // Four integer and three decimal digits for the typed and computed heights, slopes and
        // widths. The difference rows, 7 at the edges and 3 in the centre, get no limit.
        Mod_Spread::gfRegistRowDigit(2, r, 4, 3);
        Mod_Spread::gfRegistRowDigit(4, r, 4, 3);
    }
    for (long r = 1; r <= 2; ++r)
        Mod_Spread::gfRegistRowDigit(3, r, 4, 3);

    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfInitForm())
        return status;
    if (const long status = mfLoadData())
        return status;
    for (int i = 2; i <= 4; ++i) {
        // Keeps changes made by the digit check from reaching sprBody_Change, which would write to
        // the database while the form is merely opening.
        EventLock lock(*this);
        Mod_Spread::gsCheckAllDigits(*sprBody[i], i);
    }
    for (auto* spr : sprBody)
        Mod_Spread::gsResetSelBlock(*spr);
    show();
    return 0;
}

long frmA040::mfInitForm()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    if (const char* word = layerWord(mtypSheetKey.様式枝番号))
        lblEda->setText(QStringLiteral("（%1）").arg(QString::fromUtf8(word)));
    // The limits must be there before mfLoadData, because loading the body judges and charts it at
    // once.
    if (const long status =
            modA040Check::gfGetKijyunA040(mudtKijuntiCenter, mudtKijuntiSlope, mtypSheetKey)) {
        forms::gfMsgWarning("基準値データ取得に失敗しました\r\n処理を中止します", "DBエラー");
        return status;
    }
    for (int c = 2; c <= 4; ++c) {
        Mod_Chart::gsSetChartAxisTick(*chDiff[c]);
        chDiff[c]->plot().axis(chart::AxisIdY).labelFormat = c == 3 ? "0;-0;0" : "0.00;-0.00;0.00";
        Mod_Chart::gsSetChartMarker(*chDiff[c], 1);
    }
    cboHosou->clear();
    cboHosou->addItems({QStringLiteral("簡易舗装"), QStringLiteral("通常舗装")});
    cboHosou->setCurrentIndex(-1);
    for (long r = 1; r <= 3; ++r) {
        // Column -1 stands for all columns, so the cell type applies to the whole row.
        sprBody[0]->setCol(-1);
        sprBody[0]->setRow(r);
        sprBody[0]->setCellType(grid::CellTypeComboBox);
        sprBody[0]->setTypeComboBoxList(ClassLists[r - 1]);
    }
    sprBody[1]->setCol(-1);
    sprBody[1]->setRow(3);
    sprBody[1]->setCellType(grid::CellTypeComboBox);
    sprBody[1]->setTypeComboBoxList(QStringLiteral("甲\t乙"));
    dbcSokutei->setMaxTextLength(20);
    // The measured slope of each edge is the form's, worked out from the
    // measured heights and width: no typed slope stands in for it.
    for (int i : {2, 4}) {
        sprBody[i]->setCol(-1);
        sprBody[i]->setRow(4);
        sprBody[i]->setLock(true);
    }
    // The topmost layer (the highest below 5) holds the stations; a failed
    // lookup (-1) counts as a lower layer, whose copied cells stay locked.
    m_topmost = family::gfGetNextEdaNo(mtypSheetKey.管理番号, 5, true) == mtypSheetKey.様式枝番号;
    // The thickness frame derives a layer from the one above it. The topmost layer has none above,
    // so it hides the frame and keeps its input rows open.
    if (m_topmost)
        fraAtu->hide();
    else
        msLockLowerLayer();
    return 0;
}

void frmA040::msLockLowerLayer()
{
    cboHosou->setStyleSheet(QStringLiteral("background-color: #E0E0E0"));
    fraHosou->setEnabled(false);
    auto lockRow = [](grid::Spread& spr, long row) {
        spr.setCol(-1);
        spr.setRow(row);
        spr.setLock(true);
    };
    // The locked rows hold what the layer above gives this one; a key typed
    // into them is told why they take nothing.
    const std::pair<int, std::set<long>> carried[] = {{0, {2, 3}}, {1, {1, 2}}, {3, {1}}};
    // Grid number and rows: slope and road class in grid 0, the first two rows of grid 1, and the
    // design height of the centre in grid 3.
    for (const auto& [i, rows] : carried) {
        for (long r : rows)
            lockRow(*sprBody[i], r);
        // The handler stays with the grid after this function has returned, so it holds its own
        // copy of the row set.
        sprBody[i]->setLockedCells([rows](long, long r) {
            return rows.count(r) ? grid::Spread::computedCellMessage() : QString();
        });
    }
    // With ClickFocus the Tab key passes over these two grids, while the mouse can still select
    // cells in them.
    sprBody[0]->setFocusPolicy(Qt::ClickFocus);
    sprBody[1]->setFocusPolicy(Qt::ClickFocus);
}

long frmA040::mfLoadData()
{
    return loadHeadAndBody([this] { return mfLoadHead(); }, [this] { return mfLoadBody(); });
}

long frmA040::mfLoadHead()
{
    // The head has to be open before the measurer list and the two boxes are bound to it.
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA040::gfGetSqlHead(mtypSheetKey)))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    txtKbn->setDataSource(&adoHead);
    txtKbn->setDataField("下表上区");
    numAtu->setDataSource(&adoHead);
    numAtu->setDataField("厚さ");
    return 0;
}

long frmA040::mfLoadBody()
{
    // Each grid receives its own range of body fields, taken from spec(). A failure returns before
    // anything is charted.
    if (const long status = loadStackedBody(sprBody, ctlSheetLink_, adoBody, m_bodySource,
                                            modA040::gfGetSqlBody(mtypSheetKey), [](int i) {
                                                return std::pair(spec(i).startCol, spec(i).endCol);
                                            }))
        return status;
    // Opening only shows: what is stored is judged and charted as it stands,
    // and nothing is written (a completed sheet stays as it was).
    for (int i : {2, 4, 3})
        mfSetChart(i);
    showPavementClass();
    return 0;
}

void frmA040::showPavementClass()
{
    // The combo stands for the whole page but shows the class of station 1. An empty or unknown
    // text gives index -1 and leaves the combo without a choice.
    const QSignalBlocker block(cboHosou);
    cboHosou->setCurrentIndex(cboHosou->findText(sprBody[0]->cellText(1, 1)));
}

// Reads a class of station c: row 1 pavement, 2 slope, 3 road. Blanks are trimmed off, so a cell
// holding just spaces counts as not chosen.
std::string frmA040::classText(long c, long row) const
{
    return sprBody[0]->cellText(c, row).trimmed().toStdString();
}

// Runs the writes as one unit and returns their status. On failure the grids are loaded again, so
// callers may judge and chart the cells afterwards without asking how it ended.
long frmA040::writeInOneTransaction(const std::function<long()>& writes)
{
    const long status = family::runInTransaction({writes});
    if (status) {
        // The rows went back to what they were; so do the grids, but for
        // what the disk refused for want of room: that stays typed.
        std::vector<std::pair<grid::Spread*, grid::ISheetLink*>> bridges;
        for (int i = 0; i < 5; ++i)
            bridges.push_back({sprBody[i], ctlSheetLink_[i]});
        // Must be created before mfLoadBody overwrites the grids, and put back after it; the lock
        // keeps either step from starting new writes.
        keptvalues::TypedCells typed(bridges);
        EventLock lock(*this);
        mfLoadBody();
        typed.putBack();
    }
    return status;
}

// Recomputes what depends on the cell and then saves the cell itself; computed cells are saved by
// the method that fills them. It opens no transaction of its own, so callers wrap it in
// writeInOneTransaction. Grids 0 and 1 have nothing to compute.
long frmA040::mfUpdateCell(int i, long c, long r)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Resets the cursor on each way out, the early return and an exception included.
    struct Restore
    {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    long status = 0;
    if (i == 2 || i == 4)
        status = mfCalcSide(i, c, r);
    else if (i == 3)
        status = mfCalcCenter(c, r);
    if (status)
        return status;
    return Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[i], c, r) ? 0 : 1;
}

// Rows of an edge grid: 1 design height, 2 measured height, 3 design slope, 4 measured slope, 5
// design width, 6 measured width, 7 difference. The order matters, since the slope uses the design
// height and the difference uses the slope.
long frmA040::mfCalcSide(int i, long c, long r)
{
    // The design height is worked out from the design slope and width alone:
    // a measured height or width leaves it, as typed or worked out, and
    // works out the measured slope only.
    if (r == 3 || r == 5) {
        if (const long s = mfCalcSekkei(i, c))
            return s;
    }
    // The design rows 3 and 5 count as well, because mfCalcSlope compares the measured values with
    // the design and may take over the design slope.
    if (r == 2 || r == 3 || r == 5 || r == 6) {
        if (const long s = mfCalcSlope(i, c))
            return s;
    }
    return mfSetDiff(i, c);
}

// The centre heights feed both edges: row 1 changes their design heights, row 2 their measured
// slopes. The edges read the new value from the grid, so it need not be saved yet.
long frmA040::mfCalcCenter(long c, long r)
{
    if (r == 1 || r == 2)
        for (int side : {2, 4}) {
            if (const long s = r == 1 ? mfCalcSekkei(side, c) : mfCalcSlope(side, c))
                return s;
            if (const long s = mfSetDiff(side, c))
                return s;
        }
    return mfSetDiff(3, c);
}

// Needs the centre's design height and the edge's design slope and width. A slope of 0 is a valid
// entry, but a centre height or width of 0 counts as not entered and empties the result.
long frmA040::mfCalcSekkei(int i, long c)
{
    grid::Spread& spr = *sprBody[i];
    vb::Variant centre, slope, width;
    const bool all = Mod_Spread::gfGetCellNumber(*sprBody[3], c, 1, centre) &&
                     Mod_Spread::gfGetCellNumber(spr, c, 3, slope) &&
                     Mod_Spread::gfGetCellNumber(spr, c, 5, width);
    if (all && vb::CDbl(centre) != 0 && vb::CDbl(width) != 0) {
        spr.SetText(c, 1,
                    fixed3(modA020Check::gfCalcSekkeiDaka(vb::CDbl(centre), vb::CDbl(width),
                                                          vb::CDbl(slope))));
        // The measured slope depends on the design height just written, so it is worked out again,
        // for a change made in the centre grid too.
        if (const long s = mfCalcSlope(i, c))
            return s;
    } else {
        spr.SetText(c, 1, QString());
    }
    // Saved in both cases, so that a result that was emptied is also emptied in the database.
    return Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[i], c, 1) ? 0 : 1;
}

// Works out the measured slope in row 4 from the measured centre height, edge height and width; a
// missing one or a 0 empties it. If the three equal their design values, the design slope is taken
// over as typed. The design height is rounded to three decimals, so a slope worked back from it
// could miss the typed one and show a difference where there is none.
long frmA040::mfCalcSlope(int i, long c)
{
    grid::Spread& spr = *sprBody[i];
    vb::Variant centreMeasured, edge, width;
    const bool all = Mod_Spread::gfGetCellNumber(*sprBody[3], c, 2, centreMeasured) &&
                     Mod_Spread::gfGetCellNumber(spr, c, 2, edge) &&
                     Mod_Spread::gfGetCellNumber(spr, c, 6, width);
    if (all && vb::CDbl(centreMeasured) != 0 && vb::CDbl(edge) != 0 && vb::CDbl(width) != 0) {
        vb::Variant centreDesign, edgeDesign, widthDesign, slopeDesign;
        Mod_Spread::gfGetCellNumber(*sprBody[3], c, 1, centreDesign);
        Mod_Spread::gfGetCellNumber(spr, c, 1, edgeDesign);
        Mod_Spread::gfGetCellNumber(spr, c, 5, widthDesign);
        const bool hasSlope = Mod_Spread::gfGetCellNumber(spr, c, 3, slopeDesign);
        // An empty or Null design value counts as different, and the test stops there, so it is
        // not converted to a number.
        auto differs = [](const vb::Variant& measured, const vb::Variant& design) {
            return design.isEmpty() || design.isNull() || vb::CDbl(measured) != vb::CDbl(design);
        };
        const bool asDesigned = !differs(centreMeasured, centreDesign) &&
                                !differs(edge, edgeDesign) && !differs(width, widthDesign);
        const double s = asDesigned && hasSlope
                             ? vb::CDbl(slopeDesign)
                             : modA040Check::gfCalcSlopeA040(vb::CDbl(centreMeasured),
                                                             vb::CDbl(width), vb::CDbl(edge));
        spr.SetText(c, 4, fixed3(s));
    } else {
        spr.SetText(c, 4, QString());
    }
    return Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[i], c, 4) ? 0 : 1;
}

// The centre compares heights, rows 1 and 2 into row 3; the edges compare slopes, rows 3 and 4
// into row 7. If either value is missing the difference is emptied, and mfSetChart then passes
// over the station.
long frmA040::mfSetDiff(int i, long c)
{
    grid::Spread& spr = *sprBody[i];
    const long designRow = i == 3 ? 1 : 3, measuredRow = i == 3 ? 2 : 4, diffRow = i == 3 ? 3 : 7;
    vb::Variant design, measured;
    if (Mod_Spread::gfGetCellNumber(spr, c, designRow, design) &&
        Mod_Spread::gfGetCellNumber(spr, c, measuredRow, measured)) {
        // Heights keep their sign below the datum; slopes compare magnitudes.
        const double d =
            i == 3 ? modA040Check::gfRoundHeightDiffA040(vb::CDbl(measured), vb::CDbl(design))
                   : modA040Check::gfRoundDiffA040(vb::CDbl(measured), vb::CDbl(design));
        spr.SetText(c, diffRow, numberText(d));
    } else {
        spr.SetText(c, diffRow, QString());
    }
    return Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[i], c, diffRow) ? 0 : 1;
}

void frmA040::mfSetChart(int i)
{
    chart::Chart& ch = *chDiff[i];
    grid::Spread& spr = *sprBody[i];
    const long d = i == 3 ? 3 : 7;
    // Going down to no rows and back up to 20 drops the points of the previous pass; stations
    // skipped below would otherwise keep theirs.
    Mod_Chart::gsSetChartRowCount(ch, 0);
    Mod_Chart::gsSetChartRowCount(ch, Stations);
    for (long c = 1; c <= Stations; ++c) {
        spr.setCol(c);
        spr.setRow(2);
        // The colour is reset before the skip below, so a station whose difference has been
        // removed loses its red.
        spr.setForeColor(Black);
        const std::string pavement = classText(c, 1), slope = classText(c, 2),
                          road = classText(c, 3);
        vb::Variant value;
        if (!Mod_Spread::gfGetCellNumber(spr, c, d, value))
            continue;
        // A station without the classes that choose its limits is neither charted nor judged and
        // stays black.
        bool judged = false, passed = true;
        if (i != 3 && !slope.empty() && !road.empty()) {
            modA040Check::gfSetChartSlopeA040(ch, mudtKijuntiSlope, vb::CDbl(value), slope, road,
                                              mtypSheetKey.様式枝番号, c);
            judged = true;
            passed = modA040Check::gfCheckSlopeA040(mudtKijuntiSlope, vb::CDbl(value), slope, road,
                                                    mtypSheetKey.様式枝番号);
        } else if (i == 3 && !pavement.empty()) {
            modA040Check::gfSetChartCenterA040(ch, mudtKijuntiCenter, vb::CDbl(value), pavement, c);
            judged = true;
            passed = modA040Check::gfCheckCenterA040(mudtKijuntiCenter, vb::CDbl(value), pavement);
        }
        spr.setCol(c);
        spr.setRow(2);
        // Row 2 is the measured height in each of the three grids. At the edges it turns red for a
        // failing slope, since the difference row itself is not in view.
        spr.setForeColor(judged && !passed ? Red : Black);
    }
}

// Grid 0 chooses the limits and grid 3 feeds both edges, so a change in either redraws the three
// charts. An edge touches its own chart alone, and the stations in grid 1 touch none.
void frmA040::rejudge(int i)
{
    if (i == 2 || i == 4)
        mfSetChart(i);
    else if (i == 0 || i == 3)
        for (int g : {2, 4, 3})
            mfSetChart(g);
}

void frmA040::sprBody_Change(int i, long col, long row)
{
    // Set while the form fills cells itself; those changes must not be taken for typing.
    if (mblnEventLock)
        return;
    if (i >= 2) {
        EventLock lock(*this);
        // Comes before the write, so the calculation and the save use the cell as the digit check
        // leaves it.
        Mod_Spread::gsCheckActiveDigit(*sprBody[i], i);
    }
    // The cell and everything computed from it are written together or not
    // at all.
    writeInOneTransaction([&] { return mfUpdateCell(i, col, row); });
    rejudge(i);
}

// Empties the selected cells, saves the block and then recomputes cell by cell, in one
// transaction. Clearing an edge's design width, for example, empties its design height as well.
void frmA040::deleteBlock(int i)
{
    grid::Spread& spr = *sprBody[i];
    auto [c1, r1, c2, r2] = selectedBlock(spr);
    Mod_Spread::gsClearSelCells(spr);
    {
        EventLock lock(*this);
        writeInOneTransaction([&]() -> long {
            if (!Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[i], c1, r1, c2, r2))
                return 1;
            // The bounds are clamped to the grid: a block starting below 1 begins at 1, and one
            // reaching past the last column or row stops there.
            for (long c = std::max(1L, c1); c <= c2 && c <= spr.MaxCols(); ++c)
                for (long r = std::max(1L, r1); r <= r2 && r <= spr.MaxRows(); ++r)
                    if (const long s = mfUpdateCell(i, c, r))
                        return s;
            return 0;
        });
    }
    rejudge(i);
}

// Gives the chosen pavement class to the 20 stations and saves them as one block. Only the centre
// chart is redrawn, because the slope limits depend on the slope and road classes.
void frmA040::cboHosou_Click()
{
    const QString item = cboHosou->currentText();
    for (long c = 1; c <= Stations; ++c)
        sprBody[0]->SetText(c, 1, item);
    writeInOneTransaction(
        [&] { return Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[0], 1, 1, Stations, 1) ? 0 : 1; });
    mfSetChart(3);
}

void frmA040::cmd_Atu_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore
    {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const SheetKey key = mtypSheetKey;
    // Every layer of the sheet takes the layer above it, all in one
    // transaction: a failure anywhere leaves every layer as it was.
    const long status = family::runInTransaction({[&]() -> long {
        long upper = family::gfGetNextEdaNo(key.管理番号, 7, true);
        // Walks down in pairs. With layers 4, 3 and 1, layer 3 is filled from 4 and then 1 from 3,
        // so each layer builds on values already renewed in this pass.
        for (;;) {
            if (upper < 0)
                return -1;
            const long lower = family::gfGetNextEdaNo(key.管理番号, upper, true);
            // Tested before isLayerBelow, so that a failed lookup is reported and not taken for
            // the ordinary end of the layers.
            if (lower == -1)
                return -1;
            // The sheet's folder node (below 0) is no layer.
            if (!family::isLayerBelow(lower, upper))
                return 0;
            SheetKey lowerKey = key;
            lowerKey.様式枝番号 = lower;
            double thickness = 0;
            // The layer on screen uses the number now in the box, with an empty one as 0; the
            // other layers use their stored thickness.
            if (lower == key.様式枝番号) {
                const vb::Variant v = numAtu->Value();
                thickness = v.isNull() || !vb::IsNumeric(v) ? 0.0 : vb::CDbl(v);
            } else if (const long s = modA040::gfGetAtuA040(lowerKey, thickness)) {
                return s;
            }
            // The status comes back as text. std::stol throws when the text does not begin with a
            // number.
            if (const long s = std::stol(modA040::gfApplyAtuA040(lowerKey, thickness, upper)))
                return s;
            upper = lower;
        }
    }});
    if (status) {
        forms::gfMsgWarning("更新に失敗しました", "DBエラー");
        return;
    }
    // The stored cells of this layer have changed, so they are read again; the lock keeps the
    // reload and the digit check from writing them back.
    EventLock lock(*this);
    mfLoadBody();
    for (int i = 2; i <= 4; ++i)
        Mod_Spread::gsCheckAllDigits(*sprBody[i], i);
}

void frmA040::sprBody_KeyDown(int i, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[i];
    // In edit mode Delete belongs to the text being typed. Setting keyCode to 0 marks the key as
    // used up.
    if (keyCode == KeyDelete && !spr.EditMode()) {
        deleteBlock(i);
        keyCode = 0;
        return;
    }
    const bool lower = !m_topmost;
    // Down on the last shown row goes on to the next grid; below the last grid the key is merely
    // used up. On a lower layer the centre grid is entered at row 2, since its row 1 is locked.
    if (keyCode == KeyDown && shift == 0 && spr.ActiveRow() >= spec(i).shownRows &&
        stackTakesArrow(spr, i < 4)) {
        if (i < 4) {
            mfMoveToGrid(i + 1, spr.ActiveCol(), i == 2 && lower ? 2 : 1, true);
            setIme(3);
        }
        keyCode = 0;
        return;
    }
    // On a lower layer Up stops at the left grid, because the grids above it hold the carried
    // rows. For the same reason Up leaves the centre grid from any row there.
    const bool upward = i > 0 && !(i == 2 && lower);
    if (keyCode == KeyUp && shift == 0 && (spr.ActiveRow() <= 1 || (i == 3 && lower)) &&
        stackTakesArrow(spr, upward)) {
        if (upward) {
            mfMoveToGrid(i - 1, spr.ActiveCol(), spec(i - 1).shownRows, true);
            setIme(3);
        }
        keyCode = 0;
        return;
    }
    // Codes 37 to 40 are the four arrow keys. They come here after the moves between grids have
    // been ruled out, and limits in the status bar follow the new cell.
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        setIme(3);
        msShowActiveCell(i, spr.ActiveCol(), spr.ActiveRow(), true);
        msDispGridKijunti(i, spr.ActiveCol());
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

void frmA040::sprBody_EditMode(int i, long col, long row, int mode)
{
    grid::Spread& spr = *sprBody[i];
    Mod_Spread::gsSelectCellText(spr, col, row, mode);
    // Row 1 of grid 1 holds the stations; the lock keeps what is set there from starting
    // sprBody_Change.
    if (i == 1 && row == 1) {
        EventLock lock(*this);
        Mod_Spread::gsSetNoCell(spr, col, 1, mode);
    }
    // Grid 1 is saved here as soon as a cell is no longer being edited.
    if (i == 1 && mode != 1)
        Mod_Spread::gfSaveSpreadData(*ctlSheetLink_[1], col, row);
}

// Shows the limits for the selected station under the same conditions as mfSetChart, so the status
// bar names the limits that judge it. Without the needed classes, and in grids 0 and 1, the bar is
// cleared.
void frmA040::msDispGridKijunti(int i, long c)
{
    const std::string pavement = classText(c, 1), slope = classText(c, 2), road = classText(c, 3);
    if ((i == 2 || i == 4) && !slope.empty() && !road.empty())
        dispKijunti(modA040Check::gfGetSlopeKijunA040(mudtKijuntiSlope, slope, road,
                                                      mtypSheetKey.様式枝番号));
    else if (i == 3 && !pavement.empty())
        dispKijunti(modA040Check::gfGetCenterKijunA040(mudtKijuntiCenter, pavement));
    else
        Mod_Common::gsClearStatusBar();
}

void frmA040::mfMoveToGrid(int i, long c, long r, bool focus)
{
    moveToStackedCell(*sprBody[i], i, int(std::size(sprBody)), c, r, Stations, focus);
}

void frmA040::msShowActiveCell(int i, long c, long r, bool focus)
{
    showStackedCell(*sprBody[i], i, int(std::size(sprBody)), c, r, Stations, focus);
}

void frmA040::Form_Unload()
{
    // The status bar is shared with other forms, so limits shown for this sheet must not stay
    // behind.
    Mod_Common::gsClearStatusBar();
}
