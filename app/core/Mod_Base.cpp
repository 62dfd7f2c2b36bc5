/*
 * Looks up tolerance limits through one SELECT builder that serves three callers: a single item, a
 * list and a count. Each caller opens a forward-only recordset on the shared connection, reads it
 * inside a try block and closes it on each path after a successful open. Failures come back as a
 * number, in most cases after a message box.
 */
#include "core/Mod_Base.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

namespace Mod_Base {

namespace {

constexpr long MsgCritical = 16;
const char* const ReadFailedText = "基準値データ取得に失敗しました\r\n処理を中止します";
const char* const Title = "基準値取得エラー";

// The item or sketch number is a value: it goes in as a quoted literal, so
// an apostrophe in a name finds its row instead of breaking the statement.
std::string mfSqlKijunti(long kanriNo, long bySketch, const std::string& text, long kind,
                         long sizeClass, long order, bool count)
{
    std::string sql = count ? std::string(" SELECT") + " COUNT(*) AS BCNT"
                            : std::string(" SELECT") + " KJ.項目" + ",TA.単位名称" + ",KJ.上限" +
                                  ",KJ.下限" + ",KJ.設計値以上";
    // The inner join turns the 管理番号 into its 発注先区分 and 様式番号, which pick the reference values. The
    // left join keeps a value that has no matching unit; its 単位名称 is then Null.
    sql += std::string(" FROM") + " (Tレポートツリー AS RP" + " INNER JOIN MT基準値 AS KJ ON (" +
           " KJ.発注先区分 = RP.発注先区分" + " AND KJ.様式番号 = RP.様式番号))" +
           " LEFT JOIN MT単位 TA ON TA.単位番号 = KJ.単位番号" + " WHERE" +
           " RP.管理番号 = " + std::to_string(kanriNo);
    sql += (bySketch ? " AND KJ.豆図番号 = " : " AND KJ.項目 = ") + Mod_ValCheck::gfSqlText(text);
    // Kind 3, which the list and the count pass, adds no condition, so rows with one or both
    // limits missing are included.
    if (kind == 0)
        sql += std::string(" AND KJ.上限 IS NOT NULL") + " AND KJ.下限 IS NOT NULL";
    else if (kind == 1)
        sql += " AND KJ.上限 IS NOT NULL";
    else if (kind == 2)
        sql += " AND KJ.下限 IS NOT NULL";
    // A negative size class adds no filter, and a count ignores the argument altogether.
    if (!count && sizeClass >= 0)
        sql += " AND KJ.中小規模区分=" + std::to_string(sizeClass);
    // Any order but -1 sorts. The single lookup passes 0 and reads only the first row, so it
    // depends on the descending date to get the newest one.
    if (!count && order != -1)
        sql += " ORDER BY KJ.開始日付 DESC, KJ.項目";
    return sql;
}

// Null becomes 0, so the number alone cannot tell a missing limit from a real limit of 0.
double number(const vb::Variant& v)
{
    return vb::CDbl(Mod_ValCheck::gfNz(v, 0));
}

} // namespace

long gfGetKijunti(KijuntiRecord& record, const SheetKey& key, const std::string& item, long kind,
                  long sizeClass)
{
    const std::string sql = mfSqlKijunti(key.管理番号, 0, item, kind, sizeClass, 0, false);
    Mod_DBIO::AdoRecordset rs;
    const long status = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon);
    if (status != 0) {
        Mod_ValCheck::showMessageBox(ReadFailedText, MsgCritical, Title);
        return status;
    }
    try {
        if (rs->eof()) {
            Mod_DBIO::gfCloseRecordset(rs);
            return 1;
        }
        record.上限 = number(rs->Fields("上限").Value());
        record.下限 = number(rs->Fields("下限").Value());
        record.単位名称 = Mod_ValCheck::gfNullToStr(rs->Fields("単位名称").Value());
        // Kind repeats the request here, while the list derives it from the row. Asked with kind
        // 3, a row holding both limits still gives 3.
        record.Kind = kind;
        // Set last, so a read that fails halfway does not set Found, although the limits may
        // already be overwritten.
        record.Found = true;
    } catch (const vb::Error& e) {
        Mod_DBIO::gfCloseRecordset(rs);
        Mod_ValCheck::showMessageBox(ReadFailedText, MsgCritical, Title);
        return e.number();
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

long gfGetKijuntiList(std::vector<KijuntiRecord>& records, const SheetKey& key,
                      const std::string& text, long bySketch)
{
    const std::string sql = mfSqlKijunti(key.管理番号, bySketch, text, 3, -1, -1, false);
    Mod_DBIO::AdoRecordset rs;
    const long status = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon);
    if (status != 0) {
        Mod_ValCheck::showMessageBox(ReadFailedText, MsgCritical, Title);
        return status;
    }
    try {
        if (rs->eof()) {
            Mod_ValCheck::showMessageBox("基準値データがありません　基準値を設定してください",
                                         MsgCritical, Title);
            Mod_DBIO::gfCloseRecordset(rs);
            return 1;
        }
        // The shorter side ends the loop. With 3 elements and 5 rows the last two rows are not
        // read; with 2 rows the third element stays as it was.
        for (size_t i = 0; i < records.size() && !rs->eof(); ++i, rs->MoveNext()) {
            KijuntiRecord& r = records[i];
            const vb::Variant upper = rs->Fields("上限").Value();
            const vb::Variant lower = rs->Fields("下限").Value();
            r.項目 = Mod_ValCheck::gfNullToStr(rs->Fields("項目").Value());
            // Null is tested on the raw values, before number() turns it into 0. An upper limit of
            // 5 with a Null lower limit gives 1.
            r.Kind = !upper.isNull() && !lower.isNull() ? 0
                     : !upper.isNull()                  ? 1
                     : !lower.isNull()                  ? 2
                                                        : 3;
            r.上限 = number(upper);
            r.下限 = number(lower);
            r.単位名称 = Mod_ValCheck::gfNullToStr(rs->Fields("単位名称").Value());
            r.設計値以上 = vb::CBool(rs->Fields("設計値以上").Value());
        }
    } catch (const vb::Error& e) {
        // Elements filled before the failing row keep their new values, so after an error the
        // vector can mix new and old entries.
        Mod_DBIO::gfCloseRecordset(rs);
        Mod_ValCheck::showMessageBox(ReadFailedText, MsgCritical, Title);
        return e.number();
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

long gfGetKijuntiCount(long 管理番号, const std::string& text, long bySketch)
{
    // These are the same filters gfGetKijuntiList uses, so a vector of this size has room for the
    // whole list.
    const std::string sql = mfSqlKijunti(管理番号, bySketch, text, 3, -1, -1, true);
    const char* const failText = "データ取得に失敗しました\r\n処理を中止します";
    const char* const failTitle = "基準値件数取得エラー";
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0) {
        Mod_ValCheck::showMessageBox(failText, MsgCritical, failTitle);
        return -1;
    }
    long n = 0;
    try {
        // COUNT(*) without GROUP BY yields one row even when nothing matches, so no match arrives
        // as 0 in BCNT and not as an end of file.
        if (rs->eof()) {
            Mod_ValCheck::showMessageBox(failText, MsgCritical, failTitle);
        } else {
            n = vb::CLng(Mod_ValCheck::gfNz(rs->Fields("BCNT").Value(), 0));
        }
    } catch (const vb::Error&) {
        n = -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return n;
}

} // namespace Mod_Base
