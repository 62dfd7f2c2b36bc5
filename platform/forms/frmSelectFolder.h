#pragma once

// The folder picker: drives and folders through the folder tree, the
// current folder in a box, a button that makes a folder inside the current
// one, and the chosen folder handed back in gstrPath. The program and the
// drawing control share it; a style gives each its names and texts.

#include <QDialog>
#include <memory>
#include <string>

class QLineEdit;
class QPushButton;

namespace forms {

class TreeView;
class cDTree;

// What differs between the pickers of the program and of the drawing control.
struct FolderPickerStyle
{
    std::string treeName = "treFolder";
    std::string cancelName = "cmdCansel";
    // Empty: the new-folder button shows the new-folder icon only.
    std::string newFolderCaption;
    std::string newFolderName = "cmdMD";
    std::string prompt = "作成フォルダ名";
    std::string promptTitle = "フォルダ作成";
    // When set, a folder that cannot be made shows only this message (and
    // an existing folder of the name is not offered).
    std::string failText;
    std::string failTitle;
    // A folder chosen that cannot be read is refused with the error itself.
    bool choiceTellsError = false;
};

class frmSelectFolder : public QDialog
{
    Q_OBJECT
public:
    // The chosen folder, ending in "/"; empty when none was chosen.
    static inline std::string gstrPath;

    explicit frmSelectFolder(const FolderPickerStyle& style = {});
    ~frmSelectFolder() override;

    // Opens the tree at astrPath (fallback when it is empty or no folder);
    // ablnFlag shows the new-folder button. 0, or the error number when the
    // start folder cannot be opened.
    long prepare(const std::string& astrPath, const std::string& astrTitle, bool ablnFlag,
                 const std::string& fallback);

    // "C:\Data\" shows as "C:\Data": the folder box rule.
    static std::string folderBoxText(const std::string& path);

    void cmdMD_Click();
    cDTree& tree() { return *m_dtree; }

private:
    FolderPickerStyle m_style;
    TreeView* m_tree;
    std::unique_ptr<cDTree> m_dtree;
    QLineEdit* m_txtFolder;
    QPushButton* m_cmdMD;
};

} // namespace forms
