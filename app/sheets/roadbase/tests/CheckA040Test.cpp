// Layers, tolerances, judgements and arithmetic of A040.

#include "sheets/family/testing/ReportSupport.h"
#include "chart/Chart.h"
#include "forms/TestApplication.h"
#include "sheets/family/LayerChain.h"
#include "sheets/roadbase/A040/modA040.h"
#include "sheets/roadbase/A040/modA040Check.h"

using namespace sheettest;

namespace {

// The slope in percent is (edge − centre) / width × 100, rounded to three decimals: (9.9299 −
// 10.000) / 3.5 × 100 = −2.00286, which gives −2.003. An edge above the centre gives a positive
// slope.
TEST(A040Arithmetic, MeasuredSlopeRoundsHalvesAwayFromZero)
{
    struct Row
    {
        const char* name;
        double centre, width, edge, expected;
    };
    const Row rows[] = {
        {"as_designed", 10.000, 3.5, 9.93, -2.0},
        {"example_edge", 10.000, 3.5, 9.9299, -2.003},
        {"rising", 10.0, 2.0, 10.05, 2.5},
        {"flat", 10.0, 3.0, 10.0, 0.0},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(modA040Check::gfCalcSlopeA040(r.centre, r.width, r.edge), r.expected)
            << r.name;
}

TEST(A040Arithmetic, SlopeDifferencesCompareMagnitudesHeightsKeepTheirSign)
{
    // Signs are dropped before subtracting: 2.1234 − 2.0 = 0.1234, rounded to 0.123. A positive
    // result means that the first slope is the steeper one, whichever way it falls.
    EXPECT_DOUBLE_EQ(modA040Check::gfRoundDiffA040(-2.1234, -2.0), 0.123);
    EXPECT_DOUBLE_EQ(modA040Check::gfRoundDiffA040(2.0, 2.5), -0.5);
    // A centre measured 1 cm below a datum of −0.5 m lies below, not above.
    EXPECT_DOUBLE_EQ(modA040Check::gfRoundHeightDiffA040(-0.51, -0.5), -0.01);
    EXPECT_DOUBLE_EQ(modA040Check::gfRoundDiffA040(-0.51, -0.5), 0.01)
        << "the difference of magnitudes has the wrong sign for heights";
    EXPECT_DOUBLE_EQ(modA040Check::gfRoundHeightDiffA040(10.012, 10.0), 0.012);
}

TEST(A040Judgement, RecordChoiceAndLimits)
{
    KijuntiRecord slope[7], center[3];
    // Each slope record gets its own index as upper limit, so the 上限 that comes back tells which
    // record was chosen.
    for (int i = 1; i <= 6; ++i) {
        slope[i].上限 = i;
        slope[i].下限 = -i;
    }
    center[1].上限 = 3;
    center[1].下限 = -3;
    center[2].上限 = 5;
    center[2].下限 = -5;
    struct Row
    {
        const char* slopeClass;
        const char* road;
        long layer;
        double upper;
    };
    // カント takes record 1 or 2 by road width. 横断勾配 takes 3 or 4 on layer 1, and the rows for layers
    // 2 and 4 expect 6 and 5. An empty road width on layer 4 gives 5.
    const Row rows[] = {
        {"カント", "5.6m以上", 3, 2},   {"カント", "5.5m以下", 3, 1},   {"横断勾配", "5.5m以下", 1, 3},
        {"横断勾配", "5.6m以上", 1, 4}, {"横断勾配", "5.6m以上", 2, 6}, {"横断勾配", "", 4, 5},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(modA040Check::gfGetSlopeKijunA040(slope, r.slopeClass, r.road, r.layer).上限,
                         r.upper)
            << r.slopeClass << r.road << r.layer;
    // The paving kind picks the record: center[1] for 通常舗装, center[2] for 簡易舗装. 0.0301 m is 3.01
    // ㎝, which is over the limit of 3 but within 5.
    EXPECT_TRUE(modA040Check::gfCheckCenterA040(center, 0.03, "通常舗装"));
    EXPECT_FALSE(modA040Check::gfCheckCenterA040(center, 0.0301, "通常舗装"));
    EXPECT_TRUE(modA040Check::gfCheckCenterA040(center, 0.0301, "簡易舗装"));
    forms::testApplication();
    chart::Chart ch;
    ch.setRowCount(20);
    // The height difference goes in as centimetres, −0.012 m as −1.2, followed by the upper limit,
    // zero and the lower limit of the paving kind named.
    modA040Check::gfSetChartCenterA040(ch, center, -0.012, "通常舗装", 4);
    EXPECT_DOUBLE_EQ(ch.value(4, 1).value(), -1.2);
    EXPECT_DOUBLE_EQ(ch.value(4, 2).value(), 3);
    EXPECT_DOUBLE_EQ(ch.value(4, 3).value(), 0);
    EXPECT_DOUBLE_EQ(ch.value(4, 4).value(), -3);
}

// Builds the layers of one sheet: they share 管理番号 40 and differ in 様式枝番号.
class A040Layers : public ReportData
{
protected:
    // The neighbour and position lookups read the tree, so a layer needs its row there as well as
    // its records.
    void layer(long eda)
    {
        exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
             "様式枝番号, ページ番号) VALUES (40, 1, 1, 1, 4, " +
             std::to_string(eda) + ", 1)");
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(modA040::gfCreateSheet(40, 1, eda), 0);
    }
    // Reads two counters of each page, the one that the test fills and one left Null, so each page
    // shows up as a height followed by a blank.
    std::string centres(long eda)
    {
        return rows("SELECT 中心設計高 FROM T下層_表層_上層_BODY WHERE 管理番号 = 40 AND "
                    "様式枝番号 = " +
                    std::to_string(eda) + " AND カウンタ <= 2 ORDER BY ページ番号, カウンタ");
    }
};

TEST_F(A040Layers, NeighboursAndPositions)
{
    // Layer 3 is left out so that the lookups have a gap to cross.
    for (long eda : {1L, 2L, 4L})
        layer(eda);
    // With true the lookup gives the nearest lower layer, with false the nearest higher one. The
    // starting number need not be a layer itself: 7 finds 4. Layer 1 has none below it and gets
    // its own number back.
    EXPECT_EQ(family::gfGetNextEdaNo(40, 7, true), 4);
    EXPECT_EQ(family::gfGetNextEdaNo(40, 4, true), 2);
    EXPECT_EQ(family::gfGetNextEdaNo(40, 1, true), 1);
    EXPECT_EQ(family::gfGetNextEdaNo(40, 2, false), 4);
    // Positions count the existing layers from 1, so layer 4 is the third.
    EXPECT_EQ(family::gfGetEdaSeqNo(40, 4), 3);
    EXPECT_EQ(family::gfGetEdaSeqNo(40, 3), -1) << "no tree row";
    // A failing query is -1, after its message, never a layer.
    exec("ALTER TABLE Tレポートツリー RENAME TO Tレポートツリー_old");
    // Emptied so that the count below covers only the message of the failing query.
    prompter.clear();
    EXPECT_EQ(family::gfGetNextEdaNo(40, 7, true), -1);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_NE(prompter.last()->text.find("データ取得に失敗しました"), std::string::npos);
}

TEST_F(A040Layers, ThicknessLowersTheCentreHeightsOfEveryPage)
{
    layer(1);
    layer(2);
    ASSERT_EQ(modA040::gfAddPage(40, 2, 1), 0);
    ASSERT_EQ(modA040::gfAddPage(40, 2, 2), 0);
    // No page is named, so counter 1 is filled on both pages of layer 2; the other counters stay
    // Null.
    exec("UPDATE T下層_表層_上層_BODY SET 中心設計高 = 10.3, 測点 = 'No.1', 簡易舗装区 = '通常舗装' "
         "WHERE 管理番号 = 40 AND 様式枝番号 = 2 AND カウンタ = 1");
    exec("UPDATE T下層_表層_上層_HEAD SET 厚さ = 0.05 WHERE 管理番号 = 40 AND 様式枝番号 = 1");
    const SheetKey lower{40, 1, 1};
    EXPECT_DOUBLE_EQ(modA040::gfGetAtuA040(lower), 0.05);
    EXPECT_DOUBLE_EQ(modA040::gfGetAtuA040(SheetKey{40, 1, 2}), 0.0) << "Null thickness";
    // The lower layer's centre height is the upper layer's less the thickness: 10.3 − 0.05 =
    // 10.25. The status comes back as text.
    EXPECT_EQ(modA040::gfApplyAtuA040(lower, 0.05, 2), "0");
    EXPECT_EQ(centres(1), "10.25,,10.25,") << "both pages; a Null height stays Null";
    EXPECT_EQ(rows("SELECT 測点, 簡易舗装区 FROM T下層_表層_上層_BODY WHERE 様式枝番号 = 1 AND "
                   "カウンタ = 1 AND ページ番号 = 2"),
              "No.1|通常舗装");
    EXPECT_EQ(centres(2), "10.3,,10.3,") << "the upper layer is untouched";
    // A thickness below zero raises the heights: "-" and its minus never
    // make a comment of the rest of the statement.
    EXPECT_EQ(modA040::gfApplyAtuA040(lower, -0.05, 2), "0");
    // 10.3 + 0.05 = 10.35: the heights are worked out again from the upper layer, not from the
    // 10.25 left by the first call, so repeated calls do not add up.
    EXPECT_EQ(centres(1), "10.35,,10.35,");
}

} // namespace
