#pragma once

// Converters between database fields, controls and SQL text, and the check
// that turns a typed date into "yyyy/mm/dd" or a Japanese era date.

#include "vb/Variant.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QLineEdit;

namespace Mod_ValCheck {

// The value itself unless it is Null or blank; otherwise `defaultValue` as a Long.
vb::Variant gfNz(const vb::Variant& value, long defaultValue);

// "" for Null and blank values; otherwise the value's text unchanged, less a
// trailing NUL character left by fixed-length API buffers.
std::string gfNullToStr(const vb::Variant& value);

// A value to bind where a number is stored: the Double of a numeric value
// ("1,000" gives 1000, a Single the digits it shows), Null for anything else
// (a word, an empty text, a date, an infinite number).
vb::Variant numberOrNull(const vb::Variant& value);

// A text as an SQL literal: between apostrophes, each apostrophe doubled
// ("O'Brien" gives 'O''Brien'), cut at a NUL character. Values typed by the
// user are bound (core/BoundSql.h); this is for texts of the program and for
// statements not yet bound, so a value can never end the literal and add
// SQL of its own.
std::string gfSqlText(std::string_view value);

// What the user typed in a date field (read by input::readTypedDate),
// normalised: "yyyy/mm/dd", or with `wareki` the era form "平成16年01月05日".
// "" for an empty text or one that begins with a blank; "" after the
// date-error message for a wrong text.
std::string gfCheckDate(std::string_view typed, bool wareki);
// gfCheckDate that tells a refused text (nothing, after the message) from an
// empty one (""), so that the box can keep its earlier date.
std::optional<std::string> gfCheckTypedDate(std::string_view typed, bool wareki);

// "yyyy/mm/dd" in era form; "" for "" and for a text not in that form or
// before the first era.
std::string gfToWareki(std::string_view seireki);

// The message box the date check shows (prompt, style, title); the forms
// layer installs the real one at start-up. Without one the message is dropped.
using MessageBoxFn =
    std::function<long(const std::string& prompt, long style, const std::string& title)>;
void setMessageBox(MessageBoxFn fn);
// Shows a message through the installed function; 0 when none is installed.
long showMessageBox(const std::string& prompt, long style, const std::string& title);

// Selects the whole text of a text box, as entry forms do when a box gets
// the focus, so that typing replaces the old value.
void gsSelectAllText(QLineEdit& box);

} // namespace Mod_ValCheck
