/*
 * Turns finished entity records into lines and points on the picture and widens the extents that
 * the scale is later fitted to. gfReadEntitiesSection gathers pairs in the shared record and
 * passes it to gfDrawEntity when the next record begins; that function picks the drawing routine
 * by type. A block reference goes through drawInsert, which moves copies of the block's entities
 * into place and sends them back through gfDrawEntity. The picture receives y values flipped by
 * gfFlipY, while the extents take the unflipped drawing coordinates, so the two must not be mixed.
 * Ellipses and texts are drawn without widening the extents.
 */
#include "dxfthumb/modDXFEntities.h"

#include <cmath>

#include "dxf/Arc.h"
#include "dxf/Text.h"
#include "text/Cp932.h"
#include "dxfthumb/modDXFObtain.h"
#include "geometry/mod_Geometry2D.h"

using namespace modDXFMain;
using namespace mod_Geometry2D;
using cad::Point2D;
using dxfthumb::DxfPicture;

namespace modDXFEntities {

namespace {
// The value of pi the block and arc-extent arithmetic has always used; block
// geometry lands where it always did.
constexpr double ShortPi = 3.14159264;

// Arc angles beyond this many degrees are reduced to one turn before the
// extents are sampled, so a damaged angle cannot make the sampling run long.
constexpr double ArcSampleLimit = 1080;

// Takes drawing coordinates and flips both y values itself, so callers must not flip them first.
void line(DxfPicture& pic, double x1, double y1, double x2, double y2)
{
    pic.Line(x1, gfFlipY(pic, y1), x2, gfFlipY(pic, y2));
}

void drawPoint(const DxfGroupRecord& r, DxfExtents& ext, DxfPicture& pic)
{
    const long f = r.firstPoint;
    pic.PSet(r.X(f), gfFlipY(pic, r.Y(f)));
    gsUpdateExtents(ext, r.X(f), r.Y(f));
}

void drawLine(const DxfGroupRecord& r, DxfExtents& ext, DxfPicture& pic)
{
    // All four coordinates are read before the line is drawn, so a record with only one point
    // throws without leaving a line or widening the extents.
    const long f = r.firstPoint;
    line(pic, r.X(f), r.Y(f), r.X(f + 1), r.Y(f + 1));
    gsUpdateExtents(ext, r.X(f), r.Y(f));
    gsUpdateExtents(ext, r.X(f + 1), r.Y(f + 1));
}

void drawCircle(const DxfGroupRecord& r, DxfExtents& ext, DxfPicture& pic)
{
    const long f = r.firstPoint;
    const double x = r.X(f), y = r.Y(f), radius = r.real40[0];
    gsDrawEllipticArc(x, gfFlipY(pic, y), radius, radius, 0, 0, 0, pic);
    // Two opposite corners of the bounding square are enough, since gsUpdateExtents tests each
    // value against both the upper and the lower bound.
    gsUpdateExtents(ext, x + radius, y + radius);
    gsUpdateExtents(ext, x - radius, y - radius);
}

// Widens the extents by the arc's points at whole degrees. Stepping by one degree meets 0, 90, 180
// and 270 whenever they lie inside the arc, so its outermost points are counted and not just its
// ends.
void sampleArcExtents(DxfExtents& ext, double x, double y, double radius, double start,
                      double end)
{
    if (!std::isfinite(start) || !std::isfinite(end))
        return;
    // drawArc takes off a single turn only: a start of 1500 arrives here as 1140 and is reduced to
    // 60.
    if (std::fabs(start) > ArcSampleLimit || std::fabs(end) > ArcSampleLimit) {
        start = std::fmod(start, 360.0);
        if (start < 0)
            start += 360;
        end = std::fmod(end, 360.0);
        if (end < 0)
            end += 360;
    }
    const long s = static_cast<long>(std::trunc(start + 0.5));
    const long e = static_cast<long>(std::trunc(end + 0.5));
    auto sample = [&](long k) {
        const double t = k / 180.0 * ShortPi;
        gsUpdateExtents(ext, x + radius * std::cos(t), y + radius * std::sin(t));
    };
    // A start above the end means that the arc crosses 0 degrees: 350 to 30 is sampled as 350 to
    // 360 and then 0 to 30.
    if (s > e) {
        for (long k = s; k <= 360; ++k)
            sample(k);
        for (long k = 0; k <= e; ++k)
            sample(k);
    } else {
        for (long k = s; k <= e; ++k)
            sample(k);
    }
}

void drawArc(const DxfGroupRecord& r, DxfExtents& ext, DxfPicture& pic)
{
    const long f = r.firstPoint;
    const double x = r.X(f), y = r.Y(f), radius = r.real40[0];
    double start = r.real50[0], end = r.real50[1];
    if (!std::isfinite(start) || !std::isfinite(end))
        return;
    // Each end brought into a turn once, the end past the start.
    if (start < 0)
        start += 360;
    if (end < 0)
        end += 360;
    // With a start of -10 and an end of 30, the start becomes 350 and the end 390; the last step
    // below brings the end back to 30.
    if (start > end)
        end += 360;
    if (start > 360)
        start -= 360;
    if (end > 360)
        end -= 360;
    // Ends that meet (equal, or a whole turn apart) close the arc: the whole
    // circle and its bounding square, as every other view of the file draws
    // it. Left to the renderer they would fold to one point and fit the tile
    // to that dot.
    if (dxf::arcSweep(start, end).span == 360) {
        gsDrawEllipticArc(x, gfFlipY(pic, y), radius, radius, 0, 0, 0, pic);
        gsUpdateExtents(ext, x + radius, y + radius);
        gsUpdateExtents(ext, x - radius, y - radius);
        return;
    }
    gsDrawEllipticArc(x, gfFlipY(pic, y), radius, radius, start, end, 0, pic);
    sampleArcExtents(ext, x, y, radius, start, end);
}

void drawEllipse(const DxfGroupRecord& r, DxfPicture& pic)
{
    const long f = r.firstPoint;
    const Point2D c{r.X(f), r.Y(f)};
    // The second point is the end of the axis measured from the centre: centre (10, 5) and second
    // point (3, 4) put the tip at (13, 9), giving a first radius of 5.
    const Point2D tip{c.X + r.X(f + 1), c.Y + r.Y(f + 1)};
    const double r1 = gfDistance(c, tip);
    const double r2 = r1 * r.real40[0];
    const double phi = gfVectorAngle(c, tip);
    double s = gfRadToDeg(r.real40[1]);
    double e = gfRadToDeg(r.real40[2]);
    // Two zero angles are how gsDrawEllipticArc is asked for the whole ellipse.
    if (std::fabs(e - s) >= 360) {
        s = 0;
        e = 0;
    }
    // gsDrawEllipticArc takes 360 off a turn that is not zero, so an axis at 30 degrees goes in as
    // 330 and is applied as -30, the sense needed once y is flipped. An axis at 0 goes in as 360
    // and ends as no turn.
    gsDrawEllipticArc(c.X, gfFlipY(pic, c.Y), r1, r2, s, e, 360 - phi, pic);
}

// Closing appends a copy of the first point, which is why the record is not const. A closed
// triangle with points 1 to 3 gains a point 4, and the loop then draws three sides.
void drawPolyline(DxfGroupRecord& r, DxfExtents& ext, DxfPicture& pic)
{
    const long f = r.firstPoint;
    const std::int16_t flags = r.int70[0];
    // A closed record without its first point has nothing to close.
    if ((flags == 1 || flags == 32) && f >= 1 && f <= r.pointCount)
        r.addPoint(r.X(f), r.Y(f));
    for (long i = f; i >= 1 && i < r.pointCount; ++i) {
        line(pic, r.X(i), r.Y(i), r.X(i + 1), r.Y(i + 1));
        gsUpdateExtents(ext, r.X(i), r.Y(i));
        gsUpdateExtents(ext, r.X(i + 1), r.Y(i + 1));
    }
}

// Shows a text as an upright box that starts at its point, one text height wide for each
// character. Four characters of height 2.5 with a width factor of 0.8 give a box 8 wide; a factor
// of zero or less is ignored.
void drawText(const DxfGroupRecord& r, DxfPicture& pic)
{
    if (r.text.empty())
        return;
    const long f = r.firstPoint;
    const double x = r.X(f), y = r.Y(f), h = r.real40[0];
    // A code typed for a sign ("%%c") takes the room of one character.
    const std::string shown = dxf::decodePercentCodes(dxf::decodeText(r.text));
    double w = static_cast<double>(text::toUtf32(shown).size()) * h;
    if (r.real40[1] > 0)
        w *= r.real40[1];
    line(pic, x, y, x + w, y);
    line(pic, x + w, y, x + w, y + h);
    line(pic, x + w, y + h, x, y + h);
    line(pic, x, y + h, x, y);
}

void drawInsert(const DxfBlockTable& blocks, const DxfGroupRecord& r, DxfExtents& ext,
                DxfPicture& pic)
{
    static const DxfBlockTable noBlocks;
    const double ix = r.X(1), iy = r.Y(1);
    const double rotation = r.real50[0];
    // A cleared record holds zeros, so a scale the file leaves out reads as 0 and counts as 1.
    const double sx = r.real40[1] == 0 ? 1 : r.real40[1];
    const double sy = r.real40[2] == 0 ? 1 : r.real40[2];
    DxfGroupRecord work;
    for (const DxfBlockRecord& block : blocks.blocks) {
        if (block.name != r.name)
            continue;
        for (const DxfGroupRecord& entity : block.entities) {
            // The entity is copied afresh for each reference, because the transform and the
            // closing of polylines change the record, and the stored block must stay as read for
            // later references.
            work = entity;
            gsTransformInsertEntity(work, ix, iy, rotation, sx, sy, block.baseX, block.baseY);
            // One level deep: a reference inside a block finds no blocks.
            gfDrawEntity(noBlocks, work, ext, pic);
        }
    }
}
} // namespace

// A group 0 pair both ends the pending record and begins the next one, so the record is drawn and
// cleared before that pair is stored. state.picture must be set, as it is dereferenced without a
// test.
long gfReadEntitiesSection(DxfReadState& state)
{
    std::int32_t code = 0;
    std::string value;
    while (modDXFObtain::gfReadSectionPair(state, code, value)) {
        if (value == "VERTEX") {
            // The polyline's record collects its vertices' points; its own
            // point 1 is then skipped when drawing.
            if (state.record.firstPoint <= 1)
                ++state.record.firstPoint;
            continue;
        }
        if (code == 0) {
            gfDrawEntity(state.blocks, state.record, state.extents, *state.picture);
            gsClearGroupRecord(state.record);
        }
        modDXFObtain::gsSetGroupValue(code, value, state.record);
    }
    // No later pair finishes the last record, so it is drawn here.
    gfDrawEntity(state.blocks, state.record, state.extents, *state.picture);
    gsClearGroupRecord(state.record);
    return 0;
}

// The tests are independent, not else branches, because the first point has to set both the upper
// and the lower bounds. A NaN fails every comparison and changes nothing.
void gsUpdateExtents(DxfExtents& e, double x, double y)
{
    if (x > e.maxX)
        e.maxX = x;
    if (y > e.maxY)
        e.maxY = y;
    if (x < e.minX)
        e.minX = x;
    if (y < e.minY)
        e.minY = y;
}

void gfDrawEntity(const DxfBlockTable& blocks, DxfGroupRecord& record, DxfExtents& extents,
                  DxfPicture& picture)
{
    const std::string& type = record.entityType;
    // The first group 0 pair of a section may find a cleared record pending, which has no type and
    // draws nothing.
    if (type.empty())
        return;
    if (type == "INSERT") {
        drawInsert(blocks, record, extents, picture);
        return;
    }
    enum Kind { None, Point, Line, Circle, Arc, Ellipse, Polyline, Text } kind = None;
    if (type == "LINE")
        kind = Line;
    else if (type == "LWPOLYLINE" || type == "POLYLINE")
        kind = Polyline;
    else if (type == "ARC")
        kind = Arc;
    else if (type == "CIRCLE")
        kind = Circle;
    else if (type == "TEXT")
        kind = Text;
    else if (type == "POINT")
        kind = Point;
    else if (type == "ELLIPSE")
        kind = Ellipse;
    if (kind == None)
        return;
    // Set only for kinds that are drawn; an unknown type leaves the picture's style alone.
    picture.setDrawStyle(record.penStyle);
    switch (kind) {
    case Point: drawPoint(record, extents, picture); break;
    case Line: drawLine(record, extents, picture); break;
    case Circle: drawCircle(record, extents, picture); break;
    case Arc: drawArc(record, extents, picture); break;
    case Ellipse: drawEllipse(record, picture); break;
    case Polyline: drawPolyline(record, extents, picture); break;
    case Text: drawText(record, picture); break;
    case None: break;
    }
}

void gsDrawEllipticArc(double cx, double cy, double r1, double r2, double startDeg,
                       double endDeg, double turnDeg, DxfPicture& picture)
{
    double a0 = 0, a1 = 360;
    if (!(startDeg == 0 && endDeg == 0)) {
        // Whole degrees, halves to the even neighbour.
        a0 = std::nearbyint(gfEllipseParamAngle(r1, r2, startDeg));
        a1 = std::nearbyint(gfEllipseParamAngle(r1, r2, endDeg));
        // Keeps the chain running forwards: 350 to 10 becomes 350 to 370.
        if (a1 < a0)
            a1 += 360;
        if (!std::isfinite(a0) || !std::isfinite(a1))
            return;
        // With a zero radius the angles come through unchanged, however large;
        // one turn is all a chain can show.
        if (std::fabs(a0) > 720 || std::fabs(a1) > 720) {
            a0 = std::fmod(a0, 360.0);
            if (a0 < 0)
                a0 += 360;
            a1 = std::fmod(a1, 360.0);
            if (a1 < 0)
                a1 += 360;
            if (a1 < a0)
                a1 += 360;
        }
    }
    if (turnDeg != 0)
        turnDeg -= 360;
    const Point2D centre{cx, cy};
    auto at = [&](double k) {
        const double t = gfDegToRad(k);
        Point2D p{cx + r1 * std::cos(t), cy - r2 * std::sin(t)};
        if (turnDeg != 0)
            p = gfRotatePointAbout(p, centre, turnDeg);
        return p;
    };
    Point2D prev = at(a0);
    // a0 and a1 lie within -720..720 here, so the chain stays short.
    for (double k = a0 + 5; k <= a1; k += 5) {
        const Point2D next = at(k);
        picture.Line(prev.X, prev.Y, next.X, next.Y);
        prev = next;
    }
    const Point2D last = at(a1);
    picture.Line(prev.X, prev.Y, last.X, last.Y);
}

// Takes off the block's base point, then scales, turns and moves, in that order. With base (1, 1),
// scale 2, a turn of 90 and insertion at (10, 10), the point (3, 1) becomes (4, 0), then (0, 4),
// then (10, 14).
void gsTransformInsertEntity(DxfGroupRecord& r, double ix, double iy, double rotationDeg,
                             double sx, double sy, double bx, double by)
{
    if (rotationDeg > 360)
        rotationDeg -= 360;
    const double theta = rotationDeg / 180 * ShortPi;
    const double c = std::cos(theta), s = std::sin(theta);
    const bool ellipse = r.entityType == "ELLIPSE";
    const long axis = r.firstPoint + 1;
    for (long i = 1; i <= r.pointCount; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        // An ellipse's axis point is an offset from its centre, so it is scaled and turned but
        // neither the base nor the insertion point applies.
        if (ellipse && i == axis) {
            const double u = r.x[k] * sx, w = r.y[k] * sy;
            r.x[k] = u * c - w * s;
            r.y[k] = u * s + w * c;
            continue;
        }
        const double u = (r.x[k] - bx) * sx, w = (r.y[k] - by) * sy;
        r.x[k] = u * c - w * s + ix;
        r.y[k] = u * s + w * c + iy;
    }
    // Arc angles turn with the block: 300 to 350 turned by 45 becomes 345 to 395, which drawArc
    // folds to 345 to 35. An ellipse's angles are measured from its axis, which has already been
    // turned.
    if (!ellipse) {
        r.real50[0] += rotationDeg;
        r.real50[1] += rotationDeg;
    }
}

} // namespace modDXFEntities
