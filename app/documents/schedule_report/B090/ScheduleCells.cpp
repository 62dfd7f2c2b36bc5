/*
 * Turns one grid row's bars and rates into monthly rows, and sums rates into share-weighted
 * totals. Dates are reduced to running month indexes, so month arithmetic crosses year ends
 * without special cases. rowCells fills a scratch table by month, bars first and rates second,
 * then returns the used months in order. monthTotals works separately on shares and rates already
 * parsed.
 */
#include "documents/schedule_report/B090/ScheduleCells.h"

#include "input/TypedDate.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

#include <algorithm>

namespace modB090 {

namespace {

constexpr int kMonths = 48;

} // namespace

std::optional<YearMonth> monthOfDay(std::optional<vb::Date> day)
{
    if (!day)
        return std::nullopt;
    const vb::DateParts p = vb::dateParts(*day);
    return YearMonth{p.year, p.month, p.day};
}

std::string eraMonth(int monthIndex)
{
    // Undoes YearMonth::index(): 24063 gives 24063 / 12 = 2005 and 24063 % 12 + 1 = 4, April 2005.
    return vb::Format(vb::Variant(vb::DateSerial(monthIndex / 12, monthIndex % 12 + 1, 1)),
                      "ggge年mm月");
}

std::vector<BodyRow> rowCells(const YearMonth& worksStart, int kind,
                              const std::vector<std::pair<std::string, std::string>>& bars,
                              const std::vector<std::string>& rates,
                              std::vector<DroppedDate>* dropped)
{
    // Indexed by month, slot 0 unused. An empty nengetsu means the month has no row, so touch must
    // accompany every write.
    std::vector<BodyRow> rec(kMonths + 1);
    auto monthOf = [&](const YearMonth& d) { return d.index() - worksStart.index() + 1; };
    auto touch = [&](int m) {
        rec[m].nengetsu = eraMonth(worksStart.index() + m - 1);
        rec[m].kind = kind;
    };
    int lastStart = 0, lastEnd = 0;
    for (std::size_t n = 0; n < bars.size(); ++n) {
        const auto& [startText, endText] = bars[n];
        for (int side = 0; side < 2; ++side) {
            const std::string& text = side == 0 ? startText : endText;
            if (text.empty())
                continue;
            const auto d = monthOfDay(input::typedDay(text));
            const int m = d ? monthOf(*d) : 0;
            if (!d || m < 1 || m > kMonths) {
                if (dropped)
                    dropped->push_back({static_cast<int>(n) + 1, side == 0, text});
                // A dropped date still replaces its side's month, so the span test below fails: an
                // end in month 50 exceeds kMonths, an unreadable one counts as 0. The bar's other
                // date keeps its own row.
                if (side == 0)
                    lastStart = d ? m : 0;
                else
                    lastEnd = d ? m : 0;
                continue;
            }
            touch(m);
            (side == 0 ? rec[m].start : rec[m].end) = text;
            (side == 0 ? lastStart : lastEnd) = m;
        }
        // Both months outlive the loop pass, so a start in one bar can pair with an end in a later
        // one.
        if (lastStart >= 1 && lastEnd <= kMonths && lastEnd >= lastStart)
            for (int j = lastStart; j <= lastEnd; ++j) {
                touch(j);
                rec[j].rate = 0;
            }
    }
    // Runs after the bars so that entered rates replace their zeros.
    for (std::size_t m = 1; m <= rates.size() && m <= kMonths; ++m) {
        if (rates[m - 1].empty())
            continue;
        try {
            // Parsed before touch, so text that throws creates no row.
            const double v = std::stod(rates[m - 1]);
            touch(static_cast<int>(m));
            rec[m].rate = v;
        } catch (...) {
        }
    }
    std::vector<BodyRow> out;
    for (int m = 1; m <= kMonths; ++m)
        if (!rec[m].nengetsu.empty()) {
            rec[m].month = m;
            out.push_back(rec[m]);
        }
    return out;
}

std::vector<double> monthTotals(const std::vector<std::optional<double>>& shares,
                                const std::vector<std::vector<std::optional<double>>>& rates)
{
    std::size_t last = 0;
    for (const auto& row : rates)
        for (std::size_t m = row.size(); m > last; --m)
            if (row[m - 1]) {
                last = m;
                break;
            }
    std::vector<double> totals(last, 0.0);
    for (std::size_t k = 0; k < rates.size() && k < shares.size(); ++k) {
        if (!shares[k])
            continue;
        // With share 40 and rates 50, empty, 100 the item adds 20, 20 and 40; months before its
        // first rate add nothing.
        std::optional<double> carried;
        for (std::size_t m = 0; m < last; ++m) {
            if (m < rates[k].size() && rates[k][m])
                carried = rates[k][m];
            if (carried)
                totals[m] += *shares[k] * *carried / 100.0;
        }
    }
    return totals;
}

} // namespace modB090
