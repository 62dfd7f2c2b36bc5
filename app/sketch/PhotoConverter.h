#pragma once

// The picture converter: a module of the program's own, loaded when first
// needed, that decodes the raster picture formats Qt's readers lack (Photo
// CD, PCX, Photoshop, Windows metafiles, Targa ...). Without the module the
// program runs on; only such pictures cannot be shown.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

namespace sketch {

enum class ConvertResult {
    Converted,
    Unreadable,   // no picture of a format the converter reads
    TooLarge,     // more pixels than a picture may have, or too slow to decode
    Damaged,      // a picture of a format it reads, cut short or corrupt
    NoConverter,  // the module is missing or cannot be loaded
};

struct ConvertedPicture
{
    ConvertResult result = ConvertResult::Unreadable;
    QImage image;
};

struct ConvertLimits
{
    std::uint64_t maxPixels;
    std::uint32_t maxSide;
    std::uint64_t maxMemoryBytes;
    std::uint32_t maxMilliseconds;
    std::uint64_t maxShownPixels;
};

// Decodes `bytes` (the file named `name`, for formats known only by their
// extension) within the limits; the image is scaled down to at most
// maxShownPixels.
ConvertedPicture convertPicture(const QByteArray& bytes, const QString& name, const ConvertLimits& limits);

// The module's file: beside the program unless set (tests set it; an empty
// path stands for a missing module). Setting it unloads the one in use.
QString converterModulePath();
void setConverterModulePath(const QString& path);

} // namespace sketch
