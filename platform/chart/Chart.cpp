#include "chart/Chart.h"

#include "vb/Format.h"

#include <QPainter>
#include <QLineF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace chart {

namespace {
const QColor SeriesColors[] = {QColor(0, 0, 200), QColor(200, 0, 0), QColor(0, 130, 0),
                               QColor(200, 0, 0), QColor(120, 0, 160)};

// Ticks closer than this many pixels run into one band.
constexpr double MinTickSpacing = 4.0;
// A value of the first series further than this many spans of the other
// series' values beyond them is marked at the edge, not held by the scale.
constexpr double HeldSpans = 10.0;

// `box` moved sideways to lie within `bounds` (its left end kept in view
// when it is wider): a label at the plot's edge keeps its sign.
QRectF insideAcross(QRectF box, const QRectF& bounds)
{
    if (box.right() > bounds.right())
        box.moveRight(bounds.right());
    if (box.left() < bounds.left())
        box.moveLeft(bounds.left());
    return box;
}
} // namespace

Chart::Chart(QWidget* parent) : QWidget(parent)
{
    setColumnCount(1);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Chart::setRowCount(long rows)
{
    m_rows = std::max(0L, rows);
    for (auto& col : m_data)
        col.resize(std::size_t(m_rows));
    // Rows that come back are new rows without values.
    if (rows == 0)
        for (auto& col : m_data)
            col.clear();
    update();
}

void Chart::setColumnCount(long cols)
{
    cols = std::max(1L, cols);
    const std::size_t old = m_series.size();
    m_series.resize(std::size_t(cols));
    for (std::size_t i = old; i < m_series.size(); ++i)
        m_series[i].color = SeriesColors[i % std::size(SeriesColors)];
    m_data.resize(std::size_t(cols));
    for (auto& col : m_data)
        col.resize(std::size_t(m_rows));
    update();
}

std::optional<double> Chart::value(long row, long column) const
{
    if (column < 1 || column > ColumnCount() || row < 1 || row > m_rows)
        return std::nullopt;
    return m_data[column - 1][row - 1];
}

std::optional<double> Chart::Data() const
{
    return value(m_row, m_column);
}

void Chart::setData(double v)
{
    if (m_column < 1 || m_row < 1 || m_row > m_rows)
        return;
    if (m_column > ColumnCount())
        setColumnCount(m_column);
    m_data[m_column - 1][m_row - 1] = v;
    update();
}

void Chart::clearData()
{
    if (m_column >= 1 && m_column <= ColumnCount() && m_row >= 1 && m_row <= m_rows)
        m_data[m_column - 1][m_row - 1].reset();
    update();
}

Series& Chart::series(long n)
{
    if (n > ColumnCount())
        setColumnCount(n);
    return m_series[std::size_t(std::max(1L, n) - 1)];
}

QRectF Chart::plotRect(const QRectF& target) const
{
    if (!m_plot.AutoLayout && m_plot.LocationRect.isValid() && width() > 0 && height() > 0) {
        // Twips of the control, scaled to the target.
        const double sx = target.width() / (width() * 15.0);
        const double sy = target.height() / (height() * 15.0);
        const QRectF r = m_plot.LocationRect.normalized();
        return QRectF(target.left() + r.left() * sx, target.top() + r.top() * sy,
                      r.width() * sx, r.height() * sy);
    }
    const double m = std::min(target.width(), target.height()) * 0.08;
    return target.adjusted(m * 2.5, m, -m, -m * 1.5);
}

void Chart::render(QPainter& p, const QRectF& target) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(target, Qt::white);
    const Axis& ax = m_plot.axes[AxisIdY];
    // The plot keeps its labels inside the control when it fills the control.
    QRectF area = plotRect(target);
    const QFontMetricsF fm(p.font());
    const bool categoryLabels = m_plot.axes[AxisIdX].showLabels;
    if (categoryLabels && target.bottom() - area.bottom() < fm.height())
        area.setBottom(target.bottom() - fm.height());
    const Scale scale = axisScale(area.height(), fm.height());
    const double lo = scale.lo, hi = scale.hi;
    // The room left of the plot holds the widest label whole, its sign too.
    double labelWidth = fm.horizontalAdvance(QStringLiteral("-10"));
    if (scale.labelled > 0)
        for (long k = std::lround(std::ceil(lo / scale.labelled - 1e-9));
             k * scale.labelled <= hi + 1e-9 * scale.labelled; ++k)
            labelWidth = std::max(labelWidth, fm.horizontalAdvance(valueLabel(k * scale.labelled)));
    labelWidth += 4;
    if (ax.showLabels && area.left() - target.left() < labelWidth)
        area.setLeft(target.left() + labelWidth);
    auto yOf = [&](double v) { return area.bottom() - (v - lo) / (hi - lo) * area.height(); };
    const long rows = std::max(1L, m_rows);
    auto xOf = [&](long r) { return area.left() + (r - 0.5) * area.width() / double(rows); };

    // Frame, value axis labels and ticks.
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(area);
    const double tickPx = ax.tick.Length / 15.0;
    if (scale.division > 0) {
        const double d = scale.division;
        for (long k = std::lround(std::ceil(lo / d - 1e-9)); k * d <= hi + 1e-9 * d; ++k) {
            const double v = k * d;
            const double y = yOf(v);
            QLineF tick;
            switch (ax.tick.Style) {
            case TickInside: tick = QLineF(area.left(), y, area.left() + tickPx, y); break;
            case TickOutside: tick = QLineF(area.left() - tickPx, y, area.left(), y); break;
            case TickCenter:
                tick = QLineF(area.left() - tickPx / 2, y, area.left() + tickPx / 2, y);
                break;
            default: break;
            }
            if (ax.tick.Style != TickNone)
                p.drawLine(tick);
            const double n = v / scale.labelled;
            if (!ax.showLabels || scale.labelled <= 0 || std::abs(n - std::round(n)) > 1e-6)
                continue;
            // The label's line stays in the band beside the plot: one at the
            // plot's top or bottom is moved in, never cut by the chart's edge.
            const double top = std::clamp(y - fm.height() / 2, target.top(),
                                          std::max(target.top(), target.bottom() - fm.height()));
            p.drawText(QRectF(target.left(), top, area.left() - target.left() - 3, fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, valueLabel(v));
        }
    }
    // Zero line.
    if (lo < 0 && hi > 0) {
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawLine(QLineF(area.left(), yOf(0), area.right(), yOf(0)));
    }
    // Category labels: every fifth row and the last.
    p.setPen(Qt::black);
    for (long r = 1; categoryLabels && r <= m_rows; ++r)
        if (r == 1 || r % 5 == 0)
            p.drawText(QRectF(xOf(r) - 20, area.bottom() + 1, 40, fm.height()), Qt::AlignCenter,
                       QString::number(r));

    // Series, clipped to the plot; unset points break the line.
    p.setClipRect(area.adjusted(-1, -1, 1, 1));
    for (std::size_t s = 0; s < m_series.size(); ++s) {
        const Series& se = m_series[s];
        QPen pen(se.color, se.penWidth, se.penStyle);
        p.setPen(pen);
        QPainterPath path;
        bool open = false;
        const bool markers = !se.SeriesMarkerAuto && se.marker.Visible;
        const double half = area.width() / double(rows) * 0.4;
        for (long r = 1; r <= m_rows; ++r) {
            const auto& v = m_data[s][r - 1];
            if (!v) {
                open = false;
                continue;
            }
            const QPointF pt(xOf(r), yOf(*v));
            // A point of a line without markers that has no set neighbour
            // would draw nothing: it is a level stroke across its row (a
            // limit given for one row only).
            const bool alone = (r == 1 || !m_data[s][r - 2]) && (r == m_rows || !m_data[s][r]);
            if (alone && (!markers || se.limitLine)) {
                path.moveTo(pt - QPointF(half, 0));
                path.lineTo(pt + QPointF(half, 0));
            } else if (open) {
                path.lineTo(pt);
            } else {
                path.moveTo(pt);
            }
            open = true;
        }
        p.drawPath(path);
        if (markers) {
            const double d = std::max(3.0, se.marker.Size / 15.0 * 2);
            p.setBrush(se.marker.Style == MarkerStyleFilledCircle ? QBrush(se.color) : QBrush());
            for (long r = 1; r <= m_rows; ++r)
                if (const auto& v = m_data[s][r - 1])
                    p.drawEllipse(QPointF(xOf(r), yOf(*v)), d / 2, d / 2);
            p.setBrush(Qt::NoBrush);
        }
    }
    // A point beyond the value axis would be cut away with nothing to show
    // it: it is marked at the axis's edge, by a triangle pointing past the
    // edge, with its value beside the mark inside the plot. Constant lines
    // (limits) are never marked.
    p.setClipping(false);
    // The heights of the limit lines inside the plot: an off-scale value's
    // label never covers one, nor another such label.
    std::vector<double> limitLines;
    for (const auto& data : m_data)
        if (constantLine(data) && *data.front() <= hi && *data.front() >= lo)
            limitLines.push_back(yOf(*data.front()));
    std::vector<QRectF> outsideLabels;
    for (std::size_t s = 0; s < m_series.size(); ++s) {
        if (constantLine(m_data[s]))
            continue;
        const QColor colour = m_series[s].color;
        for (long r = 1; r <= m_rows; ++r) {
            const auto& v = m_data[s][r - 1];
            if (!v || (*v <= hi && *v >= lo))
                continue;
            const bool above = *v > hi;
            const double edge = above ? area.top() : area.bottom();
            const double size = std::max(4.0, fm.height() / 2);
            const double inward = above ? size : -size;
            const double x = xOf(r);
            QPolygonF mark;
            mark << QPointF(x, edge) << QPointF(x - size / 2, edge + inward)
                 << QPointF(x + size / 2, edge + inward);
            p.setPen(QPen(colour, 1));
            p.setBrush(colour);
            p.drawPolygon(mark);
            p.setBrush(Qt::NoBrush);
            const QString label = outsideLabel(r, long(s) + 1);
            const double w = fm.horizontalAdvance(label) + 2;
            const double top = above ? edge + size + 1 : edge - size - 1 - fm.height();
            // Beside its mark, or moved further in by lines until it is
            // clear of the labels placed before and of the limit lines.
            const double left = m_plot.pointsOnRules ? x + size / 2 + 1 : x - w / 2;
            const QRectF first = insideAcross(QRectF(left, top, w, fm.height()), area);
            QRectF box = first;
            for (int step = 0; step < 8; ++step) {
                const QRectF at = first.translated(0, (above ? 1 : -1) * step * (fm.height() / 2));
                if (at.top() < area.top() || at.bottom() > area.bottom())
                    break;
                const bool overLabel = std::any_of(outsideLabels.begin(), outsideLabels.end(),
                                                   [&](const QRectF& o) { return o.intersects(at); });
                const bool overLimit = std::any_of(limitLines.begin(), limitLines.end(), [&](double y) {
                    return y >= at.top() - 1 && y <= at.bottom() + 1;
                });
                if (!overLabel && !overLimit) {
                    box = at;
                    break;
                }
            }
            outsideLabels.push_back(box);
            p.setPen(Qt::black);
            p.drawText(box, Qt::AlignCenter, label);
        }
    }
    // Point labels above their points, not clipped by the plot's frame;
    // where a line of the chart would strike the label there through (a
    // falling line's sign read as part of the line), below, right or left
    // of the point, the first place no line crosses.
    p.setClipping(false);
    p.setPen(Qt::black);
    for (std::size_t s = 0; s < m_series.size(); ++s)
        for (long r = 1; r <= m_rows; ++r) {
            const QString label = pointLabel(r, long(s) + 1);
            // A point beyond the axis shows its value at the edge (above).
            if (label.isEmpty() || *m_data[s][r - 1] > hi || *m_data[s][r - 1] < lo)
                continue;
            const QPointF pt(xOf(r), yOf(*m_data[s][r - 1]));
            const double w = fm.horizontalAdvance(label) + 2;
            const double h = fm.height();
            // A label keeps a pixel of white off its point's marker (its
            // radius and half its pen).
            const Series& se = m_series[s];
            const double gap = !se.SeriesMarkerAuto && se.marker.Visible
                ? std::max(3.0, se.marker.Size / 15.0 * 2) / 2 + se.penWidth / 2 + 1
                : 2;
            const QRectF places[4] = {{pt.x() - w / 2, pt.y() - h - gap, w, h},
                                      {pt.x() - w / 2, pt.y() + gap, w, h},
                                      {pt.x() + std::max(4.0, gap), pt.y() - h / 2, w, h},
                                      {pt.x() - std::max(4.0, gap) - w, pt.y() - h / 2, w, h}};
            // The lines of every series between this point's row and its
            // neighbours' cross the label's box.
            auto struck = [&](const QRectF& box) {
                const QLineF edges[4] = {{box.topLeft(), box.topRight()},
                                         {box.topRight(), box.bottomRight()},
                                         {box.bottomRight(), box.bottomLeft()},
                                         {box.bottomLeft(), box.topLeft()}};
                for (const auto& data : m_data)
                    for (long n = std::max(1L, r - 1); n < std::min(m_rows, r + 1); ++n) {
                        if (!data[n - 1] || !data[n])
                            continue;
                        const QLineF line(QPointF(xOf(n), yOf(*data[n - 1])), QPointF(xOf(n + 1), yOf(*data[n])));
                        for (const QLineF& e : edges)
                            if (line.intersects(e, nullptr) == QLineF::BoundedIntersection)
                                return true;
                    }
                return false;
            };
            const QRectF* place = std::find_if(std::begin(places), std::end(places), [&](const QRectF& b) {
                return !struck(b);
            });
            p.drawText(insideAcross(place == std::end(places) ? places[0] : *place, target),
                       Qt::AlignCenter, label);
        }
    p.restore();
}

QString Chart::pointLabel(long row, long column) const
{
    if (column < 1 || column > long(m_series.size()) || row < 1 || row > m_rows)
        return {};
    const Series& se = m_series[column - 1];
    const auto& v = m_data[column - 1][row - 1];
    if (se.pointLabelFormat.empty() || !v)
        return {};
    return QString::fromStdString(vb::Format(vb::Variant(*v), se.pointLabelFormat));
}

bool Chart::constantLine(const std::vector<std::optional<double>>& column)
{
    // A limit line holds its one value in every row.
    if (column.size() < 2)
        return false;
    for (const auto& v : column)
        if (!v || *v != *column.front())
            return false;
    return true;
}

QString Chart::outsideLabel(long row, long column) const
{
    const QString label = pointLabel(row, column);
    if (!label.isEmpty())
        return label;
    const auto v = value(row, column);
    if (!v)
        return {};
    // The value to two decimals at most, with its sign: the axis's labels
    // may print none.
    return QString::number(std::round(*v * 100.0) / 100.0, 'g', 12);
}

QString Chart::valueLabel(double v) const
{
    const Axis& ax = m_plot.axes[AxisIdY];
    // A multiple of the division carries binary noise; a label shows the
    // value to a millionth of the stored division (a drawn division may be
    // a round step that is no multiple of it: 2.5 on a division of 1).
    const double grain = (ax.majorDivision > 0 ? ax.majorDivision : 1.0) * 1e-6;
    double shown = std::round(v / grain) * grain;
    if (shown == 0)
        shown = 0; // never "-0"
    if (ax.labelFormat.empty())
        return QString::number(shown, 'g', 12);
    return QString::fromStdString(vb::Format(vb::Variant(shown), ax.labelFormat));
}

double Chart::roundStep(double atLeast)
{
    if (!(atLeast > 0) || !std::isfinite(atLeast))
        return 1.0;
    double power = std::pow(10.0, std::floor(std::log10(atLeast)));
    for (int i = 0; i < 3; ++i, power *= 10)
        for (double m : {1.0, 2.0, 2.5, 5.0})
            if (m * power >= atLeast * (1 - 1e-9))
                return m * power;
    return 10 * power;
}

std::optional<std::pair<double, double>> Chart::heldRange() const
{
    std::optional<double> least, most;
    auto hold = [&](double v) {
        least = least ? std::min(*least, v) : v;
        most = most ? std::max(*most, v) : v;
    };
    // The other series (limits, the design) first: they are held whole.
    for (std::size_t s = 1; s < m_data.size(); ++s)
        for (const auto& v : m_data[s])
            if (v)
                hold(*v);
    std::optional<double> refLo = least, refHi = most;
    const double division = m_plot.axes[AxisIdY].majorDivision > 0 ? m_plot.axes[AxisIdY].majorDivision : 1.0;
    const double reach = refLo ? HeldSpans * std::max(*refHi - *refLo, division) : 0;
    if (!m_data.empty())
        for (const auto& v : m_data.front())
            if (v && (!refLo || (*v >= *refLo - reach && *v <= *refHi + reach)))
                hold(*v);
    if (!least)
        return std::nullopt;
    return std::make_pair(*least, *most);
}

Chart::Scale Chart::axisScale(double plotHeight, double textHeight) const
{
    const Axis& ax = m_plot.axes[AxisIdY];
    Scale s;
    s.lo = ax.minimum;
    s.hi = ax.maximum > ax.minimum ? ax.maximum : ax.minimum + 1;
    s.division = ax.majorDivision > 0 ? ax.majorDivision : 0;
    const auto held = ax.autoScale ? heldRange() : std::nullopt;
    const double most = std::max(2.0, std::floor(plotHeight / MinTickSpacing));
    // A division grown for the span changes an auto scale's span: settle.
    for (int i = 0; i < 8; ++i) {
        const double d = s.division > 0 ? s.division : 1.0;
        if (held) {
            s.lo = std::floor(held->first / d) * d;
            s.hi = std::ceil(held->second / d) * d;
            // A value on a whole division would lie on the frame.
            if (s.lo >= held->first)
                s.lo -= d;
            if (s.hi <= held->second)
                s.hi += d;
        }
        if (s.division <= 0 || (s.hi - s.lo) / s.division <= most + 1e-9)
            break;
        s.division = roundStep((s.hi - s.lo) / most);
    }
    if (s.division <= 0)
        return s;
    // Labels a line of text apart at least, at round multiples of the
    // division counted from zero.
    const double need = plotHeight > 0 ? textHeight * (s.hi - s.lo) / plotHeight : 0;
    if (s.division >= need) {
        s.labelled = s.division;
        return s;
    }
    for (double r = roundStep(need); r <= s.hi - s.lo; r = roundStep(r * (1 + 1e-6))) {
        const double k = r / s.division;
        if (std::abs(k - std::round(k)) < 1e-6) {
            s.labelled = r;
            return s;
        }
    }
    // A division no round step is a multiple of: every 2nd, 5th, 10th...
    for (double k = 1;; k *= 10)
        for (double m : {1.0, 2.0, 5.0})
            if (m * k * s.division >= need) {
                s.labelled = m * k * s.division;
                return s;
            }
}

std::pair<double, double> Chart::valueScale() const
{
    const QRectF area = plotRect(QRectF(rect()));
    const Scale s = axisScale(area.height(), QFontMetricsF(font()).height());
    return {s.lo, s.hi};
}

void Chart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    render(p, QRectF(rect()));
}

} // namespace chart
