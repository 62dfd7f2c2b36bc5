/*
 * Draws small test drawings into a store through its insertion members, turns the store into QXC
 * bytes under fixed settings and a fixed version text, and reads such bytes back from disk or by
 * offset. A golden test takes a case, runs its draw function on a store, passes that store to
 * fileOf() and compares the result with the file goldenPath() gives for the case's name. Layer and
 * attribute calls come before the insertions they apply to, because the insertions themselves
 * carry no layer or colour.
 */
#pragma once

// Drawings of the native-file tests: a store filled through the database's
// own insertion members, the file bytes of a drawing, and frame access.

#include "files/QxcFile.h"

#include "store/clsDataBase.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace qxctest {

using namespace cadstore;

// Points lie at z 0, and nid stays 0 unless the caller gives one.
inline PointIn P(double x, double y, short nid = 0) { return PointIn{x, y, 0, nid}; }

inline void onLayer(clsDataBase& db, long layer, long level = 1, long place = 0, const std::string& name = "",
                    const std::string& key = "")
{
    // A place of 0 or less falls back to the layer number: onLayer(db, 3) uses place 3, while the
    // child layer below passes 7 and keeps it.
    long p = place > 0 ? place : layer;
    db.gfSetLayer(layer, level, p, key, name);
    long l = layer, v = level;
    db.gsSetLayerAttribute(l, v, p);
}

inline StoreSet storesOf(clsDataBase& db)
{
    // StoreSet is filled by position, so this order must follow the order of its members.
    return {*db.LayerCtrl(), *db.FigureCtrl(), *db.NumberCtrl(), *db.CharacterCtrl()};
}

// The drawing settings of every golden file: A4 at 1:100.
inline cadfiles::QxcSettings goldenSettings()
{
    cadfiles::QxcSettings s;
    s.paperType = 4;
    s.paperWidth = 297;
    s.paperHeight = 210;
    s.scaleRate = 100;
    s.gridX = 909;
    s.gridY = 2.5;
    s.snapX = 1;
    s.snapY = 2;
    s.unitType = 0;
    s.precision = 1;
    // Entries 1 to 16 are set and indexed by layer number, with names such as "1ﾚｲﾔ"; entry 0
    // keeps its default.
    for (int n = 1; n <= 16; ++n)
        s.layers[static_cast<std::size_t>(n)] = {std::to_string(n) + "ﾚｲﾔ", 0, 1, 1};
    s.layers[1].make = 1;
    // The comma is part of the name, so a file built with these settings takes one through the
    // writer.
    s.layers[3].name = "道路,歩道";
    return s;
}

inline std::string fileOf(clsDataBase& db, const cadfiles::QxcSettings& s = goldenSettings())
{
    // The version text must be fixed before the build, or the bytes would follow the program's own
    // version and stop matching the golden files.
    cadfiles::setVersionTextForTests("1.2.1");
    return cadfiles::gfBuildQXC(s, storesOf(db), db.RootLayer());
}

// The golden drawings, by name.
struct GoldenCase
{
    const char* name;
    std::function<void(clsDataBase&)> draw;
};

inline std::vector<GoldenCase> goldenCases()
{
    return {
        {"empty", [](clsDataBase&) {}},
        {"line_layer3",
         [](clsDataBase& db) {
             onLayer(db, 3, 1, 0, "道路");
             db.gsSetLineAttribute(0x0000FF, 1, 2);
             db.gfSetLine(FidLine, P(0, 0, 1), P(100, 50, 2));
         }},
        {"text",
         [](clsDataBase& db) {
             onLayer(db, 1);
             db.gsSetFontAttribute("ＭＳ ゴシック", 0xFF0000, 1, 0, 0, 12, 0);
             db.gfSetText(FidText, "測点No.1 幅員", 3002, P(0, 0, 2101), P(40, 0, 2102), P(40, 5, 2103),
                          P(0, 5, 2104));
         }},
        {"polygon100",
         [](clsDataBase& db) {
             onLayer(db, 2);
             // Index 0 is a filler: the points sit at 1 to 100, and the count of 100 passed below
             // leaves the filler out. For i = 8 the point at index 9 is 12, 0.25.
             std::vector<double> x{0}, y{0}, z{0};
             std::vector<short> nid{0};
             for (int i = 0; i < 100; ++i) {
                 x.push_back(i * 1.5);
                 y.push_back((i % 7) * 0.25);
                 z.push_back(0);
                 nid.push_back(static_cast<short>(i));
             }
             db.gfSetPolygon(FidPolygon, x, y, z, nid, 100);
         }},
        {"child_layer",
         [](clsDataBase& db) {
             onLayer(db, 2, 1, 0, "構造物");
             db.gfSetLine(FidLine, P(0, 0), P(1, 1));
             // Same layer number 2 but level 2 and its own place 7, so the first line belongs to
             // the parent and the second line and the marker to the child.
             onLayer(db, 2, 2, 7, "子", "child-key");
             db.gfSetLine(FidLine, P(2, 2), P(3, 3));
             db.gfSetMarker(FidMarker, P(5, 5, 1001));
         }},
        {"arc",
         [](clsDataBase& db) {
             onLayer(db, 1);
             db.gfSetArc(FidArc, P(10, 10, 2011), P(15, 10, 2013), P(10, 15, 2014), 30, 120, 2015);
             db.gfSetCircle(FidCircle, P(0, 0, 2011), P(3, 0, 2013), P(0, 3, 2014));
         }},
        {"leader",
         [](clsDataBase& db) {
             onLayer(db, 4);
             db.gfSetDrawer(FidDrawer, P(0, 0, 3511), P(10, 0, 3512), P(10, 0, 3513), P(20, 5, 3514), 1, 2, 0, 3515,
                            3, 2, 1, 3516);
         }},
        {"reference",
         [](clsDataBase& db) {
             onLayer(db, 5);
             std::array<TextIn, 6> texts{TextIn{"出来形.mdb", 5101}, TextIn{"T_測定", 5102}, TextIn{"幅員", 5103},
                                         TextIn{"No=1", 5104}, TextIn{"2", 5105}, TextIn{"3", 5106}};
             db.gfSetDataBaseData(FidDataBase, texts, P(0, 0), P(30, 0), P(30, 8), P(0, 8));
         }},
    };
}

inline std::string goldenPath(const std::string& name)
{
    return std::string(VELKAN_CADFILES_GOLDEN) + "/" + name + ".QXC";
}

inline std::string readFile(const std::filesystem::path& p)
{
    // Binary mode keeps each CR LF as it is in the file. A file that cannot be opened gives an
    // empty string, not an error.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes)
{
    // The temporary stream replaces earlier content and closes at the end of the statement, so the
    // file can be read back at once.
    std::ofstream(p, std::ios::binary) << bytes;
}

// Offset of the first frame (right after the "Data" item).
inline std::size_t dataStart(const std::string& file)
{
    // The mark is 10 bytes long, so a match at offset 200 gives 210; without a match the result is
    // npos, which callers must check before using it as an offset.
    const std::string mark = "10\r\nData\r\n";
    const std::size_t p = file.find(mark);
    return p == std::string::npos ? std::string::npos : p + mark.size();
}

template <typename T> T at(const std::string& b, std::size_t off)
{
    T v;
    // Copying the bytes allows an offset that is not aligned for T. There is no range check: off
    // plus the size of T must stay within b, and T must be trivially copyable.
    std::memcpy(&v, b.data() + off, sizeof(T));
    return v;
}

} // namespace qxctest
