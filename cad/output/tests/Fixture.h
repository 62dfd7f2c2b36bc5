#pragma once

// The drawing every output test draws: each figure kind, dashes, hatches,
// fills, a dimension and a leader at 1:5000, upright, slanted, turned and
// mirrored texts, a marker, a picture, a polygon of 600 points, a figure
// with no fill colour and a figure on a hidden layer. Positions are paper
// millimetres on A4 landscape.

#include "output/testing/OutputTestRoot.h"

#include "PdfPrompter.h"
#include "forms/TestApplication.h"
#include "gdi/Printers.h"
#include "report/testing/PdfTools.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace fixture {

using cadstore::PointIn;

constexpr short kScale = 5000;
constexpr double kHiddenLayer = 2;

inline double W(double mm)
{
    return mm * kScale;
}

inline PointIn P(double xmm, double ymm, short nid = 1002)
{
    return PointIn{W(xmm), W(ymm), 0, nid};
}

// The address of the figure added last (the one the walk has not seen).
class Addresses : public cadstore::DataBaseEvents
{
public:
    std::set<long> seen;
    long found = 0;
    std::vector<long> walked;
    void note(const cadstore::FigurePos& p)
    {
        walked.push_back(p.FigAdd);
        if (!seen.count(p.FigAdd))
            found = p.FigAdd;
    }
    void PaintMarker(const cadstore::FigurePos& p, const cadstore::PointBlock&, const cadstore::LineAttr&, bool&) override { note(p); }
    void PaintLine(const cadstore::FigurePos& p, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::LineAttr&, bool&) override { note(p); }
    void PaintPolyLine(const cadstore::FigurePos& p, const cadstore::PointList&, const cadstore::LineAttr&, bool&) override { note(p); }
    void PaintTriangle(const cadstore::FigurePos& p, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::LineAttr&, bool&) override { note(p); }
    void PaintRect(const cadstore::FigurePos& p, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::LineAttr&, bool&) override { note(p); }
    void PaintPolygon(const cadstore::FigurePos& p, const cadstore::PointList&, const cadstore::LineAttr&, bool&) override { note(p); }
    void PaintCircle(const cadstore::FigurePos& p, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::LineAttr&, bool&) override { note(p); }
    void PaintEllipse(const cadstore::FigurePos& p, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::LineAttr&, bool&) override { note(p); }
    void PaintEllipseArc(const cadstore::FigurePos& p, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::AnglePoint&, const cadstore::LineAttr&, bool&) override { note(p); }
    void PaintShutArc(const cadstore::FigurePos& p, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::AnglePoint&, const cadstore::LineAttr&, bool&) override { note(p); }
    void PaintText(const cadstore::FigurePos& p, const std::string&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::FontAttr&, bool&) override { note(p); }
    void PaintDimension(const cadstore::FigurePos& p, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::LineAttr&, bool&) override { note(p); }
    void PaintDrawer(const cadstore::FigurePos& p, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::LineAttr&, bool&) override { note(p); }
    void PaintPictureFile(const cadstore::FigurePos& p, const std::string&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, const cadstore::PointBlock&, bool&) override { note(p); }
};

struct Drawing
{
    std::vector<long> figures; // in the order added
    long picture = 0;
    long hidden = 0;
};

inline long lastAdded(cadstore::clsDataBase& db, Addresses& a)
{
    a.found = 0;
    db.gsOutputAllFigure();
    a.seen.insert(a.found);
    return a.found;
}

// Builds the drawing into the root's store; the picture file is written to
// picturePath. The root offers db() and a set of hiddenLayers (the engine's
// own root through a small adapter in its tests).
template <class Root> Drawing build(Root& root, const QString& picturePath)
{
    cadstore::clsDataBase& db = root.db();
    Addresses addresses;
    root.hiddenLayers.clear();
    db.addListener(&addresses);
    Drawing d;
    auto add = [&](auto&& insert) {
        insert();
        const long f = lastAdded(db, addresses);
        d.figures.push_back(f);
        return f;
    };
    auto fill = [&](long f, long fore, long back, short pattern) { db.gfRenewFigureFillAttribute(f, fore, back, pattern, 1); };
    long layer = 1, level = 1, place = 1;
    db.gfSetLayer(1, 1, place, "", "main");
    place = 2;
    db.gfSetLayer(2, 1, place, "", "hidden");
    db.gsSetLayerAttribute(layer, level, place = 1);

    // Lines in the five styles and widths.
    for (int style = 0; style <= 4; ++style) {
        db.gsSetLineAttribute(0x000000, short(style), float(1 + (style == 0)));
        add([&] { db.gfSetLine(cadstore::FidLine, P(10, 195 - 6 * style), P(100, 195 - 6 * style, 1005)); });
    }
    db.gsSetLineAttribute(0xFF0000, 0, 1); // blue
    add([&] {
        std::vector<double> x{0}, y{0}, z{0};
        std::vector<short> nid{0};
        const double pts[4][2] = {{10, 160}, {30, 150}, {50, 160}, {70, 150}};
        for (const auto& p : pts) {
            x.push_back(W(p[0]));
            y.push_back(W(p[1]));
            z.push_back(0);
            nid.push_back(1003);
        }
        db.gfSetPolyLine(cadstore::FidPolyLine, x, y, z, nid, 4);
    });
    db.gsSetLineAttribute(0x000000, 0, 1);
    fill(add([&] { db.gfSetTriangle(cadstore::FidTriangle, P(10, 110), P(40, 110), P(25, 140)); }), 0x00FFFF, 0x00FFFF, 0);
    fill(add([&] { db.gfSetRect(cadstore::FidRect, P(50, 110), P(90, 110), P(90, 140), P(50, 140)); }), 0x008000, 0xFFFFFF, 6);
    // A polygon of 600 points (a star) and a polygon without fill colours.
    fill(add([&] {
             std::vector<double> x{0}, y{0}, z{0};
             std::vector<short> nid{0};
             for (int i = 0; i < 600; ++i) {
                 const double a = 2 * 3.14159265358979 * i / 600, r = i % 2 ? 12 : 15;
                 x.push_back(W(125 + r * std::cos(a)));
                 y.push_back(W(125 + r * std::sin(a)));
                 z.push_back(0);
                 nid.push_back(1003);
             }
             db.gfSetPolygon(cadstore::FidPolygon, x, y, z, nid, 600);
         }),
         0x0000FF, 0x0000FF, 0);
    fill(add([&] { db.gfSetRect(cadstore::FidRect, P(150, 110), P(180, 110), P(180, 140), P(150, 140)); }), -1, -1, 0);
    // Circles, arcs, sectors, ellipses.
    fill(add([&] { db.gfSetCircle(cadstore::FidCircle, P(30, 80), P(45, 80), P(30, 95)); }), 0xFF00FF, 0xFF00FF, 0);
    add([&] { db.gfSetCircle(cadstore::FidCircle, P(70, 80), P(82, 80), P(70, 92)); });
    add([&] { db.gfSetArc(cadstore::FidArc, P(110, 80), P(125, 80), P(110, 95), 0, 135, 1003); });
    fill(add([&] { db.gfSetShutArc(cadstore::FidShutArc, P(150, 80), P(165, 80), P(150, 95), 30, 300, 1003); }), 0x808080, 0xC0C0C0, 0);
    add([&] { db.gfSetEllipse(cadstore::FidEllipse, P(200, 80), P(225, 80), P(200, 90)); });
    // Texts: upright, turned, slanted and mirrored.
    db.gsSetFontAttribute("ＭＳ ゴシック", 0x000000, 0, 0, 0, 0, 0);
    add([&] { db.gfSetText(cadstore::FidText, "1.5m", 1, P(120, 180), P(160, 180), P(160, 192), P(120, 192)); });
    add([&] { db.gfSetText(cadstore::FidText, "測点No.1", 1, P(120, 150), P(150, 165), P(144, 177), P(114, 162)); });
    add([&] { db.gfSetText(cadstore::FidText, "斜体", 1, P(170, 150), P(200, 150), P(206, 165), P(176, 165)); });
    add([&] { db.gfSetText(cadstore::FidText, "鏡像", 1, P(240, 150), P(210, 150), P(210, 165), P(240, 165)); });
    // A dimension (75 m at 1:5000) and a leader.
    db.gsSetLineAttribute(0x0000FF, 0, 1);
    add([&] { db.gfSetDimension(cadstore::FidDimension, P(20, 40), P(35, 40), 0, 1, 0, 1001, 2, 0, 2, 1001); });
    add([&] {
        db.gfSetDrawer(cadstore::FidDrawer, P(60, 30), P(60, 45), P(90, 30), P(90, 45), 0, 0, 0, 1001, 2, 10, 2, 1001);
    });
    db.gsSetLineAttribute(0x000000, 0, 1);
    add([&] { db.gfSetMarker(cadstore::FidMarker, P(120, 40)); });
    // A picture.
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if ((x / 10 + y / 10) % 2)
                image.setPixel(x, y, qRgb(200, 0, 0));
    image.save(picturePath);
    d.picture = add([&] {
        db.gfSetPictureFile(cadstore::FidPicture, picturePath.toStdString(), P(150, 20), P(210, 20), P(210, 60), P(150, 60));
    });
    // A figure on the hidden layer.
    db.gsSetLayerAttribute(layer = 2, level = 1, place = 2);
    db.gsSetLineAttribute(0x0000FF, 0, 5);
    d.hidden = add([&] { db.gfSetLine(cadstore::FidLine, P(0, 0), P(297, 210, 1005)); });
    root.hiddenLayers.insert(2);
    db.removeListener(&addresses);
    return d;
}

// A test with the drawing built in a root whose screen is 4 pixels a paper
// millimetre; every test ends with the screen as the device, no busy state
// and no metafile held, whatever it did.
class DrawingTest : public ::testing::Test
{
protected:
    QApplication& app = forms::testApplication();
    QTemporaryDir dir;
    std::unique_ptr<cadoutput::testing::OutputTestRoot> root;
    Drawing drawing;

    void SetUp() override
    {
        root = std::make_unique<cadoutput::testing::OutputTestRoot>(1188, 840, 297, 210, kScale);
        root->setUnit(3, 1);
        drawing = build(*root, dir.filePath("picture.png"));
    }
    void TearDown() override
    {
        gdi::setPrinterOverride(std::nullopt);
        PdfPrompter::setPrompter(nullptr);
        EXPECT_EQ(root->intOutPutMode(), 1);
        EXPECT_EQ(root->busy, 0);
        EXPECT_EQ(root->out.hdc(), nullptr);
    }
};

// The first page of a PDF as an image the size of the test's picture box.
inline QImage rasterise(const QString& pdf, const QString& base)
{
    const auto run = reporttest::runTool("pdftoppm", {"-png", "-singlefile", "-scale-to-x", "1188", "-scale-to-y",
                                                      "840", pdf, base});
    return run.exitCode == 0 ? QImage(base + ".png") : QImage();
}

// Share of pixels whose grey values differ by more than a quarter.
inline double differingShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1;
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8), gb = b.convertToFormat(QImage::Format_Grayscale8);
    long differing = 0;
    for (int y = 0; y < ga.height(); ++y)
        for (int x = 0; x < ga.width(); ++x)
            differing += std::abs(int(ga.constScanLine(y)[x]) - int(gb.constScanLine(y)[x])) > 64;
    return double(differing) / (double(ga.width()) * ga.height());
}

} // namespace fixture
