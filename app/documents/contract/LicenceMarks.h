#pragma once

// Which ring marks a construction licence shows: 県外営業所 0 rings 大臣 and
// 1 知事; 特般区分 0 rings 一般 and 1 特定; Null, empty or another value
// rings neither word of its pair.

#include "vb/Variant.h"

namespace contract {

struct LicenceMarks
{
    bool daijin = false;
    bool tiji = false;
    bool ippan = false;
    bool tokutei = false;
};

LicenceMarks licenceMarks(const vb::Variant& kengai, const vb::Variant& tokuhan);

} // namespace contract
