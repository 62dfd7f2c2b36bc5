#pragma once

// The entry form of the underdrain sheet (code A100): the measurer and the
// section interval, a growing list of drain lines with the design and
// measured values of seven items, two computed length differences, the
// differences judged in red, the length totals below and the fixed sketch.
// The list always ends in an empty entry line marked "＊".

#include "ado/Adodc.h"
#include "core/Mod_Base.h"
#include "grid/AdodcSource.h"
#include "sheets/channel/A100/modA100Check.h"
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

class frmA100 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmA100(QWidget* parent = nullptr);
    ~frmA100() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

private:
    void buildControls();
    void buildNotes();
    long mfInitForm();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    void msSetDiffFormula();
    void msCalcDiff(long col, long row);
    void msCheckCell(long row, long col);
    void mfSetTotal(long col);
    void msShowDanmen();
    void msSetIme(long col);
    void msDispColKijunti(long col);
    void msScrollToCell(long col, long row, bool focus);
    void numHead_LostFocus();
    void sprBody_Change(long col, long row);
    void sprBody_KeyDown(int& keyCode, int shift);

    KijuntiRecord mudtKijunti[modA100Check::Items];
    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoSokutei;
    std::unique_ptr<grid::AdodcSource> m_bodySource;
    std::unique_ptr<family::GrowingRows> m_rows;

    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    QLabel* lblDanmen1 = nullptr;
    QLabel* lblDanmen2 = nullptr;
    QLabel* Picture1 = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::NumberBox* numHead = nullptr;
    grid::Spread* sprBody = nullptr;
    grid::Spread* sprSum = nullptr;
};
