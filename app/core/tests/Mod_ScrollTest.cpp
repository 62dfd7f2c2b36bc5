/*
 * Checks how two scroll bars follow the size of a form and bring a control into view. The work
 * area and the form size together decide whether a bar is needed and how far it goes; the
 * scrolling functions then move the values within those limits. The bars are shared state
 * registered with the module, so each test registers its own pair first and withdraws it
 * afterwards.
 */
#include "GridTestSupport.h"

#include "core/Mod_Scroll.h"

#include <QScrollBar>
#include <gtest/gtest.h>

using namespace Mod_Scroll;

namespace {

// The main window's two bars, work area 10000 x 6000 unless a row says otherwise.
struct Scroll : ::testing::Test
{
    QScrollBar h{Qt::Horizontal};
    QScrollBar v{Qt::Vertical};
    void SetUp() override
    {
        setScrollBars(&h, &v);
        gsSetScrollClient(10000, 6000);
    }
    // The bars die with the fixture, so the module must not keep pointers to them.
    void TearDown() override { setScrollBars(nullptr, nullptr); }
};

TEST_F(Scroll, FormWiderThanTheWorkArea)
{
    gsSetScrollForm(12000, 5000);
    EXPECT_TRUE(h.isEnabled());
    EXPECT_FALSE(h.isHidden());
    // 12000 of form less 10000 of work area leaves 2000 to scroll; the page step is the work area
    // itself.
    EXPECT_EQ(h.maximum(), 2000);
    EXPECT_EQ(h.pageStep(), 10000);
    EXPECT_EQ(h.singleStep(), 400);
    EXPECT_EQ(h.value(), 0);
    EXPECT_FALSE(v.isEnabled());
    EXPECT_TRUE(v.isHidden());

    gsSetScrollClient(13000, 4000); // a resize: the bars follow, the values stay
    h.setValue(1500);
    gsShowScrollBars();
    EXPECT_FALSE(h.isEnabled());
    EXPECT_TRUE(v.isEnabled());
    EXPECT_EQ(v.maximum(), 1000);
    EXPECT_EQ(v.pageStep(), 4000);
}

TEST_F(Scroll, ControlsAreScrolledIntoView)
{
    struct Row
    {
        const char* name;
        long hStart, vStart;
        // The arguments come vertical first, whereas the starts and results are listed horizontal
        // first.
        long top, height, vMode, left, width, hMode;
        long hResult, vResult;
    } rows[] = {
        {"partly right of the view, with margin", 0, 0, 100, 300, 0, 9500, 1000, 0, 580, 0},
        {"above the view goes to its top", 0, 1000, 400, 300, 0, 100, 100, 0, 0, 400},
        {"fits: nothing moves", 500, 1000, 2000, 300, 0, 3000, 500, 0, 500, 1000},
        {"left edge at the position keeps it", 500, 0, 100, 100, 0, 500, 12000, 0, 500, 0},
        {"top at the position scrolls down when its bottom is hidden", 0, 1000, 1000, 7000, 0,
         100, 100, 0, 0, 2080},
        {"beyond the maximum ends at the maximum", 0, 0, 9000, 3000, 0, 13000, 3000, 0, 5000,
         4000},
        {"mode 2 scrolls fully back when the control fits", 3000, 2000, 500, 300, 2, 2000, 500,
         2, 0, 0},
        {"mode 1 scrolls fully on", 0, 0, 8500, 300, 1, 4800, 500, 1, 5000, 4000},
        {"mode 1 leaves what fits to mode 0", 0, 0, 1000, 300, 1, 4000, 500, 1, 0, 0},
        {"other modes scroll to the start", 3000, 2000, 5000, 300, 7, 8000, 500, 9, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The form size has to come first, since a QScrollBar limits setValue to its current
        // range.
        gsSetScrollForm(15000, 10000); // maxima 5000 and 4000
        h.setValue(int(r.hStart));
        v.setValue(int(r.vStart));
        long vMode = r.vMode, hMode = r.hMode;
        gsScrollToControl(r.top, r.height, vMode, r.left, r.width, hMode);
        EXPECT_EQ(h.value(), r.hResult);
        EXPECT_EQ(v.value(), r.vResult);
    }
}

TEST_F(Scroll, DisabledBarsStayAtZero)
{
    gsSetScrollForm(8000, 9000); // only the vertical bar is needed
    // The vertical position is the first argument. The form is narrower than the work area, so the
    // 700 is ignored.
    gsScrollTo(2500, 700);
    EXPECT_EQ(v.value(), 2500);
    EXPECT_EQ(h.value(), 0);
    gsScrollToRect(8000, 900, 9000, 900);
    EXPECT_EQ(h.value(), 0);
    EXPECT_EQ(v.value(), 8000 + 900 - 6000 + 80);
}

} // namespace
