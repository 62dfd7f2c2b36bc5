/*
 * Asks for a folder and backs the whole data file up into it through runBackup, under two tick
 * boxes that are kept exclusive by hand.
 */
#include "exchange/frmBackup.h"

#include "exchange/mod_BackUpUtil.h"

#include "core/Mod_Main.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

frmBackup::frmBackup()
    : FolderDialog(QStringLiteral("バックアップ"), QStringLiteral("バックアップ先ディレクトリ指定"),
                   QStringLiteral("参照"), "バックアップ作成", true)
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
    // A click on the ticked box has just unticked it, so it is ticked again. setChecked emits no
    // clicked, so this does not call itself.
    chkBackType[index]->setChecked(true);
    chkBackType[1 - index]->setChecked(false);
}

void frmBackup::cmdOK_Click()
{
    // On a false answer the dialog stays open with its folder, ready for another try.
    if (runBackup(mod_BackUpUtil::kBackupFile,
                  [](const std::string& folder, const std::function<void()>&) {
                      return mod_BackUpUtil::gfBackupAllData(folder);
                  }))
        accept();
}
