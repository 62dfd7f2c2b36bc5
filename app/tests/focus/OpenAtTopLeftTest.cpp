// Every entry form of a job opened every way a user opens one, in the
// running program's main window, offscreen, with a work area smaller than
// the forms: the form shows its top left (the work area's bars at their
// start, the form's corner at the work area's corner), and a click where
// the form's first grid shows its first cell, then a number and Enter, puts
// the number into that cell and, once the sheet is left, into the data file.
// The measurer box at a form's top right used to take the keyboard from a
// click on the node and scroll the work area to it, so that a click meant
// for station 1 landed in station 6.

#include "forms/testing/MenuClicks.h"
#include "../FormWalk.h"
#include "../ProgramDriver.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "vb/Conversions.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class OpenAtTopLeft : public programtest::ProgramFixture
{
protected:
    OpenAtTopLeft() : ProgramFixture("velkan-topleft") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
    }
    shell::TreeView& tree() { return *window->reportTree(); }
    QWidget& workArea() { return *window->workArea()->viewport(); }
    QScrollBar& bar(const char* name) { return *window->findChild<QScrollBar*>(QString::fromLatin1(name)); }

    // A real click on the node's text.
    void clickNode(const std::string& key)
    {
        shell::TreeNode* node = tree().node(key);
        ASSERT_NE(node, nullptr) << key;
        tree().scrollToItem(node);
        QApplication::processEvents();
        const QRect at = tree().visualItemRect(node);
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, at.center());
        QApplication::processEvents();
    }
    // The node reached from its neighbour with an arrow key, the keyboard in
    // the tree.
    void arriveByKey(const std::string& key)
    {
        shell::TreeNode* node = tree().node(key);
        ASSERT_NE(node, nullptr) << key;
        QTreeWidgetItem* above = tree().itemAbove(node);
        QTreeWidgetItem* below = tree().itemBelow(node);
        ASSERT_TRUE(above || below);
        tree().setFocus(Qt::OtherFocusReason);
        tree().setCurrentItem(above ? above : below);
        QApplication::processEvents();
        QTest::keyClick(&tree(), above ? Qt::Key_Down : Qt::Key_Up);
        QApplication::processEvents();
        ASSERT_EQ(tree().SelectedItem(), node);
    }
    // A sheet node other than `key`, to leave the sheet for.
    std::string otherNode(const std::string& key)
    {
        for (const std::string& k : chosen)
            if (k != key)
                return k;
        return {};
    }
};

// The first grid a user meets on the form (the highest, then the leftmost,
// of those shown) and its first cell a user types into.
struct FirstCell
{
    grid::Spread* grid = nullptr;
    long col = 0, row = 0;
};

FirstCell firstCell(QWidget& form)
{
    FirstCell best;
    QPoint bestAt;
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        if (!g->isVisibleTo(&form) || !g->isEnabled() || !formwalk::keepsTyped(form, *g))
            continue;
        const auto cell = formwalk::startCell(form, *g);
        if (!cell)
            continue;
        const QPoint at = g->mapTo(&form, QPoint(0, 0));
        if (!best.grid || at.y() < bestAt.y() || (at.y() == bestAt.y() && at.x() < bestAt.x())) {
            best = {g, cell->first, cell->second};
            bestAt = at;
        }
    }
    return best;
}

// Where the cell stands in the work area, as the form shows it now.
QRect cellInWorkArea(QWidget& area, grid::Spread& g, long col, long row)
{
    QTableView& v = *g.view();
    const QRect r = v.visualRect(g.model()->index(int(row - 1), int(col - 1)));
    return QRect(v.viewport()->mapTo(&area, r.topLeft()), r.size());
}

} // namespace

// Each form of a job of every sheet, opened each way in turn: by a click on
// its node, by the arrow keys in the tree, by Enter on its node, by the tool
// bar's 入力, and by coming back to it from another sheet. Each time the
// work area stands at the form's top left; then the form's first cell,
// clicked where it shows and typed, takes the number.
TEST_F(OpenAtTopLeft, EveryFormOpenedAnyWayShowsItsTopLeftAndTakesAClickWhereItShows)
{
    window->resize(640, 480);
    QApplication::processEvents();
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("左上事業"),
                                 QStringLiteral("左上工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_GE(chosen.size(), 20u);

    const struct
    {
        const char* name;
        std::function<void(const std::string&)> open;
    } ways[] = {
        {"a click on its node", [&](const std::string& key) { clickNode(key); }},
        {"the arrow keys in the tree", [&](const std::string& key) { arriveByKey(key); }},
        {"Enter on its node",
         [&](const std::string& key) {
             arriveByKey(key);
             QTest::keyClick(&tree(), Qt::Key_Return);
             QApplication::processEvents();
         }},
        {"the tool bar's 入力",
         [&](const std::string& key) {
             clickNode(key);
             auto* bar = window->findChild<QToolBar*>(QStringLiteral("tlbToolBar"));
             EXPECT_TRUE(formstest::clickToolButton(*bar, bar->findChild<QAction*>(QStringLiteral("Form"))));
         }},
        {"coming back from another sheet",
         [&](const std::string& key) {
             clickNode(otherNode(key));
             clickNode(key);
         }},
    };
    int scrolling = 0, typed = 0;
    std::set<std::string> named;
    for (const std::string& key : chosen) {
        for (const auto& way : ways) {
            SCOPED_TRACE(key + " opened by " + way.name);
            // Another sheet first, so that each way opens the form afresh.
            clickNode(otherNode(key));
            way.open(key);
            // The offscreen window system hands the activation back as a
            // desktop's would after the road.
            window->activateWindow();
            QApplication::processEvents();
            QWidget* form = programtest::shownForm(*window);
            ASSERT_NE(form, nullptr);
            if (!form->isEnabled())
                break;
            QScrollBar& h = bar("hsbForm");
            QScrollBar& v = bar("vsbForm");
            scrolling += h.isEnabled() && h.maximum() > 0;
            EXPECT_EQ(h.value(), h.minimum()) << "the work area is scrolled to the right";
            EXPECT_EQ(v.value(), v.minimum()) << "the work area is scrolled down";
            EXPECT_EQ(form->mapTo(&workArea(), QPoint(0, 0)), QPoint(0, 0))
                << "the form's top left is out of view";
            // The first focus agrees with the first view: a key typed now
            // goes to a control the user sees.
            if (QWidget* keys = QApplication::focusWidget(); keys && form->isAncestorOf(keys)) {
                QWidget* seen = keys;
                for (QWidget* w = keys; w && w != form; w = w->parentWidget())
                    if (qobject_cast<grid::Spread*>(w) || qobject_cast<QComboBox*>(w))
                        seen = w;
                QRect r(seen->mapTo(&workArea(), QPoint(0, 0)), seen->size());
                if (auto* g = qobject_cast<grid::Spread*>(seen)) {
                    QWidget* port = g->view()->viewport();
                    r = QRect(port->mapTo(&workArea(), QPoint(0, 0)), QSize(1, 1));
                }
                EXPECT_TRUE(workArea().rect().contains(r))
                    << "the keyboard is in " << seen->objectName().toStdString()
                    << ", out of the work area's view";
            }

            const FirstCell first = firstCell(*form);
            if (!first.grid)
                continue;
            grid::Spread& g = *first.grid;
            const QRect cell = cellInWorkArea(workArea(), g, first.col, first.row);
            if (!workArea().rect().contains(cell.center()))
                continue; // a form whose first grid stands below the work area's first view
            named.insert(key.substr(0, 4));
            // A click where the cell shows, a number typed and Enter.
            QWidget* under = workArea().childAt(cell.center());
            ASSERT_NE(under, nullptr);
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&workArea(), cell.center()));
            QApplication::processEvents();
            QWidget* keys = QApplication::focusWidget();
            ASSERT_TRUE(keys && formwalk::focusIn(g))
                << g.objectName().toStdString() << " clicked at " << cell.center().x() << ","
                << cell.center().y() << " on " << under->metaObject()->className() << " "
                << under->objectName().toStdString() << " of "
                << (under->parentWidget() && under->parentWidget()->parentWidget()
                        ? under->parentWidget()->parentWidget()->objectName().toStdString()
                        : std::string())
                << ", keys in "
                << (keys ? keys->objectName().toStdString() + " " + keys->metaObject()->className()
                         : std::string("none"));
            const int n = int(&way - ways) + 2;
            QTest::keyClicks(keys, QString::number(n));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(formwalk::shownNumber(g.cellText(first.col, first.row)), std::optional<double>(n))
                << g.objectName().toStdString() << " (" << first.col << "," << first.row
                << ") shows \"" << g.cellText(first.col, first.row).toStdString() << "\"";
            ++typed;
        }
    }
    EXPECT_GT(scrolling, 20) << "the forms were wider than the work area";
    // A170's first grid stands below the first view of so small a work area.
    for (const char* code : {"A020", "A040"})
        EXPECT_TRUE(named.count(code)) << code << "'s first cell was clicked and typed";
    EXPECT_GT(typed, 50);
}

// The sheets the first value went astray on: A020's station 1, clicked where
// the form shows it just after a click on the node, and typed: once the
// sheet is left, the data file holds the number in station 1 and nowhere
// else.
TEST_F(OpenAtTopLeft, AStationClickedAfterTheNodeIsStoredInThatStation)
{
    window->resize(640, 480);
    QApplication::processEvents();
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("測点事業"), QStringLiteral("測点工事"),
        [](const std::string& key) { return key.rfind("A020", 0) == 0 || key.rfind("A030", 0) == 0; },
        chosen);
    std::string a020;
    for (const std::string& k : chosen)
        if (k.rfind("A020", 0) == 0)
            a020 = k;
    ASSERT_FALSE(a020.empty());
    clickNode(otherNode(a020));
    clickNode(a020);
    window->activateWindow();
    QApplication::processEvents();
    QWidget* form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr);
    // The left side's planned height of station 1.
    auto* heights = form->findChild<grid::Spread*>(QStringLiteral("sprBody_1"));
    ASSERT_NE(heights, nullptr);
    // Where station 1 stands in the work area with the form at its top left.
    QTableView& view = *heights->view();
    const QPoint at = view.viewport()->mapTo(
        form, view.visualRect(heights->model()->index(0, 0)).center());
    ASSERT_TRUE(workArea().rect().contains(at)) << "station 1 is out of view";
    QWidget* under = workArea().childAt(at);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&workArea(), at));
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10.000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    clickNode(otherNode(a020)); // the sheet is left: its form stores what it holds

    // Station 1 is counter 1 of the first page.
    Mod_DBIO::AdoRecordset rs;
    ASSERT_EQ(Mod_DBIO::gfOpenRecordset(
                  rs,
                  "SELECT カウンタ, 左横断計画高 FROM T路盤工_砂利_BODY WHERE 左横断計画高 IS NOT NULL",
                  Mod_DBIO::gAdoCon),
              0);
    std::map<long, double> stored;
    for (; rs && !rs->eof(); rs->MoveNext())
        stored[long(vb::CDbl(rs->Fields(0).Value()))] = vb::CDbl(rs->Fields(1).Value());
    EXPECT_EQ(stored, (std::map<long, double>{{1, 10.0}})) << "the value went to another station";
}
