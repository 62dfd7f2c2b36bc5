#pragma once

// The additional lines of a chart (limits, in-house limits, maximum, minimum,
// average, four percentage limits), per graph type (0 to 3) and line number
// (0 to 13): horizontal lines across a control chart, vertical lines at the
// value's place in a histogram, each with up to nine marks. A graph type or
// line number outside its range raises vb::Error 9.

#include <vector>

namespace cadapi {
class OutputRoot;
}

namespace caddbref {

class clsGraph;

struct AdditionalLineSetting
{
    bool RangeRead = false;
    bool RangeVisible = false;
    long RangeLineColor = 255;
    short RangeLineStyle = 0;
    short RangeLineWidth = 1;
    short RangeMarkStyle = 0;
    double RangeValue = 0;
    short RangeRate = 0;
};

class clsGraph_AddLine
{
public:
    clsGraph_AddLine();

    void gsClass_Terminate() { m_root = nullptr; }
    void setClsRoot(cadapi::OutputRoot* root) { m_root = root; }
    void setClsGraphRoot(clsGraph* owner) { m_owner = owner; }

    // The record of the owner's current graph type and line Index.
    AdditionalLineSetting& record(short Index);
    const AdditionalLineSetting& record(short Index) const;

    static bool gfYukouHojyoLine(short intLineNo) { return (intLineNo >= 1 && intLineNo <= 7) || gfCheckSubRangeLine(intLineNo); }
    static bool gfCheckDownPos(short intLineNo) { return intLineNo == 2 || intLineNo == 4 || intLineNo == 11 || intLineNo == 13; }
    static bool gfCheckRangeLine(short intLineNo) { return intLineNo >= 1 && intLineNo <= 4; }
    static bool gfCheckSubRangeLine(short intLineNo) { return intLineNo >= 10 && intLineNo <= 13; }

    // Visible, read and effective.
    bool qualifies(short i) const;
    // The value as the chart shows it: rounded to its number format.
    double displayedValue(short i) const;

    void gsAdditionalLine() { msPlotAdditionalLines(0); }
    void gsAdditionalNote() { msPlotAdditionalLines(1); }
    void gsAdditionalLineAndNote() { msPlotAdditionalLines(2); }
    void gsAdditionalLineForBar(long n, const std::vector<long>& blocks, const std::vector<double>& edges)
    {
        msPlotAdditionalLinesForBar(0, n, blocks, edges);
    }
    void gsAdditionalLineAndNoteForBar(long n, const std::vector<long>& blocks, const std::vector<double>& edges)
    {
        msPlotAdditionalLinesForBar(1, n, blocks, edges);
    }
    void gsAdditionalNoteForBar(long n, const std::vector<long>& blocks, const std::vector<double>& edges)
    {
        msPlotAdditionalLinesForBar(2, n, blocks, edges);
    }

private:
    void msPlotAdditionalLines(int mode);
    void msPlotAdditionalLinesForBar(int mode, long n, const std::vector<long>& blocks,
                                     const std::vector<double>& edges);
    void setLineFormat(const AdditionalLineSetting& r);
    void rangeLine(const AdditionalLineSetting& r, double x1, double y1, double x2, double y2);

    cadapi::OutputRoot* m_root = nullptr;
    clsGraph* m_owner = nullptr;
    AdditionalLineSetting m_records[4][14];
};

} // namespace caddbref
