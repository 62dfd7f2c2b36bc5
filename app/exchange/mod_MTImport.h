#pragma once

// The master update: the master sketches and reference values of a data
// file replaced by those of another file in one transaction.

#include "ado/Connection.h"

#include <memory>

namespace mod_MTImport {

// Replaces MT豆図 and MT基準値 of `target` by those of `source` in one
// transaction on the target: rows and sketch bytes as they are stored, the
// columns both files have except 更新日時 (which takes the target's default).
// 0, or the status of the failing step with the target's tables as before.
long gfImportMaster(ado::Connection& source, ado::Connection& target);

} // namespace mod_MTImport
