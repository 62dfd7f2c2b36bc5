#pragma once

// A sheet's stored sketch drawn on its entry form and on its report pages.
// Pages draw from the stored bytes; a form draws the working file while an
// editor holds it (its edits are not stored yet) and the stored bytes
// otherwise, so no working file is written just to show a sketch.

#include <string>

class QLabel;
namespace gdi {
class PictureBox;
}
namespace report {
class PageCanvas;
}

namespace Mod_MamezuDraw {

// 0 drawn or nothing to draw; -1 no report-tree row or the sketch cannot
// be read (the target is left as it was).
long gfDrawMamezuOnCanvas(report::PageCanvas& canvas, long sysId, long pageNo, long edaNo,
                          long left, long top, long right, long bottom, const std::string& table,
                          const std::string& column);
long gfDrawMamezuOnPicture(QLabel& box, long sysId, long pageNo, long edaNo,
                           const std::string& table, const std::string& column);
// The same on a picture box whose rectangle (twips) is given.
long gfDrawMamezuOnPicture(gdi::PictureBox& box, long left, long top, long width, long height,
                           long sysId, long pageNo, long edaNo, const std::string& table,
                           const std::string& column);

} // namespace Mod_MamezuDraw
