#pragma once

// The entry form of sheet code A310 (manhole quantity calculation): the
// measurer and the title, the page's 17 manhole rows in one grid and the
// page totals below it, recomputed column by column as the user edits.

#include "sheets/manhole/QuantityForm.h"

class frmA310 : public manhole::QuantityForm
{
    Q_OBJECT
public:
    explicit frmA310(QWidget* parent = nullptr);
    ~frmA310() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;

private:
    long mfInitForm();
    long mfLoadData();
    void msCalcTotals(long col) override;
    void msCalcDepthClasses();
    void msTotalKinds(long kindCol, long qtyCol, const char* kindPrefix, const char* qtyPrefix);
    void setFootText(const QString& column, const QString& text);
    void buildControls();

    ado::Adodc adoTitle;
    QLabel* lblKikakuKubun = nullptr;
    input::DataCombo* dbcTitle = nullptr;
};
