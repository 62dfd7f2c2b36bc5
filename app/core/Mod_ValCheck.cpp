#include "core/Mod_ValCheck.h"

#include "ado/Connection.h"
#include "input/InputBoxes.h"
#include "input/TypedDate.h"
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

vb::Variant numberOrNull(const vb::Variant& value)
{
    const std::optional<double> d = sqlNumber(value);
    if (!d)
        return vb::Variant::null();
    // A Single keeps the digits it shows; widened to a Double it would
    // carry binary noise (0.1 would become 0.100000001490116).
    if (value.kind() == vb::VarKind::Single)
        return vb::Variant(vb::CDbl(vb::Variant(vb::CStr(value))));
    return vb::Variant(*d);
}

std::string gfToWareki(std::string_view seireki)
{
    if (seireki.size() != 10 || seireki[4] != '/' || seireki[7] != '/')
        return {};
    const auto year = input::digitsValue(seireki.substr(0, 4));
    const std::string_view month = seireki.substr(5, 2);
    const std::string_view day = seireki.substr(8, 2);
    const auto m = input::digitsValue(month);
    const auto d = input::digitsValue(day);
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
    const input::TypedDate read = input::readTypedDate(typed);
    if (read.kind == input::TypedDate::Kind::Empty)
        return std::string();
    if (read.kind == input::TypedDate::Kind::Refused) {
        showDateError(read.fault);
        return std::nullopt;
    }
    const std::string seireki = vb::Format(vb::Variant(read.day), "yyyy/mm/dd");
    // A day before the first era has no era text: it keeps its plain form.
    const std::string era = wareki ? gfToWareki(seireki) : std::string();
    return era.empty() ? seireki : era;
}

void gsSelectAllText(QLineEdit& box)
{
    input::selectWholeText(box);
}

} // namespace Mod_ValCheck
