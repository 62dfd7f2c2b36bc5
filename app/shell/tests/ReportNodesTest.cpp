// Adding and removing report nodes: keys, texts and page numbers of added
// nodes, folder copies, the 999 limit, page nodes stored with their records,
// and deletion of a node's records and row as one change.

#include "shell/ReportNodes.h"

#include "WizardTestSupport.h"
#include "forms/ScriptedPrompter.h"
#include "shell/TreeView.h"

#include <gtest/gtest.h>

using namespace mod_ReportTree;
using shelltest::addJobNode;

namespace {

// A small catalogue: ROOT, A000, the sheet A010 and the folder A030 with
// its branches 置換 (001) and 補足 (002).
void buildCatalog()
{
    // Clearing first lets a test build the catalogue again. The order of the calls below is the
    // catalogue's order: a folder comes before its branches, and A030 with its branches stands at
    // the end, which the test of the catalogue's end needs.
    msClearCatalogList();
    auto add = [](const char* parent, const char* key, const char* text, short image, long number,
                  long eda) {
        const short i = mfNewCatalogNode();
        ReportNode& r = gCatalogNodes[i];
        // mfNewCatalogNode has already linked the record into the list. Assigning a fresh
        // ReportNode wipes those links along with the old data, so they are saved here and put
        // back; without this the list would break at the new node.
        const short prev = r.PrevIndex, next = r.NextIndex;
        r = ReportNode{};
        r.PrevIndex = prev;
        r.NextIndex = next;
        r.TREE_PARENT = parent;
        r.TREE_KEY = key;
        r.TREE_TEXT = text;
        r.TREE_IMAGE = image;
        r.様式番号 = number;
        r.様式枝番号 = eda;
        r.TREE_TAG = 1;
        r.Bukyoku = {false, true, true, true, true};
    };
    add("", "ROOT", "", tiFolder, 0, -1);
    add("ROOT", "A000", "工事提出書類確認表", tiSheet, 0, 0);
    add("ROOT", "A010", "総括表", tiSheet, 1, 0);
    add("ROOT", "A030", "路盤工（舗装)", tiFolder, 3, tiFolder);
    add("A030", "A030-001", "置換", tiSheet, 3, 1);
    add("A030", "A030-002", "補足", tiSheet, 3, 2);
}

// Unticks the whole catalogue first, so the keys given are the complete selection and not an
// addition to the last one. Each key must exist in the catalogue, because the index found is used
// directly.
void tick(std::initializer_list<const char*> keys)
{
    walkCatalog([](short i) {
        gCatalogNodes[i].Checked = false;
        return true;
    });
    for (const char* k : keys)
        gCatalogNodes[gfFindCatalogNode(k)].Checked = true;
}

// The part of a node that these tests compare. The expected lists are written as brace lists, so
// the order of the members matters: parent, key, text, page, new.
struct Node
{
    std::string parent, key, text;
    long page;
    bool isNew;
    bool operator==(const Node&) const = default;
};
// Lets a failed comparison print its nodes readably, for example "ROOT>A010_2 '総括表_2' p2 new".
std::ostream& operator<<(std::ostream& o, const Node& n)
{
    return o << n.parent << ">" << n.key << " '" << n.text << "' p" << n.page
             << (n.isNew ? " new" : "");
}
// A copy of the job list in walk order. Comparing one taken before a step with one taken after it
// shows that a refused step left the list alone.
std::vector<Node> jobList()
{
    std::vector<Node> list;
    walkReport([&](short i) {
        const ReportNode& r = gReportNodes[i];
        list.push_back({r.TREE_PARENT, r.TREE_KEY, r.TREE_TEXT, r.ページ番号, r.NewNode});
        return true;
    });
    return list;
}

// Every test here starts from a new job built by mode 5 from the ticks for A010, A030 and
// A030-001. The ticks are set first because the job is made from them. Mode 6 then adds to that
// job.
class ReportNodes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        buildCatalog();
        tick({"A010", "A030", "A030-001"});
        gsInitReportList(5);
    }
    void TearDown() override
    {
        msClearCatalogList();
        msClearReportList();
    }
    forms::ScriptedPrompter prompts;
    // Declared after `prompts`, so it is destroyed first and the prompter outlives its use.
    forms::PrompterScope scope{prompts};
};

// ROOT and A000 are taken although neither was ticked, while the unticked A030-002 stays out.
// Nodes of a new job have page number 0 and are not marked as new.
TEST_F(ReportNodes, NewJobTakesRootChecklistAndTickedEntriesWithCatalogueKeys)
{
    const std::vector<Node> expected = {
        {"", "ROOT", "", 0, false},
        {"ROOT", "A000", "工事提出書類確認表", 0, false},
        {"ROOT", "A010", "総括表", 0, false},
        {"ROOT", "A030", "路盤工（舗装)", 0, false},
        {"A030", "A030-001", "置換", 0, false},
    };
    EXPECT_EQ(jobList(), expected);
}

// The first node of a base has its plain key and counts as number 1. With A010 present, the next
// one is therefore number 2 and becomes A010_2, while the absent A030-002 gets its plain key and
// page number 1. A copied folder is numbered with "+", and its branches start again at 1 under the
// new folder key.
TEST_F(ReportNodes, AddedEntriesTakeTheFirstFreeNumber)
{
    struct Row
    {
        const char* name;
        std::vector<const char*> ticks;
        short flag;
        std::vector<Node> added;
    };
    const Row rows[] = {
        {"sheet present: _2", {"A010"}, 0, {{"ROOT", "A010_2", "総括表_2", 2, true}}},
        {"branch present without folder flag: merged under the folder",
         {"A030", "A030-001"},
         0,
         {{"A030", "A030-001_2", "置換_2", 2, true}}},
        {"branch absent: its own key", {"A030-002"}, 0, {{"A030", "A030-002", "補足", 1, true}}},
        {"folder copy with flag",
         {"A030", "A030-001"},
         -1,
         {{"ROOT", "A030+2", "路盤工（舗装)+2", 2, true},
          {"A030+2", "A030+2-001", "置換", 1, true}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        buildCatalog();
        tick({"A010", "A030", "A030-001"});
        gsInitReportList(5);
        // Added nodes stand behind the existing ones, so cutting this many nodes off the front of
        // the new list leaves exactly the additions.
        const std::vector<Node> before = jobList();
        tick({});
        for (const char* k : r.ticks)
            gCatalogNodes[gfFindCatalogNode(k)].Checked = true;
        gsInitReportList(6, r.flag);
        std::vector<Node> after = jobList();
        // The iterator arithmetic in the next check needs at least this many nodes, so the test
        // must stop here if some have gone.
        ASSERT_GE(after.size(), before.size());
        EXPECT_EQ(std::vector<Node>(after.begin() + before.size(), after.end()), r.added);
    }
}

TEST_F(ReportNodes, RepeatedAdditionCountsOnAndReusesAFreedNumber)
{
    tick({"A010"});
    gsInitReportList(6);
    gsInitReportList(6);
    EXPECT_GE(gfFindReportNode("A010_3"), 1);
    msRemoveReportNode("A010_2");
    // The list holds A010 and A010_3 at this point. The search for a number starts from the bottom
    // and finds the gap at 2, so the new node is A010_2 and not A010_4.
    gsInitReportList(6);
    EXPECT_EQ(gReportNodes[gfFindReportNode("A010_2")].ページ番号, 2);
}

// All branches of A030 are ticked and the last of them ends the catalogue, so collecting the
// folder's branches runs up to the end of the list. The original counts as 1, so the two copies
// are A030+2 and A030+3, and the last branch of the second copy shows that both were completed.
TEST_F(ReportNodes, FolderCopyAtTheCatalogueEndStopsThere)
{
    tick({"A030", "A030-001", "A030-002"});
    gsInitReportList(6, -1);
    gsInitReportList(6, -1);
    EXPECT_GE(gfFindReportNode("A030+3-002"), 1);
    EXPECT_EQ(gReportNodes[gfFindReportNode("A030+3-002")].TREE_PARENT, "A030+3");
}

TEST_F(ReportNodes, TheThousandthNodeOfOneBaseIsRefusedAndLeftOut)
{
    // Starts at 2 because the job already holds the plain A010 as number 1. After the loop no
    // number up to the limit is free, so the addition has to ask for one too many.
    for (int n = 2; n <= kMaxNodeNumber; ++n)
        addJobNode("ROOT", "A010_" + std::to_string(n), "総括表_" + std::to_string(n));
    const auto before = jobList();
    tick({"A010"});
    gsInitReportList(6);
    EXPECT_EQ(jobList(), before);
    ASSERT_NE(prompts.last(), nullptr);
    EXPECT_NE(prompts.last()->text.find("追加件数が999を超えました。"), std::string::npos);
    EXPECT_EQ(prompts.last()->title, "レポート選択追加");
}

TEST(NodeKeys, BaseIsCutAtTheFirstUnderscore)
{
    EXPECT_EQ(mfBaseKey("A030-001_2"), "A030-001");
    EXPECT_EQ(mfBaseKey("A010"), "A010");
    // An underscore in first place is not a cut, since it would leave an empty base.
    EXPECT_EQ(mfBaseKey("_A"), "_A");
    EXPECT_EQ(mfNumberedKey("A030", '+', 2), "A030+2");
    // Number 1 is the original and gets no suffix, which is why numbered keys begin at 2.
    EXPECT_EQ(mfNumberedKey("A030", '+', 1), "A030");
}

// Pages and deletion against the data file.
class StoredNodes : public ::testing::Test
{
protected:
    // Builds the job in memory, stores it in the data file and loads it back, so that the nodes,
    // their rows and their records agree before a test changes them. The two record numbers are
    // set first because the load is made with them. The tree comes last, since it shows the loaded
    // list.
    void SetUp() override
    {
        Mod_Main::gEntRecNo = 1;
        Mod_Main::gConRecNo = 7;
        msClearReportList();
        addJobNode("", "ROOT", "工事", tiFolder, 0, 0, -1);
        addJobNode("ROOT", "A000", "工事提出書類確認表", tiSheet, 0);
        addJobNode("ROOT", "A010", "総括表", tiSheet, 1);
        addJobNode("ROOT", "A030", "路盤工", tiFolder, 1, 0, tiFolder);
        addJobNode("A030", "A030-001", "置換", tiSheet, 1, 0, 1);
        long number = -1; // ROOT first when the rows are read back in 様式番号 order
        walkReport([&](short i) {
            // The numbers run in walk order: ROOT -1, A000 0, A010 1, A030 2 and A030-001 3.
            // Reading the rows back in that order gives the same list again.
            gReportNodes[i].様式番号 = number++;
            return true;
        });
        jobs.jobs.gfNewReportTree();
        jobs.jobs.gfLoadReportTree(Mod_Main::gEntRecNo, Mod_Main::gConRecNo);
        gsShowReportTree(2, 0, tree);
        // Drops the calls made while the job was stored, so the log starts with the test's own.
        sheets.calls.log.clear();
    }
    void TearDown() override { msClearReportList(); }
    // Counts the data records that belong to one 管理番号, the number that ties a node to its records.
    long records(long sysId)
    {
        return wiztest::scalar("SELECT COUNT(*) FROM Tテスト WHERE 管理番号 = " +
                               std::to_string(sysId));
    }

    // Members are built in this order and destroyed in reverse, so the data file is there before
    // the jobs and sheets that work on it and goes after them.
    wiztest::JobFile file;
    wiztest::ScopedJobs jobs;
    wiztest::RecordSheets sheets{{"A010", "A030"}};
    forms::ScriptedPrompter prompts;
    forms::PrompterScope scope{prompts};
    shell::TreeView tree;
};

// The second page is asked for from A030-001_2, not from the branch itself. The key is cut back to
// its base A030-001 before numbering, so the result is A030-001_3 with the text 置換_3, and not a
// page of a page. The new page hangs under the folder A030 like the branch it came from.
TEST_F(StoredNodes, PageOfABranchIsStoredWithItsRecordsAndShown)
{
    EXPECT_EQ(gfAddPageNode(tree, "A030-001"), "A030-001_2");
    EXPECT_NE(tree.node("A030-001_2"), nullptr);
    EXPECT_EQ(gfAddPageNode(tree, "A030-001_2"), "A030-001_3");
    const ReportNode& r = gReportNodes[gfFindReportNode("A030-001_3")];
    EXPECT_EQ(r.TREE_PARENT, "A030");
    EXPECT_EQ(r.TREE_TEXT, "置換_3");
    EXPECT_EQ(r.ページ番号, 3);
    EXPECT_EQ(records(r.管理番号), 1);
    // Read from the table, because the node in memory would look the same if its row had not been
    // stored.
    EXPECT_EQ(
        wiztest::scalar("SELECT ページ番号 FROM Tレポートツリー WHERE TREE_KEY = 'A030-001_3'"), 3);
    ASSERT_NE(tree.node("A030-001_3"), nullptr);
    EXPECT_EQ(tree.node("A030-001_3")->Parent()->Key(), "A030");
}

TEST_F(StoredNodes, CompletePageGivesAnOpenPage)
{
    // Image and flag are set separately because changing the flag does not change the image. A new
    // page must take neither from the page it was made from.
    gReportNodes[gfFindReportNode("A010")].TREE_IMAGE = tiSheetComplete;
    gReportNodes[gfFindReportNode("A010")].入力完了 = true;
    const std::string key = gfAddPageNode(tree, "A010");
    ASSERT_EQ(key, "A010_2");
    EXPECT_FALSE(gReportNodes[gfFindReportNode(key)].入力完了);
    EXPECT_EQ(gReportNodes[gfFindReportNode(key)].TREE_IMAGE, tiSheet);
}

TEST_F(StoredNodes, NoPageForFoldersChecklistRootOrUnknownKeys)
{
    const auto before = jobList();
    // An empty key is the answer when no page is made. The four keys stand for the different
    // reasons, and the list must be the same afterwards.
    for (const char* key : {"A030", "A000", "ROOT", "A999"})
        EXPECT_EQ(gfAddPageNode(tree, key), "") << key;
    EXPECT_EQ(jobList(), before);
}

// A failed insert used to leave a node in the tree with no row behind it.
TEST_F(StoredNodes, FailedStoreShowsNoNode)
{
    sheets.data->failNext = 3022;
    // Taken before the attempt: the list in memory, the tree on the screen and the table are then
    // checked separately, since a half-done addition could remain in any one of them.
    const auto before = jobList();
    EXPECT_EQ(gfAddPageNode(tree, "A010"), "");
    EXPECT_EQ(jobList(), before);
    EXPECT_EQ(tree.node("A010_2"), nullptr);
    EXPECT_EQ(wiztest::scalar("SELECT COUNT(*) FROM Tレポートツリー WHERE TREE_KEY = 'A010_2'"), 0);
}

TEST_F(StoredNodes, DeleteRemovesRecordsRowAndNodeTogether)
{
    // Read before the deletion, since the number is gone with the node and the checks below still
    // need it to count records and rows.
    const long sysId = gReportNodes[gfFindReportNode("A010")].管理番号;
    ASSERT_EQ(records(sysId), 1);
    EXPECT_EQ(gfDeleteReportNode("A010"), -1);
    EXPECT_EQ(records(sysId), 0);
    EXPECT_EQ(wiztest::scalar("SELECT COUNT(*) FROM Tレポートツリー WHERE 管理番号 = " +
                              std::to_string(sysId)),
              0);
    EXPECT_LT(gfFindReportNode("A010"), 1);
    // Deleting a key that no longer exists also answers -1, so a caller cannot tell it from a real
    // deletion.
    EXPECT_EQ(gfDeleteReportNode("A010"), -1); // absent: nothing touched
}

// The records used to go in their own transaction and the row outside it,
// so a failed row deletion left a row without records.
TEST_F(StoredNodes, FailedDeletionKeepsRecordsRowAndNode)
{
    const long sysId = gReportNodes[gfFindReportNode("A010")].管理番号;
    struct Row
    {
        const char* name;
        std::function<void()> breakIt;
    };
    const Row rows[] = {
        {"records refused", [this] { sheets.data->failNext = 3021; }},
        {"row refused", [] { Mod_DBIO::gAdoCon->failStatement(2); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Forgets the message of the row before, so the one found below must come from this
        // deletion.
        prompts.clear();
        r.breakIt();
        EXPECT_NE(gfDeleteReportNode("A010"), -1);
        // Turned off before the checks, which query the data file again.
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(records(sysId), 1);
        EXPECT_EQ(wiztest::scalar("SELECT COUNT(*) FROM Tレポートツリー WHERE 管理番号 = " +
                                  std::to_string(sysId)),
                  1);
        EXPECT_GE(gfFindReportNode("A010"), 1);
        ASSERT_NE(prompts.last(), nullptr);
        EXPECT_EQ(prompts.last()->title, "DBエラー");
        // A failed deletion must not leave its transaction open, or the next row would start
        // inside it.
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
    }
}

} // namespace
