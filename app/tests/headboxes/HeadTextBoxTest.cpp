// The text and date boxes of every entry form typed as a user types them,
// on a job that holds every sheet (the running program's folder and main
// window, offscreen).
//
// A date box clicked into takes the typed digits as a new date, as it does
// after Tab: the click selects the whole date instead of putting the caret
// where the mouse fell. A box that cuts what is typed at its maximum length
// says so beside it; a longer text the file holds is shown and kept whole.
// A grid cell that cuts what is typed, composed or pasted says so too.

#include "../FormWalk.h"
#include "../ProgramDriver.h"

#include "documents/contract/DocumentFormFrame.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/TypingLimit.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "settings/Folders.h"
#include "shell/frmMain.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QRegularExpression>
#include <QTableView>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class HeadTexts : public programtest::ProgramFixture
{
protected:
    HeadTexts() : ProgramFixture("velkan-headtexts") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
        programtest::runNewJobWizard(*window, prompter, QStringLiteral("日付事業"),
                                     QStringLiteral("日付工事"),
                                     [](const std::string&) { return true; }, chosen);
        ASSERT_FALSE(chosen.empty());
        chosen.insert("A000");
    }
    QWidget* open(const std::string& key)
    {
        programtest::clickNode(*window, key);
        window->activateWindow();
        QApplication::processEvents();
        return programtest::shownForm(*window);
    }
    // Shows each chosen sheet's form in turn, the main window active, and
    // hands the enabled ones to `visit`.
    void forEachForm(const std::function<void(const std::string& key, QWidget* form)>& visit)
    {
        programtest::forEachSheetForm(*window, chosen, [&](const std::string& key, QWidget& form) {
            window->activateWindow();
            QApplication::processEvents();
            visit(key, &form);
        });
    }
};

using formwalk::keysOf;

// The numbers a box shows, in order ("令和06年05月06日": 6, 5, 6).
std::vector<int> numbersOf(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    std::vector<int> out;
    for (auto it = digits.globalMatch(text); it.hasNext();)
        out.push_back(it.next().captured(0).toInt());
    return out;
}

// Whether `text` shows the date y/m/d, with its year or its era's year.
bool showsDate(const QString& text, int y, int m, int d)
{
    const std::vector<int> n = numbersOf(text);
    return n.size() == 3 && (n[0] == y || n[0] == y - 2018) && n[1] == m && n[2] == d;
}

void leave(QWidget& w)
{
    w.clearFocus();
    QApplication::processEvents();
}

// `digits` typed and ended with Enter, in the box that has the keyboard.
void typeDate(QLineEdit& box, const QString& digits)
{
    QTest::keyClicks(&box, digits);
    QTest::keyClick(&box, Qt::Key_Return);
    QApplication::processEvents();
}

int dateErrors(const forms::ScriptedPrompter& prompter)
{
    int n = 0;
    for (const auto& q : prompter.questions())
        n += q.title == "日付変換エラー";
    return n;
}

} // namespace

// Every date box of every form: a date typed after Tab, then a click into
// the box (at its middle) and digits typed replace the date. A mistyped
// date is refused with a message that says what is wrong, and the box keeps
// its earlier date (it was emptied, the date lost).
TEST_F(HeadTexts, DigitsTypedAfterAClickReplaceTheDateAndAMistypedOneKeepsItOnEveryForm)
{
    const struct
    {
        const char* digits;
        const char* cause;
    } wrongDates[] = {
        {"20261345", "（13月という月はありません）"},
        {"20260230", "（2026年2月30日という日はありません）"},
    };
    int dates = 0;
    std::set<std::string> sheets;
    forEachForm([&](const std::string& key, QWidget* form) {
        for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
            if (!formwalk::typableBox(*form, *box) || box->focusProxy() || qobject_cast<input::TimeBox*>(box))
                continue;
            const std::string where = key + " " + box->objectName().toStdString();
            const QString original = box->text();
            // A date box is one that shows the digits typed as a date.
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            box->selectAll();
            prompter.clear();
            typeDate(*box, QStringLiteral("20240506"));
            leave(*box);
            if (!showsDate(box->text(), 2024, 5, 6)) {
                if (!qobject_cast<input::EditBox*>(box)) {
                    box->setFocus();
                    box->setText(original);
                    leave(*box);
                }
                EXPECT_FALSE(qobject_cast<input::DateBox*>(box))
                    << where << " shows \"" << box->text().toStdString() << "\" for 20240506";
                continue;
            }
            ++dates;
            sheets.insert(key.substr(0, 4));
            const QString shown = box->text();
            // Tab finds the date whole, so typed digits replace it.
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            EXPECT_EQ(box->selectedText(), box->text()) << where << " after Tab";
            leave(*box);
            prompter.clear();
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
            QApplication::processEvents();
            EXPECT_TRUE(box->hasFocus()) << where << " takes the focus from a click";
            EXPECT_EQ(box->selectedText(), box->text()) << where << " after a click";
            typeDate(*box, QStringLiteral("20230102"));
            leave(*box);
            EXPECT_EQ(dateErrors(prompter), 0) << where << ": a date typed after a click";
            EXPECT_TRUE(showsDate(box->text(), 2023, 1, 2))
                << where << " shows \"" << box->text().toStdString()
                << "\" for 20230102 typed after a click into \"" << shown.toStdString() << "\"";
            // Ended with Enter; a box that checks its date when it is left
            // also when left with Tab.
            const bool checksOnLeaving = qobject_cast<input::EditBox*>(box) != nullptr;
            for (const auto& wrong : wrongDates)
                for (const bool byTab : {false, true}) {
                    if (byTab && !checksOnLeaving)
                        continue;
                    const std::string how = std::string(" ") + wrong.digits + (byTab ? " Tab" : " Enter");
                    box->setFocus(Qt::TabFocusReason);
                    QApplication::processEvents();
                    prompter.clear();
                    QTest::keyClicks(box, QString::fromLatin1(wrong.digits));
                    QTest::keyClick(box, byTab ? Qt::Key_Tab : Qt::Key_Return);
                    QApplication::processEvents();
                    leave(*box);
                    ASSERT_EQ(dateErrors(prompter), 1) << where << how;
                    EXPECT_EQ(prompter.last()->text,
                              std::string("日付入力に誤りがあります。半角英数字にて正しい値を入力してください。"
                                          "\r\n") +
                                  wrong.cause)
                        << where << how;
                    EXPECT_TRUE(showsDate(box->text(), 2023, 1, 2))
                        << where << how << " shows \"" << box->text().toStdString() << "\"";
                }
        }
    });
    std::cout << dates << " date boxes on " << sheets.size() << " forms\n";
    for (const char* sheet : {"B030", "B080", "A220"})
        EXPECT_TRUE(sheets.count(sheet)) << sheet << " has date boxes";
}

// Whether the tip shown reaches under `box`, so that it is read as that
// box's and not its neighbour's. A box the screen does not show whole is not
// judged.
bool tipStandsUnder(const QWidget& box)
{
    const QRect at(box.mapToGlobal(QPoint(0, 0)), box.size());
    if (!box.screen()->availableGeometry().contains(at))
        return true;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel"))
            return w->geometry().left() <= at.right() && w->geometry().right() >= at.left();
    return false;
}

// Every box with a maximum length: the character typed or composed past the
// limit is cut, and the box says so; up to the limit it says nothing.
TEST_F(HeadTexts, ABoxThatCutsWhatIsTypedSaysSoOnEveryForm)
{
    int limited = 0;
    std::set<std::string> sheets;
    forEachForm([&](const std::string& key, QWidget* form) {
        for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
            if (!formwalk::typableBox(*form, *box) || forms::typingLimit(*box) <= 0 || !box->inputMask().isEmpty())
                continue;
            ++limited;
            sheets.insert(key.substr(0, 4));
            const std::string where = key + " " + box->objectName().toStdString() + " (" +
                                      std::to_string(forms::typingLimit(*box)) + " characters)";
            QWidget& keys = keysOf(*box);
            const QString original = box->text();
            const int limit = forms::typingLimit(*box);
            const QString message = QString::fromStdString(input::lengthMessage(limit));
            const struct
            {
                const char* name;
                bool composed;
            } ways[] = {{"typed", false}, {"composed", true}};
            for (const auto& way : ways) {
                keys.setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                box->setText(QString(limit - 1, QLatin1Char('x')));
                QToolTip::hideText();
                const auto add = [&](const QString& text) {
                    if (way.composed) {
                        QInputMethodEvent commit;
                        commit.setCommitString(text);
                        QApplication::sendEvent(&keys, &commit);
                    } else {
                        QTest::keyClicks(&keys, text);
                    }
                    QApplication::processEvents();
                };
                // Characters the box takes: a box of digits and signs (a
                // postcode) gets digits, full-width where composed.
                const forms::TypingRule* rule = forms::typingRuleOf(*box);
                const bool letters = !rule || rule->take(U'a');
                const QString first = letters ? (way.composed ? QStringLiteral("あ") : QStringLiteral("a"))
                                              : (way.composed ? QStringLiteral("１") : QStringLiteral("1"));
                const QString second = letters ? (way.composed ? QStringLiteral("い") : QStringLiteral("b"))
                                               : (way.composed ? QStringLiteral("２") : QStringLiteral("2"));
                add(first);
                EXPECT_EQ(box->text().size(), limit) << where << " " << way.name;
                EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == message)
                    << where << " " << way.name << ": told before the limit";
                add(second);
                EXPECT_EQ(box->text().size(), limit) << where << " " << way.name;
                // A box that also tells what its page cannot print gives both
                // words, the length's first.
                EXPECT_TRUE(QToolTip::isVisible() &&
                            QToolTip::text().split(QLatin1Char('\n')).first() == message)
                    << where << " " << way.name << ": the character past the limit is cut"
                    << " without a word";
                EXPECT_TRUE(tipStandsUnder(*box)) << where << " " << way.name
                                                  << ": the tip stands beside another box";
                QToolTip::hideText();
                box->setText(original);
                leave(keys);
            }
        }
    });
    std::cout << limited << " boxes with a maximum length on " << sheets.size() << " forms\n";
    for (const char* sheet : {"B080", "B030", "A020"})
        EXPECT_TRUE(sheets.count(sheet)) << sheet << " has boxes with a maximum length";
}

// Boxes and their limits: what their data fields hold or what their forms
// give them. A remark kept in a memo field holds any length (limit 0); any
// other box without a limit fails.
const struct
{
    const char* sheet;
    const char* box; // the box's name, or its combo's
    int limit;
} kBoxLimits[] = {
    {"A090", "txtLKouku", 50}, // 耕区番号
    {"A090", "txtRKouku", 50},
    {"A180", "txtHead", 100},  // 名称, written by the form
    {"A350", "txtHead", 50},   // ほ区番号, written by the form
    {"A020", "dbcSokutei", 20},
    {"A200", "txtBiko", 0},
    {"A210", "txtBiko", 0},
    {"A220", "txtBiko", 0},
};

// The text the data field a box is bound to holds; 0 when it is unbound or
// holds any length.
int storedSizeOf(QLineEdit& box)
{
    if (auto* edit = qobject_cast<input::EditBox*>(&box); edit && edit->DataSource())
        return input::storedTextSize(*edit->DataSource(), edit->DataField());
    if (auto* combo = qobject_cast<input::DataCombo*>(box.parentWidget());
        combo && combo->DataSource())
        return input::storedTextSize(*combo->DataSource(), combo->DataField());
    return 0;
}

// Every box of every form a user types a text into has a limit, no longer
// than its data field holds, and says so when typing reaches it (the table
// above: A090's 耕区番号 took any length without a word).
TEST_F(HeadTexts, EveryTextBoxHasItsLimitOnEveryForm)
{
    int boxes = 0;
    std::set<std::string> listed;
    forEachForm([&](const std::string& key, QWidget* form) {
        for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
            auto* combo = qobject_cast<input::DataCombo*>(box->parentWidget());
            // Texts: a combo of a number field takes digits only.
            if (!formwalk::typableBox(*form, *box) || !box->inputMask().isEmpty() ||
                box->validator() || box->property("velkanNumberTyping").toBool() ||
                !(qobject_cast<input::TextBox*>(box) || (combo && combo->isEditable())))
                continue;
            ++boxes;
            const QString name = combo ? combo->objectName() : box->objectName();
            const std::string where = key + " " + name.toStdString();
            const int limit = forms::typingLimit(*box);
            bool memo = false;
            for (const auto& row : kBoxLimits)
                memo = memo || (key.rfind(row.sheet, 0) == 0 && name == QLatin1String(row.box) &&
                                row.limit == 0);
            EXPECT_TRUE(limit > 0 || memo) << where << " takes a text of any length";
            if (const int stored = storedSizeOf(*box); stored > 0)
                EXPECT_LE(limit, stored) << where << " takes more than its field holds";
            for (const auto& row : kBoxLimits)
                if (key.rfind(row.sheet, 0) == 0 && name == QLatin1String(row.box)) {
                    listed.insert(std::string(row.sheet) + " " + row.box);
                    EXPECT_EQ(limit, row.limit) << where;
                    if (row.limit == 0)
                        continue;
                    // Typed past it with keys: cut, and told beside the box.
                    QWidget& keys = keysOf(*box);
                    const QString original = box->text();
                    keys.setFocus(Qt::TabFocusReason);
                    QApplication::processEvents();
                    box->selectAll();
                    QToolTip::hideText();
                    QTest::keyClicks(&keys, QString(row.limit + 1, QLatin1Char('k')));
                    QApplication::processEvents();
                    EXPECT_EQ(box->text().size(), row.limit) << where;
                    EXPECT_TRUE(QToolTip::isVisible() &&
                                QToolTip::text().startsWith(forms::lengthMessage(row.limit)))
                        << where << ": cut without a word";
                    QToolTip::hideText();
                    box->setText(original);
                    leave(keys);
                }
        }
    });
    std::cout << boxes << " text boxes\n";
    for (const auto& row : kBoxLimits)
        EXPECT_TRUE(listed.count(std::string(row.sheet) + " " + row.box))
            << row.sheet << " " << row.box << " not found";
}

// Every box with a maximum length on every form: a stored text longer than
// the limit (as a file written elsewhere may hold) is shown whole, an edit
// that does not lengthen it is taken, and the form stores it and shows it
// whole again when it is opened anew; the box cut it silently as it loaded.
TEST_F(HeadTexts, AStoredTextLongerThanTheLimitIsKeptWholeOnEveryForm)
{
    int limited = 0;
    std::set<std::string> sheets;
    forEachForm([&](const std::string& key, QWidget* form) {
        std::map<QString, QString> kept; // box name, the text it must show
        for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
            // A combo's box is found again by the combo's name.
            auto* combo = qobject_cast<QComboBox*>(box->parentWidget());
            const QString name = combo ? combo->objectName() : box->objectName();
            // Texts only: number and date boxes hold values of their own kind.
            if (!formwalk::typableBox(*form, *box) || forms::typingLimit(*box) <= 0 ||
                !box->inputMask().isEmpty() || box->validator() || name.isEmpty() ||
                name.startsWith(QLatin1String("num")) || name.startsWith(QLatin1String("date")))
                continue;
            // Boxes whose form keeps a value of its own: A060's unit is one of
            // its list's, A310's class repeats the sheet's title.
            if ((key.rfind("A060", 0) == 0 && name == QLatin1String("dbcSaTanni")) ||
                (key.rfind("A310", 0) == 0 && name == QLatin1String("txtFKikaku")))
                continue;
            // A document's date box takes a date, not a text of its length:
            // it refuses any other text as it is left.
            if (auto* d = qobject_cast<contract::DocumentFormFrame*>(form); d && !combo && d->takesDate(*box))
                continue;
            ++limited;
            sheets.insert(key.substr(0, 4));
            const int limit = forms::typingLimit(*box);
            QWidget& keys = keysOf(*box);
            keys.setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QString text;
            for (int i = 0; i < limit + 3; ++i)
                text += QChar(u'ア' + i % 40);
            // What the form's load puts into the box (a data combo's own way:
            // a text set straight into its box while the user is in it stands
            // for an entry picked from its list).
            if (auto* data = qobject_cast<input::DataCombo*>(combo))
                data->setText(text);
            else
                box->setText(text);
            EXPECT_EQ(box->text(), text) << key << " " << name.toStdString() << " ("
                                         << limit << " characters) cut what it was given";
            // The last character typed over: the text grows no longer.
            box->setCursorPosition(int(text.size()) - 1);
            box->cursorForward(true);
            // A box of digits and signs (a postcode) is typed over with a digit.
            const forms::TypingRule* rule = forms::typingRuleOf(*box);
            const char over = !rule || rule->take(U'z') ? 'z' : '9';
            QTest::keyClicks(&keys, QString(QLatin1Char(over)));
            QApplication::processEvents();
            text.back() = QLatin1Char(over);
            EXPECT_EQ(box->text(), text) << key << " " << name.toStdString() << " after an edit";
            kept[name] = text;
            leave(keys);
        }
        if (kept.empty())
            return;
        open("A000");
        form = open(key);
        ASSERT_NE(form, nullptr) << key;
        for (const auto& [name, text] : kept) {
            auto* combo = form->findChild<QComboBox*>(name);
            auto* box = combo ? combo->lineEdit() : form->findChild<QLineEdit*>(name);
            ASSERT_NE(box, nullptr) << key << " " << name.toStdString();
            EXPECT_EQ(box->text(), text) << key << " " << name.toStdString()
                                         << " reopened: the stored text is not whole";
        }
    });
    std::cout << limited << " boxes with a maximum length on " << sheets.size() << " forms\n";
    for (const char* sheet : {"B080", "B030", "A020"})
        EXPECT_TRUE(sheets.count(sheet)) << sheet << " has boxes with a maximum length";
}

// Every grid column whose cells take text up to a length, on every form: the
// character typed or composed past the length, and a paste longer than the
// room left, are cut and the cell says so; up to the length it says nothing.
TEST_F(HeadTexts, AGridCellThatCutsWhatIsTypedSaysSoOnEveryForm)
{
    int columns = 0, untypable = 0;
    std::set<std::string> sheets;
    forEachForm([&](const std::string& key, QWidget* form) {
        for (grid::Spread* g : form->findChildren<grid::Spread*>()) {
            if (!g->isVisibleTo(form) || !g->isEnabled())
                continue;
            for (long c = 1; c <= g->MaxCols(); ++c) {
                // The column's first open text cell.
                long row = 0;
                for (long r = 1; r <= g->MaxRows() && !row; ++r) {
                    if (g->isColHidden(c) || g->isRowHidden(r))
                        break;
                    g->setCol(c);
                    g->setRow(r);
                    if (!g->Lock() && g->Formula().isEmpty() &&
                        g->CellType() == grid::CellTypeEdit && g->TypeMaxEditLen() > 0)
                        row = r;
                }
                if (!row)
                    continue;
                const std::string column =
                    key + " " + g->objectName().toStdString() + " column " + std::to_string(c);
                // What the cell takes: letters, or digits only (its character
                // set, or a cell that holds a number). A cell its form keeps
                // from typing has nothing to cut.
                const auto takes = [&](const QString& typed) {
                    g->setFocus();
                    g->SetActiveCell(c, row);
                    QTest::keyClicks(g->view(), typed);
                    QApplication::processEvents();
                    auto* editor = g->findChild<QLineEdit*>(QStringLiteral("spreadEditor"));
                    const bool took = g->EditMode() && editor && editor->isVisible() &&
                                      editor->text() == typed;
                    if (g->EditMode())
                        QTest::keyClick(g->editorWidget(), Qt::Key_Escape);
                    QApplication::processEvents();
                    return took;
                };
                // A cell of digits shows a letter as typed (and refuses the
                // text whole as the edit ends): it is known by its character
                // set while it is edited (a form may give it one then), or by
                // holding a number.
                const bool ofDigits = [&] {
                    g->setFocus();
                    g->SetActiveCell(c, row);
                    QTest::keyClicks(g->view(), QStringLiteral("1"));
                    QApplication::processEvents();
                    g->setCol(c);
                    g->setRow(row);
                    const bool of = g->isNumberCell(c, row) || g->TypeEditCharSet() == grid::CharSetNumeric;
                    if (g->EditMode())
                        QTest::keyClick(g->editorWidget(), Qt::Key_Escape);
                    QApplication::processEvents();
                    return of;
                }();
                const bool letters = !ofDigits && takes(QStringLiteral("a"));
                const bool digits = !letters && takes(QStringLiteral("1"));
                if (!letters && !digits) {
                    ++untypable;
                    continue;
                }
                ++columns;
                sheets.insert(key.substr(0, 4));
                const QString one = digits ? QStringLiteral("1") : QStringLiteral("a");
                const QString two = digits ? QStringLiteral("23") : QStringLiteral("bc");
                const struct
                {
                    const char* name;
                    int way; // 0 typed, 1 composed, 2 pasted
                } ways[] = {{"typed", 0}, {"composed", 1}, {"pasted", 2}};
                for (const auto& way : ways) {
                    g->setFocus();
                    QApplication::processEvents();
                    g->SetActiveCell(c, row);
                    QTest::keyClicks(g->view(), digits ? QStringLiteral("1") : QStringLiteral("x"));
                    QApplication::processEvents();
                    auto* editor = g->findChild<QLineEdit*>(QStringLiteral("spreadEditor"));
                    ASSERT_NE(editor, nullptr) << column;
                    ASSERT_TRUE(editor->isVisible()) << column << ": a typed key starts the edit";
                    // The length the cell has while it is edited (a form may
                    // give it another then), no more than its data store.
                    const int limit = g->lengthLimit(c, row);
                    const std::string where =
                        column + " (" + std::to_string(limit) + " characters)";
                    const QString message = forms::lengthMessage(limit);
                    // Filled with what the cell takes: a cell of digits
                    // refuses a text with a letter whole as the edit ends.
                    editor->setText(QString(limit - 2, digits ? QLatin1Char('9') : QLatin1Char('x')));
                    editor->end(false);
                    QToolTip::hideText();
                    const auto add = [&](const QString& text) {
                        if (way.way == 1) {
                            QInputMethodEvent commit;
                            commit.setCommitString(text);
                            QApplication::sendEvent(editor, &commit);
                        } else if (way.way == 2) {
                            QGuiApplication::clipboard()->setText(text);
                            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
                        } else {
                            QTest::keyClicks(editor, text);
                        }
                        QApplication::processEvents();
                    };
                    add(one);
                    EXPECT_EQ(editor->text().size(), limit - 1) << where << " " << way.name;
                    EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == message)
                        << where << " " << way.name << ": told before the limit";
                    add(two);
                    EXPECT_EQ(editor->text().size(), limit) << where << " " << way.name;
                    // A cell that also tells what its page cannot print
                    // gives both words, the length's first.
                    EXPECT_TRUE(QToolTip::isVisible() &&
                                QToolTip::text().split(QLatin1Char('\n')).first() == message)
                        << where << " " << way.name << ": what passed the limit was cut"
                        << " without a word";
                    QToolTip::hideText();
                    QTest::keyClick(editor, Qt::Key_Escape);
                    QApplication::processEvents();
                }
            }
        }
    });
    std::cout << columns << " grid columns with a length on " << sheets.size() << " forms, "
              << untypable << " more that take no typing\n";
    for (const char* sheet : {"B140", "A310", "B060"})
        EXPECT_TRUE(sheets.count(sheet)) << sheet << " has grid columns with a length";
}
