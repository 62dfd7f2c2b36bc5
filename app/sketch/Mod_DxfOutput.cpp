#include "sketch/Mod_DxfOutput.h"

#include "dxf/Arc.h"
#include "dxf/Colour.h"
#include "gdi/Fonts.h"
#include "gdi/PictureBox.h"
#include "report/PageCanvas.h"
#include "report/PageGlyphs.h"
#include "report/TextLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace Mod_DxfOutput {

namespace {

// The reader's own value of pi: its drawings were laid out with it.
constexpr double kPi = 3.14159;
const char kTextFace[] = "ＭＳ 明朝";

struct State
{
    long kind = 0;
    long left = 0, top = 0, right = 1, bottom = 1;
    Extents window{0, 0, 1, 1};
    std::vector<std::string>* log = nullptr;
};

State& state()
{
    static State s;
    return s;
}

bool onBox(const Target& t)
{
    return state().kind == kPictureBox && t.box;
}
bool onCanvas(const Target& t)
{
    return state().kind == kReportCanvas && t.canvas;
}

template <class... Values> void note(const char* what, Values... values)
{
    if (!state().log)
        return;
    std::ostringstream s;
    s << what;
    ((s << ' ' << values), ...);
    state().log->push_back(s.str());
}

double half(double v)
{
    return std::nearbyint(v);
}

// A world point on the canvas, in page twips.
QPointF canvasPoint(double x, double y)
{
    const State& s = state();
    const Extents& w = s.window;
    return {half((x - w.minX) * (s.right - s.left) / (w.maxX - w.minX) + s.left),
            half((y - w.minY) * (s.bottom - s.top) / (w.maxY - w.minY) + s.top)};
}

void canvasChord(report::PageCanvas& c, QPointF a, QPointF b)
{
    c.DrawLine(a.x(), a.y(), b.x(), b.y());
}

QPointF onCircle(double cx, double cy, double r, double degrees)
{
    const double t = degrees * kPi / 180;
    return canvasPoint(cx + r * std::cos(t), cy + r * std::sin(t));
}

// A curve goes to the page as one path, so a dashed or dotted pen runs its
// pattern along the whole curve instead of starting it again at every chord.
void canvasPath(report::PageCanvas& c, const QPolygonF& points)
{
    c.DrawPolygon(points, false);
}

// The points of an ellipse in world units, y already flipped: centre
// (x, y), the end of the major axis relative to the centre as the file gives
// it (y up), the minor axis `ratio` times as long, counter-clockwise in the
// file from parameter `start` to `end` (radians); ends a whole turn apart,
// or equal, give the whole ellipse. At most `step` radians between points.
std::vector<QPointF> ellipsePoints(double x, double y, double ax, double ay, double ratio, double start,
                                   double end, double step)
{
    // The file's parameters are radians of the true pi.
    constexpr double kTurn = 2 * 3.14159265358979323846;
    if (!std::isfinite(start) || !std::isfinite(end)) {
        start = 0;
        end = kTurn;
    }
    start = std::fmod(start, kTurn);
    end = std::fmod(end, kTurn);
    double span = end - start;
    if (span <= 1e-9)
        span += kTurn;
    if (span <= 1e-9)
        span = kTurn;
    const int steps = std::max(2, int(std::ceil(span / step)));
    std::vector<QPointF> points;
    points.reserve(std::size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = start + span * i / steps;
        const double c = std::cos(t), s = std::sin(t);
        // The minor axis is the major one turned a quarter counter-clockwise.
        points.emplace_back(x + ax * c - ratio * ay * s, y - (ay * c + ratio * ax * s));
    }
    return points;
}

void canvasCircle(report::PageCanvas& c, double x, double y, double r)
{
    QPolygonF points;
    for (int a = 0; a <= 360; a += 10)
        points << onCircle(x, y, r, a);
    canvasPath(c, points);
}

// An arc runs counter-clockwise from start to end as the file's angles say,
// however far below zero or past a turn they lie (-60 to -20 is the 40
// degrees below the axis, not their 320-degree complement); ends that meet
// turn the whole circle, as in every other view of the file.
dxf::ArcSweep sweepOf(double start, double end)
{
    return dxf::arcSweep(start, end);
}

// An arc on the picture box.
void boxArc(gdi::PictureBox& box, double x, double y, double r, double start, double end)
{
    const auto [from, span] = sweepOf(start, end);
    if (span == 360) {
        box.Circle(x, y, r);
        return;
    }
    const double a0 = from * kPi / 180;
    const double a1 = (from + span) * kPi / 180;
    const double rx = std::fabs(box.ScaleX(r));
    const double ry = rx;
    const QPointF c = box.toPixels(x, y);
    const int steps = std::max(2, int(std::ceil((a1 - a0) / (kPi / 90))));
    std::vector<QPoint> points;
    points.reserve(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = a0 + (a1 - a0) * i / steps;
        points.emplace_back(int(half(c.x() + rx * std::cos(t))), int(half(c.y() - ry * std::sin(t))));
    }
    box.polylinePixels(points);
}

QColor qColourOf(long rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

gdi::FontSpec textFont()
{
    return gdi::FontSpec{kTextFace, 9};
}

// Font pixel size at which texts are measured and their outlines made: large
// enough that the font engine's rounding does not show.
constexpr double kMeasureEm = 1000;

QFont measuringFont()
{
    return gdi::makeFont(textFont(), kMeasureEm);
}

// The height of the face's capitals per em, as CAD programs size a text:
// a DXF text's height is the height of its capitals ("X" standing on the
// baseline), not of its whole line.
double capitalsPerEm()
{
    static const double ratio = [] {
        QPainterPath x;
        x.addText(QPointF(0, 0), measuringFont(), QStringLiteral("X"));
        const double cap = -x.boundingRect().top();
        return cap > 0 ? cap / kMeasureEm : 0.7;
    }();
    return ratio;
}

// The width factor a caller's text box carries: its width is the text's
// characters times the height, times the factor when the file gives one.
double widthFactorOf(const QString& text, double width, double height)
{
    const double plain = double(text.size()) * height;
    return plain != 0 ? std::fabs(width / plain) : 1;
}

// The text's own advance per em of the face.
double advancePerEm(const QString& text)
{
    static const QFontMetricsF metrics(measuringFont());
    return metrics.horizontalAdvance(text) / kMeasureEm;
}

// A text drawn as CAD programs draw it: its capitals as high as the box,
// standing on the box's bottom side from its left end, stretched by the width
// factor, slanted by the oblique angle (degrees, leaning forward) and turned
// counter-clockwise by the rotation about that corner.
void boxText(gdi::PictureBox& box, const QString& text, double left, double top, double width,
             double height, double rotation, double oblique)
{
    const double capPixels = std::fabs(box.ScaleY(height));
    const double em = capPixels / capitalsPerEm();
    if (!(em > 0) || !std::isfinite(em))
        return;
    const double factor = widthFactorOf(text, width, height);
    // The font engine takes whole pixels: the painter makes up the rest, so
    // small texts keep their size too.
    const int fontPixels = std::max(1, int(std::lround(em)));
    const double scale = em / fontPixels;
    const QPointF origin = box.toPixels(left, top + height);
    // A slant under 10 degrees, or on a text too small to show it, is drawn
    // upright.
    const double ob = half(oblique);
    const bool slanted = std::fabs(ob) >= 10 && em >= 8 * 96.0 / 72.0;
    QPainter& p = box.painter();
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(qColourOf(box.ForeColor));
    p.setFont(gdi::makeFont(textFont(), fontPixels));
    p.translate(origin);
    p.rotate(-half(rotation));
    if (slanted)
        p.shear(-std::tan(ob * 3.14159265358979323846 / 180), 0);
    p.scale(factor * scale, scale);
    p.drawText(QPointF(0, 0), text);
    p.restore();
}

// A glyph outline as polygons to fill, one for each ring with its holes: a
// hole is joined to its ring along the shortest bridge between the two,
// which runs through ink. Rings joined any other way leave their joins as
// hairlines across the letters in a printed or viewed PDF.
QList<QPolygonF> outlinePolygons(const QPainterPath& path)
{
    QList<QPolygonF> rings;
    for (QPolygonF ring : path.toSubpathPolygons()) {
        if (ring.size() > 1 && ring.front() == ring.back())
            ring.removeLast();
        if (ring.size() >= 3)
            rings << ring;
    }
    // Depth: how many rings a ring lies in (glyph rings never cross).
    std::vector<int> depth(std::size_t(rings.size()), 0);
    for (int i = 0; i < rings.size(); ++i)
        for (int j = 0; j < rings.size(); ++j)
            if (i != j && rings[j].containsPoint(rings[i].front(), Qt::OddEvenFill))
                ++depth[std::size_t(i)];
    QList<QPolygonF> out;
    for (int i = 0; i < rings.size(); ++i) {
        if (depth[std::size_t(i)] % 2)
            continue;
        QPolygonF poly = rings[i];
        for (int h = 0; h < rings.size(); ++h) {
            if (depth[std::size_t(h)] != depth[std::size_t(i)] + 1 ||
                !rings[i].containsPoint(rings[h].front(), Qt::OddEvenFill))
                continue;
            const QPolygonF& hole = rings[h];
            qsizetype bestP = 0, bestH = 0;
            double best = 1e300;
            for (qsizetype a = 0; a < poly.size(); ++a)
                for (qsizetype b = 0; b < hole.size(); ++b) {
                    const QPointF d = poly[a] - hole[b];
                    const double dd = d.x() * d.x() + d.y() * d.y();
                    if (dd < best) {
                        best = dd;
                        bestP = a;
                        bestH = b;
                    }
                }
            QPolygonF joined;
            joined.reserve(poly.size() + hole.size() + 2);
            for (qsizetype a = 0; a <= bestP; ++a)
                joined << poly[a];
            for (qsizetype b = 0; b <= hole.size(); ++b)
                joined << hole[(bestH + b) % hole.size()];
            for (qsizetype a = bestP; a < poly.size(); ++a)
                joined << poly[a];
            poly = joined;
        }
        poly << poly.front();
        out << poly;
    }
    return out;
}

// The same on the page: a text of the face at a size whose capitals are the
// height; a text stretched by its width factor, or holding a character the
// page's code page lacks, goes as its glyphs' outlines, which a page text
// cannot carry. A text is wider than the room the drawing
// was fitted with (a full-width character is wider than it is high), so it is
// cut at the sketch's rectangle, as the picture box cuts it at its edges,
// rather than print over the fields beside it.
void canvasText(report::PageCanvas& c, const QString& text, double left, double top, double width,
                double height, double rotation)
{
    if (!c.isValid())
        return;
    const State& s = state();
    const Extents& w = s.window;
    const double twipsPerUnitY = std::fabs(double(s.bottom - s.top) / (w.maxY - w.minY));
    const double em = std::fabs(height) * twipsPerUnitY / capitalsPerEm();
    if (!(em > 0) || !std::isfinite(em))
        return;
    const double factor = widthFactorOf(text, width, height);
    const QPointF origin = canvasPoint(left, top + height);
    const double angle = half(rotation);
    const QRectF room(QPointF(s.left, s.top), QPointF(s.right, s.bottom));
    report::FontSpec font;
    font.name = QString::fromUtf8(kTextFace);
    font.size = em / report::kTwipsPerPoint;
    // A page text is written in the code page: a sign it lacks (the
    // diameter sign of "%%c") goes as outlines, so the paper shows it.
    const bool pageCarries = !report::lacksCodePage(text);
    if (std::fabs(factor - 1) < 0.005 && pageCarries) {
        report::TextOp op;
        op.origin = origin;
        op.text = text;
        op.font = font;
        op.color = c.ForeColor;
        op.angle = angle;
        op.width = report::textWidth(text, font);
        op.clip = room;
        c.ops()->emplace_back(std::move(op));
        return;
    }
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, 0), measuringFont(), text);
    QTransform t;
    t.translate(origin.x(), origin.y());
    t.rotate(-angle);
    t.scale(factor * em / kMeasureEm, em / kMeasureEm);
    for (const QPolygonF& polygon : outlinePolygons(t.map(glyphs))) {
        report::PolygonOp op;
        op.points = polygon;
        op.pen.style = report::LineStyle::Transparent;
        op.fill = c.ForeColor;
        op.closed = true;
        op.evenOdd = true;
        op.clip = room;
        c.ops()->emplace_back(std::move(op));
    }
}

} // namespace

void Extents::widen(double x, double y)
{
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

void gsOutSetKind(long kind)
{
    state().kind = kind;
}

long outKind()
{
    return state().kind;
}

void gsOutSetRect(long left, long top, long right, long bottom)
{
    State& s = state();
    s.left = left;
    s.top = top;
    s.right = right;
    s.bottom = bottom;
}

void gsOutPrepare(const Target& target)
{
    if (onBox(target))
        target.box->Cls();
}

void msFitDrawing(const Target& target, const Extents& e)
{
    const State& s = state();
    double w = e.maxX - e.minX;
    double h = e.maxY - e.minY;
    if (w == 0)
        w = 1;
    if (h == 0)
        h = 1;
    const double cx = e.minX + w / 2;
    const double cy = e.minY + h / 2;
    w *= 1.2;
    h *= 1.2;
    const double span = double(s.right - s.left);
    const double r = span != 0 ? double(s.bottom - s.top) / span : 1.0;
    if (r > 0 && h / w > r)
        w = h / r;
    else
        h = w * r;
    if (h == 0)
        h = w;
    gsOutSetWorld(target, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
}

void gsOutSetWorld(const Target& target, double minX, double minY, double maxX, double maxY)
{
    state().window = Extents{minX, minY, maxX, maxY};
    note("World", minX, minY, maxX, maxY);
    if (onBox(target)) {
        target.box->Scale(minX, minY, maxX, maxY);
        target.box->CurrentX = 0;
        target.box->CurrentY = 0;
    }
}

Extents world()
{
    return state().window;
}

double gfOutFlipY(double y)
{
    const Extents& w = state().window;
    return w.minY + w.maxY - y;
}

void gsOutPoint(const Target& target, double x, double y)
{
    note("Point", x, y);
    if (onBox(target))
        target.box->PSet(x, y);
}

void gsOutLine(const Target& target, double x1, double y1, double x2, double y2)
{
    note("Line", x1, y1, x2, y2);
    if (onBox(target))
        target.box->Line(x1, y1, x2, y2);
    else if (onCanvas(target))
        canvasChord(*target.canvas, canvasPoint(x1, y1), canvasPoint(x2, y2));
}

void gsOutCircle(const Target& target, double x, double y, double r)
{
    note("Circle", x, y, r);
    if (onBox(target))
        target.box->Circle(x, y, r);
    else if (onCanvas(target))
        canvasCircle(*target.canvas, x, y, r);
}

void gsOutArc(const Target& target, double x, double y, double r, double start, double end)
{
    start = normalisedAngle(start);
    end = normalisedAngle(end);
    note("Arc", x, y, r, start, end);
    if (onBox(target)) {
        boxArc(*target.box, x, y, r, start, end);
    } else if (onCanvas(target)) {
        // Mirrored, because the canvas y grows downwards.
        const auto [from, span] = sweepOf(start, end);
        double angle = 360 - from - span;
        const double last = angle + span;
        QPolygonF points{onCircle(x, y, r, angle)};
        while (angle < last) {
            angle = std::min(angle + 2, last);
            points << onCircle(x, y, r, angle);
        }
        canvasPath(*target.canvas, points);
    }
}

void gsOutEllipse(const Target& target, double x, double y, double axisX, double axisY, double ratio,
                  double start, double end)
{
    note("Ellipse", x, y, axisX, axisY, ratio, start, end);
    if (!(ratio > 0) || !std::isfinite(ratio) || !std::isfinite(axisX) || !std::isfinite(axisY))
        return;
    // Turned as the major axis lies and only the part between its ends: on
    // the page as on the box.
    if (onBox(target)) {
        std::vector<QPoint> pixels;
        for (const QPointF& p : ellipsePoints(x, y, axisX, axisY, ratio, start, end, kPi / 90)) {
            const QPointF d = target.box->toPixels(p.x(), p.y());
            pixels.emplace_back(int(half(d.x())), int(half(d.y())));
        }
        target.box->polylinePixels(pixels);
    } else if (onCanvas(target)) {
        QPolygonF points;
        for (const QPointF& p : ellipsePoints(x, y, axisX, axisY, ratio, start, end, kPi / 36))
            points << canvasPoint(p.x(), p.y());
        canvasPath(*target.canvas, points);
    }
}

void gsOutText(const Target& target, const std::string& text, double left, double top,
               double width, double height, double rotation, double oblique,
               const std::string& /*style: always the one face*/)
{
    note("Text", text, left, top, width, height, rotation, oblique);
    if (width == 0 || height == 0)
        return;
    const QString t = QString::fromStdString(text);
    if (onBox(target))
        boxText(*target.box, t, left, top, width, height, rotation, oblique);
    else if (onCanvas(target))
        canvasText(*target.canvas, t, left, top, width, height, rotation);
}

double gfOutTextWidth(const std::string& text, double height)
{
    return advancePerEm(QString::fromStdString(text)) * std::fabs(height) / capitalsPerEm();
}

void gsOutFilled(const Target& target, const std::vector<double>& x, const std::vector<double>& y)
{
    note("Filled", x.size());
    const std::size_t n = std::min(x.size(), y.size());
    if (onBox(target)) {
        gdi::PictureBox& box = *target.box;
        std::vector<QPoint> points;
        for (std::size_t i = 0; i < n; ++i)
            points.push_back(box.toPixelPoint(x[i], y[i]));
        const long fillColour = box.FillColor;
        const int fillStyle = box.FillStyle;
        box.FillColor = box.ForeColor;
        box.FillStyle = 0;
        box.polygonPixels(points);
        box.FillColor = fillColour;
        box.FillStyle = fillStyle;
    } else if (onCanvas(target)) {
        report::PageCanvas& c = *target.canvas;
        QPolygonF points;
        for (std::size_t i = 0; i < n; ++i)
            points << canvasPoint(x[i], y[i]);
        const QColor back = c.BackColor;
        const bool fill = c.FillShapes;
        c.BackColor = c.ForeColor;
        c.FillShapes = true;
        c.DrawPolygon(points, true);
        c.BackColor = back;
        c.FillShapes = fill;
    }
}

void gsOutSolidStyle(const Target& target)
{
    gsOutLineStyle(target, 0, 1);
}

void gsOutLineStyle(const Target& target, int pictureCode, int canvasCode)
{
    note("Style", pictureCode, canvasCode);
    if (onBox(target))
        target.box->DrawStyle = pictureCode;
    else if (onCanvas(target))
        target.canvas->PenStyle = canvasCode;
}

void gsOutColour(const Target& target, int colourNumber)
{
    gsOutRgb(target, gfOutColour(colourNumber));
}

void gsOutRgb(const Target& target, long rgb)
{
    note("Colour", rgb);
    if (onBox(target))
        target.box->ForeColor = rgb;
    else if (onCanvas(target))
        target.canvas->ForeColor = qColourOf(rgb);
}

void gsOutLineWidth(const Target& target, int code)
{
    if (onBox(target))
        target.box->DrawWidth = code;
    else if (onCanvas(target))
        target.canvas->PenWidth = code;
}

int gfOutWidthCode(double value)
{
    if (value > 2)
        return 4;
    if (value > 1)
        return 2;
    return 1;
}

long gfOutColour(int colourNumber)
{
    const int n = std::clamp(colourNumber, -32768, 32767);
    return dxf::gfGetDXFColor(static_cast<std::int16_t>(n));
}

long gfAciToRgb(int colourNumber)
{
    return dxf::gfAciToRgb(colourNumber);
}

double normalisedAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    if (degrees > 360) {
        const double r = std::fmod(degrees, 360);
        return r == 0 ? 360 : r;
    }
    if (degrees < -360) {
        return std::fmod(degrees, 360);
    }
    return degrees;
}

void setLog(std::vector<std::string>* log)
{
    state().log = log;
}

} // namespace Mod_DxfOutput
