/*
 * Converts Variant values between VB's types and reads numbers out of text. parseWhole must use up
 * the entire text and serves CDbl, CBool, CDate, IsNumeric and parseNumber; Val over a text takes
 * a leading number and ignores the rest. Both pass a cleaned copy to fromChars and "&" forms to
 * parseRadix. These helpers report a ParseResult, which the callers turn into an error, a default
 * or a refusal. CInt, CLng and CSng build on CDbl, so a bad text given to them raises an error
 * whose source is "CDbl".
 */
#include "vb/Conversions.h"

#include "text/Cp932.h"
#include "vb/DateTime.h"
#include "vb/Error.h"
#include "vb/NumberText.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace vb {

namespace {

// Being noreturn, it lets a switch case in the callers end here without a break or return. A
// number other than the three listed gets the invalid call message, which is how Round's
// ErrInvalidCall is worded.
[[noreturn]] void raise(long number, const char* source)
{
    switch (number) {
    case ErrOverflow:
        throw Error(number, source, "Overflow");
    case ErrTypeMismatch:
        throw Error(number, source, "Type mismatch");
    case ErrInvalidUseOfNull:
        throw Error(number, source, "Invalid use of Null");
    default:
        throw Error(number, source, "Invalid procedure call or argument");
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Overflow is kept apart from NotNumber because CDbl and Val raise error 6 for it, while IsNumeric
// and parseNumber refuse both alike.
enum class ParseResult { Ok, NotNumber, Overflow };

// "&H"/"&O" bit patterns: up to 16 bits an Integer, up to 32 a Long.
ParseResult parseRadix(std::string_view s, double& out, size_t* used)
{
    if (s.size() < 2 || s[0] != '&')
        return ParseResult::NotNumber;
    size_t i = 1;
    // A "&" with no letter after it is read as octal too: "&17" gives 1 * 8 + 7 = 15.
    int base = 8;
    if (lower(s[1]) == 'h') {
        base = 16;
        ++i;
    } else if (lower(s[1]) == 'o') {
        ++i;
    }
    std::uint64_t value = 0;
    size_t n = 0;
    for (; i < s.size(); ++i, ++n) {
        const char c = lower(s[i]);
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        if (d < 0 || d >= base)
            break;
        value = value * base + static_cast<unsigned>(d);
        // Checked after each digit, so value fits 32 bits before the next multiplication and the
        // 64-bit result cannot wrap, however many digits follow.
        if (value > 0xFFFFFFFFull)
            return ParseResult::Overflow;
    }
    if (n == 0)
        return ParseResult::NotNumber;
    // The size of the value, not the count of digits, picks the width whose top bit is the sign:
    // &HFFFF gives -1 and &H8000 gives -32768, while &H10000 gives 65536 and &HFFFFFFFF gives -1.
    if (value <= 0xFFFF)
        out = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    else
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    // parseWhole compares this with the text's length to refuse trailing characters; Val passes
    // null and lets them be.
    if (used)
        *used = i;
    return ParseResult::Ok;
}

// Expects text already cleaned by parseWhole or Val: no commas, no sign in front, and the exponent
// letter written as a small "e", which the underflow test below searches for. std::from_chars
// ignores the locale but refuses a leading plus, so the callers keep the sign to themselves.
ParseResult fromChars(const std::string& clean, double& out)
{
    if (clean.empty())
        return ParseResult::NotNumber;
    const auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), out);
    if (ec == std::errc::result_out_of_range) {
        // Too small underflows to zero as VB does; too large overflows.
        const auto e = clean.find('e');
        if (e != std::string::npos && clean.size() > e + 1 && clean[e + 1] == '-') {
            out = 0;
            return ParseResult::Ok;
        }
        return ParseResult::Overflow;
    }
    if (ec != std::errc() || ptr != clean.data() + clean.size())
        return ParseResult::NotNumber;
    return ParseResult::Ok;
}

// A whole text as a number (CDbl, IsNumeric): blanks around, one sign before
// or after, thousands commas in the integer part, exponent with E or D.
ParseResult parseWhole(std::string_view text, double& out)
{
    std::string_view s = trimBlanks(text);
    // Ruling out the empty text here is what allows s[0] and s.back() to be read below.
    if (s.empty() || s.size() > 400)
        return ParseResult::NotNumber;
    if (s[0] == '&') {
        size_t used = 0;
        const ParseResult r = parseRadix(s, out, &used);
        return r == ParseResult::Ok && used != s.size() ? ParseResult::NotNumber : r;
    }
    bool negative = false;
    bool signSeen = false;
    // Only one sign is taken: "5-" gives -5, but "-5-" leaves its second sign in s, and the check
    // for leftover characters refuses it. A sign alone leaves s empty and fails for want of
    // digits.
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        signSeen = true;
        s = trimBlanks(s.substr(1));
    } else if (s.back() == '+' || s.back() == '-') {
        negative = s.back() == '-';
        signSeen = true;
        s = trimBlanks(s.substr(0, s.size() - 1));
    }
    (void)signSeen;
    std::string clean;
    size_t i = 0;
    int mantissaDigits = 0;
    // Commas are dropped wherever they stand before the point, with no check for groups of three:
    // "1,23" reads as 123. After the point a comma ends the digits, so "1.2,3" is refused.
    for (; i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ','); ++i) {
        if (s[i] != ',') {
            clean.push_back(s[i]);
            ++mantissaDigits;
        }
    }
    if (i < s.size() && s[i] == '.') {
        clean.push_back('.');
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            clean.push_back(s[i]);
            ++mantissaDigits;
        }
    }
    // Counts digits rather than testing clean, since a lone "." leaves clean non-empty. Past this
    // point clean.front() can be read.
    if (mantissaDigits == 0)
        return ParseResult::NotNumber;
    if (i < s.size() && (lower(s[i]) == 'e' || lower(s[i]) == 'd')) {
        clean.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            clean.push_back(s[i++]);
        int expDigits = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits)
            clean.push_back(s[i]);
        if (expDigits == 0)
            return ParseResult::NotNumber;
    }
    if (i != s.size())
        return ParseResult::NotNumber;
    if (clean.front() == '.')
        clean.insert(clean.begin(), '0');
    const ParseResult r = fromChars(clean, out);
    if (r == ParseResult::Ok && negative)
        out = -out;
    return r;
}

double roundHalfEven(double x)
{
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2.0 * std::round(x / 2.0);
    return r;
}

std::string dateText(Date d)
{
    const DateParts p = dateParts(d);
    const double whole = std::trunc(d.serial);
    const bool hasTime = d.serial != whole;
    char buf[48];
    // Day zero with a fraction is a time alone, so serial 0.5 shows no date. Serial 0 itself has
    // no fraction and falls to the date form below.
    if (whole == 0 && hasTime) {
        std::snprintf(buf, sizeof buf, "%d:%02d:%02d", p.hour, p.minute, p.second);
    } else if (!hasTime) {
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", p.year, p.month, p.day);
    } else {
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %d:%02d:%02d", p.year, p.month, p.day,
                      p.hour, p.minute, p.second);
    }
    return buf;
}

// Byte arrays hold UTF-16LE text when converted to a String, as in VB.
std::string bytesText(const Bytes& b)
{
    std::u32string cps;
    // Takes two bytes at a time, low byte first; an odd last byte is dropped.
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        char32_t u = b[i] | (b[i + 1] << 8);
        // Joins a surrogate pair into one code point: D842 DFB7 gives 0x10000 + (0x42 << 10) +
        // 0x3B7 = 0x20BB7. A high half with no low half after it is passed on as it stands.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < b.size()) {
            const char32_t lo = b[i + 2] | (b[i + 3] << 8);
            if (lo >= 0xDC00 && lo < 0xE000) {
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        cps.push_back(u);
    }
    return text::toUtf8(cps);
}

bool dateInRange(double serial)
{
    // 100-01-01 .. 9999-12-31 23:59:59
    return std::isfinite(serial) && serial >= -657434.0 && serial < 2958466.0;
}

} // namespace

// Gives nullopt for a number beyond Double's range as well as for a text that is no number.
std::optional<double> parseNumber(std::string_view text)
{
    double v = 0;
    if (parseWhole(text, v) != ParseResult::Ok)
        return std::nullopt;
    return v;
}

double CDbl(const Variant& v)
{
    switch (v.kind()) {
    case VarKind::Empty:
        return 0;
    case VarKind::Null:
        raise(ErrInvalidUseOfNull, "CDbl");
    case VarKind::Boolean:
        // True is -1 in VB, and CInt, CLng and CDate inherit that through this function.
        return *v.get<bool>() ? -1 : 0;
    case VarKind::Integer:
        return *v.get<std::int16_t>();
    case VarKind::Long:
        return *v.get<std::int32_t>();
    case VarKind::Single:
        return *v.get<float>();
    case VarKind::Double:
        return *v.get<double>();
    case VarKind::Date:
        return v.get<Date>()->serial;
    case VarKind::String: {
        double out = 0;
        switch (parseWhole(*v.get<std::string>(), out)) {
        case ParseResult::Ok:
            return out;
        case ParseResult::Overflow:
            raise(ErrOverflow, "CDbl");
        case ParseResult::NotNumber:
            break;
        }
        raise(ErrTypeMismatch, "CDbl");
    }
    case VarKind::ByteArray:
        break;
    }
    raise(ErrTypeMismatch, "CDbl");
}

std::int16_t CInt(const Variant& v)
{
    const double r = roundHalfEven(CDbl(v));
    // The range is tested after rounding: 32767.5 rounds to 32768 and raises, while -32768.5
    // rounds to -32768 and fits. The negated form also catches NaN, which fails both comparisons.
    if (!(r >= INT16_MIN && r <= INT16_MAX))
        raise(ErrOverflow, "CInt");
    return static_cast<std::int16_t>(r);
}

std::int32_t CLng(const Variant& v)
{
    const double r = roundHalfEven(CDbl(v));
    if (!(r >= INT32_MIN && r <= INT32_MAX))
        raise(ErrOverflow, "CLng");
    return static_cast<std::int32_t>(r);
}

float CSng(const Variant& v)
{
    const double d = CDbl(v);
    // Tested while still a double, because casting a value beyond float's range is undefined in
    // C++.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
        raise(ErrOverflow, "CSng");
    return static_cast<float>(d);
}

bool CBool(const Variant& v)
{
    if (const auto* s = v.get<std::string>()) {
        // The words match in any case and with blanks around. Lowering the text does not disturb
        // the number reading that follows, which takes exponent and radix letters in either case.
        std::string t(trimBlanks(*s));
        for (char& c : t)
            c = lower(c);
        if (t == "true")
            return true;
        if (t == "false")
            return false;
        double out = 0;
        if (parseWhole(t, out) == ParseResult::Ok)
            return out != 0;
        raise(ErrTypeMismatch, "CBool");
    }
    if (v.kind() == VarKind::ByteArray)
        raise(ErrTypeMismatch, "CBool");
    return CDbl(v) != 0;
}

std::string CStr(const Variant& v)
{
    switch (v.kind()) {
    case VarKind::Empty:
        return {};
    case VarKind::Null:
        raise(ErrInvalidUseOfNull, "CStr");
    case VarKind::Boolean:
        return *v.get<bool>() ? "True" : "False";
    case VarKind::Integer:
        return std::to_string(*v.get<std::int16_t>());
    case VarKind::Long:
        return std::to_string(*v.get<std::int32_t>());
    case VarKind::Single:
        // Seven digits hide the noise of widening a float: 0.1 held as Single is about 0.100000001
        // as a double, yet its text is "0.1".
        return detail::shortestText(*v.get<float>(), 7);
    case VarKind::Double:
        return detail::shortestText(*v.get<double>(), 15);
    case VarKind::Date:
        return dateText(*v.get<Date>());
    case VarKind::String:
        return *v.get<std::string>();
    case VarKind::ByteArray:
        return bytesText(*v.get<Bytes>());
    }
    return {};
}

Date CDate(const Variant& v)
{
    switch (v.kind()) {
    case VarKind::Null:
        raise(ErrInvalidUseOfNull, "CDate");
    case VarKind::Date:
        return *v.get<Date>();
    case VarKind::String: {
        // The date reading comes first; only a text it refuses is tried as a serial number. A
        // numeric text outside the date range raises type mismatch, whereas a numeric value
        // outside it raises overflow further down.
        if (const auto d = parseDate(*v.get<std::string>()))
            return *d;
        double out = 0;
        if (parseWhole(*v.get<std::string>(), out) == ParseResult::Ok && dateInRange(out))
            return Date{out};
        raise(ErrTypeMismatch, "CDate");
    }
    case VarKind::ByteArray:
        raise(ErrTypeMismatch, "CDate");
    default:
        break;
    }
    const double serial = CDbl(v);
    if (!dateInRange(serial))
        raise(ErrOverflow, "CDate");
    return Date{serial};
}

double Val(std::string_view text)
{
    // Blanks, tabs and line feeds are skipped anywhere in the number.
    std::string s;
    // Dropping blanks first joins digits typed apart, so "1 2 3" reads as 123. The cut just past
    // 400 characters bounds the work on a long text.
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n')
            continue;
        s.push_back(c);
        if (s.size() > 400)
            break;
    }
    if (!s.empty() && s[0] == '&') {
        double out = 0;
        const ParseResult r = parseRadix(s, out, nullptr);
        if (r == ParseResult::Overflow)
            raise(ErrOverflow, "Val");
        return r == ParseResult::Ok ? out : 0;
    }
    std::string clean;
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits)
        clean.push_back(s[i]);
    if (i < s.size() && s[i] == '.') {
        clean.push_back('.');
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits)
            clean.push_back(s[i]);
    }
    if (digits == 0)
        return 0;
    // The exponent is collected apart and added only if it has digits. "12 days" arrives here as
    // "12days": the "d" could open an exponent, but no digit follows, so the result stays 12,
    // while "12D3" gives 12000.
    if (i < s.size() && (lower(s[i]) == 'e' || lower(s[i]) == 'd')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exp.push_back(s[j++]);
        int expDigits = 0;
        for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j, ++expDigits)
            exp.push_back(s[j]);
        if (expDigits > 0)
            clean += exp;
    }
    // The digit count above guarantees that clean is not empty, which front() and back() need.
    // ".5" becomes "0.5" and "5." becomes "5".
    if (clean.front() == '.')
        clean.insert(clean.begin(), '0');
    if (clean.back() == '.')
        clean.pop_back();
    double out = 0;
    if (fromChars(clean, out) == ParseResult::Overflow)
        raise(ErrOverflow, "Val");
    return negative ? -out : out;
}

double Val(const Variant& v)
{
    if (v.isNull())
        raise(ErrInvalidUseOfNull, "Val");
    if (const auto* s = v.get<std::string>())
        return Val(std::string_view(*s));
    // Numeric kinds skip the text form, which would cut a Double to 15 digits. A Boolean goes
    // through its text instead: "True" holds no leading number, so the result is 0, not -1.
    if (v.isNumeric() && v.kind() != VarKind::Boolean)
        return CDbl(v);
    return Val(std::string_view(CStr(v)));
}

bool IsNumeric(const Variant& v)
{
    switch (v.kind()) {
    case VarKind::Empty:
    case VarKind::Boolean:
    case VarKind::Integer:
    case VarKind::Long:
    case VarKind::Single:
    case VarKind::Double:
        return true;
    case VarKind::String: {
        double out = 0;
        return parseWhole(*v.get<std::string>(), out) == ParseResult::Ok;
    }
    // Dates land here and give false, although CDbl would turn one into its serial number.
    default:
        return false;
    }
}

bool IsDate(const Variant& v)
{
    if (v.kind() == VarKind::Date)
        return true;
    // Narrower than CDate, which also accepts a text holding a plain serial number: here parseDate
    // alone decides.
    if (const auto* s = v.get<std::string>())
        return parseDate(*s).has_value();
    return false;
}

std::string Str(const Variant& v)
{
    switch (v.kind()) {
    case VarKind::Null:
        raise(ErrInvalidUseOfNull, "Str");
    case VarKind::Boolean:
        return CStr(v);
    case VarKind::Date:
        return CStr(v);
    case VarKind::ByteArray:
        raise(ErrTypeMismatch, "Str");
    default:
        break;
    }
    std::string t;
    // These kinds use their own text so that a Single keeps to 7 digits; Empty, Double and String
    // go through CDbl and 15 digits.
    if (v.kind() == VarKind::Integer || v.kind() == VarKind::Long || v.kind() == VarKind::Single)
        t = CStr(v);
    else
        t = detail::shortestText(CDbl(v), 15);
    // The blank stands where a minus would: 5 gives " 5" and -5 gives "-5". Booleans and dates
    // returned earlier without it.
    return t[0] == '-' ? t : " " + t;
}

double Round(double value, int digits)
{
    if (digits < 0)
        raise(ErrInvalidCall, "Round");
    if (!std::isfinite(value) || digits > 22)
        return value;
    // Rounds on decimal digits and reads the result back, which avoids the binary error that
    // scaling by a power of ten would add. An empty integer part is written as "0" before the text
    // is read.
    const detail::DecimalText d = detail::toDecimal(value, digits, detail::HalfRule::ToEven);
    std::string t = (d.negative ? "-" : "") + (d.intDigits.empty() ? "0" : d.intDigits);
    if (!d.fracDigits.empty())
        t += "." + d.fracDigits;
    double out = 0;
    std::from_chars(t.data(), t.data() + t.size(), out);
    return out;
}

double Int(double value)
{
    return std::floor(value);
}
double Fix(double value)
{
    return std::trunc(value);
}

namespace {

// Shared by Int and Fix, which differ only in f. The result keeps the kind of a Single, Date,
// Integer or Long; Empty and Boolean become Integer, and a text becomes a Double or raises CDbl's
// error.
template <class F> Variant roundVariant(const Variant& v, F f)
{
    switch (v.kind()) {
    case VarKind::Null:
        return v;
    case VarKind::Empty:
        return Variant(std::int16_t{0});
    case VarKind::Boolean:
        return Variant(static_cast<std::int16_t>(*v.get<bool>() ? -1 : 0));
    case VarKind::Integer:
    case VarKind::Long:
        return v;
    case VarKind::Single:
        return Variant(static_cast<float>(f(*v.get<float>())));
    case VarKind::Date:
        // A date loses its time of day. Before day zero the two functions part: serial -1.25
        // becomes -2 with Int and -1 with Fix.
        return Variant(Date{f(v.get<Date>()->serial)});
    default:
        return Variant(f(CDbl(v)));
    }
}

} // namespace

Variant Int(const Variant& v)
{
    return roundVariant(v, [](double x) { return std::floor(x); });
}
Variant Fix(const Variant& v)
{
    return roundVariant(v, [](double x) { return std::trunc(x); });
}

} // namespace vb
