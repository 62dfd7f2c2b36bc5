// Writes the sample pictures the photo tests read, in the formats only the
// converter reads: `photo_fixtures FOLDER [WIDTH HEIGHT]` makes sample.pcd,
// .pcx, .psd, .tga, .sgi, .sun and .wmf there, each a flat field of one
// colour (red 40, green 160, blue 60) with a black band along its top tenth.
// The metafile is written by hand: the image library reads metafiles only.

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
    std::vector<unsigned char> b;
    auto u16 = [&](unsigned v) {
        b.push_back(v & 0xFF);
        b.push_back((v >> 8) & 0xFF);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // Placeable header: the picture's box in units of 1/1440 inch.
    u32(0x9AC6CDD7);
    u16(0);
    u16(0);
    u16(0);
    u16(w);
    u16(h);
    u16(96);
    u32(0);
    unsigned sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= unsigned(b[i] | (b[i + 1] << 8));
    u16(sum);
    // Records: window, a solid brush of the colour and the field, a black
    // brush and the band, the end.
    struct Rec
    {
        unsigned fn;
        std::vector<unsigned> params;
    };
    const unsigned band = unsigned(h / 10);
    std::vector<Rec> records = {
        {0x020B, {0, 0}},
        {0x020C, {unsigned(h), unsigned(w)}},
        {0x02FC, {0, 40 | (160 << 8), 60, 0}},
        {0x012D, {0}},
        {0x041B, {unsigned(h), unsigned(w), 0, 0}}, // Rectangle(bottom, right, top, left)
        {0x02FC, {0, 0, 0, 0}},
        {0x012D, {1}},
        {0x041B, {band, unsigned(w), 0, 0}},
        {0x0000, {}},
    };
    std::vector<unsigned char> body;
    unsigned maxRecord = 0;
    for (const Rec& r : records) {
        const unsigned words = 3 + unsigned(r.params.size());
        maxRecord = std::max(maxRecord, words);
        for (int i = 0; i < 4; ++i)
            body.push_back((words >> (8 * i)) & 0xFF);
        body.push_back(r.fn & 0xFF);
        body.push_back(r.fn >> 8);
        for (unsigned p : r.params) {
            body.push_back(p & 0xFF);
            body.push_back((p >> 8) & 0xFF);
        }
    }
    u16(1);      // in memory
    u16(9);      // header words
    u16(0x0300); // version
    u32(std::uint32_t(9 + body.size() / 2));
    u16(2); // objects
    u32(maxRecord);
    u16(0);
    b.insert(b.end(), body.begin(), body.end());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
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
