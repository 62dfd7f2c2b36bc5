// The thumbnail reader over whole files: sections, blocks, fitting, line ends
// and the failure results.

#include <gtest/gtest.h>

#include <dirent.h>

#include "TestSupport.h"
#include "dxfthumb/modDXFObtain.h"
#include "vb/Error.h"

using namespace testing_dxf;
using dxfthumb::RecordingPicture;
using modDXFObtain::gsViewDXFFile;

namespace {

const std::string MsgRead = "ＤＸＦファイル読み込み時にエラーが発生しました。処理を中断します。";
const std::string MsgOpen = "ＤＸＦファイルが開けません。処理を中断します。";

// Runs the reader twice, as the tile does, so the primitives are drawn in the
// fitted scale.
modDXFObtain::ViewResult viewFitted(const std::string& path, RecordingPicture& pic)
{
    auto first = gsViewDXFFile(path, pic);
    if (!first.opened)
        return first;
    pic.Cls();
    auto second = gsViewDXFFile(path, pic);
    return first.status ? first : second;
}

struct Window
{
    double cx, halfW, cy, halfH;
};

void expectWindow(const RecordingPicture& pic, const Window& w, double tol = 1e-6)
{
    EXPECT_NEAR(pic.ScaleLeft() + pic.ScaleWidth() / 2, w.cx, tol);
    EXPECT_NEAR(pic.ScaleWidth() / 2, w.halfW, tol);
    EXPECT_NEAR(pic.ScaleTop() + pic.ScaleHeight() / 2, w.cy, tol);
    EXPECT_NEAR(pic.ScaleHeight() / 2, w.halfH, tol);
}

int openDescriptors()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

TEST(Reader, FittingWindow)
{
    struct Row { const char* name; std::string bytes; Window window; };
    const std::vector<Row> rows = {
        // Nothing drawn: the default sheet of 297 by 210 with margins.
        {"empty file", "", {148.5, 163.35, 105, 122.5125}},
        {"sections without entities",
         dxfText({{"0", "SECTION"}, {"2", "HEADER"}, {"9", "$EXTMIN"}, {"10", "-500"},
                  {"20", "-500"}, {"0", "ENDSEC"}, {"0", "EOF"}}),
         {148.5, 163.35, 105, 122.5125}},
        // A zero width is taken as 1, which moves the centre to x 5.5.
        {"vertical line",
         dxfText(entitiesSection({{"0", "LINE"}, {"10", "5"}, {"20", "0"}, {"11", "5"}, {"21", "10"}})),
         {5.5, 11.0 / 0.75 / 2, 5, 5.5}},
        {"wide drawing",
         dxfText(entitiesSection({{"0", "LINE"}, {"10", "0"}, {"20", "0"}, {"11", "100"}, {"21", "10"}})),
         {50, 55, 5, 55 * 0.75}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Folder dir;
        MessageLog log;
        RecordingPicture pic;
        auto r = viewFitted(dir.write("a.dxf", row.bytes), pic);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(log.messages.empty());
        expectWindow(pic, row.window);
    }
}

TEST(Reader, TopLevelAndKeywords)
{
    Folder dir;
    MessageLog log;
    RecordingPicture pic;
    // "ENTITIES" under any group code starts the reader; a group code with
    // leading blanks reads as its number; a keyword with a trailing blank is
    // no keyword, so the LINE below is not ended by "ENDSEC ".
    const std::string bytes = dxfText({{"999", "ENTITIES"}, {"   0", "LINE"}, {"10", "0"},
                                       {"20", "0"}, {"11", "10"}, {"21", "0"}, {"0", "ENDSEC "},
                                       {"0", "POINT"}, {"10", "3"}, {"20", "4"}, {"0", "ENDSEC"}});
    auto r = viewFitted(dir.write("k.dxf", bytes), pic);
    EXPECT_EQ(r.status, 0);
    auto lines = drawingLines(pic);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(hasLine(lines, 0, 0, 10, 0));
    ASSERT_EQ(pic.primitives().size(), 2u);
    EXPECT_TRUE(log.messages.empty());
}

TEST(Reader, ReadErrorBetweenSections)
{
    Folder dir;
    MessageLog log;
    RecordingPicture pic;
    // The file ends right after a group code line at the top level.
    const std::string bytes =
        dxfText(entitiesSection({{"0", "LINE"}, {"10", "1"}, {"20", "1"}, {"11", "3"}, {"21", "1"}}))
        + "  0\r\n";
    auto r = gsViewDXFFile(dir.write("e.dxf", bytes), pic);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].text, MsgRead);
    EXPECT_EQ(log.messages[0].title, "DXF CLOSE");
    EXPECT_EQ(log.messages[0].icon, modDXFMain::MessageIcon::Exclamation);
    // Fitted to what was drawn: x 1..3 around 2.
    EXPECT_NEAR(pic.ScaleLeft() + pic.ScaleWidth() / 2, 2, 1e-9);
}

TEST(Reader, FailuresReturnTheirNumberAndCloseTheFile)
{
    struct Row { const char* name; std::string bytes; long status; size_t lines; };
    const Pairs goodLine = {{"0", "LINE"}, {"10", "0"}, {"20", "0"}, {"11", "1"}, {"21", "1"}};
    auto withTail = [&](const Pairs& tail) {
        Pairs p = {{"0", "SECTION"}, {"2", "ENTITIES"}};
        p.insert(p.end(), goodLine.begin(), goodLine.end());
        p.push_back({"0", "SEQEND"}); // ends the LINE, so it is drawn
        p.insert(p.end(), tail.begin(), tail.end());
        return dxfText(p);
    };
    const std::vector<Row> rows = {
        {"code line not a number", withTail({{"X", "1"}}), vb::ErrTypeMismatch, 1},
        {"file ends inside a section", withTail({}), vb::ErrTypeMismatch, 1},
        {"file ends after a code inside a section", withTail({}) + "0\r\n", vb::ErrTypeMismatch, 1},
        // The second LINE lacks its end point: the pending LINE is drawn, then
        // the broken one ends the read.
        {"line without its end",
         withTail({{"0", "LINE"}, {"10", "5"}, {"20", "5"}, {"0", "ENDSEC"}}), vb::ErrSubscript, 1},
        {"insert without its point", withTail({{"0", "INSERT"}, {"2", "B"}, {"0", "ENDSEC"}}),
         vb::ErrSubscript, 1},
        {"group code out of range", withTail({{"99999999999", "1"}}), vb::ErrTypeMismatch, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Folder dir;
        MessageLog log;
        RecordingPicture pic;
        const int fds = openDescriptors();
        auto r = viewFitted(dir.write("f.dxf", row.bytes), pic);
        EXPECT_EQ(r.status, row.status);
        EXPECT_TRUE(r.opened);
        EXPECT_EQ(openDescriptors(), fds);
        EXPECT_TRUE(log.messages.empty());
        // What was read is drawn in a window fitted to it.
        auto lines = drawingLines(pic);
        EXPECT_EQ(lines.size(), row.lines);
        EXPECT_TRUE(hasLine(lines, 0, 0, 1, 1));
        EXPECT_NEAR(pic.ScaleLeft() + pic.ScaleWidth() / 2, 0.5, 1e-9);
    }
}

TEST(Reader, FileThatCannotBeOpened)
{
    MessageLog log;
    RecordingPicture pic;
    const double left = pic.ScaleLeft(), width = pic.ScaleWidth();
    auto r = gsViewDXFFile("/nonexistent/folder/plan.dxf", pic);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.status, vb::ErrFileNotFound);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].text, MsgOpen);
    EXPECT_EQ(log.messages[0].title, "DXF OPEN");
    EXPECT_EQ(log.messages[0].icon, modDXFMain::MessageIcon::Error);
    EXPECT_TRUE(pic.primitives().empty());
    EXPECT_EQ(pic.ScaleLeft(), left); // not fitted
    EXPECT_EQ(pic.ScaleWidth(), width);
}

Pairs blocksSection()
{
    return {{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"2", "B"}, {"10", "0"},
            {"20", "0"}, {"0", "LINE"}, {"10", "0"}, {"20", "0"}, {"11", "2"}, {"21", "0"},
            {"0", "ENDBLK"}, {"0", "ENDSEC"}};
}

Pairs insertEntities()
{
    return {{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "INSERT"}, {"2", "B"}, {"10", "10"},
            {"20", "10"}, {"0", "ENDSEC"}};
}

TEST(Reader, BlocksMustComeBeforeTheirReferences)
{
    Folder dir;
    MessageLog log;
    auto concat = [](Pairs a, const Pairs& b) {
        a.insert(a.end(), b.begin(), b.end());
        a.push_back({"0", "EOF"});
        return a;
    };
    const std::string before = dir.write("before.dxf", dxfText(concat(blocksSection(), insertEntities())));
    const std::string after = dir.write("after.dxf", dxfText(concat(insertEntities(), blocksSection())));

    RecordingPicture pic;
    ASSERT_EQ(viewFitted(before, pic).status, 0);
    EXPECT_TRUE(hasLine(drawingLines(pic), 10, 10, 12, 10));

    // Read right after a file that had the block: still nothing.
    RecordingPicture pic2;
    ASSERT_EQ(viewFitted(after, pic2).status, 0);
    EXPECT_TRUE(pic2.primitives().empty());
}

TEST(Reader, PolylineWithoutItsOwnPoint)
{
    Folder dir;
    RecordingPicture pic;
    // The first vertex becomes point 1 and is skipped.
    const std::string bytes = dxfText(entitiesSection({
        {"0", "POLYLINE"}, {"66", "1"}, {"0", "VERTEX"}, {"10", "0"}, {"20", "0"},
        {"0", "VERTEX"}, {"10", "10"}, {"20", "0"}, {"0", "VERTEX"}, {"10", "10"}, {"20", "10"},
        {"0", "SEQEND"}}));
    ASSERT_EQ(viewFitted(dir.write("p.dxf", bytes), pic).status, 0);
    auto lines = drawingLines(pic);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(hasLine(lines, 10, 0, 10, 10));
}

// What the fixture script draws, checked on both releases.
TEST(Reader, EzdxfFixtures)
{
    for (const char* name : {"r12_drawing.dxf", "r2000_drawing.dxf"}) {
        SCOPED_TRACE(name);
        MessageLog log;
        RecordingPicture pic;
        ASSERT_EQ(viewFitted(fixture(name), pic).status, 0);
        EXPECT_TRUE(log.messages.empty());
        const auto lines = drawingLines(pic);
        const bool r12 = std::string(name).rfind("r12", 0) == 0;

        // LINE, drawn dashed.
        EXPECT_TRUE(hasLine(lines, 0, 0, 100, 50));
        bool dashed = false;
        for (const auto& p : pic.primitives())
            dashed = dashed || (p.style == 1 && near(p.x1, 0) && near(p.x2, 100));
        EXPECT_TRUE(dashed);
        // CIRCLE radius 10 at (50, 50): its 0 and 5 degree points.
        EXPECT_TRUE(hasLine(lines, 60, 50, 50 + 10 * std::cos(5 * M_PI / 180),
                            50 + 10 * std::sin(5 * M_PI / 180), 1e-9));
        // ARC of radius 20 at (150, 50) from 0 to 90 degrees: ends at its top.
        EXPECT_TRUE(hasLine(lines, 150 + 20 * std::cos(85 * M_PI / 180),
                            50 + 20 * std::sin(85 * M_PI / 180), 150, 70, 1e-9));
        // POINT
        bool point = false;
        const double flip = 2 * pic.ScaleTop() + pic.ScaleHeight();
        for (const auto& p : pic.primitives())
            point = point || (p.kind == RecordingPicture::Primitive::Point && near(p.x1, 200)
                              && near(flip - p.y1, 100));
        EXPECT_TRUE(point);
        // TEXT "ABC" of height 2.5 at (10, 120): its box.
        EXPECT_TRUE(hasLine(lines, 10, 120, 17.5, 120));
        EXPECT_TRUE(hasLine(lines, 17.5, 122.5, 10, 122.5));
        // Open polyline: two lines, never back to its start.
        EXPECT_TRUE(hasLine(lines, 0, 150, 20, 160));
        EXPECT_TRUE(hasLine(lines, 20, 160, 40, 150));
        EXPECT_FALSE(hasLine(lines, 40, 150, 0, 150));
        // Closed polyline: the closing side is drawn for LWPOLYLINE (flags 1).
        // A release 12 POLYLINE takes the flags of its last vertex, which ezdxf
        // writes as 0, so it stays open there.
        EXPECT_TRUE(hasLine(lines, 60, 150, 80, 150));
        EXPECT_TRUE(hasLine(lines, 80, 170, 60, 170));
        EXPECT_EQ(hasLine(lines, 60, 170, 60, 150), !r12);
        // INSERT of MARK (base 5,5) at (300, 0) turned 90 degrees: its line
        // (5,5)-(15,5) stands up from the insertion point; its circle centre
        // (10,10) lands at (295, 5); the nested INNER draws nothing.
        EXPECT_TRUE(hasLine(lines, 300, 0, 300, 10, 1e-6));
        EXPECT_TRUE(hasLine(lines, 297, 5, 295 + 2 * std::cos(5 * M_PI / 180),
                            5 + 2 * std::sin(5 * M_PI / 180), 1e-6));
        EXPECT_FALSE(hasLine(lines, 300, 0, 301, 1, 1e-3));
        if (!r12) {
            // ELLIPSE at (250, 50), major axis (0, 30), ratio 0.5: upright.
            EXPECT_TRUE(hasLine(lines, 250, 80, 250 - 15 * std::sin(5 * M_PI / 180),
                                50 + 30 * std::cos(5 * M_PI / 180), 1e-6));
        }
        // The window holds everything drawn: x -9.x .. 310.x from the circle
        // and the insert, y from 0 to the polylines' 170.
        EXPECT_LT(pic.ScaleLeft(), 0);
        EXPECT_GT(pic.ScaleLeft() + pic.ScaleWidth(), 300);
        EXPECT_LT(pic.ScaleTop(), 0);
        EXPECT_GT(pic.ScaleTop() + pic.ScaleHeight(), 170);
    }
}

std::string withLineEnds(std::string bytes, const std::string& eol)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        if (bytes[i] == '\n' || bytes[i] == '\r')
            out += eol;
        else
            out += bytes[i];
    }
    return out;
}

// Files written on Linux end lines with LF alone; they read like CR LF files.
TEST(Reader, LineEndsDoNotChangeTheDrawing)
{
    for (const char* name : {"r12_drawing.dxf", "r2000_drawing.dxf"}) {
        SCOPED_TRACE(name);
        const std::string original = readFile(fixture(name));
        std::vector<std::vector<Seg>> results;
        for (const std::string eol : {"\r\n", "\n", "\r"}) {
            Folder dir;
            MessageLog log;
            RecordingPicture pic;
            ASSERT_EQ(viewFitted(dir.write("x.dxf", withLineEnds(original, eol)), pic).status, 0);
            EXPECT_TRUE(log.messages.empty());
            results.push_back(drawingLines(pic));
        }
        ASSERT_GT(results[0].size(), 100u);
        for (size_t k = 1; k < results.size(); ++k) {
            ASSERT_EQ(results[k].size(), results[0].size());
            for (size_t i = 0; i < results[0].size(); ++i)
                ASSERT_TRUE(hasLine({results[k][i]}, results[0][i].x1, results[0][i].y1,
                                    results[0][i].x2, results[0][i].y2, 0));
        }
    }
}

} // namespace
