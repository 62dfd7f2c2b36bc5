// Charts drawn into the recording screen device: control charts, the
// histogram with its cumulative curve, the note positions, a turned chart
// and the empty box, pinned as golden lists of primitives.

#include "ChartRig.h"

#include "dbref/GraphStatus.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using caddbref::kMissingValue;
using chartrig::ChartRig;
using chartrig::Series;

// Marks a row without a value in the series below.
constexpr double M = kMissingValue;

// Corners of an upright chart.
constexpr double kA[2] = {2000, 2000}, kB[2] = {22000, 2000}, kC[2] = {22000, 16000}, kD[2] = {2000, 16000};

// Twelve rows each: the first series lacks row 6, the second rows 9 and 10, and the third is
// complete. Tests that need a hidden or shorter set change the returned copy.
std::vector<Series> threeSeries()
{
    return {
        Series{"幅", {10, 12, 11, 14, 13, M, 15, 16, 14, 13, 12, 15}, 0x0000FF, 2, 0, 3},
        Series{"高さ", {5, 6, 7, 6, 5, 6, 7, 8, M, M, 9, 8}, 0x00AA00, 1, 1, 4},
        Series{"長さ", {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9}, 0xFF0000, 1, 0, 0},
    };
}

// Draws rows first to last and returns the status, 0 for success. In each call here rows equals
// last - first + 1, such as 3 to 10 with 8. Without corners the upright box is used; turned
// corners have to come with the matching angle.
long controlChart(ChartRig& rig, long first, long last, long rows, double angle = 0, const double* corners = nullptr)
{
    const double upright[8] = {kA[0], kA[1], kB[0], kB[1], kC[0], kC[1], kD[0], kD[1]};
    const double* p = corners ? corners : upright;
    // The corners run round the box from the lower left: A, B, C, D.
    return rig.graph.gfX_ManagementGraph(0, short(rig.graph.clsGraphDataTable().lngTableSize()), rows, first, last,
                                         p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], angle);
}

// Three series shown from row 3 to row 10 of 12: the first enters from the
// window's left edge (lead-in), breaks at its missing row 6 and runs on to
// row 11 without a mark; the second has a gap of two rows.
TEST(GraphDrawingTest, ControlChartOfThreeSeries)
{
    ChartRig rig;
    rig.graph.setGraphType(1);
    rig.fill(threeSeries());
    rig.line(1, 18, 0x0000FF);
    rig.line(2, 4, 0x0000FF, 3);
    rig.line(7, 11.25, 0x808080);
    // The notes are the three series plus the lines that are visible and read. The lines must
    // therefore be set before they are counted: here 3 + 3 = 6.
    rig.graph.setNoteCount(3 + rig.graph.gfGetNoteCountForCalLine());
    // Taking the record empties it, so the golden list holds nothing from the setup.
    rig.take();
    ASSERT_EQ(controlChart(rig, 3, 10, 8), 0);
    chartrig::expectGolden(rig.take(), "control_three_series");
}

TEST(GraphDrawingTest, HistogramWithCumulativeCurve)
{
    ChartRig rig;
    rig.graph.setGraphType(2);
    std::vector<double> values;
    // 37 and 21 have no common factor, so the remainders run through 0 to 20 in a scattered but
    // repeatable order. The half is added at multiples of 7, which turns 40, 47 and 54 into 40.5,
    // 47.5 and 54.5; the values span 40.5 to 60.
    for (int i = 0; i < 60; ++i)
        values.push_back(50 + (i * 37) % 21 - 10 + (i % 7 == 0 ? 0.5 : 0));
    rig.fill({Series{"値", values}});
    rig.line(1, 62);
    rig.line(2, 38);
    rig.line(7, 50.25, 0x808080);
    rig.graph.setLngBarColor(0xC0C0C0);
    rig.graph.setLngBananaColor(0xFF0000);
    rig.graph.setNotePos(9);
    rig.graph.setNoteValue(1);
    rig.graph.setNoteCount(rig.graph.gfGetNoteCountForCalLine());
    rig.take();
    ASSERT_EQ(rig.graph.gfFrequencyDistributionGraph(10, 1, kA[0], kA[1], kB[0], kB[1], kC[0], kC[1], kD[0], kD[1],
                                                     true, 0),
              0);
    const auto calls = rig.take();
    chartrig::expectGolden(calls, "histogram_14");
    EXPECT_FALSE(chartrig::starting(calls, "gsFillPolygon").empty()) << "bars as well as the curve";
}

class NotePositionTest : public ::testing::TestWithParam<long>
{
};

TEST_P(NotePositionTest, NotesAtTheirPlace)
{
    const long pos = GetParam();
    ChartRig rig;
    rig.graph.setGraphType(1);
    auto series = threeSeries();
    // Two series remain, which is the 2 in the note count below.
    series.pop_back();
    rig.fill(series);
    rig.line(1, 16);
    rig.line(3, 15.6, 0x00FFFF);
    rig.line(2, 4);
    rig.graph.setRangeRate(10, 80);
    rig.line(10, 14, 0xFF00FF, 2);
    rig.graph.setNotePos(pos);
    // Position 7 writes the notes at the lines themselves and is the one case here that has the
    // value setting on.
    rig.graph.setNoteValue(pos == 7 ? 1 : -1);
    // At position 10 the lines add no entries to the count, so the block is sized for the two
    // series alone.
    rig.graph.setNoteCount(2 + (pos == 10 ? 0 : rig.graph.gfGetNoteCountForCalLine()));
    rig.take();
    ASSERT_EQ(controlChart(rig, 1, 12, 12), 0);
    // Each position has a golden list of its own, such as note_pos7.
    chartrig::expectGolden(rig.take(), "note_pos" + std::to_string(pos));
}

INSTANTIATE_TEST_SUITE_P(Positions, NotePositionTest, ::testing::Values(4L, 7L, 8L, 9L, 10L));

// Turns a box of 16000 by 10000 about its lower left corner (5000, 3000) by 30 degrees
// anticlockwise. The second corner, for example, lands at 5000 + 16000 * 0.866 = 18856.4 and 3000
// + 16000 * 0.5 = 11000.
const double* turnedCorners()
{
    // Static, so that the returned pointer stays valid; each call writes the same numbers again.
    static double p[8];
    const double a = 30 * std::acos(-1.0) / 180, w = 16000, h = 10000;
    const double ax = 5000, ay = 3000;
    auto at = [&](int k, double x, double y) {
        p[2 * k] = ax + x * std::cos(a) - y * std::sin(a);
        p[2 * k + 1] = ay + x * std::sin(a) + y * std::cos(a);
    };
    at(0, 0, 0);
    at(1, w, 0);
    at(2, w, h);
    at(3, 0, h);
    return p;
}

TEST(GraphDrawingTest, ChartTurnedThirtyDegrees)
{
    ChartRig rig;
    rig.graph.setGraphType(1);
    rig.fill(threeSeries());
    rig.line(1, 18, 0x0000FF, 3);
    rig.graph.setNotePos(9);
    rig.graph.setNoteCount(3 + rig.graph.gfGetNoteCountForCalLine());
    rig.take();
    // The angle repeats the 30 degrees already contained in the corners; the two have to agree.
    ASSERT_EQ(controlChart(rig, 1, 12, 12, 30, turnedCorners()), 0);
    chartrig::expectGolden(rig.take(), "turned_30");
}

// A line is parallel to an axis when its ends share x or y within 1e-6. A record without lines
// also gives true, so a caller must know that something was drawn.
bool allAxisParallel(const std::vector<std::string>& calls)
{
    for (const std::string& c : chartrig::starting(calls, "gsLine")) {
        const auto v = chartrig::numbers(c);
        if (std::fabs(v.at(0) - v.at(2)) > 1e-6 && std::fabs(v.at(1) - v.at(3)) > 1e-6)
            return false;
    }
    return true;
}

TEST(GraphDrawingTest, EmptyBox)
{
    ChartRig rig;
    rig.graph.setGraphType(2);
    rig.take();
    // The empty box takes two opposite corners, A and C, instead of all four.
    ASSERT_EQ(rig.graph.gsNoGraph(kA[0], kA[1], kC[0], kC[1]), 0);
    const auto calls = rig.take();
    chartrig::expectGolden(calls, "empty_box");
    EXPECT_TRUE(chartrig::starting(calls, "gsText").empty()) << "no labels, no notes";
    // The frame is drawn in line colour 0, so the absence of that colour shows that there is none.
    for (const std::string& c : calls)
        EXPECT_NE(c, "gsSetLineColor 0") << "no frame";
}

// The empty box drew with the rotation the chart before it had left behind.
TEST(GraphDrawingTest, EmptyBoxAfterATurnedChartStaysUpright)
{
    ChartRig rig;
    rig.graph.setGraphType(1);
    rig.fill(threeSeries());
    // Drawn first to leave a rotation of 30 degrees in the graph; the check after it confirms that
    // the lines really were turned.
    ASSERT_EQ(controlChart(rig, 1, 12, 12, 30, turnedCorners()), 0);
    EXPECT_FALSE(allAxisParallel(rig.take()));
    rig.graph.setGraphType(2);
    ASSERT_EQ(rig.graph.gsNoGraph(kA[0], kA[1], kC[0], kC[1]), 0);
    const auto upright = rig.take();
    EXPECT_TRUE(allAxisParallel(upright));

    // A turned figure's empty box turns with the figure.
    const double* p = turnedCorners();
    // Elements 0, 1 and 4, 5 are the first and third corners, the diagonal of the turned box.
    ASSERT_EQ(rig.graph.gsNoGraph(p[0], p[1], p[4], p[5], 30), 0);
    const auto turned = rig.take();
    EXPECT_FALSE(allAxisParallel(turned));
    // Turning moves the squares but must not change how many lines there are.
    EXPECT_EQ(chartrig::starting(turned, "gsLine").size(), chartrig::starting(upright, "gsLine").size());
}

TEST(GraphDrawingTest, HiddenSeriesIsNeitherDrawnNorListed)
{
    ChartRig rig;
    auto series = threeSeries();
    // A negative colour hides the series, although its rows stay in the table.
    series[1].colour = -1;
    rig.fill(series);
    rig.graph.setNoteCount(3);
    rig.take();
    ASSERT_EQ(controlChart(rig, 1, 12, 12), 0);
    const auto calls = rig.take();
    bool named = false;
    for (const std::string& c : chartrig::starting(calls, "gsText"))
        named = named || c.rfind("gsText 高さ", 0) == 0;
    EXPECT_FALSE(named) << "an entry with a negative colour is not listed";
    long colours = 0;
    for (const std::string& c : calls)
        colours += c == "gsSetLineColor 43520";
    EXPECT_EQ(colours, 0) << "the hidden series draws nothing";
}

// Counts above 32767 (points of one window, pooled histogram values) ended
// the chart with an overflow.
TEST(GraphDrawingTest, LongSeriesDrawWhole)
{
    ChartRig rig;
    std::vector<double> values;
    for (int i = 0; i < 40000; ++i)
        values.push_back(double(i % 50));
    rig.fill({Series{"長い", values}});
    rig.take();
    EXPECT_EQ(controlChart(rig, 1, 40000, 40000), 0);
    // 40000 rows give 39999 pieces; squares and frame bring the count above that.
    EXPECT_GT(chartrig::starting(rig.take(), "gsLine").size(), 39999u) << "one piece between each two rows";
    rig.graph.setGraphType(2);
    EXPECT_EQ(rig.graph.gfFrequencyDistributionGraph(10, 1, kA[0], kA[1], kB[0], kB[1], kC[0], kC[1], kD[0], kD[1],
                                                     false, 0),
              0);
    // The value range is wider than 0 to 49, so blocks without a value must draw no polygon for
    // this count to hold.
    EXPECT_EQ(chartrig::starting(rig.take(), "gsFillPolygon").size(), 50u + 1u) << "50 bars and the note block";
}

// A later page of a chart whose series ends earlier draws its squares,
// frame and notes; rows beyond the series are missing.
TEST(GraphDrawingTest, PageBeyondTheSeries)
{
    ChartRig rig;
    rig.fill(threeSeries());
    rig.graph.setNoteCount(3);
    rig.take();
    // The series end at row 12, so the page from 21 to 30 finds no value at all.
    ASSERT_EQ(controlChart(rig, 21, 30, 10), 0);
    const auto calls = rig.take();
    // Up to the frame (line colour 0) only squares: the legend's samples
    // come after it.
    for (const std::string& c : calls) {
        if (c == "gsSetLineColor 0")
            break;
        if (c.rfind("gsSetLineColor", 0) == 0)
            EXPECT_EQ(c, "gsSetLineColor 65280") << "no series line";
    }
    EXPECT_EQ(chartrig::starting(calls, "gsFillPolygon").size(), 1u) << "the note block after the frame";
}

// A series whose keys did not resolve stays empty while the others draw.
TEST(GraphDrawingTest, EmptySeriesBesideOthers)
{
    ChartRig rig;
    // The second series has a name but no values, and it still counts as a note entry.
    rig.fill({Series{"a", {1, 2, 3}, 255}, Series{"エラー", {}}});
    rig.graph.setNoteCount(2);
    rig.take();
    EXPECT_EQ(controlChart(rig, 1, 3, 3), 0);
    EXPECT_EQ(chartrig::starting(rig.take(), "gsFillPolygon").size(), 1u) << "drawn through to the note block";
    rig.graph.setGraphType(2);
    rig.graph.setNoteCount(0);
    EXPECT_EQ(rig.graph.gfFrequencyDistributionGraph(12, 2, kA[0], kA[1], kB[0], kB[1], kC[0], kC[1], kD[0], kD[1],
                                                     false, 0),
              0);
}

TEST(GraphDrawingTest, NoRootIsAStatus)
{
    // The graph belongs to no root; the failure comes back as a number and is not thrown.
    caddbref::clsGraph g;
    EXPECT_EQ(g.gsNoGraph(0, 0, 100, 100), 91);
}

} // namespace
