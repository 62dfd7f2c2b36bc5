/*
 * Turns each figure callback into drawing calls on m_out. Colour, line, fill and font settings are
 * made on the output before the primitive is called, so the order inside each method matters.
 * Shapes go through lineAndPaint, dimensions and leaders through dimensionColour, and text sets
 * its font itself. Kinds with two primitives choose between them by Pattern. The position record
 * and the bool reference of each callback are left unnamed and untouched.
 */
#include "edit/PasteDisplay.h"

#include "api/OutputDispatcher.h"

#include <cmath>

namespace cadedit {

using namespace cadstore;

namespace {

using Out = cadapi::OutputDispatcher;

// Ties go to the even neighbour in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4. The
// cast does not check the range, so the value has to fit in a short.
short rounded(double v)
{
    return static_cast<short>(std::nearbyint(v));
}

// The filled primitive for a figure with a fill style, else the outline.
template <class... A>
void fillOrOutline(Out& out, const LineAttr& a, void (Out::*fill)(A...), void (Out::*outline)(A...),
                   A... args)
{
    (out.*(a.Pattern != 0 ? fill : outline))(args...);
}

} // namespace

// Sets all six values for every shape, because a setting skipped here would leave the previous
// figure's value in force for this one.
void PasteDisplay::lineAndPaint(const LineAttr& a)
{
    m_out.gsSetLineColor(a.LineColor);
    m_out.gsSetLineStyle(a.LineType);
    // Ties go away from zero here, so a width of 2.5 becomes 3, unlike rounded, which would give
    // 2.
    m_out.gsSetLineWidth(std::lround(a.LineWidth));
    m_out.gsSetPaintForeColor(a.ForeColor);
    m_out.gsSetPaintBackColor(a.BackColor);
    m_out.gsSetPaintStyle(a.Pattern);
}

// A dimension's or leader's colour is its line colour; the mark types and
// distances travel with the drawing call.
void PasteDisplay::dimensionColour(const LineAttr& a)
{
    m_out.gsSetDimensionColor(a.LineColor);
}

void PasteDisplay::PaintMarker(const FigurePos&, const PointBlock& p, const LineAttr& a, bool&)
{
    lineAndPaint(a);
    // The point alone differs from marker to marker; the other arguments are fixed.
    m_out.gsMarker(1, 1, p.x, p.Y, 0);
}

void PasteDisplay::PaintLine(const FigurePos&, const PointBlock& s, const PointBlock& e,
                             const LineAttr& a, bool&)
{
    lineAndPaint(a);
    m_out.gsLine(s.x, s.Y, e.x, e.Y);
}

void PasteDisplay::PaintPolyLine(const FigurePos&, const PointList& p, const LineAttr& a, bool&)
{
    lineAndPaint(a);
    m_out.gsPolyLine(p.Cnt, p.x, p.Y);
}

void PasteDisplay::PaintTriangle(const FigurePos&, const PointBlock& p, const PointBlock& q,
                                 const PointBlock& r, const LineAttr& a, bool&)
{
    lineAndPaint(a);
    // The fill and outline primitives must share one parameter list, because the template deduces
    // a single set of types from both pointers and the coordinates. Pattern 0 takes the outline,
    // and any other value, such as 1, takes the fill.
    fillOrOutline(m_out, a, &Out::gsFillTriangle, &Out::gsTriangle, p.x, p.Y, q.x, q.Y, r.x, r.Y);
}

void PasteDisplay::PaintRect(const FigurePos&, const PointBlock& p, const PointBlock& q,
                             const PointBlock& r, const PointBlock& s, const LineAttr& a, bool&)
{
    lineAndPaint(a);
    fillOrOutline(m_out, a, &Out::gsFillQuadrangle, &Out::gsQuadrangle, p.x, p.Y, q.x, q.Y, r.x,
                  r.Y, s.x, s.Y);
}

void PasteDisplay::PaintPolygon(const FigurePos&, const PointList& p, const LineAttr& a, bool&)
{
    lineAndPaint(a);
    // Branches by hand because the fill needs writable copies while the outline can take the
    // list's own arrays; fillOrOutline would pass the same arguments to both.
    if (a.Pattern != 0) {
        // The filled primitive converts its arrays in place.
        std::vector<double> x = p.x, y = p.Y;
        m_out.gsFillPolygon(p.Cnt, x, y);
    } else {
        m_out.gsPolygon(p.Cnt, p.x, p.Y);
    }
}

void PasteDisplay::PaintCircle(const FigurePos&, const PointBlock& c, const PointBlock& l,
                               const PointBlock& s, const LineAttr& a, bool&)
{
    lineAndPaint(a);
    fillOrOutline(m_out, a, &Out::gsExFillCircle, &Out::gsExCircle, c.x, c.Y, l.x, l.Y, s.x, s.Y);
}

void PasteDisplay::PaintArc(const FigurePos&, const PointBlock& c, const PointBlock& l,
                            const PointBlock& s, const AnglePoint& g, const LineAttr& a, bool&)
{
    lineAndPaint(a);
    // An open arc is drawn the same way whatever its Pattern; the closed arc in PaintShutArc is
    // the one that chooses a fill.
    m_out.gsExArc(c.x, c.Y, l.x, l.Y, s.x, s.Y, g.Sangle, g.Eangle);
}

void PasteDisplay::PaintShutArc(const FigurePos&, const PointBlock& c, const PointBlock& l,
                                const PointBlock& s, const AnglePoint& g, const LineAttr& a, bool&)
{
    lineAndPaint(a);
    fillOrOutline(m_out, a, &Out::gsEXFillShutArc, &Out::gsEXShutArc, c.x, c.Y, l.x, l.Y, s.x, s.Y,
                  g.Sangle, g.Eangle);
}

void PasteDisplay::PaintEllipse(const FigurePos&, const PointBlock& c, const PointBlock& l,
                                const PointBlock& s, const LineAttr& a, bool&)
{
    lineAndPaint(a);
    fillOrOutline(m_out, a, &Out::gsEXFillEllipse, &Out::gsEXEllipse, c.x, c.Y, l.x, l.Y, s.x, s.Y);
}

void PasteDisplay::PaintEllipseArc(const FigurePos&, const PointBlock& c, const PointBlock& l,
                                   const PointBlock& s, const AnglePoint& g, const LineAttr& a,
                                   bool&)
{
    lineAndPaint(a);
    m_out.gsEXEllipseArc(c.x, c.Y, l.x, l.Y, s.x, s.Y, g.Sangle, g.Eangle);
}

void PasteDisplay::PaintShutEllipseArc(const FigurePos&, const PointBlock& c, const PointBlock& l,
                                       const PointBlock& s, const AnglePoint& g, const LineAttr& a,
                                       bool&)
{
    lineAndPaint(a);
    fillOrOutline(m_out, a, &Out::gsEXFillEllipseShutArc, &Out::gsEXEllipseShutArc, c.x, c.Y, l.x,
                  l.Y, s.x, s.Y, g.Sangle, g.Eangle);
}

void PasteDisplay::PaintText(const FigurePos&, const std::string& text, const PointBlock& a,
                             const PointBlock& b, const PointBlock& c, const PointBlock& d,
                             const FontAttr& f, bool&)
{
    // Text has its own settings, so the line and fill state is not touched here. The size is not
    // among these settings: it travels with the gsText call below.
    m_out.gsSetFontColor(f.FontColor);
    m_out.gsSetFontName(f.FontName);
    m_out.gsSetFontBold(f.FontBold);
    m_out.gsSetFontItalic(f.FontItalic);
    m_out.gsSetFontStrikethru(f.FontStrikethru);
    m_out.gsSetFontUnderLine(f.FontUnderLine);
    m_out.gsText(text, f.FontSize, a.x, a.Y, b.x, b.Y, c.x, c.Y, d.x, d.Y);
}

void PasteDisplay::PaintDimension(const FigurePos&, const PointBlock& s, const PointBlock& e,
                                  const PointBlock& t, const PointBlock& p, const LineAttr& a,
                                  bool&)
{
    dimensionColour(a);
    // The two end points keep their fractions. The values in t and p are not drawn as points: they
    // are the mark types and distances, stored as doubles and narrowed to short, with p using its
    // Z as a third value.
    m_out.gsDimension(s.x, s.Y, e.x, e.Y, rounded(t.x), rounded(t.Y), rounded(p.x), rounded(p.Y),
                      rounded(p.Z));
}

void PasteDisplay::PaintDrawer(const FigurePos&, const PointBlock& ss, const PointBlock& se,
                               const PointBlock& es, const PointBlock& ee, const PointBlock& t,
                               const PointBlock& p, const LineAttr& a, bool&)
{
    dimensionColour(a);
    // Works as PaintDimension does, but with four end points, ss to ee, in place of two.
    m_out.gsDrawer(ss.x, ss.Y, se.x, se.Y, es.x, es.Y, ee.x, ee.Y, rounded(t.x), rounded(t.Y),
                   rounded(p.x), rounded(p.Y), rounded(p.Z));
}

void PasteDisplay::PaintPictureFile(const FigurePos&, const std::string& filePath,
                                    const PointBlock& a, const PointBlock& b, const PointBlock& c,
                                    const PointBlock& d, bool&)
{
    // A picture carries no attributes, so nothing is set on the output first.
    m_out.gsPictureFile(filePath, a.x, a.Y, b.x, b.Y, c.x, c.Y, d.x, d.Y);
}

void PasteDisplay::PaintDBData(const FigurePos&, const RefTexts& t, const PointBlock& a,
                               const PointBlock& b, const PointBlock& c, const PointBlock& d,
                               const LineAttr&, const FontAttr&, bool&)
{
    // The six texts go over in index order, so t must hold entries 0 to 5. The line and font
    // attributes that come with the callback are not used.
    m_out.gsDBFile(t[0].text, t[1].text, t[2].text, t[3].text, t[4].text, t[5].text, a.x, a.Y, b.x,
                   b.Y, c.x, c.Y, d.x, d.Y);
}

} // namespace cadedit
