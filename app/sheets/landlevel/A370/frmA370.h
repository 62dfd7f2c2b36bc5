#pragma once

// The entry form of sheet code A370: the measurer and the sketch of the
// sheet, and 21 rows of plot block, station, design, control and inspection
// thicknesses with the stored differences of inspection and design.

#include "sheets/landlevel/SketchListForm.h"

class frmA370 : public landlevel::SketchListForm
{
    Q_OBJECT
public:
    explicit frmA370(QWidget* parent = nullptr);
};
