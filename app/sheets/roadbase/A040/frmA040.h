#pragma once

// The entry form of sheet code A040 (one pavement layer of a sheet): the
// stations' classes, the stations, the left edge, the centre line and the
// right edge in five transposed grids on the page's BODY rows, three
// difference charts, the measurer, the layer's thickness and the pavement
// class. Edge design heights, measured slopes and differences are computed
// and stored as the user types, each change in one transaction; lower
// layers take the stations and centre heights over from the layer above.

#include "ado/Adodc.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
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
}

class frmA040 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmA040(QWidget* parent = nullptr);
    ~frmA040() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

private:
    long mfInitForm();
    void msLockLowerLayer();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    void showPavementClass();
    long mfUpdateCell(int i, long c, long r);
    long mfCalcSide(int i, long c, long r);
    long mfCalcCenter(long c, long r);
    long mfCalcSekkei(int i, long c);
    long mfCalcSlope(int i, long c);
    long mfSetDiff(int i, long c);
    void mfSetChart(int i);
    void rejudge(int i);
    long writeInOneTransaction(const std::function<long()>& writes);
    void cmd_Atu_Click();
    void cboHosou_Click();
    void msDispGridKijunti(int i, long c);
    void mfMoveToGrid(int i, long c, long r, bool focus);
    void msShowActiveCell(int i, long c, long r, bool focus);
    std::string classText(long c, long row) const;

    void sprBody_Change(int i, long col, long row);
    void sprBody_KeyDown(int i, int& keyCode, int shift);
    void sprBody_EditMode(int i, long col, long row, int mode);
    void deleteBlock(int i);
    void buildControls();

    KijuntiRecord mudtKijuntiCenter[3];
    KijuntiRecord mudtKijuntiSlope[7];
    bool m_topmost = true;
    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoSokutei;
    std::unique_ptr<grid::AdodcSource> m_bodySource;

    QLabel* lblTitle = nullptr;
    QLabel* lblEda = nullptr;
    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::NumberBox* txtKbn = nullptr;
    QFrame* fraAtu = nullptr;
    input::NumberBox* numAtu = nullptr;
    QPushButton* cmd_Atu = nullptr;
    QFrame* fraHosou = nullptr;
    input::DataCombo* cboHosou = nullptr;
    QFrame* fraSpread[5] = {};
    grid::Spread* sprBody[5] = {};
    ctlSheetLink* ctlSheetLink_[5] = {};
    chart::Chart* chDiff[5] = {}; // 2 left, 3 centre, 4 right
};
