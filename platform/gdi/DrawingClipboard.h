#pragma once

// The clipboard of drawings: a drawing goes onto the system clipboard as
// the bytes of an enhanced metafile and, for programs that cannot read one,
// as a picture made from the same records. Nothing passes through a file.

#include <QImage>

#include <cstdint>
#include <vector>

namespace gdi {

// The clipboard format of enhanced metafiles.
inline constexpr const char* kEmfMimeType = "image/x-emf";

// Empties the clipboard.
void clearDrawingClipboard();
// Puts the metafile and its picture on the clipboard; false, with the
// clipboard left empty, when the bytes are not a metafile.
bool putDrawingOnClipboard(const std::vector<std::uint8_t>& emf);
// The metafile now on the clipboard (empty when there is none).
std::vector<std::uint8_t> drawingOnClipboard();

// A picture of the metafile's lines, outlines, fills and texts, white
// behind, its longer side `longSide` pixels; a null image for bytes that are
// not a metafile.
QImage renderEmf(const std::vector<std::uint8_t>& emf, int longSide = 1024);

} // namespace gdi
