// A sketch of 100,000 figures (50,000 lines, 20,000 arcs, 20,000 circles,
// 10,000 texts) opened in the drawing control set up as the sketch editor
// does it, from the control's making to its picture painted, three times in
// one run, each in a new control as the editor makes one for each opening;
// beside the DXF reader's own load of the same file into a new store (best
// of three). The closing lines give each opening's ratio to the load and the
// later openings' ratio to the first.

#include "BenchTiming.h"

#include "files/DxfReader.h"
#include "files/testing/LargeSketch.h"
#include "forms/ScriptedPrompter.h"
#include "store/clsDataBase.h"
#include "widget/UCQXCAD.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kWidthPx = 800, kHeightPx = 600;

// One opening: a host form with the control, shown; the time until its
// picture is painted. The control's count of figures comes back in figures.
double openOnce(const std::string& path, long& figures)
{
    const auto start = std::chrono::steady_clock::now();
    QWidget form;
    form.resize(kWidthPx, kHeightPx);
    auto* cad = new qxcad::UCQXCAD(&form);
    cad->setQXC_CadType(1000);
    cad->QXC_gsSetSize(kWidthPx * 15, kHeightPx * 15);
    cad->setQXC_LayerTab(false);
    cad->setQXC_CompulsionSave(true);
    cad->QXC_gsSetOwnerForm(&form);
    cad->setQXC_AppName(QStringLiteral("ソルドカ"));
    cad->setQXC_EditEnable(true);
    cad->setQXC_PopupEnable(true);
    cad->setQXC_DragOpenType(1);
    cad->setQXC_BusyProgress(true);
    cad->setQXC_ScrollBar(true);
    cad->setQXC_StatusBar(true);
    cad->setQXC_PaperFrame(true);
    cad->setQXC_StartFileName(QString::fromStdString(path));
    form.show();
    QApplication::processEvents();
    QWidget* surface = cad->findChild<QWidget*>(QStringLiteral("picBase"));
    const QImage shown = surface ? surface->grab().toImage() : QImage();
    const double s = benchtiming::seconds(start);
    figures = cad->FigureCount();
    return shown.isNull() ? -1 : s;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    const std::string path =
        (std::filesystem::temp_directory_path() / ("velkan_sketchopen_" + std::to_string(::getpid()) + ".dxf"))
            .string();
    std::ofstream(path, std::ios::binary) << cadfiles::testing::largeSketchDxf();
    const auto bytes = std::filesystem::file_size(path);

    long read = 0;
    const double load = benchtiming::best(3, [&] {
        const auto start = std::chrono::steady_clock::now();
        cadstore::clsDataBase db;
        read = cadfiles::gfReadDXFFile(path, db).figures;
        return benchtiming::seconds(start);
    });
    double openings[3] = {};
    long shown = 0;
    for (double& t : openings)
        t = openOnce(path, shown);
    std::filesystem::remove(path);

    std::printf("drawing: %.1f MB, %ld figures read, %ld in the control\n", double(bytes) / (1024 * 1024), read,
                shown);
    std::printf("DXF reader's load:          %.3f s\n", load);
    const char* names[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i)
        std::printf("%-6s opening, painted:   %.3f s: %.2fx the load, %.2fx the first\n", names[i], openings[i],
                    openings[i] / load, openings[i] / openings[0]);
    std::printf("target: every opening under 1 s: %s\n",
                std::max({openings[0], openings[1], openings[2]}) < 1.0 ? "met" : "NOT met");
    return openings[0] > 0 && openings[1] > 0 && openings[2] > 0 ? 0 : 1;
}
