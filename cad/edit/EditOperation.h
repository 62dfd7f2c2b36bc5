#pragma once

// What the point-by-point edit operations (move, scale, rotate, mirror)
// share: the root, the store they write points back to (the drawing, or the
// paste buffer while a paste is placed), and the range of the marked figures
// of that store. An operation keeps its parameters between calls; the edit
// owner enumerates the points and hands each one to gsCalculation.

#include "geometry/Point2D.h"
#include "store/StoreTypes.h"

#include <string>
#include <vector>

namespace cadapi {
class CadRoot;
}
namespace cadstore {
class clsDataBase;
}

namespace cadedit {

// Point classes of a node, by its role code.
enum PointClass : short { PointCoordinates = 1, PointLengths = 2, PointAngles = 31, PointValues = 41 };

// The node roles whose x and Y are coordinates (class PointCoordinates).
const cadstore::NidSet& coordinateNids();

// The input points 1 to 3 of an edit; element 0 unused, missing ones read 0.
double pointAt(const std::vector<double>& v, int index);

class EditOperation
{
public:
    virtual ~EditOperation() = default;

    void setClsRoot(cadapi::CadRoot* root) { m_root = root; }
    void gsClass_Terminate() { m_root = nullptr; }
    // 2 writes to the paste buffer; any other value to the drawing.
    short TagetDB() const { return m_tagetDB; }
    void setTagetDB(short v) { m_tagetDB = v; }

    virtual void gsSetParameter(short intMode, std::vector<double>& X, std::vector<double>& Y) = 0;
    virtual void gsCalculation(short intNumType, long& lngNumAdd, short& intNID, std::string& strKey,
                               short& intMark, double& dblX, double& dblY, double& dblZ, bool& blnFlag) = 0;

protected:
    cadstore::clsDataBase* targetStore() const;
    void writeBack(long lngNumAdd, const std::string& strKey, short intMark, double x, double y, double z) const;
    // The marked range of the target store; false when nothing is marked.
    bool markRange(double& minX, double& minY, double& maxX, double& maxY) const;
    // The centre of the marked range; unchanged when nothing is marked.
    void markCentre(double& cx, double& cy) const;

    cadapi::CadRoot* m_root = nullptr;
    short m_tagetDB = 1;
};

// The centre and axis points of the circle-type figure being edited, before
// (0) and after (1) the transformation, gathered from its nodes in stored
// order, and what an arc's angles become. Angles count from the first axis
// (centre to the node 2013) in the ellipse's own frame, as arcs are drawn.
class ArcTracker
{
public:
    static constexpr double kUnseen = -99999;

    // A centre node starts the figure and forgets its axis points.
    void record(short nid, int state, double x, double y);
    bool axesSeen() const;
    const cad::Point2D& centre(int state) const { return m_centre[state]; }
    const cad::Point2D& axis1(int state) const { return m_axis1[state]; }
    const cad::Point2D& axis2(int state) const { return m_axis2[state]; }
    void setAfterAxes(const cad::Point2D& a1, const cad::Point2D& a2)
    {
        m_axis1[1] = a1;
        m_axis2[1] = a2;
    }

    // The start and end angles of the arc after the points have been mapped
    // by `map`; a map that turns the figure over (reversed) swaps their roles.
    template <class Map> void newAngles(double& start, double& end, bool reversed, Map&& map) const
    {
        const double a = imageAngle(start, map), b = imageAngle(end, map);
        finish(start, end, a, b, reversed);
    }

private:
    template <class Map> double imageAngle(double angle, Map&& map) const
    {
        return angleAfter(map(pointBefore(angle)));
    }
    cad::Point2D pointBefore(double angle) const;
    double angleAfter(const cad::Point2D& p) const;
    static void finish(double& start, double& end, double a, double b, bool reversed);

    cad::Point2D m_centre[2]{}, m_axis1[2]{}, m_axis2[2]{};
};

} // namespace cadedit
