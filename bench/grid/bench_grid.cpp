// Filling a 20 x 6,000-cell grid from a data control, beside filling a plain
// QTableWidget with the same texts. The closing line gives the ratio and
// whether it is within the target.

#include "ado/Adodc.h"
#include "ado/Connection.h"
#include "grid/AdodcSource.h"
#include "grid/Spread.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>

namespace {

// The fixture, both timed loops and the item counts take their size from these two, so the two
// sides stay comparable. One iteration handles 20 * 6000 = 120,000 cells.
constexpr int Cols = 20;
constexpr int Rows = 6000;

// Writes the same values to a database file and to texts, so both sides show equal cells. Members
// are destroyed in reverse order: dc and con go before dir deletes the folder that holds their
// file.
struct Fixture
{
    QTemporaryDir dir;
    std::shared_ptr<ado::Connection> con = std::make_shared<ado::Connection>();
    ado::Adodc dc;
    std::vector<QStringList> texts; // the same texts for the peer

    Fixture()
    {
        const std::string file = dir.filePath("bench.mdb").toStdString();
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        std::string ddl = "CREATE TABLE T_BODY (";
        for (int c = 0; c < Cols; ++c)
            ddl += (c ? ", " : "") + std::string("F") + std::to_string(c) + " VARCHAR(20)";
        ddl += ")";
        sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr);
        // One transaction spans the 6,000 inserts; without it SQLite would commit each row by
        // itself, which is far slower.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        std::string ins = "INSERT INTO T_BODY VALUES (?";
        for (int c = 1; c < Cols; ++c)
            ins += ",?";
        ins += ")";
        sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr);
        for (int r = 0; r < Rows; ++r) {
            QStringList row;
            for (int c = 0; c < Cols; ++c) {
                // The remainder is taken on whole numbers before the division, so values run from
                // 0.00 to at most 99.90. Row 1, column 2 gives 37 + 22 = 59, shown as "5.90".
                const QString t = QString::number((r * 37 + c * 11) % 1000 / 10.0, 'f', 2);
                row << t;
                const QByteArray u = t.toUtf8();
                // SQLite numbers parameters from 1, hence c + 1. SQLITE_TRANSIENT makes it copy
                // the bytes, because u is gone before the step below reads them.
                sqlite3_bind_text(st, c + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
            texts.push_back(row);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        // The statement must be finalized before the close, as sqlite3_close refuses a connection
        // that still has one.
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        con->Open(file);
        dc.ConnectionString = con->ConnectionString();
        dc.RecordSource = "SELECT * FROM T_BODY";
        dc.Refresh();
    }
};

Fixture& fixture()
{
    // Built on the first call. main makes that call before the benchmarks run, so the inserts and
    // the Refresh stay out of the timings.
    static Fixture f;
    return f;
}

void GridFromDataControl(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Declared before the grid so that the grid, which is given its address, is destroyed
        // first. Both are new in each pass and their destruction is timed too.
        grid::AdodcSource source(f.dc);
        grid::Spread g;
        g.setDataSource(&source);
        benchmark::DoNotOptimize(g.cellText(Cols, Rows));
    }
    state.SetItemsProcessed(state.iterations() * Cols * Rows);
}
BENCHMARK(GridFromDataControl)->Unit(benchmark::kMillisecond);

void PlainTableWidget(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QTableWidget t(Rows, Cols);
        // The table owns the items set here and frees them at the end of the pass, inside the
        // timing.
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c)
                t.setItem(r, c, new QTableWidgetItem(f.texts[r][c]));
        benchmark::DoNotOptimize(t.item(Rows - 1, Cols - 1));
    }
    state.SetItemsProcessed(state.iterations() * Cols * Rows);
}
BENCHMARK(PlainTableWidget)->Unit(benchmark::kMillisecond);

// Keeps each run's time so the closing line can compare the two.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform on construction. A platform already
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a filter has no entry, so the lookup yields 0 and the closing line
    // is not printed. With 40 ms against 100 ms the ratio is 0.40, within 0.5.
    const double ours = reporter.times["GridFromDataControl"];
    const double peer = reporter.times["PlainTableWidget"];
    constexpr double target = 0.5;
    if (ours > 0 && peer > 0)
        std::printf("grid fill %.1f ms beside QTableWidget %.1f ms: %.2fx (target at most %.1fx: %s)\n",
                    ours, peer, ours / peer, target, ours / peer <= target ? "met" : "NOT met");
    benchmark::Shutdown();
    return 0;
}
