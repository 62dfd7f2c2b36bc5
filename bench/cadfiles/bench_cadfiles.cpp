// Times the drawing files on one drawing of 100,000 figures (25,000 each of
// lines, closed polygons, circles and texts), each best of three runs:
// - the DXF writer against python3-ezdxf building and saving the same
//   entities in this run (target: ratio at most 0.25);
// - the load of the control's own file against the DXF load of the same
//   drawing, both into a fresh store (target: at most 1), with both sizes;
// - the DXF load into the store against dxflib parsing the same file into a
//   counting adapter, no store (target: at most 2).

#include "files/DxfReader.h"
#include "files/DxfWriter.h"
#include "files/QxcFile.h"
#include "files/mod_SaveLoad.h"
#include "store/clsDataBase.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

using namespace cadstore;
namespace fs = std::filesystem;

namespace {

// Each pass of draw stores four figures, so 25,000 passes give the 100,000. The Python script
// carries the same number as a literal in its range(), so both must change together or the ratio
// compares unequal drawings.
constexpr long kEach = 25000;

// Keeps the smallest of three wall-clock times, so a run slowed by other work on the machine drops
// out. The start value 1e30 is above any real run, so the first run replaces it.
double bestOf3(const std::function<void()>& work)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto a = std::chrono::steady_clock::now();
        work();
        // The clock is read after work has returned, so destroying the locals of a lambda, such as
        // a fresh store, counts as part of its time.
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    return best;
}

void draw(clsDataBase& db)
{
    long place = 1;
    db.gfSetLayer(1, 1, place, "", "1");
    long l = 1, v = 1, p = 1;
    db.gsSetLayerAttribute(l, v, p);
    db.gsSetLineAttribute(0xFF, 0, 1);
    db.gsSetFontAttribute("ＭＳ ゴシック", 0, 0, 0, 0, 10, 0);
    for (long i = 0; i < kEach; ++i) {
        // Rows of 500 cells, 4 units apart; i / 500 is an integer division. For i = 1234, x = 234
        // * 4 = 936 and y = 2 * 4 = 8. The script uses // to get the same rows.
        const double x = (i % 500) * 4.0, y = (i / 500) * 4.0;
        db.gfSetLine(FidLine, PointIn{x, y, 0, 0}, PointIn{x + 3, y + 1, 0, 0});
        // Element 0 is a filler: the corners of the 2 x 2 square stand at 1 to 4, and the count of
        // 4 passed below leaves the filler out.
        std::vector<double> px{0, x, x + 2, x + 2, x}, py{0, y, y, y + 2, y + 2}, pz(5, 0.0);
        std::vector<short> nid(5, 0);
        db.gfSetPolygon(FidPolygon, px, py, pz, nid, 4);
        // The centre, then one point to the right and one above, each 1 away: the radius 1 that
        // the script gives its circle.
        db.gfSetCircle(FidCircle, PointIn{x, y, 0, 2011}, PointIn{x + 1, y, 0, 2013}, PointIn{x, y + 1, 0, 2014});
        db.gfSetText(FidText, "No." + std::to_string(i), 3002, PointIn{x, y, 0, 0}, PointIn{x + 3, y, 0, 0},
                     PointIn{x + 3, y + 1, 0, 0}, PointIn{x, y + 1, 0, 0});
    }
}

StoreSet storesOf(clsDataBase& db)
{
    return {*db.LayerCtrl(), *db.FigureCtrl(), *db.NumberCtrl(), *db.CharacterCtrl()};
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps the bytes as built, without newline translation. The stream closes when
    // the function returns, so the file is complete before a reader opens it, and closing falls
    // inside the timed write.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Counts a polyline once, at addPolyline; its vertices arrive separately and are ignored. A closed
// square therefore adds 1, not 4 or 5, which keeps the total comparable with the store's figure
// count.
class CountingAdapter : public DL_CreationAdapter
{
public:
    long entities = 0;
    void addLine(const DL_LineData&) override { ++entities; }
    void addArc(const DL_ArcData&) override { ++entities; }
    void addCircle(const DL_CircleData&) override { ++entities; }
    void addPolyline(const DL_PolylineData&) override { ++entities; }
    void addVertex(const DL_VertexData&) override {}
    void addText(const DL_TextData&) override { ++entities; }
};

// python3-ezdxf building and saving the same entities; its own seconds.
double ezdxfSeconds(const std::string& folder)
{
    const std::string script = folder + "/ezdxf_bench.py";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before Python starts. The script starts its clock after its imports, which leaves the
    // interpreter's start and the loading of ezdxf out of the result.
    std::ofstream(script) << R"(import sys, time, ezdxf
t = time.perf_counter()
doc = ezdxf.new('R12')
msp = doc.modelspace()
for i in range(25000):
    x = (i % 500) * 4.0
    y = (i // 500) * 4.0
    msp.add_line((x, y), (x + 3, y + 1))
    msp.add_polyline2d([(x, y), (x + 2, y), (x + 2, y + 2), (x, y + 2)], close=True)
    msp.add_circle((x, y), 1)
    msp.add_text('No.%d' % i, dxfattribs={'height': 1, 'insert': (x, y)})
doc.saveas(sys.argv[1], encoding='cp932')
print(time.perf_counter() - t)
)";
    const std::string cmd = "/usr/bin/python3 " + script + " " + folder + "/ezdxf.dxf 2>/dev/null";
    double seconds = -1;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        // With no Python or no ezdxf nothing is printed, since error output is discarded; the scan
        // then fails and -1 tells the caller there is no peer time.
        if (std::fscanf(p, "%lf", &seconds) != 1)
            seconds = -1;
        pclose(p);
    }
    return seconds;
}

} // namespace

int main()
{
    // The process id keeps two benchmarks running at once out of each other's files.
    const std::string folder = (fs::temp_directory_path() / ("velkan_cadfiles_bench_" + std::to_string(::getpid()))).string();
    fs::create_directories(folder);
    const std::string dxfPath = folder + "/drawing.dxf", qxcPath = folder + "/drawing.QXC";

    clsDataBase db;
    const auto t0 = std::chrono::steady_clock::now();
    draw(db);
    const double drawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("drawing: %ld figures, made in %.2f s (%.1f us a figure)\n", db.FigureCount(), drawSeconds,
                drawSeconds * 1e6 / db.FigureCount());

    cadfiles::DxfDrawingScale scale;
    std::string dxf;
    // Covers building the text and writing the file, but not filling the store, which was timed
    // above. The last run's text and file stay for the size printout and for the loads below.
    const double write = bestOf3([&] {
        dxf = cadfiles::gfBuildDXF(storesOf(db), db.RootLayer(), scale);
        writeFile(dxfPath, dxf);
    });
    // The script runs once, outside bestOf3. If it fails, the ratio below is printed as -1.
    const double peer = ezdxfSeconds(folder);
    std::printf("DXF write: %.3f s, python3-ezdxf: %.3f s, ratio %.3f (target at most 0.25)\n", write, peer,
                peer > 0 ? write / peer : -1.0);

    cadfiles::setVersionTextForTests("1.0.0");
    const std::string qxc = cadfiles::gfBuildQXC(cadfiles::QxcSettings{}, storesOf(db), db.RootLayer());
    writeFile(qxcPath, qxc);
    long qxcFigures = 0, dxfFigures = 0;
    // Opening the file is part of the load. Each run parses into a new store, so figures do not
    // pile up, and bytes stays alive while the parser reads its view.
    const double qxcLoad = bestOf3([&] {
        cadfiles::mod_SaveLoad::FileBytes bytes;
        bytes.open(qxcPath);
        clsDataBase fresh;
        cadfiles::QxcSettings s;
        qxcFigures = cadfiles::gfParseQXC(bytes.view(), fresh, s).figures;
    });
    const double dxfLoad = bestOf3([&] {
        clsDataBase fresh;
        dxfFigures = cadfiles::gfReadDXFFile(dxfPath, fresh).figures;
    });
    std::printf("QXC load: %.3f s (%.1f MB, %ld figures), DXF load: %.3f s (%.1f MB, %ld figures), ratio %.3f "
                "(target at most 1)\n",
                qxcLoad, qxc.size() / 1048576.0, qxcFigures, dxfLoad, dxf.size() / 1048576.0, dxfFigures,
                qxcLoad / dxfLoad);

    long entities = 0;
    // A new adapter in each run starts the count at zero, so entities holds the figures of one
    // parse, not the sum of three.
    const double parse = bestOf3([&] {
        CountingAdapter adapter;
        DL_Dxf reader;
        reader.in(dxfPath, &adapter);
        entities = adapter.entities;
    });
    std::printf("DXF load into the store: %.3f s, dxflib parse (%ld entities): %.3f s, ratio %.3f (target at "
                "most 2)\n",
                dxfLoad, entities, parse, dxfLoad / parse);
    // Only after the last parse, because the loads and dxflib all read from this folder.
    fs::remove_all(folder);
    return 0;
}
