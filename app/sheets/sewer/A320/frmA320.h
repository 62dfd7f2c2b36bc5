#pragma once

// The entry form of sheet code A320 (service-connection pipe construction
// report): the measurer, the page's fifteen pipes in one grid bound to their
// rows, and the standard cross-section naming the measures of the columns.
// Every edit is written at once; nothing is computed or judged.

#include "ado/Adodc.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>

class QFrame;
class QLabel;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
}

class frmA320 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmA320(QWidget* parent = nullptr);
    ~frmA320() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

private:
    void buildControls();
    void buildHeading();
    long mfInitForm();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    void msScrollCell(long col, long row, bool focus);

    void sprBody_Change();
    void sprBody_KeyDown(int& keyCode, int shift);

    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoSokutei;
    std::unique_ptr<grid::AdodcSource> m_bodySource;

    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    QFrame* fraBody = nullptr;
    grid::Spread* sprBody = nullptr;
};
