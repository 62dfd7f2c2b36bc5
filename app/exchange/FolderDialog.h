#pragma once

// What the backup, restore and master dialogs share: a frame with the
// folder box and its picker button, OK and Cancel, placed in the middle of
// the screen. Each dialog adds its own controls and answers OK.

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace forms {
class TreeView;
class TreeNode;
} // namespace forms
namespace shell {
class CheckTree;
using TreeView = forms::TreeView;
} // namespace shell

namespace exchange {

class FolderDialog : public QDialog
{
    Q_OBJECT
public:
    FolderDialog(const QString& caption, const QString& frameCaption, const QString& folderButton,
                 const std::string& pickerTitle, bool newFolderButton);

    QLineEdit* txtPath;
    QPushButton* cmdFolder;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    virtual void cmdOK_Click() = 0;
    void cmdFolder_Click();
    void done(int r) override;
    // The work of OK failed after the dialog got out of the way: it is
    // hidden but stays loaded with what the user chose, and the next opening
    // shows it again as it was.
    bool hiddenAfterFailure() const { return m_hiddenAfterFailure; }

    // The folder box's text without one trailing separator; empty when the
    // box is empty.
    std::string folderText() const;

protected:
    // What the two backup dialogs do on OK: the folder box and its drive
    // checked, a question before the backup `fileName` of the folder is
    // replaced, then `write` (the folder, and what to call once the
    // template's copy stands there -> status) and its message, all under
    // "バックアップ作成". True when the backup was written. With
    // `hideWhileWriting` the dialog is hidden (hideForWork) once the copy
    // is made: a failure before it leaves the dialog on screen as it was.
    using BackupWrite =
        std::function<long(const std::string& folder, const std::function<void()>& copied)>;
    bool runBackup(const std::string& fileName, const BackupWrite& write, bool hideWhileWriting = false);
    // The job dialogs name their cancel button cmdExit.
    void nameCancel(const QString& name, const QString& caption);
    // Hides the dialog for the work of its OK: unless the work ends it
    // (accepted, or rejected), it stays loaded and hidden.
    void hideForWork();
    QVBoxLayout* m_top; // for the controls above the frame

private:
    std::string m_pickerTitle;
    bool m_newFolderButton;
    bool m_hiddenAfterFailure = false;
};

// A folder dialog with the report tree `treBase` whose sheets the user
// ticks (export and import): ticking a node ticks its subtree, a mouse
// release leaves a folder ticked exactly when something below it is, and
// OK is enabled exactly when some node is ticked.
class CheckTreeDialog : public FolderDialog
{
    Q_OBJECT
public:
    CheckTreeDialog(const QString& caption, const QString& frameCaption,
                    const std::string& pickerTitle, bool newFolderButton);
    ~CheckTreeDialog() override;

    shell::TreeView* treBase;

protected:
    // Fills the tree through `fill` with no tick reported as the user's.
    void fillTree(const std::function<void(shell::TreeView&)>& fill);

private:
    void updateOK();
    std::unique_ptr<shell::CheckTree> m_checks;
};

// Sets the wait pointer for a scope.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
};

} // namespace exchange
