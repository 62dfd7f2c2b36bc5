#pragma once

// The schedule report's drawing of one detail page: the plan bars of both
// editions with their dates and rates, the actual progress laid over them
// as thick lines, and the cumulative plan and actual figures of the whole
// work per month. It draws through BarCanvas in detail-band twips, so the
// report, its tests and its benchmark share it.

#include <array>
#include <utility>
#include <optional>
#include <string>
#include <vector>

namespace modB090 {

// One work item's printed texts, as stored.
struct ItemText
{
    std::string kousyu, syubetu, suryo, henSuryo, tani, kousei, henKousei;
};

// One stored monthly cell row.
struct Cell
{
    int item = 0, month = 0, kind = 0;
    std::string ym, start, end; // 年月 (era text), dates "yyyy/mm/dd"
    std::optional<double> rate;
};

// What the report reads of one schedule report before it runs.
struct ScheduleData
{
    std::vector<ItemText> items;          // in 項目カウンタ order
    std::array<std::vector<Cell>, 2> cells; // by edition; by item, month, 年月
    int maxItem = 0, maxMonth = 0;
    bool changeEdition = false; // some item has both changed quantity and share
    std::array<int, 4> lastMonth{}; // last month with a non-zero rate, by 2 × edition + kind
    // Reads report `sysId`; 0, 1 when its head or items are missing, else
    // the failing statement's status.
    long load(long sysId);
};

// Where the bars go; coordinates are detail-band twips.
class BarCanvas
{
public:
    virtual ~BarCanvas() = default;
    // pen 0 thin solid, 1 thick solid, 2 thin dotted; colour 0 black, 1 red.
    virtual void drawLine(double x1, double x2, double y1, double y2, int pen, int colour) = 0;
    // A 7-point label with its top left at (x, y); returns its width.
    virtual double drawLabel(double x, double y, const std::string& text, int colour) = 0;
    // The width such a label takes.
    virtual double labelWidth(const std::string& text) = 0;
    virtual void setFigure(const std::string& field, const std::string& text) = 0;
    // What labels add to y on the current page (the report head's height on page 1).
    virtual int yOff() const = 0;
};

// The layout's chart geometry.
struct ChartGeometry
{
    static constexpr int left = 4479, right = 14685, top = 624, bottom = 6677;
    static constexpr int monthWidth = 1134, dayWidth = 38, rowHeight = 757;
    // The bar line of item row r (1-8) of an edition: 3/4 down the row for
    // the initial edition, 1/4 for the changed one.
    static int barY(int row, int edition);
};

// x of a day of month column `column` whose month is `ym` (era or plain
// month text); the month's last day counts as day 30. -1 when `ym` is no month.
int mfDayToX(int column, const std::string& ym, int day);
// "m/d" of that day (day 0: the month's last day); "" when `ym` is no month.
std::string mfDayText(const std::string& ym, int day);

class ScheduleBars
{
public:
    // Sizes the work for one run and sums each item's plan bar lengths.
    void reset(const ScheduleData& data, int monthPages);
    // A new item page: its running totals and figure columns start again.
    void newItemPage();
    // Draws edition e of the page (plan bars, then the actual lines) and
    // fills its figures.
    void drawEditionPage(int e, int itemPage, int monthPage,
                         const std::array<ItemText, 8>& pageItems, BarCanvas& canvas);
    double barLength(int e, int item) const { return m_barLength[e][item]; }
    double monthTotal(int monthPage, int e, int column, int kind) const;

private:
    struct Segment
    {
        double startRate = 0, endRate = 0, startX = 0;
        int monthPage = 0;
    };
    void drawPlanBars(int e, int itemPage, int monthPage, const std::array<ItemText, 8>& items,
                      BarCanvas& canvas);
    void drawActualBars(int e, int itemPage, int monthPage, const std::array<ItemText, 8>& items,
                        BarCanvas& canvas);
    void showFigures(int e, int kind, int columns, int monthPage, BarCanvas& canvas);
    static double share(const ItemText& item, int e);

    const ScheduleData* m_data = nullptr;
    std::array<std::vector<std::vector<Segment>>, 2> m_segments;
    std::array<std::vector<int>, 2> m_segmentCount;
    std::array<std::vector<double>, 2> m_nextStartRate;
    std::array<std::vector<double>, 2> m_barLength;
    // [edition][item][month]: actual rate (one decimal) and end mark.
    std::array<std::vector<std::vector<std::pair<double, std::string>>>, 2> m_progress;
    // [month page][edition][column 1-9][kind]
    std::vector<std::array<std::array<std::array<double, 2>, 10>, 2>> m_monthTotal;
    std::array<std::array<double, 2>, 2> m_runningTotal{};
    std::array<std::array<std::array<double, 2>, 2>, 9> m_lastRate{};
    std::array<std::array<int, 9>, 2> m_barStartX{}, m_barEndX{};
    std::array<int, 4> m_columnsPassed{};
    double m_lastTextWidth = 0;
    // The spans of the plan's dates written at the bar's height on the
    // edition page being drawn, by row.
    std::array<std::vector<std::pair<double, double>>, 9> m_planDates;
};

} // namespace modB090
