// Times each reader of outside bytes on a damaged file beside the same
// reader on the intact file it was made from (both kept in the fuzz
// corpus), and prints damaged / intact for each pair. A reader whose limits
// follow the file answers a damaged file no slower than the intact one
// (target: every ratio at most 2).

#include "dxfthumb/modDXFObtain.h"
#include "files/DxfReader.h"
#include "files/QxcFile.h"
#include "gdi/Metafile.h"
#include "store/clsDataBase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string corpus(const std::string& file) { return (fs::path(VELKAN_FUZZ_CORPUS) / file).string(); }

// Reads the whole file unchanged. A file that cannot be opened gives an empty string, not an
// error. The extra parentheses keep the line from being parsed as a function declaration.
std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A reader and the intact and damaged files of one pair.
struct Pair
{
    // Becomes the first part of two benchmark names, such as qxc_deep_level/intact and
    // qxc_deep_level/damaged, which main later looks up again. It therefore has to be unique in
    // the table.
    const char* name;
    const char* intact;
    const char* damaged;
    // A plain function pointer, so a reader has no state of its own beyond its static caches.
    void (*read)(const std::string& path);
};

// Keeps the bytes by path, so the disk is read on the first call and later iterations time the
// parser alone.
void readQxc(const std::string& path)
{
    static std::map<std::string, std::string> bytes;
    auto& b = bytes[path];
    if (b.empty())
        b = bytesOf(path);
    // A new database for each call; a shared one would grow from iteration to iteration and slow
    // the later ones.
    cadstore::clsDataBase db;
    cadfiles::QxcSettings settings;
    // Using the status keeps the compiler from dropping the parse as unused work.
    benchmark::DoNotOptimize(cadfiles::gfParseQXC(b, db, settings).status);
}

// This reader takes a path, so opening and reading the file are part of its time, for the intact
// and the damaged file alike.
void readDxf(const std::string& path)
{
    cadstore::clsDataBase db;
    benchmark::DoNotOptimize(cadfiles::gfReadDXFFile(path, db).status);
}

// A picture that throws its drawing away, so the thumbnail pair measures reading the file and
// working out the lines, not painting them.
class NoPicture : public dxfthumb::DxfPicture
{
public:
    NoPicture() : DxfPicture(1500, 1500) {}

protected:
    void clearDrawing() override {}
    void drawLine(double, double, double, double) override {}
    void drawPoint(double, double) override {}
};

void readThumb(const std::string& path)
{
    NoPicture picture;
    benchmark::DoNotOptimize(modDXFObtain::gsViewDXFFile(path, picture).status);
}

// Caches the bytes like readQxc. A file that Metafile::read turns down is not rendered, so its
// time is that of the refusal alone.
void readMetafile(const std::string& path)
{
    static std::map<std::string, QByteArray> bytes;
    auto& b = bytes[path];
    if (b.isEmpty()) {
        const std::string s = bytesOf(path);
        b = QByteArray(s.data(), qsizetype(s.size()));
    }
    if (const auto m = gdi::Metafile::read(b))
        benchmark::DoNotOptimize(m->render(QSize(64, 48)).width());
}

const std::vector<Pair>& pairs()
{
    // Static because the registered benchmarks keep references to these entries and use them after
    // registration, when the benchmarks run.
    static const std::vector<Pair> p = {
        {"qxc_deep_level", "qxc/seed-arc.qxc", "qxc/fault-deep-level.qxc", readQxc},
        {"qxc_far_place", "qxc/seed-text.qxc", "qxc/damaged-far-place.qxc", readQxc},
        {"qxc_layer_number", "qxc/seed-line_layer3.qxc", "qxc/damaged-layer-number.qxc", readQxc},
        {"cad_dxf_block_fan", "cad_dxf/seed-ezdxf-nested-blocks.dxf", "cad_dxf/damaged-fan-of-blocks.dxf", readDxf},
        {"cad_dxf_many_inserts", "cad_dxf/seed-ezdxf-nested-blocks.dxf", "cad_dxf/fault-many-inserts-together.dxf",
         readDxf},
        {"cad_dxf_true_colour", "cad_dxf/seed-entities-only.dxf", "cad_dxf/fault-true-colour-1e20.dxf", readDxf},
        {"thumb_dxf_cut_short", "thumb_dxf/seed-thumb-r12.dxf", "thumb_dxf/damaged-cut-r12.dxf",
         readThumb},
        {"metafile_short_record", "metafile/seed-shapes.wmf", "metafile/fault-short-record.wmf", readMetafile},
    };
    return p;
}

void run(benchmark::State& state, const Pair& pair, bool damaged)
{
    // The path is put together before the loop, so it stays out of the measured time.
    const std::string path = corpus(damaged ? pair.damaged : pair.intact);
    for (auto _ : state)
        pair.read(path);
}

// Prints the usual table and also keeps the time under each benchmark's name, so main can divide
// the pairs afterwards. Failed runs are left out, and a later run of the same name replaces the
// earlier one.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> time;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred)
                time[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Damaged files can make the readers report messages. An empty handler drops them, so they
    // neither stop the run nor clutter the table.
    modDXFMain::gsSetMessageHandler([](const std::string&, const std::string&, modDXFMain::MessageIcon) {});
    for (const Pair& p : pairs()) {
        // The lambda captures a reference to the table entry, not to the loop variable's own
        // storage, so it stays valid after the loop.
        benchmark::RegisterBenchmark((std::string(p.name) + "/intact").c_str(),
                                     [&p](benchmark::State& s) { run(s, p, false); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string(p.name) + "/damaged").c_str(),
                                     [&p](benchmark::State& s) { run(s, p, true); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Pair& p : pairs()) {
        const auto intact = reporter.time.find(std::string(p.name) + "/intact");
        const auto damaged = reporter.time.find(std::string(p.name) + "/damaged");
        // A name filter on the command line can leave out one half of a pair, and then no ratio is
        // printed. Both times are in microseconds, so the unit cancels: 60 against 40 prints 1.50.
        if (intact != reporter.time.end() && damaged != reporter.time.end())
            std::printf("%s: damaged / intact %.2f (target at most 2)\n", p.name, damaged->second / intact->second);
    }
    benchmark::Shutdown();
    return 0;
}
