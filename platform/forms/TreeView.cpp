/*
 * Keeps a tree of keyed nodes on Qt's tree widget, which owns the items, beside a map that finds a
 * node by key and a vector holding the order of adding. Add, Remove and Clear change these
 * together, so neither index keeps a deleted node. Qt's item signals and the mouse and key
 * handlers are passed on as the control's own signals. Check boxes are to be switched on before
 * nodes are added, as Add gives a node its box only then.
 */
#include "forms/TreeView.h"

#include <algorithm>

#include "forms/ListBox.h"
#include "vb/Error.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <functional>

namespace forms {

TreeNode::TreeNode(std::string key, std::string image, std::string selectedImage)
    : m_key(std::move(key)), m_image(std::move(image)), m_selectedImage(std::move(selectedImage))
{}

std::string TreeNode::Text() const
{
    return text(0).toStdString();
}

void TreeNode::setText(const std::string& text)
{
    QTreeWidgetItem::setText(0, QString::fromStdString(text));
}

// With check boxes on, the box the user sees decides; otherwise, or outside a tree, the tick is a
// hidden value under UserRole.
bool TreeNode::Checked() const
{
    auto* view = static_cast<TreeView*>(treeWidget());
    if (view && view->CheckBoxes())
        return checkState(0) == Qt::Checked;
    return data(0, Qt::UserRole).toBool();
}

void TreeNode::setChecked(bool checked)
{
    auto* view = static_cast<TreeView*>(treeWidget());
    if (view && view->CheckBoxes())
        setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    setData(0, Qt::UserRole, checked);
}

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { emit NodeClick(static_cast<TreeNode*>(item)); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (m_checkBoxes)
            emit NodeCheck(static_cast<TreeNode*>(item));
    });
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { emit Expand(static_cast<TreeNode*>(item)); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { emit Collapse(static_cast<TreeNode*>(item)); });
    // Qt has already moved the current item here, so refreshIcon gives the node left its plain
    // image and the node reached its selected one.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                if (before)
                    refreshIcon(static_cast<TreeNode*>(before));
                if (now)
                    refreshIcon(static_cast<TreeNode*>(now));
            });
}

TreeNode* TreeView::Add(const std::string& relative, int relationship, const std::string& key,
                        const std::string& text, const std::string& image,
                        const std::string& selectedImage)
{
    // Both errors are raised before the node is made, so a failed Add leaves the tree as it was.
    if (m_byKey.count(key))
        throw vb::Error(35602, "TreeView", "Key is not unique in collection");
    TreeNode* parentNode = nullptr;
    if (!relative.empty()) {
        parentNode = node(relative);
        if (!parentNode)
            throw vb::Error(35601, "TreeView", "Element not found");
    }
    auto* n = new TreeNode(key, image, selectedImage);
    n->setText(text);
    if (m_checkBoxes)
        n->setCheckState(0, Qt::Unchecked);
    // Only tvwChild puts the node under its relative: tvwChild with "A" adds a child of A, while
    // tvwNext with "A" adds a last top-level node.
    if (parentNode && relationship == tvwChild)
        parentNode->addChild(n);
    else
        addTopLevelItem(n);
    m_byKey[key] = n;
    m_order.push_back(n);
    refreshIcon(n);
    return n;
}

TreeNode* TreeView::node(const std::string& key) const
{
    const auto it = m_byKey.find(key);
    return it == m_byKey.end() ? nullptr : it->second;
}

void TreeView::Clear()
{
    m_byKey.clear();
    m_order.clear();
    clear();
}

void TreeView::Remove(const std::string& key)
{
    TreeNode* n = node(key);
    if (!n)
        throw vb::Error(35601, "TreeView", "Element not found");
    // The node goes with its subtree.
    std::vector<TreeNode*> gone{n};
    // The list grows while it is walked, hence the index: if A holds B and C, and B holds D, it
    // becomes A, B, C, D.
    for (std::size_t i = 0; i < gone.size(); ++i)
        for (int c = 0; c < gone[i]->childCount(); ++c)
            gone.push_back(static_cast<TreeNode*>(gone[i]->child(c)));
    // Both indexes are cleared while the nodes still live, since Key() reads the node; the delete
    // then takes the children with it.
    for (TreeNode* g : gone) {
        m_byKey.erase(g->Key());
        m_order.erase(std::find(m_order.begin(), m_order.end(), g));
    }
    delete n;
}

TreeNode* TreeView::SelectedItem() const
{
    return static_cast<TreeNode*>(currentItem());
}

// Swaps the icons through currentItemChanged but emits no NodeClick, which comes only from a click
// or a key.
void TreeView::setSelectedItem(TreeNode* n)
{
    setCurrentItem(n);
    if (n)
        n->setSelected(true);
}

TreeNode* TreeView::HitTest(const QPoint& pos) const
{
    return static_cast<TreeNode*>(itemAt(pos));
}

// Nodes added before the images came get their icons now.
void TreeView::setImageList(std::map<std::string, QIcon> images)
{
    m_images = std::move(images);
    for (TreeNode* n : m_order)
        refreshIcon(n);
}

void TreeView::refreshIcon(TreeNode* n)
{
    // A key without an image, the empty default included, usually finds nothing and clears the
    // icon.
    const std::string& key = (n == currentItem()) ? n->SelectedImage() : n->Image();
    const auto it = m_images.find(key);
    n->setIcon(0, it == m_images.end() ? QIcon() : it->second);
}

// Only the left button selects a node: a right click leaves the selection,
// and so the node the commands act on, where it was.
void TreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

// The base class runs first, so a click's NodeClick comes before MouseUp. The position is in the
// coordinates HitTest takes, and other buttons are reported too.
void TreeView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    emit MouseUp(event->button(), event->position().toPoint());
}

// A node reached with the keys is chosen as a click chooses it: the node the
// user sees highlighted is the one the form acts on.
void TreeView::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat is left out, so a held key reports a single MouseUp.
    const bool tick = m_checkBoxes && !event->isAutoRepeat() &&
                      (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select);
    const bool moved =
        keyMovedCurrent(*this, event->key(), [&] { QTreeWidget::keyPressEvent(event); });
    // A tick by the space key ends as a click's does: the forms that settle
    // their folders' ticks when the button is released do so now.
    if (tick && currentItem())
        emit MouseUp(Qt::LeftButton, visualItemRect(currentItem()).center());
    if (!moved)
        return;
    m_movingByKey = true;
    // The flag is lowered even when a handler throws; otherwise later mouse clicks would pass for
    // key moves.
    try {
        emit NodeClick(SelectedItem());
    } catch (...) {
        m_movingByKey = false;
        throw;
    }
    m_movingByKey = false;
}

// Qt may open or close the node first, so Expand or Collapse precedes DblClick.
void TreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    emit DblClick();
}

void scrollSideways(QTreeView& tree)
{
    // A stretched last section would fill the view's width instead of following its rows. Section
    // 0 must already exist.
    tree.header()->setStretchLastSection(false);
    tree.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void widenToRows(QTreeView& tree, int most)
{
    scrollSideways(tree);
    // Called through the base class, where sizeHintForColumn is public. Rows of 200 with a frame
    // of 1 and a bar of 16 need 218; with `most` at 180 the minimum is 180 and the rest scrolls.
    const int rows = static_cast<const QAbstractItemView&>(tree).sizeHintForColumn(0) + 2 * tree.frameWidth() +
                     tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &tree);
    tree.setMinimumWidth(std::min(rows, most));
}

} // namespace forms
