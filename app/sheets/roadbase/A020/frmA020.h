#pragma once

// The entry form of sheet code A020: one page of 20 stations in four
// transposed grids (stations, left cross section, centre line, right cross
// section) linked to the page's BODY rows, the measurer combo bound to the
// HEAD row, and three difference charts. Planned heights of the cross
// sections and every difference are computed and stored as the user types;
// measured heights out of tolerance turn red.

#include "ado/Adodc.h"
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
}

class frmA020 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmA020(QWidget* parent = nullptr);
    ~frmA020() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

private:
    long mfInitForm();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    void mfSetChart(int i);
    bool mfCalcSekkei(int i, long s);
    bool mfCalcOdan(int i, long s, long r);
    bool mfCalcJudan(long s, long r);
    bool mfSetDiff(int i, long s);
    long mfUpdateCell(int i, long s, long r);
    void msShowActiveCell(int i, long s, long r, bool focus);
    void msDispGridKijunti(int i);
    void refillCharts(int i);

    void sprBody_Change(int i, long col, long row);
    void sprBody_KeyDown(int i, int& keyCode, int shift);
    void sprBody_KeyPress(int i, int& keyAscii);
    void sprBody_EditMode(int i, long col, long row, int mode, bool changeMade);
    void sprBody_GotFocus(int i);
    StackedGrids stacked();

    void buildControls();

    KijuntiRecord mudtKijunti[4];
    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoSokutei;
    std::unique_ptr<grid::AdodcSource> m_bodySource;

    QLabel* lblTitle = nullptr;
    QLabel* lblTanni = nullptr;
    QFrame* fraPage = nullptr;
    QLabel* lblPagemei = nullptr;
    QLabel* lblPage = nullptr;
    QFrame* fraSokutei = nullptr;
    QLabel* lblSokutei = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    QFrame* fraFood = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    QFrame* fraSpread[4] = {};
    grid::Spread* sprBody[4] = {};
    ctlSheetLink* ctlSheetLink_[4] = {};
    chart::Chart* chDiff[4] = {}; // 1 left, 2 centre line, 3 right
};
