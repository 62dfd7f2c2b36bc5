#include "exchange/mod_ExpImpCtrl.h"

#include "core/Mod_ValCheck.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

namespace mod_ExpImpCtrl {

namespace {

// The single value of a MAX query: 0 for Null, -1 when the query fails.
// It runs as a recordset on the connection, so a failure injected into the
// connection reaches it like any other statement.
long maxOf(const Mod_DBIO::AdoConnection& con, const std::string& sql)
{
    if (!con)
        return -1;
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, con) != 0)
        return -1;
    long value = 0;
    try {
        if (!rs->eof()) {
            const vb::Variant v = rs->Fields(0).Value();
            value = v.isNull() || v.isEmpty() ? 0 : vb::CLng(v);
        }
    } catch (const vb::Error&) {
        value = -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return value;
}

} // namespace

long gfGetMaxKanriNo(const Mod_DBIO::AdoConnection& con)
{
    return maxOf(con, "SELECT MAX(管理番号) AS 最大管理番号 FROM Tレポートツリー");
}

long gfGetMaxPageNo(long entRecNo, long conRecNo, long yousikiNo,
                    const Mod_DBIO::AdoConnection& con, long edaNo, const std::string& mamezuNo)
{
    std::string sql = "SELECT MAX(ページ番号) AS 最大ページ番号 FROM Tレポートツリー WHERE 事業番号 = " +
                      std::to_string(entRecNo) + " AND 工事番号 = " + std::to_string(conRecNo) +
                      " AND 様式番号 = " + std::to_string(yousikiNo);
    sql += edaNo >= 1 ? " AND 様式枝番号 = " + std::to_string(edaNo) : std::string(" AND 様式枝番号 > -1");
    if (!mamezuNo.empty())
        sql += " AND 豆図番号 = " + Mod_ValCheck::gfSqlText(mamezuNo);
    return maxOf(con, sql);
}

} // namespace mod_ExpImpCtrl
