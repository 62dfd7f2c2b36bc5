#pragma once

// The entry form of sheet code A060 (lengths and widths): the measurer, the
// unit of the differences and a growing list of stations with the design
// and measured length and width, their differences (computed, stored and
// judged against the lower limits) and a remark; the totals of the length
// columns below. The list always ends in an empty entry line marked "＊".

#include "ado/Adodc.h"
#include "core/Mod_Base.h"
#include "grid/AdodcSource.h"
#include "sheets/family/GrowingRows.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>

class QLabel;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class NumberBox;
} // namespace input

class frmA060 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmA060(QWidget* parent = nullptr);
    ~frmA060() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

private:
    void buildControls();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    void placeHeads();
    double factor() const;
    double difference(double design, double measured) const;
    void msShowUnit();
    void msCalcDiff(long col, long row);
    void msJudgeCell(long col, long row);
    void msCalcTotal();
    void msShowCellKijunti(long col);
    void msScrollToCell(long col, long row, bool focus);
    void dbcSaTanni_Change();
    void sprBody_Change(long col, long row);
    void sprBody_KeyDown(int& keyCode, int shift);
    void sprBody_RightClick();

    KijuntiRecord mudtKijunti[3];
    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoSokutei;
    ado::Adodc adoSaTanni;
    std::unique_ptr<grid::AdodcSource> m_bodySource;
    std::unique_ptr<family::GrowingRows> m_rows;

    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    QLabel* lblSaTanni[2] = {};
    QLabel* lblHead[2] = {};
    input::DataCombo* dbcSokutei = nullptr;
    input::DataCombo* dbcSaTanni = nullptr;
    grid::Spread* sprBody = nullptr;
    input::NumberBox* numPlan = nullptr;
    input::NumberBox* numKanri = nullptr;
    input::NumberBox* numSa = nullptr;
};
