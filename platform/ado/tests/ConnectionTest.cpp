// Connections, transactions, recordsets and fields.

#include "AdoFixture.h"
#include "ado/Adodc.h"
#include "ado/Errors.h"
#include "ado/Backup.h"
#include "ado/tests/FileFaults.h"

#include <fstream>

using namespace adotest;

namespace {

// Returns the number of the vb::Error that f raises, or 0 when it raises nothing, so a call that
// wrongly succeeds shows up as a mismatch. Other exception types pass through and fail the test.
long errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(Connection, MissingFileIsAnErrorAndNoFileIsMade)
{
    TempDir dir;
    const auto missing = dir.path / "出来ﾃﾞｰﾀ6.mdb";
    ado::Connection con;
    EXPECT_EQ(errorOf([&] {
                  con.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + missing.string());
              }),
              ado::ErrProviderFailure);
    EXPECT_FALSE(con.isOpen());
    // A plain sqlite3_open would create the missing file, so the folder is checked after the
    // refused open.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(Connection, FileThatIsNoDatabaseIsRefused)
{
    TempDir dir;
    const auto bad = dir.path / "bad.mdb";
    {
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // open.
        std::ofstream(bad) << "Standard Jet DB but not really";
    }
    ado::Connection con;
    // SQLite reads a file's header at the first access, not on opening, so Open has to touch the
    // content to notice this.
    EXPECT_EQ(errorOf([&] { con.Open(bad.string()); }), ado::ErrProviderFailure);
    EXPECT_FALSE(con.isOpen());
}

TEST_F(AdoTest, ClosingTwiceIsAnError)
{
    con->Close();
    EXPECT_EQ(errorOf([&] { con->Close(); }), ado::ErrObjectClosed);
    EXPECT_EQ(errorOf([&] { con->Execute("DELETE FROM T事業"); }), ado::ErrObjectClosed);
}

TEST_F(AdoTest, ProviderErrorsCarryTheirNumbers)
{
    // SQLite words these as "no such table", "no such column" and a syntax error near WHERE;
    // raiseSqlite picks the number from that text.
    EXPECT_EQ(errorOf([&] { con->Execute("DELETE FROM T無い"); }), ado::ErrNoSuchTable);
    EXPECT_EQ(errorOf([&] { con->Execute("UPDATE T事業 SET 無い列 = 1"); }), ado::ErrNoValue);
    EXPECT_EQ(errorOf([&] { con->Execute("DELETE FROM WHERE"); }), ado::ErrSyntax);
}

// Each row: the operations at each level and the rows left in T事業.
TEST_F(AdoTest, NestedTransactionsRollBackOnlyTheirLevel)
{
    // BeginTrans returns the new depth, so the outermost transaction is level 1, and row 3,
    // written there, is the only new row to survive.
    EXPECT_EQ(con->BeginTrans(), 1);
    con->Execute("INSERT INTO T事業 VALUES (3, 'outer')");
    EXPECT_EQ(con->BeginTrans(), 2);
    con->Execute("INSERT INTO T事業 VALUES (4, 'inner')");
    EXPECT_EQ(con->BeginTrans(), 3);
    con->Execute("INSERT INTO T事業 VALUES (5, 'innermost')");
    con->CommitTrans();   // level 3 joins level 2
    con->RollbackTrans(); // level 2 undoes 4 and 5
    EXPECT_EQ(con->transactionLevel(), 1);
    EXPECT_EQ(column("SELECT ENT_RECNO FROM T事業 ORDER BY ENT_RECNO"), "1,2,3");
    con->CommitTrans();
    EXPECT_EQ(con->transactionLevel(), 0);
    EXPECT_EQ(errorOf([&] { con->CommitTrans(); }), ado::ErrNoTransaction);
    EXPECT_EQ(errorOf([&] { con->RollbackTrans(); }), ado::ErrNoTransaction);

    // A second connection sees only what was committed.
    ado::Connection other;
    other.Open(file.string());
    ado::Recordset rs;
    // The connection lives on the stack, so the shared_ptr gets a deleter that does nothing. rs is
    // declared after other and is therefore destroyed before it.
    rs.Open("SELECT COUNT(*) FROM T事業", std::shared_ptr<ado::Connection>(&other, [](auto*) {}));
    EXPECT_EQ(show(rs.Fields(0).Value()), "3");
}

TEST_F(AdoTest, CommandRunsItsTextOnItsConnection)
{
    ado::Command cmd;
    cmd.CommandText = "DELETE FROM T事業 WHERE ENT_RECNO = 1";
    EXPECT_EQ(errorOf([&] { cmd.Execute(); }), ado::ErrObjectClosed);
    cmd.ActiveConnection = con;
    EXPECT_EQ(cmd.Execute(), 1);
    EXPECT_EQ(count("T事業"), 1);
}

TEST_F(AdoTest, ClosingRollsBackAnOpenTransaction)
{
    con->BeginTrans();
    con->Execute("DELETE FROM T事業");
    con->Close();
    // Reopening the same file shows what was committed: both rows are back, as the DELETE never
    // was. A bare path serves as connection string.
    con->Open(file.string());
    EXPECT_EQ(count("T事業"), 2);
}

TEST_F(AdoTest, FieldsReportTypesAndLongAttribute)
{
    ado::Recordset rs;
    rs.Open("SELECT * FROM T_BODY WHERE カウンタ = 1", con);
    struct Expect
    {
        const char* name;
        int type;
        bool isLong;
    };
    // The fixture leaves 日付, 図 and 備考 null in this row, so their codes can come only from the
    // declared column types. The long attribute belongs to the LONGBLOB and LONGTEXT columns
    // alone.
    const Expect rows[] = {{"管理番号", 3, false}, {"名称", 202, false}, {"値", 5, false},
                           {"日付", 7, false},     {"図", 205, true},    {"備考", 203, true},
                           {"区分", 2, false}};
    for (const auto& e : rows) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(rs.Fields(e.name).Type(), e.type);
        EXPECT_EQ((rs.Fields(e.name).Attributes() & ado::adFldLong) != 0, e.isLong);
    }
    EXPECT_EQ(rs.Fields("名称").DefinedSize(), 50);
    ado::Recordset tree;
    // The two expressions have no declared type, so the value decides: a Long gives 3 and a text
    // 202. 入力完了 keeps its BOOLEAN and gives 11.
    tree.Open("SELECT 入力完了, 管理番号 * 2 AS 倍, TREE_TEXT & '' AS 文 FROM Tレポートツリー",
              con);
    EXPECT_EQ(tree.Fields("入力完了").Type(), 11);
    EXPECT_EQ(tree.Fields("倍").Type(), 3); // computed: from the value
    EXPECT_EQ(tree.Fields("文").Type(), 202);
    EXPECT_EQ(rs.Fields("区分").Value(), vb::Variant(std::int16_t(1)));
    EXPECT_EQ(rs.Fields("管理番号").Value(), vb::Variant(1));
    EXPECT_EQ(errorOf([&] { rs.Fields("無い"); }), ado::ErrItemNotFound);
    EXPECT_EQ(rs.RecordCount(), -1); // forward-only
    // The query yields a single row, so one step reaches the end; reading a value or moving
    // further from there raises.
    rs.MoveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.Fields("名称").Value(); }), ado::ErrBofEof);
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), ado::ErrBofEof);
}

TEST_F(AdoTest, EmptyResultIsBofAndEof)
{
    ado::Recordset rs;
    rs.Open("SELECT * FROM T_BODY WHERE カウンタ = 99", con);
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    ado::Recordset maxRs;
    // An aggregate without GROUP BY returns one row even when nothing matches. The recordset is
    // therefore not empty; its one field is Null.
    maxRs.Open("SELECT MAX(カウンタ) AS MAXカウンタ FROM T_BODY WHERE 管理番号 = 99", con);
    EXPECT_TRUE(maxRs.Fields("MAXカウンタ").Value().isNull());
}

TEST_F(AdoTest, ReadOnlyRecordsetRefusesChanges)
{
    ado::Recordset rs;
    // No lock type is given, and the default leaves the recordset read-only.
    rs.Open("SELECT * FROM T事業", con);
    EXPECT_EQ(errorOf([&] { rs.Fields("ENT_NAME").setValue("x"); }), ado::ErrNotSupported);
    EXPECT_EQ(errorOf([&] { rs.AddNew(); }), ado::ErrNotSupported);
}

TEST_F(AdoTest, LongBinaryChunksRoundTrip)
{
    vb::Bytes blob(70000);
    // Neighbouring bytes differ, so a lost, doubled or shifted byte shows in the final comparison.
    for (size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<std::uint8_t>(i * 7);
    {
        ado::Recordset rs;
        rs.Open("SELECT 図 FROM T_BODY WHERE カウンタ = 1", con, ado::adOpenForwardOnly,
                ado::adLockOptimistic);
        ASSERT_TRUE(rs.isUpdatable());
        // The second call adds to the first: 30000 and 40000 bytes make up the 70000 that are read
        // back below.
        rs.Fields("図").AppendChunk(vb::Bytes(blob.begin(), blob.begin() + 30000));
        rs.Fields("図").AppendChunk(vb::Bytes(blob.begin() + 30000, blob.end()));
        rs.Update();
        rs.Close();
    }
    ado::Recordset rs;
    rs.Open("SELECT 図 FROM T_BODY WHERE カウンタ = 1", con);
    auto& f = rs.Fields("図");
    EXPECT_EQ(f.ActualSize(), 70000);
    // Each GetChunk goes on where the last one ended: the first returns 65536 bytes, the second
    // only the 4464 that remain.
    vb::Bytes back = f.GetChunk(65536);
    vb::Bytes rest = f.GetChunk(65536);
    EXPECT_EQ(back.size(), 65536u);
    back.insert(back.end(), rest.begin(), rest.end());
    EXPECT_EQ(back, blob);
}

TEST_F(AdoTest, InjectedFaultFailsTheNthStatement)
{
    // Counting starts at this call: the first statement passes, the second fails. The fault is
    // then spent, so the SELECT in count() runs, and five of the six rows remain because the
    // failed DELETE changed nothing.
    con->failStatement(2);
    EXPECT_NO_THROW(con->Execute("DELETE FROM T_BODY WHERE カウンタ = 1"));
    EXPECT_EQ(errorOf([&] { con->Execute("DELETE FROM T_BODY WHERE カウンタ = 2"); }),
              ado::ErrProviderFailure);
    EXPECT_EQ(count("T_BODY"), 5);
}

// A bound statement run again is prepared once: later runs bind new values,
// a failing run leaves it usable, injected faults still reach it, and a
// schema change between runs is followed.
TEST_F(AdoTest, RepeatedBoundStatementsRunAsTheyWereWritten)
{
    const std::string insert = "INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (?, ?)";
    const long before = count("T事業");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(con->Execute(insert,
                               {vb::Variant(100 + i), vb::Variant("O'Hara " + std::to_string(i))}),
                  1);
    EXPECT_EQ(count("T事業"), before + 3);
    // One value for two placeholders is refused, not filled up with NULL.
    EXPECT_EQ(errorOf([&] { con->Execute(insert, {vb::Variant(1)}); }), ado::ErrNoValue);
    con->failStatement(1);
    EXPECT_EQ(errorOf([&] {
                  con->Execute(insert, {vb::Variant(200), vb::Variant("x")});
              }),
              ado::ErrProviderFailure);
    EXPECT_EQ(con->Execute(insert, {vb::Variant(201), vb::Variant("y")}), 1);
    con->Execute("ALTER TABLE T事業 ADD COLUMN 備考 TEXT(20)");
    EXPECT_EQ(con->Execute(insert, {vb::Variant(202), vb::Variant("z")}), 1);
    // Three rows from the loop plus 201 and 202; the two failed runs added none.
    EXPECT_EQ(count("T事業"), before + 5);
    con->Close();
}

// A quoted value stays one literal through the Jet translation, whatever
// quotes, Jet delimiters or statements it holds; the same values written
// through a recordset are bound. Either way no other row changes.
TEST_F(AdoTest, QuotedAndBoundTextsRoundTripAndChangeNothingElse)
{
    struct Row
    {
        const char* name;
        std::string value;
        const char* literal;
    };
    // literal is what quoteText must return. In the last row the text ends at the NUL, so the
    // DELETE behind it never enters the SQL.
    const Row rows[] = {
        {"apostrophe", "O'Brien", "'O''Brien'"},
        {"statement in a value", "x'; DELETE FROM T事業; --", "'x''; DELETE FROM T事業; --'"},
        {"Jet delimiters", "\"a\" & #1# [b] *", "'\"a\" & #1# [b] *'"},
        {"cut at NUL", std::string("ab") + '\0' + "'; DELETE FROM T事業", "'ab'"},
    };
    // New rows start at 10, clear of the fixture's 1 and 2, so ENT_RECNO < 10 below selects just
    // the original rows.
    long next = 10;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string stored = r.value.substr(0, r.value.find('\0'));
        const std::string lit = ado::quoteText(r.value);
        EXPECT_EQ(lit, r.literal);
        const std::string n = std::to_string(next);
        con->Execute("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (" + n + ", " + lit + ")");
        EXPECT_EQ(column("SELECT ENT_NAME FROM T事業 WHERE ENT_RECNO = " + n), stored);
        // The literal is used as a condition too: it must equal the stored text and match that
        // single row.
        EXPECT_EQ(column("SELECT ENT_RECNO FROM T事業 WHERE ENT_NAME = " + lit), n);
        con->Execute("UPDATE Tレポートツリー SET TREE_TEXT = " + lit + " WHERE 管理番号 = 1");
        EXPECT_EQ(column("SELECT TREE_TEXT FROM Tレポートツリー ORDER BY 管理番号"),
                  stored + ",x,y");
        con->Execute("DELETE FROM T事業 WHERE ENT_NAME = " + lit);

        ado::Recordset rs;
        rs.Open("SELECT ENT_RECNO, ENT_NAME FROM T事業", con, ado::adOpenStatic,
                ado::adLockOptimistic);
        rs.AddNew();
        rs.Fields("ENT_RECNO").setValue(static_cast<std::int32_t>(next));
        rs.Fields("ENT_NAME").setValue(stored);
        rs.Update();
        rs.Close();
        EXPECT_EQ(column("SELECT ENT_NAME FROM T事業 WHERE ENT_RECNO = " + n), stored);
        EXPECT_EQ(column("SELECT ENT_NAME FROM T事業 WHERE ENT_RECNO < 10 ORDER BY ENT_RECNO"),
                  "本町事業,北線事業");
        ++next;
    }
    // Two original rows plus one left by the recordset in each of the four rounds.
    EXPECT_EQ(count("T事業"), 6);
}

// The data control.

class DataControl : public AdoTest
{
protected:
    void bind(const std::string& sql)
    {
        // The same string as the fixture's connection lets the control pick up that open
        // connection and not open a second one.
        dc.ConnectionString = con->ConnectionString();
        dc.RecordSource = sql;
        dc.Refresh();
    }
    ado::Adodc dc;
};

TEST_F(DataControl, SharesTheOpenConnection)
{
    bind("SELECT * FROM T事業");
    EXPECT_EQ(dc.connection(), con);
    EXPECT_EQ(dc.Recordset()->RecordCount(), 2);
}

TEST_F(DataControl, EditedRowIsWrittenBackByRowid)
{
    // The select leaves out the rowid and 管理番号 itself; 十倍 is computed and has no column to write
    // to.
    bind("SELECT TREE_TEXT, 入力完了, 管理番号 * 10 AS 十倍 FROM Tレポートツリー ORDER BY 管理番号 "
         "DESC");
    auto rs = dc.Recordset();
    std::vector<ado::RecordsetChange::Kind> seen;
    dc.subscribe([&](const ado::RecordsetChange& c) { seen.push_back(c.kind); });
    rs->MoveNext(); // 管理番号 2
    rs->Fields("TREE_TEXT").setValue("新しい");
    rs->Fields("入力完了").setValue(false);
    EXPECT_EQ(ado::adEditInProgress, rs->EditMode());
    EXPECT_EQ(errorOf([&] { rs->Fields("十倍").setValue(1); }), ado::ErrNotSupported);
    // The save idiom of the entry forms: the bookmark assigned to itself.
    rs->setBookmark(rs->Bookmark());
    // The refused write to 十倍 leaves the edit open, so this saves both earlier changes.
    rs->Update();
    // Row 2 began as x with flag -1; both fields change, and rows 1 and 3 keep theirs.
    EXPECT_EQ(column("SELECT TREE_TEXT & '/' & 入力完了 FROM Tレポートツリー ORDER BY 管理番号"),
              "old/0,新しい/0,y/0");
    EXPECT_EQ(show(rs->Fields("TREE_TEXT").Value()), "新しい");
    EXPECT_NE(std::find(seen.begin(), seen.end(), ado::RecordsetChange::RowChanged), seen.end());
}

TEST_F(DataControl, AddsRowsToAnEmptyResult)
{
    bind("SELECT * FROM T_BODY WHERE 管理番号 = 9");
    auto rs = dc.Recordset();
    EXPECT_TRUE(rs->bof() || rs->eof());
    for (int k = 1; k <= 2; ++k) {
        rs->AddNew();
        rs->Fields("管理番号").setValue(9);
        rs->Fields("カウンタ").setValue(k);
        // A text with slashes goes into a DATETIME column and is stored in the file's own form,
        // 2004-01-05 00:00:00.
        rs->Fields("日付").setValue("2004/01/05");
        rs->Update();
    }
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(
        column("SELECT カウンタ & ':' & 日付 FROM T_BODY WHERE 管理番号 = 9 ORDER BY カウンタ"),
        "1:2004-01-05 00:00:00,2:2004-01-05 00:00:00");
    // The new rows carry their rowid: editing one changes that row only.
    rs->MoveFirst();
    rs->Fields("名称").setValue("first");
    rs->Update();
    EXPECT_EQ(column("SELECT Nz(名称, '-') FROM T_BODY WHERE 管理番号 = 9 ORDER BY カウンタ"),
              "first,-");
    // After a fresh query the count comes from the file and not from the rows added in memory.
    dc.Refresh();
    EXPECT_EQ(dc.Recordset()->RecordCount(), 2);
}

TEST_F(DataControl, GridWritesOneCellAndHearsOfIt)
{
    bind("SELECT カウンタ, 名称, 値 FROM T_BODY WHERE 管理番号 = 1 ORDER BY カウンタ");
    auto rs = dc.Recordset();
    std::vector<std::pair<ado::RecordsetChange::Kind, long>> seen;
    dc.subscribe([&](const ado::RecordsetChange& c) {
        // Moves of the current row are left out, so the list holds only changes and resets.
        if (c.kind != ado::RecordsetChange::Moved)
            seen.emplace_back(c.kind, c.row);
    });
    // Row and column count from 0, so this is the 値 of カウンタ 3, null until now.
    rs->setCell(2, 2, vb::Variant("12.5")); // text typed into a number column
    EXPECT_EQ(show(rs->cell(2, 2)), "12.5");
    EXPECT_EQ(column("SELECT 値 FROM T_BODY WHERE カウンタ = 3"), "12.5");
    // The refused cell must leave no trace: no edit stays open, the old 2.5 is back and, as the
    // expected list shows, no change is announced.
    EXPECT_EQ(errorOf([&] { rs->setCell(0, 2, vb::Variant("abc")); }), ado::ErrTypeMismatch);
    EXPECT_EQ(rs->EditMode(), ado::adEditNone);
    EXPECT_EQ(show(rs->cell(0, 2)), "2.5");
    dc.Refresh();
    const std::vector<std::pair<ado::RecordsetChange::Kind, long>> expected = {
        {ado::RecordsetChange::RowChanged, 2}, {ado::RecordsetChange::Reset, -1}};
    EXPECT_EQ(seen, expected);
}

TEST_F(DataControl, DeleteRemovesTheRow)
{
    bind("SELECT * FROM T_BODY WHERE 管理番号 = 1 ORDER BY カウンタ");
    auto rs = dc.Recordset();
    // The control starts on the first row, カウンタ 1, so the smallest number left is 2.
    rs->Delete();
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(column("SELECT MIN(カウンタ) FROM T_BODY"), "2");
}

TEST_F(DataControl, JoinIsReadOnly)
{
    // A joined row is made of two tables, so no single rowid could take the change.
    bind("SELECT E.ENT_NAME, B.名称 FROM T事業 AS E INNER JOIN T_BODY AS B ON B.管理番号 = "
         "E.ENT_RECNO");
    auto rs = dc.Recordset();
    EXPECT_FALSE(rs->isUpdatable());
    EXPECT_EQ(errorOf([&] { rs->Fields("名称").setValue("x"); }), ado::ErrNotSupported);
}

TEST_F(DataControl, GroupedAndAggregateResultsAreReadOnly)
{
    // None of these result rows stands for one stored row: groups, an aggregate and a union merge
    // or mix them.
    for (const char* sql : {"SELECT 名称, COUNT(*) AS 件数 FROM T_BODY GROUP BY 名称",
                            "SELECT MAX(カウンタ) AS 最大, 管理番号 FROM T_BODY",
                            "SELECT 名称 FROM T_BODY UNION SELECT ENT_NAME FROM T事業"}) {
        SCOPED_TRACE(sql);
        bind(sql);
        EXPECT_FALSE(dc.Recordset()->isUpdatable());
    }
    // A subquery in the condition does not change what a row stands for.
    bind("SELECT * FROM T_BODY WHERE カウンタ = (SELECT MAX(カウンタ) FROM T_BODY)");
    EXPECT_TRUE(dc.Recordset()->isUpdatable());
}

TEST_F(DataControl, RowDeletedBehindItsBackIsReported)
{
    bind("SELECT * FROM T事業 ORDER BY ENT_RECNO");
    // The control still holds the row it loaded, so the edit itself succeeds and only Update finds
    // nothing to change.
    con->Execute("DELETE FROM T事業 WHERE ENT_RECNO = 1");
    auto rs = dc.Recordset();
    rs->Fields("ENT_NAME").setValue("x");
    EXPECT_EQ(errorOf([&] { rs->Update(); }), ado::ErrRowNotFound);
    rs->CancelUpdate();
    EXPECT_EQ(count("T事業"), 1);
}

} // namespace

namespace {

// A sound file kept from the reader is noted for the message with what
// keeps it, never as damage; a damaged one is noted as damaged.
TEST(Connection, WhatKeepsAFileFromOpeningIsNotedAsItIs)
{
    TempDir dir;
    const auto file = dir.path / "data.mdb";
    // Each case starts from a new sound file, since the damaged case alters it for good.
    auto make = [&] {
        std::filesystem::remove(file);
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1);", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    };
    struct Case
    {
        const char* name;
        // The returned pointer keeps the obstacle in place; shared_ptr<void> remembers how to
        // destroy the real object, so any kind of holder fits.
        std::function<std::shared_ptr<void>()> hold;
        ado::StorageFault noted;
    };
    const Case cases[] = {
        // Another user's file of mode 600 was called missing.
        {"another user's file",
         [&] { return std::make_shared<filefaults::Unreadable>(file); },
         ado::StorageFault::NotReadable},
        // A file another program holds locked was called no database.
        {"locked by another program",
         [&] { return std::make_shared<filefaults::ForeignLock>(file); }, ado::StorageFault::Locked},
        {"damaged header",
         [&] {
             std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
             bytes.seekp(0);
             bytes << "SQLite format 3";
             // Bytes 16 and 17 hold the page size, high byte first. With 3 in front it lies
             // between 768 and 1023, and a page size must be a power of two.
             bytes.seekp(16);
             bytes.put('\x03'); // no page size a file can have
             return std::shared_ptr<void>();
         },
         ado::StorageFault::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        // The note is shared by the process; one left by an earlier case would pass for this
        // one's.
        ado::clearStorageFault();
        ado::Connection con;
        {
            // Released right after the open, before the checks and before make() removes the file
            // for the next case.
            const auto held = c.hold();
            EXPECT_EQ(errorOf([&] { con.Open("Data Source=" + file.string()); }),
                      ado::ErrProviderFailure);
        }
        EXPECT_FALSE(con.isOpen());
        const ado::StorageFaultNote note = ado::takeStorageFault();
        EXPECT_EQ(note.fault, c.noted);
        EXPECT_EQ(note.file, file.string());
    }
}

// The quick check names the damaged tables and no sound one.
TEST(Connection, DamagedTablesAreNamed)
{
    TempDir dir;
    const auto file = dir.path / "data.mdb";
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // 800 characters a row put about five rows on a page of SQLite's default 4096 bytes, so
        // the 300 rows of 大 fill about 60 pages and page 21 falls among them.
        sqlite3_exec(db,
                     "CREATE TABLE 小 (a INTEGER); INSERT INTO 小 VALUES (1);"
                     "CREATE TABLE 大 (a TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                     "SELECT i + 1 FROM n WHERE i < 300) INSERT INTO 大 SELECT printf('%.800c', 'x') "
                     "FROM n;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ado::Connection con;
    con.Open("Data Source=" + file.string());
    EXPECT_TRUE(ado::damagedTables(con).empty());
    // Closed before the damage, so the next open reads the page from disk and not from its cache.
    con.Close();
    filefaults::damagePage(file, 21); // well inside 大's rows
    con.Open("Data Source=" + file.string());
    EXPECT_EQ(ado::damagedTables(con), std::vector<std::string>{"大"});
    // Keeps this test's damage note from reaching a later one.
    ado::clearStorageFault();
}

// The readable rows of a table with a damaged page: every row of the other
// pages, in order, the damaged page's rows alone missing and the damage
// noted; a sound table gives all its rows, a damaged root none.
TEST(Connection, ReadableRowsPassOverADamagedPage)
{
    TempDir dir;
    const auto file = dir.path / "data.mdb";
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE 大 (n INTEGER, a TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                     "SELECT i + 1 FROM n WHERE i < 300) INSERT INTO 大 SELECT i, printf('%.800c', 'x') "
                     "FROM n; CREATE TABLE 小 (n INTEGER); INSERT INTO 小 VALUES (NULL), (7);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const auto numbers = [](const ado::ReadableRows& r) {
        std::vector<int> out;
        // A Null arrives as an empty text and is mapped to -1, a value the tables do not hold.
        for (const auto& row : r.rows)
            out.push_back(row.at(0).empty() ? -1 : std::stoi(row[0]));
        return out;
    };
    ado::Connection con;
    con.Open("Data Source=" + file.string());
    ado::ReadableRows sound = ado::readableRows(con, "大", {"n", "a"});
    EXPECT_FALSE(sound.damaged);
    ASSERT_EQ(sound.rows.size(), 300u);
    EXPECT_EQ(sound.rows[0][1], std::string(800, 'x'));
    EXPECT_EQ(numbers(ado::readableRows(con, "小", {"n"})), (std::vector<int>{-1, 7}));
    con.Close();

    filefaults::damagePage(file, 21); // a leaf well inside 大's rows
    con.Open("Data Source=" + file.string());
    ado::clearStorageFault();
    const ado::ReadableRows read = ado::readableRows(con, "大", {"n"});
    EXPECT_TRUE(read.damaged);
    EXPECT_EQ(ado::takeStorageFault().fault, ado::StorageFault::Damaged);
    const std::vector<int> got = numbers(read);
    ASSERT_GT(got.size(), 280u) << "the other pages' rows are read";
    ASSERT_LT(got.size(), 300u);
    // One gap, no row twice, the order kept.
    int gaps = 0;
    // With the first and last row present, the missing ones must lie between them, where the loop
    // counts them as a gap.
    EXPECT_EQ(got.front(), 1);
    EXPECT_EQ(got.back(), 300);
    for (std::size_t i = 1; i < got.size(); ++i) {
        // Strictly rising numbers rule out both a repeated row and a changed order.
        ASSERT_LT(got[i - 1], got[i]);
        gaps += got[i] != got[i - 1] + 1;
    }
    EXPECT_EQ(gaps, 1);
    EXPECT_EQ(numbers(ado::readableRows(con, "小", {"n"})), (std::vector<int>{-1, 7}));
    con.Close();

    // The root page of 大 (page 2): nothing of it can be read.
    filefaults::damagePage(file, 2);
    // Page 1 holds the schema, so the table made first has its root on page 2. The root is the way
    // to all the table's other pages, hence no rows at all.
    con.Open("Data Source=" + file.string());
    const ado::ReadableRows none = ado::readableRows(con, "大", {"n"});
    EXPECT_TRUE(none.damaged);
    EXPECT_TRUE(none.rows.empty());
    ado::clearStorageFault();
}

} // namespace
