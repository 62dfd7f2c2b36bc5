#pragma once

// The entry form of the construction-system ledger: the own company with
// its licences, the job with its orderer, the prime contract and the chosen
// subcontract, the supervisors and engineers. The job and the companies are
// shown from their rows; only what the user types and the chosen
// subcontractor are the ledger's. Picking the subcontractor stores it and
// renames the sheet's tree node in one transaction.

#include "ado/Adodc.h"
#include "documents/contract/DocumentFormFrame.h"
#include "documents/contract/LicenceBlock.h"

#include <array>
#include <vector>

class QComboBox;
class QRadioButton;

class frmB040 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmB040(QWidget* parent = nullptr);
    ~frmB040() override;

protected:
    long mfSetFooter() override;
    void msClearInputs() override;
    long mfLoadData() override;
    long mfSaveData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    long mfLoadSitaukeAddress(long code);
    void cboKaisya_Click();

    std::vector<long> mlngKaisyaCode{0};
    bool mblnListLoading = false;

    // Typed by the user, in tab order.
    QLineEdit* txtTeisyutu = nullptr;
    QLineEdit* txtJigyou = nullptr;
    QLineEdit* txtKoujiNaiyou = nullptr;
    QLineEdit* txtHYuubin = nullptr;
    QLineEdit* txtHAddress = nullptr;
    QLineEdit* txtKeiyaku = nullptr;
    QComboBox* cboKaisya = nullptr;
    QLineEdit* txtMouside1 = nullptr;
    std::array<QRadioButton*, 2> optSennin{};
    QLineEdit* txtKanGijyutu = nullptr;
    QLineEdit* txtSenGijyutu1 = nullptr;
    QLineEdit* txtSenSikaku1 = nullptr;
    QLineEdit* txtTantou1 = nullptr;
    QLineEdit* txtMouside2 = nullptr;
    QLineEdit* txtMouside3 = nullptr;
    QLineEdit* txtSikaku = nullptr;
    QLineEdit* txtSenGijyutu2 = nullptr;
    QLineEdit* txtSenSikaku2 = nullptr;
    QLineEdit* txtTantou2 = nullptr;

    // Shown from the job and the companies.
    MasterBoxes mJobBoxes;
    MasterBoxes mOwnBoxes;
    QLineEdit* txtKantoku = nullptr;
    QLineEdit* txtHacchu = nullptr;
    std::array<QLineEdit*, 2> txtSitaAdd{};
    contract::LicenceBlock mLicence;

    ado::Adodc adoKouji;
    ado::Adodc adoKaisya;
};
