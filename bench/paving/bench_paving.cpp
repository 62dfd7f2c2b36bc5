// The A180 printed sheet of one layer with 1,000 stations, 500 management
// positions and 200 daily rows, written to PDF and font-fixed, beside qpdf
// copying the result; then 2,000 stations against 1,000, to show that the
// drawing grows with the stations and not with their square.

#include "ARExportPDFFix.h"
#include "core/Mod_DBIO.h"
#include "report/PdfExport.h"
#include "sheets/paving/A180/rptA180.h"
#include "shell/ISheetReport.h"
#include "shell/Mod_Reports.h"

#include <QApplication>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <string>

#include "../BenchTiming.h"

namespace fs = std::filesystem;
using benchtiming::best;
using benchtiming::seconds;

namespace {

// The number the report is asked for. The inserts below spell the same 180 inside their SQL text,
// so a change here needs one there.
constexpr long kSysId = 180;

// A data file with the sheet's tables: one layer of `stations` stations with
// temperatures and site values, `positions` management positions and
// `daily` daily rows.
fs::path makeDataFile(const fs::path& dir, long stations, long positions, long daily)
{
    // The station count is part of the name, so the two files main makes in one folder do not
    // collide.
    const fs::path path = dir / ("出来ﾃﾞｰﾀ6_" + std::to_string(stations) + ".mdb");
    // The schema is read whole and run in one call, since sqlite3_exec accepts several statements
    // at once.
    std::ifstream in(VELKAN_A180_SCHEMA);
    std::stringstream schema;
    schema << in.rdbuf();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    if (sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    // Throws with SQLite's own message, so a row that does not fit the schema stops the program
    // instead of leaving a smaller sheet to be timed.
    auto exec = [&](const std::string& sql) {
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    };
    // All rows go into one transaction. For 1,000 stations, 500 positions and 200 daily rows that
    // is 1 + 4 * 1000 + 500 + 200 = 4,701 inserts.
    exec("BEGIN");
    exec("INSERT INTO Tアスファルト_HEAD (管理番号, 測定者, 名称, 現場厚さ設計, 現場厚さ上限, 現場厚さ下限, "
         "現場密度基準, 日常決定値AS量, 日常上限値AS量, 日常下限値AS量) VALUES (180, '佐藤', 'ベンチ', 5, 6, 4, "
         "2.35, 5.3, 6, 4.5)");
    for (long k = 1; k <= stations; ++k) {
        // The first four values shared by the station tables; k = 12 gives 180, 1, 12, 'No.12'.
        const std::string key = "180, 1, " + std::to_string(k) + ", 'No." + std::to_string(k) + "'";
        // Cycles through 140 to 179. For k = 12, 84 % 40 = 4, so t is 144 and the five
        // temperatures are 164, 154, 144, 134 and 114.
        const double t = 140 + (k * 7) % 40;
        exec("INSERT INTO Tアスファルト温度_BODY (管理番号, ページ番号, カウンタ, 測点1, 温度1, 温度2, 温度3, "
             "温度4, 温度5) VALUES (" + key + ", " + std::to_string(t + 20) + ", " + std::to_string(t + 10) +
             ", " + std::to_string(t) + ", " + std::to_string(t - 10) + ", " + std::to_string(t - 30) + ")");
        exec("INSERT INTO Tアスファルト温度右_BODY (管理番号, ページ番号, カウンタ, 測点1, 温度R1, 温度R3) "
             "VALUES (" + key + ", " + std::to_string(t + 15) + ", " + std::to_string(t - 5) + ")");
        // The thickness runs from 4.5 to 5.4 and so stays within the limits 4 and 6 of the head
        // row.
        exec("INSERT INTO Tアスファルト現場_BODY (管理番号, ページ番号, カウンタ, 測点1, 測点2, 位置, 厚さ, "
             "密度, AS量, 粒度1, 粒度2) VALUES (" + key + ", '+5', '左', " +
             std::to_string(4.5 + (k % 10) * 0.1) + ", 2.3, 5.1, 40.5, 6.2)");
        exec("INSERT INTO Tアスファルト敷均_BODY (管理番号, ページ番号, カウンタ, 測点1, 敷均1) VALUES (" +
             key + ", 5.5)");
    }
    for (long i = 1; i <= positions; ++i) {
        // Starts fall on every second station and wrap at the station count, which keeps them
        // between 1 and stations. For i = 3 the position runs from No.7 to No.10.
        const long s = 1 + (i * 2) % stations;
        exec("INSERT INTO Tアスファルト管理位置_BODY (管理番号, ページ番号, カウンタ, 始測点No, 終測点No, 日付, "
             "気温1, 気温2, 気温3, 位置, 始点プラス杭, 終点プラス杭) VALUES (180, 1, " + std::to_string(i) +
             ", 'No." + std::to_string(s) + "', 'No." + std::to_string(s + 3) + "', '2024/05/01', 12, 14, 16, '" +
             (i % 2 ? "左" : "右") + "', '+5', '+2')");
    }
    for (long i = 1; i <= daily; ++i)
        exec("INSERT INTO Tアスファルト日常_BODY VALUES (180, 1, " + std::to_string(i) + ", 41.2, 6.1, 5.4)");
    exec("COMMIT");
    sqlite3_close(db);
    return path;
}

// The report of the file's sheet run to pages: the time; the pages are kept.
double runReport(const fs::path& data, std::vector<report::Page>* pages)
{
    // The connection is a global, opened before the clock starts, so opening the file is not part
    // of the time. A result of 0 means it is open.
    if (Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, data.string()) != 0)
        throw std::runtime_error("cannot open " + data.string());
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner block destroys the report before the clock is read and before the connection
        // is closed, so its clean-up counts in the time.
        rptA180 r;
        // A mode without output runs every page and outputs nothing.
        r.gfReportOutput(-1, kSysId, 1, 2);
        // The pages are copied out here because the report ends with this block. A null pointer
        // means the caller wants only the time.
        if (pages)
            *pages = r.pages();
    }
    const double t = seconds(start);
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    Mod_DBIO::gAdoCon.reset();
    return t;
}

// The report of the file's sheet to PDF, the whole output step: the time.
double writePdf(const fs::path& data, const fs::path& pdf)
{
    if (Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, data.string()) != 0)
        throw std::runtime_error("cannot open " + data.string());
    // The output path travels through this global, so it must be set before gfReportOutput. The
    // path has no extension; main looks for the result under the same name with .PDF added.
    Mod_Reports::gPdfFilePath = pdf.string();
    const auto start = std::chrono::steady_clock::now();
    // Kept outside the block so that a failed report is thrown only after the connection has been
    // closed and reset.
    long status = 0;
    {
        rptA180 r;
        status = r.gfReportOutput(shell::omPdf, kSysId, 1, 2);
    }
    const double t = seconds(start);
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    Mod_DBIO::gAdoCon.reset();
    if (status != 0)
        throw std::runtime_error("the report failed with " + std::to_string(status));
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, so the program needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Supplies a fixed company row, as the data files made here are filled only with the sheet's
    // own tables.
    Mod_Reports::setCompanyReader([] { return Mod_Reports::CompanyRow{0, true, std::string("株式会社ソノハ建設")}; });
    // mkdtemp replaces the six X in place, so it needs a writable string that outlives the call.
    std::string tmpl = (fs::temp_directory_path() / "velkan-bench-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    const fs::path data1000 = makeDataFile(dir, 1000, 500, 200);
    const fs::path data2000 = makeDataFile(dir, 2000, 500, 200);
    const fs::path pdf = dir / "A180";

    const double report1000 = best(3, [&] { return writePdf(data1000, pdf); });
    std::vector<report::Page> pages;
    // The pages are made once, outside the next timing, so that exportFix measures only the export
    // and the font fix.
    runReport(data1000, &pages);
    const std::string fixed = pdf.string() + ".PDF";
    // Each run exports to the same file again before fixing it, so the fixer starts from a fresh
    // export. The last run leaves the fixed file that qpdf copies next.
    const double exportFix = best(3, [&] {
        const auto start = std::chrono::steady_clock::now();
        report::PdfExport filter;
        filter.FileName = QString::fromStdString(fixed);
        filter.Export(pages);
        std::string name = fixed;
        ARExportPDFFix().ExportFix(name, "ＭＳＰ明朝");
        return seconds(start);
    });
    // The time includes starting the qpdf process. The wait gives up after 120,000 ms, two
    // minutes.
    const double qpdf = best(3, [&] {
        const auto start = std::chrono::steady_clock::now();
        QProcess p;
        p.start(QStringLiteral("qpdf"), {QString::fromStdString(fixed), QString::fromStdString((dir / "copy.pdf").string())});
        p.waitForFinished(120000);
        return seconds(start);
    });
    // Writes over A180.PDF, so it has to follow the timings that use the 1,000-station file.
    const double report2000 = best(3, [&] { return writePdf(data2000, pdf); });

    std::printf("A180 report, 1000 stations, 500 positions, 200 daily rows, %zu pages\n", pages.size());
    std::printf("  whole output step (data, drawing, export, font fix): %.3f s\n", report1000);
    std::printf("  export and font fix:                                 %.3f s\n", exportFix);
    std::printf("  qpdf copying the result:                             %.3f s\n", qpdf);
    std::printf("  ratio export and fix / qpdf:                         %.2f (limit 3)\n", exportFix / qpdf);
    std::printf("A180 report, 2000 stations, whole output step:         %.3f s\n", report2000);
    // Work that grows with the stations gives a ratio near 2, and work that grows with their
    // square one near 4; the limit of 2.2 tells them apart.
    std::printf("  ratio 2000 / 1000 stations:                          %.2f (limit 2.2)\n",
                report2000 / report1000);
    fs::remove_all(dir);
    return 0;
}
