#pragma once

// The data controls of the entry forms and the operations on the numbered
// rows (カウンタ) of BODY and FOOT tables, all on the shared connection.

#include "ado/Adodc.h"
#include "core/SheetKey.h"

#include <string>

namespace MOD_ADO {

// Binds the control to `sql` on the shared connection's file (client-side
// static rows, optimistic). 0 when there are rows, 1 for an empty result
// (the control stays bound and rows can be added), else the error number.
long gfOpenAdodc(ado::Adodc& dc, const std::string& sql);

// Saves the edited current row; a refused update leaves the edit pending,
// written later or named before it is lost (core/KeptValues.h).
void gsUpdateAdodc(ado::Adodc& dc);

// The largest カウンタ of the key's page in `table`; -1 when the page has no
// rows or the read fails.
long gfGetMaxCounter(const SheetKey& key, const std::string& table);

// Deletes the page's rows with カウンタ from `first` to `last` in a
// transaction of its own: 0, or the failing status with every row kept.
long gfDeleteCounterRange(const SheetKey& key, const std::string& table, long first, long last);

// Deletes every row of `table` (no transaction of its own).
long gfDeleteAllRows(const std::string& table);

} // namespace MOD_ADO
