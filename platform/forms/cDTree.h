#pragma once

// A browser of the machine's folders over a tree control the form owns:
// one top-level node per drive (the file-system root and the user's home
// folder), sub-folders read only when a node is opened, and a current
// folder that can be read and set as a path.
//
// Keys are canonical paths ending in "/"; a node whose children are not
// read yet holds one placeholder child, so that it shows an expand button.

#include <QObject>
#include <string>
#include <vector>

namespace forms {

class TreeView;
class TreeNode;

class cDTree : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* kDummy = "\\DUMMY\\";

    cDTree();

    TreeView* treeView() const { return m_tree; }
    // Takes the tree, sets it up and loads the drives.
    void setTreeView(TreeView* tree);
    std::string path() const { return m_path; }
    // Opens every level down to the folder (its deepest existing parent when
    // it does not exist), selects and expands it. An empty path only
    // empties the current folder. Raises vb::Error 35601 when the folder is
    // not reachable in the tree (a hidden folder on the way).
    void setPath(const std::string& path);
    void Refresh();
    // Highlights the node of the current folder (when it has one); the
    // tree does so whenever it gets the focus.
    void selectCurrentFolder();
    // True, with the user told why and the current folder highlighted
    // again, when the highlighted node is a folder that cannot be read
    // (reached with the keys) other than the current folder.
    bool refusesHighlighted();
    // A folder chosen that cannot be read is refused with the error itself
    // (its description and number) rather than the program's own sentence;
    // the drawing control's windows ask for it.
    void setChoiceTellsError(bool v) { m_choiceTellsError = v; }

    // The canonical form of a path: existing components as on disk, cut
    // after the last existing one, ending in "/".
    static std::string canonicalPath(const std::string& path);
    // Roots of the drives: "/" and the home folder.
    static std::vector<std::string> driveRoots();

signals:
    void Change(const std::string& path);

private:
    void loadDrives();
    void addFolderNode(TreeNode* parent, const std::string& key, const std::string& text);
    void loadChildren(TreeNode* node);
    bool hasPlaceholder(TreeNode* node) const;
    void onExpand(TreeNode* node);
    void onCollapse(TreeNode* node);
    void onClick(TreeNode* node);
    void msNotReadable(const std::string& folder);

    TreeView* m_tree = nullptr;
    std::string m_path;
    bool m_loading = false;
    bool m_choiceTellsError = false;
};

} // namespace forms
