#pragma once

// The base of the dialogs that show the open job's report tree with check
// boxes and output every ticked sheet in tree order (continuous print, PDF
// output): the tree, its tick rules and the walk over the ticked sheets.

#include "shell/CheckTree.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace shell {

class ReportCheckDialog : public QDialog
{
    Q_OBJECT
public:
    TreeView* treBase() const { return m_tree; }

protected:
    // tickAncestors: ticking a node also ticks its ancestors at once.
    explicit ReportCheckDialog(bool tickAncestors);
    // Fills the tree with the whole job tree.
    void fillTree();
    // Runs `output` for each ticked sheet node in tree order, each selected
    // while it runs, with the main window's form and report kept aside.
    void forEachTickedSheet(const std::function<void(TreeNode*)>& output);

    static bool isPrintableSheet(const TreeNode& node);

private:
    void onUserCheck(TreeNode* node);

    TreeView* m_tree;
    std::unique_ptr<CheckTree> m_checks;
    bool m_tickAncestors;
};

// One pass of the output road for a job-tree key: the node's report is
// created, asked for `mode` and unloaded; nothing for folders and unknown
// keys.
void outputSheet(const std::string& key, long mode);

// An output pass begins: texts printed cut by reports made before it (a
// pass that ended in an error before it could tell them) are not its own
// and are forgotten, so its message names only the sheets it output.
void beginCutTexts();
// Tells the user, under `title`, of every text the output just made had to
// print cut because its box could not hold it even at the smallest size,
// each with its sheet's name and page. `done`, when given, is the output's
// last word (where its files went): it ends that notice, or is told alone
// when nothing was cut.
void tellCutTexts(const std::string& title, const std::string& done = {});
// Forgets the texts the output just made printed cut, untold.
void forgetCutTexts();
// A sheet's report was made for output: the texts it prints cut are named
// with `sheetName`, the sheet's name in the job's tree, not with the
// report's `documentName` (several sheets share one layout).
void nameCutTextsOf(const QString& documentName, const QString& sheetName);

} // namespace shell
