/*
 * Turns a double into decimal digits, either rounded at a decimal place or cut to a number of
 * significant digits. Except for special values and whole numbers that toDecimal copies directly,
 * both public functions start from significantDigits, which gives a digit string and the position
 * of the decimal point. Later steps work on those characters and not on the binary value, so a
 * half is recognised as it would be written. toDecimal rounds the string and splits it in two,
 * while shortestText drops trailing zeros and picks plain or exponent form. No state is kept
 * between calls.
 */
#include "vb/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vb::detail {

namespace {

// Significant digits and the position of the decimal point of |value|:
// value = 0.<digits> * 10^pointPos.
void significantDigits(double value, int precision, std::string& digits, int& pointPos)
{
    // Correctly rounded like printf's "%.*e", without its multi-precision
    // path: sheets format thousands of numbers a page.
    char buf[64];
    // Scientific form has one digit before the point, hence precision - 1: 12.5 at precision 15
    // becomes "1.25000000000000e+01". to_chars writes no terminator, so the last byte of buf is
    // held back for it.
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific,
                                 precision - 1);
    *r.ptr = '\0';
    digits.clear();
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    const int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    // The exponent counts from d.ddd but the result is 0.dddd, one place further left: 12.5 has
    // exponent 1 and pointPos 2.
    pointPos = exp + 1;
}

} // namespace

DecimalText toDecimal(double value, int decimals, HalfRule rule)
{
    DecimalText out;
    // NaN and infinities have no digits to round and are treated as zero.
    if (!std::isfinite(value))
        value = 0;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 60)
        decimals = 60;
    // A whole number below 10^15 is its own 15-digit text: nothing to round.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        // The limit of 10^15 keeps this cast in range. Zero leaves intDigits empty, which isZero()
        // depends on.
        const auto whole = static_cast<long long>(std::fabs(value));
        if (whole != 0)
            out.intDigits = std::to_string(whole);
        out.fracDigits.assign(static_cast<size_t>(decimals), '0');
        // -0.0 < 0 is false, so a negative zero gets no sign.
        out.negative = value < 0;
        return out;
    }
    std::string digits;
    int pointPos = 0;
    significantDigits(value, 15, digits, pointPos);
    if (value == 0)
        digits.assign(digits.size(), '0');

    // 2.675 to 2 places has digits "2675..." and pointPos 1, so keep is 3 and digits[3], a '5',
    // decides. The binary value lies slightly below 2.675, but the 15-digit text shows a true
    // half.
    const int keep = pointPos + decimals; // significant digits that stay
    if (keep < 0) {
        // The value is below a tenth of the last wanted place and rounds to zero under either
        // rule.
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        const char d = digits[keep];
        const bool restNonZero = digits.find_first_not_of('0', keep + 1) != std::string::npos;
        bool up = false;
        if (rule == HalfRule::AwayFromZero) {
            up = d >= '5';
        } else {
            // With nothing kept, the digit before counts as an even 0: 0.5 to 0 places gives 0
            // under ToEven and 1 under AwayFromZero.
            const bool prevOdd = keep > 0 && ((digits[keep - 1] - '0') % 2) == 1;
            up = d > '5' || (d == '5' && (restNonZero || prevOdd));
        }
        digits.resize(keep);
        if (up) {
            // The carry runs left through nines. 9.996 to 2 places keeps "999", which turns into
            // "000"; the '1' put in front and the moved point then make 10.00.
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    ++digits[i];
                    break;
                }
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }

    const int len = static_cast<int>(digits.size());
    std::string intPart;
    std::string fracPart;
    if (pointPos <= 0) {
        fracPart = std::string(static_cast<size_t>(-pointPos), '0') + digits;
    } else if (pointPos >= len) {
        intPart = digits + std::string(static_cast<size_t>(pointPos - len), '0');
    } else {
        intPart = digits.substr(0, pointPos);
        fracPart = digits.substr(pointPos);
    }
    // Pads a short fraction with zeros, and also trims one whose leading zeros alone exceed the
    // wanted places.
    fracPart.resize(static_cast<size_t>(decimals), '0');
    const size_t firstNonZero = intPart.find_first_not_of('0');
    out.intDigits =
        firstNonZero == std::string::npos ? std::string() : intPart.substr(firstNonZero);
    out.fracDigits = fracPart;
    // The sign is settled after rounding and needs both digit strings in place: -0.001 to 2 places
    // is plain zero.
    out.negative = value < 0 && !out.isZero();
    return out;
}

std::string shortestText(double value, int precision)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-1.#INF" : "1.#INF";
    if (value == 0)
        return "0";
    std::string digits;
    int pointPos = 0;
    significantDigits(value, precision, digits, pointPos);
    // One digit always stays, because the code below reads digits[0].
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exp = pointPos - 1;
    std::string out = value < 0 ? "-" : "";
    // At precision 15, 1e20 has exp 20 and gives "1E+20", and 1.5e-7 gives "1.5E-07"; 0.0001 has
    // exp -4 and is still written plainly.
    if (exp >= precision || exp < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        return out + buf;
    }
    const int len = static_cast<int>(digits.size());
    if (pointPos <= 0) {
        out += "0." + std::string(static_cast<size_t>(-pointPos), '0') + digits;
    } else if (pointPos >= len) {
        out += digits + std::string(static_cast<size_t>(pointPos - len), '0');
    } else {
        out += digits.substr(0, pointPos) + "." + digits.substr(pointPos);
    }
    return out;
}

} // namespace vb::detail
