// The writer emitting a large drawing and the fixer rewriting a large report
// export, each beside qpdf rewriting the same file in the same run.

#include "ARExportPDFFix.h"
#include "ReportPdfFixture.h"
#include "clsPDF.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The folder is made on the first call and shared by the benchmarks; main removes it after the
// last one.
const fs::path& workDir()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "velkan-pdf-bench";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void writeBytes(const fs::path& p, const std::string& bytes)
{
    // The stream closes on return, so the whole content is in the file before the fixer or qpdf
    // opens it.
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// 200 pages of 2,000 primitives: lines, outlines, filled boxes, polygons,
// polylines and texts in the Latin and Japanese fonts, with changing styles.
void writeDrawing(const fs::path& path)
{
    clsPDF pdf;
    std::string name = path.string();
    // Removing the old file lets every pass begin without one, whatever an earlier pass or run
    // left behind.
    fs::remove(path);
    if (pdf.gfPDFOpen(name, true) != 0)
        std::abort();
    std::vector<std::int32_t> x{0, 10, 60, 110, 160, 60}, y{0, 10, 80, 10, 80, 120};
    const char* faces[] = {"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "Century"};
    for (int page = 0; page < 200; ++page) {
        pdf.gfCurrentStartPage(0, 0, 595, 842);
        for (int i = 0; i < 2000; ++i) {
            // Spreads the shapes while keeping lines and boxes on the 595 x 842 page: a stays
            // below 560 and b below 800. For i = 100 they are 3700 % 560 = 340 and 5300 % 800 =
            // 500.
            const std::int32_t a = (i * 37) % 560, b = (i * 53) % 800;
            // The cycles of 7 colours and 5 line types share no factor with the 6 shapes, so every
            // shape meets each of them. The width cycle of 3 divides 6, so a shape keeps its
            // width.
            pdf.gsSetLineColor(i % 7 == 0 ? 0x0000FF : 0x000000);
            pdf.gsSetLineWidth(1 + i % 3);
            pdf.gsSetLineType(i % 5);
            switch (i % 6) {
            case 0: pdf.gsSetLine(a, b, a + 30, b + 20); break;
            case 1: pdf.gsSetRect(a, b, a + 25, b + 12); break;
            case 2: pdf.gsSetForeColor(0xC0C0C0); pdf.gsSetFillRect(a, b, a + 10, b + 10); break;
            case 3: pdf.gsSetPolygon(4, x, y); break;
            case 4: pdf.gsSetPolyLine(5, x, y); break;
            case 5:
                pdf.gsSetFontName(faces[i % 4]);
                pdf.gsSetText(a, b, 120, 10, 1, 1, 0, i % 2 ? "測点 No.12 出来形" : "Station 12+5.0");
                break;
            }
        }
        pdf.gfCurrentEndPage();
    }
    if (pdf.gfPDFClose() != 0)
        std::abort();
}

void qpdfRewrite(benchmark::State& state, const fs::path& in)
{
    const fs::path out = workDir() / "qpdf-out.pdf";
    // The quotes keep paths with spaces whole. The shell and the start of qpdf are part of each
    // timed pass.
    const std::string cmd = "qpdf '" + in.string() + "' '" + out.string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const int rc = std::system(cmd.c_str());
        // Any code but 0 marks the benchmark as failed, including the one qpdf returns for mere
        // warnings.
        if (rc != 0)
            state.SkipWithError("qpdf failed");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(fs::file_size(in)));
}

void BM_WriterEmit200Pages(benchmark::State& state)
{
    const fs::path path = workDir() / "drawing.pdf";
    for (auto _ : state)
        writeDrawing(path);
    // The size is read once after the loop; it stands for every pass because each draws the same
    // pages.
    state.SetBytesProcessed(state.iterations() * std::int64_t(fs::file_size(path)));
}

void BM_QpdfRewriteWriterOutput(benchmark::State& state)
{
    const fs::path path = workDir() / "drawing.pdf";
    // The writer's benchmark is registered first and normally leaves this file. It is drawn here,
    // untimed, when a filter skipped that benchmark.
    if (!fs::exists(path))
        writeDrawing(path);
    qpdfRewrite(state, path);
}

const std::string& reportExport()
{
    static const std::string bytes = reportpdf::manyPages(500);
    return bytes;
}

void BM_FixerRewrite500Pages(benchmark::State& state)
{
    const fs::path path = workDir() / "report.pdf";
    ARExportPDFFix fixer;
    for (auto _ : state) {
        // The fixer changes the file in place, so each pass needs the unfixed export back.
        // Restoring it is kept out of the time.
        state.PauseTiming();
        writeBytes(path, reportExport());
        std::string name = path.string();
        state.ResumeTiming();
        if (fixer.ExportFix(name, "ＭＳＰ明朝") != 0)
            state.SkipWithError("fixer failed");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(reportExport().size()));
}

void BM_QpdfRewrite500PageExport(benchmark::State& state)
{
    // A file of its own, since report.pdf holds the fixer's result by now and qpdf should get the
    // same unfixed input.
    const fs::path path = workDir() / "report-in.pdf";
    writeBytes(path, reportExport());
    qpdfRewrite(state, path);
}

} // namespace

// Wall-clock time throughout: qpdf runs in a child process.
BENCHMARK(BM_WriterEmit200Pages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QpdfRewriteWriterOutput)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FixerRewrite500Pages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QpdfRewrite500PageExport)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows; anything left over ends the program before a
    // benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(workDir());
    return 0;
}
