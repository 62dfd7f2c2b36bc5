// What goes wrong on the way to a device: bad pictures, unwritable or
// broken metafiles, PDF files and print jobs, and figures whose numbers once
// broke a paint. Each ends with a message or a refusal, nothing half-written,
// the screen as the output device and no busy state left.

#include "Fixture.h"

#include "api/DbReference.h"
#include "gdi/EmfWriter.h"
#include "gdi/Printers.h"
#include "output/OutputPages.h"
#include "output/PictureBoxDevices.h"
#include "output/StoredDevices.h"
#include "gdi/PictureBox.h"

#include "PdfPrompter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sstream>

#include <gtest/gtest.h>

namespace {

using cadoutput::RecordingDevice;
using cadoutput::testing::OutputTestRoot;

struct AnswerYes : PdfPrompter::Prompter
{
    PdfPrompter::Answer show(const std::string&, const std::string&, PdfPrompter::Icon, bool) override
    {
        return PdfPrompter::Answer::Yes;
    }
};

class FaultsTest : public fixture::DrawingTest
{
protected:
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }
};

TEST_F(FaultsTest, BadPictureIsReportedOnceAndShowsItsFrame)
{
    QFile bad(dir.filePath("picture.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("this is no picture");
    bad.close();
    root->figure.gsPaintAll();
    root->figure.gsPaintAll();
    EXPECT_EQ(root->messages_, std::vector<std::string>{"読み込み画像が不正で読み込みができません。"});
    // The frame's bottom edge at 20 mm from the paper's bottom, 150-210 mm.
    const QImage image = root->box().image();
    int dark = 0;
    for (int x = 150 * 4 + 4; x < 210 * 4 - 4; ++x)
        dark += qGray(image.pixel(x, (210 - 20) * 4)) < 100;
    EXPECT_GT(dark, 200);
}

TEST_F(FaultsTest, MetafileToAFolderThatIsNotThereIsRefused)
{
    const QString path = dir.filePath("missing/drawing.emf");
    EXPECT_EQ(cadoutput::mod_MetaFile::gfMakeMetaFileAll(*root, root->out, path.toStdString()), -1);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(FaultsTest, BrokenFigureLeavesNoFileAndTheScreenAsDevice)
{
    root->throwAtFigure = drawing.figures[3];
    const QString emf = dir.filePath("drawing.emf");
    EXPECT_THROW(cadoutput::mod_MetaFile::gfMakeMetaFileAll(*root, root->out, emf.toStdString()), std::runtime_error);
    EXPECT_EQ(root->intOutPutMode(), 1);

    // A PDF that replaces an older file: the old file comes back whole.
    AnswerYes yes;
    PdfPrompter::setPrompter(&yes);
    const QString pdf = dir.filePath("drawing.pdf");
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older file");
    old.close();
    EXPECT_THROW(cadoutput::gfPdfDrawing(*root, root->out, pdf.toStdString()), std::runtime_error);
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "older file");
    kept.close();

    const QString printed = dir.filePath("printed.pdf");
    gdi::setPrinterOverride(gdi::PrinterOverride{{"PDF"}, "PDF", printed});
    EXPECT_THROW(cadoutput::gsPrintDrawing(*root, root->out, "drawing"), std::runtime_error);

    EXPECT_THROW(root->figure.gsPaintAll(), std::runtime_error);
    EXPECT_EQ(files(), QStringList({"drawing.pdf", "picture.png"}));
}

TEST_F(FaultsTest, NoPrinterIsThePrinterError)
{
    gdi::setPrinterOverride(gdi::PrinterOverride{});
    try {
        cadoutput::gsPrintDrawing(*root, root->out, "drawing");
        FAIL() << "printing without a printer";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 482);
    }
}

// Dispatcher rules on a recording device ---------------------------------------

class DispatcherTest : public ::testing::Test
{
protected:
    QApplication& app = forms::testApplication();
    OutputTestRoot root{400, 300, 297, 210, 100};
    RecordingDevice rec;
    void SetUp() override
    {
        for (short m = 1; m <= 4; ++m)
            root.out.installDevice(m, &rec);
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const std::string& c : rec.calls)
            if (c.rfind("gsLine", 0) == 0)
                out.push_back(c);
        return out;
    }
};

TEST_F(DispatcherTest, ArrowheadsOfLargeScalesAreDrawn)
{
    // 1:30000: the arrowhead is 80000 world units long; its side from the
    // tip runs at 20 degrees from the dimension line.
    OutputTestRoot big(400, 300, 297, 210, 30000);
    big.out.installDevice(1, &rec);
    big.out.gsDimension(0, 0, 1e6, 0, 0, 2, -1, 0, 0);
    const auto l = lines();
    ASSERT_EQ(l.size(), 4u) << "the line and the three sides of one arrowhead";
    double x1, y1, x2, y2;
    std::sscanf(l[1].c_str(), "gsLine %lf %lf %lf %lf", &x1, &y1, &x2, &y2);
    EXPECT_NEAR(std::hypot(x2 - x1, y2 - y1), 80000, 1);
}

struct DescriptionReference : cadapi::DbReference
{
    short intDispType() const override { return 1; }
    void gfReadDatabase(bool, const std::string&, const std::string&, const std::string&,
                        const std::vector<std::string>&, const std::string&, const std::string&, std::string&, double,
                        double, double, double, double, long& code) override
    {
        code = 0;
    }
    void gsFontBackDraw(const std::string&, const std::string&, const std::string&, const std::vector<std::string>&,
                        const std::vector<std::string>&, const std::vector<std::string>&, const double[8],
                        double) override
    {
    }
    long gfPlotGraph(const std::string&, const std::string&, const std::string&, const std::vector<std::string>&,
                     const std::vector<std::string>&, const std::vector<std::string>&, const double[8],
                     double) override
    {
        return 0;
    }
};

TEST_F(DispatcherTest, ReferenceOptionsThatAreNoNumbersCountAsZero)
{
    DescriptionReference ref;
    root.out.setDbReference(&ref);
    root.out.gsDBFile("db", "table", "field", "abc,1,10", "1,2", "9", 0, 0, 3000, 0, 3000, 900, 0, 900);
    std::vector<std::string> texts;
    for (const std::string& c : rec.calls)
        if (c.rfind("gsText ", 0) == 0)
            texts.push_back(c.substr(7, c.find(" -3 ") - 7));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "db , table , field");
    EXPECT_EQ(texts[1], "型:項目 , 絞込み:事業・工事 , 倍率:10 ,揃無 ");
    EXPECT_EQ(texts[2], "第一:1,2 , 第二9");
    // The documented example.
    rec.calls.clear();
    root.out.gsDBFile("db", "table", "field", "2,1,10", "1", "9", 0, 0, 3000, 0, 3000, 900, 0, 900);
    bool found = false;
    for (const std::string& c : rec.calls)
        found |= c.find("型:グラフ , 絞込み:事業・工事 , グラフ:分布グラフ ,揃無 ") != std::string::npos;
    EXPECT_TRUE(found);
}

TEST_F(DispatcherTest, DashesAreMeasuredInPaperMillimetresOnEveryDevice)
{
    // Mode 3 receives 0.01 mm: one paper millimetre is 100 units, whatever
    // the scale.
    root.setMode(3, [&] {
        root.gsSetViewPort(0, -21100, 29800, 0);
        root.gsSetWindowPort(0, 0, 29800, 21100);
    });
    root.setIntOutPutMode(3);
    rec.gsSetLineStyle(1);
    root.out.gsLine(0, 10000, 1000, 10000); // 10 mm on paper at 1:100
    const auto l = lines();
    ASSERT_GE(l.size(), 3u);
    double x1, y1, x2, y2;
    std::sscanf(l[0].c_str(), "gsLine %lf %lf %lf %lf", &x1, &y1, &x2, &y2);
    EXPECT_NEAR(x2 - x1, 200, 0.5) << l[0];
    root.setIntOutPutMode(1);
}

TEST_F(DispatcherTest, SelectorAndSetterRules)
{
    root.setIntOutPutMode(0);
    root.out.gsLine(0, 0, 10, 10);
    root.out.gsSetScaleArea(0, 0, 1, 1);
    EXPECT_EQ(root.out.gfGetLineWidth(), 0);
    EXPECT_TRUE(rec.calls.empty());
    root.setIntOutPutMode(1);

    root.out.gsLine(5, 5, 5, 5);
    EXPECT_TRUE(lines().empty());

    struct Width
    {
        short mode;
        long in;
        long device;
    };
    // Mode 1: world per dot is the window's width over 400 pixels.
    const double perDot = root.dblWordPerDot();
    const Width widths[] = {{1, 0, std::max(1L, long(std::nearbyint(100 * 0.2 / perDot)))},
                            {1, 1, std::max(1L, long(std::nearbyint(100 * 0.2 / perDot)))},
                            {1, 15, std::max(1L, long(std::nearbyint(10 * 100 * 0.2 / perDot)))},
                            {4, 3, 3}};
    for (const Width& w : widths) {
        root.setIntOutPutMode(w.mode);
        root.out.gsSetLineWidth(w.in);
        EXPECT_EQ(rec.LineWidth(), w.device) << w.in;
    }
    root.setIntOutPutMode(1);

    rec.calls.clear();
    root.out.gsSetFontColor(255);
    root.out.gsSetFontColor(-1);
    EXPECT_EQ(root.out.lastFontColor(), 255);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"gsSetFontColor 255"});

    // Texts: an upright box, and one whose corners run clockwise.
    rec.calls.clear();
    root.out.gsText("a", 0, 0, 0, 100, 0, 100, 50, 0, 50);
    root.out.gsText("b", 0, 100, 0, 0, 0, 0, 50, 100, 50);
    ASSERT_EQ(rec.calls.size(), 2u);
    auto fields = [](const std::string& c) {
        std::vector<double> v;
        std::istringstream s(c.substr(9));
        for (double d; s >> d;)
            v.push_back(d);
        return v;
    };
    const auto a = fields(rec.calls[0]), b = fields(rec.calls[1]);
    EXPECT_EQ(a[5], 0); // rotation
    EXPECT_EQ(a[6], 0); // slant
    EXPECT_EQ(a[7], 0); // mirror
    EXPECT_EQ(b[7], 1);
}

TEST(PrinterDeviceTest, NoColourFillsNothingAndLongPolygonsAreFilled)
{
    forms::testApplication();
    gdi::PictureBox page(100, 100);
    page.Scale(0, 0, 100, 100);
    cadoutput::clsOutputPrinter printer;
    printer.setPrinterBox(&page);
    printer.gsSetLineColor(0);
    printer.gsSetPaintBackColor(-1);
    page.Line(10, 25, 40, 25, 0);
    printer.gsFillBox(10, 10, 40, 40);
    EXPECT_EQ(page.image().pixel(25, 25) & 0xFFFFFF, 0u) << "a box without a colour covers nothing";
    EXPECT_EQ(page.image().pixel(25, 30) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(page.image().pixel(10, 25) & 0xFFFFFF, 0u) << "its outline is drawn";

    // A polygon of 1,000 points fills like any other.
    std::vector<double> x{0}, y{0};
    for (int i = 0; i < 1000; ++i) {
        const double a = 2 * 3.14159265358979 * i / 1000;
        x.push_back(70 + 20 * std::cos(a));
        y.push_back(70 + 20 * std::sin(a));
    }
    printer.gsSetPaintBackColor(0xFF0000); // blue ground, no pattern
    printer.gsSetPaintStyle(1);
    printer.gsFillPolygon(1000, x, y);
    EXPECT_EQ(page.image().pixel(70, 70) & 0xFFFFFF, 0x0000FFu);
    printer.setPrinterBox(nullptr);
}

// Discs on the metafile and the PDF ------------------------------------------------

TEST(StoredDevicesTest, DiscsReachTheMetafileAsFilledPolygons)
{
    gdi::EmfWriter emf;
    cadoutput::clsOutputDC dc;
    dc.setHdc(&emf);
    dc.gsSetLineColor(0x0000FF);
    dc.gsFillCircleWithLineColor(1000, 1000, 50);
    int polygons = 0;
    for (const gdi::EmfRecord& r : emf.records())
        if (r.type == gdi::emr::Polygon) {
            ++polygons;
            EXPECT_GE(r.u32(16), 72u);
        }
    EXPECT_EQ(polygons, 1);
    EXPECT_EQ(emf.liveObjects(), 0u);
}

TEST(StoredDevicesTest, HatchLinesStayInsideTheirPolygon)
{
    const std::vector<double> x{0, 0, 100, 100, 0}, y{0, 0, 0, 50, 50};
    const auto h = cadoutput::hatchSegments(4, x, y, 2, 10);
    ASSERT_EQ(h.size(), 5u);
    for (const auto& s : h) {
        EXPECT_NEAR(s.x1, 0, 1e-9);
        EXPECT_NEAR(s.x2, 100, 1e-9);
        EXPECT_GE(s.y1, 0);
        EXPECT_LE(s.y1, 50);
    }
    const auto cross = cadoutput::hatchSegments(4, x, y, 7, 10);
    EXPECT_GT(cross.size(), 10u);
    for (const auto& s : cross)
        for (double v : {s.x1, s.x2})
            EXPECT_TRUE(v > -1e-6 && v < 100 + 1e-6) << v;
}

} // namespace
