// Each Jet construct the program's SQL uses, run on a fixture file and
// compared with the result Jet gives.

#include "AdoFixture.h"
#include "ado/Errors.h"

using namespace adotest;

namespace {

struct QueryRow
{
    const char* name;
    const char* sql;
    const char* expected; // first column of every row, joined with ","
};

const QueryRow kQueries[] = {
    // "&" reads Null as "" and numbers as their text.
    {"concat_null_as_empty", "SELECT 名称 & '-' & 備考 FROM T_BODY WHERE カウンタ = 1", "a-"},
    {"concat_all_null_is_null", "SELECT 備考 & 備考 FROM T_BODY WHERE カウンタ = 1", "<null>"},
    {"concat_weaker_than_plus", "SELECT 'No.' & カウンタ + 1 FROM T_BODY WHERE カウンタ = 1",
     "No.2"},
    {"concat_stronger_than_compare", "SELECT COUNT(*) FROM T_BODY WHERE 名称 & 'x' = 'ax'", "2"},
    {"concat_inside_call", "SELECT Len(名称 & 'xyz') FROM T_BODY WHERE カウンタ = 3", "4"},
    {"concat_real_as_jet_text",
     "SELECT 値 & '' FROM T_BODY WHERE カウンタ IN (1, 2) ORDER BY カウンタ", "2.5,7"},
    // DISTINCTROW over one table keeps every row, over a join drops the join's repeats.
    {"distinctrow_one_table",
     "SELECT DISTINCTROW 名称 FROM T_BODY WHERE カウンタ <= 3 ORDER BY 名称", "a,a,b"},
    {"distinctrow_join",
     "SELECT DISTINCTROW E.ENT_NAME FROM T事業 AS E INNER JOIN T_BODY AS B ON B.管理番号 = "
     "E.ENT_RECNO",
     "本町事業"},
    // IIf, CInt and Mid together give a numeric order of coded names.
    {"cint_mid_order", "SELECT 名称 FROM T_BODY WHERE 名称 Like 'X%' ORDER BY CInt(Mid(名称, 2))",
     "X9,X10,X100"},
    {"iif", "SELECT IIf(値 > 5, 'big', 'small') FROM T_BODY WHERE カウンタ <= 2 ORDER BY カウンタ",
     "small,big"},
    {"iif_null_condition_is_false",
     "SELECT IIf(値 > 5, 'big', 'small') FROM T_BODY WHERE カウンタ = 3", "small"},
    {"cint_half_to_even", "SELECT CInt(2.5) & ',' & CInt(3.5) & ',' & CLng('-1.5')", "2,4,-2"},
    {"top_in_subquery",
     "SELECT カウンタ FROM T_BODY WHERE カウンタ IN (SELECT TOP 2 カウンタ FROM T_BODY ORDER BY "
     "カウンタ DESC) "
     "ORDER BY カウンタ",
     "5,6"},
    {"top_outer", "SELECT TOP 2 カウンタ FROM T_BODY ORDER BY カウンタ", "1,2"},
    {"true_false",
     "SELECT COUNT(*) FROM Tレポートツリー WHERE 入力完了 = True OR 様式番号 = 1 AND True <> False",
     "2"},
    {"double_quoted_text", "SELECT COUNT(*) FROM T_BODY WHERE 名称 = \"a\"", "2"},
    {"nz", "SELECT Nz(値, -1) FROM T_BODY WHERE カウンタ = 3", "-1"},
    {"left_right_mid_len",
     "SELECT Left('工事番号', 2) & Right('abcd', 1) & Mid('abcdef', 2, 3) & Len('ｱｲｳ')",
     "工事dbcd3"},
    {"val_reads_leading_number", "SELECT Val(' 12.5kg') + Val('abc')", "12.5"},
    {"format_number", "SELECT Format(1234.5, '#,##0.00') & '|' & Format(0.5, '0')", "1,234.50|1"},
    {"format_date", "SELECT Format(#01/05/2004#, 'yyyy/mm/dd')", "2004/01/05"},
    {"mod_instr_trim_ucase",
     "SELECT (7 Mod 3) & InStr('abcabc', 'ca') & Trim('  x  ') & UCase('ab')", "13xAB"},
    {"int_fix", "SELECT Int(-2.5) & ',' & Fix(-2.5)", "-3,-2"},
    // "/" divides as floating point on whole-number columns too.
    {"divide_whole_numbers", "SELECT カウンタ / 4 FROM T_BODY WHERE カウンタ IN (1, 4) ORDER BY カウンタ",
     "0.25,1"},
    {"divide_then_subtract", "SELECT Format((35 / 30) - 1.0, '0.0000')", "0.1667"},
    {"divide_keeps_left_to_right", "SELECT 3 / 2 * 4 & ',' & 12 / 2 / 3 & ',' & -3 / 2", "6,2,-1.5"},
    {"divide_text_left_alone", "SELECT '1/2' & '' FROM T事業 WHERE ENT_RECNO = 1", "1/2"},
    // "\" rounds its operands to whole numbers and cuts the quotient.
    {"int_divide", "SELECT 7 \\ 3", "2"},
    {"int_divide_cuts_towards_zero", "SELECT (-7 \\ 2) & ',' & (7 \\ -2)", "-3,-3"},
    {"int_divide_rounds_operands", "SELECT (7.5 \\ 2) & ',' & (6.5 \\ 2) & ',' & (9 \\ 2.5)",
     "4,3,4"},
    // Weaker than "*" and "/", stronger than Mod and "+".
    {"int_divide_precedence",
     "SELECT (2 * 7 \\ 3) & ',' & (7 \\ 3 * 2) & ',' & (1 + 7 \\ 3) & ',' & (7 \\ 3 Mod 2)",
     "4,1,3,0"},
    {"int_divide_columns_and_calls",
     "SELECT B.カウンタ \\ Len('ab') + 1 FROM T_BODY AS B WHERE B.カウンタ = 5", "3"},
    {"int_divide_null", "SELECT Nz(値 \\ 2, -1) FROM T_BODY WHERE カウンタ = 3", "-1"},
    {"full_width_table_letter", "SELECT COUNT(*) FROM Ｔ事業", "2"},
    {"trailing_semicolon", "SELECT COUNT(*) FROM T事業;", "2"},
};

void PrintTo(const QueryRow& r, std::ostream* os)
{
    *os << r.name;
}

class JetQuery : public AdoTest, public ::testing::WithParamInterface<QueryRow>
{
};

TEST_P(JetQuery, GivesJetResult)
{
    EXPECT_EQ(column(GetParam().sql), GetParam().expected)
        << "translated: " << ado::jet::translate(GetParam().sql)[0];
}

INSTANTIATE_TEST_SUITE_P(Dialect, JetQuery, ::testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChangeRow
{
    const char* name;
    const char* sql;
    long changed;
    const char* check;    // query run afterwards
    const char* expected; // its result
};

const ChangeRow kChanges[] = {
    {"delete_star", "DELETE * FROM T_BODY WHERE カウンタ > 3", 3, "SELECT COUNT(*) FROM T_BODY",
     "3"},
    {"delete_table_star", "DELETE T_BODY.* FROM T_BODY WHERE カウンタ = 1", 1,
     "SELECT COUNT(*) FROM T_BODY", "5"},
    {"multi_table_update",
     "UPDATE Tレポートツリー AS RP INNER JOIN T事業 AS E ON RP.管理番号 = E.ENT_RECNO SET "
     "RP.TREE_TEXT = E.ENT_NAME "
     "WHERE E.ENT_RECNO = 2",
     1, "SELECT TREE_TEXT FROM Tレポートツリー ORDER BY 管理番号", "old,北線事業,y"},
    {"multi_table_update_unaliased",
     "UPDATE (Tレポートツリー INNER JOIN T事業 ON Tレポートツリー.管理番号 = T事業.ENT_RECNO) SET "
     "Tレポートツリー.TREE_TEXT = T事業.ENT_NAME & '!'",
     2, "SELECT TREE_TEXT FROM Tレポートツリー ORDER BY 管理番号", "本町事業!,北線事業!,y"},
    // Parentheses inside an ON condition keep their meaning.
    {"multi_table_update_condition_in_parentheses",
     "UPDATE Tレポートツリー AS RP INNER JOIN T事業 AS E ON RP.管理番号 = E.ENT_RECNO AND "
     "(E.ENT_RECNO = 2 OR E.ENT_RECNO = 1) SET RP.TREE_TEXT = E.ENT_NAME",
     2, "SELECT TREE_TEXT FROM Tレポートツリー ORDER BY 管理番号", "本町事業,北線事業,y"},
    {"date_literal_written", "UPDATE T_BODY SET 日付 = #01/05/2004# WHERE カウンタ = 1", 1,
     "SELECT 日付 FROM T_BODY WHERE 日付 = #2004/01/05#", "2004-01-05 00:00:00"},
    {"yes_no_written_as_minus_one", "UPDATE Tレポートツリー SET 入力完了 = 1", 3,
     "SELECT COUNT(*) FROM Tレポートツリー WHERE 入力完了 = True", "3"},
    {"no_row_changed_is_success", "UPDATE T_BODY SET 名称 = 'z' WHERE カウンタ = 99", 0,
     "SELECT COUNT(*) FROM T_BODY WHERE 名称 = 'z'", "0"},
    // Dates and Yes/No values are stored in Jet's form whatever the statement wrote.
    {"insert_without_column_list", "INSERT INTO Tレポートツリー VALUES (60, 1, 'Z', 't', 5)", 1,
     "SELECT 入力完了 & '' FROM Tレポートツリー WHERE 管理番号 = 60", "-1"},
    {"insert_several_rows",
     "INSERT INTO T_BODY (カウンタ, 日付) VALUES (70, '2004/1/5'), (71, #12/31/2003#), (72, Null)",
     3, "SELECT Nz(日付, '-') FROM T_BODY WHERE カウンタ >= 70 ORDER BY カウンタ",
     "2004-01-05 00:00:00,2003-12-31 00:00:00,-"},
    {"update_with_expression",
     "UPDATE T_BODY SET 日付 = '2004/01/' & (カウンタ + 10) WHERE カウンタ <= 2", 2,
     "SELECT 日付 FROM T_BODY WHERE 日付 IS NOT NULL ORDER BY カウンタ",
     "2004-01-11 00:00:00,2004-01-12 00:00:00"},
    {"update_yes_no_from_column", "UPDATE Tレポートツリー SET 入力完了 = 様式番号 - 1", 3,
     "SELECT 入力完了 & '' FROM Tレポートツリー ORDER BY 管理番号", "0,-1,-1"},
    {"alter_drop_two_columns", "ALTER TABLE T_BODY DROP COLUMN 備考, 区分", 0,
     "SELECT COUNT(*) FROM pragma_table_info('T_BODY')", "7"},
    {"alter_add_jet_types", "ALTER TABLE T事業 ADD COLUMN 備考 TEXT(20), 済 YESNO", 0,
     "SELECT type FROM pragma_table_info('T事業') ORDER BY cid",
     "INTEGER,VARCHAR(100),VARCHAR(20),BOOLEAN"},
};

void PrintTo(const ChangeRow& r, std::ostream* os)
{
    *os << r.name;
}

class JetChange : public AdoTest, public ::testing::WithParamInterface<ChangeRow>
{
};

TEST_P(JetChange, ChangesWhatJetChanges)
{
    EXPECT_EQ(con->Execute(GetParam().sql), GetParam().changed);
    EXPECT_EQ(column(GetParam().check), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Dialect, JetChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedRow
{
    const char* name;
    const char* sql;
};

// Texts that must fail without changing anything.
const RefusedRow kRefused[] = {
    {"second_statement", "DELETE FROM T_BODY WHERE カウンタ = 1; DELETE FROM T事業"},
    {"raw_injection", "DELETE FROM T_BODY WHERE 名称 = 'x'; DELETE FROM T事業; --'"},
    {"comment", "DELETE FROM T事業 -- WHERE ENT_RECNO = 1"},
    {"block_comment", "DELETE FROM T事業 /* WHERE ENT_RECNO = 1 */"},
    {"bad_date_literal", "DELETE FROM T事業 WHERE ENT_RECNO = #13/45/2004#"},
    {"unterminated_text", "DELETE FROM T事業 WHERE ENT_NAME = 'x"},
    // SQLite writes one table per UPDATE; Jet could write both.
    {"update_writes_two_tables",
     "UPDATE T事業 AS E, T_BODY AS B SET E.ENT_NAME = 'x', B.名称 = 'y' WHERE B.管理番号 = E.ENT_RECNO"},
    {"update_through_outer_join",
     "UPDATE T事業 AS E LEFT JOIN T_BODY AS B ON B.管理番号 = E.ENT_RECNO SET E.ENT_NAME = 'x'"},
};

void PrintTo(const RefusedRow& r, std::ostream* os)
{
    *os << r.name;
}

class JetRefused : public AdoTest, public ::testing::WithParamInterface<RefusedRow>
{
};

TEST_P(JetRefused, FailsAndChangesNothing)
{
    try {
        con->Execute(GetParam().sql);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), ado::ErrSyntax) << e.what();
    }
    EXPECT_EQ(count("T事業"), 2);
    EXPECT_EQ(count("T_BODY"), 6);
}

INSTANTIATE_TEST_SUITE_P(Dialect, JetRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdoTest, QuotedValuesRoundTrip)
{
    const std::string values[] = {"O'Brien's ''x''", "x'; DELETE FROM T事業; --", "'", "末尾 "};
    int n = 10;
    for (const auto& v : values) {
        con->Execute("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (" + std::to_string(n) + ", " +
                     ado::quoteText(v) + ")");
        EXPECT_EQ(column("SELECT ENT_NAME FROM T事業 WHERE ENT_RECNO = " + std::to_string(n)), v);
        EXPECT_EQ(column("SELECT COUNT(*) FROM T事業 WHERE ENT_NAME = " + ado::quoteText(v)), "1");
        ++n;
    }
    EXPECT_EQ(count("T事業"), 6); // nothing deleted
}

TEST_F(AdoTest, BoundParametersReachTheRowAsValues)
{
    con->Execute("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (?, ?)",
                 {vb::Variant(7), vb::Variant("x'; DELETE FROM T事業; --")});
    EXPECT_EQ(count("T事業"), 3);
}

TEST_F(AdoTest, YesNoColumnsReadTrueForAnyNonZero)
{
    for (const char* v : {"1", "-1", "9", "0", "True", "False"})
        con->Execute(std::string("INSERT INTO Tレポートツリー (管理番号, 入力完了) VALUES (50, ") +
                     v + ")");
    EXPECT_EQ(column("SELECT 入力完了 FROM Tレポートツリー WHERE 管理番号 = 50"),
              "True,True,True,False,True,False");
    // Stored as Jet stores them, so "= -1" and "= True" agree.
    EXPECT_EQ(column("SELECT COUNT(*) FROM Tレポートツリー WHERE 管理番号 = 50 AND 入力完了 = -1"),
              "4");
}

TEST_F(AdoTest, KeyComparisonIgnoresTrailingBlanks)
{
    EXPECT_EQ(column("SELECT 管理番号 FROM Tレポートツリー WHERE TREE_KEY = 'A000'"), "1");
    EXPECT_EQ(column("SELECT TREE_KEY FROM Tレポートツリー WHERE 管理番号 = 1"), "A000 ");
}

TEST_F(AdoTest, DatesInAnyWrittenFormReadBackEqualAndSort)
{
    const char* forms[] = {"'2004/01/05'", "#01/05/2004#", "'2004-01-05 00:00:00'",
                           "'2003/12/31 23:59:59'", "'2004/2/1'"};
    int k = 100;
    for (const char* f : forms)
        con->Execute("INSERT INTO T_BODY (カウンタ, 日付) VALUES (" + std::to_string(k++) + ", " +
                     f + ")");
    EXPECT_EQ(column("SELECT 日付 FROM T_BODY WHERE カウンタ >= 100 ORDER BY 日付, カウンタ"),
              "2003-12-31 23:59:59,2004-01-05 00:00:00,2004-01-05 00:00:00,2004-01-05 "
              "00:00:00,2004-02-01 00:00:00");
    ado::Recordset rs;
    rs.Open("SELECT 日付 FROM T_BODY WHERE カウンタ = 100", con);
    const vb::Variant v = rs.Fields("日付").Value();
    ASSERT_NE(v.get<vb::Date>(), nullptr);
    EXPECT_EQ(v.get<vb::Date>()->serial, 37991.0); // 2004-01-05
    EXPECT_EQ(column("SELECT COUNT(*) FROM T_BODY WHERE 日付 = #2004/01/05#"), "3");
}

TEST_F(AdoTest, TextThatIsNoDateIsATypeMismatch)
{
    try {
        con->Execute("INSERT INTO T_BODY (カウンタ, 日付) VALUES (200, '2004/02/31')");
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), ado::ErrTypeMismatch) << e.what();
    }
    EXPECT_EQ(column("SELECT COUNT(*) FROM T_BODY WHERE カウンタ = 200"), "0");
}

TEST_F(AdoTest, BoundValuesAreStoredInJetForm)
{
    con->Execute("INSERT INTO T_BODY (カウンタ, 日付) VALUES (?, ?)",
                 {vb::Variant(80), vb::Variant("2004/01/05")});
    con->Execute("UPDATE Tレポートツリー SET 入力完了 = ? WHERE 管理番号 = 1", {vb::Variant("9")});
    EXPECT_EQ(column("SELECT 日付 FROM T_BODY WHERE カウンタ = 80"), "2004-01-05 00:00:00");
    EXPECT_EQ(column("SELECT 入力完了 & '' FROM Tレポートツリー WHERE 管理番号 = 1"), "-1");
}

TEST_F(AdoTest, SchemaChangesAreSeenByLaterStatements)
{
    con->Execute("CREATE TABLE T新 (番号 LONG, 日 DATETIME, 済 YESNO)");
    con->Execute("INSERT INTO T新 VALUES (1, '2004/01/05', 1)");
    EXPECT_EQ(column("SELECT 日 & '/' & 済 FROM T新"), "2004-01-05 00:00:00/-1");
    EXPECT_EQ(column("SELECT type FROM pragma_table_info('T新') ORDER BY cid"),
              "INTEGER,DATETIME,BOOLEAN");
}

TEST_F(AdoTest, TopKeepsTheLaterRowAmongTies)
{
    // Two rows saved in the same second: the newer insert wins the last place.
    con->Execute("INSERT INTO T_BODY (カウンタ, 日付) VALUES (300, '2004-01-01 10:00:00')");
    con->Execute("INSERT INTO T_BODY (カウンタ, 日付) VALUES (301, '2004-01-01 10:00:00')");
    EXPECT_EQ(column("SELECT TOP 1 カウンタ FROM T_BODY WHERE カウンタ >= 300 ORDER BY 日付 DESC"),
              "301");
}

} // namespace
