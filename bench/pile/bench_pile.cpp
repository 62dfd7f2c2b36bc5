// The A230 printed sheet of one page of 8,000 piles: the whole output step
// of the program's PDF output (the work tables, the report run, the export
// and the font fix, 200 pages) beside qpdf copying the result. The steps are
// also timed one by one. The whole step and the copy take turns, so that
// both meet the machine in the same state; each figure is the best of its
// runs. RATIO is whole step / copy (limit 3).

#include "ARExportPDFFix.h"
#include "core/SheetKey.h"
#include "report/PdfExport.h"
#include "sheets/river_bridge_pile/A230/modA230.h"
#include "sheets/river_bridge_pile/A230/rptA230.h"
#include "shell/ISheetReport.h"
#include "shell/Mod_Reports.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "../ReportBenchData.h"

using benchtiming::best;
using benchtiming::seconds;

namespace {

constexpr long kSysId = 230;
constexpr long kPiles = 8000;
constexpr int kRuns = 5;

// One page of kPiles piles and the entry line.
void fill(benchdata::DataFile& db)
{
    db.exec("INSERT INTO T基礎杭打工_HEAD (管理番号, 測定者, 工種名称, 種別名称, 豆図番号, 杭径, 杭長) "
            "VALUES (230, '山田', '橋台工', '既製杭', 'Y004', 600, 12)");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db.handle(),
                       "INSERT INTO T基礎杭打工_BODY VALUES (230, 1, ?, ?, 10, ?, ?, 0, ?, ?, "
                       "100, ?, ?, '')",
                       -1, &st, nullptr);
    for (long k = 1; k <= kPiles; ++k) {
        const int a = 10 - int(k % 7), b = int(k % 5) - 2;
        sqlite3_bind_int(st, 1, int(k));
        sqlite3_bind_int(st, 2, int(k));
        sqlite3_bind_int(st, 3, a);
        sqlite3_bind_int(st, 4, a - 10);
        sqlite3_bind_int(st, 5, b);
        sqlite3_bind_int(st, 6, b);
        sqlite3_bind_int(st, 7, int(std::lround(std::hypot(a - 10, b))));
        sqlite3_bind_text(st, 8, a < 10 ? "上流,右側へ" : "右側へ", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    db.exec("INSERT INTO T基礎杭打工_BODY (管理番号, ページ番号, カウンタ, 偏心方向) VALUES (230, 1, " +
            std::to_string(kPiles + 1) + ", '')");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchdata::ReportBench bench;
    {
        // The sheet's tables and the group's print work tables.
        benchdata::DataFile db(bench.dataFile(), {VELKAN_A230_SCHEMA, VELKAN_PILE_WORK_SCHEMA});
        fill(db);
        db.commit();
    }
    bench.open();
    const SheetKey key{kSysId, 1, 0};
    const auto pdf = bench.dir() / "A230";
    const std::string fixed = pdf.string() + ".PDF";

    const double work = best(kRuns, [&] {
        const auto start = std::chrono::steady_clock::now();
        if (modA230::gfMakeReportWork(key) != 0)
            throw std::runtime_error("the work tables failed");
        return seconds(start);
    });
    std::vector<report::Page> pages;
    const double run = best(kRuns, [&] {
        rptA230 r;
        // A mode without output makes the work tables and runs every page.
        const auto start = std::chrono::steady_clock::now();
        r.gfReportOutput(-1, kSysId, 1, 0);
        const double s = seconds(start);
        pages = r.pages();
        return s;
    });
    const double exportFix = best(kRuns, [&] {
        const auto start = std::chrono::steady_clock::now();
        report::PdfExport filter;
        filter.FileName = QString::fromStdString(fixed);
        filter.Export(pages);
        std::string name = fixed;
        ARExportPDFFix().ExportFix(name, "ＭＳＰ明朝");
        return seconds(start);
    });
    Mod_Reports::gPdfFilePath = pdf.string();
    double whole = 1e30, qpdf = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        rptA230 r;
        if (r.gfReportOutput(shell::omPdf, kSysId, 1, 0) != 0)
            throw std::runtime_error("the report failed");
        whole = std::min(whole, seconds(start));
        qpdf = std::min(qpdf, bench.qpdfCopy(fixed));
    }

    std::printf("A230 report, %ld piles, %zu pages (best of %d runs)\n", kPiles, pages.size(), kRuns);
    std::printf("  work tables (row table and printed lines):           %.3f s\n", work);
    std::printf("  work tables and report run to pages:                 %.3f s\n", run);
    std::printf("  export and font fix:                                 %.3f s\n", exportFix);
    std::printf("  whole output step (tables, drawing, export, fix):    %.3f s\n", whole);
    std::printf("  qpdf copying the result:                             %.3f s\n", qpdf);
    std::printf("  RATIO whole output step / qpdf:                      %.2f (limit 3)\n",
                whole / qpdf);
    std::printf("  ratio export and fix / qpdf:                         %.2f\n", exportFix / qpdf);
    return pages.size() == 200 ? 0 : 1;
}
