// How a sheet's sketch is drawn: styled lines with their gaps in the box, the
// editor and the PDF; ellipses on the printed page as in the box.

#include "SketchProgram.h"

namespace {

// A sketch of three long horizontal lines: a red dashed one, a green dotted
// one and a blue dash-dot one, and a magenta dashed circle between the first
// two, as the editor writes them.
const char kStyledLines[] = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                            "  0\r\nLINE\r\n  8\r\n0\r\n  6\r\nDASHED\r\n 62\r\n1\r\n"
                            " 10\r\n0\r\n 20\r\n120\r\n 11\r\n250\r\n 21\r\n120\r\n"
                            "  0\r\nLINE\r\n  8\r\n0\r\n  6\r\nDOT\r\n 62\r\n3\r\n"
                            " 10\r\n0\r\n 20\r\n70\r\n 11\r\n250\r\n 21\r\n70\r\n"
                            "  0\r\nLINE\r\n  8\r\n0\r\n  6\r\nDASHDOT\r\n 62\r\n5\r\n"
                            " 10\r\n0\r\n 20\r\n20\r\n 11\r\n250\r\n 21\r\n20\r\n"
                            "  0\r\nCIRCLE\r\n  8\r\n0\r\n  6\r\nDASHED\r\n 62\r\n6\r\n"
                            " 10\r\n60\r\n 20\r\n95\r\n 40\r\n20\r\n"
                            "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// Gaps along the line of one colour: the row holding most of its pixels is
// followed from its first to its last pixel of that colour, and every run of
// other pixels counts once. A solid line has none.
int gapsAlong(const QImage& img, const std::function<bool(QColor)>& ofLine)
{
    int bestRow = -1, best = 0;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += ofLine(QColor(img.pixel(x, y)));
        if (n > best) {
            best = n;
            bestRow = y;
        }
    }
    if (bestRow < 0)
        return -1;
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        if (ofLine(QColor(img.pixel(x, bestRow)))) {
            if (first < 0)
                first = x;
            last = x;
        }
    int gaps = 0;
    bool inGap = false;
    for (int x = first; x <= last; ++x) {
        // A pixel counts as a gap only when the rows beside it show no line
        // either (a line may straddle two rows).
        bool on = false;
        for (int dy = -1; dy <= 1; ++dy) {
            const int y = bestRow + dy;
            on = on || (y >= 0 && y < img.height() && ofLine(QColor(img.pixel(x, y))));
        }
        if (!on && !inGap)
            ++gaps;
        inGap = !on;
    }
    return gaps;
}

// The dashes and gaps round a circle of one colour, in samples of half a
// degree along it, by its centre and radius. Samples outside the picture
// belong to no run; a run counts only when the other kind bounds it on both
// sides.
struct CircleRuns
{
    std::vector<int> dashes, gaps;
};

CircleRuns runsAround(const QImage& img, const std::function<bool(QColor)>& ofCircle, QPointF c, double r,
                      double across = 2)
{
    constexpr int n = 720;
    std::vector<int> state(n, -1); // -1 outside, 0 gap, 1 dash
    for (int i = 0; i < n; ++i) {
        // Looked for across the line only (`across` pixels in and out), so a
        // gap of one pixel along it still counts.
        const double a = i * M_PI / 360;
        for (double d = -across; d <= across && state[i] != 1; d += 0.5) {
            const int x = int(std::lround(c.x() + (r + d) * std::cos(a)));
            const int y = int(std::lround(c.y() + (r + d) * std::sin(a)));
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
                state[i] = ofCircle(QColor(img.pixel(x, y))) ? 1 : 0;
        }
    }
    CircleRuns runs;
    // Start just after a change, so every run is seen whole.
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i)
        if (state[i] >= 0 && state[(i + n - 1) % n] >= 0 && state[i] != state[(i + n - 1) % n])
            first = i;
    if (first < 0)
        return runs;
    int length = 0;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n, next = (i + 1) % n;
        if (state[i] < 0) {
            length = -n; // this run touches the picture's edge
            continue;
        }
        ++length;
        if (state[next] != state[i]) {
            if (length > 0 && state[next] >= 0)
                (state[i] ? runs.dashes : runs.gaps).push_back(length);
            length = 0;
        }
    }
    return runs;
}

// Gaps round a whole circle of one colour, its centre and radius taken from
// the box of its pixels; -1 when there is no such circle. A solid one has none.
int gapsAround(const QImage& img, const std::function<bool(QColor)>& ofCircle)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (ofCircle(QColor(img.pixel(x, y))))
                box |= QRect(x, y, 1, 1);
    if (box.width() < 20)
        return -1;
    return int(runsAround(img, ofCircle, QRectF(box).center(), (box.width() + box.height()) / 4.0).gaps.size());
}

bool magentaish(QColor c) { return c.red() > 150 && c.blue() > 150 && c.green() < 110; }
bool reddish(QColor c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; }
bool greenish(QColor c) { return c.green() > 120 && c.red() < 110 && c.blue() < 110; }
bool bluish(QColor c) { return c.blue() > 120 && c.red() < 110 && c.green() < 110; }

} // namespace

// One line type looks the same wherever the sketch is shown: the sheet's
// sketch box, the built-in editor and the sheet's PDF page show the gaps of
// a dashed, a dotted and a dash-dot line and of a dashed circle.
TEST_F(SketchProgram, StyledLinesShowTheirGapsInTheBoxTheEditorAndThePdf)
{
    sketch::installSketchEditor();
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    ASSERT_NO_FATAL_FAILURE(storeSketchFile("lines.dxf", kStyledLines));
    struct Line
    {
        const char* name;
        bool (*colour)(QColor);
    };
    const Line lines[] = {{"dashed", reddish}, {"dotted", greenish}, {"dash-dot", bluish}};
    const auto expectGaps = [&](const QImage& img, const char* where) {
        ASSERT_FALSE(img.isNull()) << where;
        for (const Line& l : lines)
            EXPECT_GE(gapsAlong(img, l.colour), 8) << l.name << " line in the " << where;
        EXPECT_GE(gapsAround(img, magentaish), 8) << "dashed circle in the " << where;
    };

    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        box->pixmap().save(QString::fromLocal8Bit(shots) + QStringLiteral("/styled-lines-box.png"));
    expectGaps(box->pixmap().toImage(), "sketch box");

    bool opened = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
        opened = true;
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        QApplication::processEvents();
        QWidget* surface = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
        const QImage shown = surface->grab().toImage();
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            shown.save(QString::fromLocal8Bit(shots) + QStringLiteral("/styled-lines-editor.png"));
        expectGaps(shown, "editor");
        // Zoomed in by the wheel on the circle, its dashes are longer than
        // the chords it is drawn with: they still show.
        QRect circle;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (magentaish(QColor(shown.pixel(x, y))))
                    circle |= QRect(x, y, 1, 1);
        ASSERT_FALSE(circle.isEmpty());
        const QPoint at = circle.center();
        const double radius = (circle.width() + circle.height()) / 4.0;
        QWheelEvent wheel(QPointF(at), QPointF(surface->mapToGlobal(at)), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(surface, &wheel);
        const QImage zoomed = surface->grab().toImage();
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            zoomed.save(QString::fromLocal8Bit(shots) + QStringLiteral("/styled-circle-zoomed.png"));
        // Four times as large about its centre: one dash pattern all round,
        // every dash of one length.
        // Its top is cut off: the centre and radius come from its left,
        // right and bottom.
        QRect big;
        for (int y = 0; y < zoomed.height(); ++y)
            for (int x = 0; x < zoomed.width(); ++x)
                if (magentaish(QColor(zoomed.pixel(x, y))))
                    big |= QRect(x, y, 1, 1);
        ASSERT_GT(big.width(), radius * 6) << "the wheel zoomed in";
        const double r4 = big.width() / 2.0;
        const CircleRuns runs =
            runsAround(zoomed, magentaish, QPointF(big.left() + r4, big.bottom() - r4), r4 - 1, 3);
        ASSERT_GE(runs.gaps.size(), 8u) << "dashed circle in the editor, zoomed in";
        ASSERT_FALSE(runs.dashes.empty());
        const auto [shortest, longest] = std::minmax_element(runs.dashes.begin(), runs.dashes.end());
        EXPECT_LE(*longest, *shortest * 3 / 2 + 2) << "the dashes differ in length";
        EXPECT_TRUE(formstest::chooseFromMenuBar(editor, "mnuFileExit"));
    });
    QTest::mouseDClick(box, Qt::LeftButton);
    sketch::sketchEditor().setBuiltInEditor({});
    ASSERT_TRUE(opened) << "the double click opened no editor";

    QRect rect; // the page's only colours are the sketch's
    const QImage page = printedPage(key, "styled", rect, 150);
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        page.save(QString::fromLocal8Bit(shots) + QStringLiteral("/styled-lines-page.png"));
    expectGaps(page, "PDF page");
}

namespace {

// A red ellipse standing on its major axis (100 high, 50 wide) and, beside
// it, the upper half of a blue lying one (100 wide, 25 high): ellipses of
// another CAD program, as a sketch file may hold them.
const char kEllipses[] = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                         "  0\r\nELLIPSE\r\n  8\r\n0\r\n 62\r\n1\r\n"
                         " 10\r\n60\r\n 20\r\n60\r\n 11\r\n0\r\n 21\r\n50\r\n 40\r\n0.5\r\n"
                         " 41\r\n0\r\n 42\r\n6.283185307179586\r\n"
                         "  0\r\nELLIPSE\r\n  8\r\n0\r\n 62\r\n5\r\n"
                         " 10\r\n200\r\n 20\r\n60\r\n 11\r\n50\r\n 21\r\n0\r\n 40\r\n0.5\r\n"
                         " 41\r\n0\r\n 42\r\n3.141592653589793\r\n"
                         "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

QRect boundsOf(const QImage& img, bool (*ofColour)(QColor))
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (ofColour(QColor(img.pixel(x, y))))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

// The sheet's PDF page shows a sketch's ellipses as its sketch box does:
// standing as the file has them, and an elliptic arc only as far as it runs.
TEST_F(SketchProgram, EllipsesPrintAsTheSketchBoxShowsThem)
{
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    ASSERT_NO_FATAL_FAILURE(storeSketchFile("ellipses.dxf", kEllipses));
    const auto expectShapes = [](const QImage& img, const char* where) {
        ASSERT_FALSE(img.isNull()) << where;
        const QRect standing = boundsOf(img, reddish), half = boundsOf(img, bluish);
        ASSERT_GT(standing.height(), 20) << where;
        ASSERT_GT(half.height(), 5) << where;
        EXPECT_NEAR(double(standing.height()) / standing.width(), 2.0, 0.2) << "standing ellipse in the " << where;
        EXPECT_NEAR(double(half.width()) / half.height(), 4.0, 0.5) << "half ellipse in the " << where;
        // The half is the upper one: its bottom at the centre of the
        // standing ellipse, which shares its centre line.
        EXPECT_NEAR(half.bottom(), standing.center().y(), 3) << where;
    };
    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        box->pixmap().save(QString::fromLocal8Bit(shots) + QStringLiteral("/ellipses-box.png"));
    expectShapes(box->pixmap().toImage(), "sketch box");

    QRect rect;
    const QImage page = printedPage(key, "ellipses", rect, 150);
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        page.save(QString::fromLocal8Bit(shots) + QStringLiteral("/ellipses-page.png"));
    expectShapes(page, "PDF page");
}
