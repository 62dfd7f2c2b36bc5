// Times the Edit group on drawings of 10,000 and 100,000 lines, each best
// of three runs: marking every figure, and the move of all marked figures
// through the edit owner (undo step, every marked figure's points moved and
// its range renewed in the store, the selection's outline made again; the
// display masked), beside the same translation
// of the same points held in a std::vector. Prints both times and their
// ratio (target: at most 10) and the growth from 10k to 100k (linear: about
// 10).

#include "BenchTiming.h"

#include "control/clsCadMain.h"
#include "edit/EditSlots.h"
#include "edit/clsEditFigure.h"
#include "store/clsDataBase.h"

#include <chrono>
#include <cstdio>
#include <vector>

using namespace cadstore;

namespace {

struct Timing
{
    double mark = 0, move = 0, vector = 0;
};

Timing measure(long n)
{
    cadcontrol::clsCadMain root(cadedit::makeEditObject);
    clsDataBase& db = root.dataBase();
    long place = 1;
    db.gfSetLayer(1, 1, place, "", "1");
    long l = 1, v = 1, p = 1;
    db.gsSetLayerAttribute(l, v, p);
    std::vector<double> xs, ys;
    xs.reserve(2 * n), ys.reserve(2 * n);
    for (long i = 0; i < n; ++i) {
        const double x = (i % 500) * 4.0, y = (i / 500) * 4.0;
        db.gfSetLine(FidLine, PointIn{x, y, 0, 1002}, PointIn{x + 3, y + 1, 0, 1005});
        xs.insert(xs.end(), {x, x + 3});
        ys.insert(ys.end(), {y, y + 1});
    }
    auto* owner = dynamic_cast<cadedit::clsEditFigure*>(root.commandOwner(cadapi::SlotEditFigure));
    // Painting is timed by bench/cadpaint; here the display is masked.
    root.clsOutputFigure()->setDispMask(true);
    Timing t;
    t.mark = benchtiming::best(3, [&] {
        db.gsSetMarkAll(0);
        const auto a = std::chrono::steady_clock::now();
        db.gsSetMarkAll(1);
        return benchtiming::seconds(a);
    });
    t.move = benchtiming::best(3, [&] {
        std::vector<double> X{0, 0, 10, 10}, Y{0, 0, 5, 5};
        const auto a = std::chrono::steady_clock::now();
        owner->gfEditMoveRun(102, X, Y);
        return benchtiming::seconds(a);
    });
    t.vector = benchtiming::best(3, [&] {
        const auto a = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < xs.size(); ++i) {
            xs[i] += 10;
            ys[i] += 5;
        }
        const double s = benchtiming::seconds(a);
        // Keeps the loop from being optimised away.
        if (xs[0] < -1)
            std::puts("");
        return s;
    });
    return t;
}

} // namespace

int main()
{
    const Timing small = measure(10000), large = measure(100000);
    for (auto [n, t] : {std::pair{10000L, small}, std::pair{100000L, large}})
        std::printf("%6ld lines: mark all %.3f ms, move %.3f ms, vector %.3f ms, ratio %.1f (target <= 10)\n", n,
                    t.mark * 1e3, t.move * 1e3, t.vector * 1e3, t.move / t.vector);
    std::printf("growth 10k -> 100k: mark all %.1f, move %.1f (linear: about 10)\n", large.mark / small.mark,
                large.move / small.move);
    return 0;
}
