#include "input/TypedDate.h"

#include "input/InputBoxes.h"
#include "text/Cp932.h"

#include <cmath>

namespace input {

namespace {

// Digit dates are read within this window of years.
constexpr int FirstYear = 1952;
constexpr int LastYear = 2051;

struct Ymd
{
    int year = 0, month = 0, day = 0;
};

bool allDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}


// Whether the digits name a month and a day of some month; `cause` says
// which does not.
bool validMonthDay(std::string_view month, std::string_view day, std::string& cause)
{
    const auto m = digitsValue(month);
    const auto d = digitsValue(day);
    if (!m || !d)
        return false;
    if (*m < 1 || *m > 12) {
        cause = dateFault(2000, *m, 1);
        return false;
    }
    if (*d < 1 || *d > 31) {
        cause = "（" + std::to_string(*d) + "日という日はありません）";
        return false;
    }
    return true;
}

std::string yearWindowFault()
{
    return "（年は" + std::to_string(FirstYear) + "年から" + std::to_string(LastYear) +
           "年までで入力してください）";
}

// Characters after the first may only be "/" and the half-width digits.
bool hasBadDateChar(const std::u32string& text)
{
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] != U'/' && (text[i] < U'0' || text[i] > U'9'))
            return true;
    return false;
}

// Digit texts of 4 to 8 characters ("mmdd" .. "yyyymmdd"); nullopt when
// wrong, with `cause` set where it can say more than the form.
std::optional<Ymd> digitDate(std::string_view text, std::string& cause)
{
    // A slash among the digits leaves a part that is no number: no date.
    if (text.size() < 4 || text.size() > 8)
        return std::nullopt;
    const std::string_view day = text.substr(text.size() - 2);
    const std::string_view month = text.substr(text.size() - 4, 2);
    const std::string_view yearPart = text.substr(0, text.size() - 4);
    if (!validMonthDay(month, day, cause))
        return std::nullopt;
    int year = 0;
    if (yearPart.empty()) {
        year = vb::dateParts(vb::Now()).year;
    } else {
        const auto y = digitsValue(yearPart);
        if (!y)
            return std::nullopt;
        switch (yearPart.size()) {
        case 1:
            year = 2000 + *y;
            break;
        case 2:
            year = (*y < 52 ? 2000 : 1900) + *y;
            break;
        case 3:
            if (*y > 951)
                year = 1000 + *y;
            else if (*y <= 51)
                year = 2000 + *y;
            else {
                cause = yearWindowFault();
                return std::nullopt;
            }
            break;
        default:
            if (*y < FirstYear || *y > LastYear) {
                cause = yearWindowFault();
                return std::nullopt;
            }
            year = *y;
            break;
        }
    }
    return Ymd{year, *digitsValue(month), *digitsValue(day)};
}

// "H160105"-like era texts; nullopt when wrong, with `cause` set where it
// can say more than the form.
std::optional<Ymd> eraLetterDate(std::string_view text, std::string& cause)
{
    if (text.size() != 7) {
        cause = "（元号の日付は H160105 のように元号の文字と6桁の数字で入力してください）";
        return std::nullopt;
    }
    const std::string_view month = text.substr(3, 2);
    const std::string_view day = text.substr(5, 2);
    if (!validMonthDay(month, day, cause))
        return std::nullopt;
    const auto eraYear = digitsValue(text.substr(1, 2));
    if (!eraYear)
        return std::nullopt;
    const vb::Era* era = vb::eraByLetter(text[0]);
    if (!era)
        return std::nullopt;
    const int year = era->year - 1 + *eraYear;
    if (year < FirstYear || year > LastYear) {
        cause = yearWindowFault();
        return std::nullopt;
    }
    return Ymd{year, *digitsValue(month), *digitsValue(day)};
}

// What is wrong with a "yyyy/m/d" text that is no date ("2004/13/01");
// "" for a text of another form.
std::string slashedFault(std::string_view text)
{
    const std::size_t first = text.find('/');
    const std::size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
    if (first != 4 || second == std::string_view::npos ||
        text.find('/', second + 1) != std::string_view::npos)
        return {};
    const auto year = digitsValue(text.substr(0, 4));
    const auto month = digitsValue(text.substr(5, second - 5));
    const auto day = digitsValue(text.substr(second + 1));
    if (!year || !month || !day || second - 5 > 2 || text.size() - second - 1 > 2)
        return {};
    return dateFault(*year, *month, *day);
}

// The first character of `text` that a date may not hold, as "（「Ａ」は…）".
std::string badCharFault(const std::u32string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const bool fine = c == U'/' || (c >= U'0' && c <= U'9') ||
                          (i == 0 && (c == U'H' || c == U'S' || c == U'R'));
        if (!fine)
            return "（「" + text::toUtf8(std::u32string(1, c)) +
                   "」は日付に使えない文字です。半角の数字と / で入力してください）";
    }
    return {};
}

TypedDate refused(std::string cause)
{
    return {TypedDate::Kind::Refused, {}, cause.empty() ? dateFormFault() : std::move(cause)};
}

} // namespace

TypedDate readTypedDate(std::string_view typed)
{
    // A time alone is no date, though the date recognition reads it; a time
    // after a date is dropped.
    if (const auto d = vb::parseDate(typed); d && std::trunc(d->serial) != 0)
        return {TypedDate::Kind::Day, vb::Date{std::trunc(d->serial)}, {}};

    const std::u32string text = text::toUtf32(typed);
    if (text.empty() || text[0] == U' ' || text[0] == U'\u3000')
        return {};
    if (hasBadDateChar(text))
        return refused(badCharFault(text));

    // From here on the text is ASCII except perhaps its first character.
    std::string cause;
    std::optional<Ymd> read;
    if (text[0] == U'H' || text[0] == U'S' || text[0] == U'R')
        read = eraLetterDate(typed, cause);
    else if (text[0] >= U'0' && text[0] <= U'9')
        read = digitDate(typed, cause);
    else
        cause = badCharFault(text);
    if (!read)
        return refused(cause.empty() ? slashedFault(typed) : cause);
    // Days that do not exist (2004/02/31) are refused in every form.
    const auto day = vb::makeDate(read->year, read->month, read->day);
    if (!day)
        return refused(dateFault(read->year, read->month, read->day));
    return {TypedDate::Kind::Day, *day, {}};
}

std::optional<vb::Date> typedDay(std::string_view typed)
{
    const TypedDate read = readTypedDate(typed);
    if (read.kind != TypedDate::Kind::Day)
        return std::nullopt;
    return read.day;
}

std::optional<int> digitsValue(std::string_view s)
{
    if (!allDigits(s) || s.size() > 9)
        return std::nullopt;
    int v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

} // namespace input
