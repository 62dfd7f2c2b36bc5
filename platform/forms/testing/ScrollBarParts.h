#pragma once

// Where a scroll bar's style puts its parts (groove, thumb, ...), in the
// bar's own pixels, as the bar draws and hit-tests them.

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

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

} // namespace formstest
