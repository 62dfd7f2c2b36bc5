#include "exchange/frmMTImport.h"

#include "exchange/ExchangeFiles.h"
#include "exchange/mod_Convert.h"
#include "exchange/mod_MTImport.h"

#include "ado/Errors.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "forms/MsgBox.h"
#include "vb/Error.h"

#include <QLineEdit>
#include <QLocale>

#include <filesystem>
#include <optional>

namespace {
const char kTitle[] = "マスターデータ更新";
const char kMasterFile[] = "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb";
const char kChecking[] = "マスターデータを確認中です。";
const char kUpdating[] = "マスターデータ更新中です。";

// A failed update is told under the update's title with its cause in words:
// what the storage said, or what the failure means; the data file's masters
// are as they were.
void failed(long status)
{
    const std::string cause = ado::storageFaultNoted()
                                  ? Mod_DBIO::gfStorageFaultText(ado::takeStorageFault())
                                  : Mod_DBIO::gfStatusCauseText(status);
    forms::MsgBox("マスターデータ更新に失敗しました。\r\n" + cause +
                      "\r\nマスターデータは更新されませんでした。",
                  forms::vbExclamation, kTitle);
}
} // namespace

frmMTImport::frmMTImport()
    : FolderDialog(QStringLiteral("ﾏｽﾀｰﾃﾞｰﾀｲﾝﾎﾟｰﾄ"), QStringLiteral("マスターデータディレクトリ指定"),
                   QStringLiteral("..."), "マスターメンテナンス", false)
{
    setObjectName("frmMTImport");
}

void frmMTImport::cmdOK_Click()
{
    if (txtPath->text().isEmpty()) {
        forms::MsgBox("フォルダが指定されていません。", forms::vbInformation, kTitle);
        return;
    }
    const std::string file = (std::filesystem::path(folderText()) / kMasterFile).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        // A folder of the file's name is no missing file.
        forms::MsgBox(std::filesystem::exists(file, ec)
                          ? "マスターデータの場所に同じ名前のフォルダがあります。\r\n（" + file + "）"
                          : std::string("マスターデータが見つかりません。"),
                      forms::vbExclamation, kTitle);
        txtPath->setText(QString::fromStdString(Mod_Main::gBackupPath));
        return;
    }
    auto& shared = Mod_DBIO::gAdoCon;
    if (!shared || !shared->isOpen()) {
        failed(Mod_DBIO::ErrObjectNotSet);
        return;
    }
    // A master file of an earlier layout is read by the columns both have.
    const exchange::FileCheck check = exchange::checkFile(file, *shared, {"MT豆図", "MT基準値"});
    if (check.kind != exchange::FileKind::Current && check.kind != exchange::FileKind::Older) {
        forms::MsgBox(exchange::refusalMessage(check), forms::vbExclamation, kTitle);
        return;
    }
    if (forms::MsgBox("現在使用されているマスターデータを更新しようとしています。\r\n"
                      "マスターデータを更新しますか？",
                      forms::vbYesNo + forms::vbQuestion, kTitle) != forms::vbYes) {
        forms::MsgBox("マスターデータ更新を中止します。", forms::vbInformation, kTitle);
        reject();
        return;
    }
    Mod_DBIO::AdoConnection master;
    long status = 0;
    std::optional<mod_MTImport::MasterSketch> broken;
    // The master file's rows are read from tables of the program's own
    // making: whatever its own tables say (WITHOUT ROWID, a CHECK, a key),
    // only rows reach the data file.
    std::unique_ptr<exchange::NewFile> taken;
    {
        exchange::WaitCursor wait;
        mod_Convert::ReadPlan plan;
        plan.tables = {"MT豆図", "MT基準値"};
        mod_Convert::ReadResult read = mod_Convert::gfReadFile(file, Mod_Main::gDataPath, plan);
        if (read.outcome == mod_Convert::ReadResult::Refused) {
            forms::MsgBox(mod_Convert::refusedMessage(read) +
                              "\r\nマスターデータは更新されませんでした。",
                          forms::vbExclamation, kTitle);
            return;
        }
        if (!read.taken()) {
            forms::MsgBox("マスターデータ更新に失敗しました。\r\n" + read.cause +
                              "\r\nマスターデータは更新されませんでした。",
                          forms::vbExclamation, kTitle);
            return;
        }
        taken = std::move(read.file);
        if (Mod_DBIO::gfOpenConnection(master, taken->path()) != 0) {
            failed(ado::ErrProviderFailure);
            return;
        }
        // Every master sketch must read as a drawing before anything is
        // replaced: a sheet made later starts from a copy of it.
        try {
            const auto sketches = mod_MTImport::gfListMasterSketches(*master);
            exchange::Progress progress(kTitle, long(sketches.size()) + 2);
            broken = mod_MTImport::gfFindBrokenSketch(
                *master, sketches, [&progress] { progress.step(kChecking); });
            if (!broken) {
                progress.step(kUpdating);
                status = mod_MTImport::gfImportMaster(*master, *shared);
                progress.step(kUpdating);
            }
        } catch (const vb::Error& e) {
            status = e.number() ? e.number() : -1;
        }
    }
    Mod_DBIO::gfCloseConnection(master);
    if (broken) {
        const auto count = [](double v) {
            return QLocale(QLocale::Japanese).toString(qlonglong(v)).toStdString();
        };
        const std::string what =
            broken->bound.empty()
                ? "は図面として読み込めません。"
                : "は大きすぎるため取り込めません。\r\n（" + broken->bound + " " +
                      count(broken->found) + "、上限 " + count(broken->limit) + "）";
        forms::MsgBox("マスターデータの豆図「" + broken->number + "」（" + broken->column + "）" +
                          what + "\r\nマスターデータは更新されませんでした。",
                      forms::vbExclamation, kTitle);
        return;
    }
    if (status != 0)
        failed(status);
    else
        forms::MsgBox("マスターデータが更新されました。\r\n以後に作成される帳票にマスターデータは反映します。",
                      forms::vbInformation, kTitle);
    accept();
}
