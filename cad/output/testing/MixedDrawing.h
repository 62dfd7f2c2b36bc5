#pragma once

// A large drawing of mixed figure kinds for the speed checks of the redraw:
// texts, arcs, polylines and dimensions in turn, scattered over an A4 sheet
// at 1:100 (world units of 0.01 mm on paper), as a surveyed site plan holds
// them. The same figures are offered as plain geometry for a peer that draws
// them without the engine.

#include "store/clsDataBase.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace cadoutput::testing {

struct MixedFigure
{
    enum Kind { Text, Arc, PolyLine, Dimension } kind;
    double x, y;          // text corner, arc centre, polyline start, dimension start
    double w, h;          // text box, arc radius (w), polyline step, dimension length (w)
    double start, sweep;  // arc angles in degrees
    std::string text;
};

// `count` figures over paper of 297 x 210 mm at 1:`scale`.
inline std::vector<MixedFigure> mixedFigures(int count, short scale = 100)
{
    std::mt19937 random(62);
    std::uniform_real_distribution<double> x(0, 297.0 * scale), y(0, 210.0 * scale), a(0, 360);
    std::vector<MixedFigure> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const double px = x(random), py = y(random);
        switch (i % 4) {
        case 0: out.push_back({MixedFigure::Text, px, py, 6.0 * scale, 2.5 * scale, 0, 0, "No." + std::to_string(i % 1000)}); break;
        case 1: out.push_back({MixedFigure::Arc, px, py, 3.0 * scale, 0, a(random), 120, {}}); break;
        case 2: out.push_back({MixedFigure::PolyLine, px, py, 2.0 * scale, 0, 0, 0, {}}); break;
        default: out.push_back({MixedFigure::Dimension, px, py, 10.0 * scale, 0, 0, 0, {}}); break;
        }
    }
    return out;
}

// The polyline's points: five steps of a zigzag.
inline std::vector<std::pair<double, double>> zigzag(const MixedFigure& f)
{
    std::vector<std::pair<double, double>> p;
    for (int k = 0; k < 6; ++k)
        p.emplace_back(f.x + k * f.w, f.y + (k % 2) * f.w);
    return p;
}

inline void storeMixedFigures(cadstore::clsDataBase& db, const std::vector<MixedFigure>& figures)
{
    using cadstore::PointIn;
    for (const MixedFigure& f : figures) {
        switch (f.kind) {
        case MixedFigure::Text:
            db.gfSetText(cadstore::FidText, f.text, 1, PointIn{f.x, f.y, 0, 1002}, PointIn{f.x + f.w, f.y, 0, 1003},
                         PointIn{f.x + f.w, f.y + f.h, 0, 1003}, PointIn{f.x, f.y + f.h, 0, 1003});
            break;
        case MixedFigure::Arc:
            db.gfSetArc(cadstore::FidArc, PointIn{f.x, f.y, 0, 2011}, PointIn{f.x + f.w, f.y, 0, 2013},
                        PointIn{f.x, f.y + f.w, 0, 2014}, f.start, f.start + f.sweep, 2003);
            break;
        case MixedFigure::PolyLine: {
            const auto p = zigzag(f);
            std::vector<double> xs{0}, ys{0}, zs{0};
            std::vector<short> nid{0};
            for (std::size_t k = 0; k < p.size(); ++k) {
                xs.push_back(p[k].first);
                ys.push_back(p[k].second);
                zs.push_back(0);
                nid.push_back(k == 0 ? 1002 : k + 1 == p.size() ? 1005 : 1003);
            }
            db.gfSetPolyLine(cadstore::FidPolyLine, xs, ys, zs, nid, long(p.size()));
            break;
        }
        case MixedFigure::Dimension:
            db.gfSetDimension(cadstore::FidDimension, PointIn{f.x, f.y, 0, 1002}, PointIn{f.x + f.w, f.y, 0, 1005}, 0,
                              1, 0, 4001, 0, 0, 10, 4002);
            break;
        }
    }
}

// A figure as plain QPainter draws it, in a view's pixels.
struct PlainShape
{
    MixedFigure::Kind kind;
    QPointF a, b;
    QRectF rect;
    int start = 0, span = 0;
    QPolygonF line;
    QString text;
};

// The figures in pixels, `px` mapping a world point to the view: the texts
// in their boxes, the arcs, the zigzags and each dimension's ends.
template <class ToPixels>
std::vector<PlainShape> plainShapes(const std::vector<MixedFigure>& figures, ToPixels px)
{
    std::vector<PlainShape> shapes;
    shapes.reserve(figures.size());
    for (const MixedFigure& f : figures) {
        PlainShape s{f.kind, {}, {}, {}};
        switch (f.kind) {
        case MixedFigure::Text:
            s.rect = QRectF(px(f.x, f.y + f.h), px(f.x + f.w, f.y)).normalized();
            s.text = QString::fromStdString(f.text);
            break;
        case MixedFigure::Arc: {
            const QPointF c = px(f.x, f.y), e = px(f.x + f.w, f.y);
            const double r = e.x() - c.x();
            s.rect = QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
            s.start = int(f.start * 16);
            s.span = int(f.sweep * 16);
            break;
        }
        case MixedFigure::PolyLine:
            for (const auto& [x, y] : zigzag(f))
                s.line << px(x, y);
            break;
        case MixedFigure::Dimension:
            s.a = px(f.x, f.y);
            s.b = px(f.x + f.w, f.y);
            s.text = QString::number(f.w, 'f', 0);
            break;
        }
        shapes.push_back(std::move(s));
    }
    return shapes;
}

// The shapes drawn straight with QPainter: the texts at their box's height,
// the arcs, the zigzags, and each dimension's line, extension lines, arrow
// strokes and value. The peer an engine's redraw of the same figures is
// weighed against.
inline void paintPlain(QImage& image, const std::vector<PlainShape>& shapes)
{
    QFont font(QStringLiteral("IPAGothic"));
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    for (const PlainShape& s : shapes) {
        switch (s.kind) {
        case MixedFigure::Text:
            font.setPixelSize(std::max(1, int(s.rect.height())));
            p.setFont(font);
            p.drawText(s.rect, Qt::AlignCenter, s.text);
            break;
        case MixedFigure::Arc: p.drawArc(s.rect, s.start, s.span); break;
        case MixedFigure::PolyLine: p.drawPolyline(s.line); break;
        case MixedFigure::Dimension: {
            const QPointF up(0, -6), tip(4, 2);
            p.drawLine(s.a + up, s.b + up);
            p.drawLine(s.a, s.a + up * 1.5);
            p.drawLine(s.b, s.b + up * 1.5);
            p.drawLine(s.a + up, s.a + up + tip);
            p.drawLine(s.b + up, s.b + up + QPointF(-tip.x(), tip.y()));
            font.setPixelSize(8);
            p.setFont(font);
            p.drawText(QRectF(s.a + up * 3, s.b + up), Qt::AlignCenter, s.text);
            break;
        }
        }
    }
}

} // namespace cadoutput::testing
