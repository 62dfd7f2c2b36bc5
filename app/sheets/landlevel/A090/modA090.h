#pragma once

// Records of sheet code A090 (land levelling): the two plot rows, the
// topsoil and levee HEAD row, 12 topsoil and 3 levee BODY rows a page; their
// record operations and the SELECT texts the entry form and the report
// read them with.

#include "core/SheetKey.h"

#include <string>

namespace modA090 {

inline constexpr long TopsoilRows = 12;
inline constexpr long LeveeRows = 3;
inline constexpr int ForesightCount = 36;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

// `flag` names the plot: false the base-levelling plot (T整地工_基盤整地),
// true the finish-levelling plot (T整地工_整地).
std::string gfGetSqlSeichiHead(const SheetKey& key, bool flag);
std::string gfGetSqlSeichiFS(const SheetKey& key, bool flag);
std::string gfGetSqlSeichiAll(const SheetKey& key, bool flag);
// Column order matters: the grid bridges copy field by field.
std::string gfGetSqlHyodoBody(const SheetKey& key);
std::string gfGetSqlHyodoKeihanHead(const SheetKey& key);
std::string gfGetSqlKeihanBody(const SheetKey& key);

} // namespace modA090
