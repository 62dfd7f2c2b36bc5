#include "dbref/clsGraph.h"

#include "api/OutputDispatcher.h"
#include "api/OutputRoot.h"
#include "dbref/GraphStatus.h"
#include "geometry/mod_Geometry2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace caddbref {

clsGraph::clsGraph()
    : m_convert(std::make_unique<clsGraph_Convert>()), m_axis(std::make_unique<clsGraph_AXIS>()),
      m_note(std::make_unique<clsGraph_Note>()), m_addLine(std::make_unique<clsGraph_AddLine>()),
      m_table(std::make_unique<clsGraph_DataTable>())
{
    m_convert->setClsGraphRoot(this);
    m_axis->setClsGraphRoot(this);
    m_note->setClsGraphRoot(this);
    m_addLine->setClsGraphRoot(this);
    m_table->setClsGraphRoot(this);
}

clsGraph::~clsGraph() = default;

void clsGraph::gsClass_Terminate()
{
    m_convert->gsClass_Terminate();
    m_axis->gsClass_Terminate();
    m_note->gsClass_Terminate();
    m_addLine->gsClass_Terminate();
    m_table->gsClass_Terminate();
    setClsRoot(nullptr);
}

void clsGraph::setClsRoot(cadapi::OutputRoot* root)
{
    m_root = root;
    m_convert->setClsRoot(root);
    m_axis->setClsRoot(root);
    m_note->setClsRoot(root);
    m_addLine->setClsRoot(root);
}

std::size_t clsGraph::typeSlot() const
{
    if (m_graphType < 0 || m_graphType > 3)
        throw vb::Error(vb::ErrSubscript);
    return std::size_t(m_graphType);
}

cadapi::OutputDispatcher& clsGraph::output() const
{
    if (!m_root)
        throw vb::Error(91);
    return m_root->output();
}

// Forwarded properties ------------------------------------------------------

namespace {

template <class F>
auto readOrZero(F&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const vb::Error&) {
        return {};
    }
}

} // namespace

short clsGraph::X_AxisStyle() const { return readOrZero([&] { return m_axis->X_AxisStyle(); }); }
long clsGraph::setX_AxisStyle(short v) { return graphStatus([&] { m_axis->setX_AxisStyle(v); }); }
short clsGraph::Y_AxisStyle() const { return readOrZero([&] { return m_axis->Y_AxisStyle(); }); }
long clsGraph::setY_AxisStyle(short v) { return graphStatus([&] { m_axis->setY_AxisStyle(v); }); }
short clsGraph::Z_AxisStyle() const { return readOrZero([&] { return m_axis->Z_AxisStyle(); }); }
long clsGraph::setZ_AxisStyle(short v) { return graphStatus([&] { m_axis->setZ_AxisStyle(v); }); }
bool clsGraph::blnX_AxisZeroCenter() const { return m_axis->blnX_AxisZeroCenter(); }
void clsGraph::setBlnX_AxisZeroCenter(bool v) { m_axis->setBlnX_AxisZeroCenter(v); }
long clsGraph::SquaresColor() const { return readOrZero([&] { return m_axis->SquaresColor(); }); }
long clsGraph::setSquaresColor(long v) { return graphStatus([&] { m_axis->setSquaresColor(v); }); }
bool clsGraph::SquaresVisible() const { return readOrZero([&] { return m_axis->SquaresVisible(); }); }
long clsGraph::setSquaresVisible(bool v) { return graphStatus([&] { m_axis->setSquaresVisible(v); }); }

long clsGraph::notePos() const { return readOrZero([&] { return m_note->notePos(); }); }
long clsGraph::setNotePos(long v) { return graphStatus([&] { m_note->setNotePos(v); }); }
long clsGraph::noteBack() const { return readOrZero([&] { return m_note->noteBack(); }); }
long clsGraph::setNoteBack(long v) { return graphStatus([&] { m_note->setNoteBack(v); }); }
long clsGraph::noteValue() const { return readOrZero([&] { return m_note->noteValue(); }); }
long clsGraph::setNoteValue(long v) { return graphStatus([&] { m_note->setNoteValue(v); }); }
long clsGraph::noteClms() const { return readOrZero([&] { return m_note->noteClms(); }); }
long clsGraph::noteCount() const { return readOrZero([&] { return m_note->noteCount(); }); }
long clsGraph::setNoteCount(long v) { return graphStatus([&] { m_note->setNoteCount(v); }); }
double clsGraph::noteWidth() const { return readOrZero([&] { return m_note->noteWidth(); }); }
double clsGraph::noteHeight() const { return readOrZero([&] { return m_note->noteHeight(); }); }

#define GRAPH_RANGE_PROPERTY(Type, Name, Setter)                                                                \
    Type clsGraph::Name(short Index) const                                                                     \
    {                                                                                                          \
        return readOrZero([&] { return m_addLine->record(Index).Name; });                                     \
    }                                                                                                          \
    long clsGraph::Setter(short Index, Type v)                                                                 \
    {                                                                                                          \
        return graphStatus([&] { m_addLine->record(Index).Name = v; });                                       \
    }
GRAPH_RANGE_PROPERTY(bool, RangeVisible, setRangeVisible)
GRAPH_RANGE_PROPERTY(bool, RangeRead, setRangeRead)
GRAPH_RANGE_PROPERTY(long, RangeLineColor, setRangeLineColor)
GRAPH_RANGE_PROPERTY(short, RangeLineWidth, setRangeLineWidth)
GRAPH_RANGE_PROPERTY(short, RangeLineStyle, setRangeLineStyle)
GRAPH_RANGE_PROPERTY(short, RangeMarkStyle, setRangeMarkStyle)
GRAPH_RANGE_PROPERTY(double, RangeValue, setRangeValue)
GRAPH_RANGE_PROPERTY(short, RangeRate, setRangeRate)
#undef GRAPH_RANGE_PROPERTY

// Window, viewport, rotation ------------------------------------------------

long clsGraph::gsSetGraphWindow(double dblXMin, double dblYMin, double dblXMax, double dblYMax)
{
    return graphStatus([&] { m_convert->gsSetWindow(dblXMin, dblYMin, dblXMax, dblYMax); });
}

long clsGraph::gsSetGraphViewPort(double dblXMin, double dblYMin, double dblXMax, double dblYMax)
{
    return graphStatus([&] { m_convert->gsSetViewPort(dblXMin, dblYMin, dblXMax, dblYMax); });
}

long clsGraph::gsSetRotationOrigin(double dblX, double dblY, double dblAngle)
{
    return graphStatus([&] { m_convert->gsSetRotationOrigin(dblX, dblY, dblAngle); });
}

void clsGraph::setViewPortForRotate(double& xa, double& ya, double& xb, double& yb, double& xc, double& yc,
                                    double& xd, double& yd, double angle)
{
    if (std::fabs(angle) > 0.1) {
        mod_Geometry2D::gsRotatePointXY(xa, ya, -angle, xb, yb);
        mod_Geometry2D::gsRotatePointXY(xa, ya, -angle, xc, yc);
        mod_Geometry2D::gsRotatePointXY(xa, ya, -angle, xd, yd);
    }
    m_convert->gsSetRotationOrigin(xa, ya, angle);
    m_convert->gsSetViewPort(xa, ya, xc, yc);
}

long clsGraph::gsSetGraphViewPortWithRotate(double& dblXa, double& dblYa, double& dblXb, double& dblYb,
                                            double& dblXc, double& dblYc, double& dblXd, double& dblYd,
                                            double dblAngle)
{
    return graphStatus(
        [&] { setViewPortForRotate(dblXa, dblYa, dblXb, dblYb, dblXc, dblYc, dblXd, dblYd, dblAngle); });
}

void clsGraph::baseFontSize(double& width, double& height) const
{
    const double s = m_root ? double(m_root->convert().intScaleRate()) : 100.0;
    width = 296.0 / 96.0 * s * 1.6;
    height = 210.0 / 96.0 * s * 1.6;
}

double clsGraph::gfGetFontHeightPerWindow() const
{
    double w = 0, h = 0;
    baseFontSize(w, h);
    return h;
}

void clsGraph::gsGetFontgsGetFontSizePerWindow(double& dblW, double& dblH) const
{
    double w = 0, h = 0;
    baseFontSize(w, h);
    dblW = m_convert->gfVWLengthConvertX(w);
    dblH = m_convert->gfVWLengthConvertY(h);
}

// Number formats -------------------------------------------------------------

namespace {

// Nearest whole number, one less when that lies above x by more than 1e-6
// (2.9999999 gives 3, 3.5 gives 3); outside the 32-bit range 2^30 or 0.
double mfFloorWithTolerance(double x)
{
    const double b = roundHalfEven(x);
    if (!(b >= -2147483648.0 && b <= 2147483647.0))
        return x >= 1073741824.0 ? 1073741824.0 : 0.0;
    return b - x > 1e-6 ? b - 1 : b;
}

double roundTo(double f, int decimals)
{
    const double p = std::pow(10.0, decimals);
    return roundHalfEven(f * p) / p;
}

// The shortest rounding of a fraction that still equals the next longer one
// (0.1000000000000001 becomes 0.1).
double mfRoundFraction(int m, double f)
{
    const int n = std::min(16 - m, 9);
    double v = roundTo(f, n);
    double previous = 0;
    for (int k = n - 1; k >= 1; --k) {
        const double u = roundTo(f, k);
        if (u == previous)
            v = u;
        previous = u;
    }
    return v;
}

} // namespace

short clsGraph::mfGetDecimalCount(double value)
{
    double a = std::fabs(value);
    int m = 32;
    for (int k = 0; k <= 32; ++k) {
        if (a / std::pow(10.0, k) < 1) {
            m = k;
            break;
        }
    }
    if (m >= 1) {
        double r = a, whole = 0;
        for (int p = m; p >= 1; --p) {
            const double unit = std::pow(10.0, p - 1);
            const double digit = mfFloorWithTolerance(r / unit);
            r -= digit * unit;
            whole = whole * 10 + digit;
        }
        a = mfRoundFraction(m, a - whole);
    }
    short count = 0;
    for (int i = 0; i <= 9; ++i) {
        const double p = std::pow(10.0, i);
        if (std::fabs(a - mfFloorWithTolerance(a * p) / p) > 1e-6)
            count = short(i + 1);
    }
    return count;
}

std::string clsGraph::gfGetNumFormat(short intUp, short intDn) const
{
    if (intUp == std::numeric_limits<short>::min() || intDn == std::numeric_limits<short>::min())
        throw vb::Error(vb::ErrOverflow);
    const int u = std::abs(int(intUp)), d = std::abs(int(intDn));
    std::string s(std::size_t(std::max(u - 1, 0)), '#');
    s += '0';
    if (d >= 1)
        s += '.' + std::string(std::size_t(d), '0');
    return s;
}

std::string clsGraph::gfGetNumFormatByType(short intType) const
{
    return intType == 7 ? gfGetNumFormat(10, 2) : gfGetNumFormat(10, 0);
}

std::string clsGraph::gfGetNumFormatByValue(short intType, double dblValue) const
{
    short d = mfGetDecimalCount(dblValue);
    if (intType == 7 && d < 2)
        d = 2;
    return gfGetNumFormat(short(10 - d), d);
}

// Value range ----------------------------------------------------------------

double clsGraph::mfRoundOutward(double x)
{
    const double shifted = x > 0 ? x + 0.5 : x < 0 ? x - 0.5 : x;
    const double r = roundHalfEven(shifted);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return shifted;
    return r;
}

void clsGraph::msGetDataRange(bool zeroCenter, long seriesCount, double& min, double& max)
{
    min = 1e30;
    max = -1e30;
    auto merge = [&](double lo, double hi) {
        if (lo < min)
            min = lo;
        if (hi > max)
            max = hi;
    };
    for (long i = 1; i <= seriesCount; ++i) {
        m_table->setLngCurentTableIndex(i);
        double lo = 0, hi = 0;
        m_table->gsGetMinMaxData(lo, hi);
        merge(lo, hi);
    }
    for (short i : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13}) {
        const AdditionalLineSetting& r = m_addLine->record(i);
        if (r.RangeRead)
            merge(r.RangeValue, r.RangeValue);
    }
    if (min > max)
        min = max = 0;
    if (zeroCenter) {
        const double m = std::max(std::fabs(max), std::fabs(min));
        min = -m;
        max = m;
    }
    double half = (max - min) / 2;
    const double centre = min + half;
    if (half == 0)
        half = 1;
    half *= 1.4;
    min = mfRoundOutward(centre - half);
    max = mfRoundOutward(centre + half);
    if (max - min < 2) {
        min -= 1;
        max += 1;
    }
}

void clsGraph::msSetViewPortForNote(double xa, double ya, double xc, double yc)
{
    switch (m_note->notePos()) {
    case 4:
    case 10: yc -= m_note->noteHeight(); break;
    case 5:
        ya += m_note->noteHeight();
        if (m_graphType == 2)
            ya += m_note->gfGetNoteBottomLengthForBar();
        break;
    case 8: xa += m_note->noteWidth(); break;
    case 9: xc -= m_note->noteWidth(); break;
    default: break;
    }
    m_convert->gsSetViewPort(xa, ya, xc, yc);
}

// Drawing ----------------------------------------------------------------------

void clsGraph::msPlotPolyLine(long count, std::vector<double>& x, std::vector<double>& y, long colour, long width,
                              long style, long mark, short markSize, long firstMark, long lastMark)
{
    if (colour < 0)
        return;
    for (long j = 1; j <= count; ++j)
        m_convert->gsSetCoordinate(x.at(std::size_t(j)), y.at(std::size_t(j)));
    const double angle = m_convert->dblRotateAngle();
    cadapi::OutputDispatcher& out = output();
    out.gsSetLineColor(colour);
    out.gsSetLineStyle(style);
    out.gsSetLineWidth(width);
    out.gsPolyLine(count, x, y);
    if (mark > 0)
        for (long j = std::max(firstMark, 1L); j <= std::min(lastMark, count); ++j)
            out.gsMarker(short(mark), markSize, x[std::size_t(j)], y[std::size_t(j)], angle);
}

long clsGraph::gsBananaGraphOut(long intCount, std::vector<double>& dblX, std::vector<double>& dblY,
                                long lngLineColor, long intLineWidth, long intLineStyle, long intMarkStyle,
                                short intMarkSize)
{
    return graphStatus([&] {
        msPlotPolyLine(intCount, dblX, dblY, lngLineColor, intLineWidth, intLineStyle, intMarkStyle, intMarkSize,
                       1, intCount);
    });
}

long clsGraph::gsPlotYBar(long intBlockCount, const std::vector<long>& intBlock, long lngBarColor,
                          long lngLineColor, long intLineWidth, long intLineStyle)
{
    return graphStatus([&] {
        cadapi::OutputDispatcher& out = output();
        out.gsSetLineColor(lngLineColor);
        out.gsSetLineStyle(intLineStyle);
        out.gsSetLineWidth(intLineWidth);
        out.gsSetPaintForeColor(lngBarColor);
        out.gsSetPaintBackColor(lngBarColor);
        out.gsSetPaintStyle(1);
        for (long k = 1; k <= intBlockCount; ++k) {
            const double count = double(intBlock.at(std::size_t(k)));
            if (count <= 0)
                continue;
            const double x0 = mfGetBlockLeftX(k, intBlockCount);
            std::vector<double> x = {0, x0, x0 + 1, x0 + 1, x0, x0};
            std::vector<double> y = {0, 0, 0, count, count, 0};
            for (std::size_t j = 1; j <= 5; ++j)
                m_convert->gsSetCoordinate(x[j], y[j]);
            out.gsFillPolygon(5, x, y);
        }
    });
}

void clsGraph::frame()
{
    cadapi::OutputDispatcher& out = output();
    out.gsSetLineColor(0);
    out.gsSetLineStyle(0);
    out.gsSetLineWidth(1);
    const clsGraph_Convert& c = *m_convert;
    std::vector<double> x = {0, c.dblViewXmin(), c.dblViewXmax(), c.dblViewXmax(), c.dblViewXmin(), c.dblViewXmin()};
    std::vector<double> y = {0, c.dblViewYmin(), c.dblViewYmin(), c.dblViewYmax(), c.dblViewYmax(), c.dblViewYmin()};
    for (std::size_t j = 1; j <= 5; ++j)
        c.gsSetCoordinateByWorld(x[j], y[j]);
    out.gsPolygon(5, x, y);
}

long clsGraph::gsPlatFrame()
{
    return graphStatus([&] { frame(); });
}

long clsGraph::gsPlotSquares(short intStepType, bool blnYNumber)
{
    return graphStatus([&] { m_axis->gsPlotSquares(0, intStepType, 0, 0, blnYNumber); });
}

long clsGraph::gsPlotSquaresForBar(short intStepType, double dblCenter, double lngBarWith, bool blnYNumber)
{
    return graphStatus([&] { m_axis->gsPlotSquares(1, intStepType, dblCenter, lngBarWith, blnYNumber); });
}

long clsGraph::gfPlotNote(short intNoteCount, std::vector<std::string>& astrItemName,
                          std::vector<long>& lngLineColor, std::vector<short>& intLineWidth,
                          std::vector<short>& intLineStyle, std::vector<short>& intMarkStyle)
{
    return graphStatus([&] {
        m_note->gfPlotNote(intNoteCount, astrItemName, lngLineColor, intLineWidth, intLineStyle, intMarkStyle);
    });
}

long clsGraph::gfGetNoteCountForCalLine() const
{
    return readOrZero([&] { return m_note->gfGetNoteCountForCalLine(); });
}

long clsGraph::gsAdditionalLine() { return graphStatus([&] { m_addLine->gsAdditionalLine(); }); }
long clsGraph::gsAdditionalNote() { return graphStatus([&] { m_addLine->gsAdditionalNote(); }); }
long clsGraph::gsAdditionalLineAndNote() { return graphStatus([&] { m_addLine->gsAdditionalLineAndNote(); }); }

long clsGraph::gsAdditionalLineForBar(long n, const std::vector<long>& blocks, const std::vector<double>& edges)
{
    return graphStatus([&] { m_addLine->gsAdditionalLineForBar(n, blocks, edges); });
}

long clsGraph::gsAdditionalNoteForBar(long n, const std::vector<long>& blocks, const std::vector<double>& edges)
{
    return graphStatus([&] { m_addLine->gsAdditionalNoteForBar(n, blocks, edges); });
}

long clsGraph::gsAdditionalLineAndNoteForBar(long n, const std::vector<long>& blocks,
                                             const std::vector<double>& edges)
{
    return graphStatus([&] { m_addLine->gsAdditionalLineAndNoteForBar(n, blocks, edges); });
}

void clsGraph::msPlotLegend(long n)
{
    std::vector<std::string> names(std::size_t(n) + 3);
    std::vector<long> colours(std::size_t(n) + 3);
    std::vector<short> widths(std::size_t(n) + 3), styles(std::size_t(n) + 3), marks(std::size_t(n) + 3);
    for (long i = 1; i <= n; ++i) {
        m_table->setLngCurentTableIndex(i);
        const std::size_t k = std::size_t(i);
        names[k] = m_table->strItemName();
        colours[k] = m_table->lngLineColor();
        widths[k] = m_table->intLineWidth();
        styles[k] = m_table->intLineStyle();
        marks[k] = m_table->intMarkStyle();
    }
    m_note->gfPlotNote(short(std::min<long>(n, 32767)), names, colours, widths, styles, marks);
}

// Control chart ----------------------------------------------------------------

namespace {

// Rows are 1 and up; a row outside the series' array is missing.
double valueAt(const std::vector<double>& data, long i)
{
    return i >= 1 && std::size_t(i) < data.size() ? data[std::size_t(i)] : kMissingValue;
}

} // namespace

void clsGraph::plotRun(std::vector<double>& x, std::vector<double>& y, long colour, short width, short style,
                       short mark, long firstMark, long lastMark)
{
    const long k = long(x.size()) - 1;
    if (k >= 1)
        msPlotPolyLine(k, x, y, colour, width, style, mark, 2, firstMark, lastMark);
    x.assign(1, 0.0);
    y.assign(1, 0.0);
}

long clsGraph::gsPlotYPoly(long lngRowStart, long lngRowEnd, bool blnAddEnd, double dblIgnoreData,
                           long lngDataCount, const std::vector<double>& dblData, long lngLineColor,
                           short intLineWidth, short intLineStyle, short intMarkStyle)
{
    (void)lngDataCount;
    return graphStatus([&] {
        long e = lngRowEnd;
        bool addedRow = false;
        if (!dblData.empty() && double(lngRowEnd) < dblData[0]) {
            e = lngRowEnd + 1;
            addedRow = true;
        }
        if (e - lngRowStart + 2 < 1)
            return;
        // Runs collect their points 1-based; a missing row ends a run.
        std::vector<double> x(1, 0.0), y(1, 0.0);
        long firstMark = 1;
        const double first = valueAt(dblData, lngRowStart);
        const double before = valueAt(dblData, lngRowStart - 1);
        // The lead-in from the window's left edge needs the row before to
        // hold a value too.
        if (lngRowStart != 1 && first > dblIgnoreData && before > dblIgnoreData) {
            x.push_back(0);
            y.push_back(before);
            firstMark = 2;
        }
        // Rows outside the array are missing: only the rows it holds are walked
        // (plus one to end the run).
        const long from = std::max(lngRowStart, 0L);
        const long to = std::min(e, long(dblData.size()));
        for (long i = from; i <= to; ++i) {
            const double v = valueAt(dblData, i);
            if (v > dblIgnoreData) {
                x.push_back(double(i - lngRowStart + 1));
                y.push_back(v);
            } else {
                const long k = long(x.size()) - 1;
                plotRun(x, y, lngLineColor, intLineWidth, intLineStyle, intMarkStyle, firstMark, k);
                firstMark = 1;
            }
        }
        const long k = long(x.size()) - 1;
        const long last = k - (addedRow ? 1 : 0) - (blnAddEnd ? 1 : 0);
        plotRun(x, y, lngLineColor, intLineWidth, intLineStyle, intMarkStyle, firstMark, last);
    });
}

long clsGraph::gfX_ManagementGraph(short intType, short intMatrixSize, long lngPlotMaxCount, long lngRowStart,
                                   long lngRowEnd, double dblXa, double dblYa, double dblXb, double dblYb,
                                   double dblXc, double dblYc, double dblXd, double dblYd, double dblAngle)
{
    (void)intType;
    return graphStatus([&] {
        m_graphType = 1;
        double ymin = 0, ymax = 0;
        msGetDataRange(false, intMatrixSize, ymin, ymax);
        setViewPortForRotate(dblXa, dblYa, dblXb, dblYb, dblXc, dblYc, dblXd, dblYd, dblAngle);
        m_convert->gsSetWindow(0, ymin, double(lngPlotMaxCount) + 1, ymax);
        msSetViewPortForNote(dblXa, dblYa, dblXc, dblYc);
        m_axis->gsPlotSquares(0, 1, 0, 0, ymax > -1e20);
        m_addLine->gsAdditionalLine();
        std::vector<double> values;
        for (long d = intMatrixSize; d >= 1; --d) {
            m_table->setLngCurentTableIndex(d);
            if (m_table->lngLineColor() < 0 || m_table->lngDataCount() < 1)
                continue;
            const long rowMax = m_table->lngRowMax();
            long e = std::min(lngRowEnd, rowMax);
            bool addEnd = false;
            if (e < rowMax) {
                ++e;
                addEnd = true;
            }
            m_table->gsGetdblData(values);
            const long status = gsPlotYPoly(lngRowStart, e, addEnd, kMissingValue, m_table->lngDataCount(), values,
                                            m_table->lngLineColor(), m_table->intLineWidth(),
                                            m_table->intLineStyle(), m_table->intMarkStyle());
            if (status != 0)
                throw vb::Error(status);
        }
        m_addLine->gsAdditionalNote();
        frame();
        msPlotLegend(intMatrixSize);
    });
}

// Histogram --------------------------------------------------------------------

double clsGraph::mfGetBlockLeftX(long k, long n)
{
    return double(k) - roundHalfEven(double(n) / 2) - 1.5;
}

long clsGraph::gfGetBarBlockNo(double dblValue, long intBlockCount, const std::vector<double>& dblBlockEdge)
{
    const long n = std::min<long>(intBlockCount, long(dblBlockEdge.size()) - 1);
    for (long k = 1; k <= n; ++k)
        if (dblBlockEdge[std::size_t(k - 1)] < dblValue && dblValue <= dblBlockEdge[std::size_t(k)])
            return k;
    return -1;
}

double clsGraph::gfGetXPosition(double dblValue, long intBlockNo, long intBlockCount,
                                const std::vector<double>& dblBlockEdge)
{
    const double lo = dblBlockEdge.at(std::size_t(intBlockNo - 1)), hi = dblBlockEdge.at(std::size_t(intBlockNo));
    if (hi == lo)
        throw vb::Error(vb::ErrDivByZero);
    return mfGetBlockLeftX(intBlockNo, intBlockCount) + (dblValue - lo) / (hi - lo);
}

long clsGraph::gfBlockCal(long lngDataCount, const std::vector<double>& dblData, double dblMin, double dblMax,
                          long& lngBarWith, long& intBlockCount, std::vector<long>& intBlock,
                          std::vector<double>& dblBlockEdge) const
{
    return graphStatus([&] {
        double w = double(std::max(lngBarWith, 1L));
        double range = 0, centre = 0, m = 0;
        if (dblMax >= dblMin) {
            range = dblMax - dblMin;
            centre = dblMin + range / 2;
            m = std::floor(range / w + 0.99999);
        }
        double n = std::min(m, 32000.0);
        if (n > 200) {
            n = 200;
            // Rounded up, so that 200 blocks always span the range.
            w = std::max(1.0, std::ceil(range / 200));
        }
        if (n < 14)
            n = 14;
        if (std::fmod(n, 2) != 0)
            n += 1;
        const double left = centre - n * w / 2;
        const double q = std::floor(left / w + 0.99999);
        const long blocks = long(n);
        intBlock.assign(std::size_t(blocks) + 1, 0);
        dblBlockEdge.assign(std::size_t(blocks) + 1, 0.0);
        dblBlockEdge[0] = (q - 0.5) * w;
        for (long k = 1; k <= blocks; ++k)
            dblBlockEdge[std::size_t(k)] = dblBlockEdge[0] + double(k) * w;
        const long last = std::min<long>(lngDataCount, long(dblData.size()) - 1);
        for (long j = 1; j <= last; ++j) {
            const long k = gfGetBarBlockNo(dblData[std::size_t(j)], blocks, dblBlockEdge);
            if (k > 0)
                ++intBlock[std::size_t(k)];
        }
        intBlock[0] = *std::max_element(intBlock.begin() + 1, intBlock.end());
        if (w > 2147483647.0)
            throw vb::Error(vb::ErrOverflow);
        lngBarWith = long(w);
        intBlockCount = blocks;
    });
}

void clsGraph::msPlotBanana(long n, const std::vector<long>& counts, long t)
{
    const double top = double(counts.at(0)) + 2;
    double total = 0;
    for (long j = 1; j <= n; ++j)
        total += double(counts.at(std::size_t(j)));
    std::vector<double> x(std::size_t(n) + 2, 0.0), y(std::size_t(n) + 2, 0.0);
    long k = 0, last = 0;
    double cum = 0;
    for (long j = 1; j <= n - 1; ++j) {
        if (counts[std::size_t(j + 1)] <= 0)
            continue;
        if (k == 0) {
            k = 1;
            cum += double(counts[std::size_t(j)]);
            x[1] = double(j - 1 - t);
            y[1] = cum / total * top;
        }
        ++k;
        cum += double(counts[std::size_t(j + 1)]);
        x[std::size_t(k)] = double(j - t);
        y[std::size_t(k)] = cum / total * top;
        last = j + 1;
    }
    if (top != 0 && cum != 0) {
        ++k;
        if (last < n)
            cum += double(counts[std::size_t(last + 1)]);
        x[std::size_t(k)] = double(last - t);
        y[std::size_t(k)] = cum / total * top;
    }
    msPlotPolyLine(k, x, y, m_bananaColor, m_bananaWidth, m_bananaStyle, m_bananaMark, 1, 1, k);
}

long clsGraph::gfFrequencyDistributionGraph(short intType, short intMatrixSize, double dblXa, double dblYa,
                                            double dblXb, double dblYb, double dblXc, double dblYc, double dblXd,
                                            double dblYd, bool blnBanana, double dblAngle)
{
    return graphStatus([&] {
        m_graphType = 2;
        // All values of all series, missing marks included: they fall
        // outside every block, since the range is built from valid values.
        std::vector<double> pool(1, 0.0);
        for (long s = 1; s <= intMatrixSize; ++s) {
            m_table->setLngCurentTableIndex(s);
            const GraphSeriesRecord& r = m_table->series(s);
            const long count = std::min<long>(r.lngDataCount, long(r.dblData.size()) - 1);
            for (long i = 1; i <= count; ++i)
                pool.push_back(r.dblData[std::size_t(i)]);
        }
        double min = 0, max = 0;
        msGetDataRange(m_axis->blnX_AxisZeroCenter(), intMatrixSize, min, max);
        if (m_barWith < 1)
            m_barWith = 1;
        long n = 0;
        std::vector<long> blocks;
        std::vector<double> edges;
        const long status = gfBlockCal(long(pool.size()) - 1, pool, min, max, m_barWith, n, blocks, edges);
        if (status != 0)
            throw vb::Error(status);
        const long t = long(roundHalfEven(double(n) / 2));
        setViewPortForRotate(dblXa, dblYa, dblXb, dblYb, dblXc, dblYc, dblXd, dblYd, dblAngle);
        m_convert->gsSetWindow(double(-t), 0, double(t), double(blocks[0]) + 2);
        msSetViewPortForNote(dblXa, dblYa, dblXc, dblYc);
        const double centre = (edges[std::size_t(t)] + edges[std::size_t(t + 1)]) / 2;
        const double width = edges[std::size_t(t + 1)] - edges[std::size_t(t)];
        m_axis->gsPlotPercentageSquares(1, 1, centre, width, true, blnBanana);
        m_addLine->gsAdditionalLineForBar(n, blocks, edges);
        if ((intType == 10 || intType == 12) && m_barColor >= 0) {
            const long barStatus = gsPlotYBar(n, blocks, m_barColor, 0, 1, 0);
            if (barStatus != 0)
                throw vb::Error(barStatus);
        }
        if (blnBanana)
            msPlotBanana(n, blocks, t);
        frame();
        m_addLine->gsAdditionalNoteForBar(n, blocks, edges);
        msPlotLegend(0);
    });
}

// Empty chart --------------------------------------------------------------------

long clsGraph::gsNoGraph(double dblXa, double dblYa, double dblXc, double dblYc, double dblAngle)
{
    return graphStatus([&] {
        // The box takes the figure's own rotation, never the one the previous
        // chart left in the converter.
        if (std::fabs(dblAngle) > 0.1)
            mod_Geometry2D::gsRotatePointXY(dblXa, dblYa, -dblAngle, dblXc, dblYc);
        m_convert->gsSetRotationOrigin(dblXa, dblYa, dblAngle);
        m_convert->gsSetViewPort(dblXa, dblYa, dblXc, dblYc);
        m_convert->gsSetWindow(0, 0, 10, 100);
        m_axis->gsPlotSquares(0, 1, 0, 0, false);
    });
}

} // namespace caddbref
