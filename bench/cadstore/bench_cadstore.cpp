// The figure store against a plain std::vector holding the same figures:
// building a drawing, a full enumeration with a listener that does nothing,
// marking and unmarking everything, and deleting half the figures. Each store
// figure is printed right beside its vector peer, for 10,000 and 100,000
// mixed figures (one polyline of 1,000 vertices, nine texts and ten arcs in
// every twenty figures).

#include "store/clsDataBase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace cadstore;

namespace {

// One figure in twenty is a polyline, so 10,000 figures hold 500 of them with 500,000 vertices,
// against 38,000 points in the peer's texts and arcs. The polylines therefore dominate work done
// per point.
constexpr long kPolyVertices = 1000;

enum class Kind { Poly, Text, Arc };

// Depends on the position alone, so both fills make the same kinds in the same order: i = 40 gives
// k = 0, a polyline; i = 47 gives 7, a text; i = 50 gives 10, an arc.
Kind kindOf(long i)
{
    const long k = i % 20;
    return k == 0 ? Kind::Poly : k <= 9 ? Kind::Text : Kind::Arc;
}

// The peer: each figure a plain record with its own point vector.
struct PlainPoint
{
    double x, y, z;
    short nid, mark;
};

// The mark is held here and again in each point, so marking a figure has to touch its whole point
// vector.
struct PlainFigure
{
    short fid;
    short mark;
    std::vector<PlainPoint> points;
    std::string text;
};

// Input arrays counted from 1: element 0 is a filler and the vertices stand at 1 to kPolyVertices.
// Code that walks them must start at 1.
struct Polyline
{
    std::vector<double> x{0}, y{0}, z{0};
    std::vector<short> nid{0};
    Polyline()
    {
        for (long i = 1; i <= kPolyVertices; ++i) {
            x.push_back(static_cast<double>(i));
            y.push_back(static_cast<double>(i % 13));
            z.push_back(0);
            // The first vertex gets 1002, the last 1005 and those between 1003.
            nid.push_back(i == 1 ? 1002 : i == kPolyVertices ? 1005 : 1003);
        }
    }
};

const Polyline& polyline()
{
    // Built at the first call and then shared, so both fills read the same coordinates.
    static const Polyline p;
    return p;
}

void fill(clsDataBase& db, long n)
{
    const Polyline& p = polyline();
    for (long i = 0; i < n; ++i) {
        const double o = static_cast<double>(i);
        switch (kindOf(i)) {
        case Kind::Poly:
            // The offset o is not used here: the polylines all lie on the same place, while texts
            // and arcs move right by 1 with each i.
            db.gfSetPolyLine(FidPolyLine, p.x, p.y, p.z, p.nid, kPolyVertices);
            break;
        case Kind::Text:
            db.gfSetText(FidText, "text", 3002, PointIn{o, 0, 0, 3002}, PointIn{o + 5, 0, 0, 3004},
                         PointIn{o + 5, 2, 0, 3004}, PointIn{o, 2, 0, 3005});
            break;
        case Kind::Arc:
            db.gfSetArc(FidArc, PointIn{o, 0, 0, 2011}, PointIn{o + 3, 0, 0, 2013}, PointIn{o, 3, 0, 2014},
                        10, 80, 2015);
            break;
        }
    }
}

void fill(std::vector<PlainFigure>& v, long n)
{
    const Polyline& p = polyline();
    // Room for all records at once, so the outer vector does not move them while it grows. Each
    // figure's own points still allocate for themselves.
    v.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        const double o = static_cast<double>(i);
        // The empty braces zero fid and mark, so a new figure starts unmarked.
        PlainFigure f{};
        switch (kindOf(i)) {
        case Kind::Poly:
            f.fid = FidPolyLine;
            for (long k = 1; k <= kPolyVertices; ++k)
                f.points.push_back({p.x[static_cast<size_t>(k)], p.y[static_cast<size_t>(k)], 0,
                                    p.nid[static_cast<size_t>(k)], 0});
            break;
        case Kind::Text:
            f.fid = FidText;
            f.points = {{o, 0, 0, 3002, 0}, {o + 5, 0, 0, 3004, 0}, {o + 5, 2, 0, 3004, 0}, {o, 2, 0, 3005, 0}};
            f.text = "text";
            break;
        case Kind::Arc:
            f.fid = FidEllipseArc;
            // The fourth point carries the arc's 10 and 80 as coordinates, so the peer needs no
            // extra fields for them.
            f.points = {{o, 0, 0, 2011, 0}, {o + 3, 0, 0, 2013, 0}, {o, 3, 0, 2014, 0}, {10, 80, -1, 2015, 0}};
            break;
        }
        v.push_back(std::move(f));
    }
}

// A listener that takes every figure and does nothing with it.
struct Nothing : DataBaseEvents
{
};

void Store_Insert(benchmark::State& state)
{
    for (auto _ : state) {
        // Held by pointer so that reset() can destroy the store while the timer is paused:
        // construction and filling are measured, destruction is not. Vector_Insert does the same.
        auto db = std::make_unique<clsDataBase>();
        fill(*db, state.range(0));
        benchmark::DoNotOptimize(db->FigureCount());
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void Vector_Insert(benchmark::State& state)
{
    for (auto _ : state) {
        auto v = std::make_unique<std::vector<PlainFigure>>();
        fill(*v, state.range(0));
        benchmark::DoNotOptimize(v->size());
        state.PauseTiming();
        v.reset();
        state.ResumeTiming();
    }
}

void Store_Enumerate(benchmark::State& state)
{
    clsDataBase db;
    fill(db, state.range(0));
    Nothing nothing;
    // Added after the fill, so the listener takes part in the enumeration only.
    db.addListener(&nothing);
    for (auto _ : state)
        db.gsOutputAllFigure();
}

// The vector walk hands each figure's points to the same kind of no-op
// receiver, so both sides read every point once.
struct VectorReceiver
{
    virtual ~VectorReceiver() = default;
    virtual void figure(const PlainFigure&, const std::vector<PlainPoint>&) {}
};

void Vector_Enumerate(benchmark::State& state)
{
    std::vector<PlainFigure> v;
    fill(v, state.range(0));
    // Called through a base pointer to a virtual method, to give the vector side a call per figure
    // like that of a listener.
    std::unique_ptr<VectorReceiver> receiver = std::make_unique<VectorReceiver>();
    // Kept outside the loops so that its capacity is reused: once it has held a polyline of 1,000
    // points, later figures are copied without a new allocation.
    std::vector<PlainPoint> copy;
    for (auto _ : state) {
        for (const PlainFigure& f : v) {
            copy.assign(f.points.begin(), f.points.end());
            receiver->figure(f, copy);
        }
        benchmark::DoNotOptimize(copy.data());
    }
}

void Store_MarkAllUnmarkAll(benchmark::State& state)
{
    clsDataBase db;
    fill(db, state.range(0));
    // One iteration is two passes, marking and unmarking, and ends with everything unmarked, so
    // the next one starts from the same state.
    for (auto _ : state) {
        db.gsSetMarkAll(1);
        db.gsSetMarkAll(0);
    }
}

void Vector_MarkAllUnmarkAll(benchmark::State& state)
{
    std::vector<PlainFigure> v;
    fill(v, state.range(0));
    for (auto _ : state) {
        for (short m : {short(1), short(0)})
            for (PlainFigure& f : v) {
                f.mark = m;
                for (PlainPoint& p : f.points)
                    p.mark = m;
            }
        benchmark::DoNotOptimize(v.data());
    }
}

void Store_DeleteHalf(benchmark::State& state)
{
    for (auto _ : state) {
        // Deleting uses up the drawing, so each iteration builds and marks a new one with the
        // timer stopped; only the delete and the count are measured.
        state.PauseTiming();
        auto db = std::make_unique<clsDataBase>();
        fill(*db, state.range(0));
        // Figure numbers start at 1 here, so 1, 3, 5 and so on are marked, the same figures as
        // indexes 0, 2, 4 of the vector.
        for (long f = 1; f <= state.range(0); f += 2)
            db->gsSetMarkFigure(f, 1);
        state.ResumeTiming();
        db->gsDeleteMarkFigureAll(1);
        benchmark::DoNotOptimize(db->FigureCount());
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void Vector_DeleteHalf(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto v = std::make_unique<std::vector<PlainFigure>>();
        fill(*v, state.range(0));
        // Even indexes include each multiple of 20, so every polyline goes. Of twenty figures, one
        // polyline, four texts and five arcs are deleted; five texts and five arcs stay.
        for (size_t i = 0; i < v->size(); i += 2)
            (*v)[i].mark = 1;
        state.ResumeTiming();
        // Closes the gaps in one pass by moving the survivors forward, so the cost grows linearly
        // with the number of figures.
        std::erase_if(*v, [](const PlainFigure& f) { return f.mark == 1; });
        benchmark::DoNotOptimize(v->size());
        state.PauseTiming();
        v.reset();
        state.ResumeTiming();
    }
}

} // namespace

// Registers store and vector alternately, so each pair prints on neighbouring lines. Arg becomes
// state.range(0). The large size runs a fixed three iterations instead of a number chosen by the
// library. The last line has no semicolon; the use of the macro supplies it.
#define PAIR(op)                                                                                     \
    BENCHMARK(Store_##op)->Arg(10000)->Unit(benchmark::kMillisecond);                              \
    BENCHMARK(Vector_##op)->Arg(10000)->Unit(benchmark::kMillisecond);                             \
    BENCHMARK(Store_##op)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);              \
    BENCHMARK(Vector_##op)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)

PAIR(Insert);
PAIR(Enumerate);
PAIR(MarkAllUnmarkAll);
PAIR(DeleteHalf);

BENCHMARK_MAIN();
