#pragma once

// The schedule's cells without a window: how the bars and progress rates of
// one grid row become the monthly BODY rows that store them, and the
// share-weighted monthly totals of the whole work. The entry form and the
// tests drive the same code.

#include "vb/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace modB090 {

// A calendar month, counted as year * 12 + month - 1.
struct YearMonth
{
    int year = 0, month = 0, day = 0;
    int index() const { return year * 12 + month - 1; }
};
// The month of a day (input::typedDay reads a typed or stored date text).
std::optional<YearMonth> monthOfDay(std::optional<vb::Date> day);
// A month in era form "ggge年mm月".
std::string eraMonth(int monthIndex);

// One monthly cell row as stored.
struct BodyRow
{
    int month = 0; // 月カウンタ, 1 at the works start's month
    int kind = 0;  // 計画区分
    std::string nengetsu, start, end;
    double rate = -1; // -1: no rate (stored Null)
};

// A bar date that cannot be stored: outside months 1-48 of the works
// period, or any date while the period has no start.
struct DroppedDate
{
    int bar = 0;       // 1-based bar of the row
    bool start = true; // start or end date
    std::string text;
};

// The BODY rows of one grid row of kind `kind`: `bars` the start/end texts
// of its bars in order, `rates` the progress texts of months 1.. (empty: no
// rate). Each bar gives one row per month it covers (its start date in its
// first month, its end date in its last, rate 0 unless one was entered);
// every month with a rate gets a row. Dates that cannot be stored are
// added to `dropped`.
std::vector<BodyRow> rowCells(const YearMonth& worksStart, int kind,
                              const std::vector<std::pair<std::string, std::string>>& bars,
                              const std::vector<std::string>& rates,
                              std::vector<DroppedDate>* dropped);

// The monthly totals of the whole work for one row kind: item k's share
// (nothing: no share) times its cumulative rate of each month (the nearest
// earlier entered rate when a month is empty) / 100, summed over items, for
// months 1 to the last month in which any item of that kind has a rate.
// `rates[k][m]` is item k's rate of month m + 1.
std::vector<double> monthTotals(const std::vector<std::optional<double>>& shares,
                                const std::vector<std::vector<std::optional<double>>>& rates);

} // namespace modB090
