/*
 * Draws a page's length items as a strip of boxes with labels. The items come either from the
 * stored rows (gfReadSuiroZu) or from the entry grid (gfDrawSuiroItems); both become a list of
 * DiagramItem with a total, and one painter draws them. The painter gets its horizontal scale from
 * diagramScale and works on any QPainter, the image overload merely supplying a white one. No
 * state is kept between calls.
 */
#include "sheets/channel/ASuiro/LayingDiagram.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "grid/Spread.h"
#include "sheets/channel/ASuiro/modASuiro.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Format.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace channel {

namespace {

// "#0": a whole number, halves away from zero.
double wholeAwayFromZero(double v)
{
    return std::round(v);
}

const QString OpenChannel = QStringLiteral("開渠");

} // namespace

// For 13500 by 900 twips the unit is 300 and (13500 - 600) / 300 = 43 units fit. A total of 43
// keeps the width of 13500; 50.4 with a margin of 2 widens it to (50 + 2) * 300 = 15600. A height
// of zero gives a unit of 0, which the painter takes as nothing to draw.
DiagramScale diagramScale(QSizeF twips, double total, double margin)
{
    DiagramScale s;
    s.unit = twips.height() / 3;
    s.scaleWidth = twips.width();
    if (s.unit <= 0)
        return s;
    const double fits = wholeAwayFromZero((twips.width() - 2 * s.unit) / s.unit);
    if (total > fits)
        s.scaleWidth = float((wholeAwayFromZero(total) + margin) * s.unit);
    return s;
}

QString diagramLabel(const DiagramItem& item)
{
    // The symbol is returned untrimmed on purpose of comparison: the painter sees that a name was
    // used by the label differing from item.symbol.
    return item.symbol.trimmed().isEmpty() ? item.name.trimmed() : item.symbol;
}

void paintLayingDiagram(QPainter& p, QSizeF twips, QSizeF device,
                        const std::vector<DiagramItem>& items, double total, double margin)
{
    // The strip runs as far as its items reach, where they reach past the
    // total of the measured lengths (a total of rounded values).
    double reach = total;
    double sum = 0;
    for (const DiagramItem& item : items)
        sum += item.length;
    reach = std::max(reach, sum);
    const DiagramScale s = diagramScale(twips, reach, margin);
    if (s.unit <= 0 || s.scaleWidth <= 0)
        return;
    // Horizontal units and twips (vertical) to device units.
    const double sx = device.width() / s.scaleWidth;
    // Only sx follows scaleWidth, so a long strip is squeezed sideways while heights and letter
    // sizes stay as they are.
    const double sy = device.height() / twips.height();
    p.save();
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(std::max(1, int(std::lround(200 * sy)))); // 10 points
    const double u = s.unit;
    // The strip starts one unit from the left and fills the middle third of the height.
    double x = u;
    const double y = u;
    for (const DiagramItem& item : items) {
        const double x2 = x + u * item.length;
        p.drawRect(QRectF(QPointF(x * sx, y * sy), QPointF(x2 * sx, (y + u) * sy)));
        const double centre = (x + (x2 - x) / 2) * sx;
        auto text = [&](const QString& t, double top, const QFont& f) {
            p.setFont(f);
            const QFontMetricsF fm(f, p.device());
            const double w = fm.horizontalAdvance(t);
            // Centred on its box, but kept inside the frame: the last
            // box's length ran over the right border.
            const double edge = 40 * sx;
            // std::clamp needs its lower bound not above its upper one, so a text wider than the
            // frame is simply centred.
            const double left = w + 2 * edge < device.width()
                ? std::clamp(centre - w / 2, edge, device.width() - edge - w)
                : centre - w / 2;
            p.drawText(QPointF(left, top * sy + fm.ascent()), t);
        };
        // A typed name is longer than a symbol: it is made smaller to stay
        // inside its box, down to 6 points.
        // One too long even then shows its start, cut at the box's edge: drawn
        // whole it ran over the neighbouring boxes and the captions.
        QString label = diagramLabel(item);
        QFont labelFont = font;
        if (label != item.symbol) {
            const double room = std::abs(x2 - x) * sx - 2;
            const double wide = QFontMetricsF(font, p.device()).horizontalAdvance(label);
            // On a screen with sy = 1/15 the font is 13 pixels and the floor is 8. A name 120 wide
            // in a room of 60 would need 6 pixels, so it gets 8 and is then shortened by the loop
            // below.
            if (wide > room && wide > 0)
                labelFont.setPixelSize(std::max(int(std::lround(120 * sy)),
                                                int(std::floor(font.pixelSize() * room / wide))));
            const QFontMetricsF fm(labelFont, p.device());
            // Cuts from the end and keeps at least one character, however narrow the box is.
            while (label.size() > 1 && fm.horizontalAdvance(label) > room)
                label.chop(1);
        }
        // The label stands in the middle of the strip whatever its size.
        const double labelTop = 385 + (200 - 200.0 * labelFont.pixelSize() / font.pixelSize()) / 2;
        text(label, labelTop, labelFont);
        // The two tops are fixed twips. They suit a drawing about 990 high, whose boxes run from
        // 330 to 660, and do not move with the unit.
        text(QString::fromStdString(vb::Format(vb::Variant(item.length), "#0.00")),
             item.openChannel ? 660 : 100, font);
        x = x2;
    }
    p.restore();
}

QImage paintLayingDiagram(QSizeF twips, QSize pixels, const std::vector<DiagramItem>& items,
                          double total, double margin)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintLayingDiagram(p, twips, QSizeF(pixels), items, total, margin);
    return image;
}

long gfReadSuiroZu(StoredDiagram& diagram, const SheetKey& key)
{
    // Everything is gathered here and moved to the caller's diagram at the very end, so an early
    // return leaves that one as it was.
    StoredDiagram read;
    {
        Mod_DBIO::AdoRecordset rs;
        if (const long status = Mod_DBIO::gfOpenRecordset(
                rs, modASuiro::gfGetSqlEntyoKanriSum(key), Mod_DBIO::gAdoCon))
            return status;
        if (!rs->eof()) {
            const vb::Variant v = rs->value("管理値合計");
            read.total = v.isNull() ? 0 : vb::CDbl(v);
        }
        Mod_DBIO::gfCloseRecordset(rs);
    }
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, modASuiro::gfGetSqlEntyoKigou(key),
                                                      Mod_DBIO::gAdoCon))
        return status;
    try {
        for (; !rs->eof(); rs->MoveNext()) {
            const vb::Variant len = rs->value("値");
            const vb::Variant flag = rs->value("上下FLG");
            read.items.push_back(
                {QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("記号"))),
                 len.isNull() ? 0 : vb::CDbl(len), !flag.isNull() && vb::CDbl(flag) != 0,
                 QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("工種名")))});
        }
    } catch (const vb::Error& e) {
        Mod_DBIO::gfCloseRecordset(rs);
        // An error without a number still has to come back as non-zero, since 0 means success.
        return e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    diagram = std::move(read);
    return 0;
}

long gfDrawSuiroZu(QImage& image, QSizeF twips, QSize pixels, const SheetKey& key)
{
    StoredDiagram diagram;
    if (const long status = gfReadSuiroZu(diagram, key))
        return status;
    image = paintLayingDiagram(twips, pixels, diagram.items, diagram.total, 2);
    return 0;
}

long gfDrawSuiroItems(QImage& image, QSizeF twips, QSize pixels, grid::Spread& spr, double total)
{
    std::vector<DiagramItem> items;
    for (long r = 1; r <= spr.MaxRows(); ++r) {
        const QString name = spr.cellText(5, r);
        vb::Variant v;
        // Columns 5, 7 and 9 hold the kind's name, its symbol and the measured length. A row
        // lacking the name or the length gets no box.
        if (name.trimmed().isEmpty() || !Mod_Spread::gfGetCellNumber(spr, 9, r, v))
            continue;
        // The grid rows are judged open channel by the word in their name, where the stored rows
        // carry a flag.
        items.push_back({spr.cellText(7, r), vb::CDbl(v), name.contains(OpenChannel), name});
    }
    // The margin grows with the total: 900 gives 2, 3500 gives 3.
    const double margin = std::max(2.0, std::trunc(total / 1000));
    image = paintLayingDiagram(twips, pixels, items, total, margin);
    return 0;
}

} // namespace channel
