// Zoom, pan and scroll of the screen view checked against an independent
// mapping of the window port onto the image: after every step the marker
// lines must lie where that mapping puts them.

#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <QTransform>

#include <cmath>

using namespace cadtest;

namespace {

// The size of the image in pixels. The prediction divides by it, so the engine under test has to
// be created with the same size.
constexpr int kW = 800, kH = 500;

struct Marker
{
    const char* name;
    bool horizontal;
    double at, from, to; // y of a horizontal line or x of a vertical one; its extent
    long color;          // &H00BBGGRR
};

// The colours differ from each other, so a pixel's colour alone tells which marker it belongs to.
constexpr Marker kMarkers[] = {
    {"horizontal y=10000", true, 10000, 0, 29700, 0x0000FF},
    {"vertical x=15000", false, 15000, 0, 21000, 0x00FF00},
    {"vertical x=22000", false, 22000, 0, 21000, 0xFF0000},
};

// The lowest byte is red and the third is blue, so 0x0000FF is pure red and 0xFF0000 pure blue.
QColor qcolor(long c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// World to image pixels, built from the window port alone.
QTransform predicted(cadapi::Convert& cv)
{
    double X1, Y1, X2, Y2;
    cv.gsGetWindowPort(X1, Y1, X2, Y2);
    const double sx = kW / (X2 - X1), sy = kH / (Y2 - Y1);
    // World y grows upwards and image y downwards, hence the minus and the shift by Y2. With a
    // port from 0 to 1000 in height, the scale is 0.5: y=1000 falls on pixel row 0 and y=0 on 500.
    return QTransform(sx, 0, 0, -sy, -X1 * sx, Y2 * sy);
}

constexpr int kReach = 40; // pixels searched on each side of the predicted line

// The centre of the run of the colour across the line at `along`, nearest to
// the predicted position; NaN when there is none within reach.
double runCentre(const QImage& img, bool horizontal, int along, double predicted, QColor c)
{
    // Places outside the image count as not matching, which also stops the run at the image's
    // edge.
    const auto is = [&](int across) {
        const int x = horizontal ? along : across, y = horizontal ? across : along;
        return x >= 0 && y >= 0 && x < img.width() && y < img.height() && img.pixelColor(x, y) == c;
    };
    const int p = static_cast<int>(std::floor(predicted));
    // Searches outwards one pixel at a time on both sides, so the nearest run is found first; at
    // equal distance the lower side wins.
    for (int d = 0; d <= kReach; ++d)
        for (const int start : {p - d, p + d}) {
            if (!is(start))
                continue;
            int lo = start, hi = start;
            while (is(lo - 1))
                --lo;
            while (is(hi + 1))
                ++hi;
            // Pixel n covers n to n+1, so the centre lies half a pixel further than the mean of
            // the indexes: a run from 99 to 101 has its centre at 100.5.
            return (lo + hi + 1) / 2.0;
        }
    // A comparison with NaN never holds, so a line that is missing fails the EXPECT_NEAR of the
    // caller.
    return std::nan("");
}

// Checks every marker at up to seven places across the image, away from the
// other markers: the centre of the drawn line across it must lie within one
// pixel of the predicted place. Answers how many places were checked.
int checkMarkers(Engine& e, const std::string& step)
{
    // Built from the port as it is now, so call this after the step has run and painted.
    const QTransform t = predicted(e.convert());
    bool invertible = false;
    const QTransform back = t.inverted(&invertible);
    int checked = 0;
    for (const Marker& m : kMarkers) {
        for (int k = 1; k <= 7; ++k) {
            const double along = (m.horizontal ? kW : kH) * k / 8.0;
            // Takes the image place back to the world to see whether the marker extends that far;
            // zoomed out, the image shows more than the marker's length.
            const QPointF worldAlong = back.map(m.horizontal ? QPointF(along, 0) : QPointF(0, along));
            const double w = m.horizontal ? worldAlong.x() : worldAlong.y();
            if (w < m.from || w > m.to)
                continue;
            const QPointF world = m.horizontal ? QPointF(w, m.at) : QPointF(m.at, w);
            const QPointF px = t.map(world);
            // Close to the edge a line may be cut off, which would shift the centre of its visible
            // part.
            if (px.x() < 2 || px.y() < 2 || px.x() > kW - 3 || px.y() > kH - 3)
                continue;
            // Skip places near another marker's line (lines grow thick when zoomed in).
            bool crossing = false;
            for (const Marker& o : kMarkers) {
                if (&o == &m)
                    continue;
                const QPointF op = t.map(o.horizontal ? QPointF(0, o.at) : QPointF(o.at, 0));
                const double gap = o.horizontal ? std::fabs(op.y() - px.y()) : std::fabs(op.x() - px.x());
                // The gap is measured across the other line, so a place on a vertical marker is
                // judged against the horizontal one by y. The limit is the search reach plus 5, 45
                // pixels.
                crossing |= gap < kReach + 5;
            }
            if (crossing)
                continue;
            // Counted only after every reason to skip, so 0 means that nothing was compared and
            // the caller can tell that from success.
            ++checked;
            const double predictedAcross = m.horizontal ? px.y() : px.x();
            const int alongPx = static_cast<int>(std::floor(m.horizontal ? px.x() : px.y()));
            const double centre = runCentre(e.image(), m.horizontal, alongPx, predictedAcross, qcolor(m.color));
            EXPECT_NEAR(centre, predictedAcross, 1.0)
                << step << ": " << m.name << " at (" << px.x() << ", " << px.y() << ")";
        }
    }
    return checked;
}

bool anyMarkerPixel(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            for (const Marker& m : kMarkers)
                if (img.pixelColor(x, y) == qcolor(m.color))
                    return true;
    return false;
}

struct Window
{
    double X1, Y1, X2, Y2;
    // Compares exactly, with no tolerance: a return must bring back the very same window, not one
    // close to it.
    bool operator==(const Window&) const = default;
};

Window windowOf(Engine& e)
{
    Window w{};
    e.convert().gsGetWindowPort(w.X1, w.Y1, w.X2, w.Y2);
    return w;
}

class ViewSequence : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const Marker& m : kMarkers) {
            if (m.horizontal)
                (addLine(*e.root.clsDataBase(), m.from, m.at, m.to, m.at, m.color));
            else
                (addLine(*e.root.clsDataBase(), m.at, m.from, m.at, m.to, m.color));
        }
        // Paints once, so the "start" step already has an image to check before any command runs.
        e.root.SCS_gsPaint();
    }
    Engine e{kW, kH};
};

} // namespace

TEST_F(ViewSequence, MarkersFollowEveryZoomPanAndScroll)
{
    // Markers compares the lines with the prediction, NoMarkers wants none of their colours in the
    // image, and Unchanged looks at the window only.
    enum Expect { Markers, NoMarkers, Unchanged };
    struct Step
    {
        std::string name;
        std::function<void()> run;
        Expect expect;
    };
    // beforeLast is the window before the latest change, which is where DispZoomReturn must lead.
    Window beforeLast{}, last{};
    (void)last;
    // Plays a user who picks two world points: empties the sample, adds the points, reports the
    // input for the sub mode, then ends the one-shot mode. The command word has to be sent first.
    const auto area = [this](short sub, double x1, double y1, double x2, double y2) {
        e.input().gsInitializeSample();
        e.input().addUserPoint(x1, y1);
        e.input().addUserPoint(x2, y2);
        e.display().gsUserInputAppointment(sub);
        e.root.gsCheckContimuMode();
    };
    // Each step starts from the view the one before it left, so the order is part of the test.
    // After DispClear, for instance, the next zoom has to draw the markers again.
    const std::vector<Step> steps = {
        {"start", [] {}, Markers},
        {"DispZoomAll", [&] { e.send({"DispZoomAll"}); }, Markers},
        {"DispZoomUp", [&] { e.send({"DispZoomUp"}); }, Markers},
        {"DispZoomUp again", [&] { e.send({"DispZoomUp"}); }, Markers},
        {"DispPanLeft", [&] { e.send({"DispPanLeft"}); }, Markers},
        {"DispPanUp", [&] { e.send({"DispPanUp"}); }, Markers},
        {"DispPanRight", [&] { e.send({"DispPanRight"}); }, Markers},
        {"DispPanDown", [&] { e.send({"DispPanDown"}); }, Markers},
        {"scroll right", [&] { e.hbar.setValue(e.hbar.Max() * 3 / 4); }, Markers},
        {"scroll down", [&] { e.vbar.setValue(e.vbar.Max() * 3 / 4); }, Markers},
        {"DispZoomDown", [&] { e.send({"DispZoomDown"}); }, Markers},
        {"DispZoomPaper", [&] { e.send({"DispZoomPaper"}); }, Markers},
        {"DispZoomAreaUp", [&] {
             e.send({"DispZoomAreaUp"});
             area(4, 12000, 8000, 18000, 12000);
         }, Markers},
        {"DispZoomAreaDown", [&] {
             e.send({"DispZoomAreaDown"});
             area(5, 14000, 9500, 16000, 10500);
         }, Markers},
        {"DispPanPos", [&] {
             e.send({"DispPanPos"});
             area(16, 20000, 10000, 20000, 10000);
         }, Markers},
        {"scroll left", [&] { e.hbar.setValue(0); }, Markers},
        {"DispRefresh", [&] { e.send({"DispRefresh"}); }, Markers},
        {"DispMarkErase", [&] { e.send({"DispMarkErase"}); }, Unchanged},
        {"DispGetGridSwitch", [&] { e.send({"DispGetGridSwitch"}); }, Unchanged},
        {"DispSetGridSwitch", [&] { e.send({"DispSetGridSwitch", "False"}); }, Unchanged},
        {"DispMask True", [&] { e.send({"DispMask", "True"}); }, Unchanged},
        {"DispMask False", [&] { e.send({"DispMask", "False"}); }, Unchanged},
        {"DispClear", [&] { e.send({"DispClear"}); }, NoMarkers},
        {"DispZoomUp before return", [&] { e.send({"DispZoomUp"}); }, Markers},
        {"DispZoomReturn", [&] { e.send({"DispZoomReturn"}); }, Markers},
        {"DispZoomReturn again", [&] { e.send({"DispZoomReturn"}); }, Markers},
    };
    int checked = 0;
    for (const Step& s : steps) {
        const Window w0 = windowOf(e);
        // Copied before the step runs, because a step that moves the window overwrites beforeLast
        // before the comparison below.
        const Window previous = beforeLast;
        s.run();
        const Window w1 = windowOf(e);
        // Steps that leave the window alone, such as DispRefresh, do not count as a step to return
        // from. After a return the roles change: the window just left becomes the next target.
        if (!(w1 == w0)) {
            beforeLast = w0;
            last = w1;
        }
        if (s.expect == Markers) {
            const int n = checkMarkers(e, s.name);
            EXPECT_GT(n, 0) << s.name << ": no marker in view";
            checked += n;
        } else if (s.expect == NoMarkers) {
            EXPECT_FALSE(anyMarkerPixel(e.image())) << s.name;
        } else {
            EXPECT_EQ(w1, w0) << s.name << " moved the view";
        }
        // One return goes back one step; the next one undoes the return.
        if (s.name.rfind("DispZoomReturn", 0) == 0) {
            EXPECT_EQ(w1, previous) << s.name;
        }
        // After every step the engine must be idle again: no process still counted, the host's
        // form enabled and the screen selected for output.
        EXPECT_EQ(e.root.processCount(), 0) << s.name;
        EXPECT_TRUE(e.form.enabled) << s.name;
        EXPECT_EQ(e.root.intOutPutMode(), 1) << s.name;
    }
    // Keeps the test from passing on a handful of places. Twenty steps expect markers, each with
    // at most 21 places, so this asks for just over three a step on average.
    EXPECT_GT(checked, 60);
    EXPECT_EQ(e.prompter.questions().size(), 0u);
}

TEST_F(ViewSequence, ZoomReturnTwiceComesBackToTheZoomedView)
{
    const Window paper = windowOf(e);
    e.send({"DispZoomUp"});
    const Window zoomed = windowOf(e);
    e.send({"DispZoomReturn"});
    // The first return undoes the zoom; the second undoes the return, so the two windows
    // alternate.
    EXPECT_EQ(windowOf(e), paper);
    e.send({"DispZoomReturn"});
    EXPECT_EQ(windowOf(e), zoomed);
    checkMarkers(e, "after two returns");
}

TEST_F(ViewSequence, ZoomLimitsShowTheirMessageAndChangeNothing)
{
    struct Case
    {
        const char* word;
        int allowed;
        const char* text;
    };
    // From the whole paper: five doublings reach 32 times, the sixth would be
    // 64; halving reaches 0.125, the next would be below a tenth.
    for (const Case c : {Case{"DispZoomUp", 5, "50倍を超えた拡大はできません"},
                         Case{"DispZoomDown", 3, "0.10倍未満の縮小はできません"}}) {
        SCOPED_TRACE(c.word);
        // Each case starts from the whole paper, since the first one ends at 32 times.
        e.send({"DispZoomPaper"});
        // Emptied so that the messages and form states seen below come from this case's words
        // alone.
        e.prompter.clear();
        e.ui.formEnabledDuringMessage.clear();
        for (int i = 0; i < c.allowed; ++i)
            e.send({c.word});
        ASSERT_EQ(e.prompter.questions().size(), 0u);
        const Window before = windowOf(e);
        // Taken after the allowed words, so the refused one must add no paint as well as leave the
        // window alone.
        const int paints = e.painter->paints;
        e.send({c.word});
        ASSERT_EQ(e.prompter.questions().size(), 1u);
        EXPECT_EQ(e.prompter.questions()[0].text, c.text);
        EXPECT_EQ(e.prompter.questions()[0].title, "拡大注意");
        EXPECT_EQ(e.prompter.questions()[0].style, 0);
        EXPECT_EQ(windowOf(e), before);
        EXPECT_EQ(e.painter->paints, paints);
        ASSERT_EQ(e.ui.formEnabledDuringMessage.size(), 1u);
        // The form is disabled while the message stands and enabled again once the word has ended.
        EXPECT_FALSE(e.ui.formEnabledDuringMessage[0]);
        EXPECT_TRUE(e.form.enabled);
        EXPECT_EQ(e.root.processCount(), 0);
    }
}

TEST_F(ViewSequence, AreaZoomBeyondTheLimitIsRefusedToo)
{
    const Window before = windowOf(e);
    // Called on the display directly, with no command word or picked points, so the limit has to
    // be enforced by the zoom itself.
    e.display().gsAreaZoomUp(1000, 1000, 1100, 1100); // far more than 50 times
    EXPECT_EQ(windowOf(e), before);
    ASSERT_EQ(e.prompter.questions().size(), 1u);
    EXPECT_EQ(e.prompter.questions()[0].text, "50倍を超えた拡大はできません");
}

TEST_F(ViewSequence, AFigureThatFailsLeavesTheHostEnabledAndTheScreenSelected)
{
    // The painter's count starts over so that throwAt refers to the coming paint: one marker is
    // drawn and the second throws.
    e.painter->lines = 0;
    e.painter->throwAt = 2; // the second marker line
    // The error reaches the caller, so the process count, the form and the output mode have to be
    // put back while it passes through.
    EXPECT_THROW(e.send({"DispZoomUp"}), vb::Error);
    EXPECT_EQ(e.root.processCount(), 0);
    EXPECT_TRUE(e.form.enabled);
    EXPECT_EQ(e.root.intOutPutMode(), 1);
    // Counts from zero again, so the direct call fails at its second line as well and shows the
    // same clean-up without a command word.
    e.painter->lines = 0;
    EXPECT_THROW(e.display().gsZoomAll(), vb::Error);
    EXPECT_EQ(e.root.processCount(), 0);
    EXPECT_TRUE(e.form.enabled);
}
