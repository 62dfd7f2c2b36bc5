// The forms' scroll bar: a small thumb that stands where the view is over
// any range, the large change kept apart from it for clicks in the track,
// Page keys and a view's own page step, the wheel moving its usual lines.

#include "forms/ScrollBar.h"

#include "forms/TestApplication.h"
#include "forms/testing/ScrollBarParts.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

QApplication& app = forms::testApplication();

QRect part(QScrollBar& bar, QStyle::SubControl which)
{
    return formstest::scrollBarPart(bar, which);
}

// A work area of 19745 twips over a form of 25410: the bar's range is the
// 5665 the form is wider, its large change the whole work area.
struct Bar
{
    forms::ScrollBar bar{Qt::Horizontal};
    Bar()
    {
        bar.resize(1000, 16);
        bar.setRange(0, 5665);
        bar.setSingleStep(400);
        forms::setLargeChange(bar, 19745);
        bar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }
};

TEST(ScrollBar, TheThumbIsASmallBlockWhereTheViewIs)
{
    for (int range : {100, 5665, 30000}) {
        Bar b;
        b.bar.setMaximum(range);
        const QRect groove = part(b.bar, QStyle::SC_ScrollBarGroove);
        QRect thumb = part(b.bar, QStyle::SC_ScrollBarSlider);
        EXPECT_EQ(thumb.left(), groove.left()) << range;
        // Shorter than the track beside it, whatever the range: the thumb
        // reads as the thumb.
        EXPECT_LT(thumb.width() * 3, groove.width()) << range;
        b.bar.setValue(range);
        thumb = part(b.bar, QStyle::SC_ScrollBarSlider);
        EXPECT_EQ(thumb.right(), groove.right()) << range;
    }
}

TEST(ScrollBar, ClicksInTheTrackAndPageKeysMoveByTheLargeChange)
{
    Bar b;
    b.bar.setMaximum(50000);
    const QRect groove = part(b.bar, QStyle::SC_ScrollBarGroove);
    QTest::mouseClick(&b.bar, Qt::LeftButton, {}, QPoint(groove.right() - 5, 8));
    EXPECT_EQ(b.bar.value(), 19745);
    QTest::keyClick(&b.bar, Qt::Key_PageDown);
    EXPECT_EQ(b.bar.value(), 39490);
    QTest::keyClick(&b.bar, Qt::Key_PageDown);
    EXPECT_EQ(b.bar.value(), 50000);
    QTest::mouseClick(&b.bar, Qt::LeftButton, {}, QPoint(groove.left() + 5, 8));
    EXPECT_EQ(b.bar.value(), 50000 - 19745);
    // A view that sets its page step sets the large change.
    b.bar.setPageStep(1000);
    EXPECT_EQ(b.bar.largeChange(), 1000);
    b.bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(b.bar.value(), 50000 - 19745 - 1000);
}

TEST(ScrollBar, TheThumbDraggedTakesTheViewAlong)
{
    Bar b;
    const QRect thumb = part(b.bar, QStyle::SC_ScrollBarSlider);
    const QRect groove = part(b.bar, QStyle::SC_ScrollBarGroove);
    QTest::mousePress(&b.bar, Qt::LeftButton, {}, thumb.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(thumb.center() + QPoint(groove.width(), 0)),
                     b.bar.mapToGlobal(QPointF(thumb.center() + QPoint(groove.width(), 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&b.bar, &move);
    QTest::mouseRelease(&b.bar, Qt::LeftButton, {}, thumb.center() + QPoint(groove.width(), 0));
    EXPECT_EQ(b.bar.value(), b.bar.maximum());
}

TEST(ScrollBar, TheWheelMovesItsLinesPerNotch)
{
    Bar b;
    b.bar.setMaximum(50000);
    b.bar.setValue(10000);
    QWheelEvent down(QPointF(8, 8), b.bar.mapToGlobal(QPointF(8, 8)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&b.bar, &down);
    EXPECT_EQ(b.bar.value(), 10000 + QApplication::wheelScrollLines() * 400);
}

} // namespace
