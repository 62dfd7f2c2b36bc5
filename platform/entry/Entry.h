#pragma once

// The one way a typed or pasted text goes into an input box or a grid cell.
// A text meets, in this order, the character rule, the length, the number's
// form, decimals and range, the date, and the list; the answer is either
// taken, with the text normalised as it is shown and stored (a number
// rounded to the decimals it is shown with), or refused with its cause.
// Boxes and cells build a Rule from what they are given (formats, ranges,
// the stored field's size, the forms' digit forms) and ask admit(): only a
// taken text may reach a row, a total or a data control.

#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <optional>

namespace entry {

enum class Kind { Text, Number, Date };

enum class Cause {
    None,
    Character,  // a character the box or cell does not take
    Length,     // longer than it takes
    NotANumber, // a number box or cell given a text that is no number
    Negative,   // a minus where no number below zero is taken
    Decimals,   // more decimals than it takes
    Range,      // outside its range
    Date,       // no date, or a date that does not exist
    List,       // not an entry of a list that takes only its entries
    Undrawable, // a character no installed face draws: shown as a box, printed blank
    Closed,     // a box or cell that takes nothing for now; `fault` says why
};

struct Rule
{
    Kind kind = Kind::Text;
    // The character a typed character stands for (a full-width digit is the
    // half-width one in a number), or 0 when it is refused. Empty: every
    // character a face can show. Control characters are never taken.
    std::function<char32_t(char32_t)> take;
    // Characters taken at most; 0 for no limit.
    int maxLength = 0;
    // Numbers: the range, the decimals a typed number may have (-1 any) and
    // the decimals it is shown and stored with (-1 as typed).
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    int decimals = -1;
    int shownDecimals = -1;
    // Dates: the text a typed date is shown and stored as, or nothing with
    // `fault` saying what is wrong with it.
    std::function<std::optional<QString>(const QString& typed, QString& fault)> readDate;
    // A list cell's entries: a text one of them is found by (listEntry) is
    // taken as that entry; with listOnly, no other text is taken.
    QStringList list;
    bool listOnly = false;
    // Not empty: nothing but an empty text is taken for now, and this says why.
    QString closed;
};

struct Verdict
{
    Cause cause = Cause::None;
    QString text;                 // taken: what is shown and stored ("" for empty)
    std::optional<double> number; // taken number (nothing for an empty text)
    QString refused;              // Character: the characters refused, each once
    QString fault;                // Date: what is wrong with the typed date; Closed: why
    bool taken() const { return cause == Cause::None; }
};

// Answers whether `rule` takes `typed`, whole: a text of which some
// characters are refused is refused (Cause::Character), never stored without
// them. An empty text is taken as empty.
Verdict admit(const Rule& rule, const QString& typed);

// A list's entries are found by what was typed: full-width and half-width
// letters and digits, and capitals and small letters, are alike.
QString foldedForSearch(const QString& text);
// The entry of `list` that `text` is, found as the list finds entries (the
// text itself first, then alike when folded); -1 for none.
int listEntry(const QStringList& list, const QString& text);

// What a single character becomes under `rule`: the character taken, or 0.
char32_t takenChar(const Rule& rule, char32_t ch);
// `typed` with what `rule` refuses left out; the refused visible
// characters are added to `refused`, each once. Characters are whole code
// points: a character outside the basic plane is taken or refused whole.
QString takenText(const Rule& rule, const QString& typed, QString& refused);

// Whether a character can be shown and printed: the program installs the
// test at start (it knows the faces; this layer knows none), and until then
// every character is taken as drawable. A character that is not is never
// taken, whatever the rule, so nothing is stored that prints as a blank.
void setDrawable(std::function<bool(char32_t)> drawable);
bool drawable(char32_t ch);
// The characters of `text` no installed face draws, each once.
QString undrawableCharacters(const QString& text);
// The words that name such characters when they are left out or refused.
QString undrawableLine(const QString& characters);

// A control character (a Tab, a line end, the C0 and C1 sets): never
// stored from a box of one line.
bool isControl(char32_t ch);

// Characters of `text` as the user counts them: a character outside the
// basic plane is one.
int characterCount(const QString& text);
// The first `count` characters of `text`, never half of a character.
QString leftCharacters(const QString& text, int count);

// The line that names the cause of a refusal, as a second line under a
// message whose words are fixed ("小数は2桁までしか入力できません。");
// "" when the first line names it already.
QString causeLine(const Rule& rule, const Verdict& verdict);

// The half-width character a full-width digit, sign, point or comma stands
// for, as a Japanese input method types them; any other character as it is.
char32_t narrowNumberChar(char32_t ch);
QString narrowNumberText(const QString& text);

// The number `text` stands for, digits and signs typed full-width read as
// half-width, thousands separators allowed; nothing when it is no number.
std::optional<double> readNumber(const QString& text);
// The decimals `text` (a number) is typed with.
int typedDecimals(const QString& text);
// `value` with `decimals` decimals, half away from zero, as it is shown.
QString numberText(double value, int decimals);

} // namespace entry
