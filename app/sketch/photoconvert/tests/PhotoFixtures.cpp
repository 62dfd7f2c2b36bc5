// Writes the sample pictures the photo tests read, in the formats only the
// converter reads: `photo_fixtures FOLDER [WIDTH HEIGHT]` makes sample.pcd,
// .pcx, .psd, .tga, .sgi, .sun and .wmf there, each a flat field of one
// colour (red 40, green 160, blue 60) with a black band along its top tenth.
// The metafile is written record by record: the image library only reads
// metafiles.

#include "../../../../platform/gdi/tests/WmfWriter.h"

#include <Magick++.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

void putWmf(const std::string& path, int w, int h)
{
    // Window, a solid brush of the colour and the field, a black brush and
    // the band; the box in units of 1/96 inch.
    const int band = h / 10;
    const QByteArray b = gditest::WmfWriter(w, h, 96)
                             .record(0x020B, {0, 0})
                             .record(0x020C, {h, w})
                             .record(0x02FC, {0, 40 | (160 << 8), 60, 0})
                             .record(0x012D, {0})
                             .record(0x041B, {h, w, 0, 0}) // Rectangle(bottom, right, top, left)
                             .record(0x02FC, {0, 0, 0, 0})
                             .record(0x012D, {1})
                             .record(0x041B, {band, w, 0, 0})
                             .bytes();
    std::ofstream(path, std::ios::binary).write(b.constData(), std::streamsize(b.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: photo_fixtures FOLDER [WIDTH HEIGHT]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int w = argc > 3 ? std::atoi(argv[2]) : 96;
    const int h = argc > 3 ? std::atoi(argv[3]) : 64;
    Magick::InitializeMagick(argv[0]);
    try {
        for (const char* format : {"pcx", "psd", "tga", "sgi", "sun", "pcd"}) {
            // Photo CD keeps its own base size, 768 by 512.
            const bool pcd = std::string(format) == "pcd";
            const int iw = pcd ? 768 : w, ih = pcd ? 512 : h;
            Magick::Image image(Magick::Geometry(iw, ih), Magick::Color("rgb(40,160,60)"));
            image.type(Magick::TrueColorType);
            image.fillColor(Magick::Color("black"));
            image.draw(Magick::DrawableRectangle(0, 0, iw - 1, ih / 10 - 1));
            image.write(dir + "/sample." + format);
        }
    } catch (const Magick::Exception& e) {
        std::fprintf(stderr, "photo_fixtures: %s\n", e.what());
        return 1;
    }
    putWmf(dir + "/sample.wmf", w, h);
    return 0;
}
