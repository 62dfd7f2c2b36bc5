#pragma once

// The layers of a layered sheet (A040, A390): report-tree rows that share
// one 管理番号 and differ in 様式枝番号. Finding a layer's neighbour and its
// position among the sheet's layers.

namespace family {

// The nearest other layer of the sheet: the largest 様式枝番号 below `edaNo`
// when `previous`, else the smallest above it; `edaNo` itself when there is
// none on that side. A failing query shows "データ取得に失敗しました" under
// "DBエラー" and gives -1, which no caller may read as "no other layer".
long gfGetNextEdaNo(long sysId, long edaNo, bool previous);

// Whether a previous-layer lookup of layer `edaNo` found a layer: the
// sheet's folder node shares its 管理番号 with a 様式枝番号 below 0, which is
// no layer.
inline bool isLayerBelow(long found, long edaNo)
{
    return found > 0 && found < edaNo;
}

// The position of the layer among the sheet's layers: the number of its
// tree rows with a 様式枝番号 from 0 up to `edaNo`; -1 when the layer has no
// tree row; the error number of a failing query.
long gfGetEdaSeqNo(long sysId, long edaNo);

} // namespace family
