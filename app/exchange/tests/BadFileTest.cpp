// Every dialog that reads a file the user hands it (the whole and the job
// restore, the master update) refuses a file that is not a sound file of
// ours with its message, and leaves that file and the data file as they
// were, byte for byte.

#include "ExchangeFixture.h"

#include "exchange/mod_BackUpUtil.h"

#include "shell/ModalRunner.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace exchangetest {
namespace {

using BadFileTest = ExchangeDialogsTest;

// Types the folder into the dialog's box as the user leaves it.
void typeFolder(QDialog& d, const fs::path& folder)
{
    auto* path = d.findChild<QLineEdit*>("txtPath");
    ASSERT_TRUE(path);
    path->setText(QString::fromStdString(folder.string()));
    emit path->editingFinished();
}

void pressOK(QDialog& d)
{
    d.findChild<QPushButton*>("cmdOK")->click();
}

TEST_F(BadFileTest, EveryReaderRefusesEveryBadFileAndChangesNothing)
{
    struct Reader
    {
        const char* name;
        void (shell::IExchangeDialogs::*open)();
        std::string file;      // the name the dialog looks for
        const char* good;      // the built file the bad one starts from
        const char* title;     // of the refusal
        std::function<void(QDialog&)> act; // after the folder is typed
    };
    const Reader readers[] = {
        {"whole restore", &shell::IExchangeDialogs::frmBackKaifuku, mod_BackUpUtil::kBackupFile,
         "出来ﾃﾞｰﾀ6.mdb", "バックアップ回復", pressOK},
        // The file is read as soon as it is clicked in the list.
        {"job restore", &shell::IExchangeDialogs::frmSelectBackKaifuku,
         "県道事業工区工事出来形ﾊﾞｯｸｱｯﾌﾟ.mdb", "出来ﾃﾞｰﾀ6.mdb", "バックアップ回復",
         [](QDialog& d) {
             auto* files = d.findChild<QListWidget*>("FilBakuUpList");
             ASSERT_EQ(files->count(), 1);
             files->setCurrentRow(0);
             emit files->itemClicked(files->item(0));
             pressOK(d);
         }},
        {"master update", &shell::IExchangeDialogs::frmMTImport, "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb",
         "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", "マスターデータ更新", pressOK},
    };
    const std::string dataBefore = bytesOf(dataFile);
    for (const auto& r : readers)
        for (const auto& bad : badFiles()) {
            SCOPED_TRACE(std::string(r.name) + ", " + bad.name);
            const fs::path folder = root / "handed";
            fs::remove_all(folder);
            fs::create_directories(folder);
            const fs::path file = folder / r.file;
            fs::copy_file(builtData() / r.good, file);
            if (r.open != &shell::IExchangeDialogs::frmMTImport)
                ASSERT_EQ(runSql(file, "INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '県道');"
                                       "INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES "
                                       "(1, 1, '工区');"),
                          "");
            bad.spoil(file);
            const std::string handed = bytesOf(file);
            prompter.clear();
            prompter.answer(forms::vbYes); // should anything ask
            shell::ModalDriverScope scope([&](QDialog& d) {
                typeFolder(d, folder);
                r.act(d);
                if (d.isVisible())
                    d.reject();
            });
            (shell::exchangeDialogs().*r.open)();
            ASSERT_EQ(prompter.questions().size(), 1u) << messages();
            EXPECT_EQ(prompter.last()->title, r.title);
            EXPECT_NE(prompter.last()->text.find(bad.message), std::string::npos) << messages();
            EXPECT_EQ(bytesOf(file), handed);
            EXPECT_EQ(namesIn(folder), std::set<std::string>{r.file});
            EXPECT_EQ(bytesOf(dataFile), dataBefore);
            EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
        }
}

} // namespace
} // namespace exchangetest
