#include "exchange/mod_SelectBackKaifuku.h"

#include "exchange/ExchangeFiles.h"

#include "ado/Backup.h"
#include "ado/Errors.h"
#include "core/Mod_DBIO.h"
#include "core/frmWorkInfo.h"
#include "jobs/modJob.h"
#include "vb/Conversions.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace mod_SelectBackKaifuku {

namespace {

vb::Variant longValue(long n)
{
    return vb::Variant(static_cast<std::int32_t>(n));
}

long firstLong(const std::vector<std::vector<vb::Variant>>& rows)
{
    return rows.empty() || rows[0][0].isNull() ? 0 : vb::CLng(rows[0][0]);
}

ado::Connection& shared()
{
    return *Mod_DBIO::gAdoCon;
}

// A step's failure carries the status the restore ends with.
struct StepFailed
{
    long status;
};

template <class F> void step(long status, F f)
{
    try {
        f();
    } catch (const vb::Error&) {
        throw StepFailed{status};
    }
}

std::vector<std::string> without(std::vector<std::string> columns,
                                 const std::vector<std::string>& dropped)
{
    columns.erase(std::remove_if(columns.begin(), columns.end(),
                                 [&](const std::string& c) {
                                     return std::find(dropped.begin(), dropped.end(), c) !=
                                            dropped.end();
                                 }),
                  columns.end());
    return columns;
}

// The project, then the job, of the target: found by name or added.
void restoreJob(ado::Connection& backup, const JobSelection& b, JobSelection& t)
{
    if (t.EntRecNo <= 0) {
        t.EntRecNo = firstLong(ado::queryRows(shared(), "SELECT MAX(ENT_RECNO) FROM T事業")) + 1;
        ado::execute(shared(), "INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (?, ?)",
                     {longValue(t.EntRecNo), vb::Variant(t.EntName)});
    }
    t.ConRecNo = firstLong(ado::queryRows(shared(), "SELECT MAX(CON_RECNO) FROM T工事")) + 1;
    // The job's columns come from the backup; its numbers and name are the
    // target's, and it has no photo-database link until one is made.
    const auto columns =
        without(exchange::sharedColumns(backup, shared(), "T工事"),
                {"CON_RECNO", "ENT_RECNO", "工事名称", "PIC_ENT_RECNO", "PIC_CON_RECNO"});
    const long n = ado::copyRows(
        backup, shared(), "T工事", columns,
        {{"ENT_RECNO", longValue(b.EntRecNo)}, {"CON_RECNO", longValue(b.ConRecNo)}},
        {{"CON_RECNO", longValue(t.ConRecNo)},
         {"ENT_RECNO", longValue(t.EntRecNo)},
         {"工事名称", vb::Variant(t.ConName)}});
    if (n != 1)
        ado::raise(ado::ErrProviderFailure, "The backup has no single row of the job.");
}

// Copies one sheet's rows of one table under the new 管理番号.
void restoreTableRows(exchange::TableCopier& backup, const std::string& table,
                      const std::vector<ado::ColumnValue>& where, long newKanri)
{
    // Checklist rows are pointed at their nodes once every node exists.
    gsCopyRowsWithCompanies(backup, table, where,
                            {{"管理番号", longValue(newKanri)}, {"TREE管理番号", longValue(0)}});
}

} // namespace

bool gfNamesCompanies(const std::string& table)
{
    return table == "TK施工体制台帳" || table == "TK下請負人事項";
}

void gsCopyRowsWithCompanies(exchange::TableCopier& copier, const std::string& table,
                             const std::vector<ado::ColumnValue>& where,
                             std::vector<ado::ColumnValue> set)
{
    ado::Connection& source = copier.source();
    if (!copier.bothHave(table, "請負者コード")) {
        copier.copy(table, where, set);
        return;
    }
    set.push_back({"請負者コード", longValue(0)});
    std::string sql = "SELECT DISTINCT 請負者コード FROM \"" + table + "\" WHERE 1";
    std::vector<vb::Variant> params;
    for (const auto& w : where) {
        sql += " AND \"" + w.column + "\" IS ?";
        params.push_back(w.value);
    }
    for (const auto& row : ado::queryRows(source, sql, params)) {
        // Only a company's code is a number of the other file: no company
        // picked (Null), the own company (0) and whatever else the file
        // holds there stay as they stand.
        const vb::Variant& was = row[0];
        vb::Variant code = was;
        if (was.isNumeric() && vb::CDbl(was) >= 1 && vb::CDbl(was) == std::floor(vb::CDbl(was))) {
            code = longValue(0);
            if (gfNamesCompanies(table)) {
                const long found = mfKaifukuCompany(source, vb::CLng(was));
                if (found < 1)
                    ado::raise(ado::ErrProviderFailure, "A company of the file is missing.");
                code = longValue(found);
            }
        }
        auto byCode = where;
        byCode.push_back({"請負者コード", was});
        set.back().value = code;
        copier.copy(table, byCode, set);
    }
}

long gfCheckKaifukuTarget(const JobSelection& b, JobSelection& t)
{
    try {
        t = JobSelection{-1, b.EntName, -1, b.ConName};
        const auto projects = ado::queryRows(shared(), "SELECT ENT_RECNO FROM T事業 WHERE ENT_NAME = ?",
                                             {vb::Variant(b.EntName)});
        if (projects.size() > 1)
            return -2;
        if (projects.empty())
            return 0;
        t.EntRecNo = vb::CLng(projects[0][0]);
        const auto jobs = ado::queryRows(
            shared(), "SELECT CON_RECNO FROM T工事 WHERE 工事名称 = ? AND ENT_RECNO = ?",
            {vb::Variant(b.ConName), longValue(t.EntRecNo)});
        if (jobs.size() > 1)
            return -2;
        if (jobs.empty())
            return 0;
        t.ConRecNo = vb::CLng(jobs[0][0]);
        return 1;
    } catch (const vb::Error&) {
        return -1;
    }
}

long mfKaifukuCompany(ado::Connection& backup, long code)
{
    const auto columns = without(exchange::sharedColumns(backup, shared(), "MT会社"), {"請負者コード"});
    std::string list, match;
    for (const auto& c : columns) {
        list += (list.empty() ? "\"" : ", \"") + c + "\"";
        match += " AND ifnull(\"" + c + "\", '') = ifnull(?, '')";
    }
    const auto rows = ado::queryRows(backup, "SELECT " + list + " FROM MT会社 WHERE 請負者コード = ?",
                                     {longValue(code)});
    if (rows.empty())
        return -1;
    // The own company (code 0) is no subcontractor: a match on it would
    // read as no match.
    const auto found = ado::queryRows(
        shared(), "SELECT 請負者コード FROM MT会社 WHERE 請負者コード > 0" + match + " ORDER BY rowid",
        rows[0]);
    if (!found.empty())
        return vb::CLng(found[0][0]);
    const long next = firstLong(ado::queryRows(shared(), "SELECT MAX(請負者コード) FROM MT会社")) + 1;
    ado::copyRows(backup, shared(), "MT会社", columns, {{"請負者コード", longValue(code)}},
                  {{"請負者コード", longValue(next)}});
    return next;
}

long gfSelectBackKaifuku(ado::Connection& backup, bool replace, const JobSelection& b,
                         JobSelection& t)
{
    // The backup is read in a transaction of its own, begun first and
    // committed last: every read sees one state of the file.
    exchange::ReadTransaction reading(backup);
    if (!reading.begun())
        return 1;
    if (!Mod_DBIO::gAdoCon || !Mod_DBIO::gAdoCon->isOpen())
        return 2;
    try {
        shared().BeginTrans();
    } catch (const vb::Error&) {
        return 2;
    }
    const JobSelection before = t;
    try {
        step(3, [&] {
            if (replace) {
                long ent = t.EntRecNo, con = t.ConRecNo;
                // The restore's own message tells the failure, with its cause.
                modJob::QuietDbErrors quiet;
                if (modJob::gfDeleteConstructionAll(ent, con) != 0)
                    ado::raise(ado::ErrProviderFailure, "The job to replace was not deleted.");
            }
            restoreJob(backup, b, t);
        });
        // Old 管理番号 in ascending order take the numbers after the data
        // file's highest; the pages of one sheet keep sharing theirs.
        std::map<long, long> numbers;
        std::vector<std::vector<vb::Variant>> nodes;
        // Each read and write of the tree fails with its own status: the
        // backup's rows counted (4), the data file's highest 管理番号 (5),
        // the backup's rows read (6), a row written (7).
        step(4, [&] {
            ado::queryRows(backup,
                           "SELECT count(*) FROM Tレポートツリー WHERE 事業番号 = ? AND 工事番号 = ?",
                           {longValue(b.EntRecNo), longValue(b.ConRecNo)});
        });
        long k = 0;
        step(5, [&] {
            k = firstLong(ado::queryRows(shared(), "SELECT MAX(管理番号) FROM Tレポートツリー"));
        });
        std::vector<std::vector<vb::Variant>> olds;
        std::vector<std::string> columns;
        step(6, [&] {
            olds = ado::queryRows(
                backup,
                "SELECT DISTINCT 管理番号 FROM Tレポートツリー WHERE 事業番号 = ? AND 工事番号 = ? "
                "ORDER BY 管理番号",
                {longValue(b.EntRecNo), longValue(b.ConRecNo)});
            columns = without(exchange::sharedColumns(backup, shared(), "Tレポートツリー"),
                              {"管理番号", "事業番号", "工事番号"});
            // A 管理番号 names the rows of one job; a file where it does not
            // is damaged. So the rows are found by 管理番号 alone, through its
            // own index, not by scanning the job's rows once per number.
            if (firstLong(ado::queryRows(
                    backup,
                    "SELECT count(*) FROM Tレポートツリー WHERE 管理番号 IN (SELECT 管理番号 FROM "
                    "Tレポートツリー WHERE 事業番号 = ? AND 工事番号 = ?) AND NOT (事業番号 IS ? AND 工事番号 IS ?)",
                    {longValue(b.EntRecNo), longValue(b.ConRecNo), longValue(b.EntRecNo),
                     longValue(b.ConRecNo)})) != 0)
                ado::raise(ado::ErrProviderFailure,
                           "A 管理番号 of the job belongs to another job too.");
            // Every row to copy is read whole once here: a row the file
            // cannot give is a failed read, not a failed write.
            std::string list;
            for (const auto& c : columns)
                list += ", \"" + c + "\"";
            ado::queryRows(backup,
                           "SELECT 管理番号" + list +
                               " FROM Tレポートツリー WHERE 事業番号 = ? AND 工事番号 = ?",
                           {longValue(b.EntRecNo), longValue(b.ConRecNo)});
            nodes = ado::queryRows(
                backup,
                "SELECT DISTINCT 管理番号, 様式番号, 様式枝番号 FROM Tレポートツリー WHERE 事業番号 = ? "
                "AND 工事番号 = ? AND 様式番号 >= 0 AND 様式枝番号 >= 0 ORDER BY 管理番号",
                {longValue(b.EntRecNo), longValue(b.ConRecNo)});
        });
        step(7, [&] {
            for (const auto& old : olds) {
                const long oldNo = vb::CLng(old[0]);
                numbers[oldNo] = ++k;
                ado::copyRows(backup, shared(), "Tレポートツリー", columns, {{"管理番号", old[0]}},
                              {{"管理番号", longValue(k)},
                               {"事業番号", longValue(t.EntRecNo)},
                               {"工事番号", longValue(t.ConRecNo)}});
            }
        });
        step(8, [&] {
            exchange::Progress progress("バックアップ回復", static_cast<long>(nodes.size()));
            exchange::TableCopier copier(backup, shared());
            mod_SelectBackUp::SheetTableLists lists(shared());
            std::set<std::pair<std::string, std::vector<long>>> copied;
            for (const auto& node : nodes) {
                const long oldNo = vb::CLng(node[0]);
                const long formNo = vb::CLng(node[1]);
                const long edaNo = vb::CLng(node[2]);
                for (const auto& table : lists.of(formNo, edaNo)) {
                    std::vector<ado::ColumnValue> where = {{"管理番号", node[0]}};
                    std::vector<long> key = {oldNo};
                    if (mod_SelectBackUp::gfTablesByBranch(formNo)) {
                        where.push_back({"様式枝番号", node[2]});
                        key.push_back(edaNo);
                    }
                    if (copied.insert({table, key}).second)
                        restoreTableRows(copier, table, where, numbers.at(oldNo));
                }
                progress.step("バックアップ回復中です。");
            }
        });
        // After every row is in, whatever the order of the old numbers.
        step(9, [&] {
            if (ado::tableColumns(shared(), "T提出書類").empty())
                return;
            const auto checklist = ado::queryRows(
                shared(),
                "SELECT 管理番号 FROM Tレポートツリー WHERE 事業番号 = ? AND 工事番号 = ? AND 様式番号 = 0",
                {longValue(t.EntRecNo), longValue(t.ConRecNo)});
            if (checklist.empty())
                return;
            ado::execute(shared(),
                         "UPDATE T提出書類 SET TREE管理番号 = ifnull((SELECT n.管理番号 FROM Tレポートツリー n "
                         "WHERE n.事業番号 = ? AND n.工事番号 = ? AND n.様式番号 > 0 AND n.TREE_KEY = "
                         "T提出書類.TREE_KEY ORDER BY n.管理番号 LIMIT 1), 0) WHERE 管理番号 = ?",
                         {longValue(t.EntRecNo), longValue(t.ConRecNo), checklist[0][0]});
        });
        step(10, [&] { shared().CommitTrans(); });
    } catch (const StepFailed& f) {
        Mod_WorkInfo::gsWorkInfoClose();
        try {
            shared().RollbackTrans();
        } catch (const vb::Error&) {
        }
        t = before;
        return f.status;
    }
    // The data file holds the job by now; a failed end of the read is told
    // as its own status all the same.
    try {
        reading.commit();
    } catch (const vb::Error&) {
        return 11;
    }
    return 0;
}

} // namespace mod_SelectBackKaifuku
