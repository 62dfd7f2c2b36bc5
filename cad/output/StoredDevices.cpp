/*
 * Turns drawing calls into metafile records, calls of a PDF writer or lines of text in a list,
 * with one class for each. The metafile class reads m_state at each drawing and makes its pens and
 * brushes from it, while the PDF class passes a setting on to its writer at once and keeps a copy
 * to decide how to fill. Boxes and discs become polygons and go through gsFillPolygon of their
 * class. Point arrays count from 1 with element 0 unused, and a negative colour means none. A PDF
 * page start clears the stored settings, so a page's colours and styles are set after it.
 */
#include "output/StoredDevices.h"

#include "api/OutputRoot.h"
#include "clsPDF.h"
#include "gdi/EmfWriter.h"
#include "gdi/Fonts.h"
#include "gdi/PictureBox.h"
#include "gdi/TextDC.h"
#include "output/mod_OutPutText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace cadoutput {

namespace {

constexpr double kPi = 3.14159265358979;

// Rounds in the current rounding mode, by default halves to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
std::int32_t roundLong(double v)
{
    return std::int32_t(std::nearbyint(v));
}

// Any negative value stands for no colour; the drawing methods skip or change their work on it.
bool isColour(long c)
{
    return c >= 0;
}

// Hatch lines of a PDF page: eight pixels of a screen apart, in points.
constexpr double kHatchSpacing = 6;

} // namespace

// Cuts the polygon in points 1 to count into hatch lines, spacing apart, and returns the pieces
// inside it. The polygon is closed from its last point to its first, so a repeated first point at
// the end does no harm: an edge of no length is never cut. Spacing has to be positive for the
// lines to advance.
std::vector<HatchSegment> hatchSegments(long count, const std::vector<double>& x, const std::vector<double>& y,
                                        int style, double spacing)
{
    std::vector<HatchSegment> out;
    std::vector<double> angles;
    // Two angles make a crossed hatch, each cut on its own below. Styles outside 2 to 7, solid and
    // hollow among them, have no lines and give an empty result.
    switch (style) {
    case 2: angles = {0}; break;
    case 3: angles = {90}; break;
    case 4: angles = {45}; break;
    case 5: angles = {135}; break;
    case 6: angles = {0, 90}; break;
    case 7: angles = {45, 135}; break;
    default: return out;
    }
    for (double angle : angles) {
        // Turn the polygon so the hatch runs along X, cut it with lines of
        // constant Y (even-odd), and turn the pieces back.
        const double a = angle * kPi / 180, c = std::cos(a), s = std::sin(a);
        std::vector<double> u, v;
        for (long i = 1; i <= count; ++i) {
            u.push_back(x[std::size_t(i)] * c + y[std::size_t(i)] * s);
            v.push_back(-x[std::size_t(i)] * s + y[std::size_t(i)] * c);
        }
        if (u.empty())
            continue;
        const double vmin = *std::min_element(v.begin(), v.end()), vmax = *std::max_element(v.begin(), v.end());
        // Lines start at a multiple of the spacing, not at the polygon's edge, so the hatches of
        // neighbouring polygons meet. With vmin 10, vmax 25 and spacing 6 they lie at 12, 18 and
        // 24.
        for (double line = std::ceil(vmin / spacing) * spacing; line <= vmax; line += spacing) {
            std::vector<double> cuts;
            for (std::size_t i = 0; i < u.size(); ++i) {
                const std::size_t j = (i + 1) % u.size();
                if ((v[i] <= line) != (v[j] <= line))
                    cuts.push_back(u[i] + (line - v[i]) * (u[j] - u[i]) / (v[j] - v[i]));
            }
            std::sort(cuts.begin(), cuts.end());
            // Sorted cuts pair up as entry and exit: with four cuts the pieces are 0 to 1 and 2 to
            // 3, and the gap between them is a hole or a notch.
            for (std::size_t k = 0; k + 1 < cuts.size(); k += 2)
                out.push_back({cuts[k] * c - line * s, cuts[k] * s + line * c, cuts[k + 1] * c - line * s,
                               cuts[k + 1] * s + line * c});
        }
    }
    return out;
}

// Converts the centre 0 and the point r along X, and takes their distance, so any shift of the
// origin drops out: with a scale of 2 and a shift of 30, a radius of 5 gives 40 - 30 = 10. Only
// the X scale counts. Without a root the radius is taken as device units already.
double StoringDevice::radiusOnDevice(double r) const
{
    if (!m_root)
        return r;
    cadapi::ConvertService& c = m_root->convert();
    double x0 = 0, y0 = 0, x1 = r, y1 = 0;
    c.gsWoldToDevice(x0, y0);
    c.gsWoldToDevice(x1, y1);
    return std::fabs(x1 - x0);
}

// Fills x and y with a polygon of 72 corners, 5 degrees apart, in elements 1 to 73; the callers
// pass size() - 1 as the count.
void discPolygon(double xc, double yc, double r, std::vector<double>& x, std::vector<double>& y)
{
    constexpr int n = 72;
    x.assign(n + 2, 0);
    y.assign(n + 2, 0);
    for (int i = 0; i <= n; ++i) {
        // The remainder brings the last point back to angle 0, so it equals the first exactly and
        // not just to rounding.
        const double a = 2 * kPi * (i % n) / n;
        x[std::size_t(i + 1)] = xc + r * std::cos(a);
        y[std::size_t(i + 1)] = yc + r * std::sin(a);
    }
}

// Metafile device context ----------------------------------------------------

void clsOutputDC::gsPoint(double x, double y)
{
    // A GDI line leaves out its end point, so one of no length would draw nothing; the step of one
    // unit makes the point visible.
    gsLine(x, y, x + 1, y + 1);
}

void clsOutputDC::gsLine(double xs, double ys, double xe, double ye)
{
    if (!m_hdc || !isColour(m_state.lineColor))
        return;
    // GDI knows pen styles 0 to 4 as solid to dash-dot-dot; any other value is drawn solid.
    const std::uint32_t style = m_state.lineStyle >= 0 && m_state.lineStyle <= 4 ? std::uint32_t(m_state.lineStyle) : 0;
    const std::uint32_t pen = m_hdc->createPen(style, std::int32_t(m_state.lineWidth * 50),
                                               std::uint32_t(m_state.lineColor));
    m_hdc->selectObject(pen);
    m_hdc->moveTo(roundLong(xs), roundLong(ys));
    m_hdc->lineTo(roundLong(xe), roundLong(ye));
    // A GDI object must not be deleted while it is selected, so the stock pen takes its place
    // first. The brushes below follow the same order.
    m_hdc->selectStock(gdi::EmfWriter::kBlackPen);
    m_hdc->deleteObject(pen);
}

void clsOutputDC::gsFillPolygon(long count, const std::vector<double>& x, const std::vector<double>& y)
{
    if (!m_hdc)
        return;
    std::vector<gdi::EmfPoint> pts;
    // Element 0 is no point, so an array of 6 holds at most 5 of them. The count is cut to the
    // shorter array; empty arrays give -1 and so no points.
    const long n = std::min<long>(count, long(std::min(x.size(), y.size())) - 1);
    for (long i = 1; i <= n; ++i)
        pts.push_back({roundLong(x[std::size_t(i)]), roundLong(y[std::size_t(i)])});
    if (pts.empty())
        return;
    // The polygon call also draws the edge with the pen selected at the time, which is why the
    // disc below selects the null pen before it fills.
    auto pass = [&](std::uint32_t style, long colour, std::uint32_t hatch) {
        const std::uint32_t brush = m_hdc->createBrush(style, std::uint32_t(colour), hatch);
        m_hdc->selectObject(brush);
        m_hdc->polygon(pts);
        m_hdc->selectStock(gdi::EmfWriter::kWhiteBrush);
        m_hdc->deleteObject(brush);
    };
    // The ground goes first, as the second pass lays the solid or hatched fore colour over it. A
    // negative paint style leaves out the second pass.
    if (isColour(m_state.paintBackColor))
        pass(0, m_state.paintBackColor, 0);
    if (m_state.paintStyle >= 0 && isColour(m_state.paintForeColor)) {
        const long s = m_state.paintStyle;
        // Maps the paint style to a GDI brush: 0 is solid, 1 hollow and the rest hatched, with the
        // hatch numbers counted from 0. Style 4 thus becomes brush style 2 with hatch 2.
        pass(s == 0 ? 0 : s == 1 ? 1 : 2, m_state.paintForeColor, s >= 2 ? std::uint32_t(s - 2) : 0);
    }
}

void clsOutputDC::gsFillBox(double xs, double ys, double xe, double ye)
{
    gsFillPolygon(5, {0, xs, xe, xe, xs, xs}, {0, ys, ys, ye, ye, ys});
}

// Both paint colours are set to the line colour for the one call and then put back, so the box
// comes out in one colour even under a hatched style. With no line colour neither pass draws.
void clsOutputDC::gsFillBoxWithLineColor(double xs, double ys, double xe, double ye)
{
    const long fore = m_state.paintForeColor, back = m_state.paintBackColor;
    m_state.paintForeColor = m_state.paintBackColor = m_state.lineColor;
    gsFillBox(xs, ys, xe, ye);
    m_state.paintForeColor = fore;
    m_state.paintBackColor = back;
}

void clsOutputDC::gsFillCircleWithLineColor(double xc, double yc, double r)
{
    // Discs (dimension dots, filled circles) are polygons, so they appear
    // in the metafile as they do on the screen.
    if (!m_hdc || !isColour(m_state.lineColor))
        return;
    std::vector<double> x, y;
    discPolygon(xc, yc, radiusOnDevice(r), x, y);
    const long fore = m_state.paintForeColor, back = m_state.paintBackColor, style = m_state.paintStyle;
    m_state.paintForeColor = m_state.paintBackColor = m_state.lineColor;
    m_state.paintStyle = -1; // the ground alone
    // Without this each disc would get a black edge. The black pen is put back afterwards, as
    // gsLine leaves it too.
    m_hdc->selectStock(gdi::EmfWriter::kNullPen);
    gsFillPolygon(long(x.size()) - 1, x, y);
    m_hdc->selectStock(gdi::EmfWriter::kBlackPen);
    m_state.paintForeColor = fore;
    m_state.paintBackColor = back;
    m_state.paintStyle = style;
}

void clsOutputDC::gsText(const std::string& text, short intFontSize, double dblX, double dblY, double dblWidth,
                         double dblHeight, double dblRotate, double dblSlant, short intMirror)
{
    if (!m_hdc)
        return;
    gdi::FontSpec font;
    font.name = m_state.fontName;
    // An empty or unknown face falls back to the font of the picture box, and without a root or
    // box to a fixed face.
    if (font.name.empty() || !gdi::isKnownFace(font.name)) {
        gdi::PictureBox* box = m_root ? m_root->PictureBox() : nullptr;
        font.name = box ? box->Font.name : "ＭＳ ゴシック";
    }
    font.bold = m_state.fontBold != 0;
    font.italic = m_state.fontItalic != 0;
    font.underline = m_state.fontUnderLine != 0;
    font.strikethru = m_state.fontStrikethru != 0;
    gdi::EmfTextDC dc(*m_hdc, font);
    mod_OutPutText::gfOutputTextToDC(dc, text, intFontSize, m_state.fontColor, dblX, dblY, dblWidth, dblHeight,
                                     dblRotate, dblSlant, intMirror);
}

// PDF page --------------------------------------------------------------------

clsOutputPDF::clsOutputPDF() : StoringDevice("clsOutputPDF"), m_writer(std::make_unique<clsPDF>()) {}

// Defined here, where clsPDF is a complete type, as deleting it through a unique_ptr needs.
clsOutputPDF::~clsOutputPDF() = default;

// Like the other calls for the document and its pages, this hands back the writer's own result, or
// -1 when there is no writer.
long clsOutputPDF::gfPdfOpen(const std::string& strFileName)
{
    if (!m_writer)
        return -1;
    std::string name = strFileName;
    return m_writer->gfPDFOpen(name, false);
}

long clsOutputPDF::gfPdfClose()
{
    return m_writer ? m_writer->gfPDFClose() : -1;
}

long clsOutputPDF::gfPdfCancel()
{
    return m_writer ? m_writer->gfPDFCancel() : -1;
}

// Gives the writer the viewport's corners as the page area; without a root they stay 0. Settings
// made before this call are lost from m_state.
long clsOutputPDF::gfStartPage()
{
    if (!m_writer)
        return -1;
    long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (m_root)
        m_root->convert().gsGetViewPort(x1, y1, x2, y2);
    const long result = m_writer->gfCurrentStartPage(std::int32_t(x1), std::int32_t(y1), std::int32_t(x2),
                                                     std::int32_t(y2));
    // The writer starts every page with its own drawing state; ours goes
    // with it again.
    m_state = DeviceState{};
    return result;
}

long clsOutputPDF::gfEndPage()
{
    return m_writer ? m_writer->gfCurrentEndPage() : -1;
}

// Only the ends are sent, as the setters have already given the writer its line style, width and
// colour. A missing colour never reached it, so without the test the line would take the earlier
// one.
void clsOutputPDF::gsLine(double xs, double ys, double xe, double ye)
{
    if (m_writer && isColour(m_state.lineColor))
        m_writer->gsSetLine(roundLong(xs), roundLong(ys), roundLong(xe), roundLong(ye));
}

void clsOutputPDF::gsFillPolygon(long count, const std::vector<double>& x, const std::vector<double>& y)
{
    if (!m_writer)
        return;
    const long n = std::min<long>(count, long(std::min(x.size(), y.size())) - 1);
    if (n < 1)
        return;
    // The writer's arrays count from 1 as well, hence the extra element in front.
    std::vector<std::int32_t> lx(std::size_t(n) + 1, 0), ly(std::size_t(n) + 1, 0);
    for (long i = 1; i <= n; ++i) {
        lx[std::size_t(i)] = roundLong(x[std::size_t(i)]);
        ly[std::size_t(i)] = roundLong(y[std::size_t(i)]);
    }
    // Without a fill colour, or hollow, the writer would fill with the
    // colour it had before: only the outline is drawn then.
    if (!isColour(m_state.paintForeColor) || m_state.paintStyle == 1) {
        // The first point is added again to close the outline: a triangle goes out as 4 points, in
        // elements 1 to 4.
        lx.push_back(lx[1]);
        ly.push_back(ly[1]);
        m_writer->gsSetPolyLine(std::int32_t(n + 1), lx, ly);
        return;
    }
    if (m_state.paintStyle >= 2 && m_state.paintStyle <= 7) {
        // The writer has no hatched fills: the ground in the back colour,
        // then the hatch lines in the fore colour, as the screen shows them.
        if (isColour(m_state.paintBackColor)) {
            // The writer has one paint colour, so it is lent to the ground and returned to the
            // fore colour for the fills that follow.
            m_writer->gsSetPaintColor(std::int32_t(m_state.paintBackColor));
            m_writer->gsSetPolygon(std::int32_t(n), lx, ly);
            m_writer->gsSetPaintColor(std::int32_t(m_state.paintForeColor));
        }
        // Hatch lines are drawn with the writer's line settings: solid, in the fore colour and at
        // the current width. Style and colour are restored from m_state afterwards, or the next
        // gsLine would look like the hatch.
        m_writer->gsSetLineColor(std::int32_t(m_state.paintForeColor));
        m_writer->gsSetLineType(0);
        for (const HatchSegment& h : hatchSegments(n, x, y, int(m_state.paintStyle), kHatchSpacing))
            m_writer->gsSetLine(roundLong(h.x1), roundLong(h.y1), roundLong(h.x2), roundLong(h.y2));
        m_writer->gsSetLineType(std::int32_t(m_state.lineStyle));
        if (isColour(m_state.lineColor))
            m_writer->gsSetLineColor(std::int32_t(m_state.lineColor));
        return;
    }
    m_writer->gsSetPolygon(std::int32_t(n), lx, ly);
}

void clsOutputPDF::gsFillBox(double xs, double ys, double xe, double ye)
{
    gsFillPolygon(5, {0, xs, xe, xe, xs, xs}, {0, ys, ys, ye, ye, ys});
}

void clsOutputPDF::gsFillBoxWithLineColor(double xs, double ys, double xe, double ye)
{
    if (!m_writer || !isColour(m_state.lineColor))
        return;
    const long fore = m_state.paintForeColor;
    m_writer->gsSetPaintColor(std::int32_t(m_state.lineColor));
    gsFillBox(xs, ys, xe, ye);
    // The writer's paint colour was changed without touching m_state, so the stored fore colour is
    // sent again for later fills.
    if (isColour(fore))
        m_writer->gsSetPaintColor(std::int32_t(fore));
}

void clsOutputPDF::gsFillCircleWithLineColor(double xc, double yc, double r)
{
    // Discs are polygons in the line colour, so dimension dots appear.
    if (!m_writer || !isColour(m_state.lineColor))
        return;
    std::vector<double> x, y;
    discPolygon(xc, yc, radiusOnDevice(r), x, y);
    const long fore = m_state.paintForeColor;
    m_writer->gsSetPaintColor(std::int32_t(m_state.lineColor));
    gsFillPolygon(long(x.size()) - 1, x, y);
    if (isColour(fore))
        m_writer->gsSetPaintColor(std::int32_t(fore));
}

// The font size also carries codes: its hundreds choose the arrangement, and what is left the
// type. For -101, a is 1 and f is -1, giving arrangement 1 and type 2; for -200, f is 0, giving
// arrangement 2 and type 1; a plain 12 gives arrangement 0 and type 0. Slant and mirror are not
// passed on.
void clsOutputPDF::gsText(const std::string& text, short intFontSize, double dblX, double dblY, double dblWidth,
                          double dblHeight, double dblRotate, double, short)
{
    if (!m_writer)
        return;
    const int c = intFontSize;
    const int a = std::abs(c) / 100;
    const short arrange = a == 1 ? 1 : a == 2 ? 2 : 0;
    const int f = c + 100 * a;
    const short type = f > 0 ? 0 : f == 0 ? 1 : f == -1 ? 2 : 1;
    m_writer->gsSetText(roundLong(dblX), roundLong(dblY), roundLong(dblWidth), roundLong(dblHeight), arrange,
                        type, std::int16_t(std::nearbyint(dblRotate)), text);
}

// Kept as well as sent, since a hatched fill changes the writer's line type and needs the value to
// restore it.
void clsOutputPDF::gsSetLineStyle(long style)
{
    m_state.lineStyle = short(style);
    if (m_writer)
        m_writer->gsSetLineType(std::int32_t(style));
}

void clsOutputPDF::gsSetLineWidth(long width)
{
    m_state.lineWidth = short(width);
    if (m_writer)
        m_writer->gsSetLineWidth(std::int32_t(width));
}

// A negative colour is stored but not sent, so the writer then still holds the last real one.
// Drawing methods therefore have to ask m_state, not the writer, whether there is a colour; the
// paint fore colour works the same way.
void clsOutputPDF::gsSetLineColor(long colour)
{
    m_state.lineColor = colour;
    if (m_writer && isColour(colour))
        m_writer->gsSetLineColor(std::int32_t(colour));
}

void clsOutputPDF::gsSetPaintForeColor(long colour)
{
    m_state.paintForeColor = colour;
    if (m_writer && isColour(colour))
        m_writer->gsSetPaintColor(std::int32_t(colour));
}

void clsOutputPDF::gsSetFontColor(long colour)
{
    m_state.fontColor = colour;
    if (m_writer && isColour(colour))
        m_writer->gsSetFontColor(std::int32_t(colour));
}

void clsOutputPDF::gsSetFontName(const std::string& name)
{
    m_state.fontName = name;
    if (m_writer)
        m_writer->gsSetFontName(name);
}

// Recording -------------------------------------------------------------------

void RecordingDevice::log(const std::string& name, std::initializer_list<double> values)
{
    // Numbers are written with the stream's default six digits, so a colour of 16777215 is
    // recorded as 1.67772e+07.
    std::ostringstream s;
    s << name;
    for (double v : values)
        s << ' ' << v;
    calls.push_back(s.str());
}

void RecordingDevice::gsCLS()
{
    log("gsCLS", {});
}

void RecordingDevice::gsPoint(double x, double y)
{
    log("gsPoint", {x, y});
}

void RecordingDevice::gsLine(double xs, double ys, double xe, double ye)
{
    log("gsLine", {xs, ys, xe, ye});
}

void RecordingDevice::gsFillBoxWithLineColor(double xs, double ys, double xe, double ye)
{
    log("gsFillBoxWithLineColor", {xs, ys, xe, ye});
}

void RecordingDevice::gsFillBox(double xs, double ys, double xe, double ye)
{
    log("gsFillBox", {xs, ys, xe, ye});
}

void RecordingDevice::gsFillPolygon(long count, const std::vector<double>& x, const std::vector<double>& y)
{
    // Built by hand, as the number of values is known only at run time and log takes a fixed list.
    // The count is recorded as given, even where the arrays end sooner and fewer points follow.
    std::ostringstream s;
    s << "gsFillPolygon " << count;
    for (long i = 1; i <= count && std::size_t(i) < x.size() && std::size_t(i) < y.size(); ++i)
        s << ' ' << x[std::size_t(i)] << ' ' << y[std::size_t(i)];
    calls.push_back(s.str());
}

void RecordingDevice::gsFillCircleWithLineColor(double xc, double yc, double r)
{
    log("gsFillCircleWithLineColor", {xc, yc, r});
}

void RecordingDevice::gsText(const std::string& text, short intFontSize, double dblX, double dblY,
                             double dblWidth, double dblHeight, double dblRotate, double dblSlant, short intMirror)
{
    // The text follows the name unquoted, so its own spaces look like separators. The casts are
    // needed because a braced list does not let an integer variable narrow to double.
    log("gsText " + text, {double(intFontSize), dblX, dblY, dblWidth, dblHeight, dblRotate, dblSlant,
                           double(intMirror)});
}

// Records the call without opening the file, and answers 0 whatever the path.
long RecordingDevice::gsPictureFile(const std::string& path, double x, double y, double dblW, double dblH,
                                    double dblAngle, short intMirror)
{
    log("gsPictureFile " + path, {x, y, dblW, dblH, dblAngle, double(intMirror)});
    return 0;
}

// Like the setters after it up to the font colour, stores the value through the base class first,
// so the state is kept as well as the record.
void RecordingDevice::gsSetLineStyle(long style)
{
    StoringDevice::gsSetLineStyle(style);
    log("gsSetLineStyle", {double(style)});
}

void RecordingDevice::gsSetLineWidth(long width)
{
    StoringDevice::gsSetLineWidth(width);
    log("gsSetLineWidth", {double(width)});
}

void RecordingDevice::gsSetLineColor(long colour)
{
    StoringDevice::gsSetLineColor(colour);
    log("gsSetLineColor", {double(colour)});
}

void RecordingDevice::gsSetPaintStyle(long style)
{
    StoringDevice::gsSetPaintStyle(style);
    log("gsSetPaintStyle", {double(style)});
}

void RecordingDevice::gsSetPaintForeColor(long colour)
{
    StoringDevice::gsSetPaintForeColor(colour);
    log("gsSetPaintForeColor", {double(colour)});
}

void RecordingDevice::gsSetPaintBackColor(long colour)
{
    StoringDevice::gsSetPaintBackColor(colour);
    log("gsSetPaintBackColor", {double(colour)});
}

void RecordingDevice::gsSetFontColor(long colour)
{
    StoringDevice::gsSetFontColor(colour);
    log("gsSetFontColor", {double(colour)});
}

// Recorded only: unlike the setters above, it does not call the base class.
void RecordingDevice::gsSetScaleArea(double x1, double y1, double x2, double y2)
{
    log("gsSetScaleArea", {x1, y1, x2, y2});
}

} // namespace cadoutput
