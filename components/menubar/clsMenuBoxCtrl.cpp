/*
 * Reads a window's menu bar into a tree of nodes and shortens captions. gfReadMenuBuffer finds the
 * bar and passes each top-level action to readItem, which fills a node and calls itself for
 * submenu entries. Nodes are appended to m_top, so each reading needs a fresh reader.
 */
#include "menubar/clsMenuBoxCtrl.h"

#include "forms/MenuCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace menubar {

namespace {

constexpr int kStoredLevels = 3;

std::string captionOf(const QAction* a)
{
    if (a->isSeparator())
        return {};
    return a->text().trimmed().toStdString();
}

// The node takes the name, tag and states of the action that carries the
// item; a top-level menu is carried by its menu.
void takeCarrier(ClsMenuBuffer& node, QAction* a)
{
    const QObject* carrier = a;
    if (a->menu() && a->objectName().isEmpty())
        carrier = a->menu();
    node.strKey = carrier->objectName().toStdString();
    node.strtag = carrier->property("Tag").toString().toStdString();
    node.blnEnabled = a->isEnabled();
    node.blnChecked = a->isChecked();
    node.blnVisible = a->isVisible();
}

void readItem(ClsMenuBuffer* parent, ClsMenuBuffer& node, QAction* a, int level)
{
    // Each stored child counts itself in its parent.
    if (parent)
        ++parent->lngSubCnt;
    node.lngID = forms::menuCommandId(a);
    node.strName = captionOf(a);
    takeCarrier(node, a);
    if (QMenu* m = a->menu()) {
        for (QAction* child : m->actions()) {
            // Levels 0 to 2 are stored. A child of level 2 only raises the count, so lngSubCnt can
            // exceed objSub.size().
            if (level + 1 >= kStoredLevels) {
                ++node.lngSubCnt;
                continue;
            }
            node.objSub.push_back(std::make_unique<ClsMenuBuffer>());
            readItem(&node, *node.objSub.back(), child, level + 1);
        }
    }
}

} // namespace

long clsMenuBoxCtrl::gfReadMenuBuffer(QWidget* form)
{
    QMenuBar* bar = form ? form->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // A bar that is a direct child wins; only without one is the whole window searched.
    if (!bar && form)
        bar = form->findChild<QMenuBar*>();
    if (!bar)
        return -1;
    const QList<QAction*> items = bar->actions();
    for (QAction* a : items) {
        m_top.push_back(std::make_unique<ClsMenuBuffer>());
        readItem(nullptr, *m_top.back(), a, 0);
    }
    return long(items.size());
}

void clsMenuBoxCtrl::gsDelShortCut(std::string& caption)
{
    const auto p = caption.find('(');
    if (p != std::string::npos)
        caption.erase(p);
}

} // namespace menubar
