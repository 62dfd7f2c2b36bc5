// The length limit of a text box applies to what the user types, pastes or
// composes: what does not fit is cut with a word, and a longer text the
// program sets stays whole (Qt's own maximum length cut it as it loaded).

#include "forms/TypingLimit.h"

#include "forms/TestApplication.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

QApplication& app = forms::testApplication();

struct Row
{
    const char* name;
    const char* before; // the text the program set
    int start, length;  // the selection the user makes
    int way;            // 0 typed, 1 pasted, 2 composed, 3 composed, the caret left before it
    const char* input;
    const char* after;
    bool told;
    int caret = -1; // where the caret stands after the input; -1 at the end
    int limit = 5;
};

const Row kRows[] = {
    {"typed up to the limit", "abc", 3, 0, 0, "de", "abcde", false},
    {"typed past the limit", "abcd", 4, 0, 0, "ef", "abcde", true},
    {"pasted in the middle, cut to fit", "abc", 1, 0, 1, "XYZ", "aXYbc", true, 3},
    {"pasted over a selection", "abcde", 1, 3, 1, "XYZW", "aXYZe", true, 4},
    {"composed past the limit", "abcd", 4, 0, 2, "あい", "abcdあ", true},
    // An input method may leave its caret elsewhere than after its text.
    {"composed past the limit, the caret left before it", "abcd", 4, 0, 3, "xy", "abcdx", true},
    // A stored text longer than the limit: shown whole, edits that do not
    // lengthen it are taken, nothing is added to it.
    {"a longer text typed over", "abcdefgh", 7, 1, 0, "z", "abcdefgz", false},
    {"a longer text typed into", "abcdefgh", 8, 0, 0, "z", "abcdefgh", true},
    {"a longer text shortened, then typed", "abcdefgh", 2, 3, 0, "XYZ", "abXfgh", true, 3},
    {"a box of one character typed past it", "", 0, 0, 0, "ab", "a", true, -1, 1},
};

TEST(TypingLimit, TheUsersInputIsCutAndToldAndTheProgramsTextIsKept)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        QLineEdit box;
        forms::limitTyping(box, row.limit);
        box.show();
        box.activateWindow();
        box.setFocus();
        box.setText(QString::fromUtf8(row.before));
        ASSERT_EQ(box.text(), QString::fromUtf8(row.before)) << "the program's text is whole";
        box.setSelection(row.start, row.length);
        if (row.length == 0)
            box.setCursorPosition(row.start);
        QToolTip::hideText();
        const QString input = QString::fromUtf8(row.input);
        if (row.way == 1) {
            QGuiApplication::clipboard()->setText(input);
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        } else if (row.way >= 2) {
            QList<QInputMethodEvent::Attribute> caret;
            if (row.way == 3)
                caret << QInputMethodEvent::Attribute(QInputMethodEvent::Selection, row.start, 0, QVariant());
            QInputMethodEvent commit(QString(), caret);
            commit.setCommitString(input);
            QApplication::sendEvent(&box, &commit);
        } else {
            QTest::keyClicks(&box, input);
        }
        EXPECT_EQ(box.text(), QString::fromUtf8(row.after));
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == forms::lengthMessage(row.limit), row.told);
        EXPECT_EQ(forms::typingLimit(box), row.limit);
        EXPECT_EQ(box.cursorPosition(), row.caret < 0 ? int(box.text().size()) : row.caret)
            << "the caret after what was taken";
    }
}

// The limit a box types to is the smaller of its own (a typing limit, or
// Qt's maximum length it had) and its field's size; a field without a size
// adds none. Given a limit, a box whose maximum length cut the program's
// text no longer does.
TEST(TypingLimit, ABoxTypesToTheSmallerOfItsOwnLimitAndItsFields)
{
    const struct
    {
        const char* name;
        void (*given)(QLineEdit&);
        int limit;
    } rows[] = {
        {"the field's size alone", [](QLineEdit& b) { forms::limitToStored(b, 10); }, 10},
        {"Qt's maximum length stays its own", [](QLineEdit& b) {
             b.setMaxLength(4);
             forms::limitToStored(b, 10);
         }, 4},
        {"a typing limit smaller than the field", [](QLineEdit& b) {
             forms::limitTyping(b, 5);
             forms::limitToStored(b, 10);
         }, 5},
        {"a field without a size", [](QLineEdit& b) {
             forms::watchTyping(b);
             forms::limitToStored(b, 0);
         }, 0},
        {"a typing limit over Qt's maximum length", [](QLineEdit& b) {
             b.setMaxLength(3);
             forms::limitTyping(b, 5);
         }, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLineEdit box;
        row.given(box);
        EXPECT_EQ(forms::typingLimit(box), row.limit);
        box.setText(QStringLiteral("abcdefghijkl"));
        EXPECT_EQ(box.text(), QStringLiteral("abcdefghijkl")) << "the program's text is whole";
    }
}

// What a box's rule makes of a key counts as typed: a full-width digit
// taken as the half-width one at the limit fills the box without a word.
// A paste leaves out what the rule refuses, naming it; a character outside
// the basic plane typed over another that shares its first unit replaces
// it whole.
TEST(TypingLimit, WhatTheRuleTakesFillsTheBoxAndWhatItRefusesIsNamed)
{
    QLineEdit box;
    forms::limitTyping(box, 3);
    forms::ruleTyping(box, {[](char32_t ch) -> char32_t {
                                if (ch >= U'０' && ch <= U'９')
                                    ch = ch - U'０' + U'0';
                                return ch >= U'0' && ch <= U'9' ? ch : 0;
                            },
                            {}, {}, {}});
    box.show();
    box.activateWindow();
    box.setFocus();
    QToolTip::hideText();
    for (const QString& key : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("３")}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key); // as the input method brings it
        QApplication::sendEvent(&box, &press);
    }
    EXPECT_EQ(box.text(), QStringLiteral("123"));
    EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text().contains(forms::lengthMessage(3)))
        << "nothing was cut";
    box.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("1a2"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("入力できない文字「a」は除きました。"));

    QLineEdit words;
    forms::limitTyping(words, 5);
    words.show();
    words.setFocus();
    words.setText(QStringLiteral("𠮷"));
    words.selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("𠮟"));
    QApplication::sendEvent(&words, &commit);
    EXPECT_EQ(words.text(), QStringLiteral("𠮟"));
}

// A shown box typing up to `limit`, holding `before` with the caret at its
// end, and no tip up.
void showLimited(QLineEdit& box, int limit, const char* before)
{
    forms::limitTyping(box, limit);
    box.show();
    box.activateWindow();
    box.setFocus();
    box.setText(QString::fromUtf8(before));
    box.end(false);
    QToolTip::hideText();
}

// A paste cut at the length never ends inside a number with its unit, a
// count with its counter or a range: the cut falls before the run, and the
// tip names the run after the length (「…継手N=4」 stored 4 for the 48 pasted).
TEST(TypingLimit, APasteCutAtTheLengthFallsBeforeTheNumberItWouldSplit)
{
    const struct
    {
        const char* name;
        const char* before; // already in the box, the caret at its end
        int limit;
        const char* pasted;
        const char* kept;
        const char* run; // named in the tip; "" for a plain cut
    } rows[] = {
        {"a count and its counter", "", 6, "継手N=48個を据付", "継手", "N=48個"},
        {"a quantity in brackets", "壁", 9, "ブロック積（A=3,400㎡）", "壁ブロック積", "（A=3,400㎡）"},
        {"a range and the sections it counts", "", 9, "施工範囲（①～③工区）の舗装", "施工範囲", "（①～③工区）"},
        {"a decimal and its unit after typed words", "延長", 6, "12.5m区間", "延長", "12.5m"},
        {"words cut where the length falls", "", 5, "北山地区県道改良", "北山地区県", ""},
        {"a paste that is all one number", "", 5, "1234567890", "12345", ""},
        {"a count ended before the length", "", 6, "N=48個　据付", "N=48個　", ""},
        {"a works section counted after typed words", "延長", 4, "３工区の舗装", "延長", "３工区"},
        // A run begun before the paste (「その２…」 of a works section) is
        // cut where it reaches the length.
        {"digits going on from その typed before", "その", 3, "２３４", "その２", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLineEdit box;
        showLimited(box, row.limit, row.before);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(row.pasted));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.text(), QString::fromUtf8(row.kept));
        EXPECT_EQ(box.cursorPosition(), box.text().size()) << "the caret after what was taken";
        const QString run = QString::fromUtf8(row.run);
        const QString tip = forms::lengthMessage(row.limit)
            + (run.isEmpty() ? QString() : QLatin1Char('\n') + forms::runCutMessage(run));
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), tip);
    }
}

// A form's own word on what was typed (its page prints the text cut), told
// as the box takes each edit: after the length's words and the run they
// name while they show, alone after an edit the length took whole or beside
// another tip (the pointer's words on the box).
TEST(TypingLimit, AFormsWordOnATypedTextFollowsOnlyTheLengthsOwnWords)
{
    const QString printsCut = QStringLiteral("印刷すると途中で切れます。");
    const struct
    {
        const char* name;
        const char* before; // in the box, the caret at its end
        int limit;
        bool pasted;
        const char* input;
        bool otherTip; // another tip shows as the key comes
        const char* run;   // named after the length; "" for a plain cut
        bool lengthTold;
    } rows[] = {
        {"typed past the length", "abcde", 5, false, "f", false, "", true},
        {"typed past a length of one character", "a", 1, false, "b", false, "", true},
        {"pasted past the length before a number", "延長", 6, true, "12.5m区間", false, "12.5m", true},
        {"typed within the length", "abc", 5, false, "d", false, "", false},
        {"typed within the length beside another tip", "abc", 5, false, "d", true, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLineEdit box;
        showLimited(box, row.limit, row.before);
        // Told after the box's own limiter has taken the edit.
        QObject::connect(&box, &QLineEdit::textEdited, [&box, &printsCut] {
            forms::tellAfterLength(box, forms::typingLimit(box), printsCut);
        });
        QApplication::processEvents();
        if (row.otherTip)
            QToolTip::showText(box.mapToGlobal(QPoint(5, 5)), QStringLiteral("No.12+5.0"), &box);
        if (row.pasted) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(row.input));
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(&box, QString::fromUtf8(row.input));
        }
        const QString run = QString::fromUtf8(row.run);
        const QString length = forms::lengthMessage(row.limit)
            + (run.isEmpty() ? QString() : QLatin1Char('\n') + forms::runCutMessage(run));
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), row.lengthTold ? length + QLatin1Char('\n') + printsCut : printsCut);
        QToolTip::hideText();
    }
}

// A tip told of a box near the screen's right edge stands under that box,
// not wholly left of it under its neighbour.
TEST(TypingLimit, ATipBesideABoxAtTheScreensRightEdgeStaysUnderIt)
{
    QWidget form;
    const QRect screen = form.screen()->availableGeometry();
    form.setGeometry(screen.right() - 300, screen.top() + 100, 300, 100);
    QLineEdit box(&form);
    box.setGeometry(150, 10, 140, 24);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString text = QStringLiteral("入力した文字は印刷の枠に収まらないため、途中までしか印刷されません。");
    forms::tellBeside(box, text);
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel"))
            tip = w;
    ASSERT_NE(tip, nullptr);
    const QRect under = tip->geometry();
    const QRect boxOnScreen(box.mapToGlobal(QPoint(0, 0)), box.size());
    EXPECT_GT(under.right(), boxOnScreen.left()) << "the tip reaches under the box";
    EXPECT_LE(under.right(), screen.right() + 1) << "and stays on the screen";
    EXPECT_GE(under.top(), boxOnScreen.bottom());
    QToolTip::hideText();
}

// A tip told again while it shows (each key of a text that stays cut)
// stays its whole time from that telling, however long ago it first
// showed; told no more, it goes after its time, once.
TEST(TypingLimit, ATipToldAgainStaysItsTimeFromTheLastTelling)
{
    QWidget form;
    QLineEdit box(&form);
    box.setGeometry(10, 10, 140, 24);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString text = QStringLiteral("入力した文字は印刷の枠に収まらないため、途中までしか印刷されません。");
    forms::tellBeside(box, text);
    // The keys in between take their time without the event loop, as a
    // slow form's keys do.
    QTest::qSleep(3000);
    forms::tellBeside(box, text);
    QElapsedTimer sinceLast;
    sinceLast.start();
    QTest::qWait(2500);
    EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text() == text)
        << "5.5 s after it first showed, 2.5 s after it was told again";
    while (QToolTip::isVisible() && sinceLast.elapsed() < 9000)
        QTest::qWait(20);
    EXPECT_FALSE(QToolTip::isVisible()) << "told no more, it goes";
    EXPECT_GE(sinceLast.elapsed(), 4900) << "not before its time from the last telling";
    // Gone, the same words the pointer brings up at once (a cell's own words
    // on the same cut) stay their own time: the tip's time went with it.
    QToolTip::showText(box.mapToGlobal(QPoint(5, 5)), text, &box, QRect(), 10000);
    QTest::qWait(5500);
    EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text() == text)
        << "the same words the pointer brought go at the told tip's next time";
    QToolTip::hideText();
    // A tip the pointer brings up after it (a cell's own words) stays its own time.
    forms::tellBeside(box, text);
    const QString pointed = QStringLiteral("No.12+5.0");
    QToolTip::showText(box.mapToGlobal(QPoint(5, 5)), pointed, &box, QRect(), 10000);
    QTest::qWait(5500);
    EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text() == pointed) << "the tip the pointer brought goes early";
    QToolTip::hideText();
}

} // namespace

// A box of a maximum length of its own given its limit again (a cell's
// editor as each edit starts) keeps the selection made meanwhile: the whole
// text a cell selects as its edit starts stays selected, to be typed over.
TEST(TypingLimit, ALimitGivenAgainKeepsTheSelection)
{
    const struct
    {
        const char* name;
        void (*limit)(QLineEdit&);
    } rows[] = {
        {"a typing limit", [](QLineEdit& b) { forms::limitTyping(b, 5); }},
        {"a field's size", [](QLineEdit& b) { forms::limitToStored(b, 5); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLineEdit box;
        box.setMaxLength(10); // the form's own
        row.limit(box);
        box.setText(QStringLiteral("abc"));
        box.selectAll();
        row.limit(box);
        EXPECT_EQ(box.selectedText(), QStringLiteral("abc"));
    }
}
