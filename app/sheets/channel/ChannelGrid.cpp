#include "sheets/channel/ChannelGrid.h"

#include "core/Mod_Spread.h"
#include "grid/Spread.h"
#include "sheets/family/SheetFormFrame.h"
#include "vb/Conversions.h"

#include <cmath>

namespace channel {

double cutRemainder(double v)
{
    return std::round(v * 1e6) / 1e6;
}

void storeDifference(grid::Spread& spr, long design, long measured, long target, long row)
{
    vb::Variant a, b;
    const bool both = Mod_Spread::gfGetCellNumber(spr, design, row, a) &&
                      Mod_Spread::gfGetCellNumber(spr, measured, row, b);
    const QString text =
        both ? family::numberText(cutRemainder(vb::CDbl(b) - vb::CDbl(a))) : QString();
    // Shown with the two decimals of the lengths (a row appended since the
    // column was set up has no format of its own yet).
    spr.setCol(target);
    spr.setRow(row);
    spr.setCellType(grid::CellTypeFloat);
    spr.setTypeFloatDecimalPlaces(2);
    if (spr.cellText(target, row) == text)
        return;
    spr.SetText(target, row, text);
    Mod_Spread::gsSaveBoundCells(spr, target, row);
}

} // namespace channel
