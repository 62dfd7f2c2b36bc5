#include "grid/Spread.h"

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

namespace {
constexpr int TwipsPerPixel = 15;
constexpr double DefaultColWidth = 8.0;
constexpr double DefaultRowHeight = 12.0;

// Runs a grid entry point reached from Qt; no error may leave it.
template <class F> void guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The list editor of a combo-box cell. It tells whether its drop-down has just
// closed, so that a pick from the list (mouse or Enter in the list) can end
// the edit, while moving through a closed list with the arrow keys does not.
class CellCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    bool popupJustClosed = false;
    void hidePopup() override
    {
        QComboBox::hidePopup();
        popupJustClosed = true;
        QTimer::singleShot(0, this, [this] { popupJustClosed = false; });
    }
};

bool isNumberText(const QString& t, double* out = nullptr)
{
    bool ok = false;
    const double d = t.trimmed().toDouble(&ok);
    if (ok && out)
        *out = d;
    return ok && !t.trimmed().isEmpty();
}

bool isAsciiDigit(QChar ch)
{
    return ch >= QChar('0') && ch <= QChar('9');
}

// A list entry found by what was typed: full-width and half-width letters
// and digits, and capitals and small letters, are alike.
QString foldedForSearch(const QString& text)
{
    QString out = text;
    for (QChar& ch : out)
        if (ch.unicode() >= 0xFF01 && ch.unicode() <= 0xFF5E)
            ch = QChar(char16_t(ch.unicode() - 0xFEE0));
    return out.toLower();
}

Spread::NumberCellTest& numberCellTest()
{
    static Spread::NumberCellTest test;
    return test;
}

// Paints the cells with their own colours. Only a grid that has the focus
// frames its current cell, so the user sees which grid takes the keys; the
// frame and the tint of a selected block leave a cell's text colour (a
// judgement's red) readable.
class CellDelegate : public QStyledItemDelegate
{
public:
    CellDelegate(Spread* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_grid->shrinksToFit()) {
            option->font = m_grid->cellFont(index.column() + 1, index.row() + 1);
            option->fontMetrics = QFontMetrics(option->font);
        }
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        const bool selected = o.state & QStyle::State_Selected;
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, o, index);
        const QColor mark = o.palette.color(QPalette::Active, QPalette::Highlight);
        if (selected && m_grid->IsBlockSelected()) {
            QColor tint = mark;
            tint.setAlpha(60);
            painter->fillRect(o.rect, tint);
        }
        if (m_grid->showsCurrentCell() && index.row() + 1 == m_grid->ActiveRow() &&
            index.column() + 1 == m_grid->ActiveCol()) {
            painter->save();
            painter->setPen(QPen(mark, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(o.rect).adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }

private:
    Spread* m_grid;
};
} // namespace

void Spread::setShrinkToFit(bool on)
{
    const Shrink shrink = on ? Shrink::Always : Shrink::Off;
    if (m_shrink == shrink)
        return;
    m_shrink = shrink;
    m_view->viewport()->update();
}

QFont Spread::cellFont(long col, long row) const
{
    QFont font = m_view->font();
    if (m_shrink == Shrink::Off || col < 1 || row < 1 || col > m_model->columnCount() ||
        row > m_model->rowCount())
        return font;
    const QModelIndex index = m_model->index(int(row - 1), int(col - 1));
    const QString text = m_model->data(index, Qt::DisplayRole).toString();
    if (text.isEmpty())
        return font;
    // The text room of a cell: its width less the item view's margin on
    // each side, its whole height.
    const int width = m_view->columnWidth(int(col - 1)) - 2 * 4;
    // less the grid line.
    const int height = m_view->rowHeight(int(row - 1)) - 1;
    if (width <= 0 || height <= 0)
        return font;
    const auto fits = [&](const QFont& f) {
        const QFontMetrics fm(f);
        if (m_view->wordWrap() && height >= 2 * fm.height()) {
            // Laid out in lines as the style draws a wrapped cell.
            QTextLayout layout(text, f);
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            qreal high = 0, wide = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                high += line.height();
                wide = std::max(wide, line.naturalTextWidth());
            }
            layout.endLayout();
            return wide <= width && high <= height;
        }
        int widest = 0;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& l : lines)
            widest = std::max(widest, fm.horizontalAdvance(l));
        return widest <= width && int(lines.size()) * fm.height() <= height;
    };
    if (fits(font))
        return font;
    // Sizes in points; a font given in pixels counts at the screen's
    // resolution.
    const double dpi = m_view->logicalDpiY() > 0 ? m_view->logicalDpiY() : 96.0;
    const double base = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / dpi;
    QFont smaller = font;
    for (double pt = base - 0.5; pt >= ShrinkFloorPt - 1e-9; pt -= 0.5) {
        smaller.setPointSizeF(pt);
        if (fits(smaller))
            return smaller;
    }
    // Too long even at the floor: drawn at the floor, its end cut, where
    // the grid asks for it; else at its own size, showing its start.
    if (m_shrink != Shrink::Always)
        return font;
    smaller.setPointSizeF(std::min(base, ShrinkFloorPt));
    return smaller;
}

void Spread::setNumberCellTest(NumberCellTest test)
{
    numberCellTest() = std::move(test);
}

namespace {
Spread::ResultText& resultText()
{
    static Spread::ResultText text;
    return text;
}
} // namespace

void Spread::setResultText(ResultText text)
{
    resultText() = std::move(text);
}

bool Spread::isNumberCell(long col, long row) const
{
    if (!m_model->contains(col, row))
        return false;
    const int type = m_model->cell(col, row).format.type;
    if (type == CellTypeFloat || type == CellTypeInteger)
        return true;
    if (type != CellTypeEdit)
        return false;
    // A cell of a number field takes a number only: the data could not
    // keep a text typed there.
    if (isNumberField(col, row))
        return true;
    const auto& test = numberCellTest();
    return test && test(*this, col, row);
}

bool Spread::isNumberField(long col, long row) const
{
    return isBoundNumberColumn(col) || isNumberType(storedField(col, row).type);
}

bool Spread::isBoundNumberColumn(long col) const
{
    if (!DataSource() || col < 1 || col > long(m_boundField.size()))
        return false;
    const int field = m_boundField[col - 1];
    return field >= 0 && isNumberType(m_source->fieldType(field));
}

bool Spread::TextBeforeChange(long col, long row, QString& text) const
{
    if (!m_changing || col != m_changeCol || row != m_changeRow)
        return false;
    text = m_changeBefore;
    return true;
}

// Runs `emitIt` as part of the user's change of a cell: a check there can
// give the cell back the text it had (TextBeforeChange).
template <class Emit>
void Spread::asUserChange(long col, long row, const QString& before, Emit&& emitIt)
{
    struct Restore
    {
        Spread& g;
        bool was;
        long col, row;
        QString before;
        ~Restore()
        {
            g.m_changing = was;
            g.m_changeCol = col;
            g.m_changeRow = row;
            g.m_changeBefore = before;
        }
    } restore{*this, m_changing, m_changeCol, m_changeRow, m_changeBefore};
    m_changing = true;
    m_changeCol = col;
    m_changeRow = row;
    m_changeBefore = before;
    emitIt();
}

void Spread::emitChange(long col, long row, const QString& before)
{
    asUserChange(col, row, before, [&] { emit evChange(col, row); });
}

Spread::Spread(QWidget* parent) : QWidget(parent), m_model(new SpreadModel(this))
{
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setObjectName(QStringLiteral("spreadView"));
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->setAttribute(Qt::WA_InputMethodEnabled, true);
    m_view->setItemDelegate(new CellDelegate(this));
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { topLeftMoved(); });
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { topLeftMoved(); });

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
}

Spread::~Spread()
{
    disconnect(qApp, nullptr, this, nullptr);
    if (DataSource())
        m_source->removeRefreshListener(m_sourceListener);
}

// ---------------------------------------------------------------- extent

void Spread::setMaxCols(long cols)
{
    endEdit(true);
    m_model->setExtent(cols, m_model->maxRows());
    m_colHidden.resize(std::max(0L, cols), false);
    m_colWidth.resize(std::max(0L, cols), DefaultColWidth);
    while (m_dataFields.size() < cols)
        m_dataFields.append(QString());
    for (long c = 1; c <= cols; ++c) {
        m_view->setColumnHidden(int(c - 1), m_colHidden[c - 1]);
        setColWidth(c, m_colWidth[c - 1]);
    }
    m_activeCol = std::clamp(m_activeCol, 1L, std::max(1L, cols));
    syncCurrentIndex();
}

void Spread::setMaxRows(long rows)
{
    endEdit(true);
    m_model->setExtent(m_model->maxCols(), rows);
    m_rowHidden.resize(std::max(0L, rows), false);
    m_rowHeight.resize(std::max(0L, rows), DefaultRowHeight);
    for (long r = 1; r <= rows; ++r) {
        m_view->setRowHidden(int(r - 1), m_rowHidden[r - 1]);
        m_view->setRowHeight(int(r - 1), int(std::lround(m_rowHeight[r - 1] * 4.0 / 3.0)));
    }
    m_activeRow = std::clamp(m_activeRow, 1L, std::max(1L, rows));
    syncCurrentIndex();
}

// ---------------------------------------------------------------- addressing

Spread::Range Spread::addressed() const
{
    auto span = [](long a, long b, bool block, long max, long& lo, long& hi) {
        if (a == -1 || (block && b == -1)) {
            lo = 1;
            hi = max;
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

template <class F> void Spread::forAddressed(F&& f)
{
    const Range r = addressed();
    for (long c = r.c1; c <= r.c2; ++c)
        for (long row = r.r1; row <= r.r2; ++row)
            f(c, row);
}

const CellFormat& Spread::format() const
{
    static const CellFormat none;
    const long c = m_col == -1 ? 1 : m_col, r = m_row == -1 ? 1 : m_row;
    return m_model->contains(c, r) ? m_model->cell(c, r).format : none;
}

template <class F> void Spread::setFormat(F&& f)
{
    const Range r = addressed();
    if (m_row == -1)
        for (long c = std::max(1L, r.c1); c <= r.c2 && c <= MaxCols(); ++c)
            f(m_model->columnTemplate(c));
    forAddressed([&](long c, long row) {
        if (m_model->contains(c, row))
            f(m_model->cell(c, row).format);
    });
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
Spread::StoredField Spread::storedField(long col, long row) const
{
    if (DataSource() && col >= 1 && col <= long(m_boundField.size()) && m_boundField[col - 1] >= 0) {
        const int f = m_boundField[col - 1];
        return {m_source->fieldType(f), m_source->fieldSize(f)};
    }
    return m_storedField ? m_storedField(col, row) : StoredField{};
}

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
    recalc();
}

// ---------------------------------------------------------------- texts

QString Spread::cellText(long col, long row) const
{
    ensureCalculated();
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
        if (m_editing && c == m_editCol && r == m_editRow)
            m_editor->setText(text);
    });
    recalc();
}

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
    return m_model->contains(col, row) && isNumberText(cellText(col, row), &value);
}

bool Spread::GetInteger(long col, long row, long& value) const
{
    double d = 0;
    if (!GetFloat(col, row, d))
        return false;
    value = long(std::lround(d));
    return true;
}

// ---------------------------------------------------------------- rows and columns

bool Spread::isColHidden(long col) const
{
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
    if (col == 0)
        return m_view->verticalHeader()->width() / double(fontMetrics().horizontalAdvance('0'));
    return col >= 1 && col <= long(m_colWidth.size()) ? m_colWidth[col - 1] : DefaultColWidth;
}

void Spread::setColWidth(long col, double chars)
{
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
    m_view->setRowHeight(int(row - 1), int(std::lround(points * 4.0 / 3.0)));
}

// ---------------------------------------------------------------- active cell and moves

void Spread::syncCurrentIndex()
{
    if (MaxCols() < 1 || MaxRows() < 1)
        return;
    m_syncing = true;
    const QModelIndex i = m_model->index(int(m_activeRow - 1), int(m_activeCol - 1));
    if (m_hasBlock)
        m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    else
        m_view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(i);
    m_syncing = false;
}

void Spread::moveActive(long col, long row, bool user)
{
    if (!m_model->contains(col, row))
        return;
    if (col == m_activeCol && row == m_activeRow) {
        syncCurrentIndex();
        return;
    }
    endEdit(true);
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

bool Spread::userMoveTo(long col, long row)
{
    const long oc = m_activeCol, orow = m_activeRow;
    moveActive(col, row, true);
    return !(m_activeCol == oc && m_activeRow == orow);
}

void Spread::SetActiveCell(long col, long row)
{
    m_hasBlock = false;
    moveActive(col, row, false);
}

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
        c += forward ? 1 : -1;
        if (c > cols)
            c = 1, ++r;
        else if (c < 1)
            c = cols, --r;
        if (r < 1 || r > rows || cols < 1)
            return false;
        if (!isColHidden(c) && !isRowHidden(r) && !m_model->cell(c, r).format.lock)
            break;
    }
    m_hasBlock = false;
    moveActive(c, r, true);
    return true;
}

void Spread::extendBlock(int dc, int dr)
{
    if (!m_hasBlock) {
        m_anchorCol = m_activeCol;
        m_anchorRow = m_activeRow;
        m_blockC1 = m_blockC2 = m_activeCol;
        m_blockR1 = m_blockR2 = m_activeRow;
    }
    // The far corner moves; the anchor stays on the active cell.
    long fc = m_blockC1 == m_anchorCol ? m_blockC2 : m_blockC1;
    long fr = m_blockR1 == m_anchorRow ? m_blockR2 : m_blockR1;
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

void Spread::SetSelection(long col, long row, long col2, long row2)
{
    if (col == -1 || col2 == -1)
        col = 1, col2 = MaxCols();
    m_blockC1 = std::min(col, col2);
    m_blockC2 = std::max(col, col2);
    m_blockR1 = std::min(row, row2);
    m_blockR2 = std::max(row, row2);
    m_hasBlock = !(m_blockC1 == m_blockC2 && m_blockR1 == m_blockR2);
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
        if (!DataSource() || row != m_source->recordCount() + 1 || row > MaxRows())
            break;
        ensureCalculated();
        std::vector<std::pair<QString, QString>> fields;
        for (long c = 1; c <= long(m_boundField.size()); ++c)
            if (const int f = m_boundField[c - 1]; f >= 0)
                if (const QString text = storedText(c, row); !text.isEmpty())
                    fields.emplace_back(m_source->fieldName(f), text);
        m_source->addRecord(fields);
        for (long c = 1; c <= MaxCols(); ++c)
            m_model->cell(c, row).dirty = false;
        break;
    }
    case ActionSaveData:
        if (!DataSource())
            break;
        ensureCalculated();
        {
            // Write every changed cell. A cell the data refuse shows again what
            // the data hold, so the grid never shows a value the file lacks; the
            // first refusal reaches the caller after the other cells are written.
            std::exception_ptr firstError;
            bool reverted = false;
            for (long c = 1; c <= MaxCols(); ++c) {
                const int field = c <= long(m_boundField.size()) ? m_boundField[c - 1] : -1;
                for (long r = 1; r <= MaxRows(); ++r) {
                    Cell& cell = m_model->cell(c, r);
                    if (!cell.dirty)
                        continue;
                    try {
                        if (field >= 0 && r <= m_source->recordCount())
                            m_source->setFieldText(int(r - 1), field, storedText(c, r));
                        cell.dirty = false;
                    } catch (...) {
                        if (!firstError)
                            firstError = std::current_exception();
                        m_model->setText(c, r, shownForm(c, r, m_source->fieldText(int(r - 1), field)));
                        if (m_editing && c == m_editCol && r == m_editRow)
                            m_editor->setText(m_model->cell(c, r).text);
                        m_model->cell(c, r).dirty = false;
                        reverted = true;
                    }
                }
            }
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
    const int i = m_view->columnAt(0);
    return i < 0 ? 1 : i + 1;
}

void Spread::topLeftMoved()
{
    const long left = LeftCol(), top = TopRow();
    if (left == m_shownLeft && top == m_shownTop)
        return;
    const long oldLeft = m_shownLeft, oldTop = m_shownTop;
    m_shownLeft = left;
    m_shownTop = top;
    if (!m_programScroll)
        guarded([&] { emit evTopLeftChange(oldLeft, oldTop, left, top); });
}

void Spread::setLeftCol(long col)
{
    if (col < 1 || col > MaxCols())
        return;
    const bool was = std::exchange(m_programScroll, true);
    m_view->horizontalScrollBar()->setValue(
        m_view->horizontalHeader()->sectionPosition(int(col - 1)));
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

bool Spread::GetCellPos(long col, long row, long& x, long& y, long& width, long& height) const
{
    if (!m_model->contains(col, row) || isColHidden(col) || isRowHidden(row))
        return false;
    const QRect rect = m_view->visualRect(m_model->index(int(row - 1), int(col - 1)));
    if (!rect.isValid() || !m_view->viewport()->rect().contains(rect.topLeft()))
        return false;
    const QPoint p = m_view->viewport()->mapTo(this, rect.topLeft());
    x = long(p.x()) * TwipsPerPixel;
    y = long(p.y()) * TwipsPerPixel;
    width = long(rect.width()) * TwipsPerPixel;
    height = long(rect.height()) * TwipsPerPixel;
    return true;
}

// ---------------------------------------------------------------- binding

QString Spread::DataField() const
{
    return m_col >= 1 ? m_dataFields.value(m_col - 1) : QString();
}

void Spread::setDataField(const QString& field)
{
    if (m_col < 1)
        return;
    if (m_col > MaxCols())
        setMaxCols(m_col);
    m_dataFields[m_col - 1] = field;
}

void Spread::setDataSource(BoundSource* source)
{
    endEdit(true);
    if (DataSource())
        m_source->removeRefreshListener(m_sourceListener);
    m_source = source;
    m_sourceAlive = source ? source->lifetime() : std::weak_ptr<void>();
    m_sourceListener = -1;
    if (!m_source)
        return;
    m_sourceListener = m_source->addRefreshListener([this] { refreshBound(); });
    refreshBound();
}

void Spread::refreshBound()
{
    if (!DataSource())
        return;
    endEdit(false);
    const int fields = m_source->fieldCount();
    long lastBound = 0;
    for (long c = 1; c <= long(m_dataFields.size()); ++c)
        if (!m_dataFields[c - 1].isEmpty())
            lastBound = c;
    std::vector<int> map;
    if (lastBound == 0) {
        // No column names a field: every field in order, its name as header.
        setMaxCols(fields);
        map.resize(fields);
        for (int f = 0; f < fields; ++f) {
            map[f] = f;
            m_model->setText(f + 1, 0, m_source->fieldName(f));
        }
    } else {
        if (MaxCols() < lastBound)
            setMaxCols(lastBound);
        map.assign(MaxCols(), -1);
        for (long c = 1; c <= lastBound; ++c) {
            const QString& name = m_dataFields[c - 1];
            if (name.isEmpty())
                continue;
            for (int f = 0; f < fields; ++f)
                if (m_source->fieldName(f).compare(name, Qt::CaseInsensitive) == 0) {
                    map[c - 1] = f;
                    m_model->setText(c, 0, m_source->fieldName(f));
                    break;
                }
        }
    }
    m_boundField = map;
    for (long c = 1; c <= long(m_boundField.size()); ++c)
        if (const int f = m_boundField[c - 1]; f >= 0)
            emit evDataColConfig(c, m_source->fieldName(f), m_source->fieldType(f));
    setMaxRows(m_source->recordCount());
    BoundSource* src = m_source;
    m_model->fillTexts([&](long c, long r) {
        const int f = m_boundField[c - 1];
        return f >= 0 ? src->fieldText(int(r - 1), f) : QString();
    });
    // Numbers read again show in their cells' form at once, not only after
    // the form's check of a whole grid when it opens.
    for (long c = 1; c <= MaxCols(); ++c)
        for (long r = 1; r <= MaxRows(); ++r) {
            Cell& cell = m_model->cell(c, r);
            if (c <= long(m_boundField.size()) && m_boundField[c - 1] >= 0)
                if (const QString shown = shownForm(c, r, cell.text); shown != cell.text)
                    m_model->setText(c, r, shown);
            m_model->cell(c, r).dirty = false;
        }
    m_changeMade = false;
    recalc();
}

bool Spread::isBoundRecord(long col, long row) const
{
    return DataSource() && col >= 1 && col <= long(m_boundField.size()) &&
           m_boundField[col - 1] >= 0 && row >= 1 && row <= m_source->recordCount();
}

bool Spread::sameValue(const QString& a, const QString& b)
{
    double x = 0, y = 0;
    if (isNumberText(a, &x) && isNumberText(b, &y))
        return x == y;
    return a == b;
}

QString Spread::storedText(long col, long row) const
{
    const QString& text = m_model->cell(col, row).text;
    // A formula that cannot be evaluated has no value: its cell stores nothing
    // rather than the error mark or the last result.
    if (text == QLatin1String("#VALUE") && !m_model->formula(col, row).isEmpty())
        return QString();
    return text;
}

void Spread::SetCellDirtyFlag(long col, long row, bool dirty)
{
    if (m_model->contains(col, row))
        m_model->cell(col, row).dirty = dirty;
}

bool Spread::GetCellDirtyFlag(long col, long row) const
{
    return m_model->contains(col, row) && m_model->cell(col, row).dirty;
}

// ---------------------------------------------------------------- formulas

bool Spread::AddCustomFunction(const QString& name, int)
{
    m_customFunctions.insert(name.toUpper());
    return true;
}

bool Spread::CFGetParamInfo(int param, int& type, int& status) const
{
    if (param < 1 || param > int(m_cfArgs.size()))
        return false;
    const FormulaValue& v = m_cfArgs[param - 1];
    switch (v.kind) {
    case FormulaValue::Empty:
        type = ParamTypeString;
        status = ParamStatusEmpty;
        break;
    case FormulaValue::Number:
        type = ParamTypeDouble;
        status = ParamStatusOk;
        break;
    case FormulaValue::Text:
        type = ParamTypeString;
        status = v.text.isEmpty() ? ParamStatusEmpty : ParamStatusOk;
        break;
    }
    return true;
}

long Spread::CFGetLongParam(int param) const
{
    return long(std::lround(CFGetDoubleParam(param)));
}

double Spread::CFGetDoubleParam(int param) const
{
    if (param < 1 || param > int(m_cfArgs.size()))
        return 0;
    const FormulaValue& v = m_cfArgs[param - 1];
    return v.kind == FormulaValue::Number ? v.number : v.text.toDouble();
}

QString Spread::CFGetStringParam(int param) const
{
    if (param < 1 || param > int(m_cfArgs.size()))
        return {};
    const FormulaValue& v = m_cfArgs[param - 1];
    return v.kind == FormulaValue::Number ? numberText(v.number) : v.text;
}

void Spread::CFSetResult(const QVariant& value)
{
    m_cfResult = value;
    m_cfHasResult = true;
}

FormulaValue Spread::cellValue(long col, long row) const
{
    if (!m_model->contains(col, row))
        return {};
    const Cell& c = m_model->cell(col, row);
    if (c.text.isEmpty())
        return {};
    if (c.format.type == CellTypeFloat || c.format.type == CellTypeInteger) {
        double d = 0;
        if (isNumberText(c.text, &d))
            return FormulaValue::ofNumber(d);
    }
    return FormulaValue::ofText(c.text);
}

void Spread::recalc()
{
    if (m_recalcing || m_model->formulas().isEmpty())
        return;
    m_stale = true;
    if (!m_recalcQueued) {
        m_recalcQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_recalcQueued = false;
            guarded([&] { ensureCalculated(); });
        });
    }
}

void Spread::ensureCalculated() const
{
    if (m_stale && !m_recalcing)
        const_cast<Spread*>(this)->calculateNow();
}

void Spread::calculateNow()
{
    m_stale = false;
    m_recalcing = true;
    // Two passes settle formulas that read other formula cells of later rows.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = m_model->formulas().cbegin(); it != m_model->formulas().cend(); ++it) {
            const long c = SpreadModel::keyCol(it.key()), r = SpreadModel::keyRow(it.key());
            FormulaContext ctx;
            ctx.col = c;
            ctx.row = r;
            ctx.cell = [this](long cc, long rr) { return cellValue(cc, rr); };
            ctx.custom = [this, c, r](const QString& name, const std::vector<FormulaValue>& args,
                                      FormulaValue& result, bool& ok) {
                if (!m_customFunctions.contains(name))
                    return false;
                m_cfArgs = args;
                m_cfHasResult = false;
                m_cfResult = QVariant();
                int status = 0;
                emit evCustomFunction(name, int(args.size()), c, r, status);
                ok = m_cfHasResult && status == 0;
                if (ok) {
                    if (m_cfResult.typeId() == QMetaType::QString)
                        result = m_cfResult.toString().isEmpty()
                                     ? FormulaValue{}
                                     : FormulaValue::ofText(m_cfResult.toString());
                    else
                        result = FormulaValue::ofNumber(m_cfResult.toDouble());
                }
                return true;
            };
            FormulaValue v;
            QString text;
            if (evaluateFormula(it.value(), ctx, v)) {
                if (v.kind == FormulaValue::Number) {
                    const Cell& cell = m_model->cell(c, r);
                    if (cell.format.type == CellTypeFloat)
                        text = QString::number(v.number, 'f', cell.format.decimals);
                    else if (const auto& shown = resultText(); shown)
                        text = shown(*this, c, r, v.number).value_or(numberText(v.number));
                    else
                        text = numberText(v.number);
                } else if (v.kind == FormulaValue::Text) {
                    text = v.text;
                }
            } else {
                text = QStringLiteral("#VALUE");
            }
            Cell& cell = m_model->cell(c, r);
            if (text == cell.text)
                continue;
            // A result in a bound column is stored with its row, so what the
            // data hold (and the reports print) follows the operands. A text
            // that only re-formats the stored number is not a change.
            if (isBoundRecord(c, r) && !sameValue(cell.text, text))
                cell.dirty = true;
            m_model->setText(c, r, text);
        }
    }
    m_recalcing = false;
}

// ---------------------------------------------------------------- editing

bool Spread::editable(long col, long row) const
{
    if (!m_model->contains(col, row))
        return false;
    const Cell& c = m_model->cell(col, row);
    return !c.format.lock && c.format.type != CellTypeStaticText &&
           m_model->formula(col, row).isEmpty();
}

bool Spread::acceptsChar(long col, long row, QChar ch) const
{
    const Cell& c = m_model->cell(col, row);
    // A cell that takes no negative number takes no minus key.
    if (ch == '-' && c.format.minValue >= 0 && isNumberCell(col, row))
        return false;
    switch (c.format.type) {
    case CellTypeFloat:
        return isAsciiDigit(ch) || ch == '.' || ch == '-' || ch == ',';
    case CellTypeInteger:
        return isAsciiDigit(ch) || ch == '-' || ch == ',';
    default:
        break;
    }
    switch (c.format.charSet) {
    case CharSetAlpha:
        return ch.isLetter();
    case CharSetAlphanumeric:
        return ch.isLetterOrNumber();
    case CharSetNumeric:
        return isAsciiDigit(ch);
    default:
        break;
    }
    // A number cell takes only what can form a number.
    if (isNumberCell(col, row))
        return isAsciiDigit(ch) || ch == '.' || ch == '-' || ch == '+' || ch == ',';
    return !ch.isNull() && ch.isPrint();
}

bool Spread::takesDigits(long col, long row) const
{
    return m_model->contains(col, row) &&
           (isNumberCell(col, row) || m_model->cell(col, row).format.charSet == CharSetNumeric);
}

// What a cell takes of a character put into it: full-width digits and signs
// are the half-width ones in cells of digits; a null QChar when refused.
QChar Spread::takenChar(long col, long row, QChar ch) const
{
    if (takesDigits(col, row))
        ch = narrowNumberChar(ch);
    return acceptsChar(col, row, ch) ? ch : QChar();
}

QString Spread::typedForCell(long col, long row, const QString& typed) const
{
    QString out;
    for (QChar ch : typed)
        if (const QChar taken = takenChar(col, row, ch); !taken.isNull())
            out += taken;
    return out;
}

QString Spread::pastedForCell(long col, long row, const QString& pasted, QString& refused) const
{
    // Only text cells of a character set: a number cell refuses a text that
    // is no number whole and keeps its value.
    const Cell& c = m_model->cell(col, row);
    if (c.format.charSet == CharSetAscii || c.format.type == CellTypeFloat ||
        c.format.type == CellTypeInteger || isNumberCell(col, row))
        return pasted;
    QString taken;
    for (QChar ch : pasted) {
        const QString one = typedForCell(col, row, QString(ch));
        if (!one.isEmpty())
            taken += one;
        else if (!refused.contains(ch))
            refused += ch;
    }
    return taken;
}

// A paste key while a cell is edited: the clipboard's first line. The
// editor's rule (set as it is made) holds it to the cell's characters and
// length, as it does a paste from the editor's menu or a drop.
void Spread::pasteIntoEditor()
{
    m_editor->insert(QApplication::clipboard()->text().section('\n', 0, 0).remove('\r'));
}

// A number cell keeps its value rather than take a text that is no number.
bool Spread::refusesText(long col, long row, const QString& text) const
{
    return isNumberCell(col, row) && !text.trimmed().isEmpty() &&
           !vb::parseNumber(text.toStdString());
}

// A number the data hold, in the form its cell shows numbers in (a float
// cell's decimals, the forms' digit form of the cell); other texts as they are.
QString Spread::shownForm(long col, long row, const QString& stored) const
{
    double d = 0;
    if (!m_model->contains(col, row) || !isNumberText(stored, &d))
        return stored;
    const Cell& cell = m_model->cell(col, row);
    if (cell.format.type == CellTypeFloat || cell.format.type == CellTypeInteger)
        return normalized(cell, stored);
    if (const auto& shown = resultText(); shown)
        if (const auto text = shown(*this, col, row, d))
            return *text;
    return stored;
}

// A number typed into a plain cell of a number field shows as the data give
// it back (100.00 is 100), so the cell reads the same before and after the
// form is opened again. A cell the forms give a digit form keeps the typed
// text for their check.
QString Spread::boundNumberForm(long col, long row, const QString& text) const
{
    double d = 0;
    if (m_model->cell(col, row).format.type != CellTypeEdit || !isNumberField(col, row) ||
        !isNumberText(QString(text).remove(QChar(',')), &d))
        return text;
    if (const auto& shown = resultText(); shown && shown(*this, col, row, d))
        return text;
    return numberText(d);
}

QString Spread::refusedKeyMessage(long col, long row) const
{
    const Cell& c = m_model->cell(col, row);
    if (c.format.type == CellTypeEdit) {
        switch (c.format.charSet) {
        case CharSetAlpha:
            return QStringLiteral("英字しか入力できません。");
        case CharSetAlphanumeric:
            return QStringLiteral("英数字しか入力できません。");
        case CharSetNumeric:
            return QStringLiteral("数字しか入力できません。");
        default:
            break;
        }
    }
    if (c.format.type == CellTypeInteger)
        return QStringLiteral("整数しか入力できません。");
    return QStringLiteral("数値しか入力できません。");
}

void Spread::tellAtCell(long col, long row, const QString& text)
{
    // Only to the user at the keys: a form that shows a stored value in
    // its cell's form tells nobody.
    if (!m_hasFocus)
        return;
    if (m_editing && col == m_editCol && row == m_editRow && editorWidget()->isVisible()) {
        forms::tellBeside(*editorWidget(), text);
        return;
    }
    forms::tellBeside(*m_view->viewport(), text,
                      m_view->visualRect(m_model->index(int(row - 1), int(col - 1))));
}

void Spread::tellRefusedKeys(long col, long row, const QString& typed, const QString& taken)
{
    bool refused = false;
    for (QChar ch : typed)
        refused = refused || (ch.isPrint() && !ch.isSpace());
    if (refused && taken.size() < typed.size())
        tellAtCell(col, row, refusedKeyMessage(col, row));
}

QString Spread::normalized(const Cell& c, const QString& text) const
{
    double d = 0;
    const QString bare = QString(text).remove(QChar(','));
    if (c.format.type == CellTypeFloat && isNumberText(bare, &d))
        return QString::number(d, 'f', c.format.decimals);
    if (c.format.type == CellTypeInteger && isNumberText(bare, &d))
        return QString::number(std::lround(d));
    return text;
}

// A typed number beyond the cell's range is refused as a whole: cutting it
// to the bound would store a reading nobody took.
bool Spread::outOfRange(long col, long row, const QString& text) const
{
    double d = 0;
    if (!isNumberCell(col, row) || !isNumberText(QString(text).remove(QChar(',')), &d))
        return false;
    const CellFormat& f = m_model->cell(col, row).format;
    return d < f.minValue || d > f.maxValue;
}

QWidget* Spread::editorWidget() const
{
    if (m_comboEdit)
        return m_combo;
    return m_editor;
}

void Spread::placeEditor()
{
    const QRect r = m_view->visualRect(m_model->index(int(m_editRow - 1), int(m_editCol - 1)));
    QWidget* w = editorWidget();
    w->setGeometry(r);
}

bool Spread::owns(const QWidget* w) const
{
    // Across window boundaries: the drop-down of a list cell is a window of
    // its own, but choosing from it does not leave the grid.
    for (; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

void Spread::setInputMethodEnabled(bool on)
{
    setAttribute(Qt::WA_InputMethodEnabled, on);
    for (QWidget* w : {static_cast<QWidget*>(m_view), static_cast<QWidget*>(m_editor),
                       static_cast<QWidget*>(m_combo)})
        if (w)
            w->setAttribute(Qt::WA_InputMethodEnabled, on);
}

bool Spread::startEdit(const QString* typed)
{
    if (m_editing)
        return true;
    if (!editable(m_activeCol, m_activeRow))
        return false;
    Cell& cell = m_model->cell(m_activeCol, m_activeRow);
    if (cell.format.type == CellTypeCheckBox)
        return false;
    if (!m_editor) {
        m_editor = new QLineEdit(m_view->viewport());
        m_editor->setObjectName(QStringLiteral("spreadEditor"));
        m_editor->setFrame(false);
        m_editor->installEventFilter(this);
        m_editor->hide();
        // Whatever way text comes into the cell (keys, a paste by key or by
        // the editor's menu, a drop, the input method), it meets the rule
        // typed keys meet.
        forms::ruleTyping(*m_editor,
                          {[this](QChar ch) {
                               return m_editing && !m_comboEdit
                                          ? takenChar(m_editCol, m_editRow, ch)
                                          : ch;
                           },
                           [this] { return refusedKeyMessage(m_editCol, m_editRow); }});
    }
    // The editor takes the input method the form chose for the cell, which
    // it set on the grid while the cell was active.
    const bool inputMethod = m_view->testAttribute(Qt::WA_InputMethodEnabled);
    m_editor->setAttribute(Qt::WA_InputMethodEnabled, inputMethod);
    m_editing = true;
    m_editCol = m_activeCol;
    m_editRow = m_activeRow;
    m_hasBlock = false;
    if (cell.format.type == CellTypeComboBox) {
        if (!m_combo) {
            auto* combo = new CellCombo(m_view->viewport());
            m_combo = combo;
            m_combo->setObjectName(QStringLiteral("spreadCombo"));
            m_combo->installEventFilter(this);
            connect(m_combo, &QComboBox::activated, this, [this, combo] {
                if (!combo->popupJustClosed)
                    return;
                // Picked from the list: the pick is the cell's new value.
                QTimer::singleShot(0, this, [this] {
                    guarded([&] {
                        if (m_comboEdit)
                            endEdit(true);
                    });
                });
            });
        }
        m_combo->setAttribute(Qt::WA_InputMethodEnabled, inputMethod);
        m_combo->setEditable(cell.format.comboEditable);
        // A list that takes typing takes no more than the cell's length.
        if (QLineEdit* edit = m_combo->lineEdit())
            forms::limitTyping(*edit, lengthLimit(m_editCol, m_editRow));
        m_combo->clear();
        m_combo->addItems(m_model->comboList(m_editCol, m_editRow));
        // An empty cell (or a text not in a fixed list) starts with nothing
        // chosen, so Down picks the first entry.
        const int at = m_combo->findText(cell.text);
        m_combo->setCurrentIndex(at);
        if (cell.format.comboEditable)
            m_combo->setEditText(cell.text);
        m_editor->setText(cell.text);
        m_comboEdit = true;
        placeEditor();
        m_combo->show();
        m_combo->setFocus();
        m_comboTyped.clear();
        emit evEditMode(m_editCol, m_editRow, 1, false);
        if (typed && m_editing && cell.format.comboEditable)
            m_combo->setEditText(*typed);
        else if (typed && m_editing)
            comboSearch(*typed);
        return true;
    }
    // The cell's length limits what is typed, pasted or composed into it,
    // with a word when something is cut; a longer text it holds stays whole.
    forms::limitTyping(*m_editor, lengthLimit(m_editCol, m_editRow));
    m_editor->setText(cell.text);
    placeEditor();
    m_editor->show();
    m_editor->setFocus();
    emit evEditMode(m_editCol, m_editRow, 1, false);
    if (!m_editing)
        return false; // a handler ended the edit
    // A handler may give the cell another length while it is edited.
    forms::limitTyping(*m_editor, lengthLimit(m_editCol, m_editRow));
    if (typed) {
        // The typed character replaces the text, under the cell's current
        // character set (a handler may have changed it).
        const QString taken = typedForCell(m_editCol, m_editRow, typed->left(1));
        if (!taken.isEmpty())
            m_editor->setText(taken);
        else
            m_editor->selectAll();
        tellRefusedKeys(m_editCol, m_editRow, typed->left(1), taken);
    } else if (!m_editor->hasSelectedText()) {
        m_editor->end(false);
    }
    return true;
}

// Typing into a list that takes only its entries chooses the first entry
// that begins with what was typed since the edit began (or with the last
// character alone when nothing begins so).
void Spread::comboSearch(const QString& typed)
{
    if (!m_comboEdit || typed.isEmpty())
        return;
    auto find = [this](const QString& prefix) {
        const QString want = foldedForSearch(prefix);
        for (int i = 0; i < m_combo->count(); ++i)
            if (foldedForSearch(m_combo->itemText(i)).startsWith(want))
                return i;
        return -1;
    };
    int at = find(m_comboTyped + typed);
    if (at >= 0) {
        m_comboTyped += typed;
    } else {
        at = find(typed);
        m_comboTyped = at >= 0 ? typed : QString();
    }
    if (at >= 0)
        m_combo->setCurrentIndex(at);
}

void Spread::setEditMode(bool on)
{
    if (on)
        startEdit(nullptr);
    else
        endEdit(true);
}

void Spread::endEdit(bool commit)
{
    if (!m_editing)
        return;
    const long col = m_editCol, row = m_editRow;
    QString typed = m_comboEdit ? m_combo->currentText() : m_editor->text();
    // A fixed list with nothing chosen keeps the cell's text (one the list
    // does not hold, or none).
    if (m_comboEdit && !m_combo->isEditable() && m_combo->currentIndex() < 0 &&
        m_model->contains(col, row))
        typed = m_model->cell(col, row).text;
    const bool hadFocus = editorWidget()->hasFocus() ||
                          (m_comboEdit && owns(QApplication::focusWidget()));
    m_editing = false;
    m_comboEdit = false;
    // The grid takes the focus before the editor hides: a focused widget that
    // hides hands the focus to the next control of the form.
    if (hadFocus)
        m_view->setFocus();
    m_editor->hide();
    if (m_combo)
        m_combo->hide();
    bool changed = false;
    QString before;
    std::optional<CellFormat> refusedRange;
    if (commit && m_model->contains(col, row)) {
        Cell& cell = m_model->cell(col, row);
        const QString text = shownForTyped(col, row, typed);
        if (refusesText(col, row, text)) {
            QApplication::beep();
            tellAtCell(col, row, refusedKeyMessage(col, row));
        } else if (outOfRange(col, row, text)) {
            refusedRange = cell.format;
        } else if (text != cell.text) {
            before = cell.text;
            m_model->setText(col, row, text);
            m_model->cell(col, row).dirty = true;
            m_changeMade = true;
            changed = true;
            recalc();
        }
    }
    // A form that checks the digits as the edit ends gives a refused number
    // back the text the cell had, as its change event would.
    if (changed)
        asUserChange(col, row, before, [&] { emit evEditMode(col, row, 0, changed); });
    else
        emit evEditMode(col, row, 0, changed);
    if (refusedRange)
        guarded([&] { forms::tellOutOfRange(refusedRange->minValue, refusedRange->maxValue); });
    if (changed) {
        emitChange(col, row, before);
        saveUserEdits();
    }
}

// A bound grid stores what the user changed once the change events have run
// (so a re-formatted text is what is stored). A value the data refuse goes
// back to what the data hold, and the user is told.
void Spread::saveUserEdits()
{
    if (!DataSource())
        return;
    try {
        setAction(ActionSaveData);
    } catch (const std::exception& e) {
        if (refusalReporter())
            guarded([&] { refusalReporter()(e); });
    }
}

std::function<void(const std::exception&)>& Spread::refusalReporter()
{
    static std::function<void(const std::exception&)> reporter;
    return reporter;
}

void Spread::setRefusalReporter(std::function<void(const std::exception&)> reporter)
{
    refusalReporter() = std::move(reporter);
}

long Spread::SelStart() const
{
    if (!m_editing)
        return 0;
    return m_editor->hasSelectedText() ? m_editor->selectionStart() : m_editor->cursorPosition();
}

void Spread::setSelStart(long pos)
{
    if (m_editing)
        m_editor->setCursorPosition(int(pos));
}

long Spread::SelLength() const
{
    return m_editing ? m_editor->selectedText().size() : 0;
}

void Spread::setSelLength(long len)
{
    if (!m_editing)
        return;
    const int start = m_editor->cursorPosition();
    m_editor->setSelection(start, int(len));
}

QString Spread::SelText() const
{
    return m_editing ? m_editor->selectedText() : QString();
}

// The text a cell would hold for `text` put in by the user: half-width
// digits in a cell of digits, in the form the cell keeps numbers in.
QString Spread::shownForTyped(long col, long row, const QString& text) const
{
    QString given = text;
    if (takesDigits(col, row))
        for (QChar& ch : given)
            ch = narrowNumberChar(ch);
    return boundNumberForm(col, row, normalized(m_model->cell(col, row), given));
}

void Spread::userSetText(long col, long row, const QString& text)
{
    if (!editable(col, row))
        return;
    Cell& cell = m_model->cell(col, row);
    const QString t = shownForTyped(col, row, text);
    if (t == cell.text || refusesText(col, row, t) || outOfRange(col, row, t))
        return;
    const QString before = cell.text;
    m_model->setText(col, row, t);
    m_model->cell(col, row).dirty = true;
    m_changeMade = true;
    recalc();
    emitChange(col, row, before);
    saveUserEdits();
}

void Spread::toggleCheck(long col, long row)
{
    if (!editable(col, row))
        return;
    const bool down = m_model->text(col, row) != "1";
    m_model->setText(col, row, down ? "1" : "0");
    m_model->cell(col, row).dirty = true;
    m_changeMade = true;
    recalc();
    emit evButtonClicked(col, row, down ? 1 : 0);
    saveUserEdits();
}

// ---------------------------------------------------------------- clipboard

void Spread::ClipboardCopy()
{
    ensureCalculated();
    QStringList lines;
    for (long r = SelBlockRow(); r <= SelBlockRow2(); ++r) {
        QStringList cells;
        for (long c = SelBlockCol(); c <= SelBlockCol2(); ++c)
            cells << m_model->text(c, r);
        lines << cells.join('\t');
    }
    QApplication::clipboard()->setText(lines.join('\n'));
}

void Spread::ClipboardCut()
{
    ClipboardCopy();
    for (long r = SelBlockRow(); r <= SelBlockRow2(); ++r)
        for (long c = SelBlockCol(); c <= SelBlockCol2(); ++c)
            userSetText(c, r, QString());
}

void Spread::ClipboardPaste()
{
    QString text = QApplication::clipboard()->text();
    if (text.endsWith('\n'))
        text.chop(1);
    const QStringList lines = text.split('\n');
    // One piece onto the cell the user stands on is put in as typing puts
    // it: through the cell's editor, so the form's edit form of the cell
    // (digits only, a shorter length) and every refusal apply alike.
    if (lines.size() == 1 && !lines[0].contains('\t') && pasteAsTyped(lines[0]))
        return;
    int cutAt = 0;
    QString refused;
    QString refusedWhole;                // said of a number cell that kept its value
    std::optional<CellFormat> beyond;    // the range a pasted number was outside of
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split('\t');
        for (int j = 0; j < cells.size(); ++j) {
            const long c = SelBlockCol() + j, r = SelBlockRow() + i;
            if (!m_model->contains(c, r))
                continue;
            QString piece = QString(cells[j]).remove('\r');
            // A pasted text passes the cell's rule for typed characters, and
            // one longer than its cell takes is cut as typing is.
            if (editable(c, r))
                piece = pastedForCell(c, r, piece, refused);
            const int limit = lengthLimit(c, r);
            if (limit > 0 && piece.size() > limit && editable(c, r)) {
                piece.truncate(limit);
                cutAt = limit;
            }
            // A number cell refuses a text that is no number, or a number
            // past its range, as it refuses them typed: with a word.
            if (editable(c, r)) {
                const QString t = shownForTyped(c, r, piece);
                if (refusesText(c, r, t) && refusedWhole.isEmpty())
                    refusedWhole = refusedKeyMessage(c, r);
                else if (outOfRange(c, r, t) && !beyond)
                    beyond = m_model->cell(c, r).format;
            }
            userSetText(c, r, piece);
        }
    }
    QStringList told;
    if (!refusedWhole.isEmpty())
        told << refusedWhole;
    if (!refused.isEmpty())
        told << forms::refusedCharsMessage(refused);
    if (cutAt > 0)
        told << forms::lengthMessage(cutAt);
    if (!told.isEmpty())
        forms::tellBeside(*m_view->viewport(), told.join('\n'),
                          m_view->visualRect(m_model->index(int(SelBlockRow() - 1),
                                                            int(SelBlockCol() - 1))));
    if (beyond)
        guarded([&] { forms::tellOutOfRange(beyond->minValue, beyond->maxValue); });
}

bool Spread::pasteAsTyped(const QString& piece)
{
    if (m_editing || (m_hasBlock && (SelBlockCol() != SelBlockCol2() || SelBlockRow() != SelBlockRow2())))
        return false;
    if (!editable(m_activeCol, m_activeRow))
        return true; // a locked cell takes nothing
    const int type = m_model->cell(m_activeCol, m_activeRow).format.type;
    if (type != CellTypeEdit && type != CellTypeFloat && type != CellTypeInteger)
        return false;
    const long col = m_activeCol, row = m_activeRow;
    if (!startEdit(nullptr) || !m_editing || m_comboEdit)
        return true;
    // What the editor's rule leaves out or cuts is told at the cell once the
    // edit ends: the editor's own tip goes as the focus leaves it.
    QString refused;
    QString taken = forms::takenByRule(
        [this, col, row](QChar ch) { return takenChar(col, row, ch); },
        QString(piece).remove('\r'), refused);
    const int limit = m_model->cell(col, row).format.maxLen;
    const bool cut = limit > 0 && taken.size() > limit;
    if (cut)
        taken.truncate(limit);
    m_editor->setText(taken);
    const QString t = shownForTyped(col, row, taken);
    const bool refusedWhole = refusesText(col, row, t) || outOfRange(col, row, t);
    endEdit(true);
    QStringList told;
    if (!refused.isEmpty())
        told << forms::refusedCharsMessage(refused);
    if (cut)
        told << forms::lengthMessage(limit);
    if (!refusedWhole && !told.isEmpty())
        tellAtCell(col, row, told.join('\n'));
    return true;
}

// ---------------------------------------------------------------- keys and mouse

bool Spread::viewKey(QKeyEvent* e)
{
    int key = keyCodeOf(e);
    const int shift = shiftStateOf(e);
    if (key == KeyTab) {
        if (shift & (CtrlMask | AltMask))
            return false;
        // Past the grid's last open cell the form's focus chain takes Tab.
        return tabMove(!(shift & ShiftMask) && e->key() != Qt::Key_Backtab);
    }
    emit evKeyDown(key, shift);
    if (key == 0 && keyCodeOf(e) != 0)
        return true;
    if (m_editing) // a handler started editing: the key goes to the editor
        return editorKey(e, true);
    const QString t = e->text();
    if (!(shift & (CtrlMask | AltMask)) && !t.isEmpty() && t.at(0).isPrint()) {
        int ascii = t.at(0).unicode();
        emit evKeyPress(ascii);
        if (ascii == 0)
            return true;
        const QString typed = QString(QChar(char16_t(ascii)));
        if (m_model->contains(m_activeCol, m_activeRow) &&
            m_model->cell(m_activeCol, m_activeRow).format.type == CellTypeCheckBox) {
            if (ascii == ' ')
                toggleCheck(m_activeCol, m_activeRow);
            return true;
        }
        if (!m_editing)
            startEdit(&typed);
        return true;
    }
    // Every paste key of the platform (Shift+Insert too) pastes on the cell.
    if (e->matches(QKeySequence::Paste)) {
        ClipboardPaste();
        return true;
    }
    if (shift & CtrlMask) {
        switch (e->key()) {
        case Qt::Key_C:
            ClipboardCopy();
            return true;
        case Qt::Key_X:
            ClipboardCut();
            return true;
        default:
            break;
        }
    }
    switch (key) {
    case KeyReturn:
        enterMove();
        return true;
    case KeyF1 + 1:
        startEdit(nullptr);
        return true; // F2
    case KeyLeft:
    case KeyRight:
    case KeyUp:
    case KeyDown: {
        const int dc = key == KeyLeft ? -1 : key == KeyRight ? 1 : 0;
        const int dr = key == KeyUp ? -1 : key == KeyDown ? 1 : 0;
        if (shift & ShiftMask)
            extendBlock(dc, dr);
        else
            moveBy(dc, dr, true);
        return true;
    }
    case KeyHome:
        moveActive(1, m_activeRow, true);
        return true;
    case KeyEnd:
        moveActive(MaxCols(), m_activeRow, true);
        return true;
    case KeyPageUp:
        moveActive(m_activeCol, std::max(1L, m_activeRow - 10), true);
        return true;
    case KeyPageDown:
        moveActive(m_activeCol, std::min(MaxRows(), m_activeRow + 10), true);
        return true;
    default:
        return true;
    }
}

// A key refused at the cell's length: the length is told, and what the form
// told of the text typed so far stays after it.
void Spread::tellLengthCut(int limit)
{
    QString text = forms::lengthMessage(limit);
    if (m_typedTextTip)
        if (const QString more = m_typedTextTip(m_editCol, m_editRow, m_editor->text()); !more.isEmpty())
            text += QLatin1Char('\n') + more;
    forms::tellBeside(*m_editor, text);
}

bool Spread::editorKey(QKeyEvent* e, bool keyDownDone)
{
    int key = keyCodeOf(e);
    const int shift = shiftStateOf(e);
    if (!keyDownDone) {
        emit evKeyDown(key, shift);
        if (key == 0 && keyCodeOf(e) != 0)
            return true;
    }
    if (!m_editing)
        return true; // a handler ended the edit or moved on
    switch (key) {
    case KeyReturn:
        endEdit(true);
        enterMove();
        return true;
    case KeyEscape:
        endEdit(false);
        return true;
    case KeyTab: {
        if (shift & (CtrlMask | AltMask))
            return true;
        const bool forward = !(shift & ShiftMask) && e->key() != Qt::Key_Backtab;
        endEdit(true);
        if (!m_editing && !tabMove(forward)) {
            m_view->setFocus(Qt::TabFocusReason);
            focusNextPrevChild(forward);
        }
        return true;
    }
    case KeyUp:
    case KeyDown:
        if (m_comboEdit)
            return false;
        endEdit(true);
        moveBy(0, key == KeyUp ? -1 : 1, true);
        return true;
    default:
        break;
    }
    if (!m_comboEdit && e->matches(QKeySequence::Paste)) {
        pasteIntoEditor();
        return true;
    }
    const QString t = e->text();
    const bool fixedList = m_comboEdit && !m_combo->isEditable();
    if (!(shift & (CtrlMask | AltMask)) && !t.isEmpty() && t.at(0).isPrint() &&
        (!m_comboEdit || fixedList)) {
        int ascii = t.at(0).unicode();
        emit evKeyPress(ascii);
        if (ascii == 0 || !m_editing)
            return true;
        if (m_comboEdit) {
            comboSearch(QString(QChar(char16_t(ascii))));
            return true;
        }
        const int limit = lengthLimit(m_editCol, m_editRow);
        const QString ch = typedForCell(m_editCol, m_editRow, QString(QChar(char16_t(ascii))));
        const int room = limit <= 0 ? INT_MAX
                                    : limit - int(m_editor->text().size()) +
                                          int(m_editor->selectedText().size());
        if (!ch.isEmpty() && room > 0)
            m_editor->insert(ch);
        else if (!ch.isEmpty())
            tellLengthCut(limit);
        else
            tellRefusedKeys(m_editCol, m_editRow, QString(QChar(char16_t(ascii))), ch);
        return true;
    }
    return false; // caret keys, Backspace and Delete work in the editor
}

bool Spread::eventFilter(QObject* watched, QEvent* event)
{
    try {
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (watched == m_view)
                return m_editing ? editorKey(ke) : viewKey(ke);
            if (watched == m_editor || watched == m_combo)
                return editorKey(ke);
        }
        if (watched == m_view && event->type() == QEvent::InputMethod && !m_editing) {
            // The input method is composing: editing starts as for a typed
            // character, announced as the input-method key.
            auto* ime = static_cast<QInputMethodEvent*>(event);
            if (ime->preeditString().isEmpty() && ime->commitString().isEmpty())
                return false;
            int key = KeyProcess;
            emit evKeyDown(key, 0);
            if (key == 0)
                return true;
            // A number cell starts editing only with what can form a number.
            if (takesDigits(m_activeCol, m_activeRow) &&
                typedForCell(m_activeCol, m_activeRow, ime->commitString()).isEmpty()) {
                tellRefusedKeys(m_activeCol, m_activeRow, ime->commitString(), QString());
                return true;
            }
            if (!m_editing && !startEdit(nullptr))
                return true;
            if (m_comboEdit) {
                if (!m_combo->isEditable())
                    comboSearch(ime->commitString());
                return true;
            }
            m_editor->clear();
            QApplication::sendEvent(m_editor, event);
            return true;
        }
        if (watched == m_combo && event->type() == QEvent::InputMethod && m_editing &&
            m_comboEdit && !m_combo->isEditable()) {
            // Composed text searches a fixed list as typed keys do.
            comboSearch(static_cast<QInputMethodEvent*>(event)->commitString());
            return true;
        }
        if (watched == m_editor && event->type() == QEvent::InputMethod && m_editing &&
            !m_comboEdit && takesDigits(m_editCol, m_editRow)) {
            // Composed text reaches a cell of digits as the half-width
            // characters it stands for, without what cannot form a number.
            auto* ime = static_cast<QInputMethodEvent*>(event);
            const QString taken = typedForCell(m_editCol, m_editRow, ime->commitString());
            const int limit = lengthLimit(m_editCol, m_editRow);
            const int room = limit <= 0 ? INT_MAX
                                        : limit - int(m_editor->text().size()) +
                                              int(m_editor->selectedText().size());
            if (!taken.isEmpty() && room > 0)
                m_editor->insert(taken.left(room));
            if (taken.size() > std::max(room, 0))
                tellLengthCut(limit);
            else
                tellRefusedKeys(m_editCol, m_editRow, ime->commitString(), taken);
            return true;
        }
        if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            const QModelIndex i = m_view->indexAt(me->position().toPoint());
            if (m_editing)
                endEdit(true);
            if (me->button() == Qt::RightButton) {
                const QPoint p = m_view->viewport()->mapTo(this, me->position().toPoint());
                emit evRightClick(1, i.isValid() ? i.column() + 1 : 0,
                                  i.isValid() ? i.row() + 1 : 0, p.x() * TwipsPerPixel,
                                  p.y() * TwipsPerPixel);
                return true;
            }
            if (i.isValid() &&
                m_model->cell(i.column() + 1, i.row() + 1).format.type == CellTypeCheckBox) {
                if (userMoveTo(i.column() + 1, i.row() + 1) ||
                    (m_activeCol == i.column() + 1 && m_activeRow == i.row() + 1))
                    toggleCheck(m_activeCol, m_activeRow);
            }
        }
        if (event->type() == QEvent::Resize && watched == m_view->viewport() && m_editing)
            placeEditor();
    } catch (const std::exception&) {
        // No error may leave an event handler; the grid stays as it is.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Spread::onFocusChanged(QWidget* old, QWidget* now)
{
    if (!now && m_editing && owns(old)) {
        // A widget of ours that held the keyboard is going away (the line of
        // a list cell that stops taking free text): the edit goes on.
        QTimer::singleShot(0, this, [this] {
            if (m_editing && !QApplication::focusWidget())
                editorWidget()->setFocus();
        });
        return;
    }
    const bool inside = owns(now);
    if (inside == m_hasFocus)
        return;
    m_hasFocus = inside;
    m_view->viewport()->update();
    if (inside) {
        emit evGotFocus();
    } else {
        Q_UNUSED(old);
        endEdit(true);
        if (!m_retainSelBlock)
            ClearSelection();
        emit evLostFocus();
    }
}

} // namespace grid
