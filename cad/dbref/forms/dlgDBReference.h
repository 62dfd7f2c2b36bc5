#pragma once

// "データベース参照設定": the tool window that sets up new database-reference
// figures. It floats above the editor without taking the activation; every
// change hands all its settings to the reference object and puts the
// engine into database-reference input, so the next dragged box becomes
// figures. One shared instance.

#include "forms/RefFolder.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTreeView;

namespace cadapi {
class CadRoot;
}
namespace caddbref {
class clsDBRefrence;
}

namespace caddbrefforms {

class dlgDBReference : public QDialog
{
    Q_OBJECT
public:
    static dlgDBReference& instance();
    static bool exists();

    void gsShow(cadapi::CadRoot* root);
    void gsTerminate();
    // 0 not shown, 1 shown on top.
    short toolWindowMode() const { return m_mode; }
    bool loaded() const { return m_loaded; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void keepOnScreen();
    dlgDBReference();
    struct Spin
    {
        QLineEdit* text = nullptr;
        QScrollBar* bar = nullptr;
    };
    Spin makeSpin(const char* text, const char* bar, QWidget* parent);
    void build();
    void msLoad();
    void msSetFrameStates();
    void msSetAccessTypeByTable();
    void msSetDBReference();
    void msUnload();
    void msSetLayerNames();
    void msFillTables();
    void msFillFields();
    void msSetFolder(const std::string& folder);
    // A file or folder was chosen: lists, access option, hand-over.
    void msFileChosen();
    // True when the file is a reference database; otherwise the user is
    // told, naming it, and false.
    bool takenAsDatabase(const std::string& folder, const std::string& name);
    void msInitSpin(Spin& s, std::int32_t startText);
    caddbref::clsDBRefrence* reference() const;
    template <class F>
    void handler(F&& work);
    static std::int32_t textNumber(const QString& text);

    cadapi::CadRoot* m_root = nullptr;
    short m_mode = 0;
    bool m_loading = false, m_loaded = false;
    short m_styleIndex = 2, m_setTypeIndex = 0, m_graphIndex = 0;
    std::string m_PathName, m_FileName, m_TableName, m_FieldName;
    short m_RefType = 0;
    std::int32_t m_ClmStart = 0, m_RowStart = 0, m_ClmEnd = 1, m_RowEnd = 1;
    short m_intMakeDir = 0, m_intDispType = 0;

    FolderLists m_lists;
    std::array<QRadioButton*, 5> optSetType{};
    std::array<QRadioButton*, 5> OptGraph{};
    std::array<QRadioButton*, 4> optStyleType{};
    std::array<QRadioButton*, 6> optAcs{};
    std::array<QRadioButton*, 2> optMakeDir{};
    std::array<QRadioButton*, 3> optArrange{};
    std::array<QRadioButton*, 2> optPala{};
    QGroupBox *frmGraph = nullptr, *frmMakeDir = nullptr, *frmSearchType = nullptr, *frmBase = nullptr,
              *frmMatrix = nullptr, *frmRefrence = nullptr, *frmTool = nullptr;
    QComboBox *cmbFile = nullptr, *cmbTable = nullptr, *cmbField = nullptr;
    Spin m_clm, m_row, m_clmMax, m_rowMax, m_zoom, m_itemMax, m_pageBlock, m_pageClm, m_pageRow;
    QCheckBox *chkMakeLine = nullptr, *chkMakeDB = nullptr, *chkDispType = nullptr;
    QPushButton *cmdView = nullptr, *cmdLayerSet = nullptr, *cmdMake = nullptr, *CloseButton = nullptr;
    QLineEdit *txtPathName = nullptr, *txtFileName = nullptr, *txtTableName = nullptr, *txtFieldName = nullptr,
              *txtClmNo = nullptr, *txtRowNo = nullptr;
};

} // namespace caddbrefforms
