/*
 * Edits one page of a structure sheet in two grids: measuring positions on the left and, on the
 * right, items of three columns each (design, measured, difference). Loading runs from the head to
 * the item heads, the limits, the values and last the positions, since each item step uses units
 * or counts set before it. A change in the item grid goes through msCellChangedA150, which
 * converts units and judges the differences again. The positions are bound to their table, while
 * the item grid is written in one transaction on closing. EventLock keeps the form's own writes
 * from being handled as typing.
 */
#include "sheets/structure/A150/frmA150.h"

#include "sheets/family/PrintCuts.h"
#include "sheets/structure/A150/rptA150_1.h"
#include "sheets/structure/A150/rptA150_2.h"

#include "ado/Errors.h"
#include "core/MOD_ADO.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_File.h"
#include "core/Mod_Main.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/EditEnd.h"
#include "forms/MsgBox.h"
#include "grid/EditTeller.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/structure/A150/modA150.h"
#include "sheets/structure/A150/modA150Check.h"
#include "shell/Mod_Reports.h"
#include "shell/SketchServices.h"
#include "sketch/Mod_DxfReader.h"
#include "sketch/frmToolDrawView.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <filesystem>
#include <fstream>

namespace {

using family::newLabel;
using modA150Check::unitKind;

constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyRight = 39;
constexpr int KeyDown = 40;
// Item k stands in columns 3k + 1 to 3k + 3. Columns 1 to 3 belong to no item and stay hidden,
// which leaves room for 20 items.
constexpr long Cols = 63;
constexpr long Rows = 15;
// Row 1 holds names and units, row 2 the limits, row 3 the captions. Rows 4 to 15 are the twelve
// value lines, stored under カウンタ 1 to 12.
constexpr long FirstValueRow = 4;
constexpr int ItemGrid = 1;
// Items shown across the item grid without scrolling: five leave each
// column room for the widest value of the metre unit ("-9999.999", a
// difference "-19999.998") at the grid's smallest size; more items scroll.
constexpr long ItemsAcross = 5;
constexpr int PositionGrid = 0;
constexpr int Width = 1180;
constexpr int RowPx = 20;
// The item and tolerance rows are two lines high: an item's name or a
// tolerance unit ("ｍ設計値以上") wider than its column goes on in a second
// line (a third at a smaller size) instead of being cut.
constexpr int HeadRowPx = 36;
// The caption row 3 is as low as a value row, so the grid comes to 2 × 36 + 13 × 20 + 4 = 336
// pixels.
constexpr long HeadRows = 2;
// The item grid's 15 rows and its frame.
constexpr int ItemGridPx = int(HeadRows) * HeadRowPx + int(Rows - HeadRows) * RowPx + 4;

constexpr long rgb(int r, int g, int b)
{
    // Red is in the lowest byte and blue in the highest, so pure red is 255.
    return long(r) | (long(g) << 8) | (long(b) << 16);
}
constexpr long Blue = rgb(58, 110, 165);
constexpr long White = rgb(255, 255, 255);
constexpr long Grey = rgb(224, 224, 224);
constexpr long Red = rgb(255, 0, 0);
constexpr long Black = 0;

const QString AboveDesign = QStringLiteral("設計値以上");
const QString DesignCaption = QStringLiteral("設計値");
const QString MeasuredCaption = QStringLiteral("実測値");
const QString DiffCaption = QStringLiteral("±");

// The first column (design values) of the item that column `col` belongs to.
long itemFirstCol(long col)
{
    // Columns 4, 5 and 6 give 4, and 7 to 9 give 7. Columns 1 to 3 give 0, which the callers read
    // as "no item".
    return col < 4 ? 0 : ((col - 1) / 3) * 3 + 1;
}

long itemOf(long firstCol)
{
    // Column 4 is item 1 and column 7 item 2. The 0 that itemFirstCol returns for no item gives 0
    // here as well, as the division drops the fraction.
    return (firstCol - 1) / 3;
}

// The addressed value cells take the decimals and the range of the unit
// kind: a number past the unit's maximum is refused as it is typed.
void setUnitForm(grid::Spread& spr, long kind)
{
    // Applies to whatever cells are addressed at the moment, so the caller sets the address, and
    // for a block the block mode, beforehand.
    spr.setTypeFloatDecimalPlaces(modA150Check::unitDecimals(kind));
    spr.setTypeFloatMin(-modA150Check::unitMaximum(kind));
    spr.setTypeFloatMax(modA150Check::unitMaximum(kind));
}

void address(grid::Spread& spr, long col, long row, long col2 = 0, long row2 = 0)
{
    spr.setCol(col);
    spr.setRow(row);
    spr.setCol2(col2 ? col2 : col);
    spr.setRow2(row2 ? row2 : row);
    // With a second column or row the block mode stays on after the return. The caller must switch
    // it off when done, or its next property would go to the whole block.
    spr.setBlockMode(col2 != 0 || row2 != 0);
}

void paint(grid::Spread& spr, long col, long row, long back, long fore, long col2 = 0,
           long row2 = 0)
{
    address(spr, col, row, col2, row2);
    spr.setBackColor(back);
    spr.setForeColor(fore);
    // Off again at once, so that the next property set by a caller reaches a single cell.
    spr.setBlockMode(false);
}

void lock(grid::Spread& spr, long col, long row, bool on, long col2 = 0, long row2 = 0)
{
    address(spr, col, row, col2, row2);
    spr.setLock(on);
    spr.setBlockMode(false);
}

QString valueText(double v, long kind)
{
    return QString::number(v, 'f', modA150Check::unitDecimals(kind));
}

} // namespace

// Builds the controls first and then two throwaway print layouts, from which the text boxes are
// measured for the warnings about texts that print cut.
frmA150::frmA150(QWidget* parent) : SheetFormFrame(parent)
{
    setObjectName(QStringLiteral("frmA150"));
    buildControls();
    {
        // A text either page prints cut is told as it is typed or pasted.
        const rptA150_1 one;
        const rptA150_2 two;
        family::tellPrintCuts(*this, {&one, &two});
        // A measuring position prints its station and its added part in
        // boxes of their own.
        family::tellPrintCuts(*sprBody[0], {&one}, [](long c, long) {
            return c == 4   ? QStringLiteral("f測定位置1")
                   : c == 5 ? QStringLiteral("f測定位置2")
                            : QString();
        });
        // An item's name prints in its slot of either layout (six items to
        // a page, or twelve), its box ending before the unit printed after
        // it: the name is measured with the unit beside it.
        std::vector<std::vector<A150ReportFrame::PrintedName>> layouts(2);
        // Slots are copied out of the layouts here because `one` and `two` end with this block,
        // while the check below lives as long as the grid.
        for (int slot = 1; slot <= 6; ++slot)
            layouts[0].push_back(A150ReportFrame::printedName(one, slot));
        for (int slot = 1; slot <= 12; ++slot)
            layouts[1].push_back(A150ReportFrame::printedName(two, slot));
        grid::Spread& items = *sprBody[ItemGrid];
        grid::tellWhileTyping(items, [&items, layouts = std::move(layouts)](long c, long r, const QString& text) {
            const long item = itemOf(itemFirstCol(c));
            // Only an item's name is measured: row 1, middle column, such as column 8 for item 2.
            // Other cells give no message.
            if (r != 1 || item < 1 || c != 3 * item + 2)
                return QString();
            const QString unit = items.cellText(c + 1, 1);
            // An item's slot repeats from page to page: item 8 is the second slot of the six-item
            // layout and the eighth of the twelve-item one. The name has to fit in both, since
            // either may be printed.
            for (const auto& names : layouts)
                if (!names[std::size_t((item - 1) % long(names.size()))].printsWhole(text, unit))
                    return family::printCutMessage();
            return QString();
        });
    }
}

frmA150::~frmA150()
{
    // Qt deletes child widgets only in the QWidget destructor, when this class's own members are
    // already gone, so the controls are removed here, earlier.
    deleteControlsBeforeData();
}

QString frmA150::mfGetComboTani(const QString& text)
{
    return modA150Check::mfGetComboTani(text);
}

// The order matters: the footer is placed from the bottom of the item grid's frame, and the last
// list leads on to the position grid, so buildGrids has to run before both.
void frmA150::buildControls()
{
    lblTitle = newLabel(this, QStringLiteral("lblTitle"), QStringLiteral(" 出 来 形 管 理 表"),
                        QRect(250, 10, 300, 30));
    QFont tf = lblTitle->font();
    tf.setPointSize(16);
    tf.setBold(true);
    lblTitle->setFont(tf);
    dbcTitle = new input::DataCombo(this);
    dbcTitle->setObjectName(QStringLiteral("dbcTitle"));
    dbcTitle->setGeometry(20, 12, 220, 26);
    dbcTitle->setEditable(true);

    auto* fraSokutei = new QFrame(this);
    fraSokutei->setObjectName(QStringLiteral("fraSokutei"));
    fraSokutei->setGeometry(Width - 300, 10, 290, 30);
    newLabel(fraSokutei, QStringLiteral("lblSokutei"), QStringLiteral("測定者："),
             QRect(4, 4, 70, 20));
    dbcSokutei = new input::DataCombo(fraSokutei);
    dbcSokutei->setObjectName(QStringLiteral("dbcSokutei"));
    dbcSokutei->setGeometry(76, 2, 200, 26);
    dbcSokutei->setEditable(true);

    auto* fraKosyu = new QFrame(this);
    fraKosyu->setObjectName(QStringLiteral("fraKosyu"));
    fraKosyu->setGeometry(20, 60, 300, 80);
    newLabel(fraKosyu, QStringLiteral("Label1"), QStringLiteral("工  種"), QRect(4, 6, 60, 20));
    newLabel(fraKosyu, QStringLiteral("Label2"), QStringLiteral("種  別"), QRect(4, 44, 60, 20));
    dbcKousyu = new input::DataCombo(fraKosyu);
    dbcKousyu->setObjectName(QStringLiteral("dbcKousyu"));
    dbcKousyu->setGeometry(70, 4, 220, 26);
    dbcKousyu->setEditable(true);
    lblKoushu = newLabel(fraKosyu, QStringLiteral("lblKoushu"), QString(), QRect(70, 4, 220, 26));
    lblKoushu->hide();
    dbcSyubetu = new input::DataCombo(fraKosyu);
    dbcSyubetu->setObjectName(QStringLiteral("dbcSyubetu"));
    dbcSyubetu->setGeometry(70, 42, 220, 26);
    dbcSyubetu->setEditable(true);

    picMame = new family::SketchBox(this);
    picMame->setObjectName(QStringLiteral("picMame"));
    picMame->setGeometry(360, 50, 460, 230);
    picMame->setFrameShape(QFrame::Box);
    picMame->setAlignment(Qt::AlignCenter);
    picMame->onDoubleClick = [this] {
        guard([&] {
            // A sheet without a stored sketch is edited from an empty file.
            const std::string path = Mod_Main::gDataPath + "/" + m_sketch.workFileName(mtypSheetKey);
            // Only a missing file is created. Opening the stream on an existing one would cut the
            // stored sketch down to nothing.
            if (!std::filesystem::exists(path))
                std::ofstream(path, std::ios::binary);
            m_sketch.edit(this, mtypSheetKey);
        });
    };

    fraCmdButtun = new QFrame(this);
    fraCmdButtun->setObjectName(QStringLiteral("fraCmdButtun"));
    fraCmdButtun->setGeometry(830, 60, 110, 120);
    const auto button = [this](const char* name, const char* caption, int top) {
        auto* b = new QPushButton(QString::fromUtf8(caption), fraCmdButtun);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(4, top, 100, 30);
        return b;
    };
    cmdMameSelect = button("cmdMameSelect", "豆図選択", 4);
    cmdDxfSelect = button("cmdDxfSelect", "DXF選択", 42);
    cmdMameDel = button("cmdMameDel", "豆図削除", 80);
    connect(cmdMameSelect, &QPushButton::clicked, this,
            [this] { guard([&] { cmdMameSelect_Click(); }); });
    connect(cmdDxfSelect, &QPushButton::clicked, this,
            [this] { guard([&] { cmdDxfSelect_Click(); }); });
    connect(cmdMameDel, &QPushButton::clicked, this, [this] { guard([&] { cmdMameDel_Click(); }); });

    buildGrids();
    // The footer stands below the item grid and its room for a scroll bar.
    const int footerTop = fraSpread[1]->geometry().bottom() + 6;
    buildFooter(footerTop, Width, lblFoodNm, lblFoodVer);
    resize(Width, footerTop + 30);

    // The controls that follow are given as functions, so FreeMamezu is read when one is asked
    // for; it is known only once the head is loaded.
    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei, [this] { return dbcTitle; });
    // The title stands at the form's left edge: it is brought into view
    // without scrolling the work area back to its start.
    wireMeasurerCombo(
        *dbcTitle, adoHead, adoTitle,
        [this]() -> QWidget* { return FreeMamezu ? static_cast<QWidget*>(dbcKousyu) : dbcSyubetu; },
        "MTタイトル", 2, 0);
    wireMeasurerCombo(*dbcKousyu, adoHead, adoKousyu, [this] { return dbcSyubetu; }, "MT工種");
    wireMeasurerCombo(*dbcSyubetu, adoHead, adoSyubetu,
                      [this] { return static_cast<QWidget*>(sprBody[PositionGrid]); }, "MT種別");
    // The lists' focus clears the limits a grid left in the status bar.
    for (input::DataCombo* c : {dbcSokutei, dbcTitle, dbcKousyu, dbcSyubetu})
        connect(c, &input::DataCombo::evGotFocus, this,
                [this] { guard([] { Mod_Common::gsClearStatusBar(); }); });
}

void frmA150::buildGrids()
{
    const int top = 300, rowPx = RowPx;
    fraSpread[0] = new QFrame(this);
    fraSpread[0]->setObjectName(QStringLiteral("fraSpread_0"));
    // Both frames hold exactly their grids: the position grid under its
    // three caption lines, the item grid with room for its scroll bar
    // (shown with more items than fit across).
    const int gridHeight = ItemGridPx;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    fraSpread[0]->setGeometry(10, top, 190, gridHeight);
    // The captions stand beside the item grid's three heading rows.
    newLabel(fraSpread[0], QStringLiteral("lblDobamei"), QStringLiteral("項　　　　目"),
             QRect(0, 0, 190, HeadRowPx));
    newLabel(fraSpread[0], QStringLiteral("lblSekkei"), QStringLiteral("規　 格　 値"),
             QRect(0, HeadRowPx, 190, HeadRowPx));
    newLabel(fraSpread[0], QStringLiteral("lblSosei"), QStringLiteral("測 定 位 置"),
             QRect(0, HeadRowPx * 2, 190, rowPx));
    // The captions take 2 × 36 + 20 = 92 pixels, the height of the item grid's three heading rows,
    // so position row 1 stands beside item row 4. The key moves between the grids count on this
    // offset of three rows.
    const int positionsTop = HeadRowPx * 2 + rowPx;
    sprBody[0] = new grid::Spread(fraSpread[0]);
    sprBody[0]->setObjectName(QStringLiteral("sprBody_0"));
    sprBody[0]->setGeometry(0, positionsTop, 190, gridHeight - positionsTop);

    fraSpread[1] = new QFrame(this);
    fraSpread[1]->setObjectName(QStringLiteral("fraSpread_1"));
    // The frame is taller than its grid by a scroll bar. mfLoadKomokuA150 lets the grid grow into
    // that room when there are more items than fit across.
    fraSpread[1]->setGeometry(200, top, Width - 210, gridHeight + scrollBar);
    sprBody[1] = new grid::Spread(fraSpread[1]);
    sprBody[1]->setObjectName(QStringLiteral("sprBody_1"));
    sprBody[1]->setGeometry(0, 0, Width - 210, gridHeight);
    grid::Spread& spr = *sprBody[ItemGrid];
    spr.setMaxCols(Cols);
    spr.setMaxRows(Rows);
    for (auto* g : sprBody) {
        g->view()->horizontalHeader()->hide();
        g->view()->verticalHeader()->hide();
        g->view()->verticalHeader()->setMinimumSectionSize(rowPx);
        g->view()->verticalHeader()->setDefaultSectionSize(rowPx);
    }
    // The items shown across share the grid's width.
    const double chars = (double(spr.width() - 24) / (3 * ItemsAcross) - 7) /
                         spr.fontMetrics().horizontalAdvance('0');
    for (long c = 1; c <= Cols; ++c)
        spr.setColWidth(c, chars);
    for (long r = 1; r <= HeadRows; ++r)
        spr.setRowHeight(r, HeadRowPx * 3.0 / 4.0);
    spr.view()->setWordWrap(true);
    // A value of seven digits ("9999.999") or a long item name is wider
    // than its column: drawn smaller, it is read whole.
    spr.setShrinkToFit(true);
    for (int i = 0; i < 2; ++i)
        wireGrid(i);
}

void frmA150::wireGrid(int i)
{
    grid::Spread* spr = sprBody[i];
    if (i == ItemGrid) {
        connect(spr, &grid::Spread::evChange, this, [this](long c, long r) {
            guard([&] {
                // Texts set by the form itself also raise this event. Without the test, writing a
                // difference would start the judging of the same item again.
                if (!mblnEventLock)
                    msCellChangedA150(c, r);
            });
        });
        connect(spr, &grid::Spread::evTopLeftChange, this, [this](long, long, long left, long) {
            guard([&] {
                // The first item always shows flush left.
                if (left <= 4 && left != 1)
                    sprBody[ItemGrid]->setLeftCol(1);
            });
        });
    }
    connect(spr, &grid::Spread::evKeyDown, this,
            [this, i](int& k, int s) { guard([&] { sprBody_KeyDown(i, k, s); }); });
    connect(spr, &grid::Spread::evClick, this,
            [this, i](long, long) { guard([&] { msShowKijuntiA150(i); }); });
    connect(spr, &grid::Spread::evGotFocus, this, [this, i] {
        guard([&] {
            // Focus that comes from a mouse press is not scrolled, so the grid does not shift
            // under the pointer.
            if (!Mod_Spread::gfFocusByPress())
                msScrollToCellA150(i, sprBody[i]->ActiveCol(), sprBody[i]->ActiveRow(), false);
            msShowKijuntiA150(i);
            msSetImeByCellA150(i);
        });
    });
    // The grid still names the cell being left: the rule is for the new one.
    connect(spr, &grid::Spread::evLeaveCell, this, [this, i](long, long, long col, long row, bool&) {
        guard([&] { msSetImeByCellA150(i, col, row); });
    });
    connect(spr, &grid::Spread::evEditMode, this, [this, i](long c, long r, int m, bool) {
        guard([&] {
            Mod_Spread::gsSelectCellText(*sprBody[i], c, r, m);
            if (i == PositionGrid && c == 4) {
                EventLock lock(*this);
                Mod_Spread::gsSetNoCell(*sprBody[i], c, r, m);
            }
        });
    });
    connect(spr, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
}

// Returns a failed load's status without showing the form. m_loaded is set only after a full load,
// so closing a form that failed to load writes nothing back.
long frmA150::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    // The load registers the digits of each item column anew, so those of a sheet shown before
    // must be gone first.
    Mod_Spread::gsClearDigitSpecs();
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    lblFoodNm->setText(QString::fromStdString(Mod_Reports::gfGetFooterCompanyName()));
    lblFoodVer->setText(QString::fromStdString(Mod_Reports::gfGetFooterVersion()));
    dbcTitle->setMaxTextLength(20);
    if (const long status = mfLoadSheetA150())
        return status;
    for (auto* g : sprBody)
        Mod_Spread::gsResetSelBlock(*g);
    m_loaded = true;
    takeStored();
    show();
    return 0;
}

long frmA150::mfLoadSheetA150()
{
    EventLock lock(*this);
    if (const long status = mfLoadHeadA150()) {
        showHeadLoadError();
        return status;
    }
    return reloadItems();
}

// Also called alone after another sketch is picked, hence its own lock. The heads come first
// because they set KomokuCount and the units that the limits and values are read with. Any status
// but 0, the 1 for "no rows" included, skips the steps left and shows the load error.
long frmA150::reloadItems()
{
    EventLock lock(*this);
    long status = mfLoadKomokuA150();
    if (status == 0) {
        msFormatKikakuCellsA150();
        status = mfLoadValuesA150();
    }
    if (status == 0)
        status = mfBindBodyA150();
    // The snapshot is taken after the limits have been formatted and the differences computed, so
    // the form's own rewriting does not count as unsaved typing.
    if (status != 0)
        showBodyLoadError();
    else
        takeStored();
    return status;
}

long frmA150::mfLoadHeadA150()
{
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, modA150::gfSqlHeadA150(mtypSheetKey.管理番号)))
        return status;
    std::string number;
    if (const auto rs = adoHead.Recordset(); rs && rs->isOpen() && !rs->eof()) {
        number = Mod_ValCheck::gfNullToStr(rs->value("豆図番号"));
        lblKoushu->setText(QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("工種名称"))));
    }
    // Decided before anything else is shown: the sketch buttons here and the cell types and locks
    // in mfLoadKomokuA150 all depend on it.
    FreeMamezu = modA150::isFreeMamezu(number);
    fraCmdButtun->setVisible(FreeMamezu);
    dbcKousyu->show();
    lblKoushu->hide();
    if (const long status = Mod_Common::gfBindKousyuList(*dbcKousyu, adoHead, adoKousyu))
        return status;
    if (const long status = Mod_Common::gfBindSyubetuList(*dbcSyubetu, adoHead, adoSyubetu))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    if (const long status = Mod_Common::gfBindTitleList(*dbcTitle, adoHead, adoTitle))
        return status;
    // The number has to be set before the sketch is drawn.
    m_sketch.setMamezuNo(number);
    // A sheet without a stored sketch shows an empty box; only a failing
    // read fails the load.
    const long drawn = m_sketch.draw(*picMame, mtypSheetKey);
    return drawn == -1 ? 0 : drawn;
}

long frmA150::mfBindBodyA150()
{
    grid::Spread& spr = *sprBody[PositionGrid];
    // Only the positions are bound: the values are the item grid's, written
    // when the form closes.
    if (const long status = bindPageGrid(
            spr, adoBody, m_bodySource,
            modA150::gfSqlBodyA150(mtypSheetKey.管理番号, mtypSheetKey.ページ番号, 1, 0), 4,
            {"測定位置1", "測定位置2"}, {9, 9}))
        return status;
    // Leaves column 5 as the last one shown, the same limit that msMoveByKeyA150 uses for this
    // grid. Row -1 addresses a whole column.
    for (long c = 6; c <= spr.MaxCols(); ++c) {
        spr.setCol(c);
        spr.setRow(-1);
        spr.setColHidden(true);
    }
    for (long r = 1; r <= spr.MaxRows(); ++r) {
        EventLock lock(*this);
        Mod_Spread::gsSetNoCell(spr, 4, r, 0);
    }
    spr.SetActiveCell(4, 1);
    return 0;
}

// Takes the grid back to blank, locked and hidden. mfLoadKomokuA150 then opens just the columns of
// the items it finds, so nothing of a longer item list is left when a sketch with fewer items
// follows.
void frmA150::msInitItemGridA150()
{
    grid::Spread& spr = *sprBody[ItemGrid];
    for (long r = 1; r <= Rows; ++r)
        for (long c = 1; c <= Cols; ++c) {
            address(spr, c, r);
            // An earlier load may have left combo, number or static cells, so the type is put back
            // before the text is cleared.
            spr.setCellType(grid::CellTypeEdit);
            spr.SetText(c, r, QString());
        }
    if (FreeMamezu)
        paint(spr, 1, 1, White, Black, Cols, 2);
    else
        paint(spr, 1, 1, Blue, White, Cols, 2);
    paint(spr, 1, 3, White, Black, Cols, 3);
    paint(spr, 1, FirstValueRow, Grey, Black, Cols, Rows);
    lock(spr, 1, 1, true, Cols, Rows);
    for (long c = 1; c <= Cols; ++c) {
        spr.setCol(c);
        spr.setRow(-1);
        spr.setColHidden(true);
    }
    spr.setRetainSelBlock(false);
    m_aboveDesign.fill(false);
}

// Returns -1 after telling a failed query, 1 when the sheet has no items, and 0 otherwise. The
// grid is cleared first, so it is blank in the first two cases.
long frmA150::mfLoadKomokuA150()
{
    msInitItemGridA150();
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, modA150::gfSqlKomokuHeadA150(mtypSheetKey.管理番号),
                                  Mod_DBIO::gAdoCon) != 0) {
        forms::gfMsgError("データ取得に失敗しました\r\n処理を中止します",
                          "各種構造物明細見出取得エラー");
        return -1;
    }
    if (rs->eof()) {
        Mod_DBIO::gfCloseRecordset(rs);
        return 1;
    }
    grid::Spread& spr = *sprBody[ItemGrid];
    const auto text = [&](const char* f) {
        return QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value(f)));
    };
    long k = 0;
    // Items are numbered by their place in the query's order. Rows past MaxItems are left out.
    for (; !rs->eof() && k < modA150::MaxItems; rs->MoveNext()) {
        ++k;
        // Item 1 starts at column 4, item 2 at column 7.
        const long c = 3 * k + 1;
        const bool above = vb::CBool(Mod_ValCheck::gfNz(rs->value("設計値以上"), false));
        // a. the drop-downs
        address(spr, c + 2, 1);
        // The type matters beyond the list it offers: mfGetTaniKindA150 accepts a unit in row 1
        // only from a combo cell, and the values are loaded by that unit.
        spr.setCellType(grid::CellTypeComboBox);
        spr.setTypeComboBoxList(QStringLiteral("ｍ\t㎝\t㎜"));
        // Only a free sketch lets the user choose the tolerance unit. On the others it is plain
        // locked text, which is why the 設計値以上 flag is kept in m_aboveDesign as well.
        if (FreeMamezu) {
            address(spr, c + 2, 2);
            spr.setCellType(grid::CellTypeComboBox);
            spr.setTypeComboBoxList(
                QStringLiteral("ｍ\t㎝\t㎜\tｍ設計値以上\t㎝設計値以上\t㎜設計値以上"));
        } else {
            lock(spr, c + 2, 1, false);
            paint(spr, c + 2, 1, White, Black);
        }
        // b. the texts
        spr.SetText(c + 1, 1, text("項目"));
        spr.SetText(c + 2, 1, text("項目単位"));
        spr.SetText(c, 2, text("規格値上限"));
        spr.SetText(c + 2, 2, text("規格値単位"));
        spr.SetText(c, 3, DesignCaption);
        spr.SetText(c + 1, 3, MeasuredCaption);
        spr.SetText(c + 2, 3, DiffCaption);
        if (above) {
            // The words take the place of the lower limit, in a static cell so that they cannot be
            // typed over.
            address(spr, c + 1, 2);
            spr.setCellType(grid::CellTypeStaticText);
            spr.SetText(c + 1, 2, AboveDesign);
        } else {
            spr.SetText(c + 1, 2, text("規格値下限"));
        }
        // c. the columns shown, the value cells typed into
        const long kind = unitKind(text("項目単位"));
        for (long cc = c; cc <= c + 2; ++cc) {
            spr.setCol(cc);
            spr.setRow(-1);
            spr.setColHidden(false);
            address(spr, cc, FirstValueRow, cc, Rows);
            spr.setCellType(grid::CellTypeFloat);
            setUnitForm(spr, kind);
            spr.setBlockMode(false);
        }
        // Only design and measured values are opened. The third column stays locked and grey,
        // since msJudgeCellA150 computes it.
        lock(spr, c, FirstValueRow, false, c + 1, Rows);
        paint(spr, c, FirstValueRow, White, Black, c + 1, Rows);
        // d. a free sketch's heads are the user's
        if (FreeMamezu) {
            lock(spr, c + 1, 1, false);
            // The item unit is the user's on every sketch: Enter and the
            // arrows stop on it as a click does.
            lock(spr, c + 2, 1, false);
            lock(spr, c + 2, 2, false);
            paint(spr, c, 1, Blue, White);
            setLimitCellsLook(c, above);
        }
        // e. the digits follow the unit the caller gives
        Mod_Spread::gfRegistColDigit(ItemGrid, c, 0, 0);
        Mod_Spread::gfRegistColDigit(ItemGrid, c + 1, 0, 0);
        m_aboveDesign[size_t(k)] = above;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    Mod_Spread::gsLinkDigitGrid(spr, ItemGrid);
    KomokuCount = k;
    // The measured column of the last item, the last one to take typed values: 17 with five items.
    LastValueCol = 3 * KomokuCount + 2;
    // More items than fit across: a horizontal scroll bar below the 15 rows.
    const int scrollBar =
        KomokuCount > ItemsAcross ? spr.view()->horizontalScrollBar()->sizeHint().height() : 0;
    // Counted from ItemGridPx and not from the present height, so loading again does not make the
    // grid taller each time.
    spr.setGeometry(spr.x(), spr.y(), spr.width(), ItemGridPx + scrollBar);
    spr.view()->setHorizontalScrollBarPolicy(KomokuCount > ItemsAcross ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAlwaysOff);
    spr.setLeftCol(1);
    return 0;
}

void frmA150::setLimitCellsLook(long c, bool above)
{
    grid::Spread& spr = *sprBody[ItemGrid];
    // Limits replaced by 設計値以上 look like a heading and are locked; otherwise they are white and
    // can be typed into.
    paint(spr, c, 2, above ? Blue : White, above ? White : Black, c + 1, 2);
    lock(spr, c, 2, above, c + 1, 2);
}

void frmA150::msFormatKikakuCellsA150()
{
    grid::Spread& spr = *sprBody[ItemGrid];
    EventLock lock(*this);
    for (long c = 4; c + 2 <= Cols && itemOf(c) <= KomokuCount; c += 3) {
        long kind = mfGetTaniKindA150(c + 2, 2);
        Mod_Spread::gsCheckCellDigit(spr, ItemGrid, c, 2, kind);
        // The words 設計値以上 are no number, so that cell is left out of the digit check.
        if (cellText(c + 1, 2) != AboveDesign) {
            kind = mfGetTaniKindA150(c + 2, 2);
            Mod_Spread::gsCheckCellDigit(spr, ItemGrid, c + 1, 2, kind);
        }
    }
}

// Needs KomokuCount and the unit cells, so mfLoadKomokuA150 must have run. Returns -1 after
// telling a failed query and 1 when the page has no rows.
long frmA150::mfLoadValuesA150()
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs,
                                  modA150::gfSqlBodyA150(mtypSheetKey.管理番号,
                                                         mtypSheetKey.ページ番号, 1, KomokuCount),
                                  Mod_DBIO::gAdoCon) != 0) {
        forms::gfMsgError("データ取得に失敗しました\r\n処理を中止します", "工種名称取得エラー");
        return -1;
    }
    if (rs->eof()) {
        Mod_DBIO::gfCloseRecordset(rs);
        return 1;
    }
    grid::Spread& spr = *sprBody[ItemGrid];
    // Records go to rows 4 to 15 in the order of the query. The loop ends at whichever runs out
    // first, rows or records.
    for (long row = FirstValueRow; row <= Rows && !rs->eof(); ++row, rs->MoveNext()) {
        for (long k = 1; k <= KomokuCount; ++k) {
            const long c = 3 * k + 1;
            const long kind = mfGetTaniKindA150(c + 2, 1);
            if (kind == 0)
                continue;
            const std::string n = std::to_string(k);
            for (const auto& [col, field] : {std::pair{c, "設計値" + n}, {c + 1, "実測値" + n}}) {
                const vb::Variant v = rs->value(field);
                // Null gives an empty cell and not 0, because msJudgeCellA150 computes a
                // difference only where both values are present.
                spr.SetText(col, row, v.isNull() ? QString() : valueText(vb::CDbl(v), kind));
            }
            // The difference is computed from the two values just set; the stored one is not read.
            msJudgeCellA150(c, row);
        }
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

QString frmA150::cellText(long col, long row) const
{
    return sprBody[ItemGrid]->cellText(col, row);
}

bool frmA150::isCombo(long col, long row)
{
    grid::Spread& spr = *sprBody[ItemGrid];
    // Moves the grid's current address. A caller that sets a property afterwards has to address
    // its own cell again.
    spr.setCol(col);
    spr.setRow(row);
    return spr.CellType() == grid::CellTypeComboBox;
}

long frmA150::mfGetTaniKindA150(long col, long row)
{
    // In row 1 a unit counts only in a combo cell. Row 2 takes plain text too, as the tolerance
    // unit of a fixed sketch is not a combo.
    if (row == 1 && !isCombo(col, row))
        return 0;
    return unitKind(cellText(col, row));
}

// Sorts a change by its row and by the caption above the column. A changed unit converts the cells
// and judges the whole item, a changed limit judges the whole item, and a changed value judges its
// own row. A new item name needs nothing further.
void frmA150::msCellChangedA150(long col, long row)
{
    grid::Spread& spr = *sprBody[ItemGrid];
    const long c = itemFirstCol(col);
    if (c == 0 || itemOf(c) > KomokuCount)
        return;
    // The steps below write into the same grid, and each write would otherwise come back here as a
    // new change.
    EventLock lock(*this);
    if (row != 1) {
        // Limits follow the tolerance unit in row 2, values the item unit in row 1.
        long kind = mfGetTaniKindA150(c + 2, row == 2 ? 2 : 1);
        Mod_Spread::gsCheckActiveDigitEx(spr, ItemGrid, kind);
    }
    const QString caption = cellText(col, 3);
    if (row == 1) {
        if (caption == DiffCaption) {
            msConvertItemCellsA150(c);
            msJudgeItemA150(c);
        }
    } else if (row == 2) {
        if (caption == DesignCaption || caption == MeasuredCaption) {
            msJudgeItemA150(c);
        } else if (caption == DiffCaption) {
            // Cell types and leftover words are settled first, so that the conversion finds only
            // numbers; the judging comes last because it compares converted values with converted
            // limits.
            msKikakuTaniChangedA150(c);
            msConvertItemCellsA150(c);
            msConvertKikakuCellsA150(c);
            msJudgeItemA150(c);
        }
    } else if (row >= FirstValueRow && (caption == DesignCaption || caption == MeasuredCaption)) {
        msJudgeItemA150(c, row);
    }
}

// Fits the two limit cells to a newly chosen tolerance unit. No unit clears both limits after a
// warning, a unit with 設計値以上 replaces them by those words, and a plain unit keeps the limits that
// are numbers. Fixed sketches return at once, as their tolerance unit cannot be changed.
void frmA150::msKikakuTaniChangedA150(long c)
{
    grid::Spread& spr = *sprBody[ItemGrid];
    if (!FreeMamezu)
        return;
    const long activeCol = spr.ActiveCol(), activeRow = spr.ActiveRow();
    const QString unit = cellText(c + 2, 2);
    if (unit.isEmpty()) {
        forms::gfMsgWarning("規格値設定に失敗しました。この項目の規格値を初期化します。",
                            "規格値更新");
        for (long cc : {c, c + 1}) {
            address(spr, cc, 2);
            spr.setCellType(grid::CellTypeEdit);
            spr.SetText(cc, 2, QString());
        }
        setLimitCellsLook(c, false);
    } else if (unit.contains(AboveDesign)) {
        spr.SetText(c, 2, QString());
        address(spr, c + 1, 2);
        spr.setCellType(grid::CellTypeStaticText);
        spr.SetText(c + 1, 2, AboveDesign);
        setLimitCellsLook(c, true);
    } else {
        for (long cc : {c, c + 1}) {
            vb::Variant v;
            // Read before the cell changes its type: a number stays as the limit, while the words
            // left by 設計値以上 are cleared.
            const bool number = Mod_Spread::gfGetCellNumber(spr, cc, 2, v);
            address(spr, cc, 2);
            spr.setCellType(grid::CellTypeEdit);
            if (!number)
                spr.SetText(cc, 2, QString());
        }
        setLimitCellsLook(c, false);
    }
    // Kept in step with the unit, because msJudgeCellA150 looks at this flag as well as at the
    // cell.
    m_aboveDesign[size_t(itemOf(c))] = unit.contains(AboveDesign);
    spr.SetActiveCell(activeCol, activeRow);
}

// Converts one cell to `unit`. The unit it is in now is not stored anywhere; it is read from the
// decimals of the text, three in "1.250", so each unit has to be shown with its own number of
// decimals. Empty cells, texts that are no number and failed conversions leave the cell as it was.
void frmA150::msConvertCellA150(long col, long row, const QString& unit)
{
    grid::Spread& spr = *sprBody[ItemGrid];
    const QString text = cellText(col, row);
    if (text.isEmpty())
        return;
    const long kind = unitKind(unit);
    vb::Variant v;
    double converted = 0;
    if (!Mod_Spread::gfGetCellNumber(spr, col, row, v) ||
        !modA150Check::convertByDecimals(vb::CDbl(v), int(Mod_Spread::gfCountDigits(text, 1)),
                                         kind, converted))
        return;
    address(spr, col, row);
    // A number cell gets the new unit's decimals and range before the new text, so the converted
    // value is not held to the old unit's limits.
    const bool numberCell = spr.CellType() == grid::CellTypeFloat;
    if (numberCell)
        setUnitForm(spr, kind);
    // A limit in ㎝ or ｍ shows that unit's decimals too: the next change of
    // unit reads the unit it is in from them.
    spr.SetText(col, row,
                numberCell || kind != 1 ? valueText(converted, kind) : family::numberText(converted));
}

void frmA150::msConvertItemCellsA150(long c)
{
    // Without a combo cell the values are taken to be in ㎜.
    const QString unit = isCombo(c + 2, 1) ? cellText(c + 2, 1) : QStringLiteral("㎜");
    grid::Spread& spr = *sprBody[ItemGrid];
    const long kind = unitKind(unit);
    for (long cc = c; cc <= c + 2; ++cc) {
        for (long r = FirstValueRow; r <= Rows; ++r)
            msConvertCellA150(cc, r, unit);
        // Cells typed later take the unit's decimals too.
        address(spr, cc, FirstValueRow, cc, Rows);
        setUnitForm(spr, kind);
        spr.setBlockMode(false);
    }
}

void frmA150::msConvertKikakuCellsA150(long c)
{
    const QString unit = isCombo(c + 2, 2) ? cellText(c + 2, 2) : QStringLiteral("㎜");
    // Such an item has no numeric limits to convert.
    if (unit.contains(AboveDesign))
        return;
    msConvertCellA150(c, 2, unit);
    msConvertCellA150(c + 1, 2, unit);
}

// Reads an item's limits into `record` and tells whether there is at least one. A missing limit is
// stored as 0, so Kind has to be asked and not the number: 0 means both, 1 only the upper, 2 only
// the lower, 3 none.
bool frmA150::mfGetItemKijuntiA150(long c, KijuntiRecord& record)
{
    grid::Spread& spr = *sprBody[ItemGrid];
    vb::Variant upper, lower;
    const bool hasUpper = Mod_Spread::gfGetCellNumber(spr, c, 2, upper);
    const bool hasLower = Mod_Spread::gfGetCellNumber(spr, c + 1, 2, lower);
    record = KijuntiRecord{};
    record.上限 = hasUpper ? vb::CDbl(upper) : 0;
    record.下限 = hasLower ? vb::CDbl(lower) : 0;
    record.Kind = hasUpper && hasLower ? 0 : hasUpper ? 1 : hasLower ? 2 : 3;
    const QString unit = cellText(c + 2, 2);
    record.単位名称 = mfGetComboTani(unit).toStdString();
    // True only on a free sketch, where the tolerance unit is a combo cell. For fixed sketches the
    // flag comes from m_aboveDesign.
    record.設計値以上 = isCombo(c + 2, 2) && unit.contains(AboveDesign);
    return hasUpper || hasLower;
}

void frmA150::msJudgeItemA150(long c, long row)
{
    // Row 0, which is no grid row, stands for all the value rows.
    if (row != 0) {
        msJudgeCellA150(c, row);
        return;
    }
    for (long r = FirstValueRow; r <= Rows; ++r)
        msJudgeCellA150(c, r);
}

// Writes the difference, measured minus design, and colours it red when it is out of tolerance.
// Design 1.000 and measured 1.012 in ｍ give 0.012. The difference is converted to the tolerance's
// unit before it is compared, as item and limits may use different ones.
void frmA150::msJudgeCellA150(long c, long row)
{
    grid::Spread& spr = *sprBody[ItemGrid];
    KijuntiRecord record;
    const bool hasLimits = mfGetItemKijuntiA150(c, record);
    const QString itemUnit = cellText(c + 2, 1);
    vb::Variant design, measured;
    const bool both = Mod_Spread::gfGetCellNumber(spr, c, row, design) &&
                      Mod_Spread::gfGetCellNumber(spr, c + 1, row, measured);
    // The colour goes back to black first, so a difference that has come back into tolerance loses
    // its red.
    address(spr, c + 2, row);
    spr.setForeColor(Black);
    // With either value missing the difference is emptied, so no old result stays beside a deleted
    // value.
    if (!both) {
        spr.SetText(c + 2, row, QString());
        return;
    }
    const double d = vb::CDbl(measured) - vb::CDbl(design);
    if (spr.CellType() == grid::CellTypeFloat)
        spr.SetText(c + 2, row, valueText(d, unitKind(itemUnit)));
    // An item of the kind 設計値以上 has no limits to judge by: a measured
    // value below its design value is out of tolerance.
    const long k = itemOf(c);
    // The flag comes from the tolerance cell on a free sketch and from the loaded item on the
    // others. The index is tested before it is used.
    const bool aboveDesign =
        record.設計値以上 || (k >= 1 && k < long(m_aboveDesign.size()) && m_aboveDesign[size_t(k)]);
    if (aboveDesign) {
        // A measured value equal to the design value passes; only a smaller one turns red.
        if (vb::CDbl(measured) < vb::CDbl(design)) {
            address(spr, c + 2, row);
            spr.setForeColor(Red);
        }
    } else if (hasLimits) {
        const double inTolerance =
            modA150Check::mfConvertDiffTaniA150(d, itemUnit, QString::fromStdString(record.単位名称));
        if (!modA150Check::gfCheckKikakuA150(inTolerance, record)) {
            address(spr, c + 2, row);
            spr.setForeColor(Red);
        }
    }
}

// The cells were emptied under the event lock, so no change was handled. This runs the change
// handling for each cell of the selection, held to the grid's own rows and columns.
void frmA150::msSetDiffAfterDel(grid::Spread& spr)
{
    if (spr.EditMode())
        return;
    const Block b = selectedBlock(spr);
    for (long c = std::max(1L, b.col); c <= b.col2 && c <= Cols; ++c)
        for (long r = std::max(1L, b.row); r <= b.row2 && r <= Rows; ++r)
            msCellChangedA150(c, r);
}

void frmA150::msShowKijuntiA150(int index)
{
    Mod_Common::gsClearStatusBar();
    if (index != ItemGrid)
        return;
    // The caption over the active cell tells how far the item's first column is: a measured value
    // steps back one, a difference two. A column without a caption shows no limits.
    const long col = sprBody[ItemGrid]->ActiveCol();
    const QString caption = cellText(col, 3);
    const long c = caption == DesignCaption     ? col
                   : caption == MeasuredCaption ? col - 1
                   : caption == DiffCaption     ? col - 2
                                                : 0;
    KijuntiRecord record;
    if (c == 0 || !mfGetItemKijuntiA150(c, record))
        return;
    // A single-sided tolerance passes -9999 for the limit it lacks, because the record holds 0
    // there and 0 is a possible limit.
    if (record.Kind == 1)
        record.下限 = -9999;
    if (record.Kind == 2)
        record.上限 = -9999;
    Mod_Common::gsDispKijunti(record.単位名称,
                                   record.Kind == 2 ? vb::Variant(-9999.0) : vb::Variant(record.上限),
                                   record.Kind == 1 ? vb::Variant(-9999.0) : vb::Variant(record.下限));
}

long frmA150::mfSaveKomokuA150()
{
    for (long k = 1; k <= KomokuCount; ++k) {
        const long c = 3 * k + 1;
        KijuntiRecord record;
        const bool hasLimits = mfGetItemKijuntiA150(c, record);
        // mfGetItemKijuntiA150 left the shortened unit here, as judging needs it. The table gets
        // the full text of the cell, such as 「ｍ設計値以上」.
        record.単位名称 = cellText(c + 2, 2).toStdString();
        record.項目 = cellText(c + 1, 1).toStdString();
        // On a fixed sketch the tolerance cell is no combo and the record says false, so the flag
        // read at load time is written back.
        if (!FreeMamezu)
            record.設計値以上 = m_aboveDesign[size_t(k)];
        if (const long status = modA150::gfUpdateKomokuHeadA150(
                mtypSheetKey.管理番号, record, hasLimits, cellText(c + 2, 1).toStdString(), k))
            return status;
    }
    return 0;
}

// Writes one UPDATE for each value row, with all items in one SET list such as
// 設計値1=1.25,実測値1=1.26,差1=0.01. The first error ends the loop and is returned, so that the
// surrounding transaction can be undone.
long frmA150::mfSaveValuesA150()
{
    grid::Spread& spr = *sprBody[ItemGrid];
    for (long row = FirstValueRow; row <= Rows; ++row) {
        std::string set;
        for (long k = 1; k <= KomokuCount; ++k) {
            const long c = 3 * k + 1;
            const std::string n = std::to_string(k);
            const char* stems[] = {"設計値", "実測値", "差"};
            for (long i = 0; i < 3; ++i) {
                vb::Variant v;
                // A cell without a number is written as Null and not left out, so that emptying a
                // cell also empties what is stored.
                const std::string value = Mod_Spread::gfGetCellNumber(spr, c + i, row, v)
                                              ? family::numberText(vb::CDbl(v)).toStdString()
                                              : "Null";
                set += (set.empty() ? "" : ",") + std::string(stems[i]) + n + "=" + value;
            }
        }
        // Without items the SET list would be empty and the statement invalid, so there is nothing
        // to do.
        if (set.empty())
            return 0;
        if (const long status = Mod_DBIO::gfExecuteSQL(
                "UPDATE T各種構造物_BODY SET " + set +
                    " WHERE 管理番号=" + std::to_string(mtypSheetKey.管理番号) +
                    " AND ページ番号=" + std::to_string(mtypSheetKey.ページ番号) +
                    " AND カウンタ=" + std::to_string(row - 3),
                Mod_DBIO::gAdoCon))
            return status;
    }
    return 0;
}

// Remembers the text of each cell as the tables now hold it. unsavedValues compares with this
// copy, so it has to be renewed after each load and each save.
void frmA150::takeStored()
{
    grid::Spread& spr = *sprBody[ItemGrid];
    m_stored.clear();
    for (long c = 1; c <= spr.MaxCols(); ++c)
        for (long r = 1; r <= spr.MaxRows(); ++r)
            m_stored[{c, r}] = spr.cellText(c, r);
}

// Lists the item grid's cells whose text differs from the last snapshot, each with a name the user
// can find it by. The caption row is passed over, and so are the differences, as they are
// computed. A form that is not loaded has nothing to lose and gives an empty list.
std::vector<keptvalues::Value> frmA150::unsavedValues()
{
    std::vector<keptvalues::Value> out;
    if (!m_loaded)
        return out;
    grid::Spread& spr = *sprBody[ItemGrid];
    for (long k = 1; k <= KomokuCount; ++k) {
        const long c = 3 * k + 1;
        const QString item = cellText(c + 1, 1).trimmed();
        // A value goes by the item's name as typed and the caption beside
        // its line (項目, 規格値) or the heading over its column (設計値);
        // where it stands, and an item without a name its number among the
        // items, in the brackets: 規格値（4番目の項目の2列目）.
        const auto named = [&](const QString& heading, const QString& at) {
            return item.isEmpty() ? QStringLiteral("%1（%2番目の項目の%3）").arg(heading).arg(k).arg(at)
                                  : QStringLiteral("%1 %2（%3）").arg(item, heading, at);
        };
        for (long col = c; col <= c + 2; ++col)
            for (long row = 1; row <= Rows; ++row) {
                const auto was = m_stored.find({col, row});
                const QString now = spr.cellText(col, row);
                if (was == m_stored.end() || was->second == now || row == 3)
                    continue;
                // The differences follow the values; the rest is named as
                // the user sees it beside the cell.
                if (row >= FirstValueRow && col == c + 2)
                    continue;
                const QString at = col == c + 2 ? QStringLiteral("単位") : QStringLiteral("%1列目").arg(col - c + 1);
                QString place;
                if (row == 1)
                    place = col == c + 2 ? named(QStringLiteral("項目"), at) : QStringLiteral("項目（%1番目）").arg(k);
                else if (row == 2)
                    place = named(QStringLiteral("規格値"), at);
                else
                    place = named(cellText(col, 3), QStringLiteral("%1行目").arg(row - FirstValueRow + 1));
                out.push_back({place, now, true});
            }
    }
    return out;
}

// Saves the item grid and returns whether the form may close. Heads and values go in one
// transaction, so a failure in the second does not leave new units beside old numbers.
bool frmA150::Form_QueryUnload()
{
    if (!m_loaded)
        return true;
    const long status =
        family::runInTransaction({[&] { return mfSaveKomokuA150(); }, [&] { return mfSaveValuesA150(); }});
    if (status != 0) {
        // The tables stay as they were and the form keeps what was typed.
        // Leaving on a full disk, the question that follows names what would
        // be lost and why: the refusal is told there, once.
        if (!(ado::isRoomFault(ado::notedStorageFault()) && !unsavedValues().empty()))
            forms::gfMsgError("更新に失敗しました", "更新エラー");
        return false;
    }
    takeStored();
    // Tells Form_Unload that the saving is done, so it does not write everything a second time.
    m_loaded = false;
    return true;
}

void frmA150::Form_Unload()
{
    picMame->clear();
    // A refused save returns here, before the sketch's work file is deleted.
    if (m_loaded && !Form_QueryUnload())
        return;
    if (m_sketch.deleteWorkFile(mtypSheetKey) <= 0)
        Mod_Common::gsClearStatusBar();
}

// ---------------------------------------------------------------- sketch buttons

void frmA150::cmdMameSelect_Click()
{
    // The catalogue hands its choice back in this shared variable. It is emptied first, so that
    // closing the catalogue without choosing does not bring up an earlier choice.
    shell::gstrSelMamezuNo.clear();
    shell::sketchServices().showCatalog("豆図選択");
    const std::string picked = vb::Trim(shell::gstrSelMamezuNo);
    if (picked.empty())
        return;
    forms::gfMsgInfo("豆図が変更されました。現在のすべてのデータを消去します。", "豆図変更");
    if (modA150::gfChangeMamezuData(mtypSheetKey.管理番号, mtypSheetKey.ページ番号,
                                    mtypSheetKey.様式枝番号, picked) != 0) {
        forms::gfMsgError("データ取得に失敗しました\r\n処理を中止します",
                          "各種構造物明細更新エラー");
        return;
    }
    m_sketch.draw(*picMame, mtypSheetKey);
    reloadItems();
}

void frmA150::cmdDxfSelect_Click()
{
    // The same shared variable brings back a file path here, and again has to be emptied first.
    shell::gstrSelMamezuNo.clear();
    sketch::frmToolDrawView::gfFormShow(1);
    const std::string path = vb::Trim(shell::gstrSelMamezuNo);
    if (path.empty())
        return;
    // Either kind of slash ends the folder: "a/b.dxf" gives "a" and "b.dxf". A bare file name
    // gives an empty folder.
    const auto slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // The sketch is the file's bytes, drawn by the sketch reader: what it
    // cannot show is said before the file is stored.
    if (const std::string leftOut = Mod_DxfReader::gfLeftOutMessage(Mod_DxfReader::gfSurveyDxfFile(path));
        !leftOut.empty())
        forms::MsgBox(leftOut, forms::vbInformation, "DXF選択"); // a list: its lines not centred
    if (shell::sketchServices().gfStoreMamezuFile(mtypSheetKey.管理番号, folder, file,
                                                  modA150::HeadTable, "豆図", mtypSheetKey.様式枝番号) != 0) {
        forms::gfMsgError("更新に失敗しました", "各種構造物更新エラー");
        return;
    }
    m_sketch.draw(*picMame, mtypSheetKey);
}

void frmA150::cmdMameDel_Click()
{
    const char* const failed = "データ削除に失敗しました\r\n処理を中止します";
    const char* const title = "各種構造物更新エラー";
    const std::string name = m_sketch.workFileName(mtypSheetKey);
    // The work file goes first. If it cannot be deleted the table is not touched, and a file that
    // is not there counts as deleted.
    if (!Mod_File::gfFindFile(Mod_Main::gDataPath, name).empty() &&
        Mod_File::gfFileKill(Mod_Main::gDataPath + "/" + name) != 0) {
        forms::gfMsgError(failed, title);
        return;
    }
    if (family::runInTransaction({[&] {
            return Mod_DBIO::gfExecuteSQL("UPDATE T各種構造物_HEAD SET 豆図=Null WHERE 管理番号=" +
                                              std::to_string(mtypSheetKey.管理番号),
                                          Mod_DBIO::gAdoCon);
        }}) != 0) {
        forms::gfMsgError(failed, title);
        return;
    }
    picMame->clear();
}

// ---------------------------------------------------------------- keys and moves

void frmA150::sprBody_KeyDown(int index, int& keyCode, int shift)
{
    grid::Spread& spr = *sprBody[index];
    if (keyCode == KeyDelete) {
        // While a cell is being edited, Delete belongs to the editor, so the key is passed on
        // unchanged.
        if (spr.EditMode())
            return;
        keyCode = 0;
        // The block is read before the cells are cleared, for the saving of the positions that
        // follows.
        const Block b = selectedBlock(spr);
        {
            // Clearing under the lock raises no handled change. The bound position cells are
            // therefore saved here by hand, and the item grid's differences are renewed after the
            // lock has ended.
            EventLock lock(*this);
            Mod_Spread::gsClearSelCells(spr);
            if (index == PositionGrid)
                Mod_Spread::gsSaveBoundCells(spr, b.col, b.row, b.col2, b.row2);
        }
        if (index == ItemGrid)
            msSetDiffAfterDel(spr);
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        msMoveByKeyA150(index, keyCode, shift);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

// Makes a cell active if the user may work in it; cells outside the grid, locked or hidden are
// refused. `from` is the grid where the key was pressed, and focus is moved only when the target
// lies in the other one.
bool frmA150::tryCell(int from, int g, long col, long row)
{
    grid::Spread& spr = *sprBody[g];
    if (col < 1 || row < 1 || col > spr.MaxCols() || row > spr.MaxRows())
        return false;
    spr.setCol(col);
    spr.setRow(row);
    if (spr.Lock() || spr.isColHidden(col))
        return false;
    if (g != from)
        Mod_Spread::gsSetFocusIfAble(&spr);
    spr.SetActiveCell(col, row);
    return true;
}

// Moves by Enter or an arrow across both grids as if they were one table. The target is stepped on
// until tryCell accepts a cell, so locked differences and hidden columns are passed over, or until
// an edge ends the search.
void frmA150::msMoveByKeyA150(int index, int& keyCode, int shift)
{
    grid::Spread& from = *sprBody[index];
    // While editing, or with Shift held, the arrows are left to the grid. Enter is always handled
    // here.
    if (keyCode != KeyReturn && (from.EditMode() || (shift & 1)))
        return;
    const int key = keyCode;
    keyCode = 0;
    // The typed value is settled before anything moves, because a refused one has to keep the user
    // in its cell.
    if (forms::endEdit(&from) == forms::EditEnd::Refused)
        return; // the cell takes the mended value
    int g = index;
    long row = from.ActiveRow(), col = from.ActiveCol();
    const auto maxCols = [&](int i) { return i == ItemGrid ? Cols : 5L; };
    const auto maxRows = [&](int i) { return i == ItemGrid ? Rows : sprBody[i]->MaxRows(); };
    bool moved = false;
    // Each step moves at least one cell; the grids hold fewer cells than this.
    for (int guardSteps = 0; guardSteps < 2000 && !moved; ++guardSteps) {
        // In this mode Enter goes down and then to the top of the next column. Past the positions'
        // last column it goes on at the first item's limits, row 2.
        if (key == KeyReturn && Mod_Main::gEnterMode == 2) {
            if (++row > maxRows(g)) {
                row = 1;
                if (++col > maxCols(g)) {
                    if (g == ItemGrid)
                        break;
                    g = ItemGrid, col = 4, row = 2;
                }
            }
        } else if (key == KeyReturn && Mod_Main::gEnterMode == 5) {
            // In this mode Enter goes to the right. Position row 1 leads on to item row 4, and the
            // end of item row 4 leads back to position row 4 - 2 = 2, the next measuring line. The
            // end of row 1 goes to row 2, while rows 2 and 3 end the move.
            if (++col > maxCols(g)) {
                if (g == PositionGrid) {
                    g = ItemGrid, col = 4, row = std::min(row + 3, Rows);
                } else if (row == 1) {
                    col = 4, row = 2;
                } else if (row <= 3) {
                    break;
                } else {
                    g = PositionGrid, col = 4, row = row - 2;
                    if (row > maxRows(PositionGrid))
                        break;
                }
            }
        } else if (key == KeyReturn) {
            // In any other mode Enter only ends the edit and stays where it is.
            break;
        } else if (key == KeyRight) {
            if (++col > maxCols(g)) {
                if (g == ItemGrid)
                    break;
                g = ItemGrid, col = 4, row = std::min(row + 3, Rows);
            }
        } else if (key == KeyLeft) {
            if (--col <= 3) {
                // Item rows 1 to 3 have no position beside them, so the move ends there; from row
                // 4 it goes to position row 1.
                if (g == PositionGrid || row <= 3)
                    break;
                g = PositionGrid, col = 5, row = row - 3;
            }
        } else if (key == KeyDown) {
            if (++row > maxRows(g))
                break;
        } else if (key == KeyUp) {
            if (--row < 1)
                break;
        }
        moved = tryCell(index, g, col, row);
    }
    // Without a move the grid of the key press is used, so focus, scrolling and the limits shown
    // are still brought up to date.
    afterMove(moved ? g : index);
}

void frmA150::afterMove(int g)
{
    grid::Spread& spr = *sprBody[g];
    if (g == ItemGrid) {
        const long col = spr.ActiveCol();
        if (col < LastValueCol || KomokuCount <= ItemsAcross) {
            if (col <= 6)
                spr.setLeftCol(4);
        } else {
            // Brings the last items fully into view: with seven items the grid starts at column 3
            // × (7 - 5) + 4 = 10, the first of item 3, and shows items 3 to 7.
            spr.setLeftCol(3 * (KomokuCount - ItemsAcross) + 4);
        }
    }
    msSetImeByCellA150(g);
    msScrollToCellA150(g, spr.ActiveCol(), spr.ActiveRow(), true);
    msShowKijuntiA150(g);
}

void frmA150::msScrollToCellA150(int index, long col, long row, bool focusFirst)
{
    grid::Spread& spr = *sprBody[index];
    // After a key move the focus may still be in the other grid. The focus event itself passes
    // false, as the grid has the focus already.
    if (focusFirst)
        Mod_Spread::gsSetFocusIfAble(&spr);
    const long hMode = index == PositionGrid && col <= 4  ? 2
                       : index == ItemGrid && col >= LastValueCol ? 1
                                                                  : 0;
    scrollToCell(spr, col, row, 1, hMode);
}

void frmA150::msSetImeByCellA150(int index)
{
    msSetImeByCellA150(index, sprBody[index]->ActiveCol(), sprBody[index]->ActiveRow());
}

void frmA150::msSetImeByCellA150(int index, long col, long row)
{
    // Only an item's name on a free sketch gets the other input mode: row 1 and the middle column
    // of an item, such as 5 or 8, which leave 2 when divided by 3.
    const bool name = index == ItemGrid && FreeMamezu && row == 1 && col % 3 == 2;
    setIme(name ? 1 : 3);
}
