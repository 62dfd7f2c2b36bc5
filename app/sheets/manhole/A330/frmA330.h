#pragma once

// The entry form of sheet code A330 (PVC special inspection chambers): the
// measurer, the page's 15 chamber rows in one grid and the page totals per
// size class below it, recomputed column by column as the user edits.

#include "sheets/manhole/QuantityForm.h"

class frmA330 : public manhole::QuantityForm
{
    Q_OBJECT
public:
    explicit frmA330(QWidget* parent = nullptr);

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;

private:
    long mfLoadData();
    void msCalcTotals(long col) override;
    void buildControls();
};
