/*
 * Lays out framed bands in rows inside one widget and lets the user rearrange them by their grips.
 * Bands are stored in m_bands by a fixed index, while m_order holds those indexes in display
 * order, so moving a band never changes its index. The setters change this stored state and then
 * call relayout, which places the visible frames, sets the bar's height and emits layoutChanged.
 * Mouse events on the grips arrive through eventFilter, which turns a finished drag into calls of
 * the same public setters.
 */
#include "menubar/CoolBar.h"

#include "forms/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace menubar {

namespace {
constexpr int kGripWidth = 8;
// Integer division: 640 / 15 gives 42 pixels.
constexpr int kMinBandHeight = 640 / 15;
} // namespace

CoolBar::CoolBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CoolBar"));
}

int CoolBar::addBand(QWidget* child, const QString& caption, const QString& key)
{
    Band b;
    b.frame = new QFrame(this);
    static_cast<QFrame*>(b.frame)->setFrameShape(QFrame::StyledPanel);
    b.frame->setObjectName(QStringLiteral("Band_%1").arg(m_bands.size() + 1));
    auto* row = new QHBoxLayout(b.frame);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    b.grip = new QFrame(b.frame);
    b.grip->setObjectName(QStringLiteral("Grip_%1").arg(m_bands.size() + 1));
    static_cast<QFrame*>(b.grip)->setFrameShape(QFrame::VLine);
    b.grip->setFixedWidth(kGripWidth);
    b.grip->setCursor(Qt::SizeAllCursor);
    // The grip has no mouse code of its own; the bar's eventFilter does its dragging.
    b.grip->installEventFilter(this);
    row->addWidget(b.grip);
    b.caption = new QLabel(caption, b.frame);
    // A hidden label gets no room from the row layout, so a band without a caption has no gap
    // there.
    b.caption->setVisible(!caption.isEmpty());
    row->addWidget(b.caption);
    b.child = child;
    if (child) {
        child->setParent(b.frame);
        row->addWidget(child);
        // setParent hides a widget, so the child has to be shown again.
        child->show();
    }
    row->addStretch(1);
    b.key = key;
    m_bands.push_back(b);
    m_order.push_back(int(m_bands.size()));
    relayout();
    return int(m_bands.size());
}

void CoolBar::clear()
{
    // The children go back to the bar's owner, hidden: it decides their end.
    for (Band& b : m_bands) {
        if (b.child) {
            // The child must leave the frame before the delete below, which destroys whatever the
            // frame still parents, grip and caption included.
            b.child->hide();
            b.child->setParent(parentWidget());
        }
        delete b.frame;
    }
    m_bands.clear();
    m_order.clear();
    relayout();
}

QString CoolBar::key(int index) const
{
    return index >= 1 && index <= count() ? m_bands[std::size_t(index - 1)].key : QString();
}

QWidget* CoolBar::child(int index) const
{
    return index >= 1 && index <= count() ? m_bands[std::size_t(index - 1)].child : nullptr;
}

// Reads the band's own flag, not the frame's state on screen, so it can be true while the whole
// bar is hidden.
bool CoolBar::isBandVisible(int index) const
{
    return index >= 1 && index <= count() && m_bands[std::size_t(index - 1)].visible;
}

void CoolBar::setBandVisible(int index, bool visible)
{
    if (index < 1 || index > count())
        return;
    // A hidden band keeps its index and its place in m_order, and comes back where it was.
    m_bands[std::size_t(index - 1)].visible = visible;
    relayout();
}

bool CoolBar::newRow(int index) const
{
    return index >= 1 && index <= count() && m_bands[std::size_t(index - 1)].newRow;
}

void CoolBar::setNewRow(int index, bool on)
{
    if (index < 1 || index > count())
        return;
    m_bands[std::size_t(index - 1)].newRow = on;
    relayout();
}

double CoolBar::bandWidth(int index) const
{
    if (index < 1 || index > count())
        return 0;
    const Band& b = m_bands[std::size_t(index - 1)];
    return forms::pixelsToTwips(b.widthPx > 0 ? b.widthPx : naturalWidth(b));
}

void CoolBar::setBandWidth(int index, double twips)
{
    if (index < 1 || index > count())
        return;
    // A result of 0 or less puts the band back to its natural width. The minimum width is not
    // applied here but in relayout.
    m_bands[std::size_t(index - 1)].widthPx = int(std::lround(twips / forms::TwipsPerPixelX));
    relayout();
}

void CoolBar::setMinWidth(int index, int pixels)
{
    if (index < 1 || index > count())
        return;
    m_bands[std::size_t(index - 1)].minWidthPx = pixels;
    relayout();
}

int CoolBar::position(int index) const
{
    const auto it = std::find(m_order.begin(), m_order.end(), index);
    return it == m_order.end() ? 0 : int(it - m_order.begin()) + 1;
}

// The place is counted after the band has been taken out: with order 1, 2, 3, moving band 1 to
// place 3 leaves 2, 3 and gives 2, 3, 1. Places out of range go to the nearest end, and an unknown
// index changes nothing.
void CoolBar::moveBand(int index, int position)
{
    const auto it = std::find(m_order.begin(), m_order.end(), index);
    if (it == m_order.end())
        return;
    m_order.erase(it);
    position = std::clamp(position, 1, int(m_order.size()) + 1);
    m_order.insert(m_order.begin() + (position - 1), index);
    relayout();
}

int CoolBar::naturalWidth(const Band& b) const
{
    const int hint = b.frame->sizeHint().width();
    // The minimum is meant for the content, so the grip and 6 pixels are added: a minimum of 100
    // gives at least 114.
    return std::max(hint, b.minWidthPx + kGripWidth + 6);
}

// Walks the bands in display order with a running x, and y moves down by the tallest band of the
// row just finished. In a bar 300 wide, bands of 200, 80 and 50 put the third in a second row, as
// 280 + 50 exceeds 300. The first visible band never wraps, so its newRow flag leaves no empty row
// on top.
void CoolBar::relayout()
{
    const int available = std::max(width(), 1);
    int x = 0, y = 0, rowHeight = 0;
    bool first = true;
    for (int index : m_order) {
        Band& b = m_bands[std::size_t(index - 1)];
        b.frame->setVisible(b.visible);
        if (!b.visible)
            continue;
        const int w = b.widthPx > 0 ? std::max(b.widthPx, b.minWidthPx) : naturalWidth(b);
        const int h = std::max(b.frame->sizeHint().height(), kMinBandHeight);
        // A band that would run past the bar's edge goes on in the next row,
        // whole, as a band that starts its own row does.
        if (!first && (b.newRow || (x > 0 && x + w > available))) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        b.frame->setGeometry(x, y, std::min(w, std::max(available - x, w)), h);
        x += w;
        rowHeight = std::max(rowHeight, h);
        first = false;
    }
    const int height = y + rowHeight;
    const bool changed = height != m_height;
    m_height = height;
    setMinimumHeight(height);
    resize(QWidget::width(), height);
    // With bands present the signal goes out even at the same height, since places or widths may
    // differ; an empty bar reports only a change of height.
    if (changed || !m_bands.empty())
        emit layoutChanged();
}

void CoolBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width may move bands between rows.
    if (width() != m_laidOutWidth) {
        // Stored before relayout, whose own resize can lead back here; the width then matches and
        // the recursion stops.
        m_laidOutWidth = width();
        relayout();
    }
}

int CoolBar::bandAt(const QPoint& barPos) const
{
    // A hidden frame keeps its last geometry, so visibility is tested as well. 0 means no band.
    for (std::size_t i = 0; i < m_bands.size(); ++i)
        if (m_bands[i].visible && m_bands[i].frame->geometry().contains(barPos))
            return int(i) + 1;
    return 0;
}

bool CoolBar::eventFilter(QObject* watched, QEvent* event)
{
    int grip = 0;
    for (std::size_t i = 0; i < m_bands.size(); ++i)
        if (m_bands[i].grip == watched)
            grip = int(i) + 1;
    if (!grip)
        return QWidget::eventFilter(watched, event);
    // The cast holds only for mouse events, so me is used only in the press and release cases.
    auto* me = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (me->button() == Qt::LeftButton) {
            m_dragBand = grip;
            // Positions are taken in the bar's coordinates, because the event's own are relative
            // to the grip.
            m_dragStart = mapFromGlobal(me->globalPosition().toPoint());
            m_dragStartWidth = int(std::lround(bandWidth(grip) / forms::TwipsPerPixelX));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragBand == grip && me->button() == Qt::LeftButton) {
            const QPoint at = mapFromGlobal(me->globalPosition().toPoint());
            m_dragBand = 0;
            const int target = bandAt(at);
            if (at.y() >= m_height) {
                // Below the bar: the band starts a row of its own at the end.
                moveBand(grip, count());
                setNewRow(grip, true);
            } else if (target && target != grip) {
                // The band takes the target's place: with order 1, 2, 3, dropping 3 on 1 gives 3,
                // 1, 2.
                moveBand(grip, position(target));
            } else if (target == grip && at.x() != m_dragStart.x()) {
                // The width changes by the distance dragged: 120 wide, pressed at x 50 and
                // released at 30, gives 100. It stays at 8 or more, as 0 would mean the natural
                // width.
                setBandWidth(grip, forms::pixelsToTwips(std::max(8, m_dragStartWidth + at.x() - m_dragStart.x())));
            }
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace menubar
