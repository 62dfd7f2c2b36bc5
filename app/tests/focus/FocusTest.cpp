// What the entry forms do when a head control gets the focus, on the forms
// of one job, in the running program's main window, offscreen: the measurer
// lists (and the history lists beside them) clear the tolerance limits a grid
// left in the status bar, and a head control that gets the focus, by the
// keyboard or by a click, is brought into the work area's view; the Tab key
// walks each form's inputs in the order its paper form reads (computed and
// shown-only boxes left out), and the boxes of several lines pass Tab on
// instead of keeping it as a character.

#include "../FormWalk.h"
#include "../ProgramDriver.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class Focus : public programtest::ProgramFixture
{
protected:
    Focus() : ProgramFixture("velkan-focus") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
    }
    // A job holding the sheets `codes` names (every sheet when none are
    // named); the first node of each code.
    std::map<std::string, std::string> makeJob(const std::set<std::string>& codes)
    {
        programtest::runNewJobWizard(
            *window, prompter, QStringLiteral("フォーカス事業"), QStringLiteral("フォーカス工事"),
            [&](const std::string& key) { return codes.empty() || codes.count(key.substr(0, 4)) > 0; },
            chosen);
        std::map<std::string, std::string> nodes;
        for (const std::string& key : chosen)
            nodes.emplace(key.substr(0, 4), key);
        return nodes;
    }
    QWidget* open(const std::string& key)
    {
        programtest::clickNode(*window, key);
        window->activateWindow();
        QApplication::processEvents();
        return programtest::shownForm(*window);
    }
    void focus(QWidget& w, Qt::FocusReason reason = Qt::TabFocusReason)
    {
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
        QApplication::processEvents();
        w.setFocus(reason);
        QApplication::processEvents();
    }
    QWidget& workArea() { return *window->workArea()->viewport(); }
    // The control's rectangle in the work area's view.
    QRect inWorkArea(QWidget& w) { return QRect(w.mapTo(&workArea(), QPoint(0, 0)), w.size()); }
    bool inView(QWidget& w)
    {
        const QRect view = workArea().rect();
        const QRect r = inWorkArea(w);
        // Its whole height, and its start with a few characters' room.
        return r.top() >= view.top() && r.bottom() <= view.bottom() && r.left() >= view.left() &&
               std::min(r.right(), r.left() + 40) <= view.right();
    }
    // Scrolls the work area to the corner farthest from the control, so that
    // the control is out of view where the form is larger than the view.
    void scrollAwayFrom(QWidget& form, QWidget& w)
    {
        auto* v = window->findChild<QScrollBar*>(QStringLiteral("vsbForm"));
        auto* h = window->findChild<QScrollBar*>(QStringLiteral("hsbForm"));
        const QPoint p = w.mapTo(&form, QPoint(0, 0));
        v->setValue(p.y() < form.height() / 2 ? v->maximum() : v->minimum());
        h->setValue(p.x() < form.width() / 2 ? h->maximum() : h->minimum());
        QApplication::processEvents();
    }
};

grid::Spread* focusedGrid()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* g = qobject_cast<grid::Spread*>(w))
            return g;
    return nullptr;
}

// Whether `w` is a grid's or part of one.
bool inGrid(QWidget& w)
{
    for (QWidget* p = &w; p; p = p->parentWidget())
        if (qobject_cast<grid::Spread*>(p))
            return true;
    return false;
}

// The named control of `form` that holds the focus: the focused widget or
// the nearest of its parents that `names` holds (a list's box, a grid's
// view); else the grid or the nearest named widget.
QString focusedControl(QWidget& form, const std::set<QString>& names)
{
    QWidget* f = QApplication::focusWidget();
    for (QWidget* w = f; w && w != &form; w = w->parentWidget())
        if (names.count(w->objectName()))
            return w->objectName();
    if (grid::Spread* g = focusedGrid())
        return g->objectName();
    for (QWidget* w = f; w && w != &form; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return f ? QStringLiteral("(unnamed %1)").arg(QString::fromLatin1(f->metaObject()->className()))
             : QStringLiteral("(none)");
}

// Tab (Shift+Tab when `back`) pressed on the focused widget as often as it
// takes to leave the control that holds the focus: a grid takes Tab from
// cell to cell before the keyboard leaves it.
void pressTab(bool back = false)
{
    grid::Spread* from = focusedGrid();
    for (int i = 0; i < 400; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            return;
        QTest::keyClick(f, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        if (!from || focusedGrid() != from)
            return;
    }
}

struct Walk
{
    const char* sheet;
    // The controls the Tab key visits from the first; the walk ends where a
    // further Tab comes back to the first.
    std::vector<const char*> order;
};

// Whether `text` holds a control character other than a line end.
bool hasControlCharacter(const std::string& text)
{
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\n' && c != '\r') || c == 0x7f)
            return true;
    return false;
}

struct Named
{
    const char* sheet;
    std::vector<const char*> controls;
};

} // namespace

// The forms whose measurer list (and each history list beside it) clears
// the status bar when it gets the focus: a grid's limits must not stay
// beside a name.
TEST_F(Focus, TheMeasurerListsClearTheStatusBar)
{
    const std::vector<Named> rows = {
        {"A020", {"dbcSokutei"}},
        {"A050", {"dbcSokutei"}},
        {"A060", {"dbcSokutei", "dbcSaTanni"}},
        {"A070", {"dbcSokutei"}},
        {"A090", {"dbcLSokutei", "dbcRSokutei"}},
        {"A100", {"dbcSokutei"}},
        {"A110", {"dbcSokutei"}},
        {"A120", {"dbcSokutei"}},
        {"A130", {"dbcSokutei"}},
        {"A140", {"dbcSokutei"}},
        {"A150", {"dbcSokutei", "dbcTitle", "dbcKousyu", "dbcSyubetu"}},
        {"A160", {"dbcSokutei"}},
        {"A180", {"dbcSokutei"}},
        {"A250", {"dbcSokutei"}},
        {"A300", {"dbcSokutei"}},
        {"A350", {"dbcSokutei"}},
    };
    std::set<std::string> codes;
    for (const Named& r : rows)
        codes.insert(r.sheet);
    const auto nodes = makeJob(codes);
    for (const char* sheet : {"A050", "A090", "A150", "A350"})
        ASSERT_TRUE(nodes.count(sheet)) << sheet << ": the job holds the sheet";
    for (const Named& r : rows) {
        SCOPED_TRACE(r.sheet);
        // A sheet the new job's department is not offered is not in the job.
        if (!nodes.count(r.sheet))
            continue;
        QWidget* form = open(nodes.at(r.sheet));
        ASSERT_NE(form, nullptr);
        for (const char* name : r.controls) {
            auto* combo = form->findChild<input::DataCombo*>(QString::fromLatin1(name));
            ASSERT_NE(combo, nullptr) << name;
            for (int p = 1; p <= 3; ++p)
                window->setPanelText(p, QStringLiteral("left over"));
            focus(*combo);
            ASSERT_TRUE(combo->hasFocus()) << name;
            for (int p = 1; p <= 3; ++p)
                EXPECT_EQ(window->panelText(p), QString()) << name << " panel " << p;
        }
    }
}

// The head controls come into view when they get the focus, wherever the
// work area was scrolled: every form's measurer list, and the boxes each
// form names here.
TEST_F(Focus, AFocusedHeadControlComesIntoView)
{
    const std::vector<Named> rows = {
        {"A050", {"txtRosen", "numHabain", "numcdefSekkei"}},
        {"A060", {"dbcSaTanni"}},
        {"A090",
         {"txtLKouku", "txtRKouku", "numLHead_0", "numLHead_1", "numLHead_2", "numLHead_8",
          "numLHead_9", "numRHead_0", "numRHead_1", "numRHead_2", "numRHead_8", "numRHead_9",
          "numHyodoPlan"}},
        {"A170", {"txtKojimei", "txtKojibasho", "txtUkeoi", "txtKantoku", "dateStart", "dateEnd"}},
        {"A350", {"txtHead", "numHyodo", "numKousaku"}},
    };
    std::map<std::string, std::vector<const char*>> named;
    for (const Named& r : rows)
        named[r.sheet] = r.controls;
    // A work area smaller than the forms, so that they scroll.
    window->resize(640, 480);
    QApplication::processEvents();
    const auto nodes = makeJob({});
    int scrolled = 0;
    for (const auto& [code, key] : nodes) {
        SCOPED_TRACE(code);
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr);
        if (!form->isEnabled())
            continue;
        std::vector<QWidget*> controls;
        for (auto* combo : form->findChildren<input::DataCombo*>())
            if (combo->objectName().contains(QStringLiteral("Sokutei")) && combo->isVisibleTo(form))
                controls.push_back(combo);
        for (const char* name : named[code]) {
            auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(w, nullptr) << name;
            controls.push_back(w);
        }
        for (QWidget* w : controls) {
            const std::string name = w->objectName().toStdString();
            scrollAwayFrom(*form, *w);
            scrolled += !inView(*w);
            focus(*w);
            ASSERT_TRUE(w->hasFocus()) << name;
            EXPECT_TRUE(inView(*w)) << name << " by the keyboard";
            // A click finds it as the keyboard does (a list that takes no
            // typing opens its list to a click instead).
            auto* combo = qobject_cast<QComboBox*>(w);
            if (combo && !combo->lineEdit())
                continue;
            scrollAwayFrom(*form, *w);
            if (QWidget* f = QApplication::focusWidget())
                f->clearFocus();
            QApplication::processEvents();
            // A list is clicked in its text, where a click opens no list.
            QWidget* target = combo && combo->lineEdit() ? combo->lineEdit() : w;
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
            QApplication::processEvents();
            EXPECT_TRUE(inView(*w)) << name << " by a click";
        }
    }
    EXPECT_GT(scrolled, 10) << "the rows were out of view before the focus";
}

// The active cell of a grid, in the work area's view; the grid's first
// shown cell for an active cell in a hidden column or row.
QRect activeCellIn(QWidget& area, grid::Spread& g)
{
    QTableView* v = g.view();
    QModelIndex index = g.model()->index(int(g.ActiveRow() - 1), int(g.ActiveCol() - 1));
    if (g.isColHidden(g.ActiveCol()) || g.isRowHidden(g.ActiveRow()))
        index = v->indexAt(QPoint(1, 1));
    const QRect cell = v->visualRect(index).intersected(v->viewport()->rect());
    return cell.isEmpty() ? QRect() : QRect(v->viewport()->mapTo(&area, cell.topLeft()), cell.size());
}

// Every grid of every form of a work area smaller than the forms: the work
// area scrolled away from the grid's active cell, the grid takes the
// keyboard (as the forms' Enter and arrows hand it on, or Tab): the work
// area brings the active cell into view.
TEST_F(Focus, AGridTakingTheKeyboardBringsItsActiveCellIntoView)
{
    window->resize(640, 480);
    QApplication::processEvents();
    const auto nodes = makeJob({});
    int scrolled = 0;
    std::set<std::string> forms;
    const auto cellInView = [&](grid::Spread& g) {
        const QRect r = activeCellIn(workArea(), g);
        return !r.isEmpty() && workArea().rect().contains(r);
    };
    for (const auto& [code, key] : nodes) {
        SCOPED_TRACE(code);
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr);
        if (!form->isEnabled())
            continue;
        for (grid::Spread* g : form->findChildren<grid::Spread*>()) {
            if (!g->isVisibleTo(form) || !g->isEnabled() || g->MaxRows() < 1 || g->MaxCols() < 1 ||
                g->view()->viewport()->height() < 4)
                continue;
            const std::string name = g->objectName().toStdString();
            if (QWidget* f = QApplication::focusWidget())
                f->clearFocus();
            QApplication::processEvents();
            scrollAwayFrom(*form, *g);
            if (cellInView(*g))
                continue; // the form fits the work area this way
            ++scrolled;
            forms.insert(code);
            focus(*g);
            QApplication::processEvents();
            if (!formwalk::focusIn(*g))
                continue; // a grid that passes the keyboard on
            const QRect r = activeCellIn(workArea(), *g);
            EXPECT_TRUE(cellInView(*g)) << name << " (" << g->ActiveCol() << "," << g->ActiveRow()
                                        << ") is out of the work area's view: at " << r.x() << ","
                                        << r.y() << " " << r.width() << "x" << r.height()
                                        << " in " << workArea().width() << "x"
                                        << workArea().height();
        }
    }
    EXPECT_GT(scrolled, 10) << "the cells were out of view before the focus";
    for (const char* sheet : {"B090", "A070"})
        EXPECT_TRUE(forms.count(sheet)) << sheet;

    // The schedule report: Enter in the second engineer box hands the
    // keyboard to the item grid's first row, which comes into view.
    QWidget* b090 = open(nodes.at("B090"));
    ASSERT_NE(b090, nullptr);
    auto* engineer = b090->findChild<QLineEdit*>(QStringLiteral("txtGijyutsu_1"));
    auto* items = b090->findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
    ASSERT_TRUE(engineer && items);
    focus(*engineer);
    window->findChild<QScrollBar*>(QStringLiteral("vsbForm"))->setValue(0);
    QApplication::processEvents();
    QTest::keyClick(engineer, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(formwalk::focusIn(*items)) << "Enter goes on to the item grid";
    EXPECT_TRUE(cellInView(*items)) << "item 1 is in view";

    // The channel form: Down from the longitudinal grid's last row goes on
    // in the second grid, Up from its first row comes back; each time the
    // cell that takes the keys is in view.
    QWidget* channel = open(nodes.at("A070"));
    ASSERT_NE(channel, nullptr);
    auto* upper = channel->findChild<grid::Spread*>(QStringLiteral("sprJudanBody_0"));
    auto* lower = channel->findChild<grid::Spread*>(QStringLiteral("sprJudanBody_1"));
    ASSERT_TRUE(upper && lower);
    focus(*upper);
    upper->SetActiveCell(2, upper->MaxRows());
    scrollAwayFrom(*channel, *lower);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_TRUE(formwalk::focusIn(*lower)) << "Down from the last row goes on in the second grid";
    EXPECT_EQ(lower->ActiveRow(), 1);
    EXPECT_TRUE(cellInView(*lower));
    scrollAwayFrom(*channel, *upper);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_TRUE(formwalk::focusIn(*upper)) << "Up from the first row comes back";
    EXPECT_EQ(upper->ActiveRow(), upper->MaxRows());
    EXPECT_TRUE(cellInView(*upper));
}

// The channel form's longitudinal and cross-section grids are wider than a
// small work area: the cell each Enter or arrow moves to comes into view.
TEST_F(Focus, ChannelGridKeysKeepTheActiveCellInView)
{
    window->resize(640, 480);
    QApplication::processEvents();
    const auto nodes = makeJob({"A070"});
    QWidget* channel = open(nodes.at("A070"));
    ASSERT_NE(channel, nullptr);
    const struct
    {
        const char* grid;
        long row;
        int key;
        int presses;
    } walks[] = {{"sprJudanBody_0", 3, Qt::Key_Right, 16},
                 {"sprJudanBody_1", 1, Qt::Key_Right, 15},
                 {"sprJudanBody_1", 1, Qt::Key_Left, 15},
                 {"sprOudanBody", 1, Qt::Key_Right, 19},
                 {"sprOudanBody", 1, Qt::Key_Down, 12}};
    for (const auto& w : walks) {
        auto* g = channel->findChild<grid::Spread*>(QString::fromUtf8(w.grid));
        ASSERT_NE(g, nullptr) << w.grid;
        focus(*g);
        // A walk to the right starts that many cells from the end; the
        // others go on from where it ended.
        if (w.key == Qt::Key_Right)
            g->SetActiveCell(g->MaxCols() - w.presses, w.row);
        for (int k = 0; k < w.presses; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(w.key));
            QApplication::processEvents();
            const QRect r = activeCellIn(workArea(), *g);
            EXPECT_TRUE(!r.isEmpty() && workArea().rect().contains(r))
                << w.grid << " (" << g->ActiveCol() << "," << g->ActiveRow() << ") out of view";
        }
    }
}

// Up to a growing grid's first row brings the grid's headings into view
// with it, not only the row.
TEST_F(Focus, TheFirstRowComesWithItsHeadings)
{
    window->resize(640, 480);
    QApplication::processEvents();
    const auto nodes = makeJob({"A160", "A100"});
    const struct
    {
        const char* sheet;
        long col;
    } forms[] = {{"A160", 5}, {"A100", 5}};
    auto* bar = window->findChild<QScrollBar*>(QStringLiteral("vsbForm"));
    for (const auto& f : forms) {
        SCOPED_TRACE(f.sheet);
        QWidget* form = open(nodes.at(f.sheet));
        ASSERT_NE(form, nullptr);
        auto* g = form->findChild<grid::Spread*>(QStringLiteral("sprBody"));
        ASSERT_NE(g, nullptr);
        focus(*g);
        g->SetActiveCell(f.col, 1);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_GE(g->MaxRows(), 2) << "typing appended the next row";
        g->SetActiveCell(f.col, 2);
        QApplication::processEvents();
        // The grid's top edge, with its headings, just above the view.
        while (g->mapTo(&workArea(), QPoint(0, 0)).y() >= -4 && bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + 1);
            QApplication::processEvents();
        }
        ASSERT_LT(g->mapTo(&workArea(), QPoint(0, 0)).y(), 0) << bar->maximum();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QApplication::processEvents();
        EXPECT_EQ(g->ActiveRow(), 1);
        EXPECT_GE(g->mapTo(&workArea(), QPoint(0, 0)).y(), 0) << "the headings are in view";
    }
}

// The wheel over a form scrolls the work area, over its labels and boxes
// alike; over a grid that scrolls itself it scrolls the grid.
TEST_F(Focus, TheWheelOverTheWorkAreaScrollsIt)
{
    window->resize(640, 480);
    QApplication::processEvents();
    const auto nodes = makeJob({"B090"});
    QWidget* form = open(nodes.at("B090"));
    ASSERT_NE(form, nullptr);
    auto* bar = window->findChild<QScrollBar*>(QStringLiteral("vsbForm"));
    ASSERT_TRUE(bar && bar->isVisible());
    auto wheel = [](QWidget& w, QPoint at, int delta) {
        QWheelEvent e(at, w.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        // As the window system delivers it: what the widget under the mouse
        // does not take goes on to its parents (sendEvent would deliver it
        // as the program's own, to the widget alone).
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(&w, &e);
        QApplication::processEvents();
    };
    int over = 0;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w) ||
            w->findChild<QAbstractScrollArea*>() || inGrid(*w) ||
            qobject_cast<QAbstractScrollArea*>(w->parentWidget()) || !w->findChildren<QWidget*>().isEmpty())
            continue;
        const QRect inArea(w->mapTo(&workArea(), QPoint(0, 0)), w->size());
        if (!workArea().rect().contains(inArea.center()))
            continue;
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
        bar->setValue(bar->maximum() / 2);
        const int before = bar->value();
        wheel(*w, w->rect().center(), -120);
        EXPECT_GT(bar->value(), before) << "the wheel down scrolls the work area down";
        wheel(*w, w->rect().center(), 120);
        EXPECT_EQ(bar->value(), before) << "and up again";
        ++over;
    }
    EXPECT_GT(over, 5);
    // The bar grid scrolls itself; the work area stays.
    auto* bars = form->findChild<grid::Spread*>(QStringLiteral("sprBody_1"));
    ASSERT_NE(bars, nullptr);
    QScrollBar* own = bars->view()->verticalScrollBar();
    ASSERT_GT(own->maximum(), 0) << "the bar grid scrolls";
    bar->setValue(bar->maximum() / 2);
    const int area = bar->value();
    own->setValue(0);
    wheel(*bars->view()->viewport(), bars->view()->viewport()->rect().center(), -120);
    EXPECT_GT(own->value(), 0) << "the grid scrolls";
    EXPECT_EQ(bar->value(), area) << "the work area stays";
}

// A date box of the paving summary takes a click as the keyboard: its whole
// date selected, so a typed date replaces it; a mixture name brought into
// view as it is typed.
TEST_F(Focus, PavingSummaryDatesSelectOnAClickAndNamesComeIntoViewAsTyped)
{
    window->resize(640, 480);
    QApplication::processEvents();
    const auto nodes = makeJob({"A170"});
    ASSERT_TRUE(nodes.count("A170"));
    QWidget* form = open(nodes.at("A170"));
    ASSERT_NE(form, nullptr);
    for (const char* name : {"dateStart", "dateEnd"}) {
        auto* date = form->findChild<input::DateBox*>(QString::fromLatin1(name));
        ASSERT_NE(date, nullptr) << name;
        date->setValue(vb::Variant(std::string("2024/04/01")));
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
        QApplication::processEvents();
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 4, date->height() / 2));
        QApplication::processEvents();
        ASSERT_TRUE(date->hasFocus()) << name;
        EXPECT_EQ(date->selectedText(), date->text()) << name << " selects its whole date";
    }
    auto* mixture = form->findChild<QLineEdit*>(QStringLiteral("txtFuruiName_2"));
    ASSERT_NE(mixture, nullptr);
    focus(*mixture);
    scrollAwayFrom(*form, *mixture);
    ASSERT_FALSE(inView(*mixture)) << "the work area shows another part of the form";
    QTest::keyClick(mixture, Qt::Key_A);
    QApplication::processEvents();
    EXPECT_TRUE(inView(*mixture)) << "the name typed is in view";
}

// Each form's inputs in Tab order from its first: the walk meets no computed
// or shown-only box, goes through a grid cell by cell and leaves it to the
// next input, and comes round to the first again.
TEST_F(Focus, EachFormIsWalkedInItsOrder)
{
    const std::vector<Walk> walks = {
        // A090: the survey's BM height and BS come before the foresight
        // grids (a BM height typed after the measurer once landed in FS1),
        // the computed boxes are skipped, the right half follows the left,
        // the topsoil and levee last.
        {"A090",
         {"txtLKouku", "numLHead_0", "dbcLSokutei", "numLHead_1", "numLHead_2", "numLHead_8",
          "numLHead_9", "sprLBody_0", "sprLBody_1", "sprLBody_2", "sprLBody_3", "txtRKouku",
          "numRHead_0", "dbcRSokutei", "numRHead_1", "numRHead_2", "numRHead_8", "numRHead_9",
          "sprRBody_0", "sprRBody_1", "sprRBody_2", "sprRBody_3", "numHyodoPlan", "sprHyodo",
          "sprKeihan"}},
        // A160: the hidden head controls take no focus.
        {"A160", {"dbcSokutei", "dbcBase_1", "dbcBase_2", "dbcBase_3", "numHead_0", "numHead_1", "sprBody"}},
        // B010: the engineer's kind after the statements.
        {"B010",
         {"txtTeisyutu", "txtSyokumei", "txtHacchu", "numBusuu", "numGoukei", "chkLine_0", "chkLine_1",
          "optGijyutu_0"}},
        // B020: the shown job and company boxes take no focus.
        {"B020", {"txtTeisyutu", "txtSyokumei", "txtHacchu"}},
        // B040: the full-time choice after all the inputs, not where Enter
        // jumps to it; the orderer's name shown from the job is not a stop.
        {"B040",
         {"txtTeisyutu", "txtJigyou", "txtKoujiNaiyou", "txtHYuubin", "txtHAddress", "txtKeiyaku",
          "cboKaisya", "txtMouside1", "txtKanGijyutu", "txtSenGijyutu1", "txtSenSikaku1", "txtTantou1",
          "txtMouside2", "txtMouside3", "txtSikaku", "txtSenGijyutu2", "txtSenSikaku2", "txtTantou2",
          "optSennin_0"}},
        // B060: the items between the supervisor and the person in charge.
        {"B060", {"txtTeisyutu", "txtKantoku1", "sprBody", "txtHoan", "txtKakuninbi"}},
        // B080: the Enter order is the Tab order.
        {"B080",
         {"txtTeisyutu", "txtUkeire", "txtGaiyou", "txtHKikan", "txtKantoku", "txtRenKikan", "txtRenTel",
          "txtUkeoi2", "txtTanTou", "txtTanTel", "txtUnpan", "txtUkeireEtc", "txtUkeireAdd", "txtStart",
          "txtEnd", "txtTutisitu", "numRyou"}},
        // B110: the matter's and the reason's boxes pass Tab on; the item
        // choices after all the texts.
        {"B110",
         {"txtIn_0", "txtIn_1", "txtIn_2", "txtIn_3", "txtHatugi", "txtKantoku1", "txtMemo", "txtTaiou",
          "txtKantoku2", "txtDairinin2", "txtRiyuu", "optKoumoku1_0", "optKoumoku2_0"}},
        // B120: the changes' box passes Tab on, round to the first.
        {"B120", {"txtTeisyutu", "txtSyokumei", "txtHacchu", "txtHoukoku", "txtHenkou"}},
        // B130: the notes' box passes Tab on to the items.
        {"B130", {"txtKijiran", "sprBody"}},
        // B140: the prime contractor's block, the council, both grids.
        {"B140",
         {"txtHacchu", "txtKantoku", "txtKanri", "txtSenmon1", "txtTantou1", "txtSenmon2", "txtTantou2",
          "txtKaityou", "txtFuku", "txtSyoki", "txtMotokata", "sprBody_0", "sprBody_1"}},
    };
    std::set<std::string> codes;
    for (const Walk& w : walks)
        codes.insert(w.sheet);
    const auto nodes = makeJob(codes);
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.sheet);
        ASSERT_TRUE(nodes.count(walk.sheet)) << "the job holds the sheet";
        QWidget* form = open(nodes.at(walk.sheet));
        ASSERT_NE(form, nullptr);
        std::set<QString> names;
        for (const char* n : walk.order)
            names.insert(QString::fromLatin1(n));
        auto* first = form->findChild<QWidget*>(QString::fromLatin1(walk.order.front()));
        ASSERT_NE(first, nullptr) << walk.order.front();
        first->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(focusedControl(*form, names).toStdString(), walk.order.front());
        std::vector<std::string> met = {walk.order.front()};
        for (size_t i = 1; i <= walk.order.size(); ++i) {
            pressTab();
            met.push_back(focusedControl(*form, names).toStdString());
        }
        std::vector<std::string> expected(walk.order.begin(), walk.order.end());
        expected.push_back(walk.order.front());
        EXPECT_EQ(met, expected);
    }
}

// On the lower layers of the road-base sheet the grids the layer above
// keeps are out of the Tab order; the topmost layer walks them.
TEST_F(Focus, RoadBaseLowerLayersSkipTheGridsTheyTakeOver)
{
    makeJob({"A040"});
    int lower = 0;
    for (const std::string& key : chosen) {
        SCOPED_TRACE(key);
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr);
        auto* atu = form->findChild<QWidget*>(QStringLiteral("fraAtu"));
        ASSERT_NE(atu, nullptr);
        if (!atu->isVisibleTo(form))
            continue;
        ++lower;
        std::set<QString> met;
        auto* first = form->findChild<QWidget*>(QStringLiteral("dbcSokutei"));
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const std::set<QString> none;
        for (int i = 0; i < 20; ++i) {
            pressTab();
            met.insert(focusedControl(*form, none));
        }
        EXPECT_FALSE(met.count(QStringLiteral("sprBody_0")));
        EXPECT_FALSE(met.count(QStringLiteral("sprBody_1")));
        EXPECT_TRUE(met.count(QStringLiteral("sprBody_2"))) << "the layer's own grids are walked";
    }
    EXPECT_GT(lower, 0) << "the job holds a lower layer";
}

namespace {

struct LinesRow
{
    const char* sheet;
    const char* box;
    const char* before; // the control Shift+Tab goes back to
    const char* after;  // the control Tab goes on to
    const char* select; // what reads the stored text
};

} // namespace

// The boxes of several lines: Tab and Shift+Tab move the focus on and back
// and leave no character; a pasted tab or control character is not kept
// either; the lines typed and pasted are.
TEST_F(Focus, LinesBoxesPassTabOnAndKeepNoControlCharacter)
{
    const std::vector<LinesRow> boxes = {
        // Each printed a stray box glyph for a kept tab.
        {"B100", "txtNaiyou", "timeEnd", "cmdGetPicture_0", "SELECT 実施内容 FROM TK安全訓練"},
        {"B110", "txtMemo", "txtKantoku1", "txtTaiou", "SELECT メモ FROM TK工事打合せ書"},
        {"B110", "txtRiyuu", "txtDairinin2", "optKoumoku1_0", "SELECT 理由 FROM TK工事打合せ書"},
        {"B120", "txtHenkou", "txtHoukoku", "txtTeisyutu", "SELECT 変更事項 FROM TK下請施工状況変更届"},
        // Stored as it changes, through its data control.
        {"B130", "txtKijiran", "sprBody", "sprBody", "SELECT 記事覧 FROM TK段階確認表_HEAD"},
    };
    std::set<std::string> codes;
    for (const LinesRow& b : boxes)
        codes.insert(b.sheet);
    codes.insert("B020"); // somewhere to go so that the documents save
    const auto nodes = makeJob(codes);
    const QString expected = QStringLiteral("abcde\nfg hi\nj");
    for (const LinesRow& row : boxes) {
        SCOPED_TRACE(std::string(row.sheet) + " " + row.box);
        ASSERT_TRUE(nodes.count(row.sheet));
        QWidget* form = open(nodes.at(row.sheet));
        ASSERT_NE(form, nullptr);
        auto* box = form->findChild<QPlainTextEdit*>(QString::fromLatin1(row.box));
        ASSERT_NE(box, nullptr);
        const std::set<QString> names = {QString::fromLatin1(row.box), QString::fromLatin1(row.before),
                                         QString::fromLatin1(row.after)};
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QStringLiteral("ab"));
        pressTab();
        EXPECT_EQ(focusedControl(*form, names).toStdString(), row.after) << "Tab moves on";
        pressTab(true);
        EXPECT_TRUE(box->hasFocus()) << "Shift+Tab comes back";
        QTest::keyClicks(box, QStringLiteral("cd"));
        pressTab(true);
        EXPECT_EQ(focusedControl(*form, names).toStdString(), row.before) << "Shift+Tab moves back";
        pressTab();
        EXPECT_TRUE(box->hasFocus()) << "Tab comes back";
        QTest::keyClicks(box, QStringLiteral("e"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("f"));
        QGuiApplication::clipboard()->setText(QStringLiteral("g\th\x01i\r\nj"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->toPlainText(), expected);
        pressTab();
        EXPECT_EQ(focusedControl(*form, names).toStdString(), row.after);
        // Leaving the document stores it.
        ASSERT_NE(open(nodes.at("B020")), nullptr);
        Mod_DBIO::AdoRecordset rs;
        ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, row.select, Mod_DBIO::gAdoCon), 0);
        ASSERT_TRUE(rs && !rs->eof());
        const std::string stored = Mod_ValCheck::gfNullToStr(rs->Fields(0).Value());
        EXPECT_FALSE(hasControlCharacter(stored)) << stored;
        EXPECT_EQ(QString::fromStdString(stored).remove(QLatin1Char('\r')), expected);
    }
}

namespace {

// The main window's report tree follows the keys as it follows a click: the
// sheet node reached with Down, End or Home shows its form and leaves the
// keyboard in the tree; a folder node reached so leaves the form shown.
// Enter on a node, or a click, puts the keyboard into the sheet.
class ReportTreeKeys : public programtest::ProgramFixture
{
protected:
    ReportTreeKeys() : ProgramFixture("velkan-treekeys") {}
};

TEST_F(ReportTreeKeys, TheNodeReachedByKeysShowsItsSheet)
{
    showWindow();
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("キー事業"), QStringLiteral("キー工事"),
        [](const std::string& key) { return key.rfind("A010", 0) == 0 || key.rfind("A020", 0) == 0 ||
                                            key.rfind("A030", 0) == 0; },
        chosen);
    ASSERT_GE(chosen.size(), 3u);
    shell::TreeView& tree = *window->reportTree();
    programtest::clickNode(*window, *chosen.begin());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    tree.setFocus();
    QApplication::processEvents();
    // The form of the highlighted sheet node; the one shown before for a folder.
    std::string expected = programtest::shownForm(*window)->objectName().toStdString();
    int sheets = 0;
    for (Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                        Qt::Key_Down, Qt::Key_Up}) {
        ASSERT_EQ(QApplication::focusWidget(), &tree);
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
        shell::TreeNode* node = tree.SelectedItem();
        ASSERT_NE(node, nullptr);
        if (node->Children() == 0) {
            expected = "frm" + node->Key().substr(0, 4);
            ++sheets;
        }
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr);
        // Keys moved the highlight; the form stayed on the clicked sheet.
        EXPECT_EQ(form->objectName().toStdString(), expected) << node->Key();
        // The keyboard stays in the tree: the next key moves on there.
        EXPECT_EQ(QApplication::focusWidget(), &tree) << node->Key() << ": the sheet took the keys";
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    EXPECT_GE(sheets, 3);
    // Enter on a sheet node, and a click on one, put the keyboard into its sheet.
    auto inSheet = [&] {
        QWidget* form = programtest::shownForm(*window);
        QWidget* f = QApplication::focusWidget();
        return form && f && form->isAncestorOf(f);
    };
    shell::TreeNode* sheet = tree.SelectedItem();
    ASSERT_TRUE(sheet && sheet->Children() == 0);
    QTest::keyClick(&tree, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(inSheet()) << "Enter on the node";
    tree.setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(inSheet());
    const QRect at = tree.visualItemRect(sheet);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at.center());
    QApplication::processEvents();
    EXPECT_TRUE(inSheet()) << "a click on the node";
}

} // namespace
