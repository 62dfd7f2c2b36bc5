#pragma once

// The owner window's menu bar read into a tree of menu nodes: for each item
// its command identifier and caption, and the name, tag and states of the
// action that carries it. A reader lives for one band building.

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace menubar {

// One menu item.
struct ClsMenuBuffer
{
    long lngID = 0;         // -1 for an item that opens a submenu, 0 a separator
    std::string strKey;     // the carrying action's (or menu's) object name
    std::string strName;    // the caption as the menu shows it
    std::string strtag;     // the carrier's "Tag" property
    bool blnEnabled = true;
    bool blnChecked = false;
    bool blnVisible = true;
    long lngSubCnt = 0;     // items found under this one
    std::vector<std::unique_ptr<ClsMenuBuffer>> objSub;

    ClsMenuBuffer* sub(std::size_t index) const
    {
        return index < objSub.size() ? objSub[index].get() : nullptr;
    }
};

class clsMenuBoxCtrl
{
public:
    // The top-level node at Index (0-based), or nullptr.
    ClsMenuBuffer* clsMenuBuf(std::size_t index) const
    {
        return index < m_top.size() ? m_top[index].get() : nullptr;
    }
    // Fills the tree from the window's menu bar; the number of top-level
    // items, or -1 when the window has no menu bar. Items of the fourth
    // level are counted in their parent and not stored; the menus' sizes
    // are not limited.
    long gfReadMenuBuffer(QWidget* form);

    // The caption cut before its first "(": "ファイル(&F)" is "ファイル".
    static void gsDelShortCut(std::string& caption);

private:
    std::vector<std::unique_ptr<ClsMenuBuffer>> m_top;
};

} // namespace menubar
