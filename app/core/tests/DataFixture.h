#pragma once

// A data file for the core's data tests: the core and job schemas of the
// program plus a small BODY table, in a private temporary folder, opened as
// the shared connection. Message boxes are recorded.

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

namespace coretest {

namespace fs = std::filesystem;

inline std::string readText(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Makes a database file by running `sql` on it; "" or SQLite's message.
inline std::string makeDatabaseFile(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    const std::string msg = rc == SQLITE_OK ? "" : err ? err : "error";
    sqlite3_free(err);
    sqlite3_close(db);
    return msg;
}

// The first column of the first row, read with SQLite itself ("" when none).
inline std::string queryText(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string r;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// The files the start needs beside the data file, as small as the start
// takes them: the master file and the template with the program's mark, the
// stand-in photo database.
inline void layOutNeededFiles(const fs::path& dataFolder)
{
    fs::create_directories(dataFolder);
    const std::string marked = "PRAGMA application_id = 1447775310; PRAGMA user_version = 6;"
                               "CREATE TABLE MT単位 (単位番号 INTEGER, 単位名称 VARCHAR(20));";
    for (const char* name : {"出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"}) {
        fs::remove(dataFolder / name);
        ASSERT_EQ(makeDatabaseFile(dataFolder / name, marked), "");
    }
    fs::remove(dataFolder / "sorahei.mdb");
    ASSERT_EQ(makeDatabaseFile(dataFolder / "sorahei.mdb", "CREATE TABLE 工事 (a INTEGER);"), "");
}

struct Message
{
    std::string prompt;
    long style;
    std::string title;
};

class DataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "velkan-core-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        file = dir / "出来ﾃﾞｰﾀ6.mdb";
        const fs::path app = fs::path(VELKAN_TEST_DATA).parent_path().parent_path();
        std::string sql = "PRAGMA synchronous = OFF; BEGIN;" +
                          readText(app / "core" / "schema.sql") +
                          readText(app / "jobs" / "schema.sql") +
                          "CREATE TABLE T試験_BODY (管理番号 INTEGER, ページ番号 INTEGER, カウンタ "
                          "INTEGER, 値 DOUBLE);" +
                          extraSql() + "COMMIT;";
        ASSERT_EQ(makeDatabaseFile(file, sql), "");
        ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, file.string()), 0);
        // Tests need no durability; without syncs they run in milliseconds.
        sqlite3_exec(Mod_DBIO::gAdoCon->handle(), "PRAGMA synchronous = OFF", nullptr, nullptr,
                     nullptr);
        Mod_ValCheck::setMessageBox([this](const std::string& p, long s, const std::string& t) {
            messages.push_back({p, s, t});
            return 1L;
        });
    }

    void TearDown() override
    {
        Mod_ValCheck::setMessageBox(nullptr);
        if (Mod_DBIO::gAdoCon)
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
        Mod_DBIO::gAdoCon.reset();
        fs::remove_all(dir);
    }

    virtual std::string extraSql() { return {}; }

    void exec(const std::string& sql)
    {
        ASSERT_EQ(Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon), 0) << sql;
    }

    // First column of every row, joined with ",".
    std::string column(const std::string& sql)
    {
        Mod_DBIO::AdoRecordset rs;
        EXPECT_EQ(Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon), 0) << sql;
        std::string out;
        for (bool first = true; rs && rs->isOpen() && !rs->eof(); rs->MoveNext(), first = false)
            out += (first ? "" : ",") + Mod_ValCheck::gfNullToStr(rs->Fields(0).Value());
        return out;
    }

    fs::path dir;
    fs::path file;
    std::vector<Message> messages;
};

} // namespace coretest
