/*
 * Turns a table description into SQL and runs it for sheets with one HEAD row and a fixed number
 * of BODY rows a page. The operations that write pass their steps to runInTransaction as a list,
 * and a step reports 0 for success. The select functions only return text, for forms and reports
 * to open.
 */
#include "sheets/landlevel/SheetTables.h"

#include "core/Mod_ValCheck.h"

namespace landlevel {

std::string SheetTables::sqlInsertHead(long sysId, const std::string& mamezuNo) const
{
    std::vector<family::InitialValue> v = {{"管理番号", std::to_string(sysId)}};
    // The literal given for 豆図番号 in the description is only a placeholder and does not reach the
    // SQL.
    for (const auto& c : headColumns)
        // The sketch number comes from the catalogue or the user: quoted.
        v.push_back(c.column == "豆図番号"
                        ? family::InitialValue{c.column, Mod_ValCheck::gfSqlText(mamezuNo)}
                        : c);
    return family::sqlInsertRow(head, v);
}

std::string SheetTables::sqlSelectHead(long sysId) const
{
    // For A370 and sheet 12 this gives SELECT 管理番号,測定者,豆図番号,豆図 FROM T表土_検査_HEAD WHERE 管理番号=12.
    std::string sql = "SELECT 管理番号";
    for (const auto& c : headColumns)
        sql += "," + c.column;
    return sql + " FROM " + head + " WHERE 管理番号=" + std::to_string(sysId);
}

std::string SheetTables::sqlSelectPage(long sysId, long pageNo) const
{
    return family::sqlSelectPage(body, bodyColumns, sysId, pageNo);
}

long SheetTables::insertBody(long sysId, long pageNo) const
{
    return family::insertEmptyRows(body, bodyColumns, sysId, pageNo, rows, &bodyInitial);
}

long SheetTables::create(long sysId, long pageNo, const std::string& mamezuNo) const
{
    // The HEAD row comes first because the sketch is copied into it. A sheet without a sketch
    // answers 0 for that step, written 0L so that both branches have the type long.
    return family::runInTransaction(
        {[&] { return family::executeStatement(sqlInsertHead(sysId, mamezuNo)); },
         [&] { return sketch ? family::copyMasterSketch(sysId, mamezuNo, head) : 0L; },
         [&] { return insertBody(sysId, pageNo); }});
}

long SheetTables::deleteSheet(long sysId, long pageNo) const
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(family::sqlDeleteHead(head, sysId)); },
         [&] { return family::executeStatement(family::sqlDeletePage(body, sysId, pageNo)); }});
}

long SheetTables::addPage(long sysId, long pageNo) const
{
    return family::runInTransaction({[&] { return insertBody(sysId, pageNo); }});
}

long SheetTables::deletePage(long sysId, long pageNo) const
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(family::sqlDeletePage(body, sysId, pageNo)); }});
}

} // namespace landlevel
