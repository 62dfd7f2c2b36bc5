#pragma once

// The entry form of sheet code A050 (road works and gravel surfacing): the
// head values, the length items in a design, a measured and a difference
// row, the road and the gravel works at five measuring points, the joint
// control at six, and the cross-section naming the measured dimensions.
// Differences and the thickness average are grid formulas stored with their
// rows; the length totals are computed; differences are judged against the
// sheet's lower limits.

#include "ado/Adodc.h"
#include "core/Mod_Base.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"
#include "sheets/roadworks/A050/modA050Check.h"

#include <memory>

class QFrame;
class QLabel;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class NumberBox;
class TextBox;
} // namespace input

class frmA050 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmA050(QWidget* parent = nullptr);
    ~frmA050() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

    // Writes the page's two length totals; false after the failure message.
    bool gfEntyoUpData();

    static constexpr int Grids = 4;

private:
    void buildControls();
    long mfLoadData();
    long mfLoadHead();
    void placeCdefDesign();
    long mfLoadBody();
    void msSetFormulas(int i);
    void msCalcTotal(int i, long col, long row);
    void msJudgeChange(int i, long col, long row);
    void msJudgeCell(int i, long col, long row, int entry, double factor);
    bool mfJudgeCdefCell(long col, long row);
    void msJudgeCdef();
    void msShowColKijunti(int i, long col);
    void msScrollToCell(int i, long col, long row, bool focus);

    void sprBody_Change(int i, long col, long row);
    void sprBody_KeyDown(int i, int& keyCode, int shift);

    KijuntiRecord mudtKijunti[modA050Check::Items];
    ado::Adodc adoHead;
    ado::Adodc adoSokutei;
    ado::Adodc adoBody[Grids];
    std::unique_ptr<grid::AdodcSource> m_bodySource[Grids];

    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::TextBox* txtRosen = nullptr;
    input::NumberBox* numHabain = nullptr;
    input::NumberBox* numcdefSekkei = nullptr;
    QFrame* fraSpread[Grids] = {};
    grid::Spread* sprBody[Grids] = {};
};
