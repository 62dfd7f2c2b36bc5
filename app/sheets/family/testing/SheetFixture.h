#pragma once

// A copy of the program's data file (every schema and seed of the build) in a
// private temporary folder, opened as the shared connection, with one job
// of a chosen department and report-tree rows for the sheets under test.
// Message boxes are recorded instead of shown.

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace sheettest {

namespace fs = std::filesystem;

struct Message
{
    std::string prompt;
    long style;
    std::string title;
};

// Every row's columns of a query on the shared connection joined with "|",
// rows with ",".
inline std::string queryRows(const std::string& sql)
{
    Mod_DBIO::AdoRecordset rs;
    EXPECT_EQ(Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon), 0) << sql;
    std::string out;
    for (bool first = true; rs && rs->isOpen() && !rs->eof(); rs->MoveNext(), first = false) {
        out += first ? "" : ",";
        for (int i = 0; i < rs->fieldCount(); ++i)
            out += (i ? "|" : "") + Mod_ValCheck::gfNullToStr(rs->Fields(i).Value());
    }
    return out;
}

class SheetData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "velkan-sheets-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        file = dir / "出来ﾃﾞｰﾀ6.mdb";
        fs::copy_file(fs::path(VELKAN_DATA_FILES) / "出来ﾃﾞｰﾀ6.mdb", file);
        ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, file.string()), 0);
        sqlite3_exec(Mod_DBIO::gAdoCon->handle(), "PRAGMA synchronous = OFF", nullptr, nullptr,
                     nullptr);
        Mod_ValCheck::setMessageBox([this](const std::string& p, long s, const std::string& t) {
            messages.push_back({p, s, t});
            return 1L;
        });
        exec("INSERT INTO T工事 (ENT_RECNO, CON_RECNO, 発注先区分, 工事名称, 工事箇所) VALUES (1, "
             "1, " +
             std::to_string(department()) + ", '県道改良工事', '北区一丁目')");
    }

    void TearDown() override
    {
        Mod_ValCheck::setMessageBox(nullptr);
        if (Mod_DBIO::gAdoCon)
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
        Mod_DBIO::gAdoCon.reset();
        fs::remove_all(dir);
    }

    virtual int department() const { return 1; }

    // The report-tree row of a sheet page of the job.
    void treeRow(long sysId, long formNo, long pageNo = 1, int dept = 0)
    {
        exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
             "様式枝番号, ページ番号) "
             "VALUES (" +
             std::to_string(sysId) + ", " + std::to_string(dept ? dept : department()) +
             ", 1, 1, " + std::to_string(formNo) + ", 0, " + std::to_string(pageNo) + ")");
    }

    void exec(const std::string& sql)
    {
        ASSERT_EQ(Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon), 0) << sql;
    }

    std::string rows(const std::string& sql) { return queryRows(sql); }

    long count(const std::string& table, const std::string& where)
    {
        return std::stol(rows("SELECT COUNT(*) FROM " + table + " WHERE " + where));
    }

    fs::path dir;
    fs::path file;
    std::vector<Message> messages;
};

} // namespace sheettest
