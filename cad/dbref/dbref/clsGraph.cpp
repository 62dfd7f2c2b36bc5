/*
 * Draws the chart frame and, for control charts, one polyline per series from the data table.
 * gfX_ManagementGraph first finds a value range common to the series, then scales rows and values
 * into the given rectangle. Output goes through the root's dispatcher; without one, nothing is
 * drawn.
 */
#include "dbref/clsGraph.h"

#include "api/CadRoot.h"
#include "api/OutputDispatcher.h"
#include "vb/Error.h"

#include <algorithm>

namespace caddbref {

namespace {
// Values at or below this mark are left out of both the range and the lines.
constexpr double kMissing = -999999999.0;
}

clsGraph::Line& clsGraph::line(std::int16_t i)
{
    if (i < 1 || i > 13)
        throw vb::Error(9, "clsGraph", "Subscript out of range");
    return m_lines[static_cast<std::size_t>(i)];
}

const clsGraph::Line& clsGraph::line(std::int16_t i) const { return const_cast<clsGraph*>(this)->line(i); }

void clsGraph::gsSetGraphWindow(double xMin, double yMin, double xMax, double yMax)
{
    m_window = {xMin, yMin, xMax, yMax};
}

std::int32_t clsGraph::gfGetNoteCountForCalLine() const
{
    std::int32_t n = 0;
    for (std::int16_t i = 1; i <= 13; ++i)
        if (m_lines[static_cast<std::size_t>(i)].visible && m_lines[static_cast<std::size_t>(i)].read)
            ++n;
    return n;
}

// Skips a rectangle whose two corners coincide; one with just a width or a height is still drawn.
void clsGraph::frame(double xa, double ya, double xc, double yc)
{
    cadapi::OutputDispatcher* out = m_root ? m_root->clsOutput() : nullptr;
    if (out && (xa != xc || ya != yc))
        out->gsBox(xa, ya, xc, yc);
}

void clsGraph::gsNoGraph(double xa, double ya, double xc, double yc) { frame(xa, ya, xc, yc); }

// (xa, ya) and (xc, yc) are opposite corners, and both end rows are included.
std::int32_t clsGraph::gfX_ManagementGraph(std::int16_t, std::int16_t intMatrixSize, std::int32_t,
                                           std::int32_t lngRowStart, std::int32_t lngRowEnd, double xa, double ya,
                                           double, double, double xc, double yc, double, double, double)
{
    frame(xa, ya, xc, yc);
    cadapi::OutputDispatcher* out = m_root ? m_root->clsOutput() : nullptr;
    if (!out || lngRowEnd < lngRowStart)
        return 0;
    // Starts inverted, so lo stays above hi when no value is found.
    double lo = 1e300, hi = -1e300;
    for (std::int32_t s = 1; s <= std::min<std::int32_t>(intMatrixSize, m_table.lngTableSize()); ++s)
        for (double v : m_table.series(s).dblData)
            if (v > kMissing)
                lo = std::min(lo, v), hi = std::max(hi, v);
    if (lo > hi)
        return 0;
    // Equal values would divide by zero below; a flat 5 gets the range 5 to 6.
    if (hi == lo)
        hi = lo + 1;
    // At least 1, so a single row does not divide by zero either.
    const double span = std::max<std::int32_t>(1, lngRowEnd - lngRowStart);
    for (std::int32_t s = 1; s <= std::min<std::int32_t>(intMatrixSize, m_table.lngTableSize()); ++s) {
        const auto& series = m_table.series(s);
        // Element 0 is a placeholder: points start at 1 and the count passed on is size - 1.
        std::vector<double> X{0}, Y{0};
        for (std::int32_t r = lngRowStart; r <= lngRowEnd; ++r) {
            if (r < 0 || static_cast<std::size_t>(r) >= series.dblData.size())
                continue;
            const double v = series.dblData[static_cast<std::size_t>(r)];
            if (v <= kMissing)
                continue;
            // For rows 1 to 5 across 0 to 100, row 3 lands at 50. Missing rows add no point, so
            // the line joins their neighbours.
            X.push_back(xa + (xc - xa) * (r - lngRowStart) / span);
            Y.push_back(ya + (yc - ya) * (v - lo) / (hi - lo));
        }
        // More than two elements means at least two real points.
        if (X.size() > 2)
            out->gsPolyLine(static_cast<long>(X.size() - 1), X, Y);
    }
    return 0;
}

std::int32_t clsGraph::gfFrequencyDistributionGraph(std::int16_t, std::int16_t, double xa, double ya, double,
                                                    double, double xc, double yc, double, double, bool, double)
{
    frame(xa, ya, xc, yc);
    return 0;
}

} // namespace caddbref
