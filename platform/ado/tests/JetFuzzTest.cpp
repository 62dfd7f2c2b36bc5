// Random Jet-like texts through the translator: it either refuses a text with
// a syntax error or gives statements that SQLite reads as exactly one
// statement each. Never a crash, a hang or a second statement.

#include "AdoFixture.h"
#include "ado/Errors.h"

#include <random>

using namespace adotest;

namespace {

const char* const kPieces[] = {
    "SELECT",      "FROM",     "T事業",  "T_BODY", "WHERE",    "&",        "TOP",          "5",
    "(",           ")",        ",",      ";",      "\"x\"",    "'a''b'",   "#01/05/2004#", "#",
    "DISTINCTROW", "DISTINCT", "DELETE", "*",      "UPDATE",   "INNER",    "JOIN",         "ON",
    "SET",         "=",        "True",   "IIf(",   "Mid(",     "--",       "/*",           "[x]",
    "ALTER",       "TABLE",    "DROP",   "COLUMN", "ADD",      "TEXT(10)", "INSERT",       "INTO",
    "VALUES",      "AS",       "E",      ".",      "ENT_NAME", "日付",     "入力完了",     "ORDER",
    "BY",          "DESC",     "Null",   "'",      "Mod",      "AND",      "OR",           "-",
    "1.5",         "Ｔ事業",   "\n",     " ",        "/",        "\\",       "'平成16年5月1日'",
    "LEFT",        "名称",     "B",
};

TEST_F(AdoTest, RandomTextsGiveOneStatementOrASyntaxError)
{
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20260101);
    // Both bounds are inclusive, hence the minus one.
    std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> length(1, 18);
    int translated = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string sql;
        for (int k = length(rng); k > 0; --k)
            sql += std::string(kPieces[piece(rng)]) + " ";
        std::vector<std::string> out;
        try {
            out = ado::jet::translate(sql);
        } catch (const vb::Error& e) {
            ASSERT_EQ(e.number(), ado::ErrSyntax) << sql;
            continue;
        }
        ++translated;
        for (const auto& s : out) {
            sqlite3_stmt* st = nullptr;
            const char* tail = nullptr;
            // A statement SQLite refuses is not a failure here; only those that prepare are
            // checked further.
            if (sqlite3_prepare_v2(con->handle(), s.c_str(), -1, &st, &tail) == SQLITE_OK) {
                const std::string rest = tail ? tail : "";
                // The tail starts after the first statement, so anything but blanks and semicolons
                // there would be a second one.
                EXPECT_EQ(rest.find_first_not_of(" \t\r\n;"), std::string::npos)
                    << sql << " -> " << s;
                // Naming the result's columns copes with whatever the text is.
                std::vector<ado::jet::ResultColumn> columns;
                // A statement that returns no rows has zero columns, so both sizes compared below
                // must then be 0.
                for (int i = 0; i < sqlite3_column_count(st); ++i)
                    columns.push_back({"x", "T事業", "ENT_NAME"});
                EXPECT_EQ(ado::jet::jetColumnNames(s, columns).size(), columns.size()) << s;
            }
            // After a failed prepare the pointer is null, which sqlite3_finalize accepts.
            sqlite3_finalize(st);
        }
    }
    EXPECT_GT(translated, 100); // the table reaches the translator's passes
}

TEST_F(AdoTest, MisuseFailsLoudly)
{
    ado::Recordset rs;
    rs.Open("SELECT * FROM T事業", con);
    try {
        rs.Open("SELECT * FROM T事業", con);
        ADD_FAILURE() << "opened twice";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), ado::ErrObjectOpen);
    }
    // This stands outside any try block: the refused second Open must leave the recordset open, or
    // the error thrown here fails the test.
    rs.Close();
    try {
        rs.Close();
        ADD_FAILURE() << "closed twice";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), ado::ErrObjectClosed);
    }
    // A recordset whose connection was closed under it reports that.
    ado::Recordset open;
    open.Open("SELECT * FROM T事業", con, ado::adOpenStatic);
    // This closes the fixture's shared connection, so the checks that need it open come first.
    con->Close();
    try {
        open.MoveNext();
        ADD_FAILURE() << "moved on a closed connection";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), ado::ErrObjectClosed);
    }
}

} // namespace
