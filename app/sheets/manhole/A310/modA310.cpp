/*
 * Describes the head, body and foot tables of the manhole sheet once and passes that description
 * to the shared manhole routines, which create and delete sheets and pages. The same description
 * serves the body and foot queries, while the head query is written out here. The entry form loads
 * its recordsets from these queries and also derives total names from the column list, so the
 * lists tie grid and tables together.
 */
#include "sheets/manhole/A310/modA310.h"

#include "sheets/manhole/QuantityRecords.h"

namespace modA310 {

namespace {

const manhole::QuantityTables& tables()
{
    // One SQL literal per body column, in the order of bodyColumns(): a quoted empty text for the
    // six columns named here, Null for the rest. The depth is among the texts, although the form
    // totals it by class. This must stand before the table description, which takes it in.
    static const std::vector<std::string> initial = [] {
        std::vector<std::string> v;
        for (const auto& c : bodyColumns())
            v.push_back(c == "規格" || c == "人孔深" || c == "鉄蓋" || c == "削孔数管種" ||
                                c == "底版インバート" || c == "可とう管種"
                            ? "''"
                            : "Null");
        return v;
    }();
    static const manhole::QuantityTables t = {
        "T人孔_HEAD",
        "T人孔_BODY",
        "T人孔_FOOT",
        " INSERT INTO T人孔_HEAD( 管理番号,測定者,タイトル名称,規格区分) VALUES(",
        3,
        BodyRows,
        bodyColumns,
        footTotals,
        initial,
        std::vector<std::string>(footTotals().size(), "''"),
        true,
    };
    return t;
}

} // namespace

// The order is fixed by the grid: the form reads entry col - 4 for columns 4 to 36. Column 35
// gives entry 31, 副管管底差, and with 計 appended the foot column 副管管底差計.
const std::vector<std::string>& bodyColumns()
{
    static const std::vector<std::string> columns = {
        "人孔番号",
        "規格",
        "人孔深",
        "鉄蓋",
        "削孔数管種",
        "削孔数数量",
        "斜壁030",
        "斜壁045",
        "斜壁060",
        "直壁030",
        "直壁060",
        "直壁090",
        "直壁120",
        "直壁150",
        "直壁180",
        "駆体060",
        "駆体090",
        "駆体120",
        "駆体150",
        "駆体180",
        "底版ブロック",
        "底版インバート",
        "調整005",
        "調整010",
        "調整015",
        "固定金具",
        "無収縮モルタル",
        "モルタル",
        "構造物取壊",
        "可とう管種",
        "可とう数量",
        "副管管底差",
        "副管箇所数"

    };
    return columns;
}

// The form builds many of these names at run time, from a body column plus 計 or a prefix plus a
// number, so a renamed entry no longer matches its box.
const std::vector<std::string>& footTotals()
{
    static const std::vector<std::string> columns = {
        "F規格区分",
        "合計",
        "人孔深区分1計",
        "人孔深区分2計",
        "人孔深区分3計",
        "人孔深区分4計",
        "人孔深区分5計",
        "人孔深区分6計",
        "鉄蓋計1",
        "鉄蓋計2",
        "鉄蓋計3",
        "削孔管種1",
        "削孔管種2",
        "削孔管種3",
        "削孔管種4",
        "削孔管種5",
        "削孔管種6",
        "削孔数計1",
        "削孔数計2",
        "削孔数計3",
        "削孔数計4",
        "削孔数計5",
        "削孔数計6",
        "斜壁030計",
        "斜壁045計",
        "斜壁060計",
        "直壁030計",
        "直壁060計",
        "直壁090計",
        "直壁120計",
        "直壁150計",
        "直壁180計",
        "駆体060計",
        "駆体090計",
        "駆体120計",
        "駆体150計",
        "駆体180計",
        "底版計1",
        "底版計2",
        "底版計3",
        "調整005計",
        "調整010計",
        "調整015計",
        "固定金具計",
        "無収縮モルタル計",
        "モルタル計",
        "構造物取壊計",
        "可とう管種1",
        "可とう管種2",
        "可とう管種3",
        "可とう管種4",
        "可とう管種5",
        "可とう管種6",
        "可とう数量計1",
        "可とう数量計2",
        "可とう数量計3",
        "可とう数量計4",
        "可とう数量計5",
        "可とう数量計6",
        "副管管底差計",
        "副管箇所数計"
    };
    return columns;
}

long gfCreateSheet(long sysId, long pageNo, long)
{
    return manhole::createSheet(tables(), sysId, pageNo);
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return manhole::deleteSheet(tables(), sysId, pageNo);
}

long gfAddPage(long sysId, long pageNo, long)
{
    return manhole::addPage(tables(), sysId, pageNo);
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return manhole::deletePage(tables(), sysId, pageNo);
}

// Filters by 管理番号 alone, so every page of a sheet gets the same head and title.
std::string gfGetSqlHead(const SheetKey& key)
{
    return "SELECT 管理番号,測定者,タイトル名称,規格区分 FROM T人孔_HEAD WHERE 管理番号=" +
           std::to_string(key.管理番号);
}

std::string gfGetSqlBody(const SheetKey& key)
{
    return manhole::sqlBody(tables(), key);
}

std::string gfGetSqlFoot(const SheetKey& key)
{
    return manhole::sqlFoot(tables(), key);
}

} // namespace modA310
