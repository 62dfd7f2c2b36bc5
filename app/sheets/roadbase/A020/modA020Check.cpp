/*
 * Loads the three tolerance records and does the height, difference and chart-row arithmetic that
 * the form and the report share.
 */
#include "sheets/roadbase/A020/modA020Check.h"

#include "chart/Chart.h"
#include "sheets/family/CentimetreRules.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

namespace modA020Check {

long gfGetKijyunA020(KijuntiRecord (&records)[4], const SheetKey& key)
{
    // The records count from 1 and the item names from 0, hence i - 1.
    for (int i = 1; i <= 3; ++i)
        if (const long status = Mod_Base::gfGetKijunti(records[i], key, KijunItems[i - 1], 0, -1))
            return status;
    return 0;
}

void gfSetChartDiff(chart::Chart& ch, const KijuntiRecord& record, const vb::Variant& value,
                    long row)
{
    // The run-time counts Empty as numeric (zero); an unset value is no point.
    if (value.isEmpty() || !vb::IsNumeric(value))
        return;
    ch.setRow(row);
    // Heights are in metres and limits in centimetres, so 0.012 is plotted as 1.2.
    const double cells[4] = {vb::CDbl(value) * 100.0, record.上限, 0.0, record.下限};
    for (int c = 0; c < 4; ++c) {
        ch.setColumn(c + 1);
        ch.setData(cells[c]);
    }
}

double gfCalcSekkeiDaka(double base, double width, double slope)
{
    // Fix cuts off the fraction, so adding 0.5 first rounds: 12.3456 becomes 12346.1, then 12346,
    // then 12.346.
    return vb::Fix((base + width * slope / 100.0) * 1000.0 + 0.5) / 1000.0;
}

double gfRoundDiff(double a, double b)
{
    return family::gfRoundDiff(a, b);
}

bool gfCheckKikakuCm(double value, const KijuntiRecord& record)
{
    return family::gfCheckKikakuCm(value, record);
}

} // namespace modA020Check
