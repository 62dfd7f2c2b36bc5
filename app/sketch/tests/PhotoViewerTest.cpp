// The photo viewer over a companion photo database made here: folders and
// the waste folder, category tabs, a page of six from stored previews,
// paging and wrapping at the 512 listed, the single view with its zoom and
// pan, and the path a drag gives.

#include "forms/testing/ItemClicks.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "forms/ScriptedPrompter.h"
#include "sketch/PhotoView.h"
#include "sketch/frmToolPictureView.h"

#include <QBuffer>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

using sketch::PhotoView;
using sketch::frmToolPictureView;

QByteArray jpeg(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG");
    return bytes;
}

class Viewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string file = dir.filePath(QStringLiteral("sorahei.mdb")).toStdString();
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        exec("CREATE TABLE CABINET (CAB_RECNO INTEGER, CAB_PARENT INTEGER, CAB_SORT INTEGER, CON_RECNO INTEGER, "
             "CAB_NAME VARCHAR(255))");
        exec("CREATE TABLE PICTURE (PIC_RECNO INTEGER, CAB_RECNO INTEGER, CON_RECNO INTEGER, PIC_SAVEPATH "
             "VARCHAR(255), PIC_IMAGE BLOB, 写真区分 VARCHAR(255), 写真タイトル VARCHAR(255), PIC_SORT INTEGER)");
        exec("INSERT INTO CABINET VALUES (1, 0, 1, 7, '工事写真'), (2, 1, 1, 7, '施工'), (3, -1, 9, 7, 'ごみ箱'), "
             "(4, 1, 2, 7, '大量'), (5, 0, 1, 8, '他工事')");
        // Seven pictures in folder 2, one with no title and one with no
        // category; one in the waste folder; 600 in folder 4.
        addPicture(1, 2, "施工状況写真", "一枚目", 1);
        addPicture(2, 2, "", "二枚目", 2);
        addPicture(3, 2, "施工状況写真", nullptr, 3);
        for (int i = 4; i <= 7; ++i)
            addPicture(i, 2, "安全管理写真", ("写真" + std::to_string(i)).c_str(), i);
        addPicture(8, 3, "施工状況写真", "捨てた", 1);
        exec("BEGIN");
        for (int i = 0; i < 600; ++i)
            addPicture(100 + i, 4, "出来形管理写真", ("多" + std::to_string(i)).c_str(), i, false);
        exec("COMMIT");
        sqlite3_close(db);
        Mod_Main::gPhotoDBPath = dir.path().toStdString() + "/";
        Mod_Main::gPhotoDBFile = "sorahei.mdb";
        Mod_Main::gPhotoPicPath = dir.path().toStdString() + "/pic";
        Mod_Main::gPicConRecNo = 7;
    }
    void TearDown() override
    {
        Mod_Main::gPicConRecNo = -1;
        Mod_Main::gPhotoDBPath.clear();
    }
    void exec(const std::string& sql)
    {
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    }
    // A picture file under the picture folder and its stored preview.
    void addPicture(int no, int cab, const char* category, const char* title, int sort, bool file = true)
    {
        const std::string name = "P" + std::to_string(no) + ".JPG";
        if (file) {
            QDir().mkpath(dir.filePath(QStringLiteral("pic/f")));
            QFile f(dir.filePath(QString::fromStdString("pic/f/" + name)));
            f.open(QIODevice::WriteOnly);
            f.write(jpeg(640, 480, QColor(no * 30 % 255, 80, 120)));
        }
        const QByteArray preview = jpeg(64, 48, QColor(no * 30 % 255, 80, 120));
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO PICTURE VALUES (?, ?, 7, ?, ?, ?, ?, ?)", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, no);
        sqlite3_bind_int(st, 2, cab);
        const std::string save = "XXXXX/f/" + name;
        sqlite3_bind_text(st, 3, save.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 4, preview.constData(), int(preview.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, category, -1, SQLITE_TRANSIENT);
        if (title)
            sqlite3_bind_text(st, 6, title, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 7, sort);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    QTreeWidgetItem* node(frmToolPictureView& v, const QString& text)
    {
        const auto found = v.tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void click(frmToolPictureView& v, QTreeWidgetItem* n)
    {
        ASSERT_NE(n, nullptr);
        ASSERT_TRUE(formstest::clickItem(*v.tree(), n));
    }
    QPushButton* button(frmToolPictureView& v, const char* name)
    {
        return v.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    QTemporaryDir dir;
    sqlite3* db = nullptr;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
};

TEST_F(Viewer, FoldersTabsAndPages)
{
    frmToolPictureView v;
    QTreeWidgetItem* top = node(v, QStringLiteral("工事写真"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(node(v, QStringLiteral("ごみ箱")), nullptr);
    EXPECT_EQ(node(v, QStringLiteral("捨てた")), nullptr);
    EXPECT_EQ(node(v, QStringLiteral("他工事")), nullptr);
    EXPECT_NE(node(v, QStringLiteral("P3.JPG")), nullptr) << "no title: the file's name";
    // Seven pictures: positions 1 to 4; position 4 shows the seventh alone.
    click(v, node(v, QStringLiteral("施工")));
    auto* bar = v.findChild<QScrollBar*>(QStringLiteral("VScrolPic"));
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 4);
    EXPECT_FALSE(v.box(1)->picture().isNull());
    bar->setValue(4);
    EXPECT_EQ(v.pageOffset(), 6);
    EXPECT_FALSE(v.box(1)->picture().isNull());
    for (int i = 2; i <= 6; ++i)
        EXPECT_TRUE(v.box(i)->picture().isNull()) << i;
    // The tab その他 holds only the picture without a category.
    v.findChild<QTabBar*>(QStringLiteral("TabStrip1"))->setCurrentIndex(7);
    EXPECT_NE(node(v, QStringLiteral("二枚目")), nullptr);
    EXPECT_EQ(node(v, QStringLiteral("一枚目")), nullptr);
}

TEST_F(Viewer, SingleViewNavigatesAndGivesItsPathToDrag)
{
    frmToolPictureView v;
    click(v, node(v, QStringLiteral("大量")));
    EXPECT_EQ(v.listCount(), frmToolPictureView::kMaxList) << "600 pictures list 512";
    // The last listed picture, then ">>" wraps to the first.
    v.findChild<QScrollBar*>(QStringLiteral("VScrolPic"))->setValue(256);
    emit v.box(2)->released();
    EXPECT_EQ(v.currentPosition(), 512);
    EXPECT_TRUE(v.box(0)->isVisibleTo(&v));
    button(v, "cmdNext")->click();
    EXPECT_EQ(v.currentPosition(), 1);
    button(v, "cmdPrev")->click();
    EXPECT_EQ(v.currentPosition(), 512);
    // "▲" goes back to the same page of six.
    button(v, "cmdUP")->click();
    EXPECT_EQ(v.pageOffset(), 510);
    EXPECT_TRUE(v.dragPath().isEmpty()) << "nothing to drag in the page of six";
    // A picture chosen in the tree: its file's path is what a drag gives.
    click(v, node(v, QStringLiteral("一枚目")));
    EXPECT_EQ(v.dragPath(), dir.filePath(QStringLiteral("pic/f/P1.JPG")));
    EXPECT_EQ(v.box(0)->picture().size(), QSize(640, 480)) << "the file, not its preview";
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(Viewer, NoLinkedJobOrNoDatabaseLeavesItEmpty)
{
    Mod_Main::gPicConRecNo = 0;
    {
        frmToolPictureView v;
        EXPECT_EQ(v.tree()->topLevelItemCount(), 0);
    }
    Mod_Main::gPicConRecNo = 7;
    Mod_Main::gPhotoDBFile = "missing/none.mdb";
    frmToolPictureView v;
    EXPECT_EQ(v.tree()->topLevelItemCount(), 0);
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(prompter.last()->text.rfind("写真ＤＢの接続に失敗しました。", 0), 0u);
}

// A stored preview whose bytes no reader decodes is told of with the
// viewer's warning, its box left empty, in the page of six and in the single
// view; the picture file still shows there, and a missing file adds no second
// warning.
TEST_F(Viewer, AStoredPreviewThatCannotBeDecodedIsToldOf)
{
    ASSERT_EQ(sqlite3_open(dir.filePath(QStringLiteral("sorahei.mdb")).toStdString().c_str(), &db), SQLITE_OK);
    exec("INSERT INTO CABINET VALUES (6, 1, 3, 7, '壊れた')");
    addPicture(9, 6, "施工状況写真", "読めない見本", 1);
    addPicture(10, 6, "施工状況写真", "ファイルなし", 2, false);
    exec("UPDATE PICTURE SET PIC_IMAGE = X'00112233445566778899' WHERE PIC_RECNO IN (9, 10)");
    sqlite3_close(db);
    const std::string warning = "表示できない画像フォーマットです。\r\n"; // the box ends its lines

    frmToolPictureView v;
    click(v, node(v, QStringLiteral("壊れた")));
    ASSERT_EQ(prompter.questions().size(), 2u) << "one warning for each thumbnail";
    for (const auto& q : prompter.questions()) {
        EXPECT_EQ(q.text, warning);
        EXPECT_EQ(q.title, "写真参照");
    }
    EXPECT_TRUE(v.box(1)->picture().isNull());
    EXPECT_TRUE(v.box(2)->picture().isNull());

    prompter.clear();
    click(v, node(v, QStringLiteral("読めない見本")));
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, warning);
    EXPECT_EQ(v.box(0)->picture().size(), QSize(640, 480)) << "the file replaces the preview";

    prompter.clear();
    click(v, node(v, QStringLiteral("ファイルなし")));
    ASSERT_EQ(prompter.questions().size(), 1u) << "told once";
    EXPECT_EQ(prompter.questions()[0].text, warning);
    EXPECT_TRUE(v.box(0)->picture().isNull());
}

// A photo whose stored preview stands upright while its file lies on its
// side is shown turned a quarter, as the preview stands; a file that stands
// upright itself is shown as it is.
TEST_F(Viewer, AnUprightPreviewTurnsAFileLyingOnItsSide)
{
    ASSERT_EQ(sqlite3_open(dir.filePath(QStringLiteral("sorahei.mdb")).toStdString().c_str(), &db), SQLITE_OK);
    exec("INSERT INTO CABINET VALUES (6, 1, 3, 7, '縦位置')");
    addPicture(11, 6, "施工状況写真", "横に寝た縦写真", 1);
    addPicture(12, 6, "施工状況写真", "縦のままの写真", 2, false);
    const QByteArray upright = jpeg(48, 64, Qt::darkGreen);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE PICTURE SET PIC_IMAGE = ? WHERE PIC_RECNO IN (11, 12)", -1, &st, nullptr);
    sqlite3_bind_blob(st, 1, upright.constData(), int(upright.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
    {
        QFile f(dir.filePath(QStringLiteral("pic/f/P12.JPG")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg(480, 640, Qt::darkGreen));
    }

    frmToolPictureView v;
    click(v, node(v, QStringLiteral("横に寝た縦写真")));
    EXPECT_EQ(v.box(0)->picture().size(), QSize(480, 640));
    click(v, node(v, QStringLiteral("縦のままの写真")));
    EXPECT_EQ(v.box(0)->picture().size(), QSize(480, 640));
    EXPECT_TRUE(prompter.questions().empty());
}

// The view keeps the box's aspect: a rectangle taller than the box is
// widened; a drag along a line does not zoom; a right release fits.
TEST(PhotoViewZoom, ViewRectanglesAndMouse)
{
    PhotoView box(nullptr, true);
    box.resize(400, 300); // aspect 0.75
    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(Qt::gray);
    box.setPicture(img);
    box.setView(0, 0, 100, 300);
    EXPECT_DOUBLE_EQ(box.view().width(), 400);
    EXPECT_DOUBLE_EQ(box.view().height(), 300);
    EXPECT_DOUBLE_EQ(box.view().left(), -150);
    box.fit();
    const QRectF whole = box.view();
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&box, QPoint(200, 100));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(box.view(), whole) << "a horizontal drag does not zoom";
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(100, 75));
    QTest::mouseMove(&box, QPoint(300, 225));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(300, 225));
    EXPECT_NEAR(box.view().width(), whole.width() / 2, 1e-6);
    QTest::mouseRelease(&box, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(box.view(), whole);
}

// A 400 x 300 box shown whole with a grey 800 x 600 picture.
void showGreyPicture(PhotoView& box)
{
    box.resize(400, 300);
    box.show();
    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(Qt::gray);
    box.setPicture(img);
    box.fit();
}

// Holding the left button still and then moving pans: the picture follows
// the pointer, by a diagonal move at once and by a move along one axis only
// at the release; a right release then shows the whole picture again. A
// move before the hold has lasted drags a zoom rectangle instead.
TEST(PhotoViewZoom, HoldStillThenMoveToPan)
{
    PhotoView box(nullptr, true);
    showGreyPicture(box);
    const QRectF whole = box.view();
    struct Row
    {
        const char* name;
        QPoint move;     // from the press, in pixels
        bool pansOnMove; // the view follows before the release
    } rows[] = {
        {"diagonal", QPoint(40, 30), true},
        {"horizontal only", QPoint(40, 0), false},
        {"vertical only", QPoint(0, -30), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Zoomed in to the middle half first, so there is room to pan.
        QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(100, 75));
        QTest::mouseMove(&box, QPoint(300, 225));
        QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(300, 225));
        const QRectF zoomed = box.view();
        ASSERT_NEAR(zoomed.width(), whole.width() / 2, 1e-6);
        const double perPixel = zoomed.width() / box.width();

        const QPoint at(200, 150);
        QTest::mousePress(&box, Qt::LeftButton, {}, at);
        EXPECT_FALSE(box.panning());
        QTest::qWait(750); // held still past the third tick of the hold timer
        ASSERT_TRUE(box.panning());
        // The program's pointer, not the box's: it stays a closed hand
        // wherever the pan takes the pointer.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
        QTest::mouseMove(&box, at + r.move);
        const QRectF shifted = zoomed.translated(-r.move.x() * perPixel, -r.move.y() * perPixel);
        const QRectF afterMove = box.view();
        const QRectF expectedMove = r.pansOnMove ? shifted : zoomed;
        EXPECT_NEAR(afterMove.left(), expectedMove.left(), perPixel);
        EXPECT_NEAR(afterMove.top(), expectedMove.top(), perPixel);
        QTest::mouseRelease(&box, Qt::LeftButton, {}, at + r.move);
        EXPECT_FALSE(box.panning());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the default pointer again";
        EXPECT_NEAR(box.view().left(), shifted.left(), perPixel);
        EXPECT_NEAR(box.view().top(), shifted.top(), perPixel);
        EXPECT_NEAR(box.view().width(), zoomed.width(), 1e-6) << "a pan keeps the zoom";
        QTest::mouseRelease(&box, Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_EQ(box.view(), whole);
    }

    // Moved at once, before the hold: a zoom rectangle, no pan.
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(100, 75));
    QTest::mouseMove(&box, QPoint(300, 225));
    EXPECT_FALSE(box.panning());
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(300, 225));
    EXPECT_NEAR(box.view().width(), whole.width() / 2, 1e-6);
}

} // namespace

// The viewer opened from the program folder pans under the folder's own
// closed hand (it once always fell back to the system's, the file being
// missing): a 32-pixel pointer, white inside a dark outline, clear around.
TEST_F(Viewer, PansUnderTheProgramFoldersClosedHand)
{
    const QPixmap hand(QStringLiteral(VELKAN_PROGRAM_DIR "/hand_close.cur"));
    ASSERT_FALSE(hand.isNull());
    EXPECT_EQ(hand.size(), QSize(32, 32));
    const QImage image = hand.toImage();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(16, 15), qRgba(255, 255, 255, 255));
    EXPECT_EQ(image.pixel(10, 7), qRgba(0, 0, 0, 255));

    const std::string appPath = Mod_Main::gAppPath;
    Mod_Main::gAppPath = VELKAN_PROGRAM_DIR;
    {
        frmToolPictureView v;
        Mod_Main::gAppPath = appPath;
        PhotoView box(nullptr, true);
        showGreyPicture(box);
        QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::qWait(750);
        ASSERT_TRUE(box.panning());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
        EXPECT_EQ(QApplication::overrideCursor()->pixmap().size(), QSize(32, 32));
        QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(200, 150));
    }
    Mod_Main::gAppPath = appPath;
    PhotoView::setPanCursor(QCursor(Qt::ClosedHandCursor));
}
