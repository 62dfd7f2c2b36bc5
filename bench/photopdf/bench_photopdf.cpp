// The B050 page with a camera's 4000 x 3000 JPEG taken on its side, written
// to PDF and font-fixed, beside the same page with the photo's pixels
// written instead (decoded and deflated whole). Both report the file's size
// beside the JPEG's; the program prints the PDF-to-JPEG ratio at the end.

#include "ARExportPDFFix.h"
#include "report/ActiveReport.h"
#include "report/PdfExport.h"
#include "report/testing/CameraJpeg.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <zlib.h>

using namespace report;

namespace {

const QByteArray& photo()
{
    // Shown 3000 x 4000: stored 4000 x 3000 with the tag of a quarter turn.
    static const QByteArray jpeg = reporttest::cameraJpeg(reporttest::cameraPhoto(3000, 4000), 6, 92);
    return jpeg;
}

const QImage& shownPhoto()
{
    static const QImage image = reporttest::shownJpeg(photo());
    return image;
}

// The photo page's layout: title, captions, two framed photos, the footer.
class PhotoPage : public ActiveReport
{
public:
    explicit PhotoPage(bool withPhoto)
    {
        PageSettings.TopMargin = 600;
        PageSettings.BottomMargin = 1300;
        auto& d = addSection(SectionType::Detail, QStringLiteral("Detail"), 13860);
        d.add<Label>(QStringLiteral("lblTitle"), QRectF(3180, 450, 4620, 345),
                     QStringLiteral("施 工 体 系 図 掲 示 状 況")).Font.size = 16;
        d.add<Label>(QStringLiteral("Label6"), QRectF(2580, 1500, 5760, 255),
                     QStringLiteral("（施工体系図の掲示状況を示す写真を添付のこと）")).Font.size = 12;
        const QRectF frames[2] = {{1843, 2211, 7200, 4961}, {1843, 7994, 7200, 4960}};
        auto& img = d.add<Image>(QStringLiteral("imgPicture1"), frames[0]);
        img.SizeMode = Image::Zoom;
        if (withPhoto) {
            img.Picture = shownPhoto();
            img.PictureFile = photo();
        }
        for (int i = 0; i < 2; ++i)
            d.add<Shape>(QStringLiteral("Shape%1").arg(i + 1), frames[i]);
        auto& pf = addSection(SectionType::PageFooter, QStringLiteral("PageFooter"), 360);
        pf.add<Field>(QStringLiteral("FooterNm"), QRectF(3317, 57, 3429, 255)).DataValue = "株式会社ソノハ建設";
        pf.add<Field>(QStringLiteral("FooterVer"), QRectF(7002, 57, 2948, 255)).DataValue = "(ソノハ県監修 Ver6.2)";
    }
    void ActiveReport_FetchData(bool& eof) override { eof = fetchCount() >= 1; }
};

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

qint64 writePage(bool withPhoto, const QString& file)
{
    PhotoPage page(withPhoto);
    page.Run();
    PdfExport filter;
    filter.FileName = file;
    filter.Export(page.pages());
    std::string name = file.toStdString();
    ARExportPDFFix().ExportFix(name, "ＭＳＰ明朝");
    return QFile(file).size();
}

void report(benchmark::State& state, qint64 bytes)
{
    state.counters["pdf_bytes"] = double(bytes);
    state.counters["jpeg_bytes"] = double(photo().size());
    state.counters["pdf_to_jpeg"] = double(bytes) / double(photo().size());
}

// The program's path: the page, its photo carried as the JPEG it is.
void BM_PhotoPageAsJpeg(benchmark::State& state)
{
    const QString file = workDir().filePath(QStringLiteral("jpeg.PDF"));
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = writePage(true, file);
    report(state, bytes);
}

// The photo as pixels: the page without its photo, plus the photo's decoded
// pixels deflated as the file's stream, the work of writing a photo's pixels.
void BM_PhotoPageAsPixels(benchmark::State& state)
{
    const QString file = workDir().filePath(QStringLiteral("pixels.PDF"));
    qint64 bytes = 0;
    for (auto _ : state) {
        const QImage rgb = shownPhoto().convertToFormat(QImage::Format_RGB888);
        std::string raw;
        raw.reserve(std::size_t(rgb.width()) * 3 * std::size_t(rgb.height()));
        for (int y = 0; y < rgb.height(); ++y)
            raw.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), std::size_t(rgb.width()) * 3);
        uLongf length = compressBound(uLong(raw.size()));
        std::string packed(length, '\0');
        compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(raw.data()),
                  uLong(raw.size()), Z_BEST_SPEED);
        bytes = writePage(false, file) + qint64(length);
        benchmark::DoNotOptimize(packed.data());
    }
    report(state, bytes);
}

BENCHMARK(BM_PhotoPageAsJpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PhotoPageAsPixels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    (void)shownPhoto(); // made once, outside the timings
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const QString file = workDir().filePath(QStringLiteral("ratio.PDF"));
    const qint64 bytes = writePage(true, file);
    std::printf("B050 page with a %d x %d JPEG of %lld bytes: PDF %lld bytes, PDF-to-JPEG ratio %.3f\n",
                shownPhoto().height(), shownPhoto().width(), static_cast<long long>(photo().size()),
                static_cast<long long>(bytes), double(bytes) / double(photo().size()));
    return 0;
}
