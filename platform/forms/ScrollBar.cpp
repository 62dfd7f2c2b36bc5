#include "forms/ScrollBar.h"

#include <QApplication>
#include <QWheelEvent>

#include <algorithm>

namespace forms {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    m_largeChange = pageStep();
    keepSmallPageStep();
    // The action has moved the slider by the small page step; the large
    // change replaces that move before the value follows.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action == SliderPageStepAdd)
            setSliderPosition(std::min(maximum(), value() + m_largeChange));
        else if (action == SliderPageStepSub)
            setSliderPosition(std::max(minimum(), value() - m_largeChange));
    });
}

void ScrollBar::setLargeChange(int change)
{
    m_largeChange = std::max(1, change);
    keepSmallPageStep();
}

// Qt draws the thumb as long as the page step beside the range: a step of
// at most an eighth of the range keeps the thumb a small block.
int ScrollBar::thumbStep() const
{
    return std::clamp((maximum() - minimum()) / 8, 1, std::max(1, singleStep()));
}

void ScrollBar::keepSmallPageStep()
{
    if (pageStep() == thumbStep())
        return;
    m_keeping = true;
    setPageStep(thumbStep());
    m_keeping = false;
}

void ScrollBar::sliderChange(SliderChange change)
{
    if (!m_keeping && (change == SliderStepsChange || change == SliderRangeChange) &&
        pageStep() != thumbStep()) {
        // A page step set from outside is the large change.
        if (change == SliderStepsChange && pageStep() > singleStep())
            m_largeChange = pageStep();
        keepSmallPageStep();
    }
    QScrollBar::sliderChange(change);
}

// The wheel moves the usual lines per notch; Qt would hold it to the page
// step, which is only the small change here.
void ScrollBar::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    int steps = orientation() == Qt::Horizontal && delta.x() != 0 ? delta.x() : delta.y();
    if (steps == 0 || event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        QScrollBar::wheelEvent(event);
        return;
    }
    const int lines = steps * QApplication::wheelScrollLines() / 120;
    const int move = std::clamp(lines * singleStep(), -m_largeChange, m_largeChange);
    setValue(value() - move);
    event->accept();
}

void setLargeChange(QScrollBar& bar, int change)
{
    if (auto* own = dynamic_cast<ScrollBar*>(&bar))
        own->setLargeChange(change);
    else
        bar.setPageStep(change);
}

} // namespace forms
