// Data access: connections, statements, the data control and the numbered
// rows of a page.

#include "DataFixture.h"
#include "ado/Errors.h"
#include "core/MOD_ADO.h"

using namespace coretest;

namespace {

TEST(Mod_DBIO, OpeningAMissingFileFailsAndLeavesNoConnection)
{
    const auto missing =
        std::filesystem::temp_directory_path() / "velkan-no-such-folder" / "出来ﾃﾞｰﾀ6.mdb";
    // Starts out non-null, so the null found afterwards shows that the failed opening cleared the
    // variable.
    Mod_DBIO::AdoConnection con = std::make_shared<ado::Connection>();
    EXPECT_NE(Mod_DBIO::gfOpenConnection(con, missing.string()), 0);
    EXPECT_EQ(con, nullptr);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// Closing twice is reported as an error and, in contrast to a failed opening, leaves the caller's
// pointer as it was. The copy in same is there to compare with.
TEST_F(DataTest, ClosingAClosedConnectionKeepsTheVariable)
{
    Mod_DBIO::AdoConnection con;
    ASSERT_EQ(Mod_DBIO::gfOpenConnection(con, file.string()), 0);
    auto same = con;
    con->Close();
    EXPECT_EQ(Mod_DBIO::gfCloseConnection(con), ado::ErrObjectClosed);
    EXPECT_EQ(con, same);
}

// An UPDATE that matches no row is a success, so status 0 does not prove that anything changed.
// SQL errors come back as a number from gfExecuteSQL and as an exception from gfExecuteSQLNoTrap.
TEST_F(DataTest, ExecuteReturnsStatuses)
{
    EXPECT_EQ(Mod_DBIO::gfExecuteSQL("UPDATE T事業 SET ENT_NAME = 'x' WHERE ENT_RECNO = 99",
                                     Mod_DBIO::gAdoCon),
              0);
    EXPECT_EQ(Mod_DBIO::gfExecuteSQL("DELETE FROM T無い", Mod_DBIO::gAdoCon), ado::ErrNoSuchTable);
    EXPECT_THROW(Mod_DBIO::gfExecuteSQLNoTrap("DELETE FROM T無い", Mod_DBIO::gAdoCon), vb::Error);
    // A missing connection is the caller's fault and reaches its handler.
    EXPECT_THROW(Mod_DBIO::gfExecuteSQL("DELETE FROM T事業", nullptr), vb::Error);
    Mod_DBIO::AdoRecordset rs;
    EXPECT_EQ(Mod_DBIO::gfOpenRecordset(rs, "SELECT * FROM T無い", Mod_DBIO::gAdoCon),
              ado::ErrNoSuchTable);
    // After a failed open the recordset object exists but is closed, so callers have to test
    // isOpen() or the status, not the pointer.
    ASSERT_NE(rs, nullptr);
    EXPECT_FALSE(rs->isOpen());
}

class Counters : public DataTest
{
protected:
    // Numbers the rows from 1 without gaps, so the counters left after a delete show exactly which
    // rows went.
    void fillPage(long kanri, long page, int rows)
    {
        for (int k = 1; k <= rows; ++k)
            exec("INSERT INTO T試験_BODY VALUES (" + std::to_string(kanri) + ", " +
                 std::to_string(page) + ", " + std::to_string(k) + ", " + std::to_string(k * 1.5) +
                 ")");
    }
    long rowsOf(long kanri, long page)
    {
        return std::stol(
            column("SELECT COUNT(*) FROM T試験_BODY WHERE 管理番号 = " + std::to_string(kanri) +
                   " AND ページ番号 = " + std::to_string(page)));
    }
};

// An empty page and a failed read both give -1, so a caller cannot tell them apart by the result.
TEST_F(Counters, MaxCounterOfAPage)
{
    fillPage(7, 1, 20);
    EXPECT_EQ(MOD_ADO::gfGetMaxCounter({7, 1, 0}, "T試験_BODY"), 20);
    EXPECT_EQ(MOD_ADO::gfGetMaxCounter({7, 2, 0}, "T試験_BODY"), -1); // empty page
    EXPECT_EQ(MOD_ADO::gfGetMaxCounter({7, 1, 0}, "T無い_BODY"), -1); // failed read
}

// Both ends of the range are deleted: 3 to 18 takes 16 of 20 rows. Page 2 has counters inside the
// same range and must keep its five rows.
TEST_F(Counters, DeleteCounterRangeDeletesTheRangeOfThePage)
{
    fillPage(7, 1, 20);
    fillPage(7, 2, 5);
    EXPECT_EQ(MOD_ADO::gfDeleteCounterRange({7, 1, 0}, "T試験_BODY", 3, 18), 0);
    EXPECT_EQ(column("SELECT カウンタ FROM T試験_BODY WHERE ページ番号 = 1 ORDER BY カウンタ"),
              "1,2,19,20");
    EXPECT_EQ(rowsOf(7, 2), 5);
    EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
}

TEST_F(Counters, FailedDeleteCounterRangeLeavesEveryRow)
{
    fillPage(7, 1, 20);
    // A row that refuses deletion half-way through the range; FAIL keeps the
    // statement's earlier deletions, so only the rollback can restore them.
    sqlite3* db = Mod_DBIO::gAdoCon->handle();
    // The trigger is set directly on the SQLite handle. It lets the rows before counter 15 go and
    // then refuses, which a fault injected ahead of a whole statement could not imitate.
    ASSERT_EQ(
        sqlite3_exec(
            db,
            "CREATE TEMP TRIGGER refuse BEFORE DELETE ON main.T試験_BODY WHEN OLD.カウンタ = 15 "
            "BEGIN SELECT RAISE(FAIL, 'refused'); END",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    EXPECT_EQ(MOD_ADO::gfDeleteCounterRange({7, 1, 0}, "T試験_BODY", 1, 20), ado::ErrIntegrity);
    EXPECT_EQ(rowsOf(7, 1), 20);
    EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
}

// Accepts success or failure for each fault position, so the test does not depend on how many
// statements the delete uses. What it demands is consistency: status 0 leaves rows 1 and 10,
// anything else leaves the full ten.
TEST_F(Counters, DeleteCounterRangeIsAllOrNothingUnderEveryFault)
{
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        exec("DELETE FROM T試験_BODY");
        fillPage(7, 1, 10);
        Mod_DBIO::gAdoCon->failStatement(n);
        const long status = MOD_ADO::gfDeleteCounterRange({7, 1, 0}, "T試験_BODY", 2, 9);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(rowsOf(7, 1), status == 0 ? 2 : 10);
    }
}

// A sheet's delete runs the range delete inside its own transaction: a
// failed range undoes only itself, and the outer rollback still undoes all.
TEST_F(Counters, DeleteCounterRangeNestsInTheCallersTransaction)
{
    fillPage(7, 1, 5);
    Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon);
    EXPECT_EQ(MOD_ADO::gfDeleteCounterRange({7, 1, 0}, "T試験_BODY", 2, 3), 0);
    // The first range left 3 of 5 rows. This failing one must undo only its own part: still 3
    // rows, and the caller's transaction still open at level 1. The outer rollback then brings
    // back all 5.
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_NE(MOD_ADO::gfDeleteCounterRange({7, 1, 0}, "T試験_BODY", 4, 5), 0);
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(rowsOf(7, 1), 3);
    EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 1);
    Mod_DBIO::gfRollbackTrans(Mod_DBIO::gAdoCon);
    EXPECT_EQ(rowsOf(7, 1), 5);
    EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
}

// Status 1 is not a failure: the control holds an open, empty recordset that accepts AddNew. The
// date typed with slashes is read back in the form with hyphens.
TEST_F(DataTest, DataControlOnEmptyResultGivesOneAndTakesNewRows)
{
    ado::Adodc dc;
    EXPECT_EQ(MOD_ADO::gfOpenAdodc(dc, "SELECT * FROM MT職員"), 1);
    auto rs = dc.Recordset();
    rs->AddNew();
    rs->Fields("項目名").setValue("山田");
    rs->Fields("更新日時").setValue("2004/01/05 10:00:00");
    MOD_ADO::gsUpdateAdodc(dc); // a new row has no bookmark: still saved
    EXPECT_EQ(column("SELECT 項目名 & ' ' & 更新日時 FROM MT職員"), "山田 2004-01-05 10:00:00");
    EXPECT_EQ(MOD_ADO::gfOpenAdodc(dc, "SELECT * FROM MT職員"), 0);
    EXPECT_EQ(MOD_ADO::gfOpenAdodc(dc, "SELECT * FROM MT無い"), ado::ErrNoSuchTable);
}

TEST_F(DataTest, UpdateAdodcSavesTheEditedRowAndSwallowsRefusals)
{
    exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '本町'), (2, '北線')");
    ado::Adodc dc;
    ASSERT_EQ(MOD_ADO::gfOpenAdodc(dc, "SELECT * FROM T事業 ORDER BY ENT_RECNO"), 0);
    auto rs = dc.Recordset();
    // The edit is made on the second row, so a save that went to the first row of the control
    // would show in the list below.
    rs->MoveNext();
    rs->Fields("ENT_NAME").setValue("北線改");
    MOD_ADO::gsUpdateAdodc(dc);
    EXPECT_EQ(column("SELECT ENT_NAME FROM T事業 ORDER BY ENT_RECNO"), "本町,北線改");
    // The row vanished behind the control: the update is refused, silently.
    exec("DELETE FROM T事業 WHERE ENT_RECNO = 2");
    rs->Fields("ENT_NAME").setValue("x");
    // gsUpdateAdodc returns nothing, so a caller never learns of a refusal; it has to read the
    // data again if it needs to know.
    EXPECT_NO_THROW(MOD_ADO::gsUpdateAdodc(dc));
}

// Clearing a table gives 0, and a table that does not exist gives the error number instead of an
// exception.
TEST_F(DataTest, DeleteAllRows)
{
    exec("INSERT INTO MT職員 VALUES ('a', '2004/01/05')");
    EXPECT_EQ(MOD_ADO::gfDeleteAllRows("MT職員"), 0);
    EXPECT_EQ(column("SELECT COUNT(*) FROM MT職員"), "0");
    EXPECT_EQ(MOD_ADO::gfDeleteAllRows("MT無い"), ado::ErrNoSuchTable);
}

} // namespace
