/*
 * Finds a layer's neighbour and its position in the report tree, letting SQL aggregates give the
 * answer instead of walking the rows.
 */
#include "sheets/family/LayerChain.h"

#include "ado/Recordset.h"
#include "core/Mod_DBIO.h"
#include "forms/MsgBox.h"
#include "vb/Conversions.h"

#include <string>

namespace family {

long gfGetNextEdaNo(long sysId, long edaNo, bool previous)
{
    // With layers 0, 2 and 5, layer 2 gets 0 as previous and 5 as next.
    const std::string sql =
        std::string(previous ? "SELECT MAX(様式枝番号) AS EdaNo" : "SELECT MIN(様式枝番号) AS EdaNo") +
        " FROM Tレポートツリー WHERE 管理番号 = " + std::to_string(sysId) + " AND 様式枝番号 " +
        (previous ? "<" : ">") + " " + std::to_string(edaNo);
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0) {
        forms::gfMsgWarning("データ取得に失敗しました\r\n処理を中止します", "DBエラー");
        return -1;
    }
    long result = -1;
    if (!rs->eof()) {
        const vb::Variant v = rs->value("EdaNo");
        // MIN and MAX over no matching rows still return one row, holding null, which is how a
        // missing neighbour shows.
        result = v.isNull() ? edaNo : vb::CLng(v);
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return result;
}

long gfGetEdaSeqNo(long sysId, long edaNo)
{
    const std::string where =
        " FROM Tレポートツリー WHERE 管理番号 = " + std::to_string(sysId) + " AND 様式枝番号 ";
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs, "SELECT COUNT(*) AS Own" + where + "= " + std::to_string(edaNo), Mod_DBIO::gAdoCon))
        return status;
    // Without this check a number with no tree row would still get a position, that of the nearest
    // layer below it.
    const long own = rs->eof() ? 0 : vb::CLng(rs->value("Own"));
    Mod_DBIO::gfCloseRecordset(rs);
    if (own == 0)
        return -1;
    // With layers 0, 2 and 5, layer 5 is at position 3.
    if (const long status = Mod_DBIO::gfOpenRecordset(
            rs, "SELECT COUNT(*) AS SeqNo" + where + "BETWEEN 0 AND " + std::to_string(edaNo),
            Mod_DBIO::gAdoCon))
        return status;
    const long seq = rs->eof() ? 0 : vb::CLng(rs->value("SeqNo"));
    Mod_DBIO::gfCloseRecordset(rs);
    return seq;
}

} // namespace family
