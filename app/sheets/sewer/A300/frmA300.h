#pragma once

// The entry form of sheet code A300 under pipe-mouth control: manhole
// numbers, distances with the design gradient of each pipe, and the
// pipe-mouth pipe-bottom heights in three transposed grids, judged against
// the one tolerance chosen in its combo box and charted.

#include "sheets/sewer/PipeForm.h"

class frmA300 : public sewer::PipeForm
{
    Q_OBJECT
public:
    explicit frmA300(QWidget* parent = nullptr);

protected:
    bool moveBetweenGrids(int i, int keyCode, long col, long row) override;
    void initCaptions() override;

private:
    QLabel* lblEda = nullptr;
};
