/*
 * Implements a spreadsheet-like grid over a Qt table view and a cell model. Property setters work
 * on the cells addressed by a current column and row, with a second corner in block mode. The
 * active cell is kept apart from that address and mirrored in the view's current index; m_syncing
 * marks the grid's own changes, so the view's signals are not taken for moves by the user. A move
 * ends the open edit first, then asks the leave handler, and then changes the active cell. The
 * save action writes changed cells to the bound source and sorts out the refused ones.
 */
#include "grid/Spread.h"
#include "grid/SpreadPrivate.h"

#include "forms/EditEnd.h"
#include "forms/MsgBox.h"
#include "forms/NumberRange.h"
#include "forms/ScrollBar.h"
#include "forms/TypingLimit.h"
#include "grid/Keys.h"
#include "vb/Conversions.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>

namespace grid {

using namespace detail;

namespace detail {

// `out` may be null and is written only on success, so a caller's value survives a text that is no
// number. The conversion reads the C locale: "1.5" is a number, "1,500" is not.
bool isNumberText(const QString& t, double* out)
{
    if (t.isEmpty())
        return false;
    // Most texts have no blank at their ends: they are read as they stand,
    // without a trimmed copy.
    bool ok = false;
    const double d = t.front().isSpace() || t.back().isSpace() ? t.trimmed().toDouble(&ok) : t.toDouble(&ok);
    if (ok && out)
        *out = d;
    return ok;
}

// One set shared by all grids of the process, made at the first call and open to change by the
// caller.
FormRules& formRules()
{
    static FormRules rules;
    return rules;
}

} // namespace detail

Spread::Spread(QWidget* parent) : QWidget(parent), m_model(new SpreadModel(this))
{
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setObjectName(QStringLiteral("spreadView"));
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The view opens no editor by itself; a double click below goes through startEdit().
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab has its own rules in tabMove(), which passes over locked cells, so the view must not
    // move the cell itself.
    m_view->setTabKeyNavigation(false);
    // Bars whose thumb reads as a thumb however much of the grid is shown.
    m_view->setHorizontalScrollBar(new forms::ScrollBar(Qt::Horizontal));
    m_view->setVerticalScrollBar(new forms::ScrollBar(Qt::Vertical));
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_view);
    setFocusProxy(m_view);
    // Keys arrive at the view and mouse events at its viewport, so both are watched.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->setAttribute(Qt::WA_InputMethodEnabled, true);
    m_view->setItemDelegate(newCellDelegate(this));
    // Connected after the bars were replaced above; a connection to the first bars would be of no
    // use.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { topLeftMoved(); });
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { topLeftMoved(); });

    // The view has already moved when this runs, so a refused move is undone by putting the
    // current index back on the active cell.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                if (m_syncing || !now.isValid())
                    return;
                const long c = now.column() + 1, r = now.row() + 1;
                if (c == m_activeCol && r == m_activeRow)
                    return;
                guarded([&] {
                    if (!userMoveTo(c, r))
                        syncCurrentIndex();
                });
            });
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_syncing)
            return;
        // A mouse drag selects a block; its bounding rectangle is the block.
        const auto ranges = m_view->selectionModel()->selection();
        if (ranges.isEmpty()) {
            m_hasBlock = false;
            return;
        }
        // Starts as an inside-out rectangle that the first range replaces. View indexes count from
        // 0 and grid cells from 1, hence the + 1.
        long c1 = LONG_MAX, r1 = LONG_MAX, c2 = 0, r2 = 0;
        for (const auto& r : ranges) {
            c1 = std::min<long>(c1, r.left() + 1);
            r1 = std::min<long>(r1, r.top() + 1);
            c2 = std::max<long>(c2, r.right() + 1);
            r2 = std::max<long>(r2, r.bottom() + 1);
        }
        m_hasBlock = !(c1 == c2 && r1 == r2);
        m_blockC1 = c1, m_blockR1 = r1, m_blockC2 = c2, m_blockR2 = r2;
    });
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex& i) {
        guarded([&] { emit evClick(i.column() + 1, i.row() + 1); });
    });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        guarded([&] {
            if (!m_editing)
                startEdit(nullptr);
        });
    });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { guarded([&] { onFocusChanged(old, now); }); });
    // The cell being typed in ends its edit where every place does when a
    // click elsewhere or the program's step before another sheet leaves it:
    // a text a message box refused keeps the keys in its cell. The grid
    // ends its own edit as the keys leave it.
    forms::setEditEnder(
        *this,
        [this] {
            if (!m_editing)
                return forms::EditEnd::Taken;
            // Cleared beforehand, so that the answer tells of this ending alone.
            m_keysKept = false;
            guarded([&] { endEdit(true); });
            // Told by a message box: its text refused by the grid's rule or
            // by the form's own check.
            return m_keysKept ? forms::EditEnd::Refused : forms::EditEnd::Taken;
        },
        false,
        // A press on another cell leaves the cell being typed in as a press
        // on another box does: ended first, a refusal keeps it current.
        [this](QWidget& target, const QPoint& at) {
            if (!m_editing || &target != m_view->viewport())
                return false;
            // A press past the last cell gives an invalid index and so does not count as leaving
            // the cell.
            const QModelIndex i = m_view->indexAt(at);
            return i.isValid() && (i.column() + 1 != m_editCol || i.row() + 1 != m_editRow);
        });
}

Spread::~Spread()
{
    // Qt itself would drop this connection only in the base destructor, after the members are
    // gone; a focus change while the child widgets go would still reach the handler.
    disconnect(qApp, nullptr, this, nullptr);
    // A source that outlives the grid must not go on calling it.
    if (DataSource())
        m_source->removeRefreshListener(m_sourceListener);
}

// ---------------------------------------------------------------- extent

void Spread::setMaxCols(long cols)
{
    // The edit ends while its cell still exists, before the extent can shrink.
    endEdit(true);
    m_model->setExtent(cols, m_model->maxRows());
    // Columns that stay keep their flag and width, and new ones start shown at the default width.
    m_colHidden.resize(std::max(0L, cols), false);
    m_colWidth.resize(std::max(0L, cols), DefaultColWidth);
    // Field names are added but not cut off here, so a grid made narrower and wide again finds its
    // old names.
    while (m_dataFields.size() < cols)
        m_dataFields.append(QString());
    QHeaderView& header = *m_view->horizontalHeader();
    for (long c = 1; c <= cols; ++c) {
        if (header.isSectionHidden(int(c - 1)) != m_colHidden[c - 1])
            m_view->setColumnHidden(int(c - 1), m_colHidden[c - 1]);
        setColWidth(c, m_colWidth[c - 1]);
    }
    // Stays at 1 even with no columns, where syncCurrentIndex() then does nothing.
    m_activeCol = std::clamp(m_activeCol, 1L, std::max(1L, cols));
    syncCurrentIndex();
}

void Spread::setMaxRows(long rows)
{
    endEdit(true);
    m_model->setExtent(m_model->maxCols(), rows);
    m_rowHidden.resize(std::max(0L, rows), false);
    m_rowHeight.resize(std::max(0L, rows), DefaultRowHeight);
    // Only rows the view shows otherwise are set: each height set makes the
    // header work out every row's position again.
    const QHeaderView& header = *m_view->verticalHeader();
    for (long r = 1; r <= rows; ++r) {
        const int i = int(r - 1);
        if (header.isSectionHidden(i) != m_rowHidden[r - 1])
            m_view->setRowHidden(i, m_rowHidden[r - 1]);
        if (const int px = rowPixels(m_rowHeight[r - 1]); header.sectionSize(i) != px)
            m_view->setRowHeight(i, px);
    }
    m_activeRow = std::clamp(m_activeRow, 1L, std::max(1L, rows));
    syncCurrentIndex();
}

// ---------------------------------------------------------------- addressing

Spread::Range Spread::addressed() const
{
    // Turns one axis of the address into an ordered range. -1 gives 1 to max, without the heading
    // at 0, and in block mode a -1 at either end does the same: 3 and -1 mean the whole axis, not
    // from 3 on. 5 and 2 give 2 to 5. Outside block mode the second value is ignored.
    auto span = [](long a, long b, bool block, long max, long& lo, long& hi) {
        if (a == -1 || (block && b == -1)) {
            lo = 1;
            hi = max;
            // A block from 0 to -1 takes in the heading too.
            if (a == 0)
                lo = 0;
            return;
        }
        lo = a;
        hi = block ? b : a;
        if (hi < lo)
            std::swap(lo, hi);
    };
    Range r{};
    span(m_col, m_col2, m_blockMode, MaxCols(), r.c1, r.c2);
    span(m_row, m_row2, m_blockMode, MaxRows(), r.r1, r.r2);
    return r;
}

// The range is worked out once before the first call, so a callback that changes the address does
// not alter the walk.
template <class F> void Spread::forAddressed(F&& f)
{
    const Range r = addressed();
    for (long c = r.c1; c <= r.c2; ++c)
        for (long row = r.r1; row <= r.r2; ++row)
            f(c, row);
}

// A whole column or row is read from its first cell. An address outside the grid gives a shared
// default format, so the reference has something to refer to in either case.
const CellFormat& Spread::format() const
{
    static const CellFormat none;
    const long c = m_col == -1 ? 1 : m_col, r = m_row == -1 ? 1 : m_row;
    return m_model->contains(c, r) ? m_model->cell(c, r).format : none;
}

template <class F> void Spread::setFormat(F&& f)
{
    const Range r = addressed();
    // With all rows addressed the change also goes into the column's template, apart from the
    // cells there now.
    if (m_row == -1)
        for (long c = std::max(1L, r.c1); c <= r.c2 && c <= MaxCols(); ++c)
            f(m_model->columnTemplate(c));
    forAddressed([&](long c, long row) {
        if (m_model->contains(c, row))
            f(m_model->cell(c, row).format);
    });
    // The address may begin at heading 0, which is no cell of the view.
    m_model->changed(std::max(1L, r.c1), std::max(1L, r.r1), r.c2, r.r2);
}

void Spread::setCellType(int type)
{
    setFormat([type](CellFormat& f) { f.type = type; });
    recalc();
}
void Spread::setLock(bool on)
{
    setFormat([on](CellFormat& f) { f.lock = on; });
}
void Spread::setForeColor(long c)
{
    setFormat([c](CellFormat& f) { f.fore = c; });
}
void Spread::setBackColor(long c)
{
    setFormat([c](CellFormat& f) { f.back = c; });
}
void Spread::setTypeMaxEditLen(int n)
{
    setFormat([n](CellFormat& f) { f.maxLen = n; });
}
// The bound source comes first: m_boundField holds a field index for each column, negative for an
// unbound one. Other columns ask the m_storedField function, and without one they get a default
// StoredField.
Spread::StoredField Spread::storedField(long col, long row) const
{
    if (DataSource() && col >= 1 && col <= long(m_boundField.size()) && m_boundField[col - 1] >= 0) {
        const int f = m_boundField[col - 1];
        return {m_source->fieldType(f), m_source->fieldSize(f)};
    }
    return m_storedField ? m_storedField(col, row) : StoredField{};
}

// The tighter of the cell's own length and the stored size holds, and 0 or less counts as not set:
// own 10 with stored 6 gives 6, own 0 with stored 6 gives 6, own 10 with stored 0 gives 10.
int Spread::lengthLimit(long col, long row) const
{
    const int own = m_model->contains(col, row) ? m_model->cell(col, row).format.maxLen : 0;
    const StoredField field = storedField(col, row);
    const int stored = field.type == 202 ? field.size : 0;
    if (own <= 0)
        return stored;
    return stored > 0 ? std::min(own, stored) : own;
}

void Spread::setTypeEditCharSet(int set)
{
    setFormat([set](CellFormat& f) { f.charSet = set; });
}
void Spread::setTypeFloatMin(double v)
{
    setFormat([v](CellFormat& f) { f.minValue = v; });
}
void Spread::setTypeFloatMax(double v)
{
    setFormat([v](CellFormat& f) { f.maxValue = v; });
}
void Spread::setTypeFloatDecimalPlaces(int n)
{
    setFormat([n](CellFormat& f) { f.decimals = n; });
}

void Spread::setTypeComboBoxEditable(bool on)
{
    setFormat([on](CellFormat& f) { f.comboEditable = on; });
}

QString Spread::TypeComboBoxList() const
{
    return m_model->comboList(m_col, m_row).join('\t');
}

// Worked out from the cell's text, not stored: an empty cell or a text outside the list gives -1,
// and of two equal entries the first is reported.
int Spread::TypeComboBoxCurSel() const
{
    const QString text = cellText(m_col, m_row);
    return text.isEmpty() ? -1 : int(m_model->comboList(m_col, m_row).indexOf(text));
}

int Spread::TypeComboBoxCount() const
{
    return int(m_model->comboList(m_col, m_row).size());
}

void Spread::setTypeComboBoxList(const QString& tabSeparated)
{
    // Lists are built entry by entry, each followed by a tab: the final tab
    // ends the last entry and adds no blank one.
    QStringList items = tabSeparated.split('\t');
    // A, tab, B, tab splits into A, B and an empty third piece, which is dropped here.
    if (tabSeparated.endsWith('\t'))
        items.removeLast();
    forAddressed([&](long c, long r) { m_model->setComboList(c, r, items); });
}

QString Spread::Formula() const
{
    return m_model->formula(m_col, m_row);
}

void Spread::setFormula(const QString& formula)
{
    forAddressed([&](long c, long r) { m_model->setFormula(c, r, formula); });
    // Once for the whole block, after the last formula is in place.
    recalc();
}

// ---------------------------------------------------------------- texts

QString Spread::cellText(long col, long row) const
{
    ensureCalculated();
    // During an edit the current text is in the editor and not yet in the model. A combo edit
    // holds it in m_combo instead.
    if (m_editing && col == m_editCol && row == m_editRow) {
        if (m_comboEdit)
            return m_combo->currentText();
        return m_editor->text();
    }
    return m_model->text(col, row);
}

QString Spread::Text() const
{
    return cellText(m_col, m_row);
}

void Spread::setText(const QString& text)
{
    forAddressed([&](long c, long r) {
        m_model->setText(c, r, text);
        // An open editor has to follow, since cellText() reads the editor and would go on giving
        // the old text.
        if (m_editing && c == m_editCol && r == m_editRow)
            m_editor->setText(text);
    });
    recalc();
}

// Column and row 0, the headings, are accepted. -1 and cells past the extent are refused, and
// `text` then stays as it was.
bool Spread::GetText(long col, long row, QString& text) const
{
    if (col < 0 || row < 0 || col > MaxCols() || row > MaxRows())
        return false;
    text = cellText(col, row);
    return true;
}

bool Spread::SetText(long col, long row, const QString& text)
{
    if (col < 0 || row < 0 || col > MaxCols() || row > MaxRows())
        return false;
    m_model->setText(col, row, text);
    if (m_editing && col == m_editCol && row == m_editRow)
        m_editor->setText(text);
    recalc();
    return true;
}

bool Spread::GetFloat(long col, long row, double& value) const
{
    ensureCalculated();
    // An empty text is no number, so an empty cell gives false and not 0.
    return m_model->contains(col, row) && isNumberText(cellText(col, row), &value);
}

bool Spread::GetInteger(long col, long row, long& value) const
{
    double d = 0;
    if (!GetFloat(col, row, d))
        return false;
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    value = long(std::lround(d));
    return true;
}

// ---------------------------------------------------------------- rows and columns

bool Spread::isColHidden(long col) const
{
    // Columns out of range, the row heads at 0 among them, count as shown, so callers need no
    // check first.
    return col >= 1 && col <= long(m_colHidden.size()) && m_colHidden[col - 1];
}

bool Spread::isRowHidden(long row) const
{
    return row >= 1 && row <= long(m_rowHidden.size()) && m_rowHidden[row - 1];
}

bool Spread::ColHidden() const
{
    return isColHidden(m_col);
}

void Spread::setColHidden(bool on)
{
    const Range r = addressed();
    for (long c = std::max(1L, r.c1); c <= r.c2 && c <= MaxCols(); ++c) {
        // Kept here as well as in the view, so that setMaxCols() can put it back after the extent
        // changes.
        m_colHidden[c - 1] = on;
        m_view->setColumnHidden(int(c - 1), on);
    }
}

bool Spread::RowHidden() const
{
    return isRowHidden(m_row);
}

void Spread::setRowHidden(bool on)
{
    const Range r = addressed();
    for (long row = std::max(1L, r.r1); row <= r.r2 && row <= MaxRows(); ++row) {
        m_rowHidden[row - 1] = on;
        m_view->setRowHidden(int(row - 1), on);
    }
}

double Spread::ColWidth(long col) const
{
    // No width in characters is stored for the row heads, so theirs is worked back from the
    // pixels.
    if (col == 0)
        return m_view->verticalHeader()->width() / double(fontMetrics().horizontalAdvance('0'));
    return col >= 1 && col <= long(m_colWidth.size()) ? m_colWidth[col - 1] : DefaultColWidth;
}

void Spread::setColWidth(long col, double chars)
{
    // Widths are counted in characters the width of "0": at 7 pixels each, 10 characters come to
    // 70 + 6 = 76 pixels.
    const int px = int(std::lround(chars * fontMetrics().horizontalAdvance('0'))) + 6;
    if (col == 0) {
        m_view->verticalHeader()->setFixedWidth(px);
        return;
    }
    if (col == -1) {
        for (long c = 1; c <= MaxCols(); ++c)
            setColWidth(c, chars);
        return;
    }
    if (col < 1 || col > MaxCols())
        return;
    // The list keeps characters and the view pixels; setMaxCols() sets the view again from the
    // list.
    m_colWidth[col - 1] = chars;
    m_view->setColumnWidth(int(col - 1), px);
}

double Spread::RowHeight(long row) const
{
    return row >= 1 && row <= long(m_rowHeight.size()) ? m_rowHeight[row - 1] : DefaultRowHeight;
}

void Spread::setRowHeight(long row, double points)
{
    if (row == -1) {
        for (long r = 1; r <= MaxRows(); ++r)
            setRowHeight(r, points);
        return;
    }
    if (row < 1 || row > MaxRows())
        return;
    m_rowHeight[row - 1] = points;
    m_view->setRowHeight(int(row - 1), rowPixels(points));
}

// ---------------------------------------------------------------- active cell and moves

void Spread::syncCurrentIndex(bool scroll)
{
    if (MaxCols() < 1 || MaxRows() < 1)
        return;
    // Keeps the selection handlers from taking this change for a move by the user.
    m_syncing = true;
    const QModelIndex i = m_model->index(int(m_activeRow - 1), int(m_activeCol - 1));
    // With a block selected the current index moves without touching the selection; ClearAndSelect
    // would shrink the block to one cell.
    if (m_hasBlock)
        m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    else
        m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    if (scroll)
        m_view->scrollTo(i);
    m_syncing = false;
    // The view follows the cell the keys are at, however it got there.
    if (scroll && m_hasFocus && isVisible() && activeCellShower())
        guarded([&] { activeCellShower()(*this); });
}

// Shared by all grids and empty until setActiveCellShower() fills it, which is why
// syncCurrentIndex() tests it before calling.
std::function<void(Spread&)>& Spread::activeCellShower()
{
    static std::function<void(Spread&)> shower;
    return shower;
}

void Spread::setActiveCellShower(std::function<void(Spread&)> shower)
{
    activeCellShower() = std::move(shower);
}

// Ends the open edit, asks the leave handler, then takes the new position. A cancel from the
// handler holds back a move by the user only; a move by the program through SetActiveCell() goes
// on regardless.
void Spread::moveActive(long col, long row, bool user)
{
    if (!m_model->contains(col, row))
        return;
    // The view may still have strayed from the active cell, so its index is set again. No edit is
    // ended and no leave event is sent.
    if (col == m_activeCol && row == m_activeRow) {
        syncCurrentIndex();
        return;
    }
    endEdit(true);
    if (m_editing) {
        // The text typed was refused by a message box: the cell keeps the keys.
        syncCurrentIndex();
        return;
    }
    bool cancel = false;
    emit evLeaveCell(m_activeCol, m_activeRow, col, row, cancel);
    if (cancel && user) {
        syncCurrentIndex();
        return;
    }
    m_activeCol = col;
    m_activeRow = row;
    syncCurrentIndex();
}

// Tells whether the active cell changed, not whether it is the one asked for: when a leave handler
// cancels but has itself gone to another cell, that counts as moved and the caller must not undo
// it.
bool Spread::userMoveTo(long col, long row)
{
    const long oc = m_activeCol, orow = m_activeRow;
    moveActive(col, row, true);
    return !(m_activeCol == oc && m_activeRow == orow);
}

void Spread::SetActiveCell(long col, long row)
{
    // Dropped before the move, so that syncCurrentIndex() selects the single cell.
    m_hasBlock = false;
    moveActive(col, row, false);
}

// From column 2 with 3 hidden and 4 locked, a step to the right lands on 5. When the edge comes
// before an open cell, the active cell stays. One of dc and dr must be other than 0, or the loop
// would never leave a locked cell.
void Spread::moveBy(int dc, int dr, bool user)
{
    long c = m_activeCol, r = m_activeRow;
    // The keys pass over hidden and locked cells, as the forms' own moves do.
    do {
        c += dc;
        r += dr;
    } while (m_model->contains(c, r) &&
             (isColHidden(c) || isRowHidden(r) || m_model->cell(c, r).format.lock));
    if (!m_model->contains(c, r))
        return;
    m_hasBlock = false;
    moveActive(c, r, user);
}

// Tab goes along the row to the next open cell and on from the left of the
// next row, Shift+Tab the other way, as reading the grid; false past the
// last (or before the first) open cell, where the keyboard leaves the grid.
bool Spread::tabMove(bool forward)
{
    long c = m_activeCol, r = m_activeRow;
    const long cols = MaxCols(), rows = MaxRows();
    for (;;) {
        // With 4 columns, forward from column 4 of row 2 gives column 1 of row 3, and back from
        // column 1 of row 2 gives column 4 of row 1.
        c += forward ? 1 : -1;
        if (c > cols)
            c = 1, ++r;
        else if (c < 1)
            c = cols, --r;
        // Tested before the cell is read; a grid without columns ends here too, as it has no cell
        // to look at.
        if (r < 1 || r > rows || cols < 1)
            return false;
        if (!isColHidden(c) && !isRowHidden(r) && !m_model->cell(c, r).format.lock)
            break;
    }
    m_hasBlock = false;
    moveActive(c, r, true);
    // True even when moveActive() kept the old cell, so a refused move does not let the keyboard
    // out of the grid.
    return true;
}

void Spread::extendBlock(int dc, int dr)
{
    // The first extension starts from a block of one cell, the active one, which becomes the
    // anchor.
    if (!m_hasBlock) {
        m_anchorCol = m_activeCol;
        m_anchorRow = m_activeRow;
        m_blockC1 = m_blockC2 = m_activeCol;
        m_blockR1 = m_blockR2 = m_activeRow;
    }
    // The far corner moves; the anchor stays on the active cell.
    long fc = m_blockC1 == m_anchorCol ? m_blockC2 : m_blockC1;
    // With the anchor on row 3 and rows 3 to 5 selected, the far row is 5. With rows 1 to 3
    // selected the upper edge is not the anchor, so the far row is 1.
    long fr = m_blockR1 == m_anchorRow ? m_blockR2 : m_blockR1;
    // Held inside the grid. Hidden and locked cells are not passed over, unlike in moveBy().
    fc = std::clamp(fc + dc, 1L, MaxCols());
    fr = std::clamp(fr + dr, 1L, MaxRows());
    SetSelection(m_anchorCol, m_anchorRow, fc, fr);
}

void Spread::enterMove()
{
    switch (m_enterAction) {
    case EnterActionUp:
        moveBy(0, -1, true);
        break;
    case EnterActionDown:
        moveBy(0, 1, true);
        break;
    case EnterActionLeft:
        moveBy(-1, 0, true);
        break;
    case EnterActionRight:
        moveBy(1, 0, true);
        break;
    case EnterActionNext:
        // Past the last column Enter goes on at column 1 of the next row; in the last column of
        // the last row it moves nothing.
        if (m_activeCol < MaxCols())
            moveBy(1, 0, true);
        else if (m_activeRow < MaxRows())
            moveActive(1, m_activeRow + 1, true);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- selection block

bool Spread::IsBlockSelected() const
{
    return m_hasBlock;
}
// Without a block the four corner getters give the active cell, so callers can use them without
// asking first.
long Spread::SelBlockCol() const
{
    return m_hasBlock ? m_blockC1 : m_activeCol;
}
long Spread::SelBlockRow() const
{
    return m_hasBlock ? m_blockR1 : m_activeRow;
}
long Spread::SelBlockCol2() const
{
    return m_hasBlock ? m_blockC2 : m_activeCol;
}
long Spread::SelBlockRow2() const
{
    return m_hasBlock ? m_blockR2 : m_activeRow;
}

// The corners may come in any order, and the active cell stays where it is. A selection of one
// cell is shown but does not count as a block.
void Spread::SetSelection(long col, long row, long col2, long row2)
{
    // -1 in either column takes whole rows: (-1, 4, -1, 2) selects rows 2 to 4 over all columns.
    if (col == -1 || col2 == -1)
        col = 1, col2 = MaxCols();
    m_blockC1 = std::min(col, col2);
    m_blockC2 = std::max(col, col2);
    m_blockR1 = std::min(row, row2);
    m_blockR2 = std::max(row, row2);
    m_hasBlock = !(m_blockC1 == m_blockC2 && m_blockR1 == m_blockR2);
    // The block is already recorded above, so the selection handler need not work it out again.
    m_syncing = true;
    QItemSelection sel(m_model->index(int(m_blockR1 - 1), int(m_blockC1 - 1)),
                       m_model->index(int(m_blockR2 - 1), int(m_blockC2 - 1)));
    m_view->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

bool Spread::IsWholeRowBlock() const
{
    return m_hasBlock && m_blockC1 <= 1 && m_blockC2 >= MaxCols();
}

void Spread::ClearSelection()
{
    m_hasBlock = false;
    syncCurrentIndex();
}

// ---------------------------------------------------------------- actions

void Spread::setAction(int action)
{
    switch (action) {
    case ActionActiveCell: {
        // The target is the cell addressed now: the handlers of the ending
        // edit may address other cells.
        const long col = m_col, row = m_row;
        endEdit(true); // also on the active cell itself: the edit is written
        SetActiveCell(col, row);
        break;
    }
    case ActionClearText:
        forAddressed([&](long c, long r) {
            m_model->setText(c, r, QString(""));
            if (m_editing && c == m_editCol && r == m_editRow)
                m_editor->clear();
        });
        recalc();
        break;
    case ActionAddRecord: {
        // The row just past the bound records becomes a record of its own,
        // written whole; a refused record leaves the data as they were.
        const long row = m_row > 0 ? m_row : MaxRows();
        // Record n is shown in row n, so with 7 records only row 8 can become a new one.
        if (!DataSource() || row != m_source->recordCount() + 1 || row > MaxRows())
            break;
        ensureCalculated();
        // Unbound columns and empty texts are left out of the new record.
        std::vector<std::pair<QString, QString>> fields;
        for (long c = 1; c <= long(m_boundField.size()); ++c)
            if (const int f = m_boundField[c - 1]; f >= 0)
                if (const QString text = storedText(c, row); !text.isEmpty())
                    fields.emplace_back(m_source->fieldName(f), text);
        // An exception here skips the loop below, so the cells of the row stay marked as they
        // were.
        m_source->addRecord(fields);
        for (long c = 1; c <= MaxCols(); ++c)
            m_model->cell(c, row).dirty = m_model->cell(c, row).kept = false;
        break;
    }
    case ActionSaveData:
        if (!DataSource())
            break;
        ensureCalculated();
        {
            // Write every changed cell. A cell the data refuse shows again what
            // the data hold, so the grid never shows a value the file lacks;
            // but a value refused for want of room or rights on the disk stays
            // in its cell, still changed, for the next save to keep once the
            // disk is mended. The first refusal reaches the caller after the
            // other cells are written.
            std::exception_ptr firstError;
            bool reverted = false;
            for (long c = 1; c <= MaxCols(); ++c) {
                const int field = c <= long(m_boundField.size()) ? m_boundField[c - 1] : -1;
                for (long r = 1; r <= MaxRows(); ++r) {
                    Cell& cell = m_model->cell(c, r);
                    if (!cell.dirty)
                        continue;
                    try {
                        // A changed cell in an unbound column or past the last record has nowhere
                        // to go; its flags are cleared all the same.
                        if (field >= 0 && r <= m_source->recordCount())
                            m_source->setFieldText(int(r - 1), field, storedText(c, r));
                        cell.dirty = cell.kept = false;
                    } catch (...) {
                        if (!firstError)
                            firstError = std::current_exception();
                        if (m_source->refusalKeepsValue()) {
                            // A cell showing what its record holds loses
                            // nothing: it is neither kept nor named.
                            const bool held =
                                sameValue(storedText(c, r), m_source->fieldText(int(r - 1), field));
                            m_model->cell(c, r).dirty = m_model->cell(c, r).kept = !held;
                            continue;
                        }
                        // The stored text is turned back into the form the cell shows before it is
                        // set.
                        m_model->setText(c, r, shownForm(c, r, m_source->fieldText(int(r - 1), field)));
                        if (m_editing && c == m_editCol && r == m_editRow)
                            m_editor->setText(m_model->cell(c, r).text);
                        // Cleared after the text is set, as the cell now shows what its record
                        // holds.
                        m_model->cell(c, r).dirty = m_model->cell(c, r).kept = false;
                        reverted = true;
                    }
                }
            }
            // Formulas may refer to a cell put back above, so they are worked out again, once for
            // all of them and before the refusal is thrown.
            if (reverted)
                recalc();
            if (firstError)
                std::rethrow_exception(firstError);
            break;
        }
    default:
        break;
    }
}

// ---------------------------------------------------------------- scrolling

long Spread::LeftCol() const
{
    // The column at the left edge of the viewport; none is found there in an empty grid, which
    // then reports 1.
    const int i = m_view->columnAt(0);
    return i < 0 ? 1 : i + 1;
}

// Runs for both scroll bars and for the program's own scrolls. Scrolling by pixels can leave the
// same cell at the corner, and then no event is sent.
void Spread::topLeftMoved()
{
    const long left = LeftCol(), top = TopRow();
    if (left == m_shownLeft && top == m_shownTop)
        return;
    const long oldLeft = m_shownLeft, oldTop = m_shownTop;
    // Noted before the event and also for the program's scrolls, so a handler that scrolls again,
    // and the next scroll by the user, start from the right corner.
    m_shownLeft = left;
    m_shownTop = top;
    if (!m_programScroll)
        guarded([&] { emit evTopLeftChange(oldLeft, oldTop, left, top); });
}

void Spread::setLeftCol(long col)
{
    if (col < 1 || col > MaxCols())
        return;
    // The former value is put back at the end, so a call inside another program scroll does not
    // switch the events on too early.
    const bool was = std::exchange(m_programScroll, true);
    m_view->horizontalScrollBar()->setValue(
        m_view->horizontalHeader()->sectionPosition(int(col - 1)));
    // The bar sends no signal when its value stays the same, so the corner is checked here as
    // well, while the flag is still set.
    topLeftMoved();
    m_programScroll = was;
}

long Spread::TopRow() const
{
    const int i = m_view->rowAt(0);
    return i < 0 ? 1 : i + 1;
}

void Spread::setScrollsWholeRows(bool on)
{
    // This changes the unit the vertical scroll bar counts in, which setTopRow() has to allow for.
    m_view->setVerticalScrollMode(on ? QAbstractItemView::ScrollPerItem
                                     : QAbstractItemView::ScrollPerPixel);
}

void Spread::setTopRow(long row)
{
    if (row < 1 || row > MaxRows())
        return;
    const bool was = std::exchange(m_programScroll, true);
    const QHeaderView& rows = *m_view->verticalHeader();
    // Scrolled by whole rows, the scroll bar counts rows, else pixels.
    m_view->verticalScrollBar()->setValue(
        m_view->verticalScrollMode() == QAbstractItemView::ScrollPerItem
            ? rows.visualIndex(int(row - 1))
            : rows.sectionPosition(int(row - 1)));
    topLeftMoved();
    m_programScroll = was;
}

// Gives the cell's place in twips. Only its top left corner has to be in view: a cell cut off at
// the right or bottom still reports its full width and height. On false the outputs are left as
// they were.
bool Spread::GetCellPos(long col, long row, long& x, long& y, long& width, long& height) const
{
    if (!m_model->contains(col, row) || isColHidden(col) || isRowHidden(row))
        return false;
    const QRect rect = m_view->visualRect(m_model->index(int(row - 1), int(col - 1)));
    if (!rect.isValid() || !m_view->viewport()->rect().contains(rect.topLeft()))
        return false;
    // Measured from the grid's own corner, so the room the headings take is included.
    const QPoint p = m_view->viewport()->mapTo(this, rect.topLeft());
    x = long(p.x()) * TwipsPerPixel;
    y = long(p.y()) * TwipsPerPixel;
    width = long(rect.width()) * TwipsPerPixel;
    height = long(rect.height()) * TwipsPerPixel;
    return true;
}

} // namespace grid
