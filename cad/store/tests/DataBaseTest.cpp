#include "Fixtures.h"

#include <gtest/gtest.h>

using namespace cadstore;
using namespace cadstore::test;

namespace {

// Keeps the reported values in order, so a test can compare the whole sequence and also see that
// nothing was reported.
struct Progress : EngineRoot
{
    std::vector<long> values;
    void gsDuringProcessChangeBar(long v) override { values.push_back(v); }
};

// Title and text are joined by a bar so that one string checks both; the icon is dropped.
struct Messages : MessageSink
{
    std::vector<std::string> shown;
    void showMessage(const std::string& text, const std::string& title, int) override
    {
        shown.push_back(title + "|" + text);
    }
};

// Gives the first figure of a layer, -1 when it is empty. The argument is a node address, not a
// layer number, and must hold a node because the lookup is not checked for null.
long headOf(clsDataBase& db, long layer) { return db.LayerCtrl()->Node(layer)->Fig; }

} // namespace

TEST(DataBase, NewDatabase)
{
    clsDataBase db;
    EXPECT_GT(db.RootLayer(), 0);
    // The root layer counts as a layer, so a database without figures still answers 1 here.
    EXPECT_EQ(db.LayerCtrl()->Count(), 1);
    EXPECT_EQ(db.FigureCount(), 0);
    EXPECT_EQ(db.currentLine().BackColor, 0xFFFFFF);
    EXPECT_EQ(db.currentLine().LineWidth, 1.0f);
    EXPECT_EQ(db.currentFont().FontName, "ＭＳ ゴシック");
    // The two lookups say "none" differently: a missing figure is a null pointer, a missing owner
    // of a point is -1.
    EXPECT_EQ(db.Figure(0), nullptr);
    EXPECT_EQ(db.gsGetFigureAddOfNumber(77), -1);
}

TEST(DataBase, FigureCountIsLiveFigures)
{
    clsDataBase db;
    for (int i = 0; i < 5; ++i)
        addLine(db, i, 0, i + 1, 1);
    // Figures 2 and 4 of the five go. The rest keep their addresses, so address 2 stays empty
    // instead of being filled by figure 3.
    db.gsSetMarkFigure(2, 1);
    db.gsSetMarkFigure(4, 1);
    db.gsDeleteMarkFigureAll(1);
    EXPECT_EQ(db.FigureCount(), 3);
    EXPECT_EQ(db.Figure(2), nullptr);
}

// Every marked figure of a layer goes, however many there are and whatever
// their kind: lines and texts mixed, all marked or all but the last.
TEST(DataBase, EveryMarkedFigureIsDeleted)
{
    // The sizes cover a ring of one as well as longer odd and even ones; with an odd n the last
    // figure is a line, with an even n a text.
    for (long n : {1, 3, 8, 20})
        for (bool keepLast : {false, true}) {
            clsDataBase db;
            for (long i = 0; i < n; ++i) {
                if (i % 2 == 0)
                    addLine(db, i, 0, i + 1, 1);
                else
                    db.gfSetText(2001, "t", 3002, PointIn{}, PointIn{}, PointIn{}, PointIn{});
            }
            db.gsSetMarkAll(1);
            // Figure addresses run from 1 to n, so n is the last one made.
            if (keepLast)
                db.gsSetMarkFigure(n, 0);
            db.gsDeleteMarkFigureAll(1);
            EXPECT_EQ(db.FigureCount(), keepLast ? 1 : 0) << n;
            // A text node survives only if the kept figure is a text. For n = 8 the last i is 7,
            // which is odd and makes a text, so 1 is left; for n = 3 the last i is 2, a line, so
            // 0.
            EXPECT_EQ(db.CharacterCtrl()->UsedCount(), keepLast && n % 2 == 0 ? 1 : 0) << n;
        }
}

TEST(DataBase, MarksReachFiguresPointsAndTexts)
{
    clsDataBase db;
    toLayer(db, 2);
    // addLine answers the address of the layer node the line went to, not that of the figure.
    const long l2 = addLine(db, 0, 0, 1, 1);
    db.gfSetText(2001, "t", 3002, PointIn{}, PointIn{}, PointIn{}, PointIn{});
    addLine(db, 5, 5, 6, 6);
    toLayer(db, 2, 2);
    const long child = addLine(db, 0, 0, 1, 1);
    // The child layer holds a single figure, so its head is that figure, the fourth one made.
    const long childFig = headOf(db, child);

    // Takes the address of one layer node, so it reaches figures 1 to 3 on the top level but not
    // the child.
    db.gsSetMarkLayer(l2, 1);
    for (long f = 1; f <= 3; ++f) {
        EXPECT_EQ(db.Figure(f)->Mark, 1) << f;
        long p = db.Figure(f)->N_Node;
        EXPECT_EQ(db.Number(p)->Mark, 1) << f;
    }
    EXPECT_EQ(db.Character(db.Figure(2)->C_Node)->Mark, 1);
    EXPECT_EQ(db.Figure(childFig)->Mark, 0) << "child layers keep their marks";

    // Setting the mark a figure already has still corrects its points.
    db.gsSetMarkNumber(db.Figure(1)->N_Node, 0);
    db.gsSetMarkFigure(1, 1);
    EXPECT_EQ(db.Number(db.Figure(1)->N_Node)->Mark, 1);

    db.gsSetMarkAll(0);
    EXPECT_EQ(db.FigureMarkCount(), 0);
    // Takes a layer number instead of a node address and so covers three figures on level 1 and
    // one on level 2.
    db.gsSetMarkLayerAll(2, 1);
    EXPECT_EQ(db.FigureMarkCount(), 4) << "layer 2 with its sub-layer";
    db.gsSetMarkAll(0);
    // Layer 2, level 2, mark 1: only the child layer's single figure qualifies.
    db.gsSetMarkLayerLevelAll(2, 2, 1);
    EXPECT_EQ(db.FigureMarkCount(), 1);
}

TEST(DataBase, MarkedExtent)
{
    clsDataBase db;
    double a, b, c, d, e, f;
    // With nothing to measure the answer is -1 and the extent stays inside out, maximum -1e15 and
    // minimum 1e15, so that a first real value would replace either.
    EXPECT_EQ(db.gfGetAllMarkRangeOfLayer(a, b, c, d, e, f), -1);
    EXPECT_EQ(a, -1e15);
    EXPECT_EQ(d, 1e15);
    addLine(db, 1, 2, 3, 4);
    addLine(db, -5, 0, 0, 9);
    db.gsSetMarkFigure(1, 1);
    db.gsSetMarkFigure(2, 1);
    EXPECT_EQ(db.gfGetAllMarkRangeOfLayer(a, b, c, d, e, f), 0);
    // The order is the three maxima, then the three minima. X runs from -5 of the second line to 3
    // of the first, Y from 0 to 9, both of the second line.
    EXPECT_EQ(std::vector<double>({a, b, c, d, e, f}), std::vector<double>({3, 9, 0, -5, 0, 0}));
}

TEST(DataBase, DeletionCascade)
{
    // The counts rest on the drawing built below: three lines with two points each and one text
    // with four points and one text node, so 4 figures, 10 points and 1 text before any deletion.
    // Marking figure 2, the text, therefore leaves 10 - 4 = 6 points, and marking 1, 2 and 3
    // leaves the 2 points of the child layer's line.
    struct Row
    {
        const char* name;
        std::vector<long> marked;
        long deleteLayer;
        long figuresLeft, pointsLeft, textsLeft;
        long headAfter; // of layer 3's top node; -1 for empty
    } rows[] = {
        {"nothing marked changes nothing", {}, 3, 4, 10, 1, 1},
        {"the head goes, the next figure leads", {1}, 3, 3, 8, 1, 2},
        {"a text goes with its text node", {2}, 3, 3, 6, 0, 1},
        {"the child layer's figure goes too", {4}, 3, 3, 8, 1, 1},
        {"another layer number touches nothing", {1, 2, 4}, 4, 4, 10, 1, 1},
        {"all of the layer", {1, 2, 3}, 3, 1, 2, 0, -1},
    };
    for (const Row& r : rows) {
        // Built anew for each row, because the deletion changes the rings that the next row counts
        // on.
        clsDataBase db;
        toLayer(db, 3);
        const long l3 = addLine(db, 0, 0, 1, 1);
        db.gfSetText(2001, "t", 3002, PointIn{}, PointIn{}, PointIn{}, PointIn{});
        addLine(db, 0, 0, 2, 2);
        toLayer(db, 3, 2);
        addLine(db, 0, 0, 3, 3);
        for (long f : r.marked)
            db.gsSetMarkFigure(f, 1);
        // Takes a layer number and reaches its child layers too, which is why figure 4 on level 2
        // goes when it is marked.
        db.gsDeleteMarkFigureAll(r.deleteLayer);
        EXPECT_EQ(db.FigureCount(), r.figuresLeft) << r.name;
        EXPECT_EQ(db.NumberCtrl()->UsedCount(), r.pointsLeft) << r.name;
        EXPECT_EQ(db.CharacterCtrl()->UsedCount(), r.textsLeft) << r.name;
        // The head is checked apart from the counts: a deleted first figure must hand the lead to
        // the next one, or the layer would name an address without a figure.
        EXPECT_EQ(headOf(db, l3), r.headAfter) << r.name;
    }
}

TEST(DataBase, LayerMoves)
{
    clsDataBase db;
    toLayer(db, 1);
    const long l1 = addLine(db, 0, 0, 1, 1); // figure 1
    addLine(db, 0, 0, 1, 1);                 // figure 2
    toLayer(db, 2);
    const long l2 = addLine(db, 0, 0, 1, 1); // figure 3
    toLayer(db, 3);
    const long l3 = addLine(db, 0, 0, 1, 1); // figure 4
    long place5 = 5;
    // Makes an empty layer 5, the target for a move where there is no ring to join yet.
    db.gfSetLayer(5, 1, place5, "", "");
    const long l5 = db.gfGetLayerLevelHead(5, 1);

    EXPECT_EQ(db.gfMoveFigureToOtherLayer(4, 5, 1, false), 0) << "into an empty layer";
    EXPECT_EQ(headOf(db, l5), 4);
    EXPECT_EQ(db.Figure(4)->Parent, l5);
    // A figure alone on its layer links to itself, so the ring is closed even with one member.
    EXPECT_EQ(db.Figure(4)->F_Next, 4);
    EXPECT_EQ(headOf(db, l3), -1);

    EXPECT_EQ(db.gfMoveFigureToOtherLayer(1, 2, 1, false), 0) << "appended after the last";
    EXPECT_EQ(headOf(db, l1), 2);
    // The head's Prev is the end of the ring, so this shows figure 1 was added last while 3 still
    // leads.
    EXPECT_EQ(db.Figure(3)->Prev, 1);
    EXPECT_EQ(headOf(db, l2), 3);
    // The last argument puts the figure in front. Layer 2 now reads 2, 3, 1, and layer 1 has lost
    // both its figures.
    EXPECT_EQ(db.gfMoveFigureToOtherLayer(2, 2, 1, true), 0) << "becomes the head";
    EXPECT_EQ(headOf(db, l2), 2);
    EXPECT_EQ(headOf(db, l1), -1);

    // A move into the layer that holds the figure used to break the ring.
    EXPECT_EQ(db.gfMoveFigureToOtherLayer(3, 2, 1, true), -1);
    long f = headOf(db, l2);
    std::vector<long> ring;
    // Follows the forward links until they come back to the head; the size limit keeps a ring that
    // never closes from hanging the test.
    do { ring.push_back(f); f = db.Figure(f)->F_Next; } while (f != headOf(db, l2) && ring.size() < 10);
    EXPECT_EQ(ring, (std::vector<long>{2, 3, 1}));

    EXPECT_EQ(db.gfMoveFigureToOtherLayer(99, 2, 1, false), 0) << "no figure: nothing to move";
    // The target is missing, so the figure must not have been taken out of its old ring; the
    // parent checked next proves it still belongs to layer 2.
    EXPECT_EQ(db.gfMoveFigureToOtherLayer(3, 9, 1, false), -1) << "no such layer: nothing changes";
    EXPECT_EQ(db.Figure(3)->Parent, l2);
    // A layer or level below 1 gives -1, while a valid level that the tree does not reach gives 0,
    // so callers have to treat both as no node.
    EXPECT_EQ(db.gfGetLayerLevelHead(0, 1), -1);
    EXPECT_EQ(db.gfGetLayerLevelHead(1, 0), -1);
    EXPECT_EQ(db.gfGetLayerLevelHead(1, 5), 0) << "deeper than the tree";

    long layer = 0, level = 0, place = 0;
    std::string name, key;
    EXPECT_EQ(db.gfGetLayerLebelNoOfFigureAddress(4, layer, level, place, name, key), 0);
    EXPECT_EQ(layer, 5);
    // Starting from a point, the search has to go by way of its figure and ends at the same layer.
    EXPECT_EQ(db.gfGetLayerLebelNoOfNumberAddress(db.Figure(4)->N_Node, layer, level, place, name, key), 0);
    EXPECT_EQ(db.gfGetLayerLebelNoOfFigureAddress(77, layer, level, place, name, key), -1);
}

TEST(DataBase, DeleteLevelAndInsertChild)
{
    clsDataBase db;
    toLayer(db, 2, 2);
    addLine(db, 0, 0, 1, 1);
    toLayer(db, 2, 3);
    // The deepest node's address is kept because it must survive the removal of the level above
    // it.
    const long deep = addLine(db, 0, 0, 1, 1);
    EXPECT_EQ(db.gsDeleteLayerOfAllSameLevel(2, 1), -1) << "a top level has no parent to inherit";
    // Removes level 2 with figure 1; the node from level 3 takes its place, so its own level
    // number drops from 3 to 2.
    EXPECT_EQ(db.gsDeleteLayerOfAllSameLevel(2, 2), 0);
    EXPECT_EQ(db.FigureCount(), 1);
    EXPECT_EQ(db.LayerCtrl()->Node(deep)->Level, 2) << "the child moved up a level";
    EXPECT_EQ(db.gfGetLayerLevelHead(2, 2), deep);
    // Level 3 was emptied by the step before, so the node now on level 2 has no children and a new
    // one can go below it.
    EXPECT_EQ(db.gfInsertChildLayer(2, 2), 0);
    EXPECT_GT(db.gfGetLayerLevelHead(2, 3), 0);
    EXPECT_EQ(db.gfInsertChildLayer(2, 2), -1) << "a node with children is not rearranged";
}

TEST(DataBase, EnumerationOrderAndFilters)
{
    clsDataBase db;
    toLayer(db, 1);
    addLine(db, 0, 0, 1, 1);                    // 1 on layer 1
    toLayer(db, 1, 2);
    addLine(db, 0, 0, 1, 1);                    // 2 on 1.2.1
    toLayer(db, 2);
    addLine(db, 0, 0, 1, 1);                    // 3 on 2
    db.gfSetMarker(1001, PointIn{1, 1, 0, 1001}); // 4 on 2
    toLayer(db, 3);
    addLine(db, 0, 0, 1, 1);                    // 5 on 3
    toLayer(db, 3, 2);
    addLine(db, 0, 0, 1, 1);                    // 6 on 3.2.1
    // Only figure 3 gets a key; the others keep an empty one, which is why a search for the empty
    // key finds everything but 3.
    db.gfRenewFigureKeyData(3, "K", 0);
    db.gsSetMarkFigure(4, 1);
    db.gsSetMarkFigure(6, 1);
    // Written straight into the record. A value of 2 matches neither the marked nor the unmarked
    // listing, so figure 5 is absent from both yet appears in the full one.
    db.Figure(5)->Mark = 2; // neither marked nor unmarked

    struct Row { const char* name; std::function<void(clsDataBase&)> run; std::vector<long> figures; std::string last; } rows[] = {
        {"all: children first, then the layer", [](clsDataBase& d) { d.gsOutputAllFigure(); }, {2, 1, 3, 4, 6, 5}, "AllComplet"},
        {"marked", [](clsDataBase& d) { d.gsOutputMarkFigure(); }, {4, 6}, "MarkComplet"},
        {"unmarked", [](clsDataBase& d) { d.gsOutputNoMarkFigure(); }, {2, 1, 3}, "NoMarkComplet"},
        {"one layer with its children", [](clsDataBase& d) { d.gsOutputSelectLayer(3); }, {6, 5}, "SelectLayerComplet"},
        {"same key", [](clsDataBase& d) { d.gsOutputSameFigureKey("K"); }, {3}, "SameKeyComplet"},
        {"other keys", [](clsDataBase& d) { d.gsOutputNotSameFigureKey("K"); }, {2, 1, 4, 6, 5}, "NotSameKeyComplet"},
        {"empty key", [](clsDataBase& d) { d.gsOutputSameFigureKey(""); }, {2, 1, 4, 6, 5}, "SameKeyComplet"},
    };
    for (const Row& r : rows) {
        // A fresh recorder per row, taken off again after the run, keeps the events of one listing
        // out of the next.
        Recorder rec;
        db.addListener(&rec);
        r.run(db);
        db.removeListener(&rec);
        EXPECT_EQ(rec.figures, r.figures) << r.name;
        ASSERT_FALSE(rec.log.empty()) << r.name;
        // The closing event must come last, after the figures it closes.
        EXPECT_EQ(rec.log.back(), r.last) << r.name;
    }
    Recorder rec;
    db.addListener(&rec);
    // Not even the closing event is sent, unlike a listing that merely finds no figure.
    db.gsOutputSelectLayer(0);
    EXPECT_TRUE(rec.log.empty()) << "layer 0 asks for nothing";
}

TEST(DataBase, EnumerationReportsWholeFigures)
{
    clsDataBase db;
    addPolyLine(db, 12000);
    db.gfSetText(2001, "", 3002, PointIn{}, PointIn{}, PointIn{}, PointIn{});
    // The text is made empty and filled in through its node, so the event must read the stored
    // node and not what was passed at creation.
    db.CharacterCtrl()->Node(db.Figure(2)->C_Node)->text = "ab";
    db.gfSetArc(1512, PointIn{0, 0, 0, 2011}, PointIn{5, 0, 0, 2013}, PointIn{0, 5, 0, 2014}, 30, 60, 2015);
    db.gfSetDataBaseData(5001, {TextIn{"db", 6002}, {"t", 6003}}, PointIn{}, PointIn{}, PointIn{}, PointIn{});
    // Figure 1 holds 12000 points but is skipped for its kind, so the counts below can only come
    // from figure 5, the second polyline.
    db.Figure(1)->FID = 2002; // a kind without a drawing event
    addPolyLine(db, 10001);
    Recorder rec;
    db.addListener(&rec);
    db.gsOutputAllFigure();
    EXPECT_EQ(rec.figures, (std::vector<long>{2, 3, 4, 5}));
    EXPECT_EQ(rec.lastList.Cnt, 10001) << "no polyline is cut at 10000 points";
    // The array has one slot more than Cnt, and slot 0 holds 0.
    EXPECT_EQ(rec.lastList.x.size(), 10002u);
    EXPECT_EQ(rec.lastList.x[0], 0.0);
    EXPECT_EQ(rec.lastAngles.Sangle, 30);
    EXPECT_EQ(rec.lastAngles.Eangle, 60);
    // The two texts passed in fill slots 0 and 1; slots without a text, such as 4, come out with
    // an empty string and a CID of 0.
    EXPECT_EQ(rec.lastRefs[1].text, "t");
    EXPECT_EQ(rec.lastRefs[4].text, "");
    EXPECT_EQ(rec.lastRefs[4].CID, 0);
    EXPECT_EQ(rec.log.back(), "AllComplet") << "a listener setting the flag does not stop the walk";
}

namespace {

// Writes each event it handles as one short string, so order, figure addresses and closing events
// can be compared as a list. The last line-type event and the last total are also kept whole for
// checks on their contents.
struct SearchLog : DataBaseEvents
{
    std::vector<std::string> log;
    long lastCnt = 0;
    std::vector<short> lastNids;
    FigureRange total;
    void FigLineTypeOut(const FigurePos& p, short fid, const LineTypePoints& l, bool&) override
    {
        log.push_back("Line#" + std::to_string(p.FigAdd));
        lastCnt = l.Cnt;
        lastNids = l.NID;
    }
    void FigCircleTypeOut(const FigurePos& p, short, const CircleTypePoint&, const CircleTypePoint&,
                          const CircleTypePoint&, double sa, double ea, short nidg, long numg, bool&) override
    {
        // Angles are cut to whole numbers; a circle without angles reports -1 in all four trailing
        // values.
        log.push_back("Circle#" + std::to_string(p.FigAdd) + " " + std::to_string(static_cast<int>(sa)) + "," +
                      std::to_string(static_cast<int>(ea)) + "," + std::to_string(nidg) + "," + std::to_string(numg));
    }
    void FigureRangeOut(const FigurePos& p, short, const FigureRange&, bool&) override { log.push_back("Range#" + std::to_string(p.FigAdd)); }
    void MarkTotalFigureRangeOutput(const FigureRange& r, bool&) override { total = r; log.push_back("Total"); }
    void NumberDataOut(long, long, long, long n, short, const std::string&, short, double, double, double, bool&) override { log.push_back("P" + std::to_string(n)); }
    void CharacterDataOut(long, long, long, long c, const std::string&, short, const std::string& t, bool&) override { log.push_back("T" + t); }
    void LayerInfoOut(long, long a, long b, long c, const std::string&, const std::string& name, bool&) override
    {
        log.push_back("Info " + std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + " " + name);
    }
    void SearchFigureAllComplet() override { log.push_back("AllDone"); }
    void SearchFigureLayerComplet(long n) override { log.push_back("LayerDone" + std::to_string(n)); }
    void SearchFigureRangeAllComplet() override { log.push_back("RangeDone"); }
    void SearchFigureRangeLayerComplet(long n) override { log.push_back("RangeLayerDone" + std::to_string(n)); }
    void SearchMarkTotalFigureRangeComplet() override { log.push_back("TotalDone"); }
    void SearchMarkNumberComplet() override { log.push_back("MarkPointsDone"); }
    void SearchAllNumberComplet() override { log.push_back("PointsDone"); }
};

} // namespace

TEST(DataBase, Searches)
{
    // Point addresses follow the order of creation: the rectangle takes 1 to 4, the circle 5 to 7
    // and the closed arc 8 to 11, the last being the node for its angles. That is where the 11 in
    // the arc's string and the P5 of the marked-point row come from.
    clsDataBase db;
    toLayer(db, 1, 2);
    db.gfSetRect(1005, PointIn{0, 0, 0, 1002}, PointIn{1, 0, 0, 1003}, PointIn{1, 1, 0, 1003}, PointIn{0, 1, 0, 1005}); // 1
    toLayer(db, 1);
    db.gfSetCircle(1511, PointIn{0, 0, 0, 2011}, PointIn{1, 0, 0, 2013}, PointIn{0, 1, 0, 2014}); // 2
    db.gfSetShutArc(1513, PointIn{0, 0, 0, 2011}, PointIn{1, 0, 0, 2013}, PointIn{0, 1, 0, 2014}, 10, 80, 2015); // 3
    db.gfSetText(2001, "hello", 3002, PointIn{}, PointIn{}, PointIn{}, PointIn{}); // 4

    // Layer 0 means different things: the coordinate search then reports everything, the range
    // search nothing. The range search over everything closes once for the child ring with figure
    // 1 and once more for the ring with 2, 3 and 4. The name in the layer strings is empty, which
    // leaves the blank at their end.
    struct Row { const char* name; std::function<void(clsDataBase&)> run; std::vector<std::string> log; } rows[] = {
        {"coordinates: closed kinds repeat their first point",
         [](clsDataBase& d) { d.gsSearchFigureAll(); },
         {"Line#1", "Circle#2 -1,-1,-1,-1", "Circle#3 10,80,2015,11", "Line#4", "AllDone"}},
        {"coordinates of layer 0 report everything",
         [](clsDataBase& d) { d.gsSearchFigureLayer(0); },
         {"Line#1", "Circle#2 -1,-1,-1,-1", "Circle#3 10,80,2015,11", "Line#4", "LayerDone0"}},
        {"ranges complete once per ring walked",
         [](clsDataBase& d) { d.gsSearchFigureRangeAll(); },
         {"Range#1", "RangeDone", "Range#2", "Range#3", "Range#4", "RangeDone"}},
        {"range of layer 0 finds nothing",
         [](clsDataBase& d) { d.gsSearchFigureRangeLayer(0); }, {"RangeLayerDone0"}},
        {"total of nothing marked", [](clsDataBase& d) { d.gsSearchMarkTotalFigureRange(); }, {"Total", "Total", "TotalDone"}},
        {"marked points only", [](clsDataBase& d) { d.gsSetMarkNumber(d.Figure(2)->N_Node, 1); d.gsSearchMarkNumber(); },
         {"P5", "MarkPointsDone"}},
        {"texts of the drawing", [](clsDataBase& d) { d.gsSearchAllCharacter(); }, {"Thello"}},
        {"layer information", [](clsDataBase& d) { long a = -1, b = -1, c = -1; d.gsGetLayerInfo(a, b, c); EXPECT_EQ(a, 1); },
         {"Info 1.1.1 "}},
        {"layer information for a missing place", [](clsDataBase& d) { long a = 1, b = 2, c = 5; d.gsGetLayerInfo(a, b, c); },
         {"Info 1.2.-1 "}},
    };
    for (const Row& r : rows) {
        SearchLog log;
        // The listener is changed per row but the database is not, so the point marked by one row
        // stays marked in the rows after it.
        db.addListener(&log);
        r.run(db);
        db.removeListener(&log);
        EXPECT_EQ(log.log, r.log) << r.name;
    }
    SearchLog log;
    db.addListener(&log);
    db.gsSearchFigureAll();
    // The last line-type event belongs to text 4, so this count and the NID below describe its
    // box, not the rectangle.
    EXPECT_EQ(log.lastCnt, 5) << "four corners and the closing copy";
    EXPECT_EQ(log.lastNids.back(), 1003);
    SearchLog total;
    db.addListener(&total);
    db.gsSetMarkFigure(2, 1);
    db.gsSearchMarkTotalFigureRange();
    EXPECT_EQ(total.total.MaxX, 1);
    // The circle's three points, (0,0), (1,0) and (0,1), have no x below 0. A minimum of -1 shows
    // that the range covers the curve and not just its stored points.
    EXPECT_EQ(total.total.MinX, -1);
}

TEST(DataBase, LongFiguresAreSearchedWhole)
{
    clsDataBase db;
    addPolyLine(db, 10002);
    addPolyLine(db, 10002, FidPolygon);
    SearchLog log;
    db.addListener(&log);
    // The polyline is reported first and the polygon second, so lastCnt holds the polygon's 10002
    // points plus one closing copy.
    db.gsSearchFigureLayer(1);
    EXPECT_EQ(log.lastCnt, 10003) << "every point, then the closing copy";
}

TEST(DataBase, ReplacementAndTheMoveTolerance)
{
    // The limit belongs to the moving side: a shift of exactly 1e-7 in a single axis recomputes
    // the range, while smaller shifts in both axes leave it alone.
    struct Row { const char* name; double dx, dy; bool recomputed; } rows[] = {
        {"below 1e-7 in every axis: the range stays", 0.9e-7, 0.5e-7, false},
        {"exactly 1e-7 in one axis moves", 0, 1e-7, true},
        {"a real move", 3, 0, true},
    };
    for (const Row& r : rows) {
        clsDataBase db;
        addLine(db, 0, 0, 10, 10);
        clsFigure* f = db.Figure(1);
        f->Xmax = 99; // stale on purpose: only a move recomputes it
        const long p = f->N_Node;
        EXPECT_EQ(db.gfRenewNumberData(p, "k", 1, r.dx, r.dy, 0), 0) << r.name;
        EXPECT_EQ(db.Number(p)->x, r.dx) << "the point is rewritten either way";
        EXPECT_EQ(db.Number(p)->Key, "k");
        // A recomputed Xmax returns to 10, the far end of the line, so anything but the planted 99
        // shows that the range was worked out again.
        EXPECT_EQ(f->Xmax != 99, r.recomputed) << r.name;
        EXPECT_EQ(db.FigureMarkCount(), 0) << "renewed marks bypass the counts";
    }
    clsDataBase db;
    db.gfSetDimension(3001, PointIn{0, 0, 0, 1002}, PointIn{10, 0, 0, 1005}, 1, 2, 0, 4001, 3, 4, 5, 4002);
    // The figure spans 0 to 10 in x. Values such as 500 are parameters kept with its points, so
    // Xmax has to stay 10.
    EXPECT_EQ(db.gfRenewFigureDimentionAttribute(1, 500, 600, 0, 700, 800, 900), 0);
    EXPECT_EQ(db.Figure(1)->Xmax, 10) << "parameters never widen the range";
    addLine(db, 0, 0, 1, 1);
    // Figure 2 is a line and has no such parameters, yet the call still answers 0; the -1 answers
    // below are for addresses that hold nothing.
    EXPECT_EQ(db.gfRenewFigureDimentionAttribute(2, 1, 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(db.gfRenewFigureKeyData(77, "x", 0), -1);
    EXPECT_EQ(db.gfRenewNumberData(777, "x", 0, 0, 0, 0), -1);
    EXPECT_EQ(db.gfRenewFigureAllData(2, "key", 0, 5, 1, 2.0f, 6, 7, 8, 1, "f", 9, 1, 0, 0, 12, 0), 0);
    EXPECT_EQ(db.Figure(2)->Fill, 1);
    EXPECT_EQ(db.Figure(2)->FontSize, 12);
    EXPECT_EQ(db.gfRenewCharacterData(99, "", 0, ""), -1);
    // A long polyline's range is recomputed over all its points.
    addPolyLine(db, 40000);
    // The dimension is figure 1 and the line figure 2, which makes the polyline figure 3.
    const long big = 3;
    const long p = db.Figure(big)->N_Node;
    EXPECT_EQ(db.gfRenewNumberData(p, "", 0, -5, 0, 0), 0);
    // The minimum comes from the first point, just moved to -5, the maximum from the far end of
    // the ring, so both ends must have been read.
    EXPECT_EQ(db.Figure(big)->Xmin, -5);
    EXPECT_EQ(db.Figure(big)->Xmax, 40000);
}

// Ends a whole turn apart used to give a whole-turn arc the single point at
// its ends as its range, so scaling it changed nothing that depends on it.
TEST(DataBase, WholeTurnArcsRangeOverTheWholeCurve)
{
    // The ends coincide in each row, whether the angles rise or fall. For 90 to 450 both lie at
    // (0,10), so a range taken from the ends alone would give Xmax 0 in place of 10.
    struct Row { const char* name; short fid; double s, e; } rows[] = {
        {"arc 0..360", FidArc, 0, 360},
        {"elliptic arc 90..450", FidEllipseArc, 90, 450},
        {"sector 360..0", FidShutArc, 360, 0},
    };
    for (const Row& r : rows) {
        clsDataBase db;
        // The centre and two axis ends at distance 10, which makes even the elliptic arc a circle
        // and lets one set of limits serve the three kinds.
        const PointIn c{0, 0, 0, 2011}, a1{10, 0, 0, 2013}, a2{0, 10, 0, 2014};
        if (r.fid == FidShutArc)
            db.gfSetShutArc(r.fid, c, a1, a2, r.s, r.e, 2015);
        else if (r.fid == FidArc)
            db.gfSetArc(r.fid, c, a1, a2, r.s, r.e, 2015);
        else
            db.gfSetEllipseArc(r.fid, c, a1, a2, r.s, r.e, 2015);
        // Kept through the changes below, which rewrite points and add no figure, so the later
        // checks read the updated range through the same pointer.
        clsFigure* f = db.Figure(1);
        ASSERT_NE(f, nullptr) << r.name;
        EXPECT_NEAR(f->Xmax, 10, 1e-9) << r.name;
        EXPECT_NEAR(f->Xmin, -10, 1e-9) << r.name;
        EXPECT_NEAR(f->Ymax, 10, 1e-9) << r.name;
        EXPECT_NEAR(f->Ymin, -10, 1e-9) << r.name;
        // Scaled by two about the centre: the range follows.
        const long p1 = db.Number(f->N_Node)->N_Next, p2 = db.Number(p1)->N_Next;
        // After this step alone the curve is 20 wide and 10 high; the second call makes it round
        // again.
        EXPECT_EQ(db.gfRenewNumberData(p1, "", 0, 20, 0, 0), 0);
        EXPECT_EQ(db.gfRenewNumberData(p2, "", 0, 0, 20, 0), 0);
        EXPECT_NEAR(f->Xmax, 20, 1e-9) << r.name;
        EXPECT_NEAR(f->Xmin, -20, 1e-9) << r.name;
        EXPECT_NEAR(f->Ymax, 20, 1e-9) << r.name;
        EXPECT_NEAR(f->Ymin, -20, 1e-9) << r.name;
    }
}

TEST(DataBase, CopyIntoAnotherStore)
{
    clsDataBase src;
    // The child layer is filled first, so its line is figure 1; the copy also visits child layers
    // first and the line arrives as figure 1 there.
    toLayer(src, 2, 2);
    addLine(src, 0, 0, 1, 1);                                                                 // 1 child layer
    toLayer(src, 2);
    src.gsSetLineAttribute(0x123456, 2, 3.0f);
    src.gfSetArc(1512, PointIn{0, 0, 0, 2011}, PointIn{5, 0, 0, 2013}, PointIn{0, 5, 0, 2014}, 10, 20, 2015); // 2
    src.gfSetText(2001, "a", 3002, PointIn{}, PointIn{}, PointIn{}, PointIn{});                // 3
    src.CharacterCtrl()->Node(src.Figure(3)->C_Node)->text = "joined";
    addPolyLine(src, 10005);                                                                  // 4
    src.gfSetDimension(3001, PointIn{0, 0, 0, 1002}, PointIn{1, 0, 0, 1005}, 2.5, 3.5, 0, 4001, 1, 2, 3, 4002); // 5
    addLine(src, 9, 9, 9, 9);                                                                 // 6 unmarked
    for (long f = 1; f <= 5; ++f)
        src.gsSetMarkFigure(f, 1);

    clsDataBase paste;
    // The copies take this mark from the target, not from the source, so the five of them count as
    // marked on arrival.
    paste.gsSetMarkMode(1);
    toLayer(paste, 7);
    Recorder rec;
    src.addListener(&rec);
    EXPECT_EQ(src.gfCopyMarkFigureToPaste(paste), 0);
    // The listener on the source hears one closing event and no event per figure.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"CopyComplet"}));
    EXPECT_EQ(paste.FigureCount(), 5);
    EXPECT_EQ(paste.FigureMarkCount(), 5) << "copies take the target's mark mode";
    const long layer7 = paste.gfGetLayerLevelHead(7, 1);
    // The line came from level 2 of layer 2 but lands on the target's current layer, so the
    // source's layers are not rebuilt.
    EXPECT_EQ(paste.Figure(1)->Parent, layer7);
    EXPECT_EQ(paste.Figure(1)->FID, FidLine) << "child layers first";
    EXPECT_EQ(paste.Figure(2)->FID, FidEllipseArc) << "an arc arrives as an elliptic arc";
    EXPECT_EQ(paste.Figure(2)->LineColor, 0x123456);
    EXPECT_EQ(paste.Character(paste.Figure(3)->C_Node)->text, "joined");
    EXPECT_EQ(paste.Character(paste.Figure(3)->C_Node)->CID, 3002);
    EXPECT_EQ(ringNids(paste, 4).size(), 10005u) << "long polylines arrive whole";
    // Halves go to the even neighbour, 2.5 down to 2 and 3.5 up to 4, where rounding halves up
    // would give 3 and 4.
    EXPECT_EQ(paste.currentDimension()[0], 2.0) << "2.5 rounds to even";
    EXPECT_EQ(paste.currentDimension()[1], 4.0) << "3.5 rounds to even";
    EXPECT_EQ(src.FigureCount(), 6) << "the source is unchanged";
    EXPECT_EQ(src.FigureMarkCount(), 5);

    clsDataBase empty;
    // A value that differs from the source's attributes, so that a copy which took them over
    // without any figure would be noticed.
    empty.gsSetLineAttribute(1, 1, 1.0f);
    clsDataBase none;
    addLine(none, 0, 0, 1, 1);
    EXPECT_EQ(none.gfCopyMarkFigureToPaste(empty), 0);
    EXPECT_EQ(empty.FigureCount(), 0);
    EXPECT_EQ(empty.currentLine().LineColor, 1) << "nothing marked: the target's attributes stay";
}

TEST(DataBase, TeardownReportsSixteenSteps)
{
    // Declared outside the block so that it outlives the database, which reports to it once more
    // while being destroyed.
    Progress root;
    {
        clsDataBase db({nullptr, &root, nullptr});
        // 800 figures over sixteen steps make 50 per step, hence the expected run of 50, 100 and
        // so on up to 800.
        for (int i = 0; i < 800; ++i)
            addLine(db, 0, 0, 1, 1);
        db.gsClass_Terminate();
        std::vector<long> expect;
        for (int k = 1; k <= 16; ++k)
            expect.push_back(50 * k);
        EXPECT_EQ(root.values, expect);
        EXPECT_EQ(db.LayerCtrl(), nullptr);
        // After an explicit teardown the stores are gone; calls that need them must raise the
        // run-time error, since a null pointer would end the test program.
        EXPECT_THROW(db.FigureCount(), vb::Error);
        EXPECT_THROW(db.gsOutputAllFigure(), vb::Error) << "a torn-down database raises, never crashes";
        EXPECT_THROW(db.gsSearchFigureAll(), vb::Error);
        EXPECT_THROW(addLine(db, 0, 0, 1, 1), vb::Error);
        // Cleared so that what is found after the block comes from the destructor alone.
        root.values.clear();
    }
    // The destructor goes through the same sixteen steps with no figures left, so each step
    // reports 0.
    EXPECT_EQ(root.values, std::vector<long>(16, 0)) << "the final release reports sixteen steps of 0";
    root.values.clear();
    {
        clsDataBase quiet;
        addLine(quiet, 0, 0, 1, 1);
    }
    EXPECT_TRUE(root.values.empty()) << "no engine root known, no progress";
}

namespace {

// Stands in for reading and writing files: it answers a chosen code or raises an error, so both
// kinds of failure can be tried without a disk.
struct FakeFiles : FigureFileIO
{
    long loadAnswer = 0;
    bool throwError = false;
    long gfLoadOriginalMode(long, long, const StoreSet&, clsDataBase& db, clsDataSet&) override
    {
        if (throwError)
            throw vb::Error(vb::ErrBadFileNameOrNumber);
        long place = 2;
        // Changes the database as a reader would, by asking for a layer, before the answer is
        // returned.
        db.gfSetLayer(2, 1, place, "", "");
        return loadAnswer;
    }
    long gfSaveOriginalMode(long, long, const StoreSet&) override
    {
        if (throwError)
            throw vb::Error(vb::ErrBadFileNameOrNumber);
        return 0;
    }
    void gsWriteDXFFile(long, long, EngineRoot*, const StoreSet&) override
    {
        if (throwError)
            throw vb::Error(vb::ErrBadFileNameOrNumber);
    }
};

} // namespace

TEST(DataBase, LoadSaveAndDxfReportFailures)
{
    // Two failures are told apart. A code returned by the reader, 62 here, is passed on silently;
    // a raised error is caught, shown and answered with its number 52, once each for load, save
    // and DXF, which makes 3 messages.
    struct Row { const char* name; bool fails; long loadAnswer; long load, save, dxf; size_t messages; } rows[] = {
        {"success", false, 0, 0, 0, 0, 0},
        {"the reader's own error comes back without a message", false, 62, 62, 0, 0, 0},
        {"an error that reaches the database is shown", true, 0, 52, 52, 52, 3},
    };
    for (const Row& r : rows) {
        Messages messages;
        FakeFiles files;
        files.throwError = r.fails;
        files.loadAnswer = r.loadAnswer;
        // The services come in the order messages, progress, files; progress is left out.
        clsDataBase db({&messages, nullptr, &files});
        EXPECT_EQ(db.gfLoadData(1), r.load) << r.name;
        EXPECT_EQ(db.gfSaveData(1), r.save) << r.name;
        EXPECT_EQ(db.gfSaveDXF(1, nullptr), r.dxf) << r.name;
        EXPECT_EQ(messages.shown.size(), r.messages) << r.name;
        if (r.messages == 3) {
            // Entries are title, bar, text. Index 0 is the load and 2 the DXF output, as the calls
            // above run in that order.
            EXPECT_EQ(messages.shown[0], "ＱＸファイル展開|ＱＸファイル展開中にエラーが発生しました。\r\n中断します。");
            EXPECT_EQ(messages.shown[2], "ＱＸファイル作成|ＤＸＦファイル作成中にエラーが発生しました。\r\n中断します。");
        }
    }
}
