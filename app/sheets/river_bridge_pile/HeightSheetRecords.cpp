/*
 * Turns the height sheets' record operations into SQL through the family helpers, with the table
 * name given by each sheet. The functions that change records return a status, which lets runSteps
 * chain them in one transaction; sqlBody only builds text.
 */
#include "sheets/river_bridge_pile/HeightSheetRecords.h"

#include "sheets/family/SheetRecords.h"

#include <vector>

namespace heightsheet {

namespace {

const std::vector<std::string>& bodyColumns()
{
    static const std::vector<std::string> cols = {"計画高", "実測高", "差"};
    return cols;
}

} // namespace

long insertHead(const std::string& table, std::initializer_list<const char*> texts,
                std::initializer_list<const char*> numbers, long sysId)
{
    // 管理番号 comes first, then the texts as '' and the numbers as Null: two texts and one number for
    // id 7 give the values 7, '', '', Null.
    std::vector<family::InitialValue> values = {{"管理番号", std::to_string(sysId)}};
    for (const auto& v : family::initialValues(texts, "''"))
        values.push_back(v);
    for (const auto& v : family::initialValues(numbers, "Null"))
        values.push_back(v);
    return family::executeStatement(family::sqlInsertRow(table, values));
}

long insertBody(const std::string& table, long sysId, long pageNo, long rows)
{
    return family::insertEmptyRows(table, bodyColumns(), sysId, pageNo, rows);
}

long deleteHead(const std::string& table, long sysId)
{
    return family::executeStatement(family::sqlDeleteHead(table, sysId));
}

long deleteBody(const std::string& table, long sysId, long pageNo)
{
    return family::executeStatement(family::sqlDeletePage(table, sysId, pageNo));
}

std::string sqlBody(const std::string& table, const SheetKey& key, const char* blanks)
{
    // Both keys are numbers, so they go in unquoted. blanks must hold at least one space, or ORDER
    // BY would run into カウンタ.
    return "SELECT 管理番号,ページ番号,カウンタ,計画高,実測高,差 FROM " + table +
           " WHERE 管理番号=" + std::to_string(key.管理番号) +
           " AND ページ番号=" + std::to_string(key.ページ番号) + " ORDER BY" + blanks +
           "カウンタ;";
}

long runSteps(std::initializer_list<std::function<long()>> steps)
{
    return family::runInTransaction(steps);
}

} // namespace heightsheet
