#pragma once

// "データベース参照制御": picks the project, job, sheet kind and report whose
// records the database-reference figures show, hands the choice to the
// reference object and redraws at once. Every list entry carries its record
// number, so a choice is exactly the entry picked, and the first entry a
// refilled list shows is the one in force. One object for the life of the
// program; modal.

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace cadapi {
class CadRoot;
}

namespace caddbrefforms {

class dlgViewDBReference : public QDialog
{
    Q_OBJECT
public:
    static dlgViewDBReference& instance();

    long gfShow(cadapi::CadRoot* root, const std::string& folder, const std::string& fileName);

    std::int32_t enterpriseNo() const { return m_entNo; }
    std::int32_t constructionNo() const { return m_conNo; }
    std::int32_t managementNo() const { return m_maneNo; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    dlgViewDBReference();
    void build();
    void msLoad();
    // Each list is filled from the file; the first entry shown is in force.
    void mfFillEnterpriseList();
    void mfFillConstructionList();
    void mfFillReportList(std::int32_t keepManagementNo = 0);
    void msRefreshReference();
    template <class F>
    void handler(F&& work);

    cadapi::CadRoot* m_root = nullptr;
    std::string m_folder, m_file;
    std::int32_t m_entNo = 0, m_conNo = 0, m_kind = 3, m_maneNo = 0, m_itemStart = 0, m_rowStart = 0;
    short m_disp = 0;
    bool m_loading = false;

    std::array<QRadioButton*, 3> optStyle{};
    QComboBox *cmbEnt = nullptr, *cmbCon = nullptr, *cmbReport = nullptr;
    QLineEdit *txtManeNo = nullptr, *txtClm = nullptr, *txtRow = nullptr;
    QSpinBox *UpDnClm = nullptr, *UpDnRow = nullptr;
    QCheckBox* chkDispType = nullptr;
    QPushButton* CloseButton = nullptr;
};

} // namespace caddbrefforms
