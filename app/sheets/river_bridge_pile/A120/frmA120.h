#pragma once

// The entry form of sheet code A120 (erosion-control dam): the dam figure
// with the title, the bench-mark height and the four slopes 1:n (measured
// and planned) laid over it, the measurer, and the 33 points' design and
// measured heights with their difference, judged against the item "砂防".

#include "sheets/river_bridge_pile/HeightSheetForm.h"

class frmA120 : public heightsheet::HeightSheetForm
{
public:
    explicit frmA120(QWidget* parent = nullptr);
};
