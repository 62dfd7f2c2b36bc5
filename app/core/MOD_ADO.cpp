/*
 * Opens data controls on the shared connection gAdoCon, writes their pending edits, and reads or
 * deletes table rows by sheet key and カウンタ. Errors come back as return values, except from the
 * pending-edit write, which reports nothing. The connection must be set before a control can be
 * opened.
 */
#include "core/MOD_ADO.h"

#include "core/Mod_DBIO.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

namespace MOD_ADO {

using Mod_DBIO::gAdoCon;

long gfOpenAdodc(ado::Adodc& dc, const std::string& sql)
{
    try {
        if (!gAdoCon)
            return Mod_DBIO::ErrObjectNotSet;
        dc.ConnectionString = gAdoCon->ConnectionString();
        dc.RecordSource = sql;
        dc.CursorLocation = ado::adUseClient;
        dc.CommandType = ado::adCmdText;
        dc.CursorType = ado::adOpenStatic;
        dc.LockType = ado::adLockOptimistic;
        dc.Refresh();
        const auto rs = dc.Recordset();
        // An empty result has no current row, so 1 means opened without rows, while 0 means there
        // is a row to show.
        return rs->bof() || rs->eof() ? 1 : 0;
    } catch (const vb::Error& e) {
        return e.number();
    }
}

void gsUpdateAdodc(ado::Adodc& dc)
{
    // Each step is tried on its own, as "resume next" does: a new row has no
    // bookmark yet, and its Update must still run.
    const auto rs = dc.Recordset();
    if (!rs)
        return;
    try {
        rs->setBookmark(rs->Bookmark());
    } catch (const vb::Error&) {
    }
    // A refused Update is swallowed here, so a caller such as writeKeptValues has to look at the
    // edit state afterwards to learn what stayed unwritten.
    try {
        rs->Update();
    } catch (const vb::Error&) {
    }
}

long gfGetMaxCounter(const SheetKey& key, const std::string& table)
{
    const std::string sql = std::string("SELECT") + " MAX(カウンタ) AS MAXカウンタ " + " FROM " +
                            table + " WHERE" + " 管理番号 = " + std::to_string(key.管理番号) +
                            " AND ページ番号=" + std::to_string(key.ページ番号);
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, gAdoCon) != 0)
        return -1;
    long result = -1;
    try {
        const vb::Variant v = rs->Fields("MAXカウンタ").Value();
        // MAX over no matching rows still yields one row, holding Null, so -1 stands for an empty
        // sheet as well as for a failed query.
        if (!v.isNull())
            result = vb::CLng(v);
    } catch (const vb::Error&) {
        result = -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return result;
}

long gfDeleteCounterRange(const SheetKey& key, const std::string& table, long first, long last)
{
    // BETWEEN includes both ends: first 3 and last 5 delete カウンタ 3, 4 and 5 of this sheet only.
    const std::string sql =
        " DELETE FROM " + table + " WHERE" + " 管理番号 = " + std::to_string(key.管理番号) +
        " AND ページ番号=" + std::to_string(key.ページ番号) + " AND (カウンタ BETWEEN " +
        std::to_string(first) + " And " + std::to_string(last) + ")";
    Mod_DBIO::gfBeginTrans(gAdoCon);
    const long status = Mod_DBIO::gfExecuteSQL(sql, gAdoCon);
    if (status != 0) {
        Mod_DBIO::gfRollbackTrans(gAdoCon);
        return status;
    }
    Mod_DBIO::gfCommitTrans(gAdoCon);
    return 0;
}

long gfDeleteAllRows(const std::string& table)
{
    // No WHERE, so the rows of every sheet go, and no transaction is begun here.
    return Mod_DBIO::gfExecuteSQL(" DELETE FROM " + table, gAdoCon);
}

} // namespace MOD_ADO
