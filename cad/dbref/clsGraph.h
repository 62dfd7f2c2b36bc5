#pragma once

// The chart object of the drawing engine: draws a control chart, a
// frequency distribution or an empty squared box into a rectangle of the
// drawing that may be turned, through the root's output dispatcher. It owns
// its five companions (converter, axes, note block, additional lines, series
// table), which reach it back through a plain pointer.
//
// Acting members answer a status: 0, or the number of the first error raised
// inside them (what was drawn by then stays drawn). Property reads answer the
// value (0 when it cannot be read); property writes answer a status.

#include "dbref/clsGraph_AXIS.h"
#include "dbref/clsGraph_AddLine.h"
#include "dbref/clsGraph_Convert.h"
#include "dbref/clsGraph_DataTable.h"
#include "dbref/clsGraph_Note.h"

#include <memory>
#include <string>
#include <vector>

namespace cadapi {
class OutputDispatcher;
class OutputRoot;
} // namespace cadapi

namespace caddbref {

class clsGraph
{
public:
    clsGraph();
    ~clsGraph();
    clsGraph(const clsGraph&) = delete;
    clsGraph& operator=(const clsGraph&) = delete;

    void gsClass_Terminate();
    // The engine root; handed on to the converter, axes, notes and lines.
    void setClsRoot(cadapi::OutputRoot* root);
    cadapi::OutputRoot* root() const { return m_root; }

    clsGraph_Convert& clsGraphConvert() { return *m_convert; }
    clsGraph_AXIS& clsGraphAxis() { return *m_axis; }
    clsGraph_Note& clsGraphNote() { return *m_note; }
    clsGraph_AddLine& clsGraphAddLine() { return *m_addLine; }
    clsGraph_DataTable& clsGraphDataTable() { return *m_table; }

    // 1 control chart, 2 histogram: picks the companions' settings slot.
    short graphType() const { return m_graphType; }
    void setGraphType(short v) { m_graphType = v; }
    // The companions' settings slot of the current graph type (0 to 3);
    // raises vb::Error 9 for another type.
    std::size_t typeSlot() const;

    short X_AxisStyle() const;
    long setX_AxisStyle(short v);
    short Y_AxisStyle() const;
    long setY_AxisStyle(short v);
    short Z_AxisStyle() const;
    long setZ_AxisStyle(short v);
    bool blnX_AxisZeroCenter() const;
    void setBlnX_AxisZeroCenter(bool v);
    long SquaresColor() const;
    long setSquaresColor(long v);
    bool SquaresVisible() const;
    long setSquaresVisible(bool v);

    long lngBarWith() const { return m_barWith; }
    void setLngBarWith(long v) { m_barWith = v; }
    long lngBarColor() const { return m_barColor; }
    void setLngBarColor(long v) { m_barColor = v; }
    long lngBananaColor() const { return m_bananaColor; }
    void setLngBananaColor(long v) { m_bananaColor = v; }
    long intBananaWidth() const { return m_bananaWidth; }
    void setIntBananaWidth(long v) { m_bananaWidth = v; }
    long intBananaStyle() const { return m_bananaStyle; }
    void setIntBananaStyle(long v) { m_bananaStyle = v; }
    long intBananaMark() const { return m_bananaMark; }
    void setIntBananaMark(long v) { m_bananaMark = v; }

    long notePos() const;
    long setNotePos(long v);
    long noteBack() const;
    long setNoteBack(long v);
    long noteValue() const;
    long setNoteValue(long v);
    long noteClms() const;
    long noteCount() const;
    long setNoteCount(long v);
    double noteWidth() const;
    double noteHeight() const;

    bool RangeVisible(short Index) const;
    long setRangeVisible(short Index, bool v);
    bool RangeRead(short Index) const;
    long setRangeRead(short Index, bool v);
    long RangeLineColor(short Index) const;
    long setRangeLineColor(short Index, long v);
    short RangeLineWidth(short Index) const;
    long setRangeLineWidth(short Index, short v);
    short RangeLineStyle(short Index) const;
    long setRangeLineStyle(short Index, short v);
    short RangeMarkStyle(short Index) const;
    long setRangeMarkStyle(short Index, short v);
    double RangeValue(short Index) const;
    long setRangeValue(short Index, double v);
    short RangeRate(short Index) const;
    long setRangeRate(short Index, short v);

    long gsSetGraphWindow(double dblXMin, double dblYMin, double dblXMax, double dblYMax);
    long gsSetGraphViewPort(double dblXMin, double dblYMin, double dblXMax, double dblYMax);
    // Corner a is the rectangle's lower left when upright, c the opposite
    // corner; b, c and d come back turned upright about a.
    long gsSetGraphViewPortWithRotate(double& dblXa, double& dblYa, double& dblXb, double& dblYb, double& dblXc,
                                      double& dblYc, double& dblXd, double& dblYd, double dblAngle);
    long gsSetRotationOrigin(double dblX, double dblY, double dblAngle);

    // Character box in drawing units (height) and in window units (both).
    double gfGetFontHeightPerWindow() const;
    void gsGetFontgsGetFontSizePerWindow(double& dblW, double& dblH) const;

    std::string gfGetNumFormatByType(short intType) const;
    std::string gfGetNumFormatByValue(short intType, double dblValue) const;
    std::string gfGetNumFormat(short intUp, short intDn) const;
    // Decimals a value needs (0 to 10), sign ignored.
    static short mfGetDecimalCount(double value);

    long gfX_ManagementGraph(short intType, short intMatrixSize, long lngPlotMaxCount, long lngRowStart,
                             long lngRowEnd, double dblXa, double dblYa, double dblXb, double dblYb, double dblXc,
                             double dblYc, double dblXd, double dblYd, double dblAngle);
    long gfFrequencyDistributionGraph(short intType, short intMatrixSize, double dblXa, double dblYa, double dblXb,
                                      double dblYb, double dblXc, double dblYc, double dblXd, double dblYd,
                                      bool blnBanana, double dblAngle);
    // The empty squared box in the figure's rectangle (a and c opposite
    // corners), turned by the figure's angle about a.
    long gsNoGraph(double dblXa, double dblYa, double dblXc, double dblYc, double dblAngle = 0);

    long gsPlotYPoly(long lngRowStart, long lngRowEnd, bool blnAddEnd, double dblIgnoreData, long lngDataCount,
                     const std::vector<double>& dblData, long lngLineColor, short intLineWidth, short intLineStyle,
                     short intMarkStyle);
    long gsBananaGraphOut(long intCount, std::vector<double>& dblX, std::vector<double>& dblY, long lngLineColor,
                          long intLineWidth, long intLineStyle, long intMarkStyle, short intMarkSize);
    long gsPlotYBar(long intBlockCount, const std::vector<long>& intBlock, long lngBarColor, long lngLineColor,
                    long intLineWidth, long intLineStyle);
    long gsPlatFrame();
    long gsPlotSquares(short intStepType, bool blnYNumber);
    long gsPlotSquaresForBar(short intStepType, double dblCenter, double lngBarWith, bool blnYNumber);

    long gfPlotNote(short intNoteCount, std::vector<std::string>& astrItemName, std::vector<long>& lngLineColor,
                    std::vector<short>& intLineWidth, std::vector<short>& intLineStyle,
                    std::vector<short>& intMarkStyle);
    long gfGetNoteCountForCalLine() const;
    long gfGetNoteCount() const { return 0; }

    long gsAdditionalLine();
    long gsAdditionalNote();
    long gsAdditionalLineAndNote();
    long gsAdditionalLineForBar(long intBlockCount, const std::vector<long>& intBlock,
                                const std::vector<double>& dblBlockEdge);
    long gsAdditionalNoteForBar(long intBlockCount, const std::vector<long>& intBlock,
                                const std::vector<double>& dblBlockEdge);
    long gsAdditionalLineAndNoteForBar(long intBlockCount, const std::vector<long>& intBlock,
                                       const std::vector<double>& dblBlockEdge);

    // Histogram blocks: counts and edges 0..n; block k holds the values v
    // with edge(k - 1) < v <= edge(k); count(0) is the largest count.
    long gfBlockCal(long lngDataCount, const std::vector<double>& dblData, double dblMin, double dblMax,
                    long& lngBarWith, long& intBlockCount, std::vector<long>& intBlock,
                    std::vector<double>& dblBlockEdge) const;
    static long gfGetBarBlockNo(double dblValue, long intBlockCount, const std::vector<double>& dblBlockEdge);
    static double gfGetXPosition(double dblValue, long intBlockNo, long intBlockCount,
                                 const std::vector<double>& dblBlockEdge);
    static double mfGetBlockLeftX(long k, long n);

    // The widened value range of series 1..seriesCount and the read range
    // lines (all but 7 to 9), Y of control charts and X of histograms.
    void msGetDataRange(bool zeroCenter, long seriesCount, double& min, double& max);
    static double mfRoundOutward(double x);

    // Raises vb::Error 91 while no root is set.
    cadapi::OutputDispatcher& output() const;

private:
    void setViewPortForRotate(double& xa, double& ya, double& xb, double& yb, double& xc, double& yc, double& xd,
                              double& yd, double angle);
    void msSetViewPortForNote(double xa, double ya, double xc, double yc);
    void msPlotPolyLine(long count, std::vector<double>& x, std::vector<double>& y, long colour, long width,
                        long style, long mark, short markSize, long firstMark, long lastMark);
    void plotRun(std::vector<double>& x, std::vector<double>& y, long colour, short width, short style, short mark,
                 long firstMark, long lastMark);
    void msPlotBanana(long n, const std::vector<long>& counts, long t);
    void msPlotLegend(long n);
    void frame();
    void baseFontSize(double& width, double& height) const;

    cadapi::OutputRoot* m_root = nullptr;
    std::unique_ptr<clsGraph_Convert> m_convert;
    std::unique_ptr<clsGraph_AXIS> m_axis;
    std::unique_ptr<clsGraph_Note> m_note;
    std::unique_ptr<clsGraph_AddLine> m_addLine;
    std::unique_ptr<clsGraph_DataTable> m_table;
    short m_graphType = 1;
    long m_barWith = 1;
    long m_barColor = 0;
    long m_bananaColor = 0;
    long m_bananaWidth = 3;
    long m_bananaStyle = 0;
    long m_bananaMark = 3;
};

} // namespace caddbref
