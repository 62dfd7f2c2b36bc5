/*
 * Builds the SQL of the sheet's head, its two page tables and its four station tables, and runs
 * the inserts and deletes. Record operations hand their steps to family::runInTransaction; the
 * single-table steps open no transaction of their own, so a caller can join several. A status
 * other than 0 stops a sequence at the step that gave it. The SELECT functions only return text
 * and go by sheet and page, except the head and station queries, which go by sheet alone.
 */
#include "sheets/paving/A180/modA180.h"

#include "sheets/family/SheetRecords.h"

#include <vector>

namespace modA180 {

namespace {

const char* const Head = "Tアスファルト_HEAD";
const char* const KanriIti = "Tアスファルト管理位置_BODY";
const char* const Nitijo = "Tアスファルト日常_BODY";
const char* const OndoMigi = "Tアスファルト温度右_BODY";
const char* const Ondo = "Tアスファルト温度_BODY";
const char* const Genba = "Tアスファルト現場_BODY";
const char* const Sikinarasi = "Tアスファルト敷均_BODY";

// Used twice, for the INSERT of an empty head and for the SELECT in gfGetSqlAsufarutoHead, so a
// column added here reaches both. The names go into the SQL as they stand and must exist in the
// table.
const std::vector<std::string> HeadColumns = {
    "工事名", "測定者", "名称", "上基表区", "温度上限1", "温度下限1", "温度上限2", "温度下限2",
    "温度上限3", "温度下限3", "温度上限4", "温度下限4", "温度上限5", "温度下限5", "現場厚さ設計",
    "現場厚さ上限", "現場厚さ下限", "現場密度基準", "現場密度設計", "現場AS量決定", "現場AS量設計",
    "現場AS量上限", "現場AS量下限", "現場粒度決定値2500", "現場粒度決定値0074",
    "現場粒度上限値2500", "現場粒度上限値0074", "現場粒度下限値2500", "現場粒度下限値0074",
    "日常決定値2500", "日常決定値0074", "日常決定値AS量", "日常上限値2500", "日常上限値0074",
    "日常上限値AS量", "日常下限値2500", "日常下限値0074", "日常下限値AS量", "開始位置", "終了位置"};

// A station table: its columns after 測点1 and the literal each starts with.
struct StationTable
{
    const char* name;
    // The two lists run in parallel: entry k of initial is the literal for entry k of columns, so
    // both need the same length and order. The entries are SQL text, '' for an empty text and Null
    // for no value.
    std::vector<std::string> columns;
    std::vector<std::string> initial;
};

const StationTable& stationTable(int i)
{
    // The order is fixed by the callers: gfInsertOndoMigi asks for 0, gfInsertOndo for 1,
    // gfInsertGenba for 2 and gfInsertSikinarasi for 3. The index is not checked.
    static const StationTable tables[4] = {
        {OndoMigi,
         {"温度R1", "温度R2", "温度R3", "温度R4", "温度R5", "S測点1", "S測点2"},
         {"Null", "Null", "Null", "Null", "Null", "Null", "''"}},
        {Ondo,
         {"温度1", "温度2", "温度3", "温度4", "温度5", "敷均1", "敷均2", "敷均3", "敷均4", "S測点1",
          "S測点2"},
         {"Null", "Null", "Null", "Null", "Null", "Null", "Null", "Null", "Null", "Null", "''"}},
        {Genba,
         {"測点2", "位置", "厚さ", "密度", "AS量", "粒度1", "粒度2", "S測点1", "S測点2"},
         {"''", "''", "Null", "Null", "Null", "Null", "Null", "Null", "''"}},
        {Sikinarasi, {"測点2", "敷均1", "敷均2", "敷均3", "敷均4"}, {"''", "Null", "Null", "Null", "Null"}},
    };
    return tables[i];
}

long insertStations(int table, long sysId, long pageNo, long first, long last)
{
    const StationTable& t = stationTable(table);
    std::vector<std::string> columns{"測点1"};
    columns.insert(columns.end(), t.columns.begin(), t.columns.end());
    // カウンタ counts rows, not stations: first 3 and last 5 give No.3, No.4 and No.5 with カウンタ 1, 2
    // and 3. It restarts at each call, so rows already on the page would share those numbers.
    long counter = 1;
    for (long n = first; n <= last; ++n, ++counter) {
        // The station is a text literal with its own quotes, and stands in front because 測点1 leads
        // the column list.
        std::vector<std::string> values{"'No." + std::to_string(n) + "'"};
        values.insert(values.end(), t.initial.begin(), t.initial.end());
        if (const long status = family::executeStatement(
                family::sqlInsertEmptyRow(t.name, columns, sysId, pageNo, counter, nullptr, &values)))
            return status;
    }
    return 0;
}

long mfInsertHead(long sysId)
{
    std::string sql = " INSERT INTO " + std::string(Head) + "( 管理番号";
    for (const auto& c : HeadColumns)
        sql += "," + c;
    sql += ") VALUES(" + std::to_string(sysId);
    // The three texts start empty and every other column starts as Null, which tells an untyped
    // limit from a typed 0.
    for (const auto& c : HeadColumns)
        sql += (c == "工事名" || c == "測定者" || c == "名称") ? ",''" : ",Null";
    return family::executeStatement(sql + ")");
}

long mfInsertPage(long sysId, long pageNo)
{
    for (auto step : {gfInsertKanriIti, gfInsertNitijo})
        if (const long status = step(sysId, pageNo))
            return status;
    // The range 0 to -1 is empty, so these four steps insert nothing and a new page starts without
    // station rows.
    for (auto step : {gfInsertOndoMigi, gfInsertOndo, gfInsertGenba, gfInsertSikinarasi})
        if (const long status = step(sysId, pageNo, 0, -1))
            return status;
    return 0;
}

long mfDeletePage(long sysId, long pageNo)
{
    // Stops at the first table that fails and leaves undoing the earlier deletes to the caller's
    // transaction.
    for (auto step : {gfDeleteKanriIti, mfDeleteNitijo, gfDeleteOndoMigi, gfDeleteOndo,
                      gfDeleteGenba, gfDeleteSikinarasi})
        if (const long status = step(sysId, pageNo))
            return status;
    return 0;
}

long deletePageRows(const char* table, long sysId, long pageNo)
{
    return family::executeStatement(family::sqlDeletePage(table, sysId, pageNo));
}

std::string pageWhere(const SheetKey& key)
{
    return " WHERE 管理番号=" + std::to_string(key.管理番号) +
           " AND ページ番号=" + std::to_string(key.ページ番号);
}

} // namespace

// The third argument is unused here and in the three operations below: their SQL is built from
// sheet and page alone.
long gfCreateSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return mfInsertHead(sysId); }, [&] { return mfInsertPage(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(family::sqlDeleteHead(Head, sysId)); },
         [&] { return mfDeletePage(sysId, pageNo); }});
}

long gfAddPage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfInsertPage(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return mfDeletePage(sysId, pageNo); }});
}

long gfInsertKanriIti(long sysId, long pageNo)
{
    // Entry k belongs to column k of the list below: the two station texts and 位置 start empty, the
    // date, the three temperatures and the two plus distances as Null.
    const std::vector<std::string> initial = {"''", "''", "Null", "Null", "Null", "Null", "''",
                                              "Null", "Null"};
    return family::executeStatement(family::sqlInsertEmptyRow(
        KanriIti, {"始測点No", "終測点No", "日付", "気温1", "気温2", "気温3", "位置", "始点プラス杭",
                   "終点プラス杭"},
        sysId, pageNo, 1, nullptr, &initial));
}

long gfInsertNitijo(long sysId, long pageNo)
{
    return family::executeStatement(
        family::sqlInsertEmptyRow(Nitijo, {"日常1", "日常2", "日常3"}, sysId, pageNo, 1));
}

long gfInsertOndoMigi(long sysId, long pageNo, long first, long last)
{
    return insertStations(0, sysId, pageNo, first, last);
}
long gfInsertOndo(long sysId, long pageNo, long first, long last)
{
    return insertStations(1, sysId, pageNo, first, last);
}
long gfInsertGenba(long sysId, long pageNo, long first, long last)
{
    return insertStations(2, sysId, pageNo, first, last);
}
long gfInsertSikinarasi(long sysId, long pageNo, long first, long last)
{
    return insertStations(3, sysId, pageNo, first, last);
}

long gfDeleteKanriIti(long sysId, long pageNo) { return deletePageRows(KanriIti, sysId, pageNo); }
long mfDeleteNitijo(long sysId, long pageNo) { return deletePageRows(Nitijo, sysId, pageNo); }
long gfDeleteOndoMigi(long sysId, long pageNo) { return deletePageRows(OndoMigi, sysId, pageNo); }
long gfDeleteOndo(long sysId, long pageNo) { return deletePageRows(Ondo, sysId, pageNo); }
long gfDeleteGenba(long sysId, long pageNo) { return deletePageRows(Genba, sysId, pageNo); }
long gfDeleteSikinarasi(long sysId, long pageNo) { return deletePageRows(Sikinarasi, sysId, pageNo); }

std::string gfGetSqlAsufarutoHead(const SheetKey& key)
{
    std::string sql = "SELECT 管理番号";
    for (const auto& c : HeadColumns)
        sql += "," + c;
    return sql + " FROM " + Head + " WHERE 管理番号=" + std::to_string(key.管理番号);
}

std::string gfGetSqlKanriIti(const SheetKey& key)
{
    return std::string("SELECT 管理番号,ページ番号,カウンタ,始測点No,終測点No,日付,気温1,気温2,"
                       "気温3,位置,始点プラス杭,終点プラス杭 FROM ") +
           KanriIti + pageWhere(key) + " ORDER BY カウンタ;";
}

std::string gfGetSqlNitijo(const SheetKey& key)
{
    return std::string("SELECT 管理番号,ページ番号,カウンタ,日常1,日常2,日常3 FROM ") + Nitijo +
           pageWhere(key) + " ORDER BY カウンタ;";
}

std::string gfGetSqlOndoMigi(const SheetKey& key)
{
    return std::string("SELECT 管理番号,ページ番号,カウンタ,測点1,温度R1,温度R2,温度R3,温度R4,"
                       "温度R5 FROM ") +
           OndoMigi + pageWhere(key) + " ORDER BY カウンタ;";
}

std::string gfGetSqlOndo(const SheetKey& key)
{
    return std::string("SELECT 管理番号,ページ番号,カウンタ,測点1,温度1,温度2,温度3,温度4,温度5 "
                       "FROM ") +
           Ondo + pageWhere(key) + " ORDER BY カウンタ;";
}

std::string gfGetSqlGenba(const SheetKey& key)
{
    return std::string("SELECT 管理番号,ページ番号,カウンタ,測点1,測点2,位置,厚さ,密度,AS量,粒度1,"
                       "粒度2 FROM ") +
           Genba + pageWhere(key) + " ORDER BY カウンタ;";
}

std::string gfGetSqlSikinarasi(const SheetKey& key)
{
    return std::string("SELECT 管理番号,ページ番号,カウンタ,測点1,測点2,敷均1,敷均2,敷均3,敷均4 "
                       "FROM ") +
           Sikinarasi + pageWhere(key) + " ORDER BY カウンタ;";
}

std::string gfGetSqlKanriItiCount(const SheetKey& key)
{
    return std::string("SELECT COUNT(*) AS KANMAX FROM ") + KanriIti + pageWhere(key);
}

std::string gfGetSqlSokuten(const SheetKey& key)
{
    // The UNION of the four tables drops duplicate stations, and the LEFT JOINs then fetch each
    // table's values, with Null where a station has no row there. The sheet number is part of each
    // join because other sheets can hold the same "No.3".
    const std::string k = std::to_string(key.管理番号);
    // The order comes from the number in the text, as plain text would put No.10 before No.2: mid
    // takes up to four characters from the fourth on, so "No.12" sorts as 12. An empty station
    // sorts as 999. What follows "No." has to be a number, since cint converts it.
    return "SELECT DISTINCTROW QAS.測点1, ASI.測点2 AS 敷均_測点2, AG.測点2 AS 現場_測点2, "
           "AO.温度1, AO.温度2, AO.温度3, AO.温度4, AO.温度5, "
           "AOR.温度R1, AOR.温度R2, AOR.温度R3, AOR.温度R4, AOR.温度R5, "
           "ASI.敷均1, ASI.敷均2, ASI.敷均3, ASI.敷均4, "
           "AG.位置, AG.厚さ, AG.密度, AG.AS量, AG.粒度1, AG.粒度2 "
           "FROM ( SELECT 管理番号, 測点1 FROM Tアスファルト温度_BODY UNION "
           "SELECT 管理番号, 測点1 FROM Tアスファルト敷均_BODY UNION "
           "SELECT 管理番号, 測点1 FROM Tアスファルト現場_BODY UNION "
           "SELECT 管理番号, 測点1 FROM Tアスファルト温度右_BODY ) AS QAS "
           "LEFT JOIN Tアスファルト温度_BODY AS AO ON (QAS.測点1 = AO.測点1) AND (QAS.管理番号 = "
           "AO.管理番号) "
           "LEFT JOIN Tアスファルト敷均_BODY AS ASI ON (QAS.測点1 = ASI.測点1) AND (QAS.管理番号 = "
           "ASI.管理番号) "
           "LEFT JOIN Tアスファルト現場_BODY AS AG ON (QAS.測点1 = AG.測点1) AND (QAS.管理番号 = "
           "AG.管理番号) "
           "LEFT JOIN Tアスファルト温度右_BODY AS AOR ON (QAS.測点1 = AOR.測点1) AND (QAS.管理番号 = "
           "AOR.管理番号) "
           "WHERE QAS.管理番号=" + k +
           " ORDER BY IIf(QAS.測点1<>'',cint(mid(QAS.測点1,4,4)),999) ";
}

} // namespace modA180
