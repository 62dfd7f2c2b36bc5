/*
 * Checks that a drawing's marked figures can be saved as a parts file and read back into a
 * separate store, and that the placement factor follows both scales. The file tests build a
 * Drawing, mark figures or none, save into a temporary folder, then look at the bytes, the loaded
 * store or the names in the folder. A new Drawing has nothing marked, so a test marks what it
 * wants in the part before it saves.
 */
#include "RootFixture.h"

#include "files/PartsFile.h"
#include "files/FileReplace.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

using namespace cadfiles;
using namespace qxctest;

namespace {

// Figures are numbered from 1 in the order they are added here, and the tests mark them by that
// number: 1 is the first line, 3 the circle.
struct Drawing : RootFixture
{
    Drawing()
    {
        onLayer(db(), 2, 1, 0, "構造物");
        db().gfSetLine(FidLine, P(0, 0), P(10, 0));
        db().gfSetLine(FidLine, P(0, 5), P(10, 5));
        db().gfSetCircle(FidCircle, P(0, 0, 2011), P(3, 0, 2013), P(0, 3, 2014));
        // Not the 100 that a drawing with an untouched scale saves, so a 250 in the file can only
        // come from this setting.
        root->clsConvert()->setIntScaleRate(250);
    }
};

} // namespace

TEST(PartsFile, SavesTheMarkedFiguresWithTheDrawingsScale)
{
    TempDir dir;
    Drawing d;
    d.db().gsSetMarkFigure(1, 1);
    d.db().gsSetMarkFigure(3, 1);
    const std::string path = dir / "manhole.prs";
    ASSERT_EQ(gfSavePartsFile(path, *d.root), 0);
    const std::string bytes = readFile(path);
    EXPECT_NE(bytes.find("Denominator\r\n30\r\n250\r\n"), std::string::npos);
    // The file holds CP932 bytes, so the UTF-8 literal is converted before the search.
    EXPECT_NE(bytes.find(text::toCp932("LayerName\r\n30\r\n2=2ﾚｲﾔ\r\n")), std::string::npos)
        << "the layers of a new drawing";

    // Starts null: a successful load has to supply the store itself.
    std::unique_ptr<cadstore::clsDataBase> paste;
    const PartsReadResult r = gfLoadPartsFile(path, paste);
    ASSERT_EQ(r.status, kQxcReadOk);
    EXPECT_EQ(r.scale, 250);
    EXPECT_EQ(r.figures, 2);
    ASSERT_TRUE(paste);
    EXPECT_EQ(paste->FigureCount(), 2);
    EXPECT_EQ(paste->FigureMarkCount(), 2) << "a part arrives marked";
    EXPECT_EQ(d.root->FigureCount(), 3) << "the drawing is not touched";
}

TEST(PartsFile, NothingMarkedWritesAnEmptyPart)
{
    TempDir dir;
    Drawing d;
    ASSERT_EQ(gfSavePartsFile(dir / "empty.prs", *d.root), 0);
    const std::string bytes = readFile(dir / "empty.prs");
    // Ten bytes: "10" and "Data" with a line end each, 4 + 6. The file stops at the section's
    // heading with no figure after it.
    EXPECT_EQ(bytes.substr(bytes.size() - 10), "10\r\nData\r\n");
}

// An older part is replaced only once the new one is written.
TEST(PartsFile, FailedSaveKeepsTheOlderPart)
{
    TempDir dir;
    Drawing d;
    d.db().gsSetMarkAll(1);
    const std::string path = dir / "old.prs";
    writeFile(path, "the older part");
    files::setReplaceFaultsForTests({100, false});
    // EXPECT, not ASSERT: the test must go on to the next line, or the fault would stay set for
    // later saves.
    EXPECT_NE(gfSavePartsFile(path, *d.root), 0);
    files::setReplaceFaultsForTests({});
    EXPECT_EQ(readFile(path), "the older part");
    // Also shows that the failed save leaves no temporary file behind.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"old.prs"});
    EXPECT_EQ(d.ui.shown, std::vector<std::string>{"|セーブエラー"});
}

// The reader checks the file as a drawing file: a damaged or foreign part
// leaves the paste store as it was.
TEST(PartsFile, DamagedPartsLeaveThePasteStore)
{
    TempDir dir;
    Drawing d;
    d.db().gsSetMarkAll(1);
    ASSERT_EQ(gfSavePartsFile(dir / "good.prs", *d.root), 0);
    const std::string good = readFile(dir / "good.prs");
    writeFile(dir / "cut.prs", good.substr(0, good.size() - 11));
    writeFile(dir / "foreign.prs", "PK\x03\x04 not a part");
    auto paste = std::make_unique<cadstore::clsDataBase>();
    const cadstore::clsDataBase* before = paste.get();
    // The last name is never written, so the loop also covers a file that is not there.
    for (const char* name : {"cut.prs", "foreign.prs", "missing.prs"}) {
        EXPECT_NE(gfLoadPartsFile(dir / name, paste).status, kQxcReadOk) << name;
        // The same pointer means that the loader did not put a new store in place of the old one.
        EXPECT_EQ(paste.get(), before) << name;
    }
}

TEST(PartsFile, PlacementFactorFollowsBothScales)
{
    struct Row
    {
        long drawing, part;
        // Drawing scale over part scale: 100 / 250 = 0.4. A part scale of 0 counts as 1, so 100 /
        // 1 = 100.
        double factor;
    } rows[] = {{100, 250, 0.4}, {200, 100, 2.0}, {100, 0, 100.0}, {100, 100, 1.0}};
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(gfPartsFactor(r.drawing, r.part), r.factor) << r.drawing << " " << r.part;
}
