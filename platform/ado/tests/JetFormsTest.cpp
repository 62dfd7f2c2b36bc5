// Jet statement forms that the sheets and documents write and SQLite reads
// otherwise, each run on a scratch data file and checked against what Jet
// gives.

#include "AdoFixture.h"
#include "ado/Errors.h"

#include <sstream>

using namespace adotest;

namespace {

// Layers of a layered sheet: two sheets (管理番号 1 and 2), two pages, three
// layers (様式枝番号 1-3) of three rows each. Layer 1 of sheet 1, page 1,
// row 1 has the design height 10, so the copy to layer 2 less 0.2 is 9.8.
class LayerTest : public AdoTest
{
protected:
    void SetUp() override
    {
        AdoTest::SetUp();
        con->Execute("CREATE TABLE T路床工_BODY (管理番号 LONG, ページ番号 LONG, 様式枝番号 LONG, "
                     "カウンタ LONG, 測定位置1 TEXT(20), 設計値2 DOUBLE, 実測値2 DOUBLE, 差2 DOUBLE)");
        con->BeginTrans();
        for (int sheet = 1; sheet <= 2; ++sheet)
            for (int page = 1; page <= 2; ++page)
                for (int layer = 1; layer <= 3; ++layer)
                    for (int row = 1; row <= 3; ++row) {
                        std::ostringstream sql;
                        // Row 3 of every page has no measuring point.
                        sql << "INSERT INTO T路床工_BODY VALUES (" << sheet << ", " << page << ", "
                            << layer << ", " << row << ", '" << (row == 3 ? "" : "No.")
                            << (row == 3 ? "" : std::to_string(row)) << "', "
                            << 10 + (sheet - 1) * 100 + (page - 1) * 10 + (layer - 1) * 3 +
                                   (row - 1) * 0.5
                            << ", " << 9 + row << ", Null)";
                        con->Execute(sql.str());
                    }
        con->CommitTrans();
    }

    std::string table()
    {
        return column("SELECT 管理番号 & '/' & ページ番号 & '/' & 様式枝番号 & '/' & カウンタ & ':' & "
                      "測定位置1 & '/' & 設計値2 & '/' & 差2 FROM T路床工_BODY "
                      "ORDER BY 管理番号, ページ番号, 様式枝番号, カウンタ");
    }

    // Runs a statement in a transaction that is rolled back afterwards;
    // returns the rows it changed and the table as it was then.
    std::pair<long, std::string> tryOut(const std::string& sql)
    {
        con->BeginTrans();
        const long n = con->Execute(sql);
        const std::string after = table();
        con->RollbackTrans();
        return {n, after};
    }
};

struct UpdateFormRow
{
    const char* name;
    const char* commaForm; // UPDATE a AS x, b AS y SET ...
    const char* joinForm;  // the same with INNER JOIN ... ON
    long changed;
};

const UpdateFormRow kUpdateForms[] = {
    // The design-height copy from layer 1 to layer 2, as the sheet writes it.
    {"design_height",
     "UPDATE T路床工_BODY AS RS1,T路床工_BODY AS RS2 SET  RS1.測定位置1=RS2.測定位置1,"
     "RS1.設計値2=RS2.設計値2-0.2,RS1.差2=RS1.実測値2-(RS2.設計値2-0.2) WHERE "
     "RS1.管理番号=RS2.管理番号 AND RS1.ページ番号=RS2.ページ番号 AND RS1.カウンタ=RS2.カウンタ AND "
     "RS1.管理番号=1 AND RS1.様式枝番号=2 AND RS2.様式枝番号=1",
     "UPDATE T路床工_BODY AS RS1 INNER JOIN T路床工_BODY AS RS2 ON RS1.管理番号=RS2.管理番号 AND "
     "RS1.ページ番号=RS2.ページ番号 AND RS1.カウンタ=RS2.カウンタ SET  RS1.測定位置1=RS2.測定位置1,"
     "RS1.設計値2=RS2.設計値2-0.2,RS1.差2=RS1.実測値2-(RS2.設計値2-0.2) WHERE "
     "RS1.管理番号=1 AND RS1.様式枝番号=2 AND RS2.様式枝番号=1",
     6},
    // The thickness step: only rows with a measuring point.
    {"design_thickness",
     "UPDATE T路床工_BODY AS RS1,T路床工_BODY AS RS2 SET  RS1.差2=Nz(RS2.設計値2,0)-Nz(RS1.設計値2,0) "
     "WHERE RS1.測定位置1<>'' AND RS1.管理番号=RS2.管理番号 AND RS1.ページ番号=RS2.ページ番号 AND "
     "RS1.カウンタ=RS2.カウンタ AND RS1.管理番号=2 AND RS1.様式枝番号=3 AND RS2.様式枝番号=2",
     "UPDATE T路床工_BODY AS RS1 INNER JOIN T路床工_BODY AS RS2 ON (RS1.管理番号=RS2.管理番号 AND "
     "RS1.ページ番号=RS2.ページ番号 AND RS1.カウンタ=RS2.カウンタ) SET  "
     "RS1.差2=Nz(RS2.設計値2,0)-Nz(RS1.設計値2,0) WHERE RS1.測定位置1<>'' AND RS1.管理番号=2 AND "
     "RS1.様式枝番号=3 AND RS2.様式枝番号=2",
     4},
    // The table written is the one SET names, wherever it stands in the list.
    {"written_table_second",
     "UPDATE T路床工_BODY AS RS2, T路床工_BODY AS RS1 SET RS1.設計値2 = RS2.設計値2 - 0.2 WHERE "
     "RS1.管理番号 = RS2.管理番号 AND RS1.ページ番号 = RS2.ページ番号 AND RS1.カウンタ = RS2.カウンタ AND "
     "RS1.様式枝番号 = 3 AND RS2.様式枝番号 = 2",
     "UPDATE T路床工_BODY AS RS2 INNER JOIN T路床工_BODY AS RS1 ON RS1.管理番号 = RS2.管理番号 AND "
     "RS1.ページ番号 = RS2.ページ番号 AND RS1.カウンタ = RS2.カウンタ SET RS1.設計値2 = RS2.設計値2 - "
     "0.2 WHERE RS1.様式枝番号 = 3 AND RS2.様式枝番号 = 2",
     12},
    // A layer without a previous layer changes nothing.
    {"no_previous_layer",
     "UPDATE T路床工_BODY AS RS1,T路床工_BODY AS RS2 SET RS1.設計値2=RS2.設計値2-0.2 WHERE "
     "RS1.管理番号=RS2.管理番号 AND RS1.ページ番号=RS2.ページ番号 AND RS1.カウンタ=RS2.カウンタ AND "
     "RS1.様式枝番号=2 AND RS2.様式枝番号=9",
     "UPDATE T路床工_BODY AS RS1 INNER JOIN T路床工_BODY AS RS2 ON RS1.管理番号=RS2.管理番号 AND "
     "RS1.ページ番号=RS2.ページ番号 AND RS1.カウンタ=RS2.カウンタ SET RS1.設計値2=RS2.設計値2-0.2 "
     "WHERE RS1.様式枝番号=2 AND RS2.様式枝番号=9",
     0},
};

void PrintTo(const UpdateFormRow& r, std::ostream* os)
{
    *os << r.name;
}

class CommaUpdate : public LayerTest, public ::testing::WithParamInterface<UpdateFormRow>
{
};

TEST_P(CommaUpdate, ChangesTheRowsItsJoinFormChanges)
{
    const std::string before = table();
    const auto comma = tryOut(GetParam().commaForm);
    const auto joined = tryOut(GetParam().joinForm);
    EXPECT_EQ(comma.first, GetParam().changed);
    EXPECT_EQ(joined.first, GetParam().changed);
    EXPECT_EQ(comma.second, joined.second);
    EXPECT_EQ(comma.second == before, GetParam().changed == 0);
}

INSTANTIATE_TEST_SUITE_P(Dialect, CommaUpdate, ::testing::ValuesIn(kUpdateForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTest, LayerCopyGivesTheDesignHeightLessTheThickness)
{
    EXPECT_EQ(con->Execute(kUpdateForms[0].commaForm), 6);
    EXPECT_EQ(column("SELECT 設計値2 & ' ' & 測定位置1 FROM T路床工_BODY WHERE 管理番号 = 1 "
                     "AND 様式枝番号 = 2 AND ページ番号 = 1 ORDER BY カウンタ"),
              "9.8 No.1,10.3 No.2,10.8 ");
    // The other sheet and the other layers keep their values.
    EXPECT_EQ(column("SELECT COUNT(*) FROM T路床工_BODY WHERE 差2 IS NOT NULL"), "6");
}

// The deviations of Schmidt-hammer readings: whole numbers divided by the
// page mean give fractions, as in Jet.
TEST_F(AdoTest, DeviationOfWholeNumberReadingsIsAFraction)
{
    con->Execute("CREATE TABLE Tシュミット_BODY (管理番号 LONG, ページ番号 LONG, カウンタ LONG, 測定 LONG, "
                 "偏差 DOUBLE, 採用 YESNO, 結果 TEXT(2))");
    con->Execute("INSERT INTO Tシュミット_BODY (管理番号, ページ番号, カウンタ, 測定, 採用) VALUES "
                 "(1, 1, 1, 35, -1), (1, 1, 2, 30, -1), (1, 1, 3, 27, 0), (1, 1, 4, Null, 0)");
    EXPECT_EQ(con->Execute(" UPDATE Tシュミット_BODY SET 偏差 = (測定 / 30)-1.0,採用 = 0,結果 = ' ' "
                           "WHERE  管理番号=1 AND ページ番号=1"),
              4);
    EXPECT_EQ(column("SELECT Format(偏差, '0.0000') FROM Tシュミット_BODY WHERE 測定 Is Not Null "
                     "ORDER BY カウンタ"),
              "0.1667,0.0000,-0.1000");
    EXPECT_EQ(column("SELECT COUNT(*) FROM Tシュミット_BODY WHERE 偏差 Is Null"), "1");
}

} // namespace
