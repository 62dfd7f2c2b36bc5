#include "files/DxfReader.h"
#include "files/DxfWriter.h"
#include "Ezdxf.h"

#include "dxf/Colour.h"

#include "store/clsDataBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace cadfiles;
using namespace cadstore;

namespace {

struct DxfOnly : FigureFileIO
{
    std::string bytes;
    long gfLoadOriginalMode(long, long, const StoreSet&, clsDataBase&, clsDataSet&) override { return 0; }
    long gfSaveOriginalMode(long, long, const StoreSet&) override { return 0; }
    void gsWriteDXFFile(long, long root, EngineRoot*, const StoreSet& stores) override
    {
        bytes = gfBuildDXF(stores, root, DxfDrawingScale{});
    }
};

struct Drawing
{
    DxfOnly files;
    clsDataBase db{DataBaseServices{nullptr, nullptr, &files}};

    std::string write()
    {
        EXPECT_EQ(db.gfSaveDXF(1, nullptr), 0);
        return files.bytes;
    }
};

class TempFile
{
public:
    explicit TempFile(const std::string& bytes)
        : m_path(std::filesystem::temp_directory_path() /
                 ("cadfiles_read_" + std::to_string(::getpid()) + "_" + std::to_string(++s_n) + ".dxf"))
    {
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~TempFile() { std::filesystem::remove(m_path); }
    std::string path() const { return m_path.string(); }

private:
    static inline int s_n = 0;
    std::filesystem::path m_path;
};

DxfReadResult read(const std::string& bytes, Drawing& into)
{
    TempFile f(bytes);
    return gfReadDXFFile(f.path(), into.db);
}

// Pairs joined with the given line end.
std::string dxfText(std::initializer_list<const char*> lines, const char* end = "\r\n")
{
    std::string s;
    for (const char* l : lines) {
        s += l;
        s += end;
    }
    return s;
}

std::string entitiesFile(const std::string& entities, const std::string& blocks = "")
{
    return dxfText({"  0", "SECTION", "  2", "BLOCKS"}) + blocks + dxfText({"  0", "ENDSEC"}) +
           dxfText({"  0", "SECTION", "  2", "ENTITIES"}) + entities + dxfText({"  0", "ENDSEC", "  0", "EOF"});
}

// Kinds and point counts of the figures, in the order they were made (a fresh
// store gives them addresses from 1).
std::vector<std::pair<short, long>> figures(clsDataBase& db)
{
    std::vector<std::pair<short, long>> out;
    for (long a = 1; const clsFigure* fig = db.Figure(a); ++a) {
        long n = 0;
        long p = fig->N_Node;
        do {
            ++n;
            p = db.Number(p)->N_Next;
        } while (p != fig->N_Node && n < 1000000);
        out.emplace_back(fig->FID, n);
    }
    return out;
}

} // namespace

// What a drawing of every kind the file carries becomes after one write and
// read; the second write gives the same bytes as the first.
TEST(DxfReader, WriteReadWriteIsByteIdentical)
{
    Drawing a;
    long place = 1;
    a.db.gfSetLayer(1, 1, place, "", "");
    long l = 1, v = 1, p = 1;
    a.db.gsSetLayerAttribute(l, v, p);
    a.db.gsSetLineColorAttribute(255);
    a.db.gsSetLineWidthAttribute(2);
    a.db.gsSetLineTypeAttribute(1);
    a.db.gfSetLine(FidLine, PointIn{10, 20, 0, 1002}, PointIn{30.5, -4, 0, 1005});
    a.db.gsSetLineTypeAttribute(0);
    a.db.gsSetLineWidthAttribute(1.3f);
    a.db.gfSetMarker(FidMarker, PointIn{1, 2, 0, 1001});
    a.db.gsSetLineWidthAttribute(1);
    a.db.gfSetCircle(FidCircle, PointIn{1, 1, 0, 2011}, PointIn{3, 1, 0, 2013}, PointIn{1, 3, 0, 2014});
    a.db.gfSetArc(FidArc, PointIn{5, 5, 0, 2011}, PointIn{15, 5, 0, 2013}, PointIn{5, 15, 0, 2014}, 30, 120, 2003);
    std::vector<double> x{0, 0, 10, 10}, y{0, 0, 0, 10}, z{0, 0, 0, 0};
    std::vector<short> nid{0, 1002, 1003, 1005};
    a.db.gfSetPolygon(FidPolygon, x, y, z, nid, 3);
    std::vector<double> ox{0, 0, 5, 9}, oy{0, 1, 2, 1};
    a.db.gfSetPolyLine(FidPolyLine, ox, oy, z, nid, 3);
    a.db.gsSetFontAttribute("ＭＳ ゴシック", 0xFF0000, 0, 0, 0, 0, 0);
    a.db.gfSetText(FidText, "\xe6\xb8\xac\xe7\x82\xb9 A", 3002, PointIn{0, 0, 0, 3002}, PointIn{8.3, 0, 0, 3004},
                   PointIn{8.3, 2.5, 0, 3004}, PointIn{0, 2.5, 0, 3005});
    const std::string first = a.write();

    Drawing b;
    const DxfReadResult r = read(first, b);
    ASSERT_EQ(r.status, kDxfReadOk);
    EXPECT_EQ(r.figures, 7);
    const std::vector<std::pair<short, long>> kinds{
        {FidLine, 2}, {FidMarker, 1}, {FidCircle, 3}, {FidEllipseArc, 4}, {FidPolygon, 3}, {FidPolyLine, 3},
        {FidText, 4}};
    EXPECT_EQ(figures(b.db), kinds);
    const std::string second = b.write();
    EXPECT_EQ(second, first);

    Drawing c;
    ASSERT_EQ(read(second, c).status, kDxfReadOk);
    EXPECT_EQ(c.write(), second);
}

// Section and entity keywords count only as group 0 values: a text that reads
// "ENDSEC" used to end the section and lose what followed it.
TEST(DxfReader, KeywordsComeOnlyFromGroupZero)
{
    Drawing d;
    const auto r = read(entitiesFile(dxfText({"  0", "TEXT", " 10", "0", " 20", "0", " 40", "2", "  1", "ENDSEC",
                                              "  0", "LINE", " 10", "0", " 20", "0", " 11", "5", " 21", "5",
                                              "  0", "TEXT", " 10", "0", " 20", "0", " 40", "2", "  1", "VERTEX"})),
                        d);
    ASSERT_EQ(r.status, kDxfReadOk);
    EXPECT_EQ(figures(d.db), (std::vector<std::pair<short, long>>{{FidText, 4}, {FidLine, 2}, {FidText, 4}}));
}

// POINT entities used to be dropped, so the program's own markers vanished.
TEST(DxfReader, PointsBecomeMarkers)
{
    Drawing d;
    ASSERT_EQ(read(entitiesFile(dxfText({"  0", "POINT", " 39", " 1.3", " 10", "4", " 20", "5"})), d).status,
              kDxfReadOk);
    ASSERT_EQ(figures(d.db), (std::vector<std::pair<short, long>>{{FidMarker, 1}}));
    const clsFigure* f = d.db.Figure(1);
    EXPECT_FLOAT_EQ(f->LineWidth, 1.3f);
    EXPECT_EQ(d.db.Number(f->N_Node)->x, 4);
}

// A closed POLYLINE used to gain a copy of its first vertex on every read,
// and its closure was taken from the last vertex's flag, which opened the
// closed polylines other programs write (their vertices carry flag 0).
TEST(DxfReader, ClosedPolylinesKeepTheirVertices)
{
    struct Row { const char* name; const char* headFlag; const char* lastVertexFlag; short fid; long points; } rows[] = {
        {"closed, vertices flag 0", "1", "0", FidPolygon, 4},
        {"open", "0", "0", FidPolyLine, 4},
    };
    for (const Row& row : rows) {
        Drawing d;
        const std::string e = dxfText({"  0", "POLYLINE", " 66", "1", " 10", "0", " 20", "0", " 70", row.headFlag,
                                       "  0", "VERTEX", " 10", "0", " 20", "0", " 70", "0",
                                       "  0", "VERTEX", " 10", "10", " 20", "0", " 70", "0",
                                       "  0", "VERTEX", " 10", "10", " 20", "10", " 70", "0",
                                       "  0", "VERTEX", " 10", "0", " 20", "10", " 70", row.lastVertexFlag,
                                       "  0", "SEQEND"});
        ASSERT_EQ(read(entitiesFile(e), d).status, kDxfReadOk) << row.name;
        EXPECT_EQ(figures(d.db), (std::vector<std::pair<short, long>>{{row.fid, row.points}})) << row.name;
    }
}

// A block that inserts itself used to be expanded without end.
TEST(DxfReader, SelfInsertingBlockEnds)
{
    const std::string blocks = dxfText({"  0", "BLOCK", "  2", "LOOP", " 10", "0", " 20", "0",
                                        "  0", "LINE", " 10", "0", " 20", "0", " 11", "1", " 21", "0",
                                        "  0", "INSERT", "  2", "LOOP", " 10", "1", " 20", "0",
                                        "  0", "ENDBLK"});
    Drawing d;
    const auto start = std::chrono::steady_clock::now();
    const auto r = read(entitiesFile(dxfText({"  0", "INSERT", "  2", "LOOP", " 10", "0", " 20", "0"}), blocks), d);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(r.status, kDxfReadNestingTooDeep);

    // Ten inserts of the next block on each of ten levels: 10^10 lines.
    std::string wide;
    for (int level = 0; level < 10; ++level) {
        wide += dxfText({"  0", "BLOCK", "  2"}) + "L" + std::to_string(level) + "\r\n" +
                dxfText({" 10", "0", " 20", "0", "  0", "LINE", " 10", "0", " 20", "0", " 11", "1", " 21", "0"});
        for (int k = 0; k < 10 && level < 9; ++k)
            wide += dxfText({"  0", "INSERT", "  2"}) + "L" + std::to_string(level + 1) + "\r\n" +
                    dxfText({" 10", "0", " 20", "0"});
        wide += dxfText({"  0", "ENDBLK"});
    }
    Drawing w;
    const auto t0 = std::chrono::steady_clock::now();
    const auto rw = read(entitiesFile(dxfText({"  0", "INSERT", "  2", "L0", " 10", "0", " 20", "0"}), wide), w);
    // Counted over the block table before any line is made: refused at once.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
    EXPECT_EQ(rw.status, kDxfReadNestingTooDeep);
}

// Blocks L0 .. L<levels>: each of ten inserts of the next, the last a line.
// One insert of L0 makes 10 + 100 + ... inserted entities, and 10^levels lines.
std::string fanBlocks(int levels)
{
    std::string blocks;
    for (int level = 0; level <= levels; ++level) {
        blocks += dxfText({"  0", "BLOCK", "  2"}) + "L" + std::to_string(level) + "\r\n" +
                  dxfText({" 10", "0", " 20", "0"});
        if (level == levels)
            blocks += dxfText({"  0", "LINE", " 10", "0", " 20", "0", " 11", "1", " 21", "0"});
        for (int k = 0; k < 10 && level < levels; ++k)
            blocks += dxfText({"  0", "INSERT", "  2"}) + "L" + std::to_string(level + 1) + "\r\n" +
                      dxfText({" 10"}) + std::to_string(k) + "\r\n" + dxfText({" 20", "0"});
        blocks += dxfText({"  0", "ENDBLK"});
    }
    return blocks;
}

// Blocks C0 .. C<depth - 1>: each inserting the next once, the last a line.
std::string chainBlocks(int depth)
{
    std::string blocks;
    for (int level = 0; level < depth; ++level) {
        blocks += dxfText({"  0", "BLOCK", "  2"}) + "C" + std::to_string(level) + "\r\n" +
                  dxfText({" 10", "0", " 20", "0"});
        if (level == depth - 1)
            blocks += dxfText({"  0", "LINE", " 10", "0", " 20", "0", " 11", "1", " 21", "0"});
        else
            blocks += dxfText({"  0", "INSERT", "  2"}) + "C" + std::to_string(level + 1) + "\r\n" +
                      dxfText({" 10", "0", " 20", "0"});
        blocks += dxfText({"  0", "ENDBLK"});
    }
    return blocks;
}

// An insert of `block` at x (written as given), or without a point.
std::string insertOf(const std::string& block, const std::string& x = "0", bool point = true)
{
    return dxfText({"  0", "INSERT", "  2"}) + block + "\r\n" +
           (point ? dxfText({" 10"}) + x + "\r\n" + dxfText({" 20", "0"}) : std::string());
}

// A radius dimension drawn from its block *D, which inserts L0 once.
std::string dimensionBlock()
{
    return dxfText({"  0", "BLOCK", "  2", "*D", " 10", "0", " 20", "0"}) + insertOf("L0") +
           dxfText({"  0", "ENDBLK"});
}
std::string radiusDimension()
{
    return dxfText({"  0", "DIMENSION", "  2", "*D", " 10", "0", " 20", "0", " 70", "4"});
}

// The file of `entities` and `blocks`, its first insert's x written with
// zeros up to `size` bytes (0: as it stands).
std::string sizedFile(const std::string& entities, const std::string& blocks, std::size_t size)
{
    const std::string plain = entitiesFile(entities, blocks);
    if (size == 0 || size <= plain.size() + 2)
        return plain;
    const std::size_t x = entities.find(" 10\r\n0\r\n");
    return entitiesFile(entities.substr(0, x) + " 10\r\n0." + std::string(size - plain.size() - 1, '0') + "\r\n" +
                            entities.substr(x + 8),
                        blocks);
}

// The figures inserts make follow the file: at most 2 for every byte of it,
// the whole drawing's inserts counted before any figure is made. One insert
// of three levels of ten makes 2,110 inserted entities (1,000 lines), within
// 2 a byte of its file; of five levels, 211,110, beyond 2 a byte though
// within the million any file may insert. Inserts each within the file's
// most but beyond it together used to make the figures of all but the last
// before the read was refused. Blocks nest 16 deep at most.
TEST(DxfReader, InsertsFollowTheFileSize)
{
    const std::string fan3 = fanBlocks(3);
    const struct
    {
        const char* name;
        std::string entities, blocks;
        std::size_t size; // written to this many bytes (0: as made)
        long status, figures;
    } rows[] = {
        {"three levels, one insert", insertOf("L0"), fan3, 0, kDxfReadOk, 1000},
        {"five levels, one insert", insertOf("L0"), fanBlocks(5), 0, kDxfReadNestingTooDeep, 0},
        {"three levels, two inserts", insertOf("L0") + insertOf("L0", "1"), fan3, 0, kDxfReadNestingTooDeep, 0},
        {"three levels, fifty inserts",
         [] {
             std::string e;
             for (int k = 0; k < 50; ++k)
                 e += insertOf("L0", std::to_string(k));
             return e;
         }(),
         fan3, 0, kDxfReadNestingTooDeep, 0},
        // 4,220 inserted entities: read from 2,110 bytes up to the EOF line
        // (the file's last LF is not read), not from 2,109.
        {"two inserts, two a byte", insertOf("L0") + insertOf("L0", "1"), fan3, 2111, kDxfReadOk, 2000},
        {"two inserts, a byte short", insertOf("L0") + insertOf("L0", "1"), fan3, 2110, kDxfReadNestingTooDeep, 0},
        // An insert without a point makes nothing and counts nothing.
        {"one insert and one without a point", insertOf("L0") + insertOf("L0", "0", false), fan3, 0, kDxfReadOk,
         1000},
        // A dimension drawn from its block counts as an insert of it.
        {"two dimensions drawn from their block", radiusDimension() + radiusDimension(), fan3 + dimensionBlock(), 0,
         kDxfReadNestingTooDeep, 0},
        {"sixteen blocks deep", insertOf("C0"), chainBlocks(16), 0, kDxfReadOk, 1},
        {"seventeen blocks deep", insertOf("C0"), chainBlocks(17), 0, kDxfReadNestingTooDeep, 0},
    };
    for (const auto& row : rows) {
        const std::string file = sizedFile(row.entities, row.blocks, row.size);
        if (row.size) {
            ASSERT_EQ(file.size(), row.size) << row.name;
        }
        Drawing d;
        const auto start = std::chrono::steady_clock::now();
        const DxfReadResult r = read(file, d);
        EXPECT_EQ(r.status, row.status) << row.name << ", " << file.size() << " bytes";
        if (r.status == kDxfReadOk) {
            EXPECT_EQ(r.figures, row.figures) << row.name;
        } else {
            EXPECT_TRUE(figures(d.db).empty()) << row.name << ": figures made before the refusal";
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << row.name;
    }
}

// A text holding a "%%" code keeps every character: the codes for signs
// show as the signs, other codes stay as they stand.
TEST(DxfReader, PercentCodesShowAsSignsAndNothingIsLost)
{
    const struct
    {
        const char* name;
        const char* file; // group 1, CP932
        const char* shown;
    } rows[] = {
        {"Japanese before an unknown code", "\x91\xaa\x93\x5f%%uA", "\xe6\xb8\xac\xe7\x82\xb9%%uA"},
        {"diameter", "ABC-123 %%c50", "ABC-123 \xe2\x8c\x80" "50"},
        {"degree and plus-minus", "%%d45 %%p0.5", "\xc2\xb0" "45 \xc2\xb1" "0.5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Drawing d;
        ASSERT_EQ(read(entitiesFile(dxfText({"  0", "TEXT", " 10", "0", " 20", "0", " 40", "2", "  1", row.file})), d)
                      .status,
                  kDxfReadOk);
        ASSERT_NE(d.db.Figure(1), nullptr);
        EXPECT_EQ(d.db.Character(d.db.Figure(1)->C_Node)->text, row.shown);
    }
}

TEST(DxfReader, InsertPlacesBlockEntities)
{
    const std::string blocks = dxfText({"  0", "BLOCK", "  2", "B", " 10", "0", " 20", "0",
                                        "  0", "LINE", " 10", "0", " 20", "0", " 11", "10", " 21", "0",
                                        "  0", "ENDBLK"});
    Drawing d;
    const auto r = read(entitiesFile(dxfText({"  0", "INSERT", "  2", "B", " 10", "100", " 20", "100", " 41", "2",
                                              " 50", "90"}),
                             blocks),
                        d);
    ASSERT_EQ(r.status, kDxfReadOk);
    const clsFigure* f = d.db.Figure(1);
    ASSERT_NE(f, nullptr);
    const clsNumber* p2 = d.db.Number(d.db.Number(f->N_Node)->N_Next);
    EXPECT_NEAR(p2->x, 100, 1e-9);
    EXPECT_NEAR(p2->Y, 120, 1e-9);
}

// Every layer a drawn figure stands on is named among what the stored
// sketch loses, those of the figures inside a block too (they were left out:
// a drawing on three layers was told of two); a block never inserted draws
// nothing and names nothing, and a figure of a block on the layer "0" is on
// its insert's layer.
TEST(DxfReader, LayersOfFiguresInsideABlockAreCounted)
{
    const std::string blocks =
        dxfText({"  0", "BLOCK", "  8", "0", "  2", "B", " 10", "0", " 20", "0",
                 "  0", "LINE", "  8", "GREEN", " 10", "0", " 20", "0", " 11", "10", " 21", "0",
                 "  0", "CIRCLE", "  8", "ORANGE", " 10", "0", " 20", "0", " 40", "3",
                 "  0", "LINE", "  8", "0", " 10", "0", " 20", "5", " 11", "10", " 21", "5", "  0", "ENDBLK",
                 "  0", "BLOCK", "  8", "0", "  2", "UNUSED", " 10", "0", " 20", "0",
                 "  0", "LINE", "  8", "RED", " 10", "0", " 20", "0", " 11", "1", " 21", "1", "  0", "ENDBLK"});
    struct Row
    {
        const char* name;
        std::string entities;
        long layers;
    };
    const Row rows[] = {
        {"an insert on BLUE of a block on GREEN and ORANGE",
         dxfText({"  0", "INSERT", "  8", "BLUE", "  2", "B", " 10", "100", " 20", "100"}), 3},
        {"the same insert twice", dxfText({"  0", "INSERT", "  8", "BLUE", "  2", "B", " 10", "0", " 20", "0",
                                           "  0", "INSERT", "  8", "BLUE", "  2", "B", " 10", "50", " 20", "0"}), 3},
        {"an insert on the layer 0",
         dxfText({"  0", "INSERT", "  8", "0", "  2", "B", " 10", "100", " 20", "100"}), 2},
        {"a line on BLUE and no insert", dxfText({"  0", "LINE", "  8", "BLUE", " 10", "0", " 20", "0", " 11", "1",
                                                  " 21", "1"}), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Drawing d;
        const auto r = read(entitiesFile(row.entities, blocks), d);
        ASSERT_EQ(r.status, kDxfReadOk);
        ASSERT_EQ(r.notStored.count(kDxfLayers), 1u);
        EXPECT_EQ(r.notStored.at(kDxfLayers), row.layers);
    }
}

// Files with LF line ends read as well as CR LF ones.
TEST(DxfReader, LineFeedEndsAreRead)
{
    Drawing d;
    const std::string f = dxfText({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "0", "20", "0", "11", "600",
                                   "21", "420", "0", "ENDSEC", "0", "EOF"},
                                  "\n");
    const auto r = read(f, d);
    ASSERT_EQ(r.status, kDxfReadOk);
    EXPECT_EQ(r.figures, 1);
    EXPECT_EQ(r.scaleRate, 3); // 600 / 297 and 420 / 210 on A4, rounded up
}

TEST(DxfReader, DamageAnswersAStatus)
{
    struct Row { const char* name; std::string bytes; long status; } rows[] = {
        {"code that is no number", dxfText({"  0", "SECTION", "  2", "ENTITIES", "x", "LINE"}), kDxfReadDamaged},
        {"header never ended", dxfText({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER"}), kDxfReadDamaged},
        {"empty: a new sketch starts from it", "", kDxfReadOk},
        {"a blank line alone", "\r\n", kDxfReadDamaged},
        {"only EOF", dxfText({"  0", "EOF"}), kDxfReadOk},
    };
    for (const Row& row : rows) {
        Drawing d;
        EXPECT_EQ(read(row.bytes, d).status, row.status) << row.name;
    }
    Drawing d;
    EXPECT_GT(gfReadDXFFile("/nonexistent/sketch.dxf", d.db).status, 0);
}

// The paper's scale fits the figures with the origin inside, as the paper
// lies from the origin: a sketch drawn on the paper reads back at its scale
// and a drawing far off still has the paper under it. Only a drawing
// smaller than the paper at 1:1 gets a view's scale, the one that fits it
// alone. On A4 landscape (297 by 210).
TEST(DxfReader, ScaleFitsTheDrawingWithTheOrigin)
{
    struct Row
    {
        const char* name;
        const char *x1, *y1, *x2, *y2;
        short scale;
        double view; // 0: none
    } rows[] = {
        {"the paper at 1/3", "0", "0", "600", "420", 3, 0},
        {"the paper at 1/2 exactly", "0", "0", "594", "420", 2, 0},
        {"drawn at 1/100 in the upper right of the paper", "15000", "10000", "29500", "20500", 100, 0},
        {"far from the origin", "10000", "0", "10100", "0", 35, 100.0 / 297},
        {"below and left of the origin", "-5940", "-10", "-10", "-10", 20, 0},
        {"a unit across", "0", "0", "1", "1", 1, 1.0 / 210},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Drawing d;
        const auto r = read(entitiesFile(dxfText({"  0", "LINE", " 10", row.x1, " 20", row.y1, " 11", row.x2, " 21",
                                                  row.y2})),
                            d);
        ASSERT_EQ(r.status, kDxfReadOk);
        EXPECT_EQ(r.scaleRate, row.scale);
        EXPECT_NEAR(gfGetDXFViewScale(r, 4), row.view, 1e-12);
    }
}

// The scale denominator is 16 bits: a drawing far larger than the paper used
// to overflow it.
TEST(DxfReader, ScaleOfHugeDrawingsStaysInRange)
{
    Drawing d;
    const auto r = read(entitiesFile(dxfText({"  0", "LINE", " 10", "0", " 20", "0", " 11", "1E+12", " 21", "0"})), d);
    ASSERT_EQ(r.status, kDxfReadOk);
    EXPECT_EQ(r.scaleRate, 32767);
}

// Sketches other programs write: ezdxf's release 12 and 2000 files, with LF
// line ends, Japanese text in CP932 and closed polylines whose vertices carry
// no closing flag.
TEST(DxfReader, ReadsEzdxfSketches)
{
    if (!test::haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const auto dir = std::filesystem::temp_directory_path() / ("cadfiles_ezr_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string out = test::writeEzdxfSketches(dir.string());
    ASSERT_EQ(out, "ok\n");
    struct Row { const char* version; std::vector<std::pair<short, long>> kinds; } rows[] = {
        {"R12", {{FidLine, 2}, {FidCircle, 3}, {FidEllipseArc, 4}, {FidPolygon, 3}, {FidText, 4}, {FidMarker, 1}}},
        {"R2000",
         {{FidLine, 2}, {FidCircle, 3}, {FidEllipseArc, 4}, {FidLine, 2}, {FidLine, 2}, {FidLine, 2}, {FidText, 4},
          {FidMarker, 1}}},
    };
    for (const Row& row : rows) {
        Drawing d;
        const auto r = gfReadDXFFile((dir / (std::string(row.version) + ".dxf")).string(), d.db);
        ASSERT_EQ(r.status, kDxfReadOk) << row.version;
        EXPECT_EQ(figures(d.db), row.kinds) << row.version;
        // The text comes back as Japanese text.
        bool found = false;
        for (long a = 1; const clsFigure* f = d.db.Figure(a); ++a)
            if (f->FID == FidText) {
                EXPECT_EQ(d.db.Character(f->C_Node)->text, "\xe6\xb8\xac\xe7\x82\xb9") << row.version;
                EXPECT_EQ(f->FontName, "ＭＳ ゴシック") << row.version;
                found = true;
            }
        EXPECT_TRUE(found) << row.version;
        EXPECT_EQ(d.db.Figure(1)->LineColor, 255) << row.version;
    }
    std::filesystem::remove_all(dir);
}

namespace {

// Each figure on a line: its kind and, for a text, the text, else its first
// four points.
std::string listing(clsDataBase& db)
{
    std::string out;
    for (long a = 1; const clsFigure* f = db.Figure(a); ++a) {
        out += std::to_string(f->FID);
        if (f->FID == FidText) {
            out += " " + db.Character(f->C_Node)->text;
        } else {
            long p = f->N_Node;
            for (int i = 0; i < 4; ++i) {
                const clsNumber* n = db.Number(p);
                char buf[64];
                std::snprintf(buf, sizeof buf, " %g,%g", n->x, n->Y);
                out += buf;
                p = n->N_Next;
                if (p == f->N_Node)
                    break;
            }
        }
        out += "\n";
    }
    return out;
}

} // namespace

// Files of another CAD program: a release-2000 linear dimension is placed
// by its measured points (groups 13, 14) and its line (group 10), Japanese
// text comes back from the escapes of release 2000 and the UTF-8 of release
// 2010, and entities without a figure are counted by kind.
TEST(DxfReader, ReadsOtherProgramsDimensionsAndTexts)
{
    if (!test::haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const auto dir = std::filesystem::temp_directory_path() / ("cadfiles_foreign_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(test::writeEzdxfForeignFiles(dir.string()), "ok\n");
    struct Row
    {
        const char* file;
        std::string figures;
        std::map<std::string, long> notRead;
    } rows[] = {
        {"dim2000.dxf",
         // The extension lines from the measured points up to the line at y 60.
         // Then the dimension's text as the file gives it, the text and the
         // multi-line text.
         std::to_string(FidDrawer) + " 0,0 0,60 100,30 100,60\n" + std::to_string(FidText) + " 100\n" +
             std::to_string(FidText) + " \xe6\xb8\xac\xe7\x82\xb9\n" + std::to_string(FidText) + " note\n",
         {{"HATCH", 1}, {"SOLID", 1}}},
        {"text2010.dxf", std::to_string(FidText) + " \xe6\xb8\xac\xe7\x82\xb9\n", {}},
    };
    for (const Row& r : rows) {
        Drawing d;
        const DxfReadResult read = gfReadDXFFile((dir / r.file).string(), d.db);
        ASSERT_EQ(read.status, kDxfReadOk) << r.file;
        EXPECT_EQ(listing(d.db), r.figures) << r.file;
        EXPECT_EQ(read.notRead, r.notRead) << r.file;
    }
    std::filesystem::remove_all(dir);
}

// A linear dimension of another CAD program shows the text the file gives
// it, as a text beside its lines: the measurement (no group 1, an empty one,
// or "<>") as the file measures it, with no unit of the drawing added (60
// stays 60, never 60mm); a text of its own; nothing for a blank that hides
// the value. The figure itself places no value.
TEST(DxfReader, LinearDimensionsShowTheTextTheFileGives)
{
    struct Row
    {
        const char* name;
        const char* text; // group 1, or nullptr for none
        const char* shown; // the text figure beside it, or nullptr for none
    } rows[] = {
        {"no text group", nullptr, "100"},
        {"empty text", "", "100"},
        {"the measurement's mark", "<>", "100"},
        {"a text of its own", "L=1200", "L=1200"},
        {"the measurement in a text of its own", "<> mm", "100 mm"},
        {"a blank hiding the value", " ", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Horizontal (type 0, angle 0) between (0,0) and (100,30), its line
        // through (50,60): 100 long.
        std::string entity = dxfText({"0", "DIMENSION", "8", "0", "2", "*D1", "10", "50", "20", "60", "30", "0",
                                      "11", "50", "21", "62", "31", "0", "70", "0"});
        if (row.text)
            entity += dxfText({"1"}) + row.text + "\r\n";
        entity += dxfText({"13", "0", "23", "0", "33", "0", "14", "100", "24", "30", "34", "0", "50", "0"});
        const std::string file = dxfText({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0",
                                          "ENDSEC", "0", "SECTION", "2", "ENTITIES"}) +
                                 entity + dxfText({"0", "ENDSEC", "0", "EOF"});
        Drawing d;
        ASSERT_EQ(read(file, d).status, kDxfReadOk);
        EXPECT_EQ(listing(d.db), std::to_string(FidDrawer) + " 0,0 0,60 100,30 100,60\n" +
                                     (row.shown ? std::to_string(FidText) + " " + row.shown + "\n" : ""));
        const clsFigure* f = d.db.Figure(1);
        ASSERT_NE(f, nullptr);
        long p = f->N_Node;
        for (int i = 0; i < 5; ++i)
            p = d.db.Number(p)->N_Next;
        EXPECT_EQ(d.db.Number(p)->x, -1) << "no value of the figure's own";
        // Written back, the text is the file's, and the only one.
        const std::string written = d.write();
        EXPECT_EQ(written.find("TEXT\r\n") != std::string::npos, row.shown != nullptr);
        if (row.shown)
            EXPECT_NE(written.find(std::string("\r\n  1\r\n") + row.shown + "\r\n"), std::string::npos);
    }
}

namespace {

// The texts of the text figures, in order.
std::vector<std::string> texts(clsDataBase& db)
{
    std::vector<std::string> out;
    for (long a = 1; const clsFigure* f = db.Figure(a); ++a)
        if (f->FID == FidText)
            out.push_back(db.Character(f->C_Node)->text);
    return out;
}

// What python3-ezdxf finds in the text entities of a file, one a line, its
// "\U+XXXX" escapes decoded by its own decoder (a character beyond U+FFFF
// from its two halves).
std::string ezdxfTexts(const std::string& path)
{
    return test::runPython(R"(import sys, ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == 'TEXT':
        t = decode_dxf_unicode(e.dxf.text).encode('utf-16', 'surrogatepass').decode('utf-16')
        sys.stdout.buffer.write(t.encode('utf-8') + b'\n')
)",
                           path);
}

} // namespace

// A text read from a drawing of another program and saved is the text the
// user typed, however often it is saved and read again: the "%%" codes come
// back as codes (shown as their signs in between), characters the file's
// code page lacks as "\U+XXXX", and python3-ezdxf finds every text as the
// source file held it.
TEST(DxfReader, TextsSurviveEverySave)
{
    if (!test::haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const auto dir = std::filesystem::temp_directory_path() / ("cadfiles_texts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<std::string> cp932Texts = {
        "\xe6\xb0\xb4\xe6\x8a\x9c\xe3\x81\x8d\xe5\xad\x94 %%c75\xef\xbc\xa0" "2m", // 水抜き孔 %%c75＠2m
        "ABC-123 %%c50", "%%d45 %%p0.5 50%", "%%uTitle%%u", "%%C30"};
    const std::vector<std::string> otherTexts = {"\xc3\x98 \xf0\xa0\xae\xb7", // Ø 𠮷
                                                 "\xe2\x8c\x80" "20 \xc2\xb0"};  // typed signs
    ASSERT_EQ(test::runPython(R"(import sys, ezdxf
texts = [t.encode('utf-8', 'surrogateescape').decode('utf-8') for t in sys.argv[2:]]
doc = ezdxf.new('R12')
doc.encoding = 'cp932'
for i, t in enumerate(texts[:5]):
    doc.modelspace().add_text(t, dxfattribs={'height': 2.5, 'insert': (0, 10 * i)})
doc.saveas(sys.argv[1] + '/R12.dxf', encoding='cp932')
for version in ('R2000', 'R2018'):
    doc = ezdxf.new(version)
    for i, t in enumerate(texts):
        doc.modelspace().add_text(t, dxfattribs={'height': 2.5, 'insert': (0, 10 * i)})
    doc.saveas(sys.argv[1] + '/' + version + '.dxf')
print('ok')
)",
                              dir.string() + " '" + cp932Texts[0] + "' '" + cp932Texts[1] + "' '" + cp932Texts[2] +
                                  "' '" + cp932Texts[3] + "' '" + cp932Texts[4] + "' '" + otherTexts[0] + "' '" +
                                  otherTexts[1] + "'"),
              "ok\n");
    const std::vector<std::string> shownCp932 = {
        "\xe6\xb0\xb4\xe6\x8a\x9c\xe3\x81\x8d\xe5\xad\x94 \xe2\x8c\x80" "75\xef\xbc\xa0" "2m",
        "ABC-123 \xe2\x8c\x80" "50", "\xc2\xb0" "45 \xc2\xb1" "0.5 50%", "%%uTitle%%u", "\xe2\x8c\x80" "30"};
    struct Row
    {
        const char* file;
        std::vector<std::string> shown;    // the texts as the editor shows them
        std::vector<std::string> expected; // as python3-ezdxf finds them after the saves
    } rows[] = {
        {"R12.dxf", shownCp932, {cp932Texts[0], cp932Texts[1], cp932Texts[2], cp932Texts[3], "%%c30"}},
        {"R2018.dxf",
         {shownCp932[0], shownCp932[1], shownCp932[2], shownCp932[3], shownCp932[4], otherTexts[0],
          "\xe2\x8c\x80" "20 \xc2\xb0"},
         // An uppercase code and typed signs are written as lowercase codes.
         {cp932Texts[0], cp932Texts[1], cp932Texts[2], cp932Texts[3], "%%c30", otherTexts[0], "%%c20 %%d"}},
        // Release 2000 on the Latin page: python3-ezdxf escapes what the page
        // lacks, 𠮷 whole in eight digits (it read as U+0002 and "0bb7").
        {"R2000.dxf",
         {shownCp932[0], shownCp932[1], shownCp932[2], shownCp932[3], shownCp932[4], otherTexts[0],
          "\xe2\x8c\x80" "20 \xc2\xb0"},
         {cp932Texts[0], cp932Texts[1], cp932Texts[2], cp932Texts[3], "%%c30", otherTexts[0], "%%c20 %%d"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        Drawing first;
        ASSERT_EQ(gfReadDXFFile((dir / row.file).string(), first.db).status, kDxfReadOk);
        EXPECT_EQ(texts(first.db), row.shown);
        // Saved, read and saved again three times: the same bytes each time.
        const std::string saved = first.write();
        std::string again = saved;
        for (int i = 0; i < 3; ++i) {
            Drawing d;
            ASSERT_EQ(read(again, d).status, kDxfReadOk);
            EXPECT_EQ(texts(d.db), row.shown) << "after save " << i + 1;
            again = d.write();
        }
        EXPECT_EQ(again, saved);
        EXPECT_EQ(saved.find('?'), std::string::npos) << "no character stood for by a question mark";
        const auto path = dir / ("saved_" + std::string(row.file));
        std::ofstream(path, std::ios::binary) << again;
        std::string expected;
        for (const std::string& t : row.expected)
            expected += t + "\n";
        EXPECT_EQ(ezdxfTexts(path.string()), expected);
    }
    std::filesystem::remove_all(dir);
}

// A drawing of another program comes into the editor as drawn: radius,
// diameter and angular dimensions from their blocks with their values, where
// the file puts them (nothing runs off the drawing), a linear dimension's own
// text with its measurement, polyline bulges as arcs, and a block's circle
// at the block's scale. What was simplified is counted for the load's
// message.
TEST(DxfReader, ForeignDrawingsReadAsDrawn)
{
    if (!test::haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const auto dir = std::filesystem::temp_directory_path() / ("cadfiles_drawn_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(test::writeEzdxfForeignDrawings(dir.string()), "ok\n");
    for (const char* file : {"foreignR12.dxf", "foreignR2018.dxf"}) {
        SCOPED_TRACE(file);
        Drawing d;
        const DxfReadResult r = gfReadDXFFile((dir / file).string(), d.db);
        ASSERT_EQ(r.status, kDxfReadOk);
        const std::vector<std::string> t = texts(d.db);
        for (const char* value : {"R50", "\xe2\x8c\x80" "60", "90\xc2\xb0", "L=100"})
            EXPECT_NE(std::find(t.begin(), t.end(), value), t.end()) << value;
        // Everything lies about the drawing, not off the paper.
        EXPECT_GE(r.minX, -150);
        EXPECT_GE(r.minY, -150);
        EXPECT_LE(r.maxX, 600);
        EXPECT_LE(r.maxY, 350);
        // The bulges: a half circle about (50, 150), radius 50; then the arc
        // of bulge -0.5 (clockwise, over the segment) from (100, 150) to
        // (200, 150), radius 62.5 about (150, 112.5). Arcs are stored as
        // elliptic arcs.
        struct Circle
        {
            short fid;
            double x, y, r;
        };
        std::vector<Circle> circles;
        for (long a = 1; const clsFigure* f = d.db.Figure(a); ++a) {
            if (f->FID != FidEllipseArc && f->FID != FidCircle)
                continue;
            const clsNumber* c = d.db.Number(f->N_Node);
            const clsNumber* e = d.db.Number(c->N_Next);
            circles.push_back({f->FID, c->x, c->Y, std::hypot(e->x - c->x, e->Y - c->Y)});
        }
        const auto has = [&](short fid, double x, double y, double rad) {
            for (const Circle& c : circles)
                if (c.fid == fid && std::abs(c.x - x) < 1e-6 && std::abs(c.y - y) < 1e-6 && std::abs(c.r - rad) < 1e-6)
                    return true;
            return false;
        };
        EXPECT_TRUE(has(FidEllipseArc, 50, 150, 50));
        EXPECT_TRUE(has(FidEllipseArc, 150, 112.5, 62.5));
        EXPECT_TRUE(has(FidCircle, 300, 200, 20)) << "the block's circle at twice its size";
        // The linear dimension too: its file ends it with ticks, which only
        // its block draws.
        EXPECT_EQ(r.simplified.at("寸法（半径・直径・角度など：線と文字として）"), 4);
        EXPECT_EQ(r.notStored.at(kDxfDimensions), 4);
    }
    std::filesystem::remove_all(dir);
}

// Dimensions without a colour of their own, on a green layer, each after a
// figure of another colour: every figure they make (the leader dimensions of
// the linear ones, the lines, arcs, arrowheads and texts of the radius one)
// is green, in R12, R2000 and R2018. A dimension used to take the colour of
// the figure made before it (red after the red line, magenta after the
// magenta circle).
TEST(DxfReader, DimensionsTakeTheirLayersColourNotTheirNeighbours)
{
    if (!test::haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const auto dir = std::filesystem::temp_directory_path() / ("cadfiles_dimcolour_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(test::writeEzdxfColouredDimensions(dir.string()), "ok\n");
    constexpr long kRed = 0x0000FF, kMagenta = 0xFF00FF, kGreen = 0x00FF00;
    for (const char* file : {"dimsR12.dxf", "dimsR2000.dxf", "dimsR2018.dxf"}) {
        SCOPED_TRACE(file);
        Drawing d;
        const DxfReadResult r = gfReadDXFFile((dir / file).string(), d.db);
        ASSERT_EQ(r.status, kDxfReadOk);
        std::map<long, int> lines, fonts;
        int leaders = 0;
        for (long a = 1; const clsFigure* f = d.db.Figure(a); ++a) {
            if (f->FID == FidText) {
                ++fonts[f->FontColor];
                continue;
            }
            ++lines[f->LineColor];
            if (f->FID == FidDrawer) {
                ++leaders;
                EXPECT_EQ(f->LineColor, kGreen) << "a linear dimension's colour";
            }
        }
        // The one with ticks is drawn from its block, with its ticks.
        EXPECT_EQ(leaders, 2);
        EXPECT_EQ(lines[kRed], 1) << "only the red line is red";
        EXPECT_EQ(lines[kMagenta], 1) << "only the magenta circle is magenta";
        // The two circles without a colour, and the green dimensions.
        EXPECT_EQ(lines[0], 1);
        EXPECT_GE(lines[kGreen], 3 + 2) << "the radius dimension's line and arrowhead are green too";
        for (const auto& [colour, n] : fonts)
            EXPECT_EQ(colour, kGreen) << n << " dimension texts";
        EXPECT_EQ(r.simplified.count("画層の色（黒として）"), 0u) << "dimensions show their layer's colour";
    }
    std::filesystem::remove_all(dir);
}

// The colour a figure is drawn in: its own number (1 to 255); by layer (256)
// or none given, its layer's (a layer switched off by its negative number
// keeps its colour; 7 where the layer has no entry or no colour of 1 to 255);
// by block (0) outside any block, 7; a true colour (group 420) over any number.
TEST(DxfReader, AFiguresColourIsItsOwnItsLayersOrSeven)
{
    struct Row
    {
        const char* name;
        const char* layer;
        const char* colour; // group 62, none where empty
        int aci;            // the colour number drawn
        long trueColour = -1; // group 420
    } rows[] = {
        {"its own number", "L3", "1", 1},
        {"its own 255", "L3", "255", 255},
        {"by layer", "L3", "256", 3},
        {"none, its layer's", "L3", "", 3},
        {"none, a red layer's", "L1", "", 1},
        {"none, a layer of 255", "L255", "", 255},
        {"none, a layer switched off", "LOFF", "", 5},
        {"none, a layer without an entry", "OTHER", "", 7},
        {"none, a layer of colour 0", "L0", "", 7},
        {"none, a layer of colour 300", "L300", "", 7},
        {"by block outside a block", "L3", "0", 7},
        {"beyond 256, its layer's", "L3", "257", 3},
        // 420 holds 0x123456 (red 0x12): kept as the program keeps colours,
        // red in the low byte.
        {"its own true colour", "L3", "1", -1, 0x123456},
    };
    std::string tables = dxfText({"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER"});
    for (const auto& [name, colour] : {std::pair{"L1", "1"}, {"L3", "3"}, {"L255", "255"}, {"LOFF", "-5"},
                                       {"L0", "0"}, {"L300", "300"}})
        tables += dxfText({"  0", "LAYER", "  2", name, " 70", "0", " 62", colour, "  6", "CONTINUOUS"});
    tables += dxfText({"  0", "ENDTAB", "  0", "ENDSEC"});
    std::string entities;
    for (const Row& r : rows) {
        entities += dxfText({"  0", "LINE", "  8", r.layer});
        if (*r.colour)
            entities += dxfText({" 62", r.colour});
        if (r.trueColour >= 0)
            entities += dxfText({"420", std::to_string(r.trueColour).c_str()});
        entities += dxfText({" 10", "0", " 20", "0", " 11", "10", " 21", "10"});
    }
    Drawing d;
    ASSERT_EQ(read(tables + entitiesFile(entities), d).status, kDxfReadOk);
    long a = 1;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const clsFigure* f = d.db.Figure(a++);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->LineColor, r.trueColour >= 0 ? 0x563412 : dxf::gfGetDXFColor(std::int16_t(r.aci)));
    }
}

// Every text comes in the plain Gothic face (never bold, italic, struck or
// underlined) in its colour: its own, or by block the insert's.
TEST(DxfReader, TextsComeInThePlainFaceOfTheirColour)
{
    struct Row
    {
        const char* name;
        std::string entities;
        std::vector<std::pair<std::string, int>> texts; // text, colour number
    } rows[] = {
        {"a text in red", dxfText({"  0", "TEXT", " 62", "1", " 10", "0", " 20", "0", " 40", "2", "  1", "AB"}),
         {{"AB", 1}}},
        {"a block's text by block, inserted in blue",
         dxfText({"  0", "INSERT", "  2", "B", " 62", "5", " 10", "0", " 20", "0"}), {{"BY", 5}}},
    };
    const std::string block = dxfText({"  0", "BLOCK", "  2", "B", " 10", "0", " 20", "0", "  0", "TEXT", " 62", "0",
                                       " 10", "0", " 20", "0", " 40", "2", "  1", "BY", "  0", "ENDBLK"});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Drawing d;
        ASSERT_EQ(read(entitiesFile(r.entities, block), d).status, kDxfReadOk);
        std::vector<std::pair<std::string, int>> got;
        for (long a = 1; const clsFigure* f = d.db.Figure(a); ++a) {
            ASSERT_EQ(f->FID, FidText);
            got.emplace_back(d.db.Character(f->C_Node)->text, f->FontColor);
            EXPECT_EQ(f->FontName, "ＭＳ ゴシック");
            EXPECT_EQ(f->FontBold, 0);
            EXPECT_EQ(f->FontItalic, 0);
            EXPECT_EQ(f->FontStrikethru, 0);
            EXPECT_EQ(f->FontUnderLine, 0);
        }
        std::vector<std::pair<std::string, int>> want;
        for (const auto& [text, aci] : r.texts)
            want.emplace_back(text, int(dxf::gfGetDXFColor(std::int16_t(aci))));
        EXPECT_EQ(got, want);
    }
}

// A drawing of many circles and arcs far from the origin (where their
// stored axis points hold the radius to the coordinates' rounding only),
// read and saved, read and saved again: python3-ezdxf finds every one a
// CIRCLE or an ARC each time, none a POLYLINE. Some used to become
// polylines of 74 points at a save.
TEST(DxfReader, CirclesAndArcsStayThroughReadsAndSaves)
{
    if (!test::haveEzdxf())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const auto dir = std::filesystem::temp_directory_path() / ("cadfiles_circles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string source = (dir / "circles.dxf").string();
    constexpr int kEach = 5000;
    ASSERT_EQ(test::runPython(R"(import sys, random, ezdxf
random.seed(7)
doc = ezdxf.new('R12')
msp = doc.modelspace()
n = int(sys.argv[2])
for i in range(n):
    c = (random.uniform(-120000, 120000), random.uniform(-120000, 120000))
    msp.add_circle(c, random.uniform(0.1, 500))
    c = (random.uniform(-120000, 120000), random.uniform(-120000, 120000))
    msp.add_arc(c, random.uniform(0.1, 500), random.uniform(0, 360), random.uniform(0, 360))
doc.saveas(sys.argv[1])
print('ok')
)",
                              source + " " + std::to_string(kEach)),
              "ok\n");
    const auto counts = [&](const std::string& path) {
        return test::runPython(R"(import sys, ezdxf
msp = ezdxf.readfile(sys.argv[1]).modelspace()
print(*[len(msp.query(k)) for k in ('CIRCLE', 'ARC', 'POLYLINE')])
)",
                               path);
    };
    const std::string expected = std::to_string(kEach) + " " + std::to_string(kEach) + " 0\n";
    std::string path = source;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Drawing d;
        ASSERT_EQ(gfReadDXFFile(path, d.db).status, kDxfReadOk);
        path = (dir / ("saved" + std::to_string(round) + ".dxf")).string();
        std::ofstream(path, std::ios::binary) << d.write();
        EXPECT_EQ(counts(path), expected);
    }
    std::filesystem::remove_all(dir);
}

// A dimension drawn in the editor, saved and reopened: its value stands on
// the side of its line the editor drew it on (the text read from left to
// right, a vertical one from bottom to top; "below" is below the text's
// baseline direction), for lines drawn either way round. A value below the
// line came back above it.
TEST(DxfReader, ADimensionsValueKeepsItsPlaceThroughASaveAndAReopen)
{
    const struct
    {
        const char* name;
        double pos;
        int side; // -1 below, 0 on, 1 above
    } places[] = {{"below", 0, -1}, {"on the line", 1, 0}, {"above", 2, 1}};
    const struct
    {
        const char* name;
        double x1, y1, x2, y2;
    } lines[] = {{"left to right", 0, 0, 100, 0},
                 {"right to left", 100, 0, 0, 0},
                 {"upwards", 0, 0, 0, 100},
                 {"downwards", 0, 100, 0, 0},
                 {"slanted", 0, 0, 80, 60}};
    for (const auto& place : places)
        for (const auto& l : lines) {
            SCOPED_TRACE(std::string(place.name) + ", " + l.name);
            Drawing a;
            ASSERT_GT(a.db.gfSetDimension(FidDimension, PointIn{l.x1, l.y1, 0, 1002}, PointIn{l.x2, l.y2, 0, 1005},
                                          0, 0, 0, 4001, place.pos, 0, 10, 4002),
                      0);
            Drawing b;
            ASSERT_EQ(read(a.write(), b).status, kDxfReadOk);
            const std::vector<std::string> t = texts(b.db);
            ASSERT_EQ(t.size(), 1u);
            for (long f = 1; const clsFigure* fig = b.db.Figure(f); ++f) {
                if (fig->FID != FidText)
                    continue;
                // The text's box: baseline left, baseline right, top right, top left.
                double x[4], y[4];
                long n = fig->N_Node;
                for (int i = 0; i < 4; ++i, n = b.db.Number(n)->N_Next) {
                    x[i] = b.db.Number(n)->x;
                    y[i] = b.db.Number(n)->Y;
                }
                const double len = std::hypot(x[1] - x[0], y[1] - y[0]);
                ASSERT_GT(len, 0);
                const double ux = (x[1] - x[0]) / len, uy = (y[1] - y[0]) / len;
                EXPECT_TRUE(ux > 1e-9 || (std::abs(ux) <= 1e-9 && uy > 0)) << "the value reads " << ux << ", " << uy;
                const double cx = (x[0] + x[1] + x[2] + x[3]) / 4 - (l.x1 + l.x2) / 2;
                const double cy = (y[0] + y[1] + y[2] + y[3]) / 4 - (l.y1 + l.y2) / 2;
                const double off = -uy * cx + ux * cy; // along the text's up
                const double h = std::hypot(x[3] - x[0], y[3] - y[0]);
                if (place.side == 0)
                    EXPECT_LT(std::abs(off), h) << off;
                else
                    EXPECT_GT(off * place.side, h / 2) << off;
            }
        }
}

// An arc widens the drawing's extents exactly as far as it reaches: its ends
// and the quadrant points (0, 90, 180, 270 degrees) it passes, and no
// farther. The rows give the extents of an arc about (100, 50), radius 10;
// the origin is always inside the extents, so the arc is read there for its
// largest x and y, and about (-100, -50) for its smallest.
TEST(DxfReader, ArcExtentsReachTheirEndsAndTheQuadrantsTheyPass)
{
    const double s30 = 5, c30 = 8.660254037844386; // sin and cos of 30 degrees, times 10
    const double rad = M_PI / 180;
    struct Row { const char* name; const char* start; const char* end; double maxX, maxY, minX, minY; } rows[] = {
        // A sampled extent stopped short of quadrant points between samples.
        {"within the first quadrant", "30", "60", 100 + c30, 50 + c30, 100 + s30, 50 + s30},
        {"crossing 90", "60", "120", 100 + s30, 60, 100 - s30, 50 + c30},
        {"crossing 180", "150", "210", 100 - c30, 50 + s30, 90, 50 - s30},
        {"crossing 270", "240", "300", 100 + s30, 50 - c30, 100 - s30, 40},
        // Wrapping 360 used to need two loops; a fault there lost the 0 point.
        {"wrapping 360 across 0", "330", "30", 110, 50 + s30, 100 + c30, 50 - s30},
        {"from 0 to 360 is the whole circle", "0", "360", 110, 60, 90, 40},
        {"three quarters from 90, through 180 and 270", "90", "0", 110, 60, 90, 40},
        // Ends rounded to whole degrees reached the quadrant points 0 and 90.
        {"ends at fractions of a degree are exact", "0.4", "89.6", 100 + 10 * std::cos(0.4 * rad),
         50 + 10 * std::sin(89.6 * rad), 100 + 10 * std::cos(89.6 * rad), 50 + 10 * std::sin(0.4 * rad)},
        {"negative start folds into the turn", "-30", "30", 110, 50 + s30, 100 + c30, 50 - s30},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const double shift : {0.0, -200.0}) {
            const std::string cx = std::to_string(100 + shift), cy = std::to_string(50 + shift / 2);
            Drawing d;
            const std::string arc = dxfText({"  0", "ARC", "  8", "0", " 10", cx.c_str(), " 20", cy.c_str(), " 30",
                                             "0", " 40", "10", " 50", r.start, " 51", r.end});
            const DxfReadResult got = read(entitiesFile(arc), d);
            ASSERT_EQ(got.status, kDxfReadOk);
            ASSERT_EQ(got.figures, 1);
            if (shift == 0) {
                EXPECT_NEAR(got.maxX, r.maxX, 1e-9);
                EXPECT_NEAR(got.maxY, r.maxY, 1e-9);
            } else {
                EXPECT_NEAR(got.minX, r.minX + shift, 1e-9);
                EXPECT_NEAR(got.minY, r.minY + shift / 2, 1e-9);
            }
        }
    }
}

namespace {

std::string roundedNum(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
    std::string s = b;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

// Each figure as its kind and its nodes, role:x,y, in the order made.
std::vector<std::string> nodeDump(clsDataBase& db)
{
    std::vector<std::string> out;
    for (long a = 1; const clsFigure* fig = db.Figure(a); ++a) {
        std::string row = std::to_string(fig->FID);
        long p = fig->N_Node;
        for (int n = 0; n < 1000; ++n) {
            const clsNumber* node = db.Number(p);
            row += " " + std::to_string(node->NID) + ":" + roundedNum(node->x) + "," + roundedNum(node->Y);
            p = node->N_Next;
            if (p == fig->N_Node)
                break;
        }
        out.push_back(row);
    }
    return out;
}

} // namespace

// Entities as the drawing takes them: angles folded into a turn, an unknown
// spline flag left open, text turned only from 1.5 degrees, inserts with a
// zero scale taken as 1, nested and same-named blocks.
TEST(DxfReader, EntitiesBecomeTheFiguresTheirValuesDescribe)
{
    struct Row
    {
        const char* name;
        std::string entities, blocks;
        std::vector<std::string> expected;
    };
    const std::string lineBlock =
        dxfText({"  0", "BLOCK", "  2", "L", " 10", "0", " 20", "0", "  0", "LINE", " 10", "0", " 20", "0", " 11",
                 "10", " 21", "0", "  0", "ENDBLK"});
    const Row rows[] = {
        {"an arc from -90 to 450 runs from 270 to 90",
         dxfText({"  0", "ARC", " 10", "0", " 20", "0", " 40", "10", " 50", "-90", " 51", "450"}), "",
         {"1515 2011:0,0 2013:10,0 2014:0,10 2003:270,90"}},
        {"a spline flagged 11 stays open",
         dxfText({"  0", "SPLINE", " 70", "11", " 10", "0", " 20", "0", " 10", "10", " 20", "0", " 10", "10", " 20",
                  "10"}),
         "", {"1002 1002:0,0 1005:10,0", "1002 1002:10,0 1005:10,10"}},
        {"an insert scaled 2 and 0, turned 90",
         dxfText({"  0", "INSERT", "  2", "L", " 10", "100", " 20", "100", " 41", "2", " 42", "0", " 50", "90"}),
         lineBlock, {"1002 1002:100,100 1005:100,120"}},
        {"a block inside a block turns by both rotations",
         dxfText({"  0", "INSERT", "  2", "OUTER", " 10", "0", " 20", "0", " 50", "90"}),
         lineBlock + dxfText({"  0", "BLOCK", "  2", "OUTER", " 10", "0", " 20", "0", "  0", "INSERT", "  2", "L",
                              " 10", "5", " 20", "0", " 50", "90", "  0", "ENDBLK"}),
         {"1002 1002:0,5 1005:-10,5"}},
        {"two blocks of one name are both drawn",
         dxfText({"  0", "INSERT", "  2", "L", " 10", "0", " 20", "0"}),
         lineBlock + dxfText({"  0", "BLOCK", "  2", "L", " 10", "0", " 20", "0", "  0", "LINE", " 10", "0", " 20",
                              "5", " 11", "10", " 21", "5", "  0", "ENDBLK"}),
         {"1002 1002:0,0 1005:10,0", "1002 1002:0,5 1005:10,5"}},
        {"a text turned 1 degree stands level, three characters 2.5 high are 7.5 wide",
         dxfText({"  0", "TEXT", " 10", "0", " 20", "0", " 40", "2.5", "  1", "ABC", " 50", "1.0"}), "",
         {"2001 3002:0,0 3004:7.5,0 3004:7.5,2.5 3005:0,2.5"}},
        {"a text turned 1.5 degrees turns",
         dxfText({"  0", "TEXT", " 10", "0", " 20", "0", " 40", "2.5", "  1", "ABC", " 50", "1.5"}), "",
         {"2001 3002:0,0 3004:7.497,0.196 3004:7.432,2.695 3005:-0.065,2.499"}},
        {"an arc of a block turned 90 runs from 90 to 180",
         dxfText({"  0", "INSERT", "  2", "A", " 10", "0", " 20", "0", " 50", "90"}),
         dxfText({"  0", "BLOCK", "  2", "A", " 10", "0", " 20", "0", "  0", "ARC", " 10", "0", " 20", "0", " 40",
                  "10", " 50", "0", " 51", "90", "  0", "ENDBLK"}),
         {"1515 2011:0,0 2013:10,0 2014:0,10 2003:90,180"}},
        // Ellipses: the second point is the major axis from the centre, the
        // minor radius its length times the ratio (40), the ends (41, 42)
        // in radians; a whole turn is an ellipse, less an elliptic arc.
        {"an ellipse 10 by 5 about the origin",
         dxfText({"  0", "ELLIPSE", " 10", "0", " 20", "0", " 11", "10", " 21", "0", " 40", "0.5", " 41", "0", " 42",
                  "6.283185307179586"}),
         "", {"1514 2011:0,0 2013:10,0 2014:0,5"}},
        {"half of it is an elliptic arc from 0 to 180",
         dxfText({"  0", "ELLIPSE", " 10", "0", " 20", "0", " 11", "10", " 21", "0", " 40", "0.5", " 41", "0", " 42",
                  "3.141592653589793"}),
         "", {"1515 2011:0,0 2013:10,0 2014:0,5 2003:0,180"}},
        {"an ellipse whose major axis stands upright, away from the origin",
         dxfText({"  0", "ELLIPSE", " 10", "100", " 20", "50", " 11", "0", " 21", "20", " 40", "0.25", " 41", "0",
                  " 42", "6.283185307179586"}),
         "", {"1514 2011:100,50 2013:100,70 2014:95,50"}},
        // An insert's attribute shows as a text where it stands; a hidden
        // one (flag 1) shows nothing.
        {"an insert's attribute, and a hidden one",
         dxfText({"  0", "INSERT", "  2", "L", " 10", "100", " 20", "100", " 66", "1", "  0", "ATTRIB", " 10", "5",
                  " 20", "6", " 40", "2.5", "  1", "A-1", "  2", "TAG", " 70", "0", "  0", "ATTRIB", " 10", "0", " 20",
                  "0", " 40", "2.5", "  1", "H", "  2", "HID", " 70", "1", "  0", "SEQEND"}),
         lineBlock, {"1002 1002:100,100 1005:110,100", "2001 3002:5,6 3004:12.5,6 3004:12.5,8.5 3005:5,8.5"}},
        // An MTEXT of a block turns with the insert from its own direction
        // (up, from (0, 1)): turned 90 more, it reads upside down.
        {"a block's MTEXT pointing up, inserted at (100, 0) turned 90",
         dxfText({"  0", "INSERT", "  2", "M", " 10", "100", " 20", "0", " 50", "90"}),
         dxfText({"  0", "BLOCK", "  2", "M", " 10", "0", " 20", "0", "  0", "MTEXT", " 10", "0", " 20", "0", " 40", "2",
                  " 11", "0", " 21", "1", "  1", "CD", "  0", "ENDBLK"}),
         {"2001 3002:100,2 3004:96,2 3004:96,0 3005:100,0"}},
        {"a block's text of width factor 0.5",
         dxfText({"  0", "INSERT", "  2", "T", " 10", "0", " 20", "0"}),
         dxfText({"  0", "BLOCK", "  2", "T", " 10", "0", " 20", "0", "  0", "TEXT", " 10", "0", " 20", "0", " 40", "2",
                  " 41", "0.5", "  1", "AB", "  0", "ENDBLK"}),
         {"2001 3002:0,0 3004:2,0 3004:2,2 3005:0,2"}},
        // A diameter without its block: its line, and its own text (2.5
        // high) turned by its text angle (53) about its text point.
        {"a diameter without its block, its text turned 90",
         dxfText({"  0", "DIMENSION", "  8", "0", " 70", "3", " 10", "0", " 20", "0", " 15", "10", " 25", "0", " 11",
                  "50", " 21", "62", " 53", "90", "  1", "ABC"}),
         "", {"1002 1002:0,0 1005:10,0", "2001 3002:51.25,58.25 3004:51.25,65.75 3004:48.75,65.75 3005:48.75,58.25"}},
        // Stretched 3 across and 2 up: twice as high, each character 3
        // times its 2 wide.
        {"a block's text inserted at (10, 20) 3 across and 2 up",
         dxfText({"  0", "INSERT", "  2", "T", " 10", "10", " 20", "20", " 41", "3", " 42", "2"}),
         dxfText({"  0", "BLOCK", "  2", "T", " 10", "0", " 20", "0", "  0", "TEXT", " 10", "1", " 20", "1", " 40", "2",
                  "  1", "AB", "  0", "ENDBLK"}),
         {"2001 3002:13,22 3004:25,22 3004:25,26 3005:13,26"}},
        {"an ellipse of a block moved to (30, 40)",
         dxfText({"  0", "INSERT", "  2", "E", " 10", "30", " 20", "40"}),
         dxfText({"  0", "BLOCK", "  2", "E", " 10", "0", " 20", "0", "  0", "ELLIPSE", " 10", "0", " 20", "0", " 11",
                  "10", " 21", "0", " 40", "0.5", " 41", "0", " 42", "6.283185307179586", "  0", "ENDBLK"}),
         {"1514 2011:30,40 2013:40,40 2014:30,45"}},
    };
    for (const Row& r : rows) {
        Drawing d;
        ASSERT_EQ(read(entitiesFile(r.entities, r.blocks), d).status, kDxfReadOk) << r.name;
        EXPECT_EQ(nodeDump(d.db), r.expected) << r.name;
    }
}

// A dimension drawn from its block (a diameter's) shows its block's first
// text, even after lines, in that text's height and angle, its MTEXT codes
// taken off, centred on the dimension's text point (50, 62); its lines by
// layer, by block or without a colour take the dimension's (green), one of
// their own keeps it.
TEST(DxfReader, ADimensionFromItsBlockShowsTheBlocksTextInTheDimensionsColour)
{
    struct Row
    {
        const char* name;
        std::string blockEntities;
        std::vector<int> lineColours; // colour numbers
        std::string text;              // the text figure's points
    } rows[] = {
        {"a line by layer, then a text 5 high",
         dxfText({"  0", "LINE", " 62", "256", " 10", "0", " 20", "0", " 11", "10", " 21", "0", "  0", "TEXT", " 10",
                  "0", " 20", "0", " 40", "5", "  1", "ABC"}),
         {3}, "2001 3002:42.5,59.5 3004:57.5,59.5 3004:57.5,64.5 3005:42.5,64.5"},
        {"a red line, a line without a colour, then an MTEXT with codes",
         dxfText({"  0", "LINE", " 62", "1", " 10", "0", " 20", "0", " 11", "10", " 21", "0", "  0", "LINE", " 10",
                  "0", " 20", "5", " 11", "10", " 21", "5", "  0", "MTEXT", " 10", "0", " 20", "0", " 40", "2", "  1",
                  "{\\fArial|b0;12.5}"}),
         {1, 3}, "2001 3002:46,61 3004:54,61 3004:54,63 3005:46,63"},
        // Turned a quarter, as a vertical dimension's text is: its box 15
        // long up the page, 5 wide, about the same centre (50, 62).
        {"a line by block, then a text turned 90",
         dxfText({"  0", "LINE", " 62", "0", " 10", "0", " 20", "0", " 11", "10", " 21", "0", "  0", "TEXT", " 10",
                  "0", " 20", "0", " 40", "5", " 50", "90", "  1", "ABC"}),
         {3}, "2001 3002:52.5,54.5 3004:52.5,69.5 3004:47.5,69.5 3005:47.5,54.5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string block = dxfText({"  0", "BLOCK", "  2", "*D1", " 10", "0", " 20", "0"}) + r.blockEntities +
                                  dxfText({"  0", "ENDBLK"});
        const std::string dimension =
            dxfText({"  0", "DIMENSION", "  8", "0", " 62", "3", "  2", "*D1", " 10", "0", " 20", "0", " 11", "50",
                     " 21", "62", " 70", "3", " 15", "10", " 25", "0"});
        Drawing d;
        ASSERT_EQ(read(entitiesFile(dimension, block), d).status, kDxfReadOk);
        std::vector<long> lines;
        for (long a = 1; const clsFigure* f = d.db.Figure(a); ++a)
            if (f->FID != FidText)
                lines.push_back(f->LineColor);
        std::vector<long> want;
        for (int aci : r.lineColours)
            want.push_back(dxf::gfGetDXFColor(std::int16_t(aci)));
        EXPECT_EQ(lines, want);
        std::vector<std::string> texts;
        for (const std::string& f : nodeDump(d.db))
            if (f.rfind("2001 ", 0) == 0)
                texts.push_back(f);
        EXPECT_EQ(texts, std::vector<std::string>{r.text});
    }
}

// An MTEXT stands as its attachment point, height, spacing factor, angle and
// direction say: each line a text of the MTEXT's height, 5/3 of it apart
// times the factor; the block's top, middle or bottom line and its left,
// centre or right on the insertion point (groups 71 of 1-9, any other the
// top left); the block turned about that point by the direction (group 11,
// which wins over an angle) or the angle (group 50). Each line's box is
// taken as its characters times the height wide.
TEST(DxfReader, AnMTextStandsAsItsAttachmentAndAngleSay)
{
    struct Row
    {
        const char* name;
        std::string text;
        std::vector<const char*> groups; // beyond the insertion point (10, 20)
        int attach;                      // as the file means it: 1-9
        double height, pitch, degrees;
    };
    const std::vector<Row> rows = {
        {"top left", "AB\\PCDE", {" 40", "3", " 71", "1"}, 1, 3, 5, 0},
        {"top centre", "AB\\PCDE", {" 40", "3", " 71", "2"}, 2, 3, 5, 0},
        {"top right", "AB\\PCDE", {" 40", "3", " 71", "3"}, 3, 3, 5, 0},
        {"middle left", "AB\\PCDE", {" 40", "3", " 71", "4"}, 4, 3, 5, 0},
        {"middle centre", "AB\\PCDE", {" 40", "3", " 71", "5"}, 5, 3, 5, 0},
        {"middle right", "AB\\PCDE", {" 40", "3", " 71", "6"}, 6, 3, 5, 0},
        {"bottom left", "AB\\PCDE", {" 40", "3", " 71", "7"}, 7, 3, 5, 0},
        {"bottom centre", "AB\\PCDE", {" 40", "3", " 71", "8"}, 8, 3, 5, 0},
        {"bottom right", "AB\\PCDE", {" 40", "3", " 71", "9"}, 9, 3, 5, 0},
        {"no attachment", "AB\\PCDE", {" 40", "3"}, 1, 3, 5, 0},
        {"attachment 0", "AB\\PCDE", {" 40", "3", " 71", "0"}, 1, 3, 5, 0},
        {"attachment 10", "AB\\PCDE", {" 40", "3", " 71", "10"}, 1, 3, 5, 0},
        {"spacing factor 2", "AB\\PCDE", {" 40", "3", " 71", "7", " 44", "2"}, 7, 3, 10, 0},
        {"spacing factor 0", "AB\\PCDE", {" 40", "3", " 71", "7", " 44", "0"}, 7, 3, 5, 0},
        {"spacing factor 0.5", "AB\\PCDE", {" 40", "3", " 71", "7", " 44", "0.5"}, 7, 3, 2.5, 0},
        {"no height", "AB\\PCDE", {" 71", "1"}, 1, 2.5, 2.5 * 5 / 3, 0},
        {"angle 30", "AB\\PCDE", {" 40", "3", " 71", "5", " 50", "30"}, 5, 3, 5, 30},
        {"angle 1.5", "AB\\PCDE", {" 40", "3", " 71", "9", " 50", "1.5"}, 9, 3, 5, 1.5},
        // An angle of a degree or less is drawn upright, as a TEXT's is.
        {"angle 1", "AB\\PCDE", {" 40", "3", " 71", "9", " 50", "1"}, 9, 3, 5, 0},
        {"angle -30", "AB\\PCDE", {" 40", "3", " 71", "3", " 50", "-30"}, 3, 3, 5, -30},
        {"direction up", "AB\\PCDE", {" 40", "3", " 71", "9", " 11", "0", " 21", "2", " 50", "10"}, 9, 3, 5, 90},
        {"direction up by 1", "AB\\PCDE", {" 40", "3", " 71", "4", " 11", "0", " 21", "1", " 50", "10"}, 4, 3, 5,
         90},
        {"direction across", "AB\\PCDE", {" 40", "3", " 71", "6", " 11", "-1", " 21", "0"}, 6, 3, 5, 180},
        {"direction along x", "AB\\PCDE", {" 40", "3", " 71", "5", " 11", "1", " 21", "0", " 50", "45"}, 5, 3,
         5, 0},
        {"height 0.5", "AB", {" 40", "0.5", " 71", "1"}, 1, 0.5, 0.5 * 5 / 3, 0},
    };
    const double X = 10, Y = 20;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string entity = dxfText({"  0", "MTEXT", "  8", "0", " 10", "10", " 20", "20"});
        for (const char* g : row.groups)
            entity += dxfText({g});
        entity += dxfText({"  1", row.text.c_str()});
        Drawing d;
        ASSERT_EQ(read(entitiesFile(entity), d).status, kDxfReadOk);
        std::vector<std::string> lines;
        for (std::size_t from = 0;;) {
            const std::size_t to = row.text.find("\\P", from);
            lines.push_back(row.text.substr(from, to - from));
            if (to == std::string::npos)
                break;
            from = to + 2;
        }
        // The block: its first line's top, from the insertion point.
        const double h = row.height, block = h + row.pitch * double(lines.size() - 1);
        const int r = (row.attach - 1) / 3, c = (row.attach - 1) % 3;
        const double firstTop = r == 0 ? 0 : r == 1 ? block / 2 : block;
        const double turn = row.degrees * M_PI / 180;
        const auto turned = [&](double x, double y) {
            return std::pair{X + x * std::cos(turn) - y * std::sin(turn), Y + x * std::sin(turn) + y * std::cos(turn)};
        };
        std::size_t k = 0;
        for (long a = 1; const clsFigure* f = d.db.Figure(a); ++a, ++k) {
            ASSERT_EQ(f->FID, FidText);
            ASSERT_LT(k, lines.size());
            EXPECT_EQ(d.db.Character(f->C_Node)->text, lines[k]);
            const double w = double(lines[k].size()) * h;
            const double left = c == 0 ? 0 : c == 1 ? -w / 2 : -w;
            const double bottom = firstTop - h - row.pitch * double(k);
            // Bottom left, bottom right, top right, top left.
            const std::pair<double, double> want[] = {turned(left, bottom), turned(left + w, bottom),
                                                      turned(left + w, bottom + h), turned(left, bottom + h)};
            long p = f->N_Node;
            for (const auto& [x, y] : want) {
                const clsNumber* n = d.db.Number(p);
                EXPECT_NEAR(n->x, x, 1e-6) << "line " << k;
                EXPECT_NEAR(n->Y, y, 1e-6) << "line " << k;
                p = n->N_Next;
            }
        }
        EXPECT_EQ(k, lines.size());
    }
}
