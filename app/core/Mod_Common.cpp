/*
 * Turns a Variant into text and builds the list queries that the combo bindings in
 * Mod_CommonForms.cpp run. The history queries sort by 更新日時, which gfAddHistory sets anew when it
 * stores a value, so the latest entry comes first.
 */
#include "core/Mod_Common.h"

#include "vb/Conversions.h"

namespace Mod_Common {

std::string gfVarToStr(const vb::Variant& value)
{
    return vb::CStr(value);
}

std::string gfSqlSokuteisyaList()
{
    return std::string(" SELECT") + " 項目名" + " FROM" + " MT職員" + " ORDER BY 更新日時 DESC";
}

std::string gfSqlKousyuList()
{
    return std::string(" SELECT 項目名") + " FROM MT工種" + " ORDER BY 更新日時 DESC";
}

std::string gfSqlSyubetuList()
{
    return std::string(" SELECT 項目名") + " FROM MT種別" + " ORDER BY 更新日時 DESC";
}

std::string gfSqlTitleList()
{
    return std::string(" SELECT 項目名") + " FROM MTタイトル" + " ORDER BY 更新日時 DESC";
}

std::string gfSqlKousyuKigouList()
{
    return std::string(" SELECT") + " 工種コード" + ",工種名" + ",記号" + " FROM MT工種記号" + " ORDER BY 工種コード";
}

} // namespace Mod_Common
