/*
 * Reads a metafile's bytes into a list of records and replays that list through a painter. Reading
 * checks the header, walks the records by their own lengths up to the end record and settles the
 * picture's frame. Playing hands the records in order to a fresh Player, whose state (window, pen,
 * brush, font, position) each drawing record depends on, so records cannot be skipped or reordered
 * freely. Shapes are built in logical units and mapped to the target by one transform, while text
 * is placed by it and scaled separately.
 */
#include "gdi/Metafile.h"

#include "gdi/Fonts.h"
#include "text/Cp932.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>
#include <variant>

namespace gdi {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
// Records a metafile may hold before it is taken for damage: far beyond any
// drawing, short of what would tie the program up.
constexpr std::size_t kMaxRecords = 2'000'000;

// Little-endian. The casts to unsigned keep a byte such as 0x80 from spreading its sign over the
// high byte. There is no bounds check, so the caller must know that at + 1 lies inside the bytes.
std::uint16_t u16(const QByteArray& b, qsizetype at)
{
    return std::uint16_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}

std::uint32_t u32(const QByteArray& b, qsizetype at)
{
    return std::uint32_t(u16(b, at)) | (std::uint32_t(u16(b, at + 2)) << 16);
}

// Where the metafile header begins, -1 when the bytes begin as no metafile.
qsizetype headerAt(const QByteArray& b)
{
    qsizetype at = 0;
    // The placeable header takes 22 bytes in front of the ordinary one of 18, so the result is 0,
    // 22 or -1. read relies on 22 meaning that a placeable header is there.
    if (b.size() >= 22 && u32(b, 0) == kPlaceableKey)
        at = 22;
    if (b.size() < at + 18)
        return -1;
    const std::uint16_t type = u16(b, at), words = u16(b, at + 2), version = u16(b, at + 4);
    // The header states its own length in 16-bit words, and 9 words are the 18 bytes checked
    // above.
    if ((type != 1 && type != 2) || words != 9 || (version != 0x0100 && version != 0x0300))
        return -1;
    return at;
}

// Red is the low byte of the first word, green its high byte, blue the low byte of the second:
// 0x80FF and 0x0010 give (255, 128, 16). The words go through unsigned so that the shift cannot
// yield a negative green.
QColor colourOf(std::int16_t low, std::int16_t high)
{
    const auto l = std::uint16_t(low), h = std::uint16_t(high);
    return QColor(l & 0xFF, l >> 8, h & 0xFF);
}

struct Pen
{
    int style = 0;
    double width = 0;
    QColor colour = Qt::black;
};
struct Brush
{
    int style = 0;
    QColor colour = Qt::white;
    int hatch = 0;
};
struct Font
{
    double height = 12;
    double escapement = 0;
    int weight = 400;
    bool italic = false, underline = false, strike = false;
    std::string face;
};
using Object = std::variant<std::monostate, Pen, Brush, Font>;

// What SAVEDC stores and RESTOREDC brings back. Pen, brush and font are held as copies, so
// deleting or replacing an object leaves the selected one unchanged.
struct State
{
    QPointF origin{0, 0};
    QSizeF extent{1, 1};
    Pen pen;
    Brush brush;
    Font font;
    QColor textColour = Qt::black;
    QColor backColour = Qt::white;
    bool opaque = true;
    int textAlign = 0;
    Qt::FillRule fill = Qt::OddEvenFill;
    QPointF position;
};

// Plays the records of one metafile onto a painter.
class Player
{
public:
    // The window starts as the picture's frame, so a metafile that sets no window itself still
    // fills the target.
    Player(QPainter& p, const QRectF& target, const QRectF& frame) : m_p(p), m_target(target)
    {
        m_s.origin = frame.topLeft();
        m_s.extent = frame.size();
    }

    void play(std::uint16_t f, const std::vector<std::int16_t>& a)
    {
        // A record shorter than its function reads its missing words as 0.
        const auto word = [&a](std::size_t i) -> std::int16_t { return i < a.size() ? a[i] : 0; };
        const auto at = [&word](std::size_t i) -> double { return word(i); };
        // Most records store their arguments last to first, so y comes before x; pt therefore
        // takes the index of y first.
        const auto pt = [&](std::size_t yi, std::size_t xi) { return QPointF(at(xi), at(yi)); };
        switch (f) {
        case 0x020B: m_s.origin = pt(0, 1); break;                   // SETWINDOWORG
        // transform divides by the extent, so a record with a zero in it is ignored and the
        // previous extent stays.
        case 0x020C: if (at(0) != 0 && at(1) != 0) m_s.extent = QSizeF(at(1), at(0)); break; // SETWINDOWEXT
        case 0x0102: m_s.opaque = at(0) == 2; break;                 // SETBKMODE
        case 0x0201: m_s.backColour = colourOf(word(0), word(1)); break;
        case 0x0209: m_s.textColour = colourOf(word(0), word(1)); break;
        case 0x012E: m_s.textAlign = int(std::uint16_t(word(0))); break;
        case 0x0106: m_s.fill = at(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
        case 0x001E: m_saved.push_back(m_s); break;                  // SAVEDC
        case 0x0127:                                                 // RESTOREDC
            // With nothing saved, the record leaves the state as it is.
            if (!m_saved.empty()) {
                m_s = m_saved.back();
                m_saved.pop_back();
            }
            break;
        // Word 2, the y part of the width, is skipped. The mask keeps the line style and drops the
        // flags above it.
        case 0x02FA: add(Pen{int(at(0)) & 0xFF, at(1), colourOf(word(3), word(4))}); break;
        case 0x02FC: add(Brush{int(at(0)), colourOf(word(1), word(2)), int(at(3))}); break;
        case 0x02FB: add(fontOf(a)); break;
        // These objects are not drawn with, but they must still take a slot: later records name
        // objects by slot number, and a missing entry would shift every number assigned after it.
        case 0x00F7: case 0x0142: case 0x01F9: case 0x06FF: add(std::monostate{}); break; // other objects
        case 0x012D: select(std::size_t(std::uint16_t(word(0)))); break;
        case 0x01F0:                                                 // DELETEOBJECT
            // The slot is emptied, not erased, so the other objects keep their numbers and add can
            // reuse this one.
            if (std::size_t i = std::uint16_t(word(0)); i < m_objects.size())
                m_objects[i].reset();
            break;
        case 0x0214: m_s.position = pt(0, 1); break;                 // MOVETO
        case 0x0213:                                                 // LINETO
            stroke([&](QPainterPath& path) {
                path.moveTo(m_s.position);
                path.lineTo(pt(0, 1));
            });
            // Moved only after the stroke, because the line starts from the old position.
            m_s.position = pt(0, 1);
            break;
        case 0x041B: shape(QPainterPath(), rectOf(a, 0)); break;     // RECTANGLE
        case 0x0418: ellipse(rectOf(a, 0)); break;                   // ELLIPSE
        case 0x061C: {                                               // ROUNDRECT
            QPainterPath path;
            // Words 0 and 1 are the height and width of the corner ellipse; Qt takes radii, hence
            // the halves.
            path.addRoundedRect(rectOf(a, 2), at(1) / 2, at(0) / 2);
            paint(path);
            break;
        }
        case 0x0324: case 0x0325: {                                  // POLYGON, POLYLINE
            const std::size_t n = std::uint16_t(word(0));
            // A count that promises more points than the record holds drops the whole shape: 3
            // points need 7 words.
            if (a.size() < 1 + 2 * n)
                break;
            QPainterPath path;
            // Point lists hold x before y, unlike the single points read through pt.
            for (std::size_t i = 0; i < n; ++i)
                i == 0 ? path.moveTo(at(1 + 2 * i), at(2 + 2 * i)) : path.lineTo(at(1 + 2 * i), at(2 + 2 * i));
            if (f == 0x0324) {
                path.closeSubpath();
                paint(path);
            } else {
                stroke([&](QPainterPath& p) { p = path; });
            }
            break;
        }
        case 0x0538: {                                               // POLYPOLYGON
            const std::size_t polys = std::uint16_t(word(0));
            // k walks the points, which follow all the counts. With two polygons of 3 and 4
            // points, the points start at word 3, the second polygon at word 9, and the record
            // needs 17 words.
            std::size_t k = 1 + polys;
            if (a.size() < k)
                break;
            QPainterPath path;
            for (std::size_t j = 0; j < polys; ++j) {
                const std::size_t n = std::uint16_t(a[1 + j]);
                if (a.size() < k + 2 * n)
                    return;
                for (std::size_t i = 0; i < n; ++i, k += 2)
                    i == 0 ? path.moveTo(at(k), at(k + 1)) : path.lineTo(at(k), at(k + 1));
                path.closeSubpath();
            }
            // All polygons go into one path, so the fill rule decides where overlapping ones leave
            // holes. Painting them one by one would fill those holes.
            paint(path);
            break;
        }
        case 0x0817: case 0x081A: case 0x0830: arc(f, a); break;     // ARC, PIE, CHORD
        case 0x0521: {                                               // TEXTOUT
            const std::size_t n = std::uint16_t(word(0));
            // The string is padded to whole words: 5 bytes take 3 words, which puts y at word 4
            // and x at word 5.
            const std::size_t words = (n + 1) / 2;
            if (a.size() < 1 + words + 2)
                break;
            text(bytesOf(a, 1, n), pt(1 + words, 2 + words));
            break;
        }
        case 0x0A32: {                                               // EXTTEXTOUT
            const std::size_t n = std::uint16_t(word(2));
            // Either of these option bits means that a rectangle of four words stands before the
            // string.
            const std::size_t start = (std::uint16_t(word(3)) & 0x0006) ? 8 : 4;
            if (a.size() < start + (n + 1) / 2)
                break;
            text(bytesOf(a, start, n), pt(0, 1));
            break;
        }
        default: break; // mapping modes, clipping, palettes, raster operations, bitmaps
        }
    }

private:
    // Takes a font record apart by word: height, width, escapement in tenths of a degree,
    // orientation, weight, then flags packed two to a word, and the face name from word 9. A
    // record too short for these fields gives the default font.
    static Font fontOf(const std::vector<std::int16_t>& a)
    {
        Font font;
        if (a.size() < 9)
            return font;
        font.height = a[0];
        font.escapement = a[2] / 10.0;
        font.weight = a[4];
        font.italic = (a[5] & 0xFF) != 0;
        font.underline = ((a[5] >> 8) & 0xFF) != 0;
        font.strike = (a[6] & 0xFF) != 0;
        std::string face;
        // The name ends at the first zero byte or after 32 bytes, low byte of each word first.
        for (std::size_t i = 9; i < a.size() && face.size() < 32; ++i) {
            const char lo = char(a[i] & 0xFF), hi = char((a[i] >> 8) & 0xFF);
            if (lo == 0)
                break;
            face += lo;
            if (hi == 0)
                break;
            face += hi;
        }
        font.face = text::fromCp932(face);
        return font;
    }

    // Unpacks text low byte first, so the word 0x4241 gives "AB"; it stops early where the words
    // run out.
    static std::string bytesOf(const std::vector<std::int16_t>& a, std::size_t from, std::size_t n)
    {
        std::string s;
        for (std::size_t i = 0; i < n && from + i / 2 < a.size(); ++i)
            s += char(i % 2 == 0 ? a[from + i / 2] & 0xFF : (a[from + i / 2] >> 8) & 0xFF);
        return s;
    }

    static QRectF rectOf(const std::vector<std::int16_t>& a, std::size_t from)
    {
        if (a.size() < from + 4)
            return {};
        // bottom, right, top, left
        return QRectF(QPointF(a[from + 3], a[from + 2]), QPointF(a[from + 1], a[from])).normalized();
    }

    // Takes the lowest free slot. The records do not store the number, so it has to come out as
    // the writer counted it: with slots 0 to 2 filled and 1 deleted, the next object becomes 1.
    void add(Object o)
    {
        for (auto& slot : m_objects)
            if (!slot) {
                slot = std::move(o);
                return;
            }
        m_objects.emplace_back(std::move(o));
    }

    void select(std::size_t i)
    {
        if (i >= m_objects.size() || !m_objects[i])
            return;
        // An object that holds none of the three kinds matches no branch and leaves the state
        // alone.
        if (const auto* pen = std::get_if<Pen>(&*m_objects[i]))
            m_s.pen = *pen;
        else if (const auto* brush = std::get_if<Brush>(&*m_objects[i]))
            m_s.brush = *brush;
        else if (const auto* font = std::get_if<Font>(&*m_objects[i]))
            m_s.font = *font;
    }

    // Logical units to the target.
    QTransform transform() const
    {
        // With origin (100, 50), extent 200 x 100 and a target of 400 x 300 at (0, 0), the scales
        // are 2 and 3, and point (150, 80) lands on (100, 90). A negative extent gives a negative
        // scale and so mirrors that axis.
        const double sx = m_target.width() / m_s.extent.width(), sy = m_target.height() / m_s.extent.height();
        return QTransform(sx, 0, 0, sy, m_target.left() - m_s.origin.x() * sx, m_target.top() - m_s.origin.y() * sy);
    }

    QPen qpen() const
    {
        if (m_s.pen.style == 5)
            return Qt::NoPen;
        // Width 0 is one device pixel, whatever the scale.
        QPen pen(m_s.pen.colour, m_s.pen.width);
        // Widths up to 1 become a cosmetic pen of width 0, which keeps a hairline one pixel wide
        // at any scale; wider pens scale with the picture.
        pen.setCosmetic(m_s.pen.width <= 1);
        if (pen.isCosmetic())
            pen.setWidthF(m_s.pen.width <= 1 ? 0 : m_s.pen.width);
        static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine};
        // A dashed or dotted pen wider than one unit draws solid, as the
        // system that writes metafiles draws it (a dashed pen a picture wide
        // held the reading of a 200-byte file for seconds).
        if (m_s.pen.style >= 0 && m_s.pen.style <= 4 && m_s.pen.width <= 1)
            pen.setStyle(styles[m_s.pen.style]);
        pen.setJoinStyle(Qt::MiterJoin);
        return pen;
    }

    QBrush qbrush() const
    {
        // Style 1 is hollow and 2 hatched; any other style is filled solid. The clamp keeps an odd
        // hatch number inside the table.
        switch (m_s.brush.style) {
        case 1: return Qt::NoBrush;
        case 2: {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            return QBrush(m_s.brush.colour, hatches[std::clamp(m_s.brush.hatch, 0, 5)]);
        }
        default: return QBrush(m_s.brush.colour);
        }
    }

    template <class F> void stroke(F build)
    {
        QPainterPath path;
        build(path);
        m_p.save();
        // Combined with the painter's present transform, not put in its place, so a rotation or
        // mirroring set by the caller still applies.
        m_p.setTransform(transform(), true);
        m_p.strokePath(path, qpen());
        m_p.restore();
    }

    void paint(QPainterPath path)
    {
        path.setFillRule(m_s.fill);
        m_p.save();
        m_p.setTransform(transform(), true);
        // A hatch leaves its gaps unpainted, so in opaque mode the background colour goes down
        // first. The outline comes last so that the fill does not cover its inner half.
        if (m_s.brush.style == 2 && m_s.opaque)
            m_p.fillPath(path, m_s.backColour);
        m_p.fillPath(path, qbrush());
        m_p.strokePath(path, qpen());
        m_p.restore();
    }

    void shape(QPainterPath path, const QRectF& r)
    {
        path.addRect(r);
        paint(path);
    }

    void ellipse(const QRectF& r)
    {
        QPainterPath path;
        path.addEllipse(r);
        paint(path);
    }

    // Words 0 to 3 hold the end point and then the start point, each y first; the bounding box
    // follows from word 4.
    void arc(std::uint16_t f, const std::vector<std::int16_t>& a)
    {
        if (a.size() < 8)
            return;
        const QRectF r = rectOf(a, 4);
        if (r.isEmpty())
            return;
        const QPointF c = r.center();
        // Angles on the screen (Y downward) of the radial end points; the
        // arc runs counter-clockwise as the screen shows it.
        const auto angle = [&](double x, double y) { return std::atan2(-(y - c.y()) * r.width() / r.height(), x - c.x()) * 180 / M_PI; };
        const double start = angle(a[3], a[2]), end = angle(a[1], a[0]);
        double sweep = end - start;
        // From 90 to 0 degrees the difference of -90 becomes a sweep of 270. Equal angles become
        // 360, the whole ellipse.
        if (sweep <= 0)
            sweep += 360;
        QPainterPath path;
        // A pie starts at the centre, and arcTo adds the line out to the curve. The others must
        // first move onto the curve, or a stray line would lead to it.
        if (f == 0x081A)
            path.moveTo(c);
        else
            path.arcMoveTo(r, start);
        path.arcTo(r, start, sweep);
        if (f == 0x0817) {
            stroke([&](QPainterPath& p) { p = path; });
            return;
        }
        path.closeSubpath();
        paint(path);
    }

    void text(const std::string& bytes, QPointF at)
    {
        const QString s = QString::fromStdString(text::fromCp932(bytes));
        if (s.isEmpty() || m_s.font.height == 0)
            return;
        // Bit 1 of the alignment makes the text start at the current position and ignore the
        // record's own point.
        if (m_s.textAlign & 1)
            at = m_s.position;
        // A negative height is the character's, a positive one the cell's.
        const double em = m_s.font.height < 0 ? -m_s.font.height : m_s.font.height * 0.8;
        FontSpec spec{m_s.font.face, 100, m_s.font.weight >= 600, m_s.font.italic, m_s.font.underline,
                      m_s.font.strike};
        // makeFont rounds to whole pixels, so the text is measured and built at one fixed size and
        // the painter scales it; small sizes then keep their fractions.
        constexpr double kSize = 100; // drawn at this size, then scaled
        const QFont font = makeFont(spec, kSize);
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(s);
        // dx and dy lead from the reference point to the start of the baseline. By default the
        // point is the top left, so the baseline lies one ascent below it.
        double dx = 0, dy = metrics.ascent();
        // Each mask is compared as a whole value, since 6 contains the bit of 2 and 24 the bit of
        // 8.
        const int horizontal = m_s.textAlign & 6, vertical = m_s.textAlign & 24;
        if (horizontal == 6)
            dx = -width / 2;
        else if (horizontal == 2)
            dx = -width;
        if (vertical == 24)
            dy = 0;
        else if (vertical == 8)
            dy = -metrics.descent();
        const QTransform t = transform();
        const QPointF origin = t.map(at);
        // The text stands upright and reads left to right whatever way the
        // logical axes run; only its size follows the scale.
        const double scale = em / kSize * std::fabs(t.m22());
        m_p.save();
        // In this order the text turns and scales about its reference point. Qt turns clockwise
        // for positive angles, so the sign is reversed to make the escapement counter-clockwise.
        m_p.translate(origin);
        m_p.rotate(-m_s.font.escapement);
        m_p.scale(scale, scale);
        QPainterPath path;
        path.addText(dx, dy, font, s);
        if (m_s.opaque)
            m_p.fillRect(QRectF(dx, dy - metrics.ascent(), width, metrics.height()), m_s.backColour);
        m_p.fillPath(path, m_s.textColour);
        m_p.restore();
        if (m_s.textAlign & 1)
            m_s.position = at + QPointF(width * em / kSize, 0);
    }

    QPainter& m_p;
    QRectF m_target;
    State m_s;
    std::vector<State> m_saved;
    // An empty optional is a free slot; a monostate inside it is a slot taken by an object that is
    // not drawn with.
    std::vector<std::optional<Object>> m_objects;
};

} // namespace

bool Metafile::looksLike(const QByteArray& bytes)
{
    return headerAt(bytes) >= 0;
}

std::shared_ptr<const Metafile> Metafile::read(const QByteArray& b)
{
    const qsizetype header = headerAt(b);
    if (header < 0)
        return nullptr;
    auto m = std::make_shared<Metafile>();
    std::optional<QRectF> frame;
    double unitsPerInch = 1440;
    if (header == 22) {
        const auto s = [&b](qsizetype at) { return double(std::int16_t(u16(b, at))); };
        frame = QRectF(QPointF(s(6), s(8)), QPointF(s(10), s(12))).normalized();
        // A zero here keeps the default of 1440, as it is a divisor further down.
        if (u16(b, 14) != 0)
            unitsPerInch = u16(b, 14);
    }
    qsizetype at = header + 18;
    bool ended = false;
    std::optional<QPointF> origin;
    std::optional<QSizeF> extent;
    while (at + 6 <= b.size() && m->m_records.size() < kMaxRecords) {
        const std::uint32_t words = u32(b, at);
        const std::uint16_t function = u16(b, at + 4);
        // A record counts its own size and function as 3 words, so a smaller length could stall
        // the loop. The length is compared with the bytes left before anything is reserved or
        // read.
        if (words < 3 || qsizetype(words) * 2 > b.size() - at)
            return nullptr;
        if (function == 0) {
            ended = true;
            break;
        }
        Record r;
        r.function = function;
        r.params.reserve(words - 3);
        for (std::uint32_t i = 3; i < words; ++i)
            r.params.push_back(std::int16_t(u16(b, at + qsizetype(i) * 2)));
        // Only the first origin and the first usable extent are noted, as a frame for files
        // without a placeable header. The records are stored all the same and take effect again in
        // play.
        if (function == 0x020B && r.params.size() >= 2 && !origin)
            origin = QPointF(r.params[1], r.params[0]);
        if (function == 0x020C && r.params.size() >= 2 && !extent && r.params[0] != 0 && r.params[1] != 0)
            extent = QSizeF(r.params[1], r.params[0]);
        m->m_records.push_back(std::move(r));
        at += qsizetype(words) * 2;
    }
    // Also reached when the bytes or the allowed number of records run out before an end record.
    if (!ended)
        return nullptr;
    // The frame: the placeable header's box, else the first window set.
    if (!frame && extent)
        frame = QRectF(origin.value_or(QPointF()), *extent);
    if (!frame || frame->width() == 0 || frame->height() == 0)
        return nullptr;
    m->m_frame = *frame;
    // A frame taken from the window may have negative sides, which are kept so that playing
    // mirrors it; the size needs their absolute values. A width of 2880 at 1440 units an inch is 2
    // inches.
    m->m_inches = QSizeF(std::fabs(frame->width()) / unitsPerInch, std::fabs(frame->height()) / unitsPerInch);
    return m;
}

void Metafile::play(QPainter& painter, const QRectF& target) const
{
    painter.save();
    // Intersected with the caller's clip, so drawing stays inside both.
    painter.setClipRect(target, Qt::IntersectClip);
    // A new Player each time, so objects and state left from one playing do not reach the next.
    Player player(painter, target, m_frame);
    for (const Record& r : m_records)
        player.play(r.function, r.params);
    painter.restore();
}

QImage Metafile::render(const QSize& size) const
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // A new QImage holds undefined pixels, and records need not cover the whole frame.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    play(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace gdi
