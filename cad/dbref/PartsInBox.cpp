/*
 * Draws a part, given as the bytes of a drawing file, into a box on the root's current output. The
 * bytes are parsed into a local database, the figures are copied out as plain shapes while their
 * common bounds are gathered, and each shape is then scaled, centred, turned and sent out. Bounds
 * must be complete before the first shape is placed, hence the two passes.
 */
#include "dbref/PartsInBox.h"

#include "api/CadRoot.h"
#include "api/OutputDispatcher.h"
#include "files/QxcFile.h"
#include "store/clsDataBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace caddbref {

namespace {

struct Shape
{
    short fid = 0;
    // The dummy entry at 0 makes the size one more than the point count and lets the arrays go to
    // the output calls as they are.
    std::vector<double> x{0}, y{0}; // 1-based
    std::string text;
};

} // namespace

bool gfDrawPartBytes(cadapi::CadRoot* root, const std::string& bytes, double x1, double y1, double x2, double y2,
                     double angle)
{
    cadstore::clsDataBase part;
    cadfiles::QxcSettings settings;
    // Only a failed parse answers false; a missing output or a part without points still answers
    // true.
    if (cadfiles::gfParseQXC(bytes, part, settings, 1).status != cadfiles::kQxcReadOk)
        return false;
    std::vector<Shape> shapes;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    // Addresses run up from 1, and the first one without a figure ends the scan.
    for (long a = 1; const cadstore::clsFigure* f = part.Figure(a); ++a) {
        Shape s;
        s.fid = f->FID;
        for (long p = f->N_Node, n = 0; p > 0 && n < 100000; ++n) {
            const cadstore::clsNumber* num = part.Number(p);
            s.x.push_back(num->x), s.y.push_back(num->Y);
            minX = std::min(minX, num->x), maxX = std::max(maxX, num->x);
            minY = std::min(minY, num->Y), maxY = std::max(maxY, num->Y);
            p = num->N_Next;
            if (p == f->N_Node)
                break;
        }
        if (f->C_Node > 0)
            s.text = part.Character(f->C_Node)->text;
        shapes.push_back(std::move(s));
    }
    cadapi::OutputDispatcher* out = root ? root->clsOutput() : nullptr;
    // With no point read, the bounds keep their inverted start values, so maxX stays below minX.
    if (!out || shapes.empty() || maxX < minX)
        return true;
    // The floor avoids dividing by zero for a flat part, such as a single horizontal line.
    const double w = std::max(maxX - minX, 1e-9), h = std::max(maxY - minY, 1e-9);
    // The smaller ratio fits both directions without distortion. A 20 by 10 part in a 100 by 100
    // box gets k = 5, is 50 high and starts 25 from y1.
    const double k = std::min((x2 - x1) / w, (y2 - y1) / h);
    const double ox = x1 + ((x2 - x1) - w * k) / 2, oy = y1 + ((y2 - y1) - h * k) / 2;
    const double c = std::cos(angle * M_PI / 180), sn = std::sin(angle * M_PI / 180);
    const auto place = [&](double& x, double& y) {
        // Taken relative to (x1, y1), because the turn is about that corner and not the box
        // centre.
        const double px = ox + (x - minX) * k - x1, py = oy + (y - minY) * k - y1;
        x = x1 + px * c - py * sn;
        y = y1 + px * sn + py * c;
    };
    for (Shape& s : shapes) {
        const long n = static_cast<long>(s.x.size()) - 1;
        const bool ellipse = s.fid == cadstore::FidCircle || s.fid == cadstore::FidEllipse;
        if (ellipse && n >= 3) {
            // Centre, end of the x radius, end of the y radius.
            const double cx = s.x[1], cy = s.y[1];
            const double rx = std::hypot(s.x[2] - cx, s.y[2] - cy), ry = std::hypot(s.x[3] - cx, s.y[3] - cy);
            std::vector<double> X{0}, Y{0};
            // 48 steps of 7.5 degrees make 49 points; the last falls on the first and closes the
            // curve. Points are computed in part coordinates and placed afterwards, so the turn
            // applies to them as well.
            for (int i = 0; i <= 48; ++i) {
                double x = cx + rx * std::cos(i * M_PI / 24), y = cy + ry * std::sin(i * M_PI / 24);
                place(x, y);
                X.push_back(x), Y.push_back(y);
            }
            out->gsPolyLine(49, X, Y);
            continue;
        }
        // Changes the shape's own points in place, so this must run just once per shape.
        for (long i = 1; i <= n; ++i)
            place(s.x[static_cast<std::size_t>(i)], s.y[static_cast<std::size_t>(i)]);
        if ((s.fid == cadstore::FidText || s.fid == cadstore::FidText2) && n >= 4) {
            out->gsText(s.text, -1, s.x[1], s.y[1], s.x[2], s.y[2], s.x[3], s.y[3], s.x[4], s.y[4]);
        } else if (s.fid == cadstore::FidLine || s.fid == cadstore::FidPolyLine) {
            if (n >= 2)
                out->gsPolyLine(n, s.x, s.y);
        } else if (s.fid == cadstore::FidTriangle || s.fid == cadstore::FidRect || s.fid == cadstore::FidPolygon) {
            if (n >= 2)
                out->gsPolygon(n, s.x, s.y);
        }
    }
    return true;
}

} // namespace caddbref
