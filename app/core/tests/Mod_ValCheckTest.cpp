/*
 * Checks how typed dates are read, how dates are written in Japanese eras, how Null, Empty and
 * blank values are converted, and how a text box is selected. The date tests run on a fixture that
 * replaces the message box with a recorder and holds the clock still, so each row is judged by the
 * returned text and by the messages recorded. Most tests are tables whose row name is printed on
 * failure. The converters need no fixture and are called directly, while the selection test needs
 * a running Qt application first.
 */
#include "core/Mod_ValCheck.h"

#include "core/Mod_Common.h"
#include "forms/TestApplication.h"
#include "vb/DateTime.h"
#include "vb/Error.h"
#include "vb/Format.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

namespace {

using vb::Variant;

// Records the date-error messages and fixes today's date.
class DateCheck : public ::testing::Test
{
protected:
    // The recorder holds a pointer to this fixture object, and the message box hook is a setting
    // of the module that outlives one test. TearDown therefore has to take the hook out again, or
    // a later date check would write into a destroyed object.
    void SetUp() override
    {
        Mod_ValCheck::setMessageBox(
            [this](const std::string& prompt, long style, const std::string& title) {
                messages.push_back({prompt, style, title});
                return 1L;
            });
    }
    void TearDown() override { Mod_ValCheck::setMessageBox(nullptr); }

    // One recorded call of the message box, in the order of the hook's arguments, so push_back can
    // build it from a plain brace list.
    struct Message
    {
        std::string prompt;
        long style;
        std::string title;
    };
    std::vector<Message> messages;
    // Some results depend on this day: "0105" has no year and becomes 2026/01/05, and "1212"
    // becomes Reiwa 8, since 2026 - 2018 = 8. Changing the date changes those expected texts.
    vb::ScopedClock clock{*vb::makeDate(2026, 12, 12, 9, 0, 0)};
};

// A refused text and a blank one both come back as "", so the expected text alone cannot tell them
// apart. The flag `wrong` does: a refusal shows one message, a blank none.
struct Row
{
    const char* name;
    const char* typed;
    const char* expected; // "" with wrong = true: the message was shown
    bool wrong;
};

// Without the era flag an accepted text comes back as yyyy/mm/dd, whatever form was typed. Digits
// are split from the right: the last four are month and day and what stands before them is the
// year, so "40105" is year 4, month 01, day 05. A text that starts with a half-width or full-width
// blank counts as empty even if a date follows, and gives "" with no message.
TEST_F(DateCheck, WithoutEra)
{
    // Accepted digit and era-letter years lie in 1952 to 2051. Two digits pick the year inside
    // that window: 52 is 1952 and 51 is 2051. Three digits lack only the thousands: 952 is 1952
    // and 051 is 2051, but 951 would be 1951 and 052 would be 2052, so both are refused. Era years
    // meet the same limits: S26 is 1925 + 26 = 1951 and refused, S27 is 1952 and accepted, R33 is
    // 2018 + 33 = 2051 and accepted.
    const Row rows[] = {
        {"recognised date", "2004/1/5", "2004/01/05", false},
        {"recognised short year", "04/01/05", "2004/01/05", false},
        {"recognised era text", "平成16年1月5日", "2004/01/05", false},
        {"recognised with time", "2004/01/05 10:00", "2004/01/05", false},
        {"month and day only", "0105", "2026/01/05", false},
        {"one-digit year", "40105", "2004/01/05", false},
        {"two-digit year 52 is 1952", "520105", "1952/01/05", false},
        {"two-digit year 51 is 2051", "510105", "2051/01/05", false},
        {"three-digit year 004", "0040105", "2004/01/05", false},
        {"three-digit year 051 is 2051", "0510105", "2051/01/05", false},
        {"three-digit year 999", "9990105", "1999/01/05", false},
        {"three-digit year 052 refused", "0520105", "", true},
        {"three-digit year 951 refused", "9510105", "", true},
        {"eight digits", "20040105", "2004/01/05", false},
        {"four-digit year before the window", "19510105", "", true},
        {"the window's first year", "19520105", "1952/01/05", false},
        {"the window's last year", "20511231", "2051/12/31", false},
        {"three-digit year 952", "9520105", "1952/01/05", false},
        {"slash ending digits", "0105/", "", true},
        {"four-digit year after the window", "20520105", "", true},
        {"era H", "H160105", "2004/01/05", false},
        {"era S", "S630105", "1988/01/05", false},
        {"era R", "R010501", "2019/05/01", false},
        {"era S before the window", "S260101", "", true},
        {"era S in the window's first year", "S270105", "1952/01/05", false},
        {"era R in the window's last year", "R331231", "2051/12/31", false},
        {"small era letter", "h160105", "", true},
        {"unknown era letter", "X160105", "", true},
        {"era text too short", "H16015", "", true},
        {"month 13", "2004/13/01", "", true},
        {"month 13 digits", "20041301", "", true},
        {"day 32", "20040132", "", true},
        {"day that does not exist", "20040231", "", true},
        {"era day that does not exist", "H160231", "", true},
        {"day zero", "20040100", "", true},
        {"trailing slash", "2004/", "", true},
        {"slashes in digit dates", "4/0105", "", true},
        {"three characters", "105", "", true},
        {"nine characters", "200401051", "", true},
        {"full-width digit", "2００4", "", true},
        {"letters", "abc", "", true},
        {"time alone", "10:30", "", true},
        {"over-long", "11111111111111111111111111111111111111111111111111111111111111111", "",
         true},
        {"empty", "", "", false},
        {"leading blank", " 20040105", "", false},
        {"leading full-width blank", "　20040105", "", false},
        {"blank only", "   ", "", false},
    };
    for (const auto& r : rows) {
        // The fixture lives for the whole table, so the messages of the row before must go or the
        // count below would add up.
        messages.clear();
        EXPECT_EQ(Mod_ValCheck::gfCheckDate(r.typed, false), r.expected) << r.name;
        EXPECT_EQ(messages.size(), r.wrong ? 1u : 0u) << r.name;
    }
}

// The era is chosen by the resulting day, not by the letter typed: H32 is 1988 + 32 = 2020, which
// comes back as Reiwa 2. Only the first Heisei year is written with two digits, "平成01年"; the first
// Reiwa year stays "令和1年".
TEST_F(DateCheck, WithEra)
{
    const Row rows[] = {
        {"era text from digits", "H160105", "平成16年01月05日", false},
        {"first Heisei year from the letter", "H010108", "平成01年01月08日", false},
        // One day is written one way, however it was typed.
        {"first Heisei year recognised", "1989/01/08", "平成01年01月08日", false},
        {"last Showa day", "S640107", "昭和64年01月07日", false},
        {"Showa", "S630105", "昭和63年01月05日", false},
        {"digit date", "40105", "平成16年01月05日", false},
        {"last Heisei day", "2019/04/30", "平成31年04月30日", false},
        {"first Reiwa day", "2019/05/01", "令和1年05月01日", false},
        {"first Reiwa day from digits", "20190501", "令和1年05月01日", false},
        {"Reiwa from the letter", "R020210", "令和2年02月10日", false},
        {"Heisei letter past its end", "H320101", "令和2年01月01日", false},
        {"this year", "1212", "令和8年12月12日", false},
        {"day that does not exist", "20040231", "", true},
        {"era day that does not exist", "H160230", "", true},
    };
    for (const auto& r : rows) {
        messages.clear();
        EXPECT_EQ(Mod_ValCheck::gfCheckDate(r.typed, true), r.expected) << r.name;
        EXPECT_EQ(messages.size(), r.wrong ? 1u : 0u) << r.name;
    }
}

// The message says under its fixed text what is wrong with the text typed
// (it said to type half-width characters, also to one who had).
TEST_F(DateCheck, WrongTextShowsTheDateErrorMessageWithWhatIsWrong)
{
    // The flag `era` is handed to both check functions, and `cause` is the bracketed second line
    // of the message. Where a text has several faults one cause is named: "20261345" has month 13
    // and day 45, and the month is told. Of several unusable characters the first is quoted.
    const struct
    {
        const char* name;
        const char* typed;
        bool era;
        const char* cause;
    } rows[] = {
        {"month 13 with slashes", "2004/13/01", false, "（13月という月はありません）"},
        {"month 13 in digits", "20261345", false, "（13月という月はありません）"},
        {"month 0", "20260015", false, "（0月という月はありません）"},
        {"day 32", "20260132", false, "（32日という日はありません）"},
        {"day that does not exist", "20040231", false, "（2004年2月31日という日はありません）"},
        {"with slashes", "2026/2/30", false, "（2026年2月30日という日はありません）"},
        {"era day that does not exist", "H160230", true, "（2004年2月30日という日はありません）"},
        {"year outside the window", "18000101", false, "（年は1952年から2051年までで入力してください）"},
        {"full-width digits", "２０２６", false, "（「２」は日付に使えない文字です。半角の数字と / で入力してください）"},
        {"letter inside", "2026a101", false, "（「a」は日付に使えない文字です。半角の数字と / で入力してください）"},
        {"too few digits", "123", false, "（年月日を2026/04/01 か 20260401 の形で入力してください）"},
        {"era text too short", "H1601", true, "（元号の日付は H160105 のように元号の文字と6桁の数字で入力してください）"},
        {"letter second", "2a260101", false, "（「a」は日付に使えない文字です。半角の数字と / で入力してください）"},
        {"nine digits", "200401051", false, "（年月日を2026/04/01 か 20260401 の形で入力してください）"},
        {"three-digit month", "2026/013/01", false, "（年月日を2026/04/01 か 20260401 の形で入力してください）"},
        {"no month", "2026//01", false, "（年月日を2026/04/01 か 20260401 の形で入力してください）"},
        {"letter after an era letter", "H16a105", true, "（「a」は日付に使えない文字です。半角の数字と / で入力してください）"},
        {"letter after a Showa letter", "S63a105", true, "（「a」は日付に使えない文字です。半角の数字と / で入力してください）"},
        {"a letter no era has, first", "T010105", true, "（「T」は日付に使えない文字です。半角の数字と / で入力してください）"},
        {"a ten-digit day after slashes", "2026/1/0000000001", false, "（年月日を2026/04/01 か 20260401 の形で入力してください）"},
        {"a three-digit day after slashes", "2026/1/100", false, "（年月日を2026/04/01 か 20260401 の形で入力してください）"},
        // Begun by a digit, a text is read as digits: its month and day first,
        // from its last four characters, as 「12/1305」 is.
        {"one digit and a slash, then month 13", "1/1305", false, "（13月という月はありません）"},
        {"two digits and a slash, then month 13", "12/1305", false, "（13月という月はありません）"},
    };
    for (const auto& r : rows) {
        messages.clear();
        EXPECT_EQ(Mod_ValCheck::gfCheckDate(r.typed, r.era), "") << r.name;
        // gfCheckTypedDate returns an optional, and a refusal is the one without a value. An
        // optional holding "" would count as true here, so this check also tells a refusal from an
        // emptied box.
        EXPECT_FALSE(Mod_ValCheck::gfCheckTypedDate(r.typed, r.era)) << r.name;
        // Two messages, one from each of the two calls above. The assert stops the test before
        // messages[0] is read from an empty list.
        ASSERT_EQ(messages.size(), 2u) << r.name;
        EXPECT_EQ(messages[0].prompt,
                  std::string("日付入力に誤りがあります。半角英数字にて正しい値を入力してください。\r\n") +
                      r.cause)
            << r.name;
        EXPECT_EQ(messages[0].style, 48);
        EXPECT_EQ(messages[0].title, "日付変換エラー");
    }
    // An empty text is no refusal: the box is emptied without a word.
    messages.clear();
    // Empty input gives an optional that holds "", unlike the refusals above, which hold nothing.
    // A caller can thus clear the box in one case and keep the typed text in the other.
    EXPECT_EQ(Mod_ValCheck::gfCheckTypedDate("", false), std::optional<std::string>(""));
    EXPECT_TRUE(messages.empty());
}

// gfToWareki takes the exact ten-character form yyyy/mm/dd and gives "" for anything else, so
// "2004/1/5" fails although it names a real day. "abcdefghij" has the right length and fails on
// its characters. The rows around each change of era fix the boundary to the day: 1926/12/24 is
// Taisho 15 (1926 - 1911) and 1926/12/25 is Showa 1 (1926 - 1925).
TEST(ToWareki, EraTable)
{
    struct WRow
    {
        const char* name;
        const char* in;
        const char* expected;
    };
    const WRow rows[] = {
        {"Heisei", "2004/01/05", "平成16年01月05日"},
        {"a letter in the year", "20a4/01/05", ""},
        {"a letter in the month", "2004/0a/05", ""},
        {"last Showa day", "1989/01/07", "昭和64年01月07日"},
        {"first Heisei day", "1989/01/08", "平成01年01月08日"},
        {"Heisei first year later", "1989/12/31", "平成01年12月31日"},
        {"second Heisei year", "1990/01/01", "平成2年01月01日"},
        {"last Heisei day", "2019/04/30", "平成31年04月30日"},
        {"first Reiwa day", "2019/05/01", "令和1年05月01日"},
        {"Reiwa", "2051/12/31", "令和33年12月31日"},
        {"Showa", "1952/01/05", "昭和27年01月05日"},
        {"first Showa day", "1926/12/25", "昭和1年12月25日"},
        {"Taisho before it", "1926/12/24", "大正15年12月24日"},
        {"Meiji", "1900/01/01", "明治33年01月01日"},
        {"before the eras", "1800/01/01", ""},
        {"empty", "", ""},
        {"not a date text", "abcdefghij", ""},
        {"short form", "2004/1/5", ""},
        {"over-long", "2004/01/05/01", ""},
        {"a dash for the first slash", "2004-01/05", ""},
        {"a dash for the second slash", "2004/01-05", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Mod_ValCheck::gfToWareki(r.in), r.expected) << r.name;
}

TEST(ToWareki, AgreesWithTheRuntimeEraFormatting)
{
    // Both era paths read one table; only the stored "平成01年" form differs.
    const char* dates[] = {"1912/07/29", "1912/07/30", "1926/12/24", "1926/12/25",
                           "1989/01/07", "1989/01/08", "1990/01/01", "2019/04/30",
                           "2019/05/01", "2020/01/01", "2051/12/31"};
    // The dates stand mostly in pairs on both sides of a change of era, where a boundary wrong by
    // one day would make the two functions disagree.
    for (const char* date : dates) {
        std::string expected = vb::Format(date, "ggge年mm月dd日");
        // rfind with position 0 is a test for a prefix. The 年 belongs to it, so that "平成10年" or
        // "平成16年" would not match. Of the dates above only 1989/01/08 is rewritten. The length is
        // taken from the string, as the characters before the digit are several bytes each.
        if (expected.rfind("平成1年", 0) == 0)
            expected.replace(0, std::string("平成1").size(), "平成01");
        EXPECT_EQ(Mod_ValCheck::gfToWareki(date), expected) << date;
    }
}

// gfNz gives the second argument for Null, Empty and text of blanks only, including the full-width
// blank, and otherwise the value itself with its own type. The comparison is between Variants, so
// a replacement 0 has to come back as a Long and not as text.
TEST(NullConverters, Nz)
{
    EXPECT_EQ(Mod_ValCheck::gfNz("   ", 0), Variant(std::int32_t{0}));
    EXPECT_EQ(Mod_ValCheck::gfNz("abc", 0), Variant("abc"));
    EXPECT_EQ(Mod_ValCheck::gfNz(Variant::null(), -1), Variant(std::int32_t{-1}));
    EXPECT_EQ(Mod_ValCheck::gfNz(Variant(), 5), Variant(std::int32_t{5}));
    EXPECT_EQ(Mod_ValCheck::gfNz("　", 3), Variant(std::int32_t{3}));
    EXPECT_EQ(Mod_ValCheck::gfNz(2.5, 0), Variant(2.5));
    EXPECT_EQ(Mod_ValCheck::gfNz(0.0, 7), Variant(0.0)); // zero is a value
}

// Null, Empty and text of blanks only become "", but blanks around real text stay.
TEST(NullConverters, NullToStr)
{
    EXPECT_EQ(Mod_ValCheck::gfNullToStr(" a "), " a ");
    // One NUL at the end is dropped, and no more than one: "a" with two NULs keeps the first of
    // them and has length 2. The lengths are given because a string built from the bare literal
    // would end at the first NUL.
    EXPECT_EQ(Mod_ValCheck::gfNullToStr(std::string("abc\0", 4)), "abc");
    EXPECT_EQ(Mod_ValCheck::gfNullToStr(std::string("a\0\0", 3)), std::string("a\0", 2));
    EXPECT_EQ(Mod_ValCheck::gfNullToStr(Variant::null()), "");
    EXPECT_EQ(Mod_ValCheck::gfNullToStr("   "), "");
    EXPECT_EQ(Mod_ValCheck::gfNullToStr(Variant()), "");
    EXPECT_EQ(Mod_ValCheck::gfNullToStr(std::int32_t{12}), "12");
}

// numberOrNull gives either a Double or Null, nothing else. The whole text has to read as a
// number, so a text that merely begins with "1" is Null. Infinity and NaN are Null too, although
// their type is numeric.
TEST(NullConverters, NumberOrNull)
{
    struct SRow
    {
        const char* name;
        Variant in;
        std::optional<double> expected; // nothing: Null
    };
    const SRow rows[] = {
        {"decimal text", "12.5", 12.5},
        {"number", -3.25, -3.25},
        {"Long", std::int32_t{42}, 42},
        {"empty text", "", std::nullopt},
        {"word", "abc", std::nullopt},
        {"Null", Variant::null(), std::nullopt},
        {"Empty", Variant(), std::nullopt},
        {"thousands comma", "1,000", 1000},
        {"blanks and trailing sign", " 5- ", -5},
        {"statement text", "1); DROP TABLE x; --", std::nullopt},
        {"Boolean as Jet stores it", true, -1},
        {"date is not a number", vb::Date{38000}, std::nullopt},
        {"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {"large number", 1.5e300, 1.5e300},
        // A Single keeps the digits it shows, not those of its binary widening.
        {"Single", 0.1f, 0.1},
        {"Single with seven digits", 3.141593f, 3.141593},
    };
    for (const auto& r : rows) {
        const Variant v = Mod_ValCheck::numberOrNull(r.in);
        if (!r.expected) {
            EXPECT_TRUE(v.isNull()) << r.name;
            // Without this the code below would read an optional that holds nothing.
            continue;
        }
        ASSERT_EQ(v.kind(), vb::VarKind::Double) << r.name;
        // The comparison is exact on purpose: 0.1f widened to double is about 0.10000000149, which
        // differs from 0.1, so a plain cast of a Single would fail here.
        EXPECT_EQ(*v.get<double>(), *r.expected) << r.name;
    }
}

// Unlike gfNullToStr, gfVarToStr does not accept Null but raises the error for its invalid use,
// while Empty still gives "". FAIL is reached only if nothing was thrown.
TEST(NullConverters, VarToStr)
{
    EXPECT_EQ(Mod_Common::gfVarToStr(12.5), "12.5");
    EXPECT_EQ(Mod_Common::gfVarToStr("abc"), "abc");
    EXPECT_EQ(Mod_Common::gfVarToStr(Variant()), "");
    try {
        Mod_Common::gfVarToStr(Variant::null());
        FAIL() << "Null must raise";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::ErrInvalidUseOfNull);
    }
}

} // namespace

// testApplication comes first because Qt cannot create a widget without an application object.
TEST(SelectAllText, SelectsTheWholeTextWhateverTheCursor)
{
    forms::testApplication();
    for (const char* text : {"", "12.5", "県道改良工事 No.5"}) {
        QLineEdit box;
        box.setText(QString::fromUtf8(text));
        // The cursor is moved off the start, so a selection that ran only from the cursor to the
        // end would lose the first character and be noticed.
        box.setCursorPosition(1);
        Mod_ValCheck::gsSelectAllText(box);
        EXPECT_EQ(box.selectedText(), QString::fromUtf8(text)) << text;
        // Qt reports -1 as the start when nothing is selected, which is the case for the empty
        // text.
        EXPECT_EQ(box.selectionStart(), box.text().isEmpty() ? -1 : 0) << text;
    }
}
