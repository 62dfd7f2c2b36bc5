// The master update through its dialog: MT豆図 and MT基準値 replaced from a
// master file as they are stored, or not at all.

#include "ExchangeFixture.h"

#include "exchange/frmMTImport.h"

#include "forms/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace exchangetest {
namespace {

class MasterUpdateTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        masterFolder = root / "master";
        fs::create_directories(masterFolder);
        master = masterFolder / "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb";
        fs::copy_file(builtData() / "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", master);
        // A release-12 sketch left empty beside a release-14 one, a name
        // with an apostrophe, a lower limit of 0 and an empty upper limit.
        ASSERT_EQ(runSql(master, "INSERT INTO MT豆図 (豆図番号, 豆図名称, 豆図, 豆図2) VALUES "
                                 "('S1', 'L''型擁壁', NULL, X'30000A53454354494F4E');"
                                 "INSERT INTO MT豆図 (豆図番号, 豆図名称, 豆図, 豆図2) VALUES "
                                 "('S2', '', X'01', X'02');"
                                 "INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 下限, 上限) "
                                 "VALUES (1, 99, '高さ', 0, NULL);"),
                  "");
        ASSERT_EQ(exec("INSERT INTO MT豆図 (豆図番号, 豆図名称) VALUES ('OLD', '前')"), 0);
    }

    // Runs the dialog's OK with the folder box set and the answer given.
    frmMTImport* runOk(const std::string& folder, int answer)
    {
        dialog = std::make_unique<frmMTImport>();
        dialog->txtPath->setText(QString::fromStdString(folder));
        prompter.answer(answer);
        dialog->cmdOK->click();
        return dialog.get();
    }

    std::string masters() { return mastersOf(dataFile); }

    // Both master tables of a file as text; the built master file's own
    // stand-in rows come along, so the update is compared with its source.
    std::string mastersOf(const fs::path& file)
    {
        return queryText(file, "SELECT group_concat(豆図番号 || '|' || 豆図名称 || '|' || "
                                   "ifnull(nullif(hex(豆図), ''), 'null') || '|' || ifnull(nullif(hex(豆図2), ''), 'null'), "
                                   "';') FROM (SELECT * FROM MT豆図 ORDER BY 豆図番号)") +
               "/" +
               queryText(file, "SELECT group_concat(項目 || '|' || ifnull(下限, 'null') || '|' || "
                               "ifnull(上限, 'null'), ';') FROM MT基準値 WHERE 様式番号 = 99") +
               "/" + queryText(file, "SELECT count(*) FROM MT基準値");
    }

    fs::path masterFolder, master;
    std::unique_ptr<frmMTImport> dialog;
};

TEST_F(MasterUpdateTest, ReplacesBothMasterTablesAsStored)
{
    runOk(masterFolder.string() + "/", forms::vbYes);
    const std::string updated = masters();
    EXPECT_EQ(updated, mastersOf(master));
    EXPECT_NE(updated.find("S1|L'型擁壁|null|30000A53454354494F4E;S2||01|02"), std::string::npos);
    EXPECT_NE(updated.find("/高さ|0.0|null/"), std::string::npos);
    EXPECT_EQ(updated.find("OLD|"), std::string::npos);
    EXPECT_EQ(prompter.last()->text,
              "マスターデータが更新されました。\r\n以後に作成される帳票にマスターデータは反映します。");
    EXPECT_EQ(prompter.last()->title, "マスターデータ更新");
    EXPECT_EQ(cliIntegrity(dataFile), "ok");
}

TEST_F(MasterUpdateTest, AFailureAtAnyStatementLeavesTheMastersAsTheyWere)
{
    const std::string before = masters();
    // One statement a row, two deletions and the surrounding steps.
    const int statements = std::stoi(queryText(master, "SELECT (SELECT count(*) FROM MT豆図) + "
                                                       "(SELECT count(*) FROM MT基準値)")) +
                           10;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        prompter.clear();
        Mod_DBIO::gAdoCon->failStatement(n);
        runOk(masterFolder.string(), forms::vbYes);
        if (prompter.last()->title == "マスターデータ更新") {
            EXPECT_GT(n, 4); // two deletions and at least one row of each table
            break;
        }
        EXPECT_EQ(prompter.last()->text, "マスターデータ更新に失敗しました。");
        EXPECT_EQ(masters(), before);
        ASSERT_LT(n, statements);
    }
    Mod_DBIO::gAdoCon->failStatement(0);
}

TEST_F(MasterUpdateTest, RefusedFilesAndAnswersChangeNothing)
{
    const std::string before = masters();
    const std::string masterBytes = bytesOf(master);
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        std::string folder;
        int answer;
        const char* message;
    };
    const Case cases[] = {
        {"empty folder box", [] {}, "", forms::vbYes, "フォルダが指定されていません。"},
        {"no master file", [] {}, "/nonexistent", forms::vbYes, "マスターデータが見つかりません。"},
        {"answer no", [] {}, masterFolder.string(), forms::vbNo, "マスターデータ更新を中止します。"},
        {"newer master file", [this] { runSql(master, "PRAGMA user_version = 7"); },
         masterFolder.string(), forms::vbYes,
         "このファイルは新しいバージョンのプログラムで作成されたため読み込めません。"},
        {"Jet master file",
         [this] { writeBytes(master, std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20)); },
         masterFolder.string(), forms::vbYes,
         "このファイルはWindows版のデータ形式（Jetデータベース）のため読み込めません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        c.prepare();
        runOk(c.folder, c.answer);
        EXPECT_EQ(prompter.last()->text, c.message);
        EXPECT_EQ(masters(), before);
    }
    EXPECT_EQ(dialog->txtPath->text().toStdString(), masterFolder.string());
}

} // namespace
} // namespace exchangetest
