// The picture converter module against damaged and hostile input: sample
// pictures of every format it is meant for, cut short at many lengths and
// mutated byte by byte (a fixed seed, bounded in count), and files that ask
// the image library for what it must never do (run PostScript, read another
// file, draw a language, decode a bomb). Every call returns, in time, with
// one of the module's answers; nothing but a sound picture is shown.

#include "PhotoConvertApi.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

struct Api
{
    velkan_photo_convert_fn convert = nullptr;
    velkan_photo_release_fn release = nullptr;
};

const Api& api()
{
    static const Api a = [] {
        Api r;
        void* h = dlopen(VELKAN_PHOTO_CONVERTER, RTLD_NOW | RTLD_LOCAL);
        if (!h)
            return r;
        r.convert = reinterpret_cast<velkan_photo_convert_fn>(dlsym(h, "velkan_photo_convert"));
        r.release = reinterpret_cast<velkan_photo_release_fn>(dlsym(h, "velkan_photo_release"));
        return r;
    }();
    return a;
}

// The program's own limits, with a short time.
const VelkanPhotoLimits kLimits{128ull << 20, 65535, 512ull << 20, 5000, 16ull << 20};

struct Result
{
    int status = -1;
    int width = 0, height = 0;
    std::string format;
    unsigned char centre[4] = {};
    double ms = 0;
};

Result convert(const Bytes& b, const std::string& name)
{
    Result r;
    VelkanPhoto p{};
    const auto t = std::chrono::steady_clock::now();
    api().convert(b.data(), b.size(), name.c_str(), &kLimits, &p);
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    r.status = p.status;
    r.width = p.width;
    r.height = p.height;
    r.format = p.format;
    if (p.status == VELKAN_PHOTO_OK && p.pixels && p.width > 0 && p.height > 0) {
        const size_t at = (size_t(p.height / 2) * p.width + p.width / 2) * 4;
        for (int i = 0; i < 4; ++i)
            r.centre[i] = p.pixels[at + i];
    }
    api().release(&p);
    return r;
}

// The sample pictures, written by the fixture program into a folder of
// their own, read and the folder removed.
const std::map<std::string, Bytes>& samples()
{
    static const std::map<std::string, Bytes> s = [] {
        std::map<std::string, Bytes> out;
        char tmpl[] = "/tmp/velkan-photo-fixtures-XXXXXX";
        if (!mkdtemp(tmpl))
            return out;
        const std::string dir = tmpl;
        const std::string command = std::string("'") + VELKAN_PHOTO_FIXTURES + "' '" + dir + "' 96 64";
        if (std::system(command.c_str()) == 0) {
            for (const auto& e : fs::directory_iterator(dir)) {
                std::ifstream f(e.path(), std::ios::binary);
                out[e.path().filename().string()] = Bytes(std::istreambuf_iterator<char>(f), {});
            }
        }
        fs::remove_all(dir);
        return out;
    }();
    return s;
}

void expectAnswered(const Result& r, const std::string& what)
{
    EXPECT_TRUE(r.status == VELKAN_PHOTO_OK || r.status == VELKAN_PHOTO_UNREADABLE ||
                r.status == VELKAN_PHOTO_TOO_LARGE || r.status == VELKAN_PHOTO_DAMAGED)
        << what << ": " << r.status;
    if (r.status == VELKAN_PHOTO_OK)
        EXPECT_TRUE(r.width > 0 && r.height > 0) << what;
    EXPECT_LT(r.ms, 8000) << what << ": within the time allowed";
}

Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

class ConverterRobustness : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api().convert && api().release) << "converter module " << VELKAN_PHOTO_CONVERTER;
        ASSERT_EQ(samples().size(), 7u) << "fixture pictures";
    }
};

} // namespace

TEST_F(ConverterRobustness, SamplesShowTheirColour)
{
    for (const auto& [name, bytes] : samples()) {
        const Result r = convert(bytes, name);
        ASSERT_EQ(r.status, VELKAN_PHOTO_OK) << name;
        // Photo CD's own colour encoding shifts a colour written by the
        // library: its decoding gives what the library's command gives.
        const int tolerance = name == "sample.pcd" ? 45 : 12;
        // Blue, green, red.
        EXPECT_NEAR(r.centre[2], 40, tolerance) << name;
        EXPECT_NEAR(r.centre[1], 160, tolerance) << name;
        EXPECT_NEAR(r.centre[0], 60, tolerance) << name;
        EXPECT_EQ(r.centre[3], 255) << name;
        // At the size stored; a Photo CD at its base resolution, not one of
        // the smaller ones it also holds.
        if (name == "sample.pcd")
            EXPECT_EQ(std::make_pair(r.width, r.height), std::make_pair(768, 512));
        else if (name != "sample.wmf")
            EXPECT_EQ(std::make_pair(r.width, r.height), std::make_pair(96, 64)) << name;
    }
}

TEST_F(ConverterRobustness, CutShortAtEveryLength)
{
    for (const auto& [name, bytes] : samples()) {
        // Forty lengths across the file, and the first bytes one by one.
        std::vector<size_t> lengths;
        for (size_t n = 0; n < std::min<size_t>(bytes.size(), 64); ++n)
            lengths.push_back(n);
        for (int k = 1; k < 40; ++k)
            lengths.push_back(bytes.size() * size_t(k) / 40);
        for (size_t n : lengths) {
            const Bytes cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
            expectAnswered(convert(cut, name), name + " cut to " + std::to_string(n));
        }
    }
}

TEST_F(ConverterRobustness, SeededMutations)
{
    std::mt19937 random(20261213);
    for (const auto& [name, bytes] : samples()) {
        for (int round = 0; round < 60; ++round) {
            Bytes m = bytes;
            const int flips = 1 + int(random() % 8);
            // Headers are where decoders go wrong: half of the changes fall
            // in the first 256 bytes.
            for (int i = 0; i < flips; ++i) {
                const size_t span = (random() % 2) ? std::min<size_t>(m.size(), 256) : m.size();
                m[random() % span] = static_cast<unsigned char>(random());
            }
            expectAnswered(convert(m, name), name + " mutation " + std::to_string(round));
        }
    }
}

TEST_F(ConverterRobustness, HostileFilesAreRefusedAndTouchNothing)
{
    // A private temporary folder, watched: nothing may appear in it.
    char tmpl[] = "/tmp/velkan-photo-tmp-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string tmp = tmpl;
    const std::string marker = tmp + "/marker";
    struct Case
    {
        const char* what;
        const char* name;
        Bytes bytes;
        int status;
    } cases[] = {
        {"PostScript named .pcx", "a.pcx",
         text("%!PS-Adobe-3.0\n(" + marker + ") (w) file closefile showpage\n"), VELKAN_PHOTO_UNREADABLE},
        {"PDF named .psd", "a.psd", text("%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n"),
         VELKAN_PHOTO_UNREADABLE},
        {"SVG named .tga", "a.tga",
         text("<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\">"
              "<image href=\"file:///etc/passwd\" width=\"9\" height=\"9\"/></svg>"),
         VELKAN_PHOTO_UNREADABLE},
        {"MVG reading another file", "a.tga",
         text("push graphic-context\nviewbox 0 0 9 9\nimage over 0,0 0,0 '/etc/passwd'\npop graphic-context\n"),
         VELKAN_PHOTO_UNREADABLE},
        {"MSL script", "a.pcx",
         text("<?xml version=\"1.0\"?><image><read filename=\"/etc/passwd\"/><write filename=\"" + marker +
              "\"/></image>"),
         VELKAN_PHOTO_UNREADABLE},
        {"text", "a.tga", text("shopping: nails, rope\n"), VELKAN_PHOTO_UNREADABLE},
        {"an address", "a.pcx", text("url:http://127.0.0.1:9/a.png"), VELKAN_PHOTO_UNREADABLE},
        {"FlashPix (a compound document)", "a.fpx",
         [] {
             Bytes b = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
             b.resize(1536, 0);
             return b;
         }(),
         VELKAN_PHOTO_UNREADABLE},
        {"large-document header claiming 60000 x 60000", "a.psb",
         [] {
             Bytes b = {'8', 'B', 'P', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 3,
                        0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60, 0, 8, 0, 3};
             b.resize(4096, 0);
             return b;
         }(),
         VELKAN_PHOTO_TOO_LARGE},
    };
    setenv("MAGICK_TEMPORARY_PATH", tmp.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    for (const Case& c : cases) {
        const Result r = convert(c.bytes, c.name);
        EXPECT_EQ(r.status, c.status) << c.what << " (" << r.format << ")";
    }
    // And the samples, converted with the same watch.
    for (const auto& [name, bytes] : samples())
        EXPECT_EQ(convert(bytes, name).status, VELKAN_PHOTO_OK) << name;
    unsetenv("MAGICK_TEMPORARY_PATH");
    unsetenv("TMPDIR");
    EXPECT_TRUE(fs::is_empty(tmp)) << "no file written";
    fs::remove_all(tmp);
}
