// The handle test with 10,000 marked lines (target under 1 ms a test), and
// an edit of 10,000 and 100,000 marked lines taken back by undo: the move
// command (undo step, points moved) and undo, with the display masked.
// Beside them stands the same translation done and undone over a
// std::vector of the points. Prints the times and their
// RATIO (target at most 10) and the growth from 10k to 100k (linear: ~10).

#include "api/Convert.h"
#include "control/EngineSlots.h"
#include "control/clsCadMain.h"
#include "edit/EditSlots.h"
#include "edit/clsEditFigure.h"
#include "edit/clsEditPaste.h"
#include "edit/clsSelectFigure.h"
#include "store/clsDataBase.h"

#include "../BenchTiming.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using cadstore::PointIn;

std::unique_ptr<cadcontrol::clsCadMain> rootWithLines(long n)
{
    auto root = std::make_unique<cadcontrol::clsCadMain>([](cadapi::CadSlot s) {
        auto o = cadedit::makeEditObject(s);
        return o ? std::move(o) : cadcontrol::makeEngineObject(s);
    });
    root->clsConvert()->setPaperType(4);
    root->clsConvert()->setIntScaleRate(100);
    cadstore::clsDataBase& db = root->dataBase();
    for (long i = 0; i < n; ++i) {
        const double x = double(i % 1000) * 10, y = double(i / 1000) * 10;
        db.gfSetLine(cadstore::FidLine, PointIn{x, y, 0, 1002}, PointIn{x + 5, y + 5, 0, 1005});
    }
    db.gsSetMarkAll(1);
    return root;
}

double handleTest(long n)
{
    auto root = rootWithLines(n);
    auto* select = dynamic_cast<cadedit::clsSelectFigure*>(root->commandOwner(cadapi::SlotSelectFigure));
    short sub = 100;
    root->gsInputMode(1, sub);
    const int tests = 200;
    return benchtiming::best(3, [&] {
               const auto start = std::chrono::steady_clock::now();
               for (int i = 0; i < tests; ++i)
                   select->gsTestEditMode(100 + i, 100);
               return benchtiming::seconds(start);
           }) /
           tests;
}

double editAndUndo(long n)
{
    auto root = rootWithLines(n);
    auto* edit = dynamic_cast<cadedit::clsEditFigure*>(root->commandOwner(cadapi::SlotEditFigure));
    cadstore::clsDataBase& db = root->dataBase();
    // Painting is timed by bench/cadpaint; here the display is masked.
    root->clsOutputFigure()->setDispMask(true);
    return benchtiming::best(3, [&] {
        db.gsSetMarkAll(1);
        std::vector<double> X{0, 0, 3, 3}, Y{0, 0, 4, 4};
        const auto start = std::chrono::steady_clock::now();
        edit->gfEditMoveRun(102, X, Y);
        edit->gsUndo();
        const double t = benchtiming::seconds(start);
        if (db.Number(db.Figure(db.FigureCtrl()->First())->N_Node)->x != 0)
            std::printf("undo left the drawing moved\n");
        return t;
    });
}

double plainEditAndUndo(long n)
{
    return benchtiming::best(3, [&] {
        std::vector<double> xs(size_t(n) * 2), ys(size_t(n) * 2);
        for (size_t i = 0; i < xs.size(); ++i)
            xs[i] = double(i), ys[i] = double(i) / 2;
        const auto start = std::chrono::steady_clock::now();
        const std::vector<double> keptX = xs, keptY = ys; // the undo copy
        for (size_t i = 0; i < xs.size(); ++i)
            xs[i] += 3, ys[i] += 4;
        xs = keptX, ys = keptY;
        const double t = benchtiming::seconds(start);
        if (xs[1] != 1)
            std::printf("!");
        return t;
    });
}

} // namespace

int main()
{
    const double handle = handleTest(10000);
    std::printf("handle test, 10k marked lines: %.3f ms a test (target < 1)\n", handle * 1e3);
    double last = 0;
    for (long n : {10000L, 100000L}) {
        const double engine = editAndUndo(n), plain = plainEditAndUndo(n);
        std::printf("push, move, undo of %ldk lines: %.1f ms; vector %.3f ms; RATIO %.0f\n", n / 1000, engine * 1e3,
                    plain * 1e3, engine / plain);
        if (last > 0)
            std::printf("growth 10k -> 100k: %.1f\n", engine / last);
        last = engine;
    }
    return 0;
}
