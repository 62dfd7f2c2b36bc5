#include "exchange/frmSelectBackUp.h"

#include "exchange/mod_SelectBackUp.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_File.h"
#include "core/Mod_Main.h"
#include "forms/MsgBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace {
const char kTitle[] = "バックアップ作成";

void msShowMessage(const std::string& text)
{
    forms::MsgBox(text, forms::vbInformation, kTitle);
}
} // namespace

frmSelectBackUp::frmSelectBackUp()
    : FolderDialog(QStringLiteral("工事バックアップ作成"), QStringLiteral("バックアップ先ディレクトリ指定"),
                   QStringLiteral("参照"), "工事バックアップ作成", true)
{
    setObjectName("frmSelectBackUp");
    nameCancel(QStringLiteral("cmdExit"), QStringLiteral("キャンセル"));
    lists = new exchange::JobLists(this, cmdOK);
    m_top->addWidget(lists->frame);
    auto* hint = new QGroupBox(QStringLiteral("バックアップ先フォルダ"), this);
    hint->setObjectName("fraBackUpPath");
    auto* label = new QLabel(QStringLiteral("バックアップ先フォルダ+ファイル名称"), hint);
    label->setObjectName("Label1");
    (new QVBoxLayout(hint))->addWidget(label);
    m_top->addWidget(hint);
    txtPath->setText(QString::fromStdString(Mod_Main::gBackupPath));
    lists->load(Mod_DBIO::gAdoCon.get());
}

void frmSelectBackUp::cmdOK_Click()
{
    const mod_SelectBackUp::JobSelection selection = lists->selection();
    if (selection.EntRecNo < 0 || selection.ConRecNo < 0) {
        msShowMessage("バックアップデータ作成に失敗しました。");
        return;
    }
    if (txtPath->text().isEmpty()) {
        msShowMessage("バックアップ先が指定されていません。");
        return;
    }
    const std::string folder = folderText();
    if (Mod_File::gfCheckPathDrive(folder))
        return;
    std::error_code ec;
    if (std::filesystem::exists(
            std::filesystem::path(folder) / mod_SelectBackUp::gfBackupFileName(selection), ec)) {
        if (forms::MsgBox("バックアップデータが既に存在しています。\r\n上書きすると前のバックアップデータが消去されます。"
                          "\r\n\r\n上書きしますか？",
                          forms::vbYesNo + forms::vbQuestion, kTitle) != forms::vbYes) {
            msShowMessage("バックアップを中断します。");
            return;
        }
    }
    long status;
    {
        exchange::WaitCursor wait;
        status = mod_SelectBackUp::gfSelectBackUp(folder, selection);
    }
    if (status != 0) {
        msShowMessage("バックアップデータ作成に失敗しました。");
        return;
    }
    msShowMessage("バックアップデータを作成しました。");
    accept();
}
