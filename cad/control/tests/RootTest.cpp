// The engine root: its state at creation, layers, input modes, and the
// routing of the figure store's events to receivers.

#include "EngineFixture.h"

#include "engine/clsInput.h"
#include "control/MOD_CadMain.h"
#include "widget/UCQXCAD.h"

#include <gtest/gtest.h>

using namespace cadtest;
using cadcontrol::clsCadMain;

namespace {

// Records the callbacks it receives as short lines.
class Receiver : public cadstore::CallbackReceiver
{
public:
    // Entries keep arrival order. The tests match on the start or a part of an entry, so rewording
    // one here changes what they find.
    std::vector<std::string> log;
    // Called with the figure number from CB_Line; when empty, nothing runs. A test uses it to ask
    // for another walk, or to throw, in the middle of a walk.
    std::function<void(long)> onLine;

    void CB_VectorAtribute(bool&, long, long, long, long fig, short mark, long color, short, short width, long,
                           long, short) override
    {
        // The colour is written in decimal, so an expected value given in hex has to pass through
        // std::to_string before it is compared.
        log.push_back("attr #" + std::to_string(fig) + " mark " + std::to_string(mark) + " width " +
                      std::to_string(width) + " colour " + std::to_string(color));
    }
    void CB_FontAtribute(bool&, long, long, long, long fig, short, const std::string& name, long color, short,
                         short, short, short, short) override
    {
        log.push_back("font #" + std::to_string(fig) + " " + name + " colour " + std::to_string(color));
    }
    void CB_Line(bool&, long, long, long, long fig, short mark, double, double, double, double) override
    {
        // The entry is added before onLine runs, so a line whose callback throws is still counted.
        log.push_back("line #" + std::to_string(fig) + " mark " + std::to_string(mark));
        if (onLine)
            onLine(fig);
    }
    void CB_Dimension(bool&, long, long, long, long fig, short, double, double, double, double, double, double,
                      double, double, double) override
    {
        log.push_back("dimension #" + std::to_string(fig));
    }
    void CB_Quadrangle(bool&, long, long, long, long fig, short, double, double, double, double, double, double,
                       double, double, long fill) override
    {
        // Only the fill flag is kept, so two quadrangles are told apart by that flag and not by
        // their figure.
        log.push_back("quadrangle fill " + std::to_string(fill));
    }
    // A walk that ran to its end leaves one of these two entries last; tests read it with
    // log.back().
    void CB_CompletFigureAll() override { log.push_back("complete all"); }
    void CB_CompletFigureKey() override { log.push_back("complete key"); }
    void CB_NumberDataOut(bool&, long, long, long, long fig, long, short, const std::string&, short, double, double,
                          double) override
    {
        // Keeps only the figure argument, which is what a point sends in place of a figure it
        // belongs to.
        log.push_back("number fig " + std::to_string(fig));
    }
};

// Counts the entries that start with the prefix. "line" takes every line entry, while "line #5"
// takes those of figure 5, and would take those of figure 50 as well.
long countOf(const std::vector<std::string>& log, const std::string& prefix)
{
    long n = 0;
    // rfind with position 0 can match only at the very start, so this is a starts-with test; its
    // bool adds 0 or 1.
    for (const std::string& s : log)
        n += s.rfind(prefix, 0) == 0;
    return n;
}

} // namespace

TEST(Root, ANewRootHasSixteenShownLayersAndNoMode)
{
    // Built without hosts or a factory for the control's objects: these starting values come from
    // the root alone.
    clsCadMain root;
    for (short i = 1; i <= 16; ++i) {
        EXPECT_EQ(root.strLayerName(i), std::to_string(i) + "ﾚｲﾔ");
        EXPECT_EQ(root.intLayerDisp(i), 1);
        EXPECT_EQ(root.intLayerSearch(i), 1);
        // For 1 to 16 this answers a flag. Index 0 is different: it answers the number of the make
        // layer, here 1.
        EXPECT_EQ(root.intLayerMake(i), i == 1 ? 1 : 0);
    }
    EXPECT_EQ(root.intLayerMake(0), 1);
    // -1 is the answer for "none": no input mode, no popup item and no receiver chosen.
    EXPECT_EQ(root.intInputmode(), -1);
    EXPECT_EQ(root.intOutPutMode(), 1);
    EXPECT_EQ(root.PopUpMenuItem(), -1);
    EXPECT_EQ(root.intCallBackClass(), -1);
    EXPECT_FALSE(root.SaveCheck());
    EXPECT_EQ(root.FigureCount(), 0);
    EXPECT_EQ(root.processCount(), 0);
}

TEST(Root, OnlyOneLayerIsTheMakeLayer)
{
    clsCadMain root;
    // Layer 5 is set first so that choosing layer 3 has an earlier choice to displace; the loop
    // then finds only 3 flagged.
    root.setIntLayerMake(5, -1);
    root.setIntLayerMake(3, 1);
    for (short i = 1; i <= 16; ++i)
        EXPECT_EQ(root.intLayerMake(i), i == 3 ? 1 : 0) << i;
    EXPECT_EQ(root.intLayerMake(0), 3);
    // Clearing the flag does not choose another layer: layer 3 now reads 0, but index 0 still
    // answers 3.
    root.setIntLayerMake(3, 0);
    EXPECT_EQ(root.intLayerMake(3), 0);
    EXPECT_EQ(root.intLayerMake(0), 3);
}

TEST(Root, LayerIndexesOutsideTheTableAreRefused)
{
    clsCadMain root;
    // The table ends at 16, so 17 and -1 throw instead of being clamped. Sub modes have a shorter
    // table, in which 7 is already outside.
    EXPECT_THROW(root.setStrLayerName(17, "x"), vb::Error);
    EXPECT_THROW(root.intLayerDisp(-1), vb::Error);
    EXPECT_THROW(root.setIntSubMode(7, 1), vb::Error);
    // The last valid index still works and keeps its starting name after the refused calls.
    EXPECT_EQ(root.strLayerName(16), "16ﾚｲﾔ");
}

TEST(Root, InputModesAndOneShotReturn)
{
    clsCadMain root;
    EXPECT_EQ(root.intSubMode(0), -1);
    // Storing a sub mode in slot 0 does not start an input mode; the mode stays -1.
    root.setIntSubMode(0, 5);
    EXPECT_EQ(root.intInputmode(), -1);
    // Registers mode 1 with sub mode 100 as the one to come back to. It takes effect at
    // gsCheckContimuMode below, after mode 3 has been entered.
    root.gsContinuInputMode(1, 100);
    // The sub mode is passed by reference and rewritten: -4 goes in and 4 comes back, so the
    // caller needs a variable and must not expect its value to survive.
    short sub = -4;
    root.gsInputMode(3, sub);
    EXPECT_EQ(sub, 4);
    EXPECT_EQ(root.intInputmode(), 3);
    EXPECT_EQ(root.intSubMode(3), 4);
    EXPECT_EQ(MOD_CadMain::gfGetSubModeByInputMode(&root), 4);
    // Ends the one-shot mode: 3 with sub mode 4 gives way to the registered 1 with 100.
    root.gsCheckContimuMode();
    EXPECT_EQ(root.intInputmode(), 1);
    EXPECT_EQ(root.intCurSubMode(), 100);
    // After slot 6 is written, the lookup by input mode answers -1: neither the 2 just stored nor
    // the 100 that intCurSubMode gave a moment before.
    root.setIntSubMode(6, 2);
    EXPECT_EQ(MOD_CadMain::gfGetSubModeByInputMode(&root), -1);
}

TEST(Root, TheDisplayModeGivesTheInputItsPointerAndBand)
{
    Engine e;
    // One command word sets all four values: mode 4, sub mode 4 in that mode's slot, the rubber
    // band type and the pointer code.
    e.send({"DispZoomAreaUp"});
    EXPECT_EQ(e.root.intInputmode(), 4);
    EXPECT_EQ(e.root.intSubMode(4), 4);
    EXPECT_EQ(e.root.clsInput()->intRbType(), 3);
    EXPECT_EQ(e.root.clsInput()->MouseType(), 4002);
}

// Each command's pointer by its code: the platform's own below 99, a cursor
// file of the table from 99 up, and the default pointer for a code the table
// has no file for or a file that does not load.
TEST(Root, TheCursorTableGivesEachCodeItsPointer)
{
    const struct
    {
        const char* name;
        long code;
        // False leaves the file unknown to the fake picture box, so loading it fails. It has no
        // effect on rows without a file.
        bool fileLoads;
        int pointer;
        // The path the box must have been asked for, also when the load fails: the missing file
        // row expects its path together with pointer 0.
        const char* file;
    } rows[] = {
        {"default", 0, true, 0, ""},
        {"sizing north/south", 7, true, 7, ""},
        {"hourglass", 11, true, 11, ""},
        {"line", 1000, true, 99, "\\CUR\\Line.cur"},
        {"line continued", 1001, true, 99, "\\CUR\\Line.cur"},
        {"database reference", 1102, true, 99, "\\CUR\\DBFile.cur"},
        {"paste", 3003, true, 99, "\\Cur\\Paste.cur"},
        {"mirror", 3401, true, 99, "\\Cur\\Mirror.cur"},
        {"zoom in by an area", 4002, true, 99, "\\CUR\\ZoomUp.cur"},
        {"zoom out at a point", 4011, true, 99, "\\CUR\\ZoomDown.cur"},
        {"whole drawing", 4041, true, 99, "\\CUR\\ZoomAll.cur"},
        {"custom without a file", 99, true, 0, ""},
        {"unknown code", 5000, true, 0, ""},
        {"missing file", 1011, false, 0, "\\CUR\\Circle.cur"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A fresh engine for each row, so neither the cursor files nor the current code carry over
        // from the row before.
        Engine e;
        if (r.fileLoads && *r.file)
            e.box.cursorFiles.insert(r.file);
        // No row uses code 1, so the row's code is sure to be a change. Setting a code the input
        // already has leaves the pointer alone, and the row would then prove nothing.
        e.root.clsInput()->setMouseType(1);
        e.box.pointer = 6; // another shape showing before
        // Emptied so that a path found later was asked for by the row's own code, and an empty one
        // shows that no file was tried.
        e.box.icon.clear();
        e.root.clsInput()->setMouseType(r.code);
        // The code is kept even when the pointer falls back: 5000 shows pointer 0 but still reads
        // as 5000.
        EXPECT_EQ(e.root.clsInput()->MouseType(), r.code);
        EXPECT_EQ(e.box.pointer, r.pointer);
        EXPECT_EQ(e.box.icon, r.file);
    }
    EXPECT_STREQ(cadengine::clsInput::cursorFileOf(1031), "\\CUR\\PolyLine.cur");
    // A code without a file gives a null pointer, not an empty string, so test the result before
    // reading it as text.
    EXPECT_EQ(cadengine::clsInput::cursorFileOf(1003), nullptr);
}

// Setting the code the input already has does not touch the pointer, even
// while the hourglass shows; showing the icon, or the end of a dialog,
// brings the code's pointer back.
TEST(Root, TheSameCursorCodeAgainLeavesThePointerAlone)
{
    Engine e;
    // The file has to be known to the box, or code 1002 would fall back to pointer 0 and the
    // assertion on 99 would fail.
    e.box.cursorFiles.insert("\\CUR\\Region.cur");
    e.root.clsInput()->setMouseType(1002);
    ASSERT_EQ(e.box.pointer, 99);
    // Changes only what is showing. The input still remembers code 1002, which gsSetMouseIcon
    // later uses to bring the region pointer back.
    e.root.clsInput()->gsSetMouseBusy();
    ASSERT_EQ(e.box.pointer, 11);
    // With the icon emptied, loading the same file again would be visible; it has to stay empty
    // after the next call.
    e.box.icon.clear();
    e.root.clsInput()->setMouseType(1002);
    EXPECT_EQ(e.box.pointer, 11) << "the same code changes nothing";
    EXPECT_EQ(e.box.icon, "");
    e.root.clsInput()->gsSetMouseIcon();
    EXPECT_EQ(e.box.pointer, 99);
    // A dialog shows the default pointer; its end brings the drawing's back.
    e.root.gsSetDefaultMouse();
    ASSERT_EQ(e.box.pointer, 0);
    e.root.gsSetSystemMouse();
    EXPECT_EQ(e.box.pointer, 99);
    EXPECT_EQ(e.box.icon, "\\CUR\\Region.cur");
}

TEST(Root, PopUpMenuIndexesAboveSevenMeanSeven)
{
    clsCadMain root;
    cadapitest::StandInMenu input;
    short index = 9;
    root.setObjPopUpMenu(index, &input);
    // The index is passed by reference and corrected in the caller's variable: 9 becomes 7.
    EXPECT_EQ(index, 7);
    short seven = 7;
    EXPECT_EQ(root.objPopUpMenu(seven), &input);
    // The corrected index fills slot 7 alone; slot 1 still answers null.
    short first = 1;
    EXPECT_EQ(root.objPopUpMenu(first), nullptr);
    EXPECT_EQ(root.objFunctionStatusBar(), nullptr);
}

TEST(Root, EveryOtherCommandGroupAnswersMinusOneForNow)
{
    clsCadMain root;
    std::vector<std::string> words{"FileNew"};
    // Walks the slots by number, so an owner added between these two ends is covered without a
    // change here. Slots without an owner are passed over, as is the display group, which has
    // commands of its own.
    for (short s = cadapi::SlotFile; s <= cadapi::SlotDBRefrence; ++s) {
        cadapi::CommandOwner* owner = root.commandOwner(static_cast<cadapi::CadSlot>(s));
        if (!owner || s == cadapi::SlotDisplay)
            continue;
        // Each owner gets the same file word, whatever its group: it must answer -1 and have no
        // caption for it.
        EXPECT_EQ(owner->gfSendCommand(1, words), -1) << s;
        EXPECT_EQ(owner->gfGetCommandName("FileNew"), "") << s;
    }
    // The current attributes come with the edit library's objects.
    EXPECT_EQ(root.clsAtribute(), nullptr);
}

// ---- routing ----

class Routing : public ::testing::Test
{
protected:
    // Asks the root each time instead of keeping a reference, because a test may replace the store
    // while it runs.
    cadstore::clsDataBase& db() { return *root.clsDataBase(); }
    // With the control's objects: dimensions take the current font of the
    // attribute object.
    clsCadMain root{qxcad::makeControlObject};
    Receiver rec;
};

TEST_F(Routing, AFigureOnAHiddenLayerReachesNoReceiverButTheWalkCompletes)
{
    addLine(db(), 0, 0, 10, 10);
    // The layer set here applies to figures added afterwards: the first line stays on the starting
    // layer and the second goes to layer 2.
    long l = 2, v = 1, p = 2;
    db().gsSetLayerAttribute(l, v, p);
    addLine(db(), 0, 0, 20, 20);
    const std::vector<long> figs = figuresOf(root);
    ASSERT_EQ(figs.size(), 2u);
    const long shown = figs[0], hidden = figs[1];
    // Hidden only after both lines are stored, so it is the walk that leaves the figure out, not
    // the storing.
    root.setIntLayerDisp(2, 0);
    root.setSetCallBackClass(&rec);
    root.gsRequestFigureAll(cadapi::CbObject);
    EXPECT_EQ(countOf(rec.log, "line #" + std::to_string(shown)), 1);
    EXPECT_EQ(countOf(rec.log, "line #" + std::to_string(hidden)), 0);
    // The attributes are held back together with the shape; a receiver gets no trace of the hidden
    // figure.
    EXPECT_EQ(countOf(rec.log, "attr #" + std::to_string(hidden)), 0);
    EXPECT_EQ(rec.log.back(), "complete all");
}

TEST_F(Routing, LinesCarryTheEndMarkToTheAttributesAndTheStartMarkToTheShape)
{
    addLine(db(), 0, 0, 10, 10);
    const long fig = figuresOf(root).at(0);
    // N_Node leads to the figure's first point and N_Next from there to the second. The two marks
    // differ so that exchanging them would show: the attributes must carry 1, the shape 0.
    db().Number(db().Figure(fig)->N_Node)->Mark = 0;
    db().Number(db().Number(db().Figure(fig)->N_Node)->N_Next)->Mark = 1;
    root.setSetCallBackClass(&rec);
    root.gsRequestFigureAll(cadapi::CbObject);
    ASSERT_GE(rec.log.size(), 2u);
    // The attributes come before the shape they apply to, so they are entry 0 and the line is
    // entry 1.
    EXPECT_NE(rec.log[0].find("mark 1"), std::string::npos) << rec.log[0];
    EXPECT_EQ(rec.log[1], "line #" + std::to_string(fig) + " mark 0");
}

TEST_F(Routing, LineWidthsRoundHalfToEven)
{
    // Both halves are needed. Rounding half up would turn 2.5 into 3, and cutting off the fraction
    // would turn 3.5 into 3; only half to even gives 2 and 4.
    for (const auto& [stored, passed] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}, std::pair{1.2f, 1}}) {
        // A new root for each width: with a shared store, the first entry would always belong to
        // the first line.
        clsCadMain r;
        r.clsDataBase()->gsSetLineAttribute(0, 0, stored);
        r.clsDataBase()->gfSetLine(cadstore::FidLine, {0, 0, 0, 1002}, {1, 1, 0, 1005});
        Receiver x;
        r.setSetCallBackClass(&x);
        r.gsRequestFigureAll(cadapi::CbObject);
        EXPECT_NE(x.log[0].find("width " + std::to_string(passed)), std::string::npos) << stored;
    }
}

TEST_F(Routing, ADimensionTakesTheCurrentFontInItsLineColour)
{
    // The colour set for dimension lines must come back in the font callback; the log shows it in
    // decimal, as 1193046.
    db().gsSetDimensionAttribute(0x123456, 0, 0, 0, 0, 0);
    db().gfSetDimension2(cadstore::FidDimension, {0, 0, 0, 1002}, {100, 0, 0, 1005});
    const long fig = figuresOf(root).at(0);
    root.setSetCallBackClass(&rec);
    root.gsRequestFigureAll(cadapi::CbObject);
    EXPECT_EQ(countOf(rec.log, "font #" + std::to_string(fig) + " ＭＳ ゴシック colour " + std::to_string(0x123456)), 1);
    EXPECT_EQ(countOf(rec.log, "dimension #"), 1);
}

// The figure's own fill flag decides whether it is filled; a solid pattern
// (0) must not read as unfilled.
TEST_F(Routing, ClosedFiguresCarryTheirFillFlag)
{
    // Both rectangles get the same colours and pattern 0. Only the last argument of the renewals
    // below differs, so the flag alone can make the difference.
    db().gsSetFillAttribute(0x00FFFF, 0x00FFFF, 0);
    db().gfSetRect(cadstore::FidRect, {0, 0, 0, 1002}, {10, 0, 0, 1003}, {10, 10, 0, 1003}, {0, 10, 0, 1005});
    db().gfSetRect(cadstore::FidRect, {0, 0, 0, 1002}, {20, 0, 0, 1003}, {20, 20, 0, 1003}, {0, 20, 0, 1005});
    const std::vector<long> figs = figuresOf(root);
    db().gfRenewFigureFillAttribute(figs.at(0), 0x00FFFF, 0x00FFFF, 0, 1);
    db().gfRenewFigureFillAttribute(figs.at(1), 0x00FFFF, 0x00FFFF, 0, 0);
    root.setSetCallBackClass(&rec);
    root.gsRequestFigureAll(cadapi::CbObject);
    EXPECT_EQ(countOf(rec.log, "quadrangle fill 1"), 1);
    EXPECT_EQ(countOf(rec.log, "quadrangle fill 0"), 1);
}

// The parts preview first empties the store slot, then hands in its own store.
TEST_F(Routing, AReplacedStoreIsTheOneWalked)
{
    addLine(db(), 0, 0, 10, 10);
    root.setClsDataBase(nullptr);
    // An empty slot counts as no figures. A walk then sends nothing at all, not even the
    // completing call that a walk with hidden figures still makes.
    EXPECT_EQ(root.FigureCount(), 0);
    root.setSetCallBackClass(&rec);
    root.gsRequestFigureAll(cadapi::CbObject);
    EXPECT_TRUE(rec.log.empty());
    auto preview = std::make_unique<cadstore::clsDataBase>();
    addLine(*preview, 0, 0, 1, 1);
    addLine(*preview, 0, 0, 2, 2);
    // The root takes ownership and the local pointer is empty afterwards, so the count is asked of
    // the root.
    root.setClsDataBase(std::move(preview));
    root.setSetCallBackClass(&rec);
    root.gsRequestFigureAll(cadapi::CbObject);
    // Two lines and not three: the figure of the first store is gone from the walk.
    EXPECT_EQ(countOf(rec.log, "line"), 2);
    EXPECT_EQ(root.FigureCount(), 2);
}

TEST_F(Routing, PointsCarryNoFigureAddress)
{
    addLine(db(), 0, 0, 10, 10);
    root.setSetCallBackClass(&rec);
    root.gsRequestNumberAll(cadapi::CbObject);
    // One line has two points, so two entries; each carries -1 where a figure number would stand.
    EXPECT_EQ(countOf(rec.log, "number fig -1"), 2);
}

TEST_F(Routing, TheObjectReceiverIsReleasedByAnyOtherReceiver)
{
    addLine(db(), 0, 0, 10, 10);
    root.setSetCallBackClass(&rec);
    // Choosing the object receiver again keeps the one handed in, so the first request arrives.
    root.setIntCallBackClass(cadapi::CbObject);
    root.gsRequestFigureAll(cadapi::CbObject);
    EXPECT_EQ(countOf(rec.log, "line"), 1);
    // Any other receiver number drops the object receiver. The second request names CbObject again
    // but reaches nobody, and the count stays at 1.
    root.setIntCallBackClass(2);
    root.gsRequestFigureAll(cadapi::CbObject);
    EXPECT_EQ(countOf(rec.log, "line"), 1);
}

TEST_F(Routing, SameKeyEmphasisStaysOnWithoutAReceiver)
{
    addLine(db(), 0, 0, 10, 10);
    // Nobody receives this request, so its end does not clear the emphasis. The same request with
    // a receiver completes and switches it off.
    root.gsRequestFigureSameKey(99, "");
    EXPECT_TRUE(root.EmphasisFlag());
    root.setSetCallBackClass(&rec);
    root.gsRequestFigureSameKey(cadapi::CbObject, "");
    EXPECT_FALSE(root.EmphasisFlag());
    EXPECT_EQ(rec.log.back(), "complete key");
}

// A receiver that asks for another walk from inside a callback used to send
// the rest of its own walk to the other receiver.
TEST_F(Routing, ARequestInsideACallbackLeavesTheOuterWalkWithItsReceiver)
{
    // Three lines, so two are still to come when the first one asks for the inner walks.
    for (int i = 0; i < 3; ++i)
        addLine(db(), i, 0, i + 10, 10);
    Receiver inner;
    bool asked = false;
    rec.onLine = [&](long) {
        // Asks only once. Otherwise each of the three lines would start the inner walks again,
        // giving 18 points instead of 6.
        if (!asked) {
            asked = true;
            // Replaces the object receiver while the outer walk is running; the remaining lines
            // must still go to the first one.
            root.setSetCallBackClass(&inner);
            root.gsRequestNumberAll(cadapi::CbObject);
            root.gsRequestRangeAll(cadapi::CbDisplay);
        }
    };
    root.setSetCallBackClass(&rec);
    root.gsRequestFigureAll(cadapi::CbObject);
    EXPECT_EQ(countOf(rec.log, "line"), 3);
    EXPECT_EQ(rec.log.back(), "complete all");
    EXPECT_EQ(countOf(inner.log, "line"), 0);
    // Three lines with two points each.
    EXPECT_EQ(countOf(inner.log, "number"), 6);
    // The last inner request named the display, yet the outer walk's receiver number is back in
    // place at the end.
    EXPECT_EQ(root.intCallBackClass(), cadapi::CbObject);
}

TEST_F(Routing, AFailingCallbackEndsTheRequestWithItsError)
{
    addLine(db(), 0, 0, 10, 10);
    addLine(db(), 0, 0, 20, 20);
    // Thrown at the first line, after it was logged: the error passes out through the request, the
    // second line is never sent, and the count is 1, not 0.
    rec.onLine = [](long) { throw vb::Error(vb::ErrInvalidCall, "Receiver", "failed"); };
    root.setSetCallBackClass(&rec);
    EXPECT_THROW(root.gsRequestFigureAll(cadapi::CbObject), vb::Error);
    EXPECT_EQ(countOf(rec.log, "line"), 1);
    // The next request walks normally.
    rec.onLine = nullptr;
    root.gsRequestFigureAll(cadapi::CbObject);
    // One line from the failed walk and two from this one, since the log is not emptied in
    // between.
    EXPECT_EQ(countOf(rec.log, "line"), 3);
}

TEST(RootRegistry, TheLastRootHandedInIsTheCurrentOne)
{
    auto a = std::make_unique<clsCadMain>();
    // Constructing a root is enough to register it; a later one takes its place.
    EXPECT_EQ(MOD_CadMain::gclsCadMain(), a.get());
    {
        clsCadMain b;
        EXPECT_EQ(MOD_CadMain::gclsCadMain(), &b);
    }
    // When the current root goes, none is current. The registry does not fall back to the first
    // root, though it is still alive.
    EXPECT_EQ(MOD_CadMain::gclsCadMain(), nullptr);
    // Without a root the lookup answers -1, the same as for no sub mode.
    EXPECT_EQ(MOD_CadMain::gfGetSubModeByInputMode(nullptr), -1);
}
