#include "exchange/frmSelectBackUp.h"

#include "exchange/mod_SelectBackUp.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "forms/MsgBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>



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
    lists->load(Mod_DBIO::gAdoCon);
}

void frmSelectBackUp::cmdOK_Click()
{
    const mod_SelectBackUp::JobSelection selection = lists->selection();
    if (selection.EntRecNo < 0 || selection.ConRecNo < 0) {
        forms::MsgBox("バックアップデータ作成に失敗しました。", forms::vbExclamation, "バックアップ作成");
        return;
    }
    // Written with the dialog out of the way once the template's copy is
    // made; a failure after that leaves it loaded and hidden with its
    // folder and choice for the next opening, one before it on screen.
    if (runBackup(
            mod_SelectBackUp::gfBackupFileName(selection),
            [&](const std::string& folder, const std::function<void()>& copied) {
                return mod_SelectBackUp::gfSelectBackUp(folder, selection, copied);
            },
            true))
        accept();
}
