// The way a typed or pasted value goes in, proved on every box and every
// grid column of every entry form and document of a job that holds every
// sheet (the running program's folder and main window, offscreen).
//
// Each control is given, by keys and by pastes and left by Enter, Tab or a
// click in turn, the values its own rule (range, decimals, length, the
// field it is stored in) makes interesting: its bound, one past it, one
// decimal too many, a pasted text with a letter in it, 𠮷 (a character
// outside the basic plane), a text one past its length and one of 62
// characters. A refused value is told (a tip at the control or the
// program's message) and reaches no row, no total and no data at any
// moment: the form's grids and boxes and the sheet's rows are read before
// the control is left and after. A value taken is shown and stored as its
// rule makes it, and the form opened again shows it so.

#include "../FormWalk.h"
#include "../WorksStart.h"
#include "CellWays.h"
#include "EveryFormJob.h"
#include "StoredRows.h"
#include "TipWatch.h"

#include "ado/Backup.h"
#include "core/Mod_DBIO.h"
#include "documents/contract/DocumentFormFrame.h"
#include "forms/TypingLimit.h"
#include "core/Mod_ValCheck.h"
#include "forms/ModalRunner.h"
#include "forms/NumberRange.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "vb/Conversions.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QComboBox>
#include <QDialog>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using namespace storedrows;

std::optional<double> asNumber(const QString& text)
{
    bool ok = false;
    const double d = QString(text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

bool sameNumber(double a, double b)
{
    return std::fabs(a - b) <= 1e-7;
}

// Whether a stored value is `text` as a control shows it: the same number,
// or the same text.
bool storedAs(const std::string& stored, const QString& text, bool number)
{
    const QString s = QString::fromStdString(stored);
    if (number) {
        const auto a = asNumber(s), b = asNumber(text);
        return a && b && sameNumber(*a, *b);
    }
    return s == text;
}

// ------------------------------------------------------------- what is shown

// Every text the form shows in its grids (row marks included) and every
// value its boxes hold: what a refused value must leave as it was.
using Shown = std::map<QString, QString>;

Shown readShown(QWidget& form)
{
    Shown out;
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        const QString name = g->objectName();
        out[name + "#rows"] = QString::number(g->MaxRows());
        for (long r = 1; r <= g->MaxRows(); ++r)
            for (long c = 0; c <= g->MaxCols(); ++c) {
                const QString t = g->cellText(c, r);
                if (!t.isEmpty())
                    out[name + QStringLiteral("(%1,%2)").arg(c).arg(r)] = t;
            }
    }
    for (input::EditBox* b : form.findChildren<input::EditBox*>())
        out[b->objectName() + QStringLiteral("=")] = QString::fromStdString(Mod_ValCheck::gfNullToStr(b->Value()));
    return out;
}

QString firstDifference(const Shown& before, const Shown& after)
{
    for (const auto& [k, v] : after)
        if (auto it = before.find(k); it == before.end() || it->second != v)
            return k + QStringLiteral(": \"") + (it == before.end() ? QString() : it->second) +
                   QStringLiteral("\" → \"") + v + QStringLiteral("\"");
    for (const auto& [k, v] : before)
        if (!after.count(k))
            return k + QStringLiteral(": \"") + v + QStringLiteral("\" → \"\"");
    return {};
}

using typingtest::TipWatch;

// ------------------------------------------------------------ the controls

// A box or one cell of a grid, and the rule its form gives it.
struct Control
{
    std::string where;
    QLineEdit* box = nullptr; // a number box, a text box, a data combo's box
    grid::Spread* grid = nullptr;
    long col = 0, row = 0;
    entry::Rule rule;
    bool isNumber() const { return rule.kind == entry::Kind::Number; }
};

// A cell that takes digits alone as it is typed in (a station cell, shown
// as "No.12" at rest).
bool digitsCell(const Control& c)
{
    return c.grid && entry::takenChar(c.rule, U'1') && !entry::takenChar(c.rule, U'K');
}

// A number box's rule as its formats and range give it: the decimals its
// input format takes, those its display format shows and stores.
entry::Rule boxRule(const input::NumberBox& b)
{
    entry::Rule r;
    r.kind = entry::Kind::Number;
    r.min = b.MinValue();
    r.max = b.MaxValue();
    r.decimals = b.InputFormat().empty() ? -1 : forms::patternDecimals(b.InputFormat());
    const int shown = b.DisplayFormat().empty() ? -1 : forms::patternDecimals(b.DisplayFormat());
    r.shownDecimals = shown >= 0 && (r.decimals < 0 || shown < r.decimals) ? shown : -1;
    return r;
}

// A text box's rule: its length, and no more than the field it is bound to
// stores.
entry::Rule textRule(QLineEdit& b)
{
    entry::Rule r;
    // A document's date box takes a date, read as Enter confirms it.
    for (QWidget* w = b.parentWidget(); w; w = w->parentWidget())
        if (auto* d = qobject_cast<contract::DocumentFormFrame*>(w)) {
            if (d->takesDate(b)) {
                r.kind = entry::Kind::Date;
                r.readDate = [](const QString& typed, QString&) -> std::optional<QString> {
                    const auto date = Mod_ValCheck::gfCheckTypedDate(typed.toStdString(), true);
                    return date ? std::optional<QString>(QString::fromStdString(*date)) : std::nullopt;
                };
                return r;
            }
            break;
        }
    // A data combo bound to a number field takes a number.
    if (auto* d = qobject_cast<input::DataCombo*>(b.parentWidget());
        d && d->DataSource() && input::storesNumber(*d->DataSource(), d->DataField())) {
        r.kind = entry::Kind::Number;
        return r;
    }
    // A box that takes only some characters (a postcode's digits and signs).
    if (const forms::TypingRule* typing = forms::typingRuleOf(b))
        r.take = typing->take;
    int length = forms::typingLimit(b);
    if (auto* e = qobject_cast<input::EditBox*>(&b); e && e->DataSource())
        if (const int stored = input::storedTextSize(*e->DataSource(), e->DataField()))
            length = length ? std::min(length, stored) : stored;
    if (auto* d = qobject_cast<input::DataCombo*>(b.parentWidget()); d && d->DataSource())
        if (const int stored = input::storedTextSize(*d->DataSource(), d->DataField()))
            length = length ? std::min(length, stored) : stored;
    r.maxLength = length;
    return r;
}

QWidget& keysOf(const Control& c)
{
    return c.box ? formwalk::keysOf(*c.box) : static_cast<QWidget&>(*c.grid);
}

// What the control shows of its value now.
QString shownBy(const Control& c)
{
    return cellways::shownValue(c.box, c.grid, c.col, c.row);
}

// The controls of `form` a user types into: its boxes, and the first open
// cell of every column of its grids that keep what is typed.
std::vector<Control> controlsOf(const std::string& key, QWidget& form)
{
    std::vector<Control> out;
    for (QLineEdit* b : form.findChildren<QLineEdit*>()) {
        if (qobject_cast<input::DateBox*>(b) || qobject_cast<input::TimeBox*>(b))
            continue;
        // A list-only combo takes its entries and no typed text.
        if (auto* combo = qobject_cast<QComboBox*>(b->parentWidget()); combo && !combo->isEditable())
            continue;
        const bool number = qobject_cast<input::NumberBox*>(b) != nullptr;
        // A text box with a character rule of its form's own (B040's postcode:
        // digits and signs) is typed and pasted by that form's own test.
        if (!number && !qobject_cast<QComboBox*>(b->parentWidget()) && forms::typingRuleOf(*b))
            continue;
        QWidget& keys = formwalk::keysOf(*b);
        if (number ? !(keys.isVisibleTo(&form) && keys.isEnabled() && !b->isReadOnly() &&
                       keys.focusPolicy() != Qt::NoFocus)
                   : !formwalk::typableBox(form, *b))
            continue;
        Control c;
        // A box without a name of its own (a data combo's box) is named by
        // its combo, or by its place among the form's boxes, so that it is
        // found again when the form is opened again.
        QString name = b->objectName();
        if (name.isEmpty())
            name = keys.objectName();
        if (name.isEmpty())
            name = QStringLiteral("#%1").arg(out.size() + 1);
        c.where = key + " " + name.toStdString();
        c.box = b;
        c.rule = number ? boxRule(*qobject_cast<input::NumberBox*>(b)) : textRule(*b);
        out.push_back(c);
    }
    for (const cellways::GridCell& cell : cellways::firstCellOfEachColumn(form, formwalk::typable)) {
        Control c;
        c.where = cellways::placeOf(key, *cell.grid, cell.col, cell.row);
        c.grid = cell.grid;
        c.col = cell.col;
        c.row = cell.row;
        c.rule = cell.grid->entryRule(cell.col, cell.row);
        out.push_back(c);
    }
    return out;
}

// ------------------------------------------------------------ the cases

enum class Input { Keys, Paste };
enum class Leave { Enter, Tab, Click };

const char* nameOf(Leave l)
{
    return l == Leave::Enter ? "Enter" : l == Leave::Tab ? "Tab" : "a click";
}

struct Case
{
    std::string name;
    QString text;
    Input input = Input::Keys;
};

const QString Kichi = QString::fromUcs4(U"𠮷");

// 62 characters, Japanese, letters, digits and 𠮷 among them.
QString sixtyTwo()
{
    const QString piece = QStringLiteral("株式会社") + Kichi + QStringLiteral("田ライン工業AB12");
    QString out;
    while (entry::characterCount(out) < 62)
        out += piece;
    return entry::leftCharacters(out, 62);
}

bool huge(double v)
{
    return !std::isfinite(v) || std::fabs(v) >= 1e12;
}

// The cases a control's rule makes interesting.
std::vector<Case> casesFor(const Control& c)
{
    std::vector<Case> out;
    const entry::Rule& r = c.rule;
    if (r.kind == entry::Kind::Number) {
        const int d = r.decimals >= 0 ? r.decimals : std::max(r.shownDecimals, 0);
        const double unit = std::pow(10.0, -d);
        if (!huge(r.max)) {
            out.push_back({"the bound", entry::numberText(r.max, d)});
            out.push_back({"one past the bound", entry::numberText(r.max + unit, d)});
        }
        if (!huge(r.min) && r.min < 0)
            out.push_back({"one past the lower bound", entry::numberText(r.min - unit, d)});
        // One decimal more than the control takes or shows, that rounds
        // visibly: 1.25 where one decimal is shown.
        if (r.decimals >= 0 || r.shownDecimals >= 0) {
            QString t = QStringLiteral("1.");
            for (int i = 0; i < d; ++i)
                t += QLatin1Char('2');
            out.push_back({"one decimal too many", t + QLatin1Char('5')});
        }
        out.push_back({"a pasted text with a letter", QStringLiteral("12a"), Input::Paste});
        out.push_back({"𠮷 pasted", Kichi, Input::Paste});
        return out;
    }
    if (r.kind == entry::Kind::Date) {
        out.push_back({"a day the month lacks", QStringLiteral("2026/02/30")});
        out.push_back({"a pasted text with a letter", QStringLiteral("2026/0a/01"), Input::Paste});
        return out;
    }
    out.push_back({"a pasted text with a letter", QStringLiteral("A1b2"), Input::Paste});
    out.push_back({"𠮷 pasted", QStringLiteral("株式会社") + Kichi + QStringLiteral("田ライン工業"),
                   Input::Paste});
    // A cell of digits is given digits one past its length: letters it
    // refuses whatever their number.
    const QChar filler = entry::takenChar(r, U'K') ? QLatin1Char('K') : QLatin1Char('7');
    if (r.maxLength > 0)
        out.push_back({"one past its length", QString(r.maxLength + 1, filler),
                       r.maxLength <= 64 ? Input::Keys : Input::Paste});
    out.push_back({"62 characters pasted", sixtyTwo(), Input::Paste});
    return out;
}

// What the control's rule makes of `text`: taken as shown, or refused. A
// text past a text control's length is cut there with a word (keys and
// pastes alike): what is left is taken.
struct Expected
{
    bool taken = false;
    bool told = false; // a word is said even though something is taken
    QString shown;
    entry::Verdict verdict;
};

Expected expected(const Control& c, const QString& text, Input input)
{
    Expected e;
    QString t = text;
    // Digits typed after a point a number cell refuses are a fraction, not
    // more digits of the number: refused for its decimals as it is left.
    if (input == Input::Keys && c.grid && c.rule.kind == entry::Kind::Number) {
        const QString n = entry::narrowNumberText(text);
        const int point = int(n.indexOf(QLatin1Char('.')));
        if (point >= 0 && !entry::takenChar(c.rule, U'.') && point + 1 < n.size()) {
            e.verdict.cause = entry::Cause::Decimals;
            return e;
        }
    }
    // A cell of digits (a number, a station, a count) shows what is typed
    // or pasted as it comes: a character it cannot take refuses the text
    // whole as it is left, never left out so that the rest makes another
    // number.
    if (c.grid && (c.isNumber() || digitsCell(c))) {
        QString refused;
        entry::takenText(c.rule, t, refused);
        if (!refused.isEmpty()) {
            e.verdict.cause = entry::Cause::Character;
            return e;
        }
    }
    // A key the control's characters refuse is refused as it is typed, and
    // told; a text pasted into a text cell loses what its characters refuse,
    // with a word, as does a box that takes only some characters. A number
    // is pasted whole or refused whole.
    if (input == Input::Keys || (c.rule.kind == entry::Kind::Text && (c.grid || c.rule.take))) {
        QString refused;
        t = entry::takenText(c.rule, t, refused);
        e.told = !refused.isEmpty();
    }
    // Keys past the length are refused as they are typed (a number too);
    // a pasted number is taken whole or refused whole.
    int length = c.rule.maxLength;
    if (c.box && c.box->maxLength() < 32767)
        length = length ? std::min(length, c.box->maxLength()) : c.box->maxLength();
    if ((input == Input::Keys || c.rule.kind == entry::Kind::Text) && length > 0 &&
        entry::characterCount(t) > length) {
        // A paste is cut before a number or count it would split.
        QString run;
        t = input == Input::Paste ? forms::cutBeforeRun({}, t, length, run) : entry::leftCharacters(t, length);
        e.told = true;
    }
    // A paste of which nothing is taken is refused: it empties no cell.
    if (!text.isEmpty() && t.isEmpty()) {
        e.verdict.cause = entry::Cause::Character;
        return e;
    }
    e.verdict = c.grid ? c.grid->admitted(c.col, c.row, t) : entry::admit(c.rule, t);
    e.taken = e.verdict.taken();
    e.shown = e.verdict.text;
    return e;
}

// ------------------------------------------------------------ the fixture

class WayIn : public programtest::EveryFormJob
{
protected:
    WayIn()
        : EveryFormJob("velkan-wayin", QStringLiteral("入口試験事業"),
                       QStringLiteral("入口試験工事"))
    {
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EveryFormJob::SetUp());
        Mod_Main::gEnterMode = 5;
    }

public:
    // Clicks the control (a cell at its middle); a box keeps what the click
    // gives it (its text offered whole, or the caret), unless `selectAll`.
    void enter(const Control& c, bool selectAll)
    {
        if (c.grid) {
            const QModelIndex index = c.grid->model()->index(int(c.row - 1), int(c.col - 1));
            c.grid->view()->scrollTo(index);
            QApplication::processEvents();
            QTest::mouseClick(c.grid->view()->viewport(), Qt::LeftButton, {},
                              c.grid->view()->visualRect(index).center());
        } else {
            QWidget& keys = keysOf(c);
            QWidget* at = &keys;
            if (auto* combo = qobject_cast<QComboBox*>(&keys); combo && combo->lineEdit())
                at = combo->lineEdit();
            QTest::mouseClick(at, Qt::LeftButton, {}, at->rect().center());
        }
        QApplication::processEvents();
        if (selectAll && c.box && QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    }

    // The rule a cell has while it is typed in: its form may give it
    // another than at rest (a station cell takes four digits while edited
    // and shows them behind "No." at rest). Read with the cell opened by F2
    // and left by Escape, which changes nothing.
    entry::Rule editedRule(const Control& c)
    {
        enter(c, false);
        if (QWidget* w = QApplication::focusWidget())
            QTest::keyClick(w, Qt::Key_F2);
        QApplication::processEvents();
        const entry::Rule rule = c.grid->EditMode() ? c.grid->entryRule(c.col, c.row) : c.rule;
        if (QWidget* w = QApplication::focusWidget())
            QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
        return rule;
    }

    void put(const QString& text, Input how)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr) << "nothing has the keyboard";
        if (how == Input::Keys) {
            QTest::keyClicks(w, text);
        } else {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        }
        QApplication::processEvents();
        tips.poll();
    }

    // Leaves the control; a click goes to `other` (another control of the form).
    void leave(Leave how, const Control* other)
    {
        tips.poll();
        if (how == Leave::Click && other) {
            enter(*other, false);
        } else if (QWidget* w = QApplication::focusWidget()) {
            QTest::keyClick(w, how == Leave::Tab ? Qt::Key_Tab : Qt::Key_Return);
        }
        QApplication::processEvents();
        tips.poll();
    }

    // The program's messages since the last call.
    QStringList messages()
    {
        QStringList out;
        for (std::size_t i = m_seen; i < prompter.questions().size(); ++i)
            out << QString::fromStdString(prompter.questions()[i].text);
        m_seen = prompter.questions().size();
        return out;
    }

    void forget()
    {
        messages();
        QToolTip::hideText();
        tips.seen.clear();
    }

    // Everything the user was told of the last input.
    QString told()
    {
        QStringList all = messages();
        all << tips.seen;
        tips.seen.clear();
        return all.join(QLatin1Char('\n'));
    }

    TipWatch tips;
    std::size_t m_seen = 0;
};

// The outcome of one input into one control.
struct Outcome
{
    std::vector<std::string> faults;
    QString shown;     // what the control shows once left
    bool stored = false; // a changed field holds what it shows
    QString said;      // what the user was told
    QString before;    // what the control showed before
};

// Types or pastes `text` into `c`, leaves it, and checks the way in: a
// refusal told and nowhere at any moment; a value taken shown and stored
// as the rule makes it.
class Probe
{
public:
    Probe(WayIn& t, QWidget& form, const std::vector<std::string>& tables, long record)
        : m_t(t), m_form(form), m_tables(tables), m_record(record)
    {
    }

    Outcome run(const Control& c, const Case& k, Leave how, const Control* other,
                bool clickFirst, bool selectAll, const Expected& e)
    {
        Outcome o;
        const auto fault = [&](const std::string& what) {
            o.faults.push_back(c.where + ": " + k.name + " \"" + k.text.toStdString() + "\" (" +
                               (k.input == Input::Keys ? "keys" : "paste") + ", " +
                               nameOf(how) + "): " + what);
        };
        const Shown shownBefore = readShown(m_form);
        const QString valueBefore = shownBy(c);
        o.before = valueBefore;
        m_t.forget();
        if (clickFirst)
            m_t.enter(c, selectAll);
        // Read once the control is entered: the click may store what the
        // control left before holds.
        const Stored storedBefore = readStored(m_tables, m_record);
        m_t.put(k.text, k.input);
        // Before the control is left: a refused value is nowhere yet.
        if (!e.taken) {
            const auto changed = changes(storedBefore, readStored(m_tables, m_record));
            if (!changed.empty())
                fault("refused, yet " + changed.front().first + " holds \"" +
                      changed.front().second + "\" before the control is left");
            // A box being typed in holds its value until it is left; a
            // cell being edited shows what is typed, as the user sees it.
            Shown now = readShown(m_form);
            if (c.grid && c.grid->EditMode()) {
                const QString cell =
                    c.grid->objectName() + QStringLiteral("(%1,%2)").arg(c.col).arg(c.row);
                if (const auto it = shownBefore.find(cell); it != shownBefore.end())
                    now[cell] = it->second;
                else
                    now.erase(cell);
            }
            if (const QString d = firstDifference(shownBefore, now); !d.isEmpty())
                fault("refused, yet the form shows " + d.toStdString() + " before it is left");
        }
        m_t.leave(how, other);
        const QString said = m_t.told();
        o.said = said;
        o.shown = shownBy(c);
        const auto changed = changes(storedBefore, readStored(m_tables, m_record));
        if (!e.taken) {
            if (said.isEmpty())
                fault("refused without a word; the control shows \"" + o.shown.toStdString() + "\"");
            if (const QString line = entry::causeLine(c.rule, e.verdict);
                !line.isEmpty() && e.verdict.cause == entry::Cause::Decimals &&
                !said.contains(line))
                fault("the refusal does not name its cause \"" + line.toStdString() + "\": \"" +
                      said.toStdString() + "\"");
            // Another value may be written as the control is left (a box
            // bound to a record is stored when the record is): only the
            // refused value must be nowhere.
            for (const auto& [field, value] : changed) {
                const QString v = QString::fromStdString(value);
                const auto n = c.isNumber() ? entry::readNumber(k.text) : std::nullopt;
                const auto sv = asNumber(v);
                if ((n && sv && sameNumber(*sv, *n)) || (!c.isNumber() && v == k.text))
                    fault("refused, yet " + field + " holds \"" + value + "\"");
            }
            if (const QString d = firstDifference(shownBefore, readShown(m_form)); !d.isEmpty())
                fault("refused, yet the form shows " + d.toStdString());
            if (o.shown != valueBefore)
                fault("refused, yet the control shows \"" + o.shown.toStdString() +
                      "\" (it had \"" + valueBefore.toStdString() + "\")");
            return o;
        }
        Expected held = e;
        // A sign cell (a plus distance, shown "+5") holds its number to
        // -20..+20 as it is left, and says so when it holds a typed one.
        static const QRegularExpression signForm(QStringLiteral("^[+-][0-9]+$"));
        if (!c.isNumber() && digitsCell(c) && signForm.match(o.shown).hasMatch() &&
            asNumber(e.shown)) {
            const double n = std::round(*asNumber(e.shown));
            const double kept = std::clamp(n, -20.0, 20.0);
            held.shown = (kept < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                         QString::number(std::fabs(kept));
            held.told = held.told || kept != n;
        }
        if (held.told && said.isEmpty())
            fault("cut without a word");
        // A cell of digits shows them in its form's decoration ("No.12").
        const auto a = c.isNumber() ? asNumber(o.shown) : formwalk::shownNumber(o.shown);
        const auto b = c.isNumber() ? asNumber(held.shown) : formwalk::shownNumber(held.shown);
        const bool same = o.shown == held.shown || (a && b && sameNumber(*a, *b) &&
                                                     (c.isNumber() || digitsCell(c)));
        if (!same)
            fault("taken as \"" + held.shown.toStdString() + "\", yet the control shows \"" +
                  o.shown.toStdString() + "\" (told: \"" + said.simplified().toStdString() + "\")");
        for (const auto& [field, value] : changed)
            o.stored = o.stored || storedAs(value, held.shown, c.isNumber());
        // A value stored otherwise than shown: a changed field of the same
        // kind that holds what was typed, not what is shown.
        if (!o.stored)
            for (const auto& [field, value] : changed)
                if (storedAs(value, k.text, c.isNumber()) && k.text != held.shown)
                    fault("shown as \"" + held.shown.toStdString() + "\", yet " + field +
                          " holds \"" + value + "\"");
        return o;
    }

private:
    WayIn& m_t;
    QWidget& m_form;
    const std::vector<std::string>& m_tables;
    long m_record;
};

} // namespace

// Every box and every grid column of every form and document, each case
// the control's rule makes interesting.
TEST_F(WayIn, EveryBoxAndColumnTakesAValueAsShownAndRefusesOneWithItsCause)
{
    // A form that asks in a dialog of its own is answered by closing it.
    forms::ModalDriverScope dialogs([](QDialog& d) { d.close(); });
    int controls = 0, cases = 0, refusals = 0;
    std::vector<std::string> faults;
    std::set<std::string> keys = chosen;
    // The form of the document before, while it still stands: a form whose
    // close is refused stays open, and the next ones would be typed into it
    // under their own names.
    QPointer<QWidget> before;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (before && before == form)
            ADD_FAILURE() << key << ": the form before stayed open";
        if (!form->isEnabled())
            continue;
        const long record = recordOf(key);
        const std::vector<std::string> tables = tablesOf(record);
        std::vector<Control> list = controlsOf(key, *form);
        for (Control& c : list)
            if (c.grid)
                c.rule = editedRule(c);
        forget();
        Probe probe(*this, *form, tables, record);
        std::set<const Control*> kept;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Control& c = list[i];
            // A click leaves for another control of the same kind: a box
            // for a box, another cell of the same grid for a cell.
            const Control* other = nullptr;
            for (std::size_t j = 1; j < list.size() && !other; ++j) {
                const Control& o = list[(i + j) % list.size()];
                if ((c.box && o.box) || (c.grid && o.grid == c.grid))
                    other = &o;
            }
            ++controls;
            bool lastRefused = false;
            int n = 0;
            for (const Case& k : casesFor(c)) {
                // A date box checks its date as Enter leaves it (it is
                // checked again as the document is stored).
                const Leave how = c.rule.kind == entry::Kind::Date && c.box ? Leave::Enter
                                                                            : Leave(n++ % 3);
                if (how == Leave::Click && !other)
                    continue;
                const Expected e = expected(c, k.text, k.input);
                // After a refusal a box is clicked into and typed over as
                // it offers itself; otherwise its text is selected first.
                const Outcome o = probe.run(c, k, how, other, true, !lastRefused, e);
                faults.insert(faults.end(), o.faults.begin(), o.faults.end());
                ++cases;
                refusals += !e.taken;
                lastRefused = !e.taken && c.box;
                kept.insert(&c);
            }
        }
        // What was kept is there when the form is opened again: what each
        // control that took a value shows as the form is closed (the last
        // value it took, or what a later control wrote into it, as a title
        // is copied into its sheet's total block).
        std::map<const Control*, QString> last;
        for (const Control* k : kept)
            last[k] = shownBy(*k);
        const QPointer<QWidget> typedInto = form;
        open("A000");
        form = open(key);
        ASSERT_NE(form, nullptr);
        // Opened again, not left open: a form never closed shows what it held.
        if (typedInto && typedInto == form)
            ADD_FAILURE() << key << ": the form was not closed";
        before = form;
        const std::vector<Control> again = controlsOf(key, *form);
        for (const auto& [was, shown] : last)
            for (const Control& c : again)
                if (c.where == was->where && shownBy(c) != shown &&
                    !(c.isNumber() && asNumber(shownBy(c)) && asNumber(shown) &&
                      sameNumber(*asNumber(shownBy(c)), *asNumber(shown))))
                    faults.push_back(c.where + ": showed \"" + shown.toStdString() +
                                     "\", opened again shows \"" + shownBy(c).toStdString() + "\"");
    }
    std::cout << controls << " controls, " << cases << " values put in, " << refusals
              << " of them refused\n";
    for (const std::string& f : faults)
        ADD_FAILURE() << f;
    EXPECT_GT(controls, 200);
}

namespace {

// One input of a named fault: what is put in and how, and what must come of it.
struct Step
{
    QString text;
    Input input = Input::Keys;
    Leave leave = Leave::Enter;
    bool taken = false;
    QString shown;  // taken: what the control shows (and so stores)
    QString told;   // refused: words the user must be told
    bool selectAll = true; // false: the box is clicked into and typed over as it offers itself
};

// A control by its box's name or bound field, or a grid's column by its
// number, bound field or heading; row -1 is a growing grid's entry row.
struct Where
{
    const char* key;
    const char* box = "";
    const char* grid = "";
    const char* field = "";
    long col = 0;
    long row = 0;
};

std::optional<Control> find(QWidget& form, const Where& w)
{
    const QString field = QString::fromUtf8(w.field);
    if (!*w.grid && (*w.box || w.col == 0)) {
        for (QLineEdit* b : form.findChildren<QLineEdit*>()) {
            auto* e = qobject_cast<input::EditBox*>(b);
            if ((*w.box && b->objectName() == QString::fromUtf8(w.box)) ||
                (!*w.box && e && QString::fromStdString(e->DataField()) == field)) {
                Control c;
                c.where = std::string(w.key) + " " + b->objectName().toStdString();
                c.box = b;
                auto* n = qobject_cast<input::NumberBox*>(b);
                c.rule = n ? boxRule(*n) : textRule(*b);
                return c;
            }
        }
        if (*w.box)
            return std::nullopt;
    }
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        if ((*w.grid && g->objectName() != QString::fromUtf8(w.grid)) || !g->isVisibleTo(&form))
            continue;
        for (long col = 1; col <= g->MaxCols(); ++col) {
            g->setCol(col);
            const QString heading = g->cellText(col, 0).remove(QChar(0x3000)).remove(' ');
            if (!(w.col ? col == w.col
                        : g->DataField() == field || (!field.isEmpty() && heading.contains(field))))
                continue;
            for (long row = w.row < 0 ? g->MaxRows() : std::max(w.row, 1L); row <= g->MaxRows();
                 ++row)
                if (formwalk::typable(*g, col, row)) {
                    Control c;
                    c.where = std::string(w.key) + " " + g->objectName().toStdString() + " (" +
                              std::to_string(col) + "," + std::to_string(row) + ")";
                    c.grid = g;
                    c.col = col;
                    c.row = row;
                    c.rule = g->entryRule(col, row);
                    return c;
                }
        }
    }
    return std::nullopt;
}

struct Fault
{
    const char* name; // the fault the row guards against
    Where where;
    std::vector<Step> steps;
    // Numbers no row and no cell may hold at any moment.
    std::vector<double> never = {};
};

const QString Company = QStringLiteral("株式会社") + Kichi + QStringLiteral("田ライン工業");

Step refused(const char* text, Leave leave, const char* told = "", Input input = Input::Keys)
{
    return {QString::fromUtf8(text), input, leave, false, {}, QString::fromUtf8(told)};
}
Step taken(const QString& text, const QString& shown, Leave leave, Input input = Input::Keys)
{
    return {text, input, leave, true, shown, {}};
}
Step taken(const char* text, const char* shown, Leave leave)
{
    return taken(QString::fromUtf8(text), QString::fromUtf8(shown), leave);
}
// Taken otherwise than typed (rounded by the cell or its form): what it
// holds now is told, once, at the place.
Step rounded(const char* text, const char* shown, Leave leave, const char* told)
{
    return {QString::fromUtf8(text), Input::Keys, leave, true, QString::fromUtf8(shown),
            QString::fromUtf8(told)};
}

const char* const TooManyDecimals = "\r\n小数は";

const std::vector<Fault>& faults()
{
    static const std::vector<Fault> rows = [] {
    std::vector<Fault> rows = {
        // A refused 10000 in 号型1 reached the length row and 延長's sum.
        {"A050 号型1: a refused 10000 reaches no row and no total",
         {"A050", "", "sprBody_0", "", 5, 1},
         {taken("9999.9", "9999.9", Leave::Enter),
          refused("10000", Leave::Enter, "-9999.9～9999.9"),
          taken("1.25", "1.3", Leave::Enter)},
         {10000}},
        // 1.25 showed 1.3 and was stored 1.25.
        {"A050 号型2: 1.25 shows and stores 1.3",
         {"A050", "", "sprBody_0", "", 6, 1},
         {taken("1.25", "1.3", Leave::Enter)}},
        // An impossible date and a slump past its range reached the table.
        {"A160 打設月日: 2026/02/30 is never held", {"A160", "", "sprBody", "打設月日"},
         {refused("2026/02/30", Leave::Enter)}},
        {"A160 スランプ: 1000 is never held", {"A160", "", "sprBody", "スランプ"},
         {refused("1000", Leave::Enter)}, {1000}},
        // 12.34 showed 12.3 and was stored 12.34; later it was rounded to
        // 12.3 without a word. Its input format takes one decimal.
        {"A090 設計厚: 12.34 refused for its decimals", {"A090", "", "", "設計厚"},
         {taken("12.3", "12.3", Leave::Tab), refused("12.34", Leave::Tab, TooManyDecimals)}},
        // A click into the box after a refusal put the caret in its text:
        // 12.5 typed made 1012.5.
        {"A090 設計厚: after a refusal a click offers the value whole", {"A090", "", "", "設計厚"},
         {refused("100000", Leave::Tab),
          Step{QStringLiteral("12.5"), Input::Keys, Leave::Tab, true, QStringLiteral("12.5"), {},
               false}},
         {100000}},
        // The width and the common design value took any decimals, judged
        // against them, and printed them rounded.
        {"A050 巾員: 12.34 refused for its decimals", {"A050", "numHabain"},
         {refused("12.34", Leave::Tab, TooManyDecimals)}},
        {"A050 cdef設計値: 1.234 refused for its decimals", {"A050", "numcdefSekkei"},
         {refused("1.234", Leave::Tab, TooManyDecimals)}},
        // A foresight of 1000 was emptied without a word, and 10000 refused
        // naming a range the grids never kept.
        {"A090 FS: 1000 refused with the range the grids keep", {"A090", "", "sprRBody_0", "", 1, 1},
         {taken("999.999", "999.999", Leave::Enter),
          refused("1000", Leave::Enter, "-999.999～999.999"),
          refused("-1000", Leave::Enter, "-999.999～999.999"),
          refused("10000", Leave::Enter, "-999.999～999.999")}},
        // A fourth decimal of a foresight was rounded away without a word
        // (1.2345 stored 1.235, 1.2004 stored 1.2), and the sums used them.
        {"A090 FS: a fourth decimal is refused for its decimals", {"A090", "", "sprRBody_0", "", 2, 1},
         {refused("1.2345", Leave::Enter, TooManyDecimals),
          refused("1.2004", Leave::Tab, TooManyDecimals),
          refused("1.2345", Leave::Enter, TooManyDecimals, Input::Paste),
          taken("1.234", "1.234", Leave::Enter)},
         {1.2345, 1.235, 1.2004, 1.2}},
        // A point the cell drops at the key made 1.2345 the number 12345,
        // refused naming a range 1.2345 lies inside, and the cell emptied.
        {"A230 a設計: 1.2345 is refused for its decimals", {"A230", "", "sprBody", "", 2, 1},
         {taken("12", "12", Leave::Tab),
          refused("1.2345", Leave::Tab, "小数は入力できません"),
          refused("1.2345", Leave::Enter, "小数は入力できません", Input::Paste)},
         {12345, 1.2345}},
        // An extra decimal in a head box was rounded away without a word.
        {"A030 設計厚: 15.25 refused for its decimals", {"A030", "txtPlan"},
         {refused("15.25", Leave::Tab, TooManyDecimals)}},
        {"A090 短辺方向: 1.23456 refused for its decimals", {"A090", "numLHead_9"},
         {refused("1.23456", Leave::Tab, TooManyDecimals)}},
        {"A200 設計面積: 1.234 refused for its decimals", {"A200", "numHead_0"},
         {refused("1.234", Leave::Tab, TooManyDecimals)}},
        {"A210 補正距離: 1.235 refused for its decimals", {"A210", "numHead_5"},
         {refused("1.235", Leave::Tab, TooManyDecimals)}},
        {"A220 管理強度: 12.34 refused for its decimals", {"A220", "numHead_0"},
         {refused("12.34", Leave::Tab, TooManyDecimals)}},
        {"A390 厚さ: 0.1234 refused for its decimals", {"A390-003", "numAtu"},
         {refused("0.1234", Leave::Tab, TooManyDecimals)}},
        {"A390 FH: 1.234 refused for its decimals", {"A390", "numFH"},
         {refused("1.234", Leave::Tab, TooManyDecimals)}},
        // A minus in a rate was refused as "numbers only".
        {"B090 進捗率: a minus is refused as a rate is never negative",
         {"B090", "", "sprBody_2", "", 1, 1},
         {refused("-", Leave::Enter, "マイナス")}},
        {"B090 構成比: a minus is refused as a share is never negative",
         {"B090", "", "sprBody_0", "", 5, 1},
         {refused("-", Leave::Enter, "マイナス")}},
        // The digits of 「T-14」 were stored as −14.
        {"A340 鉄蓋: 「T-14」 pasted is no number", {"A340", "", "", "鉄蓋"},
         {refused("T-14", Leave::Enter, "", Input::Paste)}, {-14, 14}},
        // 𠮷 was halved or dropped.
        {"B060 備考: 𠮷 pasted is kept whole", {"B060", "", "sprBody", "", 6, 1},
         {taken(Company, Company, Leave::Enter, Input::Paste)}},
        {"B140 会社名: 𠮷 pasted is kept whole", {"B140", "", "", "", 4, 1},
         {taken(Company, Company, Leave::Tab, Input::Paste)}},
        {"B140 安全衛生責任者: 𠮷 pasted is kept whole", {"B140", "", "", "", 5, 1},
         {taken(Company, Company, Leave::Tab, Input::Paste)}},
        // A paste a cell of digits took no character of emptied the cell.
        {"A020 No. cell: a paste it takes nothing of keeps its value",
         {"A020", "", "sprBody_0", "", 1, 1},
         {taken("12", "No.12", Leave::Enter), refused("", Leave::Tab, "", Input::Paste)}},
        // A design value the form rounds to three places, and a reading it
        // takes whole, were stored rounded without a word.
        {"A390 設計値: 4.56789 is told it holds 4.568", {"A390", "", "sprBody_0", "", 5, 4},
         {rounded("4.56789", "4.568", Leave::Enter, "「4.568」")}},
        {"A220 測定: 35.5 is told it holds 36", {"A220", "", "sprBody_0", "", 1, 1},
         {rounded("35.5", "36", Leave::Enter, "「36」")}, {35.5}},
        // A total in yen was stored as typed and printed rounded.
        {"B010 合計: 45600000.5 refused for its decimals", {"B010", "numGoukei"},
         {refused("45600000.5", Leave::Tab, TooManyDecimals)}, {45600000.5, 45600001}},
        // A quantity wider than its column was taken and shown 「###」.
        {"B060 数量: 12345678901 refused past what its column shows", {"B060", "", "sprBody", "", 4, 1},
         {refused("12345678901", Leave::Enter, "の範囲で入力してください")}, {12345678901.0}},
        // A point in a cell of digits was told by a tip, then by a message.
        {"A300 人孔番号: 2.5 told once", {"A300", "", "sprBody_0", "", 1, 1},
         {refused("2.5", Leave::Enter, "小数は入力できません")}},
        {"A330 鉄蓋: 1.5 told once", {"A330", "", "", "鉄蓋"},
         {refused("1.5", Leave::Enter, "小数は入力できません")}},
        // A time that does not exist was told by a tip and the focus moved on.
        {"B100 開始時間: 25:70 keeps the keys", {"B100", "timeStart"},
         {refused("2570", Leave::Tab, "00:00～23:59の範囲で入力してください")}},
        // A refused 1000 grew the grid by a row and moved its entry mark.
        {"A240 杭高設計: a refused 1000 leaves the rows and the entry mark", {"A240", "", "sprBody", "", 17, -1},
         {refused("1000", Leave::Enter)}, {1000}},
    };
    for (Fault& f : rows)
        for (Step& s : f.steps)
            if (s.text.isEmpty())
                s.text = Company;
    return rows;
    }();
    return rows;
}

// The job tree's node of a sheet code: the code's first variant, or the key.
std::string nodeOf(const std::set<std::string>& chosen, const std::string& key)
{
    if (chosen.count(key))
        return key;
    for (const std::string& k : chosen)
        if (k.rfind(key, 0) == 0)
            return k;
    return key;
}

} // namespace

// The faults users found, each a named row.
TEST_F(WayIn, TheFaultsUsersFoundStayMended)
{
    forms::ModalDriverScope dialogs([](QDialog& d) { d.close(); });
    for (const Fault& f : faults()) {
        SCOPED_TRACE(f.name);
        const std::string key = nodeOf(chosen, f.where.key);
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr);
        if (std::string(f.where.key) == "B090")
            ASSERT_NO_FATAL_FAILURE(programtest::typeWorksStart(*form));
        const std::optional<Control> c = find(*form, f.where);
        if (!c) {
            ADD_FAILURE() << f.name << ": the control is not on the form";
            continue;
        }
        const long record = recordOf(key);
        const std::vector<std::string> tables = tablesOf(record);
        Probe probe(*this, *form, tables, record);
        const auto nowhere = [&](const std::string& when) {
            for (const auto& [field, value] : readStored(tables, record))
                for (double n : f.never)
                    if (const auto v = asNumber(QString::fromStdString(value)); v && sameNumber(*v, n))
                        ADD_FAILURE() << f.name << ": " << field << " holds " << value << " " << when;
            for (const auto& [where, text] : readShown(*form))
                for (double n : f.never)
                    if (const auto v = asNumber(text); v && sameNumber(*v, n))
                        ADD_FAILURE() << f.name << ": " << where.toStdString() << " shows "
                                      << text.toStdString() << " " << when;
        };
        QString last;
        for (const Step& s : f.steps) {
            const Case k{s.taken ? "a value taken" : "a value refused", s.text, s.input};
            Expected e;
            e.taken = s.taken;
            e.told = s.taken && !s.told.isEmpty();
            e.shown = s.shown;
            e.verdict = c->grid ? c->grid->admitted(c->col, c->row, s.text)
                                : entry::admit(c->rule, s.text);
            const Outcome o = probe.run(*c, k, s.leave, nullptr, true, s.selectAll, e);
            for (const std::string& fault : o.faults)
                ADD_FAILURE() << f.name << ": " << fault;
            if (!s.told.isEmpty()) {
                EXPECT_TRUE(o.said.contains(s.told))
                    << f.name << ": \"" << s.text.toStdString() << "\" is told \""
                    << o.said.toStdString() << "\", not \"" << s.told.toStdString() << "\"";
                // Once: not by a tip at the key and a message at the end.
                EXPECT_LE(o.said.count(s.told), 1)
                    << f.name << ": \"" << s.text.toStdString() << "\" is told twice: \""
                    << o.said.toStdString() << "\"";
            }
            if (s.taken) {
                last = s.shown;
                // Where the form writes at once, what is shown is stored.
                const bool unchanged =
                    o.before == s.shown || (asNumber(o.before) && asNumber(s.shown) &&
                                            sameNumber(*asNumber(o.before), *asNumber(s.shown)));
                EXPECT_TRUE(o.stored || unchanged || key[0] == 'B')
                    << f.name << ": \"" << s.shown.toStdString() << "\" is stored nowhere";
            }
            nowhere("after \"" + s.text.toStdString() + "\"");
        }
        if (last.isEmpty())
            continue;
        open("A000");
        form = open(key);
        ASSERT_NE(form, nullptr);
        const std::optional<Control> again = find(*form, f.where);
        ASSERT_TRUE(again.has_value());
        const QString shown = shownBy(*again);
        EXPECT_TRUE(shown == last || (asNumber(shown) && asNumber(last) &&
                                      sameNumber(*asNumber(shown), *asNumber(last))))
            << f.name << ": opened again shows \"" << shown.toStdString() << "\", not \""
            << last.toStdString() << "\"";
    }
}

namespace {

// The job information form of the new-job wizard, pasted into as a user
// does: onto a cell with Ctrl+V, left with its OK.
class JobInfoPaste : public programtest::ProgramFixture
{
protected:
    JobInfoPaste() : ProgramFixture("velkan-jobinfo") {}
};

std::string jobColumn(const char* column)
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, std::string("SELECT ") + column + " FROM T工事",
                                  Mod_DBIO::gAdoCon) != 0 ||
        !rs || rs->eof())
        return "(no row)";
    return Mod_ValCheck::gfNullToStr(rs->Fields(0).Value());
}

} // namespace

// The remarks of the job took the first 60 characters of a longer paste (the
// grid's default length; the field holds 255), and a cell took 𠮷 one half
// at a time, storing neither.
TEST_F(JobInfoPaste, ARemarkTakesWhatItsFieldHoldsAndEveryCharacterWhole)
{
    showWindow();
    const QString longRemark = QString(QStringLiteral("備考の長い文章です")).repeated(7).left(62);
    const QString company = QStringLiteral("株式会社𠮷田ライン工業");
    const struct
    {
        long row;
        QString pasted;
    } pastes[] = {{22, longRemark}, {21, company}};
    std::map<long, QString> shown;
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("備考事業"), QStringLiteral("備考工事"),
        [](const std::string& key) { return key.rfind("A010", 0) == 0; }, chosen, {},
        [&](QDialog& d) {
            auto* g = d.findChild<grid::Spread*>(QStringLiteral("sprBody"));
            ASSERT_NE(g, nullptr);
            for (const auto& p : pastes) {
                g->view()->setFocus(Qt::MouseFocusReason);
                g->SetActiveCell(1, p.row);
                QApplication::processEvents();
                QGuiApplication::clipboard()->setText(p.pasted);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
                QApplication::processEvents();
                shown[p.row] = g->cellText(1, p.row);
            }
        });
    EXPECT_EQ(shown[22].toStdString(), longRemark.toStdString()) << "the paste is shown whole";
    EXPECT_EQ(shown[21].toStdString(), company.toStdString());
    EXPECT_EQ(jobColumn("請負者備考"), longRemark.toStdString());
    EXPECT_EQ(jobColumn("発注者備考"), company.toStdString());
}
