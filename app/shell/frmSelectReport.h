#pragma once

// The report-selection step of the new-job and add-sheets wizards: the
// ordering department and the ticked catalogue entries whose sheets are to
// be created. It creates nothing; its result is the catalogue's ticks,
// gNewBukyokuCode and gAddByFolder, and the button pressed moves the step.

#include "shell/CheckTree.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSelectReport : public QDialog
{
    Q_OBJECT
public:
    frmSelectReport();

    // Prepares the dialog and shows it modally; addSheets: the add-sheets
    // wizard. 0, or the number of an error raised while preparing.
    static long gsFormShow(bool ablnFlag);

    // Set-up (gsFormShow without the showing).
    void prepare(bool ablnFlag);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillTree();
    void cmbBukyoku_Click(int index);
    void treReportTree_NodeCheck(shell::TreeNode* node);
    void treReportTree_NodeClick(shell::TreeNode* node);
    void selectedSubtree(bool tick);
    void selectedAncestors(bool tick);
    void synchronise(bool tick);
    void setAll(bool tick);
    void applyOkRule();
    void enableChecks(bool on);
    void leave(int move);

    shell::TreeView* m_tree;
    std::unique_ptr<shell::CheckTree> m_checks;
    QComboBox* m_cmbBukyoku;
    QLineEdit* m_txtEnterprise;
    QLineEdit* m_txtConstruction;
    QLabel* m_picDraw;
    QCheckBox* m_chkFolder;
    QPushButton* m_cmdAllCheck;
    QPushButton* m_cmdAllClear;
    QPushButton* m_cmdChildCheck;
    QPushButton* m_cmdChildClear;
    QPushButton* m_cmdReturn;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
    std::string mstrSelectKey;
    bool m_closingByCode = false;
};

namespace shell {
// The master sketch of a catalogue entry drawn into a box through a working
// file in the temporary folder, which is removed afterwards.
void showMasterSketch(QLabel& box, const std::string& mamezuNo);
} // namespace shell
