/*
 * Defines the listener interfaces through which figure data leaves the store, and the small value
 * structs that carry it. OutPutEvents reports whole figures kind by kind, DataGetEvents reports
 * points, texts, ranges and layers, and DataBaseEvents offers both groups to listeners of the
 * database, partly under other names. Figure events combine a FigurePos with point blocks or lists
 * and the attributes that fit the kind; a completion event closes a walk. Because handlers run in
 * the middle of a walk over linked nodes, one that adds or deletes nodes changes the very chain
 * being walked.
 */
#pragma once

// Event interfaces of the figure database and of its enumeration and search
// workers. Every member has an empty body, so a listener overrides only what it
// handles. Events are delivered synchronously inside the call that walks.
//
// Parameters are copies made for the one event: what a listener writes into
// them changes nothing in the store or in the walk. blnFlag is set False
// before every event and never read back: a listener cannot end a walk.
//
// Point lists keep the engine's 1-based layout: elements 1..Cnt hold the
// points, element 0 holds zeros.

#include "geometry/Point2D.h"

#include <array>
#include <string>
#include <vector>

namespace cadstore {

using cad::FigureRange;

// Layer numbers of the walked layer and the figure's address.
struct FigurePos
{
    // FigAdd defaults to 0, which is not the store's sign for "none"; that is -1. A default-built
    // FigurePos therefore can't be recognised as empty by its address.
    long Layer = 0, Level = 0, Place = 0, FigAdd = 0;
};

// One point node: its coordinates (or parameters), role and mark.
struct PointBlock
{
    // What the three numbers mean depends on NID: they are a position for a corner, but angles or
    // dimension settings for parameter nodes. Check the role before transforming them.
    double x = 0, Y = 0, Z = 0;
    short NID = 0, Mark = 0;
};

// Copies of the figure's line fields, in the order clsFigure declares them. The figure's Fill is
// not among them, so a listener can't learn it from this struct. Being an aggregate, it can be
// filled by position, which makes the order of its members matter.
struct LineAttr
{
    long LineColor = 0;
    short LineType = 0;
    float LineWidth = 0;
    long ForeColor = 0, BackColor = 0;
    short Pattern = 0;
};

// Underline stands last, after the size, as in clsFigure; CB_FontAtribute uses a different order,
// so assign by name when converting.
struct FontAttr
{
    long FontColor = 0;
    std::string FontName;
    short FontBold = 0, FontItalic = 0, FontStrikethru = 0, FontSize = 0, FontUnderLine = 0;
};

// The vectors run in parallel: index i of x, Y, Z, NID and Mark is one point.
struct PointList
{
    // Use Cnt, not the size of a vector, as the number of points: for Cnt = 4 the valid indexes
    // are 1 to 4 and x.size() is at least 5. A default-built list has Cnt 0 and empty vectors, so
    // even element 0 is absent.
    long Cnt = 0;
    std::vector<double> x, Y, Z;
    std::vector<short> NID, Mark;
};

// The angle point of the arc kinds: x is the start angle, Y the end angle.
struct AnglePoint
{
    // Role and mark belong to the single node that holds both angles, which is why there is one of
    // each and not one per angle.
    double Sangle = 0, Eangle = 0;
    short NIDg = 0, MarkG = 0;
};

// One text group of a database-reference figure.
struct RefText
{
    // RefTexts, an array of six of these, counts from 0, unlike the point lists: index 0 is the
    // database, 3 the search text and 5 the row.
    std::string text;
    short CID = 0, Mark = 0;
};
using RefTexts = std::array<RefText, 6>; // database, table, field, search, column, row

// Laid out like PointList, but with the address of each point in place of its mark, so that a
// listener can go back to the node in the store.
struct LineTypePoints
{
    long Cnt = 0;
    std::vector<double> x, Y, Z;
    std::vector<short> NID;
    std::vector<long> NumAdd;
};

// One node of a circle-type figure with its address; the events pass three of them and give the
// angles separately.
struct CircleTypePoint
{
    double x = 0, Y = 0, Z = 0;
    short NID = 0;
    long NumAdd = 0;
};

// Events of the enumeration worker (clsDataOutPut), one per figure kind.
class OutPutEvents
{
public:
    virtual ~OutPutEvents() = default;
    // blnFlag comes last in these events, whereas the CB_ callbacks take it first; keep this in
    // mind when passing one on to the other.
    virtual void MarkerOutPut(const FigurePos&, const PointBlock&, const LineAttr&, bool& blnFlag) {}
    virtual void LineOutPut(const FigurePos&, const PointBlock& s, const PointBlock& e, const LineAttr&, bool& blnFlag) {}
    virtual void PolyLineOutPut(const FigurePos&, const PointList&, const LineAttr&, bool& blnFlag) {}
    virtual void TriangleOutPut(const FigurePos&, const PointBlock& a, const PointBlock& b, const PointBlock& c, const LineAttr&, bool& blnFlag) {}
    virtual void RectOutPut(const FigurePos&, const PointBlock& a, const PointBlock& b, const PointBlock& c, const PointBlock& d, const LineAttr&, bool& blnFlag) {}
    virtual void PolygonOutPut(const FigurePos&, const PointList&, const LineAttr&, bool& blnFlag) {}
    // Whole circles and ellipses pass three point blocks and no angles; the four arc events add an
    // AnglePoint after them.
    virtual void CircleOutPut(const FigurePos&, const PointBlock& c, const PointBlock& l, const PointBlock& s, const LineAttr&, bool& blnFlag) {}
    virtual void ArcOutPut(const FigurePos&, const PointBlock& c, const PointBlock& l, const PointBlock& s, const AnglePoint&, const LineAttr&, bool& blnFlag) {}
    // The four arc events have identical parameter types. Forwarding one to another's handler
    // compiles, so the method name alone carries the kind.
    virtual void ShutArcOutPut(const FigurePos&, const PointBlock& c, const PointBlock& l, const PointBlock& s, const AnglePoint&, const LineAttr&, bool& blnFlag) {}
    virtual void EllipseOutPut(const FigurePos&, const PointBlock& c, const PointBlock& l, const PointBlock& s, const LineAttr&, bool& blnFlag) {}
    virtual void EllipseArcOutPut(const FigurePos&, const PointBlock& c, const PointBlock& l, const PointBlock& s, const AnglePoint&, const LineAttr&, bool& blnFlag) {}
    virtual void ShutEllipseArcOutPut(const FigurePos&, const PointBlock& c, const PointBlock& l, const PointBlock& s, const AnglePoint&, const LineAttr&, bool& blnFlag) {}
    // Text brings FontAttr and no LineAttr, a picture neither of them, and a database reference
    // both.
    virtual void TextOutPut(const FigurePos&, const std::string& text, const PointBlock& a, const PointBlock& b, const PointBlock& c, const PointBlock& d, const FontAttr&, bool& blnFlag) {}
    // a holds LType, RType, Free; p holds dPos, dOut, dAway.
    virtual void DimensionOutPut(const FigurePos&, const PointBlock& s, const PointBlock& e, const PointBlock& a, const PointBlock& p, const LineAttr&, bool& blnFlag) {}
    // Only the first four blocks are positions. The blocks a and p hold settings, as in
    // DimensionOutPut, and must stay out of any shift, scaling or range.
    virtual void DrawerOutPut(const FigurePos&, const PointBlock& ss, const PointBlock& se, const PointBlock& es, const PointBlock& ee, const PointBlock& a, const PointBlock& p, const LineAttr&, bool& blnFlag) {}
    virtual void PictureFileOutPut(const FigurePos&, const std::string& filePath, const PointBlock& a, const PointBlock& b, const PointBlock& c, const PointBlock& d, bool& blnFlag) {}
    virtual void DataBaseDataOutPut(const FigurePos&, const RefTexts&, const PointBlock& a, const PointBlock& b, const PointBlock& c, const PointBlock& d, const LineAttr&, const FontAttr&, bool& blnFlag) {}
    // DataBaseEvents declares this method with the same signature. A class that derives from both
    // interfaces and overrides it once has overridden both, and then can't tell which side called.
    virtual void OutPutAllFigureComplet() {}
    virtual void OutPutMarkFigureComplet() {}
    virtual void OutPutNoMarkFigureComplet() {}
    virtual void OutPutSelectLayerComplet() {}
    // DataBaseEvents has no event of this name; it has one for figures outside the selected layer
    // instead, which the worker lacks.
    virtual void OutPutSelectFigureComplet() {}
    virtual void OutPutSelectSameFigureKeyComplet() {}
    virtual void OutPutSelectNotSameFigureKeyComplet() {}
};

// Events of the search worker (clsDataGet).
class DataGetEvents
{
public:
    virtual ~DataGetEvents() = default;
    virtual void FigureLineTypeOutput(const FigurePos&, short FID, const LineTypePoints&, bool& blnFlag) {}
    // Angles are parameters for every circle-type kind, so look at FID before using them: 1512 is
    // an arc, 1511 a whole circle. They come loose instead of in an AnglePoint because that struct
    // has room for a mark but not for the address NumAddg.
    virtual void FigureCircleTypeOutput(const FigurePos&, short FID, const CircleTypePoint& c, const CircleTypePoint& l, const CircleTypePoint& s, double Sangle, double Eangle, short NIDg, long NumAddg, bool& blnFlag) {}
    virtual void FigureRangeOutPut(const FigurePos&, short FID, const FigureRange&, bool& blnFlag) {}
    virtual void MarkFigureRangeOutput(const FigurePos&, short FID, const FigureRange&, bool& blnFlag) {}
    virtual void NoMarkFigureRangeOutput(const FigurePos&, short FID, const FigureRange&, bool& blnFlag) {}
    // A total covers many figures, so there is neither a FigurePos nor a FID, and a single event
    // can carry the whole result.
    virtual void MarkTotalFigureRangeOutput(const FigureRange&, bool& blnFlag) {}
    virtual void NoMarkTotalFigureRangeOutput(const FigureRange&, bool& blnFlag) {}
    // Gives the point's own address but not its figure's; there is no FigurePos here. The mark
    // follows the key, as in CB_NumberDataOut.
    virtual void NUMBERDATAOUTPUT(long Layer, long Level, long Place, long NumAdd, short NID, const std::string& Key, short Mark, double x, double Y, double Z, bool& blnFlag) {}
    virtual void CHARACTERDATAOUTPUT(long Layer, long Level, long Place, long ChaAdd, const std::string& Key, short Mark, const std::string& text, bool& blnFlag) {}
    // LayAdd is the layer node's address, LayerNo its number. Both are longs, so a swap goes
    // unnoticed by the compiler.
    virtual void GetLayerInfo(long LayAdd, long LayerNo, long LevelNo, long PlaceNo, const std::string& Key, const std::string& Name, bool& blnFlag) {}
    virtual void SearchFigureAllComplet() {}
    virtual void SearchFigureLayerComplet(long LayerNo) {}
    // The same-key and not-same-key completions of figure, number and text searches exist only on
    // the worker's side; DataBaseEvents declares none of them under its Search names.
    virtual void SearchSameFigureKeyComplet() {}
    virtual void SearchNotSameFigureKeyComplet() {}
    virtual void SearchMarkFigureRangeComplet() {}
    virtual void SearchNoMarkFigureRangeComplet() {}
    virtual void SearchMarkTotalFigureRangeComplet() {}
    virtual void SearchNoMarkTotalFigureRangeComplet() {}
    virtual void SearchFigureRangeAllComplet() {}
    virtual void SearchFigureRangeLayerComplet(long LayerNo) {}
    virtual void SearchAllNumberComplet() {}
    virtual void SearchMarkNumberComplet() {}
    virtual void SearchNoMarkNumberComplet() {}
    virtual void SearchSameKeyNumberComplet() {}
    virtual void SearchNoSameKeyNumberComplet() {}
    virtual void SearchAllCharacterComplet() {}
    virtual void SearchMarkCharacterComplet() {}
    virtual void SearchNoMarkCharacterComplet() {}
    virtual void SearchSameKeyCharacterComplet() {}
    virtual void SearchNoSameKeyCharacterComplet() {}
    // Takes a layer number, like the other layer completions, though the per-layer event reports
    // address and number alike.
    virtual void GetLayerInfoComplet(long LayerNo) {}
};

// The 49 events of the figure database, in declaration order. The figure
// events carry the same parameters as the enumeration worker's; the search
// events those of the search worker.
class DataBaseEvents
{
public:
    virtual ~DataBaseEvents() = default;
    // The Paint events match the OutPut events of the worker parameter for parameter, so a change
    // to one signature has to be made in both classes.
    virtual void PaintMarker(const FigurePos&, const PointBlock&, const LineAttr&, bool& blnFlag) {}
    virtual void PaintLine(const FigurePos&, const PointBlock& s, const PointBlock& e, const LineAttr&, bool& blnFlag) {}
    virtual void PaintPolyLine(const FigurePos&, const PointList&, const LineAttr&, bool& blnFlag) {}
    virtual void PaintTriangle(const FigurePos&, const PointBlock& a, const PointBlock& b, const PointBlock& c, const LineAttr&, bool& blnFlag) {}
    virtual void PaintRect(const FigurePos&, const PointBlock& a, const PointBlock& b, const PointBlock& c, const PointBlock& d, const LineAttr&, bool& blnFlag) {}
    virtual void PaintPolygon(const FigurePos&, const PointList&, const LineAttr&, bool& blnFlag) {}
    virtual void PaintCircle(const FigurePos&, const PointBlock& c, const PointBlock& l, const PointBlock& s, const LineAttr&, bool& blnFlag) {}
    virtual void PaintArc(const FigurePos&, const PointBlock& c, const PointBlock& l, const PointBlock& s, const AnglePoint&, const LineAttr&, bool& blnFlag) {}
    virtual void PaintShutArc(const FigurePos&, const PointBlock& c, const PointBlock& l, const PointBlock& s, const AnglePoint&, const LineAttr&, bool& blnFlag) {}
    virtual void PaintEllipse(const FigurePos&, const PointBlock& c, const PointBlock& l, const PointBlock& s, const LineAttr&, bool& blnFlag) {}
    virtual void PaintEllipseArc(const FigurePos&, const PointBlock& c, const PointBlock& l, const PointBlock& s, const AnglePoint&, const LineAttr&, bool& blnFlag) {}
    virtual void PaintShutEllipseArc(const FigurePos&, const PointBlock& c, const PointBlock& l, const PointBlock& s, const AnglePoint&, const LineAttr&, bool& blnFlag) {}
    virtual void PaintText(const FigurePos&, const std::string& text, const PointBlock& a, const PointBlock& b, const PointBlock& c, const PointBlock& d, const FontAttr&, bool& blnFlag) {}
    virtual void PaintDimension(const FigurePos&, const PointBlock& s, const PointBlock& e, const PointBlock& a, const PointBlock& p, const LineAttr&, bool& blnFlag) {}
    virtual void PaintDrawer(const FigurePos&, const PointBlock& ss, const PointBlock& se, const PointBlock& es, const PointBlock& ee, const PointBlock& a, const PointBlock& p, const LineAttr&, bool& blnFlag) {}
    virtual void PaintPictureFile(const FigurePos&, const std::string& filePath, const PointBlock& a, const PointBlock& b, const PointBlock& c, const PointBlock& d, bool& blnFlag) {}
    virtual void PaintDBData(const FigurePos&, const RefTexts&, const PointBlock& a, const PointBlock& b, const PointBlock& c, const PointBlock& d, const LineAttr&, const FontAttr&, bool& blnFlag) {}
    virtual void FigLineTypeOut(const FigurePos&, short FID, const LineTypePoints&, bool& blnFlag) {}
    // The second block is named r here and l in FigureCircleTypeOutput; the position is the same,
    // and arguments pass straight through.
    virtual void FigCircleTypeOut(const FigurePos&, short FID, const CircleTypePoint& c, const CircleTypePoint& r, const CircleTypePoint& s, double Sangle, double Eangle, short NIDg, long NumAddg, bool& blnFlag) {}
    virtual void FigureRangeOut(const FigurePos&, short FID, const FigureRange&, bool& blnFlag) {}
    virtual void MarkFigureRangeOut(const FigurePos&, short FID, const FigureRange&, bool& blnFlag) {}
    virtual void NoMarkFigureRangeOut(const FigurePos&, short FID, const FigureRange&, bool& blnFlag) {}
    // Declared identically in DataGetEvents, so a class that listens to both interfaces gets one
    // override for the two.
    virtual void MarkTotalFigureRangeOutput(const FigureRange&, bool& blnFlag) {}
    virtual void NoMarkTotalFigureRangeOutput(const FigureRange&, bool& blnFlag) {}
    virtual void NumberDataOut(long LayerNo, long LevelNo, long PlaceNo, long NumAdd, short NID, const std::string& Key, short Mark, double x, double Y, double Z, bool& blnFlag) {}
    virtual void CharacterDataOut(long LayerNo, long LevelNo, long PlaceNo, long ChaAdd, const std::string& Key, short Mark, const std::string& text, bool& blnFlag) {}
    virtual void LayerInfoOut(long LayAdd, long LayerNo, long LevelNo, long PlaceNo, const std::string& Key, const std::string& Name, bool& blnFlag) {}
    virtual void OutPutAllFigureComplet() {}
    virtual void OutPutMarkFigureComplet() {}
    virtual void OutPutNoMarkFigureComplet() {}
    virtual void OutPutSelectLayerComplet() {}
    virtual void OutPutNoSelectLayerComplet() {}
    virtual void OutPutSameFigureKeyComplet() {}
    virtual void OutPutNotSameFigureKeyComplet() {}
    virtual void SearchFigureAllComplet() {}
    virtual void SearchFigureLayerComplet(long LayerNo) {}
    virtual void SearchFigureRangeAllComplet() {}
    virtual void SearchFigureRangeLayerComplet(long LayerNo) {}
    virtual void SearchMarkFigureRangeComplet() {}
    virtual void SearchNoMarkFigureRangeComplet() {}
    virtual void SearchMarkTotalFigureRangeComplet() {}
    virtual void SearchNoMarkTotalFigureRangeComplet() {}
    virtual void SearchAllNumberComplet() {}
    virtual void SearchMarkNumberComplet() {}
    virtual void SearchNoMarkNumberComplet() {}
    // Shortened from the worker's SearchMarkCharacterComplet; an override that uses the longer
    // name would not be called through this interface.
    virtual void SearchMarkCharComplet() {}
    virtual void SearchNoMarkCharComplet() {}
    // Brings neither count nor addresses, so a listener that wants the copied figures has to
    // obtain them separately.
    virtual void CopyMarkFigureToPasteComplet() {}
    virtual void DirectionMenuCheck() {}
    // Before an existing figure, one of its points or texts is changed,
    // moved to another layer or deleted (not raised for marks).
    virtual void FiguresChanged() {}
};

} // namespace cadstore
