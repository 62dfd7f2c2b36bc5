/*
 * Turns the figures reachable from a root layer into the text of a release 12 DXF file, held in
 * memory and returned as one string. A writer object appends group-code pairs to a single buffer,
 * section by section, while a walk over the layer rings hands it the figures one at a time. Shapes
 * with no entity of their own here are broken down: ellipses into polylines, sectors into an arc
 * and lines, dimensions into lines, end marks and a text. Kinds that cannot be written are only
 * counted, by a table that the separate count shares. Line patterns, arrowheads and value texts
 * are sized from one dot length derived from the drawing's scale.
 */
#include "files/DxfWriter.h"

#include "files/RingWalk.h"

#include "dxf/Colour.h"
#include "dxf/LineType.h"
#include "dxf/Text.h"
#include "geometry/mod_Geometry2D.h"
#include "vb/Conversions.h"
#include "vb/NumberText.h"
#include "view/mod_Convert.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace cadfiles {

using cad::Point2D;
using cadstore::clsFigure;
using cadstore::clsNumber;
using cadstore::StoreSet;
namespace geo = mod_Geometry2D;

// Makes the text of nearly every computed number in the file. A NaN or an infinity becomes "0", so
// one damaged coordinate cannot put a word where a reader expects a number.
std::string dxfNumber(double v)
{
    if (!std::isfinite(v))
        return "0";
    if (v == 0)
        return "0"; // no "-0"
    return vb::detail::shortestText(v, 15);
}

// World length of one dot: 4/15 at 1:1, about 26.67 at a scale of 100. Zero and negative scales
// count as 1, so the result is always above zero.
double gfDxfDotLength(short scaleRate)
{
    return double(scaleRate > 0 ? scaleRate : 1) * 4.0 / 15.0;
}

namespace {

constexpr long kErrSubscript = 9;

// Characters of a text as UTF-16 units, the length the character pitch of a
// text figure is measured against.
std::size_t utf16Length(std::string_view utf8)
{
    // Continuation bytes are skipped, so only lead bytes count: a three-byte kana gives 1, a
    // four-byte character (lead byte F0 or above) gives 2 for its surrogate pair.
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80)
            continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; a width that is not finite
// gives 0.
double wholeWidth(float w)
{
    return std::isfinite(w) ? geo::roundHalfEven(static_cast<double>(w)) : 0.0;
}

// Which count of the report a figure kind goes to when the file cannot
// hold it; nullptr for the kinds the file holds.
long DxfWriteReport::*leftOut(short fid)
{
    // The kinds answering nullptr must be the ones Writer::figure() draws. A kind added there but
    // not here would still be counted as lost by gfDxfLeftOut().
    switch (fid) {
    case cadstore::FidMarker:
    case cadstore::FidLine:
    case cadstore::FidPolyLine:
    case cadstore::FidTriangle:
    case cadstore::FidRect:
    case cadstore::FidPolygon:
    case cadstore::FidCircle:
    case cadstore::FidEllipse:
    case cadstore::FidArc:
    case cadstore::FidEllipseArc:
    case cadstore::FidShutArc:
    case cadstore::FidShutEllipseArc:
    case cadstore::FidText:
    case cadstore::FidDimension:
    case cadstore::FidDrawer: return nullptr;
    case cadstore::FidPicture: return &DxfWriteReport::pictures;
    case cadstore::FidDataBase: return &DxfWriteReport::references;
    default: return &DxfWriteReport::others;
    }
}

// Goes depth first: a layer's child layers come before its own figures, and then the ring moves to
// the next layer. An index of 0 or below means no child or no figure. Writing and counting both
// use this walk, so they meet the same figures.
void walkFigures(const StoreSet& s, long start, const std::function<void(const clsFigure&)>& visit)
{
    walkRing(start, s.layerBound(), layersOf(s), &cadstore::clsLayer::L_Next, [&](const cadstore::clsLayer& layer) {
        if (layer.L_Child > 0)
            walkFigures(s, layer.L_Child, visit);
        if (layer.Fig > 0)
            walkRing(layer.Fig, s.figureBound(), figuresOf(s), &clsFigure::F_Next, visit);
    });
}

// Holds the state of one write: the growing text, the dot length and the counts. It keeps a
// reference to the stores, which must outlive it and stay unchanged during run().
class Writer
{
public:
    Writer(const StoreSet& s, const DxfDrawingScale& scale) : m_s(s), m_sc(scale), m_dot(gfDxfDotLength(scale.scaleRate))
    {
    }

    // Good for one call per object, since the buffer is moved out at the end. A root below 1 still
    // gives a complete file, with an empty ENTITIES section.
    std::string run(long root)
    {
        m_out.reserve(4096);
        section("HEADER");
        header();
        endsec();
        section("CLASSES");
        endsec();
        section("TABLES");
        tables();
        endsec();
        section("BLOCKS");
        endsec();
        section("ENTITIES");
        if (root >= 1)
            walkLayers(root);
        endsec();
        section("OBJECTS");
        endsec();
        pair("  0", "EOF");
        return std::move(m_out);
    }

    // Filled while run() walks the figures, so it is complete only after run() has returned.
    DxfWriteReport report;

private:
    // Each pair takes two lines, the code and then the value, both ended by CR LF whatever the
    // platform. A value must hold no line break of its own, or every later line would be read in
    // the wrong role.
    void pair(std::string_view code, std::string_view value)
    {
        m_out.append(code);
        m_out.append("\r\n");
        m_out.append(value);
        m_out.append("\r\n");
    }
    void section(std::string_view name)
    {
        pair("  0", "SECTION");
        pair("  2", name);
    }
    void endsec() { pair("  0", "ENDSEC"); }

    static std::string colour(long rgb)
    {
        // A negative answer stands for no index and is replaced by 1, so that the colour pair
        // always holds a usable number.
        int aci = dxf::gfRgbToAci(static_cast<std::int32_t>(rgb));
        if (aci < 0)
            aci = 1;
        return "   " + std::to_string(aci);
    }

    void header()
    {
        double maxX, maxY, maxZ, minX, minY, minZ;
        m_s.fig.gsGetExtMinMax(maxX, maxY, maxZ, minX, minY, minZ);
        // Upright papers share the size of their lying counterpart.
        short paper = m_sc.paperType;
        // Brings an upright paper code to its lying one, so $LIMMAX has the long side first either
        // way.
        if (paper >= 200)
            paper = static_cast<short>(paper - 200);
        double longSide, shortSide;
        mod_Convert::gsGetPaperSize(paper, longSide, shortSide);
        // A positive scale enlarges the sheet, a negative one shrinks it and 0 leaves it as it is:
        // a long side of 420 becomes 21000 at 50 and 210 at -2.
        const double n = m_sc.scaleRate;
        if (n > 0) {
            longSide *= n;
            shortSide *= n;
        } else if (n < 0) {
            longSide /= -n;
            shortSide /= -n;
        }
        pair("  9", "$ACADVER");
        pair("  1", "AC1009");
        pair("  9", "$DWGCODEPAGE");
        pair("  3", "ANSI_932");
        pair("  9", "$INSBASE");
        pair(" 10", "0.0");
        pair(" 20", "0.0");
        pair("  9", "$EXTMIN");
        pair("  10", dxfNumber(minX));
        pair("  20", dxfNumber(minY));
        pair("  9", "$EXTMAX");
        pair("  10", dxfNumber(maxX));
        pair("  20", dxfNumber(maxY));
        pair("  9", "$LIMMIN");
        pair("  10", "0.0");
        pair("  20", "0.0");
        pair("  9", "$LIMMAX");
        pair("  10", dxfNumber(longSide));
        pair("  20", dxfNumber(shortSide));
        pair("  9", "$LTSCALE");
        // The reader finds the paper again from $LIMMAX and this value together, so both have to
        // come from the same n.
        pair("  40", dxfNumber(n));
    }

    void table(std::string_view name, std::string_view headCode, std::string_view headCount)
    {
        pair("  0", "TABLE");
        pair("  2", name);
        pair(headCode, headCount);
    }

    // The count must equal the number of elements, and the total the sum of their lengths with
    // gaps taken as positive. Neither is checked here, so a changed pattern needs all three
    // changed by the caller.
    void ltype(std::string_view name, std::string_view description, std::string_view count,
               const std::string& total, std::initializer_list<std::string> elements)
    {
        pair("  0", "LTYPE");
        pair("  2", name);
        pair(" 70", "     0");
        pair("  3", dxf::encodeText(description));
        pair(" 72", "    65");
        pair(" 73", count);
        pair(" 40", total);
        for (const std::string& e : elements)
            pair(" 49", e);
    }

    void tables()
    {
        // Dash and gap are rounded to one decimal before the totals are built from them, so totals
        // and elements agree. At 1:1 the dash is 4 and the gap 1.0667, rounded to 1.1, which makes
        // DASHED 5.1 long, DASHDOT 6.2 and DIVIDE 7.3. In the elements a gap is negative and a dot
        // is a dash of length 0.
        const double w = m_dot;
        const double d = vb::Round(w * 15, 1);
        const double g = vb::Round(w * 4, 1);
        const std::string gap = " " + dxfNumber(-g);

        // The reader recognises this program's files by this application name and only then takes
        // paper and scale from the header. Changing it would cost saved drawings both.
        table("APPID", " 70", "0");
        pair("  0", "APPID");
        pair("  2", "QX-DRW");
        pair(" 70", "0");
        pair("  0", "ENDTAB");

        table("VPORT", " 70", "     2");
        pair("  0", "ENDTAB");

        table("LTYPE", " 70", "    46");
        ltype("DASHED", "DASHED      ―　―　―　―　―", "    2", " " + dxfNumber(d + g),
              {" " + dxfNumber(d), gap});
        ltype("DOT", "DOT         . . . . . . . . .", "    2", "  " + dxfNumber(g), {"  0.0", gap});
        ltype("DASHDOT", "DASHDOT     ― . ― . ― . ―", "    4", " " + dxfNumber(d + 2 * g),
              {"  " + dxfNumber(d), gap, "  0.0", gap});
        ltype("DIVIDE", "DIVIDE      ― . . ― . . ―", "    6", " " + dxfNumber(d + 3 * g),
              {"  " + dxfNumber(d), gap, "  0.0", gap, "  0.0", gap});
        pair("  0", "ENDTAB");

        table("LAYER", " 70", "    1");
        pair("  0", "LAYER");
        pair("  2", kLayer);
        pair(" 70", "     0");
        pair(" 62", "     7");
        pair("  6", "CONTINUOUS");
        pair("  0", "ENDTAB");

        table("STYLE", "  70", "    0");
        pair("  0", "STYLE");
        pair("  2", "STANDARD");
        pair("  70", "    0");
        pair("  40", "  0.0");
        pair("  41", "  1.0");
        pair("  42", "  0.0");
        pair("  50", "  0.0");
        pair("  71", "    0");
        pair("   3", "TXT");
        pair("  4", "BIGFONT");
        pair("  0", "ENDTAB");
    }

    // Layers ---------------------------------------------------------------

    void walkLayers(long start)
    {
        walkFigures(m_s, start, [&](const clsFigure& f) { figure(f); });
    }

    // The figure's points in ring order. A ring that does not close stops at
    // the size of the point store.
    std::vector<const clsNumber*> ring(const clsFigure& f, std::size_t needed) const
    {
        std::vector<const clsNumber*> pts;
        walkRing(f.N_Node, m_s.pointBound(), pointsOf(m_s), &clsNumber::N_Next,
                 [&](const clsNumber& p) { pts.push_back(&p); });
        // Callers index the result up to needed - 1 without a further check. A figure with too few
        // points ends the whole write with this error, as nothing in the writer catches it.
        if (pts.size() < needed)
            throw vb::Error(kErrSubscript, "gsWriteDXFFile", "Subscript out of range");
        return pts;
    }

    static Point2D pt(const clsNumber* p) { return {p->x, p->Y}; }

    // Entities ---------------------------------------------------------------

    void attributes(const clsFigure& f, short lineType, bool thickness)
    {
        // The thickness is optional because point() writes a group 39 of its own, which would
        // otherwise appear twice.
        pair("  6", dxf::lineTypeName(lineType));
        pair(" 62", colour(f.LineColor));
        if (thickness)
            pair("  39", dxfNumber(wholeWidth(f.LineWidth)));
    }

    void entity(std::string_view kind)
    {
        pair("  0", kind);
        pair("  8", kLayer);
    }

    // The line type is a parameter rather than taken from the figure, because leader() draws its
    // lines with type 0 whatever the figure holds.
    void line(const clsFigure& f, short lineType, const Point2D& a, const Point2D& b)
    {
        entity("LINE");
        attributes(f, lineType, true);
        pair(" 10", dxfNumber(a.X));
        pair(" 20", dxfNumber(a.Y));
        pair(" 11", dxfNumber(b.X));
        pair(" 21", dxfNumber(b.Y));
    }

    // The thickness carries the size of the dot: a marker passes its width to one decimal, an end
    // mark twice the whole width.
    void point(const clsFigure& f, double thickness, const Point2D& p)
    {
        entity("POINT");
        attributes(f, f.LineType, false);
        pair(" 50", "0.0");
        pair(" 39", " " + dxfNumber(thickness));
        pair(" 10", dxfNumber(p.X));
        pair(" 20", dxfNumber(p.Y));
    }

    // Opens a polyline that the caller must follow with its vertices and then seqend(). With the
    // closed flag a reader joins the last vertex to the first, so the first need not be repeated.
    void polylineHead(const clsFigure& f, bool closed)
    {
        entity("POLYLINE");
        attributes(f, f.LineType, true);
        pair("  66", "1");
        pair("  10", "  0.0");
        pair("  20", "  0.0");
        pair("  70", closed ? "    1" : "    0");
    }
    void vertex(const Point2D& p)
    {
        entity("VERTEX");
        pair(" 10", dxfNumber(p.X));
        pair(" 20", dxfNumber(p.Y));
    }
    void seqend() { entity("SEQEND"); }

    void figure(const clsFigure& f)
    {
        switch (f.FID) {
        case cadstore::FidMarker:
            point(f, vb::Round(f.LineWidth, 1), pt(ring(f, 1)[0]));
            break;
        case cadstore::FidLine: {
            const auto p = ring(f, 2);
            line(f, f.LineType, pt(p[0]), pt(p[1]));
            break;
        }
        case cadstore::FidPolyLine:
        case cadstore::FidTriangle:
        case cadstore::FidRect:
        case cadstore::FidPolygon: {
            polylineHead(f, f.FID != cadstore::FidPolyLine);
            for (const clsNumber* p : ring(f, 1))
                vertex(pt(p));
            seqend();
            break;
        }
        // Circles, arcs and sectors are the circular cases of the ellipse
        // family and follow its rules.
        case cadstore::FidCircle:
        case cadstore::FidEllipse:
            ellipse(f, 0);
            break;
        case cadstore::FidArc:
        case cadstore::FidEllipseArc:
            ellipse(f, 1);
            break;
        case cadstore::FidShutArc:
        case cadstore::FidShutEllipseArc:
            ellipse(f, 2);
            break;
        case cadstore::FidText:
            text(f);
            break;
        case cadstore::FidDimension:
            dimension(f);
            break;
        case cadstore::FidDrawer:
            leader(f);
            break;
        default:
            // Reached by the kinds with no case above; leftOut() names the counter to raise, and
            // the figure leaves nothing in the text.
            if (long DxfWriteReport::*left = leftOut(f.FID))
                ++(report.*left);
            break;
        }
    }

    // Radii equal within what the figure's own points can hold apart: a
    // circle read from a file keeps its radius as two axis points away from
    // its centre, and far from the origin their distances differ by the
    // coordinates' rounding (and may then round to ten decimals apart), which
    // turned some circles and arcs into polylines at a save.
    static bool equalRadii(const Point2D& c, double r1, double r2)
    {
        // The tolerance grows with the largest coordinate or radius: near the origin with a radius
        // of 10 it is 1e-8, with a centre at 1,000,000 it is 0.001. The floor of 1 keeps it from
        // vanishing for tiny figures at the origin.
        const double scale = std::max({1.0, std::abs(c.X), std::abs(c.Y), r1, r2});
        return std::abs(r1 - r2) <= 1e-9 * scale;
    }

    // kind: 0 whole, 1 arc, 2 sector.
    void ellipse(const clsFigure& f, int kind)
    {
        // The ring holds the centre, one point on each axis and, for arcs and sectors, a fourth
        // entry whose x and Y are the start and end angles in degrees. Whole figures need no
        // fourth entry and get 0 to 360.
        const auto p = ring(f, kind == 0 ? 3 : 4);
        const Point2D c = pt(p[0]), p1 = pt(p[1]), p2 = pt(p[2]);
        const double start = kind == 0 ? 0.0 : p[3]->x;
        const double end = kind == 0 ? 360.0 : p[3]->Y;
        const double r1 = vb::Round(geo::gfDistance(c, p1), 10);
        const double r2 = vb::Round(geo::gfDistance(c, p2), 10);
        if (equalRadii(c, r1, r2)) {
            entity(kind == 0 ? "CIRCLE" : "ARC");
            attributes(f, f.LineType, true);
            pair(" 10", dxfNumber(c.X));
            pair(" 20", dxfNumber(c.Y));
            pair(" 40", dxfNumber(r1));
            if (kind != 0) {
                pair(" 50", dxfNumber(start));
                pair(" 51", dxfNumber(end));
            }
            if (kind == 2) {
                // An ARC holds only the curve, so a sector's two straight sides follow as separate
                // lines. They are found by turning the point at angle 0 about the centre: radius
                // 10 about the origin with an end of 180 gives a line to (-10, 0).
                const Point2D r{c.X + r1, c.Y};
                line(f, f.LineType, c, geo::gfRotatePointAbout(r, c, start));
                line(f, f.LineType, c, geo::gfRotatePointAbout(r, c, end));
            }
            return;
        }
        // An arc stays open. A sector adds the centre as its last vertex, and the closed flag then
        // supplies the side back to the start.
        polylineHead(f, kind != 1);
        ellipseVertices(c, p1, p2, start, end);
        if (kind == 2)
            vertex(c);
        seqend();
    }

    void ellipseVertices(const Point2D& c, const Point2D& p1, const Point2D& p2, double start, double end)
    {
        const double a = geo::gfDistance(c, p1);
        const double b = geo::gfDistance(c, p2);
        const double phi = geo::gfPointAngle(c, p1);
        // With a NaN the test that ends the loop below would never hold. Returning here leaves the
        // polyline without curve vertices, but its head and SEQEND are still written as a pair.
        if (!std::isfinite(start) || !std::isfinite(end))
            return;
        // An arc across 0 degrees is made to rise: 350 to 10 is walked as 350 to 370.
        if (end < start)
            end += 360;
        // A damaged figure must not make the walk endless: an arc spans at
        // most one turn.
        if (end - start > 360)
            end = start + 360;
        // The angle is the ellipse's parameter, not the direction seen from the centre. The point
        // is set on an upright ellipse first and then turned by the angle of the first axis; the
        // second axis point gives only a length.
        const auto at = [&](double t) {
            Point2D q{c.X + a * std::cos(geo::gfDegToRad(t)), c.Y + b * std::sin(geo::gfDegToRad(t))};
            if (phi != 0)
                q = geo::gfRotatePointAbout(q, c, phi);
            vertex(q);
        };
        // Steps of 5 degrees, with the end written separately so the curve stops exactly there: 0
        // to 12 gives vertices at 0, 5, 10 and 12.
        for (double t = start;; t += 5) {
            at(t);
            if (end - t < 5) {
                at(end);
                break;
            }
        }
    }

    void text(const clsFigure& f)
    {
        // The first two points span the baseline, whose length is the width of the whole text and
        // whose direction is its angle. The distance from the first point to the last is the
        // height.
        const auto p = ring(f, 2);
        const Point2D p0 = pt(p[0]), p1 = pt(p[1]), pl = pt(p.back());
        const std::string& s = m_s.text(f.C_Node).text;
        const double h = geo::gfDistance(p0, pl);
        const std::size_t chars = utf16Length(s);
        // Rounded, not cut: a factor read back from the file and written
        // again stays the same.
        std::string width = "1";
        // The factor is the width per character over the height: a baseline of 30 with 4
        // characters of height 10 gives 0.75. An empty text or a height of 0 keeps "1", which
        // avoids a division by zero.
        if (h != 0 && chars > 0)
            width = dxfNumber(vb::Round(geo::gfDistance(p0, p1) / static_cast<double>(chars) / h, 2));
        entity("TEXT");
        pair(" 62", colour(f.FontColor));
        pair("  1", dxf::entityText(s));
        pair(" 10", dxfNumber(p0.X));
        pair(" 20", dxfNumber(p0.Y));
        pair(" 40", dxfNumber(h));
        pair(" 41", width);
        pair(" 50", dxfNumber(geo::gfPointAngle(p0, p1)));
    }

    void endMark(const clsFigure& f, double code, const Point2D& tip, double theta)
    {
        // Code 0 after rounding draws an arrowhead as a closed outline, any other code a dot. The
        // arrow's sides are 10 dots long, 20 degrees either side of theta, and run from the tip
        // along theta. So theta must point from the tip back into the line, which is why callers
        // add 180 for the second end.
        if (geo::roundHalfEven(code) == 0) {
            const double l = 10 * m_dot;
            const double a = geo::gfDegToRad(20);
            const Point2D up = geo::gfRotatePointAbout({tip.X + l * std::cos(a), tip.Y + l * std::sin(a)}, tip, theta);
            const Point2D dn = geo::gfRotatePointAbout({tip.X + l * std::cos(a), tip.Y - l * std::sin(a)}, tip, theta);
            polylineHead(f, true);
            vertex(up);
            vertex(tip);
            vertex(dn);
            seqend();
        } else {
            point(f, 2 * wholeWidth(f.LineWidth), tip);
        }
    }

    void valueText(const Point2D& s, const Point2D& e, long rgb, double position, double distance)
    {
        // A position that is not finite is replaced before the cast, because converting it to int
        // is undefined.
        const int q = static_cast<int>(geo::roundHalfEven(std::isfinite(position) ? position : -1));
        // Codes other than 0, 1 and 2 place no value, as -1 does.
        if (q < 0 || q > 2)
            return;
        // The value is measured anew from the two ends, in the drawing's unit and precision, so it
        // follows the geometry and not a stored text.
        const double v = mod_Convert::gfRoundByPrecision(
            mod_Convert::gfConvertUnit(geo::gfDistance(s, e), m_sc.unitType), m_sc.precision);
        const std::string str = dxfNumber(v) + mod_Convert::gfGetUnitName(m_sc.unitType);
        // The box is 15 dots high and 10 dots wide per character. The distance counts in tenths of
        // the box height: at 1:1 the box is 4 high, and a distance of 5 gives 2.
        const double hh = 15 * m_dot;
        const double w = static_cast<double>(utf16Length(str)) * 10 * m_dot;
        const double d = distance / 10 * hh;
        const Point2D m{(s.X + e.X) / 2, (s.Y + e.Y) / 2};
        // The value's box stands where the editor draws it: read from left to
        // right (a vertical line's from bottom to top), below the line for 0,
        // on it for 1, above it for 2, in the line's own frame. The box was
        // written on the other side, so a value below its line came back
        // above it after a save and a reopen.
        Point2D a = s, b = e;
        if (b.X < a.X || (b.X == a.X && b.Y > a.Y))
            std::swap(a, b);
        // Testing a.X == b.X also catches two ends at the same place, so the divisions by len
        // below run only when it is above zero.
        const double angle = a.X == b.X ? 90 : geo::gfPointAngle(a, b);
        const double len = geo::gfDistance(a, b);
        const double ux = a.X == b.X ? 0 : (b.X - a.X) / len;
        const double uy = a.X == b.X ? 1 : (b.Y - a.Y) / len;
        const double ox = -w / 2;
        // Heights are measured from the line, upwards positive. With hh 4 and d 2 the box reaches
        // from -6 to -2 for 0, from -2 to 2 for 1 and from 2 to 6 for 2.
        const double top = q == 0 ? -d : q == 1 ? hh / 2 : hh + d;
        const double oy = top - hh; // the text stands on the box's foot
        // Takes the offset from the line's frame into the drawing's, where (ux, uy) is along the
        // line and (-uy, ux) is up from it. On a vertical line up is therefore to the left.
        const double x = m.X + ox * ux - oy * uy;
        const double y = m.Y + ox * uy + oy * ux;
        entity("TEXT");
        pair(" 62", colour(rgb));
        pair("  1", dxf::entityText(str));
        pair(" 10", dxfNumber(x));
        pair(" 20", dxfNumber(y));
        pair(" 40", dxfNumber(0.8 * hh));
        pair(" 41", "1");
        pair(" 50", dxfNumber(angle));
    }

    void dimension(const clsFigure& f)
    {
        // The first two points are the ends. The other two hold settings instead of places: the
        // third the end mark codes in x and Y, the fourth the text position in x and its distance
        // in Z.
        const auto p = ring(f, 4);
        const Point2D a = pt(p[0]), b = pt(p[1]);
        const double theta = geo::gfPointAngle(a, b);
        line(f, f.LineType, a, b);
        endMark(f, p[2]->x, a, theta);
        endMark(f, p[2]->Y, b, theta + 180);
        valueText(a, b, f.LineColor, p[3]->x, p[3]->Z);
    }

    void leader(const clsFigure& f)
    {
        // Four points give two side lines, p1 to p2 and p3 to p4; the fifth and sixth hold the
        // mark codes and the text settings.
        const auto p = ring(f, 6);
        const Point2D p1 = pt(p[0]), p2 = pt(p[1]), p3 = pt(p[2]), p4 = pt(p[3]);
        // The sixth point's Y, in twentieths, says how far the measuring line is moved from p2 and
        // p4 towards p1 and p3: 0 puts it at p2 and p4, 5 a quarter of the way along.
        const double k = p[5]->Y / 20;
        const Point2D a{p2.X + k * (p1.X - p2.X), p2.Y + k * (p1.Y - p2.Y)};
        const Point2D b{p4.X + k * (p3.X - p4.X), p4.Y + k * (p3.Y - p4.Y)};
        line(f, 0, p1, p2);
        line(f, 0, p3, p4);
        line(f, 0, a, b);
        // Taken from p2 to p4, which is also the direction from a to b as long as the two side
        // lines have the same length and direction.
        const double theta = geo::gfPointAngle(p2, p4);
        endMark(f, p[4]->x, a, theta);
        endMark(f, p[4]->Y, b, theta + 180);
        valueText(a, b, f.LineColor, p[5]->x, p[5]->Z);
    }

    static constexpr std::string_view kLayer = "0";
    const StoreSet& m_s;
    DxfDrawingScale m_sc;
    double m_dot; // world length of one dot, from the drawing's scale
    std::string m_out;
};

} // namespace

// Counts what a write would leave out without building any text. It reads no points, so a figure
// with too few of them does not raise an error here as it would in gfBuildDXF(). A root below 1
// gives zero counts.
DxfWriteReport gfDxfLeftOut(const StoreSet& stores, long root)
{
    DxfWriteReport report;
    if (root >= 1)
        walkFigures(stores, root, [&](const clsFigure& f) {
            if (long DxfWriteReport::*left = leftOut(f.FID))
                ++(report.*left);
        });
    return report;
}

// The report may be null. It is assigned only after the whole text is built, so an error thrown by
// a damaged figure leaves the caller's report as it was and returns no partial text.
std::string gfBuildDXF(const StoreSet& stores, long root, const DxfDrawingScale& scale, DxfWriteReport* report)
{
    Writer w(stores, scale);
    std::string out = w.run(root);
    if (report)
        *report = w.report;
    return out;
}

} // namespace cadfiles
