// The main window: its controls, menus and tool bar, load, layout, view
// switches and close. The sheet display road is in frmMainRoad.cpp.

#include "shell/frmMain.h"

#include "core/Mod_CommonForms.h"
#include "core/Mod_LaunchApp.h"
#include "core/Mod_Registry.h"
#include "core/Mod_Scroll.h"
#include "forms/AfterMenu.h"
#include "forms/EditEnd.h"
#include "forms/MsgBox.h"
#include "forms/ScrollBar.h"
#include "forms/StartOnceLeft.h"
#include "forms/Twips.h"
#include "input/OpenLists.h"
#include "grid/Spread.h"
#include "report/PageGlyphs.h"
#include "settings/SettingStore.h"
#include "shell/JobServices.h"
#include "shell/JobsBridge.h"
#include "shell/MainCommands.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/TreeView.h"
#include "shell/frmSplash.h"
#include "shell/mod_ReportTree.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QBoxLayout>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>

#include <functional>
#include <memory>
#include <QToolBar>
#include <QWheelEvent>
#include <QWindow>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr const char* kApp = "velkan";
constexpr const char* kSection = "Settings";
constexpr long kMinWidth = 10111;
constexpr long kMinHeight = 6500;

int px(long twips)
{
    return forms::twipsToPixels(int(twips));
}
long tw(int pixels)
{
    return forms::pixelsToTwips(pixels);
}

// A stored number; a missing, blank or non-numeric value gives the default.
long storedNumber(const char* key, long fallback)
{
    const std::string text = settings::GetSetting(kApp, kSection, key, std::to_string(fallback));
    try {
        return vb::CLng(vb::Variant(vb::Val(text)));
    } catch (const vb::Error&) {
        return fallback;
    }
}

// The window's placement in twips.
struct Placement
{
    long left = 1000, top = 1000, width = kMinWidth, height = kMinHeight;
};

// A placement value as the window stores it: a whole number in decimal text
// that fits a Long.
std::optional<long> placementValue(const std::string& text)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// The stored placement. A value that is not a number ("abc", "NaN", "1e309")
// or a size that is not positive would leave the window with no room for its
// controls, so the default placement replaces all four; a missing value
// takes its own default.
Placement storedPlacement()
{
    const Placement defaults;
    Placement stored;
    const std::pair<const char*, long Placement::*> keys[] = {{"MainLeft", &Placement::left},
                                                              {"MainTop", &Placement::top},
                                                              {"MainWidth", &Placement::width},
                                                              {"MainHeight", &Placement::height}};
    for (const auto& [key, member] : keys) {
        const auto value = placementValue(
            settings::GetSetting(kApp, kSection, key, std::to_string(defaults.*member)));
        if (!value)
            return defaults;
        stored.*member = *value;
    }
    return stored.width > 0 && stored.height > 0 ? stored : defaults;
}

void store(const char* key, long value)
{
    settings::SaveSetting(kApp, kSection, key, std::to_string(value));
}

// A small drawn tool-bar image: the caption's first character on a tile,
// for a button no standard icon name fits.
QIcon drawnImage(const QString& caption)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(90, 90, 120));
    p.setBrush(QColor(235, 238, 250));
    p.drawRoundedRect(1, 1, 18, 18, 3, 3);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, caption.left(1));
    return QIcon(pm);
}

// The tool bar takes its pictures from the desktop's icon theme. Without a
// desktop theme (or with one that lacks a name) the GNOME theme the program
// installs stands in; the drawn tile remains for a theme not found at all.
void useIconTheme()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString installed = QStringLiteral("/usr/share/icons");
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(installed)) {
        paths << installed;
        QIcon::setThemeSearchPaths(paths);
    }
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("gnome"));
    QIcon::setFallbackThemeName(QStringLiteral("gnome"));
}

QIcon toolImage(const char* themeName, const QString& caption)
{
    if (!themeName)
        return drawnImage(caption);
    useIconTheme();
    return QIcon::fromTheme(QString::fromLatin1(themeName), drawnImage(caption));
}

// The widgets that only hold other controls; they draw nothing themselves.
QWidget* strip(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

// The splitter handle reports its mouse to the window.
class SplitterHandle : public QWidget
{
public:
    std::function<void(const QPoint&)> pressed, moved, released;
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (pressed)
            pressed(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (moved)
            moved(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (released)
            released(e->position().toPoint());
    }
};

// Remembers the mouse button that last pressed a widget.
class PressedButton : public QObject
{
public:
    using QObject::QObject;
    Qt::MouseButton button = Qt::LeftButton;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            button = static_cast<QMouseEvent*>(e)->button();
        return false;
    }
};

// Hands the wheel turned over the work area to its bars: the vertical bar,
// or the horizontal one when the wheel turns sideways or no vertical bar is
// needed.
class WheelToBars : public QObject
{
public:
    WheelToBars(QObject* parent, QScrollBar* v, QScrollBar* h) : QObject(parent), m_v(v), m_h(h) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Wheel)
            return false;
        auto* w = static_cast<QWheelEvent*>(e);
        const bool sideways = std::abs(w->angleDelta().x()) > std::abs(w->angleDelta().y());
        auto usable = [](QScrollBar* b) { return b && b->isVisible() && b->isEnabled(); };
        QScrollBar* bar = !sideways && usable(m_v) ? m_v.data() : usable(m_h) ? m_h.data() : nullptr;
        if (bar)
            QApplication::sendEvent(bar, e);
        return true;
    }

private:
    QPointer<QScrollBar> m_v, m_h;
};

// Remembers why the keyboard last moved: a window taking back the
// activation hands it back to where it was, which is no move of the user's.
class FocusReason : public QObject
{
public:
    using QObject::QObject;
    Qt::FocusReason reason = Qt::OtherFocusReason;
    std::function<bool(QObject*)> inForm; // whether a widget is the shown form's

private:
    std::unique_ptr<Mod_Scroll::ViewHold> m_held;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A press of a button as the window brings it, before any widget
        // hears of it: the widget under the pointer is the one clicked.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            if (auto* w = qobject_cast<QWindow*>(watched))
                if (QWidget* top = QWidget::find(w->winId())) {
                    const QPointF at = static_cast<QMouseEvent*>(e)->position();
                    m_clicked = top->childAt(at.toPoint());
                    m_pressing = true;
                    QTimer::singleShot(0, this, [this] { m_pressing = false; });
                }
        }
        if (e->type() == QEvent::FocusIn) {
            reason = static_cast<QFocusEvent*>(e)->reason();
            auto* now = qobject_cast<QWidget*>(watched);
            // The keyboard handed back with the activation moves the work area
            // no more than the activation did; nor does a click hand it to a
            // control other than the one clicked (a click on a picture or a
            // caption gives the form back its focus box, wherever that stands).
            // The hold ends once the focus handlers of this change have run.
            const bool notClicked = m_pressing && now && reason != Qt::TabFocusReason &&
                                    reason != Qt::BacktabFocusReason &&
                                    !(m_clicked && (m_clicked == now || now->isAncestorOf(m_clicked) ||
                                                    m_clicked->isAncestorOf(now)));
            if ((reason == Qt::ActiveWindowFocusReason || notClicked) && !m_held && inForm &&
                inForm(watched)) {
                m_held = std::make_unique<Mod_Scroll::ViewHold>();
                QTimer::singleShot(0, this, [this] { m_held.reset(); });
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_clicked;
    bool m_pressing = false;
};

// The grid `w` belongs to, if any.
QWidget* enclosingGrid(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<grid::Spread*>(w))
            return w;
    return nullptr;
}

} // namespace

frmMain::frmMain()
{
    setObjectName("frmMain");
    setWindowTitle(QString::fromUtf8(Mod_Main::kProgramTitle));
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
    buildMenus();
    buildToolBar();
    Form_Load();
}

frmMain::~frmMain()
{
    // A window destroyed without closing still unloads what it shows.
    msCloseCurrent();
    Mod_Scroll::setScrollBars(nullptr, nullptr);
    Mod_Common::setStatusPanels(nullptr);
    if (Mod_Main::gMainForm == this)
        Mod_Main::gMainForm = nullptr;
}

void frmMain::installStartupHook()
{
    frmSplash::installStartupHooks();
    Mod_Main::startupHooks().createMainWindow = []() -> Mod_Main::IMainForm* {
        // Before any form: what the faces cannot draw is refused at every box,
        // and every box left reads from its start.
        report::installFaces();
        forms::showStartOnceLeft();
        input::leaveOpenListsWithTheirPick();
        forms::endEditsBeforeClicks();
        shell::installJobsBridge();
        shell::jobServices().finishInterruptedNewJob();
        auto* w = new frmMain;
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        w->show();
        return w;
    };
}

void frmMain::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName("frmMainClient");
    setCentralWidget(m_client);

    m_top = strip(m_client, "picToolBarBase");
    m_toolBar = new QToolBar(m_top);
    m_toolBar->setObjectName("tlbToolBar");
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    auto label = [this](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), m_top);
        l->setObjectName(name);
        return l;
    };
    auto box = [this](const char* name) {
        auto* t = new QLineEdit(m_top);
        t->setObjectName(name);
        return t;
    };
    m_lblEnterprise = label("lblEnterPrise", "事業名");
    m_txtEnterprise = box("txtEnterprise");
    m_lblConstruction = label("lblConstruction", "工事名");
    m_txtConstruction = box("txtConstruction");
    m_lblBureau = label("lblBureau", "部　局");
    m_txtBureau = box("txtBureau");

    m_treeBase = strip(m_client, "picTreeBase");
    m_tabs = new QTabBar(m_treeBase);
    m_tabs->setObjectName("tabReportTree");
    for (const char* t : {"全体", "出来形", "品質", "その他"})
        m_tabs->addTab(QString::fromUtf8(t));
    m_tree = new shell::TreeView(m_treeBase);
    m_tree->setObjectName("treReportTree");
    m_tree->setImageList(shell::reportTreeImages());
    // A sheet's name longer than the panel is not shortened: the tree
    // scrolls sideways to it.
    forms::scrollSideways(*m_tree);
    m_treeClose = new QPushButton(QStringLiteral("Ｘ"), m_treeBase);
    m_treeClose->setObjectName("cmdTreeClose");
    m_treeClose->setFixedSize(px(300), px(300));
    auto* handle = new SplitterHandle(m_treeBase);
    handle->setObjectName("imgSplitter");
    handle->setCursor(Qt::SplitHCursor);
    handle->pressed = [this](const QPoint& p) { onSplitterPress(p); };
    handle->moved = [this](const QPoint& p) { onSplitterMove(p); };
    handle->released = [this](const QPoint& p) { onSplitterRelease(p); };
    m_splitter = handle;
    // The handle is a picture along the panel's edge: the close button at
    // the end of the tab row lies over its top and takes its clicks whole.
    m_treeClose->raise();
    for (QWidget** bar : {&m_dragBar, &m_dragBar2}) {
        *bar = new QWidget(m_client);
        (*bar)->setAutoFillBackground(true);
        (*bar)->setPalette(QPalette(QColor(128, 128, 128)));
        (*bar)->hide();
    }
    m_dragBar->setObjectName("picSplitter");
    m_dragBar2->setObjectName("picSplitter2");

    m_mdi = new QMdiArea(m_client);
    m_mdi->setObjectName("mdiWorkArea");
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_vStrip = strip(m_client, "picVScroll");
    // The work area's bars keep a small thumb over any range: see
    // forms::ScrollBar.
    m_vsb = new forms::ScrollBar(Qt::Vertical, m_vStrip);
    m_vsb->setObjectName("vsbForm");
    m_hStrip = strip(m_client, "picHScroll");
    m_hsb = new forms::ScrollBar(Qt::Horizontal, m_hStrip);
    m_hsb->setObjectName("hsbForm");
    m_status = new QStatusBar(m_hStrip);
    m_status->setObjectName("staStatusBar");
    m_status->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(m_status);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setMinimumWidth(px(i == 3 ? 1800 : 2200));
        m_status->addWidget(m_panels[i], i == 3 ? 0 : 1);
    }
    // The bar keeps a gap above its panels for a separating line; in the
    // strip's fixed height the panels need it for their line of text.
    if (auto* bar = qobject_cast<QBoxLayout*>(m_status->layout()); bar && bar->count() > 0)
        if (QSpacerItem* gap = bar->itemAt(0)->spacerItem())
            gap->changeSize(0, 0);
    Mod_Scroll::setScrollBars(m_hsb, m_vsb);
    // Entry forms show their tolerance limits in panels 1-3.
    Mod_Common::setStatusPanels([this](int panel, const std::string& text) {
        setPanelText(panel, QString::fromStdString(text));
    });

    connect(m_tree, &shell::TreeView::NodeClick, this, &frmMain::onNodeClick);
    connect(m_tree, &shell::TreeView::Expand, this, [this](shell::TreeNode* n) {
        if (m_ready)
            mod_ReportTree::gsSaveExpandedState(2, *n);
    });
    connect(m_tree, &shell::TreeView::Collapse, this, [this](shell::TreeNode* n) {
        if (m_ready)
            mod_ReportTree::gsSaveExpandedState(2, *n);
    });
    connect(m_tree, &shell::TreeView::MouseUp, this, &frmMain::onTreeMouseUp);
    // A tab chosen by the left button, by the arrow keys or by the wheel sets
    // the filter; another button chooses no tab and so changes nothing.
    auto* pressed = new PressedButton(m_tabs);
    m_tabs->installEventFilter(pressed);
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this, pressed](int index) {
        if (pressed->button == Qt::LeftButton)
            onTabClick(index);
    });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index != gTreeFilter)
            onTabClick(index);
    });
    connect(m_treeClose, &QPushButton::clicked, this, [this] {
        setTreeVisible(false);
        item("mnuViewReportTree")->setChecked(false);
        msResizeControls();
    });
    connect(m_hsb, &QScrollBar::valueChanged, this, &frmMain::onScroll);
    connect(m_vsb, &QScrollBar::valueChanged, this, &frmMain::onScroll);
    // Enter on a node takes the keyboard into its sheet.
    connect(m_tree, &QAbstractItemView::activated, this, [this] { onNodeEnter(); });
    // The wheel over the work area scrolls it: what reaches the work area is
    // what no grid or list under the mouse scrolled itself.
    auto* wheel = new WheelToBars(m_mdi->viewport(), m_vsb, m_hsb);
    m_mdi->viewport()->installEventFilter(wheel);
    // The active cell of the shown form's grid that has the keys, moved by
    // Tab, Enter, the arrows or a form's own step, comes into the work
    // area's view by the least scroll; a form being shown keeps its place.
    grid::Spread::setActiveCellShower([self = QPointer<frmMain>(this)](grid::Spread& g) {
        if (self && !self->m_showingForm && !Mod_Scroll::viewHeld() && self->m_formWindow &&
            self->m_formWindow->isAncestorOf(&g))
            self->msShowGridCell(&g);
    });
    // A grid of the shown form that takes the keyboard brings its active
    // cell into the work area's view, once the form's own focus handling
    // has placed it.
    auto* focusReason = new FocusReason(this);
    focusReason->inForm = [this](QObject* o) {
        auto* w = qobject_cast<QWidget*>(o);
        return w && m_formWindow && m_formWindow->isAncestorOf(w);
    };
    qApp->installEventFilter(focusReason);
    connect(qApp, &QApplication::focusChanged, this, [this, focusReason](QWidget* old, QWidget* now) {
        QWidget* grid = enclosingGrid(now);
        // A box of the form the keys reach from another control of the form
        // (Tab, Shift+Tab, a form's Enter) comes into the work area's view,
        // by the least scroll, once the form's own focus handling has run.
        const Qt::FocusReason why = focusReason->reason;
        if (!grid && now && old && m_formWindow && m_formWindow->isAncestorOf(now) &&
            m_formWindow->isAncestorOf(old) && !m_showingForm && !Mod_Scroll::viewHeld() &&
            (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::OtherFocusReason)) {
            QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(now)] {
                if (w && w->hasFocus())
                    msShowControl(w);
            });
            return;
        }
        if (!grid || grid == enclosingGrid(old) || !m_formWindow || !m_formWindow->isAncestorOf(grid))
            return;
        // A form opens at the work area's top left: the keyboard it takes
        // while it is shown, or from the tree, moves nothing.
        if (m_showingForm || (old && !m_formWindow->isAncestorOf(old)) ||
            focusReason->reason == Qt::ActiveWindowFocusReason)
            return;
        QTimer::singleShot(0, this, [this, g = QPointer<QWidget>(grid)] {
            if (g)
                msShowGridCell(g);
        });
    });
}

QAction* frmMain::addItem(QMenu* menu, const char* name, const char* caption,
                          const QKeySequence& key)
{
    QAction* a;
    if (std::string(caption) == "-") {
        a = menu->addSeparator();
    } else {
        a = menu->addAction(QString::fromUtf8(caption));
        if (!key.isEmpty())
            a->setShortcut(key);
    }
    a->setObjectName(name);
    m_items[name] = a;
    return a;
}

QAction* frmMain::item(const char* name) const
{
    const auto it = m_items.find(name);
    return it == m_items.end() ? nullptr : it->second;
}

void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto menu = [&](const char* name, const char* caption) {
        QMenu* m = bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    QMenu* file = menu("menyFile", "ファイル(&F)");
    addItem(file, "mnuFileNew", "新規工事(&N)", QKeySequence("Ctrl+N"));
    addItem(file, "mnuFileOpen", "工事を開く(&O)...", QKeySequence("Ctrl+O"));
    addItem(file, "mnuFileClose", "工事を閉じる(&C)");
    addItem(file, "mnuFileDelete", "工事/事業の削除(&L)", QKeySequence("Ctrl+R"));
    addItem(file, "mnuFileProperties", "工事情報(&I)", QKeySequence("Ctrl+I"));
    addItem(file, "mnuFileBar0", "-");
    addItem(file, "mnuFileImport", "インポート(&M)");
    addItem(file, "mnuFileExport", "エクスポート(&E)");
    addItem(file, "mnuFileBar1", "-");
    addItem(file, "mnuFileOutput", "ファイル出力(&F)");
    addItem(file, "mnuFileBar2", "-");
    addItem(file, "mnuFilePrintPreview", "印刷プレビュー(&V)");
    addItem(file, "mnuFileContinuationPrint", "連続印刷(&R)");
    addItem(file, "mnuFilePrint", "印刷(&P)", QKeySequence("Ctrl+P"));
    addItem(file, "mnuFileBar3", "-");
    addItem(file, "mnuFileEnd", "ｱﾌﾟﾘｹｰｼｮﾝの終了(X)");

    QMenu* edit = menu("mnuEdit", "編集(&E)");
    addItem(edit, "mnuEditCut", "切り取り(&T)");
    addItem(edit, "mnuEditCopy", "ｺﾋﾟｰ(&C)");
    addItem(edit, "mnuEditPaste", "貼り付け(&P)");
    addItem(edit, "mnuEditBar0", "-");
    addItem(edit, "mnuEditAddReport", "レポート追加選択(&S)", QKeySequence("Ctrl+Ins"));
    addItem(edit, "mnuEditAddReport_Single", "レポート追加(&A)");
    addItem(edit, "mnuEditDelReport", "レポート削除(&D)");

    QMenu* view = menu("mnuView", "表示(&V)");
    addItem(view, "mnuViewToolBar", "ﾂｰﾙ ﾊﾞｰ(&T)");
    addItem(view, "mnuViewStatusBar", "ｽﾃｰﾀｽ ﾊﾞｰ(&B)");
    addItem(view, "mnuEditBar2", "-");
    addItem(view, "mnuViewReportTree", "レポートツリー(&R)");

    QMenu* tool = menu("mnuTool", "ﾂｰﾙ(&T)");
    addItem(tool, "mnuToolPictureView", "写真参照(&P)");
    addItem(tool, "mnuToolDrawView", "豆図変更(&M)");
    addItem(tool, "mnuToolBar1", "-");
    addItem(tool, "mnuToolDbMain", "写真ﾃﾞｰﾀﾍﾞｰｽ(&D)");
    addItem(tool, "mnuToolImageManager", "ｴｸｽﾌﾟﾛｰﾗｰ(&E)");
    addItem(tool, "mnuToolBar3", "-");
    QMenu* backup = tool->addMenu(QStringLiteral("バックアップ作成"));
    backup->setObjectName("mnuParentBackUp");
    m_items["mnuParentBackUp"] = backup->menuAction();
    addItem(backup, "mnuToolBackup", "バックアップ作成(&B)", QKeySequence("F8"));
    addItem(backup, "mnuToolSelectBackup", "工事バックアップ作成");
    QMenu* restore = tool->addMenu(QStringLiteral("バックアップ回復"));
    restore->setObjectName("mnuParentRicovery");
    m_items["mnuParentRicovery"] = restore->menuAction();
    addItem(restore, "mnuToolRicovery", "バックアップ回復(&R)");
    addItem(restore, "mnuToolSelectRicovery", "工事バックアップ回復");
    addItem(tool, "mnuToolBar2", "-");
    addItem(tool, "mnuToolMaster", "ﾏｽﾀｰﾒﾝﾃﾅﾝｽ");
    addItem(tool, "menuToolBar3", "-");
    addItem(tool, "mnuToolCompany", "請負会社情報(&C)");
    addItem(tool, "mnuToolSubCompany", "下請会社情報(&S)");
    addItem(tool, "mnuToolsOptions", "ｵﾌﾟｼｮﾝ設定(&O)");
    addItem(tool, "menuToolBar4", "-");
    QMenu* move = tool->addMenu(QStringLiteral("セル移動方向"));
    move->setObjectName("mnuToolMove");
    m_items["mnuToolMove"] = move->menuAction();
    addItem(move, "mnuToolMoveEnter", "そのまま", QKeySequence("F9"));
    addItem(move, "mnuToolMoveRight", "右へ", QKeySequence("F12"));
    addItem(move, "mnuToolMoveDown", "下へ", QKeySequence("F11"));

    QMenu* help = menu("mnuHelp", "ﾍﾙﾌﾟ(&H)");
    addItem(help, "mnuHelpOpen", "公共工事ﾍﾞﾙｶﾝVer6.2のヘルプ(&C)");
    addItem(help, "mnuHelpBar0", "-");
    addItem(help, "mnuHelpAbout", "公共工事ﾍﾞﾙｶﾝVer6.2のﾊﾞｰｼﾞｮﾝ情報(&A)");

    m_popup = new QMenu(QStringLiteral("PopUp"), this);
    m_popup->setObjectName("mnuPopup");
    addItem(m_popup, "mnuPopupCut", "切り取り(&T)");
    addItem(m_popup, "mnuPopupCopy", "コピー(&C)");
    addItem(m_popup, "mnuPopupPaste", "貼り付け(&P)");
    addItem(m_popup, "mnuPopupDelete", "削除(&D)");
    addItem(m_popup, "mnuPopupBar0", "-");
    addItem(m_popup, "mnuPopupMoveEnter", "セル移動　そのまま");
    addItem(m_popup, "mnuPopupMoveRight", "セル移動　右へ");
    addItem(m_popup, "mnuPopupMoveDown", "セル移動　下へ");

    m_popupTree = new QMenu(QStringLiteral("TreePopUp"), this);
    m_popupTree->setObjectName("mnuPopupTree");
    addItem(m_popupTree, "menuPopupTreeNameChange", "名称変更");
    addItem(m_popupTree, "mnuTreeBar0", "-");
    addItem(m_popupTree, "menuPopupCompletion", "完了ﾁｪｯｸ");
    addItem(m_popupTree, "mnuTreeBar1", "-");
    addItem(m_popupTree, "menuPopupReportAdd", "レポート追加");
    addItem(m_popupTree, "menuPopupReportDel", "レポート削除");

    for (const char* name : {"mnuViewToolBar", "mnuViewStatusBar", "mnuViewReportTree"})
        item(name)->setCheckable(true);

    auto on = [this](const char* name, auto fn) {
        connect(item(name), &QAction::triggered, this, fn);
    };
    on("mnuFileEnd", [this] { close(); });
    on("mnuFilePrintPreview", [this] {
        if (!mfNoJob())
            msReportOutput(shell::omPreview);
    });
    on("mnuViewToolBar", [this] { setToolBarVisible(item("mnuViewToolBar")->isChecked()); });
    on("mnuViewStatusBar", [this] { setStatusBarVisible(item("mnuViewStatusBar")->isChecked()); });
    on("mnuViewReportTree", [this] {
        setTreeVisible(item("mnuViewReportTree")->isChecked());
        msResizeControls();
    });
    for (const char* name : {"mnuEditCut", "mnuPopupCut"})
        on(name, [this] { msSendKeysAfterMenu(Qt::Key_X, Qt::ControlModifier); });
    for (const char* name : {"mnuEditCopy", "mnuPopupCopy"})
        on(name, [this] { msSendKeysAfterMenu(Qt::Key_C, Qt::ControlModifier); });
    for (const char* name : {"mnuEditPaste", "mnuPopupPaste"})
        on(name, [this] { msSendKeysAfterMenu(Qt::Key_V, Qt::ControlModifier); });
    on("mnuPopupDelete", [this] { msSendKeysAfterMenu(Qt::Key_Delete, Qt::NoModifier); });
    for (const char* name : {"mnuToolMoveEnter", "mnuPopupMoveEnter"})
        on(name, [this] { msSetMoveMode(0); });
    for (const char* name : {"mnuToolMoveRight", "mnuPopupMoveRight"})
        on(name, [this] { msSetMoveMode(5); });
    for (const char* name : {"mnuToolMoveDown", "mnuPopupMoveDown"})
        on(name, [this] { msSetMoveMode(2); });
    MainCommands::connectMenus(*this);
}

const std::vector<frmMain::ToolButton>& frmMain::toolButtons()
{
    // Pictures by their standard icon names; no standard name fits the
    // report tree, so its button keeps the drawn character.
    static const std::vector<ToolButton> buttons = {
        {"New", "新規", "mnuFileNew", "document-new"},
        {"Open", "開く", "mnuFileOpen", "document-open"},
        {"Close", "閉じる", "mnuFileClose", "window-close"},
        {"Cut", "カット", "mnuPopupCut", "edit-cut"},
        {"Copy", "コピー", "mnuPopupCopy", "edit-copy"},
        {"Paste", "ペースト", "mnuPopupPaste", "edit-paste"},
        {"Form", "入力", nullptr, "x-office-spreadsheet"},
        {"PreView", "ﾌﾟﾚﾋﾞｭｰ", "mnuFilePrintPreview", "document-print-preview"},
        {"Print", "印刷", "mnuFilePrint", "document-print"},
        {"TreeView", "ﾚﾎﾟｰﾄﾂﾘｰ", nullptr, nullptr},
        {"PicView", "写真参照", "mnuToolPictureView", "image-x-generic"},
    };
    return buttons;
}

void frmMain::buildToolBar()
{
    for (const ToolButton& b : toolButtons()) {
        const QString caption = QString::fromUtf8(b.caption);
        QAction* a = m_toolBar->addAction(toolImage(b.themeIcon, caption), caption);
        a->setObjectName(b.key);
        if (b.sameAs) {
            QAction* target = item(b.sameAs);
            connect(a, &QAction::triggered, target, &QAction::trigger);
        }
    }
    connect(m_toolBar->findChild<QAction*>("Form"), &QAction::triggered, this,
            [this] { msChangeReport(); });
    connect(m_toolBar->findChild<QAction*>("TreeView"), &QAction::triggered, this,
            [this] { item("mnuViewReportTree")->trigger(); });
}

void frmMain::Form_Load()
{
    const Placement placement = storedPlacement();
    move(px(placement.left), px(placement.top));
    resize(px(placement.width), px(placement.height));

    m_ready = true;
    m_top->show();
    m_treeBase->show();
    m_treeWidth = 4000;
    m_tree->setCheckBoxes(false);
    m_dragging = false;
    m_dragBar->hide();
    m_dragBar2->hide();
    msResizeControls();

    msCloseJob();
    msSetMenuState();
    for (const char* name : {"mnuViewReportTree", "mnuViewStatusBar", "mnuViewToolBar"})
        item(name)->setChecked(true);
    for (QLineEdit* box : {m_txtEnterprise, m_txtConstruction, m_txtBureau})
        box->setReadOnly(true);
    msShowJobLabels();
    msShowMoveMode();
    msOpenLastJob();
    if (!mfPrinterReady())
        forms::gfMsgWarning("印刷する前に、プリンターをインストールする必要があります。",
                            "プリンターエラー");
}

void frmMain::msSetReady(bool ready)
{
    m_ready = ready;
    setEnabled(ready);
    if (ready)
        QApplication::restoreOverrideCursor();
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

bool frmMain::mfNoJob() const
{
    return Mod_Main::gConRecNo <= 0;
}

bool frmMain::mfPrinterReady() const
{
    return Mod_Reports::gfPrinterExists();
}

void frmMain::msShowJobLabels()
{
    m_txtEnterprise->setText(QString::fromStdString(Mod_Main::gEntName));
    m_txtConstruction->setText(QString::fromStdString(Mod_Main::gConName));
    m_txtBureau->setText(QString::fromStdString(Mod_Main::gBukyokuName));
}

void frmMain::msCloseJob()
{
    mod_ReportTree::gsInitReportList(1);
    mod_ReportTree::gsInitReportList(2);
    m_tree->Clear();
    gTreeFilter = 0;
    gReportKey.clear();
    Mod_Main::gEntRecNo = Mod_Main::gConRecNo = -1;
    Mod_Main::gBukyokuCode = -1;
    Mod_Main::gPicEntRecNo = Mod_Main::gPicConRecNo = -1;
    Mod_Main::gEntName.clear();
    Mod_Main::gConName.clear();
    Mod_Main::gBukyokuName.clear();
    Mod_Main::gPicEntName.clear();
    Mod_Main::gPicConName.clear();
    msCloseCurrent(true);
}

void frmMain::msOpenLastJob()
{
    shell::IJobServices& jobs = shell::jobServices();
    auto reset = [this] {
        Mod_Main::gEntName.clear();
        Mod_Main::gConName.clear();
        Mod_Main::gEntRecNo = -1;
        Mod_Main::gConRecNo = -1;
        msSetMenuState();
    };
    Mod_Main::gEntRecNo = storedNumber("EnterpriseRecNo", 0);
    Mod_Main::gConRecNo = storedNumber("ConstructionRecNo", 0);
    Mod_Main::gEntName = jobs.gfGetEnterpriseName(Mod_Main::gEntRecNo);
    if (Mod_Main::gEntName.empty())
        return reset();
    Mod_Main::gConName = jobs.gfGetConstructionName(Mod_Main::gConRecNo);
    if (Mod_Main::gConName.empty() || mfNoJob())
        return reset();
    if (jobs.gfOpenConstruction(Mod_Main::gEntName, Mod_Main::gEntRecNo, Mod_Main::gConName,
                                Mod_Main::gConRecNo) != 0)
        return reset();
    msSetMenuState();
    msShowJobTree();
}

void frmMain::msSaveLastJob()
{
    store("EnterpriseRecNo", Mod_Main::gEntRecNo);
    store("ConstructionRecNo", Mod_Main::gConRecNo);
}

void frmMain::msSetMenuState()
{
    item("mnuToolDbMain")->setEnabled(Mod_Main::gPhotoLinked);
    const bool job = !mfNoJob();
    for (const char* name :
         {"mnuFileClose", "mnuFileProperties", "mnuFileImport", "mnuFileExport", "mnuFileOutput",
          "mnuFilePrintPreview", "mnuFileContinuationPrint", "mnuFilePrint", "mnuEditAddReport",
          "mnuEditAddReport_Single", "mnuEditDelReport"})
        item(name)->setEnabled(job);
    const bool pictures = job && !Mod_Main::gPhotoPicPath.empty() && Mod_Main::gPicConRecNo >= 1;
    item("mnuToolPictureView")->setEnabled(pictures);
    m_toolBar->findChild<QAction*>("PicView")->setEnabled(pictures);
    const bool printer = mfPrinterReady();
    item("mnuFileContinuationPrint")->setEnabled(printer);
    item("mnuFilePrint")->setEnabled(printer);
    m_toolBar->findChild<QAction*>("Print")->setEnabled(printer);
}

void frmMain::msShowMoveMode()
{
    QString text = QStringLiteral("移動方向:");
    switch (Mod_Main::gEnterMode) {
    case 0:
        text += QStringLiteral("そのまま");
        break;
    case 2:
        text += QStringLiteral("下");
        break;
    case 5:
        text += QStringLiteral("右");
        break;
    default:
        break;
    }
    setPanelText(4, text);
}

void frmMain::msSetMoveMode(long mode)
{
    using namespace Mod_Main;
    gEnterMode = mode;
    Mod_Registry::gfSaveOptions(gImportPath, gExportPath, gBackupPath, gEnterMode, gDxfRelease,
                                gCadExePath, gHeronDialog, gLinkCadType);
    msShowMoveMode();
}

// The keystroke goes to the focused control, which does the edit itself.
void frmMain::msSendKeys(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void frmMain::msSendKeysAfterMenu(int key, Qt::KeyboardModifiers modifiers)
{
    forms::whenKeyboardBack(*this, this, [this, key, modifiers] { msSendKeys(key, modifiers); });
}

QString frmMain::panelText(int panel) const
{
    return panel >= 1 && panel <= 4 ? m_panels[panel - 1]->text() : QString();
}

void frmMain::setPanelText(int panel, const QString& text)
{
    if (panel >= 1 && panel <= 4)
        m_panels[panel - 1]->setText(text);
}

void frmMain::gsClearStatusBar()
{
    Mod_Common::gsClearStatusBar();
}

// --- layout -----------------------------------------------------------------

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized())
        return;
    if (!isMaximized() && !isFullScreen()) {
        const int minW = px(kMinWidth), minH = px(kMinHeight);
        if (width() < minW || height() < minH) {
            resize(std::max(width(), minW), std::max(height(), minH));
            return; // the resize comes back here
        }
    }
    msResizeControls();
    if (m_hsb->isVisible() && m_vsb->isVisible())
        Mod_Scroll::gsShowScrollBars();
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        msResizeControls();
}

void frmMain::msResizeControls()
{
    const long clientW = tw(m_client->width());
    const long clientH = tw(m_client->height());
    const bool treeShown = !m_treeBase->isHidden();
    const bool toolBarShown = !m_toolBar->isHidden();
    const bool statusShown = !m_status->isHidden();
    m_topStrip = (toolBarShown ? 675 : 0) + 375;
    m_bottomStrip = statusShown ? 515 : 240;

    const long areaW = clientW - kRightStrip - (treeShown ? m_treeWidth : 0);
    const long areaH = clientH - m_topStrip - m_bottomStrip;
    Mod_Scroll::gsSetScrollClient(areaW, areaH);
    if (m_treeWidth < 4000)
        m_treeWidth = 4000;

    // Top strip: the tool bar above the job row.
    m_top->setGeometry(0, 0, m_client->width(), px(m_topStrip));
    m_toolBar->setGeometry(0, 0, m_client->width(), px(675));
    const long rowTop = toolBarShown ? 675 : 0;
    const int w3 = std::max(0, (m_client->width() - px(3 * 700 + 4 * 80)) / 3);
    int x = px(80);
    for (auto [lbl, box] : {std::pair{m_lblEnterprise, m_txtEnterprise},
                            {m_lblConstruction, m_txtConstruction},
                            {m_lblBureau, m_txtBureau}}) {
        lbl->setGeometry(x, px(rowTop + 80), px(700), px(255));
        box->setGeometry(x + px(700), px(rowTop), box == m_txtBureau ? w3 / 2 : w3 + w3 / 4,
                         px(330));
        x += px(700) + box->width() + px(80);
    }

    // Tree panel; sizes that would be negative are skipped.
    const int treeTop = px(m_topStrip);
    const int areaHpx = std::max(0, px(areaH));
    m_treeBase->setGeometry(0, treeTop, px(m_treeWidth), areaHpx);
    m_splitter->setGeometry(px(m_treeWidth - kSplitterWidth), 0, px(kSplitterWidth), areaHpx);
    const long tabW = m_treeWidth - 160, tabH = areaH - 160;
    if (tabW >= 0 && tabH >= 0) {
        // The close button sits at the right end of the tab row, beside the
        // tabs rather than over the last of them.
        m_tabs->setGeometry(px(80), px(80), std::max(0, px(tabW) - m_treeClose->width()),
                            px(400));
        if (tabH - 480 >= 0)
            m_tree->setGeometry(px(80 + 80), px(80 + 400), px(tabW - 160), px(tabH - 480));
        m_treeClose->move(px(80 + tabW) - m_treeClose->width(), 0);
    }

    // Work area and the two scroll strips.
    const int areaLeft = treeShown ? px(m_treeWidth) : 0;
    if (areaW >= 0 && areaH >= 0)
        m_mdi->setGeometry(areaLeft, treeTop, px(areaW), px(areaH));
    m_vStrip->setGeometry(m_client->width() - px(kRightStrip), treeTop, px(kRightStrip), areaHpx);
    m_vsb->setGeometry(0, 0, px(kRightStrip), areaHpx);
    m_hStrip->setGeometry(0, m_client->height() - px(m_bottomStrip), m_client->width(),
                          px(m_bottomStrip));
    msResizeBottomStrip();
    if (m_formWindow)
        msSetScrollArea();
}

void frmMain::msResizeBottomStrip()
{
    const int left = m_treeBase->isHidden() ? 0 : px(m_treeWidth);
    const int width = std::max(0, m_hStrip->width() - left - m_vStrip->width());
    m_hsb->setGeometry(left, 0, width, px(240));
    m_status->setGeometry(0, px(240), m_hStrip->width(), px(m_bottomStrip - 240));
}

void frmMain::msSetScrollArea()
{
    const long areaW =
        tw(m_client->width()) - kRightStrip - (m_treeBase->isHidden() ? 0 : m_treeWidth);
    const long areaH = tw(m_client->height()) - m_topStrip - m_bottomStrip;
    Mod_Scroll::gsSetScrollClient(areaW, areaH);
    if (Mod_SelectObject::gCurForm) {
        QWidget* f = Mod_SelectObject::gCurForm->form();
        Mod_Scroll::gsSetScrollForm(tw(f->width()), tw(f->height()));
    }
}

void frmMain::onScroll()
{
    if (!Mod_SelectObject::gCurForm && !Mod_SelectObject::gCurReport)
        return;
    QMdiSubWindow* child = m_formWindow;
    if (!child)
        return;
    child->move(-px(m_hsb->value()), -px(m_vsb->value()));
}

void frmMain::setToolBarVisible(bool visible)
{
    m_toolBar->setVisible(visible);
    msResizeControls();
}

void frmMain::setStatusBarVisible(bool visible)
{
    m_status->setVisible(visible);
    msResizeControls();
}

void frmMain::setTreeVisible(bool visible)
{
    m_treeBase->setVisible(visible);
}

void frmMain::onSplitterPress(const QPoint&)
{
    const QRect s = m_splitter->geometry();
    const int top = m_treeBase->y();
    m_dragBar->setGeometry(s.x(), top, s.width() / 2, s.height() * 3);
    m_dragBar2->setGeometry(s.x(), top, s.width() / 2, s.height() * 2);
    m_dragBar->show();
    m_dragBar2->show();
    m_dragBar->raise();
    m_dragBar2->raise();
    m_dragging = true;
    m_dragStartWidth = m_treeWidth;
}

void frmMain::onSplitterMove(const QPoint& pos)
{
    if (!m_dragging)
        return;
    const int x = m_splitter->x() + pos.x();
    m_dragBar->move(x, m_dragBar->y());
    m_dragBar2->move(x, m_dragBar2->y());
}

void frmMain::onSplitterRelease(const QPoint& pos)
{
    if (m_dragging) {
        m_treeWidth = m_dragStartWidth + tw(pos.x());
        msResizeControls();
        if (m_hsb->isVisible() && m_vsb->isVisible())
            Mod_Scroll::gsShowScrollBars();
    }
    m_dragBar->hide();
    m_dragBar2->hide();
    m_dragging = false;
}

// --- close ------------------------------------------------------------------

void frmMain::closeEvent(QCloseEvent* event)
{
    // The current form stores its data as it unloads; edits it cannot store
    // are discarded only when the user agrees, else the program goes on.
    if (!mfReleaseForm()) {
        event->ignore();
        return;
    }
    Mod_LaunchApp::gsCloseLaunchedApps();
    if (Mod_Main::startupHooks().closeSplash)
        Mod_Main::startupHooks().closeSplash();
    // Other windows go too. Closing one may delete others of the list (a
    // window that owns windows of its own), so each is looked at only while
    // it still exists.
    const QWidgetList list = QApplication::topLevelWidgets();
    std::vector<QPointer<QWidget>> windows(list.begin(), list.end());
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget* w = it->data();
        if (w && w != this && w->isVisible() && w->isWindow() && !qobject_cast<QMenu*>(w))
            w->close();
    }
    if (!isMinimized()) {
        store("MainLeft", tw(x()));
        store("MainTop", tw(y()));
        store("MainWidth", tw(width()));
        store("MainHeight", tw(height()));
    }
    msSaveLastJob();
    event->accept();
}
