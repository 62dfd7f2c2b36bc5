/*
 * Stores a system chart as one HEAD row and eight numbered rows in each of two BODY tables, all
 * sharing the sheet's 管理番号. Creation writes every row in advance, because frmB140 saves with
 * updates only and refuses to load a sheet that has no HEAD row. The SELECT builders return SQL
 * text that the caller opens.
 */
#include "documents/contract/B140/modB140.h"

#include "core/Mod_DBIO.h"
#include "sheets/family/SheetRecords.h"

namespace modB140 {

namespace {

// Must agree with BodyRows in frmB140, whose save updates one record per grid row.
constexpr int kBodyRows = 8;

// Also the form's SELECT list, so each HEAD column that frmB140 reads by name has to be here. A
// change in the number of columns also changes the loop count in mfInsertSekouTaikeiHead.
const char* const kHeadColumns =
    "発注者名,監督員,監理技術者名,元請専門技術者1,元請担当工事内容1,元請専門技術者2,"
    "元請担当工事内容2,会長氏名,副会長氏名,元方管理者名,書記氏名";
const char* const kBodyColumns = "管理番号,カウンタ,工事名,会社名,安全衛生責任者,主任技術者名,"
                                 "専門技術者名,担当工事内容,工期開始日,工期終了日";

long mfInsertSekouTaikeiHead(long sysId)
{
    // Every value brings its own leading comma, so for sysId 5 the list reads 5,'','' and so on.
    std::string values;
    for (int i = 0; i < 11; ++i)
        values += ",''";
    return Mod_DBIO::gfExecuteSQL(std::string(" INSERT INTO TK施工体系図_HEAD(管理番号,") +
                                      kHeadColumns + ") VALUES(" + std::to_string(sysId) + values +
                                      ")",
                                  Mod_DBIO::gAdoCon);
}

long insertBodyRows(const char* table, long sysId)
{
    // カウンタ runs from 1 to 8 and equals the grid row that the form later updates. The ten values
    // match kBodyColumns: number, counter, six empty texts and two Null dates. The first failure
    // ends the loop and its status goes back to the transaction.
    for (int counter = 1; counter <= kBodyRows; ++counter)
        if (long s = Mod_DBIO::gfExecuteSQL(std::string(" INSERT INTO ") + table + "(" +
                                                kBodyColumns + ") VALUES(" +
                                                std::to_string(sysId) + "," +
                                                std::to_string(counter) +
                                                ",'','','','','','',Null,Null)",
                                            Mod_DBIO::gAdoCon);
            s != 0)
            return s;
    return 0;
}

long mfInsertSekouTaikeiBody1(long sysId)
{
    return insertBodyRows("TK施工体系図_BODY1", sysId);
}

long mfInsertSekouTaikeiBody2(long sysId)
{
    return insertBodyRows("TK施工体系図_BODY2", sysId);
}

long deleteRows(const char* table, long sysId)
{
    return Mod_DBIO::gfExecuteSQL(std::string(" DELETE FROM ") + table +
                                      " WHERE  管理番号=" + std::to_string(sysId),
                                  Mod_DBIO::gAdoCon);
}

std::string bodySelect(const char* table, long sysId)
{
    // The order matters: the form puts the nth record in grid row n and saves that row back to
    // カウンタ n, so unordered records could change places.
    return std::string("SELECT ") + kBodyColumns + " FROM " + table +
           " WHERE 管理番号=" + std::to_string(sysId) + " ORDER BY カウンタ";
}

} // namespace

long gfCreateSheet(long sysId, long, long)
{
    // One transaction covers all 17 inserts: one HEAD row and twice eight BODY rows.
    return family::runInTransaction({[&] { return mfInsertSekouTaikeiHead(sysId); },
                                     [&] { return mfInsertSekouTaikeiBody1(sysId); },
                                     [&] { return mfInsertSekouTaikeiBody2(sysId); }});
}

long gfDeleteSheet(long sysId, long, long)
{
    return family::runInTransaction(
        {[&] { return deleteRows("TK施工体系図_HEAD", sysId); },
         [&] { return deleteRows("TK施工体系図_BODY1", sysId); },
         [&] { return deleteRows("TK施工体系図_BODY2", sysId); }});
}

std::string gfGetSqlSekouTaikeiHead(long& sysId)
{
    return std::string("SELECT ") + kHeadColumns +
           " FROM TK施工体系図_HEAD WHERE 管理番号=" + std::to_string(sysId);
}

std::string gfGetSqlSekouTaikeiHeadReport(long& sysId)
{
    // Unlike the form's SELECT, this one needs the tree entry and the job as well; without either
    // it returns no row.
    return "SELECT ST.発注者名,ST.監督員,ST.監理技術者名,ST.元請専門技術者1,ST.元請担当工事内容1,"
           "ST.元請専門技術者2,ST.元請担当工事内容2,ST.会長氏名,ST.副会長氏名,ST.元方管理者名,"
           "ST.書記氏名,KJ.工事名称,KJ.工期開始日,KJ.工期終了日"
           " FROM (TK施工体系図_HEAD AS ST INNER JOIN Tレポートツリー AS RP ON ST.管理番号 = "
           "RP.管理番号) INNER JOIN T工事 AS KJ ON RP.工事番号 = KJ.CON_RECNO"
           " WHERE ST.管理番号=" +
           std::to_string(sysId);
}

std::string gfGetSqlSekouTaikeiBody1(long& sysId)
{
    return bodySelect("TK施工体系図_BODY1", sysId);
}

std::string gfGetSqlSekouTaikeiBody2(long& sysId)
{
    return bodySelect("TK施工体系図_BODY2", sysId);
}

} // namespace modB140
