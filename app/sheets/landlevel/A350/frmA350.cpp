/*
 * Runs the input form of the 畑整地管理表: nine measuring points across two grids, with head boxes,
 * average boxes and a chart of the surface differences. Opening it loads the stored head and
 * points under an event lock, then puts formulas in the difference rows. Each typed value then
 * takes one path: dependent heights and thicknesses are recalculated as text, the formulas give
 * the differences, averages, chart and colours are refreshed from those, and the whole page is
 * written in one transaction. Programmatic cell writes run under the event lock, so they don't
 * start that path again. The standards must be read before any point is drawn or judged.
 */
#include "sheets/landlevel/A350/frmA350.h"

#include "chart/Chart.h"
#include "core/KeptValues.h"
#include "core/MOD_ADO.h"
#include "core/Mod_Chart.h"
#include "core/Mod_Common.h"
#include "core/Mod_CommonForms.h"
#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "entry/Entry.h"
#include "forms/MsgBox.h"
#include "forms/TypingLimit.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/family/PrintCuts.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/landlevel/A350/modA350.h"
#include "sheets/landlevel/A350/modA350Check.h"
#include "sheets/landlevel/A350/rptA350.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>

#include <vector>
#include <QTableView>

namespace {

using family::newLabel;

// Grid columns 1 to 9 are the points. Column 0 holds the row captions, so loops over points start
// at 1.
constexpr long Points = 9;
constexpr long UpperRows = 5;
constexpr long LowerRows = 12;
constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyDown = 40;
constexpr long Red = 255;
constexpr long Black = 0;
constexpr int RowPixels = 22;

// BODY columns after 管理点 and 説明, with the grid and row holding each.
struct BodyCell
{
    // Name of the database column, used both to read the stored value and to write it back.
    const char* column;
    // 0 for the upper grid, 1 for the lower one: the index into sprBody.
    int grid;
    // Row in that grid, counted from 1.
    long row;
};
// Loading, saving and the list of unwritten values all go through this table, so a row moved in a
// grid must be moved here too. Calculated rows are listed beside the typed ones because they are
// stored as well.
const BodyCell BodyCells[] = {
    {"表土面設計", 0, 3},  {"表土面管理", 0, 4},  {"表土面差", 0, 5},   {"耕土高設計", 1, 1},
    {"耕土高管理", 1, 2},  {"耕土高差", 1, 3},    {"基盤高設計", 1, 4}, {"基盤高管理", 1, 5},
    {"基盤高差", 1, 6},    {"表土厚設計", 1, 7},  {"表土厚管理", 1, 8}, {"表土厚差", 1, 9},
    {"耕土厚設計", 1, 10}, {"耕土厚管理", 1, 11}, {"耕土厚差", 1, 12},
};
// The index is the number of the average box: numHead[0] belongs to the upper grid's row 5,
// numHead[1] to numHead[4] to the lower grid's rows 3, 6, 9 and 12. Loading and saving pair the
// two by this order.
const char* const Averages[5] = {"表土面平均", "耕土高平均", "基盤高平均", "表土厚平均",
                                 "耕土厚平均"};

// A computed height or thickness as its float cell shows it: the inputs
// have two decimals, so two decimals drop only the binary remainder of the
// subtraction (100.50 − 100.40 is 0.0999999...).
QString cellNumber(double v)
{
    return QString::number(v, 'f', 2);
}

QString text(const vb::Variant& v)
{
    return QString::fromStdString(Mod_ValCheck::gfNullToStr(v));
}

// The value of a box to bind: its number, or Null.
vb::Variant boxNumber(const input::NumberBox& box)
{
    return Mod_ValCheck::numberOrNull(box.Value());
}

} // namespace

// The controls are built first because the print-cut check names txtHead, which has to exist by
// then.
frmA350::frmA350(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA350"));
    buildControls();
    {
        // A text the page prints cut is told as it is typed or pasted.
        const rptA350 layout;
        family::tellPrintCuts(*this, {&layout},
                              {{QStringLiteral("txtHead"), QStringLiteral("lblHokuNo")}});
    }
}

// Qt would delete the child widgets in the base destructor, after this class's members are gone.
// Deleting them here means no control outlives the recordsets and values it works with.
frmA350::~frmA350()
{
    deleteControlsBeforeData();
}

// Lays the form out from top to bottom and then connects the events. The loop runs once per grid,
// and `top` carries the next free height: the upper block starts at 110, the chart at 264, the
// lower block at 420 and the notes at 698.
void frmA350::buildControls()
{
    constexpr int width = 900;
    auto* title = newLabel(this, QStringLiteral("lblTitle"), QStringLiteral("畑 整 地 管 理 表"),
                           QRect(width / 2 - 200, 8, 400, 30));
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    buildPageAndMeasurer(width, lblPage, dbcSokutei);
    // The page number stands at the top right, beside the title; the
    // measurer starts its line at the left, the design thicknesses follow.
    if (auto* fraPage = findChild<QFrame*>(QStringLiteral("fraPage")))
        fraPage->move(width - 130, 8);
    // The frame comes from buildPageAndMeasurer and is found by its object name, so renaming it
    // there would silently leave it at its default place.
    if (auto* fraSokutei = findChild<QFrame*>(QStringLiteral("fraSokutei"))) {
        fraSokutei->setGeometry(10, 44, 250, 28);
        dbcSokutei->resize(170, dbcSokutei->height());
    }
    newLabel(this, QStringLiteral("lblTanni"), QStringLiteral("(単位：ｍ)"),
             QRect(width - 110, 80, 100, 20));

    auto* thick = new QFrame(this);
    thick->setObjectName(QStringLiteral("fraAtsu"));
    thick->setGeometry(270, 44, 430, 30);
    // Makes a number box owned by its parent widget. It serves the two thickness boxes here and
    // the five average boxes further down.
    auto box = [&](QWidget* parent, const QString& name, const QRect& r) {
        auto* b = new input::NumberBox(parent);
        b->setObjectName(name);
        b->setGeometry(r);
        return b;
    };
    newLabel(thick, QStringLiteral("lblHyodo"), QStringLiteral("表土厚"), QRect(4, 4, 60, 22));
    numHyodo = box(thick, QStringLiteral("numHyodo"), QRect(64, 2, 80, 24));
    newLabel(thick, QStringLiteral("lblHyodoTani"), QStringLiteral("ｍ"), QRect(146, 4, 20, 22));
    newLabel(thick, QStringLiteral("lblKousaku"), QStringLiteral("耕作土厚"),
             QRect(200, 4, 70, 22));
    numKousaku = box(thick, QStringLiteral("numKousaku"), QRect(272, 2, 80, 24));
    newLabel(thick, QStringLiteral("lblKousakuTani"), QStringLiteral("ｍ"), QRect(354, 4, 20, 22));
    for (auto* b : {numHyodo, numKousaku}) {
        b->setDisplayFormat("###0.00;-###0.00;0;0");
        b->setInputFormat("#####.##");
    }

    const char* upperCaptions[UpperRows] = {"管　理　点", "", "設　計　高", "管　理　高",
                                            "差　引　高"};
    const char* lowerCaptions[LowerRows] = {
        "設　計　高", "管　理　高", "差　引", "設　計　高", "管　理　高", "差　引",
        "設　計　厚", "管　理　厚", "差　引", "設　計　厚", "管　理　厚", "差　引"};
    // The lower block's layers head their three rows each, left of the rows'
    // own captions; the point columns stand under those of the upper block.
    const char* layers[4] = {"耕土高", "基盤高", "表土厚", "耕土厚"};
    constexpr int rowHeads = 110, layerHeads = 44;
    const long rowsOf[2] = {UpperRows, LowerRows};
    int top = 110;
    for (int g = 0; g < 2; ++g) {
        auto* fra = new QFrame(this);
        fra->setObjectName(QStringLiteral("fraBody_%1").arg(g));
        // 22 pixels a row plus 8 to spare, and 30 more in the upper block for the line with ほ区番号:
        // 5 × 22 + 8 + 30 = 148 above, 12 × 22 + 8 = 272 below.
        const int h = int(rowsOf[g]) * RowPixels + 8 + (g == 0 ? 30 : 0);
        // The blocks leave the left edge to the vertical captions.
        fra->setGeometry(30, top, width - 40, h);
        int gridTop = 0;
        if (g == 0) {
            newLabel(fra, QStringLiteral("lblHoku"), QStringLiteral("ほ区番号"),
                     QRect(4, 4, 70, 22));
            txtHead = new input::TextBox(fra);
            txtHead->setObjectName(QStringLiteral("txtHead"));
            txtHead->setGeometry(80, 2, 160, 24);
            // The form writes the box itself: it takes what its field ほ区番号 holds.
            forms::limitTyping(*txtHead, 50);
            gridTop = 30;
        }
        auto* spr = new grid::Spread(fra);
        spr->setObjectName(QStringLiteral("sprBody_%1").arg(g));
        spr->setMaxCols(Points);
        spr->setMaxRows(rowsOf[g]);
        spr->view()->horizontalHeader()->hide();
        // The lower grid starts 44 pixels further right to leave room for the layer names, and its
        // row header is narrower by the same 44 (66 instead of 110). Point column 1 therefore
        // begins at 110 in both blocks.
        const int gridLeft = g == 0 ? 0 : layerHeads;
        spr->view()->verticalHeader()->setFixedWidth(rowHeads - gridLeft);
        if (g == 1)
            for (int k = 0; k < 4; ++k) {
                // Each layer covers three rows: for k = 1 the label starts at 1 + 66 pixels, is 66
                // high and stands beside rows 4 to 6.
                QLabel* layer = newLabel(fra, QStringLiteral("lblLayer_%1").arg(k), QString::fromUtf8(layers[k]),
                                         QRect(0, gridTop + 1 + k * 3 * RowPixels, layerHeads, 3 * RowPixels));
                layer->setAlignment(Qt::AlignCenter);
                layer->setFrameShape(QFrame::Box);
                // The layer's name tells its rows from the other layers':
                // the leaving question names a value by it.
                keptvalues::tieCaption(*layer, *spr, 3 * k + 1, 3 * k + 3, true);
            }
        for (long r = 1; r <= rowsOf[g]; ++r)
            spr->SetText(0, r,
                         QString::fromUtf8(g == 0 ? upperCaptions[r - 1] : lowerCaptions[r - 1]));
        for (long c = 1; c <= Points; ++c)
            spr->setColWidth(c, 8);
        // Rows of the layout's pitch, so that each average box and its note
        // stand beside the rows they belong to.
        for (long r = 1; r <= rowsOf[g]; ++r)
            spr->setRowHeight(r, RowPixels * 3.0 / 4.0);
        // The width is taken from the first point column, so the column widths have to be set
        // before this.
        spr->setGeometry(gridLeft, gridTop, rowHeads - gridLeft + int(Points) * spr->view()->columnWidth(0) + 4,
                         int(rowsOf[g]) * RowPixels + 6);
        // Text rows take any text; the numbers two decimals.
        spr->setCol(-1);
        // The column was set to -1 just before, so each pass formats its row across the columns
        // and not a single cell.
        for (long r = 1; r <= rowsOf[g]; ++r) {
            spr->setRow(r);
            const bool textRow = g == 0 && r <= 2;
            spr->setCellType(textRow ? grid::CellTypeEdit : grid::CellTypeFloat);
            if (!textRow)
                spr->setTypeFloatDecimalPlaces(2);
            // The supplement is stored with at most 30 characters: the cell
            // takes no more, so what the user typed is what is kept and printed.
            if (g == 0 && r == 2)
                spr->setTypeMaxEditLen(30);
            // Typed: the surface heights and the measured heights; the rest follows.
            const bool typed =
                textRow || (g == 0 && (r == 3 || r == 4)) || (g == 1 && (r == 2 || r == 5));
            spr->setLock(!typed);
        }
        sprBody[g] = spr;
        if (g == 0) {
            // The supplement prints in its point's box, in the room of its
            // point's cell: a text the page cuts is told as it is typed or
            // pasted.
            const rptA350 layout;
            // One slot more than there are points, so that the grid's column number is the index;
            // slot 0 stays empty. The handler below captures a copy of the list because it
            // outlives this block.
            std::vector<std::optional<report::Label>> printed(Points + 1);
            for (long c = 1; c <= Points; ++c)
                if (const auto* f = layout.control<report::TextControl>(QStringLiteral("f説明%1").arg(c)))
                    printed[c] = family::textBoxLike(*f);
            family::tellWhenPrintCut(*spr, [printed](long col, long row) {
                return row == 2 && col >= 1 && col < long(printed.size()) ? printed[col]
                                                                          : std::optional<report::Label>();
            });
        }
        const int avgLeft = spr->geometry().right() + 16;
        // The average boxes that belong to each grid; -1 only fills up the shorter list.
        const int boxes[2][4] = {{0, -1, -1, -1}, {1, 2, 3, 4}};
        // The difference row beside which each box stands, by box number. These are the rows
        // msCalcAverage averages into the same boxes, so both places must change together.
        const long boxRow[5] = {5, 3, 6, 9, 12};
        for (int k : boxes[g]) {
            if (k < 0)
                continue;
            // Row r starts (r - 1) × 22 pixels below the grid's top: box 1, for row 3, stands at
            // 44 in its frame, and box 0, for row 5, at 30 + 88 = 118.
            auto* avg = box(fra, QStringLiteral("numHead_%1").arg(k),
                            QRect(avgLeft, gridTop + int(boxRow[k] - 1) * RowPixels, 90, 22));
            avg->setDisplayFormat("+0.000;-0.000;0.000");
            avg->setReadOnly(true);
            numHead[k] = avg;
            // The note stands just above its average box.
            newLabel(fra, QStringLiteral("lblMade_%1").arg(k),
                     k == 0   ? QStringLiteral("±0.05ｍ まで")
                     : k >= 3 ? QStringLiteral("－0.05ｍ まで")
                              : QString(),
                     QRect(avgLeft, gridTop + int(boxRow[k] - 2) * RowPixels,
                           fra->width() - avgLeft - 2, RowPixels));
        }
        newLabel(fra, QStringLiteral("lblHeikin_%1").arg(g), QStringLiteral("平均値"),
                 QRect(avgLeft, gridTop - 22 < 0 ? 0 : gridTop - 22, 90, 20));
        if (g == 0) {
            // The vertical captions, one character a line, at the left edge:
            // the items beside the block's head, the surface heights beside
            // its rows and the chart of their differences.
            newLabel(this, QStringLiteral("lblKoumoku"), QStringLiteral("項目"),
                     QRect(8, top, 18, gridTop))
                ->setWordWrap(true);
            // The caption runs past the grid, over the gap of 6 pixels and the chart of 150: 148 -
            // 30 + 6 + 150 = 274 pixels, which ends level with the chart's lower edge.
            auto* surface =
                newLabel(this, QStringLiteral("lblHyoudomen"),
                         QStringLiteral("表　　　土　　　面　　　高"),
                         QRect(8, top + gridTop, 18, h - gridTop + 6 + 150));
            surface->setWordWrap(true);
            surface->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            keptvalues::tieCaption(*surface, *spr);
        }
        top += h + 6;
        if (g == 0) {
            chHyodoSa = new chart::Chart(this);
            chHyodoSa->setObjectName(QStringLiteral("chHyodoSa"));
            chHyodoSa->setGeometry(120, top, int(Points) * 70, 150);
            modA350Check::designChart(*chHyodoSa);
            top += 156;
        }
    }
    newLabel(this, QStringLiteral("Label1"),
             QStringLiteral("1. 表土厚・耕土厚の平均値は設計厚を下回らないこと。"),
             QRect(10, top, width - 20, 20));
    newLabel(
        this, QStringLiteral("Label2"),
        QStringLiteral("2. 表土面高の設計高と管理高との差引高は、各横断路線毎の平均値が±50mm以内"
                       "であること。"),
        QRect(10, top + 20, width - 20, 20));
    buildFooter(top + 46, width, lblFoodNm, lblFoodVer);
    resize(width, top + 76);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei, [this] { return txtHead; });
    // From here on these controls are compared with the values last loaded or written. The average
    // boxes are left out, since they only follow from the cells; everything registered here is
    // also written by mfWrite.
    m_headWritten.add(*txtHead, QStringLiteral("ほ区番号"));
    m_headWritten.add(*numHyodo, QStringLiteral("表土厚"));
    m_headWritten.add(*numKousaku, QStringLiteral("耕作土厚"));
    // The points' cells go in with the head, by the form's own statements.
    // Each named as the form heads it: the point's lines by the captions
    // beside them, the others as their grid heads them (表土面's 設計高).
    for (long i = 1; i <= Points; ++i) {
        const QString point = QStringLiteral("（%1列目）").arg(i);
        m_headWritten.addCell(*sprBody[0], i, 1, QStringLiteral("管理点") + point);
        // The line under 管理点 has no caption: it goes by its place, as
        // every line without one is named.
        m_headWritten.addCell(*sprBody[0], i, 2, keptvalues::shownPlace(*sprBody[0], i, 2, true));
        for (const auto& b : BodyCells)
            m_headWritten.addCell(*sprBody[b.grid], i, b.row,
                                  keptvalues::shownPlace(*sprBody[b.grid], i, b.row, true));
    }
    // The measurer's focus clears the limits a grid left in the status bar.
    connect(dbcSokutei, &input::DataCombo::evGotFocus, this,
            [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
    connect(txtHead, &input::EditBox::evGotFocus, this, [this] {
        guard([&] {
            txtHead->selectAll();
            Mod_Common::gsClearStatusBar();
            showControl(*txtHead, 2, 2);
            setIme(3);
        });
    });
    // The design thicknesses come into view as the other head boxes do.
    for (input::NumberBox* b : {numHyodo, numKousaku})
        connect(b, &input::EditBox::evGotFocus, this,
                [this, b] { guard([&] { showControl(*b, 2, 2); }); });
    connect(txtHead, &input::EditBox::evKeyDown, this, [this](int& k, int) {
        guard([&] {
            if (k == KeyReturn)
                Mod_Spread::gsSetFocusIfAble(sprBody[0]);
        });
    });
    // Leaving the box saves whether or not the text changed, because text typed here starts no
    // save of its own.
    connect(txtHead, &input::EditBox::evLostFocus, this, [this] { guard([&] { mfSave(); }); });
    // Loading fills this box under the event lock. Without the test, opening a sheet would
    // recalculate the points and write them back.
    connect(numHyodo, &input::EditBox::evChange, this, [this] {
        guard([&] {
            if (!mblnEventLock)
                designThickness(7);
        });
    });
    connect(numKousaku, &input::EditBox::evChange, this, [this] {
        guard([&] {
            if (!mblnEventLock)
                designThickness(10);
        });
    });
    for (int g = 0; g < 2; ++g) {
        grid::Spread* spr = sprBody[g];
        connect(spr, &grid::Spread::evChange, this,
                [this, g](long c, long r) { guard([&] { sprBody_Change(g, c, r); }); });
        connect(spr, &grid::Spread::evKeyDown, this,
                [this, g](int& k, int s) { guard([&] { sprBody_KeyDown(g, k, s); }); });
        // The grid number is captured by value; the loop variable is gone by the time the event
        // comes.
        connect(spr, &grid::Spread::evEditMode, this, [this, g](long c, long r, int m, bool) {
            guard([&] {
                Mod_Spread::gsSelectCellText(*sprBody[g], c, r, m);
                if (g == 0 && r == 1)
                    Mod_Spread::gsSetNoCell(*sprBody[g], c, r, m);
            });
        });
        connect(spr, &grid::Spread::evCustomFunction, this,
                [this, g](const QString& name, int count, long c, long r, int& status) {
                    guard([&] {
                        Mod_Spread::gsCustomFunction(*sprBody[g], name, count, c, r, status);
                    });
                });
        connect(spr, &grid::Spread::evClick, this, [this, g](long, long) {
            guard([&] {
                Mod_Common::gsClearStatusBar();
                msShowCellKijunti(g);
            });
        });
        connect(spr, &grid::Spread::evGotFocus, this, [this, g] {
            guard([&] {
                msScrollToCell(g, false);
                Mod_Common::gsClearStatusBar();
                msShowCellKijunti(g);
                setIme(3);
            });
        });
        connect(spr, &grid::Spread::evLostFocus, this,
                [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
        connect(spr, &grid::Spread::evLeaveCell, this,
                [this](long, long, long, long, bool&) { guard([&] { setIme(3); }); });
        connect(spr, &grid::Spread::evRightClick, this,
                [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
    }
}

// Opens the sheet for one key and returns 0, or the first failing step's status without showing
// the form. The order matters: the standards come before the points that are judged by them, and
// the formulas go in last, over the stored differences that loading has put into the same cells.
long frmA350::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The digit specs are kept by grid and row number outside the form, so earlier ones are
    // cleared first. Only the typed number rows get one: 3 and 4 above, 2 and 5 below, the rows
    // whose change feeds a calculation.
    Mod_Spread::gsClearDigitSpecs();
    for (long r : {3, 4})
        Mod_Spread::gfRegistRowDigit(0, r, 4, 2);
    for (long r : {2, 5})
        Mod_Spread::gfRegistRowDigit(1, r, 4, 2);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (const long status = mfInitForm())
        return status;
    {
        // The lock covers loading and formulas only. It ends with this block, before the form is
        // shown, so that the user's typing is handled.
        EventLock lock(*this);
        if (const long status = mfLoadHead()) {
            showHeadLoadError();
            return status;
        }
        if (const long status = mfLoadBody()) {
            showBodyLoadError();
            return status;
        }
        msSetFormulas();
    }
    checkDigitsAndShow(sprBody);
    return 0;
}

long frmA350::mfInitForm()
{
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    // Entry 1 is used for the surface difference, 2 for 表土厚 and 3 for 耕土厚. The chart and the
    // colours read these entries, so they are filled before the points are loaded.
    modA350Check::gfGetKijyunA350(mudtKijunti);
    Mod_Chart::gsSetChartAxisTick(*chHyodoSa);
    chHyodoSa->plot().axis(chart::AxisIdY).labelFormat = "0.00;-0.00;0.00";
    Mod_Chart::gsSetChartMarker(*chHyodoSa, 1);
    return 0;
}

// Reads the head row twice with the same statement: adoHead stays open for the measurer's combo,
// while the other boxes are filled by hand from a recordset closed again here. Returns 1 when
// there is no head row, otherwise the status of the failing call or 0.
long frmA350::mfLoadHead()
{
    const std::string sql = modA350::gfGetSqlA350Head(mtypSheetKey);
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, sql))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon))
        return status;
    if (rs->eof()) {
        Mod_DBIO::gfCloseRecordset(rs);
        return 1;
    }
    txtHead->setValue(vb::Variant(Mod_ValCheck::gfNullToStr(rs->value("ほ区番号"))));
    // Null stays Null and so leaves the box empty. A 0 instead would count as a thickness of zero
    // in msCalcSekkeiDaka.
    auto number = [](const vb::Variant& v) {
        return v.isNull() ? vb::Variant::null() : vb::Variant(vb::CDbl(v));
    };
    numHyodo->setValue(number(rs->value("表土厚")));
    numKousaku->setValue(number(rs->value("耕作土厚")));
    for (int k = 0; k < 5; ++k)
        numHead[k]->setValue(number(rs->value(Averages[k])));
    Mod_DBIO::gfCloseRecordset(rs);
    // Makes the loaded head the state later edits are compared with. mfLoadBody does it again once
    // the cells are filled.
    m_headWritten.taken();
    return 0;
}

// Puts the n-th record into column n, up to nine. mfWrite stores column n under カウンタ = n, so the
// query has to deliver the points in that order. Returns -1 when the query fails and 1 when the
// page has no points.
long frmA350::mfLoadBody()
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, modA350::gfGetSqlA350Body(mtypSheetKey), Mod_DBIO::gAdoCon) !=
        0)
        return -1;
    long i = 0;
    for (; !rs->eof() && i < Points; rs->MoveNext()) {
        ++i;
        sprBody[0]->SetText(i, 1, text(rs->value("管理点")));
        sprBody[0]->SetText(i, 2, text(rs->value("説明")));
        for (const auto& b : BodyCells)
            sprBody[b.grid]->SetText(i, b.row, text(rs->value(b.column)));
    }
    Mod_DBIO::gfCloseRecordset(rs);
    if (i == 0)
        return 1;
    // Besides drawing, this works out average box 0 afresh from the loaded differences; the other
    // four boxes keep the stored averages from the head.
    msDrawChart();
    // What the grids show is what the data file holds.
    m_headWritten.taken();
    // Only three rows are judged by colour: the surface difference and the two thickness
    // differences. The height differences in lower rows 3 and 6 have no limit here.
    for (long c = 1; c <= Points; ++c) {
        msJudgeCell(0, 5, c);
        msJudgeCell(1, 9, c);
        msJudgeCell(1, 12, c);
    }
    return 0;
}

// Makes the difference rows calculate themselves as measured minus design: upper row 5, and lower
// rows 3, 6, 9 and 12. They replace the plain text the load left there.
void frmA350::msSetFormulas()
{
    for (auto* spr : sprBody)
        Mod_Spread::gsAddCustomFunction(*spr);
    // For column A and rows 4 and 3 this gives
    // if(isempty(A4)=1|isempty(A3)=1,"",CDbl(A4)-CDbl(A3)). If either height is missing the result
    // is blank and not 0, so the averages and the colouring skip that point.
    auto diff = [](QChar l, long measured, long design) {
        const QString m = l + QString::number(measured), d = l + QString::number(design);
        return QStringLiteral("if(isempty(%1)=1|isempty(%2)=1,\"\",CDbl(%1)-CDbl(%2))").arg(m, d);
    };
    for (long c = 1; c <= Points; ++c) {
        // Columns 1 to 9 become A to I. One letter is enough only while there are at most 26
        // points.
        const QChar l = QChar('A' + int(c - 1));
        Mod_Spread::gsSetCellFormula(*sprBody[0], c, 5, diff(l, 4, 3));
        for (long k = 0; k <= 3; ++k)
            Mod_Spread::gsSetCellFormula(*sprBody[1], c, 3 * k + 3, diff(l, 3 * k + 2, 3 * k + 1));
    }
}

// Reads a cell as a number with two decimals, or Null when it holds none. Calculation, averages
// and limits all use this figure, so a difference of 0.0999999... counts as the 0.10 the user
// sees.
vb::Variant frmA350::rounded(int g, long col, long row)
{
    vb::Variant v;
    if (!Mod_Spread::gfGetCellNumber(*sprBody[g], col, row, v))
        return vb::Variant::null();
    return vb::Variant(vb::CDbl(vb::Variant(vb::Format(v, "#0.00"))));
}

// Works out a point's design heights downwards from the surface: 100.50 with 表土厚 0.30 and 耕作土厚
// 0.15 gives 100.20 in row 1 and 100.05 in row 4. Callers hold the event lock while the cells are
// written.
void frmA350::msCalcSekkeiDaka(long c)
{
    grid::Spread& lower = *sprBody[1];
    const vb::Variant s = rounded(0, c, 3);
    // Both heights hang on these two values, so one missing clears both rows. A missing 耕作土厚
    // clears only row 4, further down.
    if (numHyodo->Value().isNull() || s.isNull()) {
        lower.SetText(c, 1, QString());
        lower.SetText(c, 4, QString());
        return;
    }
    const double kou = vb::CDbl(s) - vb::CDbl(numHyodo->Value());
    lower.SetText(c, 1, cellNumber(kou));
    lower.SetText(c, 4,
                  numKousaku->Value().isNull() ? QString()
                                               : cellNumber(kou - vb::CDbl(numKousaku->Value())));
}

void frmA350::msCalcKanriAtsu(long c)
{
    const vb::Variant x = rounded(0, c, 4), y = rounded(1, c, 2), z = rounded(1, c, 5);
    auto minus = [](const vb::Variant& a, const vb::Variant& b) {
        return a.isNull() || b.isNull() ? QString() : cellNumber(vb::CDbl(a) - vb::CDbl(b));
    };
    sprBody[1]->SetText(c, 8, minus(x, y));
    sprBody[1]->SetText(c, 11, minus(y, z));
}

// Formulas raise no change event: whatever a typed value feeds, the
// averages and colours of the column's differences follow here.
void frmA350::msRecalcColumn(long c)
{
    // Also refreshes average box 0, which is why the loop below covers only boxes 1 to 4.
    msDrawChart();
    msJudgeCell(0, 5, c);
    const long rows[4] = {3, 6, 9, 12};
    for (int k = 0; k < 4; ++k)
        msCalcAverage(1, rows[k], k + 1);
    msJudgeCell(1, 9, c);
    msJudgeCell(1, 12, c);
}

// Copies a design thickness to its row in all nine points, 7 for 表土厚 and 10 for 耕作土厚, and lets the
// design heights and averages follow. An empty box clears the row. The save waits until the last
// point, so one change of the box writes the page once.
void frmA350::designThickness(long lowerRow)
{
    const input::NumberBox* box = lowerRow == 7 ? numHyodo : numKousaku;
    EventLock lock(*this);
    for (long c = 1; c <= Points; ++c) {
        sprBody[1]->SetText(c, lowerRow,
                            box->Value().isNull() ? QString() : cellNumber(vb::CDbl(box->Value())));
        msCalcSekkeiDaka(c);
        if (lowerRow == 10)
            msCalcKanriAtsu(c);
        msRecalcColumn(c);
    }
    mfSave();
}

// Sets the chart up for nine points again and enters those that have a difference; a blank one is
// left out and not drawn as 0. Average box 0 comes from the same row and is refreshed with it.
void frmA350::msDrawChart()
{
    Mod_Chart::gsSetChartRowCount(*chHyodoSa, Points);
    for (long c = 1; c <= Points; ++c) {
        const vb::Variant v = rounded(0, c, 5);
        if (!v.isNull())
            modA350Check::gfSetChartA350(*chHyodoSa, mudtKijunti[1], v, c);
    }
    msCalcAverage(0, 5, 0);
}

// Averages only the points that have a value: 0.03 and -0.01 with seven blanks give 0.02 / 2 =
// 0.01. With no value at all the box becomes Null, which also avoids dividing by zero. The average
// itself is not rounded; the box shows three decimals of it.
void frmA350::msCalcAverage(int g, long row, int box)
{
    double sum = 0;
    int n = 0;
    for (long c = 1; c <= Points; ++c) {
        const vb::Variant v = rounded(g, c, row);
        if (!v.isNull()) {
            sum += vb::CDbl(v);
            ++n;
        }
    }
    numHead[box]->setValue(n > 0 ? vb::Variant(sum / n) : vb::Variant::null());
}

// Colours one difference red when it misses its standard. Meant for upper row 5 and lower rows 9
// and 12 only: on the lower grid any row but 9 would be measured by the standard for 耕土厚.
void frmA350::msJudgeCell(int g, long row, long c)
{
    grid::Spread& spr = *sprBody[g];
    spr.setCol(c);
    spr.setRow(row);
    // Back to black before anything is judged, so that a corrected or emptied cell loses its red.
    spr.setForeColor(Black);
    const vb::Variant v = rounded(g, c, row);
    if (v.isNull())
        return;
    const double d = vb::CDbl(v);
    const bool pass = g == 0
                          ? modA350Check::gfCheckKikakuA350(d, mudtKijunti, 1)
                          : modA350Check::gfCheckKikakuKagenA350(d, mudtKijunti, row == 9 ? 2 : 3);
    if (!pass) {
        // The cell is addressed again, so that the colour does not depend on where reading the
        // value left the grid's current column and row.
        spr.setCol(c);
        spr.setRow(row);
        spr.setForeColor(Red);
    }
}

// Shows the standard for the active cell in the status bar. On the upper grid it is the surface
// standard whichever row is active; on the lower one rows 7 to 9 and 10 to 12 have their own, and
// the height rows 1 to 6 clear the bar.
void frmA350::msShowCellKijunti(int g)
{
    const long r = sprBody[g]->ActiveRow();
    if (g == 0) {
        const KijuntiRecord& k = mudtKijunti[1];
        Mod_Common::gsDispKijunti(k.単位名称, vb::Variant(k.上限), vb::Variant(k.下限));
    } else if (r >= 7) {
        // The thicknesses are judged by a lower limit only, so the record's 上限 is not passed on.
        const KijuntiRecord& k = mudtKijunti[r <= 9 ? 2 : 3];
        Mod_Common::gsDispKijunti(k.単位名称, vb::Variant(-9999.0), vb::Variant(k.下限));
    } else {
        Mod_Common::gsClearStatusBar();
    }
}

// Brings the active cell into view, with or without taking the focus. It does nothing while a cell
// is being edited.
void frmA350::msScrollToCell(int g, bool focus)
{
    grid::Spread& spr = *sprBody[g];
    if (spr.EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(&spr);
    const long col = spr.ActiveCol(), row = spr.ActiveRow();
    const long hMode = col <= spr.LeftCol() ? 2 : 0;
    const long vMode = g == 0 ? 2 : (row >= 11 ? 1 : 0);
    scrollToCell(spr, col, row, vMode, hMode);
}

// Takes the focus first: the grid's got-focus handler scrolls to whichever cell is active at that
// moment, and the scroll at the end then goes to the new cell.
void frmA350::msSetActiveCell(int g, long col, long row, bool focus)
{
    if (focus)
        Mod_Spread::gsSetFocusIfAble(sprBody[g]);
    sprBody[g]->setCol(col);
    sprBody[g]->setRow(row);
    sprBody[g]->SetActiveCell(col, row);
    msScrollToCell(g, focus);
}

// Handles one typed cell. A surface design height in column 2, for example, changes design heights
// 1 and 4 of that column below, the formulas follow, then averages and colours, and the page is
// saved. Text rows need no calculation but are saved the same way.
void frmA350::sprBody_Change(int g, long col, long row)
{
    if (mblnEventLock)
        return;
    {
        // The digit check has its own lock, so a correction it makes to the cell does not come
        // back in here as another change.
        EventLock lock(*this);
        Mod_Spread::gsCheckActiveDigit(*sprBody[g], g);
    }
    EventLock lock(*this);
    if (g == 0 && row == 3)
        msCalcSekkeiDaka(col);
    else if ((g == 0 && row == 4) || (g == 1 && (row == 2 || row == 5)))
        msCalcKanriAtsu(col);
    msRecalcColumn(col);
    mfSave();
}

// Handles Delete, the moves between the two grids, the moves within a grid, and hands any other
// key on for editing. Setting keyCode to 0 keeps the grid from acting on the key a second time.
void frmA350::sprBody_KeyDown(int g, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[g];
    if (keyCode == KeyDelete && !spr.EditMode()) {
        const bool block = spr.IsBlockSelected();
        const long c1 = block ? spr.SelBlockCol() : spr.ActiveCol();
        const long c2 = block ? spr.SelBlockCol2() : spr.ActiveCol();
        Mod_Spread::gsClearSelCells(spr);
        EventLock lock(*this);
        // A cleared block can span several points, and either grid may feed either calculation, so
        // both are run for each column. The range is held to 1 to 9, and one save follows for all
        // of them.
        for (long c = std::max(1L, c1); c <= std::min(Points, c2); ++c) {
            msCalcSekkeiDaka(c);
            msCalcKanriAtsu(c);
            msRecalcColumn(c);
        }
        mfSave();
        keyCode = 0;
        return;
    }
    // Up from row 2, the lower grid's first typed row, goes to row 4 of the upper grid in the same
    // column, and Down from there comes back to row 2. The calculated rows between them are
    // skipped. Both tests must stand before the general arrow handling, which would catch the same
    // keys.
    if (g == 1 && keyCode == KeyUp && spr.ActiveRow() <= 2) {
        msSetActiveCell(0, spr.ActiveCol(), 4, true);
        setIme(3);
        keyCode = 0;
        return;
    }
    if (g == 0 && keyCode == KeyDown && spr.ActiveRow() >= 4) {
        msSetActiveCell(1, spr.ActiveCol(), 2, true);
        setIme(3);
        keyCode = 0;
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        setIme(3);
        msScrollToCell(g, true);
        Mod_Common::gsClearStatusBar();
        msShowCellKijunti(g);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

// Gives a cell's value for saving, Null when it holds no number. Unlike rounded(), it does not cut
// the value to two decimals.
vb::Variant frmA350::boundCell(int g, long col, long row)
{
    vb::Variant v;
    return Mod_Spread::gfGetCellNumber(*sprBody[g], col, row, v) ? Mod_ValCheck::numberOrNull(v)
                                                                 : vb::Variant::null();
}

// Saves after an edit and tells the user if that failed. Returns whether the page was written.
bool frmA350::mfSave()
{
    if (mfWrite() == 0) {
        Mod_Common::gsClearStatusBar();
        return true;
    }
    // A refused head value stays in its box, named when the sheet is left.
    forms::MsgBox("更新に失敗しました", forms::vbExclamation, "更新エラー");
    return false;
}

// Lists what differs from the last load or successful save, under the names given in
// buildControls.
std::vector<keptvalues::Value> frmA350::unwrittenValues()
{
    return m_headWritten.notTaken();
}

// Writes only if something is still pending and shows no message. After another failure the values
// stay listed in unwrittenValues().
void frmA350::writeUnwritten()
{
    if (!m_headWritten.notTaken().empty())
        mfWrite();
}

// Writes the head row and all nine points on every save, in one transaction, so the averages in
// the head and the cells they come from are stored together. Returns 0 or the status of the
// failure.
long frmA350::mfWrite()
{
    // Every value is bound; the page is part of every row's key.
    Mod_DBIO::BoundUpdate head("T畑整地_HEAD");
    head.set("ほ区番号", vb::Variant(txtHead->text().trimmed().toStdString()))
        .set("表土厚", boxNumber(*numHyodo))
        .set("耕作土厚", boxNumber(*numKousaku));
    for (int k = 0; k < 5; ++k)
        head.set(Averages[k], boxNumber(*numHead[k]));
    // The head row is found by 管理番号 alone; page number and カウンタ join the key for the point rows
    // below.
    head.where("管理番号=?", {vb::Variant(mtypSheetKey.管理番号)});
    const long status = family::runInTransaction(
        {[&] { return head.run(Mod_DBIO::gAdoCon); },
         [&] {
             for (long i = 1; i <= Points; ++i) {
                 // Hides the file's own text() inside this loop. It trims the cell and keeps at
                 // most 30 characters, for 管理点 as well as 説明.
                 auto text = [&](long col) {
                     return vb::Variant(
                         entry::leftCharacters(sprBody[0]->cellText(i, col).trimmed(), 30).toStdString());
                 };
                 Mod_DBIO::BoundUpdate row("T畑整地_BODY");
                 row.set("管理点", text(1)).set("説明", text(2));
                 for (const auto& b : BodyCells)
                     row.set(b.column, boundCell(b.grid, i, b.row));
                 row.where("管理番号=? AND ページ番号=? AND カウンタ=?",
                           {vb::Variant(mtypSheetKey.管理番号), vb::Variant(mtypSheetKey.ページ番号),
                            vb::Variant(i)});
                 // Leaving with the status at the first failing point keeps the later ones from
                 // being written.
                 if (const long s = row.run(Mod_DBIO::gAdoCon))
                     return s;
             }
             return 0L;
         }});
    // Only a successful write becomes the new state to compare with; after a failure the edits
    // still count as unwritten.
    if (status == 0)
        m_headWritten.taken();
    return status;
}

// The measurer is not among the columns mfWrite sets: the combo is bound to adoHead, so that
// recordset is updated first and the form's own values are saved after it.
void frmA350::Form_Unload()
{
    MOD_ADO::gsUpdateAdodc(adoHead);
    mfSave();
}
