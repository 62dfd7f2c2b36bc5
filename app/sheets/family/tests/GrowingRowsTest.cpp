// Growing pages: the spare row, rows stored as they are appended, the
// failed append taken back, the row limit, and whole rows deleted by the
// カウンタ each row was loaded with.

#include "sheets/family/GrowingRows.h"
#include "sheets/family/SheetRecords.h"
#include "sheets/family/testing/ReportSupport.h"

#include "ado/Adodc.h"
#include "core/MOD_ADO.h"
#include "grid/AdodcSource.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"

using namespace sheettest;
using family::GrowingRows;

namespace {

const SheetKey Key{7, 2, 0};
const std::string Table = "T伸長試験_BODY";

class GrowingRowsTest : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        raw("CREATE TABLE " + Table +
            " (管理番号 INTEGER, ページ番号 INTEGER, カウンタ INTEGER, 値 DOUBLE, "
            "PRIMARY KEY (管理番号, ページ番号, カウンタ))");
    }

    void raw(const std::string& sql)
    {
        ASSERT_EQ(sqlite3_exec(Mod_DBIO::gAdoCon->handle(), sql.c_str(), nullptr, nullptr,
                               nullptr),
                  SQLITE_OK)
            << sql;
    }

    // Statements on the table fail while `when` holds for the row.
    void failWhen(const std::string& event, const std::string& when)
    {
        raw("CREATE TRIGGER fail_" + event + " BEFORE " + event + " ON " + Table +
            " WHEN " + when + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    // Stored rows of the page, with a grid row for each in カウンタ order.
    void load(std::initializer_list<long> counters)
    {
        std::vector<long> list;
        for (long c : counters) {
            exec("INSERT INTO " + Table + " VALUES (7, 2, " + std::to_string(c) + ", Null)");
            list.push_back(c);
        }
        grid.setMaxCols(4);
        grid.setMaxRows(long(list.size()));
        rows_.setCounters(list);
    }

    std::string stored()
    {
        return rows("SELECT カウンタ FROM " + Table + " WHERE 管理番号=7 AND ページ番号=2 "
                    "ORDER BY カウンタ");
    }

    GrowingRows::StoreRow insertRow()
    {
        return [](long, long counter) {
            return family::runInTransaction({[&] {
                return family::executeStatement(family::sqlInsertEmptyRow(
                    Table, {"値"}, Key.管理番号, Key.ページ番号, counter));
            }});
        };
    }

    std::vector<std::string> messageTexts()
    {
        std::vector<std::string> out;
        for (const auto& q : prompter.questions())
            out.push_back(q.text + " / " + q.title);
        return out;
    }

    grid::Spread grid;
    GrowingRows rows_{grid, Table, insertRow(), 5};
};

TEST_F(GrowingRowsTest, TypingIntoTheSpareRowStoresTheNextRowAtOnce)
{
    load({1, 4});
    EXPECT_EQ(grid.cellText(0, 2), QStringLiteral("＊"));

    EXPECT_EQ(rows_.rowChanged(1), GrowingRows::Append::None);
    EXPECT_EQ(grid.MaxRows(), 2);

    EXPECT_EQ(rows_.rowChanged(2), GrowingRows::Append::Added);
    EXPECT_EQ(grid.MaxRows(), 3);
    EXPECT_EQ(rows_.counterOf(3), 5); // one above the highest, not the row number
    EXPECT_EQ(stored(), "1,4,5");
    EXPECT_EQ(grid.cellText(0, 2), QString());
    EXPECT_EQ(grid.cellText(0, 3), QStringLiteral("＊"));
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(GrowingRowsTest, AFailedAppendTakesTheRowAndTheCounterBack)
{
    load({1});
    failWhen("INSERT", "NEW.カウンタ = 2");

    EXPECT_EQ(rows_.rowChanged(1), GrowingRows::Append::Failed);
    EXPECT_EQ(grid.MaxRows(), 1);
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("＊"));
    EXPECT_EQ(rows_.counters(), std::vector<long>{1});
    EXPECT_EQ(stored(), "1");
    // Under the program's title unless the form names another.
    ASSERT_EQ(messageTexts(), std::vector<std::string>{"データ追加に失敗しました\r\n処理を中止します / " +
                                                       forms::applicationTitle()});
    EXPECT_EQ(prompter.questions()[0].style, 48);
    prompter.clear();
    rows_.setAppendFailureTitle("新規レコード追加エラー");
    EXPECT_EQ(rows_.rowChanged(1), GrowingRows::Append::Failed);
    ASSERT_EQ(messageTexts(), std::vector<std::string>{
                                  "データ追加に失敗しました\r\n処理を中止します / 新規レコード追加エラー"});

    raw("DROP TRIGGER fail_INSERT");
    EXPECT_EQ(rows_.rowChanged(1), GrowingRows::Append::Added);
    EXPECT_EQ(stored(), "1,2");
}

TEST_F(GrowingRowsTest, TheRowLimitIsShownOnceAndAddsNothing)
{
    load({1, 2, 3, 4, 5});
    EXPECT_EQ(rows_.rowChanged(5), GrowingRows::Append::Limit);
    EXPECT_EQ(rows_.rowChanged(5), GrowingRows::Append::Limit);
    EXPECT_EQ(grid.MaxRows(), 5);
    EXPECT_EQ(stored(), "1,2,3,4,5");
    EXPECT_EQ(messageTexts(),
              std::vector<std::string>{"最大行数になりました。行の追加は出来ません / " +
                                       forms::applicationTitle()});
    EXPECT_TRUE(rows_.limitShown());
}

TEST_F(GrowingRowsTest, WholeRowsAreDeletedByTheirOwnCounters)
{
    // Rows hold カウンタ 1, 5, 7, 9 and the spare row 12: a range between the
    // first and last counter, or counters read from the row numbers, would
    // take other rows.
    struct Case
    {
        long first, last;
        const char* left;
    } cases[] = {
        {2, 3, "1,9,12"},      // exactly the two rows
        {4, 5, "1,5,7,12"},    // the spare row stays
        {5, 5, "1,5,7,9,12"},  // starting on the spare row deletes nothing
        {1, 4, "12"},          // all but the spare row
    };
    for (const auto& c : cases) {
        exec("DELETE FROM " + Table);
        load({1, 5, 7, 9, 12});
        EXPECT_EQ(rows_.deleteRows(Key, c.first, c.last), 0);
        EXPECT_EQ(stored(), c.left) << c.first << "-" << c.last;
    }
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(GrowingRowsTest, AFailedDeletionKeepsEveryRow)
{
    load({1, 5, 7, 9});
    failWhen("DELETE", "OLD.カウンタ = 7");
    EXPECT_NE(rows_.deleteRows(Key, 1, 3), 0);
    EXPECT_EQ(stored(), "1,5,7,9");
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"データ削除に失敗しました\r\n処理を中止します / " +
                                                       forms::applicationTitle()});
}

TEST_F(GrowingRowsTest, CountersAreReadFromTheKeyColumnOfABoundGrid)
{
    grid::TableSource source({"管理番号", "ページ番号", "カウンタ", "値"},
                             {{"7", "2", "3", "1.5"}, {"7", "2", "8", ""}});
    grid.setDataSource(&source);
    GrowingRows bound(grid, Table, GrowingRows::boundStore(grid, Key));
    bound.readCounters(3);
    EXPECT_EQ(bound.counters(), (std::vector<long>{3, 8}));

    EXPECT_EQ(bound.rowChanged(2), GrowingRows::Append::Added);
    ASSERT_EQ(source.records().size(), 3u);
    EXPECT_EQ(source.records()[2], (QStringList{"7", "2", "9", ""}));
    EXPECT_EQ(grid.cellText(3, 3), QStringLiteral("9"));
    EXPECT_EQ(grid.cellText(0, 3), QStringLiteral("＊"));
}

TEST_F(GrowingRowsTest, ABoundAppendIsStoredThroughTheDataControl)
{
    load({1});
    ado::Adodc dc;
    ASSERT_EQ(MOD_ADO::gfOpenAdodc(dc, "SELECT 管理番号, ページ番号, カウンタ, 値 FROM " + Table +
                                           " ORDER BY カウンタ"),
              0);
    grid::AdodcSource source(dc);
    grid::Spread bgrid;
    bgrid.setDataSource(&source);
    GrowingRows bound(bgrid, Table, GrowingRows::boundStore(bgrid, Key));
    bound.readCounters(3);

    EXPECT_EQ(bound.rowChanged(1), GrowingRows::Append::Added);
    EXPECT_EQ(stored(), "1,2");
    EXPECT_EQ(bgrid.cellText(3, 2), QStringLiteral("2"));

    // A refused record is not half added: the grid goes back and the data
    // control holds no new row.
    failWhen("INSERT", "NEW.カウンタ = 3");
    EXPECT_EQ(bound.rowChanged(2), GrowingRows::Append::Failed);
    EXPECT_EQ(bgrid.MaxRows(), 2);
    EXPECT_EQ(source.recordCount(), 2);
    EXPECT_EQ(stored(), "1,2");
}

} // namespace
