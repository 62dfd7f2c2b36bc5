// The status-bar limits and the history combo bindings.

#include "DataFixture.h"
#include "GridTestSupport.h"

#include "core/MOD_ADO.h"
#include "core/Mod_CommonForms.h"

#include <map>

namespace {

struct StatusBar : ::testing::Test
{
    // The starting letters match no text the functions write, so a panel that was left alone can
    // be recognised.
    std::map<int, std::string> panel{{1, "a"}, {2, "b"}, {3, "c"}};
    void SetUp() override
    {
        Mod_Common::setStatusPanels([this](int p, const std::string& t) { panel[p] = t; });
    }
    // The callback captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { Mod_Common::setStatusPanels(nullptr); }
};

// A missing limit arrives as an extreme number, not as Null: -9999 for the lower and 100000000 for
// the upper. Its panel is skipped, not cleared, so the 5 of the first call is still shown after
// the second.
TEST_F(StatusBar, LimitsShownOnlyWhenTheyExist)
{
    Mod_Common::gsDispKijunti("cm", vb::Variant(5.0), vb::Variant(-9999.0));
    EXPECT_EQ(panel[1], "単位：cm");
    EXPECT_EQ(panel[2], "上限 = 5");
    EXPECT_EQ(panel[3], "c"); // no lower limit: the panel keeps its text

    Mod_Common::gsDispKijunti("㎜", vb::Variant(100000000.0), vb::Variant(-2.5));
    EXPECT_EQ(panel[2], "上限 = 5"); // 100000000 and more is no limit
    EXPECT_EQ(panel[3], "下限 = -2.5");

    Mod_Common::gsClearStatusBar();
    EXPECT_EQ(panel[1], "");
    EXPECT_EQ(panel[2], "");
    EXPECT_EQ(panel[3], "");
}

struct HistoryCombo : coretest::DataTest
{
    std::string extraSql() override
    {
        return "CREATE TABLE T試験_HEAD (管理番号 INTEGER, 測定者 VARCHAR(50), 工種名称 VARCHAR(50),"
               " 種別名称 VARCHAR(50), タイトル名称 VARCHAR(50));"
               "INSERT INTO T試験_HEAD VALUES (1, '佐藤', '舗装工', NULL, NULL);";
    }
    ado::Adodc head, list;
    void SetUp() override
    {
        // The base class prepares the database first; the head row can be opened only after that.
        coretest::DataTest::SetUp();
        ASSERT_EQ(MOD_ADO::gfOpenAdodc(head, "SELECT * FROM T試験_HEAD"), 0);
    }
};

// 佐藤 is not among the history names, which proves that the text comes from the head row while the
// drop-down entries come from the list.
TEST_F(HistoryCombo, BindsListAndHeadField)
{
    exec("INSERT INTO MT職員 (項目名, 更新日時) VALUES ('山田', #2024/01/02#)");
    exec("INSERT INTO MT職員 (項目名, 更新日時) VALUES ('鈴木', #2024/01/03#)");
    input::DataCombo combo;
    ASSERT_EQ(Mod_Common::gfBindSokuteisyaList(combo, head, list), 0);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "鈴木"); // newest first
    EXPECT_EQ(combo.Text(), "佐藤");
    EXPECT_EQ(combo.DataField(), "測定者");
    EXPECT_EQ(combo.ListField(), "項目名");

    // Opening an empty result gives status 1 elsewhere, but here it must count as success, or a
    // new database would have no bound combos. The list control is used again, so the checks on
    // the first combo come before this.
    input::DataCombo kind; // an empty history binds too
    ASSERT_EQ(Mod_Common::gfBindKousyuList(kind, head, list), 0);
    EXPECT_EQ(kind.count(), 0);
    EXPECT_EQ(kind.Text(), "舗装工");
}

// The head row is fine and only the list fails; the combo must not end up bound to the head alone.
TEST_F(HistoryCombo, FailedListLeavesTheComboUnbound)
{
    exec("DROP TABLE MTタイトル");
    input::DataCombo combo;
    EXPECT_NE(Mod_Common::gfBindTitleList(combo, head, list), 0);
    EXPECT_EQ(combo.DataSource(), nullptr);
}

} // namespace
