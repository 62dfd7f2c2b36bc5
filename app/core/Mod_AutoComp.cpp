#include "core/Mod_AutoComp.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"

namespace Mod_AutoComp {

long gfAddHistory(const std::string& table, const std::string& item)
{
    if (item.empty())
        return -1;
    const auto& con = Mod_DBIO::gAdoCon;
    // The item is what the user typed: it goes in as a quoted literal, so an
    // apostrophe in a name is kept instead of failing the change.
    const std::string quoted = Mod_ValCheck::gfSqlText(item);
    const std::string now = vb::CStr(vb::Variant(vb::Now()));
    const std::string keep = table == "MT工種" ? "60" : "20";
    const std::string steps[] = {
        " DELETE FROM " + table + " WHERE 項目名 = " + quoted,
        " INSERT INTO " + table + "(" + " 項目名" + ",更新日時)" + " VALUES(" + quoted + ",'" +
            now + "')",
        " DELETE FROM " + table + " WHERE 項目名 NOT IN" + " (SELECT TOP " + keep + " 項目名" +
            " FROM " + table + " ORDER BY 更新日時 DESC)",
    };
    Mod_DBIO::gfBeginTrans(con);
    for (const auto& sql : steps) {
        const long status = Mod_DBIO::gfExecuteSQL(sql, con);
        if (status != 0) {
            Mod_DBIO::gfRollbackTrans(con);
            return status;
        }
    }
    Mod_DBIO::gfCommitTrans(con);
    return 0;
}

} // namespace Mod_AutoComp
