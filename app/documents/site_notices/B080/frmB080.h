#pragma once

// The entry form of the notice of surplus-soil haulage: the addressee, the
// works' outline and contacts, the haulier and the receiving site, the
// haulage period and the soil with its quantity; the job and the own
// company shown only. Enter walks the fields in order, from the quantity
// back to the submission date.

#include "ado/Adodc.h"
#include "documents/contract/DocumentFormFrame.h"

#include <array>

namespace input {
class NumberBox;
}

class frmB080 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmB080(QWidget* parent = nullptr);
    ~frmB080() override;

protected:
    void msClearInputs() override;
    long mfLoadData() override;
    long mfSaveData() override;

private:
    // The texts in Enter order, with their columns; the three dates stand
    // at their places in the order as nullptr columns.
    std::array<QLineEdit*, 16> mBoxes{};
    QLineEdit* txtTeisyutu = nullptr;
    QLineEdit* txtStart = nullptr;
    QLineEdit* txtEnd = nullptr;
    input::NumberBox* numRyou = nullptr;
    MasterBoxes mJobBoxes;
    MasterBoxes mOwnBoxes;

    ado::Adodc adoKouji;
    ado::Adodc adoKaisya;
};
