/*
 * Keeps a table of command words by group and panel, and shows one group at a time on a function
 * bar. gfStatusButtonBarCls has to run first, since it fills the table that the other methods
 * read. F1 changes the current group and rewrites the bar; the other keys read their word back
 * from the bar and raise it through DirectionCommand. Enabling goes through the table, so it also
 * reaches groups that are not on display.
 */
#include "control/clsFunctionKey.h"

#include "control/clsCadMain.h"

#include <vector>

namespace cadcontrol {

namespace {

constexpr const char* kForward = "▲";
constexpr const char* kBackward = "▼";

struct Word
{
    // Panel number within the group, from 1; panel 1 is left to the group name.
    int panel;
    const char* word;
    // 0 leaves the panel enabled, 1 follows blnEnable and 2 follows blnPasteEnable in
    // gsPanelButtonMaskCtrl.
    int mask = 0;
};

struct Group
{
    const char* name;
    std::vector<Word> words;
};

// The list must hold kGroups entries, as the fill indexes it up to kGroups - 1. Groups without
// words still take their turn under F1. Being a static local, it is built once, on first use.
const std::vector<Group>& groups()
{
    static const std::vector<Group> g = {
        {"[ファイル]",
         {{2, "FileNew"}, {3, "FileOpen"}, {4, "FileDXFViewer"}, {6, "FileSave"}, {7, "FileNamedSave"},
          {9, "FilePrintPreview"}, {11, "FilePrint_Input"}, {12, "FileEnd"}}},
        {"[編集1]",
         {{2, "SelectRun"}, {3, "SelectAll"}, {4, "SelectCancel"}, {6, "EditDelete"}, {7, "EditCut", 1},
          {8, "EdittCopy", 1}, {9, "EditPaste", 2}, {11, "EditMovePos", 1}, {12, "EditString", 2}, {14, "Test"}}},
        {"[編集2]",
         {{2, "EditRotateL90", 1}, {3, "EditRotateR90", 1}, {4, "EditRotate180", 1}, {6, "EditScaleRightCenter", 1},
          {7, "EditMirrorUD", 1}, {8, "EditMirrorLR", 1}, {9, "EditScaleCenter"}, {11, "EditScalePos", 1}}},
        {"[書式1]", {{2, "FormatLine"}, {3, "FormatPaint"}, {4, "FormatVector"}, {6, "FormatFont"}, {7, "FormatDimension"}}},
        {"[作図1]",
         {{2, "MakeLine"}, {3, "MakePolyLine"}, {4, "MakeTriangle"}, {6, "MakeRegion"}, {7, "MakePolygon"},
          {8, "MakeDimension"}, {9, "MakeDrawer"}, {11, "MakeText"}}},
        {"[作図2]",
         {{2, "MakeCircle"}, {3, "MakeArc"}, {4, "MakeFan"}, {6, "MakeEllipse"}, {7, "MakeOvalArc"}, {8, "MakeOvalFan"}}},
        {"[部品]", {{2, "PartSave"}, {3, "PartLoad"}}},
        {"[表示]",
         {{2, "DispZoomAll"}, {3, "DispZoomPaper"}, {4, "DispZoomReturn"}, {6, "DispZoomUp"}, {7, "DispZoomDown"},
          {8, "DispZoomAreaUp"}, {9, "DispZoomAreaDown"}, {11, "DispPanLeft"}, {12, "DispPanRight"},
          {13, "DispPanUp"}, {14, "DispPanDown"}}},
        {"[縮尺率]",
         {{2, "ToolScaleSet1/1"}, {3, "ToolScaleSet1/10"}, {4, "ToolScaleSet1/20"}, {6, "ToolScale1Set/50"},
          {7, "ToolScaleSet1/100"}, {8, "ToolScaleSet1/200"}, {9, "ToolScaleSetFree"}}},
        {"[ツール]",
         {{2, "ToolSnapOff"}, {3, "ToolSnap1_"}, {4, "ToolSnap2_"}, {6, "ToolSnap3_"}, {7, "ToolSnap4_"},
          {8, "ToolSnap5_"}, {9, "ToolSnap10_"}, {11, "ToolSetGridDialog"}}},
        {"", {{2, "HelpHelp"}, {3, "HelpAbout"}}},
        {"", {}},
        {"", {}},
    };
    return g;
}

// The function key of a panel: F2-F4 on 2-4, F5-F8 on 6-9, F9-F12 on 11-14.
int keyOfPanel(int panel) { return panel <= 4 ? panel : panel <= 9 ? panel - 1 : panel - 2; }

// Inverse of keyOfPanel, stepping over separators 5 and 10: F4 stays on 4, F5 goes to 6, F8 to 9,
// F9 to 11 and F12 to 14.
int panelOfKey(int fkey) { return fkey <= 4 ? fkey : fkey <= 8 ? fkey + 1 : fkey + 2; }

} // namespace

long clsFunctionKey::gfStatusButtonBarCls(clsCadMain* root, FunctionBar* bar)
{
    if (!bar)
        return 0;
    for (int g = 1; g <= kGroups; ++g) {
        for (int p = 1; p <= kPanels; ++p) {
            Entry& e = m_table[std::size_t(g)][std::size_t(p)];
            // Clears words and masks from an earlier fill and enables the panel again, so any
            // masking has to be applied anew afterwards.
            e = Entry{};
            if (p >= 2)
                e.caption = "F" + std::to_string(keyOfPanel(p));
        }
        // The table counts groups from 1 and the list from 0. Row 0 and column 0 of the table stay
        // unused.
        const Group& group = groups()[std::size_t(g - 1)];
        m_table[std::size_t(g)][1].caption = group.name;
        for (const Word& w : group.words) {
            Entry& e = m_table[std::size_t(g)][std::size_t(w.panel)];
            e.word = w.word;
            e.mask = w.mask;
            e.caption = w.word;
        }
        // Runs after the words are in place. A panel with a word ends up with the root's name for
        // it, or the word itself without a root; one without a word keeps its key name, such as
        // "F7".
        for (int p = 2; p <= kPanels; ++p) {
            Entry& e = m_table[std::size_t(g)][std::size_t(p)];
            if (!e.word.empty() && root)
                e.caption = root->gfGetCommandName(e.word);
        }
    }
    m_group = 1;
    write(bar, kForward);
    return 0;
}

void clsFunctionKey::write(FunctionBar* bar, const char* mark)
{
    // Hidden while the panels change, and shown at the end whatever its state was before.
    bar->setVisible(false);
    for (int p = 1; p <= kPanels; ++p) {
        if (p == 5 || p == 10)
            continue;
        const Entry& e = m_table[std::size_t(m_group)][std::size_t(p)];
        bar->setPanel(p, p == 1 ? e.caption + mark : e.caption, e.word, e.enabled, e.visible);
    }
    bar->setVisible(true);
}

void clsFunctionKey::gfFunctionKeyDown(clsCadMain*, FunctionBar* bar, short keyCode, short shift)
{
    if (!bar || keyCode < 112 || keyCode > 123)
        return;
    // F1 turns the groups in a ring: forward from 13 to 1, and with Shift back from 1 to 13. Only
    // a shift value of exactly 1 goes back; Ctrl+Shift, for example, goes forward.
    if (keyCode == 112) {
        if (shift == 1) {
            m_group = m_group == 1 ? kGroups : m_group - 1;
            write(bar, kBackward);
        } else {
            m_group = m_group == kGroups ? 1 : m_group + 1;
            write(bar, kForward);
        }
        return;
    }
    // 112 is F1, so keyCode - 111 is the key number: 116 gives 5, which is panel 6.
    const int panel = panelOfKey(keyCode - 111);
    if (bar->panelEnabled(panel) && DirectionCommand)
        DirectionCommand(bar->panelKey(panel));
}

// The two unnamed flags have no effect. Entries with mask 0 keep their state, and the rewritten
// bar shows the forward mark.
void clsFunctionKey::gsPanelButtonMaskCtrl(clsCadMain*, FunctionBar* bar, bool blnEnable, bool, bool,
                                           bool blnPasteEnable)
{
    if (!bar)
        return;
    for (auto& group : m_table)
        for (Entry& e : group) {
            if (e.mask == 1)
                e.enabled = blnEnable;
            else if (e.mask == 2)
                e.enabled = blnPasteEnable;
        }
    write(bar, kForward);
}

// Previews the direction F1 would take: just panel 1 is rewritten, and the current group does not
// move.
void clsFunctionKey::gsPanelSlideButtonCaption(FunctionBar* bar, short shift)
{
    if (!bar)
        return;
    const Entry& e = m_table[std::size_t(m_group)][1];
    bar->setPanel(1, e.caption + (shift != 0 ? kBackward : kForward), e.word, e.enabled, e.visible);
}

} // namespace cadcontrol
