#pragma once

// Records of the channel sheet, one sheet type for the codes A070, A080,
// A270 and A280; its kind (1 用水 .. 6 幹線排水) is the sheet's 様式枝番号
// and decides only the cross-section items a new page receives. The six
// tables' record operations and every text the entry form, the laying
// diagram and the report read them with.

#include "core/SheetKey.h"

#include <string>

namespace modASuiro {

inline const char* const EntyoHead = "T水路工延長_HEAD";
inline const char* const EntyoBody = "T水路工延長_BODY";
inline const char* const JudanBody1 = "T水路工縦断_BODY1";
inline const char* const JudanBody2 = "T水路工縦断_BODY2";
inline const char* const OudanHead = "T水路工横断_HEAD";
inline const char* const OudanBody = "T水路工横断_BODY";

inline constexpr int Stations = 17;
inline constexpr int Intervals = 16;
inline constexpr int Positions = 13;
inline constexpr int OudanItems = 6;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlEntyoHead(const SheetKey& key);
std::string gfGetSqlEntyoBody(const SheetKey& key);
std::string gfGetSqlJudanBody1(const SheetKey& key);
std::string gfGetSqlJudanBody2(const SheetKey& key);
std::string gfGetSqlOudanHead(const SheetKey& key);
std::string gfGetSqlOudanBody(const SheetKey& key);
// Work kinds with a measured length on the page, by the master's code.
std::string gfGetSqlEntyoHanrei(const SheetKey& key);
// 総設計, 総管理 and 総差 over the page's named length rows.
std::string gfGetSqlEntyoSum(const SheetKey& key);
// Per work kind and type: counts and sums of design and measured lengths.
std::string gfGetSqlEntyoSyukei(const SheetKey& key);
// The laying diagram's items: 記号, 工種名, 値 and 上下FLG of the named rows
// with a measured length, in row order.
std::string gfGetSqlEntyoKigou(const SheetKey& key);
// 管理値合計 of the laying diagram's items.
std::string gfGetSqlEntyoKanriSum(const SheetKey& key);

} // namespace modASuiro
