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

struct AliasRow
{
    const char* name;
    const char* sql;
    const char* field;    // read by name from the first row
    const char* expected;
};

const AliasRow kAliases[] = {
    // Totals and their difference, as the road sheets' summary writes them.
    {"difference_of_totals",
     "SELECT SUM(値) AS 総設計, SUM(カウンタ) AS 総管理, 総管理 - 総設計 AS 総差 FROM T_BODY", "総差",
     "8.5"},
    {"chain", "SELECT カウンタ * 2 AS a, a + 1 AS b, b * 10 AS c FROM T_BODY WHERE カウンタ = 3", "c",
     "70"},
    // The alias stands for its whole expression.
    {"parenthesised", "SELECT 1 + 2 AS a, a * 3 AS b", "b", "9"},
    {"bracketed", "SELECT 値 AS [設計], [設計] * 2 AS 倍 FROM T_BODY WHERE カウンタ = 1", "倍", "5"},
    {"through_concat", "SELECT 名称 AS n, n & '!' AS m FROM T_BODY WHERE カウンタ = 1", "m", "a!"},
    {"after_distinct", "SELECT DISTINCT カウンタ AS k, k * 2 AS d FROM T_BODY WHERE カウンタ = 2", "d",
     "4"},
    {"after_top", "SELECT TOP 1 カウンタ AS k, k * 2 AS d FROM T_BODY ORDER BY カウンタ DESC", "d", "12"},
    // A qualified name is the table's column, not the alias.
    {"qualified_is_the_column",
     "SELECT B.カウンタ + 100 AS 値, B.値 AS v FROM T_BODY AS B WHERE B.カウンタ = 1", "v", "2.5"},
    // A nested SELECT has its own names.
    {"nested_select_keeps_its_names", "SELECT 10 AS 値, (SELECT MAX(値) FROM T_BODY) AS m", "m", "7"},
    {"in_a_subquery",
     "SELECT COUNT(*) AS n FROM T_BODY WHERE カウンタ IN (SELECT カウンタ AS k FROM T_BODY WHERE "
     "カウンタ * 2 = 4)",
     "n", "1"},
};

void PrintTo(const AliasRow& r, std::ostream* os)
{
    *os << r.name;
}

class ListAlias : public AdoTest, public ::testing::WithParamInterface<AliasRow>
{
};

TEST_P(ListAlias, StandsForTheEarlierColumn)
{
    ado::Recordset rs;
    rs.Open(GetParam().sql, con);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(show(rs.Fields(GetParam().field).Value()), GetParam().expected)
        << "translated: " << ado::jet::translate(GetParam().sql)[0];
}

INSTANTIATE_TEST_SUITE_P(Dialect, ListAlias, ::testing::ValuesIn(kAliases),
                         [](const auto& info) { return std::string(info.param.name); });

struct JoinedNameRow
{
    const char* name;
    const char* sql;
    const char* names;   // the field names in order, joined with ","
    const char* lookups; // "field=value" pairs read by name, joined with ","
};

// A job, its ledger and the report-tree row between them; the ledger and
// the job both have a 監督員名, the road tables both a measuring point.
class JoinedNames : public AdoTest, public ::testing::WithParamInterface<JoinedNameRow>
{
protected:
    void SetUp() override
    {
        AdoTest::SetUp();
        for (const char* sql : {
                 "CREATE TABLE T台帳 (管理番号 LONG, 監督員名 TEXT(50))",
                 "CREATE TABLE T工程 (管理番号 LONG, 工事番号 LONG)",
                 "CREATE TABLE T工事 (CON_RECNO LONG, 監督員名 TEXT(50), 主任技術者名 TEXT(50))",
                 "CREATE TABLE T道路 (管理番号 LONG, 測定位置1 TEXT(20), B設計値 DOUBLE)",
                 "CREATE TABLE T敷砂利 (管理番号 LONG, 測定位置1 TEXT(20), b設計値 DOUBLE)",
                 "INSERT INTO T台帳 VALUES (1, '台帳の監督')",
                 "INSERT INTO T工程 VALUES (1, 7)",
                 "INSERT INTO T工事 VALUES (7, '工事の監督', '主任')",
                 "INSERT INTO T道路 VALUES (1, 'No.1', 5.5)",
                 "INSERT INTO T敷砂利 VALUES (1, 'No.1a', 4.5)",
             })
            con->Execute(sql);
    }
};

const JoinedNameRow kJoinedNames[] = {
    // The construction-system ledger's report: the job's 監督員名 by its alias.
    {"qualified_by_alias",
     "SELECT SD.監督員名, KJ.監督員名, KJ.主任技術者名 FROM (T台帳 AS SD INNER JOIN T工程 AS RP ON "
     "SD.管理番号 = RP.管理番号) INNER JOIN T工事 AS KJ ON RP.工事番号 = KJ.CON_RECNO WHERE "
     "SD.管理番号 = 1",
     "SD.監督員名,KJ.監督員名,主任技術者名",
     "KJ.監督員名=工事の監督,SD.監督員名=台帳の監督,監督員名=台帳の監督,主任技術者名=主任"},
    // Names that differ only in letter case are the same name.
    {"letter_case",
     "SELECT DO.測定位置1, DO.B設計値, SI.測定位置1, SI.b設計値 FROM T道路 AS DO LEFT JOIN T敷砂利 AS "
     "SI ON DO.管理番号 = SI.管理番号",
     "DO.測定位置1,DO.B設計値,SI.測定位置1,SI.b設計値",
     "SI.b設計値=4.5,DO.測定位置1=No.1,b設計値=5.5"},
    {"star_over_join",
     "SELECT * FROM T台帳 AS SD INNER JOIN T工程 AS RP ON SD.管理番号 = RP.管理番号",
     "SD.管理番号,監督員名,RP.管理番号,工事番号", "RP.管理番号=1,監督員名=台帳の監督"},
    {"table_star",
     "SELECT SD.*, KJ.監督員名 FROM T台帳 AS SD, T工事 AS KJ", "管理番号,SD.監督員名,KJ.監督員名",
     "KJ.監督員名=工事の監督"},
    {"tables_without_alias",
     "SELECT [T台帳].監督員名, T工事.[監督員名] FROM T台帳, T工事",
     "T台帳.監督員名,T工事.監督員名", "T工事.監督員名=工事の監督"},
    {"self_join_star", "SELECT * FROM T工程 AS A, T工程 AS B",
     "A.管理番号,A.工事番号,B.管理番号,B.工事番号", "B.工事番号=7"},
    // The same table twice without an alias: both carry its name.
    {"same_table_twice", "SELECT T工事.監督員名, T工事.監督員名 FROM T工事",
     "T工事.監督員名,T工事.監督員名", "T工事.監督員名=工事の監督"},
    // A name given with AS is kept; a name used once stays bare.
    {"alias_kept", "SELECT SD.監督員名, KJ.監督員名 AS 工事監督員 FROM T台帳 AS SD, T工事 AS KJ",
     "監督員名,工事監督員", "監督員名=台帳の監督"},
};

void PrintTo(const JoinedNameRow& r, std::ostream* os)
{
    *os << r.name;
}

std::vector<std::string> splitList(const std::string& s)
{
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string part; std::getline(ss, part, ',');)
        out.push_back(part);
    return out;
}

TEST_P(JoinedNames, AreNamedAsJetNamesThem)
{
    ado::Recordset rs;
    rs.Open(GetParam().sql, con);
    std::string names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names += (i ? "," : "") + rs.Fields(i).Name();
    EXPECT_EQ(names, GetParam().names);
    ASSERT_FALSE(rs.eof());
    for (const std::string& lookup : splitList(GetParam().lookups)) {
        const size_t eq = lookup.find('=');
        EXPECT_EQ(show(rs.Fields(lookup.substr(0, eq)).Value()), lookup.substr(eq + 1)) << lookup;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialect, JoinedNames, ::testing::ValuesIn(kJoinedNames),
                         [](const auto& info) { return std::string(info.param.name); });

struct EraDateRow
{
    const char* name;
    const char* text;   // what a date box of a document holds
    const char* stored; // the column afterwards; nullptr: a type mismatch
};

const EraDateRow kEraDates[] = {
    {"heisei", "平成16年05月12日", "2004-05-12 00:00:00"},
    {"heisei_first_year", "平成元年1月8日", "1989-01-08 00:00:00"},
    // The date boxes' display form "gggee年mm月dd日" writes the first year as 01.
    {"two_digit_first_year", "令和01年05月01日", "2019-05-01 00:00:00"},
    {"reiwa_first_year", "令和元年5月1日", "2019-05-01 00:00:00"},
    {"meiji", "明治45年7月29日", "1912-07-29 00:00:00"},
    {"taisho_first_year", "大正元年7月30日", "1912-07-30 00:00:00"},
    {"showa_last_day", "昭和64年1月7日", "1989-01-07 00:00:00"},
    {"era_letter", "H16/05/12", "2004-05-12 00:00:00"},
    {"with_time", "平成16年05月12日 13:45", "2004-05-12 13:45:00"},
    {"impossible_day", "平成16年02月30日", nullptr},
    {"unknown_era", "天保3年1月1日", nullptr},
    {"before_the_era_began", "平成元年1月7日", nullptr},
    {"era_year_zero", "令和0年5月1日", nullptr},
    {"era_without_year", "平成年05月12日", nullptr},
};

void PrintTo(const EraDateRow& r, std::ostream* os)
{
    *os << r.name;
}

class EraDate : public AdoTest, public ::testing::WithParamInterface<EraDateRow>
{
protected:
    void SetUp() override
    {
        AdoTest::SetUp();
        con->Execute("CREATE TABLE T届出 (管理番号 LONG, 提出日付 DATETIME)");
        con->Execute("INSERT INTO T届出 VALUES (1, Null)");
    }

    // Stores the text by `sql`; returns the column afterwards, or "mismatch"
    // when the statement failed as Jet fails it.
    std::string store(const std::string& sql, const std::vector<vb::Variant>& params = {})
    {
        try {
            params.empty() ? con->Execute(sql) : con->Execute(sql, params);
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), ado::ErrTypeMismatch) << e.what();
            return "mismatch";
        }
        return column("SELECT Nz(提出日付, '-') FROM T届出 ORDER BY 管理番号");
    }
};

// However the statement carries the text, the column holds the date in the
// stored form; what is no date stores nothing.
TEST_P(EraDate, IsStoredAsEveryDateIs)
{
    const std::string text = GetParam().text;
    const std::string stored = GetParam().stored ? GetParam().stored : "mismatch";
    const std::string inserted = GetParam().stored ? "-," + stored : "mismatch";
    EXPECT_EQ(store("UPDATE T届出 SET 提出日付 = '" + text + "' WHERE 管理番号 = 1"), stored);
    EXPECT_EQ(store("UPDATE T届出 SET 提出日付 = ? WHERE 管理番号 = 1", {vb::Variant(text)}), stored);
    // An expression goes through the storage conversion as the statement runs.
    EXPECT_EQ(store("UPDATE T届出 SET 提出日付 = Trim(' " + text + "') WHERE 管理番号 = 1"), stored);
    con->Execute("UPDATE T届出 SET 提出日付 = Null");
    EXPECT_EQ(store("INSERT INTO T届出 (管理番号, 提出日付) VALUES (2, '" + text + "')"), inserted);
    if (!GetParam().stored) {
        EXPECT_EQ(column("SELECT COUNT(*) FROM T届出"), "1");
    }
}

INSTANTIATE_TEST_SUITE_P(Dialect, EraDate, ::testing::ValuesIn(kEraDates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdoTest, EraDateReadsBackAsTheDate)
{
    con->Execute("UPDATE T_BODY SET 日付 = '平成16年05月12日' WHERE カウンタ = 1");
    ado::Recordset rs;
    rs.Open("SELECT 日付 FROM T_BODY WHERE カウンタ = 1", con);
    const vb::Variant v = rs.Fields("日付").Value();
    ASSERT_NE(v.get<vb::Date>(), nullptr);
    EXPECT_EQ(ado::formatDbDate(v.get<vb::Date>()->serial), "2004-05-12 00:00:00");
    EXPECT_EQ(column("SELECT COUNT(*) FROM T_BODY WHERE 日付 = #2004/05/12#"), "1");
}

} // namespace
