/*
 * Builds the SQL of the A150 sheet and runs the operations that create, change and delete its
 * records. Creating a sheet or changing its sketch first reads the tolerance items into a
 * KijuntiItems array and only then starts the transaction, so a failed read leaves the tables as
 * they were. The steps handed to a transaction are small functions that return 0 or a status. The
 * column list and the empty values of a new row are two parallel lists that have to stay in step.
 * The SELECT texts number items from 1 to MaxItems, as the columns of the BODY table do.
 */
#include "sheets/structure/A150/modA150.h"

#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "sheets/family/SheetFormFrame.h"
#include "sheets/family/SheetRecords.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <vector>

namespace modA150 {

namespace {

constexpr long MsgCritical = 16;

// The BODY columns after the key, in their order: positions, the design,
// measured and difference values of items 1..20, the remark.
const std::vector<std::string>& bodyColumns()
{
    // Built once on the first call and then shared. The list has 2 + 20 × 3 + 1 = 63 names.
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> v = {"測定位置1", "測定位置2"};
        for (int i = 1; i <= MaxItems; ++i)
            for (const char* stem : {"設計値", "実測値", "差"})
                v.push_back(stem + std::to_string(i));
        v.emplace_back("備考");
        return v;
    }();
    return columns;
}

// The SQL literals of an unused row, one for each entry of bodyColumns() and in the same order.
// The positions and the remark start as empty text and the values as Null. gfSqlUsedRowsA150
// counts neither, so a fresh row is not taken for a used one.
const std::vector<std::string>& emptyRowValues()
{
    static const std::vector<std::string> values = [] {
        std::vector<std::string> v(bodyColumns().size(), "Null");
        // Relies on the two positions being the first two columns and the remark the last. A text
        // column added to bodyColumns() needs its own entry here, or it starts as Null.
        v.front() = v[1] = v.back() = "''";
        return v;
    }();
    return values;
}

std::string number(double v)
{
    return family::numberText(v).toStdString();
}

std::string boolean(bool v)
{
    return v ? "True" : "False";
}

// The work kind of the sketch's folder; "" when there is none or the
// look-up fails (after its message).
std::string workKindOf(const std::string& mamezuNo)
{
    const std::string sql = std::string("SELECT MT工種2.工種名称 FROM MT豆図") +
                            " INNER JOIN MT工種2 ON MT工種2.工種番号 = MT豆図.工種番号" +
                            " WHERE MT豆図.豆図番号 = " + Mod_ValCheck::gfSqlText(mamezuNo);
    Mod_DBIO::AdoRecordset rs;
    // A failure is shown but not passed on: gfCreateSheet goes on and stores a blank work kind.
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0) {
        Mod_ValCheck::showMessageBox("データ取得に失敗しました\r\n処理を中止します", MsgCritical,
                                     "工種名称取得エラー");
        return {};
    }
    std::string name;
    try {
        // An error while reading the field leaves the name empty and still reaches the close
        // below.
        if (!rs->eof())
            name = Mod_ValCheck::gfNullToStr(rs->Fields(0).Value());
    } catch (const vb::Error&) {
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return name;
}

long insertHead(long sysId, const std::string& workKind, const std::string& mamezuNo)
{
    return family::executeStatement(
        std::string(" INSERT INTO T各種構造物_HEAD(") +
        "管理番号,タイトル名称,工事名,測定者,工種名称,種別名称,豆図番号) VALUES(" +
        std::to_string(sysId) + ",'','',''," + Mod_ValCheck::gfSqlText(workKind) + ",''," +
        Mod_ValCheck::gfSqlText(mamezuNo) + ")");
}

// Writes one item head from a tolerance record. A blank record gives a head with an empty name,
// both limits Null and "㎜" as the tolerance unit.
long insertItemHead(long sysId, long counter, const KijuntiRecord& r)
{
    std::string upper = "Null", lower = "Null";
    // Two zero limits mean that the item has no tolerance, and both stay Null. Otherwise Kind
    // decides: 1 stores only the upper limit, 2 only the lower and other kinds both. An upper
    // limit of 0 with a lower one of -50 and Kind 0 is therefore stored as 0 and -50.
    if (r.上限 != 0 || r.下限 != 0) {
        if (r.Kind != 2)
            upper = number(r.上限);
        if (r.Kind != 1)
            lower = number(r.下限);
    }
    return family::executeStatement(
        std::string(" INSERT INTO T各種構造物_項目HEAD(") +
        "管理番号,カウンタ,項目,項目単位,規格値上限,規格値下限,規格値単位,設計値以上) VALUES(" +
        std::to_string(sysId) + "," + std::to_string(counter) + "," +
        Mod_ValCheck::gfSqlText(r.項目) + ",'㎜'," + upper + "," + lower + "," +
        Mod_ValCheck::gfSqlText(r.単位名称.empty() ? std::string("㎜") : r.単位名称) + "," +
        boolean(r.設計値以上) + ")");
}

long insertItemHeads(long sysId, const KijuntiItems& records, long count)
{
    // The counter runs from 1 while the array starts at 0, so item 1 comes from records[0]. The
    // first failing insert ends the loop and its status is returned; `count` must not exceed
    // MaxItems.
    for (long i = 1; i <= count; ++i)
        if (const long status = insertItemHead(sysId, i, records[static_cast<size_t>(i - 1)]))
            return status;
    return 0;
}

long insertRows(long sysId, long pageNo)
{
    return family::insertEmptyRows(BodyTable, bodyColumns(), sysId, pageNo, RowsPerPage,
                                   &emptyRowValues());
}

long deleteItemHeads(long sysId)
{
    return family::executeStatement(family::sqlDeleteHead(ItemTable, sysId));
}

long deleteRows(long sysId, long pageNo)
{
    return family::executeStatement(family::sqlDeletePage(BodyTable, sysId, pageNo));
}

long copySketch(long sysId, const std::string& mamezuNo)
{
    // A free sketch has no master: nothing is copied, whatever its case.
    if (isFreeMamezu(mamezuNo))
        return 0;
    return family::copyMasterSketchStatus(sysId, mamezuNo, HeadTable, "豆図");
}

// The sketch's tolerance items into `records`; `count` their number. A
// negative count or a failed load is returned.
long loadItems(KijuntiItems& records, long& count, long sysId, long pageNo, long edaNo,
               const std::string& mamezuNo)
{
    count = Mod_Base::gfGetKijuntiCount(sysId, mamezuNo, 1);
    if (count < 0)
        return count;
    if (count == 0)
        return 0;
    if (const long status = gfGetKijyunA150(records, sysId, pageNo, edaNo, mamezuNo))
        return status;
    // The count comes from a query of its own and may exceed the array. A count of 25 becomes 20,
    // which keeps insertItemHeads within `records`.
    count = std::min<long>(count, MaxItems);
    return 0;
}

// The text ends with "管理番号=", so a caller has to append the sheet number before anything else.
std::string itemHeadColumns()
{
    return "SELECT 管理番号,カウンタ,項目,項目単位,規格値上限,規格値下限,規格値単位,設計値以上"
           " FROM T各種構造物_項目HEAD WHERE 管理番号=";
}

} // namespace

bool isFreeMamezu(const std::string& mamezuNo)
{
    return !mamezuNo.empty() && (mamezuNo[0] == 'Z' || mamezuNo[0] == 'z');
}

long gfCreateSheet(long sysId, long pageNo, long edaNo, const std::string& mamezuNo)
{
    // Returns 1 for an empty number, -1 for a sketch without tolerance items, and otherwise the
    // status of the failing load or of the transaction.
    if (mamezuNo.empty())
        return 1;
    const std::string workKind = workKindOf(mamezuNo);
    KijuntiItems records{};
    // A free sketch skips the load and so gets 20 heads from blank records. For other sketches
    // loadItems replaces this value with the real count, such as 5 heads for 5 items.
    long count = MaxItems;
    if (!isFreeMamezu(mamezuNo)) {
        if (const long status = loadItems(records, count, sysId, pageNo, edaNo, mamezuNo))
            return status;
        if (count == 0)
            return -1;
    }
    // The HEAD row comes first because copySketch is then given that table and the same sheet
    // number.
    return family::runInTransaction(
        {[&] { return insertHead(sysId, workKind, mamezuNo); },
         [&] { return copySketch(sysId, mamezuNo); },
         [&] { return insertItemHeads(sysId, records, count); },
         [&] { return insertRows(sysId, pageNo); }});
}

long gfChangeMamezuData(long sysId, long pageNo, long edaNo, const std::string& mamezuNo)
{
    if (mamezuNo.empty())
        return 1;
    // The records start blank, so a sketch without tolerance items is accepted here, unlike in
    // gfCreateSheet, and yields 20 blank heads.
    KijuntiItems records{};
    long count = 0;
    if (const long status = loadItems(records, count, sysId, pageNo, edaNo, mamezuNo))
        return status;
    // The old heads are deleted before the new ones go in, because the new ones use the same
    // counters 1 to 20. MaxItems is passed instead of `count`, so a sketch with 3 items gives 3
    // filled heads and 17 blank ones.
    return family::runInTransaction({[&] { return deleteItemHeads(sysId); },
                                     [&] { return deleteRows(sysId, pageNo); },
                                     [&] { return copySketch(sysId, mamezuNo); },
                                     [&] { return insertItemHeads(sysId, records, MaxItems); },
                                     [&] { return insertRows(sysId, pageNo); }});
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(family::sqlDeleteHead(HeadTable, sysId)); },
         [&] { return deleteItemHeads(sysId); }, [&] { return deleteRows(sysId, pageNo); }});
}

long gfAddPage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return insertRows(sysId, pageNo); }});
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return family::runInTransaction({[&] { return deleteRows(sysId, pageNo); }});
}

std::string gfSqlHeadA150(long sysId)
{
    return "SELECT 管理番号,タイトル名称,測定者,工種名称,種別名称,豆図番号"
           " FROM T各種構造物_HEAD WHERE 管理番号=" +
           std::to_string(sysId);
}

std::string gfSqlKomokuHeadA150(long sysId)
{
    return itemHeadColumns() + std::to_string(sysId) + " ORDER BY カウンタ";
}

std::string gfSqlKomokuRangeA150(long sysId, long first, long last)
{
    return itemHeadColumns() + std::to_string(sysId) + " AND カウンタ BETWEEN " +
           std::to_string(first) + " AND " + std::to_string(last) + " ORDER BY カウンタ";
}

// The value columns keep the sheet's item numbers: a range of 7 to 12 selects 設計値7 to 差12, and the
// reader has to ask for them under those names. The range must stay within 1 to MaxItems, as there
// are no columns beyond it.
std::string gfSqlBodyA150(long sysId, long pageNo, long firstItem, long lastItem)
{
    std::string sql = "SELECT 管理番号,ページ番号,カウンタ,測定位置1,測定位置2";
    for (long i = firstItem; i <= lastItem; ++i) {
        const std::string n = std::to_string(i);
        sql += ",設計値" + n + ",実測値" + n + ",差" + n;
    }
    return sql + ",備考 FROM T各種構造物_BODY WHERE 管理番号=" + std::to_string(sysId) +
           " AND ページ番号=" + std::to_string(pageNo) + " ORDER BY カウンタ";
}

// Gives the highest used counter, not the number of used rows: if only rows 1 and 6 are filled,
// the result is 6. A remark alone does not make a row used, nor does a value of an item after
// `itemCount`. Without a used row MAX gives Null, which readCount turns into 0.
std::string gfSqlUsedRowsA150(long sysId, long pageNo, long itemCount)
{
    std::string used = "(測定位置1 IS NOT NULL AND 測定位置1<>'')"
                       " OR (測定位置2 IS NOT NULL AND 測定位置2<>'')";
    for (long i = 1; i <= itemCount && i <= MaxItems; ++i) {
        const std::string n = std::to_string(i);
        used += " OR 設計値" + n + " IS NOT NULL OR 実測値" + n + " IS NOT NULL OR 差" + n +
                " IS NOT NULL";
    }
    return "SELECT MAX(カウンタ) AS BMAX FROM T各種構造物_BODY WHERE 管理番号=" +
           std::to_string(sysId) + " AND ページ番号=" + std::to_string(pageNo) + " AND (" + used +
           ")";
}

long gfUpdateKomokuHeadA150(long sysId, const KijuntiRecord& record, bool hasLimits,
                            const std::string& unit, long counter)
{
    // The limits as the item's form shows them.
    auto limit = [&](bool has, double v) {
        // A limit is Null when the item has none or its Kind leaves that side open. Unlike
        // insertItemHead, two zero limits are written as 0 when `hasLimits` is true.
        return has ? vb::Variant(number(v)) : vb::Variant::null();
    };
    return Mod_DBIO::BoundUpdate("T各種構造物_項目HEAD")
        .set("項目", vb::Variant(record.項目))
        .set("項目単位", vb::Variant(unit))
        .set("規格値上限", limit(hasLimits && record.Kind != 2, record.上限))
        .set("規格値下限", limit(hasLimits && record.Kind != 1, record.下限))
        .set("規格値単位", vb::Variant(record.単位名称))
        .set("設計値以上", vb::Variant(record.設計値以上))
        .where("管理番号=? AND カウンタ=?", {vb::Variant(sysId), vb::Variant(counter)})
        .run(Mod_DBIO::gAdoCon);
}

long readCount(const std::string& sql, const char* field)
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0)
        return -1;
    long n = 0;
    try {
        // A conversion error is caught here so that the recordset is closed before -1 is returned.
        if (!rs->eof())
            n = vb::CLng(Mod_ValCheck::gfNz(rs->Fields(field).Value(), 0));
    } catch (const vb::Error&) {
        n = -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return n;
}

long gfGetKomokuCountA150(long sysId)
{
    // Takes the highest counter, so gaps count: with items 1, 2 and 5 named the result is 5, and a
    // loop from 1 to it reaches each named item.
    return readCount("SELECT MAX(カウンタ) AS KCNT FROM T各種構造物_項目HEAD WHERE 管理番号=" +
                         std::to_string(sysId) + " AND 項目 IS NOT NULL AND 項目<>''",
                     "KCNT");
}

long gfGetKijyunA150(KijuntiItems& records, long sysId, long pageNo, long edaNo,
                     const std::string& mamezuNo)
{
    // Sized to MaxItems beforehand because the copy below reads that many entries whatever the
    // status. After a failure `records` is overwritten too, so the caller has to look at the
    // status before using it.
    std::vector<KijuntiRecord> list(MaxItems);
    const long status =
        Mod_Base::gfGetKijuntiList(list, SheetKey{sysId, pageNo, edaNo}, mamezuNo, 1);
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = list[i];
    return status;
}

} // namespace modA150
