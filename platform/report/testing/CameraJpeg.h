#pragma once

// A camera's JPEG photo for tests and benchmarks: the picture stored as the
// sensor saw it, with the orientation tag that turns it upright again.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace reporttest {

// Where the pixel (column a, row b) of a stored picture of w x h lands in
// the upright picture under orientation tag o (1-8).
inline QPoint uprightPosition(int o, int a, int b, int w, int h)
{
    switch (o) {
    case 2: return {w - 1 - a, b};
    case 3: return {w - 1 - a, h - 1 - b};
    case 4: return {a, h - 1 - b};
    case 5: return {b, a};
    case 6: return {h - 1 - b, a};
    case 7: return {h - 1 - b, w - 1 - a};
    case 8: return {b, w - 1 - a};
    default: return {a, b};
    }
}

// The JPEG file a camera writes of `upright` held at orientation tag o:
// the stored pixels turned so that the tag turns them back, and an Exif
// segment (big-endian, one entry) right after the start marker.
inline QByteArray cameraJpeg(const QImage& upright, int orientation, int quality = 90)
{
    const QImage up = upright.convertToFormat(QImage::Format_RGB32);
    const bool turned = orientation >= 5;
    const int w = turned ? up.height() : up.width(), h = turned ? up.width() : up.height();
    QImage stored(w, h, QImage::Format_RGB32);
    for (int b = 0; b < h; ++b) {
        auto* line = reinterpret_cast<QRgb*>(stored.scanLine(b));
        for (int a = 0; a < w; ++a) {
            const QPoint p = uprightPosition(orientation, a, b, w, h);
            line[a] = reinterpret_cast<const QRgb*>(up.constScanLine(p.y()))[p.x()];
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(stored);
    const QByteArray tiff = QByteArray("MM\0*\0\0\0\x08", 8) + QByteArray("\0\x01", 2) // one entry
                            + QByteArray("\x01\x12\0\x03\0\0\0\x01", 8) + char(0) + char(orientation)
                            + QByteArray(2, '\0') + QByteArray(4, '\0'); // no next directory
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(exif.size()) + 2;
    return jpeg.left(2) + "\xFF\xE1" + char(length >> 8) + char(length & 0xFF) + exif + jpeg.mid(2);
}

// The photo as a viewer shows it: decoded and turned by its tag.
inline QImage shownJpeg(const QByteArray& jpeg)
{
    QByteArray copy = jpeg;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

// A picture whose every turn and mirror looks different: four coloured
// quarters, a gradient and a dark bar along the top.
inline QImage orientationPattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h / 2, QColor(220, 40, 40));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(40, 180, 40));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(40, 60, 220));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(240, 220, 60));
    p.fillRect(0, 0, w, h / 8, QColor(20, 20, 20));
    p.fillRect(0, 0, w / 8, h / 3, Qt::white);
    return img;
}

// A photo's worth of detail: the pattern above with the grain of a camera's
// sensor, so that its JPEG is as large as a camera's of that size.
inline QImage cameraPhoto(int w, int h)
{
    QImage img = orientationPattern(w, h);
    unsigned seed = 12345;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int n = int(seed >> 24) % 49 - 24;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    return img;
}

} // namespace reporttest
