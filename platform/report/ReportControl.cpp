/*
 * Turns the controls of a layout section into drawing operations, appended to one list that the
 * caller passes along with the section's origin in page twips. Text controls first pick the box to
 * print in, their own or a larger room, and rendering and the "prints whole" test share that
 * choice so that they agree. Metafiles and charts painted with a QPainter go through a recorder,
 * while a subreport runs its own report into the same list. Apart from a cached scaled picture,
 * rendering leaves the controls unchanged.
 */
#include "report/ReportControl.h"

#include "report/ActiveReport.h"
#include "report/PageCanvas.h"
#include "report/PageRecorder.h"
#include "report/TextLayout.h"
#include "vb/Format.h"

#include <QPainter>

#include <cmath>

namespace report {

ReportControl::ReportControl(ControlKind kind, QString name, QRectF rect)
    : Left(rect.left()), Top(rect.top()), Width(rect.width()), Height(rect.height()), m_kind(kind),
      m_name(std::move(name))
{
}

ReportControl::~ReportControl() = default;

TextBox TextControl::textBox(QPointF origin) const
{
    TextBox tb;
    tb.rect = rect().translated(origin);
    tb.align = Alignment;
    tb.valign = VerticalAlignment;
    tb.wordWrap = WordWrap;
    // A face named with "@" writes vertically, as the layouts' vertical
    // captions expect.
    tb.vertical = VerticalText || Font.name.startsWith(QLatin1Char('@'));
    // The double divisor keeps the tenths: 455 gives 45.5 degrees.
    tb.angle = Angle / 10.0;
    // Boxes are laid against the page's rules: their texts keep clear of them.
    tb.margin = kTextMargin;
    return tb;
}

// Tries the control's own box first and the room only when that cuts the text. If the room would
// cut it too, the own box is returned, so an overlong text never spreads over the room and is
// still cut.
TextBox TextControl::printedBox(const QString& text, QPointF origin) const
{
    TextBox tb = textBox(origin);
    if (text.isEmpty() || !fitText(text, Font, tb).cut)
        return tb;
    const QRectF r = room();
    // Without a room larger than the box there is nothing more to try, and a box with WordWrap off
    // is not made to wrap.
    if (r == rect())
        return tb;
    TextBox inRoom = tb;
    inRoom.rect = r.translated(origin);
    inRoom.wordWrap = true;
    // A field's value stands in its cell's middle, as the row's other values do.
    if (!Room.isValid() || Room.isEmpty())
        inRoom.valign = VAlign::Middle;
    return fitText(text, Font, inRoom).cut ? tb : inRoom;
}

void TextControl::render(std::vector<DrawOp>& ops, QPointF origin) const
{
    const QString text = displayText();
    const TextBox tb = printedBox(text, origin);
    // The fill covers the control's own box even when the text prints in its room. It is added
    // before the text.
    if (BackStyle == 1)
        ops.emplace_back(RectOp{textBox(origin).rect, Pen{Qt::black, 0, LineStyle::Transparent}, BackColor, false});
    // An index rather than a pointer, since the list may reallocate while the text is laid out. It
    // also keeps the search below off operations of earlier controls.
    const std::size_t first = ops.size();
    layoutFittedText(ops, text, Font, ForeColor, tb);
    if (CutFrom.isEmpty())
        return;
    // Only the first text operation carries the whole text, so the cut is recorded once however
    // many operations the layout adds.
    for (std::size_t i = first; i < ops.size(); ++i)
        if (auto* op = std::get_if<TextOp>(&ops[i])) {
            op->cutFrom = CutFrom;
            break;
        }
}

bool TextControl::printsWhole(const QString& text) const
{
    // True for an own box or a room that holds the text; printedBox falls back to the own box when
    // both cut it, and this second fit then reports the cut.
    return !fitText(text, Font, printedBox(text, {})).cut;
}

QRectF TextControl::room() const
{
    // Only a room the layout gives: a cell's free space guessed from the
    // rules around a box ran over units and diagonal rules beside it.
    const QRectF own = rect();
    // The union is the rectangle around both, including a gap between them: a box from 100 to 600
    // and a room from 900 to 1200 give 100 to 1200.
    return Room.isEmpty() ? own : Room.united(own);
}

Label::Label(QString name, QRectF rect, QString caption)
    : TextControl(ControlKind::Label, std::move(name), rect), Caption(std::move(caption))
{
}

Field::Field(QString name, QRectF rect, QString dataField)
    : TextControl(ControlKind::Field, std::move(name), rect), DataField(std::move(dataField))
{
}

QString Field::displayText() const
{
    return formatValue(DataValue, OutputFormat);
}

// The end points may come in any order, so the base class gets a normalized box. Drawing and
// rect() use X1 to Y2 alone: changing Left or Top later does not move the line.
Line::Line(QString name, double x1, double y1, double x2, double y2, int lineWeight)
    : ReportControl(ControlKind::Line, std::move(name),
                    QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized()),
      X1(x1), Y1(y1), X2(x2), Y2(y2), LineWeight(lineWeight)
{
}

void Line::render(std::vector<DrawOp>& ops, QPointF origin) const
{
    // The member LineStyle hides the enum of that name, hence the qualified cast. Clamping first
    // keeps the value in range: 7 becomes 5 and -1 becomes 0.
    const Pen pen{LineColor, lineWeightToTwips(LineWeight),
                  report::LineStyle(std::clamp(LineStyle, 0, 5))};
    if (pen.visible())
        ops.emplace_back(LineOp{QPointF(X1, Y1) + origin, QPointF(X2, Y2) + origin, pen});
}

Shape::Shape(QString name, QRectF rect, Style style)
    : ReportControl(ControlKind::Shape, std::move(name), rect), ShapeStyle(style)
{
}

void Shape::render(std::vector<DrawOp>& ops, QPointF origin) const
{
    const Pen pen{LineColor, lineWeightToTwips(LineWeight),
                  report::LineStyle(std::clamp(LineStyle, 0, 5))};
    // Added whatever the pen, unlike a line, because a shape without a visible outline may still
    // have a fill.
    ops.emplace_back(RectOp{rect().translated(origin), pen, BackStyle == 1 ? BackColor : QColor(),
                            ShapeStyle == Ellipse});
}

Image::Image(QString name, QRectF rect) : ReportControl(ControlKind::Image, std::move(name), rect) {}

void Image::render(std::vector<DrawOp>& ops, QPointF origin) const
{
    const QRectF box = rect().translated(origin);
    // This guards metafiles as well: without a Picture only the border is drawn.
    if (!Picture.isNull() && Picture.width() > 0 && Picture.height() > 0) {
        QRectF target = box;
        QRectF clip;
        // Pictures are measured at the screen's 96 dots per inch, metafiles
        // by the size their header gives.
        const QSizeF natural = PictureMetafile ? PictureMetafile->inches() * kTwipsPerInch
                                               : QSizeF(Picture.width() * 15.0, Picture.height() * 15.0);
        if (SizeMode == Zoom) {
            // The smaller ratio makes the whole picture fit, enlarging small ones too. A natural
            // size of 6000 by 1500 in a box of 3000 by 3000 gives 0.5, so 3000 by 750, centred
            // once the size is set.
            const double s = std::min(box.width() / natural.width(), box.height() / natural.height());
            target.setSize(natural * s);
            target.moveCenter(box.center());
        } else if (SizeMode == Clip) {
            // Natural size from the top left corner; the clip stays empty unless the picture
            // overflows the box.
            target = QRectF(box.topLeft(), natural);
            if (natural.width() > box.width() || natural.height() > box.height())
                clip = box;
        }
        if (PictureMetafile) {
            // Played through a recorder: its lines, fills and texts become
            // the page's own vectors.
            PageRecorder device(ops, target);
            // Declared after the recorder so that it is destroyed, and ends painting, before its
            // device goes.
            QPainter painter(&device);
            // The painter's coordinates start at the target's corner, so the clip is moved from
            // page coordinates to match.
            if (!clip.isEmpty())
                painter.setClipRect(clip.translated(-target.topLeft()));
            PictureMetafile->play(painter, QRectF(QPointF(0, 0), target.size()));
        } else if (const QSize printed = printedPictureSize(Picture.size(), target.size()); printed == Picture.size()) {
            ops.emplace_back(ImageOp{target, Picture, clip, PictureFile});
        } else {
            // The scaled copy is reused until the picture's contents, tracked by cacheKey, or the
            // printed size change. It holds one size at a time.
            if (m_printedFrom != Picture.cacheKey() || m_printedSize != printed) {
                m_printed = Picture.scaled(printed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                m_printedFrom = Picture.cacheKey();
                m_printedSize = printed;
            }
            ops.emplace_back(ImageOp{target, m_printed, clip, PictureFile});
        }
    }
    // The border follows the control's box, not the picture's target, and is added after the
    // picture.
    if (LineStyle > 0)
        ops.emplace_back(RectOp{box, Pen{Qt::black, lineWeightToTwips(1), report::LineStyle(LineStyle)}, {}, false});
}

CheckBox::CheckBox(QString name, QRectF rect, QString caption)
    : ReportControl(ControlKind::CheckBox, std::move(name), rect), Caption(std::move(caption))
{
}

void CheckBox::render(std::vector<DrawOp>& ops, QPointF origin) const
{
    const QRectF box = rect().translated(origin);
    // The square is no taller than a line of text and is centred in the box: a height of 400 with
    // a line height of 240 gives a side of 240, placed 80 down.
    const double side = std::min(box.height(), lineHeight(Font));
    const QRectF mark(box.left(), box.top() + (box.height() - side) / 2.0, side, side);
    const Pen pen{Qt::black, lineWeightToTwips(1), LineStyle::Solid};
    ops.emplace_back(RectOp{mark, pen, {}, false});
    if (Value) {
        QPolygonF tick;
        tick << QPointF(mark.left() + side * 0.2, mark.top() + side * 0.5)
             << QPointF(mark.left() + side * 0.42, mark.top() + side * 0.75)
             << QPointF(mark.left() + side * 0.8, mark.top() + side * 0.25);
        ops.emplace_back(PolygonOp{tick, Pen{Qt::black, lineWeightToTwips(2), LineStyle::Solid}, {}, false});
    }
    if (!Caption.isEmpty()) {
        TextBox tb;
        // The caption starts half a square to the right of the mark and takes the remaining width:
        // a box 2400 wide with a side of 240 leaves 2040.
        tb.rect = QRectF(mark.right() + side / 2.0, box.top(), box.right() - mark.right() - side / 2.0,
                         box.height());
        tb.wordWrap = false;
        layoutText(ops, Caption, Font, Qt::black, tb);
    }
}

SubReport::SubReport(QString name, QRectF rect)
    : ReportControl(ControlKind::SubReport, std::move(name), rect)
{
}

SubReport::~SubReport() = default;

void SubReport::render(std::vector<DrawOp>& ops, QPointF origin) const
{
    // The child report runs again at each rendering; without one the control draws nothing.
    if (Report)
        Report->runInto(ops, rect().translated(origin));
}

Chart::Chart(QString name, QRectF rect) : ReportControl(ControlKind::Chart, std::move(name), rect) {}

void Chart::render(std::vector<DrawOp>& ops, QPointF origin) const
{
    const QRectF area = rect().translated(origin);
    // Draw and Paint are independent: with both set, both add to the page, Draw first.
    if (Draw) {
        PageCanvas canvas(&ops);
        Draw(canvas, area);
    }
    if (Paint) {
        constexpr double kPixel = 15.0;
        PageRecorder device(ops, area, kPixel);
        QPainter painter(&device);
        // The size is handed over in pixels, which the recorder is told are 15 twips each: an area
        // of 3000 by 1500 twips becomes 200 by 100.
        Paint(painter, QRectF(0, 0, area.width() / kPixel, area.height() / kPixel));
    }
}

QString formatValue(const vb::Variant& value, const QString& format)
{
    return QString::fromStdString(vb::Format(value, format.toStdString()));
}

} // namespace report
