#pragma once

// The entry form of sheet code A250 (and A300 branch 1): manhole numbers,
// distances, ground heights and pipe-bottom heights of seven manholes in
// four transposed grids, with the ground and the pipe-bottom tolerance each
// chosen in its combo box, judged and charted.

#include "sheets/sewer/PipeForm.h"

class frmA250 : public sewer::PipeForm
{
    Q_OBJECT
public:
    explicit frmA250(QWidget* parent = nullptr);

protected:
    bool moveBetweenGrids(int i, int keyCode, long col, long row) override;
};
