#pragma once

// The one way the program tells of a typed number outside the range of its
// box or cell: "<min>～<max>の範囲で入力してください。" under "数値チェック",
// the bounds written as plain decimals. The number boxes and the grids'
// number cells both say it, so a user meets one message for one fault.

#include <QString>

#include <string>

namespace forms {

inline constexpr const char* NumberCheckTitle = "数値チェック";

std::string rangeMessage(double minValue, double maxValue);
// Shows the range message (exclamation icon, through the Prompter).
void tellOutOfRange(double minValue, double maxValue);

// The largest magnitude a number pattern's first section can show or take:
// "#####.##" gives 99999.99, "#0" 99; nothing when the pattern has no digit.
double patternBound(const std::string& pattern);
// The largest magnitude of `whole` integer digits and `decimals` decimals
// (4 and 2 give 9999.99).
double digitsBound(long whole, long decimals);
// The decimals of a number pattern's first section ("####.##" gives 2).
int patternDecimals(const std::string& pattern);

} // namespace forms
