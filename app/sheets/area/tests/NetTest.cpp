// The triangle net alone: Heron's area, solving and laying out triangles
// against their neighbours, fitting the net into its frame, the report font
// sizes and the attachment codes; drawn through a recording canvas.

#include "sheets/area/A200/modA200.h"
#include "sheets/area/mod_Mensuration.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

using namespace mod_Mensuration;

namespace {

// The area comes from gfCalcHeronArea itself, so sides that form no triangle carry its -1 here, as
// tri(0, 0, 0) does further down. Empty attachment texts mean that the row names no neighbour
// side.
HeronTriangle tri(double a, double b, double c, const char* opposite = "", const char* self = "",
                  const char* point = "")
{
    HeronTriangle t;
    t.辺a = a;
    t.辺b = b;
    t.辺c = c;
    t.面積 = modA200::gfCalcHeronArea(a, b, c);
    t.接辺対 = opposite;
    t.接辺自 = self;
    t.接点 = point;
    return t;
}

void load(Net& net, const std::vector<HeronTriangle>& rows)
{
    // buildNet asks for rows counted from 1, while the vector counts from 0. GridRow must be set
    // after the copy, which overwrites the whole triangle. Returning true keeps the row.
    buildNet(net, long(rows.size()), [&](long r, HeronTriangle& t) {
        t = rows[std::size_t(r - 1)];
        t.GridRow = r;
        return true;
    });
}

struct XY
{
    double x, y;
};

// Pt is counted from 1. Only as many vertices are compared as the list holds, so a case that gives
// two points leaves the third unchecked.
void expectVertices(const HeronTriangle& t, std::initializer_list<XY> pts, const char* what)
{
    int k = 1;
    for (const XY& p : pts) {
        EXPECT_NEAR(t.Pt[std::size_t(k)].x, p.x, 1e-9) << what << " vertex " << k;
        EXPECT_NEAR(t.Pt[std::size_t(k)].y, p.y, 1e-9) << what << " vertex " << k;
        ++k;
    }
}

TEST(HeronArea, FollowsTheContract)
{
    // With s as half the perimeter, 3, 4, 5 gives 6·3·2·1 = 36 and 1, 1, 1 gives 1.5·0.5³ =
    // 0.1875, each plus 0.0003 under the root. A flat triangle has a product of 0, so that term
    // alone would yield about 0.017; the expected -1 shows that it must be refused first. Sides of
    // 1e200 overflow the product to infinity and must also give -1.
    const struct
    {
        const char* name;
        double a, b, c, area;
    } cases[] = {
        {"right triangle", 3, 4, 5, std::sqrt(36.0003)},
        {"equilateral", 1, 1, 1, std::sqrt(0.1875 + 0.0003)},
        {"flat: a + b = c", 1, 2, 3, -1},
        {"a side of 0", 0, 4, 5, -1},
        {"a negative side", -3, 4, 5, -1},
        {"overflow", 1e200, 1e200, 1e200, -1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(modA200::gfCalcHeronArea(c.a, c.b, c.c), c.area, 1e-12) << c.name;
    // Written-out results pin the added term: without it these would be 6 and 0.433013, both
    // outside the tolerance of 1e-6.
    EXPECT_NEAR(modA200::gfCalcHeronArea(3, 4, 5), 6.000025, 1e-6);
    EXPECT_NEAR(modA200::gfCalcHeronArea(1, 1, 1), 0.433359, 1e-6);
}

TEST(NetLayout, LaysEachTriangleAgainstItsNeighbour)
{
    // The first triangle has side a from (0, 0) to (3, 0), b up to (3, 4) and c back. A neighbour
    // runs along the shared side the other way, so its own side a starts at (3, 0). When the
    // lengths differ, the point decides which end is shared: a side of 2 covers x = 3 to 1 at 終点,
    // but 2 to 0 at 始点. Equal sides give the same place for both.
    const struct
    {
        const char* name;
        std::vector<HeronTriangle> rows;
        std::initializer_list<XY> second;
    } cases[] = {
        {"A on A, end point",
         {tri(3, 4, 5), tri(3, 4, 5, "A", "A", "終点")},
         {{3, 0}, {0, 0}, {0, -4}}},
        {"A on A, start point (equal sides)",
         {tri(3, 4, 5), tri(3, 4, 5, "A", "A", "始点")},
         {{3, 0}, {0, 0}, {0, -4}}},
        {"shorter side at the end point",
         {tri(3, 4, 5), tri(2, 4, 5, "A", "A", "終点")},
         {{3, 0}, {1, 0}}},
        {"shorter side at the start point",
         {tri(3, 4, 5), tri(2, 4, 5, "A", "A", "始点")},
         {{2, 0}, {0, 0}}},
        {"no neighbour side: laid on side a, covering it",
         {tri(3, 4, 5), tri(3, 4, 5)},
         {{0, 0}, {3, 0}, {3, 4}}},
    };
    for (const auto& c : cases) {
        Net net;
        load(net, c.rows);
        mfLayoutNet(net, 1, net.n);
        expectVertices(net.t[1], {{0, 0}, {3, 0}, {3, 4}}, c.name);
        expectVertices(net.t[2], c.second, c.name);
    }
}

// A triangle laid on the side its neighbour was laid on lands on the far
// side of that one line, back where the triangle before lay: a page of equal
// triangles all laid side B on side B folds onto two places.
TEST(NetLayout, TheSameSideTwiceFoldsBackOntoTheTriangleBefore)
{
    Net net;
    load(net, {tri(3, 4, 5), tri(3, 4, 5, "B", "B", "終点"), tri(3, 4, 5, "B", "B", "終点"),
               tri(3, 4, 5, "B", "B", "終点")});
    mfLayoutNet(net, 1, net.n);
    // Side b runs from vertex 2 to vertex 3 and is laid in the opposite direction, so (3, 0) to
    // (3, 4) becomes (3, 4) to (3, 0). Vertex 1 thereby goes from (0, 0) to (6, 4), a half turn
    // about (3, 2).
    expectVertices(net.t[2], {{6, 4}, {3, 4}, {3, 0}}, "the mirror across side B");
    expectVertices(net.t[3], {{0, 0}, {3, 0}, {3, 4}}, "back on the first");
    expectVertices(net.t[4], {{6, 4}, {3, 4}, {3, 0}}, "back on the second");
}

TEST(NetLayout, ShoelaceTotalIsTheSumOfTheAreas)
{
    // A fan of triangles laid on each other's sides B and C in turn: the
    // placed triangles keep their own areas, so their signed total is the
    // sum of Heron's areas without the 0.0003 term.
    Net net;
    std::vector<HeronTriangle> rows{tri(3, 4, 5)};
    // Side a grows from 4.0 to 4.5 and in no row equals the side it is laid on (5, 4.5 or 3). The
    // six rows pair both neighbour sides with both points.
    for (int i = 0; i < 6; ++i)
        rows.push_back(tri(4 + i * 0.1, 3, 4.5, i % 2 ? "B" : "C", "A", i % 3 ? "終点" : "始点"));
    load(net, rows);
    const double total = mfLayoutNet(net, 1, net.n);
    double sum = 0;
    for (const auto& r : rows) {
        const double s = (r.辺a + r.辺b + r.辺c) / 2;
        sum += std::sqrt(s * (s - r.辺a) * (s - r.辺b) * (s - r.辺c));
    }
    // Seven rows allow an error of 7e-9. The 0.0003 term adds about 2.5e-5 to the first triangle
    // alone, so the stored 面積 could not serve as the expected sum. A triangle placed with its
    // vertices turning the other way would be subtracted and show up here.
    EXPECT_NEAR(total, sum, 1e-9 * double(rows.size()));
}

TEST(NetFit, WidensTheBoxToTheFrame)
{
    // The box is 4.5 wide and 6 high. A square frame needs a width of 6, so the missing 1.5 is
    // split evenly: 0.75 goes to each side and the height stays. The corners are changed in place.
    double x1 = -0.75, y1 = -1, x2 = 3.75, y2 = 5;
    msFitAspect(1000, 1000, x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x1, -1.5);
    EXPECT_DOUBLE_EQ(y1, -1);
    EXPECT_DOUBLE_EQ(x2, 4.5);
    EXPECT_DOUBLE_EQ(y2, 5);
    double a = 0, b = 0, c = 4, d = 0;
    msFitAspect(1000, 500, a, b, c, d);
    EXPECT_DOUBLE_EQ(d, 0) << "a box of no height is left as it is";
}

TEST(NetText, ReportFontSizeFollowsThePerimeter)
{
    const mod_DrawText::ScreenMetrics m{15360, 11520, 15, 15};
    mod_DrawText::setScreen(&m);
    // On this screen the results fit the perimeter divided by 135: 1440 gives 10.67, 600 gives
    // 4.44 and 1215 gives exactly 9, which must not drop a step when it is cut.
    EXPECT_DOUBLE_EQ(mod_DrawText::reportFontSize(1440), 10) << "10.67 is cut to 10";
    EXPECT_DOUBLE_EQ(mod_DrawText::reportFontSize(600), 7) << "4.4 is raised to 7";
    EXPECT_NEAR(mod_DrawText::reportFontSize(1215), 9, 1e-12);
    // The screen setting outlasts the call and m is local to this test, so it is put back here.
    // The checks above are EXPECT, so a failed one still reaches this line.
    mod_DrawText::setScreen(nullptr);
}

TEST(NetText, CentroidIsTheMeanOfTheVertices)
{
    const auto c = mod_DrawText::centroid({0, 0}, {3, 0}, {3, 4});
    EXPECT_NEAR(c.x, 2, 1e-7);
    EXPECT_NEAR(c.y, 4.0 / 3, 1e-7);
    // The medians of points on one line all lie on that line and have no single crossing, so a
    // centroid found by intersecting them would fail here. The mean still gives (0 + 1 + 2) / 3 =
    // 1.
    const auto line = mod_DrawText::centroid({0, 0}, {1, 0}, {2, 0});
    EXPECT_NEAR(line.x, 1, 1e-7) << "points on one line";
}

TEST(Attachment, CodesAndTextsAgree)
{
    // The code is 6 × the neighbour's side + 3 for 始点 + the own side, with A, B, C as 0, 1, 2. So
    // B, C, 始点 is 6 + 3 + 2 = 11, and C, C, 始点 is the highest at 17.
    const struct
    {
        Attachment a;
        long code;
    } cases[] = {
        {{"A", "A", "終点"}, 0}, {{"A", "A", "始点"}, 3},  {{"A", "C", "始点"}, 5},
        {{"B", "A", "終点"}, 6}, {{"B", "C", "始点"}, 11}, {{"C", "C", "始点"}, 17},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mfEncodeHeronType(c.a), c.code) << c.code;
        EXPECT_EQ(mfDecodeHeronType(c.code), c.a) << c.code;
    }
    // Such texts do not survive a round trip: they encode to 0, which decodes to A, A, 終点. Code 18
    // is 6 × 3, one past side C, and so decodes to an empty neighbour side.
    EXPECT_EQ(mfEncodeHeronType({"", "x", ""}), 0) << "other texts count as 0";
    EXPECT_EQ(mfDecodeHeronType(18), (Attachment{"", "A", "終点"}));
}

// Records what reaches a canvas, one line per call.
class RecordingCanvas : public area::NetCanvas
{
public:
    explicit RecordingCanvas(bool picture) : m_picture(picture) {}
    bool isPicture() const override { return m_picture; }
    void Cls() override { log.push_back("Cls"); }
    // The box is kept as well as logged, because ScaleTop, ScaleWidth and ScaleHeight must answer
    // with the box last set.
    void Scale(double x1, double y1, double x2, double y2) override
    {
        m_top = y1;
        m_width = x2 - x1;
        m_height = y2 - y1;
        log.push_back(text("Scale", x1, y1, x2, y2));
    }
    double ScaleTop() const override { return m_top; }
    double ScaleWidth() const override { return m_width; }
    double ScaleHeight() const override { return m_height; }
    // The width gets no log entry of its own, which would shift the indexes the tests use; it
    // appears as the "w" suffix of the lines drawn after it.
    void setDrawWidth(int w) override { width = w; }
    void Print(const std::string& t) override { log.push_back("Print " + t); }
    void Line(double x1, double y1, double x2, double y2, long colour) override
    {
        log.push_back(text("Line", x1, y1, x2, y2) + " " + std::to_string(colour) + " w" +
                      std::to_string(width));
    }
    double widthTwips() const override { return 1500; }
    double heightTwips() const override { return 1500; }
    void DrawLine(double x1, double y1, double x2, double y2) override
    {
        log.push_back(text("DrawLine", x1, y1, x2, y2));
    }
    void DrawText(const std::string& t, double, double, double, double) override
    {
        log.push_back("DrawText " + t);
    }
    // A stream's default format keeps six significant digits and drops trailing zeros, so 4.5 is
    // logged as "4.5" and tiny rounding errors do not upset the string comparisons.
    static std::string text(const char* op, double a, double b, double c, double d)
    {
        std::ostringstream s;
        s << op << ' ' << a << ' ' << b << ' ' << c << ' ' << d;
        return s.str();
    }
    std::vector<std::string> log;
    int width = 1;

private:
    bool m_picture;
    double m_top = 0, m_width = 1, m_height = 1;
};

TEST(NetDraw, OneTriangleOnASquarePicture)
{
    Net net;
    load(net, {tri(3, 4, 5)});
    net.t[1].位置 = "7";
    mfLayoutNet(net, 1, 1);
    RecordingCanvas c(true);
    msDrawNetOnPicture(net, c, 0, 1, 1, 0);
    ASSERT_GE(c.log.size(), 5u);
    EXPECT_EQ(c.log[0], "Cls");
    // The triangle is 4 high with 1 left free above and below, which makes the box 6 high. The
    // canvas is square, so the width also becomes 6, centred on the triangle's middle at x = 1.5.
    EXPECT_EQ(c.log[1], "Scale -1.5 -1 4.5 5");
    // y flipped inside the box: 2·top + height − y = 4 − y.
    EXPECT_EQ(c.log[2], "Line 3 0 0 4 0 w1") << "side c from vertex 3 to vertex 1";
    EXPECT_EQ(c.log[3], "Line 0 4 3 4 0 w1");
    EXPECT_EQ(c.log[4], "Line 3 4 3 0 0 w1");
    EXPECT_EQ(c.log.back(), "Print 7");
}

TEST(NetDraw, TargetSidesAreColouredLetteredAndOneIsWide)
{
    Net net;
    load(net, {tri(3, 4, 5), tri(3, 4, 5, "A", "A", "終点")});
    mfLayoutNet(net, 1, 2);
    RecordingCanvas c(true);
    msDrawNetOnPicture(net, c, 4, 1, 1, 1);
    const std::vector<std::string> want = {"Print C", "Line", "Print A", "Line", "Print B", "Line"};
    std::vector<std::string> got;
    // Only prints of a single character count, "Print " plus one letter being 7 long, and lines
    // are cut down to their name. Cls and Scale drop out. Three lines are expected although the
    // net holds two triangles, so just one of them may be drawn.
    for (const auto& l : c.log)
        if (l.rfind("Print", 0) == 0 && l.size() == 7)
            got.push_back(l);
        else if (l.rfind("Line", 0) == 0)
            got.push_back("Line");
    EXPECT_EQ(got, want);
    // Entries 0 and 1 are Cls and Scale, and then each letter precedes its line, which puts the
    // lines at 3, 5 and 7. The colours hold red in the lowest byte: 255 is red, 255·256 = 65280
    // green and 255·65536 = 16711680 blue.
    EXPECT_NE(c.log[3].find(" 16711680 w1"), std::string::npos) << c.log[3] << ": side c blue";
    EXPECT_NE(c.log[5].find(" 255 w1"), std::string::npos) << c.log[5] << ": side a red";
    EXPECT_NE(c.log[7].find(" 65280 w3"), std::string::npos) << c.log[7] << ": side b green, wide";
}

TEST(NetDraw, ReportLeavesHiddenTrianglesOutAndRoundsToTwips)
{
    Net net;
    load(net, {tri(3, 4, 5), tri(3, 4, 5, "A", "A", "終点")});
    // This must follow load, which overwrites the whole triangle.
    net.t[2].Hidden = true;
    mfLayoutNet(net, 1, 2);
    RecordingCanvas c(false);
    HeronDrawRecord r;
    r.canvas = &c;
    r.left = 1000;
    r.top = 2000;
    r.right = 1900;
    r.bottom = 2900;
    msDrawNet(net, r, 0, 1, 2, 0);
    int lines = 0;
    for (const auto& l : c.log)
        if (l.rfind("DrawLine", 0) == 0) {
            ++lines;
            double x1, y1, x2, y2;
            // The 9 characters skipped are "DrawLine" and its space. The frame's coordinates stay
            // below six digits, so whole twips come back from the text exactly.
            std::istringstream s(l.substr(9));
            s >> x1 >> y1 >> x2 >> y2;
            for (double v : {x1, y1, x2, y2})
                EXPECT_EQ(v, std::nearbyint(v)) << l;
            EXPECT_GE(x1, 1000);
            EXPECT_LE(x1, 1900);
        }
    EXPECT_EQ(lines, 3) << "the hidden triangle is not printed";
    EXPECT_EQ(c.log.front().rfind("DrawLine", 0), 0u) << "a report page is never cleared";
}

TEST(NetDraw, NothingButTheClearingForAFlatOrEmptyNet)
{
    Net net;
    load(net, {tri(3, 4, 5)});
    mfLayoutNet(net, 1, 1);
    RecordingCanvas single(true);
    // The same triangle is drawn in full when the last argument is 0, as in
    // OneTriangleOnASquarePicture; with 1 nothing may follow the clearing.
    msDrawNetOnPicture(net, single, 0, 1, 1, 1);
    EXPECT_EQ(single.log, std::vector<std::string>{"Cls"}) << "the first triangle's own picture";
    Net flat;
    // Three sides of 0 leave no extent to scale a box to. The clearing must still happen, or the
    // previous picture would stay on screen.
    load(flat, {tri(0, 0, 0)});
    mfLayoutNet(flat, 1, 1);
    RecordingCanvas c(true);
    msDrawNetOnPicture(flat, c, 0, 1, 1, 0);
    EXPECT_EQ(c.log, std::vector<std::string>{"Cls"});
}

TEST(NetBuild, CapacityMarksOnlyARowLeftOut)
{
    // The net holds 512 triangles. Exactly 512 rows fill it without setting leftOut; the flag
    // needs a 513th row that finds no place.
    const struct
    {
        long rows;
        long n;
        bool leftOut;
    } cases[] = {{511, 511, false}, {512, 512, false}, {513, 512, true}};
    for (const auto& c : cases) {
        Net net;
        buildNet(net, c.rows, [](long r, HeronTriangle& t) {
            t = tri(3, 4, 5);
            t.GridRow = r;
            return true;
        });
        EXPECT_EQ(net.n, c.n) << c.rows;
        EXPECT_EQ(net.leftOut, c.leftOut) << c.rows;
    }
}

TEST(NetBuild, ARowWithoutATriangleHasNoIndex)
{
    Net net;
    buildNet(net, 4, [](long r, HeronTriangle& t) {
        if (r == 2)
            return false;
        t = tri(3, 4, 5);
        t.GridRow = r;
        return true;
    });
    // Rows 1, 3 and 4 are packed into indexes 1, 2 and 3, so grid row 3 is found at 2. Index 2
    // exists but belongs to row 3, so asking for row 2 must give 0, the answer for "not found",
    // since indexes start at 1.
    EXPECT_EQ(mfFindNetIndex(net, 3), 2);
    EXPECT_EQ(mfFindNetIndex(net, 2), 0) << "not its own row number, which is another triangle";
    EXPECT_EQ(mfFindNetIndex(net, 600), 0) << "not beyond the net";
}

} // namespace
