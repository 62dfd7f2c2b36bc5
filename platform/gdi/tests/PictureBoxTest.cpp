/*
 * Draws on in-memory picture boxes and checks the pixels, measurements and recorded operations
 * that come back. The fixture has a Qt application running before a test body starts. The earlier
 * drawing tests sample single pixels through at() or scan the image, while the last one repeats
 * each drawing with a bare QPainter and demands equal images. Face names, picture loading and the
 * printer list are checked through free functions, and the printer test puts the shared override
 * back itself.
 */
#include "gdi/Colour.h"
#include "gdi/Fonts.h"
#include "gdi/Picture.h"
#include "gdi/PictureBox.h"
#include "gdi/Printers.h"

#include "vb/Error.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct App
{
    App()
    {
        // Qt allows one application object per process, and each test in the fixture builds an
        // App, so later ones must find the first. The arguments are static because QGuiApplication
        // keeps references to them for its whole life.
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "gdi_tests";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
    }
};

class PictureBoxTest : public ::testing::Test
{
protected:
    App app;
};

QRgb at(gdi::PictureBox& box, int x, int y)
{
    // Drops the alpha byte, so results compare with plain 0xRRGGBB values whatever the image
    // stores there.
    return box.image().pixel(x, y) & 0xFFFFFF;
}

TEST_F(PictureBoxTest, UserScaleMapsCornersAndMeasuresInPixels)
{
    gdi::PictureBox box(200, 100);
    // 200 pixels over 100 units gives 2 pixels a unit, so a width of 10 measures 20 pixels.
    box.Scale(0, 0, 100, 50);
    EXPECT_DOUBLE_EQ(box.ScaleLeft(), 0);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 100);
    EXPECT_DOUBLE_EQ(box.ScaleHeight(), 50);
    EXPECT_EQ(box.toPixelPoint(100, 50), QPoint(200, 100));
    EXPECT_DOUBLE_EQ(box.ScaleX(10), 20);
    // A window whose Y grows upward: the top edge is the larger Y.
    box.Scale(0, 50, 100, 0);
    EXPECT_EQ(box.toPixelPoint(0, 50), QPoint(0, 0));
    EXPECT_EQ(box.toPixelPoint(0, 0), QPoint(0, 100));
}

TEST_F(PictureBoxTest, XorLineDrawnTwiceLeavesTheImageAsItWas)
{
    gdi::PictureBox box(64, 64);
    box.Box(0, 0, 63, 63, gdi::rgb(200, 100, 50), true);
    const QImage before = box.image();
    box.DrawMode = 7;
    box.DrawWidth = 3;
    // XOR with white flips all colour bits: the ground (200, 100, 50) turns to (55, 155, 205), and
    // a second pass turns it back.
    box.ForeColor = 0xFFFFFF;
    box.Line(2, 5, 60, 40);
    // Without this check a Line that drew nothing would pass the comparison below.
    EXPECT_NE(box.image(), before);
    box.Line(2, 5, 60, 40);
    EXPECT_EQ(box.image(), before);
}

TEST_F(PictureBoxTest, FillStylesHatchOrFillOrLeaveTheGround)
{
    // With both flags false the style must leave the inside unpainted.
    struct Case { int style; bool solid; bool hatched; };
    const Case cases[] = {{0, true, false}, {1, false, false}, {2, false, true}, {6, false, true}};
    for (const Case& c : cases) {
        gdi::PictureBox box(40, 40);
        box.FillStyle = c.style;
        box.FillColor = gdi::rgb(0, 0, 255);
        box.ForeColor = gdi::rgb(0, 0, 255);
        box.polygonPixels({{2, 2}, {37, 2}, {37, 37}, {2, 37}});
        // Counts over a 30 by 30 square, 900 pixels, set in from the polygon's edge so that the
        // outline, drawn in the same blue, does not count as fill.
        int blue = 0;
        for (int y = 5; y < 35; ++y)
            for (int x = 5; x < 35; ++x)
                blue += at(box, x, y) == 0x0000FF;
        if (c.solid)
            EXPECT_EQ(blue, 900) << c.style;
        else if (c.hatched)
            EXPECT_TRUE(blue > 30 && blue < 600) << c.style << " " << blue;
        else
            EXPECT_EQ(blue, 0) << c.style;
    }
}

TEST_F(PictureBoxTest, CircleAspectSqueezesTheHeight)
{
    gdi::PictureBox box(100, 100);
    box.FillStyle = 0;
    box.FillColor = 0;
    // Radius 40 at aspect 0.5 reaches 40 across but 20 up. The point 35 to the left is therefore
    // inside, 35 above is outside and 18 above is inside again.
    box.Circle(50, 50, 40, 0, 0.5);
    EXPECT_EQ(at(box, 50, 50), 0u);
    EXPECT_EQ(at(box, 15, 50), 0u);     // 40 wide each side
    EXPECT_EQ(at(box, 50, 15), 0xFFFFFFu); // only 20 high each side
    EXPECT_EQ(at(box, 50, 32), 0u);
}

TEST_F(PictureBoxTest, JapaneseSystemFacesAreShownWithIpaFaces)
{
    EXPECT_EQ(gdi::familyFor("ＭＳ ゴシック"), "IPAGothic");
    EXPECT_EQ(gdi::familyFor("ＭＳ 明朝"), "IPAMincho");
    EXPECT_FALSE(gdi::isKnownFace("No Such Face 12345"));
    gdi::PictureBox box(10, 10);
    // A refused name must leave the current font as it was, which the next check reads back.
    EXPECT_FALSE(box.setFontName("No Such Face 12345"));
    EXPECT_EQ(box.Font.name, "ＭＳ ゴシック");
    const QSizeF extent = gdi::textExtent({"ＭＳ ゴシック"}, 20, QStringLiteral("ab"));
    EXPECT_NEAR(extent.width(), 20, 1.5); // fixed pitch: half an em a letter
}

TEST_F(PictureBoxTest, PicturesReportWhyTheyCannotBeRead)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.png");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A readable file with the right extension but no image data; it must give the same fault as
    // the absent file below.
    f.write("not a picture at all");
    f.close();
    EXPECT_EQ(gdi::loadPicture(bad.toStdString()).fault, gdi::PictureFault::Invalid);
    EXPECT_EQ(gdi::loadPicture(dir.filePath("missing.png").toStdString()).fault, gdi::PictureFault::Invalid);
    // Width and height differ so that swapped dimensions would show.
    QImage good(4, 2, QImage::Format_RGB32);
    good.fill(Qt::red);
    ASSERT_TRUE(good.save(dir.filePath("good.png")));
    const gdi::LoadedPicture loaded = gdi::loadPicture(dir.filePath("good.png").toStdString());
    EXPECT_EQ(loaded.fault, gdi::PictureFault::None);
    EXPECT_EQ(loaded.image.size(), QSize(4, 2));
}

TEST_F(PictureBoxTest, PrinterListIsTheOverrideWhileOneIsSet)
{
    gdi::setPrinterOverride(gdi::PrinterOverride{{"A", "B"}, "A", "/tmp/x.pdf"});
    EXPECT_EQ(gdi::printerNames(), QStringList({"A", "B"}));
    gdi::setCurrentPrinter("B");
    EXPECT_EQ(gdi::currentPrinterName(), "B");
    EXPECT_THROW(gdi::setCurrentPrinter("C"), vb::Error);
    // An override with no printers is still an override: asking for the current printer throws,
    // where std::nullopt lifts the override altogether.
    gdi::setPrinterOverride(gdi::PrinterOverride{});
    EXPECT_THROW(gdi::currentPrinterName(), vb::Error);
    // The override outlives the test body. The checks above are EXPECTs, which carry on after a
    // failure, so this reset is still reached.
    gdi::setPrinterOverride(std::nullopt);
}

} // namespace

namespace {

// Printed text starts at the current position in user units, in the point
// size asked for, and the recording names each operation with its state.
TEST_F(PictureBoxTest, PrintDrawsAtTheCurrentPositionAndIsRecorded)
{
    gdi::PictureBox box(200, 100);
    gdi::SurfaceLog log;
    box.setLog(&log);
    // Ten pixels a unit both ways, so the position (10, 5) set below is pixel (100, 50).
    box.Scale(0, 0, 20, 10);
    box.Cls();
    EXPECT_DOUBLE_EQ(box.CurrentX, 0);
    box.setFontSize(10);
    EXPECT_NEAR(box.FontSize(), 10, 1e-9);
    box.CurrentX = 10;
    box.CurrentY = 5;
    box.ForeColor = gdi::rgb(255, 0, 0);
    box.Print("A");
    const QImage img = box.image();
    // Starting past the far edges makes a blank image fail the upper bounds below.
    int left = img.width(), top = img.height();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    EXPECT_GE(left, 100) << "the text begins at CurrentX";
    EXPECT_LT(left, 110);
    EXPECT_GE(top, 50) << "the text hangs below CurrentY";
    EXPECT_LT(top, 62);
    EXPECT_DOUBLE_EQ(box.CurrentX, 0) << "the next print starts a new line";
    EXPECT_GT(box.CurrentY, 5);
    box.DrawWidth = 3;
    box.DrawStyle = 2;
    box.Line(0, 0, 1, 1, 255);
    // An ASSERT, since the indexing below needs three entries. Setting the font, position, colour,
    // width or style adds none; the print entry holds the position from before the call, which has
    // moved on by now.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "Cls");
    EXPECT_EQ(log[1], "Print 10 5 10 A");
    EXPECT_EQ(log[2], "Line 0 0 1 1 colour 255 width 3 style 2");
}

} // namespace

// What the box draws quicker it draws with the pixels of the plain way: a
// two-pixel path on whole pixels (a zoomed arc, a staircase, a zigzag that
// turns back), solid lines kept to be drawn together and a dot drawn over
// them, each beside the same drawing made call by call with a round pen.
TEST_F(PictureBoxTest, QuickerDrawingsGiveThePixelsOfThePlainWay)
{
    // Samples the arc at whole degrees and rounds to whole pixels, with y subtracted because it
    // grows downward. Neighbouring samples often land on one pixel, as on the 1.5 radius, and the
    // repeats are dropped so the path has no zero-length steps.
    auto arc = [](double cx, double cy, double r, int from, int to) {
        std::vector<QPoint> p;
        for (int a = from; a <= to; ++a) {
            const QPoint q(int(std::nearbyint(cx + r * std::cos(a * M_PI / 180))),
                           int(std::nearbyint(cy - r * std::sin(a * M_PI / 180))));
            if (p.empty() || p.back() != q)
                p.push_back(q);
        }
        return p;
    };
    struct Row
    {
        const char* name;
        std::vector<std::vector<QPoint>> paths;
    } rows[] = {
        {"arcs of every size", {arc(40, 40, 1.5, 0, 360), arc(60, 60, 3.7, 10, 130), arc(100, 100, 22, 0, 120),
                                arc(120, 150, 60, 200, 340)}},
        {"staircase", {{{10, 10}, {11, 10}, {11, 11}, {12, 11}, {12, 12}, {20, 12}, {20, 30}}}},
        {"zigzag turning back", {{{10, 50}, {30, 60}, {12, 62}, {40, 90}, {41, 60}, {60, 100}}}},
    };
    for (const Row& r : rows) {
        // A fresh pair of images for each row; the paths within a row pile up on the same pair, so
        // overlaps are compared too.
        gdi::PictureBox box(200, 200);
        box.DrawWidth = 2;
        QImage plain(200, 200, QImage::Format_RGB32);
        plain.fill(Qt::white);
        QPainter p(&plain);
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const auto& path : r.paths) {
            box.polylinePixels(path, 0);
            p.drawPolyline(path.data(), int(path.size()));
        }
        p.end();
        EXPECT_EQ(box.image(), plain) << r.name;
    }

    // Lines, a dot over them and lines over the dot, in two colours.
    gdi::PictureBox box(120, 120);
    QImage plain(120, 120, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QPainter p(&plain);
    const long red = gdi::rgb(255, 0, 0);
    for (int i = 0; i < 40; ++i) {
        // Red at i = 0, 7, 14 and so on breaks up the runs of black, so lines kept back for
        // drawing together must still come out in order.
        const long colour = i % 7 == 0 ? red : 0;
        // Slanting, level and plumb, either way round.
        const QLine line = i % 3 == 0 ? QLine(i * 3, 0, 119 - i * 2, 119)
                           : i % 3 == 1 ? QLine(100 - i, i * 2, i, i * 2)
                                        : QLine(i * 3, 110 - i, i * 3, i);
        box.Line(line.x1(), line.y1(), line.x2(), line.y2(), colour);
        QPen pen(gdi::toQColor(colour), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawLine(line);
        if (i == 20) {
            box.FillStyle = 0;
            box.FillColor = red;
            box.Circle(60, 60, 1.5, red);
            p.setPen(QPen(gdi::toQColor(red), 1));
            p.setBrush(gdi::toQColor(red));
            p.drawEllipse(QRect(58, 58, 4, 4));
        }
    }
    p.end();
    EXPECT_EQ(box.image(), plain);

    // A small text's grey dashes: two pixels wide and round-ended, level,
    // plumb, slanting and of no length, and one pixel wide.
    for (const QLine& l : {QLine(10, 10, 30, 10), QLine(30, 20, 12, 20), QLine(40, 5, 40, 30), QLine(50, 40, 50, 41),
                           QLine(5, 50, 25, 60), QLine(60, 60, 60, 60), QLine(2, 70, 20, 70), QLine(20, 75, 3, 75),
                           QLine(70, 78, 70, 62)}) {
        gdi::PictureBox box(80, 80);
        QImage plain(80, 80, QImage::Format_RGB32);
        plain.fill(Qt::white);
        QPainter p(&plain);
        // The three dashes that start at y = 70, 75 and 78 get the one-pixel pen, the others two
        // pixels, including the one of no length.
        const QPen pen(QColor(120, 120, 120), l.y1() >= 62 && l.y1() != 60 ? 1 : 2, Qt::SolidLine, Qt::RoundCap);
        box.linePixels(l, pen);
        p.setPen(pen);
        p.drawLine(l);
        p.end();
        EXPECT_EQ(box.image(), plain) << "dash " << l.x1() << "," << l.y1() << " to " << l.x2() << "," << l.y2();
    }

    // Whole pixels halve to even, as the processor rounds.
    for (const double v : {0.5, 1.5, 2.5, -0.5, -2.5, 1e300})
        EXPECT_EQ(gdi::PictureBox::nearestEven(v), std::nearbyint(v)) << v;
}
