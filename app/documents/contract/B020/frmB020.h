#pragma once

// The entry form of the site-status report: the submission date and the
// orderer, beside the own company and the job, shown only.

#include "ado/Adodc.h"
#include "documents/contract/DocumentFormFrame.h"

class frmB020 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmB020(QWidget* parent = nullptr);
    ~frmB020() override;

protected:
    void msClearInputs() override;
    long mfLoadData() override;
    long mfSaveData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtTeisyutu = nullptr;
    QLineEdit* txtSyokumei = nullptr;
    QLineEdit* txtHacchu = nullptr;
    MasterBoxes mJobBoxes;
    MasterBoxes mOwnBoxes;

    ado::Adodc adoKouji;
    ado::Adodc adoKaisya;
};
