// Every window of the sketch editor, opened in the running program from a
// structure sheet's sketch box, on the platform's own screen of 1280 x 1024
// (the offscreen platform configured before the application starts): each
// one by its menu item (where the sheet's editor shows it) and by its
// command word typed on the drawing, and the menu control's pickers by their
// band buttons. Each window lies inside the screen with its frame, and takes
// a key and a click as the window system hands them over while its opener,
// the editor shown modally, waits. The editor opens in the select mode, and
// a part placed from the browser is taken back by Ctrl+Z.

#include "forms/testing/MenuClicks.h"
#include "../ProgramDriver.h"

#include "api/CadRoot.h"
#include "control/clsCadMain.h"
#include "files/PartsFile.h"
#include "files/clsFile.h"
#include "tools/ToolForms.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "menubar/UCMENUBOX.h"
#include "settings/Folders.h"
#include "shell/frmMain.h"
#include "sketch/SketchServices.h"
#include "sketch/editor/frmEditMamezu.h"
#include "store/clsDataBase.h"
#include "edit/clsEditPaste.h"
#include "gdi/PictureBox.h"
#include "widget/UCQXCAD.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The offscreen platform's screen as a user's: 1280 x 1024, set before the
// application (and its platform) is made.
QString screenFile()
{
    return QDir::temp().filePath(QStringLiteral("velkan-screen-%1.json").arg(::getpid()));
}

bool screenOf1280x1024()
{
    const QString config = screenFile();
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    return true;
}

const bool screenSet = screenOf1280x1024();
[[maybe_unused]] QApplication& app = forms::testApplication();
// The platform read its screen as the application started: the file goes
// now, however the run ends after.
[[maybe_unused]] const bool screenFileGone = QFile::remove(screenFile());

QRect screenRect()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect();
}

std::string text(const QRect& r)
{
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ") " + std::to_string(r.width()) + " x " +
           std::to_string(r.height());
}

// The visible window of the name, wherever it was made.
QWidget* shownWindow(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}

// A click and a key as the window system hands them to a window: a window
// blocked by a modal one gets neither.
void clickThrough(QWidget& window, QWidget& target)
{
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      target.mapTo(&window, target.rect().center()));
    QCoreApplication::processEvents();
}
void keyThrough(QWidget& window, Qt::Key key)
{
    QTest::keyClick(window.windowHandle(), key);
    QCoreApplication::processEvents();
}

class EditorWindows : public programtest::ProgramFixture
{
protected:
    EditorWindows() : ProgramFixture("velkan-editorwindows") {}
    void SetUp() override
    {
        ASSERT_TRUE(screenSet);
        ASSERT_EQ(screenRect(), QRect(0, 0, 1280, 1024)) << "the platform's screen";
        home = programtest::makeTestHome("velkan-editorwindows");
        prog = home / "prog";
        ASSERT_NO_FATAL_FAILURE(programtest::layOutProgramFolder(prog));
        settings::setFolders({(home / "config").string(), (home / "system").string()});
        ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window, sketch::installSketchServices));
        sketch::installSketchEditor();
    }
    void TearDown() override
    {
        sketch::sketchEditor().setBuiltInEditor({});
        ProgramFixture::TearDown();
    }

    // A new road job's first structure sheet shown; its sketch box.
    QLabel* openStructureSheet()
    {
        std::set<std::string> picked;
        programtest::runNewJobWizard(
            *window, prompter, QStringLiteral("道路事業"), QStringLiteral("構造物工事"),
            [n = 0](const std::string& key) mutable { return key.rfind("A150", 0) == 0 && n++ == 0; }, picked);
        EXPECT_EQ(picked.size(), 1u);
        if (picked.empty())
            return nullptr;
        programtest::clickNode(*window, *picked.begin());
        QWidget* form = programtest::shownForm(*window);
        return form ? form->findChild<QLabel*>(QStringLiteral("picMame")) : nullptr;
    }

    // The editor opened by a double click on the sheet's sketch box, modal as
    // the program runs it; `play` runs in it; every other modal window met
    // goes to `modal`.
    void edit(const std::function<void(sketch::frmEditMamezu&)>& play,
              const std::function<void(QDialog&)>& modal = {})
    {
        QLabel* box = openStructureSheet();
        ASSERT_NE(box, nullptr);
        bool opened = false;
        forms::ModalDriverScope driver([&](QDialog& d) {
            if (d.objectName() != QLatin1String("frmEditMamezu")) {
                if (modal)
                    modal(d);
                else
                    ADD_FAILURE() << "unexpected window " << d.objectName().toStdString();
                return;
            }
            opened = true;
            auto& editor = static_cast<sketch::frmEditMamezu&>(d);
            EXPECT_EQ(QApplication::activeModalWidget(), &editor) << "shown modally, as the program shows it";
            backTo(editor);
            play(editor);
            EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
        });
        QTest::mouseDClick(box, Qt::LeftButton);
        ASSERT_TRUE(opened) << "the double click opened no editor";
    }

    // The window system gives the editor the activation back when a window
    // of its closes; the offscreen platform does not.
    static void backTo(sketch::frmEditMamezu& editor)
    {
        QCoreApplication::processEvents();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    }
    static QWidget* surface(sketch::frmEditMamezu& e)
    {
        return e.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
    }
    // A command word typed on the drawing and Enter.
    static void type(sketch::frmEditMamezu& e, const QString& word)
    {
        for (QChar c : word)
            QTest::keyClick(e.windowHandle(), c.toLatin1(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        QTest::keyClick(e.windowHandle(), Qt::Key_Return);
    }
    static void click(QWidget* s, QPoint p)
    {
        QTest::mouseMove(s, p);
        QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, p);
    }
    // A line drawn on the drawing, then everything marked.
    static void drawAndMark(sketch::frmEditMamezu& e)
    {
        EXPECT_TRUE(formstest::chooseFromMenuBar(e, "mnuToolSnapOff"));
        EXPECT_TRUE(formstest::chooseFromMenuBar(e, "mnuMakeLine"));
        click(surface(e), QPoint(150, 150));
        click(surface(e), QPoint(350, 250));
        QTest::keyClick(e.windowHandle(), Qt::Key_Escape);
        QTest::keyClick(e.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    }
};

// An item the user can reach through the menus: it and every menu on its
// way shown and enabled.
bool reachable(const QAction& item)
{
    if (!item.isVisible() || !item.isEnabled())
        return false;
    for (QObject* o : item.associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o))
            return reachable(*menu->menuAction());
    return true;
}

// How a row closes its window: by a key or by a click on a button.
enum class Close { Key, Click };

struct Row
{
    const char* label;
    const char* menu;   // the menu item, nullptr when the window has none
    const char* word;   // the command word, nullptr when it has none
    const char* button; // the band button of a picker, else nullptr
    const char* window; // the window's object name
    const char* closer; // the button a click closes it with
    bool modeless = false;
};

const std::vector<Row>& rows()
{
    static const std::vector<Row> r = {
        {"グリッド", "mnuToolGrid", "ToolSetGridDialog", nullptr, "dlgGrid", "cmdCancel"},
        {"レイヤ指定", "mnuToolLayerSet", "ToolSetLayer", nullptr, "dlgLayer", "cmdCancel"},
        {"レイヤ移動", "mnuToolLayerMove", "ToolMoveLayer", nullptr, "frmLayerMove", "cmdClose"},
        {"図面縮尺 任意", "mnuToolScaleFree", "ToolScaleSetFree", nullptr, "dlgScale", "cmdCancel"},
        {"用紙設定", "mnuFilePaperSetup", "ToolSetPaper", nullptr, "dlgPaper", "cmdCancel"},
        {"キー登録", "mnuToolSetKey", "ToolKeyLink", nullptr, "FrmKey", "cmdClose", true},
        {"データベース参照設定", nullptr, "MakeDBFile", nullptr, "dlgDBReference", "CloseButton", true},
        {"部品登録", "mnuPartsSave", "PartSave", nullptr, "frmPartsSave", "cmdCancel"},
        {"部品引用", "mnuPartsLoad", "PartLoad", nullptr, "frmPartsLoad", "cmdCancel", true},
        {"DXFﾋﾞｭｰｱｰ", "mnuFileDXFViewer", "FileDXFViewer", nullptr, "frmView", "cmdCancel"},
        {"線と色", "mnuFormatFigure", "FormatVector", nullptr, "frmAttributeLine", "cmdClose"},
        {"文字", "mnuFormatString", "FormatFont", nullptr, "frmAttributeFont", "cmdClose"},
        {"寸法線", "mnuFormatDimension", "FormatDimension", nullptr, "frmAttributeDimension", "cmdClose"},
        {"移動 数値指定", "mnuEditMoveNum", "EditMoveDialog", nullptr, "frmEditMove", "cmdCancel"},
        {"回転 数値指定", "mnuEditRotateNum", "EditRotateDialog", nullptr, "frmEditRotate", "cmdCancel"},
        {"拡大・縮小 数値指定", "mnuEditScaleNum", "EditScaleDialog", nullptr, "frmEditScale", "cmdCancel"},
        {"選択方法 詳細設定", "mnuEditSelctTypeFigure", "SelectTypeDetail", nullptr, "frmSelectFigureType",
         "cmdClose"},
        {"バージョン", "mnuHelpVersion", nullptr, nullptr, "frmAbout", "cmdOK"},
        {"線色", nullptr, nullptr, "cmdLineColor", "FrmColor2", "cmdCancel"},
        {"線太さ", nullptr, nullptr, "cmdLineWidth", "frmLineWidth", "cmdSel_0"},
        {"線種", nullptr, nullptr, "cmdLineStyle", "frmLineStyle", "cmdSel_0"},
        {"塗り潰し 前色", nullptr, nullptr, "cmdForeColor", "FrmColor2", "cmdCancel"},
        {"塗り潰し スタイル", nullptr, nullptr, "cmdFillStyle", "frmFillStyle", "cmdSel_0"},
        {"文字色", nullptr, nullptr, "cmdFontColor", "FrmColor2", "cmdCancel"},
        {"寸法線色", nullptr, nullptr, "cmdDimColor", "FrmColor2", "cmdCancel"},
    };
    return r;
}

} // namespace

// Each row's window opened in every way the editor offers and closed once by
// Escape, once by a click on its button, each handed over as the window
// system hands it: the window lies inside the screen, is the one the user's
// input goes to, and closes.
TEST_F(EditorWindows, EveryWindowLiesOnTheScreenAndTakesKeysAndClicksWhileItsOpenerWaits)
{
    const QRect screen = screenRect();
    struct Opening
    {
        const Row* row = nullptr;
        std::string way;
        Close close = Close::Key;
        int met = 0;
    } now;
    QStringList unexpected;
    // A window met: where it lies, whether it has the user's input, and
    // whether a key or a click reaches it.
    const auto meet = [&](QWidget& w) {
        SCOPED_TRACE(std::string(now.row->label) + " by " + now.way);
        ++now.met;
        QCoreApplication::processEvents();
        const QRect frame = w.frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << w.objectName().toStdString() << " lies at " << text(frame);
        if (now.close == Close::Key) {
            keyThrough(w, Qt::Key_Escape);
        } else {
            auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(now.row->closer));
            ASSERT_NE(b, nullptr) << now.row->closer;
            clickThrough(w, *b);
        }
        EXPECT_FALSE(w.isVisible()) << (now.close == Close::Key ? "Escape" : "a click on ") << " did not reach "
                                    << w.objectName().toStdString();
        if (w.isVisible())
            w.close();
    };
    const auto modal = [&](QDialog& d) {
        if (!now.row || d.objectName() != QLatin1String(now.row->window)) {
            unexpected << d.objectName();
            d.reject();
            return;
        }
        EXPECT_EQ(QApplication::activeModalWidget(), &d) << "the window is not the one the user's input goes to";
        d.activateWindow();
        QTest::qWaitForWindowActive(&d);
        meet(d);
    };
    edit(
        [&](sketch::frmEditMamezu& e) {
            drawAndMark(e);
            ASSERT_GT(e.UCQXCAD()->engine()->dataBase().FigureCount(), 0);
            for (const Row& row : rows()) {
                std::vector<std::pair<std::string, std::function<void()>>> ways;
                if (row.menu) {
                    QAction* item = e.item(QString::fromLatin1(row.menu));
                    EXPECT_NE(item, nullptr) << row.menu;
                    // Only what the user can reach: the sheet's editor hides some items.
                    if (item && reachable(*item))
                        ways.emplace_back(std::string("menu ") + row.menu, [&e, &row] {
                            const QString name = QString::fromLatin1(row.menu);
                            EXPECT_TRUE(formstest::chooseFromMenuBar(e, name)) << row.menu;
                        });
                }
                if (row.word)
                    ways.emplace_back(std::string("typed ") + row.word, [&e, &row] { type(e, QString::fromLatin1(row.word)); });
                if (row.button)
                    ways.emplace_back(std::string("band ") + row.button, [&e, &row] {
                        auto* b = e.UCMENUBOX()->findChild<QPushButton*>(QString::fromLatin1(row.button));
                        ASSERT_NE(b, nullptr) << row.button;
                        // The button as the user meets it: on a band shown.
                        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << row.button << " cannot be clicked";
                        QTest::mouseClick(b, Qt::LeftButton);
                    });
                for (const auto& [way, open] : ways) {
                    for (Close close : {Close::Key, Close::Click}) {
                        now = Opening{&row, way, close, 0};
                        // The pointer near the screen's bottom right corner:
                        // a window placed at it must still lie inside.
                        QCursor::setPos(screen.right() - 20, screen.bottom() - 20);
                        // The numeric windows work on marked figures.
                        QTest::keyClick(e.windowHandle(), Qt::Key_A, Qt::ControlModifier);
                        open();
                        if (row.modeless) {
                            QWidget* w = shownWindow(QString::fromLatin1(row.window));
                            EXPECT_NE(w, nullptr) << row.label << " by " << way << " showed no " << row.window;
                            if (w) {
                                // It opens active, as the user meets it: the
                                // keys go to it, not to the drawing.
                                EXPECT_TRUE(QTest::qWaitForWindowActive(w, 1000))
                                    << row.label << " by " << way << " opened without the keyboard";
                                meet(*w);
                            }
                        }
                        EXPECT_EQ(now.met, 1) << row.label << " by " << way << " opened no " << row.window;
                        backTo(e);
                        QTest::keyClick(e.windowHandle(), Qt::Key_Escape);
                    }
                }
            }
        },
        modal);
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(QLatin1Char(' ')).toStdString();
}

// Right after the editor opens, a click on a figure of the sheet's sketch
// marks it: the work starts in the select mode, and the mode panel says so.
TEST_F(EditorWindows, AClickOnAFigureRightAfterTheOpeningMarksIt)
{
    edit([&](sketch::frmEditMamezu& e) {
        const QString mode = e.UCQXCAD()->findChild<QLabel*>(QStringLiteral("Mode"))->text();
        EXPECT_TRUE(mode.startsWith(QStringLiteral("選択："))) << "the mode panel reads " << mode.toStdString();
        QWidget* s = surface(e);
        QCoreApplication::processEvents();
        // The middle of the first drawn segment of a figure of the sketch,
        // where it shows on the drawing (stored Y runs the other way).
        cadstore::clsDataBase& db = e.UCQXCAD()->engine()->dataBase();
        gdi::PictureBox* box = e.UCQXCAD()->QXC_PictureBox();
        const double flip = box->fromPixelsY(0) + box->fromPixelsY(s->height());
        QPoint on(-1, -1);
        cadedit::forEachFigure(db, [&](long f, long, long, long) {
            const cadstore::clsFigure& g = *db.Figure(f);
            if (on.x() >= 0 || g.C_Node > 0 || g.N_Node <= 0)
                return;
            const cadstore::clsNumber& a = *db.Number(g.N_Node);
            if (a.N_Next <= 0 || a.N_Next == g.N_Node)
                return;
            const cadstore::clsNumber& b = *db.Number(a.N_Next);
            const QPoint p = box->toPixelPoint((a.x + b.x) / 2, flip - (a.Y + b.Y) / 2);
            if (s->rect().adjusted(10, 10, -10, -10).contains(p))
                on = p;
        });
        ASSERT_GE(on.x(), 0) << "the sketch shows no figure";
        EXPECT_EQ(e.UCQXCAD()->engine()->dataBase().FigureMarkCount(), 0);
        click(s, on);
        EXPECT_GT(e.UCQXCAD()->engine()->dataBase().FigureMarkCount(), 0) << "the click marked nothing";
    });
}

// The parts browser opened from the sheet's editor is the user's to use
// while the editor runs: a tile clicked and 読み込み clicked through its
// window, the part placed on the drawing with a click, and Ctrl+Z takes it
// away again.
TEST_F(EditorWindows, APartPlacedFromTheBrowserIsTakenBackByCtrlZ)
{
    const std::filesystem::path parts = home / "部品";
    std::filesystem::create_directories(parts);
    edit([&](sketch::frmEditMamezu& e) {
        cadcontrol::clsCadMain& engine = *e.UCQXCAD()->engine();
        cadstore::clsDataBase& db = engine.dataBase();
        drawAndMark(e);
        const double inPart = db.FigureMarkCount();
        ASSERT_EQ(cadfiles::gfSavePartsFile((parts / "線.prs").string(), engine), 0);
        QTest::keyClick(e.windowHandle(), Qt::Key_Escape);
        ASSERT_NE(e.UCQXCAD()->fileObject(), nullptr);
        e.UCQXCAD()->fileObject()->setPartsDataPath(parts.string());
        type(e, QStringLiteral("PartLoad"));
        QWidget* browser = shownWindow(QStringLiteral("frmPartsLoad"));
        ASSERT_NE(browser, nullptr) << "部品引用 did not open";
        EXPECT_TRUE(screenRect().contains(browser->frameGeometry()));
        browser->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(browser)) << "the browser cannot be activated";
        auto* tile = browser->findChild<QWidget*>(QStringLiteral("Part(0)"));
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->isVisible()) << "the part's tile is not shown";
        clickThrough(*browser, *tile);
        EXPECT_TRUE(cadfiles::gudtPartsLoad.selected) << "the click on the tile did not reach it";
        clickThrough(*browser, *browser->findChild<QPushButton*>(QStringLiteral("cmdOK")));
        backTo(e);
        const double before = db.FigureCount();
        click(surface(e), QPoint(300, 300));
        EXPECT_EQ(db.FigureCount(), before + inPart) << "the part was not placed";
        QTest::keyClick(e.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(db.FigureCount(), before) << "Ctrl+Z did not take the part away";
        browser->close();
    });
}

// The print preview of a sheet lies on the screen, and when the user closes
// it the sheet's form is back in the work area without another click on
// its node.
TEST_F(EditorWindows, APreviewLiesOnTheScreenAndItsSheetComesBackWhenItCloses)
{
    ASSERT_NE(openStructureSheet(), nullptr);
    EXPECT_TRUE(formstest::chooseFromMenuBar(
        *window->menuBar(), window->findChild<QAction*>(QStringLiteral("mnuFilePrintPreview"))));
    QCoreApplication::processEvents();
    QWidget* viewer = shownWindow(QStringLiteral("ReportViewer"));
    ASSERT_NE(viewer, nullptr) << "no preview";
    EXPECT_EQ(programtest::shownForm(*window), nullptr) << "the preview takes the form's place";
    QTest::qWait(150);
    EXPECT_TRUE(screenRect().contains(viewer->frameGeometry())) << text(viewer->frameGeometry());
    viewer->close();
    QTest::qWait(50);
    QWidget* form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr) << "the sheet's form did not come back";
    EXPECT_NE(form->findChild<QLabel*>(QStringLiteral("picMame")), nullptr) << "another form came back";
}
