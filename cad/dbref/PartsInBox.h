#pragma once

// Draws a part (the bytes of a parts file, read from memory) into a box of
// the drawing, only on the current output: its figures are fitted into the
// box, centred, and turned with it. Lines, polylines, closed figures,
// ellipses and texts are drawn.

#include <string>

namespace cadapi {
class CadRoot;
}

namespace caddbref {

// False when the bytes are no part.
bool gfDrawPartBytes(cadapi::CadRoot* root, const std::string& bytes, double x1, double y1, double x2, double y2,
                     double angle);

} // namespace caddbref
