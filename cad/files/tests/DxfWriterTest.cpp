/*
 * Draws figures into an in-memory store, saves them as DXF and checks the text that comes out. The
 * save goes from the database through its file services to gfBuildDXF, whose bytes are kept in a
 * string, so apart from the ezdxf test nothing touches the disk. Small helpers cut out the
 * ENTITIES section and read it as pairs of a code line and a value line. Expected values are
 * compared with their padding blanks, because the blanks are part of the format under test.
 * Attributes such as colour and width are set on the database before the figure that is to take
 * them.
 */
#include "files/DxfWriter.h"
#include "Ezdxf.h"

#include "store/clsDataBase.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace cadfiles;
using namespace cadstore;

namespace {

// The store's file services, with the DXF writer behind its save.
struct DxfOnly : FigureFileIO
{
    // Read at save time, so a test that needs another scale changes it before calling write().
    DxfDrawingScale scale;
    // Filled by the same call that builds the bytes, so its counts mean something only after
    // write() or entities().
    DxfWriteReport report;
    std::string bytes;
    // Loading and saving in the store's own format are stubs that answer 0, since these tests only
    // use the DXF save.
    long gfLoadOriginalMode(long, long, const StoreSet&, clsDataBase&, clsDataSet&) override { return 0; }
    long gfSaveOriginalMode(long, long, const StoreSet&) override { return 0; }
    // Keeps the built file in memory instead of writing it out; the long arguments other than
    // root, and the engine root, play no part in the result.
    void gsWriteDXFFile(long, long root, EngineRoot*, const StoreSet& stores) override
    {
        bytes = gfBuildDXF(stores, root, scale, &report);
    }
};

// One fresh store per drawing. Tests that loop over rows make a new one in each pass, so
// attributes and figures of one row cannot reach the next.
struct Drawing
{
    DxfOnly files;
    // Holds a pointer to files, so files must stay declared above it: members are built in
    // declaration order and destroyed in reverse, which keeps the services alive for as long as
    // the database.
    clsDataBase db{DataBaseServices{nullptr, nullptr, &files}};

    // Layer 1 is set up at once, so a test can start placing figures without naming a layer.
    Drawing() { onLayer(1); }
    void onLayer(long layer)
    {
        long place = layer;
        db.gfSetLayer(layer, 1, place, "", "");
        long l = layer, v = 1, p = layer;
        db.gsSetLayerAttribute(l, v, p);
    }
    std::string write()
    {
        // Cleared first, so a save that does not reach the writer yields an empty string and not
        // the bytes of an earlier call.
        files.bytes.clear();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and would not
        // compile in a function that returns a string.
        EXPECT_EQ(db.gfSaveDXF(1, nullptr), 0);
        return files.bytes;
    }
    std::string entities() { return entitiesOf(write()); }

    // Answers what stands between the section's heading and its end mark, both left out; a drawing
    // without figures gives an empty string.
    static std::string entitiesOf(const std::string& file)
    {
        const std::string head = "  2\r\nENTITIES\r\n";
        const std::size_t a = file.find(head);
        // The search starts at the heading, so the end marks of the earlier sections are passed
        // over. If the heading is missing, a is npos and this search fails too.
        const std::size_t b = file.find("  0\r\nENDSEC\r\n", a);
        if (a == std::string::npos || b == std::string::npos)
            return "<no ENTITIES section>";
        return file.substr(a + head.size(), b - a - head.size());
    }
};

// A flat point: the third member is fixed at 0, and nid can be left out where a test has no need
// of it.
PointIn P(double x, double y, short nid = 0) { return PointIn{x, y, 0, nid}; }

// Ends each string with CR LF, so {"  0", "LINE"} becomes "  0\r\nLINE\r\n". Comparisons against
// it are exact to the byte, line ends included.
std::string lines(std::initializer_list<const char*> ls)
{
    std::string s;
    for (const char* l : ls) {
        s += l;
        s += "\r\n";
    }
    return s;
}

// Counts plain substrings. To count entities, pass the code line as well: "  0\r\nLINE\r\n" does
// not match a POLYLINE, while "LINE" alone would.
std::size_t count(const std::string& hay, const std::string& needle)
{
    std::size_t n = 0;
    for (std::size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1))
        ++n;
    return n;
}

// Value lines that follow a code line, in order.
std::vector<std::string> values(const std::string& section, const std::string& code)
{
    std::vector<std::string> out;
    std::istringstream in(section);
    std::string c, v;
    // Reads two lines at a time, so the section must begin on a code line; started one line off,
    // codes and values would change places. A last code without a value is dropped.
    while (std::getline(in, c) && std::getline(in, v)) {
        // getline stops at the LF and leaves the CR on the line, which would spoil each
        // comparison.
        if (!c.empty() && c.back() == '\r') c.pop_back();
        if (!v.empty() && v.back() == '\r') v.pop_back();
        // Padding counts: " 10" and "  10" are different codes here. That is what separates a
        // vertex's coordinates from those in the header of its POLYLINE.
        if (c == code)
            out.push_back(v);
    }
    return out;
}

// The empty drawing, A4 1:1 (a dot of 4/15 mm: dashes 4, gaps 1.1), written
// out from the file's tables by hand.
const std::string kEmpty = lines({
    "  0", "SECTION", "  2", "HEADER",
    "  9", "$ACADVER", "  1", "AC1009",
    "  9", "$DWGCODEPAGE", "  3", "ANSI_932",
    "  9", "$INSBASE", " 10", "0.0", " 20", "0.0",
    "  9", "$EXTMIN", "  10", "0", "  20", "0",
    "  9", "$EXTMAX", "  10", "29700", "  20", "21000",
    "  9", "$LIMMIN", "  10", "0.0", "  20", "0.0",
    "  9", "$LIMMAX", "  10", "297", "  20", "210",
    "  9", "$LTSCALE", "  40", "1",
    "  0", "ENDSEC",
    "  0", "SECTION", "  2", "CLASSES", "  0", "ENDSEC",
    "  0", "SECTION", "  2", "TABLES",
    "  0", "TABLE", "  2", "APPID", " 70", "0",
    "  0", "APPID", "  2", "QX-DRW", " 70", "0",
    "  0", "ENDTAB",
    "  0", "TABLE", "  2", "VPORT", " 70", "     2",
    "  0", "ENDTAB",
    "  0", "TABLE", "  2", "LTYPE", " 70", "    46",
    "  0", "LTYPE", "  2", "DASHED", " 70", "     0",
    "  3", "DASHED      \x81\x5c\x81\x40\x81\x5c\x81\x40\x81\x5c\x81\x40\x81\x5c\x81\x40\x81\x5c",
    " 72", "    65", " 73", "    2", " 40", " 5.1", " 49", " 4", " 49", " -1.1",
    "  0", "LTYPE", "  2", "DOT", " 70", "     0",
    "  3", "DOT         . . . . . . . . .",
    " 72", "    65", " 73", "    2", " 40", "  1.1", " 49", "  0.0", " 49", " -1.1",
    "  0", "LTYPE", "  2", "DASHDOT", " 70", "     0",
    "  3", "DASHDOT     \x81\x5c . \x81\x5c . \x81\x5c . \x81\x5c",
    " 72", "    65", " 73", "    4", " 40", " 6.2", " 49", "  4", " 49", " -1.1", " 49", "  0.0", " 49", " -1.1",
    "  0", "LTYPE", "  2", "DIVIDE", " 70", "     0",
    "  3", "DIVIDE      \x81\x5c . . \x81\x5c . . \x81\x5c",
    " 72", "    65", " 73", "    6", " 40", " 7.3", " 49", "  4", " 49", " -1.1", " 49", "  0.0", " 49", " -1.1",
    " 49", "  0.0", " 49", " -1.1",
    "  0", "ENDTAB",
    "  0", "TABLE", "  2", "LAYER", " 70", "    1",
    "  0", "LAYER", "  2", "0", " 70", "     0", " 62", "     7", "  6", "CONTINUOUS",
    "  0", "ENDTAB",
    "  0", "TABLE", "  2", "STYLE", "  70", "    0",
    "  0", "STYLE", "  2", "STANDARD", "  70", "    0", "  40", "  0.0", "  41", "  1.0", "  42", "  0.0",
    "  50", "  0.0", "  71", "    0", "   3", "TXT", "  4", "BIGFONT",
    "  0", "ENDTAB",
    "  0", "ENDSEC",
    "  0", "SECTION", "  2", "BLOCKS", "  0", "ENDSEC",
    "  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC",
    "  0", "SECTION", "  2", "OBJECTS", "  0", "ENDSEC",
    "  0", "EOF",
});

} // namespace

// The store already has layer 1 when this is saved, yet the expected LAYER table lists only layer
// "0".
TEST(DxfWriter, EmptyDrawingIsTheFixedFile)
{
    Drawing d;
    EXPECT_EQ(d.write(), kEmpty);
}

TEST(DxfWriter, NumbersTakeTheShortestForm)
{
    // The rows mark the edges of the format: 123456789012345 with its 15 digits stays plain, 1e15
    // turns to exponent form, 0.1 + 0.2 loses its binary tail, and minus zero drops its sign.
    struct { double v; const char* text; } rows[] = {
        {100, "100"}, {0.5, "0.5"}, {-12.25, "-12.25"}, {1e20, "1E+20"}, {1e15, "1E+15"},
        {123456789012345, "123456789012345"}, {0.1 + 0.2, "0.3"}, {-0.0, "0"}, {297.0 / 3, "99"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(dxfNumber(r.v), r.text) << r.v;
}

TEST(DxfWriter, GoldenEntitiesOfSmallDrawings)
{
    // Each build function is a lambda without captures, which is why it converts to a plain
    // function pointer. The expected text is the whole section, so an extra or reordered pair
    // fails the row.
    struct Row { const char* name; void (*build)(Drawing&); std::string expected; } rows[] = {
        {"line on layer 3",
         [](Drawing& d) {
             // The figure lies on layer 3, but the expected code 8 is still "0".
             d.onLayer(3);
             d.db.gsSetLineColorAttribute(255);
             d.db.gsSetLineTypeAttribute(1);
             d.db.gsSetLineWidthAttribute(1.5f);
             d.db.gfSetLine(FidLine, P(10, 20, 1002), P(30.5, -4, 1005));
         },
         lines({"  0", "LINE", "  8", "0", "  6", "DASHED", " 62", "   1", "  39", "2",
                " 10", "10", " 20", "20", " 11", "30.5", " 21", "-4"})},
        {"text",
         [](Drawing& d) {
             // The four points are the corners of the text's box, 8 wide and 5 high. Two
             // characters share the width, so the width factor is 8 / 2 / 5 = 0.8.
             d.db.gfSetText(FidText, "AB", 3002, P(0, 0), P(8, 0), P(8, 5), P(0, 5));
         },
         lines({"  0", "TEXT", "  8", "0", " 62", "   0", "  1", "AB", " 10", "0", " 20", "0", " 40", "5",
                " 41", "0.8", " 50", "0"})},
        {"arc",
         [](Drawing& d) {
             d.db.gsSetLineColorAttribute(0xFFFFFF);
             // Both radial points lie 10 from the centre, so this elliptic arc comes out as a true
             // ARC. With unequal radii it becomes a polyline, as the EllipseFamily test shows.
             d.db.gfSetEllipseArc(FidEllipseArc, P(5, 5), P(15, 5), P(5, 15), 30, 120, 0);
         },
         lines({"  0", "ARC", "  8", "0", "  6", "CONTINUOUS", " 62", "   7", "  39", "1", " 10", "5", " 20", "5",
                " 40", "10", " 50", "30", " 51", "120"})},
    };
    for (Row& r : rows) {
        Drawing d;
        r.build(d);
        EXPECT_EQ(d.entities(), r.expected) << r.name;
    }
}

TEST(DxfWriter, PolygonOfAHundredPointsIsOneClosedPolyline)
{
    Drawing d;
    // Index 0 is a spare entry; the points stand at 1 to 100, so the vectors hold 101 entries
    // while the count passed is 100.
    std::vector<double> x{0}, y{0}, z{0};
    std::vector<short> nid{0};
    for (int i = 0; i < 100; ++i) {
        x.push_back(50 + 40 * std::cos(i * 2 * M_PI / 100));
        y.push_back(50 + 40 * std::sin(i * 2 * M_PI / 100));
        z.push_back(0);
        nid.push_back(1003);
    }
    d.db.gfSetPolygon(FidPolygon, x, y, z, nid, 100);
    const std::string e = d.entities();
    // Only the header is compared here, by cutting the section to the length of the expected text;
    // the vertices are checked below.
    EXPECT_EQ(e.substr(0, lines({"  0", "POLYLINE", "  8", "0", "  6", "CONTINUOUS", " 62", "   0", "  39", "1",
                                 "  66", "1", "  10", "  0.0", "  20", "  0.0", "  70", "    1"})
                              .size()),
              lines({"  0", "POLYLINE", "  8", "0", "  6", "CONTINUOUS", " 62", "   0", "  39", "1", "  66", "1",
                     "  10", "  0.0", "  20", "  0.0", "  70", "    1"}));
    EXPECT_EQ(count(e, "  0\r\nVERTEX\r\n"), 100u);
    const auto xs = values(e, " 10");
    ASSERT_EQ(xs.size(), 100u);
    // Point 0 is at 50 + 40 = 90, and point 50, half a turn on, at 50 - 40 = 10.
    EXPECT_EQ(xs[0], "90");
    EXPECT_EQ(xs[50], "10");
    EXPECT_TRUE(e.ends_with(lines({"  0", "SEQEND", "  8", "0"})));
}

TEST(DxfWriter, AttributeForms)
{
    struct Row { const char* name; long colour; short type; float width; short fid; const char* code; const char* value; };
    // Line widths are rounded to whole numbers with ties going to the even one, so 1.5 and 2.5
    // both give 2. A marker keeps one decimal and uses " 39" with one blank less. In the colours
    // the low byte is red: 255 is full red, 128 dark red. Line type 7 falls back to CONTINUOUS.
    const Row rows[] = {
        {"width 1.5", 0, 0, 1.5f, FidLine, "  39", "2"},
        {"width 2.5", 0, 0, 2.5f, FidLine, "  39", "2"},
        {"marker width 1.26", 0, 0, 1.26f, FidMarker, " 39", " 1.3"},
        {"black", 0, 0, 0, FidLine, " 62", "   0"},
        {"white", 0xFFFFFF, 0, 0, FidLine, " 62", "   7"},
        {"red", 255, 0, 0, FidLine, " 62", "   1"},
        {"dark red", 128, 0, 0, FidLine, " 62", "   10"},
        {"line type 7", 0, 7, 0, FidLine, "  6", "CONTINUOUS"},
        {"line type 4", 0, 4, 0, FidLine, "  6", "DIVIDE"},
    };
    for (const Row& r : rows) {
        Drawing d;
        d.db.gsSetLineColorAttribute(r.colour);
        d.db.gsSetLineTypeAttribute(r.type);
        d.db.gsSetLineWidthAttribute(r.width);
        if (r.fid == FidMarker)
            d.db.gfSetMarker(FidMarker, P(1, 2, 1001));
        else
            d.db.gfSetLine(FidLine, P(0, 0, 1002), P(1, 1, 1005));
        // Comparing with a list of one also demands that the code occurs exactly once in the
        // section.
        EXPECT_EQ(values(d.entities(), r.code), std::vector<std::string>{r.value}) << r.name;
    }
}

TEST(DxfWriter, PaperLimitsFollowTheScale)
{
    // A positive rate multiplies the A4 sides (297 x 100 = 29700), a negative one divides them
    // (297 / 2 = 148.5), and 0 leaves them as they are. $LTSCALE takes the rate itself, sign
    // included.
    struct { short rate; const char* longSide; const char* shortSide; const char* lt; } rows[] = {
        {0, "297", "210", "0"}, {-2, "148.5", "105", "-2"}, {100, "29700", "21000", "100"},
    };
    for (const auto& r : rows) {
        Drawing d;
        d.files.scale.scaleRate = r.rate;
        const std::string f = d.write();
        // Sixty characters are enough for both limits: the longest row needs 40 of them. The cut
        // starts on a code line, as values() requires, and keeps a missing limit from being
        // answered by a later table; at(0) then throws.
        const std::string lim = f.substr(f.find("  9\r\n$LIMMAX"), 60);
        EXPECT_EQ(values(lim, "  10").at(0), r.longSide) << r.rate;
        EXPECT_EQ(values(lim, "  20").at(0), r.shortSide) << r.rate;
        // Other tables further down also use "  40", so only the first one after $LTSCALE counts.
        EXPECT_EQ(values(f.substr(f.find("  9\r\n$LTSCALE")), "  40").at(0), r.lt) << r.rate;
    }
}

TEST(DxfWriter, EllipseFamily)
{
    // Whole ellipse: 0, 5, ..., 360 and 360 again.
    {
        Drawing d;
        d.db.gfSetEllipse(FidEllipse, P(0, 0), P(10, 0), P(0, 5));
        const std::string e = d.entities();
        EXPECT_EQ(values(e, "  70"), std::vector<std::string>{"    1"});
        // Steps of 5 degrees from 0 to 360 make 73 points, and the repeated end makes 74.
        EXPECT_EQ(count(e, "VERTEX"), 74u);
        const auto xs = values(e, " 10");
        EXPECT_EQ(xs.back(), "10");
        EXPECT_EQ(xs[xs.size() - 2], "10");
    }
    // Radii equal to ten decimals: a circle with the rounded radius.
    {
        Drawing d;
        // The radii differ by 1e-11, which vanishes at ten decimals, so a radius is written
        // instead of a polyline.
        d.db.gfSetEllipse(FidEllipse, P(0, 0), P(10, 0), P(0, 10.00000000001));
        EXPECT_EQ(values(d.entities(), " 40"), std::vector<std::string>{"10"});
    }
    // An end angle below the start is taken one turn further: 300 to 60 runs to 420, which is 25
    // steps' points plus the end again, 26. From 10 to 22 come 10, 15, 20 and then the end itself,
    // 4 points.
    struct { double s, e; std::size_t n; double lastAngle; } arcs[] = {{300, 60, 26, 420}, {10, 22, 4, 22}};
    for (const auto& a : arcs) {
        Drawing d;
        d.db.gfSetEllipseArc(FidEllipseArc, P(0, 0), P(10, 0), P(0, 5), a.s, a.e, 0);
        const std::string e = d.entities();
        EXPECT_EQ(count(e, "VERTEX"), a.n) << a.s;
        EXPECT_EQ(values(e, "  70"), std::vector<std::string>{"    0"});
        const auto xs = values(e, " 10");
        // The file holds text, so the expected coordinate is put through dxfNumber as well and not
        // compared as a double.
        EXPECT_EQ(xs.back(), dxfNumber(10 * std::cos(a.lastAngle * 3.14159265358979 / 180))) << a.s;
    }
    // Elliptic sector: closed, ends at the centre.
    {
        Drawing d;
        d.db.gfSetShutEllipseArc(FidShutEllipseArc, P(3, 4), P(13, 4), P(3, 9), 0, 90, 0);
        const std::string e = d.entities();
        // From 0 to 90 degrees there are 19 points, the end again makes 20, and the centre 21.
        EXPECT_EQ(count(e, "VERTEX"), 21u);
        EXPECT_EQ(values(e, " 10").back(), "3");
        EXPECT_EQ(values(e, " 20").back(), "4");
    }
}

// Circles, arcs and sectors used to be left out of the file, so a sketch saved
// as DXF lost them.
TEST(DxfWriter, CirclesArcsAndSectorsAreWritten)
{
    Drawing d;
    d.db.gfSetCircle(FidCircle, P(1, 1), P(3, 1), P(1, 3));
    // A sector has no entity of its own; it comes out as one ARC and two LINEs, so together with
    // the arc below the section holds two ARCs.
    d.db.gfSetShutArc(FidShutArc, P(0, 0), P(2, 0), P(0, 2), 0, 90, 0);
    // An arc as the DXF reader stores it: kind 1512 with the angles last.
    d.db.gfSetEllipseArc(FidArc, P(0, 0), P(2, 0), P(0, 2), 45, 135, 0);
    const std::string e = d.entities();
    EXPECT_EQ(count(e, "  0\r\nCIRCLE\r\n"), 1u);
    EXPECT_EQ(count(e, "  0\r\nARC\r\n"), 2u);
    EXPECT_EQ(count(e, "  0\r\nLINE\r\n"), 2u); // the sector's two radii
    // The radii end at the radial points of 0 and 90 degrees.
    const auto ex = values(e, " 11"), ey = values(e, " 21");
    ASSERT_EQ(ex.size(), 2u);
    ASSERT_EQ(ey.size(), 2u);
    // Compared as numbers with a tolerance, because the cosine of 90 degrees computed in doubles
    // is a tiny value and not exactly 0.
    EXPECT_NEAR(std::stod(ex[0]), 2, 1e-12);
    EXPECT_NEAR(std::stod(ey[0]), 0, 1e-12);
    EXPECT_NEAR(std::stod(ex[1]), 0, 1e-12);
    EXPECT_NEAR(std::stod(ey[1]), 2, 1e-12);
    // The start angles also show the order of writing: the sector's arc first, then the arc stored
    // after it.
    EXPECT_EQ(values(e, " 50"), (std::vector<std::string>{"0", "45"}));
    EXPECT_EQ(d.files.report.notWritten(), 0);
}

// Pictures and database references have no DXF entity; they used to vanish
// without a word. The writer counts them for the save to report.
TEST(DxfWriter, FiguresWithoutEntityAreCounted)
{
    Drawing d;
    d.db.gfSetPictureFile(FidPicture, "a.bmp", P(0, 0), P(1, 0), P(1, 1), P(0, 1));
    d.db.gfSetPictureFile(FidPicture, "b.bmp", P(0, 0), P(1, 0), P(1, 1), P(0, 1));
    std::array<TextIn, 6> texts{};
    // Each text gets its own number, 3002 to 3007. The cast is needed because the sum is an int,
    // which braces would refuse to narrow to a short.
    for (short i = 0; i < 6; ++i)
        texts[i] = TextIn{"t", static_cast<short>(3002 + i)};
    d.db.gfSetDataBaseData(FidDataBase, texts, P(0, 0), P(1, 0), P(1, 1), P(0, 1));
    // An ordinary figure placed last shows that the skipped ones do not stop the writing of what
    // follows them.
    d.db.gfSetLine(FidLine, P(0, 0, 1002), P(1, 1, 1005));
    const std::string e = d.entities();
    EXPECT_EQ(values(e, "  0"), std::vector<std::string>{"LINE"});
    EXPECT_EQ(d.files.report.pictures, 2);
    EXPECT_EQ(d.files.report.references, 1);
    EXPECT_EQ(d.files.report.notWritten(), 3);
}

// A polyline longer than 100001 points used to be cut there.
TEST(DxfWriter, LongPolylinesAreWrittenWhole)
{
    Drawing d;
    // Just past 100001, so that a cut at that length would lose 49 points.
    const long n = 100050;
    std::vector<double> x(n + 1), y(n + 1, 0), z(n + 1, 0);
    std::vector<short> nid(n + 1, 1003);
    // Each x equals the point's own index, so the last coordinate in the file tells which point
    // was written last.
    for (long i = 1; i <= n; ++i)
        x[i] = static_cast<double>(i);
    d.db.gfSetPolyLine(FidPolyLine, x, y, z, nid, n);
    const std::string e = d.entities();
    EXPECT_EQ(count(e, "  0\r\nVERTEX\r\n"), static_cast<std::size_t>(n));
    EXPECT_EQ(values(e, " 10").back(), "100050");
}

// The width factor used to be cut to two decimals, so a factor that came back
// from a file as 0.8299999... was written 0.82, one step less every cycle.
TEST(DxfWriter, WidthFactorIsRoundedNotCut)
{
    const double h = 2.5;
    const double pitch = 0.83 * h; // what a reader makes of " 41" / "0.83"
    // Guards the test itself: if the arithmetic did not give slightly less than 0.83 here, cutting
    // and rounding would agree and the row below would prove nothing.
    ASSERT_EQ(std::floor(pitch / h * 100) / 100, 0.82) << "the fixture no longer shows the cut";
    // The factor is box width / number of characters / height. Without characters or height there
    // is nothing to divide by, and 1 is written. The Japanese row has two characters in six UTF-8
    // bytes: 4 / 2 / 2 = 1, where counting bytes would give a third of that.
    struct { const char* text; double p1x; double h; const char* width; const char* height; } rows[] = {
        {"A", pitch, h, "0.83", "2.5"},
        {"", 5, h, "1", "2.5"},       // no characters: no pitch
        {"AB", 5, 0, "1", "0"},     // last point on the first
        {"\xe6\x97\xa5\xe6\x9c\xac", 4, 2, "1", "2"}, // two characters
    };
    for (const auto& r : rows) {
        Drawing d;
        d.db.gfSetText(FidText, r.text, 3002, P(0, 0), P(r.p1x, 0), P(r.p1x, r.h), P(0, r.h));
        const std::string e = d.entities();
        EXPECT_EQ(values(e, " 41"), std::vector<std::string>{r.width}) << r.text;
        EXPECT_EQ(values(e, " 40"), std::vector<std::string>{r.height}) << r.text;
    }
}

TEST(DxfWriter, DimensionsAndLeaders)
{
    // The position decides whether a value is written at all: -1 leaves the TEXT out, 0 puts it
    // below the line. The line and its end marks are the same in both rows.
    struct Row { const char* name; double pos; std::size_t texts; } rows[] = {{"no value", -1, 0}, {"below", 0, 1}};
    for (const Row& r : rows) {
        Drawing d;
        d.db.gsSetLineWidthAttribute(1);
        // start arrowhead, end point mark
        d.db.gfSetDimension(FidDimension, P(0, 0, 1002), P(100, 0, 1005), 0, 1, 0, 4001, r.pos, 0, 10, 4002);
        const std::string e = d.entities();
        EXPECT_EQ(count(e, "  0\r\nLINE\r\n"), 1u) << r.name;
        EXPECT_EQ(count(e, "  0\r\nPOLYLINE\r\n"), 1u) << r.name;
        // The arrowhead is the only polyline, and its three vertices form a triangle.
        EXPECT_EQ(count(e, "  0\r\nVERTEX\r\n"), 3u) << r.name;
        EXPECT_EQ(count(e, "  0\r\nPOINT\r\n"), 1u) << r.name;
        // The single-blank " 39" belongs to the point mark alone; the line and the arrowhead use "
        // 39", so they are not picked up here.
        EXPECT_EQ(values(e, " 39"), std::vector<std::string>{" 2"}) << r.name;
        EXPECT_EQ(count(e, "  0\r\nTEXT\r\n"), r.texts) << r.name;
        if (r.texts) {
            // 100 in whole millimetres: "100" plus the unit name; at 1:1 the
            // value box is 4 high (H) and stands 4 off the line (D), below
            // it: the text stands on the box's foot, D + H below the line.
            EXPECT_EQ(values(e, " 20").back(), "-8") << r.name;
            // The text is 0.8 of the box's height: 0.8 x 4 = 3.2.
            EXPECT_EQ(values(e, " 40").back(), "3.2") << r.name;
        }
    }
}

// A dimension's value stands in the dimension line's own frame: turned with
// the line, it stays beside it (a vertical dimension's value below its line,
// read from bottom to top, lies right of its line, centred on it), and a
// horizontal one keeps its place.
TEST(DxfWriter, DimensionValueStaysBesideATurnedLine)
{
    // The 8 wide value is centred on the 100 long line, so it starts at 50 - 4 = 46. Turning (46,
    // -8) by 90 degrees about the start gives (8, 46), the vertical row.
    struct Row
    {
        const char* name;
        double ex, ey;            // the end; the start is (0, 0)
        const char* x, * y; // the value's TEXT
        double angle;
    } rows[] = {
        // "100" is 3 x 10 dots wide (8) and stands D + H = 8 off the line.
        {"horizontal", 100, 0, "46", "-8", 0},
        {"vertical", 0, 100, "8", "46", 90},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Drawing d;
        d.db.gfSetDimension(FidDimension, P(0, 0, 1002), P(r.ex, r.ey, 1005), 0, 1, 0, 4001, 0, 0, 10, 4002);
        const std::string e = d.entities();
        // Cut from the TEXT entity on, because the arrowhead's vertices carry " 10" and " 20" too.
        // If no TEXT was written, substr throws and the row fails.
        const std::string text = e.substr(e.find("  0\r\nTEXT\r\n"));
        EXPECT_EQ(values(text, " 10"), std::vector<std::string>{r.x});
        EXPECT_EQ(values(text, " 20"), std::vector<std::string>{r.y});
        ASSERT_EQ(values(text, " 50").size(), 1u);
        // The angle is compared as a number, since a computed 90 degrees need not print as a round
        // figure.
        EXPECT_NEAR(std::stod(values(text, " 50")[0]), r.angle, 1e-9);
    }
}

// An independent reader takes our file: ezdxf opens it as CP932, its audit
// finds nothing, and the entities come back as written.
TEST(DxfWriter, EzdxfReadsTheFile)
{
    if (!test::haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    Drawing d;
    d.db.gsSetLineColorAttribute(255);
    d.db.gfSetLine(FidLine, P(10, 20, 1002), P(30.5, -4, 1005));
    d.db.gfSetMarker(FidMarker, P(1, 2, 1001));
    // The literal is split before the A because A is a hex digit, and the escape \xb9 would
    // otherwise swallow it.
    d.db.gfSetText(FidText, "\xe6\xb8\xac\xe7\x82\xb9" "A", 3002, P(0, 0), P(9, 0), P(9, 5), P(0, 5));
    d.db.gfSetCircle(FidCircle, P(1, 1), P(3, 1), P(1, 3));
    d.db.gfSetEllipseArc(FidEllipseArc, P(5, 5), P(15, 5), P(5, 15), 30, 120, 0);
    // Index 0 is spare again; the triangle is (0, 0), (10, 0), (10, 10).
    std::vector<double> x{0, 0, 10, 10}, y{0, 0, 0, 10}, z{0, 0, 0, 0};
    std::vector<short> nid{0, 1002, 1003, 1005};
    d.db.gfSetPolygon(FidTriangle, x, y, z, nid, 3);

    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("cadfiles_ezdxf_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto dxf = dir / "sketch.dxf";
    // Binary mode leaves the bytes as built. The stream is a temporary, so it is flushed and
    // closed at the end of this statement, before Python opens the file.
    std::ofstream(dxf, std::ios::binary) << d.write();
    // Error output is caught together with the printed lines, so a traceback or a warning fails
    // the comparison and shows in its message. The text is printed as hex of its UTF-8 bytes,
    // which keeps the output ASCII whatever Python's locale is.
    const std::string out = test::runPython(R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1], encoding='cp932')
auditor = doc.audit()
print('errors', len(auditor.errors))
for e in doc.modelspace():
    t = e.dxftype()
    if t == 'LINE':
        print(t, e.dxf.layer, e.dxf.color, e.dxf.start[0], e.dxf.start[1], e.dxf.end[0], e.dxf.end[1])
    elif t == 'POINT':
        print(t, e.dxf.location[0], e.dxf.location[1])
    elif t == 'TEXT':
        print(t, e.dxf.text.encode('utf-8').hex(), e.dxf.height, e.dxf.width)
    elif t == 'CIRCLE':
        print(t, e.dxf.center[0], e.dxf.center[1], e.dxf.radius)
    elif t == 'ARC':
        print(t, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle)
    elif t == 'POLYLINE':
        print(t, int(e.is_closed), len(e.vertices))
    else:
        print(t)
)",
                                            dxf.string());
    std::filesystem::remove_all(dir);
    // Entities come back in the order they were stored. The text's width factor is 9 / 3
    // characters / 5 = 0.6, and the polyline's 1 means closed, followed by its 3 vertices.
    EXPECT_EQ(out, "errors 0\n"
                   "LINE 0 1 10.0 20.0 30.5 -4.0\n"
                   "POINT 1.0 2.0\n"
                   "TEXT e6b8ace782b941 5.0 0.6\n"
                   "CIRCLE 1.0 1.0 2.0\n"
                   "ARC 10.0 30.0 120.0\n"
                   "POLYLINE 1 3\n");
}
