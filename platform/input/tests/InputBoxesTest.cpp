#include "InputTestApp.h"

#include "ado/Adodc.h"
#include "ado/Connection.h"
#include "forms/EditEnd.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TypingLimit.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "vb/Format.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <optional>
#include <tuple>

namespace {

// A shown form with the box under test and a second box to move the focus to.
struct Form : ::testing::Test
{
    QWidget form;
    input::TextBox other{&form};
    void show(QWidget& box)
    {
        box.setParent(&form);
        other.move(0, 40);
        form.show();
        form.activateWindow();
        box.setFocus();
        QApplication::processEvents();
    }
    void leave()
    {
        other.setFocus();
        QApplication::processEvents();
    }
};

TEST_F(Form, NumberBoxFormatsRangesAndNull)
{
    input::NumberBox num;
    num.setDisplayFormat("##0.000");
    num.setRange(-100, 100);
    int changes = 0;
    QObject::connect(&num, &input::EditBox::evChange, [&] { ++changes; });
    show(num);
    QTest::keyClicks(&num, "12.5");
    leave();
    EXPECT_EQ(num.Value(), vb::Variant(12.5));
    EXPECT_EQ(num.text(), "12.500"); // display form without the focus
    num.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(num.text(), "12.5"); // the bare value while editing

    num.selectAll();
    QTest::keyClicks(&num, "500"); // out of range: refused, the value stays
    leave();
    EXPECT_EQ(num.Value(), vb::Variant(12.5));
    // Told by a message box, the box takes the keys back with the refused
    // text selected for the mended one, which replaces it.
    EXPECT_TRUE(num.hasFocus());
    EXPECT_EQ(num.text(), "500");
    EXPECT_EQ(num.selectedText(), "500");
    QTest::keyClicks(&num, "12.5");
    leave();
    EXPECT_EQ(num.text(), "12.500");

    num.setFocus();
    num.selectAll();
    QTest::keyClick(&num, Qt::Key_Delete);
    leave();
    EXPECT_TRUE(num.Value().isNull());
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(num.setValue(vb::Variant("abc")));
    EXPECT_FALSE(num.setValue(vb::Variant(500.0))) << "a number outside the range is no value of the box";
    EXPECT_TRUE(num.Value().isNull());
}

// What a number box stores is what it shows: a display form without
// decimals keeps a number typed with them rounded to the whole number shown,
// whatever decimals its input form takes.
TEST_F(Form, NumberBoxStoresTheNumberItShows)
{
    const struct
    {
        const char* display;
        const char* input; // "" for none
        const char* typed;
        double stored;
    } rows[] = {
        {"#,##0", "", "12.5", 13.0},
        {"#,##0", "####.##", "12.5", 13.0},
        {"0.0", "", "1.25", 1.3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.display) + " " + row.input);
        input::NumberBox num;
        num.setDisplayFormat(row.display);
        if (*row.input)
            num.setInputFormat(row.input);
        show(num);
        num.show(); // the form was shown before the box joined it
        num.setFocus();
        QApplication::processEvents();
        QTest::keyClicks(&num, row.typed);
        leave();
        EXPECT_EQ(vb::CDbl(num.Value()), row.stored);
        num.setParent(nullptr);
    }
}

// A text box with a length of its own (Qt's maximum length, no typing
// limit given) is given no longer text by the program: it would be cut.
TEST(TextBox, ALengthOfItsOwnRefusesALongerTextGiven)
{
    const struct
    {
        int length;
        const char* given;
        bool taken;
    } rows[] = {{1, "a", true}, {1, "ab", false}, {5, "abcde", true}, {5, "abcdef", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.given) + " into " + std::to_string(row.length));
        input::TextBox box;
        box.setMaxLength(row.length);
        EXPECT_EQ(box.setValue(vb::Variant(row.given)), row.taken);
        EXPECT_EQ(box.text(), row.taken ? QString::fromLatin1(row.given) : QString());
    }
}

// A text refused by a message leaves the box with the keys, showing the
// refused text selected over its unchanged value, whatever ended the edit:
// leaving the box, Enter, or the program's step before another sheet; the
// value typed next replaces it. Left again untouched, the box lets the keys
// go with the value it kept, told once.
TEST_F(Form, ARefusedTextLeavesTheKeysAndShowsItSelectedWhateverEndedTheEdit)
{
    // What the box shows while its message is up: its kept value, so that
    // the message's own window taking the keys ends no second edit.
    struct Watching : forms::ScriptedPrompter
    {
        QLineEdit* box = nullptr;
        QStringList shown;
        int message(const forms::MessageRequest& request) override
        {
            shown << box->text();
            return ScriptedPrompter::message(request);
        }
    } prompter;
    forms::PrompterScope scope(prompter);
    input::NumberBox num;
    prompter.box = &num;
    num.setRange(-100, 100);
    num.setValue(vb::Variant(12.5));
    show(num);
    for (const char* way : {"leaving", "Enter", "the program's step"}) {
        SCOPED_TRACE(way);
        num.setFocus();
        QApplication::processEvents();
        num.selectAll();
        QTest::keyClicks(&num, "500");
        prompter.clear();
        if (way == std::string("leaving"))
            leave();
        else if (way == std::string("Enter"))
            QTest::keyClick(&num, Qt::Key_Return);
        else
            EXPECT_EQ(forms::endEdit(&num), forms::EditEnd::Refused);
        QApplication::processEvents();
        ASSERT_EQ(prompter.questions().size(), 1u);
        EXPECT_EQ(prompter.shown.value(0), "12.5") << "the message stood over the refused text";
        prompter.shown.clear();
        EXPECT_TRUE(num.hasFocus());
        EXPECT_EQ(num.text(), "500");
        EXPECT_EQ(num.selectedText(), "500");
        EXPECT_EQ(vb::CDbl(num.Value()), 12.5);
    }
    // Left again untouched, the kept value stays and the keys go, with no
    // second message; entered again, the box shows its value. The
    // program's step ends the edit so too, the box showing its value.
    prompter.clear();
    EXPECT_EQ(forms::endEdit(&num), forms::EditEnd::Taken);
    EXPECT_EQ(num.text(), "12.5");
    leave();
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_FALSE(num.hasFocus());
    EXPECT_EQ(num.text(), "12.5");
    EXPECT_EQ(vb::CDbl(num.Value()), 12.5);
    num.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(num.text(), "12.5");
    num.selectAll();
    QTest::keyClicks(&num, "500");
    leave();
    EXPECT_TRUE(num.hasFocus());
    // A value the program gives, the same one included, replaces the text.
    num.setValue(vb::Variant(12.5));
    EXPECT_EQ(num.text(), "12.5");
    leave();
    EXPECT_FALSE(num.hasFocus());
    num.setFocus();
    num.selectAll();
    QTest::keyClicks(&num, "500");
    leave();
    EXPECT_TRUE(num.hasFocus());
    // Typing on is the correction: a click puts the caret where it falls
    // instead of offering the value whole again.
    QTest::keyClicks(&num, "50");
    QTest::mouseClick(&num, Qt::LeftButton, {}, QPoint(num.width() - 3, num.height() / 2));
    EXPECT_FALSE(num.hasSelectedText());
    EXPECT_EQ(num.text(), "50");
    leave();
    EXPECT_EQ(vb::CDbl(num.Value()), 50.0);
    // Taken by Enter, the box shows the number as it holds it.
    num.setFocus();
    QApplication::processEvents();
    num.selectAll();
    QTest::keyClicks(&num, "1.50");
    QTest::keyClick(&num, Qt::Key_Return);
    EXPECT_EQ(num.text(), "1.5");
}

// Enter in a box of a dialog: a value refused by a message keeps Enter in
// the box (the dialog stays, to take the mended value); a value taken lets
// Enter go on to the dialog's default button.
TEST(EnterInADialog, GoesOnOnlyWithAValueTheBoxTook)
{
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    const struct
    {
        const char* typed;
        bool refused;
    } rows[] = {{"500", true}, {"50", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        QDialog dialog;
        input::NumberBox num(&dialog);
        num.setRange(-100, 100);
        num.setValue(vb::Variant(12.5));
        QPushButton ok(QStringLiteral("OK"), &dialog);
        ok.move(0, 40);
        ok.setDefault(true);
        QObject::connect(&ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        dialog.activateWindow();
        num.setFocus();
        QApplication::processEvents();
        num.selectAll();
        QTest::keyClicks(&num, row.typed);
        prompter.clear();
        QTest::keyClick(&num, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(prompter.questions().size(), row.refused ? 1u : 0u);
        EXPECT_EQ(dialog.result(), row.refused ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(dialog.isVisible(), row.refused);
        EXPECT_EQ(vb::CDbl(num.Value()), row.refused ? 12.5 : 50.0);
    }
}

// Digits, sign and point typed full-width read as the number; a text that
// is still no number is refused with the box's message and the value stays.
TEST_F(Form, NumberBoxReadsFullWidthNumbersAndTellsOfAText)
{
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    input::NumberBox num;
    num.setRange(-100, 100);
    show(num);
    const struct
    {
        QString typed;
        vb::Variant value;
        int messages;
    } cases[] = {
        {QStringLiteral("１２．５"), vb::Variant(12.5), 0},
        {QStringLiteral("－３"), vb::Variant(-3.0), 0},
        {QStringLiteral("５００"), vb::Variant(-3.0), 1}, // out of range: told of the range
        {QStringLiteral("あ"), vb::Variant(-3.0), 1},
        {QStringLiteral("1a"), vb::Variant(-3.0), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        prompter.clear();
        num.setFocus();
        QApplication::processEvents();
        num.selectAll();
        // As the input method commits what the user composed.
        QInputMethodEvent commit;
        commit.setCommitString(c.typed);
        QApplication::sendEvent(&num, &commit);
        leave();
        EXPECT_EQ(num.Value(), c.value);
        // Refused by a message, the typed text stays before the eyes.
        if (c.messages)
            EXPECT_EQ(num.text(), c.typed) << "the box shows the refused text";
        else
            EXPECT_NE(num.text(), c.typed) << "the box shows its value";
        ASSERT_EQ(int(prompter.questions().size()), c.messages);
        if (c.messages)
            EXPECT_EQ(prompter.last()->text, c.typed == QStringLiteral("５００")
                                                 ? std::string("-100～100の範囲で入力してください。")
                                                 : std::string(input::NumberBox::NotANumberMessage));
    }
}

// The input format bounds what is typed: its integer digits give the
// range of a box without one of its own, and a decimal more than it has is
// refused with the range message; the value shown is taken back unchanged.
TEST_F(Form, NumberBoxKeepsToItsInputFormat)
{
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    const struct
    {
        const char* name;
        const char* input;
        std::optional<std::pair<double, double>> range;
        const char* typed;
        std::optional<double> taken; // nothing: refused, the value stays
        // The cause under the range message; "" when the range is the cause.
        const char* cause = "";
    } cases[] = {
        {"the format's bound", "#####.##", {}, "99999.99", 99999.99},
        {"one past the format's bound", "#####.##", {}, "100000", {}},
        {"the negative bound", "#####.##", {}, "-99999.99", -99999.99},
        // A decimal too many inside the range was told as out of range.
        {"a decimal more", "####.##;;", {}, "1.234", {}, "小数は2桁までしか入力できません。"},
        {"a decimal more, range given", "####.##;;", std::pair{-9999.99, 9999.99}, "1.234", {},
         "小数は2桁までしか入力できません。"},
        {"the range wins over the format", "#####.###", std::pair{0.0, 9999.999}, "10000", {}},
        {"no decimal in a whole-number format", "####0;;", {}, "12.5", {}, "小数は入力できません。"},
        {"a trailing zero is a decimal typed", "#0.00;;", {}, "1.230", {},
         "小数は2桁までしか入力できません。"},
        {"below a range from zero", "###.#", std::pair{0.0, 100.0}, "-5", {}},
        {"full-width digits", "#####.###", {}, "１２．３４５", 12.345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        input::NumberBox num;
        num.setInputFormat(c.input);
        if (c.range)
            num.setRange(c.range->first, c.range->second);
        EXPECT_EQ(num.InputFormat(), c.input);
        num.setValue(vb::Variant(7.0));
        show(num);
        num.show(); // a box added to the shown form is shown by itself
        num.setFocus();
        QApplication::processEvents();
        num.selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(c.typed));
        QApplication::sendEvent(&num, &commit);
        leave();
        EXPECT_EQ(vb::CDbl(num.Value()), c.taken.value_or(7.0));
        if (c.taken) {
            EXPECT_TRUE(prompter.questions().empty());
        } else {
            ASSERT_EQ(int(prompter.questions().size()), 1);
            EXPECT_EQ(prompter.last()->text,
                      num.rangeMessage() + (*c.cause ? std::string("\r\n") + c.cause : ""));
            EXPECT_EQ(prompter.last()->title, "数値チェック");
        }
    }
    // A value with more decimals than the format, given by the program, is
    // taken; the box left unchanged keeps it without a word.
    prompter.clear();
    input::NumberBox num;
    num.setInputFormat("####.##");
    EXPECT_TRUE(num.setValue(vb::Variant(1.23456)));
    show(num);
    num.show();
    num.setFocus();
    QApplication::processEvents();
    leave();
    EXPECT_EQ(vb::CDbl(num.Value()), 1.23456);
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_EQ(num.MaxValue(), 9999.99);
    EXPECT_EQ(num.rangeMessage(), "-9999.99～9999.99の範囲で入力してください。");
}

TEST_F(Form, DateAndTimeBoxes)
{
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    input::DateBox date;
    show(date);
    QTest::keyClicks(&date, "20240105");
    leave();
    EXPECT_EQ(date.text(), "2024/01/05");
    // Each refusal is told, not dropped without a word, with what is wrong.
    const struct
    {
        const char* typed;
        const char* shown; // as the mask shows it
        const char* cause;
    } refusals[] = {
        {"20040231", "2004/02/31", "（2004年2月31日という日はありません）"},
        {"2024", "2024//", "（年月日を2026/04/01 か 20260401 の形で入力してください）"}, // unfinished
        {"20240132", "2024/01/32", "（2024年1月32日という日はありません）"}, // the first month, no such day
        {"20241232", "2024/12/32", "（2024年12月32日という日はありません）"}, // the last month, no such day
        {"20240015", "2024/00/15", "（0月という月はありません）"},
        {"20241301", "2024/13/01", "（13月という月はありません）"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.typed);
        date.setFocus();
        date.selectAll();
        QTest::keyClicks(&date, r.typed);
        prompter.clear();
        leave();
        // The box keeps the keys and shows what was refused, selected.
        EXPECT_TRUE(date.hasFocus());
        EXPECT_EQ(date.text(), r.shown);
        EXPECT_EQ(date.selectedText(), date.displayText()) << "the mask's blanks with it";
        EXPECT_EQ(vb::Format(date.Value(), "yyyy/mm/dd"), "2024/01/05");
        leave(); // untouched: the kept day stays, told once
        EXPECT_FALSE(date.hasFocus());
        EXPECT_EQ(date.text(), "2024/01/05");
        ASSERT_EQ(prompter.questions().size(), 1u);
        EXPECT_EQ(prompter.last()->text, std::string(input::DateBox::NotADateMessage) + "\r\n" + r.cause);
        EXPECT_EQ(prompter.last()->title, input::DateBox::NotADateTitle);
    }
    date.setFocus();
    date.selectAll();
    QTest::keyClick(&date, Qt::Key_Delete);
    leave();
    EXPECT_TRUE(date.Value().isNull());

    // A date given as text (a text column holding one) is shown as the day.
    input::DateBox fromText;
    EXPECT_TRUE(fromText.setValue(vb::Variant("2024/1/5")));
    EXPECT_EQ(fromText.text(), "2024/01/05");

    input::TimeBox time;
    EXPECT_TRUE(time.setValue(vb::Variant("9:30")));
    EXPECT_EQ(time.text(), "09:30");
    EXPECT_FALSE(time.setValue(vb::Variant("25:00")));
    EXPECT_TRUE(time.setValue(vb::Variant::null()));
    EXPECT_TRUE(time.Value().isNull());
    EXPECT_EQ(time.displayText(), "__:__");

    // A time typed that does not exist keeps the earlier one and is told
    // by a message, as a date is: the box keeps the keys, the typed time
    // selected, and the time typed next replaces it.
    show(time);
    time.show(); // the form was shown before the box joined it
    time.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(time.hasFocus());
    QTest::keyClicks(&time, "0930");
    leave();
    prompter.clear();
    for (const char* typed : {"2500", "1275"}) {
        time.setFocus();
        time.selectAll();
        QTest::keyClicks(&time, typed);
        QTest::keyClick(&time, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(time.hasFocus()) << typed;
        EXPECT_EQ(time.selectedText(), time.text()) << typed;
        EXPECT_EQ(QString(time.text()).remove(':').toStdString(), typed);
        EXPECT_EQ(vb::Format(time.Value(), "hh:nn"), "09:30") << typed;
        ASSERT_EQ(prompter.questions().size(), 1u) << typed;
        EXPECT_NE(prompter.last()->text.find(input::TimeBox::NotATimeMessage), std::string::npos);
        prompter.clear();
    }
    QTest::keyClicks(&time, "1015");
    QTest::keyClick(&time, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(vb::Format(time.Value(), "hh:nn"), "10:15") << "the time typed next replaces it";
}

// A key typed over the whole selected value of a date or time box: a
// letter or a sign the mask has no place for goes nowhere and the value
// stays, with nothing asked; a digit, the mask's separator or Backspace
// replace the selection as usual.
TEST_F(Form, AKeyTheMaskRefusesKeepsTheSelectedValue)
{
    struct Row
    {
        bool date;
        QString key;
        Qt::Key code;
        bool kept;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    const Row rows[] = {
        {true, QStringLiteral("a"), Qt::Key_A, true},
        {true, QStringLiteral("Ａ"), Qt::Key_unknown, true},
        {true, QStringLiteral("-"), Qt::Key_Minus, true},
        {false, QStringLiteral("x"), Qt::Key_X, true},
        {true, QStringLiteral("5"), Qt::Key_5, false},
        {true, QStringLiteral("２"), Qt::Key_unknown, false},
        {true, QStringLiteral("/"), Qt::Key_Slash, false},
        {false, QStringLiteral(":"), Qt::Key_Colon, false},
        {true, QStringLiteral("\b"), Qt::Key_Backspace, false},
        // Ctrl+X is a command, whatever text its key brings: it cuts.
        {true, QStringLiteral("x"), Qt::Key_X, false, Qt::ControlModifier},
    };
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key.toStdString());
        input::DateBox date;
        input::TimeBox time;
        input::EditBox& box = r.date ? static_cast<input::EditBox&>(date) : time;
        ASSERT_TRUE(box.setValue(r.date ? vb::Variant(*vb::makeDate(2024, 1, 5)) : vb::Variant("9:30")));
        const QString before = box.text();
        const vb::Variant valueBefore = box.Value();
        show(box);
        box.show(); // the form was shown before the box joined it
        box.setFocus();
        QApplication::processEvents();
        box.selectAll();
        QKeyEvent press(QEvent::KeyPress, r.code, r.modifiers, r.key);
        QApplication::sendEvent(&box, &press);
        QApplication::processEvents();
        EXPECT_EQ(box.text() == before, r.kept) << box.text().toStdString();
        if (r.kept) {
            leave();
            EXPECT_EQ(box.text(), before);
            EXPECT_EQ(box.Value(), valueBefore);
            EXPECT_TRUE(prompter.questions().empty());
        }
        box.setParent(nullptr);
    }
}

// A click anywhere into an empty date or time box, as into its right half,
// starts the typing at the mask's start: the digits typed fill it whole.
TEST_F(Form, AClickIntoAnEmptyMaskTypesFromItsStart)
{
    input::TimeBox time;
    input::DateBox date;
    date.move(0, 80);
    show(time);
    date.setParent(&form);
    date.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    leave();
    for (auto [box, typed, shown] : {std::tuple<input::EditBox*, const char*, const char*>{
                                         &time, "0930", "09:30"},
                                     {&date, "20261210", "2026/12/10"}}) {
        const QPoint rightHalf(box->width() * 3 / 4, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, rightHalf);
        QApplication::processEvents();
        QTest::keyClicks(box, typed);
        leave();
        EXPECT_EQ(box->text(), QString::fromLatin1(shown));
    }
}

// A form that selects a box's whole text when it gets the focus: a click
// into the box keeps that selection, so a number typed next replaces the
// value instead of going in where the click fell. Without such a form the
// click places the caret, as usual.
TEST_F(Form, AClickKeepsTheSelectionTheFocusMade)
{
    for (const bool selects : {true, false}) {
        SCOPED_TRACE(selects ? "selects on focus" : "no selection");
        input::NumberBox num;
        num.setDisplayFormat("##0.000");
        show(num);
        num.setValue(vb::Variant(101.5));
        leave();
        if (selects)
            QObject::connect(&num, &input::EditBox::evGotFocus, [&] { num.selectAll(); });
        QTest::mouseClick(&num, Qt::LeftButton, {}, QPoint(num.width() / 2, num.height() / 2));
        QApplication::processEvents();
        QTest::keyClicks(&num, "7");
        leave();
        if (selects)
            EXPECT_EQ(num.Value(), vb::Variant(7.0));
        else
            EXPECT_NE(num.Value(), vb::Variant(7.0));
    }
}

// A plain line whose whole text the form selects as it gets the keys: the
// click that gave them keeps the selection (the number typed next replaces
// the text); reached by Tab, a later click puts the caret where it falls,
// and a drag across the text selects what it passed over.
TEST_F(Form, AWholeTextSelectedAsTheKeysCameLastsOnlyThroughTheirClick)
{
    struct SelectsOnFocus : QObject
    {
        bool eventFilter(QObject* w, QEvent* e) override
        {
            if (e->type() == QEvent::FocusIn)
                input::selectWholeText(*static_cast<QLineEdit*>(w));
            return false;
        }
    } selects;
    enum class Then { Click, DragOver23 };
    const struct
    {
        const char* name;
        bool byTab;
        Then then;
        const char* selected;
    } rows[] = {
        {"reached by a click", false, Then::Click, "12345"},
        {"reached by Tab, then clicked", true, Then::Click, ""},
        {"reached by Tab, then dragged over 23", true, Then::DragOver23, "23"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLineEdit line(&form);
        line.setText(QStringLiteral("12345"));
        line.move(0, 80);
        line.installEventFilter(&selects);
        line.show();
        show(other);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(other.hasFocus());
        if (row.byTab) {
            QTest::keyClick(&other, Qt::Key_Tab);
            ASSERT_TRUE(line.hasFocus());
            QTest::qWait(20); // the user takes a moment before the click
        }
        if (row.then == Then::Click) {
            QTest::mouseClick(&line, Qt::LeftButton, {}, line.rect().center());
        } else {
            // Between the characters: where the caret stands before 「2」 and after 「3」.
            const auto between = [&line](int at) {
                line.setCursorPosition(at);
                const QRect caret = line.inputMethodQuery(Qt::ImCursorRectangle).toRect();
                return QPoint(caret.center().x(), line.height() / 2);
            };
            const QPoint from = between(1), to = between(3);
            line.setCursorPosition(0);
            QTest::mousePress(&line, Qt::LeftButton, {}, from);
            QTest::mouseMove(&line, to);
            QTest::mouseRelease(&line, Qt::LeftButton, {}, to);
        }
        QApplication::processEvents();
        ASSERT_TRUE(line.hasFocus());
        EXPECT_EQ(line.selectedText(), QString::fromUtf8(row.selected));
        line.removeEventFilter(&selects);
    }
}

TEST_F(Form, KeyDownCanTakeTheKeyAndFocusEventsFire)
{
    input::TextBox box;
    QStringList seen;
    QObject::connect(&box, &input::EditBox::evGotFocus, [&] { seen << "got"; });
    QObject::connect(&box, &input::EditBox::evLostFocus, [&] { seen << "lost"; });
    QObject::connect(&box, &input::EditBox::evKeyDown, [&](int& key, int) {
        if (key == 'X')
            key = 0;
    });
    show(box);
    QTest::keyClicks(&box, "axb");
    leave();
    EXPECT_EQ(box.Value(), vb::Variant("ab"));
    EXPECT_EQ(seen, QStringList({"got", "lost"}));
}

// A data file in `dir` made by `sql`, and a connection to it.
std::shared_ptr<ado::Connection> dataFile(const QTemporaryDir& dir, const char* sql)
{
    const std::string file = dir.filePath("head.mdb").toStdString();
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto con = std::make_shared<ado::Connection>();
    con->Open(file);
    return con;
}

TEST_F(Form, BoundBoxShowsTheRecordAndPutsEditsIntoIt)
{
    QTemporaryDir dir;
    auto con = dataFile(dir, "CREATE TABLE T_HEAD (管理番号 INTEGER, 設計厚 DOUBLE, 測定日 DATETIME);"
                             "INSERT INTO T_HEAD VALUES (1, 5.5, '2024-01-05 00:00:00');");
    ado::Adodc dc;
    dc.ConnectionString = con->ConnectionString();
    dc.RecordSource = "SELECT 管理番号, 設計厚, 測定日 FROM T_HEAD";
    dc.Refresh();

    input::NumberBox num;
    num.setDisplayFormat("0.0");
    num.setDataField("設計厚");
    num.setDataSource(&dc);
    input::DateBox date;
    date.setDataField("測定日");
    date.setDataSource(&dc);
    EXPECT_EQ(num.text(), "5.5");
    EXPECT_EQ(date.text(), "2024/01/05");

    show(num);
    num.selectAll();
    QTest::keyClicks(&num, "7");
    leave();
    // A value the form puts in once the record is shown (a day it works
    // out) goes into the record as a typed one does, told as a change.
    int dateChanges = 0;
    QObject::connect(&date, &input::EditBox::evChange, [&] { ++dateChanges; });
    EXPECT_TRUE(date.setValue(vb::Variant("2024/2/1")));
    EXPECT_EQ(dateChanges, 1);
    dc.Recordset()->Update(); // what the form's update of the data control does
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open("SELECT 設計厚, 測定日 FROM T_HEAD", con);
    EXPECT_EQ(rs->Fields(0).Value(), vb::Variant(7.0));
    EXPECT_EQ(vb::Format(rs->Fields(1).Value(), "yyyy/mm/dd"), "2024/02/01");

    dc.RecordSource = "SELECT 管理番号, 設計厚, 測定日 FROM T_HEAD WHERE 管理番号 = 2";
    dc.Refresh();
    EXPECT_TRUE(num.Value().isNull()); // no record: an empty box
}

// A box given its field before any data control (a form binds it as it
// loads) is a plain box till then: what is typed is taken and kept.
TEST_F(Form, ABoxWithAFieldAndNoDataControlYetKeepsWhatIsTyped)
{
    input::TextBox box;
    box.setDataField("名称");
    show(box);
    QTest::keyClicks(&box, "Kitayama");
    leave();
    EXPECT_EQ(box.Value(), vb::Variant("Kitayama"));
    EXPECT_EQ(box.text(), QStringLiteral("Kitayama"));
}

// A box bound to another data control follows only that one: the first,
// read again, leaves what the user is typing in the box. A number the data
// hold outside the box's range is shown as stored, never lost to the box's
// form.
TEST_F(Form, ABoxBoundAnewFollowsOnlyItsNewControl)
{
    QTemporaryDir dir;
    auto con = dataFile(dir, "CREATE TABLE T_HEAD (管理番号 INTEGER, 設計厚 DOUBLE);"
                             "INSERT INTO T_HEAD VALUES (1, 5.5);"
                             "INSERT INTO T_HEAD VALUES (2, 8.5);"
                             "INSERT INTO T_HEAD VALUES (3, 500);");
    ado::Adodc first, second, outside;
    for (auto [dc, key] : {std::pair{&first, 1}, std::pair{&second, 2}, std::pair{&outside, 3}}) {
        dc->ConnectionString = con->ConnectionString();
        dc->RecordSource = "SELECT 管理番号, 設計厚 FROM T_HEAD WHERE 管理番号 = " + std::to_string(key);
        dc->Refresh();
    }
    input::NumberBox num;
    num.setDataField("設計厚");
    num.setDataSource(&first);
    num.setDataSource(&second);
    EXPECT_EQ(num.text(), "8.5");
    show(num);
    num.selectAll();
    QTest::keyClicks(&num, "7");
    first.Refresh();
    EXPECT_EQ(num.text(), "7") << "the first control read again took the text being typed";
    leave();
    EXPECT_EQ(vb::CDbl(num.Value()), 7.0);

    input::NumberBox ranged;
    ranged.setDisplayFormat("0.0");
    ranged.setRange(0, 100);
    ranged.setDataField("設計厚");
    ranged.setDataSource(&outside);
    EXPECT_EQ(ranged.text(), "500");
    EXPECT_EQ(vb::CDbl(ranged.Value()), 500.0);
}

// A text box or data combo bound to a text field takes no more than the
// field holds, and says so as any box with a limit does; a smaller limit
// of its own stays, and a longer text the data holds is shown whole. A
// box without a limit of its own took what the field could not hold.
TEST_F(Form, ABoundTextBoxTakesNoMoreThanItsFieldHolds)
{
    QTemporaryDir dir;
    auto con = dataFile(dir, "CREATE TABLE T_HEAD (管理番号 INTEGER, 耕区 VARCHAR(6), 名称 VARCHAR(6), "
                             "測定者 VARCHAR(6), 備考 LONGTEXT);"
                             "INSERT INTO T_HEAD VALUES (1, '', 'ABCDEFGHIJ', '', '');");
    ado::Adodc dc;
    dc.ConnectionString = con->ConnectionString();
    dc.RecordSource = "SELECT 管理番号, 耕区, 名称, 測定者, 備考 FROM T_HEAD";
    dc.Refresh();

    input::TextBox plain, ownLimit, stored, memo;
    forms::limitTyping(ownLimit, 4);
    input::DataCombo combo;
    const struct
    {
        const char* name;
        QLineEdit* box;
        QWidget* keys;
        const char* field;
        int limit; // 0: none
    } rows[] = {
        {"a text box", &plain, &plain, "耕区", 6},
        {"a text box with a smaller limit", &ownLimit, &ownLimit, "耕区", 4},
        {"a data combo", combo.lineEdit(), &combo, "測定者", 6},
        {"a memo", &memo, &memo, "備考", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.keys == &combo) {
            combo.setDataField(row.field);
            combo.setDataSource(&dc);
        } else {
            auto* box = static_cast<input::EditBox*>(row.box);
            box->setDataField(row.field);
            box->setDataSource(&dc);
        }
        EXPECT_EQ(forms::typingLimit(*row.box), row.limit);
        show(*row.keys);
        row.box->selectAll();
        QToolTip::hideText();
        QTest::keyClicks(row.keys, "1234567");
        const int kept = row.limit > 0 ? row.limit : 7;
        EXPECT_EQ(row.box->text(), QString::fromLatin1("1234567").left(kept));
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == forms::lengthMessage(row.limit),
                  row.limit > 0);
        leave();
    }
    // A longer text the data holds is shown and kept whole.
    stored.setDataField("名称");
    stored.setDataSource(&dc);
    EXPECT_EQ(stored.text(), "ABCDEFGHIJ");
    EXPECT_EQ(forms::typingLimit(stored), 6);
}

} // namespace

// A text longer than its box, typed and left with Tab, with a click on
// another box, or put in by the program while the box is not being edited:
// the box shows its start once left. Typed, it showed its end.
TEST(LeftBox, ShowsTheStartOfALongText)
{
    enum class Way { Tab, Click, ProgramSets, ProgramSetsAgain, ProgramSetsText, ComboTab };
    const std::pair<const char*, Way> rows[] = {
        {"typed and left with Tab", Way::Tab},
        {"typed and left with a click", Way::Click},
        {"set while another box is edited", Way::ProgramSets},
        // The record read again: the same text put in once more.
        {"set again while another box is edited", Way::ProgramSetsAgain},
        // A form writing the box's text itself, as the main window its names.
        {"its text set while another box is edited", Way::ProgramSetsText},
        {"typed into a data combo and left with Tab", Way::ComboTab},
    };
    const QString text = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij");
    for (const auto& [name, way] : rows) {
        SCOPED_TRACE(name);
        QWidget form;
        input::TextBox box(&form);
        input::DataCombo combo(&form);
        input::TextBox other(&form);
        box.setGeometry(0, 0, 80, 24);
        combo.setGeometry(0, 30, 80, 24);
        other.setGeometry(0, 60, 80, 24);
        form.show();
        form.activateWindow();
        QLineEdit& shown = way == Way::ComboTab ? *combo.lineEdit() : box;
        QWidget& keys = way == Way::ComboTab ? static_cast<QWidget&>(combo) : box;
        if (way == Way::ProgramSets || way == Way::ProgramSetsAgain || way == Way::ProgramSetsText) {
            other.setFocus();
            QApplication::processEvents();
            if (way == Way::ProgramSetsText)
                box.setText(text);
            else
                box.setValue(vb::Variant(text.toStdString()));
            if (way == Way::ProgramSetsAgain)
                box.setValue(vb::Variant(text.toStdString()));
        } else {
            keys.setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            for (QChar ch : text)
                QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
            if (way == Way::Click)
                QTest::mouseClick(&other, Qt::LeftButton, {}, other.rect().center());
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QApplication::processEvents();
        ASSERT_FALSE(keys.hasFocus());
        EXPECT_EQ(shown.text(), text);
        form.grab(); // painted, so the box has scrolled to its caret
        EXPECT_EQ(shown.cursorPosition(), 0);
        // The first character stands at the box's left, not scrolled away.
        const QRect caret = shown.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_LT(caret.left(), 8) << caret.left();
    }
}

namespace {

// Pastes `text` from the box's own context menu, as a right-click opens it.
void pasteFromMenu(QLineEdit& box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    const QPoint at = box.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box.mapToGlobal(at));
    QApplication::sendEvent(&box, &event);
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
        if (a->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Paste")) ||
            a->text().startsWith(QStringLiteral("貼り付け")))
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    QApplication::processEvents();
    // The window system gives the keyboard back to the box's window once
    // the menu has gone.
    if (QWindow* own = box.window()->windowHandle())
        own->requestActivate();
    QApplication::processEvents();
}

} // namespace

// A paste from the box's menu replaces the selected value as typing over it
// does: the menu taking the keyboard for a moment is not leaving the box.
TEST_F(Form, APasteFromTheMenuReplacesTheSelectedValue)
{
    input::NumberBox box;
    box.setDisplayFormat("#,##0.00");
    box.setValue(vb::Variant(1234.5));
    show(box);
    box.selectAll();
    pasteFromMenu(box, QStringLiteral("7"));
    EXPECT_EQ(box.text(), QStringLiteral("7"));
    leave();
    EXPECT_EQ(vb::CDbl(box.Value()), 7.0);
    EXPECT_EQ(box.text(), QStringLiteral("7.00"));
}

// A number box takes a paste as the same keys typed, by the paste key and
// by its own menu alike: inserted at the caret as it comes, 「T-14」 is
// refused whole as the box is left, by the message typing it brings, and
// the box keeps its value (its digits never make −14); a number is taken.
TEST_F(Form, ANumberBoxTakesAPasteWholeOrNotAtAll)
{
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    const struct
    {
        const char* pasted;
        bool taken;
        double value; // of "2" and the paste
        const char* put = nullptr; // what goes in when not the paste whole
    } rows[] = {{"T-14", false, 0}, {"2.5", true, 22.5}, {"１２", true, 212}, {"3a", false, 0},
                // Two cells of a column copied: the first line goes in.
                {"3\r\n4", true, 23, "3"}};
    for (const bool menu : {false, true})
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.pasted) + (menu ? " from the menu" : " by the key"));
            input::NumberBox box;
            box.setRange(-999.9, 999.9);
            box.setValue(vb::Variant(2.0));
            show(box);
            box.show(); // the form was shown before the box joined it
            box.setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(box.hasFocus());
            // The caret after the "2": a paste inserts there, it never
            // empties the box first.
            box.deselect();
            box.end(false);
            if (menu) {
                pasteFromMenu(box, QString::fromUtf8(row.pasted));
            } else {
                QGuiApplication::clipboard()->setText(QString::fromUtf8(row.pasted));
                QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
                QApplication::processEvents();
            }
            EXPECT_EQ(box.text(), QStringLiteral("2") + QString::fromUtf8(row.put ? row.put : row.pasted));
            prompter.clear();
            leave();
            EXPECT_EQ(box.Value().isNull(), false);
            if (row.taken) {
                EXPECT_TRUE(prompter.questions().empty());
                EXPECT_EQ(vb::CDbl(box.Value()), row.value);
            } else {
                ASSERT_EQ(prompter.questions().size(), 1u) << "told as the same text typed";
                EXPECT_EQ(prompter.last()->text, input::NumberBox::NotANumberMessage);
                EXPECT_EQ(vb::CDbl(box.Value()), 2.0) << "the box keeps its value";
                EXPECT_TRUE(box.hasFocus()) << "and the keys";
            }
        }
}
