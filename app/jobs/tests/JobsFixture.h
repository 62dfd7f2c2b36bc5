/*
 * Sets up and clears away the surroundings in which the job tests run. SetUp builds an SQLite file
 * from two schema scripts, opens it as the global connection and registers the fixture's own node
 * list, sheet records and prompter with the modules under test. TearDown takes the registrations
 * back first, then closes the connections, then removes the folder. The connection, the open job
 * and the photo settings are globals, so each test has to start by resetting them. Tests fill the
 * list, call a module and compare the tables as text through rows and snapshot.
 */
#pragma once

// A data file with the core and job tables and one test sheet table, a
// photo database of either layout, a job node list and sheet records that
// write the test sheet table, in a private temporary folder. Message boxes
// go to a scripted prompter.

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_ValCheck.h"
#include "forms/ScriptedPrompter.h"
#include "jobs/JobsHost.h"
#include "jobs/modJob.h"
#include "jobs/modPhotoLink.h"

#include "forms/TestApplication.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

namespace jobstest {

namespace fs = std::filesystem;

inline QApplication* guiApp() { return &forms::testApplication(); }

// A file that cannot be opened yields an empty string, not an error, so a missing schema shows up
// later, at the first statement that needs one of its tables.
inline std::string readText(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The job node list as the main window keeps it: a ring over an array
// numbered from 1.
class RingList : public JobsHost::IJobNodeList
{
public:
    int head() const override { return m_nodes.empty() ? -1 : 1; }
    // The last node leads back to 1, so a walk has to stop when it meets head again: with 3 nodes,
    // next(2) is 3 and next(3) is 1.
    int next(int index) const override
    {
        return index >= static_cast<int>(m_nodes.size()) ? 1 : index + 1;
    }
    // Index 1 is element 0 of the vector; at throws std::out_of_range for 0, for the -1 that head
    // gives on an empty list and for numbers past the end.
    JobsHost::TreeNodeData get(int index) const override { return m_nodes.at(index - 1); }
    void set(int index, const JobsHost::TreeNodeData& node) override
    {
        m_nodes.at(index - 1) = node;
    }
    void clear() override { m_nodes.clear(); }
    int newNode() override
    {
        m_nodes.emplace_back();
        return static_cast<int>(m_nodes.size());
    }
    // Tests edit the nodes here directly; this index starts at 0, so m_nodes[2] is node 3.
    std::vector<JobsHost::TreeNodeData> m_nodes;

    // A node of the catalogue.
    void add(const std::string& key, const std::string& parent, long yousiki, long eda, int image,
             int tag = 1, const std::string& text = {})
    {
        JobsHost::TreeNodeData n;
        n.TREE_KEY = key;
        n.TREE_PARENT = parent;
        n.TREE_TEXT = text.empty() ? key : text;
        n.様式番号 = yousiki;
        n.様式枝番号 = eda;
        n.TREE_IMAGE = image;
        n.TREE_TAG = tag;
        n.ページ番号 = 1;
        m_nodes.push_back(n);
    }
};

// Sheet records of every code: one T試験_HEAD row per sheet page, written
// in a transaction of its own as the data modules do. `failOn` makes the
// operation for that key fail.
class TestSheets : public JobsHost::ISheetRecords
{
public:
    long createSheetData(const std::string& key, long kanri, long page, long eda,
                         const std::string&) override
    {
        // The key is noted before the failure check, so created holds refused attempts as well.
        created.push_back(key);
        if (key == failOn)
            return -2147467259;
        // substr keeps the sheet code: A040-001 is stored with 様式 A040.
        return run("INSERT INTO T試験_HEAD (管理番号, ページ番号, 様式枝番号, 様式) VALUES (" +
                   std::to_string(kanri) + "," + std::to_string(page) + "," + std::to_string(eda) +
                   ",'" + key.substr(0, 4) + "')");
    }
    long deleteSheetData(const std::string& key, long kanri, long page, long eda) override
    {
        deleted.push_back(key);
        if (key == failOn)
            return -2147467259;
        // AND binds tighter than OR, so for A000 the condition removes the exact page and also
        // each A000 row with the same 管理番号, whatever its page or branch.
        return run("DELETE FROM T試験_HEAD WHERE 管理番号 = " + std::to_string(kanri) +
                   " AND ページ番号 = " + std::to_string(page) +
                   " AND 様式枝番号 = " + std::to_string(eda) +
                   (key == "A000" ? " OR 管理番号 = " + std::to_string(kanri) + " AND 様式 = 'A000'"
                                  : std::string()));
    }
    // Begin is matched by a commit or a rollback on both paths, so a failing statement does not
    // leave the transaction level raised for the caller.
    long run(const std::string& sql)
    {
        Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon);
        const long s = Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon);
        if (s != 0)
            Mod_DBIO::gfRollbackTrans(Mod_DBIO::gAdoCon);
        else
            Mod_DBIO::gfCommitTrans(Mod_DBIO::gAdoCon);
        return s;
    }
    std::vector<std::string> created;
    std::vector<std::string> deleted;
    std::string failOn;
};

class JobsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiApp();
        // mkdtemp overwrites the XXXXXX in place, hence the writable std::string and its data
        // pointer.
        std::string tmpl = (fs::temp_directory_path() / "velkan-jobs-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        file = dir / "出来ﾃﾞｰﾀ6.mdb";
        const fs::path app = fs::path(VELKAN_TEST_DATA).parent_path().parent_path();
        const std::string sql = "PRAGMA synchronous = OFF; BEGIN;" +
                                readText(app / "core" / "schema.sql") +
                                readText(app / "jobs" / "schema.sql") +
                                "CREATE TABLE T試験_HEAD (管理番号 INTEGER, ページ番号 INTEGER, "
                                "様式枝番号 INTEGER, 様式 VARCHAR(4));" +
                                "COMMIT;";
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        // The text is copied because err is freed before the assertion below prints it.
        const std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << msg;
        ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, file.string()), 0);
        sqlite3_exec(Mod_DBIO::gAdoCon->handle(), "PRAGMA synchronous = OFF", nullptr, nullptr,
                     nullptr);
        usePhoto(modPhotoLink::Layout::A);
        Mod_Main::gPhotoLinked = false;
        JobsHost::setJobNodeList(&list);
        JobsHost::setSheetRecords(&sheets);
        forms::setPrompter(&prompter);
        // The lambda holds this, so TearDown has to take it out again before the fixture is
        // destroyed.
        Mod_ValCheck::setMessageBox([this](const std::string& p, long s, const std::string& t) {
            return static_cast<long>(prompter.message({p, static_cast<int>(s), t}));
        });
        resetOpenJob();
    }

    void TearDown() override
    {
        forms::setPrompter(nullptr);
        Mod_ValCheck::setMessageBox(nullptr);
        JobsHost::setJobNodeList(nullptr);
        JobsHost::setSheetRecords(nullptr);
        if (modPhotoLink::gPicAdoCon)
            Mod_DBIO::gfCloseConnection(modPhotoLink::gPicAdoCon);
        if (Mod_DBIO::gAdoCon)
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
        Mod_DBIO::gAdoCon.reset();
        fs::remove_all(dir);
    }

    // These globals outlive a test; without the reset a test would start with the job that the one
    // before it left open.
    static void resetOpenJob()
    {
        using namespace modJob;
        gEntRecNo = -1;
        gEntName.clear();
        gConRecNo = -1;
        gConName.clear();
        gBukyokuCode = 0;
        gBukyokuName.clear();
        gPicEntRecNo = -1;
        gPicEntName.clear();
        gPicConRecNo = -1;
        gPicConName.clear();
        gAuthorName.clear();
        gsClearNewJob();
    }

    // A fresh photo database of a layout, named as the program names it.
    void usePhoto(modPhotoLink::Layout layout)
    {
        const fs::path photoDir = dir / (layout == modPhotoLink::Layout::A ? "A" : "B");
        fs::create_directories(photoDir);
        // Kind, file name and path have to agree on the layout. photoPath simply joins path and
        // name, so the slash at the end of gPhotoDBPath is needed.
        Mod_Main::gPhotoProductKind = layout == modPhotoLink::Layout::A ? 1 : 2;
        Mod_Main::gPhotoDBFile = layout == modPhotoLink::Layout::A ? "sorahei.mdb" : "nortea.mdb";
        Mod_Main::gPhotoDBPath = photoDir.string() + "/";
        // Removing a missing file is no error, so the first call for a layout and a repeated one
        // both start from an empty database.
        fs::remove(photoDir / Mod_Main::gPhotoDBFile);
        ASSERT_EQ(
            modPhotoLink::createPhotoDatabase((photoDir / Mod_Main::gPhotoDBFile).string(), layout),
            0);
    }

    std::string photoPath() const { return Mod_Main::gPhotoDBPath + Mod_Main::gPhotoDBFile; }

    // A failing ASSERT_EQ leaves this helper alone: the calling test is marked as failed but runs
    // on.
    void exec(const std::string& sql, const Mod_DBIO::AdoConnection& con = Mod_DBIO::gAdoCon)
    {
        ASSERT_EQ(Mod_DBIO::gfExecuteSQL(sql, con), 0) << sql;
    }
    void execPhoto(const std::string& sql)
    {
        Mod_DBIO::AdoConnection con;
        ASSERT_EQ(Mod_DBIO::gfOpenConnection(con, photoPath()), 0);
        exec(sql, con);
        Mod_DBIO::gfCloseConnection(con);
    }

    // Rows of a query as "a|b|c" lines joined with ";".
    static std::string rows(const std::string& sql, const Mod_DBIO::AdoConnection& con)
    {
        Mod_DBIO::AdoRecordset rs;
        EXPECT_EQ(Mod_DBIO::gfOpenRecordset(rs, sql, con), 0) << sql;
        std::string out;
        // A recordset that failed to open skips the loop, so the result is empty, as for a query
        // without rows; the failed expectation above tells the two apart. Two rows of two fields
        // read as 1|x;2|y.
        for (bool first = true; rs && rs->isOpen() && !rs->eof(); rs->MoveNext(), first = false) {
            out += first ? "" : ";";
            for (int i = 0; i < rs->fieldCount(); ++i)
                out += (i ? "|" : "") + Mod_ValCheck::gfNullToStr(rs->Fields(i).Value());
        }
        return out;
    }
    std::string data(const std::string& sql) { return rows(sql, Mod_DBIO::gAdoCon); }
    std::string photo(const std::string& sql)
    {
        Mod_DBIO::AdoConnection con;
        EXPECT_EQ(Mod_DBIO::gfOpenConnection(con, photoPath()), 0);
        std::string out = rows(sql, con);
        Mod_DBIO::gfCloseConnection(con);
        return out;
    }

    // Everything the job tables and the test sheet table hold, for
    // all-or-nothing comparisons.
    std::string snapshot()
    {
        // The sorting makes the text depend on what the rows hold, not on the order in which they
        // were stored.
        return data("SELECT * FROM T事業 ORDER BY ENT_RECNO") + "\n" +
               data("SELECT * FROM T工事 ORDER BY CON_RECNO") + "\n" +
               data("SELECT * FROM Tレポートツリー ORDER BY 管理番号, 様式枝番号, ページ番号") +
               "\n" + data("SELECT * FROM T試験_HEAD ORDER BY 管理番号, 様式枝番号, ページ番号");
    }

    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> out;
        for (const auto& q : prompter.questions())
            out.push_back(q.title + ":" + q.text);
        return out;
    }

    fs::path dir;
    fs::path file;
    RingList list;
    TestSheets sheets;
    forms::ScriptedPrompter prompter;
};

} // namespace jobstest
