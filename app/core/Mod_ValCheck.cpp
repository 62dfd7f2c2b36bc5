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

void showDateError()
{
    MessageBoxFn fn;
    {
        std::lock_guard lock(messageMutex);
        fn = messageBox;
    }
    if (fn)
        fn(DateErrorText, MsgExclamation, DateErrorTitle);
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

bool validMonthDay(std::string_view month, std::string_view day)
{
    const auto m = digitsValue(month);
    const auto d = digitsValue(day);
    return m && d && *m >= 1 && *m <= 12 && *d >= 1 && *d <= 31;
}

// Characters after the first may only be "/" and the half-width digits.
bool mfHasBadDateChar(const std::u32string& text)
{
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] != U'/' && (text[i] < U'0' || text[i] > U'9'))
            return true;
    return false;
}

// "yymmdd"-like digit texts of 4 to 8 characters to "yyyy/mm/dd"; "" when wrong.
std::string mfParseSeirekiDate(std::string_view text)
{
    if (text.size() < 4 || text.size() > 8)
        return {};
    if (text.size() > 4 && text.back() == '/')
        return {};
    const std::string_view day = text.substr(text.size() - 2);
    const std::string_view month = text.substr(text.size() - 4, 2);
    const std::string_view yearPart = text.substr(0, text.size() - 4);
    if (!validMonthDay(month, day))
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
            else
                return {};
            break;
        default:
            if (*y < FirstYear || *y > LastYear)
                return {};
            year = std::string(yearPart);
            break;
        }
    }
    return year + "/" + std::string(month) + "/" + std::string(day);
}

// "H160105"-like era texts to "yyyy/mm/dd"; "" when wrong.
std::string mfParseWarekiDate(std::string_view text)
{
    if (text.size() != 7)
        return {};
    const std::string_view month = text.substr(3, 2);
    const std::string_view day = text.substr(5, 2);
    if (!validMonthDay(month, day))
        return {};
    const auto eraYear = digitsValue(text.substr(1, 2));
    if (!eraYear)
        return {};
    const vb::Era* era = vb::eraByLetter(text[0]);
    if (!era)
        return {};
    const int year = era->year - 1 + *eraYear;
    if (year < FirstYear || year > LastYear)
        return {};
    return std::to_string(year) + "/" + std::string(month) + "/" + std::string(day);
}

std::string wrongDate()
{
    showDateError();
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
    // A time alone is no date, though the date recognition accepts it.
    if (const auto d = vb::parseDate(typed); d && std::trunc(d->serial) != 0)
        return vb::Format(*d, wareki ? "ggge年mm月dd日" : "yyyy/mm/dd");

    const std::u32string text = text::toUtf32(typed);
    if (text.empty() || text[0] == U' ' || text[0] == U'\u3000')
        return {};
    if (mfHasBadDateChar(text))
        return wrongDate();

    // From here on the text is ASCII except perhaps its first character.
    std::string parsed;
    if (text[0] == U'H' || text[0] == U'S' || text[0] == U'R')
        parsed = mfParseWarekiDate(typed);
    else if (text[0] >= U'0' && text[0] <= U'9')
        parsed = mfParseSeirekiDate(typed);
    if (parsed.empty())
        return wrongDate();

    std::string result = wareki ? gfToWareki(parsed) : parsed;
    result = text::toNarrow(result);
    // Days that do not exist (2004/02/31) are refused with or without the era form.
    if (result.empty() || !vb::IsDate(result))
        return wrongDate();
    return result;
}

void gsSelectAllText(QLineEdit& box)
{
    input::selectWholeText(box);
}

} // namespace Mod_ValCheck
