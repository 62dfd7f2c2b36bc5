#pragma once

// Where a scroll bar's style puts its parts (groove, thumb, ...), in the
// bar's own pixels, as the bar draws and hit-tests them; a thumb dragged
// as a mouse drags it.

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace formstest {

inline QRect scrollBarPart(QScrollBar& bar, QStyle::SubControl which)
{
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar.orientation();
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    opt.upsideDown = bar.invertedAppearance();
    if (bar.orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, which, &bar);
}

// Drags the bar's thumb by `by` pixels along the bar, as a mouse does.
inline void dragThumb(QScrollBar& bar, int by)
{
    const QPoint from = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
    const QPoint to = from + (bar.orientation() == Qt::Horizontal ? QPoint(by, 0) : QPoint(0, by));
    QTest::mousePress(&bar, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), bar.mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
    QApplication::processEvents();
}

} // namespace formstest
