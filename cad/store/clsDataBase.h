#pragma once

// The figure database of one drawing: owns the layer, figure, point and text
// stores and the workers, gives new figures the current attributes, answers
// the stores' mark and deletion events, and raises its own events (passed on
// from its workers) to its listeners.

#include "store/EngineRoot.h"
#include "store/FigureEvents.h"
#include "store/clsDataGet.h"
#include "store/clsDataOutPut.h"
#include "store/clsDataRenew.h"
#include "store/clsDataSet.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace cadstore {

class clsDataPaste;

// Injected services: message boxes, the engine root that receives progress
// (none while no root is known) and the drawing-file code.
struct DataBaseServices
{
    MessageSink* messages = nullptr;
    EngineRoot* root = nullptr;
    FigureFileIO* files = nullptr;
};

class clsDataBase
{
public:
    explicit clsDataBase(DataBaseServices services = {});
    ~clsDataBase();
    clsDataBase(const clsDataBase&) = delete;
    clsDataBase& operator=(const clsDataBase&) = delete;

    void addListener(DataBaseEvents* listener);
    void removeListener(DataBaseEvents* listener);
    void setServices(const DataBaseServices& services) { m_services = services; }
    const DataBaseServices& services() const { return m_services; }

    void gsClass_Terminate();
    clsLayerCtrl* LayerCtrl() { return m_lay.get(); }
    clsFigureCtrl* FigureCtrl() { return m_fig.get(); }
    clsNumberCtrl* NumberCtrl() { return m_num.get(); }
    clsCharacterCtrl* CharacterCtrl() { return m_cha.get(); }
    long RootLayer() const { return m_root; }

    // Insertion (the result is the address of the layer that took the figure, 0 when none did).
    long gfSetMarker(short FID, const PointIn& p);
    long gfSetLine(short FID, const PointIn& s, const PointIn& e);
    long gfSetPolyLine(short FID, const std::vector<double>& x, const std::vector<double>& Y,
                       const std::vector<double>& Z, const std::vector<short>& NID, long Cnt);
    long gfSetTriangle(short FID, const PointIn& a, const PointIn& b, const PointIn& c);
    long gfSetRect(short FID, const PointIn& a, const PointIn& b, const PointIn& c, const PointIn& d);
    long gfSetPolygon(short FID, const std::vector<double>& x, const std::vector<double>& Y,
                      const std::vector<double>& Z, const std::vector<short>& NID, long Cnt);
    long gfSetCircle(short FID, const PointIn& c, const PointIn& l, const PointIn& s);
    // Stored as an elliptic arc (1515) whatever FID says.
    long gfSetArc(short FID, const PointIn& c, const PointIn& l, const PointIn& s, double Sangle,
                  double Eangle, short NIDg);
    long gfSetShutArc(short FID, const PointIn& c, const PointIn& l, const PointIn& s, double Sangle,
                      double Eangle, short NIDg);
    long gfSetEllipse(short FID, const PointIn& c, const PointIn& l, const PointIn& s);
    long gfSetEllipseArc(short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                         double Sangle, double Eangle, short NIDg);
    long gfSetShutEllipseArc(short FID, const PointIn& c, const PointIn& l, const PointIn& s,
                             double Sangle, double Eangle, short NIDg);
    long gfSetText(short FID, const std::string& text, short CID, const PointIn& a, const PointIn& b,
                   const PointIn& c, const PointIn& d);
    long gfSetDimension(short FID, const PointIn& s, const PointIn& e, double LType, double RType,
                        double Free, short NIDa, double dPos, double dOut, double dAway, short NIDp);
    long gfSetDimension2(short FID, const PointIn& s, const PointIn& e);
    long gfSetDrawer(short FID, const PointIn& ss, const PointIn& se, const PointIn& es,
                     const PointIn& ee, double LType, double RType, double Free, short NIDa,
                     double dPos, double dOut, double dAway, short NIDp);
    long gfSetDrawer2(short FID, const PointIn& ss, const PointIn& se, const PointIn& es,
                      const PointIn& ee);
    long gfSetPictureFile(short FID, const std::string& FilePath, const PointIn& a,
                          const PointIn& b, const PointIn& c, const PointIn& d);
    // texts: database name, table, field, search, column, row with their CIDs.
    long gfSetDataBaseData(short FID, const std::array<TextIn, 6>& texts, const PointIn& a,
                           const PointIn& b, const PointIn& c, const PointIn& d);
    // Refuses (-1) numbers below 1; a top-level place becomes the layer number.
    long gfSetLayer(long LayerNo, long LevelNo, long& PlaceNo, const std::string& Key,
                    const std::string& Name);

    // Replacement: 0 replaced, -1 not.
    long gfRenewLayerData(long LayAdd, const std::string& Key, short Mark, const std::string& Name);
    long gfRenewFigureAllData(long FigAdd, const std::string& Key, short Mark, long LineColor,
                              short LineType, float LineWidth, long ForeColor, long BackColor,
                              short Pattern, short Fill, const std::string& FontName, long FontColor,
                              short FontBold, short FontItalic, short FontStrikethru, short FontSize,
                              short FontUnderLine);
    long gfRenewFigureKeyData(long FigAdd, const std::string& Key, short Mark);
    long gfRenewFigureLineAttribute(long FigAdd, long LineColor, short LineType, float LineWidth);
    long gfRenewFigureFillAttribute(long FigAdd, long ForeColor, long BackColor, short Pattern, short Fill);
    long gfRenewFigureFontAttribute(long FigAdd, const std::string& FontName, long FontColor,
                                    short FontBold, short FontItalic, short FontStrikethru,
                                    short FontSize, short FontUnderLine);
    long gfRenewFigureDimentionAttribute(long FigAdd, double LType, double RType, double Free,
                                         double dPos, double dOut, double dAway);
    long gfRenewNumberData(long NumAdd, const std::string& Key, short Mark, double x, double Y, double Z);
    long gfRenewCharacterData(long ChaAdd, const std::string& Key, short Mark, const std::string& text);

    // Enumeration for drawing.
    void gsOutputAllFigure();
    void gsOutputMarkFigure();
    // The marked figures' events until `more` answers false.
    void gsOutputMarkFigureWhile(const std::function<bool()>& more);
    void gsOutputNoMarkFigure();
    void gsOutputSelectLayer(long LayerNo);
    void gsOutputSameFigureKey(const std::string& strKey);
    void gsOutputNotSameFigureKey(const std::string& strKey);

    // Searches.
    void gsSearchFigureAll();
    void gsSearchFigureLayer(long LayerNo);
    void gsSearchFigureRangeAll();
    void gsSearchFigureRangeLayer(long LayerNo);
    void gsSearchMarkFigureRange();
    void gsSearchNoMarkFigureRange();
    void gsSearchMarkTotalFigureRange();
    void gsSearchNoMarkTotalFigureRange();
    long gfGetAllMarkRangeOfLayer(double& MaxX, double& MaxY, double& MaxZ, double& MinX,
                                  double& MinY, double& MinZ);
    // A move of the marked figures in one walk: the coordinate points of
    // every figure of mark 1 on the layers `shown` admits move by (dx, dy),
    // in the drawing walk's order, leaving points and ranges as writing each
    // point back through gfRenewNumberData would. `record` gets what changed;
    // `before` gets the marked range as gfGetAllMarkRangeOfLayer answered it
    // before the move, and the result is that call's answer.
    long gfShiftMarkFigures(double dx, double dy, const std::function<bool(long LayerNo)>& shown,
                            const NidSet& coordinates, ShiftRecord& record, FigureRange& before);
    // Puts back what a shift recorded, for each figure that still lives with
    // its recorded identity; the number of figures put back.
    long gfUnshiftFigures(const ShiftRecord& record, const NidSet& coordinates);
    long gsGetFigureAddOfNumber(long NumAdd);
    long gsGetFigureAddOfCharacter(long ChaAdd);
    void gsSearchAllNumber();
    void gsSearchAllCharacter();
    void gsSearchMarkNumber();
    void gsSearchNoMarkNumber();
    void gsSearchSelectFigureNumElements(long lngFigAdd);
    void gsSearchMarkCharacter();
    void gsSearchNoMarkCharacter();
    void gsGetLayerInfo(long& LayerNo, long& LevelNo, long& PlaceNo);

    // Marks.
    void gsSetMarkAll(short Mark);
    void gsSetMarkLayer(long Add, short Mark);
    void gsSetMarkLayerAll(long LayerNo, short Mark);
    void gsSetMarkLayerLevelAll(long LayerNo, long LevelNo, short Mark);
    void gsSetMarkFigure(long Add, short Mark);
    void gsSetMarkNumber(long Add, short Mark);
    void gsSetMarkCharacter(long Add, short Mark);

    // Deletion and layer moves.
    void gsDeleteMarkFigureAll(long LayerNo);
    long gsDeleteLayerOfAllSameLevel(long lngLayer, long lngLevel);
    long gfInsertChildLayer(long lngLayer, long lngLevel);
    long gfMoveFigureToOtherLayer(long lngFigAdd, long lngLayerNo, long lngLevelNo, bool blnPos);
    long gfGetLayerLevelHead(long LayerNo, long LevelNo);
    long gfGetLayerLebelNoOfFigureAddress(long FigAdd, long& LayerNo, long& LevelNo, long& PlaceNo,
                                          std::string& Name, std::string& Key);
    long gfGetLayerLebelNoOfNumberAddress(long NumAdd, long& LayerNo, long& LevelNo, long& PlaceNo,
                                          std::string& Name, std::string& Key);
    long gfGetLayerLebelNoOfCharacterAddress(long ChaAdd, long& LayerNo, long& LevelNo,
                                             long& PlaceNo, std::string& Name, std::string& Key);
    // The layer number of a figure's layer, 0 when the address holds no
    // figure: the lookup above without copying the layer's name and key.
    long layerNoOfFigure(long FigAdd);

    // Current attributes and mark mode.
    void gsSetLayerAttribute(long& LayerNo, long& LevelNo, long& PlaceNo);
    void gsSetLineColorAttribute(long LineColor) { m_line.LineColor = LineColor; }
    void gsSetLineTypeAttribute(short LineType) { m_line.LineType = LineType; }
    void gsSetLineWidthAttribute(float LineWidth) { m_line.LineWidth = LineWidth; }
    void gsSetLineAttribute(long LineColor, short LineType, float LineWidth);
    void gsSetForeColorAttribute(long ForeColor) { m_line.ForeColor = ForeColor; }
    void gsSetBackColorAttribute(long BackColor) { m_line.BackColor = BackColor; }
    void gsSetPatternAttribute(short Pattern) { m_line.Pattern = Pattern; }
    void gsSetFillAttribute(long ForeColor, long BackColor, short Pattern);
    void gsSetFontAttribute(const std::string& FontName, long FontColor, short FontBold,
                            short FontItalic, short FontStrikethru, short FontSize, short FontUnderLine);
    void gsSetDimensionAttribute(long DimensionColor, short DimensionSType, short DimensionEType,
                                 short DimensionPos, short DimensionOut, short DimensionAway);
    void gsSetMarkMode(short intMark);

    // Drawing files and DXF.
    long gfLoadData(long lngFileNo);
    long gfSaveData(long lngFileNo);
    long gfSaveDXF(long lngFileNo, EngineRoot* objCM);
    long gfCopyMarkFigureToPaste(clsDataBase& objPaste);
    // One figure into another database as gfCopyMarkFigureToPaste copies
    // each: the copy's address there, 0 when it was refused.
    long gfCopyFigureTo(long lngFigAdd, clsDataBase& objTarget);

    clsFigure* Figure(long lngAdd);
    clsNumber* Number(long lngAdd);
    clsCharacter* Character(long lngAdd);
    double FigureMarkCount() const;
    double NumFigureMarkCount() const;
    double StrFigureMarkCount() const;
    // Live figures of the drawing.
    long FigureCount() const;
    // Differs for every database made while the program runs, so a record
    // kept for one drawing is never taken for another made at its address.
    unsigned long long serial() const { return m_serial; }

    // Current attributes, as new figures receive them.
    long currentLayerNo() const { return m_layerNo; }
    long currentLevelNo() const { return m_levelNo; }
    long currentPlaceNo() const { return m_placeNo; }
    const LineAttr& currentLine() const { return m_line; }
    const FontAttr& currentFont() const { return m_font; }
    long currentDimensionColor() const { return m_dimColor; }
    std::array<double, 5> currentDimension() const { return {m_dimSType, m_dimEType, m_dimPos, m_dimOut, m_dimAway}; }

private:
    class Handlers;
    friend class Handlers;

    StoreSet stores();
    InsertTarget target(bool dimensionColour = false, bool withFont = false);
    clsDataSet& dataSet();
    clsDataRenew& renew();
    clsDataOutPut& outWorker();
    clsDataGet& getWorker();
    void teardown();
    void deleteFigureFromLayer(long figAdd);
    void deletePointsAndTexts(long figAdd);
    void markLayerFigures(long layerAdd, short mark);
    void markFigureNodes(long figAdd, short mark);
    void deleteMarkWalk(long start, long layerNo);
    struct Shift;
    void shiftWalk(long start, Shift& shift);
    void shiftFigure(long figAdd, clsFigure& fig, Shift& shift);
    template <typename F> void raise(F&& f)
    {
        for (DataBaseEvents* l : m_listeners)
            f(*l);
    }

    DataBaseServices m_services;
    std::vector<DataBaseEvents*> m_listeners;
    std::unique_ptr<clsLayerCtrl> m_lay;
    std::unique_ptr<clsFigureCtrl> m_fig;
    std::unique_ptr<clsNumberCtrl> m_num;
    std::unique_ptr<clsCharacterCtrl> m_cha;
    std::unique_ptr<clsDataSet> m_set;
    std::unique_ptr<clsDataGet> m_get;
    std::unique_ptr<clsDataOutPut> m_out;
    std::unique_ptr<clsDataRenew> m_renew;
    std::unique_ptr<clsDataPaste> m_paste;
    std::unique_ptr<Handlers> m_handlers;

    long m_layerNo = 1, m_levelNo = 1, m_placeNo = 1;
    LineAttr m_line;
    FontAttr m_font;
    long m_dimColor = 0;
    double m_dimSType = 0, m_dimEType = 0, m_dimPos = 0, m_dimOut = 0, m_dimAway = 0;
    long m_root = -1;
    unsigned long long m_serial;
};

} // namespace cadstore
