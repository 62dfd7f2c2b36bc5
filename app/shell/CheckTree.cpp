/*
 * Tells a user's tick from the tree's other node changes by keeping the last seen tick on each
 * node and comparing it with the check box. Every tick set from here goes through setTick, which
 * updates both under a Busy scope, so onChanged stays silent. After a fill, adopt must run, or
 * ticks already present would later count as the user's.
 */
#include "shell/CheckTree.h"

namespace shell {

namespace {
// The tick the dialog last saw on a node; a change of the node that leaves
// it equal to the check box is not a tick.
constexpr int kSeenTick = Qt::UserRole + 7;
} // namespace

CheckTree::CheckTree(TreeView& tree, std::function<void(TreeNode*)> onUserCheck)
    : m_tree(tree), m_onUserCheck(std::move(onUserCheck))
{
    QObject::connect(&tree, &TreeView::NodeCheck, &tree,
                     [this](TreeNode* node) { onChanged(node); });
}

void CheckTree::onChanged(TreeNode* node)
{
    if (!node)
        return;
    const bool now = node->checkState(0) == Qt::Checked;
    const bool seen = node->data(0, kSeenTick).toBool();
    if (now == seen)
        return;
    {
        // This scope has to end before m_busy is tested below; inside it the flag is set and no
        // tick would be reported. The new state is recorded even when an outer scope keeps the
        // callback quiet.
        Busy busy(*this);
        node->setData(0, kSeenTick, now);
    }
    if (!m_busy && m_onUserCheck) {
        Busy busy(*this);
        m_onUserCheck(node);
    }
}

void CheckTree::setTick(TreeNode* node, bool tick)
{
    Busy busy(*this);
    node->setChecked(tick);
    node->setData(0, kSeenTick, tick);
}

void CheckTree::adopt()
{
    Busy busy(*this);
    for (TreeNode* n : m_tree.nodes())
        n->setData(0, kSeenTick, n->Checked());
}

void CheckTree::msCheckAncestors(bool tick, TreeNode* node)
{
    for (; node; node = node->Parent())
        setTick(node, tick);
}

void CheckTree::msCheckSubtree(bool tick, TreeNode* node)
{
    // Siblings are walked in the loop and children by recursion. To change only what lies below a
    // node, pass its first child.
    for (; node; node = nextSibling(node)) {
        setTick(node, tick);
        if (TreeNode* child = firstChild(node))
            msCheckSubtree(tick, child);
    }
}

void CheckTree::mouseUpPass(bool expandParents)
{
    // Folders are cleared first, so one whose last ticked sheet was just unticked does not keep
    // its tick.
    for (TreeNode* n : m_tree.nodes())
        if (isFolderNode(*n))
            setTick(n, false);
    for (TreeNode* n : m_tree.nodes()) {
        if (!n->Checked() || !n->Parent())
            continue;
        if (expandParents && !n->Parent()->Expanded())
            n->Parent()->setExpanded(true);
        msCheckAncestors(true, n->Parent());
    }
}

bool CheckTree::isFolderNode(const TreeNode& node)
{
    return node.Image().find("Folder") != std::string::npos;
}
bool CheckTree::isSheetNode(const TreeNode& node)
{
    return node.Image().find("Note") != std::string::npos;
}

TreeNode* firstChild(TreeNode* node)
{
    return node && node->childCount() > 0 ? static_cast<TreeNode*>(node->child(0)) : nullptr;
}

TreeNode* nextSibling(TreeNode* node)
{
    if (!node)
        return nullptr;
    // A top-level item has no parent item, so its siblings are found through the widget.
    if (QTreeWidgetItem* p = node->parent()) {
        const int i = p->indexOfChild(node);
        return i + 1 < p->childCount() ? static_cast<TreeNode*>(p->child(i + 1)) : nullptr;
    }
    QTreeWidget* w = node->treeWidget();
    const int i = w->indexOfTopLevelItem(node);
    return i + 1 < w->topLevelItemCount() ? static_cast<TreeNode*>(w->topLevelItem(i + 1))
                                          : nullptr;
}

} // namespace shell
