#include "exchange/frmBackup.h"

#include "exchange/mod_BackUpUtil.h"

#include "core/Mod_File.h"
#include "core/Mod_Main.h"
#include "forms/MsgBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <filesystem>

namespace {
const char kTitle[] = "バックアップ作成";

void msShowBackupMessage(const std::string& text)
{
    forms::MsgBox(text, forms::vbInformation, kTitle);
}
} // namespace

frmBackup::frmBackup()
    : FolderDialog(QStringLiteral("バックアップ"), QStringLiteral("バックアップ先ディレクトリ指定"),
                   QStringLiteral("参照"), kTitle, true)
{
    setObjectName("frmBackup");
    const QString captions[] = {QStringLiteral("全体バックアップ"),
                                QStringLiteral("工事単位バックアップ")};
    for (int i = 0; i < 2; ++i) {
        chkBackType[i] = new QCheckBox(captions[i], this);
        chkBackType[i]->setObjectName(QStringLiteral("chkBackType(%1)").arg(i));
        m_top->addWidget(chkBackType[i]);
        connect(chkBackType[i], &QCheckBox::clicked, this, [this, i] { chkBackType_Click(i); });
    }
    chkBackType[0]->setChecked(true);
    txtPath->setText(QString::fromStdString(Mod_Main::gBackupPath));
}

void frmBackup::chkBackType_Click(int index)
{
    chkBackType[index]->setChecked(true);
    chkBackType[1 - index]->setChecked(false);
}

void frmBackup::cmdOK_Click()
{
    if (txtPath->text().isEmpty()) {
        msShowBackupMessage("バックアップ先が指定されていません。");
        return;
    }
    const std::string folder = folderText();
    if (Mod_File::gfCheckPathDrive(folder))
        return;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(folder) / mod_BackUpUtil::kBackupFile, ec)) {
        const int answer = forms::MsgBox(
            "バックアップデータが既に存在しています。\r\n上書きすると前のバックアップデータが消去されます。"
            "\r\n\r\n上書きしますか？",
            forms::vbYesNo + forms::vbQuestion, kTitle);
        if (answer != forms::vbYes) {
            msShowBackupMessage("バックアップを中断します。");
            return;
        }
    }
    long status;
    {
        exchange::WaitCursor wait;
        status = mod_BackUpUtil::gfBackupAllData(folder);
    }
    if (status != 0) {
        msShowBackupMessage("バックアップデータ作成に失敗しました。");
        return;
    }
    msShowBackupMessage("バックアップデータを作成しました。");
    accept();
}
