/*
 * Keeps the settings of a chart's additional lines and draws those that qualify, with marks and
 * notes. A control chart gets each line at its displayed value across the full width; a histogram
 * first turns the value into a block and an X position, then draws over the full height. Both
 * paths share the qualifying test, the line format and the drawing of line and marks, and hand
 * their notes to the owner's note block. The owner must be set before anything is drawn.
 */
#include "dbref/clsGraph_AddLine.h"

#include "api/OutputDispatcher.h"
#include "dbref/GraphStatus.h"
#include "dbref/clsGraph.h"
#include "vb/Conversions.h"
#include "vb/Format.h"

namespace caddbref {

clsGraph_AddLine::clsGraph_AddLine()
{
    // Line 0 is never drawn and starts with every field zero.
    for (auto& type : m_records)
        type[0] = AdditionalLineSetting{false, false, 0, 0, 0, 0, 0, 0};
}

AdditionalLineSetting& clsGraph_AddLine::record(short Index)
{
    const std::size_t t = m_owner ? m_owner->typeSlot() : 0;
    if (Index < 0 || Index > 13)
        throw vb::Error(vb::ErrSubscript);
    // The reference stays with the slot of the graph type current at this call; after a change of
    // type the record must be fetched again.
    return m_records[t][Index];
}

const AdditionalLineSetting& clsGraph_AddLine::record(short Index) const
{
    return const_cast<clsGraph_AddLine*>(this)->record(Index);
}

bool clsGraph_AddLine::qualifies(short i) const
{
    const AdditionalLineSetting& r = record(i);
    return r.RangeVisible && r.RangeRead && gfYukouHojyoLine(i);
}

double clsGraph_AddLine::displayedValue(short i) const
{
    const double v = record(i).RangeValue;
    // Formatting and reading back puts the line where its printed number says: with a two-decimal
    // format, 1.234 is drawn at 1.23.
    return vb::Val(vb::Format(vb::Variant(v), m_owner->gfGetNumFormatByValue(i, v)));
}

void clsGraph_AddLine::setLineFormat(const AdditionalLineSetting& r)
{
    cadapi::OutputDispatcher& out = m_owner->output();
    out.gsSetLineColor(r.RangeLineColor);
    out.gsSetLineStyle(r.RangeLineStyle);
    out.gsSetLineWidth(r.RangeLineWidth);
}

// The line between two window points; its marks at 10 % to 90 % of it,
// along the line also when the chart is turned.
void clsGraph_AddLine::rangeLine(const AdditionalLineSetting& r, double x1, double y1, double x2, double y2)
{
    const clsGraph_Convert& c = m_owner->clsGraphConvert();
    c.gsSetCoordinate(x1, y1);
    c.gsSetCoordinate(x2, y2);
    cadapi::OutputDispatcher& out = m_owner->output();
    out.gsLine(x1, y1, x2, y2);
    if (r.RangeMarkStyle < 1)
        return;
    const double angle = c.dblRotateAngle();
    // The ends are already in drawing units here, so equal parts between them follow a turned
    // line. A line from x = 0 to 200 gets marks at 20, 40 and so on to 180, none at its ends.
    const double dx = (x2 - x1) / 10, dy = (y2 - y1) / 10;
    for (int k = 1; k <= 9; ++k)
        out.gsMarker(r.RangeMarkStyle, r.RangeLineWidth, x1 + k * dx, y1 + k * dy, angle);
}

void clsGraph_AddLine::msPlotAdditionalLines(int mode)
{
    const clsGraph_Convert& c = m_owner->clsGraphConvert();
    if (mode == 0 || mode == 2) {
        for (short i = 1; i <= 13; ++i) {
            if (!qualifies(i))
                continue;
            const AdditionalLineSetting& r = record(i);
            setLineFormat(r);
            const double y = displayedValue(i);
            rangeLine(r, c.dblWindowXmin(), y, c.dblWindowXmax(), y);
        }
    }
    if (mode == 1 || mode == 2) {
        clsGraph_Note& note = m_owner->clsGraphNote();
        // The buffer is emptied before the notes are placed, even when no line qualifies; drawing
        // lines alone leaves it as it was.
        note.gsNoteHiddenBufClear();
        for (short i = 1; i <= 13; ++i)
            if (qualifies(i))
                note.gsPlotNoteAndValueForPoly(i, record(i).RangeValue);
    }
}

void clsGraph_AddLine::msPlotAdditionalLinesForBar(int mode, long n, const std::vector<long>& blocks,
                                                   const std::vector<double>& edges)
{
    (void)blocks;
    const clsGraph_Convert& c = m_owner->clsGraphConvert();
    clsGraph_Note& note = m_owner->clsGraphNote();
    note.gsNoteHiddenBufClear();
    for (short i = 1; i <= 13; ++i) {
        if (!qualifies(i))
            continue;
        const AdditionalLineSetting& r = record(i);
        setLineFormat(r);
        // The block is looked up with the unrounded value, while the note shows the rounded one. A
        // value without a block, answered by 0 or less, gets neither line nor note.
        const long b = clsGraph::gfGetBarBlockNo(r.RangeValue, n, edges);
        if (b <= 0)
            continue;
        const double x = clsGraph::gfGetXPosition(r.RangeValue, b, n, edges);
        rangeLine(r, x, c.dblWindowYmin(), x, c.dblWindowYmax());
        if (mode == 1 || mode == 2)
            note.gsPlotNoteAndValueForBar(i, x, displayedValue(i));
    }
}

} // namespace caddbref
