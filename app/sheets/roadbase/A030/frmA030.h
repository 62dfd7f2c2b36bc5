#pragma once

// The entry form of sheet code A030 (base course under pavement): the head
// values (measurer, design thickness, scale of the works, proof rolling),
// 20 thicknesses judged against the design and charted, 4 material tests
// and 9 field densities whose reference density and degree of compaction
// the form computes. Every value is written as it changes; a head value the
// disk refuses stays in its box, named and written again when the sheet is
// left.

#include "ado/Adodc.h"
#include "core/KeptValues.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>
#include <optional>

class QLabel;
class QFrame;
class QRadioButton;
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

class frmA030 : public family::SheetFormFrame, public keptvalues::OwnWrites
{
    Q_OBJECT
public:
    explicit frmA030(QWidget* parent = nullptr);
    ~frmA030() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

    std::vector<keptvalues::Value> unwrittenValues() override;
    void writeUnwritten() override;

private:
    long mfInitForm();
    void mfClearForm();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    void optKibo_Click(int index);
    void mfCheckKikaku();
    void mfSetDensity(std::optional<double> reference);
    std::optional<double> referenceDensity() const;
    long mfSaveHead();
    void msDispGridKijunti(int i);
    void msSetImeByCell(int i, long row);
    void msShowActiveCell(int i, bool focus);

    void sprBody_Change(int i, long col, long row);
    void sprBody_KeyDown(int i, int& keyCode, int shift);
    void sprBody_EditMode(int i, long col, long row, int mode);
    void deleteBlock(int i);
    void buildControls();
    void setDropDown(int i, long col, long row, const QString& items);

    KijuntiRecord mudtKijunti;
    KijuntiRecord mudtKijunti3610[4];
    int m_kiboIndex = 0;
    // The head values the form writes with its own statement.
    keptvalues::WrittenBoxes m_headWritten;
    ado::Adodc adoHead;
    ado::Adodc adoSokutei;
    ado::Adodc adoBody[3];
    std::unique_ptr<grid::AdodcSource> m_bodySource[3];

    QLabel* lblTitle = nullptr;
    QLabel* lblEda = nullptr;
    QLabel* lblPage = nullptr;
    QLabel* lblTanni = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::NumberBox* txtPlan = nullptr;
    input::NumberBox* txtKbn = nullptr;
    QRadioButton* optKibo[2] = {};
    QRadioButton* optBlue[2] = {};
    QLabel* lblBase[4] = {};
    QLabel* lblBase3610[4] = {};
    QLabel* lblTani3610[4] = {};
    chart::Chart* chSekkeiatsu = nullptr;
    QFrame* fraSpread[3] = {};
    grid::Spread* sprBody[3] = {};
    ctlSheetLink* ctlSheetLink_[3] = {};
};
