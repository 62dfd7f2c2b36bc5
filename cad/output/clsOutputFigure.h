/*
 * Keeps the display settings and the state of a paint in one object that faces two ways: callers
 * start a paint through the gsPaint methods, and the store answers with CB_ calls, figure by
 * figure. The root must be set before a paint, since the walk is asked of it. The settings, the
 * paint kind, the range and the handle state are members, because the callbacks carry only the
 * figure's own data. Each CB_Complet call leads to msPaintCompleted, so every kind of walk ends in
 * the same place.
 */
#pragma once

// Draws the stored figures: asks the root to walk them with receiver 1 and
// answers every figure callback through the dispatcher, with handles of
// marked figures on the screen, emphasis, a display mask and the frame
// around all marked figures.

#include "api/CadRoot.h"
#include "api/EngineObject.h"
#include "api/FigurePainter.h"
#include "store/CallbackReceiver.h"

#include <functional>

namespace cadapi {
class OutputRoot;
}

namespace cadoutput {

// One object plays all three roles, so the settings a caller changes through the painter interface
// are the very members the callbacks can read during a walk. The root is held as a bare pointer
// and is not owned.
class clsOutputFigure : public cadapi::EngineObject,
                        public cadapi::FigurePainter,
                        public cadstore::CallbackReceiver
{
public:
    // Sets the same pointer as setClsRoot, for a root that is only an OutputRoot. Whichever of the
    // two is called last decides where the figures go.
    void clsRoot(cadapi::OutputRoot* root) { m_root = root; }
    // The inline assignment converts CadRoot to its OutputRoot base, so this header needs the full
    // CadRoot class and not just a forward declaration.
    void setClsRoot(cadapi::CadRoot* root) override { m_root = root; }
    // Lets go of the root without deleting it. Afterwards the object is as rootless as a new one
    // and needs a root again before the next paint.
    void gsClass_Terminate() override { m_root = nullptr; }

    bool EmphasisFlag() const override { return m_emphasisFlag; }
    // Flag and colour are stored independently: setting a colour does not switch emphasis on, and
    // switching it off keeps the colour for later.
    void setEmphasisFlag(bool on) override { m_emphasisFlag = on; }
    long EmphasisColor() const override { return m_emphasisColor; }
    void setEmphasisColor(long colour) override { m_emphasisColor = colour; }
    bool DispMask() const override { return m_dispMask; }
    // Only stores the choice. No repaint starts here, so a change shows no earlier than the next
    // paint.
    void setDispMask(bool on) override { m_dispMask = on; }

    // The gsPaint methods return nothing, so a caller cannot tell from the call whether anything
    // was drawn. What it can read back is marksPresent() and figureHandles().
    void gsPaintAll() override;
    void gsPaintAllWithoutCLS() override;
    void gsPaintAllWithoutCLSNonMark() override;
    void gsPaintMark() override;
    void gsPaintMarkNonMark() override;
    void gsPaintHandleErase() override;
    void gsPaintMarkErase() override;
    void gsPaintAllWithKey(const std::string& strKey) override;
    // Not const, unlike the plain getters above, so a caller needs a modifiable object to ask for
    // the size.
    double gsGetCheckHandleSize() override;

    // Read-only from outside. Before the first paint this answers true and marksPresent() answers
    // false, the members' starting values.
    bool figureHandles() const { return m_figureHandles; }
    bool marksPresent() const { return m_marksPresent; }

    // Callbacks.
    void CB_VectorAtribute(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                           long lngLineColor, short intLineType, short intLineWidth, long lngForeColor,
                           long lngBackColor, short intStyle) override;
    // The first six arguments, blnFlag to intMark, are the same in every callback that carries
    // figure data. Of all arguments only blnFlag is a modifiable reference, so it is the one way
    // to answer the walk. Font name, colour and bold come only here: CB_Text brings just the
    // string, a size and the corners.
    void CB_FontAtribute(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                         const std::string& fontName, long lngFontColor, short intFontBold, short intFontItalic,
                         short intFontUnderLine, short intFontStrikethru, short intFontSize) override;
    void CB_Marker(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                   double dblX, double dblY) override;
    void CB_Line(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                 double dblXs, double dblYs, double dblXe, double dblYe) override;
    // The count travels beside the vectors and nothing in the types ties the three lengths
    // together, so a change here has to keep them in agreement.
    void CB_PolyLine(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                     long intCnt, const std::vector<double>& dblX, const std::vector<double>& dblY) override;
    void CB_Polygon(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                    long intCnt, const std::vector<double>& dblX, const std::vector<double>& dblY,
                    long lngFillStyle) override;
    void CB_Triangle(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                     double dblX1, double dblY1, double dblX2, double dblY2, double dblX3, double dblY3,
                     long lngFillStyle) override;
    void CB_Quadrangle(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                       double dblX1, double dblY1, double dblX2, double dblY2, double dblX3, double dblY3,
                       double dblX4, double dblY4, long lngFillStyle) override;
    // The circle arrives as a centre and two further X/Y pairs, not as a centre and a radius.
    // These are the same six numbers that msAxisHandles takes.
    void CB_EXCircle(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                     double dblXc, double dblYc, double dblX_Rx, double dblY_Rx, double dblX_Ry, double dblY_Ry,
                     long lngFillStyle) override;
    // The open arcs have two angles and no fill style; the shut arcs below have both, as only a
    // closed outline can be filled.
    void CB_EXArc(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                  double dblXc, double dblYc, double dblX_Rx, double dblY_Rx, double dblX_Ry, double dblY_Ry,
                  double dblSangle, double dblEangle) override;
    void CB_EXShutArc(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                      double dblXc, double dblYc, double dblX_Rx, double dblY_Rx, double dblX_Ry, double dblY_Ry,
                      double dblSangle, double dblEangle, long lngFillStyle) override;
    void CB_EXEllipse(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                      double dblXc, double dblYc, double dblX_Rx, double dblY_Rx, double dblX_Ry, double dblY_Ry,
                      long lngFillStyle) override;
    void CB_EXEllipseArc(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                         double dblXc, double dblYc, double dblX_Rx, double dblY_Rx, double dblX_Ry,
                         double dblY_Ry, double dblSangle, double dblEangle) override;
    void CB_EXEllipseShutArc(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                             short intMark, double dblXc, double dblYc, double dblX_Rx, double dblY_Rx,
                             double dblX_Ry, double dblY_Ry, double dblSangle, double dblEangle,
                             long lngFillStyle) override;
    // Four separate corners instead of a position and a size let the text's box stand at any
    // angle.
    void CB_Text(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                 const std::string& text, short intFontSize, double dblX1, double dblY1, double dblX2,
                 double dblY2, double dblX3, double dblY3, double dblX4, double dblY4) override;
    void CB_Dimension(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                      double dblXs, double dblYs, double dblXe, double dblYe, double LType, double RType,
                      double dPos, double dOut, double dAway) override;
    // The only callback with Z values. Its last five arguments match those of CB_Dimension.
    void CB_Drawer(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                   double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                   double z3, double x4, double y4, double z4, double LType, double RType, double dPos,
                   double dOut, double dAway) override;
    void CB_PictureFile(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                        const std::string& filePath, double dblX1, double dblY1, double dblX2, double dblY2,
                        double dblX3, double dblY3, double dblX4, double dblY4) override;
    void CB_DataBaseFile(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                         const std::string& strFileName, const std::string& strTableName,
                         const std::string& strFieldName, const std::string& strSearch,
                         const std::string& strClmNo, const std::string& strRowNo, double dblX1, double dblY1,
                         double dblX2, double dblY2, double dblX3, double dblY3, double dblX4,
                         double dblY4) override;
    // No argument tells which walk has ended, so whatever must differ at the end of a paint has to
    // come from the members.
    void CB_CompletFigureAll() override { msPaintCompleted(); }
    void CB_CompletFigureMark() override { msPaintCompleted(); }
    void CB_CompletFigureNoMark() override { msPaintCompleted(); }
    void CB_CompletFigureKey() override { msPaintCompleted(); }
    void CB_CompletFigureNoKey() override { msPaintCompleted(); }

private:
    // The default key is a temporary that dies with the calling statement. A key needed later, for
    // instance in a callback after the call has returned, must be copied.
    void msStartPaint(const char* busyText, short kind, const std::function<void()>& before,
                      const std::string& key = {});
    void msSetHandleMode();
    void msClearHandleMode();
    bool msClearMarkArea();
    long mfTestFigureRange(long lngFigAd);
    bool mfBegin(long lngFigAd);
    bool mfDrawSmallFigure();
    // Const, unlike the other private helpers: it answers from the mark and the members and leaves
    // the paint state alone.
    bool handlesWanted(short intMark) const;
    void msDrawHandle(double x, double y);
    void msLineHandles(double xa, double ya, double xb, double yb);
    void msRangeHandles(double x1, double y1, double x2, double y2);
    void msRangeFrame(double x1, double y1, double x2, double y2);
    // The 8 is no check, as the parameter is really a pointer. The caller must supply eight
    // doubles.
    void msOutlineHandles(const double p[8]);
    void msDrawEllipseHandles(double xc, double yc, double rx, double ry, double rotate);
    void msAxisHandles(double xc, double yc, double xRx, double yRx, double xRy, double yRy);
    void msPaintCompleted();

    // Null until one of the two setters has run, and again after gsClass_Terminate.
    cadapi::OutputRoot* m_root = nullptr;
    long m_emphasisColor = -1;
    bool m_emphasisFlag = false;
    bool m_dispMask = false;
    short m_paintKind = -1;
    bool m_marksPresent = false;
    bool m_figureHandles = true;
    // 65280 is 255 << 8: only the middle byte is set, which gives pure green whether red or blue
    // sits in the low byte.
    static constexpr long kHandleColor = 65280;
    double m_handleHalfSize = 0;
    // The starting zeros describe a point at the origin, not an empty range. Merging a figure into
    // them by minimum and maximum would take the origin in.
    double m_range[4] = {0, 0, 0, 0}; // X min, Y min, X max, Y max
    long m_counter = 0;
};

} // namespace cadoutput
