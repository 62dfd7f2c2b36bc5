// Filling tree views from the report lists.

#include "core/Mod_Main.h"
#include "forms/MsgBox.h"
#include "shell/Mod_SelectObject.h"
#include "shell/TreeView.h"
#include "shell/mod_ReportTree.h"
#include "vb/Error.h"
#include "vb/Strings.h"

namespace mod_ReportTree {

// While false, gfIsOfferedCatalogEntry lets every entry through. In this code it affects only mode
// 1; mode 4 shows its ticked entries without asking.
bool gOfferCreatableSheetsOnly = false;

// An index below 1 and an entry without a parent pass unchecked, so the root stays even when
// nothing below it can be created.
bool gfIsOfferedCatalogEntry(short index)
{
    if (!gOfferCreatableSheetsOnly || index < 1)
        return true;
    const ReportNode& entry = gCatalogNodes[static_cast<size_t>(index)];
    if (entry.TREE_PARENT.empty())
        return true;
    if (entry.TREE_IMAGE != tiFolder)
        return Mod_SelectObject::gfCanCreateSheet(entry.TREE_KEY, entry.様式枝番号);
    // A folder is offered while one of the entries below it is.
    bool offered = false;
    walkCatalog([&](short i) {
        // Climbs from entry i through its parents and looks for the folder asked about, so a sheet
        // two folders down counts for both of them. An index below 1 ends the climb. The recursive
        // call is made for entries that are not folders, so it does not start another walk.
        for (short p = gfFindCatalogNode(gCatalogNodes[static_cast<size_t>(i)].TREE_PARENT);
             p >= 1 && !offered; p = gfFindCatalogNode(gCatalogNodes[static_cast<size_t>(p)].TREE_PARENT)) {
            if (p == index && gCatalogNodes[static_cast<size_t>(i)].TREE_IMAGE != tiFolder &&
                gfIsOfferedCatalogEntry(i))
                offered = true;
        }
        // False ends the walk at the first offered entry. A folder with nothing below it is never
        // reached from an entry and is not offered.
        return !offered;
    });
    return offered;
}

namespace {

// Text "Plan" with 豆図番号 "3" reads "Plan(3)".
std::string nodeText(const ReportNode& r)
{
    return r.豆図番号.empty() ? r.TREE_TEXT : r.TREE_TEXT + "(" + r.豆図番号 + ")";
}

// Filter 0 takes every entry and 1 to 4 pick that element of Bukyoku; other values match nothing
// and never reach the index.
bool mfMatchBukyoku(const ReportNode& r, short filter)
{
    if (filter == 0)
        return true;
    return filter >= 1 && filter <= 4 && r.Bukyoku[static_cast<size_t>(filter)];
}

// Catalogue entries (modes 1 and 4). An entry whose parent is not shown is
// left out with it: the masters decide which kinds a department is offered
// (a sheet type missing from MT様式 is offered to none), and an entry of
// such a kind (a layer, a master sketch) is not offered either. False when
// left out.
bool addCatalogNode(shell::TreeView& tree, ReportNode& r, bool allOpen)
{
    const std::string closeKey = mfCloseImage(r.TREE_IMAGE);
    const std::string openKey = mfOpenImage(r.TREE_IMAGE);
    // Relies on the walk giving a parent before its entries, as a parent added later would not be
    // found here.
    if (!r.TREE_PARENT.empty() && !tree.node(r.TREE_PARENT))
        return false;
    if (!r.TREE_PARENT.empty())
        tree.Add(r.TREE_PARENT, shell::TreeView::tvwChild, r.TREE_KEY, nodeText(r), closeKey,
                 openKey);
    else
        tree.Add({}, 0, r.TREE_KEY, gNewConName, closeKey, openKey);
    // This changes the list's record and not just the view, so a later fill with allOpen false
    // shows the node open too.
    if (allOpen)
        r.Expanded = true;
    shell::TreeNode* n = tree.node(r.TREE_KEY);
    n->setExpanded(r.Expanded);
    n->setChecked(r.Checked);
    return true;
}

// Job nodes (mode 2): a broken node is reported and the walk goes on.
void mfShowReportNode(shell::TreeView& tree, ReportNode& r, bool allOpen, bool spacedNumber)
{
    const std::string parent = vb::Trim(r.TREE_PARENT);
    const std::string key = vb::Trim(r.TREE_KEY);
    const std::string text = vb::Trim(nodeText(r));
    const std::string closeKey = mfCloseImage(r.TREE_IMAGE);
    const std::string openKey = mfOpenImage(r.TREE_IMAGE);
    shell::TreeNode* added = nullptr;
    if (!parent.empty()) {
        // The empty context keeps gfAddTreeViewNode silent, so a failure is told once, by the
        // warning below.
        added = gfAddTreeViewNode(tree, parent, key, text, closeKey, openKey, {});
    } else {
        try {
            added = tree.Add({}, 0, key, Mod_Main::gConName, closeKey, openKey);
        } catch (const vb::Error&) {
        }
    }
    if (allOpen)
        r.Expanded = true;
    // A node with a duplicate key leaves the earlier node in place, so only
    // the node this call added may take the record's state.
    if (!added) {
        // A key already in the tree gives 35602, for example a second A010; otherwise the number
        // is 35601, as when the parent is absent.
        const long number = tree.node(key) ? 35602 : 35601;
        forms::gfMsgWarning("レポートツリーが壊れている可能性があります。\r\n" + r.TREE_TEXT +
                                "の作成中にエラー" + (spacedNumber ? " " : "") +
                                std::to_string(number) + "が発生",
                            "システムエラー");
        return;
    }
    added->setExpanded(r.Expanded);
    added->setChecked(r.Checked);
}

// Empties the tree, fills it for the mode and returns the count. In mode 2 a node that could not
// be added is counted as well; in modes 1 and 4 it is not. An unknown mode leaves the tree empty
// and returns 0.
int show(short mode, short filter, shell::TreeView& tree, bool allOpen, bool spacedNumber = false)
{
    tree.Clear();
    int shown = 0;
    switch (mode) {
    case 1:
        walkCatalog([&](short i) {
            ReportNode& r = gCatalogNodes[i];
            // addCatalogNode stands last because it changes the tree; it must run only for entries
            // that passed the other tests.
            if (r.TREE_KEY != "A000" && mfMatchBukyoku(r, filter) && gfIsOfferedCatalogEntry(i) &&
                addCatalogNode(tree, r, allOpen))
                ++shown;
            return true;
        });
        break;
    case 2:
        walkReport([&](short i) {
            ReportNode& r = gReportNodes[i];
            if (gfMatchTreeTag(r.TREE_TAG, filter)) {
                mfShowReportNode(tree, r, allOpen, spacedNumber);
                ++shown;
            }
            return true;
        });
        break;
    case 4:
        walkCatalog([&](short i) {
            ReportNode& r = gCatalogNodes[i];
            // A ticked entry below an unticked folder is still left out, since addCatalogNode does
            // not find its parent in the tree.
            if ((r.TREE_KEY == "ROOT" || r.TREE_KEY == "A000" || r.Checked) && addCatalogNode(tree, r, allOpen))
                ++shown;
            return true;
        });
        break;
    default:
        break;
    }
    return shown;
}

} // namespace

// These names are compared as text elsewhere: ReportCheckDialog::isPrintableSheet and
// gfIsNotSheetNode tell sheets by them. A changed spelling, "Conpleton" included, must be changed
// there too.
std::string mfCloseImage(short treeImage)
{
    switch (treeImage) {
    case tiSheet:
        return "CloseNote";
    case tiFolder:
        return "CloseFolder";
    case tiSheetComplete:
        return "CloseConpleton";
    case tiReservedSheet:
        return "Note_Reserve";
    case tiReservedFolder:
        return "Folder_Reserve";
    // A complete folder has no image of its own; it looks like a folder.
    case tiFolderComplete:
        return "CloseFolder";
    default:
        return {};
    }
}

// The image for a selected node. Reserved entries have the same name here as in mfCloseImage, so
// selecting one does not change its picture.
std::string mfOpenImage(short treeImage)
{
    switch (treeImage) {
    case tiSheet:
        return "OpenNote";
    case tiFolder:
        return "OpenFolder";
    case tiSheetComplete:
        return "OpenConpleton";
    case tiReservedSheet:
        return "Note_Reserve";
    case tiReservedFolder:
        return "Folder_Reserve";
    case tiFolderComplete:
        return "OpenFolder";
    default:
        return {};
    }
}

void gsShowReportTree(short mode, short filter, shell::TreeView& tree)
{
    show(mode, filter, tree, true);
}

// Differs from gsShowReportTree with mode 2 and filter 0 only in the warning for a broken node,
// which puts a space before the error number.
void gsShowExportTree(shell::TreeView& tree)
{
    show(2, 0, tree, true, true);
}

// One counted node, such as a root alone, gives false. Nodes open as their records say, which
// restores what gsSaveExpandedState stored.
bool gfShowReportTree(short mode, short filter, shell::TreeView& tree)
{
    return show(mode, filter, tree, false) > 1;
}

bool gfShowReportTreeOpen(short mode, short filter, shell::TreeView& tree)
{
    return show(mode, filter, tree, true) > 1;
}

// Zero on either side matches everything: tag 0 shows under every filter, while tag 2 under filter
// 3 is left out.
bool gfMatchTreeTag(short treeTag, short filter)
{
    return treeTag == filter || filter == 0 || treeTag == 0;
}

// Turns a vb::Error from Add into null, so callers must test the result. The message appears only
// when a context is given; an empty relative adds the node without a parent.
shell::TreeNode* gfAddTreeViewNode(shell::TreeView& tree, const std::string& relative,
                                   const std::string& key, const std::string& text,
                                   const std::string& image, const std::string& selectedImage,
                                   const std::string& context)
{
    try {
        return tree.Add(relative, relative.empty() ? 0 : shell::TreeView::tvwChild, key, text,
                        image, selectedImage);
    } catch (const vb::Error& e) {
        if (!context.empty()) {
            forms::gfMsgError(context + "ツリーを作成中にエラーがおきました。" +
                                  std::to_string(e.number()) + "\r\n" + relative + "    " + key +
                                  "\r\n" + text,
                              "システムエラー");
        }
        return nullptr;
    }
}

// A node with children is no sheet whatever its image. A completed sheet also counts as not a
// sheet here, unlike in ReportCheckDialog::isPrintableSheet.
bool gfIsNotSheetNode(const shell::TreeNode& node)
{
    if (node.Children() > 0)
        return true;
    return node.Image() != "CloseNote" && node.Image() != "OpenNote";
}

// List 1 is the catalogue and 2 the job. Other values, and keys that are not in the list, change
// nothing.
void gsSaveExpandedState(short list, const shell::TreeNode& node)
{
    if (list == 1) {
        const short i = gfFindCatalogNode(node.Key());
        if (i >= 1)
            gCatalogNodes[i].Expanded = node.Expanded();
    } else if (list == 2) {
        const short i = gfFindReportNode(node.Key());
        if (i >= 1)
            gReportNodes[i].Expanded = node.Expanded();
    }
}

} // namespace mod_ReportTree
