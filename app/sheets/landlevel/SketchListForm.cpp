/*
 * Runs an entry form whose grid is described by a SketchListSpec. The constructor builds the
 * controls once; gfFormShow then loads a sheet, binding the HEAD record to the measurer, plot box
 * and sketch and the page's rows to the grid, and puts the formulas in last. Grid events pass
 * through guard to the handlers below, and EventLock keeps sprBody_Change quiet while the form
 * itself changes cells. A derived form may call tellPrintCuts after construction to have texts
 * that print cut told.
 */
#include "sheets/landlevel/SketchListForm.h"

#include "core/MOD_ADO.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "forms/NumberRange.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "vb/Strings.h"

#include "sheets/family/PrintCuts.h"
#include "sheets/landlevel/SketchListReport.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <map>
#include <QPushButton>
#include <QTableView>

namespace landlevel {

namespace {

using family::newLabel;

constexpr int KeyDelete = 46;
constexpr int KeyReturn = 13;
// The arrow keys have the codes 37 to 40 in a row, so sprBody_KeyDown tests them as one range from
// KeyLeft to KeyDown.
constexpr int KeyLeft = 37;
constexpr int KeyDown = 40;
// Used both to size the grid and to work out how many rows are in view in msShowActiveCell, so it
// has to agree with the height the grid really gives a row.
constexpr int RowPixels = 22;
// The integer digits of the list's values, typed and worked out.
constexpr long ValueDigits = 3;
constexpr int HeadPixels = 44;
constexpr int SketchWidth = 300;
// The most characters a text column shows on its one line.
constexpr int WidestLine = 20;

} // namespace

SketchListForm::SketchListForm(const SketchListSpec& spec, QWidget* parent)
    : SheetFormFrame(parent), m_spec(spec), m_sketch(spec.headTable, "豆図")
{
    setObjectName(QString::fromUtf8(spec.formName));
    buildControls();
}

SketchListForm::~SketchListForm()
{
    // The controls are bound to data objects that are members of this form. Members are destroyed
    // before QWidget deletes its children, so without this call the controls would outlive the
    // data they point to.
    deleteControlsBeforeData();
}

// Starts with the grid, since the widths of its visible columns decide the width of the heading
// band, the title and the whole form. The grid is made without a parent and joins fraBody once
// that frame exists.
void SketchListForm::buildControls()
{
    const long cols = long(m_spec.columns.size());
    sprBody = new grid::Spread();
    sprBody->setObjectName(QStringLiteral("sprBody"));
    sprBody->setMaxCols(cols);
    sprBody->setMaxRows(m_spec.rows);
    int gridWidth = 4;
    for (long c = 1; c <= cols; ++c) {
        const ListColumn& col = m_spec.columns[c - 1];
        sprBody->setColWidth(c, col.width);
        // A station or a short text as long as its column takes reads
        // whole on its line; a remark longer than a line can hold keeps its
        // width and shows its start.
        if ((col.kind == ListColumn::Text || col.kind == ListColumn::Station) &&
            col.maxLen <= WidestLine)
            family::widenToShow(*sprBody, c, {QString(col.maxLen, QChar(u'国'))});
        if (col.kind == ListColumn::Key) {
            sprBody->setCol(c);
            // Row -1 addresses the whole column. The hidden keys add nothing to gridWidth, and the
            // heading loop below skips them as well.
            sprBody->setRow(-1);
            sprBody->setColHidden(true);
        } else {
            gridWidth += sprBody->view()->columnWidth(int(c - 1));
        }
    }
    sprBody->view()->verticalHeader()->hide();
    sprBody->view()->horizontalHeader()->hide(); // the headings are labels above the grid

    const int width = SketchWidth + 30 + gridWidth + 20;
    lblTitle = newLabel(this, QStringLiteral("lblTitle"), QString::fromUtf8(m_spec.title),
                        QRect(0, 8, width, 30));
    QFont tf = lblTitle->font();
    tf.setPointSize(16);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setAlignment(Qt::AlignCenter);
    if (m_spec.unit)
        newLabel(this, QStringLiteral("lblTanni"), QString::fromUtf8(m_spec.unit),
                 QRect(width - 120, 80, 110, 20));
    buildPageAndMeasurer(width, lblPage, dbcSokutei);
    cmdMameSelect = new QPushButton(QStringLiteral("豆図選択"), this);
    cmdMameSelect->setObjectName(QStringLiteral("cmdMameSelect"));
    cmdMameSelect->setGeometry(10, 44, 100, 26);

    const int bodyTop = 104;
    auto* pic = new family::SketchBox(this);
    pic->setObjectName(QStringLiteral("picMame"));
    pic->setGeometry(10, bodyTop + 120, SketchWidth, 220);
    pic->setFrameShape(QFrame::Box);
    pic->onDoubleClick = [this] { guard([&] { m_sketch.edit(this, mtypSheetKey); }); };
    picMame = pic;

    fraBody = new QFrame(this);
    fraBody->setObjectName(QStringLiteral("fraBody"));
    const int bodyLeft = SketchWidth + 30;
    int headTop = 0;
    // Without a plot box txtHoku is not made and the headings start at the top of the frame; later
    // code tests txtHoku before using it.
    if (m_spec.plotBox) {
        newLabel(fraBody, QStringLiteral("lblHoku"), QStringLiteral("ほ区番号"),
                 QRect(0, 4, 70, 22));
        txtHoku = new input::TextBox(fraBody);
        txtHoku->setObjectName(QStringLiteral("txtHoku"));
        txtHoku->setGeometry(76, 2, 160, 24);
        headTop = 32;
    }
    shpTop = new QFrame(fraBody);
    shpTop->setObjectName(QString::fromLatin1(m_spec.plotBox ? "shpTop" : "shpHead"));
    shpTop->setFrameShape(QFrame::Box);
    shpTop->setGeometry(0, headTop, gridWidth, HeadPixels);
    // A heading of two lines whose next columns' headings start with a line
    // break heads a group: its first line stands over the whole group, each
    // column's second line under it.
    int x = 2;
    const int half = (HeadPixels - 4) / 2;
    QLabel* group = nullptr;
    for (long c = 1; c <= cols; ++c) {
        const ListColumn& col = m_spec.columns[c - 1];
        if (col.kind == ListColumn::Key)
            continue;
        const int w = sprBody->view()->columnWidth(int(c - 1));
        const QString heading = QString::fromUtf8(col.heading);
        const bool continues = heading.startsWith(QLatin1Char('\n'));
        const long next = c + 1 <= cols ? c + 1 : 0;
        // In A370, 表土厚(t1) over 設計 opens a group because the next heading starts with a line
        // break. ほ区 over ほ区番号 does not, as 測点 follows it, so it stays one label of two lines. The
        // last column can't open a group.
        const bool opens = !continues && heading.contains(QLatin1Char('\n')) && next &&
                           QString::fromUtf8(m_spec.columns[next - 1].heading).startsWith(QLatin1Char('\n'));
        QLabel* head;
        if (continues && group) {
            // The group label grows by the width of the column that joins it, so its first line
            // stays centred over all its columns. The column's own label leaves out the leading
            // line break.
            group->resize(group->width() + w, half);
            head = newLabel(shpTop, QStringLiteral("lblHead_%1").arg(c), heading.mid(1),
                            QRect(x, 2 + half, w, half));
        } else if (opens) {
            const int br = int(heading.indexOf(QLatin1Char('\n')));
            group = newLabel(shpTop, QStringLiteral("lblHeadGroup_%1").arg(c), heading.left(br),
                             QRect(x, 2, w, half));
            group->setAlignment(Qt::AlignCenter);
            head = newLabel(shpTop, QStringLiteral("lblHead_%1").arg(c), heading.mid(br + 1),
                            QRect(x, 2 + half, w, half));
        } else {
            group = nullptr;
            head = newLabel(shpTop, QStringLiteral("lblHead_%1").arg(c), heading,
                            QRect(x, 2, w, HeadPixels - 4));
        }
        head->setAlignment(Qt::AlignCenter);
        x += w;
    }
    sprBody->setParent(fraBody);
    sprBody->setGeometry(0, headTop + HeadPixels, gridWidth, int(m_spec.rows) * RowPixels + 6);
    const int bodyHeight = headTop + HeadPixels + int(m_spec.rows) * RowPixels + 6;
    fraBody->setGeometry(bodyLeft, bodyTop, gridWidth, bodyHeight);

    buildFooter(bodyTop + bodyHeight + 6, width, lblFoodNm, lblFoodVer);
    resize(width, bodyTop + bodyHeight + 36);

    wireMeasurerCombo(*dbcSokutei, adoHead, adoSokutei, [this]() -> QWidget* {
        return txtHoku ? static_cast<QWidget*>(txtHoku) : sprBody;
    });
    if (txtHoku) {
        connect(txtHoku, &input::EditBox::evGotFocus, this, [this] {
            guard([&] {
                long v = 2, h = 0;
                Mod_Scroll::gsScrollToControl((fraBody->y() + txtHoku->y()) * 15,
                                              txtHoku->height() * 15, v, fraBody->x() * 15,
                                              (txtHoku->x() + txtHoku->width()) * 15, h);
                setIme(3);
            });
        });
        // Leaving the box writes the HEAD record, so the plot number is saved without a separate
        // command.
        connect(txtHoku, &input::EditBox::evLostFocus, this,
                [this] { guard([&] { MOD_ADO::gsUpdateAdodc(adoHead); }); });
    }
    connect(cmdMameSelect, &QPushButton::clicked, this, [this] { guard([&] { selectSketch(); }); });

    connect(sprBody, &grid::Spread::evChange, this,
            [this](long c, long r) { guard([&] { sprBody_Change(c, r); }); });
    connect(sprBody, &grid::Spread::evKeyDown, this,
            [this](int& k, int s) { guard([&] { sprBody_KeyDown(k, s); }); });
    connect(sprBody, &grid::Spread::evEditMode, this,
            [this](long c, long r, int m, bool) { guard([&] { sprBody_EditMode(c, r, m); }); });
    // The grid asks for a custom function's result while it works out a formula; the outcome goes
    // back through status, which is passed by reference.
    connect(sprBody, &grid::Spread::evCustomFunction, this,
            [this](const QString& name, int count, long c, long r, int& status) {
                guard([&] { Mod_Spread::gsCustomFunction(*sprBody, name, count, c, r, status); });
            });
    connect(sprBody, &grid::Spread::evLeaveCell, this,
            [this](long, long, long nc, long, bool&) { guard([&] { msSetImeByCol(nc); }); });
    connect(sprBody, &grid::Spread::evRightClick, this,
            [this](int, long, long, long, long) { guard([&] { showPopupMenu(); }); });
    connect(sprBody, &grid::Spread::evGotFocus, this, [this] {
        guard([&] {
            msSetImeByCol(sprBody->ActiveCol());
            msShowActiveCell(false);
        });
    });
}

// The order matters: the digit rules are cleared and set for this form's columns, the key is
// stored before the queries that use it, and the formulas go in only after loading has bound the
// grid and set its cell types. A failed load returns its status before the formulas and the final
// digit check.
long SketchListForm::gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo)
{
    Mod_Spread::gsClearDigitSpecs();
    // Only typed numbers are registered, with three integer digits and the column's own decimals.
    // Formula columns get their limits from the cell type in mfLoadData instead.
    for (long c = 1; c <= long(m_spec.columns.size()); ++c)
        if (const ListColumn& col = m_spec.columns[c - 1]; col.kind == ListColumn::Number)
            Mod_Spread::gfRegistColDigit(0, c, ValueDigits, col.decimals);
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    showPageAndFooter(*lblPage, mtypSheetKey.ページ番号, *lblFoodNm, *lblFoodVer);
    if (txtHoku)
        txtHoku->setValue(vb::Variant::null());
    if (const long status = mfLoadData())
        return status;
    msSetFormulas();
    grid::Spread* const grids[] = {sprBody};
    checkDigitsAndShow(grids);
    return 0;
}

long SketchListForm::mfLoadData()
{
    // Held until the function returns, on the error paths too, so filling the grid is not taken
    // for typing by sprBody_Change.
    EventLock lock(*this);
    long status = MOD_ADO::gfOpenAdodc(adoHead, m_spec.headSql(mtypSheetKey));
    if (status == 0)
        status = Mod_Common::gfBindSokuteisyaList(*dbcSokutei, adoHead, adoSokutei);
    if (status) {
        showHeadLoadError();
        return status;
    }
    if (txtHoku) {
        txtHoku->setDataSource(&adoHead);
        txtHoku->setDataField("ほ区");
    }
    // The number is handed over before drawing, so that the sketch object works with this sheet
    // and not the one shown before. A null number becomes an empty text.
    m_sketch.setMamezuNo(Mod_ValCheck::gfNullToStr(adoHead.Recordset()->value("豆図番号")));
    m_sketch.draw(*picMame, mtypSheetKey);
    if ((status = MOD_ADO::gfOpenAdodc(adoBody, m_spec.bodySql(mtypSheetKey)))) {
        showBodyLoadError();
        return status;
    }
    // Made on the first load and kept, because it wraps the member adoBody, which is opened again
    // for each page.
    if (!m_bodySource)
        m_bodySource = std::make_unique<grid::AdodcSource>(adoBody);
    sprBody->setDataSource(m_bodySource.get());
    // Binding sets the grid's extent from the data: the columns keep theirs.
    for (long c = 1; c <= long(m_spec.columns.size()); ++c) {
        const ListColumn& col = m_spec.columns[c - 1];
        // Column and row select what the following calls act on; with row -1 the cell type, limits
        // and lock apply to the whole column.
        sprBody->setCol(c);
        sprBody->setRow(-1);
        switch (col.kind) {
        case ListColumn::Key:
            sprBody->setColHidden(true);
            sprBody->setLock(true);
            break;
        case ListColumn::Text:
        case ListColumn::Station:
            sprBody->setCellType(grid::CellTypeEdit);
            sprBody->setTypeMaxEditLen(col.maxLen);
            break;
        case ListColumn::Integer:
            sprBody->setCellType(grid::CellTypeInteger);
            // A bound of 999 allows -999 to 999. A bound of 0 sets no limits here and leaves the
            // cell type's own.
            if (col.bound > 0) {
                sprBody->setTypeIntegerMin(-col.bound);
                sprBody->setTypeIntegerMax(col.bound);
            }
            break;
        case ListColumn::Number:
            sprBody->setCellType(grid::CellTypeFloat);
            sprBody->setTypeFloatDecimalPlaces(col.decimals);
            break;
        case ListColumn::Formula: {
            sprBody->setCellType(grid::CellTypeFloat);
            sprBody->setTypeFloatDecimalPlaces(col.decimals);
            // A result holds the digits of the values it is worked out
            // from: one past them is shown and stored whole, and told.
            const double bound = forms::digitsBound(ValueDigits, col.decimals);
            sprBody->setTypeFloatMin(-bound);
            sprBody->setTypeFloatMax(bound);
            sprBody->setLock(true);
            break;
        }
        }
    }
    sprBody->SetActiveCell(m_spec.firstCol, 1);
    return 0;
}

// Writes the formulas into each row of the page, replacing %1 by the row number: in A370, row 3 of
// column 11 becomes CDbl(J3)-CDbl(H3) within its test for empty cells. The custom functions are
// added first, so that they are known when the formulas arrive.
void SketchListForm::msSetFormulas()
{
    Mod_Spread::gsAddCustomFunction(*sprBody);
    for (long r = 1; r <= m_spec.rows; ++r)
        for (const auto& [col, formula] : m_spec.formulas)
            Mod_Spread::gsSetCellFormula(*sprBody, col, r, QString::fromUtf8(formula).arg(r));
}

void SketchListForm::msSetImeByCol(long col)
{
    // An imeCol of 0 stands for no such column, so mode 3 is then set wherever the cell is.
    setIme(m_spec.imeCol && col == m_spec.imeCol ? 1 : 3);
}

// Scrolls the form so that the active cell can be seen, after moving the focus to the grid if move
// is true. It does nothing during editing, so the view does not jump while a cell is being typed
// in.
void SketchListForm::msShowActiveCell(bool move)
{
    if (sprBody->EditMode())
        return;
    if (move)
        Mod_Spread::gsSetFocusIfAble(sprBody);
    const long col = sprBody->ActiveCol(), row = sprBody->ActiveRow();
    const long hMode = col >= m_spec.farEndCol ? 1 : 0;
    // The first rows keep the headings in view; rows far down scroll to the end.
    const long first = sprBody->TopRow();
    // Whole division counts only rows that fit completely: a height of 468 holds 468 / 22 = 21.
    const long shown = sprBody->view()->viewport()->height() / RowPixels;
    if (first == 1 && row <= shown) {
        scrollToCell(*sprBody, col, row, 0, hMode, fraBody->mapTo(this, QPoint(0, 0)).y() * 15, 0);
        return;
    }
    // The distance is counted from the top row in view. With a lastRowEnd of 20 and top row 1, row
    // 21 is the first to scroll to the end, since 21 - 1 = 20.
    scrollToCell(*sprBody, col, row, row - first >= m_spec.lastRowEnd ? 1 : 0, hMode);
}

void SketchListForm::sprBody_Change(long, long)
{
    // The flag is also up while the digit check below runs, so a cell altered by the check does
    // not start another one.
    if (mblnEventLock)
        return;
    EventLock lock(*this);
    Mod_Spread::gsCheckActiveDigit(*sprBody, 0);
}

void SketchListForm::sprBody_EditMode(long col, long row, int mode)
{
    Mod_Spread::gsSelectCellText(*sprBody, col, row, mode);
    // Grid columns count from 1 and the description from 0. The range is tested first because the
    // grid's column number is used as an index.
    if (col >= 1 && col <= long(m_spec.columns.size()) &&
        m_spec.columns[col - 1].kind == ListColumn::Station)
        Mod_Spread::gsSetNoCell(*sprBody, col, row, mode);
}

// Delete outside editing clears and saves the selected block, or the active cell if no block is
// selected. Enter and the arrows move the cell, and the remaining keys, Delete during editing
// among them, go on to gfKeyToEditChar.
void SketchListForm::sprBody_KeyDown(int& keyCode, int shift)
{
    if (keyCode == KeyDelete && !sprBody->EditMode()) {
        // The block is noted before the cells are cleared, so that the save covers the same cells
        // whatever clearing does to the selection.
        long c1 = sprBody->ActiveCol(), r1 = sprBody->ActiveRow(), c2 = c1, r2 = r1;
        if (sprBody->IsBlockSelected()) {
            c1 = sprBody->SelBlockCol();
            r1 = sprBody->SelBlockRow();
            c2 = sprBody->SelBlockCol2();
            r2 = sprBody->SelBlockRow2();
        }
        Mod_Spread::gsClearSelCells(*sprBody);
        if (!saveBoundBlock(*sprBody, adoBody, c1, r1, c2, r2)) {
            // The grid shows the data again, in the cells' own formats.
            EventLock lock(*this);
            Mod_Spread::gsCheckAllDigits(*sprBody, 0);
        }
        // A key code of 0 tells the grid that Delete has been dealt with.
        keyCode = 0;
        return;
    }
    if (keyCode == KeyReturn || (keyCode >= KeyLeft && keyCode <= KeyDown)) {
        Mod_Spread::gsMoveCellByKey(*sprBody, keyCode, shift);
        // The column is read after the move, so the input mode suits the cell just reached.
        msSetImeByCol(sprBody->ActiveCol());
        msShowActiveCell(true);
        return;
    }
    Mod_Spread::gfKeyToEditChar(keyCode, shift, *sprBody);
}

void SketchListForm::selectSketch()
{
    // Keeps sprBody_Change from acting while the user picks a sketch and it is drawn.
    EventLock lock(*this);
    if (m_sketch.select(*picMame, mtypSheetKey) != 0)
        showBodyLoadError();
}

void SketchListForm::Form_Unload()
{
    m_sketch.deleteWorkFile(mtypSheetKey);
}

// Pairs grid columns with the report's columns by position: grid column 4 goes with printed column
// 0 and, in A370, column 16 with printed column 12. Both lists must therefore keep the same order.
// Only Text columns are taken, and one with no matching box on the page gets no check.
void SketchListForm::tellPrintCuts(const SketchListReport& layout)
{
    constexpr long FirstBodyCol = 4; // after the three keys
    std::map<long, report::Label> printed;
    const auto& printedColumns = layout.layoutSpec().columns;
    for (long c = FirstBodyCol; c <= long(m_spec.columns.size()); ++c) {
        const std::size_t i = std::size_t(c - FirstBodyCol);
        if (m_spec.columns[c - 1].kind != ListColumn::Text || i >= printedColumns.size())
            continue;
        // The box of row 1 stands for the column, as the grid's row number is not used when
        // looking up a box.
        if (const auto* f = layout.control<report::TextControl>(
                SketchListReport::fieldName(printedColumns[i].column, 1)))
            printed.emplace(c, family::textBoxLike(*f));
    }
    // The callback owns copies of the boxes, so it does not need the report any more; frmA370
    // passes a temporary one that is gone when its constructor ends.
    family::tellWhenPrintCut(*sprBody, [printed = std::move(printed)](long c, long) {
        const auto cell = printed.find(c);
        return cell != printed.end() ? std::optional<report::Label>(cell->second) : std::nullopt;
    });
    // The head: the measurer, and the plot's number where the page prints it.
    std::vector<family::PrintedBox> head;
    // Both sides are needed: A370 has neither the plot box nor a printed fほ区, as its plot numbers
    // stand in the rows.
    if (txtHoku && layout.control<report::TextControl>(QStringLiteral("fほ区")))
        head.push_back({QStringLiteral("txtHoku"), QStringLiteral("fほ区")});
    family::tellPrintCuts(*this, {&layout}, head);
}

} // namespace landlevel
