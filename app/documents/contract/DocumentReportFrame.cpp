#include "documents/contract/DocumentReportFrame.h"

#include "core/Mod_ValCheck.h"
#include "documents/contract/DocumentDates.h"
#include "jobs/modKaisyaMNT.h"
#include "jobs/modKojiMNT.h"
#include "report/PageCheck.h"
#include "report/ReportControl.h"
#include "report/TextLayout.h"
#include "shell/Mod_Reports.h"
#include "vb/Error.h"


#include <algorithm>
#include <optional>
#include <cmath>

namespace contract {

long DocumentReportFrame::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo,
                                         long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    if (long s = runLoaders(); s != 0)
        return s;
    return outputByMode(aenmRpt);
}

void DocumentReportFrame::ActiveReport_PageStart()
{
    for (const RingedWord& r : m_ringedWords)
        placeRing(r);
}

long DocumentReportFrame::openReportSet(Mod_DBIO::AdoRecordset& rs, const std::string& sql)
{
    if (long s = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon); s != 0)
        return s;
    return rs->eof() ? 1 : 0;
}

long DocumentReportFrame::mfOpenOwnCompany(Mod_DBIO::AdoRecordset& rs)
{
    return openReportSet(rs, modKaisyaMNT::gfGetSqlKaisya(0));
}

long DocumentReportFrame::mfOpenJob(Mod_DBIO::AdoRecordset& rs)
{
    return openReportSet(rs, modKojiMNT::gfGetSqlKouji());
}

long DocumentReportFrame::mfOpenRecordJobAndOwnCompany(Mod_DBIO::AdoRecordset& record,
                                                       const std::string& sql,
                                                       Mod_DBIO::AdoRecordset& job,
                                                       Mod_DBIO::AdoRecordset& own)
{
    if (long s = openReportSet(record, sql); s != 0)
        return s;
    if (long s = mfOpenJob(job); s != 0)
        return s;
    return mfOpenOwnCompany(own);
}

void DocumentReportFrame::setUpPage(double top, double bottom, double left, double right,
                                    bool landscape)
{
    PageSettings.PaperSize = 9;
    PageSettings.Orientation = landscape ? 2 : 1;
    PageSettings.TopMargin = top;
    PageSettings.BottomMargin = bottom;
    PageSettings.LeftMargin = left;
    PageSettings.RightMargin = right;
    hideEnginePrintTools();
}

report::Section& DocumentReportFrame::addFooter(double height, double nmLeft, double nmTop,
                                                double nmWidth, double verLeft, double verTop,
                                                double verWidth)
{
    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), height);
    const QString placeholder(25, QChar('X'));
    auto& nm = field(foot, QStringLiteral("FooterNm"), nmLeft, nmTop, nmWidth, 255, {},
                     report::Align::Right, 10);
    nm.DataValue = placeholder.toStdString();
    nm.Font.name = QStringLiteral("ＭＳ 明朝");
    auto& ver = field(foot, QStringLiteral("FooterVer"), verLeft, verTop, verWidth, 255, {},
                      report::Align::Right, 9);
    ver.DataValue = placeholder.toStdString();
    ver.Font.name = QStringLiteral("ＭＳ 明朝");
    return foot;
}

void DocumentReportFrame::addLabels(report::Section& s, std::span<const LabelSpec> labels)
{
    for (const LabelSpec& spec : labels) {
        auto& l =
            label(s, QString::fromUtf8(spec.name), spec.left, spec.top, spec.width, spec.height,
                  spec.text ? QString::fromUtf8(spec.text) : QStringLiteral("ＸＸＸＸ"),
                  spec.points, spec.align);
        // Data labels wrap within their boxes, as long addresses need.
        l.WordWrap = !spec.text;
    }
}

QPolygonF roundedOutline(const QRectF& box, double radius)
{
    const double r = std::clamp(radius, 0.0, std::min(box.width(), box.height()) / 2);
    const QPointF centres[4] = {{box.right() - r, box.top() + r}, {box.left() + r, box.top() + r},
                                {box.left() + r, box.bottom() - r}, {box.right() - r, box.bottom() - r}};
    QPolygonF outline;
    constexpr int Steps = 12;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= Steps; ++i) {
            // From the right side round each corner in turn.
            const double t = M_PI / 2 * (corner + double(i) / Steps);
            outline << centres[corner] + QPointF(r * std::cos(t), -r * std::sin(t));
        }
    return outline;
}

void RingShape::render(std::vector<report::DrawOp>& ops, QPointF origin) const
{
    const report::Pen pen{LineColor, PenWidth > 0 ? PenWidth : report::lineWeightToTwips(LineWeight)};
    if (Radius < 0)
        ops.emplace_back(report::RectOp{rect().translated(origin), pen, QColor(), true});
    else
        ops.emplace_back(report::PolygonOp{roundedOutline(rect().translated(origin), Radius), pen, QColor()});
}

namespace {

// A ring mark drawn as a ring with round ends filling its box (a stadium):
// it holds a word of two characters as closely as the lines above and
// below allow, where an ellipse through the word's corners runs wide into
// the next word. The glyph "〇" stood on its font's baseline, low and left
// of the word it marked, and a character wide over a word of two.
class RingLabel : public report::Label
{
public:
    RingLabel(QString name, QRectF rect) : report::Label(std::move(name), rect, QStringLiteral("〇")) {}
    // Half the height (a stadium) unless a cell too small for that made it
    // less.
    double Radius = -1;
    // The pen, thinner than a rule's in a cell too low for that and the
    // ring's white on both sides.
    double PenWidth = report::lineWeightToTwips(1);
    void render(std::vector<report::DrawOp>& ops, QPointF origin) const override
    {
        const QRectF box = rect().translated(origin);
        report::PolygonOp op;
        op.points = roundedOutline(box, Radius < 0 ? std::min(box.width(), box.height()) / 2 : Radius);
        op.closed = true;
        op.pen = report::Pen{ForeColor, PenWidth};
        ops.emplace_back(std::move(op));
    }
};

} // namespace

std::vector<QRectF> inkBoxes(const report::TextControl& text)
{
    std::vector<report::DrawOp> ops;
    text.render(ops, QPointF(0, 0));
    std::vector<QRectF> boxes;
    for (const auto& op : ops)
        if (const auto* t = std::get_if<report::TextOp>(&op))
            // A reader without the page's face draws the word in another:
            // the ring keeps its white to the ink of either.
            for (const QRectF& b : report::readerGlyphInkBoxes(*t))
                boxes.push_back(b);
    return boxes;
}

QRectF inkBox(const report::TextControl& text)
{
    QRectF ink;
    for (const QRectF& b : inkBoxes(text))
        ink = ink.united(b);
    return ink;
}

namespace {

// The white a ring's stroke keeps from its own word, the rules of its cell,
// the other words and the next ring: the page's white beside a ring.
constexpr double kRingKeep = report::kRingClearance + 1; // and a twip for rounding
// A ring's stroke and its word's glyphs come out up to half a pixel bolder
// each in a reader drawing the page at 300 dpi, and the word's strokes stand
// up to a pixel off their outlines: a ring keeps that much more white, so
// the paper shows three quarters of a point.
constexpr double kPaperGrowth = 4;
// The thinnest pen a low cell leaves a ring: 0.4 pt.
constexpr double kThinnestRingPen = 8;

// What a ring around `ink` starts from: the ink held a pen's half and the
// ring's white inside the stroke, its half width and height, its centre,
// and the room's half width and height about that centre (its outer edge
// as far off the room's edge).
struct RingFrame
{
    double w, h;
    QPointF c;
    double roomA, roomB;

    RingFrame(const QRectF& ink, const QRectF& room, double pen)
    {
        const double d = pen / 2 + kRingKeep;
        const QRectF held = ink.adjusted(-d, -d, d, d);
        const QRectF within = room.isValid() ? room.adjusted(d, d, -d, -d) : QRectF();
        w = held.width() / 2;
        h = held.height() / 2;
        c = held.center();
        roomA = within.isValid() ? std::min(c.x() - within.left(), within.right() - c.x()) : 1e9;
        roomB = within.isValid() ? std::min(c.y() - within.top(), within.bottom() - c.y()) : 1e9;
    }
    // A fifth of a character clear above and below, or half the room's
    // gap where that is less: the ring runs midway between its word and
    // the next.
    double semiHeight(double em) const { return h + std::max(0.0, std::min(em / 5, (roomB - h) / 2)); }
    QRectF around(double a, double b) const { return QRectF(c.x() - a, c.y() - b, 2 * a, 2 * b); }
};

// A ring whose cell is too small for it shrinks to the cell: its stroke
// stays a hair inside the room on every side.
QRectF keptInside(const QRectF& ring, const QRectF& room, double pen)
{
    if (!room.isValid())
        return ring;
    const double d = pen / 2 + kRingKeep;
    const QRectF within = room.adjusted(d, d, -d, -d);
    if (!within.isValid())
        return ring;
    return ring.intersected(within);
}

QRectF ellipseAround(const QRectF& ink, double em, const QRectF& room, double pen)
{
    const RingFrame f(ink, room, pen);
    const double w = f.w, h = f.h;
    // The flattest ellipse whose curve passes the corners, then a tenth of
    // a character wider (or half the room's gap).
    double b = f.semiHeight(em);
    const double side = std::max(0.0, std::min(em / 10, (f.roomA - w) / 2));
    auto widthFor = [&](double semiHeight) {
        return semiHeight > h ? w / std::sqrt(1 - (h / semiHeight) * (h / semiHeight)) : 2 * w;
    };
    double a = widthFor(b) + side;
    if (a > f.roomA && f.roomA > w) {
        // Taller, as far as the room goes: the height whose width fits.
        const double r = w / (f.roomA - side);
        b = std::max(b, std::min(r < 1 ? h / std::sqrt(1 - r * r) : b, f.roomB));
        a = widthFor(b) + side;
    }
    return f.around(a, b);
}

} // namespace

QRectF ringAround(const QRectF& ink, double em, const QRectF& room, double pen)
{
    return ellipseAround(ink, em, room, pen);
}

QRectF stadiumAround(const QRectF& ink, double em, const QRectF& room, double pen)
{
    const RingFrame f(ink, room, pen);
    // As high as the ellipse; the round ends pass the ink's corners, a
    // tenth of a character (or half the gap) beyond.
    const double b = f.semiHeight(em);
    const double past = f.w + b - std::sqrt(std::max(0.0, b * b - f.h * f.h));
    const double side = std::max(0.0, std::min(em / 10, (f.roomA - past) / 2));
    return f.around(std::max(b, past) + side, b);
}

namespace {

// The cell of the rules around `ink` among the section's lines and
// rectangles: the nearest rule on each side that runs beside the word,
// taken at the near edge of its stroke. A rule through the word (a
// strike-through) bounds nothing.
QRectF cellAround(const report::Section& section, const QRectF& ink, const QRectF& room)
{
    QRectF cell = room;
    auto vertical = [&](double x, double y1, double y2, double half) {
        if (std::min(y1, y2) >= ink.bottom() || std::max(y1, y2) <= ink.top())
            return;
        if (x <= ink.left())
            cell.setLeft(std::max(cell.left(), x + half));
        else if (x >= ink.right())
            cell.setRight(std::min(cell.right(), x - half));
    };
    auto horizontal = [&](double y, double x1, double x2, double half) {
        if (std::min(x1, x2) >= ink.right() || std::max(x1, x2) <= ink.left())
            return;
        if (y <= ink.top())
            cell.setTop(std::max(cell.top(), y + half));
        else if (y >= ink.bottom())
            cell.setBottom(std::min(cell.bottom(), y - half));
    };
    for (const auto& c : section.controls()) {
        if (!c->Visible)
            continue;
        if (const auto* line = dynamic_cast<const report::Line*>(c.get())) {
            const double half = report::lineWeightToTwips(line->LineWeight) / 2;
            if (line->X1 == line->X2)
                vertical(line->X1, line->Y1, line->Y2, half);
            else if (line->Y1 == line->Y2)
                horizontal(line->Y1, line->X1, line->X2, half);
        } else if (const auto* box = dynamic_cast<const report::Shape*>(c.get());
                   box && box->ShapeStyle == report::Shape::Rectangle && box->LineStyle != 0) {
            const double half = report::lineWeightToTwips(box->LineWeight) / 2;
            const QRectF r = box->rect();
            vertical(r.left(), r.top(), r.bottom(), half);
            vertical(r.right(), r.top(), r.bottom(), half);
            horizontal(r.top(), r.left(), r.right(), half);
            horizontal(r.bottom(), r.left(), r.right(), half);
        }
    }
    return cell;
}

} // namespace

namespace {

// Whether a point lies inside a rectangle with corners rounded by `radius`,
// or on it: a ring stands on the corners of its word's white where the cell
// leaves no more (rounding error there once squared a ring's round ends).
bool insideRounded(const QRectF& box, double radius, QPointF p)
{
    if (!box.contains(p))
        return false;
    const double dx = std::max({box.left() + radius - p.x(), 0.0, p.x() - (box.right() - radius)});
    const double dy = std::max({box.top() + radius - p.y(), 0.0, p.y() - (box.bottom() - radius)});
    return dx * dx + dy * dy <= radius * radius + 1e-6;
}

// The largest corner radius at which a ring on `box` holds `held` (a word's
// ink and the ring's clearance), from a stadium's down to a rectangle's.
double holdingRadius(const QRectF& box, const QRectF& held)
{
    const QPointF corners[4] = {held.topLeft(), held.topRight(), held.bottomLeft(), held.bottomRight()};
    for (double r = std::min(box.width(), box.height()) / 2; r > 0; r -= 2)
        if (std::all_of(std::begin(corners), std::end(corners), [&](QPointF c) { return insideRounded(box, r, c); }))
            return r;
    return 0;
}

// Whether the ellipse on `box` holds `held`.
bool ellipseHolds(const QRectF& box, const QRectF& held)
{
    const QPointF c = box.center();
    const double a = box.width() / 2, b = box.height() / 2;
    for (QPointF p : {held.topLeft(), held.topRight(), held.bottomLeft(), held.bottomRight()}) {
        const double x = (p.x() - c.x()) / a, y = (p.y() - c.y()) / b;
        if (x * x + y * y > 1 + 1e-6)
            return false;
    }
    return true;
}

} // namespace

RingPlace ringWithin(const QRectF& ink, double em, const QRectF& free, double pen, bool ellipse,
                     const QRectF& rules)
{
    // The ring stays inside the cell of rules that holds its word, shrunk
    // to it where the cell is smaller than the ring, and its white clear of
    // the other words, but for the word's own white where a word stands
    // closer than that (B010 stacks 般 over 特 a pen's width apart).
    const double d = pen / 2 + kRingKeep;
    QRectF held = ink.adjusted(-d, -d, d, d);
    RingPlace place;
    place.rect = keptInside(ellipse ? ringAround(ink, em, free, pen) : stadiumAround(ink, em, free, pen), free, pen)
                     .united(held);
    if (rules.isValid()) {
        // Each side's stroke middle from the word (in) and from the rule
        // (out); where the rule stands nearer than the white the ring keeps,
        // the stroke moves toward the word until the two whites are alike.
        QRectF& r = place.rect;
        auto midway = [&](double in, double out) { return out < d && out < in ? (in - out) / 2 : 0.0; };
        const double left = midway(ink.left() - r.left(), r.left() - rules.left());
        const double top = midway(ink.top() - r.top(), r.top() - rules.top());
        const double right = midway(r.right() - ink.right(), rules.right() - r.right());
        const double bottom = midway(r.bottom() - ink.bottom(), rules.bottom() - r.bottom());
        r.adjust(left, top, -right, -bottom);
        held.adjust(left, top, -right, -bottom);
    }
    const QRectF& r = place.rect;
    // A ring the cell made too small to hold its word round its ends
    // rounds only its corners, as tightly as holds the word: an ellipse or
    // a stadium through the word's strokes would strike it out.
    if (!ellipse) {
        const double radius = holdingRadius(r, held);
        place.radius = radius < std::min(r.width(), r.height()) / 2 - 1 ? radius : -1;
    } else {
        place.radius = ellipseHolds(r, held) ? -1 : holdingRadius(r, held);
    }
    return place;
}

void DocumentReportFrame::addRings(report::Section& s, std::span<const RingSpec> rings)
{
    for (const RingSpec& r : rings) {
        s.add<RingLabel>(QString::fromUtf8(r.name), QRectF());
        ringWord(QString::fromUtf8(r.name), QString::fromUtf8(r.word));
    }
}

void DocumentReportFrame::ringWord(const QString& ring, const QString& word, const QRectF& room)
{
    m_ringedWords.push_back({ring, word, room});
}

void DocumentReportFrame::placeRing(const RingedWord& ringed)
{
    const QString& word = ringed.word;
    const QRectF& room = ringed.room;
    const auto* printed = control<report::TextControl>(word);
    auto* mark = control<report::ReportControl>(ringed.ring);
    if (!printed || !mark)
        throw vb::Error(9, "DocumentReportFrame",
                        "no ring " + ringed.ring.toStdString() + " or word " + word.toStdString());
    const double em = printed->Font.size * report::kTwipsPerPoint;
    const QRectF ink = inkBox(*printed);
    // The free room around the word: up to the nearest character of the
    // other texts of its section on each side.
    QRectF free = room.isValid() ? room : ink.adjusted(-2 * em, -em, 2 * em, em);
    QRectF rules = free;
    for (const auto& section : sections()) {
        if (section->control(word) != printed)
            continue;
        free = cellAround(*section, ink, free);
        rules = free;
        // The other words met in the cell, whichever order they come in:
        // one word's bound may not hide another nearer one.
        const QRectF cell = free;
        for (const auto& other : section->controls()) {
            if (other.get() == printed || other.get() == mark)
                continue;
            // The characters of the texts as this output prints them (a
            // ring may cross a rule where the layout leaves no room).
            const auto* text = dynamic_cast<const report::TextControl*>(other.get());
            if (!text || other->kind() != report::ControlKind::Label || text->displayText() == QStringLiteral("〇"))
                continue;
            for (const QRectF& o : inkBoxes(*text)) {
                if (!o.intersects(cell) || o.intersects(ink))
                    continue;
                // The side the other ink lies on, by the widest gap.
                const double gaps[4] = {ink.top() - o.bottom(), o.top() - ink.bottom(), ink.left() - o.right(),
                                        o.left() - ink.right()};
                const int sideOf = int(std::max_element(std::begin(gaps), std::end(gaps)) - std::begin(gaps));
                // The ring keeps its white to the other word (its stroke
                // stays that far inside the room); a word ringed in turn
                // shares the gap, its ring as far beyond the middle.
                const bool ringed = std::any_of(m_ringedWords.begin(), m_ringedWords.end(),
                                                [&](const RingedWord& r) { return r.word == other->Name(); });
                auto toward = [&](double near, double far) {
                    return ringed ? (near + far) / 2 + (far > near ? kRingKeep / 2 : -kRingKeep / 2) : far;
                };
                switch (sideOf) {
                case 0: free.setTop(std::max(free.top(), toward(ink.top(), o.bottom()))); break;
                case 1: free.setBottom(std::min(free.bottom(), toward(ink.bottom(), o.top()))); break;
                case 2: free.setLeft(std::max(free.left(), toward(ink.left(), o.right()))); break;
                default: free.setRight(std::min(free.right(), toward(ink.right(), o.left()))); break;
                }
            }
        }
    }
    // The ring stands centred on its word in the room both sides leave.
    const QPointF c = ink.center();
    const double across = std::min(c.x() - free.left(), free.right() - c.x());
    const double down = std::min(c.y() - free.top(), free.bottom() - c.y());
    free = QRectF(c.x() - across, c.y() - down, 2 * across, 2 * down);
    auto* shape = dynamic_cast<RingShape*>(mark);
    auto* ring = dynamic_cast<RingLabel*>(mark);
    // A cell too low for the ring's pen with its white inside and outside
    // takes a thinner pen (B110's 受理 stands 46 twips over its rule, B040's
    // 一般 33), a thick ring as a thin one, down to 0.4 pt.
    const double spare = (free.height() - ink.height()) / 2 - 2 * (kRingKeep + kPaperGrowth);
    const double own = report::lineWeightToTwips(shape ? shape->LineWeight : 1);
    const double pen = std::min(own, std::max(spare, kThinnestRingPen));
    const RingPlace place = ringWithin(ink, em, free, pen + 2 * kPaperGrowth, shape != nullptr, rules);
    const QRectF& r = place.rect;
    if (ring) {
        ring->PenWidth = pen;
        ring->Radius = place.radius;
    } else if (shape) {
        shape->PenWidth = pen;
        shape->Radius = place.radius;
    }
    mark->Left = r.left();
    mark->Top = r.top();
    mark->Width = r.width();
    mark->Height = r.height();
}

void DocumentReportFrame::addRules(report::Section& s, std::span<const RuleSpec> horizontal,
                                   std::span<const RuleSpec> vertical)
{
    for (const RuleSpec& h : horizontal)
        hline(s, h.from, h.to, h.at, h.weight);
    for (const RuleSpec& v : vertical)
        vline(s, v.at, v.from, v.to, v.weight);
}

void DocumentReportFrame::clearLabels(std::span<const LabelSpec> labels,
                                      std::span<const RingSpec> rings)
{
    for (const LabelSpec& spec : labels)
        if (!spec.text)
            setCaption(spec.name, {});
    for (const RingSpec& r : rings)
        setVisible(r.name, false);
}

void DocumentReportFrame::addRooms(std::span<const RoomSpec> rooms)
{
    for (const RoomSpec& r : rooms)
        addRoom(QString::fromUtf8(r.name), QRectF(r.left, r.top, r.width, r.height));
}

void DocumentReportFrame::addRoom(const QString& name, const QRectF& room)
{
    const auto* label = control<report::Label>(name);
    m_rooms[name] = {label->rect(), room, label->WordWrap};
}

report::Label DocumentReportFrame::longTextBox(const QString& name) const
{
    const auto* printed = control<report::TextControl>(name);
    if (!printed)
        throw vb::Error(9, "DocumentReportFrame", "no text control " + name.toStdString());
    const auto room = m_rooms.find(name);
    // A field without a room of the document's takes its cell's.
    if (room == m_rooms.end())
        return textBoxLike(*printed);
    return textBoxLike(*printed, room->second.room, true);
}

forms::PrintedLines DocumentReportFrame::printedLines(const QString& name) const
{
    const auto* printed = control<report::TextControl>(name);
    if (!printed)
        throw vb::Error(9, "DocumentReportFrame", "no text control " + name.toStdString());
    const auto room = m_rooms.find(name);
    const report::Label own = room == m_rooms.end() ? textBoxLike(*printed)
                                                    : textBoxLike(*printed, room->second.layout, room->second.layoutWraps);
    const std::optional<report::Label> larger = room == m_rooms.end()
        ? std::nullopt
        : std::optional<report::Label>(textBoxLike(*printed, room->second.room, true));
    return [own, larger](const QString& text) {
        const report::Label& box = larger && !own.printsWhole(text) ? *larger : own;
        return report::printedParagraphs(text, box.Font, box.printedBox(text, {}));
    };
}

void DocumentReportFrame::setCaption(const char* name, const std::string& text)
{
    const QString key = QString::fromUtf8(name);
    auto* label = control<report::Label>(key);
    label->Caption = QString::fromStdString(text);
    const auto room = m_rooms.find(key);
    if (room == m_rooms.end())
        return;
    label->Left = room->second.layout.left();
    label->Top = room->second.layout.top();
    label->Width = room->second.layout.width();
    label->Height = room->second.layout.height();
    label->WordWrap = room->second.layoutWraps;
    if (label->printsWhole(label->Caption))
        return;
    label->WordWrap = true;
    label->Left = room->second.room.left();
    label->Top = room->second.room.top();
    label->Width = room->second.room.width();
    label->Height = room->second.room.height();
}

void DocumentReportFrame::setVisible(const std::string& name, bool visible)
{
    control<report::ReportControl>(QString::fromStdString(name))->Visible = visible;
}

void DocumentReportFrame::showRings(const std::string& n, const LicenceMarks& marks)
{
    setVisible("lblDaijin" + n, marks.daijin);
    setVisible("lblChiji" + n, marks.tiji);
    setVisible("lblIppan" + n, marks.ippan);
    setVisible("lblTokutei" + n, marks.tokutei);
}

void DocumentReportFrame::fillOwnCompanyLabels(const Mod_DBIO::AdoRecordset& own)
{
    auto text = [&](const char* column) { return Mod_ValCheck::gfNullToStr(own->value(column)); };
    setCaption("lblSyozai", text("住所"));
    setCaption("lblMeisyou", text("請負者商号"));
    setCaption("lblDaihyou", text("請負者職名") + "　" + text("請負者氏名"));
}

void DocumentReportFrame::fillOrdererAndJobLabels(const Mod_DBIO::AdoRecordset& rs)
{
    static const char* const format = "ggg e年 m月 d日";
    auto text = [&](const char* column) { return Mod_ValCheck::gfNullToStr(rs->value(column)); };
    setCaption("lblTeisyutu", eraOrBlank(rs->value("提出日付"), format));
    setCaption("lblSyokuNm", text("発注者職名"));
    setCaption("lblHacchuusya", text("発注者名"));
    setCaption("lblkoujiNm", text("工事名称"));
    setCaption("lblUkeoiDai", printedAmount(rs->value("請負金額")));
    setCaption("lblKoukiStart", eraOfDigits(rs->value("工期開始日"), format));
    setCaption("lblKoukiEnd", eraOfDigits(rs->value("工期終了日"), format));
}

void DocumentReportFrame::PageFooter_Format()
{
    control<report::Field>(QStringLiteral("FooterNm"))->DataValue =
        Mod_Reports::gfGetFooterCompanyName();
    control<report::Field>(QStringLiteral("FooterVer"))->DataValue =
        Mod_Reports::gfGetFooterVersion();
}

} // namespace contract
