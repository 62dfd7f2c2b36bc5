#pragma once

// The triangle net of an area page: each triangle given by its three sides,
// the first in a fixed place and every later one laid against a side of the
// one before it as its attachment texts say; the net fitted into a picture
// box or a report frame and drawn with coloured, lettered sides for one
// target triangle and each triangle's position at its centre. The
// geometry and drawing here are pure; the entry points that read the data
// file, the grid or show the attachment dialog are in mod_MensurationIO.

#include "sheets/area/NetCanvas.h"
#include "sheets/area/mod_DrawText.h"

#include <array>
#include <functional>
#include <string>

namespace mod_Mensuration {

using Point = mod_DrawText::Point;

inline constexpr long Capacity = 512;
inline constexpr double Pi = 3.14159265358979;

struct HeronTriangle
{
    bool Linked = false;
    std::string 位置;
    double 辺a = 0, 辺b = 0, 辺c = 0;
    double 面積 = 0;
    std::string 接辺対, 接辺自, 接点;
    bool Hidden = false;
    long GridRow = 0;
    std::array<Point, 4> Pt{}; // 1 to 3 used
};

// Entries 1..n of one build; 0 is never filled.
struct Net
{
    std::array<HeronTriangle, Capacity + 1> t{};
    long n = 0;
    // A row with a triangle did not fit (more than Capacity).
    bool leftOut = false;
};

// True when the 接辺対 text holds "A", "B" or "C".
bool isLinked(const std::string& opposite);

// Fills the net from `rows` rows: `read`(r, triangle) gives false for a row
// without a triangle. Stops at the capacity; leftOut tells that a further
// row with a triangle was there. Returns n.
long buildNet(Net& net, long rows, const std::function<bool(long, HeronTriangle&)>& read);

// The index of the triangle read from grid row `row`; 0 when that row holds
// none (it is then neither drawn nor attached).
long mfFindNetIndex(const Net& net, long row);

// Places the triangle of sides a, b, c: vertex 1 at the origin, side a along
// +x, vertex 3 above it. 0, or -1 when the sides fail the triangle test
// (vertex 3 then at the origin, vertices 1 and 2 as they were).
int mfSolveTriangle(double a, double b, double c, double x[4], double y[4]);

// Lays out triangles start..count; the signed area of the placed triangles.
double mfLayoutNet(Net& net, long start, long count);

// Geometry in degrees, counter-clockwise, y up.
double mfDirection(const Point& p, const Point& q);
double mfDistance(const Point& p, const Point& q);
double mfArcCos(double x);
Point mfRotateAbout(const Point& v, const Point& c, double degrees);
double mfSignedArea(const Point& a, const Point& b, const Point& c);

// Widens box (x1, y1)-(x2, y2) in its short direction to the frame's ratio.
void msFitAspect(double frameWidth, double frameHeight, double& x1, double& y1, double& x2,
                 double& y2);

// A canvas with its frame (twips) and, for a report, the world window.
struct HeronDrawRecord
{
    area::NetCanvas* canvas = nullptr;
    double left = 0, top = 0, right = 0, bottom = 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

double mfWorldToCanvas(const HeronDrawRecord& record, bool isX, double value);

// Draws triangles first..last in `mode` (0 all, target lettered; 1 the first
// and the linked ones, target − 1 lettered; 3, 4, 5 as 0 with side a, b or c
// of the target 3 wide; others all without letters).
void msDrawNet(const Net& net, HeronDrawRecord& record, int mode, long first, long last,
               long target);
// The same on a picture box with the frame of its own size.
void msDrawNetOnPicture(const Net& net, area::NetCanvas& picture, int mode, long first, long last,
                        long target);

// Attachment texts and their code 6 × neighbour + 3 × end + own, 0 to 17.
struct Attachment
{
    std::string 接辺対, 接辺自, 接点;
    bool operator==(const Attachment&) const = default;
};
long mfEncodeHeronType(const Attachment& a);
Attachment mfDecodeHeronType(long code);

} // namespace mod_Mensuration
