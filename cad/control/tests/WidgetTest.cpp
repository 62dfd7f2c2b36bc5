// The drawing control driven as a user and a host would: set up in the
// editor's order, shown offscreen, its children found by name.

#include "EngineFixture.h"
#include "api/WindowHost.h"
#include "control/clsStatus.h"
#include "api/Convert.h"
#include "control/EngineSlots.h"
#include "control/clsCadMain.h"
#include "store/CallbackReceiver.h"
#include "vb/Error.h"
#include "control/mod_LinkKey.h"
#include "control/mod_SelCommand.h"
#include "engine/clsInput.h"
#include "files/clsFile.h"
#include "output/testing/MixedDrawing.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "store/clsDataBase.h"
#include "widget/UCQXCAD.h"
#include "widget/FrmKey.h"
#include "widget/dlgInputText.h"
#include "widget/frmAbout.h"

#include <QAction>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <ctime>
#include <iostream>

using qxcad::UCQXCAD;
using Kind = forms::ScriptedPrompter::Kind;

namespace {

constexpr int kWidthPx = 640, kHeightPx = 480;

// A host form with the control, set up as the sketch editor does it.
struct Host
{
    explicit Host(bool layerTab = true, bool statusBar = true)
    {
        form.resize(kWidthPx + 40, kHeightPx + 40);
        cad = new UCQXCAD(&form);
        activations = std::make_unique<QSignalSpy>(cad, &UCQXCAD::QXCgsMessage);
        cad->setQXC_CadType(1000);
        cad->QXC_gsSetSize(kWidthPx * 15, kHeightPx * 15);
        cad->setQXC_LayerTab(layerTab);
        cad->setQXC_CompulsionSave(true);
        cad->QXC_gsSetOwnerForm(&form);
        cad->setQXC_AppName("スケッチ");
        cad->setQXC_EditEnable(true);
        cad->setQXC_PopupEnable(true);
        cad->setQXC_EmphasisColor(255);
        cad->setQXC_DragOpenType(1);
        cad->setQXC_BusyProgress(true);
        cad->setQXC_ScrollBar(true);
        cad->setQXC_StatusBar(statusBar);
        cad->setQXC_DraftingBordColor(0xC0FFC0);
        cad->setQXC_PaperFrame(true);
        cad->setQXC_StartFileName("/tmp/none.dxf");
        cad->setQXC_IniFilePath("/tmp/none.dxf");
        cad->QXC_gfSendCommand({"SystemSetRegistorySubKey", "Software\\Test\\QXCAD"});
        form.show();
    }
    ~Host() { mod_SelCommand::gsSetRegistryBase(""); }

    template <class T> T* child(const char* name) const
    {
        T* w = cad->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString panel(const char* key) const { return child<QLabel>(key)->text(); }
    cadcontrol::clsCadMain& root() const { return *cad->engine(); }
    double windowCentreX() const
    {
        double x1, y1, x2, y2;
        root().clsConvert()->gsGetWindowPort(x1, y1, x2, y2);
        return (x1 + x2) / 2;
    }

    QApplication& app = forms::testApplication();
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    QWidget form;
    UCQXCAD* cad = nullptr;
    std::unique_ptr<QSignalSpy> activations;
};

TEST(Control, ShownAfterTheEditorsSetUpReportsOnceAndShowsItsStatus)
{
    Host h;
    ASSERT_EQ(h.activations->count(), 1);
    EXPECT_EQ(h.activations->at(0).at(0).toString(), "ActivationEnd");
    EXPECT_EQ(h.panel("Scale"), "縮尺：1/ 100");
    EXPECT_EQ(h.panel("Grid"), "ｸﾞﾘｯﾄﾞ： 909");
    EXPECT_EQ(h.panel("Count"), "要素: 0");
    EXPECT_EQ(h.panel("Zoom"), "画面:100%");
    // Sketch mode leaves the paper panel empty.
    EXPECT_EQ(h.panel("Paper"), "");
    EXPECT_TRUE(h.prompter.questions(Kind::Message).empty());
    for (const char* name : {"picBase", "VScroll", "HScroll", "TabLayer", "sbStatusBar", "sbFunction", "ProgressBar",
                             "Timer", "mnuPUMouse", "mnuPUMake", "mnuPUPoly", "mnuPULayerTab"})
        EXPECT_NE(h.cad->findChild<QObject*>(name), nullptr) << name;
    // Sketch mode hides the view menu and resets the paint attributes.
    EXPECT_FALSE(h.child<QMenu>("mnuPUView")->menuAction()->isVisible());
    EXPECT_EQ(h.root().clsAtribute()->PaintForeColor(), -1);
}

// The emphasis colour reads "none" until the host gives one.
TEST(Control, TheEmphasisColourIsNoneUntilSet)
{
    forms::testApplication();
    QWidget form;
    auto* cad = new UCQXCAD(&form);
    EXPECT_EQ(cad->QXC_EmphasisColor(), -1);
    cad->setQXC_EmphasisColor(255);
    EXPECT_EQ(cad->QXC_EmphasisColor(), 255);
}

// The work starts in the select mode: the mode panel says so and a click
// on a figure right after the start marks it.
TEST(Control, TheWorkStartsInTheSelectMode)
{
    Host h;
    EXPECT_EQ(h.root().intInputmode(), 1);
    EXPECT_TRUE(h.panel("Mode").startsWith(QStringLiteral("選択："))) << h.panel("Mode").toStdString();
}

// The status panels side by side at every width of the control: while the
// texts fit, each panel shows its text whole, inside the bar and clear of
// its neighbours; with room, the panels keep their design widths. In a
// narrower bar the panels from the first keep their texts whole and those
// past the bar's edge are not shown, none cut at the edge.
TEST(Control, TheStatusPanelsStayReadableAtAnyWidth)
{
    Host h;
    auto* bar = h.child<QWidget>("sbStatusBar");
    const auto& keys = cadcontrol::clsStatus::kPanelKeys;
    // The longest texts the panels show in a sketch.
    h.child<QLabel>("File")->setText(QStringLiteral("12345_Y001.DXF"));
    // A far drawing zoomed in: longer than the panel's design.
    h.child<QLabel>("Zoom")->setText(QStringLiteral("画面:15928403%"));
    for (int width : {1200, 900, 760, 680, 400, 120}) {
        SCOPED_TRACE(width);
        h.form.resize(width + 40, kHeightPx + 40);
        h.cad->QXC_gsSetSize(width * 15, kHeightPx * 15);
        QApplication::processEvents();
        ASSERT_EQ(bar->width(), width);
        int right = 0, shown = 0;
        bool past = false;
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            auto* panel = h.child<QLabel>(keys[i]);
            SCOPED_TRACE(keys[i]);
            if (!panel->isVisibleTo(bar)) {
                past = true;
                continue;
            }
            EXPECT_FALSE(past) << "shown after a panel past the edge";
            ++shown;
            const QRect g = panel->geometry();
            EXPECT_GE(g.left(), right) << "overlaps the panel before it";
            EXPECT_LE(g.right(), bar->width()) << "runs past the bar";
            if (!panel->text().isEmpty())
                EXPECT_GE(g.width(), panel->minimumSizeHint().width()) << panel->text().toStdString() << " is cut";
            if (width == 1200)
                EXPECT_EQ(g.width(), std::max<long>(std::lround(cadcontrol::clsStatus::kPanelWidths[i] / 15.0),
                                                    panel->text().isEmpty() ? 0 : panel->minimumSizeHint().width()));
            right = g.right() + 1;
        }
        EXPECT_GT(shown, 0) << "no panel shown";
    }
    // What the fit gives: design widths with room, texts kept when narrower.
    using W = std::vector<int>;
    EXPECT_EQ(cadcontrol::clsStatus::fitPanelWidths(400, {200, 100, 100}, {50, 60, 0}), (W{200, 100, 100}));
    EXPECT_EQ(cadcontrol::clsStatus::fitPanelWidths(300, {200, 100, 100}, {50, 60, 0}), (W{149, 86, 65}));
    EXPECT_EQ(cadcontrol::clsStatus::fitPanelWidths(100, {200, 100, 100}, {50, 60, 0}), (W{50, 60, 0}));
    // A text longer than its design widens its panel while the bar has room
    // (it was cut at the design width); in a bar too narrow for every text
    // each keeps its text, and what runs past the bar's edge is not shown.
    EXPECT_EQ(cadcontrol::clsStatus::fitPanelWidths(500, {200, 100, 100}, {250, 60, 0}), (W{250, 100, 100}));
    EXPECT_EQ(cadcontrol::clsStatus::fitPanelWidths(400, {200, 100, 100}, {250, 60, 0}), (W{250, 86, 64}));
    EXPECT_EQ(cadcontrol::clsStatus::fitPanelWidths(300, {200, 100, 100}, {250, 60, 0}), (W{250, 60, 0}));
}

// The progress of a long work (a large drawing's read sets it every hundred
// groups) changes the status text at each step; the panels are laid out for
// it when the window is brought up to date, not at each step (a text
// measured and laid out at every step made the read three times as long),
// and then show the last text whole.
TEST(Control, TheStatusPanelsFollowALongWorkWhenTheWindowIsBroughtUpToDate)
{
    Host h;
    // A bar narrower than the panels' design widths: the first panel is as
    // wide as its text needs.
    h.form.resize(440, kHeightPx + 40);
    h.cad->QXC_gsSetSize(400 * 15, kHeightPx * 15);
    QApplication::processEvents();
    cadcontrol::clsCadMain& root = h.root();
    root.gsDuringProcessWithMesAndBar("読込中", 2000000);
    QApplication::processEvents();
    auto* mode = h.child<QLabel>("Mode");
    struct Layouts : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Resize)
                ++count;
            return false;
        }
    } layouts;
    mode->installEventFilter(&layouts);
    // Texts of two widths in turn, quicker than the window is brought up
    // to date (a few times a second).
    for (int step = 0; step < 200; ++step)
        root.gsDuringProcessChangeBar(step % 2 ? 1999999 : 1);
    EXPECT_LE(layouts.count, 2) << "laid out at each step";
    QApplication::processEvents();
    EXPECT_EQ(mode->text(), "読込中(1999999/2000000)");
    EXPECT_TRUE(mode->isVisible());
    EXPECT_GE(mode->width(), mode->minimumSizeHint().width()) << "the last text is cut";
    EXPECT_LE(mode->geometry().right(), h.child<QWidget>("sbStatusBar")->width());
    mode->removeEventFilter(&layouts);
    root.gsProcessEndWithMes();
}

// A window the control places at the cursor lies on the screen the
// platform has, with the cursor at any of its corners.
TEST(Control, AWindowPlacedAtTheCursorLiesOnTheScreen)
{
    Host h;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget window(nullptr, Qt::Window);
    window.resize(499, 285);
    for (QPoint cursor : {screen.bottomRight() - QPoint(10, 10), screen.topLeft() + QPoint(5, 5),
                          QPoint(screen.right() - 5, screen.top() + 5), screen.center()}) {
        QCursor::setPos(cursor);
        cadapi::WindowHost host(window);
        h.root().gsMoveWindowToCursor(host);
        EXPECT_TRUE(screen.contains(window.geometry())) << cursor.x() << "," << cursor.y() << ": at " << window.x()
                                                        << "," << window.y();
    }
}

TEST(Control, LayoutLeavesRoomForTheBars)
{
    Host h;
    auto* pic = h.child<QWidget>("picBase");
    auto* vs = h.child<QScrollBar>("VScroll");
    auto* hs = h.child<QScrollBar>("HScroll");
    auto* tabs = h.child<QTabBar>("TabLayer");
    auto* status = h.child<QWidget>("sbStatusBar");
    const long W = kWidthPx * 15 - vs->width() * 15 - 110;
    const long H = kHeightPx * 15 - hs->height() * 15 - status->height() * 15;
    const long T = tabs->tabRect(0).height() * 15 + 50;
    EXPECT_EQ(pic->width(), std::lround(W / 15.0));
    EXPECT_EQ(pic->height(), std::lround((H - T) / 15.0));
    EXPECT_EQ(vs->x(), pic->width());
    EXPECT_EQ(hs->y(), std::lround(H / 15.0));
    EXPECT_EQ(status->y() + status->height(), kHeightPx);
    EXPECT_TRUE(vs->isVisible() && hs->isVisible() && tabs->isVisible() && status->isVisible());

    // Without tabs the drawing takes the tab band too.
    h.cad->setQXC_LayerTab(false);
    EXPECT_EQ(pic->height(), std::lround(H / 15.0));

    // Too small for its bars: the drawing and the bars are hidden, and come back.
    h.cad->QXC_gsSetSize(200, 200);
    EXPECT_FALSE(pic->isVisible());
    EXPECT_FALSE(vs->isVisible());
    h.cad->QXC_gsSetSize(kWidthPx * 15, kHeightPx * 15);
    EXPECT_TRUE(pic->isVisible());
    EXPECT_TRUE(vs->isVisible());
}

// A drawing opened over another shows its own layers on the tabs and its
// own view: the layer names the file holds, not the names of the drawing
// before; a stored sketch on its whole paper, and the view before the open
// (zoomed in on the drawing replaced) is not the one 前画面 goes back to.
TEST(Control, ADrawingOpenedShowsItsOwnLayersAndView)
{
    QTemporaryDir dir;
    const std::string own = dir.filePath("own.QXC").toStdString(), sketch = dir.filePath("1_Z001.DXF").toStdString();
    Host h;
    auto* tabs = h.child<QTabBar>("TabLayer");
    cadstore::clsDataBase& db = *h.root().clsDataBase();
    db.gfSetLine(cadstore::FidLine, cadstore::PointIn{2000, 4000, 0, 1002}, cadstore::PointIn{6000, 12000, 0, 1005});
    h.cad->QXC_gfSendCommand({"LayerSetName", "2", "平面図"});
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"FileNamedSave", QString::fromStdString(own)}), 0);
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"FileNamedSave", QString::fromStdString(sketch)}), 0);
    h.cad->QXC_gfSendCommand({"LayerSetName", "2", "側溝"});
    ASSERT_EQ(tabs->tabText(1), "側溝");

    ASSERT_EQ(h.cad->QXC_gfSendCommand({"FileOpen", QString::fromStdString(own)}), 0);
    EXPECT_EQ(h.root().strLayerName(2), "平面図");
    EXPECT_EQ(tabs->tabText(1), "平面図") << "the tab kept the name of the drawing before";

    h.cad->QXC_gfSendCommand({"DispZoomUp"});
    ASSERT_NE(h.panel("Zoom"), "画面:100%");
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"FileOpen", QString::fromStdString(sketch)}), 0);
    cadapi::Convert& c = *h.root().clsConvert();
    double px1, py1, px2, py2, wx1, wy1, wx2, wy2;
    c.gsGetBaseWindowPort(px1, py1, px2, py2);
    c.gsGetWindowPort(wx1, wy1, wx2, wy2);
    EXPECT_EQ(h.panel("Zoom"), "画面:100%");
    EXPECT_DOUBLE_EQ(wx2 - wx1, px2 - px1);
    h.cad->QXC_gfSendCommand({"DispZoomReturn"});
    EXPECT_EQ(h.panel("Zoom"), "画面:100%") << "前画面 went back to the view of the drawing replaced";
    c.gsGetWindowPort(wx1, wy1, wx2, wy2);
    EXPECT_DOUBLE_EQ(wx1, px1);
    EXPECT_DOUBLE_EQ(wx2, px2);
}

TEST(Control, ZoomWordAndScrollBarsMoveTheView)
{
    Host h;
    EXPECT_EQ(h.cad->QXC_gfSendCommand({"DispZoomUp"}), 0);
    EXPECT_EQ(h.panel("Zoom"), "画面:200%");
    double px1, py1, px2, py2, wx1, wy1, wx2, wy2;
    h.root().clsConvert()->gsGetPaperWindowPort(px1, py1, px2, py2);
    h.root().clsConvert()->gsGetWindowPort(wx1, wy1, wx2, wy2);
    auto* hs = h.child<QScrollBar>("HScroll");
    auto* vs = h.child<QScrollBar>("VScroll");
    // The bars count tenths of the window across the paper and stand at the
    // window's centre.
    const long maxX = std::lround((px2 - px1) / ((wx2 - wx1) / 10));
    EXPECT_EQ(hs->maximum(), maxX);
    EXPECT_EQ(hs->value(), std::lround(((wx1 + wx2) / 2 - px1) * maxX / (px2 - px1)));
    const long maxY = std::lround((py2 - py1) / ((wy2 - wy1) / 10));
    EXPECT_EQ(vs->maximum(), maxY);
    EXPECT_EQ(hs->property("Tag").toString(), "");

    // The user moves the horizontal bar: the window's centre goes to the
    // bar's place on the paper, as the bar stood when it was moved.
    for (int quarter : {4, 1, 3}) {
        const int max = hs->maximum();
        const int value = max * quarter / 4;
        const double centreY = (wy1 + wy2) / 2;
        hs->setValue(value);
        EXPECT_NEAR(h.windowCentreX(), px1 + (px2 - px1) * value / max, 1e-6) << quarter;
        double y1, y2, x1, x2;
        h.root().clsConvert()->gsGetWindowPort(x1, y1, x2, y2);
        EXPECT_NEAR((y1 + y2) / 2, centreY, 1e-6);
        EXPECT_NEAR(x2 - x1, wx2 - wx1, 1e-6);
    }
}

// The wheel zooms as the zoom words do, and the zoom panel follows every
// notch, forward and back.
TEST(Control, TheZoomPanelFollowsTheWheel)
{
    Host h;
    QWidget* pic = h.child<QWidget>("picBase");
    const QPoint at(kWidthPx / 3, kHeightPx / 3);
    struct Row
    {
        const char* name;
        int delta;
        const char* panel;
    } rows[] = {{"one notch forward", 120, "画面:200%"},
                {"two notches forward", 240, "画面:800%"},
                {"three notches back", -360, "画面:100%"},
                {"one notch back", -120, "画面:50%"}};
    for (const Row& r : rows) {
        QWheelEvent wheel(QPointF(at), QPointF(pic->mapToGlobal(at)), QPoint(), QPoint(0, r.delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pic, &wheel);
        EXPECT_EQ(h.panel("Zoom"), r.panel) << r.name;
    }
}

// The processor time this thread has had: a redraw's own work, which
// other programs on a busy machine do not lengthen.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A drawing of 100,000 figures of mixed kinds (texts, arcs, polylines,
// dimensions) follows the wheel: each notch, in or out, redraws in about the
// time plain QPainter takes to draw the same figures, where it took twelve
// times as long while every arc went out piece by piece with a new pen and
// the window repainted every hundred figures. The bound weighs the redraw's
// own processor time against the plain drawing's, timed on this thread in
// the same run, so a slow or busy machine slows both alike; the times on the
// clock are printed beside it.
TEST(Control, AWheelZoomOfALargeMixedDrawingIsQuick)
{
    Host h;
    const auto figures = cadoutput::testing::mixedFigures(100000);
    cadoutput::testing::storeMixedFigures(*h.root().clsDataBase(), figures);

    // The peer: the figures with the paper fitted to the picture.
    const double fit = std::min(kWidthPx / 29700.0, kHeightPx / 21000.0);
    const auto shapes = cadoutput::testing::plainShapes(
        figures, [&](double x, double y) { return QPointF(x * fit, kHeightPx - y * fit); });
    QImage plain(kWidthPx, kHeightPx, QImage::Format_RGB32);
    const double plainStart = threadSeconds();
    cadoutput::testing::paintPlain(plain, shapes);
    const long plainMs = std::lround((threadSeconds() - plainStart) * 1000);
    std::cout << "[ zoom ] plain QPainter: " << plainMs << " ms of the processor" << std::endl;

    EXPECT_EQ(h.cad->QXC_gfSendCommand({"DispZoomPaper"}), 0);
    QWidget* pic = h.child<QWidget>("picBase");
    const QPoint at(kWidthPx / 2, kHeightPx / 2);
    struct Row
    {
        const char* name;
        int delta;
        const char* panel;
    } rows[] = {{"in", 120, "画面:200%"}, {"out", -120, "画面:100%"}, {"out again", -120, "画面:50%"}};
    for (const Row& r : rows) {
        QWheelEvent wheel(QPointF(at), QPointF(pic->mapToGlobal(at)), QPoint(), QPoint(0, r.delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadSeconds();
        QCoreApplication::sendEvent(pic, &wheel);
        const qint64 ms = timer.elapsed();
        const long cpuMs = std::lround((threadSeconds() - cpuStart) * 1000);
        std::cout << "[ zoom ] " << r.name << ": " << ms << " ms, " << cpuMs << " ms of the processor" << std::endl;
        EXPECT_EQ(h.panel("Zoom"), r.panel) << r.name;
        EXPECT_LT(cpuMs, 3 * plainMs + 100) << r.name;
    }
}

TEST(Control, RenamingALayerFromItsTab)
{
    Host h;
    auto* tabs = h.child<QTabBar>("TabLayer");
    h.prompter.answerMenu("名称変更");
    h.prompter.answerInput("取付道路の縦断面図と横断面図その二");
    QTest::mouseClick(tabs, Qt::RightButton, {}, tabs->tabRect(2).center());
    const auto menus = h.prompter.questions(Kind::Menu);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].detail, "表示|検索|名称変更");
    const auto inputs = h.prompter.questions(Kind::Input);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].text, "レイヤ名称を入力してください");
    EXPECT_EQ(inputs[0].title, "レイヤ名称");
    EXPECT_EQ(h.root().strLayerName(3), "取付道路の縦断面図と横断面図その二");
    EXPECT_EQ(tabs->tabText(2), QString("取付道路の縦断面図と横断面図その二").left(16));

    // An empty answer keeps the name.
    h.prompter.answerMenu("名称変更");
    h.prompter.answerInput(std::nullopt);
    QTest::mouseClick(tabs, Qt::RightButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(h.root().strLayerName(3), "取付道路の縦断面図と横断面図その二");
}

TEST(Control, DisplaySwitchesOfTheDrawingLayerAreRefused)
{
    Host h;
    auto* tabs = h.child<QTabBar>("TabLayer");
    const short layer = h.root().intLayerMake(0);
    ASSERT_GE(layer, 1);
    for (const char* item : {"表示", "検索"}) {
        h.prompter.clear();
        h.prompter.answerMenu(item);
        QTest::mouseClick(tabs, Qt::RightButton, {}, tabs->tabRect(layer - 1).center());
        const auto boxes = h.prompter.questions(Kind::Message);
        ASSERT_EQ(boxes.size(), 1u) << item;
        EXPECT_EQ(boxes[0].text, "作図レイヤは変更できません");
        EXPECT_EQ(h.root().intLayerDisp(layer), 1);
        EXPECT_EQ(h.root().intLayerSearch(layer), 1);
    }
    // Another layer's display switch toggles, and its tab turns grey.
    const short other = layer == 2 ? 3 : 2;
    h.root().setIntLayerDisp(other, 1);
    h.prompter.answerMenu("表示");
    QTest::mouseClick(tabs, Qt::RightButton, {}, tabs->tabRect(other - 1).center());
    EXPECT_EQ(h.root().intLayerDisp(other), 0);
    EXPECT_EQ(tabs->tabTextColor(other - 1), QColor(180, 180, 180));
    // A left click makes the layer the drawing layer.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(other - 1).center());
    EXPECT_EQ(h.root().intLayerMake(0), other);
    EXPECT_EQ(h.root().intLayerDisp(other), 1);
}

TEST(Control, SnapPanelOpensTheSnapMenu)
{
    Host h;
    h.prompter.answerMenu("1/5 Grid");
    QTest::mouseClick(h.child<QLabel>("Snap"), Qt::LeftButton);
    const auto menus = h.prompter.questions(Kind::Menu);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].title, "スナップ(&R)");
    EXPECT_EQ(menus[0].detail, "OFF|1/1 Grid|1/2 Grid|1/3 Grid|1/4 Grid|1/5 Grid|1/10 Grid");
    // Snap is off: its item is ticked before the menu shows.
    EXPECT_TRUE(h.child<QAction>("mnuPUSnapOff")->isChecked());
}

TEST(Control, HelpAboutShowsTheLibrarysVersion)
{
    Host h;
    QString shown;
    forms::ModalDriverScope driver([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "ﾊﾞｰｼﾞｮﾝ情報");
        shown = d.findChild<QLabel*>("lblVersion")->text();
        QTest::mouseClick(d.findChild<QWidget*>("cmdOK"), Qt::LeftButton);
    });
    EXPECT_EQ(h.cad->QXC_gfSendCommand({"HelpAbout"}), 0);
    EXPECT_EQ(shown, qxcad::frmAbout::versionText("スケッチ"));
    EXPECT_TRUE(shown.startsWith("スケッチ  ("));
    EXPECT_EQ(h.cad->QXC_gfSendCommand({"HelpAbout", "別名"}), 0);
    EXPECT_TRUE(shown.startsWith("別名  ("));
}

// An owner that fails: the one report, the status bar as it was.
class FailingTool : public cadcontrol::PendingCommandGroup
{
public:
    long gfSendCommand(short, std::vector<std::string>&) override
    {
        throw vb::Error(vb::ErrDivByZero, "clsTool", "0 で除算しました。");
    }
};

// Snap steps read back as written, 0 turning snapping off; an emphasis
// paint leaves the engine's emphasis switch as it found it.
TEST(Control, SnapPropertyAndEmphasisPaint)
{
    Host h;
    for (short steps : {5, 0, 5}) {
        h.cad->setQXC_Snap(steps);
        EXPECT_EQ(h.cad->QXC_Snap(), steps);
        EXPECT_EQ(h.root().clsConvert()->Snap() != 0, steps != 0);
    }
    for (bool on : {false, true}) {
        h.root().setEmphasisFlag(on);
        h.cad->QXC_gsEmphasisPaint("A1");
        EXPECT_EQ(h.root().EmphasisFlag(), on);
    }
}

TEST(Control, CommandWordsThroughTheControl)
{
    Host h;
    // Twenty words reach the router as seventeen.
    QStringList twenty{"LayerSetName", "5", "側溝"};
    while (twenty.size() < 20)
        twenty << "x";
    EXPECT_EQ(h.cad->QXC_gfSendCommand(twenty), 0);
    EXPECT_EQ(h.child<QTabBar>("TabLayer")->tabText(4), "側溝");
    // Fixed arguments: the count is the number of words given, the words
    // keep their places; after a gap the last words given are not passed.
    EXPECT_EQ(UCQXCAD::fixedArgumentCount({"FileOpen", "", "x"}), 2);
    EXPECT_EQ(UCQXCAD::fixedArgumentCount({"", "a"}), 1);
    EXPECT_EQ(UCQXCAD::fixedArgumentCount({}), 0);
    std::array<QString, 16> fixed{"", "LayerSetName"};
    EXPECT_EQ(h.cad->QXC_gfSendCommandFixedArgument(fixed), -1) << "an empty word 0 is no command";
    fixed = {"LayerSetName", "", "外"};
    EXPECT_EQ(h.cad->QXC_gfSendCommandFixedArgument(fixed), -1);
    fixed = {"LayerSetName", "6", "", ""};
    EXPECT_EQ(h.cad->QXC_gfSendCommandFixedArgument(fixed), -1);
    fixed = {"LayerSetName", "6", "歩道"};
    EXPECT_EQ(h.cad->QXC_gfSendCommandFixedArgument(fixed), 0);
    EXPECT_EQ(h.root().strLayerName(6), "歩道");
    // Bad inputs: an unknown word, a short word, layer 17; nothing changes.
    EXPECT_EQ(h.cad->QXC_gfSendCommand({"Unknown"}), -1);
    EXPECT_EQ(h.cad->QXC_gfSendCommand({"LayerSetDISP", "3"}), -1);
    EXPECT_EQ(h.cad->QXC_gfSendCommand({"LayerSetDISP", "17", "0"}), -1);
    EXPECT_EQ(h.cad->QXC_gfSendCommand({}), -1);
    EXPECT_TRUE(h.prompter.questions(Kind::Message).empty());
}

// The drawing commands show their own cursor files from the control's
// system folder, hot spot at the cross; a code without a file, and a
// folder without the files, give the default pointer.
TEST(Control, EachDrawingCommandShowsItsOwnCursor)
{
    Host h;
    auto* files = dynamic_cast<cadfiles::clsFile*>(h.root().commandOwner(cadapi::SlotFile));
    ASSERT_NE(files, nullptr);
    files->setSystemPath(VELKAN_CURSORS_DIR);
    auto* pic = h.child<QWidget>("picBase");
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"MakeLine"}), 0);
    ASSERT_EQ(pic->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(pic->cursor().hotSpot(), QPoint(10, 10));
    const QImage line = pic->cursor().pixmap().toImage();
    EXPECT_EQ(line.size(), QSize(32, 32));
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"DispZoomAreaUp"}), 0);
    ASSERT_EQ(pic->cursor().shape(), Qt::BitmapCursor);
    EXPECT_NE(pic->cursor().pixmap().toImage(), line) << "the zoom has a cursor of its own";
    h.root().clsInput()->setMouseType(5000);
    EXPECT_EQ(pic->cursor().shape(), Qt::ArrowCursor);
    QTemporaryDir empty;
    files->setSystemPath(empty.path().toStdString());
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"MakeLine"}), 0);
    EXPECT_EQ(pic->cursor().shape(), Qt::ArrowCursor) << "no file: the default pointer";
}

TEST(Control, FailingOwnerGivesOneReport)
{
    forms::testApplication();
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    cadtest::PrompterUi ui;
    cadcontrol::clsCadMain root([](cadapi::CadSlot s) -> std::unique_ptr<cadapi::EngineObject> {
        if (s == cadapi::SlotTool)
            return std::make_unique<FailingTool>();
        return nullptr;
    });
    struct Bar : cadapi::StatusBarHost
    {
        bool Visible() const override { return true; }
        std::string panelText(int) const override { return "unchanged"; }
        void setPanelText(int, const std::string&) override { ++writes; }
        int writes = 0;
    } bar;
    root.setObjStatusBar(&bar);
    root.setUi(&ui);
    std::vector<std::string> words{"ToolSnap5_", "a", "b"};
    words.resize(17);
    EXPECT_EQ(root.gfSendCommandPlural(3, words), -1);
    const auto boxes = prompter.questions(Kind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "QXCADエラー処理");
    EXPECT_TRUE(boxes[0].text.ends_with("送信メッセージ\rToolSnap5_ , a , b"));
    EXPECT_EQ(bar.writes, 0);
}

TEST(Control, DroppedFilesAndTheEndOfTheEngine)
{
    Host h;
    // A drop goes to the file words; a file of another kind is refused with
    // its message and nothing changes.
    QSignalSpy drops(h.cad, &UCQXCAD::QXCgsOLEDragDrop);
    auto* pic = h.child<QWidget>("picBase");
    QMimeData data;
    data.setText("/tmp/notes.txt");
    // The drag enters the drawing first, as a real drag does.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::NoButton, {});
    QCoreApplication::sendEvent(pic, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::NoButton, {});
    QCoreApplication::sendEvent(pic, &drop);
    EXPECT_EQ(drops.count(), 1);
    EXPECT_EQ(h.root().FigureCount(), 0);
    ASSERT_NE(h.prompter.last(), nullptr);
    EXPECT_EQ(h.prompter.last()->text, "読み込めない拡張子のファイルです。");

    h.cad->QXC_gsTerminate();
    EXPECT_EQ(h.cad->engine(), nullptr);
    EXPECT_EQ(h.cad->FigureCount(), 0);
    EXPECT_THROW(h.cad->QXC_gfSendCommand({"DispZoomUp"}), vb::Error);
    EXPECT_THROW(h.cad->QXC_AppName(), vb::Error);
    EXPECT_THROW(h.cad->setQXC_Snap(5), vb::Error);
    EXPECT_THROW(h.cad->QXC_gsZoomUpPaint(), vb::Error);
    // Resizing and events without an engine do nothing.
    h.cad->QXC_gsSetSize(300 * 15, 300 * 15);
    QCoreApplication::sendEvent(pic, &enter);
    QCoreApplication::sendEvent(pic, &drop);
    EXPECT_EQ(drops.count(), 1);
}

TEST(LinkKeys, CollectAndMarkTheKeysOfTheDrawing)
{
    Host h;
    cadstore::clsDataBase& db = *h.root().clsDataBase();
    const char* keys[] = {"A", "", "B", "A"};
    for (const char* key : keys) {
        db.gsSetLineAttribute(0, 0, 1);
        db.gfSetLine(cadstore::FidLine, cadstore::PointIn{0, 0, 0, 1002}, cadstore::PointIn{10, 10, 0, 1005});
        (void)key;
    }
    // Give each figure its key, then collect.
    long n = 0;
    struct Walk : cadstore::CallbackReceiver
    {
        std::vector<long> figs;
        void CB_VectorAtribute(bool&, long, long, long, long fig, short, long, short, short, long, long,
                               short) override
        {
            figs.push_back(fig);
        }
    } walk;
    h.root().setSetCallBackClass(&walk);
    h.root().gsRequestFigureAll(cadapi::CbObject);
    ASSERT_EQ(walk.figs.size(), 4u);
    for (long fig : walk.figs)
        db.gfRenewFigureKeyData(fig, keys[n++], 0);
    h.cad->QXC_gsSetLinKeyTable();
    using namespace cadcontrol::mod_LinkKey;
    ASSERT_EQ(gintLinKeyCount(), 2);
    EXPECT_EQ(gstrLinKeyName(0), "A");
    EXPECT_EQ(gstrLinKeyName(1), "B");
    EXPECT_TRUE(gblnLinKeyLink(0) && gblnLinKeyLink(1));

    h.cad->QXC_gsInitializeLinKeyTable();
    h.cad->QXC_gsAddLinKeyTable("A", false);
    h.cad->QXC_gsAddLinKeyTable("C", false);
    h.cad->QXC_gsAddLinKeyTable("A", false);
    gsMarkLinkedKeys(&h.root());
    ASSERT_EQ(gintLinKeyCount(), 3);
    EXPECT_TRUE(gblnLinKeyLink(0));
    EXPECT_FALSE(gblnLinKeyLink(1));
    EXPECT_FALSE(gblnLinKeyLink(2));

    // "EditKey" gives the attribute key to the marked figures.
    h.root().clsAtribute()->setFigureKey("K1");
    EXPECT_EQ(h.cad->QXC_gfSendCommand({"DataBaseMarkSW", "1"}), 4);
    EXPECT_EQ(h.cad->QXC_gfSendCommand({"EditKey"}), 0);
    gsCollectFigureKeys(&h.root());
    ASSERT_EQ(gintLinKeyCount(), 1);
    EXPECT_EQ(gstrLinKeyName(0), "K1");
    EXPECT_EQ(h.cad->QXC_gfGetCommandName("EditKey"), "キー編集");

    gsClearLinKeyTable();
    for (int i = 0; i < 300; ++i)
        gsAddLinKey("k" + std::to_string(i), false);
    EXPECT_EQ(gintLinKeyCount(), 255);
}

} // namespace

namespace {

// The control with its tabs, bars and a small drawing, as a reviewer sees it.
// With VELKAN_QXCAD_SHOTS set, the picture is kept in that folder.
TEST(Control, ShowsTabsBarsAndTheDrawing)
{
    Host h;
    h.cad->setQXC_FunctionBar(true);
    cadstore::clsDataBase& db = *h.root().clsDataBase();
    db.gsSetLineAttribute(255, 0, 1);
    db.gfSetLine(cadstore::FidLine, cadstore::PointIn{20000, 40000, 0, 1002}, cadstore::PointIn{60000, 120000, 0, 1005});
    db.gsSetLineAttribute(0xFF0000, 0, 2);
    db.gfSetLine(cadstore::FidLine, cadstore::PointIn{20000, 120000, 0, 1002}, cadstore::PointIn{60000, 40000, 0, 1005});
    h.cad->QXC_gfSendCommand({"LayerSetName", "2", "平面図"});
    h.cad->QXC_gfSendCommand({"LayerSetDISP", "3", "0"});
    h.cad->QXC_gsAllPaint();
    h.cad->QXC_gsPaint();
    EXPECT_EQ(h.panel("Count"), "要素: 2");
    const QImage shot = h.cad->grab().toImage();
    const QImage drawing = h.child<QWidget>("picBase")->grab().toImage();
    // Both lines reach the screen: red and blue pixels in the drawing.
    int red = 0, blue = 0;
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x) {
            const QColor c = drawing.pixelColor(x, y);
            red += c == QColor(255, 0, 0);
            blue += c == QColor(0, 0, 255);
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    EXPECT_EQ(h.child<QTabBar>("TabLayer")->tabText(1), "平面図");
    if (const QByteArray folder = qgetenv("VELKAN_QXCAD_SHOTS"); !folder.isEmpty())
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(folder) + "/UCQXCAD.png"));
}

} // namespace

// ---- drawing by mouse on the control ----

namespace {

using Drawn = cadtest::StoredFigure;
const auto drawnFigures = cadtest::storedFigures;

// A user at the mouse over the drawing surface: each event carries its
// button and the buttons held.
struct Mouse
{
    QWidget* pic;
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint p)
    {
        QMouseEvent ev(type, QPointF(p), QPointF(pic->mapToGlobal(p)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(pic, &ev);
    }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonPress, b, b, p); }
    void moveHeld(QPoint p) { send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, p); }
    void hover(QPoint p) { send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, p); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonRelease, b, Qt::NoButton, p); }
    void click(QPoint p)
    {
        press(p);
        release(p);
        hover(p);
    }
    void rightClick(QPoint p)
    {
        press(p, Qt::RightButton);
        release(p, Qt::RightButton);
    }
};

// The world point of a pixel of the drawing, from the window port alone.
std::pair<double, double> worldOf(Host& h, QWidget* pic, QPoint p)
{
    double x1, y1, x2, y2;
    h.root().clsConvert()->gsGetWindowPort(x1, y1, x2, y2);
    return {x1 + p.x() * (x2 - x1) / pic->width(), y2 - p.y() * (y2 - y1) / pic->height()};
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0);
    const QPointF q = a + t * d - p;
    return std::sqrt(QPointF::dotProduct(q, q));
}

// The pixels that differ between two frames: how many, and how far the
// farthest lies from the segment.
std::pair<int, double> changedAlong(const QImage& before, const QImage& after, QPoint a, QPoint b)
{
    int n = 0;
    double farthest = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++n;
                farthest = std::max(farthest, distanceToSegment(QPointF(x, y), a, b));
            }
    return {n, farthest};
}

const QImage& surfaceImage(Host& h) { return h.root().PictureBox()->image(); }

TEST(DrawingOnTheControl, ALineByDragShowsItsBandAndStoresItsPoints)
{
    Host h;
    auto* pic = h.child<QWidget>("picBase");
    Mouse m{pic};
    dynamic_cast<cadfiles::clsFile&>(*h.root().commandOwner(cadapi::SlotFile)).setSystemPath(VELKAN_CURSORS_DIR);
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"MakeLine"}), 0);
    EXPECT_EQ(pic->cursor().shape(), Qt::BitmapCursor) << "the line's own cursor";
    const QPoint a(100, 100), mid(200, 120), b(300, 200);
    const QImage before = surfaceImage(h).copy();
    m.press(a);
    m.moveHeld(mid);
    auto [bandPixels, bandReach] = changedAlong(before, surfaceImage(h), a, mid);
    EXPECT_GT(bandPixels, 20);
    EXPECT_LE(bandReach, 1.5);
    m.moveHeld(b);
    std::tie(bandPixels, bandReach) = changedAlong(before, surfaceImage(h), a, b);
    EXPECT_GT(bandPixels, 40);
    EXPECT_LE(bandReach, 1.5);
    m.release(b);
    // The band is gone; what changed is the new line, drawn marked: its
    // range frame and handles go round it.
    const QImage& after = surfaceImage(h);
    int linePixels = 0, stray = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            const QPointF p(x, y);
            const double toFrame = std::min({distanceToSegment(p, a, QPoint(b.x(), a.y())),
                                             distanceToSegment(p, QPoint(b.x(), a.y()), b),
                                             distanceToSegment(p, b, QPoint(a.x(), b.y())),
                                             distanceToSegment(p, QPoint(a.x(), b.y()), a)});
            if (distanceToSegment(p, a, b) <= 2.5)
                ++linePixels;
            else if (toFrame > 4)
                ++stray;
        }
    EXPECT_GT(linePixels, 200);
    EXPECT_EQ(stray, 0);
    // Shown on the screen as the engine drew it.
    EXPECT_EQ(pic->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(200, 150),
              surfaceImage(h).convertToFormat(QImage::Format_RGB32).pixel(200, 150));

    const std::vector<Drawn> figs = drawnFigures(h.root());
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(figs[0].fid, cadstore::FidLine);
    ASSERT_EQ(figs[0].nodes.size(), 2u);
    const auto [ax, ay] = worldOf(h, pic, a);
    const auto [bx, by] = worldOf(h, pic, b);
    const double px = h.root().clsConvert()->dblWordPerDot();
    EXPECT_NEAR(figs[0].nodes[0].x, ax, px / 100);
    EXPECT_NEAR(figs[0].nodes[0].y, ay, px / 100);
    EXPECT_EQ(figs[0].nodes[0].nid, 1002);
    EXPECT_NEAR(figs[0].nodes[1].x, bx, px / 100);
    EXPECT_NEAR(figs[0].nodes[1].y, by, px / 100);
    EXPECT_EQ(figs[0].nodes[1].nid, 1005);
    EXPECT_EQ(h.panel("Count"), "要素: 1");

    // Click and click makes the next line.
    m.click(QPoint(50, 300));
    m.hover(QPoint(120, 320));
    m.click(QPoint(150, 330));
    EXPECT_EQ(drawnFigures(h.root()).size(), 2u);
}

TEST(DrawingOnTheControl, PolylinesTextsAndTheInputMenu)
{
    Host h;
    auto* pic = h.child<QWidget>("picBase");
    Mouse m{pic};
    h.cad->QXC_gfSendCommand({"MakePolyLine"});
    for (QPoint p : {QPoint(50, 50), QPoint(100, 50), QPoint(100, 100), QPoint(150, 100), QPoint(150, 150)})
        m.click(p);
    h.prompter.answerMenu("1点戻る");
    m.rightClick(QPoint(150, 150));
    h.prompter.answerMenu("確定");
    m.rightClick(QPoint(150, 150));
    std::vector<Drawn> figs = drawnFigures(h.root());
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(figs[0].fid, cadstore::FidPolyLine);
    EXPECT_EQ(figs[0].nodes.size(), 4u);
    const auto menus = h.prompter.questions(Kind::Menu);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_NE(menus[0].detail.find("確定|1点戻る|ｷｬﾝｾﾙ(ESC)"), std::string::npos) << menus[0].detail;

    h.cad->QXC_gfSendCommand({"MakeText"});
    h.prompter.answerInput("寸法");
    m.press(QPoint(200, 200));
    m.moveHeld(QPoint(300, 240));
    m.release(QPoint(300, 240));
    h.prompter.answerInput(std::nullopt);
    m.press(QPoint(200, 300));
    m.moveHeld(QPoint(300, 340));
    m.release(QPoint(300, 340));
    figs = drawnFigures(h.root());
    ASSERT_EQ(figs.size(), 2u);
    EXPECT_EQ(figs[1].text, "寸法");
    EXPECT_EQ(h.prompter.questions(Kind::Input).at(0).text, "作図文字を入力して下さい。");
}

// A text typed at the height font size (幅拡張) is drawn as wide as its
// characters need, whatever box was dragged: the stored box takes that
// width about the dragged box's centre, so a click in the dragged box
// beside the text picks nothing and a click on the text picks it.
TEST(DrawingOnTheControl, AHeightSizedTextTakesTheWidthOfItsCharacters)
{
    Host h;
    auto* pic = h.child<QWidget>("picBase");
    Mouse m{pic};
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"FormatSetFontSize", "-4"}), 0);
    h.cad->QXC_gfSendCommand({"MakeText"});
    h.prompter.answerInput("AB");
    m.press(QPoint(100, 200));
    m.moveHeld(QPoint(500, 230));
    m.release(QPoint(500, 230));
    m.hover(QPoint(500, 230));
    const std::vector<Drawn> figs = drawnFigures(h.root());
    ASSERT_EQ(figs.size(), 1u);
    ASSERT_EQ(figs[0].nodes.size(), 4u);
    const auto [left, top] = worldOf(h, pic, QPoint(100, 200));
    const auto [right, bottom] = worldOf(h, pic, QPoint(500, 230));
    const double width = figs[0].nodes[1].x - figs[0].nodes[0].x;
    EXPECT_GT(width, 0);
    EXPECT_LT(width, (right - left) / 2) << "two characters, not the dragged box";
    EXPECT_NEAR((figs[0].nodes[0].x + figs[0].nodes[1].x) / 2, (left + right) / 2, (right - left) * 1e-6);
    EXPECT_NEAR(figs[0].nodes[2].y - figs[0].nodes[1].y, top - bottom, (top - bottom) * 1e-6)
        << "the height stays the dragged one";

    cadstore::clsDataBase& db = *h.root().clsDataBase();
    h.cad->QXC_gfSendCommand({"SelectPoint"});
    db.gsSetMarkAll(0);
    m.click(QPoint(490, 215));
    EXPECT_EQ(db.FigureMarkCount(), 0) << "beside the text, inside the dragged box";
    m.click(QPoint(300, 215));
    EXPECT_EQ(db.FigureMarkCount(), 1) << "on the text";
}

TEST(DrawingOnTheControl, TheTextBoxLiesOverItsBoxAndEscapeLeavesIt)
{
    forms::testApplication();
    QWidget surface;
    surface.resize(400, 300);
    surface.show();
    for (const bool escape : {false, true}) {
        qxcad::dlgInputText box(&surface, QRect(40, 30, 120, 24), "作図文字を入力して下さい。", "");
        forms::ModalDriverScope driver([&](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>("txtInput");
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(d.geometry().topLeft(), surface.mapToGlobal(QPoint(40, 30)));
            QTest::keyClicks(edit, "abc");
            QTest::keyClick(edit, escape ? Qt::Key_Escape : Qt::Key_Return);
        });
        const std::optional<std::string> text = box.gfShow();
        EXPECT_EQ(text.has_value(), !escape);
        if (text)
            EXPECT_EQ(*text, "abc");
    }
}

// A key without a character (the input-method keys), pressed and released.
void pressKey(QWidget* w, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &up);
}

TEST(DrawingOnTheControl, KeysTypeWordsStepThePointerAndClick)
{
    Host h;
    auto* pic = h.child<QWidget>("picBase");
    Mouse m{pic};
    pic->setFocus();
    QTest::keyClicks(pic, "MakeLine");
    QTest::keyClick(pic, Qt::Key_Return);
    EXPECT_EQ(h.panel("Mode"), "作図：直線");

    // 無変換 clicks where the pointer is; the pointer steps by typed millimetres.
    m.hover(QPoint(100, 100));
    const auto start = worldOf(h, pic, QPoint(100, 100));
    pressKey(pic, Qt::Key_Muhenkan);
    QCoreApplication::processEvents();
    const double px = h.root().clsConvert()->dblWordPerDot();
    const double step = std::round(40 * px);
    h.root().clsConvert()->setSnap(1);
    for (char c : std::to_string(static_cast<long>(step)))
        QTest::keyClick(pic, c);
    QTest::keyClick(pic, Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.root().clsConvert()->Snap(), 0);
    ASSERT_FALSE(h.prompter.questions(Kind::Message).empty());
    EXPECT_EQ(h.prompter.questions(Kind::Message).back().text, "スナップを解除しました。");
    pressKey(pic, Qt::Key_Muhenkan);
    QCoreApplication::processEvents();
    const std::vector<Drawn> figs = drawnFigures(h.root());
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_NEAR(figs[0].nodes[0].x, start.first, px);
    EXPECT_NEAR(figs[0].nodes[1].x, start.first + step, px);
    EXPECT_NEAR(figs[0].nodes[1].y, start.second, px);
}

TEST(KeyWindow, ListsTheKeysEmphasisesAndGivesKeys)
{
    Host h;
    cadstore::clsDataBase& db = *h.root().clsDataBase();
    db.gsSetLineAttribute(0, 0, 1);
    for (int i = 0; i < 3; ++i)
        db.gfSetLine(cadstore::FidLine, cadstore::PointIn{5000, 10000 + i * 1000.0, 0, 1002},
                     cadstore::PointIn{20000, 10000 + i * 1000.0, 0, 1005});
    const std::vector<long> figs = cadtest::figuresOf(h.root());
    ASSERT_EQ(figs.size(), 3u);
    db.gfRenewFigureKeyData(figs[0], "A", 0);
    db.gfRenewFigureKeyData(figs[1], "B", 0);
    using namespace cadcontrol::mod_LinkKey;
    gsClearLinKeyTable();
    gsAddLinKey("A", false);
    gsAddLinKey("Z", false);

    qxcad::FrmKey key;
    EXPECT_EQ(key.gfShow(&h.root(), &h.form), 1);
    EXPECT_TRUE(key.isVisible());
    EXPECT_EQ(key.windowTitle(), "検索キーの設定");
    auto* list = key.findChild<QListWidget*>("lstKey");
    auto* text = key.findChild<QLineEdit*>("txtKey");
    ASSERT_TRUE(list && text);
    ASSERT_EQ(list->count(), 2);
    // Checked: some figure carries the key.
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(key.findChild<QRadioButton*>("optDisp(0)")->isChecked());

    // Choosing "A" emphasises its figure; "しない" takes the emphasis away.
    const auto emphasised = [&] {
        const QImage img = h.root().PictureBox()->image().convertToFormat(QImage::Format_RGB32);
        int red = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                red += img.pixelColor(x, y).red() > 200 && img.pixelColor(x, y).green() < 80;
        return red;
    };
    h.root().clsOutputFigure()->gsPaintAll();
    const int plain = emphasised();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(text->text(), "A");
    EXPECT_GT(emphasised(), plain + 100);
    key.findChild<QRadioButton*>("optDisp(1)")->click();
    EXPECT_TRUE(key.findChild<QRadioButton*>("optDisp(1)")->isChecked());
    EXPECT_EQ(emphasised(), plain);
    key.findChild<QRadioButton*>("optDisp(0)")->click();

    // Choosing "Z" puts it into the field; a click never changes a check mark.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(text->text(), "Z");
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);

    // "変更" gives the field's key to the selected figures and checks the entry.
    db.gsSetMarkFigure(figs[2], 1);
    QTest::mouseClick(key.findChild<QPushButton*>("cmdSetKey"), Qt::LeftButton);
    EXPECT_EQ(db.Figure(figs[2])->Key.str(), "Z");
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);

    // "新規作成" rebuilds the table from the drawing; "初期化" empties it.
    QTest::mouseClick(key.findChild<QPushButton*>("cmdCreate"), Qt::LeftButton);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), "Z");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
    QTest::mouseClick(key.findChild<QPushButton*>("cmdInit"), Qt::LeftButton);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(gintLinKeyCount(), 0);

    // Escape closes it.
    QTest::keyClick(&key, Qt::Key_Escape);
    EXPECT_FALSE(key.shown());
    EXPECT_FALSE(key.isVisible());
}

TEST(BusyWindow, ShowsLongWorkWithoutAStatusBar)
{
    Host h(true, false);
    cadcontrol::clsCadMain& root = h.root();
    root.gsDuringProcessWithMesAndBar("読込中", 200000);
    QWidget* busy = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "dlgBusy" && w->isVisible())
            busy = w;
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->findChild<QLabel*>("Label1")->text(), "しばらくお待ちください。");
    auto* bar = busy->findChild<QProgressBar*>("ProgressBarOfForm");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 20000);
    root.gsDuringProcessChangeBar(100000);
    EXPECT_EQ(bar->value(), 10000);
    EXPECT_EQ(busy->findChild<QLabel*>("Label2")->text().trimmed(), "読込中(100000/20000)");
    // Centred on the drawing.
    auto* pic = h.child<QWidget>("picBase");
    EXPECT_LE((busy->geometry().center() - pic->mapToGlobal(pic->rect().center())).manhattanLength(), 2);
    root.gsProcessEndWithMes();
    EXPECT_FALSE(busy->isVisible());
}

// An owner form with a menu bar and the event members the root calls by name.
class OwnerForm : public QMainWindow
{
    Q_OBJECT
public:
    OwnerForm()
    {
        QMenu* edit = menuBar()->addMenu("編集(&E)");
        edit->addAction("元に戻す");
        QMenu* make = menuBar()->addMenu("作図(&M)");
        make->addAction("点");
        make->addAction("直線");
        make->addAction("連続線");
    }
    Q_INVOKABLE void gsFormLoad() { calls.push_back("load"); }
    Q_INVOKABLE void gsFormKeyDown(short* key, short* shift)
    {
        calls.push_back("key " + std::to_string(*key) + " " + std::to_string(*shift));
        *key = 0;
    }
    std::vector<std::string> calls;
};

TEST(OwnerFormMembers, MenuChecksAndFormEventsByName)
{
    Host h;
    OwnerForm owner;
    cadcontrol::clsCadMain& root = h.root();
    EXPECT_EQ(root.gfPopUpMenuChecked(5, 203, 1), -1); // no owner form yet
    h.cad->QXC_gsSetOwnerForm(&owner);
    // Item 201 is the menu itself, 203 the second entry after it.
    EXPECT_EQ(root.gfPopUpMenuChecked(5, 203, 1), 0);
    QAction* line = owner.menuBar()->actions().at(1)->menu()->actions().at(1);
    EXPECT_EQ(line->text(), "直線");
    EXPECT_TRUE(line->isChecked());
    EXPECT_EQ(root.gfPopUpMenuChecked(5, 203, 0), 0);
    EXPECT_FALSE(line->isChecked());
    EXPECT_THROW(root.gfPopUpMenuChecked(5, 260, 1), vb::Error);
    EXPECT_EQ(root.gfPopUpMenuChecked(2, 201, 1), -1); // the input menu has no counterpart

    root.gsRaiseFormLoad();
    short key = 65, shift = 1;
    root.gsRaiseFormKeyDown(key, shift);
    root.gsRaiseFormKeyUp(key, shift); // the form has no such member
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"load", "key 65 1"}));
    EXPECT_EQ(key, 0);
    h.cad->QXC_gsSetOwnerForm(&h.form);
}

} // namespace

#include "WidgetTest.moc"

// The board round the paper keeps its colour whichever way it is painted: a
// whole repaint and the partial one that takes marks off must agree (the
// whole clear used to paint the board white and the partial one its colour).
TEST(DrawingOnTheControl, TheBoardRoundThePaperHasOneColour)
{
    Host h;
    h.cad->QXC_gfSendCommand({"DispZoomDown"});
    h.cad->QXC_gfSendCommand({"DispZoomDown"});
    long ax1, ay1, ax2, ay2;
    h.root().clsConvert()->gsGetPaperArea(ax1, ay1, ax2, ay2);
    const double n = h.root().clsConvert()->intScaleRate();
    cadstore::clsDataBase& db = *h.root().clsDataBase();
    // From the paper's middle to well past its right edge, so the marks'
    // area reaches the board.
    db.gfSetLine(cadstore::FidLine, cadstore::PointIn{(ax1 + ax2) / 2 * n, (ay1 + ay2) / 2 * n, 0, 1002},
                 cadstore::PointIn{(ax2 + (ax2 - ax1) / 4) * n, (ay1 + ay2) / 2 * n, 0, 1005});
    h.cad->QXC_gsAllPaint();
    const QImage& whole = surfaceImage(h);
    EXPECT_EQ(whole.convertToFormat(QImage::Format_RGB32).pixel(whole.width() - 1, 0), QColor(0xC0, 0xFF, 0xC0).rgb())
        << "the top right corner lies on the board";

    h.cad->QXC_gfSendCommand({"SelectAll"});
    ASSERT_EQ(db.FigureMarkCount(), 1);
    h.cad->QXC_gfSendCommand({"SelectCancel"});
    ASSERT_EQ(db.FigureMarkCount(), 0);
    const QImage erased = surfaceImage(h).convertToFormat(QImage::Format_RGB32);
    h.cad->QXC_gsAllPaint();
    EXPECT_EQ(erased, surfaceImage(h).convertToFormat(QImage::Format_RGB32));
}

// The pop-up's select all, cut, copy and paste carry their keys: shown in
// the menu, and taken by the drawing while it holds the keyboard; a host
// whose own menu holds the key keeps it.
TEST(Control, PopupItemsShowAndBindTheirKeys)
{
    Host h;
    struct Row
    {
        const char* item;
        const char* key;
    } rows[] = {{"mnuPUSelectAll", "Ctrl+A"}, {"mnuPUCut", "Ctrl+X"}, {"mnuPUCopy", "Ctrl+C"}, {"mnuPUPaste", "Ctrl+V"}};
    for (const Row& r : rows) // a row guards against a key missing from the menu
        EXPECT_EQ(h.child<QAction>(r.item)->shortcut(), QKeySequence(QString::fromLatin1(r.key))) << r.item;

    auto* pic = h.child<QWidget>("picBase");
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"MakeLine"}), 0);
    Mouse m{pic};
    m.press(QPoint(100, 100));
    m.moveHeld(QPoint(300, 200));
    m.release(QPoint(300, 200));
    m.press(QPoint(100, 300));
    m.moveHeld(QPoint(300, 320));
    m.release(QPoint(300, 320));
    ASSERT_EQ(h.root().FigureCount(), 2);
    h.form.activateWindow();
    pic->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.form));
    QTest::keyClick(h.form.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(h.root().clsDataBase()->FigureMarkCount(), 2) << "Ctrl+A selected all";
    QTest::keyClick(h.form.windowHandle(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(h.root().FigureCount(), 0) << "Ctrl+X cut them";
    QTest::keyClick(h.form.windowHandle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(h.root().clsInput()->intRbType(), 301) << "Ctrl+V shows the paste following the pointer";
    h.cad->QXC_gfSendCommand({"SelectCancel"});

    // A host item on the same key takes it: the key is no longer the
    // control's, and no ambiguity leaves both dead.
    int hostSelections = 0;
    QAction hostSelectAll(QStringLiteral("全選択"), &h.form);
    hostSelectAll.setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    h.form.addAction(&hostSelectAll);
    QObject::connect(&hostSelectAll, &QAction::triggered, [&] { ++hostSelections; });
    QTest::keyClick(h.form.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(hostSelections, 1);
    EXPECT_EQ(h.root().clsDataBase()->FigureMarkCount(), 0);
}
