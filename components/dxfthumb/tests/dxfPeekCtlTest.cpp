// The tile as its host drives it: a path in, a name and a drawing out, focus
// colours and mouse events.

#include <gtest/gtest.h>

#include "forms/TestApplication.h"
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "TestSupport.h"
#include "dxfthumb/PictureBox.h"
#include "dxfthumb/dxfPeekCtl.h"
#include "dxfthumb/modDXFObtain.h"
#include "vb/Error.h"

using namespace testing_dxf;
using dxfthumb::dxfPeekCtl;
using dxfthumb::RecordingPicture;

namespace {

QApplication& app() { return forms::testApplication(); }

class Tile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application must exist before the first widget, which is why the tile is made here
        // and not as a plain member.
        app();
        tile = std::make_unique<dxfPeekCtl>();
        // The mirror records the drawing as primitives and a scale, so tests can check coordinates
        // as well as pixels.
        tile->picture()->setMirror(&mirror);
    }
    QLineEdit* txtName() const { return tile->findChild<QLineEdit*>("txtName"); }
    QWidget* picView() const { return tile->findChild<QWidget*>("picView"); }

    // Pixels of the picture that differ from its background.
    int inkPixels() const
    {
        // The corner pixel stands for the background, whichever colour is set, so the count holds
        // only while nothing is drawn at (0, 0).
        const QImage& img = tile->picture()->image();
        const QRgb bg = img.pixel(0, 0);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) != bg;
        return n;
    }

    // Members are destroyed in reverse order: the tile goes first, while the mirror its picture
    // was given and the message handler are still there. Keep the tile last.
    MessageLog log;
    RecordingPicture mirror;
    std::unique_ptr<dxfPeekCtl> tile;
};

TEST(TileTitle, FileTitles)
{
    struct Row { const char* path; const char* title; };
    // In "/home/u/DATA.OLD/plan" the only dot belongs to a folder, before the last separator, so
    // it must not cut the title.
    const std::vector<Row> rows = {
        {"C:\\DATA\\plan.dxf", "plan"},
        {"C:\\DATA\\a.b.dxf", "a.b"},
        // Only the last separator and the last dot count.
        {"C:\\DATA.OLD\\plan.dxf", "plan"},
        {"/home/u/DATA.OLD/plan.dxf", "plan"},
        {"/home/u/DATA.OLD/plan", "plan"},
        {"plan.dxf", "plan"},
        {"", ""},
        {"/home/u/\xE6\xB8\xAC\xE7\x82\xB9.DXF", "\xE6\xB8\xAC\xE7\x82\xB9"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dxfPeekCtl::mfGetFileTitle(QString::fromUtf8(row.path)), QString::fromUtf8(row.title))
            << row.path;
}

TEST_F(Tile, ChildControls)
{
    ASSERT_NE(picView(), nullptr);
    ASSERT_NE(txtName(), nullptr);
    auto* full = tile->findChild<QLineEdit*>("txtFullPath");
    ASSERT_NE(full, nullptr);
    // The box holds this text while FileFullPath() is still empty, so the property is not simply
    // the text of the box.
    EXPECT_EQ(full->text(), "Text2");
    EXPECT_EQ(tile->size(), QSize(156, 140));
    // Design places in twips, 15 to a pixel; the name box sits 30 twips above
    // the strip's top edge.
    struct Row { const char* name; QRect geometry; };
    // Each place is relative to the child's own parent. The top of txtFullPath, 294, lies below
    // the tile's height of 140, so the box is out of sight.
    const std::vector<Row> rows = {
        {"picView", QRect(8, 8, 133, 100)},
        {"nameStrip", QRect(8, 108, 137, 21)},
        {"txtName", QRect(0, -2, 133, 22)},
        {"txtFullPath", QRect(16, 294, 167, 18)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* child = tile->findChild<QWidget*>(row.name);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->geometry(), row.geometry);
    }
    // The mask leaves out the vertical alignment, which may be anything.
    EXPECT_EQ(txtName()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(tile->FileName(), "");
    EXPECT_EQ(tile->FileFullPath(), "");
}

TEST_F(Tile, DrawsAFileFittedTwice)
{
    const QString path = QString::fromStdString(fixture("r2000_drawing.dxf"));
    EXPECT_EQ(tile->setFileFullPath(path), 0);
    EXPECT_EQ(tile->FileFullPath(), path);
    EXPECT_EQ(tile->FileName(), "r2000_drawing");
    EXPECT_EQ(txtName()->text(), "r2000_drawing");
    // Cleared before each of the two runs; the second drew in the fitted scale.
    EXPECT_EQ(mirror.clearCount(), 2);
    // Repeats by hand what the tile does: a first run sets the scale, Cls clears, and a second run
    // draws again. The tile must end with as many primitives.
    RecordingPicture direct;
    modDXFObtain::gsViewDXFFile(fixture("r2000_drawing.dxf"), direct);
    direct.Cls();
    modDXFObtain::gsViewDXFFile(fixture("r2000_drawing.dxf"), direct);
    EXPECT_EQ(mirror.primitives().size(), direct.primitives().size());
    // drawingLines turns y back upwards through the current scale, so the line is looked up in the
    // file's own coordinates, whatever the fit.
    EXPECT_TRUE(hasLine(drawingLines(mirror), 0, 0, 100, 50));
    const int ink = inkPixels();
    EXPECT_GT(ink, 100);

    // The same path again redraws from scratch: the same picture.
    const QImage before = tile->picture()->image().copy();
    // The copy above has its own pixels and does not follow the repaint, so equal images show that
    // nothing of the first drawing was left or added to.
    EXPECT_EQ(tile->setFileFullPath(path), 0);
    EXPECT_EQ(tile->picture()->image(), before);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(Tile, EmptyDrawingUsesTheDefaultWindow)
{
    Folder dir;
    EXPECT_EQ(tile->setFileFullPath(QString::fromStdString(dir.write("blank.dxf", ""))), 0);
    EXPECT_EQ(inkPixels(), 0);
    // The window is centred on 148.5 with a half width of 163.35, which is 1.1 times 148.5: it
    // runs from -14.85 to 311.85, 326.7 wide.
    EXPECT_NEAR(mirror.ScaleLeft(), 148.5 - 163.35, 1e-9);
    EXPECT_NEAR(mirror.ScaleWidth(), 2 * 163.35, 1e-9);
}

TEST_F(Tile, FailuresComeBackAsNumbers)
{
    // A file that cannot be opened: one message, the error, nothing drawn.
    EXPECT_EQ(tile->setFileFullPath("/nonexistent/x/plan.dxf"), vb::ErrFileNotFound);
    // The name follows the path even when the file cannot be opened.
    EXPECT_EQ(tile->FileName(), "plan");
    // One message in all, whereas a read error gives one for each of the two runs, as
    // ReadErrorMessageOncePerRun shows.
    EXPECT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(inkPixels(), 0);

    // A damaged file: what was read before the damage is drawn, fitted.
    Folder dir;
    // The LINE is complete before "zz", which is no number and so ends the reading with a type
    // mismatch.
    const std::string bytes = dxfText({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "LINE"},
                                       {"10", "0"}, {"20", "0"}, {"11", "10"}, {"21", "10"},
                                       {"0", "SEQEND"}, {"zz", "?"}});
    EXPECT_EQ(tile->setFileFullPath(QString::fromStdString(dir.write("bad.dxf", bytes))),
              vb::ErrTypeMismatch);
    EXPECT_GT(inkPixels(), 50);
    // The line runs from x = 0 to x = 10, so a fitted window has its middle at 5: the fit is made
    // in spite of the error.
    EXPECT_NEAR(mirror.ScaleLeft() + mirror.ScaleWidth() / 2, 5, 1e-9);
}

TEST_F(Tile, ReadErrorMessageOncePerRun)
{
    Folder dir;
    // The file ends after a group code with no value. That is reported by message only; the
    // returned number stays 0.
    EXPECT_EQ(tile->setFileFullPath(QString::fromStdString(dir.write("cut.dxf", "0\r\n"))), 0);
    EXPECT_EQ(log.messages.size(), 2u);
}

TEST_F(Tile, FocusColours)
{
    tile->GotForcus();
    EXPECT_EQ(txtName()->palette().color(QPalette::Text), QColor(255, 255, 255));
    EXPECT_EQ(txtName()->palette().color(QPalette::Base), QColor(0, 0, 0xC0));
    tile->LostForcus();
    EXPECT_EQ(txtName()->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(txtName()->palette().color(QPalette::Base), QColor(255, 255, 255));
}

TEST_F(Tile, BackFlag)
{
    tile->setBackFlag(true);
    EXPECT_EQ(tile->picture()->ForeColor(), 0xFFFFFFu);
    EXPECT_EQ(tile->picture()->BackColor(), 0u);
    // No file is loaded yet, so setting the flag must itself repaint the background.
    EXPECT_EQ(tile->picture()->image().pixel(5, 5), qRgb(0, 0, 0));
    ASSERT_EQ(tile->setFileFullPath(QString::fromStdString(fixture("r12_drawing.dxf"))), 0);
    // This loop would also pass with no primitives at all; the ink count after it shows that
    // something was drawn.
    for (const auto& p : mirror.primitives())
        ASSERT_EQ(p.color, 0xFFFFFFu);
    EXPECT_GT(inkPixels(), 100);
    tile->setBackFlag(false);
    EXPECT_EQ(tile->picture()->ForeColor(), 0u);
    EXPECT_EQ(tile->picture()->image().pixel(5, 5), qRgb(255, 255, 255));
}

TEST_F(Tile, MouseEvents)
{
    QSignalSpy dbl(tile.get(), &dxfPeekCtl::DblClick);
    QSignalSpy left(tile.get(), &dxfPeekCtl::LeftClick);
    QSignalSpy right(tile.get(), &dxfPeekCtl::RightClick);
    tile->show();

    struct Row { const char* name; QWidget* target; QPoint pos; bool raises; };
    QWidget* strip = tile->findChild<QWidget*>("nameStrip");
    ASSERT_NE(strip, nullptr);
    // The places follow from the geometry in ChildControls. The strip covers x from 8 to 144, so
    // 145 is the first tile pixel beside it; inside the strip the name box ends at 132, so 135
    // hits the bare strip.
    const std::vector<Row> rows = {
        {"picture", picView(), QPoint(20, 20), true},
        {"name", txtName(), QPoint(10, 10), true},
        {"tile surface", tile.get(), QPoint(145, 120), true},
        {"name strip beside the name", strip, QPoint(135, 10), false},
        {"shape outline", tile.get(), QPoint(0, 60), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The spies add up over the rows, so each row starts from zero.
        dbl.clear();
        left.clear();
        right.clear();
        QTest::mousePress(row.target, Qt::LeftButton, {}, row.pos);
        QTest::mouseRelease(row.target, Qt::LeftButton, {}, row.pos);
        QTest::mousePress(row.target, Qt::RightButton, {}, row.pos);
        QTest::mouseRelease(row.target, Qt::RightButton, {}, row.pos);
        QTest::mousePress(row.target, Qt::MiddleButton, {}, row.pos);
        QTest::mouseRelease(row.target, Qt::MiddleButton, {}, row.pos);
        // A press and its release together raise one click, and the middle button adds to neither
        // count. Both are read before the double click, so that presses sent with it cannot count
        // here.
        EXPECT_EQ(left.count(), row.raises ? 1 : 0);
        EXPECT_EQ(right.count(), row.raises ? 1 : 0);
        QTest::mouseDClick(row.target, Qt::LeftButton, {}, row.pos);
        EXPECT_EQ(dbl.count(), row.raises ? 1 : 0);
    }
}

} // namespace
