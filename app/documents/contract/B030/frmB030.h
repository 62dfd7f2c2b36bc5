#pragma once

// The entry form of the subcontractor particulars: the subcontract typed by
// the user beside the chosen subcontractor's particulars and licences and
// the job's name and period, both read-only. Picking a subcontractor stores
// its code and renames the sheet's tree node after it in one transaction,
// then the tree is reloaded and the checklist rebuilt.

#include "ado/Adodc.h"
#include "documents/contract/DocumentFormFrame.h"
#include "documents/contract/LicenceBlock.h"

#include <array>
#include <vector>

class QComboBox;
class QRadioButton;
namespace input {
class EditBox;
}

class frmB030 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmB030(QWidget* parent = nullptr);
    ~frmB030() override;

    // Renames the tree row `lngSys` of the open job after the trade name of
    // company `alngUkeoicd` and reloads the main window's tree. 0 done; 1 no
    // such company (nothing changed); else the negated error number.
    static long gfCompanyUpdateReportTree(long& lngSys, long alngUkeoicd);
    // The rename alone, for a caller's transaction; statuses as above.
    static long mfRenameNode(long lngSys, long alngUkeoicd);

protected:
    long mfSetFooter() override;
    void msClearInputs() override;
    long mfLoadData() override;
    long mfSaveData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    long mfShowCompany(long code);
    void cboKaisya_Click();
    void optSennin_Click();
    long selectedCode() const;

    std::vector<long> mlngKaisyaCd{0};
    int mintListFilling = 0;

    QLineEdit* txtKeiyaku = nullptr;
    QComboBox* cboKaisya = nullptr;
    QLineEdit* txtKoujiNaiyou = nullptr;
    QLineEdit* txtDairinin = nullptr;
    QLineEdit* txtMouside = nullptr;
    std::array<QRadioButton*, 2> optSennin{};
    QLineEdit* txtSennin = nullptr;
    QLineEdit* txtSyunin = nullptr;
    QLineEdit* txtSyuSikaku = nullptr;
    QLineEdit* txtAnSekinin = nullptr;
    QLineEdit* txtAnSuisin = nullptr;
    QLineEdit* txtKoyou = nullptr;
    QLineEdit* txtSenmon = nullptr;
    QLineEdit* txtSenSikaku = nullptr;
    QLineEdit* txtTanTou = nullptr;

    QLineEdit* txtKaisya = nullptr;
    QLineEdit* txtDaiSyoku = nullptr;
    QLineEdit* txtDaihyou = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtYuubin = nullptr;
    QLineEdit* txtTel = nullptr;
    input::EditBox* txtKoujiMei = nullptr;
    input::EditBox* dateStart = nullptr;
    input::EditBox* dateEnd = nullptr;
    contract::LicenceBlock mLicence;

    ado::Adodc adoKouji;
};
