/*
 * Places a label at the centroid of a triangle, on a picture box or a report page. The centroid
 * comes from crossing the medians, whose midpoints rest on lengths rounded to 7 decimals. The text
 * offset or box size is then worked out from the screen measures, which setScreen can override for
 * every later call until it is given null.
 */
#include "sheets/area/mod_DrawText.h"

#include "forms/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>

namespace mod_DrawText {

namespace {

std::optional<ScreenMetrics>& injected()
{
    static std::optional<ScreenMetrics> m;
    return m;
}

} // namespace

ScreenMetrics screen()
{
    if (injected())
        return *injected();
    ScreenMetrics m;
    m.twipsPerPixelX = forms::TwipsPerPixelX;
    m.twipsPerPixelY = forms::TwipsPerPixelY;
    // This size stands when there is no GUI application or primary screen; at 15 twips per pixel
    // it makes 15360 by 11520 twips.
    QSize size(1024, 768);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen())
            size = s->size();
    m.widthTwips = size.width() * m.twipsPerPixelX;
    m.heightTwips = size.height() * m.twipsPerPixelY;
    return m;
}

void setScreen(const ScreenMetrics* metrics)
{
    if (metrics)
        injected() = *metrics;
    else
        injected().reset();
}

double round7(double v)
{
    return std::nearbyint(v * 1e7) / 1e7;
}

// The squares are rounded as well, so very close points count as one: 0.0002 apart squares to
// 0.00000004, which rounds to 0.
double mfLength(const Point& p, const Point& q)
{
    return round7(std::sqrt(round7((q.x - p.x) * (q.x - p.x)) + round7((q.y - p.y) * (q.y - p.y))));
}

Point mfHalfPoint(const Point& p, const Point& q)
{
    const double d = mfLength(p, q);
    if (d == 0)
        return p;
    const double m = round7(d / 2);
    if (m == 0)
        return p;
    const double t = m / d;
    return {round7((q.x - p.x) * t + p.x), round7(p.y + t * (q.y - p.y))};
}

Point mfCrossPoint(const Point& p1, const Point& p2, const Point& p3, const Point& p4, int* code,
                   bool* parallel)
{
    const double d1x = p2.x - p1.x, d1y = p2.y - p1.y;
    const double d2x = p4.x - p3.x, d2y = p4.y - p3.y;
    const double ex = p3.x - p1.x, ey = p3.y - p1.y;
    // Solves p1 + t * d1 = p3 + u * d2. For (0,0)-(2,2) and (0,2)-(2,0), det is 8 and t = u = 0.5,
    // so the crossing is (1,1) with code 1.
    const double det = d1y * d2x - d1x * d2y;
    if (det == 0) {
        if (code)
            *code = 0;
        if (parallel)
            *parallel = true;
        return p1;
    }
    const double t = (d2x * ey - d2y * ex) / det;
    const double u = (d1x * ey - d1y * ex) / det;
    if (code)
        *code = (t >= 0 && t <= 1) ? 1 : (u >= 0 && u <= 1) ? -1 : 0;
    if (parallel)
        *parallel = false;
    return {p1.x + t * d1x, p1.y + t * d1y};
}

// When all three pairs of medians count as parallel, the crossings fall back to a, b and c, so the
// result is still their mean.
Point centroid(const Point& a, const Point& b, const Point& c)
{
    const Point ma = mfHalfPoint(b, c), mb = mfHalfPoint(c, a), mc = mfHalfPoint(a, b);
    const Point p1 = mfCrossPoint(a, ma, b, mb);
    const Point p2 = mfCrossPoint(b, mb, c, mc);
    const Point p3 = mfCrossPoint(c, mc, a, ma);
    return {(p1.x + p2.x + p3.x) / 3, (p1.y + p2.y + p3.y) / 3};
}

// A perimeter of 1215 twips at 15 twips per pixel gives 1215 / 9 / 15 = 9 points.
double reportFontSize(double perimeterTwips)
{
    return std::clamp(perimeterTwips / 9 / screen().twipsPerPixelX, 7.0, 10.0);
}

void gsDrawFitText(area::NetCanvas& canvas, const Point& a, const Point& b, const Point& c,
                   const std::string& text, double w, double h, long kind)
{
    const Point centre = centroid(a, b, c);
    const ScreenMetrics s = screen();
    if (kind == 1) {
        // Screen twips per user unit, averaged over both directions; dividing by it turns the
        // 120-twip offsets into the box's own scale. Characters are counted after decoding, not as
        // UTF-8 bytes.
        const double k =
            (s.widthTwips / canvas.ScaleWidth() + s.heightTwips / canvas.ScaleHeight()) / 2;
        const double chars = QString::fromStdString(text).trimmed().size();
        canvas.setFontSize(w);
        canvas.setCurrent(centre.x - chars * 120 / k, centre.y - 120 / k);
        canvas.Print(text);
        return;
    }
    canvas.setFontSize(reportFontSize(mfLength(a, b) + mfLength(b, c) + mfLength(c, a)));
    // Here w and h are pixels, while the page and the corners passed in are in twips.
    const double width = s.twipsPerPixelX * w;
    const double height = s.twipsPerPixelY * h;
    canvas.DrawText(text, centre.x - width / 3, centre.y - height / 3, width, height);
}

} // namespace mod_DrawText
