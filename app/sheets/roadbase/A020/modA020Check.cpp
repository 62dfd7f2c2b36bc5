#include "sheets/roadbase/A020/modA020Check.h"

#include "chart/Chart.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

namespace modA020Check {

long gfGetKijyunA020(KijuntiRecord (&records)[4], const SheetKey& key)
{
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
    const double cells[4] = {vb::CDbl(value) * 100.0, record.上限, 0.0, record.下限};
    for (int c = 0; c < 4; ++c) {
        ch.setColumn(c + 1);
        ch.setData(cells[c]);
    }
}

double gfCalcSekkeiDaka(double base, double width, double slope)
{
    return vb::Fix((base + width * slope / 100.0) * 1000.0 + 0.5) / 1000.0;
}

double gfRoundDiff(double a, double b)
{
    // The pattern first cuts the binary noise of the subtraction (10.1234 −
    // 10.0 is 0.12339999...), then the millimetre rounding takes halves away
    // from zero.
    const double d = vb::CDbl(vb::Variant(vb::Format(vb::Variant(a - b), "0.###")));
    const double scaled = d * 1000.0;
    return vb::Fix(scaled >= 0 ? scaled + 0.5 : scaled - 0.5) / 1000.0;
}

bool gfCheckKikakuCm(double value, const KijuntiRecord& record)
{
    const double v = value * 100.0;
    return !(v - record.上限 > 1e-7 || record.下限 - v > 1e-7);
}

} // namespace modA020Check
