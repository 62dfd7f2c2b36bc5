#pragma once

// The queries of sheet code A400 (lateral pipe laying as-built sheet), whose
// records the program only reads: the HEAD row with the measurer, a page's
// rows headed by manhole numbers and its total lines, each in カウンタ order.

#include "core/SheetKey.h"

#include <string>
#include <vector>

namespace modA400 {

// The BODY value columns from 人孔番号 to 仮復旧体積, in table order.
const std::vector<std::string>& bodyColumns();
// The FOOT total columns: each BODY value column but 人孔番号, followed by 合計.
const std::vector<std::string>& footColumns();

// 管理番号, 測定者.
std::string gfGetSqlHead(const SheetKey& key);
// 管理番号, ページ番号, カウンタ and the BODY value columns.
std::string gfGetSqlBody(const SheetKey& key);
// 管理番号, ページ番号, カウンタ and the total columns.
std::string gfGetSqlFoot(const SheetKey& key);

} // namespace modA400
