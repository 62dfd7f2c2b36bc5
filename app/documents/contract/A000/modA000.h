#pragma once

// The submission checklist's records (table T提出書類): creation and
// deletion for the work-type registry, the SELECT the form and the report
// share, the look-up of a node's 管理番号 by its key, and the refresh that
// rebuilds a job's checklist from its report tree.

#include <string>

namespace modA000 {

// Registry operations 3 and 4; only 管理番号 is used. 0 or the status of the
// failing statement, nothing left behind.
long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

// The sheet's rows in display order: group, parent folder, sheet type,
// variant, 管理番号 (the fixed rows lead their group).
std::string gfGetSqlTeisyutu(long& sysId);

// The 管理番号 of the first slot of the job's node list holding the key
// (free slots included); -1 when none does; the empty key gives 0.
long gfGetTreeSysId(const std::string& key);

// Rebuilds the job's checklist in one transaction. The user's 提出 ticks
// stay with their rows (fixed rows by number, tree rows by node), 完了 of a
// sheet row follows its node's 入力完了. A failure leaves the old rows and
// tells the user.
void gsRefreshTeisyutuList(long entRecNo, long conRecNo);

// The refresh without its message: 0, or -1 when nothing was changed.
long refreshTeisyutu(long entRecNo, long conRecNo);

// The group (1..6) of a node, 0 when the node is not listed.
int groupOf(long yousikiNo, long edaNo);

// The printed group headings, index 1..6.
const char* groupHeading(int kubun);

} // namespace modA000
