// Mouse input through the root: entered points, their completion by figure
// kind, the figures made from them and the point buffer itself.

#include "EngineFixture.h"

#include "edit/EditSlots.h"
#include "edit/clsAtribute.h"
#include "engine/clsInput.h"
#include "engine/clsMakeFigure.h"
#include "engine/clsRubberBand.h"
#include "engine/clsSample.h"
#include "store/clsDataBase.h"
#include "vb/Error.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using cadtest::Engine;

using Node = cadtest::StoredNode;
using Stored = cadtest::StoredFigure;
using cadtest::storedFigures;

// A dummy menu so the root asks the host to show menu 2.
using Menu = cadapitest::StandInMenu;

class Drawing : public ::testing::Test
{
protected:
    explicit Drawing(Engine::Maker more = {}) : e(800, 500, std::move(more)) {}
    void SetUp() override
    {
        e.root.setEditEnable(true);
        // One pixel is a tenth of a millimetre: the examples' small figures
        // are drawn well beyond the five pixels of a click.
        e.convert().gsSetWindowPort(-40, -25, 40, 25);
        short two = 2;
        e.root.setObjPopUpMenu(two, &menu);
        e.root.gsRequestPopupMenu = [this](cadapi::HostMenu*, short) {
            menusShown++;
            if (!menuAnswers.empty()) {
                e.root.setPopUpMenuItem(menuAnswers.front());
                menuAnswers.erase(menuAnswers.begin());
            }
        };
    }

    float dx(double x) { return static_cast<float>(x); }
    float dy(double y) { return static_cast<float>(e.convert().gfChangePosY(y)); }
    void down(short b, double x, double y) { e.root.SCS_gsMouseDown(b, 0, dx(x), dy(y)); }
    void move(short b, double x, double y) { e.root.SCS_gsMouseMove(b, 0, dx(x), dy(y)); }
    void up(short b, double x, double y) { e.root.SCS_gsMouseUp(b, 0, dx(x), dy(y)); }
    void click(double x, double y)
    {
        down(1, x, y);
        up(1, x, y);
        move(0, x, y);
    }
    void drag(double x1, double y1, double x2, double y2)
    {
        down(1, x1, y1);
        move(1, (x1 + x2) / 2, (y1 + y2) / 2);
        move(1, x2, y2);
        up(1, x2, y2);
    }
    void rightClick(double x, double y)
    {
        down(2, x, y);
        up(2, x, y);
    }
    long send(const std::string& word) { return e.root.gfSendCommandSingle(word); }
    cadengine::clsInput& input() { return e.input(); }

    Engine e;
    Menu menu;
    int menusShown = 0;
    std::vector<short> menuAnswers;
};

TEST_F(Drawing, ALineByDragAndByTwoClicks)
{
    ASSERT_EQ(send("MakeLine"), 0);
    EXPECT_EQ(input().intRbType(), 2);
    EXPECT_EQ(input().MouseType(), 1001);
    drag(-10, -5, 20, 10);
    click(0, 0);
    click(5, 3);
    const std::vector<Stored> figs = storedFigures(e.root);
    ASSERT_EQ(figs.size(), 2u);
    for (const Stored& f : figs) {
        EXPECT_EQ(f.fid, cadstore::FidLine);
        ASSERT_EQ(f.nodes.size(), 2u);
        EXPECT_EQ(f.nodes[0].nid, 1002);
        EXPECT_EQ(f.nodes[1].nid, 1005);
    }
    EXPECT_NEAR(figs[0].nodes[0].x, -10, 1e-4);
    EXPECT_NEAR(figs[0].nodes[0].y, -5, 1e-4);
    EXPECT_NEAR(figs[0].nodes[1].x, 20, 1e-4);
    EXPECT_NEAR(figs[0].nodes[1].y, 10, 1e-4);
    EXPECT_NEAR(figs[1].nodes[1].x, 5, 1e-4);
    // The figure made last is the only marked one; the drawing has changes.
    EXPECT_EQ(figs[0].mark, 0);
    EXPECT_NE(figs[1].mark, 0);
    EXPECT_TRUE(e.root.SaveCheck());
    // The sub mode stays for the next line.
    EXPECT_EQ(e.root.intInputmode(), 2);
    EXPECT_EQ(e.root.intSubMode(2), 101);
}

TEST_F(Drawing, AReleaseWithinFivePixelsIsAClick)
{
    send("MakeLine");
    const double px = e.convert().dblWordPerDot();
    ASSERT_NEAR(px, 0.1, 1e-9);
    // |dx| + |dy| = 5 pixels: a click; 4 right and 2 up (6): a second point.
    down(1, 0, 0);
    up(1, 2.5 * px, 2.5 * px);
    EXPECT_TRUE(storedFigures(e.root).empty());
    EXPECT_TRUE(input().inputActive());
    // A cancel between the clicks ends the input: the next two clicks make
    // one line between them, its first point the first click's.
    input().gsUserCancel();
    EXPECT_FALSE(input().inputActive());
    down(1, 10, 10);
    up(1, 10, 10);
    EXPECT_TRUE(storedFigures(e.root).empty());
    down(1, 30, 20);
    up(1, 30, 20);
    std::vector<Stored> figs = storedFigures(e.root);
    ASSERT_EQ(figs.size(), 1u);
    ASSERT_EQ(figs[0].nodes.size(), 2u);
    EXPECT_NEAR(figs[0].nodes[0].x, 10, 1e-4);
    EXPECT_NEAR(figs[0].nodes[1].x, 30, 1e-4);
    // A new figure kind chosen between the clicks starts afresh as well.
    down(1, 50, 50);
    up(1, 50, 50);
    send("MakeLine");
    down(1, 60, 10);
    up(1, 60, 10);
    down(1, 70, 10);
    up(1, 70, 10);
    figs = storedFigures(e.root);
    ASSERT_EQ(figs.size(), 2u);
    EXPECT_NEAR(figs[1].nodes[0].x, 60, 1e-4);
    EXPECT_NEAR(figs[1].nodes[1].x, 70, 1e-4);
    // A release four right and two up of its press (6 pixels) is a second
    // point of its own.
    down(1, 10, 10);
    up(1, 10 + 4 * px, 10 + 2 * px);
    EXPECT_EQ(storedFigures(e.root).size(), 3u);
}

TEST_F(Drawing, SnappedPressesAndReleases)
{
    e.convert().gsSetWindowPort(0, 0, 8000, 5000);
    e.convert().setSnap(1);
    ASSERT_EQ(e.convert().intSnapX(), 3);
    send("MakeLine");
    drag(454.5, 151.5, 1400, 757.5);
    const std::vector<Stored> figs = storedFigures(e.root);
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_DOUBLE_EQ(figs[0].nodes[0].x, 606);
    EXPECT_DOUBLE_EQ(figs[0].nodes[0].y, 0);
    EXPECT_DOUBLE_EQ(figs[0].nodes[1].x, 1515);
    EXPECT_DOUBLE_EQ(figs[0].nodes[1].y, 606);
}

TEST_F(Drawing, ExamplesOfEveryKind)
{
    struct Case
    {
        const char* word;
        std::vector<std::pair<double, double>> clicks;
        short fid;
        std::vector<Node> nodes;
    };
    const std::vector<Case> cases = {
        {"MakeCircle", {{0, 0}, {3, 4}}, cadstore::FidEllipse, {{0, 0, 2011}, {5, 0, 2013}, {0, 5, 2014}}},
        {"MakeEllipse", {{10, 10}, {4, 14}}, cadstore::FidEllipse, {{10, 10, 2011}, {16, 10, 2013}, {10, 14, 2014}}},
        {"MakeRegion",
         {{0, 0}, {0, 5}},
         cadstore::FidRect,
         {{0, 0, 1002}, {0, 0, 1003}, {0, 5, 1003}, {0, 5, 1005}}},
        {"MakeRegion",
         {{6, 5}, {1, 2}},
         cadstore::FidRect,
         {{1, 2, 1002}, {6, 2, 1003}, {6, 5, 1003}, {1, 5, 1005}}},
        {"MakeTriangle", {{0, 0}, {10, 0}, {0, 10}}, cadstore::FidTriangle, {{0, 0, 1002}, {10, 0, 1003}, {0, 10, 1005}}},
        {"MakeDrawer",
         {{0, 0}, {10, 0}, {10, 5}},
         cadstore::FidDrawer,
         {{0, 0, 4501}, {0, 5, 4502}, {10, 0, 4601}, {10, 5, 4602}}},
        {"MakeDimension", {{0, 0}, {10, 0}}, cadstore::FidDimension, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::size_t before = storedFigures(e.root).size();
        ASSERT_EQ(send(c.word), 0);
        for (auto [x, y] : c.clicks)
            click(x, y);
        std::vector<Stored> figs = storedFigures(e.root);
        ASSERT_EQ(figs.size(), before + 1);
        // The new figure is the only marked one.
        std::erase_if(figs, [](const Stored& f) { return f.mark == 0; });
        ASSERT_EQ(figs.size(), 1u);
        EXPECT_EQ(figs[0].fid, c.fid);
        if (c.nodes.empty())
            continue;
        // The store keeps its own attribute nodes beside the figure's points.
        std::erase_if(figs[0].nodes, [&](const Node& n) {
            return std::none_of(c.nodes.begin(), c.nodes.end(), [&](const Node& k) { return k.nid == n.nid; });
        });
        ASSERT_EQ(figs[0].nodes.size(), c.nodes.size());
        for (std::size_t i = 0; i < c.nodes.size(); ++i) {
            EXPECT_NEAR(figs[0].nodes[i].x, c.nodes[i].x, 1e-4) << i;
            EXPECT_NEAR(figs[0].nodes[i].y, c.nodes[i].y, 1e-4) << i;
            EXPECT_EQ(figs[0].nodes[i].nid, c.nodes[i].nid) << i;
        }
    }
}

// An entered point stays where it was clicked, in world units, whatever
// the view does before the next click: every kind is entered twice, once
// with the view left alone and once with a scroll bar moved before every
// later click, and the two figures must be the same.
TEST_F(Drawing, AScrollBetweenClicksLeavesTheEnteredPointsWhereTheyWere)
{
    QTemporaryDir dir;
    const std::string picture = dir.filePath("p.png").toStdString();
    QImage(400, 300, QImage::Format_RGB32).save(QString::fromStdString(picture));
    using Clicks = std::vector<std::pair<double, double>>;
    struct Case
    {
        const char* word;
        Clicks clicks;
        bool endFromMenu = false;
    };
    const std::vector<Case> cases = {
        {"MakeLine", {{-12, -7}, {13, 9}}},
        {"MakePolyLine", {{-12, -7}, {13, 9}, {4, -11}}, true},
        {"MakePolygon", {{-12, -7}, {13, 9}, {4, -11}}, true},
        {"MakeTriangle", {{-12, -7}, {13, 9}, {4, -11}}},
        {"MakeRegion", {{-12, -7}, {13, 9}}},
        {"MakeCircle", {{-2, 3}, {6, 9}}},
        {"MakeEllipse", {{-2, 3}, {10, 9}}},
        {"MakeArc", {{-2, 3}, {6, 3}, {-2, 9}, {-8, 3}}},
        {"MakeFan", {{-2, 3}, {6, 3}, {-2, 9}, {-8, 3}}},
        {"MakeOvalArc", {{-2, 3}, {10, 9}, {8, 7}, {-6, 9}}},
        {"MakeOvalFan", {{-2, 3}, {10, 9}, {8, 7}, {-6, 9}}},
        {"MakeText", {{-12, -7}, {13, 9}}},
        {"MakeDimension", {{-12, -7}, {13, 9}}},
        {"MakeDrawer", {{-12, -7}, {13, 9}, {4, -11}}},
        {"MakePictureFile", {{-12, -7}, {13, 9}}},
    };
    // Each scroll moves the view by a step of its bar, across and down, then
    // back up past where it began, so both axes and both ways are met.
    const std::vector<std::function<void()>> scrolls = {
        [&] { e.hbar.setValue(e.hbar.Value() + 1); },
        [&] { e.vbar.setValue(e.vbar.Value() + 1); },
        [&] { e.vbar.setValue(e.vbar.Value() - 2); },
        [&] { e.hbar.setValue(e.hbar.Value() - 2); },
    };
    const auto enter = [&](const Case& c, bool scroll) {
        e.convert().gsSetWindowPort(-40, -25, 40, 25);
        if (c.word == std::string("MakeText"))
            e.prompter.answerInput("測点");
        if (c.word == std::string("MakePictureFile"))
            e.prompter.answerPath(picture);
        EXPECT_EQ(send(c.word), 0);
        for (std::size_t i = 0; i < c.clicks.size(); ++i) {
            if (scroll && i > 0)
                scrolls[(i - 1) % scrolls.size()]();
            click(c.clicks[i].first, c.clicks[i].second);
        }
        if (c.endFromMenu) {
            if (scroll)
                scrolls[c.clicks.size() % scrolls.size()]();
            menuAnswers = {1};
            rightClick(c.clicks.back().first, c.clicks.back().second);
        }
        std::vector<Stored> figs = storedFigures(e.root);
        std::erase_if(figs, [](const Stored& f) { return f.mark == 0; });
        return figs;
    };
    ASSERT_GT(e.hbar.Max(), 4);
    ASSERT_GT(e.vbar.Max(), 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::vector<Stored> still = enter(c, false);
        double x1, y1, x2, y2;
        const std::vector<Stored> scrolled = enter(c, true);
        e.convert().gsGetWindowPort(x1, y1, x2, y2);
        ASSERT_EQ(still.size(), 1u);
        ASSERT_EQ(scrolled.size(), 1u);
        // The view did move.
        EXPECT_NE(x1, -40);
        EXPECT_EQ(scrolled[0].fid, still[0].fid);
        ASSERT_EQ(scrolled[0].nodes.size(), still[0].nodes.size());
        for (std::size_t i = 0; i < still[0].nodes.size(); ++i) {
            EXPECT_NEAR(scrolled[0].nodes[i].x, still[0].nodes[i].x, 1e-3) << i;
            EXPECT_NEAR(scrolled[0].nodes[i].y, still[0].nodes[i].y, 1e-3) << i;
            EXPECT_EQ(scrolled[0].nodes[i].nid, still[0].nodes[i].nid) << i;
        }
    }
}

TEST_F(Drawing, AnArcTakesFourPointsThroughItsBands)
{
    send("MakeArc");
    std::vector<short> bands{input().intRbType()};
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {2, 0}, {0, 5}, {-3, 0}}) {
        click(x, y);
        bands.push_back(input().intRbType());
    }
    EXPECT_EQ(bands, (std::vector<short>{11, 11, 12, 13, 11}));
    struct Angles : cadstore::CallbackReceiver
    {
        double s = -1, e = -1, rx = 0;
        void CB_EXEllipseArc(bool&, long, long, long, long, short, double xc, double, double xl, double, double,
                             double, double sa, double ea) override
        {
            s = sa, e = ea, rx = xl - xc;
        }
    } angles;
    e.root.setSetCallBackClass(&angles);
    e.root.gsRequestFigureAll(cadapi::CbObject);
    EXPECT_NEAR(angles.s, 90, 1e-9);
    EXPECT_NEAR(angles.e, 180, 1e-9);
    EXPECT_NEAR(angles.rx, 2, 1e-6);
}

TEST_F(Drawing, PolylinesEndFromTheInputMenu)
{
    send("MakePolyLine");
    const std::vector<std::pair<double, double>> pts = {{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}};
    for (auto [x, y] : pts)
        click(x, y);
    EXPECT_TRUE(storedFigures(e.root).empty());
    // "1点戻る": the last point goes, the input goes on.
    menuAnswers = {2};
    rightClick(10, 10);
    click(12, 12);
    menuAnswers = {1};
    rightClick(12, 12);
    EXPECT_EQ(menusShown, 2);
    const std::vector<Stored> figs = storedFigures(e.root);
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(figs[0].fid, cadstore::FidPolyLine);
    ASSERT_EQ(figs[0].nodes.size(), 5u);
    EXPECT_EQ(figs[0].nodes[0].nid, 1002);
    EXPECT_EQ(figs[0].nodes[3].nid, 1003);
    EXPECT_EQ(figs[0].nodes[4].nid, 1005);
    EXPECT_NEAR(figs[0].nodes[3].x, 10, 1e-4);
    EXPECT_NEAR(figs[0].nodes[4].x, 12, 1e-4);
    // A right click with one point opens the general menu, not the input menu.
    click(0, 0);
    rightClick(0, 0);
    EXPECT_EQ(menusShown, 2);
}

TEST_F(Drawing, ALongPolylineKeepsEveryPoint)
{
    send("MakePolygon");
    for (int i = 0; i < 600; ++i)
        click(-30 + (i % 60), -20 + i / 60 * 4 + (i % 2));
    menuAnswers = {1};
    rightClick(0, 0);
    const std::vector<Stored> figs = storedFigures(e.root);
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(figs[0].fid, cadstore::FidPolygon);
    EXPECT_EQ(figs[0].nodes.size(), 600u);
}

TEST_F(Drawing, TextsAreTypedIntoTheirBox)
{
    send("MakeText");
    e.prompter.answerInput("寸法");
    drag(10, 8, 2, 4);
    e.prompter.answerInput(std::nullopt);
    drag(0, 0, 5, 5);
    const std::vector<Stored> figs = storedFigures(e.root);
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(figs[0].fid, cadstore::FidText);
    EXPECT_EQ(figs[0].text, "寸法");
    ASSERT_EQ(figs[0].nodes.size(), 4u);
    EXPECT_NEAR(figs[0].nodes[0].x, 2, 1e-4);
    EXPECT_NEAR(figs[0].nodes[0].y, 4, 1e-4);
    EXPECT_NEAR(figs[0].nodes[2].x, 10, 1e-4);
    EXPECT_NEAR(figs[0].nodes[2].y, 8, 1e-4);
    const auto inputs = e.prompter.questions(forms::ScriptedPrompter::Kind::Input);
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].text, "作図文字を入力して下さい。");
}

TEST_F(Drawing, PicturesKeepTheirProportions)
{
    QTemporaryDir dir;
    const std::string picture = dir.filePath("p.png").toStdString();
    QImage(400, 300, QImage::Format_RGB32).save(QString::fromStdString(picture));
    const std::string text = dir.filePath("notes.png").toStdString();
    {
        FILE* f = std::fopen(text.c_str(), "w");
        std::fputs("no picture", f);
        std::fclose(f);
    }
    // Cancelled: no figure input until a file is chosen.
    e.prompter.answerPath(std::nullopt);
    EXPECT_EQ(send("MakePictureFile"), 0);
    EXPECT_EQ(e.root.intSubMode(2), 0);
    e.prompter.answerPath(picture);
    send("MakePictureFile");
    EXPECT_EQ(e.root.intSubMode(2), 1001);
    drag(-20, -20, -10, -10);
    std::vector<Stored> figs = storedFigures(e.root);
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(figs[0].fid, cadstore::FidPicture);
    EXPECT_NEAR(figs[0].nodes[0].x, -20, 1e-4);
    EXPECT_NEAR(figs[0].nodes[0].y, -18.75, 1e-4);
    EXPECT_NEAR(figs[0].nodes[2].x, -10, 1e-4);
    EXPECT_NEAR(figs[0].nodes[2].y, -11.25, 1e-4);
    // The path is used once; a file that is no picture stores nothing and
    // says so once.
    drag(0, 0, 10, 10);
    EXPECT_EQ(storedFigures(e.root).size(), 1u);
    e.prompter.answerPath(text);
    send("MakePictureFile");
    drag(0, 0, 10, 10);
    EXPECT_EQ(storedFigures(e.root).size(), 1u);
    EXPECT_EQ(e.prompter.questions(forms::ScriptedPrompter::Kind::Message).size(), 1u);
}

TEST_F(Drawing, TwoButtonDragZoomsToTheWholeDrawingOnce)
{
    cadtest::addLine(*e.root.clsDataBase(), -1000, -1000, 1000, 1000);
    send("MakeLine");
    int zoomAll = 0;
    for (bool rightFirst : {true, false}) {
        SCOPED_TRACE(rightFirst);
        double before[4], after[4];
        e.convert().gsGetWindowPort(before[0], before[1], before[2], before[3]);
        down(1, 0, 0);
        down(2, 0, 0);
        move(3, 5, 5);
        move(3, 10, 10);
        if (rightFirst) {
            up(2, 10, 10);
            up(1, 10, 10);
        } else {
            up(1, 10, 10);
            up(2, 10, 10);
        }
        e.convert().gsGetWindowPort(after[0], after[1], after[2], after[3]);
        zoomAll += before[2] - before[0] != after[2] - after[0];
        EXPECT_EQ(storedFigures(e.root).size(), 1u);
        // Figure making goes on afterwards.
        EXPECT_EQ(e.root.intInputmode(), 2);
        e.convert().gsSetWindowPort(-40, -25, 40, 25);
    }
    EXPECT_EQ(zoomAll, 2);
}

TEST_F(Drawing, WordsWithArguments)
{
    struct Case
    {
        std::vector<std::string> words;
        long result;
        std::size_t stored;
    };
    const std::vector<Case> cases = {
        {{"MakeSetLine", "1", "2", "3", "4"}, 0, 1},
        {{"MakeSetLine", "1", "2", "3", "4", "5"}, -1, 1},
        {{"MakeSetText", "1", "2", "3", "4"}, 0, 1},
        {{"MakeSetText", "1", "2", "3", "4", "文字"}, 0, 2},
        {{"MakeLine", "1"}, -1, 2},
        {{"MakeNothing"}, -1, 2},
    };
    auto* maker = dynamic_cast<cadengine::clsMakeFigure*>(e.root.commandOwner(cadapi::SlotMakeFigure));
    ASSERT_NE(maker, nullptr);
    for (const Case& c : cases) {
        std::vector<std::string> w = c.words;
        EXPECT_EQ(maker->gfSendCommand(static_cast<short>(w.size()), w), c.result) << c.words[0];
        EXPECT_EQ(storedFigures(e.root).size(), c.stored) << c.words[0];
    }
    EXPECT_FALSE(e.root.SaveCheck());
    EXPECT_EQ(e.root.intSubMode(2), 0);
    EXPECT_EQ(maker->gfGetCommandName("MakeFan"), "円弧　扇");
    EXPECT_EQ(maker->gfGetCommandName("MakeSetLine"), "");
}

TEST_F(Drawing, ReservedStoringShowsItsMessageOnly)
{
    auto* maker = dynamic_cast<cadengine::clsMakeFigure*>(e.root.commandOwner(cadapi::SlotMakeFigure));
    maker->gsSetCircle(0, 0, 5);
    EXPECT_TRUE(storedFigures(e.root).empty());
    ASSERT_EQ(e.prompter.questions().size(), 1u);
    EXPECT_EQ(e.prompter.questions()[0].text, "真円・登録は予約関数、拡張真円・登録で代用");
}

// ---- the point buffer ----

TEST(Sample, StartsAddsTakesBackAndCompresses)
{
    cadengine::clsSample s;
    s.gsDeviceStartPoint(10, 20);
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.x(2), 10);
    EXPECT_EQ(s.Y(2), 20);
    s.gsInitialize();
    s.gsDelPoint();
    EXPECT_EQ(s.Count(), 0);
    s.gsDeviceCalculationPointX(15);
    EXPECT_EQ(s.x(1), 0);
    for (auto [x, y] : std::vector<std::pair<float, float>>{{0, 0}, {0, 0}, {5, 5}, {5, 5}, {0, 0}})
        s.gsDeviceAddPoint(x, y);
    s.gsCompressionData();
    EXPECT_EQ(s.Count(), 3);
    EXPECT_EQ(s.x(2), 5);
    EXPECT_EQ(s.x(3), 0);
    std::vector<double> X, Y;
    EXPECT_EQ(s.gfGetUserPoint(10, X, Y), 3);
    EXPECT_THROW(s.x(-1), vb::Error);
}

TEST(Sample, HoldsMoreThan512Points)
{
    cadengine::clsSample s;
    for (int i = 1; i <= 600; ++i)
        s.gsDeviceAddPoint(static_cast<float>(i), 0);
    s.gsDeviceNextPoint(-1, -1);
    EXPECT_EQ(s.Count(), 600);
    EXPECT_EQ(s.x(600), 600);
    EXPECT_EQ(s.x(601), -1);
    std::vector<double> X, Y;
    EXPECT_EQ(s.gfGetDevicePoint(1000, X, Y), 600);
    EXPECT_EQ(X[513], 513);
}

} // namespace

// ---- keys ----

namespace {

class Keys : public Drawing
{
protected:
    void key(short code, short shift = 0)
    {
        short c = code, s = shift;
        e.root.SCS_gsKeyDown(c, s);
        c = code;
        s = shift;
        e.root.SCS_gsKeyUp(c, s);
    }
    void type(const std::string& text)
    {
        for (char ch : text) {
            const bool upper = std::isupper(static_cast<unsigned char>(ch));
            key(static_cast<short>(std::toupper(static_cast<unsigned char>(ch))), upper ? 1 : 0);
        }
    }
    std::string typed() { return keys().gfGetKeyCommand(); }
    cadapi::KeyComand& keys()
    {
        return *dynamic_cast<cadapi::KeyComand*>(e.root.slot(cadapi::SlotKeyComand));
    }
    std::pair<double, double> pointer()
    {
        double x, y;
        input().pointerPosition(x, y);
        return {x, e.convert().gfChangePosY(y)};
    }
};

TEST_F(Keys, ArrowsStepThePointerByTheTypedDistanceOrTheGrid)
{
    e.convert().setSnap(1);
    move(0, 0, 0);
    key(49);
    key(48);
    EXPECT_EQ(typed(), "10");
    key(39);
    EXPECT_NEAR(pointer().first, 10, 1e-4);
    EXPECT_NEAR(pointer().second, 0, 1e-4);
    EXPECT_EQ(e.convert().Snap(), 0);
    EXPECT_EQ(typed(), "");
    ASSERT_EQ(e.prompter.questions().size(), 1u);
    EXPECT_EQ(e.prompter.questions()[0].text, "スナップを解除しました。");
    // The pointer's new place reaches the input as a move.
    EXPECT_EQ(e.box.mouseEvents, std::vector<int>{1});
    // Empty text: one grid step, snap left alone.
    e.convert().setSnap(1);
    key(38);
    EXPECT_NEAR(pointer().second, e.convert().dblGridY(), 1e-3);
    key(39);
    EXPECT_NEAR(pointer().first, 10 + e.convert().dblGridX(), 1e-3);
    EXPECT_EQ(e.convert().Snap(), 1);
    EXPECT_EQ(e.prompter.questions().size(), 1u);
}

TEST_F(Keys, TypedWordsAndFixedKeys)
{
    type("MakeLine");
    EXPECT_EQ(typed(), "MakeLine");
    key(13);
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(e.root.intInputmode(), 2);
    EXPECT_EQ(e.root.intSubMode(2), 101);
    // Backspace empties the whole text; Delete leaves it.
    type("12");
    key(46);
    EXPECT_EQ(typed(), "12");
    key(8);
    EXPECT_EQ(typed(), "");
    struct Case
    {
        short code, shift;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{49, 1, "!"}, {48, 1, " "}, {186, 0, ":"}, {186, 1, "*"}, {222, 1, "~"},
                                           {226, 0, "\\"}, {226, 1, "_"}, {96, 0, "0"}, {110, 0, "."}}) {
        key(36);
        key(c.code, c.shift);
        EXPECT_EQ(typed(), c.text) << c.code;
    }
    key(36);
    for (int i = 0; i < 300; ++i)
        key(65);
    EXPECT_EQ(typed().size(), 256u);
}

TEST_F(Keys, MuhenkanAndHenkanAreTheMouseButtons)
{
    struct Case
    {
        std::vector<std::pair<short, bool>> keys; // code, down
        std::vector<int> events;
    };
    const std::vector<Case> cases = {
        {{{29, true}, {29, false}}, {2, 4}},
        {{{29, true}, {29, true}, {29, true}, {29, false}}, {2, 4}},
        {{{229, true}, {29, false}}, {2, 4}},
        {{{28, true}, {28, false}}, {8, 16}},
    };
    for (const Case& c : cases) {
        e.box.mouseEvents.clear();
        for (auto [code, down] : c.keys) {
            short k = code, s = 0;
            if (down)
                e.root.SCS_gsKeyDown(k, s);
            else
                e.root.SCS_gsKeyUp(k, s);
        }
        EXPECT_EQ(e.box.mouseEvents, c.events);
    }
}

TEST_F(Keys, SpacePutsThePointerOnTheGridTwice)
{
    e.convert().gsSetWindowPort(0, 0, 8000, 5000);
    move(0, 1000, 1000);
    int moves = 0;
    short k = 32, s = 0;
    e.root.SCS_gsKeyDown(k, s);
    moves += pointer().first == e.convert().dblGridX();
    move(0, 1000, 1000);
    e.root.SCS_gsKeyUp(k, s);
    moves += pointer().first == e.convert().dblGridX();
    EXPECT_EQ(moves, 2);
}

} // namespace

// ---- previews of the marked figures ----

namespace {

class Previews : public Drawing
{
protected:
    using Drawing::Drawing;
    void SetUp() override
    {
        Drawing::SetUp();
        e.convert().gsSetWindowPort(0, 0, 320, 200);
    }
    const std::vector<cadengine::clsRBFreeFigure::Point>& outline()
    {
        return input().clsRB().freeFigure().outline();
    }
    void markOnly(long fig)
    {
        e.root.clsDataBase()->gsSetMarkAll(0);
        e.root.clsDataBase()->gsSetMarkFigure(fig, 1);
    }
};

TEST_F(Previews, OutlinesOfTheMarkedFigures)
{
    auto* maker = dynamic_cast<cadengine::clsMakeFigure*>(e.root.commandOwner(cadapi::SlotMakeFigure));
    maker->gsSetLine(0, 0, 100, 0);
    maker->gsSetEXEllipse(50, 50, 70, 50, 50, 60);
    maker->gsSetEXEllipsePolyArc(50, 50, 70, 50, 50, 70, 0, 90);
    maker->gsSetMarker(5, 5);
    const std::vector<long> figs = cadtest::figuresOf(e.root);
    ASSERT_EQ(figs.size(), 4u);
    struct Case
    {
        long fig;
        std::size_t points;
    };
    for (const Case& c : std::vector<Case>{{figs[0], 2}, {figs[1], 37}, {figs[2], 14}, {figs[3], 0}}) {
        markOnly(c.fig);
        input().setIntRbType(204);
        EXPECT_EQ(outline().size(), c.points) << c.fig;
    }
    markOnly(figs[0]);
    input().setIntRbType(204);
    ASSERT_EQ(outline().size(), 2u);
    EXPECT_DOUBLE_EQ(outline()[0].x, 0);
    EXPECT_DOUBLE_EQ(outline()[0].y, 200);
    EXPECT_EQ(outline()[0].pen, 1);
    EXPECT_DOUBLE_EQ(outline()[1].x, 100);
    EXPECT_EQ(outline()[1].pen, 2);
    // Two marked figures start with their common frame.
    e.root.clsDataBase()->gsSetMarkFigure(figs[3], 1);
    input().setIntRbType(204);
    EXPECT_EQ(outline().size(), 5u + 2u);
}

// A marked database-reference figure shows its box while it is moved,
// turned or scaled, as a picture does.
TEST_F(Previews, ADatabaseReferenceFigureShowsItsBox)
{
    auto* maker = dynamic_cast<cadengine::clsMakeFigure*>(e.root.commandOwner(cadapi::SlotMakeFigure));
    maker->gsSetDBFile("DhDD.mdb", "KAKUSYU_BODY", "差", "0,5,100,0", "0", "1", 10, 20, 40, 20, 40, 30, 10, 30);
    markOnly(cadtest::figuresOf(e.root).at(0));
    struct Case
    {
        const char* name;
        short band;
    } cases[] = {{"move", 204}, {"turn", 211}, {"scale", 222}};
    for (const Case& c : cases) {
        input().setIntRbType(-1);
        input().setIntRbType(c.band);
        ASSERT_EQ(outline().size(), 5u) << c.name;
        // The four corners round, Y turned into the user scale.
        const double x[5] = {10, 40, 40, 10, 10}, y[5] = {180, 180, 170, 170, 180};
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_DOUBLE_EQ(outline()[k].x, x[k]) << c.name << " " << k;
            EXPECT_DOUBLE_EQ(outline()[k].y, y[k]) << c.name << " " << k;
            EXPECT_EQ(outline()[k].pen, k == 0 ? 1 : 2) << c.name << " " << k;
        }
    }
}

TEST_F(Previews, MovePreviewFollowsThePointerAndErasesItself)
{
    auto* maker = dynamic_cast<cadengine::clsMakeFigure*>(e.root.commandOwner(cadapi::SlotMakeFigure));
    maker->gsSetLine(20, 50, 120, 50);
    markOnly(cadtest::figuresOf(e.root).at(0));
    const QImage before = e.image().copy();
    input().sample().gsDeviceStartPoint(60, 150);
    input().setIntRbType(204);
    input().clsRB().RB_Move(70, 140);
    // The outline moved by (10, -10) in the user scale: world (30, 60)-(130, 60).
    const QImage shown = e.image().copy();
    int changed = 0, off = 0;
    const QPointF a = e.box.surfaceBox.toPixels(30, 140), b = e.box.surfaceBox.toPixels(130, 140);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                off += std::fabs(y - a.y()) > 1.5 || x < a.x() - 1.5 || x > b.x() + 1.5;
            }
    EXPECT_GT(changed, 50);
    EXPECT_EQ(off, 0);
    input().clsRB().RB_Erase();
    EXPECT_EQ(e.image(), before);
}

// The leader being entered (band 62), on a screen of 2.5 pixels a unit:
// cyan marks at its points (filled at the first, open at the second), the
// extension lines to the pointer, the dimension line drawn back from the
// pointer by half the overshoot, and the value's box under it with its top
// edge red. The exclusive-or pen leaves each colour as the white screen
// turned by it.
// With the attributes the preview reads.
class LeaderPreview : public Previews
{
protected:
    LeaderPreview() : Previews(cadedit::makeEditObject) {}
};

TEST_F(LeaderPreview, ShowsItsMarksItsLineAndItsValueBox)
{
    auto* attributes = dynamic_cast<cadedit::clsAtribute*>(e.root.clsAtribute());
    ASSERT_NE(attributes, nullptr);
    attributes->setDimension_dOut(10); // the dimension line halfway back
    attributes->setDimension_dPos(0);
    attributes->setDimension_dAway(0);
    ASSERT_EQ(send("MakeDrawer"), 0);
    ASSERT_EQ(input().intRbType(), 62);
    const QImage before = e.image().copy();
    const auto pixel = [&](double x, double y) {
        const QPointF p = e.box.surfaceBox.toPixels(x, e.convert().gfChangePosY(y));
        return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
    };
    // The turn a colour gives the white screen: what the pen left there.
    const auto turned = [&](QPoint p) { return (e.image().pixel(p) ^ before.pixel(p)) & 0xFFFFFF; };
    const QRgb cyan = 0x00FFFF, red = 0xFF0000; // VB's &HFFFF00 and 255
    // Cyan pixels about a point, off the row of the line through it.
    const auto cyanAbout = [&](QPoint c) {
        int n = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                n += dy != 0 && turned(c + QPoint(dx, dy)) == cyan;
        return n;
    };

    click(40, 100);
    move(0, 200, 100);
    {
        SCOPED_TRACE("one point fixed");
        const int first = cyanAbout(pixel(40, 100)), second = cyanAbout(pixel(200, 100));
        EXPECT_GT(second, 0) << "the second mark's ring";
        EXPECT_GT(first, second) << "the first mark is filled, the second open";
    }
    click(200, 100);
    move(0, 200, 140);
    {
        SCOPED_TRACE("two points fixed, the pointer 40 above the second");
        int onLine = 0, atPointer = 0, reds = 0, redElsewhere = 0;
        for (int x = pixel(60, 0).x(); x <= pixel(180, 0).x(); ++x) {
            onLine += turned({x, pixel(0, 120).y()}) != 0;
            atPointer += turned({x, pixel(0, 140).y()}) != 0;
        }
        // The value box: 15 pixels high (6 units) under the line, its top
        // (in the screen's downward scale, the far side) edge red.
        const int edge = pixel(0, 120 - 6).y();
        const auto nearMark = [&](QPoint p) {
            return (p - pixel(40, 100)).manhattanLength() <= 8 || (p - pixel(200, 100)).manhattanLength() <= 8;
        };
        for (int y = 0; y < e.image().height(); ++y)
            for (int x = 0; x < e.image().width(); ++x)
                // (A line through a cyan mark turns it red: the marks are left out.)
                if (turned({x, y}) == red && !nearMark({x, y})) {
                    ++reds;
                    redElsewhere += std::abs(y - edge) > 1 || x < pixel(80, 0).x() || x > pixel(160, 0).x();
                }
        EXPECT_GT(onLine, 30) << "the dimension line halfway between the points and the pointer";
        EXPECT_EQ(atPointer, 0) << "nothing along the pointer's line but the extension lines' ends";
        EXPECT_GT(reds, 5);
        EXPECT_EQ(redElsewhere, 0);
        // The first extension line, dotted, from the first point up to the
        // pointer's height.
        int rows = 0, hit = 0;
        for (int y = pixel(0, 139).y(); y <= pixel(0, 101).y(); ++y, ++rows)
            hit += (turned({pixel(40, 0).x(), y}) | turned({pixel(40, 0).x() + 1, y})) != 0;
        EXPECT_GT(hit, rows / 3) << "of " << rows << " rows";
    }
    input().clsRB().RB_Erase();
    EXPECT_EQ(e.image(), before) << "erased whole";
}

} // namespace

namespace {

struct View
{
    double x1, y1, x2, y2;
    bool operator==(const View&) const = default;
};

View viewOf(cadtest::Engine& e)
{
    View v{};
    e.convert().gsGetWindowPort(v.x1, v.y1, v.x2, v.y2);
    return v;
}

// Both buttons held: left and down goes back to the previous view; right
// and down draws a rectangle and the left release zooms onto it. Either
// way figure making goes on afterwards.
TEST_F(Drawing, TwoButtonDragsReturnOrZoomOntoTheDraggedArea)
{
    cadtest::addLine(*e.root.clsDataBase(), -1000, -1000, 1000, 1000);
    send("MakeLine");
    // The whole paper in view, so a quarter of it is well within the limits.
    View base{};
    e.convert().gsGetBaseWindowPort(base.x1, base.y1, base.x2, base.y2);
    e.convert().gsSetWindowPort(base.x1, base.y1, base.x2, base.y2);
    const View start = viewOf(e);
    send("DispZoomUp");
    ASSERT_FALSE(viewOf(e) == start);
    down(1, 0, 0);
    down(2, 0, 0);
    move(3, -100, -100);
    up(1, -100, -100);
    up(2, -100, -100);
    EXPECT_TRUE(viewOf(e) == start) << "left and down: the previous view";
    EXPECT_EQ(e.root.intInputmode(), 2);

    const double w = (base.x2 - base.x1) / 4, h = (base.y2 - base.y1) / 8;
    const double x0 = base.x1 + w, y0 = base.y2 - h;
    down(1, x0, y0);
    down(2, x0, y0);
    move(3, x0 + 5, y0);
    move(3, x0 + w, y0 - h);
    up(2, x0 + w, y0 - h);
    EXPECT_TRUE(viewOf(e) == start) << "the right release ends nothing";
    up(1, x0 + w, y0 - h);
    const View area = viewOf(e);
    // The dragged area fills the view, its proportions kept.
    EXPECT_LE(area.x1, x0 + 0.001);
    EXPECT_GE(area.x2, x0 + w - 0.001);
    EXPECT_LE(area.y1, y0 - h + 0.001);
    EXPECT_GE(area.y2, y0 - 0.001);
    EXPECT_LT(area.x2 - area.x1, (base.x2 - base.x1) / 2) << "zoomed in";
    EXPECT_EQ(e.root.intInputmode(), 2);
    EXPECT_EQ(storedFigures(e.root).size(), 1u);
}

} // namespace

namespace {

// The start point of a move, turn or scale preview is put at a reference
// point of the marked range: its corners, centre and edge midpoints.
TEST_F(Previews, TheStartPointOfAPreviewIsAReferencePointOfTheMarkedRange)
{
    auto* maker = dynamic_cast<cadengine::clsMakeFigure*>(e.root.commandOwner(cadapi::SlotMakeFigure));
    maker->gsSetLine(0, 0, 10, 20);
    auto pointsAfter = [&](short type) {
        input().sample().gsInitialize();
        input().sample().gsDeviceStartPoint(77, 66);
        input().gsSetStartPoint(type);
        std::vector<std::pair<float, float>> pts;
        for (long i = 1; i <= input().sample().Count(); ++i) {
            float x = 0, y = 0;
            input().sample().gsGetDevicePointOne(i, x, y);
            pts.emplace_back(x, y);
        }
        return pts;
    };
    const std::vector<std::pair<float, float>> untouched{{77.f, 66.f}};
    for (short type : {short(-1), short(9), short(99), short(101)})
        EXPECT_EQ(pointsAfter(type), untouched) << type;
    markOnly(cadtest::figuresOf(e.root).at(0));
    const float top = static_cast<float>(e.convert().gfChangePosY(20)), mid = static_cast<float>(e.convert().gfChangePosY(10)),
                bottom = static_cast<float>(e.convert().gfChangePosY(0));
    struct Case
    {
        short type;
        float x, y;
    };
    const Case cases[] = {{0, 0, bottom}, {1, 10, bottom}, {2, 10, top}, {3, 0, top}, {4, 5, mid},
                          {5, 5, top},    {6, 5, bottom},  {7, 0, mid},  {8, 10, mid}};
    for (const Case& c : cases) {
        const auto pts = pointsAfter(c.type);
        ASSERT_EQ(pts.size(), 2u) << c.type;
        EXPECT_FLOAT_EQ(pts[0].first, c.x) << c.type;
        EXPECT_FLOAT_EQ(pts[0].second, c.y) << c.type;
        EXPECT_EQ(pts[1], untouched[0]) << c.type << ": the pressed point follows";
    }
    e.root.clsDataBase()->gsSetMarkAll(0);
    EXPECT_EQ(pointsAfter(4), untouched) << "nothing marked";
}

} // namespace

namespace {

int changedPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The band of the figure being entered, drawn and removed over the drawing
// without repainting it.
TEST_F(Previews, TheBandShowsWhatTheNextPointMakesAndLeavesNoTrace)
{
    auto* maker = dynamic_cast<cadengine::clsMakeFigure*>(e.root.commandOwner(cadapi::SlotMakeFigure));
    maker->gsSetLine(0, 100, 320, 100);
    send("DispRefresh");
    const QImage clean = e.image().copy();
    cadengine::clsRubberBand& rb = input().clsRB();
    cadengine::clsSample& s = input().sample();

    // A line band with the pointer on the first point draws nothing; a pixel
    // away it draws; back on the point, nothing is left.
    s.gsDeviceStartPoint(50, 50);
    rb.setIntRbType(2);
    rb.RB_Move(50, 50);
    EXPECT_EQ(changedPixels(clean, e.image()), 0) << "pointer on the first point";
    rb.RB_Move(150, 51);
    EXPECT_GT(changedPixels(clean, e.image()), 30) << "a line to the pointer";
    rb.RB_Move(50, 50);
    EXPECT_EQ(changedPixels(clean, e.image()), 0) << "moved back";
    rb.RB_Move(150, 80);
    rb.RB_Erase();
    EXPECT_EQ(changedPixels(clean, e.image()), 0) << "erased";
    rb.RB_Erase();
    EXPECT_EQ(changedPixels(clean, e.image()), 0) << "a second erase draws nothing";

    // A box band straight below its first corner is a line; aside it is a box.
    s.gsDeviceStartPoint(50, 20);
    rb.setIntRbType(3);
    rb.RB_Move(50, 150);
    const int line = changedPixels(clean, e.image());
    EXPECT_GT(line, 20);
    rb.RB_Move(150, 150);
    EXPECT_GT(changedPixels(clean, e.image()), 2 * line) << "a box has four sides";
    rb.RB_Erase();
    EXPECT_EQ(changedPixels(clean, e.image()), 0);

    // A polygon of three points: the end form closes it.
    s.gsDeviceStartPoint(40, 40);
    s.gsDeviceAddPoint(200, 40);
    s.gsDeviceAddPoint(200, 160);
    rb.setIntRbType(31);
    const int open = changedPixels(clean, e.image());
    EXPECT_GT(open, 100);
    rb.RB_Erase();
    rb.RB_FixEndDraw();
    EXPECT_GT(changedPixels(clean, e.image()), open + 50) << "the closing side";
    rb.RB_FixErase();
    EXPECT_EQ(changedPixels(clean, e.image()), 0);
    rb.setIntRbType(-1);
}

} // namespace
