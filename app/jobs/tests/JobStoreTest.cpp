// Projects, jobs, their report-tree rows and the photo-database copy.

#include "JobsFixture.h"
#include "jobs/modJob.h"
#include "jobs/modPhotoLink.h"
#include "jobs/modReportTreeRec.h"

using namespace jobstest;
using namespace modJob;

namespace {

// Creates, opens and undoes jobs that live in two databases at once, the data one (exec, data) and
// the photo one (execPhoto, photo), and compares the rows left in each. confirmNewJob fills the
// gNew… and gPic… globals and runs the copy, which leaves the new numbers in gEntRecNo and
// gConRecNo. The report-tree functions then work from those numbers and from the shared node list,
// so a test fills the list and confirms the job before it stores a tree. Expected strings join
// columns with | and rows with ;.
class JobStore : public JobsTest
{
protected:
    // The confirmation step of the new-job sequence.
    bool confirmNewJob(const std::string& ent, const std::string& con, int department,
                       long picEnt = -1, long picCon = -1)
    {
        // A picEnt or picCon of -1 means that no existing photo project or photo job was picked.
        gNewEntName = ent;
        gNewConName = con;
        gNewPicEntRecNo = picEnt;
        gNewPicConRecNo = picCon;
        gNewBukyokuCode = department;
        // The gPic… values are taken from the gNew… ones set just above, so those assignments have
        // to come first.
        gPicEntRecNo = gNewPicEntRecNo;
        gPicEntName = gNewEntName;
        gPicConRecNo = gNewPicConRecNo;
        gPicConName = gNewConName;
        gBukyokuCode = gNewBukyokuCode;
        // Derives the department name from gBukyokuCode, so the code must already be set; code 2
        // gives 農政部.
        gsSetBukyokuName();
        gAuthorName = gNewAuthorName;
        return modPhotoLink::gfConstructionCopy(gNewEntName, gNewConName);
    }

    // ROOT, A000, A010 and three A040 layers.
    void catalogue()
    {
        // Starts from an empty list so that nodes of an earlier tree are not stored again. The
        // third and fourth arguments of add end up in 様式番号 and 様式枝番号: the three A040 layers share
        // form number 4 and differ only in branch 1, 2 and 3. Their parent A040 has no node of its
        // own here.
        list.clear();
        list.add("ROOT", "", -1, -2001, -2001, 0, "工事");
        list.add("A000", "ROOT", 0, 0, 0, 0, "提出書類");
        list.add("A010", "ROOT", 1, 0, 0, 1, "総括表");
        list.add("A040-001", "A040", 4, 1, 0, 1, "表層");
        list.add("A040-002", "A040", 4, 2, 0, 1, "基層");
        list.add("A040-003", "A040", 4, 3, 0, 1, "路盤");
    }
};

TEST_F(JobStore, NewJobWithoutLinkFillsBothDatabasesAndTheTree)
{
    // Another job's sheet holds the largest number so far.
    exec("INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, TREE_KEY) VALUES (100, 9, 9, "
         "'A010 ')");
    // No photo row is picked and neither database holds a project or job, so both get number 1 on
    // both sides.
    ASSERT_TRUE(confirmNewJob("県道改良事業", "舗装工事第1号", 2));
    EXPECT_EQ(gEntRecNo, 1);
    EXPECT_EQ(gConRecNo, 1);
    EXPECT_EQ(gConName, "舗装工事第1号");
    EXPECT_EQ(photo("SELECT * FROM ENTERPRISE"), "1|0|県道改良事業||000000000000000");
    EXPECT_EQ(photo("SELECT CON_RECNO, ENT_RECNO, CAB_RECNO, SYS_FLAG, 工事名称 FROM CONSTRUCTION"),
              "1|1|0|000000000000000|舗装工事第1号");
    // A new photo job brings two folders: one named after the job with parent 0, and ごみ箱 with
    // parent -1.
    EXPECT_EQ(photo("SELECT CAB_RECNO, CAB_PARENT, CON_RECNO, CAB_NAME, 写真大分類 FROM CABINET "
                    "ORDER BY CAB_RECNO"),
              "1|0|1|舗装工事第1号|工事;2|-1|1|ごみ箱|");
    EXPECT_EQ(data("SELECT ENT_RECNO, PIC_ENT_RECNO, ENT_NAME, SYS_FLAG FROM T事業"),
              "1|1|県道改良事業|000000000000000");
    // The 2 in 発注先区分 is the department passed to confirmNewJob; the other numbers tie the job to
    // its project and to its photo rows.
    EXPECT_EQ(data("SELECT CON_RECNO, ENT_RECNO, PIC_CON_RECNO, PIC_ENT_RECNO, 発注先区分, "
                   "工事名称 FROM T工事"),
              "1|1|1|1|2|舗装工事第1号");

    catalogue();
    ASSERT_EQ(modReportTreeRec::gfNewReportTree(), 0);
    // Numbering goes on from the largest 管理番号 of any job, here 100: ROOT gets 101, A000 102 and
    // A010 103. The three A040 layers are one form and share 104, told apart by 様式枝番号. Keys and
    // texts are stored with a trailing blank.
    EXPECT_EQ(data("SELECT 管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, 様式枝番号, "
                   "TREE_KEY, TREE_PARENT, TREE_TEXT FROM Tレポートツリー WHERE 工事番号 = 1 ORDER "
                   "BY 管理番号, 様式枝番号"),
              "101|2|1|1|-1|-2001|ROOT ||工事 ;"
              "102|2|1|1|0|0|A000 |ROOT |提出書類 ;"
              "103|2|1|1|1|0|A010 |ROOT |総括表 ;"
              "104|2|1|1|4|1|A040-001 |A040 |表層 ;"
              "104|2|1|1|4|2|A040-002 |A040 |基層 ;"
              "104|2|1|1|4|3|A040-003 |A040 |路盤 ");
    // The checklist's records are made after every other sheet's.
    EXPECT_EQ(sheets.created,
              (std::vector<std::string>{"A010", "A040-001", "A040-002", "A040-003", "A000"}));
    // Reading by rowid shows the order of insertion: A000 comes last although its number 102 is
    // the lowest. ROOT gets no sheet record.
    EXPECT_EQ(data("SELECT 管理番号, 様式 FROM T試験_HEAD ORDER BY rowid"),
              "103|A010;104|A040;104|A040;104|A040;102|A000");
}

TEST_F(JobStore, NewJobOfAnExistingPhotoProjectWritesOneJobAndTwoFolders)
{
    // The flag ends in 1 so that the last check can tell a copied SYS_FLAG from the all-zero one
    // of a new project.
    execPhoto("INSERT INTO ENTERPRISE VALUES (7, 0, '林道事業', ' ', '000000000000001')");
    // Folder 40 belongs to another job, 3. Folder numbers run over the whole table, so the new
    // job's two folders become 41 and 42, while the job itself gets 1 because CONSTRUCTION is
    // empty.
    execPhoto(
        "INSERT INTO CABINET (CAB_RECNO, CAB_PARENT, CON_RECNO, CAB_NAME) VALUES (40, 0, 3, 'x')");
    ASSERT_TRUE(confirmNewJob("林道事業", "林道工事", 3, 7, -1));
    EXPECT_EQ(photo("SELECT COUNT(*) FROM ENTERPRISE"), "1");
    EXPECT_EQ(photo("SELECT CON_RECNO, ENT_RECNO FROM CONSTRUCTION"), "1|7");
    EXPECT_EQ(photo("SELECT CAB_RECNO FROM CABINET WHERE CON_RECNO = 1 ORDER BY CAB_RECNO"),
              "41;42");
    // The project has its own number in the data database, 1, and keeps the photo number 7 only as
    // a link.
    EXPECT_EQ(data("SELECT ENT_RECNO, PIC_ENT_RECNO, SYS_FLAG FROM T事業"), "1|7|000000000000001");
}

TEST_F(JobStore, LayoutBJobCopiesItsRemarkFromTheSpareColumn)
{
    usePhoto(modPhotoLink::Layout::B);
    execPhoto("INSERT INTO ENTERPRISE VALUES (1, 0, '河川事業', ' ', '000000000000000')");
    // CON_USER is NULL here and must arrive in T工事 as -1. Columns left out of this insert, such as
    // the one behind 発注者中分類, read back as empty text.
    execPhoto("INSERT INTO CONSTRUCTION (CON_RECNO, ENT_RECNO, CON_USER, SYS_FLAG, 路線水系名等, "
              "工事名称, 住所1, [発注者-大分類], 予備1) "
              "VALUES (5, 1, NULL, 'F', '一級河川', '護岸工事', '北区', '県', '請負の備考')");
    ASSERT_TRUE(confirmNewJob("河川事業", "護岸工事", 1, 1, 5));
    // The photo job already exists, so the copy adds no folders for it.
    EXPECT_EQ(photo("SELECT COUNT(*) FROM CABINET"), "0");
    EXPECT_EQ(data("SELECT PIC_CON_RECNO, CON_USER, 河川路線名等, 工事箇所, 発注者大分類, "
                   "発注者中分類, 発注者備考, 請負者備考 FROM T工事"),
              "5|-1|一級河川|北区|県|||請負の備考");

    // The edited job data go back into the layout's own columns.
    exec("UPDATE T工事 SET 工事箇所 = '南区', 請負者備考 = 'O''Neil 様', 工期開始日 = '20240401'");
    // The way back uses the same pairs as the copy: 工事箇所 goes to 住所1 and 請負者備考 to 予備1. The
    // apostrophe in the remark has to survive this second write as well.
    ASSERT_TRUE(modPhotoLink::gfUpdatePicConstruction());
    EXPECT_EQ(photo("SELECT 住所1, 予備1, 工期開始日 FROM CONSTRUCTION"),
              "南区|O'Neil 様|20240401");
}

TEST_F(JobStore, LayoutBNewJobWritesItsOwnFolderColumns)
{
    usePhoto(modPhotoLink::Layout::B);
    ASSERT_TRUE(confirmNewJob("砂防事業", "堰堤工事", 1));
    EXPECT_EQ(photo("SELECT CON_RECNO, 路線水系名等, 工事名称 FROM CONSTRUCTION"), "1||堰堤工事");
    // Same two folders as in layout A, but the category column is called [写真-大分類] here; the hyphen
    // makes the brackets necessary in SQL.
    EXPECT_EQ(photo("SELECT CAB_RECNO, CAB_PARENT, CAB_NAME, [写真-大分類] FROM CABINET ORDER BY "
                    "CAB_RECNO"),
              "1|0|堰堤工事|工事;2|-1|ごみ箱|");
    EXPECT_EQ(data("SELECT 河川路線名等, 発注者備考 FROM T工事"), "|");
}

TEST_F(JobStore, ExistingProjectNameIsReusedButAnotherProjectsJobIsNot)
{
    ASSERT_TRUE(confirmNewJob("事業甲", "共通工事", 1));
    // Same job name under a different project: matching on the job name alone would return job 1
    // here instead of creating job 2.
    ASSERT_TRUE(confirmNewJob("事業乙", "共通工事", 1));
    EXPECT_EQ(gEntRecNo, 2);
    EXPECT_EQ(gConRecNo, 2) << "a same-named job of another project must not be taken over";
    ASSERT_TRUE(confirmNewJob("事業甲", "第二工事", 1));
    EXPECT_EQ(gEntRecNo, 1);
    EXPECT_EQ(data("SELECT CON_RECNO, ENT_RECNO, 工事名称 FROM T工事 ORDER BY CON_RECNO"),
              "1|1|共通工事;2|2|共通工事;3|1|第二工事");
    // The result is true when the given project has no job of that name, so the same job name
    // gives true for 事業乙 and false for 事業甲.
    EXPECT_TRUE(gfIsNonConstruction("第二工事", "事業乙"));
    EXPECT_FALSE(gfIsNonConstruction("第二工事", "事業甲"));
}

TEST_F(JobStore, ProjectNumbersBeyondSixteenBits)
{
    // 40000 does not fit a signed 16-bit integer (at most 32767), and 70000 does not fit an
    // unsigned one either (at most 65535). A narrowed record number anywhere on the way would
    // break the expected 40001 and 70001.
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (40000, '大規模事業')");
    exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (70000, 40000, '既存工事')");
    ASSERT_TRUE(confirmNewJob("新事業", "新工事", 4));
    EXPECT_EQ(gEntRecNo, 40001);
    EXPECT_EQ(gConRecNo, 70001);
    long ent = 40001, con = 70001;
    std::string entName, conName = "新工事";
    // Opening reports -1 because gfNewReportTree was not called for this job, yet the project and
    // department names are still in place afterwards.
    ASSERT_EQ(gfOpenConstruction(entName, ent, conName, con), -1) << "no tree rows yet";
    EXPECT_EQ(gEntName, "新事業");
    EXPECT_EQ(gBukyokuName, "企業局");
}

TEST_F(JobStore, AFailedCopyWritesNothingAndLeavesNoJobOpen)
{
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (3, '旧事業')");
    const std::string before = snapshot();
    // Each round makes a later statement of the copy fail: the first for n = 1, the second for n =
    // 2, and so on. The loop ends when the copy has fewer than n statements and therefore
    // succeeds, so each point of failure has been tried by then.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        usePhoto(modPhotoLink::Layout::A);
        // Pretends that another job was open, so that the check for -1 below shows the failed copy
        // cleared it.
        gEntRecNo = 3;
        gConRecNo = 8; // the job open before
        Mod_DBIO::gAdoCon->failStatement(n);
        const bool ok = confirmNewJob("新事業", "新工事", 1);
        // Switches the forced failure off before the checks, which run statements of their own.
        Mod_DBIO::gAdoCon->failStatement(0);
        if (ok)
            break;
        EXPECT_EQ(snapshot(), before);
        // Three counts joined as text, so "000" means that all three photo tables are empty.
        EXPECT_EQ(photo("SELECT COUNT(*) FROM ENTERPRISE") +
                      photo("SELECT COUNT(*) FROM CONSTRUCTION") +
                      photo("SELECT COUNT(*) FROM CABINET"),
                  "000");
        EXPECT_EQ(gConRecNo, -1);
        EXPECT_FALSE(fs::exists(dir / ".velkan-newjob"));
        // The tree writer then refuses instead of replacing the old job's rows.
        EXPECT_EQ(modReportTreeRec::gfNewReportTree(), -1);
        // Bounds the loop: if the copy never succeeded, the test would fail at n = 40 instead of
        // running forever.
        ASSERT_LT(n, 40);
    }
}

TEST_F(JobStore, AFailureInThePhotoDatabaseUndoesItsEarlierRows)
{
    // Without this table the folder rows cannot be written. The project and job rows belong to the
    // same copy and must not stay behind, in either database.
    execPhoto("DROP TABLE CABINET");
    const std::string before = snapshot();
    EXPECT_FALSE(confirmNewJob("新事業", "新工事", 1));
    EXPECT_EQ(photo("SELECT COUNT(*) FROM ENTERPRISE") + photo("SELECT COUNT(*) FROM CONSTRUCTION"),
              "00");
    EXPECT_EQ(snapshot(), before);
    bool reported = false;
    // Looks through all questions shown, not just the last one; title and text must match in the
    // same question.
    for (const auto& q : prompter.questions())
        reported |=
            q.title == "ＤＢエラー" && q.text.find("写真ＤＢが開けません。") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_FALSE(modPhotoLink::gPicAdoCon) << "closed before the copy returns";
}

TEST_F(JobStore, UnreachablePhotoDatabaseIsAConnectionError)
{
    // The folder is missing altogether, which is reported under 接続エラー, unlike the missing table in
    // the test before, which gives ＤＢエラー.
    Mod_Main::gPhotoDBPath = (dir / "missing").string() + "/";
    EXPECT_FALSE(confirmNewJob("事業", "工事", 1));
    // Has to stop the test when nothing was asked, because back() on an empty vector is undefined.
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_EQ(prompter.questions().back().title, "接続エラー");
    EXPECT_NE(prompter.questions().back().text.find("写真ＤＢの接続に失敗しました。"),
              std::string::npos);
}

TEST_F(JobStore, OpeningAJobLoadsNamesDepartmentPhotoNumbersAndTree)
{
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '事業一')");
    exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 発注先区分, 工事名称) VALUES (2, 1, 3, "
         "'工事二')");
    // The rows go in with falling 管理番号 (A010 5, A040 4, ROOT 3), so neither insertion order nor
    // that number gives the order expected below. The expected order, ROOT, A010, A040, follows
    // 様式番号: -1, 1, 4.
    exec("INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, 様式番号, 様式枝番号, "
         "ページ番号, TREE_KEY, TREE_PARENT, TREE_IMAGE, TREE_TEXT, 入力完了, 作成者名, 豆図番号) "
         "VALUES "
         "(5, 1, 2, 1, 0, 1, 'A010 ', 'ROOT ', 0, '総括表 ', -1, ' ', ' ')");
    exec("INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, 様式番号, 様式枝番号, "
         "ページ番号, TREE_KEY, TREE_PARENT, TREE_IMAGE, TREE_TEXT, 入力完了) VALUES "
         "(4, 1, 2, 4, -2001, 1, 'A040 ', 'ROOT ', -2001, '舗装 ', 1)");
    exec("INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, 様式番号, 様式枝番号, "
         "ページ番号, TREE_KEY, TREE_PARENT, TREE_IMAGE, TREE_TEXT, 入力完了) VALUES "
         "(3, 1, 2, -1, -2001, 1, 'ROOT ', ' ', -2001, '工事 ', 0)");
    long ent = 1, con = 2;
    std::string entName = "事業一", conName = "工事二";
    ASSERT_EQ(gfOpenConstruction(entName, ent, conName, con), 0);
    EXPECT_EQ(gEntName, "事業一");
    EXPECT_EQ(gConName, "工事二");
    EXPECT_EQ(gBukyokuName, "林務部");
    EXPECT_EQ(gPicEntRecNo, -1) << "not linked";
    ASSERT_EQ(list.m_nodes.size(), 3u);
    EXPECT_EQ(list.m_nodes[0].TREE_KEY, "ROOT");
    // Stored as 'A010 ' with a trailing blank; loading strips it from keys and texts.
    EXPECT_EQ(list.m_nodes[1].TREE_KEY, "A010");
    EXPECT_EQ(list.m_nodes[1].TREE_TEXT, "総括表");
    // The image in the list is not the stored one: A010 was stored with 0 and gets -2011, A040
    // with -2001 and gets -2012.
    EXPECT_EQ(list.m_nodes[1].TREE_IMAGE, -2011);
    EXPECT_EQ(list.m_nodes[2].TREE_IMAGE, -2012);

    // An unknown project number is reported only through the return value and an empty name; the
    // user is not asked anything.
    long none = 9;
    EXPECT_EQ(gfOpenConstruction(entName, none, conName, con), -1);
    EXPECT_EQ(gfGetEnterpriseName(none), "");
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(JobStore, LinkedOpenFindsPhotoNumbersByName)
{
    execPhoto("INSERT INTO ENTERPRISE VALUES (11, 0, 'O''Hara 事業', ' ', '0')");
    execPhoto("INSERT INTO CONSTRUCTION (CON_RECNO, ENT_RECNO, 工事名称) VALUES (12, 11, '工事')");
    Mod_Main::gPhotoLinked = true;
    long pe = 0, pc = 0;
    mfGetPicRecNo("O'Hara 事業", pe, "工事", pc);
    EXPECT_EQ(pe, 11);
    EXPECT_EQ(pc, 12);
    // The project exists, but not with this job, so the project number is reset from 11 to -1 as
    // well: project and job have to match together.
    mfGetPicRecNo("O'Hara 事業", pe, "別工事", pc);
    EXPECT_EQ(pe, -1);
}

// Typed names and node texts reach SQL only as quoted values: an apostrophe
// is kept, and a text that looks like SQL is stored as text and deletes
// nothing.
TEST_F(JobStore, TypedNamesAndNodeTextsAreStoredAsTyped)
{
    struct Row
    {
        const char* name;
        std::string value;
    };
    const Row rows[] = {
        {"apostrophe", "O'Brien 事業"},
        {"statement in a value", "x'; DELETE FROM T事業; --"},
    };
    // Bystanders numbered 50 in both databases. Their names are read once here and compared after
    // each round to show that the typed values touched no other row.
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (50, '他の事業')");
    exec("INSERT INTO T工事 (CON_RECNO, ENT_RECNO, 工事名称) VALUES (50, 50, '他の工事')");
    execPhoto("INSERT INTO ENTERPRISE VALUES (50, 0, '他の事業', ' ', '0')");
    const std::string others = data("SELECT ENT_NAME FROM T事業 WHERE ENT_RECNO = 50") + "/" +
                               data("SELECT 工事名称 FROM T工事 WHERE CON_RECNO = 50") + "/" +
                               photo("SELECT ENT_NAME FROM ENTERPRISE WHERE ENT_RECNO = 50");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string job = r.value + " 工事";
        ASSERT_TRUE(confirmNewJob(r.value, job, 1));
        const std::string ent = std::to_string(gEntRecNo);
        const std::string con = std::to_string(gConRecNo);
        EXPECT_EQ(data("SELECT ENT_NAME FROM T事業 WHERE ENT_RECNO = " + ent), r.value);
        EXPECT_EQ(data("SELECT 工事名称 FROM T工事 WHERE CON_RECNO = " + con), job);
        // The search value is quoted through gfSqlText, since a bare apostrophe would end the SQL
        // text early.
        EXPECT_EQ(photo("SELECT ENT_NAME FROM ENTERPRISE WHERE ENT_NAME = " +
                        Mod_ValCheck::gfSqlText(r.value)),
                  r.value);
        // CAB_PARENT = 0 selects the folder named after the job and leaves out ごみ箱, whose parent
        // is -1. gPicConRecNo holds the photo job's number after the copy.
        EXPECT_EQ(photo("SELECT CAB_NAME FROM CABINET WHERE CAB_PARENT = 0 AND CON_RECNO = " +
                        std::to_string(gPicConRecNo)),
                  job);
        // Lookups by name find exactly this project and job.
        EXPECT_FALSE(gfIsNonConstruction(job, r.value));
        EXPECT_TRUE(gfIsNonConstruction(job, "他の事業"));
        const long entBefore = gEntRecNo;
        ASSERT_TRUE(confirmNewJob(r.value, job, 1));
        EXPECT_EQ(gEntRecNo, entBefore) << "the existing project is found by its name";

        // A node text edited in the tree goes back as typed.
        list.clear();
        // The typed value takes both ways into the table: as the ROOT text through
        // gfNewReportTree, and as the edited A010 text through gfUpdateReportTree.
        list.add("ROOT", "", -1, -2001, -2001, 0, r.value);
        list.add("A010", "ROOT", 1, 0, 0, 1, "総括表");
        ASSERT_EQ(modReportTreeRec::gfNewReportTree(), 0);
        list.m_nodes[1].TREE_TEXT = r.value;
        ASSERT_EQ(modReportTreeRec::gfUpdateReportTree(), 0);
        long e = gEntRecNo, c = gConRecNo;
        // Loading replaces the list contents, so the texts checked next come from the table and
        // not from the edit above. Two nodes, not four, show that nothing was appended.
        ASSERT_EQ(modReportTreeRec::gfLoadReportTree(e, c), 0);
        ASSERT_EQ(list.m_nodes.size(), 2u);
        EXPECT_EQ(list.m_nodes[0].TREE_TEXT, r.value);
        EXPECT_EQ(list.m_nodes[1].TREE_TEXT, r.value);

        EXPECT_EQ(data("SELECT ENT_NAME FROM T事業 WHERE ENT_RECNO = 50") + "/" +
                      data("SELECT 工事名称 FROM T工事 WHERE CON_RECNO = 50") + "/" +
                      photo("SELECT ENT_NAME FROM ENTERPRISE WHERE ENT_RECNO = 50"),
                  others)
            << "nothing else changes";
    }
    // The bystander plus one project and one job per row; the second confirmation in each round
    // added nothing.
    EXPECT_EQ(data("SELECT COUNT(*) FROM T事業"), "3");
    EXPECT_EQ(data("SELECT COUNT(*) FROM T工事"), "3");
}

TEST_F(JobStore, DepartmentNames)
{
    // Codes outside 1 to 4 must give an empty name. Since 5 follows 4, this also shows that the
    // earlier 企業局 is cleared rather than kept.
    const std::pair<int, const char*> table[] = {{0, ""},       {1, "土木部"}, {2, "農政部"},
                                                 {3, "林務部"}, {4, "企業局"}, {5, ""}};
    for (auto [code, name] : table) {
        gBukyokuCode = code;
        gsSetBukyokuName();
        EXPECT_EQ(gBukyokuName, name) << code;
    }
}

} // namespace

namespace {

// A run killed between the copy of a new job and its tree: the next start
// takes the job's rows out of both files; a job whose tree was stored stays.
TEST_F(JobStore, ANewJobKilledBeforeItsTreeIsTakenOutOfBothFilesAtTheNextStart)
{
    // This file marks a copied job whose tree is not stored yet; the next start relies on it to
    // know what to take out.
    const fs::path record = dir / ".velkan-newjob";
    // An existing project and photo job that a new job joins stay as they are.
    exec("INSERT INTO T事業 (ENT_RECNO, PIC_ENT_RECNO, ENT_NAME) VALUES (3, 5, '旧事業')");
    execPhoto("INSERT INTO ENTERPRISE (ENT_RECNO, ENT_NAME) VALUES (5, '旧事業')");
    execPhoto("INSERT INTO CONSTRUCTION (CON_RECNO, ENT_RECNO, 工事名称) VALUES (7, 5, '写真側の工事')");
    const std::string dataBefore = snapshot();
    // Sorting by the first column makes two readings comparable whatever order the rows are stored
    // in.
    const auto photoRows = [&] {
        return photo("SELECT * FROM ENTERPRISE ORDER BY 1") + "\n" +
               photo("SELECT * FROM CONSTRUCTION ORDER BY 1") + "\n" +
               photo("SELECT * FROM CABINET ORDER BY 1");
    };
    const std::string photoBefore = photoRows();
    struct Row
    {
        const char* name;
        std::string ent, con;
        long picEnt, picCon;
        // The job information form renamed the job before the run ended
        // (the name is written into both files).
        bool renamed = false;
    };
    const Row rows[] = {
        {"new project and photo job", "新事業", "新工事", -1, -1},
        {"existing project, new photo job", "旧事業", "新工事", 5, -1},
        {"existing project and photo job", "旧事業", "写真側の工事", 5, 7},
        // The job and its photo job were left behind, listed by 工事削除
        // only.
        {"renamed, new project and photo job", "新事業", "新工事", -1, -1, true},
        {"renamed, existing project, new photo job", "旧事業", "新工事", 5, -1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        resetOpenJob();
        ASSERT_TRUE(confirmNewJob(row.ent, row.con, 1, row.picEnt, row.picCon));
        EXPECT_TRUE(fs::exists(record));
        // Makes sure the copy really wrote something; otherwise the comparison after the cleanup
        // would prove nothing.
        EXPECT_NE(snapshot(), dataBefore);
        if (row.renamed) {
            // After the rename neither file holds the name the job was created with, so the
            // cleanup cannot depend on finding it by that name.
            exec("UPDATE T工事 SET 工事名称 = '改名した工事' WHERE CON_RECNO = " + std::to_string(gConRecNo));
            ASSERT_TRUE(modPhotoLink::gfUpdatePicConstruction());
            ASSERT_NE(photo("SELECT count(*) FROM CONSTRUCTION WHERE 工事名称 = '改名した工事'"), "0");
        }
        // The run ends here; the next start finds the record.
        EXPECT_TRUE(modPhotoLink::gfFinishInterruptedNewJob());
        // Only what the copy added may go: project 3, photo project 5 and photo job 7 were there
        // before and have to survive even when the new job used them.
        EXPECT_EQ(snapshot(), dataBefore);
        EXPECT_EQ(photoRows(), photoBefore);
        EXPECT_FALSE(fs::exists(record));
        EXPECT_TRUE(modPhotoLink::gfFinishInterruptedNewJob()) << "nothing left to do";
    }

    // Abandoned in the same run (the tree could not be stored): the same.
    resetOpenJob();
    ASSERT_TRUE(confirmNewJob("新事業", "新工事", 1));
    // Undoes the copy directly, without waiting for a restart, and must also remove the record so
    // that the next start has nothing to undo.
    EXPECT_TRUE(modPhotoLink::gfUndoConstructionCopy());
    EXPECT_EQ(snapshot(), dataBefore);
    EXPECT_EQ(photoRows(), photoBefore);
    EXPECT_FALSE(fs::exists(record));

    // Killed after the tree was stored: the job is whole and stays.
    resetOpenJob();
    catalogue();
    ASSERT_TRUE(confirmNewJob("新事業", "新工事", 1));
    ASSERT_EQ(modReportTreeRec::gfNewReportTree(), 0);
    // Taken after the tree is stored, because this complete state is what the next start must
    // leave alone.
    const std::string whole = snapshot();
    const std::string wholePhoto = photoRows();
    EXPECT_TRUE(modPhotoLink::gfFinishInterruptedNewJob());
    EXPECT_EQ(snapshot(), whole);
    EXPECT_EQ(photoRows(), wholePhoto);
    // Guards against a false pass: the new job's photo rows really are there and were not removed.
    EXPECT_NE(wholePhoto, photoBefore);
    EXPECT_FALSE(fs::exists(record));
}

} // namespace
