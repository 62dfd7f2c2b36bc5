// The DXF sketch reader over recorded primitives: what each entity widens
// in the measure pass and draws in the draw pass, blocks and inserts,
// colours, layers and line types, the fit, and files it cannot read.

#include "SketchTestSupport.h"

#include "gdi/PictureBox.h"
#include "sketch/DxfReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>

using sketchtest::entities;
using sketchtest::record;

namespace {

struct Row
{
    const char* name;
    QByteArray dxf;
    std::vector<std::string> expected; // log lines that must be there
    std::vector<std::string> absent;   // log line prefixes that must not
};

// A block section holding the given pairs as block "B".
QByteArray withBlock(std::initializer_list<const char*> block, std::initializer_list<const char*> ents)
{
    QByteArray out = sketchtest::dxfText({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "0", "2",
                                          "B", "70", "0", "10", "0.0", "20", "0.0"});
    for (const char* l : block) {
        out += l;
        out += "\r\n";
    }
    out += sketchtest::dxfText({"0", "ENDBLK", "0", "ENDSEC"});
    out += entities(ents);
    return out;
}

} // namespace

TEST(DxfReader, EntitiesMeasureAndDraw)
{
    const std::vector<Row> rows = {
        // Fitted into a square: 10 x 5 widened to 12 x 6, then 12 high.
        {"line", entities({"0", "LINE", "10", "0", "20", "0", "11", "10", "21", "5"}),
         {"World -1 -3.5 11 8.5", "Line 0 5 10 0"},
         {}},
        {"arc measures its whole circle", entities({"0", "ARC", "10", "5", "20", "5", "40", "2", "50", "0", "51", "90"}),
         {"World 2.6 2.6 7.4 7.4", "Arc 5 5 2 0 90"},
         {}},
        {"arc start 370 is drawn from 10", entities({"0", "ARC", "10", "5", "20", "5", "40", "2", "50", "370", "51", "90"}),
         {"Arc 5 5 2 10 90"},
         {}},
        // Reduced by whole turns, not once: 730 is 10.
        {"arc start 730 is drawn from 10", entities({"0", "ARC", "10", "5", "20", "5", "40", "2", "50", "730", "51", "90"}),
         {"Arc 5 5 2 10 90"},
         {}},
        {"closed polyline", entities({"0", "POLYLINE", "70", "1", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX",
                                      "10", "4", "20", "0", "0", "VERTEX", "10", "4", "20", "4", "0", "SEQEND"}),
         {},
         {}},
        // The codes typed for signs show as the signs, and nothing else of
        // the text goes.
        {"text with %%c shows the diameter sign", entities({"0", "TEXT", "10", "0", "20", "0", "40", "1", "1", "%%cABC"}),
         {"Text \xE2\x8C\x80" "ABC 0 0 4 1 0 0"},
         {}},
        {"text AB%%d shows the degree sign", entities({"0", "TEXT", "10", "0", "20", "0", "40", "1", "1", "AB%%d"}),
         {"Text AB\xC2\xB0 0 0 3 1 0 0"},
         {}},
        // Release 2000 on the Latin page, as python3-ezdxf writes 途中𠮷: the
        // character past U+FFFF in eight digits (it showed as 途中, U+0002
        // and 「0bb7」 in DXF選択's picture).
        {"a character past U+FFFF in eight digits",
         sketchtest::dxfText({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$DWGCODEPAGE", "3",
                              "ANSI_1252", "0", "ENDSEC"}) +
             entities({"0", "TEXT", "10", "0", "20", "0", "40", "1", "1", "\\U+9014\\U+4e2d\\U+00020bb7"}),
         {"Text \xE9\x80\x94\xE4\xB8\xAD\xF0\xA0\xAE\xB7 0 0 4 1 0 0"},
         {}},
        {"each entity with its own colour, black without one", entities({"0", "LINE", "62", "1", "10", "0", "20", "0", "11", "1", "21", "1",
                                                        "0", "LINE", "62", "5", "10", "0", "20", "0", "11", "2", "21", "2",
                                                        "0", "LINE", "10", "0", "20", "0", "11", "3", "21", "3"}),
         {"Colour 255", "Colour 16711680", "Colour 0"},
         {}},
        {"code lines with and without blanks", entities({"  0", "LINE", " 10", "0", "20", "0", "11", "10", "21", "5"}),
         {"Line 0 5 10 0"},
         {}},
        {"codes of 1000 and more are ignored", entities({"0", "LINE", "10", "0", "20", "0", "11", "10", "21", "5", "1000", "x", "1071", "3"}),
         {"Line 0 5 10 0"},
         {}},
        // The block's line (0,0)-(1,0) scaled by 2 in x and turned by 90
        // degrees about the insertion point (5,5).
        {"insert scaled and turned", withBlock({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "0"},
                                               {"0", "INSERT", "2", "B", "10", "5", "20", "5", "41", "2", "42", "1", "50", "90"}),
         {},
         {}},
        // DXF's scale is 1 when 41 and 42 are absent.
        {"insert without scale groups", withBlock({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "0"},
                                                  {"0", "INSERT", "2", "B", "10", "5", "20", "5"}),
         {"World 4.9 4.9 6.1 6.1", "Line 5 6 6 6"},
         {}},
        {"insert with scale 0 draws nothing", withBlock({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "0"},
                                                        {"0", "INSERT", "2", "B", "10", "5", "20", "5", "41", "0", "42", "1",
                                                         "0", "POINT", "10", "0", "20", "0"}),
         {},
         {"Line"}},
        {"inside a block only point-made entities", withBlock({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "0",
                                                                "0", "CIRCLE", "10", "0", "20", "0", "40", "5",
                                                                "0", "TEXT", "10", "0", "20", "0", "40", "1", "1", "T"},
                                                               {"0", "INSERT", "2", "B", "10", "0", "20", "0"}),
         {"Line 0 1 1 1"},
         {"Circle", "Text"}},
        {"header extents do not change the fit",
         sketchtest::dxfText({"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "-500", "20", "-500", "9", "$EXTMAX",
                              "10", "900", "20", "900", "0", "ENDSEC"}) +
             entities({"0", "LINE", "10", "0", "20", "0", "11", "10", "21", "5"}),
         {"World -1 -3.5 11 8.5"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = record(row.dxf);
        EXPECT_EQ(r.result, 0);
        for (const auto& line : row.expected)
            EXPECT_TRUE(r.has(line)) << "missing: " << line;
        for (const auto& prefix : row.absent)
            EXPECT_EQ(r.count(prefix), 0) << "drawn: " << prefix;
    }
}

TEST(DxfReader, PolylinesClosedOnlyByFlagOneOr32)
{
    auto poly = [](const char* flag) {
        return entities({"0", "POLYLINE", "70", flag, "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "4",
                         "20", "0", "0", "VERTEX", "10", "4", "20", "4", "0", "SEQEND"});
    };
    EXPECT_EQ(record(poly("1")).count("Line"), 3);
    EXPECT_EQ(record(poly("32")).count("Line"), 3);
    EXPECT_EQ(record(poly("129")).count("Line"), 2);
}

// A bulged polyline segment is the arc its bulge makes: 1 a half circle
// to the right of the segment's direction, -1 one to its left; its arc
// widens the extents.
TEST(DxfReader, PolylineBulgesAreArcs)
{
    struct Arc
    {
        double x, y, r, start, end; // world coordinates
    };
    const struct
    {
        const char* name;
        QByteArray dxf;
        std::vector<Arc> arcs;
        int lines;
    } rows[] = {
        // (0,0) to (4,0) about (2,0) counter-clockwise from 180 to 0 (under
        // the segment); (4,0) to (4,4) clockwise, so from 90 to 270 about
        // (4,2) (left of it).
        {"LWPOLYLINE", entities({"0", "LWPOLYLINE", "90", "3", "70", "0", "10", "0", "20", "0", "42", "1", "10", "4",
                                 "20", "0", "42", "-1", "10", "4", "20", "4"}),
         {{2, 0, 2, 180, 0}, {4, 2, 2, 90, 270}},
         0},
        {"POLYLINE", entities({"0", "POLYLINE", "70", "0", "0", "VERTEX", "10", "0", "20", "0", "42", "1", "0",
                               "VERTEX", "10", "4", "20", "0", "0", "VERTEX", "10", "8", "20", "0", "0", "SEQEND"}),
         {{2, 0, 2, 180, 0}},
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = record(row.dxf);
        EXPECT_EQ(r.count("Line"), row.lines);
        const Mod_DxfOutput::Extents w = Mod_DxfOutput::world();
        // The arcs under the segments reach 2 below them.
        EXPECT_LT(w.minY, -2);
        std::vector<Arc> drawn;
        for (const auto& l : r.log) {
            if (l.rfind("Arc", 0) != 0)
                continue;
            std::istringstream in(l);
            std::string word;
            Arc a{};
            in >> word >> a.x >> a.y >> a.r >> a.start >> a.end;
            a.y = w.minY + w.maxY - a.y; // the flip is its own inverse
            drawn.push_back(a);
        }
        ASSERT_EQ(drawn.size(), row.arcs.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(drawn[i].x, row.arcs[i].x, 1e-6) << i;
            EXPECT_NEAR(drawn[i].y, row.arcs[i].y, 1e-6) << i;
            EXPECT_NEAR(drawn[i].r, row.arcs[i].r, 1e-6) << i;
            EXPECT_NEAR(drawn[i].start, row.arcs[i].start, 1e-6) << i;
            EXPECT_NEAR(drawn[i].end, row.arcs[i].end, 1e-6) << i;
        }
    }
}

// Other programs write line-type names in their own case ("Continuous"); a
// continuous line after a dashed one is drawn solid, and a line naming none
// is drawn in a pen of its own, not in the one before it.
TEST(DxfReader, EachEntityDrawnInItsOwnLineType)
{
    const QByteArray dxf =
        sketchtest::dxfText({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "0",
                             "70", "0", "62", "7", "6", "Continuous", "0", "ENDTAB", "0", "ENDSEC"}) +
        entities({"0", "LINE", "8", "0", "6", "Dashed", "10", "0", "20", "0", "11", "10", "21", "0",
                  "0", "LINE", "8", "0", "6", "Continuous", "10", "0", "20", "1", "11", "10", "21", "1",
                  "0", "LINE", "8", "0", "6", "DASHED", "10", "0", "20", "2", "11", "10", "21", "2",
                  "0", "LINE", "8", "0", "10", "0", "20", "3", "11", "10", "21", "3"});
    const auto r = record(dxf);
    std::vector<report::LineStyle> styles;
    for (const auto& op : r.ops)
        if (const auto* line = std::get_if<report::LineOp>(&op))
            styles.push_back(line->pen.style);
    ASSERT_EQ(styles.size(), 4u);
    EXPECT_EQ(styles[0], report::LineStyle::Dash);
    EXPECT_EQ(styles[1], report::LineStyle::Solid);
    EXPECT_EQ(styles[2], report::LineStyle::Dash);
    EXPECT_EQ(styles[3], report::LineStyle::Solid);
}

TEST(DxfReader, InsertTurnedBy90WithinThePiApproximation)
{
    const auto r = record(withBlock({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "0"},
                                    {"0", "INSERT", "2", "B", "10", "5", "20", "5", "41", "2", "42", "1", "50", "90"}));
    ASSERT_EQ(r.count("Line"), 1);
    std::istringstream s(r.log.back().rfind("Line", 0) == 0 ? r.log.back() : std::string());
    for (const auto& l : r.log)
        if (l.rfind("Line", 0) == 0)
            s = std::istringstream(l);
    std::string word;
    double x1, y1, x2, y2;
    s >> word >> x1 >> y1 >> x2 >> y2;
    const Mod_DxfOutput::Extents w = Mod_DxfOutput::world();
    // Back to world y: the flip is its own inverse.
    y1 = w.minY + w.maxY - y1;
    y2 = w.minY + w.maxY - y2;
    EXPECT_NEAR(x1, 5, 1e-5);
    EXPECT_NEAR(y1, 5, 1e-5);
    EXPECT_NEAR(x2, 5, 1e-4);
    EXPECT_NEAR(y2, 7, 1e-4);
}

TEST(DxfReader, LayersGiveColourAndLineTypeInTheDrawPass)
{
    const QByteArray dxf =
        sketchtest::dxfText({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "WALL",
                             "70", "0", "62", "1", "6", "DASHED", "0", "ENDTAB", "0", "ENDSEC"}) +
        entities({"0", "LINE", "8", "WALL", "10", "0", "20", "0", "11", "10", "21", "5"});
    const auto r = record(dxf);
    EXPECT_TRUE(r.has("Colour 255"));
    EXPECT_TRUE(r.has("Style 1 2"));
    // The canvas line carries the dash and the red.
    bool redDash = false;
    for (const auto& op : r.ops)
        if (const auto* line = std::get_if<report::LineOp>(&op))
            redDash |= line->pen.color == QColor(255, 0, 0) && line->pen.style == report::LineStyle::Dash;
    EXPECT_TRUE(redDash);
}

TEST(DxfReader, NothingDrawnForFilesWithNothingToDraw)
{
    QTemporaryDir dir;
    const std::string missing = dir.filePath("none.dxf").toStdString();
    std::vector<report::DrawOp> ops;
    report::PageCanvas canvas(&ops);
    Mod_DxfReader::gsInitDxfKeywords();
    Mod_DxfOutput::gsOutSetKind(Mod_DxfOutput::kReportCanvas);
    EXPECT_EQ(Mod_DxfReader::gfDrawDxfOnTarget({nullptr, &canvas}, missing), 1);
    EXPECT_EQ(record(sketchtest::dxfText({"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "0", "20", "0",
                                          "0", "ENDSEC", "0", "EOF"}))
                  .result,
              1);
    EXPECT_EQ(record(QByteArray()).result, 1);
    EXPECT_EQ(record(QByteArray("no dxf at all\nreally\n")).result, 1);
    // A last code line without its value is where the walk stops.
    EXPECT_EQ(record(entities({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"}) + "0\r\n").result, 0);
    // Without the keyword tables nothing is read.
    Mod_DxfReader::clearDxfKeywords();
    EXPECT_EQ(Mod_DxfReader::gfDrawDxfBytes({nullptr, &canvas},
                                            entities({"0", "POINT", "10", "0", "20", "0"})),
              1);
    Mod_DxfReader::gsInitDxfKeywords();
}

TEST(DxfReader, PictureBoxIsClearedAndDrawn)
{
    QTemporaryDir dir;
    gdi::PictureBox box(200, 100);
    box.Line(0, 0, 200, 100); // something to clear
    Mod_DxfReader::gsInitDxfKeywords();
    EXPECT_EQ(Mod_DxfReader::gfDrawDxfFile(box, 0, 0, 3000, 1500, dir.filePath("none.dxf").toStdString()), 1);
    EXPECT_EQ(box.image().pixel(100, 50), QColor(Qt::white).rgb());

    const QByteArray dxf = entities({"0", "LINE", "62", "1", "10", "0", "20", "0", "11", "10", "21", "0"});
    QFile f(dir.filePath("line.dxf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxf);
    f.close();
    EXPECT_EQ(Mod_DxfReader::gfDrawDxfFile(box, 0, 0, 3000, 1500, f.fileName().toStdString()), 0);
    int red = 0;
    const QImage img = box.image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            red += QColor(img.pixel(x, y)).red() == 255 && QColor(img.pixel(x, y)).green() == 0;
    // 10 units of the 12-unit wide window: about 166 pixels of red.
    EXPECT_GT(red, 150) << "the red line";
}

// A huge angle once made the canvas arc walk for ever; every read ends.
TEST(DxfReader, HugeAnglesEndQuickly)
{
    QElapsedTimer t;
    t.start();
    const auto r = record(entities({"0", "ARC", "10", "0", "20", "0", "40", "1", "50", "1e300", "51", "-1e300",
                                    "0", "ELLIPSE", "10", "0", "20", "0", "11", "2", "21", "0", "40", "0.5", "50",
                                    "1e30"}));
    EXPECT_EQ(r.result, 0);
    EXPECT_LT(r.ops.size(), 1000u);
    EXPECT_LT(t.elapsed(), 500);
}

namespace {

// The bounding box of the points an ellipse drew on the canvas.
QRectF boundsOf(const QPolygonF& points)
{
    double l = points.first().x(), t = points.first().y(), r = l, b = t;
    for (const QPointF& p : points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

} // namespace

// An ellipse reaches the page as the file gives it: along its major axis,
// its minor axis the ratio of it, and an elliptic arc only between its start
// and end parameters (groups 41 and 42), counter-clockwise as the file has
// it; the picture box draws the same.
TEST(DxfReader, EllipsesAndEllipticArcsOnThePage)
{
    struct Row
    {
        const char* name;
        QByteArray dxf;
        double widthOverHeight; // of the drawn curve
        bool closed;
        int side; // the arc's points lie above (-1, page y down) or below (1) the centre; 0 either
    };
    const Row rows[] = {
        {"lying", entities({"0", "ELLIPSE", "10", "0", "20", "0", "11", "10", "21", "0", "40", "0.5", "41", "0",
                            "42", "6.283185307179586"}),
         2.0, true, 0},
        {"standing", entities({"0", "ELLIPSE", "10", "0", "20", "0", "11", "0", "21", "10", "40", "0.5", "41", "0",
                               "42", "6.283185307179586"}),
         0.5, true, 0},
        // Only the upper half: parameters 0 to pi.
        {"upper half arc", entities({"0", "ELLIPSE", "10", "0", "20", "0", "11", "10", "21", "0", "40", "0.5", "41",
                                     "0", "42", "3.141592653589793"}),
         4.0, false, -1},
        // From pi to 2 pi: the lower half.
        {"lower half arc", entities({"0", "ELLIPSE", "10", "0", "20", "0", "11", "10", "21", "0", "40", "0.5", "41",
                                     "3.141592653589793", "42", "6.283185307179586"}),
         4.0, false, 1},
        // Without parameters (an old file) the whole ellipse.
        {"no parameters", entities({"0", "ELLIPSE", "10", "0", "20", "0", "11", "0", "21", "10", "40", "0.25"}), 0.25,
         true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = record(row.dxf);
        ASSERT_EQ(r.result, 0);
        const report::PolygonOp* curve = nullptr;
        for (const auto& op : r.ops)
            if (const auto* p = std::get_if<report::PolygonOp>(&op))
                curve = p;
        ASSERT_NE(curve, nullptr) << "no curve drawn";
        const QRectF b = boundsOf(curve->points);
        ASSERT_GT(b.height(), 0);
        EXPECT_NEAR(b.width() / b.height(), row.widthOverHeight, row.widthOverHeight * 0.03);
        EXPECT_EQ(curve->points.first() == curve->points.last(), row.closed);
        if (row.side != 0) {
            // The whole ellipse is fitted, so its centre is the target's.
            constexpr double centreY = 500;
            for (const QPointF& p : curve->points)
                EXPECT_GE((p.y() - centreY) * row.side, -0.5) << p.x() << "," << p.y();
            EXPECT_NEAR(row.side < 0 ? b.bottom() : b.top(), centreY, 0.5);
        }
    }

    // On the picture box a standing ellipse stands too: twice as high as
    // wide in its drawn pixels.
    gdi::PictureBox box(400, 400);
    QTemporaryDir dir;
    QFile f(dir.filePath("ellipse.dxf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rows[1].dxf);
    f.close();
    Mod_DxfReader::gsInitDxfKeywords();
    ASSERT_EQ(Mod_DxfReader::gfDrawDxfFile(box, 0, 0, 6000, 6000, f.fileName().toStdString()), 0);
    const QImage img = box.image();
    QRect drawn;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)).lightness() < 128)
                drawn |= QRect(x, y, 1, 1);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_NEAR(double(drawn.height()) / drawn.width(), 2.0, 0.1);
}

// A dimension of another program is drawn from its block, as other readers
// draw it: its lines and arcs, and its text in the block text's height,
// centred on its text point. The text is the block's, which shows the value
// as the program that wrote it does; without one, the dimension's own with
// "<>" standing for its measurement.
TEST(DxfReader, DimensionsDrawnFromTheirBlocks)
{
    const auto file = [](std::initializer_list<const char*> block, std::initializer_list<const char*> dim) {
        QByteArray out = sketchtest::dxfText({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "0", "2", "*D1",
                                              "70", "1", "10", "0", "20", "0"});
        for (const char* l : block) {
            out += l;
            out += "\r\n";
        }
        out += sketchtest::dxfText({"0", "ENDBLK", "0", "ENDSEC"});
        return out + entities(dim);
    };
    const struct
    {
        const char* name;
        QByteArray dxf;
        const char* text; // the text drawn
        int lines, arcs;
    } rows[] = {
        {"radius with its block's MTEXT",
         file({"0", "LINE", "10", "0", "20", "0", "11", "30", "21", "40", "0", "MTEXT", "10", "20", "20", "30", "40",
               "5", "1", "\\A1;R50"},
              {"0", "DIMENSION", "2", "*D1", "10", "0", "20", "0", "11", "20", "21", "30", "70", "36", "15", "30", "25",
               "40", "42", "50"}),
         "R50", 1, 0},
        {"angular with its arc and TEXT",
         file({"0", "ARC", "10", "0", "20", "0", "40", "30", "50", "0", "51", "45", "0", "TEXT", "10", "25", "20",
               "12", "40", "5", "1", "45%%d"},
              {"0", "DIMENSION", "2", "*D1", "10", "30", "20", "0", "11", "28", "21", "12", "70", "37", "13", "0",
               "23", "0", "14", "30", "24", "30", "15", "0", "25", "0"}),
         "45\xC2\xB0", 0, 1},
        {"own text without block text",
         file({"0", "LINE", "10", "0", "20", "0", "11", "1200", "21", "0"},
              {"0", "DIMENSION", "2", "*D1", "10", "0", "20", "10", "11", "600", "21", "12", "70", "33", "1",
               "<> mm", "13", "0", "23", "0", "14", "1200", "24", "0", "42", "1200"}),
         "1200 mm", 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = record(row.dxf);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.count("Line"), row.lines);
        EXPECT_EQ(r.count("Arc"), row.arcs);
        EXPECT_EQ(r.count(std::string("Text ") + row.text + " "), 1);
    }
}

// The survey reads a file in a buffer of 64 KiB refilled as it goes: a group
// whose code line or value line lies across a refill is read as the file
// says. A table of files whose SPLINE and 3DFACE groups begin at every offset
// around the first and the second refill (code line, value line and their
// line ends each cut at every byte), with CR LF and with LF line ends: each
// names exactly those two figures, and the lines it draws not at all.
TEST(DxfReader, SurveyReadsGroupsAcrossTheBufferEnd)
{
    constexpr int kBuffer = 1 << 16;
    for (const char* end : {"\r\n", "\n"}) {
        const std::string eol = end;
        const auto group = [&](const char* code, const std::string& value) { return code + eol + value + eol; };
        for (int offset = -24; offset <= 24; ++offset) {
            SCOPED_TRACE(std::string(eol.size() == 2 ? "CR LF" : "LF") + " offset " + std::to_string(offset));
            std::string dxf = group("0", "SECTION") + group("2", "ENTITIES");
            // A comment as long as it takes to begin the spline where wanted.
            const auto padTo = [&](std::size_t at) {
                const std::size_t head = dxf.size() + group("999", "").size();
                ASSERT_LT(head, at);
                dxf += group("999", std::string(at - head, 'x'));
            };
            padTo(std::size_t(kBuffer + offset));
            dxf += group("0", "SPLINE") + group("8", "0") + group("70", "8") + group("10", "197833.11829180818") +
                   group("20", "1.5") + group("10", "2") + group("20", "3");
            for (int i = 0; i < 1000; ++i)
                dxf += group("0", "LINE") + group("10", "0") + group("20", "0") + group("11", "1") + group("21", "1");
            padTo(std::size_t(2 * kBuffer + offset));
            dxf += group("0", "3DFACE") + group("10", "0") + group("20", "0") + group("11", "1") + group("21", "0") +
                   group("12", "1") + group("22", "1") + group("13", "0") + group("23", "1");
            dxf += group("0", "LINE") + group("10", "0") + group("20", "0") + group("11", "1") + group("21", "1");
            dxf += group("0", "ENDSEC") + group("0", "EOF");
            QTemporaryDir dir;
            const QString path = dir.filePath("large.dxf");
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(dxf.data(), qint64(dxf.size()));
            f.close();
            const Mod_DxfReader::LeftOut left = Mod_DxfReader::gfSurveyDxfFile(path.toStdString());
            const std::map<std::string, long> notRead = {{"3DFACE", 1}, {"SPLINE", 1}};
            EXPECT_EQ(left.notRead, notRead);
            EXPECT_TRUE(left.simplified.empty());
        }
    }
}

// Before a DXF file becomes a sheet's sketch, the user is told what the
// sketch will not show: kinds the reader does not draw (an entity of a block
// once for each insertion) and what it draws in a simpler form.
TEST(DxfReader, SurveyListsWhatTheSketchLeavesOut)
{
    const QByteArray dxf =
        sketchtest::dxfText({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "0", "2", "B", "70", "0", "10", "0",
                             "20", "0", "0", "LINE", "10", "0", "20", "0", "11", "1", "21", "0", "0", "CIRCLE", "10",
                             "0", "20", "0", "40", "1", "0", "ATTDEF", "1", "x", "2", "TAG", "0", "ENDBLK", "0",
                             "ENDSEC"}) +
        entities({"0", "INSERT", "2", "B", "10", "0", "20", "0", "66", "1", "0", "ATTRIB", "1", "A-1", "2", "TAG",
                  "0", "SEQEND", "0", "INSERT", "2", "B", "10", "5", "20", "0", "0", "MTEXT", "1", "note", "0",
                  // a filled area, which the sketch never draws (it was
                  // counted as drawn)
                  "SOLID", "10", "0", "20", "0", "11", "1", "21", "0", "12", "0", "22", "1", "13", "1", "23", "1", "0",
                  "HATCH", "2", "SOLID", "0", "SPLINE", "70", "8", "11", "0", "21", "0", "11", "1", "21", "1", "0",
                  "LWPOLYLINE", "90", "2", "43", "0.5", "10", "0", "20", "0", "10", "1", "20", "1", "420",
                  "16711680"});
    QTemporaryDir dir;
    const QString path = dir.filePath("foreign.dxf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxf);
    f.close();
    const Mod_DxfReader::LeftOut left = Mod_DxfReader::gfSurveyDxfFile(path.toStdString());
    const std::map<std::string, long> notRead = {
        {"ATTRIB", 1}, {"HATCH", 1}, {"INSERT-CIRCLE", 2}, {"MTEXT", 1}, {"SOLID", 1}, {"SPLINE-FIT", 1}};
    EXPECT_EQ(left.notRead, notRead);
    // The true colour is drawn in its colour: not told.
    const std::map<std::string, long> simplified = {{"ポリラインの幅（細線として）", 1}};
    EXPECT_EQ(left.simplified, simplified);
    EXPECT_EQ(Mod_DxfReader::gfLeftOutMessage(left),
              "このDXFファイルの図形のうち7個は豆図に表示されず、印刷もされません。"
              "\n属性（ATTRIB）　1個\nハッチング（HATCH）　1個\nブロック内の円・円弧・楕円（INSERT）　2個"
              "\n複数行文字（MTEXT）　1個\n塗り潰し（SOLID）　1個\nフィットポイントのスプライン（SPLINE）　1個"
              "\n\n次のものは形を変えて表示・印刷されます。"
              "\nポリラインの幅（細線として）　1個");
    // A file the sketch shows whole says nothing.
    EXPECT_TRUE(Mod_DxfReader::gfLeftOutMessage(Mod_DxfReader::LeftOut{}).empty());
}

// A layer's true colour (group 420 in the LAYER table) is not read: a figure
// on the layer by layer, in the drawing or in a block, takes the layer's
// colour number (red), never the layer's true colour (green).
TEST(DxfReader, ALayersTrueColourIsNotRead)
{
    const QByteArray tables =
        sketchtest::dxfText({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "WALL",
                             "70", "0", "62", "1", "420", "65280", "6", "CONTINUOUS", "0", "ENDTAB", "0", "ENDSEC"});
    const struct Row
    {
        const char* name;
        QByteArray dxf;
    } rows[] = {
        {"in the drawing", tables + entities({"0", "LINE", "8", "WALL", "10", "0", "20", "0", "11", "10", "21", "5"})},
        {"in a block", tables + withBlock({"0", "LINE", "8", "WALL", "10", "0", "20", "0", "11", "10", "21", "5"},
                                          {"0", "INSERT", "8", "0", "2", "B", "10", "0", "20", "0"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = record(row.dxf);
        int red = 0, other = 0;
        for (const auto& op : r.ops)
            if (const auto* line = std::get_if<report::LineOp>(&op))
                ++(line->pen.color == QColor(255, 0, 0) ? red : other);
        EXPECT_GT(red, 0);
        EXPECT_EQ(other, 0) << "lines in another colour";
    }
}
