#pragma once

// The printed sheet of code A120 (erosion-control dam) on one A4 landscape
// page: the sheet's own title before "出 来 形 管 理 表", measurer and unit,
// the dam figure with the bench-mark height and the four slopes, and the
// table of the 33 points through rptA120S.

#include "sheets/river_bridge_pile/HeightSheetReport.h"

class rptA120S : public heightsheet::HeightRows
{
public:
    rptA120S();
};

class rptA120 : public heightsheet::HeightSheetReport
{
public:
    rptA120();
};
