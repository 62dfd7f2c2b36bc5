#include "sheets/manhole/A310/modA310.h"

#include "sheets/family/SheetRecords.h"

namespace modA310 {

namespace {

const char* const Head = "T人孔_HEAD";
const char* const Body = "T人孔_BODY";
const char* const Foot = "T人孔_FOOT";

long mfInsertHead(long sysId)
{
    return family::executeStatement(" INSERT INTO T人孔_HEAD( 管理番号,測定者,タイトル名称,規格区分) "
                                    "VALUES(" +
                                    std::to_string(sysId) + ",'','','')");
}

long mfInsertBody(long sysId, long pageNo)
{
    // Text columns start as empty texts, the others as Null.
    static const std::vector<std::string> initial = [] {
        std::vector<std::string> v;
        for (const auto& c : bodyColumns())
            v.push_back(c == "規格" || c == "人孔深" || c == "鉄蓋" || c == "削孔数管種" ||
                                c == "底版インバート" || c == "可とう管種"
                            ? "''"
                            : "Null");
        return v;
    }();
    for (long i = 1; i <= BodyRows; ++i)
        if (const long status = family::executeStatement(
                family::sqlInsertEmptyRow(Body, bodyColumns(), sysId, pageNo, i, nullptr, &initial)))
            return status;
    return 0;
}

long mfInsertFoot(long sysId, long pageNo)
{
    const std::vector<std::string> empty(footTotals().size(), "''");
    return family::executeStatement(
        family::sqlInsertEmptyRow(Foot, footTotals(), sysId, pageNo, 1, nullptr, &empty));
}

long mfDeleteBodyAndFoot(long sysId, long pageNo)
{
    if (const long status = family::executeStatement(family::sqlDeletePage(Body, sysId, pageNo)))
        return status;
    return family::executeStatement(family::sqlDeletePage(Foot, sysId, pageNo));
}

std::string list(const std::vector<std::string>& columns)
{
    std::string s;
    for (const auto& c : columns)
        s += "," + c;
    return s;
}

std::string pageWhere(const SheetKey& key)
{
    return " WHERE 管理番号=" + std::to_string(key.管理番号) +
           " AND ページ番号=" + std::to_string(key.ページ番号);
}

} // namespace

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
    return family::runInTransaction({[&] { return mfInsertHead(sysId); },
                                     [&] { return mfInsertBody(sysId, pageNo); },
                                     [&] { return mfInsertFoot(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(family::sqlDeleteHead(Head, sysId)); },
         [&] { return mfDeleteBodyAndFoot(sysId, pageNo); }});
}

long gfAddPage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfInsertBody(sysId, pageNo); },
                                     [&] { return mfInsertFoot(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfDeleteBodyAndFoot(sysId, pageNo); }});
}

std::string gfGetSqlHead(const SheetKey& key)
{
    return "SELECT 管理番号,測定者,タイトル名称,規格区分 FROM T人孔_HEAD WHERE 管理番号=" +
           std::to_string(key.管理番号);
}

std::string gfGetSqlBody(const SheetKey& key)
{
    return "SELECT 管理番号,ページ番号,カウンタ" + list(bodyColumns()) + " FROM T人孔_BODY" +
           pageWhere(key) + " ORDER BY カウンタ;";
}

std::string gfGetSqlFoot(const SheetKey& key)
{
    return "SELECT 管理番号,ページ番号,カウンタ" + list(footTotals()) + " FROM T人孔_FOOT" +
           pageWhere(key);
}

} // namespace modA310
