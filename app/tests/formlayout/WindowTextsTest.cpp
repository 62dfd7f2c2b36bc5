// Every window the user opens, in the running program on a screen of 1280 ×
// 1024, reached as the user reaches it: the main window itself and the
// windows of its menus (the print, output, exchange, backup and folder
// windows among them, and the ones each opens), the entry forms' own windows,
// the busy window while its work goes on, the sketch editor opened from a
// sheet's sketch box with each window its menus, its format band and its
// typed command words open (the print window and its printer's own, the
// database reference windows, the box a text is typed in), and the photo
// viewer. Each is met as it shows: every text whole in its box at the
// window's font, no control over another's text, no picture larger than its
// room, nothing outside its window or frame; the window inside the screen; a
// key and a click reaching it as the window system hands them over, while its
// opener waits. A finding fails unless the table below holds its place with
// the reason the layout makes it so.

#include "forms/testing/MenuClicks.h"
#include "../ProgramDriver.h"

#include "LayoutTables.h"

#include "core/Mod_Main.h"
#include "core/Mod_Registry.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/GridClicks.h"
#include "exchange/ExchangeDialogs.h"
#include "gdi/Printers.h"
#include "settings/Registry.h"
#include "menubar/UCMENUBOX.h"
#include "widget/UCQXCAD.h"
#include "sheets/family/testing/LayoutCheck.h"
#include "shell/SketchServices.h"
#include "sketch/SketchServices.h"
#include "sketch/editor/frmEditMamezu.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The platform's screen is the users' 1280 × 1024, set before the
// application starts.
std::filesystem::path screenFile()
{
    return std::filesystem::temp_directory_path() / ("velkan-screen-" + std::to_string(getpid()) + ".json");
}

const bool screenSet = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return false;
    const std::string file = screenFile().string();
    std::ofstream(file) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
                           R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + file.c_str());
    return true;
}();
[[maybe_unused]] QApplication& app = forms::testApplication();
// The platform read its screen as the application started: the file goes
// now, however the run ends after.
[[maybe_unused]] const bool screenFileGone = [] {
    std::error_code ignored;
    return std::filesystem::remove(screenFile(), ignored);
}();

// Places where a window's layout puts a control so on purpose, or a window
// that takes no input by its nature: the window, the finding's whole line,
// and why.
const formlayout::Placed kKept[] = {
    {"frmAttributeDimension", "fraPosition/optPos_1: lies outside fraPosition (6,190 20x18 in 0,0 167x100)",
     "the middle position lies below the frame's visible area, where the user cannot pick it"},
    {"frmAttributeDimension", "fraPosition/lblPos_1: lies outside fraPosition (27,190 87x18 in 0,0 167x100)",
     "the middle position's caption lies with its option below the frame's visible area"},
    {"frmEditMamezu", "UCMENUBOX/CoolBar/Band_10/PicFont/FrmFont: lies outside PicFont (0,0 387x100 in 0,0 386x42)",
     "the text band's frame reaches below the band, where its strike-through and underline boxes wait unseen"},
    {"frmEditMamezu", "UCMENUBOX/CoolBar/Band_10/PicFont/FrmFont/lblFontColor: covers cmdFontColor by 35x19px",
     "the text colour's mark lies over its button, clear, and passes its clicks on"},
    {"frmEditMamezu", "UCMENUBOX/CoolBar/Band_11/PicDim/frmDim_1/optPos_2: lies outside frmDim_1 (76,60 37x20 in 0,0 265x40)",
     "the middle position of the dimension value lies below the band's visible height"},
    {"frmOptions", "picOptions(1): lies outside the form (-1333,36 452x272 in 0,0 480x360)", "a page of options whose tab is not chosen waits beside the window"},
    {"frmOptions", "picOptions(2): lies outside the form (-1333,36 452x272 in 0,0 480x360)", "a page of options whose tab is not chosen waits beside the window"},
    {"frmOptions", "picOptions(2): covers picOptions(1) by 452x272px", "the two pages whose tabs are not chosen wait in one place"},
    {"frmOptions", "picOptions(0): lies outside the form (-1333,36 452x272 in 0,0 480x360)", "a page of options whose tab is not chosen waits beside the window"},
    {"frmOptions", "picOptions(1): covers picOptions(0) by 452x272px", "the two pages whose tabs are not chosen wait in one place"},
    {"frmOptions", "picOptions(2): covers picOptions(0) by 452x272px", "the two pages whose tabs are not chosen wait in one place"},
    {"dlgBusy", "takes no key",
     "the drawing's busy notice has nothing to take: it stands over the editor while a work goes on that takes no input until it ends"},
    {"dlgBusy", "takes no click",
     "the drawing's busy notice has nothing to take: it stands over the editor while a work goes on that takes no input until it ends"},
    {"frmMain", "frmMainClient/picTreeBase/cmdTreeClose: covers imgSplitter by 8x20px",
     "the tree panel's close button ends the tab row over the top of the splitter handle, and takes its clicks"},
};

// Boxes of one line that show a folder or file of the machine, whose names
// and depths have any length: the one finding each may have is the path it
// shows being wider than the box (the box scrolls along it as it is typed),
// whatever the path's length. Any other finding on them fails.
const formlayout::Placed kPathBoxes[] = {
    {"frmSelectFolder", "txtFolder", "a path of any length on one line: the box scrolls along it as it is typed"},
    {"frmPartsSave", "fraFolder/txtFolder", "a path of any length on one line: the box scrolls along it"},
    {"frmView", "fraMain/txtFolder", "a path of any length on one line: the box scrolls along it"},
    {"frmFileOutput", "txtPath", "a path of any length on one line: the box scrolls along it"},
    {"frmSelectBackKaifuku", "fraSample2/txtPath",
     "the folder the backups are read from, the program's own at first, a path of any length on one line: the box scrolls along it"},
    {"dlgDBReference", "frmRefrence/txtPathName",
     "a path of any length on one line: the box shows its end, the folder the file lies in"},
};

// Whether the finding `line` of the window `name` is held by the tables:
// the whole line one of kKept, or a path box's path too wide for it.
bool kept(QWidget& w, const std::string& name, const std::string& line)
{
    for (const formlayout::Placed& p : kKept)
        if (name == p.sheet && line == p.finding)
            return true;
    for (const formlayout::Placed& p : kPathBoxes) {
        if (name != p.sheet)
            continue;
        const QString control = QString::fromLatin1(p.finding);
        auto* box = w.findChild<QLineEdit*>(control.section(QLatin1Char('/'), -1));
        if (!box)
            continue;
        const QString path = box->displayText();
        // Wider than the box, or cut by the box's clip at its start.
        const QRegularExpression whole(
            QStringLiteral("^%1: (\"%2\" is \\d+px too wide for its room|shows \"%2\" cut by its clip "
                           "\\(\\d+px left, 0px right, \\d+px of its height\\))$")
                .arg(QRegularExpression::escape(control), QRegularExpression::escape(path)));
        if (path.startsWith(QLatin1Char('/')) && whole.match(QString::fromStdString(line)).hasMatch())
            return true;
    }
    return false;
}

// A window: the menu item that opens it and the window's name.
struct Item
{
    const char* item;
    const char* window;
};

// The sketch editor's windows, opened with every figure of the sketch
// marked (the edit windows open only then).
const Item kEditorWindows[] = {
    {"mnuFormatFigure", "frmAttributeLine"},
    {"mnuFormatString", "frmAttributeFont"},
    {"mnuFormatDimension", "frmAttributeDimension"},
    {"mnuEditMoveNum", "frmEditMove"},
    {"mnuEditRotateNum", "frmEditRotate"},
    {"mnuEditScaleNum", "frmEditScale"},
    {"mnuEditSelctTypeFigure", "frmSelectFigureType"},
    {"mnuToolGrid", "dlgGrid"},
    {"mnuToolScaleFree", "dlgScale"},
    {"mnuHelpVersion", "frmAbout"},
};

// The sketch editor's format band: the button and the picker or palette it
// opens.
const Item kBandWindows[] = {
    {"cmdLineWidth", "frmLineWidth"},
    {"cmdLineStyle", "frmLineStyle"},
    {"cmdFillStyle", "frmFillStyle"},
    {"cmdLineColor", "FrmColor2"},
    {"cmdFontColor", "FrmColor2"},
};

// The main window's windows, with a job open.
const Item kMainWindows[] = {
    {"mnuFileOpen", "frmFileOpen"},
    {"mnuFileProperties", "frmKojiMNT"},
    {"mnuToolCompany", "frmKaisyaMNT"},
    {"mnuToolSubCompany", "frmSitaukeMNT"},
    {"mnuToolsOptions", "frmOptions"},
    {"mnuHelpAbout", "frmAbout"},
    {"mnuFilePrint", "frmFilePrint"},
    {"mnuFileContinuationPrint", "frmFileContinuationPrint"},
    {"mnuFileOutput", "frmFileOutput"},
    {"mnuFileDelete", "frmFileDelete"},
    {"mnuFileNew", "frmFileNewOneself"},
};

// What reaches a window while it shows: a key and a press of the mouse, as
// the window system hands them over (a window a modal one blocks gets
// neither).
class Reach : public QObject
{
public:
    explicit Reach(QWidget& w) : m_w(w) { qApp->installEventFilter(this); }
    ~Reach() override { qApp->removeEventFilter(this); }
    bool key = false, press = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (auto* t = qobject_cast<QWidget*>(o); t && t->window() == &m_w) {
            key = key || e->type() == QEvent::KeyPress;
            press = press || e->type() == QEvent::MouseButtonPress;
        }
        return false;
    }

private:
    QWidget& m_w;
};

// A point of the window where a click starts nothing: off its buttons.
QPoint quietPoint(QWidget& w)
{
    const auto quiet = [&w](QPoint p) {
        for (QWidget* at = w.childAt(p); at && at != &w; at = at->parentWidget())
            if (qobject_cast<QAbstractButton*>(at))
                return false;
        return true;
    };
    for (QPoint p : {QPoint(1, 1), QPoint(w.width() - 2, 1), QPoint(1, w.height() - 2),
                     QPoint(w.width() - 2, w.height() - 2)})
        if (quiet(p))
            return p;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->isVisible())
            return l->mapTo(&w, l->rect().center());
    return QPoint(1, 1);
}

std::string text(const QRect& r)
{
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ") " + std::to_string(r.width()) + " x " +
           std::to_string(r.height());
}

// A way of the user's to windows: what the user does, the windows it opens
// (modal or not), and what the user does in a window before it is closed
// (opening the next one).
struct Way
{
    std::string label;
    std::function<void()> open;
    std::vector<std::string> windows;
    std::map<std::string, std::function<void(QWidget&)>> then = {};
};

// The program's own input boxes shown as on a screen: the box a caller
// places over what it asks about (the text typed on a drawing).
class ShowingPrompter : public forms::ScriptedPrompter
{
public:
    std::optional<std::string> input(const forms::InputRequest& r) override
    {
        return r.show ? r.show() : ScriptedPrompter::input(r);
    }
};

class WindowTexts : public programtest::ProgramFixture
{
protected:
    // `before` runs before the program starts, on its folders.
    explicit WindowTexts(std::function<void()> before = {})
        : ProgramFixture("velkan-windowtexts", [before] {
              if (before)
                  before();
              sketch::installSketchServices();
              exchange::installExchangeDialogs();
          })
    {
    }

    // The program folder laid out where its path is 120 characters long at
    // the least, whatever the machine's folder for temporary files: the boxes
    // that show it are measured with a path longer than most machines give.
    std::filesystem::path programFolderIn(const std::filesystem::path& home) const override
    {
        const size_t have = home.string().size() + 1;
        return home / std::string(have < kProgramPathLength ? kProgramPathLength - have : 4, 'p');
    }
    static constexpr size_t kProgramPathLength = 120;

    // The window as the user meets it: measured (each finding the table
    // does not hold becomes a failure line naming the window), lying inside
    // the screen, and taking a key and a click.
    void meet(QWidget& w, const std::string& name)
    {
        QApplication::processEvents();
        measured.push_back(name);
        // A picture of the window as measured, for review.
        if (const QByteArray shots = qgetenv("VELKAN_WINDOW_SHOTS"); !shots.isEmpty())
            w.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/%1.png").arg(QString::fromStdString(name)));
        const auto finding = [&](const std::string& line) {
            if (!kept(w, name, line))
                failures.push_back(name + ": " + line);
        };
        for (const layoutcheck::Finding& f : layoutcheck::Checker(w).run())
            finding(f.line());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        if (!screen.contains(w.frameGeometry()))
            finding("lies at " + text(w.frameGeometry()) + ", not inside the screen");
        Reach reach(w);
        QTest::keyClick(w.windowHandle(), Qt::Key_Shift);
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, quietPoint(w));
        if (!reach.key)
            finding("takes no key");
        if (!reach.press)
            finding("takes no click");
    }

    // A window shown on a way: met once, then what the user does in it.
    void onWindow(QWidget& w)
    {
        const std::string name = w.objectName().toStdString();
        met.push_back(name);
        meet(w, name);
        if (now)
            if (auto t = now->then.find(name); t != now->then.end() && done.insert(name).second)
                t->second(w);
    }

    // A modal window met by the driver: met, then closed.
    void modal(QDialog& d)
    {
        onWindow(d);
        if (d.isVisible())
            d.close();
    }

    // Walks a way: the windows it opens modally are met by the driver;
    // those it shows beside their opener as they show (a busy window while
    // its work goes on) or once the step is done, and closed.
    void walk(const Way& way)
    {
        SCOPED_TRACE(way.label);
        now = &way;
        met.clear();
        done.clear();
        Shown shown(*this);
        way.open();
        QApplication::processEvents();
        for (const std::string& name : way.windows)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QString::fromStdString(name)) {
                    // A window may close, and go, by the click it took.
                    const QPointer<QWidget> shown(w);
                    if (std::find(met.begin(), met.end(), name) == met.end())
                        onWindow(*w);
                    if (shown)
                        shown->close();
                    QApplication::processEvents();
                    break;
                }
        for (const std::string& name : way.windows)
            if (std::find(met.begin(), met.end(), name) == met.end())
                failures.push_back(way.label + " opened no " + name);
        now = nullptr;
    }

    // A way by a menu item of the main window.
    Way mainItem(const Item& i, std::map<std::string, std::function<void(QWidget&)>> then = {},
                 std::vector<std::string> more = {})
    {
        std::vector<std::string> windows{i.window};
        windows.insert(windows.end(), more.begin(), more.end());
        return {i.item, [this, i] {
                    QAction* a = window->findChild<QAction*>(QString::fromLatin1(i.item));
                    if (!a || !formstest::chooseFromMenuBar(*window->menuBar(), a))
                        failures.push_back(std::string("no item to choose: ") + i.item);
                },
                windows, std::move(then)};
    }

    // Windows a way shows beside their opener, met as they show: a busy
    // window shows only while its work goes on.
    class Shown : public QObject
    {
    public:
        explicit Shown(WindowTexts& t) : m_t(t) { qApp->installEventFilter(this); }
        ~Shown() override { qApp->removeEventFilter(this); }

    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* w = qobject_cast<QWidget*>(o);
            if (e->type() != QEvent::Show || !w || !w->isWindow() || w->testAttribute(Qt::WA_ShowModal) ||
                !m_t.now)
                return false;
            const std::string name = w->objectName().toStdString();
            const auto& names = m_t.now->windows;
            if (std::find(names.begin(), names.end(), name) == names.end())
                return false;
            QTimer::singleShot(0, w, [this, w = QPointer<QWidget>(w), name] {
                if (w && w->isVisible() && m_t.now &&
                    std::find(m_t.met.begin(), m_t.met.end(), name) == m_t.met.end())
                    m_t.onWindow(*w);
            });
            return false;
        }

    private:
        WindowTexts& m_t;
    };

    std::vector<std::string> measured, failures, met;
    std::set<std::string> done;
    const Way* now = nullptr;
};

// A click on a button of the window.
std::function<void(QWidget&)> clicking(const char* button)
{
    return [button](QWidget& w) {
        auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(button));
        EXPECT_NE(b, nullptr) << w.objectName().toStdString() << " has no " << button;
        if (b)
            b->click();
    };
}

// A command word typed on the drawing and Enter; capitals and the
// underscore are typed with Shift, as on the keyboard.
void type(sketch::frmEditMamezu& e, const QString& word)
{
    for (QChar c : word)
        QTest::keyClick(e.windowHandle(), c.toLatin1(),
                        c.isUpper() || c == QLatin1Char('_') ? Qt::ShiftModifier : Qt::NoModifier);
    QTest::keyClick(e.windowHandle(), Qt::Key_Return);
}

// The folders the windows list (the DXF browser's tree shows the working
// folder's, the folder trees the home folder as a drive of its own): a
// home of the test's own, the same wherever the test runs, with more folders
// than a tree shows at once, names long enough to scroll sideways to, and
// the working folder deep in it. The machine's own come back after.
class OwnFolders
{
public:
    explicit OwnFolders(const std::filesystem::path& base)
    {
        namespace fs = std::filesystem;
        const fs::path home = base / "ホーム";
        const fs::path drawings = home / "図面";
        const fs::path work = drawings / "第一工区" / "橋梁下部工";
        fs::create_directories(work);
        for (int i = 1; i <= 30; ++i)
            fs::create_directories(drawings / ("測点No." + std::to_string(i)));
        fs::create_directories(drawings / "橋梁下部工出来形管理図面_第二工区_令和八年度_追加分_確認済み_写真と豆図の控え");
        fs::create_directories(work / "受領した図面_発注者から_令和八年十二月_修正版_旧版は別のフォルダ");
        m_hadHome = qEnvironmentVariableIsSet("HOME");
        m_home = qgetenv("HOME");
        m_work = fs::current_path();
        qputenv("HOME", fs::canonical(home).string().c_str());
        fs::current_path(work);
    }
    ~OwnFolders()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_work, ignored);
        if (m_hadHome)
            qputenv("HOME", m_home);
        else
            qunsetenv("HOME");
    }
    OwnFolders(const OwnFolders&) = delete;
    OwnFolders& operator=(const OwnFolders&) = delete;

private:
    bool m_hadHome = false;
    QByteArray m_home;
    std::filesystem::path m_work;
};

} // namespace

TEST_F(WindowTexts, EveryWindowReadsWholeOnTheUsersScreen)
{
    ASSERT_GE(prog.string().size(), kProgramPathLength) << "the program folder's path";
    const OwnFolders folders(home);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen.size(), QSize(1280, 1024)) << "the screen the windows are measured on";
    // A printer for the print windows: a file printer where the machine has none.
    gdi::PrinterOverride printers;
    printers.names = {QStringLiteral("紙出力")};
    printers.current = printers.names.front();
    printers.outputFile = QString::fromStdString((home / "printed.pdf").string());
    gdi::setPrinterOverride(printers);
    struct Restore
    {
        ~Restore() { gdi::setPrinterOverride(std::nullopt); }
    } restore;

    // The picture the program starts with, while it shows.
    walk({"the program's start", [] {}, {"frmSplash"}});

    sketch::installSketchEditor();
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("窓事業"), QStringLiteral("窓確認工事"),
        [n = 0](const std::string& key) mutable { return key.rfind("A150", 0) == 0 && n++ == 0; }, chosen);
    ASSERT_EQ(chosen.size(), 1u);
    const std::string sheet = *chosen.begin();
    programtest::clickNode(*window, sheet);
    QWidget* form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr);
    auto* box = form->findChild<QLabel*>(QStringLiteral("picMame"));
    ASSERT_NE(box, nullptr);
    // The main window itself, with the job's tree and the sheet.
    meet(*window, "frmMain");

    bool editorOpened = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        QApplication::processEvents();
        if (d.objectName() != QLatin1String("frmEditMamezu")) {
            modal(d);
            return;
        }
        editorOpened = true;
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        meet(editor, "frmEditMamezu");
        // The windows of its menus.
        for (const Item& i : kEditorWindows)
            walk({i.item, [&editor, i] {
                      EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuEditSelectAll"));
                      EXPECT_TRUE(formstest::chooseFromMenuBar(editor, QString::fromLatin1(i.item)))
                          << i.item;
                  },
                  {i.window}});
        // The pickers and the palette of the format band.
        for (const Item& i : kBandWindows)
            walk({i.item, [&editor, this, i] {
                      auto* b = editor.UCMENUBOX()->findChild<QPushButton*>(QString::fromLatin1(i.item));
                      if (b)
                          b->click();
                      else
                          failures.push_back(std::string("no band button ") + i.item);
                  },
                  {i.window}});
        // The windows of its command words typed on the drawing: the print
        // window and its printer's own, the database reference windows, the
        // parts windows, the DXF viewer, and the paper, layer and key windows,
        // whose items the sketch's editor does not offer.
        const auto typed = [&editor](const char* word) {
            return [&editor, word] {
                editor.activateWindow();
                type(editor, QString::fromLatin1(word));
            };
        };
        const Way typedWays[] = {
            {"FilePrint_Input", typed("FilePrint_Input"), {"frmPrintDlg", "dlgPrinterProperty"},
             {{"frmPrintDlg", clicking("cmdProperty")}}},
            {"MakeDBFile", typed("MakeDBFile"), {"dlgDBReference", "dlgViewDBReference"},
             {{"dlgDBReference", clicking("cmdView")}}},
            {"ToolEditDBFile", typed("ToolEditDBFile"), {"dlgEditDBReference", "dlgViewDBReference"},
             {{"dlgEditDBReference", clicking("cmdView")}}},
            {"ToolViewDBFile", typed("ToolViewDBFile"), {"dlgViewDBReference"}},
            {"PartSave", typed("PartSave"), {"frmPartsSave"}},
            {"PartLoad", typed("PartLoad"), {"frmPartsLoad"}},
            {"FileDXFViewer", typed("FileDXFViewer"), {"frmView"}},
            {"ToolSetPaper", typed("ToolSetPaper"), {"dlgPaper"}},
            {"ToolSetLayer", typed("ToolSetLayer"), {"dlgLayer"}},
            {"ToolMoveLayer", typed("ToolMoveLayer"), {"frmLayerMove"}},
            {"ToolKeyLink", typed("ToolKeyLink"), {"FrmKey"}},
        };
        for (const Way& way : typedWays) {
            walk(way);
            QTest::keyClick(editor.windowHandle(), Qt::Key_Escape);
        }
        // The busy window, shown while a long work goes on when the status
        // bar, which tells it otherwise, is hidden.
        EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuViewStatusBar"));
        walk({"ToolRoundingByScale", typed("ToolRoundingByScale"), {"dlgBusy"}});
        EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuViewStatusBar"));
        QTest::keyClick(editor.windowHandle(), Qt::Key_Escape);
        // The box a text is typed in, over the corner the user drew on the
        // drawing.
        {
            ShowingPrompter showing;
            forms::PrompterScope scope(showing);
            walk({"文字", [&editor] {
                      EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuMakeString"));
                      QWidget* s = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
                      for (QPoint p : {QPoint(150, 150), QPoint(350, 200)}) {
                          QTest::mouseMove(s, p);
                          QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, p);
                      }
                  },
                  {"dlgInputText"}});
            QTest::keyClick(editor.windowHandle(), Qt::Key_Escape);
        }
        EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
    });
    QTest::mouseDClick(box, Qt::LeftButton);
    ASSERT_TRUE(editorOpened) << "the double click opened no editor";

    // The photo viewer, over the tree panel.
    if (QWidget* viewer = shell::sketchServices().showPictureView(window)) {
        QApplication::processEvents();
        meet(*viewer, "frmToolPictureView");
        viewer->close();
    } else {
        ADD_FAILURE() << "no photo viewer";
    }

    // The print preview of the sheet.
    walk(mainItem({"mnuFilePrintPreview", "ReportViewer"}));
    // The structure sheet's own: the DXF picker of its sketch.
    form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr);
    walk({"cmdDxfSelect", [&] { programtest::child<QPushButton>(*form, "cmdDxfSelect")->click(); },
          {"frmToolDrawView"}});

    // The main window's, with the job open and its sheet shown: each menu
    // item's window and the windows opened from it.
    const std::map<std::string, std::vector<std::pair<std::string, std::function<void(QWidget&)>>>> from = {
        {"mnuFilePrint", {{"PrinterSettings", clicking("cmdPrintSetting")}}},
        {"mnuToolsOptions",
         {{"frmSelectFolder",
           [this](QWidget& w) {
               // Each other page as its tab shows it, then the folders'
               // page's first 参照.
               auto* tabs = programtest::child<QTabBar>(w, "tbsOptions");
               for (int page : {2, 1}) {
                   tabs->setCurrentIndex(page);
                   meet(w, "frmOptions");
               }
               clicking("cmdFolder(0)")(w);
           }}}},
    };
    for (const Item& i : kMainWindows) {
        std::map<std::string, std::function<void(QWidget&)>> then;
        std::vector<std::string> more;
        if (auto f = from.find(i.item); f != from.end())
            for (const auto& [next, step] : f->second) {
                then[i.window] = step;
                more.push_back(next);
            }
        walk(mainItem(i, then, more));
    }
    // The sketch of the shown sheet changed for another of the catalogue.
    programtest::clickNode(*window, sheet);
    prompter.answer(forms::vbYes); // "豆図のみ変更しますか？"
    walk(mainItem({"mnuToolDrawView", "frmSelectDrawing2"}));
    // A sheet added: the catalogue, the confirmation and the busy window
    // while the sheet is made.
    std::set<std::string> added;
    walk(mainItem({"mnuEditAddReport", "frmSelectReport"},
                  {{"frmSelectReport",
                    [&](QWidget& d) {
                        programtest::tickSheets(
                            static_cast<QDialog&>(d),
                            [a = 0, b = 0](const std::string& key) mutable {
                                return (key.rfind("A180", 0) == 0 && a++ == 0) ||
                                       (key.rfind("A200", 0) == 0 && b++ == 0);
                            },
                            added);
                    }},
                   {"frmConfirmationReport", clicking("cmdOK")}},
                  {"frmConfirmationReport", "frmWorkInfo"}));
    // The paving sheet's own: its stations set again.
    ASSERT_EQ(added.size(), 2u);
    programtest::clickNode(*window, *added.begin());
    if (QWidget* paving = programtest::shownForm(*window))
        walk({"cmdSokuChange", [&] { programtest::child<QPushButton>(*paving, "cmdSokuChange")->click(); },
              {"frmA180Soku"}});
    else
        ADD_FAILURE() << "no form of " << *added.begin();
    // The area sheet's own: two triangles typed by their sides, and a click
    // on the second's 接辺 asks how it meets the first.
    programtest::clickNode(*window, *added.rbegin());
    if (QWidget* area = programtest::shownForm(*window)) {
        auto& grid = *programtest::child<grid::Spread>(*area, "sprBody");
        for (long row : {1, 2})
            for (long col : {8, 9, 10})
                sheettest::enterCell(grid, col, row, QString::number(col - 5));
        walk({"sprBody 接辺", [&] { sheettest::clickCell(grid, 12, 2); }, {"frmHeronType"}});
    } else {
        ADD_FAILURE() << "no form of " << *added.rbegin();
    }
    // The job's sheet exported to a folder and imported back into the job:
    // the import asks before it writes over the sheet.
    const std::filesystem::path exchangeFolder = home / "exchange";
    std::filesystem::create_directories(exchangeFolder);
    const auto exchanging = [&](QWidget& d) {
        auto* path = programtest::child<QLineEdit>(d, "txtPath");
        path->setText(QString::fromStdString(exchangeFolder.string()));
        emit path->editingFinished();
        auto& tree = *programtest::child<shell::TreeView>(d, "treBase");
        if (shell::TreeNode* n = tree.node(sheet)) {
            n->setCheckState(0, Qt::Checked);
            emit tree.MouseUp(Qt::LeftButton, {});
        }
        programtest::child<QPushButton>(d, "cmdOK")->click();
    };
    walk(mainItem({"mnuFileExport", "frmFileExport"}, {{"frmFileExport", exchanging}}));
    walk(mainItem({"mnuFileImport", "frmFileImport"}, {{"frmFileImport", exchanging}}, {"frmMessege"}));
    // The main window again, its job's tree grown by the added sheets, in a
    // window of the height the program allows at the least.
    window->resize(1000, 1);
    QApplication::processEvents();
    meet(*window, "frmMain");
    // The master data import and the backups, each with its folder picker;
    // a backup closes the job first (yes to its question) and opens it
    // again when none was made.
    walk(mainItem({"mnuToolMaster", "frmMTImport"}, {{"frmMTImport", clicking("cmdFolder")}}, {"frmSelectFolder"}));
    for (const Item& i : {Item{"mnuToolBackup", "frmBackup"}, Item{"mnuToolSelectBackup", "frmSelectBackUp"},
                          Item{"mnuToolRicovery", "frmBackKaifuku"},
                          Item{"mnuToolSelectRicovery", "frmSelectBackKaifuku"}}) {
        prompter.answer(forms::vbYes);
        walk(mainItem(i, {{i.window, clicking("cmdFolder")}}, {"frmSelectFolder"}));
    }

    for (const std::string& f : failures)
        ADD_FAILURE() << f;
    EXPECT_GE(measured.size(), std::size(kEditorWindows) + std::size(kBandWindows) + std::size(kMainWindows) + 1);
}

namespace {

// The program installed beside the photo product: the product's folder, its
// database and its picture folder registered as its installation leaves
// them, so that the program starts linked with it.
class WindowTextsLinked : public WindowTexts
{
protected:
    WindowTextsLinked() : WindowTexts([this] { registerPhotoProduct(); }) {}

    void registerPhotoProduct()
    {
        const std::string product = std::string("SOFTWARE\\Miro Kesta Inc.\\") + Mod_Registry::kSorahei;
        settings::RegValue installed;
        installed.text = prog.string();
        settings::createKey(settings::Hive::LocalMachine, product + "\\MAIN");
        settings::setValue(settings::Hive::LocalMachine, product + "\\MAIN", "InstalledDir", installed);
        std::filesystem::create_directories(prog / "PIC");
        settings::writeText(product + "\\ＤＢ\\ODBC", "DSN", "SORAHEI");
        settings::writeText("SOFTWARE\\ODBC\\ODBC.INI\\SORAHEI", "DBQ", (prog / "DATA" / "sorahei.mdb").string());
        settings::writeText(product + "\\ＤＢ\\SORAHEI\\Dirs", "Pic", (prog / "PIC").string());
    }
};

} // namespace

// Linked with the photo product, a new job starts from the product's own
// projects and jobs: that window, met as the others.
TEST_F(WindowTextsLinked, TheNewJobWindowOfAProgramLinkedWithThePhotoProduct)
{
    ASSERT_TRUE(Mod_Main::gPhotoLinked) << "the program did not start linked with the photo product";
    forms::ModalDriverScope driver([&](QDialog& d) { modal(d); });
    walk(mainItem({"mnuFileNew", "frmFileNewPicture"}));
    for (const std::string& f : failures)
        ADD_FAILURE() << f;
}
