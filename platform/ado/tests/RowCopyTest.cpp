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
