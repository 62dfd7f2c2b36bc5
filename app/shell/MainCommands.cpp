#include "shell/MainCommands.h"

#include "core/Mod_LaunchApp.h"
#include "core/Mod_Main.h"
#include "core/frmOptions.h"
#include "forms/MsgBox.h"
#include "forms/Twips.h"
#include "process/Child.h"
#include "process/Shell.h"
#include "shell/ExchangeDialogs.h"
#include "shell/JobServices.h"
#include "shell/Mod_SelectObject.h"
#include "shell/Mod_Wizard.h"
#include "shell/ModalRunner.h"
#include "shell/ISheetReport.h"
#include "shell/ReportNodes.h"
#include "shell/SketchServices.h"
#include "shell/TreeView.h"
#include "shell/frmConfirmationReport.h"
#include "shell/frmFileOutput.h"
#include "shell/frmFilePrint.h"
#include "shell/frmMain.h"
#include "shell/frmMessege.h"
#include "shell/frmSelectFolder.h"
#include "shell/frmSelectReport.h"
#include "shell/mod_ReportTree.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QEvent>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <exception>

using namespace Mod_Wizard;
using Mod_SelectObject::gCurForm;
using Mod_SelectObject::gCurReport;

namespace {

// The sheet types that carry a sketch: the HEAD table and column of it.
struct SketchColumn
{
    long number;
    const char* table;
    const char* column;
};
constexpr SketchColumn kSketchColumns[] = {
    {15, "T各種構造物_HEAD", "豆図"}, {23, "T基礎杭打工_HEAD", "豆図1"},
    {24, "T基礎杭頭_HEAD", "豆図1"},  {36, "T表土_管理_HEAD", "豆図"},
    {37, "T表土_検査_HEAD", "豆図"},  {38, "T現況地盤工_HEAD", "豆図"},
    {39, "T路床工_HEAD", "豆図"},
};

// No error raised by a command may leave the menu's event handler.
template <class F> void guarded(F&& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        forms::gfMsgError(e.what(), forms::applicationTitle());
    }
}

// A command whose subsystem is not installed says so and changes nothing.
bool available(bool installed)
{
    if (!installed)
        forms::MsgBox("この機能は現在使用できません。", forms::vbInformation,
                      forms::applicationTitle());
    return installed;
}
bool exchangeAvailable()
{
    return available(shell::exchangeDialogsInstalled());
}
bool sketchAvailable()
{
    return available(shell::sketchServicesInstalled());
}

// A wizard step that could not be prepared was never shown and moved
// nothing: the wizard is abandoned rather than shown again and again.
void abandonUnless(long status)
{
    if (status != 0)
        gWizardStep = 0;
}

} // namespace

MainCommands::MainCommands(frmMain& window) : QObject(&window), m_w(window)
{
    setObjectName("MainCommands");
    connect(window.m_tree, &QTreeWidget::itemChanged, this, &MainCommands::afterLabelEdit);
    qApp->installEventFilter(this);
}

bool MainCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride)
        return menuShortcutWins(watched, static_cast<QKeyEvent*>(event));
    if (event->type() != QEvent::MouseButtonPress || !gCurForm || !m_w.m_formWindow)
        return false;
    QWidget* form = gCurForm->form();
    auto* target = qobject_cast<QWidget*>(watched);
    if (!form || form->isEnabled() || !target || !(target == form || form->isAncestorOf(target)))
        return false;
    forms::gfMsgWarning("レポートはロックされています。", m_w.windowTitle().toStdString());
    return true;
}

// A text box claims some keys that are menu shortcuts here (Ctrl+Insert is
// its Copy): kept from the box, the key reaches the menu, wherever the focus
// is in the main window.
bool MainCommands::menuShortcutWins(QObject* watched, QKeyEvent* key) const
{
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != &m_w)
        return false;
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* a : m_w.findChildren<QAction*>())
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed) {
            key->ignore();
            return true;
        }
    return false;
}

void MainCommands::connectMenus(frmMain& w)
{
    auto* c = new MainCommands(w);
    // A command on the sheet, the tree or the job first ends what the user
    // is typing in the form, as leaving the cell does; a value its check
    // refused stops the command (the check's message said why).
    auto on = [&w, c](const char* name, void (MainCommands::*fn)()) {
        QObject::connect(w.item(name), &QAction::triggered, c, [c, fn] {
            guarded([c, fn] {
                if (c->m_w.mfEndFormEdit())
                    (c->*fn)();
            });
        });
    };
    on("menuPopupTreeNameChange", &MainCommands::msRenameNode);
    QObject::connect(w.m_tree, &shell::TreeView::DblClick, c,
                     [c] { guarded([c] { c->msRenameNode(); }); });
    on("menuPopupCompletion", &MainCommands::msToggleComplete);
    on("mnuEditAddReport", &MainCommands::msAddBySelection);
    on("mnuEditAddReport_Single", &MainCommands::msAddPage);
    on("menuPopupReportAdd", &MainCommands::msAddPage);
    on("mnuEditDelReport", &MainCommands::msDeleteReport);
    on("menuPopupReportDel", &MainCommands::msDeleteReport);
    on("mnuToolDrawView", &MainCommands::msChangeMamezu);
    on("mnuFileNew", &MainCommands::msNewJob);
    on("mnuFileOpen", &MainCommands::msOpenJob);
    on("mnuFileClose", &MainCommands::msCloseJobCommand);
    on("mnuFileProperties", &MainCommands::msJobInformation);
    on("mnuFileImport", &MainCommands::msImport);
    on("mnuFileExport", &MainCommands::msExport);
    on("mnuFileOutput", &MainCommands::msFileOutput);
    on("mnuFileContinuationPrint", &MainCommands::msContinuousPrint);
    on("mnuFilePrint", &MainCommands::msPrint);
    const char* backups[] = {"mnuToolBackup", "mnuToolSelectBackup", "mnuToolRicovery",
                             "mnuToolSelectRicovery"};
    for (int i = 0; i < 4; ++i)
        QObject::connect(w.item(backups[i]), &QAction::triggered, c, [c, i] {
            guarded([c, i] {
                if (c->m_w.mfEndFormEdit())
                    c->msBackup(i);
            });
        });
    // A command that opens a window over the sheet ends what is typed
    // there first: nothing opens over a refused place.
    auto simple = [&w, c](const char* name, std::function<void()> fn) {
        if (QAction* a = w.item(name))
            QObject::connect(a, &QAction::triggered, c, [c, fn] {
                guarded([c, &fn] {
                    if (c->m_w.mfEndEditHere())
                        fn();
                });
            });
    };
    simple("mnuFileDelete", [] { shell::jobServices().showDeleteJob(); });
    simple("mnuToolMaster", [c] { c->msMasterUpdate(); });
    simple("mnuToolCompany", [] { shell::jobServices().showCompany(); });
    simple("mnuToolSubCompany", [] { shell::jobServices().showSubcontractors(); });
    simple("mnuToolPictureView", [c] { c->msPictureView(); });
    simple("mnuToolDbMain", [] {
        // A program that cannot be started gives no message.
        process::startDetached(Mod_Main::gPhotoProductDir + "/PhotoMain.exe", {});
    });
    simple("mnuToolImageManager", [] { process::openDocument(QDir::homePath().toStdString()); });
    simple("mnuHelpOpen", [c] { c->msHelp(); });
    simple("mnuHelpAbout", [] { frmAbout::show(); });
    simple("mnuToolsOptions", [&w] {
        frmOptions options(&w);
        shell::runModal(options);
        w.msShowMoveMode();
    });
    // The options dialog chooses its folders with the folder picker.
    frmOptions::setFolderPicker(
        [](const std::string& start, const std::string& title, bool allowCreate) {
            frmSelectFolder::gfFormShow(start, title, allowCreate);
            return frmSelectFolder::gstrPath;
        });
}

// --- report tree commands -------------------------------------------------

void MainCommands::msRenameNode()
{
    shell::TreeNode* node = m_w.m_tree->SelectedItem();
    if (!node)
        return;
    if (node->Key() == "A000") {
        forms::MsgBox("工事提出書類一覧表の名前は変更出来ません。", forms::vbInformation,
                      "名前変更");
        return;
    }
    if (!node->Parent())
        return;                                         // the root keeps its name
    node->setFlags(node->flags() | Qt::ItemIsEditable); // before the edit is watched: a change
    m_editNode = node;
    m_editOld = node->Text();
    m_w.m_tree->editItem(node, 0);
}

void MainCommands::afterLabelEdit(QTreeWidgetItem* item)
{
    if (!m_editNode || item != m_editNode)
        return;
    shell::TreeNode* node = m_editNode;
    m_editNode = nullptr;
    {
        const QSignalBlocker quiet(m_w.m_tree);
        node->setFlags(node->flags() & ~Qt::ItemIsEditable);
    }
    const std::string text = node->Text();
    if (text.empty()) {
        const QSignalBlocker quiet(m_w.m_tree);
        node->setText(m_editOld);
        return;
    }
    const short n = mod_ReportTree::gfFindReportNode(node->Key());
    if (n > 0) {
        mod_ReportTree::gReportNodes[n].TREE_TEXT = text;
        shell::jobServices().gfUpdateReportTree();
        shell::jobServices().gsRefreshTeisyutuList(Mod_Main::gEntRecNo, Mod_Main::gConRecNo);
    }
}

void MainCommands::msToggleComplete()
{
    shell::TreeNode* node = m_w.m_tree->SelectedItem();
    if (!node)
        return;
    if (node->Key() == "A000") {
        forms::MsgBox("工事提出書類一覧表に完了チェックマークはつけれません。",
                      forms::vbInformation, "完了チェックマーク");
        return;
    }
    if (mod_ReportTree::gfToggleReportComplete(frmMain::gReportKey) != 0)
        return;
    shell::jobServices().gfUpdateReportTree();
    m_w.gsFileReOpen();
    if (!gCurForm)
        return;
    const bool complete = mod_ReportTree::gfIsReportComplete(frmMain::gReportKey);
    gCurForm->form()->setEnabled(!complete);
    forms::gfMsgWarning(complete ? "レポートをロックしました。"
                                 : "レポートのロックを解除しました。",
                        m_w.windowTitle().toStdString());
}

void MainCommands::msAddBySelection()
{
    mod_ReportTree::gsInitReportList(1);
    gNewBukyokuCode = Mod_Main::gBukyokuCode;
    gNewPicEntRecNo = Mod_Main::gPicEntRecNo;
    gNewEntName = Mod_Main::gEntName;
    gNewPicConRecNo = Mod_Main::gPicConRecNo;
    Mod_Wizard::gNewConName = Mod_Main::gConName;
    gWizardStep = 1;
    gWizardMode = 2;
    for (;;) {
        switch (gWizardStep) {
        case 1:
            abandonUnless(frmSelectReport::gsFormShow(true));
            break;
        case 2:
            abandonUnless(frmConfirmationReport::gsFormShow(true));
            break;
        case -1:
            m_w.gsFileReOpen();
            shell::jobServices().gsRefreshTeisyutuList(Mod_Main::gEntRecNo, Mod_Main::gConRecNo);
            m_w.msChangeReport();
            return;
        default:
            return;
        }
    }
}

void MainCommands::msAddPage()
{
    std::string& key = frmMain::gReportKey;
    if (key.empty())
        return;
    if (key == "A000") {
        forms::MsgBox("現在表示中のレポートは追加できません", forms::vbOKCancel, "レポート追加");
        return;
    }
    if (forms::MsgBox("現在表示中のレポートを追加します", forms::vbYesNo + forms::vbInformation,
                      "レポート追加(単独)") != forms::vbYes)
        return;
    key = mod_ReportTree::gfAddPageNode(*m_w.m_tree, key);
    if (key.empty()) {
        forms::MsgBox("追加に失敗しました。", forms::vbOKOnly, forms::applicationTitle());
        return;
    }
    m_w.gsFileReOpen();
    shell::jobServices().gsRefreshTeisyutuList(Mod_Main::gEntRecNo, Mod_Main::gConRecNo);
    m_w.msChangeReport();
}

void MainCommands::msDeleteReport()
{
    const std::string key = frmMain::gReportKey;
    if (key.empty())
        return;
    if (key == "A000") {
        forms::MsgBox("現在表示中のレポートは削除できません", forms::vbOKCancel, "レポート削除");
        return;
    }
    if (forms::MsgBox("現在表示中のレポートを削除します", forms::vbYesNo + forms::vbInformation,
                      "レポート削除") != forms::vbYes)
        return;
    m_w.msCloseCurrent(true); // the sheet goes with whatever its form held
    mod_ReportTree::gfDeleteReportNode(key); // reports its own failure
    m_w.gsFileReOpen();
    shell::jobServices().gsRefreshTeisyutuList(Mod_Main::gEntRecNo, Mod_Main::gConRecNo);
    m_w.msSelectChecklist();
}

void MainCommands::msChangeMamezu()
{
    using namespace mod_ReportTree;
    if (!sketchAvailable())
        return;
    short n = gfFindReportNode(frmMain::gReportKey);
    if (n < 1)
        return;
    const ReportNode r = gReportNodes[n];
    if (r.様式枝番号 <= -2001)
        return;
    if (r.豆図番号.empty()) {
        forms::gfMsgWarning("指定したレポートに豆図はありません", "豆図変更");
        return;
    }
    const SketchColumn* column = nullptr;
    for (const SketchColumn& c : kSketchColumns)
        if (c.number == r.様式番号)
            column = &c;
    if (!column)
        return;
    if (forms::gfMsgYesNo("豆図のみ変更しますか？\r\n項目名称及び規格値は変更されません。",
                          "豆図変更") != forms::vbYes)
        return;
    shell::gstrSelMamezuNo = r.豆図番号;
    shell::sketchServices().showCatalog("豆図変更");
    const std::string chosen = shell::gstrSelMamezuNo;
    n = gfFindReportNode(frmMain::gReportKey);
    ReportNode& node = gReportNodes[n];
    node.豆図番号 = chosen;
    const auto cut = node.TREE_TEXT.find("(X");
    if (cut != std::string::npos)
        node.TREE_TEXT = node.TREE_TEXT.substr(0, cut);
    long edaNo = node.様式枝番号;
    shell::sketchServices().gfCopyMasterMamezu(node.管理番号, chosen, column->table, column->column,
                                               edaNo);
    m_w.msChangeReport();
    shell::jobServices().gfUpdateReportTree();
    m_w.gsFileReOpen();
    shell::jobServices().gsRefreshTeisyutuList(Mod_Main::gEntRecNo, Mod_Main::gConRecNo);
}

// --- job, exchange and tool commands --------------------------------------

void MainCommands::msNewJob()
{
    if (!m_w.mfReleaseForm())
        return;
    const bool linked = Mod_Main::gPhotoLinked;
    mod_ReportTree::gsInitReportList(1);
    gsClearNewJob();
    gWizardMode = 1;
    gWizardStep = 1;
    for (;;) {
        switch (gWizardStep) {
        case 1:
            gNewBukyokuCode = -1;
            shell::jobServices().showNewJobDialog(linked, gNewJob, gWizardStep);
            break;
        case 2:
            abandonUnless(frmSelectReport::gsFormShow(false));
            break;
        case 3:
            if (linked)
                abandonUnless(frmConfirmationReport::gsFormShow(false));
            else
                shell::sketchServices().showWizardStep();
            break;
        case 4:
            if (linked)
                return;
            abandonUnless(frmConfirmationReport::gsFormShow(false));
            break;
        case -1:
            // The new job shows its sheets in the order every later opening
            // reads them in (by sheet type, then key), not in the order they
            // were picked in.
            shell::jobServices().gfLoadReportTree(Mod_Main::gEntRecNo, Mod_Main::gConRecNo);
            m_w.msSetMenuState();
            mod_ReportTree::gsShowReportTree(2, frmMain::gTreeFilter, *m_w.m_tree);
            m_w.msShowJobLabels();
            m_w.msSelectChecklist();
            return;
        default:
            return;
        }
    }
}

void MainCommands::msOpenJob()
{
    if (!m_w.mfReleaseForm())
        return;
    shell::jobServices().showOpenJob();
    m_w.msSetMenuState();
    m_w.msShowJobTree();
}

void MainCommands::msCloseJobCommand()
{
    if (!m_w.mfReleaseForm())
        return;
    m_w.msCloseJob();
    m_w.msSetMenuState();
    Mod_LaunchApp::gsCloseLaunchedApps();
    m_w.msShowJobLabels();
}

void MainCommands::msJobInformation()
{
    shell::jobServices().showJobInformation(false);
    shell::jobServices().gfUpdatePicConstruction();
    m_w.msShowJobLabels();
}

// The sheet on screen is left as on any way of leaving (what it holds
// stored, a value the disk refused asked about) before the data file
// changes under it, and the current sheet is shown again from the file
// afterwards: a form kept across the change would show what the file no
// longer holds and write it back over the change when left.
bool MainCommands::mfChangeDataFile(const std::function<void()>& change)
{
    if (!m_w.mfReleaseForm())
        return false;
    change();
    // A change that closed the job, or showed a sheet itself, left the
    // work area as it should be.
    if (!m_w.mfNoJob() && !gCurForm)
        m_w.gsRefreshForm();
    return true;
}

void MainCommands::msImport()
{
    if (!exchangeAvailable())
        return;
    mfChangeDataFile([this] {
        shell::exchangeDialogs().frmFileImport();
        // An import refused, failed or cancelled wrote nothing: the job and
        // its checklist stay as they were, and the failure was told once.
        if (!shell::exchangeDialogs().lastAccepted())
            return;
        m_w.gsFileReOpen();
        shell::jobServices().gsRefreshTeisyutuList(Mod_Main::gEntRecNo, Mod_Main::gConRecNo);
    });
}

void MainCommands::msMasterUpdate()
{
    // The reference values replaced judge the sheet on screen too.
    if (exchangeAvailable())
        mfChangeDataFile([] { shell::exchangeDialogs().frmMTImport(); });
}

void MainCommands::msExport()
{
    if (!exchangeAvailable())
        return;
    if (gCurForm)
        m_w.gsRefreshForm();
    shell::exchangeDialogs().frmFileExport();
}

bool MainCommands::previewOpen()
{
    const auto* state = dynamic_cast<const shell::IPreviewState*>(gCurReport.get());
    return state && state->previewOpen();
}

void MainCommands::afterOutputDialog(bool previewWasOpen)
{
    // Only a preview still open before the dialog is built again: one the
    // user closed stays closed. Its cuts were told when it first opened:
    // the notice after the dialog's output names that output's cuts alone.
    if (previewWasOpen && gCurReport)
        m_w.msReportOutput(shell::omPreview, false);
}

void MainCommands::msFileOutput()
{
    // The shown sheet's typed values are stored first, as for printing: the
    // files are written from the stored records. A sheet the user chose to
    // keep (values its disk refused) stops the output: the files would
    // print other values than the screen shows.
    if (!m_w.mfNoJob() && gCurForm && !m_w.msChangeReport())
        return;
    const bool preview = previewOpen();
    frmFileOutput::show();
    afterOutputDialog(preview);
}

void MainCommands::msContinuousPrint()
{
    if (m_w.mfNoJob())
        return;
    if (gCurForm && !m_w.msChangeReport())
        return;
    const bool preview = previewOpen();
    frmFileContinuationPrint::show();
    afterOutputDialog(preview);
}

void MainCommands::msPrint()
{
    if (m_w.mfNoJob())
        return;
    if (gCurForm && !m_w.msChangeReport())
        return;
    const bool preview = previewOpen();
    frmFilePrint::frmFilePrintShow(frmMain::gReportKey);
    afterOutputDialog(preview);
}

void MainCommands::msBackup(int which)
{
    struct Command
    {
        const char* question;
        const char* declined;
        void (shell::IExchangeDialogs::*dialog)();
    };
    static const Command commands[] = {
        {"バックアップ作成の為、現在使用中のデータを閉じます。", "バックアップを中断します。",
         &shell::IExchangeDialogs::frmBackup},
        {"工事バックアップ作成の為、現在使用中のデータを閉じます。",
         "工事バックアップを中断します。", &shell::IExchangeDialogs::frmSelectBackUp},
        {"バックアップデータ回復の為、現在使用中のデータを閉じます。",
         "バックアップデータ回復を中断します。", &shell::IExchangeDialogs::frmBackKaifuku},
        {"工事バックアップデータ回復の為、現在使用中のデータを閉じます。",
         "工事バックアップデータ回復を中断します。",
         &shell::IExchangeDialogs::frmSelectBackKaifuku},
    };
    if (!exchangeAvailable())
        return; // and the open job stays open
    const Command& c = commands[which];
    // The job a backup closes, opened again when no backup was made: the
    // command then changed nothing.
    const bool backup = which < 2;
    std::string entName = Mod_Main::gEntName, conName = Mod_Main::gConName;
    long entRecNo = Mod_Main::gEntRecNo, conRecNo = Mod_Main::gConRecNo;
    const bool hadJob = !Mod_Main::gConName.empty();
    if (!Mod_Main::gConName.empty()) {
        if (forms::MsgBox(std::string(c.question) + "\r\nよろしいですか？",
                          forms::vbQuestion + forms::vbYesNo,
                          forms::applicationTitle()) != forms::vbYes) {
            forms::MsgBox(c.declined, forms::vbInformation, forms::applicationTitle());
            return;
        }
    }
    // A form whose edits could not be stored, kept at the user's word,
    // keeps the job open: nothing may copy or replace the data under it.
    const bool ran = mfChangeDataFile([&] {
        if (hadJob)
            msCloseJobCommand();
        (shell::exchangeDialogs().*c.dialog)();
        if (backup && hadJob && !shell::exchangeDialogs().lastAccepted() && m_w.mfNoJob()) {
            Mod_Main::gEntName = entName;
            Mod_Main::gConName = conName;
            Mod_Main::gEntRecNo = entRecNo;
            Mod_Main::gConRecNo = conRecNo;
            if (shell::jobServices().gfOpenConstruction(Mod_Main::gEntName, Mod_Main::gEntRecNo,
                                                        Mod_Main::gConName, Mod_Main::gConRecNo) != 0)
                m_w.msCloseJob();
            m_w.msSetMenuState();
            m_w.msShowJobTree();
            m_w.msShowJobLabels();
        }
    });
    if (!ran)
        forms::MsgBox(c.declined, forms::vbInformation, forms::applicationTitle());
}

void MainCommands::msPictureView()
{
    if (!sketchAvailable())
        return;
    QWidget* viewer = shell::sketchServices().showPictureView(&m_w);
    if (!viewer)
        return;
    // The viewer lies over the tree panel, which takes its width.
    viewer->move(m_w.m_treeBase->mapToGlobal(QPoint(0, 0)));
    m_w.m_treeWidth = forms::pixelsToTwips(viewer->width());
    m_w.msResizeControls();
}

void MainCommands::msHelp()
{
    // A help file that is named but missing cannot be shown either.
    if (Mod_Main::gHelpFile.empty() || !QFileInfo::exists(QString::fromStdString(Mod_Main::gHelpFile))) {
        forms::MsgBox(
            "ﾍﾙﾌﾟの目次を表示できません。 このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。",
            forms::vbInformation, m_w.windowTitle().toStdString());
        return;
    }
    process::openDocument(Mod_Main::gHelpFile); // an error of the viewer is ignored
}
