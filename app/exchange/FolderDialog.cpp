/*
 * Builds the folder dialog and its variant with a tickable tree, and carries out the backup
 * sequence for dialogs that ask for it. An OK click goes to the derived cmdOK_Click, which may
 * call runBackup; the picker button fills txtPath, and folderText() reads it back for the work.
 * hideForWork and done share one flag that tells a dialog hidden by its work from one that has
 * ended. In the tree variant a tick passes through m_checks and then updateOK.
 */
#include "exchange/FolderDialog.h"

#include "core/Mod_File.h"
#include "forms/MsgBox.h"
#include "shell/CheckTree.h"
#include "shell/TreeView.h"
#include "shell/frmSelectFolder.h"
#include "vb/Error.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace exchange {

namespace {

// No exception may leave a button's handler.
template <class F> void guarded(F f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

FolderDialog::FolderDialog(const QString& caption, const QString& frameCaption,
                           const QString& folderButton, const std::string& pickerTitle,
                           bool newFolderButton)
    : m_pickerTitle(pickerTitle), m_newFolderButton(newFolderButton)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_top = new QVBoxLayout;
    layout->addLayout(m_top);
    auto* frame = new QGroupBox(frameCaption, this);
    frame->setObjectName("fraSample2");
    auto* row = new QHBoxLayout(frame);
    txtPath = new QLineEdit(frame);
    txtPath->setObjectName("txtPath");
    txtPath->setMinimumWidth(320);
    cmdFolder = new QPushButton(folderButton, frame);
    cmdFolder->setObjectName("cmdFolder");
    row->addWidget(txtPath);
    row->addWidget(cmdFolder);
    layout->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName("cmdCancel");
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    // The virtual call is made at click time, so the derived cmdOK_Click answers although the
    // connection is made in the base constructor.
    connect(cmdOK, &QPushButton::clicked, this, [this] { guarded([this] { cmdOK_Click(); }); });
    connect(cmdFolder, &QPushButton::clicked, this,
            [this] { guarded([this] { cmdFolder_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The size is settled before the move, which needs half of it: on a 1920x1040 area at the
    // origin a 400x200 dialog goes to (959,519) - (199,99) = (760,420).
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - rect().center());
    }
}

void FolderDialog::cmdFolder_Click()
{
    frmSelectFolder::gfFormShow(txtPath->text().toStdString(), m_pickerTitle, m_newFolderButton);
    const std::string chosen = frmSelectFolder::folderBoxText(frmSelectFolder::gstrPath);
    // An empty choice leaves the typed folder alone. setText emits no editingFinished, so a dialog
    // that must act on a picked folder connects its own slot to cmdFolder.
    if (!chosen.empty())
        txtPath->setText(QString::fromStdString(chosen));
}

bool FolderDialog::runBackup(const std::string& fileName, const BackupWrite& write,
                             bool hideWhileWriting)
{
    const auto message = [](const char* text) {
        forms::MsgBox(text, forms::vbInformation, "バックアップ作成");
    };
    if (txtPath->text().isEmpty()) {
        message("バックアップ先が指定されていません。");
        return false;
    }
    const std::string folder = folderText();
    if (Mod_File::gfCheckPathDrive(folder))
        return false;
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::path(folder) / fileName;
    // A folder of the file's name cannot be overwritten: the user is told
    // what stands in its place before being asked to overwrite it.
    if (std::filesystem::is_directory(target, ec)) {
        forms::MsgBox("バックアップファイルの場所に同じ名前のフォルダがあります。\r\n（" + target.string() + "）",
                      forms::vbExclamation, "バックアップ作成");
        return false;
    }
    if (std::filesystem::exists(target, ec) &&
        forms::MsgBox("バックアップデータが既に存在しています。\r\n上書きすると前のバックアップデータが消去されます。"
                      "\r\n\r\n上書きしますか？",
                      forms::vbYesNo + forms::vbQuestion, "バックアップ作成") != forms::vbYes) {
        message("バックアップを中断します。");
        return false;
    }
    long status;
    {
        // The inner scope ends the wait pointer before a result message is shown.
        WaitCursor wait;
        status = write(folder, [this, hideWhileWriting] {
            if (hideWhileWriting)
                hideForWork();
        });
    }
    if (status != 0) {
        // A failure is a warning, not information; its cause is told under
        // it (a folder that is not there, a full disk).
        forms::MsgBox("バックアップデータ作成に失敗しました。", forms::vbExclamation, "バックアップ作成");
        return false;
    }
    message("バックアップデータを作成しました。");
    return true;
}

void FolderDialog::hideForWork()
{
    // Set before the outcome is known: if neither accept() nor reject() follows, nothing clears it
    // and it then stands for a failure.
    m_hiddenAfterFailure = true;
    hide();
}

void FolderDialog::done(int r)
{
    // accept() and reject() both end here. The flag is cleared before the base call, whose signals
    // may reach slots that read hiddenAfterFailure().
    m_hiddenAfterFailure = false;
    QDialog::done(r);
}

void FolderDialog::nameCancel(const QString& name, const QString& caption)
{
    cmdCancel->setObjectName(name);
    cmdCancel->setText(caption);
}

std::string FolderDialog::folderText() const
{
    std::string path = txtPath->text().toStdString();
    // Just one separator goes, and a lone one is kept as the root: "/data/" gives "/data",
    // "/data//" gives "/data/", "/" stays.
    if (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

CheckTreeDialog::CheckTreeDialog(const QString& caption, const QString& frameCaption,
                                 const std::string& pickerTitle, bool newFolderButton)
    : FolderDialog(caption, frameCaption, QStringLiteral("参照"), pickerTitle, newFolderButton)
{
    treBase = new shell::TreeView(this);
    treBase->setObjectName("treBase");
    treBase->setImageList(shell::reportTreeImages());
    treBase->setCheckBoxes(true);
    treBase->setMinimumSize(360, 320);
    m_top->addWidget(treBase);
    // The node's own state, on or off, is spread to its subtree before OK is worked out from the
    // whole tree.
    m_checks = std::make_unique<shell::CheckTree>(*treBase, [this](shell::TreeNode* node) {
        if (node->Checked())
            node->setExpanded(true);
        m_checks->msCheckSubtree(node->Checked(), shell::firstChild(node));
        updateOK();
    });
    connect(treBase, &shell::TreeView::MouseUp, this, [this] {
        m_checks->mouseUpPass(false);
        updateOK();
    });
    cmdOK->setEnabled(false);
}

// Defined here, where CheckTree is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
CheckTreeDialog::~CheckTreeDialog() = default;

void CheckTreeDialog::fillTree(const std::function<void(shell::TreeView&)>& fill)
{
    // Held to the end of the function, so it covers adopt() and updateOK() too. If fill throws,
    // those two are skipped; frmFileImport then clears the tree through a second fillTree, which
    // runs them.
    shell::CheckTree::Busy busy(*m_checks);
    fill(*treBase);
    m_checks->adopt();
    updateOK();
}

void CheckTreeDialog::updateOK()
{
    const auto& nodes = treBase->nodes();
    cmdOK->setEnabled(std::any_of(nodes.begin(), nodes.end(),
                                  [](const shell::TreeNode* n) { return n->Checked(); }));
}

WaitCursor::WaitCursor()
{
    // Qt keeps override cursors on a stack, so each one set needs its own restore, also on early
    // returns and exceptions.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace exchange
