#include "DbRefFixture.h"

#include "dbref/GraphStatus.h"

#include <sqlite3.h>

namespace {

using dbreftest::DbRefFixture;

void exec(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

using cadoutput::gsSplitComma;

long plot(DbRefFixture& f, const std::string& ref, const std::string& first, const std::string& second,
          const std::string& file = "DhDD.mdb")
{
    const double c[8] = {0, 0, 200, 0, 200, 100, 0, 100};
    return f.ref->gfPlotGraph(file, "KAKUSYU_BODY", "差", gsSplitComma(ref), gsSplitComma(first), gsSplitComma(second), c, 0);
}

TEST(DBRefrenceChart, SeriesWithGapsAndNames)
{
    DbRefFixture f;
    ASSERT_EQ(plot(f, "2,5,0", "0,3", "0,5", "DhMD.mdb"), 0);
    auto& t = f.ref->graph().clsGraphDataTable();
    ASSERT_EQ(t.lngTableSize(), 3);
    EXPECT_EQ(t.series(1).strItemName, "幅MD");
    EXPECT_EQ(t.series(2).strItemName, "厚さMD");
    EXPECT_EQ(t.series(1).lngDataCount, 5);
    EXPECT_EQ(t.series(1).dblData[4], 12.25);
    EXPECT_EQ(t.series(1).dblData.size(), 101u);
    // A Null 差 keeps its row as a gap; the row span ignores it.
    EXPECT_EQ(t.series(2).dblData[3], -999999999.0);
    EXPECT_EQ(t.series(2).lngRowMin, 1);
    EXPECT_EQ(t.series(2).lngRowMax, 5);
    // A row without 行番号 is skipped.
    EXPECT_EQ(t.series(3).lngDataCount, 1);
    EXPECT_EQ(t.series(3).dblData[1], 98.76);
    EXPECT_EQ(f.ref->TableName(), "KAKUSYU_BODY");
    EXPECT_EQ(f.ref->FieldName(), "差");
    EXPECT_EQ(f.ref->lngItemNo(), 3);
    // Lines of the last series with master and answer rows: item 3 has no limits.
    EXPECT_FALSE(f.ref->graph().RangeRead(1));
    EXPECT_TRUE(f.ref->graph().RangeRead(5));
    EXPECT_EQ(f.ref->graph().RangeValue(5), 12.25);
    EXPECT_FALSE(f.device.calls.empty());
}

TEST(DBRefrenceChart, RateLines)
{
    struct Row
    {
        const char* name;
        long mane;
        const char* first;
        short rate;
        double upper, lower;
    } rows[] = {
        {"centre valid", caddbreftest::kManeRoad, "1,1", 80, 46, 14},
        {"centre invalid", caddbreftest::kManeRoad, "0,1", 50, 10, -10},
        // 0.03 + 0.8 x 0.02 keeps the item's two decimals instead of 0.
        {"small limits", caddbreftest::kManePave, "0,1", 80, 0.05, 0.01},
    };
    for (const Row& row : rows) {
        DbRefFixture f;
        f.ref->setLngManagementNo(row.mane);
        for (short line : {10, 11})
            f.ref->graph().setRangeRate(line, row.rate);
        ASSERT_EQ(plot(f, "2,5,0", row.first, "0,5"), 0) << row.name;
        EXPECT_DOUBLE_EQ(f.ref->graph().RangeValue(10), row.upper) << row.name;
        EXPECT_DOUBLE_EQ(f.ref->graph().RangeValue(11), row.lower) << row.name;
        EXPECT_TRUE(f.ref->graph().RangeRead(10)) << row.name;
        EXPECT_EQ(f.ref->graph().RangeValue(12), 0) << row.name; // rate 0: untouched
    }
}

TEST(DBRefrenceChart, FailuresAndSubTypes)
{
    DbRefFixture f;
    // A missing item is named "エラー"; without rows the empty box is drawn.
    EXPECT_EQ(plot(f, "2,5,0", "3,1", "0,5"), -1);
    EXPECT_EQ(f.ref->graph().clsGraphDataTable().series(1).strItemName, "エラー");
    EXPECT_EQ(plot(f, "2,4,0", "0,1", "0,5"), -1);           // charts need access type 5
    EXPECT_EQ(plot(f, "2,5", "0,1", "0,5"), -1);             // fewer than three entries
    EXPECT_EQ(plot(f, "2,5,5", "0,1", "0,5"), 0);            // other sub-type: empty box, 0
    EXPECT_EQ(f.ref->graph().graphType(), 2);
    EXPECT_EQ(plot(f, "2,5,14", "0,2", "0,5"), 0);
    EXPECT_EQ(plot(f, "2,5,0", "0", "0,5"), 0);               // no count: one series
    EXPECT_EQ(f.ref->graph().clsGraphDataTable().lngTableSize(), 1);
    EXPECT_EQ(plot(f, "2,5,0", "99999999999,1", "0,5"), -1); // does not fit: nothing
    f.ref->setLngStyleID(0);
    EXPECT_EQ(plot(f, "2,5,0", "0,1", "0,5"), -1);
}

TEST(DBRefrenceChart, NotesMoveForSeveralSeries)
{
    DbRefFixture f;
    f.ref->graph().setNotePos(7);
    ASSERT_EQ(plot(f, "2,5,0", "0,2", "0,5"), 0);
    EXPECT_EQ(f.ref->graph().notePos(), 10);
    EXPECT_EQ(f.ref->graph().noteCount(), 2); // items 1 and 2, no calculated lines
    ASSERT_EQ(plot(f, "2,5,2", "0,1", "0,5"), 0);
    EXPECT_EQ(f.ref->graph().notePos(), 9);
}

// Rows that 行番号 skips are missing values, as rows whose 差 is Null:
// item 3 with rows 1, 2 and 5 draws as the same item with rows 3 and 4
// present and empty, in the control chart, the histograms and their range.
TEST(DBRefrenceChart, SkippedRowsAreMissingNotZero)
{
    const std::string reset = "DELETE FROM KAKUSYU_BODY WHERE 管理番号 = 10 AND 項目番号 = 3; ";
    const std::string given = "INSERT INTO KAKUSYU_BODY VALUES (10, 3, 1, 'No.1', 0, 0, 10), (10, 3, 2, 'No.2', 0, 0, 20),"
                              " (10, 3, 5, 'No.5', 0, 0, 40)";
    const std::string nulls = "INSERT INTO KAKUSYU_BODY VALUES (10, 3, 3, 'No.3', 0, NULL, NULL),"
                              " (10, 3, 4, 'No.4', 0, NULL, NULL)";
    struct Row
    {
        const char* name;
        const char* ref;
    } rows[] = {
        {"control chart", "2,5,0"},   // no point at 0 and no line through it
        {"histogram", "2,5,10"},      // no zeros counted in a block
        {"bars and lines", "2,5,14"}, // nor in the mixed chart's blocks
    };
    for (const Row& row : rows) {
        DbRefFixture skipped, empty;
        exec(skipped.folder / "DhDD.mdb", reset + given);
        exec(empty.folder / "DhDD.mdb", reset + given);
        exec(empty.folder / "DhDD.mdb", nulls);
        ASSERT_EQ(plot(skipped, row.ref, "2,1", "0,5"), 0) << row.name;
        ASSERT_EQ(plot(empty, row.ref, "2,1", "0,5"), 0) << row.name;
        EXPECT_EQ(skipped.device.calls, empty.device.calls) << row.name;
        auto& t = skipped.ref->graph().clsGraphDataTable();
        const auto& s = t.series(1);
        ASSERT_EQ(s.lngDataCount, 5) << row.name;
        EXPECT_EQ(s.dblData[3], caddbref::kMissingValue) << row.name;
        EXPECT_EQ(s.dblData[4], caddbref::kMissingValue) << row.name;
        t.setLngCurentTableIndex(1);
        double low = 0, high = 0;
        t.gsGetMinMaxData(low, high);
        EXPECT_EQ(low, 10) << row.name; // the range is the values', not widened to 0
        EXPECT_EQ(high, 40) << row.name;
    }
}

// Row numbers that are no rows (huge, zero, negative) are skipped instead
// of sizing the series by them; the database stays as it was.
TEST(DBRefrenceChart, RowNumbersAreBounded)
{
    DbRefFixture f;
    exec(f.folder / "DhDD.mdb", "INSERT INTO KAKUSYU_BODY VALUES (10, 1, 2000000000, 'x', 0, 0, 1),"
                                "(10, 1, -5, 'y', 0, 0, 1), (10, 1, 0, 'z', 0, 0, 1), (10, 1, 150, 'w', 0, 0, 7)");
    const std::string before = caddbreftest::folderChecksum(f.folder);
    ASSERT_EQ(plot(f, "2,5,0", "0,1", "0,5"), 0);
    const auto& s = f.ref->graph().clsGraphDataTable().series(1);
    EXPECT_EQ(s.lngDataCount, 150);
    EXPECT_EQ(s.dblData.size(), 181u); // grown to 150 + 30
    EXPECT_EQ(s.dblData[150], 7);
    EXPECT_EQ(caddbreftest::folderChecksum(f.folder), before);
}

} // namespace
