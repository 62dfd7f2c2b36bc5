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

} // namespace

// The line work (texts taken out) must match both ways; with the texts, our
// ink must lie on ezdxf's, while ezdxf's larger glyphs (it sizes a text by
// its capitals, the sketch fits a text's whole line into the height) may
// reach a little beyond ours.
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
        {"sketch-box-R12-lines", "foreignR12-lines.dxf", Target::PictureBox, 0.97},
        {"sketch-box-R2018-lines", "foreignR2018-lines.dxf", Target::PictureBox, 0.97},
        {"sketch-page-R12-lines", "foreignR12-lines.dxf", Target::Page, 0.97},
        {"sketch-page-R2018-lines", "foreignR2018-lines.dxf", Target::Page, 0.97},
        {"sketch-box-R12", "foreignR12.dxf", Target::PictureBox, 0.90},
        {"sketch-box-R2018", "foreignR2018.dxf", Target::PictureBox, 0.90},
        {"sketch-page-R12", "foreignR12.dxf", Target::Page, 0.90},
        {"sketch-page-R2018", "foreignR2018.dxf", Target::Page, 0.90},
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
        QImage& theirs = references[row.file];
        if (theirs.isNull()) {
            const std::string png = (out / (std::string(row.file) + "-ezdxf.png")).string();
            ASSERT_EQ(t::renderWithEzdxf(path, png, kWidth, kHeight, w.minX, w.minY, w.maxX, w.maxY, "CIRCLE"),
                      "ok\n");
            theirs = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
        }
        ASSERT_EQ(theirs.size(), ours.size());
        ours.save(QString::fromStdString((out / (std::string(row.name) + "-ours.png")).string()));
        t::inkOverlay(ours, theirs).save(QString::fromStdString((out / (std::string(row.name) + "-overlay.png")).string()));

        const t::InkMatch m = t::matchInk(ours, theirs, 3);
        std::printf("%s: %ld ink pixels ours, %ld ezdxf's; %.4f of ours near theirs, %.4f of theirs near ours\n",
                    row.name, m.inkA, m.inkB, m.aNearB, m.bNearA);
        EXPECT_GT(m.inkA, 1000) << "our drawing is nearly empty";
        EXPECT_GT(m.aNearB, 0.97) << "ink of ours far from ezdxf's";
        EXPECT_GT(m.bNearA, row.theirsNearOurs) << "ink of ezdxf's far from ours";
    }
}
