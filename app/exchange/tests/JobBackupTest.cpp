// The job backup and restore: one job with its sheets written to a file of
// its own, and read back under new numbers, added or replacing the job of
// the same names, all or nothing.

#include "ExchangeFixture.h"

#include "exchange/ExchangeFiles.h"
#include "ado/FullDisk.h"
#include "ado/tests/FileFaults.h"
#include "exchange/mod_SelectBackKaifuku.h"
#include "exchange/mod_SelectBackUp.h"

#include "exchange/ExchangeDialogs.h"

#include "forms/MsgBox.h"
#include "vb/Conversions.h"
#include "jobs/JobsHost.h"
#include "shell/ExchangeDialogs.h"
#include "shell/ModalRunner.h"

#include <set>
#include <QApplication>
#include <QDialog>
#include <fstream>
#include <cctype>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace exchangetest {
namespace {

using mod_SelectBackUp::JobSelection;
using namespace mod_SelectBackKaifuku;

// The sheet records as the registry deletes them: the rows of the
// sheet's 管理番号 in the tables of its type (A010 is 1, B030 is 43).
class SheetRecords : public JobsHost::ISheetRecords
{
public:
    long createSheetData(const std::string&, long, long, long, const std::string&) override { return 0; }
    long deleteSheetData(const std::string& key, long kanri, long, long) override
    {
        if (fail)
            return -1;
        if (key.size() < 4 || !std::isdigit(static_cast<unsigned char>(key[1])))
            return 0;
        const long n = std::stol(key.substr(1, 3)) / 10;
        for (const auto& row :
             ado::queryRows(*Mod_DBIO::gAdoCon, "SELECT テーブル名称 FROM MTテーブル WHERE 様式番号 = ?",
                            {vb::Variant(key[0] == 'B' ? n + 40 : n)}))
            if (long s = Mod_DBIO::gfExecuteSQL("DELETE FROM " + vb::CStr(row[0]) +
                                                    " WHERE 管理番号 = " + std::to_string(kanri),
                                                Mod_DBIO::gAdoCon))
                return s;
        return 0;
    }
    bool fail = false;
};

class JobBackupTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        JobsHost::setSheetRecords(&records);
        addJob(dataFile);
    }
    void TearDown() override
    {
        JobsHost::setSheetRecords(nullptr);
        ExchangeTest::TearDown();
    }

    // A project whose name holds an apostrophe and a "/", its job with A010
    // and a two-page A020, a second job, and a subcontractor.
    static void addJob(const fs::path& f)
    {
        ASSERT_EQ(runSql(f, R"(
            INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, 'O''Brien/県道');
            INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注先区分, 請負金額, PIC_ENT_RECNO,
                              PIC_CON_RECNO, 監督員名) VALUES (1, 1, '第2工区', 1, 1000, 5, 6, '山''田');
            INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (2, 1, '別工区');
            INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, 様式枝番号,
              ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT) VALUES
              (1, 1, 1, 1, -1, -1, 0, '', 'ROOT', '第2工区'),
              (2, 1, 1, 1, 1, 0, 1, 'ROOT', 'A010', '総括表'),
              (3, 1, 1, 1, 2, 0, 1, 'ROOT', 'A020', '路盤工'),
              (3, 1, 1, 1, 2, 0, 2, 'A020', 'A020-002', '2頁'),
              (4, 1, 1, 2, 1, 0, 1, 'ROOT', 'A010', '別');
            INSERT INTO T総括表_HEAD (管理番号, 工事名) VALUES (2, 'L''型'), (4, '別');
            INSERT INTO T総括表_BODY (管理番号, ページ番号, カウンタ, 工種) VALUES (2, 1, 1, '土工'), (4, 1, 1, 'x');
            INSERT INTO T路盤工_砂利_HEAD (管理番号, 測定者) VALUES (3, '測');
            INSERT INTO T路盤工_砂利_BODY (管理番号, ページ番号, カウンタ, 測点, 左横断差) VALUES
              (3, 1, 1, 'No.1', 0), (3, 2, 1, 'No.2', NULL);
            INSERT INTO MT会社 (請負者コード, 請負者商号) VALUES (3, '下請''s');
        )"),
                  "");
    }

    static JobSelection job() { return {1, "O'Brien/県道", 1, "第2工区"}; }

    fs::path backupFile() const { return backups / "O'Brien_県道事業第2工区工事出来形ﾊﾞｯｸｱｯﾌﾟ.mdb"; }

    // A fresh data file in place of the shared one.
    void emptyDataFile()
    {
        Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
        fs::copy_file(builtData() / "出来ﾃﾞｰﾀ6.mdb", dataFile, fs::copy_options::overwrite_existing);
        openShared();
    }

    long restore(bool expectReplace)
    {
        auto con = std::make_shared<ado::Connection>();
        con->Open(backupFile().string());
        JobSelection target;
        const long found = gfCheckKaifukuTarget(job(), target);
        EXPECT_EQ(found, expectReplace ? 1 : 0);
        return gfSelectBackKaifuku(*con, found == 1, job(), target);
    }

    std::string rows(const std::string& sql) { return queryText(dataFile, sql); }

    // The whole logical content of the data file.
    std::string dump() { return sqliteCli(dataFile, ".dump"); }

    SheetRecords records;
};

TEST_F(JobBackupTest, BackupHoldsTheOneJobWithEachSheetOnceAndTheCompanies)
{
    ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
    EXPECT_EQ(namesIn(backups), std::set<std::string>{backupFile().filename().string()});
    EXPECT_EQ(cliIntegrity(backupFile()), "ok");
    const auto q = [&](const std::string& sql) { return queryText(backupFile(), sql); };
    EXPECT_EQ(q("SELECT count(*) || ENT_NAME FROM T事業"), "1O'Brien/県道");
    EXPECT_EQ(q("SELECT count(*) || 工事名称 || 監督員名 FROM T工事"), "1第2工区山'田");
    EXPECT_EQ(q("SELECT group_concat(管理番号 || TREE_KEY) FROM Tレポートツリー"),
              "1ROOT,2A010,3A020,3A020-002");
    // The sheet of two pages is copied once.
    EXPECT_EQ(q("SELECT count(*) || 工事名 FROM T総括表_HEAD"), "1L'型");
    EXPECT_EQ(q("SELECT count(*) FROM T路盤工_砂利_HEAD"), "1");
    EXPECT_EQ(q("SELECT group_concat(測点) FROM T路盤工_砂利_BODY"), "No.1,No.2");
    EXPECT_EQ(q("SELECT group_concat(請負者コード) FROM MT会社"), "3");
}

TEST_F(JobBackupTest, AFailedBackupKeepsThePreviousOne)
{
    ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
    const std::string first = bytesOf(backupFile());
    ASSERT_EQ(exec("UPDATE T総括表_HEAD SET 工事名 = '変更' WHERE 管理番号 = 2"), 0);
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        exchange::failNewFileStatement(n);
        const long status = mod_SelectBackUp::gfSelectBackUp(backups.string(), job());
        exchange::failNewFileStatement(0);
        if (status == 0)
            break;
        EXPECT_EQ(bytesOf(backupFile()), first);
        EXPECT_EQ(namesIn(backups), std::set<std::string>{backupFile().filename().string()});
        ASSERT_LT(n, 60);
    }
    EXPECT_EQ(queryText(backupFile(), "SELECT 工事名 FROM T総括表_HEAD"), "変更");
    // The file steps of making the new backup: the template's copy, the
    // flush and the rename over the previous one.
    const std::string second = bytesOf(backupFile());
    for (auto step :
         {exchange::FileStep::Copy, exchange::FileStep::Flush, exchange::FileStep::Rename}) {
        exchange::failFileStep(step, 1);
        EXPECT_NE(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
        exchange::failFileStep(step, 0);
        EXPECT_EQ(bytesOf(backupFile()), second);
        EXPECT_EQ(namesIn(backups), std::set<std::string>{backupFile().filename().string()});
    }
    // A job that is not there writes nothing.
    EXPECT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), {1, "O'Brien/県道", 9, "無し"}), -1);
    EXPECT_EQ(namesIn(backups).size(), 1u);
}

TEST_F(JobBackupTest, RestoreAddsUnderNewNumbersThenReplacesTheSameJob)
{
    ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
    const std::string backupBytes = bytesOf(backupFile());
    emptyDataFile();
    ASSERT_EQ(exec("INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, 様式番号, 様式枝番号) "
                   "VALUES (40, 9, 9, -1, -1)"),
              0);

    ASSERT_EQ(restore(false), 0);
    EXPECT_EQ(rows("SELECT group_concat(ENT_RECNO || ENT_NAME) FROM T事業"), "1O'Brien/県道");
    EXPECT_EQ(rows("SELECT group_concat(CON_RECNO || 工事名称 || 請負金額 || 監督員名 || "
                   "ifnull(PIC_CON_RECNO, '-')) FROM T工事"),
              "1第2工区1000.0山'田-");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || TREE_KEY || 事業番号 || 工事番号) FROM Tレポートツリー "
                   "WHERE 管理番号 > 40"),
              "41ROOT11,42A01011,43A02011,43A020-00211");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || 工事名) FROM T総括表_HEAD"), "42L'型");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || ページ番号 || 測点) FROM T路盤工_砂利_BODY"),
              "431No.1,432No.2");

    ASSERT_EQ(restore(true), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM T事業"), "1");
    // The replaced job's rows are gone; the numbers after the deletion are
    // taken again.
    EXPECT_EQ(rows("SELECT group_concat(CON_RECNO || 工事名称) FROM T工事"), "1第2工区");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || TREE_KEY) FROM Tレポートツリー WHERE 管理番号 > 40"),
              "41ROOT,42A010,43A020,43A020-002");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || 工事名) FROM T総括表_HEAD"), "42L'型");
    EXPECT_EQ(rows("SELECT group_concat(管理番号) FROM T路盤工_砂利_BODY"), "43,43");
    EXPECT_EQ(cliIntegrity(dataFile), "ok");
    EXPECT_EQ(bytesOf(backupFile()), backupBytes);
}

TEST_F(JobBackupTest, AFailedRestoreAtAnyStatementLeavesTheDataFileAsItWas)
{
    ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
    const std::string before = dump();
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        Mod_DBIO::gAdoCon->failStatement(n);
        const long status = restore(true);
        Mod_DBIO::gAdoCon->failStatement(0);
        if (status == 0)
            break;
        EXPECT_EQ(dump(), before);
        ASSERT_LT(n, 80);
    }
    EXPECT_NE(dump(), before);
}

TEST_F(JobBackupTest, ReplaceIsRefusedWhenAmbiguousAndStopsWhenTheOldJobStays)
{
    ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
    const std::string before = dump();
    records.fail = true;
    EXPECT_EQ(restore(true), 3);
    EXPECT_EQ(dump(), before);

    ASSERT_EQ(exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (2, 'O''Brien/県道')"), 0);
    JobSelection target;
    EXPECT_EQ(gfCheckKaifukuTarget(job(), target), -2);
    ASSERT_EQ(exec("DELETE FROM T事業 WHERE ENT_RECNO = 2"), 0);
    ASSERT_EQ(exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (3, 1, '第2工区')"), 0);
    EXPECT_EQ(gfCheckKaifukuTarget(job(), target), -2);
}

TEST_F(JobBackupTest, CompaniesMatchWithNullAndEmptyAlikeAndNeverOnTheOwnCompany)
{
    ASSERT_EQ(exec("INSERT INTO MT会社 (請負者コード, 請負者商号, 請負者氏名) VALUES (5, '同じ', '')"), 0);
    ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
    // The data file's copy of company 5 holds Null where the backup has "".
    ASSERT_EQ(exec("UPDATE MT会社 SET 請負者氏名 = Null WHERE 請負者コード = 5"), 0);
    ASSERT_EQ(runSql(backupFile(), "INSERT INTO MT会社 (請負者コード) VALUES (8)"), "");
    auto con = std::make_shared<ado::Connection>();
    con->Open(backupFile().string());
    EXPECT_EQ(mfKaifukuCompany(*con, 5), 5);
    // Equal to the own company (all empty): added once, then found.
    const long added = mfKaifukuCompany(*con, 8);
    EXPECT_EQ(added, 6);
    EXPECT_EQ(mfKaifukuCompany(*con, 8), added);
    EXPECT_EQ(mfKaifukuCompany(*con, 77), -1);
}

// A backup in which a 管理番号 of the job also names another job's row is
// damaged: the restore refuses it rather than copy the other job's rows.
TEST_F(JobBackupTest, RestoreRefusesABackupWhereANumberNamesTwoJobs)
{
    ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
    ASSERT_EQ(runSql(backupFile(), "INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, 様式番号, "
                                   "様式枝番号, TREE_KEY) VALUES (2, 1, 2, 1, 0, 'A010')"),
              "");
    emptyDataFile();
    const std::string before = dump();
    EXPECT_EQ(restore(false), 6) << "the backup's tree rows cannot be read as one job's";
    EXPECT_EQ(dump(), before);
}

// A backup whose read cannot begin ends the restore with status 1 before
// anything is written (it once went on without it and rolled back later).
TEST_F(JobBackupTest, ABackupWhoseReadCannotBeginEndsTheRestoreWithStatusOne)
{
    ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
    emptyDataFile();
    const std::string before = dump();
    ado::Connection closed;
    JobSelection target;
    ASSERT_EQ(gfCheckKaifukuTarget(job(), target), 0);
    EXPECT_EQ(gfSelectBackKaifuku(closed, false, job(), target), 1);
    EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
    EXPECT_EQ(dump(), before);
}

// Each failing read or write of the restore ends it with the status of its
// step: a backup whose tree rows cannot be read ends with the reading's
// status (4 to 6), never as a written row (7), and changes nothing; a
// failing statement on the data file ends with a status of a write, in the
// order of the steps. A damaged page of the backup's tree once ended with 7.
TEST_F(JobBackupTest, EachFailedStepOfTheRestoreEndsWithItsOwnStatus)
{
    ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
    const std::string sound = bytesOf(backupFile());
    const auto run = [&](int failing) {
        auto con = std::make_shared<ado::Connection>();
        con->Open(backupFile().string());
        JobSelection target;
        const long found = gfCheckKaifukuTarget(job(), target);
        const long before = Mod_DBIO::gAdoCon->statementsRun();
        Mod_DBIO::gAdoCon->failStatement(failing);
        const long status = gfSelectBackKaifuku(*con, found == 1, job(), target);
        Mod_DBIO::gAdoCon->failStatement(0);
        return std::make_pair(status, Mod_DBIO::gAdoCon->statementsRun() - before);
    };

    // The backup's tree unreadable.
    {
        const std::string page = queryText(
            backupFile(), "SELECT rootpage FROM sqlite_schema WHERE name = 'Tレポートツリー'");
        ASSERT_FALSE(page.empty());
        filefaults::damagePage(backupFile(), std::stol(page));
        const std::string before = dump();
        const long status = run(0).first;
        EXPECT_GE(status, 4);
        EXPECT_LE(status, 6);
        EXPECT_EQ(dump(), before);
        std::ofstream(backupFile(), std::ios::binary | std::ios::trunc) << sound;
    }

    // Each statement on the data file failing in turn.
    const long statements = run(0).second;
    ASSERT_GT(statements, 5);
    std::set<long> seen;
    long last = 0;
    for (int n = 1; n <= statements; ++n) {
        const long status = run(n).first;
        if (status == 0)
            continue; // a statement whose failure the restore does without
        EXPECT_TRUE(status == 2 || status == 3 || status == 7 || status == 8 || status == 9 ||
                    status == 10)
            << "statement " << n << ": " << status;
        EXPECT_GE(status, last) << "statement " << n << ": the steps run in order";
        last = status;
        seen.insert(status);
    }
    for (long s : {3L, 7L, 8L})
        EXPECT_TRUE(seen.count(s)) << "status " << s << " is met";
}

// The checklist node comes after the nodes its rows name (its old 管理番号
// is the highest): its rows still point at their nodes' new numbers. The
// two documents that name companies take this file's code of each company,
// added once when it has no equal; a row without a company keeps none.
TEST_F(JobBackupTest, RestoreRepointsTheChecklistAndMapsTheDocumentsCompanies)
{
    ASSERT_EQ(runSql(dataFile, R"(
        INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, 様式枝番号,
          ページ番号, TREE_PARENT, TREE_KEY, TREE_TEXT) VALUES
          (7, 1, 1, 1, 43, 0, 1, 'ROOT', 'B030', '下請負人'),
          (8, 1, 1, 1, 44, 0, 1, 'ROOT', 'B040', '施工体制台帳'),
          (10, 1, 1, 1, 43, 0, 2, 'ROOT', 'B030_2', '下請負人_2'),
          (11, 1, 1, 1, 0, 0, 1, 'ROOT', 'A000 ', '提出書類');
        INSERT INTO TK下請負人事項 (管理番号, 請負者コード, 工事内容) VALUES (7, 3, '舗装'), (10, 0, 'なし');
        INSERT INTO TK施工体制台帳 (管理番号, 請負者コード, 事業所名) VALUES (8, 3, '本店');
        INSERT INTO T提出書類 (管理番号, カウンタ, TREE管理番号, TREE_KEY, 区分, 提出, 書類名, 完了) VALUES
          (11, 1, 0, '', 1, 0, '固定', 0),
          (11, 7, 2, 'A010', 2, 1, '総括表', 1),
          (11, 8, 3, 'A020-002 ', 2, 0, '2頁', 0),
          (11, 9, 8, 'B040', 3, 1, '施工体制台帳', 0);
    )"),
              "");
    ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
    EXPECT_EQ(queryText(backupFile(), "SELECT count(*) FROM T提出書類"), "4");
    emptyDataFile();
    ASSERT_EQ(exec("INSERT INTO MT会社 (請負者コード, 請負者商号) VALUES (1, '別')"), 0);
    ASSERT_EQ(exec("INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, 様式番号, 様式枝番号) "
                   "VALUES (20, 9, 9, -1, -1)"),
              0);

    ASSERT_EQ(restore(false), 0);
    // Old 1, 2, 3, 7, 8, 10, 11 are 21 to 27.
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || RTRIM(TREE_KEY), ' ') FROM Tレポートツリー WHERE "
                   "管理番号 > 20"),
              "21ROOT 22A010 23A020 23A020-002 24B030 25B040 26B030_2 27A000");
    EXPECT_EQ(rows("SELECT group_concat(カウンタ || ':' || TREE管理番号 || ':' || 提出 || 完了, ' ') FROM "
                   "T提出書類 WHERE 管理番号 = 27"),
              "1:0:00 7:22:11 8:23:00 9:25:10");
    EXPECT_EQ(rows("SELECT group_concat(請負者コード || 請負者商号) FROM MT会社 WHERE 請負者コード > 0"),
              "1別,2下請's");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || '/' || 請負者コード || 工事内容, ' ') FROM TK下請負人事項"),
              "24/2舗装 26/0なし");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || '/' || 請負者コード || 事業所名) FROM TK施工体制台帳"),
              "25/2本店");
    // Replacing the job finds the company added before.
    ASSERT_EQ(restore(true), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM MT会社 WHERE 請負者コード > 0"), "2");
    EXPECT_EQ(rows("SELECT group_concat(TREE管理番号, ' ') FROM T提出書類 WHERE TREE管理番号 > 0"),
              "22 23 25");
}

TEST_F(JobBackupTest, DialogsBackUpAndRestoreTheChosenJob)
{
    exchange::installExchangeDialogs();
    shell::ModalDriverScope scope([&](QDialog& d) {
        auto* ok = d.findChild<QPushButton*>("cmdOK");
        d.findChild<QLineEdit*>("txtPath")->setText(QString::fromStdString(backups.string()));
        if (d.objectName() == "frmSelectBackKaifuku") {
            d.findChild<QLineEdit*>("txtPath")->editingFinished();
            pick(d, "FilBakuUpList", backupFile().filename().string());
        }
        pick(d, "lstJigyou", "O'Brien/県道");
        EXPECT_FALSE(ok->isEnabled());
        pick(d, "lstKouji", "第2工区");
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
        EXPECT_EQ(d.result(), QDialog::Accepted) << d.objectName().toStdString();
    });
    shell::exchangeDialogs().frmSelectBackUp();
    EXPECT_EQ(prompter.last()->text, "バックアップデータを作成しました。");
    EXPECT_EQ(queryText(backupFile(), "SELECT count(*) FROM Tレポートツリー"), "4");

    emptyDataFile();
    prompter.answer(forms::vbYes);
    shell::exchangeDialogs().frmSelectBackKaifuku();
    EXPECT_EQ(prompter.questions().end()[-2].text,
              "「事業：O'Brien/県道 工事：第2工区」を新規に追加し、バックアップ回復します。\r\n"
              "バックアップ回復しますか？");
    EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || TREE_KEY) FROM Tレポートツリー"),
              "1ROOT,2A010,3A020,3A020-002");
    shell::setExchangeDialogs(nullptr);
}

// `n` times `text`.
std::string times(const std::string& text, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += text;
    return r;
}

// Every pair of names the new-job wizard takes (its boxes take 32767
// characters) gives a backup name that the file system takes: cut by bytes
// at a whole character, ending as every job backup does.
TEST_F(JobBackupTest, EveryNameTheWizardTakesGivesABackupNameThatFits)
{
    const std::string suffix = "出来形ﾊﾞｯｸｱｯﾌﾟ.mdb";
    const struct
    {
        const char* name;
        std::string project, job;
    } cases[] = {
        {"short", "県道1号", "第2工区"},
        {"longest Japanese", times("河", 32767), times("工", 32767)},
        {"long project, short job", times("ｶﾜ", 200), "第2工区"},
        {"letters", std::string(300, 'a'), "b"},
        // 216 bytes, then a character of four bytes across the cut.
        {"four-byte character at the cut", std::string(216, 'a') + times("𠮷", 3), "x"},
        {"name of exactly the room", std::string(206, 'a'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = mod_SelectBackUp::gfBackupFileName({1, c.project, 1, c.job});
        EXPECT_LE(name.size(), 255u);
        ASSERT_GE(name.size(), suffix.size());
        EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix);
        // Whole characters only: the bytes read back as they are.
        const QString read = QString::fromUtf8(name.data(), qsizetype(name.size()));
        EXPECT_EQ(read.toStdString(), name);
        EXPECT_FALSE(read.contains(QChar::ReplacementCharacter));
        const std::string whole = c.project + "事業" + c.job + "工事";
        const std::string kept = name.substr(0, name.size() - suffix.size());
        EXPECT_EQ(whole.substr(0, kept.size()), kept);
        // Cut no more than one character short of the room.
        if (kept.size() < whole.size()) {
            EXPECT_GT(name.size(), 255u - 4);
        }
        std::ofstream(backups / name) << "x";
        EXPECT_TRUE(fs::exists(backups / name)) << name;
        fs::remove(backups / name);
    }
}

// The job with the longest names the wizard takes, in Japanese, is backed
// up on its own through the dialog, restored into an empty data file, and
// comes back equal.
TEST_F(JobBackupTest, AJobWithTheLongestNamesIsBackedUpAndRestoredEqual)
{
    const std::string project = times("河川改修", 8191) + "河川改";
    const std::string job = times("護岸工第２工区", 4681);
    ASSERT_EQ(QString::fromStdString(project).size(), 32767);
    ASSERT_EQ(QString::fromStdString(job).size(), 32767);
    ASSERT_EQ(runSql(dataFile, "UPDATE T事業 SET ENT_NAME = '" + project + "' WHERE ENT_RECNO = 1;"
                               "UPDATE T工事 SET 工事名称 = '" + job + "' WHERE CON_RECNO = 1;"),
              "");
    const std::string before = sqliteCli(dataFile, "SELECT quote(ENT_NAME) FROM T事業; "
                                                   "SELECT quote(工事名称), 請負金額, 監督員名 FROM "
                                                   "T工事 WHERE CON_RECNO = 1");
    const std::string fileName = mod_SelectBackUp::gfBackupFileName({1, project, 1, job});
    exchange::installExchangeDialogs();
    shell::ModalDriverScope scope([&](QDialog& d) {
        d.findChild<QLineEdit*>("txtPath")->setText(QString::fromStdString(backups.string()));
        if (d.objectName() == "frmSelectBackKaifuku") {
            d.findChild<QLineEdit*>("txtPath")->editingFinished();
            pick(d, "FilBakuUpList", fileName);
        }
        pick(d, "lstJigyou", project);
        pick(d, "lstKouji", job);
        d.findChild<QPushButton*>("cmdOK")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted) << d.objectName().toStdString();
    });
    shell::exchangeDialogs().frmSelectBackUp();
    EXPECT_EQ(prompter.last()->text, "バックアップデータを作成しました。") << messages();
    EXPECT_EQ(namesIn(backups), std::set<std::string>{fileName});

    emptyDataFile();
    prompter.answer(forms::vbYes);
    shell::exchangeDialogs().frmSelectBackKaifuku();
    EXPECT_EQ(prompter.last()->text, "バックアップデータを回復しました。") << messages();
    EXPECT_EQ(sqliteCli(dataFile, "SELECT quote(ENT_NAME) FROM T事業; "
                                  "SELECT quote(工事名称), 請負金額, 監督員名 FROM T工事 WHERE "
                                  "CON_RECNO = 1"),
              before);
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || TREE_KEY) FROM Tレポートツリー"),
              "1ROOT,2A010,3A020,3A020-002");
    EXPECT_EQ(rows("SELECT group_concat(管理番号 || ページ番号 || 測点) FROM T路盤工_砂利_BODY"),
              "31No.1,32No.2");
    shell::setExchangeDialogs(nullptr);
}

// A job restored over itself on a full disk: the first message says the
// disk is full (once the deletion of the old job's sheets spoke first, as
// if the data file would not open), and the data file is as it was.
TEST_F(JobBackupTest, ARestoreOverTheJobOnAFullDiskSaysTheCauseFirstAndChangesNothing)
{
    ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
    const std::string before = dump();
    exchange::installExchangeDialogs();
    shell::ModalDriverScope scope([&](QDialog& d) {
        d.findChild<QLineEdit*>("txtPath")->setText(QString::fromStdString(backups.string()));
        d.findChild<QLineEdit*>("txtPath")->editingFinished();
        pick(d, "FilBakuUpList", backupFile().filename().string());
        pick(d, "lstJigyou", "O'Brien/県道");
        pick(d, "lstKouji", "第2工区");
        ado::setFullDisk(data.string());
        d.findChild<QPushButton*>("cmdOK")->click();
        ado::setFullDisk({});
        if (d.isVisible())
            d.reject();
    });
    prompter.clear();
    prompter.answer(forms::vbYes); // replace the job
    shell::exchangeDialogs().frmSelectBackKaifuku();
    shell::setExchangeDialogs(nullptr);
    std::vector<std::string> told;
    for (const auto& q : prompter.questions())
        if (q.text.find("失敗") != std::string::npos || q.text.find("できません") != std::string::npos ||
            q.text.find("開けません") != std::string::npos)
            told.push_back(q.text);
    ASSERT_FALSE(told.empty()) << messages();
    EXPECT_NE(told.front().find("原因：ディスクの空き容量が不足しています"), std::string::npos)
        << messages();
    EXPECT_NE(told.front().find("バックアップデータ回復に失敗しました。"), std::string::npos)
        << messages();
    for (const auto& t : told)
        EXPECT_EQ(t.find("開けません"), std::string::npos) << messages();
    EXPECT_EQ(dump(), before);
}

// Records, with every message, whether a dialog was on screen and whether
// the pointer was still the wait cursor.
class WatchingPrompter : public forms::ScriptedPrompter
{
public:
    int message(const forms::MessageRequest& r) override
    {
        seen.push_back(r.text + (dialog && dialog->isVisible() ? " |shown" : " |hidden") +
                       (QApplication::overrideCursor() ? " |wait" : ""));
        return ScriptedPrompter::message(r);
    }
    QDialog* dialog = nullptr;
    std::vector<std::string> seen;
};

// After the answer Yes the restore dialog is out of the way: a failure is
// told over the main window with the normal pointer, and the dialog stays
// loaded and hidden, so that the next opening shows it as the user left
// it; a success closes it and the next opening starts anew.
TEST_F(JobBackupTest, TheRestoreDialogIsHiddenAfterYesAndShownAgainAsItWasAfterAFailure)
{
    ASSERT_EQ(mod_SelectBackUp::gfSelectBackUp(backups.string(), job()), 0);
    WatchingPrompter watch;
    forms::PrompterScope scope(watch);
    exchange::installExchangeDialogs();
    std::vector<QDialog*> opened;
    std::vector<std::string> states;
    shell::ModalDriverScope driver([&](QDialog& d) {
        opened.push_back(&d);
        watch.dialog = &d;
        auto* ok = d.findChild<QPushButton*>("cmdOK");
        auto* kouji = d.findChild<QListWidget*>("lstKouji");
        states.push_back(std::to_string(d.findChild<QListWidget*>("lstJigyou")->count()) + " " +
                         (kouji->currentItem() ? kouji->currentItem()->text().toStdString() : "-") +
                         (ok->isEnabled() ? " ok" : ""));
        if (opened.size() != 2) {
            d.findChild<QLineEdit*>("txtPath")->setText(QString::fromStdString(backups.string()));
            d.findChild<QLineEdit*>("txtPath")->editingFinished();
            pick(d, "FilBakuUpList", backupFile().filename().string());
            pick(d, "lstJigyou", "O'Brien/県道");
            pick(d, "lstKouji", "第2工区");
        }
        if (opened.size() == 3) {
            d.reject();
            return;
        }
        ok->click();
        states.push_back(d.isVisible() ? "shown" : "hidden");
    });
    const std::string before = dump();

    // The old job's sheets cannot be deleted: the restore fails (status 3).
    records.fail = true;
    watch.answer(forms::vbYes);
    shell::exchangeDialogs().frmSelectBackKaifuku();
    EXPECT_FALSE(shell::exchangeDialogs().lastAccepted());
    EXPECT_EQ(dump(), before);
    ASSERT_GE(watch.seen.size(), 2u);
    EXPECT_EQ(watch.seen.front().rfind("「事業：O'Brien/県道・工事：第2工区」を発見しました。", 0), 0u);
    EXPECT_NE(watch.seen.front().find(" |shown"), std::string::npos) << "the question is asked over it";
    EXPECT_EQ(watch.seen.back(), "バックアップデータ回復に失敗しました。\r\n"
                                 "原因：データファイルを読み書きできません（エラー番号 3）。 |hidden");

    // Opened again from the menu: the same dialog with its folder, file,
    // lists and choice; OK restores this time.
    records.fail = false;
    watch.seen.clear();
    watch.answer(forms::vbYes);
    shell::exchangeDialogs().frmSelectBackKaifuku();
    EXPECT_TRUE(shell::exchangeDialogs().lastAccepted());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], opened[0]);
    ASSERT_GE(watch.seen.size(), 2u);
    EXPECT_EQ(watch.seen.back(), "バックアップデータを回復しました。 |hidden");

    // After a success the next opening is a new dialog with empty lists.
    shell::exchangeDialogs().frmSelectBackKaifuku();
    EXPECT_EQ(states, (std::vector<std::string>{"0 -", "hidden", "1 第2工区 ok", "hidden", "0 -"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    shell::setExchangeDialogs(nullptr);
}

// The job backup is written with its dialog out of the way; a backup that
// fails leaves the dialog loaded and hidden, and the next opening shows it
// with its folder and choice, so OK writes it at once.
TEST_F(JobBackupTest, AFailedJobBackupLeavesItsDialogHiddenAndShownAgainAsItWas)
{
    WatchingPrompter watch;
    forms::PrompterScope scope(watch);
    exchange::installExchangeDialogs();
    std::vector<QDialog*> opened;
    std::vector<std::string> states;
    shell::ModalDriverScope driver([&](QDialog& d) {
        opened.push_back(&d);
        watch.dialog = &d;
        auto* kouji = d.findChild<QListWidget*>("lstKouji");
        states.push_back(kouji->currentItem() ? kouji->currentItem()->text().toStdString() : "-");
        if (opened.size() == 1) {
            d.findChild<QLineEdit*>("txtPath")->setText(QString::fromStdString(backups.string()));
            pick(d, "lstJigyou", "O'Brien/県道");
            pick(d, "lstKouji", "第2工区");
            exchange::failFileStep(exchange::FileStep::Rename, 1);
        }
        d.findChild<QPushButton*>("cmdOK")->click();
        states.push_back(d.isVisible() ? "shown" : "hidden");
    });
    shell::exchangeDialogs().frmSelectBackUp();
    ASSERT_FALSE(watch.seen.empty());
    EXPECT_EQ(watch.seen.back().rfind("バックアップデータ作成に失敗しました。", 0), 0u) << watch.seen.back();
    EXPECT_NE(watch.seen.back().find(" |hidden"), std::string::npos) << watch.seen.back();
    EXPECT_TRUE(namesIn(backups).empty());

    shell::exchangeDialogs().frmSelectBackUp();
    EXPECT_TRUE(shell::exchangeDialogs().lastAccepted());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_EQ(watch.seen.back(), "バックアップデータを作成しました。 |hidden");
    EXPECT_EQ(namesIn(backups), std::set<std::string>{backupFile().filename().string()});
    EXPECT_EQ(states, (std::vector<std::string>{"-", "hidden", "第2工区", "hidden"}));
    shell::setExchangeDialogs(nullptr);
}

// A backup the file system refuses says why under the failure message: a
// name longer than a file name may be.
TEST_F(JobBackupTest, ABackupThatFailsNamesItsCause)
{
    const fs::path target = backups / (std::string(300, 'x') + ".mdb");
    EXPECT_NE(exchange::writeFromTemplate(target.string(), [](ado::Connection&) { return 0L; }), 0);
    forms::MsgBox("バックアップデータ作成に失敗しました。", forms::vbExclamation, "バックアップ作成");
    EXPECT_EQ(prompter.last()->text, "バックアップデータ作成に失敗しました。\r\n"
                                     "原因：ファイル名が長すぎます（" +
                                         target.string() + "）。");
    EXPECT_TRUE(namesIn(backups).empty());
}


// A job backup that fails says why, and keeps what the user chose: one
// that fails before the template's copy stands in the folder keeps its
// dialog on screen with the folder and job (a folder not there once closed
// it with no cause told), one that fails after it is hidden and shown
// again as it was. Either way OK then writes the backup.
TEST_F(JobBackupTest, AFailedJobBackupSaysWhyAndKeepsTheUsersChoices)
{
    const fs::path missing = backups / "無い";
    struct Case
    {
        const char* name;
        fs::path folder;
        bool renameRefused; // after the copy, when the backup replaces its name
        std::string told;
        const char* dialog; // on screen or hidden when told and after
    };
    const Case cases[] = {
        {"folder not there", missing, false,
         "バックアップデータ作成に失敗しました。\r\n原因：フォルダがありません（" + missing.string() + "）。",
         "shown"},
        {"rename refused after the copy", backups, true, "バックアップデータ作成に失敗しました。", "hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(backups);
        fs::create_directories(backups);
        WatchingPrompter watch;
        forms::PrompterScope scope(watch);
        exchange::installExchangeDialogs();
        std::vector<std::string> after; // the dialog after each OK: state, folder, job
        int opened = 0;
        shell::ModalDriverScope driver([&](QDialog& d) {
            watch.dialog = &d;
            auto* path = d.findChild<QLineEdit*>("txtPath");
            auto* kouji = d.findChild<QListWidget*>("lstKouji");
            const auto state = [&] {
                return std::string(d.isVisible() ? "shown" : "hidden") + " " + path->text().toStdString() +
                       " " + (kouji->currentItem() ? kouji->currentItem()->text().toStdString() : "-");
            };
            if (++opened == 1) {
                path->setText(QString::fromStdString(c.folder.string()));
                pick(d, "lstJigyou", "O'Brien/県道");
                pick(d, "lstKouji", "第2工区");
                if (c.renameRefused)
                    exchange::failFileStep(exchange::FileStep::Rename, 1);
                d.findChild<QPushButton*>("cmdOK")->click();
                after.push_back(state());
                if (!d.isVisible())
                    return; // shown again by the next opening
            }
            // The folder put right, OK again.
            path->setText(QString::fromStdString(backups.string()));
            d.findChild<QPushButton*>("cmdOK")->click();
            after.push_back(state());
        });
        shell::exchangeDialogs().frmSelectBackUp();
        ASSERT_FALSE(watch.seen.empty());
        const std::string told = watch.seen.front();
        EXPECT_EQ(told.substr(0, told.find(" |")), c.told);
        EXPECT_EQ(told.substr(told.find(" |") + 2), c.dialog) << "the dialog when the failure is told";
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.front(), std::string(c.dialog) + " " + c.folder.string() + " 第2工区")
            << "the dialog after the failure keeps the folder and the job";
        EXPECT_FALSE(fs::exists(missing)) << "no folder is made";
        if (!shell::exchangeDialogs().lastAccepted())
            shell::exchangeDialogs().frmSelectBackUp();
        EXPECT_TRUE(shell::exchangeDialogs().lastAccepted());
        EXPECT_EQ(watch.seen.back(), "バックアップデータを作成しました。 |hidden");
        EXPECT_EQ(namesIn(backups), std::set<std::string>{backupFile().filename().string()});
        shell::setExchangeDialogs(nullptr);
    }
}

} // namespace
} // namespace exchangetest
