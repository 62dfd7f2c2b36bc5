/*
 * Carries a drawing to and from the system clipboard as metafile bytes and paints those bytes into
 * an image. renderEmf first cuts the bytes into records that point into the caller's buffer, then
 * goes through them twice: once for the extent of the coordinates and the direction of y, once to
 * replay them with a painter. putDrawingOnClipboard uses that rendering as its test of the bytes
 * as well, so it renders before it offers anything. drawingOnClipboard returns the stored bytes
 * without parsing them.
 */
#include "gdi/DrawingClipboard.h"

#include "gdi/Colour.h"
#include "gdi/EmfWriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <map>

namespace gdi {

namespace {

// A view into the vector given to records(); it owns nothing, so that vector must outlive it
// unchanged.
struct Record
{
    std::uint32_t type = 0;
    const std::uint8_t* p = nullptr; // the bytes after type and size
    std::size_t n = 0;
    std::int32_t i32(std::size_t at) const
    {
        // A field beyond the record reads as 0, so a short record never leads to a read outside
        // the buffer.
        if (at + 4 > n)
            return 0;
        return std::int32_t(std::uint32_t(p[at]) | std::uint32_t(p[at + 1]) << 8 | std::uint32_t(p[at + 2]) << 16 |
                            std::uint32_t(p[at + 3]) << 24);
    }
    std::uint32_t u32(std::size_t at) const { return std::uint32_t(i32(at)); }
};

// The records of the bytes; empty when they do not start with a metafile
// header or a record runs past the end.
std::vector<Record> records(const std::vector<std::uint8_t>& b)
{
    std::vector<Record> out;
    std::size_t at = 0;
    while (at + 8 <= b.size()) {
        Record r;
        r.type = std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
                 std::uint32_t(b[at + 3]) << 24;
        const std::uint32_t size = std::uint32_t(b[at + 4]) | std::uint32_t(b[at + 5]) << 8 |
                                   std::uint32_t(b[at + 6]) << 16 | std::uint32_t(b[at + 7]) << 24;
        // The size counts its own 8 bytes of type and size, so a smaller value is malformed, and 0
        // would keep the loop in place. One bad record discards the whole list.
        if (size < 8 || size % 4 != 0 || at + size > b.size())
            return {};
        r.p = b.data() + at + 8;
        r.n = size - 8;
        out.push_back(r);
        at += size;
        // Bytes after the end record are ignored.
        if (r.type == emr::Eof)
            break;
    }
    if (out.empty() || out.front().type != emr::Header || out.back().type != emr::Eof)
        return {};
    return out;
}

// EMF colour references are the drawing model's 0x00BBGGRR.
QColor colourOf(std::uint32_t c)
{
    return toQColor(long(c & 0xFFFFFF));
}

// Starts inside out, so the first add() sets all four sides and valid() stays false until then.
struct Extent
{
    std::int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    void add(std::int32_t x, std::int32_t y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    bool valid() const { return minX <= maxX; }
};

// The parameters begin with 16 bytes of bounds and the count; the points follow from offset 20, 8
// bytes each. A count larger than the record holds yields only the points that are there.
std::vector<QPoint> pointsOf(const Record& r)
{
    std::vector<QPoint> pts;
    const std::uint32_t count = r.u32(16);
    for (std::uint32_t i = 0; i < count && 20 + i * 8 + 8 <= r.n; ++i)
        pts.emplace_back(r.i32(20 + i * 8), r.i32(24 + i * 8));
    return pts;
}

} // namespace

QImage renderEmf(const std::vector<std::uint8_t>& emf, int longSide)
{
    const std::vector<Record> recs = records(emf);
    if (recs.empty())
        return {};
    bool yUp = false;
    Extent e;
    for (const Record& r : recs) {
        // Modes 2 to 6 are the metric, inch and twip modes, where y grows upwards. The last such
        // record in the list decides for the whole picture.
        if (r.type == emr::SetMapMode)
            yUp = r.u32(0) >= 2 && r.u32(0) <= 6;
        if (r.type == emr::Polygon || r.type == emr::Polyline)
            for (const QPoint& p : pointsOf(r))
                e.add(p.x(), p.y());
        if (r.type == emr::MoveToEx || r.type == emr::LineTo)
            e.add(r.i32(0), r.i32(4));
        // Text counts by its reference point alone, which follows 16 bytes of bounds, 4 of
        // graphics mode and 8 of scales.
        if (r.type == emr::ExtTextOutW)
            e.add(r.i32(28), r.i32(32));
    }
    // A metafile that draws nothing gets the extent of one point and so a blank white image; a
    // null image is kept for bytes that are not a metafile.
    if (!e.valid())
        e.add(0, 0);
    // At least 1 each, so a single point or a straight line does not divide by zero. The 16 pixels
    // are a margin of 8 on each side: an extent of 2016 x 1008 with longSide 1024 gives k = 0.5
    // and an image of 1024 x 520.
    const double w = std::max(1, e.maxX - e.minX), h = std::max(1, e.maxY - e.minY);
    const double k = (longSide - 16) / std::max(w, h);
    QImage img(std::max(16, int(w * k) + 16), std::max(16, int(h * k) + 16), QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    auto map = [&](const QPoint& p) {
        const double x = 8 + (p.x() - e.minX) * k;
        // With y upwards the largest y lands on the top margin: for maxY 1008 and k 0.5, y 1008
        // maps to 8 and y 0 to 512.
        const double y = yUp ? 8 + (e.maxY - p.y()) * k : 8 + (p.y() - e.minY) * k;
        return QPointF(x, y);
    };
    std::map<std::uint32_t, QPen> pens;
    std::map<std::uint32_t, QBrush> brushes;
    std::map<std::uint32_t, double> fonts;
    // In force until the records select something else. fontHeight is in image pixels, like the
    // scaled heights in fonts.
    QPen pen(Qt::black);
    QBrush brush(Qt::white);
    QColor textColour(Qt::black);
    double fontHeight = 12;
    QPointF at;
    for (const Record& r : recs) {
        switch (r.type) {
        case emr::CreatePen: {
            QPen p(colourOf(r.u32(16)));
            // Thin pens stay at least one pixel wide when scaled down; style 5 then replaces the
            // pen with none.
            p.setWidthF(std::max(1.0, r.i32(8) * k));
            if (r.u32(4) == 5)
                p = QPen(Qt::NoPen);
            pens[r.u32(0)] = p;
            break;
        }
        case emr::CreateBrushIndirect:
            brushes[r.u32(0)] = r.u32(4) == 1 ? QBrush(Qt::NoBrush) : QBrush(colourOf(r.u32(8)));
            break;
        case emr::ExtCreateFontIndirectW: fonts[r.u32(0)] = std::abs(r.i32(4)) * k; break;
        case emr::SelectObject: {
            const std::uint32_t hnd = r.u32(0);
            // The top bit marks a stock object, as selectStock sets it: 0x80000008 is the null
            // pen. Stock numbers not listed here leave the current tools alone.
            if (hnd & 0x80000000u) {
                const std::uint32_t stock = hnd & 0x7fffffffu;
                if (stock == EmfWriter::kNullPen)
                    pen = QPen(Qt::NoPen);
                else if (stock == EmfWriter::kBlackPen)
                    pen = QPen(Qt::black);
                else if (stock == EmfWriter::kNullBrush)
                    brush = QBrush(Qt::NoBrush);
                else if (stock == EmfWriter::kWhiteBrush)
                    brush = QBrush(Qt::white);
            } else if (pens.count(hnd)) {
                pen = pens[hnd];
            } else if (brushes.count(hnd)) {
                brush = brushes[hnd];
            } else if (fonts.count(hnd)) {
                fontHeight = std::max(1.0, fonts[hnd]);
            }
            break;
        }
        case emr::SetTextColor: textColour = colourOf(r.u32(0)); break;
        case emr::MoveToEx: at = map(QPoint(r.i32(0), r.i32(4))); break;
        case emr::LineTo: {
            const QPointF to = map(QPoint(r.i32(0), r.i32(4)));
            painter.setPen(pen);
            painter.drawLine(at, to);
            // The end becomes the next start, so a run of LineTo records draws a connected line.
            at = to;
            break;
        }
        case emr::Polyline:
        case emr::Polygon: {
            QPolygonF poly;
            for (const QPoint& p : pointsOf(r))
                poly << map(p);
            painter.setPen(pen);
            if (r.type == emr::Polygon) {
                painter.setBrush(brush);
                painter.drawPolygon(poly);
            } else {
                painter.drawPolyline(poly);
            }
            break;
        }
        case emr::ExtTextOutW: {
            const std::uint32_t chars = r.u32(36), offString = r.u32(40);
            std::u16string text;
            for (std::uint32_t i = 0; i < chars && offString >= 8 && offString - 8 + i * 2 + 2 <= r.n; ++i) {
                // The offset counts from the start of the record, but p starts 8 bytes later: the
                // writer's 76 is index 68 here.
                const std::size_t o = offString - 8 + i * 2;
                text.push_back(char16_t(r.p[o] | r.p[o + 1] << 8));
            }
            QFont font = painter.font();
            font.setPixelSize(std::max(1, int(fontHeight)));
            painter.setFont(font);
            painter.setPen(textColour);
            // drawText takes the baseline, so the text moves down by its height to hang below the
            // reference point.
            painter.drawText(map(QPoint(r.i32(28), r.i32(32))) + QPointF(0, fontHeight),
                             QString::fromStdU16String(text));
            break;
        }
        default: break;
        }
    }
    return img;
}

void clearDrawingClipboard()
{
    if (QClipboard* cb = QGuiApplication::clipboard())
        cb->clear();
}

bool putDrawingOnClipboard(const std::vector<std::uint8_t>& emf)
{
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb)
        return false;
    const QImage picture = renderEmf(emf);
    if (picture.isNull()) {
        cb->clear();
        return false;
    }
    // The clipboard takes ownership of the data in setMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(kEmfMimeType, QByteArray(reinterpret_cast<const char*>(emf.data()), qsizetype(emf.size())));
    data->setImageData(picture);
    cb->setMimeData(data);
    return true;
}

std::vector<std::uint8_t> drawingOnClipboard()
{
    QClipboard* cb = QGuiApplication::clipboard();
    // The data belongs to the clipboard; only the copied bytes leave this function.
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    if (!data || !data->hasFormat(kEmfMimeType))
        return {};
    const QByteArray b = data->data(kEmfMimeType);
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

} // namespace gdi
