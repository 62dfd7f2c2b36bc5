#pragma once

// How the printed documents show dates: "ggg e年mm月dd日" (平成 16年04月01日),
// a Null date as the blank form with its unit characters, and the job's
// eight-digit period dates ("yyyymmdd") read as dates first.

#include "vb/Variant.h"

#include <string>

namespace contract {

// The blank date printed for Null: "　　 　年 　月 　日".
extern const char* const kBlankDate;

// The documents' printed era forms.
inline constexpr const char* kEraPadded = "ggg e年mm月dd日";

// A stored date in a printed era form; Null gives the blank date (the
// documents' own blank form where they have one).
std::string eraOrBlank(const vb::Variant& date, const char* format = kEraPadded,
                       const char* blank = kBlankDate);
// A "yyyymmdd" text in a printed era form; Null or blank gives "".
std::string eraOfDigits(const vb::Variant& digits, const char* format = kEraPadded);

// The job's contract amount as printed: "金 ", the amount grouped in
// full-width digits, "円"; Null gives "".
std::string printedAmount(const vb::Variant& amount);

} // namespace contract
