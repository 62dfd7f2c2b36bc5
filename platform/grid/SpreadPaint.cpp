#include "grid/Spread.h"
#include "grid/SpreadPrivate.h"

#include "forms/NumberRange.h"
#include "forms/ScrollBar.h"
#include "forms/TypingLimit.h"
#include "grid/Keys.h"
#include "text/LineBreaks.h"
#include "vb/Conversions.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>

namespace grid {

using namespace detail;

namespace {

// A cell's text as a wrapped cell lays it out: its lines break where a
// printed page breaks them, never inside a number, a counter or a range.
QString brokenAsPrinted(const QString& text)
{
    return QString::fromStdU16String(text::withJoiners(text.toStdU16String()));
}

// The room the style leaves a cell's text on each side.
int textMargin(const QTableView* view)
{
    return view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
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
        const Spread::CellLook look = m_grid->cellLook(index.column() + 1, index.row() + 1);
        if (m_grid->shrinksToFit()) {
            option->font = look.font;
            option->fontMetrics = QFontMetrics(option->font);
        }
        if (look.numberCut)
            option->text = QString::fromLatin1(Spread::CutNumberMark);
        else if (option->features & QStyleOptionViewItem::WrapText)
            option->text = m_grid->wrappedText(index.column() + 1, index.row() + 1, option->text, option->font,
                                               option->rect.width() - 2 * textMargin(m_grid->view()));
    }

    // A cell showing the mark for a number too wide for it gives the whole
    // value as its tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event && event->type() == QEvent::ToolTip && index.isValid() &&
            m_grid->showsCutMark(index.column() + 1, index.row() + 1)) {
            QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view,
                               view->visualRect(index));
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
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

QStyledItemDelegate* detail::newCellDelegate(Spread* grid)
{
    return new CellDelegate(grid);
}

void Spread::setShrinkToFit(bool on)
{
    const Shrink shrink = on ? Shrink::Always : Shrink::Off;
    if (m_shrink == shrink)
        return;
    m_shrink = shrink;
    m_view->viewport()->update();
}

namespace {

// A text that reads as a number: a sign, digits with their separators and
// point, and at most a short unit after them ("-19999998mm", "1900.0%").
bool readsAsNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+\\-\u2212\u00b1]?[0-9,]*\\.?[0-9]+\\s*[^0-9\\s]{0,3}\\s*$"));
    return number.match(text).hasMatch();
}

} // namespace

QFont Spread::cellFont(long col, long row) const
{
    return cellLook(col, row).font;
}

QStringList Spread::shownLines(long col, long row) const
{
    if (col < 1 || row < 1 || col > m_model->columnCount() || row > m_model->rowCount())
        return {};
    const QModelIndex index = m_model->index(int(row - 1), int(col - 1));
    QStyleOptionViewItem option;
    option.initFrom(m_view);
    option.rect = m_view->visualRect(index);
    option.features |= m_view->wordWrap() ? QStyleOptionViewItem::WrapText : QStyleOptionViewItem::None;
    if (const auto* delegate = dynamic_cast<const CellDelegate*>(m_view->itemDelegate()))
        delegate->initStyleOption(&option, index);
    else
        option.text = index.data(Qt::DisplayRole).toString();
    // Laid out as the style draws an item's text: its room is the cell less
    // the style's text margin on each side.
    const int margin = textMargin(m_view);
    QTextLayout layout(option.text, option.font);
    QTextOption textOption;
    textOption.setWrapMode((option.features & QStyleOptionViewItem::WrapText) ? QTextOption::WordWrap
                                                                              : QTextOption::ManualWrap);
    layout.setTextOption(textOption);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(option.rect.width() - 2 * margin);
        lines << option.text.mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).remove(QChar::LineSeparator);
    }
    layout.endLayout();
    return lines;
}

void Spread::breakAsPrinted(PrintedCellLines printedIn)
{
    m_printedIn = std::move(printedIn);
    m_view->viewport()->update();
}

QString Spread::pageLinesText(long col, long row, const QString& text, const QFont& font, int width,
                              bool* known) const
{
    if (known)
        *known = false;
    if (!m_printedIn || text.isEmpty())
        return {};
    const forms::PrintedLines printed = m_printedIn(col, row);
    if (!printed)
        return {};
    const std::vector<QStringList> paragraphs = printed(text);
    if (paragraphs.size() != 1)
        return {};
    if (known)
        *known = true;
    const QFontMetricsF fm(font);
    // Each line whole inside the cell, rounding and all.
    const std::vector<int> starts = forms::printedStarts(
        text, paragraphs.front(), [&](const QString& l) { return fm.horizontalAdvance(l); }, width - 1.0);
    QString out;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : int(text.size());
        if (i > 0)
            out += QChar::LineSeparator;
        out += text.mid(starts[i], end - starts[i]);
    }
    return out;
}

QString Spread::wrappedText(long col, long row, const QString& text, const QFont& font, int width) const
{
    if (const QString lines = pageLinesText(col, row, text, font, width); !lines.isEmpty())
        return lines;
    return brokenAsPrinted(text);
}

bool Spread::showsCutMark(long col, long row) const
{
    return cellLook(col, row).numberCut;
}

Spread::CellLook Spread::cellLook(long col, long row) const
{
    CellLook look{m_view->font(), false};
    const QFont font = look.font;
    if (col < 1 || row < 1 || col > m_model->columnCount() || row > m_model->rowCount())
        return look;
    const QModelIndex index = m_model->index(int(row - 1), int(col - 1));
    const QString text = m_model->data(index, Qt::DisplayRole).toString();
    if (text.isEmpty())
        return look;
    // The text room of a cell: its width less the item view's margin on
    // each side, its whole height.
    const int width = m_view->columnWidth(int(col - 1)) - 2 * 4;
    // less the grid line.
    const int height = m_view->rowHeight(int(row - 1)) - 1;
    if (width <= 0 || height <= 0)
        return look;
    const auto fits = [&](const QFont& f) {
        const QFontMetrics fm(f);
        if (m_view->wordWrap() && height >= 2 * fm.height()) {
            // A cell whose page is known shows the page's lines: a size at
            // which they do not fit is too large.
            bool known = false;
            if (pageLinesText(col, row, text, f, width, &known).isEmpty() && known)
                return false;
            // Laid out in lines as the style draws a wrapped cell.
            QTextLayout layout(wrappedText(col, row, text, f, width), f);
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
        return look;
    if (m_shrink != Shrink::Off) {
        // Sizes in points; a font given in pixels counts at the screen's
        // resolution.
        const double dpi = m_view->logicalDpiY() > 0 ? m_view->logicalDpiY() : 96.0;
        const double base = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / dpi;
        QFont smaller = font;
        for (double pt = base - 0.5; pt >= ShrinkFloorPt - 1e-9; pt -= 0.5) {
            smaller.setPointSizeF(pt);
            if (fits(smaller)) {
                look.font = smaller;
                return look;
            }
        }
        // Too long even at the floor: drawn at the floor, its end cut, where
        // the grid asks for it; else at its own size, showing its start.
        if (m_shrink == Shrink::Always) {
            smaller.setPointSizeF(std::min(base, ShrinkFloorPt));
            look.font = smaller;
        }
    }
    // A number that shows whole at no size shows the mark at the grid's own.
    look.numberCut = readsAsNumber(text);
    if (look.numberCut)
        look.font = font;
    return look;
}

} // namespace grid
