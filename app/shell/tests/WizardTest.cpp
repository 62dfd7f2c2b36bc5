// The new-job and add-sheets wizards and the tree commands, driven through
// the main window's menus as a user drives them, with the job-file services
// faked over a small data file: the steps, the department filter, the tick
// and OK rules, the confirmation, and the stored tree rows and sheet records.

#include "forms/testing/ItemClicks.h"
#include "forms/testing/MenuClicks.h"
#include "WizardTestSupport.h"
#include "forms/ScriptedPrompter.h"
#include "input/FromStart.h"
#include "report/ReportPrinter.h"
#include "settings/Folders.h"
#include "shell/ExchangeDialogs.h"
#include "shell/Mod_Wizard.h"
#include "shell/ModalRunner.h"
#include "shell/SketchServices.h"
#include "shell/TreeView.h"
#include "shell/frmConfirmationReport.h"
#include "shell/frmMain.h"
#include "shell/frmSelectReport.h"
#include "text/testing/BreakCases.h"
#include "vb/Error.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QColor>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace mod_ReportTree;
using wiztest::storedKeys;

namespace {

using Handler = std::function<void(QDialog&)>;

// The sketch subsystem as the shell sees it: a catalogue that picks the
// next number, master sketches written as small files, drawing that notes
// the file it was given.
class FakeSketch : public shell::ISketchServices
{
public:
    std::vector<std::string> log;
    // The number the next showCatalog call leaves in gstrSelMamezuNo, as if the user had chosen
    // it.
    std::string pick;
    void showWizardStep() override
    {
        // Logged before the base class runs, because the base may change the wizard's state.
        // gWizardMove is 1 on the way forward and 2 on the way back.
        log.push_back("sketchStep " + std::to_string(Mod_Wizard::gWizardMove));
        ISketchServices::showWizardStep();
    }
    void showCatalog(const std::string& caption) override
    {
        // The old number is logged before it is overwritten. With Y004 in the global and Y010 in
        // pick, the log says Y004 and the caller finds Y010.
        log.push_back("catalog " + caption + " " + shell::gstrSelMamezuNo);
        shell::gstrSelMamezuNo = pick;
    }
    long gfExportMasterMamezuFile(const std::string& no, const std::string& folder) override
    {
        // The folder and the number are joined without a separator, so the caller has to pass the
        // folder with its trailing slash.
        std::ofstream(folder + no + ".DXF") << "0\nEOF\n";
        return 0;
    }
    long gfDrawDxfFile(QLabel& box, const std::string& path) override
    {
        // The label's text stands in for the drawing, so a test can read back which path was
        // drawn.
        box.setText(QString::fromStdString("drawn " + path));
        // Noted at the moment of drawing, since the caller deletes the file afterwards and a later
        // look could not tell whether it had been there.
        drawnExisted = std::filesystem::exists(path);
        return 0;
    }
    long gfCopyMasterMamezu(long sysId, const std::string& no, const std::string& table,
                            const std::string& column, long& edaNo) override
    {
        // Logs the arguments and leaves edaNo as it came in. The 0 returned tells the caller that
        // the copy succeeded.
        log.push_back("copy " + std::to_string(sysId) + " " + no + " " + table + " " + column +
                      " " + std::to_string(edaNo));
        return 0;
    }
    bool drawnExisted = false;
    // The photo browser: a window of `viewerWidth` pixels, owned by the
    // window it is given.
    int viewerWidth = 0;
    QWidget* viewerOwner = nullptr;
    std::unique_ptr<QWidget> viewer;
    QWidget* showPictureView(QWidget* owner) override
    {
        viewerOwner = owner;
        // The window has two owners, the unique_ptr and its Qt parent. The pointer must be reset
        // before the parent is destroyed, or the window would be deleted a second time.
        viewer = std::make_unique<QWidget>(owner, Qt::Tool);
        viewer->resize(viewerWidth, 300);
        viewer->show();
        return viewer.get();
    }
    // A dialog that cannot be prepared: its keyword set-up raises this.
    long failKeywords = 0;
    int keywordCalls = 0;
    void gsInitDxfKeywords() override
    {
        ++keywordCalls;
        if (!failKeywords)
            return;
        // From the fourth call on, the step is set to a value outside the wizard's own, so that a
        // wizard retrying a failed step stops and the test fails on its count instead of hanging.
        if (keywordCalls > 3)
            Mod_Wizard::gWizardStep = 99; // the test's own way out of a loop
        throw vb::Error(failKeywords, "test", "keywords");
    }
};

// Installs the fake for the life of the fixture. The destructor puts back null, not the services
// that were set before, so two of these must not be nested.
class ScopedSketch
{
public:
    ScopedSketch() { shell::setSketchServices(&sketch); }
    ~ScopedSketch() { shell::setSketchServices(nullptr); }
    FakeSketch sketch;
};

// A missing child is recorded as a failure and comes back as null, because EXPECT does not leave
// the function. A caller that can go on without it has to check.
template <class W> W* child(QDialog& d, const char* name)
{
    W* w = d.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}
void click(QDialog& d, const char* name)
{
    child<QPushButton>(d, name)->click();
}
shell::TreeView& treeOf(QDialog& d)
{
    return *child<shell::TreeView>(d, "treReportTree");
}
// A tick as the user makes it: the box, then the mouse release.
void tickNode(shell::TreeView& tree, const std::string& key, bool on = true)
{
    ASSERT_NE(tree.node(key), nullptr) << key;
    tree.node(key)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    // setCheckState updates the sheet and the buttons, but a folder gives up its tick only when
    // the mouse is released. Without this signal the tree would stay in the state of a button
    // still held down.
    emit tree.MouseUp(Qt::LeftButton, {});
}
void chooseDepartment(QDialog& d, int code)
{
    auto* combo = child<QComboBox>(d, "cmbBukyoku");
    // Codes start at 1 and combo rows at 0, so code 4 selects row 3. Setting the index from code
    // does not emit activated, which Qt sends only for a user's choice, hence the explicit signal.
    combo->setCurrentIndex(code - 1);
    emit combo->activated(code - 1);
}
std::vector<std::string> keysOf(const shell::TreeView& tree)
{
    std::vector<std::string> keys;
    for (const shell::TreeNode* n : tree.nodes())
        keys.push_back(n->Key());
    return keys;
}

// Runs the real main window over a small data file, with job services, sheets, sketches and
// messages faked. Much of the state under test is global, so TearDown returns it to the state
// without a job.
class Wizard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings::setFolders({(file.dir / "user").string(), (file.dir / "system").string()});
        report::setPrinterOverride(report::PrinterOverride{{"TestPrinter"}, "TestPrinter", {}});
        Mod_Main::gPhotoLinked = false;
        // The sketch preview writes its file here, so it stays in the test's own directory. In the
        // master rows that follow, -1 in a department column means the sheet is offered there:
        // sheet 23 only for 企業, which is department 4.
        Mod_Main::gTempPath = file.dir.string();
        // Masters: the general list (1) and the road base (3) for 土木部,
        // the road base also for 農政部.
        for (const char* sql :
             {"CREATE TABLE MT様式 (様式番号 INTEGER, 様式名称 VARCHAR(50), 区分 SMALLINT,"
              " 土木 BOOLEAN NOT NULL DEFAULT 0, 農政 BOOLEAN NOT NULL DEFAULT 0,"
              " 林務 BOOLEAN NOT NULL DEFAULT 0, 企業 BOOLEAN NOT NULL DEFAULT 0)",
              "CREATE TABLE MT豆図 (豆図番号 VARCHAR(10), 工種番号 INTEGER, 豆図名称 VARCHAR(50),"
              " 豆図ファイルパス VARCHAR(255))",
              "CREATE TABLE MT基準値 (豆図番号 VARCHAR(10), 様式番号 INTEGER, 発注先区分 SMALLINT)",
              "INSERT INTO MT様式 VALUES (1, '総括表', 1, -1, 0, 0, 0)",
              "INSERT INTO MT様式 VALUES (3, '路盤工', 1, -1, -1, 0, 0)",
              "INSERT INTO MT様式 VALUES (23, '基礎クイ打工', 1, 0, 0, 0, -1)"})
            Mod_DBIO::gAdoCon->Execute(sql);
    }
    void TearDown() override
    {
        // The window goes first, while the printer override, the folders and the node lists it may
        // still use are in place.
        window.reset();
        report::setPrinterOverride(std::nullopt);
        settings::setFolders({});
        msClearReportList();
        msClearCatalogList();
        // -1 is the value for no open job and no open enterprise.
        Mod_Main::gConRecNo = Mod_Main::gEntRecNo = -1;
        Mod_Main::gConName.clear();
        Mod_Main::gEntName.clear();
    }

    frmMain& open()
    {
        window = std::make_unique<frmMain>();
        window->show();
        return *window;
    }
    void trigger(const char* item)
    {
        // Picks the way a user would reach the item. An action that is not in the tree's popup
        // menu is chosen from the menu bar, and the others by a right-click in the tree.
        auto* action = window->findChild<QAction*>(QString::fromLatin1(item));
        auto* treeMenu = window->findChild<QMenu*>(QStringLiteral("mnuPopupTree"));
        if (!treeMenu || !treeMenu->actions().contains(action)) {
            EXPECT_TRUE(formstest::chooseFromMenuBar(*window->menuBar(), action));
            return;
        }
        // The tree's own menu, brought up by a right-click on the chosen node.
        shell::TreeView& tree = *window->reportTree();
        // The click goes to the node of the sheet now shown, gReportKey, so a test selects its
        // node before it triggers a popup command.
        ASSERT_TRUE(formstest::clickItem(tree, tree.node(frmMain::gReportKey), Qt::RightButton))
            << item;
        // Makes sure the right-click really opened the tree's menu before an action is looked for
        // in it.
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(shown, treeMenu) << item;
        EXPECT_TRUE(formstest::chooseFromShownMenu(*shown, action)) << item;
    }
    // Runs a menu command with the given handlers for the dialogs it shows;
    // the names of the dialogs shown, in order.
    std::vector<std::string> run(const char* item, std::map<std::string, Handler> handlers)
    {
        // A handler is found by the dialog's object name and runs each time that dialog appears. A
        // dialog without a handler is closed, so an unexpected one cannot block the test and still
        // turns up in the result.
        std::vector<std::string> shown;
        shell::ModalDriverScope scope([&](QDialog& d) {
            const std::string name = d.objectName().toStdString();
            shown.push_back(name);
            auto h = handlers.find(name);
            if (h != handlers.end())
                h->second(d);
            else
                d.close();
        });
        // The dialogs are modal and run inside this call, so the driver scope has to be in place
        // before it, and the list is complete when it returns.
        trigger(item);
        return shown;
    }
    // The standard new job: department 1, A010 and the branch A030-001.
    void createJob()
    {
        // Two ticks give five tree rows: the root and the checklist A000 are always added, and the
        // folder A030 comes with its sheet A030-001. Many counts in the tests start from these
        // five.
        run("mnuFileNew", {{"frmSelectReport",
                            [](QDialog& d) {
                                chooseDepartment(d, 1);
                                tickNode(treeOf(d), "A010");
                                tickNode(treeOf(d), "A030-001");
                                click(d, "cmdOK");
                            }},
                           {"frmConfirmationReport", [](QDialog& d) { click(d, "cmdOK"); }}});
    }

    wiztest::JobFile file;
    wiztest::ScopedJobs jobs;
    wiztest::RecordSheets sheets{{"A000", "A010", "A030", "A230"}};
    ScopedSketch sketches;
    // Comes before the scope that refers to it and before the window, so both are gone when it is
    // destroyed.
    forms::ScriptedPrompter prompts;
    forms::PrompterScope prompterScope{prompts};
    std::unique_ptr<frmMain> window;
};

TEST_F(Wizard, NewJobStepsCreateTheJobWithTheChosenSheets)
{
    open();
    std::vector<std::string> confirmed;
    const auto shown = run(
        "mnuFileNew",
        {{"frmSelectReport",
          [](QDialog& d) {
              // First showing: no department, nothing to tick, nothing to confirm.
              EXPECT_EQ(child<QComboBox>(d, "cmbBukyoku")->currentIndex(), -1);
              EXPECT_EQ(treeOf(d).count(), 0);
              for (const char* b :
                   {"cmdAllCheck", "cmdAllClear", "cmdChildCheck", "cmdChildClear", "cmdOK"})
                  EXPECT_FALSE(child<QPushButton>(d, b)->isEnabled()) << b;
              EXPECT_FALSE(child<QCheckBox>(d, "chkFolder")->isVisibleTo(&d));
              EXPECT_EQ(child<QPushButton>(d, "cmdOK")->text(), QStringLiteral("次へ"));
              EXPECT_EQ(child<QLineEdit>(d, "txtConstruction")->text(), QStringLiteral("工事A"));

              // 農政部 is offered the road base only.
              chooseDepartment(d, 2);
              // Sheet 3 is the only master flagged for this department. It stands in the catalogue
              // as the folder A030 with three sheets below it.
              EXPECT_EQ(keysOf(treeOf(d)), (std::vector<std::string>{"ROOT", "A030", "A030-001",
                                                                     "A030-002", "A030-003"}));
              EXPECT_EQ(treeOf(d).node("ROOT")->Text(), "工事A");
              // A tick and a department change: the tick is gone.
              click(d, "cmdAllCheck");
              // Ticks live in the catalogue list as well as in the widget. The confirmation is
              // built from that list, so a tick left there by mistake would be stored although the
              // tree no longer shows it.
              EXPECT_TRUE(gCatalogNodes[gfFindCatalogNode("A030-002")].Checked);
              chooseDepartment(d, 1);
              EXPECT_FALSE(gCatalogNodes[gfFindCatalogNode("A030-002")].Checked);
              for (const shell::TreeNode* n : treeOf(d).nodes())
                  EXPECT_FALSE(n->Checked()) << n->Key();

              // A folder tick alone enables nothing; a sheet below it does.
              shell::TreeView& tree = treeOf(d);
              // The tick climbs from the sheet through A030 to the root, and the button becomes
              // available because a sheet is ticked.
              tickNode(tree, "A030-001");
              EXPECT_TRUE(tree.node("A030")->Checked());
              EXPECT_TRUE(tree.node("ROOT")->Checked());
              EXPECT_TRUE(child<QPushButton>(d, "cmdOK")->isEnabled());
              // Clearing it: the folder keeps its tick until the release.
              tree.node("A030-001")->setCheckState(0, Qt::Unchecked);
              EXPECT_TRUE(tree.node("A030")->Checked());
              // The button follows the sheets at once, even while the folder and the root still
              // look ticked.
              EXPECT_FALSE(child<QPushButton>(d, "cmdOK")->isEnabled());
              emit tree.MouseUp(Qt::LeftButton, {});
              EXPECT_FALSE(tree.node("A030")->Checked());

              // The checks above ended with no tick, so the choice for the job is made afresh
              // here.
              tickNode(tree, "A010");
              tickNode(tree, "A030-001");
              click(d, "cmdOK");
          }},
         {"frmConfirmationReport", [&](QDialog& d) {
              // Holds A000 too, although it was never ticked, because the checklist belongs to
              // each job.
              confirmed = keysOf(treeOf(d));
              EXPECT_FALSE(child<QWidget>(d, "fraFolder")->isVisibleTo(&d));
              EXPECT_EQ(child<QLineEdit>(d, "txtBureau")->text(), QStringLiteral("土木部"));
              click(d, "cmdOK");
          }}});
    EXPECT_EQ(shown, (std::vector<std::string>{"frmSelectReport", "frmConfirmationReport"}));
    EXPECT_EQ(confirmed, (std::vector<std::string>{"ROOT", "A000", "A010", "A030", "A030-001"}));
    EXPECT_EQ(Mod_Main::gConRecNo, 100);
    // storedKeys lists the rows sorted by key, which puts ROOT last, while the tree below shows
    // them in display order with ROOT first.
    EXPECT_EQ(storedKeys(100),
              (std::vector<std::string>{"A000", "A010", "A030", "A030-001", "ROOT"}));
    // Records for every sheet, none for the folder and the root.
    EXPECT_EQ(wiztest::scalar("SELECT COUNT(*) FROM Tテスト"), 2);
    EXPECT_EQ(keysOf(*window->reportTree()),
              (std::vector<std::string>{"ROOT", "A000", "A010", "A030", "A030-001"}));
    // A new job opens with its checklist shown.
    EXPECT_EQ(frmMain::gReportKey, "A000");
    EXPECT_EQ(Mod_Main::gBukyokuName, "土木部");
    const std::vector<std::string> expectedLog = {"newJobDialog", "constructionCopy 事業A/工事A",
                                                  "jobInfo new", "updatePic", "newTree"};
    // Only the first five entries are compared, so whatever the services log after newTree does
    // not matter here.
    EXPECT_EQ(std::vector<std::string>(jobs.jobs.log.begin(), jobs.jobs.log.begin() + 5),
              expectedLog);
}

TEST_F(Wizard, BackCancelAndCloseBox)
{
    open();
    int newJobDialogs = 0;
    jobs.jobs.newJobDialog = [&](bool, shell::NewJobValues& job, int& step) {
        job.conName = "工事B";
        // The dialog steers the wizard through step. The first call counts 1 and moves on to the
        // selection. After 戻る the second call counts 2 and sets step to 0, which ends the wizard.
        step = ++newJobDialogs == 1 ? step + 1 : 0;
    };
    // "戻る" from the selection returns to the new-job dialog (step 1).
    auto shown =
        run("mnuFileNew", {{"frmSelectReport", [](QDialog& d) { click(d, "cmdReturn"); }}});
    EXPECT_EQ(newJobDialogs, 2);
    EXPECT_EQ(Mod_Wizard::gWizardStep, 0);

    // The close box and ｷｬﾝｾﾙ abandon the wizard; nothing is created.
    for (const char* how : {"close box", "cancel"}) {
        SCOPED_TRACE(how);
        // Replaces the counting dialog with one that always moves on, so the wizard gets as far as
        // the confirmation.
        jobs.jobs.newJobDialog = [](bool, shell::NewJobValues& job, int& step) { ++step; };
        // A std::string copy, so that the comparison in the handler is by text and not by pointer.
        const std::string way = how;
        run("mnuFileNew", {{"frmSelectReport",
                            [](QDialog& d) {
                                chooseDepartment(d, 1);
                                tickNode(treeOf(d), "A010");
                                click(d, "cmdOK");
                            }},
                           {"frmConfirmationReport", [way](QDialog& d) {
                                if (way == "cancel")
                                    click(d, "cmdCancel");
                                else
                                    d.close();
                            }}});
        EXPECT_EQ(Mod_Wizard::gWizardStep, 0);
        // Counts the whole table, since this test never completes a job: a row under any number
        // would mean that an abandoned wizard had stored something.
        EXPECT_EQ(wiztest::scalar("SELECT COUNT(*) FROM Tレポートツリー"), 0);
    }
}

TEST_F(Wizard, StandAloneJobPassesTheSketchStepBothWaysAndPreviewsMasters)
{
    open();
    // Counts the showings of the selection and so decides the answer of the confirmation: 1 sends
    // it back, 2 accepts it. The second showing must find the tick set in the first.
    int selections = 0;
    std::string preview;
    run("mnuFileNew", {{"frmSelectReport",
                        [&](QDialog& d) {
                            if (++selections == 2) {
                                // Back from the confirmation through the sketch step: the
                                // ticks are kept and the department with them.
                                EXPECT_TRUE(treeOf(d).node("A230")->Checked());
                                click(d, "cmdOK");
                                return;
                            }
                            chooseDepartment(d, 4);
                            shell::TreeView& tree = treeOf(d);
                            // Choosing the node draws its master sketch before the signal returns,
                            // so the label can be read on the next line.
                            emit tree.NodeClick(tree.node("A230"));
                            preview = child<QLabel>(d, "picDraw")->text().toStdString();
                            tickNode(tree, "A230");
                            click(d, "cmdOK");
                        }},
                       {"frmConfirmationReport",
                        [&](QDialog& d) { click(d, selections == 1 ? "cmdReturn" : "cmdOK"); }}});
    // Forward after the first OK, back from the confirmation, then forward again after the second
    // OK.
    EXPECT_EQ(sketches.sketch.log,
              (std::vector<std::string>{"sketchStep 1", "sketchStep 2", "sketchStep 1"}));
    EXPECT_EQ(preview, "drawn " + Mod_Main::gTempPath + "/Y004.DXF");
    // Together with the next check this pins the life of the temporary file: there while it is
    // drawn, gone once the preview is done.
    EXPECT_TRUE(sketches.sketch.drawnExisted);
    EXPECT_FALSE(std::filesystem::exists(Mod_Main::gTempPath + "/Y004.DXF"));
    EXPECT_EQ(storedKeys(100), (std::vector<std::string>{"A000", "A230", "ROOT"}));
}

TEST_F(Wizard, LinkedJobConfirmsAtStepThree)
{
    // Linked mode skips the sketch step, so the confirmation follows the selection directly. SetUp
    // turns the flag off for the other tests.
    Mod_Main::gPhotoLinked = true;
    open();
    createJob();
    Mod_Main::gPhotoLinked = false;
    EXPECT_TRUE(sketches.sketch.log.empty());
    EXPECT_EQ(jobs.jobs.log.front(), "newJobDialog linked");
    // The same choice as in a stand-alone job gives the same five rows.
    EXPECT_EQ(storedKeys(100).size(), 5u);
}

TEST_F(Wizard, LevelButtonsAndAConfirmationThatStaysOpen)
{
    // No main window is used here. The lists and the globals that the wizard would have filled are
    // set by hand before the dialogs are prepared.
    gsInitReportList(1);
    Mod_Wizard::gNewBukyokuCode = 1;
    Mod_Wizard::gWizardStep = 2;
    Mod_Wizard::gWizardMode = 1;
    frmSelectReport select;
    select.prepare(false);
    shell::TreeView& tree = treeOf(select);
    EXPECT_TRUE(child<QPushButton>(select, "cmdChildCheck")->isEnabled());
    // The level buttons act on the node clicked last, so A030 has to be chosen first.
    emit tree.NodeClick(tree.node("A030"));
    // Ticks what lies below A030 and the folders above it up to the root. A010 stands beside A030
    // and is left alone.
    click(select, "cmdChildCheck");
    for (const char* key : {"ROOT", "A030", "A030-001", "A030-003"})
        EXPECT_TRUE(tree.node(key)->Checked()) << key;
    EXPECT_FALSE(tree.node("A010")->Checked());
    EXPECT_TRUE(gCatalogNodes[gfFindCatalogNode("A030-003")].Checked);
    EXPECT_TRUE(child<QPushButton>(select, "cmdOK")->isEnabled());
    click(select, "cmdChildClear");
    EXPECT_FALSE(tree.node("A030-003")->Checked());
    EXPECT_FALSE(gCatalogNodes[gfFindCatalogNode("A030-003")].Checked);
    EXPECT_FALSE(child<QPushButton>(select, "cmdOK")->isEnabled());

    tickNode(tree, "A030-002");
    frmConfirmationReport confirm;
    // The two dialogs share no pointer. The confirmation reads the ticks from the catalogue list,
    // so the selection must have written A030-002 there.
    confirm.prepare(false);
    shell::TreeView& chosen = treeOf(confirm);
    EXPECT_EQ(keysOf(chosen), (std::vector<std::string>{"ROOT", "A000", "A030", "A030-002"}));
    // The confirmation shows the whole choice at all times, so collapsing a folder is undone at
    // once.
    chosen.node("A030")->setExpanded(false);
    EXPECT_TRUE(chosen.node("A030")->Expanded());
}

// The heading strips of both steps showed an empty band: the heading had
// no room in its strip.
TEST_F(Wizard, BothStepsShowTheirHeadings)
{
    // Both dialogs are prepared directly, with the department, step and mode that the wizard would
    // have set.
    gsInitReportList(1);
    Mod_Wizard::gNewBukyokuCode = 1;
    Mod_Wizard::gWizardStep = 2;
    Mod_Wizard::gWizardMode = 1;
    frmSelectReport select;
    select.prepare(false);
    frmConfirmationReport confirm;
    confirm.prepare(false);
    const struct
    {
        QDialog* dialog;
        const char* heading;
    } steps[] = {{&select, "●管理レポートの選択"}, {&confirm, "●選択管理レポートの確認"}};
    for (const auto& step : steps) {
        step.dialog->show();
        // Lets Qt carry out the layout and the first painting. Geometry read before that would not
        // be the final one.
        QApplication::processEvents();
        auto* strip = child<QWidget>(*step.dialog, "Picture1");
        auto* label = child<QLabel>(*step.dialog, "Label2");
        ASSERT_TRUE(strip && label) << step.heading;
        EXPECT_EQ(label->text(), QString::fromUtf8(step.heading));
        EXPECT_TRUE(label->isVisible()) << step.heading;
        // Only the part of the label inside the strip can be seen. A label 20 high in a strip 5
        // high counts as 5 and fails against its size hint.
        const QRect shown = label->geometry() & strip->rect();
        EXPECT_GE(shown.height(), label->sizeHint().height()) << step.heading;
        EXPECT_GE(shown.width(), label->sizeHint().width()) << step.heading;
        // The text's own dark pixels are on the rendered strip, where the
        // heading lies.
        const QImage image = strip->grab().toImage();
        int dark = 0;
        // Adds 1 for each pixel with a lightness below 100 on Qt's scale of 0 to 255. Geometry
        // alone would also pass for a label whose text was never painted.
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            for (int x = shown.left(); x <= shown.right(); ++x)
                dark += QColor(image.pixel(x, y)).lightness() < 100;
        EXPECT_GT(dark, 50) << step.heading << ": the strip is an empty band";
        step.dialog->hide();
    }
}

// A job that could not be created used to let the wizard store its tree
// under the job that was open before.
TEST_F(Wizard, FailedJobCreationStopsAndKeepsTheOpenJob)
{
    open();
    createJob();
    // The state after the first, successful job. The second attempt must leave it exactly as it
    // is.
    const auto before = storedKeys(100);
    // Makes the job services refuse to create the job, after both wizard dialogs can already have
    // been accepted.
    jobs.jobs.failConstruction = 3051;
    createJob();
    EXPECT_EQ(storedKeys(100), before);
    EXPECT_EQ(Mod_Main::gConRecNo, 100);
    // Counts across all job numbers, so rows stored under a wrong number would be noticed too.
    EXPECT_EQ(wiztest::scalar("SELECT COUNT(*) FROM Tレポートツリー"), long(before.size()));
    EXPECT_EQ(Mod_Wizard::gWizardStep, 0);
    EXPECT_EQ(keysOf(*window->reportTree()),
              (std::vector<std::string>{"ROOT", "A000", "A010", "A030", "A030-001"}));
}

TEST_F(Wizard, AddSheetsToTheOpenJobMergedOrAsAFolderCopy)
{
    open();
    createJob();
    std::vector<std::string> confirmed;
    run("mnuEditAddReport", {{"frmSelectReport",
                              [](QDialog& d) {
                                  auto* combo = child<QComboBox>(d, "cmbBukyoku");
                                  // The department belongs to the open job, so it is shown but
                                  // cannot be changed, and there is no earlier step to return to.
                                  EXPECT_EQ(combo->currentText(), QStringLiteral("土木部"));
                                  EXPECT_FALSE(combo->isEnabled());
                                  EXPECT_FALSE(child<QPushButton>(d, "cmdReturn")->isVisibleTo(&d));
                                  auto* folder = child<QCheckBox>(d, "chkFolder");
                                  EXPECT_TRUE(folder->isVisibleTo(&d));
                                  folder->setChecked(true);
                                  tickNode(treeOf(d), "A010");
                                  tickNode(treeOf(d), "A030-001");
                                  click(d, "cmdOK");
                              }},
                             {"frmConfirmationReport", [&](QDialog& d) {
                                  EXPECT_TRUE(child<QCheckBox>(d, "chkFolder")->isChecked());
                                  confirmed = keysOf(treeOf(d));
                                  click(d, "cmdOK");
                              }}});
    // The confirmation shows the plain catalogue keys. The suffixes that keep the new rows apart
    // are made only when they are stored.
    EXPECT_EQ(confirmed, (std::vector<std::string>{"ROOT", "A000", "A010", "A030", "A030-001"}));
    // A010 is already there, so it gets page 2 as A010_2. With the folder option A030 is copied as
    // A030+2, and its sheet becomes A030+2-001 instead of a second page of A030-001.
    EXPECT_EQ(storedKeys(100), (std::vector<std::string>{"A000", "A010", "A010_2", "A030", "A030+2",
                                                         "A030+2-001", "A030-001", "ROOT"}));
    EXPECT_EQ(wiztest::scalar("SELECT ページ番号 FROM Tレポートツリー WHERE TREE_KEY = 'A010_2'"),
              2);
    // Two records from the first job and one for each of the two added sheets.
    EXPECT_EQ(wiztest::scalar("SELECT COUNT(*) FROM Tテスト"), 4);
    ASSERT_NE(window->reportTree()->node("A030+2-001"), nullptr);
    EXPECT_EQ(window->reportTree()->node("A030+2-001")->Parent()->Key(), "A030+2");

    // Without the folder flag the same ticks merge into the folder there.
    run("mnuEditAddReport", {{"frmSelectReport",
                              [](QDialog& d) {
                                  // chkFolder is not touched, so this time the sheet goes into the
                                  // existing folder and becomes its second page, A030-001_2.
                                  tickNode(treeOf(d), "A030-001");
                                  click(d, "cmdOK");
                              }},
                             {"frmConfirmationReport", [](QDialog& d) { click(d, "cmdOK"); }}});
    EXPECT_EQ(wiztest::scalar("SELECT COUNT(*) FROM Tレポートツリー WHERE TREE_KEY = 'A030-001_2'"
                              " AND TREE_PARENT = 'A030'"),
              1);
}

TEST_F(Wizard, AStepThatCannotBePreparedEndsTheWizard)
{
    open();
    createJob();
    // From here on each keyword set-up throws, so a dialog fails while it is being prepared.
    sketches.sketch.failKeywords = 5;
    for (const char* item : {"mnuEditAddReport", "mnuFileNew"}) {
        SCOPED_TRACE(item);
        sketches.sketch.keywordCalls = 0;
        const auto shown = run(item, {});
        // The error comes before the dialog is shown, so the driver never sees one.
        EXPECT_TRUE(shown.empty());
        // A wizard that tried the step again would reach the fake's way out and count four calls.
        EXPECT_EQ(sketches.sketch.keywordCalls, 1) << "tried once, then abandoned";
        EXPECT_EQ(Mod_Wizard::gWizardStep, 0);
    }
    EXPECT_EQ(Mod_Main::gConRecNo, 100) << "the open job stays";
    EXPECT_EQ(frmMain::gReportKey, "A000");
}

// --- tree commands ------------------------------------------------------

class TreeCommands : public Wizard
{
protected:
    void SetUp() override
    {
        // The base set-up creates the master tables, which the window and the job need. Messages
        // and sketch calls from creating the job are then dropped, so a test finds only its own.
        Wizard::SetUp();
        open();
        createJob();
        prompts.clear();
        sketches.sketch.log.clear();
    }
    void select(const std::string& key)
    {
        shell::TreeView& tree = *window->reportTree();
        // A real click, so the sheet is shown and gReportKey follows, as the commands expect.
        ASSERT_TRUE(formstest::clickItem(tree, tree.node(key))) << key;
    }
    // The key must exist. The reference points into the global list, so values needed after an add
    // or a delete are copied first.
    const ReportNode& node(const std::string& key) { return gReportNodes[gfFindReportNode(key)]; }
    long stored(const std::string& sql) { return wiztest::scalar(sql); }
};

TEST_F(TreeCommands, RenameStoresTheTextAndRefusesChecklistRootAndEmpty)
{
    select("A010");
    trigger("menuPopupTreeNameChange");
    // Setting the text stands for the end of the user's editing. The change has to reach both the
    // node list and the data file.
    window->reportTree()->node("A010")->setText("総括表（本線）");
    EXPECT_EQ(node("A010").TREE_TEXT, "総括表（本線）");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Tレポートツリー WHERE TREE_TEXT = '総括表（本線）'"), 1);

    trigger("menuPopupTreeNameChange");
    window->reportTree()->node("A010")->setText("");
    // An empty name is not accepted, and the tree gets the former text back.
    EXPECT_EQ(window->reportTree()->node("A010")->Text(), "総括表（本線）");

    // The root keeps its name.
    select("ROOT");
    trigger("menuPopupTreeNameChange");
    window->reportTree()->node("ROOT")->setText("別名");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Tレポートツリー WHERE TREE_TEXT = '別名'"), 0);

    select("A000");
    trigger("menuPopupTreeNameChange");
    // The checklist is refused as soon as the command is chosen, before any editing begins.
    ASSERT_NE(prompts.last(), nullptr);
    EXPECT_EQ(prompts.last()->text, "工事提出書類一覧表の名前は変更出来ません。");
    EXPECT_EQ(prompts.last()->title, "名前変更");
}

TEST_F(TreeCommands, LockTwiceUnlocksWithTwoMessagesAndTheChecklistIsRefused)
{
    select("A010");
    trigger("menuPopupCompletion");
    // The flag is stored as -1 for locked and 0 for open, and the form is disabled and enabled
    // with it.
    EXPECT_EQ(stored("SELECT 入力完了 FROM Tレポートツリー WHERE TREE_KEY = 'A010'"), -1);
    EXPECT_FALSE(window->currentFormWindow()->widget()->isEnabled());
    EXPECT_NE(prompts.last()->text.find("レポートをロックしました。"), std::string::npos);
    trigger("menuPopupCompletion");
    EXPECT_EQ(stored("SELECT 入力完了 FROM Tレポートツリー WHERE TREE_KEY = 'A010'"), 0);
    EXPECT_TRUE(window->currentFormWindow()->widget()->isEnabled());
    EXPECT_NE(prompts.last()->text.find("レポートのロックを解除しました。"), std::string::npos);

    // A press on a locked form says so; on an open one it says nothing.
    trigger("menuPopupCompletion");
    const auto asked = prompts.questions().size();
    QWidget* form = window->currentFormWindow()->widget();
    // Made by hand and sent straight to the form. QWidget ignores mouse presses while it is
    // disabled, so the message cannot depend on the form handling the press itself.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &press);
    ASSERT_EQ(prompts.questions().size(), asked + 1);
    EXPECT_NE(prompts.last()->text.find("レポートはロックされています。"), std::string::npos);
    trigger("menuPopupCompletion");
    const auto after = prompts.questions().size();
    // The same press on the unlocked form must add no message, so the count stays where the
    // unlocking left it.
    QApplication::sendEvent(form, &press);
    EXPECT_EQ(prompts.questions().size(), after);

    select("A000");
    trigger("menuPopupCompletion");
    EXPECT_EQ(prompts.last()->title, "完了チェックマーク");
    EXPECT_EQ(stored("SELECT 入力完了 FROM Tレポートツリー WHERE TREE_KEY = 'A000'"), 0);
}

TEST_F(TreeCommands, AddPageAsksThenStoresAndShowsTheNewPage)
{
    select("A030-001");
    // Answers are queued before the command runs, because the question is asked and answered
    // inside trigger.
    prompts.answer(forms::vbNo);
    trigger("mnuEditAddReport_Single");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Tレポートツリー"), 5);

    prompts.answer(forms::vbYes);
    // The popup entry does the same work as the menu bar item above, so the refusal and the
    // consent also cover both ways in.
    trigger("menuPopupReportAdd");
    EXPECT_EQ(frmMain::gReportKey, "A030-001_2");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Tレポートツリー WHERE TREE_KEY = 'A030-001_2'"), 1);
    // Two records from the standard job plus one for the new page.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Tテスト"), 3);
    ASSERT_NE(window->reportTree()->node("A030-001_2"), nullptr);
    EXPECT_EQ(window->reportTree()->SelectedItem()->Key(), "A030-001_2");

    // The checklist: refused with OK and Cancel, whatever the answer.
    select("A000");
    // Even OK adds nothing: the row count stays at the six reached above.
    prompts.answer(forms::vbOK);
    trigger("mnuEditAddReport_Single");
    EXPECT_EQ(prompts.last()->style, forms::vbOKCancel);
    EXPECT_EQ(prompts.last()->text, "現在表示中のレポートは追加できません");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Tレポートツリー"), 6);
}

TEST_F(TreeCommands, FailedPageShowsTheMessageAndNoNode)
{
    select("A010");
    // The data module refuses the next call, so the page fails after the user has agreed. Neither
    // the tree nor the table may keep a trace of it.
    sheets.data->failNext = 3022;
    prompts.answer(forms::vbYes);
    trigger("mnuEditAddReport_Single");
    EXPECT_EQ(prompts.last()->text, "追加に失敗しました。");
    EXPECT_EQ(window->reportTree()->node("A010_2"), nullptr);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Tレポートツリー"), 5);
}

TEST_F(TreeCommands, DeleteAsksThenRemovesRowAndRecordsAndShowsTheChecklist)
{
    select("A010");
    // Taken before the command, since the node cannot be looked up once it is deleted.
    const long sysId = node("A010").管理番号;
    prompts.answer(forms::vbNo);
    trigger("mnuEditDelReport");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Tレポートツリー WHERE TREE_KEY = 'A010'"), 1);

    prompts.answer(forms::vbYes);
    trigger("menuPopupReportDel");
    EXPECT_EQ(prompts.last()->title, "レポート削除");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Tレポートツリー WHERE TREE_KEY = 'A010'"), 0);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Tテスト WHERE 管理番号 = " + std::to_string(sysId)), 0);
    EXPECT_EQ(window->reportTree()->node("A010"), nullptr);
    // The deleted sheet was the one on screen, so the checklist takes its place.
    EXPECT_EQ(frmMain::gReportKey, "A000");

    select("A000");
    trigger("mnuEditDelReport");
    EXPECT_EQ(prompts.last()->text, "現在表示中のレポートは削除できません");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Tレポートツリー WHERE TREE_KEY = 'A000'"), 1);
}

TEST_F(TreeCommands, SketchChangeOnASheetWithoutSketch)
{
    select("A010");
    trigger("mnuToolDrawView");
    // Without a sketch the command ends with this message and leaves the sheet as it is.
    EXPECT_EQ(prompts.last()->title, "豆図変更");
    EXPECT_NE(prompts.last()->text.find("指定したレポートに豆図はありません"), std::string::npos);
}

TEST_F(TreeCommands, SketchChangeCopiesTheChosenMasterAndCutsTheText)
{
    // A sheet with a sketch, added through the wizard.
    Mod_Main::gBukyokuCode = 4;
    run("mnuEditAddReport", {{"frmSelectReport",
                              [](QDialog& d) {
                                  tickNode(treeOf(d), "A230");
                                  click(d, "cmdOK");
                              }},
                             {"frmConfirmationReport", [](QDialog& d) { click(d, "cmdOK"); }}});
    // An index of 1 or more means that the node was found, so the direct access on the next line
    // is valid.
    ASSERT_GE(gfFindReportNode("A230"), 1);
    // Given a part in brackets, so the test can see it go: 基礎クイ打工(X1) must end as 基礎クイ打工 once
    // another master is chosen.
    gReportNodes[gfFindReportNode("A230")].TREE_TEXT = "基礎クイ打工(X1)";
    select("A230");
    sketches.sketch.pick = "Y010";
    prompts.answer(forms::vbYes);
    trigger("mnuToolDrawView");
    const long sysId = node("A230").管理番号;
    // The catalogue opens on the present number Y004. The copy then uses the chosen Y010 with the
    // sheet's own number and the table and column that hold its sketch.
    EXPECT_EQ(
        sketches.sketch.log,
        (std::vector<std::string>{"catalog 豆図変更 Y004", "copy " + std::to_string(sysId) +
                                                               " Y010 T基礎杭打工_HEAD 豆図1 0"}));
    EXPECT_EQ(node("A230").豆図番号, "Y010");
    EXPECT_EQ(node("A230").TREE_TEXT, "基礎クイ打工");
    // One query for both values, so the new number and the shortened text must stand in the same
    // row.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM Tレポートツリー WHERE 豆図番号 = 'Y010' AND TREE_TEXT = "
                     "'基礎クイ打工'"),
              1);
}

TEST_F(TreeCommands, PrintWhilePreviewingPrintsThenPreviewsAgain)
{
    select("A010");
    trigger("mnuFilePrintPreview");
    // Removes the call of the first preview, so that the log holds only what printing caused.
    sheets.calls.log.clear();
    run("mnuFilePrint", {{"frmFilePrint", [](QDialog& d) { click(d, "cmdOK"); }}});
    const long sysId = node("A010").管理番号;
    const std::string key = " " + std::to_string(sysId) + " 1 0";
    // Mode 0 prints and mode 1 previews. Both calls name the same sheet, page 1 and branch 0, so
    // the user gets back the preview that was open before.
    EXPECT_EQ(sheets.calls.log, (std::vector<std::string>{"rptA010.gfReportOutput 0" + key,
                                                          "rptA010.gfReportOutput 1" + key}));
}

// A preview the user had closed came back after every output dialog.
TEST_F(TreeCommands, OnlyAnOpenPreviewComesBackAfterAnOutputDialog)
{
    const struct
    {
        const char* command;
        const char* dialog;
    } commands[] = {{"mnuFileOutput", "frmFileOutput"},
                    {"mnuFilePrint", "frmFilePrint"},
                    {"mnuFileContinuationPrint", "frmFileContinuationPrint"}};
    select("A010");
    const std::string preview =
        "rptA010.gfReportOutput 1 " + std::to_string(node("A010").管理番号) + " 1 0";
    for (const auto& c : commands)
        for (const bool closed : {false, true}) {
            trigger("mnuFilePrintPreview");
            // Set after the preview has been opened, because FakeReport clears the flag whenever a
            // preview succeeds.
            sheets.calls.previewClosed = closed;
            sheets.calls.log.clear();
            // The dialog is cancelled, so nothing is output and a preview line in the log can only
            // come from showing it again.
            run(c.command, {{c.dialog, [](QDialog& d) { click(d, "cmdCancel"); }}});
            const bool again =
                std::find(sheets.calls.log.begin(), sheets.calls.log.end(), preview) !=
                sheets.calls.log.end();
            EXPECT_EQ(again, !closed) << c.command << (closed ? " closed" : " open");
        }
}

// An accepted import reloads the tree and the shown checklist; one that was
// refused, failed or cancelled changed nothing and reloads nothing. Either
// way the dialog runs with no sheet on screen: the sheet is let go before
// and shown again from the data file after.
TEST_F(TreeCommands, ImportReloadsTheTreeAndTheShownChecklist)
{
    // Plays the import dialog: it notes whether a sheet was still on screen, changes a row in the
    // data file and reports the outcome the test has set.
    struct Exchange : shell::IExchangeDialogs
    {
        int imports = 0;
        bool accepted = false;
        std::vector<bool> formShown;
        frmMain* window = nullptr;
        void frmFileImport() override
        {
            ++imports;
            formShown.push_back(window->currentFormWindow() != nullptr);
            // Runs in the refused case too. The tree's text then tells whether a reload took
            // place: the old text means no, the new one yes.
            Mod_DBIO::gfExecuteSQL(
                "UPDATE Tレポートツリー SET TREE_TEXT = '総括表(取込)' WHERE TREE_KEY = 'A010'",
                Mod_DBIO::gAdoCon);
        }
        bool lastAccepted() const override { return accepted; }
    } exchange;
    exchange.window = window.get();
    // The shell keeps a pointer to this local object, so it is taken out again before the test
    // ends.
    shell::setExchangeDialogs(&exchange);
    select("A000");
    const std::string shown = window->reportTree()->node("A010")->Text();
    sheets.calls.log.clear();
    trigger("mnuFileImport");
    EXPECT_EQ(window->reportTree()->node("A010")->Text(), shown) << "nothing reloaded";
    // The three steps around the dialog: the form is asked whether it can close, is unloaded, and
    // is shown again afterwards.
    ASSERT_EQ(sheets.calls.log.size(), 3u);
    EXPECT_EQ(sheets.calls.log[0], "frmA000.QueryUnload");
    EXPECT_EQ(sheets.calls.log[1], "frmA000.Unload");
    // rfind with position 0 matches only at the start, so the sheet numbers that follow do not
    // matter.
    EXPECT_EQ(sheets.calls.log[2].rfind("frmA000.gfFormShow", 0), 0u) << "shown again";
    EXPECT_EQ(exchange.formShown, std::vector<bool>{false});
    exchange.accepted = true;
    trigger("mnuFileImport");
    shell::setExchangeDialogs(nullptr);
    EXPECT_EQ(exchange.imports, 2);
    EXPECT_EQ(window->reportTree()->node("A010")->Text(), "総括表(取込)");
    ASSERT_FALSE(sheets.calls.log.empty());
    EXPECT_EQ(sheets.calls.log.back().rfind("frmA000.gfFormShow", 0), 0u);
    EXPECT_EQ(exchange.formShown, (std::vector<bool>{false, false}));
}

// The photo browser opens over the tree panel, which takes the browser's
// width; the splitter and the work area follow.
TEST_F(TreeCommands, ThePhotoViewerLiesOverTheTreePanelWhichTakesItsWidth)
{
    // The destructor also runs when an ASSERT leaves the test early, so the photo globals never
    // reach the next test.
    struct Restore
    {
        ~Restore()
        {
            Mod_Main::gPhotoPicPath.clear();
            Mod_Main::gPicConRecNo = -1;
        }
    } restore;
    Mod_Main::gPhotoPicPath = file.dir.string();
    Mod_Main::gPicConRecNo = 1;
    // The viewer command depends on the photo globals, so the menu state is worked out again after
    // they are set.
    window->msSetMenuState();
    window->resize(1200, 800);
    sketches.sketch.viewerWidth = 420;
    trigger("mnuToolPictureView");
    ASSERT_TRUE(sketches.sketch.viewer);
    EXPECT_EQ(sketches.sketch.viewerOwner, window.get());
    EXPECT_TRUE(sketches.sketch.viewer->isVisible());
    auto* panel = window->findChild<QWidget*>("picTreeBase");
    auto* splitter = window->findChild<QWidget*>("imgSplitter");
    auto* area = window->workArea();
    ASSERT_TRUE(panel && splitter && area);
    // The viewer is a window of its own and has its position in screen coordinates, so the panel's
    // corner is converted before the comparison.
    EXPECT_EQ(sketches.sketch.viewer->pos(), panel->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(panel->width(), 420);
    // Placed in twips: its left is the panel width less its own, to the pixel.
    EXPECT_NEAR(splitter->geometry().right() + 1, 420, 1) << "the splitter ends at the panel's edge";
    EXPECT_EQ(area->x(), 420);
    // The viewer is also a child of the main window, so it is released here, before TearDown
    // destroys that window.
    sketches.sketch.viewer.reset();
}

// Options, then the move direction in the status bar as the options left
// it; the delete dialog and the about box with nothing after them.
TEST_F(TreeCommands, OptionsShowTheNewMoveModeAndDeleteAndAboutOnlyOpenTheirDialogs)
{
    // TearDown does not reset the move mode, so the test keeps the value and puts it back itself.
    const long before = Mod_Main::gEnterMode;
    // Gives the test a known start, 右, so the later change to 下 must come from the options dialog.
    trigger("mnuToolMoveRight");
    EXPECT_EQ(window->panelText(4), "移動方向:右");
    prompts.answer(forms::vbOK);
    EXPECT_EQ(run("mnuToolsOptions",
                  {{"frmOptions",
                    [](QDialog& d) {
                        d.findChild<QAbstractButton*>("optEnter(2)")->click();
                        click(d, "cmdOK");
                    }}}),
              std::vector<std::string>{"frmOptions"});
    EXPECT_EQ(prompts.last()->text, "オプションを更新しました。");
    EXPECT_EQ(Mod_Main::gEnterMode, 2);
    EXPECT_EQ(window->panelText(4), "移動方向:下");

    // Cancelled: the status bar still shows the mode in force.
    EXPECT_EQ(run("mnuToolsOptions", {{"frmOptions",
                                        [](QDialog& d) {
                                            // A different choice is made and then cancelled, so an
                                            // option applied on the click alone would show in the
                                            // status bar.
                                            d.findChild<QAbstractButton*>("optEnter(0)")->click();
                                            click(d, "cmdCancel");
                                        }}}),
              std::vector<std::string>{"frmOptions"});
    EXPECT_EQ(window->panelText(4), "移動方向:下");
    Mod_Main::gEnterMode = before;

    const int nodes = window->reportTree()->count();
    jobs.jobs.log.clear();
    // Empty because the shell opens no dialog of its own here; the call appears in the job
    // services' log instead.
    EXPECT_TRUE(run("mnuFileDelete", {}).empty()) << "the job services show their own dialog";
    EXPECT_EQ(jobs.jobs.log, std::vector<std::string>{"deleteJob"});
    EXPECT_EQ(window->reportTree()->count(), nodes);
    EXPECT_EQ(Mod_Main::gConRecNo, 100);

    sheets.calls.log.clear();
    EXPECT_EQ(run("mnuHelpAbout", {{"frmAbout", [](QDialog& d) { click(d, "cmdOK"); }}}),
              std::vector<std::string>{"frmAbout"});
    EXPECT_TRUE(sheets.calls.log.empty());
    EXPECT_EQ(window->reportTree()->count(), nodes);
}

TEST_F(TreeCommands, BackupWithAJobOpenAsksAndKeepsTheJobOnNo)
{
    // Overrides only the outcome. The base class supplies the dialogs themselves, which are of no
    // interest here.
    struct Exchange : shell::IExchangeDialogs
    {
        bool made = false;
        bool lastAccepted() const override { return made; }
    } exchange;
    shell::setExchangeDialogs(&exchange);
    // Declared after exchange and therefore destroyed before it, so the shell is never left with a
    // pointer to a dead object.
    struct Uninstall
    {
        ~Uninstall() { shell::setExchangeDialogs(nullptr); }
    } uninstall;
    prompts.answer(forms::vbNo);
    trigger("mnuToolBackup");
    EXPECT_EQ(prompts.questions()[0].text,
              "バックアップ作成の為、現在使用中のデータを閉じます。\r\nよろしいですか？");
    EXPECT_EQ(prompts.last()->text, "バックアップを中断します。");
    EXPECT_EQ(Mod_Main::gConRecNo, 100);
    // A backup that made nothing (it failed, or was cancelled) left the job
    // closed: it is open again, its tree shown.
    const int nodes = window->reportTree()->count();
    // The job is closed for the backup, but lastAccepted still returns false, so the shell opens
    // the same job again.
    prompts.answer(forms::vbYes);
    trigger("mnuToolBackup");
    EXPECT_EQ(Mod_Main::gConRecNo, 100);
    EXPECT_EQ(window->reportTree()->count(), nodes);
    // A backup made leaves no job open.
    exchange.made = true;
    prompts.answer(forms::vbYes);
    trigger("mnuToolBackup");
    // With a backup made, the job stays closed: the record number is back at -1 and the tree is
    // empty.
    EXPECT_EQ(Mod_Main::gConRecNo, -1);
    EXPECT_EQ(window->reportTree()->count(), 0);
}

// A shown form that cannot store its edits keeps the job open when the user
// declines to close it unsaved: no backup or restore starts under it.
TEST_F(TreeCommands, BackupAndRestoreDoNotStartWhileTheJobCouldNotBeClosed)
{
    // Notes which of the four dialogs the shell opened. The list must stay empty as long as the
    // job cannot be closed.
    struct Exchange : shell::IExchangeDialogs
    {
        std::vector<std::string> opened;
        void frmBackup() override { opened.push_back("frmBackup"); }
        void frmSelectBackUp() override { opened.push_back("frmSelectBackUp"); }
        void frmBackKaifuku() override { opened.push_back("frmBackKaifuku"); }
        void frmSelectBackKaifuku() override { opened.push_back("frmSelectBackKaifuku"); }
    } exchange;
    shell::setExchangeDialogs(&exchange);
    struct Uninstall
    {
        ~Uninstall() { shell::setExchangeDialogs(nullptr); }
    } uninstall;
    select("A010");
    ASSERT_NE(window->currentFormWindow(), nullptr);
    // The form now answers false when asked whether it can unload, which leads to the second
    // question.
    sheets.calls.storeFails = true;
    const struct
    {
        const char* item;
        const char* dialog;
        const char* declined;
    } commands[] = {
        {"mnuToolBackup", "frmBackup", "バックアップを中断します。"},
        {"mnuToolSelectBackup", "frmSelectBackUp", "工事バックアップを中断します。"},
        {"mnuToolRicovery", "frmBackKaifuku", "バックアップデータ回復を中断します。"},
        {"mnuToolSelectRicovery", "frmSelectBackKaifuku", "工事バックアップデータ回復を中断します。"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        prompts.clear();
        prompts.answer(forms::vbYes); // close the job
        prompts.answer(forms::vbNo);  // but not without saving
        trigger(c.item);
        // The question about closing the job, the one about closing it unsaved, and the notice
        // that the command was broken off.
        ASSERT_EQ(prompts.questions().size(), 3u);
        EXPECT_EQ(prompts.questions()[1].text, "入力内容を保存できませんでした。\r\n保存せずに閉じますか？");
        EXPECT_EQ(prompts.last()->text, c.declined);
        EXPECT_TRUE(exchange.opened.empty());
        EXPECT_EQ(Mod_Main::gConRecNo, 100);
        // The job and the sheet on screen are as before, so the next command in the list starts
        // from the same state.
        EXPECT_EQ(frmMain::gReportKey, "A010");
    }
    // Closing unsaved lets the command go on.
    sheets.calls.storeFails = false;
    // With the form able to store again, one yes is enough: the second question is not asked and
    // the dialog opens.
    prompts.clear();
    prompts.answer(forms::vbYes);
    trigger("mnuToolRicovery");
    EXPECT_EQ(exchange.opened, std::vector<std::string>{"frmBackKaifuku"});
    EXPECT_EQ(Mod_Main::gConRecNo, -1);
}

// Commands of subsystems not installed yet say so and change nothing: the
// open job stays open and shown.
TEST_F(TreeCommands, CommandsOfMissingSubsystemsSaySoAndKeepTheJob)
{
    // Takes out the fixture's fake, so the sketch commands find no service. The exchange dialogs
    // are not installed in this test anyway.
    shell::setSketchServices(nullptr);
    select("A010");
    const int nodes = window->reportTree()->count();
    for (const char* item :
         {"mnuFileImport", "mnuFileExport", "mnuToolBackup", "mnuToolSelectBackup",
          "mnuToolRicovery", "mnuToolSelectRicovery", "mnuToolMaster", "mnuToolPictureView",
          "mnuToolDrawView"}) {
        SCOPED_TRACE(item);
        prompts.clear();
        QAction* action = window->findChild<QAction*>(QString::fromLatin1(item));
        action->setEnabled(true); // the photo viewer is offered only for linked jobs
        // Goes to the menu bar directly instead of through trigger, so none of the items is tried
        // by way of the tree's popup.
        ASSERT_TRUE(formstest::chooseFromMenuBar(*window->menuBar(), action));
        ASSERT_EQ(prompts.questions().size(), 1u);
        EXPECT_EQ(prompts.last()->text, "この機能は現在使用できません。");
        EXPECT_EQ(Mod_Main::gConRecNo, 100);
        EXPECT_EQ(window->reportTree()->count(), nodes);
        EXPECT_EQ(frmMain::gReportKey, "A010");
    }
    // The fixture's fake is put back, so the window is closed with the same services it was opened
    // with.
    shell::setSketchServices(&sketches.sketch);
}

TEST_F(TreeCommands, HelpWithoutItsFileSaysSo)
{
    const std::string kept = Mod_Main::gHelpFile;
    // Both cases must give the same message: no help file set at all, and a path at which no file
    // exists.
    for (const std::string& help : {std::string(), (file.dir / "HELP" / "velkan.chm").string()}) {
        SCOPED_TRACE(help);
        Mod_Main::gHelpFile = help;
        prompts.clear();
        trigger("mnuHelpOpen");
        ASSERT_EQ(prompts.questions().size(), 1u);
        EXPECT_EQ(prompts.last()->text, "ﾍﾙﾌﾟの目次を表示できません。 このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。");
    }
    Mod_Main::gHelpFile = kept;
}

// The menu's shortcut wins over the text box that has the focus after a job
// is opened (a box takes Ctrl+Insert as Copy).
TEST_F(TreeCommands, CtrlInsertFromTheJobNameBoxOpensTheSelection)
{
    window->activateWindow();
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("txtEnterprise"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QApplication::processEvents();
    // Without the focus in the box the key would not compete with the box's own Copy, and the test
    // would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), box);
    std::vector<std::string> shown;
    // The driver is set up here because the dialog opens inside keyClick, not through a menu
    // command that run could trigger.
    shell::ModalDriverScope scope([&](QDialog& d) {
        shown.push_back(d.objectName().toStdString());
        click(d, "cmdCancel");
    });
    QTest::keyClick(box, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(shown, std::vector<std::string>{"frmSelectReport"});
}

// Escape leaves either wizard dialog as ｷｬﾝｾﾙ does: the wizard ends and
// nothing is added.
TEST_F(TreeCommands, EscapeLeavesTheWizardDialogsAsCancelDoes)
{
    const int nodes = window->reportTree()->count();
    for (const char* at : {"frmSelectReport", "frmConfirmationReport"}) {
        SCOPED_TRACE(at);
        std::vector<std::string> shown;
        shell::ModalDriverScope scope([&](QDialog& d) {
            const std::string name = d.objectName().toStdString();
            shown.push_back(name);
            if (shown.size() > 3) { // shown again and again: get out
                click(d, "cmdCancel");
                return;
            }
            // In the first round Escape meets the selection. In the second the selection is passed
            // with a tick and OK, and Escape meets the confirmation.
            if (name == at) {
                QTest::keyClick(&d, Qt::Key_Escape);
                return;
            }
            tickNode(treeOf(d), "A030-001");
            click(d, "cmdOK");
        });
        trigger("mnuEditAddReport");
        EXPECT_EQ(shown.back(), at);
        // One dialog for the first round and two for the second. More would mean that Escape had
        // led back to an earlier step.
        EXPECT_LE(shown.size(), 2u);
        EXPECT_EQ(Mod_Wizard::gWizardStep, 0);
        EXPECT_EQ(window->reportTree()->count(), nodes);
    }
}

} // namespace

// A job name longer than its box reads from its start in both steps, in
// lines broken where the page breaks them: the boxes showed its end, and
// the confirmation broke 「3,400／㎡）」.
TEST_F(Wizard, ALongJobNameReadsFromItsStart)
{
    open();
    const QString name =
        QStringLiteral("県道北山線道路改良工事（第２工区）ブロック積（A=3,400㎡）及び北山橋橋梁補修工事に伴う付帯工事");
    // Moves straight on to the selection with the long name. The lambdas hold name by reference,
    // so it has to live until the wizard has ended.
    jobs.jobs.newJobDialog = [&](bool, shell::NewJobValues& job, int& step) {
        job.entName = "事業A";
        job.conName = name.toStdString();
        ++step;
    };
    auto expectFromStart = [&](QDialog& d) {
        auto* box = child<QLineEdit>(d, "txtConstruction");
        EXPECT_EQ(box->text(), name);
        EXPECT_TRUE(box->property("wrapsFromStart").toBool()) << d.objectName().toStdString();
        // Works on the lines as the box shows them, since its text is complete even when only the
        // end can be seen.
        const QStringList lines = input::shownLines(*box);
        ASSERT_FALSE(lines.isEmpty());
        // The first line shown must be the beginning of the name; a box scrolled to its end would
        // fail here.
        EXPECT_TRUE(name.startsWith(lines.front())) << lines.front().toStdString();
        // An empty result means that no bad break was found. The listed piece has to stay together
        // on one line.
        EXPECT_EQ(texttest::badBreak(name, lines, {QStringLiteral("A=3,400㎡）")}).toStdString(), "");
    };
    run("mnuFileNew", {{"frmSelectReport",
                        [&](QDialog& d) {
                            expectFromStart(d);
                            chooseDepartment(d, 1);
                            tickNode(treeOf(d), "A010");
                            click(d, "cmdOK");
                        }},
                       {"frmConfirmationReport", [&](QDialog& d) {
                            expectFromStart(d);
                            // Cancelled, because the test is about the display only and needs no
                            // stored job.
                            click(d, "cmdCancel");
                        }}});
}
