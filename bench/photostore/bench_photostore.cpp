// A 24-megapixel camera JPEG (6000 x 4000, taken on its side) taken into a
// photo form's box as the program does it (the file read and checked, its
// bytes stored in the record's column, the photo shown in the box of the
// B050 form's size), beside the image library decoding the same file at the
// box's scale and SQLite storing its bytes in a table of the same kind. The
// program prints the ratio of the two best times at the end.

#include "core/Mod_DBIO.h"
#include "forms/Prompter.h"
#include "forms/ScriptedPrompter.h"
#include "report/testing/CameraJpeg.h"
#include "sketch/ImageBox.h"
#include "sketch/Mod_Picture.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// The B050 photo box: 7500 x 5100 twips less its frame.
const QSize kBox(500 - 4, 340 - 4);

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The photo file: a camera's 6000 x 4000 stored picture with the tag that
// turns it upright (4000 x 6000), with a sensor's grain.
const QString& photoPath()
{
    static const QString path = [] {
        const QByteArray jpeg = reporttest::cameraJpeg(reporttest::cameraPhoto(4000, 6000), 6, 92);
        const QString p = workDir().filePath(QStringLiteral("DSC_0001.JPG"));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(jpeg);
        return p;
    }();
    return path;
}

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double g_best[2] = {1e30, 1e30};
QSize g_shown[2];

void report(benchmark::State& state, int which)
{
    state.counters["best_ms"] = g_best[which] * 1000;
    state.counters["file_MB"] = double(QFile(photoPath()).size()) / (1024 * 1024);
}

// The program's path: the photo taken into the box of a record of the data
// file, and the box painted.
void BM_TakePhotoIntoForm(benchmark::State& state)
{
    const QString data = workDir().filePath(QStringLiteral("data.mdb"));
    QFile(data).open(QIODevice::WriteOnly);
    Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, data.toStdString());
    Mod_DBIO::gfExecuteSQL("CREATE TABLE TK施工体系図 (管理番号 INTEGER PRIMARY KEY, 写真1 LONGBLOB, 写真2 LONGBLOB)",
                           Mod_DBIO::gAdoCon);
    Mod_DBIO::gfExecuteSQL("INSERT INTO TK施工体系図 (管理番号) VALUES (1)", Mod_DBIO::gAdoCon);
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    sketch::ImageBox box;
    box.resize(kBox);
    const std::string path = photoPath().toStdString();
    long status = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        status = Mod_Picture::gfTakePicture("TK施工体系図", "写真1", 1, path, box);
        const QImage painted = box.grab().toImage();
        benchmark::DoNotOptimize(painted.constBits());
        const double t = seconds(start);
        state.SetIterationTime(t);
        g_best[0] = std::min(g_best[0], t);
    }
    g_shown[0] = box.Picture().size();
    if (status != 0 || !prompter.questions().empty())
        state.SkipWithError("the photo was not taken in");
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    report(state, 0);
}

// The peer: the file read, decoded by the image library at the box's scale
// (its DCT scaling) and turned upright, and its bytes bound into an UPDATE
// of the same table in a plain SQLite file.
void BM_DecodeAtBoxScaleAndStore(benchmark::State& state)
{
    const QByteArray name = workDir().filePath(QStringLiteral("plain.db")).toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open(name.constData(), &db);
    sqlite3_exec(db, "CREATE TABLE T (id INTEGER PRIMARY KEY, photo BLOB, photo2 BLOB); INSERT INTO T (id) VALUES (1)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE T SET photo=? WHERE id=1", -1, &st, nullptr);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QFile f(photoPath());
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        // The eighth the box needs, as the library's DCT scaling gives it.
        const QSize stored = reader.size();
        reader.setScaledSize(stored / 8);
        const QImage image = reader.read();
        sqlite3_bind_blob(st, 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(image.constBits());
        const double t = seconds(start);
        state.SetIterationTime(t);
        g_best[1] = std::min(g_best[1], t);
        g_shown[1] = image.size();
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    report(state, 1);
}

BENCHMARK(BM_TakePhotoIntoForm)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DecodeAtBoxScaleAndStore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    (void)photoPath(); // made once, outside the timings
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("24-megapixel camera JPEG of %.1f MB taken into a %d x %d photo box: %.3f s (held %d x %d); "
                "decoded at the box's scale and stored: %.3f s (%d x %d); ratio %.2f (target <= 2)\n",
                double(QFile(photoPath()).size()) / (1024 * 1024), kBox.width(), kBox.height(), g_best[0],
                g_shown[0].width(), g_shown[0].height(), g_best[1], g_shown[1].width(), g_shown[1].height(),
                g_best[0] / g_best[1]);
    return 0;
}
