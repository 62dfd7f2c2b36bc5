#pragma once

// The records of the quantity sheets (manholes, PVC chambers): a HEAD row
// per sheet and, per page, a fixed number of BODY rows and one FOOT row of
// page totals, created and deleted together in one transaction.

#include "core/SheetKey.h"

#include <string>
#include <vector>

namespace manhole {

struct QuantityTables
{
    std::string head, body, foot;
    // The HEAD insert up to its value list, and the number of text columns
    // after 管理番号 (created as empty texts).
    std::string headInsert;
    int headTexts;
    long rows;
    const std::vector<std::string>& (*bodyColumns)();
    const std::vector<std::string>& (*footTotals)();
    // SQL literals of the BODY and FOOT value columns at creation.
    std::vector<std::string> bodyInitial, footInitial;
    // The FOOT query lists カウンタ.
    bool footCounter;
};

long createSheet(const QuantityTables& t, long sysId, long pageNo);
long deleteSheet(const QuantityTables& t, long sysId, long pageNo);
long addPage(const QuantityTables& t, long sysId, long pageNo);
long deletePage(const QuantityTables& t, long sysId, long pageNo);

// The BODY rows in カウンタ order, the text ending with ";".
std::string sqlBody(const QuantityTables& t, const SheetKey& key);
std::string sqlFoot(const QuantityTables& t, const SheetKey& key);

} // namespace manhole
