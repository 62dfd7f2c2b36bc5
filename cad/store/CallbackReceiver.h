/*
 * Hands the results of figure, point, text, layer and range requests to a receiver as plain
 * virtual calls, so the sender needs to know only this base class. Per-item calls spell everything
 * out as separate arguments: where the item sits, its address in the store, then its own data.
 * Completion calls carry nothing, or just a layer number. The class holds no state, so whatever
 * must outlive a call, such as which request is running or the items gathered so far, has to be
 * kept by the derived receiver.
 */
#pragma once

// The receiver side of the engine root's figure requests: an engine object
// that asks the root to visit figures, points, texts or layers receives one
// CB_ call per item and one completion call. Every member has an empty body,
// so a receiver overrides only the callbacks of the requests it makes.
//
// blnFlag comes first in every per-item callback; the figure store never
// reads it back, so setting it does not end a walk. Arrays are 1-based
// (element 0 unused), as the store reports them.

#include <string>
#include <vector>

namespace cadstore {

// No member is pure, so an override whose name or parameter types differ slightly still compiles,
// as a new function, while the empty body here goes on being called. Match the spelling (Complet,
// Atribute) and types exactly, and mark overrides with override so that the compiler checks them.
class CallbackReceiver
{
public:
    virtual ~CallbackReceiver() = default;

    // lngLayAdd is the address of the layer's node and lngLayerNo the number the layer bears;
    // clsLayer keeps the two apart as Index and Layer, so one can't stand in for the other.
    virtual void CB_LayerInfo(bool& blnFlag, long lngLayAdd, long lngLayerNo, long lngLevelNo,
                              const std::string& strKey, const std::string& strName) {}
    // The width is a whole number here, although the store keeps LineWidth as a float: a width of
    // 0.5 cannot arrive as 0.5.
    virtual void CB_VectorAtribute(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                   short intMark, long lngLineColor, short intLineType, short intLineWidth,
                                   long lngForeColor, long lngBackColor, short intStyle) {}
    // Underline comes before strikethrough and size here, whereas FontAttr lists strikethrough,
    // size, underline. All are shorts, so copying them across by position compiles and mixes them
    // up; go by name.
    virtual void CB_FontAtribute(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                 short intMark, const std::string& fontName, long lngFontColor,
                                 short intFontBold, short intFontItalic, short intFontUnderLine,
                                 short intFontStrikethru, short intFontSize) {}

    // "head" members: blnFlag, lngLayer, lngLevel, lngPlace, lngFigAd, intMark.
    virtual void CB_Marker(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                           double dblX, double dblY) {}
    virtual void CB_Line(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                         double dblXs, double dblYs, double dblXe, double dblYe) {}
    // With intCnt = 3 the points are dblX[1]..dblX[3], so each array needs four elements, and a
    // loop from 0 to intCnt - 1 would take in the unused one and miss the last point.
    virtual void CB_PolyLine(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                             long intCnt, const std::vector<double>& dblX, const std::vector<double>& dblY) {}
    // lngFillStyle ends the argument list of the closed kinds: polygon, triangle, quadrangle,
    // circle, ellipse and the shut arcs. The polyline and the open arcs go without it.
    virtual void CB_Polygon(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                            long intCnt, const std::vector<double>& dblX, const std::vector<double>& dblY,
                            long lngFillStyle) {}
    virtual void CB_Triangle(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                             double dblX1, double dblY1, double dblX2, double dblY2, double dblX3, double dblY3,
                             long lngFillStyle) {}
    virtual void CB_Quadrangle(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                               short intMark, double dblX1, double dblY1, double dblX2, double dblY2, double dblX3,
                               double dblY3, double dblX4, double dblY4, long lngFillStyle) {}
    virtual void CB_Circle(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                           double dblXc, double dblYc, double dblRX, long lngFillStyle) {}
    // The EX forms replace the scalar radius, and for ellipses the rotation too, by two x/y pairs,
    // Rx and Ry. Code written for CB_Circle can't take them over by position: its third double is
    // a radius, here it is an x value.
    virtual void CB_EXCircle(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                             double dblXc, double dblYc, double dblX_Rx, double dblY_Rx, double dblX_Ry,
                             double dblY_Ry, long lngFillStyle) {}
    virtual void CB_Arc(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                        double dblXc, double dblYc, double dblR, double dblSangle, double dblEangle) {}
    virtual void CB_EXArc(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                          double dblXc, double dblYc, double dblX_Rx, double dblY_Rx, double dblX_Ry,
                          double dblY_Ry, double dblSangle, double dblEangle) {}
    virtual void CB_ShutArc(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                            double dblXc, double dblYc, double dblR, double dblSangle, double dblEangle,
                            long lngFillStyle) {}
    virtual void CB_EXShutArc(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                              short intMark, double dblXc, double dblYc, double dblX_Rx, double dblY_Rx,
                              double dblX_Ry, double dblY_Ry, double dblSangle, double dblEangle,
                              long lngFillStyle) {}
    // Has start and end angles although it reports an ellipse, and its parameter types equal those
    // of CB_EllipseShutArc, so only the callback's name tells the two kinds apart. CB_EXEllipse
    // carries no angles.
    virtual void CB_Ellipse(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                            double dblXc, double dblYc, double dblRX, double dblRY, double dblRotate,
                            double dblSangle, double dblEangle, long lngFillStyle) {}
    virtual void CB_EXEllipse(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                              short intMark, double dblXc, double dblYc, double dblX_Rx, double dblY_Rx,
                              double dblX_Ry, double dblY_Ry, long lngFillStyle) {}
    virtual void CB_EllipseArc(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                               short intMark, double dblXc, double dblYc, double dblRX, double dblRY,
                               double dblRotate, double dblSangle, double dblEangle) {}
    virtual void CB_EXEllipseArc(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                 short intMark, double dblXc, double dblYc, double dblX_Rx, double dblY_Rx,
                                 double dblX_Ry, double dblY_Ry, double dblSangle, double dblEangle) {}
    virtual void CB_EllipseShutArc(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                   short intMark, double dblXc, double dblYc, double dblRX, double dblRY,
                                   double dblRotate, double dblSangle, double dblEangle, long lngFillStyle) {}
    virtual void CB_EXEllipseShutArc(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                     short intMark, double dblXc, double dblYc, double dblX_Rx, double dblY_Rx,
                                     double dblX_Ry, double dblY_Ry, double dblSangle, double dblEangle,
                                     long lngFillStyle) {}
    // Of the font only the size comes along. A receiver that also needs name, colour or style has
    // to keep what CB_FontAtribute gave it and match the two by lngFigAd.
    virtual void CB_Text(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                         const std::string& text, short intFontSize, double dblX1, double dblY1, double dblX2,
                         double dblY2, double dblX3, double dblY3, double dblX4, double dblY4) {}
    // The last five values are parameters of the dimension, not positions, so a receiver that
    // scales or shifts coordinates must not treat them as x/y pairs.
    virtual void CB_Dimension(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                              short intMark, double dblXs, double dblYs, double dblXe, double dblYe, double LType,
                              double RType, double dPos, double dOut, double dAway) {}
    // The one figure callback of the head group that passes z: four points of three values each,
    // then the five parameters known from CB_Dimension.
    virtual void CB_Drawer(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intMark,
                           double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                           double z3, double x4, double y4, double z4, double LType, double RType, double dPos,
                           double dOut, double dAway) {}
    virtual void CB_PictureFile(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                short intMark, const std::string& filePath, double dblX1, double dblY1,
                                double dblX2, double dblY2, double dblX3, double dblY3, double dblX4,
                                double dblY4) {}
    // Six strings in a row, in the order of RefTexts: database, table, field, search, column, row.
    // Column and row are text too, so the compiler notices no swap among the six.
    virtual void CB_DataBaseFile(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                 short intMark, const std::string& strFileName, const std::string& strTableName,
                                 const std::string& strFieldName, const std::string& strSearch,
                                 const std::string& strClmNo, const std::string& strRowNo, double dblX1,
                                 double dblY1, double dblX2, double dblY2, double dblX3, double dblY3,
                                 double dblX4, double dblY4) {}
    // Completion calls without arguments don't say which request has ended. A receiver that
    // gathers items must note what it asked for before the call and close that list here.
    virtual void CB_CompletFigureAll() {}
    virtual void CB_CompletFigureMark() {}
    virtual void CB_CompletFigureNoMark() {}
    virtual void gsCB_CompletFigureSelectLayer() {}
    virtual void gsCB_CompletFigureNoSelectLayer() {}
    // intFID stands in sixth place, where the drawing callbacks have intMark; both are shorts, so
    // a mix-up compiles. The five arrays run in parallel: element i of dblX, dblY, dblZ, intNID
    // and lngNumAdd describes one point, lngNumAdd[i] being its address.
    virtual void CB_LineTypeOut(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                short intFID, long lngCnt, const std::vector<double>& dblX,
                                const std::vector<double>& dblY, const std::vector<double>& dblZ,
                                const std::vector<short>& intNID, const std::vector<long>& lngNumAdd) {}
    // The three radii share one role and one address (intNID_R, lngNumAd_R), and the two angles
    // share intNIDg and lngNumAdg. dblRotate has no address of its own.
    virtual void CB_CircleTypeOut(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                  short intFID, double dblXc, double dblYc, double dblZc, short intNIDc,
                                  long lngNumAdc, double dblRX, double dblRY, double dblRz, short intNID_R,
                                  long lngNumAd_R, double dblRotate, double dblSangle, double dblEangle,
                                  short intNIDg, long lngNumAdg) {}
    // Rx and Ry each come with their own role and address, so either can be traced to its point
    // node. No rotation is passed.
    virtual void CB_EXCircleTypeOut(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                    short intFID, double dblXc, double dblYc, double dblZc, short intNIDc,
                                    long lngNumAdc, double dblX_Rx, double dblY_Rx, double dblZ_Rx,
                                    short intNID_Rx, long lngNumAd_Rx, double dblX_Ry, double dblY_Ry,
                                    double dblZ_Ry, short intNID_Ry, long lngNumAd_Ry, double dblSangle,
                                    double dblEangle, short intNIDg, long lngNumAdg) {}
    virtual void CB_CompletCoordinateAll() {}
    virtual void CB_CompletCoordinateLayer(long lngLayer) {}
    virtual void CB_CompletCoordinateNoLayer() {}
    // Maxima come first, then minima, the same order as ShiftRecord's range. Passing minima first
    // would compile and turn the box inside out.
    virtual void CB_RangeOutAll(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                short intFID, double dblXMax, double dblYMax, double dblZMax, double dblXMin,
                                double dblYMin, double dblZMin) {}
    virtual void CB_RangeOutMark(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                 short intFID, double dblXMax, double dblYMax, double dblZMax, double dblXMin,
                                 double dblYMin, double dblZMin) {}
    virtual void CB_RangeOutNoMark(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                   short intFID, double dblXMax, double dblYMax, double dblZMax, double dblXMin,
                                   double dblYMin, double dblZMin) {}
    virtual void CB_CompletRangeAll() {}
    virtual void CB_CompletRangeMark() {}
    virtual void CB_CompletRangeNoMark() {}
    virtual void CB_CompletFigureKey() {}
    virtual void CB_CompletFigureNoKey() {}
    virtual void CB_CompletRangeLayer(long lngLayerNo) {}
    // Here the point's address and role precede the key, and the mark follows it. Read intNID
    // before using the numbers: a point node may hold parameters instead of coordinates, as the
    // angle point does with its start and end angle in x and y.
    virtual void CB_NumberDataOut(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                  long lngNumAd, short intNID, const std::string& strKey, short intMark,
                                  double dblX, double dblY, double dblZ) {}
    virtual void CB_CompletNumberAll() {}
    virtual void CB_CompletNumberMark() {}
    virtual void CB_CompletNumberNoMark() {}
    // Gives the text's address, key and mark but not its CID, so a receiver can't tell from this
    // call which of a database figure's six texts it got.
    virtual void CB_CharacterDataOut(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd,
                                     long lngChaAd, const std::string& strKey, short intMark,
                                     const std::string& text) {}
    virtual void CB_CompletCharacterAll() {}
    virtual void CB_CompletCharacterMark() {}
    virtual void CB_CompletCharacterNoMark() {}
};

} // namespace cadstore
