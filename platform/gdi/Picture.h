#pragma once

// Picture files: loading with the reason of a failure, and drawing a picture
// turned and flipped into a pixel box of a picture box.

#include "gdi/Metafile.h"

#include <QImage>
#include <QString>

#include <memory>
#include <string>

namespace gdi {

class PictureBox;

enum class PictureFault { None, TooLarge, Invalid };

struct LoadedPicture
{
    QImage image;
    // A metafile is kept as vectors (no image), drawn at the box's size.
    std::shared_ptr<const Metafile> metafile;
    PictureFault fault = PictureFault::None;
};

// Reads an image file or a Windows metafile. A file that is missing, not an image or damaged is
// Invalid; one whose pixels would not fit in memory is TooLarge.
LoadedPicture loadPicture(const std::string& path);

// Draws the picture so that its top-left corner lies on (left, top) in
// pixels, width x height pixels large, turned counter-clockwise by angle
// degrees about that corner. mode: 0 as it is, 1 flipped top to bottom, 2
// left to right, 3 both (the flipped picture keeps its box).
void drawPicture(PictureBox& box, const QImage& picture, double left, double top, double width, double height,
                 double angle, int mode);
void drawPicture(PictureBox& box, const LoadedPicture& picture, double left, double top, double width,
                 double height, double angle, int mode);

} // namespace gdi
