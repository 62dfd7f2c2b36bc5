#pragma once

// The printed sheet of code A130 (bridge abutments and piers) on one A4
// landscape page: title, unit and measurer, the two figures with their
// bench-mark heights, the abutment table (rptA130S1, 10 rows) and the pier
// table (rptA130S2, 8 rows).

#include "sheets/river_bridge_pile/HeightSheetReport.h"

class rptA130S1 : public heightsheet::HeightRows
{
public:
    rptA130S1();
};

class rptA130S2 : public heightsheet::HeightRows
{
public:
    rptA130S2();
};

class rptA130 : public heightsheet::HeightSheetReport
{
public:
    rptA130();
};
