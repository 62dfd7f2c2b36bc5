// A 300-page sheet report written to PDF and font-fixed, beside qpdf copying
// the result: both as pages per second.

#include "ARExportPDFFix.h"
#include "report/ActiveReport.h"
#include "report/PdfExport.h"

#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace report;

namespace {

constexpr int kPages = 300;
// Sets only how many records are fed, 300 x 5 = 1500. Where a page ends follows from the section
// heights and margins, so the two must be changed together.
constexpr int kDetailsPerPage = 5;

// Page header with a title and page number, five measurement blocks per page
// (labels, fields, a frame, a line, a photo and a drawn chart), page footer.
class BenchReport : public ActiveReport
{
public:
    BenchReport()
    {
        QImage photo(160, 120, QImage::Format_RGB32);
        photo.fill(QColor(30, 120, 200));
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the image is handed to the photo control. It colours the top left quarter, giving the
        // photo an edge to encode.
        QPainter(&photo).fillRect(0, 0, 80, 60, QColor(220, 60, 40));
        auto& ph = addSection(SectionType::PageHeader, QStringLiteral("PageHeader"), 700);
        ph.add<Label>(QStringLiteral("lblTitle"), QRectF(1000, 100, 8000, 400),
                      QStringLiteral("アスファルト舗装工事品質管理表")).Font.size = 14;
        // Left without a caption; ActiveReport_PageStart fills it on each page.
        ph.add<Label>(QStringLiteral("lblPage"), QRectF(9000, 100, 600, 240));
        auto& d = addSection(SectionType::Detail, QStringLiteral("Detail"), 2600);
        // Eight columns 1200 apart and 1100 wide, the last ending at 9500, inside the 10000 wide
        // frame. All eight fields are bound to the one value that ActiveReport_FetchData sets.
        for (int i = 0; i < 8; ++i) {
            d.add<Label>(QStringLiteral("Label%1").arg(i), QRectF(i * 1200, 100, 1100, 240), QStringLiteral("測点"));
            d.add<Field>(QStringLiteral("f計画高%1").arg(i), QRectF(i * 1200, 400, 1100, 240),
                         QStringLiteral("値")).OutputFormat = QStringLiteral("0.000");
        }
        d.add<Shape>(QStringLiteral("shpWaku"), QRectF(0, 0, 10000, 2500)).LineWeight = 2;
        d.add<Line>(QStringLiteral("Line1"), 0, 700, 10000, 700, 1);
        d.add<Image>(QStringLiteral("imgPhoto"), QRectF(300, 800, 1600, 1200)).Picture = photo;
        d.add<Chart>(QStringLiteral("chJudan"), QRectF(4500, 800, 5000, 1600)).Draw = [](PageCanvas& c, const QRectF& r) {
            c.DrawRect(r.left(), r.top(), r.width(), r.height());
            QPolygonF pts;
            // A fixed zigzag, the same in each run. The factor runs from -5 to 5, so points stay
            // within 250 of the middle while the chart reaches 800 either way; i = 1 gives 37 % 11
            // - 5 = -1, an offset of -50.
            for (int i = 0; i < 20; ++i)
                pts << QPointF(r.left() + r.width() * i / 20.0, r.center().y() + ((i * 37) % 11 - 5) * 50);
            c.DrawPolygon(pts, false);
        };
        auto& pf = addSection(SectionType::PageFooter, QStringLiteral("PageFooter"), 360);
        pf.add<Field>(QStringLiteral("FooterNm"), QRectF(3900, 57, 3430, 255)).DataValue = "株式会社ソノハ建設";
        pf.add<Field>(QStringLiteral("FooterVer"), QRectF(7500, 57, 2948, 255)).DataValue = "(ソノハ県監修 Ver6.2)";
        // Header 700, five details of 2600, footer 360 and both margins add up to 15140. A sixth
        // detail would need 17740, so the paper height must lie between the two for five blocks a
        // page.
        PageSettings.TopMargin = 400;
        PageSettings.BottomMargin = 680;
    }
    void ActiveReport_FetchData(bool& eof) override
    {
        // Ends the run once 1500 records are fetched. Until then the value grows by a thousandth a
        // record, so a count of 250 prints as 10.250 and the fields differ from block to block.
        eof = fetchCount() >= kPages * kDetailsPerPage;
        if (!eof)
            Fields()[QStringLiteral("値")] = 10.0 + fetchCount() * 0.001;
    }
    void ActiveReport_PageStart() override
    {
        control<Label>(QStringLiteral("lblPage"))->Caption = QString::number(pageNumber());
    }
};

QTemporaryDir& workDir()
{
    // Made on first use and removed at program exit. The benchmarks share it and keep apart by
    // their file names.
    static QTemporaryDir dir;
    return dir;
}

const std::vector<Page>& pages()
{
    // Built on first call, when main has already made the QApplication. The second static runs the
    // report exactly once, so the benchmark functions, which the library may call several times,
    // share the same pages and do not time the run.
    static BenchReport report;
    static bool run = (report.Run(), true);
    (void)run;
    return report.pages();
}

void BM_ExportAndFix(benchmark::State& state)
{
    const auto& p = pages();
    const QString file = workDir().filePath(QStringLiteral("report.PDF"));
    for (auto _ : state) {
        PdfExport filter;
        filter.FileName = file;
        filter.Export(p);
        std::string name = file.toStdString();
        ARExportPDFFix fixer;
        benchmark::DoNotOptimize(fixer.ExportFix(name, "ＭＳＰ明朝"));
    }
    // The library divides this total by the elapsed time: 10 iterations of 300 pages in 5 s give
    // 600 pages per second.
    state.counters["pages_per_second"] = benchmark::Counter(double(p.size()) * double(state.iterations()),
                                                            benchmark::Counter::kIsRate);
}

// The export alone, to tell its share from the fixer's.
void BM_ExportOnly(benchmark::State& state)
{
    const auto& p = pages();
    const QString file = workDir().filePath(QStringLiteral("export.PDF"));
    for (auto _ : state) {
        PdfExport filter;
        filter.FileName = file;
        filter.Export(p);
    }
    state.counters["pages_per_second"] = benchmark::Counter(double(p.size()) * double(state.iterations()),
                                                            benchmark::Counter::kIsRate);
}

void BM_QpdfCopy(benchmark::State& state)
{
    const auto& p = pages();
    const QString file = workDir().filePath(QStringLiteral("fixed.PDF"));
    // The file to copy is exported and fixed once per call, outside the timed loop, so that only
    // qpdf is measured.
    PdfExport filter;
    filter.FileName = file;
    filter.Export(p);
    std::string name = file.toStdString();
    ARExportPDFFix().ExportFix(name, "ＭＳＰ明朝");
    const QString copy = workDir().filePath(QStringLiteral("copy.pdf"));
    for (auto _ : state) {
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {file, copy});
        // A timeout or a non-zero exit code, which qpdf also gives for mere warnings, ends the
        // benchmark with an error. The loop must be left by hand after SkipWithError.
        if (!qpdf.waitForFinished(60000) || qpdf.exitCode() != 0) {
            state.SkipWithError("qpdf failed");
            break;
        }
    }
    state.counters["pages_per_second"] = benchmark::Counter(double(p.size()) * double(state.iterations()),
                                                            benchmark::Counter::kIsRate);
}

// Wall time is needed because qpdf works in a child process, whose processor time is not counted
// for this one. It also becomes the time the page rates are divided by.
BENCHMARK(BM_ExportAndFix)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QpdfCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this while QApplication is constructed, so it has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
