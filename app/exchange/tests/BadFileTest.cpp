// Every dialog that reads a file the user hands it (the whole and the job
// restore, the master update) refuses a file that is not a sound file of
// ours with its message, and leaves that file and the data file as they
// were, byte for byte.

#include "forms/testing/ItemClicks.h"
#include "ExchangeFixture.h"
#include "ado/tests/FileFaults.h"

#include "exchange/mod_BackUpUtil.h"

#include "shell/ModalRunner.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace exchangetest {
namespace {

using BadFileTest = ExchangeDialogsTest;

void pressOK(QDialog& d)
{
    d.findChild<QPushButton*>("cmdOK")->click();
}

// A dialog that reads a file the user hands it.
struct Reader
{
    const char* name;
    void (shell::IExchangeDialogs::*open)();
    std::string file;                  // the name the dialog looks for
    const char* good;                  // the built file the handed one starts from
    const char* title;                 // of the refusal
    std::function<void(QDialog&)> act; // after the folder is typed
    bool listsFolders;                 // a folder of the file's name reaches the reader
};

std::vector<Reader> readers(bool withImport)
{
    std::vector<Reader> r = {
        {"whole restore", &shell::IExchangeDialogs::frmBackKaifuku, mod_BackUpUtil::kBackupFile,
         "出来ﾃﾞｰﾀ6.mdb", "バックアップ回復", pressOK, true},
        // The file is read as soon as it is clicked in the list.
        {"job restore", &shell::IExchangeDialogs::frmSelectBackKaifuku,
         "県道事業工区工事出来形ﾊﾞｯｸｱｯﾌﾟ.mdb", "出来ﾃﾞｰﾀ6.mdb", "バックアップ回復",
         [](QDialog& d) {
             auto* files = d.findChild<QListWidget*>("FilBakuUpList");
             ASSERT_EQ(files->count(), 1);
             ASSERT_TRUE(formstest::clickItem(*files, files->item(0)));
             // Told, the dialog stays for another file of the folder.
             EXPECT_TRUE(d.isVisible());
             EXPECT_EQ(files->count(), 1);
             EXPECT_FALSE(d.findChild<QPushButton*>("cmdOK")->isEnabled());
             pressOK(d);
         },
         false},
        {"master update", &shell::IExchangeDialogs::frmMTImport, "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb",
         "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", "マスターデータ更新", pressOK, true},
    };
    // The exchange file is read as soon as its folder is typed.
    if (withImport)
        r.insert(r.begin(), {"import", &shell::IExchangeDialogs::frmFileImport, "出来形エクスポート.mdb",
                             "ExportTemplate.mdb", "インポート", [](QDialog&) {}, true});
    return r;
}

// A fresh folder holding the reader's file made from its good one, with a
// project and a job in a data file.
fs::path handedFile(const fs::path& root, const Reader& r)
{
    const fs::path file = handedCopy(root, r.file, r.good);
    if (std::string(r.good) == "出来ﾃﾞｰﾀ6.mdb") {
        EXPECT_EQ(runSql(file, "INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '県道');"
                               "INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES "
                               "(1, 1, '工区');"),
                  "");
    }
    return file;
}

// Opens the reader's dialog, types the folder of `file` and acts as its
// row says; any dialog still open is closed.
void runReader(const Reader& r, const fs::path& file)
{
    driveDialog(
        [&](QDialog& d) {
            typeFolder(d, file.parent_path());
            r.act(d);
        },
        r.open);
}

TEST_F(BadFileTest, EveryReaderRefusesEveryBadFileAndChangesNothing)
{
    const std::string dataBefore = bytesOf(dataFile);
    for (const auto& r : readers(false))
        for (const auto& bad : badFiles()) {
            SCOPED_TRACE(std::string(r.name) + ", " + bad.name);
            const fs::path file = handedFile(root, r);
            const fs::path folder = file.parent_path();
            bad.spoil(file);
            const std::string handed = bytesOf(file);
            prompter.clear();
            prompter.answer(forms::vbYes); // should anything ask
            runReader(r, file);
            ASSERT_EQ(prompter.questions().size(), 1u) << messages();
            EXPECT_EQ(prompter.last()->title, r.title);
            EXPECT_NE(prompter.last()->text.find(bad.message), std::string::npos) << messages();
            EXPECT_EQ(bytesOf(file), handed);
            EXPECT_EQ(namesIn(folder), std::set<std::string>{r.file});
            EXPECT_EQ(bytesOf(dataFile), dataBefore);
            EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
        }
}

// A whole backup whose masters lack a row the program runs on is refused
// naming the table before the question that the current data are lost.
TEST_F(BadFileTest, AWholeRestoreOfShortMastersIsRefusedBeforeTheQuestion)
{
    const std::string dataBefore = bytesOf(dataFile);
    const Reader whole = readers(false).front();
    ASSERT_EQ(std::string(whole.name), "whole restore");
    for (const char* table : {"MT単位", "MT様式"}) {
        SCOPED_TRACE(table);
        const fs::path file = handedFile(root, whole);
        ASSERT_EQ(runSql(file, std::string("DELETE FROM ") + table), "");
        prompter.clear();
        prompter.answer(forms::vbYes); // should anything ask
        runReader(whole, file);
        ASSERT_EQ(prompter.questions().size(), 1u) << messages();
        EXPECT_EQ(prompter.last()->title, "バックアップ回復");
        EXPECT_NE(prompter.last()->text.find(std::string("表「") + table + "」"), std::string::npos) << messages();
        EXPECT_EQ(bytesOf(dataFile), dataBefore);
    }
}

// The generation of a data file is told by the columns of its process
// report head: a file without that table cannot be told and is refused by
// every reader of data files under the conversion's title, whatever its
// stored layout number; nothing is converted or changed.
TEST_F(BadFileTest, EveryDataFileReaderRefusesAFileWhoseGenerationCannotBeTold)
{
    const std::string dataBefore = bytesOf(dataFile);
    for (const auto& r : readers(true)) {
        if (std::string(r.good) == "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb")
            continue; // the master file holds no job tables
        for (const char* version : {"6", "5"}) {
            SCOPED_TRACE(std::string(r.name) + ", version " + version);
            const fs::path file = handedFile(root, r);
            ASSERT_EQ(runSql(file, std::string("DROP TABLE TK工程報告書_HEAD; PRAGMA user_version = ") +
                                       version),
                      "");
            const std::string handed = bytesOf(file);
            prompter.clear();
            prompter.answer(forms::vbYes); // should anything ask
            runReader(r, file);
            ASSERT_EQ(prompter.questions().size(), 1u) << messages();
            EXPECT_EQ(prompter.last()->title, "データコンバート");
            EXPECT_EQ(prompter.last()->style, forms::vbExclamation);
            EXPECT_EQ(prompter.last()->text,
                      "ファイルバージョンのチェック中に失敗しました。\r\n処理を中断します。");
            EXPECT_EQ(bytesOf(file), handed);
            EXPECT_EQ(namesIn(file.parent_path()), std::set<std::string>{r.file});
            EXPECT_EQ(bytesOf(dataFile), dataBefore);
            EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
        }
    }
}

// A sound file the storage keeps from the reader (another user's file, a
// file another program holds locked, a folder where the file should be) is
// told as what it is: never as damaged, not ours or missing; nothing changes.
TEST_F(BadFileTest, EveryReaderTellsWhatKeepsASoundFileFromItAndChangesNothing)
{
    struct Fault
    {
        const char* name;
        // Holds the fault for as long as the reader reads.
        std::function<std::shared_ptr<void>(const fs::path&)> hold;
        const char* told;                // part of the first message
        std::vector<const char*> wrong;  // words no message may say
        bool folder = false;
    };
    const std::vector<const char*> damagedOrForeign = {"壊れて", "データファイルではありません"};
    const Fault faults[] = {
        // Another user's file of mode 600 was called "not ours".
        {"another user's file",
         [](const fs::path& f) { return std::make_shared<filefaults::Unreadable>(f); },
         "読み取る権限", damagedOrForeign},
        // A sound file under another program's lock was called damaged.
        {"locked by another program",
         [](const fs::path& f) { return std::make_shared<filefaults::ForeignLock>(f); }, "使用中",
         damagedOrForeign},
        // A folder of the backup file's name was called a missing file.
        {"folder in place",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
             return std::shared_ptr<void>();
         },
         "フォルダがあります", {"ファイルがありません", "マスターデータが見つかりません", "壊れて"}, true},
    };
    const std::string dataBefore = bytesOf(dataFile);
    for (const auto& r : readers(true))
        for (const auto& fault : faults) {
            if (fault.folder && !r.listsFolders)
                continue;
            SCOPED_TRACE(std::string(r.name) + ", " + fault.name);
            const fs::path file = handedFile(root, r);
            const fs::path folder = file.parent_path();
            const std::string handed = fault.folder ? std::string() : bytesOf(file);
            prompter.clear();
            prompter.answer(forms::vbYes); // should anything ask
            {
                const std::shared_ptr<void> held = fault.hold(file);
                runReader(r, file);
            }
            ASSERT_FALSE(prompter.questions().empty()) << "nothing said";
            EXPECT_EQ(prompter.questions().front().title, r.title);
            EXPECT_NE(prompter.questions().front().text.find(fault.told), std::string::npos)
                << messages();
            for (const auto& q : prompter.questions())
                for (const char* w : fault.wrong)
                    EXPECT_EQ(q.text.find(w), std::string::npos) << w << " in " << messages();
            if (!fault.folder) {
                EXPECT_EQ(bytesOf(file), handed);
            }
            EXPECT_EQ(namesIn(folder), std::set<std::string>{r.file});
            EXPECT_EQ(bytesOf(dataFile), dataBefore);
            EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
        }
}

} // namespace
} // namespace exchangetest
