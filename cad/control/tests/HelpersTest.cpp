// The engine's small helpers: packed values, the display format by scale,
// file parts, whole-file writes, comma lists.

#include "EngineFixture.h"
#include "control/MOD_CadMain.h"
#include "control/mod_File.h"
#include "control/mod_FileCharacter.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace cadcontrol;

namespace {

// A packed value is hundreds times 100 plus a rest, and the sign travels with the rest alone:
// -1205 splits into 12 and -5, and joining needs that -5 to come back negative.
TEST(PackedValues, SplitAndJoin)
{
    short low = 0, hundreds = 0;
    MOD_CadMain::gsSplitHundreds(-1205, low, hundreds);
    EXPECT_EQ(hundreds, 12);
    EXPECT_EQ(low, -5);
    EXPECT_EQ(MOD_CadMain::gfGetRestAfterHundreds(low, hundreds), -1205);
    MOD_CadMain::gsSplitHundreds(42, low, hundreds);
    EXPECT_EQ(hundreds, 0);
    EXPECT_EQ(low, 42);
    // The lowest 16-bit value has no positive counterpart in a short, so it must raise an error
    // instead of returning a wrapped number.
    EXPECT_THROW(MOD_CadMain::gfGetHundreds(-32768), vb::Error);
    double v = 2.5e15;
    // Values beyond 1.0e15 are pulled back to the bound, and a value lying exactly on it, as the
    // negative case shows, stays unchanged.
    MOD_CadMain::gsLimitToRange(v);
    EXPECT_EQ(v, 1.0e15);
    v = -1.0e15;
    MOD_CadMain::gsLimitToRange(v);
    EXPECT_EQ(v, -1.0e15);
}

TEST(PackedValues, FormatByScale)
{
    cadtest::Engine e;
    // The format function takes no root argument; it reads the scale rate through the root
    // registered here, so registration has to come first.
    MOD_CadMain::gsSetClsRoot(e.root.clsConvert(), &e.root);
    // A larger rate gives fewer decimals, rounded: 1234.5678 has none at 100, one at 50 and two at
    // 5.
    for (auto [rate, text] : {std::pair<short, const char*>{100, "1,235"}, {50, "1,234.6"}, {5, "1,234.57"}}) {
        e.root.clsConvert()->setIntScaleRate(rate);
        EXPECT_EQ(MOD_CadMain::gfGetFormatByScale(1234.5678), text) << rate;
    }
    // Once the root is forgotten there is no scale to read, and the function answers with the text
    // "Error" instead of throwing.
    MOD_CadMain::gsForgetRoot(&e.root);
    EXPECT_EQ(MOD_CadMain::gfGetFormatByScale(1), "Error");
}

TEST(FileParts, SplitAtTheLastSeparator)
{
    struct Case
    {
        const char *path, *name, *title, *ext, *folder;
    };
    // Only the last dot separates the extension, and a leading dot does not, so ".ini" is all
    // title. A trailing dot is dropped from the title but kept in the name. A path ending in a
    // separator returns itself as name, with an empty title.
    for (const Case& c : {Case{"C:\\a\\b.tar.gz", "b.tar.gz", "b.tar", "gz", "C:\\a\\"},
                          Case{"C:\\a\\.ini", ".ini", ".ini", "", "C:\\a\\"},
                          Case{"C:\\a\\b", "b", "b", "", "C:\\a\\"}, Case{"C:\\a\\b.", "b.", "b", "", "C:\\a\\"},
                          Case{"C:\\a\\", "C:\\a\\", "", "", "C:\\a\\"}, Case{"b.txt", "b.txt", "b", "txt", ""},
                          Case{"/home/u/plan.QXC", "plan.QXC", "plan", "QXC", "/home/u/"}, Case{"", "", "", "", ""}}) {
        EXPECT_EQ(mod_File::gfGetFileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(mod_File::gfGetFileTitlePart(c.path), c.title) << c.path;
        EXPECT_EQ(mod_File::gfGetExtensionPart(c.path), c.ext) << c.path;
        EXPECT_EQ(mod_File::gfGetFolderPart(c.path), c.folder) << c.path;
    }
}

struct TempFolder
{
    TempFolder() : path(fs::temp_directory_path() / ("cadcontrol-files-" + std::to_string(::getpid())))
    {
        // Clears whatever an earlier process with the same id may have left, so that entry counts
        // start from an empty folder.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder()
    {
        // A test may have taken away write permission; without restoring it the entries could not
        // be removed.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(path);
    }
    fs::path path;
};

TEST(Files, ExistenceOpenAndDelete)
{
    TempFolder t;
    const std::string file = (t.path / "a.qxc").string();
    // The result is 0 for found, 1 for not found and -1 for an empty path, so it must not be read
    // as a boolean.
    EXPECT_EQ(mod_File::gfIsFileExist("", 0), -1);
    EXPECT_EQ(mod_File::gfIsFileExist(file, 0), 1);
    EXPECT_EQ(mod_File::gfIsFileExistByAPI(file), 1);
    short no = 0;
    ASSERT_EQ(mod_File::gfOpenFile(no, file, 1, true), 0);
    std::fputs("abc", mod_File::fileOf(no));
    EXPECT_EQ(mod_File::gfCloseFile(no), 0);
    EXPECT_EQ(mod_File::gfIsFileExist(file, 0), 0);
    // A wildcard counts as found when some entry matches it, here a.qxc.
    EXPECT_EQ(mod_File::gfIsFileExistByAPI((t.path / "*.qxc").string()), 0);
    // With attribute 0 a folder is reported as not found; passing 16 lets it match.
    EXPECT_EQ(mod_File::gfIsFileExist(t.path.string(), 0), 1);
    EXPECT_EQ(mod_File::gfIsFileExist(t.path.string(), 16), 0);
    // This mode reports success yet leaves no stream behind the number, so callers must not expect
    // a FILE pointer from it.
    EXPECT_EQ(mod_File::gfOpenFile(no, file, 3, true), 0);
    EXPECT_EQ(mod_File::fileOf(no), nullptr);
    EXPECT_EQ(mod_File::gfDeleteFile(file), 0);
    // Deleting a file that is already gone is a success, so callers need no existence check first.
    EXPECT_EQ(mod_File::gfDeleteFile(file), 0);
    EXPECT_EQ(mod_File::gfIsFileExist(file, 0), 1);
}

TEST(Files, FailedDeletionWarnsOnce)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    cadtest::Engine e;
    MOD_CadMain::gsSetClsRoot(e.root.clsConvert(), &e.root);
    TempFolder t;
    const std::string file = (t.path / "locked.qxc").string();
    std::ofstream(file) << "x";
    // Unlinking needs write permission on the folder, not on the file. Read and execute stay, so
    // the file can still be found.
    fs::permissions(t.path, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(mod_File::gfDeleteFile(file), vb::ErrPermissionDenied);
    const auto boxes = e.prompter.questions(forms::ScriptedPrompter::Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "ファイル削除エラー");
    EXPECT_EQ(boxes[0].text, "アクセスが拒否されました。\r\n対象ﾌｧｲﾙ：" + file);
}

TEST(Files, WholeFileWriteReplacesOnlyWhenWritten)
{
    TempFolder t;
    const std::string file = (t.path / "pic.bmp").string();
    // The old content is longer than the new, so a size of 3 proves that no old tail remains.
    std::ofstream(file) << "the old picture, longer than the new one";
    ASSERT_EQ(mod_File::gfWriteByteFile({1, 2, 3}, file), 0);
    EXPECT_EQ(fs::file_size(file), 3u);
    // A write that cannot finish (the file size limit stops it, as a full
    // disk would) keeps the old file whole instead of deleting it first.
    {
        struct rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // By default this signal ends the process; ignored, it lets the write fail with an error.
        // It has to be set before the limit is lowered.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit drops, so it can be raised again afterwards. The 100 bytes below
        // cannot fit into 16.
        small.rlim_cur = 16;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked later because the limit holds for the whole process,
        // including any file the test framework writes.
        const long result = mod_File::gfWriteByteFile(std::vector<std::uint8_t>(100, 7), file);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_NE(result, 0);
        EXPECT_EQ(fs::file_size(file), 3u);
        // The single entry is pic.bmp: the failed write left no partial file beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(t.path), fs::directory_iterator()), 1);
    }
    // A target that is a folder is refused and left alone.
    EXPECT_NE(mod_File::gfWriteByteFile({1}, t.path.string()), 0);
    EXPECT_TRUE(fs::is_directory(t.path));
    EXPECT_EQ(std::distance(fs::directory_iterator(t.path), fs::directory_iterator()), 1);
}

TEST(TextHelpers, TrimLastBackSlash)
{
    using mod_FileCharacter::gfTrimLastBackSlash;
    EXPECT_EQ(gfTrimLastBackSlash("C:\\data\\"), "C:\\data");
    // A drive root keeps its backslash, since "C:" alone would mean the current folder of that
    // drive.
    EXPECT_EQ(gfTrimLastBackSlash("C:\\"), "C:\\");
    EXPECT_EQ(gfTrimLastBackSlash("  C:\\data  "), "C:\\data");
    EXPECT_EQ(gfTrimLastBackSlash("/home/u/"), "/home/u");
    EXPECT_EQ(gfTrimLastBackSlash(""), "");
}

TEST(TextHelpers, SplitComma)
{
    using mod_FileCharacter::gsSplitComma;
    struct Case
    {
        const char* text;
        std::vector<std::string> pieces;
    };
    // There is one piece more than there are commas, so a trailing comma yields an empty last
    // piece and empty text yields one empty piece.
    for (const Case& c : {Case{"a,b,c", {"a", "b", "c"}}, Case{"a,,c", {"a", "", "c"}}, Case{"a,", {"a", ""}},
                          Case{"abc", {"abc"}}, Case{"", {""}}}) {
        long count = 0;
        std::vector<std::string> items;
        EXPECT_EQ(gsSplitComma(c.text, count, 5, items), long(c.pieces.size())) << c.text;
        EXPECT_EQ(count, long(c.pieces.size()));
        // Pieces start at index 1, and the array may be longer than the count, so the count has to
        // bound the reading.
        EXPECT_EQ(std::vector<std::string>(items.begin() + 1, items.begin() + 1 + count), c.pieces) << c.text;
    }
    long count = 0;
    std::vector<std::string> items;
    gsSplitComma("1,2,3,4,5,6,7,8,9,10,11", count, 1, items);
    // With a step of 1 the top index is 11 for eleven pieces and 21 for twelve: the array grows by
    // ten, not by the step passed.
    EXPECT_EQ(items.size() - 1, 11u);
    gsSplitComma("1,2,3,4,5,6,7,8,9,10,11,12", count, 1, items);
    EXPECT_EQ(items.size() - 1, 21u);
    // More pieces than a 16-bit count holds are all counted.
    const std::string many = std::string(40000, ',');
    EXPECT_EQ(gsSplitComma(many, count, 10, items), 40001);
    EXPECT_EQ(count, 40001);
}

} // namespace

TEST(Files, LongBinaryFieldsReadWhole)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("velkan-fieldbytes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "t.mdb";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The blob holds a zero byte and 255, so reading it as text or stopping at zero would
        // show.
        const char* sql = "CREATE TABLE T (番号 INTEGER, 図 LONGBLOB, 名称 VARCHAR(20));"
                          "INSERT INTO T VALUES (1, x'00010203FF', 'a'), (2, NULL, 'b');";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    auto con = std::make_shared<ado::Connection>();
    con->Open(file.string());
    struct Case
    {
        int row;
        const char* field;
        long result;
        std::vector<std::uint8_t> bytes;
    };
    // The result is 0 for bytes read, -1 for a null field and 1 for a field that is not binary. In
    // the last two cases the caller's buffer keeps its content, the 9 put in beforehand.
    const std::vector<Case> cases = {
        {1, "図", 0, {0, 1, 2, 3, 255}},
        {2, "図", -1, {9}},
        {1, "名称", 1, {9}},
    };
    for (const Case& c : cases) {
        ado::Recordset rs;
        rs.Open("SELECT * FROM T WHERE 番号 = " + std::to_string(c.row), con);
        std::vector<std::uint8_t> bytes{9};
        EXPECT_EQ(cadcontrol::mod_File::gfGetFieldBytes(bytes, rs.Fields(c.field)), c.result) << c.row << c.field;
        EXPECT_EQ(bytes, c.bytes) << c.row << c.field;
    }
    // Each recordset has already gone out of scope with its loop pass; the connection closes
    // before its database file is removed.
    con->Close();
    std::filesystem::remove_all(folder);
}
