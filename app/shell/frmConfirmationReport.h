#pragma once

// The last step of both wizards: the wizard's job and the chosen entries,
// and "完了", which creates the new job with its sheets or adds the chosen
// sheets to the open job.

#include <QDialog>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {
class TreeView;
class TreeNode;
} // namespace forms
namespace shell {
using TreeView = forms::TreeView;
}

class frmConfirmationReport : public QDialog
{
    Q_OBJECT
public:
    frmConfirmationReport();

    // Prepares the dialog and shows it modally; 0 or the number of an error
    // raised while preparing.
    static long gsFormShow(bool ablnFlag);
    void prepare(bool ablnFlag);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOK_Click();
    void leave(int move);

    shell::TreeView* m_tree;
    QGroupBox* m_fraFolder;
    QCheckBox* m_chkFolder;
    QLineEdit* m_txtEnterprise;
    QLineEdit* m_txtConstruction;
    QLineEdit* m_txtBureau;
    QLabel* m_picDraw;
    bool m_closingByCode = false;
};
