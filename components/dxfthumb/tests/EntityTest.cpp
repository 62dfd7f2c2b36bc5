// Drawing of single entity records, in drawing coordinates.

#include <gtest/gtest.h>

#include <chrono>

#include "TestSupport.h"
#include "dxfthumb/modDXFEntities.h"
#include "dxfthumb/modDXFObtain.h"
#include "geometry/mod_Geometry2D.h"
#include "vb/Error.h"

using namespace testing_dxf;
using namespace modDXFMain;
using dxfthumb::RecordingPicture;

namespace {

// A record built from pairs the way the reader builds it.
DxfGroupRecord recordOf(const Pairs& pairs)
{
    DxfGroupRecord r;
    for (const auto& [code, value] : pairs)
        modDXFObtain::gsSetGroupValue(std::stoi(code), value, r);
    return r;
}

struct Drawn
{
    RecordingPicture pic;
    DxfExtents ext;
    std::vector<Seg> lines;
};

std::unique_ptr<Drawn> draw(const Pairs& pairs, const DxfBlockTable& blocks = {})
{
    auto d = std::make_unique<Drawn>();
    // A scale with y up keeps picture and drawing numbers apart.
    d->pic.Scale(-500, -500, 500, 500);
    DxfGroupRecord r = recordOf(pairs);
    modDXFEntities::gfDrawEntity(blocks, r, d->ext, d->pic);
    d->lines = drawingLines(d->pic);
    return d;
}

TEST(Entity, Circle)
{
    auto d = draw({{"0", "CIRCLE"}, {"10", "0"}, {"20", "0"}, {"40", "10"}});
    // 72 lines through 0, 5, ..., 360 degrees and a closing line of length 0.
    ASSERT_EQ(d->lines.size(), 73u);
    for (int k = 0; k < 72; ++k) {
        const double a = k * 5 * mod_Geometry2D::kPi / 180, b = (k + 1) * 5 * mod_Geometry2D::kPi / 180;
        ASSERT_TRUE(hasLine({d->lines[k]}, 10 * std::cos(a), 10 * std::sin(a), 10 * std::cos(b),
                            10 * std::sin(b), 1e-9))
            << k;
    }
    EXPECT_NEAR(d->lines[72].x1, d->lines[72].x2, 1e-12);
    EXPECT_EQ(d->ext.minX, -10);
    EXPECT_EQ(d->ext.maxX, 10);
    EXPECT_EQ(d->ext.minY, -10);
    EXPECT_EQ(d->ext.maxY, 10);
}

TEST(Entity, ArcThroughZero)
{
    auto d = draw({{"0", "ARC"}, {"10", "0"}, {"20", "0"}, {"40", "10"}, {"50", "350"}, {"51", "10"}});
    auto at = [](double deg) {
        const double t = deg * mod_Geometry2D::kPi / 180;
        return std::pair{10 * std::cos(t), 10 * std::sin(t)};
    };
    auto [x0, y0] = at(-10);
    auto [x1, y1] = at(-5);
    auto [x4, y4] = at(10);
    ASSERT_GE(d->lines.size(), 4u);
    EXPECT_TRUE(hasLine({d->lines.front()}, x0, y0, x1, y1, 1e-9));
    EXPECT_TRUE(hasLine(d->lines, at(5).first, at(5).second, x4, y4, 1e-9));
    // Extents sampled from 350 to 360 and 0 to 10 degrees.
    EXPECT_NEAR(d->ext.maxX, 10, 1e-9);
    EXPECT_NEAR(d->ext.minX,
                std::min(10 * std::cos(10 * 3.14159264 / 180), 10 * std::cos(350 * 3.14159264 / 180)),
                1e-12);
    EXPECT_NEAR(d->ext.maxY, 10 * std::sin(10 * 3.14159264 / 180), 1e-12);
    EXPECT_NEAR(d->ext.minY, 10 * std::sin(350 * 3.14159264 / 180), 1e-12);
}

// An arc whose ends meet (equal, or whole turns apart, however far below
// zero or past a turn) is the whole circle, as every other view draws it: the
// 73 lines of a circle and the circle's bounding square as extents (it was a
// dot where the ends meet, and the tile fitted to that dot).
TEST(Entity, ArcsWhoseEndsMeetAreTheWholeCircle)
{
    struct Row { const char* start; const char* end; };
    const std::vector<Row> rows = {
        {"0", "0"},   {"360", "360"}, {"-360", "0"},  {"0", "360"},  {"30", "30"},
        {"10", "370"}, {"-90", "270"}, {"400", "40"}, {"10", "1090"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.start) + " to " + row.end);
        auto d = draw({{"0", "ARC"}, {"10", "5"}, {"20", "-3"}, {"40", "10"}, {"50", row.start}, {"51", row.end}});
        ASSERT_EQ(d->lines.size(), 73u);
        for (int k = 0; k < 72; k += 18) {
            const double a = k * 5 * mod_Geometry2D::kPi / 180, b = (k + 1) * 5 * mod_Geometry2D::kPi / 180;
            EXPECT_TRUE(hasLine({d->lines[k]}, 5 + 10 * std::cos(a), -3 + 10 * std::sin(a),
                                5 + 10 * std::cos(b), -3 + 10 * std::sin(b), 1e-9))
                << k;
        }
        EXPECT_EQ(d->ext.minX, -5);
        EXPECT_EQ(d->ext.maxX, 15);
        EXPECT_EQ(d->ext.minY, -13);
        EXPECT_EQ(d->ext.maxY, 7);
    }
}

// Ends close to each other but apart stay a short arc, never the circle.
TEST(Entity, ArcsOfASmallSpanStayShort)
{
    auto d = draw({{"0", "ARC"}, {"10", "0"}, {"20", "0"}, {"40", "10"}, {"50", "30"}, {"51", "31"}});
    EXPECT_LE(d->lines.size(), 2u);
    const double u = 30 * 3.14159264 / 180, v = 31 * 3.14159264 / 180;
    EXPECT_NEAR(d->ext.minX, 10 * std::cos(v), 1e-9);
    EXPECT_NEAR(d->ext.maxX, 10 * std::cos(u), 1e-9);
    EXPECT_NEAR(d->ext.minY, 10 * std::sin(u), 1e-9);
    EXPECT_NEAR(d->ext.maxY, 10 * std::sin(v), 1e-9);
}

// Damaged angles used to make the drawing or the extent sampling run for a
// very long time; both are bounded now.
TEST(Entity, HugeArcAnglesAreBounded)
{
    struct Row { const char* name; const char* radius; const char* start; const char* end; };
    const std::vector<Row> rows = {
        {"huge end", "5", "0.5", "1e15"},
        {"huge start", "5", "1e15", "3"},
        {"zero radius keeps angles", "0", "0.5", "1e15"},
        {"zero radius, beyond step size", "0", "1e17", "2e17"},
        {"both negative and huge", "5", "-1e300", "-1e299"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto t0 = std::chrono::steady_clock::now();
        auto d = draw({{"0", "ARC"}, {"10", "0"}, {"20", "0"}, {"40", row.radius},
                       {"50", row.start}, {"51", row.end}});
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(ms, 200);
        EXPECT_LE(d->lines.size(), 400u);
    }
}

TEST(Entity, Ellipses)
{
    // Start 0 and end 2 pi: the whole ellipse.
    auto whole = draw({{"0", "ELLIPSE"}, {"10", "0"}, {"20", "0"}, {"11", "20"}, {"21", "0"},
                       {"40", "0.5"}, {"41", "0"}, {"42", "6.283185307179586"}});
    EXPECT_EQ(whole->lines.size(), 73u);
    EXPECT_TRUE(hasLine(whole->lines, 20, 0, 20 * std::cos(5 * mod_Geometry2D::kPi / 180),
                        10 * std::sin(5 * mod_Geometry2D::kPi / 180), 1e-9));
    // Ellipses do not widen the extents.
    EXPECT_EQ(whole->ext.maxX, -1e20);

    // Major axis (0, 50), ratio 0.5 at (100, 100): upright, half-lengths 50 and 25.
    auto upright = draw({{"0", "ELLIPSE"}, {"10", "100"}, {"20", "100"}, {"11", "0"}, {"21", "50"},
                         {"40", "0.5"}, {"41", "0"}, {"42", "6.283185307179586"}});
    double top = -1e9, right = -1e9;
    for (const Seg& s : upright->lines) {
        top = std::max(top, s.y1);
        right = std::max(right, s.x1);
    }
    EXPECT_NEAR(top, 150, 1e-9);
    EXPECT_NEAR(right, 125, 1e-9);
}

TEST(Entity, Polylines)
{
    struct Row { const char* name; const char* flags; size_t lines; bool closed; };
    const std::vector<Row> rows = {
        {"closed", "1", 4, true},
        {"closed 3-D mesh flag", "32", 4, true},
        {"closed with other bits", "129", 3, false},
        {"open", "0", 3, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto d = draw({{"0", "LWPOLYLINE"}, {"70", row.flags}, {"10", "0"}, {"20", "0"},
                       {"10", "10"}, {"20", "0"}, {"10", "10"}, {"20", "10"}, {"10", "0"}, {"20", "10"}});
        EXPECT_EQ(d->lines.size(), row.lines);
        EXPECT_EQ(hasLine(d->lines, 0, 10, 0, 0), row.closed);
        EXPECT_EQ(d->ext.maxX, 10);
    }
    // One point, or a closed one without points, draws nothing.
    EXPECT_TRUE(draw({{"0", "LWPOLYLINE"}, {"10", "3"}, {"20", "3"}})->lines.empty());
    EXPECT_TRUE(draw({{"0", "LWPOLYLINE"}, {"70", "1"}})->lines.empty());
}

TEST(Entity, TextBox)
{
    auto d = draw({{"0", "TEXT"}, {"10", "10"}, {"20", "20"}, {"40", "2.5"}, {"1", "ABC"}, {"50", "45"}});
    ASSERT_EQ(d->lines.size(), 4u);
    EXPECT_TRUE(hasLine(d->lines, 10, 20, 17.5, 20));
    EXPECT_TRUE(hasLine(d->lines, 17.5, 20, 17.5, 22.5));
    EXPECT_TRUE(hasLine(d->lines, 17.5, 22.5, 10, 22.5));
    EXPECT_TRUE(hasLine(d->lines, 10, 22.5, 10, 20));
    EXPECT_EQ(d->ext.maxX, -1e20);

    // Double-byte characters count one each; a width factor stretches.
    auto jp = draw({{"0", "TEXT"}, {"10", "0"}, {"20", "0"}, {"40", "2"}, {"41", "0.5"},
                    {"1", "\x91\xaa\x93\x5f"}}); // 測点 in CP932
    EXPECT_TRUE(hasLine(jp->lines, 0, 0, 2, 0));
    // An empty text draws nothing, even without its point.
    EXPECT_TRUE(draw({{"0", "TEXT"}, {"40", "2"}})->lines.empty());
}

DxfBlockTable blockWith(const Pairs& entity, double baseX, double baseY, const char* name = "B")
{
    DxfBlockTable t;
    DxfBlockRecord b;
    b.name = name;
    b.headerTaken = true;
    b.baseX = baseX;
    b.baseY = baseY;
    b.entities.push_back(recordOf(entity));
    t.blocks.push_back(b);
    return t;
}

TEST(Entity, InsertMovesBlockEntities)
{
    // Base (5, 5), inserted at (100, 0) turned 90 degrees: (6, 5) lands at (100, 1).
    auto blocks = blockWith({{"0", "POINT"}, {"10", "6"}, {"20", "5"}}, 5, 5);
    auto d = draw({{"0", "INSERT"}, {"2", "B"}, {"10", "100"}, {"20", "0"}, {"50", "90"}}, blocks);
    ASSERT_EQ(d->pic.primitives().size(), 1u);
    EXPECT_NEAR(d->ext.maxX, 100, 1e-8);
    EXPECT_NEAR(d->ext.maxY, 1, 1e-8);

    // Scales stretch the points but not a circle's radius; 0 scales count as 1.
    auto circle = blockWith({{"0", "CIRCLE"}, {"10", "1"}, {"20", "0"}, {"40", "1"}}, 0, 0);
    auto c = draw({{"0", "INSERT"}, {"2", "B"}, {"10", "0"}, {"20", "0"}, {"41", "3"}}, circle);
    EXPECT_NEAR(c->ext.minX, 2, 1e-12);
    EXPECT_NEAR(c->ext.maxX, 4, 1e-12);

    // An arc turns with the block.
    auto arc = blockWith({{"0", "ARC"}, {"10", "0"}, {"20", "0"}, {"40", "1"}, {"50", "0"}, {"51", "10"}}, 0, 0);
    auto a = draw({{"0", "INSERT"}, {"2", "B"}, {"10", "0"}, {"20", "0"}, {"50", "90"}}, arc);
    EXPECT_NEAR(a->ext.maxY, 1, 1e-6);
    EXPECT_NEAR(a->ext.minX, std::cos(100 * 3.14159264 / 180), 1e-6);

    // A name no block has, and a reference inside a block, draw nothing.
    EXPECT_TRUE(draw({{"0", "INSERT"}, {"2", "X"}, {"10", "0"}, {"20", "0"}}, blocks)->lines.empty());
    auto nested = blockWith({{"0", "INSERT"}, {"2", "B"}, {"10", "0"}, {"20", "0"}}, 0, 0);
    EXPECT_TRUE(draw({{"0", "INSERT"}, {"2", "B"}, {"10", "0"}, {"20", "0"}}, nested)
                    ->pic.primitives().empty());
}

TEST(Entity, MissingPointsAreSubscriptErrors)
{
    const std::vector<Pairs> rows = {
        {{"0", "LINE"}, {"10", "0"}, {"20", "0"}},
        {{"0", "POINT"}},
        {{"0", "CIRCLE"}, {"40", "1"}},
        {{"0", "ARC"}, {"40", "1"}},
        {{"0", "ELLIPSE"}, {"10", "0"}, {"20", "0"}},
        {{"0", "TEXT"}, {"1", "A"}},
        {{"0", "INSERT"}, {"2", "B"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0].second);
        try {
            draw(row);
            ADD_FAILURE() << "no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::ErrSubscript);
        }
    }
    // Unknown kinds draw nothing and need nothing.
    EXPECT_TRUE(draw({{"0", "SOLID"}})->pic.primitives().empty());
    EXPECT_TRUE(draw({{"0", "line"}, {"10", "0"}, {"20", "0"}, {"11", "1"}, {"21", "1"}})
                    ->pic.primitives().empty());
}

TEST(Entity, GroupDispatch)
{
    // A value that does not convert is dropped; a group 10 still adds its point.
    auto r = recordOf({{"0", "LINE"}, {"20", "7"}, {"10", "x"}, {"20", "y"}, {"11", "2"}, {"21", "3"},
                       {"40", "abc"}, {"70", "70000"}, {"71", "2.5"}, {"6", "CENTER2"}, {"1", "T"},
                       {"2", "N"}, {"0", "VERTEX"}, {"62", "5"}, {"999", "x"}});
    EXPECT_EQ(r.entityType, "LINE");
    ASSERT_EQ(r.pointCount, 2);
    EXPECT_EQ(r.X(1), 0);
    EXPECT_EQ(r.Y(1), 0);
    EXPECT_EQ(r.X(2), 2);
    EXPECT_EQ(r.Y(2), 3);
    EXPECT_EQ(r.real40[0], 0);
    EXPECT_EQ(r.int70[0], 0);
    EXPECT_EQ(r.int70[1], 2);
    EXPECT_EQ(r.penStyle, 3);
    EXPECT_EQ(r.text, "T");
    EXPECT_EQ(r.name, "N");
}

} // namespace
