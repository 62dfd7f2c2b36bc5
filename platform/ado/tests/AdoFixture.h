/*
 * Gives each test its own database file and ways to look at it. TempDir owns the folder, makeDb
 * writes a file without the layer, and AdoTest joins the two: SetUp builds the file from kSchema
 * and opens con on it, after which column() and count() query through the layer and return text or
 * a number. show() turns a Variant into the text that tests compare.
 */
#pragma once

// A small data file for the layer's tests: created with the raw SQLite API
// in a private temporary folder, then opened through the layer.

#include "ado/Connection.h"
#include "ado/DateText.h"
#include "ado/Jet.h"
#include "ado/Recordset.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace adotest {

// Tests rely on these exact rows: two in T事業, three in Tレポートツリー, six in T_BODY. In T_BODY 日付, 図
// and 備考 start out null throughout, and one 値 is null.
inline const char* kSchema = R"(
CREATE TABLE T事業 (ENT_RECNO INTEGER, ENT_NAME VARCHAR(100) COLLATE NOCASE);
CREATE TABLE Tレポートツリー (管理番号 INTEGER, 様式番号 INTEGER, TREE_KEY VARCHAR(50) COLLATE RTRIM,
  TREE_TEXT VARCHAR(100), 入力完了 BOOLEAN NOT NULL DEFAULT 0);
CREATE TABLE T_BODY (管理番号 INTEGER, ページ番号 INTEGER, カウンタ INTEGER, 名称 VARCHAR(50), 値 DOUBLE,
  日付 DATETIME, 図 LONGBLOB, 備考 LONGTEXT, 区分 SMALLINT);
INSERT INTO T事業 VALUES (1, '本町事業'), (2, '北線事業');
INSERT INTO Tレポートツリー VALUES (1, 1, 'A000 ', 'old', 0), (2, 2, 'A020 ', 'x', -1), (3, 3, 'A030 ', 'y', 0);
INSERT INTO T_BODY (管理番号, ページ番号, カウンタ, 名称, 値, 区分) VALUES
  (1, 1, 1, 'a', 2.5, 1), (1, 1, 2, 'a', 7, 2), (1, 1, 3, 'b', NULL, 3),
  (1, 1, 4, 'X10', 1, 1), (1, 1, 5, 'X9', 1, 1), (1, 1, 6, 'X100', 1, 1);
)";

class TempDir
{
public:
    TempDir()
    {
        // mkdtemp replaces the six X in the buffer itself, hence the writable copy of the name.
        std::string tmpl = (std::filesystem::temp_directory_path() / "velkan-ado-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Creates a database file with the given SQL, through SQLite alone.
inline void makeDb(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    // One transaction with syncs off spares a commit per statement. COMMIT is appended directly,
    // so sql must close its last statement with ";".
    const std::string all = std::string("PRAGMA synchronous = OFF; BEGIN;") + sql + "COMMIT;";
    const int rc = sqlite3_exec(db, all.c_str(), nullptr, nullptr, &err);
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    // Closed before the result is checked, because a failing ASSERT_EQ returns at once and would
    // leave the file open.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

inline std::string show(const vb::Variant& v)
{
    if (v.isNull())
        return "<null>";
    if (v.isEmpty())
        return "<empty>";
    if (auto s = v.get<std::string>())
        return *s;
    if (auto b = v.get<bool>())
        return *b ? "True" : "False";
    if (auto i = v.get<std::int16_t>())
        return std::to_string(*i);
    if (auto l = v.get<std::int32_t>())
        return std::to_string(*l);
    if (auto d = v.get<double>())
        return ado::jet::numberText(*d);
    if (auto f = v.get<float>())
        return ado::jet::numberText(*f);
    if (auto d = v.get<vb::Date>())
        return ado::formatDbDate(d->serial);
    return "<bytes>";
}

class AdoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = dir.path / "test.mdb";
        makeDb(file, kSchema);
        con = std::make_shared<ado::Connection>();
        con->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string());
        // Tests need no durability; without syncs they run in milliseconds.
        sqlite3_exec(con->handle(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    }

    // First column of every row, joined with ",".
    std::string column(const std::string& sql)
    {
        ado::Recordset rs;
        rs.Open(sql, con);
        std::string out;
        for (bool first = true; !rs.eof(); rs.MoveNext(), first = false)
            out += (first ? "" : ",") + show(rs.Fields(0).Value());
        return out;
    }

    long count(const std::string& table)
    {
        return std::stol(column("SELECT COUNT(*) FROM " + table));
    }

    // Members are destroyed in reverse order, so con lets go of the file before dir removes the
    // folder.
    TempDir dir;
    std::filesystem::path file;
    std::shared_ptr<ado::Connection> con;
};

} // namespace adotest
