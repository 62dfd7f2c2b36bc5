/*
 * Test doubles that let the shell's tree commands and the wizard run against a real but throwaway
 * database. JobFile opens Mod_DBIO's shared connection on a temporary file, RecordSheets routes
 * sheet codes to one RecordSheet that writes Tテスト, and ScopedJobs installs a FakeJobs as the
 * shell's job services. Saving a node through FakeJobs writes its tree row first and its sheet
 * records next. The connection, the report list and Mod_Main's job values are global, so a JobFile
 * has to be alive while the others touch the database.
 */
#pragma once

// A small job data file and a fake of the job-file services for the tree
// commands and the wizard: Tレポートツリー rows, the records of test sheets
// (one row per sheet page in "Tテスト"), a job table, and the operations the
// shell asks of the job-file subsystem, each in one transaction.

#include "ShellTestSupport.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "shell/JobServices.h"
#include "vb/Conversions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace wiztest {

// Gives the first column of the first row as a number. A failed query or an empty result gives
// -999, while a NULL gives 0, so a MAX over an empty table reads as 0 and not as an error.
inline long scalar(const std::string& sql)
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0 || rs->eof())
        return -999;
    const vb::Variant v = rs->Fields(0).Value();
    return v.isNull() ? 0 : vb::CLng(v);
}

// Tree keys of the job's stored rows, in key order.
inline std::vector<std::string> storedKeys(long conRecNo)
{
    std::vector<std::string> keys;
    Mod_DBIO::AdoRecordset rs;
    Mod_DBIO::gfOpenRecordset(rs,
                              "SELECT TREE_KEY FROM Tレポートツリー WHERE 工事番号 = " +
                                  std::to_string(conRecNo) + " ORDER BY TREE_KEY",
                              Mod_DBIO::gAdoCon);
    for (; rs && !rs->eof(); rs->MoveNext())
        keys.push_back(vb::CStr(rs->Fields(0).Value()));
    return keys;
}

// Records of a test sheet: one row per page, written in the sheet's own
// transaction; failNext makes the next operation fail.
class RecordSheet : public shell::ISheetData
{
public:
    long failNext = 0;
    long gfCreateSheet(long s, long p, long e, const std::string&) override
    {
        return run("INSERT INTO Tテスト (管理番号, ページ番号, 様式枝番号) VALUES (" +
                   std::to_string(s) + ", " + std::to_string(p) + ", " + std::to_string(e) + ")");
    }
    long gfDeleteSheet(long s, long p, long e) override
    {
        // s alone selects the rows, so every page row stored under that number goes at once; p and
        // e are not consulted.
        return run("DELETE FROM Tテスト WHERE 管理番号 = " + std::to_string(s));
    }
    long gfAddPage(long s, long p, long e, const std::string& m) override
    {
        return gfCreateSheet(s, p, e, m);
    }
    long gfDeletePage(long s, long p, long e) override { return gfDeleteSheet(s, p, e); }

private:
    long run(const std::string& sql)
    {
        Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon);
        // With failNext = 5 the SQL is skipped, 5 is returned and the transaction is rolled back,
        // as after a real error. Clearing it on the next line lets a retry reach the database.
        long status = failNext ? failNext : Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon);
        failNext = 0;
        if (status == 0)
            Mod_DBIO::gfCommitTrans(Mod_DBIO::gAdoCon);
        else
            Mod_DBIO::gfRollbackTrans(Mod_DBIO::gAdoCon);
        return status;
    }
};

// Registers RecordSheet under codes for one scope.
class RecordSheets
{
public:
    explicit RecordSheets(std::vector<std::string> codes) : m_codes(std::move(codes))
    {
        for (const auto& c : m_codes) {
            Mod_SelectObject::SheetParts parts;
            parts.data = data;
            // The factories capture this and write to calls, so the object must stay at its
            // address until the destructor has unregistered the codes. All codes share the one
            // data object, so a failNext set on it hits whichever code runs next.
            parts.newForm = [this, c] {
                return std::make_unique<shelltest::FakeForm>(calls, "frm" + c);
            };
            parts.newReport = [this, c] {
                return std::make_unique<shelltest::FakeReport>(calls, "rpt" + c);
            };
            Mod_SelectObject::registerSheet(c, std::move(parts));
        }
    }
    ~RecordSheets()
    {
        for (const auto& c : m_codes)
            Mod_SelectObject::unregisterSheet(c);
    }
    std::shared_ptr<RecordSheet> data = std::make_shared<RecordSheet>();
    shelltest::Calls calls;

private:
    std::vector<std::string> m_codes;
};

class JobFile
{
public:
    JobFile()
    {
        // mkdtemp overwrites the X characters in place, so the template has to be a writable
        // string.
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "velkan-wizard-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        const auto file = dir / "job.mdb";
        std::ofstream(file).close();
        Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, file.string());
        for (const char* sql :
             {"CREATE TABLE Tレポートツリー (管理番号 INTEGER, 発注先区分 SMALLINT, 事業番号 "
              "INTEGER,"
              " 工事番号 INTEGER, 様式番号 INTEGER, 様式枝番号 INTEGER, ページ番号 INTEGER,"
              " 作成者名 VARCHAR(255), 豆図番号 VARCHAR(20), TREE_TAG SMALLINT, TREE_PARENT "
              "VARCHAR(50),"
              " TREE_KEY VARCHAR(50), TREE_IMAGE SMALLINT, TREE_TEXT VARCHAR(255),"
              " 入力完了 BOOLEAN NOT NULL DEFAULT 0)",
              "CREATE TABLE Tテスト (管理番号 INTEGER, ページ番号 INTEGER, 様式枝番号 INTEGER)"})
            Mod_DBIO::gAdoCon->Execute(sql);
    }
    ~JobFile()
    {
        // The shared connection is let go first, so that it no longer holds the file when the
        // directory is removed.
        Mod_DBIO::gAdoCon.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

// The job-file services over JobFile: one transaction for a node's row and
// its sheet records; every call is logged.
class FakeJobs : public shell::IJobServices
{
public:
    std::vector<std::string> log;
    // Nonzero makes gfConstructionCopy fail with this value; unlike failNext it stays set until
    // the test clears it.
    long failConstruction = 0;
    long nextConRecNo = 100;
    // Step 1 of the new-job wizard: what the dialog does.
    std::function<void(bool linked, shell::NewJobValues&, int& step)> newJobDialog =
        [](bool, shell::NewJobValues& job, int& step) {
            job.entName = "事業A";
            job.conName = "工事A";
            ++step;
        };

    std::string gfGetEnterpriseName(long&) override { return Mod_Main::gEntName; }
    std::string gfGetConstructionName(long&) override { return Mod_Main::gConName; }
    long gfOpenConstruction(std::string&, long& e, std::string&, long& c) override
    {
        return gfLoadReportTree(e, c);
    }
    // Rebuilds the global report list from the rows of conRecNo. The old list is cleared before
    // the query, so a failed query returns -1 with the list already emptied, while a job without
    // rows returns 0.
    long gfLoadReportTree(long& entRecNo, long& conRecNo) override
    {
        using namespace mod_ReportTree;
        log.push_back("load");
        msClearReportList();
        Mod_DBIO::AdoRecordset rs;
        if (Mod_DBIO::gfOpenRecordset(
                rs,
                "SELECT TREE_TAG, TREE_KEY, TREE_PARENT, TREE_IMAGE, TREE_TEXT, 管理番号,"
                " 様式番号, 様式枝番号, ページ番号, 豆図番号, 入力完了, 作成者名 FROM"
                " Tレポートツリー WHERE 工事番号 = " +
                    std::to_string(conRecNo) + " ORDER BY 様式番号, TREE_KEY",
                Mod_DBIO::gAdoCon) != 0)
            return -1;
        for (; !rs->eof(); rs->MoveNext()) {
            const short i = gfNewReportNode();
            ReportNode& r = gReportNodes[i];
            // Resetting the node to its defaults clears whatever the slot held and would take its
            // list links with it, so both links are saved and put back.
            const short prev = r.PrevIndex, next = r.NextIndex;
            r = ReportNode{};
            r.PrevIndex = prev;
            r.NextIndex = next;
            // f is the column's position in the SELECT above, so the two must change together.
            // NULL becomes an empty string here and 0 in num; 作成者名 can be NULL because store()
            // does not write it.
            auto text = [&](int f) {
                return rs->Fields(f).Value().isNull() ? std::string()
                                                      : vb::CStr(rs->Fields(f).Value());
            };
            auto num = [&](int f) {
                return rs->Fields(f).Value().isNull() ? 0L : vb::CLng(rs->Fields(f).Value());
            };
            r.TREE_TAG = short(num(0));
            r.TREE_KEY = text(1);
            r.TREE_PARENT = text(2);
            r.TREE_IMAGE = short(num(3));
            r.TREE_TEXT = text(4);
            r.管理番号 = num(5);
            r.様式番号 = num(6);
            r.様式枝番号 = num(7);
            r.ページ番号 = num(8);
            r.豆図番号 = text(9);
            r.入力完了 = num(10) != 0;
            r.作成者名 = text(11);
        }
        return 0;
    }
    long gfUpdateReportTree() override
    {
        log.push_back("update");
        // Rows are matched by 管理番号, the number that store() or a load put in the node. Columns
        // that place the node, such as TREE_KEY and TREE_PARENT, are not rewritten.
        mod_ReportTree::walkReport([](short i) {
            const auto& r = mod_ReportTree::gReportNodes[i];
            Mod_DBIO::gfExecuteSQL(
                "UPDATE Tレポートツリー SET TREE_TEXT = " + ado::quoteText(r.TREE_TEXT) +
                    ", 入力完了 = " + (r.入力完了 ? "-1" : "0") + ", 豆図番号 = " +
                    ado::quoteText(r.豆図番号) + " WHERE 管理番号 = " + std::to_string(r.管理番号),
                Mod_DBIO::gAdoCon);
            return true;
        });
        return 0;
    }
    long gfAddReportElement(mod_ReportTree::ReportNode& node) override
    {
        log.push_back("addElement " + node.TREE_KEY);
        return store(node);
    }
    long gfNewReportTree() override
    {
        log.push_back("newTree");
        // Deleting the job's rows first makes this a replacement and not an addition. The nodes
        // are then stored one by one, each in its own transaction and with a fresh 管理番号.
        Mod_DBIO::gfExecuteSQL("DELETE FROM Tレポートツリー WHERE 工事番号 = " +
                                   std::to_string(Mod_Main::gConRecNo),
                               Mod_DBIO::gAdoCon);
        mod_ReportTree::walkReport([this](short i) {
            store(mod_ReportTree::gReportNodes[i]);
            return true;
        });
        return 0;
    }
    long gfAddReportTree() override
    {
        log.push_back("addTree");
        mod_ReportTree::walkReport([this](short i) {
            auto& r = mod_ReportTree::gReportNodes[i];
            // Nodes that were stored before are skipped; clearing the flag afterwards keeps a
            // second call from inserting the same node twice.
            if (r.NewNode)
                store(r);
            r.NewNode = false;
            return true;
        });
        return 0;
    }
    long gfConstructionCopy(shell::NewJobValues& job) override
    {
        log.push_back("constructionCopy " + job.entName + "/" + job.conName);
        // A forced failure leaves before the globals are touched, so the current job stays as it
        // was.
        if (failConstruction)
            return failConstruction;
        Mod_Main::gEntRecNo = 1;
        Mod_Main::gEntName = job.entName;
        Mod_Main::gConRecNo = nextConRecNo++;
        Mod_Main::gConName = job.conName;
        return 0;
    }
    void gfUpdatePicConstruction() override { log.push_back("updatePic"); }
    void showNewJobDialog(bool linked, shell::NewJobValues& job, int& step) override
    {
        log.push_back(linked ? "newJobDialog linked" : "newJobDialog");
        newJobDialog(linked, job, step);
    }
    void showJobInformation(bool newJob) override
    {
        log.push_back(newJob ? "jobInfo new" : "jobInfo");
    }
    void gsRefreshTeisyutuList(long, long) override { log.push_back("refreshChecklist"); }
    void showDeleteJob() override { log.push_back("deleteJob"); }

private:
    // Inserts the node's tree row and, for a sheet node, its records, under one outer transaction.
    // Returns 0 on success, the insert's status if the row fails, and -1 if the sheet data fails.
    long store(mod_ReportTree::ReportNode& node)
    {
        const auto& con = Mod_DBIO::gAdoCon;
        Mod_DBIO::gfBeginTrans(con);
        // Highest number in the whole table plus one, across all jobs: 1 in an empty table, 8 when
        // 7 is the highest. It is written into the caller's node, where later updates look for it.
        node.管理番号 = scalar("SELECT MAX(管理番号) FROM Tレポートツリー") + 1;
        long status = Mod_DBIO::gfExecuteSQL(
            "INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
            "様式枝番号, ページ番号,"
            " 豆図番号, TREE_TAG, TREE_PARENT, TREE_KEY, TREE_IMAGE, TREE_TEXT, 入力完了) VALUES "
            "(" +
                std::to_string(node.管理番号) + ", " + std::to_string(Mod_Main::gBukyokuCode) +
                ", " + std::to_string(Mod_Main::gEntRecNo) + ", " +
                std::to_string(Mod_Main::gConRecNo) + ", " + std::to_string(node.様式番号) + ", " +
                std::to_string(node.様式枝番号) + ", " + std::to_string(node.ページ番号) + ", " +
                ado::quoteText(node.豆図番号) + ", " + std::to_string(node.TREE_TAG) + ", " +
                ado::quoteText(node.TREE_PARENT) + ", " + ado::quoteText(node.TREE_KEY) + ", " +
                std::to_string(node.TREE_IMAGE) + ", " + ado::quoteText(node.TREE_TEXT) + ", " +
                (node.入力完了 ? "-1" : "0") + ")",
            con);
        const bool sheet = node.TREE_IMAGE == 0 || node.TREE_IMAGE == -2011;
        // The order of these tests matters: gfCreateSheetData does the work of creating records,
        // so it must be reached only after the insert has succeeded, and for a sheet node other
        // than A000.
        if (status == 0 && sheet && node.TREE_KEY != "A000" &&
            mod_ReportTree::gfCreateSheetData(node.TREE_KEY, node.管理番号, node.ページ番号,
                                              node.様式枝番号, node.豆図番号))
            status = -1;
        if (status == 0)
            Mod_DBIO::gfCommitTrans(con);
        else
            Mod_DBIO::gfRollbackTrans(con);
        return status;
    }
};

// Installs a FakeJobs for one scope.
class ScopedJobs
{
public:
    // jobs is built before this body runs and destroyed after the destructor's body, so the
    // registered pointer stays valid for as long as it is set.
    ScopedJobs() { shell::setJobServices(&jobs); }
    ~ScopedJobs() { shell::setJobServices(nullptr); }
    FakeJobs jobs;
};

} // namespace wiztest
