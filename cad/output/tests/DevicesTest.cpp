// The fixture drawing through the walk on every device: the screen image
// against golden images, the printer (a PDF file printer), the PDF device and
// the metafile, each read back by an independent reader.

#include "Fixture.h"

#include "gdi/EmfWriter.h"
#include "gdi/Printers.h"
#include "output/OutputPages.h"
#include "report/testing/PdfTools.h"
#include "vb/Error.h"

#include "PdfPrompter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QtEndian>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using cadoutput::testing::OutputTestRoot;

QString goldenPath(const QString& name)
{
    return QStringLiteral(VELKAN_TEST_DATA "/golden/") + name;
}

// Compares with the golden image; VELKAN_UPDATE_GOLDEN=1 writes it anew.
void expectGolden(const QImage& image, const QString& name)
{
    const QString path = goldenPath(name);
    if (qEnvironmentVariableIsSet("VELKAN_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image.save(path));
        return;
    }
    const QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << path.toStdString();
    const double share = fixture::differingShare(image, golden);
    EXPECT_LE(share, 0.01) << name.toStdString();
    if (share > 0.01)
        image.save(QDir::temp().filePath(name));
}

// PDF pages carry no pictures: the picture's place is left out of the
// comparison.
QImage withoutPicture(QImage image)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(QRect(150 * 4 - 4, (210 - 60) * 4 - 4, 60 * 4 + 8, 40 * 4 + 8), Qt::white);
    return image;
}

class DevicesTest : public fixture::DrawingTest
{
protected:
    QImage screen()
    {
        root->figure.gsPaintAll();
        return root->box().image().copy();
    }
    void mark(long count)
    {
        root->db().gsSetMarkAll(0);
        for (long i = 0; i < count && i < long(drawing.figures.size()); ++i)
            root->db().gsSetMarkFigure(drawing.figures[std::size_t(i)], 1);
    }
};

TEST_F(DevicesTest, ScreenShowsEveryFigureKindAsTheGoldenImage)
{
    const QImage image = screen();
    expectGolden(image, "fixture.png");
    // The hidden layer's thick red diagonal is not drawn: the paper's centre
    // stays white.
    EXPECT_EQ(image.pixel(594, 420) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(root->maxBusy, 0);
}

TEST_F(DevicesTest, MarkedFiguresGetHandlesOnlyBetweenOneAndThirtyTwo)
{
    struct Case
    {
        long marked;
        const char* golden;
        bool handles;
    };
    // The fixture has fewer than 32 figures: mark them all and add copies of a
    // line to reach 32.
    for (int i = 0; i < 20; ++i)
        root->db().gfSetLine(cadstore::FidLine, fixture::P(10, 5 + i * 0.2), fixture::P(12, 5 + i * 0.2, 1005));
    fixture::Addresses all;
    root->db().addListener(&all);
    root->db().gsOutputAllFigure();
    root->db().removeListener(&all);
    drawing.figures.clear();
    for (long f : all.walked)
        if (f != drawing.hidden)
            drawing.figures.push_back(f);
    ASSERT_GE(drawing.figures.size(), 32u);
    const Case cases[] = {{1, "marked1.png", false}, {31, "marked31.png", true}, {32, "marked32.png", false}};
    for (const Case& c : cases) {
        mark(c.marked);
        const QImage image = screen();
        EXPECT_EQ(root->figure.figureHandles(), c.handles) << c.marked;
        EXPECT_TRUE(root->figure.marksPresent());
        expectGolden(image, c.golden);
    }
}

TEST_F(DevicesTest, EmphasisDrawsLinesAndTextsInItsColourAndKeepsFills)
{
    root->figure.setEmphasisColor(0x0000FF);
    root->figure.setEmphasisFlag(true);
    const QImage image = screen();
    expectGolden(image, "emphasis.png");
    // The triangle's yellow fill stays yellow.
    EXPECT_EQ(QColor(image.pixel(int(25 * 4), int((210 - 120) * 4))).name(), "#ffff00");
}

TEST_F(DevicesTest, PdfPassesQpdfShowsTheTextsAndLooksLikeTheScreen)
{
    const QString path = dir.filePath("drawing.pdf");
    ASSERT_EQ(cadoutput::gfPdfDrawing(*root, root->out, path.toStdString()), 0);
    EXPECT_EQ(reporttest::runTool("qpdf", {"--check", path}).exitCode, 0);
    const QByteArray text = reporttest::runTool("pdftotext", {path, "-"}).out;
    EXPECT_TRUE(text.contains("1.5m")) << text.toStdString();
    EXPECT_TRUE(text.contains("75m")) << text.toStdString();
    const QImage page = fixture::rasterise(path, dir.filePath("page"));
    ASSERT_FALSE(page.isNull());
    // The PDF has no pictures; otherwise the page and the screen agree.
    const QImage shown = screen();
    if (qEnvironmentVariableIsSet("VELKAN_KEEP_OUTPUT")) {
        page.save("/tmp/cadchk/pdfpage.png");
        QFile::copy(path, "/tmp/cadchk/drawing.pdf");
    }
    EXPECT_LT(reporttest::imageDifference(withoutPicture(page), withoutPicture(shown), 6), 6.0);
    // The rectangle without fill colours stays unfilled.
    EXPECT_GT(QColor(page.pixel(165 * 4, (210 - 125) * 4)).lightness(), 200);
}

TEST_F(DevicesTest, PrinterPrintsEveryFigureIncludingPicturesAndLongPolygons)
{
    const QString path = dir.filePath("printed.pdf");
    gdi::setPrinterOverride(gdi::PrinterOverride{{"PDF"}, "PDF", path});
    cadoutput::gsPrintDrawing(*root, root->out, "drawing");
    EXPECT_EQ(reporttest::runTool("qpdf", {"--check", path}).exitCode, 0);
    const QImage page = fixture::rasterise(path, dir.filePath("printed"));
    ASSERT_FALSE(page.isNull());
    const QImage shown = screen();
    if (qEnvironmentVariableIsSet("VELKAN_KEEP_OUTPUT"))
        page.save("/tmp/cadchk/printed.png");
    EXPECT_LT(reporttest::imageDifference(page, shown, 6), 6.0);
    // The 600-point star is filled red, the picture is printed (red
    // squares), and the rectangle without fill colours is not filled black.
    EXPECT_EQ(QColor(page.pixel(125 * 4, (210 - 125) * 4)).name(), "#ff0000");
    int red = 0;
    for (int y = (210 - 58) * 4; y < (210 - 22) * 4; ++y)
        for (int x = 152 * 4; x < 208 * 4; ++x)
            red += QColor(page.pixel(x, y)).red() > 150 && QColor(page.pixel(x, y)).green() < 80;
    EXPECT_GT(red, 5000);
    EXPECT_GT(QColor(page.pixel(165 * 4, (210 - 125) * 4)).lightness(), 200);
}

// The elements of an SVG that emf2svg made of our metafile.
struct Svg
{
    QString text;
    explicit Svg(const QString& emf)
    {
        const QString out = emf + ".svg";
        const auto run = reporttest::runTool("emf2svg-conv", {"-i", emf, "-o", out});
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
        QFile f(out);
        if (f.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(f.readAll());
    }
};

// With a figure marked, the metafile's frame is the marked figures' range
// widened by a fifth about its middle, in whole paper millimetres, plus 1 mm
// to the right and at the bottom, for "all" and "marked" alike.
TEST_F(DevicesTest, MetafileFrameOfTheMarkedFigures)
{
    mark(1); // the solid line from 10 mm to 100 mm at 195 mm
    // (its window has no height: only the frame is looked at)
    const auto frameOf = [&](bool all, qint64& size) {
        const QString path = dir.filePath(all ? "all.emf" : "marked.emf");
        const std::string p = path.toStdString();
        EXPECT_EQ(all ? cadoutput::mod_MetaFile::gfMakeMetaFileAll(*root, root->out, p)
                      : cadoutput::mod_MetaFile::gfMakeMetaFileMark(*root, root->out, p),
                  0);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        size = bytes.size();
        std::vector<qint32> frame;
        for (int o = 24; o <= 36; o += 4)
            frame.push_back(qFromLittleEndian<qint32>(bytes.constData() + o));
        return frame;
    };
    qint64 allSize = 0, markedSize = 0;
    // 10..100 mm widened to 1..109 mm; 195 mm high with no height: 195..196.
    EXPECT_EQ(frameOf(true, allSize), (std::vector<qint32>{100, 19500, 11000, 19600}));
    EXPECT_EQ(frameOf(false, markedSize), (std::vector<qint32>{100, 19500, 11000, 19600}));
    // Two lines, at 195 and 189 mm: 188.4..195.6 mm rounds to 188..196.
    mark(2);
    EXPECT_EQ(frameOf(true, allSize), (std::vector<qint32>{100, 18800, 11000, 19700}));
    EXPECT_EQ(frameOf(false, markedSize), (std::vector<qint32>{100, 18800, 11000, 19700}));
    // Both draw what lies in that window: the two lines.
    EXPECT_GT(markedSize, 1000) << "the two lines are drawn";
    EXPECT_GT(allSize, 1000);
    mark(0);
}

TEST_F(DevicesTest, MetafileIsReadByAnotherProgramWithTheA4FrameAndShapesInPlace)
{
    const QString path = dir.filePath("drawing.emf");
    ASSERT_EQ(cadoutput::mod_MetaFile::gfMakeMetaFileAll(*root, root->out, path.toStdString()), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    auto i32 = [&](int o) { return qFromLittleEndian<qint32>(bytes.constData() + o); };
    EXPECT_EQ(i32(24), 0);
    EXPECT_EQ(i32(28), 0);
    EXPECT_EQ(i32(32), 29800);
    EXPECT_EQ(i32(36), 21100);
    EXPECT_EQ(root->out.hdc(), nullptr);

    if (qEnvironmentVariableIsSet("VELKAN_KEEP_OUTPUT"))
        QFile::copy(path, "/tmp/cadchk/drawing.emf");
    const Svg svg(path);
    ASSERT_FALSE(svg.text.isEmpty());
    // The first solid line runs from 10 mm to 100 mm at 195 mm from the
    // bottom: in 0.01 mm from the top-left corner (10 mm, 15 mm) to (100 mm,
    // 15 mm). The reader scales to its own units; the ratio of the numbers
    // stays. Find a path with a move to x0 y0 and a line to x1 y0.
    const QRegularExpression move(QStringLiteral("M\\s*([-0-9.]+)[ ,]([-0-9.]+)\\s*L\\s*([-0-9.]+)[ ,]([-0-9.]+)"));
    bool found = false;
    double frameWidth = 0;
    const QRegularExpression width(QStringLiteral("width=\"([0-9.]+)"));
    if (auto m = width.match(svg.text); m.hasMatch())
        frameWidth = m.captured(1).toDouble();
    ASSERT_GT(frameWidth, 0);
    const double perMm = frameWidth / 298.0;
    for (auto it = move.globalMatch(svg.text); it.hasNext();) {
        const auto m = it.next();
        const double x0 = m.captured(1).toDouble() / perMm, y0 = m.captured(2).toDouble() / perMm;
        const double x1 = m.captured(3).toDouble() / perMm, y1 = m.captured(4).toDouble() / perMm;
        if (std::abs(x0 - 10) < 0.5 && std::abs(x1 - 100) < 0.5 && std::abs(y0 - 15) < 0.5 && std::abs(y1 - 15) < 0.5)
            found = true;
    }
    EXPECT_TRUE(found) << svg.text.left(3000).toStdString();
    // Plain texts are text records (the marker's symbol); stretched texts
    // and the dimension's dots are filled in the dimension's colour.
    EXPECT_TRUE(svg.text.contains(QStringLiteral("○")));
    EXPECT_TRUE(svg.text.contains("fill=\"#FF0000\"", Qt::CaseInsensitive));
}

} // namespace
