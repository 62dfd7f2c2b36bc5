#pragma once

// The main window's commands that change the job's tree or run across
// sheets and jobs: rename, completion lock, adding sheets by selection or
// one page, deletion, the sketch change, the new-job wizard, and the job,
// exchange, tool and help commands of the menus. The window creates one
// and connects its menu items to it.

#include <QObject>
#include <functional>
#include <string>

class frmMain;
class QKeyEvent;
class QTreeWidgetItem;

namespace forms {
class TreeView;
class TreeNode;
} // namespace forms
namespace shell {
using TreeNode = forms::TreeNode;
}

class MainCommands : public QObject
{
    Q_OBJECT
public:
    explicit MainCommands(frmMain& window);
    // Connects the window's menu items; called once by the window.
    static void connectMenus(frmMain& window);

    // Report tree commands.
    void msRenameNode();
    void msToggleComplete();
    void msAddBySelection();
    void msAddPage();
    void msDeleteReport();
    void msChangeMamezu();
    // Job, exchange and tool commands.
    void msNewJob();
    void msOpenJob();
    void msCloseJobCommand();
    void msJobInformation();
    void msImport();
    void msExport();
    void msFileOutput();
    void msContinuousPrint();
    void msPrint();
    // which: 0 backup, 1 job backup, 2 restore, 3 job restore.
    void msBackup(int which);
    void msMasterUpdate();
    // Runs `change`, a dialog that may replace rows of the data file (an
    // import, a backup or restore, a master update), with no sheet on
    // screen: false, and nothing run, when the sheet on screen keeps the
    // user (edits it could not store).
    bool mfChangeDataFile(const std::function<void()>& change);
    void msHelp();
    void msPictureView();

protected:
    // A press on a locked sheet's form, which cannot take it, says why.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool menuShortcutWins(QObject* watched, QKeyEvent* key) const;

private:
    void afterLabelEdit(QTreeWidgetItem* item);
    // Whether the current report's preview is open (the user may have
    // closed its window).
    static bool previewOpen();
    void afterOutputDialog(bool previewWasOpen);

    frmMain& m_w;
    shell::TreeNode* m_editNode = nullptr;
    std::string m_editOld;
};
