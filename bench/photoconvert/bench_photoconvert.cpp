// Pictures in formats only the converter module reads, decoded for display
// through the program's picture path (the module loaded from the program
// folder), beside the image library's `convert` command decoding the same
// file to raw pixels: a 12-megapixel Photoshop file (4000 x 3000) and a
// Photo CD (768 x 512, the largest image the library writes as Photo CD).
// Best of three runs each, and their ratio. Without `convert` the peer is
// left out.

#include "BenchTiming.h"

#include "sketch/Mod_Picture.h"
#include "sketch/PhotoConverter.h"

#include <Magick++.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Magick::InitializeMagick(argv[0]);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velkan_photo_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Sample
    {
        const char* name;
        int w, h;
    } samples[] = {{"photo.psd", 4000, 3000}, {"photo.pcd", 768, 512}};
    for (const Sample& s : samples)
        writePicture((dir / s.name).string(), s.w, s.h);
    // The module as the program folder holds it.
    sketch::setConverterModulePath(QCoreApplication::applicationDirPath() +
                                   QStringLiteral("/../velkan/libvelkan_photoconvert.so"));
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    int failures = 0;
    for (const Sample& s : samples) {
        const std::string path = (dir / s.name).string();
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        long status = -1;
        QSize size;
        const double ours = benchtiming::best(3, [&] {
            const auto start = std::chrono::steady_clock::now();
            const Mod_Picture::DecodedPicture d = Mod_Picture::decodePicture(bytes, QString::fromUtf8(s.name));
            status = d.status;
            size = d.image.size();
            return benchtiming::seconds(start);
        });
        failures += status != 0;
        std::printf("%s (%d x %d, %.1f MB)\n", s.name, s.w, s.h, double(bytes.size()) / (1024 * 1024));
        std::printf("  program's picture path: %.3f s (status %ld, %d x %d)\n", ours, status, size.width(),
                    size.height());
        if (convert.isEmpty()) {
            std::printf("  convert: not installed, peer left out\n");
            continue;
        }
        const std::string command =
            "'" + convert.toStdString() + "' '" + path + "[0]' rgba:- > /dev/null 2>&1";
        int peerStatus = 0;
        const double peer = benchtiming::best(3, [&] {
            const auto start = std::chrono::steady_clock::now();
            peerStatus = std::system(command.c_str());
            return benchtiming::seconds(start);
        });
        std::printf("  convert to raw pixels:  %.3f s (status %d)\n", peer, peerStatus);
        std::printf("  ratio program / convert: %.2f (target <= 1)\n", ours / peer);
    }
    std::filesystem::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
