#pragma once

// Records of sheet code A040 (pavement layers): per layer (様式枝番号 1-4)
// of a sheet a HEAD row and 20 BODY rows a page; their four record
// operations, the SELECT texts, and the layer chain: a layer's thickness and
// the copy of the stations of the layer above, lowered by it.

#include "core/SheetKey.h"

#include <string>

namespace modA040 {

inline constexpr long BodyRows = 20;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(const SheetKey& key);
// Fields 0-3 keys, 4-6 station, 7-13 left edge, 14-16 centre, 17-23 right
// edge, 24-26 the classes.
std::string gfGetSqlBody(const SheetKey& key);

// See family::gfGetNextEdaNo.
long gfGetNextEdaNo(long sysId, long edaNo, bool previous);
// The layer's 厚さ; 0 when it has none or cannot be read.
double gfGetAtuA040(const SheetKey& key);
// The same with the read's status: a thickness that could not be read is
// not taken for 0 by a caller that writes with it.
long gfGetAtuA040(const SheetKey& key, double& thickness);
// Copies the stations, classes and centre design heights (lowered by the
// thickness) of layer `upperEdaNo` onto layer key.様式枝番号, every page;
// "0", or the failing status as text. Its own transaction nests in the
// caller's.
std::string gfApplyAtuA040(const SheetKey& key, double thickness, long upperEdaNo);

} // namespace modA040
