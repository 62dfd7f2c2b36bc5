#include "PdfNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace PdfNumber {

std::string significant(double value, int digits)
{
    if (value == 0.0 || !std::isfinite(value))
        return "0";
    // Whole numbers (sizes, scales, matrix entries) are the common case and
    // need no rounding when they fit the digits.
    if (std::fabs(value) < 1e6 && value == std::trunc(value))
        return std::to_string(static_cast<long long>(value));
    // Round through the exponent form, then spell the digits out in full.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    std::string s(buf);
    const bool negative = s[0] == '-';
    if (negative)
        s.erase(0, 1);
    const std::size_t e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string mantissa;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            mantissa += s[i];
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    std::string out;
    if (exponent >= 0) {
        const std::size_t intDigits = std::size_t(exponent) + 1;
        if (mantissa.size() <= intDigits) {
            out = mantissa + std::string(intDigits - mantissa.size(), '0');
        } else {
            out = mantissa.substr(0, intDigits) + "." + mantissa.substr(intDigits);
        }
    } else {
        out = "0." + std::string(std::size_t(-exponent - 1), '0') + mantissa;
    }
    return negative ? "-" + out : out;
}

} // namespace PdfNumber
