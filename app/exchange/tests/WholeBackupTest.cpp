// The whole-data backup and restore: a backup is a complete, checked copy of
// the data file; a restore brings back its jobs and keeps the current
// masters; any failure leaves every file as it was.

#include "ExchangeFixture.h"

#include "exchange/ExchangeFiles.h"
#include "exchange/mod_BackUpUtil.h"

namespace exchangetest {
namespace {

using namespace mod_BackUpUtil;

class WholeBackupTest : public ExchangeTest
{
protected:
    fs::path backupFile() const { return backups / kBackupFile; }

    // A job in the data file, and a master the restore must keep.
    void addJob(const std::string& name)
    {
        ASSERT_EQ(exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '事業')"), 0);
        ASSERT_EQ(exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (1, 1, " +
                       std::string("'") + name + "')"),
                  0);
    }

    std::string count(const fs::path& f, const std::string& table)
    {
        return queryText(f, "SELECT count(*) FROM " + table);
    }
};

// A backup whose masters the program runs on lack a row of the program's
// template (by their keys) is refused naming the table, the data file as it
// was; rows more than the template's, or of the user's own lists, do not
// matter.
TEST_F(WholeBackupTest, ABackupWhoseMastersLackARowIsRefusedNamingTheTable)
{
    addJob("工事");
    struct Case
    {
        const char* name;
        std::string sql;   // on the backup
        std::string table; // refused naming it; "" restored
    };
    const Case cases[] = {
        {"a sheet type", "DELETE FROM MT様式 WHERE 様式番号 = (SELECT max(様式番号) FROM MT様式)", "MT様式"},
        {"a sheet type's table", "DELETE FROM MTテーブル WHERE rowid = (SELECT max(rowid) FROM MTテーブル)",
         "MTテーブル"},
        {"a table renamed", "UPDATE MTテーブル SET テーブル名称 = 'T別' WHERE rowid = (SELECT min(rowid) FROM MTテーブル)",
         "MTテーブル"},
        {"a unit", "DELETE FROM MT単位 WHERE 単位番号 = (SELECT min(単位番号) FROM MT単位)", "MT単位"},
        {"no units", "DELETE FROM MT単位", "MT単位"},
        {"a work kind", "DELETE FROM MT工種2 WHERE rowid = (SELECT max(rowid) FROM MT工種2)", "MT工種2"},
        {"a work kind's symbol", "DELETE FROM MT工種記号 WHERE rowid = (SELECT max(rowid) FROM MT工種記号)",
         "MT工種記号"},
        {"rows more than the program's", "INSERT INTO MT単位 (単位番号, 単位名称) VALUES (999, '余分'); "
                                         "INSERT INTO MT様式 (様式番号, 様式名称) VALUES (999, '余分')",
         ""},
        {"a user list empty", "DELETE FROM MT職員; DELETE FROM MT会社", ""},
        // Not a master: an index the program does not make is never read.
        {"an index of another program", "CREATE INDEX MT単位_別 ON MT単位 (単位名称)", "="},
        // Not a master: a value its column cannot hold is refused as such.
        {"bytes in a number", "INSERT INTO T路床工_BODY (管理番号, 設計値1) VALUES (1, X'00FF')", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(gfBackupAllData(backups.string()), 0);
        ASSERT_EQ(runSql(backupFile(), c.sql), "");
        const std::string before = bytesOf(dataFile);
        const RestoreResult r = gfRestoreAllData(backupFile().string());
        if (c.table.empty()) {
            EXPECT_EQ(r.status, raRestored) << r.cause;
            continue;
        }
        if (c.table == "=") {
            EXPECT_EQ(r.status, raNotSound);
            EXPECT_EQ(bytesOf(dataFile), before);
            continue;
        }
        if (c.table == "-") {
            EXPECT_EQ(r.status, raValueRefused);
            EXPECT_NE(r.cause.find("（T路床工_BODY.設計値1）"), std::string::npos) << r.cause;
            EXPECT_EQ(bytesOf(dataFile), before);
            continue;
        }
        EXPECT_EQ(r.status, raShortMaster);
        EXPECT_EQ(r.table, c.table);
        EXPECT_EQ(bytesOf(dataFile), before);
        ado::Connection backup, program;
        backup.Open(backupFile().string(), ado::OpenMode::ReadOnly);
        program.Open((data / "ExportTemplate.mdb").string(), ado::OpenMode::ReadOnly);
        EXPECT_EQ(shortMaster(backup, program), c.table);
    }
}

TEST_F(WholeBackupTest, BackupIsACheckedCopyAndReplacesAPreviousOneOnlyWhenComplete)
{
    addJob("一回目");
    ASSERT_EQ(gfBackupAllData(backups.string()), 0);
    EXPECT_EQ(cliIntegrity(backupFile()), "ok");
    EXPECT_EQ(queryText(backupFile(), "SELECT 工事名称 FROM T工事"), "一回目");
    EXPECT_EQ(queryText(backupFile(), "PRAGMA user_version"), "6");
    EXPECT_EQ(namesIn(backups), std::set<std::string>{kBackupFile});

    // A second backup that fails at any step keeps the first one whole.
    ASSERT_EQ(exec("UPDATE T工事 SET 工事名称 = '二回目'"), 0);
    const std::string first = bytesOf(backupFile());
    const std::string dataBefore = bytesOf(dataFile);
    struct Fault
    {
        const char* name;
        std::function<void()> arm;
    };
    const Fault faults[] = {
        {"copy", [] { Mod_DBIO::gAdoCon->failStatement(1); }},
        {"check", [] { exchange::failNewFileStatement(1); }},
        {"flush", [] { exchange::failFileStep(exchange::FileStep::Flush, 1); }},
        {"rename", [] { exchange::failFileStep(exchange::FileStep::Rename, 1); }},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        f.arm();
        EXPECT_NE(gfBackupAllData(backups.string()), 0);
        EXPECT_EQ(bytesOf(backupFile()), first);
        EXPECT_EQ(namesIn(backups), std::set<std::string>{kBackupFile});
        EXPECT_TRUE(Mod_DBIO::gAdoCon && Mod_DBIO::gAdoCon->isOpen());
    }
    EXPECT_EQ(bytesOf(dataFile), dataBefore);
    ASSERT_EQ(gfBackupAllData(backups.string()), 0);
    EXPECT_EQ(queryText(backupFile(), "SELECT 工事名称 FROM T工事"), "二回目");
}

TEST_F(WholeBackupTest, RestoreBringsBackTheJobsAndKeepsTheCurrentMasters)
{
    ASSERT_EQ(exec("INSERT INTO MT豆図 (豆図番号, 豆図名称, 豆図) VALUES ('M1', '古い', X'0102')"), 0);
    addJob("バックアップ時");
    ASSERT_EQ(gfBackupAllData(backups.string()), 0);
    // Changes after the backup, and a master update.
    ASSERT_EQ(exec("UPDATE T工事 SET 工事名称 = '変更後'"), 0);
    ASSERT_EQ(exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (2, '後から')"), 0);
    ASSERT_EQ(exec("DELETE FROM MT豆図"), 0);
    ASSERT_EQ(exec("INSERT INTO MT豆図 (豆図番号, 豆図名称, 豆図2) VALUES ('M2', '新しい', X'0A0B')"),
              0);
    ASSERT_EQ(exec("DELETE FROM MT基準値 WHERE 様式番号 <> 2"), 0);
    const std::string masters = count(dataFile, "MT基準値");
    const std::string backupBefore = bytesOf(backupFile());

    ASSERT_EQ(gfRestoreAllData(backupFile().string()).status, raRestored);
    ASSERT_TRUE(Mod_DBIO::gAdoCon && Mod_DBIO::gAdoCon->isOpen());
    EXPECT_EQ(Mod_DBIO::gAdoCon->path(), dataFile.string());
    EXPECT_EQ(queryText(dataFile, "SELECT 工事名称 FROM T工事"), "バックアップ時");
    EXPECT_EQ(count(dataFile, "T事業"), "1");
    EXPECT_EQ(queryText(dataFile, "SELECT group_concat(豆図番号 || 豆図名称 || hex(豆図2)) FROM MT豆図"),
              "M2新しい0A0B");
    EXPECT_EQ(count(dataFile, "MT基準値"), masters);
    EXPECT_EQ(cliIntegrity(dataFile), "ok");
    EXPECT_EQ(bytesOf(backupFile()), backupBefore);
    EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
    // The template is never written.
    EXPECT_EQ(bytesOf(data / "ExportTemplate.mdb"), bytesOf(builtData() / "ExportTemplate.mdb"));
}

TEST_F(WholeBackupTest, AFailedRestoreAtAnyStepChangesNoFile)
{
    addJob("バックアップ時");
    ASSERT_EQ(gfBackupAllData(backups.string()), 0);
    ASSERT_EQ(exec("UPDATE T工事 SET 工事名称 = '変更後'"), 0);
    const std::string dataBefore = bytesOf(dataFile);
    const std::string backupBefore = bytesOf(backupFile());
    const std::string templateBefore = bytesOf(data / "ExportTemplate.mdb");
    struct Fault
    {
        const char* name;
        std::function<void()> arm;
        long status;
    };
    std::vector<Fault> faults = {
        {"copy", [] { exchange::failFileStep(exchange::FileStep::Copy, 1); }, raNotCopied},
        {"check of the new file", [] { exchange::failNewFileStatement(1); }, raNotSound},
        {"flush", [] { exchange::failFileStep(exchange::FileStep::Flush, 1); }, raNotReplaced},
        {"rename", [] { exchange::failFileStep(exchange::FileStep::Rename, 1); }, raNotReplaced},
        {"folder flush after the rename",
         [] { exchange::failFileStep(exchange::FileStep::Flush, 2); }, raNotReplaced},
    };
    // Every statement of carrying the masters into the new file.
    for (int n = 2; n <= 6; ++n)
        faults.push_back({"masters", [n] { exchange::failNewFileStatement(n); }, raMasters});
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        f.arm();
        EXPECT_EQ(gfRestoreAllData(backupFile().string()).status, f.status);
        exchange::failFileStep(exchange::FileStep::Flush, 0);
        exchange::failNewFileStatement(0);
        ASSERT_TRUE(Mod_DBIO::gAdoCon && Mod_DBIO::gAdoCon->isOpen());
        EXPECT_EQ(bytesOf(dataFile), dataBefore);
        EXPECT_EQ(bytesOf(backupFile()), backupBefore);
        EXPECT_EQ(bytesOf(data / "ExportTemplate.mdb"), templateBefore);
        EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
    }
    EXPECT_EQ(gfRestoreAllData(backupFile().string()).status, raRestored);
    EXPECT_EQ(queryText(dataFile, "SELECT 工事名称 FROM T工事"), "バックアップ時");
}

// A sound backup carrying a trigger restored, and the next new job renamed
// every job and deleted the first one's tree. The copy that would become the
// data file is refused however the restore is reached; the data file stays.
TEST_F(WholeBackupTest, ABackupCarryingATriggerIsNeverRestored)
{
    addJob("一件目");
    ASSERT_EQ(exec("INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, TREE_KEY) VALUES (1, 1, 1, 'ROOT')"),
              0);
    ASSERT_EQ(gfBackupAllData(backups.string()), 0);
    ASSERT_EQ(runSql(backupFile(),
                     "CREATE TRIGGER 回復後 AFTER INSERT ON T工事 BEGIN UPDATE T工事 SET "
                     "工事名称='HACKED'; DELETE FROM Tレポートツリー WHERE 工事番号<>NEW.CON_RECNO; END"),
              "");
    const std::string dataBefore = bytesOf(dataFile);
    EXPECT_EQ(gfRestoreAllData(backupFile().string()).status, raNotSound);
    ASSERT_TRUE(Mod_DBIO::gAdoCon && Mod_DBIO::gAdoCon->isOpen());
    EXPECT_EQ(bytesOf(dataFile), dataBefore);
    EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
    ASSERT_EQ(exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (2, 1, '二件目')"), 0);
    EXPECT_EQ(queryText(dataFile, "SELECT group_concat(工事名称) FROM T工事"), "一件目,二件目");
    EXPECT_EQ(count(dataFile, "Tレポートツリー"), "1");
}

// A backup of the layout before this one: user_version 5, a column the
// current layout dropped and without one it added, without a master table
// and with its own rows in another. The jobs come from the backup; the
// program's masters (units, sheet types, table lists) are the template's.
TEST_F(WholeBackupTest, AnOlderBackupIsConvertedOnACopyAndRestoresAllRows)
{
    addJob("旧版");
    ASSERT_EQ(exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (2, '二')"), 0);
    ASSERT_EQ(exec("UPDATE T工事 SET 監督員名 = '監'"), 0);
    ASSERT_EQ(exec("INSERT INTO MT職員 (項目名) VALUES ('旧職員')"), 0);
    ASSERT_EQ(gfBackupAllData(backups.string()), 0);
    ASSERT_EQ(runSql(backupFile(), "PRAGMA user_version = 5;"
                                   "ALTER TABLE T事業 ADD COLUMN 旧列 INTEGER;"
                                   "UPDATE T事業 SET 旧列 = 7;"
                                   "ALTER TABLE T工事 DROP COLUMN 監督員名;"
                                   "DROP TABLE MT単位;"
                                   "UPDATE MT様式 SET 様式名称 = '旧名称';"
                                   "DELETE FROM MTテーブル WHERE 様式番号 = 1;"),
              "");
    const std::string older = bytesOf(backupFile());
    ASSERT_EQ(exec("DELETE FROM T事業"), 0);
    const fs::path tmpl = data / "ExportTemplate.mdb";

    ASSERT_EQ(gfRestoreAllData(backupFile().string()).status, raRestored);
    EXPECT_EQ(bytesOf(backupFile()), older);
    EXPECT_EQ(queryText(dataFile, "SELECT group_concat(ENT_RECNO || ENT_NAME) FROM T事業"), "1事業,2二");
    EXPECT_EQ(queryText(dataFile, "SELECT 工事名称 || ifnull(監督員名, '-') FROM T工事"), "旧版-");
    EXPECT_EQ(queryText(dataFile, "SELECT count(*) FROM MT職員 WHERE 項目名 = '旧職員'"), "1");
    EXPECT_EQ(queryText(dataFile, "PRAGMA user_version"), "6");
    EXPECT_EQ(queryText(dataFile, "SELECT count(*) FROM pragma_table_info('T事業') WHERE name = '旧列'"), "0");
    EXPECT_EQ(queryText(dataFile, "SELECT count(*) FROM pragma_table_info('Tレポートツリー') WHERE name "
                                  "IN ('事業名称', '工事名称')"),
              "0");
    // The template's rows, not the backup's (nor none where it had none).
    for (const char* sql : {"SELECT count(*) || '/' || group_concat(単位名称) FROM MT単位",
                            "SELECT group_concat(様式名称) FROM MT様式",
                            "SELECT count(*) FROM MTテーブル WHERE 様式番号 = 1"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(queryText(dataFile, sql), queryText(tmpl, sql));
    }
    EXPECT_NE(queryText(dataFile, "SELECT count(*) FROM MT単位"), "0");
    EXPECT_EQ(cliIntegrity(dataFile), "ok");
    EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
}

// An older file without one of the job tables is not taken for an empty
// job: the conversion fails and nothing changes.
TEST_F(WholeBackupTest, AnOlderBackupWithoutAJobTableIsNotRestored)
{
    addJob("旧版");
    ASSERT_EQ(gfBackupAllData(backups.string()), 0);
    ASSERT_EQ(runSql(backupFile(), "PRAGMA user_version = 5; DROP TABLE T総括表_BODY;"), "");
    const std::string dataBefore = bytesOf(dataFile);
    EXPECT_EQ(gfRestoreAllData(backupFile().string()).status, raNotConverted);
    EXPECT_EQ(bytesOf(dataFile), dataBefore);
    EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
}

} // namespace
} // namespace exchangetest
