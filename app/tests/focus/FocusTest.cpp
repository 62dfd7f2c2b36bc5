// What the entry forms do when a head control gets the focus, on the forms
// of one job, in the running program's main window, offscreen: the measurer
// lists (and the history lists beside them) clear the tolerance limits a grid
// left in the status bar, and a head control that gets the focus, by the
// keyboard or by a click, is brought into the work area's view.

#include "../ProgramDriver.h"

#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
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
