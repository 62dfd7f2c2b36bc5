#pragma once

// The entry form of sheet code A240 (pile-head treatment): the head and
// sketch of the pile sheets, the fixed figure of the heights Ｈ, Ｈ１, Ｈ２
// and Ｈ３, and one grid row per pile with the design and measured values
// of six quantities; the form computes every difference and the design and
// measured Ｈ１ (pile length × 1000 − Ｈ), and grows by one blank row
// whenever the last row is used.

#include "sheets/river_bridge_pile/PileForm.h"

#include <optional>

class frmA240 : public river_bridge_pile::PileForm
{
    Q_OBJECT
public:
    explicit frmA240(QWidget* parent = nullptr);

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    // The difference of the pair that holds `col` in `row`, stored rounded
    // to the difference cell's decimals; Ｈ１ follows a change of the pile
    // length or Ｈ. Always 0.
    long mfCalcDiff(long col, long row);
    // Ｈ１ design, measured and difference of `row`. Always 0.
    long mfCalcH1Diff(long row);

private:
    long mfLoadData() override;
    long mfLoadBody() override;
    void msSetImeByCol(long col) override;
    long hScrollMode(long col) const override;
    void recalcRow(long row) override;
    bool readNumber(long col, long row, double& value);
    void writeNumber(long col, long row, std::optional<double> value);
    void sprBody_Change(long col, long row);
};
