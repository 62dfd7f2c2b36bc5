// The schedule report's records: creation from the job and the own company,
// deletion of both editions, and the monthly roll-over with its copy, its
// move of the changed edition and its single transaction.

#include "ScheduleFixture.h"
#include "exchange/mod_ExpImpCtrl.h"
#include "vb/Conversions.h"

#include <filesystem>

using namespace scheduletest;
namespace fs = std::filesystem;

namespace {

// Each test calls the record functions of modB090 on the database the fixture sets up, then reads
// the tables back with SQL. The helpers give a result as text, with "|" between columns and ","
// between rows, so one string compares a whole result. Tests of failure take a dump() first, let
// failStatement(n) break one statement, switch that off with failStatement(0), and expect an equal
// dump afterwards. The switching off has to come first, because reading the tables runs statements
// too.
class B090Records : public ScheduleData
{
};

// A main window that only counts its tree reloads: a statement failing
// after the commit must not be mistaken for one of the roll-over's.
struct CountingMain : Mod_Main::IMainForm
{
    // The widget belongs to the stub, so the pointer is good only while the stub lives.
    QWidget* window() override { return &widget; }
    void gsRefreshForm() override {}
    void gsFileReOpen() override { ++reloads; }
    QWidget widget;
    int reloads = 0;
};

// A main window whose tree reload adds the nodes the list lacks, as
// reading the job's tree afresh does.
struct ReloadingMain : CountingMain
{
    // The fixture's nodes end at 管理番号 108, so the reload fetches just the nodes added by a
    // roll-over and doesn't list the others twice.
    void gsFileReOpen() override
    {
        // Keeps the reload count going, which the test reads as well.
        CountingMain::gsFileReOpen();
        Mod_DBIO::AdoRecordset rs;
        Mod_DBIO::gfOpenRecordset(rs,
                                  "SELECT 管理番号, RTRIM(TREE_KEY) AS K, RTRIM(TREE_PARENT) AS P, "
                                  "TREE_TEXT, 様式番号, 様式枝番号, 入力完了 FROM Tレポートツリー"
                                  " WHERE 管理番号 > 108 ORDER BY 管理番号",
                                  Mod_DBIO::gAdoCon);
        // A recordset that did not open is null; the test on rs then skips the loop.
        for (; rs && !rs->eof(); rs->MoveNext()) {
            const short i = mod_ReportTree::gfNewReportNode();
            auto& r = mod_ReportTree::gReportNodes[i];
            r.管理番号 = vb::CLng(rs->value("管理番号"));
            r.TREE_KEY = Mod_ValCheck::gfNullToStr(rs->value("K"));
            r.TREE_PARENT = Mod_ValCheck::gfNullToStr(rs->value("P"));
            r.TREE_TEXT = Mod_ValCheck::gfNullToStr(rs->value("TREE_TEXT"));
            r.様式番号 = vb::CLng(rs->value("様式番号"));
            r.様式枝番号 = vb::CLng(rs->value("様式枝番号"));
            r.入力完了 = vb::CBool(rs->value("入力完了"));
        }
        Mod_DBIO::gfCloseRecordset(rs);
    }
};

} // namespace

TEST_F(B090Records, CreateTakesTheJobAndOwnCompanyAndMakes48EmptyItems)
{
    // One form for the month and the dates, whatever the clock's month.
    EXPECT_EQ(head("月, 提出日, 工期開始日, 工期終了日, 変更工期終了日 IS NULL, 変更区分"),
              "5|2005/05/10|2005/04/01|2007/03/31|1|0");
    EXPECT_EQ(head("工事名1, 工事箇所1, 請負者商号, 技術者種類, 技術者名, 請負金額, 変更請負金額"),
              "県道改良工事|北区一丁目|株式会社ソノハ建設|主任|O'Brien|12345000|13000000");
    // A comparison counts as 1 or 0 in SQLite, so each SUM counts the rows that meet its
    // condition: 48 rows, all with an empty 工種 and all with the three figures Null.
    EXPECT_EQ(rows("SELECT COUNT(*), MIN(項目カウンタ), MAX(項目カウンタ), SUM(工種 = ''),"
                   " SUM(数量 IS NULL AND 構成比 IS NULL AND 変更構成比 IS NULL) FROM TK工程報告書_項目HEAD"
                   " WHERE 管理番号=103"),
              "48|1|48|48|48");
    EXPECT_EQ(count("TK工程報告書_BODY", "管理番号=103"), 0);
}

TEST_F(B090Records, CreateCases)
{
    // jobUpdate is the SET list applied to T工事, columns the SELECT list read from the new head,
    // and expected the resulting row as text.
    struct Case
    {
        const char* name;
        const char* jobUpdate;
        const char* columns;
        const char* expected;
    } cases[] = {
        // Either period date blank: both head dates are one blank.
        {"end blank", "工期終了日=''", "工期開始日 = ' ', 工期終了日 = ' '", "1|1"},
        {"start blank", "工期開始日=NULL", "工期開始日 = ' ', 工期終了日 = ' '", "1|1"},
        {"empty name", "工事名称=''", "工事名1 = ' '", "1"},
        // An empty amount once broke the INSERT; it is stored as Null.
        {"empty amounts", "請負金額=NULL, 変更請負金額=NULL", "請負金額 IS NULL, 変更請負金額 IS NULL",
         "1|1"},
        {"apostrophe", "工事名称='O''Hara橋'", "工事名1", "O'Hara橋"},
    };
    // Raised before each use, so the sheets get the keys 501, 502 and so on, and each case reads
    // its own head.
    long sysId = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing resets the job between cases, so the updates add up and the order of the cases
        // counts.
        exec(std::string("UPDATE T工事 SET ") + c.jobUpdate);
        ASSERT_EQ(modB090::gfCreateSheet(++sysId, 1, 1), 0);
        EXPECT_EQ(rows(std::string("SELECT ") + c.columns +
                       " FROM TK工程報告書_HEAD WHERE 管理番号=" + std::to_string(sysId)),
                  c.expected);
    }
}

TEST_F(B090Records, CreateAndDeleteAreEachOneUnit)
{
    const std::string before = dump();
    // Fails the first statement, then the second, and so on. A success at n means that n - 1
    // statements have each been failed once: success at 51 stands for 50 swept statements, which
    // the check for more than 50 asks for.
    for (int n = 1; n <= 52; ++n) {
        SCOPED_TRACE(n);
        Mod_DBIO::gAdoCon->failStatement(n);
        const long status = modB090::gfCreateSheet(200, 1, 1);
        Mod_DBIO::gAdoCon->failStatement(0);
        if (status == 0) {
            EXPECT_GT(n, 50) << "every statement of the creation is swept";
            // The sheet that was created at last is removed again, so the deletion tests below
            // start from the fixture's own rows.
            ASSERT_EQ(modB090::gfDeleteSheet(200, 1, 1), 0);
            break;
        }
        EXPECT_EQ(dump(), before);
    }
    // The same item and month in both editions, 0 and 1, so that the deletion has rows of each to
    // remove.
    cell(1, 1, 0, 0, "平成17年04月", "2005/04/10", "", "0");
    cell(1, 1, 1, 0, "平成17年04月", "2005/04/12", "", "0");
    for (int n = 1; n <= 4; ++n) {
        // Taken before the failure is set, since the dump's own reads would otherwise use it up.
        const std::string withRows = dump();
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_NE(modB090::gfDeleteSheet(kReport, 1, 1), 0);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(dump(), withRows) << n;
    }
    ASSERT_EQ(modB090::gfDeleteSheet(kReport, 1, 1), 0);
    EXPECT_EQ(count("TK工程報告書_BODY", "管理番号=103"), 0) << "both editions";
    EXPECT_EQ(count("TK工程報告書_項目HEAD", "管理番号=103") + count("TK工程報告書_HEAD", "管理番号=103"), 0);
}

TEST_F(B090Records, KeyLookUpsOfTheReportTree)
{
    EXPECT_EQ(mod_ExpImpCtrl::gfGetMaxKanriNo(Mod_DBIO::gAdoCon), 108);
    // Sheet type 49 of the job: the folder (branch below 0) is left out.
    EXPECT_EQ(mod_ExpImpCtrl::gfGetMaxPageNo(1, 1, 49, Mod_DBIO::gAdoCon, -1), 1);
    // A look-up that finds no page gives 0, so the first page becomes 1; it is not an error.
    EXPECT_EQ(mod_ExpImpCtrl::gfGetMaxPageNo(1, 1, 49, Mod_DBIO::gAdoCon, 2), 0);
    EXPECT_EQ(mod_ExpImpCtrl::gfGetMaxPageNo(1, 2, 49, Mod_DBIO::gAdoCon, -1), 0);
    Mod_DBIO::AdoConnection none;
    // Without a connection, or with a failing statement, the answer is -1, which can't be taken
    // for a highest key.
    EXPECT_EQ(mod_ExpImpCtrl::gfGetMaxKanriNo(none), -1);
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_EQ(mod_ExpImpCtrl::gfGetMaxKanriNo(Mod_DBIO::gAdoCon), -1);
    Mod_DBIO::gAdoCon->failStatement(0);
}

TEST_F(B090Records, RollOverOfMayAddsACompleteNodeEqualToTheWorkingReport)
{
    setItem(1, "土工", "40", "Null");
    cell(1, 1, 0, 0, "平成17年04月", "2005/04/10", "", "0");
    cell(1, 2, 0, 1, "平成17年05月", "", "", "50");
    // One text is empty and another Null, so a copy that turned either into the other would show.
    exec("UPDATE TK工程報告書_HEAD SET 概要1='', 代表名=NULL, 提出日='2005/05/10' WHERE 管理番号=103");
    const std::string working = reportRows(kReport);
    ReloadingMain reloading;
    Mod_Main::gMainForm = &reloading;
    ASSERT_EQ(modB090::gfRunMonthReport(kReport, 1, 1, false, {}, {}), 0);
    // gMainForm points at a local object, so it is set back before that object goes; its count can
    // still be read below.
    Mod_Main::gMainForm = &main;
    const auto& copy = modB090::lastMonthCopy();
    EXPECT_EQ(copy.kanriNo, 109);
    // The new node takes the next numbers: 管理番号 108 + 1 = 109, page 1 + 1 = 2 and hence the key
    // ending in _002. Its title takes the 5 from the head's 月.
    EXPECT_EQ(rows("SELECT RTRIM(TREE_KEY), TREE_TEXT, ページ番号, 入力完了, 様式番号, 様式枝番号,"
                   " RTRIM(TREE_PARENT) FROM Tレポートツリー WHERE 管理番号=109"),
              "B090-001_002|5月分工事工程報告書|2|True|49|1|B090");
    // Row for row the same; empty texts stay empty and Null stays Null.
    EXPECT_EQ(reportRows(109), working);
    EXPECT_EQ(rows("SELECT 概要1 = '', 代表名 IS NULL FROM TK工程報告書_HEAD WHERE 管理番号=109"), "1|1");
    // DISTINCT gives a single "2" only if every body row of the copy carries the page number of
    // its node.
    EXPECT_EQ(rows("SELECT DISTINCT ページ番号 FROM TK工程報告書_BODY WHERE 管理番号=109"), "2");
    EXPECT_EQ(reportRows(kReport), working) << "a roll-over in 当初 keeps the working report";
    // A separate sqlite3 process checks the file itself. If the tool doesn't run, the output is
    // empty and the test fails.
    QProcess check;
    check.start(QStringLiteral("sqlite3"),
                {QString::fromStdString(file.string()), QStringLiteral("PRAGMA integrity_check")});
    check.waitForFinished(30000);
    EXPECT_EQ(check.readAllStandardOutput().trimmed(), QByteArray("ok"));
    // After the commit: the tree reloaded, the checklist lists the copy.
    EXPECT_EQ(reloading.reloads, 1);
    // One matching line is enough; the 1 after the title is the mark for complete.
    bool listed = false;
    for (const auto& line : checklist())
        listed |= line.find("5月分工事工程報告書|1") != std::string::npos;
    EXPECT_TRUE(listed) << "on the checklist, complete";
    // The next month's copy numbers on; a month with "/" gives no month.
    exec("UPDATE TK工程報告書_HEAD SET 月='6/7' WHERE 管理番号=103");
    ASSERT_EQ(modB090::gfRunMonthReport(kReport, 1, 1, false, {}, {}), 0);
    EXPECT_EQ(rows("SELECT RTRIM(TREE_KEY), TREE_TEXT FROM Tレポートツリー WHERE 管理番号=110"),
              "B090-001_003|月分工事工程報告書");
}

TEST_F(B090Records, RollOverInChangeKeepsItemsWithAChangedShareInTheirOrder)
{
    // Items 1 and 3 hold a changed share, item 2 none; the rows are stored
    // in reverse order, so only an ordered read numbers them right.
    exec("DELETE FROM TK工程報告書_項目HEAD WHERE 管理番号=103");
    for (int i = 48; i >= 1; --i)
        exec("INSERT INTO TK工程報告書_項目HEAD (管理番号,項目カウンタ,工種,種別,数量,変更数量,単位,構成比,"
             "変更構成比) VALUES (103," +
             std::to_string(i) + ",'','',Null,Null,'',Null,Null)");
    exec("UPDATE TK工程報告書_項目HEAD SET 工種='土工', 種別='掘削', 単位='㎥', 数量=100, 変更数量=120,"
         " 構成比=40, 変更構成比=30 WHERE 管理番号=103 AND 項目カウンタ=1");
    // A changed share of 0 counts as none, just as Null does, so this item is dropped although its
    // first share is 60.
    exec("UPDATE TK工程報告書_項目HEAD SET 工種='舗装', 構成比=60, 変更構成比=0 WHERE 管理番号=103 AND 項目カウンタ=2");
    exec("UPDATE TK工程報告書_項目HEAD SET 工種='付帯', 種別='側溝', 単位='ｍ', 数量=50, 変更数量=NULL,"
         " 構成比=0, 変更構成比=70 WHERE 管理番号=103 AND 項目カウンタ=3");
    exec("UPDATE TK工程報告書_HEAD SET 変更工期終了日='2007/09/30', 変更概要1='延長変更', 変更請負金額=14000000"
         " WHERE 管理番号=103");
    // This cell of the initial edition has to give way to the changed edition's cell for the same
    // month, dated 04/05.
    cell(1, 1, 0, 0, "平成17年04月", "2005/04/01", "", "0");
    cell(1, 1, 1, 0, "平成17年04月", "2005/04/05", "", "10");
    cell(2, 1, 1, 0, "平成17年04月", "2005/04/06", "", "20");
    cell(3, 1, 1, 0, "平成17年04月", "2005/04/07", "", "30");
    cell(3, 2, 1, 1, "平成17年05月", "", "", "40");
    ASSERT_EQ(modB090::gfRunMonthReport(kReport, 1, 1, true, {}, {}), 0);
    // The changed values have become the initial ones. The changed date and outline are then Null,
    // but the changed amount is 0.
    EXPECT_EQ(head("工期終了日, 変更工期終了日 IS NULL, 概要1, 変更概要1 IS NULL, 請負金額, 変更請負金額"),
              "2007/09/30|1|延長変更|1|14000000|0");
    // Item 1 takes 120 and 30 from its changed values. Item 3 moves up to place 2, where its
    // missing changed quantity becomes 0, and place 3 is left empty.
    EXPECT_EQ(rows("SELECT 項目カウンタ, 工種, 種別, 単位, 数量, 変更数量 IS NULL, 構成比, 変更構成比 IS NULL"
                   " FROM TK工程報告書_項目HEAD WHERE 管理番号=103 AND 項目カウンタ <= 3 ORDER BY 項目カウンタ"),
              "1|土工|掘削|㎥|120|1|30|1,2|付帯|側溝|ｍ|0|1|70|1,3|||||1||1");
    // Dropped items leave empty rows at the end, so the sheet keeps its 48.
    EXPECT_EQ(count("TK工程報告書_項目HEAD", "管理番号=103"), 48);
    // Item 3's cells are item 2's now, in the initial edition; none merged.
    EXPECT_EQ(rows("SELECT 項目カウンタ, 月カウンタ, 変更区分, 計画区分, 開始日, 進捗率 FROM TK工程報告書_BODY"
                   " WHERE 管理番号=103 ORDER BY 項目カウンタ, 計画区分, 月カウンタ"),
              "1|1|0|0|2005/04/05|10,2|1|0|0|2005/04/07|30,2|2|0|1||40");
}

TEST_F(B090Records, RollOverFailingAtAnyStatementLeavesTheFileAsItWas)
{
    setItem(1, "土工", "40", "40");
    setItem(3, "付帯", "0", "60");
    cell(1, 1, 1, 0, "平成17年04月", "2005/04/05", "", "10");
    cell(3, 1, 1, 0, "平成17年04月", "2005/04/07", "", "30");
    CountingMain counting;
    Mod_Main::gMainForm = &counting;
    const fs::path saved = dir / "saved.mdb";
    // The file is copied and overwritten as a whole, so the connection is closed first, here and
    // in restore.
    ASSERT_EQ(Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon), 0);
    fs::copy_file(file, saved);
    auto restore = [&] {
        Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
        fs::copy_file(saved, file, fs::copy_options::overwrite_existing);
        ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, file.string()), 0);
    };
    restore();
    const std::string before = dump();
    for (bool changeMode : {false, true}) {
        // Declared outside the loop because the check after it reads how far the sweep came.
        int n = 1;
        for (;; ++n) {
            SCOPED_TRACE(std::to_string(changeMode) + " statement " + std::to_string(n));
            const int reloads = counting.reloads;
            Mod_DBIO::gAdoCon->failStatement(n);
            const long status = modB090::gfRunMonthReport(kReport, 1, 1, changeMode, {}, {});
            Mod_DBIO::gAdoCon->failStatement(0);
            // No restore is needed before the next n: the dump has just shown that the failed run
            // changed nothing.
            if (status != 0) {
                EXPECT_EQ(dump(), before);
                EXPECT_EQ(counting.reloads, reloads) << "no tree reload after a rollback";
                EXPECT_EQ(count("Tレポートツリー", "管理番号 > 108"), 0) << "no copy in the tree";
                continue;
            }
            // A month that could not be read titles the copy without it;
            // any other success means the failure fell after the commit.
            const bool complete =
                rows("SELECT TREE_TEXT FROM Tレポートツリー WHERE 管理番号=109") == "5月分工事工程報告書";
            // A run that succeeded has changed the file, so it is put back even before the break;
            // the change mode then starts from the same rows.
            restore();
            if (complete)
                break;
            // Ends the sweep if no run ever comes out complete.
            ASSERT_LT(n, 300);
        }
        // The change mode has the higher bound because it also rewrites the working report's
        // items, besides making the copy.
        EXPECT_GT(n, changeMode ? 60 : 8) << "the sweep reached the end";
    }
    Mod_Main::gMainForm = &main;
}

TEST_F(B090Records, AFailedKeyLookUpStopsTheRollOverWithAMessage)
{
    const std::string before = dump();
    // The first statement belongs to the key look-up, so the roll-over has to stop before it
    // writes anything.
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_NE(modB090::gfRunMonthReport(kReport, 1, 1, false, {}, {}), 0);
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(count("Tレポートツリー", "TREE_TEXT LIKE '%月分工事工程報告書'"), 0) << "never a copy, never key 0";
    EXPECT_EQ(dump(), before);
    // Stops the test here if no message came, since the next line reads through the pointer.
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(prompter.last()->title, "更新エラー");
}
