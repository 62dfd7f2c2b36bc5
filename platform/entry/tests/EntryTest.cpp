#include "entry/Entry.h"
#include "entry/Rounded.h"

#include <gtest/gtest.h>

namespace {

using entry::Cause;
using entry::Kind;
using entry::Rule;

Rule number(double min, double max, int decimals, int shown = -1)
{
    Rule r;
    r.kind = Kind::Number;
    r.min = min;
    r.max = max;
    r.decimals = decimals;
    r.shownDecimals = shown;
    return r;
}

Rule text(int maxLength)
{
    Rule r;
    r.maxLength = maxLength;
    return r;
}

struct Case
{
    const char* name;
    Rule rule;
    QString typed;
    Cause cause;
    QString stored; // taken: the text shown and stored
};

class Admission : public testing::TestWithParam<Case>
{};

TEST_P(Admission, TakesOrRefusesWithItsCause)
{
    const Case& c = GetParam();
    const entry::Verdict v = entry::admit(c.rule, c.typed);
    EXPECT_EQ(int(v.cause), int(c.cause)) << c.typed.toStdString();
    if (c.cause == Cause::None)
        EXPECT_EQ(v.text.toStdString(), c.stored.toStdString());
    else if (c.cause != Cause::Range) // the range message itself names the range
        EXPECT_FALSE(entry::causeLine(c.rule, v).isEmpty());
}

const Rule thickness = number(-9999.9, 9999.9, 3, 1);
const Rule share = number(0, 100, 1, 1);

INSTANTIATE_TEST_SUITE_P(
    Numbers, Admission,
    testing::Values(
        // Stored as shown: a box showing one decimal stored 12.34 while it
        // showed 12.3.
        Case{"RoundedAsShown", thickness, "12.34", Cause::None, "12.3"},
        Case{"HalfAwayFromZero", thickness, "1.25", Cause::None, "1.3"},
        Case{"NegativeHalf", thickness, "-1.25", Cause::None, "-1.3"},
        Case{"CarryIntoWhole", thickness, "9.96", Cause::None, "10.0"},
        Case{"FullWidth", thickness, QStringLiteral("１２．５"), Cause::None, "12.5"},
        Case{"FullWidthZeroAndNine", thickness, QStringLiteral("９０"), Cause::None, "90.0"},
        Case{"Thousands", thickness, "1,234.5", Cause::None, "1234.5"},
        Case{"Empty", thickness, "  ", Cause::None, ""},
        Case{"TheBound", thickness, "9999.9", Cause::None, "9999.9"},
        Case{"NegativeZeroIsZero", thickness, "-0.01", Cause::None, "0.0"},
        // One past the bound, typed or reached by the rounding.
        Case{"PastTheBound", thickness, "10000", Cause::Range, ""},
        Case{"RoundedPastTheBound", thickness, "9999.96", Cause::Range, ""},
        // An extra decimal inside the range was told as out of range.
        Case{"ExtraDecimal", number(-99999.9, 99999.9, 1, 1), "15.25", Cause::Decimals, ""},
        Case{"TrailingZeroIsADecimal", number(-99999.9, 99999.9, 1, 1), "15.20", Cause::Decimals,
             ""},
        // A paste with a letter in it kept its digits as another number.
        Case{"LetterInPaste", number(0, 9999, 0, 0), "T-14", Cause::NotANumber, ""},
        Case{"Exponent", thickness, "1e3", Cause::NotANumber, ""},
        // A rate was refused as "no number" for its minus.
        Case{"MinusWhereNoneIsTaken", share, "-", Cause::Negative, ""},
        Case{"BelowZeroWhereNoneIsTaken", share, "-5", Cause::Range, ""},
        Case{"ShareHeld", share, "100", Cause::None, "100.0"},
        // The bounds allow a billionth for binary fractions: a number that
        // near a bound is inside it.
        Case{"WithinTheSlackOfABound", number(0, 100, -1, 3), "-0.000000001", Cause::None, "0.000"},
        // Shown as typed, a number just at the slack of a bound is inside it.
        Case{"AtTheSlackUnderTheBottom", number(0, 100, -1), "-0.000000001", Cause::None,
             "-0.000000001"},
        Case{"AtTheSlackOverTheTop", number(0, 100, -1), "100.000000001", Cause::None,
             "100.000000001"},
        // Either side of the rounding past a bound is out of range: the
        // number typed, or the number shown.
        Case{"TypedPastTheBoundShownInside", number(0, 100, -1, 1), "100.04", Cause::Range, ""},
        Case{"TypedInsideShownPastTheBound", number(0, 9999.9, -1, 0), "9999.6", Cause::Range, ""},
        // A box of whole numbers takes no decimal: it is refused, not rounded.
        Case{"DecimalWhereNoneIsTaken", number(0, 9999, 0, 0), "5.5", Cause::Decimals, ""}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

Rule listOf(QStringList items)
{
    Rule r;
    r.list = std::move(items);
    r.listOnly = true;
    return r;
}

// A list that also takes typed texts of its own.
Rule typedListOf(QStringList items)
{
    Rule r = listOf(std::move(items));
    r.listOnly = false;
    return r;
}

Rule digitsOnly()
{
    Rule r;
    r.take = [](char32_t ch) -> char32_t { return ch >= U'0' && ch <= U'9' ? ch : 0; };
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Admission,
    testing::Values(
        // A character outside the basic plane vanished from a cell.
        Case{"OutsideTheBasicPlane", text(0), QStringLiteral("株式会社𠮷田ライン工業"), Cause::None,
             QStringLiteral("株式会社𠮷田ライン工業")},
        // 𠮷 is one character of a length, not two.
        Case{"OneCharacterOfALength", text(2), QStringLiteral("𠮷田"), Cause::None,
             QStringLiteral("𠮷田")},
        Case{"OnePastTheLength", text(2), QStringLiteral("𠮷田工"), Cause::Length, ""},
        // A Tab was stored as a character.
        Case{"ControlsLeftOut", text(0), "a\tb\r\n", Cause::None, "ab"},
        // Delete, the second set of controls and the line and paragraph
        // separators are controls too; a blank and a no-break space are not.
        Case{"EveryControlLeftOut", text(0), QStringLiteral("a b\u00A0c\u007F\u0080\u009F\u2028\u2029"),
             Cause::None, QStringLiteral("a b\u00A0c")},
        Case{"RefusedCharacter", digitsOnly(), "12-3", Cause::Character, ""},
        Case{"InTheList", listOf({"㎜", "㎝"}), QStringLiteral("㎝"), Cause::None,
             QStringLiteral("㎝")},
        Case{"NotInTheList", listOf({"㎜", "㎝"}), "m", Cause::List, ""},
        // A half-width 「m」 pasted into a list of the full-width 「ｍ」 was
        // stored as typed: it is the list's entry, as the list's own search finds it.
        Case{"HalfWidthIsTheListsFullWidthEntry", listOf({QStringLiteral("ｍ")}), "m", Cause::None,
             QStringLiteral("ｍ")},
        Case{"CapitalIsTheListsSmallEntry", listOf({QStringLiteral("本"), QStringLiteral("ｍ")}), "M",
             Cause::None, QStringLiteral("ｍ")},
        Case{"FullWidthIsTheListsHalfWidthEntry", listOf({"kg", "t"}), QStringLiteral("ｋｇ"),
             Cause::None, "kg"},
        Case{"TheExactEntryBeforeOneAlike", listOf({QStringLiteral("ｍ"), "m"}), "m", Cause::None,
             "m"},
        Case{"TypingListTakesItsEntry", typedListOf({QStringLiteral("本"), QStringLiteral("ｍ")}), "m",
             Cause::None, QStringLiteral("ｍ")},
        Case{"TypingListTakesItsOwnText", typedListOf({QStringLiteral("ｍ")}), "km", Cause::None,
             "km"},
        Case{"AlikeOnlyWhole", listOf({QStringLiteral("ｍｍ")}), "m", Cause::List, ""},
        // The first and the last full-width letters and signs fold too.
        Case{"FirstFullWidthSignFolds", listOf({"!"}), QStringLiteral("！"), Cause::None, "!"},
        Case{"LastFullWidthSignFolds", listOf({"~"}), QStringLiteral("～"), Cause::None, "~"}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(Admission, ADateIsReadByItsReaderAndItsFaultKept)
{
    Rule r;
    r.kind = entry::Kind::Date;
    r.readDate = [](const QString& t, QString& fault) -> std::optional<QString> {
        if (t == "2026/02/28")
            return t;
        fault = QStringLiteral("（2026年2月30日という日はありません）");
        return std::nullopt;
    };
    EXPECT_TRUE(entry::admit(r, "2026/02/28").taken());
    const auto v = entry::admit(r, "2026/02/30");
    EXPECT_EQ(v.cause, Cause::Date);
    EXPECT_EQ(entry::causeLine(r, v), QStringLiteral("（2026年2月30日という日はありません）"));
}

// A number taken with fewer decimals than typed is told with what it
// became: a cell of one decimal stored 15.25 as 15.3 without a word.
TEST(Admission, ANumberTakenRoundedIsToldWithWhatItBecame)
{
    const struct
    {
        Rule rule;
        const char* typed;
        QString told;
    } cases[] = {
        {thickness, "15.25", QStringLiteral("小数は1桁までのため、四捨五入して「15.3」にしました。")},
        {thickness, "0.25", QStringLiteral("小数は1桁までのため、四捨五入して「0.3」にしました。")},
        {thickness, "9.96", QStringLiteral("小数は1桁までのため、四捨五入して「10.0」にしました。")},
        {number(-999.999, 999.999, -1, 3), "2.4567",
         QStringLiteral("小数は3桁までのため、四捨五入して「2.457」にしました。")},
        {number(0, 999, -1, 0), "2.5", QStringLiteral("小数は入力できないため、四捨五入して「3」にしました。")},
        // Told by the decimals shown, not by those a box takes as typed.
        {number(0, 999, 2, 0), "2.5", QStringLiteral("小数は入力できないため、四捨五入して「3」にしました。")},
        // Taken as typed, or only written with the decimals shown: nothing to tell.
        {thickness, "15.2", QString()},
        {thickness, "15", QString()},
        {thickness, "15.20", QString()},
        {number(-999.999, 999.999, -1, 3), "2.4", QString()},
    };
    for (const auto& c : cases) {
        const entry::Verdict v = entry::admit(c.rule, c.typed);
        ASSERT_TRUE(v.taken()) << c.typed;
        EXPECT_EQ(entry::roundedLine(c.rule, c.typed, v).toStdString(), c.told.toStdString()) << c.typed;
    }
}

TEST(Admission, CharactersAreWholeCodePoints)
{
    const QString s = QStringLiteral("𠮷田𠮷");
    EXPECT_EQ(entry::characterCount(s), 3);
    EXPECT_EQ(entry::leftCharacters(s, 1), QStringLiteral("𠮷"));
    EXPECT_EQ(entry::leftCharacters(s, 2), QStringLiteral("𠮷田"));
    QString refused;
    EXPECT_EQ(entry::takenText(digitsOnly(), QStringLiteral("1𠮷2"), refused), "12");
    EXPECT_EQ(refused, QStringLiteral("𠮷"));
    // Half of a pair standing alone is a character of its own, and so is
    // the one beside it.
    const QString high = QString(QChar(char16_t(0xD842))), low = QString(QChar(char16_t(0xDFB7)));
    EXPECT_EQ(entry::characterCount(high + "a"), 2);
    EXPECT_EQ(entry::characterCount("a" + low), 2);
    EXPECT_EQ(entry::leftCharacters(high + "a", 1), high);
    EXPECT_EQ(entry::leftCharacters("a" + low, 1), "a");
}

// A control character put in with a text (a Tab, a line end) is left out
// without a word; a rule closed to typing takes no character at all.
TEST(Admission, ControlsAndAClosedRuleTakeNoCharacter)
{
    QString refused;
    EXPECT_EQ(entry::takenText(text(0), "a\tb\r\n", refused), "ab");
    EXPECT_TRUE(refused.isEmpty());
    Rule closed = text(0);
    closed.closed = QStringLiteral("入力できない欄です。");
    EXPECT_EQ(entry::takenChar(closed, U'a'), 0u);
    EXPECT_EQ(entry::takenChar(text(0), U'\t'), 0u);
}

// A number's rule with no character rule of its own takes, one key at a
// time, the characters a number is written with: digits (full-width ones as
// half-width), a sign, a point and a comma; a minus only where a number
// below zero is taken.
TEST(Admission, ANumberTakesTheCharactersANumberIsWrittenWith)
{
    const struct
    {
        char32_t typed;
        char32_t bySigned;   // number(-10, 10, 2)
        char32_t byUnsigned; // number(0, 10, 2)
    } keys[] = {
        {U'0', U'0', U'0'}, {U'9', U'9', U'9'}, {U'５', U'5', U'5'}, {U'.', U'.', U'.'},
        {U',', U',', U','}, {U'+', U'+', U'+'}, {U'-', U'-', 0},    {U'－', U'-', 0},
        {U'a', 0, 0},       {U'/', 0, 0},       {U':', 0, 0},       {U' ', 0, 0},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(uint(k.typed));
        EXPECT_EQ(entry::takenChar(number(-10, 10, 2), k.typed), k.bySigned);
        EXPECT_EQ(entry::takenChar(number(0, 10, 2), k.typed), k.byUnsigned);
    }
}

TEST(Admission, NumbersAreShownHalfAwayFromZero)
{
    EXPECT_EQ(entry::numberText(1.25, 1), "1.3");
    EXPECT_EQ(entry::numberText(-2.675, 2), "-2.68");
    EXPECT_EQ(entry::numberText(9999989.0, 2), "9999989.00");
    EXPECT_EQ(entry::numberText(0.0, 0), "0");
    // Fifteen significant digits, what a double holds: the rest is noise.
    EXPECT_EQ(entry::numberText(123456789012345.67, 2), "123456789012346.00");
    EXPECT_EQ(entry::numberText(12345678901234.567, 2), "12345678901234.60");
}

} // namespace

// A character no installed face draws (the program installs the test; here
// one stands in) is never taken, whatever the rule: a text holding it is
// refused naming it, a paste's text leaves it out naming it; every other
// character, 𠮷 among them, is taken as before.
TEST(Admission, ACharacterNoFaceDrawsIsRefusedNamingIt)
{
    const char32_t hieroglyph = 0x13000;
    const QString h = QString::fromUcs4(&hieroglyph, 1);
    entry::setDrawable([&](char32_t ch) { return ch != hieroglyph; });
    struct Row
    {
        const char* name;
        Rule rule;
        QString typed;
        Cause cause;
    } rows[] = {
        // It was stored, shown as a box and printed as a blank.
        {"a text box", text(0), QStringLiteral("有限会社") + h + QStringLiteral("田"), Cause::Undrawable},
        // Named as what it is whatever else the box takes.
        {"a box of digits", digitsOnly(), QStringLiteral("1") + h, Cause::Undrawable},
        {"a number box", number(0, 99, 0), QStringLiteral("1") + h, Cause::Undrawable},
        // What a face draws stays taken.
        {"what the faces draw", text(0), QStringLiteral("有限会社𠮷田"), Cause::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const entry::Verdict v = entry::admit(row.rule, row.typed);
        EXPECT_EQ(int(v.cause), int(row.cause));
        if (row.cause == Cause::Undrawable) {
            EXPECT_EQ(v.refused, h);
            EXPECT_TRUE(entry::causeLine(row.rule, v).contains(QStringLiteral("「") + h + QStringLiteral("」")));
        }
    }
    QString refused;
    EXPECT_EQ(entry::takenText(text(0), QStringLiteral("北") + h + QStringLiteral("山") + h, refused),
              QStringLiteral("北山"));
    EXPECT_EQ(refused, h);
    EXPECT_EQ(entry::undrawableCharacters(QStringLiteral("𠮷") + h + h), h);
    // Until the program installs its test, every character is drawable.
    entry::setDrawable({});
    EXPECT_TRUE(entry::admit(text(0), h).taken());
}
