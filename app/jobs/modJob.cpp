/*
 * Fills the open-job globals from the data file, looks up names by number and deletes jobs or
 * projects in transactions. gfOpenConstruction chains the loading steps: project name, job name,
 * department and photo numbers, then the report tree. Database failures go to dbError here, so
 * callers mostly need only the status, where 0 is success. The two deletions ending in All wrap
 * the sheet records and the plain deletion in one outer Transaction on the shared connection.
 */
#include "jobs/modJob.h"

#include "ado/Backup.h"
#include "ado/Errors.h"
#include "core/Mod_DBIO.h"
#include "jobs/JobDb.h"
#include "jobs/modReportTreeRec.h"
#include "vb/Error.h"

#include <cstdlib>

using namespace JobDb;
using Mod_DBIO::gAdoCon;

namespace modJob {

namespace {

// Opens `sql` and reads the first row's text column into `out`. 0 found,
// -1 no row or a failed open (reported under `name`).
long loadText(const std::string& sql, const char* column, const std::string& name, std::string& out)
{
    AdoRecordset rs;
    const long status = Mod_DBIO::gfOpenRecordset(rs, sql, gAdoCon);
    if (status != 0) {
        dbError(kDekiDbReason, status);
        return -1;
    }
    // Stays -1 until the value has been read and converted. A missing row gives -1 without a
    // message, and `out` keeps its earlier content.
    long result = -1;
    try {
        if (!rs->eof()) {
            out = toText(rs->value(column));
            result = 0;
        }
    } catch (const vb::Error& e) {
        dbError(kDekiDbReason, e.number());
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return result;
}

// The ENT_NAME of the project `entRecNo` into `out`: 0 found, -1 not found
// or a failed read (reported under `name`). A damaged page of the projects
// hides only its own rows, as in the job list of 工事を開く: the project is
// then looked for among the rows that can still be read (the damage itself
// is told where the file is checked).
long enterpriseName(long entRecNo, const std::string& name, std::string& out)
{
    AdoRecordset rs;
    long status = Mod_DBIO::gfOpenRecordset(
        rs, "SELECT ENT_NAME  FROM T事業  WHERE  ENT_RECNO = " + num(entRecNo), gAdoCon);
    bool found = false;
    if (status == 0) {
        try {
            if (!rs->eof()) {
                out = toText(rs->value("ENT_NAME"));
                found = true;
            }
        } catch (const vb::Error& e) {
            // An error without a number becomes -1, because status 0 below means that the read
            // itself went well.
            status = e.number() ? e.number() : -1;
        }
        Mod_DBIO::gfCloseRecordset(rs);
    }
    // A clean read without a row is a plain "not found": no message and no search among the
    // readable rows.
    if (status == 0)
        return found ? 0 : -1;
    if (ado::notedStorageFault() == ado::StorageFault::Damaged && gAdoCon && gAdoCon->isOpen()) {
        try {
            // Each returned row follows the order of the columns asked for, so row[0] is the
            // number and row[1] the name. If this call throws, the first failure's status is
            // reported below.
            const ado::ReadableRows read =
                ado::readableRows(*gAdoCon, "T事業", {"ENT_RECNO", "ENT_NAME"});
            ado::clearStorageFault();
            // The empty test is needed because strtol turns an empty text into 0, which would
            // match a search for project 0.
            for (const auto& row : read.rows)
                if (!row[0].empty() && std::strtol(row[0].c_str(), nullptr, 10) == entRecNo) {
                    out = row[1];
                    return 0;
                }
            return -1;
        } catch (const vb::Error&) {
        }
    }
    dbError(kDekiDbReason, status);
    return -1;
}

// Runs the statements in order in one transaction; the first failure is
// reported under its name, everything is rolled back and its status returned.
long runAll(std::initializer_list<std::pair<std::string, std::string>> steps)
{
    Transaction trans(gAdoCon);
    if (trans.status() != 0) {
        dbError(kDekiDbReason, trans.status());
        return trans.status();
    }
    for (const auto& [sql, name] : steps) {
        const long status = Mod_DBIO::gfExecuteSQL(sql, gAdoCon);
        if (status != 0) {
            // Rolled back before reporting, so the transaction is no longer open while the failure
            // is told.
            trans.rollback();
            dbError(kDekiDbReason, status);
            return status;
        }
    }
    return trans.commit();
}

} // namespace

// Puts the work values back to "nothing chosen": -1 for codes and numbers, empty for names.
// gNewSakuseishaName is a reference to gNewAuthorName, so it is emptied too.
void gsClearNewJob()
{
    gNewBukyokuCode = -1;
    gNewPicEntRecNo = -1;
    gNewEntName.clear();
    gNewPicConRecNo = -1;
    gNewConName.clear();
    gNewAuthorName.clear();
}

std::string departmentName(int code)
{
    switch (code) {
    case 1:
        return "土木部";
    case 2:
        return "農政部";
    case 3:
        return "林務部";
    case 4:
        return "企業局";
    default:
        return {};
    }
}

// Depends on gBukyokuCode, so it must run after each change of that code; an unknown code empties
// the name.
void gsSetBukyokuName()
{
    gBukyokuName = departmentName(gBukyokuCode);
}

// Stops at the first step that fails, and globals filled by earlier steps keep their new values.
// The names are references used only for the photo lookup, so a caller passing gEntName and
// gConName gets the names loaded by the first two steps used there. gEntRecNo and gConRecNo are
// not assigned here.
long gfOpenConstruction(std::string& entName, long& entRecNo, std::string& conName, long& conRecNo)
{
    if (long s = gsLoadEnterPriseName(entRecNo); s != 0)
        return s;
    if (long s = gsLoadConstructionName(entRecNo, conRecNo); s != 0)
        return s;
    if (long s = gsLoadConstruction(entName, entRecNo, conName, conRecNo); s != 0)
        return s;
    return modReportTreeRec::gfLoadReportTree(entRecNo, conRecNo);
}

long gsLoadEnterPriseName(long& entRecNo)
{
    return enterpriseName(entRecNo, "gsLoadEnterPriseName", gEntName);
}

long gsLoadConstructionName(long& entRecNo, long& conRecNo)
{
    return loadText("SELECT 工事名称 FROM T工事  WHERE  ENT_RECNO = " + num(entRecNo) +
                        " AND CON_RECNO = " + num(conRecNo),
                    "工事名称", "gsLoadConstructionName", gConName);
}

long gsLoadConstruction(std::string& entName, long& entRecNo, std::string& conName, long& conRecNo)
{
    const std::string sql = "SELECT  PIC_ENT_RECNO , PIC_CON_RECNO , 発注先区分 , 工事名称 FROM  "
                            "T工事  WHERE  ENT_RECNO = " +
                            num(entRecNo) + " AND CON_RECNO = " + num(conRecNo);
    AdoRecordset rs;
    const long status = Mod_DBIO::gfOpenRecordset(rs, sql, gAdoCon);
    if (status != 0) {
        dbError(kDekiDbReason, status);
        return -1;
    }
    bool found = false;
    try {
        if (!rs->eof()) {
            gBukyokuCode = static_cast<int>(toLong(rs->value("発注先区分"), 0));
            found = true;
        }
    } catch (const vb::Error& e) {
        dbError(kDekiDbReason, e.number());
    }
    Mod_DBIO::gfCloseRecordset(rs);
    // A missing row and a failed read both end here, before the department name and photo numbers
    // are touched.
    if (!found)
        return -1;
    gsSetBukyokuName();
    // The result is not checked because it is always 0: a job without a photo counterpart still
    // opens, with both numbers at -1.
    mfGetPicRecNo(entName, gPicEntRecNo, conName, gPicConRecNo);
    return 0;
}

// Finds the photo database's numbers by project and job name together, as the two databases number
// their records separately. Both results start at -1 and stay so when photos are not linked, the
// database cannot be opened or no pair matches. Failures are not reported, and if several pairs
// match, the first row is taken.
long mfGetPicRecNo(const std::string& entName, long& picEntRecNo, const std::string& conName,
                   long& picConRecNo)
{
    picEntRecNo = -1;
    picConRecNo = -1;
    if (!Mod_Main::gPhotoLinked)
        return 0;
    // A connection of its own: the new-job dialogs may hold the shared photo
    // connection open.
    AdoConnection con;
    if (Mod_DBIO::gfOpenConnection(con, Mod_Main::gPhotoDBPath + Mod_Main::gPhotoDBFile) != 0)
        return 0;
    const std::string sql = "SELECT ET.ENT_RECNO ,CT.CON_RECNO FROM ENTERPRISE AS ET ,CONSTRUCTION "
                            "AS CT WHERE ENT_NAME = " +
                            txt(entName) +
                            " AND ET.ENT_RECNO = CT.ENT_RECNO AND 工事名称 = " + txt(conName);
    AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, con) == 0) {
        try {
            if (!rs->eof()) {
                picEntRecNo = toLong(rs->Fields(0).Value(), 0);
                picConRecNo = toLong(rs->Fields(1).Value(), 0);
            }
        } catch (const vb::Error&) {
        }
        Mod_DBIO::gfCloseRecordset(rs);
    }
    Mod_DBIO::gfCloseConnection(con);
    return 0;
}

// The status is dropped: an unknown number or a failed read gives an empty name.
std::string gfGetEnterpriseName(long& entRecNo)
{
    std::string name;
    enterpriseName(entRecNo, "gfGetEnterpriseName", name);
    return name;
}

// Searches by CON_RECNO alone, unlike gsLoadConstructionName, so it relies on job numbers being
// unique across projects, as gfDeleteConstruction also does.
std::string gfGetConstructionName(long& conRecNo)
{
    std::string name;
    loadText("SELECT 工事名称  FROM T工事  WHERE  CON_RECNO = " + num(conRecNo), "工事名称",
             "gfGetConstructionName", name);
    return name;
}

// True when the project has no job of this name. Names are compared within one project, so a job
// of the same name under another project does not count.
bool gfIsNonConstruction(const std::string& conName, std::string entName)
{
    const std::string sql =
        "SELECT TK.工事名称 FROM T事業 AS TJ , T工事 AS TK WHERE TK.工事名称 = " + txt(conName) +
        " AND TJ.ENT_RECNO = TK.ENT_RECNO AND TJ.ENT_NAME = " + txt(entName);
    AdoRecordset rs;
    const long status = Mod_DBIO::gfOpenRecordset(rs, sql, gAdoCon);
    if (status != 0) {
        dbError(kDekiDbReason, status);
        return true;
    }
    bool none = true;
    try {
        none = rs->eof();
    } catch (const vb::Error&) {
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return none;
}

long gfDeleteConstruction(long& conRecNo)
{
    const long status = runAll({
        {" DELETE  FROM T工事  WHERE  CON_RECNO = " + num(conRecNo), "gfDeleteConstruction_01"},
        {" DELETE  FROM  Tレポートツリー WHERE 工事番号 = " + num(conRecNo),
         "gfDeleteConstruction_02"},
    });
    // The caller's number is cleared only on success; after a failure it still names the job.
    if (status == 0)
        conRecNo = -1;
    return status;
}

// Jobs go before their project, so no job is left without its project row at any step. The number
// itself is left unchanged.
long gfDeleteEnterprise(long& entRecNo)
{
    return runAll({
        {" DELETE  FROM T工事  WHERE  ENT_RECNO = " + num(entRecNo), "gfDeleteEnterprise_01"},
        {" DELETE  FROM T事業  WHERE  ENT_RECNO = " + num(entRecNo), "gfDeleteEnterprise_02"},
        {" DELETE  FROM  Tレポートツリー WHERE 事業番号 = " + num(entRecNo),
         "gfDeleteEnterprise_03"},
    });
}

// Keeps the earlier flag so that these objects can nest. With the flag off, an outer object
// remembers false and an inner one true; ending the inner leaves reporting off, and ending the
// outer turns it on again.
QuietDbErrors::QuietDbErrors() : m_was(JobDb::g_quietDbErrors)
{
    JobDb::g_quietDbErrors = true;
}

QuietDbErrors::~QuietDbErrors()
{
    JobDb::g_quietDbErrors = m_was;
}

long gfDeleteConstructionAll(long& entRecNo, long& conRecNo)
{
    Transaction trans(gAdoCon);
    if (trans.status() != 0) {
        dbError(kDekiDbReason, trans.status());
        return trans.status();
    }
    // Sheet records go first, while the job row and its report-tree rows still exist. A failure
    // here or in the next step returns with the outer transaction uncommitted.
    if (long s = modReportTreeRec::gfDeleteReport(entRecNo, conRecNo); s != 0)
        return s;
    // A copy is passed because gfDeleteConstruction sets its argument to -1 once its own steps
    // succeed. If the outer commit then failed, the caller would have lost the number of a job
    // that still exists.
    long con = conRecNo;
    if (long s = gfDeleteConstruction(con); s != 0)
        return s;
    if (long s = trans.commit(); s != 0) {
        dbError(kDekiDbReason, s);
        return s;
    }
    conRecNo = -1;
    return 0;
}

long gfDeleteEnterpriseAll(long& entRecNo)
{
    Transaction trans(gAdoCon);
    if (trans.status() != 0) {
        dbError(kDekiDbReason, trans.status());
        return trans.status();
    }
    // The whole project is meant, so 0 is passed in place of a job number.
    long noJob = 0;
    if (long s = modReportTreeRec::gfDeleteReport(entRecNo, noJob); s != 0)
        return s;
    // Opens its own Transaction inside the outer one, so the deletion counts only once the commit
    // below succeeds.
    if (long s = gfDeleteEnterprise(entRecNo); s != 0)
        return s;
    if (long s = trans.commit(); s != 0) {
        dbError(kDekiDbReason, s);
        return s;
    }
    return 0;
}

} // namespace modJob
