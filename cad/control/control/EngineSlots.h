#pragma once

// The engine objects the root creates for its slots. Command groups whose
// objects are not built yet answer every word with -1; the current
// attributes start from the stored defaults' missing values; the input keeps
// only the pointer and the points handed to it.

#include "api/CadSlots.h"
#include "api/EngineObject.h"
#include "api/Input.h"
#include "api/FigurePainter.h"
#include "api/OutputDispatcher.h"
#include "store/CallbackReceiver.h"

#include <memory>
#include <string>
#include <vector>

namespace cadcontrol {

std::unique_ptr<cadapi::EngineObject> makeEngineObject(cadapi::CadSlot slot);

// A command group whose object is still to come.
class PendingCommandGroup : public cadapi::EngineObject, public cadapi::CommandOwner
{
public:
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }
    long gfSendCommand(short, std::vector<std::string>&) override { return -1; }
    std::string gfGetCommandName(const std::string&) override { return {}; }

protected:
    cadapi::CadRoot* m_root = nullptr;
};

class PendingAtribute : public cadapi::Atribute
{
public:
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }
    long gfSendCommand(short, std::vector<std::string>&) override { return -1; }
    std::string gfGetCommandName(const std::string&) override { return {}; }
    long FontColor() const override { return 0; }
    std::string FontName() const override { return "ＭＳ ゴシック"; }
    short FontBold() const override { return 0; }
    short FontItalic() const override { return 0; }
    short FontSize() const override { return 0; }
    short FontStrikethru() const override { return 0; }
    short FontUnderLine() const override { return 0; }

private:
    cadapi::CadRoot* m_root = nullptr;
};

class PendingInput : public cadapi::Input
{
public:
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }
    void gsSetMouseBusy() override;
    void gsSetMouseIcon() override;
    long MouseType() const override { return m_mouseType; }
    void setMouseType(long v) override;
    short intRbType() const override { return m_rbType; }
    void setIntRbType(short v) override { m_rbType = v; }
    bool blnEndRb() const override { return false; }
    void RB_Erase() override {}
    void RB_CLS() override {}
    void gsScrollMove(double, double) override {}
    void gsInitializeSample() override { m_x.assign(1, 0); m_y.assign(1, 0); }
    void gfGetUserPoint(short n, std::vector<double>& X, std::vector<double>& Y) override;
    void gsMouseDown(short, short, float, float) override {}
    void gsMouseMove(short, short, float, float) override {}
    void gsMouseUp(short, short, float, float) override {}
    // Appends a finished input point (world coordinates).
    void addUserPoint(double x, double y);

private:
    cadapi::CadRoot* m_root = nullptr;
    long m_mouseType = 0;
    short m_rbType = -1;
    std::vector<double> m_x{0}, m_y{0};
};

// The dispatcher with no device for any mode: nothing is drawn and nothing
// fails.
class PendingOutput : public cadapi::EngineObject, public cadapi::OutputDispatcher
{
public:
    void setClsRoot(cadapi::CadRoot*) override {}
    void gsClass_Terminate() override {}
    cadapi::OutputDevice* currentDevice() override { return nullptr; }
    double dblScale() const override { return m_scale; }
    void setDblScale(double v) override { m_scale = v; }
    short intDbTextFormat() const override { return m_dbTextFormat; }
    void setIntDbTextFormat(short v) override { m_dbTextFormat = v; }
    void gsCLS() override {}
    void gsMarker(short, short, double, double, double) override {}
    void gsPoint(double, double) override {}
    void gsLine(double, double, double, double) override {}
    void gsLineFixWidth(double, double, double, double) override {}
    void gsBox(double, double, double, double) override {}
    void gsBoxFixWidth(double, double, double, double) override {}
    void gsFillBox(double, double, double, double) override {}
    void gsFillBoxWithLineColor(double, double, double, double) override {}
    void gsFillBoxWithLineColor_API(double, double, double, double) override {}
    void gsPolyLine(long, const std::vector<double>&, const std::vector<double>&) override {}
    void gsPolygon(long, const std::vector<double>&, const std::vector<double>&) override {}
    void gsFillPolygon(long, std::vector<double>&, std::vector<double>&) override {}
    void gsTriangle(double, double, double, double, double, double) override {}
    void gsFillTriangle(double, double, double, double, double, double) override {}
    void gsQuadrangle(double, double, double, double, double, double, double, double) override {}
    void gsFillQuadrangle(double, double, double, double, double, double, double, double) override {}
    void gsFillCircleWithLineColor(double, double, double) override {}
    void gsCircle(double, double, double) override {}
    void gsFillCircle(double, double, double) override {}
    void gsExCircle(double, double, double, double, double, double) override {}
    void gsExFillCircle(double, double, double, double, double, double) override {}
    void gsArc(double, double, double, double, double) override {}
    void gsExArc(double, double, double, double, double, double, double, double) override {}
    void gsShutArc(double, double, double, double, double) override {}
    void gsEXShutArc(double, double, double, double, double, double, double, double) override {}
    void gsFillShutArc(double, double, double, double, double) override {}
    void gsEXFillShutArc(double, double, double, double, double, double, double, double) override {}
    void gsEllipse(double, double, double, double, double) override {}
    void gsEXEllipse(double, double, double, double, double, double) override {}
    void gsFillEllipse(double, double, double, double, double) override {}
    void gsEXFillEllipse(double, double, double, double, double, double) override {}
    void gsEllipseArc(double, double, double, double, double, double, double) override {}
    void gsEXEllipseArc(double, double, double, double, double, double, double, double) override {}
    void gsEllipseShutArc(double, double, double, double, double, double, double) override {}
    void gsEXEllipseShutArc(double, double, double, double, double, double, double, double) override {}
    void gsFillEllipseShutArc(double, double, double, double, double, double, double) override {}
    void gsEXFillEllipseShutArc(double, double, double, double, double, double, double, double) override {}
    void gsText(const std::string&, short, double, double, double, double, double, double, double,
                double) override {}
    void gsDimension(double, double, double, double, short, short, double, double, double) override {}
    void gsDrawer(double, double, double, double, double, double, double, double, short, short, double, double,
                  double) override {}
    void gsPictureFile(const std::string&, double, double, double, double, double, double, double,
                       double) override {}
    void gsDBFile(const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&, const std::string&, double, double, double, double, double, double, double,
                  double) override {}
    void gsSetLineColor(long) override {}
    void gsSetLineStyle(long) override {}
    void gsSetLineWidth(long) override {}
    void gsSetLineWidthFixWidth(long) override {}
    short gfGetLineWidth() override { return 0; }
    void gsSetPaintForeColor(long) override {}
    void gsSetPaintBackColor(long) override {}
    void gsSetPaintStyle(long) override {}
    void gsSetFontSize(short) override {}
    void gsSetFontColor(long) override {}
    void gsSetFontName(const std::string&) override {}
    void gsSetFontBold(short) override {}
    void gsSetFontItalic(short) override {}
    void gsSetFontUnderLine(short) override {}
    void gsSetFontStrikethru(short) override {}
    void gsSetDimensionColor(long) override {}
    void gsSetScaleArea(double, double, double, double) override {}

private:
    double m_scale = 1.0;
    short m_dbTextFormat = 0;
};

// The figure painter's bracket and walk without drawing: clears the screen
// and has every shown figure reported to it.
class PendingOutputFigure : public cadapi::EngineObject, public cadapi::FigurePainter,
                            public cadstore::CallbackReceiver
{
public:
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    void gsClass_Terminate() override { m_root = nullptr; }
    void gsPaintAll() override;
    void gsPaintAllWithoutCLS() override {}
    void gsPaintAllWithoutCLSNonMark() override {}
    void gsPaintMark() override {}
    void gsPaintMarkNonMark() override {}
    void gsPaintHandleErase() override {}
    void gsPaintMarkErase() override {}
    void gsPaintAllWithKey(const std::string& strKey) override;
    double gsGetCheckHandleSize() override { return 0; }
    bool EmphasisFlag() const override { return m_emphasis; }
    void setEmphasisFlag(bool v) override { m_emphasis = v; }
    long EmphasisColor() const override { return m_emphasisColor; }
    void setEmphasisColor(long v) override { m_emphasisColor = v; }
    bool DispMask() const override { return m_mask; }
    void setDispMask(bool v) override { m_mask = v; }

private:
    cadapi::CadRoot* m_root = nullptr;
    bool m_emphasis = false;
    long m_emphasisColor = -1;
    bool m_mask = false;
};

} // namespace cadcontrol
