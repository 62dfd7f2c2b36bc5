// A redraw of a drawing with 50 item figures and 5 charts (10 series of 300
// rows each) read afresh from the fixture's reference databases, beside a
// redraw of the same drawing made of the plain texts, boxes and polylines
// they show. Both are whole paints of the engine root into a 1600 x 1000
// picture. Prints both times and their ratio (target: at most 10).

#include "BenchTiming.h"
#include "RefDbFixture.h"

#include "CadBenchHosts.h"
#include "api/Convert.h"
#include "api/FigurePainter.h"
#include "api/HostObjects.h"
#include "control/clsCadMain.h"
#include "dbref/clsDBRefrence.h"
#include "gdi/PictureBox.h"
#include "store/clsDataBase.h"
#include "widget/UCQXCAD.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int kItems = 50, kCharts = 5, kSeries = 10, kRows = 300;
constexpr short kScale = 100;

using benchhosts::Bar;
using benchhosts::Box;
using benchhosts::Form;
using benchhosts::Ui;

// One engine root with its hosts, painting into a picture of its own. The hosts are declared
// before root, so they are constructed first and destroyed last, and the pointers root receives
// stay valid for its whole life. Keep that order when adding members.
struct Engine
{
    Engine() : box(1600, 1000), root(qxcad::makeControlObject)
    {
        // All hosts are attached before gsSystemStart, and the scale is set on the started engine.
        root.setUi(&ui);
        root.setOwnerForm(&form);
        root.setPictureBox(&box);
        root.setObjHScrollBar(&hbar);
        root.setObjVScrollBar(&vbar);
        root.gsSystemStart();
        root.clsConvert()->setIntScaleRate(kScale);
    }
    cadstore::clsDataBase& db() { return *root.clsDataBase(); }
    // Share of dark pixels: both drawings must show about as much.
    double darkShare()
    {
        // Samples every second pixel in both directions, 400,000 of the 1600 x 1000 picture, and
        // counts those with a grey value under 160. It reads the image left by the last paint, so
        // call it after paint().
        const QImage& image = box.surfaceBox.image();
        long dark = 0, all = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2, ++all)
                dark += qGray(image.pixel(x, y)) < 160;
        return double(dark) / double(all);
    }
    // Seconds of the fastest of five whole paints.
    double paint()
    {
        return benchtiming::best(5, [&] {
            const auto start = std::chrono::steady_clock::now();
            root.clsOutputFigure()->gsPaintAll();
            return benchtiming::seconds(start);
        });
    }
    Ui ui;
    Form form;
    Box box;
    Bar hbar, vbar;
    cadcontrol::clsCadMain root;
};

cadstore::PointIn P(double x, double y, short nid) { return {x, y, 0, nid}; }

// Item cells and chart boxes, in drawing units.
void itemBox(int i, double& x, double& y) { x = (i % 10) * 2500.0 + 500, y = (i / 10) * 700.0 + 500; }
// Charts stand 5500 apart and are 5000 wide, leaving a gap of 500. The last item row ends at 3800,
// so charts starting at 6000 do not overlap it.
void chartBox(int c, double& x, double& y) { x = c * 5500.0 + 500, y = 6000; }

// A repeatable value from -20.0 to 19.9 in steps of 0.1. Series 1, row 1 gives 48 / 10 - 20 =
// -15.2.
double valueOf(int series, int row) { return ((row * 37 + series * 11) % 400) / 10.0 - 20; }

} // namespace

int main(int argc, char** argv)
{
    // A platform chosen in the environment is kept. The variable has to be set before the
    // application object is constructed, since Qt reads it there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    char tmpl[] = "/tmp/bench-caddbref-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(tmpl);
    caddbreftest::buildReferenceDatabases(folder);
    caddbreftest::addBenchmarkRows(folder, kSeries, kRows);

    Engine reference;
    // The cast to a reference throws std::bad_cast if the slot holds another type, so a wrong
    // owner ends the run instead of timing something else.
    auto& ref = dynamic_cast<caddbref::clsDBRefrence&>(*reference.root.commandOwner(cadapi::SlotDBRefrence));
    ref.setPathName(folder.string());
    ref.setLngStyleID(3), ref.setLngEnterpriseNo(1), ref.setLngConstructionNo(1), ref.setLngManagementNo(50);
    // The six texts of one reference figure: the first three name file, table and field, the last
    // three carry the figure's type text and two selectors.
    const auto texts = [](const char* file, const char* table, const char* field, const std::string& type,
                          const std::string& first, const std::string& second) {
        return std::array<cadstore::TextIn, 6>{cadstore::TextIn{file, 6002}, {table, 6003}, {field, 6004},
                                               {type, 6101},                 {first, 6102}, {second, 6103}};
    };
    // Item 23 sits at x = 8000, y = 1900 and passes the selectors 3 and 23. Its plain counterpart
    // below asks valueOf for series 4, row 24, because that function is called with numbers
    // counted from 1.
    for (int i = 0; i < kItems; ++i) {
        double x, y;
        itemBox(i, x, y);
        reference.db().gfSetDataBaseData(
            cadstore::FidDataBase,
            texts("DhDD.mdb", "KAKUSYU_BODY", "差", "0,5,100,0", std::to_string(i % kSeries), std::to_string(i)),
            P(x, y, 1002), P(x + 2000, y, 1003), P(x + 2000, y + 500, 1003), P(x, y + 500, 1005));
    }
    // The five charts differ only in position; each asks for the same 10 series and 300 rows.
    for (int c = 0; c < kCharts; ++c) {
        double x, y;
        chartBox(c, x, y);
        reference.db().gfSetDataBaseData(
            cadstore::FidDataBase,
            texts("DhDD.mdb", "KAKUSYU_BODY", "差", "2,5,0", "0," + std::to_string(kSeries), "0," + std::to_string(kRows)),
            P(x, y, 1002), P(x + 5000, y, 1003), P(x + 5000, y + 4000, 1003), P(x, y + 4000, 1005));
    }

    // The same drawing as plain texts, boxes and polylines.
    Engine plain;
    for (int i = 0; i < kItems; ++i) {
        double x, y;
        itemBox(i, x, y);
        // Uses the reference class's own formatter, so the plain text is shaped by the same code;
        // item 23 has the value -6.8.
        const std::string text = caddbref::clsDBRefrence::mfFormatNumber(valueOf(i % kSeries + 1, i + 1), 3, 2);
        plain.db().gfSetText(cadstore::FidText, text, 3002, P(x, y, 0), P(x + 2000, y, 0), P(x + 2000, y + 500, 0),
                             P(x, y + 500, 0));
    }
    for (int c = 0; c < kCharts; ++c) {
        double x, y;
        chartBox(c, x, y);
        plain.db().gfSetRect(cadstore::FidRect, P(x, y, 1002), P(x + 5000, y, 1003), P(x + 5000, y + 4000, 1003),
                             P(x, y + 4000, 1005));
        for (int s = 1; s <= kSeries; ++s) {
            // The arrays count from 1: element 0 is a filler, and kRows + 1 entries hold 300
            // points.
            std::vector<double> X{0}, Y{0}, Z(kRows + 1, 0.0);
            std::vector<short> nid(kRows + 1, 1003);
            for (int r = 1; r <= kRows; ++r) {
                // Row 1 falls on the left edge and row 300 exactly on the right, as there are 299
                // steps. Values are lifted by 20 and multiplied by 100, so the heights run from 0
                // to at most 3990 within the box's 4000.
                X.push_back(x + (r - 1) * 5000.0 / (kRows - 1));
                Y.push_back(y + (valueOf(s, r) + 20) * 100);
            }
            // The first and last points get the same ids as the first and last corners of the
            // boxes; those between keep 1003.
            nid[1] = 1002, nid[kRows] = 1005;
            plain.db().gfSetPolyLine(cadstore::FidPolyLine, X, Y, Z, nid, kRows);
        }
    }

    reference.root.clsOutputFigure()->gsPaintAll(); // warms the file cache
    const double tRef = reference.paint(), tPlain = plain.paint();
    std::printf("reference redraw (%d items, %d charts of %d x %d): %.2f ms\n", kItems, kCharts, kSeries, kRows,
                tRef * 1e3);
    std::printf("plain drawing of the same:                       %.2f ms\n", tPlain * 1e3);
    // Printed as a check on the comparison: a ratio means little if one drawing came out much
    // emptier than the other.
    std::printf("dark pixels: %.4f beside %.4f\n", reference.darkShare(), plain.darkShare());
    std::printf("ratio: %.1f (target <= 10)\n", tRef / tPlain);
    std::filesystem::remove_all(folder);
    return 0;
}
