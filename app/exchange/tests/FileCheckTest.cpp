// Every file an exchange operation reads is checked first, without being
// changed, and a file that is not a sound file of ours is refused.

#include "ExchangeFixture.h"

#include "exchange/ExchangeFiles.h"
#include "exchange/mod_Convert.h"

#include "ado/Backup.h"
#include "ado/tests/FileFaults.h"
#include "vb/Error.h"

#include <functional>

namespace exchangetest {
namespace {

using exchange::FileKind;

class FileCheckTest : public ExchangeTest
{
protected:
    // A copy of the data file, changed by `spoil`.
    fs::path sample(const std::function<void(const fs::path&)>& spoil)
    {
        const fs::path f = backups / "sample.mdb";
        fs::copy_file(dataFile, f, fs::copy_options::overwrite_existing);
        spoil(f);
        return f;
    }
};

int pageSize(const std::string& bytes)
{
    return (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
}

TEST_F(FileCheckTest, RefusesEveryFileThatIsNotASoundFileOfOursAndLeavesItAsItWas)
{
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        FileKind kind;
        const char* message; // a part of the refusal text
    };
    const Case cases[] = {
        {"current", [](const fs::path&) {}, FileKind::Current, ""},
        {"older version", [](const fs::path& f) { runSql(f, "PRAGMA user_version = 5"); },
         FileKind::Older, ""},
        {"newer version", [](const fs::path& f) { runSql(f, "PRAGMA user_version = 7"); },
         FileKind::Newer, "新しいバージョン"},
        {"missing table", [](const fs::path& f) { runSql(f, "DROP TABLE MT単位"); },
         FileKind::Layout, "MT単位"},
        {"column only the other file has",
         [](const fs::path& f) { runSql(f, "ALTER TABLE T事業 ADD COLUMN 余分 INTEGER"); },
         FileKind::Layout, "T事業.余分"},
        // An index of the program's name made anew on other columns is none
        // of the program's.
        {"an index of ours on other columns",
         [](const fs::path& f) {
             runSql(f, "DROP INDEX Tレポートツリー_管理番号; "
                       "CREATE INDEX Tレポートツリー_管理番号 ON Tレポートツリー (工事番号)");
         },
         FileKind::Foreign, "本プログラムが作らない索引「Tレポートツリー_管理番号」"},
        // An older file's own tables are never read; a virtual one is
        // refused all the same.
        {"a virtual table in an older file",
         [](const fs::path& f) { runSql(f, "CREATE VIRTUAL TABLE 索引 USING fts4(本文); PRAGMA user_version = 5"); },
         FileKind::Foreign, "本プログラムが作らない表「索引」"},
        {"foreign SQLite file", [](const fs::path& f) { runSql(f, "PRAGMA application_id = 0"); },
         FileKind::NotOurs, "本プログラムのデータファイルではありません"},
        {"text file", [](const fs::path& f) { writeBytes(f, "ENT_RECNO,ENT_NAME\n1,x\n"); },
         FileKind::NotOurs, "本プログラムのデータファイルではありません"},
        // Called empty, as the start calls an empty data file.
        {"empty file", [](const fs::path& f) { writeBytes(f, ""); }, FileKind::Empty,
         "このファイルは空です（0 バイト）。"},
        {"Jet header",
         [](const fs::path& f) { writeBytes(f, jetFileBytes()); },
         FileKind::Jet, "Jetデータベース"},
        {"truncated",
         [](const fs::path& f) {
             std::string b = bytesOf(f);
             writeBytes(f, b.substr(0, b.size() / 2));
         },
         FileKind::Damaged, "壊れて"},
        // A tree row without its key or its parent's was listed as a
        // nameless folder that could not be ticked, without a word.
        {"tree row without its key",
         [](const fs::path& f) {
             runSql(f, "INSERT INTO Tレポートツリー (管理番号, 様式番号, 様式枝番号, ページ番号, "
                       "TREE_PARENT, TREE_KEY) VALUES (1, 1, 0, 1, 'ROOT ', NULL)");
         },
         FileKind::KeyNull,
         // A text key: once told as "番号の欄に値のない行".
         "ファイルの帳票ツリーにキーの欄が空の行があるため読み込めません。\r\n（Tレポートツリー.TREE_KEY）"},
        // A tree row without its sheet's number could be listed but never
        // read back.
        {"tree row without its sheet type",
         [](const fs::path& f) {
             runSql(f, "INSERT INTO Tレポートツリー (管理番号, 様式番号, 様式枝番号, ページ番号, "
                       "TREE_PARENT, TREE_KEY) VALUES (1, NULL, 0, 1, 'ROOT ', 'A010-001 ')");
         },
         FileKind::KeyNull, "ファイルの番号の欄に値のない行があるため読み込めません。\r\n（Tレポートツリー.様式番号）"},
        {"tree row without its parent",
         [](const fs::path& f) {
             runSql(f, "INSERT INTO Tレポートツリー (管理番号, 様式番号, 様式枝番号, ページ番号, "
                       "TREE_PARENT, TREE_KEY) VALUES (1, 1, 0, 1, NULL, 'A010-001 ')");
         },
         FileKind::KeyNull,
         "ファイルの帳票ツリーにキーの欄が空の行があるため読み込めません。\r\n（Tレポートツリー.TREE_PARENT）"},
        // A value not of its column's kind, or past its column's range,
        // names the table and the column; the values a column may hold pass.
        {"text in a whole number", [](const fs::path& f) { runSql(f, "INSERT INTO MT単位 VALUES ('三', 'm')"); },
         FileKind::ValueKind, "その欄の種類に合わない値（数値の欄の文字やバイナリなど）があるため読み込めません。\r\n（MT単位.単位番号）"},
        {"whole number past its range",
         [](const fs::path& f) { runSql(f, "INSERT INTO MT単位 VALUES (2147483648, 'm')"); }, FileKind::ValueRange,
         "ファイルの数値の欄に、その欄で扱えない大きさの数値があるため読み込めません。\r\n（MT単位.単位番号）"},
        {"whole number below its range",
         [](const fs::path& f) { runSql(f, "INSERT INTO MT単位 VALUES (-2147483649, 'm')"); }, FileKind::ValueRange,
         "（MT単位.単位番号）"},
        {"whole numbers at the ends of the range",
         [](const fs::path& f) { runSql(f, "INSERT INTO MT単位 VALUES (2147483647, 'm'), (-2147483648, 'm'), (2.5, 'm')"); },
         FileKind::Current, ""},
        // A text where a number stands is of the wrong kind whatever its
        // length; a key holding a text says so as a key.
        {"long text in a number",
         [](const fs::path& f) { runSql(f, "INSERT INTO MT単位 VALUES (printf('%.1000001c', 'x'), 'm')"); },
         FileKind::ValueKind, "（MT単位.単位番号）"},
        {"text in a key", [](const fs::path& f) { runSql(f, "INSERT INTO MT基準値 (様式番号) VALUES ('七')"); },
         FileKind::Content, "ファイルの番号の欄に数値でない値があるため読み込めません。\r\n（MT基準値.様式番号）"},
        {"bytes in a text", [](const fs::path& f) { runSql(f, "INSERT INTO MT単位 VALUES (1, X'41')"); },
         FileKind::ValueKind, "（MT単位.単位名称）"},
        {"small number past its range",
         [](const fs::path& f) {
             runSql(f, "INSERT INTO Tレポートツリー (管理番号, 様式番号, 様式枝番号, ページ番号, TREE_PARENT, TREE_KEY, "
                       "TREE_TAG) VALUES (1, 1, 0, 1, 'ROOT ', 'A010 ', 32768)");
         },
         FileKind::ValueRange, "（Tレポートツリー.TREE_TAG）"},
        {"small number below its range",
         [](const fs::path& f) {
             runSql(f, "INSERT INTO Tレポートツリー (管理番号, 様式番号, 様式枝番号, ページ番号, TREE_PARENT, TREE_KEY, "
                       "TREE_TAG) VALUES (1, 1, 0, 1, 'ROOT ', 'A010 ', -32769)");
         },
         FileKind::ValueRange, "（Tレポートツリー.TREE_TAG）"},
        {"small numbers at the ends of the range",
         [](const fs::path& f) {
             runSql(f, "INSERT INTO Tレポートツリー (管理番号, 様式番号, 様式枝番号, ページ番号, TREE_PARENT, TREE_KEY, "
                       "TREE_TAG) VALUES (1, 1, 0, 1, 'ROOT ', 'A010 ', 32767), (2, 1, 0, 1, 'ROOT ', 'A020 ', -32768)");
         },
         FileKind::Current, ""},
        {"endless number", [](const fs::path& f) { runSql(f, "INSERT INTO MT基準値 (上限) VALUES (1e999)"); },
         FileKind::ValueRange, "（MT基準値.上限）"},
        {"endless negative number", [](const fs::path& f) { runSql(f, "INSERT INTO MT基準値 (下限) VALUES (-1e999)"); },
         FileKind::ValueRange, "（MT基準値.下限）"},
        {"text in a number", [](const fs::path& f) { runSql(f, "INSERT INTO MT基準値 (上限) VALUES ('高い')"); },
         FileKind::ValueKind, "（MT基準値.上限）"},
        {"text in a yes or no", [](const fs::path& f) { runSql(f, "INSERT INTO MT基準値 (設計値以上) VALUES ('はい')"); },
         FileKind::ValueKind, "（MT基準値.設計値以上）"},
        {"bytes in a date", [](const fs::path& f) { runSql(f, "INSERT INTO MT基準値 (開始日付) VALUES (X'01')"); },
         FileKind::ValueKind, "（MT基準値.開始日付）"},
        // Any non-zero yes or no is yes; a large finite number, a date, a
        // whole number where a fraction may stand, an empty text where a
        // number may stand (no value) and a text where bytes may stand are
        // what their columns hold.
        {"values their columns hold",
         [](const fs::path& f) {
             runSql(f, "INSERT INTO MT基準値 (上限, 下限, 設計値以上, 開始日付, 単位番号) VALUES (1.5e308, 3, "
                       "5000000000, '2024-01-05 00:00:00', ''); INSERT INTO MT豆図 (豆図番号, 豆図) VALUES ('Z', 'text')");
         },
         FileKind::Current, ""},
        {"bit-flipped page",
         [](const fs::path& f) {
             // The type byte of the second page's header: no valid b-tree page.
             std::string b = bytesOf(f);
             b[static_cast<std::size_t>(pageSize(b))] ^= 0x40;
             writeBytes(f, b);
         },
         FileKind::Damaged, "壊れて"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path f = sample(c.spoil);
        const std::string before = bytesOf(f);
        const auto check =
            exchange::checkFile(f.string(), *Mod_DBIO::gAdoCon, ado::tableNames(*Mod_DBIO::gAdoCon));
        EXPECT_EQ(check.kind, c.kind) << check.detail;
        EXPECT_NE(exchange::refusalMessage(check).find(c.message), std::string::npos)
            << exchange::refusalMessage(check);
        EXPECT_EQ(bytesOf(f), before);
        EXPECT_EQ(namesIn(backups), std::set<std::string>{"sample.mdb"});
    }
}

// The one reader of a handed file checks the whole of its private copy as it
// opens it: a damaged page in a table it does not take (the report tree)
// fails the reading at its opening all the same; no file is made and the
// handed file stays as it was.
TEST_F(FileCheckTest, TheReaderRefusesADamagedFileAtItsOpeningWhateverTablesItTakes)
{
    const fs::path f = sample([](const fs::path& file) {
        const std::string page =
            queryText(file, "SELECT rootpage FROM sqlite_schema WHERE name = 'Tレポートツリー'");
        ASSERT_FALSE(page.empty());
        filefaults::damagePage(file, std::stol(page));
    });
    const std::string before = bytesOf(f);
    const fs::path folder = backups / "read";
    fs::create_directories(folder);
    mod_Convert::ReadPlan plan;
    plan.tables = {"T事業"};
    const auto read = mod_Convert::gfReadFile(f.string(), folder.string(), plan);
    EXPECT_EQ(read.outcome, mod_Convert::ReadResult::Failed);
    EXPECT_EQ(read.step, mod_Convert::ReadResult::Open);
    EXPECT_EQ(read.file, nullptr);
    EXPECT_EQ(bytesOf(f), before);
}

// The generation test of a data file: a column of its process report head
// that the data file's lacks marks an earlier generation (converted), one
// that only the data file has does not; a file without the head cannot be
// told. The stored layout number still marks an earlier file.
TEST_F(FileCheckTest, TheProcessReportHeadTellsADataFilesGeneration)
{
    struct Case
    {
        const char* name;
        const char* sql;
        long version; // the generation test
        FileKind kind;
    };
    const Case cases[] = {
        {"current", "", 0, FileKind::Current},
        {"earlier layout number", "PRAGMA user_version = 5", 0, FileKind::Older},
        {"a head column the data file lacks", "ALTER TABLE TK工程報告書_HEAD ADD COLUMN 旧欄 VARCHAR(10)",
         1, FileKind::Older},
        {"a head column only the data file has", "ALTER TABLE TK工程報告書_HEAD DROP COLUMN 変更区分", 0,
         FileKind::Layout},
        {"the same, earlier layout number",
         "ALTER TABLE TK工程報告書_HEAD DROP COLUMN 変更区分; PRAGMA user_version = 5", 0, FileKind::Older},
        {"no head", "DROP TABLE TK工程報告書_HEAD", -1, FileKind::Version},
        {"no head, earlier layout number", "DROP TABLE TK工程報告書_HEAD; PRAGMA user_version = 5", -1,
         FileKind::Version},
        {"no head, another table differs too", "DROP TABLE TK工程報告書_HEAD; DROP TABLE MT単位", -1,
         FileKind::Version},
        {"not ours", "DROP TABLE TK工程報告書_HEAD; PRAGMA application_id = 0", -1, FileKind::NotOurs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path f = sample([&](const fs::path& file) { ASSERT_EQ(runSql(file, c.sql), ""); });
        const std::string before = bytesOf(f);
        if (c.kind != FileKind::NotOurs) {
            EXPECT_EQ(mod_Convert::mfCheckFileVersion(*Mod_DBIO::gAdoCon, f.string()), c.version);
        }
        const auto check = mod_Convert::checkDataFile(f.string(), *Mod_DBIO::gAdoCon);
        EXPECT_EQ(check.kind, c.kind) << check.detail;
        EXPECT_EQ(bytesOf(f), before);
    }
    EXPECT_EQ(exchange::refusalMessage({FileKind::Version, 6, "TK工程報告書_HEAD"}),
              "ファイルバージョンのチェック中に失敗しました。\r\n処理を中断します。");
}

TEST_F(FileCheckTest, ExchangeFileNameColumnsOfTheReportTreeAreAllowed)
{
    const fs::path f = data / "ExportTemplate.mdb";
    EXPECT_EQ(exchange::checkFile(f.string(), *Mod_DBIO::gAdoCon, {"Tレポートツリー"}).kind,
              FileKind::Current);
}

TEST_F(FileCheckTest, NewFileLeavesNothingBehindUnlessCommitted)
{
    {
        exchange::NewFile f(backups.string());
        writeBytes(f.path(), "x");
        EXPECT_EQ(namesIn(backups).size(), 1u);
    }
    EXPECT_TRUE(namesIn(backups).empty());
    for (auto step : {exchange::FileStep::Flush, exchange::FileStep::Rename}) {
        writeBytes(backups / "target", "old");
        {
            exchange::NewFile f(backups.string());
            writeBytes(f.path(), "new");
            exchange::failFileStep(step, 1);
            EXPECT_THROW(f.commit((backups / "target").string()), vb::Error);
        }
        EXPECT_EQ(bytesOf(backups / "target"), "old");
        EXPECT_EQ(namesIn(backups), std::set<std::string>{"target"});
    }
}

// A row deletion whose key is missing (0 or below) once emptied the table.
TEST_F(FileCheckTest, RowDeletionWithoutAConditionIsRefusedAndDeletesNothing)
{
    ASSERT_EQ(exec("INSERT INTO T総括表_HEAD (管理番号) VALUES (1)"), 0);
    EXPECT_THROW(ado::deleteRows(*Mod_DBIO::gAdoCon, "T総括表_HEAD", {}), vb::Error);
    EXPECT_EQ(ado::deleteRows(*Mod_DBIO::gAdoCon, "T総括表_HEAD",
                              {{"管理番号", vb::Variant(static_cast<std::int32_t>(0))}}),
              0);
    EXPECT_EQ(queryText(dataFile, "SELECT count(*) FROM T総括表_HEAD"), "1");
}

} // namespace
} // namespace exchangetest
