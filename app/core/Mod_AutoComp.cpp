/*
 * Keeps a history table in order of last use with three statements run one after another on the
 * shared connection.
 */
#include "core/Mod_AutoComp.h"

#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"

#include <utility>
#include <vector>

namespace Mod_AutoComp {

long gfAddHistory(const std::string& table, const std::string& item)
{
    if (item.empty())
        return -1;
    const auto& con = Mod_DBIO::gAdoCon;
    // The item is what the user typed: it is bound, so an apostrophe in a
    // name is kept instead of failing the change.
    const vb::Variant typed(item);
    const std::string now = vb::CStr(vb::Variant(vb::Now()));
    const std::string keep = table == "MT工種" ? "60" : "20";
    // The order matters. The delete comes first so the item is not listed twice, and the trim
    // comes last so it counts the new row. With 20 names in MT職員 and a new one typed, the insert
    // makes 21 and the trim drops the oldest.
    const std::pair<std::string, std::vector<vb::Variant>> steps[] = {
        {" DELETE FROM " + table + " WHERE 項目名 = ?", {typed}},
        {" INSERT INTO " + table + "(" + " 項目名" + ",更新日時)" + " VALUES(?,'" + now + "')",
         {typed}},
        {" DELETE FROM " + table + " WHERE 項目名 NOT IN" + " (SELECT TOP " + keep + " 項目名" +
             " FROM " + table + " ORDER BY 更新日時 DESC)",
         {}},
    };
    Mod_DBIO::gfBeginTrans(con);
    for (const auto& [sql, values] : steps) {
        // The trim has no placeholder and therefore no values, so it takes the unbound call.
        const long status = values.empty() ? Mod_DBIO::gfExecuteSQL(sql, con)
                                           : Mod_DBIO::gfExecuteBound(sql, values, con);
        if (status != 0) {
            Mod_DBIO::gfRollbackTrans(con);
            return status;
        }
    }
    Mod_DBIO::gfCommitTrans(con);
    return 0;
}

} // namespace Mod_AutoComp
