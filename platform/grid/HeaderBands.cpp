/*
 * Replaces the grid's column header with one painted from a computed list of rectangles, and lays
 * a caption label over the corner button. One routine works out the heading cells, and both the
 * painting and the query for callers use it, so what is reported is what is drawn. Installing the
 * header reads the widths and hidden flags off the old header first and puts them on the new one
 * once the view has taken it. The caption is found again by its object name, so setting it twice
 * changes the text instead of adding a second label.
 */
#include "grid/HeaderBands.h"

#include "grid/Spread.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>

#include <climits>

namespace grid {

namespace {

// Band columns count from 1 and header sections from 0, so column c is section c - 1 throughout.
class BandedHeader : public QHeaderView
{
public:
    // A line count below 1 becomes 1, so the covered list in cells() has at least one element.
    BandedHeader(int lines, std::vector<HeaderBand> bands, int lineHeight, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent), m_lines(std::max(lines, 1)),
          m_bands(std::move(bands)), m_lineHeight(lineHeight)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

    const std::vector<HeaderBand>& bands() const { return m_bands; }

    int lineHeight() const
    {
        // Worked out at each call when no height was given, so it follows the header's current
        // font.
        return m_lineHeight > 0 ? m_lineHeight : fontMetrics().height() + 4;
    }

    QSize sizeHint() const override
    {
        return QSize(QHeaderView::sizeHint().width(), m_lines * lineHeight() + 1);
    }

    // The heading cells as drawn: each band over its shown columns, and
    // each column's own heading in the lines its bands leave below; in the
    // header's coordinates when scrolled to the first column.
    std::vector<HeaderCell> cells() const
    {
        std::vector<HeaderCell> out;
        const int h = lineHeight();
        for (const HeaderBand& b : m_bands) {
            // Hidden columns inside the span are passed over: a band over columns 2 to 4 with 3
            // hidden runs from the left of 2 to the right of 4. With every column hidden x1 stays
            // above x2 and the band gives no cell.
            int x1 = INT_MAX, x2 = INT_MIN;
            for (long c = b.col; c <= b.lastCol && c <= count(); ++c) {
                const int i = int(c - 1);
                if (isSectionHidden(i) || sectionSize(i) <= 0)
                    continue;
                x1 = std::min(x1, sectionPosition(i));
                x2 = std::max(x2, sectionPosition(i) + sectionSize(i));
            }
            if (x1 < x2)
                out.push_back({QRect(x1, b.line * h, x2 - x1, (b.lastLine - b.line + 1) * h), b.text});
        }
        for (int i = 0; i < count(); ++i) {
            if (isSectionHidden(i) || sectionSize(i) <= 0)
                continue;
            // The first run of lines no band of the column covers (a unit
            // band may stand under the column's own heading).
            std::vector<bool> covered(size_t(m_lines), false);
            // Clipped to the heading's own lines, so a band reaching above or below them cannot
            // index outside the list.
            for (const HeaderBand& b : m_bands)
                if (b.col <= i + 1 && i + 1 <= b.lastCol)
                    for (int l = std::max(b.line, 0); l <= b.lastLine && l < m_lines; ++l)
                        covered[size_t(l)] = true;
            int first = 0;
            while (first < m_lines && covered[size_t(first)])
                ++first;
            if (first >= m_lines)
                continue;
            int last = first;
            while (last + 1 < m_lines && !covered[size_t(last + 1)])
                ++last;
            out.push_back({QRect(sectionPosition(i), first * h, sectionSize(i), (last - first + 1) * h),
                           model() ? model()->headerData(i, Qt::Horizontal).toString() : QString()});
        }
        return out;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(viewport());
        p.setFont(font());
        p.fillRect(viewport()->rect(), palette().button());
        // Section positions do not count the scrolling: scrolled by 50 pixels, a cell at 120 is
        // drawn at 70.
        const int shift = -offset();
        for (const HeaderCell& c : cells()) {
            const QRect r = c.rect.translated(shift, 0);
            if (r.right() < 0 || r.left() > viewport()->width())
                continue;
            p.setPen(palette().mid().color());
            // The painter draws an outline one pixel wider and taller than its rectangle, so this
            // keeps the border inside the cell.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(palette().buttonText().color());
            p.drawText(r.adjusted(HeaderCellMargin, 0, -HeaderCellMargin, 0),
                       Qt::AlignCenter | Qt::TextWordWrap, c.text);
        }
    }

private:
    int m_lines;
    std::vector<HeaderBand> m_bands;
    int m_lineHeight;
};

} // namespace

void setHeaderBands(Spread& grid, int lines, std::vector<HeaderBand> bands, int lineHeight)
{
    QTableView& view = *grid.view();
    QHeaderView* old = view.horizontalHeader();
    std::vector<int> sizes;
    std::vector<bool> hidden;
    for (int i = 0; i < old->count(); ++i) {
        sizes.push_back(old->sectionSize(i));
        hidden.push_back(old->isSectionHidden(i));
    }
    auto* header = new BandedHeader(lines, std::move(bands), lineHeight, &view);
    header->setFont(old->font());
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Asked by isHidden(), as a header in a window not yet shown is invisible without being
    // hidden.
    header->setVisible(!old->isHidden());
    // The view lets go of the old header here, so `old` must not be read after this line. The new
    // header gets its sections from the view's model at the same time, which is why the sizes go
    // in afterwards.
    view.setHorizontalHeader(header);
    for (int i = 0; i < header->count() && i < int(sizes.size()); ++i) {
        header->resizeSection(i, sizes[size_t(i)]);
        header->setSectionHidden(i, hidden[size_t(i)]);
    }
    header->setFixedHeight(header->sizeHint().height());
}

std::vector<HeaderCell> headerCells(const Spread& grid)
{
    // The cast gives null for a grid still on its plain header.
    auto* h = dynamic_cast<const BandedHeader*>(grid.view()->horizontalHeader());
    return h ? h->cells() : std::vector<HeaderCell>{};
}

namespace {

// Draws the caption over the grid's corner button and follows its place.
class CornerCaption : public QLabel
{
public:
    CornerCaption(QAbstractButton* corner, const QString& text, QWidget* view)
        : QLabel(text, view), m_corner(corner)
    {
        setObjectName(QStringLiteral("cornerText"));
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
        setFrameShape(QFrame::Box);
        setStyleSheet(QStringLiteral("QLabel { border: 1px solid palette(mid); }"));
        // The button's moves, resizes, shows and hides now reach eventFilter(); the first follow()
        // takes the place it has already.
        corner->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show ||
            e->type() == QEvent::Hide)
            follow();
        // The filter only watches; the button still gets the event.
        return false;
    }

private:
    void follow()
    {
        setGeometry(m_corner->geometry());
        setVisible(m_corner->isVisible() || !m_corner->isHidden());
        raise();
    }
    QAbstractButton* m_corner;
};

} // namespace

void setCornerText(Spread& grid, const QString& text)
{
    QTableView& view = *grid.view();
    if (auto* old = view.findChild<QLabel*>(QStringLiteral("cornerText"), Qt::FindDirectChildrenOnly)) {
        old->setText(text);
        return;
    }
    // The view offers no accessor for its corner button, so it is looked up by type among the
    // direct children. The view is the label's parent and frees it.
    if (auto* corner = view.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        new CornerCaption(corner, text, &view);
}

QString cornerText(const Spread& grid)
{
    auto* l = grid.view()->findChild<QLabel*>(QStringLiteral("cornerText"), Qt::FindDirectChildrenOnly);
    return l ? l->text() : QString();
}

} // namespace grid
