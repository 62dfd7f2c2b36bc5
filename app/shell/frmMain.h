#pragma once

// The program's one MDI frame: the open job's names, its report tree with
// the sheet-group tabs, a work area that shows one entry form (or a report
// preview) at a time, the menus and tool bar that start every command, and
// the status bar. It owns the current form and report of the registry's
// slots and unloads them before it shows the next one.

#include "core/Mod_Main.h"
#include "shell/ISheetReport.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <map>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTabBar;
class QToolBar;

namespace forms {
class TreeView;
class TreeNode;
} // namespace forms
namespace shell {
using TreeView = forms::TreeView;
using TreeNode = forms::TreeNode;
} // namespace shell

class frmMain : public QMainWindow, public Mod_Main::IMainForm
{
    Q_OBJECT
public:
    // Creates the window and runs its load (placement, no job, menus, the
    // last job, the printer check). It is shown by the caller.
    frmMain();
    ~frmMain() override;

    // Makes the start-up create and show this window.
    static void installStartupHook();

    // The current sheet's tree key ("" none) and the job tree's sheet-group
    // filter (0 全体, 1 出来形, 2 品質, 3 その他). The registry's slots hold
    // the current form and report.
    static inline std::string gReportKey;
    static inline short gTreeFilter = 0;

    // IMainForm
    QWidget* window() override { return this; }
    void gsRefreshForm() override;

    // Reloads the job's node list and tree and selects the current node.
    void gsFileReOpen() override;
    // The output road of the current node; the window itself asks only for
    // a preview, the print and PDF dialogs for the other modes. The texts
    // it prints cut are told when it ends, unless `tellCuts` is off (a
    // preview built again, whose cuts were told when it first opened).
    void msReportOutput(long mode, bool tellCuts = true);
    // The current sheet's form is shown again; false when the form shown
    // could not be left (its edits not stored, or the user chose to stay).
    bool msChangeReport();
    // Back to no open job: lists, tree, current sheet and open-job values.
    void msCloseJob();
    // Lets the current form go before the job or the program closes: true
    // when it stored its edits, or when the user agreed to discard edits
    // it could not store.
    bool mfReleaseForm();
    // Ends what the user is still typing in the current form as leaving the
    // cell does, so it is checked and stored: false when a check spoke
    // meanwhile (a value refused, a write failed), and whatever was asked
    // for then stops.
    bool mfEndFormEdit();
    // Ends what the user is typing, where every place's edit ends, before a
    // command that opens a window over the sheet or acts beside it: false
    // when refused, the refused place keeping the keys, and the command
    // stops. The keys stay where they are.
    bool mfEndEditHere();
    // Applies the enable rule of the menus and tool bar.
    void msSetMenuState();

    // Status-bar panels 1 to 4.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    void gsClearStatusBar();

    // The tool bar's buttons in their order: key, caption, the menu item whose
    // action the button runs (nullptr: its own), and the standard icon name
    // of its picture (nullptr: a drawn character).
    struct ToolButton
    {
        const char* key;
        const char* caption;
        const char* sameAs;
        const char* themeIcon;
    };
    static const std::vector<ToolButton>& toolButtons();

    bool isReady() const { return m_ready; }
    QMdiArea* workArea() const { return m_mdi; }
    shell::TreeView* reportTree() const { return m_tree; }
    QMdiSubWindow* currentFormWindow() const { return m_formWindow; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The tree, job and tool commands (MainCommands.cpp) use the road.
    friend class MainCommands;

    void buildControls();
    void buildMenus();
    void buildToolBar();
    QAction* addItem(QMenu* menu, const char* name, const char* caption,
                     const QKeySequence& key = {});

    void Form_Load();
    void msSetReady(bool ready);
    void msResizeControls();
    void msSetScrollArea();
    void msResizeBottomStrip();
    void msShowJobLabels();
    bool mfNoJob() const;
    bool mfPrinterReady() const;
    void msOpenLastJob();
    void msSaveLastJob();
    void msShowMoveMode();
    void msSetMoveMode(long mode);
    void msSendKeys(int key, Qt::KeyboardModifiers modifiers);
    // The same for a menu's item, once the window has the keyboard back
    // from the menu.
    void msSendKeysAfterMenu(int key, Qt::KeyboardModifiers modifiers);

    // The sheet display road; false when the form shown could not be left.
    bool msShowForm();
    // False (and the form kept) when the form could not store its edits,
    // unless `discard` lets it go without storing.
    bool msCloseCurrent(bool discard = false);
    // Values the current form keeps for a full disk: written, or still
    // refused and, at the user's word, dropped or kept with the sheet shown.
    enum class KeptValues { Written, Dropped, Stay };
    KeptValues mfWriteKeptValues();
    // The current form could not store what it holds: the user decides
    // whether it goes without them (true), naming them.
    bool mfLeaveUnsaved();
    std::string programTitle() const;
    void msReselectNode();
    void msSelectChecklist();
    void msShowJobTree();

    void onNodeClick(shell::TreeNode* node);
    void onNodeEnter();
    // The shown form takes the keyboard (the control it last had, else its
    // first), unless it has it already.
    void msFocusForm();
    // The work area scrolls the active cell of the grid that just took the
    // keyboard (`grid`, a grid::Spread of the shown form) into view.
    void msShowGridCell(QWidget* grid);
    // Brings a control of the shown form into the work area's view.
    void msShowControl(QWidget* control);
    // Whether the work area shows the control (a grid: its first cells).
    bool mfInView(QWidget* control) const;
    void onTabClick(int index);
    void onTreeMouseUp(Qt::MouseButton button, const QPoint& pos);
    void onSplitterPress(const QPoint& pos);
    void onSplitterMove(const QPoint& pos);
    void onSplitterRelease(const QPoint& pos);
    void onScroll();

    void setToolBarVisible(bool visible);
    void setStatusBarVisible(bool visible);
    void setTreeVisible(bool visible);
    QAction* item(const char* name) const;

    // Private state of the window.
    bool m_ready = true;
    bool m_dragging = false;
    // The last close of the current form asked about values the disk refused.
    bool m_keptAsked = false;
    bool m_showingForm = false; // msShowForm is placing a form
    long m_dragStartWidth = 0;

    // Sizes in twips.
    long m_treeWidth = 4000;
    long m_topStrip = 675 + 375;
    long m_bottomStrip = 515;
    static constexpr long kRightStrip = 255;
    static constexpr long kSplitterWidth = 200;

    QWidget* m_client = nullptr;
    QWidget* m_top = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_lblEnterprise = nullptr;
    QLabel* m_lblConstruction = nullptr;
    QLabel* m_lblBureau = nullptr;
    QLineEdit* m_txtEnterprise = nullptr;
    QLineEdit* m_txtConstruction = nullptr;
    QLineEdit* m_txtBureau = nullptr;
    QWidget* m_treeBase = nullptr;
    QTabBar* m_tabs = nullptr;
    shell::TreeView* m_tree = nullptr;
    QPushButton* m_treeClose = nullptr;
    QWidget* m_splitter = nullptr;
    QWidget* m_dragBar = nullptr;
    QWidget* m_dragBar2 = nullptr;
    QWidget* m_vStrip = nullptr;
    QScrollBar* m_vsb = nullptr;
    QWidget* m_hStrip = nullptr;
    QScrollBar* m_hsb = nullptr;
    QStatusBar* m_status = nullptr;
    QLabel* m_panels[4] = {};
    QMdiArea* m_mdi = nullptr;
    QPointer<QMdiSubWindow> m_formWindow;
    std::string m_shownKey; // the node whose form is shown
    QMenu* m_popup = nullptr;
    QMenu* m_popupTree = nullptr;
    std::map<std::string, QAction*> m_items;
};
