#pragma once

// VB's conversion functions over Variant. Each raises vb::Error as VB does:
// 13 (type mismatch) for a text that is not a number or date, 6 (overflow)
// for a value outside the target's range, 94 (invalid use of Null) for Null
// where VB refuses it. Texts are UTF-8.

#include "vb/Variant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

// Rounding: CInt, CLng and Round take halves to the even neighbour; Format
// takes them away from zero. Doubles are rounded on their 15-digit decimal
// text, so 2.675 counts as the half it is written as.
std::int16_t CInt(const Variant& v);
std::int32_t CLng(const Variant& v);
double CDbl(const Variant& v);
float CSng(const Variant& v);
bool CBool(const Variant& v);
// Text of a value: numbers in the shortest form (15 digits for Double, 7 for
// Single, "1E+20" beyond), Booleans "True"/"False", dates as "yyyy/mm/dd",
// "h:nn:ss" or both, Empty as "". Null raises 94.
std::string CStr(const Variant& v);
Date CDate(const Variant& v);

// The leading number of a text: blanks, tabs and line feeds are skipped,
// "&H" and "&O" forms are read as Integer or Long bit patterns, reading stops
// at the first character that cannot continue the number. Never raises for
// a text except 6 for a number beyond Double's range; Null raises 94.
double Val(const Variant& v);
double Val(std::string_view text);
inline double Val(const char* text)
{
    return Val(std::string_view(text));
}
inline double Val(const std::string& text)
{
    return Val(std::string_view(text));
}

// VB's IsNumeric: numbers, Booleans and Empty, and texts that CDbl accepts
// (blanks around, sign before or after, thousands commas, exponent, &H/&O).
bool IsNumeric(const Variant& v);
// Dates, and texts that the date recognition accepts (see parseDate).
bool IsDate(const Variant& v);
inline bool IsNull(const Variant& v)
{
    return v.isNull();
}
inline bool IsEmpty(const Variant& v)
{
    return v.isEmpty();
}

// Str: a number's text with a leading blank for a value that is not negative.
std::string Str(const Variant& v);

// Round to the given number of decimals, halves to even; digits < 0 raises 5.
double Round(double value, int digits = 0);
// Int rounds down, Fix toward zero. Null gives Null; texts are read as numbers.
double Int(double value);
double Fix(double value);
Variant Int(const Variant& v);
Variant Fix(const Variant& v);

// The number of a numeric text as CDbl reads it; nullopt when it is not one.
std::optional<double> parseNumber(std::string_view text);

} // namespace vb
