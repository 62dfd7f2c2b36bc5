/*
 * Builds and runs the SQL that creates, deletes and reads a sheet's records, taking table names,
 * columns and initial values from a QuantityTables. The creating and deleting functions hand their
 * steps to family::runInTransaction, and a nonzero status from a step means failure. The two query
 * builders only return text.
 */
#include "sheets/manhole/QuantityRecords.h"

#include "sheets/family/SheetRecords.h"

namespace manhole {

namespace {

// Needs the caller's transaction: a failure at row 5 returns at once, with rows 1 to 4 already
// inserted.
long mfInsertBody(const QuantityTables& t, long sysId, long pageNo)
{
    for (long i = 1; i <= t.rows; ++i)
        if (const long status = family::executeStatement(family::sqlInsertEmptyRow(
                t.body, t.bodyColumns(), sysId, pageNo, i, nullptr, &t.bodyInitial)))
            return status;
    return family::executeStatement(
        family::sqlInsertEmptyRow(t.foot, t.footTotals(), sysId, pageNo, 1, nullptr, &t.footInitial));
}

long mfDeleteBody(const QuantityTables& t, long sysId, long pageNo)
{
    if (const long status = family::executeStatement(family::sqlDeletePage(t.body, sysId, pageNo)))
        return status;
    return family::executeStatement(family::sqlDeletePage(t.foot, sysId, pageNo));
}

// Each name brings its own leading comma, so the result can follow a fixed column directly and an
// empty list adds nothing.
std::string list(const std::vector<std::string>& columns)
{
    std::string s;
    for (const auto& c : columns)
        s += "," + c;
    return s;
}

std::string pageWhere(const SheetKey& key)
{
    return " WHERE 管理番号=" + std::to_string(key.管理番号) +
           " AND ページ番号=" + std::to_string(key.ページ番号);
}

} // namespace

long createSheet(const QuantityTables& t, long sysId, long pageNo)
{
    return family::runInTransaction(
        {[&] {
             // headInsert leaves the value list open: sysId 110 with headTexts 2 appends 110,'',''
             // and then the closing bracket.
             std::string sql = t.headInsert + std::to_string(sysId);
             for (int i = 0; i < t.headTexts; ++i)
                 sql += ",''";
             return family::executeStatement(sql + ")");
         },
         [&] { return mfInsertBody(t, sysId, pageNo); }});
}

long deleteSheet(const QuantityTables& t, long sysId, long pageNo)
{
    // The HEAD row is deleted by sysId alone but BODY and FOOT rows by page too, so rows of other
    // pages stay.
    return family::runInTransaction(
        {[&] { return family::executeStatement(family::sqlDeleteHead(t.head, sysId)); },
         [&] { return mfDeleteBody(t, sysId, pageNo); }});
}

long addPage(const QuantityTables& t, long sysId, long pageNo)
{
    return family::runInTransaction({[&] { return mfInsertBody(t, sysId, pageNo); }});
}

long deletePage(const QuantityTables& t, long sysId, long pageNo)
{
    return family::runInTransaction({[&] { return mfDeleteBody(t, sysId, pageNo); }});
}

std::string sqlBody(const QuantityTables& t, const SheetKey& key)
{
    return "SELECT 管理番号,ページ番号,カウンタ" + list(t.bodyColumns()) + " FROM " + t.body +
           pageWhere(key) + " ORDER BY カウンタ;";
}

std::string sqlFoot(const QuantityTables& t, const SheetKey& key)
{
    return std::string("SELECT 管理番号,ページ番号") + (t.footCounter ? ",カウンタ" : "") +
           list(t.footTotals()) + " FROM " + t.foot + pageWhere(key);
}

} // namespace manhole
