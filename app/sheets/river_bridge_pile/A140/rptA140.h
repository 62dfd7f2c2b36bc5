#pragma once

// The printed sheet of code A140 (bridge superstructure) on one A4
// landscape page: title, unit and measurer, the plan of the points with the
// bench-mark height, and the table of the 23 points through rptA140S.

#include "sheets/river_bridge_pile/HeightSheetReport.h"

class rptA140S : public heightsheet::HeightRows
{
public:
    rptA140S();
};

class rptA140 : public heightsheet::HeightSheetReport
{
public:
    rptA140();
};
