#pragma once

// Dates at the database boundary. The data files store a date and time as
// the text "YYYY-MM-DD HH:MM:SS" so that text order is time order; the
// program works with OLE date serials (vb::Date). Literals arrive in many
// written forms and are all read here.

#include <optional>
#include <string>
#include <string_view>

namespace ado {

// The stored form of an OLE date serial: "YYYY-MM-DD HH:MM:SS".
std::string formatDbDate(double serial);

// Reads "YYYY-MM-DD", "YYYY/MM/DD" (either with " HH:MM[:SS]"), and the
// month-first "MM/DD/YYYY" form of Jet's #...# literals. A text with only a
// time ("HH:MM[:SS]") is a time on 1899-12-30. Returns nothing for any other
// text or an impossible date (2004/02/31).
std::optional<double> parseDbDate(std::string_view text);

// Day serial of a civil date; the calendar is the proleptic Gregorian one.
double dateSerial(int year, int month, int day);

} // namespace ado
