#pragma once

// The entry form of sheet code A110 (river and erosion-control channel
// works): one page of 20 points in four transposed grids (stations,
// embankment, revetment, river bed) linked to the page's BODY rows, the
// measurer and bench mark bound to the HEAD row, the branch caption, and
// three difference charts in centimetres. Every edited cell and both
// differences of its point are stored as the user types; the differences
// stand in locked rows under the heights, and measured heights out of
// tolerance turn red.

#include "ado/Adodc.h"
#include "core/Mod_Base.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>

class QLabel;
class QFrame;
class ctlSheetLink;
namespace chart {
class Chart;
}
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class NumberBox;
} // namespace input

class frmA110 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmA110(QWidget* parent = nullptr);
    ~frmA110() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

private:
    void buildControls();
    long mfSetCaption();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    void msJudgeGrid(int index);
    long mfUpdateCell(int index, long col, long row);
    bool mfStoreDiff(int index, long col, long measuredRow, long differenceRow);
    void msScrollToCell(int index, long col, long row, bool focus);
    void msDispKijunti(int index);

    void sprBody_Change(int index, long col, long row);
    void sprBody_KeyDown(int index, int& keyCode, int shift);
    StackedGrids stacked();

    KijuntiRecord mtypKijunti[4];
    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoSokutei;
    std::unique_ptr<grid::AdodcSource> m_bodySource;

    QLabel* lblPage = nullptr;
    QLabel* lblEda = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::NumberBox* numBM = nullptr;
    input::NumberBox* txtKbn = nullptr;
    QFrame* fraSpread[4] = {};
    grid::Spread* sprBody[4] = {};
    ctlSheetLink* ctlSheetLink_[4] = {};
    chart::Chart* chDiff[4] = {}; // 1 embankment, 2 revetment, 3 river bed
};
