#pragma once

// Tolerances of the channel sheet: the lower limit of the length
// difference (kinds 1 用水 and 2 排水) and the judgement by a record's kind.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"

namespace modASuiroCheck {

// "用水延長" for kind 1, "排水延長" for kind 2 (lower limit only, newest
// start date): 0 found, 1 none, else the error number after the loader's
// message. Other kinds look up an empty item name.
long gfGetKijyunASuiro(KijuntiRecord& record, const SheetKey& key);

// By the record's kind: 0 both limits, 1 upper only, 2 lower only, other
// kinds pass; a slack of 1e-7 beyond each limit.
bool gfCheckKikaku(double value, const KijuntiRecord& record);

} // namespace modASuiroCheck
