// The editor's menu tree: each item sends one command word to the drawing
// control; a few change the window (band toggles, marks, help, close).

#include "sketch/editor/frmEditMamezu.h"

#include "widget/UCQXCAD.h"
#include "menubar/UCMENUBOX.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace sketch {

namespace {

// Items sending a word and then refreshing the snap and scale marks.
const char* const kCheckedTools[][3] = {
    {"mnuToolSnapOff", "OFF(&0)", "ToolSnapOff"},
    {"mnuToolSnap1", "1/1 Grid(&1)", "ToolSnap1_"},
    {"mnuToolSnap2", "1/2 Grid(&2)", "ToolSnap2_"},
    {"mnuToolSnap3", "1/3 Grid(&3)", "ToolSnap3_"},
    {"mnuToolSnap4", "1/4 Grid(&4)", "ToolSnap4_"},
    {"mnuToolSnap5", "1/5 Grid(&5)", "ToolSnap5_"},
    {"mnuToolSnap10", "1/10 Grid(&T)", "ToolSnap10_"},
};
// Columns are object name, caption and command word, as in the snap table. Row order matters:
// msRefreshToolChecks pairs the first six rows by position with its own list of rates, and marks
// the free scale by name when no rate matches. A scale added here needs its rate at the same
// position there, and a longer loop.
const char* const kScales[][3] = {
    {"mnuToolScale1_1", "1/1(&0)", "ToolScaleSet1/1"},
    {"mnuToolScale1_10", "1/10(&1)", "ToolScaleSet1/10"},
    {"mnuToolScale1_20", "1/20(&2)", "ToolScaleSet1/20"},
    // The control takes this one word with the 1 before Set.
    {"mnuToolScale1_50", "1/50(&5)", "ToolScale1Set/50"},
    {"mnuToolScale1_100", "1/100(&6)", "ToolScaleSet1/100"},
    {"mnuToolScale1_200", "1/200(&7)", "ToolScaleSet1/200"},
    {"mnuToolScaleFree", "任意(&F)...", "ToolScaleSetFree"},
};

} // namespace

// With a parent the menu nests under it and the bar is left alone; without one it goes on the bar.
// Menus share the name table with plain items, so a name must be unique across both: a second
// entry under the same name would replace the first.
QMenu* frmEditMamezu::addMenu(QMenuBar* bar, QMenu* parent, const char* name, const char* caption)
{
    QMenu* menu = parent ? parent->addMenu(QString::fromUtf8(caption)) : bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromLatin1(name));
    // The action that stands for the menu is what gets stored, so hiding or disabling "mnuParts"
    // by name takes its whole submenu with it.
    m_items[QString::fromLatin1(name)] = menu->menuAction();
    return menu;
}

// Makes one entry and registers it under its name. Without a word nothing is connected, and the
// caller attaches its own handler to the returned action. Names and captions are copied into
// QStrings, so the caller's buffers need to live only for the call.
QAction* frmEditMamezu::addItem(QMenu* menu, const char* name, const char* caption, const char* word)
{
    QAction* a = nullptr;
    // string_view compares the characters; a bare == on the pointer would compare addresses.
    if (std::string_view(caption) == "-") {
        a = menu->addSeparator();
    } else {
        a = menu->addAction(QString::fromUtf8(caption));
        // The word is copied into the lambda, since the click comes long after this call has
        // returned.
        if (word)
            connect(a, &QAction::triggered, this, [this, w = QString::fromUtf8(word)] { send(w); });
    }
    // Separators are named and registered too, so that one can be shown or hidden later like an
    // item; msSetModeCaptions does this with mnuToolBar0.
    a->setObjectName(QString::fromLatin1(name));
    m_items[QString::fromLatin1(name)] = a;
    return a;
}

// Gives null for a name that was not registered. The functions below use the result directly, so
// an item renamed in msMakeMenus must be renamed in their lists as well.
QAction* frmEditMamezu::item(const QString& name) const
{
    const auto it = m_items.find(name);
    return it == m_items.end() ? nullptr : it->second;
}

// Builds the whole tree and the name table. It has to run before msSetModeCaptions,
// msRefreshToolChecks and msViewBand, which find their items by name. Visibility set here is only
// the starting state; msSetModeCaptions then changes part of it according to the mode.
void frmEditMamezu::msMakeMenus()
{
    QMenuBar* bar = m_menuBar;
    const auto hide = [](QAction* a) { a->setVisible(false); };

    QMenu* file = addMenu(bar, nullptr, "mnuFile", "ファイル(&F)");
    addItem(file, "mnuFileNew", "新規作成(&N)", "FileNew")->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    addItem(file, "mnuFileOpen", "開く(&O)...", "FileOpen")->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    addItem(file, "mnuFileChangeOpen", "ファイルを読込(&L)....", "FileChangeOpen");
    // Hidden entries stay in the tree and in the name table, so a later setVisible(true) brings
    // them back in their place.
    hide(addItem(file, "mnuFileBar0", "-"));
    addItem(file, "mnuFileDXFViewer", "DXFﾋﾞｭｰｱｰ(&D)...", "FileDXFViewer");
    hide(addItem(file, "mnuFileBar1", "-"));
    addItem(file, "mnuFileSave", "上書き保存(&S)", "FileSave")->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    addItem(file, "mnuFileSaveAs", "名前を付けて保存(&A)...", "FileNamedSave");
    addItem(file, "mnuFileBar2", "-");
    addItem(file, "mnuFilePaperSetup", "用紙設定(&U)...", "ToolSetPaper");
    hide(addItem(file, "mnuFilePrintSetup", "印刷設定(&U)...", "FilePrintSetup_Input"));
    addItem(file, "mnuFilePrintPreview", "印刷ﾌﾟﾚﾋﾞｭｰ(&V)", "FilePrintPreview");
    addItem(file, "mnuFilePrint", "印刷(&P)...", "FilePrint_Input")->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    hide(addItem(file, "mnuFileBar3", "-"));
    addItem(file, "mnuFileProperties", "ﾌﾟﾛﾊﾟﾃｨ(&I)...");
    addItem(file, "mnuFileBar4", "-");
    // Leaving is the window's own business, so no word is passed and msFileExit is called instead.
    connect(addItem(file, "mnuFileExit", "終了(&X)"), &QAction::triggered, this, [this] { msFileExit(); });

    QMenu* edit = addMenu(bar, nullptr, "mnuEdit", "編集(&E)");
    addItem(edit, "mnuEditSelectUser", "図形選択(&O)", "SelectFigure");
    addItem(edit, "mnuEditSelectAll", "全選択(&A)", "SelectAll")->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    addItem(edit, "mnuEditSelectCancel", "選択解除(ESC)", "SelectCancel");
    addItem(edit, "mnuEditBar0", "-");
    addItem(edit, "mnuEditSelectReset", "ﾘｾｯﾄ(&Q)", "SelectReset");
    addItem(edit, "mnuEditBar1", "-");
    addItem(edit, "mnuEditCut", "切り取り(&T)", "EditCut")->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    // The control knows this word with its doubled t.
    addItem(edit, "mnuEditCopy", "ｺﾋﾟｰ(&C)", "EdittCopy")->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    addItem(edit, "mnuEditPaste", "貼り付け(&P)", "EditPaste")->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    addItem(edit, "mnuEditBar2", "-");
    QMenu* move = addMenu(bar, edit, "mnuEditMove", "移動(&M)");
    addItem(move, "mnuEditMovePos", "位置指定(&P)", "EditMovePos");
    addItem(move, "mnuEditMoveNum", "数値指定(&N)...", "EditMoveDialog");
    QMenu* rotate = addMenu(bar, edit, "mnuEditRotate", "回転(&R)");
    addItem(rotate, "mnuEditRotateR90", "右90度(&R)", "EditRotateR90");
    addItem(rotate, "mnuEditRotateL90", "左90度(&L)", "EditRotateL90");
    addItem(rotate, "mnuEditRotate180", "180度(&I)", "EditRotate180");
    addItem(rotate, "mnuEditRotatePos", "位置指定(&P)", "EditRotatePos");
    addItem(rotate, "mnuEditRotateNum", "数値指定(&N)...", "EditRotateDialog");
    QMenu* mirror = addMenu(bar, edit, "mnuEditMirror", "反転(&I)");
    addItem(mirror, "mnuEditMirrorLR", "左右(&H)", "EditMirrorLR");
    addItem(mirror, "mnuEditMirrorUD", "上下(&V)", "EditMirrorUD");
    QMenu* scale = addMenu(bar, edit, "mnuEditScale", "拡大・縮小(&S)");
    addItem(scale, "mnuEditScaleCenter", "中心(&C)", "EditScaleCenter");
    addItem(scale, "mnuEditScalePos", "位置指定(&P)", "EditScalePos");
    addItem(scale, "mnuEditScaleNum", "数値指定(&N)...", "EditScaleDialog");
    addItem(edit, "mnuEditString", "文字編集(&E)", "EditString");
    hide(addItem(edit, "mnuEditBar3", "-"));
    QMenu* group = addMenu(bar, edit, "mnuEditGroup", "ｸﾞﾙｰﾌﾟ(&G)");
    // Acts on the submenu's action, which covers both items inside. msSetModeCaptions does not
    // list this menu, so it leaves the state set here alone.
    group->menuAction()->setVisible(false);
    group->menuAction()->setEnabled(false);
    addItem(group, "mnuEditGrPack", "ｸﾞﾙｰﾌﾟ化(&G)", "EditGroupPack");
    addItem(group, "mnuEditGrUnPack", "ｸﾞﾙｰﾌﾟ解除(&U)", "EditGroupUnPack");
    QMenu* lining = addMenu(bar, edit, "mnuEditDisposal", "整列(&J)");
    addItem(lining, "mnuEditLiningLeft", "左右・左(&L)", "EditLiningLeft");
    addItem(lining, "mnuEditLiningLRC", "左右・中央(&C)", "EditLiningLRCenter");
    addItem(lining, "mnuEditLiningRight", "左右・右(&R)", "EditLiningRight");
    addItem(lining, "mnuEditLiningBar0", "-");
    addItem(lining, "mnuEditLiningUp", "上下・上(&T)", "EditLiningTop");
    addItem(lining, "mnuEditLiningUDC", "上下・中央(&M)", "EditLiningTBCenter");
    addItem(lining, "mnuEditLiningDown", "上下・下(&B)", "EditLiningBottom");
    hide(addItem(lining, "mnuLiningUpBar1", "-"));
    QMenu* grid = addMenu(bar, lining, "mnuEditLiningGrid", "グリッドに合わせる(&G)");
    addItem(grid, "mnuEditLiningGridLU", "左上(&7)", "EditLiningGridLeftUp");
    addItem(grid, "mnuEditLiningGridLD", "左下(&1)", "EditLiningGridLeftDown");
    addItem(grid, "mnuEditLiningGridC", "中央(&5)", "EditLiningGridCenter");
    addItem(grid, "mnuEditLiningGridRU", "右上(&9)", "EditLiningGridRightUp");
    // The control takes this word without "Grid".
    addItem(grid, "mnuEditLiningGridRD", "右下(&3)", "EditLiningRightDown");
    QMenu* selectType = addMenu(bar, edit, "mnuEditSelectType", "選択方法(&F)");
    QAction* perfect = addItem(selectType, "mnuEditSelctTypePerfect", "完全包含(&C)");
    QAction* part = addItem(selectType, "mnuEditSelctTypePart", "部分包含(&P)");
    // The two marks are not in a QActionGroup, so Qt does not make them exclusive. msSelectType
    // does that by setting both on each click.
    for (QAction* a : {perfect, part})
        a->setCheckable(true);
    connect(perfect, &QAction::triggered, this, [this] { msSelectType(true); });
    connect(part, &QAction::triggered, this, [this] { msSelectType(false); });
    addItem(selectType, "mnuEditSelctTypeFigure", "詳細設定(&D)...", "SelectTypeDetail");

    QMenu* format = addMenu(bar, nullptr, "mnuFormat", "書式(&O)");
    addItem(format, "mnuFormatFigure", "線と色(&L)...", "FormatVector");
    addItem(format, "mnuFormatString", "文字(&F)...", "FormatFont");
    addItem(format, "mnuFormatDimension", "寸法線(&D)...", "FormatDimension");

    QMenu* make = addMenu(bar, nullptr, "mnuMake", "作図(&M)");
    addItem(make, "mnuMakeLine", "直線(&L)", "MakeLine");
    addItem(make, "mnuMakePolyLine", "折れ線(&Y)", "MakePolyLine");
    addItem(make, "mnuMakeTriangle", "三角形(&T)", "MakeTriangle");
    addItem(make, "mnuMakeRectangle", "四角(&R)", "MakeRegion");
    addItem(make, "mnuMakePolygon", "多角形(&P)", "MakePolygon");
    addItem(make, "mnuMakeCircle", "真円(&C)", "MakeCircle");
    addItem(make, "mnuMakeEllipse", "楕円(&E)", "MakeEllipse");
    QMenu* arc = addMenu(bar, make, "mnuMakeArc0", "真円弧(&A)");
    addItem(arc, "mnuMakeArc", "真円弧(&A)", "MakeArc");
    addItem(arc, "mnuMakePolyArc", "真円扇(&F)", "MakeFan");
    QMenu* oval = addMenu(bar, make, "mnuMakeOvalArc0", "楕円弧(&O)");
    addItem(oval, "mnuMakeOvalArc", "楕円弧(&A)", "MakeOvalArc");
    addItem(oval, "mnuMakePolyOvalArc", "楕円扇(&F)", "MakeOvalFan");
    addItem(make, "mnuMakeString", "文字(&F)", "MakeText");
    addItem(make, "mnuMakeBar1", "-");
    addItem(make, "mnuMakeDimension", "寸法線(&M)", "MakeDimension");
    addItem(make, "mnuMakeDrawer", "引き出し寸法線(&D)", "MakeDrawer");
    hide(addItem(make, "mnuMakeBar2", "-"));
    addItem(make, "mnuMakePictureFile", "画像ﾌｧｲﾙ参照(&P)", "MakePictureFile")->setEnabled(false);

    QMenu* parts = addMenu(bar, nullptr, "mnuParts", "部品(&P)");
    parts->menuAction()->setEnabled(false);
    addItem(parts, "mnuPartsSave", "部品登録(&S)...", "PartSave");
    addItem(parts, "mnuPartsLoad", "部品引用(&O)...", "PartLoad");

    QMenu* view = addMenu(bar, nullptr, "mnuView", "表示(&V)");
    QMenu* menuBars = addMenu(bar, view, "mnuViewMenuBarR", "ﾒﾆｭｰﾊﾞｰ(&M)");
    const char* const menuBandCaptions[] = {"ﾌｧｲﾙ ﾒﾆｭｰﾊﾞｰ(&F)", "編集 ﾒﾆｭｰﾊﾞｰ(&E)", "書式 ﾒﾆｭｰﾊﾞｰ(&O)",
                                            "作図 ﾒﾆｭｰﾊﾞｰ(&M)", "表示 ﾒﾆｭｰﾊﾞｰ(&V)", "ﾂｰﾙ ﾒﾆｭｰﾊﾞｰ(&T)"};
    // Bands count from 1 and the captions from 0: i = 3 gives the name "mnuViewMenuBar(3)" and the
    // caption at index 2, the 書式 band. msViewBand puts the same name together again from the
    // index, so the two spellings must agree.
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "mnuViewMenuBar(" + std::to_string(i) + ")";
        QAction* a = addItem(menuBars, name.c_str(), menuBandCaptions[i - 1]);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { msViewBand(true, i); });
        // The fifth entry, for the 表示 band, is made but kept out of reach. Leaving it out of the
        // loop's count would shift the ﾂｰﾙ band from 6 to 5 and address the wrong band.
        if (i == 5) {
            a->setVisible(false);
            a->setEnabled(false);
        }
    }
    addItem(view, "mnuViewBar00", "-");
    QMenu* toolBars = addMenu(bar, view, "mnuViewToolBarR", "ﾂｰﾙｰﾊﾞｰ(&T)");
    const char* const toolBandCaptions[] = {"図形 ﾂｰﾙｰﾊﾞｰ(&L)", "文字 ﾂｰﾙｰﾊﾞｰ(&F)", "寸法線 ﾂｰﾙｰﾊﾞｰ(&D)"};
    // Same scheme as the menu bands; the false passed to msViewBand picks the other name prefix
    // and the tool band setter.
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "mnuViewToolBar(" + std::to_string(i) + ")";
        QAction* a = addItem(toolBars, name.c_str(), toolBandCaptions[i - 1]);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { msViewBand(false, i); });
    }
    QAction* functionBar = addItem(view, "mnuViewFunctionBar", "ﾌｧﾝｸｼｮﾝ ﾊﾞｰ(&F)");
    functionBar->setCheckable(true);
    functionBar->setEnabled(false);
    // Qt flips a checkable action before it emits triggered, so isChecked() here is already the
    // state the user asked for. The status bar item below relies on the same order.
    connect(functionBar, &QAction::triggered, this, [this, functionBar] { m_cad->setQXC_FunctionBar(functionBar->isChecked()); });
    QAction* statusBar = addItem(view, "mnuViewStatusBar", "ｽﾃｰﾀｽ ﾊﾞｰ(&S)");
    statusBar->setCheckable(true);
    connect(statusBar, &QAction::triggered, this, [this, statusBar] { m_cad->setQXC_StatusBar(statusBar->isChecked()); });
    addItem(view, "mnuViewButton", "大きなﾂｰﾙﾊﾞｰ(&L)");
    addItem(view, "mnuViewDBTextFormat", "ＤＢ文字・数値(&D)")->setCheckable(true);

    QMenu* tool = addMenu(bar, nullptr, "mnuTool", "ﾂｰﾙ(&T)");
    // Makes an item whose mark follows the drawing control and not the click. The word is kept
    // from addItem, which would otherwise connect a second send. After the send,
    // msRefreshToolChecks reads the control's values back and overwrites the toggle Qt has just
    // made, so a command that changed nothing leaves the marks as they were.
    const auto refreshing = [this](QMenu* menu, const char* name, const char* caption, const char* word) {
        QAction* a = addItem(menu, name, caption);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, w = QString::fromUtf8(word)] {
            send(w);
            msRefreshToolChecks();
        });
        return a;
    };
    // Wants the refresh after its command but has no mark of its own. Left checkable, it would
    // gain or lose a tick at each click, since msRefreshToolChecks does not touch it.
    refreshing(tool, "mnuToolGrid", "グリッド(&G)...", "ToolSetGridDialog")->setCheckable(false);
    QMenu* snap = addMenu(bar, tool, "mnuToolSnap", "スナップ(&R)");
    for (const auto& s : kCheckedTools)
        refreshing(snap, s[0], s[1], s[2]);
    QMenu* layer = addMenu(bar, tool, "mnuToolLayer", "レイヤ(&L)");
    addItem(layer, "mnuToolLayerSet", "レイヤ指定(&U)...", "ToolSetLayer");
    addItem(layer, "mnuToolLayerMove", "レイヤ移動(&M)...", "ToolMoveLayer");
    QMenu* scales = addMenu(bar, tool, "mnuToolScale", "図面縮尺(&S)");
    for (const auto& s : kScales)
        refreshing(scales, s[0], s[1], s[2]);
    // Starts hidden; msSetModeCaptions shows it together with the DB submenu it stands above.
    hide(addItem(tool, "mnuToolBar0", "-"));
    QMenu* db = addMenu(bar, tool, "mnuToolDBFile", "ＤＢﾌｧｲﾙ参照(&D)");
    addItem(db, "mnuMakeDBFile", "作図(&M)...", "MakeDBFile");
    addItem(db, "mnuToolEditDBFile", "編集(&E)...", "ToolEditDBFile");
    addItem(db, "mnuToolLineFrame", "重複線分の削除(&L)", "ToolSummaryOfRepetitionLine");
    refreshing(tool, "mnuToolSetKey", "キー登録(&K)...", "ToolKeyLink")->setCheckable(false);

    QMenu* help = addMenu(bar, nullptr, "mnuHelp", "ヘルプ(&H)");
    // This caption and the version item's begin with の because the program's name goes in front;
    // msSetModeCaptions writes the full text once the mode is known.
    QAction* helpOpen = addItem(help, "mnuHelpOpen", "のヘルプ(&H)...");
    helpOpen->setShortcut(QKeySequence(Qt::Key_F1));
    connect(helpOpen, &QAction::triggered, this, [this] { msHelpOpen(); });
    addItem(help, "mnuHelpBar0", "-");
    // The name is read at the click, not when the menu is built, so it is the one
    // msSetModeCaptions has stored by then.
    connect(addItem(help, "mnuHelpVersion", "のバージョン(&A)..."), &QAction::triggered, this,
            [this] { send(QStringLiteral("HelpAbout"), mstrAppName); });

    // Ctrl+Z takes back the last edit, as in any drawing program. It is the
    // window's own key, not an item: the bands are built from the menu tree.
    auto* undo = new QAction(this);
    undo->setObjectName(QStringLiteral("actEditUndo"));
    undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    // The key works while this window is the active one, whichever of its child widgets has the
    // focus.
    undo->setShortcutContext(Qt::WindowShortcut);
    // An action that belongs to no menu must be added to a widget, or its shortcut never fires. It
    // is not put in the name table, so item() does not find it.
    addAction(undo);
    connect(undo, &QAction::triggered, this, [this] { send(QStringLiteral("EditUndo")); });
}

// Fits names, title and visible items to mintMode, which indexes the name list and so must be 0 to
// 3. Items that depend on the mode are first hidden as a group, then each mode shows its own, so
// the result for those does not depend on what was visible before.
void frmEditMamezu::msSetModeCaptions()
{
    static const char* const kNames[] = {"ソルドカ", "", "簡易編集ＣＡＤ", "印刷帳票登録"};
    mstrAppName = QString::fromUtf8(kNames[mintMode]);
    if (mintMode == 0)
        setWindowTitle(mstrAppName + QStringLiteral("(ＤＸＦエディター)"));
    else if (mintMode == 2)
        setWindowTitle(mstrAppName + QStringLiteral("(様式編集)"));
    else
        setWindowTitle(mstrAppName);
    // Both captions are written whole, not added to, so a repeated call does not pile up names.
    item(QStringLiteral("mnuHelpOpen"))->setText(mstrAppName + QStringLiteral("のヘルプ(&H)..."));
    item(QStringLiteral("mnuHelpVersion"))->setText(mstrAppName + QStringLiteral("のバージョン(&A)..."));

    const auto show = [this](const char* name, bool on) { item(QString::fromLatin1(name))->setVisible(on); };
    // This must come before the mode branches, as they show some of the same items again. In mode
    // 2, mnuFilePrint is hidden here and comes back below, while mnuFileNew stays hidden.
    for (const char* name : {"mnuFileNew", "mnuFileOpen", "mnuFileDXFViewer", "mnuFilePaperSetup", "mnuFilePrintSetup",
                             "mnuFilePrintPreview", "mnuFilePrint", "mnuFileProperties", "mnuEditLiningGrid",
                             "mnuMakePictureFile", "mnuParts", "mnuViewFunctionBar", "mnuToolDBFile", "mnuToolSetKey",
                             "mnuViewDBTextFormat"})
        show(name, false);
    // Mode 0 shows nothing from the list above again and also loses the layer menu and
    // mnuViewButton. It sends no ToolDBTextForm word either.
    if (mintMode == 0) {
        item(QStringLiteral("mnuToolLayer"))->setEnabled(false);
        show("mnuToolLayer", false);
        show("mnuViewButton", false);
    } else {
        if (mintMode == 2) {
            show("mnuFileSaveAs", false);
            for (const char* name : {"mnuFilePrint", "mnuViewDBTextFormat"})
                show(name, true);
        } else {
            // Modes 1 and 3 come here. The separator mnuToolBar0, hidden when the menus were
            // built, appears along with the DB submenu.
            for (const char* name : {"mnuFileNew", "mnuFileOpen", "mnuFileDXFViewer", "mnuFilePrint", "mnuToolBar0",
                                     "mnuToolDBFile", "mnuToolSetKey", "mnuViewDBTextFormat"})
                show(name, true);
        }
        item(QStringLiteral("mnuViewDBTextFormat"))->setChecked(false);
        send(QStringLiteral("ToolDBTextForm"), QStringLiteral("1"));
    }
    // setChecked does not emit triggered, and the handlers hang on triggered. These two lines
    // therefore set the marks alone and send nothing to the control.
    item(QStringLiteral("mnuViewStatusBar"))->setChecked(true);
    item(QStringLiteral("mnuEditSelctTypePerfect"))->setChecked(true);
    show("mnuFilePrintSetup", false);
}

// Takes snap and scale from the control and sets each mark by comparison, so it can be called at
// any time once the menus and the control exist. Setting marks does not emit triggered, so no
// command goes out and the refresh cannot start itself again.
void frmEditMamezu::msRefreshToolChecks()
{
    // Position i belongs to row i of kCheckedTools: a snap of 10 matches position 6 and marks
    // mnuToolSnap10. A value not listed leaves all seven unmarked.
    static const int kSnaps[] = {0, 1, 2, 3, 4, 5, 10};
    const int snap = m_cad->QXC_Snap();
    for (int i = 0; i < 7; ++i)
        item(QString::fromLatin1(kCheckedTools[i][0]))->setChecked(kSnaps[i] == snap);
    // Matched by position with the first six rows of kScales: a rate of 50 marks row 3,
    // mnuToolScale1_50.
    static const int kRates[] = {1, 10, 20, 50, 100, 200};
    const int rate = m_cad->QXC_ScaleRate();
    bool known = false;
    for (int i = 0; i < 6; ++i) {
        item(QString::fromLatin1(kScales[i][0]))->setChecked(kRates[i] == rate);
        known = known || kRates[i] == rate;
    }
    // A rate of 30 matches none of the six, so known stays false and the free scale gets the mark.
    item(QStringLiteral("mnuToolScaleFree"))->setChecked(!known);
}

// Sets both marks outright. Clicking the item already marked makes Qt clear it first, and this
// puts it back, so exactly one of the two is marked afterwards.
void frmEditMamezu::msSelectType(bool perfect)
{
    item(QStringLiteral("mnuEditSelctTypePerfect"))->setChecked(perfect);
    item(QStringLiteral("mnuEditSelctTypePart"))->setChecked(!perfect);
    send(perfect ? QStringLiteral("SelectTypePerfect") : QStringLiteral("SelectTypePart"));
}

// Carries an item's mark over to the band it stands for. The index counts from 1 and goes to the
// band control unchanged; true with 3 looks up "mnuViewMenuBar(3)", the name msMakeMenus gave it.
void frmEditMamezu::msViewBand(bool menuBand, int index)
{
    const QString name = QStringLiteral("%1(%2)").arg(menuBand ? "mnuViewMenuBar" : "mnuViewToolBar").arg(index);
    // The action has toggled its own mark already.
    const bool mark = item(name)->isChecked();
    if (menuBand)
        m_menuBox->setBlnMenuBandVisible(index, mark);
    else
        m_menuBox->setBlnToolBandVisible(index, mark);
}

} // namespace sketch
