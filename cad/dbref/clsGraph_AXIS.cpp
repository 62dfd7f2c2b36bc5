/*
 * Draws a chart's grid lines, axis labels and percentage lines in window units, passing each point
 * through the owner's converter before it reaches the output dispatcher. The window's extent gives
 * a step, whole multiples of that step give the lines, and a line's index decides its width and
 * whether it is labelled. The axis styles and the look of the squares come from the settings slot
 * of the owner's current graph type, so the owner, its root and its window must be set before
 * drawing.
 */
#include "dbref/clsGraph_AXIS.h"

#include "api/OutputDispatcher.h"
#include "dbref/GraphStatus.h"
#include "dbref/clsGraph.h"
#include "vb/Conversions.h"
#include "vb/Strings.h"

#include <cmath>

namespace caddbref {

namespace {

// Decades up to where a double still holds them: a range of any size finds
// a step (the grid never divides by a step of 0 nor draws without bound).
constexpr int kLastDecade = 300;

double clampToLong(double v)
{
    // The cap of 2^30 fits a 32-bit long and lies far above the 30 it is compared with, so capping
    // does not change which step is chosen.
    constexpr double limit = 1073741824.0;
    return std::max(-limit, std::min(limit, v));
}

bool multipleOf(double j, double m)
{
    // fmod also gives zero for negative multiples, so -10 counts as a multiple of 5 and lines
    // below 0 are weighted like those above.
    return std::fmod(j, m) == 0;
}

} // namespace

clsGraph_AXIS::Slot& clsGraph_AXIS::slot()
{
    // Without an owner slot 0 serves, so settings can be stored before setClsGraphRoot; the
    // drawing members have no such fallback.
    return m_slots[m_owner ? m_owner->typeSlot() : 0];
}

const clsGraph_AXIS::Slot& clsGraph_AXIS::slot() const
{
    return const_cast<clsGraph_AXIS*>(this)->slot();
}

// Takes the largest of 1, 2, 5, 10, 20 and so on that does not exceed a hundredth of the range.
// For a range of 350, d is 3.5: 2 > 3.5 fails and 5 > 3.5 holds, so the step is 2 and the range
// holds 175 steps.
double clsGraph_AXIS::mfGetFineGridStep(double range)
{
    if (range < 100)
        return 1;
    const double d = range / 100;
    for (int i = 0; i <= kLastDecade; ++i) {
        const double e = std::pow(10.0, i);
        if (2 * e > d)
            return e;
        if (5 * e > d)
            return 2 * e;
        if (10 * e > d)
            return 5 * e;
    }
    return std::pow(10.0, kLastDecade);
}

double clsGraph_AXIS::mfGetGridStep(short style, double range)
{
    if (style == 1)
        return mfGetFineGridStep(range);
    // Tries 1, 2, 5, 10 and so on upwards and stops at the first that fits. A range of 100 gives
    // 100, 50 and then 20 steps, so the step is 5. Nothing below 1 is tried, so a very small range
    // may hold no line at all.
    double s = 1;
    for (int i = 0; i <= kLastDecade; ++i) {
        for (double f : {1.0, 2.0, 5.0}) {
            s = f * std::pow(10.0, i);
            if (clampToLong(roundHalfEven(range / s)) <= 30)
                return s;
        }
    }
    return s;
}

void clsGraph_AXIS::line(double x1, double y1, double x2, double y2)
{
    const clsGraph_Convert& c = m_owner->clsGraphConvert();
    c.gsSetCoordinate(x1, y1);
    c.gsSetCoordinate(x2, y2);
    m_owner->output().gsLine(x1, y1, x2, y2);
}

// Builds the text's box in window units and converts its four corners one by one, from lower left
// round to upper left, so the box turns with the chart. With characters 2 wide, "100" at x = 50
// has l = 6: the box runs from 44 to 56 when centred, 44 to 50 on the left and 50 to 56 on the
// right.
void clsGraph_AXIS::label(const std::string& raw, double x, double y, LabelSide side, bool checkBottom)
{
    // Blanks would count in the length and widen the box; VB's Str puts one before a number that
    // is not negative.
    const std::string text = vb::Trim(raw);
    double cw = 0, ch = 0;
    m_owner->gsGetFontgsGetFontSizePerWindow(cw, ch);
    const double l = double(vb::Len(text)) * cw;
    const clsGraph_Convert& c = m_owner->clsGraphConvert();
    const double bottom = y - ch / 2, top = y + ch / 2;
    // Only the box's lower edge is tested, so a label near the top may still reach above the
    // window.
    if (checkBottom && (bottom < c.dblWindowYmin() || bottom > c.dblWindowYmax()))
        return;
    double left = x - l, right = x + l;
    short code = -1;
    if (side == LabelSide::Left) {
        right = x;
        code = -201;
    } else if (side == LabelSide::Right) {
        left = x;
        right = x + l;
        code = -101;
    }
    double px[4] = {left, right, right, left};
    double py[4] = {bottom, bottom, top, top};
    for (int k = 0; k < 4; ++k)
        c.gsSetCoordinate(px[k], py[k]);
    cadapi::OutputDispatcher& out = m_owner->output();
    out.gsSetFontColor(0);
    out.gsSetFontName("ＭＳ 明朝");
    out.gsText(text, code, px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3]);
}

void clsGraph_AXIS::gsPlotSquares(short intXAxisType, short intStepType, double dblCenter, double mlngBarWith,
                                  bool blnYNumber)
{
    const clsGraph_Convert& c = m_owner->clsGraphConvert();
    const double xmin = c.dblWindowXmin(), xmax = c.dblWindowXmax();
    const double ymin = c.dblWindowYmin(), ymax = c.dblWindowYmax();
    const bool visible = SquaresVisible();
    const long colour = SquaresColor();
    cadapi::OutputDispatcher& out = m_owner->output();
    double cw = 0, ch = 0;
    m_owner->gsGetFontgsGetFontSizePerWindow(cw, ch);

    const double xStep = intStepType == 1 ? 1 : mfGetGridStep(X_AxisStyle(), xmax - xmin);
    const double n = roundHalfEven((xmax - xmin) / xStep);
    // Only lines strictly inside the window are drawn, and only i in -n..n
    // are tried: the loop visits just those.
    const double iFirst = std::max(-n, std::floor(xmin / xStep));
    const double iLast = std::min(n, std::ceil(xmax / xStep));
    for (double i = iFirst; i <= iLast; ++i) {
        const double x = i * xStep;
        if (!(xmin < x && x < xmax))
            continue;
        if (visible) {
            // Weight follows the line's index, not its value: with a step of 5 the widest X lines
            // stand at multiples of 50.
            out.gsSetLineWidth(multipleOf(i, 10) ? 3 : multipleOf(i, 5) ? 2 : 1);
            out.gsSetLineStyle(0);
            out.gsSetLineColor(colour);
            line(x, ymin, x, ymax);
        }
        if (intXAxisType == 1 && (n < 10 || multipleOf(i, 5))) {
            const double value = std::floor(i * mlngBarWith + dblCenter);
            // Centred half a character below ymin, the box touches the window from beneath. Its
            // lower edge is therefore outside, and the bottom check would drop every X label.
            label(vb::CStr(vb::Variant(value)), x, ymin - ch / 2, LabelSide::Centre, false);
        }
    }

    const double yStep = mfGetGridStep(Y_AxisStyle(), ymax - ymin);
    // From 0 to 100 with a step of 5 there are 20 steps, so only every fifth line is labelled: 25,
    // 50 and 75, as lines on the window's edges are skipped.
    const bool everyLine = std::fabs(roundHalfEven((ymax - ymin) / yStep)) <= 9;
    auto row = [&](double j) {
        const double y = j * yStep;
        if (!(ymin < y && y < ymax))
            return;
        if (visible) {
            out.gsSetLineWidth(multipleOf(j, 100) ? 4 : multipleOf(j, 10) ? 3 : multipleOf(j, 5) ? 2 : 1);
            out.gsSetLineStyle(0);
            out.gsSetLineColor(colour);
            line(xmin, y, xmax, y);
        }
        if (blnYNumber && (everyLine || multipleOf(j, 5)))
            label(vb::Str(vb::Variant(y)), xmin - cw / 4, y, LabelSide::Left, true);
    };
    // Upwards from 0, then downwards; the line at 0 once.
    for (double j = std::max(0.0, std::floor(ymin / yStep)); j <= std::ceil(ymax / yStep); ++j)
        row(j);
    for (double j = -1; j >= std::floor(ymin / yStep); --j)
        row(j);
}

void clsGraph_AXIS::gsPlotPercentageSquares(short intXAxisType, short intStepType, double dblCenter,
                                            double mlngBarWith, bool blnYNumber, bool blnPercentage)
{
    if (blnPercentage) {
        const clsGraph_Convert& c = m_owner->clsGraphConvert();
        const double xmin = c.dblWindowXmin(), xmax = c.dblWindowXmax();
        const double ymin = c.dblWindowYmin(), step = (c.dblWindowYmax() - ymin) / 10;
        double cw = 0, ch = 0;
        m_owner->gsGetFontgsGetFontSizePerWindow(cw, ch);
        cadapi::OutputDispatcher& out = m_owner->output();
        for (int k = 1; k <= 9; ++k) {
            // The lines split the window's height into tenths, whatever the counts: in a window
            // from 0 to 200, k = 3 gives y = 60, labelled 30%. The squares are drawn afterwards,
            // over these lines.
            const double y = ymin + k * step;
            out.gsSetLineWidth(1);
            out.gsSetLineStyle(3);
            out.gsSetLineColor(m_owner->lngBananaColor());
            line(xmin, y, xmax, y);
            label(std::to_string(k * 10) + "%", xmax + cw / 5, y, LabelSide::Right, true);
        }
    }
    gsPlotSquares(intXAxisType, intStepType, dblCenter, mlngBarWith, blnYNumber);
}

} // namespace caddbref
