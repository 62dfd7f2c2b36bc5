// Loading a visible grid through the grid-bridge services from a data file.

#include "DataFixture.h"
#include "GridTestSupport.h"

#include "ado/Errors.h"
#include "core/Mod_Spread.h"

namespace {

// A bridge that records how the host sets it up and copies as a same-way link.
struct RecordingLink : grid::ISheetLink
{
    // The setters and gfGetData log their names here in the order they are reached. A test
    // compares the whole list, so a stray StartCol or EndCol would show up.
    QStringList calls;
    bool copyFails = false;
    long direction = 0;
    grid::BoundSource* source = nullptr;
    grid::Spread* spread = nullptr;
    long Prop_Direction() const override { return direction; }
    void setProp_Direction(long d) override
    {
        calls << "Direction";
        direction = d;
    }
    long prop_StartCol() const override { return 1; }
    void setProp_StartCol(long) override { calls << "StartCol"; }
    long prop_EndCol() const override { return 0; }
    void setProp_EndCol(long) override { calls << "EndCol"; }
    grid::BoundSource* prop_DataSource() const override { return source; }
    void setProp_DataSource(grid::BoundSource* s) override
    {
        calls << "DataSource";
        source = s;
    }
    grid::Spread* prop_Spread() const override { return spread; }
    void setProp_Spread(grid::Spread* s) override
    {
        calls << "Spread";
        spread = s;
    }
    bool gfGetData() override
    {
        calls << "GetData";
        if (copyFails)
            return false;
        // Records and fields count from 0 and cells from 1, so the second field of the second
        // record, 7, lands in cell (2, 2).
        for (int r = 0; r < source->recordCount(); ++r)
            for (int f = 0; f < source->fieldCount(); ++f)
                spread->SetText(f + 1, r + 1, source->fieldText(r, f));
        return true;
    }
    bool gfSetData(long&, long&) override { return true; }
};

// Puts two rows in the test table and gives each test its own source, grid and bridge, not yet
// joined: joining them is the work of gfLoadSpreadData.
struct LoadSpread : coretest::DataTest
{
    ado::Adodc dc;
    // The source is built on dc, so dc must stay declared above it.
    grid::AdodcSource source{dc};
    grid::Spread visible;
    RecordingLink link;
    void SetUp() override
    {
        coretest::DataTest::SetUp();
        visible.setMaxCols(2);
        visible.setMaxRows(3);
        exec("INSERT INTO T試験_BODY VALUES (1, 1, 1, 2.5)");
        exec("INSERT INTO T試験_BODY VALUES (1, 1, 2, 7)");
    }
};

TEST_F(LoadSpread, CopiesTheRowsThroughTheBridge)
{
    EXPECT_EQ(Mod_Spread::gfLoadSpreadData(source, link, visible,
                                           "SELECT カウンタ, 値 FROM T試験_BODY ORDER BY カウンタ", 1),
              0);
    // GetData has to come last, once the link holds both the source and the grid it copies
    // between. The column range is not set, so the link keeps its own.
    EXPECT_EQ(link.calls, QStringList({"Direction", "DataSource", "Spread", "GetData"}));
    EXPECT_EQ(link.direction, 1);
    EXPECT_EQ(visible.cellText(2, 2), "7");
}

TEST_F(LoadSpread, EmptyResultOrFailedBindingLeavesTheBridgeAlone)
{
    visible.SetText(1, 1, "kept");
    // A query that finds no record gives 1, one that cannot be opened gives the database's own
    // error number, and both return before the link is touched.
    EXPECT_EQ(Mod_Spread::gfLoadSpreadData(source, link, visible,
                                           "SELECT カウンタ FROM T試験_BODY WHERE 管理番号 = 9", 0),
              1);
    EXPECT_EQ(Mod_Spread::gfLoadSpreadData(source, link, visible, "SELECT * FROM T無い", 0),
              ado::ErrNoSuchTable);
    EXPECT_TRUE(link.calls.isEmpty());
    EXPECT_EQ(visible.cellText(1, 1), "kept");
}

TEST_F(LoadSpread, FailedCopyIsOne)
{
    // A copy the bridge reports as failed gives 1, the same number as an empty result.
    link.copyFails = true;
    EXPECT_EQ(Mod_Spread::gfLoadSpreadData(source, link, visible, "SELECT * FROM T試験_BODY", 0), 1);
}

} // namespace
