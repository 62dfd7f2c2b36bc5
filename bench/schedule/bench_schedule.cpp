// A schedule report of 48 items over 48 months (six item pages of six month
// pages: 36 pages, every item with a plan bar and monthly actual rates in
// both editions) written to PDF, beside qpdf rewriting the same file. The
// counters end with the ratio.

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "documents/schedule_report/B090/ScheduleCells.h"
#include "documents/schedule_report/B090/modB090.h"
#include "documents/schedule_report/B090/rptB090.h"
#include "forms/TestApplication.h"
#include "report/testing/PdfTools.h"
#include "shell/Mod_Reports.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr long kReport = 1;

struct DataFile
{
    // Works on a copy of the data file in a fresh temporary directory, so the rows added by fill
    // never reach the source file and each call starts from the same state.
    DataFile()
    {
        std::string tmpl = (fs::temp_directory_path() / "velkan-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        path = dir / "出来ﾃﾞｰﾀ6.mdb";
        fs::copy_file(fs::path(VELKAN_DATA_FILES) / "出来ﾃﾞｰﾀ6.mdb", path);
    }
    // Removes the copy and the PDFs written beside it; the benchmark closes the connection before
    // this runs.
    ~DataFile() { fs::remove_all(dir); }
    fs::path dir, path;
};

void exec(const std::string& sql)
{
    if (Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon) != 0)
        throw std::runtime_error("failed: " + sql);
}

// The report: 48 items, each with one plan bar of a year somewhere in the
// four years and an actual rate in each of its months, in both editions.
void fill()
{
    exec("INSERT INTO T工事 (ENT_RECNO, CON_RECNO, 工事名称, 工期開始日, 工期終了日, 請負金額) VALUES "
         "(1, 1, '県道改良工事', '20050401', '20090331', 480000000)");
    // These match the two record numbers of the row just inserted, and are set before the sheet is
    // created.
    Mod_Main::gEntRecNo = Mod_Main::gConRecNo = 1;
    if (modB090::gfCreateSheet(kReport, 1, 1) != 0)
        throw std::runtime_error("create failed");
    // Gives the head the 48 months from April 2005 to March 2009 that the month numbers below
    // count through.
    exec("UPDATE TK工程報告書_HEAD SET 工期開始日='2005/04/01', 工期終了日='2009/03/31' WHERE 管理番号=1");
    // The 48 updates and 2,304 inserts (48 items x 2 editions x 12 months x 2 kinds) go in as one
    // transaction, not one commit each.
    Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon);
    for (int i = 1; i <= 48; ++i) {
        // An UPDATE that finds no row changes nothing and reports no error, so item rows 1 to 48
        // must already exist when this runs.
        exec("UPDATE TK工程報告書_項目HEAD SET 工種='工種" + std::to_string(i) +
             "', 種別='種別', 単位='㎥', 数量=" + std::to_string(100 * i) + ", 変更数量=" +
             std::to_string(110 * i) + ", 構成比=2.0, 変更構成比=2.1 WHERE 管理番号=1 AND 項目カウンタ=" +
             std::to_string(i));
        // The first month stays between 1 and 37, so that a bar of 12 months ends at month 48 at
        // the latest. Item 37 covers months 37 to 48, and item 38 starts again at month 1.
        const int first = 1 + (i - 1) % 37;
        for (int e = 0; e < 2; ++e)
            for (int m = first; m < first + 12; ++m) {
                // Months counted from year 0, with January as 0. Month 1 gives 24063, which is
                // 2005 with remainder 3, so 2005/04; month 48 gives 24110, so 2009/03.
                const int idx = 2005 * 12 + 3 + m - 1;
                const std::string ym = modB090::eraMonth(idx);
                const std::string day = std::to_string(idx / 12) + "/" +
                                        (idx % 12 + 1 < 10 ? "0" : "") + std::to_string(idx % 12 + 1);
                // A running total that climbs in twelfths, from 8.33 in the first month to 100 in
                // the last.
                const double plan = 100.0 * (m - first + 1) / 12;
                // Kind 0 is the plan and kind 1 the actual rate, held at nine tenths of the plan.
                // Only plan rows carry dates: the 5th in the bar's first month and the 25th in its
                // last.
                for (int kind = 0; kind < 2; ++kind)
                    exec("INSERT INTO TK工程報告書_BODY VALUES (1,1," + std::to_string(i) + "," +
                         std::to_string(m) + "," + std::to_string(e) + "," + std::to_string(kind) + ",'" + ym +
                         "','" + (kind == 0 && m == first ? day + "/05" : "") + "','" +
                         (kind == 0 && m == first + 11 ? day + "/25" : "") + "'," +
                         std::to_string(kind == 0 ? plan : plan * 0.9) + ")");
            }
    }
    Mod_DBIO::gfCommitTrans(Mod_DBIO::gAdoCon);
}

double ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_SchedulePdf36Pages(benchmark::State& state)
{
    // Has to precede the creation of the application on the next line, which is when Qt chooses
    // its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::testApplication();
    DataFile f;
    if (Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, f.path.string()) != 0)
        throw std::runtime_error("open failed");
    Mod_Reports::setCompanyReader(
        [] { return Mod_Reports::CompanyRow{0, true, std::string("株式会社ソノハ建設")}; });
    fill();
    // The output step is given the name without an extension, while qpdf reads the same name with
    // .PDF added.
    const std::string base = (f.dir / "B090").string();
    const QString pdf = QString::fromStdString(base + ".PDF");
    const QString rewritten = QString::fromStdString((f.dir / "rewritten.pdf").string());
    double ours = 0, peer = 0;
    int pages = 0;
    for (auto _ : state) {
        Mod_Reports::gPdfFilePath = base;
        const auto a = std::chrono::steady_clock::now();
        rptB090 report;
        if (report.gfReportOutput(2, kReport, 1, 1) != 0)
            throw std::runtime_error("output failed");
        const double t = ms(std::chrono::steady_clock::now() - a);
        pages = static_cast<int>(report.pages().size());
        const auto b = std::chrono::steady_clock::now();
        // Runs right after the output in the same iteration, because it reads the file just
        // written and should meet the machine in a similar state. Its time includes starting the
        // process.
        reporttest::runTool(QStringLiteral("qpdf"), {pdf, rewritten});
        const double q = ms(std::chrono::steady_clock::now() - b);
        ours += t;
        peer += q;
        // Only the report's own time is handed to the library, in seconds; qpdf's share appears in
        // the counters alone.
        state.SetIterationTime(t / 1e3);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pages"] = pages;
    state.counters["pdf_ms"] = ours / n;
    state.counters["qpdf_ms"] = peer / n;
    // A ratio of the two sums, which equals the ratio of the means: 1200 ms against 400 ms gives
    // 3.
    state.counters["RATIO"] = ours / peer;
    Mod_Reports::setCompanyReader({});
    // Closed here, before f goes out of scope and deletes the data file.
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
}

BENCHMARK(BM_SchedulePdf36Pages)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
