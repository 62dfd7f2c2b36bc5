#pragma once

// The in-memory report lists: the sheet-type catalogue and the open job's
// node list. Each is a growable array of ReportNode records whose live
// members form a circular, doubly linked list by array index, with a head
// index, a free list and a count (index 0 is never used; -1 means empty).
// The module also connects the work-type registry to the job's tree and
// fills tree views from the lists.

#include "shell/Mod_SelectObject.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {
class TreeView;
class TreeNode;
} // namespace forms
namespace shell {
using TreeView = forms::TreeView;
using TreeNode = forms::TreeNode;
} // namespace shell

namespace mod_ReportTree {

// Node kinds and states (TREE_IMAGE).
enum TreeImage : short {
    tiSheet = 0,
    tiFolder = -2001,
    tiReservedSheet = -2002,
    tiReservedFolder = -2003,
    tiSheetComplete = -2011,
    tiFolderComplete = -2012,
};

// Sheet groups (TREE_TAG); also the filters of the job tree's tabs.
enum SheetGroup : short { sgAll = 0, sgMeasure = 1, sgQuality = 2, sgDocument = 3 };

struct ReportNode
{
    short PrevIndex = 0;
    short NextIndex = 0;
    std::string TREE_PARENT;
    std::string TREE_KEY;
    std::string TREE_TEXT;
    short TREE_IMAGE = 0;
    bool Expanded = false;
    bool Checked = false;
    short TREE_TAG = 0;
    std::string JobParent;
    std::string JobKey;
    std::array<bool, 5> Bukyoku{}; // 1 土木部 .. 4 企業局; 0 unused
    long 管理番号 = 0;
    long 様式番号 = 0;
    long 様式枝番号 = 0;
    long ページ番号 = 0;
    std::string 豆図番号;
    bool 入力完了 = false;
    bool NewNode = false;
    std::string 作成者名;
};

// Empties a record taken from a list, keeping its list links (a record
// taken from the free list still holds its former node).
inline void clearKeepingLinks(ReportNode& r)
{
    const short prev = r.PrevIndex, next = r.NextIndex;
    r = ReportNode();
    r.PrevIndex = prev;
    r.NextIndex = next;
}

// The catalogue list.
extern std::vector<ReportNode> gCatalogNodes;
extern short gCatalogCount;
extern short gCatalogHead;
extern short gCatalogFree;
// The job list.
extern std::vector<ReportNode> gReportNodes;
extern short gReportCount;
extern short gReportHead;
extern short gReportFree;

// Numbers the job-file module reads while it numbers new sheets.
extern long gYousikiA040;
extern long gYousikiA150;
extern long gYousikiA390;
extern std::string gKeyA150;

// 1 rebuild the catalogue, 2 empty the job list, 5 the job list of a new job
// from the ticked catalogue, 6 the ticked entries added to the job list
// (ReportNodes.h); other modes do nothing.
void gsInitReportList(short mode, short flag = 0);

// Allocates a job-list record and links it at the tail. A record taken from
// the free list still holds its former values. Raises vb::Error 6 past 32767.
short gfNewReportNode();
short gfFindCatalogNode(const std::string& key);
short gfFindReportNode(const std::string& key);
long gfToggleReportComplete(const std::string& key);
bool gfIsReportComplete(const std::string& key);
// list 1 catalogue, 2 job: keeps the node's Expanded in its record.
void gsSaveExpandedState(short list, const shell::TreeNode& node);

// Visits the live nodes in list order. The walk stops after 10001 nodes so
// that a damaged link cannot loop for ever; the visitor may stop it early
// by returning false.
void walkCatalog(const std::function<bool(short index)>& visit);
void walkReport(const std::function<bool(short index)>& visit);

// Internal to the report-tree code (exposed for the node removal and tests).
void msClearCatalogList();
void msClearReportList();
short mfNewCatalogNode();
void msRemoveReportNode(const std::string& key);

// --- catalogue -----------------------------------------------------------

// The catalogue reads its masters (MT様式, MT豆図, MT基準値) on the shared
// connection; a failed query counts as an empty master.
// "A010" for 1, "A390" for 39; documents (group 3): "B010" for 41.
std::string mfSheetCode(long number, short group);
std::array<bool, 5> mfReadSheetType(long number, short& kubun, std::string& name);

// --- registry wrappers -------------------------------------------------

struct ReportNodeInfo
{
    long index = -1;
    long 管理番号 = 0;
    long 様式番号 = 0;
    long 様式枝番号 = 0;
    long ページ番号 = 0;
    std::string 豆図番号;
    std::string 作成者名;
};

// Clears both slots, looks the key up in the job list and, for a node that
// is not a folder, asks the registry for the form (soNewForm) or report
// (soNewReport). The caller tests gCurForm / gCurReport.
ReportNodeInfo gfCreateSheetObject(Mod_SelectObject::SelectObjectOp op, const std::string& key);
// True when the creation failed.
bool gfCreateSheetData(const std::string& code, long sysId, long pageNo, long edaNo,
                       const std::string& mamezuNo);
long gfDeleteSheetData(const std::string& code, long sysId, long pageNo, long edaNo);

// --- tree display --------------------------------------------------------

// Modes: 1 catalogue by ordering department, 2 job list by sheet group,
// 4 ROOT, A000 and the ticked catalogue entries.
void gsShowReportTree(short mode, short filter, shell::TreeView& tree);
// The export dialog's job tree: mode 2 with every group, all open; a broken
// node's message writes its error number after a blank.
void gsShowExportTree(shell::TreeView& tree);
bool gfShowReportTree(short mode, short filter, shell::TreeView& tree);
bool gfShowReportTreeOpen(short mode, short filter, shell::TreeView& tree);
bool gfMatchTreeTag(short treeTag, short filter);
shell::TreeNode* gfAddTreeViewNode(shell::TreeView& tree, const std::string& relative,
                                   const std::string& key, const std::string& text,
                                   const std::string& image, const std::string& selectedImage,
                                   const std::string& context);
bool gfIsNotSheetNode(const shell::TreeNode& node);
// Image keys of a TREE_IMAGE code; empty for an unlisted code.
std::string mfCloseImage(short treeImage);
std::string mfOpenImage(short treeImage);

// Name of the job the selection dialogs are creating or extending; the root
// of the catalogue trees shows it (the job tree's root shows the open job).
extern std::string gNewConName;

// Set by the program at start: the new-job and add-sheets lists then offer
// only the sheets this program can create (a sheet without its records,
// form and report would fail the whole new job), and a folder only while it
// holds one. Left unset, the lists show the whole catalogue.
extern bool gOfferCreatableSheetsOnly;
bool gfIsOfferedCatalogEntry(short index);

} // namespace mod_ReportTree
