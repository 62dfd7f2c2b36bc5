// The main window driven as a user drives it, offscreen: placement, the
// last job, the reset, tabs, menu rules, the sheet road with test sheets
// registered here, the tree pop-up, the cell-move mode, and a screenshot.

#include "forms/testing/MenuClicks.h"
#include "forms/testing/ItemClicks.h"
#include "ShellTestSupport.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Main.h"
#include "forms/ScriptedPrompter.h"
#include "forms/Twips.h"
#include "report/ReportPrinter.h"
#include "settings/Folders.h"
#include "settings/SettingStore.h"
#include "shell/JobServices.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "vb/Error.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace mod_ReportTree;
using shelltest::addJobNode;
using shelltest::Calls;
using shelltest::ScopedSheet;

namespace {

constexpr const char* kApp = "velkan";
constexpr const char* kSection = "Settings";

// One stored job: project 3 "県道事業", job 7 "県道改良工事".
class FakeJobs : public shell::IJobServices
{
public:
    // An empty name is how a missing project or job shows itself. Ids other than 3 and 7 therefore
    // stand for records deleted since they were stored.
    std::string gfGetEnterpriseName(long& ent) override { return ent == 3 ? "県道事業" : ""; }
    std::string gfGetConstructionName(long& con) override { return con == 7 ? "県道改良工事" : ""; }
    // Sets the globals a real opening would set and then loads the tree. The counter lets a test
    // prove that no opening was attempted.
    long gfOpenConstruction(std::string&, long& ent, std::string&, long& con) override
    {
        ++opens;
        Mod_Main::gBukyokuCode = 1;
        Mod_Main::gBukyokuName = "土木部";
        Mod_Main::gPicConRecNo = picConRecNo;
        return gfLoadReportTree(ent, con);
    }
    long gfLoadReportTree(long&, long&) override
    {
        // A job can be opened more than once in a test, and without this the nodes would pile up
        // with duplicate keys.
        msClearReportList();
        addJobNode("", "ROOT", "", tiFolder, 0, 0, 0, 0);
        addJobNode("ROOT", "A000", "工事提出書類確認表", tiSheet, 0, 1, 0, 0);
        // The number behind the sheet group is the node's record number, and the one after it is
        // the branch. They come back in the call log: A030-002 is stored with 4 and 2 and logs "4
        // 1 2", with page 1 in between.
        addJobNode("ROOT", "A010", "総括表", tiSheet, 1, 2);
        addJobNode("ROOT", "A030", "路盤工（舗装)", tiFolder, 1, 0, -2001);
        addJobNode("A030", "A030-001", "置換", tiSheet, 1, 3, 1);
        addJobNode("A030", "A030-002", "置換", tiSheet, 1, 4, 2); // same text as its sibling
        addJobNode("ROOT", "A150", "各種構造物", tiFolder, 1, 0, -2001); // no sketches chosen
        addJobNode("ROOT", "A160", "コンクリート 品質管理", tiSheet, 2, 5);
        addJobNode("ROOT", "B010", "施工体制台帳", tiSheet, 3, 6);
        // Runs after the nodes exist, because the lookup would otherwise give -1. Tests may
        // therefore name only keys from the list above, and must do so before the job is opened.
        for (const auto& [key, done] : complete)
            gReportNodes[gfFindReportNode(key)].入力完了 = done;
        return 0;
    }
    long gfUpdateReportTree() override { return 0; }

    int opens = 0;
    long picConRecNo = -1;
    std::map<std::string, bool> complete;
};

class MainWindow : public ::testing::Test
{
protected:
    // Folders, job services, printers and sheets are all in place before a window is built, since
    // the window reads the stored placement and job when it opens. The temporary folders keep the
    // tests away from the user's own settings.
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "velkan-main-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        settings::setFolders({(dir / "user").string(), (dir / "system").string()});
        shell::setJobServices(&jobs);
        report::setPrinterOverride(report::PrinterOverride{{"TestPrinter"}, "TestPrinter", {}});
        Mod_Main::gPhotoLinked = false;
        Mod_Main::gPhotoPicPath.clear();
        // Mode 5 is the one the status bar shows as moving right. It is set here because the
        // global would otherwise carry over from an earlier test.
        Mod_Main::gEnterMode = 5;
        for (const char* code : {"A000", "A010", "A030", "A160", "B010"})
            sheets.push_back(std::make_unique<ScopedSheet>(calls, code));
    }
    void TearDown() override
    {
        // The window goes first, while the sheets, the job services and the settings folders it
        // may still use are in place. The global hooks are withdrawn next, before the folder is
        // deleted.
        window.reset();
        sheets.clear();
        shell::setJobServices(nullptr);
        report::setPrinterOverride(std::nullopt);
        settings::setFolders({});
        std::filesystem::remove_all(dir);
        msClearReportList();
        msClearCatalogList();
    }

    void storeJob(const std::string& ent, const std::string& con)
    {
        settings::SaveSetting(kApp, kSection, "EnterpriseRecNo", ent);
        settings::SaveSetting(kApp, kSection, "ConstructionRecNo", con);
    }
    // The new window is built before the old one is destroyed by the assignment. A test that
    // reopens must therefore close() the first window beforehand if the new one is to read its
    // stored values.
    frmMain& open()
    {
        window = std::make_unique<frmMain>();
        window->show();
        return *window;
    }
    // A missing action fails the expectation but is still returned as null, so a misspelt name is
    // reported before the caller uses the pointer.
    QAction* action(const char* name) const
    {
        QAction* a = window->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // An ASSERT in a helper leaves the helper and not the test, so after a failed click the test
    // goes on with the former node still current.
    void clickNode(const std::string& key)
    {
        shell::TreeNode* node = window->reportTree()->node(key);
        ASSERT_NE(node, nullptr) << key;
        ASSERT_TRUE(formstest::clickItem(*window->reportTree(), node)) << key;
    }
    // Sends the release alone, without a press, because the tests need only the part that offers
    // the pop-up. The node must be in the tree, as its rectangle is taken unchecked.
    void rightClick(const std::string& key)
    {
        shell::TreeView* tree = window->reportTree();
        const QPoint pos = tree->visualItemRect(tree->node(key)).center();
        QMouseEvent release(QEvent::MouseButtonRelease, pos, tree->viewport()->mapToGlobal(pos),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &release);
    }
    // The form shown in the work area, by its object name; "" for none.
    std::string shownForm() const
    {
        QMdiSubWindow* w = window->currentFormWindow();
        return w && w->isVisible() && w->widget() ? w->widget()->objectName().toStdString() : "";
    }
    // The fallback text tells a value that was not stored from one stored as empty.
    std::string stored(const char* key) const
    {
        return settings::GetSetting(kApp, kSection, key, "(none)");
    }

    std::filesystem::path dir;
    FakeJobs jobs;
    Calls calls;
    std::vector<std::unique_ptr<ScopedSheet>> sheets;
    // The prompter answers message boxes in place of a user, and the scope installs it. The scope
    // is declared after the prompter it refers to, so it is destroyed first.
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    std::unique_ptr<frmMain> window;
};

} // namespace

// Settings hold twips, and 15 twips make a pixel here: 1500 becomes 100 and 12000 becomes 800. On
// closing the sum runs the other way, so a height of 660 is stored as 9900.
TEST_F(MainWindow, PlacementIsRestoredAndStoredUnlessMinimised)
{
    for (const auto& [key, value] : {std::pair{"MainLeft", "1500"},
                                     {"MainTop", "3000"},
                                     {"MainWidth", "12000"},
                                     {"MainHeight", "9000"}})
        settings::SaveSetting(kApp, kSection, key, value);
    frmMain& w = open();
    EXPECT_EQ(w.pos(), QPoint(100, 200));
    EXPECT_EQ(w.size(), QSize(800, 600));
    EXPECT_EQ(w.windowTitle(), "公共工事ベルカン");

    w.move(150, 75);
    w.resize(900, 660);
    w.close();
    EXPECT_EQ(stored("MainLeft"), "2250");
    EXPECT_EQ(stored("MainTop"), "1125");
    EXPECT_EQ(stored("MainWidth"), "13500");
    EXPECT_EQ(stored("MainHeight"), "9900");

    frmMain& again = open();
    EXPECT_EQ(again.size(), QSize(900, 660));
    // The resize to 700 by 500 would be stored as 10500 by 7500 if the minimised state were
    // ignored, so the old width proves that nothing was written.
    again.setWindowState(Qt::WindowMinimized);
    again.resize(700, 500);
    again.close();
    EXPECT_EQ(stored("MainWidth"), "13500") << "a minimised window stores nothing";
}

// Both stored sizes lie below the smallest allowed, 10111 by 6500 twips, and are raised to it.
// Left and top are not stored at all and take the default of 1000.
TEST_F(MainWindow, SmallStoredSizesAreRaisedAndDefaultsApply)
{
    settings::SaveSetting(kApp, kSection, "MainWidth", "8000");
    settings::SaveSetting(kApp, kSection, "MainHeight", "5000");
    frmMain& w = open();
    EXPECT_EQ(w.width(), forms::twipsToPixels(10111));
    EXPECT_EQ(w.height(), forms::twipsToPixels(6500));
    EXPECT_EQ(w.pos(), QPoint(forms::twipsToPixels(1000), forms::twipsToPixels(1000)));
}

// A placement value that is not a number once opened a window whose tool
// bar, job row and tree had no size until the user resized it.
TEST_F(MainWindow, AStoredPlacementThatIsNotANumberFallsBackToTheDefault)
{
    struct Row
    {
        const char* name;
        std::map<std::string, std::string> values;
    } rows[] = {
        {"width abc", {{"MainWidth", "abc"}}},
        {"height NaN", {{"MainHeight", "NaN"}}},
        {"left 1e309", {{"MainLeft", "1e309"}}},
        {"top blank", {{"MainTop", " "}}},
        {"width beyond a Long", {{"MainWidth", "99999999999"}}},
        {"width 0", {{"MainWidth", "0"}}},
        {"negative height", {{"MainHeight", "-6500"}}},
        {"all four",
         {{"MainLeft", "abc"}, {"MainTop", "NaN"}, {"MainWidth", "1e309"}, {"MainHeight", "x1"}}},
    };
    const QPoint defaultPos(forms::twipsToPixels(1000), forms::twipsToPixels(1000));
    const QSize defaultSize(forms::twipsToPixels(10111), forms::twipsToPixels(6500));
    for (const Row& r : rows) {
        // Four good values are written first, so each row spoils only what it names. The expected
        // result is still the complete default placement: one bad value discards the other three
        // as well.
        for (const auto& [key, value] : std::map<std::string, std::string>{
                 {"MainLeft", "1500"}, {"MainTop", "3000"}, {"MainWidth", "12000"},
                 {"MainHeight", "9000"}})
            settings::SaveSetting(kApp, kSection, key, value);
        for (const auto& [key, value] : r.values)
            settings::SaveSetting(kApp, kSection, key, value);
        frmMain& w = open();
        // Pending layout and resize events must run before the inner sizes mean anything.
        QApplication::processEvents();
        EXPECT_EQ(w.pos(), defaultPos) << r.name;
        EXPECT_EQ(w.size(), defaultSize) << r.name;
        auto* toolBar = w.findChild<QToolBar*>("tlbToolBar");
        // The remaining checks look at the children, because a correct outer size alone does not
        // show that the tool bar, job row and tree were laid out.
        EXPECT_EQ(toolBar->height(), forms::twipsToPixels(675)) << r.name;
        EXPECT_GT(toolBar->width(), defaultSize.width() / 2) << r.name;
        EXPECT_GT(w.findChild<QLineEdit*>("txtConstruction")->width(), 0) << r.name;
        EXPECT_GT(w.reportTree()->height(), 0) << r.name;
        EXPECT_GT(w.reportTree()->width(), 0) << r.name;
        EXPECT_GT(w.findChild<QTabBar*>("tabReportTree")->width(), 0) << r.name;
        window.reset();
    }
}

// The close button of the tree once covered the right end of the last tab.
TEST_F(MainWindow, TheTreeCloseButtonLeavesEveryTabClear)
{
    // Width 0 means the size the window opens with; the other two are set explicitly to see
    // whether the layout holds in wider windows.
    for (const int width : {0, 1000, 1400}) {
        frmMain& w = open();
        if (width)
            w.resize(width, 700);
        QApplication::processEvents();
        auto* tabs = w.findChild<QTabBar*>("tabReportTree");
        auto* close = w.findChild<QPushButton*>("cmdTreeClose");
        ASSERT_TRUE(close->isVisible());
        // The button and the tabs have different parents, so both rectangles are mapped to window
        // coordinates before they are compared.
        const QRect button(close->mapTo(&w, QPoint(0, 0)), close->size());
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab(tabs->mapTo(&w, tabs->tabRect(i).topLeft()), tabs->tabRect(i).size());
            EXPECT_FALSE(button.intersects(tab))
                << tabs->tabText(i).toStdString() << " at window width " << w.width();
            // A tab pushed partly out of the strip would pass the overlap check, so its rectangle
            // must also lie inside the strip.
            EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i)))
                << tabs->tabText(i).toStdString() << " is shown whole";
        }
        window.reset();
    }
}

// Each button keeps its caption; its picture comes from the icon theme by
// the standard name, and only the report tree keeps a drawn character.
TEST_F(MainWindow, ToolBarPicturesComeFromTheIconTheme)
{
    frmMain& w = open();
    auto* toolBar = w.findChild<QToolBar*>("tlbToolBar");
    const struct
    {
        const char* key;
        const char* caption;
        const char* icon; // "" for the drawn character
    } rows[] = {
        {"New", "新規", "document-new"},
        {"Open", "開く", "document-open"},
        {"Close", "閉じる", "window-close"},
        {"Cut", "カット", "edit-cut"},
        {"Copy", "コピー", "edit-copy"},
        {"Paste", "ペースト", "edit-paste"},
        {"Form", "入力", "x-office-spreadsheet"},
        {"PreView", "ﾌﾟﾚﾋﾞｭｰ", "document-print-preview"},
        {"Print", "印刷", "document-print"},
        {"TreeView", "ﾚﾎﾟｰﾄﾂﾘｰ", ""},
        {"PicView", "写真参照", "image-x-generic"},
    };
    // The count is asserted first because the loop reads the tool bar's actions by the index of
    // the row. A missing button would otherwise shift the rest or run past the end.
    ASSERT_EQ(toolBar->actions().size(), int(std::size(rows)));
    for (size_t i = 0; i < std::size(rows); ++i) {
        QAction* a = toolBar->actions()[int(i)];
        EXPECT_EQ(a->objectName().toStdString(), rows[i].key);
        EXPECT_EQ(a->text().toStdString(), rows[i].caption) << rows[i].key;
        EXPECT_FALSE(a->icon().isNull()) << rows[i].key;
        EXPECT_FALSE(a->icon().pixmap(20, 20).isNull()) << rows[i].key;
        // An icon drawn by the program has no theme name, so the empty entry of TreeView matches
        // it, while the theme check below is skipped for that row.
        EXPECT_EQ(a->icon().name().toStdString(), rows[i].icon) << rows[i].key;
        if (*rows[i].icon)
            EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromLatin1(rows[i].icon))) << rows[i].key;
    }
}

// Only the two record numbers are stored; names, bureau and tree come from the job services at
// start. The checklist A000 is selected without a click, and its form is shown with record 1, page
// 0 and branch 0.
TEST_F(MainWindow, LastJobIsReopenedWithItsChecklistShown)
{
    storeJob("3", "7");
    frmMain& w = open();
    EXPECT_EQ(jobs.opens, 1);
    EXPECT_EQ(Mod_Main::gConRecNo, 7);
    EXPECT_EQ(w.findChild<QLineEdit*>("txtEnterprise")->text(), "県道事業");
    EXPECT_EQ(w.findChild<QLineEdit*>("txtConstruction")->text(), "県道改良工事");
    EXPECT_EQ(w.findChild<QLineEdit*>("txtBureau")->text(), "土木部");
    EXPECT_TRUE(w.findChild<QLineEdit*>("txtConstruction")->isReadOnly());
    EXPECT_EQ(w.reportTree()->node("ROOT")->Text(), "県道改良工事");
    EXPECT_EQ(frmMain::gReportKey, "A000");
    EXPECT_EQ(w.reportTree()->SelectedItem()->Key(), "A000");
    EXPECT_EQ(shownForm(), "frmA000");
    EXPECT_EQ(calls.log.back(), "frmA000.gfFormShow 1 0 0");
    EXPECT_TRUE(action("mnuFileClose")->isEnabled());

    w.close();
    // Closing the window writes the numbers of the open job back, which is what lets the next
    // start find it again.
    EXPECT_EQ(stored("EnterpriseRecNo"), "3");
    EXPECT_EQ(stored("ConstructionRecNo"), "7");
    EXPECT_EQ(calls.formsAlive, 0) << "closing unloads the form";
}

// A job counts as gone when the name of either the project or the job comes back empty. The window
// then does not try to open it, asks nothing, and stores -1 on closing, so the dead numbers are
// forgotten.
TEST_F(MainWindow, AStoredJobThatIsGoneStartsWithNoJobSilently)
{
    struct Row
    {
        const char* name;
        const char* ent;
        const char* con;
    } rows[] = {
        {"deleted job", "3", "8"}, {"deleted project", "4", "7"}, {"no job stored", "-1", "-1"}};
    for (const Row& r : rows) {
        storeJob(r.ent, r.con);
        frmMain& w = open();
        EXPECT_EQ(Mod_Main::gConRecNo, -1) << r.name;
        EXPECT_EQ(Mod_Main::gEntRecNo, -1) << r.name;
        EXPECT_EQ(w.reportTree()->count(), 0) << r.name;
        EXPECT_EQ(shownForm(), "") << r.name;
        EXPECT_TRUE(prompter.questions().empty()) << r.name;
        w.close();
        EXPECT_EQ(stored("ConstructionRecNo"), "-1") << r.name;
    }
    EXPECT_EQ(jobs.opens, 0);
}

TEST_F(MainWindow, CloseJobResetsToNoOpenJob)
{
    storeJob("3", "7");
    frmMain& w = open();
    // A filter other than 0 is chosen first, since the reset to 0 checked below would otherwise
    // prove nothing.
    emit w.findChild<QTabBar*>("tabReportTree")->tabBarClicked(2);
    ASSERT_EQ(frmMain::gTreeFilter, 2);
    w.msCloseJob();
    // The menus are refreshed by a call of its own after the job is closed; the check of
    // mnuFileClose at the end depends on it.
    w.msSetMenuState();
    EXPECT_EQ(calls.formsAlive, 0);
    // The one unload is that of the checklist's form, which was shown when the job opened.
    EXPECT_EQ(calls.unloads, 1);
    EXPECT_EQ(w.reportTree()->count(), 0);
    EXPECT_EQ(frmMain::gReportKey, "");
    EXPECT_EQ(frmMain::gTreeFilter, 0);
    EXPECT_EQ(Mod_Main::gConRecNo, -1);
    EXPECT_EQ(Mod_Main::gBukyokuCode, -1);
    EXPECT_EQ(Mod_Main::gPicConRecNo, -1);
    EXPECT_EQ(Mod_Main::gConName, "");
    EXPECT_EQ(gReportHead, -1);
    // The job list is emptied but the catalogue is filled, so a new job can be started from it
    // right away.
    EXPECT_GT(gCatalogCount, 0) << "the catalogue is rebuilt";
    EXPECT_FALSE(action("mnuFileClose")->isEnabled());
}

// Each tab shows the sheets of its own group, and A000 belongs to group 0 and stays visible under
// all of them. The form of A010 remains open even while its node is filtered out of the tree.
TEST_F(MainWindow, TabsFilterTheTreeAndKeepTheForm)
{
    storeJob("3", "7");
    frmMain& w = open();
    clickNode("A010");
    auto* tabs = w.findChild<QTabBar*>("tabReportTree");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "全体");
    EXPECT_EQ(tabs->tabText(3), "その他");
    struct Row
    {
        int tab;
        bool a010, a160, b010;
    } rows[] = {{1, true, false, false},
                {2, false, true, false},
                {3, false, false, true},
                {0, true, true, true}};
    for (const Row& r : rows) {
        emit tabs->tabBarClicked(r.tab);
        EXPECT_EQ(frmMain::gTreeFilter, r.tab);
        EXPECT_EQ(w.reportTree()->node("A010") != nullptr, r.a010) << r.tab;
        EXPECT_EQ(w.reportTree()->node("A160") != nullptr, r.a160) << r.tab;
        EXPECT_EQ(w.reportTree()->node("B010") != nullptr, r.b010) << r.tab;
        EXPECT_TRUE(w.reportTree()->node("A000")) << r.tab;
        EXPECT_EQ(shownForm(), "frmA010") << "the shown form stays";
        EXPECT_EQ(frmMain::gReportKey, "A010");
    }
    // The last row goes back to tab 0, so the node of A010 exists again and can carry the
    // selection.
    EXPECT_EQ(w.reportTree()->SelectedItem()->Key(), "A010") << "re-selected after the rebuild";
}

// The filter follows the tab the strip shows, however the tab was chosen;
// a button other than the left one chooses no tab and changes nothing.
TEST_F(MainWindow, TheFilterFollowsTheSelectedTab)
{
    storeJob("3", "7");
    frmMain& w = open();
    auto* tabs = w.findChild<QTabBar*>("tabReportTree");
    // Press and release are both sent to the strip itself, so its own handling of the mouse button
    // decides whether the tab changes.
    auto press = [&](int tab, Qt::MouseButton button) {
        const QPoint pos = tabs->tabRect(tab).center();
        QMouseEvent down(QEvent::MouseButtonPress, pos, tabs->mapToGlobal(pos), button, button,
                         Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, pos, tabs->mapToGlobal(pos), button,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tabs, &down);
        QApplication::sendEvent(tabs, &up);
    };
    auto key = [&](Qt::Key k) {
        QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(tabs, &down);
    };
    struct Row
    {
        const char* name;
        std::function<void()> act;
        int tab; // the selected tab afterwards, and so the filter
        bool a160;
    } rows[] = {
        {"left click on 品質", [&] { press(2, Qt::LeftButton); }, 2, true},
        {"arrow key to その他", [&] { key(Qt::Key_Right); }, 3, false},
        {"arrow key back to 品質", [&] { key(Qt::Key_Left); }, 2, true},
        {"right click on 出来形", [&] { press(1, Qt::RightButton); }, 2, true},
        {"left click on 全体", [&] { press(0, Qt::LeftButton); }, 0, true},
    };
    // The rows build on each other, so their order matters. The right click aims at tab 1 while
    // tab 2 is selected, and tab 2 is expected to stay.
    for (const Row& r : rows) {
        r.act();
        EXPECT_EQ(tabs->currentIndex(), r.tab) << r.name;
        EXPECT_EQ(frmMain::gTreeFilter, r.tab) << r.name;
        EXPECT_EQ(w.reportTree()->node("A160") != nullptr, r.a160) << r.name;
        EXPECT_EQ(w.reportTree()->node("A010") != nullptr, r.tab == 0 || r.tab == 1) << r.name;
    }
}

// Preview and close depend on an open job, while printing depends on a printer alone and is
// enabled even without a job. The picture view is expected with both a job and linked photos.
TEST_F(MainWindow, MenuEnableRules)
{
    struct Row
    {
        const char* name;
        bool job;
        bool printer;
        bool photo; // linked, with a picture folder and a photo job id
        bool preview, print, close, pictures;
    } rows[] = {
        {"no job, printer", false, true, false, false, true, false, false},
        {"no job, no printer", false, false, false, false, false, false, false},
        {"job, printer", true, true, false, true, true, true, false},
        {"job, no printer", true, false, false, true, false, true, false},
        {"job with photos", true, true, true, true, true, true, true},
    };
    for (const Row& r : rows) {
        // Record number 0 stands for no job here: the fake services have no name for it, so
        // nothing is opened.
        storeJob(r.job ? "3" : "0", r.job ? "7" : "0");
        // The printer has to be gone before the window opens, because the warning about a missing
        // printer is expected during opening.
        if (!r.printer)
            report::setPrinterOverride(report::PrinterOverride{});
        Mod_Main::gPhotoLinked = r.photo;
        Mod_Main::gPhotoPicPath = r.photo ? "/pictures" : "";
        jobs.picConRecNo = r.photo ? 12 : -1;
        // Questions of the former row are dropped, or its printer warning would count for this row
        // as well.
        prompter.clear();
        frmMain& w = open();
        EXPECT_EQ(action("mnuFilePrintPreview")->isEnabled(), r.preview) << r.name;
        EXPECT_EQ(action("mnuFilePrint")->isEnabled(), r.print) << r.name;
        EXPECT_EQ(action("mnuFileContinuationPrint")->isEnabled(), r.print) << r.name;
        EXPECT_EQ(w.findChild<QToolBar*>("tlbToolBar")->findChild<QAction*>("Print")->isEnabled(),
                  r.print)
            << r.name;
        EXPECT_EQ(action("mnuFileClose")->isEnabled(), r.close) << r.name;
        EXPECT_EQ(action("mnuEditDelReport")->isEnabled(), r.close) << r.name;
        EXPECT_EQ(action("mnuToolPictureView")->isEnabled(), r.pictures) << r.name;
        EXPECT_EQ(action("mnuToolDbMain")->isEnabled(), r.photo) << r.name;
        EXPECT_TRUE(action("mnuFileNew")->isEnabled()) << r.name;
        const bool warned =
            !prompter.questions().empty() &&
            prompter.questions().back().text.find("印刷する前に") != std::string::npos;
        EXPECT_EQ(warned, !r.printer) << r.name;
        w.close();
        // Puts the printer back for the next row, since only rows without a printer change the
        // override.
        report::setPrinterOverride(report::PrinterOverride{{"TestPrinter"}, "TestPrinter", {}});
    }
}

TEST_F(MainWindow, ANodeShowsItsFormAtTheTopLeftAndUnloadsThePrevious)
{
    storeJob("3", "7");
    // Must be set before the window opens, as the fake copies the flag into the node while it
    // loads the tree.
    jobs.complete["A160"] = true;
    frmMain& w = open();
    w.resize(1000, 700);

    clickNode("A010");
    EXPECT_EQ(shownForm(), "frmA010");
    // The three numbers are the record, the page and the branch of the node: A010 is record 2,
    // page 1, without a branch.
    EXPECT_EQ(calls.log.back(), "frmA010.gfFormShow 2 1 0");
    EXPECT_EQ(w.currentFormWindow()->pos(), QPoint(0, 0));
    EXPECT_TRUE(w.currentFormWindow()->widget()->isEnabled());
    EXPECT_EQ(calls.formsAlive, 1) << "the checklist's form went first";
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.isReady());

    // A branch has no form of its own. The form registered for A030 is used, and it learns the
    // branch from the last number, here 2.
    clickNode("A030-002");
    EXPECT_EQ(shownForm(), "frmA030");
    EXPECT_EQ(calls.log.back(), "frmA030.gfFormShow 4 1 2");
    EXPECT_EQ(calls.formsAlive, 1);

    // The length of the log is remembered because a repeated click must cause no call at all, and
    // the last entry alone would look the same either way.
    const size_t before = calls.log.size();
    clickNode("A030-002");
    EXPECT_EQ(calls.log.size(), before) << "the current node again changes nothing";
    clickNode("A030");
    EXPECT_EQ(frmMain::gReportKey, "A030-002") << "a folder with children is not a sheet";

    // A150 is a folder without children in this job. It becomes the current node like a sheet, but
    // there is no form to show, so the previous one is simply unloaded.
    clickNode("A150");
    EXPECT_EQ(frmMain::gReportKey, "A150") << "an empty folder becomes current";
    EXPECT_EQ(shownForm(), "");
    EXPECT_EQ(calls.formsAlive, 0);

    clickNode("A160");
    EXPECT_EQ(shownForm(), "frmA160");
    EXPECT_FALSE(w.currentFormWindow()->widget()->isEnabled())
        << "a complete sheet is shown disabled";

    // A result other than 0 makes the form report a failed load. The node still becomes current,
    // although the work area stays empty.
    calls.formResult = 1;
    clickNode("B010");
    EXPECT_EQ(shownForm(), "");
    EXPECT_EQ(calls.formsAlive, 0) << "a form that failed to load is unloaded";
    EXPECT_EQ(frmMain::gReportKey, "B010");

    calls.formResult = 0;
    // B010 is already the current node, and clicking the current node again changes nothing, so
    // the button is used to retry the load.
    auto* bar = w.findChild<QToolBar*>("tlbToolBar");
    EXPECT_TRUE(formstest::clickToolButton(*bar, bar->findChild<QAction*>("Form")));
    EXPECT_EQ(shownForm(), "frmB010") << "the Form button loads it again";
}

TEST_F(MainWindow, PreviewPrintAndPdfReachTheNodesReport)
{
    storeJob("3", "7");
    frmMain& w = open();
    clickNode("A030-001");
    EXPECT_TRUE(formstest::chooseFromMenuBar(*window->menuBar(), action("mnuFilePrintPreview")));
    // The first number is the kind of output: 1 for the preview, 0 for printing and 2 for PDF.
    // Record 3, page 1 and branch 1 of the node follow.
    EXPECT_EQ(calls.log.back(), "rptA030.gfReportOutput 1 3 1 1");
    EXPECT_EQ(shownForm(), "") << "the entry form is unloaded before output";
    // Two unloads: the checklist's form when the node was clicked, and the form of A030 when the
    // preview began.
    EXPECT_EQ(calls.unloads, 2);
    EXPECT_TRUE(Mod_SelectObject::gCurReport) << "a preview stays until the next road";

    w.msReportOutput(shell::omPrint);
    EXPECT_EQ(calls.log.back(), "rptA030.gfReportOutput 0 3 1 1");
    w.msReportOutput(shell::omPdf);
    EXPECT_EQ(calls.log.back(), "rptA030.gfReportOutput 2 3 1 1");

    // A report result other than 0 counts as failure, and the window must be usable again
    // afterwards.
    calls.reportResult = 3021;
    w.msReportOutput(shell::omPreview);
    EXPECT_FALSE(Mod_SelectObject::gCurReport) << "a failed output unloads the report";
    EXPECT_TRUE(w.isEnabled());

    clickNode("A010");
    EXPECT_EQ(shownForm(), "frmA010") << "a click brings a form back";
}

// Two nodes with the same text: the pop-up belongs to the current node only.
TEST_F(MainWindow, TreePopUpIsOfferedOnTheCurrentNodeByKey)
{
    storeJob("3", "7");
    frmMain& w = open();
    clickNode("A030-001");
    auto* popup = w.findChild<QMenu*>("mnuPopupTree");
    ASSERT_NE(popup, nullptr);
    // A030-001 and A030-002 both read 置換. A comparison by text would offer the menu here, so the
    // node has to be told by its key.
    rightClick("A030-002");
    EXPECT_FALSE(popup->isVisible()) << "same text, other node";
    rightClick("A030-001");
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
}

// Only the left button selects a node: a right click on another node leaves
// the current sheet selected, so what is highlighted is what is shown.
TEST_F(MainWindow, ARightClickDoesNotMoveTheSelection)
{
    storeJob("3", "7");
    frmMain& w = open();
    clickNode("A010");
    // Makes the starting selection explicit, so the later check does not depend on what the
    // simulated click did to the highlight.
    w.reportTree()->setSelectedItem(w.reportTree()->node("A010"));
    shell::TreeView* tree = w.reportTree();
    const QPoint pos = tree->visualItemRect(tree->node("A160")).center();
    QMouseEvent down(QEvent::MouseButtonPress, pos, tree->viewport()->mapToGlobal(pos),
                     Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // Press and release are both sent, because a tree view normally moves its selection on the
    // press.
    QApplication::sendEvent(tree->viewport(), &down);
    rightClick("A160");
    ASSERT_NE(tree->SelectedItem(), nullptr);
    EXPECT_EQ(tree->SelectedItem()->Key(), "A010");
    EXPECT_EQ(frmMain::gReportKey, "A010");
    EXPECT_EQ(shownForm(), "frmA010");
    EXPECT_FALSE(w.findChild<QMenu*>("mnuPopupTree")->isVisible());
}

// The choices are made both from the tool menu and from the cell's pop-up, and either way the mode
// and panel 4 must agree. The first text comes from mode 5, set by the fixture.
TEST_F(MainWindow, CellMoveModeShowsInTheStatusBar)
{
    frmMain& w = open();
    EXPECT_EQ(w.panelText(4), "移動方向:右");
    struct Row
    {
        const char* item;
        long mode;
        const char* text;
    } rows[] = {{"mnuToolMoveDown", 2, "移動方向:下"},
                {"mnuPopupMoveEnter", 0, "移動方向:そのまま"},
                {"mnuToolMoveRight", 5, "移動方向:右"}};
    for (const Row& r : rows) {
        if (std::string_view(r.item).starts_with("mnuPopup")) {
            // The cell's pop-up menu, as a right-click on a cell shows it.
            auto* popup = w.findChild<QMenu*>(QStringLiteral("mnuPopup"));
            popup->popup(w.geometry().center());
            // Lets the pop-up appear before an entry is chosen from it.
            QApplication::processEvents();
            EXPECT_TRUE(formstest::chooseFromShownMenu(*popup, action(r.item)));
        } else {
            EXPECT_TRUE(formstest::chooseFromMenuBar(*window->menuBar(), action(r.item)));
        }
        EXPECT_EQ(Mod_Main::gEnterMode, r.mode) << r.item;
        EXPECT_EQ(w.panelText(4), r.text) << r.item;
    }
    EXPECT_EQ(action("mnuToolMoveDown")->shortcut(), QKeySequence("F11"));
}

TEST_F(MainWindow, EntryFormLimitsShowInTheStatusBarAndClear)
{
    frmMain& w = open();
    // The call does not name the window; the text reaches the status bar of the window opened
    // above, which therefore has to exist first.
    Mod_Common::gsDispKijunti("㎝", vb::Variant(5.0), vb::Variant(-5.0));
    EXPECT_EQ(w.panelText(1), "単位：㎝");
    EXPECT_FALSE(w.panelText(2).isEmpty());
    EXPECT_FALSE(w.panelText(3).isEmpty());
    w.gsClearStatusBar();
    // Clearing covers panels 1 to 3, which belong to the entry form. Panel 4 shows the move
    // direction, a setting of the program, and must survive.
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(w.panelText(p).isEmpty()) << p;
    EXPECT_EQ(w.panelText(4), "移動方向:右");
}

TEST_F(MainWindow, ViewSwitchesAndTheScreenshotShowTheFrame)
{
    storeJob("3", "7");
    frmMain& w = open();
    w.resize(900, 640);
    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "ﾂｰﾙ(&T)", "ﾍﾙﾌﾟ(&H)"}));
    auto* toolBar = w.findChild<QToolBar*>("tlbToolBar");
    EXPECT_EQ(toolBar->actions().size(), 11);
    EXPECT_TRUE(toolBar->isVisible());
    EXPECT_TRUE(w.findChild<QStatusBar*>("staStatusBar")->isVisible());
    EXPECT_TRUE(w.reportTree()->isVisible());
    EXPECT_TRUE(action("mnuViewToolBar")->isChecked());

    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), w.size());
    // The picture is kept in the build folder for a person to look at; its content is not
    // compared.
    shot.save(QString(VELKAN_BINARY_DIR) + "/tests/main-window.png");

    // The tree panel hidden: the work area starts at the left edge.
    const int treeLeft = w.workArea()->x();
    EXPECT_TRUE(formstest::chooseFromMenuBar(*window->menuBar(), action("mnuViewReportTree")));
    EXPECT_FALSE(w.reportTree()->isVisible());
    EXPECT_EQ(w.workArea()->x(), 0);
    EXPECT_EQ(w.findChild<QScrollBar*>("hsbForm")->x(), 0);
    EXPECT_GT(treeLeft, 0);
    // The tool button and the menu entry switch the same panel, so the menu's check mark must
    // follow the button.
    EXPECT_TRUE(formstest::clickToolButton(*toolBar, toolBar->findChild<QAction*>("TreeView")));
    EXPECT_TRUE(w.reportTree()->isVisible());
    EXPECT_TRUE(action("mnuViewReportTree")->isChecked());

    const int workTop = w.workArea()->y();
    EXPECT_TRUE(formstest::chooseFromMenuBar(*window->menuBar(), action("mnuViewToolBar")));
    EXPECT_FALSE(toolBar->isVisible());
    // With the tool bar hidden, its 675 twips are given to the work area and 375 remain above it:
    // 70 pixels shrink to 25.
    EXPECT_EQ(w.workArea()->y(), forms::twipsToPixels(375));
    EXPECT_EQ(workTop, forms::twipsToPixels(675 + 375));

    EXPECT_TRUE(formstest::chooseFromMenuBar(*window->menuBar(), action("mnuViewStatusBar")));
    EXPECT_FALSE(w.findChild<QStatusBar*>("staStatusBar")->isVisible());

    // The close button on the tree is a third way to hide the panel, and it has to clear the
    // menu's check mark as well.
    w.findChild<QPushButton*>("cmdTreeClose")->click();
    EXPECT_FALSE(w.reportTree()->isVisible());
    EXPECT_FALSE(action("mnuViewReportTree")->isChecked());
}

TEST_F(MainWindow, SplitterDragWidensTheTreeButNeverBelowItsMinimum)
{
    frmMain& w = open();
    w.resize(1000, 700);
    QWidget* splitter = w.findChild<QWidget*>("imgSplitter");
    QWidget* treeBase = w.findChild<QWidget*>("picTreeBase");
    ASSERT_TRUE(splitter && treeBase);
    const int start = treeBase->width();
    EXPECT_EQ(start, forms::twipsToPixels(4000));
    // Plays a whole drag on the handle. The marker picSplitter must be visible from the press on
    // and gone after the release.
    auto drag = [&](int dx) {
        const QPoint from(5, 5), to(5 + dx, 5);
        QMouseEvent press(QEvent::MouseButtonPress, from, splitter->mapToGlobal(from),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, to, splitter->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, to, splitter->mapToGlobal(to),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &press);
        EXPECT_TRUE(w.findChild<QWidget*>("picSplitter")->isVisible());
        QApplication::sendEvent(splitter, &move);
        QApplication::sendEvent(splitter, &release);
        EXPECT_FALSE(w.findChild<QWidget*>("picSplitter")->isVisible());
    };
    drag(30); // the release 35 pixels into the handle widens the panel by 35
    EXPECT_EQ(treeBase->width(), start + 35);
    EXPECT_EQ(w.workArea()->x(), start + 35);
    // A drag of 600 pixels to the left would give a negative width, so the panel stops at the
    // width it opened with.
    drag(-600);
    EXPECT_EQ(treeBase->width(), start) << "the tree panel keeps its minimum";
}

TEST_F(MainWindow, ScrollBarsMoveALargeForm)
{
    storeJob("3", "7");
    // The form size has to be set before the node is clicked. At 1200 by 900 it exceeds the 700 by
    // 440 window both ways, so both scroll bars get a range.
    calls.formSize = QSize(1200, 900);
    frmMain& w = open();
    w.resize(700, 440);
    clickNode("A010");
    auto* hsb = w.findChild<QScrollBar*>("hsbForm");
    auto* vsb = w.findChild<QScrollBar*>("vsbForm");
    ASSERT_GT(hsb->maximum(), 0);
    ASSERT_GT(vsb->maximum(), 0);
    EXPECT_TRUE(hsb->isVisible());
    hsb->setValue(300);
    vsb->setValue(450);
    // Scroll values are twips and move the form the opposite way: 300 and 450 put it 20 pixels
    // left of and 30 pixels above the corner.
    EXPECT_EQ(w.currentFormWindow()->pos(),
              QPoint(-forms::twipsToPixels(300), -forms::twipsToPixels(450)));
}

// A sheet's own code that fails while the window shows or unloads it must
// not take the window down: the road ends with a message and the window is
// ready again.
TEST_F(MainWindow, AFailingSheetEndsItsRoadWithAMessage)
{
    storeJob("3", "7");
    Mod_SelectObject::SheetParts parts;
    // The factory fails before any form exists, so the error has to be caught by the window's own
    // handling of the click.
    parts.newForm = []() -> std::unique_ptr<shell::ISheetForm> {
        throw vb::Error(7, "frmA010", "Out of memory");
    };
    ASSERT_TRUE(Mod_SelectObject::registerSheet("A010", parts)); // replaces the fixture's A010
    frmMain& w = open();
    clickNode("A010");
    EXPECT_EQ(shownForm(), "");
    ASSERT_FALSE(prompter.questions().empty());
    // The position must be 0, which means the message starts with the error's own text.
    EXPECT_EQ(prompter.questions().back().text.find("Out of memory"), 0u);
    EXPECT_TRUE(w.isReady());
    EXPECT_TRUE(w.isEnabled());
    // A sheet that works is opened afterwards to show that the failed one left nothing blocked.
    clickNode("A000");
    EXPECT_EQ(shownForm(), "frmA000");
}

// A form that could not store its edits used to be unloaded all the same,
// losing them: now it stays, and its node stays the current one, until the
// user agrees to discard the edits at a job or program close.
TEST_F(MainWindow, AFormThatCannotStoreItsEditsIsKeptUntilTheUserDiscardsThem)
{
    storeJob("3", "7");
    frmMain& w = open();
    clickNode("A010");
    ASSERT_EQ(shownForm(), "frmA010");
    // Set once the form is on screen, so loading succeeds and the failure comes when the form is
    // about to be left.
    calls.storeFails = true;

    clickNode("A160");
    EXPECT_EQ(shownForm(), "frmA010");
    EXPECT_EQ(frmMain::gReportKey, "A010");
    EXPECT_EQ(w.reportTree()->SelectedItem()->Key(), "A010");
    // A changed node asks nothing and simply stays where it was; the question below belongs to the
    // commands that close the job or the program.
    EXPECT_EQ(calls.unloads, 1) << "only the checklist's form was unloaded";

    const std::string question = "入力内容を保存できませんでした。\r\n保存せずに閉じますか？";
    // New and open have to close the current job first, so they meet the same question as close.
    // Answering No must cancel the command and leave the job and its form as they were.
    for (const char* command : {"mnuFileClose", "mnuFileNew", "mnuFileOpen"}) {
        prompter.clear();
        // Answers are queued before the command, because the question is raised and answered while
        // the command is still running.
        prompter.answer(forms::vbNo);
        EXPECT_TRUE(formstest::chooseFromMenuBar(*window->menuBar(), action(command)));
        ASSERT_EQ(prompter.questions().size(), 1u) << command;
        EXPECT_EQ(prompter.questions()[0].text, question);
        EXPECT_EQ(Mod_Main::gConRecNo, 7) << command;
        EXPECT_EQ(shownForm(), "frmA010") << command;
    }
    prompter.clear();
    prompter.answer(forms::vbNo);
    EXPECT_FALSE(w.close()) << "the program does not end";
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(shownForm(), "frmA010");

    prompter.clear();
    // With Yes the edits are given up: the form is unloaded although storing still fails, and the
    // job closes.
    prompter.answer(forms::vbYes);
    EXPECT_TRUE(formstest::chooseFromMenuBar(*window->menuBar(), action("mnuFileClose")));
    EXPECT_EQ(shownForm(), "");
    EXPECT_EQ(calls.formsAlive, 0);
    EXPECT_EQ(Mod_Main::gConRecNo, -1);
}
