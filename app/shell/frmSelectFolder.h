#pragma once

// The folder picker: drives and folders through the folder tree, the
// current folder in a box, a button that makes a folder inside the current
// one, and the chosen folder handed back in gstrPath.

#include <QDialog>
#include <memory>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace shell {
class TreeView;
class cDTree;
} // namespace shell

class frmSelectFolder : public QDialog
{
    Q_OBJECT
public:
    // The chosen folder, ending in "/"; empty when none was chosen.
    static inline std::string gstrPath;

    frmSelectFolder();
    ~frmSelectFolder() override;

    // Shows the picker modally at astrPath (the application folder when it
    // is empty or does not exist); ablnFlag shows the new-folder button.
    // 0, or the error number when the start folder cannot be opened.
    static long gfFormShow(const std::string& astrPath, const std::string& astrTitle,
                           bool ablnFlag);
    long prepare(const std::string& astrPath, const std::string& astrTitle, bool ablnFlag);

    // "C:\Data\" shows as "C:\Data": the folder box rule.
    static std::string folderBoxText(const std::string& path);

    void cmdMD_Click();
    shell::cDTree& tree() { return *m_dtree; }

private:
    shell::TreeView* m_tree;
    std::unique_ptr<shell::cDTree> m_dtree;
    QLineEdit* m_txtFolder;
    QPushButton* m_cmdMD;
};
