/*
 * Checks the file services of Mod_File on real files in the fixture's folder: loading and saving
 * bytes, look-ups, numbered handles, deleting, copying and drive checks. The services report
 * through status codes, mostly 0, -1 or a vb error number, and the tests pin which failure gives
 * which code. Copying and drive checks also tell the user, so those tests read the questions that
 * prompter recorded.
 */
#include "TestSupport.h"
#include "core/Mod_File.h"
#include "vb/Error.h"
#include "forms/MsgBox.h"

#include <QFileInfo>

using namespace coretest;
using namespace Mod_File;

namespace {
class FileServices : public CoreFixture
{
protected:
    QString q(const std::string& name) const { return QString::fromStdString(path(name)); }
};
} // namespace

TEST_F(FileServices, LoadAndSaveBytes)
{
    Bytes bytes = {9, 9};
    writeFile(q("empty.dxf"), "");
    // An empty file gives -1 while a missing one gives a vb error, so a caller can tell them
    // apart.
    EXPECT_EQ(gfLoadFileBytes(bytes, path("empty.dxf")), -1);
    EXPECT_EQ(bytes, (Bytes{9, 9})); // untouched
    EXPECT_EQ(gfLoadFileBytes(bytes, path("missing.dxf")), vb::ErrFileNotFound);

    writeFile(q("d/1_2.DXF"), "a much longer old content");
    // Three bytes replace 25, so writing over the start without shortening the file would leave 22
    // old bytes behind.
    ASSERT_EQ(gfSaveFileBytes(Bytes{'n', 'e', 'w'}, path("d"), "1_2.DXF"), 0);
    EXPECT_EQ(readFile(q("d/1_2.DXF")), "new"); // no old tail
    EXPECT_EQ(gfLoadFileBytes(bytes, path("d/1_2.DXF")), 0);
    EXPECT_EQ(bytes, (Bytes{'n', 'e', 'w'}));
    // Nothing but the target is left in the folder.
    EXPECT_EQ(QDir(q("d")).entryList(QDir::Files | QDir::Hidden), QStringList{"1_2.DXF"});
}

TEST_F(FileServices, FailedSaveKeepsTheOldFile)
{
    // A folder in the way: the write fails and nothing is lost.
    QDir().mkpath(q("d/target.DXF"));
    EXPECT_EQ(gfSaveFileBytes(Bytes{1}, path("d"), "target.DXF"), vb::ErrPathFileAccess);
    EXPECT_TRUE(QFileInfo(q("d/target.DXF")).isDir());
    // A missing folder is reported and not created, with another code than a target that cannot be
    // replaced.
    EXPECT_EQ(gfSaveFileBytes(Bytes{1}, path("nofolder"), "x.DXF"), vb::ErrPathNotFound);
}

TEST_F(FileServices, LookUps)
{
    writeFile(q("d/A.DXF"), "x");
    struct Row
    {
        const char* name;
        std::string path;
        int attributes;
        long expected;
    };
    // The result is 0 for found and -1 for not found. The attribute decides what counts: "d" is
    // not found as a file, while "d/" with vbDirectory is.
    const Row rows[] = {
        {"file", path("d/A.DXF"), vbNormal, 0},
        {"name ignores case", path("d/a.dxf"), vbNormal, 0},
        {"wildcard", path("d/*.DXF"), vbNormal, 0},
        {"missing", path("d/B.DXF"), vbNormal, -1},
        {"folder as file", path("d"), vbNormal, -1},
        {"folder inside", path("d/"), vbDirectory, 0},
        {"empty folder finds itself", path("prog/TEMP/"), vbDirectory, 0},
        {"missing folder", path("nothing/"), vbDirectory, -1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(gfNotExistFile(row.path, row.attributes), row.expected) << row.name;
    // A hit returns the folder and name joined into one path, a miss an empty string.
    EXPECT_EQ(gfFindFile(path("d"), "A.DXF"), path("d/A.DXF"));
    EXPECT_EQ(gfFindFile(path("d"), "B.DXF"), "");
    EXPECT_EQ(gfFindFile(path(""), "d"), ""); // a folder is no file
}

TEST_F(FileServices, HandlesAndKill)
{
    long out = 0, in = 0;
    // Mode 1 opens for writing and creates the file; mode 0, used further down, reads and needs an
    // existing file.
    ASSERT_EQ(gfOpenFileHandle(out, path("h.txt"), 1, false), 0);
    std::fputs("abc", gfFileStream(out));
    EXPECT_EQ(gfFileClose(out), 0);
    // The first close gives the number up, so a second close of it is an error.
    EXPECT_EQ(gfFileClose(out), vb::ErrBadFileNameOrNumber);
    ASSERT_EQ(gfOpenFileHandle(out, path("h.txt"), 1, true), 0); // binary write keeps the content
    ASSERT_EQ(gfOpenFileHandle(in, path("h.txt"), 0, false), 0);
    // Both handles are open on the same file at this point, so their numbers must differ.
    EXPECT_NE(in, out);
    gfFileClose(out);
    gfFileClose(in);
    EXPECT_EQ(readFile(q("h.txt")), "abc");
    long none = 42;
    // Mode 3 returns 0 without opening anything, so a 0 alone does not prove that the handle was
    // set.
    EXPECT_EQ(gfOpenFileHandle(none, path("h.txt"), 3, false), 0);
    EXPECT_EQ(none, 42); // nothing opened
    EXPECT_EQ(gfOpenFileHandle(in, path("missing.txt"), 0, false), vb::ErrFileNotFound);
    EXPECT_EQ(gfFileKill(path("h.txt")), 0);
    EXPECT_EQ(gfFileKill(path("h.txt")), vb::ErrFileNotFound);
}

TEST_F(FileServices, CopyMessages)
{
    writeFile(q("src.mdb"), "data");
    EXPECT_EQ(gfFileCopy(path("src.mdb"), path("copy.mdb")), 0);
    EXPECT_EQ(readFile(q("copy.mdb")), "data");
    EXPECT_TRUE(prompter.questions().empty());

    struct Row
    {
        const char* name;
        std::string from, to;
        long status;
        const char* message;
    };
    const Row rows[] = {
        {"source missing", path("none.mdb"), path("x.mdb"), vb::ErrFileNotFound,
         "ファイルコピーに失敗しました。"},
        {"folder missing", path("src.mdb"), path("no/x.mdb"), vb::ErrPathNotFound,
         "ファイルコピーに失敗しました。"},
    };
    for (const auto& row : rows) {
        // Cleared for each row, so that the count of one message belongs to this copy.
        prompter.clear();
        EXPECT_EQ(gfFileCopy(row.from, row.to), row.status) << row.name;
        ASSERT_EQ(prompter.questions().size(), 1u) << row.name;
        EXPECT_EQ(prompter.questions()[0].text, row.message) << row.name;
        EXPECT_EQ(prompter.questions()[0].style, 48) << row.name;
        EXPECT_EQ(prompter.questions()[0].title, forms::applicationTitle()) << row.name;
    }
}

TEST_F(FileServices, Drives)
{
    struct Row
    {
        const char* fs;
        const char* device;
        DriveType type;
    };
    // The type follows from the file system name and the device together: both disc formats on
    // /dev/sr0 are a CD-ROM, and two empty strings give dtUnknown.
    const Row rows[] = {
        {"ext4", "/dev/nvme0n1p2", dtFixed}, {"nfs4", "srv:/x", dtNetwork},
        {"cifs", "//srv/x", dtNetwork},      {"iso9660", "/dev/sr0", dtCDRom},
        {"udf", "/dev/sr0", dtCDRom},        {"tmpfs", "tmpfs", dtRamDisk},
        {"vfat", "/dev/sdb1", dtRemovable},  {"", "", dtUnknown},
    };
    for (const auto& row : rows)
        EXPECT_EQ(driveTypeOf(row.fs, row.device), row.type) << row.fs;

    EXPECT_EQ(gfCheckDrive(path("")), 0);
    // A path below the volume that does not exist yet is checked on its volume.
    EXPECT_EQ(gfCheckPathDrive(path("BACKUP/X")), 0);
    EXPECT_TRUE(prompter.questions().empty());
    // Unlike gfCheckPathDrive above, gfCheckDrive does not accept a path that is missing, and it
    // tells the user.
    EXPECT_EQ(gfCheckDrive(path("nothing")), -1);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "指定されたドライブが存在しません。");
    EXPECT_EQ(prompter.questions()[0].style, 64);
}
