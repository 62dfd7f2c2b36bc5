// The rules of the pile driving sheet as tables: the allowed eccentricity of
// a diameter, the eccentricity of two differences, its direction text and
// the tolerance test.

#include "sheets/river_bridge_pile/A230/modA230Check.h"

#include <gtest/gtest.h>

namespace {

// The quarter is cut down to a whole number, not rounded: 399 / 4 is 99.75 and gives 99. From 400
// upwards the cap of 100 holds, and a diameter under 4 allows nothing.
TEST(A230Rules, AllowedEccentricityIsAQuarterOfTheDiameterAtMost100)
{
    const struct
    {
        double diameter;
        long allowed;
    } cases[] = {{400, 100}, {401, 100}, {600, 100}, {399, 99}, {250, 62}, {20, 5},
                 {16, 4},    {3, 0},     {0, 0},     {2.5, 0},  {17.5, 4}, {18.5, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(modA230Check::gfGetHensinKikaku(c.diameter), c.allowed) << c.diameter;
}

TEST(A230Rules, EccentricityIsTheDistanceOfWholeDifferences)
{
    const struct
    {
        double a, b;
        const char* amount;
    } cases[] = {{3, 4, "5"},   {-3, 4, "5"},  {1, 1, "1"},     {2, 3, "4"},   {0, 0, "0"},
                 {0, -7, "7"},  {2.5, 0, "2"}, {3.5, 0, "4"},   {-0.5, 0, "0"}, {100, 100, "141"}};
    for (const auto& c : cases)
        EXPECT_EQ(modA230Check::gfCalcHensinRyo(c.a, c.b), c.amount) << c.a << "," << c.b;
}

// A negative a is 上流 and a positive one 下流; a positive b is 右側へ and a negative one 左側へ. A zero
// drops its part together with the comma.
TEST(A230Rules, DirectionNamesTheFlowThenTheSide)
{
    const struct
    {
        double a, b;
        const char* text;
    } cases[] = {{-5, 3, "上流,右側へ"}, {0, -2, "左側へ"}, {4, 0, "下流"},
                 {0, 0, ""},             {-3, 4, "上流,右側へ"}, {7, -1, "下流,左側へ"}};
    for (const auto& c : cases)
        EXPECT_EQ(modA230Check::gfGetHensinHoukou(c.a, c.b), c.text) << c.a << "," << c.b;
}

// An empty text on either side fails, even an empty measurement that would pass if it were read as
// 0. An allowance of 4.6 accepts 5, as it would once rounded to a whole number.
TEST(A230Rules, EqualIsWithinOneMoreIsNot)
{
    const struct
    {
        const char* allowed;
        const char* measured;
        bool within;
    } cases[] = {{"5", "5", true},  {"5", "6", false}, {"100", "99", true}, {"", "5", false},
                 {"5", "", false},  {"4", "5", false}, {"4.6", "5", true}, {"abc", "1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(modA230Check::gfCheckKikakuA230(c.allowed, c.measured), c.within)
            << c.allowed << " / " << c.measured;
}

} // namespace
