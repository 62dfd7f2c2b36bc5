// What each entity contributes to the measure pass and the draw pass, and
// the drawing of a block again for each INSERT.

#include "sketch/DxfReader.h"

#include "dxf/Dimension.h"
#include "dxf/Text.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace sketch {

namespace {
constexpr double kPi = 3.14159;
} // namespace

bool DxfReader::endEntity()
{
    Mod_DxfOutput::gsOutLineWidth(m_target, m_widthCode);
    const std::string& k = m_pending;
    if (k == "POINT" || k == "LINE" || k == "SOLID" || k == "CIRCLE" || k == "ARC" ||
        k == "ELLIPSE" || k == "TEXT" || k == "LWPOLYLINE") {
        if (k == "LWPOLYLINE")
            closePolylineIfAsked();
        widenOrDraw(k);
        return true;
    }
    if (k == "INSERT") {
        insert();
        return true;
    }
    if (k == "DIMENSION") {
        dimension();
        return true;
    }
    if (k == "SEQEND" && m_marker == "POLYLINE") {
        closePolylineIfAsked();
        polyline();
        return true;
    }
    return false;
}

// Inside a block only the point-made entities are drawn; circles, arcs,
// ellipses, texts and nested inserts are left out.
bool DxfReader::endInsertedEntity()
{
    const std::string& k = m_pending;
    if (m_dimensionBlock && k == "POINT")
        return true; // definition points, never drawn
    if (m_dimensionBlock && (k == "ARC" || k == "CIRCLE")) {
        insertedCircle();
        widenOrDraw(k);
        return true;
    }
    if (m_dimensionBlock && !m_markBlock && k == "INSERT") {
        dimensionMark();
        return true;
    }
    if (k == "POINT" || k == "LINE" || k == "SOLID" || k == "LWPOLYLINE") {
        transformVertices();
        if (k == "LWPOLYLINE")
            closePolylineIfAsked();
        widenOrDraw(k);
        return true;
    }
    if (k == "SEQEND") {
        if (m_marker != "POLYLINE")
            return false;
        transformVertices();
        closePolylineIfAsked();
        polyline();
        return true;
    }
    return k == "CIRCLE" || k == "ARC" || k == "ELLIPSE" || k == "TEXT" || k == "INSERT" || k == "DIMENSION";
}

void DxfReader::widenOrDraw(const std::string& k)
{
    if (k == "POINT")
        point();
    else if (k == "LINE")
        line();
    else if (k == "SOLID")
        solid();
    else if (k == "CIRCLE")
        circle();
    else if (k == "ARC")
        arc();
    else if (k == "ELLIPSE")
        ellipse();
    else if (k == "TEXT")
        text();
    else if (k == "LWPOLYLINE")
        polyline();
}

void DxfReader::point()
{
    if (!m_drawing)
        widen(m_x[1], m_y[1]);
    else
        Mod_DxfOutput::gsOutPoint(m_target, m_x[1], flip(m_y[1]));
}

void DxfReader::line()
{
    if (!m_drawing) {
        widen(m_x[1], m_y[1]);
        widen(m_x[2], m_y[2]);
    } else {
        Mod_DxfOutput::gsOutLine(m_target, m_x[1], flip(m_y[1]), m_x[2], flip(m_y[2]));
    }
}

void DxfReader::solid()
{
    // Counted for the extents; drawn filled only as a dimension's end mark
    // (an arrowhead), which is how other programs show the dimension.
    if (!m_drawing) {
        for (int i = 1; i <= 4; ++i)
            widen(m_x[std::size_t(i)], m_y[std::size_t(i)]);
        return;
    }
    if (!m_dimensionBlock)
        return;
    // The corners in the file's crossed order: 1, 2, 4, 3 go round.
    std::vector<double> x, y;
    for (const std::size_t i : {1u, 2u, 4u, 3u}) {
        x.push_back(m_x[i]);
        y.push_back(flip(m_y[i]));
    }
    Mod_DxfOutput::gsOutFilled(m_target, x, y);
}

void DxfReader::circle()
{
    const double r = m_real[1];
    if (!m_drawing) {
        widen(m_x[1] - r, m_y[1] - r);
        widen(m_x[1] + r, m_y[1] + r);
    } else {
        Mod_DxfOutput::gsOutCircle(m_target, m_x[1], flip(m_y[1]), r);
    }
}

void DxfReader::arc()
{
    const double r = m_real[1];
    if (!m_drawing) {
        widen(m_x[1] - r, m_y[1] - r);
        widen(m_x[1] + r, m_y[1] + r);
    } else {
        Mod_DxfOutput::gsOutArc(m_target, m_x[1], flip(m_y[1]), r,
                                Mod_DxfOutput::normalisedAngle(m_angle[1]),
                                Mod_DxfOutput::normalisedAngle(m_angle[2]));
    }
}

void DxfReader::ellipse()
{
    const double cx = m_x[1], cy = m_y[1], ax = m_x[2], ay = m_y[2];
    const double ratio = m_real[1];
    if (!m_drawing) {
        // The box of the whole ellipse as it lies (an arc, like ARC, counts
        // its whole curve).
        const double halfW = std::hypot(ax, ratio * ay), halfH = std::hypot(ay, ratio * ax);
        widen(cx - halfW, cy - halfH);
        widen(cx + halfW, cy + halfH);
    } else {
        // Along its major axis, from its start to its end parameter.
        Mod_DxfOutput::gsOutEllipse(m_target, cx, flip(cy), ax, ay, ratio, m_real[2], m_real[3]);
    }
}

void DxfReader::text()
{
    // The codes typed for signs show as the signs.
    const QString t = QString::fromStdString(m_decoder.decodeEntityText(m_str[1]));
    if (t.isEmpty())
        return;
    const double h = m_real[1];
    double w = double(t.size()) * h;
    if (m_real[2] > 0)
        w *= m_real[2];
    if (!m_drawing) {
        widen(m_x[1], m_y[1]);
        widen(m_x[1] + w, m_y[1] + h);
    } else {
        Mod_DxfOutput::gsOutText(m_target, t.toStdString(), m_x[1], flip(m_y[1]) - h, w, h,
                                 m_angle[1], m_angle[2], m_decoder.decode(m_str[2]));
    }
}

void DxfReader::closePolylineIfAsked()
{
    if (m_int[1] != 1 && m_int[1] != 32)
        return;
    ++m_vertexCount;
    ensure(m_vertexCount);
    m_x[std::size_t(m_vertexCount)] = m_x[1];
    m_y[std::size_t(m_vertexCount)] = m_y[1];
    m_z[std::size_t(m_vertexCount)] = m_z[1];
}

void DxfReader::polyline()
{
    const long n = m_vertexCount;
    if (n < 1)
        return;
    ensure(n);
    if (!m_drawing) {
        for (long i = 1; i <= n; ++i) {
            widen(m_x[std::size_t(i)], m_y[std::size_t(i)]);
            // A bulged segment reaches out to its arc's middle.
            const double b = m_bulge[std::size_t(i)];
            if (i < n && b != 0 && std::isfinite(b)) {
                const double dx = m_x[std::size_t(i + 1)] - m_x[std::size_t(i)];
                const double dy = m_y[std::size_t(i + 1)] - m_y[std::size_t(i)];
                const double mx = m_x[std::size_t(i)] + dx / 2, my = m_y[std::size_t(i)] + dy / 2;
                widen(mx + b * dy / 2, my - b * dx / 2);
            }
        }
        return;
    }
    for (long i = 1; i < n; ++i) {
        const auto a = std::size_t(i), b = std::size_t(i + 1);
        if (m_bulge[a] != 0 && std::isfinite(m_bulge[a]))
            bulgeArc(m_x[a], m_y[a], m_x[b], m_y[b], m_bulge[a]);
        else
            Mod_DxfOutput::gsOutLine(m_target, m_x[a], flip(m_y[a]), m_x[b], flip(m_y[b]));
    }
}

// The arc a bulge (the tangent of a quarter of its angle, positive
// counter-clockwise) makes of a polyline segment.
void DxfReader::bulgeArc(double x1, double y1, double x2, double y2, double bulge)
{
    const double c = std::hypot(x2 - x1, y2 - y1);
    if (c == 0)
        return;
    const double d = c * (1 - bulge * bulge) / (4 * bulge);
    if (!std::isfinite(d)) {
        // A damaged bulge: the segment stays straight.
        Mod_DxfOutput::gsOutLine(m_target, x1, flip(y1), x2, flip(y2));
        return;
    }
    const double cx = (x1 + x2) / 2 - d * (y2 - y1) / c;
    const double cy = (y1 + y2) / 2 + d * (x2 - x1) / c;
    const double r = std::hypot(x1 - cx, y1 - cy);
    double s = std::atan2(y1 - cy, x1 - cx) * 180 / 3.14159265358979323846;
    double e = std::atan2(y2 - cy, x2 - cx) * 180 / 3.14159265358979323846;
    if (bulge < 0)
        std::swap(s, e);
    // atan2's range is -180..180; arcs of the file run 0..360.
    if (s < 0)
        s += 360;
    if (e < 0)
        e += 360;
    Mod_DxfOutput::gsOutArc(m_target, cx, flip(cy), r, Mod_DxfOutput::normalisedAngle(s),
                            Mod_DxfOutput::normalisedAngle(e));
}

void DxfReader::transformVertices()
{
    const Insertion& t = m_insertion;
    const double a = t.rotation / 180 * kPi;
    const double c = std::cos(a), s = std::sin(a);
    ensure(m_vertexCount);
    for (long i = 1; i <= m_vertexCount; ++i) {
        const double x1 = m_x[std::size_t(i)] * t.sx;
        const double y1 = m_y[std::size_t(i)] * t.sy;
        m_x[std::size_t(i)] = c * x1 - s * y1 + t.x;
        m_y[std::size_t(i)] = s * x1 + c * y1 + t.y;
        // A mirrored block turns its arcs the other way round.
        if (t.sx * t.sy < 0)
            m_bulge[std::size_t(i)] = -m_bulge[std::size_t(i)];
    }
}

// The block the pending INSERT names (the last of that name) and where it
// puts it; false when there is none, or when a scale of 0 draws nothing.
bool DxfReader::insertion(const Block*& block, Insertion& ins) const
{
    block = nullptr;
    for (const Block& b : m_blocks)
        if (b.name == m_str[2])
            block = &b;
    if (!block)
        return false;
    // DXF's scale factors default to 1 when the groups are absent; an
    // explicit 0 still draws nothing.
    ins.x = m_x[1];
    ins.y = m_y[1];
    ins.sx = m_seen41 ? m_real[2] : 1.0;
    ins.sy = m_seen42 ? m_real[3] : 1.0;
    ins.rotation = m_angle[1];
    return ins.sx != 0 && ins.sy != 0;
}

void DxfReader::insert()
{
    const Block* block = nullptr;
    Insertion ins;
    if (insertion(block, ins))
        runBlock(*block, ins);
}

void DxfReader::runBlock(const Block& block, const Insertion& ins)
{
    const long first = block.first, last = block.last;
    m_insertion = ins;
    m_inserting = true;
    const int code = m_code;
    const long valueLine = m_valueLine;
    const std::string_view value = m_value;
    m_pending.clear();
    m_marker.clear();
    groupLoop(first, last);
    m_inserting = false;
    m_code = code;
    m_valueLine = valueLine;
    m_value = value;
    m_pending.clear();
    m_marker.clear();
}

// A circle or an arc of a dimension's block, which lies where it is drawn
// (moved, never turned or scaled), or of an end mark's block inside it,
// which is placed, turned and scaled by its insertion.
void DxfReader::insertedCircle()
{
    const Insertion& t = m_insertion;
    if (!m_markBlock) {
        m_x[1] += t.x;
        m_y[1] += t.y;
        return;
    }
    const double a = t.rotation * 3.14159265358979323846 / 180;
    const double x1 = m_x[1] * t.sx, y1 = m_y[1] * t.sy;
    m_x[1] = std::cos(a) * x1 - std::sin(a) * y1 + t.x;
    m_y[1] = std::sin(a) * x1 + std::cos(a) * y1 + t.y;
    m_real[1] *= std::fabs(t.sx);
    m_angle[1] += t.rotation;
    m_angle[2] += t.rotation;
}

// An end mark of a dimension (an arrowhead, a tick, a dot): a block inserted
// in the dimension's block, drawn at its place, turn and size as other
// programs draw it.
void DxfReader::dimensionMark()
{
    const Block* block = nullptr;
    Insertion ins;
    if (!insertion(block, ins))
        return;
    // The dimension's block is only moved: the mark moves with it.
    const Insertion outer = m_insertion;
    ins.x += outer.x;
    ins.y += outer.y;
    m_markBlock = true;
    runBlock(*block, ins);
    m_markBlock = false;
    m_inserting = true;
    m_insertion = outer;
}

// A dimension of another program: the lines, arrows and arcs of its block
// (placed by group 12), and its text centred on its text point (group 11) in
// the height and direction of its block's text.
void DxfReader::dimension()
{
    const int type = m_int[1] & 7;
    const std::string own = m_decoder.decodeMText(m_str[1]);
    const std::string blockName = m_str[2];
    const double tx = m_x[2], ty = m_y[2];
    const double bx = m_x[3], by = m_y[3];
    const double measured = m_real[3];
    // Taken before the block's entities overwrite the slots.
    dxf::DimensionGroups g;
    g.type = type;
    g.p10 = dxf::DimensionPoint{m_x[1], m_y[1]};
    g.p13 = dxf::DimensionPoint{m_x[4], m_y[4]};
    g.p14 = dxf::DimensionPoint{m_x[5], m_y[5]};
    g.p15 = dxf::DimensionPoint{m_x[6], m_y[6]};
    g.angle = m_angle[1];
    g.measurement = measured;
    // Its own colour, else its layer's: its lines, end marks and text are
    // drawn in it.
    const int colour = m_entityColour > 0 && m_entityColour < 256 ? m_entityColour
                       : m_layerColour != 0 && std::abs(m_layerColour) < 256 ? std::abs(m_layerColour)
                           : 7;
    const Block* block = nullptr;
    for (const Block& b : m_blocks)
        if (b.name == blockName)
            block = &b;
    double h = 0, rotation = m_angle[4];
    std::string shown;
    if (block) {
        // The block's text, as the program that wrote it shows the value.
        std::string kind, text;
        bool found = false;
        for (long i = block->first; i + 1 <= std::min(block->last + 1, m_lineCount); i += 2) {
            const int code = int(std::lround(leadingNumber(line(i).substr(0, 4))));
            const std::string_view value = line(i + 1);
            if (code == 0) {
                if (found)
                    break;
                kind = std::string(trimmed(value));
                found = kind == "TEXT" || kind == "MTEXT";
            } else if (found && (code == 3 || code == 1)) {
                text += value; // an MTEXT's 3 groups come before its 1
            } else if (found && code == 40) {
                h = leadingNumber(value);
            } else if (found && code == 50) {
                rotation = leadingNumber(value);
            }
        }
        if (found)
            shown = kind == "MTEXT" ? m_decoder.decodeMText(text) : m_decoder.decodeEntityText(text);
        m_dimensionBlock = true;
        m_dimensionColour = colour;
        runBlock(*block, Insertion{bx, by, 1, 1, 0});
        m_dimensionBlock = false;
    }
    const std::string value = dxf::measurementText(type, dxf::dimensionMeasurement(g));
    shown = dxf::dimensionText(trimmed(shown).empty() ? own : shown, value);
    if (trimmed(shown).empty())
        return;
    if (h <= 0)
        h = 2.5;
    // Centred as it is drawn: the box handed on only carries the width factor.
    const double w = double(QString::fromStdString(shown).size()) * h;
    const double drawn = Mod_DxfOutput::gfOutTextWidth(shown, h);
    const double a = rotation * 3.14159265358979323846 / 180;
    const double x = tx - (drawn / 2) * std::cos(a) + (h / 2) * std::sin(a);
    const double y = ty - (drawn / 2) * std::sin(a) - (h / 2) * std::cos(a);
    if (!m_drawing) {
        widen(x, y);
        widen(x + drawn, y + h);
        return;
    }
    // The block's entities each took their own pen; the text takes the
    // dimension's.
    Mod_DxfOutput::gsOutSolidStyle(m_target);
    Mod_DxfOutput::gsOutColour(m_target, colour);
    Mod_DxfOutput::gsOutText(m_target, shown, x, flip(y) - h, w, h, rotation, 0, "");
}

} // namespace sketch
