// The layered road sheet A390: records per layer with the master sketch of
// the layer's position, the thickness items cleared when a first layer
// goes, the transfer of heights and thicknesses up the layers, the item
// names and the judgement of differences against limits in ㎜ and ㎝.

#include "sheets/family/testing/ReportSupport.h"
#include "ado/Connection.h"
#include "sheets/roadbase/A390/modA390.h"
#include "sheets/roadbase/A390/modA390Check.h"
#include "shell/SketchServices.h"

using namespace sheettest;

namespace {

// Records the master sketches copied; can be made to fail.
struct FakeSketches : shell::ISketchServices
{
    long gfCopyMasterMamezu(long sysId, const std::string& mamezuNo, const std::string& table,
                            const std::string& column, long& edaNo) override
    {
        copies.push_back(mamezuNo + "/" + std::to_string(edaNo) + "/" + table + "." + column);
        return fail;
    }
    std::vector<std::string> copies;
    long fail = 0;
};

class A390Data : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        shell::setSketchServices(&sketches);
    }
    void TearDown() override
    {
        shell::setSketchServices(nullptr);
        ReportData::TearDown();
    }
    void layer(long eda, long sysId = 39)
    {
        exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
             "様式枝番号, ページ番号) VALUES (" +
             std::to_string(sysId) + ", 1, 1, 1, 39, " + std::to_string(eda) + ", 1)");
        ASSERT_EQ(modA390::gfCreateSheet(sysId, 1, eda), 0);
    }
    std::string body(long eda, const std::string& columns, int counter = 1, int page = 1)
    {
        return rows("SELECT " + columns + " FROM T路床工_BODY WHERE 管理番号 = 39 AND 様式枝番号 = " +
                    std::to_string(eda) + " AND カウンタ = " + std::to_string(counter) +
                    " AND ページ番号 = " + std::to_string(page));
    }
    std::string all() { return rows("SELECT * FROM T路床工_BODY ORDER BY 1, 2, 3, 4") + "/" +
                               rows("SELECT 管理番号, 様式枝番号 FROM T路床工_HEAD ORDER BY 2"); }
    long transfer() { return modA390::gfTransferA390(39); }
    FakeSketches sketches;
};

TEST_F(A390Data, LayersGetTheMasterSketchOfTheirPosition)
{
    layer(3);
    layer(4);
    layer(6);
    EXPECT_EQ(sketches.copies,
              (std::vector<std::string>{"X391/3/T路床工_HEAD.豆図", "X392/4/T路床工_HEAD.豆図",
                                        "X393/6/T路床工_HEAD.豆図"}));
    EXPECT_EQ(rows("SELECT COUNT(*), MIN(測定位置1), MAX(設計値1) FROM T路床工_BODY WHERE "
                   "様式枝番号 = 4"),
              "15||");
    EXPECT_EQ(rows("SELECT 測定者, 種別名称, 厚さ, FH FROM T路床工_HEAD WHERE 様式枝番号 = 6"),
              "|||");
    EXPECT_EQ(modA390::gfGetNextEdaNo(39, 4, true), 3);
    EXPECT_EQ(modA390::gfGetNextEdaNo(39, 4, false), 6);
    EXPECT_EQ(modA390::gfGetNextEdaNo(39, 6, false), 6);
}

// A sketch that could not be copied is no success: the layer is not made.
TEST_F(A390Data, FailedSketchCopyFailsTheCreation)
{
    sketches.fail = 7;
    exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
         "様式枝番号, ページ番号) VALUES (39, 1, 1, 1, 39, 1, 1)");
    EXPECT_EQ(modA390::gfCreateSheet(39, 1, 1), 7);
    EXPECT_EQ(all(), "/");
}

TEST_F(A390Data, DeletingTheFirstLayerClearsTheNextLayersThicknesses)
{
    layer(1);
    layer(3);
    layer(5);
    ASSERT_EQ(modA390::gfAddPage(39, 2, 3), 0);
    exec("UPDATE T路床工_BODY SET 設計値5 = 0.2, 差7 = 0.01, 設計値2 = 9");
    ASSERT_EQ(modA390::gfDeleteSheet(39, 1, 3), 0) << "a layer with a previous one";
    EXPECT_EQ(body(5, "設計値5, 差7"), "0.2|0.01");
    ASSERT_EQ(modA390::gfDeleteSheet(39, 1, 1), 0);
    exec("DELETE FROM Tレポートツリー WHERE 様式枝番号 IN (1, 3)");
    EXPECT_EQ(body(5, "設計値5, 差7, 設計値2"), "0.2|0.01|9")
        << "layer 5 had layer 3 before it when layer 1 went";

    // Layer 5 is now first; its deletion clears nothing it cannot reach, and
    // a failing clearing statement fails the deletion.
    layer(6);
    exec("UPDATE T路床工_BODY SET 設計値5 = 0.3 WHERE 様式枝番号 = 6");
    const std::string before = all();
    Mod_DBIO::gAdoCon->failStatement(5);
    EXPECT_NE(modA390::gfDeleteSheet(39, 1, 5), 0);
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(all(), before);
    ASSERT_EQ(modA390::gfDeleteSheet(39, 1, 5), 0);
    EXPECT_EQ(body(6, "設計値5"), "");
}

// A layer lookup that fails is not "no previous layer".
// The job tree keeps the sheet's folder node under the layers' 管理番号
// (様式枝番号 below 0): it is no layer before the first one.
TEST_F(A390Data, FolderNodeIsNoPreviousLayer)
{
    exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
         "様式枝番号, ページ番号, TREE_IMAGE) VALUES (39, 1, 1, 1, 39, -2001, 1, -2001)");
    layer(1);
    layer(3);
    exec("UPDATE T路床工_BODY SET 設計値5 = 0.2, 差7 = 0.01");
    ASSERT_EQ(modA390::gfDeleteSheet(39, 1, 1), 0);
    EXPECT_EQ(body(3, "設計値5, 差7"), "|");
}

TEST_F(A390Data, FailingLayerLookupFailsTheDeletion)
{
    layer(1);
    layer(2);
    exec("UPDATE T路床工_BODY SET 設計値5 = 0.2 WHERE 様式枝番号 = 2");
    const std::string before = all();
    Mod_DBIO::gAdoCon->failStatement(3);
    EXPECT_NE(modA390::gfDeleteSheet(39, 1, 1), 0);
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(all(), before);
}

// Layers 1, 3, 5: heights and thicknesses carried up in one transaction.
TEST_F(A390Data, TransferCarriesHeightsAndThicknessesUp)
{
    layer(1);
    layer(3);
    layer(5);
    exec("UPDATE T路床工_BODY SET 測定位置1 = 'No.1', 設計値2 = 10.0, 設計値3 = 10.5, 設計値4 = "
         "Null WHERE 様式枝番号 = 1 AND カウンタ = 1");
    exec("UPDATE T路床工_BODY SET 実測値2 = 9.87, 実測値5 = 0.16 WHERE 様式枝番号 = 3 AND カウンタ = 1");
    exec("UPDATE T路床工_HEAD SET 厚さ = 0.15 WHERE 様式枝番号 = 3");
    exec("UPDATE T路床工_HEAD SET 厚さ = 0.05 WHERE 様式枝番号 = 5");
    ASSERT_EQ(transfer(), 0);
    EXPECT_EQ(body(3, "測定位置1, 設計値2, 設計値3, 設計値4, 差2"), "No.1|9.85|10.35||0.02");
    // The thickness items: the previous layer's heights less the layer's own.
    EXPECT_EQ(body(3, "設計値5, 差5, 設計値6, 設計値7"), "0.15|0.01|0.15|")
        << "a Null height makes no thickness, not a thickness of the whole height";
    EXPECT_EQ(body(5, "設計値2, 設計値5"), "9.8|0.05");
    EXPECT_EQ(body(1, "設計値5"), "") << "the first layer has no thickness items";
    // A thickness below zero raises the heights: "-" and its minus never
    // make a comment of the rest of the statement.
    exec("UPDATE T路床工_HEAD SET 厚さ = -0.05 WHERE 様式枝番号 = 5");
    ASSERT_EQ(transfer(), 0);
    EXPECT_EQ(body(5, "設計値2, 設計値5, 差2"), "9.9|-0.05|");

    // A failing statement anywhere leaves every layer as it was.
    const std::string before = all();
    for (int n = 1; n <= 12; ++n) {
        exec("UPDATE T路床工_HEAD SET 厚さ = 0.2 WHERE 様式枝番号 = 3");
        const std::string changed = all();
        Mod_DBIO::gAdoCon->failStatement(n);
        const long status = transfer();
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
        if (status == 0)
            break;
        EXPECT_EQ(all(), changed) << "step " << n;
    }
    (void)before;
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

TEST(A390Items, NamesFollowThePosition)
{
    modA390Check::A390Items names;
    modA390Check::gfGetA390ItemNames(names, 1);
    EXPECT_EQ(names[0], "Ｂ１");
    EXPECT_EQ(names[3], "Ｈ３");
    EXPECT_EQ(names[6], "Ｔ３");
    modA390Check::gfGetA390ItemNames(names, 6);
    EXPECT_EQ(names[0], "Ｂ６");
    EXPECT_EQ(names[1], "Ｈ１６");
    EXPECT_EQ(names[6], "Ｔ１８");
    modA390Check::gfGetA390ItemNames(names, 7);
    EXPECT_EQ(names[0], "Ｂ６") << "another position leaves the names";
    const std::string items = modA390::gfGetSqlA390BodyItems(SheetKey{1, 2, 3}, 5, 7);
    EXPECT_EQ(items.find("設計値4"), std::string::npos);
    EXPECT_NE(items.find(",設計値5,実測値5,差5,設計値6,実測値6,差6,設計値7,実測値7,差7 FROM"),
              std::string::npos);
}

TEST(A390Judgement, DifferencesAgainstTheStoredLimits)
{
    KijuntiRecord r[8];
    r[2].上限 = 50;
    r[2].下限 = -30;
    r[2].単位名称 = "㎜";
    r[3].上限 = 2.5;
    r[3].下限 = -2.5;
    r[3].単位名称 = "㎝";
    r[1].上限 = 100000000;
    r[1].下限 = 100000000;
    r[1].単位名称 = "㎜";
    r[4].上限 = 0.02;
    r[4].下限 = -0.02;
    r[4].単位名称 = "ｍ";
    struct Row
    {
        const char* name;
        long index;
        double value;
        bool passed;
    };
    const Row rows[] = {
        {"example_red", 2, -0.031, false},     {"lower_edge", 2, -0.030, true},
        {"slack", 2, -0.03000005, true},       {"beyond_slack", 2, -0.0301, false},
        {"upper_edge", 2, 0.050, true},        {"above", 2, 0.0501, false},
        // 2.5 ㎝ is 0.025 m, not 0.03.
        {"cm_limit_kept", 3, 0.026, false},    {"cm_inside", 3, 0.025, true},
        {"no_limits", 1, 12.0, true},          {"metres", 4, 0.021, false},
    };
    for (const auto& c : rows)
        EXPECT_EQ(modA390Check::gfCheckKikakuA390(c.value, r, c.index), c.passed) << c.name;
    EXPECT_TRUE(modA390Check::gfCheckKikakuA390Kagen(0.5, r, 2)) << "the upper limit is ignored";
    EXPECT_FALSE(modA390Check::gfCheckKikakuA390Kagen(-0.031, r, 2));
}

} // namespace
