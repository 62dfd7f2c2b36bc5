// The backup and restore dialogs as the main window opens them, through the
// shell's exchange seam, driven by their control names.

#include "ExchangeFixture.h"

#include "exchange/ExchangeDialogs.h"
#include "exchange/mod_BackUpUtil.h"

#include "forms/MsgBox.h"
#include "shell/ExchangeDialogs.h"
#include "shell/ModalRunner.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace exchangetest {
namespace {

// Drives the backup and restore dialogs against real data files in a temporary folder and checks
// what the user is told, which files change and whether the dialog closes. A test first prepares
// the files and queues the prompter's answers, because the messages come up while the modal call
// is still running. It then opens a dialog through the shell's seam, where a driver scope fills
// the folder box and clicks OK, and afterwards reads the recorded messages and compares file bytes
// or rows. The prompter, the data file and the backup folder belong to the fixture and are made
// anew for each test.
class DialogTest : public ExchangeDialogsTest
{
protected:
    // Opens a dialog through the seam, types the folder and presses OK;
    // the names of the dialogs shown and whether OK closed them.
    std::string run(void (shell::IExchangeDialogs::*open)(), const std::string& folder)
    {
        // Filled from inside the driver and read after the modal call returns. A control that
        // isn't found makes ASSERT_TRUE leave just the lambda, so the text stops at the dialog's
        // name and a caller's comparison fails as well.
        std::string shown;
        shell::ModalDriverScope scope([&](QDialog& d) {
            shown += d.objectName().toStdString();
            auto* path = d.findChild<QLineEdit*>("txtPath");
            auto* ok = d.findChild<QPushButton*>("cmdOK");
            ASSERT_TRUE(path && ok);
            path->setText(QString::fromStdString(folder));
            ok->click();
            // click() runs the connected handlers before it returns, so the result already tells
            // whether OK accepted the dialog. A refusal leaves it at something other than Accepted
            // and gives, for example, "frmBackup open".
            shown += d.result() == QDialog::Accepted ? " closed" : " open";
        });
        (shell::exchangeDialogs().*open)();
        return shown;
    }

    fs::path backupFile() const { return backups / mod_BackUpUtil::kBackupFile; }
};

// The row changes between the two backups, so the text that comes back from the restore also
// proves which backup was kept.
TEST_F(DialogTest, BackupChangesAndRestoreFromTheMenuSeam)
{
    ASSERT_EQ(exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, 'バックアップ前')"), 0);
    EXPECT_EQ(run(&shell::IExchangeDialogs::frmBackup, backups.string()), "frmBackup closed");
    EXPECT_EQ(prompter.last()->text, "バックアップデータを作成しました。");

    // A second backup asks before replacing the first; No keeps it.
    ASSERT_EQ(exec("UPDATE T事業 SET ENT_NAME = '変更後'"), 0);
    // Taken after the row was changed but before the second attempt, so a backup written in spite
    // of No would show as different bytes.
    const std::string first = bytesOf(backupFile());
    prompter.answer(forms::vbNo);
    // The trailing slash must still lead to the same file: the overwrite question appears only if
    // the existing backup is found.
    EXPECT_EQ(run(&shell::IExchangeDialogs::frmBackup, backups.string() + "/"), "frmBackup open");
    // Two messages follow the click, the question and then the notice that the backup was stopped,
    // so the question is the last but one.
    EXPECT_EQ(prompter.questions().end()[-2].text,
              "バックアップデータが既に存在しています。\r\n上書きすると前のバックアップデータが消去されます。"
              "\r\n\r\n上書きしますか？");
    EXPECT_EQ(prompter.last()->text, "バックアップを中断します。");
    EXPECT_EQ(bytesOf(backupFile()), first);

    prompter.answer(forms::vbYes);
    EXPECT_EQ(run(&shell::IExchangeDialogs::frmBackKaifuku, backups.string()),
              "frmBackKaifuku closed");
    EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
    EXPECT_EQ(queryText(dataFile, "SELECT ENT_NAME FROM T事業"), "バックアップ前");
    // The restore has to hand back an open shared connection, since the rest of the program goes
    // on using it.
    EXPECT_TRUE(Mod_DBIO::gAdoCon && Mod_DBIO::gAdoCon->isOpen());
}

// The restore's progress window moves through its ten steps.
TEST_F(DialogTest, TheRestoreProgressWindowMoves)
{
    ASSERT_EQ(mod_BackUpUtil::gfBackupAllData(backups.string()), 0);
    // Has to exist before the dialog opens: its zero-interval timer takes samples whenever events
    // are processed during the restore.
    ProgressWatch progress;
    prompter.answer(forms::vbYes);
    EXPECT_EQ(run(&shell::IExchangeDialogs::frmBackKaifuku, backups.string()),
              "frmBackKaifuku closed");
    EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
    EXPECT_TRUE(progress.moved("バックアップ回復"));
    EXPECT_EQ(progress.of("バックアップ回復").back(), 10);
    EXPECT_EQ(Mod_WorkInfo::currentWorkInfo(), nullptr);
}

// A backup of an earlier layout: the user is told it must be converted,
// the conversion runs under its own moving progress window, then the
// question, then the restore under its own. No keeps everything as it was.
TEST_F(DialogTest, AnOlderBackupIsConvertedUnderItsBoxBeforeTheQuestion)
{
    ASSERT_EQ(exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '旧版')"), 0);
    ASSERT_EQ(mod_BackUpUtil::gfBackupAllData(backups.string()), 0);
    // Makes the backup look like an earlier layout: a lower version number and one table missing,
    // which the conversion has to supply.
    ASSERT_EQ(runSql(backupFile(), "PRAGMA user_version = 5; DROP TABLE MT単位;"), "");
    // With the row gone from the current data, finding it later can only come from the backup.
    ASSERT_EQ(exec("DELETE FROM T事業"), 0);
    const std::string box = "選択されたファイルのバージョンが古い為、現在のシステムに合わせてファイルを"
                            "コンバートする必要があります。\r\nＯＫ押してコンバートを実行して下さい。";
    const std::string question =
        "バックアップデータを回復すると現在のデータが失われます。\r\nバックアップデータを回復しますか？";

    const std::string dataBefore = bytesOf(dataFile);
    // Answers are used in the order they are queued: OK goes to the conversion box, No to the
    // restore question.
    prompter.answer(forms::vbOK);
    prompter.answer(forms::vbNo);
    EXPECT_EQ(run(&shell::IExchangeDialogs::frmBackKaifuku, backups.string()),
              "frmBackKaifuku open");
    // Conversion box, question and closing notice. The assertion stops the test here if there are
    // fewer, before the entries are indexed.
    ASSERT_EQ(prompter.questions().size(), 3u);
    EXPECT_EQ(prompter.questions()[0].text, box);
    EXPECT_EQ(prompter.questions()[0].title, "ファイルコンバート");
    EXPECT_EQ(prompter.questions()[0].style, forms::vbInformation);
    EXPECT_EQ(prompter.questions()[1].text, question);
    EXPECT_EQ(prompter.last()->text, "バックアップデータ回復を中止します。");
    EXPECT_EQ(bytesOf(dataFile), dataBefore);
    EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}))
        << "the converted copy is gone";

    // Drops the first round's messages, so the count of three and the indexes below refer to this
    // round alone.
    prompter.clear();
    ProgressWatch progress;
    prompter.answer(forms::vbOK);
    prompter.answer(forms::vbYes);
    EXPECT_EQ(run(&shell::IExchangeDialogs::frmBackKaifuku, backups.string()),
              "frmBackKaifuku closed");
    ASSERT_EQ(prompter.questions().size(), 3u);
    EXPECT_EQ(prompter.questions()[0].text, box);
    EXPECT_EQ(prompter.questions()[1].text, question);
    EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
    EXPECT_TRUE(progress.moved("ファイルコンバート"));
    EXPECT_EQ(progress.of("ファイルコンバート").back(), 141);
    EXPECT_TRUE(progress.moved("バックアップ回復"));
    EXPECT_EQ(queryText(dataFile, "SELECT ENT_NAME FROM T事業"), "旧版");
    // The dropped table must come back with as many rows as the template holds; the check after it
    // rules out that both are merely empty.
    EXPECT_EQ(queryText(dataFile, "SELECT count(*) FROM MT単位"),
              queryText(data / "ExportTemplate.mdb", "SELECT count(*) FROM MT単位"));
    EXPECT_NE(queryText(dataFile, "SELECT count(*) FROM MT単位"), "0");
    EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
}

// Each case spoils a fresh copy of a good data file. Exactly one message, the refusal itself,
// shows that the restore question was never reached.
TEST_F(DialogTest, RestoreRefusesABadBackupBeforeAskingAndChangesNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"Jet header",
         [](const fs::path& f) {
             // The explicit length of 20 keeps the zero bytes: 4 leading bytes, 15 of text and 1
             // closing zero. Built from the bare literal, the string would end at its first byte
             // and be empty. With the padding the file is 2020 bytes long.
             writeBytes(f, std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) +
                               std::string(2000, '\0'));
         },
         "バックアップ回復",
         "このファイルはWindows版のデータ形式（Jetデータベース）のため読み込めません。"},
        {"truncated", [](const fs::path& f) { writeBytes(f, bytesOf(f).substr(0, 5000)); },
         "バックアップ回復", "ファイルが壊れているため読み込めません。"},
        {"newer", [](const fs::path& f) { runSql(f, "PRAGMA user_version = 7"); },
         "バックアップ回復", "このファイルは新しいバージョンのプログラムで作成されたため読み込めません。"},
        {"foreign", [](const fs::path& f) { runSql(f, "PRAGMA application_id = 1"); },
         "バックアップ回復", "このファイルは本プログラムのデータファイルではありません。"},
    };
    // Taken once for the whole loop, so a change made by any case also fails the cases after it.
    const std::string dataBefore = bytesOf(dataFile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The spoiled file of the previous case is still in place, so the copy must be allowed to
        // replace it.
        fs::copy_file(builtData() / "出来ﾃﾞｰﾀ6.mdb", backupFile(),
                      fs::copy_options::overwrite_existing);
        c.spoil(backupFile());
        // Read after the spoiling, because the refusal must leave even a bad backup byte for byte
        // as it was found.
        const std::string backupBefore = bytesOf(backupFile());
        prompter.clear();
        EXPECT_EQ(run(&shell::IExchangeDialogs::frmBackKaifuku, backups.string()),
                  "frmBackKaifuku open");
        ASSERT_EQ(prompter.questions().size(), 1u);
        EXPECT_EQ(prompter.last()->title, c.title);
        EXPECT_EQ(prompter.last()->text, c.message);
        EXPECT_EQ(bytesOf(backupFile()), backupBefore);
        EXPECT_EQ(bytesOf(dataFile), dataBefore);
        // Also catches working files left beside the backup.
        EXPECT_EQ(namesIn(backups), std::set<std::string>{mod_BackUpUtil::kBackupFile});
    }
}

// OK puts the whole restore's dialog out of the way before the file is
// read: a refused file is told over the main window, and the dialog stays
// loaded and hidden, so the next opening shows it with the folder typed;
// a restore that succeeds closes it and the next opening starts anew.
TEST_F(DialogTest, TheWholeRestoreDialogIsHiddenForItsWorkAndShownAgainAfterARefusal)
{
    ASSERT_EQ(mod_BackUpUtil::gfBackupAllData(backups.string()), 0);
    ASSERT_EQ(runSql(backupFile(), "PRAGMA user_version = 7"), "");
    // Differs from the folder typed below, so the text of the box alone tells a new dialog from
    // one that was kept.
    Mod_Main::gBackupPath = (root / "elsewhere").string(); // what a new dialog shows
    std::vector<QDialog*> opened;
    std::vector<std::string> seen;
    shell::ModalDriverScope scope([&](QDialog& d) {
        opened.push_back(&d);
        auto* path = d.findChild<QLineEdit*>("txtPath");
        // Read before anything is typed; otherwise the first opening would also count as "folder
        // kept".
        seen.push_back(path->text().toStdString() == backups.string() ? "folder kept" : "new");
        // Typing happens at the first opening only. The second must succeed with the folder the
        // dialog has kept.
        if (opened.size() == 1)
            path->setText(QString::fromStdString(backups.string()));
        d.findChild<QPushButton*>("cmdOK")->click();
        seen.push_back(d.isVisible() ? "shown" : "hidden");
    });
    shell::exchangeDialogs().frmBackKaifuku();
    EXPECT_FALSE(shell::exchangeDialogs().lastAccepted());
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.last()->text,
              "このファイルは新しいバージョンのプログラムで作成されたため読み込めません。");

    // Undoes the version change that caused the refusal, so the same backup is now accepted.
    ASSERT_EQ(runSql(backupFile(), "PRAGMA user_version = 6"), "");
    prompter.answer(forms::vbYes);
    shell::exchangeDialogs().frmBackKaifuku();
    EXPECT_TRUE(shell::exchangeDialogs().lastAccepted());
    EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], opened[0]) << "the same dialog, not opened anew";

    // Takes over from the driver above for the third opening and rejects the dialog, so no further
    // restore runs.
    shell::ModalDriverScope again([&](QDialog& d) {
        seen.push_back(d.findChild<QLineEdit*>("txtPath")->text().toStdString() == backups.string()
                           ? "folder kept"
                           : "new");
        d.reject();
    });
    shell::exchangeDialogs().frmBackKaifuku();
    // The first two openings add two entries each, the folder state and the visibility after OK;
    // the third adds just its folder state. The final "new" shows that success discarded the kept
    // dialog.
    EXPECT_EQ(seen, (std::vector<std::string>{"new", "hidden", "folder kept", "hidden", "new"}));
}

TEST_F(DialogTest, DialogTextsOfEmptyAndMissingFolders)
{
    struct Case
    {
        // A pointer to member lets one loop open either dialog.
        void (shell::IExchangeDialogs::*open)();
        std::string folder;
        const char* message;
    };
    const Case cases[] = {
        {&shell::IExchangeDialogs::frmBackup, "", "バックアップ先が指定されていません。"},
        {&shell::IExchangeDialogs::frmBackKaifuku, "", "パスが指定されていません。"},
        {&shell::IExchangeDialogs::frmBackKaifuku, "/nonexistent", "バックアップファイルがありません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        prompter.clear();
        run(c.open, c.folder);
        ASSERT_EQ(prompter.questions().size(), 1u);
        EXPECT_EQ(prompter.last()->text, c.message);
    }
    // The backup with no folder given must not fall back to the configured one and write there.
    EXPECT_TRUE(namesIn(backups).empty());
}

// A folder named like the whole backup file: the backup once asked to
// overwrite it and then failed without a cause. Both dialogs tell the folder
// first, ask nothing, stay open, and change no file.
TEST_F(DialogTest, AFolderNamedLikeTheBackupFileIsToldFirst)
{
    fs::create_directories(backupFile());
    const std::string dataBefore = bytesOf(dataFile);
    for (auto open : {&shell::IExchangeDialogs::frmBackup, &shell::IExchangeDialogs::frmBackKaifuku}) {
        prompter.clear();
        // Should a question be asked after all, Yes would let the work go ahead, and the checks on
        // message count and files would show it.
        prompter.answer(forms::vbYes); // an overwrite question, were it asked
        const std::string shown = run(open, backups.string());
        SCOPED_TRACE(shown);
        EXPECT_NE(shown.find(" open"), std::string::npos);
        ASSERT_EQ(prompter.questions().size(), 1u);
        EXPECT_EQ(prompter.last()->text, "バックアップファイルの場所に同じ名前のフォルダがあります。\r\n（" +
                                             backupFile().string() + "）");
        // The mask 0x70 keeps the icon bits of the message style and drops the button bits, so the
        // check holds whichever buttons are shown.
        EXPECT_EQ(prompter.last()->style & 0x70, forms::vbExclamation);
        EXPECT_TRUE(fs::is_directory(backupFile()));
        EXPECT_EQ(bytesOf(dataFile), dataBefore);
        EXPECT_EQ(namesIn(backups), std::set<std::string>{mod_BackUpUtil::kBackupFile});
    }
}

// The two check boxes behave like option buttons: ticking one clears the other, and clicking the
// ticked one leaves it ticked, where a plain check box would clear.
TEST_F(DialogTest, BackupTypeTicksAreExclusive)
{
    shell::ModalDriverScope scope([](QDialog& d) {
        auto* whole = d.findChild<QCheckBox*>("chkBackType(0)");
        auto* job = d.findChild<QCheckBox*>("chkBackType(1)");
        ASSERT_TRUE(whole && job);
        EXPECT_TRUE(whole->isChecked());
        job->click();
        EXPECT_FALSE(whole->isChecked());
        EXPECT_TRUE(job->isChecked());
        job->click();
        EXPECT_TRUE(job->isChecked());
        // Leaves without OK, so no backup is made.
        d.reject();
    });
    shell::exchangeDialogs().frmBackup();
}

} // namespace
} // namespace exchangetest
