/*
 * Shows the wizard's values and chosen entries for a last look, then carries out or drops the
 * choice. The buttons report through the globals gWizardStep and gWizardMove, not through a dialog
 * result. prepare fills the widgets from the wizard's globals before the dialog is used. The
 * finish button closes the dialog, copies the new values into the current-job globals and calls
 * the job services, restoring the earlier values when a new job cannot be made.
 */
#include "shell/frmConfirmationReport.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "input/FromStart.h"
#include "forms/BusyPointer.h"
#include "shell/HeadingStrip.h"
#include "shell/JobServices.h"
#include "shell/Mod_Wizard.h"
#include "shell/ModalRunner.h"
#include "shell/SketchServices.h"
#include "shell/TreeView.h"
#include "shell/frmSelectReport.h"
#include "shell/mod_ReportTree.h"
#include "vb/Error.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Mod_Wizard;

namespace {

// Returns the same pointer with its own type, so a widget can be created, named and stored in a
// member within one expression. The names matter at run time: keyPressEvent finds the cancel
// button by its name.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

frmConfirmationReport::frmConfirmationReport()
{
    setObjectName("frmConfirmationReport");
    setWindowTitle(QStringLiteral("選択管理レポート確認"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(shell::newHeadingStrip(this, QStringLiteral("●選択管理レポートの確認")), 0, 0, 1,
                    3);
    grid->addWidget(
        named(new QLabel(
                  QStringLiteral("新規に作成するレポートが正しければ完了ボタンを押してください。"),
                  this),
              "Label1"),
        1, 0, 1, 3);
    auto* kouji = named(new QGroupBox(this), "fraKouji");
    auto* kl = new QGridLayout(kouji);
    kl->addWidget(named(new QLabel(QStringLiteral("事業名"), kouji), "lblEnterprise"), 0, 0);
    kl->addWidget(m_txtEnterprise = named(new QLineEdit(kouji), "txtEnterprise"), 0, 1);
    kl->addWidget(named(new QLabel(QStringLiteral("工事名"), kouji), "lblConstruction"), 1, 0);
    kl->addWidget(m_txtConstruction = named(new QLineEdit(kouji), "txtConstruction"), 1, 1);
    kl->addWidget(named(new QLabel(QStringLiteral("部　局"), kouji), "lblBureau"), 2, 0);
    kl->addWidget(m_txtBureau = named(new QLineEdit(kouji), "txtBureau"), 2, 1);
    grid->addWidget(kouji, 2, 0, 1, 3);
    m_fraFolder = named(new QGroupBox(this), "fraFolder");
    m_chkFolder =
        named(new QCheckBox(QStringLiteral("フォルダー単位追加"), m_fraFolder), "chkFolder");
    m_chkFolder->setEnabled(false); // shows the choice of the selection step
    grid->addWidget(m_fraFolder, 3, 0, 1, 3);
    m_tree = named(new shell::TreeView(this), "treReportTree");
    grid->addWidget(m_tree, 4, 0, 1, 2);
    m_picDraw = named(new QLabel(this), "picDraw");
    m_picDraw->setMinimumSize(160, 120);
    grid->addWidget(m_picDraw, 4, 2);
    auto* cmdReturn = named(new QPushButton(QStringLiteral("戻る"), this), "cmdReturn");
    auto* cmdOK = named(new QPushButton(QStringLiteral("完了"), this), "cmdOK");
    auto* cmdCancel = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "cmdCancel");
    grid->addWidget(cmdReturn, 5, 0);
    grid->addWidget(cmdOK, 5, 1);
    grid->addWidget(cmdCancel, 5, 2);

    connect(m_tree, &shell::TreeView::NodeClick, this, [this](shell::TreeNode* n) {
        if (!n)
            return;
        // Catalogue indexes count from 1 here; a lower result means the clicked node has no entry,
        // and the drawing shown before stays.
        const short c = mod_ReportTree::gfFindCatalogNode(n->Key());
        if (c >= 1)
            shell::showMasterSketch(*m_picDraw, mod_ReportTree::gCatalogNodes[c].豆図番号);
    });
    // The whole choice stays in view.
    connect(m_tree, &shell::TreeView::Collapse, this,
            [](shell::TreeNode* n) { n->setExpanded(true); });
    connect(cmdOK, &QPushButton::clicked, this, &frmConfirmationReport::cmdOK_Click);
    connect(cmdReturn, &QPushButton::clicked, this, [this] {
        // Going back is move 2 with the step lowered by one, for example from 4 to 3. Both are set
        // before leave, which closes the dialog without touching them.
        gWizardMove = 2;
        gWizardStep -= 1;
        leave(2);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        gWizardStep = 0;
        leave(0);
    });
}

long frmConfirmationReport::gsFormShow(bool ablnFlag)
{
    return shell::runPrepared<frmConfirmationReport>(ablnFlag);
}

void frmConfirmationReport::prepare(bool ablnFlag)
{
    m_fraFolder->setVisible(ablnFlag);
    // Ticked only when the frame is shown and the selection step chose whole folders; with
    // ablnFlag false a leftover gAddByFolder has no effect on the box.
    m_chkFolder->setChecked(ablnFlag && gAddByFolder);
    shell::sketchServices().gsInitDxfKeywords();
    m_txtEnterprise->setText(QString::fromStdString(gNewEntName));
    m_txtConstruction->setText(QString::fromStdString(Mod_Wizard::gNewConName));
    m_txtBureau->setText(QString::fromStdString(bukyokuName(gNewBukyokuCode)));
    // The names read from their start, as long as they are.
    for (QLineEdit* box : {m_txtEnterprise, m_txtConstruction, m_txtBureau}) {
        box->setReadOnly(true);
        box->setCursorPosition(0);
        input::showFromStart(*box);
    }
    m_tree->setImageList(shell::reportTreeImages());
    // Two namespaces each hold a gNewConName. The tree module's copy is brought up to date before
    // its tree is built.
    mod_ReportTree::gNewConName = Mod_Wizard::gNewConName;
    mod_ReportTree::gfShowReportTree(4, 0, *m_tree);
}

void frmConfirmationReport::leave(int)
{
    // Must be set before close(), which runs closeEvent at once. Without it closeEvent would take
    // the call for a cancel and overwrite the step just chosen with 0.
    m_closingByCode = true;
    close();
}

// Escape is ｷｬﾝｾﾙ, as in the selection before it.
void frmConfirmationReport::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking the button keeps one cancel path for mouse and keyboard. The return keeps
        // QDialog from also handling Escape in its own way.
        findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmConfirmationReport::closeEvent(QCloseEvent* event)
{
    // Closing by the window frame counts as a cancel. The flag is cleared afterwards, so it covers
    // a single close and a later one by the user is recognised again.
    if (!m_closingByCode)
        gWizardStep = 0;
    m_closingByCode = false;
    QDialog::closeEvent(event);
}

void frmConfirmationReport::cmdOK_Click()
{
    // Closing comes first, so the dialog is out of the way when the job-information form opens.
    // The final value of gWizardStep is set further down, after closeEvent has run.
    leave(1);
    struct OpenJob
    {
        long picEnt, picCon, ent, con;
        std::string picEntName, picConName, entName, conName, bukyokuName, sakuseisha;
        int bukyoku;
    };
    using namespace Mod_Main;
    // Taken before the assignments below, since abandon restores from it. The values are matched
    // to the members by position: two swapped numbers of the same type would compile and restore
    // the wrong job.
    const OpenJob before{gPicEntRecNo, gPicConRecNo, gEntRecNo,    gConRecNo,
                         gPicEntName,  gPicConName,  gEntName,     gConName,
                         gBukyokuName, gSakuseishaName, gBukyokuCode};
    gPicEntRecNo = gNewPicEntRecNo;
    gPicEntName = gNewEntName;
    gPicConRecNo = gNewPicConRecNo;
    gPicConName = Mod_Wizard::gNewConName;
    gBukyokuCode = gNewBukyokuCode;
    gBukyokuName = bukyokuName(gNewBukyokuCode);
    gSakuseishaName = gNewSakuseishaName;
    gWizardMove = 1;
    // Step -1 stands for a finished wizard; abandon later replaces it with 0, the same value a
    // cancel leaves.
    gWizardStep = -1;

    shell::IJobServices& jobs = shell::jobServices();
    forms::BusyPointer wait;
    // Adding to the open job ends in this branch; the copy, the job-information form and abandon
    // belong to new jobs only.
    if (gWizardMode == 2) {
        mod_ReportTree::gsInitReportList(6, gAddByFolder ? -1 : 0);
        jobs.gfAddReportTree();
        return;
    }
    // A new job is one unit in both files: its project and job rows, its
    // tree and every sheet's records are kept together or not at all. The
    // copy commits the rows (the job-information form edits them, and no
    // transaction may stay open while it waits for the user); a tree that
    // cannot be stored takes them back, and a run killed in between loses
    // them at the next start. A job that could not be made ends the wizard
    // here (the service has said why), with the previous job, its values and
    // its tree as they were.
    auto abandon = [&] {
        gPicEntRecNo = before.picEnt;
        gPicConRecNo = before.picCon;
        gEntRecNo = before.ent;
        gConRecNo = before.con;
        gPicEntName = before.picEntName;
        gPicConName = before.picConName;
        gEntName = before.entName;
        gConName = before.conName;
        gBukyokuCode = before.bukyoku;
        gBukyokuName = before.bukyokuName;
        gSakuseishaName = before.sakuseisha;
        // Tests the numbers just restored. With 3 and 5 the tree of that job is loaded again; if
        // either is 0, no job was open before and the list is only initialised.
        if (gEntRecNo > 0 && gConRecNo > 0)
            jobs.gfLoadReportTree(gEntRecNo, gConRecNo);
        else
            mod_ReportTree::gsInitReportList(2);
        gWizardStep = 0;
    };
    // A failed copy needs abandon alone; the undo call is kept for a copy that succeeded.
    if (jobs.gfConstructionCopy(gNewJob) != 0) {
        abandon();
        return;
    }
    mod_ReportTree::gsInitReportList(5);
    // The busy pointer is off while the user works in the form, and on again before the tree is
    // stored.
    wait.off();
    jobs.showJobInformation(true);
    jobs.gfUpdatePicConstruction();
    wait.on();
    if (jobs.gfNewReportTree() != 0) {
        // The undo runs while the globals still hold the new job's values; abandon then puts the
        // previous ones back.
        jobs.gfUndoConstructionCopy();
        abandon();
        return;
    }
    // Reached only once the copy and the tree have both succeeded, which closes the span in which
    // the new rows can still be taken back.
    jobs.gfFinishConstructionCopy();
}
