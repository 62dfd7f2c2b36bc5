// The drawing control driven as a user and a host would: set up in the
// editor's order, shown offscreen, its children found by name.

#include "EngineFixture.h"
#include "api/Convert.h"
#include "control/EngineSlots.h"
#include "control/clsCadMain.h"
#include "store/CallbackReceiver.h"
#include "vb/Error.h"
#include "control/mod_LinkKey.h"
#include "control/mod_SelCommand.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "store/clsDataBase.h"
#include "widget/UCQXCAD.h"
#include "widget/frmAbout.h"

#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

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

TEST(Control, CommandWordsThroughTheControl)
{
    Host h;
    // Twenty words reach the router as seventeen.
    QStringList twenty{"LayerSetName", "5", "側溝"};
    while (twenty.size() < 20)
        twenty << "x";
    EXPECT_EQ(h.cad->QXC_gfSendCommand(twenty), 0);
    EXPECT_EQ(h.child<QTabBar>("TabLayer")->tabText(4), "側溝");
    // Fixed arguments: a gap keeps the words after it.
    EXPECT_EQ(UCQXCAD::fixedArgumentCount({"FileOpen", "", "x"}), 3);
    EXPECT_EQ(UCQXCAD::fixedArgumentCount({"", "a"}), 2);
    EXPECT_EQ(UCQXCAD::fixedArgumentCount({}), 0);
    std::array<QString, 16> fixed{"LayerSetName", "", "外"};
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
