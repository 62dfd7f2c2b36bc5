#pragma once

// What the way in tells of a number it took otherwise than typed: a number
// with more decimals than its box or cell shows is stored rounded to them,
// and the user is told so where it was typed, never left to find another
// number stored.

#include "entry/Entry.h"

#include <QString>

namespace entry {

// "小数は1桁までのため、四捨五入して「15.3」にしました。" for `typed` taken
// (`verdict` of admit(rule, typed)) as another number; "" when it was taken
// as typed (or only written with the decimals shown) or refused.
QString roundedLine(const Rule& rule, const QString& typed, const Verdict& verdict);

} // namespace entry
