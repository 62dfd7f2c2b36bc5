#include "sheets/landlevel/A090/modA090Check.h"

#include "chart/Chart.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

namespace modA090Check {

namespace {

bool isNumber(const vb::Variant& v)
{
    // The run-time counts Empty as numeric (zero); an unset value is no point.
    return !v.isEmpty() && !v.isNull() && vb::IsNumeric(v);
}

bool within(double d, double upper, double lower)
{
    return !(d - upper > 1e-7 || lower - d > 1e-7);
}

} // namespace

long gfGetKijyunA090(KijuntiRecord (&records)[5], const SheetKey& key)
{
    for (int i = 1; i <= 4; ++i)
        if (const long status = Mod_Base::gfGetKijunti(records[i], key, KijunItems[i - 1], 0, -1))
            return status;
    return 0;
}

bool gfCheckKinpeidoA090(double average, double reading, const KijuntiRecord& record)
{
    return within((average - reading) * 100.0 * 10.0, record.上限, record.下限);
}

vb::Variant averageAsShown(const vb::Variant& average)
{
    if (!isNumber(average))
        return average;
    return vb::Variant(vb::CDbl(vb::Variant(vb::Format(average, "0.000"))));
}

bool gfCheckKeihanA090(double value, double upper, double lower)
{
    return within(value * 10.0, upper, lower);
}

long gfSetChartDiffA090(chart::Chart& ch, const KijuntiRecord& record, const vb::Variant& average,
                        const vb::Variant& reading, bool withLimits, long row)
{
    ch.setRow(row);
    if (isNumber(average) && isNumber(reading)) {
        ch.setColumn(1);
        ch.setData((vb::CDbl(average) - vb::CDbl(reading)) * 100.0);
    }
    if (withLimits) {
        ch.setColumn(2);
        ch.setData(record.上限 / 10.0);
        ch.setColumn(3);
        ch.setData(record.下限 / 10.0);
    }
    return 0;
}

void designChart(chart::Chart& ch)
{
    ch.setColumnCount(3);
    for (long limit : {2, 3}) {
        ch.series(limit).color = Qt::red;
        ch.series(limit).penStyle = Qt::DashLine;
    }
    ch.plot().axis(chart::AxisIdY).minimum = -10;
    ch.plot().axis(chart::AxisIdY).maximum = 10;
    // The layout marks the band (+5, 0, -5) beside the chart and numbers the
    // points above it: the plot takes the whole chart, so the marks meet
    // their values and each point stands under its number.
    ch.plot().axis(chart::AxisIdY).showLabels = false;
    ch.plot().axis(chart::AxisIdX).showLabels = false;
}

} // namespace modA090Check
