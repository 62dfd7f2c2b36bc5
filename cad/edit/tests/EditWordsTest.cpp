// The Edit group's words sent as the host sends them: captions, what each
// word does to the marked figures (canonical store dump), the messages of
// an edit with nothing marked, and bad words.

#include "EditDrawing.h"

#include "api/Input.h"
#include "edit/clsEditFigure.h"
#include "edit/clsEditMove.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditDrawing;

std::string sortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at + 1));
        at = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines)
        out += l;
    return out;
}

struct CaptionRow
{
    const char* word;
    const char* caption;
};

TEST(EditWords, Captions)
{
    EditDrawing d;
    const CaptionRow rows[] = {
        {"EditUndo", "アンドゥー"},
        {"EditRedo", "リドゥー"},
        {"EditUndoGetCount", "アンドゥーバッファー・カウント"},
        {"EditPasteGetCount", "ペーストバッファー・カウント"},
        {"EditCut", "カット"},
        {"EdittCopy", "コピー"},
        {"EditCopy", ""}, // only the word with two t's copies
        {"EditPaste", "ペースト"},
        {"EditAllCopyToClipBord", "全クリップボードへ転送"},
        {"EditDelete", "削除"},
        {"EditString", "文字編集"},
        {"EditKey", "キー編集"},
        {"EditGroupPack", "グループ化"},
        {"EditGroupUnPack", "グループ解除"},
        {"EditMovePos", "位置移動"},
        {"EditMovePosRun", ""},
        {"EditMovePaperCenter", "紙中心移動"},
        {"EditMoveDialog", "数値指定移動"},
        {"EditMoveSomewhere", ""},
        {"EditScalePos", "ｽｹｰﾙ位置指定"},
        {"EditScaleC", "ｽｹｰﾙ中心基点"},
        {"EditScaleRightCenter", "ｽｹｰﾙ右中基点"},
        {"EditScaleLB", "ｽｹｰﾙ左下基点"},
        {"EditScaleSet", "ｽｹｰﾙ"},
        {"EditScaleLeftTopRun", "ｽｹｰﾙ"},
        {"EditScaleDialog", "数値指定ｽｹｰﾙ"},
        {"EditScaleRate", ""},
        {"EditMirrorLR", "反転"},
        {"EditMirrorUD", "反転"},
        {"EditRotatePos", "位置指定回転"},
        {"EditRotateL90Run", "左90度回転"},
        {"EditRotateR90", "右90度回転"},
        {"EditRotate180", "180度回転"},
        {"EditRotatePosRun", "回転"},
        {"EditRotateDialog", "数値指定回転"},
        {"EditLiningGridCenter", "整列"},
        {"EditLiningRightDown", "整列"},
        {"EditPointPos", ""},
    };
    d.layer(1);
    const long line = d.line(0, 0, 10, 0);
    d.mark({line});
    const std::string before = d.dump();
    for (const CaptionRow& r : rows)
        EXPECT_EQ(d.root->gfGetCommandName(r.word), r.caption) << r.word;
    // Asking a caption runs nothing.
    EXPECT_EQ(d.dump(), before);
    EXPECT_TRUE(d.ui.shown.empty());
}

// Line, text and dimension marked (range X 0..100, Y -10..50, centre
// (50, 20)); the arc on layer 1 stays unmarked and must not move.
struct EditRow
{
    const char* name;
    std::vector<std::string> words;
    const char* expected;
};

TEST(EditWords, EditsOfMarkedFigures)
{
    const char* arc = "L1 A 1515 2011:50,80 2013:60,80 2014:50,85 2015:0,90\n";
    const EditRow rows[] = {
        {"mirror left-right", {"EditMirrorLR"},
         "L1 A 1002 1002:100,0 1005:0,50\n"
         "L2 B 2001 3002:100,0 3004:92,0 3004:92,5 3005:100,5\n"
         "L2 B 3001 1002:100,-10 1005:0,-10 4001:0,1 4002:0,0\n"},
        {"mirror up-down", {"EditMirrorUD"},
         "L1 A 1002 1002:0,40 1005:100,-10\n"
         "L2 B 2001 3002:0,40 3004:8,40 3004:8,35 3005:0,35\n"
         "L2 B 3001 1002:0,50 1005:100,50 4001:0,1 4002:0,0\n"},
        {"left 90", {"EditRotateL90"},
         "L1 A 1002 1002:70,-30 1005:20,70\n"
         "L2 B 2001 3002:70,-30 3004:70,-22 3004:65,-22 3005:65,-30\n"
         "L2 B 3001 1002:80,-30 1005:80,70 4001:0,1 4002:0,0\n"},
        {"half by percentage", {"EditScaleRate", "50"},
         "L1 A 1002 1002:25,10 1005:75,35\n"
         "L2 B 2001 3002:25,10 3004:29,10 3004:29,12.5 3005:25,12.5\n"
         "L2 B 3001 1002:25,5 1005:75,5 4001:0,1 4002:0,0\n"},
        {"align right", {"EditLiningRight"},
         "L1 A 1002 1002:0,0 1005:100,50\n"
         "L2 B 2001 3002:92,0 3004:100,0 3004:100,5 3005:92,5\n"
         "L2 B 3001 1002:0,-10 1005:100,-10 4001:0,1 4002:0,0\n"},
        {"align top", {"EditLiningTop"},
         "L1 A 1002 1002:0,0 1005:100,50\n"
         "L2 B 2001 3002:0,45 3004:8,45 3004:8,50 3005:0,50\n"
         "L2 B 3001 1002:0,50 1005:100,50 4001:0,1 4002:0,0\n"},
        // Each figure's own top-left corner goes onto the grid of pitch 3.
        {"align to grid, top left", {"EditLiningGridLeftUp"},
         "L1 A 1002 1002:0,1 1005:100,51\n"
         "L2 B 2001 3002:0,1 3004:8,1 3004:8,6 3005:0,6\n"
         "L2 B 3001 1002:0,-9 1005:100,-9 4001:0,1 4002:0,0\n"},
        {"second point of each", {"EditPointPos", "2", "7", "8"},
         "L1 A 1002 1002:0,0 1005:7,8\n"
         "L2 B 2001 3002:0,0 3004:7,8 3004:8,5 3005:0,5\n"
         "L2 B 3001 1002:0,-10 1005:7,8 4001:0,1 4002:0,0\n"},
        // The paper (A4 across at 1:100) is centred at (14850, 10500).
        {"to the paper's centre", {"EditMovePaperCenter"},
         "L1 A 1002 1002:14800,10480 1005:14900,10530\n"
         "L2 B 2001 3002:14800,10480 3004:14808,10480 3004:14808,10485 3005:14800,10485\n"
         "L2 B 3001 1002:14800,10470 1005:14900,10470 4001:0,1 4002:0,0\n"},
    };
    for (const EditRow& r : rows) {
        EditDrawing d;
        d.root->clsConvert()->setDblGridX(3);
        d.root->clsConvert()->setDblGridY(3);
        d.layer(1);
        const long line = d.line(0, 0, 100, 50, "A");
        d.arc(50, 80, 10, 5, 0, 0, 90, "A");
        d.layer(2);
        const long text = d.text(0, 0, 8, 5, "B");
        const long dim = d.dimension(0, -10, 100, -10, "B");
        d.mark({line, text, dim});
        d.root->setSaveCheck(false);
        d.send(r.words);
        EXPECT_EQ(d.dump(), sortedLines(std::string(arc) + r.expected)) << r.name;
        EXPECT_TRUE(d.root->SaveCheck()) << r.name;
        EXPECT_TRUE(d.ui.shown.empty()) << r.name << ": " << (d.ui.shown.empty() ? "" : d.ui.shown[0]);
        EXPECT_EQ(d.root->processCount(), 0) << r.name;
    }
}

// The words that need marked figures say so and change nothing.
TEST(EditWords, NothingMarked)
{
    const std::vector<std::vector<std::string>> rows = {
        {"EditRotateL90"}, {"EditMirrorLR"}, {"EditScaleRate", "50"}, {"EditMovePaperCenter"}, {"EditLiningLeft"},
        {"EditScaleSet"}};
    for (const auto& words : rows) {
        EditDrawing d;
        d.layer(1);
        d.line(0, 0, 100, 50);
        const std::string before = d.dump();
        d.send(words);
        EXPECT_EQ(d.dump(), before) << words[0];
        ASSERT_EQ(d.ui.shown.size(), 1u) << words[0];
        EXPECT_EQ(d.ui.shown[0], "|図形が選択されていません") << words[0];
    }
    // A point move with nothing marked says nothing; an input of mode 403 does nothing.
    EditDrawing d;
    d.layer(1);
    d.line(0, 0, 100, 50);
    const std::string before = d.dump();
    d.send({"EditPointPos", "1", "5", "5"});
    d.root->commandOwner(cadapi::SlotEditFigure)->gsUserInputAppointment(403);
    EXPECT_EQ(d.dump(), before);
    EXPECT_TRUE(d.ui.shown.empty());
}

// Bad words: the router reports the failure once, the drawing stays.
TEST(EditWords, BadWords)
{
    struct Row
    {
        std::vector<std::string> words;
        long result;
        bool reported;
    };
    const Row rows[] = {
        {{"EditScaleRate", "abc"}, -1, true},
        {{"EditPointPos", "1", "5"}, -1, true},
        {{"EditPointPos", "1"}, -1, false}, // two words: not a word of the group
        {{"EditPointPos", "7000000", "5", "5"}, -1, true},
    };
    for (const Row& r : rows) {
        EditDrawing d;
        d.layer(1);
        d.mark({d.line(0, 0, 100, 50)});
        const std::string before = d.dump();
        EXPECT_EQ(d.send(r.words), r.result) << r.words[0] << " " << r.words[1];
        EXPECT_EQ(d.dump(), before) << r.words[1];
        if (r.reported) {
            ASSERT_EQ(d.ui.shown.size(), 1u) << r.words[1];
            EXPECT_EQ(d.ui.shown[0].rfind("QXCADエラー処理|", 0), 0u) << d.ui.shown[0];
        } else {
            EXPECT_TRUE(d.ui.shown.empty()) << r.words[1];
        }
        EXPECT_EQ(d.root->processCount(), 0);
    }
}

// Words that wait for points arm the Edit group's input with its rubber
// band and pointer; immediate words arm nothing.
TEST(EditWords, InputModesAndPointers)
{
    struct Row
    {
        const char* word;
        short subMode, band;
        long pointer;
    };
    const Row rows[] = {
        {"EditMovePos", 102, 204, 3101},   {"EditRotatePos", 205, 211, 3201}, {"EditScaleC", 402, 222, 3301},
        {"EditScaleLB", 412, 223, 6},      {"EditScaleRB", 413, 224, 8},      {"EditScaleLT", 414, 225, 8},
        {"EditScaleRT", 415, 226, 6},      {"EditScaleCT", 416, 227, 7},      {"EditScaleCB", 417, 228, 7},
        {"EditScaleLC", 418, 229, 9},      {"EditScaleRightCenter", 419, 230, 9},
        {"EditScalePos", 403, -1, 0},
    };
    for (const Row& r : rows) {
        EditDrawing d;
        EXPECT_EQ(d.send({r.word}), 0) << r.word;
        EXPECT_EQ(d.root->intInputmode(), 3) << r.word;
        EXPECT_EQ(d.root->intSubMode(3), r.subMode) << r.word;
        EXPECT_EQ(d.root->clsInput()->intRbType(), r.band) << r.word;
        EXPECT_EQ(d.root->clsInput()->MouseType(), r.pointer) << r.word;
    }
}

// "EditKey" gives the marked figures the current key and nothing else;
// the owner's attribute copy takes the current attributes as they are.
TEST(EditWords, KeyAndAttributeCopy)
{
    EditDrawing d;
    d.layer(1);
    const long a = d.line(0, 0, 10, 0, "old");
    d.line(0, 5, 10, 5, "old");
    d.mark({a});
    d.root->clsAtribute()->setFigureKey("新");
    EXPECT_EQ(d.send({"EditKey"}), 0);
    EXPECT_EQ(d.dump(), "L1 old 1002 1002:0,5 1005:10,5\nL1 新 1002 1002:0,0 1005:10,0\n");

    auto* owner = dynamic_cast<cadedit::clsEditFigure*>(d.root->commandOwner(cadapi::SlotEditFigure));
    cadapi::Atribute* at = d.root->clsAtribute();
    at->setPaintForeColor(0x123456);
    at->setPaintStyle(3);
    owner->gsSetCuurentAtributeToMe();
    EXPECT_EQ(owner->PaintForeColor(), 0x123456);
    EXPECT_EQ(owner->PaintStyle(), 3);
    EXPECT_EQ(owner->LineWidth(), at->LineWidth());
    EXPECT_EQ(owner->FontName(), at->FontName());
    EXPECT_EQ(owner->Dimension_dOut(), at->Dimension_dOut());
}

// A move typed as a number keeps its double precision far from the origin.
TEST(EditWords, TypedMoveKeepsDoublePrecision)
{
    EditDrawing d;
    d.layer(1);
    const long line = d.line(100000, 0, 100010, 0);
    d.mark({line});
    auto* owner = dynamic_cast<cadedit::clsEditFigure*>(d.root->commandOwner(cadapi::SlotEditFigure));
    ASSERT_NE(owner, nullptr);
    owner->clsEditMove()->gsRunMarkFigureMove(100000, 0, 0.1, -0.2);
    const cadstore::clsNumber* p = d.db().Number(d.db().Figure(line)->N_Node);
    EXPECT_EQ(p->x, 100000 + 0.1);
    EXPECT_EQ(p->Y, -0.2);
}

// A move by the mouse: press at one point, release at another.
TEST(EditWords, MoveByMouse)
{
    EditDrawing d;
    d.root->setEditEnable(true);
    d.layer(1);
    d.mark({d.line(0, 0, 100, 50)});
    d.send({"EditMovePos"});
    EXPECT_EQ(d.root->clsInput()->MouseType(), 3101);
    EXPECT_EQ(d.root->clsInput()->intRbType(), 204);
    cadapi::ConvertService& cv = d.root->convert();
    // A quarter millimetre a pixel: the two points lie far more than a
    // click apart.
    d.root->clsConvert()->setDblWordPerDot(0.25);
    const auto click = [&](float x, double y) {
        d.root->clsInput()->gsMouseDown(1, 0, x, static_cast<float>(cv.gfChangePosY(y)));
        d.root->clsInput()->gsMouseUp(1, 0, x, static_cast<float>(cv.gfChangePosY(y)));
    };
    click(10, 10);
    EXPECT_EQ(d.dump(), "L1  1002 1002:0,0 1005:100,50\n") << "the first click only starts the move";
    click(30, 20);
    EXPECT_EQ(d.dump(), "L1  1002 1002:20,10 1005:120,60\n");
}

} // namespace
