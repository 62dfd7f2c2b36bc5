#pragma once

// The "Make" command group: a word puts the root into the figure-making
// input mode with the sub mode of the figure kind and sets band and pointer;
// when the mouse input reports a complete input, the figure is made from the
// entered points and stored with the current attributes, left as the only
// marked figure. The storing procedures give each kind its figure and point
// codes.

#include "api/EngineObject.h"

#include <string>
#include <vector>

namespace cadstore {
class clsDataBase;
}

namespace cadengine {

class clsMakeFigure : public cadapi::EngineObject, public cadapi::CommandOwner
{
public:
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }

    long gfSendCommand(short intCount, std::vector<std::string>& strKey) override;
    std::string gfGetCommandName(const std::string& astrKey) override;
    void gsSetCursor(short intMode) override;
    void gsUserInputAppointment(short intMode) override;

    void gsSetMakeLayer();
    void gsSetMarker(double dblX, double dblY);
    void gsSetLine(double dblX1, double dblY1, double dblX2, double dblY2);
    void gsSetPolyline(long intCount, const std::vector<double>& dblX, const std::vector<double>& dblY);
    void gsSetTriangle(double dblX1, double dblY1, double dblX2, double dblY2, double dblX3, double dblY3);
    void gsSetRegion(double dblX1, double dblY1, double dblX2, double dblY2, double dblX3, double dblY3,
                     double dblX4, double dblY4);
    void gsSetPolygon(long intCount, const std::vector<double>& dblX, const std::vector<double>& dblY);
    void gsSetEXCircle(double xc, double yc, double xRx, double yRx, double xRy, double yRy);
    void gsSetEXEllipse(double xc, double yc, double xRx, double yRx, double xRy, double yRy);
    void gsSetEXArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double s, double e);
    void gsSetEXPolyArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double s, double e);
    void gsSetEXEllipseArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double s,
                           double e);
    void gsSetEXEllipsePolyArc(double xc, double yc, double xRx, double yRx, double xRy, double yRy, double s,
                               double e);
    // Reserved: each shows its message and stores nothing.
    void gsSetCircle(double xc, double yc, double r);
    void gsSetEllipse(double xc, double yc, double rx, double ry, double angle);
    void gsSetArc(double xc, double yc, double rx, double ry, double angle, double s, double e);
    void gsSetPolyArc(double xc, double yc, double rx, double ry, double angle, double s, double e);
    void gsSetEllipseArc(double xc, double yc, double rx, double ry, double angle, double s, double e);
    void gsSetEllipsePolyArc(double xc, double yc, double rx, double ry, double angle, double s, double e);
    void gsSetText(const std::string& strText, double dblX1, double dblY1, double dblX2, double dblY2, double dblX3,
                   double dblY3, double dblX4, double dblY4);
    void gsSetDimension(double dblX1, double dblY1, double dblX2, double dblY2);
    void gsSetDrawer(double dblX1, double dblY1, double dblX2, double dblY2, double dblX3, double dblY3);
    void gsSetPictureFile(const std::string& strPath, double dblX1, double dblY1, double dblX2, double dblY2,
                          double dblX3, double dblY3, double dblX4, double dblY4);
    // A database-reference figure: the reference's six texts and the four
    // corners of its box. The reference object lays its figures out and
    // stores every one of them here.
    void gsSetDBFile(const std::string& strFileName, const std::string& strTableName,
                     const std::string& strFieldName, const std::string& strSearch, const std::string& strClmNo,
                     const std::string& strRowNo, double dblX1, double dblY1, double dblX2, double dblY2,
                     double dblX3, double dblY3, double dblX4, double dblY4);

    const std::string& gstrMakePicturePath() const { return m_picturePath; }

private:
    long single(const std::vector<std::string>& strKey, bool execute, std::string& caption);
    cadstore::clsDataBase& store();
    void copyAttributes(short sub);
    bool make(short sub, const std::vector<double>& X, const std::vector<double>& Y, long n);
    void makePicture(double x1, double y1, double x2, double y2);
    void reserved(const char* message);

    cadapi::CadRoot* m_root = nullptr;
    std::vector<short> m_nid;
    std::string m_picturePath;
};

} // namespace cadengine
