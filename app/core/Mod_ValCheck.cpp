#include "core/Mod_ValCheck.h"

#include "ado/Connection.h"
#include "input/InputBoxes.h"
#include "text/Cp932.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Error.h"
#include "vb/Format.h"
#include "vb/Strings.h"

#include <QLineEdit>

#include <cmath>
#include <mutex>
#include <optional>

namespace Mod_ValCheck {

namespace {

constexpr long MsgExclamation = 48;
const char* const DateErrorText =
    "日付入力に誤りがあります。半角英数字にて正しい値を入力してください。";
const char* const DateErrorTitle = "日付変換エラー";

// Digit dates are read within this window of years.
constexpr int FirstYear = 1952;
constexpr int LastYear = 2051;

std::mutex messageMutex;
MessageBoxFn messageBox;

// The fixed message with the line that says what was wrong (`cause`).
void showDateError(const std::string& cause)
{
    MessageBoxFn fn;
    {
        std::lock_guard lock(messageMutex);
        fn = messageBox;
    }
    if (fn)
        fn(std::string(DateErrorText) + "\r\n" + cause, MsgExclamation, DateErrorTitle);
}

bool allDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The number of a part made only of digits, else nullopt.
std::optional<int> digitsValue(std::string_view s)
{
    if (!allDigits(s) || s.size() > 9)
        return std::nullopt;
    int v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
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
        cause = input::dateFault(2000, *m, 1);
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
bool mfHasBadDateChar(const std::u32string& text)
{
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] != U'/' && (text[i] < U'0' || text[i] > U'9'))
            return true;
    return false;
}

// "yymmdd"-like digit texts of 4 to 8 characters to "yyyy/mm/dd"; "" when
// wrong, with `cause` set where it can say more than the form.
std::string mfParseSeirekiDate(std::string_view text, std::string& cause)
{
    if (text.size() < 4 || text.size() > 8)
        return {};
    if (text.size() > 4 && text.back() == '/')
        return {};
    const std::string_view day = text.substr(text.size() - 2);
    const std::string_view month = text.substr(text.size() - 4, 2);
    const std::string_view yearPart = text.substr(0, text.size() - 4);
    if (!validMonthDay(month, day, cause))
        return {};

    std::string year;
    if (yearPart.empty()) {
        year = std::to_string(vb::dateParts(vb::Now()).year);
    } else {
        const auto y = digitsValue(yearPart);
        if (!y)
            return {};
        switch (yearPart.size()) {
        case 1:
            year = "200" + std::string(yearPart);
            break;
        case 2:
            year = (*y < 52 ? "20" : "19") + std::string(yearPart);
            break;
        case 3:
            if (*y > 951)
                year = "1" + std::string(yearPart);
            else if (*y <= 51)
                year = "2" + std::string(yearPart);
            else {
                cause = yearWindowFault();
                return {};
            }
            break;
        default:
            if (*y < FirstYear || *y > LastYear) {
                cause = yearWindowFault();
                return {};
            }
            year = std::string(yearPart);
            break;
        }
    }
    return year + "/" + std::string(month) + "/" + std::string(day);
}

// "H160105"-like era texts to "yyyy/mm/dd"; "" when wrong, with `cause`
// set where it can say more than the form.
std::string mfParseWarekiDate(std::string_view text, std::string& cause)
{
    if (text.size() != 7) {
        cause = "（元号の日付は H160105 のように元号の文字と6桁の数字で入力してください）";
        return {};
    }
    const std::string_view month = text.substr(3, 2);
    const std::string_view day = text.substr(5, 2);
    if (!validMonthDay(month, day, cause))
        return {};
    const auto eraYear = digitsValue(text.substr(1, 2));
    if (!eraYear)
        return {};
    const vb::Era* era = vb::eraByLetter(text[0]);
    if (!era)
        return {};
    const int year = era->year - 1 + *eraYear;
    if (year < FirstYear || year > LastYear) {
        cause = yearWindowFault();
        return {};
    }
    return std::to_string(year) + "/" + std::string(month) + "/" + std::string(day);
}

// `cause` empty: the text is in no form of date the check reads.
std::nullopt_t refuseDate(const std::string& cause)
{
    showDateError(cause.empty() ? input::dateFormFault() : cause);
    return std::nullopt;
}

// What is wrong with a "yyyy/m/d" text that is no date ("2004/13/01");
// "" for a text of another form.
std::string slashedFault(std::string_view typed)
{
    const std::string text(typed);
    const std::size_t first = text.find('/');
    const std::size_t second = first == std::string::npos ? first : text.find('/', first + 1);
    if (first != 4 || second == std::string::npos || text.find('/', second + 1) != std::string::npos)
        return {};
    const auto year = digitsValue(std::string_view(text).substr(0, 4));
    const auto month = digitsValue(std::string_view(text).substr(5, second - 5));
    const auto day = digitsValue(std::string_view(text).substr(second + 1));
    if (!year || !month || !day || second - 5 > 2 || text.size() - second - 1 > 2)
        return {};
    return input::dateFault(*year, *month, *day);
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

} // namespace

void setMessageBox(MessageBoxFn fn)
{
    std::lock_guard lock(messageMutex);
    messageBox = std::move(fn);
}

long showMessageBox(const std::string& prompt, long style, const std::string& title)
{
    MessageBoxFn fn;
    {
        std::lock_guard lock(messageMutex);
        fn = messageBox;
    }
    return fn ? fn(prompt, style, title) : 0;
}

std::string gfSqlText(std::string_view value)
{
    return ado::quoteText(value);
}

vb::Variant gfNz(const vb::Variant& value, long defaultValue)
{
    if (!value.isNull() && !vb::Trim(vb::CStr(value)).empty())
        return value;
    return vb::Variant(static_cast<std::int32_t>(defaultValue));
}

std::string gfNullToStr(const vb::Variant& value)
{
    if (value.isNull())
        return {};
    std::string s = vb::CStr(value);
    if (vb::Trim(s).empty())
        return {};
    if (!s.empty() && s.back() == '\0')
        s.pop_back();
    return s;
}

namespace {

// The number a value stands for in SQL, if any.
std::optional<double> sqlNumber(const vb::Variant& value)
{
    // Empty would leave a hole in the statement; it has no number.
    if (value.isEmpty() || !vb::IsNumeric(value))
        return std::nullopt;
    try {
        // An infinite or NaN Double has no SQL number; its text would break
        // the statement.
        const double d = vb::CDbl(value);
        if (!std::isfinite(d))
            return std::nullopt;
        return d;
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

} // namespace

std::string gfSqlNumber(const vb::Variant& value)
{
    const std::optional<double> d = sqlNumber(value);
    if (!d)
        return "NULL";
    // A Single is written with its own digits; widened to a Double it would
    // carry binary noise (0.1 would become 0.100000001490116).
    return value.kind() == vb::VarKind::Single ? vb::CStr(value) : vb::CStr(*d);
}

vb::Variant numberOrNull(const vb::Variant& value)
{
    const std::optional<double> d = sqlNumber(value);
    return d ? vb::Variant(*d) : vb::Variant::null();
}

std::string gfToWareki(std::string_view seireki)
{
    if (seireki.size() != 10 || seireki[4] != '/' || seireki[7] != '/')
        return {};
    const auto year = digitsValue(seireki.substr(0, 4));
    const std::string_view month = seireki.substr(5, 2);
    const std::string_view day = seireki.substr(8, 2);
    const auto m = digitsValue(month);
    const auto d = digitsValue(day);
    if (!year || !m || !d)
        return {};
    const vb::Era* era = vb::eraOf(*year, *m, *d);
    if (!era)
        return {};
    const int eraYear = vb::eraYear(*era, *year);
    // The first year of 平成 is written "01", as the era texts stored so far have it.
    const std::string yearText =
        (std::string_view(era->name) == "平成" && eraYear == 1) ? "01" : std::to_string(eraYear);
    return std::string(era->name) + yearText + "年" + std::string(month) + "月" + std::string(day) +
           "日";
}

std::string gfCheckDate(std::string_view typed, bool wareki)
{
    return gfCheckTypedDate(typed, wareki).value_or(std::string());
}

std::optional<std::string> gfCheckTypedDate(std::string_view typed, bool wareki)
{
    // A time alone is no date, though the date recognition accepts it.
    if (const auto d = vb::parseDate(typed); d && std::trunc(d->serial) != 0)
        return vb::Format(*d, wareki ? "ggge年mm月dd日" : "yyyy/mm/dd");

    const std::u32string text = text::toUtf32(typed);
    if (text.empty() || text[0] == U' ' || text[0] == U'\u3000')
        return std::string();
    if (mfHasBadDateChar(text))
        return refuseDate(badCharFault(text));

    // From here on the text is ASCII except perhaps its first character.
    std::string parsed, cause;
    if (text[0] == U'H' || text[0] == U'S' || text[0] == U'R')
        parsed = mfParseWarekiDate(typed, cause);
    else if (text[0] >= U'0' && text[0] <= U'9')
        parsed = mfParseSeirekiDate(typed, cause);
    else
        cause = badCharFault(text);
    if (parsed.empty() && cause.empty())
        cause = slashedFault(typed);
    if (parsed.empty())
        return refuseDate(cause);

    std::string result = wareki ? gfToWareki(parsed) : parsed;
    result = text::toNarrow(result);
    // Days that do not exist (2004/02/31) are refused with or without the era form.
    if (result.empty() || !vb::IsDate(result)) {
        const auto number = [&](std::size_t at, std::size_t n) {
            return digitsValue(std::string_view(parsed).substr(at, n)).value_or(0);
        };
        return refuseDate(input::dateFault(number(0, 4), number(5, 2), number(8, 2)));
    }
    return result;
}

void gsSelectAllText(QLineEdit& box)
{
    input::selectWholeText(box);
}

} // namespace Mod_ValCheck
