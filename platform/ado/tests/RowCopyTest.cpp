// One prepared row copy run again and again: each run copies the rows of
// its own values, a failed insert leaves it usable, and no run keeps a read
// open on the source.

#include "AdoFixture.h"

#include "ado/Backup.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

namespace adotest {
namespace {

class RowCopyTest : public AdoTest
{
protected:
    void SetUp() override
    {
        AdoTest::SetUp();
        target = dir.path / "target.mdb";
        makeDb(target, "CREATE TABLE T_BODY (管理番号 INTEGER, ページ番号 INTEGER, カウンタ INTEGER, "
                       "名称 VARCHAR(50), 値 DOUBLE, 日付 DATETIME, 図 LONGBLOB, 備考 LONGTEXT, "
                       "区分 SMALLINT, UNIQUE (管理番号, カウンタ));");
        dst = std::make_shared<ado::Connection>();
        dst->Open(target.string());
        ASSERT_EQ(sqlite3_exec(con->handle(),
                               "INSERT INTO T_BODY (管理番号, ページ番号, カウンタ, 名称, 図) VALUES "
                               "(2, 1, 1, 'c''d', X'00FF'), (3, 1, 1, 'e', NULL)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }

    std::string copied()
    {
        const vb::Variant v = ado::queryRows(
            *dst, "SELECT group_concat(管理番号 || '/' || ページ番号 || '/' || カウンタ || 名称 || "
                  "ifnull(hex(図), ''), ' ') FROM (SELECT * FROM T_BODY ORDER BY 管理番号, カウンタ)")[0][0];
        return v.isNull() ? "" : vb::CStr(v);
    }

    std::filesystem::path target;
    std::shared_ptr<ado::Connection> dst;
};

TEST_F(RowCopyTest, EachRunCopiesTheRowsOfItsValuesAndAFailureLeavesItUsable)
{
    ado::RowCopy copy(*con, *dst, "T_BODY", {"管理番号", "カウンタ", "名称", "図"}, {"管理番号"},
                      {"ページ番号"});
    EXPECT_EQ(copy.run({vb::Variant(2)}, {vb::Variant(7)}), 1);
    EXPECT_EQ(copy.run({vb::Variant(1)}, {vb::Variant(8)}), 6);
    // The same rows again break the target's unique key at the first row;
    // the source is not left locked: another program can write it at once.
    EXPECT_THROW(copy.run({vb::Variant(2)}, {vb::Variant(9)}), vb::Error);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "INSERT INTO T事業 VALUES (3, '南線事業')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(copy.run({vb::Variant(3)}, {vb::Variant(9)}), 1);
    EXPECT_EQ(copy.run({vb::Variant(4)}, {vb::Variant(9)}), 0);
    EXPECT_EQ(copied(), "1/8/1a 1/8/2a 1/8/3b 1/8/4X10 1/8/5X9 1/8/6X100 2/7/1c'd00FF 3/9/1e");
}

} // namespace
} // namespace adotest

namespace adotest {
namespace {

// Two statements say the same when SQLite reads them alike: white space,
// comments, quoting and the case of names and words aside; any other word
// (a key, a CHECK, WITHOUT ROWID, a collation, a default) tells them apart.
TEST(SameStatement, ReadsStatementsAsSQLiteDoes)
{
    const std::string ours = "CREATE TABLE T (a INTEGER, b VARCHAR(20) COLLATE RTRIM, PRIMARY KEY (a))";
    struct Case
    {
        const char* other;
        bool same;
    } cases[] = {
        {"create  table \"T\"(\n  [a] integer, -- the key\n  `b` VARCHAR( 20 ) collate rtrim,\n"
         "  /* its key */ PRIMARY KEY (a)\n)",
         true},
        {"CREATE TABLE T (a INTEGER, b VARCHAR(20) COLLATE RTRIM, PRIMARY KEY (a)) WITHOUT ROWID", false},
        {"CREATE TABLE T (a INTEGER, b VARCHAR(20) COLLATE NOCASE, PRIMARY KEY (a))", false},
        {"CREATE TABLE T (a INTEGER CHECK (a < 120), b VARCHAR(20) COLLATE RTRIM, PRIMARY KEY (a))", false},
        {"CREATE TABLE T (a INTEGER DEFAULT (random()), b VARCHAR(20) COLLATE RTRIM, PRIMARY KEY (a))", false},
        {"CREATE TABLE T (a INTEGER, b VARCHAR(20) COLLATE RTRIM, PRIMARY KEY (a), c AS (a * 2))", false},
        // Texts are compared as written.
        {"CREATE TABLE T (a INTEGER DEFAULT 'x', b VARCHAR(20) COLLATE RTRIM, PRIMARY KEY (a))", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ado::sameStatement(ours, c.other), c.same) << c.other;
    EXPECT_FALSE(ado::sameStatement("CREATE TABLE T (a DEFAULT 'x')", "CREATE TABLE T (a DEFAULT 'X')"));
}

// A table made anew by the program's statement keeps its rows (a generated
// column's values among them) and takes the program's indexes; a row the
// new table refuses leaves the file as it was.
TEST_F(AdoTest, RebuildTableKeepsTheRowsOrChangesNothing)
{
    ASSERT_EQ(sqlite3_exec(con->handle(),
                           "CREATE TABLE R (a INTEGER, b TEXT, c AS (a * 2), PRIMARY KEY (a)) WITHOUT ROWID;"
                           "CREATE INDEX R_別 ON R (b);"
                           "INSERT INTO R (a, b) VALUES (1, 'x'), (2, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string program = "CREATE TABLE R (a INTEGER, b TEXT, c INTEGER)";
    ado::rebuildTable(*con, "R", program, {"CREATE INDEX R_a ON R (a)"});
    EXPECT_EQ(vb::CStr(ado::queryRows(*con, "SELECT group_concat(a || ifnull(b, '-') || c) FROM R")[0][0]),
              "1x2,2-4");
    EXPECT_EQ(vb::CStr(ado::queryRows(*con, "SELECT group_concat(name) FROM sqlite_schema WHERE tbl_name = 'R'")[0][0]),
              "R,R_a");
    EXPECT_TRUE(ado::sameStatement(
        vb::CStr(ado::queryRows(*con, "SELECT sql FROM sqlite_schema WHERE name = 'R'")[0][0]), program));

    const auto before = vb::CStr(ado::queryRows(*con, "SELECT group_concat(sql) FROM sqlite_schema")[0][0]);
    EXPECT_THROW(ado::rebuildTable(*con, "R", "CREATE TABLE R (a INTEGER, b TEXT NOT NULL, c INTEGER)", {}),
                 vb::Error);
    EXPECT_EQ(vb::CStr(ado::queryRows(*con, "SELECT group_concat(sql) FROM sqlite_schema")[0][0]), before);
    EXPECT_EQ(vb::CStr(ado::queryRows(*con, "SELECT count(*) FROM R")[0][0]), "2");
}

} // namespace
} // namespace adotest
