/*
 * Checks the stores for figures, points, texts and layers through their public calls, comparing
 * both the links left in the nodes and the order of the events raised. Small listener types turn
 * callbacks into strings, so one vector comparison covers which events came and in what order.
 * Addresses are pool positions handed out from 1 in a fresh store, and several tests rely on that
 * by writing 1, 2 or 3 directly. The layer tests use a figure store beside the layer store, since
 * a layer holds the address of its head figure and the ring links live in the figures.
 */
#include "store/clsFigureCtrl.h"
#include "store/clsLayerCtrl.h"
#include "store/clsNumberCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cadstore;

namespace {

// Mark events append the mark they receive. The Before event carries the mark still held and the
// After event the new one, so a change from 1 to 0 reads Before1, After0. The addresses are
// dropped.
struct FigureLog : FigureCtrlEvents
{
    std::vector<std::string> log;
    void CountChange() override { log.push_back("Count"); }
    void MarkChangeBefore(long, short m) override { log.push_back("Before" + std::to_string(m)); }
    void MarkChangeAfter(long, short m) override { log.push_back("After" + std::to_string(m)); }
    void MarkChangeOutput(long, short) override { log.push_back("Output"); }
    void DeleteBefore(long) override { log.push_back("DeleteBefore"); }
    void DeleteAfter(long) override { log.push_back("DeleteAfter"); }
    void DirectionMenuCheck() override { log.push_back("Direction"); }
};

// Serves the text store and the point store alike. Marks and addresses are left out, because the
// tests compare event names or expect silence.
struct NodeLog : NodeStoreEvents
{
    std::vector<std::string> log;
    void CountChange() override { log.push_back("Count"); }
    void HeaderChange() override { log.push_back("Header"); }
    void LastChange() override { log.push_back("Last"); }
    void MarkChangeBefore(long, short) override { log.push_back("Before"); }
    void MarkChangeAfter(long, short) override { log.push_back("After"); }
};

// Keeps the message text and ignores the other two arguments, so a test can check that a failure
// was reported.
struct Messages : MessageSink
{
    std::vector<std::string> shown;
    void showMessage(const std::string& text, const std::string&, int) override { shown.push_back(text); }
};

// Sets just the kind and the mark; the other fields keep the defaults of FigureCreate. Tests that
// need an extent fill it in on the returned copy.
FigureCreate figure(short fid, short mark = 0)
{
    FigureCreate c;
    c.intFID = fid;
    c.intMark = mark;
    return c;
}

} // namespace

TEST(FigureStore, CountsFirstLastAndIndexes)
{
    clsFigureCtrl store;
    FigureLog log;
    store.setEvents(&log);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.First(), 0);
    EXPECT_EQ(store.Last(), 0);
    const long a = store.Create(figure(FidLine));
    const long b = store.Create(figure(FidLine));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(store.Node(a)->Index, 1);
    EXPECT_EQ(store.Node(b)->Index, 2);
    EXPECT_EQ(store.Node(a)->F_Next, a) << "a new figure is a ring of itself";
    // Compared before the deletes, whose own events would otherwise be appended to the same log.
    EXPECT_EQ(log.log, (std::vector<std::string>{"Count", "Count"}));
    store.Delete(a);
    store.Delete(b);
    EXPECT_EQ(store.Count(), 0);
    // An emptied store answers -1 here, while one that has not yet held a figure answers 0.
    // Callers have to treat both as no figure.
    EXPECT_EQ(store.First(), -1);
    EXPECT_EQ(store.Last(), -1);
}

TEST(FigureStore, CreationNumbersAreNeverReusedAfterDelete)
{
    // Two live figures with one Index would merge into one when the drawing
    // file is read back.
    clsFigureCtrl store;
    store.Create(figure(FidLine));
    store.Create(figure(FidLine));
    const long c = store.Create(figure(FidLine));
    store.Delete(c);
    store.Delete(1);
    // One figure is left at this point. An Index taken from the count would be 2 and collide with
    // the figure at address 2; a running counter gives 4.
    const long d = store.Create(figure(FidLine));
    EXPECT_EQ(store.Node(d)->Index, 4);
    EXPECT_NE(store.Node(d)->Index, store.Node(2)->Index);
}

TEST(FigureStore, MarkCountsAndTheirEvents)
{
    struct Row
    {
        const char* name;
        std::vector<std::pair<short, short>> creates; // fid, mark
        // Addresses follow the order of the creates, so 1 is the first entry in the list. With 0
        // the SetMark call is skipped and the row checks the counts left by the creates.
        long setMarkOn;                              // address, 0 for none
        short newMark;
        double markCount, numCount, strCount;
        std::vector<std::string> tail;               // events after the creates
    } rows[] = {
        {"one marked text raises the direction check", {{FidText, 1}}, 0, 0, 1, 0, 1, {}},
        {"unchanged mark raises before and after only", {{FidLine, 1}, {FidLine, 1}}, 1, 1, 2, 2, 0,
         {"Before1", "After1"}},
        {"unmarking down to two: no menu check", {{FidLine, 1}, {FidLine, 1}, {FidLine, 1}}, 1, 0, 2, 2, 0,
         {"Before1", "After0", "Output"}},
        // A mark other than 1 was counted down from 0 and drove the counts
        // negative.
        {"a mark of 2 is not a marked figure", {{FidLine, 0}}, 1, 2, 0, 0, 0, {"Before0", "After2"}},
        {"reaching one marked figure checks the menu", {{FidLine, 1}, {FidLine, 1}, {FidLine, 0}}, 2, 0, 1, 1, 0,
         {"Before1", "Direction", "After0", "Output"}},
    };
    for (const Row& r : rows) {
        clsFigureCtrl store;
        FigureLog log;
        store.setEvents(&log);
        for (auto [fid, mark] : r.creates)
            store.Create(figure(fid, mark));
        // Clearing here leaves in the log just what SetMark raises, which is what the tail column
        // lists.
        log.log.clear();
        if (r.setMarkOn)
            store.SetMark(r.setMarkOn, r.newMark);
        EXPECT_EQ(store.MarkCount(), r.markCount) << r.name;
        EXPECT_EQ(store.NumMarkCount(), r.numCount) << r.name;
        EXPECT_EQ(store.StrMarkCount(), r.strCount) << r.name;
        EXPECT_EQ(log.log, r.tail) << r.name;
    }
}

// With one marked text present, a second takes the count from 1 to 2, and the log must then hold
// Count and no Direction entry.
TEST(FigureStore, SecondMarkedTextNoDirectionCheckAndDeleteCounts)
{
    clsFigureCtrl store;
    FigureLog log;
    store.setEvents(&log);
    store.Create(figure(FidText, 1));
    log.log.clear();
    store.Create(figure(FidText, 1));
    EXPECT_EQ(log.log, (std::vector<std::string>{"Count"}));
    EXPECT_EQ(store.StrMarkCount(), 2);
    store.Create(figure(FidLine, 0));
    // Address 3 is the unmarked line. Its removal must leave the mark count at 2, whereas removing
    // the marked text at address 1 lowers it to 1.
    store.Delete(3);
    EXPECT_EQ(store.MarkCount(), 2) << "deleting an unmarked figure";
    store.Delete(1);
    EXPECT_EQ(store.MarkCount(), 1);
}

TEST(FigureStore, ExtentOfTheDrawing)
{
    clsFigureCtrl store;
    double a, b, c, d, e, f;
    // The results come back as the three maxima followed by the three minima. An empty store
    // yields 29700 by 21000 from the origin instead of an extent of zero size.
    store.gsGetExtMinMax(a, b, c, d, e, f);
    EXPECT_EQ(std::vector<double>({a, b, c, d, e, f}), std::vector<double>({29700, 21000, 0, 0, 0, 0}));
    FigureCreate fc = figure(FidLine);
    fc.dblXMax = 110; fc.dblYMax = 220; fc.dblXMin = 10; fc.dblYMin = 20;
    store.Create(fc);
    store.gsGetExtMinMax(a, b, c, d, e, f);
    EXPECT_EQ(std::vector<double>({a, b, c, d, e, f}), std::vector<double>({110, 220, 0, 10, 20, 0}));
}

TEST(FigureStore, PoolFailureShowsMessageAndRestoresCounter)
{
    Messages messages;
    clsFigureCtrl store(&messages);
    store.Create(figure(FidLine));
    // The next join in the pool fails, which drives Create into its error path: it returns 0 and
    // shows one message.
    store.MemCtrl().failJoinsAfter(0);
    EXPECT_EQ(store.Create(figure(FidLine)), 0);
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"FigureObject MemoryLinkErr"}));
    // A value of -1 lets joins succeed again. The following figure must get Index 2, not 3, so the
    // failed attempt has to give back the number it took.
    store.MemCtrl().failJoinsAfter(-1);
    const long next = store.Create(figure(FidLine));
    EXPECT_EQ(store.Node(next)->Index, 2);
}

TEST(FigureStore, GrowsPastItsInitialSize)
{
    clsFigureCtrl store;
    long last = 0;
    for (int i = 0; i < 1001; ++i)
        last = store.Create(figure(FidLine));
    EXPECT_EQ(last, 1001);
}

// The two stores differ in what they announce: the first text raises Count, Header and Last, while
// creating a point raises nothing.
TEST(PointTextStores, EventsAndRings)
{
    clsCharacterCtrl texts;
    NodeLog tlog;
    texts.setEvents(&tlog);
    texts.Create(3002, 0, -1, "", "a");
    EXPECT_EQ(tlog.log, (std::vector<std::string>{"Count", "Header", "Last"}));

    clsNumberCtrl points;
    NodeLog plog;
    points.setEvents(&plog);
    EXPECT_EQ(points.UsedCount(), 0);
    EXPECT_EQ(points.First(), 0);
    const long p = points.Create(0, -1, "", 1001, 0, 0, 0);
    EXPECT_TRUE(plog.log.empty()) << "the point store raises no count events";
    points.SetMark(p, 0);
    EXPECT_TRUE(plog.log.empty()) << "same mark, no events";
    // The test closes the point into a ring of itself, so that Delete finds valid neighbours on
    // both sides when it unlinks the node.
    points.Node(p)->N_Next = points.Node(p)->Prev = p;
    points.Delete(p);
    EXPECT_EQ(points.UsedCount(), 0);
    EXPECT_EQ(points.First(), -1);
    EXPECT_EQ(points.Last(), -1);
}

// The ring is a, b, c and back to a. Removing b must join a and c in both directions, which is why
// the next and the previous links are checked separately.
TEST(PointTextStores, DeletingTheMiddleOfThreeAndIndexes)
{
    clsNumberCtrl points;
    const long a = points.Create(0, -1, "", 1002, 0, 0, 0);
    const long b = points.Create(0, -1, "", 1003, 1, 0, 0);
    const long c = points.Create(0, -1, "", 1005, 2, 0, 0);
    points.Node(a)->N_Next = b; points.Node(b)->N_Next = c; points.Node(c)->N_Next = a;
    points.Node(a)->Prev = c; points.Node(b)->Prev = a; points.Node(c)->Prev = b;
    points.Delete(b);
    EXPECT_EQ(points.Node(a)->N_Next, c);
    EXPECT_EQ(points.Node(c)->N_Next, a);
    EXPECT_EQ(points.Node(a)->Prev, c);
    EXPECT_EQ(points.Node(c)->Prev, a);
    // Two points remain, yet the new one gets the Index that c already holds. Unlike a figure's
    // Index, this number cannot identify a point.
    const long d = points.Create(0, -1, "", 1001, 0, 0, 0);
    EXPECT_EQ(points.Node(d)->Index, points.Node(c)->Index) << "a point Index is an ordinal only";
}

TEST(PointTextStores, BranchJointAppendsAndReparents)
{
    clsNumberCtrl points;
    std::vector<long> a, b;
    for (int i = 0; i < 3; ++i) a.push_back(points.Create(0, 7, "", 1003, i, 0, 0));
    for (int i = 0; i < 2; ++i) b.push_back(points.Create(0, 8, "", 1003, 10 + i, 0, 0));
    // Links the addresses into a closed ring in list order. Adding r.size() before subtracting 1
    // keeps the unsigned index from wrapping: for i = 0 in a ring of three it gives 2, the last
    // element.
    auto ring = [&](const std::vector<long>& r) {
        for (size_t i = 0; i < r.size(); ++i) {
            points.Node(r[i])->N_Next = r[(i + 1) % r.size()];
            points.Node(r[i])->Prev = r[(i + r.size() - 1) % r.size()];
        }
    };
    ring(a);
    ring(b);
    // The second ring is spliced in after the end of the first, before the link back to a[0]. Its
    // points take parent 9, while those of the first ring keep parent 7.
    points.BranchJoint(a[0], b[0], 9);
    std::vector<long> walk;
    long p = a[0];
    // The test stands after the step because the walk starts on the node that also ends it; a
    // check at the top would stop before the first point.
    do { walk.push_back(p); p = points.Node(p)->N_Next; } while (p != a[0]);
    EXPECT_EQ(walk, (std::vector<long>{a[0], a[1], a[2], b[0], b[1]}));
    EXPECT_EQ(points.Node(b[0])->Parent, 9);
    EXPECT_EQ(points.Node(b[1])->Parent, 9);
    EXPECT_EQ(points.Node(a[0])->Parent, 7);
}

namespace {

// Count changes go into a number of their own, so the making of layers does not mix with the mark
// and delete entries, which carry addresses.
struct LayerLog : LayerCtrlEvents
{
    int counts = 0;
    std::vector<std::string> log;
    void CountChange() override { ++counts; }
    void MarkChangeBefore(long a, short) override { log.push_back("B" + std::to_string(a)); }
    void MarkChangeAfter(long a, short) override { log.push_back("A" + std::to_string(a)); }
    void FigDeleteOrder(long f) override { log.push_back("Order" + std::to_string(f)); }
    void DeleteBefore(long a) override { log.push_back("DB" + std::to_string(a)); }
    void DeleteAfter(long a) override { log.push_back("DA" + std::to_string(a)); }
};

} // namespace

TEST(LayerTree, RootAndTopLayersMadeOnDemand)
{
    clsLayerCtrl lay;
    clsFigureCtrl figs;
    LayerLog log;
    lay.setEvents(&log);
    const long root = lay.Format();
    EXPECT_EQ(root, 1);
    EXPECT_EQ(lay.Count(), 1);
    EXPECT_EQ(lay.First(), 1);
    EXPECT_EQ(lay.Node(root)->Fig, 0);
    const long f = figs.Create(figure(FidLine, 1));
    log.counts = 0;
    // Asking for layer 3 when just layer 1 exists also makes layer 2, so top layers stay numbered
    // without gaps along the ring.
    const long l3 = lay.Create(root, 3, 1, "", 1, 3, f, "", figs);
    EXPECT_EQ(log.counts, 2) << "layers 2 and 3 are made";
    std::vector<long> numbers;
    long a = root;
    do { numbers.push_back(lay.Node(a)->Layer); a = lay.Node(a)->L_Next; } while (a != root);
    EXPECT_EQ(numbers, (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(lay.Node(l3)->Fig, f);
    EXPECT_EQ(lay.Node(l3)->Mark, 1) << "a layer takes the mark of its first figure";
    const long g = figs.Create(figure(FidLine));
    // The second figure is unmarked and goes to the same layer. The layer keeps its first figure
    // as head, and the head's Prev then names the newcomer, since in a ring the head's previous
    // node is the last one.
    lay.Create(root, 3, 0, "", 1, 3, g, "", figs);
    EXPECT_EQ(lay.Node(l3)->Fig, f) << "the head stays";
    EXPECT_EQ(figs.Node(f)->Prev, g) << "a later figure joins the end of the ring";
}

TEST(LayerTree, SubLayersAndPlaces)
{
    clsLayerCtrl lay;
    clsFigureCtrl figs;
    const long root = lay.Format();
    const long child = lay.Create(root, 1, 0, "", 2, 1, figs.Create(figure(FidLine)), "", figs);
    EXPECT_EQ(lay.Node(root)->L_Child, child);
    EXPECT_EQ(lay.Node(child)->Level, 2);
    EXPECT_EQ(lay.Node(child)->L_Parent, root);
    // Place 3 is requested while just place 1 exists, so place 2 is made in between, as with top
    // layers.
    const long p3 = lay.Create(root, 1, 0, "", 2, 3, figs.Create(figure(FidLine)), "", figs);
    const long p2 = lay.Node(child)->L_Next;
    EXPECT_EQ(lay.Node(p2)->Place, 2);
    EXPECT_EQ(lay.Node(p3)->Place, 3);
    // Of the siblings made here, the first holds the link up to its parent and the later two hold
    // -1. To climb from one of those, go to the first sibling before reading L_Parent.
    EXPECT_EQ(lay.Node(p2)->L_Parent, -1);
    EXPECT_EQ(lay.Node(p3)->L_Parent, -1);
}

TEST(LayerTree, RefusedNumbersMakeNothing)
{
    // A level below 1 made the descent create nodes without end; a top-level
    // place other than the layer number made stray top nodes.
    struct Row { const char* name; long layer, level, place; } rows[] = {
        {"layer 0", 0, 1, 1}, {"level 0", 1, 0, 1}, {"level -3", 2, -3, 1}, {"place 0", 1, 2, 0},
        {"top-level place differs", 3, 1, 7},
    };
    for (const Row& r : rows) {
        clsLayerCtrl lay;
        clsFigureCtrl figs;
        const long root = lay.Format();
        // Both ways of making a layer must refuse the same numbers. The count of 1 afterwards is
        // the root alone, so nothing was made before the refusal.
        EXPECT_EQ(lay.Create(root, r.layer, 0, "", r.level, r.place, figs.Create(figure(FidLine)), "", figs), 0) << r.name;
        EXPECT_EQ(lay.MakeLayer(root, r.layer, r.level, r.place, "", ""), 0) << r.name;
        EXPECT_EQ(lay.Count(), 1) << r.name;
    }
    clsLayerCtrl lay;
    const long root = lay.Format();
    // These two calls report a refusal with -1, whereas Create and MakeLayer report it with 0.
    EXPECT_EQ(lay.DeleteLevel(root, 1, 0), -1);
    EXPECT_EQ(lay.Insert(root, 0, 1), -1);
    EXPECT_EQ(lay.Count(), 1);
}

TEST(LayerTree, MarkingOrdersAndMarkFigDelete)
{
    clsLayerCtrl lay;
    clsFigureCtrl figs;
    LayerLog log;
    lay.setEvents(&log);
    const long root = lay.Format();
    const long l2 = lay.MakeLayer(root, 2, 1, 2, "", "");
    const long c = lay.MakeLayer(root, 2, 2, 1, "", "");
    lay.MakeLayer(root, 3, 1, 3, "", "");
    log.log.clear();
    lay.SetLayerMark(root, 2, 1);
    EXPECT_EQ(log.log, (std::vector<std::string>{"B" + std::to_string(c), "A" + std::to_string(c),
                                                 "B" + std::to_string(l2), "A" + std::to_string(l2)}))
        << "sub-layers first, the next layer untouched";
    log.log.clear();
    // No layer has address 99, so the call must pass without raising an event.
    lay.SetMark(99, 1);
    EXPECT_TRUE(log.log.empty());
    // Each layer adds a Before and an After entry, the root included, so a tree of four layers
    // logs eight.
    lay.SetMarkAll(0);
    EXPECT_EQ(log.log.size(), 2u * lay.Count());

    const long f = figs.Create(figure(FidLine, 1));
    lay.Create(root, 1, 1, "", 1, 1, f, "", figs);
    log.log.clear();
    // The marked figure is first announced by the delete order, then by the Before and After pair,
    // so a listener hears of it ahead of the deletion events.
    lay.MarkFigDelete(f, figs);
    EXPECT_EQ(log.log, (std::vector<std::string>{"Order" + std::to_string(f), "DB" + std::to_string(f),
                                                 "DA" + std::to_string(f)}));
}
