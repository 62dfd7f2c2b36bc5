#pragma once

// The entry form of the subcontract change notice: the submission date, the
// orderer, the date of the earlier report and the changes, beside the own
// company and the job, shown only.

#include "ado/Adodc.h"
#include "documents/contract/DocumentFormFrame.h"

class QPlainTextEdit;

class frmB120 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmB120(QWidget* parent = nullptr);
    ~frmB120() override;

protected:
    void msClearInputs() override;
    long mfLoadData() override;
    long mfSaveData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtTeisyutu = nullptr;
    QLineEdit* txtSyokumei = nullptr;
    QLineEdit* txtHacchu = nullptr;
    QLineEdit* txtHoukoku = nullptr;
    QPlainTextEdit* txtHenkou = nullptr;
    MasterBoxes mJobBoxes;
    MasterBoxes mOwnBoxes;

    ado::Adodc adoKouji;
    ado::Adodc adoKaisya;
};
