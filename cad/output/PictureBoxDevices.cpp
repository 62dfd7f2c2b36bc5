/*
 * Draws lines, shapes, pictures and text on a gdi::PictureBox, which is either the root's box or
 * the printer page handed over for a job. The setters record each attribute in m_state and pass it
 * to the box when there is one and the value is usable; the drawing methods then combine the
 * recorded state with the box's own pens and fills. The two derived classes supply the box, the
 * pen width and the text routine. Because box members are shared, one call can change what a later
 * one draws with.
 */
#include "output/PictureBoxDevices.h"

#include "api/OutputRoot.h"
#include "gdi/Colour.h"
#include "gdi/Picture.h"
#include "gdi/PictureBox.h"
#include "output/mod_OutPutText.h"
#include "store/StoreTypes.h"


#include <cmath>

namespace cadoutput {

namespace {

constexpr double kPi = 3.14159265358979;
const char* const kDefaultFace = "ＭＳ ゴシック";

// The coordinates start at index 1 and index 0 is unused. With six entries, a count of 5 or 10
// gives points 1 to 5; empty vectors make n -1 and give no points.
std::vector<QPoint> pixelPoints(gdi::PictureBox& box, long count, const std::vector<double>& x,
                                const std::vector<double>& y)
{
    std::vector<QPoint> pts;
    const long n = std::min<long>(count, long(std::min(x.size(), y.size())) - 1);
    pts.reserve(std::size_t(std::max(n, 0L)));
    const gdi::PictureBox::PixelScale scale = box.pixelScale();
    for (long i = 1; i <= n; ++i)
        pts.push_back(scale.point(x[std::size_t(i)], y[std::size_t(i)]));
    return pts;
}

} // namespace

void PictureBoxDevice::gsPoint(double x, double y)
{
    if (gdi::PictureBox* b = box())
        b->PSet(x, y);
}

void PictureBoxDevice::gsLine(double xs, double ys, double xe, double ye)
{
    gdi::PictureBox* b = box();
    if (!b)
        return;
    // Without a usable line colour the box's current fore colour draws the line.
    if (linesInLineColour() && gdi::isColour(m_state.lineColor))
        b->Line(xs, ys, xe, ye, m_state.lineColor);
    else
        b->Line(xs, ys, xe, ye);
}

void PictureBoxDevice::gsLinePath(const std::vector<double>& x, const std::vector<double>& y)
{
    gdi::PictureBox* b = box();
    // Exclusive-or pieces cancel where they meet; only a drawing pen strokes
    // the path at once (an arc's hundred pieces are one stroke, not a
    // hundred).
    if (!b || b->DrawMode == 7) {
        AttributeDevice::gsLinePath(x, y);
        return;
    }
    // Unlike the polygon's lists, a path starts at index 0. Entries beyond the shorter vector are
    // ignored.
    const std::size_t n = std::min(x.size(), y.size());
    std::vector<QPoint> pts;
    pts.reserve(n);
    // A zoomed-out arc has many points to a pixel: a point on the pixel of
    // the one before adds no pixel, only a stroke of nothing. Not at the
    // ends: a stroke of nothing there sets the end's own pixel, which a
    // line's end leaves open.
    bool repeatsFirst = false, repeatsLast = false;
    const gdi::PictureBox::PixelScale scale = b->pixelScale();
    for (std::size_t i = 0; i < n; ++i) {
        // Points equal in world coordinates are dropped before the pixel test, so they do not
        // count as a repeated end.
        if (i > 0 && x[i] == x[i - 1] && y[i] == y[i - 1])
            continue;
        const QPoint p = scale.point(x[i], y[i]);
        repeatsLast = !pts.empty() && pts.back() == p;
        if (repeatsLast) {
            // Only a repeat while pts holds one point belongs to the start. Pixels A A B B C C are
            // collected as A B C with both flags set, and the two insertions below make A A B C C.
            repeatsFirst = repeatsFirst || pts.size() == 1;
            continue;
        }
        pts.push_back(p);
    }
    if (repeatsFirst)
        pts.insert(pts.begin(), pts.front());
    if (repeatsLast && pts.size() > 1)
        pts.push_back(pts.back());
    // A path of a single point, or of points that are all equal, draws nothing. Points that differ
    // but share one pixel were doubled above and still draw it.
    if (pts.size() < 2)
        return;
    if (linesInLineColour() && gdi::isColour(m_state.lineColor))
        b->polylinePixels(pts, m_state.lineColor);
    else
        b->polylinePixels(pts);
}

void PictureBoxDevice::gsFillBoxWithLineColor(double xs, double ys, double xe, double ye)
{
    gdi::PictureBox* b = box();
    // With no usable line colour there is nothing to fill with, so the box is left untouched.
    if (!b || !gdi::isColour(m_state.lineColor))
        return;
    b->Box(xs, ys, xe, ye, m_state.lineColor, true);
}

void PictureBoxDevice::gsFillBox(double xs, double ys, double xe, double ye)
{
    gdi::PictureBox* b = box();
    if (!b)
        return;
    // A negative colour is no colour: no ground, only the outline.
    if (gdi::isColour(m_state.paintBackColor))
        b->Box(xs, ys, xe, ye, m_state.paintBackColor, true);
    // The outline comes after the ground, which would otherwise cover it.
    if (gdi::isColour(m_state.lineColor))
        b->Box(xs, ys, xe, ye, m_state.lineColor, false);
}

void PictureBoxDevice::gsFillPolygon(long count, const std::vector<double>& x, const std::vector<double>& y)
{
    gdi::PictureBox* b = box();
    if (!b)
        return;
    // Any number of points: the box takes the whole list.
    const std::vector<QPoint> pts = pixelPoints(*b, count, x, y);
    // Up to three passes over the same pixels: the ground, the pattern over it, then the outline
    // on devices that ask for it. Each of the first two is skipped when its colour is negative,
    // the second also when the style is. The box's fill members stay as the last pass set them.
    if (gdi::isColour(m_state.paintBackColor)) {
        b->FillStyle = 0;
        b->FillColor = m_state.paintBackColor;
        b->polygonPixels(pts);
    }
    if (m_state.paintStyle >= 0 && gdi::isColour(m_state.paintForeColor)) {
        b->FillStyle = int(m_state.paintStyle);
        b->FillColor = m_state.paintForeColor;
        b->polygonPixels(pts);
    }
    if (strokesPolygonOutline())
        b->polylinePixels(pts);
}

void PictureBoxDevice::gsFillCircleWithLineColor(double xc, double yc, double r)
{
    gdi::PictureBox* b = box();
    if (!b || !gdi::isColour(m_state.lineColor))
        return;
    // The circle takes its fill from the box, so style and colour are set first. They stay set
    // afterwards, while m_state keeps the paint attributes.
    b->FillStyle = 0;
    b->FillColor = m_state.lineColor;
    b->Circle(xc, yc, r, m_state.lineColor);
}

// Returns 0 when the picture is drawn or skipped, 7 when it is too large and 481 for other faults.
long PictureBoxDevice::gsPictureFile(const std::string& path, double x, double y, double dblW, double dblH,
                                     double dblAngle, short intMirror)
{
    gdi::PictureBox* b = box();
    if (!b)
        return 0;
    const double W = std::fabs(b->ScaleX(dblW));
    const double H = std::fabs(b->ScaleY(dblH));
    // A picture of nine pixels or fewer on either side is skipped before its file is loaded.
    if (W <= 9 || H <= 9)
        return 0;
    // Finds the upper end of the side that starts at (x, y). At angle 0 the direction is 90
    // degrees, which gives (x, y - dblH), as Y runs downward.
    const double rad = (dblAngle + 90) * kPi / 180;
    const QPointF top = b->toPixels(x + dblH * std::cos(rad), y - dblH * std::sin(rad));
    double left = top.x(), upper = top.y();
    // Mirroring moves the starting corner: with W 100, H 50 and a corner at (200, 150), mode 3
    // gives (100, 200), mode 2 only the shift left and mode 1 only the shift down.
    if (intMirror == 2 || intMirror == 3)
        left -= W;
    if (intMirror == 1 || intMirror == 3)
        upper += H;
    // The sum of the sides is never less than the diagonal, so it covers every angle: sides 30 and
    // 40 reach 70, the diagonal is 50. A picture wholly off the box is thus skipped without
    // loading it.
    const double reach = W + H;
    if (left + reach < 0 || upper + reach < 0 || left - reach > b->pixelWidth() || upper - reach > b->pixelHeight())
        return 0;

    const gdi::LoadedPicture picture = gdi::loadPicture(path);
    if (picture.fault != gdi::PictureFault::None) {
        // A bad picture is reported once, not at every repaint; its box
        // shows where it stands.
        if (m_root && m_reportedPictures.insert(path).second)
            m_root->messages().showMessage(picture.fault == gdi::PictureFault::TooLarge
                                               ? "読み込み画像が大きくて読み込みができません。"
                                               : "読み込み画像が不正で読み込みができません。",
                                           "", 0);
        const double c = std::cos(dblAngle * kPi / 180), s = std::sin(dblAngle * kPi / 180);
        const double ux = dblW * c, uy = -dblW * s;   // along the base, Y downward
        const double vx = -dblH * s, vy = -dblH * c;  // up the side
        // Index 0 is padding and the first corner is repeated to close the outline. At angle 0
        // with sides 40 and 20 the corners are (x, y), (x+40, y), (x+40, y-20) and (x, y-20).
        const std::vector<double> px{0, x, x + ux, x + ux + vx, x + vx, x};
        const std::vector<double> py{0, y, y + uy, y + uy + vy, y + vy, y};
        for (int i = 1; i < 5; ++i)
            b->Line(px[std::size_t(i)], py[std::size_t(i)], px[std::size_t(i + 1)], py[std::size_t(i + 1)]);
        return picture.fault == gdi::PictureFault::TooLarge ? 7 : 481;
    }
    // Angles of up to half a degree either way are drawn as 0.
    gdi::drawPicture(*b, picture, left, upper, W, H, std::fabs(dblAngle) <= 0.5 ? 0 : dblAngle, intMirror);
    return 0;
}

void PictureBoxDevice::gsSetLineStyle(long style)
{
    // The value is remembered even when the box cannot take it, so lineStyle() returns what was
    // asked for while the box keeps its former style.
    m_state.lineStyle = style;
    if (gdi::PictureBox* b = box(); b && style >= 0 && style <= 6)
        b->DrawStyle = int(style);
}

void PictureBoxDevice::gsSetLineWidth(long width)
{
    m_state.lineWidth = width;
    // The device converts the width: on the printer 1 becomes 2 and 2 becomes 6. A result of zero
    // or less leaves the pen as it was.
    const int w = drawWidthOf(width);
    if (gdi::PictureBox* b = box(); b && w > 0)
        b->DrawWidth = w;
}

void PictureBoxDevice::gsSetLineColor(long colour)
{
    m_state.lineColor = colour;
    if (gdi::PictureBox* b = box(); b && gdi::isColour(colour))
        b->ForeColor = colour;
}

void PictureBoxDevice::gsSetPaintStyle(long style)
{
    m_state.paintStyle = style;
    if (gdi::PictureBox* b = box(); b && style >= 0 && style <= 7)
        b->FillStyle = int(style);
}

void PictureBoxDevice::gsSetPaintBackColor(long colour)
{
    // Only remembered, since the box has no separate ground colour; gsFillBox and gsFillPolygon
    // read it when they draw.
    m_state.paintBackColor = colour;
}

void PictureBoxDevice::gsSetPaintForeColor(long colour)
{
    m_state.paintForeColor = colour;
    if (gdi::PictureBox* b = box(); b && gdi::isColour(colour))
        b->FillColor = colour;
}

void PictureBoxDevice::gsSetFontColor(long colour)
{
    m_state.fontColor = colour;
    if (gdi::PictureBox* b = box(); b && gdi::isColour(colour))
        b->ForeColor = colour;
}

void PictureBoxDevice::gsSetFontName(const std::string& name)
{
    m_state.fontName = name;
    gdi::PictureBox* b = box();
    if (!b)
        return;
    // When the box refuses the name, the default face replaces it in both places, so the state
    // agrees with the box. Without a box the name is kept untested.
    if (!b->setFontName(name)) {
        m_state.fontName = kDefaultFace;
        b->setFontName(kDefaultFace);
    }
}

void PictureBoxDevice::gsSetFontBold(short flag)
{
    m_state.fontBold = flag;
    if (gdi::PictureBox* b = box())
        b->Font.bold = flag != 0;
}

void PictureBoxDevice::gsSetFontItalic(short flag)
{
    m_state.fontItalic = flag;
    if (gdi::PictureBox* b = box())
        b->Font.italic = flag != 0;
}

void PictureBoxDevice::gsSetFontStrikethru(short flag)
{
    m_state.fontStrikethru = flag;
    if (gdi::PictureBox* b = box())
        b->Font.strikethru = flag != 0;
}

void PictureBoxDevice::gsSetFontUnderLine(short flag)
{
    m_state.fontUnderLine = flag;
    if (gdi::PictureBox* b = box())
        b->Font.underline = flag != 0;
}

void PictureBoxDevice::gsSetFontSize(short size)
{
    m_state.fontSize = size;
    if (gdi::PictureBox* b = box(); b && size > 0)
        b->Font.size = size;
}

void PictureBoxDevice::gsSetScaleArea(double x1, double y1, double x2, double y2)
{
    gdi::PictureBox* b = box();
    // Equal corners would give a scale with no width or height, so the former scale stays.
    if (!b || x1 == x2 || y1 == y2)
        return;
    b->Scale(x1, y1, x2, y2);
}

gdi::PictureBox* clsOutputPicyureBox::PictureBox()
{
    // The root is asked on each use and nothing is cached, so a changed box is picked up at the
    // next call.
    return m_root ? m_root->PictureBox() : nullptr;
}

void clsOutputPicyureBox::gsCLS()
{
    if (gdi::PictureBox* b = box())
        b->Cls();
}

void clsOutputPicyureBox::gsText(const std::string& text, short intFontSize, double dblX, double dblY,
                                 double dblWidth, double dblHeight, double dblRotate, double dblSlant,
                                 short intMirror)
{
    // The colour is passed from the state, so text does not depend on the fore colour a line may
    // have set.
    if (gdi::PictureBox* b = box())
        mod_OutPutText::gfOutputTextToPictureBox(*b, text, intFontSize, m_state.fontColor, dblX, dblY, dblWidth,
                                                 dblHeight, dblRotate, dblSlant, intMirror);
}

void clsOutputPrinter::gsFillBoxWithLineColor(double xs, double ys, double xe, double ye)
{
    if (gdi::PictureBox* b = box()) {
        // The fill's border gets style 0 and width 1. Neither is put back, so the next line uses
        // them until a setter runs; m_state still holds the earlier values.
        b->DrawStyle = 0;
        b->DrawWidth = 1;
    }
    PictureBoxDevice::gsFillBoxWithLineColor(xs, ys, xe, ye);
}

namespace {

// A corner of the printer's scale: to three decimals where a thousandfold
// still fits a Long, in single precision either way.
double printerScaleValue(double v)
{
    // 12.34567 becomes 12.346. Values at or beyond the limit skip the rounding and only lose
    // precision in the cast to float.
    if (std::fabs(v) < 2147483.647)
        v = std::nearbyint(v * 1000) / 1000;
    return double(float(v));
}

} // namespace

void clsOutputPrinter::gsSetScaleArea(double x1, double y1, double x2, double y2)
{
    // Rounding comes before the base class compares the corners, so 1.0001 and 1.0003 both become
    // 1 and the scale is left unchanged.
    PictureBoxDevice::gsSetScaleArea(printerScaleValue(x1), printerScaleValue(y1), printerScaleValue(x2),
                                     printerScaleValue(y2));
}

void clsOutputPrinter::gsText(const std::string& text, short intFontSize, double dblX, double dblY,
                              double dblWidth, double dblHeight, double dblRotate, double dblSlant, short intMirror)
{
    if (gdi::PictureBox* b = box())
        mod_OutPutText::gfOutputTextToPrinter(*b, text, intFontSize, m_state.fontColor, dblX, dblY, dblWidth,
                                              dblHeight, dblRotate, dblSlant, intMirror);
}

} // namespace cadoutput
