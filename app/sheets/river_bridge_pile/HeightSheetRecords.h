#pragma once

// The records the bridge and dam height sheets share: a HEAD row of empty
// texts and Null numbers, pages of N empty rows of 計画高, 実測高 and 差,
// and the statements that read and delete them.

#include "core/SheetKey.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace heightsheet {

// « INSERT INTO <table>( 管理番号,<texts>,<numbers>) VALUES(<sysId>,'',...,Null,...)»
long insertHead(const std::string& table, std::initializer_list<const char*> texts,
                std::initializer_list<const char*> numbers, long sysId);

// Rows 1..rows of the page, each with 計画高, 実測高 and 差 Null; stops at
// the first failing row.
long insertBody(const std::string& table, long sysId, long pageNo, long rows);

long deleteHead(const std::string& table, long sysId);
long deleteBody(const std::string& table, long sysId, long pageNo);

// «SELECT 管理番号,ページ番号,カウンタ,計画高,実測高,差 FROM <table> WHERE
// 管理番号=n AND ページ番号=p ORDER BY<blanks>カウンタ;»
std::string sqlBody(const std::string& table, const SheetKey& key, const char* blanks = " ");

// One record operation in one transaction, rolled back at the first failure.
long runSteps(std::initializer_list<std::function<long()>> steps);

// The four record operations of a sheet from its HEAD and page statements:
// create (HEAD, then the page), delete (HEAD, then the page), add a page,
// delete a page; each in one transaction.
template <long (*InsertHead)(long), long (*InsertBody)(long, long), long (*DeleteHead)(long),
          long (*DeleteBody)(long, long)>
struct Operations
{
    static long create(long sysId, long pageNo)
    {
        return runSteps({[&] { return InsertHead(sysId); },
                         [&] { return InsertBody(sysId, pageNo); }});
    }
    static long remove(long sysId, long pageNo)
    {
        return runSteps({[&] { return DeleteHead(sysId); },
                         [&] { return DeleteBody(sysId, pageNo); }});
    }
    static long addPage(long sysId, long pageNo)
    {
        return runSteps({[&] { return InsertBody(sysId, pageNo); }});
    }
    static long removePage(long sysId, long pageNo)
    {
        return runSteps({[&] { return DeleteBody(sysId, pageNo); }});
    }
};

} // namespace heightsheet
