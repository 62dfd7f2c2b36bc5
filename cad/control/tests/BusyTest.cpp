// The busy state: nesting, what the host gets back at the end, the message
// routes and the busy window's bar and comment line.

#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace cadtest;
using cadcontrol::clsCadMain;
using cadcontrol::dlgBusy;

namespace {

struct Host
{
    Host()
    {
        root.setUi(&ui);
        root.setOwnerForm(&form);
        root.setPictureBox(&box);
        root.setObjTimer(&timer);
        timer.tag = "ON";
    }
    PrompterUi ui;
    FakeForm form;
    FakePictureBox box{400, 300};
    FakeTimer timer;
    clsCadMain root;
};

} // namespace

// The caller's bars, form and timer may be gone before the root is destroyed
// (they are declared after it, or the caller let go of them): destroying the
// root touches none of them. A bar busy with a process is the hard case.
TEST(Busy, DestroyingTheRootTouchesNoneOfTheCallersWindows)
{
    struct Watched
    {
        bool gone = false;
        int callsAfter = 0;
        void touched()
        {
            if (gone)
                ++callsAfter;
        }
    } w;
    struct Status : FakeStatusBar
    {
        Watched* w;
        explicit Status(Watched* x) : w(x) {}
        bool Visible() const override { return w->touched(), FakeStatusBar::Visible(); }
        void setPanelText(int i, const std::string& t) override { w->touched(), FakeStatusBar::setPanelText(i, t); }
    } status(&w);
    struct Progress : FakeProgressBar
    {
        Watched* w;
        explicit Progress(Watched* x) : w(x) {}
        bool Visible() const override { return w->touched(), FakeProgressBar::Visible(); }
        void setVisible(bool v) override { w->touched(), FakeProgressBar::setVisible(v); }
        void setValue(long v) override { w->touched(), FakeProgressBar::setValue(v); }
        void setMax(long v) override { w->touched(), FakeProgressBar::setMax(v); }
    } bar(&w);
    struct Form : FakeForm
    {
        Watched* w;
        explicit Form(Watched* x) : w(x) {}
        void setEnabled(bool v) override { w->touched(), FakeForm::setEnabled(v); }
    } form(&w);
    struct Timer : FakeTimer
    {
        Watched* w;
        explicit Timer(Watched* x) : w(x) {}
        void setEnabled(bool v) override { w->touched(), FakeTimer::setEnabled(v); }
    } timer(&w);
    PrompterUi ui;
    auto root = std::make_unique<clsCadMain>();
    root->setUi(&ui);
    root->setOwnerForm(&form);
    root->setObjTimer(&timer);
    timer.tag = "ON";
    root->setObjStatusBar(&status);
    bar.visible = true;
    root->setObjProgressBar(&bar);
    root->gsDuringProcessWithMesAndBar("ファイル読み込み", 1200);
    for (long figures = 1; figures <= 100; ++figures)
        root->gsCheckProgressForFigureCount(figures);
    ASSERT_EQ(bar.value, 100);
    w.gone = true;
    root.reset();
    EXPECT_EQ(w.callsAfter, 0);
}

// An inner end used to give the host back while the outer operation still ran.
TEST(Busy, TheHostComesBackOnlyWhenTheOutermostOperationEnds)
{
    Host h;
    h.root.gsDuringProcess();
    h.root.gsDuringProcess();
    EXPECT_FALSE(h.form.enabled);
    EXPECT_EQ(h.box.pointer, 11);
    h.root.gsProcessEnd();
    EXPECT_EQ(h.root.processCount(), 1);
    EXPECT_FALSE(h.form.enabled);
    EXPECT_FALSE(h.timer.enabled);
    EXPECT_EQ(h.box.pointer, 11);
    h.root.gsProcessEnd();
    EXPECT_EQ(h.root.processCount(), 0);
    EXPECT_TRUE(h.form.enabled);
    EXPECT_TRUE(h.timer.enabled);
    EXPECT_EQ(h.box.pointer, 0);
}

TEST(Busy, AnEndAtZeroStaysAtZeroAndRestores)
{
    Host h;
    h.form.enabled = false;
    h.root.gsProcessEnd();
    EXPECT_EQ(h.root.processCount(), 0);
    EXPECT_TRUE(h.form.enabled);
}

TEST(Busy, ATimerNotTaggedOnStaysStopped)
{
    Host h;
    h.timer.tag = "";
    h.root.gsDuringProcess();
    h.root.gsProcessEnd();
    EXPECT_FALSE(h.timer.enabled);
}

TEST(Busy, TheAutomaticBarNeedsMoreThanTheThreshold)
{
    struct Case
    {
        short kind;
        long figures;
        bool bar;
    };
    for (const Case c : {Case{3, 600, false}, Case{3, 601, true}, Case{1, 601, false}, Case{2, 601, false}}) {
        Host h;
        h.root.setBlnBusyProgress(true);
        for (long i = 0; i < c.figures; ++i)
            addLine(*h.root.clsDataBase(), 0, 0, 1, 1);
        h.root.gsDuringProcessWithMesAndBarAuto("全図形描画", c.kind);
        EXPECT_EQ(h.root.busyWindow().shown(), c.bar) << c.kind << " " << c.figures;
        if (c.bar) {
            EXPECT_EQ(h.root.busyWindow().barMax(), c.figures);
        }
        h.root.gsProcessEnd();
        EXPECT_FALSE(h.root.busyWindow().shown());
    }
}

TEST(Busy, ProgressMovesOnEveryHundredthCall)
{
    Host h;
    FakeStatusBar status;
    FakeProgressBar bar;
    bar.visible = true;
    h.root.setObjStatusBar(&status);
    h.root.setObjProgressBar(&bar);
    h.root.gsDuringProcessWithMesAndBar("ファイル読み込み", 1200);
    EXPECT_EQ(bar.max, 1200);
    std::vector<long> moves;
    for (long i = 1; i <= 250; ++i) {
        const long before = bar.value;
        h.root.gsCheckProgressForFigureCount(i);
        if (bar.value != before)
            moves.push_back(i);
    }
    EXPECT_EQ(moves, (std::vector<long>{100, 200}));
    EXPECT_EQ(status.text, "ファイル読み込み(200/1200)");
    h.root.gsDuringProcessChangeBar(5000); // above the maximum: ignored
    EXPECT_EQ(bar.value, 200);
    h.root.gsProcessEnd();
    EXPECT_FALSE(bar.visible);
}

// A file's load reports its byte position every pair: the bar moves on
// every hundredth report that has gone a thousandth of the file on since
// the bar last moved, and always at the file's end; a new bar starts again
// from the file's beginning.
TEST(Busy, FileLoadMovesTheBarAThousandthOfTheFileAtATime)
{
    const struct
    {
        long max, bytesPerPair, pairs;
        std::vector<long> moves; // the positions the bar moved to, the first ones
        std::size_t count;       // how many times it moved
        long last;               // where it moved last
    } cases[] = {
        // A hundred pairs are 500 bytes of a 1000-byte thousandth: every
        // second hundredth report.
        {1000000, 5, 1000, {1000, 2000, 3000, 4000, 5000}, 5, 5000},
        // A hundred pairs are 1500 bytes: each hundredth report.
        {1000000, 15, 400, {1500, 3000, 4500, 6000}, 4, 6000},
        // 700-byte steps to a 2000-byte thousandth: 2100, then 4200.
        {2000000, 7, 700, {2100, 4200}, 2, 4200},
        // 2000-byte steps, 2 bytes short of a thousandth (2002): every
        // second one.
        {2002000, 20, 500, {4000, 8000}, 2, 8000},
        // 100-byte steps to a 150-byte thousandth, every second one; the
        // file's end (150,100) moves the bar a step short.
        {150100, 1, 150100, {200, 400, 600}, 751, 150100},
    };
    // The status bar's progress bar, and the busy window's bar beside a
    // status bar without one.
    for (const bool busyWindow : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.max) + " by " + std::to_string(c.bytesPerPair) +
                         (busyWindow ? " in the busy window" : ""));
            Host h;
            FakeStatusBar status;
            FakeProgressBar bar;
            bar.visible = true;
            h.root.setObjStatusBar(&status);
            if (busyWindow)
                h.root.setBlnBusyProgress(true);
            else
                h.root.setObjProgressBar(&bar);
            const auto shown = [&] {
                return busyWindow ? h.root.busyWindow().commentLine() : std::to_string(bar.value);
            };
            for (int load = 0; load < 2; ++load) {
                h.root.gsDuringProcessWithMesAndBar("ファイル読み込み", c.max);
                ASSERT_EQ(h.root.busyWindow().shown(), busyWindow);
                std::vector<long> moves;
                for (long i = 1; i <= c.pairs; ++i) {
                    const std::string before = shown();
                    h.root.gsCheckProgressForFileLoad(i * c.bytesPerPair);
                    if (shown() != before)
                        moves.push_back(i * c.bytesPerPair);
                }
                EXPECT_EQ(moves.size(), c.count) << "load " << load + 1;
                ASSERT_GE(moves.size(), c.moves.size());
                EXPECT_EQ(std::vector<long>(moves.begin(), moves.begin() + long(c.moves.size())), c.moves)
                    << "load " << load + 1;
                EXPECT_EQ(moves.back(), c.last) << "load " << load + 1;
            }
            h.root.gsProcessEnd();
            h.root.setObjStatusBar(nullptr);
            h.root.setObjProgressBar(nullptr);
        }
}

TEST(Busy, MessagesGoNowhereWithoutBusyWindowPermission)
{
    Host h;
    h.root.gsDuringProcessWithMes("ファイル保存");
    EXPECT_FALSE(h.root.busyWindow().shown());
    EXPECT_EQ(h.ui.turns, 1);
    h.root.gsProcessEnd();
}

TEST(BusyWindow, ALargeMaximumIsScaledByTens)
{
    dlgBusy w;
    w.gsShowWithComentAndProgressBar(nullptr, "縮尺率による丸め", 150000);
    EXPECT_EQ(w.barMax(), 15000);
    EXPECT_EQ(w.exponent(), 1);
    EXPECT_TRUE(w.gfChangeBarValue(75000));
    EXPECT_EQ(w.barValue(), 7500);
    w.unload();
    EXPECT_FALSE(w.gfChangeBarValue(1));
}

TEST(BusyWindow, TheCommentIsCentredInFortyFiveBytes)
{
    struct Case
    {
        std::string text;
        std::size_t spaces;
    };
    for (const Case& c : {Case{std::string(10, 'a'), 18}, Case{std::string(11, 'a'), 17},
                          Case{std::string(50, 'a'), 0}, Case{"全図形描画", 18}}) {
        const std::string line = dlgBusy::centred(c.text);
        EXPECT_EQ(line.size() - c.text.size(), c.spaces) << c.text;
        EXPECT_EQ(line.substr(c.spaces), c.text);
    }
}

TEST(Busy, AFormPlacedAtTheCursorStaysOnTheScreen)
{
    struct Screen : PrompterUi
    {
        long x = 0, y = 0;
        void cursorPixels(long& px, long& py) const override { px = x, py = y; }
        void screenTwips(double& w, double& h) const override { w = 1920 * 15, h = 1080 * 15; }
    } screen;
    struct Form : FakeForm
    {
        double Width() const override { return 3000; }
        double Height() const override { return 2000; }
        void move(double l, double t) override { left = l, top = t; }
        double left = -1, top = -1;
    } form;
    clsCadMain root;
    root.setUi(&screen);
    struct Case
    {
        long x, y;
        double left, top;
    };
    for (const Case c : {Case{960, 540, 960 * 15 - 1500, 540 * 15 - 1000}, // centred on the cursor
                         Case{1910, 540, 1920 * 15 - 3000 - 400, 540 * 15 - 1000}, // near the right edge
                         Case{10, 5, 200, 200}}) { // off the top left
        screen.x = c.x;
        screen.y = c.y;
        root.gsMoveWindowToCursor(form);
        EXPECT_EQ(form.left, c.left) << c.x;
        EXPECT_EQ(form.top, c.top) << c.y;
    }
}
