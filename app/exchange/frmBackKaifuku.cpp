#include "exchange/frmBackKaifuku.h"

#include "exchange/ExchangeFiles.h"
#include "exchange/mod_BackUpUtil.h"
#include "exchange/mod_Convert.h"

#include "ado/Backup.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/frmWorkInfo.h"
#include "forms/MsgBox.h"
#include "vb/Error.h"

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
// and what the data file is now, with the cause the reading of the backup
// met (else the data layer adds its own), never the restore's bare status.
void msShowRestoreFailure(const mod_BackUpUtil::RestoreResult& result)
{
    const long status = result.status;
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
        what = "バックアップファイルの表「" + result.table +
               "」の行が本プログラムの表の決まり（番号の重複、必要な値）に合いません。"
               "現在のデータは元のままです。";
        break;
    case mod_BackUpUtil::raValueRefused:
        what = "バックアップファイルの値が本プログラムの欄に合いません。現在のデータは元のままです。";
        break;
    case mod_BackUpUtil::raShortMaster:
        what = "バックアップファイルの表「" + result.table +
               "」に本プログラムが使う行が足りません。このファイルでは工事を作成できません。"
               "現在のデータは元のままです。";
        break;
    default:
        what = "回復を完了できません。";
        break;
    }
    if (!result.cause.empty())
        what += "\r\n" + result.cause;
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
        msShowRestoreFailure({mod_BackUpUtil::raNoConnection});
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
    // Masters that would leave the program unable to make a job are refused
    // before the question (the restore itself refuses them again on its copy).
    if (check.kind == exchange::FileKind::Current) {
        std::string table;
        try {
            ado::Connection backup, program;
            backup.Open(file, ado::OpenMode::ReadOnly);
            program.Open((std::filesystem::path(Mod_Main::gDataPath) / "ExportTemplate.mdb").string(),
                         ado::OpenMode::ReadOnly);
            table = mod_BackUpUtil::shortMaster(backup, program);
        } catch (const vb::Error&) {
            // Told by the restore's own reading.
        }
        if (!table.empty()) {
            msShowRestoreFailure({mod_BackUpUtil::raShortMaster, table});
            return;
        }
    }
    // A file of an earlier layout is converted before the question, on a
    // private copy beside the data file; the restore reads that copy.
    std::unique_ptr<exchange::NewFile> converted;
    if (check.kind == exchange::FileKind::Older) {
        mod_Convert::ReadResult read;
        {
            exchange::WaitCursor wait;
            read = mod_Convert::gfConvertDataFile(*shared, file, Mod_Main::gDataPath);
        }
        if (read.outcome == mod_Convert::ReadResult::Refused) {
            forms::MsgBox(mod_Convert::refusedMessage(read), forms::vbExclamation, kTitle);
            return;
        }
        if (!read.taken()) {
            forms::MsgBox("ファイルコンバートに失敗しました。\r\n" + read.cause, forms::vbExclamation,
                          "ファイルコンバートエラー");
            return;
        }
        converted = std::move(read.file);
    }
    if (forms::MsgBox("バックアップデータを回復すると現在のデータが失われます。\r\n"
                      "バックアップデータを回復しますか？",
                      forms::vbYesNo + forms::vbQuestion, kTitle) != forms::vbYes) {
        forms::MsgBox("バックアップデータ回復を中止します。", forms::vbInformation, kTitle);
        reject();
        return;
    }
    mod_BackUpUtil::RestoreResult result;
    {
        exchange::WaitCursor wait;
        Mod_WorkInfo::gsWorkInfoOpen(kTitle, "バックアップデータ回復中です", 10);
        result = mod_BackUpUtil::gfRestoreAllData(converted ? converted->path() : file);
    }
    if (result.status == mod_BackUpUtil::raNotConverted) {
        Mod_WorkInfo::gsWorkInfoClose();
        forms::MsgBox("ファイルコンバートに失敗しました。" + (result.cause.empty() ? std::string() : "\r\n" + result.cause), forms::vbExclamation,
                      "ファイルコンバートエラー");
        return;
    }
    if (result.status != mod_BackUpUtil::raRestored) {
        msShowRestoreFailure(result);
        return;
    }
    msShowRestoreMessage("バックアップデータを回復しました。");
    accept();
}
