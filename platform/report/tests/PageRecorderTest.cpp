/*
 * Checks that QPainter drawing sent to a PageRecorder becomes page operations that look the same
 * when rendered. One paint routine runs twice, once into the recorder, which fills a vector of
 * DrawOp, and once straight onto a QImage. The operations are checked by kind and position, then
 * rendered as a Page and compared with the direct image pixel by pixel. Coordinates run 1440 to
 * the inch.
 */
#include "report/PagePainter.h"
#include "report/PageRecorder.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace report;

namespace {

// What a self-painting component does: frame, grid, dashed limit, filled
// marker, polyline, caption and a picture, in its own device units.
void paintComponent(QPainter& p)
{
    p.setPen(QPen(Qt::black, 15));
    p.drawRect(QRectF(0, 0, 4000, 2000));
    p.setPen(QPen(Qt::red, 15, Qt::DashLine));
    p.drawLine(QPointF(0, 500), QPointF(4000, 500));
    p.setPen(QPen(Qt::blue, 30));
    p.drawPolyline(QPolygonF{{200, 1500}, {1000, 800}, {2000, 1200}, {3800, 600}});
    p.setBrush(Qt::green);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(950, 750, 100, 100));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    p.drawImage(QRectF(3000, 1400, 600, 400), img);
    // Text is drawn with the pen, so the marker's NoPen must be replaced or the caption would not
    // appear.
    p.setPen(Qt::black);
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(200);
    p.setFont(f);
    p.drawText(QPointF(100, 300), QStringLiteral("差 cm"));
}

} // namespace

TEST(PageRecorderTest, PainterDrawingBecomesPageOperations)
{
    std::vector<DrawOp> ops;
    {
        // The painter is declared after the device, so it ends first, and both are gone before ops
        // is read.
        PageRecorder device(ops, QRectF(1000, 2000, 4000, 2000));
        QPainter p(&device);
        paintComponent(p);
    }
    int lines = 0, rects = 0, polys = 0, texts = 0, images = 0;
    for (const auto& op : ops) {
        if (auto* l = std::get_if<LineOp>(&op)) {
            ++lines;
            EXPECT_EQ(l->pen.style, LineStyle::Dash);
            EXPECT_EQ(l->from, QPointF(1000, 2500));
        } else if (std::holds_alternative<RectOp>(op)) {
            ++rects;
        } else if (std::holds_alternative<PolygonOp>(op)) {
            ++polys;
        } else if (auto* t = std::get_if<TextOp>(&op)) {
            // Text may come in runs by script; the first starts at the pen.
            if (texts++ == 0)
                EXPECT_EQ(t->origin, QPointF(1100, 2300));
            // 200 units at 1440 to the inch are 200 / 20 = 10 points.
            EXPECT_DOUBLE_EQ(t->font.size, 10.0);
        } else if (auto* i = std::get_if<ImageOp>(&op)) {
            ++images;
            // The rectangle's origin offsets the drawing: 3000 + 1000 and 1400 + 2000.
            EXPECT_EQ(i->rect, QRectF(4000, 3400, 600, 400));
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_GE(rects + polys, 3); // frame, polyline and marker
    EXPECT_GE(texts, 1);
    EXPECT_EQ(images, 1);

    // Painted from the page, it looks as the component painted directly.
    Page page{QSizeF(6000, 5000), ops};
    const QImage recorded = renderPage(page, 96);
    QImage direct(recorded.size(), QImage::Format_RGB32);
    direct.fill(Qt::white);
    {
        QPainter p(&direct);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(96.0 / 1440, 96.0 / 1440);
        // Set after the scale, so the offset is in page units: 1000 becomes about 66.7 pixels.
        p.translate(1000, 2000);
        paintComponent(p);
    }
    double diff = 0;
    // One byte per pixel lets the loop index scan lines by x.
    const QImage a = recorded.convertToFormat(QImage::Format_Grayscale8);
    const QImage b = direct.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            diff += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
    // Mean grey difference on a 0 to 255 scale, which leaves room for small differences along
    // edges.
    EXPECT_LT(diff / (a.width() * a.height()), 2.0);
}
