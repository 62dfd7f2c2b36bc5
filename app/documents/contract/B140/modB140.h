#pragma once

// The records of the site council and system chart: one HEAD row and eight
// rows in each of the two BODY tables (first-tier and second-tier
// subcontractors) per sheet; creation and deletion for the work-type
// registry, and the SELECTs of the entry form and of the report.

#include <string>

namespace modB140 {

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

std::string gfGetSqlSekouTaikeiHead(long& sysId);
// The HEAD row with its job's name and period.
std::string gfGetSqlSekouTaikeiHeadReport(long& sysId);
// The BODY rows in カウンタ order, so row r is box r.
std::string gfGetSqlSekouTaikeiBody1(long& sysId);
std::string gfGetSqlSekouTaikeiBody2(long& sysId);

} // namespace modB140
