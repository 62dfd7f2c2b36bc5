#pragma once

// Reference values (基準値): the tolerance limits of a sheet item, with their
// unit, for the department that ordered the job and for the sheet type,
// read from MT基準値 on the shared connection.

#include "core/SheetKey.h"

#include <string>
#include <vector>

struct KijuntiRecord
{
    std::string 項目; // filled by the list lookup only
    long Kind = 0;    // 0 both limits, 1 upper only, 2 lower only, 3 none
    double 上限 = 0;  // 0 when the master holds Null
    double 下限 = 0;
    std::string 単位名称;    // "" when none
    bool 設計値以上 = false; // filled by the list lookup only
    std::string 備考;        // the master row's remark; only the sheets that list remarks fill it
    bool Found = false;      // set by the single lookup when a row was read
};

namespace Mod_Base {

// The limits of one item: the row with the newest 開始日付. `kind` 0 needs
// both limits, 1 the upper, 2 the lower, other values none; `sizeClass` -1
// means any 中小規模区分. 0 read; 1 no row (record untouched, no message);
// otherwise the error number after the read-failure message.
long gfGetKijunti(KijuntiRecord& record, const SheetKey& key, const std::string& item, long kind,
                  long sizeClass);

// Every reference value of the sheet for a sketch number (bySketch non-zero)
// or an item name, into records[0], records[1], ... (elements 1, 2, ... of
// the program's 1-based arrays) as far as the vector reaches; elements beyond
// the rows keep what they held. 0 read; 1 no row, after the message; else
// the error number after the read-failure message.
long gfGetKijuntiList(std::vector<KijuntiRecord>& records, const SheetKey& key,
                      const std::string& text, long bySketch);

// The number of matching reference values; -1 when the query fails.
long gfGetKijuntiCount(long 管理番号, const std::string& text, long bySketch);

} // namespace Mod_Base
