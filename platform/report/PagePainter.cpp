/*
 * Replays a page's display list on a QPainter in twips. paintPage visits the operations in list
 * order, so a later one covers what lies under it, and renderPage does the same on a white image
 * scaled to the wanted resolution. Each drawing operation sets the pen, brush or font it uses,
 * while clips and turns are undone by save and restore, so operations do not depend on their
 * neighbours' state.
 */
#include "report/PagePainter.h"

#include "report/PageGlyphs.h"
#include "report/TextLayout.h"

#include <QPainter>
#include <QPainterPath>

namespace report {

namespace {

QPen toQPen(const Pen& pen)
{
    if (!pen.visible())
        return Qt::NoPen;
    // Flat caps end a stroke exactly at its end points; Qt's default square cap would lengthen it
    // by half its width at each end and eat into dash gaps. Qt counts dash lengths in pen widths,
    // not in twips.
    QPen p(pen.color, pen.width);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    const auto dashes = pen.dashPattern();
    if (!dashes.empty())
        p.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    return p;
}

QBrush toBrush(const QColor& fill)
{
    return fill.isValid() && fill.alpha() != 0 ? QBrush(fill) : QBrush(Qt::NoBrush);
}

struct OpPainter
{
    QPainter& p;

    // Runs a drawing inside the operation's clip rectangle, if it has one.
    template <class Draw>
    void clipped(const QRectF& clip, Draw draw) const
    {
        // An empty clip, with no width or no height, means unclipped, not hidden.
        if (clip.isEmpty()) {
            draw();
            return;
        }
        p.save();
        p.setClipRect(clip, Qt::IntersectClip);
        draw();
        p.restore();
    }
    void operator()(const LineOp& op) const
    {
        clipped(op.clip, [&] {
            p.setPen(toQPen(op.pen));
            p.drawLine(op.from, op.to);
        });
    }
    void operator()(const RectOp& op) const
    {
        clipped(op.clip, [&] {
            p.setPen(toQPen(op.pen));
            p.setBrush(toBrush(op.fill));
            if (op.ellipse)
                p.drawEllipse(op.rect);
            else
                p.drawRect(op.rect);
        });
    }
    void operator()(const PolygonOp& op) const
    {
        clipped(op.clip, [&] {
            p.setPen(toQPen(op.pen));
            // An open outline drops its fill even when the operation carries one.
            p.setBrush(op.closed ? toBrush(op.fill) : QBrush(Qt::NoBrush));
            if (op.closed)
                p.drawPolygon(op.points, op.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
            else
                p.drawPolyline(op.points);
        });
    }
    void operator()(const TextOp& op) const
    {
        p.save();
        if (!op.clip.isEmpty())
            p.setClipRect(op.clip, Qt::IntersectClip);
        p.setFont(screenFont(op.font));
        p.setPen(op.color);
        p.translate(op.origin);
        // Qt turns clockwise for positive angles, so the sign is flipped: 90 makes text run up the
        // page. Translating first makes the origin the pivot.
        if (op.angle != 0.0)
            p.rotate(-op.angle);
        // Each character at the advance the layout gave it, so that the
        // screen places text exactly as the PDF does.
        if (isFixedPitchFace(op.font.name)) {
            double x = 0;
            for (int i = 0; i < op.text.size(); ++i) {
                const int len = (op.text.at(i).isHighSurrogate() && i + 1 < op.text.size()) ? 2 : 1;
                const QString ch = op.text.mid(i, len);
                const double w = textWidth(ch, op.font);
                if (lacksCodePage(ch))
                    p.fillPath(glyphOutline(ch, op.font, w).translated(x, 0), op.color);
                else
                    p.drawText(QPointF(x, 0), ch);
                x += w;
                // A surrogate pair is one character of two units: this adds 1 and the loop's own
                // step another, so its second half is not drawn again.
                i += len - 1;
            }
        } else if (lacksCodePage(op.text)) {
            // Drawn as the PDF draws them (see PageGlyphs), so the screen,
            // the printer and the PDF agree.
            for (const GlyphRun& run : codePageRuns(op.text, op.font)) {
                if (run.outline)
                    p.fillPath(glyphOutline(run.text, op.font, run.width).translated(run.x, 0), op.color);
                else
                    p.drawText(QPointF(run.x, 0), run.text);
            }
        } else {
            p.drawText(QPointF(0, 0), op.text);
        }
        if (op.font.underline) {
            // Thickness and drop follow the font size: at 10.5 points (210 twips) the line is 15
            // twips thick and 21 below the baseline. It turns with the text.
            p.setPen(QPen(op.color, op.font.size * kTwipsPerPoint / 14.0));
            const double uy = op.font.size * kTwipsPerPoint * 0.1;
            p.drawLine(QPointF(0, uy), QPointF(op.width, uy));
        }
        p.restore();
    }
    void operator()(const ImageOp& op) const
    {
        p.save();
        if (!op.clip.isEmpty())
            p.setClipRect(op.clip, Qt::IntersectClip);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(op.rect, op.image);
        p.restore();
    }
};

} // namespace

void paintPage(QPainter& painter, const Page& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    OpPainter op{painter};
    for (const DrawOp& d : page.ops)
        std::visit(op, d);
    painter.restore();
}

QImage renderPage(const Page& page, double dpi)
{
    const double scale = dpi / kTwipsPerInch;
    // At 144 dpi a twip is a tenth of a pixel. At least one pixel each way is kept, since a
    // painter cannot open on a null image.
    QImage img(qMax(1, qRound(page.size.width() * scale)), qMax(1, qRound(page.size.height() * scale)),
               QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the paper must be filled before painting.
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.scale(scale, scale);
    paintPage(painter, page);
    return img;
}

} // namespace report
