// The A160 printed sheet of one page of 13,200 pours (the form's row limit:
// 600 printed pages, each with its four drawn graphs) written to PDF and
// font-fixed, beside qpdf copying the result.

#include "ARExportPDFFix.h"
#include "core/Mod_DBIO.h"
#include "report/PdfExport.h"
#include "sheets/concrete/A160/rptA160.h"
#include "shell/ISheetReport.h"
#include "shell/Mod_Reports.h"

#include <QApplication>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <string>

#include "../BenchTiming.h"

namespace fs = std::filesystem;
using benchtiming::best;
using benchtiming::seconds;

namespace {

// The INSERT texts below spell this number out as 160, so the constant and the texts have to
// change together.
constexpr long kSysId = 160;
// At 600 printed pages this makes 22 pours to a page. The exit code of main depends on that page
// count.
constexpr long kPours = 13200;

// Builds the data file from the schema text and returns its path. The sqlite3 handle is closed
// before the return, so the caller can open the file through Mod_DBIO.
fs::path makeDataFile(const fs::path& dir)
{
    const fs::path path = dir / "出来ﾃﾞｰﾀ6.mdb";
    std::ifstream in(VELKAN_A160_SCHEMA);
    std::stringstream schema;
    schema << in.rdbuf();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    auto exec = [&](const std::string& sql) {
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    };
    exec(schema.str());
    // One transaction holds the head row and all the pours; otherwise each of the 13,200 inserts
    // would be a commit of its own.
    exec("BEGIN");
    exec("INSERT INTO Tコンクリート_HEAD (管理番号, 測定者, 強度基準値上限, スランプ基準値上限, "
         "スランプ基準値下限, スランプ備考, 空気基準値上限, 空気基準値下限, 塩化物基準値上限) "
         "VALUES (160, '佐藤', 24, 10.5, 5.5, '8±2.5', 6, 3, 0.3)");
    // The values cycle by remainders, so they vary but are the same on every run. Pour 1 gets 11,
    // 6.5, 4.0, 0.13, 22.8 and 17 after the date.
    for (long k = 1; k <= kPours; ++k)
        exec("INSERT INTO Tコンクリート_BODY VALUES (160, 1, " + std::to_string(k) +
             ", '2004/04/05', " + std::to_string(10 + k % 7) + ", " +
             std::to_string(6 + (k % 9) * 0.5) + ", " + std::to_string(3.5 + (k % 5) * 0.5) +
             ", " + std::to_string(0.05 + (k % 4) * 0.08) + ", " +
             std::to_string(22 + (k % 11) * 0.8) + ", " + std::to_string(16 + (k % 6)) + ")");
    exec("COMMIT");
    sqlite3_close(db);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform when the application object is built, so this has to come first. It
    // lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Installs a reader that returns a fixed company row, so the name does not depend on the
    // machine's settings.
    Mod_Reports::setCompanyReader(
        [] { return Mod_Reports::CompanyRow{0, true, std::string("株式会社ソノハ建設")}; });
    std::string tmpl = (fs::temp_directory_path() / "velkan-bench-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    const fs::path data = makeDataFile(dir);
    if (Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, data.string()) != 0)
        throw std::runtime_error("cannot open " + data.string());

    // Declared outside the block because the pages are needed after the report object is gone. The
    // end of the block destroys the report before the clock is read, so its teardown counts as
    // part of the run.
    std::vector<report::Page> pages;
    const auto startRun = std::chrono::steady_clock::now();
    {
        rptA160 r;
        r.gfReportOutput(-1, kSysId, 1, 4); // the data steps; no output for this mode
        r.Run();
        pages = r.pages();
    }
    const double run = seconds(startRun);
    const std::string fixed = (dir / "A160.PDF").string();
    // Each of the three passes exports the same pages over the same file and then fixes it in
    // place, so the last pass leaves the finished PDF that qpdf reads next.
    const double exportFix = best(3, [&] {
        const auto start = std::chrono::steady_clock::now();
        report::PdfExport filter;
        filter.FileName = QString::fromStdString(fixed);
        filter.Export(pages);
        std::string name = fixed;
        ARExportPDFFix().ExportFix(name, "ＭＳＰ明朝");
        return seconds(start);
    });
    // Has to follow the export, whose file it copies. The time includes starting the qpdf process,
    // and the wait gives up after 300,000 ms, which is five minutes.
    const double qpdf = best(3, [&] {
        const auto start = std::chrono::steady_clock::now();
        QProcess p;
        p.start(QStringLiteral("qpdf"),
                {QString::fromStdString(fixed), QString::fromStdString((dir / "copy.pdf").string())});
        p.waitForFinished(300000);
        return seconds(start);
    });
    // The shared connection is closed and dropped before the directory holding its data file is
    // removed.
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    Mod_DBIO::gAdoCon.reset();

    std::printf("A160 report, %ld pours, %zu pages\n", kPours, pages.size());
    std::printf("  running the report (data, drawing):   %.3f s\n", run);
    std::printf("  export and font fix:                  %.3f s\n", exportFix);
    std::printf("  qpdf copying the result:              %.3f s\n", qpdf);
    std::printf("  ratio export and fix / qpdf:          %.2f (limit 3)\n", exportFix / qpdf);
    fs::remove_all(dir);
    // The exit code reflects the page count alone: anything but 600 pages gives 1, while the ratio
    // is printed and does not affect it.
    return pages.size() == 600 ? 0 : 1;
}
