#include "exchange/frmBackKaifuku.h"

#include "exchange/ExchangeFiles.h"
#include "exchange/mod_BackUpUtil.h"
#include "exchange/mod_Convert.h"

#include "ado/Backup.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/frmWorkInfo.h"
#include "forms/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <filesystem>

namespace {
const char kTitle[] = "バックアップ回復";

void msShowRestoreMessage(const std::string& text)
{
    Mod_WorkInfo::gsWorkInfoClose();
    forms::MsgBox(text, forms::vbInformation, kTitle);
}

// A failed restore is told as a failure, in words: what could not be done
// and what the data file is now (the cause line follows from the data
// layer), never the restore's bare status.
void msShowRestoreFailure(long status)
{
    Mod_WorkInfo::gsWorkInfoClose();
    std::string what;
    switch (status) {
    case mod_BackUpUtil::raNoConnection:
        what = "データファイルが開かれていません。";
        break;
    case mod_BackUpUtil::raNotCopied:
        what = "バックアップファイルをデータフォルダに複写できません。現在のデータは元のままです。";
        break;
    case mod_BackUpUtil::raNotSound:
        what = "バックアップファイルを開けないか、内容を読み込めません。現在のデータは元のままです。";
        break;
    case mod_BackUpUtil::raMasters:
        what = "現在のマスターデータを引き継げません。現在のデータは元のままです。";
        break;
    case mod_BackUpUtil::raNotReplaced:
        what = "データファイルを置き換えられません。現在のデータは元のままです。";
        break;
    case mod_BackUpUtil::raNotReopened:
        what = "回復したデータファイルを開けません。元のデータに戻しました。";
        break;
    case mod_BackUpUtil::raLost:
        what = "データファイルを開き直せません。";
        break;
    case mod_BackUpUtil::raRowsRefused:
        what = "バックアップファイルの表「" + mod_BackUpUtil::gfRefusedTable() +
               "」の行が本プログラムの表の決まり（番号の重複、必要な値）に合いません。"
               "現在のデータは元のままです。";
        break;
    default:
        what = "回復を完了できません。";
        break;
    }
    forms::MsgBox("バックアップデータ回復に失敗しました。\r\n" + what, forms::vbExclamation, kTitle);
}
} // namespace

frmBackKaifuku::frmBackKaifuku()
    : FolderDialog(QStringLiteral("バックアップ"), QStringLiteral("バックアップ回復ディレクトリ指定"),
                   QStringLiteral("参照"), kTitle, false)
{
    setObjectName("frmBackKaifuku");
    auto* label1 = new QLabel(QStringLiteral("ご注意"), this);
    label1->setObjectName("Label1");
    auto* label2 =
        new QLabel(QStringLiteral("バックアップ回復は全工事データが回復されますのでご注意下さい。"), this);
    label2->setObjectName("Label2");
    m_top->addWidget(label1);
    m_top->addWidget(label2);
    txtPath->setText(QString::fromStdString(Mod_Main::gBackupPath));
}

void frmBackKaifuku::cmdOK_Click()
{
    if (txtPath->text().isEmpty()) {
        forms::MsgBox("パスが指定されていません。", forms::vbInformation, kTitle);
        return;
    }
    const std::string file =
        (std::filesystem::path(folderText()) / mod_BackUpUtil::kBackupFile).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        // A folder of the file's name is no missing file: the user is told
        // what stands in its place.
        forms::MsgBox(std::filesystem::exists(file, ec)
                          ? "バックアップファイルの場所に同じ名前のフォルダがあります。\r\n（" + file + "）"
                          : std::string("バックアップファイルがありません。"),
                      forms::vbExclamation, kTitle);
        txtPath->setText(QString::fromStdString(Mod_Main::gBackupPath));
        return;
    }
    // From here the dialog is out of the way: a refused or failed restore
    // leaves it loaded and hidden, and the next opening shows it as it was.
    hideForWork();
    // The file is checked, never changed, before the user is asked.
    auto& shared = Mod_DBIO::gAdoCon;
    if (!shared || !shared->isOpen()) {
        msShowRestoreFailure(mod_BackUpUtil::raNoConnection);
        return;
    }
    exchange::FileCheck check;
    {
        exchange::WaitCursor wait;
        check = mod_Convert::checkDataFile(file, *shared);
    }
    if (check.kind != exchange::FileKind::Current && check.kind != exchange::FileKind::Older) {
        exchange::showRefusal(check, kTitle);
        return;
    }
    // A file of an earlier layout is converted before the question, on a
    // private copy beside the data file; the restore reads that copy.
    std::unique_ptr<exchange::NewFile> converted;
    if (check.kind == exchange::FileKind::Older) {
        try {
            exchange::WaitCursor wait;
            converted = mod_Convert::gfConvertDataFile(*shared, file, Mod_Main::gDataPath);
        } catch (const std::exception&) {
            forms::MsgBox("ファイルコンバートに失敗しました。", forms::vbExclamation,
                          "ファイルコンバートエラー");
            return;
        }
    }
    if (forms::MsgBox("バックアップデータを回復すると現在のデータが失われます。\r\n"
                      "バックアップデータを回復しますか？",
                      forms::vbYesNo + forms::vbQuestion, kTitle) != forms::vbYes) {
        forms::MsgBox("バックアップデータ回復を中止します。", forms::vbInformation, kTitle);
        reject();
        return;
    }
    long status;
    {
        exchange::WaitCursor wait;
        Mod_WorkInfo::gsWorkInfoOpen(kTitle, "バックアップデータ回復中です", 10);
        status = mod_BackUpUtil::gfRestoreAllData(converted ? converted->path() : file);
    }
    if (status == mod_BackUpUtil::raNotConverted) {
        Mod_WorkInfo::gsWorkInfoClose();
        forms::MsgBox("ファイルコンバートに失敗しました。", forms::vbExclamation,
                      "ファイルコンバートエラー");
        return;
    }
    if (status != mod_BackUpUtil::raRestored) {
        msShowRestoreFailure(status);
        return;
    }
    msShowRestoreMessage("バックアップデータを回復しました。");
    accept();
}
