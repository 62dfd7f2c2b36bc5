/*
 * Keeps the sizes of the work area and the form and drives the two scroll bars from them. The
 * client size has to be set before the form size, because gsSetScrollForm sets up the bars from
 * both and returns them to 0. Scroll requests narrow down from gsScrollToControl through
 * gsScrollToRect to gsScrollTo, the one place where a ViewHold stops them. All state is shared by
 * the whole process, so it serves one form at a time.
 */
#include "core/Mod_Scroll.h"

#include "forms/ScrollBar.h"

#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace Mod_Scroll {

namespace {

constexpr long Margin = 80;     // twips left beside a control scrolled into view
constexpr long SmallChange = 400;

long mlngClientWidth = 0;
long mlngClientHeight = 0;
long mlngFormWidth = 0;
long mlngFormHeight = 0;
// QPointer turns null when Qt destroys the bar, so the null checks below also cover a closed main
// window.
QPointer<QScrollBar> hsbForm;
QPointer<QScrollBar> vsbForm;
// A count, not a flag, so nested holds end only with the last one.
int holds = 0;

bool mfNeedScrollH()
{
    return mlngClientWidth < mlngFormWidth;
}

bool mfNeedScrollV()
{
    return mlngClientHeight < mlngFormHeight;
}

// A bar the work area does not need is hidden and disabled; its maximum never
// drops below its minimum of 0.
void setUp(QScrollBar* bar, bool needed, long form, long client, bool resetValue)
{
    if (!bar)
        return;
    bar->setVisible(needed);
    bar->setEnabled(needed);
    if (resetValue) {
        bar->setMinimum(0);
        bar->setSingleStep(SmallChange);
    }
    // The range is the part of the form that does not fit: form 12000 and client 9000 give 3000.
    // When the range shrinks, Qt pulls the current value back into it.
    bar->setMaximum(int(std::max(0L, needed ? form - client : 0L)));
    forms::setLargeChange(*bar, int(std::max(1L, client)));
    if (resetValue)
        bar->setValue(0);
}

} // namespace

void setScrollBars(QScrollBar* h, QScrollBar* v)
{
    hsbForm = h;
    vsbForm = v;
}

void gsSetScrollClient(long width, long height)
{
    mlngClientWidth = width;
    mlngClientHeight = height;
}

void gsSetScrollForm(long width, long height)
{
    mlngFormWidth = width;
    mlngFormHeight = height;
    setUp(hsbForm, mfNeedScrollH(), mlngFormWidth, mlngClientWidth, true);
    setUp(vsbForm, mfNeedScrollV(), mlngFormHeight, mlngClientHeight, true);
}

void gsShowScrollBars()
{
    // Without a form size there is nothing to fit yet.
    if (mlngFormWidth <= 0 || mlngFormHeight <= 0)
        return;
    // Keeps the scroll position, unlike gsSetScrollForm; for use after the work area has changed
    // size.
    setUp(hsbForm, mfNeedScrollH(), mlngFormWidth, mlngClientWidth, false);
    setUp(vsbForm, mfNeedScrollV(), mlngFormHeight, mlngClientHeight, false);
}

ViewHold::ViewHold()
{
    ++holds;
}

ViewHold::~ViewHold()
{
    --holds;
}

bool viewHeld()
{
    return holds > 0;
}

void gsScrollTo(long vertical, long horizontal)
{
    if (holds > 0)
        return;
    // A disabled bar means the form fits that way, so its position is left alone.
    if (vsbForm && vsbForm->isEnabled())
        vsbForm->setValue(int(std::min<long>(vertical, vsbForm->maximum())));
    if (hsbForm && hsbForm->isEnabled())
        hsbForm->setValue(int(std::min<long>(horizontal, hsbForm->maximum())));
}

// Moves as little as needed: a control already in view keeps the position, one before the view is
// brought to its near edge, and one past the far edge is scrolled in with the margin. With the
// view at 0, client 9000, left 8500 and width 1000, h becomes 9500 - 9000 + 80 = 580, capped at
// the maximum.
void gsScrollToRect(long top, long height, long left, long width)
{
    long h = 0, v = 0;
    if (hsbForm && hsbForm->isEnabled()) {
        const long cur = std::abs(hsbForm->value());
        if (left < hsbForm->minimum())
            h = hsbForm->minimum();
        else if (left > cur)
            h = left + width < cur + mlngClientWidth
                    ? cur
                    : std::min<long>(left + width - mlngClientWidth + Margin, hsbForm->maximum());
        else
            h = left;
    }
    if (vsbForm && vsbForm->isEnabled()) {
        const long cur = std::abs(vsbForm->value());
        if (top < vsbForm->minimum())
            v = vsbForm->minimum();
        else if (top < cur)
            v = top;
        else
            v = top + height >= cur + mlngClientHeight
                    ? std::min<long>(top + height - mlngClientHeight + Margin, vsbForm->maximum())
                    : cur;
    }
    gsScrollTo(v, h);
}

// Turns each mode into a target position for gsScrollToRect; the modes are only read.
void gsScrollToControl(long top, long height, long& vMode, long left, long width, long& hMode)
{
    long x = 0, y = 0;
    switch (hMode) {
    case 0: x = left; break;
    case 1:
        x = hsbForm && hsbForm->maximum() - hsbForm->value() < left + width ? mlngFormWidth : left;
        break;
    case 2: x = left + width < mlngClientWidth ? 0 : left; break;
    default: x = 0; break;
    }
    switch (vMode) {
    case 0: y = top; break;
    // The form height as target runs past the end and is capped at the bar's maximum, showing the
    // bottom of the form. With form 12000, client 9000 and top 4000, 8000 is less than 9000, so
    // the view goes to the end.
    case 1: y = mlngFormHeight - top < mlngClientHeight ? mlngFormHeight : top; break;
    // A control that fits on the first screen brings the view back to the top.
    case 2: y = top + height < mlngClientHeight ? 0 : top; break;
    default: y = 0; break;
    }
    gsScrollToRect(y, height, x, width);
}

} // namespace Mod_Scroll
