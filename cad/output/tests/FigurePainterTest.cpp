// The stored-figure painter's economies and marks, read from the calls the
// screen's recording device receives: figures smaller than two dots drawn as
// a box or a line, small polygons thinned, the paint of one key, the erasing
// paints, the display mask and the handle size.

#include "output/StoredDevices.h"
#include "output/testing/OutputTestRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using cadoutput::testing::OutputTestRoot;
using cadstore::PointIn;

class Painter : public ::testing::Test
{
protected:
    void SetUp() override { fresh(); }
    void TearDown() override { root->out.installDevice(1, nullptr); }

    // An empty drawing with one shown layer, painted through the recorder.
    void fresh()
    {
        if (root)
            root->out.installDevice(1, nullptr);
        root = std::make_unique<OutputTestRoot>(400, 300);
        long layer = 1, level = 1, place = 1;
        root->db().gfSetLayer(1, 1, place, "", "main");
        root->db().gsSetLayerAttribute(layer, level, place = 1);
        root->out.installDevice(1, &device);
        dot = root->dblWordPerDot();
        ASSERT_GT(dot, 0);
    }
    // A world point `x`, `y` dots from the paper's corner.
    PointIn at(double x, double y, short nid = 1002) const { return PointIn{x * dot, y * dot, 0, nid}; }
    long last() { return root->db().FigureCtrl()->Last(); }
    long calls(const std::string& head) const
    {
        return long(std::count_if(device.calls.begin(), device.calls.end(),
                                  [&](const std::string& c) { return c.rfind(head, 0) == 0; }));
    }
    std::vector<std::string> paintAll()
    {
        device.calls.clear();
        root->figure.gsPaintAll();
        return device.calls;
    }

    std::unique_ptr<OutputTestRoot> root;
    cadoutput::RecordingDevice device;
    double dot = 0;
};

// A figure narrower than two dots is drawn as its range's box (four lines), one
// smaller both ways as one line through its middle; lines are never replaced.
TEST_F(Painter, FiguresSmallerThanTwoDotsAreDrawnAsABoxOrALine)
{
    struct Row
    {
        const char* name;
        std::function<void()> add;
        long lines;  // the lines the device gets
        long texts;  // the texts it gets
    } rows[] = {
        {"a triangle 1.5 dots wide and 100 high: its range's box",
         [&] { root->db().gfSetTriangle(cadstore::FidTriangle, at(10, 10), at(11.5, 10), at(10, 110)); }, 4, 0},
        {"a triangle 50 dots each way: its own three sides",
         [&] { root->db().gfSetTriangle(cadstore::FidTriangle, at(10, 10), at(60, 10), at(10, 60)); }, 3, 0},
        {"a text 1 dot square: one line through its middle",
         [&] {
             root->db().gfSetText(cadstore::FidText, "小", 1, at(20, 20), at(21, 20), at(21, 21), at(20, 21));
         },
         1, 0},
        {"a line of half a dot: still the line",
         [&] { root->db().gfSetLine(cadstore::FidLine, at(30, 30), at(30.5, 30, 1005)); }, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fresh();
        r.add();
        paintAll();
        EXPECT_EQ(calls("gsLine "), r.lines);
        EXPECT_EQ(calls("gsText"), r.texts);
    }
}

// A polygon within 48 dots loses the vertices within two dots of the last one
// kept; its first and last vertices stay. A larger one reaches the device whole.
TEST_F(Painter, SmallPolygonsAreThinnedBeforeTheyReachTheDevice)
{
    const auto polygon = [&](double step, int n) {
        std::vector<double> x{0}, y{0}, z{0};
        std::vector<short> nid{0};
        for (int i = 0; i < n; ++i) {
            // Along the bottom, then one corner up: a closed figure of n points.
            x.push_back((i < n - 1 ? 10 + i * step : 10) * dot);
            y.push_back((i < n - 1 ? 10 : 40) * dot);
            z.push_back(0);
            nid.push_back(1003);
        }
        root->db().gfSetPolygon(cadstore::FidPolygon, x, y, z, nid, n);
        root->db().gfRenewFigureFillAttribute(last(), 0x0000FF, 0x0000FF, 1, 1);
    };
    const auto drawnPoints = [&] {
        for (const std::string& c : paintAll())
            if (c.rfind("gsFillPolygon ", 0) == 0)
                return std::stol(c.substr(14));
        return -1L;
    };
    polygon(1, 41); // 40 dots wide, vertices one dot apart
    const long thinned = drawnPoints();
    EXPECT_GE(thinned, 3);
    EXPECT_LT(thinned, 41);
    // Every kept vertex lies more than two dots past the one before it: at
    // most one in two of the 40 one-dot steps survives, plus the first and last.
    EXPECT_LE(thinned, 40 / 2 + 2);

    fresh();
    polygon(3, 41); // 120 dots wide: drawn as stored
    EXPECT_EQ(drawnPoints(), 41);
}

// The paints that draw nothing: the display mask, and the mark paints with no
// figure marked. The handle size is two dots.
TEST_F(Painter, TheMaskAndEmptyMarkPaintsDrawNothing)
{
    root->db().gfSetLine(cadstore::FidLine, at(10, 10), at(100, 10, 1005));
    root->figure.setDispMask(true);
    EXPECT_TRUE(paintAll().empty());
    EXPECT_EQ(root->maxBusy, 0) << "no busy window either";
    root->figure.setDispMask(false);
    EXPECT_EQ(calls("gsLine "), 0);
    EXPECT_GE((paintAll(), calls("gsLine ")), 1);
    for (const auto& paint : {&cadoutput::clsOutputFigure::gsPaintMark,
                              &cadoutput::clsOutputFigure::gsPaintMarkNonMark,
                              &cadoutput::clsOutputFigure::gsPaintHandleErase,
                              &cadoutput::clsOutputFigure::gsPaintMarkErase}) {
        device.calls.clear();
        (root->figure.*paint)();
        EXPECT_TRUE(device.calls.empty());
    }
    EXPECT_DOUBLE_EQ(root->figure.gsGetCheckHandleSize(), 2 * dot);

    // With a figure marked: the mark paint draws its handles; the handle erase
    // clears the marked area and draws the figures again without them.
    root->db().gsSetMarkFigure(last(), 1);
    device.calls.clear();
    root->figure.gsPaintMark();
    EXPECT_GE(calls("gsFillBoxWithLineColor"), 8) << "the frame's handles";
    device.calls.clear();
    root->figure.gsPaintHandleErase();
    EXPECT_EQ(calls("gsCLS"), 1);
    EXPECT_EQ(calls("gsLine "), 1);
    EXPECT_EQ(calls("gsFillBoxWithLineColor"), 0);
    EXPECT_EQ(root->busy, 0);
}

// The paint of one key draws only that key's figures, in the emphasis colour,
// and leaves the emphasis on; a key no figure carries draws nothing and still
// ends its busy state.
TEST_F(Painter, ThePaintOfAKeyDrawsItsFiguresInTheEmphasisColour)
{
    root->db().gfSetLine(cadstore::FidLine, at(10, 10), at(100, 10, 1005));
    root->db().gfRenewFigureKeyData(last(), "杭", 0);
    root->db().gfSetLine(cadstore::FidLine, at(10, 50), at(100, 50, 1005));
    root->figure.setEmphasisColor(0x0000FF);
    root->figure.setEmphasisFlag(false);
    device.calls.clear();
    root->figure.gsPaintAllWithKey("杭");
    EXPECT_EQ(calls("gsLine "), 1);
    EXPECT_TRUE(std::find(device.calls.begin(), device.calls.end(), "gsSetLineColor 255") != device.calls.end());
    EXPECT_TRUE(root->figure.EmphasisFlag());
    EXPECT_EQ(root->busy, 0);
    device.calls.clear();
    root->figure.gsPaintAllWithKey("無い");
    EXPECT_EQ(calls("gsLine "), 0);
    EXPECT_EQ(root->busy, 0);
    EXPECT_TRUE(root->figure.EmphasisFlag());
}

} // namespace
