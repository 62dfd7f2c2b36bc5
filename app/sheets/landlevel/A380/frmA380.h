#pragma once

// The entry form of sheet code A380: the measurer and the sketch of the
// sheet, and 28 points with planned height, batter-board offset and height,
// depth, existing ground height and cut or fill, the last three stored
// formulas.

#include "sheets/landlevel/SketchListForm.h"

class frmA380 : public landlevel::SketchListForm
{
    Q_OBJECT
public:
    explicit frmA380(QWidget* parent = nullptr);
};
