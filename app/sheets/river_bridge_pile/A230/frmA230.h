#pragma once

// The entry form of sheet code A230 (foundation pile driving): the head and
// sketch of the pile sheets, and one grid line per pile with the design and
// measured positions in the directions a and b; the form computes the
// differences, the eccentricity, its allowed value from the pile diameter
// and its direction at once, shows an eccentricity beyond the allowed one in
// red, and grows by one blank line whenever the last line is used.

#include "core/Mod_Base.h"
#include "sheets/river_bridge_pile/PileForm.h"

class frmA230 : public river_bridge_pile::PileForm
{
    Q_OBJECT
public:
    explicit frmA230(QWidget* parent = nullptr);

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    // The differences of the pair that holds `col` in `row`, then the
    // eccentricity; the row's computed cells are stored. Always 0.
    long mfCalcDiff(long col, long row);

private:
    // The direction column's width by the row count, and wide enough for
    // the longest direction.
    void sizeDirectionColumn();
    long mfLoadData() override;
    long mfLoadBody() override;
    void msCalcHensin(long row);
    void msJudgeRow(long row);
    long hScrollMode(long col) const override;
    void recalcRow(long row) override;
    void numHead_LostFocus(int index) override;
    void sprBody_Change(long col, long row);

    KijuntiRecord mtypKijunti;
};
