/*
 * Supplies the fixed tolerances, judges values against them and plots one difference together with
 * its limits. gfGetKijyunA350 has to fill the array before a check indexes it, and designChart
 * gives the chart the four columns that gfSetChartA350 writes into.
 */
#include "sheets/landlevel/A350/modA350Check.h"

#include "chart/Chart.h"
#include "vb/Conversions.h"

namespace modA350Check {

long gfGetKijyunA350(KijuntiRecord (&records)[4])
{
    struct Fixed
    {
        const char* item;
        long kind;
        double upper, lower;
    };
    static const Fixed fixed[3] = {
        {"表土面", 0, 0.05, -0.05}, {"表土厚", 2, 0, -0.05}, {"耕土厚", 2, 0, -0.05}};
    for (int i = 1; i <= 3; ++i) {
        records[i].項目 = fixed[i - 1].item;
        records[i].Kind = fixed[i - 1].kind;
        records[i].上限 = fixed[i - 1].upper;
        records[i].下限 = fixed[i - 1].lower;
        records[i].単位名称 = "m";
    }
    return 0;
}

bool gfCheckKikakuA350(double value, const KijuntiRecord (&records)[4], int index)
{
    const KijuntiRecord& r = records[index];
    // The slack absorbs binary rounding: 10.05 - 10 comes out slightly above 0.05 and still
    // passes, while 0.06 fails.
    return value - r.上限 <= 1e-7 && r.下限 - value <= 1e-7;
}

bool gfCheckKikakuKagenA350(double value, const KijuntiRecord (&records)[4], int index)
{
    // A surplus is accepted here: against a lower limit of -0.05, +0.30 passes and -0.06 fails.
    return records[index].下限 - value <= 1e-7;
}

long gfSetChartA350(chart::Chart& ch, const KijuntiRecord& record, const vb::Variant& value,
                    long row)
{
    // The run-time counts Empty as numeric (zero); an unset value is no point.
    if (value.isEmpty() || value.isNull() || !vb::IsNumeric(value))
        return 0;
    ch.setRow(row);
    ch.setColumn(1);
    ch.setData(vb::CDbl(value));
    chart::Series& s = ch.series(1);
    s.pointLabelFormat = "#0.00";
    s.SeriesMarkerAuto = false;
    s.marker.Size = 50;
    s.marker.Style = 11;
    s.marker.Visible = true;
    // The limits go to columns 2 and 4 because designChart draws those two series as the red band.
    ch.setColumn(2);
    ch.setData(record.上限);
    ch.setColumn(4);
    ch.setData(record.下限);
    return 0;
}

void designChart(chart::Chart& ch)
{
    ch.setColumnCount(4);
    for (long band : {2, 4}) {
        ch.series(band).color = Qt::red;
        ch.series(band).penStyle = Qt::DashLine;
    }
    auto& axis = ch.plot().axis(chart::AxisIdY);
    // The axis reaches twice the ±0.05 surface limit, so the band lies halfway between zero and
    // each edge.
    axis.minimum = -0.1;
    axis.maximum = 0.1;
    axis.majorDivision = 0.05;
}

} // namespace modA350Check
