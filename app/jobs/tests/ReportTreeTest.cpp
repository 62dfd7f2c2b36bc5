// The report-tree rows of a job, the sheet records behind them, and the
// all-or-nothing deletion of jobs and projects.

#include "JobsFixture.h"
#include "jobs/modJob.h"
#include "jobs/modReportTreeRec.h"

using namespace jobstest;
using namespace modJob;
using namespace modReportTreeRec;

namespace {

// Each test starts from three stored jobs whose numbers follow from the order of writing: job 1
// has 管理番号 1 to 4, job 2 has 5 to 8 and job 3 has 9 to 12, with six tree rows each. ROOT and the
// A040 parent have no sheet row, so each job has four of those, twelve in all. The expectations in
// the tests rest on these figures.
class ReportTree : public JobsTest
{
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        // Two projects: 1 with jobs 1 and 2, 2 with job 3.
        exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '事業一')");
        exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (2, '事業二')");
        exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注先区分) VALUES (1, 1, "
             "'工事A', 1)");
        exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注先区分) VALUES (2, 1, "
             "'工事B', 1)");
        exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称, 発注先区分) VALUES (3, 2, "
             "'工事A', 1)");
        for (long con : {1L, 2L, 3L})
            writeJob(con == 3 ? 2 : 1, con);
        // The list still holds the nodes of job 3 here. The globals keep job 3 as the open job, so
        // a test that writes or loads another one sets them first.
        list.clear();
        sheets.created.clear();
    }

    // A job of ROOT, A000, A010 (two pages) and two A040 layers.
    void writeJob(long ent, long con)
    {
        gEntRecNo = ent;
        gConRecNo = con;
        gBukyokuCode = 1;
        list.clear();
        list.add("ROOT", "", -1, -2001, -2001, 0);
        list.add("A000", "ROOT", 0, 0, 0, 0);
        list.add("A010", "ROOT", 1, 0, 0);
        list.add("A040", "ROOT", 4, -2001, -2001);
        list.add("A040-001", "A040", 4, 1, 0);
        list.add("A040-002", "A040", 4, 2, 0);
        ASSERT_EQ(gfNewReportTree(), 0);
    }

    // Rows that share a number are sorted by branch, which puts A040 before A040-001 and A040-002.
    // The stored keys end in a space, as the expected texts show.
    std::string jobRows(long con)
    {
        return data("SELECT 管理番号 || ':' || TREE_KEY FROM Tレポートツリー WHERE 工事番号 = " +
                    std::to_string(con) + " ORDER BY 管理番号, 様式枝番号");
    }
};

TEST_F(ReportTree, NumbersShareOnlyConsecutiveLayerNodes)
{
    EXPECT_EQ(jobRows(1), "1:ROOT ;2:A000 ;3:A010 ;4:A040 ;4:A040-001 ;4:A040-002 ");
    EXPECT_EQ(jobRows(3), "9:ROOT ;10:A000 ;11:A010 ;12:A040 ;12:A040-001 ;12:A040-002 ");

    // Two A040 nodes with another between them do not share.
    gEntRecNo = 1;
    gConRecNo = 2;
    list.clear();
    list.add("A040-001", "A040", 4, 1, 0);
    list.add("A010", "ROOT", 1, 0, 0);
    list.add("A040-002", "A040", 4, 2, 0);
    list.add("A150-001", "A150", 15, 3, 0);
    // Numbering goes on after the largest number in the whole table, the 12 of job 3, so job 2
    // gets 13 to 16 and not its former 5 to 8. The A150 node has branch 3 in the list but is
    // expected with 0 in the table.
    ASSERT_EQ(gfNewReportTree(), 0);
    EXPECT_EQ(data("SELECT 管理番号 || ':' || TREE_KEY || ':' || 様式枝番号 FROM Tレポートツリー "
                   "WHERE 工事番号 = 2 ORDER BY 管理番号"),
              "13:A040-001 :1;14:A010 :0;15:A040-002 :2;16:A150-001 :0");
    EXPECT_EQ(data("SELECT COUNT(*) FROM T試験_HEAD WHERE 管理番号 BETWEEN 5 AND 8"), "4")
        << "the replaced tree's sheets are the caller's to delete first";
}

TEST_F(ReportTree, AFailedTreeWriteLeavesTheOldTreeAndSheets)
{
    gEntRecNo = 1;
    gConRecNo = 2;
    list.clear();
    list.add("ROOT", "", -1, -2001, -2001, 0);
    list.add("A000", "ROOT", 0, 0, 0, 0);
    list.add("A020", "ROOT", 2, 0, 0);
    list.add("A030-001", "A030", 3, 1, 0);
    const std::string before = snapshot();
    int failures = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        // Statement n of the run is made to fail, for n = 1, 2 and so on, until a run gets through
        // because it has fewer than n statements. The fault is switched off straight after the
        // call, as snapshot runs statements too.
        Mod_DBIO::gAdoCon->failStatement(n);
        const long status = gfNewReportTree();
        Mod_DBIO::gAdoCon->failStatement(0);
        if (status == 0)
            break;
        ++failures;
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
        ASSERT_LT(n, 50);
    }
    // Without a minimum, a sweep whose first run already succeeded would pass without having
    // checked anything. The numbers 13 to 16 below show that the failed runs used up none.
    EXPECT_GE(failures, 8) << "every statement of the run was swept";
    EXPECT_EQ(jobRows(2), "13:ROOT ;14:A000 ;15:A020 ;16:A030-001 ");

    // A sheet whose records cannot be made stops the run the same way.
    const std::string written = snapshot();
    // A000 stands before A020 in the list, so whatever was already made for it has to vanish again
    // with the rest.
    sheets.failOn = "A020";
    EXPECT_NE(gfNewReportTree(), 0);
    EXPECT_EQ(snapshot(), written);
    bool reported = false;
    for (const auto& q : prompter.questions())
        reported |= q.title == "ＤＢエラー" &&
                    q.text.find("(A020)を作成できません。\r\n原因：") != std::string::npos &&
                    q.text.find("gfCreateSheetData") == std::string::npos;
    // Which sheet and why, in words: never the step's name and a number.
    EXPECT_TRUE(reported) << "the user is told which sheet could not be made, and why";
}

TEST_F(ReportTree, AddedNodesAreWrittenOnceAndUnmarked)
{
    gEntRecNo = 1;
    gConRecNo = 1;
    long ent = 1, con = 1;
    ASSERT_EQ(gfLoadReportTree(ent, con), 0);
    EXPECT_EQ(gfAddReportTree(), 0);
    EXPECT_EQ(jobRows(1), "1:ROOT ;2:A000 ;3:A010 ;4:A040 ;4:A040-001 ;4:A040-002 ")
        << "nothing new";

    list.add("A020", "ROOT", 2, 0, 0);
    list.m_nodes.back().NewNode = true;
    // A040-003 follows A020 in the list, not the other A040 nodes, so it is expected to get a
    // number of its own, 14, instead of sharing 4.
    list.add("A040-003", "A040", 4, 3, 0);
    list.m_nodes.back().NewNode = true;
    // The fault is not switched off before the second gfAddReportTree, so that call can succeed
    // only if the fault strikes once.
    Mod_DBIO::gAdoCon->failStatement(3);
    EXPECT_NE(gfAddReportTree(), 0);
    EXPECT_TRUE(list.m_nodes.back().NewNode) << "nothing was stored, so the nodes stay new";
    EXPECT_EQ(jobRows(1), "1:ROOT ;2:A000 ;3:A010 ;4:A040 ;4:A040-001 ;4:A040-002 ");

    ASSERT_EQ(gfAddReportTree(), 0);
    EXPECT_EQ(jobRows(1),
              "1:ROOT ;2:A000 ;3:A010 ;4:A040 ;4:A040-001 ;4:A040-002 ;13:A020 ;14:A040-003 ");
    for (const auto& n : list.m_nodes)
        EXPECT_FALSE(n.NewNode) << n.TREE_KEY;

    // A page added later takes the largest number plus one.
    JobsHost::TreeNodeData page;
    page.TREE_KEY = "A010_2";
    page.TREE_PARENT = "ROOT";
    page.様式番号 = 1;
    page.ページ番号 = 2;
    // The number taken is written back into page: 14 is the largest so far, so it becomes 15.
    ASSERT_EQ(gfAddReportElement(page), 0);
    EXPECT_EQ(page.管理番号, 15);
    EXPECT_EQ(data("SELECT ページ番号 FROM T試験_HEAD WHERE 管理番号 = 15"), "2");

    // A refused row is reported by its cause in words: no step's name, no
    // number, no engine text.
    ASSERT_EQ(sqlite3_exec(Mod_DBIO::gAdoCon->handle(),
                           "CREATE TRIGGER closed BEFORE INSERT ON Tレポートツリー BEGIN "
                           "SELECT RAISE(ABORT, 'tree rows are closed'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // SQLite reports RAISE(ABORT) in a trigger as a constraint error. The wording expected below
    // is therefore the one for a row that breaks the file's rules, although no number is repeated
    // and no value is missing.
    page.ページ番号 = 3;
    const long status = gfAddReportElement(page);
    EXPECT_NE(status, 0);
    ASSERT_TRUE(prompter.last());
    EXPECT_EQ(prompter.last()->title, "ＤＢエラー");
    const std::string told = prompter.last()->text;
    EXPECT_NE(told.find("出来形ＤＢが開けません。\r\n"
                        "原因：データファイルの決まりに合わない行です（番号の重複、または必要な値がありません）。"),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("mfNewReportElemento"), std::string::npos) << told;
    EXPECT_EQ(told.find(std::to_string(status)), std::string::npos) << told;
    EXPECT_EQ(told.find("tree rows are closed"), std::string::npos) << told;
}

TEST_F(ReportTree, TextsAndMarksAreWrittenBackAllOrNothing)
{
    gEntRecNo = 1;
    gConRecNo = 1;
    gBukyokuCode = 1;
    long ent = 1, con = 1;
    ASSERT_EQ(gfLoadReportTree(ent, con), 0);
    // Entry 2 is A010 and entry 4 is A040-001. The apostrophes in the text would end an SQL
    // literal early if they were not escaped or bound.
    list.m_nodes[2].TREE_TEXT = "総括表 'その1'";
    list.m_nodes[2].入力完了 = true;
    list.m_nodes[4].豆図番号 = "M01";
    Mod_DBIO::gAdoCon->failStatement(4);
    EXPECT_NE(gfUpdateReportTree(), 0);
    // The mark of A010 may already have been written when the fourth statement fails; a count of 0
    // shows that it was taken back.
    EXPECT_EQ(data("SELECT COUNT(*) FROM Tレポートツリー WHERE 入力完了 <> 0"), "0");
    ASSERT_EQ(gfUpdateReportTree(), 0);
    ASSERT_EQ(gfLoadReportTree(ent, con), 0);
    EXPECT_EQ(list.m_nodes[2].TREE_TEXT, "総括表 'その1'");
    // The image follows from the mark: A010 was added with image 0 and comes back with -2011 once
    // 入力完了 is set.
    EXPECT_EQ(list.m_nodes[2].TREE_IMAGE, -2011);
    EXPECT_EQ(list.m_nodes[4].豆図番号, "M01");

    // The numbers are passed as variables because the call takes them by reference. An unknown job
    // gives -1 and an empty list, so the nodes of the job loaded before do not linger.
    long none = 99;
    EXPECT_EQ(gfLoadReportTree(ent, none), -1);
    EXPECT_TRUE(list.m_nodes.empty());
}

TEST_F(ReportTree, DeletingAJobIsAllOrNothing)
{
    const std::string before = snapshot();
    int failures = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        // A successful call changes con to -1, and a failed one has to leave it at 2, so both
        // numbers are set afresh in each round.
        long ent = 1, con = 2;
        Mod_DBIO::gAdoCon->failStatement(n);
        const long status = gfDeleteConstructionAll(ent, con);
        Mod_DBIO::gAdoCon->failStatement(0);
        if (status == 0) {
            EXPECT_EQ(con, -1);
            break;
        }
        ++failures;
        EXPECT_EQ(con, 2);
        EXPECT_EQ(snapshot(), before) << "a failure in the middle leaves the job whole";
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
        ASSERT_LT(n, 50);
    }
    EXPECT_GE(failures, 6);
    EXPECT_EQ(data("SELECT CON_RECNO FROM T工事 ORDER BY CON_RECNO"), "1;3");
    EXPECT_EQ(jobRows(2), "");
    EXPECT_EQ(data("SELECT COUNT(*) FROM T試験_HEAD WHERE 管理番号 BETWEEN 5 AND 8"), "0");
    EXPECT_EQ(data("SELECT COUNT(*) FROM T試験_HEAD"), "8") << "the other jobs keep their sheets";

    // A sheet module that fails stops the deletion before any row goes.
    const std::string kept = snapshot();
    sheets.failOn = "A040-001";
    long ent = 1, con = 1;
    EXPECT_NE(gfDeleteConstructionAll(ent, con), 0);
    EXPECT_EQ(snapshot(), kept);
}

TEST_F(ReportTree, DeletingAProjectTakesAllItsJobsOnly)
{
    const std::string before = snapshot();
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        long ent = 1;
        Mod_DBIO::gAdoCon->failStatement(n);
        const long status = gfDeleteEnterpriseAll(ent);
        Mod_DBIO::gAdoCon->failStatement(0);
        if (status == 0)
            break;
        EXPECT_EQ(snapshot(), before);
        ASSERT_LT(n, 60);
    }
    EXPECT_EQ(data("SELECT ENT_RECNO FROM T事業"), "2");
    // Jobs 1 and 3 are both named 工事A, so a deletion that went by name would show here.
    EXPECT_EQ(data("SELECT CON_RECNO, 工事名称 FROM T工事"), "3|工事A");
    EXPECT_EQ(data("SELECT COUNT(*) FROM Tレポートツリー"), "6");
    // The range begins at 10 because number 9 is the ROOT of job 3, which has no sheet row.
    EXPECT_EQ(data("SELECT MIN(管理番号) || '-' || MAX(管理番号) FROM T試験_HEAD"), "10-12");
}

TEST_F(ReportTree, SingleDeletionsKeepTheirOwnTransaction)
{
    // The job row and its tree rows go together or not at all.
    long con = 2;
    Mod_DBIO::gAdoCon->failStatement(2);
    EXPECT_NE(gfDeleteConstruction(con), 0);
    EXPECT_EQ(con, 2);
    EXPECT_EQ(data("SELECT COUNT(*) FROM T工事 WHERE CON_RECNO = 2"), "1");
    ASSERT_FALSE(prompter.questions().empty());
    // Told in words, not by the step's name and a number.
    const std::string told = prompter.questions().back().text;
    EXPECT_NE(told.find("出来形ＤＢが開けません。\r\n原因：データファイルを読み書きできません。"),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find("gfDeleteConstruction"), std::string::npos) << told;

    // Deleting a job that does not exist counts as success and still sets the number to -1.
    long missing = 77;
    EXPECT_EQ(gfDeleteConstruction(missing), 0);
    EXPECT_EQ(missing, -1);

    // Job number 0 visits every row of the project.
    sheets.deleted.clear();
    long ent = 1, all = 0;
    ASSERT_EQ(gfDeleteReport(ent, all), 0);
    // Jobs 1 and 2 have six tree rows each. ROOT and A040 are passed to the sheet records as well,
    // though they have no sheet row.
    EXPECT_EQ(sheets.deleted.size(), 12u);
    EXPECT_EQ(data("SELECT COUNT(*) FROM Tレポートツリー WHERE 事業番号 = 1"), "12")
        << "the rows themselves stay";
}

} // namespace
