#pragma once

// The entry form of sheet code A210 (area by the average-width method): the
// head (title name, measurer, work kind, category, design and measured area
// and length with their differences, the length correction, the two partial
// areas, remarks) and two growing grids: stations with distance and width
// ("平均加重法") and triangles by their sides ("ヘロンの公式"). Row areas,
// sums and differences follow every change.

#include "ado/Adodc.h"
#include "grid/AdodcSource.h"
#include "sheets/family/GrowingRows.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>

class QFrame;
class QLabel;
namespace input {
class DataCombo;
class NumberBox;
class TextBox;
} // namespace input

class frmA210 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    static constexpr long MaxRows = 12000;

    explicit frmA210(QWidget* parent = nullptr);
    ~frmA210() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

    long mfCalcAvg(long col, long row);
    long mfCalcHeron(long col, long row);

private:
    void buildControls();
    void wireEvents();
    void wireGrid(int g);
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    long mfSumArea();
    void msCalcDifference();
    void mfAddRow(int g, long row);
    void msLockSpareRowAtLimit(int g);
    void msLockRowCells(int g, long row);
    void msScrollToCell(int g, long col, long row, bool focus);
    void sprBody_ButtonClicked(int g, long col, long row);
    void sprBody_Change(int g, long col, long row);
    void sprBody_KeyDown(int g, int& keyCode, int shift);

    ado::Adodc adoHead;
    ado::Adodc adoBody[2];
    ado::Adodc adoSokutei;
    ado::Adodc adoTitle;
    ado::Adodc adoKousyu;
    ado::Adodc adoSyubetu;
    std::unique_ptr<grid::AdodcSource> m_bodySource[2];
    std::unique_ptr<family::GrowingRows> m_rows[2];
    // One row-limit message for both grids.
    bool mblnMaxRowShown = false;

    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::DataCombo* dbcTitle = nullptr;
    input::DataCombo* dbcKousyu = nullptr;
    input::DataCombo* dbcSyubetu = nullptr;
    input::NumberBox* numHead[9] = {};
    input::TextBox* txtBiko = nullptr;
    QFrame* fraSpread[2] = {};
    grid::Spread* sprBody[2] = {};
};
