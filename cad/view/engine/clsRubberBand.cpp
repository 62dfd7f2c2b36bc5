/*
 * Shows the figure being entered by inverting pixels and takes it away by drawing the same shape
 * again. The public calls run through withPen, which sets the pen and hands the picture box to
 * fixedPart or movingPart; these pick a shape by band type and read its points from the clsSample,
 * or leave edited and pasted figures to m_free. Two flags record which part is on screen. Type,
 * points and outlines must therefore stay unchanged from a draw to its erase.
 */
#include "engine/clsRubberBand.h"

#include "engine/clsSample.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/Input.h"
#include "gdi/PictureBox.h"

#include <cmath>

namespace cadengine {

namespace {

struct P
{
    double x = 0, y = 0;
};

// An index past Count + 1 gives whatever its slot still holds; only one outside the buffer throws.
P at(const clsSample& s, long k) { return {s.x(k), s.Y(k)}; }

bool same(const P& a, const P& b) { return a.x == b.x && a.y == b.y; }

void line(gdi::PictureBox& b, const P& a, const P& c)
{
    b.Line(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(c.x), static_cast<float>(c.y));
}

void circle(gdi::PictureBox& b, const P& c, double r, double aspect = 1.0)
{
    // Without a fill only the outline is inverted, so the drawing inside stays as it is.
    b.FillStyle = 1;
    b.Circle(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(r), std::nullopt, aspect);
}

// An axis-parallel ellipse about the centre through the corner's offsets.
void ellipse(gdi::PictureBox& b, const P& c, const P& r)
{
    // The radius is that of the longer axis and the aspect is height over width: offsets of 40 and
    // 20 give 40 and 0.5, offsets of 20 and 40 give 40 and 2. No width would mean dividing by
    // zero.
    const double rx = std::fabs(r.x - c.x), ry = std::fabs(r.y - c.y);
    if (rx == 0)
        return;
    circle(b, c, rx > ry ? rx : ry, ry / rx);
}

} // namespace

gdi::PictureBox* clsRubberBand::box() const { return m_root ? m_root->PictureBox() : nullptr; }

void clsRubberBand::pen(gdi::PictureBox& b) const
{
    b.DrawWidth = 1;
    b.DrawStyle = 2;
    // White flips each colour bit below it, so a second pass restores the pixel.
    b.ForeColor = 0xFFFFFF;
    b.DrawMode = 7;
}

template <class F> void clsRubberBand::withPen(F&& step)
{
    gdi::PictureBox* b = box();
    // Without a box or points the step is skipped and the drawn flags keep their values.
    if (!b || !m_sample)
        return;
    pen(*b);
    try {
        step(*b);
    } catch (...) {
        // Later drawing must not inherit the inverting mode, even when a step throws.
        b->DrawMode = 13;
        throw;
    }
    b->DrawMode = 13;
}

void clsRubberBand::setIntRbType(short t)
{
    // The shapes depend on m_rbType, so the old band has to go while the old type is still set.
    RB_Erase();
    m_rbType = t;
    RB_FixStartDraw();
    static constexpr struct
    {
        short type, start;
    } kStarts[] = {{204, 100}, {211, 4}, {222, 4}, {223, 0}, {224, 1}, {225, 3},
                   {226, 2},   {227, 5}, {228, 6}, {229, 7}, {230, 8}};
    for (const auto& s : kStarts)
        if (s.type == t && m_root && m_root->clsInput())
            m_root->clsInput()->gsSetStartPoint(s.start);
    // Erasing a preview redraws the old outlines, so they are replaced only after the erase.
    m_free.gsSetRBFigure(t);
}

void clsRubberBand::RB_CLS()
{
    RB_Erase();
    // Nothing is erased when withPen skips its step, so the flags are cleared here as well.
    m_movingDrawn = m_fixedDrawn = false;
}

// Needs the fixed part off screen: a second draw would remove it while the flag says it is shown.
void clsRubberBand::RB_FixStartDraw()
{
    withPen([&](gdi::PictureBox& b) {
        fixedPart(b, false);
        m_fixedDrawn = true;
    });
}

// The end form adds the triangle of type 5 and the closing line of type 31, so its counterpart is
// RB_FixErase, which draws the same form.
void clsRubberBand::RB_FixEndDraw()
{
    withPen([&](gdi::PictureBox& b) {
        fixedPart(b, true);
        m_fixedDrawn = true;
    });
}

void clsRubberBand::RB_Erase() { erase(false); }

void clsRubberBand::RB_FixErase() { erase(true); }

// Draws again what the flags say is shown, which removes it.
void clsRubberBand::erase(bool endForm)
{
    withPen([&](gdi::PictureBox& b) {
        if (m_movingDrawn) {
            movingPart(b);
            m_movingDrawn = false;
        }
        if (m_fixedDrawn) {
            fixedPart(b, endForm);
            m_fixedDrawn = false;
        }
    });
}

void clsRubberBand::RB_Move(float x, float Y)
{
    withPen([&](gdi::PictureBox& b) {
        if (m_movingDrawn)
            movingPart(b);
        // The old moving part is removed with the old pending point first; in the other order its
        // trace would stay on screen.
        m_sample->gsDeviceNextPoint(x, Y);
        movingPart(b);
        m_movingDrawn = true;
    });
}

// Shifts the points and draws both parts without erasing, so the old band must be gone from the
// screen beforehand.
void clsRubberBand::RB_ScrollMove(double dblXMove, double dblYMove)
{
    withPen([&](gdi::PictureBox& b) {
        m_sample->gsDeviceCalculationPointX(dblXMove);
        m_sample->gsDeviceCalculationPointY(dblYMove);
        fixedPart(b, false);
        m_fixedDrawn = true;
        movingPart(b);
        m_movingDrawn = true;
    });
}

void clsRubberBand::fixedPart(gdi::PictureBox& b, bool endForm) const
{
    const clsSample& s = *m_sample;
    const long n = s.Count();
    if (n < 1)
        return;
    const P p1 = at(s, 1), p2 = at(s, 2);
    if (same(p1, p2))
        return;
    switch (m_rbType) {
    case 5:
        if (endForm && n >= 3) {
            const P p3 = at(s, 3);
            line(b, p1, p2);
            line(b, p2, p3);
            line(b, p3, p1);
        }
        break;
    case 41:
    case 31:
        for (long k = 1; k < n; ++k)
            line(b, at(s, k), at(s, k + 1));
        if (m_rbType == 31 && endForm)
            line(b, at(s, n), p1);
        break;
    case 12:
    case 13:
        // The second point lies on the circle: from (10, 10) to (13, 14) the radius is 5.
        circle(b, p1, std::hypot(p2.x - p1.x, p2.y - p1.y));
        if (m_rbType == 13)
            line(b, p1, at(s, 3));
        break;
    case 22:
    case 23:
        ellipse(b, p1, p2);
        if (m_rbType == 23)
            line(b, p1, at(s, 3));
        break;
    default: break;
    }
}

void clsRubberBand::movingPart(gdi::PictureBox& b) const
{
    const clsSample& s = *m_sample;
    const long n = s.Count();
    if (n < 1) {
        // The paste preview follows the pointer before any press.
        if (m_rbType == 301) {
            // With a count of 0 the pending point is index 1; passing it as both corners asks for
            // an unstretched copy.
            const P p = at(s, 1);
            m_free.gsDrawPasteFigure(b, p.x, p.y, p.x, p.y);
        }
        return;
    }
    // The pending point follows the last fixed one; d is 0 while the two coincide.
    const long f = n + 1;
    const P p1 = at(s, 1), p2 = at(s, 2), pn = at(s, n), pf = at(s, f);
    const double dx = pf.x - pn.x, dy = pf.y - pn.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    switch (m_rbType) {
    case 2:
        if (d != 0)
            line(b, p1, p2);
        break;
    case 41:
        if (d != 0)
            line(b, pn, pf);
        break;
    case 31:
        if (d != 0)
            line(b, pn, pf);
        // With two fixed points and the pointer still on the second, this line would coincide with
        // the fixed edge from p1 to p2 and wipe it out.
        if (f >= 3 && !same(p2, at(s, 3)))
            line(b, p1, pf);
        break;
    case 5:
        line(b, p1, p2);
        line(b, p2, at(s, 3));
        line(b, at(s, 3), p1);
        break;
    case 3:
    case 4: {
        if (d == 0)
            break;
        P a = p1, c = p2;
        // Type 4 takes the first point as the centre: (100, 100) with the pointer at (130, 120)
        // gives the corners (70, 80) and (130, 120).
        if (m_rbType == 4) {
            a = {p1.x - dx, p1.y - dy};
            c = {p1.x + dx, p1.y + dy};
        }
        if (dx != 0 && dy != 0) {
            b.FillStyle = 1;
            b.Box(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(c.x), static_cast<float>(c.y),
                  std::nullopt, false);
        } else {
            line(b, a, c);
        }
        break;
    }
    case 11:
        if (d != 0)
            circle(b, p1, d);
        break;
    case 12:
    case 22: line(b, p1, at(s, 3)); break;
    case 13:
    case 23: line(b, p1, at(s, 4)); break;
    case 21:
        if (d == 0)
            break;
        if (dx == 0 || dy == 0)
            line(b, {p1.x - dx, p1.y - dy}, {p1.x + dx, p1.y + dy});
        ellipse(b, p1, p2);
        break;
    case 204: m_free.gsDrawMoveFigure(b, dx, dy); break;
    case 301: m_free.gsDrawPasteFigure(b, p1.x, p1.y, p2.x, p2.y); break;
    case 211:
        if (n >= 2) {
            const P p3 = at(s, 3);
            line(b, p1, p3);
            m_free.gsDrawRotateFigure(b, p1.x, p1.y, p3.x, p3.y);
        }
        break;
    case 222:
    case 223:
    case 224:
    case 225:
    case 226:
    case 227:
    case 228:
    case 229:
    case 230: {
        if (n < 2)
            break;
        const P p3 = at(s, 3);
        const double ex = p3.x - p1.x, ey = p3.y - p1.y;
        if (ex == 0 && ey == 0)
            break;
        // Type 222 shows a line through p1, reaching equally far both ways, when the pointer is
        // exactly level with p1 or straight above or below it.
        if (m_rbType == 222 && (ex == 0 || ey == 0))
            line(b, {p1.x - ex, p1.y - ey}, {p1.x + ex, p1.y + ey});
        else
            m_free.gsDrawScaleFigure(b, m_rbType, p1.x, p1.y, p3.x, p3.y);
        break;
    }
    case 62: {
        // gsDrawerFigure writes line ends back into these arguments, so it gets copies; the third
        // point is passed as zeros until two are fixed.
        double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
        const P p3 = n > 1 ? at(s, 3) : P{};
        m_free.gsDrawerFigure(b, x1, y1, x2, y2, p3.x, p3.y, n);
        break;
    }
    default: break;
    }
}

} // namespace cadengine
