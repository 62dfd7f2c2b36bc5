#pragma once

// "DB参照-編集": changes chosen settings of every marked database-reference
// figure in one step. Each setting has its box "…を変更する"; "変更" hands
// the ticked ones to the edit run and redraws; the window stays open.
// Modal; every showing starts afresh.

#include "forms/RefFolder.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeView;

namespace cadapi {
class CadRoot;
}

namespace caddbrefforms {

class dlgEditDBReference : public QDialog
{
    Q_OBJECT
public:
    static dlgEditDBReference& instance();
    long gfShow(cadapi::CadRoot* root);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    dlgEditDBReference();
    struct Number
    {
        QLineEdit* text = nullptr;
        QSpinBox* updn = nullptr;
        std::int32_t value = 0;
    };
    void build();
    void msOpen();
    void msSetEnables();
    void msListAll();
    void msGetMarkedSize();
    void msEditRun();
    void msApplyDispType(bool refresh);
    void msSetFolder(const std::string& folder);
    void msListTablesAndFields();
    void makeNumber(Number& n, const char* text, const char* updn, bool rewrite);
    template <class F>
    void handler(F&& work);

    cadapi::CadRoot* m_root = nullptr;
    std::string m_folder, m_file, m_table, m_field;
    bool m_setting = false, m_again = false;
    short m_disp = 0;

    std::array<QRadioButton*, 10> optSetType{}; // indexes 0..4 and 100..104
    std::array<QRadioButton*, 6> optAcs{};
    std::array<QRadioButton*, 3> optArrange{};
    std::array<QRadioButton*, 4> optScaleType{};
    QCheckBox *chkType = nullptr, *chkWhere = nullptr, *chkFile = nullptr, *chkTable = nullptr, *chkField = nullptr,
              *chkTextSize = nullptr, *chkTextScale = nullptr, *chkTextArange = nullptr, *chkScale = nullptr,
              *chkUpDn = nullptr, *chkKeySwap = nullptr, *chkDispType = nullptr;
    QComboBox *cmbFile = nullptr, *cmbTable = nullptr, *cmbField = nullptr;
    FolderLists m_lists;
    Number m_size, m_zoom, m_width, m_height, m_clm, m_row;
    QPushButton *cmdView = nullptr, *cmdRound = nullptr, *cmdOK = nullptr, *cmdClose = nullptr;
};

} // namespace caddbrefforms
