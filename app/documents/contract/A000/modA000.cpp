/*
 * Writes and reads a job's checklist rows in T提出書類: six fixed rows numbered 1 to 6, then one for
 * each named node of the report tree that groupOf places in a group. A new sheet gets default
 * ticks. A refresh finds the sheet's number, reads the present 提出 ticks into Carried, and then
 * deletes and rewrites the rows in one transaction. The tree rows come from the list in memory,
 * gReportNodes, so that list must hold the job in question before a create or a refresh.
 */
#include "documents/contract/A000/modA000.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "sheets/family/SheetRecords.h"
#include "shell/mod_ReportTree.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <map>
#include <unordered_map>
#include <utility>

using Mod_DBIO::gAdoCon;
using Mod_ValCheck::gfSqlText;

namespace modA000 {

namespace {

constexpr long kFolder = -2001;
// Stored instead of 0 or 1 where the row has no box to tick.
constexpr long kNoBox = 9;
// Ends the walk through the node list if its links never lead back to the head.
constexpr long kMaxPosition = 10000;

// One record of T提出書類 before it is written. A fixed row keeps treeSysId 0 and an empty treeKey,
// and readCarried recognises it by that. Both ticks hold 0, 1 or kNoBox.
struct Row
{
    long counter = 0;
    long treeSysId = 0;
    std::string treeKey;
    int kubun = 0;
    long teisyutu = 0;
    std::string name;
    long kanryo = 0;
};

// What a refresh keeps of the user's ticks: 提出 of the fixed rows by
// number, of the tree rows by node (its 管理番号 and key).
struct Carried
{
    std::map<long, long> fixed;
    std::map<std::pair<long, std::string>, long> tree;
};

// The index must be 1 to 6, as it is not checked; it is also the row's カウンタ. Index 4, for example,
// gives "骨材" in group 4. These rows have no 完了 box, since no tree node stands behind them.
Row mfGetTeisyutuFixedRow(int index)
{
    static const struct
    {
        const char* name;
        int kubun;
    } rows[] = {{"施工計画書", 1}, {"受注時カルテ受領書", 1}, {"交通整理員配置報告書", 3},
                {"骨材", 4},       {"２次製品", 4},           {"中間技術検査", 5}};
    Row r;
    r.counter = index;
    r.kubun = rows[index - 1].kubun;
    r.teisyutu = 0;
    r.name = rows[index - 1].name;
    r.kanryo = kNoBox;
    return r;
}

// The texts go through gfSqlText and the rest are numbers, so a quote in a document name does not
// end the statement early.
long insertRow(long sysId, const Row& r)
{
    return Mod_DBIO::gfExecuteSQL(
        " INSERT INTO T提出書類( 管理番号,カウンタ,TREE管理番号,TREE_KEY,区分,提出,書類名,完了)"
        " VALUES(" +
            std::to_string(sysId) + "," + std::to_string(r.counter) + "," +
            std::to_string(r.treeSysId) + "," + gfSqlText(r.treeKey) + "," +
            std::to_string(r.kubun) + "," + std::to_string(r.teisyutu) + "," + gfSqlText(r.name) +
            "," + std::to_string(r.kanryo) + ")",
        gAdoCon);
}

// Removes ordinary blanks only, not full-width ones; a text of blanks alone becomes empty. "  ab "
// starts at 2 and ends at 3, which gives "ab".
std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The rows of the job's node list, in list order from its head.
long mfInsertTeisyutuTree(long sysId, long firstCounter, const Carried& carried)
{
    using namespace mod_ReportTree;
    const long head = gReportHead;
    // A job without nodes is no failure: its checklist then has just the fixed rows.
    if (head <= 0 || head >= static_cast<long>(gReportNodes.size()))
        return 0;
    // Keys are looked up once per refresh, as gfGetTreeSysId finds them.
    std::unordered_map<std::string, long> sysIds;
    // Walking backwards lets the first node with a key win, as in gfGetTreeSysId: if nodes 3 and 8
    // share a key, node 8 is stored first and node 3 replaces it.
    for (auto it = gReportNodes.rbegin(); it != gReportNodes.rend(); ++it)
        sysIds[it->TREE_KEY] = it->管理番号;
    long position = 0;
    for (long i = head;; ++position) {
        const ReportNode& node = gReportNodes[i];
        const int kubun = groupOf(node.様式番号, node.様式枝番号);
        if (kubun > 0) {
            Row r;
            // The position also counts nodes that get no row, so numbers may have gaps but never
            // repeat: with 7 as the first number, a skipped second node leaves 7 and 9.
            r.counter = firstCounter + position;
            r.treeKey = node.TREE_KEY;
            r.treeSysId = sysIds.count(node.TREE_KEY) ? sysIds[node.TREE_KEY] : -1;
            r.kubun = kubun;
            if (node.様式枝番号 == kFolder) {
                // A folder is only a heading in the list and gets no boxes.
                r.teisyutu = r.kanryo = kNoBox;
                r.name = node.TREE_TEXT;
            } else {
                // A document with a positive number starts out ticked; a tick carried over from
                // the old rows takes its place, except kNoBox, which holds no choice of the user.
                r.teisyutu = r.treeSysId > 0 ? 1 : 0;
                if (auto c = carried.tree.find({r.treeSysId, r.treeKey});
                    c != carried.tree.end() && c->second != kNoBox)
                    r.teisyutu = c->second != 0 ? 1 : 0;
                // 完了 is taken from the node and not carried over, because the node holds that
                // state.
                r.kanryo = node.入力完了 ? 1 : 0;
                const bool indented = node.様式枝番号 != 0 || node.様式番号 == 15;
                r.name = (indented ? "  " : "") + node.TREE_TEXT;
            }
            // A node without a name gets no row, though it has used up its number.
            if (!trimmed(r.name).empty())
                if (long s = insertRow(sysId, r); s != 0)
                    return s;
        }
        const long next = node.NextIndex;
        // The list is a ring: coming back to the head ends it, and so does a link outside the
        // vector.
        if (next == head || next <= 0 || next >= static_cast<long>(gReportNodes.size()) ||
            position >= kMaxPosition)
            break;
        i = next;
    }
    return 0;
}

long mfInsertTeisyutu(long sysId, const Carried& carried)
{
    for (int index = 1; index <= 6; ++index) {
        Row r = mfGetTeisyutuFixedRow(index);
        if (auto c = carried.fixed.find(index); c != carried.fixed.end() && c->second != kNoBox)
            r.teisyutu = c->second != 0 ? 1 : 0;
        if (long s = insertRow(sysId, r); s != 0)
            return s;
    }
    // The tree rows are numbered from 7, right after the six fixed ones.
    return mfInsertTeisyutuTree(sysId, 7, carried);
}

long mfDeleteTeisyutu(long sysId)
{
    return Mod_DBIO::gfExecuteSQL(" DELETE FROM T提出書類 WHERE  管理番号=" + std::to_string(sysId),
                                  gAdoCon);
}

// The 管理番号 of the job's checklist sheet, -1 when it has none or it
// cannot be read.
long mfGetTeisyutuSysId(long entRecNo, long conRecNo)
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs,
                                  " SELECT 管理番号 FROM Tレポートツリー WHERE 事業番号 = " +
                                      std::to_string(entRecNo) +
                                      " AND 工事番号 = " + std::to_string(conRecNo) +
                                      " AND TREE_KEY = 'A000'",
                                  gAdoCon) != 0)
        return -1;
    long result = -1;
    try {
        if (!rs->eof())
            result = vb::CLng(Mod_ValCheck::gfNz(rs->value("管理番号"), -1));
    } catch (const vb::Error&) {
        result = -1;
    }
    // The recordset is closed on this path whether or not the conversion threw.
    if (Mod_DBIO::gfCloseRecordset(rs) != 0)
        return -1;
    return result;
}

// The ticks the user set on the sheet's present rows.
long readCarried(long sysId, Carried& carried)
{
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(
            rs,
            "SELECT カウンタ,TREE管理番号,TREE_KEY,提出 FROM T提出書類 WHERE 管理番号=" +
                std::to_string(sysId),
            gAdoCon);
        s != 0)
        return s;
    long status = 0;
    try {
        for (; !rs->eof(); rs->MoveNext()) {
            const long counter = vb::CLng(Mod_ValCheck::gfNz(rs->value("カウンタ"), 0));
            const long treeSysId = vb::CLng(Mod_ValCheck::gfNz(rs->value("TREE管理番号"), 0));
            const std::string key = Mod_ValCheck::gfNullToStr(rs->value("TREE_KEY"));
            const long tick = vb::CLng(Mod_ValCheck::gfNz(rs->value("提出"), 0));
            // No node number and a blank key mean a fixed row, which is remembered by its カウンタ.
            // Tree rows are remembered by node instead, since their カウンタ shifts when nodes are
            // added or removed.
            if (treeSysId == 0 && trimmed(key).empty())
                carried.fixed[counter] = tick;
            else
                carried.tree[{treeSysId, trimmed(key)}] = tick;
        }
    } catch (const vb::Error& e) {
        // An error numbered 0 becomes -1, so that a failed read is not taken for success and the
        // rows are not rewritten without their ticks.
        status = e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return status;
}

} // namespace

// Gives the group 1 to 6 for a form number, or 0 for a node that is not listed. The branch number
// matters only for 49, whose folder is left out. Numbers not named here fall into group 6: 48
// gives 1, 50 gives 3 and 15 gives 6.
int groupOf(long yousikiNo, long edaNo)
{
    if (yousikiNo == -1 || yousikiNo == 0)
        return 0;
    if (yousikiNo == 16 || yousikiNo == 18)
        return 4;
    if ((yousikiNo >= 41 && yousikiNo <= 48) || yousikiNo == 52 || yousikiNo == 54)
        return 1;
    if (yousikiNo == 49)
        return edaNo == kFolder ? 0 : 2;
    if (yousikiNo == 50)
        return 3;
    if (yousikiNo == 51 || yousikiNo == 53)
        return 5;
    return 6;
}

const char* groupHeading(int kubun)
{
    // The empty first entry lets the group number serve as the index.
    static const char* const headings[] = {"",           "１ 工事着工時", "２ 工程管理",
                                           "３ 安全管理", "４ 品質管理",   "５ 依頼及び協議書等",
                                           "６ 出来形管理"};
    return kubun >= 1 && kubun <= 6 ? headings[kubun] : "";
}

// With nothing carried over, the fixed rows start unticked and documents with a positive node
// number start ticked.
long gfCreateSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfInsertTeisyutu(sysId, Carried{}); }});
}

long gfDeleteSheet(long sysId, long, long)
{
    return family::runInTransaction({[&] { return mfDeleteTeisyutu(sysId); }});
}

// The left join keeps rows without a node, such as the fixed ones. SORTTREE is the parent's key,
// or the node's own key directly under ROOT, so a folder and its children sort together. Within
// one 様式番号 a folder comes first, as its branch number is -2001.
std::string gfGetSqlTeisyutu(long& sysId)
{
    return "SELECT * FROM ( SELECT TT.カウンタ ,TT.区分 ,TT.TREE管理番号 ,TT.TREE_KEY ,TT.提出 "
           ",TT.書類名 ,TT.完了 ,TR.様式番号 ,TR.様式枝番号 "
           ",IIF(TR.TREE_PARENT <> 'ROOT' , TR.TREE_PARENT , TR.TREE_KEY) AS SORTTREE"
           " FROM T提出書類 AS TT"
           " LEFT JOIN Tレポートツリー AS TR"
           " ON (TT.TREE管理番号 = TR.管理番号 AND TT.TREE_KEY = TR.TREE_KEY)"
           " WHERE TT.管理番号 = " +
           std::to_string(sysId) +
           " ) ORDER BY 区分 ,SORTTREE ,様式番号 ,様式枝番号 ,TREE管理番号";
}

long gfGetTreeSysId(const std::string& key)
{
    // The first match wins; mfInsertTeisyutuTree builds its map to agree with this.
    for (const auto& node : mod_ReportTree::gReportNodes)
        if (node.TREE_KEY == key)
            return node.管理番号;
    return -1;
}

long refreshTeisyutu(long entRecNo, long conRecNo)
{
    const long sysId = mfGetTeisyutuSysId(entRecNo, conRecNo);
    if (sysId < 0)
        return -1;
    Carried carried;
    // The ticks must be read before the delete, and a failed read ends the refresh with the old
    // rows untouched.
    if (readCarried(sysId, carried) != 0)
        return -1;
    // The old rows go only when the new ones are all written.
    const long s = family::runInTransaction({[&] { return mfDeleteTeisyutu(sysId); },
                                             [&] { return mfInsertTeisyutu(sysId, carried); }});
    return s != 0 ? -1 : 0;
}

void gsRefreshTeisyutuList(long entRecNo, long conRecNo)
{
    // A job without a checklist sheet also ends here, because refreshTeisyutu returns -1 for it
    // too.
    if (refreshTeisyutu(entRecNo, conRecNo) != 0)
        forms::MsgBox("工事提出書類一覧表の更新に失敗しました。", forms::vbExclamation,
                      "工事提出書類一覧表更新");
}

} // namespace modA000
