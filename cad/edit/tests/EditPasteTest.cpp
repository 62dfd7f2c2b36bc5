// The edit buffers: undo bound to the figures an edit changed, the paste
// buffer with cut, copy and delete, placing it (also mirrored), and the
// clipboard of drawings.

#include "EditDump.h"
#include "RootFixture.h"

#include "edit/clsEditFigure.h"
#include "edit/clsEditPaste.h"
#include "engine/clsInput.h"
#include "forms/TestApplication.h"
#include "gdi/DrawingClipboard.h"
#include "geometry/mod_Geometry2D.h"
#include "output/StoredDevices.h"
#include "output/clsOutput.h"
#include "widget/UCQXCAD.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

namespace {

using namespace cadstore;
namespace G = mod_Geometry2D;
using edittest::dump;

PointIn Pz(double x, double y, double z, short nid) { return PointIn{x, y, z, nid}; }

struct Edit
{
    qxctest::RootFixture f{qxcad::makeControlObject};
    std::vector<std::pair<std::string, std::string>> requests;

    Edit()
    {
        forms::testApplication();
        f.root->gRequestCommand = [this](const std::string& a, const std::string& b) { requests.emplace_back(a, b); };
    }
    clsDataBase& db() { return f.db(); }
    cadedit::clsEditFigure& owner()
    {
        return *dynamic_cast<cadedit::clsEditFigure*>(f.root->commandOwner(cadapi::SlotEditFigure));
    }
    cadedit::clsEditPaste& paste() { return *owner().clsEditPaste(); }

    // A line with a key on layer 1, a turned elliptic arc with Z on layer 3,
    // a text and a dimension with a key on layer 2, each with its own
    // attributes.
    void draw()
    {
        qxctest::onLayer(db(), 1);
        db().gsSetLineAttribute(255, 2, 3);
        db().gfSetLine(FidLine, Pz(0, 0, 1, 1002), Pz(100, 50, 2, 1005));
        keyLast("道A");
        qxctest::onLayer(db(), 3);
        db().gsSetLineAttribute(0xFF00, 1, 1);
        db().gfSetEllipseArc(FidEllipseArc, Pz(200, 100, 5, 1501), Pz(200 + 40 * std::cos(0.5), 100 + 40 * std::sin(0.5), 5, 1502),
                             Pz(200 - 20 * std::sin(0.5), 100 + 20 * std::cos(0.5), 5, 1503), 30, 200, 1510);
        qxctest::onLayer(db(), 2);
        db().gsSetFontAttribute("IPAGothic", 0xFF, 1, 0, 0, 12, 0);
        db().gfSetText(FidText, "測点", 3002, Pz(10, 10, 0, 2101), Pz(30, 10, 0, 2102), Pz(30, 15, 0, 2103),
                       Pz(10, 15, 0, 2104));
        db().gsSetDimensionAttribute(0xFF0000, 1, 2, 0, 10, 0);
        db().gfSetDimension(FidDimension, Pz(0, -20, 0, 3002), Pz(80, -20, 0, 3003), 1, 2, 0, 3004, 0, 10, 0, 3005);
        keyLast("寸");
        long l = 1, v = 1, p = 1;
        db().gsSetLayerAttribute(l, v, p);
        db().gsSetLineAttribute(7, 0, 1);
    }
    void keyLast(const std::string& key) { db().gfRenewFigureKeyData(db().FigureCtrl()->Last(), key, 0); }
    // Marks the figures of the given kinds only.
    void mark(std::initializer_list<short> fids)
    {
        db().gsSetMarkAll(0);
        cadedit::forEachFigure(db(), [&](long a, long, long, long) {
            for (short fid : fids)
                if (db().Figure(a)->FID == fid)
                    db().gsSetMarkFigure(a, 1);
        });
    }
    long figureCount() { return db().FigureCount(); }
};

// The edit kinds the buffers serve, each as the Edit group runs it: a push
// of the marked figures, then the change.
struct EditKind
{
    const char* name;
    std::function<void(Edit&)> run;
};

void moveMarked(Edit& e, double dx, double dy)
{
    std::vector<long> marked;
    cadedit::forEachFigure(e.db(), [&](long a, long, long, long) {
        if (e.db().Figure(a)->Mark)
            marked.push_back(a);
    });
    for (long a : marked)
        cadedit::transformFigurePoints(e.db(), a, [&](double& x, double& y) { x += dx, y += dy; }, false);
}

const EditKind kEdits[] = {
    {"move", [](Edit& e) { e.owner().gsPushUndo(); moveMarked(e, 10, -5); }},
    {"mirror", [](Edit& e) {
         e.owner().gsPushUndo();
         std::vector<long> marked;
         cadedit::forEachFigure(e.db(), [&](long a, long, long, long) { if (e.db().Figure(a)->Mark) marked.push_back(a); });
         for (long a : marked)
             cadedit::transformFigurePoints(e.db(), a, [](double& x, double&) { x = 500 - x; }, true);
     }},
    {"attribute", [](Edit& e) {
         e.owner().gsPushUndo();
         cadedit::forEachFigure(e.db(), [&](long a, long, long, long) {
             if (e.db().Figure(a)->Mark)
                 e.db().gfRenewFigureLineAttribute(a, 0x123456, 4, 5);
         });
     }},
    {"delete", [](Edit& e) { e.owner().gsPushUndo(); e.paste().gsDelete(); }},
    {"cut", [](Edit& e) { e.owner().gsPushUndo(); e.paste().gsCut(); }},
};

// Undo gives back the drawing as it was before the edit, after the user
// has picked other figures in between: nothing unrelated is deleted, no
// figure is doubled or lost, and layers, keys and Z come back.
TEST(Undo, EachEditKindComesBackAfterOtherFiguresArePicked)
{
    for (const EditKind& k : kEdits) {
        SCOPED_TRACE(k.name);
        Edit e;
        e.draw();
        const auto before = dump(e.db());
        e.mark({FidLine, FidEllipseArc, FidDimension});
        k.run(e);
        EXPECT_NE(dump(e.db()), before);
        e.mark({FidText}); // a new pick of an unrelated figure
        e.owner().gsUndo();
        EXPECT_EQ(dump(e.db()), before);
        EXPECT_EQ(e.db().FigureMarkCount(), 0);
        EXPECT_EQ(e.paste().clsUndoBuffer().FigureCount(), 0);
        // One level: a second undo changes nothing.
        e.owner().gsUndo();
        EXPECT_EQ(dump(e.db()), before);
    }
}

// A change of existing figures after the edit run, which records no step
// of its own, empties the undo buffer: undo then changes nothing.
TEST(Undo, AChangeOutsideTheEditRunEmptiesTheStep)
{
    struct Change
    {
        const char* name;
        std::function<void(Edit&, long line)> run;
    };
    const Change changes[] = {
        {"key edit", [](Edit& e, long line) { e.db().gfRenewFigureKeyData(line, "新", 0); }},
        {"point move",
         [](Edit& e, long line) {
             const clsNumber n = *e.db().Number(e.db().Figure(line)->N_Node);
             e.db().gfRenewNumberData(e.db().Figure(line)->N_Node, n.Key.str(), n.Mark, n.x + 7, n.Y, n.Z);
         }},
        {"attribute", [](Edit& e, long line) { e.db().gfRenewFigureLineAttribute(line, 1, 1, 1); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Edit e;
        e.draw();
        e.mark({FidLine, FidText});
        long line = 0;
        cadedit::forEachFigure(e.db(), [&](long a, long, long, long) { if (e.db().Figure(a)->FID == FidLine) line = a; });
        e.f.root->gsDuringProcess(); // the edit run
        e.owner().gsPushUndo();
        moveMarked(e, 5, 5);
        e.f.root->gsProcessEnd();
        EXPECT_EQ(e.paste().clsUndoBuffer().FigureCount(), 2);
        c.run(e, line);
        EXPECT_EQ(e.paste().clsUndoBuffer().FigureCount(), 0);
        EXPECT_EQ(e.requests.back(), (std::pair<std::string, std::string>{"UndoBufferChanged", "0"}));
        const auto after = dump(e.db());
        e.owner().gsUndo();
        EXPECT_EQ(dump(e.db()), after);
    }
}

// A paste at a box records no step: an undo after it gives back the moved
// figures once and leaves the pasted ones.
TEST(Undo, APasteInBetweenDoublesNothing)
{
    Edit e;
    e.draw();
    e.mark({FidLine});
    e.paste().gsCopy();
    const auto before = dump(e.db());
    e.mark({FidLine});
    e.owner().gsPushUndo();
    moveMarked(e, 10, 10);
    std::vector<double> X{0, 1000, 1000}, Y{0, 1000, 1000};
    ASSERT_EQ(e.paste().gsPaste(X, Y, 0), 0);
    EXPECT_EQ(e.figureCount(), 5);
    e.owner().gsUndo();
    EXPECT_EQ(e.figureCount(), 5);
    auto after = dump(e.db());
    for (const std::string& line : before)
        EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
}

TEST(Undo, PushWithNothingMarkedEmptiesTheBufferAndSaysSo)
{
    Edit e;
    e.draw();
    e.mark({FidLine});
    e.owner().gsPushUndo();
    EXPECT_EQ(e.paste().clsUndoBuffer().FigureCount(), 1);
    EXPECT_EQ(e.requests.back(), (std::pair<std::string, std::string>{"UndoBufferChanged", "1"}));
    e.db().gsSetMarkAll(0);
    e.owner().gsPushUndo();
    EXPECT_EQ(e.paste().clsUndoBuffer().FigureCount(), 0);
    EXPECT_EQ(e.requests.back(), (std::pair<std::string, std::string>{"UndoBufferChanged", "0"}));
    EXPECT_TRUE(e.f.root->SaveCheck());
}

// Undo and paste make figures with their own attributes and leave the
// user's current attributes as they were.
TEST(Undo, CurrentAttributesStayAfterUndoAndPaste)
{
    Edit e;
    e.draw();
    e.mark({FidLine, FidText, FidDimension});
    e.owner().gsPushUndo();
    moveMarked(e, 1, 1);
    e.paste().gsCopy();
    const LineAttr line = e.db().currentLine();
    const FontAttr font = e.db().currentFont();
    e.owner().gsUndo();
    std::vector<double> X{0, 500, 600}, Y{0, 500, 600};
    e.paste().gsPaste(X, Y, 0);
    e.paste().gsPaste2();
    EXPECT_EQ(e.db().currentLine().LineColor, line.LineColor);
    EXPECT_EQ(e.db().currentLine().LineWidth, line.LineWidth);
    EXPECT_EQ(e.db().currentFont().FontName, font.FontName);
    EXPECT_EQ(e.db().currentLayerNo(), 1);
}

// A database-reference figure made again keeps its own line colour, not
// the one the figure before it left current.
TEST(Undo, AReferenceFigureKeepsItsOwnAttributes)
{
    Edit e;
    qxctest::onLayer(e.db(), 1);
    e.db().gsSetLineAttribute(0xFF0000, 0, 1);
    e.db().gfSetDataBaseData(FidDataBase, {TextIn{"db", 1}, TextIn{"t", 2}, TextIn{"f", 3}, TextIn{"s", 4},
                                           TextIn{"1", 5}, TextIn{"2", 6}},
                             Pz(0, 0, 0, 1), Pz(10, 0, 0, 2), Pz(10, 5, 0, 3), Pz(0, 5, 0, 4));
    e.db().gsSetLineAttribute(0xFF, 0, 1);
    e.db().gfSetLine(FidLine, Pz(0, 0, 0, 1002), Pz(5, 5, 0, 1005));
    const auto before = dump(e.db());
    e.mark({FidLine, FidDataBase});
    e.owner().gsPushUndo();
    e.paste().gsDelete();
    e.owner().gsUndo();
    EXPECT_EQ(dump(e.db()), before);
}

TEST(PasteBuffer, CopyCutDeleteAndTheirCounts)
{
    Edit e;
    e.draw();
    e.mark({FidLine, FidText});
    ASSERT_EQ(e.paste().gsCopy(), 0);
    EXPECT_EQ(e.paste().clsPasteBuffer().FigureCount(), 2);
    EXPECT_EQ(e.requests.back(), (std::pair<std::string, std::string>{"PasteBufferChanged", "2"}));
    EXPECT_EQ(e.db().FigureMarkCount(), 2); // copy leaves the marks
    e.mark({FidDimension});
    ASSERT_EQ(e.paste().gsCut(), 0);
    EXPECT_EQ(e.paste().clsPasteBuffer().FigureCount(), 1); // replaced, not added
    EXPECT_EQ(e.figureCount(), 3);
    e.mark({FidLine});
    ASSERT_EQ(e.paste().gsDelete(), 0);
    EXPECT_EQ(e.figureCount(), 2);
    EXPECT_EQ(e.paste().clsPasteBuffer().FigureCount(), 1);
    ASSERT_EQ(e.paste().gsPaste2(), 0);
    EXPECT_EQ(e.figureCount(), 3);
    EXPECT_EQ(e.db().FigureMarkCount(), 0);
    e.paste().gsInitializePasteBuffer();
    EXPECT_EQ(e.requests.back(), (std::pair<std::string, std::string>{"PasteBufferChanged", "0"}));
}

// The samples of an arc: points on its curve from its start to its end.
std::vector<G::Point2D> arcSamples(const G::Point2D& c, const G::Point2D& l, const G::Point2D& s, double sa, double ea)
{
    double r1, r2, rot;
    G::gfEllipseAxes(c.X, c.Y, l.X, l.Y, s.X, s.Y, r1, r2, rot);
    if (ea < sa)
        ea += 360;
    std::vector<G::Point2D> out;
    for (int i = 0; i <= 16; ++i)
        out.push_back(G::gfEllipsePoint(c, r1, r2, rot, sa + (ea - sa) * i / 16));
    return out;
}

// Where an angle lies on the arc's run from start to end, or -1 outside.
double along(double a, double sa, double ea)
{
    auto norm = [](double d) { return std::fmod(std::fmod(d, 360) + 360, 360); };
    const double span = norm(ea - sa), at = norm(a - sa);
    return at <= span + 1e-9 || at >= 360 - 1e-9 ? at : -1;
}

// A paste into a box whose second corner lies left of the first mirrors
// the figures; an arc's run follows its mirrored points.
TEST(Paste, AMirroredPasteKeepsArcsOnTheirPoints)
{
    for (double axis : {0.0, 30.0, 135.0}) {
        SCOPED_TRACE(axis);
        Edit e;
        const double t = G::gfDegToRad(axis);
        const G::Point2D c{50, 40}, l{50 + 30 * std::cos(t), 40 + 30 * std::sin(t)},
            s{50 - 12 * std::sin(t), 40 + 12 * std::cos(t)};
        qxctest::onLayer(e.db(), 1);
        e.db().gfSetEllipseArc(FidEllipseArc, Pz(c.X, c.Y, 0, 1501), Pz(l.X, l.Y, 0, 1502), Pz(s.X, s.Y, 0, 1503),
                               20, 110, 1510);
        e.mark({FidEllipseArc});
        e.paste().gsCopy();
        double maxX, maxY, maxZ, minX, minY, minZ;
        ASSERT_EQ(e.paste().clsPasteBuffer().gfGetAllMarkRangeOfLayer(maxX, maxY, maxZ, minX, minY, minZ), 0);
        const double w = maxX - minX, h = maxY - minY;
        // Mirrored left to right at the same size.
        std::vector<double> X{0, 1000, 1000 - w}, Y{0, 500, 500 + h};
        ASSERT_EQ(e.paste().gsPaste(X, Y, 0), 0);
        ASSERT_EQ(e.figureCount(), 2);
        long made = e.db().FigureCtrl()->Last();
        const clsFigure& g = *e.db().Figure(made);
        std::vector<clsNumber> n;
        for (long p = g.N_Node; n.size() < 4; p = e.db().Number(p)->N_Next)
            n.push_back(*e.db().Number(p));
        const auto map = [&](G::Point2D p) { return G::Point2D{1000 - (p.X - minX), 500 + (p.Y - minY)}; };
        const G::Point2D c2{n[0].x, n[0].Y}, l2{n[1].x, n[1].Y}, s2{n[2].x, n[2].Y};
        double r1, r2, rot;
        G::gfEllipseAxes(c2.X, c2.Y, l2.X, l2.Y, s2.X, s2.Y, r1, r2, rot);
        const auto samples = arcSamples(c, l, s, 20, 110);
        for (const G::Point2D& p : samples) {
            const G::Point2D q = map(p);
            const double a = G::gfRadToDeg(std::atan2(q.Y - c2.Y, q.X - c2.X)) - rot;
            EXPECT_GE(along(a, n[3].x, n[3].Y), 0) << a;
            const G::Point2D on = G::gfEllipsePoint(c2, r1, r2, rot, a);
            EXPECT_NEAR(on.X, q.X, 1e-9);
            EXPECT_NEAR(on.Y, q.Y, 1e-9);
        }
        // The new ends are the mirrored ends, turned round.
        const auto ends = arcSamples(c2, l2, s2, n[3].x, n[3].Y);
        EXPECT_NEAR(ends.front().X, map(samples.back()).X, 1e-9);
        EXPECT_NEAR(ends.front().Y, map(samples.back()).Y, 1e-9);
        EXPECT_NEAR(ends.back().X, map(samples.front()).X, 1e-9);
        EXPECT_NEAR(ends.back().Y, map(samples.front()).Y, 1e-9);
    }
}

TEST(Paste, ABoxAnchorsTheLowerLeftCornerAndScales)
{
    Edit e;
    qxctest::onLayer(e.db(), 1);
    e.db().gfSetLine(FidLine, Pz(10, 20, 0, 1002), Pz(30, 60, 0, 1005));
    e.mark({FidLine});
    e.paste().gsCopy();
    std::vector<double> X{0, 100, 140}, Y{0, 200, 280};
    ASSERT_EQ(e.paste().gsPaste(X, Y, 0), 0);
    const clsFigure& g = *e.db().Figure(e.db().FigureCtrl()->Last());
    const clsNumber& a = *e.db().Number(g.N_Node);
    const clsNumber& b = *e.db().Number(a.N_Next);
    EXPECT_DOUBLE_EQ(a.x, 100);
    EXPECT_DOUBLE_EQ(a.Y, 200);
    EXPECT_DOUBLE_EQ(b.x, 140);
    EXPECT_DOUBLE_EQ(b.Y, 280);
}

// The box's corners give the factors: a click keeps the size, a corner to
// the left mirrors, a buffer without width keeps its width, and in the edit
// mode a factor under 0.05 is taken as 1; an empty buffer adds nothing.
TEST(Paste, TheBoxGivesTheFactorsWithinTheirLimits)
{
    struct Row
    {
        const char* name;
        double x1, y1, x2, y2; // the buffer's line
        std::vector<double> X, Y;
        short inputMode;
        double ax, ay, bx, by; // the pasted line
    };
    const Row rows[] = {
        {"a click keeps the size", 10, 20, 30, 60, {0, 100, 100}, {0, 200, 200}, 2, 100, 200, 120, 240},
        {"a corner to the left mirrors", 10, 20, 30, 60, {0, 100, 60}, {0, 200, 280}, 2, 100, 200, 60, 280},
        {"a buffer without width keeps it", 10, 20, 10, 60, {0, 100, 500}, {0, 200, 220}, 2, 100, 200, 100, 220},
        {"0.04 outside the edit mode", 10, 20, 30, 60, {0, 100, 100.8}, {0, 200, 240}, 2, 100, 200, 100.8, 240},
        {"0.04 in the edit mode is 1", 10, 20, 30, 60, {0, 100, 100.8}, {0, 200, 240}, 3, 100, 200, 120, 240},
    };
    for (const Row& r : rows) {
        Edit e;
        qxctest::onLayer(e.db(), 1);
        e.db().gfSetLine(FidLine, Pz(r.x1, r.y1, 0, 1002), Pz(r.x2, r.y2, 0, 1005));
        e.mark({FidLine});
        e.paste().gsCopy();
        e.f.root->setIntSubMode(r.inputMode, 1);
        std::vector<double> X = r.X, Y = r.Y;
        ASSERT_EQ(e.paste().gsPaste(X, Y, 0), 0) << r.name;
        const clsFigure& g = *e.db().Figure(e.db().FigureCtrl()->Last());
        const clsNumber& a = *e.db().Number(g.N_Node);
        const clsNumber& b = *e.db().Number(a.N_Next);
        EXPECT_NEAR(a.x, r.ax, 1e-9) << r.name;
        EXPECT_NEAR(a.Y, r.ay, 1e-9) << r.name;
        EXPECT_NEAR(b.x, r.bx, 1e-9) << r.name;
        EXPECT_NEAR(b.Y, r.by, 1e-9) << r.name;
    }
    Edit e;
    qxctest::onLayer(e.db(), 1);
    e.db().gfSetLine(FidLine, Pz(0, 0, 0, 1002), Pz(10, 0, 0, 1005));
    const long before = e.db().FigureCount();
    std::vector<double> X{0, 100, 140}, Y{0, 200, 280};
    EXPECT_EQ(e.paste().gsPaste(X, Y, 0), 0);
    EXPECT_EQ(e.db().FigureCount(), before) << "an empty buffer adds nothing";
}

// The paste rubber band shows the buffer's figures where they are stored.
TEST(Paste, TheRubberBandTakesTheBuffersOutlines)
{
    Edit e;
    qxctest::onLayer(e.db(), 1);
    e.db().gfSetLine(FidLine, Pz(10, 20, 0, 1002), Pz(30, 60, 0, 1005));
    e.mark({FidLine});
    e.paste().gsCopy();
    auto& band = dynamic_cast<cadengine::clsInput&>(*e.f.root->clsInput()).clsRB().freeFigure();
    const size_t before = band.outline().size();
    ASSERT_EQ(e.paste().gsRequestSetRB(), 0);
    EXPECT_EQ(e.paste().intPasteMode(), 2);
    ASSERT_EQ(band.outline().size(), before + 2);
    EXPECT_EQ(e.db().FigureCount(), 1); // the drawing is not touched
}

// A copied database-reference figure shows its box while it is pasted.
TEST(Paste, TheRubberBandTakesAReferenceFiguresBox)
{
    Edit e;
    qxctest::onLayer(e.db(), 1);
    e.db().gfSetDataBaseData(FidDataBase, {TextIn{"DhDD.mdb", 6002}, TextIn{"KAKUSYU_BODY", 6003},
                                           TextIn{"差", 6004}, TextIn{"0,5,100,0", 6101}, TextIn{"0", 6102},
                                           TextIn{"1", 6103}},
                             Pz(10, 20, 0, 6002), Pz(40, 20, 0, 6004), Pz(40, 30, 0, 6004), Pz(10, 30, 0, 6005));
    e.mark({FidDataBase});
    e.paste().gsCopy();
    auto& band = dynamic_cast<cadengine::clsInput&>(*e.f.root->clsInput()).clsRB().freeFigure();
    const size_t before = band.outline().size();
    ASSERT_EQ(e.paste().gsRequestSetRB(), 0);
    ASSERT_EQ(band.outline().size(), before + 5);
    const auto& box = band.outline();
    EXPECT_DOUBLE_EQ(box[before].x, 10);
    EXPECT_DOUBLE_EQ(box[before + 2].x, 40);
    EXPECT_EQ(box[before].x, box[before + 4].x) << "the box closes";
}

// The calls the screen receives while `draw` runs.
std::vector<std::string> onScreen(Edit& e, const std::function<void()>& draw)
{
    auto& out = dynamic_cast<cadoutput::clsOutput&>(*e.f.root->clsOutput());
    cadoutput::RecordingDevice screen;
    out.installDevice(cadapi::OutScreen, &screen);
    draw();
    out.installDevice(cadapi::OutScreen, nullptr);
    return screen.calls;
}

std::vector<std::string> preview(Edit& e, std::vector<double> X, std::vector<double> Y)
{
    return onScreen(e, [&] { EXPECT_EQ(e.paste().gsPasteDispOutputOnly(X, Y, 0), 0); });
}

// A preview fits the buffer into the box with equal factors, centres it on
// the axis with room to spare and draws it with its own attributes on the
// output only: the drawing, its marks and current attributes stay.
TEST(Paste, ThePreviewDrawsTheBufferFittedIntoTheBoxAndChangesNothing)
{
    struct Row
    {
        const char* name;
        std::vector<double> X, Y;
        double x1, y1, x2, y2; // where the buffer's line is drawn
        double scale;
    };
    // The buffer's line runs from (10, 20) to (30, 60): 20 wide, 40 high.
    const Row rows[] = {
        {"box twice as wide as needed", {0, 100, 200}, {0, 200, 280}, 130, 200, 170, 280, 0.5},
        {"box twice as high as needed", {0, 100, 140}, {0, 200, 400}, 100, 260, 140, 340, 0.5},
        {"box of the buffer's shape", {0, 0, 40}, {0, 0, 80}, 0, 0, 40, 80, 0.5},
        // Drawn leftwards: mirrored, and still centred inside the box.
        {"box drawn leftwards", {0, 200, 100}, {0, 200, 280}, 170, 200, 130, 280, 0.5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Edit e;
        qxctest::onLayer(e.db(), 1);
        e.db().gsSetLineAttribute(255, 2, 3);
        e.db().gfSetLine(FidLine, Pz(10, 20, 0, 1002), Pz(30, 60, 0, 1005));
        e.mark({FidLine});
        e.paste().gsCopy();
        e.db().gsSetLineAttribute(7, 0, 1);
        const auto before = dump(e.db());
        const auto line = e.db().currentLine();
        auto& out = *e.f.root->clsOutput();
        const auto shown = preview(e, r.X, r.Y);
        EXPECT_EQ(e.paste().intPasteMode(), 4);
        EXPECT_DOUBLE_EQ(out.dblScale(), r.scale);
        const auto lines = [](const std::vector<std::string>& calls) {
            std::vector<std::string> l;
            for (const std::string& c : calls)
                if (c.rfind("gsLine ", 0) == 0)
                    l.push_back(c);
            return l;
        };
        EXPECT_EQ(lines(shown), lines(onScreen(e, [&] { out.gsLine(r.x1, r.y1, r.x2, r.y2); })));
        EXPECT_NE(std::find(shown.begin(), shown.end(), "gsSetLineColor 255"), shown.end());
        EXPECT_EQ(dump(e.db()), before);
        EXPECT_EQ(e.db().FigureMarkCount(), 1);
        EXPECT_EQ(e.db().currentLine().LineColor, line.LineColor);
        EXPECT_EQ(e.paste().clsPasteBuffer().FigureCount(), 1);
    }
}

// A filled figure is previewed with the filled primitive, an unfilled one
// with its outline; an empty buffer draws nothing.
TEST(Paste, ThePreviewFillsWhatIsFilled)
{
    for (short pattern : {short(0), short(1)}) {
        SCOPED_TRACE(pattern);
        Edit e;
        qxctest::onLayer(e.db(), 1);
        e.db().gsSetFillAttribute(0xFF, 0xFF, pattern);
        e.db().gfSetTriangle(FidTriangle, Pz(0, 0, 0, 1002), Pz(40, 0, 0, 1003), Pz(20, 30, 0, 1005));
        e.mark({FidTriangle});
        e.paste().gsCopy();
        const auto shown = preview(e, {0, 100, 200}, {0, 100, 200});
        const auto count = [&](const char* name) {
            return std::count_if(shown.begin(), shown.end(),
                                 [&](const std::string& c) { return c.rfind(name, 0) == 0; });
        };
        EXPECT_EQ(count("gsFillPolygon"), pattern ? 1 : 0);
        EXPECT_GE(count("gsLine"), 3);
    }
    Edit e;
    EXPECT_TRUE(preview(e, {0, 100, 200}, {0, 100, 200}).empty());
}

// Copies go onto the clipboard as a metafile that another reader reads and
// as a picture, without a file in the program folder.
TEST(Clipboard, CopyPutsAMetafileAndAPictureAndLeavesNoFile)
{
    Edit e;
    e.draw();
    const QDir appDir(QCoreApplication::applicationDirPath());
    const QStringList filesBefore = appDir.entryList(QDir::Files);
    const QStringList hereBefore = QDir::current().entryList(QDir::Files);
    e.mark({FidLine, FidText});
    ASSERT_EQ(e.paste().gsCopy(), 0);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(gdi::kEmfMimeType));
    ASSERT_TRUE(data->hasImage());
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    EXPECT_FALSE(picture.isNull());
    // The picture shows the red line on white.
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, 20);
    const std::vector<std::uint8_t> emf = gdi::drawingOnClipboard();
    ASSERT_GT(emf.size(), 100u);
    QTemporaryDir tmp;
    const QString in = tmp.filePath("clip.emf"), out = tmp.filePath("clip.svg");
    {
        std::ofstream f(in.toStdString(), std::ios::binary);
        f.write(reinterpret_cast<const char*>(emf.data()), std::streamsize(emf.size()));
    }
    QProcess conv;
    conv.start("emf2svg-conv", {"-i", in, "-o", out});
    ASSERT_TRUE(conv.waitForFinished(20000));
    EXPECT_EQ(conv.exitCode(), 0) << conv.readAllStandardError().toStdString();
    QFile svg(out);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    EXPECT_EQ(appDir.entryList(QDir::Files), filesBefore);
    EXPECT_EQ(QDir::current().entryList(QDir::Files), hereBefore);
    // The whole drawing goes the same road; the paste buffer stays.
    ASSERT_EQ(e.paste().gsAllCopyToClipBord(), 0);
    EXPECT_FALSE(gdi::drawingOnClipboard().empty());
    EXPECT_EQ(e.paste().clsPasteBuffer().FigureCount(), 2);
}

} // namespace
