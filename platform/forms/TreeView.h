#pragma once

// The tree control of the report and folder trees: nodes with unique keys, texts, an
// image key and a selected-image key from the control's image list, an
// expanded state and a tick. Adding a node under a key that is missing, or
// with a key already in the tree, raises the control's run-time errors
// (35601 element not found, 35602 key not unique).

#include <QIcon>
#include <QTreeWidget>
#include <map>
#include <string>
#include <vector>

namespace forms {

class TreeNode : public QTreeWidgetItem
{
public:
    const std::string& Key() const { return m_key; }
    std::string Text() const;
    void setText(const std::string& text);
    const std::string& Image() const { return m_image; }
    const std::string& SelectedImage() const { return m_selectedImage; }
    bool Expanded() const { return isExpanded(); }
    void setExpanded(bool expanded) { QTreeWidgetItem::setExpanded(expanded); }
    bool Checked() const;
    void setChecked(bool checked);
    int Children() const { return childCount(); }
    TreeNode* Parent() const { return static_cast<TreeNode*>(parent()); }

private:
    friend class TreeView;
    TreeNode(std::string key, std::string image, std::string selectedImage);
    std::string m_key;
    std::string m_image;
    std::string m_selectedImage;
};

class TreeView : public QTreeWidget
{
    Q_OBJECT
public:
    enum Relationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

    explicit TreeView(QWidget* parent = nullptr);

    // relative empty: a top-level node. Only tvwChild is used with a relative.
    TreeNode* Add(const std::string& relative, int relationship, const std::string& key,
                  const std::string& text, const std::string& image = {},
                  const std::string& selectedImage = {});
    TreeNode* node(const std::string& key) const;
    int count() const { return static_cast<int>(m_byKey.size()); }
    // Every node, in the order they were added.
    const std::vector<TreeNode*>& nodes() const { return m_order; }
    void Clear();
    // Removes the node and its subtree; 35601 for a missing key.
    void Remove(const std::string& key);

    TreeNode* SelectedItem() const;
    void setSelectedItem(TreeNode* node);
    TreeNode* HitTest(const QPoint& pos) const;

    // True while NodeClick is raised for a node reached with the keys.
    bool movingByKey() const { return m_movingByKey; }

    void setImageList(std::map<std::string, QIcon> images);
    void setCheckBoxes(bool on) { m_checkBoxes = on; }
    bool CheckBoxes() const { return m_checkBoxes; }

signals:
    // A click on a node, or a node reached with the keys.
    void NodeClick(forms::TreeNode* node);
    void NodeCheck(forms::TreeNode* node);
    void Expand(forms::TreeNode* node);
    void Collapse(forms::TreeNode* node);
    void DblClick();
    void MouseUp(Qt::MouseButton button, const QPoint& pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshIcon(TreeNode* node);

    std::map<std::string, QIcon> m_images;
    std::map<std::string, TreeNode*> m_byKey;
    std::vector<TreeNode*> m_order;
    bool m_checkBoxes = false;
    bool m_movingByKey = false;
};

// The tree's column as wide as its widest shown row, and the tree scrolling
// sideways to a row wider than it shows: no name is shortened.
void scrollSideways(QTreeView& tree);
// The same, the tree made wide enough, up to `most` pixels, to show its
// widest shown row whole beside its scroll bar.
void widenToRows(QTreeView& tree, int most);

} // namespace forms
