/*
 * Parses the numbers of DXF lines without exceptions or locale. The three public functions share
 * parseNumber, which accepts a text only as a whole; the integer ones then round and check the
 * range in toWhole, and toGroupCode first tries a quicker path for plain digits.
 */
#include "dxf/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dxf {

namespace {
std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::optional<double> parseNumber(std::string_view s)
{
    s = trimBlanks(s);
    if (s.empty())
        return std::nullopt;
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading "+".
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // from_chars also takes "inf" and "nan"; a DXF number starts with a digit
    // or a point.
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.'))
        return std::nullopt;
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must use up the text, which rejects "1 0" and "0x10"; "1e400" fails as out of
    // range.
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

template <typename Int>
std::optional<Int> toWhole(std::string_view text)
{
    auto v = parseNumber(text);
    if (!v)
        return std::nullopt;
    double r = std::nearbyint(*v); // halves to even under the default rounding mode
    // The range is checked after rounding and before the cast, which is undefined for a value that
    // does not fit.
    if (r < static_cast<double>(std::numeric_limits<Int>::min())
        || r > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}
} // namespace

std::optional<std::int32_t> toGroupCode(std::string_view text)
{
    // Fast path for the usual form: optional blanks, then plain digits.
    std::string_view s = trimBlanks(text);
    // Nine digits give at most 999999999, so v cannot overflow; longer texts, signs and points go
    // to toWhole.
    if (!s.empty() && s.size() <= 9) {
        std::int32_t v = 0;
        bool digits = true;
        for (char c : s) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            v = v * 10 + (c - '0');
        }
        if (digits)
            return v;
    }
    return toWhole<std::int32_t>(text);
}

std::optional<double> toDouble(std::string_view text)
{
    return parseNumber(text);
}

std::optional<std::int16_t> toInt16(std::string_view text)
{
    return toWhole<std::int16_t>(text);
}

} // namespace dxf
