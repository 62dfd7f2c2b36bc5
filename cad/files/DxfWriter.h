#pragma once

// Writes a drawing of the figure store as a release-12 DXF text file: CP932
// (named in the header's code page, so other programs read its Japanese),
// CR LF line ends, every figure on layer "0". The bytes are fixed: group-code
// lines keep the widths other programs have read for years.

#include "store/StoreSet.h"

#include <string>

namespace cadfiles {

// What the writer takes of the drawing's coordinate system at the start of a
// run; the control fills it from its coordinate object, tests set it. The
// view (its zoom) is not part of it: a drawing writes the same bytes however
// it is shown.
struct DxfDrawingScale
{
    short paperType = 4;     // paper code (A0..A7 0..7, B0..B6 100..106)
    short scaleRate = 1;     // n of the scale 1/n
    short unitType = 0;      // unit of dimension values
    short precision = 0;     // decimals of dimension values
};

// Figures a DXF file cannot carry (pictures, database references and kinds
// without an entity), so the save can tell the user how many were left out.
struct DxfWriteReport
{
    long pictures = 0;
    long references = 0;
    long others = 0;
    long notWritten() const { return pictures + references + others; }
};

// The figures the file cannot hold, counted by kind without writing it.
DxfWriteReport gfDxfLeftOut(const cadstore::StoreSet& stores, long root);

// The whole file for the drawing whose top layer ring starts at `root`.
// Store errors are raised as vb::Error.
std::string gfBuildDXF(const cadstore::StoreSet& stores, long root, const DxfDrawingScale& scale,
                       DxfWriteReport* report = nullptr);

// The number form of the file: at most 15 significant digits, no trailing
// zeros, exponent form from 1E+15 on ("100", "0.5", "-12.25", "1E+20").
std::string dxfNumber(double v);

// The world length the writer takes for one dot: the length at which the
// drawing's own arrowheads (ten dots) and dimension values (fifteen dots
// high) come out as the editor draws them on paper, 8/3 and 4 paper
// millimetres at the drawing's scale.
double gfDxfDotLength(short scaleRate);

} // namespace cadfiles
