// The job tree display: tab filters, a damaged list shown as far as it
// goes, and the node tests the commands rely on.

#include "ShellTestSupport.h"
#include "core/Mod_Main.h"
#include "forms/ScriptedPrompter.h"
#include "shell/TreeView.h"

#include <functional>
#include <gtest/gtest.h>

using namespace mod_ReportTree;
using shelltest::addJobNode;

namespace {

// The job list and the job name are globals, so both are reset before and after each test.
// Otherwise nodes of one test would show up in the tree of the next.
class JobTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        msClearReportList();
        Mod_Main::gConName = "県道改良工事";
    }
    void TearDown() override
    {
        msClearReportList();
        Mod_Main::gConName.clear();
    }
    // The fifth argument is the tag that the tab filter compares: 0 for the root and A000, 1 for
    // A010 and the A030 folder with its sheet, 2 for A160 and 3 for B010.
    void addSampleJob()
    {
        addJobNode("", "ROOT", "", tiFolder, 0);
        addJobNode("ROOT", "A000", "工事提出書類確認表", tiSheet, 0);
        addJobNode("ROOT", "A010", "総括表", tiSheet, 1);
        addJobNode("ROOT", "A030", "路盤工（舗装)", tiFolder, 1, 0, -2001);
        addJobNode("A030", "A030-001", "置換", tiSheetComplete, 1);
        addJobNode("ROOT", "A160", "コンクリート 品質管理", tiSheet, 2);
        addJobNode("ROOT", "B010", "施工体制台帳", tiSheet, 3);
    }
    std::vector<std::string> shownKeys() const
    {
        std::vector<std::string> keys;
        for (shell::TreeNode* n : tree.nodes())
            keys.push_back(n->Key());
        return keys;
    }
    shell::TreeView tree;
    // Declared before scope, so the scope that refers to it is destroyed first.
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
};

} // namespace

TEST_F(JobTree, TabsFilterBySheetGroup)
{
    addSampleJob();
    struct Row
    {
        const char* tab;
        short filter;
        std::vector<std::string> keys;
    } rows[] = {
        {"全体", 0, {"ROOT", "A000", "A010", "A030", "A030-001", "A160", "B010"}},
        {"出来形", 1, {"ROOT", "A000", "A010", "A030", "A030-001"}},
        {"品質", 2, {"ROOT", "A000", "A160"}},
        {"その他", 3, {"ROOT", "A000", "B010"}},
    };
    for (const Row& r : rows) {
        // Filter 0 lets each tag through, and tag 0 passes each filter. With filter 2 the tree
        // keeps ROOT and A000 (tag 0) and A160 (tag 2) but drops A010 (tag 1).
        gsShowReportTree(2, r.filter, tree);
        EXPECT_EQ(shownKeys(), r.keys) << r.tab;
    }
    gsShowReportTree(2, 0, tree);
    // The root was stored with an empty text; the display puts the job name there.
    EXPECT_EQ(tree.node("ROOT")->Text(), "県道改良工事");
    EXPECT_EQ(tree.node("A030-001")->Image(), "CloseConpleton");
    EXPECT_EQ(tree.node("A030-001")->SelectedImage(), "OpenConpleton");
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(JobTree, StoredExpandStateIsKeptOrOpened)
{
    addSampleJob();
    gsShowReportTree(2, 0, tree);
    EXPECT_TRUE(tree.node("A030")->Expanded()) << "the reload opens every node";
    tree.node("A030")->setExpanded(false);
    // Copies the widget's state into the node list, which is where the next display without forced
    // opening reads it from.
    gsSaveExpandedState(2, *tree.node("A030"));
    EXPECT_FALSE(gReportNodes[gfFindReportNode("A030")].Expanded);
    // gsShowReportTree opened the nodes, while this call follows the stored flags. A030 has tag 1,
    // so filter 1 still shows it and its state can be checked.
    gfShowReportTree(2, 1, tree);
    EXPECT_FALSE(tree.node("A030")->Expanded()) << "a tab change keeps the stored state";
    EXPECT_TRUE(tree.node("ROOT")->Expanded());
}

TEST_F(JobTree, EmptyListAndRootAloneShowNoSheets)
{
    EXPECT_FALSE(gfShowReportTree(2, 0, tree));
    EXPECT_EQ(tree.count(), 0);
    addJobNode("", "ROOT", "", tiFolder, 0);
    // The root alone is drawn but does not count as a sheet, so the result is false although the
    // tree is not empty.
    EXPECT_FALSE(gfShowReportTreeOpen(2, 0, tree));
    EXPECT_EQ(tree.node("ROOT")->Text(), "県道改良工事");
    addJobNode("ROOT", "A000", "工事提出書類確認表", tiSheet, 0);
    EXPECT_TRUE(gfShowReportTree(2, 0, tree));
}

TEST_F(JobTree, BrokenNodesAreReportedAndTheRestIsShown)
{
    addSampleJob();
    addJobNode("A999", "A999-001", "迷子", tiSheet, 1);     // parent missing
    addJobNode("ROOT", "A010", "総括表の二重", tiSheet, 1); // key twice
    addJobNode("ROOT", "A020", "路盤工（砂利道）", tiSheet, 1);
    gsShowReportTree(2, 0, tree);
    // One message for each broken node, in list order: the missing parent first, then the repeated
    // key. The second A010 is dropped and the first keeps its text.
    ASSERT_EQ(prompter.questions().size(), 2u);
    EXPECT_EQ(prompter.questions()[0].title, "システムエラー");
    EXPECT_NE(prompter.questions()[0].text.find("レポートツリーが壊れている可能性があります。"),
              std::string::npos);
    EXPECT_NE(prompter.questions()[0].text.find("迷子の作成中にエラー"), std::string::npos);
    EXPECT_NE(prompter.questions()[1].text.find("総括表の二重の作成中にエラー"), std::string::npos);
    EXPECT_TRUE(tree.node("A020")) << "the walk goes on after a broken node";
    EXPECT_EQ(tree.node("A010")->Text(), "総括表");
}

// The export dialog's tree writes a broken node's error number after a
// blank, as the main window's tree does not.
TEST_F(JobTree, TheExportTreeWritesTheErrorNumberAfterABlank)
{
    addSampleJob();
    addJobNode("A999", "A999-001", "迷子", tiSheet, 1); // parent missing
    struct Case
    {
        const char* name;
        std::function<void()> show;
        const char* told;
    } cases[] = {
        {"main window", [&] { gsShowReportTree(2, 0, tree); }, "迷子の作成中にエラー35601が発生"},
        {"export", [&] { gsShowExportTree(tree); }, "迷子の作成中にエラー 35601が発生"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the message of the previous case, so that exactly one is expected each time.
        prompter.clear();
        c.show();
        ASSERT_EQ(prompter.questions().size(), 1u);
        EXPECT_EQ(prompter.questions()[0].title, "システムエラー");
        EXPECT_NE(prompter.questions()[0].text.find(c.told), std::string::npos)
            << prompter.questions()[0].text;
    }
}

TEST_F(JobTree, AddTreeViewNodeReportsOnlyWithAContext)
{
    tree.Add({}, 0, "ROOT", "root");
    // With an empty last argument a failed insertion only returns null. With a context such as 印刷
    // the same failure is also reported, and the context opens the message.
    EXPECT_EQ(gfAddTreeViewNode(tree, "NONE", "K", "text", {}, {}, {}), nullptr);
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_EQ(gfAddTreeViewNode(tree, "NONE", "K", "text", {}, {}, "印刷"), nullptr);
    ASSERT_EQ(prompter.questions().size(), 1u);
    // Comparing the position with 0 checks that the message starts with this text, error number
    // included.
    EXPECT_EQ(prompter.questions()[0].text.find("印刷ツリーを作成中にエラーがおきました。35601"),
              0u)
        << prompter.questions()[0].text;
    EXPECT_NE(gfAddTreeViewNode(tree, "ROOT", "K", "text", "CloseNote", "OpenNote", "印刷"),
              nullptr);
}

TEST_F(JobTree, SheetLeavesAreTheOnlySheetNodes)
{
    addSampleJob();
    gsShowReportTree(2, 0, tree);
    EXPECT_FALSE(gfIsNotSheetNode(*tree.node("A010")));
    EXPECT_TRUE(gfIsNotSheetNode(*tree.node("A030"))) << "has children";
    // Having no children is not enough: A030-001 is a leaf, but its complete-sheet image makes the
    // test return true.
    EXPECT_TRUE(gfIsNotSheetNode(*tree.node("A030-001"))) << "complete sheet";
    EXPECT_TRUE(gfIsNotSheetNode(*tree.node("ROOT")));
    EXPECT_EQ(mfCloseImage(-2012), "CloseFolder");
    // A number without an image gives an empty name instead of falling back to the folder image.
    EXPECT_EQ(mfCloseImage(5), "");
}
