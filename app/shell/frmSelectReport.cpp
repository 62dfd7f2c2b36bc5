/*
 * Lets the user choose a department and tick catalogue entries in a tree, then moves the wizard by
 * the button pressed. The ticks exist twice, in the tree nodes and in the Checked flags of
 * gCatalogNodes, matched by node key; the handlers change the tree and bring the catalogue into
 * line. mstrSelectKey names the node that the subtree and ancestor steps work on, so it has to be
 * set before they run. prepare fills the dialog before it is shown, and leave or closeEvent
 * settles gWizardStep as it closes.
 */
#include "shell/frmSelectReport.h"

#include "core/Mod_Main.h"
#include "input/FromStart.h"
#include "shell/HeadingStrip.h"
#include "shell/Mod_Wizard.h"
#include "shell/ModalRunner.h"
#include "shell/SketchServices.h"
#include "shell/mod_ReportTree.h"
#include "vb/Error.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

using namespace Mod_Wizard;
using namespace mod_ReportTree;

namespace {

// Returns the widget with its own type, so that one expression can name it, store it in a member
// and place it in the grid.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

namespace shell {

void showMasterSketch(QLabel& box, const std::string& mamezuNo)
{
    // Emptied first, so that a missing number or a failed export leaves a blank box and not the
    // sketch of the entry shown before.
    box.clear();
    if (mamezuNo.empty())
        return;
    const std::string folder = Mod_Main::gTempPath + "/";
    ISketchServices& sketch = sketchServices();
    if (sketch.gfExportMasterMamezuFile(mamezuNo, folder) != 0)
        return;
    // The export is given only the folder, so this name has to match the file it writes there:
    // number 12 is looked for as 12.DXF.
    const std::string file = folder + mamezuNo + ".DXF";
    sketch.gfDrawDxfFile(box, file);
    // With an error code, remove does not throw when the file cannot be deleted; the sketch is
    // already drawn by then.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

} // namespace shell

frmSelectReport::frmSelectReport()
{
    setObjectName("frmSelectReport");
    setWindowTitle(QStringLiteral("管理レポート選択"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(shell::newHeadingStrip(this, QStringLiteral("●管理レポートの選択")), 0, 0, 1, 4);

    auto* kouji = named(new QGroupBox(this), "fraKouji");
    auto* kl = new QGridLayout(kouji);
    kl->addWidget(named(new QLabel(QStringLiteral("事業名"), kouji), "lblEnterprise"), 0, 0);
    kl->addWidget(m_txtEnterprise = named(new QLineEdit(kouji), "txtEnterprise"), 0, 1);
    kl->addWidget(named(new QLabel(QStringLiteral("工事名"), kouji), "lblConstruction"), 1, 0);
    kl->addWidget(m_txtConstruction = named(new QLineEdit(kouji), "txtConstruction"), 1, 1);
    grid->addWidget(kouji, 1, 0, 1, 4);

    grid->addWidget(
        named(new QLabel(QStringLiteral("①提出部局を選択してください。"), this), "Label1_0"), 2, 0,
        1, 2);
    grid->addWidget(named(new QLabel(QStringLiteral("部　局"), this), "lblBukyoku"), 3, 0);
    grid->addWidget(m_cmbBukyoku = named(new QComboBox(this), "cmbBukyoku"), 3, 1);
    grid->addWidget(
        named(new QLabel(QStringLiteral("②作成する管理レポート選択"), this), "Label1_1"), 4, 0, 1,
        2);
    grid->addWidget(
        named(new QLabel(
                  QStringLiteral("左の対象レポートリストの□欄にチェックマークをつけてください。"),
                  this),
              "Label1_2"),
        5, 0, 1, 4);
    grid->addWidget(named(new QLabel(QStringLiteral("対象レポート"), this), "lblTreeView"), 6, 0);
    m_tree = named(new shell::TreeView(this), "treReportTree");
    // The tree spans rows 7 to 10 in columns 0 and 1; the sketch, the folder box and the two rows
    // of tick buttons stand beside it in columns 2 and 3. A row added there needs a larger span
    // here.
    grid->addWidget(m_tree, 7, 0, 4, 2);
    m_picDraw = named(new QLabel(this), "picDraw");
    m_picDraw->setMinimumSize(160, 120);
    grid->addWidget(m_picDraw, 7, 2, 1, 2);
    grid->addWidget(
        m_chkFolder = named(new QCheckBox(QStringLiteral("フォルダー単位追加"), this), "chkFolder"),
        8, 2, 1, 2);
    grid->addWidget(m_cmdAllCheck =
                        named(new QPushButton(QStringLiteral("全ﾁｪｯｸ"), this), "cmdAllCheck"),
                    9, 2);
    grid->addWidget(
        m_cmdAllClear = named(new QPushButton(QStringLiteral("全ｸﾘｱ"), this), "cmdAllClear"), 9, 3);
    grid->addWidget(m_cmdChildCheck = named(new QPushButton(QStringLiteral("階層以下ﾁｪｯｸ"), this),
                                            "cmdChildCheck"),
                    10, 2);
    grid->addWidget(m_cmdChildClear = named(new QPushButton(QStringLiteral("階層以下ｸﾘｱ"), this),
                                            "cmdChildClear"),
                    10, 3);
    grid->addWidget(m_cmdReturn = named(new QPushButton(QStringLiteral("戻る"), this), "cmdReturn"),
                    11, 1);
    grid->addWidget(m_cmdOK = named(new QPushButton(QStringLiteral("次へ"), this), "cmdOK"), 11, 2);
    grid->addWidget(
        m_cmdCancel = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "cmdCancel"), 11, 3);

    // Takes a reference to the tree, so the tree must exist first. On destruction the member goes
    // before QDialog's children do, so the tree outlives it.
    m_checks = std::make_unique<shell::CheckTree>(
        *m_tree, [this](shell::TreeNode* n) { treReportTree_NodeCheck(n); });
    connect(m_tree, &shell::TreeView::MouseUp, this, [this] { m_checks->mouseUpPass(true); });
    connect(m_tree, &shell::TreeView::NodeClick, this, &frmSelectReport::treReportTree_NodeClick);
    // Notes in the catalogue whether a node is open. An index below 1 means that no entry has the
    // node's key, and nothing is written.
    auto keepExpanded = [](shell::TreeNode* n) {
        const short c = gfFindCatalogNode(n->Key());
        if (c >= 1)
            gCatalogNodes[c].Expanded = n->Expanded();
    };
    connect(m_tree, &shell::TreeView::Expand, this, keepExpanded);
    connect(m_tree, &shell::TreeView::Collapse, this, keepExpanded);
    // activated comes only from the user's choice, so setting the index in prepare does not run
    // the handler.
    connect(m_cmbBukyoku, &QComboBox::activated, this, &frmSelectReport::cmbBukyoku_Click);
    connect(m_chkFolder, &QCheckBox::toggled, this, [](bool on) { gAddByFolder = on; });
    connect(m_cmdAllCheck, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(m_cmdAllClear, &QPushButton::clicked, this, [this] { setAll(false); });
    connect(m_cmdChildCheck, &QPushButton::clicked, this, [this] {
        selectedSubtree(true);
        selectedAncestors(true);
        applyOkRule();
    });
    // Clearing works downwards only: the ancestors keep their ticks, unlike in the ticking handler
    // above, which also ticks them.
    connect(m_cmdChildClear, &QPushButton::clicked, this, [this] {
        selectedSubtree(false);
        applyOkRule();
    });
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { leave(1); });
    connect(m_cmdReturn, &QPushButton::clicked, this, [this] { leave(2); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { leave(0); });
}

long frmSelectReport::gsFormShow(bool ablnFlag)
{
    return shell::runPrepared<frmSelectReport>(ablnFlag);
}

void frmSelectReport::prepare(bool ablnFlag)
{
    // Set directly as well, because toggled is not sent when the box is already unchecked, and a
    // true from an earlier run would stay.
    gAddByFolder = false;
    m_chkFolder->setChecked(false);
    m_chkFolder->setVisible(ablnFlag);
    m_tree->setImageList(shell::reportTreeImages());
    m_tree->setCheckBoxes(true);
    shell::sketchServices().gsInitDxfKeywords();
    // Codes 1 to 4 take rows 0 to 3, hence the code less 1 below and the index plus 1 in
    // cmbBukyoku_Click. Rows are appended, so a second call on the same dialog would double them.
    for (int code = 1; code <= 4; ++code)
        m_cmbBukyoku->addItem(QString::fromStdString(bukyokuName(code)));
    // A combo box selects its first item by itself when items are added to an empty list; -1 shows
    // that no department is chosen yet.
    m_cmbBukyoku->setCurrentIndex(-1);
    // Without a valid code the tree stays unfilled and the tick buttons are off until the user
    // picks a department.
    if (gNewBukyokuCode >= 1 && gNewBukyokuCode <= 4) {
        m_cmbBukyoku->setCurrentIndex(gNewBukyokuCode - 1);
        fillTree();
        enableChecks(true);
    } else {
        enableChecks(false);
    }
    m_cmdOK->setEnabled(false);
    m_txtEnterprise->setText(QString::fromStdString(gNewEntName));
    m_txtConstruction->setText(QString::fromStdString(Mod_Wizard::gNewConName));
    // The names read from their start, as long as they are.
    for (QLineEdit* box : {m_txtEnterprise, m_txtConstruction}) {
        box->setReadOnly(true);
        box->setCursorPosition(0);
        input::showFromStart(*box);
    }
    const bool first = gWizardStep == 0;
    m_cmdReturn->setVisible(!first);
    m_cmdOK->setText(first ? QStringLiteral("ＯＫ") : QStringLiteral("次へ"));
    // In this mode the department is fixed and there is no way back, whatever the step; it must
    // come after the line that shows the return button by step.
    if (gWizardMode == 2) {
        m_cmbBukyoku->setEnabled(false);
        m_cmdReturn->setVisible(false);
    }
    // Has the last word on the OK button, from the ticks now in the tree.
    applyOkRule();
}

void frmSelectReport::fillTree()
{
    // Lives to the end of the function and so covers both the filling and adopt.
    shell::CheckTree::Busy busy(*m_checks);
    // Two namespaces hold a variable of this name and both are opened above, so the qualifiers are
    // needed. The copy must precede the filling call.
    mod_ReportTree::gNewConName = Mod_Wizard::gNewConName;
    gfShowReportTreeOpen(1, static_cast<short>(gNewBukyokuCode), *m_tree);
    m_checks->adopt();
    // The remembered key belongs to the earlier tree; kept, it could let the subtree buttons act
    // on a node not picked in this one.
    mstrSelectKey.clear();
}

void frmSelectReport::enableChecks(bool on)
{
    for (QPushButton* b : {m_cmdAllCheck, m_cmdAllClear, m_cmdChildCheck, m_cmdChildClear})
        b->setEnabled(on);
}

void frmSelectReport::cmbBukyoku_Click(int index)
{
    // Choosing the current department again keeps the ticks made so far.
    if (index == -1 || index + 1 == gNewBukyokuCode)
        return;
    // The catalogue carries the result, so ticks made for the former department are cleared there
    // and in the old tree before the new one is filled.
    setAll(false);
    gNewBukyokuCode = index + 1;
    fillTree();
    enableChecks(true);
    applyOkRule();
}

// Finds the node by mstrSelectKey, sets it and everything handed on below it, then copies the
// result to the catalogue. Without a matching node only the copying runs.
void frmSelectReport::selectedSubtree(bool tick)
{
    for (shell::TreeNode* n : m_tree->nodes())
        if (n->Key() == mstrSelectKey) {
            m_checks->setTick(n, tick);
            m_checks->msCheckSubtree(tick, shell::firstChild(n));
        }
    synchronise(tick);
}

void frmSelectReport::selectedAncestors(bool tick)
{
    for (shell::TreeNode* n : m_tree->nodes())
        if (n->Key() == mstrSelectKey)
            m_checks->msCheckAncestors(tick, n);
    synchronise(tick);
}

// Copies one state only: with true, ticked nodes set their entries and the entries of unticked
// nodes stay as they are.
void frmSelectReport::synchronise(bool tick)
{
    for (shell::TreeNode* n : m_tree->nodes()) {
        const short c = gfFindCatalogNode(n->Key());
        if (n->Checked() == tick && c > 0)
            gCatalogNodes[c].Checked = tick;
    }
}

void frmSelectReport::treReportTree_NodeCheck(shell::TreeNode* node)
{
    // Must come first, as the two helpers below find their node by this key.
    mstrSelectKey = node->Key();
    const short c = gfFindCatalogNode(mstrSelectKey);
    if (c < 1)
        return;
    gCatalogNodes[c].Checked = node->Checked();
    // Ticking spreads to the ancestors and the subtree, unticking to the subtree alone, so a
    // parent can stay ticked above a cleared child.
    if (node->Checked()) {
        node->setExpanded(true);
        selectedAncestors(true);
        selectedSubtree(true);
    } else {
        selectedSubtree(false);
    }
    applyOkRule();
}

void frmSelectReport::treReportTree_NodeClick(shell::TreeNode* node)
{
    if (!node)
        return;
    // Kept even when the node has no catalogue entry; the subtree buttons use it. The sketch then
    // stays as it was.
    mstrSelectKey = node->Key();
    const short c = gfFindCatalogNode(mstrSelectKey);
    if (c < 1)
        return;
    shell::showMasterSketch(*m_picDraw, gCatalogNodes[c].豆図番号);
}

void frmSelectReport::setAll(bool tick)
{
    for (shell::TreeNode* n : m_tree->nodes())
        m_checks->setTick(n, tick);
    walkCatalog([tick](short i) {
        ReportNode& e = gCatalogNodes[i];
        // Clearing has no condition, while ticking needs an entry offered for the current
        // department. The range test comes first because the code indexes Bukyoku.
        if (!tick)
            e.Checked = false;
        else if (gNewBukyokuCode >= 1 && gNewBukyokuCode <= 4 && e.Bukyoku[gNewBukyokuCode] &&
                 gfIsOfferedCatalogEntry(i))
            e.Checked = true;
        return true;
    });
    applyOkRule();
}

// Only sheet nodes count: three ticked folders without a ticked sheet leave OK disabled, and one
// ticked sheet enables it.
void frmSelectReport::applyOkRule()
{
    int ticked = 0;
    for (shell::TreeNode* n : m_tree->nodes())
        if (n->Checked() && shell::CheckTree::isSheetNode(*n))
            ++ticked;
    m_cmdOK->setEnabled(ticked > 0);
}

// 1 goes forward, 2 back and 0 cancels. From step 1 these give steps 2, 0 and 0; a cancel leaves
// gWizardMove untouched.
void frmSelectReport::leave(int move)
{
    if (move == 0) {
        gWizardStep = 0;
    } else {
        gWizardMove = move;
        gWizardStep += move == 1 ? 1 : -1;
    }
    // Must be set before close, or closeEvent would take this for a cancel and put the step back
    // to 0.
    m_closingByCode = true;
    close();
}

// Escape is ｷｬﾝｾﾙ: a dialog merely hidden would leave the wizard's step as
// it was and be shown again at once.
void frmSelectReport::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSelectReport::closeEvent(QCloseEvent* event)
{
    if (!m_closingByCode)
        gWizardStep = 0;
    // Reset so that a later close of the same object is judged afresh.
    m_closingByCode = false;
    QDialog::closeEvent(event);
}
