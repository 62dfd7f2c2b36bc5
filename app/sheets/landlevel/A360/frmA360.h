#pragma once

// The entry form of sheet code A360: the measurer, the plot block and the
// sketch of the sheet, and 21 stations with the design and control
// thicknesses of topsoil and cultivated soil and their stored differences.

#include "sheets/landlevel/SketchListForm.h"

class frmA360 : public landlevel::SketchListForm
{
    Q_OBJECT
public:
    explicit frmA360(QWidget* parent = nullptr);
};
