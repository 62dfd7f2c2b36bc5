/*
 * Puts a difference and its limit lines into one chart row and judges a difference against the
 * same record, scaling the limits by ten.
 */
#include "sheets/sewer/A250/modA250Check.h"

#include "chart/Chart.h"
#include "vb/Conversions.h"

namespace modA250Check {

long gfSetChartDiffMm(chart::Chart& ch, const KijuntiRecord& record, const vb::Variant& value,
                      long row)
{
    ch.setRow(row);
    if (record.上限 < 100 && record.上限 != 0) {
        ch.setColumn(2);
        ch.setData(record.上限 * 10);
    }
    if (record.下限 > -100 && record.下限 != 0) {
        ch.setColumn(3);
        ch.setData(record.下限 * 10);
    }
    // An Empty value is no difference, though the runtime counts it numeric.
    if (!value.isEmpty() && vb::IsNumeric(value)) {
        ch.setColumn(1);
        ch.setData(vb::CDbl(value));
    }
    return 0;
}

bool gfCheckKikakuMm(double value, const KijuntiRecord& record)
{
    // The slack absorbs binary rounding: with a lower limit of −3, a value of −30.00000001 still
    // passes and −30.1 fails.
    if (record.下限 * 10 - value > 1e-7)
        return false;
    return !(value - record.上限 * 10 > 1e-7);
}

} // namespace modA250Check
