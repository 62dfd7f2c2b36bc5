/*
 * Walks a JPEG's marker segments from the start-of-image marker to the first scan header without
 * decoding pixels. An APP1 segment goes to exifOrientation, which looks for the tag in its TIFF
 * directory; a frame header gives size and components. The result is returned only at the scan
 * header, so a frame must come before it. An unreadable Exif block merely leaves the orientation
 * at 1, while a malformed segment rejects the whole file.
 */
#include "report/JpegFile.h"

namespace report {

namespace {

int u8(const QByteArray& b, qsizetype i)
{
    // Plain char may be signed, and 0xFF would then read as -1 and match no marker.
    return static_cast<unsigned char>(b[i]);
}

int u16(const QByteArray& b, qsizetype i)
{
    return u8(b, i) << 8 | u8(b, i + 1);
}

// The orientation tag of an Exif segment's first directory; 1 when it has
// none or cannot be read.
int exifOrientation(const QByteArray& b, qsizetype start, qsizetype length)
{
    // "Exif\0\0", then a TIFF header.
    if (length < 6 + 8 || b.mid(start, 6) != QByteArray("Exif\0\0", 6))
        return 1;
    const qsizetype tiff = start + 6;
    const qsizetype end = start + length;
    const bool little = b.mid(tiff, 2) == "II";
    if (!little && b.mid(tiff, 2) != "MM")
        return 1;
    auto get16 = [&](qsizetype at) -> long {
        if (at < tiff || at + 2 > end)
            return -1;
        return little ? u8(b, at) | u8(b, at + 1) << 8 : u16(b, at);
    };
    auto get32 = [&](qsizetype at) -> long long {
        if (at < tiff || at + 4 > end)
            return -1;
        // The check above covers all four bytes, so neither half can be -1. Little-endian 08 00 00
        // 00 gives hi 0 and lo 8, hence 8.
        const long long hi = get16(little ? at + 2 : at), lo = get16(little ? at : at + 2);
        return hi << 16 | lo;
    };
    const long long ifd = get32(tiff + 4);
    if (ifd < 8 || tiff + ifd + 2 > end)
        return 1;
    const long entries = get16(tiff + qsizetype(ifd));
    for (long e = 0; e < entries; ++e) {
        const qsizetype at = tiff + qsizetype(ifd) + 2 + 12 * e;
        if (at + 12 > end)
            break;
        if (get16(at) == 0x0112) {
            const long value = get16(at + 2) == 3 ? get16(at + 8) : -1; // SHORT
            return value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}

} // namespace

std::optional<JpegFile> readJpegFile(const QByteArray& b)
{
    if (b.size() < 4 || u8(b, 0) != 0xFF || u8(b, 1) != 0xD8)
        return std::nullopt;
    JpegFile out;
    bool frame = false;
    qsizetype i = 2;
    while (i + 4 <= b.size()) {
        if (u8(b, i) != 0xFF)
            return std::nullopt;
        const int marker = u8(b, i + 1);
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const int length = u16(b, i + 2);
        // The length counts its own two bytes but not the marker's, hence the 2 added here and in
        // the step to the next segment.
        if (length < 2 || i + 2 + length > b.size())
            return std::nullopt;
        const qsizetype body = i + 4;
        if (marker == 0xE1 && out.orientation == 1)
            out.orientation = exifOrientation(b, body, length - 2);
        // C4, C8 and CC lie within the range but are not frame headers.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Huffman baseline, extended and progressive only; eight bits.
            if ((marker != 0xC0 && marker != 0xC1 && marker != 0xC2) || length < 8 || u8(b, body) != 8)
                return std::nullopt;
            // Height is stored before width. The minimum length of 8 tested above covers the bytes
            // up to body + 5.
            out.size = QSize(u16(b, body + 3), u16(b, body + 1));
            out.components = u8(b, body + 5);
            if (out.size.isEmpty() || (out.components != 1 && out.components != 3))
                return std::nullopt;
            frame = true;
        }
        if (marker == 0xDA) {
            // The coded data follows: whole only with its end marker.
            if (!frame || b.indexOf(QByteArrayView("\xFF\xD9", 2), body) < 0)
                return std::nullopt;
            return out;
        }
        i += 2 + length;
    }
    return std::nullopt;
}

} // namespace report
