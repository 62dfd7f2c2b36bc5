#pragma once

// The entry form of the construction status report: the submission date,
// the orderer, the kind of site engineer and which statements stand, beside
// the job's and the own company's data, shown only. Each click on an
// engineer choice or a statement tick stores the record at once.

#include "ado/Adodc.h"
#include "documents/contract/DocumentFormFrame.h"

#include <array>

class QCheckBox;
class QRadioButton;
namespace input {
class NumberBox;
}

class frmB010 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmB010(QWidget* parent = nullptr);
    ~frmB010() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;

protected:
    void msClearInputs() override;
    long mfLoadData() override;
    long mfSaveData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void optGijyutu_Click();
    void chkLine_Click();

    bool mblnLoading = false;
    // The codes the choices stand for: 技術者選択 and 文選択.
    long numGijyutu = 0;
    long numBun = 3;

    QLineEdit* txtTeisyutu = nullptr;
    QLineEdit* txtSyokumei = nullptr;
    QLineEdit* txtHacchu = nullptr;
    input::NumberBox* numBusuu = nullptr;
    input::NumberBox* numGoukei = nullptr;
    std::array<QCheckBox*, 2> chkLine{};
    std::array<QRadioButton*, 2> optGijyutu{};

    MasterBoxes mJobBoxes;
    MasterBoxes mOwnBoxes;
    QLabel* lblHan = nullptr;
    QLabel* lblToku = nullptr;

    ado::Adodc adoKouji;
    ado::Adodc adoKaisya;
};
