// The additional lines, the notes written at them and the polyline runs of
// one series, read from the recorded primitives and the note buffer.

#include "ChartRig.h"

#include "dbref/GraphStatus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using caddbref::kMissingValue;
using chartrig::ChartRig;

// Marks a row without a value.
constexpr double M = kMissingValue;

// A control-chart window 0..10 x 0..100 on the viewport 2000..22000 x
// 2000..16000 at 1:100 (character 493.33 x 350 drawing units).
void controlWindow(ChartRig& rig)
{
    rig.graph.setGraphType(1);
    rig.graph.gsSetRotationOrigin(0, 0, 0);
    // One window unit becomes 20000 / 10 = 2000 drawing units across and 14000 / 100 = 140 up, so
    // a character is 350 / 140 = 2.5 window units high.
    rig.graph.gsSetGraphViewPort(2000, 2000, 22000, 16000);
    rig.graph.gsSetGraphWindow(0, 0, 10, 100);
    rig.take();
}

// Width field of a recorded text (marks are texts of their symbol).
double textWidth(const std::string& call)
{
    // The fields are split at blanks, so this works for texts without an ASCII blank; one inside
    // the text would shift the numbers.
    std::istringstream s(call);
    std::string name, text;
    double size = 0, x = 0, y = 0, w = 0;
    s >> name >> text >> size >> x >> y >> w;
    return w;
}

// Returns the text field of each recorded text in drawing order. A full-width blank does not split
// the field and stays part of the result.
std::vector<std::string> texts(const std::vector<std::string>& calls)
{
    std::vector<std::string> out;
    for (const std::string& c : chartrig::starting(calls, "gsText")) {
        std::istringstream s(c);
        std::string name, text;
        s >> name >> text;
        out.push_back(text);
    }
    return out;
}

TEST(GraphAddLineTest, OnlyVisibleReadEffectiveLinesAreDrawn)
{
    ChartRig rig;
    controlWindow(rig);
    rig.line(1, 50, 255, 3);
    rig.graph.setRangeLineWidth(1, 2);
    rig.graph.setRangeVisible(2, true); // not read
    rig.graph.setRangeValue(2, 30);
    rig.line(8, 40); // stored, never drawn
    rig.line(9, 45);
    ASSERT_EQ(rig.graph.gsAdditionalLine(), 0);
    const auto calls = rig.take();
    ASSERT_EQ(chartrig::starting(calls, "gsLine").size(), 1u);
    const auto marks = chartrig::starting(calls, "gsText");
    ASSERT_EQ(marks.size(), 9u) << "nine marks at 10 % to 90 %, none at the ends";
    // A mark of size 2 is half as big again as one of size 1.
    EXPECT_NEAR(textWidth(marks[0]), 29700.0 / 256 * 1.5 * 2, 1e-3);

    // The record was emptied above, so a line found now could come from the note pass alone.
    ASSERT_EQ(rig.graph.gsAdditionalNote(), 0);
    EXPECT_TRUE(chartrig::starting(rig.take(), "gsLine").empty()) << "the note pass draws no line";
}

TEST(GraphAddLineTest, DisplayedValueFollowsTheNumberFormat)
{
    ChartRig rig;
    controlWindow(rig);
    rig.line(7, 12.345);
    // The average is written with two decimals, yet this value keeps its third one.
    EXPECT_DOUBLE_EQ(rig.graph.clsGraphAddLine().displayedValue(7), 12.345);
    rig.line(1, 1234567.891);
    EXPECT_DOUBLE_EQ(rig.graph.clsGraphAddLine().displayedValue(1), 1234567.891);
}

TEST(GraphNoteTest, PolyNotesHangBelowLowerLinesAndMoveClear)
{
    ChartRig rig;
    controlWindow(rig);
    rig.graph.setNotePos(7);
    rig.line(1, 50);
    rig.line(3, 50.5);
    rig.line(2, 30);
    ASSERT_EQ(rig.graph.gsAdditionalNote(), 0);
    const auto& note = rig.graph.clsGraphNote();
    double cw = 0, hw = 0;
    // Both sizes are in window units here, 493.33 / 2000 across and 2.5 up, the units in which
    // these notes are placed.
    rig.graph.gsGetFontgsGetFontSizePerWindow(cw, hw);
    EXPECT_DOUBLE_EQ(note.placed(1).Ymin, 50);
    EXPECT_DOUBLE_EQ(note.placed(2).Ymax, 30) << "a lower limit's note hangs below its line";
    // With a height of 2.5 the note fills 27.5 to 30.
    EXPECT_DOUBLE_EQ(note.placed(2).Ymin, 30 - hw);
    EXPECT_DOUBLE_EQ(note.placed(3).Xmin, note.placed(1).Xmax + cw) << "moved right past the first";
    const auto t = texts(rig.take());
    ASSERT_EQ(t.size(), 3u);
    // The written note ends in a full-width blank, which the bare name from noteText() does not
    // have.
    EXPECT_EQ(t[0], "規格値上限　");
}

TEST(GraphNoteTest, ValuesAloneWithoutNames)
{
    ChartRig rig;
    controlWindow(rig);
    // With the value setting at 1 the numbers stand alone, without the line's name.
    rig.graph.setNoteValue(1);
    rig.line(1, 50);
    rig.line(7, 42.5);
    ASSERT_EQ(rig.graph.gsAdditionalNote(), 0);
    const std::vector<std::string> expected = {"50", "42.50"};
    EXPECT_EQ(texts(rig.take()), expected) << "the average always with two decimals";
}

TEST(GraphNoteTest, BarNamesMoveDownClearOfEachOther)
{
    ChartRig rig;
    rig.graph.setGraphType(2);
    rig.graph.gsSetRotationOrigin(0, 0, 0);
    rig.graph.gsSetGraphViewPort(2000, 2000, 22000, 16000);
    rig.graph.gsSetGraphWindow(-7, 0, 7, 10);
    rig.graph.setNotePos(7);
    rig.line(1, 0);
    rig.line(3, 0);
    auto& note = rig.graph.clsGraphNote();
    // The bar notes are plotted directly, not through a whole chart, so the buffer of occupied
    // places is emptied by hand first.
    note.gsNoteHiddenBufClear();
    note.gsPlotNoteAndValueForBar(1, 0, 20);
    // 0.05 beside 0 is too close for two names next to each other, so the second has to move down.
    note.gsPlotNoteAndValueForBar(3, 0.05, 19);
    double cw = 0, hw = 0;
    rig.graph.gsGetFontgsGetFontSizePerWindow(cw, hw);
    EXPECT_DOUBLE_EQ(note.placed(3).Ymax, note.placed(1).Ymin - 10 * hw);
    // Bar notes are placed in viewport units, unlike the notes of a control chart: 16000 - 1400 =
    // 14600.
    EXPECT_DOUBLE_EQ(note.placed(1).Ymax, 16000 - 4 * 350.0) << "four characters below the window's top";
}

// The names written along histogram lines turn with a turned chart.
TEST(GraphNoteTest, HistogramLineNamesTurnWithTheChart)
{
    auto nameRotation = [](double degrees) {
        ChartRig rig;
        rig.graph.setGraphType(2);
        rig.fill({chartrig::Series{"v", {40, 45, 50, 55, 60}}});
        rig.line(1, 58);
        rig.graph.setNotePos(7);
        const double a = degrees * std::acos(-1.0) / 180, w = 16000, h = 10000, ax = 5000, ay = 3000;
        auto px = [&](double x, double y) { return ax + x * std::cos(a) - y * std::sin(a); };
        auto py = [&](double x, double y) { return ay + x * std::sin(a) + y * std::cos(a); };
        rig.take();
        EXPECT_EQ(rig.graph.gfFrequencyDistributionGraph(10, 1, px(0, 0), py(0, 0), px(w, 0), py(w, 0), px(w, h),
                                                         py(w, h), px(0, h), py(0, h), false, degrees),
                  0);
        for (const std::string& c : chartrig::starting(rig.take(), "gsText")) {
            std::istringstream s(c);
            std::string name, text;
            double size, x, y, tw, th, rotate;
            // The fields after the text are size, x, y, width, height and rotation, and they have
            // to be read in this order.
            s >> name >> text >> size >> x >> y >> tw >> th >> rotate;
            if (text == "規格値上限")
                return rotate;
        }
        // An ASSERT cannot be used in a lambda that returns a value, so the failure is added by
        // hand.
        ADD_FAILURE() << "no line name";
        return 0.0;
    };
    // Angles may wrap round the full circle: 10 and 340 differ by 330, and taking the smaller of
    // 330 and 30 gives the real turn.
    const double turn = std::fmod(std::fabs(nameRotation(30) - nameRotation(0)), 360.0);
    EXPECT_NEAR(std::min(turn, 360 - turn), 30, 1e-6);
}

TEST(GraphPolyTest, RunsAndMarks)
{
    struct Case
    {
        const char* name;
        std::vector<double> data;
        long start, end;
        bool addEnd;
        std::size_t lines, marks;
    };
    // Element 0 of each list is no row. In the gap case, rows 1, 2 and 4, 5 are joined in pairs:
    // two lines and four marks. With start 2 and an added end row 4, the pieces 1-2, 2-3 and 3-4
    // are drawn, but marks stand at rows 2 and 3 alone.
    const Case cases[] = {
        {"single rows between gaps are marks only", {0, 1, M, 3}, 1, 3, false, 0, 2},
        {"the added end row has no mark", {0, 1, 2, 3, 4}, 1, 4, true, 3, 3},
        {"lead-in from the left edge without a mark", {0, 1, 2, 3, 4}, 2, 4, true, 3, 2},
        {"no lead-in after a missing row", {0, M, 2, 3, 4}, 2, 4, false, 2, 3},
        {"a gap splits the line", {0, 1, 2, M, 4, 5}, 1, 5, false, 2, 4},
        {"rows beyond the series are missing", {0, 1, 2}, 1, 6, false, 1, 2},
        {"a start far below draws the rows there are", {0, 1, 2}, -2000000000L, 2, false, 1, 2},
    };
    for (const Case& c : cases) {
        ChartRig rig;
        controlWindow(rig);
        // The last row is size() - 1, because element 0 does not count.
        ASSERT_EQ(rig.graph.gsPlotYPoly(c.start, c.end, c.addEnd, M, long(c.data.size()) - 1, c.data, 255, 1, 0, 3),
                  0)
            << c.name;
        const auto calls = rig.take();
        EXPECT_EQ(chartrig::starting(calls, "gsLine").size(), c.lines) << c.name;
        EXPECT_EQ(chartrig::starting(calls, "gsText").size(), c.marks) << c.name;
    }
}

TEST(GraphHistogramTest, NoValidValueDrawsOnlySquaresFrameAndNotes)
{
    ChartRig rig;
    rig.graph.setGraphType(2);
    // Every row is missing, so there is no smallest or largest value to build blocks from.
    rig.fill({chartrig::Series{"空", {M, M}}});
    rig.take();
    ASSERT_EQ(rig.graph.gfFrequencyDistributionGraph(10, 1, 2000, 2000, 22000, 2000, 22000, 16000, 2000, 16000, true,
                                                     0),
              0);
    const auto calls = rig.take();
    EXPECT_EQ(chartrig::starting(calls, "gsFillPolygon").size(), 1u) << "no bars, only the note block";
    // The bar width is still usable afterwards, although no block was filled.
    EXPECT_EQ(rig.graph.lngBarWith(), 1);
}

} // namespace
