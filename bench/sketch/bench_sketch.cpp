// One generated 10 MB DXF drawing fitted into a 400 x 300 picture box by the
// sketch reader, and drawn by the DXF thumbnail tile into a tile of the same
// size, in the same run; best of two passes each, and their ratio.

#include "BenchTiming.h"

#include "dxfthumb/PictureBox.h"
#include "dxfthumb/modDXFObtain.h"
#include "gdi/PictureBox.h"
#include "sketch/Mod_DxfReader.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// A floor rather than an exact size: the entity loop tests it before each entity, so the file ends
// slightly above 10,485,760 bytes.
constexpr std::size_t kTargetBytes = 10u * 1024 * 1024;
constexpr int kWidth = 400, kHeight = 300;

// Writes the drawing as DXF pairs, a group code line and then a value line. The fixed seed repeats
// the same coordinates on each run, so timings of different runs compare the same work.
void writeDrawing(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(0, 1000);
    char buf[64];
    auto pair = [&](int code, const std::string& value) {
        std::snprintf(buf, sizeof buf, "%3d\r\n", code);
        out << buf << value << "\r\n";
    };
    auto real = [&](int code, double v) {
        std::snprintf(buf, sizeof buf, "%.6f", v);
        // The text in buf becomes a temporary std::string before pair() formats the code into the
        // same buf. With a plain pointer or a view as parameter, the code would overwrite the
        // number.
        pair(code, buf);
    };
    pair(0, "SECTION"); pair(2, "HEADER"); pair(9, "$ACADVER"); pair(1, "AC1009"); pair(0, "ENDSEC");
    pair(0, "SECTION"); pair(2, "TABLES"); pair(0, "TABLE"); pair(2, "LAYER");
    pair(0, "LAYER"); pair(2, "WALLS"); pair(70, "0"); pair(62, "1"); pair(6, "DASHED");
    pair(0, "ENDTAB"); pair(0, "ENDSEC");
    pair(0, "SECTION"); pair(2, "BLOCKS");
    // The block stands before ENTITIES, whose INSERTs refer to MARK by name. Its one line runs
    // from (0,0) to (5,5), and each INSERT turns it by 30 degrees.
    pair(0, "BLOCK"); pair(8, "0"); pair(2, "MARK"); pair(70, "0"); real(10, 0); real(20, 0);
    pair(0, "LINE"); pair(8, "0"); real(10, 0); real(20, 0); real(11, 5); real(21, 5);
    pair(0, "ENDBLK"); pair(8, "0"); pair(0, "ENDSEC");
    pair(0, "SECTION"); pair(2, "ENTITIES");
    // If the stream has failed, tellp() gives -1, which as size_t is the largest value, so the
    // loop ends instead of running forever.
    for (long n = 0; std::size_t(out.tellp()) < kTargetBytes; ++n) {
        const double x = coord(rng), y = coord(rng);
        switch (n % 8) {
        case 0: case 1: case 2:
            pair(0, "LINE"); pair(8, "WALLS"); real(10, x); real(20, y); real(30, 0);
            real(11, x + 10); real(21, y + 5); real(31, 0);
            break;
        case 3:
            pair(0, "CIRCLE"); pair(8, "0"); real(10, x); real(20, y); real(40, 3);
            break;
        case 4:
            pair(0, "ARC"); pair(8, "0"); real(10, x); real(20, y); real(40, 4); real(50, 15); real(51, 160);
            break;
        case 5:
            pair(0, "LWPOLYLINE"); pair(8, "0"); pair(90, "6"); pair(70, "1");
            // Six vertices, matching the count in group 90. From x = 100, y = 50 they run
            // (100,50), (101,51), (102,50) and on to (105,51); flag 70 = 1 closes the outline.
            for (int i = 0; i < 6; ++i) {
                real(10, x + i); real(20, y + (i % 2));
            }
            break;
        case 6:
            pair(0, "TEXT"); pair(8, "0"); real(10, x); real(20, y); real(40, 2.5);
            pair(1, "No." + std::to_string(n));
            break;
        case 7:
            pair(0, "INSERT"); pair(8, "0"); pair(2, "MARK"); real(10, x); real(20, y); real(50, 30);
            break;
        }
    }
    pair(0, "ENDSEC");
    pair(0, "EOF");
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before QApplication is constructed, which picks the platform then. It replaces a
    // value set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("velkan_sketch_bench_" + std::to_string(::getpid()) + ".dxf"))
            .string();
    writeDrawing(path);
    const auto bytes = std::filesystem::file_size(path);
    // Done once before the passes, so its cost is in neither timing.
    Mod_DxfReader::gsInitDxfKeywords();

    long ours = -1, tile = -1;
    const double sketch = benchtiming::best(2, [&] {
        const auto start = std::chrono::steady_clock::now();
        gdi::PictureBox box(kWidth, kHeight);
        // The sizes passed here are 15 times the pixels, 6000 x 4500, while the box itself is made
        // in pixels.
        ours = Mod_DxfReader::gfDrawDxfFile(box, 0, 0, kWidth * 15, kHeight * 15, path);
        box.image();
        return benchtiming::seconds(start);
    });
    const double thumb = benchtiming::best(2, [&] {
        const auto start = std::chrono::steady_clock::now();
        dxfthumb::PictureBox box(kWidth * 15, kHeight * 15);
        tile = modDXFObtain::gsViewDXFFile(path, box).status;
        box.image();
        return benchtiming::seconds(start);
    });
    std::filesystem::remove(path);
    std::printf("drawing: %.1f MB\n", double(bytes) / (1024 * 1024));
    std::printf("sketch reader into a picture box: %.3f s (status %ld)\n", sketch, ours);
    std::printf("thumbnail tile:                   %.3f s (status %ld)\n", thumb, tile);
    std::printf("ratio sketch / tile: %.2f (target <= 2)\n", sketch / thumb);
    // Only the statuses of the last passes decide the exit code; a ratio above 2 is printed but
    // does not fail the run.
    return ours == 0 && tile == 0 ? 0 : 1;
}
