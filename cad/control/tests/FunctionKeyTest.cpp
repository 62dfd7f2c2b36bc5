// The function-key set over a bar of fourteen panels.

#include "EngineFixture.h"
#include "control/clsFunctionKey.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Remembers the panels the function-key set has written. One that was never written reads as empty
// and disabled and has no entry in the map, so a test can tell it from a blank one.
struct Bar : cadcontrol::FunctionBar
{
    struct Panel
    {
        std::string text, key;
        bool enabled = true, visible = true;
    };
    void setVisible(bool v) override { visible = v; }
    void setPanel(int p, const std::string& t, const std::string& k, bool e, bool v) override
    {
        panels[p] = {t, k, e, v};
    }
    std::string panelText(int p) const override { return panels.count(p) ? panels.at(p).text : ""; }
    std::string panelKey(int p) const override { return panels.count(p) ? panels.at(p).key : ""; }
    bool panelEnabled(int p) const override { return panels.count(p) && panels.at(p).enabled; }
    std::map<int, Panel> panels;
    bool visible = false;
};

// Captions: the File owner names "FileNew".
class FileOwner : public cadcontrol::PendingCommandGroup
{
public:
    // All other words get an empty caption.
    std::string gfGetCommandName(const std::string& w) override { return w == "FileNew" ? "新規作成" : ""; }
};

TEST(FunctionKeys, GroupsTurnAndKeysGiveTheirWords)
{
    forms::testApplication();
    cadcontrol::clsCadMain root([](cadapi::CadSlot s) -> std::unique_ptr<cadapi::EngineObject> {
        if (s == cadapi::SlotFile)
            return std::make_unique<FileOwner>();
        return nullptr;
    });
    Bar bar;
    cadcontrol::clsFunctionKey keys;
    std::vector<std::string> words;
    keys.DirectionCommand = [&](const std::string& w) { words.push_back(w); };
    EXPECT_EQ(keys.gfStatusButtonBarCls(&root, &bar), 0);
    EXPECT_TRUE(bar.visible);
    EXPECT_EQ(bar.panelText(1), "[ファイル]▲");
    EXPECT_EQ(bar.panelText(2), "新規作成");
    EXPECT_EQ(bar.panelKey(2), "FileNew");
    // A panel without a word shows its key's name.
    EXPECT_EQ(bar.panelText(8), "F7");
    // Panel 5 is a gap after F4, so the keys from F5 on sit one panel further: F7 is panel 8.
    EXPECT_EQ(bar.panels.count(5), 0u);

    // Key 112 is F1, which turns to the next group. There are 13 groups, so 13 presses lead back
    // to group 1.
    for (int i = 0; i < 13; ++i)
        keys.gfFunctionKeyDown(&root, &bar, 112, 0);
    EXPECT_EQ(keys.currentGroup(), 1);
    // With a last argument of 1 the same key turns backwards, and from group 1 it wraps to 13.
    keys.gfFunctionKeyDown(&root, &bar, 112, 1);
    EXPECT_EQ(keys.currentGroup(), 13);
    EXPECT_EQ(bar.panelText(1), "▼");
    // From 13 the presses pass 1, 2, 3 and 4 and end at 5.
    for (int i = 0; i < 5; ++i)
        keys.gfFunctionKeyDown(&root, &bar, 112, 0);
    EXPECT_EQ(keys.currentGroup(), 5);
    keys.gfFunctionKeyDown(&root, &bar, 117, 0); // F6
    EXPECT_EQ(words, std::vector<std::string>{"MakePolygon"});
    keys.gfFunctionKeyDown(&root, &bar, 112, 0);
    keys.gfFunctionKeyDown(&root, &bar, 112, 0); // group 7
    // A key without a word still calls DirectionCommand, with an empty string.
    keys.gfFunctionKeyDown(&root, &bar, 115, 0); // F4, no word
    EXPECT_EQ(words.back(), "");

    // Masks: the editing words follow their switches.
    keys.gsPanelButtonMaskCtrl(&root, &bar, false, true, true, false);
    // From 7 six presses reach 13, and two more reach group 2.
    for (int i = 0; i < 8; ++i)
        keys.gfFunctionKeyDown(&root, &bar, 112, 0); // group 2
    ASSERT_EQ(keys.currentGroup(), 2);
    EXPECT_FALSE(bar.panelEnabled(7));  // EditCut
    EXPECT_FALSE(bar.panelEnabled(9));  // EditPaste
    EXPECT_TRUE(bar.panelEnabled(6));   // EditDelete
    // Emptied so that the next check shows a disabled key calling nothing at all, unlike the
    // enabled key without a word above.
    words.clear();
    keys.gfFunctionKeyDown(&root, &bar, 118, 0); // F7 on EdittCopy: disabled
    EXPECT_TRUE(words.empty());
    keys.gsPanelSlideButtonCaption(&bar, 1);
    EXPECT_EQ(bar.panelText(1), "[編集1]▼");
}

} // namespace
