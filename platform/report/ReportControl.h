#pragma once

// The controls a layout section holds. Positions are twips within the
// section; each control turns itself into drawing operations at a section's
// place on a page. Member names follow the names the layouts' code uses.

#include "gdi/Metafile.h"
#include "report/DisplayList.h"

#include "vb/Variant.h"

#include <functional>
#include <memory>

class QPainter;

namespace report {

class ActiveReport;
class PageCanvas;
struct TextBox;

enum class ControlKind { Label, Field, Line, Shape, Image, CheckBox, SubReport, Chart };

class ReportControl
{
public:
    ReportControl(ControlKind kind, QString name, QRectF rect);
    virtual ~ReportControl();

    ControlKind kind() const { return m_kind; }
    const QString& Name() const { return m_name; }

    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;

    virtual QRectF rect() const { return {Left, Top, Width, Height}; }
    // Appends the control's drawing, its section placed at origin (page twips).
    virtual void render(std::vector<DrawOp>& ops, QPointF origin) const = 0;

private:
    ControlKind m_kind;
    QString m_name;
};

// A text in a box: the caption of a label or the formatted value of a field.
class TextControl : public ReportControl
{
public:
    using ReportControl::ReportControl;

    FontSpec Font;
    Align Alignment = Align::Left;
    VAlign VerticalAlignment = VAlign::Top;
    QColor ForeColor = Qt::black;
    QColor BackColor = Qt::white;
    int BackStyle = 0; // 0 transparent, 1 filled with BackColor
    bool WordWrap = true;
    bool VerticalText = false; // one character per line, top to bottom
    int Angle = 0;             // tenths of a degree, counter-clockwise
    // The whole text when the layout's code gave this box only a part of
    // it and dropped the rest (a text split over fixed lines): the page
    // names it cut, as it names a text too long for its box.
    QString CutFrom;
    // The free room a text its box cannot hold whole prints in instead,
    // wrapped over its lines and made smaller as a long text is (section
    // twips). Empty: none, the text fits its own box or is cut there.
    QRectF Room;

    virtual QString displayText() const = 0;
    void render(std::vector<DrawOp>& ops, QPointF origin) const override;
    // Whether `text` prints whole in this control's box or its room,
    // wrapped and made smaller as the page prints it, rather than cut.
    bool printsWhole(const QString& text) const;
    // The box its text is laid out in, moved by `origin`.
    TextBox textBox(QPointF origin) const;
    // The box `text` prints in, moved by `origin`: its own box, or its room
    // where only the room holds it whole.
    TextBox printedBox(const QString& text, QPointF origin) const;
    // Room joined with the control's own box; its own box without one.
    QRectF room() const;
};

class Label : public TextControl
{
public:
    Label(QString name, QRectF rect, QString caption = {});
    QString Caption;
    QString displayText() const override { return Caption; }
};

class Field : public TextControl
{
public:
    Field(QString name, QRectF rect, QString dataField = {});
    QString DataField;    // name in the report's Fields, copied in before each format
    vb::Variant DataValue; // Empty, Null and an empty text show nothing
    QString OutputFormat;  // a Format pattern such as "#,##0.00"; empty: the value as it is
    QString displayText() const override;
};

class Line : public ReportControl
{
public:
    Line(QString name, double x1, double y1, double x2, double y2, int lineWeight = 1);
    double X1, Y1, X2, Y2;
    int LineWeight = 1;
    int LineStyle = 1;
    QColor LineColor = Qt::black;
    // The box of the two end points, wherever code has moved them.
    QRectF rect() const override { return QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized(); }
    void render(std::vector<DrawOp>& ops, QPointF origin) const override;
};

class Shape : public ReportControl
{
public:
    enum Style { Rectangle = 0, Ellipse = 1 };
    Shape(QString name, QRectF rect, Style style = Rectangle);
    Style ShapeStyle;
    int LineWeight = 1;
    int LineStyle = 1;
    QColor LineColor = Qt::black;
    int BackStyle = 0; // 0 transparent, 1 filled with BackColor
    QColor BackColor = Qt::white;
    void render(std::vector<DrawOp>& ops, QPointF origin) const override;
};

class Image : public ReportControl
{
public:
    enum SizeModes { Clip = 0, Stretch = 1, Zoom = 2 };
    Image(QString name, QRectF rect);
    QImage Picture;
    // The JPEG file Picture was read from, when it was: the PDF holds these
    // bytes rather than the pixels. Set and cleared with Picture.
    QByteArray PictureFile;
    // The metafile Picture was drawn from, when it was: the page then holds
    // its vectors, drawn at the resolution of every output, rather than the
    // pixels. Set and cleared with Picture.
    std::shared_ptr<const gdi::Metafile> PictureMetafile;
    SizeModes SizeMode = Stretch;
    int LineStyle = 0; // border
    void render(std::vector<DrawOp>& ops, QPointF origin) const override;

private:
    // Picture at the resolution its frame prints at, made once: a camera
    // photo's pages then hold a frame's worth of pixels, not the photo's.
    mutable QImage m_printed;
    mutable qint64 m_printedFrom = 0;
    mutable QSize m_printedSize;
};

class CheckBox : public ReportControl
{
public:
    CheckBox(QString name, QRectF rect, QString caption = {});
    bool Value = false;
    QString Caption;
    FontSpec Font;
    void render(std::vector<DrawOp>& ops, QPointF origin) const override;
};

// Another report run inside a rectangle of this one, its detail flowing down
// and then across the child's columns.
class SubReport : public ReportControl
{
public:
    SubReport(QString name, QRectF rect);
    ~SubReport() override;
    std::shared_ptr<ActiveReport> Report;
    void render(std::vector<DrawOp>& ops, QPointF origin) const override;
};

// Drawn content (a chart, a sketch) each time the control is placed on a
// page: either on the page canvas, given the rectangle in page twips, or
// with a QPainter whose units are screen pixels (15 twips) from the
// control's top left corner, as a chart control paints itself on a form,
// given the rectangle to fill.
class Chart : public ReportControl
{
public:
    Chart(QString name, QRectF rect);
    std::function<void(PageCanvas&, const QRectF&)> Draw;
    std::function<void(QPainter&, const QRectF&)> Paint;
    void render(std::vector<DrawOp>& ops, QPointF origin) const override;
};

// A value as a field shows it: VB's Format with the field's pattern.
QString formatValue(const vb::Variant& value, const QString& format);

} // namespace report
