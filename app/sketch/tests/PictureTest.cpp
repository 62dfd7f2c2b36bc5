// Stored photos: picture files into a record's column and back, the refusal
// of files that are empty, too large or no picture (with a message, and
// nothing lost), clearing, and the path a drop on an image box names.

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "forms/Prompter.h"
#include "forms/ScriptedPrompter.h"
#include "sketch/ImageBox.h"
#include "sketch/Mod_Picture.h"
#include "SyntheticPictures.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

namespace {

class Pictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString data = dir.filePath(QStringLiteral("photos.mdb"));
        QFile(data).open(QIODevice::WriteOnly);
        ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, data.toStdString()), 0);
        exec("CREATE TABLE T写真 (管理番号 INTEGER PRIMARY KEY, 写真1 LONGBLOB, 写真2 LONGBLOB)");
        exec("INSERT INTO T写真 (管理番号) VALUES (1)");
    }
    void TearDown() override { Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon); }

    static void exec(const std::string& sql)
    {
        ASSERT_EQ(Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon), 0) << sql;
    }
    static std::string query(const std::string& sql)
    {
        Mod_DBIO::AdoRecordset rs;
        EXPECT_EQ(Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon), 0) << sql;
        return rs && !rs->eof() ? Mod_ValCheck::gfNullToStr(rs->Fields(0).Value()) : std::string("(none)");
    }
    // The stored column's size in bytes, "" for Null.
    static std::string stored(const char* column = "写真1")
    {
        return query(std::string("SELECT length(") + column + ") FROM T写真 WHERE 管理番号=1");
    }

    // A picture file of `w` by `h` pixels in the given format.
    std::string picture(const char* name, int w, int h, const char* format)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString path = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(img.save(path, format)) << name;
        return path.toStdString();
    }
    std::string file(const char* name, const QByteArray& bytes, qint64 size = -1)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        if (size >= 0)
            f.resize(size);
        return path.toStdString();
    }

    QTemporaryDir dir;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
};

} // namespace

TEST_F(Pictures, StoredLoadedAndCleared)
{
    const std::string png = picture("写真.png", 40, 30, "PNG");
    EXPECT_EQ(Mod_Picture::gfStorePicture("T写真", "写真2", 1, png), 0);
    EXPECT_EQ(stored("写真2"), std::to_string(QFile(QString::fromStdString(png)).size()));
    EXPECT_EQ(stored("写真1"), "") << "only the named column is written";
    QImage back;
    EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真2", 1, back), 0);
    EXPECT_EQ(back.size(), QSize(40, 30));

    // An empty column and a missing record leave the picture as it was.
    QImage untouched(5, 5, QImage::Format_RGB32);
    EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真1", 1, untouched), -2);
    EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真2", 9, untouched), -1);
    EXPECT_EQ(untouched.size(), QSize(5, 5));
    EXPECT_EQ(Mod_Picture::gfStorePicture("T写真", "写真1", 9, png), -1) << "no record";
    EXPECT_EQ(Mod_Picture::gfStorePicture("T写真", "写真1", 1, png + ".missing"), -1);
    EXPECT_EQ(stored("写真1"), "");

    // The picture files the take-in dialog offers, each shown again as stored.
    for (const char* format : {"BMP", "JPEG", "PNG", "TIFF"}) {
        const std::string path =
            picture((std::string("写真.") + format).c_str(), 21, 13, format);
        ASSERT_EQ(Mod_Picture::gfStorePicture("T写真", "写真1", 1, path), 0) << format;
        QImage shown;
        EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真1", 1, shown), 0) << format;
        EXPECT_EQ(shown.size(), QSize(21, 13)) << format;
    }
    exec("UPDATE T写真 SET 写真1=NULL");

    EXPECT_EQ(Mod_Picture::gfClearPicture("T写真", "写真2", 1), 0);
    EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真2", 1, back), -2);
    EXPECT_TRUE(prompter.questions().empty());
}

namespace {

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const char* key)
{
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::string(key).size() + 1));
    return 0;
}

// Starts measuring the peak of the process's resident memory anew.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
           std::abs(qBlue(a) - qBlue(b)) <= 3;
}

} // namespace

// Photos of current phones and cameras, up to 108 megapixels, are stored
// whole and shown read scaled, in bounded memory; a file over the 20 MB limit
// and one that no reader decodes are refused with their messages.
TEST_F(Pictures, PhonePhotosUpTo108MegapixelsAreStoredAndShown)
{
    using picturetest::flatJpeg;
    using picturetest::flatPng;
    const QRgb dusk = qRgb(161, 9, 60); // Y 60, Cb 128, Cr 200
    struct Row
    {
        const char* name;
        const char* file;
        QByteArray bytes;
        long status;
        const char* message;
        QSize shown;
        QRgb colour;
    } rows[] = {
        {"48 MP phone photo", "phone.jpg", flatJpeg(8000, 6000, 60, 128, 200), 0, nullptr, {4000, 3000}, dusk},
        {"108 MP phone photo", "108mp.jpg", flatJpeg(12000, 9000, 60, 128, 200), 0, nullptr, {3000, 2250}, dusk},
        // The same photo carrying 30 MB of notes: over the program's limit.
        {"108 MP photo of 30 MB", "108mp-30mb.jpg", flatJpeg(12000, 9000, 60, 128, 200, 30LL * 1024 * 1024),
         Mod_Picture::kPictureTooLarge, "20MBを超えるファイルは取り込めません。", {}, 0},
        {"60 MP PNG", "scan.png", flatPng(8944, 6708, 200, 40, 40), 0, nullptr, {4472, 3354}, qRgb(200, 40, 40)},
        {"text named .jpg", "notes.jpg", QByteArray("shopping: nails, rope\n"), Mod_Picture::kPictureUnreadable,
         "表示できない画像フォーマットです", {}, 0},
    };
    ASSERT_GT(rows[2].bytes.size(), Mod_Picture::kMaxPictureBytes);
    ASSERT_LT(rows[1].bytes.size(), Mod_Picture::kMaxPictureBytes);
    sketch::ImageBox box;
    box.resize(160, 120);
    long peakMb = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = file(r.file, r.bytes);
        exec("UPDATE T写真 SET 写真1=NULL");
        box.setPicture({});
        const size_t asked = prompter.questions().size();
        const long before = statusKb("VmRSS");
        resetPeak();
        EXPECT_EQ(Mod_Picture::gfTakePicture("T写真", "写真1", 1, path, box), r.status);
        QImage back;
        const long loaded = Mod_Picture::gfLoadPicture("T写真", "写真1", 1, back);
        peakMb = std::max(peakMb, (statusKb("VmHWM") - before) / 1024);
        if (r.status != 0) {
            ASSERT_EQ(prompter.questions().size(), asked + 1);
            EXPECT_EQ(prompter.questions().back().text, r.message);
            EXPECT_EQ(stored(), "") << "nothing stored";
            EXPECT_EQ(loaded, -2);
            EXPECT_TRUE(box.Picture().isNull());
            continue;
        }
        EXPECT_EQ(prompter.questions().size(), asked) << "no message";
        EXPECT_EQ(stored(), std::to_string(r.bytes.size())) << "the file is stored whole";
        EXPECT_EQ(box.Picture().size(), r.shown);
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(back.size(), r.shown) << "loaded again as it was shown";
        EXPECT_TRUE(near(back.pixel(back.width() / 2, back.height() / 2), r.colour));
        // What the box paints: the photo in its centre.
        const QImage painted = box.grab().toImage();
        EXPECT_TRUE(near(painted.pixel(80, 60), r.colour)) << std::hex << painted.pixel(80, 60);
    }
    std::cout << "[ photos ] peak memory while taking in and loading: " << peakMb << " MB" << std::endl;
    EXPECT_LT(peakMb, 160) << "a photo is never held whole";
}

TEST_F(Pictures, OnlyLoadablePicturesUpTo20MBAreTakenIn)
{
    sketch::ImageBox box;
    const std::string first = picture("first.jpg", 64, 48, "JPEG");
    ASSERT_EQ(Mod_Picture::gfTakePicture("T写真", "写真1", 1, first, box), 0);
    const std::string kept = stored();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(box.Picture().size(), QSize(64, 48));

    const QByteArray pngHead("\x89PNG\r\n\x1a\n", 8);
    struct Case
    {
        const char* name;
        std::string path;
        long status;
        const char* message;
    } cases[] = {
        // A file of no bytes, named as a picture.
        {"empty", file("empty.bmp", {}), Mod_Picture::kPictureEmpty,
         "ファイルが空（0バイト）のため取り込めません。"},
        // A text file with a picture's extension.
        {"text", file("notes.jpg", "not a picture"), Mod_Picture::kPictureUnreadable,
         "表示できない画像フォーマットです"},
        // A damaged picture: only the signature of a PNG.
        {"damaged", file("cut.png", pngHead), Mod_Picture::kPictureUnreadable,
         "表示できない画像フォーマットです"},
        // One byte more than 20 MB: refused before it is read.
        {"oversized", file("huge.bmp", pngHead, Mod_Picture::kMaxPictureBytes + 1),
         Mod_Picture::kPictureTooLarge, "20MBを超えるファイルは取り込めません。"},
        {"missing", dir.filePath(QStringLiteral("gone.jpg")).toStdString(), -1,
         "ファイルが見つかりません。"},
    };
    for (const Case& c : cases) {
        const size_t asked = prompter.questions().size();
        EXPECT_EQ(Mod_Picture::gfTakePicture("T写真", "写真1", 1, c.path, box), c.status)
            << c.name;
        ASSERT_EQ(prompter.questions().size(), asked + 1) << c.name << ": one message";
        EXPECT_EQ(prompter.questions().back().text, c.message) << c.name;
        // Nothing lost: the stored photo and the shown one stay.
        EXPECT_EQ(stored(), kept) << c.name;
        EXPECT_EQ(box.Picture().size(), QSize(64, 48)) << c.name;
        EXPECT_EQ(Mod_Picture::gfStorePicture("T写真", "写真1", 1, c.path), c.status) << c.name;
        EXPECT_EQ(stored(), kept) << c.name;
    }
    // A store the data file refuses is told, and the box keeps its photo.
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_NE(Mod_Picture::gfTakePicture("T写真", "写真1", 1, picture("next.png", 9, 9, "PNG"), box),
              0);
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(prompter.questions().back().text, "更新に失敗しました");
    EXPECT_EQ(stored(), kept);
    EXPECT_EQ(box.Picture().size(), QSize(64, 48));

    // Exactly 20 MB of a real picture is taken in: the limit is inclusive.
    QByteArray big;
    {
        QFile f(QString::fromStdString(picture("big.bmp", 10, 10, "BMP")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        big = f.readAll();
    }
    const std::string atLimit = file("limit.bmp", big, Mod_Picture::kMaxPictureBytes);
    EXPECT_EQ(Mod_Picture::gfTakePicture("T写真", "写真2", 1, atLimit, box), 0);
    EXPECT_EQ(stored("写真2"), std::to_string(Mod_Picture::kMaxPictureBytes));
}

// Stored bytes that hold no picture (written by an older program or
// damaged) are a failed load, told once, never "loaded".
TEST_F(Pictures, StoredBytesThatAreNoPictureFailTheLoad)
{
    exec("UPDATE T写真 SET 写真1 = X'89504E470D0A1A0A0000' WHERE 管理番号 = 1");
    QImage untouched(5, 5, QImage::Format_RGB32);
    EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真1", 1, untouched), Mod_Picture::kPictureUnreadable);
    EXPECT_EQ(untouched.size(), QSize(5, 5));
    sketch::ImageBox box;
    box.setPicture(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真1", 1, box), Mod_Picture::kPictureUnreadable);
    EXPECT_TRUE(box.Picture().isNull()) << "the box shows no stale picture";
    ASSERT_EQ(prompter.questions().size(), 2u);
    EXPECT_EQ(prompter.questions()[0].text, "表示できない画像フォーマットです");
}

TEST_F(Pictures, ShowingAFileThatIsNoPictureEmptiesTheBoxAndSaysSo)
{
    sketch::ImageBox box;
    EXPECT_EQ(Mod_Picture::gfShowPictureFile(picture("a.png", 8, 8, "PNG"), box), 0);
    EXPECT_FALSE(box.Picture().isNull());
    EXPECT_EQ(Mod_Picture::gfShowPictureFile(file("b.tif", "text"), box), -1);
    EXPECT_TRUE(box.Picture().isNull());
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "表示できない画像フォーマットです");
}

TEST(ImageBoxDrop, PathOfWhatIsDropped)
{
    struct Case
    {
        const char* name;
        QList<QUrl> urls;
        QString text;
        QString path;
    } cases[] = {
        {"files: the first", {QUrl::fromLocalFile("/tmp/a.jpg"), QUrl::fromLocalFile("/tmp/b.jpg")},
         {}, "/tmp/a.jpg"},
        {"file manager: files and their addresses as text",
         {QUrl::fromLocalFile("/tmp/写真 1.jpg")}, "file:///tmp/%E5%86%99%E7%9C%9F%201.jpg",
         "/tmp/写真 1.jpg"},
        {"a path as text", {}, "  /home/u/掲示.png \n", "/home/u/掲示.png"},
        {"an address as text", {}, "file:///tmp/c.png", "/tmp/c.png"},
        {"a web address", {QUrl("https://example.org/a.png")}, {}, ""},
        {"nothing", {}, {}, ""},
    };
    for (const Case& c : cases) {
        QMimeData data;
        if (!c.urls.isEmpty())
            data.setUrls(c.urls);
        if (!c.text.isNull())
            data.setText(c.text);
        EXPECT_EQ(sketch::ImageBox::droppedPath(data), c.path) << c.name;
    }

    // A drop on the box reports the path.
    sketch::ImageBox box;
    box.resize(100, 100);
    QSignalSpy spy(&box, &sketch::ImageBox::OLEDragDrop);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/x.jpg")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the box takes a file";
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &drop);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("/tmp/x.jpg"));
    EXPECT_TRUE(box.acceptDrops());
}
