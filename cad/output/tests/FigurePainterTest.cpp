// The stored-figure painter's economies and marks, read from the calls the
// screen's recording device receives: figures smaller than two dots drawn as
// a box or a line, small polygons thinned, the paint of one key, the erasing
// paints, the display mask and the handle size.

#include "output/StoredDevices.h"
#include "output/testing/OutputTestRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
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
    // The lists the store takes for points `dots` from the paper's corner
    // (from index 1).
    struct Points
    {
        std::vector<double> x{0}, y{0}, z{0};
        std::vector<short> nid{0};
    };
    Points points(const std::vector<std::pair<double, double>>& dots) const
    {
        Points p;
        for (const auto& [px, py] : dots) {
            p.x.push_back(px * dot);
            p.y.push_back(py * dot);
            p.z.push_back(0);
            p.nid.push_back(1003);
        }
        return p;
    }
    void addPolyline(const std::vector<std::pair<double, double>>& dots)
    {
        const Points p = points(dots);
        root->db().gfSetPolyLine(cadstore::FidPolyLine, p.x, p.y, p.z, p.nid, long(dots.size()));
    }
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
// smaller both ways as one line through its middle; lines, and polylines of
// four points or fewer, are never replaced.
TEST_F(Painter, FiguresSmallerThanTwoDotsAreDrawnAsABoxOrALine)
{
    // `n` points a quarter of a dot apart, zigzagging.
    const auto tinyPolyline = [&](int n) {
        std::vector<std::pair<double, double>> dots;
        for (int i = 0; i < n; ++i)
            dots.emplace_back(40 + 0.25 * i, 40 + 0.25 * (i % 2));
        addPolyline(dots);
    };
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
        {"a polyline of four points within a dot: still its own three lines",
         [&] { tinyPolyline(4); }, 3, 0},
        {"a polyline of five points within a dot: one line through its middle",
         [&] { tinyPolyline(5); }, 1, 0},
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

// The figures smaller than two dots stand where the figure stands: the line
// through the middle of a text one dot square runs level across it; the box
// of a triangle 1.5 dots wide is its range. (Neither lies as far across as
// up: a corner read for the other way shows.) The device's y runs down from
// the paper's top (210 mm), to a tenth of a unit.
TEST_F(Painter, AFigureSmallerThanTwoDotsIsDrawnWhereItLies)
{
    const auto down = [&](double y) { return 21000 - y * dot; };
    const auto lines = [&] {
        std::vector<std::vector<double>> out;
        for (const std::string& c : paintAll())
            if (c.rfind("gsLine ", 0) == 0) {
                std::istringstream in(c.substr(7));
                std::vector<double> v(4);
                in >> v[0] >> v[1] >> v[2] >> v[3];
                out.push_back(v);
            }
        return out;
    };
    root->db().gfSetText(cadstore::FidText, "小", 1, at(20, 40), at(21, 40), at(21, 41), at(20, 41));
    auto drawn = lines();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0][0], 20 * dot, 0.1);
    EXPECT_NEAR(drawn[0][2], 21 * dot, 0.1);
    EXPECT_NEAR(drawn[0][1], down(40.5), 0.1);
    EXPECT_NEAR(drawn[0][3], down(40.5), 0.1);

    fresh();
    root->db().gfSetTriangle(cadstore::FidTriangle, at(30, 10), at(31.5, 10), at(30, 110));
    drawn = lines();
    ASSERT_EQ(drawn.size(), 4u);
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    for (const auto& l : drawn) {
        x1 = std::min({x1, l[0], l[2]});
        x2 = std::max({x2, l[0], l[2]});
        y1 = std::min({y1, l[1], l[3]});
        y2 = std::max({y2, l[1], l[3]});
    }
    EXPECT_NEAR(x1, 30 * dot, 0.1);
    EXPECT_NEAR(x2, 31.5 * dot, 0.1);
    EXPECT_NEAR(y1, down(110), 0.1);
    EXPECT_NEAR(y2, down(10), 0.1);
}

// Each kind of figure reaches the device as itself, filled where its fill
// says, and two of it marked show each figure's marks (the handles of a
// line's ends and middle for a polyline of two points; a dashed frame with
// eight handles round any other's range; the eight handles alone for an
// upright rectangle) within the frame round all the marks. A figure smaller
// than two dots each way is one line.
TEST_F(Painter, EachKindOfFigureReachesTheDeviceFilledAndMarkedAsItSays)
{
    const auto filled = [&] { root->db().gfRenewFigureFillAttribute(last(), 0x0000FF, 0x0000FF, 1, 1); };
    struct Row
    {
        const char* name;
        std::function<void(double)> add; // one figure, `dx` dots to the right
        int marked;                      // of the two drawn
        long fills, lines, handles, sides;
    } rows[] = {
        {"a polyline of five points", [&](double dx) { addPolyline({{10 + dx, 10}, {30 + dx, 10}, {30 + dx, 30},
                                                                 {10 + dx, 30}, {10 + dx, 50}}); },
         0, 0, 8, 0, 0},
        {"polylines of two points", [&](double dx) { addPolyline({{10 + dx, 10}, {30 + dx, 60}}); }, 2, 0, 2, 14, 4},
        {"polylines of three points", [&](double dx) { addPolyline({{10 + dx, 10}, {30 + dx, 60}, {20 + dx, 190}}); },
         2, 0, 4, 24, 12},
        {"filled shut arcs", [&](double dx) {
             root->db().gfSetShutArc(cadstore::FidShutArc, at(50 + dx, 50), at(80 + dx, 50), at(50 + dx, 80), 0, 90,
                                     1003);
             filled();
         }, 2, 2, -1, 24, 12},
        {"shut arcs", [&](double dx) {
             root->db().gfSetShutArc(cadstore::FidShutArc, at(50 + dx, 50), at(80 + dx, 50), at(50 + dx, 80), 0, 90,
                                     1003);
         }, 2, 0, -1, 24, 12},
        {"filled elliptic shut arcs", [&](double dx) {
             root->db().gfSetShutEllipseArc(cadstore::FidShutEllipseArc, at(50 + dx, 50), at(90 + dx, 50),
                                            at(50 + dx, 70), 0, 90, 1003);
             filled();
         }, 2, 2, -1, 24, 12},
        {"elliptic shut arcs", [&](double dx) {
             root->db().gfSetShutEllipseArc(cadstore::FidShutEllipseArc, at(50 + dx, 50), at(90 + dx, 50),
                                            at(50 + dx, 70), 0, 90, 1003);
         }, 2, 0, -1, 24, 12},
        {"an elliptic shut arc under two dots each way", [&](double dx) {
             root->db().gfSetShutEllipseArc(cadstore::FidShutEllipseArc, at(50 + dx, 50), at(51 + dx, 50),
                                            at(50 + dx, 50.5), 0, 90, 1003);
         }, 0, 0, 2, 0, 0},
        {"arcs", [&](double dx) {
             root->db().gfSetEllipseArc(cadstore::FidArc, at(50 + dx, 50), at(80 + dx, 50), at(50 + dx, 80), 0, 90,
                                        1003);
         }, 2, 0, -1, 24, 12},
        {"elliptic arcs", [&](double dx) {
             root->db().gfSetEllipseArc(cadstore::FidEllipseArc, at(50 + dx, 50), at(90 + dx, 50), at(50 + dx, 70),
                                        0, 90, 1003);
         }, 2, 0, -1, 24, 12},
        {"filled ellipses", [&](double dx) {
             root->db().gfSetEllipse(cadstore::FidEllipse, at(50 + dx, 50), at(90 + dx, 50), at(50 + dx, 70));
             filled();
         }, 2, 2, -1, 16, 12},
        {"ellipses", [&](double dx) {
             root->db().gfSetEllipse(cadstore::FidEllipse, at(50 + dx, 50), at(90 + dx, 50), at(50 + dx, 70));
         }, 2, 0, -1, 16, 12},
        {"pictures", [&](double dx) {
             root->db().gfSetPictureFile(cadstore::FidPicture, "site.bmp", at(10 + dx, 10), at(60 + dx, 10),
                                         at(60 + dx, 40), at(10 + dx, 40));
         }, 2, 0, 0, 24, 12},
        {"a picture under two dots each way", [&](double dx) {
             root->db().gfSetPictureFile(cadstore::FidPicture, "site.bmp", at(10 + dx, 10), at(11 + dx, 10),
                                         at(11 + dx, 11), at(10 + dx, 11));
         }, 0, 0, 2, 0, 0},
        {"database texts", [&](double dx) {
             root->db().gfSetDataBaseData(cadstore::FidDataBase, {}, at(10 + dx, 10), at(60 + dx, 10),
                                          at(60 + dx, 40), at(10 + dx, 40));
         }, 2, 0, 0, 24, 12},
        {"quadrangles with a level foot only", [&](double dx) {
             root->db().gfSetRect(cadstore::FidRect, at(10 + dx, 10), at(40 + dx, 20), at(40 + dx, 60),
                                  at(10 + dx, 60));
         }, 2, 0, 8, 24, 12},
    };
    const long green = 0x00FF00;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fresh();
        for (int i = 0; i < 2; ++i) {
            r.add(i * 120.0);
            if (i < r.marked)
                root->db().gsSetMarkFigure(last(), 1);
        }
        long lines = 0, handles = 0, sides = 0, colour = -1;
        int outline = 0;
        // The middles of the handles, and the corners of the last dashed
        // sides (the frame round all the marks, drawn last).
        std::vector<std::pair<double, double>> middles, corners;
        for (const std::string& c : paintAll()) {
            std::istringstream in(c.substr(c.find(' ') + 1));
            double v[4] = {};
            in >> v[0] >> v[1] >> v[2] >> v[3];
            if (c.rfind("gsSetLineColor ", 0) == 0)
                colour = std::stol(c.substr(15));
            else if (c.rfind("gsFillBoxWithLineColor ", 0) == 0)
                ++handles, outline = 4, middles.emplace_back((v[0] + v[2]) / 2, (v[1] + v[3]) / 2);
            else if (c.rfind("gsLine ", 0) == 0 && outline > 0)
                --outline;
            else if (c.rfind("gsLine ", 0) == 0 && colour == green)
                ++sides, corners.emplace_back(v[0], v[1]), corners.emplace_back(v[2], v[3]);
            else if (c.rfind("gsLine ", 0) == 0)
                ++lines;
        }
        // Two figures marked, each framed: the second's frame is the first's
        // moved across as far as the second lies from the first.
        if (r.marked == 2 && corners.size() == 24) {
            const double across = corners[8].first - corners[0].first;
            EXPECT_GT(across, 0);
            for (int i = 0; i < 8; ++i) {
                EXPECT_NEAR(corners[8 + i].first - corners[i].first, across, 0.1) << "the frames' corner " << i;
                EXPECT_NEAR(corners[8 + i].second, corners[i].second, 0.1) << "the frames' corner " << i;
            }
        }
        if (corners.size() >= 8) {
            corners.erase(corners.begin(), corners.end() - 8);
            const auto [xs, xe] = std::minmax_element(corners.begin(), corners.end());
            double y1 = 1e300, y2 = -1e300;
            for (const auto& p : corners)
                y1 = std::min(y1, p.second), y2 = std::max(y2, p.second);
            for (const auto& [x, y] : middles) {
                EXPECT_TRUE(x >= xs->first - 0.1 && x <= xe->first + 0.1 && y >= y1 - 0.1 && y <= y2 + 0.1)
                    << "a handle at " << x << " " << y << " outside the frame round the marks";
            }
        }
        EXPECT_EQ(calls("gsFillPolygon "), r.fills);
        if (r.lines >= 0)
            EXPECT_EQ(lines, r.lines);
        else
            EXPECT_GT(lines, 2) << "drawn as itself, its curve in lines";
        EXPECT_EQ(handles, r.handles);
        EXPECT_EQ(sides, r.sides);
    }
}

// A text is drawn in its font's style: bold, italic, struck through and
// underlined as its font says, each alone.
TEST_F(Painter, ATextIsDrawnInItsFontsStyle)
{
    struct Row
    {
        const char* name;
        short bold, italic, strike, underline;
    } rows[] = {
        {"upright", 0, 0, 0, 0},
        {"bold", 1, 0, 0, 0},
        {"italic", 0, 1, 0, 0},
        {"struck through", 0, 0, 1, 0},
        {"underlined", 0, 0, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fresh();
        root->db().gsSetFontAttribute("ＭＳ ゴシック", 0, r.bold, r.italic, r.strike, 10, r.underline);
        root->db().gfSetText(cadstore::FidText, "標", 1, at(40, 100), at(120, 100), at(120, 70), at(40, 70));
        paintAll();
        ASSERT_EQ(calls("gsText"), 1);
        const cadoutput::DeviceState& state = device.state();
        EXPECT_EQ(state.fontBold != 0, r.bold != 0);
        EXPECT_EQ(state.fontItalic != 0, r.italic != 0);
        EXPECT_EQ(state.fontStrikethru != 0, r.strike != 0);
        EXPECT_EQ(state.fontUnderLine != 0, r.underline != 0);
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

    // 1.1 dots apart: every second vertex is more than two dots on (2.2),
    // twenty of the forty along the bottom, and the corner.
    fresh();
    polygon(1.1, 41);
    EXPECT_EQ(drawnPoints(), 21);

    fresh();
    polygon(3, 41); // 120 dots wide: drawn as stored
    EXPECT_EQ(drawnPoints(), 41);

    // Within 48 dots both ways only (48 itself within): a polygon a little
    // wider, or higher, or wide and low, reaches the device whole.
    const auto vertices = [&](std::vector<std::pair<double, double>> pts) {
        fresh();
        const Points p = points(pts);
        root->db().gfSetPolygon(cadstore::FidPolygon, p.x, p.y, p.z, p.nid, long(pts.size()));
        root->db().gfRenewFigureFillAttribute(last(), 0x0000FF, 0x0000FF, 1, 1);
        return drawnPoints();
    };
    EXPECT_EQ(vertices({{10, 10}, {11, 10}, {58, 10}, {10, 40}}), 3) << "48 dots wide";
    EXPECT_EQ(vertices({{10, 10}, {11, 10}, {40, 10}, {10, 58}}), 3) << "48 dots high";
    EXPECT_EQ(vertices({{10, 10}, {11, 10}, {58.5, 10}, {10, 40}}), 4) << "48.5 dots wide";
    EXPECT_EQ(vertices({{10, 10}, {11, 10}, {40, 10}, {10, 58.5}}), 4) << "48.5 dots high";
    EXPECT_EQ(vertices({{10, 10}, {11, 10}, {130, 10}, {10, 20}}), 4) << "120 dots wide and 10 high";
    // A triangle is thinned too: its second vertex a dot from its first
    // leaves the first and the last.
    EXPECT_EQ(vertices({{10, 10}, {11, 10}, {30, 40}}), 2);
}

// The paints that draw nothing: the display mask, and the mark paints with no
// figure marked. The handle size is two dots.
TEST_F(Painter, TheMaskAndEmptyMarkPaintsDrawNothing)
{
    root->db().gfSetLine(cadstore::FidLine, at(10, 10), at(100, 10, 1005));
    root->figure.setDispMask(true);
    EXPECT_TRUE(paintAll().empty());
    root->figure.gsPaintAllWithKey(""); // the line carries no key
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(root->maxBusy, 0) << "no busy window either";
    root->figure.setDispMask(false);
    EXPECT_EQ(calls("gsLine "), 0);
    EXPECT_GE((paintAll(), calls("gsLine ")), 1);
    for (const auto& paint : {&cadoutput::clsOutputFigure::gsPaintMark,
                              &cadoutput::clsOutputFigure::gsPaintMarkNonMark,
                              &cadoutput::clsOutputFigure::gsPaintHandleErase,
                              &cadoutput::clsOutputFigure::gsPaintMarkErase}) {
        device.calls.clear();
        root->maxBusy = 0;
        (root->figure.*paint)();
        EXPECT_TRUE(device.calls.empty());
        EXPECT_EQ(root->maxBusy, 0) << "nor a busy window";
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

// A paint of one key right after the marked figures were erased shows no
// handles on the key's marked figures: the erase ended the handles, and the
// key paint keeps the handles as the paint before it left them.
TEST_F(Painter, AKeyPaintAfterTheMarkedWereErasedShowsNoHandles)
{
    for (int i = 0; i < 3; ++i) {
        root->db().gfSetLine(cadstore::FidLine, at(10, 10 + 4 * i), at(100, 10 + 4 * i, 1005));
        root->db().gfRenewFigureKeyData(last(), "杭", 0);
        if (i < 2)
            root->db().gsSetMarkFigure(last(), 1);
    }
    EXPECT_EQ((paintAll(), calls("gsFillBoxWithLineColor ")), 14) << "the handles shown first";
    root->figure.gsPaintMarkErase();
    device.calls.clear();
    root->figure.gsPaintAllWithKey("杭");
    EXPECT_EQ(calls("gsLine "), 3);
    EXPECT_EQ(calls("gsFillBoxWithLineColor "), 0);
    EXPECT_EQ(root->busy, 0);
}

// The marks of the marked figures, read from the device: each handle a green
// square outlined in a thin black line, each figure's outline in a thin green
// dashed line, and the frame round all the marks. A turned text is outlined by
// its four corners with a handle at each and at each side's middle; a turned
// ellipse by the box of its axes with a handle at each axis end; an upright
// rectangle by the eight handles of its range; the frame is the marks' range
// with eight handles. The figures are drawn thick and dotted, one before the
// text and one after the marks, so a mark that keeps their pen shows. Where each lands is worked out here on the paper: 297 by 210 mm in
// hundredths, y up from its foot, shown 400 dots wide from its top-left corner.
TEST_F(Painter, MarkedFiguresShowTheirOutlinesAndHandlesWhereTheyLie)
{
    using P = std::pair<double, double>; // dots from the window's corner
    const auto device = [](P p) { return P{p.first * 29700 / 400, 21000 - p.second * 29700 / 400}; };
    const auto add = [](P a, P b, double k = 1) { return P{a.first + k * b.first, a.second + k * b.second}; };
    const auto mid = [](P a, P b) { return P{(a.first + b.first) / 2, (a.second + b.second) / 2}; };
    const auto text = [](P p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f %.1f", p.first + 0.0, p.second + 0.0);
        return std::string(buf);
    };
    // A side or a handle as the device draws it, whichever way it is walked.
    const auto side = [&](P a, P b) {
        std::string s = text(device(a)), e = text(device(b));
        return std::min(s, e) + " - " + std::max(s, e);
    };

    // A text turned by the 3-4-5 triangle, 100 by 30 dots.
    const P a{40, 100}, b{120, 40}, c{138, 64}, d{58, 124};
    // An ellipse inside the text's range: its long half-axis L (30 dots, the
    // same turn), its short one S (10 dots, at a right angle to it).
    const P centre{90, 80}, L{18, 24}, S{-8, 6};
    // An upright rectangle: the handles of its range, no dashed sides.
    const P R0{100, 100}, R1{130, 120};
    // A line inside the text's range.
    const P M0{60, 60}, M1{80, 72};
    // A polyline of two points inside it too.
    const P Q0{50, 90}, Q1{70, 110};
    // The marks' range: the text's corners hold the ellipse, the rectangle and the line.
    const P lo{40, 40}, hi{138, 124};

    std::vector<std::string> wantSides = {
        side(a, b), side(b, c), side(c, d), side(d, a),
        side(add(add(centre, L, -1), S, -1), add(add(centre, L), S, -1)),
        side(add(add(centre, L), S, -1), add(add(centre, L), S)),
        side(add(add(centre, L), S), add(add(centre, L, -1), S)),
        side(add(add(centre, L, -1), S), add(add(centre, L, -1), S, -1)),
        side(lo, {hi.first, lo.second}), side({hi.first, lo.second}, hi), side(hi, {lo.first, hi.second}),
        side({lo.first, hi.second}, lo)};
    std::vector<std::string> wantHandles = {
        text(device(a)), text(device(b)), text(device(c)), text(device(d)), text(device(mid(a, b))),
        text(device(mid(b, c))), text(device(mid(c, d))), text(device(mid(d, a))),
        text(device(add(centre, L))), text(device(add(centre, L, -1))), text(device(add(centre, S))),
        text(device(add(centre, S, -1))),
        text(device(R0)), text(device(R1)), text(device({R0.first, R1.second})), text(device({R1.first, R0.second})),
        text(device(mid(R0, {R1.first, R0.second}))), text(device(mid({R0.first, R1.second}, R1))),
        text(device(mid(R0, {R0.first, R1.second}))), text(device(mid({R1.first, R0.second}, R1))),
        text(device(lo)), text(device(hi)), text(device({lo.first, hi.second})), text(device({hi.first, lo.second})),
        text(device(mid(lo, {hi.first, lo.second}))), text(device(mid({lo.first, hi.second}, hi))),
        text(device(mid(lo, {lo.first, hi.second}))), text(device(mid({hi.first, lo.second}, hi))),
        text(device(M0)), text(device(M1)), text(device(mid(M0, M1))),
        text(device(Q0)), text(device(Q1)), text(device(mid(Q0, Q1)))};

    // Thick: 10 steps of 0.2 mm at 1:100, three device units on this screen.
    const auto thick = [&] { root->db().gfRenewFigureLineAttribute(last(), 0, 1, 10); };
    root->db().gfSetLine(cadstore::FidLine, at(300, 200), at(380, 260, 1005));
    thick();
    root->db().gfSetText(cadstore::FidText, "標", 1, at(a.first, a.second), at(b.first, b.second),
                         at(c.first, c.second), at(d.first, d.second));
    root->db().gsSetMarkFigure(last(), 1);
    root->db().gfSetEllipse(cadstore::FidEllipse, at(centre.first, centre.second),
                            at(centre.first + L.first, centre.second + L.second),
                            at(centre.first + S.first, centre.second + S.second));
    thick();
    root->db().gsSetMarkFigure(last(), 1);
    root->db().gfSetRect(cadstore::FidRect, at(R0.first, R0.second), at(R1.first, R0.second),
                         at(R1.first, R1.second), at(R0.first, R1.second));
    thick();
    root->db().gsSetMarkFigure(last(), 1);
    // A line marked after them: the handles of its ends and middle, no sides;
    // a polyline of two points as a line.
    root->db().gfSetLine(cadstore::FidLine, at(M0.first, M0.second), at(M1.first, M1.second, 1005));
    thick();
    root->db().gsSetMarkFigure(last(), 1);
    addPolyline({Q0, Q1});
    thick();
    root->db().gsSetMarkFigure(last(), 1);
    // Drawn last, before the frame round the marks.
    root->db().gfSetLine(cadstore::FidLine, at(300, 260), at(380, 200, 1005));
    thick();

    // Green lines are the marks' sides; a green square and the four black
    // lines after it are a handle.
    const long green = 0x00FF00;
    std::vector<std::string> sides, handles;
    long style = -1, width = -1, colour = -1;
    int outline = 0; // black lines still owed to the last handle
    int own = 0;     // the figures' own lines
    for (const std::string& call : paintAll()) {
        std::istringstream in(call);
        std::string name;
        in >> name;
        std::vector<double> v;
        for (double x; in >> x;)
            v.push_back(x);
        if (name == "gsSetLineStyle")
            style = long(v.at(0));
        else if (name == "gsSetLineWidth")
            width = long(v.at(0));
        else if (name == "gsSetLineColor")
            colour = long(v.at(0));
        else if (name == "gsFillBoxWithLineColor") {
            SCOPED_TRACE(call);
            EXPECT_EQ(outline, 0) << "the handle before was outlined whole";
            EXPECT_EQ(colour, green) << "a handle is green";
            handles.push_back(text(mid({v.at(0), v.at(1)}, {v.at(2), v.at(3)})));
            outline = 4;
        } else if (name == "gsLine" && outline > 0) {
            SCOPED_TRACE(call);
            --outline;
            EXPECT_EQ(colour, 0) << "a handle's outline is black";
            EXPECT_EQ(style, 0) << "and solid";
            EXPECT_EQ(width, 1) << "and thin";
        } else if (name == "gsLine" && colour == green) {
            SCOPED_TRACE(call);
            EXPECT_EQ(style, 2) << "a mark's side is dashed";
            EXPECT_EQ(width, 1) << "and thin";
            sides.push_back(std::min(text({v.at(0), v.at(1)}), text({v.at(2), v.at(3)})) + " - " +
                           std::max(text({v.at(0), v.at(1)}), text({v.at(2), v.at(3)})));
        } else if (name == "gsLine") {
            SCOPED_TRACE(call);
            EXPECT_EQ(width, 3) << "a figure's own line keeps its pen";
            ++own;
        }
    }
    EXPECT_EQ(outline, 0) << "the last handle was outlined whole";
    EXPECT_GT(own, 3) << "the lines, the rectangle and the ellipse's curve";
    std::sort(sides.begin(), sides.end());
    std::sort(wantSides.begin(), wantSides.end());
    std::sort(handles.begin(), handles.end());
    std::sort(wantHandles.begin(), wantHandles.end());
    EXPECT_EQ(sides, wantSides);
    EXPECT_EQ(handles, wantHandles);
}

// Each paint over a drawing of three lines four dots apart, one or two of
// them marked, after a paint that showed the handles: what it clears (the
// erasing paints clear the marks' area, which holds all three), which figures it draws
// and the handles it shows (three a marked line when two or more are marked,
// eight round the marks). With the display mask on none draws anything.
TEST_F(Painter, EachPaintDrawsItsFiguresAndHandles)
{
    using Paint = void (cadoutput::clsOutputFigure::*)();
    using F = cadoutput::clsOutputFigure;
    struct Row
    {
        const char* name;
        Paint paint;
        int marked;   // lines marked, of three
        long cleared; // screen clears
        long lines;   // the figures' own lines
        long handles;
    } rows[] = {
        {"all", &F::gsPaintAll, 2, 1, 3, 14},
        {"all, one marked", &F::gsPaintAll, 1, 1, 3, 8},
        {"all without clearing", &F::gsPaintAllWithoutCLS, 2, 0, 3, 14},
        {"all without clearing or marks", &F::gsPaintAllWithoutCLSNonMark, 2, 0, 3, 0},
        {"the marked", &F::gsPaintMark, 2, 0, 2, 14},
        {"the marked, one marked", &F::gsPaintMark, 1, 0, 1, 8},
        {"the marked without marks", &F::gsPaintMarkNonMark, 2, 0, 2, 0},
        {"the marked without marks, one marked", &F::gsPaintMarkNonMark, 1, 0, 1, 0},
        {"the handles erased", &F::gsPaintHandleErase, 2, 1, 3, 0},
        {"the handles erased, one marked", &F::gsPaintHandleErase, 1, 1, 3, 0},
        {"the marked erased", &F::gsPaintMarkErase, 2, 1, 1, 0},
        {"the marked erased, one marked", &F::gsPaintMarkErase, 1, 1, 2, 0},
    };
    const long green = 0x00FF00;
    for (const Row& r : rows) {
        for (const bool masked : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (masked ? ", masked" : ""));
            fresh();
            for (int i = 0; i < 3; ++i) {
                root->db().gfSetLine(cadstore::FidLine, at(10, 10 + 4 * i), at(100, 10 + 4 * i, 1005));
                if (i < r.marked)
                    root->db().gsSetMarkFigure(last(), 1);
            }
            root->figure.gsPaintAll();
            root->figure.setDispMask(masked);
            device.calls.clear();
            (root->figure.*r.paint)();
            if (masked) {
                EXPECT_TRUE(device.calls.empty());
                continue;
            }
            long lines = 0, colour = -1;
            int outline = 0;
            for (const std::string& c : device.calls) {
                if (c.rfind("gsSetLineColor ", 0) == 0)
                    colour = std::stol(c.substr(15));
                else if (c.rfind("gsFillBoxWithLineColor ", 0) == 0)
                    outline = 4;
                else if (c.rfind("gsLine ", 0) == 0 && outline > 0)
                    --outline;
                else if (c.rfind("gsLine ", 0) == 0 && colour != green)
                    ++lines;
            }
            EXPECT_EQ(calls("gsCLS"), r.cleared);
            EXPECT_EQ(lines, r.lines);
            EXPECT_EQ(calls("gsFillBoxWithLineColor "), r.handles);
            EXPECT_EQ(root->busy, 0);
        }
    }
}

} // namespace
