// Where an edit ends, driven as the user drives a window: keys to the box
// that has them, presses and releases to the window, which hands them to
// what lies under the pointer. A box refusing "bad" puts back its earlier
// text; a place of many (two lines in one frame, as a grid's cells) is left
// by a press on its other line.

#include "forms/EditEnd.h"
#include "forms/TestApplication.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

QApplication& app = forms::testApplication();

// Counts the presses a widget receives.
struct PressCounter : QObject
{
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        presses += e->type() == QEvent::MouseButtonPress;
        return false;
    }
};

struct EditEndFixture : ::testing::Test
{
    std::unique_ptr<QWidget> window;
    QLineEdit* a = nullptr;       // the box typed into
    QLineEdit* b = nullptr;       // another box
    QPushButton* button = nullptr; // takes the focus from a click
    QToolButton* tool = nullptr;   // acts on the box as it is
    QPushButton* off = nullptr;    // disabled
    QLabel* label = nullptr;       // takes no focus, nor does any parent up to the window
    QWidget* panel = nullptr;      // takes the keys from a click, as a drawing does
    QLabel* inPanel = nullptr;     // takes no focus; its panel does
    QWidget* proxy = nullptr;      // outside the box, handing its keys to it
    QWidget* many = nullptr;       // a place of two lines
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    std::map<QWidget*, int> ended;
    std::map<QWidget*, QString> earlier;
    bool endingSeen = false;
    int buttonClicks = 0, toolClicks = 0;
    int finished = 0; // the typed box heard its keys leave (its editing finished)
    PressCounter panelPresses; // as a drawing starts a stroke

    // An ender that refuses "bad", puts back the earlier text and answers
    // Refused; anything else is taken.
    forms::EditEnder enderOf(QLineEdit* box)
    {
        return [this, box] {
            ++ended[box];
            endingSeen = endingSeen || forms::endingEdit();
            if (box->text() != QLatin1String("bad")) {
                earlier[box] = box->text();
                return forms::EditEnd::Taken;
            }
            box->setText(earlier[box]);
            return forms::EditEnd::Refused;
        };
    }

    void SetUp() override
    {
        (void)app;
        window = std::make_unique<QWidget>();
        auto* lay = new QVBoxLayout(window.get());
        a = new QLineEdit(QStringLiteral("12"));
        b = new QLineEdit(QStringLiteral("34"));
        button = new QPushButton(QStringLiteral("button"));
        tool = new QToolButton;
        tool->setText(QStringLiteral("tool"));
        tool->setFocusPolicy(Qt::NoFocus);
        off = new QPushButton(QStringLiteral("off"));
        off->setEnabled(false);
        label = new QLabel(QStringLiteral("label"));
        panel = new QWidget;
        panel->setFocusPolicy(Qt::ClickFocus);
        inPanel = new QLabel(QStringLiteral("in panel"));
        (new QVBoxLayout(panel))->addWidget(inPanel);
        panel->installEventFilter(&panelPresses);
        proxy = new QWidget;
        proxy->setMinimumHeight(20);
        proxy->setFocusPolicy(Qt::ClickFocus);
        many = new QWidget;
        auto* inner = new QVBoxLayout(many);
        first = new QLineEdit(QStringLiteral("56"));
        second = new QLineEdit(QStringLiteral("78"));
        inner->addWidget(first);
        inner->addWidget(second);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(button),
                           static_cast<QWidget*>(tool), static_cast<QWidget*>(off), many,
                           static_cast<QWidget*>(label), panel, proxy})
            lay->addWidget(w);
        proxy->setFocusProxy(a);
        for (QLineEdit* box : {a, b}) {
            earlier[box] = box->text();
            forms::setEditEnder(*box, enderOf(box));
        }
        earlier[first] = first->text();
        // The place of many ends its own edit as the keys leave it; a press
        // on its other line leaves the line typed in.
        forms::setEditEnder(*many, enderOf(first), false, [this](QWidget& target, const QPoint& at) {
            return &target == second && second->rect().contains(at);
        });
        QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
        QObject::connect(tool, &QToolButton::clicked, [this] { ++toolClicks; });
        QObject::connect(a, &QLineEdit::editingFinished, [this] { ++finished; });
        forms::endEditsBeforeClicks();
        window->resize(300, 400);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void press(QWidget* w)
    {
        const QPoint at = w->mapTo(window.get(), w->rect().center());
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    void typeInto(QLineEdit* box, const char* text)
    {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
    }
};

// Each way of leaving the box typed in, with a text it refuses and with one
// it takes: refused, the box keeps the keys with its earlier text offered
// whole and the way does nothing else; taken, the way goes on. A press on a
// button that takes no focus, on a disabled one or on the box itself ends
// nothing.
TEST_F(EditEndFixture, EachWayOfLeavingEndsTheEditWhereEveryPlacesEnds)
{
    enum class Way {
        Tab, PressBox, PressButton, PressTool, PressOff, PressItself, PressLabel, PressPanelLabel, PressProxy,
        ToNothing, Step
    };
    struct Row
    {
        const char* name;
        Way way;
        bool ends;           // the way ends the box's edit
        char goesTo; // where the keys go once the text is taken: a, b, the button (u), the panel (p), nothing (-)
    } rows[] = {
        {"Tab", Way::Tab, true, 'b'},
        {"a press on another box", Way::PressBox, true, 'b'},
        {"a press on a button", Way::PressButton, true,
         'u'},
        {"a press on a tool button", Way::PressTool, false, 'a'},
        {"a press on a disabled button", Way::PressOff, false,
         'a'},
        {"a press on the box itself", Way::PressItself, false,
         'a'},
        {"a press on a label, nothing up to the window taking the keys", Way::PressLabel, false, 'a'},
        {"a press on a label in a panel that takes the keys by a click", Way::PressPanelLabel, true, 'p'},
        {"a press on a widget that hands its keys to the box", Way::PressProxy, false, 'a'},
        // The box hidden or going with its form: it may be half gone.
        {"the keys taken to nothing", Way::ToNothing, false, '-'},
        {"the program's step", Way::Step, true, 'a'},
    };
    for (const Row& row : rows) {
        for (const char* typed : {"bad", "99"}) {
            SCOPED_TRACE(std::string(row.name) + ", " + typed);
            const bool refusing = QByteArray(typed) == "bad";
            a->setText(QStringLiteral("12"));
            earlier[a] = a->text();
            b->setText(QStringLiteral("34"));
            typeInto(a, typed);
            ended.clear();
            buttonClicks = toolClicks = finished = panelPresses.presses = 0;
            forms::EditEnd answer = forms::EditEnd::Taken;
            switch (row.way) {
            case Way::Tab: QTest::keyClick(a, Qt::Key_Tab); break;
            case Way::PressBox: press(b); break;
            case Way::PressButton: press(button); break;
            case Way::PressTool: press(tool); break;
            case Way::PressOff: press(off); break;
            case Way::PressItself: press(a); break;
            case Way::PressLabel: press(label); break;
            case Way::PressPanelLabel: press(inPanel); break;
            case Way::PressProxy: press(proxy); break;
            case Way::ToNothing: a->clearFocus(); break;
            case Way::Step: answer = forms::endEdit(a); break;
            }
            QApplication::processEvents();
            // Taken, a box the keys leave may end again as they go: once
            // at least. Refused, the press or the key goes no further.
            if (row.ends && !refusing)
                EXPECT_GE(ended[a], 1) << "the box's edit ended";
            else
                EXPECT_EQ(ended[a], row.ends ? 1 : 0) << "the box's edit ended";
            EXPECT_EQ(ended[b], 0) << "no other place's edit ended";
            EXPECT_EQ(b->text(), QStringLiteral("34"));
            if (row.way == Way::Step)
                EXPECT_EQ(answer, refusing ? forms::EditEnd::Refused : forms::EditEnd::Taken);
            EXPECT_EQ(toolClicks, row.way == Way::PressTool ? 1 : 0) << "a tool button acts on the box as it is";
            if (row.ends && refusing) {
                EXPECT_EQ(QApplication::focusWidget(), a) << "refused, the box keeps the keys";
                EXPECT_EQ(a->text(), QStringLiteral("12"));
                EXPECT_EQ(a->selectedText(), QStringLiteral("12")) << "its earlier text offered whole";
                EXPECT_EQ(buttonClicks, 0) << "refused, the press does nothing else";
                EXPECT_EQ(panelPresses.presses, 0) << "refused, the press reaches nothing";
            } else {
                QWidget* to = row.goesTo == 'b' ? static_cast<QWidget*>(b)
                              : row.goesTo == 'u' ? static_cast<QWidget*>(button)
                              : row.goesTo == 'p' ? panel
                              : row.goesTo == '-' ? nullptr
                                                  : static_cast<QWidget*>(a);
                EXPECT_EQ(QApplication::focusWidget(), to);
                EXPECT_EQ(a->text(), QString::fromLatin1(typed));
                EXPECT_EQ(buttonClicks, row.way == Way::PressButton ? 1 : 0);
                EXPECT_EQ(panelPresses.presses, row.way == Way::PressPanelLabel ? 1 : 0);
                // Taken, the box hears its keys go as any box does: a line
                // finishes its editing and drops its selection.
                EXPECT_EQ(finished > 0, to != a) << "the box heard its keys leave";
            }
        }
    }
}

// A box hidden or disabled as it holds a refused text (its form switching
// pages, a step of the program) loses the keys as any box does: its edit
// ends and puts back the earlier text, but the keys stay where they went and
// the box, left, keeps no selection.
TEST_F(EditEndFixture, ABoxGoneWhileRefusingTakesNoKeysBack)
{
    const struct
    {
        const char* name;
        void (*gone)(QLineEdit*);
        void (*back)(QLineEdit*);
    } rows[] = {
        {"hidden", [](QLineEdit* box) { box->hide(); }, [](QLineEdit* box) { box->show(); }},
        {"disabled", [](QLineEdit* box) { box->setEnabled(false); }, [](QLineEdit* box) { box->setEnabled(true); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        a->setText(QStringLiteral("12"));
        earlier[a] = a->text();
        typeInto(a, "bad");
        a->selectAll();
        ended.clear();
        row.gone(a);
        QApplication::processEvents();
        EXPECT_EQ(ended[a], 1);
        EXPECT_EQ(a->text(), QStringLiteral("12"));
        EXPECT_NE(QApplication::focusWidget(), a);
        EXPECT_EQ(a->selectedText(), QString()) << "the box, left, keeps no selection";
        row.back(a);
    }
}

// A menu opened over the box typed in (a pop-up of another widget, the main
// window's menu) leaves its edit going on: nothing ends, and the box hears
// its keys go as a line does (its caret stops, its editing finishes); the
// menu closed, the keys are back in the box with its text as typed.
TEST_F(EditEndFixture, AMenuOpenedOverTheBoxLeavesItsEditGoingOn)
{
    for (const char* typed : {"bad", "99"}) {
        SCOPED_TRACE(typed);
        a->setText(QStringLiteral("12"));
        earlier[a] = a->text();
        typeInto(a, typed);
        ended.clear();
        finished = 0;
        QMenu menu(window.get());
        menu.addAction(QStringLiteral("item"));
        menu.popup(button->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), &menu);
        EXPECT_EQ(ended[a], 0) << "a menu ends no edit";
        EXPECT_EQ(finished, 1) << "the box heard its keys go to the menu";
        QTest::keyClick(&menu, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), a);
        EXPECT_EQ(a->text(), QString::fromLatin1(typed));
        EXPECT_EQ(ended[a], 0);
    }
}

// Another window taking the keyboard (the user turning to another window)
// ends the edit as the keys leave; refused, the box puts back its earlier
// text but takes no keyboard back: the other window keeps it.
TEST_F(EditEndFixture, AnotherWindowTakingTheKeyboardKeepsIt)
{
    QWidget other;
    other.resize(120, 80);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    for (const char* typed : {"bad", "99"}) {
        SCOPED_TRACE(typed);
        const bool refusing = QByteArray(typed) == "bad";
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        a->setText(QStringLiteral("12"));
        earlier[a] = a->text();
        typeInto(a, typed);
        ended.clear();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        QTest::qWait(50);
        EXPECT_EQ(ended[a], 1);
        EXPECT_EQ(a->text(), refusing ? QStringLiteral("12") : QString::fromLatin1(typed));
        EXPECT_EQ(QApplication::activeWindow(), &other) << "the other window keeps the keyboard";
    }
}

// A place of many (a grid's cells) is left by a press on another of its
// parts, as its own rule says; a press on the part typed in ends nothing. A
// refusal drops the press: the part pressed never takes the keys.
TEST_F(EditEndFixture, APlaceOfManyIsLeftByAPressOnAnotherOfItsParts)
{
    for (const char* typed : {"bad", "99"}) {
        SCOPED_TRACE(typed);
        const bool refusing = QByteArray(typed) == "bad";
        first->setText(QStringLiteral("56"));
        earlier[first] = first->text();
        typeInto(first, typed);
        ended.clear();
        press(first);
        EXPECT_EQ(ended[first], 0) << "a press on the part typed in ends nothing";
        press(second);
        EXPECT_EQ(ended[first], 1);
        EXPECT_EQ(QApplication::focusWidget(), refusing ? first : second);
        EXPECT_EQ(first->text(), refusing ? QStringLiteral("56") : QString::fromLatin1(typed));
    }
}

// A place of many refusing by a message as the program's step ends its edit
// (a grid's cell as the sheet is left): the message, a window of its own,
// took the keyboard and is gone; the form's window has it back, and the
// keys are in the line typed in, wherever the step was asked.
TEST_F(EditEndFixture, AStepRefusedByAMessageGivesTheKeysBackInAPlaceOfMany)
{
    QWidget message;
    message.resize(120, 80);
    forms::setEditEnder(
        *many,
        [this, &message] {
            ++ended[first];
            if (first->text() != QLatin1String("bad"))
                return forms::EditEnd::Taken;
            message.show();
            message.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&message));
            message.hide();
            QApplication::processEvents();
            first->setText(earlier[first]);
            return forms::EditEnd::Refused;
        },
        false);
    const struct
    {
        const char* name;
        bool wholeWindow; // the step ends every place of the window
    } rows[] = {{"the step on the place", false}, {"the step on the window", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        first->setText(QStringLiteral("56"));
        earlier[first] = first->text();
        typeInto(first, "bad");
        ended.clear();
        EXPECT_EQ(row.wholeWindow ? forms::endEditsIn(*window) : forms::endEdit(many), forms::EditEnd::Refused);
        QTest::qWait(50);
        EXPECT_EQ(ended[first], 1);
        EXPECT_EQ(first->text(), QStringLiteral("56"));
        EXPECT_EQ(QApplication::activeWindow(), window.get()) << "the form's window has the keyboard back";
        EXPECT_EQ(QApplication::focusWidget(), first) << "the keys are in the line typed in";
    }
}

// The program's steps: where no place holds the keys nothing is ended; the
// edits of every place of a window end the one with the keys first and stop
// at the first refusal; while an edit ends, another end asked for is no
// second end.
TEST_F(EditEndFixture, TheProgramsStepsEndThePlacesOfAWindow)
{
    button->setFocus();
    ended.clear();
    EXPECT_EQ(forms::endEdit(), forms::EditEnd::Taken);
    EXPECT_TRUE(ended.empty()) << "a button holds no edit";
    press(label);
    EXPECT_TRUE(ended.empty()) << "nor does a press end one";
    EXPECT_EQ(QApplication::focusWidget(), button);

    b->setText(QStringLiteral("bad"));
    typeInto(a, "99");
    ended.clear();
    EXPECT_EQ(forms::endEditsIn(*window), forms::EditEnd::Refused) << "b refuses though it has no keys";
    EXPECT_GE(ended[a], 1);
    EXPECT_EQ(ended[b], 1);
    EXPECT_EQ(QApplication::focusWidget(), a) << "a place without the keys refusing takes none";

    b->setText(QStringLiteral("34"));
    typeInto(a, "bad");
    ended.clear();
    EXPECT_EQ(forms::endEditsIn(*window), forms::EditEnd::Refused);
    EXPECT_EQ(ended[a], 1);
    EXPECT_EQ(ended[b], 0) << "the first refusal stops the round";
    EXPECT_EQ(a->selectedText(), a->text());

    // The place with the keys is ended first wherever it stands among the
    // window's places, and only when it is one of the places asked for.
    typeInto(b, "bad");
    a->setText(QStringLiteral("bad"));
    ended.clear();
    EXPECT_EQ(forms::endEditsIn(*window), forms::EditEnd::Refused);
    EXPECT_EQ(ended[b], 1);
    EXPECT_EQ(ended[a], 0) << "the place with the keys refused first";
    EXPECT_EQ(QApplication::focusWidget(), b);
    ended.clear();
    EXPECT_EQ(forms::endEditsIn(*many), forms::EditEnd::Taken) << "the box with the keys is no place of it";
    EXPECT_EQ(ended[b], 0);
    EXPECT_EQ(ended[first], 1);
    a->setText(QStringLiteral("12"));
    earlier[a] = a->text();
    typeInto(b, "34");

    typeInto(a, "99");
    ended.clear();
    EXPECT_EQ(forms::endEditsIn(*window), forms::EditEnd::Taken);
    EXPECT_GE(ended[a], 1);
    EXPECT_EQ(ended[b], 1);
    EXPECT_EQ(ended[first], 1) << "a place of many ends too";
    EXPECT_TRUE(endingSeen) << "an ender runs while the edit is ending";
    EXPECT_FALSE(forms::endingEdit()) << "and the ending is over once it answered";
}

} // namespace
