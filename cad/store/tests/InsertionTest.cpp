/*
 * Checks what the figure store holds after an insertion: the figure's attributes, its rings of
 * points and texts, its range and its place in the layer tree. Most tests insert through the
 * database, follow the returned layer node to the figure and walk its rings from there. Others
 * make a pool refuse a node, or pass layer numbers that cannot be used, and then count what is
 * left in the pools. The last test drives the insertion worker directly with its own four
 * controls, because the database corrects layer numbers before they get that far.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace cadstore;
using namespace cadstore::test;

namespace {

// Walks the text ring by C_Next until it is back at the first text, checking on the way that each
// text names this figure as its parent.
std::vector<short> ringCids(clsDataBase& db, long fig)
{
    std::vector<short> out;
    const long first = db.Figure(fig)->C_Node;
    // A figure without texts has no ring to follow; its C_Node is -1, so the result is an empty
    // list.
    if (first < 1)
        return out;
    long c = first;
    do {
        out.push_back(db.Character(c)->CID);
        EXPECT_EQ(db.Character(c)->Parent, fig);
        c = db.Character(c)->C_Next;
    } while (c != first);
    return out;
}

// Every point's Prev is the one before it and its Parent the figure.
void expectClosedRing(clsDataBase& db, long fig, const char* name)
{
    // A one-point ring passes too, since that point is its own next and previous.
    const long first = db.Figure(fig)->N_Node;
    long p = first;
    long n = 0;
    do {
        const clsNumber* pt = db.Number(p);
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's
        // later checks still run.
        ASSERT_NE(pt, nullptr) << name;
        EXPECT_EQ(pt->Parent, fig) << name;
        EXPECT_EQ(db.Number(pt->N_Next)->Prev, p) << name;
        p = pt->N_Next;
    } while (p != first && ++n < 100000);
}

// Corners of a 10 by 5 rectangle, in order around it. Their code is 0 until role() gives them one.
const PointIn A{0, 0, 0, 0}, B{10, 0, 0, 0}, C{10, 5, 0, 0}, D{0, 5, 0, 0};

// Takes the point by value, so the shared corners stay unchanged.
PointIn role(PointIn p, short nid)
{
    p.NID = nid;
    return p;
}

} // namespace

// Each row is inserted into an empty database and compared with the codes and range it should
// leave. The arc row expects a different kind from the one passed in: 1512 is stored as 1515.
TEST(Insertion, OneFigureOfEachKind)
{
    struct Row
    {
        const char* name;
        std::function<long(clsDataBase&)> insert;
        short fid;
        std::vector<short> nids;
        std::vector<short> cids;
        // Maxima come first, then minima, each as x, y, z. For the sector of radius 10 from 30 to
        // 60 degrees, the largest x is 10 cos 30 = 8.66 and the largest y is 10 sin 60 = 8.66. The
        // minima are 0 because the centre counts; the arc by itself would give 5.
        FigureRange range;
    } rows[] = {
        {"marker", [](clsDataBase& db) { return db.gfSetMarker(1001, PointIn{3, 4, 5, 1001}); }, 1001, {1001}, {}, {3, 4, 5, 3, 4, 5}},
        {"line", [](clsDataBase& db) { return db.gfSetLine(1002, role(A, 1002), role(C, 1005)); }, 1002, {1002, 1005}, {}, {10, 5, 0, 0, 0, 0}},
        {"polyline", [](clsDataBase& db) { return addPolyLine(db, 4); }, 1003, {1002, 1003, 1003, 1005}, {}, {4, 4, 0, 1, 1, 0}},
        {"triangle", [](clsDataBase& db) { return db.gfSetTriangle(1004, role(A, 1002), role(B, 1003), role(C, 1005)); }, 1004, {1002, 1003, 1005}, {}, {10, 5, 0, 0, 0, 0}},
        {"rectangle", [](clsDataBase& db) { return db.gfSetRect(1005, role(A, 1002), role(B, 1003), role(C, 1003), role(D, 1005)); }, 1005, {1002, 1003, 1003, 1005}, {}, {10, 5, 0, 0, 0, 0}},
        {"polygon", [](clsDataBase& db) { return addPolyLine(db, 3, FidPolygon); }, 1006, {1002, 1003, 1005}, {}, {3, 3, 0, 1, 1, 0}},
        {"circle", [](clsDataBase& db) { return db.gfSetCircle(1511, PointIn{0, 0, 0, 2011}, PointIn{10, 0, 0, 2013}, PointIn{0, 10, 0, 2014}); }, 1511, {2011, 2013, 2014}, {}, {10, 10, 0, -10, -10, 0}},
        {"arc stored as elliptic arc", [](clsDataBase& db) { return db.gfSetArc(1512, PointIn{0, 0, 0, 2011}, PointIn{10, 0, 0, 2013}, PointIn{0, 10, 0, 2014}, 0, 90, 2015); }, 1515, {2011, 2013, 2014, 2015}, {}, {10, 10, 0, 0, 0, 0}},
        {"sector takes in its centre", [](clsDataBase& db) { return db.gfSetShutArc(1513, PointIn{0, 0, 0, 2011}, PointIn{10, 0, 0, 2013}, PointIn{0, 10, 0, 2014}, 30, 60, 2015); }, 1513, {2011, 2013, 2014, 2015}, {}, {8.660254037844, 8.660254037844, 0, 0, 0, 0}},
        {"ellipse", [](clsDataBase& db) { return db.gfSetEllipse(1514, PointIn{0, 0, 0, 2011}, PointIn{20, 0, 0, 2013}, PointIn{0, 10, 0, 2014}); }, 1514, {2011, 2013, 2014}, {}, {20, 10, 0, -20, -10, 0}},
        {"elliptic sector", [](clsDataBase& db) { return db.gfSetShutEllipseArc(1516, PointIn{0, 0, 0, 2011}, PointIn{10, 0, 0, 2013}, PointIn{0, 10, 0, 2014}, 0, 90, 2015); }, 1516, {2011, 2013, 2014, 2015}, {}, {10, 10, 0, 0, 0, 0}},
        {"text", [](clsDataBase& db) { return db.gfSetText(2001, "abc", 3002, role(A, 3002), role(B, 3004), role(C, 3004), role(D, 3005)); }, 2001, {3002, 3004, 3004, 3005}, {3002}, {10, 5, 0, 0, 0, 0}},
        {"dimension: range of its two measured points", [](clsDataBase& db) { return db.gfSetDimension(3001, role(A, 1002), role(B, 1005), 1, 2, 99, 4001, 100, 200, 300, 4002); }, 3001, {1002, 1005, 4001, 4002}, {}, {10, 0, 0, 0, 0, 0}},
        {"leader", [](clsDataBase& db) { return db.gfSetDrawer(3501, role(A, 4501), role(B, 4502), role(C, 4601), role(D, 4602), 1, 2, 0, 4001, 100, 200, 300, 4002); }, 3501, {4501, 4502, 4601, 4602, 4001, 4002}, {}, {10, 5, 0, 0, 0, 0}},
        {"picture", [](clsDataBase& db) { return db.gfSetPictureFile(4001, "p.bmp", role(A, 5002), role(B, 5004), role(C, 5004), role(D, 5005)); }, 4001, {5002, 5004, 5004, 5005}, {0}, {10, 5, 0, 0, 0, 0}},
        {"database reference", [](clsDataBase& db) {
             // Six texts on four points: the two rings are separate and need not be the same
             // length, and the texts keep the order given here.
             return db.gfSetDataBaseData(5001, {TextIn{"db", 6002}, {"t", 6003}, {"f", 6004}, {"s", 6101}, {"c", 6102}, {"r", 6103}},
                                         role(A, 6002), role(B, 6004), role(C, 6004), role(D, 6005)); },
         5001, {6002, 6004, 6004, 6005}, {6002, 6003, 6004, 6101, 6102, 6103}, {10, 5, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        clsDataBase db;
        const long layer = r.insert(db);
        ASSERT_GT(layer, 0) << r.name;
        // The insertion returns the layer node, not the figure, so the figure number has to be
        // read from the node.
        const long fig = db.LayerCtrl()->Node(layer)->Fig;
        const clsFigure* f = db.Figure(fig);
        ASSERT_NE(f, nullptr) << r.name;
        EXPECT_EQ(f->FID, r.fid) << r.name;
        EXPECT_EQ(f->Parent, layer) << r.name;
        EXPECT_EQ(ringNids(db, fig), r.nids) << r.name;
        EXPECT_EQ(ringCids(db, fig), r.cids) << r.name;
        // An empty list from ringCids would also fit a C_Node of 0, so the exact "no texts" value
        // is checked separately.
        if (r.cids.empty()) {
            EXPECT_EQ(f->C_Node, -1) << r.name;
        }
        expectClosedRing(db, fig, r.name);
        // The range of the arcs comes from sines and cosines, so it is compared with a tolerance
        // and not for equality.
        EXPECT_NEAR(f->Xmax, r.range.MaxX, 1e-9) << r.name;
        EXPECT_NEAR(f->Ymax, r.range.MaxY, 1e-9) << r.name;
        EXPECT_NEAR(f->zmax, r.range.MaxZ, 1e-9) << r.name;
        EXPECT_NEAR(f->Xmin, r.range.MinX, 1e-9) << r.name;
        EXPECT_NEAR(f->Ymin, r.range.MinY, 1e-9) << r.name;
        EXPECT_NEAR(f->zmin, r.range.MinZ, 1e-9) << r.name;
        EXPECT_TRUE(f->Key.empty()) << r.name;
    }
}

// Attributes set on the database apply to figures inserted afterwards and leave earlier ones
// alone. The figures are numbered 1 to 5 here in the order they are inserted.
TEST(Insertion, AttributesGivenToNewFigures)
{
    clsDataBase db;
    const long first = addLine(db, 0, 0, 1, 1);
    db.gsSetLineWidthAttribute(2.5f);
    const long second = addLine(db, 0, 0, 1, 1);
    (void)first;
    EXPECT_EQ(db.Figure(1)->LineWidth, 1.0f);
    EXPECT_EQ(db.Figure(2)->LineWidth, 2.5f);
    EXPECT_GT(second, 0);

    // Line and dimension colours differ on purpose, so the colour found on the dimension shows
    // which of the two was used.
    db.gsSetLineColorAttribute(0x0000FF);
    db.gsSetDimensionAttribute(0x00FF00, -3, 2, 5, 6, 7);
    // This call passes just the two measured points; the type and place values come from the
    // dimension attributes set above.
    db.gfSetDimension2(3001, PointIn{0, 0, 0, 1002}, PointIn{10, 0, 0, 1005});
    const clsFigure* dim = db.Figure(3);
    EXPECT_EQ(dim->LineColor, 0x00FF00) << "dimensions take the dimension colour";
    // The ring runs 1002, 1005, 4001, 4002. One step from the start gives the second measured
    // point, the next gives the type entry and the one after that the place entry. These last two
    // are stored as points, with settings in their coordinates.
    const long p = db.Number(dim->N_Node)->N_Next;
    const clsNumber* type = db.Number(db.Number(p)->N_Next);
    const clsNumber* place = db.Number(type->N_Next);
    EXPECT_EQ(type->NID, 4001);
    EXPECT_EQ(type->x, -3.0);
    EXPECT_EQ(type->Z, 0.0) << "Free is stored nowhere";
    EXPECT_EQ(place->NID, 4002);
    EXPECT_EQ(place->Z, 7.0);

    db.gfSetText(2001, "x", 3002, PointIn{}, PointIn{}, PointIn{}, PointIn{});
    const clsFigure* text = db.Figure(4);
    // No font has been set in this test, so these are the values a text gets by default.
    EXPECT_EQ(text->FontName, "ＭＳ ゴシック");
    EXPECT_EQ(text->FontSize, 0);
    // By now the line width is 2.5, the line colour is 0x0000FF and the fill is set, so the zeros
    // below show that a picture takes none of them.
    db.gsSetFillAttribute(1, 2, 3);
    db.gfSetPictureFile(4001, "a.jpg", PointIn{}, PointIn{}, PointIn{}, PointIn{});
    const clsFigure* pic = db.Figure(5);
    EXPECT_EQ(pic->LineColor, 0);
    EXPECT_EQ(pic->LineWidth, 0.0f);
    EXPECT_EQ(pic->BackColor, 0);
    EXPECT_EQ(pic->FontName, "");
    EXPECT_EQ(db.Character(pic->C_Node)->CID, 0);
}

// Mark mode and layer choice are both settings that stay in force for later insertions until
// changed.
TEST(Insertion, MarkModeAndLayerChoice)
{
    clsDataBase db;
    db.gsSetMarkMode(1);
    addLine(db, 0, 0, 1, 1);
    db.gsSetMarkMode(0);
    addLine(db, 0, 0, 1, 1);
    EXPECT_EQ(db.Figure(1)->Mark, 1);
    // The mark is written to the points as well as to the figure.
    EXPECT_EQ(db.Number(db.Figure(1)->N_Node)->Mark, 1);
    EXPECT_EQ(db.Figure(2)->Mark, 0);
    EXPECT_EQ(db.FigureMarkCount(), 1);

    // Layer and level are raised to at least 1, and at level 1 the place becomes the layer number.
    // So 0, 0, 5 turns into 1, 1, 1, and 4, 1, 2 into 4, 1, 4, while 4, 2, 2 stands because a
    // deeper level keeps its own place.
    struct Row { long layer, level, place; long layerAfter, levelAfter, placeAfter; } rows[] = {
        {0, 0, 5, 1, 1, 1}, {4, 1, 2, 4, 1, 4}, {4, 2, 2, 4, 2, 2}};
    for (const Row& r : rows) {
        long l = r.layer, v = r.level, p = r.place;
        db.gsSetLayerAttribute(l, v, p);
        EXPECT_EQ(l, r.layerAfter);
        EXPECT_EQ(v, r.levelAfter);
        EXPECT_EQ(p, r.placeAfter);
    }
    // The last row is still in force, so this line has to land on layer 4, level 2, place 2.
    const long layer = addLine(db, 0, 0, 1, 1);
    EXPECT_EQ(db.LayerCtrl()->Node(layer)->Layer, 4);
    EXPECT_EQ(db.LayerCtrl()->Node(layer)->Level, 2);
    EXPECT_EQ(db.LayerCtrl()->Node(layer)->Place, 2);
}

TEST(Insertion, SetLayerChecksItsNumbers)
{
    clsDataBase db;
    long place = 0;
    // A place of 0 is refused even at level 1, where a valid place would be replaced by the layer
    // number. The caller's variable is left as it was, and the failure value is -1, not the 0 that
    // a failed figure insertion returns.
    EXPECT_EQ(db.gfSetLayer(1, 1, place, "k", "n"), -1);
    EXPECT_EQ(place, 0);
    long place7 = 7;
    const long l3 = db.gfSetLayer(3, 1, place7, "", "three");
    EXPECT_GT(l3, 0);
    // At level 1 the place is forced to the layer number, and the caller's variable is updated to
    // match the node.
    EXPECT_EQ(place7, 3);
    EXPECT_EQ(db.LayerCtrl()->Node(l3)->Place, 3);
    EXPECT_EQ(db.LayerCtrl()->Node(l3)->Name, "three");
    long keep = 7;
    const long deep = db.gfSetLayer(3, 2, keep, "", "");
    // Below the top level the place is free, so 7 is kept in both the variable and the node.
    EXPECT_EQ(keep, 7);
    EXPECT_EQ(db.LayerCtrl()->Node(deep)->Place, 7);
    long neg = 1;
    EXPECT_EQ(db.gfSetLayer(2, -1, neg, "", ""), -1);
}

// An insertion that fails partway must take back what it has already joined, whichever pool
// refuses.
TEST(Insertion, RefusedFiguresLeaveNothingBehind)
{
    // The number given to failJoinsAfter is how many joins still succeed. With 2, the rectangle's
    // third point is refused after two are in; with 3, the fourth text is refused when the figure
    // already has some. With 0 the first join fails.
    struct Row { const char* name; std::function<void(clsDataBase&)> setup; std::function<long(clsDataBase&)> insert; } rows[] = {
        // Layer numbers below 1 cannot reach the insertion through the
        // database; a store that refuses a node is the other way to fail.
        {"figure pool full", [](clsDataBase& db) { db.FigureCtrl()->MemCtrl().failJoinsAfter(0); },
         [](clsDataBase& db) { return db.gfSetText(2001, "t", 3002, PointIn{}, PointIn{}, PointIn{}, PointIn{}); }},
        {"point pool full after two points", [](clsDataBase& db) { db.NumberCtrl()->MemCtrl().failJoinsAfter(2); },
         [](clsDataBase& db) { return db.gfSetRect(1005, PointIn{}, PointIn{}, PointIn{}, PointIn{}); }},
        {"text pool full after three texts", [](clsDataBase& db) { db.CharacterCtrl()->MemCtrl().failJoinsAfter(3); },
         [](clsDataBase& db) { return db.gfSetDataBaseData(5001, {}, PointIn{}, PointIn{}, PointIn{}, PointIn{}); }},
        {"layer pool full", [](clsDataBase& db) { db.LayerCtrl()->MemCtrl().failJoinsAfter(0); toLayer(db, 5); },
         [](clsDataBase& db) { return addLine(db, 0, 0, 1, 1); }},
    };
    for (const Row& r : rows) {
        clsDataBase db;
        // The limit is set after the database is built and before the insertion, so it hits the
        // insertion's own joins.
        r.setup(db);
        EXPECT_EQ(r.insert(db), 0) << r.name;
        // Figures, points and texts are counted separately, because a leftover in one pool would
        // not show in the others.
        EXPECT_EQ(db.FigureCount(), 0) << r.name;
        EXPECT_EQ(db.NumberCtrl()->UsedCount(), 0) << r.name;
        EXPECT_EQ(db.CharacterCtrl()->UsedCount(), 0) << r.name;
    }
}

TEST(Insertion, PolylineCounts)
{
    clsDataBase db;
    const long one = addPolyLine(db, 1);
    const long fig = db.LayerCtrl()->Node(one)->Fig;
    const long p = db.Figure(fig)->N_Node;
    // With one point, next and previous both lead back to the point itself, so ring walks need no
    // special case.
    EXPECT_EQ(db.Number(p)->N_Next, p);
    EXPECT_EQ(db.Number(p)->Prev, p);
    // These arrays hold just the unused index 0, so they have no point to offer for any count of 1
    // or more.
    std::vector<double> x{0}, y{0}, z{0};
    std::vector<short> nid{0};
    EXPECT_THROW(db.gfSetPolyLine(1003, x, y, z, nid, 0), vb::Error);
    EXPECT_THROW(db.gfSetPolyLine(1003, x, y, z, nid, 3), vb::Error) << "count beyond the arrays";
    // Both bad counts throw before anything is stored: the figure and point from the first
    // insertion are still the only ones.
    EXPECT_EQ(db.FigureCount(), 1);
    EXPECT_EQ(db.NumberCtrl()->UsedCount(), 1);
    // A long polyline keeps its whole extent: its range is not cut at 32767 points.
    addPolyLine(db, 40000);
    // The figures of a layer form a ring as well, so stepping back from the first one reaches the
    // last one added.
    const long big = db.Figure(fig)->Prev; // the newest figure of the layer
    EXPECT_EQ(db.Figure(big)->Xmax, 40000);
    // Points start at x = 1; a minimum of 0 would mean the filler at index 0 had been counted.
    EXPECT_EQ(db.Figure(big)->Xmin, 1);
}

// The receiver interface is header-only: compiled here so a broken
// declaration shows at once.
#include "store/CallbackReceiver.h"

// Each row has one layer number that the tree cannot accept. The last row breaks the rule that at
// level 1 the place equals the layer: 5 is not 2.
TEST(Insertion, WorkerRollsBackWhenNoLayerTakesTheFigure)
{
    struct Row { const char* name; long layer, level, place; } rows[] = {
        {"layer 0", 0, 1, 1}, {"level 0", 1, 0, 1}, {"place 0", 1, 2, 0}, {"top-level place 5 of layer 2", 2, 1, 5}};
    for (const Row& r : rows) {
        clsLayerCtrl lay;
        clsFigureCtrl fig;
        clsNumberCtrl num;
        clsCharacterCtrl cha;
        // Format sets up the layer tree and returns its root, which the worker needs as its
        // starting point.
        const long root = lay.Format();
        // Ties the four controls together with the layer, level and place that the worker is to
        // use, passed on here without the database's corrections.
        InsertTarget t(num, cha, fig, lay);
        t.LayerNo = r.layer;
        t.LevelNo = r.level;
        t.PlaceNo = r.place;
        clsDataSet worker;
        EXPECT_EQ(worker.gfSetDataBaseRead(root, 5001, {}, PointIn{}, PointIn{}, PointIn{}, PointIn{}, t), 0) << r.name;
        EXPECT_EQ(fig.Count(), 0) << r.name;
        EXPECT_EQ(num.UsedCount(), 0) << r.name;
        EXPECT_EQ(cha.UsedCount(), 0) << r.name;
        // The one node left is the root from Format, so the failed insertion added no layer node.
        EXPECT_EQ(lay.Count(), 1) << r.name;
    }
}
