#pragma once

// History lists of typed values (measurer, work kind, category, title):
// a value moves to the top of its table, which keeps the newest entries.

#include <string>

namespace Mod_AutoComp {

// Remembers `item` in the history `table` (MT職員, MT工種, MT種別,
// MTタイトル): deleted, inserted with the current time, and the table cut to
// the newest 20 (60 for MT工種), all in one transaction. 0; -1 for an empty
// item (nothing done); otherwise the status of the failing statement, with
// the history unchanged.
long gfAddHistory(const std::string& table, const std::string& item);

} // namespace Mod_AutoComp
