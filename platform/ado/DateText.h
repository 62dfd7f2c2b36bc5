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

// Reads "YYYY-MM-DD", "YYYY/MM/DD" (either with " HH:MM[:SS]"), the
// month-first "MM/DD/YYYY" form of Jet's #...# literals, and dates that start
// with a Japanese era ("平成16年05月12日", "令和元年5月1日", "H16/5/12") as the
// run time's date reading takes them. A text with only a time ("HH:MM[:SS]")
// is a time on 1899-12-30. Returns nothing for any other text, an impossible
// date (2004/02/31, 平成16年02月30日) or an unknown era.
std::optional<double> parseDbDate(std::string_view text);

} // namespace ado
