#include "files/DxfReader.h"

#include "dxf/Colour.h"
#include "dxf/LineReader.h"
#include "dxf/LineType.h"
#include "dxf/Text.h"
#include "dxf/Value.h"
#include "geometry/mod_Geometry2D.h"
#include "view/mod_Convert.h"
#include "view/mod_Range.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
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
    std::string kind, text, name, style;
    std::string lineType;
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
            if (kind == "SPLINE" && code != 10)
                return;
            Pt p;
            if (auto v = dxf::toDouble(value)) p.x = *v;
            pointOf[code - 10] = static_cast<int>(points.size());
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
        } else if (code == 2) {
            name = value;
        } else if (code == 6) {
            lineType = value;
        } else if (code == 7) {
            style = value;
        } else if (code == 39) {
            if (auto v = dxf::toDouble(value)) thickness = *v;
        } else if (code >= 40 && code <= 48) {
            if (auto v = dxf::toDouble(value)) reals[code - 40] = *v;
        } else if (code >= 50 && code <= 58) {
            if (auto v = dxf::toDouble(value)) angles[code - 50] = *v;
        } else if (code == 62) {
            colour = dxf::toInt16(value);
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
    std::vector<Record> entities;
};

class Parser
{
public:
    Parser(dxf::LineReader& in, DxfReadProgress* progress) : m_in(in), m_progress(progress) {}

    // Next pair; false at the end of the file. A code line that is no number
    // marks the file damaged.
    bool next()
    {
        std::string_view c, v;
        if (!m_in.readLine(c))
            return false;
        const std::optional<std::int32_t> code = dxf::toGroupCode(c);
        if (!code) {
            damaged = true;
            return false;
        }
        if (!m_in.readLine(v)) {
            damaged = true;
            return false;
        }
        this->code = *code;
        value.assign(v);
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
            const dxf::TextDecoder& decoder)
        : m_db(db), m_blocks(blocks), m_decoder(decoder)
    {
    }

    bool tooDeep = false;
    long figures = 0;
    long refused = 0;
    std::map<std::string, long> notRead;
    double maxX = 0, maxY = 0, minX = 0, minY = 0;

    void make(const Record& r, int depth)
    {
        const std::string& k = r.kind;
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
            std::vector<Pt> pts = r.points;
            const bool closed = k == "LWPOLYLINE" ? (r.flags[0] == 1 || r.flags[0] == 32) : r.flags[0] == 1;
            if (closed)
                pts.push_back(pts.front());
            for (std::size_t j = 0; j + 1 < pts.size(); ++j)
                line(pts[j], pts[j + 1]);
        } else if (k == "TEXT" && !r.points.empty()) {
            text(r);
        } else if (k == "DIMENSION" && r.points.size() >= 4) {
            dimension(r);
        } else if (k == "INSERT" && !r.points.empty()) {
            insert(r, depth);
        } else if (!readKind(k)) {
            ++notRead[k];
        }
    }

private:
    // Kinds the reader makes figures of (or that only close another record).
    static bool readKind(const std::string& k)
    {
        static const char* const kinds[] = {"LINE",   "POINT", "CIRCLE", "ARC",       "ELLIPSE", "POLYLINE",
                                            "LWPOLYLINE", "SPLINE", "TEXT", "DIMENSION", "INSERT", "SEQEND",
                                            "VERTEX"};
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
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
    }
    static float lineWidth(double thickness) { return thickness > 2 ? 4.0f : thickness > 1 ? 2.0f : 1.0f; }
    void lineAttributes(const Record& r)
    {
        m_db.gsSetLineTypeAttribute(static_cast<short>(dxf::gfGetDXFLineType(r.lineType)));
        m_db.gsSetLineColorAttribute(dxf::gfGetDXFColor(r.colour.value_or(0)));
        m_db.gsSetLineWidthAttribute(lineWidth(r.thickness));
    }
    void line(const Pt& a, const Pt& b)
    {
        count(m_db.gfSetLine(cadstore::FidLine, PointIn{a.x, a.y, a.z, 1002}, PointIn{b.x, b.y, b.z, 1005}));
        widen(a.x, a.y);
        widen(b.x, b.y);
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
        const double a = fold360(r.angles[0]), b = fold360(r.angles[1]);
        count(m_db.gfSetArc(cadstore::FidArc, PointIn{c.x, c.y, c.z, 2011}, PointIn{c.x + rad, c.y, c.z, 2013},
                            PointIn{c.x, c.y + rad, c.z, 2014}, a, b, 2003));
        const auto mark = [&](double d) {
            widen(c.x + rad * std::cos(geo::gfDegToRad(d)), c.y + rad * std::sin(geo::gfDegToRad(d)));
        };
        // Angles far outside one turn are damage; the extents take one turn.
        const int s = static_cast<int>(std::clamp(a, 0.0, 360.0) + 0.5);
        const int e = static_cast<int>(std::clamp(b, 0.0, 360.0) + 0.5);
        if (e >= s) {
            for (int d = s; d <= e; ++d) mark(d);
        } else {
            for (int d = s; d <= 360; ++d) mark(d);
            for (int d = 0; d <= e; ++d) mark(d);
        }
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
        const double dx = pts.back().x - pts.front().x, dy = pts.back().y - pts.front().y;
        if (!closed && dx * dx + dy * dy >= 0.0001)
            count(m_db.gfSetPolyLine(cadstore::FidPolyLine, x, y, z, nid, n));
        else
            count(m_db.gfSetPolygon(cadstore::FidPolygon, x, y, z, nid, n));
    }
    void text(const Record& r)
    {
        std::string s = m_decoder.decode(r.text);
        if (s.find("%%") != std::string::npos) {
            // The first two characters go, whatever their width.
            std::size_t cut = 0;
            for (int n = 0; n < 2 && cut < s.size(); ++n)
                do
                    ++cut;
                while (cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80);
            s.erase(0, cut);
        }
        if (s.empty())
            return;
        const double h = r.reals[0];
        double w = static_cast<double>(dxf::charCount(dxf::encodeText(s))) * h;
        if (r.reals[1] > 0)
            w *= r.reals[1];
        m_db.gsSetFontAttribute("ＭＳ ゴシック",
                                dxf::gfGetDXFColor(r.colour.value_or(0)), 0, 0, 0, 0, 0);
        const double x = r.points[0].x, y = r.points[0].y;
        Point2D p1, p2, p3;
        const Point2D p4{x, y};
        if (h > 0) {
            p1 = {x, y + h}; p2 = {x + w, y + h}; p3 = {x + w, y};
        } else {
            p1 = {x, y}; p2 = {x + w, y}; p3 = {x + w, y + h};
        }
        const double rot = r.angles[0];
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
    void dimension(const Record& r)
    {
        const Pt* d = r.group(10);
        const Pt* a = r.group(13);
        const Pt* b = r.group(14);
        const int type = r.flags[0] & 0x0F;
        if (d && a && b && (type == 0 || type == 1)) {
            // Without a text of its own (none, or "<>" standing for the
            // measurement) the dimension shows the measured length above its
            // line, as the program's own dimensions write it. A text of its
            // own is not read: no value rather than a wrong one.
            const bool measured = r.text.empty() || r.text == "<>";
            linearDimension(*d, *a, *b, type == 1 ? std::optional<double>() : std::optional<double>(r.angles[0]),
                            measured ? kValueAbove : kNoValue);
            return;
        }
        const Pt& dd = r.points[0];
        const Pt& aa = r.points.size() >= 5 ? r.points[3] : r.points[2];
        const Pt& bb = r.points.size() >= 5 ? r.points[4] : r.points[3];
        const Pt e{aa.x + (dd.x - bb.x), aa.y + (dd.y - bb.y), 0};
        drawer(aa, e, bb, dd);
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
    static constexpr double kNoValue = -1, kValueAbove = 2;
    void drawer(const Pt& p1, const Pt& p2, const Pt& p3, const Pt& p4, double out = 10, double valuePos = kNoValue)
    {
        count(m_db.gfSetDrawer(cadstore::FidDrawer, PointIn{p1.x, p1.y, 0, 4501}, PointIn{p2.x, p2.y, 0, 4502},
                               PointIn{p3.x, p3.y, 0, 4601}, PointIn{p4.x, p4.y, 0, 4602}, 0, 0, 0, 4001, valuePos,
                               out, 2, 4002));
        for (const Pt* p : {&p1, &p2, &p3, &p4})
            widen(p->x, p->y);
    }
    void insert(const Record& r, int depth)
    {
        if (depth >= kDxfMaxInsertDepth || m_inserted > kDxfMaxInsertedEntities) {
            tooDeep = true;
            return;
        }
        const auto it = m_blocks.find(r.name);
        if (it == m_blocks.end())
            return;
        const Pt at = r.points[0];
        double rot = r.angles[0];
        if (rot > 360) rot -= 360;
        const double sx = r.reals[1] == 0 ? 1 : r.reals[1];
        const double sy = r.reals[2] == 0 ? 1 : r.reals[2];
        const double rad = rot * geo::kPi / 180;
        for (const Block* b : it->second) {
            for (const Record& e : b->entities) {
                Record copy = e;
                const auto move = [&](Pt& p) {
                    const double x1 = (p.x - b->base.x) * sx, y1 = (p.y - b->base.y) * sy;
                    p.x = x1 * std::cos(rad) - y1 * std::sin(rad) + at.x;
                    p.y = x1 * std::sin(rad) + y1 * std::cos(rad) + at.y;
                };
                if (copy.kind == "INSERT") {
                    if (!copy.points.empty()) move(copy.points[0]);
                    copy.angles[0] += rot;
                    copy.reals[1] = (copy.reals[1] == 0 ? 1 : copy.reals[1]) * sx;
                    copy.reals[2] = (copy.reals[2] == 0 ? 1 : copy.reals[2]) * sy;
                } else {
                    for (Pt& p : copy.points) move(p);
                    for (Record& v : copy.vertices)
                        for (Pt& p : v.points) move(p);
                    copy.angles[0] += rot;
                    copy.angles[1] += rot;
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

    long m_inserted = 0;
    clsDataBase& m_db;
    const std::map<std::string, std::vector<const Block*>>& m_blocks;
    const dxf::TextDecoder& m_decoder;
};

// Reads the entity records of a section up to its ENDSEC (or a block up to
// ENDBLK); a POLYLINE gathers its VERTEX records up to SEQEND. Keywords are
// taken from group 0 only, so a text "ENDSEC" is only a text.
// Answers false when the file ends first.
bool readRecords(Parser& p, std::string_view end, std::vector<Record>& out, Record* head = nullptr)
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

} // namespace

short gfGetDXFFitScale(const DxfReadResult& read, short paperType)
{
    double longSide, shortSide;
    const bool upright = paperType >= 200;
    mod_Convert::gsGetPaperSize(static_cast<short>(upright ? paperType - 200 : paperType), longSide, shortSide);
    const double pw = upright ? shortSide : longSide, ph = upright ? longSide : shortSide;
    double q = 1;
    if (pw > 0 && ph > 0)
        q = std::max((read.maxX - read.minX) / pw, (read.maxY - read.minY) / ph);
    q = std::ceil(q);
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
    std::vector<Record> entities;
    dxf::TextDecoder decoder;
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
            // The header names the version and code page the texts are in.
            const bool header = name == "HEADER";
            std::string variable;
            bool ended = false;
            while (p.next()) {
                if (p.isZero("ENDSEC")) {
                    ended = true;
                    break;
                }
                if (!header)
                    continue;
                if (p.code == 9)
                    variable = p.value;
                else if (p.code == 1 && variable == "$ACADVER")
                    decoder.setVersion(p.value);
                else if (p.code == 3 && variable == "$DWGCODEPAGE")
                    decoder.setCodePage(p.value);
            }
            if (!ended)
                break;
        }
    }
    if (p.damaged || (!complete && !sawEntities)) {
        result.status = kDxfReadDamaged;
        return result;
    }

    std::map<std::string, std::vector<const Block*>> byName;
    for (const Block& b : blocks)
        byName[b.name].push_back(&b);
    long place = 1;
    db.gfSetLayer(1, 1, place, "", "");
    long layer = 1, level = 1;
    place = 1;
    db.gsSetLayerAttribute(layer, level, place);
    Builder build(db, byName, decoder);
    for (const Record& r : entities) {
        build.make(r, 0);
        if (build.tooDeep) {
            result.status = kDxfReadNestingTooDeep;
            return result;
        }
    }
    result.figures = build.figures;
    result.refused = build.refused;
    result.notRead = build.notRead;
    result.maxX = build.maxX;
    result.maxY = build.maxY;
    result.minX = build.minX;
    result.minY = build.minY;

    result.scaleRate = gfGetDXFFitScale(result, paperType);
    return result;
}

} // namespace cadfiles
