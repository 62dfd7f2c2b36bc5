/*
 * Holds one chart's settings and its data table, and declares the calls that draw it. A caller
 * sets the root, fills the table series by series, adjusts the settings and then calls a drawing
 * method with the corners of its rectangle. The plain setters store their value unchecked, while
 * those of the additional lines go through line(), which checks the index. The drawing methods
 * reach the output through the root pointer.
 */
#pragma once

// The chart of database-reference figures: control charts and frequency
// distributions drawn through the output dispatcher. Only what the
// database reference sets and calls is here.

#include "dbref/clsGraph_DataTable.h"

#include <array>
#include <cstdint>

namespace cadapi {
// A forward declaration is enough because the header stores just a pointer.
class CadRoot;
}

namespace caddbref {

class clsGraph
{
public:
    // The root is borrowed, not owned, so it must stay alive while the chart draws.
    void setClsRoot(cadapi::CadRoot* root) { m_root = root; }
    // Lets go of the root without deleting it and empties the series. Drawing calls made after
    // this find no dispatcher and put out nothing.
    void gsClass_Terminate() { m_root = nullptr; m_table.gsClass_Terminate(); }

    // Hands out the chart's own table, so changes through the reference show in the next drawing.
    // Select a series there before using its per-series members.
    clsGraph_DataTable& clsGraphDataTable() { return m_table; }

    std::int16_t graphType() const { return m_graphType; }
    void setGraphType(std::int16_t v) { m_graphType = v; }
    // The three axis styles share one array: X at 0, Y at 1, Z at 2.
    std::int16_t X_AxisStyle() const { return m_axis[0]; }
    void setX_AxisStyle(std::int16_t v) { m_axis[0] = v; }
    std::int16_t Y_AxisStyle() const { return m_axis[1]; }
    void setY_AxisStyle(std::int16_t v) { m_axis[1] = v; }
    std::int16_t Z_AxisStyle() const { return m_axis[2]; }
    void setZ_AxisStyle(std::int16_t v) { m_axis[2] = v; }
    bool blnX_AxisZeroCenter() const { return m_zeroCenter; }
    void setBlnX_AxisZeroCenter(bool v) { m_zeroCenter = v; }
    std::int32_t SquaresColor() const { return m_squaresColor; }
    void setSquaresColor(std::int32_t v) { m_squaresColor = v; }
    bool SquaresVisible() const { return m_squaresVisible; }
    void setSquaresVisible(bool v) { m_squaresVisible = v; }
    std::int32_t notePos() const { return m_notePos; }
    void setNotePos(std::int32_t v) { m_notePos = v; }
    std::int32_t noteBack() const { return m_noteBack; }
    void setNoteBack(std::int32_t v) { m_noteBack = v; }
    std::int32_t noteValue() const { return m_noteValue; }
    void setNoteValue(std::int32_t v) { m_noteValue = v; }
    std::int16_t noteCount() const { return m_noteCount; }
    void setNoteCount(std::int16_t v) { m_noteCount = v; }
    std::int32_t lngBarWith() const { return m_barWidth; }
    void setLngBarWith(std::int32_t v) { m_barWidth = v; }
    std::int32_t lngBarColor() const { return m_barColor; }
    void setLngBarColor(std::int32_t v) { m_barColor = v; }
    std::int32_t lngBananaColor() const { return m_bananaColor; }
    void setLngBananaColor(std::int32_t v) { m_bananaColor = v; }
    std::int32_t intBananaWidth() const { return m_bananaWidth; }
    void setIntBananaWidth(std::int32_t v) { m_bananaWidth = v; }
    std::int32_t intBananaStyle() const { return m_bananaStyle; }
    void setIntBananaStyle(std::int32_t v) { m_bananaStyle = v; }
    std::int32_t intBananaMark() const { return m_bananaMark; }
    void setIntBananaMark(std::int32_t v) { m_bananaMark = v; }

    // Additional lines 1..13; another index raises the subscript error.
    bool RangeVisible(std::int16_t i) const { return line(i).visible; }
    void setRangeVisible(std::int16_t i, bool v) { line(i).visible = v; }
    bool RangeRead(std::int16_t i) const { return line(i).read; }
    // Independent of the value: setRangeValue does not raise this flag, so a line that should
    // count as read needs both calls.
    void setRangeRead(std::int16_t i, bool v) { line(i).read = v; }
    std::int32_t RangeLineColor(std::int16_t i) const { return line(i).color; }
    void setRangeLineColor(std::int16_t i, std::int32_t v) { line(i).color = v; }
    std::int16_t RangeLineWidth(std::int16_t i) const { return line(i).width; }
    void setRangeLineWidth(std::int16_t i, std::int16_t v) { line(i).width = v; }
    std::int16_t RangeLineStyle(std::int16_t i) const { return line(i).style; }
    void setRangeLineStyle(std::int16_t i, std::int16_t v) { line(i).style = v; }
    std::int16_t RangeMarkStyle(std::int16_t i) const { return line(i).mark; }
    void setRangeMarkStyle(std::int16_t i, std::int16_t v) { line(i).mark = v; }
    std::int16_t RangeRate(std::int16_t i) const { return line(i).rate; }
    void setRangeRate(std::int16_t i, std::int16_t v) { line(i).rate = v; }
    double RangeValue(std::int16_t i) const { return line(i).value; }
    void setRangeValue(std::int16_t i, double v) { line(i).value = v; }

    // Stores the bounds in the order xMin, yMin, xMax, yMax without comparing them.
    void gsSetGraphWindow(double xMin, double yMin, double xMax, double yMax);
    // Counts the additional lines that are both visible and read; either flag alone is not enough.
    std::int32_t gfGetNoteCountForCalLine() const;
    // Answers 0 whether or not anything was drawn, so the result does not tell an empty chart from
    // a full one. A row end below the start leaves just the frame.
    std::int32_t gfX_ManagementGraph(std::int16_t intType, std::int16_t intMatrixSize, std::int32_t lngPlotMaxCount,
                                     std::int32_t lngRowStart, std::int32_t lngRowEnd, double xa, double ya, double xb,
                                     double yb, double xc, double yc, double xd, double yd, double angle);
    std::int32_t gfFrequencyDistributionGraph(std::int16_t intType, std::int16_t intMatrixSize, double xa, double ya,
                                              double xb, double yb, double xc, double yc, double xd, double yd,
                                              bool blnBanana, double angle);
    // Draws the bare frame for a chart without data, from two opposite corners.
    void gsNoGraph(double xa, double ya, double xc, double yc);

private:
    // A new line is hidden and unread, so it stays out of the note count until both flags are set.
    struct Line
    {
        bool visible = false, read = false;
        std::int32_t color = 0;
        std::int16_t width = 1, style = 0, mark = 0, rate = 0;
        double value = 0;
    };
    // Every access by line number from outside comes through here, which keeps the index check in
    // one place. The reference points into m_lines, so setters change the stored line directly.
    Line& line(std::int16_t i);
    const Line& line(std::int16_t i) const;
    void frame(double xa, double ya, double xc, double yc);

    // Null until setClsRoot is called; the drawing code tests it before use.
    cadapi::CadRoot* m_root = nullptr;
    // Held by value, so the series live and die with the chart.
    clsGraph_DataTable m_table;
    std::int16_t m_graphType = 1;
    std::array<std::int16_t, 3> m_axis{};
    bool m_zeroCenter = false, m_squaresVisible = true;
    std::int32_t m_squaresColor = 0, m_notePos = 0, m_noteBack = 0, m_noteValue = 0;
    std::int16_t m_noteCount = 0;
    std::int32_t m_barWidth = 1, m_barColor = 0, m_bananaColor = 0, m_bananaWidth = 3, m_bananaStyle = 0,
                 m_bananaMark = 3;
    // Fourteen elements let line numbers 1 to 13 index directly; element 0 stays unused.
    std::array<Line, 14> m_lines{};
    // Until gsSetGraphWindow is called, the window runs from 0 to 10 in x and 0 to 100 in y.
    std::array<double, 4> m_window{0, 0, 10, 100};
};

} // namespace caddbref
