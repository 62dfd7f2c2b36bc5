#pragma once

// The pictures a user puts into a job's sheets, as the running program
// takes them in: a camera's photo into every photo box of the shown form
// (its 写真取込 button and the file dialog), another CAD program's drawing
// into the structure sheet's free sketch (DXF選択); and how they print: each
// photo upright and whole in its box, each sheet given a master sketch with
// it in its frame.

#include "ProgramDriver.h"

#include "core/Mod_Main.h"
#include "files/testing/EzdxfTexts.h"
#include "forms/MsgBox.h"
#include "forms/ScriptedPrompter.h"
#include "report/ActiveReport.h"
#include "report/testing/CameraJpeg.h"
#include "report/testing/PdfTools.h"
#include "sheets/family/testing/SheetFixture.h"
#include "shell/ModalRunner.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace programtest {

// A camera's photo as the user takes it in: 4000 x 3000 pixels as stored,
// of a few hundred KB, with the Exif tag that turns it upright (3: taken
// upside down, 6: on its side); written once into `folder`.
inline std::string cameraPhoto(const std::filesystem::path& folder, int orientation)
{
    const std::string path = (folder / ("DSC000" + std::to_string(orientation) + ".JPG")).string();
    if (!std::filesystem::exists(path)) {
        const QImage upright = orientation >= 5 ? reporttest::orientationPattern(3000, 4000)
                                                : reporttest::orientationPattern(4000, 3000);
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reporttest::cameraJpeg(upright, orientation, 85));
    }
    return path;
}

// Every photo box of the shown form takes a camera photo (written into
// `folder`) through its 写真取込 button and the file dialog, as the user
// takes one in (a second box shows once the first holds a photo): the
// photos taken.
inline std::vector<std::string> takeCameraPhotos(frmMain& window, forms::ScriptedPrompter& prompter,
                                                 const std::filesystem::path& folder)
{
    std::vector<std::string> taken;
    QWidget* form = shownForm(window);
    for (int i = 0; form && i < 2; ++i) {
        auto* take = form->findChild<QPushButton*>(QStringLiteral("cmdGetPicture_%1").arg(i));
        if (!take)
            take = i == 0 ? form->findChild<QPushButton*>(QStringLiteral("cmdPicture_0")) : nullptr;
        if (!take || !take->isVisibleTo(form))
            break;
        taken.push_back(cameraPhoto(folder, i == 0 ? 3 : 6));
        prompter.answerPath(taken.back());
        take->click();
        QApplication::processEvents();
    }
    return taken;
}

// Whether the sheet `key` of the open job is the structure sheet's free
// sketch (Z001), which starts empty.
inline bool holdsFreeSketch(const std::string& key)
{
    return key.rfind("A150", 0) == 0 &&
           sheettest::queryRows("SELECT h.豆図番号 FROM T各種構造物_HEAD h JOIN Tレポートツリー t ON "
                                "t.管理番号=h.管理番号 WHERE t.TREE_KEY='" + key + "' AND t.工事番号=" +
                                std::to_string(Mod_Main::gConRecNo)) == "Z001";
}

// A drawing another CAD program left (release 2000, written into
// `folder`), taken in as the shown structure sheet's sketch through
// DXF選択: `kind` "make" the whole drawing (texts, a multi-line text, inserts
// with attributes, dimensions whose texts stand on their own lines), "mark"
// one insert of a line and a circle.
inline void takeForeignDrawing(frmMain& window, forms::ScriptedPrompter& prompter,
                               const std::filesystem::path& folder, const char* kind = "make")
{
    const QString file = QString::fromStdString((folder / "FOREIGN.DXF").string());
    const auto made = reporttest::runTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(VELKAN_TEST_DATA "/../sketch/editor/tests/foreign_drawing.py"), QString::fromLatin1(kind),
         file, QStringLiteral("R2000")});
    ASSERT_EQ(made.exitCode, 0) << made.out.toStdString();
    prompter.answer(forms::vbOK); // what the sketch reader leaves out, told first
    shell::ModalDriverScope scope([&](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtFileName"))->setText(file);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    QWidget* form = shownForm(window);
    ASSERT_NE(form, nullptr);
    auto* select = form->findChild<QPushButton*>(QStringLiteral("cmdDxfSelect"));
    ASSERT_NE(select, nullptr);
    select->click();
    QApplication::processEvents();
}

// Whether the sheet `key` of the open job stores a sketch of its own.
inline bool holdsASketch(const std::string& key)
{
    return sheettest::queryRows("SELECT IFNULL(length(h.豆図),0) > 0 FROM T各種構造物_HEAD h JOIN Tレポートツリー t ON "
                                "t.管理番号=h.管理番号 WHERE t.TREE_KEY='" + key + "' AND t.工事番号=" +
                                std::to_string(Mod_Main::gConRecNo)) == "1";
}

// What the foreign drawing prints of itself (its texts, each line of its
// multi-line text, its inserts' shown attributes), and what it hides.
inline const std::vector<const char*>& foreignDrawingShows()
{
    static const std::vector<const char*> shown = {"測点A", "複数行の文字", "二行目", "P1", "杭1"};
    return shown;
}
constexpr const char* kForeignDrawingHides = "隠れた属性";

// The master sketch the sheet `key` of the open job was given ("" for none
// and for the free sketch).
inline std::string masterSketchOf(const std::string& key)
{
    const std::string master =
        sheettest::queryRows("SELECT TRIM(豆図番号) FROM Tレポートツリー WHERE TREE_KEY='" + key +
                             "' AND 工事番号=" + std::to_string(Mod_Main::gConRecNo));
    return master == "Z001" ? std::string() : master;
}

// The texts the master sketch `master` draws (its captions, the names of its
// dimensions, its pile and point numbers), as python3-ezdxf reads the
// build's file of it: a frame that prints the sketch shows each of them.
// A drawing names nothing on the page that the user would not draw.
inline std::vector<QString> masterSketchTexts(const std::string& master)
{
    static std::map<std::string, std::vector<QString>> read;
    if (const auto it = read.find(master); it != read.end())
        return it->second;
    const QStringList found = cadfiles::testing::ezdxfTexts(QStringLiteral(VELKAN_DATA_FILES "/MAMEZU/") +
                                                            QString::fromStdString(master) + QStringLiteral(".DXF"));
    const std::vector<QString> texts(found.begin(), found.end());
    EXPECT_FALSE(texts.empty()) << master << " draws no text";
    return read[master] = texts;
}

// Where the four coloured quarters of a camera photo (orientationPattern)
// print on a page drawn by pdftoppm: upright, they stand red, green over
// blue, yellow, under the dark bar that takes the top eighth.
struct PhotoOnPage
{
    QRect red, green, blue, yellow;
    // The photo's size on the page: the quarters' width, and their height
    // with the bar's.
    QSizeF size() const
    {
        const QRect q = red | green | blue | yellow;
        return {double(q.width()), q.height() * 8.0 / 7.0};
    }
    bool upright() const
    {
        const auto left = [](const QRect& a, const QRect& b) { return a.center().x() < b.center().x(); };
        const auto above = [](const QRect& a, const QRect& b) { return a.center().y() < b.center().y(); };
        return !red.isEmpty() && !green.isEmpty() && !blue.isEmpty() && !yellow.isEmpty() &&
               left(red, green) && left(blue, yellow) && above(red, blue) && above(green, yellow);
    }
};

// The photos of a page, top to bottom (rows without their colours part them).
inline std::vector<PhotoOnPage> photosOnPage(const QString& pdf, int page)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    const QString n = QString::number(page);
    reporttest::runTool(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QStringLiteral("48"), QStringLiteral("-f"), n,
                         QStringLiteral("-l"), n, QStringLiteral("-png"), QStringLiteral("-singlefile"),
                         pdf, base});
    const QImage img = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    std::vector<PhotoOnPage> photos;
    int gap = 8; // rows without the colours since the last that had them
    const auto near = [](QRgb c, int r, int g, int b) {
        return std::abs(qRed(c) - r) < 30 && std::abs(qGreen(c) - g) < 30 && std::abs(qBlue(c) - b) < 30;
    };
    for (int y = 0; y < img.height(); ++y) {
        PhotoOnPage row;
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            const QRect at(x, y, 1, 1);
            if (near(c, 220, 40, 40))
                row.red |= at;
            else if (near(c, 40, 180, 40))
                row.green |= at;
            else if (near(c, 40, 60, 220))
                row.blue |= at;
            else if (near(c, 240, 220, 60))
                row.yellow |= at;
        }
        const bool coloured = !(row.red | row.green | row.blue | row.yellow).isEmpty();
        // A row where two quarters meet blends their colours: a photo ends
        // at a wider gap.
        if (coloured && gap >= 8)
            photos.emplace_back();
        gap = coloured ? 0 : gap + 1;
        if (coloured) {
            PhotoOnPage& p = photos.back();
            p.red |= row.red;
            p.green |= row.green;
            p.blue |= row.blue;
            p.yellow |= row.yellow;
        }
    }
    std::erase_if(photos, [](const PhotoOnPage& p) { return p.size().height() < 8; });
    return photos;
}

// Every photo `taken` for the sheet `key` prints in `report`'s PDF `pdf`
// as the camera's own JPEG, upright and whole in its box: its quarters
// stand as the camera saw them, and the page shows the photo in its
// proportions, as wide or as high as its box.
inline void expectPhotosPrinted(const std::string& key, const report::ActiveReport& report, const QString& pdf,
                                const std::vector<std::string>& taken)
{
    const auto bytesOf = [](const std::string& file) {
        QFile f(QString::fromStdString(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        return f.readAll();
    };
    std::size_t printed = 0;
    for (std::size_t p = 0; p < report.pages().size(); ++p) {
        std::vector<const report::ImageOp*> images;
        for (const report::DrawOp& op : report.pages()[p].ops)
            if (const auto* img = std::get_if<report::ImageOp>(&op))
                images.push_back(img);
        if (images.empty())
            continue;
        std::sort(images.begin(), images.end(), [](auto* a, auto* b) { return a->rect.top() < b->rect.top(); });
        const std::vector<PhotoOnPage> seen = photosOnPage(pdf, int(p) + 1);
        ASSERT_EQ(seen.size(), images.size()) << key << " page " << p + 1;
        for (std::size_t i = 0; i < images.size(); ++i, ++printed) {
            const std::string& file = taken.at(std::min(printed, taken.size() - 1));
            EXPECT_EQ(images[i]->jpeg, bytesOf(file)) << key << " prints " << file;
            const QImage upright = reporttest::shownJpeg(images[i]->jpeg);
            EXPECT_TRUE(seen[i].upright()) << key << " page " << p + 1 << ": " << file;
            const double want = double(upright.width()) / upright.height();
            const double have = seen[i].size().width() / seen[i].size().height();
            EXPECT_NEAR(have, want, 0.04 * want) << key << " page " << p + 1 << ": " << file;
            const QSizeF box = images[i]->rect.size() / 30.0; // twips at 48 dpi
            EXPECT_TRUE(std::abs(seen[i].size().width() - box.width()) < 3 ||
                        std::abs(seen[i].size().height() - box.height()) < 3)
                << key << " page " << p + 1 << ": " << seen[i].size().width() << " x " << seen[i].size().height()
                << " in " << box.width() << " x " << box.height();
        }
    }
    EXPECT_EQ(printed, taken.size()) << key << ": photos printed";
}

} // namespace programtest
