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

QImage paintLayingDiagram(QSizeF twips, QSize pixels, const std::vector<DiagramItem>& items,
                          double total, double margin)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    const DiagramScale s = diagramScale(twips, total, margin);
    if (s.unit <= 0 || s.scaleWidth <= 0)
        return image;
    // Horizontal units and twips (vertical) to pixels.
    const double sx = pixels.width() / s.scaleWidth;
    const double sy = pixels.height() / twips.height();
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(std::max(1, int(std::lround(200 * sy)))); // 10 points
    p.setFont(font);
    const QFontMetricsF fm(font);
    const double u = s.unit;
    double x = u;
    const double y = u;
    for (const DiagramItem& item : items) {
        const double x2 = x + u * item.length;
        p.drawRect(QRectF(QPointF(x * sx, y * sy), QPointF(x2 * sx, (y + u) * sy)));
        const double centre = (x + (x2 - x) / 2) * sx;
        auto text = [&](const QString& t, double top) {
            const double w = fm.horizontalAdvance(t);
            p.drawText(QPointF(centre - w / 2, top * sy + fm.ascent()), t);
        };
        text(item.symbol, 385);
        text(QString::fromStdString(vb::Format(vb::Variant(item.length), "#0.00")),
             item.openChannel ? 660 : 100);
        x = x2;
    }
    return image;
}

long gfDrawSuiroZu(QImage& image, QSizeF twips, QSize pixels, const SheetKey& key)
{
    double total = 0;
    {
        Mod_DBIO::AdoRecordset rs;
        if (const long status = Mod_DBIO::gfOpenRecordset(
                rs, modASuiro::gfGetSqlEntyoKanriSum(key), Mod_DBIO::gAdoCon))
            return status;
        if (!rs->eof()) {
            const vb::Variant v = rs->value("管理値合計");
            total = v.isNull() ? 0 : vb::CDbl(v);
        }
        Mod_DBIO::gfCloseRecordset(rs);
    }
    std::vector<DiagramItem> items;
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, modASuiro::gfGetSqlEntyoKigou(key),
                                                      Mod_DBIO::gAdoCon))
        return status;
    try {
        for (; !rs->eof(); rs->MoveNext()) {
            const vb::Variant len = rs->value("値");
            const vb::Variant flag = rs->value("上下FLG");
            items.push_back({QString::fromStdString(Mod_ValCheck::gfNullToStr(rs->value("記号"))),
                             len.isNull() ? 0 : vb::CDbl(len),
                             !flag.isNull() && vb::CDbl(flag) != 0});
        }
    } catch (const vb::Error& e) {
        Mod_DBIO::gfCloseRecordset(rs);
        return e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    image = paintLayingDiagram(twips, pixels, items, total, 2);
    return 0;
}

long gfDrawSuiroItems(QImage& image, QSizeF twips, QSize pixels, grid::Spread& spr, double total)
{
    std::vector<DiagramItem> items;
    for (long r = 1; r <= spr.MaxRows(); ++r) {
        const QString name = spr.cellText(5, r);
        vb::Variant v;
        if (name.trimmed().isEmpty() || !Mod_Spread::gfGetCellNumber(spr, 9, r, v))
            continue;
        items.push_back({spr.cellText(7, r), vb::CDbl(v), name.contains(OpenChannel)});
    }
    const double margin = std::max(2.0, std::trunc(total / 1000));
    image = paintLayingDiagram(twips, pixels, items, total, margin);
    return 0;
}

} // namespace channel
