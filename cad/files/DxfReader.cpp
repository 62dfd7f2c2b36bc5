#include "files/DxfReader.h"

#include "dxf/Arc.h"
#include "dxf/Colour.h"
#include "dxf/Dimension.h"
#include "dxf/LineReader.h"
#include "dxf/LineType.h"
#include "dxf/Text.h"
#include "dxf/Value.h"
#include "files/OpeningStages.h"
#include "geometry/mod_Geometry2D.h"
#include "view/mod_Convert.h"
#include "text/Cp932.h"
#include "view/mod_Range.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace cadfiles {

using cadstore::clsDataBase;
using cadstore::PointIn;
using cad::Point2D;
namespace geo = mod_Geometry2D;

namespace {

struct Pt
{
    double x = 0, y = 0, z = 0;
};

// The groups of one entity. Every group 10-18 starts a new point; 20-28 and
// 30-37 go to the newest one.
struct Record
{
    std::string kind, text, name, style, layer;
    std::string lineType;
    // MTEXT: the chunks (group 3) its text (group 1) continues.
    std::string chunks;
    // LWPOLYLINE: the bulge of the segment from each vertex (group 42).
    std::vector<double> bulges;
    bool hasWidth = false;      // polyline widths (40, 41, 43) not read
    // Group 420: a colour of its own (RGB, as kept), before the colour number.
    std::optional<std::int32_t> trueColour;
    bool fitPoints = false;     // SPLINE fit points (group 11), not read
    std::optional<std::int16_t> colour;
    std::vector<Pt> points;
    // Index into `points` of the point each group 10..18 began (-1: none).
    int pointOf[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    double thickness = 0;
    double reals[10] = {};  // group 40 + i
    double angles[10] = {}; // group 50 + i
    std::int16_t flags[10] = {}; // group 70 + i
    // A POLYLINE's own point and flags; its vertices fill `points`.
    std::vector<Record> vertices;

    void store(int code, const std::string& value)
    {
        if (code >= 10 && code <= 18) {
            if (kind == "SPLINE" && code != 10) {
                fitPoints = fitPoints || code == 11;
                return;
            }
            Pt p;
            if (auto v = dxf::toDouble(value)) p.x = *v;
            pointOf[code - 10] = static_cast<int>(points.size());
            // A line or a text has two points: one allocation, not two.
            if (points.empty())
                points.reserve(2);
            points.push_back(p);
        } else if (code >= 20 && code <= 28) {
            if ((kind == "SPLINE" && code != 20) || points.empty())
                return;
            if (auto v = dxf::toDouble(value)) points.back().y = *v;
        } else if (code >= 30 && code <= 37) {
            if ((kind == "SPLINE" && code != 30) || points.empty())
                return;
            if (auto v = dxf::toDouble(value)) points.back().z = *v;
        } else if (code == 1) {
            text = value;
        } else if (code == 3 && kind == "MTEXT") {
            chunks += value;
        } else if (code == 2) {
            name = value;
        } else if (code == 6) {
            lineType = value;
        } else if (code == 7) {
            style = value;
        } else if (code == 39) {
            if (auto v = dxf::toDouble(value)) thickness = *v;
        } else if (code >= 40 && code <= 48) {
            const std::optional<double> v = dxf::toDouble(value);
            if (v) reals[code - 40] = *v;
            if (kind == "LWPOLYLINE" && code == 42 && v && !points.empty()) {
                bulges.resize(points.size(), 0.0);
                bulges.back() = *v;
            }
            if (v && *v != 0 && ((kind == "LWPOLYLINE" && (code == 40 || code == 41 || code == 43)) ||
                                 (kind == "VERTEX" && (code == 40 || code == 41)) ||
                                 (kind == "POLYLINE" && (code == 40 || code == 41))))
                hasWidth = true;
        } else if (code >= 50 && code <= 58) {
            if (auto v = dxf::toDouble(value)) angles[code - 50] = *v;
        } else if (code == 8) {
            layer = value;
        } else if (code == 62) {
            colour = dxf::toInt16(value);
        } else if (code == 420) {
            if (auto rgb = dxf::gfTrueColourOf(value)) trueColour = *rgb;
        } else if (code >= 70 && code <= 78) {
            if (auto v = dxf::toInt16(value)) flags[code - 70] = *v;
        }
    }
    // The point a group 10..18 began, or nullptr.
    const Pt* group(int code) const
    {
        const int i = pointOf[code - 10];
        return i >= 0 ? &points[static_cast<std::size_t>(i)] : nullptr;
    }
};

struct Block
{
    std::string name;
    Pt base;
    std::deque<Record> entities;
};

// A LAYER entry of the tables: what an entity without its own colour or line
// type takes.
struct LayerEntry
{
    int colour = 7;
    std::string lineType;
};

class Parser
{
public:
    Parser(dxf::LineReader& in, DxfReadProgress* progress) : m_in(in), m_progress(progress) {}

    // Next pair; false at the end of the file. A code line that is no number
    // marks the file damaged.
    bool next()
    {
        const dxf::LineReader::Group read = m_in.readGroup(code, value);
        if (read != dxf::LineReader::Group::Read) {
            damaged = read == dxf::LineReader::Group::Damaged;
            return false;
        }
        if (m_progress)
            m_progress->pair(m_in.position());
        return true;
    }
    void section(const char* message)
    {
        if (m_progress)
            m_progress->section(message, m_in.position());
    }
    bool isZero(std::string_view kw) const { return code == 0 && value == kw; }

    int code = 0;
    std::string value;
    bool damaged = false;

private:
    dxf::LineReader& m_in;
    DxfReadProgress* m_progress;
};

class Builder
{
public:
    Builder(clsDataBase& db, const std::map<std::string, std::vector<const Block*>>& blocks,
            const dxf::TextDecoder& decoder, const std::map<std::string, LayerEntry>& layers)
        : m_db(db), m_blocks(blocks), m_decoder(decoder), m_layers(layers)
    {
    }

    bool tooDeep = false;
    // The most figures the inserts of this file may make.
    long maxInserted = kDxfMaxInsertedEntities;

    // The figures every insert of the drawing's own entities makes (a
    // dimension's block counted as if it were inserted), beyond the most at
    // maxInserted + 1: counted before any figure is made, so many inserts
    // each within the most are refused at once rather than after the
    // figures of the ones before the last.
    long drawingInserted(const std::deque<Record>& entities)
    {
        long n = 0;
        for (const Record& e : entities)
            if ((e.kind == "INSERT" || e.kind == "DIMENSION") && !e.points.empty() && m_blocks.count(e.name))
                n = std::min(maxInserted + 1, n + expandedCount(e.name, 0));
        return n;
    }

    long figures = 0;
    long refused = 0;
    std::map<std::string, long> notRead;
    std::map<std::string, long> simplified;
    std::map<std::string, long> notStored;
    double maxX = 0, maxY = 0, minX = 0, minY = 0;
    bool drawn = false;

    // The layers, blocks and renamed line types met, counted once each.
    void countStructure()
    {
        const auto put = [&](const char* words, std::size_t n) {
            if (n > 0)
                notStored[words] = static_cast<long>(n);
        };
        put(kDxfLayers, m_layersMet.size());
        put(kDxfBlocks, m_blocksMet.size());
        put(kDxfLineTypes, m_lineTypesRenamed.size());
    }
    double drawnMaxX = 0, drawnMaxY = 0, drawnMinX = 0, drawnMinY = 0;

    void make(const Record& r, int depth)
    {
        const std::string& k = r.kind;
        noteSimplifications(r);
        // The stored sketch keeps every figure on the layer "0": a layer that
        // only figures inside a block use is lost as well.
        if (!r.layer.empty() && r.layer != "0" && k != "SEQEND" && k != "VERTEX")
            m_layersMet.insert(r.layer);
        if (k == "LINE" && r.points.size() >= 2) {
            lineAttributes(r);
            line(r.points[0], r.points[1]);
        } else if (k == "POINT" && !r.points.empty()) {
            // Markers come back as markers; the thickness carries their width,
            // at least 1 as for every figure the drawing files hold.
            lineAttributes(r);
            m_db.gsSetLineWidthAttribute(static_cast<float>(std::max(1.0, r.thickness)));
            const Pt& p = r.points[0];
            count(m_db.gfSetMarker(cadstore::FidMarker, PointIn{p.x, p.y, p.z, 1001}));
            widen(p.x, p.y);
        } else if (k == "CIRCLE" && !r.points.empty()) {
            lineAttributes(r);
            const Pt& c = r.points[0];
            const double rad = r.reals[0];
            count(m_db.gfSetCircle(cadstore::FidCircle, PointIn{c.x, c.y, c.z, 2011},
                                   PointIn{c.x + rad, c.y, c.z, 2013}, PointIn{c.x, c.y + rad, c.z, 2014}));
            widen(c.x + rad, c.y + rad);
            widen(c.x - rad, c.y - rad);
        } else if (k == "ARC" && !r.points.empty()) {
            lineAttributes(r);
            arc(r);
        } else if (k == "ELLIPSE" && r.points.size() >= 2) {
            lineAttributes(r);
            ellipse(r);
        } else if (k == "POLYLINE") {
            lineAttributes(r);
            polyline(r);
        } else if ((k == "LWPOLYLINE" || k == "SPLINE") && !r.points.empty()) {
            lineAttributes(r);
            if (k == "SPLINE")
                ++simplified[kSplineAsLines];
            std::vector<Pt> pts = r.points;
            std::vector<double> bulges = r.bulges;
            bulges.resize(pts.size(), 0.0);
            const bool closed = k == "LWPOLYLINE" ? (r.flags[0] == 1 || r.flags[0] == 32) : r.flags[0] == 1;
            if (closed)
                pts.push_back(pts.front());
            for (std::size_t j = 0; j + 1 < pts.size(); ++j)
                segment(pts[j], pts[j + 1], bulges[j]);
        } else if (k == "SPLINE") {
            // Fit points only: the curve through them is not read.
            ++notRead[r.fitPoints ? "SPLINE-FIT" : "SPLINE"];
        } else if (k == "TEXT" && !r.points.empty()) {
            text(r);
        } else if (k == "ATTRIB" && !r.points.empty()) {
            // An insert's attribute shows as a text where it stands; a hidden
            // one (flag 1) is not shown, and no figure can keep it hidden: it
            // is counted, so the user hears of it before a save drops it.
            if (!(r.flags[0] & 1))
                text(r);
            else
                ++notRead[kDxfHiddenAttributes];
        } else if (k == "MTEXT" && !r.points.empty()) {
            mtext(r);
        } else if (k == "DIMENSION" && !r.points.empty()) {
            dimension(r, depth);
        } else if (k == "INSERT" && !r.points.empty()) {
            if (!m_inDimension && m_blocks.count(r.name))
                m_blocksMet.insert(r.name);
            insert(r, depth);
        } else if (!readKind(k)) {
            ++notRead[k];
        }
    }

private:
    static constexpr const char* kSplineAsLines = "スプライン（制御点を結ぶ線として）";

    // What of an entity the figures do not carry, counted for the load's
    // message.
    void noteSimplifications(const Record& r)
    {
        // A dimension's lines and marks (a tick is a wide polyline) are
        // named as the dimension, not again by their parts.
        if (r.kind == "SEQEND" || r.kind == "VERTEX" || r.kind == "INSERT" || m_inDimension)
            return;
        bool width = r.hasWidth;
        for (const Record& v : r.vertices)
            width = width || v.hasWidth;
        if (width)
            ++simplified["ポリラインの幅（細線として）"];
        // Drawn in its colour; the stored sketch names colours by number.
        if (r.trueColour)
            ++notStored[dxf::kTrueColoursNotStored];
    }

    // Kinds the reader makes figures of (or that only close another record).
    static bool readKind(const std::string& k)
    {
        static const char* const kinds[] = {"LINE",   "POINT", "CIRCLE", "ARC",       "ELLIPSE", "POLYLINE",
                                            "LWPOLYLINE", "SPLINE", "TEXT", "DIMENSION", "INSERT", "SEQEND",
                                            "VERTEX", "ATTRIB", "MTEXT"};
        for (const char* kind : kinds)
            if (k == kind)
                return true;
        return false;
    }
    void count(long address)
    {
        if (address > 0)
            ++figures;
        else
            ++refused;
    }
    void widen(double x, double y)
    {
        if (!drawn) {
            drawn = true;
            drawnMaxX = drawnMinX = x;
            drawnMaxY = drawnMinY = y;
        }
        drawnMaxX = std::max(drawnMaxX, x);
        drawnMaxY = std::max(drawnMaxY, y);
        drawnMinX = std::min(drawnMinX, x);
        drawnMinY = std::min(drawnMinY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
    }
    static float lineWidth(double thickness) { return thickness > 2 ? 4.0f : thickness > 1 ? 2.0f : 1.0f; }
    static std::string upper(std::string s)
    {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    // The colour number a figure is drawn in: its own; by layer (none given,
    // 256) its layer's (7 without a layer entry, a layer switched off by its
    // negative number still has its colour); by block (0) the colour an
    // insert gave its block's figures before they came here.
    std::int16_t colourOf(const Record& r) const
    {
        if (r.colour && *r.colour > 0 && *r.colour < 256)
            return *r.colour;
        if (r.colour && *r.colour == 0)
            return 7;
        const auto layer = m_layers.find(r.layer);
        if (layer == m_layers.end())
            return 7;
        const int lc = std::abs(layer->second.colour);
        return static_cast<std::int16_t>(lc == 0 || lc > 255 ? 7 : lc);
    }
    // The colour a figure is drawn in: its true colour, else its number's.
    std::int32_t rgbOf(const Record& r) const { return rgbOf(r, colourOf(r)); }
    static std::int32_t rgbOf(const Record& r, int colour)
    {
        return r.trueColour ? *r.trueColour : dxf::gfGetDXFColor(static_cast<std::int16_t>(colour));
    }
    // The line type a figure is drawn in: its own, else its layer's.
    std::string lineTypeOf(const Record& r) const
    {
        const std::string own = upper(r.lineType);
        if (!own.empty() && own != "BYLAYER" && own != "BYBLOCK")
            return r.lineType;
        if (own == "BYBLOCK")
            return std::string();
        const auto layer = m_layers.find(r.layer);
        return layer == m_layers.end() ? std::string() : layer->second.lineType;
    }
    void lineAttributes(const Record& r)
    {
        const std::string type = lineTypeOf(r);
        const int code = dxf::gfGetDXFLineType(type);
        // The writer names line types by its five codes: any other name
        // comes back as the nearest of them.
        if (!type.empty() && upper(type) != dxf::lineTypeName(code))
            m_lineTypesRenamed.insert(upper(type));
        m_db.gsSetLineTypeAttribute(static_cast<short>(code));
        m_db.gsSetLineColorAttribute(rgbOf(r));
        m_db.gsSetLineWidthAttribute(lineWidth(r.thickness));
    }
    void line(const Pt& a, const Pt& b)
    {
        count(m_db.gfSetLine(cadstore::FidLine, PointIn{a.x, a.y, a.z, 1002}, PointIn{b.x, b.y, b.z, 1005}));
        widen(a.x, a.y);
        widen(b.x, b.y);
    }
    // One polyline segment: straight, or the arc its bulge (the tangent of a
    // quarter of its angle, positive counter-clockwise) makes of it.
    void segment(const Pt& a, const Pt& b, double bulge)
    {
        const double c = std::hypot(b.x - a.x, b.y - a.y);
        if (bulge == 0 || !std::isfinite(bulge) || c == 0) {
            line(a, b);
            return;
        }
        const double d = c * (1 - bulge * bulge) / (4 * bulge);
        if (!std::isfinite(d)) {
            line(a, b); // a damaged bulge: no arc can be made of it
            return;
        }
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        const double nx = -(b.y - a.y) / c, ny = (b.x - a.x) / c;
        Record arcRecord;
        arcRecord.kind = "ARC";
        arcRecord.points.push_back(Pt{mx + d * nx, my + d * ny, a.z});
        const Pt& ctr = arcRecord.points[0];
        arcRecord.reals[0] = std::hypot(a.x - ctr.x, a.y - ctr.y);
        const Pt& from = bulge > 0 ? a : b;
        const Pt& to = bulge > 0 ? b : a;
        arcRecord.angles[0] = geo::gfRadToDeg(std::atan2(from.y - ctr.y, from.x - ctr.x));
        arcRecord.angles[1] = geo::gfRadToDeg(std::atan2(to.y - ctr.y, to.x - ctr.x));
        arc(arcRecord);
    }
    static double fold360(double a)
    {
        if (a < 0) a += 360;
        if (a > 360) a -= 360;
        return a;
    }
    void arc(const Record& r)
    {
        const Pt& c = r.points[0];
        const double rad = r.reals[0];
        if (dxf::arcSweep(r.angles[0], r.angles[1]).span == 360) {
            // Ends that meet: the whole circle, as every view of the file
            // draws it (folded, the ends met and nothing was drawn).
            count(m_db.gfSetCircle(cadstore::FidCircle, PointIn{c.x, c.y, c.z, 2011},
                                   PointIn{c.x + rad, c.y, c.z, 2013}, PointIn{c.x, c.y + rad, c.z, 2014}));
            widen(c.x + rad, c.y + rad);
            widen(c.x - rad, c.y - rad);
            return;
        }
        const double a = fold360(r.angles[0]), b = fold360(r.angles[1]);
        count(m_db.gfSetArc(cadstore::FidArc, PointIn{c.x, c.y, c.z, 2011}, PointIn{c.x + rad, c.y, c.z, 2013},
                            PointIn{c.x, c.y + rad, c.z, 2014}, a, b, 2003));
        // Angles far outside one turn are damage; the extents take one turn.
        const double s = std::clamp(a, 0.0, 360.0), e = std::clamp(b, 0.0, 360.0);
        const cad::FigureRange g =
            mod_Range::gfArcRange(Point2D{c.x, c.y}, rad, rad, 0, s, e >= s ? e - s : e + 360 - s);
        widen(g.MaxX, g.MaxY);
        widen(g.MinX, g.MinY);
    }
    void ellipse(const Record& r)
    {
        const Point2D c{r.points[0].x, r.points[0].y};
        const Point2D m{c.X + r.points[1].x, c.Y + r.points[1].y};
        const double a = geo::gfDistance(c, m);
        const double b = a * r.reals[0];
        const double s = geo::gfRadToDeg(r.reals[1]), e = geo::gfRadToDeg(r.reals[2]);
        const Point2D n = geo::gfRotatePointAbout({c.X, c.Y + b}, c, geo::gfVectorAngle(c, m));
        const PointIn pc{c.X, c.Y, 0, 2011}, pm{m.X, m.Y, 0, 2013}, pn{n.X, n.Y, 0, 2014};
        if (std::abs(s - e) >= 360)
            count(m_db.gfSetEllipse(cadstore::FidEllipse, pc, pm, pn));
        else
            count(m_db.gfSetEllipseArc(cadstore::FidEllipseArc, pc, pm, pn, s, e, 2003));
        short closed = 0;
        const cad::FigureRange g = mod_Range::gfGetEllipseRange(cadstore::FidEllipse, c, m, n, s, e, closed);
        widen(g.MaxX, g.MaxY);
        widen(g.MinX, g.MinY);
    }
    void polyline(const Record& r)
    {
        // The vertices' points, in order; closure is the POLYLINE's own flag.
        std::vector<Pt> pts;
        for (const Record& v : r.vertices)
            if (!v.points.empty())
                pts.push_back(v.points[0]);
        if (pts.empty())
            return;
        const long n = static_cast<long>(pts.size());
        std::vector<double> x{0}, y{0}, z{0};
        std::vector<short> nid{0};
        for (long i = 0; i < n; ++i) {
            x.push_back(pts[i].x);
            y.push_back(pts[i].y);
            z.push_back(pts[i].z);
            nid.push_back(i == 0 ? 1002 : i == n - 1 ? 1005 : 1003);
            widen(pts[i].x, pts[i].y);
        }
        const bool closed = (r.flags[0] & 1) != 0;
        const bool bulged = std::any_of(r.vertices.begin(), r.vertices.end(),
                                        [](const Record& v) { return !v.points.empty() && v.reals[2] != 0; });
        if (bulged) {
            // Arcs cannot be polyline points: each segment is its own figure.
            std::vector<double> bulges;
            for (const Record& v : r.vertices)
                if (!v.points.empty())
                    bulges.push_back(v.reals[2]);
            if (closed)
                pts.push_back(pts.front());
            for (std::size_t j = 0; j + 1 < pts.size(); ++j)
                segment(pts[j], pts[j + 1], bulges[j]);
            return;
        }
        const double dx = pts.back().x - pts.front().x, dy = pts.back().y - pts.front().y;
        if (!closed && dx * dx + dy * dy >= 0.0001)
            count(m_db.gfSetPolyLine(cadstore::FidPolyLine, x, y, z, nid, n));
        else
            count(m_db.gfSetPolygon(cadstore::FidPolygon, x, y, z, nid, n));
    }
    void text(const Record& r)
    {
        // The codes typed for signs show as the signs; the writer puts the
        // codes back, so a text read and saved is the text the file held.
        const std::string s = m_decoder.decodeEntityText(r.text);
        textFigure(s, r.points[0].x, r.points[0].y, r.reals[0], r.reals[1], r.angles[0], rgbOf(r));
    }
    // The number of characters a text figure's width counts.
    static std::size_t textUnits(const std::string& s)
    {
        // Counted in UTF-16 units, as the writer measures the pitch it writes.
        std::size_t units = 0;
        for (const char32_t c : text::toUtf32(s))
            units += c > 0xFFFF ? 2 : 1;
        return units;
    }
    // An MTEXT as the texts it shows, a line each, placed as its attachment
    // point (group 71: 1-3 top, 4-6 middle, 7-9 bottom; left, centre, right)
    // sets its block of lines about its point, lines 5/3 of the height
    // apart (times the spacing factor, group 44), turned by its direction
    // (group 11) or its angle (group 50, degrees).
    void mtext(const Record& r)
    {
        std::vector<std::string> lines;
        const std::string shown = m_decoder.decodeMText(r.chunks + r.text, '\n');
        for (std::size_t from = 0;;) {
            const std::size_t to = shown.find('\n', from);
            lines.push_back(shown.substr(from, to - from));
            if (to == std::string::npos)
                break;
            from = to + 1;
        }
        const double h = r.reals[0] > 0 ? r.reals[0] : 2.5;
        const double pitch = h * 5 / 3 * (r.reals[4] > 0 ? r.reals[4] : 1);
        const double block = h + pitch * static_cast<double>(lines.size() - 1);
        const int attach = r.flags[1] >= 1 && r.flags[1] <= 9 ? r.flags[1] : 1;
        const int row = (attach - 1) / 3, column = (attach - 1) % 3;
        const double top = row == 0 ? 0 : row == 1 ? block / 2 : block;
        double rot = r.angles[0];
        if (const Pt* d = r.group(11); d && (d->x != 0 || d->y != 0))
            rot = geo::gfRadToDeg(std::atan2(d->y, d->x));
        const Point2D at{r.points[0].x, r.points[0].y};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double w = static_cast<double>(textUnits(lines[i])) * h;
            const double dx = column == 0 ? 0 : column == 1 ? -w / 2 : -w;
            const double dy = top - h - pitch * static_cast<double>(i);
            const Point2D p = geo::gfRotatePointAbout({at.X + dx, at.Y + dy}, at, std::abs(rot) > 1 ? rot : 0);
            textFigure(lines[i], p.X, p.Y, h, 1, rot, rgbOf(r));
        }
    }
    void textFigure(const std::string& s, double x, double y, double h, double factor, double rot, std::int32_t rgb)
    {
        if (s.empty())
            return;
        double w = static_cast<double>(textUnits(s)) * h;
        if (factor > 0)
            w *= factor;
        m_db.gsSetFontAttribute("ＭＳ ゴシック", rgb, 0, 0, 0, 0, 0);
        Point2D p1, p2, p3;
        const Point2D p4{x, y};
        if (h > 0) {
            p1 = {x, y + h}; p2 = {x + w, y + h}; p3 = {x + w, y};
        } else {
            p1 = {x, y}; p2 = {x + w, y}; p3 = {x + w, y + h};
        }
        if (std::abs(rot) > 1) {
            p1 = geo::gfRotatePointAbout(p1, p4, rot);
            p2 = geo::gfRotatePointAbout(p2, p4, rot);
            p3 = geo::gfRotatePointAbout(p3, p4, rot);
        }
        count(m_db.gfSetText(cadstore::FidText, s, 3002, PointIn{p4.X, p4.Y, 0, 3002}, PointIn{p3.X, p3.Y, 0, 3004},
                             PointIn{p2.X, p2.Y, 0, 3004}, PointIn{p1.X, p1.Y, 0, 3005}));
        for (const Point2D& p : {p1, p2, p3, p4})
            widen(p.X, p.Y);
    }

    // The text a dimension shows: its own, with "<>" standing for the
    // measurement; none given, the measurement.
    std::string dimensionText(const Record& r, const std::string& measured) const
    {
        return dxf::dimensionText(m_decoder.decodeMText(r.text), measured);
    }
    static bool blank(const std::string& s)
    {
        return s.find_first_not_of(" \t") == std::string::npos;
    }
    // The text of a dimension centred on its text point (group 11) in the
    // height and direction of the text of its block, when it has one.
    void dimensionTextFigure(const Record& r, const std::string& s, const Record* blockText)
    {
        if (blank(s))
            return;
        const Pt* mid = r.group(11);
        if (!mid)
            return;
        double h = blockText && blockText->reals[0] > 0 ? blockText->reals[0] : 2.5;
        double rot = blockText ? blockText->angles[0] : r.angles[3];
        const double w = static_cast<double>(text::toUtf32(s).size()) * h;
        const double t = geo::gfDegToRad(std::abs(rot) > 1 ? rot : 0);
        const double x = mid->x - (w / 2) * std::cos(t) + (h / 2) * std::sin(t);
        const double y = mid->y - (w / 2) * std::sin(t) - (h / 2) * std::cos(t);
        textFigure(s, x, y, h, 1, rot, rgbOf(r, r.colour.value_or(0)));
    }
    const Block* blockNamed(const std::string& name) const
    {
        const auto it = m_blocks.find(name);
        return it == m_blocks.end() || it->second.empty() ? nullptr : it->second.front();
    }
    static const Record* textOf(const Block* b)
    {
        if (b)
            for (const Record& e : b->entities)
                if (e.kind == "TEXT" || e.kind == "MTEXT")
                    return &e;
        return nullptr;
    }

    // The colour a dimension is drawn in: its own, else its layer's. A
    // dimension without one used to take the colour of the figure made before
    // it.
    std::int16_t dimensionColour(const Record& r) const { return colourOf(r); }

    void dimension(const Record& own, int depth)
    {
        Record r = own;
        r.colour = dimensionColour(own);
        lineAttributes(r);
        m_db.gsSetFontAttribute("ＭＳ ゴシック", rgbOf(r), 0, 0, 0, 0, 0);
        const Pt* d = r.group(10);
        const Pt* a = r.group(13);
        const Pt* b = r.group(14);
        const int type = r.flags[0] & 0x07;
        const Block* block = blockNamed(r.name);
        const Record* blockText = textOf(block);
        // The stored sketch holds no dimension entity: each comes back as
        // the lines and texts it is drawn with.
        ++notStored[kDxfDimensions];
        bool filled = false;
        const EndMarks marks = block ? endMarksOf(*block, &filled) : EndMarks::Arrows;
        const bool figure = d && a && b && (type == 0 || type == 1) && marks != EndMarks::Other;
        // Drawn by the dimension figure, arrowheads other than outlines
        // change; drawn from the block, only filled marks (as outlines).
        if (figure ? marks == EndMarks::OtherArrows : filled)
            ++notStored[kDxfArrowKinds];
        if (figure) {
            // The dimension shows the text the file gives it (its block's,
            // its own, the measurement as the file wrote it) as a text at its
            // place: a value the figure worked out would carry the drawing's
            // unit ("60mm" where the file says 60).
            linearDimension(*d, *a, *b, type == 1 ? std::optional<double>() : std::optional<double>(r.angles[0]),
                            kNoValue);
            dimensionTextFigure(r, shownText(r, blockText, type), blockText);
            return;
        }
        // Radius, diameter, angular and ordinate dimensions, and linear ones
        // whose ends are no arrowheads (ticks, oblique strokes): the figures
        // have no such kind, so they come as the lines, arcs and text of their
        // block, as other readers draw them, or from their own points.
        ++simplified[kDxfDimensionsAsLines];
        if (block) {
            Record at;
            at.kind = "INSERT";
            at.name = r.name;
            at.layer = r.layer;
            at.colour = r.colour;
            at.trueColour = r.trueColour;
            const Pt* base = r.group(12);
            at.points.push_back(base ? *base : Pt{});
            insert(at, depth, true);
            // The block's own text (often an MTEXT) is drawn here.
            dimensionTextFigure(r, shownText(r, blockText, type), blockText);
            return;
        }
        lineAttributes(r);
        const Pt* p15 = r.group(15);
        const Pt* p16 = r.group(16);
        if ((type == 3 || type == 4) && d && p15) {
            line(*d, *p15);
        } else if ((type == 2 && a && b && p15 && d && p16) || (type == 5 && a && b && p15 && d)) {
            const Pt* at = type == 2 ? p16 : d;
            Pt c = *p15;
            if (type == 2 && !intersection(*a, *b, *p15, *d, c))
                return;
            const Pt& e1 = type == 2 ? *b : *a;
            const Pt& e2 = type == 2 ? *d : *b;
            if (type == 2) {
                line(*a, *b);
                line(*p15, *d);
            } else {
                line(c, e1);
                line(c, e2);
            }
            Record arcRecord;
            arcRecord.kind = "ARC";
            arcRecord.points.push_back(c);
            arcRecord.reals[0] = std::hypot(at->x - c.x, at->y - c.y);
            double s1 = geo::gfRadToDeg(std::atan2(e1.y - c.y, e1.x - c.x));
            double s2 = geo::gfRadToDeg(std::atan2(e2.y - c.y, e2.x - c.x));
            if (fold360(s2 - s1) > 180)
                std::swap(s1, s2);
            arcRecord.angles[0] = s1;
            arcRecord.angles[1] = s2;
            arc(arcRecord);
        } else if (type == 6 && a && b) {
            line(*a, *b);
        }
        dimensionTextFigure(r, shownText(r, nullptr, type), nullptr);
    }
    // How a dimension's block ends its dimension line: arrowhead outlines
    // (as the dimension figure draws them), other arrowheads (filled, open:
    // drawn as outlines), or marks the figure cannot draw (ticks, oblique
    // strokes, dots, none).
    enum class EndMarks { Arrows, OtherArrows, Other };
    EndMarks endMarksOf(const Block& block, bool* filled = nullptr) const
    {
        bool outlined = false, arrows = false, other = false, solid = false;
        const auto hasSolid = [&](const std::string& name) {
            const auto it = m_blocks.find(name);
            if (it != m_blocks.end())
                for (const Block* b : it->second)
                    for (const Record& e : b->entities)
                        if (e.kind == "SOLID")
                            return true;
            return false;
        };
        for (const Record& e : block.entities) {
            if (e.kind == "SOLID") {
                arrows = solid = true;
            } else if (e.kind == "INSERT") {
                const std::string name = upper(e.name);
                const bool filledMark = hasSolid(e.name);
                solid = solid || filledMark;
                if (name == "_CLOSEDBLANK" || name == "_CLOSED")
                    outlined = true;
                else if (name.rfind("_OPEN", 0) == 0 || (name != "_DOT" && name != "_DOTSMALL" && filledMark))
                    arrows = true;
                else
                    other = true;
            }
        }
        if (filled)
            *filled = solid;
        if (other || (!arrows && !outlined))
            return EndMarks::Other;
        return arrows ? EndMarks::OtherArrows : EndMarks::Arrows;
    }
    std::string textOfRecord(const Record& t) const
    {
        return t.kind == "MTEXT" ? m_decoder.decodeMText(t.text) : m_decoder.decodeEntityText(t.text);
    }
    static bool intersection(const Pt& a1, const Pt& a2, const Pt& b1, const Pt& b2, Pt& out)
    {
        const double dx1 = a2.x - a1.x, dy1 = a2.y - a1.y, dx2 = b2.x - b1.x, dy2 = b2.y - b1.y;
        const double den = dx1 * dy2 - dy1 * dx2;
        if (std::abs(den) < 1e-12)
            return false;
        const double t = ((b1.x - a1.x) * dy2 - (b1.y - a1.y) * dx2) / den;
        out = Pt{a1.x + t * dx1, a1.y + t * dy1, 0};
        return true;
    }
    // The measured value of a dimension as it shows it: the file's own
    // (group 42) or one taken from its points.
    static std::string measurement(const Record& r, int type)
    {
        dxf::DimensionGroups g;
        g.type = type;
        const auto at = [&](int code) -> std::optional<dxf::DimensionPoint> {
            if (const Pt* p = r.group(code))
                return dxf::DimensionPoint{p->x, p->y};
            return std::nullopt;
        };
        g.p10 = at(10);
        g.p13 = at(13);
        g.p14 = at(14);
        g.p15 = at(15);
        g.angle = r.angles[0];
        g.measurement = r.reals[2];
        return dxf::measurementText(type, dxf::dimensionMeasurement(g));
    }
    // What a dimension shows: its block's text as the program that wrote it
    // shows it, else its own; "<>" in either is the measurement.
    std::string shownText(const Record& r, const Record* blockText, int type) const
    {
        const std::string measured = measurement(r, type);
        if (blockText) {
            const std::string t = textOfRecord(*blockText);
            if (!blank(t))
                return dxf::dimensionText(t, measured);
        }
        return dimensionText(r, measured);
    }
    // A linear dimension: the measured points a and b (groups 13 and 14), the
    // dimension line through d (group 10), turned by the angle (group 50) or,
    // for an aligned one, along a to b. The extension lines run from each
    // measured point to the dimension line.
    void linearDimension(const Pt& d, const Pt& a, const Pt& b, std::optional<double> angle, double valuePos)
    {
        double ux = 1, uy = 0;
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (angle) {
            ux = std::cos(geo::gfDegToRad(*angle));
            uy = std::sin(geo::gfDegToRad(*angle));
        } else if (len > 0) {
            ux = (b.x - a.x) / len;
            uy = (b.y - a.y) / len;
        }
        const auto onLine = [&](const Pt& p) {
            const double t = (p.x - d.x) * ux + (p.y - d.y) * uy;
            return Pt{d.x + t * ux, d.y + t * uy, 0};
        };
        // No overshoot: the dimension line is drawn where the file puts it.
        drawer(a, onLine(a), b, onLine(b), 0, valuePos);
    }
    // Value position codes of a dimension figure.
    static constexpr double kNoValue = -1;
    void drawer(const Pt& p1, const Pt& p2, const Pt& p3, const Pt& p4, double out = 10, double valuePos = kNoValue)
    {
        count(m_db.gfSetDrawer(cadstore::FidDrawer, PointIn{p1.x, p1.y, 0, 4501}, PointIn{p2.x, p2.y, 0, 4502},
                               PointIn{p3.x, p3.y, 0, 4601}, PointIn{p4.x, p4.y, 0, 4602}, 0, 0, 0, 4001, valuePos,
                               out, 2, 4002));
        for (const Pt* p : {&p1, &p2, &p3, &p4})
            widen(p->x, p->y);
    }
    // A dimension's lines and marks without a colour of their own (by block,
    // by layer) are drawn in the dimension's colour.
    static void takeDimensionColour(Record& e, const Record& dimension)
    {
        if (dimension.colour && (!e.colour || *e.colour == 0 || *e.colour == 256) && !e.trueColour) {
            e.colour = dimension.colour;
            e.trueColour = dimension.trueColour;
        }
    }
    // The entities an insert of the block `name` makes, inner inserts
    // expanded, counted over the block table before any is made: a small
    // file of blocks inserting one another by tens would otherwise be walked
    // through its millions of figures before it is refused. Beyond the most
    // (or a block that inserts itself, or inserts nested deeper than the
    // most, from `depth`): maxInserted + 1, which refuses the read.
    long expandedCount(const std::string& name, int depth)
    {
        const long beyond = maxInserted + 1;
        if (depth >= kDxfMaxInsertDepth)
            return beyond;
        if (const auto known = m_expanded.find(name); known != m_expanded.end())
            return known->second;
        m_expanded[name] = beyond; // while counted: a cycle is beyond
        long n = 0;
        if (const auto it = m_blocks.find(name); it != m_blocks.end())
            for (const Block* b : it->second)
                for (const Record& e : b->entities) {
                    if (e.kind == "ATTDEF")
                        continue;
                    n = std::min(beyond, n + 1 + (e.kind == "INSERT" ? expandedCount(e.name, depth + 1) : 0));
                }
        m_expanded[name] = n;
        return n;
    }

    void insert(const Record& r, int depth, bool dimensionBlock = false)
    {
        if (depth >= kDxfMaxInsertDepth || m_inserted > maxInserted
            || m_inserted + expandedCount(r.name, depth) > maxInserted) {
            tooDeep = true;
            return;
        }
        const auto it = m_blocks.find(r.name);
        if (it == m_blocks.end())
            return;
        // A dimension's block and the arrowhead blocks inside it.
        const bool inDimension = dimensionBlock || m_inDimension;
        const bool outer = dimensionBlock && !m_inDimension;
        if (outer)
            m_inDimension = true;
        struct Leave
        {
            bool& flag;
            bool reset;
            ~Leave() { if (reset) flag = false; }
        } leave{m_inDimension, outer};
        const Pt at = r.points[0];
        double rot = r.angles[0];
        if (rot > 360) rot -= 360;
        const double sx = r.reals[1] == 0 ? 1 : r.reals[1];
        const double sy = r.reals[2] == 0 ? 1 : r.reals[2];
        const double rad = rot * geo::kPi / 180;
        // Lengths of circles, arcs and texts grow with the scale; a block
        // scaled unevenly keeps its circles round, at the mean scale.
        const double lengthScale = std::sqrt(std::abs(sx * sy));
        const bool mirrored = sx * sy < 0;
        const auto turn = [&](double x, double y) {
            return Pt{x * std::cos(rad) - y * std::sin(rad), x * std::sin(rad) + y * std::cos(rad), 0};
        };
        for (const Block* b : it->second) {
            const auto move = [&](Pt& p) {
                const Pt q = turn((p.x - b->base.x) * sx, (p.y - b->base.y) * sy);
                p.x = q.x + at.x;
                p.y = q.y + at.y;
            };
            for (const Record& e : b->entities) {
                if (e.kind == "ATTDEF")
                    continue; // the insert's attributes show its values
                if (inDimension && (e.kind == "TEXT" || e.kind == "MTEXT"))
                    continue; // the dimension places its text itself
                if (inDimension && e.kind == "POINT")
                    continue; // definition points, never drawn
                Record copy = e;
                // A figure on the layer "0" is on the insert's layer: by layer
                // it takes that layer's colour and line type.
                if (copy.layer.empty() || copy.layer == "0")
                    copy.layer = r.layer;
                if (inDimension && e.kind == "SOLID") {
                    // A dimension's filled arrowhead: its outline.
                    takeDimensionColour(copy, r);
                    for (Pt& p : copy.points) move(p);
                    solidOutline(copy);
                    continue;
                }
                if (inDimension)
                    takeDimensionColour(copy, r);
                // By block: the insert's colour and line type.
                if (copy.colour && *copy.colour == 0 && !copy.trueColour) {
                    copy.colour = colourOf(r);
                    copy.trueColour = r.trueColour;
                }
                if (upper(copy.lineType) == "BYBLOCK")
                    copy.lineType = lineTypeOf(r);
                if (copy.kind == "MTEXT") {
                    // Its direction turns with the insert, as an angle.
                    if (const Pt* dir = copy.group(11); dir && (dir->x != 0 || dir->y != 0)) {
                        copy.angles[0] = geo::gfRadToDeg(std::atan2(dir->y, dir->x));
                        copy.pointOf[1] = -1;
                    }
                    copy.reals[0] *= std::abs(sy);
                }
                if (copy.kind == "INSERT") {
                    if (!copy.points.empty()) move(copy.points[0]);
                    copy.angles[0] += rot;
                    copy.reals[1] = (copy.reals[1] == 0 ? 1 : copy.reals[1]) * sx;
                    copy.reals[2] = (copy.reals[2] == 0 ? 1 : copy.reals[2]) * sy;
                } else if (copy.kind == "ARC" && !copy.points.empty()) {
                    // The ends are carried through the scale and the turn, so
                    // a mirrored block runs its arcs the other way round.
                    const Pt c = copy.points[0];
                    const double r0 = copy.reals[0];
                    Pt ends[2];
                    for (int i = 0; i < 2; ++i) {
                        const double t = geo::gfDegToRad(copy.angles[i]);
                        ends[i] = Pt{c.x + r0 * std::cos(t), c.y + r0 * std::sin(t), 0};
                        move(ends[i]);
                    }
                    move(copy.points[0]);
                    const Pt& nc = copy.points[0];
                    const auto angle = [&](const Pt& p) { return geo::gfRadToDeg(std::atan2(p.y - nc.y, p.x - nc.x)); };
                    copy.angles[0] = angle(ends[mirrored ? 1 : 0]);
                    copy.angles[1] = angle(ends[mirrored ? 0 : 1]);
                    copy.reals[0] = r0 * lengthScale;
                    if (std::abs(std::abs(sx) - std::abs(sy)) > 1e-9)
                        ++simplified["尺度の異なるブロックの円・円弧（平均の尺度で）"];
                } else if (copy.kind == "ELLIPSE" && copy.points.size() >= 2) {
                    // The second point is the major axis, relative to the centre.
                    move(copy.points[0]);
                    const Pt v = turn(copy.points[1].x * sx, copy.points[1].y * sy);
                    copy.points[1].x = v.x;
                    copy.points[1].y = v.y;
                } else {
                    for (Pt& p : copy.points) move(p);
                    for (Record& v : copy.vertices)
                        for (Pt& p : v.points) move(p);
                    copy.angles[0] += rot;
                    copy.angles[1] += rot;
                    if (copy.kind == "CIRCLE") {
                        copy.reals[0] *= lengthScale;
                        if (std::abs(std::abs(sx) - std::abs(sy)) > 1e-9)
                            ++simplified["尺度の異なるブロックの円・円弧（平均の尺度で）"];
                    } else if (copy.kind == "TEXT") {
                        copy.reals[0] *= std::abs(sy);
                        copy.reals[1] = (copy.reals[1] > 0 ? copy.reals[1] : 1) * std::abs(sx / sy);
                    }
                }
                // Block entities carry no width.
                copy.thickness = 0;
                ++m_inserted;
                make(copy, depth + 1);
                if (tooDeep)
                    return;
            }
        }
    }

    // The closed outline of a SOLID (its third and fourth points are in
    // crossed order).
    void solidOutline(const Record& r)
    {
        const Pt* p[4] = {r.group(10), r.group(11), r.group(13), r.group(12)};
        std::vector<Pt> pts;
        for (const Pt* q : p)
            if (q && (pts.empty() || std::hypot(q->x - pts.back().x, q->y - pts.back().y) > 0))
                pts.push_back(*q);
        if (pts.size() < 3)
            return;
        lineAttributes(r);
        std::vector<double> x{0}, y{0}, z{0};
        std::vector<short> nid{0};
        const long n = static_cast<long>(pts.size());
        for (long i = 0; i < n; ++i) {
            x.push_back(pts[i].x);
            y.push_back(pts[i].y);
            z.push_back(0);
            nid.push_back(i == 0 ? 1002 : i == n - 1 ? 1005 : 1003);
            widen(pts[i].x, pts[i].y);
        }
        count(m_db.gfSetPolygon(cadstore::FidPolygon, x, y, z, nid, n));
        ++simplified[kDxfFilledArrowsAsOutlines];
    }

    bool m_inDimension = false;
    long m_inserted = 0;
    std::map<std::string, long> m_expanded; // expandedCount's answers by block name
    std::set<std::string> m_layersMet, m_blocksMet, m_lineTypesRenamed;
    clsDataBase& m_db;
    const std::map<std::string, std::vector<const Block*>>& m_blocks;
    const dxf::TextDecoder& m_decoder;
    const std::map<std::string, LayerEntry>& m_layers;
};

// Reads the entity records of a section up to its ENDSEC (or a block up to
// ENDBLK); a POLYLINE gathers its VERTEX records up to SEQEND. Keywords are
// taken from group 0 only, so a text "ENDSEC" is only a text.
// Answers false when the file ends first.
// The records go to a deque: a growing vector moved every record read so
// far at each growth, a fifth of the opening of a large drawing.
bool readRecords(Parser& p, std::string_view end, std::deque<Record>& out, Record* head = nullptr)
{
    Record* cur = head;
    Record* poly = nullptr;
    while (p.next()) {
        if (p.code == 0) {
            if (p.value == end || (p.value == "ENDSEC"))
                return p.value == end;
            if (poly && p.value == "VERTEX") {
                poly->vertices.emplace_back();
                cur = &poly->vertices.back();
                cur->kind = "VERTEX";
                continue;
            }
            if (poly && p.value == "SEQEND") {
                poly = nullptr;
                cur = nullptr;
                continue;
            }
            poly = nullptr;
            out.emplace_back();
            cur = &out.back();
            cur->kind = p.value;
            if (cur->kind == "POLYLINE")
                poly = cur;
            continue;
        }
        if (cur)
            cur->store(p.code, p.value);
    }
    return false;
}

// The larger of the two ratios of the extents to the paper's sides.
double paperRatio(double width, double height, short paperType)
{
    double longSide, shortSide;
    const bool upright = paperType >= 200;
    mod_Convert::gsGetPaperSize(static_cast<short>(upright ? paperType - 200 : paperType), longSide, shortSide);
    const double pw = upright ? shortSide : longSide, ph = upright ? longSide : shortSide;
    if (!(pw > 0) || !(ph > 0))
        return 1;
    return std::max(width / pw, height / ph);
}

} // namespace

double gfGetDXFViewScale(const DxfReadResult& read, short paperType)
{
    if (!read.drawn)
        return 0;
    const double q =
        paperRatio(read.drawnMaxX - read.drawnMinX, read.drawnMaxY - read.drawnMinY, paperType);
    return q < 1 ? q : 0;
}

namespace {

// The paper and scale this program's writer put into a header: a whole
// scale of 1 to 32767 and limits that are one paper's size times it.
void storedPaperOf(double limitX, double limitY, double scale, DxfReadResult& result)
{
    if (!(scale >= 1 && scale <= 32767) || scale != std::floor(scale))
        return;
    if (const short code = mod_Convert::gfPaperOfScaledSize(limitX, limitY, scale); code >= 0) {
        result.storedPaper = code;
        result.storedScale = static_cast<short>(scale);
    }
}

} // namespace

short gfGetDXFFitScale(const DxfReadResult& read, short paperType)
{
    const double q = std::ceil(paperRatio(read.maxX - read.minX, read.maxY - read.minY, paperType));
    // The denominator is a 16-bit number: a drawing too large for it gets the
    // largest one rather than an overflow.
    return static_cast<short>(std::clamp(std::isfinite(q) ? q : 32767.0, 1.0, 32767.0));
}

DxfReadResult gfReadDXFFile(const std::string& path, clsDataBase& db, short paperType, DxfReadProgress* progress)
{
    DxfReadResult result;
    dxf::LineReader in;
    if (const long err = in.open(path)) {
        result.status = err;
        return result;
    }
    Parser p(in, progress);
    std::vector<Block> blocks;
    std::deque<Record> entities;
    std::map<std::string, LayerEntry> layers;
    dxf::TextDecoder decoder;
    bool ownApplication = false;
    std::optional<double> limits[3]; // $LIMMAX x and y, $LTSCALE
    bool sawEntities = false;
    bool complete = false;
    while (p.next()) {
        if (p.isZero("EOF")) {
            complete = true;
            break;
        }
        if (!p.isZero("SECTION"))
            continue;
        if (!p.next() || p.code != 2) {
            p.damaged = true;
            break;
        }
        const std::string name = p.value;
        if (name == "ENTITIES") {
            sawEntities = true;
            p.section("エンティティ読み込み");
            if (!readRecords(p, "ENDSEC", entities)) {
                // A file that ends inside its entities keeps the entities read.
                complete = !p.damaged;
                break;
            }
        } else if (name == "BLOCKS") {
            // BLOCK heads, each followed by its entities up to ENDBLK.
            p.section("ブロック読み込み");
            bool ended = false;
            while (p.next()) {
                if (p.isZero("ENDSEC")) {
                    ended = true;
                    break;
                }
                if (!p.isZero("BLOCK"))
                    continue;
                Record head;
                head.kind = "BLOCK";
                Block b;
                if (!readRecords(p, "ENDBLK", b.entities, &head))
                    break;
                b.name = head.name;
                if (!head.points.empty())
                    b.base = head.points[0];
                blocks.push_back(std::move(b));
            }
            if (!ended)
                break;
        } else {
            // The header names the version and code page the texts are in;
            // the tables the layers' colours and line types.
            const bool header = name == "HEADER";
            const bool tables = name == "TABLES";
            std::string variable;
            std::string entry, layerName;
            bool ended = false;
            while (p.next()) {
                if (p.isZero("ENDSEC")) {
                    ended = true;
                    break;
                }
                if (tables) {
                    if (p.code == 0)
                        entry = p.value;
                    else if (entry == "APPID" && p.code == 2 && p.value == "QX-DRW")
                        ownApplication = true;
                    else if (entry == "LAYER" && p.code == 2)
                        layers[layerName = p.value] = LayerEntry{};
                    else if (entry == "LAYER" && p.code == 62 && !layerName.empty())
                        layers[layerName].colour = dxf::toInt16(p.value).value_or(7);
                    else if (entry == "LAYER" && p.code == 6 && !layerName.empty())
                        layers[layerName].lineType = p.value;
                    if (p.code == 0)
                        layerName.clear();
                    continue;
                }
                if (!header)
                    continue;
                if (p.code == 9)
                    variable = p.value;
                else if (p.code == 1 && variable == "$ACADVER")
                    decoder.setVersion(p.value);
                else if (p.code == 3 && variable == "$DWGCODEPAGE")
                    decoder.setCodePage(p.value);
                else if (p.code == 10 && variable == "$LIMMAX")
                    limits[0] = dxf::toDouble(p.value);
                else if (p.code == 20 && variable == "$LIMMAX")
                    limits[1] = dxf::toDouble(p.value);
                else if (p.code == 40 && variable == "$LTSCALE")
                    limits[2] = dxf::toDouble(p.value);
            }
            if (!ended)
                break;
        }
    }
    // A file without a byte is an empty drawing: a new sketch starts from
    // one, and an editor opened on it starts on the empty paper.
    std::error_code sizeError;
    const bool empty = !p.damaged && in.position() == 1 && std::filesystem::file_size(path, sizeError) == 0 &&
                       !sizeError;
    if (p.damaged || (!complete && !sawEntities && !empty)) {
        result.status = kDxfReadDamaged;
        return result;
    }
    files::markStage("DXF file read");

    std::map<std::string, std::vector<const Block*>> byName;
    for (const Block& b : blocks)
        byName[b.name].push_back(&b);
    Builder build(db, byName, decoder, layers);
    const auto bytes = static_cast<long long>(in.position() - 1);
    build.maxInserted = static_cast<long>(std::min<long long>(kDxfMaxInsertedEntities, kDxfInsertedPerByte * bytes));
    if (build.drawingInserted(entities) > build.maxInserted) {
        result.status = kDxfReadNestingTooDeep;
        return result;
    }
    long place = 1;
    db.gfSetLayer(1, 1, place, "", "");
    long layer = 1, level = 1;
    place = 1;
    db.gsSetLayerAttribute(layer, level, place);
    for (const Record& r : entities) {
        build.make(r, 0);
        if (build.tooDeep) {
            result.status = kDxfReadNestingTooDeep;
            return result;
        }
    }
    files::markStage("figures built into the stores");
    result.figures = build.figures;
    result.refused = build.refused;
    result.notRead = build.notRead;
    result.simplified = build.simplified;
    build.countStructure();
    result.notStored = build.notStored;
    result.maxX = build.maxX;
    result.maxY = build.maxY;
    result.minX = build.minX;
    result.minY = build.minY;
    result.drawn = build.drawn;
    result.drawnMaxX = build.drawnMaxX;
    result.drawnMaxY = build.drawnMaxY;
    result.drawnMinX = build.drawnMinX;
    result.drawnMinY = build.drawnMinY;

    result.scaleRate = gfGetDXFFitScale(result, paperType);
    if (ownApplication && limits[0] && limits[1] && limits[2])
        storedPaperOf(*limits[0], *limits[1], *limits[2], result);
    return result;
}

} // namespace cadfiles
