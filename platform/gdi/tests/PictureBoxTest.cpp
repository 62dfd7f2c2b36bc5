#include "gdi/Colour.h"
#include "gdi/Fonts.h"
#include "gdi/Picture.h"
#include "gdi/PictureBox.h"
#include "gdi/Printers.h"

#include "vb/Error.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct App
{
    App()
    {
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
    return box.image().pixel(x, y) & 0xFFFFFF;
}

TEST_F(PictureBoxTest, UserScaleMapsCornersAndMeasuresInPixels)
{
    gdi::PictureBox box(200, 100);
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
    box.ForeColor = 0xFFFFFF;
    box.Line(2, 5, 60, 40);
    EXPECT_NE(box.image(), before);
    box.Line(2, 5, 60, 40);
    EXPECT_EQ(box.image(), before);
}

TEST_F(PictureBoxTest, FillStylesHatchOrFillOrLeaveTheGround)
{
    struct Case { int style; bool solid; bool hatched; };
    const Case cases[] = {{0, true, false}, {1, false, false}, {2, false, true}, {6, false, true}};
    for (const Case& c : cases) {
        gdi::PictureBox box(40, 40);
        box.FillStyle = c.style;
        box.FillColor = gdi::rgb(0, 0, 255);
        box.ForeColor = gdi::rgb(0, 0, 255);
        box.polygonPixels({{2, 2}, {37, 2}, {37, 37}, {2, 37}});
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
    f.write("not a picture at all");
    f.close();
    EXPECT_EQ(gdi::loadPicture(bad.toStdString()).fault, gdi::PictureFault::Invalid);
    EXPECT_EQ(gdi::loadPicture(dir.filePath("missing.png").toStdString()).fault, gdi::PictureFault::Invalid);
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
    gdi::setPrinterOverride(gdi::PrinterOverride{});
    EXPECT_THROW(gdi::currentPrinterName(), vb::Error);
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
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "Cls");
    EXPECT_EQ(log[1], "Print 10 5 10 A");
    EXPECT_EQ(log[2], "Line 0 0 1 1 colour 255 width 3 style 2");
}

} // namespace
