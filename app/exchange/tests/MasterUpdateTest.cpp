// The master update through its dialog: MT豆図 and MT基準値 replaced from a
// master file as they are stored, or not at all.

#include "ExchangeFixture.h"

#include "exchange/frmMTImport.h"

#include "forms/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace exchangetest {
namespace {

// The smallest sketch the program's reader draws: one line.
const std::string kDrawing = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n"
                             " 10\r\n0.0\r\n 20\r\n0.0\r\n 11\r\n40.0\r\n 21\r\n10.0\r\n"
                             "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// A drawing of `bytes` bytes or a little more: the same line many times.
std::string largeDrawing(std::size_t bytes)
{
    const std::string head = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    const std::string line = "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n"
                             " 11\r\n40.0\r\n 21\r\n10.0\r\n";
    std::string d = head;
    d.reserve(bytes + 64);
    while (d.size() < bytes)
        d += line;
    return d + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : bytes) {
        h += digits[c >> 4];
        h += digits[c & 15];
    }
    return h;
}

// Stores bytes into one sketch column of a master file with SQLite itself.
void storeSketch(const fs::path& file, const std::string& number, const std::string& column,
                 const std::optional<std::string>& bytes)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    const std::string sql = "UPDATE MT豆図 SET \"" + column + "\" = ? WHERE 豆図番号 = ?";
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    if (bytes)
        sqlite3_bind_blob64(st, 1, bytes->data(), bytes->size(), SQLITE_STATIC);
    else
        sqlite3_bind_null(st, 1);
    sqlite3_bind_text(st, 2, number.c_str(), -1, SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

class MasterUpdateTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        masterFolder = root / "master";
        fs::create_directories(masterFolder);
        master = masterFolder / "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb";
        fs::copy_file(builtData() / "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", master);
        // A release-12 sketch left empty beside a release-14 one, a name
        // with an apostrophe, a lower limit of 0 and an empty upper limit.
        ASSERT_EQ(runSql(master, "INSERT INTO MT豆図 (豆図番号, 豆図名称, 豆図, 豆図2) VALUES "
                                 "('S1', 'L''型擁壁', NULL, X'" + hex(kDrawing) + "');"
                                 "INSERT INTO MT豆図 (豆図番号, 豆図名称, 豆図, 豆図2) VALUES "
                                 "('S2', '', X'" + hex(kDrawing) + "', X'" + hex(kDrawing) + "');"
                                 "INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 下限, 上限) "
                                 "VALUES (1, 99, '高さ', 0, NULL);"),
                  "");
        ASSERT_EQ(exec("INSERT INTO MT豆図 (豆図番号, 豆図名称) VALUES ('OLD', '前')"), 0);
    }

    // Runs the dialog's OK with the folder box set and the answer given.
    frmMTImport* runOk(const std::string& folder, int answer)
    {
        dialog = std::make_unique<frmMTImport>();
        dialog->txtPath->setText(QString::fromStdString(folder));
        prompter.answer(answer);
        dialog->cmdOK->click();
        return dialog.get();
    }

    std::string masters() { return mastersOf(dataFile); }

    // Both master tables of a file as text; the built master file's own
    // stand-in rows come along, so the update is compared with its source.
    std::string mastersOf(const fs::path& file)
    {
        return queryText(file, "SELECT group_concat(豆図番号 || '|' || 豆図名称 || '|' || "
                                   "ifnull(nullif(hex(豆図), ''), 'null') || '|' || ifnull(nullif(hex(豆図2), ''), 'null'), "
                                   "';') FROM (SELECT * FROM MT豆図 ORDER BY 豆図番号)") +
               "/" +
               queryText(file, "SELECT group_concat(項目 || '|' || ifnull(下限, 'null') || '|' || "
                               "ifnull(上限, 'null'), ';') FROM MT基準値 WHERE 様式番号 = 99") +
               "/" + queryText(file, "SELECT count(*) FROM MT基準値");
    }

    fs::path masterFolder, master;
    std::unique_ptr<frmMTImport> dialog;
};

TEST_F(MasterUpdateTest, ReplacesBothMasterTablesAsStored)
{
    runOk(masterFolder.string() + "/", forms::vbYes);
    const std::string updated = masters();
    EXPECT_EQ(updated, mastersOf(master));
    EXPECT_NE(updated.find("S1|L'型擁壁|null|" + hex(kDrawing) + ";S2||" + hex(kDrawing) + "|" +
                           hex(kDrawing)),
              std::string::npos);
    EXPECT_NE(updated.find("/高さ|0.0|null/"), std::string::npos);
    EXPECT_EQ(updated.find("OLD|"), std::string::npos);
    EXPECT_EQ(prompter.last()->text,
              "マスターデータが更新されました。\r\n以後に作成される帳票にマスターデータは反映します。");
    EXPECT_EQ(prompter.last()->title, "マスターデータ更新");
    EXPECT_EQ(cliIntegrity(dataFile), "ok");
}

TEST_F(MasterUpdateTest, AFailureAtAnyStatementLeavesTheMastersAsTheyWere)
{
    const std::string before = masters();
    // One statement a row, two deletions and the surrounding steps.
    const int statements = std::stoi(queryText(master, "SELECT (SELECT count(*) FROM MT豆図) + "
                                                       "(SELECT count(*) FROM MT基準値)")) +
                           10;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        prompter.clear();
        Mod_DBIO::gAdoCon->failStatement(n);
        runOk(masterFolder.string(), forms::vbYes);
        EXPECT_EQ(prompter.last()->title, "マスターデータ更新");
        if (prompter.last()->style == forms::vbInformation) {
            EXPECT_GT(n, 4); // two deletions and at least one row of each table
            break;
        }
        // Told with its cause in words under the update's title: no
        // function name, number or engine text.
        EXPECT_EQ(prompter.last()->text, "マスターデータ更新に失敗しました。\r\n"
                                         "原因：データファイルを読み書きできません。\r\n"
                                         "マスターデータは更新されませんでした。");
        EXPECT_EQ(masters(), before);
        ASSERT_LT(n, statements);
    }
    Mod_DBIO::gAdoCon->failStatement(0);
}

TEST_F(MasterUpdateTest, RefusedFilesAndAnswersChangeNothing)
{
    const std::string before = masters();
    const std::string masterBytes = bytesOf(master);
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        std::string folder;
        int answer;
        const char* message;
    };
    const Case cases[] = {
        {"empty folder box", [] {}, "", forms::vbYes, "フォルダが指定されていません。"},
        {"no master file", [] {}, "/nonexistent", forms::vbYes, "マスターデータが見つかりません。"},
        {"answer no", [] {}, masterFolder.string(), forms::vbNo, "マスターデータ更新を中止します。"},
        {"newer master file", [this] { runSql(master, "PRAGMA user_version = 7"); },
         masterFolder.string(), forms::vbYes,
         "このファイルは新しいバージョンのプログラムで作成されたため読み込めません。"},
        {"Jet master file",
         [this] { writeBytes(master, std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20)); },
         masterFolder.string(), forms::vbYes,
         "このファイルはWindows版のデータ形式（Jetデータベース）のため読み込めません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        c.prepare();
        runOk(c.folder, c.answer);
        EXPECT_EQ(prompter.last()->text, c.message);
        EXPECT_EQ(masters(), before);
    }
    EXPECT_EQ(dialog->txtPath->text().toStdString(), masterFolder.string());
}

// Every master sketch must read as a drawing before anything is replaced:
// a sheet made later starts from a copy of it. A sketch column without
// bytes is a master without a sketch of that release and is taken.
// A drawing of blocks: each block's name with the names it inserts (and
// one line of its own), then the top drawing's inserts and a line whose
// start is `x`.
std::string blockDrawing(const std::vector<std::pair<std::string, std::vector<std::string>>>& blocks,
                         const std::vector<std::string>& inserts, const std::string& x = "0.0")
{
    auto insert = [](const std::string& name) {
        return "  0\r\nINSERT\r\n  8\r\n0\r\n  2\r\n" + name +
               "\r\n 10\r\n1.0\r\n 20\r\n1.0\r\n";
    };
    const std::string line = "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n" + x +
                             "\r\n 20\r\n0.0\r\n 11\r\n40.0\r\n 21\r\n10.0\r\n";
    std::string d = "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n";
    for (const auto& [name, inner] : blocks) {
        d += "  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\n" + name +
             "\r\n 70\r\n0\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n";
        d += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 11\r\n4.0\r\n 21\r\n1.0\r\n";
        for (const auto& i : inner)
            d += insert(i);
        d += "  0\r\nENDBLK\r\n";
    }
    d += "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + line;
    for (const auto& i : inserts)
        d += insert(i);
    return d + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// Blocks B0..B(n-1), each inserting the next twice: 2^n figures once expanded.
std::string doublingDrawing(int n)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> blocks;
    for (int i = 0; i < n; ++i) {
        const std::string next = "B" + std::to_string(i + 1);
        blocks.push_back({"B" + std::to_string(i), i + 1 < n ? std::vector<std::string>{next, next}
                                                             : std::vector<std::string>{}});
    }
    return blockDrawing(blocks, {"B0"});
}

TEST_F(MasterUpdateTest, SketchesThatAreNoDrawingsAreRefusedBeforeAnythingChanges)
{
    // Bytes no reader could take for a drawing.
    std::string noise(64 * 1024, '\0');
    unsigned state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    struct Case
    {
        const char* name;
        const char* number;
        const char* column;
        std::optional<std::string> bytes;
        bool taken;
    };
    const Case cases[] = {
        {"random bytes", "S2", "豆図", noise, false},
        {"random bytes in the release-14 column", "S1", "豆図2", noise, false},
        {"a section and no drawing", "S2", "豆図2", std::string("0\r\nSECTION\r\n2\r\nENTITIES\r\n"), false},
        {"text", "S1", "豆図2", std::string("ENT_RECNO,ENT_NAME\n1,x\n"), false},
        {"blocks that insert each other", "S1", "豆図", blockDrawing({{"A", {"B"}}, {"B", {"A"}}}, {"A"}),
         false},
        {"blocks nested 40 deep", "S2", "豆図2", doublingDrawing(40), false},
        {"a coordinate that is no number", "S1", "豆図", blockDrawing({}, {}, "nan"), false},
        {"a coordinate of 1e308", "S2", "豆図", blockDrawing({}, {}, "1e308"), false},
        {"blocks nested 5 deep", "S1", "豆図2", doublingDrawing(5), true},
        {"no sketch (Null)", "S2", "豆図", std::nullopt, true},
        {"no sketch (no bytes)", "S2", "豆図2", std::string(), true},
    };
    const std::string masterBefore = bytesOf(master);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(master, masterBefore);
        storeSketch(master, c.number, c.column, c.bytes);
        const std::string dataBefore = bytesOf(dataFile);
        const std::string mastersBefore = masters();
        prompter.clear();
        ProgressWatch progress;
        runOk(masterFolder.string(), forms::vbYes);
        if (c.taken) {
            EXPECT_EQ(prompter.last()->text,
                      "マスターデータが更新されました。\r\n以後に作成される帳票にマスターデータは反映します。");
            EXPECT_EQ(masters(), mastersOf(master));
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            continue;
        }
        EXPECT_EQ(prompter.last()->text, "マスターデータの豆図「" + std::string(c.number) + "」（" +
                                             c.column +
                                             "）は図面として読み込めません。\r\nマスターデータは更新されませんでした。");
        EXPECT_EQ(prompter.last()->title, "マスターデータ更新");
        EXPECT_EQ(prompter.last()->style, forms::vbExclamation);
        EXPECT_EQ(bytesOf(dataFile), dataBefore) << "nothing was written";
        EXPECT_EQ(masters(), mastersBefore);
        EXPECT_NE(dialog->result(), QDialog::Accepted) << "the dialog stays for another folder";
        EXPECT_FALSE(progress.of("マスターデータ更新").empty()) << "the check ran under the progress window";
        EXPECT_EQ(Mod_WorkInfo::currentWorkInfo(), nullptr);
    }
}

// A drawing whose block P of `lines` lines is inserted as an array of
// `columns` by `rows` copies.
std::string arrayDrawing(int lines, int columns, int rows)
{
    std::string d = "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\nP\r\n"
                    " 70\r\n0\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n";
    for (int i = 0; i < lines; ++i)
        d += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0.0\r\n 20\r\n" + std::to_string(i) +
             "\r\n 11\r\n4.0\r\n 21\r\n1.0\r\n";
    d += "  0\r\nENDBLK\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    d += "  0\r\nINSERT\r\n  8\r\n0\r\n  2\r\nP\r\n 10\r\n1.0\r\n 20\r\n1.0\r\n 70\r\n" +
         std::to_string(columns) + "\r\n 71\r\n" + std::to_string(rows) +
         "\r\n 44\r\n10.0\r\n 45\r\n10.0\r\n";
    return d + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// A master sketch beyond what any sheet's sketch needs swelled the data file
// (a 14 MB sketch, an array of a thousand million copies): it is refused
// before anything changes, by name, with the bound it goes beyond.
TEST_F(MasterUpdateTest, SketchesBeyondTheBoundsAreRefusedWithTheirBound)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* said; // "" taken
    };
    const Case cases[] = {
        {"an array of 32767 x 32767", arrayDrawing(1, 32767, 32767),
         "（配列の複写数 1,073,676,289、上限 1,000）"},
        {"200,000 lines, 14 MB", largeDrawing(14u << 20), "（バイト数 "},
        {"a block of 200 lines as an array of 10 x 100", arrayDrawing(200, 10, 100),
         "（図形の数 200,001、上限 100,000）"},
        {"a block of 20 lines as an array of 10 x 10", arrayDrawing(20, 10, 10), ""},
    };
    const std::string masterBefore = bytesOf(master);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(master, masterBefore);
        storeSketch(master, "S2", "豆図", c.bytes);
        const std::string dataBefore = bytesOf(dataFile);
        prompter.clear();
        runOk(masterFolder.string(), forms::vbYes);
        if (!*c.said) {
            EXPECT_EQ(prompter.last()->text,
                      "マスターデータが更新されました。\r\n以後に作成される帳票にマスターデータは反映します。");
            continue;
        }
        const std::string text = prompter.last()->text;
        EXPECT_EQ(text.rfind("マスターデータの豆図「S2」（豆図）は大きすぎるため取り込めません。\r\n", 0),
                  0u)
            << text;
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        EXPECT_NE(text.find("マスターデータは更新されませんでした。"), std::string::npos) << text;
        EXPECT_EQ(prompter.last()->style, forms::vbExclamation);
        EXPECT_EQ(bytesOf(dataFile), dataBefore) << "nothing was written";
    }
}

// A large master sketch within the bounds is read and copied under a
// progress window that moves.
TEST_F(MasterUpdateTest, ALargeSketchIsTakenUnderAMovingProgressWindow)
{
    const std::string large = largeDrawing(3u << 20);
    storeSketch(master, "S2", "豆図", large);
    ProgressWatch progress;
    runOk(masterFolder.string(), forms::vbYes);
    EXPECT_EQ(prompter.last()->text,
              "マスターデータが更新されました。\r\n以後に作成される帳票にマスターデータは反映します。");
    EXPECT_EQ(blobOf(dataFile, "SELECT 豆図 FROM MT豆図 WHERE 豆図番号 = 'S2'"), large);
    EXPECT_TRUE(progress.moved("マスターデータ更新"))
        << ::testing::PrintToString(progress.of("マスターデータ更新"));
    EXPECT_EQ(Mod_WorkInfo::currentWorkInfo(), nullptr);
    EXPECT_EQ(cliIntegrity(dataFile), "ok");
}

} // namespace
} // namespace exchangetest
