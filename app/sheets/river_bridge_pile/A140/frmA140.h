#pragma once

// The entry form of sheet code A140 (bridge superstructure): the plan of the
// measuring points with the bench-mark height, the measurer, and the 23
// points' design and measured heights with their difference, judged against
// the tolerance item "Ａ".

#include "sheets/river_bridge_pile/HeightSheetForm.h"

class frmA140 : public heightsheet::HeightSheetForm
{
public:
    explicit frmA140(QWidget* parent = nullptr);
};
