// The control's pop-up menus: every item sends its command word.

#include "widget/UCQXCAD.h"
#include "widget/UCQXCADHosts.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace qxcad {

namespace {

// One row of a menu table, from which buildMenus() makes a separator, a submenu or a command. The
// fields are filled by position, so a row that sets hidden must also give word and children, as in
// {"mnuPUBar3", "-", "", {}, true}. The pointers refer to string literals, which last for the
// whole run.
struct Item
{
    const char* name;
    const char* caption; // "-" is a separator
    // Used only by rows without children; submenus and separators send nothing, so theirs stays
    // empty.
    const char* word = "";
    std::vector<Item> children = {};
    // A hidden or disabled row is still created under its name, so it can be found and switched on
    // later.
    bool hidden = false;
    bool disabled = false;
};

// The table is built on the first call and shared after that. Each word is sent exactly as it
// stands here, so changing one means changing what menuWord() leads to as well. An ampersand in a
// caption marks the access key.
const std::vector<Item>& mouseItems()
{
    static const std::vector<Item> items = {
        {"mnuPUSelectUser", "図形選択(&O)", "SelectFigure"},
        {"mnuPUSelectAll", "全て選択(&A)", "SelectAll"},
        {"mnuPUSelectCancel", "選択解除(ESC)", "SelectCancel"},
        {"mnuPUBar00", "-"},
        {"mnuPUSelectReset", "ﾘｾｯﾄ(&Q)", "SelectReset"},
        {"mnuPPBar0", "-"},
        {"mnuPUCut", "切り取り(&T)", "EditCut"},
        {"mnuPUCopy", "コピー(&C)", "EdittCopy"},
        {"mnuPUPaste", "貼り付け(&P)", "EditPaste"},
        {"mnuPUEdit", "編集(&E)", "",
         {
             {"mnuPUMove", "移動(&M)", "",
              {{"mnuPUMovePos", "位置指定(&P)", "EditMovePos"}, {"mnuPUMoveNum", "数値指定(&N)", "EditMoveDialog"}}},
             {"mnuPURotate", "回転(&R)", "",
              {{"mnuPURotateR90", "右90度(&R)", "EditRotateR90"},
               {"mnuPURotateL90", "左90度(&L)", "EditRotateL90"},
               {"mnuPURotate180", "180度(&I)", "EditRotate180"},
               {"mnuPURotatePos", "位置指定(&P)", "EditRotatePos"},
               {"mnuPURotateNum", "数値指定(&N)", "EditRotateDialog"}}},
             {"mnuPUMirror", "反転(&I)", "",
              {{"mnuPUMirrorUD", "上下(&V)", "EditMirrorUD"}, {"mnuPUMirrorLR", "左右(&H)", "EditMirrorLR"}}},
             {"mnuPUScale", "拡大・縮小(&S)", "",
              {{"mnuPUScaleCenter", "中心(&C)", "EditScaleCenter"},
               {"mnuPUScalePos", "位置指定(&P)", "EditScalePos"},
               {"mnuPUScaleNum", "数値指定(&N)", "EditScaleDialog"}}},
             {"mnuPUEditString", "文字編集(&E)", "EditString"},
             {"mnuPUEditDisposal", "整列", "",
              {{"mnuPUEditLiningLeft", "左右・左", "EditLiningLeft"},
               {"mnuPUEditLiningLRC", "左右・中央", "EditLiningLRCenter"},
               {"mnuPUEditLiningRight", "左右・右", "EditLiningRight"},
               {"mnuPUEditLiningBar0", "-"},
               {"mnuPUEditLiningUp", "上下・上", "EditLiningTop"},
               {"mnuPUEditLiningUDC", "上下・中央", "EditLiningTBCenter"},
               {"mnuPUEditLiningDown", "上下・下", "EditLiningBottom"},
               {"mnuPULiningUpBar1", "-", "", {}, true},
               {"mnuPUEditLiningGridLU", "グリッド左上", "EditLiningGridLeftUp", {}, true},
               {"mnuPUEditLiningGridLD", "グリッド左下", "EditLiningGridLeftDown", {}, true},
               {"mnuPUEditLiningGridC", "グリッド中央", "EditLiningGridCenter", {}, true},
               {"mnuPUEditLiningGridRU", "グリッド右上", "EditLiningGridRightUp", {}, true},
               {"mnuPUEditLiningGridRD", "グリッド右下", "EditLiningRightDown", {}, true}}},
             {"mnuPUEditSelect", "選択方法(&F)", "",
              {{"mnuPUEditSelPerfect", "完全包括(&C)", "SelectTypePerfect"},
               {"mnuPUEditSelPart", "部分包括(&P)", "SelectTypePart"},
               {"mnuPUEditSelDetail", "詳細設定(&D)", "SelectTypeDetail"}}},
         }},
        {"mnuPUBar1", "-"},
        {"mnuPUAtribute", "書式(&F)", "",
         {{"mnuPUAtributeLine", "線と色(&L)", "FormatVector"},
          {"mnuPUAtributeFont", "文字(&F)", "FormatFont"},
          {"mnuPUAtributeDimension", "寸法線(&D)", "FormatDimension"}}},
        {"mnuPUBar2", "-"},
        {"mnuPUGroup", "ｸﾞﾙｰﾌﾟ(&G)", "",
         {{"mnuPUGroupPack", "ｸﾞﾙｰﾌﾟ化(&G)", "EditGroupPack"}, {"mnuPUGroupUnPack", "ｸﾞﾙｰﾌﾟ解除(&U)", "EditGroupUnPack"}},
         true, true},
        {"mnuPUBar3", "-", "", {}, true},
        {"mnuPUView", "表示(&V)", "",
         {{"mnuPUFigure", "図形全体(&A)", "DispZoomAll"},
          {"mnuPUPaper", "用紙全体(&P)", "DispZoomPaper"},
          {"mnuPUViewBar0", "-"},
          {"mnuPUZoomUp", "拡大(&U)", "DispZoomUp"},
          {"mnuPUZoomDown", "縮小(&D)", "DispZoomDown"},
          {"mnuPUZoomUpArea", "範囲拡大(&L)", "DispZoomAreaUp"},
          {"mnuPUZoomDownArea", "範囲縮小(&S)", "DispZoomAreaDown"}}},
        {"mnuPUBar4", "-"},
        {"mnuPUGrid", "グリッド(&G)", "ToolSetGridDialog"},
        {"mnuPUSnap", "スナップ(&R)", "",
         {{"mnuPUSnapOff", "OFF(&0)", "ToolSnapOff"},
          {"mnuPUSnap1", "1/1 Grid(&1)", "ToolSnap1_"},
          {"mnuPUSnap2", "1/2 Grid(&2)", "ToolSnap2_"},
          {"mnuPUSnap3", "1/3 Grid(&3)", "ToolSnap3_"},
          {"mnuPUSnap4", "1/4 Grid(&4)", "ToolSnap4_"},
          {"mnuPUSnap5", "1/5 Grid(&5)", "ToolSnap5_"},
          {"mnuPUSnap10", "1/10 Grid(&T)", "ToolSnap10_"}}},
        {"mnuPULayer", "レイヤ(&L)", "",
         {{"mnuPULayerSet", "レイヤ指定(&U)", "ToolSetLayer"}, {"mnuPULayerMove", "レイヤ移動(&M)", "ToolMoveLayer"}}},
        {"mnuPUBar5", "-"},
        {"mnuPUScaleRate", "図面縮尺(&S)", "",
         {{"mnuPUScale1_1", "1/1(&0)", "ToolScaleSet1/1"},
          {"mnuPUScale1_10", "1/10(&1)", "ToolScaleSet1/10"},
          {"mnuPUScale1_20", "1/20(&2)", "ToolScaleSet1/20"},
          {"mnuPUScale1_50", "1/50(&5)", "ToolScale1Set/50"},
          {"mnuPUScale1_100", "1/100(&6)", "ToolScaleSet1/100"},
          {"mnuPUScale1_200", "1/200(&7)", "ToolScaleSet1/200"},
          {"mnuPUScaleFree", "任意(&F)", "ToolScaleSetFree"}}},
    };
    return items;
}

// A word need not follow the item's name: mnuPUMakeRectangle sends MakeRegion. The name serves to
// find the action, the word to run the command.
const std::vector<Item>& makeItems()
{
    static const std::vector<Item> items = {
        {"mnuPUMakeLine", "直線(&L)", "MakeLine"},
        {"mnuPUMakePolyLine", "折れ線(&Y)", "MakePolyLine"},
        {"mnuPUMakeTriangle", "三角形(&T)", "MakeTriangle"},
        {"mnuPUMakeRectangle", "四角(&R)", "MakeRegion"},
        {"mnuPUMakePolygon", "多角形(&P)", "MakePolygon"},
        {"mnuPUMakeCircle", "真円(&C)", "MakeCircle"},
        {"mnuPUMakeEllipse", "楕円(&E)", "MakeEllipse"},
        {"mnuPUMakeArcFan", "真円弧(&A)", "",
         {{"mnuPUMakeArc", "真円弧(&A)", "MakeArc"}, {"mnuPUMakeFan", "真円扇(&F)", "MakeFan"}}},
        {"mnuPUMakeOvalArcFan", "楕円弧(&O)", "",
         {{"mnuPUMakeOvalArc", "楕円弧(&A)", "MakeOvalArc"}, {"mnuPUMakeOvalFan", "楕円扇(&F)", "MakeOvalFan"}}},
        {"mnuPUMakeString", "文字(&F)", "MakeText"},
        {"mnuPUMakeBar1", "-"},
        {"mnuPUMakeDimension", "寸法線(&M)", "MakeDimension"},
        {"mnuPUMakeDrawer", "引き出し寸法線(&D)", "MakeDrawer"},
        {"mnuPUMakeBar2", "-"},
        {"mnuPUMakePictureFile", "画像ﾌｧｲﾙ参照(&I)", "MakePictureFile"},
    };
    return items;
}

const std::vector<Item>& polyItems()
{
    static const std::vector<Item> items = {
        {"mnuPUOk", "確定(&O)", "PopupMenuOK"},
        {"mnuPUReturn", "1点戻る(&R)", "PopupMenuReturn"},
        {"mnuPUCancel", "ｷｬﾝｾﾙ(ESC)", "PopupMenuCancel"},
    };
    return items;
}

// The first two rows are also named in checkable() and can carry a mark; the rename item is a
// plain command.
const std::vector<Item>& layerTabItems()
{
    static const std::vector<Item> items = {
        {"mnuPULayerDisp", "表示(&V)", "PopupMenuLayerDisp"},
        {"mnuPULayerSearch", "検索(&S)", "PopupMenuLayerSearch"},
        {"mnuPULayerName", "名称変更(&N)...", "PopupMenuLayerName"},
    };
    return items;
}

// The items that show a check mark.
const std::set<std::string>& checkable()
{
    static const std::set<std::string> names = {
        "mnuPUEditSelPerfect", "mnuPUEditSelPart", "mnuPUScale1_1", "mnuPUScale1_10", "mnuPUScale1_20",
        "mnuPUScale1_50",      "mnuPUScale1_100",  "mnuPUScale1_200", "mnuPUSnapOff", "mnuPUSnap1",
        "mnuPUSnap2",          "mnuPUSnap3",       "mnuPUSnap4",      "mnuPUSnap5",   "mnuPUSnap10",
        "mnuPULayerDisp",      "mnuPULayerSearch"};
    return names;
}

// The items with a key of their own: shown beside the caption, and taken
// by the drawing while it has the keyboard.
const std::map<std::string, const char*>& shortcuts()
{
    static const std::map<std::string, const char*> keys = {
        {"mnuPUSelectAll", "Ctrl+A"}, {"mnuPUCut", "Ctrl+X"}, {"mnuPUCopy", "Ctrl+C"}, {"mnuPUPaste", "Ctrl+V"}};
    return keys;
}

} // namespace

// Needs m_hosts to exist already, since the wrappers are stored there. It is meant for one run per
// control: each run creates new menus and appends to the wrapper and shortcut lists without
// emptying them.
void UCQXCAD::buildMenus()
{
    // A std::function, because the lambda calls itself for submenus and a plain auto lambda could
    // not name itself.
    std::function<void(QMenu*, const std::vector<Item>&)> fill = [&](QMenu* menu, const std::vector<Item>& items) {
        for (const Item& item : items) {
            QAction* action = nullptr;
            // QString reads the caption's bytes as UTF-8, so the Japanese literals in the tables
            // must be compiled as UTF-8.
            if (QString(item.caption) == "-") {
                action = menu->addSeparator();
            } else if (!item.children.empty()) {
                QMenu* sub = menu->addMenu(item.caption);
                sub->setObjectName(item.name);
                fill(sub, item.children);
                // A submenu appears in its parent through this action, so the name, visibility and
                // enabled state set below act on that entry. This is how mnuPUGroup starts both
                // hidden and disabled.
                action = sub->menuAction();
                // Stored after the children are filled, so inner menus come before outer ones:
                // mnuPUMove lands ahead of mnuPUEdit, and mnuPUMouse after all its submenus.
                m_hosts->menus.push_back(std::make_unique<Hosts::Menu>(sub));
            } else {
                action = menu->addAction(item.caption);
                action->setCheckable(checkable().count(item.name) > 0);
                if (const auto key = shortcuts().find(item.name); key != shortcuts().end()) {
                    action->setShortcut(QKeySequence(QString::fromLatin1(key->second)));
                    // Collected so that the drawing can take these keys without searching the
                    // menus; the list points to the actions and does not own them.
                    m_shortcutItems.push_back(action);
                }
                // Copied into a QString that the lambda holds by value, so the connection does not
                // depend on the loop's item.
                const QString word = item.word;
                // The signal triggered comes when an item is chosen, not when its mark is set by
                // setChecked(), so the engine can update check marks without sending the command
                // again. Giving this as context ends the connection when the control is destroyed.
                connect(action, &QAction::triggered, this, [this, word] { menuWord(word); });
            }
            // Done for separators too, so that a hidden bar such as mnuPUBar3 can be found by name
            // and shown with the items it divides.
            action->setObjectName(item.name);
            action->setVisible(!item.hidden);
            action->setEnabled(!item.disabled);
        }
    };
    // Takes the control's pointer by reference and sets it to the new menu. The menu has the
    // control as its parent, so Qt deletes it along with the control.
    auto top = [&](QMenu*& member, const char* name, const char* caption, const std::vector<Item>& items) {
        member = new QMenu(caption, this);
        member->setObjectName(name);
        fill(member, items);
        m_hosts->menus.push_back(std::make_unique<Hosts::Menu>(member));
    };
    // The titles serve as the Caption the host menu reports: the engine reads this one as
    // PopupMouse.
    top(m_mnuPUMouse, "mnuPUMouse", "PopupMouse", mouseItems());
    top(m_mnuPUMake, "mnuPUMake", "作図(&M)", makeItems());
    top(m_mnuPUPoly, "mnuPUPoly", "PopUpPoly", polyItems());
    top(m_mnuPULayerTab, "mnuPULayerTab", "PopUpLayer", layerTabItems());
}

} // namespace qxcad
