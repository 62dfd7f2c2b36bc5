#pragma once

// The entry form of the stage-confirmation table: five inspection rows
// (stage, date as "yyyy/mm/dd", place, pass and fail marks, remark) and the
// free remarks; the job's name shown only. The remarks and the rows are
// stored together when the form closes.

#include "ado/Adodc.h"
#include "documents/site_notices/GridNoticeForm.h"

class QPlainTextEdit;

class frmB130 : public sitenotices::GridNoticeForm
{
    Q_OBJECT
public:
    explicit frmB130(QWidget* parent = nullptr);
    ~frmB130() override;

protected:
    void msClearInputs() override;
    long mfLoadData() override;
    long mfSaveData() override;
    long rowThreshold() const override { return 4; }

private:

    QPlainTextEdit* txtKijiran = nullptr;
    QLineEdit* txtDummy = nullptr;
    MasterBoxes mJobBoxes;

    ado::Adodc adoKouji;
};
