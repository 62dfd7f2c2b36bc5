#pragma once

// What a PDF needs to know of a JPEG file to carry it as it stands: its
// size, its colour components and how a camera's orientation tag turns it.

#include <QByteArray>
#include <QSize>

#include <optional>

namespace report {

struct JpegFile
{
    QSize size;          // as stored, before the orientation turns it
    int components = 0;  // 1 grey, 3 colour
    int orientation = 1; // the orientation tag, 1-8; 1 upright

    // The size as shown: a quarter turn swaps the sides.
    QSize shownSize() const { return orientation >= 5 ? size.transposed() : size; }
};

// The facts of a JPEG a PDF viewer decodes by itself: eight-bit baseline,
// extended or progressive Huffman coding with one or three components.
// Nothing for anything else (no JPEG, damaged, CMYK, arithmetic coding,
// twelve bits), which is written as pixels instead.
std::optional<JpegFile> readJpegFile(const QByteArray& bytes);

} // namespace report
