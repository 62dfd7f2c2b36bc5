#include "exchange/frmSelectBackKaifuku.h"

#include "exchange/ExchangeFiles.h"
#include "exchange/mod_Convert.h"
#include "exchange/mod_SelectBackKaifuku.h"

#include "ado/Backup.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_File.h"
#include "core/Mod_Main.h"
#include "forms/ListBox.h"
#include "forms/MsgBox.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace {
const char kTitle[] = "バックアップ回復";
const char kFailed[] = "バックアップデータ回復に失敗しました。";

// A failure is told with its cause in words: the refused read or write
// (added under the text), or what the status means; -1 says nothing more.
void msShowKaifukuMessage(const std::string& text, long number)
{
    const bool cause = number != 0 && number != -1 && !ado::storageFaultNoted();
    forms::MsgBox(cause ? text + "\r\n" + Mod_DBIO::gfStatusCauseText(number) : text,
                  forms::vbInformation, kTitle);
}
} // namespace

frmSelectBackKaifuku::frmSelectBackKaifuku()
    : FolderDialog(QStringLiteral("工事バックアップ回復"), QStringLiteral("バックアップ回復ディレクトリ指定"),
                   QStringLiteral("参照"), "工事バックアップ回復", false)
{
    setObjectName("frmSelectBackKaifuku");
    nameCancel(QStringLiteral("cmdExit"), QStringLiteral("キャンセル"));
    auto* files = new QGroupBox(QStringLiteral("バックアップファイル選択"), this);
    files->setObjectName("fraSelectFile");
    FilBakuUpList = new forms::ListBox(files);
    FilBakuUpList->setObjectName("FilBakuUpList");
    (new QVBoxLayout(files))->addWidget(FilBakuUpList);
    m_top->addWidget(files);
    lists = new exchange::JobLists(this, cmdOK);
    m_top->addWidget(lists->frame);
    connect(FilBakuUpList, &forms::ListBox::Click, this, [this] { FilBakuUpList_Click(); });
    // The copy read is the data folder's only while the dialog is open.
    connect(this, &QDialog::finished, this, [this] {
        lists->load(nullptr);
        m_listed.reset();
    });
    connect(txtPath, &QLineEdit::editingFinished, this, [this] { msSetFileList(); });
    txtPath->setText(QString::fromStdString(Mod_Main::gBackupPath.empty() ? Mod_Main::gAppPath
                                                                           : Mod_Main::gBackupPath));
    msSetFileList();
}

frmSelectBackKaifuku::~frmSelectBackKaifuku() = default;

void frmSelectBackKaifuku::msSetFileList()
{
    FilBakuUpList->clear();
    lists->load(nullptr);
    // The whole-data backup's name ends the same way and is listed too.
    const QDir dir(QString::fromStdString(folderText()));
    FilBakuUpList->addItems(dir.entryList({QStringLiteral("*出来形ﾊﾞｯｸｱｯﾌﾟ.mdb")}, QDir::Files | QDir::Hidden, QDir::Name));
}

std::string frmSelectBackKaifuku::chosenFile() const
{
    auto* item = FilBakuUpList->currentItem();
    return item ? (std::filesystem::path(folderText()) / item->text().toStdString()).string()
                : std::string();
}

void frmSelectBackKaifuku::FilBakuUpList_Click()
{
    lists->load(nullptr);
    auto& shared = Mod_DBIO::gAdoCon;
    if (!shared)
        return;
    // The file is checked before its projects are read: a damaged or
    // foreign file gets its own message instead of a failed connection or
    // lists that only fail when restored.
    const std::string path = chosenFile();
    const exchange::FileCheck check = mod_Convert::checkDataFile(path, *shared);
    if (check.kind != exchange::FileKind::Current && check.kind != exchange::FileKind::Older) {
        exchange::showRefusal(check, kTitle);
        return;
    }
    // The lists need the projects and jobs only: those rows are taken from
    // the file as it lies, not from a copy of the whole backup (which OK
    // reads); an older file's two tables have the columns the lists read.
    mod_Convert::ReadPlan plan;
    plan.tables = {"T事業", "T工事"};
    plan.inPlace = true;
    mod_Convert::ReadResult read;
    {
        exchange::WaitCursor wait;
        read = mod_Convert::gfReadFile(path, Mod_Main::gDataPath, plan);
    }
    if (!told(read, "バックアップファイルを読み込めません。"))
        return;
    m_listed = std::move(read.file);
    auto con = std::make_shared<ado::Connection>();
    try {
        con->Open(m_listed->path());
    } catch (const std::exception&) {
        msShowKaifukuMessage("何らかの問題によりバックアップファイルへの接続が出来ませんでした。", -1);
        return;
    }
    // The lists hold the file open while they read it: after a question
    // answered No or a refused OK they still list the file's jobs.
    if (!lists->load(std::move(con)))
        msShowKaifukuMessage(kFailed, -1);
}

bool frmSelectBackKaifuku::told(const mod_Convert::ReadResult& read, const std::string& failed)
{
    if (read.outcome == mod_Convert::ReadResult::Refused)
        forms::MsgBox(mod_Convert::refusedMessage(read), forms::vbExclamation, kTitle);
    else if (!read.taken())
        forms::MsgBox(failed + "\r\n" + read.cause, forms::vbExclamation, kTitle);
    return read.taken();
}

void frmSelectBackKaifuku::cmdOK_Click()
{
    if (txtPath->text().isEmpty()) {
        msShowKaifukuMessage("フォルダが指定されていません。", 0);
        return;
    }
    if (Mod_File::gfCheckPathDrive(folderText()))
        return;
    const std::string path = chosenFile();
    const mod_SelectBackUp::JobSelection backup = lists->selection();
    auto& shared = Mod_DBIO::gAdoCon;
    if (path.empty() || backup.EntRecNo < 0 || backup.ConRecNo < 0 || !shared) {
        msShowKaifukuMessage(kFailed, -1);
        return;
    }
    // The file is checked, never changed, before the user is asked; it is
    // read from its rows in tables of the program's own making (an older
    // one converted so).
    const exchange::FileCheck check = mod_Convert::checkDataFile(path, *shared);
    if (check.kind != exchange::FileKind::Current && check.kind != exchange::FileKind::Older) {
        exchange::showRefusal(check, kTitle);
        return;
    }
    std::unique_ptr<exchange::NewFile> taken;
    {
        mod_Convert::ReadResult read;
        {
            exchange::WaitCursor wait;
            read = mod_Convert::gfReadableCopy(*shared, path, Mod_Main::gDataPath, check.kind);
        }
        if (check.kind == exchange::FileKind::Older && read.outcome == mod_Convert::ReadResult::Failed) {
            forms::MsgBox("ファイルコンバートに失敗しました。\r\n" + read.cause, forms::vbExclamation,
                          "ファイルコンバートエラー");
            return;
        }
        if (!told(read, kFailed))
            return;
        taken = std::move(read.file);
    }
    const std::string read = taken->path();
    mod_SelectBackUp::JobSelection target;
    const long found = mod_SelectBackKaifuku::gfCheckKaifukuTarget(backup, target);
    if (found == -2) {
        msShowKaifukuMessage("同じ名前の事業または工事が複数あるため、バックアップ回復できません。", 0);
        return;
    }
    if (found < 0) {
        msShowKaifukuMessage(kFailed, -1);
        return;
    }
    const std::string question =
        found == 1 ? "「事業：" + backup.EntName + "・工事：" + backup.ConName + "」を発見しました。\r\n" +
                         "バックアップ回復しますと以前の「工事：" + backup.ConName +
                         "」のデータは全て削除されます。\r\nバックアップ回復しますか？"
                   : "「事業：" + backup.EntName + " 工事：" + backup.ConName +
                         "」を新規に追加し、バックアップ回復します。\r\nバックアップ回復しますか？";
    if (forms::MsgBox(question, forms::vbYesNo + forms::vbQuestion, kTitle) != forms::vbYes) {
        msShowKaifukuMessage("バックアップ回復を中断します。", 0);
        return;
    }
    // From the answer Yes the dialog is out of the way: a failure leaves it
    // loaded and hidden (the next opening shows it as it was), and every
    // message below comes with the normal pointer.
    hideForWork();
    long status = 0;
    bool opened = true;
    {
        exchange::WaitCursor wait;
        auto con = std::make_shared<ado::Connection>();
        try {
            con->Open(read);
        } catch (const std::exception&) {
            opened = false;
        }
        if (opened)
            status = mod_SelectBackKaifuku::gfSelectBackKaifuku(*con, found == 1, backup, target);
    }
    taken.reset();
    if (!opened) {
        msShowKaifukuMessage("何らかの問題によりバックアップファイルへの接続が出来ませんでした。", -1);
        return;
    }
    if (status != 0) {
        msShowKaifukuMessage(kFailed, status);
        return;
    }
    msShowKaifukuMessage("バックアップデータを回復しました。", 0);
    accept();
}

