#pragma once

// Key look-ups of the report tree that numbering a new page needs: the
// largest 管理番号 of the data file and the largest ページ番号 of one sheet
// type of a job.

#include "core/Mod_DBIO.h"

#include <string>

namespace mod_ExpImpCtrl {

// The largest 管理番号 of Tレポートツリー; 0 when the table is empty, -1 when
// the query fails.
long gfGetMaxKanriNo(const Mod_DBIO::AdoConnection& con);

// The largest ページ番号 of the job's (事業番号, 工事番号) pages of sheet type
// 様式番号: of branch `edaNo` when it is 1 or more, of every branch above -1
// otherwise; of sketch `mamezuNo` when it is not empty. 0 when no row
// matches, -1 when the query fails.
long gfGetMaxPageNo(long entRecNo, long conRecNo, long yousikiNo,
                    const Mod_DBIO::AdoConnection& con, long edaNo,
                    const std::string& mamezuNo = {});

} // namespace mod_ExpImpCtrl
