/*
 * Keeps two circular lists of report nodes inside growable vectors and serves both with one set of
 * helpers, which take a List of references to a list's four module variables. Lookups by key run
 * through walk, and the removal, toggle and sheet functions start from such a lookup. A record
 * removed from the job list moves to a second circle, the free list, where allocate looks before
 * it grows the vector. Growing can move the records in memory, so callers pass indexes around
 * rather than pointers.
 */
#include "shell/mod_ReportTree.h"

#include "report/ActiveReport.h"
#include "shell/ReportCheckDialog.h"

#include "vb/Error.h"
#include "vb/Strings.h"

namespace mod_ReportTree {

std::vector<ReportNode> gCatalogNodes(1);
short gCatalogCount = 0;
short gCatalogHead = -1;
short gCatalogFree = -1;
std::vector<ReportNode> gReportNodes(1);
// Counts the slots allocated so far, not the live nodes: a removal leaves it unchanged, and the
// vector holds one record more because of slot 0.
short gReportCount = 0;
short gReportHead = -1;
short gReportFree = -1;

long gYousikiA040 = 0;
long gYousikiA150 = 0;
long gYousikiA390 = 0;
std::string gKeyA150;
std::string gNewConName;

void msBuildCatalog();              // ReportCatalog.cpp
void msNewReportFromCatalog();      // ReportNodes.cpp
void msAddTickedToReport(short flag);

namespace {

constexpr int kWalkLimit = 10001; // the head and 10000 successors

// One of the two lists, by reference to its module variables.
struct List
{
    std::vector<ReportNode>& nodes;
    short& count;
    short& head;
    short& free;
};

List catalog()
{
    return {gCatalogNodes, gCatalogCount, gCatalogHead, gCatalogFree};
}
List report()
{
    return {gReportNodes, gReportCount, gReportHead, gReportFree};
}

// Dropping the records also drops the free circle, so both heads go back to -1 together; an old
// free index would point past the shortened vector.
void clear(List l)
{
    l.count = 0;
    l.nodes.assign(1, ReportNode{});
    l.head = -1;
    l.free = -1;
}

// Links record n at the tail of the circle whose head is `head`.
void linkAtTail(std::vector<ReportNode>& nodes, short& head, short n)
{
    if (head < 1) {
        nodes[n].PrevIndex = n;
        nodes[n].NextIndex = n;
        head = n;
        return;
    }
    // The tail needs no variable of its own because it is the head's predecessor. With circle 1,
    // 2, 3 and n = 4, t is 3: 3 now leads to 4, 4 leads back to 1, and the head stays 1.
    const short t = nodes[head].PrevIndex;
    nodes[t].NextIndex = n;
    nodes[head].PrevIndex = n;
    nodes[n].PrevIndex = t;
    nodes[n].NextIndex = head;
}

short allocate(List l)
{
    short n;
    if (l.free < 1) {
        // Indexes are shorts, so 32767 is the last slot that can be numbered. The check comes
        // before the increment, which leaves the list unchanged when the error is raised.
        if (l.count == 32767)
            throw vb::Error(6, "mod_ReportTree", "Overflow");
        ++l.count;
        l.nodes.resize(l.count + 1);
        n = l.count;
    } else {
        n = l.free;
        ReportNode& f = l.nodes[n];
        // Takes the head out of the free circle. If it is the sole free record, both assignments
        // write to the record itself and the free head becomes -1. This has to happen before
        // linkAtTail overwrites its links.
        l.nodes[f.PrevIndex].NextIndex = f.NextIndex;
        l.nodes[f.NextIndex].PrevIndex = f.PrevIndex;
        l.free = (f.NextIndex == n) ? -1 : f.NextIndex;
    }
    linkAtTail(l.nodes, l.head, n);
    return n;
}

void walk(List l, const std::function<bool(short)>& visit)
{
    if (l.head < 1)
        return;
    short i = l.head;
    for (int visited = 0; visited < kWalkLimit; ++visited) {
        // A link outside the vector ends the walk quietly, as does an empty list; callers cannot
        // tell this from a normal end.
        if (i < 1 || i >= static_cast<int>(l.nodes.size()))
            return;
        if (!visit(i))
            return;
        // The successor is read after the visit, so a visitor that relinks the current node
        // changes where the walk goes next.
        i = l.nodes[i].NextIndex;
        if (i == l.head)
            return;
    }
}

// The search is linear and the first match in list order wins, so with duplicate keys the later
// node is not found.
short find(List l, const std::string& key)
{
    short found = -1;
    walk(l, [&](short i) {
        if (l.nodes[i].TREE_KEY == key) {
            found = i;
            return false;
        }
        return true;
    });
    return found;
}

} // namespace

void msClearCatalogList()
{
    clear(catalog());
}
void msClearReportList()
{
    clear(report());
}
short gfNewReportNode()
{
    return allocate(report());
}
short mfNewCatalogNode()
{
    return allocate(catalog());
}
void walkCatalog(const std::function<bool(short)>& visit)
{
    walk(catalog(), visit);
}
void walkReport(const std::function<bool(short)>& visit)
{
    walk(report(), visit);
}
short gfFindCatalogNode(const std::string& key)
{
    return find(catalog(), key);
}
short gfFindReportNode(const std::string& key)
{
    return find(report(), key);
}

void gsInitReportList(short mode, short flag)
{
    switch (mode) {
    case 1:
        msBuildCatalog();
        break;
    case 2:
        msClearReportList();
        break;
    case 5:
        msNewReportFromCatalog();
        break;
    case 6:
        msAddTickedToReport(flag);
        break;
    default:
        break;
    }
}

void msRemoveReportNode(const std::string& key)
{
    const short n = gfFindReportNode(key);
    if (n < 1)
        return;
    auto& nodes = gReportNodes;
    // When the head is its own neighbour on both sides, the node found must be that head, and the
    // list becomes empty.
    if (nodes[gReportHead].NextIndex == gReportHead &&
        nodes[gReportHead].PrevIndex == gReportHead) {
        gReportHead = -1;
    } else {
        nodes[nodes[n].PrevIndex].NextIndex = nodes[n].NextIndex;
        nodes[nodes[n].NextIndex].PrevIndex = nodes[n].PrevIndex;
        if (gReportHead == n)
            gReportHead = nodes[n].NextIndex;
    }
    // The links of n are overwritten here, so its neighbours and the head must be settled first.
    // The other fields keep their values until the record is reused.
    linkAtTail(nodes, gReportFree, n);
}

long gfToggleReportComplete(const std::string& key)
{
    const short n = gfFindReportNode(key);
    if (n < 1)
        return -1;
    gReportNodes[n].入力完了 = !gReportNodes[n].入力完了;
    return 0;
}

bool gfIsReportComplete(const std::string& key)
{
    const short n = gfFindReportNode(key);
    return n >= 1 && gReportNodes[n].入力完了;
}

// --- registry wrappers -------------------------------------------------

ReportNodeInfo gfCreateSheetObject(Mod_SelectObject::SelectObjectOp op, const std::string& key)
{
    // Both slots are emptied before the lookup, so an unknown key returns index -1 and leaves no
    // earlier form or report behind.
    Mod_SelectObject::gCurForm.reset();
    Mod_SelectObject::gCurReport.reset();
    ReportNodeInfo info;
    const short n = gfFindReportNode(key);
    if (n < 1)
        return info;
    const ReportNode& r = gReportNodes[n];
    info.index = n;
    info.管理番号 = r.管理番号;
    info.様式番号 = r.様式番号;
    info.様式枝番号 = r.様式枝番号;
    info.ページ番号 = r.ページ番号;
    info.豆図番号 = r.豆図番号;
    info.作成者名 = r.作成者名;
    // Folder nodes carry branch numbers of -2001 and below and have no sheet.
    if (info.様式枝番号 >= -2000) {
        Mod_SelectObject::gfSelectObject(op, key, info.管理番号, info.ページ番号, info.様式枝番号,
                                         info.豆図番号);
        // A text printed cut is told with the sheet's name in the tree: one
        // layout serves several sheets.
        if (auto* report = dynamic_cast<report::ActiveReport*>(Mod_SelectObject::gCurReport.get()))
            shell::nameCutTextsOf(report->documentName, QString::fromStdString(vb::Trim(r.TREE_TEXT)));
    }
    return info;
}

bool gfCreateSheetData(const std::string& code, long sysId, long pageNo, long edaNo,
                       const std::string& mamezuNo)
{
    return Mod_SelectObject::gfSelectObject(Mod_SelectObject::soCreateSheet, code, sysId, pageNo,
                                            edaNo, mamezuNo) != 0;
}

long gfDeleteSheetData(const std::string& code, long sysId, long pageNo, long edaNo)
{
    return Mod_SelectObject::gfSelectObject(Mod_SelectObject::soDeleteSheet, code, sysId, pageNo,
                                            edaNo, std::string());
}

} // namespace mod_ReportTree
