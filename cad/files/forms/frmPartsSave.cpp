/*
 * Shows a modal window that previews the marked figures and writes them to a parts file under a
 * typed name. gfShowForm builds a private engine for the preview, gives it the drawing's settings
 * and a copy of the marked figures, and then blocks until the window closes. The file itself is
 * written from the editor's engine, not from the preview. Both engine pointers are set only for
 * the duration of that call, and cmdOK relies on the editor's one.
 */
#include "forms/frmPartsSave.h"

#include "api/Convert.h"
#include "control/clsCadMain.h"
#include "control/mod_FileCharacter.h"
#include "files/PartsFile.h"
#include "forms/ModalRunner.h"
#include "forms/PartsFolderPicker.h"
#include "forms/PreviewBox.h"
#include "store/clsDataBase.h"
#include "tools/ToolForms.h"
#include "vb/Error.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <filesystem>

namespace cadfilesforms {

namespace {
constexpr int kExclamation = 48, kQuestionYesNo = 4 + 32, kInformation = 64, kYes = 6;
const char* const kTitle = "部品登録";
} // namespace

frmPartsSave::frmPartsSave()
{
    setObjectName("frmPartsSave");
    setWindowTitle(kTitle);
    setModal(true);
    auto* top = new QVBoxLayout(this);
    auto* lblOne = new QLabel("　現在選択されている図形を部品としてファイルに保存します。", this);
    lblOne->setObjectName("lblOne");
    auto* lblTwo = new QLabel("　ファイル名称、および保存先を指定して登録ボタンをクリックして下さい。", this);
    lblTwo->setObjectName("lblTwo");
    top->addWidget(lblOne);
    top->addWidget(lblTwo);

    auto* fraFolder = new QGroupBox("保存先フォルダ選択", this);
    fraFolder->setObjectName("fraFolder");
    auto* f = new QHBoxLayout(fraFolder);
    m_txtFolder = new QLineEdit(fraFolder);
    m_txtFolder->setObjectName("txtFolder");
    auto* cmdFolderSelect = new QPushButton(fraFolder);
    cmdFolderSelect->setObjectName("cmdFolderSelect");
    cmdFolderSelect->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    f->addWidget(m_txtFolder);
    f->addWidget(cmdFolderSelect);
    top->addWidget(fraFolder);

    auto* fraFileName = new QGroupBox("ファイル名称", this);
    fraFileName->setObjectName("fraFileName");
    auto* n = new QHBoxLayout(fraFileName);
    m_txtName = new QLineEdit(fraFileName);
    m_txtName->setObjectName("txtName");
    n->addWidget(m_txtName);
    top->addWidget(fraFileName);

    auto* fraView = new QGroupBox("登録部品データ", this);
    fraView->setObjectName("fraView");
    auto* v = new QHBoxLayout(fraView);
    m_picView = new PreviewBox(240, 180, fraView);
    m_picView->setObjectName("picView");
    v->addWidget(m_picView);
    top->addWidget(fraView);

    auto* fraCommand = new QGroupBox(this);
    fraCommand->setObjectName("fraCommand");
    auto* c = new QHBoxLayout(fraCommand);
    auto* ok = new QPushButton("登録", fraCommand);
    ok->setObjectName("cmdOK");
    auto* cancel = new QPushButton("閉じる", fraCommand);
    cancel->setObjectName("cmdCancel");
    c->addStretch();
    c->addWidget(ok);
    c->addWidget(cancel);
    top->addWidget(fraCommand);

    connect(cmdFolderSelect, &QPushButton::clicked, this, [this] { this->cmdFolderSelect(); });
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { unload(); });
}

frmPartsSave::~frmPartsSave() = default;

long frmPartsSave::gfShowForm(cadcontrol::clsCadMain& root, const std::string& folder)
{
    m_root = &root;
    m_own = makePreviewRoot(*m_picView, root.ui());
    cadapi::Convert& from = *root.clsConvert();
    cadapi::Convert& to = *m_own->clsConvert();
    // The settings are copied before the figures, so the preview already has the drawing's paper,
    // scale, grid and units when zoomAll runs.
    to.setPaperType(from.PaperType());
    to.setIntScaleRate(from.intScaleRate());
    to.setDblGridX(from.dblGridX());
    to.setDblGridY(from.dblGridY());
    to.setIntSnapX(from.intSnapX());
    to.setIntSnapY(from.intSnapY());
    to.setUnitType(from.UnitType());
    to.setPrecision(from.Precision());
    if (QScreen* screen = QApplication::primaryScreen()) {
        // The size has to be settled before the window can be centred: 400 pixels wide on a screen
        // of 1920, it starts at (1920 - 400) / 2 = 760.
        adjustSize();
        const QRect s = screen->geometry();
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
    m_txtFolder->clear();
    m_txtName->clear();
    m_picView->Cls();
    m_txtFolder->setText(QString::fromStdString(cadcontrol::mod_FileCharacter::gfTrimLastBackSlash(folder)));
    root.dataBase().gfCopyMarkFigureToPaste(m_own->dataBase());
    zoomAll(*m_own);
    root.gsSetDefaultMouse();
    // Returns only once the window has closed; until then m_root and m_own must stay, since cmdOK
    // uses m_root without testing it.
    forms::runModal(*this);
    root.gsSetSystemMouse();
    m_own.reset();
    m_root = nullptr;
    return 0;
}

void frmPartsSave::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        unload();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPartsSave::cmdFolderSelect()
{
    gfShowSelectFolder(m_txtFolder->text().toStdString());
    if (!cadfiles::gstrSelectFolder.empty())
        m_txtFolder->setText(QString::fromStdString(cadfiles::gstrSelectFolder));
}

// Each check that fails reports and returns with the window still open, so the user can correct
// the entry. The order matters to the later lines: folder.back() is valid only because an empty
// folder has already been turned away.
void frmPartsSave::cmdOK()
{
    cadapi::UiServices& ui = m_root->ui();
    // Used as typed: the trimming below only tests for a name made of blanks, and blanks around an
    // accepted name are kept.
    const std::string name = m_txtName->text().toStdString();
    if (name.empty()) {
        ui.MsgBox("ファイル名称を入力して下さい。", kExclamation, kTitle);
        return;
    }
    // A name must stay a file in the chosen folder.
    if (m_txtName->text().trimmed().isEmpty() || name.find('/') != std::string::npos || name == "." ||
        name == "..") {
        ui.MsgBox("ファイル名称が不正です。処理を中断します。", kExclamation, kTitle);
        return;
    }
    const std::string folder = cadcontrol::mod_FileCharacter::gfTrimLastBackSlash(m_txtFolder->text().toStdString());
    if (folder.empty()) {
        ui.MsgBox("フォルダ名称が不正です。処理を中断します。", kExclamation, kTitle);
        return;
    }
    // With an error_code the file system tests do not throw, so a path that cannot be examined
    // counts as no folder and gets the message below.
    std::error_code ec;
    // Said before anything is written, with the window kept for another
    // folder: a bare write error would not tell the user what to change.
    if (!std::filesystem::is_directory(folder, ec)) {
        ui.MsgBox("保存先フォルダが見つかりません。\r\n" + folder + "\r\n保存先フォルダを選択し直して下さい。",
                  kExclamation, kTitle);
        return;
    }
    // A folder that still ends in a slash gets no second one: / and bolt give /bolt.prs, /parts
    // and bolt give /parts/bolt.prs.
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + name + ".prs";
    if (std::filesystem::exists(path, ec)) {
        const int answer = ui.MsgBox(
            "同じ名前のファイルが既に存在します。\r\n処理を継続すると以前のファイルは削除されます。\r\nよろしいですか？",
            kQuestionYesNo, kTitle);
        if (answer != kYes) {
            ui.MsgBox("処理を中断します。", kInformation, kTitle);
            return;
        }
        // The old part stays until the new one is written.
    }
    // An answer of 0 closes the window; any other answer, or a vb::Error reported below, keeps it
    // open with its entries.
    try {
        // A write that failed has been reported; the window stays for
        // another try.
        if (cadfiles::gfSavePartsFile(path, *m_root) == 0)
            unload();
    } catch (const vb::Error&) {
        ui.MsgBox("部品ファイル作成時にエラーが発生しました。処理を中断します。", kExclamation, kTitle);
    }
}

// Saving, the close button and Escape all end here with the same dialog code, so that code does
// not tell whether a part was saved; gfShowForm returns 0 in each case.
void frmPartsSave::unload() { done(QDialog::Accepted); }

} // namespace cadfilesforms
