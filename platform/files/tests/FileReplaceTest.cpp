/*
 * Runs the replacing functions on real files in throwaway folders and checks what is left on disk
 * afterwards. Failures are provoked through the shared fault record or a read-only mode, table row
 * by table row. Besides the contents, the tests compare the folder's whole list of names, which
 * exposes a forgotten backup or work file. Each table of failures is followed by successful writes
 * with no fault set.
 */
#include "files/FileReplace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh folder for each instance, removed with its contents when the scope ends, even if an
// ASSERT leaves the test early.
struct Folder
{
    fs::path path;
    Folder()
    {
        // mkdtemp writes the chosen letters over the X's, so it needs a string it may change.
        std::string t = (fs::temp_directory_path() / "files-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~Folder() { fs::remove_all(path); }
    std::string at(const char* name) const { return (path / name).string(); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> n;
        // The iterator also yields names starting with a dot, so hidden work files are seen.
        for (const auto& e : fs::directory_iterator(path))
            n.push_back(e.path().filename().string());
        // Folder order is unspecified; sorting lets the list be compared with a fixed one.
        std::sort(n.begin(), n.end());
        return n;
    }
};

std::string read(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The faults outlive a test, so they are cleared on every way out of it; otherwise the next test
// would inherit them.
struct FaultsOff
{
    ~FaultsOff() { files::setReplaceFaultsForTests({}); }
};

} // namespace

TEST(FileReplace, BackupNames)
{
    // The rows with "/d.v2" and "C:\d.x" have a dot only in the folder, which must not be taken
    // for the start of an extension.
    struct Row
    {
        const char* target;
        const char* backup;
    } rows[] = {{"/d/plan.QXC", "/d/plan.Pha"},   {"/d/plan", "/d/plan.Pha"},   {"/d.v2/plan", "/d.v2/plan.Pha"},
                {"/d/a.b.prs", "/d/a.b.Pha"},     {"plan", "plan.Pha"},         {"C:\\d.x\\plan", "C:\\d.x\\plan.Pha"}};
    for (const Row& r : rows)
        EXPECT_EQ(files::backupNameOf(r.target), r.backup) << r.target;

    Folder f;
    // With the plain name and number 2 both taken, the search has to stop at 3.
    write(f.at("plan.Pha"), "mine");
    write(f.at("plan(2).Pha"), "mine too");
    EXPECT_EQ(files::freeBackupNameOf(f.at("plan.QXC")), f.at("plan(3).Pha"));
}

// Each failure leaves the old file under its name, the user's own backup-named
// file untouched, and no temporary file.
TEST(FileReplace, FailuresKeepTheOldFile)
{
    FaultsOff off;
    // The fault pair is the byte count at which writing fails, then whether the rename fails. Of
    // the 13 new bytes, 0 lets none through and 3 lets three through; -1 leaves writing alone.
    struct Row
    {
        const char* name;
        files::ReplaceFaults faults;
        bool readOnly;
    } rows[] = {{"write fails at once", {0, false}, false},
                {"write fails midway", {3, false}, false},
                {"rename fails", {-1, true}, false},
                {"read-only target", {}, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Folder f;
        write(f.at("plan.QXC"), "old");
        // This occupies the first backup name, so in the rename row the old file goes to
        // "plan(2).Pha" and must come back from there.
        write(f.at("plan.Pha"), "mine");
        if (r.readOnly)
            ::chmod(f.at("plan.QXC").c_str(), 0444);
        files::setReplaceFaultsForTests(r.faults);
        EXPECT_NE(files::replaceFile(f.at("plan.QXC"), "the new bytes"), 0);
        files::setReplaceFaultsForTests({});
        EXPECT_EQ(read(f.at("plan.QXC")), "old");
        EXPECT_EQ(read(f.at("plan.Pha")), "mine");
        // Neither "plan(2).Pha" nor a work file may remain.
        EXPECT_EQ(f.names(), (std::vector<std::string>{"plan.Pha", "plan.QXC"}));
    }

    Folder f;
    write(f.at("plan.QXC"), "old");
    ::chmod(f.at("plan.QXC").c_str(), 0640);
    EXPECT_EQ(files::replaceFile(f.at("plan.QXC"), "new"), 0);
    EXPECT_EQ(read(f.at("plan.QXC")), "new");
    EXPECT_EQ(f.names(), std::vector<std::string>{"plan.QXC"});
    struct stat st;
    ASSERT_EQ(::stat(f.at("plan.QXC").c_str(), &st), 0);
    // Under the common umask 022 a new file would get 0644, so 0640 shows that the mode was
    // carried over.
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the new file keeps the old one's permissions";
    // With no old file there is nothing to back up and no mode to copy.
    EXPECT_EQ(files::replaceFile(f.at("fresh.QXC"), "made"), 0);
    EXPECT_EQ(read(f.at("fresh.QXC")), "made");
}

// A whole-file write that fails at any step leaves the name as it was (the
// old file, or no file) and no work file; one that succeeds keeps the old
// file's permissions and leaves no backup.
TEST(FileReplace, WholeFileWritesAreAllOrNothing)
{
    FaultsOff off;
    // `older` decides whether a file exists beforehand; without one, a failed write must leave the
    // folder empty.
    struct Row
    {
        const char* name;
        files::ReplaceFaults faults;
        bool older;
    } rows[] = {{"write fails at once", {0, false}, false},
                {"write fails midway, no older file", {3, false}, false},
                {"write fails midway over an older file", {3, false}, true},
                {"rename fails", {-1, true}, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Folder f;
        if (r.older)
            write(f.at("sheet.PDF"), "old");
        files::setReplaceFaultsForTests(r.faults);
        // The injected rename failure is EIO, which maps to 75; the write faults answer ENOSPC,
        // which maps to 61.
        EXPECT_EQ(files::writeWholeFile(f.at("sheet.PDF"), "the new bytes"), r.faults.failRename ? 75 : 61);
        files::setReplaceFaultsForTests({});
        EXPECT_EQ(f.names(), r.older ? std::vector<std::string>{"sheet.PDF"} : std::vector<std::string>{});
        if (r.older)
            EXPECT_EQ(read(f.at("sheet.PDF")), "old");
    }

    Folder f;
    write(f.at("sheet.PDF"), "old");
    ::chmod(f.at("sheet.PDF").c_str(), 0640);
    EXPECT_EQ(files::writeWholeFile(f.at("sheet.PDF"), "new"), 0);
    EXPECT_EQ(read(f.at("sheet.PDF")), "new");
    EXPECT_EQ(f.names(), std::vector<std::string>{"sheet.PDF"});
    struct stat st;
    ASSERT_EQ(::stat(f.at("sheet.PDF").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The work file cannot be created in a missing folder, and that ENOENT comes back as 76.
    EXPECT_EQ(files::writeWholeFile(f.at("no such folder/a.PDF"), "x"), 76);
}
