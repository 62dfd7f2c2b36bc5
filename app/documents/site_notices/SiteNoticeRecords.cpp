/*
 * Builds and runs the SQL that notice records share, with 管理番号 as the key throughout. Creation and
 * deletion pass their statements as steps to family::runInTransaction, each step returning 0 or a
 * failed status.
 */
#include "documents/site_notices/SiteNoticeRecords.h"

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetRecords.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace sitenotices {

namespace {

long run(const std::string& sql)
{
    return Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon);
}

} // namespace

// Takes the day from vb::Today, so a clock set through vb::setClock decides it.
std::string sqlToday()
{
    return "'" + vb::Format(vb::Variant(vb::Today()), "yyyy/mm/dd") + "'";
}

std::string sqlSelectByKey(const char* columns, const char* table, long sysId)
{
    return std::string("SELECT ") + columns + " FROM " + table +
           " WHERE 管理番号=" + std::to_string(sysId);
}

// With rows 0 the loop never calls rowSql, so its null default is allowed; with more rows it must
// be given. The first failing row ends the loop.
long createRecord(const std::string& headSql, int rows,
                  std::string (*rowSql)(long sysId, int counter), long sysId)
{
    return family::runInTransaction({[&] { return run(headSql); },
                                     [&]() -> long {
                                         for (int c = 1; c <= rows; ++c)
                                             if (long s = run(rowSql(sysId, c)); s != 0)
                                                 return s;
                                         return 0;
                                     }});
}

// Without a body table the second step just reports success.
long deleteRecord(const char* head, const char* body, long sysId)
{
    const std::string where = " WHERE  管理番号=" + std::to_string(sysId);
    return family::runInTransaction(
        {[&] { return run(std::string(" DELETE FROM ") + head + where); },
         [&] { return body ? run(std::string(" DELETE FROM ") + body + where) : 0L; }});
}

} // namespace sitenotices
