#pragma once

// Large pictures made at test time in a moment and without holding their
// pixels: a flat-colour baseline JPEG written block by block (every block
// after the first repeats its component's DC and has no AC terms), and a
// flat-colour RGB PNG compressed row by row.

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace picturetest {

// Y, Cb and Cr of the colour; padTo, when given, fills the file with comment
// segments up to about that many bytes, as cameras fill theirs with notes
// and previews.
inline QByteArray flatJpeg(int w, int h, int Y, int Cb, int Cr, qint64 padTo = 0)
{
    QByteArray out;
    auto u8 = [&](int v) { out.append(char(v & 0xFF)); };
    auto u16 = [&](int v) {
        u8(v >> 8);
        u8(v);
    };
    u16(0xFFD8);
    u16(0xFFDB); // quantisation table 0: all ones
    u16(67);
    u8(0);
    for (int i = 0; i < 64; ++i)
        u8(1);
    u16(0xFFC0); // baseline, three components of 1x1 sampling
    u16(17);
    u8(8);
    u16(h);
    u16(w);
    u8(3);
    for (int c = 1; c <= 3; ++c) {
        u8(c);
        u8(0x11);
        u8(0);
    }
    u16(0xFFC4); // DC table 0: category 0 is "0", categories 1-11 five bits each
    u16(3 + 16 + 12);
    u8(0x00);
    for (int b : {1, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        u8(b);
    for (int v = 0; v <= 11; ++v)
        u8(v);
    u16(0xFFC4); // AC table 0: only the end of block, "0"
    u16(3 + 16 + 1);
    u8(0x10);
    for (int b : {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        u8(b);
    u8(0x00);
    if (padTo > 0) {
        QByteArray note("\xFF\xFE\xFF\xFF", 4);
        note.append(QByteArray(65533, 'x'));
        out.append(note.repeated(int((padTo - out.size()) / note.size())));
    }
    u16(0xFFDA);
    u16(12);
    u8(3);
    for (int c = 1; c <= 3; ++c) {
        u8(c);
        u8(0x00);
    }
    u8(0);
    u8(63);
    u8(0);
    const qint64 mcus = qint64((w + 7) / 8) * ((h + 7) / 8);
    QByteArray scan(int((64 + (mcus - 1) * 6 + 7) / 8 + 8), '\0');
    qint64 at = 0;
    auto put = [&](std::uint32_t code, int n) {
        for (int i = n - 1; i >= 0; --i, ++at)
            if (code >> i & 1)
                scan[int(at / 8)] = char(scan[int(at / 8)] | (0x80 >> (at % 8)));
    };
    for (int v : {Y, Cb, Cr}) {
        const int dc = 8 * (v - 128);
        int cat = 0;
        for (int m = dc < 0 ? -dc : dc; m; m >>= 1)
            ++cat;
        if (cat == 0) {
            put(0, 1);
        } else {
            put(0x10 + std::uint32_t(cat - 1), 5);
            put(std::uint32_t(dc > 0 ? dc : dc + (1 << cat) - 1), cat);
        }
        put(0, 1); // end of block
    }
    at += (mcus - 1) * 6; // "0" for no DC change, "0" for the end of block
    while (at % 8)
        put(1, 1);
    scan.truncate(int(at / 8));
    out.append(scan);
    u16(0xFFD9);
    return out;
}

inline QByteArray flatPng(int w, int h, int r, int g, int b)
{
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&](const char* type, const QByteArray& data) {
        char be[4];
        qToBigEndian<quint32>(quint32(data.size()), be);
        out.append(be, 4);
        QByteArray body(type, 4);
        body.append(data);
        out.append(body);
        qToBigEndian<quint32>(
            quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), be);
        out.append(be, 4);
    };
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(quint32(w), ihdr.data());
    qToBigEndian<quint32>(quint32(h), ihdr.data() + 4);
    ihdr[8] = 8; // bits per sample
    ihdr[9] = 2; // RGB
    chunk("IHDR", ihdr);
    z_stream z{};
    deflateInit(&z, 1);
    // The first row names its first pixel and repeats it (filter Sub); every
    // later row repeats the one above (filter Up).
    std::vector<unsigned char> row(std::size_t(w) * 3 + 1, 0), buf(1 << 20);
    QByteArray idat;
    for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0);
        if (y == 0) {
            row[0] = 1;
            row[1] = static_cast<unsigned char>(r);
            row[2] = static_cast<unsigned char>(g);
            row[3] = static_cast<unsigned char>(b);
        } else {
            row[0] = 2;
        }
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        do {
            z.next_out = buf.data();
            z.avail_out = uInt(buf.size());
            deflate(&z, y + 1 == h ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<const char*>(buf.data()), qsizetype(buf.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return out;
}

// A Photoshop file of `w` by `h` pixels with `layers` small layers (each a
// 2 x 2 square of its own grey) and a merged picture of one colour, as a
// drawing program saves a picture built from many layers.
inline QByteArray layeredPsd(int w, int h, int layers, int r, int g, int b)
{
    QByteArray out;
    auto u8 = [&](int v) { out.append(char(v & 0xFF)); };
    auto u16 = [&](int v) {
        u8(v >> 8);
        u8(v);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(int(v >> 16));
        u16(int(v & 0xFFFF));
    };
    out.append("8BPS", 4);
    u16(1);
    for (int i = 0; i < 6; ++i)
        u8(0);
    u16(3); // channels
    u32(std::uint32_t(h));
    u32(std::uint32_t(w));
    u16(8); // bits
    u16(3); // RGB
    u32(0); // colour mode data
    u32(0); // image resources
    // Layer records: a 2 x 2 square each, three raw channels of 4 bytes
    // (and 2 of compression kind) each, no mask, no blending ranges, an
    // empty name padded to four bytes.
    QByteArray info;
    {
        QByteArray keep;
        std::swap(keep, out);
        u16(layers);
        for (int i = 0; i < layers; ++i) {
            u32(0);
            u32(0);
            u32(2);
            u32(2);
            u16(3);
            for (int c = 0; c < 3; ++c) {
                u16(c);
                u32(6);
            }
            out.append("8BIMnorm", 8);
            u8(255);
            u8(0);
            u8(0);
            u8(0);
            u32(12); // extra data: mask, blending ranges, name
            u32(0);
            u32(0);
            u8(0);
            u8(0);
            u8(0);
            u8(0);
        }
        for (int i = 0; i < layers; ++i)
            for (int c = 0; c < 3; ++c) {
                u16(0);
                for (int k = 0; k < 4; ++k)
                    u8(i);
            }
        if (out.size() % 2)
            u8(0);
        std::swap(keep, out);
        info = keep;
    }
    u32(std::uint32_t(info.size() + 8));
    u32(std::uint32_t(info.size()));
    out.append(info);
    u32(0); // global mask
    // The merged picture, raw, channel after channel.
    u16(0);
    for (int c : {r, g, b})
        out.append(QByteArray(qsizetype(w) * h, char(c)));
    return out;
}

} // namespace picturetest
