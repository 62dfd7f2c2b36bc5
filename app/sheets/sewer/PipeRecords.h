#pragma once

// The records of the sewer pipe sheets (normal and pipe-mouth control): one
// HEAD row per sheet with the bench-mark templates, and per page 7 manhole
// rows and 14 pipe-bottom rows; their four record operations and the SELECT
// texts the entry forms and the reports read them with. The two sheets
// differ only in their table names and value columns.

#include "core/SheetKey.h"

#include <string>
#include <vector>

namespace sewer {

inline constexpr long ManholeRows = 7;
inline constexpr long PipeBottomRows = 14;

// The fill-in template of a temporary bench-mark line.
inline constexpr const char* BenchMarkTemplate = "仮ＢＭ（№    ～№    ）    .   ｍ";

struct PipeTables
{
    std::string head, body1, body2;
    // HEAD columns after 工事名 .. BM2 (the tolerance limits).
    std::vector<std::string> headLimits;
    // BODY1 value columns after 人孔番号; BODY2 value columns.
    std::vector<std::string> body1Values, body2Values;
    // SELECT list pieces of BODY1 after 人孔番号 (a constant column may sit
    // among the value columns).
    std::vector<std::string> body1Select;
};

long createSheet(const PipeTables& t, long sysId, long pageNo);
long deleteSheet(const PipeTables& t, long sysId, long pageNo);
long addPage(const PipeTables& t, long sysId, long pageNo);
long deletePage(const PipeTables& t, long sysId, long pageNo);

std::string sqlHead(const PipeTables& t, const SheetKey& key);
// 管理番号, ページ番号, カウンタ, 人孔番号, then the value columns.
std::string sqlBody1(const PipeTables& t, const SheetKey& key);
// The value columns first, then 管理番号, ページ番号, カウンタ: the grids
// bind to the first positions.
std::string sqlBody2(const PipeTables& t, const SheetKey& key);

} // namespace sewer
