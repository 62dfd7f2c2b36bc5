// The Tool command group through the root and its router: the words table,
// scale and snap settings, the line clean-up tools on small drawings (the
// store dumped before and after), the batch re-layout of marked figures and
// the window words with scripted windows.

#include "RootFixture.h"

#include "files/clsFile.h"
#include "store/clsDataBase.h"
#include "tools/ToolForms.h"
#include "tools/clsTool.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

using namespace cadfiles;
using namespace qxctest;

namespace {

// A group of another library: records the words it is sent.
struct Recorder : cadapi::EngineObject, cadapi::CommandOwner
{
    // Not owned. It must be set before the first command arrives, since gfSendCommand() writes
    // through it without a check.
    std::vector<std::string>* log = nullptr;
    void setClsRoot(cadapi::CadRoot*) override {}
    void gsClass_Terminate() override {}
    long gfSendCommand(short n, std::vector<std::string>& w) override
    {
        // Joins the first n words with single spaces and ignores the padding behind them, so a
        // command with the value 200 is logged as "EditScaleRate 200".
        std::string line;
        for (short i = 0; i < n; ++i)
            line += (i ? " " : "") + w[static_cast<std::size_t>(i)];
        log->push_back(line);
        return 0;
    }
    std::string gfGetCommandName(const std::string&) override { return {}; }
};

// Every figure as one line of text, in store order.
struct Dump : cadstore::CallbackReceiver
{
    // Kinds of figure without an override below add no line, so a dump compares lines, polylines,
    // polygons and rectangles.
    std::vector<std::string> lines;
    static std::string n(double v)
    {
        std::ostringstream s;
        // Ten significant digits hide the last-bit noise of the arithmetic, so a computed 12.34
        // compares equal to the text "12.34".
        s << std::setprecision(10) << v;
        return s.str();
    }
    static std::string pts(long cnt, const std::vector<double>& x, const std::vector<double>& y)
    {
        std::string s;
        // The store hands over point arrays that start at index 1; a count of 3 reads entries 1 to
        // 3, and entry 0 is skipped.
        for (long i = 1; i <= cnt; ++i)
            s += " " + n(x[i]) + "," + n(y[i]);
        return s;
    }
    void CB_Line(bool&, long, long, long, long, short mark, double xs, double ys, double xe, double ye) override
    {
        // A marked line shows as "line*". The other kinds are dumped without their mark, so a test
        // cannot see it there.
        lines.push_back("line" + std::string(mark ? "*" : "") + " " + n(xs) + "," + n(ys) + " " + n(xe) + "," + n(ye));
    }
    void CB_PolyLine(bool&, long, long, long, long, short, long c, const std::vector<double>& x,
                     const std::vector<double>& y) override
    {
        lines.push_back("polyline" + pts(c, x, y));
    }
    void CB_Polygon(bool&, long, long, long, long, short, long c, const std::vector<double>& x,
                    const std::vector<double>& y, long) override
    {
        lines.push_back("polygon" + pts(c, x, y));
    }
    void CB_Quadrangle(bool&, long, long, long, long, short, double x1, double y1, double x2, double y2, double x3,
                       double y3, double x4, double y4, long) override
    {
        lines.push_back("rect " + n(x1) + "," + n(y1) + " " + n(x2) + "," + n(y2) + " " + n(x3) + "," + n(y3) + " " +
                        n(x4) + "," + n(y4));
    }
};

struct ScriptForms : ToolForms
{
    // The answers a test sets before it sends a word. A scale of 0 and a paper of -1 are cancelled
    // windows; for move, 0 means the figures were moved and 1 that they were not.
    short scale = 0, paper = -1, grid = -1, layer = -1;
    long move = 1;
    std::vector<std::string> calls;
    short dlgGrid(cadapi::CadRoot&) override { calls.push_back("grid"); return grid; }
    short dlgLayer(cadapi::CadRoot&) override { calls.push_back("layer"); return layer; }
    short dlgScale(cadapi::CadRoot&, short current) override
    {
        // The current value is logged with the call, so a test can also check what the window was
        // opened with, as in "scale 100".
        calls.push_back("scale " + std::to_string(current));
        return scale;
    }
    short dlgPaper(cadapi::CadRoot&, short current) override
    {
        calls.push_back("paper " + std::to_string(current));
        return paper;
    }
    long frmLayerMove(cadapi::CadRoot&) override { calls.push_back("move"); return move; }
};

// Made before the root, whose slot maker hands the recorders its log.
struct SentLog
{
    std::vector<std::string> sent;
};

// The order of the bases matters: sent exists before the root is built and outlives it, so the
// recorders' pointer stays valid. The member forms is made after the root and destroyed before it,
// so the slot maker must not use it.
struct Tools : SentLog, RootFixture
{
    ScriptForms forms;
    Tools()
        : RootFixture([this](cadapi::CadSlot s) -> std::unique_ptr<cadapi::EngineObject> {
              // The selection and edit slots get recorders that share one log, which keeps the
              // order of words between the two groups. The other slots get the real objects of
              // this library.
              if (s == cadapi::SlotSelectFigure || s == cadapi::SlotEditFigure) {
                  auto r = std::make_unique<Recorder>();
                  r->log = &sent;
                  return r;
              }
              return makeFileObject(s);
          })
    {
        // Done in the body because forms does not exist yet while the root base is being built.
        setToolForms(&forms);
        onLayer(db(), 1, 1, 0, root->strLayerName(1));
    }
    // The pointer is held outside this object, so it is cleared before forms goes away. Two Tools
    // alive at once would overwrite and clear each other's forms.
    ~Tools() { setToolForms(nullptr); }
    long send(std::vector<std::string> words)
    {
        // The count is taken before the padding, so {"ToolSnap5_", "a", "b"} goes out as three
        // words in a vector of 17.
        const short n = static_cast<short>(words.size());
        words.resize(17);
        return root->gfSendCommandPlural(n, words);
    }
    // The tool slot is not one of the recorded ones, so the cast finds the real clsTool from
    // makeFileObject().
    clsTool& tool() { return *dynamic_cast<clsTool*>(root->slot(cadapi::SlotTool)); }
    std::vector<std::string> dump()
    {
        Dump d;
        // The receiver must be in place before the request, which delivers the figures during the
        // call; the lines are complete when it returns.
        root->setSetCallBackClass(&d);
        root->gsRequestFigureAll(cadapi::CbObject);
        return d.lines;
    }
    void line(double xs, double ys, double xe, double ye, bool marked = true, long color = 0)
    {
        db().gsSetMarkMode(marked ? 1 : 0);
        db().gsSetLineAttribute(color, 0, 0);
        db().gfSetLine(FidLine, P(xs, ys, 1002), P(xe, ye, 1005));
        // Mark mode applies to figures inserted from now on. Putting it back to 0 leaves figures
        // that a test then adds straight through db() unmarked.
        db().gsSetMarkMode(0);
    }
    void scale(short s) { root->clsConvert()->setIntScaleRate(s); }
};

using Lines = std::vector<std::string>;

} // namespace

TEST(ToolGroup, WordsTable)
{
    Tools t;
    const std::pair<const char*, const char*> captions[] = {
        {"ToolScaleSet1/1", "縮尺 1/1"},     {"ToolScale1Set/50", "縮尺 1/50"},  {"ToolScaleSetFree", "縮尺 任意"},
        {"ToolSnapOff", "スナップ OFF"},     {"ToolSnap1_", "スナップ  1"},      {"ToolSnap10_", "スナップ 10"},
        {"ToolSetGridDialog", "グリッド"},   {"ToolMoveLayer", "レイヤ移動"},   {"ToolSetPaper", "作図紙指定"},
        {"ToolSummaryOfRepetitionLine", "重複線の整理"}, {"ToolLineToPoly", "単線の多角形化"},
        {"ToolRoundingByScale", "縮尺率による丸め"}, {"ToolDBFrameRound", "交点吸着"},
        // Two-word commands, the layer-tab refresh and unknown words have none.
        {"ToolRefreshLayer", ""}, {"ToolSetGridInterval", ""}, {"ToolOption", ""},
    };
    // Captions are asked from the root, so this also covers the routing of a word to its group. An
    // empty caption does not mean an unknown word: ToolRefreshLayer and ToolSetGridInterval are in
    // the table too.
    for (const auto& [word, caption] : captions)
        EXPECT_EQ(t.root->gfGetCommandName(word), caption) << word;
    EXPECT_TRUE(t.forms.calls.empty()) << "a caption query opens no window";

    // Host words the group does not know: -1, nothing changes.
    t.root->setSaveCheck(false);
    EXPECT_EQ(t.send({"ToolOption"}), -1);
    // Words are matched as spelled: 1/50 is "ToolScale1Set/50", while 1/1, 1/100 and 1/200 are
    // written "ToolScaleSet1/...". Making the spelling uniform would break the hosts' word.
    EXPECT_EQ(t.send({"ToolScaleSet1/50"}), -1) << "only the word with 1 before Set is known";
    EXPECT_EQ(t.root->clsConvert()->intScaleRate(), 100);
    EXPECT_FALSE(t.root->SaveCheck());
    EXPECT_EQ(t.send({"ToolSnap5_", "a", "b"}), 0) << "three words do nothing";
    EXPECT_EQ(t.root->clsConvert()->Snap(), 0);
    // The layer window answers -1 here, yet the change flag cleared above is set all the same.
    EXPECT_EQ(t.send({"ToolSetLayer"}), 0);
    EXPECT_TRUE(t.root->SaveCheck()) << "the layer word counts as a change";
}

TEST(ToolGroup, SnapAndGridWords)
{
    Tools t;
    cadapi::Convert& c = *t.root->clsConvert();
    // The snap switch is -1 for on and 0 for off, and the command returns the new switch state,
    // not an error.
    EXPECT_EQ(t.send({"ToolSnap10_"}), -1);
    EXPECT_EQ(c.Snap(), -1);
    EXPECT_EQ(c.intSnapX(), 10);
    EXPECT_EQ(c.intSnapY(), 10);
    EXPECT_EQ(t.send({"ToolGetSnapSwitch"}), -1);
    EXPECT_EQ(t.send({"ToolGetSnapInterval"}), 10);
    t.send({"ToolSnapOff"});
    EXPECT_EQ(c.Snap(), 0);

    struct Row
    {
        const char* word;
        const char* value;
        // A row fills either grid or snap and leaves the other at 0; the loop takes the non-zero
        // grid as the sign to check the grid values instead of the snap values.
        double grid;
        short snap;
    };
    // Text is read as a leading number: " 25mm" gives 25 and "abc" gives none, which ends as 1, as
    // does 0.5. Snap values become whole numbers with halves going to the even side, so 2.5 gives
    // 2 and 3.5 gives 4.
    const Row rows[] = {
        {"ToolSetGridInterval", "0.5", 1, 0},   // below one unit
        {"ToolSetGridInterval", "abc", 1, 0},   // no number
        {"ToolSetGridInterval", " 25mm", 25, 0},
        {"ToolSetSnapInterval", "2.5", 0, 2},   // half to even
        {"ToolSetSnapInterval", "3.5", 0, 4},
    };
    for (const Row& r : rows) {
        // Cleared per row, so that the flag checked at the end comes from this row's command.
        t.root->setSaveCheck(false);
        EXPECT_EQ(t.send({r.word, r.value}), 0) << r.word << " " << r.value;
        if (r.grid) {
            EXPECT_EQ(c.dblGridX(), r.grid) << r.value;
            EXPECT_EQ(c.dblGridY(), r.grid) << r.value;
        } else {
            EXPECT_EQ(c.intSnapX(), r.snap) << r.value;
            EXPECT_EQ(c.intSnapY(), r.snap) << r.value;
        }
        EXPECT_TRUE(t.root->SaveCheck());
    }
    t.send({"ToolSetSnapSwitch", "1"});
    EXPECT_EQ(c.Snap(), -1);
    t.send({"ToolSetGridInterval", "2.5"});
    // The answer is a whole number, so 2.5 comes back as 2. Truncation and rounding half to even
    // agree here, so this line does not tell which one is used.
    EXPECT_EQ(t.send({"ToolGetGridInterval"}), 2);
    EXPECT_EQ(t.tool().gfGetCommandName("ToolGetGridInterval"), "グリッド間隔取得");
    EXPECT_EQ(t.send({"ToolDBTextForm", "1"}), 0);
    EXPECT_EQ(t.root->clsOutput()->intDbTextFormat(), 1);
}

TEST(ToolGroup, ScaleChange)
{
    {
        Tools t;
        EXPECT_EQ(t.send({"ToolScale1Set/50"}), -1);
        EXPECT_EQ(t.root->clsConvert()->intScaleRate(), 50);
        // The grid follows the scale: 9.09 times 50 is 454.5, the same ratio as the 909 at scale
        // 100 in goldenSettings().
        EXPECT_DOUBLE_EQ(t.root->clsConvert()->dblGridX(), 454.5);
        EXPECT_TRUE(t.ui.shown.empty()) << "an empty drawing asks nothing";
    }
    struct Row
    {
        const char* name;
        short from, to;
        // The message box codes: 6 is Yes, 7 is No and 2 is Cancel.
        int answer;
        short expected;
        std::vector<std::string> sent;
    };
    const std::string w1 = "図面縮尺を大きくすると作図図形が用紙の左下に小さく表示されます。";
    // EditScaleRate carries the new scale as a percentage of the old one: 100 to 200 sends 200,
    // and 200 to 100 sends 50. No changes the scale but leaves the figures alone, Cancel keeps the
    // old scale as well, and an equal scale asks nothing.
    const Row rows[] = {
        {"larger, yes", 100, 200, 6, 200,
         {"SelectAll", "EditScaleRate 200", "EditMovePaperCenter"}},
        {"smaller, yes", 200, 100, 6, 100, {"SelectAll", "EditScaleRate 50", "EditMovePaperCenter"}},
        {"no", 100, 200, 7, 200, {}},
        {"cancel", 100, 200, 2, 100, {}},
        {"same scale", 100, 100, 6, 100, {}},
    };
    for (const Row& r : rows) {
        Tools t;
        t.scale(r.from);
        // One figure is needed, since an empty drawing gets no question.
        t.line(0, 0, 10, 10, false);
        t.ui.answers = {r.answer};
        // Two target scales are known here; a row with another one would send the 1/100 word.
        const char* word = r.to == 200 ? "ToolScaleSet1/200" : "ToolScaleSet1/100";
        t.send({word});
        EXPECT_EQ(t.root->clsConvert()->intScaleRate(), r.expected) << r.name;
        EXPECT_EQ(t.sent, r.sent) << r.name;
        if (r.from == r.to) {
            EXPECT_TRUE(t.ui.shown.empty()) << r.name;
        } else {
            ASSERT_EQ(t.ui.shown.size(), 1u) << r.name;
            // The full text, with its twelve trailing blanks, is compared for a larger scale. For
            // a smaller one the count of boxes is the whole check.
            if (r.to > r.from)
                EXPECT_EQ(t.ui.shown[0], "図面縮尺変更確認|" + w1 + "\r\r作図されている図形の縮尺も変更しますか？" +
                                             std::string(12, ' '));
        }
    }
    Tools t;
    t.forms.scale = 0;
    t.send({"ToolScaleSetFree"});
    EXPECT_EQ(t.forms.calls, Lines{"scale 100"});
    EXPECT_EQ(t.root->clsConvert()->intScaleRate(), 100) << "a cancelled scale window changes nothing";
    // The drawing is empty, so the new scale is taken over without a question.
    t.forms.scale = 250;
    t.send({"ToolScaleSetFree"});
    EXPECT_EQ(t.root->clsConvert()->intScaleRate(), 250);
}

TEST(ToolGroup, WindowWords)
{
    Tools t;
    t.forms.move = 0;
    t.send({"ToolMoveLayer"});
    EXPECT_TRUE(t.sent.empty()) << "moved: no selection cancel from this group";
    t.forms.move = 1;
    t.send({"ToolMoveLayer"});
    EXPECT_EQ(t.sent, Lines{"SelectCancel"});
    // Emptied so that the next check sees the words of the layer command alone.
    t.sent.clear();
    t.forms.layer = 1;
    t.send({"ToolSetLayer"});
    EXPECT_EQ(t.sent, Lines{"SelectCancel"});
    t.forms.paper = 204;
    t.send({"ToolSetPaper"});
    EXPECT_EQ(t.root->clsConvert()->PaperType(), 204);
    t.forms.paper = -1;
    t.send({"ToolSetPaper"});
    EXPECT_EQ(t.root->clsConvert()->PaperType(), 204) << "cancelled";
    // The second paper window opens with 204, which shows that the first choice was stored before
    // the cancelled one.
    EXPECT_EQ(t.forms.calls, (Lines{"move", "move", "layer", "paper 4", "paper 204"}));
}

TEST(LineClean, LinesToPolygons)
{
    struct Row
    {
        const char* name;
        std::function<void(Tools&)> draw;
        Lines after;
    };
    // The root starts at scale 100, where ends up to 10 apart in x and y join. In the triangle the
    // start 50,80 is nearest the centre 50,40; its line ends at 5,5, which meets 0,0. The chain
    // keeps the 5,5 it already has and drops 0,0, then closes by repeating its first point.
    const Row rows[] = {
        {"closed triangle of marked lines",
         [](Tools& t) {
             t.line(0, 0, 100, 0);
             t.line(100, 0, 50, 80);
             t.line(50, 80, 5, 5);
         },
         // The chain starts at the start point nearest the centre.
         {"polygon 50,80 5,5 100,0 50,80"}},
        {"two joined lines: a polyline of three",
         [](Tools& t) {
             t.line(0, 0, 100, 0, false);
             t.line(100, 0, 100, 100, false);
             // The distant line joins nothing, but it brings the count to three, the fewest the
             // tool works on.
             t.line(500, 500, 600, 600, false);
         },
         {"line 500,500 600,600", "polyline 0,0 100,0 100,100"}},
        {"different colours never join",
         [](Tools& t) {
             // The first and third lines share a colour but no end point, and the middle line that
             // touches both has another colour, so no pair can join.
             t.line(0, 0, 100, 0, false, 255);
             t.line(100, 0, 100, 100, false);
             t.line(100, 100, 0, 100, false, 255);
         },
         {"line 0,0 100,0", "line 100,0 100,100", "line 100,100 0,100"}},
        {"an end 10 off in x and y still joins at scale 100",
         [](Tools& t) {
             t.line(0, 0, 100, 0, false);
             t.line(110, 10, 200, 10, false);
             // The start is at y 20.001, which is 10.001 from the end 200,10 and just outside the
             // limit. In the joint before it, 100,0 stays and 110,10 is dropped.
             t.line(200, 10.001 + 10, 300, 300, false);
         },
         {"line 200,20.001 300,300", "polyline 0,0 100,0 200,10"}},
    };
    for (const Row& r : rows) {
        Tools t;
        r.draw(t);
        t.send({"ToolLineToPoly"});
        EXPECT_EQ(t.dump(), r.after) << r.name;
        // The flag is set even for the row where no lines were joined.
        EXPECT_TRUE(t.root->SaveCheck()) << r.name;
    }
    Tools few;
    few.line(0, 0, 100, 0);
    few.line(100, 0, 100, 100);
    const Lines before = few.dump();
    few.send({"ToolLineToPoly"});
    EXPECT_EQ(few.dump(), before) << "fewer than three lines: nothing happens";
}

TEST(LineClean, RoundingByScaleClearsMarks)
{
    Tools t;
    t.line(12.3456, -0.004, 7.777, 3, true);
    // Inserted after mark mode went back to 0, so this rectangle is unmarked, and it is rounded
    // all the same.
    t.db().gfSetRect(FidRect, P(0.126, 0.5), P(1.999, 0.5), P(1.999, 2.2222), P(0.126, 2.2222));
    t.send({"ToolRoundingByScale"});
    // Values go down to the next hundredth, not to the nearest: 7.777 gives 7.77 and -0.004 gives
    // -0.01. The line was drawn marked and comes back without its star.
    EXPECT_EQ(t.dump(), (Lines{"line 12.34,-0.01 7.77,3", "rect 0.12,0.5 1.99,0.5 1.99,2.22 0.12,2.22"}));
}

TEST(LineClean, DuplicateRemoval)
{
    struct Row
    {
        const char* name;
        short scale;
        std::function<void(Tools&)> draw;
        Lines after;
    };
    const Row rows[] = {
        {"equal lines: the first collected goes", 1,
         [](Tools& t) {
             t.line(0, 0, 10, 0);
             t.line(0, 0, 10, 0);
         },
         {"line 0,0 10,0"}},
        {"horizontal overlap merges", 1,
         [](Tools& t) {
             t.line(0, 0, 10, 0);
             // The merged line spans x 0 to 20 and takes its y of 0.05 from the second line.
             t.line(5, 0.05, 20, 0.05);
         },
         {"line 0,0.05 20,0.05"}},
        {"vertical overlap merges", 1,
         [](Tools& t) {
             t.line(0, 0, 0, 10);
             t.line(0.05, 5, 0.08, 20);
         },
         {"line 0.05,0 0.08,20"}},
        {"rising overlap merges", 1,
         [](Tools& t) {
             t.line(0, 0, 10, 10);
             t.line(5, 5, 20, 20);
         },
         {"line 0,0 20,20"}},
        // Falling lines used to come back rising (from the lower left).
        {"falling overlap merges falling", 1,
         [](Tools& t) {
             t.line(0, 10, 10, 0);
             // Both lines lie on y = 10 - x. Joining the lowest x with the lowest y would give
             // 0,-10 to 20,10, so the direction has to be kept when the ends are chosen.
             t.line(5, 5, 20, -10);
         },
         {"line 0,10 20,-10"}},
        {"a rising and a falling line are no pair", 1,
         [](Tools& t) {
             t.line(0, 0, 10, 10);
             // Both lines fill the same box from 0,0 to 10,10, so comparing extents alone would
             // take them for duplicates.
             t.line(0, 10, 10, 0);
         },
         {"line* 0,0 10,10", "line* 0,10 10,0"}},
        // The extent alone used to delete a line that merely crosses the
        // other's box.
        {"a crossing line inside the extent stays", 100,
         [](Tools& t) {
             t.line(0, 0, 1000, 1000);
             // The box 400 to 600 lies inside the other line's box, but the two lines meet at
             // 500,500 only.
             t.line(400, 600, 600, 400);
         },
         {"line 0,0 1000,1000", "line 400,600 600,400"}},
        {"a line on a rectangle's edge goes", 1,
         [](Tools& t) {
             t.line(2, 0.05, 8, 0.05);
             // A second marked line is needed for the tool to run at all, as the last check of
             // this test shows; the rectangle is unmarked and does not count.
             t.line(50, 50, 60, 50);
             t.db().gfSetRect(FidRect, P(0, 0), P(10, 0), P(10, 5), P(0, 5));
         },
         {"line 50,50 60,50", "rect 0,0 10,0 10,5 0,5"}},
        {"shorter than the tolerance both ways: kept", 100,
         [](Tools& t) {
             t.line(0, 0, 5, 5);
             // Equal lines of 5 by 5 are under the limit at scale 100, so this pair stays, while
             // the equal pair in the first row loses one line at scale 1.
             t.line(0, 0, 5, 5);
         },
         {"line 0,0 5,5", "line 0,0 5,5"}},
    };
    for (const Row& r : rows) {
        Tools t;
        t.scale(r.scale);
        r.draw(t);
        t.send({"ToolSummaryOfRepetitionLine"});
        Lines got = t.dump();
        // Marks are cleared by the run; a kept pair shows none.
        for (std::string& l : got)
            if (l.rfind("line* ", 0) == 0)
                l = "line " + l.substr(6);
        // The star is removed from both sides, so these rows compare coordinates, and a star in a
        // row's expected text has no effect.
        Lines want = r.after;
        for (std::string& l : want)
            if (l.rfind("line* ", 0) == 0)
                l = "line " + l.substr(6);
        EXPECT_EQ(got, want) << r.name;
    }
    Tools one;
    one.line(0, 0, 10, 0);
    // The same line again but unmarked, which leaves one marked line. The dump is compared with
    // its star here, so the mark must survive as well.
    one.line(0, 0, 10, 0, false);
    one.send({"ToolSummaryOfRepetitionLine"});
    EXPECT_EQ(one.dump(), (Lines{"line* 0,0 10,0", "line 0,0 10,0"})) << "one marked line: nothing happens";
}

TEST(ToolGroup, BatchRunReshapesMarkedFigures)
{
    Tools t;
    t.db().gsSetMarkMode(1);
    t.db().gfSetRect(FidRect, P(0, 0), P(30, 0), P(30, 10), P(0, 10));
    t.db().gfSetRect(FidRect, P(100, 100), P(120, 100), P(120, 140), P(100, 140));
    t.db().gsSetMarkMode(0);
    t.db().gfSetRect(FidRect, P(500, 500), P(520, 500), P(520, 540), P(500, 540));
    // With both sizes at 0 the second marked rectangle ends up 30 by 10 like the first, measured
    // from its own first corner 100,100. The unmarked third one keeps its 20 by 40.
    t.tool().gfEditDataBaseRun(-1, "", "", "", 0, 0, false, 0, 0, -1, 1, 0, 0);
    EXPECT_EQ(t.dump(), (Lines{"rect 0,0 30,0 30,10 0,10", "rect 100,100 130,100 130,110 100,110",
                               "rect 500,500 520,500 520,540 500,540"}));
    // A width of 50 replaces the 30, and the 0 after it leaves the height at 10, so the corners
    // run from 100,100 to 150,110.
    t.tool().gfEditDataBaseRun(-1, "", "", "", 0, 0, false, 0, 0, -1, 1, 50, 0);
    EXPECT_EQ(t.dump()[1], "rect 100,100 150,100 150,110 100,110");
}

TEST(ToolGroup, BatchRunRewritesReferenceTexts)
{
    struct Row
    {
        const char* search;
        // A font scale of 0 leaves its field empty, and an arrange of -1 is written as 0: "3"
        // becomes "3,,,0", but with 2 and 1 it becomes "3,,2,1".
        long fontScale, arrange;
        const char* expected;
    };
    const Row rows[] = {
        {"3", 0, -1, "3,,,0"},
        {"3", 2, 1, "3,,2,1"},
        {"5", 2, 1, "5,,,0"}, // type 5 takes neither
        {"5", 0, -1, "5,,,0"},
    };
    for (const Row& r : rows) {
        Tools t;
        t.db().gsSetMarkMode(1);
        std::array<cadstore::TextIn, 6> texts{};
        const char* values[6] = {"DhMD.mdb", "T", "F", r.search, "2", "3"};
        // The row's search text goes in at index 3; the "2" and "3" behind it are the column and
        // row numbers that the run moves on.
        for (int i = 0; i < 6; ++i)
            texts[static_cast<std::size_t>(i)].text = values[i];
        t.db().gfSetDataBaseData(FidDataBase, texts, P(0, 0), P(30, 0), P(30, 10), P(0, 10));
        t.db().gsSetMarkMode(0);
        // The 1 and 2 are added to column and row, so "2" and "3" become "3" and "5" in the result
        // below.
        t.tool().gfEditDataBaseRun(-1, "", "", "", 1, 2, false, 0, r.fontScale, r.arrange, 0, 0, 0);
        struct Texts : cadstore::CallbackReceiver
        {
            std::vector<std::string> got;
            void CB_DataBaseFile(bool&, long, long, long, long, short, const std::string& a, const std::string& b,
                                 const std::string& c, const std::string& s, const std::string& clm,
                                 const std::string& row, double, double, double, double, double, double, double,
                                 double) override
            {
                // A later figure would overwrite this one, which is enough because the drawing
                // holds a single reference.
                got = {a, b, c, s, clm, row};
            }
        } texts2;
        t.root->setSetCallBackClass(&texts2);
        t.root->gsRequestFigureAll(cadapi::CbObject);
        EXPECT_EQ(texts2.got, (Lines{"DhMD.mdb", "T", "F", r.expected, "3", "5"})) << r.search;
    }
}
