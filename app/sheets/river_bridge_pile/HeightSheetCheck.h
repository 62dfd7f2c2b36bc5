#pragma once

// The judgement of the bridge and dam height sheets: a difference in metres
// against limits in millimetres, both limits inclusive, no slack.

#include "core/Mod_Base.h"

namespace heightsheet {

// v = value × 1000 rounded to three decimals ("#0.000"); true when
// 下限 ≤ v ≤ 上限.
bool gfCheckKikakuMm(double value, const KijuntiRecord& record);

} // namespace heightsheet
