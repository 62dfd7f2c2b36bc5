#pragma once

// The entry form of the notice of completed safety facilities: the
// submission date, the supervisor, the ten facilities (kind, quantity, unit
// from a list, remark), the person in charge and the confirmation date;
// the own company, the site agent and the job shown only. The record and
// the item rows are stored together when the form closes; Delete empties
// cells and stores their rows at once.

#include "ado/Adodc.h"
#include "documents/site_notices/GridNoticeForm.h"

class frmB060 : public sitenotices::GridNoticeForm
{
    Q_OBJECT
public:
    explicit frmB060(QWidget* parent = nullptr);
    ~frmB060() override;

protected:
    void msClearInputs() override;
    long mfLoadData() override;
    long mfSaveData() override;
    void deleteCells() override;
    long rowThreshold() const override { return 9; }

private:
    long mfSaveBody();

    QLineEdit* txtTeisyutu = nullptr;
    QLineEdit* txtKantoku1 = nullptr;
    QLineEdit* txtHoan = nullptr;
    QLineEdit* txtKakuninbi = nullptr;
    QLineEdit* txtKantoku2 = nullptr;
    MasterBoxes mJobBoxes;
    MasterBoxes mOwnBoxes;

    ado::Adodc adoKouji;
    ado::Adodc adoKaisya;
};
