// A grid bound to the data layer's data control over a small data file.

#include "GuiTestEnv.h"

#include "ado/Adodc.h"
#include "ado/Connection.h"
#include "ado/Errors.h"
#include "ado/FullDisk.h"
#include "grid/AdodcSource.h"
#include "grid/Spread.h"
#include "vb/Error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct BoundToData : ::testing::Test
{
    QTemporaryDir dir;
    std::shared_ptr<ado::Connection> con = std::make_shared<ado::Connection>();
    ado::Adodc dc;

    void SetUp() override
    {
        guiApp();
        const std::string file = dir.filePath("body.mdb").toStdString();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE T_BODY (管理番号 INTEGER, カウンタ INTEGER, 測点 VARCHAR(20), "
                     "実測高 DOUBLE);"
                     "INSERT INTO T_BODY VALUES (1, 1, 'No.1', 10.5), (1, 2, 'No.2', NULL);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        con->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
        dc.ConnectionString = con->ConnectionString();
        dc.RecordSource = "SELECT カウンタ, 測点, 実測高 FROM T_BODY ORDER BY カウンタ";
        dc.Refresh();
    }
    std::string stored(const char* sql)
    {
        auto rs = std::make_shared<ado::Recordset>();
        rs->Open(sql, con);
        return rs->eof() ? "<none>" : grid::AdodcSource::cellText(rs->Fields(0).Value()).toStdString();
    }
};

TEST_F(BoundToData, GridShowsTheRowsAndWritesCellsBackByType)
{
    grid::AdodcSource source(dc);
    grid::Spread g;
    g.setDataSource(&source);
    ASSERT_EQ(g.MaxRows(), 2);
    EXPECT_EQ(g.cellText(2, 1), "No.1");
    EXPECT_EQ(g.cellText(3, 1), "10.5");
    EXPECT_EQ(g.cellText(3, 2), ""); // Null

    g.SetText(3, 2, "12.25");
    g.SetCellDirtyFlag(3, 2, true);
    g.setAction(grid::ActionSaveData);
    EXPECT_EQ(stored("SELECT 実測高 FROM T_BODY WHERE カウンタ = 2"), "12.25");

    g.SetText(3, 1, "");
    g.SetCellDirtyFlag(3, 1, true);
    g.setAction(grid::ActionSaveData);
    EXPECT_EQ(stored("SELECT IIf(IsNull(実測高), 'null', 'value') FROM T_BODY WHERE カウンタ = 1"),
              "null");

    g.SetText(3, 1, "abc"); // a number column refuses text
    g.SetCellDirtyFlag(3, 1, true);
    EXPECT_THROW(g.setAction(grid::ActionSaveData), vb::Error);
}

// On a full disk a refused value waited in the record and went into the file
// with the next write of its row, after the grid had been refilled without
// it; another row's value was dropped; later the refused values vanished from
// their cells and had to be typed again. Refused values stay shown in their
// cells, the file keeps what it held, and the next write once there is room
// stores them with its own value: what the grid shows is what is stored.
TEST_F(BoundToData, ValuesRefusedByAFullDiskStayShownAndAreStoredOnceThereIsRoom)
{
    grid::AdodcSource source(dc);
    grid::Spread g;
    g.setDataSource(&source);
    ado::clearStorageFault();
    ado::setFullDisk(dir.path().toStdString());
    g.SetText(3, 1, "11");
    g.SetCellDirtyFlag(3, 1, true);
    EXPECT_THROW(g.setAction(grid::ActionSaveData), vb::Error);
    EXPECT_TRUE(ado::storageFaultNoted()) << "the full disk is the noted cause";
    EXPECT_EQ(ado::takeStorageFault().fault, ado::StorageFault::DiskFull);
    g.SetText(3, 2, "22");
    g.SetCellDirtyFlag(3, 2, true);
    EXPECT_THROW(g.setAction(grid::ActionSaveData), vb::Error);
    ado::clearStorageFault();
    EXPECT_EQ(g.cellText(3, 1), "11");
    EXPECT_EQ(g.cellText(3, 2), "22");
    EXPECT_EQ(stored("SELECT 実測高 FROM T_BODY WHERE カウンタ = 1"), "10.5");
    EXPECT_EQ(stored("SELECT IIf(IsNull(実測高), 'null', 'value') FROM T_BODY WHERE カウンタ = 2"),
              "null");
    ado::setFullDisk({});
    g.SetText(2, 1, "No.1a");
    g.SetCellDirtyFlag(2, 1, true);
    g.setAction(grid::ActionSaveData);
    g.SetText(2, 2, "No.2a");
    g.SetCellDirtyFlag(2, 2, true);
    g.setAction(grid::ActionSaveData);
    EXPECT_EQ(stored("SELECT 実測高 || '/' || 測点 FROM T_BODY WHERE カウンタ = 1"), "11.0/No.1a");
    EXPECT_EQ(stored("SELECT 実測高 || '/' || 測点 FROM T_BODY WHERE カウンタ = 2"), "22.0/No.2a");
    EXPECT_EQ(g.cellText(3, 1), "11");
    EXPECT_EQ(g.cellText(3, 2), "22");
}

// A value the data refuse for itself (text in a number column) is not kept:
// the cell shows again what the file holds and no later write carries it.
TEST_F(BoundToData, AValueRefusedForItselfShowsWhatTheFileHolds)
{
    grid::AdodcSource source(dc);
    grid::Spread g;
    g.setDataSource(&source);
    ado::clearStorageFault();
    g.SetText(3, 1, "abc");
    g.SetCellDirtyFlag(3, 1, true);
    EXPECT_THROW(g.setAction(grid::ActionSaveData), vb::Error);
    EXPECT_EQ(g.cellText(3, 1), "10.5");
    g.SetText(2, 1, "No.1b");
    g.SetCellDirtyFlag(2, 1, true);
    g.setAction(grid::ActionSaveData);
    EXPECT_EQ(stored("SELECT 実測高 || '/' || 測点 FROM T_BODY WHERE カウンタ = 1"), "10.5/No.1b");
}

// A typed cell goes back as a bound value: quotes and SQL in it are text,
// and only the edited cell changes.
TEST_F(BoundToData, TypedTextIsWrittenBackAsTyped)
{
    struct Row
    {
        const char* name;
        const char* typed;
    };
    const Row rows[] = {
        {"apostrophe", "No.1 O'Brien"},
        {"statement in a value", "x'; DELETE FROM T_BODY; --"},
    };
    grid::AdodcSource source(dc);
    grid::Spread g;
    g.setDataSource(&source);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        g.SetText(2, 1, QString::fromUtf8(r.typed));
        g.SetCellDirtyFlag(2, 1, true);
        g.setAction(grid::ActionSaveData);
        EXPECT_EQ(stored("SELECT 測点 FROM T_BODY WHERE カウンタ = 1"), r.typed);
        EXPECT_EQ(stored("SELECT COUNT(*) FROM T_BODY"), "2");
        EXPECT_EQ(stored("SELECT 測点 FROM T_BODY WHERE カウンタ = 2"), "No.2");
        EXPECT_EQ(stored("SELECT 実測高 FROM T_BODY WHERE カウンタ = 1"), "10.5");
    }
}

// A computed number column reaches the data file as a number, so reports
// reading the table see the result and not the stale or empty value.
TEST_F(BoundToData, FormulaResultsReachTheDataFile)
{
    grid::AdodcSource source(dc);
    grid::Spread g;
    g.setDataSource(&source);
    g.setCol(3);
    g.setRow(-1);
    g.setCellType(grid::CellTypeFloat);
    g.setTypeFloatDecimalPlaces(3);
    g.setFormula("A#*2.5");
    g.setAction(grid::ActionSaveData);
    EXPECT_EQ(stored("SELECT 実測高 FROM T_BODY WHERE カウンタ = 1"), "2.5");
    EXPECT_EQ(stored("SELECT 実測高 FROM T_BODY WHERE カウンタ = 2"), "5");
    EXPECT_EQ(stored("SELECT typeof(実測高) FROM T_BODY WHERE カウンタ = 2"), "real");
}

TEST_F(BoundToData, RefreshOfTheControlRefillsTheGrid)
{
    grid::AdodcSource source(dc);
    grid::Spread g;
    g.setDataSource(&source);
    dc.RecordSource = "SELECT カウンタ, 測点, 実測高 FROM T_BODY WHERE カウンタ = 2";
    dc.Refresh();
    ASSERT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(g.cellText(2, 1), "No.2");
}

} // namespace

namespace {

// The grid's row past its bound records becomes one new record (action 7):
// one whole row written at once, and a refused row leaves nothing behind.
TEST_F(BoundToData, AddRecordAppendsTheGridRowAsOneRecord)
{
    grid::AdodcSource source(dc);
    grid::Spread g;
    g.setDataSource(&source);
    g.setMaxRows(3);
    g.SetText(1, 3, "3");
    g.SetText(2, 3, "O'Hara');DROP TABLE T_BODY;--");
    g.setRow(3);
    g.setAction(grid::ActionAddRecord);
    EXPECT_EQ(source.recordCount(), 3);
    EXPECT_EQ(stored("SELECT 測点 FROM T_BODY WHERE カウンタ = 3"), "O'Hara');DROP TABLE T_BODY;--");
    EXPECT_EQ(stored("SELECT IIf(IsNull(実測高), 'null', 'value') FROM T_BODY WHERE カウンタ = 3"),
              "null");
    // Later edits of the new row go to its record.
    g.SetText(3, 3, "9.5");
    g.SetCellDirtyFlag(3, 3, true);
    g.setAction(grid::ActionSaveData);
    EXPECT_EQ(stored("SELECT 実測高 FROM T_BODY WHERE カウンタ = 3"), "9.5");
    // A row that is not past the records adds nothing.
    g.setRow(2);
    g.setAction(grid::ActionAddRecord);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T_BODY"), "3");

    // A refused row: nothing stored, the recordset usable for the next one.
    g.setMaxRows(4);
    g.SetText(1, 4, "4");
    g.SetText(3, 4, "abc");
    g.setRow(4);
    EXPECT_THROW(g.setAction(grid::ActionAddRecord), vb::Error);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T_BODY"), "3");
    EXPECT_EQ(source.recordCount(), 3);
    g.SetText(3, 4, "1");
    g.setAction(grid::ActionAddRecord);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T_BODY WHERE カウンタ = 4 AND 実測高 = 1"), "1");
}

TEST_F(BoundToData, AFailingInsertAddsNothing)
{
    grid::AdodcSource source(dc);
    grid::Spread g;
    g.setDataSource(&source);
    g.setMaxRows(3);
    g.SetText(1, 3, "3");
    con->failStatement(1);
    g.setRow(3);
    EXPECT_THROW(g.setAction(grid::ActionAddRecord), vb::Error);
    con->failStatement(0);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T_BODY"), "2");
    EXPECT_EQ(source.recordCount(), 2);
    g.setAction(grid::ActionAddRecord);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T_BODY"), "3");
}

} // namespace
