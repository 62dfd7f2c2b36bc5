#pragma once

// What tests of printed output share: the independent PDF readers run as
// programs, and a comparison of two page images that ignores antialiasing
// and a pixel of rounding.

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace reporttest {

struct ToolRun
{
    int exitCode;
    QByteArray out;
};

inline ToolRun runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput() + p.readAllStandardError()};
}

// The page count pdfinfo reads; -1 when it cannot read the file.
inline int pdfPages(const QString& path)
{
    for (const QByteArray& line : runTool(QStringLiteral("pdfinfo"), {path}).out.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Mean absolute grey difference of two images reduced by a factor.
inline double imageDifference(const QImage& a, const QImage& b, int factor)
{
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    auto reduce = [&](const QImage& img) {
        return img.copy(0, 0, w, h)
            .convertToFormat(QImage::Format_Grayscale8)
            .scaled(w / factor, h / factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage ra = reduce(a), rb = reduce(b);
    double d = 0;
    for (int y = 0; y < ra.height(); ++y)
        for (int x = 0; x < ra.width(); ++x)
            d += std::abs(int(ra.constScanLine(y)[x]) - int(rb.constScanLine(y)[x]));
    return d / double(ra.width() * ra.height());
}

// The ink of an image, as a mask of dark pixels.
inline std::vector<bool> inkMask(const QImage& img)
{
    std::vector<bool> mask(std::size_t(img.width() * img.height()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            mask[std::size_t(y * img.width() + x)] = qGray(img.pixel(x, y)) < 160;
    return mask;
}

// Shared ink over all ink of two images of one size, each widened by a
// pixel so antialiasing and a pixel of rounding do not count.
inline double inkOverlap(const QImage& a, const QImage& b)
{
    const std::vector<bool> ma = inkMask(a), mb = inkMask(b);
    const int w = a.width(), h = a.height();
    auto near = [&](const std::vector<bool>& m, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx >= 0 && yy >= 0 && xx < w && yy < h && m[std::size_t(yy * w + xx)])
                    return true;
            }
        return false;
    };
    int both = 0, either = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool ia = ma[std::size_t(y * w + x)], ib = mb[std::size_t(y * w + x)];
            if (!ia && !ib)
                continue;
            ++either;
            both += (ia && near(mb, x, y)) || (ib && near(ma, x, y));
        }
    return either ? double(both) / either : 0.0;
}

} // namespace reporttest
