// The A160 printed sheet of one page of 13,200 pours (the form's row limit:
// 600 printed pages, each with its four drawn graphs) written to PDF and
// font-fixed, beside qpdf copying the result.

#include "ARExportPDFFix.h"
#include "report/PdfExport.h"
#include "sheets/concrete/A160/rptA160.h"
#include "shell/ISheetReport.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <string>

#include "../ReportBenchData.h"

using benchtiming::best;
using benchtiming::seconds;

namespace {

// The same number stands as a literal 160 in the INSERT texts of fill, so both have to change
// together.
constexpr long kSysId = 160;
// 13,200 pours over the 600 pages checked at the end of main make 22 pours a page.
constexpr long kPours = 13200;

// Writes one head row and then the pours, leaving the commit to the caller.
void fill(benchdata::DataFile& db)
{
    db.exec("INSERT INTO Tコンクリート_HEAD (管理番号, 測定者, 強度基準値上限, スランプ基準値上限, "
            "スランプ基準値下限, スランプ備考, 空気基準値上限, 空気基準値下限, 塩化物基準値上限) "
            "VALUES (160, '佐藤', 24, 10.5, 5.5, '8±2.5', 6, 3, 0.3)");
    // Remainders of k give varied values that repeat on every run. The last pour, 13200, gets 15,
    // 9.0, 3.5, 0.05, 22.0 and 16 after the date.
    for (long k = 1; k <= kPours; ++k)
        db.exec("INSERT INTO Tコンクリート_BODY VALUES (160, 1, " + std::to_string(k) +
                ", '2004/04/05', " + std::to_string(10 + k % 7) + ", " +
                std::to_string(6 + (k % 9) * 0.5) + ", " + std::to_string(3.5 + (k % 5) * 0.5) +
                ", " + std::to_string(0.05 + (k % 4) * 0.08) + ", " +
                std::to_string(22 + (k % 11) * 0.8) + ", " + std::to_string(16 + (k % 6)) + ")");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchdata::ReportBench bench;
    {
        // The block ends the writing handle's life before bench.open() below, so the report does
        // not share the file with the object that filled it.
        benchdata::DataFile db(bench.dataFile(), {VELKAN_A160_SCHEMA});
        fill(db);
        db.commit();
    }
    bench.open();

    std::vector<report::Page> pages;
    const auto startRun = std::chrono::steady_clock::now();
    {
        rptA160 r;
        // A mode without output runs every page and outputs nothing.
        r.gfReportOutput(-1, kSysId, 1, 4);
        // The pages are taken while the report still exists; they outlive it in the vector
        // declared above and feed the export passes.
        pages = r.pages();
    }
    const double run = seconds(startRun);
    const std::string fixed = (bench.dir() / "A160.PDF").string();
    // Every pass writes the same file again, so export and font fix are timed together and the
    // last pass leaves the PDF for qpdfCopy.
    const double exportFix = best(3, [&] {
        const auto start = std::chrono::steady_clock::now();
        report::PdfExport filter;
        filter.FileName = QString::fromStdString(fixed);
        filter.Export(pages);
        std::string name = fixed;
        ARExportPDFFix().ExportFix(name, "ＭＳＰ明朝");
        return seconds(start);
    });
    // Runs after the export because it copies the file the export left.
    const double qpdf = best(3, [&] { return bench.qpdfCopy(fixed); });

    std::printf("A160 report, %ld pours, %zu pages\n", kPours, pages.size());
    std::printf("  running the report (data, drawing):   %.3f s\n", run);
    std::printf("  export and font fix:                  %.3f s\n", exportFix);
    std::printf("  qpdf copying the result:              %.3f s\n", qpdf);
    std::printf("  ratio export and fix / qpdf:          %.2f (limit 3)\n", exportFix / qpdf);
    // Gives 1 when the report did not produce 600 pages, since the times would then be for a
    // different amount of work. The ratio does not change the exit code.
    return pages.size() == 600 ? 0 : 1;
}
