// The checklist's records: what a new checklist lists and in which order,
// and the refresh: one transaction, ticks kept, 完了 following the nodes.

#include "ChecklistFixture.h"

#include "forms/MsgBox.h"

using namespace contracttest;
using Rows = std::vector<std::string>;

namespace {

// The checklist of the fixture's tree as created: fixed rows first in their
// groups, folders as heading rows, variants indented, the monthly folder
// and the checklist itself left out, the blank node skipped.
const Rows kCreated = {
    "1|0|施工計画書|9",
    "1|0|受注時カルテ受領書|9",
    "1|1|施工状況報告書|0",
    "2|1|  4月|0",
    "3|0|交通整理員配置報告書|9",
    "4|0|骨材|9",
    "4|0|２次製品|9",
    "4|1|品質管理表|0",
    "5|0|中間技術検査|9",
    "6|1|総括表|0",
    "6|1|路盤工|0",
    "6|1|O'Neil's 表|0",
    "6|9|構造図|9",
    "6|1|  擁壁|0",
};

class ChecklistRecords : public ChecklistData
{
protected:
    void SetUp() override
    {
        ChecklistData::SetUp();
        ASSERT_EQ(modA000::gfCreateSheet(100, 0, 0), 0);
    }
    void tickTeisyutu(const std::string& where, int value)
    {
        exec("UPDATE T提出書類 SET 提出=" + std::to_string(value) + " WHERE 管理番号=100 AND " +
             where);
    }
};

} // namespace

TEST_F(ChecklistRecords, NewChecklistListsTheTreeInDisplayOrder)
{
    EXPECT_EQ(checklist(), kCreated);
    // Positions count for skipped nodes too: the blank node's number is
    // missing, the rows after it go on from its place.
    EXPECT_EQ(rows("SELECT カウンタ FROM T提出書類 WHERE 管理番号=100 AND TREE_KEY='A040'"), "18");
    EXPECT_EQ(modA000::gfGetTreeSysId(""), 0);
    EXPECT_EQ(modA000::gfGetTreeSysId("A020"), 102);
    EXPECT_EQ(modA000::gfGetTreeSysId("a020"), -1);
}

TEST_F(ChecklistRecords, RefreshKeepsTheUsersTicksAndFollowsCompleteMarks)
{
    // The user unticked a sheet and ticked two fixed rows; a sheet was
    // marked complete; then a sheet was added to the tree.
    tickTeisyutu("TREE_KEY='A010'", 0);
    tickTeisyutu("カウンタ=1", 1);
    tickTeisyutu("カウンタ=6", 1);
    mod_ReportTree::gReportNodes[mod_ReportTree::gfFindReportNode("A020")].入力完了 = true;
    const short added = mod_ReportTree::gfNewReportNode();
    auto& node = mod_ReportTree::gReportNodes[added];
    node.TREE_KEY = "A050";
    node.TREE_PARENT = "ROOT";
    node.TREE_TEXT = "舗装工";
    node.管理番号 = 109;
    node.様式番号 = 5;
    exec("INSERT INTO Tレポートツリー (管理番号, 事業番号, 工事番号, 様式番号, 様式枝番号, "
         "TREE_PARENT, TREE_KEY, TREE_TEXT) VALUES (109, 1, 1, 5, 0, 'ROOT ', 'A050 ', '舗装工')");

    ASSERT_EQ(modA000::refreshTeisyutu(1, 1), 0);
    Rows expected = kCreated;
    expected[0] = "1|1|施工計画書|9";
    expected[8] = "5|1|中間技術検査|9";
    expected[9] = "6|0|総括表|0";
    expected[10] = "6|1|路盤工|1";
    expected.insert(expected.begin() + 12, "6|1|舗装工|0");
    EXPECT_EQ(checklist(), expected);
}

TEST_F(ChecklistRecords, RefreshOfAJobWithoutChecklistWarnsAndWritesNothing)
{
    exec("DELETE FROM Tレポートツリー WHERE TREE_KEY='A000'");
    const std::string before = dump();
    modA000::gsRefreshTeisyutuList(1, 1);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "工事提出書類一覧表の更新に失敗しました。");
    EXPECT_EQ(prompter.questions()[0].title, "工事提出書類一覧表更新");
    EXPECT_EQ(prompter.questions()[0].style, forms::vbExclamation);
    EXPECT_EQ(dump(), before);
}

// A failure at any statement of the refresh leaves the checklist as it was
// (it used to commit the deletion before writing the new rows, so a
// failed re-creation left the checklist empty).
TEST_F(ChecklistRecords, FailureAtEveryStatementOfTheRefreshLeavesTheOldRows)
{
    tickTeisyutu("TREE_KEY='A010'", 0);
    mod_ReportTree::gReportNodes[mod_ReportTree::gfFindReportNode("A020")].TREE_TEXT = "路盤工(改)";
    const std::string before = dump();
    int n = 1;
    for (;; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        const long status = modA000::refreshTeisyutu(1, 1);
        Mod_DBIO::gAdoCon->failStatement(0);
        if (status == 0)
            break;
        ASSERT_EQ(dump(), before) << "statement " << n;
        ASSERT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0) << "statement " << n;
    }
    EXPECT_GT(n, 16) << "every row is one statement";
    EXPECT_EQ(checklist()[10], "6|1|路盤工(改)|0");
    EXPECT_EQ(checklist()[9], "6|0|総括表|0");
}

TEST_F(ChecklistRecords, DeleteRemovesTheRowsInOneTransaction)
{
    const std::string before = dump();
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_NE(modA000::gfDeleteSheet(100, 0, 0), 0);
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(modA000::gfDeleteSheet(100, 0, 0), 0);
    EXPECT_EQ(count("T提出書類", "管理番号=100"), 0);
}
