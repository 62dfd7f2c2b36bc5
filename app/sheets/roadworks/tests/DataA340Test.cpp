// Records of the materials-used survey (A340): a new page with its preset
// vocabulary, all-or-nothing operations, page-wise deletes and the queries
// the form and the report read.

#include "ado/Connection.h"
#include "sheets/family/testing/SheetFixture.h"
#include "sheets/roadworks/A340/modA340.h"

using namespace sheettest;

namespace {

// The order matters: the expected counts 11, 7, 13 and 1 of the delete test are matched by index.
const char* const Bodies[4] = {"T使用資材_BODY1", "T使用資材_BODY2", "T使用資材_BODY3",
                               "T使用資材_BODY4"};

class A340Records : public SheetData
{
protected:
    // Each body table's key list ends with "/", and the head's keys follow, so an empty database
    // gives "////".
    std::string keys()
    {
        std::string out;
        for (const char* b : Bodies)
            out += rows(std::string("SELECT 管理番号, ページ番号, カウンタ FROM ") + b +
                        " ORDER BY 1, 2, 3") +
                   "/";
        return out + rows("SELECT 管理番号 FROM T使用資材_HEAD ORDER BY 1");
    }
};

TEST_F(A340Records, NewPageHoldsThePresetVocabulary)
{
    ASSERT_EQ(modA340::gfCreateSheet(7, 1, 0), 0);
    EXPECT_EQ(rows("SELECT 工事名, 施工業者, 測定者 FROM T使用資材_HEAD WHERE 管理番号=7"), "||");
    // MIN, MAX and COUNT of the counters for each table; together 11 + 7 + 13 + 1 = 32 rows a
    // page.
    const struct
    {
        const char* table;
        const char* counts;
    } counts[4] = {{"T使用資材_BODY1", "1|11|11"},
                   {"T使用資材_BODY2", "1|7|7"},
                   {"T使用資材_BODY3", "1|13|13"},
                   {"T使用資材_BODY4", "1|1|1"}};
    for (const auto& c : counts)
        EXPECT_EQ(rows(std::string("SELECT MIN(カウンタ), MAX(カウンタ), COUNT(*) FROM ") +
                       c.table + " WHERE 管理番号=7 AND ページ番号=1"),
                  c.counts)
            << c.table;
    // Rows are separated by commas and columns by bars. Null and '' both print as nothing here,
    // which is why the queries further down test for Null separately.
    EXPECT_EQ(rows("SELECT 種別1, 種別2 FROM T使用資材_BODY1 ORDER BY カウンタ"),
              "200|塩ビ管,200|ヒューム管,|管,|管,|管,150|塩ビ管,150|塩ビ曲管,150|塩ビ支管,"
              "150|キャップ,|,|");
    EXPECT_EQ(rows("SELECT 現場人孔, 組立人孔 FROM T使用資材_BODY2 ORDER BY カウンタ"),
              "１号|楕円,２号|０号,３号|１号,|２号,|３号,|４号,|");
    EXPECT_EQ(rows("SELECT 塩ビ製簡易桝, その他, 単位 FROM T使用資材_BODY3 ORDER BY カウンタ"),
              "起点|捨てコンクリート|m3,90度曲り|鉄筋コンクリート|m3,75度曲り|無筋コンクリート|m3,"
              "60度曲り|鉄筋Φ13|㎏,45度曲り|鉄筋Φ16|㎏,30度曲り|ライナープレート|㎏,15度曲り||,"
              "90度合流||,45度合流||,ストレート|土壌凝結硬化剤|,ドロップ|水ガラス系|Kl,"
              "鉄蓋　Ｔ－|セメント系|Kl,+||");
    // Every number but the preset diameters is Null; texts not preset are ''.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T使用資材_BODY1 WHERE COALESCE(距離,管路長,本数) IS NOT "
                   "NULL OR 管種<>'' OR 製造元<>'' OR 工場名<>'' OR 距離単位<>''"),
              "0");
    // Five of the 11 pipe rows have no preset diameter: the three plain 管 rows and the last two.
    // They must hold Null, not 0 or ''.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T使用資材_BODY1 WHERE 種別1 IS NULL"), "5");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T使用資材_BODY2 WHERE COALESCE(箇所1,箇所2,鉄蓋,箇所3) "
                   "IS NOT NULL"),
              "0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T使用資材_BODY3 WHERE COALESCE(箇所,数量) IS NOT NULL"),
              "0");
    // COALESCE over all nine quantities is Null only if each of them is, so a single preset number
    // in the row would make the count 1.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T使用資材_BODY4 WHERE COALESCE(建設残土自由処分,"
                   "建設残土指定処分,再生アスコン使用量,AS塊再生処理,AS塊中間処理,AS塊最終処理,"
                   "Co塊再生処理,Co塊中間処理,Co塊最終処理) IS NOT NULL"),
              "0");
    // The preset characters themselves: Greek phi, ideographic space,
    // full-width T and hyphen-minus, the one-character kilogram.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T使用資材_BODY3 WHERE その他='鉄筋"
                   "\xCE\xA6"
                   "13' AND "
                   "単位='\xE3\x8E\x8F'"),
              "1");
    // The bytes are written out so that look-alike characters cannot slip in. A hex escape takes
    // in every hex digit that follows, so in the query above the literal is split between \xA6 and
    // 13; joined, they would be read as one number.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T使用資材_BODY3 WHERE 塩ビ製簡易桝='鉄蓋\xE3\x80\x80"
                   "\xEF\xBC\xB4\xEF\xBC\x8D'"),
              "1");
}

// Whichever statement fails, the operation leaves the file as it was; a
// sweep over every statement (32 page rows and the head).
TEST_F(A340Records, EveryFailingStatementLeavesNothing)
{
    // Two pages give both delete operations something to remove, and page 2 must survive a failed
    // or successful delete of the sheet by page 1.
    ASSERT_EQ(modA340::gfCreateSheet(20, 1, 0), 0);
    ASSERT_EQ(modA340::gfAddPage(20, 2, 0), 0);
    const std::string before = keys();
    // The undo can restore the key string exactly because a page is always created with the same
    // counters.
    const struct
    {
        const char* name;
        std::function<long()> run, undo;
    } ops[] = {
        {"create", [] { return modA340::gfCreateSheet(21, 1, 0); },
         [] { return modA340::gfDeleteSheet(21, 1, 0); }},
        {"addPage", [] { return modA340::gfAddPage(20, 3, 0); },
         [] { return modA340::gfDeletePage(20, 3, 0); }},
        {"deleteSheet", [] { return modA340::gfDeleteSheet(20, 1, 0); },
         [] { return modA340::gfCreateSheet(20, 1, 0); }},
        {"deletePage", [] { return modA340::gfDeletePage(20, 2, 0); },
         [] { return modA340::gfAddPage(20, 2, 0); }},
    };
    // Creating a sheet takes 33 inserts, so n = 34 is the run in which nothing fails. Operations
    // with fewer statements succeed earlier and are undone each time, so the next n finds the same
    // rows.
    for (const auto& op : ops)
        for (int n = 1; n <= 34; ++n) {
            Mod_DBIO::gAdoCon->failStatement(n);
            const long status = op.run();
            // Switched off before keys() and the undo, which would otherwise count as statements
            // to fail.
            Mod_DBIO::gAdoCon->failStatement(0);
            EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
            if (status != 0)
                EXPECT_EQ(keys(), before) << op.name << " n=" << n;
            else
                ASSERT_EQ(op.undo(), 0) << op.name;
        }
}

TEST_F(A340Records, EighthChamberRowFailingLeavesNoHeadAndNoPage)
{
    // The trigger makes SQLite itself refuse the row, in place of the connection's failure
    // counter. ABORT takes back only the failing insert, so the rows already written for the page
    // disappear only through the rollback of the transaction.
    sqlite3_exec(
        Mod_DBIO::gAdoCon->handle(),
        "CREATE TEMP TRIGGER eighth BEFORE INSERT ON T使用資材_BODY3 WHEN NEW.カウンタ = 8 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
        nullptr, nullptr, nullptr);
    EXPECT_NE(modA340::gfCreateSheet(7, 1, 0), 0);
    // Four empty body lists and an empty head list.
    EXPECT_EQ(keys(), "////");
}

TEST_F(A340Records, DeleteSheetTakesTheHeadAndOnlyItsPage)
{
    ASSERT_EQ(modA340::gfCreateSheet(5, 1, 0), 0);
    ASSERT_EQ(modA340::gfAddPage(5, 2, 0), 0);
    // The page number given is 2, so the head and page 2 go while page 1 keeps all its rows.
    ASSERT_EQ(modA340::gfDeleteSheet(5, 2, 0), 0);
    EXPECT_EQ(count("T使用資材_HEAD", "管理番号=5"), 0);
    const long expected[4] = {11, 7, 13, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(count(Bodies[k], "ページ番号=1"), expected[k]) << Bodies[k];
        EXPECT_EQ(count(Bodies[k], "ページ番号=2"), 0) << Bodies[k];
    }
    // Rows that do not exist are no failure.
    EXPECT_EQ(modA340::gfDeletePage(99, 1, 0), 0);
}

TEST_F(A340Records, QueriesReadOnePageInCounterOrder)
{
    ASSERT_EQ(modA340::gfCreateSheet(5, 1, 0), 0);
    ASSERT_EQ(modA340::gfAddPage(5, 2, 0), 0);
    // Stored out of order: the page's rows come back by カウンタ.
    exec("DELETE FROM T使用資材_BODY2 WHERE 管理番号=5 AND ページ番号=1 AND カウンタ=2");
    // Inserted again last, row 2 now lies behind the other rows in storage, so only an ORDER BY
    // brings it back to second place.
    exec("INSERT INTO T使用資材_BODY2 (管理番号, ページ番号, カウンタ, 現場人孔) VALUES (5, 1, 2, "
         "'後')");
    const SheetKey key{5, 1, 0};
    std::string seen;
    Mod_DBIO::AdoRecordset rs;
    ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, modA340::gfGetSqlA340Body2(key), Mod_DBIO::gAdoCon), 0);
    for (; !rs->eof(); rs->MoveNext())
        seen += Mod_ValCheck::gfNullToStr(rs->value("ページ番号")) +
                Mod_ValCheck::gfNullToStr(rs->value("カウンタ")) + " ";
    // Each pair is page and counter, 11 for page 1, row 1. A row of page 2 would show up as 21 and
    // so on.
    EXPECT_EQ(seen, "11 12 13 14 15 16 17 ");
    // The column order of every result is the table's: the form's grid columns.
    for (const auto& sql : {modA340::gfGetSqlA340Body1(key), modA340::gfGetSqlA340Body3(key),
                            modA340::gfGetSqlA340Body4(key)}) {
        ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon), 0);
        std::string names;
        for (int i = 0; i < rs->fieldCount(); ++i)
            names += rs->Fields(i).Name() + ",";
        // Cuts the table name out of the query, from the 5 characters of "FROM " up to " WHERE".
        // This needs both words in capitals and the table name alone between them.
        const std::string table =
            sql.substr(sql.find("FROM ") + 5, sql.find(" WHERE") - sql.find("FROM ") - 5);
        std::string declared;
        Mod_DBIO::AdoRecordset info;
        // SELECT * returns the columns in the order of the table's definition, which serves as the
        // expected order.
        ASSERT_EQ(Mod_DBIO::gfOpenRecordset(info, "SELECT * FROM " + table, Mod_DBIO::gAdoCon), 0);
        for (int i = 0; i < info->fieldCount(); ++i)
            declared += info->Fields(i).Name() + ",";
        EXPECT_EQ(names, declared) << table;
    }
}

} // namespace
