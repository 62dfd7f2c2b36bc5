// Windows metafiles drawn as vectors: at whatever size their box has on the
// screen or a page the edges stay sharp (a picture of 40 x 30 points is not
// 40 x 30 pixels blown up), flips and turns follow the figure, and a damaged
// metafile is refused.

#include "WmfWriter.h"
#include "gdi/Metafile.h"
#include "gdi/Picture.h"
#include "gdi/PictureBox.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using gditest::WmfWriter;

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

constexpr int kGreen = 40 | (160 << 8); // low word of rgb(40, 160, 60)

// A picture of 40 x 30 points (800 x 600 twips): a green field, a black band
// along its top tenth and a black triangle in its lower right quarter, with
// no outlines.
WmfWriter field()
{
    WmfWriter w(800, 600, 1440);
    w.record(0x020B, {0, 0})
        .record(0x020C, {600, 800})
        .record(0x02FA, {5, 0, 0, 0, 0}) // null pen, object 0
        .record(0x012D, {0})
        .record(0x02FC, {0, kGreen, 60, 0}) // object 1
        .record(0x012D, {1})
        .record(0x041B, {600, 800, 0, 0})
        .record(0x02FC, {0, 0, 0, 0}) // object 2
        .record(0x012D, {2})
        .record(0x041B, {60, 800, 0, 0})
        .record(0x0324, {3, 400, 600, 800, 300, 800, 600});
    return w;
}

// The same picture drawn straight with the painter, at `size`.
QImage reference(QSize size)
{
    QImage r(size, QImage::Format_RGB32);
    r.fill(Qt::white);
    QPainter p(&r);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / 800.0, size.height() / 600.0);
    p.fillRect(QRectF(0, 0, 800, 600), QColor(40, 160, 60));
    p.fillRect(QRectF(0, 0, 800, 60), Qt::black);
    QPolygonF triangle({QPointF(400, 600), QPointF(800, 300), QPointF(800, 600)});
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(triangle);
    return r;
}

// Share of pixels of `a` inside `area` that differ from `b` by more than a
// quarter of the range in some channel.
double differing(const QImage& a, const QImage& b, QRect area)
{
    long off = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++all) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x - area.left(), y - area.top());
            off += std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64 ||
                   std::abs(qBlue(p) - qBlue(q)) > 64;
        }
    return all ? double(off) / double(all) : 1;
}

class Metafiles : public ::testing::Test
{
protected:
    App app;
};

TEST_F(Metafiles, DrawnAtTheResolutionOfTheTarget)
{
    const auto metafile = gdi::Metafile::read(field().bytes());
    ASSERT_NE(metafile, nullptr);
    EXPECT_NEAR(metafile->inches().width(), 800.0 / 1440, 1e-9);
    EXPECT_NEAR(metafile->inches().height(), 600.0 / 1440, 1e-9);
    // A box of 800 x 600 pixels, 20 times the picture's nominal 40 x 30.
    const QImage shown = metafile->render(QSize(800, 600));
    EXPECT_LT(differing(shown, reference(QSize(800, 600)), QRect(0, 0, 800, 600)), 0.002);
    // The band's edge is sharp: one pixel either side of it is black and
    // green, where 40 x 30 pixels blown up blur it over twenty rows.
    EXPECT_LT(qGray(shown.pixel(200, 58)), 10);
    EXPECT_EQ(shown.pixel(200, 61) & 0xFFFFFF, qRgb(40, 160, 60) & 0xFFFFFF);
    // And so is the triangle's slanted side.
    EXPECT_LT(qGray(shown.pixel(700, 440)), 10);
    EXPECT_EQ(shown.pixel(640, 410) & 0xFFFFFF, qRgb(40, 160, 60) & 0xFFFFFF);
    EXPECT_LT(qGray(shown.pixel(640, 430)), 10);
}

// The drawing control's picture figure: the metafile file is drawn into
// the figure's box on the picture box (the screen or a printer's page) at
// that box's pixels, flipped as the figure is.
TEST_F(Metafiles, PictureFiguresDrawMetafilesAtTheirBoxSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("field.wmf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(field().bytes());
    f.close();
    const gdi::LoadedPicture picture = gdi::loadPicture(path.toStdString());
    ASSERT_EQ(picture.fault, gdi::PictureFault::None);
    ASSERT_NE(picture.metafile, nullptr);
    struct Row
    {
        const char* name;
        int mode;
        bool flipped;
    } rows[] = {{"as it is", 0, false}, {"mirrored top to bottom", 1, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gdi::PictureBox box(1000, 800);
        box.Cls();
        gdi::drawPicture(box, picture, 100, 100, 800, 600, 0, r.mode);
        QImage expected = reference(QSize(800, 600));
        if (r.flipped)
            expected = expected.mirrored(false, true);
        EXPECT_LT(differing(box.image(), expected, QRect(100, 100, 800, 600)), 0.002);
        EXPECT_EQ(box.image().pixel(50, 50) & 0xFFFFFF, 0xFFFFFFu) << "nothing outside the box";
    }
}

TEST_F(Metafiles, DamagedMetafilesAreRefused)
{
    const QByteArray whole = field().bytes();
    struct Row
    {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"no end record", field().bytes(false)},
        {"cut inside a record", whole.left(whole.size() - 10)},
        {"a record longer than the file", [&] {
             QByteArray b = whole;
             b[22 + 18] = char(0xFF); // the first record's size
             b[22 + 19] = char(0x7F);
             return b;
         }()},
        {"header only", whole.left(22 + 18)},
    };
    QTemporaryDir dir;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(gdi::Metafile::looksLike(r.bytes));
        EXPECT_EQ(gdi::Metafile::read(r.bytes), nullptr);
        const QString path = dir.filePath(QStringLiteral("bad.wmf"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(r.bytes);
        f.close();
        EXPECT_EQ(gdi::loadPicture(path.toStdString()).fault, gdi::PictureFault::Invalid);
    }
    EXPECT_FALSE(gdi::Metafile::looksLike("GIF89a and more bytes than a header"));
}

} // namespace

// A dashed or dotted pen draws its pattern only one unit wide or thinner: a
// wider one draws solid, as the metafile's writer draws it (a dashed pen a
// picture wide held the reading of a 200-byte metafile for seconds).
TEST_F(Metafiles, OnlyThinPensAreDashed)
{
    const struct
    {
        const char* name;
        int style, width;
        bool gaps;
    } rows[] = {
        {"dashed, hairline", 1, 0, true},
        {"dotted, one unit", 2, 1, true},
        {"dash-dot-dot, hairline", 4, 0, true},
        {"dashed, two units", 1, 2, false},
        {"dash-dot, twenty units", 3, 20, false},
        {"solid, twenty units", 0, 20, false},
    };
    for (const auto& row : rows) {
        WmfWriter w(800, 600, 1440);
        w.record(0x020B, {0, 0})
            .record(0x020C, {600, 800})
            .record(0x02FA, {row.style, row.width, 0, 0, 0}) // black pen, object 0
            .record(0x012D, {0})
            .record(0x0214, {300, 0})    // move to (0, 300)
            .record(0x0213, {300, 800}); // line to (800, 300)
        const auto metafile = gdi::Metafile::read(w.bytes());
        ASSERT_NE(metafile, nullptr) << row.name;
        const QImage shown = metafile->render(QSize(800, 600));
        int blank = 0;
        for (int x = 50; x < 750; ++x) {
            const QRgb p = shown.pixel(x, 300);
            blank += qAlpha(p) < 128 || qGray(p) > 128;
        }
        EXPECT_EQ(blank > 0, row.gaps) << row.name << ": " << blank << " blank pixels along the line";
    }
}
