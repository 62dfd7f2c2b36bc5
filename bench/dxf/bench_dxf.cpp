// Reads one generated 20 MB DXF drawing with the thumbnail reader (drawing
// into a picture that only counts) and with dxflib (into an adapter that only
// counts), and prints the two times and their ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include "dxfthumb/DxfPicture.h"
#include "dxfthumb/modDXFMain.h"
#include "dxfthumb/modDXFObtain.h"

namespace {

// Equals 20,971,520 bytes, the same 1,048,576-byte megabyte that main divides by when it prints
// the size.
constexpr std::size_t TargetBytes = 20u * 1024 * 1024;

std::string drawingPath()
{
    // Worked out once, so the writer, both readers and the final removal all use the same name.
    // The process number keeps two runs at the same time from sharing a file.
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path()
                       / ("velkan_dxf_bench_" + std::to_string(::getpid()) + ".dxf");
        return p.string();
    }();
    return path;
}

// A release 12 style drawing: a block and a mix of the common entities.
void writeDrawing(const std::string& path)
{
    // Binary mode keeps the written \r\n as it is on platforms that would otherwise translate line
    // ends.
    std::ofstream out(path, std::ios::binary);
    // The fixed seed gives the same coordinates on every run with the same standard library, so
    // times can be compared between runs.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0, 1000);
    char buf[64];
    // Writes one DXF group: the code right-aligned in three columns, then the value on a line of
    // its own. pair(0, "LINE") gives "  0", then "LINE".
    auto pair = [&](int code, const std::string& value) {
        std::snprintf(buf, sizeof buf, "%3d\r\n", code);
        out << buf << value << "\r\n";
    };
    auto real = [&](int code, double v) {
        std::snprintf(buf, sizeof buf, "%.6f", v);
        // Both helpers use buf. This is sound because the number is turned into a std::string for
        // the call before pair formats the code into the same buffer.
        pair(code, buf);
    };
    pair(0, "SECTION"); pair(2, "HEADER");
    pair(9, "$ACADVER"); pair(1, "AC1009");
    pair(0, "ENDSEC");
    pair(0, "SECTION"); pair(2, "BLOCKS");
    // MARK is defined before the entities that insert it and holds one line and one circle, so
    // each INSERT below makes a reader work through both.
    pair(0, "BLOCK"); pair(8, "0"); pair(2, "MARK"); pair(70, "0"); real(10, 0); real(20, 0); real(30, 0);
    pair(0, "LINE"); pair(8, "0"); real(10, 0); real(20, 0); real(30, 0); real(11, 5); real(21, 5); real(31, 0);
    pair(0, "CIRCLE"); pair(8, "0"); real(10, 0); real(20, 0); real(30, 0); real(40, 2);
    pair(0, "ENDBLK"); pair(8, "0");
    pair(0, "ENDSEC");
    pair(0, "SECTION"); pair(2, "ENTITIES");
    // The size is checked before each entity, so the file passes the target by at most one entity
    // and the closing groups.
    for (long n = 0; static_cast<std::size_t>(out.tellp()) < TargetBytes; ++n) {
        const double x = coord(rng), y = coord(rng);
        // Out of eight entities three are lines, and circle, arc, polyline, text and insert come
        // once each.
        switch (n % 8) {
        case 0: case 1: case 2:
            pair(0, "LINE"); pair(8, "WALLS"); real(10, x); real(20, y); real(30, 0);
            real(11, x + 10); real(21, y + 5); real(31, 0);
            break;
        case 3:
            pair(0, "CIRCLE"); pair(8, "0"); real(10, x); real(20, y); real(30, 0); real(40, 3);
            break;
        case 4:
            pair(0, "ARC"); pair(8, "0"); real(10, x); real(20, y); real(30, 0); real(40, 4);
            real(50, 15); real(51, 160);
            break;
        case 5:
            // Group 90 announces the six vertices written by the loop and flag 1 in group 70
            // closes the outline. The y values alternate between y and y + 1, which makes a
            // zigzag.
            pair(0, "LWPOLYLINE"); pair(8, "0"); pair(90, "6"); pair(70, "1");
            for (int i = 0; i < 6; ++i) {
                real(10, x + i); real(20, y + (i % 2));
            }
            break;
        case 6:
            pair(0, "TEXT"); pair(8, "TEXT"); real(10, x); real(20, y); real(30, 0); real(40, 2.5);
            pair(1, "No." + std::to_string(n));
            break;
        case 7:
            // Places the block at the random point, turned by 30 degrees.
            pair(0, "INSERT"); pair(8, "0"); pair(2, "MARK"); real(10, x); real(20, y); real(30, 0);
            real(50, 30);
            break;
        }
    }
    pair(0, "ENDSEC");
    pair(0, "EOF");
}

// Counts the lines and points the reader asks for, in one number, and paints nothing.
class CountingPicture : public dxfthumb::DxfPicture
{
public:
    CountingPicture() : DxfPicture(2000, 1500) {}
    long lines = 0;

protected:
    void clearDrawing() override {}
    void drawLine(double, double, double, double) override { ++lines; }
    void drawPoint(double, double) override { ++lines; }
};

// Counts what dxflib hands over. Vertices are received but not counted, so a polyline counts once.
// The number is not comparable with the picture's line count, where one entity can become many
// lines.
class CountingAdapter : public DL_CreationAdapter
{
public:
    long entities = 0;
    void addLine(const DL_LineData&) override { ++entities; }
    void addArc(const DL_ArcData&) override { ++entities; }
    void addCircle(const DL_CircleData&) override { ++entities; }
    void addPolyline(const DL_PolylineData&) override { ++entities; }
    void addVertex(const DL_VertexData&) override {}
    void addText(const DL_TextData&) override { ++entities; }
    void addInsert(const DL_InsertData&) override { ++entities; }
};

void BM_ThumbnailReader(benchmark::State& state)
{
    long lines = 0;
    for (auto _ : state) {
        // A new picture for each pass, so the count shown is that of a single reading and not a
        // running total.
        CountingPicture pic;
        const auto r = modDXFObtain::gsViewDXFFile(drawingPath(), pic);
        if (r.status != 0)
            state.SkipWithError("thumbnail reader failed");
        lines = pic.lines;
    }
    state.counters["lines"] = static_cast<double>(lines);
    // Iterations times file size lets the library print a throughput; the size is asked for after
    // the loop, outside the timing.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations())
                            * static_cast<int64_t>(std::filesystem::file_size(drawingPath())));
}

void BM_Dxflib(benchmark::State& state)
{
    long entities = 0;
    for (auto _ : state) {
        CountingAdapter adapter;
        // Parser and adapter are made anew for each pass, so no state carries over, as with the
        // picture above.
        DL_Dxf dxf;
        if (!dxf.in(drawingPath(), &adapter))
            state.SkipWithError("dxflib failed");
        entities = adapter.entities;
    }
    state.counters["entities"] = static_cast<double>(entities);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations())
                            * static_cast<int64_t>(std::filesystem::file_size(drawingPath())));
}

// The minimum time becomes part of the benchmark's name, as /min_time:2.000. Changing it here
// means changing the names looked up in main, or the ratio silently disappears.
BENCHMARK(BM_ThumbnailReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Dxflib)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's time so the ratio can be printed beside them.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    // Adjusted real time in each benchmark's unit. Both are registered in milliseconds, so the two
    // values can be divided directly.
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred)
                ms[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Messages go to the error stream, which keeps them apart from the table on standard output.
    modDXFMain::gsSetMessageHandler([](const std::string& text, const std::string& title,
                                       modDXFMain::MessageIcon) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    });
    // The file has to exist before any benchmark runs, as both readers open it by path.
    writeDrawing(drawingPath());
    std::printf("drawing: %s, %.1f MB\n", drawingPath().c_str(),
                std::filesystem::file_size(drawingPath()) / 1048576.0);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.ms.find("BM_ThumbnailReader/min_time:2.000");
    const auto peer = reporter.ms.find("BM_Dxflib/min_time:2.000");
    // Either entry is missing if its benchmark failed or was filtered out, and then nothing is
    // printed. For example, 300 ms against 200 ms prints 1.50.
    if (ours != reporter.ms.end() && peer != reporter.ms.end())
        std::printf("thumbnail reader / dxflib: %.2f (target at most 1.5)\n",
                    ours->second / peer->second);
    // Removed only after the benchmarks and the size queries are done with it.
    std::filesystem::remove(drawingPath());
    benchmark::Shutdown();
    return 0;
}
