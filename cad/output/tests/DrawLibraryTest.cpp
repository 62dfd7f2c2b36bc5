#include "output/StoredDevices.h"
#include "output/mod_DrawLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace {

using cadoutput::RecordingDevice;

std::vector<std::string> pieces(int style, double unit, double x1, double y1, double x2, double y2,
                                const mod_DrawLibrary::VisibleArea* area = nullptr)
{
    RecordingDevice d;
    d.gsSetLineStyle(style);
    d.calls.clear();
    mod_DrawLibrary::gsDrawStyleLine(d, unit, x1, y1, x2, y2, area);
    std::vector<std::string> lines;
    for (const std::string& c : d.calls)
        if (c.rfind("gsLine", 0) == 0)
            lines.push_back(c);
    EXPECT_EQ(d.lineStyle(), style) << "the style comes back";
    return lines;
}

TEST(DrawStyleLineTest, PatternsFollowTheScaleAndStartAtTheSmallerX)
{
    struct Case
    {
        int style;
        double unit, x1, y1, x2, y2;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1, 100, 0, 0, 1000, 0, {"gsLine 0 0 200 0", "gsLine 300 0 500 0", "gsLine 600 0 800 0", "gsLine 900 0 1000 0"}},
        {1, 100, 1000, 0, 0, 0, {"gsLine 0 0 200 0", "gsLine 300 0 500 0", "gsLine 600 0 800 0", "gsLine 900 0 1000 0"}},
        {2, 100, 0, 0, 50, 0, {"gsLine 0 0 50 0"}},
        {1, 100, 0, 0, 0, 0, {"gsLine 0 0 0 0"}},
        {0, 100, 0, 0, 10, 5, {"gsLine 0 0 10 5"}},
        {2, 10, 0, 0, 0, 30, {"gsLine 0 30 0 20", "gsLine 0 10 0 0"}},
        {7, 100, 0, 0, 1000, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pieces(c.style, c.unit, c.x1, c.y1, c.x2, c.y2), c.expected) << c.style;
}

TEST(DrawStyleLineTest, LongLinesAreDashedToTheirEnd)
{
    // A dotted line of 5000 units at unit 1 has 2500 dashes; the last one
    // ends at the line's end (no stop after a thousand steps).
    const auto all = pieces(2, 1, 0, 0, 5000, 0);
    ASSERT_EQ(all.size(), 2500u);
    EXPECT_EQ(all.back(), "gsLine 4998 0 4999 0");
    // Only the visible part is cut, in the phase of the whole line.
    const mod_DrawLibrary::VisibleArea area{4000, -10, 4010, 10};
    const auto visible = pieces(2, 1, 0, 0, 1e9, 0, &area);
    ASSERT_FALSE(visible.empty());
    EXPECT_LE(visible.size(), 8u);
    EXPECT_EQ(visible.front(), "gsLine 4000 0 4001 0");
}

// The dashes of a path of many short chords (a circle or an arc as the
// output draws it): one pattern runs along the whole path from its first
// point, so the chords joined give the dashes of one long line.
TEST(DrawStyleLineTest, PathsOfShortChordsKeepOnePattern)
{
    struct Case
    {
        const char* name;
        double from, to;
        std::vector<std::array<double, 2>> dashes; // along x, merged across chords
    };
    const Case cases[] = {
        {"left to right", 0, 1000, {{0, 200}, {300, 500}, {600, 800}, {900, 1000}}},
        {"right to left", 1000, 0, {{1000, 800}, {700, 500}, {400, 200}, {100, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<double> x, y;
        for (int i = 0; i <= 100; ++i) {
            x.push_back(c.from + (c.to - c.from) * i / 100);
            y.push_back(0);
        }
        RecordingDevice d;
        d.gsSetLineStyle(1);
        d.calls.clear();
        mod_DrawLibrary::gsDrawStylePath(d, 100, x, y);
        EXPECT_EQ(d.lineStyle(), 1) << "the style comes back";
        std::vector<std::array<double, 2>> merged;
        for (const std::string& call : d.calls) {
            double x1, y1, x2, y2;
            if (std::sscanf(call.c_str(), "gsLine %lf %lf %lf %lf", &x1, &y1, &x2, &y2) != 4)
                continue;
            if (!merged.empty() && std::abs(merged.back()[1] - x1) < 1e-6)
                merged.back()[1] = x2;
            else
                merged.push_back({x1, x2});
        }
        ASSERT_EQ(merged.size(), c.dashes.size()) << c.name;
        for (std::size_t i = 0; i < merged.size(); ++i) {
            EXPECT_NEAR(merged[i][0], c.dashes[i][0], 1e-6) << c.name << " dash " << i;
            EXPECT_NEAR(merged[i][1], c.dashes[i][1], 1e-6) << c.name << " dash " << i;
        }
    }
}

} // namespace
