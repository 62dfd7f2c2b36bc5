// Damaged drawing files: every truncation of the golden files and a seeded
// run of mutations, as drawing files and as the DXF files our writer makes of
// them. Each load answers a status quickly, and a load that is refused leaves
// the open drawing as it was.

#include "RootFixture.h"

#include "files/DxfWriter.h"
#include "files/mod_SaveLoad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

using namespace cadfiles;
using namespace qxctest;

namespace {

constexpr auto kLimit = std::chrono::milliseconds(500);
#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers every fresh store maps and unmaps its pools slowly:
// the time is checked in the ordinary build only.
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif

struct Open
{
    RootFixture f;
    const cadstore::clsDataBase* db = nullptr;

    Open() { reset(); }
    void reset()
    {
        f.root->gsDataInitialize();
        onLayer(f.db(), 1);
        f.db().gfSetLine(FidLine, P(0, 0), P(5, 5));
        f.root->clsConvert()->setIntScaleRate(50);
        db = &f.db();
        f.ui.shown.clear();
    }
    // Loads the bytes; a refused file must leave everything as it was.
    // Answers the status.
    long load(const std::string& bytes, const std::string& what) { return load(bytes, what, Kind::Qxc); }

    enum class Kind { Qxc, Dxf };
    TempDir dir;
    long load(const std::string& bytes, const std::string& what, Kind kind)
    {
        const std::string dxf = dir / "sketch.dxf";
        if (kind == Kind::Dxf)
            writeFile(dxf, bytes);
        const auto start = std::chrono::steady_clock::now();
        const long status = kind == Kind::Qxc ? mod_SaveLoad::gfLoadQXCBytes(bytes, *f.root)
                                              : mod_SaveLoad::gfLoadDXFFile(dxf, *f.root);
        const auto took = std::chrono::steady_clock::now() - start;
        if (kTimed) {
            EXPECT_LT(took, kLimit) << what;
        }
        if (status == kQxcReadOk) {
            reset(); // the file was sound: start again from the open drawing
            return status;
        }
        EXPECT_LT(status, 0) << what;
        EXPECT_EQ(&f.db(), db) << what;
        EXPECT_EQ(f.root->FigureCount(), 1) << what;
        EXPECT_EQ(f.root->clsConvert()->intScaleRate(), 50) << what;
        // The File group tells the user of a refused drawing file once; a
        // figure that breaks off in the middle of the expansion is told
        // first under its own title. A refused DXF file is named.
        if (kind == Kind::Qxc) {
            EXPECT_FALSE(f.ui.shown.empty()) << what;
            if (f.ui.shown.size() == 2)
                EXPECT_EQ(f.ui.shown.front().rfind("ＱＸファイル展開|", 0), 0u) << what;
            EXPECT_LE(f.ui.shown.size(), 2u) << what;
        } else {
            EXPECT_EQ(f.ui.shown, std::vector<std::string>{"|ファイル「sketch」が読み込めません。処理を中断します。"})
                << what;
        }
        f.ui.shown.clear();
        return status;
    }
};

std::vector<std::pair<std::string, std::string>> goldens()
{
    std::vector<std::pair<std::string, std::string>> g;
    for (const GoldenCase& c : goldenCases())
        g.emplace_back(c.name, readFile(goldenPath(c.name)));
    return g;
}

// The DXF file our writer makes of each golden drawing.
std::vector<std::pair<std::string, std::string>> dxfGoldens()
{
    std::vector<std::pair<std::string, std::string>> g;
    for (const auto& [name, bytes] : goldens()) {
        cadstore::clsDataBase db;
        cadfiles::QxcSettings settings;
        EXPECT_EQ(cadfiles::gfParseQXC(bytes, db, settings).status, kQxcReadOk) << name;
        g.emplace_back(name, cadfiles::gfBuildDXF(storesOf(db), db.RootLayer(), cadfiles::DxfDrawingScale{}));
    }
    return g;
}

// Bytes of a file changed at a few seeded places: bytes replaced, cut out,
// put in, long runs repeated.
std::string mutated(std::string b, std::mt19937& rng)
{
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = rng() % b.size();
        switch (rng() % 5) {
        case 0: b[at] = static_cast<char>(rng()); break;
        case 1: b.erase(at, 1 + rng() % 8); break;
        case 2: b.insert(at, 1 + rng() % 8, static_cast<char>(rng())); break;
        case 3: b[at] = '\xFF'; if (at + 1 < b.size()) b[at + 1] = '\xFF'; break; // huge lengths
        default: b.insert(at, b.substr(rng() % b.size(), 1 + rng() % 120)); break;
        }
        if (b.empty())
            b = "x";
    }
    return b;
}

} // namespace

TEST(QxcRobustness, EveryTruncationOfTheGoldens)
{
    Open open;
    for (const auto& [name, bytes] : goldens()) {
        ASSERT_FALSE(bytes.empty()) << name;
        const std::size_t data = dataStart(bytes);
        for (std::size_t n = 1; n < bytes.size(); ++n) {
            // The records have no end mark: a cut right before a frame
            // leaves a whole file of fewer records. Every other cut is
            // refused.
            const std::string what = name + " cut at " + std::to_string(n);
            const long status = open.load(bytes.substr(0, n), what);
            const bool beforeFrame = n >= data && bytes.compare(n, 6, std::string("|\0\0\0\r\n", 6)) == 0;
            if (!beforeFrame) {
                EXPECT_NE(status, kQxcReadOk) << what;
            }
            if (HasFailure())
                return;
        }
    }
}

TEST(QxcRobustness, SeededMutations)
{
    Open open;
    const auto files = goldens();
    std::mt19937 rng(20261212);
    for (int i = 0; i < 10000; ++i) {
        const auto& [name, original] = files[static_cast<std::size_t>(i) % files.size()];
        open.load(mutated(original, rng), name + " mutation " + std::to_string(i));
        if (HasFailure())
            return;
    }
}

// A DXF file cut or changed at random is read or refused, never half read; a
// cut after the last section may still be a whole drawing. The reader reads
// lines: the header and tables are cut at every line end, the entities at
// every byte.
TEST(DxfRobustness, TruncationsAndSeededMutations)
{
    Open open;
    const auto files = dxfGoldens();
    for (const auto& [name, bytes] : files) {
        const std::size_t entities = bytes.find("ENTITIES");
        for (std::size_t n = 1; n < bytes.size(); ++n) {
            if (n < entities && bytes[n - 1] != '\n')
                continue;
            open.load(bytes.substr(0, n), name + ".dxf cut at " + std::to_string(n), Open::Kind::Dxf);
            if (HasFailure())
                return;
        }
    }
    std::mt19937 rng(20261213);
    for (int i = 0; i < 2000; ++i) {
        const auto& [name, original] = files[static_cast<std::size_t>(i) % files.size()];
        open.load(mutated(original, rng), name + ".dxf mutation " + std::to_string(i), Open::Kind::Dxf);
        if (HasFailure())
            return;
    }
}
