#include "files/WorkFiles.h"
#include "files/FileReplace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Folder
{
    fs::path path;
    Folder()
    {
        std::string t = (fs::temp_directory_path() / "workfiles-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~Folder() { fs::remove_all(path); }
    std::string at(const std::string& name) const { return (path / name).string(); }
    void put(const std::string& name) const { std::ofstream(at(name)) << "x"; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(path))
            n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
};

// A child process that runs until it is ended; its number.
pid_t startChild()
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::pause();
        ::_exit(0);
    }
    return pid;
}

void endChild(pid_t pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

void age(const std::string& path, std::chrono::seconds by)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - by);
}

// The machine part of this program's work-file names.
std::string myTag(const Folder& f)
{
    std::string made;
    EXPECT_EQ(files::makeWorkFile(f.path.string(), made), 0);
    const std::string name = fs::path(made).filename().string();
    fs::remove(made);
    return name.substr(13, 8);
}

} // namespace

TEST(WorkFiles, OnlyTheProgramsOwnNamesAreWorkFiles)
{
    struct Row
    {
        const char* name;
        const char* base; // empty: not a work file
    };
    const Row rows[] = {
        {".velkan-work-0a1b2c3d-4242-aZ09xY", ".velkan-work-0a1b2c3d-4242-aZ09xY"},
        {".velkan-work-0a1b2c3d-4242-aZ09xY-journal", ".velkan-work-0a1b2c3d-4242-aZ09xY"},
        {".velkan-work-0a1b2c3d-4242-aZ09xY-wal", ".velkan-work-0a1b2c3d-4242-aZ09xY"},
        {".velkan-work-0a1b2c3d-4242-aZ09xY-shm", ".velkan-work-0a1b2c3d-4242-aZ09xY"},
        {".velkan-work-0a1b2c3d-1-000000", ".velkan-work-0a1b2c3d-1-000000"},
        // What a user or another program could have named a file.
        {"velkan-work-0a1b2c3d-4242-aZ09xY", ""},
        {".velkan-work-0a1b2c3d-4242-aZ09xY.mdb", ""},
        {".velkan-work-0a1b2c3d-4242-aZ09xY-journal-journal", ""},
        {".velkan-work-0a1b2c3d-4242-aZ09x", ""},
        {".velkan-work-0a1b2c3d-4242-aZ09xY7", ""},
        {".velkan-work-0A1B2C3D-4242-aZ09xY", ""},
        {".velkan-work-0a1b2c3-4242-aZ09xY", ""},
        {".velkan-work-0a1b2c3d-04242-aZ09xY", ""},
        {".velkan-work-0a1b2c3d--aZ09xY", ""},
        {".velkan-work-0a1b2c3d-12345678901-aZ09xY", ""},
        {".velkan-work-0a1b2c3d-4242-aZ0_xY", ""},
        {".velkan-aZ09xY", ""},
        {".velkan-work-notes.txt", ""},
        {"出来ﾃﾞｰﾀ6.mdb", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(files::workFileOf(row.name), row.base) << row.name;
}

TEST(WorkFiles, MadeFilesGetTheModeOfAnOrdinaryNewFile)
{
    Folder f;
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077)}) {
        const mode_t before = ::umask(mask);
        std::string made;
        const int rc = files::makeWorkFile(f.path.string(), made);
        std::ofstream(f.at("ordinary")) << "x";
        ::umask(before);
        ASSERT_EQ(rc, 0);
        struct stat mine, ordinary;
        ASSERT_EQ(::stat(made.c_str(), &mine), 0);
        ASSERT_EQ(::stat(f.at("ordinary").c_str(), &ordinary), 0);
        EXPECT_EQ(mine.st_mode & 07777, 0666 & ~mask) << std::oct << mask;
        EXPECT_EQ(mine.st_mode & 07777, ordinary.st_mode & 07777) << std::oct << mask;
        EXPECT_EQ(mine.st_size, 0);
        EXPECT_FALSE(files::workFileOf(fs::path(made).filename().string()).empty());
        fs::remove(made);
        fs::remove(f.at("ordinary"));
    }
}

TEST(WorkFiles, OnlyFilesOfEndedProgramsAreRemoved)
{
    Folder f;
    const std::string tag = myTag(f);
    const std::string other = tag == "00000000" ? "00000001" : "00000000";
    const pid_t running = startChild();
    const pid_t ended = startChild();
    endChild(ended);
    const pid_t reused = startChild(); // runs now, its number's file is older
    const auto name = [](const std::string& t, long pid, const char* letters = "Ab12Cd") {
        return ".velkan-work-" + t + "-" + std::to_string(pid) + "-" + letters;
    };

    std::string mine;
    ASSERT_EQ(files::makeWorkFile(f.path.string(), mine), 0);
    const std::string mineName = fs::path(mine).filename().string();
    f.put(mineName + "-journal");
    f.put(name(tag, running));
    f.put(name(tag, running) + "-wal");
    f.put(name(tag, ended));
    f.put(name(tag, ended) + "-journal");
    f.put(name(tag, ended) + "-wal");
    f.put(name(tag, ended) + "-shm");
    f.put(name(tag, reused));
    age(f.at(name(tag, reused)), std::chrono::hours(1));
    f.put(name(other, ended));                 // another machine, lately touched
    f.put(name(other, running) + "-journal");  // another machine, two days old
    age(f.at(name(other, running) + "-journal"), std::chrono::hours(48));
    f.put(name(tag, ended).substr(1));         // the user's files
    f.put(".velkan-Ab12Cd");
    f.put(name(tag, ended) + ".mdb");
    fs::create_directory(f.at(name(tag, ended, "Zz99Zz")));

    EXPECT_EQ(files::removeStaleWorkFiles(f.path.string()), 6);
    std::vector<std::string> kept = {
        mineName,
        mineName + "-journal",
        name(tag, running),
        name(tag, running) + "-wal",
        name(other, ended),
        name(tag, ended).substr(1),
        ".velkan-Ab12Cd",
        name(tag, ended) + ".mdb",
        name(tag, ended, "Zz99Zz"),
    };
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(f.names(), kept);

    // A later work file in the folder sweeps it first: the running copy's
    // file goes once that copy has ended.
    endChild(running);
    endChild(reused);
    std::string next;
    ASSERT_EQ(files::makeWorkFile(f.path.string(), next), 0);
    EXPECT_FALSE(fs::exists(f.at(name(tag, running))));
    EXPECT_FALSE(fs::exists(f.at(name(tag, running) + "-wal")));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(next));
}

// A killed copy whose parent has not reaped it yet (a zombie) still has its
// process number; its work files go at the first sweep all the same.
TEST(WorkFiles, FilesOfAZombieMakerAreRemoved)
{
    Folder f;
    const std::string tag = myTag(f);
    const pid_t zombie = ::fork();
    ASSERT_GE(zombie, 0);
    if (zombie == 0)
        ::_exit(0);
    // Wait until it has ended, without reaping it.
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, id_t(zombie), &info, WEXITED | WNOWAIT), 0);
    ASSERT_EQ(::kill(zombie, 0), 0); // still answers to its number
    const std::string name = ".velkan-work-" + tag + "-" + std::to_string(zombie) + "-Zm12Bi";
    f.put(name);
    f.put(name + "-journal");

    EXPECT_EQ(files::removeStaleWorkFiles(f.path.string()), 2);
    EXPECT_TRUE(f.names().empty());
    ::waitpid(zombie, nullptr, 0);
}

// A save beside a file goes through a work file, so what a killed save left
// there is swept by the next one and nothing else of the folder is touched.
TEST(WorkFiles, ASaveSweepsWhatAKilledSaveLeft)
{
    Folder f;
    const std::string tag = myTag(f);
    const pid_t ended = startChild();
    endChild(ended);
    const std::string left = ".velkan-work-" + tag + "-" + std::to_string(ended) + "-Ab12Cd";
    f.put(left);
    f.put("other.PDF");

    ASSERT_EQ(files::replaceFile(f.at("sheet.PDF"), "new bytes"), 0);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"other.PDF", "sheet.PDF"}));
}

// A run killed while it wrote into a folder the user chose leaves its work
// files there; the next start sweeps every folder work files were made in
// (and the remembered output and backup folders), removing only the
// program's own stale work files, and forgets the folders found clean.
TEST(WorkFiles, TheStartSweepsTheFoldersWorkFilesWereMadeIn)
{
    Folder program, chosen, remembered, clean;
    const std::string list = program.at("workfolders.lst");
    const std::string tag = myTag(program);
    ASSERT_EQ(files::useWorkFolderList(list, {}), 0);

    // This run makes work files in two folders, then "is killed": the files
    // stay, named after a process that has ended.
    const pid_t ended = startChild();
    endChild(ended);
    const std::string left = ".velkan-work-" + tag + "-" + std::to_string(ended) + "-Ab12Cd";
    std::string made;
    for (const Folder* f : {&chosen, &clean}) {
        ASSERT_EQ(files::makeWorkFile(f->path.string(), made), 0);
        fs::remove(made);
    }
    chosen.put(left);
    chosen.put(left + "-journal");
    chosen.put("sheet.PDF");
    chosen.put(".velkan-work-notours");
    remembered.put(left);
    remembered.put("backup.mdb");
    const pid_t running = startChild();
    const std::string live = ".velkan-work-" + tag + "-" + std::to_string(running) + "-Zz99Yy";
    clean.put(live);

    // The next start.
    EXPECT_EQ(files::useWorkFolderList(list, {remembered.path.string(), ""}), 3);
    EXPECT_EQ(chosen.names(), (std::vector<std::string>{".velkan-work-notours", "sheet.PDF"}));
    EXPECT_EQ(remembered.names(), std::vector<std::string>{"backup.mdb"});
    EXPECT_EQ(clean.names(), std::vector<std::string>{live}) << "a running program's file stays";
    // Only the folder still holding a work file stays listed.
    std::ifstream in(list);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, fs::canonical(clean.path).string() + "\n");
    endChild(running);
    EXPECT_EQ(files::useWorkFolderList(list, {}), 1);
    // No list from here on in the other tests of this program.
    EXPECT_EQ(files::useWorkFolderList("", {}), 0);
}
