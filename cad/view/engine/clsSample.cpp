/*
 * Holds the entered points in a 1-based buffer where slots 1 to m_count are fixed and slot m_count
 * + 1 is the pending point. gsDeviceStartPoint begins an input, gsDeviceAddPoint fixes further
 * points and gsDeviceNextPoint moves the pending one. These writers make room through reach, while
 * single-point readers go through check. Coordinates stay floats in screen scale; the user-point
 * getters pass Y through worldY.
 */
#include "engine/clsSample.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "vb/Error.h"

namespace cadengine {

namespace {
// The room a new buffer has; it grows beyond that when needed.
constexpr long kInitialRoom = 513;
} // namespace

clsSample::clsSample() : m_pts(static_cast<std::size_t>(kInitialRoom)) {}

void clsSample::check(long index) const
{
    // The limit is the buffer size, not the count, so slots past the pending point can be read.
    if (index < 0 || index >= static_cast<long>(m_pts.size()))
        throw vb::Error(vb::ErrSubscript, "clsSample", "Subscript out of range");
}

void clsSample::reach(long index)
{
    if (index < 0)
        throw vb::Error(vb::ErrSubscript, "clsSample", "Subscript out of range");
    if (index >= static_cast<long>(m_pts.size()))
        m_pts.resize(static_cast<std::size_t>(index) * 2);
}

void clsSample::setCount(long v)
{
    if (v < 0)
        throw vb::Error(vb::ErrSubscript, "clsSample", "Subscript out of range");
    reach(v + 1);
    m_count = v;
}

double clsSample::x(long index) const
{
    check(index);
    return m_pts[static_cast<std::size_t>(index)].x;
}

double clsSample::Y(long index) const
{
    check(index);
    return m_pts[static_cast<std::size_t>(index)].y;
}

void clsSample::gsInitialize()
{
    m_count = 0;
    m_pts.assign(static_cast<std::size_t>(kInitialRoom), Pt{});
}

double clsSample::worldY(double y) const
{
    cadapi::Convert* cv = m_root ? m_root->clsConvert() : nullptr;
    // Without a root or converter, Y is passed on unchanged.
    return cv ? cv->gfChangePosY(y) : y;
}

long clsSample::gfGetDevicePoint(long n, std::vector<double>& X, std::vector<double>& Y) const
{
    if (m_count < n)
        n = m_count;
    if (n < 0)
        n = 0;
    // Slot 0 is filler that keeps the numbering 1-based: asking for 5 of 3 points gives vectors of
    // 4 entries and the answer 3.
    X.assign(static_cast<std::size_t>(n) + 1, 0.0);
    Y.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (long i = 1; i <= n; ++i) {
        X[static_cast<std::size_t>(i)] = m_pts[static_cast<std::size_t>(i)].x;
        Y[static_cast<std::size_t>(i)] = m_pts[static_cast<std::size_t>(i)].y;
    }
    return n;
}

void clsSample::gsGetDevicePointOne(long index, float& X, float& Y) const
{
    check(index);
    X = m_pts[static_cast<std::size_t>(index)].x;
    Y = m_pts[static_cast<std::size_t>(index)].y;
}

long clsSample::gfGetUserPoint(long n, std::vector<double>& X, std::vector<double>& Y) const
{
    n = gfGetDevicePoint(n, X, Y);
    for (long i = 1; i <= n; ++i)
        Y[static_cast<std::size_t>(i)] = worldY(Y[static_cast<std::size_t>(i)]);
    return n;
}

void clsSample::gsGetUserPointOne(long index, float& X, float& Y) const
{
    gsGetDevicePointOne(index, X, Y);
    Y = static_cast<float>(worldY(Y));
}

void clsSample::gsDeviceStartPoint(float X, float Y)
{
    gsInitialize();
    gsDeviceAddPoint(X, Y);
    // The pending point starts on the first one, so the band has no length until the pointer
    // moves.
    gsDeviceNextPoint(X, Y);
}

void clsSample::gsDeviceAddPoint(float X, float Y)
{
    // Counted before the increment: one slot for the new point and one for the pending point after
    // it.
    reach(m_count + 2);
    ++m_count;
    m_pts[static_cast<std::size_t>(m_count)] = Pt{X, Y};
}

void clsSample::gsDelPoint()
{
    // The slot is not cleared, so the removed point becomes the pending one.
    if (m_count > 0)
        --m_count;
}

void clsSample::gsDeviceCalculationPointX(double dblXMove)
{
    if (m_count <= 0)
        return;
    // The pending point is shifted too, which keeps the band's moving end in line with its fixed
    // points.
    for (long i = 1; i <= m_count + 1; ++i)
        m_pts[static_cast<std::size_t>(i)].x = static_cast<float>(m_pts[static_cast<std::size_t>(i)].x + dblXMove);
}

void clsSample::gsDeviceCalculationPointY(double dblYMove)
{
    if (m_count <= 0)
        return;
    for (long i = 1; i <= m_count + 1; ++i)
        m_pts[static_cast<std::size_t>(i)].y = static_cast<float>(m_pts[static_cast<std::size_t>(i)].y + dblYMove);
}

void clsSample::gsDeviceNextPoint(float X, float Y)
{
    reach(m_count + 1);
    m_pts[static_cast<std::size_t>(m_count) + 1] = Pt{X, Y};
}

void clsSample::gsCompressionData()
{
    if (m_count <= 1)
        return;
    long kept = 1;
    Pt before = m_pts[1];
    for (long i = 2; i <= m_count; ++i) {
        const Pt p = m_pts[static_cast<std::size_t>(i)];
        const bool repeat = p.x == before.x && p.y == before.y;
        // The comparison is with the point just read, and kept never overtakes i, so packing in
        // place loses nothing: A, A, B, A becomes A, B, A.
        before = p;
        if (!repeat)
            m_pts[static_cast<std::size_t>(++kept)] = p;
    }
    m_count = kept;
}

} // namespace cadengine
