// A drawing of another CAD program (radius, diameter, angular and linear
// dimensions, bulged polylines, a block inserted at twice its size, texts
// with "%%" codes) as the sketch reader draws it into a form's picture box
// and onto a printed page, held against python3-ezdxf's own rendering of the
// same file over the same window. Every rendering and the overlay of each
// pair are left under the build folder (ezdxf-pages/) for the eye.

#include "../../../cad/files/tests/Ezdxf.h"
#include "../../../cad/files/tests/InkMatch.h"

#include "gdi/PictureBox.h"
#include "report/PageCanvas.h"
#include "report/PagePainter.h"
#include "report/PdfExport.h"
#include "report/testing/PdfTools.h"
#include "text/Cp932.h"
#include "sketch/Mod_DxfOutput.h"
#include "sketch/Mod_DxfReader.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;
constexpr int kTwipsPerPixel = 15;

enum class Target { PictureBox, Page };

// Draws the file as the target shows it; answers the image and the world
// window the reader fitted.
QImage drawn(const std::string& path, Target target, Mod_DxfOutput::Extents& window)
{
    Mod_DxfReader::gsInitDxfKeywords();
    if (target == Target::PictureBox) {
        gdi::PictureBox box(kWidth, kHeight);
        EXPECT_EQ(Mod_DxfReader::gfDrawDxfFile(box, 0, 0, kWidth * kTwipsPerPixel, kHeight * kTwipsPerPixel, path),
                  0);
        window = Mod_DxfOutput::world();
        return box.image().convertToFormat(QImage::Format_RGB32);
    }
    // The sheet's sketch box on a page, painted as the printer and the PDF
    // paint it, at 96 dpi (15 twips a pixel).
    report::Page page;
    page.size = QSizeF(kWidth * kTwipsPerPixel, kHeight * kTwipsPerPixel);
    report::PageCanvas canvas(&page.ops);
    Mod_DxfOutput::gsOutSetKind(Mod_DxfOutput::kReportCanvas);
    Mod_DxfOutput::gsOutSetRect(0, 0, kWidth * kTwipsPerPixel, kHeight * kTwipsPerPixel);
    EXPECT_EQ(Mod_DxfReader::gfDrawDxfOnTarget(Mod_DxfOutput::Target{nullptr, &canvas}, path), 0);
    window = Mod_DxfOutput::world();
    return report::renderPage(page, 96).convertToFormat(QImage::Format_RGB32);
}

// ezdxf's rendering of folder/file over the window the reader fitted, made
// once per file (leftOut names entities it leaves out), with ours and the
// overlay of both saved under out to be looked at.
QImage ezdxfBeside(std::map<std::string, QImage>& references, const std::filesystem::path& out,
                   const std::string& folder, const char* file, const char* name, const QImage& ours,
                   const Mod_DxfOutput::Extents& w, const char* leftOut)
{
    namespace t = cadfiles::test;
    QImage& theirs = references[file];
    if (theirs.isNull()) {
        const std::string png = (out / (std::string(file) + "-ezdxf.png")).string();
        EXPECT_EQ(t::renderWithEzdxf(folder + "/" + file, png, kWidth, kHeight, w.minX, w.minY, w.maxX, w.maxY,
                                     leftOut, "IPAMincho"),
                  "ok\n");
        theirs = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    }
    ours.save(QString::fromStdString((out / (std::string(name) + "-ours.png")).string()));
    if (theirs.size() == ours.size())
        t::inkOverlay(ours, theirs).save(QString::fromStdString((out / (std::string(name) + "-overlay.png")).string()));
    return theirs;
}

} // namespace

// The line work (texts taken out) and the drawing with its texts must match
// both ways; ezdxf draws texts in the face the sketch draws them in.
TEST(EzdxfPages, ForeignDrawingMatchesEzdxfRendering)
{
    namespace t = cadfiles::test;
    if (!t::haveEzdxfDrawing())
        GTEST_SKIP() << "python3-ezdxf with matplotlib is not installed";
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ASSERT_EQ(t::writeEzdxfForeignDrawings(folder), "ok\n");
    for (const char* version : {"R12", "R2018"}) {
        const std::string name = std::string("foreign") + version;
        ASSERT_EQ(t::copyWithoutTexts(folder + "/" + name + ".dxf", folder + "/" + name + "-lines.dxf"), "ok\n");
    }
    const std::filesystem::path out = std::filesystem::path(VELKAN_BINARY_DIR) / "ezdxf-pages";
    std::filesystem::create_directories(out);

    const struct
    {
        const char* name;
        const char* file;
        Target target;
        double theirsNearOurs;
    } rows[] = {
        {"sketch-box-R12-lines", "foreignR12-lines.dxf", Target::PictureBox, 0.995},
        {"sketch-box-R2018-lines", "foreignR2018-lines.dxf", Target::PictureBox, 0.995},
        {"sketch-page-R12-lines", "foreignR12-lines.dxf", Target::Page, 0.995},
        {"sketch-page-R2018-lines", "foreignR2018-lines.dxf", Target::Page, 0.995},
        {"sketch-box-R12", "foreignR12.dxf", Target::PictureBox, 0.99},
        {"sketch-box-R2018", "foreignR2018.dxf", Target::PictureBox, 0.99},
        {"sketch-page-R12", "foreignR12.dxf", Target::Page, 0.99},
        {"sketch-page-R2018", "foreignR2018.dxf", Target::Page, 0.99},
    };
    std::map<std::string, QImage> references; // by file: both targets fit one window
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = folder + "/" + row.file;
        // The sketch leaves the circle of the inserted block out, and says so
        // before the file becomes a sheet's sketch; the reference leaves it too.
        EXPECT_EQ(Mod_DxfReader::gfSurveyDxfFile(path).notRead.count("INSERT-CIRCLE"), 1u);
        Mod_DxfOutput::Extents w;
        const QImage ours = drawn(path, row.target, w);
        ASSERT_EQ(ours.size(), QSize(kWidth, kHeight));
        const QImage theirs = ezdxfBeside(references, out, folder, row.file, row.name, ours, w, "CIRCLE");
        ASSERT_EQ(theirs.size(), ours.size());

        const t::InkMatch m = t::matchInk(ours, theirs, 3);
        std::printf("%s: %ld ink pixels ours, %ld ezdxf's; %.4f of ours near theirs, %.4f of theirs near ours\n",
                    row.name, m.inkA, m.inkB, m.aNearB, m.bNearA);
        EXPECT_GT(m.inkA, 1000) << "our drawing is nearly empty";
        EXPECT_GT(m.aNearB, 0.985) << "ink of ours far from ezdxf's";
        EXPECT_GT(m.bNearA, row.theirsNearOurs) << "ink of ezdxf's far from ours";
    }
}

// A DXF text's height is the height of its capitals, and its width factor
// stretches it: each text's ink (its height and width, upright, at a width
// factor and turned) is held against ezdxf's, in the face the sketch draws
// texts in, on the picture box and on the page.
TEST(EzdxfPages, TextsTakeTheSizeEzdxfGivesThem)
{
    namespace t = cadfiles::test;
    if (!t::haveEzdxfDrawing())
        GTEST_SKIP() << "python3-ezdxf with matplotlib is not installed";
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ASSERT_EQ(t::writeEzdxfTextDrawings(folder), "ok\n");
    const std::filesystem::path out = std::filesystem::path(VELKAN_BINARY_DIR) / "ezdxf-pages";
    std::filesystem::create_directories(out);

    const struct
    {
        const char* name;
        const char* file;
        Target target;
    } rows[] = {
        {"sketch-box-texts-R12", "textsR12.dxf", Target::PictureBox},
        {"sketch-box-texts-R2018", "textsR2018.dxf", Target::PictureBox},
        {"sketch-page-texts-R12", "textsR12.dxf", Target::Page},
        {"sketch-page-texts-R2018", "textsR2018.dxf", Target::Page},
    };
    std::map<std::string, QImage> references;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = folder + "/" + row.file;
        Mod_DxfOutput::Extents w;
        const QImage ours = drawn(path, row.target, w);
        const QImage theirs = ezdxfBeside(references, out, folder, row.file, row.name, ours, w, "");
        ASSERT_EQ(theirs.size(), ours.size());

        const auto pixel = [&](double x, double y) {
            return QPoint(int(std::lround((x - w.minX) / (w.maxX - w.minX) * kWidth)),
                          int(std::lround((w.maxY - y) / (w.maxY - w.minY) * kHeight)));
        };
        for (const t::EzdxfText& text : t::kEzdxfTexts) {
            SCOPED_TRACE(text.name);
            // Room for the text and nothing of the next.
            const double h = t::kEzdxfTextHeight, run = 1.5 * text.chars * h;
            const QRect region = text.upright ? QRect(pixel(text.x - 2 * h, text.y + run), pixel(text.x + h, text.y - h))
                                              : QRect(pixel(text.x - h, text.y + 2 * h), pixel(text.x + run, text.y - h));
            const QRect a = t::inkBox(ours, region), b = t::inkBox(theirs, region);
            std::printf("%s %s: ink %dx%d at (%d, %d) ours, %dx%d at (%d, %d) ezdxf's\n", row.name, text.name,
                        a.width(), a.height(), a.left(), a.top(), b.width(), b.height(), b.left(), b.top());
            ASSERT_FALSE(b.isEmpty());
            EXPECT_NEAR(a.height(), b.height(), 1) << "text drawn at another height";
            EXPECT_NEAR(a.width(), b.width(), 1) << "text drawn at another width";
            EXPECT_NEAR(a.left(), b.left(), 1) << "text moved";
            EXPECT_NEAR(a.bottom(), b.bottom(), 1) << "text moved";
        }
    }
}

// A sign the page's code page lacks (the diameter sign "%%c" stands for)
// prints as the sign on the PDF page, not as a question mark: the page
// holds no text it cannot write, and the PDF shows the sign's ink where
// the page's own painting shows it.
TEST(EzdxfPages, ASignThePageCodeLacksPrintsAsTheSign)
{
    namespace t = cadfiles::test;
    if (!t::haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/diameter.dxf";
    ASSERT_EQ(t::runPython(R"(import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_text('%%c50', dxfattribs={'height': 20, 'insert': (0, 0)})
doc.modelspace().add_line((0, -10), (120, -10))
doc.saveas(sys.argv[1])
print('ok')
)",
                           path),
              "ok\n");
    Mod_DxfReader::gsInitDxfKeywords();
    report::Page page;
    page.size = QSizeF(kWidth * kTwipsPerPixel, kHeight * kTwipsPerPixel);
    report::PageCanvas canvas(&page.ops);
    Mod_DxfOutput::gsOutSetKind(Mod_DxfOutput::kReportCanvas);
    Mod_DxfOutput::gsOutSetRect(0, 0, kWidth * kTwipsPerPixel, kHeight * kTwipsPerPixel);
    ASSERT_EQ(Mod_DxfReader::gfDrawDxfOnTarget(Mod_DxfOutput::Target{nullptr, &canvas}, path), 0);
    for (const report::DrawOp& op : page.ops)
        if (const auto* text = std::get_if<report::TextOp>(&op)) {
            const std::string utf8 = text->text.toStdString();
            EXPECT_EQ(text::fromCp932(text::toCp932(utf8)), utf8) << "a page text its code page lacks";
        }

    const QImage painted = report::renderPage(page, 96).convertToFormat(QImage::Format_RGB32);
    report::PdfExport pdf;
    pdf.FileName = dir.path() + "/diameter.pdf";
    pdf.Export({page});
    const QString png = dir.path() + "/diameter";
    reporttest::runTool("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf.FileName, png});
    const QImage printed = QImage(png + ".png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(printed.size(), painted.size());
    // The text stands above the line: its ink is the ink above the line's.
    const QRect line = t::inkBox(painted, painted.rect());
    const QRect above(0, 0, kWidth, line.bottom() - 3);
    const QRect a = t::inkBox(painted, above), b = t::inkBox(printed, above);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NEAR(b.left(), a.left(), 2);
    EXPECT_NEAR(b.right(), a.right(), 2);
    EXPECT_NEAR(b.top(), a.top(), 2);
    EXPECT_NEAR(b.bottom(), a.bottom(), 2);
}

namespace {

bool isGreen(QRgb p)
{
    const QColor c(p);
    return c.green() > 100 && c.green() > c.red() + 60 && c.green() > c.blue() + 60;
}

// The image with only its green pixels (the rest white).
QImage greenOnly(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isGreen(image.pixel(x, y)))
                out.setPixel(x, y, image.pixel(x, y));
    return out;
}

long inkIn(const QImage& image, const QRect& r)
{
    long n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
            n += cadfiles::test::isInk(image.pixel(x, y));
    return n;
}

} // namespace

// Dimensions of other programs on a green layer, none with a colour of its
// own, each after a figure of another colour, in R12, R2000 and R2018, on
// the form's box and the printed page: their end marks (filled, open and
// outlined arrowheads, ticks) and values are drawn green where ezdxf draws
// them green, their lines green too where ezdxf draws ink (it draws the
// lines of a dimension's block on layer 0 in that layer's colour, where
// other programs take the dimension's layer), and each end mark has ink
// where ezdxf's has. The sketch drew no end marks and every dimension
// black.
TEST(EzdxfPages, DimensionEndMarksAndColoursMatchEzdxfRendering)
{
    namespace t = cadfiles::test;
    if (!t::haveEzdxfDrawing())
        GTEST_SKIP() << "python3-ezdxf with matplotlib is not installed";
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ASSERT_EQ(t::writeEzdxfColouredDimensions(folder), "ok\n");
    const std::filesystem::path out = std::filesystem::path(VELKAN_BINARY_DIR) / "ezdxf-pages";
    std::filesystem::create_directories(out);
    std::map<std::string, QImage> references;
    for (const char* version : {"R12", "R2000", "R2018"})
        for (const Target target : {Target::PictureBox, Target::Page}) {
            const std::string file = std::string("dims") + version + ".dxf";
            const std::string name =
                std::string(target == Target::PictureBox ? "sketch-box-" : "sketch-page-") + "dims-" + version;
            SCOPED_TRACE(name);
            const std::string path = folder + "/" + file;
            EXPECT_TRUE(Mod_DxfReader::gfSurveyDxfFile(path).notRead.empty()) << "the sketch shows everything";
            Mod_DxfOutput::Extents w;
            const QImage ours = drawn(path, target, w);
            const QImage theirs = ezdxfBeside(references, out, folder, file.c_str(), name.c_str(), ours, w, "");
            ASSERT_EQ(theirs.size(), ours.size());

            const t::InkMatch all = t::matchInk(ours, theirs, 3);
            const t::InkMatch green = t::matchInk(greenOnly(ours), greenOnly(theirs), 3);
            const t::InkMatch greenOfOurs = t::matchInk(greenOnly(ours), theirs, 3);
            std::printf("%s: %.4f of ours near theirs, %.4f of theirs near ours; green %ld ours, %ld theirs, "
                        "%.4f / %.4f\n",
                        name.c_str(), all.aNearB, all.bNearA, green.inkA, green.inkB, green.aNearB, green.bNearA);
            EXPECT_GT(all.aNearB, 0.98) << "ink of ours far from ezdxf's";
            EXPECT_GT(all.bNearA, 0.99) << "ink of ezdxf's far from ours: end marks missing";
            EXPECT_GT(green.inkB, 1000);
            EXPECT_GT(greenOfOurs.aNearB, 0.98) << "green of ours where ezdxf draws nothing";
            EXPECT_GT(green.bNearA, 0.97) << "ezdxf's green drawn in another colour";

            const auto pixel = [&](double x, double y) {
                return QPoint(int(std::lround((x - w.minX) / (w.maxX - w.minX) * ours.width())),
                              int(std::lround((w.maxY - y) / (w.maxY - w.minY) * ours.height())));
            };
            for (const t::DimensionMark& mark : t::kDimensionMarks) {
                SCOPED_TRACE(mark.name);
                const QRect around(pixel(mark.x, mark.y) - QPoint(9, 9), QSize(19, 19));
                const long a = inkIn(ours, around), b = inkIn(theirs, around);
                std::printf("  %s: %ld ink pixels ours, %ld ezdxf's\n", mark.name, a, b);
                EXPECT_GT(b, 10);
                EXPECT_GT(a, b / 2) << "the end mark is missing";
            }
        }
}
