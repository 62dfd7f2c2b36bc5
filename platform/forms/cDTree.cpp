/*
 * Shows the folders of the disk in a tree control and keeps one of them as the current folder.
 * Sub-folders are read lazily: a node holds a placeholder child until it is opened, then real
 * children replace it, and closing it puts a placeholder back. A node's key is its path with a
 * closing slash, so walking to a folder is a series of key lookups on ever longer prefixes. The
 * tree's signals and a walk down to a given path share the same loading step, and a flag keeps the
 * signals out while a walk runs. A tree must be set before a path can be.
 */
#include "forms/cDTree.h"

#include "forms/MsgBox.h"
#include "forms/TreeView.h"
#include "vb/Error.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStyle>
#include <QKeyEvent>
#include <algorithm>

namespace forms {

namespace {

// An empty path becomes "/", which driveRoots relies on for a home folder that cannot be resolved.
std::string withSlash(std::string p)
{
    if (p.empty() || p.back() != '/')
        p += '/';
    return p;
}

// Non-hidden sub-folders by name.
QStringList subFolders(const std::string& folder)
{
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Listing a folder takes the read permission and entering it the execute permission, so a folder
// with only one of them counts as unreadable.
bool readable(const std::string& folder)
{
    const QFileInfo info(QString::fromStdString(folder));
    return info.isDir() && info.isReadable() && info.isExecutable();
}

// Why a folder cannot be read, as the run-time reports it: its description,
// ": &H" and its number in hexadecimal.
std::string unreadableText(const std::string& folder)
{
    const bool gone = !QFileInfo(QString::fromStdString(folder)).isDir();
    const long number = gone ? vb::ErrPathNotFound : vb::ErrPermissionDenied;
    // The number is written in upper-case hexadecimal: 70 would come out as "&H46".
    return std::string(gone ? "Path not found" : "Permission denied") + ": &H" +
           QString::number(number, 16).toUpper().toStdString();
}

// Children of a tree node are kept sorted by text.
void sortChildren(TreeNode* n)
{
    n->sortChildren(0, Qt::AscendingOrder);
}

// Keys the tree's F5 to a refresh; the tree that gets the focus shows the
// current folder highlighted, so the keys move on from the folder OK returns.
class TreeFilter : public QObject
{
public:
    // The owner is also the QObject parent, so the filter is deleted with it and m_owner never
    // dangles.
    explicit TreeFilter(cDTree* owner) : QObject(owner), m_owner(owner) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            m_owner->selectCurrentFolder();
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Only the plain key: with Shift, Ctrl or Alt it is another command.
            const auto held = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (k->key() == Qt::Key_F5 && !held) {
                m_owner->Refresh();
                // Returning true keeps the key from the tree, whereas a focus event goes on to it
                // after the highlight is set.
                return true;
            }
        }
        return false;
    }

private:
    cDTree* m_owner;
};

} // namespace

cDTree::cDTree() : m_path(withSlash(QDir::currentPath().toStdString())) {}

std::vector<std::string> cDTree::driveRoots()
{
    std::vector<std::string> roots{"/"};
    // canonicalPath gives an empty text for a home that does not exist; withSlash turns that into
    // "/", and no second root is added.
    const std::string home = withSlash(QDir(QDir::homePath()).canonicalPath().toStdString());
    if (home != "/")
        roots.push_back(home);
    return roots;
}

std::string cDTree::canonicalPath(const std::string& path)
{
    QString p = QString::fromStdString(path).trimmed();
    if (p.isEmpty())
        return "/";
    // Relative paths are taken from the working directory, and ".." is resolved in the text before
    // links are followed.
    QFileInfo info(QDir::cleanPath(QDir(p).absolutePath()));
    // Climbs to the deepest existing folder: with only "/home/u" on disk, "/home/u/x/y" goes to
    // "/home/u/x", then "/home/u", and returns "/home/u/". The root ends the climb.
    while (!info.exists() && info.absoluteFilePath() != QLatin1String("/"))
        info = QFileInfo(info.absolutePath());
    const QString canonical = info.canonicalFilePath();
    return withSlash((canonical.isEmpty() ? QStringLiteral("/") : canonical).toStdString());
}

void cDTree::setTreeView(TreeView* tree)
{
    m_tree = tree;
    if (!tree)
        return;
    tree->setRootIsDecorated(true);
    tree->setItemsExpandable(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setIndentation(16);
    // A folder nested deep is brought into view whole.
    scrollSideways(*tree);
    QFileIconProvider icons;
    tree->setImageList({{"ICON:drive", icons.icon(QFileIconProvider::Drive)},
                        {"ICON:folder", tree->style()->standardIcon(QStyle::SP_DirClosedIcon)},
                        {"ICON:folderopen", tree->style()->standardIcon(QStyle::SP_DirOpenIcon)}});
    connect(tree, &TreeView::Expand, this, &cDTree::onExpand);
    connect(tree, &TreeView::Collapse, this, &cDTree::onCollapse);
    connect(tree, &TreeView::NodeClick, this, &cDTree::onClick);
    tree->installEventFilter(new TreeFilter(this));
    loadDrives();
}

void cDTree::loadDrives()
{
    if (!m_tree)
        return;
    for (const std::string& root : driveRoots()) {
        const std::string text =
            root == "/" ? "/" : QDir(QString::fromStdString(root)).dirName().toStdString();
        TreeNode* n = m_tree->Add({}, 0, root, text, "ICON:drive", "ICON:drive");
        // A root gets its placeholder without a look at the disk; addFolderNode gives one only to
        // folders that have sub-folders.
        m_tree->Add(root, TreeView::tvwChild, root + kDummy + "/", kDummy);
        sortChildren(n);
    }
}

void cDTree::addFolderNode(TreeNode* parent, const std::string& key, const std::string& text)
{
    m_tree->Add(parent->Key(), TreeView::tvwChild, key, text, "ICON:folder", "ICON:folderopen");
    if (!subFolders(key).isEmpty())
        m_tree->Add(key, TreeView::tvwChild, key + kDummy + "/", kDummy);
}

bool cDTree::hasPlaceholder(TreeNode* node) const
{
    // Looking at the first child is enough, for a placeholder is added only where it is the sole
    // child.
    return node->childCount() > 0 && static_cast<TreeNode*>(node->child(0))->Text() == kDummy;
}

void cDTree::loadChildren(TreeNode* node)
{
    // The placeholder marks a node as unread, so a second call adds nothing twice.
    if (!hasPlaceholder(node))
        return;
    m_tree->Remove(static_cast<TreeNode*>(node->child(0))->Key());
    const std::string base = node->Key();
    const std::vector<std::string> roots = driveRoots();
    for (const QString& name : subFolders(base)) {
        // With the home "/home/u/", opening "/home/" leaves out "u", since that key already
        // belongs to a top-level node.
        const std::string key = withSlash(base + name.toStdString());
        // The home folder is a drive of its own.
        if (m_tree->node(key) || std::find(roots.begin(), roots.end(), key) != roots.end())
            continue;
        addFolderNode(node, key, name.toStdString());
    }
    sortChildren(node);
}

void cDTree::onExpand(TreeNode* node)
{
    if (m_loading || !node)
        return;
    // Checked before loadChildren, which would drop the placeholder and could find nothing to put
    // in its place.
    if (!readable(node->Key())) {
        MsgBox(unreadableText(node->Key()), vbCritical, applicationTitle());
        node->setExpanded(false);
        return;
    }
    loadChildren(node);
}

void cDTree::onCollapse(TreeNode* node)
{
    // The next opening reads the disk again, so folders made or removed
    // meanwhile show up.
    if (m_loading || !node)
        return;
    // The keys are gathered first because each removal shifts the indexes of the remaining
    // children.
    std::vector<std::string> children;
    for (int i = 0; i < node->childCount(); ++i)
        children.push_back(static_cast<TreeNode*>(node->child(i))->Key());
    for (const std::string& k : children)
        m_tree->Remove(k);
    m_tree->Add(node->Key(), TreeView::tvwChild, node->Key() + kDummy + "/", kDummy);
}

void cDTree::onClick(TreeNode* node)
{
    if (!node)
        return;
    if (!readable(node->Key())) {
        // Passed over with the keys, a folder that cannot be read stays
        // highlighted without a word, so the keys move on past it; it is
        // refused if chosen (see refusesHighlighted).
        if (m_tree->movingByKey())
            return;
        msNotReadable(node->Key());
        node->setExpanded(false);
        if (TreeNode* current = m_tree->node(m_path))
            m_tree->setSelectedItem(current);
        return;
    }
    // Set before Change goes out, so a slot that asks for path() gets the new folder. For a link,
    // the canonical path differs from the node's key.
    m_path = canonicalPath(node->Key());
    emit Change(m_path);
}

void cDTree::setPath(const std::string& path)
{
    if (!m_tree)
        return;
    if (path.empty()) {
        m_path.clear();
        return;
    }
    const std::string c = canonicalPath(path);
    // The drive holding the folder: the longest root it lies in.
    std::string root;
    // With the home "/home/u/", the folder "/home/u/docs/" lies in both roots and is looked for
    // under the longer one, where loadChildren puts it.
    for (const std::string& r : driveRoots())
        if (c.compare(0, r.size(), r) == 0 && r.size() > root.size())
            root = r;
    m_loading = true;
    TreeNode* node = m_tree->node(root);
    // From the root "/home/u/", at starts at 8; the next slash of "/home/u/docs/" is at 12, so the
    // first 13 characters are the next key. Each level is loaded before its child is looked up,
    // and a missing child ends the walk with a null node.
    for (std::size_t at = root.size(); node;) {
        loadChildren(node);
        if (node->Key() == c)
            break;
        const std::size_t slash = c.find('/', at);
        if (slash == std::string::npos)
            break;
        node = m_tree->node(c.substr(0, slash + 1));
        at = slash + 1;
    }
    m_loading = false;
    // Thrown before m_path is assigned, so a failed call keeps the former current folder, though
    // levels read on the way stay loaded.
    if (!node || node->Key() != c)
        throw vb::Error(35601, "cDTree", "Element not found");
    for (TreeNode* p = node->Parent(); p; p = p->Parent())
        p->setExpanded(true);
    m_tree->setSelectedItem(node);
    node->setExpanded(true);
    m_path = c;
}

void cDTree::msNotReadable(const std::string& folder)
{
    MsgBox(m_choiceTellsError ? unreadableText(folder) : "メディアの準備が出来ていないか、又は不正なフォルダです。",
           vbCritical, applicationTitle());
}

bool cDTree::refusesHighlighted()
{
    TreeNode* node = m_tree ? m_tree->SelectedItem() : nullptr;
    // The current folder itself is not refused, even if it has become unreadable since it was
    // chosen.
    if (!node || canonicalPath(node->Key()) == m_path || readable(node->Key()))
        return false;
    msNotReadable(node->Key());
    selectCurrentFolder();
    return true;
}

void cDTree::selectCurrentFolder()
{
    if (!m_tree || m_path.empty())
        return;
    if (TreeNode* node = m_tree->node(m_path))
        m_tree->setSelectedItem(node);
}

void cDTree::Refresh()
{
    if (!m_tree)
        return;
    // Clearing drops every node, so the path is kept to reopen the tree there. If the folder has
    // gone, setPath settles on its deepest existing parent; if setPath throws, the drives remain
    // and m_path is unchanged.
    const std::string keep = m_path;
    m_tree->Clear();
    loadDrives();
    try {
        setPath(keep);
    } catch (const vb::Error&) {
    }
}

} // namespace forms
