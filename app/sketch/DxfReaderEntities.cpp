// What each entity contributes to the measure pass and the draw pass, and
// the drawing of a block again for each INSERT.

#include "sketch/DxfReader.h"

#include "dxf/Text.h"

#include <QString>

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
    return k == "CIRCLE" || k == "ARC" || k == "ELLIPSE" || k == "TEXT" || k == "INSERT";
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
    // Counted for the extents, never drawn.
    if (!m_drawing)
        for (int i = 1; i <= 4; ++i)
            widen(m_x[std::size_t(i)], m_y[std::size_t(i)]);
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
    QString t = QString::fromStdString(m_decoder.decode(m_str[1]));
    if (t.contains(QStringLiteral("%%")))
        t.remove(0, 2);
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
        for (long i = 1; i <= n; ++i)
            widen(m_x[std::size_t(i)], m_y[std::size_t(i)]);
        return;
    }
    for (long i = 1; i < n; ++i)
        Mod_DxfOutput::gsOutLine(m_target, m_x[std::size_t(i)], flip(m_y[std::size_t(i)]),
                                 m_x[std::size_t(i + 1)], flip(m_y[std::size_t(i + 1)]));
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
    }
}

void DxfReader::insert()
{
    const Block* block = nullptr;
    for (const Block& b : m_blocks)
        if (b.name == m_str[2])
            block = &b;
    if (!block)
        return;
    // DXF's scale factors default to 1 when the groups are absent; an
    // explicit 0 still draws nothing.
    Insertion ins;
    ins.x = m_x[1];
    ins.y = m_y[1];
    ins.sx = m_seen41 ? m_real[2] : 1.0;
    ins.sy = m_seen42 ? m_real[3] : 1.0;
    ins.rotation = m_angle[1];
    if (ins.sx == 0 || ins.sy == 0)
        return;
    const long first = block->first, last = block->last;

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

} // namespace sketch
