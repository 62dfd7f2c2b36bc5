#pragma once

// The points the user has entered with the mouse for the command under way:
// the fixed points clicked so far plus one pending point that follows the
// pointer (the end of the rubber band). Points are kept in the screen
// picture box's user scale (Y downward) and turned into world coordinates on
// the way out. The buffer grows with the input, so a long polyline never
// runs out of room.

#include <vector>

namespace cadapi {
class CadRoot;
}

namespace cadengine {

class clsSample
{
public:
    clsSample();

    void gsSetClsRoot(cadapi::CadRoot* root) { m_root = root; }
    void gsTerminateClass() { m_root = nullptr; }

    long Count() const { return m_count; }
    void setCount(long v);
    // The point at an index from 0 to Count + 1 (the pending point).
    double x(long index) const;
    double Y(long index) const;

    void gsInitialize();
    // Copies up to intReqCount fixed points (1-based) into X and Y, which
    // are resized to hold them; answers how many were copied.
    long gfGetDevicePoint(long intReqCount, std::vector<double>& X, std::vector<double>& Y) const;
    void gsGetDevicePointOne(long index, float& X, float& Y) const;
    // As gfGetDevicePoint, with Y turned into world Y.
    long gfGetUserPoint(long intReqCount, std::vector<double>& X, std::vector<double>& Y) const;
    void gsGetUserPointOne(long index, float& X, float& Y) const;

    void gsDeviceStartPoint(float X, float Y);
    void gsDeviceAddPoint(float X, float Y);
    void gsDelPoint();
    void gsDeviceCalculationPointX(double dblXMove);
    void gsDeviceCalculationPointY(double dblYMove);
    void gsDeviceNextPoint(float X, float Y);
    void gsCompressionData();

private:
    struct Pt
    {
        float x = 0, y = 0;
    };
    void check(long index) const;
    // Makes room for the points up to the index.
    void reach(long index);
    double worldY(double y) const;

    cadapi::CadRoot* m_root = nullptr;
    long m_count = 0;
    std::vector<Pt> m_pts;
};

} // namespace cadengine
