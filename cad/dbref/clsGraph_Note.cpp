/*
 * Measures, places and draws the note block and the notes at the additional lines. For the block,
 * gfPlotNote gathers the entries, finds its size and corner, draws the background and lets
 * mfPlotNoteEntries draw the rows; that same method first serves as a measuring pass where the
 * width depends on the names. For the line notes, the Poly and Bar methods build a text box and
 * let msPlaceNoteBox move it off earlier ones. Those boxes stay in m_buffer until
 * gsNoteHiddenBufClear is called. The owner must be set before measuring or drawing.
 */
#include "dbref/clsGraph_Note.h"

#include "api/OutputDispatcher.h"
#include "dbref/GraphStatus.h"
#include "dbref/clsGraph.h"
#include "vb/Format.h"
#include "vb/Strings.h"

#include <cmath>

namespace caddbref {

namespace {

constexpr long kWhite = 0xFFFFFF;
// Lies far below a real right edge, so std::max replaces it with the first shown entry; gfPlotNote
// can then test for it by equality.
constexpr double kNoEntry = -1e32;

} // namespace

// Looked up again at each access, so a change of the owner's graph type switches the whole group
// of settings. Without an owner, slot 0 is used.
clsGraph_Note::Slot& clsGraph_Note::slot()
{
    return m_slots[m_owner ? m_owner->typeSlot() : 0];
}

const clsGraph_Note::Slot& clsGraph_Note::slot() const
{
    return const_cast<clsGraph_Note*>(this)->slot();
}

std::string clsGraph_Note::noteText(short line, short rate)
{
    static const char* const names[] = {"",       "規格値上限", "規格値下限", "社内値上限", "社内値下限",
                                        "最大値", "最小値",     "平均値",     "最多値",     "最少値"};
    if (line >= 1 && line <= 9)
        return names[line];
    if (line == 10 || line == 12)
        return "規格値上限" + std::to_string(rate) + "%";
    if (line == 11 || line == 13)
        return "規格値下限" + std::to_string(rate) + "%";
    return {};
}

// At these positions the block spans the view's width and fills row by row; elsewhere the entries
// are stacked in one column.
bool clsGraph_Note::columnLayout() const
{
    const long pos = notePos();
    return pos == 4 || pos == 5 || pos == 10;
}

double clsGraph_Note::charHeight() const
{
    return m_owner->gfGetFontHeightPerWindow();
}

// Allows about 12 character heights per column: a window 100 wide with height 2 gives 100 / 24,
// rounded to 4 columns. The result is at least 1 because callers divide by it.
long clsGraph_Note::noteClms() const
{
    if (!columnLayout())
        return 1;
    const double unit = 12 * charHeight();
    if (unit == 0)
        return 1;
    const clsGraph_Convert& c = m_owner->clsGraphConvert();
    const double width = c.gfWVConvertX(c.dblWindowXmax()) - c.gfWVConvertX(c.dblWindowXmin());
    return std::max(1L, long(roundHalfEven(width / unit)));
}

double clsGraph_Note::noteWidth() const
{
    if (columnLayout()) {
        const clsGraph_Convert& c = m_owner->clsGraphConvert();
        return c.dblViewXmax() - c.dblViewXmin();
    }
    return 12 * charHeight();
}

// Columns round the rows up: 7 entries in 3 columns need (7 + 2) / 3 = 3 rows, so the height is
// 3.5 * 1.5 = 5.25 character heights. Stacked, the same 7 entries take 8, one of them spare.
double clsGraph_Note::noteHeight() const
{
    const double ch = charHeight();
    const long count = noteCount();
    if (columnLayout()) {
        const long clms = noteClms();
        const long rows = std::max(1L, (count + clms - 1) / clms);
        return (double(rows) + 0.5) * 1.5 * ch;
    }
    return double(count + 1) * ch;
}

// Uses the same three conditions as gfPlotNote does when it appends lines, so the count matches
// what is added there. Keep the two in step.
long clsGraph_Note::gfGetNoteCountForCalLine() const
{
    const clsGraph_AddLine& lines = m_owner->clsGraphAddLine();
    long n = 0;
    for (short i = 1; i <= 13; ++i) {
        const AdditionalLineSetting& r = lines.record(i);
        if (r.RangeVisible && r.RangeRead && !noteText(i, r.RangeRate).empty())
            ++n;
    }
    return n;
}

// Extra distance by which gfPlotNote lowers a block at position 5 for graph type 2.
double clsGraph_Note::gfGetNoteBottomLengthForBar() const
{
    return 2.2 * m_owner->gfGetFontHeightPerWindow();
}

// Clearing the flag is enough, since msPlaceNoteBox skips unused boxes without reading their
// coordinates.
void clsGraph_Note::gsNoteHiddenBufClear()
{
    for (PlacedNoteBox& b : m_buffer)
        b.Used = false;
}

// Converts the corners in place, so the caller's arrays hold drawing units afterwards.
// Corners::Drawing skips the conversion for corners that were already turned.
void clsGraph_Note::text(const std::string& s, short code, double (&x)[4], double (&y)[4], Corners corners)
{
    const clsGraph_Convert& c = m_owner->clsGraphConvert();
    for (int k = 0; k < 4 && corners != Corners::Drawing; ++k) {
        if (corners == Corners::Window)
            c.gsSetCoordinate(x[k], y[k]);
        else
            c.gsSetCoordinateByWorld(x[k], y[k]);
    }
    cadapi::OutputDispatcher& out = m_owner->output();
    out.gsSetFontColor(0);
    out.gsSetFontName("ＭＳ 明朝");
    out.gsText(s, code, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
}

// Element 0 of each array is a placeholder and entries count from 1. The arrays are both input and
// output: the additional lines are appended to them even when no block is drawn.
void clsGraph_Note::gfPlotNote(short intNoteCount, std::vector<std::string>& astrItemName,
                               std::vector<long>& lngLineColor, std::vector<short>& intLineWidth,
                               std::vector<short>& intLineStyle, std::vector<short>& intMarkStyle)
{
    // A count of 3 needs four elements, 0 to 3; a negative count is treated as 0.
    const std::size_t callerCount = std::size_t(std::max<short>(intNoteCount, 0)) + 1;
    for (std::size_t n : {astrItemName.size(), lngLineColor.size(), intLineWidth.size(), intLineStyle.size(),
                          intMarkStyle.size()})
        if (n < callerCount)
            throw vb::Error(vb::ErrSubscript);

    std::vector<Entry> entries;
    for (std::size_t k = 0; k < callerCount; ++k)
        entries.push_back({astrItemName[k], lngLineColor[k], intLineWidth[k], intLineStyle[k], intMarkStyle[k]});
    const clsGraph_AddLine& lines = m_owner->clsGraphAddLine();
    for (short i = 1; i <= 13; ++i) {
        const AdditionalLineSetting& r = lines.record(i);
        const std::string name = noteText(i, r.RangeRate);
        if (r.RangeVisible && r.RangeRead && !name.empty())
            entries.push_back({name, r.RangeLineColor, r.RangeLineWidth, r.RangeLineStyle, r.RangeMarkStyle});
    }
    // The caller's format arrays end up holding the whole list.
    astrItemName.resize(entries.size());
    // Each array takes the length of the full list, so one that arrived longer is cut and surplus
    // elements after the caller's count are overwritten below.
    lngLineColor.resize(entries.size());
    intLineWidth.resize(entries.size());
    intLineStyle.resize(entries.size());
    intMarkStyle.resize(entries.size());
    for (std::size_t k = callerCount; k < entries.size(); ++k) {
        astrItemName[k] = entries[k].name;
        lngLineColor[k] = entries[k].colour;
        intLineWidth[k] = entries[k].width;
        intLineStyle[k] = entries[k].style;
        intMarkStyle[k] = entries[k].mark;
    }

    const long pos = notePos();
    // Position 7 writes the names at the lines instead of in a block. The return comes after the
    // arrays are filled, so the caller still gets the whole list.
    if (pos == 7)
        return;
    // Entries 1 to noteCount() are read later, so six elements (0 to 5) allow a count of at most
    // 5. This count is the stored setting, not intNoteCount.
    if (noteCount() >= long(entries.size()))
        throw vb::Error(vb::ErrSubscript);
    const double h = noteHeight();
    // Set before measuring, because mfPlotNoteEntries derives its left insets from the column
    // width.
    m_columnWidth = noteWidth();
    double w = 0;
    if (columnLayout()) {
        const clsGraph_Convert& c = m_owner->clsGraphConvert();
        w = c.dblViewXmax() - c.dblViewXmin();
    } else if (pos == 8 || pos == 9 || noteCount() < 1) {
        w = noteWidth();
    } else {
        // Measured with the left edge at 0, so the right edge it answers is the width itself.
        w = mfPlotNoteEntries(entries, 0, h, false);
        // No entry is shown: the block keeps the width of an empty one.
        if (w == kNoEntry)
            w = noteWidth();
    }
    // Replaces the provisional width before drawing. A stacked block has one column, so its column
    // is the full block width.
    m_columnWidth = w / double(noteClms());

    const clsGraph_Convert& c = m_owner->clsGraphConvert();
    const double vx1 = c.dblViewXmin(), vy1 = c.dblViewYmin(), vx2 = c.dblViewXmax(), vy2 = c.dblViewYmax();
    double left = 0, bottom = 0;
    // Positions 0 to 3 are the corners inside the view, 4 and 10 lie beyond its Ymax edge, 5
    // beyond Ymin, 8 and 9 beside it. Other values draw nothing.
    switch (pos) {
    case 0: left = vx2 - w, bottom = vy1; break;
    case 1: left = vx2 - w, bottom = vy2 - h; break;
    case 2: left = vx1, bottom = vy1; break;
    case 3: left = vx1, bottom = vy2 - h; break;
    case 4:
    case 10: left = vx1, bottom = vy2; break;
    case 5:
        left = vx1, bottom = vy1 - h;
        if (m_owner->graphType() == 2)
            bottom -= gfGetNoteBottomLengthForBar();
        break;
    case 8: left = vx1 - w, bottom = vy2 - h; break;
    case 9: left = vx2, bottom = vy2 - h; break;
    default: return;
    }

    // Blocks beside the view get no frame or background. Elsewhere the point arrays start at index
    // 1, and the fifth point repeats the first to close the outline.
    if (pos != 8 && pos != 9) {
        std::vector<double> x = {0, left, left + w, left + w, left, left};
        std::vector<double> y = {0, bottom, bottom, bottom + h, bottom + h, bottom};
        for (int k = 1; k <= 5; ++k)
            c.gsSetCoordinateByWorld(x[std::size_t(k)], y[std::size_t(k)]);
        cadapi::OutputDispatcher& out = m_owner->output();
        out.gsSetLineColor(0);
        out.gsSetLineStyle(0);
        out.gsSetLineWidth(1);
        // A noteBack of -1 draws the outline alone; other values fill the block with white. This
        // comes before the entries so that the fill does not cover them.
        if (noteBack() == -1) {
            out.gsPolygon(5, x, y);
        } else {
            out.gsSetPaintForeColor(kWhite);
            out.gsSetPaintStyle(1);
            out.gsFillPolygon(5, x, y);
        }
    }
    mfPlotNoteEntries(entries, left, bottom + h, true);
}

// The measuring and drawing passes share this layout, so width and drawn positions come from the
// same steps. Relies on m_columnWidth being set by gfPlotNote.
double clsGraph_Note::mfPlotNoteEntries(const std::vector<Entry>& entries, double left, double top, bool draw)
{
    const double c = m_columnWidth;
    const double ch = charHeight();
    const bool columns = columnLayout();
    const long clms = noteClms();
    const long count = noteCount();
    const double r = roundHalfEven(ch);
    // Stacked, the height divided by count + 1 comes back to one character height. The first row
    // sits one step below the top and the last one step above the bottom.
    const double rowStep = columns ? 1.5 * r : noteHeight() / double(count + 1);
    double x1 = left + 0.1 * c, x2 = left + 0.2 * c;
    double y = columns ? top - r : top - rowStep;
    double right = kNoEntry;
    long column = 0;
    for (long k = 1; k <= count; ++k) {
        const Entry& e = entries.at(std::size_t(k));
        // A negative colour hides the entry. Skipping before the position advances lets the next
        // entry take its place without a gap.
        if (e.colour < 0)
            continue;
        if (draw) {
            cadapi::OutputDispatcher& out = m_owner->output();
            out.gsSetLineColor(e.colour);
            out.gsSetLineStyle(e.style);
            out.gsSetLineWidth(e.width);
        }
        right = std::max(right, mfPlotNoteEntry(e, x1, x2, y, draw));
        if (columns) {
            x1 += c;
            x2 += c;
            // The row is full: go down one step and back to the first column's insets.
            if (++column == clms) {
                column = 0;
                y -= rowStep;
                x1 = left + 0.1 * c;
                x2 = left + 0.2 * c;
            }
        } else {
            y -= rowStep;
        }
    }
    return right;
}

// Reserves two character heights per character of the trimmed name: with height 2, x2 at 4 and 5
// characters, the sample line ends at 6 and the right edge is 26. Measuring returns before any
// output call.
double clsGraph_Note::mfPlotNoteEntry(const Entry& e, double x1, double x2, double y, bool draw)
{
    const double ch = charHeight();
    const std::string name = vb::Trim(e.name);
    const double chars = double(vb::Len(name));
    const double end = x2 + ch;
    const double right = end + 2 * chars * ch;
    if (!draw)
        return right;
    const clsGraph_Convert& c = m_owner->clsGraphConvert();
    cadapi::OutputDispatcher& out = m_owner->output();
    double lx1 = x1, ly1 = y, lx2 = end, ly2 = y;
    c.gsSetCoordinateByWorld(lx1, ly1);
    c.gsSetCoordinateByWorld(lx2, ly2);
    out.gsLine(lx1, ly1, lx2, ly2);
    // A mark of 0 or less means none; otherwise it sits in the middle of the sample line and turns
    // with the chart.
    if (e.mark >= 1) {
        double mx = (x1 + end) / 2, my = y;
        c.gsSetCoordinateByWorld(mx, my);
        out.gsMarker(e.mark, 2, mx, my, c.dblRotateAngle());
    }
    const double tl = end + ch, tr = end + ch + 2 * chars * ch;
    double x[4] = {tl, tr, tr, tl};
    double yy[4] = {y - ch / 2, y - ch / 2, y + ch / 2, y + ch / 2};
    text(name, -101, x, yy, Corners::Upright);
    return right;
}

// Positions 7 and 10 ask for the name, noteValue 1 for the value; with both, a wide space
// separates them. Without either, no box is placed.
void clsGraph_Note::gsPlotNoteAndValueForPoly(short intIndex, double dblValue)
{
    const long pos = notePos();
    const bool names = pos == 7 || pos == 10;
    const bool values = noteValue() == 1;
    if (!names && !values)
        return;
    const AdditionalLineSetting& r = m_owner->clsGraphAddLine().record(intIndex);
    std::string s;
    if (names)
        s = vb::Trim(noteText(intIndex, r.RangeRate)) + "　";
    if (values)
        s += vb::Format(vb::Variant(dblValue), m_owner->gfGetNumFormatByValue(intIndex, dblValue));
    if (s.empty())
        return;
    double cw = 0, hw = 0;
    m_owner->gsGetFontgsGetFontSizePerWindow(cw, hw);
    const clsGraph_Convert& c = m_owner->clsGraphConvert();
    double x1 = c.dblWindowXmin() + cw;
    // A note for a line that gfCheckDownPos picks hangs below it: at value 50 with height 4 it
    // covers 46 to 50, otherwise 50 to 54.
    double y1 = clsGraph_AddLine::gfCheckDownPos(intIndex) ? dblValue - hw : dblValue;
    double x2 = x1 + 0.7 * double(vb::Len(s)) * cw;
    double y2 = y1 + hw;
    // Moves the corners through its references, so the arrays for text() must be built after it.
    msPlaceNoteBox(intIndex, x1, y1, x2, y2, false);
    double x[4] = {x1, x2, x2, x1};
    double y[4] = {y1, y1, y2, y2};
    text(s, -1, x, y, Corners::Window);
}

// The name is written vertically near the top of the line and goes through the placement buffer;
// the value is centred across the line and does not.
void clsGraph_Note::gsPlotNoteAndValueForBar(short intIndex, double dblXin, double dblValue)
{
    const clsGraph_Convert& c = m_owner->clsGraphConvert();
    const double ch = charHeight();
    // The notes are laid out upright in drawing units and turned with the
    // chart, so they stay at their line in a turned histogram too.
    if (notePos() == 7) {
        const AdditionalLineSetting& r = m_owner->clsGraphAddLine().record(intIndex);
        const std::string name = vb::Trim(noteText(intIndex, r.RangeRate));
        if (!name.empty()) {
            double x = c.gfWVConvertX(dblXin);
            // Puts the name on the left of the line instead of the right.
            if (clsGraph_AddLine::gfCheckDownPos(intIndex))
                x -= ch;
            // Names start 4 character heights below the window's top, or 12 for sub-range lines,
            // which keeps the two groups on different levels.
            double top = c.gfWVConvertY(c.dblWindowYmax()) - 4 * ch;
            if (clsGraph_AddLine::gfCheckSubRangeLine(intIndex))
                top -= 8 * ch;
            // y1 is the upper end here and y2 the lower, one character height per character;
            // msPlaceNoteBox relies on that order for bars.
            double x1 = x, y1 = top, x2 = x + ch, y2 = top - double(vb::Len(name)) * ch;
            msPlaceNoteBox(intIndex, x1, y1, x2, y2, true);
            double xs[4] = {x1, x1, x2, x2};
            double ys[4] = {y1, y2, y2, y1};
            text(name, -1, xs, ys, Corners::Upright);
        }
    }
    if (noteValue() == 1) {
        const std::string s =
            vb::Format(vb::Variant(dblValue), m_owner->gfGetNumFormatByValue(intIndex, dblValue));
        const double k = roundHalfEven(ch);
        const double cx = c.gfWVConvertX(dblXin), cy = c.gfWVConvertY(c.dblWindowYmax()) - k;
        // Allows half a character height per character: 6 characters at height 4 give a half width
        // of 6, so 12 in all.
        const double half = double(vb::Len(s)) * k / 4;
        double xs[4] = {cx - half, cx + half, cx + half, cx - half};
        double ys[4] = {cy - k / 2, cy - k / 2, cy + k / 2, cy + k / 2};
        cadapi::OutputDispatcher& out = m_owner->output();
        if (noteBack() != -1) {
            out.gsSetPaintStyle(1);
            out.gsSetLineColor(kWhite);
            out.gsSetPaintForeColor(kWhite);
            out.gsSetPaintBackColor(kWhite);
        }
        // Converted here rather than in text(), because the white background needs the same turned
        // corners.
        for (int j = 0; j < 4; ++j)
            c.gsSetCoordinateByWorld(xs[j], ys[j]);
        if (noteBack() != -1) {
            // Two opposite corners describe the box only while it is upright; once turned, it is
            // filled as a closed polygon of five points.
            if (std::fabs(c.dblRotateAngle()) < 0.1) {
                out.gsFillBox(xs[0], ys[0], xs[2], ys[2]);
            } else {
                std::vector<double> px = {0, xs[0], xs[1], xs[2], xs[3], xs[0]};
                std::vector<double> py = {0, ys[0], ys[1], ys[2], ys[3], ys[0]};
                out.gsFillPolygon(5, px, py);
            }
        }
        text(s, -4, xs, ys, Corners::Drawing);
    }
}

// Goes once through the boxes in index order and moves the new one when it overlaps: to the right
// for poly notes, downwards for bar notes. A box left from an earlier drawing of the same line
// counts too, so clear the buffer before drawing again.
void clsGraph_Note::msPlaceNoteBox(short i, double& x1, double& y1, double& x2, double& y2, bool bar)
{
    double cw = 0, hw = 0;
    m_owner->gsGetFontgsGetFontSizePerWindow(cw, hw);
    for (int k = 1; k <= 13; ++k) {
        const PlacedNoteBox& r = m_buffer[k];
        if (!r.Used || !mfNoteBoxOverlaps(r, x1, y1, x2, y2))
            continue;
        // With a placed box ending at 30 and character width 2, a note from 10 to 25 moves to 32
        // to 47, keeping its width.
        if (!bar) {
            const double width = x2 - x1;
            x1 = r.Xmax + cw;
            x2 = x1 + width;
        } else {
            // With a placed box whose Ymin is 60 and a height hw of 2, a note from 80 down to 70
            // moves to 40 down to 30. The test below prevents a move upwards.
            const double t = r.Ymin - 10 * hw;
            if (t < y1) {
                const double height = y1 - y2;
                y1 = t;
                y2 = t - height;
            }
        }
    }
    if (i < 0 || i > 13)
        throw vb::Error(vb::ErrSubscript);
    // Ordered by min and max because bar notes arrive with y1 above y2, while the overlap test
    // needs Xmin below Xmax and Ymin below Ymax.
    m_buffer[i] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), true};
}

// Tests sample points rather than edges: nine along each centre line of the new box, then its
// corners widened by a fifth of a character height. The comparisons are strict, so a point exactly
// on the placed box's edge does not count.
bool clsGraph_Note::mfNoteBoxOverlaps(const PlacedNoteBox& r, double x1, double y1, double x2, double y2) const
{
    auto inside = [&](double x, double y) { return r.Xmin < x && x < r.Xmax && r.Ymin < y && y < r.Ymax; };
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    for (int k = 1; k <= 9; ++k) {
        if (inside(x1 + (x2 - x1) * k / 10, my))
            return true;
        if (inside(mx, y1 + (y2 - y1) * k / 10))
            return true;
    }
    const double d = charHeight() / 5;
    const double l = std::min(x1, x2) - d, rr = std::max(x1, x2) + d;
    const double b = std::min(y1, y2) - d, t = std::max(y1, y2) + d;
    return inside(l, b) || inside(rr, b) || inside(rr, t) || inside(l, t);
}

} // namespace caddbref
