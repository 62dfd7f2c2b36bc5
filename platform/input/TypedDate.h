#pragma once

// The one reading of a typed date, shared by the date boxes, the grids' date
// cells, the document forms and what they store: which texts are dates, which
// day they name, and why a text is none.
//
// Read are: the forms of the date recognition ("2026/2/3", "2026-02-03",
// "令和8年3月1日", "H16/1/5"), digits alone ("20260203", "260203", "0203"
// for this year; years of digit forms from 1952 to 2051), and an era letter
// with six digits ("R080301", "H160105", "S630101"). A day that does not
// exist (2026/02/30) is no date in any form.

#include "vb/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace input {

struct TypedDate
{
    enum class Kind { Empty, Day, Refused };
    Kind kind = Kind::Empty;
    vb::Date day{};     // the day read (Kind::Day), without a time
    std::string fault;  // why the text is no date (Kind::Refused): the line under the message
};

// An empty text, or one that begins with a blank and reads as no date, is
// Empty.
TypedDate readTypedDate(std::string_view typed);
// The day a text names, when it is a date; nothing for an empty or refused text.
std::optional<vb::Date> typedDay(std::string_view typed);
// The number a part of a date names when it is made only of digits (at most
// nine), else nothing.
std::optional<int> digitsValue(std::string_view part);

} // namespace input
