#pragma once

// The entry form of the construction meeting record: four seal titles, the
// raised item (指示, 承諾, 協議, 提出) with its date, supervisor and matter,
// and the answer (承諾, 不承諾, 回答, 受理) with its date, names and reason;
// the job and the own company shown only.

#include "ado/Adodc.h"
#include "documents/contract/DocumentFormFrame.h"

#include <array>

class QPlainTextEdit;
class QRadioButton;

class frmB110 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmB110(QWidget* parent = nullptr);
    ~frmB110() override;

    // "1" for a True column, "0" for False or Null.
    static std::string mfBoolenCnv(const vb::Variant& value);

protected:
    void msClearInputs() override;
    long mfLoadData() override;
    long mfSaveData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLineEdit*, 4> txtIn{};
    std::array<QRadioButton*, 4> optKoumoku1{};
    std::array<QRadioButton*, 4> optKoumoku2{};
    QLineEdit* txtHatugi = nullptr;
    QLineEdit* txtKantoku1 = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QLineEdit* txtTaiou = nullptr;
    QLineEdit* txtKantoku2 = nullptr;
    QLineEdit* txtDairinin2 = nullptr;
    QPlainTextEdit* txtRiyuu = nullptr;
    QGroupBox* fraKoumoku1 = nullptr;
    QGroupBox* fraKoumoku2 = nullptr;
    MasterBoxes mJobBoxes;
    MasterBoxes mOwnBoxes;

    ado::Adodc adoKouji;
    ado::Adodc adoKaisya;
};
