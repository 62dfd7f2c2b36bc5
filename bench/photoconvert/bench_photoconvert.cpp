// Pictures in formats only the converter module reads, decoded for display
// through the program's picture path (the module loaded from the program
// folder), beside the image library's `convert` command doing the same job:
// the same file to the same pixels (blue, green, red, alpha), held whole in
// memory (a file in /dev/shm). A 12-megapixel Photoshop file (4000 x 3000)
// and a Photo CD (768 x 512, the largest image the library writes as Photo
// CD). The two outputs are compared byte for byte first; then both are
// timed in turns, best of five runs each, and their ratio printed. Without
// the command the peer is left out.

#include "BenchTiming.h"

#include "sketch/Mod_Picture.h"
#include "sketch/PhotoConverter.h"

#include <Magick++.h>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A photograph-like field: gradients and noise, so that run-length coding
// gains little, as on a real photo.
void writePicture(const std::string& path, int w, int h)
{
    Magick::Image image(Magick::Geometry(w, h), Magick::Color("white"));
    image.read("gradient:#3070c0-#d0a040");
    image.resize(Magick::Geometry(w, h));
    image.type(Magick::TrueColorType);
    image.addNoise(Magick::GaussianNoise);
    image.depth(8); // eight bits a channel, as cameras and scanners write
    image.write(path);
}

// The command of the library build the module links (16-bit quantum), by
// its own name where the system has one.
QString peerCommand()
{
    for (const char* name : {"convert-im6.q16", "convert"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Bytes of the picture as the program holds them, row after row.
QByteArray pixelsOf(const QImage& image)
{
    QByteArray out;
    out.reserve(qsizetype(image.width()) * image.height() * 4);
    for (int y = 0; y < image.height(); ++y)
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Magick::InitializeMagick(argv[0]);
    const std::string tag = "velkan_photo_bench_" + std::to_string(::getpid());
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / tag;
    std::filesystem::create_directories(dir);
    // The command's output lies in memory as ours does.
    const std::filesystem::path memory =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : dir;
    const std::string peerOut = (memory / (tag + ".bgra")).string();
    struct Sample
    {
        const char* name;
        int w, h;
        // What the command is given: the first picture of the Photoshop
        // file (its merged one, as the module reads it). A Photo CD's scene
        // number names a resolution, so it is given bare (the base picture).
        const char* scene;
    } samples[] = {{"photo.psd", 4000, 3000, "[0]"}, {"photo.pcd", 768, 512, ""}};
    for (const Sample& s : samples)
        writePicture((dir / s.name).string(), s.w, s.h);
    // The module as the program folder holds it.
    sketch::setConverterModulePath(QCoreApplication::applicationDirPath() +
                                   QStringLiteral("/../velkan/libvelkan_photoconvert.so"));
    const QString convert = peerCommand();
    constexpr int kRuns = 5;
    int failures = 0;
    for (const Sample& s : samples) {
        const std::string path = (dir / s.name).string();
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        long status = -1;
        QImage shown;
        const auto ours = [&] {
            const auto start = std::chrono::steady_clock::now();
            Mod_Picture::DecodedPicture d = Mod_Picture::decodePicture(bytes, QString::fromUtf8(s.name));
            status = d.status;
            shown = std::move(d.image);
            return benchtiming::seconds(start);
        };
        ours();
        failures += status != 0;
        std::printf("%s (%d x %d, %.1f MB)\n", s.name, s.w, s.h, double(bytes.size()) / (1024 * 1024));
        if (convert.isEmpty()) {
            const double t = benchtiming::best(kRuns, ours);
            std::printf("  program's picture path: %.3f s (status %ld, %d x %d)\n", t, status, shown.width(),
                        shown.height());
            std::printf("  convert: not installed, peer left out\n");
            continue;
        }
        const std::string command = "'" + convert.toStdString() + "' '" + path + s.scene + "' 'bgra:" + peerOut +
                                    "' > /dev/null 2>&1";
        int peerStatus = 0;
        const auto peer = [&] {
            const auto start = std::chrono::steady_clock::now();
            peerStatus = std::system(command.c_str());
            return benchtiming::seconds(start);
        };
        // Like with like: the command's bytes are the program's.
        peer();
        QFile out(QString::fromStdString(peerOut));
        const QByteArray theirs = out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
        const QByteArray mine = pixelsOf(shown);
        const bool same = peerStatus == 0 && theirs == mine;
        failures += !same;
        double best = 1e30, bestPeer = 1e30;
        for (int i = 0; i < kRuns; ++i) {
            best = std::min(best, ours());
            bestPeer = std::min(bestPeer, peer());
        }
        std::printf("  program's picture path: %.3f s (status %ld, %d x %d)\n", best, status, shown.width(),
                    shown.height());
        std::printf("  convert to raw pixels:  %.3f s (status %d)\n", bestPeer, peerStatus);
        std::printf("  same pixels: %s (%lld and %lld bytes)\n", same ? "yes" : "NO", (long long)mine.size(),
                    (long long)theirs.size());
        std::printf("  ratio program / convert: %.2f (target <= 1)\n", best / bestPeer);
    }
    std::filesystem::remove(peerOut);
    std::filesystem::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
