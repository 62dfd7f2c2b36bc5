/*
 * Builds the common entry form of the pile sheets and runs its grid. The constructor creates and
 * wires the controls; a sheet then fills them through loadHead and bindBody, and bindBody must
 * have run before rowChanged or deleteWholeRows, since it creates m_rows. Grid events come in
 * through guard, and keys go from sprBody_KeyDown to deletion, cell movement or editing. Head
 * edits stay in adoHead until a focus loss or Form_Unload writes them. What differs per sheet
 * comes from m_layout and the virtual methods.
 */
#include "sheets/river_bridge_pile/PileForm.h"

#include "core/MOD_ADO.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace river_bridge_pile {

using family::newLabel;

namespace {
// Where the grid's heading starts inside fraBody, below the table's caption.
constexpr int HeadingTop = 24;
} // namespace

PileForm::PileForm(const Layout& layout, QWidget* parent)
    : SheetFormFrame(parent), m_layout(layout), m_sketch(layout.headTable, "豆図1")
{
    setObjectName(QString::fromUtf8(layout.objectName));
    // The derived form does not exist yet at this point, so its overrides can be reached only
    // later, from the connected lambdas.
    buildControls();
}

PileForm::~PileForm()
{
    // The row helper was built on sprBody, so it goes before the grid does.
    m_rows.reset();
    // Qt would delete the child widgets only in the base destructor, after the ado members they
    // are bound to are already destroyed.
    deleteControlsBeforeData();
}

void PileForm::buildControls()
{
    lblTitle = newLabel(this, QStringLiteral("lblTitle"), QString::fromUtf8(m_layout.title),
                        QRect(0, 10, Width, 30));
    QFont tf = lblTitle->font();
    tf.setPointSize(16);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setAlignment(Qt::AlignCenter);

    // Supplies dbcSokutei, so it has to come before the wiring of that combo below.
    buildPageAndMeasurer(Width, lblPage, dbcSokutei);
    // The pile sheets show no page number.
    if (auto* fraPage = findChild<QFrame*>(QStringLiteral("fraPage")))
        fraPage->hide();
    auto* fraSokutei = findChild<QFrame*>(QStringLiteral("fraSokutei"));
    fraSokutei->move(10, 46);

    fraHead = new QFrame(this);
    fraHead->setObjectName(QStringLiteral("fraHead"));
    fraHead->setGeometry(10, 80, 380, 96);
    newLabel(fraHead, QStringLiteral("Label1"), QStringLiteral("工　種"), QRect(4, 4, 60, 20));
    newLabel(fraHead, QStringLiteral("Label2"), QStringLiteral("種　別"), QRect(4, 34, 60, 20));
    newLabel(fraHead, QStringLiteral("Label6"), QStringLiteral("規　格"), QRect(4, 66, 60, 20));
    const char* combos[2] = {"dbcKousyu", "dbcSyubetu"};
    // Pointers to the members let one loop create both combos: k = 0 lands at y 2 and k = 1 at y
    // 32, beside the labels at 4 and 34.
    input::DataCombo** targets[2] = {&dbcKousyu, &dbcSyubetu};
    for (int k = 0; k < 2; ++k) {
        auto* c = new input::DataCombo(fraHead);
        c->setObjectName(QString::fromUtf8(combos[k]));
        c->setGeometry(70, 2 + 30 * k, 290, 24);
        c->setEditable(true);
        *targets[k] = c;
    }
    newLabel(fraHead, QStringLiteral("Label7"), QStringLiteral("φ"), QRect(70, 66, 14, 20));
    numHead[0] = new input::NumberBox(fraHead);
    numHead[0]->setObjectName(QStringLiteral("numHead_0"));
    numHead[0]->setGeometry(86, 64, 80, 24);
    numHead[0]->setDisplayFormat("####0;;");
    numHead[0]->setInputFormat("####0;;");
    // The upper bound matches the five digits of the format, as 99.99 does for the two decimals of
    // the length below.
    numHead[0]->setRange(0, 99999);
    newLabel(fraHead, QStringLiteral("Label8_0"), QStringLiteral("㎜"), QRect(170, 66, 20, 20));
    newLabel(fraHead, QStringLiteral("Label9"), QStringLiteral("×"), QRect(196, 66, 14, 20));
    numHead[1] = new input::NumberBox(fraHead);
    numHead[1]->setObjectName(QStringLiteral("numHead_1"));
    numHead[1]->setGeometry(214, 64, 70, 24);
    numHead[1]->setDisplayFormat("##.00;;");
    numHead[1]->setInputFormat("#0.00;;");
    numHead[1]->setRange(0, 99.99);
    newLabel(fraHead, QStringLiteral("Label8_1"), QStringLiteral("ｍ"), QRect(288, 66, 20, 20));

    newLabel(this, QStringLiteral("Label25"), QStringLiteral("杭配置図"), QRect(560, 50, 80, 20));
    picMame = new family::SketchBox(this);
    picMame->setObjectName(QStringLiteral("picMame"));
    picMame->setGeometry(560, 72, 330, 160);
    picMame->setFrameShape(QFrame::Box);
    picMame->setAlignment(Qt::AlignCenter);
    // The key is read when the box is double-clicked, not now, so it may still be unset while the
    // form is being built.
    picMame->onDoubleClick = [this] { guard([&] { m_sketch.edit(this, mtypSheetKey); }); };
    cmdMameSelect = new QPushButton(QStringLiteral("豆図選択"), this);
    cmdMameSelect->setObjectName(QStringLiteral("cmdMameSelect"));
    cmdMameSelect->setGeometry(Width - 88, 72, 80, 26);

    // Stays empty here; a sheet reaches it through figureArea() to put its own figure in.
    m_figureArea = new QWidget(this);
    m_figureArea->setObjectName(QStringLiteral("fraFigure"));
    m_figureArea->setGeometry(400, 72, 150, 160);

    fraBody = new QFrame(this);
    fraBody->setObjectName(QStringLiteral("fraBody"));
    fraBody->setGeometry(10, 240, Width - 20, 470);
    sprBody = new grid::Spread(fraBody);
    sprBody->setObjectName(QStringLiteral("sprBody"));
    // The 46 pixels above the grid are spare until setHeadingBands moves its top up; the grid ends
    // at 470, the height of fraBody.
    sprBody->setGeometry(0, 46, Width - 20, 424);

    QLabel* name = nullptr;
    QLabel* version = nullptr;
    buildFooter(716, Width, name, version);
    lblFoodNm = name;
    lblFoodVer = version;
    resize(Width, 746);

    // The widgets returned by the three lambdas chain the head in order: measurer, work kind,
    // category, pile diameter.
    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei,
                      [this] { return static_cast<QWidget*>(dbcKousyu); });
    wireMeasurerCombo(
        *dbcKousyu, adoHead, adoKousyu, [this] { return static_cast<QWidget*>(dbcSyubetu); },
        "MT工種");
    wireMeasurerCombo(
        *dbcSyubetu, adoHead, adoSyubetu, [this] { return static_cast<QWidget*>(numHead[0]); },
        "MT種別");
    for (int i = 0; i < 2; ++i) {
        connect(numHead[i], &input::EditBox::evGotFocus, this,
                [this, i] { guard([&] { showControl(*numHead[i], 0, 2); }); });
        connect(numHead[i], &input::EditBox::evLostFocus, this,
                [this, i] { guard([&] { numHead_LostFocus(i); }); });
    }
    connect(cmdMameSelect, &QPushButton::clicked, this, [this] { guard([&] { selectSketch(); }); });
    connect(sprBody, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { sprBody_RightClick(); }); });
    connect(sprBody, &grid::Spread::evEditMode, this, [this](long c, long r, int m, bool) {
        guard([&] { Mod_Spread::gsSelectCellText(*sprBody, c, r, m); });
    });
    connect(sprBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprBody_KeyDown(k, s); }); });
    connect(sprBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            // When the focus came from a press the grid is not scrolled, since that could move the
            // pressed cell away. The last argument is false because the grid already has the
            // focus.
            if (!Mod_Spread::gfFocusByPress())
                msScrollToCell(sprBody->ActiveCol(), sprBody->ActiveRow(), false);
            msSetImeByCol(sprBody->ActiveCol());
        });
    });
    connect(sprBody, &grid::Spread::evLeaveCell, this,
            [this](long, long, long newCol, long, bool&) {
                // Takes the column being entered, as the event gives it, rather than asking the
                // grid for its active column.
                guard([&] { msSetImeByCol(newCol); });
            });
}

void PileForm::sprBody_KeyDown(int& keyCode, int shift)
{
    constexpr int KeyDelete = 46, KeyReturn = 13, KeyLeft = 37, KeyDown = 40;
    grid::Spread& spr = *sprBody;
    // During cell editing Delete is not handled here but falls through to the last call, so it
    // acts on the text and not on the cells.
    if (keyCode == KeyDelete && !spr.EditMode()) {
        // keyCode is a reference to the event's own value, so zero tells the grid that the key is
        // used up.
        keyCode = 0;
        if (deleteWholeRows())
            return;
        // The block is noted before clearing, so that clearing, recalculation and saving work on
        // the same selection.
        const Block b = selectedBlock(spr);
        Mod_Spread::gsClearSelCells(spr);
        // The bounds keep heading rows and rows past the end out: a block of rows 0 to 3
        // recalculates 1, 2 and 3. Saving follows only after the computed cells are up to date.
        for (long r = std::max(1L, b.row); r <= b.row2 && r <= spr.MaxRows(); ++r)
            recalcRow(r);
        Mod_Spread::gsSaveBoundCells(spr, b.col, b.row, b.col2, b.row2);
        return;
    }
    // The range 37 to 40 covers left, up, right and down. The active cell is read after the move,
    // so input method and scrolling follow the new cell.
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(spr, keyCode, shift);
        msSetImeByCol(spr.ActiveCol());
        msScrollToCell(spr.ActiveCol(), spr.ActiveRow(), true);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, spr);
}

// With row 5 at the top, rows up to 23 give vertical mode 0 and row 24, which is 5 + 19, gives
// mode 1. While a cell is being edited neither focus nor scroll position changes.
void PileForm::msScrollToCell(long col, long row, bool focus)
{
    grid::Spread& spr = *sprBody;
    if (spr.EditMode())
        return;
    if (focus)
        Mod_Spread::gsSetFocusIfAble(&spr);
    // A row above the top shows the grid from its top; one 19 rows below it
    // scrolls to the row's end.
    const long vMode = row <= spr.TopRow() ? 0 : (row >= spr.TopRow() + 19 ? 1 : 0);
    showCell(spr, col, row, vMode, hScrollMode(col));
}

// The column is ignored here, but callers pass it because an overriding sheet may choose by it.
void PileForm::msSetImeByCol(long)
{
    setIme(3);
}

long PileForm::loadHead(const std::string& sql)
{
    // The combos and number boxes below bind to adoHead, so it must be open first. The first
    // nonzero status ends the loading and is returned unchanged.
    if (const long status = MOD_ADO::gfOpenAdodc(adoHead, sql))
        return status;
    if (const long status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei))
        return status;
    if (const long status = Mod_Common::gfBindKousyuList(*dbcKousyu, adoHead, adoKousyu))
        return status;
    if (const long status = Mod_Common::gfBindSyubetuList(*dbcSyubetu, adoHead, adoSyubetu))
        return status;
    // The order must match numHead: index 0 is the diameter, index 1 the length.
    const char* fields[2] = {"杭径", "杭長"};
    for (int i = 0; i < 2; ++i) {
        numHead[i]->setDataSource(&adoHead);
        numHead[i]->setDataField(fields[i]);
    }
    m_sketch.setMamezuNo(Mod_ValCheck::gfNullToStr(adoHead.Recordset()->value("豆図番号")));
    // A sketch that cannot be drawn leaves the box empty; the form opens.
    m_sketch.draw(*picMame, mtypSheetKey);
    return 0;
}

void PileForm::setHeadingBands(std::vector<grid::HeaderBand> bands)
{
    grid::setHeaderBands(*sprBody, 2, std::move(bands));
    const QRect g = sprBody->geometry();
    // Moves only the top edge. QRect::bottom() is y + height - 1, hence the + 1: a grid at 46 with
    // height 424 has bottom 469 and gets height 446, still ending at 470.
    sprBody->setGeometry(g.x(), HeadingTop, g.width(), g.bottom() + 1 - HeadingTop);
}

long PileForm::bindBody(const std::string& sql, const std::vector<const char*>& headings,
                        const std::vector<double>& widths)
{
    grid::Spread& spr = *sprBody;
    // Drops the rows of an earlier load before binding again.
    spr.setMaxRows(1);
    if (const long status = bindPageGrid(spr, adoBody, m_bodySource, sql, 1, headings, widths))
        return status;
    if (MOD_ADO::gfGetMaxCounter(mtypSheetKey, m_layout.bodyTable) <= 0)
        return -1;
    // With keyCol 10 this hides and locks columns 10, 11 and 12; row -1 addresses the whole
    // column. They stay in the grid because the counters are read from the third one.
    for (long c = m_layout.keyCol; c <= m_layout.keyCol + 2; ++c) {
        spr.setCol(c);
        spr.setRow(-1);
        spr.setColHidden(true);
        spr.setLock(true);
    }
    for (long r = 1; r <= spr.MaxRows(); ++r)
        spr.setRowHeight(r, 10.2);
    // Created at the first load and kept for later ones; the counters are read again each time,
    // since a reload can change which record a row holds.
    if (!m_rows)
        m_rows = std::make_unique<family::GrowingRows>(
            spr, m_layout.bodyTable, family::GrowingRows::boundStore(spr, mtypSheetKey),
            m_layout.maxRows);
    m_rows->readCounters(m_layout.keyCol + 2);
    // A page that is already full when loaded gets its last row locked without a message.
    lockEntryRowAtLimit(false);
    return 0;
}

void PileForm::lockEntryRowAtLimit(bool appended)
{
    grid::Spread& spr = *sprBody;
    if (spr.MaxRows() < m_layout.maxRows)
        return;
    spr.setCol(-1);
    spr.setRow(spr.MaxRows());
    spr.setLock(true);
    // The flag is never cleared, so the message appears at most once for each form object.
    if (appended && !m_limitShown) {
        m_limitShown = true;
        forms::MsgBox("最大行数になりました。行の追加は出来ません", forms::vbExclamation);
    }
}

void PileForm::rowChanged(long row)
{
    // Changes in rows that already hold a pile add nothing.
    if (!m_rows->isSpareRow(row))
        return;
    if (m_rows->rowChanged(row) == family::GrowingRows::Append::Added) {
        // The appended row is now the last one and needs the height bindBody gave the others. If
        // it brings the grid to maxRows, it is locked at once.
        sprBody->setRowHeight(sprBody->MaxRows(), 10.2);
        lockEntryRowAtLimit(true);
    }
}

bool PileForm::deleteWholeRows()
{
    grid::Spread& spr = *sprBody;
    if (!spr.IsWholeRowBlock())
        return false;
    // A selection that starts on the last row holds only the entry row, so no reload is needed.
    if (m_rows->deleteRows(mtypSheetKey, spr.SelBlockRow(), spr.SelBlockRow2()) == 0 &&
        spr.SelBlockRow() < spr.MaxRows())
        mfLoadData();
    // True even if nothing was deleted, so that the caller does not go on to clear the cells of
    // the selected rows.
    return true;
}

// Whole rows are deleted by their カウンタ, never cut, copied or pasted.
void PileForm::sprBody_RightClick()
{
    showRowPopupMenu(*sprBody);
}

void PileForm::numHead_LostFocus(int)
{
    // Writes the whole head record, whichever box was left, so the index is not needed.
    MOD_ADO::gsUpdateAdodc(adoHead);
}

void PileForm::selectSketch()
{
    EventLock lock(*this);
    if (m_sketch.select(*picMame, mtypSheetKey) != 0)
        showBodyLoadError();
}

void PileForm::Form_Unload()
{
    // Covers an edit in a box that has not lost the focus before the form closes.
    MOD_ADO::gsUpdateAdodc(adoHead);
    m_sketch.deleteWorkFile(mtypSheetKey);
}

} // namespace river_bridge_pile
