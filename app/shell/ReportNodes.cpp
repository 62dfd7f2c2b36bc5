/*
 * Builds the job's node list from ticked catalogue entries, and adds or deletes single nodes in
 * it. An added node starts as a copy appended to gReportNodes, then takes the first free numbered
 * key, and is taken out again when numbering or storing fails. Ticked entries are handled in the
 * order of the catalogue walk, because copying a folder rewrites JobParent and JobKey of the
 * entries behind it, and their own numbering starts from those values. A new page also goes to the
 * job file and the tree view; a deletion changes the database first and the list only after the
 * commit.
 */
#include "shell/ReportNodes.h"

#include "core/Mod_DBIO.h"
#include "forms/MsgBox.h"
#include "shell/JobServices.h"
#include "shell/TreeView.h"
#include "shell/mod_ReportTree.h"
#include "vb/Error.h"

#include <cstdio>

namespace mod_ReportTree {

namespace {

// A node whose numbering failed is taken out again under this key, which no
// catalogue or stored tree uses.
const std::string kUnnumbered = "\x01unnumbered";

// What numberNode needs to know of the source node. The strings are held by value, so they stay
// valid when gReportNodes grows and moves its records.
struct NumberSource
{
    std::string parent;
    std::string baseKey;
    std::string text;
    char separator;
    const char* title;
};

// "Plan_2" gives "Plan", so a page made from page 2 is named "Plan_3" and not "Plan_2_3".
std::string baseText(const std::string& text)
{
    const auto cut = text.find('_');
    return cut == std::string::npos ? text : text.substr(0, cut);
}

// Steps 1 to 3 of the numbering; false (after the message) when every
// number up to 999 is taken. The node keeps an empty key then.
bool numberNode(short n, const NumberSource& src)
{
    ReportNode& node = gReportNodes[n];
    node.TREE_PARENT = src.parent;
    // The record is a copy and still carries its source's key; left in place, the search below
    // could find the new node itself and take that number as used.
    node.TREE_KEY.clear();
    const std::string base = mfBaseKey(src.baseKey);
    for (int i = 1;; ++i) {
        if (i > kMaxNodeNumber) {
            forms::gfMsgError("追加件数が999を超えました。", src.title);
            return false;
        }
        // The lowest free number wins, so gaps are filled: with A010 and A010_3 in the job, the
        // next key is A010_2 and the page number 2.
        const std::string candidate = mfNumberedKey(base, src.separator, i);
        if (gfFindReportNode(candidate) >= 1)
            continue;
        gReportNodes[n].TREE_KEY = candidate;
        gReportNodes[n].TREE_TEXT =
            i == 1 ? baseText(src.text) : baseText(src.text) + src.separator + std::to_string(i);
        gReportNodes[n].ページ番号 = i;
        return true;
    }
}

// Removal goes by key, so the record first gets one that no other node shares. This works for a
// node with an empty key as well as for one already numbered.
void dropNode(short n)
{
    gReportNodes[n].TREE_KEY = kUnnumbered;
    msRemoveReportNode(kUnnumbered);
}

// A new job-list record holding a copy of `from` (list links excepted).
short appendCopy(const ReportNode& from)
{
    const ReportNode copy = from; // `from` may move when the list grows
    const short n = gfNewReportNode();
    ReportNode& r = gReportNodes[n];
    // The links describe the new record's own place in the list; the copied ones would tie it to
    // its source's neighbours.
    const short prev = r.PrevIndex, next = r.NextIndex;
    r = copy;
    r.PrevIndex = prev;
    r.NextIndex = next;
    return n;
}

// JobParent and JobKey, once set by msPointChildrenAtCopy, win over the catalogue's own parent and
// key, which sends the entry into the copied folder.
NumberSource catalogSource(short c, char separator)
{
    const ReportNode& e = gCatalogNodes[c];
    return {e.JobParent.empty() ? e.TREE_PARENT : e.JobParent,
            e.JobKey.empty() ? e.TREE_KEY : e.JobKey, e.TREE_TEXT, separator, "レポート選択追加"};
}

// Gives the index of the new record, or -1 when no number was free and the record was dropped.
short msAddCatalogToReport(short c)
{
    const short n = appendCopy(gCatalogNodes[c]);
    if (!numberNode(n, catalogSource(c, '_'))) {
        dropNode(n);
        return -1;
    }
    gReportNodes[n].NewNode = true;
    return n;
}

// The catalogue keeps a folder's entries right behind it.
void msPointChildrenAtCopy(short f, short n)
{
    const std::string folderKey = gCatalogNodes[f].TREE_KEY;
    const std::string copyKey = gReportNodes[n].TREE_KEY;
    for (std::size_t i = f + 1; i < gCatalogNodes.size(); ++i) {
        ReportNode& e = gCatalogNodes[i];
        // The comparison uses the folder's catalogue key, since TREE_PARENT of its entries keeps
        // that value; only JobParent and JobKey turn to the copy.
        if (e.TREE_PARENT != folderKey)
            break;
        e.JobParent = copyKey;
        if (e.様式枝番号 == 0) {
            e.JobKey = copyKey;
        } else {
            char branch[16];
            // Pads the branch to at least three digits: copy A030+2 and branch 1 give A030+2-001.
            std::snprintf(branch, sizeof branch, "-%03ld", e.様式枝番号);
            e.JobKey = copyKey + branch;
        }
    }
}

short msAddFolderCopy(short c)
{
    if (gCatalogNodes[c].TREE_KEY == "ROOT")
        return -1;
    const short n = appendCopy(gCatalogNodes[c]);
    if (!numberNode(n, catalogSource(c, '+'))) {
        dropNode(n);
        return -1;
    }
    // Has to follow numberNode, because the entries take over the key the copy has just been
    // given.
    msPointChildrenAtCopy(c, n);
    gReportNodes[n].NewNode = true;
    return n;
}

} // namespace

// A010_3 gives A010, while a leading "_" cuts nothing, so a key that is not empty never yields an
// empty base. "+" is left alone: A030+2_3 gives A030+2, which keeps pages inside their folder
// copy.
std::string mfBaseKey(const std::string& key)
{
    const auto cut = key.find('_');
    return (cut == std::string::npos || cut == 0) ? key : key.substr(0, cut);
}

std::string mfNumberedKey(const std::string& base, char separator, int n)
{
    return n == 1 ? base : base + separator + std::to_string(n);
}

void msNewReportFromCatalog()
{
    msClearReportList();
    walkCatalog([](short c) {
        const ReportNode& e = gCatalogNodes[c];
        if (e.TREE_KEY != "ROOT" && e.TREE_KEY != "A000" && !e.Checked)
            return true;
        const short n = gfNewReportNode();
        ReportNode& r = gReportNodes[n];
        const short prev = r.PrevIndex, next = r.NextIndex;
        // Only the fields listed below are taken over; the catalogue's Checked, Expanded,
        // JobParent and JobKey do not reach the job's record.
        r = ReportNode{};
        r.PrevIndex = prev;
        r.NextIndex = next;
        const ReportNode& src = gCatalogNodes[c];
        r.TREE_PARENT = src.TREE_PARENT;
        r.TREE_KEY = src.TREE_KEY;
        r.TREE_TEXT = src.TREE_TEXT;
        r.TREE_IMAGE = src.TREE_IMAGE;
        r.TREE_TAG = src.TREE_TAG;
        r.Bukyoku = src.Bukyoku;
        r.管理番号 = src.管理番号;
        r.ページ番号 = src.ページ番号;
        r.様式番号 = src.様式番号;
        r.様式枝番号 = src.様式枝番号;
        r.豆図番号 = src.豆図番号;
        r.作成者名 = src.作成者名;
        return true;
    });
}

void msAddTickedToReport(short flag)
{
    // Collected first: a folder copy changes later catalogue entries, never
    // which entries are ticked.
    std::vector<short> ticked;
    walkCatalog([&](short c) {
        const ReportNode& e = gCatalogNodes[c];
        if (e.Checked && e.TREE_KEY != "ROOT" && e.TREE_KEY != "A000")
            ticked.push_back(c);
        return true;
    });
    // A ticked sheet is added even if the job has its key, and then gets the next number. JobKey
    // is read here and not while collecting, because a folder copied earlier in this loop may just
    // have set it.
    for (short c : ticked) {
        const ReportNode& e = gCatalogNodes[c];
        if (e.TREE_IMAGE == tiSheet) {
            msAddCatalogToReport(c);
        } else if (e.TREE_IMAGE == tiFolder) {
            const std::string key = e.JobKey.empty() ? e.TREE_KEY : e.JobKey;
            if (gfFindReportNode(key) < 1)
                msAddCatalogToReport(c);
            else if (flag == -1)
                msAddFolderCopy(c);
        }
    }
}

std::string gfAddPageNode(shell::TreeView& tree, const std::string& key)
{
    const short s = gfFindReportNode(key);
    if (s < 1)
        return {};
    const ReportNode& src = gReportNodes[s];
    if ((src.TREE_IMAGE != tiSheet && src.TREE_IMAGE != tiSheetComplete) || key == "A000" ||
        key == "ROOT")
        return {};
    // Has to be read before appendCopy: src refers into gReportNodes and may dangle once the list
    // has grown.
    const NumberSource number{src.TREE_PARENT, src.TREE_KEY, src.TREE_TEXT, '_', "レポート追加"};
    const short n = appendCopy(src);
    if (!numberNode(n, number)) {
        dropNode(n);
        return {};
    }
    ReportNode& r = gReportNodes[n];
    // The copy may come from a completed sheet, so both the flag and the image go back to the
    // unfinished state.
    r.入力完了 = false;
    r.TREE_IMAGE = tiSheet;
    r.NewNode = false;
    // A page whose row or records could not be stored must not be shown.
    if (shell::jobServices().gfAddReportElement(gReportNodes[n]) != 0) {
        dropNode(n);
        return {};
    }
    const ReportNode& added = gReportNodes[n];
    shell::TreeNode* node = gfAddTreeViewNode(tree, added.TREE_PARENT, added.TREE_KEY,
                                              added.TREE_TEXT, mfCloseImage(added.TREE_IMAGE),
                                              mfOpenImage(added.TREE_IMAGE), "gfAddPageNode");
    // A null node means the view refused it, after gfAddTreeViewNode's message. The page is stored
    // by then, so its key is returned all the same.
    if (node)
        node->setExpanded(true);
    return added.TREE_KEY;
}

long gfDeleteReportNode(const std::string& key)
{
    const short n = gfFindReportNode(key);
    if (n < 1)
        return -1;
    const ReportNode r = gReportNodes[n];
    const auto& con = Mod_DBIO::gAdoCon;
    long status = 0;
    // The sheet's records and its tree row go together or not at all.
    try {
        status = Mod_DBIO::gfBeginTrans(con);
        if (status == 0) {
            // The first step that fails leaves its number in status, which skips the later steps
            // and leads to the rollback.
            status = gfDeleteSheetData(r.TREE_KEY, r.管理番号, r.ページ番号, r.様式枝番号);
            if (status == 0) {
                status = Mod_DBIO::gfExecuteSQL(
                    "DELETE FROM Tレポートツリー WHERE 管理番号 = " + std::to_string(r.管理番号) +
                        " AND ページ番号 = " + std::to_string(r.ページ番号) +
                        " AND 様式枝番号 = " + std::to_string(r.様式枝番号),
                    con);
            }
            if (status == 0)
                status = Mod_DBIO::gfCommitTrans(con);
            else
                Mod_DBIO::gfRollbackTrans(con);
        }
    } catch (const vb::Error& e) {
        status = e.number() ? e.number() : -1;
        // A rollback that throws as well is swallowed, so the first error's number is kept.
        try {
            Mod_DBIO::gfRollbackTrans(con);
        } catch (const vb::Error&) {
        }
    }
    if (status != 0) {
        forms::gfMsgWarning("Tレポートツリーから削除できません", "DBエラー");
        return status;
    }
    msRemoveReportNode(key);
    return -1;
}

} // namespace mod_ReportTree
