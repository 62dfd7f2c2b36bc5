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

} // namespace reporttest
