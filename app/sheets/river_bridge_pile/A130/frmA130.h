#pragma once

// The entry form of sheet code A130 (bridge abutments and piers): the two
// figures with their bench-mark heights, the measurer, and two grids of
// design and measured heights with their difference (10 abutment points, 8
// pier points), both judged against the tolerance item "橋台橋脚".

#include "sheets/river_bridge_pile/HeightSheetForm.h"

class frmA130 : public heightsheet::HeightSheetForm
{
public:
    explicit frmA130(QWidget* parent = nullptr);
};
