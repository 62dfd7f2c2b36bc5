#pragma once

// The function-key set: thirteen groups of command words for the fourteen
// panels of the function bar (panel 1 the group button, 5 and 10 separators,
// the others F2 to F12), turned by F1 and Shift+F1; F2 to F12 give the word
// of their panel. Nothing in the program drives it yet, so the control's
// function bar stays empty.

#include <array>
#include <functional>
#include <string>

namespace cadcontrol {

class clsCadMain;

// The bar the set writes into: panels 1 to 14.
class FunctionBar
{
public:
    virtual ~FunctionBar() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setPanel(int panel, const std::string& text, const std::string& key, bool enabled,
                          bool visible) = 0;
    virtual std::string panelText(int panel) const = 0;
    virtual std::string panelKey(int panel) const = 0;
    virtual bool panelEnabled(int panel) const = 0;
};

class clsFunctionKey
{
public:
    static constexpr int kGroups = 13;
    static constexpr int kPanels = 14;

    // Raised with the word of a pressed key's panel (which may be empty).
    std::function<void(const std::string&)> DirectionCommand;

    // Fills the table (captions from the root's command names), makes group
    // 1 current and writes it. 0.
    long gfStatusButtonBarCls(clsCadMain* root, FunctionBar* bar);
    void gfFunctionKeyDown(clsCadMain* root, FunctionBar* bar, short keyCode, short shift);
    void gsPanelButtonMaskCtrl(clsCadMain* root, FunctionBar* bar, bool blnEnable, bool blnNumEnable,
                               bool blnStrEnable, bool blnPasteEnable);
    void gsPanelSlideButtonCaption(FunctionBar* bar, short shift);
    int currentGroup() const { return m_group; }

private:
    struct Entry
    {
        std::string caption, word;
        bool enabled = true, visible = true;
        int mask = 0;
    };
    void write(FunctionBar* bar, const char* mark);

    std::array<std::array<Entry, kPanels + 1>, kGroups + 1> m_table{};
    int m_group = 1;
};

} // namespace cadcontrol
