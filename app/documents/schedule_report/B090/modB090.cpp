/*
 * Creates, deletes, reads and rolls over the database rows of a schedule sheet: a head row, a
 * fixed set of item rows and the monthly cells, tied together by 管理番号. Cells carry 変更区分 0 for the
 * base edition or 1 for the changed one, while head and item rows hold both editions side by side
 * in plain and 変更 columns. The monthly roll-over copies the sheet under a new number and, in
 * change mode, then turns the original's changed values into its base values. gfRunMonthReport
 * supplies the transaction that gfSaveMonthReport relies on. Functions report 0 for success and
 * another number for failure.
 */
#include "documents/schedule_report/B090/modB090.h"

#include "ado/Backup.h"
#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/A000/modA000.h"
#include "forms/MsgBox.h"
#include "exchange/mod_ExpImpCtrl.h"
#include "jobs/modKaisyaMNT.h"
#include "sheets/family/SheetRecords.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Error.h"
#include "vb/Format.h"
#include "vb/Strings.h"

#include <cstdio>
#include <vector>

namespace modB090 {

namespace {

using Mod_DBIO::gAdoCon;
using Mod_ValCheck::gfNullToStr;

// Set as the last act of gfSaveMonthReport, which is before the commit, so the `reload` callback
// of gfRunMonthReport can already read the new numbers.
MonthCopy gLastCopy;

long exec(const std::string& sql)
{
    return Mod_DBIO::gfExecuteSQL(sql, gAdoCon);
}

std::string key(long n)
{
    return std::to_string(n);
}

// A text column as create writes it: the value, or one blank when empty.
std::string orBlank(const std::string& s)
{
    // The trim is just the test: a text with content is returned with its own blanks, and one made
    // up of blanks shrinks to a single blank.
    return vb::Trim(s).empty() ? std::string(" ") : s;
}

// The job's period "yyyymmdd" as "yyyy/mm/dd".
std::string slashed(const std::string& d)
{
    // Needs at least 8 characters, which mfInsertHead checks first; `substr` throws when its start
    // lies past the end. "20240401" becomes "2024/04/01".
    return d.substr(0, 4) + "/" + d.substr(4, 2) + "/" + d.substr(6, 2);
}

// Opens `sql` into `rs`: 0 with a row, -1 without, else the open's status.
long openRow(Mod_DBIO::AdoRecordset& rs, const std::string& sql)
{
    // The recordset is left for the caller to close, whatever the result. The -1 for "no row" lets
    // callers treat a missing record as a failure like any other.
    const long status = Mod_DBIO::gfOpenRecordset(rs, sql, gAdoCon);
    if (status != 0)
        return status;
    return rs->eof() ? -1 : 0;
}

// Both recordsets must already stand on a row, which the two opening steps of gfCreateSheet see
// to.
long mfInsertHead(long sysId, const Mod_DBIO::AdoRecordset& kouji,
                  const Mod_DBIO::AdoRecordset& kaisya)
{
    const std::string start = vb::Trim(gfNullToStr(kouji->value("工期開始日")));
    const std::string end = vb::Trim(gfNullToStr(kouji->value("工期終了日")));
    // The period is taken as a whole: if either date is shorter than 8 characters, both are stored
    // as one blank.
    const bool period = start.size() >= 8 && end.size() >= 8;
    const vb::Date today = vb::Today();
    auto text = [](const std::string& s) { return vb::Variant(s); };
    auto stored = [&](const Mod_DBIO::AdoRecordset& rs, const char* column) {
        return vb::Variant(orBlank(gfNullToStr(rs->value(column))));
    };
    // The order here must follow the question marks in the statement below, not the column list,
    // because many columns are filled with Null or a constant in the SQL itself. A new bound
    // column needs a change in the names, the VALUES and this list.
    const std::vector<vb::Variant> values{
        vb::Variant(sysId),
        text(monthText(vb::Format(vb::Variant(today), "m"))),
        text(vb::Format(vb::Variant(today), "yyyy/mm/dd")),
        stored(kouji, "工事名称"),
        stored(kouji, "工事箇所"),
        text(period ? slashed(start) : " "),
        text(period ? slashed(end) : " "),
        stored(kaisya, "請負者商号"),
        stored(kaisya, "請負者職名"),
        stored(kaisya, "請負者氏名"),
        stored(kouji, "主任技術者名"),
        Mod_ValCheck::numberOrNull(kouji->value("請負金額")),
        Mod_ValCheck::numberOrNull(kouji->value("変更請負金額"))};
    return Mod_DBIO::gfExecuteBound(
        "INSERT INTO TK工程報告書_HEAD (管理番号,月,代表名,提出日,役職1,役職2,役職3,役職4,役職5,"
        "工事名1,工事名2,工事箇所1,工事箇所2,工期開始日,工期終了日,変更工期終了日,"
        "概要1,変更概要1,概要2,変更概要2,概要3,変更概要3,概要4,変更概要4,概要5,変更概要5,"
        "請負者商号,請負者役職名,請負者氏名,技術者種類,技術者名,請負金額,変更請負金額,変更区分)"
        " VALUES (?,?,Null,?,Null,Null,Null,Null,Null,?,Null,?,Null,?,?,"
        "Null,Null,Null,Null,Null,Null,Null,Null,Null,Null,Null,?,?,?,'主任',?,?,?,0)",
        values, gAdoCon);
}

long mfInsertItems(long sysId)
{
    // All the item rows are made at once, empty, because the form's save updates items by their
    // counter and adds none.
    for (int i = 1; i <= kItems; ++i) {
        const long status = exec(
            "INSERT INTO TK工程報告書_項目HEAD (管理番号,項目カウンタ,工種,種別,数量,変更数量,単位,"
            "構成比,変更構成比) VALUES (" +
            key(sysId) + "," + key(i) + ",'','',Null,Null,'',Null,Null)");
        if (status != 0)
            return status;
    }
    return 0;
}

// The open job's T工事 row into `rs` (0, -1 when missing, else the status).
long openJob(Mod_DBIO::AdoRecordset& rs)
{
    return openRow(rs, "SELECT * FROM T工事 WHERE CON_RECNO = " + key(Mod_Main::gConRecNo) +
                           " AND ENT_RECNO = " + key(Mod_Main::gEntRecNo));
}

// ---- roll-over ----

// The columns of `table` in their order.
std::vector<std::string> columnsOf(const std::string& table)
{
    std::vector<std::string> out;
    // SQLite's table_info returns one row per column, with the column's name in the field at index
    // 1.
    for (const auto& row : ado::queryRows(*gAdoCon, "PRAGMA table_info(\"" + table + "\")"))
        out.push_back(vb::CStr(row[1]));
    return out;
}

// Copies every row of `table` with 管理番号 `from` as 管理番号 `to`, in one
// INSERT ... SELECT: every other value is copied as stored (empty texts stay
// empty, dates keep their text), ページ番号 and the tree's key and text aside.
long mfCopyRows(long from, long to, const std::string& table, long pageNo,
                const std::string& treeKey, const std::string& treeText)
{
    try {
        std::string names, values;
        std::vector<vb::Variant> params;
        // Placeholders are numbered by their place in the text, so parameters are added in the
        // same pass that writes them. For columns 管理番号, ページ番号, 月 the select list is ?,?,"月" and
        // the parameters are `to`, `pageNo` and, last, `from`. Reading the names from the table
        // means a column added later is copied too.
        for (const std::string& c : columnsOf(table)) {
            names += (names.empty() ? "\"" : ",\"") + c + "\"";
            values += values.empty() ? "" : ",";
            if (c == "管理番号") {
                values += "?";
                params.emplace_back(static_cast<std::int32_t>(to));
            } else if (c == "ページ番号") {
                values += "?";
                params.emplace_back(static_cast<std::int32_t>(pageNo));
            } else if (c == "TREE_KEY" && !treeKey.empty()) {
                // An empty tree key means the table is copied without touching its tree columns,
                // as is done for the head, the items and the cells.
                values += "?";
                params.emplace_back(treeKey);
            } else if (c == "TREE_TEXT" && !treeKey.empty()) {
                values += "?";
                params.emplace_back(treeText);
            } else {
                values += "\"" + c + "\"";
            }
        }
        // The WHERE clause ends the statement, so its parameter has to be added after those of the
        // select list.
        params.emplace_back(static_cast<std::int32_t>(from));
        ado::execute(*gAdoCon,
                     "INSERT INTO \"" + table + "\" (" + names + ") SELECT " + values +
                         " FROM \"" + table + "\" WHERE 管理番号 = ?",
                     params);
        return 0;
    } catch (const vb::Error& e) {
        // An error numbered 0 is turned into -1, since 0 would read as success.
        return e.number() ? e.number() : -1;
    }
}

// Gives the month for the tree's caption. "04" becomes "4", a text with a slash gives an empty
// result, and another text that is no month is returned as stored. A head that cannot be read also
// gives an empty result, so the roll-over goes on with a caption without a month.
std::string mfGetReportMonth(long sysId)
{
    Mod_DBIO::AdoRecordset rs;
    if (openRow(rs, "SELECT 月 FROM TK工程報告書_HEAD WHERE 管理番号 = " + key(sysId)) != 0) {
        Mod_DBIO::gfCloseRecordset(rs);
        return {};
    }
    std::string month = gfNullToStr(rs->value("月"));
    Mod_DBIO::gfCloseRecordset(rs);
    if (month.find('/') != std::string::npos)
        return {};
    const std::string plain = monthText(month);
    return plain.empty() ? month : plain;
}

long mfSetInputDone(long sysId)
{
    return exec("UPDATE Tレポートツリー SET 入力完了 = TRUE WHERE 管理番号 = " + key(sysId));
}

// Makes the changed head values the base ones. The copy has to run before the clearing, or the
// values would be lost. The start date has no changed twin and stays; the changed amount is reset
// to 0, the other changed columns to NULL.
long mfMoveHeadChange(long sysId)
{
    long status = exec("UPDATE TK工程報告書_HEAD SET 工期終了日 = 変更工期終了日, 概要1 = 変更概要1,"
                       " 概要2 = 変更概要2, 概要3 = 変更概要3, 概要4 = 変更概要4, 概要5 = 変更概要5,"
                       " 請負金額 = 変更請負金額 WHERE 管理番号 = " +
                       key(sysId));
    if (status != 0)
        return status;
    return exec("UPDATE TK工程報告書_HEAD SET 変更工期終了日 = NULL, 変更概要1 = NULL, 変更概要2 = NULL,"
                " 変更概要3 = NULL, 変更概要4 = NULL, 変更概要5 = NULL, 変更請負金額 = 0"
                " WHERE 管理番号 = " +
                key(sysId));
}

// Carries an item in memory while its table rows are deleted and written again. `oldNo` is the
// counter its cells still have, `newNo` the one they will get, counted from 1.
struct ItemMoveRecord
{
    long oldNo = 0;
    std::string kousyu, syubetu, tani;
    double suryo = 0, henSuryo = 0, kousei = 0, henKousei = 0;
    long newNo = 0;
};

double numberOr0(const vb::Variant& v)
{
    // An unset number counts as 0, so for mfMoveItemChange an empty changed ratio is the same as a
    // ratio of 0.
    return v.isNull() || v.isEmpty() ? 0.0 : vb::CDbl(v);
}

std::string mfGetSqlDeleteBodyItem(long sysId, long item)
{
    return "DELETE FROM TK工程報告書_BODY WHERE 管理番号 = " + key(sysId) +
           " AND 項目カウンタ = " + key(item);
}

// Writes the full set of item rows again, so the old ones must be deleted beforehand. The changed
// quantity and ratio go into the base columns and the changed columns start as Null. With 3 kept
// items, counters 1 to 3 carry data and the rest are empty rows for the form to fill.
long mfInsertMovedItems(long sysId, const std::vector<ItemMoveRecord>& kept)
{
    for (int c = 1; c <= kItems; ++c) {
        // Each kept item keeps its own names and unit; the others are empty.
        const bool keptItem = c <= static_cast<int>(kept.size());
        // `kept` is in the order of `newNo`, so the item at index c - 1 has the new number c.
        const ItemMoveRecord r = keptItem ? kept[c - 1] : ItemMoveRecord{};
        auto number = [&](double v) {
            return keptItem ? Mod_ValCheck::numberOrNull(vb::Variant(v)) : vb::Variant::null();
        };
        const long status = Mod_DBIO::gfExecuteBound(
            "INSERT INTO TK工程報告書_項目HEAD (管理番号,項目カウンタ,工種,種別,数量,変更数量,単位,"
            "構成比,変更構成比) VALUES (?,?,?,?,?,Null,?,?,Null)",
            {vb::Variant(sysId), vb::Variant(long(c)), vb::Variant(r.kousyu), vb::Variant(r.syubetu),
             number(r.henSuryo), vb::Variant(r.tani), number(r.henKousei)},
            gAdoCon);
        if (status != 0)
            return status;
    }
    return 0;
}

// Renumbers the kept items' cells. Items are packed in their order (new <=
// old) and dropped items' cells are gone, so going up from the lowest never
// meets a number still in use: no two items' cells can merge.
long mfRenumberBody(long sysId, const std::vector<ItemMoveRecord>& kept)
{
    for (const ItemMoveRecord& r : kept) {
        if (r.newNo == 0 || r.newNo == r.oldNo)
            continue;
        const long status = exec("UPDATE TK工程報告書_BODY SET 項目カウンタ = " + key(r.newNo) +
                                 " WHERE 管理番号 = " + key(sysId) +
                                 " AND 項目カウンタ = " + key(r.oldNo));
        if (status != 0)
            return status;
    }
    return 0;
}

// Packs the items that have a changed ratio and moves their changed values and cells to the base
// edition. The caller must have deleted the sheet's base cells first, or they would mix with those
// that change from edition 1 to 0 here.
long mfMoveItemChange(long sysId)
{
    Mod_DBIO::AdoRecordset rs;
    long status = Mod_DBIO::gfOpenRecordset(
        rs,
        "SELECT * FROM TK工程報告書_項目HEAD WHERE 管理番号 = " + key(sysId) +
            " ORDER BY 項目カウンタ",
        gAdoCon);
    if (status != 0)
        return status;
    std::vector<ItemMoveRecord> kept;
    std::vector<long> dropped;
    // The items are all read before any is deleted. If items 1, 3 and 4 have a changed ratio and
    // item 2 has none, 2 goes to `dropped` and the others get the new numbers 1, 2 and 3.
    for (; !rs->eof(); rs->MoveNext()) {
        const long no = vb::CLng(rs->value("項目カウンタ"));
        if (numberOr0(rs->value("変更構成比")) == 0) {
            dropped.push_back(no);
            continue;
        }
        ItemMoveRecord r;
        r.oldNo = no;
        r.kousyu = gfNullToStr(rs->value("工種"));
        r.syubetu = gfNullToStr(rs->value("種別"));
        r.tani = gfNullToStr(rs->value("単位"));
        r.suryo = numberOr0(rs->value("数量"));
        r.henSuryo = numberOr0(rs->value("変更数量"));
        r.kousei = numberOr0(rs->value("構成比"));
        r.henKousei = numberOr0(rs->value("変更構成比"));
        r.newNo = static_cast<long>(kept.size()) + 1;
        kept.push_back(r);
    }
    Mod_DBIO::gfCloseRecordset(rs);
    // Dropped cells go before the renumbering: in the example, item 3 becomes 2 and would
    // otherwise join the old cells of item 2.
    for (long no : dropped)
        if ((status = exec(mfGetSqlDeleteBodyItem(sysId, no))) != 0)
            return status;
    if ((status = exec("DELETE FROM TK工程報告書_項目HEAD WHERE 管理番号=" + key(sysId))) != 0)
        return status;
    if ((status = mfInsertMovedItems(sysId, kept)) != 0)
        return status;
    if ((status = exec("UPDATE TK工程報告書_BODY SET 変更区分 = 0 WHERE 管理番号 = " + key(sysId) +
                       " AND 変更区分 = 1")) != 0)
        return status;
    return mfRenumberBody(sysId, kept);
}

} // namespace

// Accepts one or two ASCII digits standing for 1 to 12 and drops a leading zero: "04" gives "4",
// while "0", "13" and "4月" give an empty string.
std::string monthText(const std::string& typed)
{
    const std::string t = vb::Trim(typed);
    if (t.empty() || t.size() > 2)
        return {};
    for (char c : t)
        if (c < '0' || c > '9')
            return {};
    // Cannot throw, as the checks above leave one or two digits.
    const int m = std::stoi(t);
    return m >= 1 && m <= 12 ? std::to_string(m) : std::string();
}

// The steps build on each other: the job and the company are opened first because the head is
// filled from them. The recordsets are declared outside the steps so that they outlive them and
// are closed on success and failure alike.
long gfCreateSheet(long sysId, long, long)
{
    Mod_DBIO::AdoRecordset kouji, kaisya;
    const long status = family::runInTransaction({
        [&] { return openJob(kouji); },
        [&] { return openRow(kaisya, modKaisyaMNT::gfGetSqlKaisya(0)); },
        [&] { return mfInsertHead(sysId, kouji, kaisya); },
        [&] { return mfInsertItems(sysId); },
    });
    Mod_DBIO::gfCloseRecordset(kouji);
    Mod_DBIO::gfCloseRecordset(kaisya);
    return status;
}

long gfDeleteSheet(long sysId, long, long)
{
    const std::string n = key(sysId);
    // The cells are deleted by edition, 0 and then 1; a further edition value would need a step of
    // its own.
    return family::runInTransaction({
        [&] { return exec("DELETE FROM TK工程報告書_HEAD WHERE 管理番号=" + n); },
        [&] { return exec("DELETE FROM TK工程報告書_項目HEAD WHERE 管理番号=" + n); },
        [&] { return exec("DELETE FROM TK工程報告書_BODY WHERE 管理番号=" + n + " AND 変更区分=0"); },
        [&] { return exec("DELETE FROM TK工程報告書_BODY WHERE 管理番号=" + n + " AND 変更区分=1"); },
    });
}

std::string gfGetSqlHead(long sysId)
{
    return "SELECT 管理番号,月,代表名,提出日,役職1,役職2,役職3,役職4,役職5,工事名1,工事名2,"
           "工事箇所1,工事箇所2,工期開始日,工期終了日,変更工期終了日,概要1,変更概要1,概要2,"
           "変更概要2,概要3,変更概要3,概要4,変更概要4,概要5,変更概要5,請負者商号,請負者役職名,"
           "請負者氏名,技術者種類,技術者名,請負金額,変更請負金額 FROM TK工程報告書_HEAD WHERE 管理番号=" +
           key(sysId);
}

std::string gfGetSqlItems(long sysId)
{
    return "SELECT 管理番号,項目カウンタ,工種,種別,数量,変更数量,単位,構成比,変更構成比"
           " FROM TK工程報告書_項目HEAD WHERE 管理番号=" +
           key(sysId) + " ORDER BY 項目カウンタ";
}

// Reads the cells of one edition. Rows of the same item and month that differ in 計画区分 come in no
// fixed order, so a reader has to look at that column.
std::string gfGetSqlBody(long sysId, long edition)
{
    return "SELECT 管理番号,ページ番号,項目カウンタ,月カウンタ,年月,開始日,終了日,進捗率,計画区分"
           " FROM TK工程報告書_BODY WHERE 管理番号=" +
           key(sysId) + " AND 変更区分=" + key(edition) + " ORDER BY 項目カウンタ, 月カウンタ";
}

// Opens no transaction itself and returns at the first failure with rows possibly already written,
// so it has to run inside one, as gfRunMonthReport does. The copy takes the next free numbers:
// with 41 as the highest 管理番号, it becomes 42.
long gfSaveMonthReport(long sysId, long, long, bool changeMode)
{
    // A failed look-up (-1) must not number the copy 0.
    const long maxKanri = mod_ExpImpCtrl::gfGetMaxKanriNo(gAdoCon);
    if (maxKanri < 0)
        return -1;
    const long maxPage = mod_ExpImpCtrl::gfGetMaxPageNo(Mod_Main::gEntRecNo, Mod_Main::gConRecNo,
                                                        kYousikiNo, gAdoCon, -1);
    if (maxPage < 0)
        return -1;
    MonthCopy copy;
    copy.kanriNo = maxKanri + 1;
    copy.pageNo = maxPage + 1;
    char page[16];
    // Pads the page to three digits: page 7 gives the key "B090-001_007".
    std::snprintf(page, sizeof page, "%03ld", copy.pageNo);
    copy.treeKey = std::string("B090-001_") + page;
    copy.treeText = mfGetReportMonth(sysId) + "月分工事工程報告書";

    long status = 0;
    // The sheet's own tables are copied without a tree key; the tree row follows separately, as it
    // needs the new key and caption.
    for (const char* table : {"TK工程報告書_HEAD", "TK工程報告書_項目HEAD", "TK工程報告書_BODY"})
        if ((status = mfCopyRows(sysId, copy.kanriNo, table, copy.pageNo, {}, {})) != 0)
            return status;
    if ((status = mfCopyRows(sysId, copy.kanriNo, "Tレポートツリー", copy.pageNo, copy.treeKey,
                             copy.treeText)) != 0)
        return status;
    if ((status = mfSetInputDone(copy.kanriNo)) != 0)
        return status;
    // From here the original is altered, not the copy, so the copying must be finished: the copy
    // keeps both editions as they were, while the original goes on with the changed one as its
    // base.
    if (changeMode) {
        // Clears the base cells to make room, since mfMoveItemChange turns the changed cells into
        // base cells.
        if ((status = exec("DELETE * FROM TK工程報告書_BODY WHERE 管理番号 = " + key(sysId) +
                           " AND 変更区分 = 0")) != 0)
            return status;
        if ((status = mfMoveHeadChange(sysId)) != 0)
            return status;
        if ((status = mfMoveItemChange(sysId)) != 0)
            return status;
        Mod_DBIO::AdoRecordset kouji;
        // No value is read from the job here; the look-up makes the roll-over fail when the job's
        // row is missing.
        status = openJob(kouji);
        Mod_DBIO::gfCloseRecordset(kouji);
        if (status != 0)
            return status;
    }
    gLastCopy = copy;
    return 0;
}

// Wraps the roll-over in one transaction with the caller's `save` before it and `reload` after it.
// Either callback may be empty, which counts as success.
long gfRunMonthReport(long sysId, long pageNo, long edaNo, bool changeMode,
                      const std::function<long()>& save, const std::function<long()>& reload)
{
    long status = 0;
    try {
        // Has a try block of its own, because when the start fails there is no transaction to roll
        // back.
        Mod_DBIO::gfBeginTrans(gAdoCon);
    } catch (const vb::Error& e) {
        forms::gfMsgWarning("更新に失敗しました", "更新エラー");
        return e.number() ? e.number() : -1;
    }
    try {
        // Saving first lets the copy take in what `save` has just written. `reload` runs before
        // the commit, so its failure undoes the save and the roll-over too.
        status = save ? save() : 0;
        if (status == 0)
            status = gfSaveMonthReport(sysId, pageNo, edaNo, changeMode);
        if (status == 0)
            status = reload ? reload() : 0;
        if (status == 0)
            Mod_DBIO::gfCommitTrans(gAdoCon);
    } catch (const vb::Error& e) {
        status = e.number() ? e.number() : -1;
    }
    if (status != 0) {
        forms::gfMsgWarning("更新に失敗しました", "更新エラー");
        // An error during the rollback is swallowed, so the caller gets the status of the failure
        // that led here.
        try {
            Mod_DBIO::gfRollbackTrans(gAdoCon);
        } catch (const vb::Error&) {
        }
        return status;
    }
    // The refreshes wait until the commit is through, so a roll-over that was undone does not
    // reach them.
    if (Mod_Main::gMainForm)
        Mod_Main::gMainForm->gsFileReOpen();
    modA000::gsRefreshTeisyutuList(Mod_Main::gEntRecNo, Mod_Main::gConRecNo);
    return 0;
}

// Returns a reference to the shared record, not a copy: its content changes with the next
// roll-over, and before the first one it holds the defaults.
const MonthCopy& lastMonthCopy()
{
    return gLastCopy;
}

} // namespace modB090
