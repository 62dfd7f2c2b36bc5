// Stored photos: picture files into a record's column and back, the refusal
// of files that are empty, too large, damaged or no picture (with a message,
// and nothing lost), the formats only the converter module reads, and
// without it its message; clearing, and the path a drop on an image box
// names.

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "forms/Prompter.h"
#include "forms/ScriptedPrompter.h"
#include "sketch/ImageBox.h"
#include "sketch/Mod_Picture.h"
#include "PhotoSamples.h"
#include "forms/testing/ProcessorTime.h"
#include "report/testing/CameraJpeg.h"
#include "SyntheticPictures.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <random>
#include <cmath>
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
        phototest::useConverter();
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

// A small JPEG whose frame header claims w by h pixels.
QByteArray jpegClaiming(int w, int h)
{
    QByteArray b = picturetest::flatJpeg(16, 16, 60, 128, 200);
    const qsizetype sof = b.indexOf(QByteArray("\xFF\xC0", 2));
    b[sof + 5] = char(h >> 8);
    b[sof + 6] = char(h & 0xFF);
    b[sof + 7] = char(w >> 8);
    b[sof + 8] = char(w & 0xFF);
    return b;
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
           std::abs(qBlue(a) - qBlue(b)) <= 3;
}

} // namespace

// Photos of current phones and cameras, up to 108 megapixels and files of
// tens of megabytes, are stored whole and shown read scaled, in bounded
// memory; a picture claiming more pixels than can ever be shown, and one
// that no reader decodes, are refused with their messages. The box holds a
// JPEG at the least of its 1/2, 1/4, 1/8 sizes that fills the box; a PNG,
// which no reader scales while decoding, as it is loaded.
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
        QSize shown; // loaded for the page
        QSize boxed; // held by the 160 x 120 box
        QRgb colour;
    } rows[] = {
        {"48 MP phone photo", "phone.jpg", flatJpeg(8000, 6000, 60, 128, 200), 0, nullptr, {4000, 3000}, {1000, 750}, dusk},
        {"108 MP phone photo", "108mp.jpg", flatJpeg(12000, 9000, 60, 128, 200), 0, nullptr, {3000, 2250},
         {1500, 1125}, dusk},
        // A 48 MP camera's photo carrying its notes and previews: 24 MB.
        {"48 MP camera photo of 24 MB", "camera.jpg", flatJpeg(8000, 6000, 60, 128, 200, 24LL * 1024 * 1024),
         0, nullptr, {4000, 3000}, {1000, 750}, dusk},
        // A header claiming 60000 x 60000 pixels over a few bytes of data.
        {"JPEG claiming 60000 x 60000", "bomb.jpg", jpegClaiming(60000, 60000), Mod_Picture::kPictureTooLarge,
         "読み込み画像が大きくて読み込みができません。", {}, {}, 0},
        // Beyond the image library's own side limit: too large all the same.
        {"JPEG claiming 65535 x 65535", "bomb2.jpg", jpegClaiming(65535, 65535), Mod_Picture::kPictureTooLarge,
         "読み込み画像が大きくて読み込みができません。", {}, {}, 0},
        {"60 MP PNG", "scan.png", flatPng(8944, 6708, 200, 40, 40), 0, nullptr, {4472, 3354}, {4472, 3354},
         qRgb(200, 40, 40)},
        {"text named .jpg", "notes.jpg", QByteArray("shopping: nails, rope\n"), Mod_Picture::kPictureUnreadable,
         "表示できない画像フォーマットです", {}, {}, 0},
    };
    ASSERT_GT(rows[2].bytes.size(), 24LL * 1024 * 1024);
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
        // The file's bytes pass through a few copies (read, bound to the
        // statement, read back); the pixels are what must stay bounded.
        const long fileMb = long(r.bytes.size() / (1024 * 1024));
        peakMb = std::max(peakMb, (statusKb("VmHWM") - before) / 1024 - 4 * fileMb);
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
        EXPECT_EQ(box.Picture().size(), r.boxed);
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(back.size(), r.shown) << "loaded again for the page";
        EXPECT_TRUE(near(back.pixel(back.width() / 2, back.height() / 2), r.colour));
        // What the box paints: the photo in its centre.
        const QImage painted = box.grab().toImage();
        EXPECT_TRUE(near(painted.pixel(80, 60), r.colour)) << std::hex << painted.pixel(80, 60);
    }
    std::cout << "[ photos ] peak memory while taking in and loading, beyond the file's bytes: " << peakMb
              << " MB" << std::endl;
    EXPECT_LT(peakMb, 160) << "a photo is never held whole";
}

// A camera photo taken into a form's photo box (the B050 box's size) is
// held at the least of its JPEG's 1/2, 1/4, 1/8 sizes that fills the box,
// turned upright by its tag, and painted as the whole picture shrunk into
// the box would be; the file is stored whole. Decoding a 24 megapixel photo
// at half its size and reading the file into a buffer of the whole size
// limit made taking it in take seconds; the bound holds the taking's own
// processor time (the first store into a new file among it), about three
// times what it takes now on a busy machine.
TEST_F(Pictures, ACameraPhotoIsHeldAtTheBoxsScaleUprightAndTakenInQuickly)
{
    const QSize boxSize(496, 336);
    const struct Row
    {
        const char* name;
        QSize upright;
        int orientation;
        QSize held;
    } rows[] = {
        {"24 MP camera photo taken on its side", {4000, 6000}, 6, {500, 750}},
        {"sides no step divides", {3001, 2001}, 1, {750, 500}},
        {"photo turned half round", {1600, 1200}, 3, {800, 600}},
        {"photo smaller than the box", {400, 300}, 8, {400, 300}},
    };
    sketch::ImageBox box;
    box.resize(boxSize);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QByteArray jpeg =
            reporttest::cameraJpeg(reporttest::cameraPhoto(r.upright.width(), r.upright.height()), r.orientation, 92);
        const std::string path = file("DSC_0001.JPG", jpeg);
        exec("UPDATE T写真 SET 写真1=NULL");
        box.setPicture({});
        const double start = formstest::threadSeconds();
        ASSERT_EQ(Mod_Picture::gfTakePicture("T写真", "写真1", 1, path, box), 0);
        const QImage painted = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const long ms = std::lround((formstest::threadSeconds() - start) * 1000);
        std::cout << "[ camera ] " << r.name << " (" << jpeg.size() / 1024 << " KB): taken in and painted in " << ms
                  << " ms of the processor" << std::endl;
        EXPECT_EQ(stored(), std::to_string(jpeg.size())) << "the file is stored whole";
        const QImage held = box.Picture();
        EXPECT_EQ(held.size(), r.held);
        if (r.upright.width() * r.upright.height() > 20'000'000)
            EXPECT_LT(ms, 800);
        // Upright: the dark bar along the top, the white block at the left.
        EXPECT_LT(qGray(held.pixel(held.width() / 2, held.height() / 40)), 50);
        EXPECT_GT(qGray(held.pixel(held.width() / 40, held.height() / 5)), 200);
        // Painted as the whole picture shrunk into the box: the same
        // pixels within what the sensor's grain leaves after averaging.
        const QImage whole = reporttest::shownJpeg(jpeg);
        const QSize fitted = whole.size().scaled(boxSize, Qt::KeepAspectRatio);
        const QImage expected = fitted == whole.size()
                                    ? whole.convertToFormat(QImage::Format_RGB32)
                                    : whole.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                          .convertToFormat(QImage::Format_RGB32);
        const QPoint at((boxSize.width() - fitted.width()) / 2, (boxSize.height() - fitted.height()) / 2);
        double diff = 0;
        for (int y = 0; y < fitted.height(); ++y)
            for (int x = 0; x < fitted.width(); ++x)
                diff += std::abs(qGray(painted.pixel(at.x() + x, at.y() + y)) - qGray(expected.pixel(x, y)));
        diff /= double(fitted.width()) * fitted.height();
        EXPECT_LT(diff, 4.0) << "mean difference from the whole picture shrunk";
    }
    EXPECT_TRUE(prompter.questions().empty());
}

namespace {

// A PNG of one pixel whose header claims w by h pixels (its check sum right).
QByteArray pngClaiming(quint32 w, quint32 h)
{
    QByteArray b = picturetest::flatPng(1, 1, 9, 9, 9);
    qToBigEndian(w, b.data() + 16);
    qToBigEndian(h, b.data() + 20);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(b.constData() + 12), 17));
    qToBigEndian(crc, b.data() + 29);
    return b;
}

// A 24-bit BMP header claiming w by h pixels, over a few bytes.
QByteArray bmpClaiming(qint32 w, qint32 h)
{
    QByteArray b(54 + 64, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian(quint32(b.size()), b.data() + 2);
    qToLittleEndian(quint32(54), b.data() + 10);
    qToLittleEndian(quint32(40), b.data() + 14);
    qToLittleEndian(w, b.data() + 18);
    qToLittleEndian(h, b.data() + 22);
    qToLittleEndian(quint16(1), b.data() + 26);
    qToLittleEndian(quint16(24), b.data() + 28);
    return b;
}

QByteArray fileBytes(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(Pictures, OnlyPicturesThatCanBeShownAreTakenIn)
{
    sketch::ImageBox box;
    const std::string first = picture("first.jpg", 64, 48, "JPEG");
    ASSERT_EQ(Mod_Picture::gfTakePicture("T写真", "写真1", 1, first, box), 0);
    const std::string kept = stored();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(box.Picture().size(), QSize(64, 48));

    const QByteArray pngHead("\x89PNG\r\n\x1a\n", 8);
    const QByteArray jpeg = fileBytes(picture("whole.jpg", 200, 150, "JPEG"));
    const char* const unreadable = "表示できない画像フォーマットです";
    const char* const tooLarge = "読み込み画像が大きくて読み込みができません。";
    const char* const damaged = "読み込み画像が不正で読み込みができません。";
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
        {"text", file("notes.jpg", "not a picture"), Mod_Picture::kPictureUnreadable, unreadable},
        // A damaged picture: only the signature of a PNG.
        {"damaged", file("cut.png", pngHead), Mod_Picture::kPictureDamaged, damaged},
        // A JPEG cut off half way: its reader would show the rest grey.
        {"cut-off JPEG", file("cut.jpg", jpeg.left(jpeg.size() / 2)), Mod_Picture::kPictureDamaged, damaged},
        // Headers claiming more pixels than can ever be shown.
        {"PNG of 20000 x 20000", file("huge.png", pngClaiming(20000, 20000)), Mod_Picture::kPictureTooLarge,
         tooLarge},
        {"BMP of 30000 x 30000", file("huge.bmp", bmpClaiming(30000, 30000)), Mod_Picture::kPictureTooLarge,
         tooLarge},
        // A file larger than the decoding memory: refused before it is read.
        {"oversized", file("huge.tif", pngHead, Mod_Picture::kMaxPictureBytes + 1),
         Mod_Picture::kPictureTooLarge, tooLarge},
        {"missing", dir.filePath(QStringLiteral("gone.jpg")).toStdString(), -1,
         "ファイルが見つかりません。"},
    };
    ASSERT_FALSE(jpeg.isEmpty());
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

    // The whole JPEG is taken in, and so is a picture file of 25 MB.
    EXPECT_EQ(Mod_Picture::gfTakePicture("T写真", "写真2", 1, file("whole2.jpg", jpeg), box), 0);
    const QByteArray big = fileBytes(picture("big.bmp", 10, 10, "BMP"));
    const std::string padded = file("padded.bmp", big, 25LL * 1024 * 1024);
    EXPECT_EQ(Mod_Picture::gfTakePicture("T写真", "写真2", 1, padded, box), 0);
    EXPECT_EQ(stored("写真2"), std::to_string(25LL * 1024 * 1024));
}

// The formats only the converter module reads (Photo CD, PCX, Photoshop,
// Windows metafiles, Targa, SGI, Sun raster) are shown, stored whole and
// loaded again like any other picture.
TEST_F(Pictures, FormatsTheConverterReadsAreShownAndStored)
{
    ASSERT_TRUE(phototest::makeSamples(dir.path()));
    sketch::ImageBox box;
    box.resize(160, 120);
    for (const char* format : {"pcd", "pcx", "psd", "wmf", "tga", "sgi", "sun"}) {
        SCOPED_TRACE(format);
        const std::string path = dir.filePath(QStringLiteral("sample.") + QLatin1String(format)).toStdString();
        exec("UPDATE T写真 SET 写真1=NULL");
        box.setPicture({});
        ASSERT_EQ(Mod_Picture::gfShowPictureFile(path, box), 0);
        const QImage shown = box.Picture();
        ASSERT_FALSE(shown.isNull());
        const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
        EXPECT_GT(qGreen(centre), qRed(centre) + 60) << std::hex << centre;
        EXPECT_GT(qGreen(centre), qBlue(centre) + 60) << std::hex << centre;
        // The black band along the top.
        EXPECT_LT(qGray(shown.pixel(shown.width() / 2, shown.height() / 40)), 40);
        box.setPicture({});
        ASSERT_EQ(Mod_Picture::gfTakePicture("T写真", "写真1", 1, path, box), 0);
        EXPECT_EQ(stored(), std::to_string(QFileInfo(QString::fromStdString(path)).size()));
        EXPECT_EQ(box.Picture().size(), shown.size());
        QImage back;
        EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真1", 1, back), 0);
        EXPECT_EQ(back.size(), shown.size());
    }
    EXPECT_TRUE(prompter.questions().empty());
}

// What cannot be shown is refused with the message of its real cause and
// stores nothing: no picture of a format read here (FlashPix, which no
// reader on this system reads, a text named as a JPEG), a picture too large
// to hold (judged from its header), and a picture of a known format that is
// damaged (cut short, or a metafile without its end).
TEST_F(Pictures, WhatNothingReadsIsRefused)
{
    ASSERT_TRUE(phototest::makeSamples(dir.path()));
    const QByteArray psd = fileBytes(dir.filePath(QStringLiteral("sample.psd")).toStdString());
    const QByteArray wmf = fileBytes(dir.filePath(QStringLiteral("sample.wmf")).toStdString());
    const QByteArray jpeg = fileBytes(picture("whole.jpg", 200, 150, "JPEG"));
    const QByteArray png = fileBytes(picture("whole.png", 200, 150, "PNG"));
    const QByteArray bmp = fileBytes(picture("whole.bmp", 200, 150, "BMP"));
    QByteArray flashPix("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    flashPix.resize(1536, '\0');
    QByteArray psb("8BPS\x00\x02\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\xEA\x60\x00\x00\xEA\x60\x00\x08\x00\x03", 26);
    psb.resize(4096, '\0');
    const char* const unreadable = "表示できない画像フォーマットです";
    const char* const tooLarge = "読み込み画像が大きくて読み込みができません。";
    const char* const damaged = "読み込み画像が不正で読み込みができません。";
    struct Case
    {
        const char* name;
        const char* file;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"FlashPix", "photo.fpx", flashPix, unreadable},
        {"text named .jpg", "notes.jpg", "shopping: nails, rope\n", unreadable},
        {"JPEG claiming 60000 x 60000", "bomb.jpg", jpegClaiming(60000, 60000), tooLarge},
        {"JPEG claiming 65535 x 65535", "bomb2.jpg", jpegClaiming(65535, 65535), tooLarge},
        {"large document claiming 60000 x 60000", "bomb.psb", psb, tooLarge},
        {"JPEG cut short", "cut.jpg", jpeg.left(jpeg.size() * 2 / 3), damaged},
        {"PNG cut short", "cut.png", png.left(png.size() * 2 / 3), damaged},
        {"bitmap cut short", "cut.bmp", bmp.left(bmp.size() / 2), damaged},
        {"Photoshop file cut short", "cut.psd", psd.left(psd.size() / 2), damaged},
        {"metafile cut short", "cut.wmf", wmf.left(wmf.size() - 8), damaged},
    };
    sketch::ImageBox box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.file, c.bytes);
        const size_t asked = prompter.questions().size();
        EXPECT_NE(Mod_Picture::gfTakePicture("T写真", "写真1", 1, path, box), 0);
        ASSERT_EQ(prompter.questions().size(), asked + 1);
        EXPECT_EQ(prompter.questions().back().text, c.message);
        EXPECT_EQ(stored(), "") << "nothing stored";
        box.setPicture(QImage(4, 4, QImage::Format_RGB32));
        EXPECT_EQ(Mod_Picture::gfShowPictureFile(path, box), -1);
        EXPECT_TRUE(box.Picture().isNull());
        EXPECT_EQ(prompter.questions().back().text, c.message);
    }
}

// A Windows metafile is drawn as vectors: the box paints it at its own size
// and the picture that reports print is drawn at a page's resolution, both
// with sharp edges, never the 72 x 48 pixels of its nominal inch blown up.
TEST_F(Pictures, AMetafileIsDrawnSharpAtTheSizeItIsShown)
{
    ASSERT_TRUE(phototest::makeSamples(dir.path()));
    const std::string path = dir.filePath(QStringLiteral("sample.wmf")).toStdString();
    sketch::ImageBox box;
    box.resize(480, 320);
    ASSERT_EQ(Mod_Picture::gfTakePicture("T写真", "写真1", 1, path, box), 0);
    ASSERT_NE(box.Metafile(), nullptr);
    // The field of 96 x 64 units fills the box; its black band ends at 6
    // units, row 30 of the box.
    const QImage painted = box.grab().toImage();
    ASSERT_EQ(painted.size(), QSize(480, 320));
    const QRgb green = qRgb(40, 160, 60);
    for (int x : {10, 240, 470}) {
        EXPECT_LT(qGray(painted.pixel(x, 28)), 10) << x;
        EXPECT_TRUE(near(painted.pixel(x, 32), green)) << x << std::hex << " " << painted.pixel(x, 32);
    }
    // The picture reports print: 2400 pixels across, the band's edge at
    // row 150 as sharp.
    QImage printed;
    ASSERT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真1", 1, printed), 0);
    ASSERT_EQ(printed.size(), QSize(2400, 1600));
    EXPECT_LT(qGray(printed.pixel(1200, 148)), 10);
    EXPECT_TRUE(near(printed.pixel(1200, 152), green));
    // Loaded again into a box, it is vectors again.
    sketch::ImageBox again;
    ASSERT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真1", 1, again), 0);
    EXPECT_NE(again.Metafile(), nullptr);
}

// A Photoshop file of many layers is a small picture like any other: its
// merged picture is shown and the file stored, not refused as too large.
TEST_F(Pictures, APhotoshopFileOfManyLayersIsShown)
{
    const std::string path = file("layers.psd", picturetest::layeredPsd(64, 48, 200, 40, 160, 60));
    sketch::ImageBox box;
    ASSERT_EQ(Mod_Picture::gfTakePicture("T写真", "写真1", 1, path, box), 0);
    EXPECT_TRUE(prompter.questions().empty());
    ASSERT_EQ(box.Picture().size(), QSize(64, 48));
    const QRgb centre = box.Picture().pixel(32, 24);
    EXPECT_EQ(qGreen(centre), 160);
    EXPECT_EQ(qRed(centre), 40);
    EXPECT_EQ(stored(), std::to_string(QFileInfo(QString::fromStdString(path)).size()));
}

// Without the converter module the program runs on: its usual pictures are
// shown, and a picture only the module reads gets its message and is not
// stored; one stored earlier loads with the same message.
TEST_F(Pictures, WithoutTheConverterItsMessage)
{
    ASSERT_TRUE(phototest::makeSamples(dir.path()));
    const std::string psd = dir.filePath(QStringLiteral("sample.psd")).toStdString();
    sketch::ImageBox box;
    ASSERT_EQ(Mod_Picture::gfTakePicture("T写真", "写真2", 1, psd, box), 0);
    const char* const noConverter = "画像加工DLL(CSLIB30.DLL)がありません";
    for (const QString& module : {QString(), dir.filePath(QStringLiteral("gone.so")),
                                  dir.filePath(QStringLiteral("sample.pcx"))}) {
        SCOPED_TRACE(module.toStdString());
        sketch::setConverterModulePath(module);
        const size_t asked = prompter.questions().size();
        EXPECT_EQ(Mod_Picture::gfTakePicture("T写真", "写真1", 1, psd, box), Mod_Picture::kPictureNoConverter);
        ASSERT_EQ(prompter.questions().size(), asked + 1);
        EXPECT_EQ(prompter.questions().back().text, noConverter);
        EXPECT_EQ(stored(), "");
        box.setPicture(QImage(4, 4, QImage::Format_RGB32));
        EXPECT_EQ(Mod_Picture::gfShowPictureFile(psd, box), -1);
        EXPECT_TRUE(box.Picture().isNull());
        EXPECT_EQ(prompter.questions().back().text, noConverter);
        EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真2", 1, box), Mod_Picture::kPictureNoConverter);
        EXPECT_EQ(prompter.questions().back().text, noConverter);
        EXPECT_EQ(Mod_Picture::gfTakePicture("T写真", "写真1", 1, picture("a.png", 8, 8, "PNG"), box), 0);
        EXPECT_EQ(box.Picture().size(), QSize(8, 8));
        exec("UPDATE T写真 SET 写真1=NULL");
    }
    phototest::useConverter();
    QImage back;
    EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真2", 1, back), 0);
}

// Stored bytes that hold no picture (written by an older program or
// damaged) are a failed load, told once, never "loaded".
TEST_F(Pictures, StoredBytesThatAreNoPictureFailTheLoad)
{
    exec("UPDATE T写真 SET 写真1 = X'89504E470D0A1A0A0000' WHERE 管理番号 = 1");
    QImage untouched(5, 5, QImage::Format_RGB32);
    EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真1", 1, untouched), Mod_Picture::kPictureDamaged);
    EXPECT_EQ(untouched.size(), QSize(5, 5));
    sketch::ImageBox box;
    box.setPicture(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真1", 1, box), Mod_Picture::kPictureDamaged);
    EXPECT_TRUE(box.Picture().isNull()) << "the box shows no stale picture";
    ASSERT_EQ(prompter.questions().size(), 2u);
    // A PNG's signature over nothing: a damaged picture.
    EXPECT_EQ(prompter.questions()[0].text, "読み込み画像が不正で読み込みができません。");
    // Bytes of no picture at all.
    exec("UPDATE T写真 SET 写真1 = X'00112233' WHERE 管理番号 = 1");
    EXPECT_EQ(Mod_Picture::gfLoadPicture("T写真", "写真1", 1, untouched), Mod_Picture::kPictureUnreadable);
    EXPECT_EQ(prompter.questions().back().text, "表示できない画像フォーマットです");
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

// A photo shrunk into its box is smoothed: a noise of single black and
// white pixels shrunk tenfold shows as even grey, not as a grain of black
// and white pixels picked from it.
TEST(ImageBoxShow, AShrunkPictureIsSmoothed)
{
    QImage fine(1000, 800, QImage::Format_RGB32);
    std::mt19937 noise(7);
    for (int y = 0; y < fine.height(); ++y)
        for (int x = 0; x < fine.width(); ++x)
            fine.setPixel(x, y, noise() % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    sketch::ImageBox box;
    box.resize(100, 80);
    box.setPicture(fine);
    const QImage shown = box.grab().toImage();
    int grainy = 0, all = 0;
    for (int y = 10; y < 70; ++y)
        for (int x = 10; x < 90; ++x, ++all)
            if (std::abs(qGray(shown.pixel(x, y)) - 128) > 40)
                ++grainy;
    EXPECT_LT(grainy, all / 20) << grainy << " of " << all << " pixels far from grey";
}
