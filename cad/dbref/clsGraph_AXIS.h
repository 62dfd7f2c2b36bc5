#pragma once

// The axes of a chart: per graph type (0 to 3) the axis styles and the look
// of the squares, and the drawing of the grid lines, the axis labels and the
// percentage lines of histograms. A graph type outside 0 to 3 raises
// vb::Error 9 on every per-type member.

#include <string>

namespace cadapi {
class OutputRoot;
}

namespace caddbref {

class clsGraph;

class clsGraph_AXIS
{
public:
    void gsClass_Terminate() { m_root = nullptr; }
    void setClsRoot(cadapi::OutputRoot* root) { m_root = root; }
    void setClsGraphRoot(clsGraph* owner) { m_owner = owner; }

    short X_AxisStyle() const { return slot().xStyle; }
    void setX_AxisStyle(short v) { slot().xStyle = v; }
    short Y_AxisStyle() const { return slot().yStyle; }
    void setY_AxisStyle(short v) { slot().yStyle = v; }
    short Z_AxisStyle() const { return slot().zStyle; }
    void setZ_AxisStyle(short v) { slot().zStyle = v; }
    bool blnX_AxisZeroCenter() const { return m_zeroCenter; }
    void setBlnX_AxisZeroCenter(bool v) { m_zeroCenter = v; }
    long SquaresColor() const { return slot().squaresColor; }
    void setSquaresColor(long v) { slot().squaresColor = v; }
    bool SquaresVisible() const { return slot().squaresVisible; }
    void setSquaresVisible(bool v) { slot().squaresVisible = v; }

    // Grid lines and labels of the chart window. intXAxisType 1 labels the X
    // lines with i x mlngBarWith + dblCenter rounded down; intStepType 1 puts
    // one X line on every window unit.
    void gsPlotSquares(short intXAxisType, short intStepType, double dblCenter, double mlngBarWith,
                       bool blnYNumber);
    void gsPlotPercentageSquares(short intXAxisType, short intStepType, double dblCenter, double mlngBarWith,
                                 bool blnYNumber, bool blnPercentage);

    // Step of the grid lines over a window range: style 1 the fine step,
    // others at most 30 lines. Never 0.
    static double mfGetGridStep(short style, double range);
    static double mfGetFineGridStep(double range);

private:
    struct Slot
    {
        short xStyle = 0, yStyle = 0, zStyle = 0;
        long squaresColor = 0x00FF00;
        bool squaresVisible = true;
    };
    enum class LabelSide { Centre, Left, Right };

    Slot& slot();
    const Slot& slot() const;
    void line(double x1, double y1, double x2, double y2);
    void label(const std::string& text, double x, double y, LabelSide side, bool checkBottom);

    cadapi::OutputRoot* m_root = nullptr;
    clsGraph* m_owner = nullptr;
    Slot m_slots[4];
    bool m_zeroCenter = false;
};

} // namespace caddbref
