// The quantity totals of the manhole (A310) and chamber (A330) sheets over a
// table of grid cells, with the worked cases of the sheets.

#include "sheets/manhole/ChamberTotals.h"
#include "sheets/manhole/ManholeTotals.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

using namespace manhole;

namespace {

// Cells by (column, row): a text, and for drop-down columns their list.
class TableCells : public GridCells
{
public:
    // Arguments run column first, then row, as in the grid. A second call for the same cell
    // replaces its text, which lets a test change a cell between two totals.
    void set(long col, long row, const QString& text) { m_text[{col, row}] = text; }
    void list(long col, QStringList items) { m_lists[col] = std::move(items); }
    QString text(long col, long row) const override { return m_text.value({col, row}); }
    // The index is the 0-based place of the cell's text in the column's list. It is -1 when the
    // text is not an item or the column has no list, so a typed kind such as "特注" reads as not
    // picked.
    int selectedIndex(long col, long row) const override
    {
        return m_lists.value(col).indexOf(text(col, row));
    }
    int listCount(long col) const override { return int(m_lists.value(col).size()); }
    // An empty cell and a text such as "深い" both give no number rather than 0, so code under test
    // can tell a blank cell from a typed zero.
    std::optional<double> number(long col, long row) const override
    {
        bool ok = false;
        const double v = text(col, row).toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }

private:
    // Read with value(), so a cell never set comes back as an empty text and reading adds no
    // entry.
    QMap<std::pair<long, long>, QString> m_text;
    QMap<long, QStringList> m_lists;
};

// The order matters: the totals are expected in this order, not in the order of the rows.
const QStringList PipeKinds = {"VP100", "VP150", "VP200", "VP250", "VP300",
                               "HP100", "HP150", "HP200", "HP250", "HP300"};

// Spells out Null so that one string comparison can tell a total left Null from a stored 0.
std::string text(const vb::Variant& v)
{
    return v.isNull() ? std::string("Null") : vb::CStr(v);
}

TEST(ManholeTotals, DepthClasses)
{
    // Each class includes its upper bound: 2.00 is still class 1 and 2.01 starts class 2. Class 0
    // means unclassed, which covers depths up to 1.00 and negative ones.
    const struct
    {
        double depth;
        int cls;
    } cases[] = {{1.00, 0}, {1.01, 1}, {2.00, 1}, {2.01, 2}, {6.00, 5}, {6.01, 6}, {-3, 0}};
    TableCells cells;
    long row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(depthClass(c.depth), c.cls) << c.depth;
        cells.set(6, ++row, QString::number(c.depth));
    }
    cells.set(6, ++row, QStringLiteral("1.5"));
    cells.set(6, ++row, QStringLiteral("深い")); // keeps its text, counts nowhere
    const DepthTotals t = depthClasses(cells, 6);
    // Slot 0 holds class 1: 1.01, 2.00 and 1.5 make the 3. The 1.00 and the -3 are in no class, so
    // 6 of the 8 numeric rows are classed.
    EXPECT_EQ(t.classes, (std::array<long, 6>{3, 1, 0, 0, 1, 1}));
    EXPECT_EQ(t.classed, 6);
    // All 8 numeric rows are rewritten with two decimals, unclassed ones too; the text in row 9 is
    // not. This is an ASSERT because the next lines index into the list.
    ASSERT_EQ(t.rewritten.size(), 8u);
    EXPECT_EQ(t.rewritten[0].second, QStringLiteral("1.00"));
    EXPECT_EQ(t.rewritten[7], std::make_pair(8L, QStringLiteral("1.50")));
}

TEST(ManholeTotals, KindsInListOrder)
{
    struct Row
    {
        const char* kind;
        const char* qty;
    };
    struct Case
    {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::pair<const char*, double>> expected;
        // The 1-based grid row whose kind found all six slots taken, or 0 when every kind fitted.
        long leftOut;
    };
    const Case cases[] = {
        {"picked kinds add up in list order",
         {{"VP150", "2"}, {"VP100", "4"}, {"VP150", "3"}, {"VP150", "1"}},
         {{"VP100", 4}, {"VP150", 6}},
         0},
        {"a typed kind follows the picked ones", {{"特注", "1"}, {"HP300", "2"}},
         {{"HP300", 2}, {"特注", 1}},
         0},
        {"no quantity, no kind", {{"VP200", ""}, {"VP250", "1"}}, {{"VP250", 1}}, 0},
        {"a seventh kind finds no slot",
         {{"A", "1"}, {"B", "1"}, {"C", "1"}, {"D", "1"}, {"E", "1"}, {"F", "1"}, {"G", "1"}},
         {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}},
         7},
    };
    for (const Case& c : cases) {
        TableCells cells;
        cells.list(8, PipeKinds);
        long r = 0;
        for (const Row& row : c.rows) {
            cells.set(8, ++r, QString::fromUtf8(row.kind));
            cells.set(9, r, QString::fromUtf8(row.qty));
        }
        const KindTotals t = collectKinds(cells, 8, 9);
        // All six slots are checked, so a slot past the expected kinds must hold an empty kind and
        // quantity 0.
        for (std::size_t s = 0; s < 6; ++s) {
            const QString kind =
                s < c.expected.size() ? QString::fromUtf8(c.expected[s].first) : QString();
            EXPECT_EQ(t.entries[s].kind, kind) << c.name << " slot " << s + 1;
            EXPECT_EQ(t.entries[s].quantity, s < c.expected.size() ? c.expected[s].second : 0.0)
                << c.name << " slot " << s + 1;
        }
        EXPECT_EQ(t.leftOutRow, c.leftOut) << c.name;
    }
}

TEST(ManholeTotals, SumsAsStoredTexts)
{
    // The double nearest 1.005 lies slightly below it, so rounding its exact binary value would
    // give 1.00; the expected 1.01 follows the decimal value. The test for empty comes after
    // rounding: 0.4 at no decimals is stored as an empty text, not "0".
    const struct
    {
        const char* name;
        std::vector<const char*> values;
        int decimals;
        const char* stored;
    } cases[] = {
        {"mortar", {"0.25", "0.5"}, 2, "0.75"},
        {"mortar rounds halves away", {"1.005"}, 2, "1.01"},
        {"zero is empty", {"1", "-1"}, 2, ""},
        {"nothing is empty", {}, 0, ""},
        {"drop pipe", {"0.2", "0.2"}, 1, "0.4"},
        {"pieces", {"2", "", "3"}, 0, "5"},
        {"pieces rounding to zero", {"0.4"}, 0, ""},
    };
    for (const auto& c : cases) {
        TableCells cells;
        long r = 0;
        for (const char* v : c.values)
            cells.set(30, ++r, QString::fromUtf8(v));
        EXPECT_EQ(totalText(sumColumn(cells, 30, ManholeRows), c.decimals),
                  QString::fromUtf8(c.stored))
            << c.name;
    }
}

TEST(ManholeTotals, LidsAndInvertsByTheirListItem)
{
    TableCells cells;
    cells.list(7, {"M-1", "M-2", "M-3"});
    const char* lids[] = {"M-2", "M-3", "M-2", "", "M-4"};
    long r = 0;
    for (const char* l : lids)
        cells.set(7, ++r, QString::fromUtf8(l));
    // Slots follow the list: no M-1, two M-2, one M-3. The blank cell and M-4, which is not in the
    // list, count nowhere.
    EXPECT_EQ(countItems(cells, 7, ManholeRows), (std::array<long, 3>{0, 2, 1}));
}

TEST(ChamberTotals, RisersCoversAndFittings)
{
    TableCells cells;
    cells.list(5, {"150-300", "200-300", "250-300"});
    // One value for each of the four ranges; 1.0, 1.5 and 2.0 sit on upper bounds. Their sum is
    // 6.51, and 6.51 / 4 chambers gives the 1.6275 checked below.
    const char* risers[] = {"1.0", "1.5", "2.0", "2.01"};
    long r = 0;
    for (const char* x : risers)
        cells.set(16, ++r, QString::fromUtf8(x));
    const RiserTotals t = riserTotals(cells, 16);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(text(t.ranges[k]), "1") << k;
    EXPECT_EQ(text(t.chambers), "4");
    EXPECT_NEAR(vb::CDbl(t.straight), 6.51, 1e-12);
    EXPECT_NEAR(vb::CDbl(t.riserCalc), 1.6275, 1e-12);
    EXPECT_EQ(vb::Format(t.riserCalc, "0.00"), "1.63") << "printed with two decimals";

    // A zero sum and an empty column both give a Null straight pipe and a riser of 0. Only the
    // range and chamber counts tell them apart: 1 for a typed zero, Null for no entry.
    const struct
    {
        const char* name;
        std::vector<const char*> values;
        const char* straight;
        const char* riser;
        const char* range1;
        const char* chambers;
    } riserCases[] = {
        {"zero alone", {"0"}, "Null", "0", "1", "1"},
        {"cancelling", {"0.5", "-0.5"}, "Null", "0", "1", "1"},
        {"empty", {}, "Null", "0", "Null", "Null"},
    };
    for (const auto& c : riserCases) {
        TableCells rc;
        long row = 0;
        for (const char* v : c.values)
            rc.set(25, ++row, QString::fromUtf8(v));
        const RiserTotals rt = riserTotals(rc, 25);
        EXPECT_EQ(text(rt.straight), c.straight) << c.name;
        EXPECT_EQ(text(rt.riser), c.riser) << c.name;
        EXPECT_EQ(text(rt.riserCalc), c.riser) << c.name;
        EXPECT_EQ(text(rt.ranges[0]), c.range1) << c.name;
        EXPECT_EQ(text(rt.chambers), c.chambers) << c.name;
    }

    // The running total is rounded after each row. 0.5 rounds to 0 twice and ends as Null, where
    // rounding once at the end would give 1; 1.5 becomes 2, then 3.5 becomes 4, not 3.
    const struct
    {
        const char* name;
        const char* cover;
        const char* iron;
    } covers[] = {{"halves round to even each time", "0.5", "Null"}, {"1.5 + 1.5", "1.5", "4"}};
    for (const auto& c : covers) {
        TableCells cc;
        cc.list(5, {"150-300", "200-300", "250-300"});
        for (long row : {1L, 2L}) {
            cc.set(5, row, QStringLiteral("150-300"));
            cc.set(7, row, QString::fromUtf8(c.cover));
        }
        cc.set(7, 3, QStringLiteral("2")); // no size class: counts nowhere
        const SizeTotals st = sizeTotals(cc, 5, 7, 8);
        EXPECT_EQ(text(st.iron[0]), c.iron) << c.name;
        // The count follows the rows that name the size class, whatever their cover quantity, so
        // it is 2 even where the iron total is Null.
        EXPECT_EQ(text(st.count[0]), "2") << c.name;
        EXPECT_EQ(text(st.count[1]), "Null") << c.name;
        EXPECT_EQ(text(st.inner[0]), "Null") << c.name;
    }

    TableCells fit;
    fit.set(12, 1, QStringLiteral("1"));
    fit.set(12, 2, QStringLiteral("-1"));
    EXPECT_EQ(text(fittingTotal(fit, 12)), "Null");
    // A total that cancelled to Null is not final: with this row the sum is 1 - 1 + 2 = 2.
    fit.set(12, 3, QStringLiteral("2"));
    EXPECT_EQ(text(fittingTotal(fit, 12)), "2");
}

} // namespace
