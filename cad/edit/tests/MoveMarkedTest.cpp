// The move of the marked figures and its undo, held bit for bit against the
// store's own point-by-point writes: every kind of figure, a hidden layer, a
// figure of mark 2, a range left stale by an earlier edit, and moves small
// enough that some points change by less than the store's move tolerance.

#include "EditDrawing.h"
#include "edit/EditOperation.h"
#include "edit/clsEditFigure.h"
#include "edit/clsEditPaste.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace cadstore;
using edittest::EditDrawing;
using qxctest::P;

// Every figure's points and range as raw bits, with its address: a move in
// place keeps the addresses, and no rounding of a dump can hide a difference.
std::string rawState(clsDataBase& db)
{
    std::string out;
    auto bits = [&](double v) {
        unsigned long long b;
        std::memcpy(&b, &v, sizeof b);
        out += std::to_string(b) + " ";
    };
    for (long a = 1; a <= db.FigureCtrl()->MaxSize(); ++a) {
        const clsFigure* f = db.Figure(a);
        if (!f)
            continue;
        out += "#" + std::to_string(a) + " m" + std::to_string(f->Mark) + " ";
        for (double v : {f->Xmax, f->Ymax, f->zmax, f->Xmin, f->Ymin, f->zmin})
            bits(v);
        for (long p = f->N_Node, k = 0; p > 0 && k < 1000; ++k) {
            const clsNumber& n = *db.Number(p);
            out += std::to_string(n.NID) + ":";
            bits(n.x), bits(n.Y), bits(n.Z);
            p = n.N_Next;
            if (p == f->N_Node)
                break;
        }
        out += "\n";
    }
    return out;
}

// A drawing with every kind the walk hands on, marks of every sort and one
// range that no longer fits its points.
struct Drawing : EditDrawing
{
    long hidden = 0, second = 0, unmarked = 0, stale = 0, mixed = 0;

    Drawing()
    {
        layer(1);
        line(0, 0, 100, 50, "a");
        text(10, 10, 8, 5, "t");
        dimension(0, -10, 60, -10, "d");
        arc(40, 40, 20, 10, 30, 15, 200, "arc");
        db().gfSetMarker(FidMarker, P(5, 5, 1001));
        db().gfSetRect(FidRect, P(0, 0, 1002), P(9, 0, 1003), P(9, 9, 1003), P(0, 9, 1005));
        db().gfSetCircle(FidCircle, P(70, 70, 2011), P(75, 70, 2013), P(70, 75, 2014));
        // A long way out, one point moves by at least the tolerance where a
        // near one moves by less: the figure's range keeps the near point's
        // old place, as the one-by-one writes leave it.
        std::vector<double> x{0, 1e9, 1, 2}, y{0, 0, 1, 2}, z{0, 0, 0, 0};
        std::vector<short> nid{0, 1002, 1003, 1005};
        db().gfSetPolyLine(FidPolyLine, x, y, z, nid, 3);
        mixed = lastFigure();
        stale = line(200, 200, 210, 210, "stale");
        db().Figure(stale)->Xmax = 500; // as a point moved by number leaves it
        second = line(300, 0, 310, 5, "second");
        unmarked = line(400, 0, 410, 5, "unmarked");
        layer(3);
        hidden = line(0, 0, 1, 1, "hidden");
        root->setIntLayerDisp(3, 0);
        db().gsSetMarkAll(1);
        db().gsSetMarkFigure(unmarked, 0);
        db().gsSetMarkFigure(second, 2);
    }

    cadedit::clsEditFigure& owner()
    {
        return *dynamic_cast<cadedit::clsEditFigure*>(root->commandOwner(cadapi::SlotEditFigure));
    }

    // What writing each coordinate point back one by one leaves.
    void moveOneByOne(double dx, double dy)
    {
        const NidSet& coordinates = cadedit::coordinateNids();
        for (long a = 1; a <= db().FigureCtrl()->MaxSize(); ++a) {
            const clsFigure* f = db().Figure(a);
            if (!f || f->Mark != 1 || root->intLayerDisp(short(db().layerNoOfFigure(a))) < 1)
                continue;
            for (long p = f->N_Node, k = 0; p > 0 && k < 1000; ++k) {
                const clsNumber n = *db().Number(p);
                if (coordinates[size_t(n.NID)])
                    db().gfRenewNumberData(p, n.Key.str(), n.Mark, n.x + dx, n.Y + dy, n.Z);
                p = n.N_Next;
                if (p == f->N_Node)
                    break;
            }
        }
    }
};

TEST(MoveMarked, LeavesWhatPointByPointWritesLeaveAndUndoGivesEveryBitBack)
{
    const struct
    {
        const char* name;
        double dx, dy;
    } rows[] = {
        {"a plain move", 10, 5},
        {"fractions", -0.1, 0.3},
        {"less than the tolerance", 3e-8, 0},
        {"the tolerance reached far out only", 9e-8, 0},
        {"nothing", 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Drawing engine, reference;
        const std::string before = rawState(engine.db());
        ASSERT_EQ(before, rawState(reference.db()));
        std::vector<double> X{0, 1, 1 + r.dx, 1 + r.dx}, Y{0, 2, 2 + r.dy, 2 + r.dy};
        const double dx = X[2] - X[1], dy = Y[2] - Y[1];
        engine.owner().gfEditMoveRun(102, X, Y);
        reference.moveOneByOne(dx, dy);
        EXPECT_EQ(rawState(engine.db()), rawState(reference.db()));
        // The hidden, unmarked and mark-2 figures stay where they were.
        for (long f : {engine.hidden, engine.unmarked, engine.second})
            EXPECT_EQ(engine.db().Number(engine.db().Figure(f)->N_Node)->x, f == engine.hidden ? 0 : f == engine.second ? 300 : 400);

        long count = 0;
        std::vector<std::string> words{"EditUndoGetCount"};
        std::string name;
        engine.owner().mfSingle(1, words, true, name, count);
        EXPECT_EQ(count, long(engine.db().FigureMarkCount()));
        engine.owner().gsUndo();
        engine.db().gsSetMarkAll(1);
        engine.db().gsSetMarkFigure(engine.unmarked, 0);
        engine.db().gsSetMarkFigure(engine.second, 2);
        EXPECT_EQ(rawState(engine.db()), before);
        engine.owner().mfSingle(1, words, true, name, count);
        EXPECT_EQ(count, 0);
    }
}

TEST(MoveMarked, UndoAfterAChangeOutsideTheStepIsEmpty)
{
    Drawing d;
    std::vector<double> X{0, 0, 7, 7}, Y{0, 0, 0, 0};
    d.owner().gfEditMoveRun(102, X, Y);
    const long p = d.db().Figure(d.stale)->N_Node;
    d.db().gfRenewNumberData(p, "", 0, 1, 1, 0); // a point moved outside any edit step
    const std::string moved = rawState(d.db());
    d.owner().gsUndo();
    d.db().gsSetMarkAll(1);
    d.db().gsSetMarkFigure(d.unmarked, 0);
    d.db().gsSetMarkFigure(d.second, 2);
    EXPECT_EQ(rawState(d.db()), moved);
}

TEST(MoveMarked, AStepOfAnEarlierDrawingGivesNothingToANewOneAtItsAddress)
{
    Drawing d;
    std::vector<double> X{0, 0, 7, 7}, Y{0, 0, 3, 3};
    d.owner().gfEditMoveRun(102, X, Y);
    // New drawings until one is made where the moved one lived, as the
    // memory of a freed drawing is soon given to the next.
    const clsDataBase* moved = &d.db();
    for (int i = 0; i < 8 && (i == 0 || &d.db() != moved); ++i)
        d.root->gsDataInitialize();
    if (&d.db() != moved)
        GTEST_SKIP() << "no new drawing was made at the old one's address";
    d.layer(1);
    d.line(0, 0, 100, 50, "a");
    d.line(5, 5, 6, 6, "b");
    const std::string fresh = rawState(d.db());
    d.owner().gsUndo();
    EXPECT_EQ(rawState(d.db()), fresh);
}

} // namespace
