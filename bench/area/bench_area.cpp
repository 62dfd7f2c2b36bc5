// One keystroke's redraw of the A200 entry form's triangle net: the net
// built from a 9,000-row grid holding 512 triangles, laid out, fitted and
// drawn with its labels on the picture box, beside a plain QPainter loop
// drawing the same 1,536 lines and 512 texts into an equal QImage.

#include "grid/Spread.h"
#include "sheets/area/PictureControl.h"
#include "sheets/area/mod_MensurationIO.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>

namespace {

constexpr long Rows = 9000;
constexpr long Triangles = 512;

// A grid as the form holds it: every 17th row a triangle laid against the
// one before on alternating sides.
void fill(grid::Spread& g)
{
    g.setMaxCols(14);
    g.setMaxRows(Rows);
    long t = 0;
    for (long r = 1; r <= Rows && t < Triangles; r += 17, ++t) {
        g.SetText(7, r, QString::number(t + 1));
        g.SetText(8, r, QStringLiteral("3"));
        g.SetText(9, r, QStringLiteral("4"));
        g.SetText(10, r, QStringLiteral("5"));
        g.SetText(11, r, QStringLiteral("6.00"));
        if (t > 0) {
            g.SetText(12, r, t % 2 ? QStringLiteral("B") : QStringLiteral("C"));
            g.SetText(13, r, QStringLiteral("A"));
            g.SetText(14, r, QStringLiteral("終点"));
        }
    }
}

double ms(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_NetRedraw512(benchmark::State& state)
{
    grid::Spread g;
    fill(g);
    area::PictureControl net, single;
    net.place(QRect(0, 0, 390, 330));
    single.place(QRect(0, 0, 390, 160));
    // The same lines and texts for the peer, from the laid-out net.
    mod_Mensuration::Net& laid = mod_Mensuration::mtypNet();
    mod_Mensuration::gfDrawHeronFromSpread(net.canvas(), single.canvas(), g, 1);
    std::vector<QLineF> lines;
    std::vector<QPointF> labels;
    double minX = 1e10, minY = 1e10, maxX = -1e10, maxY = -1e10;
    for (long i = 1; i <= laid.n; ++i)
        for (int k = 1; k <= 3; ++k) {
            minX = std::min(minX, laid.t[i].Pt[k].x);
            maxX = std::max(maxX, laid.t[i].Pt[k].x);
            minY = std::min(minY, laid.t[i].Pt[k].y);
            maxY = std::max(maxY, laid.t[i].Pt[k].y);
        }
    const auto map = [&](const mod_Mensuration::Point& p) {
        return QPointF((p.x - minX) * 389 / (maxX - minX), (maxY - p.y) * 329 / (maxY - minY));
    };
    for (long i = 1; i <= laid.n; ++i) {
        const auto& t = laid.t[i];
        lines.emplace_back(map(t.Pt[3]), map(t.Pt[1]));
        lines.emplace_back(map(t.Pt[1]), map(t.Pt[2]));
        lines.emplace_back(map(t.Pt[2]), map(t.Pt[3]));
        labels.push_back((map(t.Pt[1]) + map(t.Pt[2]) + map(t.Pt[3])) / 3);
    }
    if (laid.n != Triangles || lines.size() != 3 * Triangles)
        state.SkipWithError("the net does not hold 512 triangles");
    QImage peerImage(390, 330, QImage::Format_RGB32);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(11);
    double layer = 0, peer = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        mod_Mensuration::gfDrawHeronFromSpread(net.canvas(), single.canvas(), g, 1);
        net.box().image();
        const double a = ms(start);
        start = std::chrono::steady_clock::now();
        {
            peerImage.fill(Qt::white);
            QPainter p(&peerImage);
            p.setFont(font);
            for (const auto& l : lines)
                p.drawLine(l);
            long k = 0;
            for (const auto& at : labels)
                p.drawText(at, QString::number(++k));
        }
        const double b = ms(start);
        layer += a;
        peer += b;
        state.SetIterationTime(a / 1e3);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["redraw_ms"] = layer / n;
    state.counters["qpainter_ms"] = peer / n;
    state.counters["RATIO"] = layer / peer;
}

BENCHMARK(BM_NetRedraw512)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
