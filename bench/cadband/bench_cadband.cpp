// 1,000 mouse moves of a move preview whose outline has 512 points: each
// move erases the outline at its last place and draws it at the new one,
// both by exclusive-or with the band's dotted pen, through the preview
// object and the picture box. Beside it a plain QPainter loop draws and
// erases the same outline in the same image with an XOR raster operation.
// Prints both, the time per move and their RATIO (target at most 2).

#include "engine/clsRBFreeFigure.h"
#include "gdi/PictureBox.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMoves = 1000;
constexpr int kWidth = 1600, kHeight = 1000;
constexpr long kVertices = 511; // closed back to the first: 512 points

double seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::vector<double> ring(bool ys)
{
    std::vector<double> v{0};
    for (long i = 0; i < kVertices; ++i) {
        const double a = 6.28318530717958 * double(i) / kVertices;
        const double r = 300 + 40 * std::sin(7 * a);
        v.push_back(ys ? 500 + r * std::sin(a) : 800 + r * std::cos(a));
    }
    return v;
}

double engineMoves()
{
    gdi::PictureBox box(kWidth, kHeight);
    box.Scale(0, 0, kWidth, kHeight);
    box.Cls();
    cadengine::clsRBFreeFigure preview;
    preview.CB_RBSetPoly(kVertices, ring(false), ring(true));
    box.DrawWidth = 1;
    box.DrawStyle = 2;
    box.ForeColor = 0xFFFFFF;
    box.DrawMode = 7;
    const auto start = std::chrono::steady_clock::now();
    double dx = 0, dy = 0;
    preview.gsDrawMoveFigure(box, dx, dy);
    for (int i = 1; i <= kMoves; ++i) {
        preview.gsDrawMoveFigure(box, dx, dy); // erase
        dx = 0.3 * i, dy = 0.2 * i;
        preview.gsDrawMoveFigure(box, dx, dy);
    }
    box.finish();
    return seconds(start);
}

double plainMoves()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const std::vector<double> xs = ring(false), ys = ring(true);
    std::vector<QPointF> points;
    for (long i = 1; i <= kVertices; ++i)
        points.emplace_back(xs[std::size_t(i)], ys[std::size_t(i)]);
    points.push_back(points.front());
    QPainter p(&image);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    const auto draw = [&](double dx, double dy) {
        p.save();
        p.translate(dx, dy);
        p.drawPolyline(points.data(), int(points.size()));
        p.restore();
    };
    const auto start = std::chrono::steady_clock::now();
    double dx = 0, dy = 0;
    draw(dx, dy);
    for (int i = 1; i <= kMoves; ++i) {
        draw(dx, dy);
        dx = 0.3 * i, dy = 0.2 * i;
        draw(dx, dy);
    }
    p.end();
    return seconds(start);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    double engine = 1e9, plain = 1e9;
    for (int run = 0; run < 3; ++run) {
        engine = std::min(engine, engineMoves());
        plain = std::min(plain, plainMoves());
    }
    std::printf("move preview, 512-point outline: %d moves in %.3f s (%.1f us per move)\n", kMoves, engine,
                engine / kMoves * 1e6);
    std::printf("plain QPainter XOR polyline:     %d moves in %.3f s (%.1f us per move)\n", kMoves, plain,
                plain / kMoves * 1e6);
    std::printf("RATIO preview / plain QPainter = %.2f (target at most 2)\n", engine / plain);
    return 0;
}
