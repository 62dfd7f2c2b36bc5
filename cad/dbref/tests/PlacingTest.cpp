// Database-reference figures placed in a dragged box: how a grid is cut into
// cells, which record each cell is addressed to, and the look and layer the
// figures are stored with.

#include "DbRefFixture.h"

#include "edit/clsAtribute.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using dbreftest::DbRefFixture;

struct Settings
{
    short setType = 1, refType = 5, makeDir = 0, matrixType = 0, graphType = 0;
    std::int32_t clmStart = 0, clmEnd = 1, rowStart = 0, rowEnd = 1;
};

// One cell expected by its running number: its lower-left corner and size,
// and the column and row address it is read with.
struct Cell
{
    std::size_t j;
    double left, bottom, width, height;
    std::string column, row;
};

struct PlaceCase
{
    const char* name;
    Settings s;
    double box[4];
    std::size_t count;
    std::vector<Cell> cells;
    std::string search;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

// The figures are made as a finished drag makes them: new figures marked.
std::vector<dbreftest::FigureList::Figure> place(DbRefFixture& f, const Settings& s, const double box[4],
                                                 const std::string& file = "DhDD.mdb")
{
    caddbref::clsDBRefrence& r = *f.ref;
    r.setFileName(file);
    r.setTableName("KAKUSYU_BODY");
    r.setFieldName("差");
    r.setIntSetType(s.setType);
    r.setRefType(s.refType);
    r.setIntMakeDir(s.makeDir);
    r.setIntMatrixType(s.matrixType);
    r.setIntGraphType(s.graphType);
    r.setClmStart(s.clmStart);
    r.setClmEnd(s.clmEnd);
    r.setRowStart(s.rowStart);
    r.setRowEnd(s.rowEnd);
    r.setLngZoom(100);
    for (short k = 1; k <= 7; ++k)
        r.setLngMakeLayer(k, k);
    cadstore::clsDataBase& db = *f.root->clsDataBase();
    db.gsSetMarkMode(1);
    r.gsMakeFigures(box[0], box[1], box[2], box[3]);
    db.gsSetMarkMode(0);
    return f.storedFigures();
}

class Placing : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(Placing, CellsAndAddresses)
{
    const PlaceCase& c = GetParam();
    DbRefFixture f;
    const auto figs = place(f, c.s, c.box);
    ASSERT_EQ(figs.size(), c.count);
    for (const auto& fig : figs)
        EXPECT_EQ(fig.texts[3], c.search);
    for (const Cell& cell : c.cells) {
        ASSERT_LT(cell.j, figs.size());
        const auto& fig = figs[cell.j];
        SCOPED_TRACE("cell " + std::to_string(cell.j));
        // Corners lower-left, lower-right, upper-right, upper-left.
        const double* k = fig.corners;
        EXPECT_DOUBLE_EQ(k[0], cell.left);
        EXPECT_DOUBLE_EQ(k[1], cell.bottom);
        EXPECT_DOUBLE_EQ(k[2], cell.left + cell.width);
        EXPECT_DOUBLE_EQ(k[3], cell.bottom);
        EXPECT_DOUBLE_EQ(k[4], cell.left + cell.width);
        EXPECT_DOUBLE_EQ(k[5], cell.bottom + cell.height);
        EXPECT_DOUBLE_EQ(k[6], cell.left);
        EXPECT_DOUBLE_EQ(k[7], cell.bottom + cell.height);
        EXPECT_EQ(fig.texts[4], cell.column);
        EXPECT_EQ(fig.texts[5], cell.row);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, Placing,
    ::testing::Values(
        // Down (縦): columns across, rows counted from the top; guards
        // against cells counted from the bottom or the sizes swapped.
        PlaceCase{"DownTwoByThree", {1, 3, 0, 0, 0, 0, 2, 0, 3}, {0, 0, 60, 90}, 6,
                  {{0, 0, 60, 30, 30, "0", "0"},
                   {1, 0, 30, 30, 30, "1", "0"},
                   {2, 0, 0, 30, 30, "2", "0"},
                   {3, 30, 60, 30, 30, "3", "0"},
                   {5, 30, 0, 30, 30, "5", "0"}},
                  "0,3,100,0"},
        // Across (横): the rows count cuts the width, the columns count the
        // height, and the cells run from the bottom left; guards against the
        // width cut by the columns count and the cells counted from the top.
        PlaceCase{"AcrossTwoByThree", {1, 3, 1, 0, 0, 0, 2, 0, 3}, {0, 0, 60, 90}, 6,
                  {{0, 0, 0, 20, 45, "0", "0"},
                   {1, 20, 0, 20, 45, "1", "0"},
                   {2, 40, 0, 20, 45, "2", "0"},
                   {3, 0, 45, 20, 45, "3", "0"},
                   {5, 40, 45, 20, 45, "5", "0"}},
                  "0,3,100,0"},
        // Counts of 0 or less are one cell; guards against a division by 0
        // and against no figure at all.
        PlaceCase{"NoCountIsOneCell", {1, 3, 0, 0, 0, 0, 0, 0, -2}, {10, 20, 40, 30}, 1,
                  {{0, 10, 20, 30, 10, "0", "0"}},
                  "0,3,100,0"},
        // Item and row access across the matrix: the row key is counted in
        // the column address, the item key is the row address; guards
        // against the access type being ignored.
        PlaceCase{"ItemRowAccessMatrixOne", {1, 1, 0, 1, 0, 7, 3, 2, 1}, {0, 0, 90, 30}, 3,
                  {{0, 0, 0, 30, 30, "2", "7"}, {1, 30, 0, 30, 30, "3", "7"}, {2, 60, 0, 30, 30, "4", "7"}},
                  "0,1,100,0"},
        // Item and row access otherwise: the item key is the column address
        // and the rows are counted in the row address.
        PlaceCase{"ItemRowAccess", {4, 5, 0, 0, 0, 7, 3, 2, 1}, {0, 0, 90, 30}, 3,
                  {{0, 0, 0, 30, 30, "7", "2"}, {1, 30, 0, 30, 30, "7", "3"}, {2, 60, 0, 30, 30, "7", "4"}},
                  "8,5,100,0"},
        // Other accesses number the cells in the column address from 0,
        // whatever the keys; guards against the keys added.
        PlaceCase{"OtherAccessNumbersTheCells", {101, 4, 0, 1, 0, 7, 2, 2, 1}, {0, 0, 60, 30}, 2,
                  {{0, 0, 0, 30, 30, "0", "0"}, {1, 30, 0, 30, 30, "1", "0"}},
                  "3,4,100,0"},
        // A chart keeps both key ranges in one figure over the whole box.
        PlaceCase{"Chart", {3, 4, 0, 0, 12, 1, 12, 3, 3}, {0, 0, 100, 50}, 1,
                  {{0, 0, 0, 100, 50, "1,12", "3,3"}},
                  "2,4,12"},
        // A single figure keeps the start keys and covers the box.
        PlaceCase{"Single", {105, 5, 0, 0, 0, 4, 9, 6, 9}, {0, 0, 100, 50}, 1,
                  {{0, 0, 0, 100, 50, "4", "6"}},
                  "7,5"}),
    [](const ::testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });

struct LookCase
{
    const char* name;
    short setType;
    long lineColor;
    long layer;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class PlacedLook : public ::testing::TestWithParam<LookCase>
{
};

// Each layout is stored with its own outline on its own layer, keyed with
// the field, and the next figure the user makes takes the current
// attributes again.
TEST_P(PlacedLook, LineFillLayerAndKey)
{
    const LookCase& c = GetParam();
    DbRefFixture f;
    auto* atribute = dynamic_cast<cadedit::clsAtribute*>(f.root->clsAtribute());
    ASSERT_NE(atribute, nullptr);
    atribute->setLineColor(0x0000FF);
    atribute->setLineStyle(2);
    atribute->setLineWidth(3);
    atribute->setPaintForeColor(0x00FF00);
    cadstore::clsDataBase& db = *f.root->clsDataBase();
    db.gsSetLineAttribute(0x0000FF, 2, 3);
    db.gsSetFillAttribute(0x00FF00, 0x123456, 5);
    Settings s;
    s.setType = c.setType;
    s.clmEnd = 2;
    const double box[4] = {0, 0, 60, 30};
    const auto figs = place(f, s, box);
    ASSERT_FALSE(figs.empty());
    for (const auto& fig : figs) {
        const cadstore::clsFigure* stored = db.Figure(fig.address);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->LineColor, c.lineColor);
        EXPECT_EQ(stored->LineType, 0);
        EXPECT_EQ(stored->LineWidth, 1.0F);
        EXPECT_EQ(stored->ForeColor, 0xFFFFFF);
        EXPECT_EQ(stored->BackColor, -1);
        EXPECT_EQ(stored->Pattern, 0);
        EXPECT_EQ(db.layerNoOfFigure(fig.address), c.layer);
        EXPECT_EQ(stored->Key.str(), "差");
    }
    const cadstore::LineAttr& after = db.currentLine();
    EXPECT_EQ(after.LineColor, 0x0000FF);
    EXPECT_EQ(after.LineType, 2);
    EXPECT_EQ(after.LineWidth, 3.0F);
    EXPECT_EQ(after.ForeColor, atribute->PaintForeColor());
    EXPECT_EQ(after.BackColor, atribute->PaintBackColor());
    EXPECT_EQ(after.Pattern, atribute->PaintStyle());
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlacedLook,
                         ::testing::Values(
                             // Grid cells outlined in black on the cells' layer.
                             LookCase{"Grid", 101, 0x000000, 4},
                             // A single figure outlined in white, on the single figures' layer.
                             LookCase{"Single", 2, 0xFFFFFF, 1},
                             // A chart outlined in black on the charts' layer.
                             LookCase{"Chart", 103, 0x000000, 5}),
                         [](const ::testing::TestParamInfo<LookCase>& i) { return std::string(i.param.name); });

// Without a reference file nothing is placed.
TEST(Placing, NoFileNoFigure)
{
    DbRefFixture f;
    Settings s;
    s.clmEnd = 3;
    const double box[4] = {0, 0, 60, 30};
    EXPECT_TRUE(place(f, s, box, "").empty());
}

} // namespace
