// Numeric cases of the chart classes: conversions, series table, value
// ranges, histogram blocks, number formats, grid steps and note layout.

#include "ChartRig.h"

#include "dbref/GraphStatus.h"
#include "dbref/clsGraph.h"
#include "vb/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using caddbref::clsGraph;
using caddbref::clsGraph_AXIS;
using caddbref::clsGraph_Convert;
using caddbref::clsGraph_DataTable;
using caddbref::kMissingValue;
using chartrig::ChartRig;
using chartrig::Series;

// Turns an error raised in the step into its number; a step that ends normally gives 0.
long errorOf(const std::function<void()>& step)
{
    return caddbref::graphStatus(step);
}

TEST(GraphConvertTest, WindowToViewportAndBack)
{
    clsGraph_Convert c;
    c.gsSetWindow(0, 0, 10, 100);
    c.gsSetViewPort(100, 50, 200, 150);
    // 10 window units cover 100 drawing units, so 5 maps to 100 + 5 * 10 = 150; upwards the scale
    // is 1, and 50 maps to 50 + 50 = 100.
    EXPECT_DOUBLE_EQ(c.gfWVConvertX(5), 150);
    EXPECT_DOUBLE_EQ(c.gfWVConvertY(50), 100);
    EXPECT_DOUBLE_EQ(c.gfWVRevConvertX(150), 5);
    // A length is scaled without adding the viewport's minimum.
    EXPECT_DOUBLE_EQ(c.gfVWLengthConvertY(10), 10);

    // Setting an extent alone keeps the old scale.
    c.setDblViewXmax(300);
    EXPECT_DOUBLE_EQ(c.gfWVConvertX(5), 150);
    // Setting the whole viewport works out the scale again: 200 / 10 = 20, so 5 maps to 100 + 100
    // = 200.
    c.gsSetViewPort(100, 50, 300, 150);
    EXPECT_DOUBLE_EQ(c.gfWVConvertX(5), 200);
}

TEST(GraphConvertTest, ZeroWidthWindowTakesTheViewportsExtent)
{
    clsGraph_Convert c;
    // The viewport has to be set first, because the empty window takes its extent from it.
    c.gsSetViewPort(100, 50, 200, 150);
    c.gsSetWindow(3, 0, 3, 100);
    EXPECT_DOUBLE_EQ(c.dblWindowXmin(), 100);
    // Window and viewport now both run from 100 to 200, so a value maps onto itself.
    EXPECT_DOUBLE_EQ(c.gfWVConvertX(123), 123);
}

TEST(GraphConvertTest, ReverseConversionWithoutScaleIsADivisionError)
{
    // Without a window and a viewport the scale is 0: the reverse way would divide by it, while
    // the forward way multiplies and gives the minimum.
    clsGraph_Convert c;
    EXPECT_EQ(errorOf([&] { c.gfWVRevConvertX(1); }), vb::ErrDivByZero);
    EXPECT_EQ(errorOf([&] { c.gfVWLengthConvertY(1); }), vb::ErrDivByZero);
    EXPECT_DOUBLE_EQ(c.gfWVConvertX(7), 0) << "forward maps onto the viewport's minimum";
}

TEST(GraphConvertTest, RotationStartsAtATenthOfADegree)
{
    struct Case
    {
        double angle;
        bool turned;
    };
    for (const Case& k : {Case{0.09, false}, Case{0.1, true}, Case{-0.1, true}, Case{30, true}}) {
        clsGraph_Convert c;
        c.gsSetRotationOrigin(0, 0, k.angle);
        double x = 1000, y = 0;
        // The point is turned in place. At 0.1 degrees y becomes about 1000 * 0.00175 = 1.75,
        // while 0.09 degrees leaves it at exactly 0.
        c.gsSetCoordinateByWorld(x, y);
        EXPECT_EQ(y != 0, k.turned) << k.angle;
    }
}

TEST(GraphDataTableTest, SeriesAccessAndSizes)
{
    clsGraph_DataTable t;
    EXPECT_EQ(t.lngTableSize(), 0);
    EXPECT_EQ(errorOf([&] { t.lngItemNo(); }), vb::ErrSubscript) << "no series before the size is set";
    t.setLngTableSize(2);
    // Choosing a series beyond the table raises nothing yet; the next access to it does.
    t.setLngCurentTableIndex(3);
    EXPECT_EQ(errorOf([&] { t.setLngItemNo(1); }), vb::ErrSubscript);
    t.setLngCurentTableIndex(1);
    EXPECT_EQ(errorOf([&] { t.dblData(0); }), vb::ErrSubscript) << "no value array yet";
    // The array runs from element 0 to 100, so 100 can be written and 101 is outside.
    t.gsCreateDataTable(100);
    t.setDblData(100, 4.5);
    EXPECT_EQ(errorOf([&] { t.dblData(101); }), vb::ErrSubscript);
    // Growing keeps the stored values and fills the new elements with 0.
    t.gsResizeDataTable(130);
    EXPECT_DOUBLE_EQ(t.dblData(100), 4.5);
    EXPECT_DOUBLE_EQ(t.dblData(130), 0);

    // A series whose rows could not be read has no values and no range.
    t.setLngCurentTableIndex(2);
    double none1 = 0, none2 = 0;
    EXPECT_EQ(errorOf([&] { t.gsGetMinMaxData(none1, none2); }), 0);
    // An empty series reports a minimum above its maximum, which a caller can recognise as no
    // range.
    EXPECT_GT(none1, none2);
    t.setLngCurentTableIndex(1);

    std::vector<double> copy{1, 2, 3};
    t.setLngDataCount(0);
    t.gsGetdblData(copy);
    // The copy is cut to the data count plus element 0, so a count of 0 leaves one element.
    EXPECT_EQ(copy.size(), 1u);

    t.setLngDataCount(3);
    for (long i = 1; i <= 3; ++i)
        t.setDblData(i, kMissingValue);
    double lo = 0, hi = 0;
    t.gsGetMinMaxData(lo, hi);
    // Missing values are skipped, so the limits keep the values the search starts with.
    EXPECT_EQ(lo, 1e30);
    EXPECT_EQ(hi, -1e30);
}

// Row numbers of reference data: out-of-range rows are refused instead of
// allocated or failing the whole series; skipped rows are missing, not 0;
// counts go past 32767.
TEST(GraphDataTableTest, StoredRowsAreBoundedAndGapsAreMissing)
{
    clsGraph_DataTable t;
    t.setLngTableSize(1);
    t.setLngCurentTableIndex(1);
    t.gsCreateDataTable(100);
    // The span starts reversed, so the first stored row replaces both limits.
    t.setLngRowMin(999999);
    t.setLngRowMax(0);
    t.gsStoreRow(150, 7);
    // 150 + 30 = 180, and element 0 makes it 181.
    EXPECT_EQ(t.series(1).dblData.size(), 181u) << "grows to the row + 30";
    t.gsStoreRow(3, kMissingValue);
    // The count is the highest row number, not the number of rows stored: two rows were stored,
    // and it is 150.
    EXPECT_EQ(t.lngDataCount(), 150);
    EXPECT_EQ(t.lngRowMin(), 150) << "a missing value leaves the span";
    EXPECT_EQ(t.dblData(2), kMissingValue) << "a row that never came is missing";
    for (long bad : {0L, -1L, clsGraph_DataTable::kMaxRowNumber + 1, 2000000000L})
        EXPECT_EQ(errorOf([&] { t.gsStoreRow(bad, 1); }), vb::ErrSubscript) << bad;
    // The refused rows changed nothing, neither the count nor the array.
    EXPECT_EQ(t.lngDataCount(), 150);
    EXPECT_DOUBLE_EQ(t.dblData(0), 0) << "element 0 is no row";
    EXPECT_EQ(errorOf([&] { t.gsResizeDataTable(2000000000L); }), vb::ErrSubscript);

    t.gsStoreRow(40000, 12);
    double lo = 0, hi = 0;
    EXPECT_EQ(errorOf([&] { t.gsGetMinMaxData(lo, hi); }), 0) << "counts above 32767";
    // The rows between 150 and 40000 are missing and do not pull the minimum down to 0.
    EXPECT_EQ(lo, 7);
    EXPECT_EQ(hi, 12);
}

TEST(GraphRangeTest, ValueRangeIsWidenedAndRoundedOutward)
{
    struct Case
    {
        const char* name;
        std::vector<double> values;
        // 0 stands for no line in this table.
        short line;
        double lineValue;
        bool zero;
        double min, max;
    };
    const Case cases[] = {
        {"no value", {kMissingValue}, 0, 0, false, -2, 2},
        {"10 to 20", {10, 20, 15}, 0, 0, false, 8, 22},
        {"all 5", {5, 5}, 0, 0, false, 4, 7},
        {"0.1 to 0.2", {0.1, 0.2}, 0, 0, false, 0, 2},
        {"read line above the data", {10, 20}, 1, 100, false, -8, 118},
        {"line 7 does not count", {10, 20}, 7, 100, false, 8, 22},
        {"line 8 does not count", {10, 20}, 8, 100, false, 8, 22},
        {"rate line counts", {10, 20}, 12, -30, false, -40, 30},
        {"zero centred", {-3, 10}, 0, 0, true, -14, 14},
    };
    for (const Case& c : cases) {
        ChartRig rig;
        rig.fill({Series{"a", c.values}});
        if (c.line)
            rig.line(c.line, c.lineValue);
        double min = 0, max = 0;
        rig.graph.msGetDataRange(c.zero, 1, min, max);
        EXPECT_EQ(min, c.min) << c.name;
        EXPECT_EQ(max, c.max) << c.name;
    }
}

TEST(GraphHistogramTest, Blocks)
{
    // No root is needed for these calculations, so a bare graph is enough.
    clsGraph g;
    struct Case
    {
        const char* name;
        double min, max;
        long width;
        long blocks, newWidth;
        double edge0;
    };
    // The number of blocks is even here and lies between 14 and 200. Once 200 is reached, the
    // width grows instead: 1400 / 200 = 7. The first edge fits the middle, rounded to a multiple
    // of the width, less half the blocks and half a width: 15 - 7 - 0.5 = 7.5 for 8 to 22, and 126
    // - 200 - 1 = -75 for 0 to 250.
    const Case cases[] = {
        {"14 blocks", 8, 22, 1, 14, 1, 7.5},
        {"5 needed gives 14", 0, 5, 1, 14, 1, -4.5},
        {"15 needed gives 16", 0, 15, 1, 16, 1, -0.5},
        {"1400 cut to 200 of 7", 0, 1400, 1, 200, 7, -3.5},
        {"width below 1 counts as 1", 8, 22, 0, 14, 1, 7.5},
        // 280 / 200 = 1.4 must not round down to 1: 200 blocks of 1 would
        // leave the upper values outside every block.
        {"280 gives width 2", 0, 280, 1, 200, 2, -61},
        {"250 gives width 2", 0, 250, 1, 200, 2, -75},
        {"nothing to split", 5, 4, 1, 14, 1, -7.5},
    };
    for (const Case& c : cases) {
        // Element 0 is no value. The two values lie a tenth inside the ends, because the blocks
        // need not reach the upper end itself: for 8 to 22 they stop at 21.5.
        std::vector<double> data = {0, c.min + (c.max - c.min) / 10, c.max - (c.max - c.min) / 10};
        std::vector<long> counts;
        std::vector<double> edges;
        // The width goes in as a wish and comes back as the width really used.
        long width = c.width, n = 0;
        ASSERT_EQ(g.gfBlockCal(2, data, c.min, c.max, width, n, counts, edges), 0) << c.name;
        EXPECT_EQ(n, c.blocks) << c.name;
        EXPECT_EQ(width, c.newWidth) << c.name;
        EXPECT_DOUBLE_EQ(edges[0], c.edge0) << c.name;
        // With the maximum below the minimum there is nothing to count.
        if (c.max > c.min) {
            long total = 0;
            for (long k = 1; k <= n; ++k)
                total += counts[std::size_t(k)];
            EXPECT_EQ(total, 2) << c.name << ": every value lies in a block";
        }
    }
}

TEST(GraphHistogramTest, BlockLookupAndPosition)
{
    clsGraph g;
    std::vector<double> data = {0, 10, 20, 15, 15};
    std::vector<long> counts;
    std::vector<double> edges;
    long width = 1, n = 0;
    g.gfBlockCal(4, data, 8, 22, width, n, counts, edges);
    // Block 1 runs from 7.5 to 8.5 and block 3 from 9.5 to 10.5, so 10 lies in block 3.
    EXPECT_EQ(clsGraph::gfGetBarBlockNo(10, n, edges), 3);
    EXPECT_EQ(clsGraph::gfGetBarBlockNo(20, n, edges), 13);
    EXPECT_EQ(clsGraph::gfGetBarBlockNo(8.5, n, edges), 1) << "an edge belongs to the block below";
    EXPECT_EQ(clsGraph::gfGetBarBlockNo(7.5, n, edges), -1) << "edge 0 is in no block";
    // The last of the 14 blocks ends at 7.5 + 14 = 21.5.
    EXPECT_EQ(clsGraph::gfGetBarBlockNo(21.6, n, edges), -1);
    // Block 8 runs from 14.5 to 15.5 and holds both values of 15.
    EXPECT_EQ(counts[8], 2);
    EXPECT_EQ(counts[0], 2) << "element 0 holds the largest count";
    EXPECT_DOUBLE_EQ(clsGraph::mfGetBlockLeftX(8, n), -0.5) << "block t + 1 is centred on 0";
    // 15 is the middle of block 8, so it lands in the middle of that bar, at 0.
    EXPECT_DOUBLE_EQ(clsGraph::gfGetXPosition(15, 8, n, edges), 0);
}

TEST(GraphFormatTest, NumberFormats)
{
    clsGraph g;
    EXPECT_EQ(g.gfGetNumFormat(10, 2), "#########0.00");
    EXPECT_EQ(g.gfGetNumFormat(3, 0), "##0");
    // At least one digit stands before the point, so 0 and 1 places give the same format.
    EXPECT_EQ(g.gfGetNumFormat(0, 1), "0.0");
    EXPECT_EQ(g.gfGetNumFormat(1, 1), "0.0");
    EXPECT_EQ(g.gfGetNumFormatByType(7), "#########0.00");
    EXPECT_EQ(g.gfGetNumFormatByType(1), "#########0");
    // -32768 is the smallest 16-bit number, so the calculation has no room below it.
    EXPECT_EQ(errorOf([&] { g.gfGetNumFormat(-32768, 0); }), vb::ErrOverflow);
    struct Case
    {
        short type;
        double value;
        const char* format;
    };
    // Ten digits are shared between both sides of the point: 12.5 needs one decimal and keeps nine
    // places, 3.14159 needs five and keeps five. Type 7 has at least two decimals, so 12.5 and 3
    // get two there.
    const Case cases[] = {
        {1, 12.5, "########0.0"},    {7, 12.5, "#######0.00"},     {1, 0.125, "######0.000"},
        {1, 3.14159, "####0.00000"}, {1, 1234.5678, "#####0.0000"}, {1, 1.1, "########0.0"},
        {1, 100, "#########0"},      {1, 0, "#########0"},          {1, -0.05, "#######0.00"},
        {7, 3, "#######0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.gfGetNumFormatByValue(c.type, c.value), c.format) << c.type << " " << c.value;
}

TEST(GraphAxisTest, GridSteps)
{
    struct Case
    {
        short style;
        double range, step;
    };
    // The steps are 1, 2 or 5 times a power of ten, taken large enough for the style. Style 0
    // stays within 30 steps: 60 / 2 = 30 fits, and 1e12 / 2e10 = 50 would not, so 5e10 is used.
    // Style 1 allows a much finer grid, such as 150 steps of 1.
    const Case cases[] = {
        {0, 25, 1},   {0, 60, 2},       {0, 140, 5},   {0, 300, 10}, {0, 14, 1},
        {1, 50, 1},   {1, 150, 1},      {1, 250, 2},   {1, 1000, 10}, {1, 4000, 20},
        {0, 1e12, 5e10},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(clsGraph_AXIS::mfGetGridStep(c.style, c.range), c.step) << c.style << " " << c.range;
    // Huge ranges still find a step: never 0, never more than the line limit.
    for (double range : {1e13, 1e15, 1e40}) {
        EXPECT_GT(clsGraph_AXIS::mfGetGridStep(1, range), 0) << range;
        // The limit lies half a step above 30 to leave room for rounding; a step of 0 would give
        // infinity and fail.
        EXPECT_LE(range / clsGraph_AXIS::mfGetGridStep(0, range), 30.5) << range;
    }
}

// Squares of a window -12..48 high and 0..25 wide (style 0): X step 1 (24
// inner lines), Y step 2 with widths by multiples of 5, 10 and 100 of the
// line index, labels on the lines whose index is a multiple of 5.
TEST(GraphAxisTest, SquaresOfAWindow)
{
    ChartRig rig;
    rig.graph.setGraphType(1);
    rig.graph.gsSetGraphViewPort(2000, 2000, 22000, 16000);
    rig.graph.gsSetGraphWindow(0, -12, 25, 48);
    rig.take();
    ASSERT_EQ(rig.graph.gsPlotSquaresForBar(0, 2.5, 1, true), 0);
    const auto calls = rig.take();
    std::vector<std::string> widths;
    for (const std::string& c : calls)
        if (c.rfind("gsSetLineWidth", 0) == 0)
            widths.push_back(c.substr(15));
    ASSERT_EQ(widths.size(), 24u + 29u);
    // Element 0 is the line at x = 1, so x = 5 is element 4.
    EXPECT_EQ(widths[4], "2") << "x = 5";
    EXPECT_EQ(widths[9], "3") << "x = 10";
    // Y lines: upwards 0, 2, ..., 46, then downwards -2 .. -10.
    const std::vector<std::string> y(widths.begin() + 24, widths.end());
    EXPECT_EQ(y[0], "4") << "y = 0";
    EXPECT_EQ(y[5], "2") << "y = 10";
    EXPECT_EQ(y[10], "3") << "y = 20";
    // Elements 0 to 23 go upwards, so element 28 is the fifth line downwards, 5 * 2 = 10 below
    // zero.
    EXPECT_EQ(y[28], "2") << "y = -10";
    std::vector<std::string> texts;
    // The text begins after the 7 characters of the name and its blank and ends at the next blank.
    for (const std::string& c : chartrig::starting(calls, "gsText"))
        texts.push_back(c.substr(7, c.find(' ', 7) - 7));
    // 5 + 2.5 = 7.5 becomes 7, and 20 + 2.5 = 22.5 becomes 22.
    const std::vector<std::string> expected = {"7", "12", "17", "22", "0", "10", "20", "30", "40", "-10"};
    EXPECT_EQ(texts, expected) << "X labels i + 2.5 rounded down at every fifth line, then Y labels";
}

TEST(GraphAxisTest, HiddenSquaresKeepTheirLabels)
{
    ChartRig rig;
    rig.graph.setGraphType(1);
    rig.graph.setSquaresVisible(false);
    rig.graph.gsSetGraphViewPort(2000, 2000, 22000, 16000);
    rig.graph.gsSetGraphWindow(0, 0, 10, 8);
    rig.take();
    rig.graph.gsPlotSquares(1, true);
    const auto calls = rig.take();
    EXPECT_TRUE(chartrig::starting(calls, "gsLine").empty());
    // A height of 8 with step 1 has inner lines at 1 to 7, which gives the seven labels.
    EXPECT_EQ(chartrig::starting(calls, "gsText").size(), 7u) << "every line labelled up to 9 lines";
}

// A fine grid over a range of 1e13 and more divided by a step of 0.
TEST(GraphAxisTest, FineGridOfAHugeRangeDraws)
{
    ChartRig rig;
    rig.graph.setGraphType(1);
    rig.graph.setY_AxisStyle(1);
    rig.graph.gsSetGraphViewPort(2000, 2000, 22000, 16000);
    rig.graph.gsSetGraphWindow(0, 0, 10, 3e13);
    rig.take();
    EXPECT_EQ(rig.graph.gsPlotSquares(1, true), 0);
    const auto lines = chartrig::starting(rig.take(), "gsLine");
    // The width of 10 gives nine inner lines, so more than nine means that Y lines were drawn too.
    EXPECT_GT(lines.size(), 9u);
    EXPECT_LT(lines.size(), 200u);
}

TEST(GraphAxisTest, PerTypeSettingsFailOutsideTheTypes)
{
    clsGraph g;
    // Choosing an unknown type raises nothing; the setters that follow report it as a returned
    // status.
    g.setGraphType(4);
    EXPECT_EQ(g.setSquaresColor(1), vb::ErrSubscript);
    EXPECT_EQ(g.setRangeValue(1, 1), vb::ErrSubscript);
    EXPECT_EQ(g.setNotePos(1), vb::ErrSubscript);
    g.setGraphType(2);
    // The additional lines end at 13, so 14 fails even for a valid type.
    EXPECT_EQ(g.setRangeValue(14, 1), vb::ErrSubscript);
    EXPECT_EQ(g.setSquaresColor(1), 0);
    g.setGraphType(1);
    EXPECT_EQ(g.SquaresColor(), 0x00FF00) << "each type keeps its own";
}

TEST(GraphNoteTest, NoteTexts)
{
    using caddbref::clsGraph_Note;
    EXPECT_EQ(clsGraph_Note::noteText(1, 0), "規格値上限");
    EXPECT_EQ(clsGraph_Note::noteText(7, 0), "平均値");
    EXPECT_EQ(clsGraph_Note::noteText(10, 80), "規格値上限80%");
    EXPECT_EQ(clsGraph_Note::noteText(13, 50), "規格値下限50%");
    // A number beyond the last line gives an empty text and no error.
    EXPECT_EQ(clsGraph_Note::noteText(14, 50), "");
    // The lower limits are the lines whose notes hang below them; 13 is one of them and 3 is not.
    EXPECT_TRUE(caddbref::clsGraph_AddLine::gfCheckDownPos(13));
    EXPECT_FALSE(caddbref::clsGraph_AddLine::gfCheckDownPos(3));
    EXPECT_FALSE(caddbref::clsGraph_AddLine::gfCheckRangeLine(0));
    EXPECT_FALSE(caddbref::clsGraph_AddLine::gfCheckSubRangeLine(14));
}

// Block sizes at 1:100 (character height 350): a viewport 12600 wide holds
// three columns of 12 characters.
TEST(GraphNoteTest, BlockSizes)
{
    ChartRig rig;
    rig.graph.setGraphType(1);
    rig.graph.gsSetGraphViewPort(0, 0, 12600, 9000);
    rig.graph.gsSetGraphWindow(0, 0, 10, 10);
    struct Case
    {
        long pos, count, columns;
        double width, height;
    };
    // At positions 4, 5 and 10 the entries spread over 12600 / 4200 = 3 columns: 7 entries need 3
    // rows, and half a row of margin gives 3.5 * 1.5 * 350 = 1837.5. No entries still reserve one
    // row. At positions 0 and 8 there is one column, with one character height per entry and one
    // more as margin: 4 entries give 5 * 350 = 1750.
    const Case cases[] = {
        {4, 7, 3, 12600, 3.5 * 1.5 * 350},
        {10, 3, 3, 12600, 1.5 * 1.5 * 350},
        {5, 0, 3, 12600, 1.5 * 1.5 * 350},
        {0, 4, 1, 4200, 5 * 350},
        {8, 2, 1, 4200, 3 * 350},
    };
    for (const Case& c : cases) {
        rig.graph.setNotePos(c.pos);
        rig.graph.setNoteCount(c.count);
        EXPECT_EQ(rig.graph.noteClms(), c.columns) << c.pos;
        EXPECT_DOUBLE_EQ(rig.graph.noteWidth(), c.width) << c.pos;
        EXPECT_DOUBLE_EQ(rig.graph.noteHeight(), c.height) << c.pos;
    }
}

TEST(GraphNoteTest, RoomForTheBlockMovesTheViewport)
{
    struct Case
    {
        long pos;
        double xmin, xmax, ymin, ymax;
    };
    const double ch = 350;
    // A block at the side takes 12 * 350 = 4200 from the width: position 8 moves the left edge to
    // 6200, and position 9 moves the right edge to 17800. Position 0 leaves the viewport as it
    // was.
    const Case cases[] = {
        {8, 2000 + 12 * ch, 22000, 2000, 16000},
        {9, 2000, 22000 - 12 * ch, 2000, 16000},
        {4, 2000, 22000, 2000, 16000 - 3.5 * 1.5 * ch},
        {0, 2000, 22000, 2000, 16000},
    };
    for (const Case& c : cases) {
        ChartRig rig;
        rig.fill({Series{"a", {1, 2, 3}}, Series{"b", {2, 3, 4}}});
        rig.graph.setNotePos(c.pos);
        rig.graph.setNoteCount(2);
        // The viewport is adjusted while the chart is drawn, so it is read after this call.
        ASSERT_EQ(rig.graph.gfX_ManagementGraph(0, 2, 5, 1, 5, 2000, 2000, 22000, 2000, 22000, 16000, 2000, 16000, 0), 0);
        const clsGraph_Convert& v = rig.graph.clsGraphConvert();
        if (c.pos == 4) {
            // 20000 / 4200 rounds to 5 columns: one row.
            EXPECT_DOUBLE_EQ(v.dblViewYmax(), 16000 - 1.5 * 1.5 * ch) << c.pos;
            continue;
        }
        EXPECT_DOUBLE_EQ(v.dblViewXmin(), c.xmin) << c.pos;
        EXPECT_DOUBLE_EQ(v.dblViewXmax(), c.xmax) << c.pos;
        EXPECT_DOUBLE_EQ(v.dblViewYmin(), c.ymin) << c.pos;
        EXPECT_DOUBLE_EQ(v.dblViewYmax(), c.ymax) << c.pos;
    }
}

// A block whose entries are all hidden (negative colours) measured -1e32
// wide and was drawn far off the drawing.
TEST(GraphNoteTest, BlockWithoutShownEntryKeepsItsWidth)
{
    ChartRig rig;
    rig.fill({Series{"hidden", {1, 2, 3}, -1}});
    rig.graph.setNotePos(0);
    // The hidden series still counts as an entry, so the block is drawn although nothing is listed
    // in it.
    rig.graph.setNoteCount(1);
    rig.take();
    ASSERT_EQ(rig.graph.gfX_ManagementGraph(0, 1, 5, 1, 5, 2000, 2000, 22000, 2000, 22000, 16000, 2000, 16000, 0), 0);
    const auto blocks = chartrig::starting(rig.take(), "gsFillPolygon");
    ASSERT_EQ(blocks.size(), 1u) << "the white note block";
    for (double v : chartrig::numbers(blocks[0]))
        EXPECT_LT(std::fabs(v), 1e6);
    // One column of twelve characters, 4200 drawing units, is the width without any shown entry.
    EXPECT_DOUBLE_EQ(rig.graph.noteWidth(), 12 * 350.0);
}

TEST(GraphNoteTest, CountOfCalculatedLineNotes)
{
    ChartRig rig;
    rig.line(1, 10);
    rig.line(8, 5);
    rig.graph.setRangeVisible(3, true);
    EXPECT_EQ(rig.graph.gfGetNoteCountForCalLine(), 2) << "visible and read, with a note text";
    // Counting the lines does not store the result, which is why the charts hand it to
    // setNoteCount themselves.
    EXPECT_EQ(rig.graph.gfGetNoteCount(), 0);
}

} // namespace
