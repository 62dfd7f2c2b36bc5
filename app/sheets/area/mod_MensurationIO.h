#pragma once

// The triangle net's entry points: the net of a stored page drawn on a
// report page, the net and the current row's triangle of the entry form's
// grid drawn on its two pictures, and the attachment dialog offered for a
// grid row with its samples drawn.

#include "sheets/area/mod_Mensuration.h"

#include <array>

namespace grid {
class Spread;
}
namespace report {
class PageCanvas;
}
namespace area {
class PictureControl;
}

namespace mod_Mensuration {

// The net of the last build, shared by the entry points.
Net& mtypNet();

// Builds the net of a stored page, the rows in カウンタ order; rows without
// an area are not part of it. Shows the capacity message when a row was
// left out. Returns n (0 when the query fails).
long mfLoadNetFromTable(Net& net, long sysId, long pageNo);
// Builds the net from the entry form's grid (columns 6 to 14).
long mfLoadNetFromGrid(Net& net, grid::Spread& grid);

struct Frame
{
    long left = 0, top = 0, right = 0, bottom = 0;
};

// Draws the stored net of the page into the frame of the report canvas;
// the laid-out total area. A missing canvas shows "Canvas is Nothing".
double gfMensuration(report::PageCanvas* canvas, long sysId, long pageNo, const Frame& frame);
double gfMensuration(area::NetCanvas* canvas, long sysId, long pageNo, const Frame& frame);

// The whole net on `netPicture`, the triangle of grid row `row` alone on
// `singlePicture` (cleared when the row holds none). Always 0.
long gfDrawHeronFromSpread(area::NetCanvas& netPicture, area::NetCanvas& singlePicture,
                           grid::Spread& grid, long row);

// 0 when the dialog may be offered for the row: its triangle and the one of
// the row above exist with an area, and it is not the first; else -1.
long mfCanSelectHeronType(grid::Spread& grid, long row);

// Offers the attachment dialog for the row and gives the chosen texts, or
// `current` unchanged when the row cannot be attached.
Attachment gfSelectHeronType(grid::Spread& grid, long row, const Attachment& current);

// Draws the dialog's pictures (picBaseA 0-6, picBaseB 0-6, picBaseC 0-6) for
// the grid row; the net's laid-out total.
double gfDrawHeronTypeSample(grid::Spread& grid, const std::array<area::NetCanvas*, 21>& pictures,
                             long row);

} // namespace mod_Mensuration
