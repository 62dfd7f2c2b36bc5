// Writes the disk refuses, as the user meets them: the message that reports
// the failure says why (the disk is full, the folder may not be written),
// and a data folder that may not be written is reported at start-up.
//
// A full disk is a small tmpfs and a read-only folder a read-only bind
// mount; both need a machine where the test may mount (root with the
// capability). Without it a non-root run makes the folder read-only by its
// permissions, and the full disk is skipped: nothing else fills a volume
// without filling the machine's.

#include "DataFixture.h"
#include "TestSupport.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "forms/MsgBox.h"
#include "vb/Error.h"

#include <cerrno>
#include <fstream>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using coretest::makeDatabaseFile;

// A folder made into a volume of its own for one test, undone at the end.
class Volume
{
public:
    explicit Volume(fs::path dir) : m_dir(std::move(dir)) { fs::create_directories(m_dir); }
    ~Volume()
    {
        if (!m_file.empty())
            ::umount2(m_file.c_str(), MNT_DETACH);
        if (m_mounted)
            ::umount2(m_dir.c_str(), MNT_DETACH);
        if (m_chmodded)
            ::chmod(m_dir.c_str(), 0755);
    }
    // A tmpfs of `kib` KiB.
    bool tmpfs(int kib)
    {
        const std::string options = "size=" + std::to_string(kib) + "k";
        m_mounted = ::mount("tmpfs", m_dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
        return m_mounted;
    }
    // The folder as it is, bound over itself read-only; without the right to
    // mount, a non-root user gets a folder without write permission.
    bool readOnly()
    {
        if (::mount(m_dir.c_str(), m_dir.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            m_mounted = true;
            return ::mount(nullptr, m_dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                           nullptr) == 0;
        }
        if (::geteuid() == 0)
            return false;
        m_chmodded = ::chmod(m_dir.c_str(), 0555) == 0;
        return m_chmodded;
    }
    // The file `f` of the folder bound over itself read-only, the folder
    // left writable; without the right to mount, a non-root user gets a
    // file without write permission.
    bool readOnlyFile(const fs::path& f)
    {
        if (::mount(f.c_str(), f.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            m_file = f;
            return ::mount(nullptr, f.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        }
        return ::geteuid() != 0 && ::chmod(f.c_str(), 0444) == 0;
    }
    // Writes a file until the volume has no room left.
    void fill()
    {
        const int fd = ::open((m_dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }

private:
    fs::path m_dir;
    fs::path m_file; // bound read-only over itself
    bool m_mounted = false;
    bool m_chmodded = false;
};

class StorageFault : public coretest::CoreFixture
{
protected:
    void TearDown() override
    {
        if (Mod_DBIO::gAdoCon)
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
        Mod_DBIO::gAdoCon.reset();
        ado::clearStorageFault();
        coretest::CoreFixture::TearDown();
    }
    // The data file of the program folder: one table of long texts.
    fs::path makeDataFile()
    {
        const fs::path file = path("prog/DATA/出来ﾃﾞｰﾀ6.mdb");
        fs::create_directories(file.parent_path());
        coretest::layOutNeededFiles(file.parent_path());
        EXPECT_EQ(makeDatabaseFile(file, "CREATE TABLE T試験 (値 LONGTEXT);"
                                         "INSERT INTO T試験 VALUES ('前');"),
                  "");
        return file;
    }
    static std::string stored(const fs::path& file)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        std::string r;
        if (sqlite3_prepare_v2(db, "SELECT 値 FROM T試験", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return r;
    }
    // A value typed and stored the way entry forms store one, reported as
    // they report a failure.
    void typeValue()
    {
        auto& con = Mod_DBIO::gAdoCon;
        Mod_DBIO::gfBeginTrans(con);
        const long status = Mod_DBIO::gfExecuteSQL(
            "UPDATE T試験 SET 値 = '" + std::string(256 * 1024, 'x') + "'", con);
        if (status == 0 && Mod_DBIO::gfCommitTrans(con) == 0)
            return;
        Mod_DBIO::gfRollbackTrans(con);
        forms::gfMsgError("更新に失敗しました", forms::applicationTitle());
    }
};

TEST_F(StorageFault, TheFailureMessageSaysWhyTheDiskRefusedTheWrite)
{
    const fs::path data = path("prog/DATA");
    struct Case
    {
        const char* name;
        std::function<bool(Volume&)> make; // after the data file is in place
        std::string cause;
    };
    const Case cases[] = {
        {"disk full",
         [](Volume& v) {
             v.fill();
             return true;
         },
         "原因：ディスクの空き容量が不足しています（" + data.string() + "）。"},
        {"read-only folder", [](Volume& v) { return v.readOnly(); },
         "原因：書き込みの権限がありません（" + data.string() + "）。"},
        // The folder may be written: the file is named (it was once told as
        // a folder that may not be written).
        {"read-only data file in a writable folder",
         [&](Volume& v) { return v.readOnlyFile(data / "出来ﾃﾞｰﾀ6.mdb"); },
         "原因：ファイルに書き込む権限がありません（" + (data / "出来ﾃﾞｰﾀ6.mdb").string() + "）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        Volume volume(data);
        if (c.cause.find("ディスク") != std::string::npos && !volume.tmpfs(512)) {
            std::cout << "[ SKIPPED  ] " << c.name << ": this machine does not let the test mount\n";
            continue;
        }
        const fs::path file = makeDataFile();
        if (!c.make(volume)) {
            std::cout << "[ SKIPPED  ] " << c.name << ": this machine does not let the test mount\n";
            continue;
        }
        ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, file.string()), 0);
        prompter.clear();
        typeValue();
        ASSERT_EQ(prompter.questions().size(), 1u);
        EXPECT_EQ(prompter.last()->text, forms::gfCenterMessage("更新に失敗しました\r\n" + c.cause));
        EXPECT_EQ(stored(file), "前");
        // The cause goes with the message that reported it: a later message
        // says only its own text.
        forms::gfMsgError("印刷に失敗しました", forms::applicationTitle());
        EXPECT_EQ(prompter.last()->text, forms::gfCenterMessage("印刷に失敗しました"));
        Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    }
}

// A page inside the data file that is damaged (the file opens, a read of
// the rows on that page fails): the failure message says the file is
// damaged and names it.
TEST_F(StorageFault, AReadOfADamagedPageSaysTheFileIsDamaged)
{
    const fs::path file = makeDataFile();
    ASSERT_EQ(makeDatabaseFile(file, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                     "WHERE i < 300) INSERT INTO T試験 SELECT printf('%.800c', 'x') "
                                     "FROM n;"),
              "");
    {
        // The type byte of a page well inside the table's rows.
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        unsigned char size[2];
        bytes.seekg(16);
        bytes.read(reinterpret_cast<char*>(size), 2);
        const std::streamoff pageSize = (size[0] << 8) | size[1];
        bytes.seekp(pageSize * 20);
        bytes.put('\x7f');
    }
    ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, file.string()), 0);
    // Every message that says something could not be done gets the cause,
    // not only those that say "失敗": the job's tree and the lists of jobs
    // read from a damaged page once said only that the file would not open.
    const char* const texts[] = {
        "明細データ取得に失敗しました\r\n処理を中止します",
        "出来形ＤＢが開けません。\r\ngfLoadReportTree : -2147467259",
        "事業一覧を読み込めません。\r\nJobListDialog : -2147467259",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        prompter.clear();
        long status = 0;
        Mod_DBIO::AdoRecordset rs;
        try {
            status = Mod_DBIO::gfOpenRecordset(rs, "SELECT 値 FROM T試験", Mod_DBIO::gAdoCon);
            while (status == 0 && !rs->eof())
                rs->MoveNext();
        } catch (const vb::Error& e) {
            status = e.number();
        }
        rs.reset();
        ASSERT_NE(status, 0) << "the damaged page was read";
        forms::gfMsgWarning(text, "DBエラー");
        ASSERT_EQ(prompter.questions().size(), 1u);
        EXPECT_EQ(prompter.last()->text,
                  forms::gfCenterMessage(std::string(text) + "\r\n原因：ファイルが壊れています（" +
                                         file.string() + "）。\r\n壊れている表：T試験"));
    }
    // A message that reports no failure says nothing of an earlier one.
    ado::noteStorageFault(ado::StorageFault::Damaged, file.string());
    forms::gfMsgInfo("バックアップデータ回復を中止します。", "バックアップ回復");
    EXPECT_EQ(prompter.last()->text, forms::gfCenterMessage("バックアップデータ回復を中止します。"));
}

// A write that succeeds after a refused one takes the refusal's cause away.
TEST_F(StorageFault, ASuccessfulWriteForgetsAnEarlierRefusal)
{
    ado::noteStorageFault(ado::StorageFault::DiskFull, "/somewhere/file");
    Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, makeDataFile().string());
    ASSERT_EQ(Mod_DBIO::gfExecuteSQL("UPDATE T試験 SET 値 = '後'", Mod_DBIO::gAdoCon), 0);
    forms::MsgBox("更新に失敗しました", forms::vbCritical);
    EXPECT_EQ(prompter.last()->text, "更新に失敗しました");
}

// Start-up opens a data folder that may not be written (jobs can still be
// read and printed) and says at once that nothing typed can be kept.
TEST_F(StorageFault, AReadOnlyDataFolderIsReportedAtStartUp)
{
    class Connection : public Mod_Main::IDataConnection
    {
    public:
        long open(const std::string&) override { return 0; }
        long close() override { return 0; }
    } connection;
    Mod_Main::setDataConnection(&connection);
    const fs::path data = path("prog/DATA");
    Volume volume(data);
    makeDataFile();
    prompter.answer(forms::vbYes); // go on without the photo link
    ASSERT_TRUE(Mod_Main::gfInitialize());
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_EQ(prompter.questions()[0].text.find("データフォルダに書き込めない"), std::string::npos)
        << "a writable folder is not reported";

    if (!volume.readOnly())
        GTEST_SKIP() << "this machine does not let the test mount";
    prompter.clear();
    prompter.answer(forms::vbYes); // go on without the photo link
    EXPECT_TRUE(Mod_Main::gfInitialize());
    ASSERT_GE(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text,
              forms::gfCenterMessage("データフォルダに書き込めないため、入力した内容を保存できません。\r\n"
                                     "原因：書き込みの権限がありません（" +
                                     data.string() + "）。"));
    EXPECT_EQ(prompter.questions()[0].title, "起動処理");
    EXPECT_EQ(prompter.questions()[0].style, forms::vbExclamation);
}

// A data file that may not be written in a folder that may is named at the
// start, as the refusals of later writes name it.
TEST_F(StorageFault, AReadOnlyDataFileIsNamedAtStartUp)
{
    class Connection : public Mod_Main::IDataConnection
    {
    public:
        long open(const std::string&) override { return 0; }
        long close() override { return 0; }
    } connection;
    Mod_Main::setDataConnection(&connection);
    const fs::path data = path("prog/DATA");
    Volume volume(data);
    const fs::path file = makeDataFile();
    if (!volume.readOnlyFile(file))
        GTEST_SKIP() << "this machine does not let the test mount";
    prompter.answer(forms::vbYes); // go on without the photo link
    EXPECT_TRUE(Mod_Main::gfInitialize());
    ASSERT_GE(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text,
              forms::gfCenterMessage("データファイルに書き込めないため、入力した内容を保存できません。\r\n"
                                     "原因：ファイルに書き込む権限がありません（" +
                                     file.string() + "）。"));
    EXPECT_EQ(prompter.questions()[0].title, "起動処理");
}

} // namespace
