#pragma once

// The chart control of the entry forms: a line chart of RowCount points per
// series (one series per data column) on a stored value scale, with markers,
// ticks on the value axis and a zero line; constant limit lines are series
// whose points all hold the limit. The members are those the forms set
// (row count, plot location, axis ticks, series markers, data points).
// It paints itself on a form and onto any QPainter (report pages).

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace chart {

enum AxisId { AxisIdX = 0, AxisIdY = 1, AxisIdY2 = 2, AxisIdZ = 3 };
enum MarkerStyle { MarkerStyleDash = 0, MarkerStyleFilledCircle = 9 };
enum TickStyle { TickNone = 0, TickCenter = 1, TickInside = 2, TickOutside = 3 };

struct Marker
{
    int Size = 60; // twips
    int Style = MarkerStyleDash;
    bool Visible = false;
};

struct Series
{
    bool SeriesMarkerAuto = true;
    Marker marker; // of every data point (DataPoints(-1))
    QColor color;
    double penWidth = 1.0;
    Qt::PenStyle penStyle = Qt::SolidLine;
    // Labels of the data points: each set point shows its value in this
    // number pattern ("#0.00") above it; empty: no labels.
    std::string pointLabelFormat;
    // A limit's line: a point without a set neighbour is a level stroke
    // across its row even where the series shows markers (a line of one
    // point is still a line).
    bool limitLine = false;
};

struct Tick
{
    int Style = TickCenter;
    int Length = 0; // twips
};

struct Axis
{
    Tick tick;
    double minimum = -10.0; // the stored value scale
    double maximum = 10.0;
    double majorDivision = 5.0;
    // Value labels in the program's number patterns ("0.00;0.00;0.00");
    // empty: the shortest plain text of the value.
    std::string labelFormat;
    // Derived from the data when drawn: the smallest span of whole divisions
    // that holds every value inside it, off the frame; the stored minimum and
    // maximum then hold only while no value is set. A value of series 1 far
    // beyond what the other series hold (a limit, the design) is left off
    // the span and marked at the edge, so the limits keep their height.
    bool autoScale = false;
    // A layout that covers the value labels draws none, and keeps no room
    // for them (the category axis: the row numbers under the plot).
    bool showLabels = true;
};

struct Plot
{
    bool AutoLayout = true;
    // LocationRect in twips of the control; used when AutoLayout is off.
    QRectF LocationRect;
    Axis axes[4];
    Axis& axis(int id) { return axes[id]; }
    // The points stand on rules the page draws through the plot (a table's
    // column lines): the value of a point beyond the axis is set beside its
    // mark, right of the rule, not centred on it.
    bool pointsOnRules = false;
};

class Chart : public QWidget
{
    Q_OBJECT
public:
    explicit Chart(QWidget* parent = nullptr);

    long RowCount() const { return m_rows; }
    void setRowCount(long rows);
    long ColumnCount() const { return long(m_series.size()); }
    void setColumnCount(long cols);

    // The addressed data point for Data.
    long Row() const { return m_row; }
    void setRow(long r) { m_row = r; }
    long Column() const { return m_column; }
    void setColumn(long c) { m_column = c; }
    // The value of the addressed point; an unset point leaves a gap.
    std::optional<double> Data() const;
    void setData(double value);
    void clearData();
    std::optional<double> value(long row, long column) const;

    Plot& plot() { return m_plot; }
    const Plot& plot() const { return m_plot; }
    // SeriesCollection(n), 1-based.
    Series& series(long n);

    // Width and height in twips, as the forms read them.
    long widthTwips() const { return long(width()) * 15; }
    long heightTwips() const { return long(height()) * 15; }

    // The value axis as drawn on a plot `plotHeight` pixels high with
    // labels `textHeight` pixels high: its ends, the division its ticks
    // stand at and the division its labels stand at. A division the plot
    // cannot hold apart (ticks closer than a few pixels, labels closer than
    // a line of text) becomes the next round step, 1, 2, 2.5 or 5 times a
    // power of ten; labels stand at round multiples of the tick division.
    struct Scale
    {
        double lo = 0, hi = 1;
        double division = 0; // 0: no ticks
        double labelled = 0; // 0: no labels
    };
    Scale axisScale(double plotHeight, double textHeight) const;
    // The value scale the chart is drawn on: the stored one, or the one the
    // data give when the axis scales itself, on the chart's own plot.
    std::pair<double, double> valueScale() const;
    // The smallest round step (1, 2, 2.5 or 5 times a power of ten) not
    // below `atLeast`.
    static double roundStep(double atLeast);
    // Whether `step` is such a round step.
    static bool isRoundStep(double step) { return step > 0 && roundStep(step) <= step * (1 + 1e-9); }
    // The value axis's label of a division.
    QString valueLabel(double v) const;
    // The label of point `row` of series `column`; empty when the series
    // shows no labels or the point is unset.
    QString pointLabel(long row, long column) const;
    // The value a point beyond the value axis shows at the axis's edge: its
    // point label, else the value itself with its sign.
    QString outsideLabel(long row, long column) const;

    // Draws the chart into `target` (device units of the painter).
    void render(QPainter& p, const QRectF& target) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRectF plotRect(const QRectF& target) const;
    // The least and most value the auto scale holds; none without values.
    std::optional<std::pair<double, double>> heldRange() const;
    static bool constantLine(const std::vector<std::optional<double>>& column);

    long m_rows = 0;
    long m_row = 1;
    long m_column = 1;
    std::vector<Series> m_series;
    std::vector<std::vector<std::optional<double>>> m_data; // [column][row]
    Plot m_plot;
};

} // namespace chart
