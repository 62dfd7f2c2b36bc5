/*
 * Picks the report layout for one sheet page from the highest named item and, when that is above
 * 6, from the last used row. The new report object replaces the one in the main window's slot only
 * after the queries have succeeded.
 */
#include "sheets/structure/A150/modA150Report.h"

#include "forms/MsgBox.h"
#include "sheets/structure/A150/modA150.h"
#include "sheets/structure/A150/rptA150_1.h"
#include "sheets/structure/A150/rptA150_2.h"
#include "shell/Mod_SelectObject.h"

namespace modA150Report {

namespace {
const char* const ReadFailed = "データ取得に失敗しました\r\n処理を中止します";
} // namespace

long mfGetUsedRowCountA150(long sysId, long pageNo, long itemCount)
{
    return modA150::readCount(modA150::gfSqlUsedRowsA150(sysId, pageNo, itemCount), "BMAX");
}

long gfSelectReport(long sysId, long pageNo, long)
{
    const long count = modA150::gfGetKomokuCountA150(sysId);
    if (count < 0) {
        forms::gfMsgError(ReadFailed, "項目見出し件数取得エラー");
        return -1;
    }
    bool sixItems = count <= 6;
    if (!sixItems) {
        const long rows = mfGetUsedRowCountA150(sysId, pageNo, count);
        if (rows < 0) {
            forms::gfMsgError(ReadFailed, "明細件数取得エラー");
            return -1;
        }
        // With 8 items, a last used row of 4 selects rptA150_2 and one of 5 selects rptA150_1,
        // which spreads the items over further pages.
        sixItems = rows > 4;
    }
    if (sixItems)
        Mod_SelectObject::gCurReport = std::make_unique<rptA150_1>();
    else
        Mod_SelectObject::gCurReport = std::make_unique<rptA150_2>();
    return 0;
}

} // namespace modA150Report
