#include "documents/schedule_report/B090/ScheduleBars.h"

#include "input/TypedDate.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "documents/schedule_report/B090/ScheduleCells.h"
#include "documents/schedule_report/B090/modB090.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

#include <algorithm>
#include <cmath>

namespace modB090 {

namespace {

using Mod_ValCheck::gfNullToStr;

std::string key(long n)
{
    return std::to_string(n);
}

// One value of a one-row query: the number, 0 for Null or no row, nothing
// when the statement fails.
std::optional<long> single(const std::string& sql)
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0)
        return std::nullopt;
    long v = 0;
    if (!rs->eof()) {
        const vb::Variant x = rs->Fields(0).Value();
        v = x.isNull() || x.isEmpty() ? 0 : vb::CLng(x);
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return v;
}

// A number rounded to one decimal, as "#0.0" reads back.
double oneDecimal(double v)
{
    return std::stod(vb::Format(vb::Variant(v), "0.0"));
}

double numberOf(const std::string& s)
{
    try {
        return s.empty() ? 0.0 : std::stod(s);
    } catch (...) {
        return 0.0;
    }
}

// Year and month of a month text: era "平成17年04月" or "yyyy/mm".
std::optional<YearMonth> monthOf(const std::string& ym)
{
    if (auto d = monthOfDay(input::typedDay(ym + "01日")))
        return d;
    return monthOfDay(input::typedDay(ym + "/01"));
}

int daysIn(int year, int month)
{
    const vb::DateParts p = vb::dateParts(vb::DateSerial(year, month + 1, 0));
    return p.day;
}

int dayOf(const std::string& date)
{
    const auto d = monthOfDay(input::typedDay(date));
    return d ? d->day : 0;
}

// The shortest decimal form of a rate: 45.5 as "45.5", 50 as "50".
std::string rateText(double v)
{
    std::string s = vb::Format(vb::Variant(v), "0.0");
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
        s.resize(s.size() - 2);
    return s + "%";
}

// How far under an actual progress line its rate and date labels start:
// their ink keeps the page's clearance to the thick line and to the rule
// half a row band under it.
constexpr int ActualLabelDrop = 30;

// How far above a plan bar its rate label starts: its ink keeps the page's
// clearance to the rule half a row band above and to the bar.
constexpr int PlanRateRise = 178;

// Where a label `width` wide, written from x, stands clear of the chart's
// month lines and ten-day guides: moved left to end before the line it
// would touch while it still starts at `after` or later, else moved right
// of that line.
double clearOfGuides(double x, double width, double after)
{
    // The page's clearance of a text to a rule, and the guide's pen.
    constexpr double keep = 20;
    const double third = ChartGeometry::monthWidth / 3.0;
    for (int j = 0; j <= 27; ++j) {
        const double g = std::nearbyint(ChartGeometry::left + third * j);
        if (g + keep <= x || g - keep >= x + width)
            continue;
        const double before = g - keep - width;
        return before >= after ? before : g + keep;
    }
    return x;
}

} // namespace

int ChartGeometry::barY(int row, int edition)
{
    const double yr = (row - 1) * double(rowHeight) + rowHeight * (edition == 0 ? 0.75 : 0.25);
    return top + static_cast<int>(std::nearbyint(yr));
}

int mfDayToX(int column, const std::string& ym, int day)
{
    const auto m = monthOf(ym);
    if (!m)
        return -1;
    const int d = day == daysIn(m->year, m->month) ? 30 : day;
    return ChartGeometry::left + ChartGeometry::monthWidth * (column - 1) +
           d * ChartGeometry::dayWidth;
}

std::string mfDayText(const std::string& ym, int day)
{
    const auto m = monthOf(ym);
    if (!m)
        return {};
    const vb::Date d = day == 0 ? vb::DateSerial(m->year, m->month + 1, 0)
                                : vb::DateSerial(m->year, m->month, day);
    return vb::Format(vb::Variant(d), "m/d");
}

long ScheduleData::load(long sysId)
{
    const std::string n = key(sysId);
    Mod_DBIO::AdoRecordset rs;
    changeEdition = single("SELECT COUNT(*) FROM TK工程報告書_項目HEAD WHERE 管理番号 = " + n +
                           " AND 変更数量 IS NOT NULL AND 変更構成比 IS NOT NULL")
                        .value_or(0) > 0;
    const auto a = single(" SELECT MAX(項目カウンタ) AS 最大項目カウンタ FROM TK工程報告書_項目HEAD"
                          " WHERE 管理番号 = " + n +
                          " AND ( 工種 <> '' OR 種別 <> '' OR 数量 IS NOT NULL OR 変更数量 IS NOT NULL"
                          " OR 単位 <> '' OR 構成比 IS NOT NULL OR 変更構成比 IS NOT NULL )");
    const auto b = single(" SELECT MAX(項目カウンタ) AS 最大項目カウンタ FROM TK工程報告書_BODY"
                          " WHERE 管理番号 = " + n + " AND ( 開始日 <> '' OR 終了日 <> '' )");
    if (!a && !b)
        return -1;
    maxItem = static_cast<int>(std::max(a.value_or(-1), b.value_or(-1)));
    maxMonth = static_cast<int>(
        single(" SELECT MAX(月カウンタ) AS 最大月カウンタ FROM TK工程報告書_BODY WHERE 管理番号 = " + n +
               " AND (進捗率 IS NOT NULL OR 開始日 IS NOT NULL OR 終了日 IS NOT NULL)")
            .value_or(0));
    for (int e = 0; e < 2; ++e)
        for (int p = 0; p < 2; ++p) {
            const auto last = single(
                "SELECT MAX(月カウンタ) AS 最終月カウンタ FROM TK工程報告書_BODY WHERE 管理番号 = " + n +
                " AND 変更区分 = " + key(e) + " AND 計画区分 = " + key(p) +
                " AND (進捗率 IS NOT NULL AND 進捗率 <> 0)");
            if (!last)
                return -1;
            lastMonth[2 * e + p] = static_cast<int>(*last);
        }
    if (long s = Mod_DBIO::gfOpenRecordset(rs, gfGetSqlHead(sysId), Mod_DBIO::gAdoCon); s != 0)
        return s;
    const bool head = !rs->eof();
    Mod_DBIO::gfCloseRecordset(rs);
    if (!head)
        return 1;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, gfGetSqlItems(sysId), Mod_DBIO::gAdoCon); s != 0)
        return s;
    items.clear();
    for (; !rs->eof(); rs->MoveNext())
        items.push_back({gfNullToStr(rs->value("工種")), gfNullToStr(rs->value("種別")),
                         gfNullToStr(rs->value("数量")), gfNullToStr(rs->value("変更数量")),
                         gfNullToStr(rs->value("単位")), gfNullToStr(rs->value("構成比")),
                         gfNullToStr(rs->value("変更構成比"))});
    Mod_DBIO::gfCloseRecordset(rs);
    if (items.empty())
        return 1;
    for (int e = 0; e < 2; ++e) {
        cells[e].clear();
        const long s = Mod_DBIO::gfOpenRecordset(
            rs,
            " SELECT * FROM TK工程報告書_BODY WHERE 管理番号 = " + n + " AND 変更区分 = " + key(e) +
                " ORDER BY 項目カウンタ , 計画区分 , 月カウンタ , 年月",
            Mod_DBIO::gAdoCon);
        if (s != 0)
            return s;
        for (; !rs->eof(); rs->MoveNext()) {
            Cell c;
            c.item = static_cast<int>(vb::CLng(Mod_ValCheck::gfNz(rs->value("項目カウンタ"), 0)));
            c.month = static_cast<int>(vb::CLng(Mod_ValCheck::gfNz(rs->value("月カウンタ"), 0)));
            c.kind = static_cast<int>(vb::CLng(Mod_ValCheck::gfNz(rs->value("計画区分"), 0)));
            c.ym = gfNullToStr(rs->value("年月"));
            c.start = vb::Trim(gfNullToStr(rs->value("開始日")));
            c.end = vb::Trim(gfNullToStr(rs->value("終了日")));
            const vb::Variant r = rs->value("進捗率");
            if (!r.isNull() && !r.isEmpty())
                c.rate = vb::CDbl(r);
            cells[e].push_back(std::move(c));
        }
        Mod_DBIO::gfCloseRecordset(rs);
    }
    return 0;
}

void ScheduleBars::reset(const ScheduleData& data, int monthPages)
{
    m_data = &data;
    const std::size_t items = std::max(0, data.maxItem) + 1;
    const std::size_t months = std::max(0, data.maxMonth) + 1;
    for (int e = 0; e < 2; ++e) {
        m_segments[e].assign(items, std::vector<Segment>(months + 1));
        m_segmentCount[e].assign(items, 0);
        m_nextStartRate[e].assign(items, 0.0);
        m_barLength[e].assign(items, 0.0);
        m_progress[e].assign(items, std::vector<std::pair<double, std::string>>(months));
        for (const Cell& c : data.cells[e]) {
            if (c.kind != 1 || c.item < 0 || c.item >= int(items) || c.month < 0 ||
                c.month >= int(months))
                continue;
            std::string mark;
            if (!c.end.empty())
                mark = vb::Format(vb::Variant(*vb::parseDate(c.end)), "m/d");
            else if (!c.ym.empty())
                mark = mfDayText(c.ym, 0);
            m_progress[e][c.item][c.month] = {oneDecimal(c.rate.value_or(0)), mark};
        }
        // Each opening start with the item's next end is one bar.
        int item = -1;
        std::optional<std::pair<std::string, int>> start, end;
        std::string startYm, endYm;
        for (const Cell& c : data.cells[e]) {
            if (c.kind != 0 || (c.start.empty() && c.end.empty()))
                continue;
            if (c.item != item) {
                start.reset();
                end.reset();
                item = c.item;
            }
            double length = 0;
            if (!c.start.empty()) {
                start = {c.start, c.month};
                startYm = c.ym;
            }
            if (start && !c.end.empty()) {
                end = {c.end, c.month};
                endYm = c.ym;
            }
            if (start && end) {
                const auto s = monthOfDay(input::typedDay(start->first)), t = monthOfDay(input::typedDay(end->first));
                if (s && t && t->index() >= s->index())
                    length = mfDayToX(end->second, endYm, t->day) -
                             mfDayToX(start->second, startYm, s->day);
                start.reset();
                end.reset();
            }
            if (c.item >= 0 && c.item < int(items))
                m_barLength[e][c.item] += length;
        }
    }
    m_monthTotal.assign(std::max(monthPages, 1), {});
    for (auto& e : m_barStartX)
        e.fill(-1);
    for (auto& e : m_barEndX)
        e.fill(-1);
    newItemPage();
}

void ScheduleBars::newItemPage()
{
    m_runningTotal = {};
    m_lastRate = {};
    m_columnsPassed = {};
}

double ScheduleBars::monthTotal(int monthPage, int e, int column, int kind) const
{
    return m_monthTotal[monthPage - 1][e][column][kind];
}

double ScheduleBars::share(const ItemText& item, int e)
{
    return numberOf(e == 1 ? item.henKousei : item.kousei);
}

void ScheduleBars::drawEditionPage(int e, int itemPage, int monthPage,
                                   const std::array<ItemText, 8>& pageItems, BarCanvas& canvas)
{
    for (auto& row : m_planDates)
        row.clear();
    drawPlanBars(e, itemPage, monthPage, pageItems, canvas);
    drawActualBars(e, itemPage, monthPage, pageItems, canvas);
}

void ScheduleBars::drawPlanBars(int e, int itemPage, int monthPage,
                                const std::array<ItemText, 8>& items, BarCanvas& canvas)
{
    const int firstItem = 8 * itemPage - 7, lastItem = 8 * itemPage;
    const int firstMonth = 9 * monthPage - 8, lastMonth = 9 * monthPage;
    std::vector<const Cell*> rows;
    for (const Cell& c : m_data->cells[e])
        if (c.kind == 0 && c.item >= firstItem && c.item <= lastItem && c.month >= firstMonth &&
            c.month <= lastMonth)
            rows.push_back(&c);
    const int yOff = canvas.yOff();
    int current = 0, r = 0, c = 0, cmax = 0;
    std::string startText, endText;
    for (std::size_t i = 0; i < rows.size();) {
        const Cell& row = *rows[i];
        if (row.item != current) {
            c = 0;
            current = row.item;
            r = current - 8 * (itemPage - 1);
        }
        ++c;
        if (c > 9) { // a second row for one month: it has no column left
            ++i;
            continue;
        }
        cmax = std::max(cmax, c);
        const bool consumed = 9 * (monthPage - 1) + c == row.month;
        const int sd = consumed ? dayOf(row.start) : 0;
        const int ed = consumed ? dayOf(row.end) : 0;
        const double stored = consumed ? row.rate.value_or(0) : 0;
        const double rate = oneDecimal(stored);
        auto& monthTotals = m_monthTotal[monthPage - 1][e];
        if (rate != 0) {
            monthTotals[c][0] += (stored - m_lastRate[r][e][0]) * share(items[r - 1], e) / 100;
            m_lastRate[r][e][0] = rate;
        }
        const std::string& ym = row.ym;
        int& startX = m_barStartX[e][r];
        int& endX = m_barEndX[e][r];
        const std::size_t item = static_cast<std::size_t>(current);
        const bool known = item < m_segments[e].size();
        auto newSegment = [&] {
            if (!known)
                return;
            int& n = m_segmentCount[e][item];
            if (n + 1 >= int(m_segments[e][item].size()))
                return;
            ++n;
            m_segments[e][item][n] = {m_nextStartRate[e][item], 0, double(startX), monthPage};
        };
        auto endSegment = [&](double x) {
            if (!known || m_barLength[e][item] <= 0)
                return;
            Segment& s = m_segments[e][item][m_segmentCount[e][item]];
            s.endRate = (x - s.startX) / m_barLength[e][item] * 100 + s.startRate;
            m_nextStartRate[e][item] = s.endRate + 0.1;
        };
        if (startX < 0 && sd != 0) {
            startX = mfDayToX(c, ym, sd);
            startText = mfDayText(ym, sd);
            newSegment();
        } else if (startX > 0 && c == 1) {
            newSegment();
        }
        if (endX < 0 && ed != 0 && startX > 0) {
            endX = mfDayToX(c, ym, ed);
            endText = mfDayText(ym, ed);
            endSegment(endX);
        }
        if (startX > 0) {
            const int xe = endX > 0 ? endX : ChartGeometry::left + ChartGeometry::monthWidth * c;
            const int y = ChartGeometry::barY(r, e);
            // The rate above the bar, ending before the bar's end (where
            // the end date follows it), in the band between the bar and
            // the rule above it, clear of the month line or guide it would
            // stand across (「100%」 stood across a month's end and on the
            // rule above).
            if (rate > 0) {
                const std::string text = rateText(rate);
                const double width = canvas.labelWidth(text);
                canvas.drawLabel(clearOfGuides(xe - width - 40, width, startX), y - PlanRateRise + yOff, text, e);
            }
            canvas.drawLine(startX, xe, y, y, 0, e);
            const bool noRoom = ChartGeometry::left > startX - 400;
            const int dx = noRoom ? 0 : -400, dy = noRoom ? -175 : -75;
            if (xe == endX) {
                const double startWidth = canvas.drawLabel(startX + dx, y + dy + yOff, startText, e);
                if (!noRoom)
                    m_planDates[r].push_back({startX + dx, startX + dx + startWidth});
                // The end date follows the bar's end, clear of the guide
                // it would otherwise run into.
                const double endLabelX = clearOfGuides(endX + 100, canvas.labelWidth(endText), endX + 30);
                m_lastTextWidth = canvas.drawLabel(endLabelX, y - 75 + yOff, endText, e);
                m_planDates[r].push_back({endLabelX, endLabelX + m_lastTextWidth});
                startX = endX = -1;
            } else if (c == 9) {
                // With no room left of the start the label stands above it,
                // right of the chart's left rule, not across it.
                canvas.drawLabel(startX + dx - (noRoom ? 0 : 100), y + dy + yOff, startText, e);
                endSegment(xe);
                startX = ChartGeometry::left;
            }
        }
        if (consumed)
            ++i;
    }
    const int maxMonth = m_data->maxMonth;
    showFigures(e, 0, 9 * monthPage < maxMonth ? 9 : cmax, monthPage, canvas);
}

void ScheduleBars::drawActualBars(int e, int itemPage, int monthPage,
                                  const std::array<ItemText, 8>& items, BarCanvas& canvas)
{
    const int yOff = canvas.yOff();
    const int maxItem = m_data->maxItem, maxMonth = m_data->maxMonth;
    for (int i = 8 * itemPage - 7; i <= 8 * itemPage && i <= maxItem; ++i) {
        const int r = i - 8 * (itemPage - 1);
        double lastRight = 0;
        for (int j = 1; j <= maxMonth; ++j) {
            const auto& [p, mark] = m_progress[e][i][j];
            for (int s = 1; s <= maxMonth; ++s) {
                const Segment& seg = m_segments[e][i][s];
                if (!(p != 0 && seg.startRate <= p && seg.monthPage == monthPage))
                    continue;
                const bool ends = p <= seg.endRate;
                const double to = ends ? p : oneDecimal(seg.endRate);
                const int c = j - 9 * (monthPage - 1);
                if (c >= 1 && c <= 9) {
                    m_monthTotal[monthPage - 1][e][c][1] +=
                        share(items[r - 1], e) * (p - m_lastRate[r][e][1]) / 100;
                    m_lastRate[r][e][1] = p;
                }
                const double xe = (to - seg.startRate) / 100 * m_barLength[e][i] + seg.startX;
                const int y = ChartGeometry::barY(r, e);
                canvas.drawLine(std::nearbyint(seg.startX), std::nearbyint(xe), y, y, 1, e);
                if (ends) {
                    // The rate and the date stand clear of the ten-day
                    // guides and month lines, as the plan's dates do (「4/30」
                    // ran through the guide before its month's end).
                    // Under the thick line, between it and the rule under
                    // it half a row band away: at 50 down their feet stood
                    // on that rule.
                    // The rate also passes the plan's dates written at the
                    // bar's height, whose feet reach under it (「100%」 of a
                    // row done on its planned day ran into 「7/31」).
                    const std::string rate = rateText(p);
                    const int below = y + ActualLabelDrop + yOff;
                    const double rateWidth = canvas.labelWidth(rate);
                    double rateX = clearOfGuides(xe + 50, rateWidth, xe + 30);
                    for (bool moved = true; moved;) {
                        moved = false;
                        for (const auto& [left, right] : m_planDates[r])
                            if (rateX < right + 40 && rateX + rateWidth > left - 40) {
                                rateX = clearOfGuides(right + 40, rateWidth, right + 40);
                                moved = true;
                            }
                    }
                    canvas.drawLabel(rateX, below, rate, e);
                    if (xe - 400 > lastRight && xe - 400 > ChartGeometry::left)
                        m_lastTextWidth = canvas.drawLabel(
                            clearOfGuides(xe - 400, canvas.labelWidth(mark), std::max(lastRight, double(ChartGeometry::left))),
                            below, mark, e);
                    canvas.drawLine(xe, xe, y, y + ChartGeometry::rowHeight / 4.0, 1, e);
                    lastRight = m_lastTextWidth + xe + 50;
                }
            }
        }
    }
    showFigures(e, 1, 9, monthPage, canvas);
}

void ScheduleBars::showFigures(int e, int kind, int columns, int monthPage, BarCanvas& canvas)
{
    for (int c = 1; c <= columns; ++c) {
        if (++m_columnsPassed[2 * e + kind] > m_data->lastMonth[2 * e + kind])
            continue;
        m_runningTotal[e][kind] += m_monthTotal[monthPage - 1][e][c][kind];
        const std::string field = std::string(kind == 0 ? "f計画" : "f実測") +
                                  std::to_string(e == 1 ? 2 * c - 1 : 2 * c);
        canvas.setFigure(field, vb::Format(vb::Variant(m_runningTotal[e][kind]), "#0.0"));
    }
}

} // namespace modB090
