#pragma once

// The record operations shared by this group's one-HEAD sheets: a HEAD row
// per sheet (optionally with its own copy of a master sketch, taken inside
// the creating transaction) and a fixed number of BODY rows a page, each
// column starting as '' or Null.

#include "sheets/family/SheetRecords.h"

#include <string>
#include <vector>

namespace landlevel {

struct SheetTables
{
    const char* head;
    const char* body;
    long rows;
    // The HEAD columns after 管理番号 with their initial literals; the
    // column 豆図番号, when named, takes the sketch number (quoted).
    std::vector<family::InitialValue> headColumns;
    // The BODY value columns and their initial literals, in table order.
    std::vector<std::string> bodyColumns;
    std::vector<std::string> bodyInitial;
    // The sheet keeps its own copy of the master sketch in 豆図.
    bool sketch = false;

    long create(long sysId, long pageNo, const std::string& mamezuNo = {}) const;
    long deleteSheet(long sysId, long pageNo) const;
    long addPage(long sysId, long pageNo) const;
    long deletePage(long sysId, long pageNo) const;

    std::string sqlInsertHead(long sysId, const std::string& mamezuNo) const;
    // The sheet's HEAD row and one page of BODY rows, columns in table order.
    std::string sqlSelectHead(long sysId) const;
    std::string sqlSelectPage(long sysId, long pageNo) const;

private:
    long insertBody(long sysId, long pageNo) const;
};

} // namespace landlevel
