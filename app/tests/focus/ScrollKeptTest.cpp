// The monthly schedule report's grids in the running program's main window,
// offscreen: the focus that enters a grid by its scroll bar keeps the grids
// where the user scrolled them, and lands on a cell the user sees, so that
// the keys typed next go there (they went into item 1's plan row, out of
// sight, and all three grids jumped back to item 1).

#include "../ProgramDriver.h"

#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/testing/ScrollBarParts.h"
#include "grid/Spread.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class ScrollKept : public programtest::ProgramFixture
{
protected:
    ScrollKept() : ProgramFixture("velkan-scrollkept") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
        programtest::runNewJobWizard(
            *window, prompter, QStringLiteral("工程事業"), QStringLiteral("工程工事"),
            [](const std::string& key) { return key.rfind("B090", 0) == 0; }, chosen);
        ASSERT_EQ(chosen.size(), 1u);
        programtest::clickNode(*window, *chosen.begin());
        window->activateWindow();
        QApplication::processEvents();
        form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr);
        for (int i = 0; i < 3; ++i) {
            grids[i] = form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
            ASSERT_NE(grids[i], nullptr) << i;
        }
    }
    grid::Spread& items() { return *grids[0]; }
    grid::Spread& bars() { return *grids[1]; }
    grid::Spread& progress() { return *grids[2]; }

    QWidget* form = nullptr;
    grid::Spread* grids[3] = {};
};

QWidget& keys()
{
    QWidget* w = QApplication::focusWidget();
    EXPECT_NE(w, nullptr);
    return *w;
}

void clickCell(grid::Spread& g, long col, long row)
{
    const QRect at = g.view()->visualRect(g.view()->model()->index(int(row - 1), int(col - 1)));
    QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, at.center());
    QApplication::processEvents();
}

// One notch of the wheel down over the grid's rows.
void wheelDown(grid::Spread& g)
{
    QWidget* port = g.view()->viewport();
    const QPointF at(port->width() / 2, port->height() / 2);
    QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &wheel);
    QApplication::processEvents();
}

// Clicks the bar's track beyond its thumb (a page to the right).
void clickTrack(QScrollBar& bar)
{
    const QRect track = formstest::scrollBarPart(bar, QStyle::SC_ScrollBarAddPage);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, track.center());
    QApplication::processEvents();
}

// The last column the grid shows whole or in part.
long rightCol(grid::Spread& g)
{
    const int i = g.view()->columnAt(g.view()->viewport()->width() - 1);
    return i < 0 ? g.MaxCols() : i + 1;
}

long bottomRow(grid::Spread& g)
{
    const int i = g.view()->rowAt(g.view()->viewport()->height() - 1);
    return i < 0 ? g.MaxRows() : i + 1;
}

} // namespace

// Item 1's 工種 clicked and left with Esc, the item grid wheeled down to its
// last items, then the progress grid's sideways bar used: the three grids
// stay on the last items, the progress grid's current cell is one it
// shows, and a rate typed there lands in that cell, not in item 1's.
TEST_F(ScrollKept, TheFocusEnteringByTheProgressGridsBarKeepsTheGridsWhereTheUserPutThem)
{
    const struct
    {
        const char* name;
        std::function<void(QScrollBar&)> use;
    } ways[] = {
        // The focus the thumb's press gave scrolled the left grid back to its
        // current cell, and all three grids with it.
        {"thumb dragged", [](QScrollBar& bar) { formstest::dragThumb(bar, bar.width() / 3); }},
        // The same through a click in the track.
        {"track clicked", [](QScrollBar& bar) { clickTrack(bar); }},
    };
    // A works start gives the progress grid its 48 months, wider than it
    // shows.
    auto* start = form->findChild<QLineEdit*>(QStringLiteral("txtStart"));
    ASSERT_NE(start, nullptr);
    start->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    prompter.answer(forms::vbYes);
    QTest::keyClicks(&keys(), QStringLiteral("20240401"));
    QTest::keyClick(&keys(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(progress().MaxCols(), 48);

    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        for (grid::Spread* g : grids)
            g->setTopRow(1);
        progress().setLeftCol(1);
        clickCell(items(), 1, 1);
        QTest::keyClick(&keys(), Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_TRUE(items().hasFocus() || items().isAncestorOf(QApplication::focusWidget()));
        for (int n = 0; n < 40 && items().TopRow() < 41; ++n)
            wheelDown(items());
        ASSERT_EQ(items().TopRow(), 41) << "the wheel shows items 41-48";
        ASSERT_EQ(bars().TopRow(), 81);
        ASSERT_EQ(progress().TopRow(), 81);
        // The wheel moves the view only: item 1 stays the item grid's
        // active cell, out of sight.
        EXPECT_EQ(items().ActiveRow(), 1L) << "the wheel moved the item grid's active cell";

        QScrollBar& sideways = *progress().view()->horizontalScrollBar();
        ASSERT_TRUE(sideways.isVisibleTo(form) && sideways.maximum() > 0);
        way.use(sideways);
        EXPECT_GT(progress().LeftCol(), 1L) << "the bar scrolled the months";
        EXPECT_TRUE(progress().isAncestorOf(QApplication::focusWidget()))
            << "the bar's press gives the progress grid the focus";
        EXPECT_EQ(items().TopRow(), 41) << "the item grid jumped back";
        EXPECT_EQ(bars().TopRow(), 81) << "the bar grid jumped back";
        EXPECT_EQ(progress().TopRow(), 81) << "the progress grid jumped back";

        const long col = progress().ActiveCol(), row = progress().ActiveRow();
        EXPECT_TRUE(col >= progress().LeftCol() && col <= rightCol(progress()) &&
                    row >= progress().TopRow() && row <= bottomRow(progress()))
            << "the current cell (" << col << ", " << row << ") is out of sight";
        QTest::keyClicks(&keys(), QStringLiteral("40"));
        QTest::keyClick(&keys(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(progress().cellText(col, row).toDouble(), 40.0)
            << "the rate typed is not in the cell shown as current";
        for (long c = 1; c <= progress().MaxCols(); ++c)
            EXPECT_EQ(progress().cellText(c, 1), QString()) << "item 1's plan row took the rate";
        EXPECT_EQ(items().TopRow(), 41) << "typing moved the grids";
        EXPECT_EQ(progress().TopRow(), 81);
        progress().SetText(col, row, QString());
    }
}
