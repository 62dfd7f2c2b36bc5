// Damaged drawing files: every truncation of the golden files and a seeded
// run of mutations. Each load answers a status quickly, and a load that is
// refused leaves the open drawing as it was.

#include "RootFixture.h"

#include "files/mod_SaveLoad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

using namespace cadfiles;
using namespace qxctest;

namespace {

constexpr auto kLimit = std::chrono::milliseconds(500);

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
    long load(const std::string& bytes, const std::string& what)
    {
        const auto start = std::chrono::steady_clock::now();
        const long status = mod_SaveLoad::gfLoadQXCBytes(bytes, *f.root);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, kLimit) << what;
        if (status == kQxcReadOk) {
            reset(); // the file was sound: start again from the open drawing
            return status;
        }
        EXPECT_LT(status, 0) << what;
        EXPECT_EQ(&f.db(), db) << what;
        EXPECT_EQ(f.root->FigureCount(), 1) << what;
        EXPECT_EQ(f.root->clsConvert()->intScaleRate(), 50) << what;
        EXPECT_EQ(f.ui.shown.size(), 1u) << what;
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
        std::string b = original;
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
        open.load(b, name + " mutation " + std::to_string(i));
        if (HasFailure())
            return;
    }
}
