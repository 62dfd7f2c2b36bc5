#pragma once

// Decimal digits of a number, rounded at a decimal position. Shared by the
// conversions and Format so that both round a Double on the same text.

#include <string>

namespace vb::detail {

enum class HalfRule { ToEven, AwayFromZero };

struct DecimalText
{
    bool negative = false;
    std::string intDigits;  // no leading zeros; "" for zero
    std::string fracDigits; // exactly the requested number of digits
    bool isZero() const
    {
        return intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;
    }
};

// value rounded to `decimals` places on its 15-significant-digit text.
DecimalText toDecimal(double value, int decimals, HalfRule rule);

// Shortest text of a number with at most `precision` significant digits, in
// VB's form ("0.5", "-12", "1E+20", "1.5E-07").
std::string shortestText(double value, int precision);

} // namespace vb::detail
