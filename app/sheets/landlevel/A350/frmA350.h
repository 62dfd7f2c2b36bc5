#pragma once

// The entry form of sheet code A350 (upland-field levelling): nine control
// points in two transposed grids that the form fills and writes itself,
// the design heights below the surface, the measured thicknesses, every
// difference and the five averages computed as the user types, differences
// out of tolerance in red, and the chart of the surface differences. Each
// committed change is stored at once, the whole page in one transaction.

#include "ado/Adodc.h"
#include "core/KeptValues.h"
#include "sheets/family/SheetFormFrame.h"
#include "vb/Variant.h"

class QLabel;
namespace chart {
class Chart;
}
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class NumberBox;
class TextBox;
} // namespace input

class frmA350 : public family::SheetFormFrame, public keptvalues::OwnWrites
{
    Q_OBJECT
public:
    explicit frmA350(QWidget* parent = nullptr);
    ~frmA350() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

    // Writes the HEAD row and the nine rows of the page in one transaction;
    // a failure shows "更新に失敗しました" and keeps every value on the form.
    bool mfSave();
    // The head boxes the disk refused (the form writes them itself).
    std::vector<keptvalues::Value> unwrittenValues() override;
    void writeUnwritten() override;

private:
    long mfInitForm();
    long mfLoadHead();
    long mfLoadBody();
    void msSetFormulas();
    void msCalcSekkeiDaka(long c);
    void msCalcKanriAtsu(long c);
    void msRecalcColumn(long c);
    void msDrawChart();
    void msCalcAverage(int g, long row, int box);
    void msJudgeCell(int g, long row, long c);
    void msShowCellKijunti(int g);
    void msScrollToCell(int g, bool focus);
    void msSetActiveCell(int g, long col, long row, bool focus);
    void designThickness(long lowerRow);
    void sprBody_Change(int g, long col, long row);
    void sprBody_KeyDown(int g, int& keyCode, int shift);
    vb::Variant rounded(int g, long col, long row);
    vb::Variant boundCell(int g, long col, long row);
    long mfWrite();
    void buildControls();

    // The typed head boxes as the data file last took them.
    keptvalues::WrittenBoxes m_headWritten;
    KijuntiRecord mudtKijunti[4];
    ado::Adodc adoHead;
    ado::Adodc adoSokutei;

    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::TextBox* txtHead = nullptr;
    input::NumberBox* numHyodo = nullptr;
    input::NumberBox* numKousaku = nullptr;
    input::NumberBox* numHead[5] = {};
    grid::Spread* sprBody[2] = {};
    chart::Chart* chHyodoSa = nullptr;
};
