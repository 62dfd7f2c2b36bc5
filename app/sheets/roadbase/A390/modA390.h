#pragma once

// Records of sheet code A390 (subgrade, base and pavement layers): per layer
// (様式枝番号 1-6) a HEAD row with its sketch and 15 BODY rows a page of
// seven items each; their record operations, the SELECT texts, and the
// layer chain: heights and thicknesses carried up from layer to layer.

#include "core/SheetKey.h"

#include <string>

namespace modA390 {

inline constexpr long BodyRows = 15;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);
long gfAddPage(long sysId, long pageNo, long edaNo);
long gfDeletePage(long sysId, long pageNo, long edaNo);

std::string gfGetSqlA390Head(const SheetKey& key);
std::string gfGetSqlA390BodyPos(const SheetKey& key, bool flag = true);
std::string gfGetSqlA390Body(const SheetKey& key, bool flag = true);
std::string gfGetSqlA390BodyRpt(const SheetKey& key, bool flag = true);
std::string gfGetSqlA390BodyItems(const SheetKey& key, long firstItem, long lastItem);

// See family::gfGetNextEdaNo and family::gfGetEdaSeqNo.
long gfGetNextEdaNo(long sysId, long edaNo, bool previous);
long gfGetEdaSeqNo(long sysId, long edaNo);

// The layer's 厚さ: 0 when Null or missing; with the read's status, so that
// a transfer never writes with a thickness it could not read.
long gfGetA390Thickness(const SheetKey& key, double& thickness);

// Layer key.様式枝番号 takes the positions and the design heights (items
// 2-4, lowered by the thickness) of layer `previousEdaNo`, every page; "0"
// or the failing status as text.
std::string gfSetA390DesignHeight(const SheetKey& key, double thickness, long previousEdaNo);
// The thickness items 5-7 of the layer: the previous layer's design heights
// less the layer's own; Null where either height is Null.
std::string gfSetA390DesignThickness(const SheetKey& key, double thickness, long previousEdaNo);

// The whole chain of the sheet, from its first layer up, each layer's
// stored thickness, in one transaction: 0, or the first failure's status
// with every layer as it was.
long gfTransferA390(long sysId);

// The layer's name ("路　床" … "表　層") and work kind ("路 盤", "舗 装")
// as the form and the printed sheets caption them; nullptr outside 1-6.
struct LayerCaption
{
    const char* name;
    const char* kind;
};
const LayerCaption* layerCaption(long edaNo);

// The report of the layer in Mod_SelectObject::gCurReport: rptA390 for the
// first layer and for a later one with data in row 5 or beyond, else
// rptA390Child; -1 after a message when the rows cannot be read.
long gfSelectReport(long sysId, long pageNo, long edaNo);

// The largest カウンタ of the layer's rows that hold data; 0 none; -1 when
// the query fails.
long gfGetA390Kcnt(long sysId, long edaNo);

} // namespace modA390
