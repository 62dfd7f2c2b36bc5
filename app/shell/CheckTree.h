#pragma once

// The tick rules shared by the dialogs that show a report tree with check
// boxes (report selection, continuous print, PDF output): ticking a node's
// ancestors or its subtree, and the pass after a mouse release that leaves a
// folder ticked exactly when something below it is.
//
// The tree control reports every change of a node as NodeCheck; CheckTree
// passes on only a change of the tick made by the user, never one made by
// code while it is busy.

#include "shell/TreeView.h"

#include <functional>

namespace shell {

class CheckTree
{
public:
    // `onUserCheck` runs for each tick the user changes.
    CheckTree(TreeView& tree, std::function<void(TreeNode*)> onUserCheck);

    // Changes made inside a Busy scope are not reported.
    class Busy
    {
    public:
        explicit Busy(CheckTree& c) : m_c(c), m_was(c.m_busy) { c.m_busy = true; }
        ~Busy() { m_c.m_busy = m_was; }

    private:
        CheckTree& m_c;
        bool m_was;
    };

    // Sets the node's tick, then its parent's, up to the root.
    void msCheckAncestors(bool tick, TreeNode* node);
    // Sets the node's tick, its descendants', its following siblings' and
    // theirs.
    void msCheckSubtree(bool tick, TreeNode* node);
    // Clears every folder node, then ticks the ancestors of every ticked
    // node; `expandParents` also opens a closed parent of a ticked node.
    void mouseUpPass(bool expandParents);
    void setTick(TreeNode* node, bool tick);
    // Takes the ticks the tree was filled with as seen (after every fill).
    void adopt();

    static bool isFolderNode(const TreeNode& node);
    static bool isSheetNode(const TreeNode& node); // image key holds "Note"

private:
    void onChanged(TreeNode* node);

    TreeView& m_tree;
    std::function<void(TreeNode*)> m_onUserCheck;
    bool m_busy = false;
};

// The first child of a node, its next sibling (tree-view navigation).
TreeNode* firstChild(TreeNode* node);
TreeNode* nextSibling(TreeNode* node);

} // namespace shell
