// How a grid row's bars and rates become stored month rows, and the
// share-weighted monthly totals, without a window.

#include "documents/schedule_report/B090/ScheduleCells.h"

#include <gtest/gtest.h>

using namespace modB090;

namespace {

// A row as "月|年月|開始日|終了日|進捗率" (rate -1 printed as N).
std::string shown(const std::vector<BodyRow>& rows)
{
    std::string out;
    for (const BodyRow& r : rows)
        out += (out.empty() ? "" : ",") + std::to_string(r.month) + "|" + r.nengetsu + "|" + r.start +
               "|" + r.end + "|" + (r.rate < 0 ? std::string("N") : std::to_string(int(r.rate)));
    return out;
}

const YearMonth kApril2005{2005, 4, 1};

} // namespace

TEST(ScheduleCells, BarsAndRatesBecomeMonthRows)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> bars;
        std::vector<std::string> rates;
        const char* expected;
        std::size_t dropped;
    } cases[] = {
        {"a bar over three months",
         {{"2005/04/10", "2005/06/20"}},
         {},
         "1|平成17年04月|2005/04/10||0,2|平成17年05月|||0,3|平成17年06月||2005/06/20|0",
         0},
        {"a rate without a bar", {}, {"", "", "", "", "", "", "", "35"}, "8|平成17年11月|||35", 0},
        {"a start without an end", {{"2005/05/02", ""}}, {}, "2|平成17年05月|2005/05/02||N", 0},
        {"a rate inside a bar",
         {{"2005/04/10", "2005/05/20"}},
         {"", "60"},
         "1|平成17年04月|2005/04/10||0,2|平成17年05月||2005/05/20|60",
         0},
        // The end of a later bar closes the range opened by the last start.
        {"an end without its start",
         {{"2005/04/10", ""}, {"", "2005/05/03"}},
         {},
         "1|平成17年04月|2005/04/10||0,2|平成17年05月||2005/05/03|0",
         0},
        // Dates outside months 1-48 cannot be stored: they are reported.
        {"before the works start", {{"2005/03/31", "2005/04/02"}}, {}, "1|平成17年04月||2005/04/02|N", 1},
        {"beyond month 48", {{"2009/04/01", "2009/04/02"}}, {}, "", 2},
        {"across the year end",
         {{"2005/12/30", "2006/01/05"}},
         {},
         "9|平成17年12月|2005/12/30||0,10|平成18年01月||2006/01/05|0",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DroppedDate> dropped;
        EXPECT_EQ(shown(rowCells(kApril2005, 0, c.bars, c.rates, &dropped)), c.expected);
        EXPECT_EQ(dropped.size(), c.dropped);
    }
}

TEST(ScheduleCells, MonthlyTotalsAreShareWeightedCumulativeProgress)
{
    using Rates = std::vector<std::vector<std::optional<double>>>;
    struct Case
    {
        const char* name;
        std::vector<std::optional<double>> shares;
        Rates rates;
        std::vector<double> expected;
    } cases[] = {
        // Share 40 at 50 in month 2 still counts 20.0 in every later month
        // up to the last month anyone entered.
        {"carried forward",
         {40, 60},
         Rates{{std::nullopt, 50}, {10, 20, std::nullopt, 30}},
         {6.0, 32.0, 32.0, 38.0}},
        {"shares 60 and 40", {60, 40}, Rates{{50, 100}, {std::nullopt, 100}}, {30.0, 100.0}},
        {"no share counts nothing", {std::nullopt}, Rates{{80}}, {0.0}},
        {"no rate at all", {50}, Rates{{}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(monthTotals(c.shares, c.rates), c.expected);
    }
}
