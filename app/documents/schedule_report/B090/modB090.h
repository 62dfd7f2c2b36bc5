#pragma once

// The records of the monthly schedule report: its head, 48 work items and
// the monthly cells of both editions (tables TK工程報告書_HEAD, _項目HEAD and
// _BODY); creation and deletion for the work-type registry, the SELECTs of
// the entry form and the report, and the monthly roll-over that stores a
// month's state as a report node of its own.

#include <functional>
#include <string>

namespace modB090 {

// The report tree's sheet type of the schedule report.
constexpr long kYousikiNo = 49;
constexpr int kItems = 48;

long gfCreateSheet(long sysId, long pageNo, long edaNo);
long gfDeleteSheet(long sysId, long pageNo, long edaNo);

std::string gfGetSqlHead(long sysId);
std::string gfGetSqlItems(long sysId);
std::string gfGetSqlBody(long sysId, long edition);

// 月 as stored: the month's number without a leading zero ("5"), whatever
// form `typed` had ("05", " 5"); "" when it is no month 1-12.
std::string monthText(const std::string& typed);

// The data part of the roll-over, inside the caller's transaction: copies
// report `sysId` (all three tables and its tree row) under new keys as an
// input-complete node "<月>月分工事工程報告書"; with `changeMode` the working
// report's 変更 edition then becomes its 当初 edition. 0, or the status of
// the first failing step (-1 when a key look-up fails or the job row is
// missing). The tree reload and the checklist refresh are the caller's,
// after its commit.
long gfSaveMonthReport(long sysId, long pageNo, long edaNo, bool changeMode);

// The tree key and text the last successful roll-over gave its copy.
struct MonthCopy
{
    long kanriNo = 0;
    long pageNo = 0;
    std::string treeKey;
    std::string treeText;
};
const MonthCopy& lastMonthCopy();

// The roll-over as the entry form runs it: one transaction around the
// form's `save`, gfSaveMonthReport and the form's `reload`; any failure
// shows "更新に失敗しました" and rolls all of it back. Only after the commit
// the main window reloads the job's tree and the checklist is rebuilt, so
// neither ever shows a copy that was rolled back. 0 or the failing status.
long gfRunMonthReport(long sysId, long pageNo, long edaNo, bool changeMode,
                      const std::function<long()>& save, const std::function<long()>& reload);

} // namespace modB090
