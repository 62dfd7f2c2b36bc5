/*
 * Writes, updates, loads and clears the stored report tree of a job, with the host's node list as
 * its counterpart in memory. The full write and the marked-nodes write gather indexes with walk
 * and pass them to writeNodes, which numbers each node, inserts its row and has its sheet records
 * made inside one Transaction on gAdoCon. Leaving a writer before commit drops what it wrote, so
 * the early returns need no undo of their own. Writers and the updater take the job from the
 * modJob globals, which must be set first, while loading and deleting get record numbers as
 * arguments. The status-returning functions give 0 for success.
 */
#include "jobs/modReportTreeRec.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/frmWorkInfo.h"
#include "jobs/JobDb.h"
#include "jobs/modJob.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <vector>

using namespace JobDb;
using JobsHost::TreeNodeData;
using Mod_DBIO::gAdoCon;

namespace modReportTreeRec {

namespace {

// These are TREE_IMAGE values. Nodes with 0, kReserveSheet or kDoneSheet get sheet records when
// written; the two group values get a tree row alone. Loading swaps kGroup for kDoneGroup and 0
// for kDoneSheet when 入力完了 is set.
constexpr int kGroup = -2001;
constexpr int kReserveSheet = -2002;
constexpr int kDoneSheet = -2011;
constexpr int kDoneGroup = -2012;

// The nodes of the list in ring order: the walk ends when the next index
// comes back to the head or is not positive.
std::vector<int> walk(const JobsHost::IJobNodeList& list)
{
    std::vector<int> out;
    const int head = list.head();
    if (head <= 0)
        return out;
    // A ring 5, 7, 5 gives {5, 7}. The size limit ends a ring that circles without passing its
    // head again, such as 1, 2, 3, 2, 3, which would otherwise never stop.
    for (int i = head; i > 0;) {
        out.push_back(i);
        i = list.next(i);
        if (i == head || out.size() > 100000)
            break;
    }
    return out;
}

// The user is told which sheet could not be made.
void sheetError(const std::string& text, const std::string& key, long status)
{
    dbError("レポート「" + text + "」(" + key + ")を作成できません。", status);
}

// Carried through one write: the numbering state, and the 管理番号 of the A000 node whose records wait
// until the end. A negative pendingChecklist means no A000 node was met.
struct WriteRun
{
    KanriCounter counter;
    long pendingChecklist = -1;
};

// One row with its sheet records. 0, or the status of the first failure
// (already reported).
long mfNewReportElemento(TreeNodeData& node, long kanriNo, WriteRun& run)
{
    // Number and author go into the caller's node, not just into the SQL, so that writeNodes can
    // put them back into the list.
    node.管理番号 = kanriNo;
    node.作成者名 = modJob::gAuthorName;
    // Text values get a trailing blank here; gfLoadReportTree trims what it reads, so the blank
    // does not return to the node.
    const std::string sql =
        "INSERT INTO Tレポートツリー  ( 管理番号 , 発注先区分 , 事業番号 , 工事番号 , 様式番号 , "
        "様式枝番号 , ページ番号 , 作成者名 , 豆図番号 , TREE_TAG , TREE_PARENT , TREE_KEY , "
        "TREE_IMAGE , TREE_TEXT , 入力完了 ) VALUES (" +
        num(node.管理番号) + " , " + num(modJob::gBukyokuCode) + " , " + num(modJob::gEntRecNo) +
        " , " + num(modJob::gConRecNo) + " , " + num(node.様式番号) + " , " + num(node.様式枝番号) +
        " , " + num(node.ページ番号) + " , " + txt(node.作成者名 + " ") + " , " +
        txt(node.豆図番号 + " ") + " , " + num(node.TREE_TAG) + " , " +
        txt(node.TREE_PARENT + " ") + " , " + txt(node.TREE_KEY + " ") + " , " +
        num(node.TREE_IMAGE) + " , " + txt(node.TREE_TEXT + " ") +
        (node.入力完了 ? " , 1" : " , 0") + " ) ";
    // gfExecuteSQLNoTrap reports failure by throwing. An error whose number is 0 is turned into
    // -1, because callers would take 0 for success.
    try {
        Mod_DBIO::gfExecuteSQLNoTrap(sql, gAdoCon);
    } catch (const vb::Error& e) {
        // Told by its cause in words, never by the step's name, a number or
        // the engine's own text.
        const long s = e.number() ? e.number() : -1;
        dbError(kDekiDbReason, s);
        return s;
    }
    if (node.TREE_KEY == "A000") {
        // The checklist's records are made last, when every other sheet exists.
        run.pendingChecklist = node.管理番号;
        return 0;
    }
    // Without a registered sheet-record object the tree row alone is written and the node still
    // counts as done.
    if (node.TREE_IMAGE == 0 || node.TREE_IMAGE == kReserveSheet || node.TREE_IMAGE == kDoneSheet) {
        if (auto* records = JobsHost::sheetRecords()) {
            const long s = records->createSheetData(node.TREE_KEY, node.管理番号, node.ページ番号,
                                                    node.様式枝番号, node.豆図番号);
            if (s != 0) {
                sheetError(node.TREE_TEXT, node.TREE_KEY, s);
                return s;
            }
        }
    }
    return 0;
}

// Runs after the node loop. No A000 node and no sheet-record object both give 0, so neither stops
// the commit.
long createChecklist(const WriteRun& run)
{
    if (run.pendingChecklist < 0)
        return 0;
    auto* records = JobsHost::sheetRecords();
    if (!records)
        return 0;
    const long s = records->createSheetData("A000", run.pendingChecklist, 0, 0, "");
    if (s != 0)
        sheetError("工事提出書類一覧表", "A000", s);
    return s;
}

// Writes the nodes (all, or those marked new) in one transaction.
long writeNodes(const std::vector<int>& nodes, bool replaceJobRows, const char* name)
{
    // A null list does no harm here: gfNewReportTree then passes no indexes, and gfAddReportTree
    // has already returned, so the loop that uses the pointer is not entered.
    auto* list = JobsHost::jobNodeList();
    Transaction trans(gAdoCon);
    if (trans.status() != 0) {
        dbError(kDekiDbReason, trans.status());
        return trans.status();
    }
    // The old rows go before the maximum is read, so their numbers can be used again. If the job
    // held 9 to 12 and other jobs end at 8, the new rows start at 9.
    if (replaceJobRows) {
        const long s = Mod_DBIO::gfExecuteSQL(
            " DELETE  FROM  Tレポートツリー WHERE 工事番号 = " + num(modJob::gConRecNo), gAdoCon);
        if (s != 0) {
            dbError(kDekiDbReason, s);
            return s;
        }
    }
    WriteRun run;
    // The counter starts at the largest stored number and mfNextKanriNo raises it before the first
    // use, so a maximum of 8 gives the first node 9.
    if (long s = mfGetMaxKanriNo(run.counter.number); s != 0) {
        dbError(kDekiDbReason, s);
        return s;
    }
    // With no nodes the progress window is not opened, but the deletion above is still committed.
    if (!nodes.empty()) {
        Mod_WorkInfo::gsWorkInfoOpen("レポート作成", "", static_cast<long>(nodes.size()));
        for (int index : nodes) {
            TreeNodeData node = list->get(index);
            Mod_WorkInfo::gsWorkInfoStep(node.TREE_TEXT + "    ");
            // Must come before the insert: it sets the number and may also reset 様式枝番号, and both
            // are written to the row.
            mfNextKanriNo(run.counter, node);
            const long s = mfNewReportElemento(node, run.counter.number, run);
            // The list needs the number and branch just given, since gfUpdateReportTree later
            // finds the row by them.
            list->set(index, node);
            if (s != 0) {
                Mod_WorkInfo::gsWorkInfoClose();
                return s;
            }
        }
        Mod_WorkInfo::gsWorkInfoClose();
    }
    // Still inside the transaction, so a checklist that cannot be made takes the whole new tree
    // back with it.
    if (replaceJobRows) {
        if (long s = createChecklist(run); s != 0)
            return s;
    }
    if (long s = trans.commit(); s != 0) {
        dbError(kDekiDbReason, s);
        return s;
    }
    return 0;
}

} // namespace

long mfGetMaxKanriNo(long& result)
{
    return maxOf("Tレポートツリー", "管理番号", gAdoCon, result);
}

// From a counter at 20, the types 4, 4, 39, 39, 15, 15 get 21, 21, 22, 22, 23, 24: a repeat of 4
// or 39 directly after itself shares the number, any other node takes the next. Nodes must come in
// list order, as only the previous type is remembered.
void mfNextKanriNo(KanriCounter& counter, TreeNodeData& node)
{
    const bool layered = node.様式番号 == kYousikiA040 || node.様式番号 == kYousikiA390;
    if (!counter.hasPrevious || !layered || counter.previousYousiki != node.様式番号)
        ++counter.number;
    counter.hasPrevious = true;
    counter.previousYousiki = node.様式番号;
    // A group node of this type keeps the branch number it came with.
    if (node.様式番号 == kYousikiA150 && node.TREE_IMAGE != kGroup)
        node.様式枝番号 = 0;
}

// Replaces the open job's stored tree by the node list. A missing list counts as an empty one: the
// old rows go and none are written. Without an open job it returns -1 and shows no message.
long gfNewReportTree()
{
    // Without a job of its own the run would replace another job's rows.
    if (modJob::gConRecNo < 1 || modJob::gEntRecNo < 1)
        return -1;
    auto* list = JobsHost::jobNodeList();
    return writeNodes(list ? walk(*list) : std::vector<int>{}, true, "gfNewReportTree");
}

// Leaves the stored rows alone and appends the nodes marked NewNode, numbered after the table's
// largest number. With no list or no marked node it returns 0 before any transaction is opened.
long gfAddReportTree()
{
    auto* list = JobsHost::jobNodeList();
    if (!list)
        return 0;
    std::vector<int> marked;
    for (int index : walk(*list))
        if (list->get(index).NewNode)
            marked.push_back(index);
    if (marked.empty())
        return 0;
    const long status = writeNodes(marked, false, "gfAddReportTree");
    if (status != 0)
        return status; // the nodes stay marked new: none of them was stored
    // The marks go after the commit, or the next call would insert the same nodes again. Each node
    // is read afresh, which keeps the numbers writeNodes put into the list.
    for (int index : walk(*list)) {
        TreeNodeData node = list->get(index);
        node.NewNode = false;
        list->set(index, node);
    }
    return 0;
}

// Stores one node that the caller holds, without touching the list. It takes the maximum plus one
// directly and bypasses mfNextKanriNo, so it does not share a number with a neighbour of its type
// and keeps its 様式枝番号.
long gfAddReportElement(TreeNodeData& node)
{
    Transaction trans(gAdoCon);
    if (trans.status() != 0) {
        dbError(kDekiDbReason, trans.status());
        return trans.status();
    }
    long max = 0;
    if (long s = mfGetMaxKanriNo(max); s != 0) {
        dbError(kDekiDbReason, s);
        return s;
    }
    WriteRun run;
    if (long s = mfNewReportElemento(node, max + 1, run); s != 0)
        return s;
    if (long s = trans.commit(); s != 0) {
        dbError(kDekiDbReason, s);
        return s;
    }
    return 0;
}

// Writes back text, completion mark and sketch number for the whole list, all or nothing.
// TREE_IMAGE is not among the updated columns, so the done values set while loading do not reach
// the rows here.
long gfUpdateReportTree()
{
    auto* list = JobsHost::jobNodeList();
    if (!list)
        return 0;
    Transaction trans(gAdoCon);
    if (trans.status() != 0) {
        dbError("出来形ＤＢを更新できません。", trans.status());
        return trans.status();
    }
    for (int index : walk(*list)) {
        const TreeNodeData node = list->get(index);
        // Page and branch belong to the condition because several nodes of type 4 or 39 can share
        // one 管理番号.
        const std::string sql =
            "UPDATE Tレポートツリー  SET TREE_TEXT =" + txt(node.TREE_TEXT) +
            " , 入力完了 =" + (node.入力完了 ? " 1" : " 0") + " , 豆図番号 =" + txt(node.豆図番号) +
            " WHERE  発注先区分 =" + num(modJob::gBukyokuCode) +
            " AND 事業番号 =" + num(modJob::gEntRecNo) +
            " AND 工事番号 =" + num(modJob::gConRecNo) + " AND 管理番号 =" + num(node.管理番号) +
            " AND 様式枝番号 =" + num(node.様式枝番号) + " AND ページ番号 =" + num(node.ページ番号);
        if (long s = Mod_DBIO::gfExecuteSQL(sql, gAdoCon); s != 0) {
            dbError("出来形ＤＢを更新できません。", s);
            return s;
        }
    }
    if (long s = trans.commit(); s != 0) {
        dbError("出来形ＤＢを更新できません。", s);
        return s;
    }
    return 0;
}

namespace {
const char kTreeUnreadable[] = "工事の帳票ツリーを読み込めません。";
}

// The job's rows by sheet type, then key; rows alike in both (a file's
// damage) in the order they were written, so that every opening shows one
// order.
long gfLoadReportTree(long& entRecNo, long& conRecNo)
{
    auto* list = JobsHost::jobNodeList();
    // Emptied before the query, so a failed read does not leave another job's nodes on display.
    if (list)
        list->clear();
    const std::string sql = "SELECT *  FROM  Tレポートツリー  WHERE  事業番号 = " + num(entRecNo) +
                            " AND 工事番号 = " + num(conRecNo) + " ORDER BY  様式番号 , TREE_KEY , rowid";
    AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, sql, gAdoCon); s != 0) {
        dbReadError(kTreeUnreadable, kDekiDbReason, s);
        return s;
    }
    // Ends as 0 when rows were read and -1 when the job has none, which shows no message. A read
    // error gives its own number, or -1 if that is 0.
    long result = 0;
    try {
        if (rs->eof())
            result = -1;
        for (; !rs->eof(); rs->MoveNext()) {
            TreeNodeData node;
            node.TREE_TAG = static_cast<int>(toLong(rs->value("TREE_TAG")));
            node.TREE_KEY = vb::Trim(toText(rs->value("TREE_KEY")));
            node.TREE_PARENT = vb::Trim(toText(rs->value("TREE_PARENT")));
            node.TREE_IMAGE = static_cast<int>(toLong(rs->value("TREE_IMAGE")));
            node.TREE_TEXT = vb::Trim(toText(rs->value("TREE_TEXT")));
            node.管理番号 = toLong(rs->value("管理番号"));
            node.様式番号 = toLong(rs->value("様式番号"));
            node.様式枝番号 = toLong(rs->value("様式枝番号"));
            node.ページ番号 = toLong(rs->value("ページ番号"));
            node.豆図番号 = vb::Trim(toText(rs->value("豆図番号")));
            node.入力完了 = toLong(rs->value("入力完了")) != 0;
            node.NewNode = false;
            node.作成者名 = vb::Trim(toText(rs->value("作成者名")));
            // Only the node in memory changes its picture; a kReserveSheet node keeps its value
            // even when completed.
            if (node.入力完了) {
                if (node.TREE_IMAGE == kGroup)
                    node.TREE_IMAGE = kDoneGroup;
                else if (node.TREE_IMAGE == 0)
                    node.TREE_IMAGE = kDoneSheet;
            }
            if (list)
                list->set(list->newNode(), node);
        }
    } catch (const vb::Error& e) {
        dbReadError(kTreeUnreadable, kDekiDbReason, e.number());
        result = e.number() ? e.number() : -1;
    }
    // Reached after a read error too, so the recordset is closed on both ways.
    Mod_DBIO::gfCloseRecordset(rs);
    return result;
}

// Removes the sheet records behind a job's rows, or behind those of the whole project when
// conRecNo is 0 or less. No statement here deletes the tree rows themselves.
long gfDeleteReport(long& entRecNo, long& conRecNo)
{
    std::string sql = "SELECT *  FROM  Tレポートツリー  WHERE  事業番号 = " + num(entRecNo);
    if (conRecNo > 0)
        sql += " AND 工事番号 = " + num(conRecNo);
    sql += " ORDER BY  管理番号 ";
    // The rows are copied out and the recordset closed before the first deletion, so no read is
    // open on the connection while records are removed.
    struct Row
    {
        std::string key;
        long kanri, page, eda;
    };
    std::vector<Row> rows;
    AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, sql, gAdoCon); s != 0) {
        dbError(kDekiDbReason, s);
        return s;
    }
    try {
        for (; !rs->eof(); rs->MoveNext())
            rows.push_back({vb::Trim(toText(rs->value("TREE_KEY"))), toLong(rs->value("管理番号")),
                            toLong(rs->value("ページ番号")), toLong(rs->value("様式枝番号"))});
    } catch (const vb::Error& e) {
        Mod_DBIO::gfCloseRecordset(rs);
        dbError(kDekiDbReason, e.number());
        return e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);

    // With nobody to delete sheet records there is nothing to do, and that counts as success.
    auto* records = JobsHost::sheetRecords();
    if (!records)
        return 0;
    Transaction trans(gAdoCon);
    if (trans.status() != 0) {
        dbError(kDekiDbReason, trans.status());
        return trans.status();
    }
    for (const Row& row : rows) {
        if (long s = records->deleteSheetData(row.key, row.kanri, row.page, row.eda); s != 0) {
            dbError(kDekiDbReason, s);
            return s;
        }
    }
    if (long s = trans.commit(); s != 0) {
        dbError(kDekiDbReason, s);
        return s;
    }
    return 0;
}

} // namespace modReportTreeRec
