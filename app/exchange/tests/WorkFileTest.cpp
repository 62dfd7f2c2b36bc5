// The files the exchange makes: the permissions of an ordinary new file of
// the user, whatever the file they were copied from had; and the hidden
// files a killed run left in a folder go before the next file is made there.

#include "ExchangeFixture.h"

#include "exchange/ExchangeFiles.h"
#include "exchange/mod_BackUpUtil.h"
#include "files/WorkFiles.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace exchangetest {
namespace {

using namespace mod_BackUpUtil;

unsigned modeOf(const fs::path& f)
{
    struct stat st;
    return ::stat(f.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A work-file name as a run of this machine that has ended leaves it.
std::string leftoverName(const fs::path& folder)
{
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    std::string probe;
    EXPECT_EQ(files::makeWorkFile(folder.string(), probe), 0);
    const std::string name = fs::path(probe).filename().string();
    fs::remove(probe);
    return name.substr(0, 22) + std::to_string(ended) + "-Kz81Mq";
}

void leave(const fs::path& folder, const std::string& name)
{
    for (const char* suffix : {"", "-journal"})
        writeBytes(folder / (name + suffix), std::string(4096, 'x'));
}

using WorkFileTest = ExchangeTest;

TEST_F(WorkFileTest, MadeFilesHaveTheModeOfAnOrdinaryNewFile)
{
    // Sources readable by their owner only: the made files do not take it.
    fs::permissions(dataFile, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    fs::permissions(data / "ExportTemplate.mdb", fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    for (const mode_t mask : {mode_t(022), mode_t(027)}) {
        SCOPED_TRACE(mask);
        const mode_t before = ::umask(mask);
        const unsigned ordinary = 0666 & ~mask;
        ASSERT_EQ(gfBackupAllData(backups.string()), 0);
        EXPECT_EQ(modeOf(backups / kBackupFile), ordinary);
        ASSERT_EQ(exchange::writeFromTemplate((backups / "exported.mdb").string(),
                                              [](ado::Connection&) { return 0L; }),
                  0);
        EXPECT_EQ(modeOf(backups / "exported.mdb"), ordinary);
        fs::permissions(backups / kBackupFile, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace);
        ASSERT_EQ(gfRestoreAllData((backups / kBackupFile).string()).status, raRestored);
        EXPECT_EQ(modeOf(dataFile), ordinary);
        ::umask(before);
        fs::remove(backups / kBackupFile);
        fs::remove(backups / "exported.mdb");
    }
}

TEST_F(WorkFileTest, LeftoversOfAKilledRunGoBeforeTheNextFileIsMadeThere)
{
    const std::string inBackups = leftoverName(backups);
    const std::string inData = leftoverName(data);
    leave(backups, inBackups);
    leave(data, inData);
    // The user's own hidden file of a like name stays.
    writeBytes(backups / ".velkan-Kz81Mq", "mine");

    ASSERT_EQ(gfBackupAllData(backups.string()), 0);
    EXPECT_EQ(namesIn(backups), (std::set<std::string>{kBackupFile, ".velkan-Kz81Mq"}));
    ASSERT_EQ(gfRestoreAllData((backups / kBackupFile).string()).status, raRestored);
    EXPECT_EQ(namesIn(data), (std::set<std::string>{"出来ﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}));
}

} // namespace
} // namespace exchangetest
