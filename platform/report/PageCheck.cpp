#include "report/PageCheck.h"

#include "report/PageGlyphs.h"
#include "report/TextLayout.h"

#include "geometry/SegmentClip.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

namespace report {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

struct Run
{
    std::size_t index;
    const TextOp* op;
    QRectF ink;                // all its pieces
    std::vector<QRectF> pieces;
};

bool anyOverlap(const std::vector<QRectF>& a, const std::vector<QRectF>& b, double dx, double dy);

// How far two rectangles share area, as the smaller of the two extents.
bool overlapsBy(const QRectF& a, const QRectF& b, double dx, double dy)
{
    const QRectF i = a.intersected(b);
    return i.width() > dx && i.height() > dy;
}

bool anyOverlap(const std::vector<QRectF>& a, const std::vector<QRectF>& b, double dx, double dy)
{
    for (const QRectF& x : a)
        for (const QRectF& y : b)
            if (overlapsBy(x, y, dx, dy))
                return true;
    return false;
}

// How far two texts' cells may run into each other unseen: a tenth of a
// point, what a drawing's texts laid out at the drawing's own small size
// and measured at their printed size differ by.
constexpr double kCellSlack = 2.0; // twips

// The share of a full-width character's cell its ink keeps clear of at the
// start or end of a stretch: brackets and stops stand in one half of their
// cell, a colon or middle dot in its middle half; Japanese typesetting sets
// them so, in every face.
double blankShare(QChar c, bool atStart)
{
    static const QString openers = QStringLiteral("（「『【〔［｛〈《");
    static const QString closers = QStringLiteral("）」』】〕］｝〉》、。，．");
    static const QString middles = QStringLiteral("：；・");
    if (middles.contains(c))
        return 0.25;
    return (atStart ? openers : closers).contains(c) ? 0.5 : 0.0;
}

// The cells a level text's characters take on its line, stretch by
// stretch between its blanks, less the blank share of a bracket or stop at
// a stretch's ends.
std::vector<QRectF> characterCells(const TextOp& op)
{
    std::vector<QRectF> cells = textInkPieces(op);
    const QString& t = op.text;
    std::size_t k = 0;
    for (int i = 0; i < t.size() && k < cells.size();) {
        while (i < t.size() && isBlank(t.at(i)))
            ++i;
        int j = i;
        while (j < t.size() && !isBlank(t.at(j)))
            ++j;
        if (j == i)
            break;
        QRectF& cell = cells[k++];
        const double first = textWidth(t.mid(i, 1), op.font);
        const double last = textWidth(t.mid(j - 1, 1), op.font);
        cell.setLeft(cell.left() + blankShare(t.at(i), true) * first);
        cell.setRight(cell.right() - blankShare(t.at(j - 1), false) * last);
        i = j;
    }
    return cells;
}

// What a text standing beside another on their line, nearer than the
// page's white, says ("touches another text at its right"); empty when
// they stand apart, or one above the other.
QString textBeside(const Run& a, const Run& b)
{
    if (a.op->angle != 0 || b.op->angle != 0)
        return {};
    // Text written down the page is set one character at a time, its
    // columns a line's spacing apart: single characters beside single
    // characters are one text's own columns, not two texts.
    if (a.op->text.size() <= 2 && b.op->text.size() <= 2 && a.op->text.toUcs4().size() == 1 &&
        b.op->text.toUcs4().size() == 1)
        return {};
    const double gap = std::max(a.ink.left() - b.ink.right(), b.ink.left() - a.ink.right());
    if (gap >= kTextClearance)
        return {};
    const double shared = std::min(a.ink.bottom(), b.ink.bottom()) - std::max(a.ink.top(), b.ink.top());
    if (shared < 0.5 * std::min(a.ink.height(), b.ink.height()))
        return {};
    const QString side = a.ink.center().x() < b.ink.center().x() ? QStringLiteral("right") : QStringLiteral("left");
    // Two texts whose characters' cells run into each other touch in any
    // face a reader draws them with, whatever white this face's side
    // bearings leave between them (「5.3」 into 「(%)」). A value set in
    // the blank its caption leaves for it stands in blank cells only.
    const std::vector<QRectF> cellsA = characterCells(*a.op), cellsB = characterCells(*b.op);
    for (const QRectF& x : cellsA)
        for (const QRectF& y : cellsB)
            if (std::max(x.left() - y.right(), y.left() - x.right()) < -kCellSlack
                && std::min(x.bottom(), y.bottom()) - std::max(x.top(), y.top()) > 0)
                return QStringLiteral("touches another text at its %1").arg(side);
    for (const QRectF& x : glyphInkBoxes(*a.op))
        for (const QRectF& y : glyphInkBoxes(*b.op)) {
            const double across = std::max(x.left() - y.right(), y.left() - x.right());
            const double down = std::max(x.top() - y.bottom(), y.top() - x.bottom());
            // Glyphs running into each other by less than the overprint
            // check takes touch as surely as glyphs a hair apart.
            if (across < kTextClearance && down < 0)
                return QStringLiteral("touches another text at its %1").arg(side);
        }
    return {};
}

bool filled(const QColor& c)
{
    return c.isValid() && c.alpha() != 0;
}

// Whether the segment a-b passes through the inside of r (Liang-Barsky).
bool segmentCrosses(QPointF a, QPointF b, const QRectF& r)
{
    if (r.isEmpty())
        return false;
    double t0, t1;
    return geometry::clipSegment(a.x(), a.y(), b.x() - a.x(), b.y() - a.y(),
                                 {r.left(), r.right(), r.top(), r.bottom()}, geometry::BoxEdge::Outside, t0, t1);
}

// The rules of a page: its lines and the edges of its rectangles, each
// with the box that clips it.
struct Rule
{
    QPointF from, to;
    QRectF clip;
    double half = 0; // half the pen's width
    std::size_t index = 0; // of its operation on the page
};

std::vector<Rule> pageRules(const Page& page)
{
    std::vector<Rule> rules;
    for (std::size_t i = 0; i < page.ops.size(); ++i) {
        const DrawOp& op = page.ops[i];
        if (const auto* line = std::get_if<LineOp>(&op); line && line->pen.visible()) {
            rules.push_back({line->from, line->to, line->clip, line->pen.width / 2, i});
        } else if (const auto* rect = std::get_if<RectOp>(&op);
                   rect && !rect->ellipse && rect->pen.visible()) {
            const QRectF& r = rect->rect;
            const double h = rect->pen.width / 2;
            rules.push_back({r.topLeft(), r.topRight(), rect->clip, h, i});
            rules.push_back({r.bottomLeft(), r.bottomRight(), rect->clip, h, i});
            rules.push_back({r.topLeft(), r.bottomLeft(), rect->clip, h, i});
            rules.push_back({r.topRight(), r.bottomRight(), rect->clip, h, i});
        } else if (const auto* poly = std::get_if<PolygonOp>(&op); poly && poly->pen.visible()) {
            // A drawing's outlines (a dam's crest and notch, a chart's
            // curve) cross words as a line does, each stroke of them.
            const QPolygonF& pts = poly->points;
            for (qsizetype k = 1; k < pts.size(); ++k)
                rules.push_back({pts[k - 1], pts[k], poly->clip, poly->pen.width / 2, i});
            if (poly->closed && pts.size() > 2 && pts.front() != pts.back())
                rules.push_back({pts.back(), pts.front(), poly->clip, poly->pen.width / 2, i});
        }
    }
    return rules;
}

bool isInk(const QColor& c)
{
    return filled(c) && c.rgb() != QColor(Qt::white).rgb();
}

// The extent of what a drawing operation puts on paper (the half of its
// pen's width beyond its path, within its clip); empty when it prints
// nothing, with a few words that name it.
std::pair<QRectF, QString> markOf(const DrawOp& op)
{
    auto clipped = [](QRectF r, const QRectF& clip) { return clip.isEmpty() ? r : r.intersected(clip); };
    auto stroked = [](const QRectF& r, const Pen& pen) {
        const double h = pen.visible() ? std::max(pen.width, 1.0) / 2 : 0.0;
        return r.adjusted(-h, -h, h, h);
    };
    auto name = [](const char* kind, const QRectF& r) {
        return QStringLiteral("%1 (%2,%3-%4,%5)")
            .arg(QLatin1String(kind))
            .arg(r.left(), 0, 'f', 0).arg(r.top(), 0, 'f', 0)
            .arg(r.right(), 0, 'f', 0).arg(r.bottom(), 0, 'f', 0);
    };
    if (const auto* line = std::get_if<LineOp>(&op)) {
        if (!line->pen.visible())
            return {};
        const QRectF path = QRectF(line->from, line->to).normalized();
        return {clipped(stroked(path, line->pen), line->clip), name("a line", path)};
    }
    if (const auto* rect = std::get_if<RectOp>(&op)) {
        if (!rect->pen.visible() && !isInk(rect->fill))
            return {};
        const QRectF r = rect->rect.normalized();
        return {clipped(rect->pen.visible() ? stroked(r, rect->pen) : r, rect->clip),
                name(rect->ellipse ? "an ellipse" : "a rectangle", r)};
    }
    if (const auto* poly = std::get_if<PolygonOp>(&op)) {
        if (!poly->pen.visible() && !(poly->closed && isInk(poly->fill)))
            return {};
        const QRectF r = poly->points.boundingRect();
        return {clipped(poly->pen.visible() ? stroked(r, poly->pen) : r, poly->clip), name(poly->closed ? "a polygon" : "a polyline", r)};
    }
    if (const auto* img = std::get_if<ImageOp>(&op))
        return {clipped(img->rect, img->clip), name("a picture", img->rect)};
    return {};
}

const Rule* ruleThrough(const std::vector<Rule>& rules, const QRectF& inner)
{
    for (const Rule& rule : rules) {
        const QRectF hit = rule.clip.isEmpty() ? inner : inner.intersected(rule.clip);
        if (segmentCrosses(rule.from, rule.to, hit))
            return &rule;
    }
    return nullptr;
}

QString crossedBy(const Rule& rule)
{
    return QStringLiteral("is crossed by a rule (%1,%2-%3,%4)")
        .arg(rule.from.x(), 0, 'f', 0)
        .arg(rule.from.y(), 0, 'f', 0)
        .arg(rule.to.x(), 0, 'f', 0)
        .arg(rule.to.y(), 0, 'f', 0);
}


double distance(QPointF p, const QRectF& r)
{
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

double distance(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = a + t * ab - p;
    return std::hypot(q.x(), q.y());
}

// A ring round a word: the points of its stroke's middle, close enough
// that nothing slips between two of them, and half its pen.
struct Ring
{
    std::size_t index;
    QRectF box;
    std::vector<QPointF> curve;
    double half;
};

std::vector<QPointF> densePoints(const QPolygonF& pts, bool closed)
{
    std::vector<QPointF> out;
    const qsizetype n = pts.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = pts[i];
        if (i + 1 == n && !closed) {
            out.push_back(a);
            break;
        }
        const QPointF b = pts[(i + 1) % n];
        const int steps = std::max(1, int(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y()) / 4)));
        for (int k = 0; k < steps; ++k)
            out.push_back(a + (b - a) * (double(k) / steps));
    }
    return out;
}

// The rings of a page: unfilled ellipses, and unfilled closed outlines
// standing about a text no more than a few characters high (the
// round-ended licence marks); a drawing's outlines are larger than the
// words in them.
std::vector<Ring> pageRings(const Page& page, const std::vector<Run>& runs)
{
    std::vector<Ring> rings;
    for (std::size_t i = 0; i < page.ops.size(); ++i) {
        const DrawOp& op = page.ops[i];
        if (const auto* rect = std::get_if<RectOp>(&op);
            rect && rect->ellipse && rect->pen.visible() && !filled(rect->fill)) {
            const QRectF r = rect->rect.normalized();
            QPolygonF pts;
            constexpr int Steps = 720;
            for (int k = 0; k < Steps; ++k) {
                const double t = 2 * M_PI * k / Steps;
                pts << r.center() + QPointF(r.width() / 2 * std::cos(t), r.height() / 2 * std::sin(t));
            }
            rings.push_back({i, r, densePoints(pts, true), rect->pen.width / 2});
        } else if (const auto* poly = std::get_if<PolygonOp>(&op);
                   poly && poly->closed && poly->pen.visible() && !filled(poly->fill) && poly->points.size() > 8) {
            const QRectF r = poly->points.boundingRect();
            const bool aboutWord = std::any_of(runs.begin(), runs.end(), [&](const Run& run) {
                const double em = run.op->font.size * kTwipsPerPoint;
                return r.contains(run.ink.center()) && r.height() < 2.5 * em
                    && r.width() < run.ink.width() + 3 * em;
            });
            if (aboutWord)
                rings.push_back({i, r, densePoints(poly->points, true), poly->pen.width / 2});
        }
    }
    return rings;
}

double nearest(const std::vector<QPointF>& curve, const QRectF& box)
{
    double d = 1e18;
    for (const QPointF& p : curve)
        d = std::min(d, distance(p, box));
    return d;
}

// Which side of a text's glyphs a rule comes nearer than kTextClearance to
// (its stroke's edge to the ink), in words naming the rule; empty when the
// text keeps its white on all four sides.
QString ruleAgainst(const Page& page, const std::vector<Rule>& rules, const std::vector<std::size_t>& rings,
                   const TextOp& op, const QRectF& ink)
{
    // The glyphs reach a little past the ink the check takes for the text.
    const double reach = kTextClearance + 20 + 0.3 * op.font.size * kTwipsPerPoint;
    const QRectF near = ink.adjusted(-reach, -reach, reach, reach);
    std::vector<const Rule*> around;
    for (const Rule& rule : rules) {
        // A ring round a word keeps its own clearance (below), as does an
        // outline drawn round this word.
        if (std::find(rings.begin(), rings.end(), rule.index) != rings.end())
            continue;
        if (const auto* poly = std::get_if<PolygonOp>(&page.ops[rule.index]); poly && poly->closed
            && !filled(poly->fill) && poly->points.size() > 8 && poly->points.boundingRect().contains(ink.center()))
            continue;
        const QRectF hit = rule.clip.isEmpty() ? near : near.intersected(rule.clip);
        if (segmentCrosses(rule.from, rule.to, hit))
            around.push_back(&rule);
    }
    if (around.empty())
        return {};
    for (const QRectF& g : glyphInkBoxes(op)) {
        for (const Rule* rule : around) {
            const double h = kTextClearance + rule->half;
            const QRectF grown = g.adjusted(-h, -h, h, h);
            const QRectF hit = rule->clip.isEmpty() ? grown : grown.intersected(rule->clip);
            if (!segmentCrosses(rule->from, rule->to, hit))
                continue;
            // The side is where the rule's nearest point lies from the
            // glyph's middle.
            const QPointF a = rule->from, b = rule->to, c = g.center();
            const QPointF ab = b - a;
            const double len2 = QPointF::dotProduct(ab, ab);
            const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(c - a, ab) / len2, 0.0, 1.0) : 0.0;
            const QPointF q = a + t * ab;
            const double dx = q.x() < g.left() ? g.left() - q.x() : q.x() > g.right() ? q.x() - g.right() : 0;
            const double dy = q.y() < g.top() ? g.top() - q.y() : q.y() > g.bottom() ? q.y() - g.bottom() : 0;
            const char* side = dx >= dy ? (q.x() < c.x() ? "left" : "right") : (q.y() < c.y() ? "top" : "foot");
            return QStringLiteral("touches a rule at its %1 (%2,%3-%4,%5; ink %6,%7-%8,%9)")
                .arg(QLatin1String(side))
                .arg(a.x(), 0, 'f', 0).arg(a.y(), 0, 'f', 0)
                .arg(b.x(), 0, 'f', 0).arg(b.y(), 0, 'f', 0)
                .arg(g.left(), 0, 'f', 0).arg(g.top(), 0, 'f', 0)
                .arg(g.right(), 0, 'f', 0).arg(g.bottom(), 0, 'f', 0);
        }
    }
    return {};
}

} // namespace

QString ruleThrough(const Page& page, const QRectF& inner)
{
    const std::vector<Rule> rules = pageRules(page);
    const Rule* rule = ruleThrough(rules, inner);
    return rule ? crossedBy(*rule) : QString();
}

std::vector<QRectF> textInkPieces(const TextOp& op)
{
    // Each stretch of visible characters between blanks is a piece: a
    // caption that leaves room in its blanks for a value (a measurer's name
    // inside "測定者：   印") covers nothing there.
    std::vector<QRectF> pieces;
    const QString& t = op.text;
    const double em = op.font.size * kTwipsPerPoint;
    QTransform m;
    m.translate(op.origin.x(), op.origin.y());
    if (std::abs(op.angle) > 1e-9)
        m.rotate(-op.angle);
    int i = 0;
    while (i < t.size()) {
        while (i < t.size() && isBlank(t.at(i)))
            ++i;
        int j = i;
        while (j < t.size() && !isBlank(t.at(j)))
            ++j;
        if (j > i) {
            const double left = textWidth(t.left(i), op.font);
            const double right = left + textWidth(t.mid(i, j - i), op.font);
            // The body of the glyphs: from the height of the capitals and
            // the ideographs down to just under the baseline.
            pieces.push_back(m.mapRect(QRectF(QPointF(left, -0.75 * em), QPointF(right, 0.08 * em))));
        }
        i = j;
    }
    return pieces;
}

QRectF textInk(const TextOp& op)
{
    QRectF all;
    for (const QRectF& r : textInkPieces(op))
        all = all.isNull() ? r : all.united(r);
    return all;
}

namespace {

// The ink of each character of a level run drawn in `face` (the page's face
// when empty), each at the place the page's face gives it.
std::vector<QRectF> glyphInkBoxesIn(const TextOp& op, const QString& face)
{
    std::vector<QRectF> boxes;
    const QFont font = screenFont(op.font);
    QFont drawn = font;
    if (!face.isEmpty())
        drawn.setFamily(face);
    const QFontMetricsF fm(font);
    for (qsizetype i = 0; i < op.text.size(); ++i) {
        const QChar c = op.text.at(i);
        if (c.isLowSurrogate() || isBlank(c) || c.isSpace())
            continue;
        const int len = c.isHighSurrogate() && i + 1 < op.text.size() ? 2 : 1;
        QPainterPath path;
        path.addText(op.origin + QPointF(fm.horizontalAdvance(op.text.left(i)), 0), drawn, op.text.mid(i, len));
        boxes.push_back(path.boundingRect());
    }
    return boxes;
}

} // namespace

std::vector<QRectF> glyphInkBoxes(const TextOp& op)
{
    if (std::abs(op.angle) > 1e-9)
        return textInkPieces(op);
    std::vector<QRectF> boxes = glyphInkBoxesIn(op, {});
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const QRectF& b) { return b.isEmpty(); }),
                boxes.end());
    return boxes;
}

std::vector<QRectF> readerGlyphInkBoxes(const TextOp& op)
{
    if (std::abs(op.angle) > 1e-9)
        return textInkPieces(op);
    std::vector<QRectF> own = glyphInkBoxesIn(op, {});
    const std::vector<QRectF> reader = glyphInkBoxesIn(op, QStringLiteral("IPAGothic"));
    std::vector<QRectF> boxes;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const QRectF both = own[i].united(i < reader.size() ? reader[i] : QRectF());
        if (!both.isEmpty())
            boxes.push_back(both);
    }
    return boxes;
}

std::vector<PageFinding> checkPages(const std::vector<Page>& pages)
{
    std::vector<PageFinding> findings;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const Page& page = pages[p];
        const int pageNo = int(p) + 1;
        const QRectF paper(QPointF(0, 0), page.size);
        std::vector<Run> runs;
        for (std::size_t i = 0; i < page.ops.size(); ++i) {
            const auto* op = std::get_if<TextOp>(&page.ops[i]);
            if (!op || op->color.alpha() == 0)
                continue;
            const QRectF ink = textInk(*op);
            if (ink.isEmpty())
                continue;
            runs.push_back({i, op, ink, textInkPieces(*op)});
        }
        const std::vector<Rule> rules = pageRules(page);
        const std::vector<Ring> rings = pageRings(page, runs);
        std::vector<std::size_t> ringOps;
        for (const Ring& ring : rings)
            ringOps.push_back(ring.index);
        // A circle round no word (a pipe drawn in section) and a filled
        // dot (a chart's point marker) are ink a text keeps its white to,
        // as to a rule.
        std::vector<const Ring*> marks;
        for (const Ring& ring : rings)
            if (std::none_of(runs.begin(), runs.end(), [&](const Run& r) { return ring.box.contains(r.ink.center()); }))
                marks.push_back(&ring);
        std::vector<Ring> dots;
        for (std::size_t i = 0; i < page.ops.size(); ++i)
            if (const auto* rect = std::get_if<RectOp>(&page.ops[i]); rect && rect->ellipse && isInk(rect->fill)) {
                const QRectF r = rect->rect.normalized();
                QPolygonF pts;
                constexpr int Steps = 180;
                for (int k = 0; k < Steps; ++k) {
                    const double t = 2 * M_PI * k / Steps;
                    pts << r.center() + QPointF(r.width() / 2 * std::cos(t), r.height() / 2 * std::sin(t));
                }
                dots.push_back({i, r, densePoints(pts, true), rect->pen.visible() ? rect->pen.width / 2 : 0.0});
            }
        for (const Ring& dot : dots)
            marks.push_back(&dot);
        // Printers leave a margin of their own unprinted: every mark keeps
        // at least kEdgeMargin inside the paper. A text is measured by its
        // ink below; a text wholly off the paper is told as such there.
        const QRectF printable = paper.adjusted(kEdgeMargin, kEdgeMargin, -kEdgeMargin, -kEdgeMargin);
        for (const DrawOp& op : page.ops) {
            const auto [mark, name] = markOf(op);
            if (mark.isEmpty() || printable.contains(mark))
                continue;
            findings.push_back({pageNo, name,
                                QStringLiteral("lies within 5 mm of the paper's edge (ink %1,%2-%3,%4)")
                                    .arg(mark.left(), 0, 'f', 0).arg(mark.top(), 0, 'f', 0)
                                    .arg(mark.right(), 0, 'f', 0).arg(mark.bottom(), 0, 'f', 0),
                                {}});
        }
        for (const Run& r : runs) {
            const double em = r.op->font.size * kTwipsPerPoint;
            const double tol = 0.2 * em;
            if (!paper.contains(r.ink)) {
                findings.push_back({pageNo, r.op->text,
                                    QStringLiteral("lies outside the page (ink %1,%2-%3,%4)")
                                        .arg(r.ink.left(), 0, 'f', 0).arg(r.ink.top(), 0, 'f', 0)
                                        .arg(r.ink.right(), 0, 'f', 0).arg(r.ink.bottom(), 0, 'f', 0),
                                    {}});
                continue;
            }
            const QRectF inked = r.op->clip.isEmpty() ? r.ink : r.ink.intersected(r.op->clip);
            if (!inked.isEmpty() && !printable.contains(inked))
                findings.push_back({pageNo, r.op->text,
                                    QStringLiteral("lies within 5 mm of the paper's edge (ink %1,%2-%3,%4)")
                                        .arg(inked.left(), 0, 'f', 0).arg(inked.top(), 0, 'f', 0)
                                        .arg(inked.right(), 0, 'f', 0).arg(inked.bottom(), 0, 'f', 0),
                                    {}});
            if (!r.op->cutFrom.isEmpty())
                findings.push_back({pageNo, r.op->cutFrom, QStringLiteral("is cut to fit its box"), {}});
            // A character neither a face nor its parts draw leaves a blank.
            if (const QString missing = undrawableCharacters(r.op->text); !missing.isEmpty())
                findings.push_back({pageNo, r.op->text, QStringLiteral("prints blanks for ") + missing, {}});
            if (!r.op->clip.isEmpty() && !r.op->clip.adjusted(-tol, -tol, tol, tol).contains(r.ink)) {
                const QRectF& c = r.op->clip;
                findings.push_back({pageNo, r.op->text,
                                    QStringLiteral("is cut by its box (ink %1,%2-%3,%4; box %5,%6-%7,%8)")
                                        .arg(r.ink.left(), 0, 'f', 0).arg(r.ink.top(), 0, 'f', 0)
                                        .arg(r.ink.right(), 0, 'f', 0).arg(r.ink.bottom(), 0, 'f', 0)
                                        .arg(c.left(), 0, 'f', 0).arg(c.top(), 0, 'f', 0)
                                        .arg(c.right(), 0, 'f', 0).arg(c.bottom(), 0, 'f', 0),
                                    {}});
                continue;
            }
            // A rule through a word strikes it out, drawn before or after it.
            // Its ink is taken a little inside, so a rule that only touches
            // a glyph's side bearing or passes under the baseline counts not.
            const double in = 0.15 * em;
            bool crossed = false;
            for (const QRectF& piece : r.pieces) {
                if (const Rule* rule = ruleThrough(rules, piece.adjusted(in, in, -in, -in))) {
                    findings.push_back({pageNo, r.op->text, crossedBy(*rule), {}});
                    crossed = true;
                    break;
                }
            }
            // Every side of a word keeps a hair of white to the rules about
            // it: a stroke on a glyph's edge reads as the word touching its
            // box, or a tick running into its label.
            QString side;
            if (!crossed)
                side = ruleAgainst(page, rules, ringOps, *r.op, r.ink);
            if (!crossed && side.isEmpty())
                for (const Ring* mark : marks) {
                    if (!r.ink.intersects(mark->box.adjusted(-400, -400, 400, 400)))
                        continue;
                    for (const QRectF& g : glyphInkBoxes(*r.op)) {
                        const double d = nearest(mark->curve, g);
                        if (d > mark->half + kTextClearance)
                            continue;
                        side = QStringLiteral("%1 a drawn circle (%2,%3-%4,%5; ink %6,%7-%8,%9)")
                                   .arg(d <= mark->half ? QStringLiteral("is crossed by") : QStringLiteral("touches"))
                                   .arg(mark->box.left(), 0, 'f', 0).arg(mark->box.top(), 0, 'f', 0)
                                   .arg(mark->box.right(), 0, 'f', 0).arg(mark->box.bottom(), 0, 'f', 0)
                                   .arg(g.left(), 0, 'f', 0).arg(g.top(), 0, 'f', 0)
                                   .arg(g.right(), 0, 'f', 0).arg(g.bottom(), 0, 'f', 0);
                        break;
                    }
                    if (!side.isEmpty())
                        break;
                }
            if (!side.isEmpty())
                findings.push_back({pageNo, r.op->text, side, {}});
            // Filled shapes and images drawn later hide what lies under them.
            for (std::size_t j = r.index + 1; j < page.ops.size(); ++j) {
                QRectF cover;
                const QRectF* clip = nullptr;
                if (const auto* rect = std::get_if<RectOp>(&page.ops[j]); rect && filled(rect->fill)) {
                    cover = rect->rect;
                    clip = &rect->clip;
                } else if (const auto* poly = std::get_if<PolygonOp>(&page.ops[j]);
                           poly && poly->closed && filled(poly->fill)) {
                    cover = poly->points.boundingRect();
                    clip = &poly->clip;
                } else if (const auto* img = std::get_if<ImageOp>(&page.ops[j])) {
                    cover = img->rect;
                    clip = &img->clip;
                } else {
                    continue;
                }
                if (clip && !clip->isEmpty())
                    cover = cover.intersected(*clip);
                if (anyOverlap({cover}, r.pieces, tol, tol)) {
                    findings.push_back(
                        {pageNo, r.op->text, QStringLiteral("is covered by a filled shape"), {}});
                    break;
                }
            }
        }
        // Rings round words: each holds a word, and its stroke keeps clear
        // of every rule and of the ink of every character, its own word's
        // included.
        for (const Ring& ring : rings) {
            const Run* held = nullptr;
            for (const Run& r : runs)
                if (ring.box.contains(r.ink.center()) && (!held || r.ink.width() < held->ink.width()))
                    held = &r;
            const QString word = held ? held->op->text : QString();
            const QString where = QStringLiteral("(%1,%2-%3,%4)")
                                      .arg(ring.box.left(), 0, 'f', 0).arg(ring.box.top(), 0, 'f', 0)
                                      .arg(ring.box.right(), 0, 'f', 0).arg(ring.box.bottom(), 0, 'f', 0);
            // A circle round no word marks a point (a chart's marker).
            if (!held)
                continue;
            for (std::size_t j = 0; j < page.ops.size(); ++j) {
                if (j == ring.index)
                    continue;
                std::vector<std::pair<QPointF, QPointF>> segments;
                double half = 0;
                if (const auto* line = std::get_if<LineOp>(&page.ops[j]); line && line->pen.visible()) {
                    segments.push_back({line->from, line->to});
                    half = line->pen.width / 2;
                } else if (const auto* rect = std::get_if<RectOp>(&page.ops[j]);
                           rect && !rect->ellipse && rect->pen.visible()) {
                    const QRectF& r = rect->rect;
                    segments = {{r.topLeft(), r.topRight()}, {r.topRight(), r.bottomRight()},
                                {r.bottomRight(), r.bottomLeft()}, {r.bottomLeft(), r.topLeft()}};
                    half = rect->pen.width / 2;
                }
                for (const auto& [a, b] : segments) {
                    if (!QRectF(a, b).normalized().adjusted(-200, -200, 200, 200).intersects(ring.box))
                        continue;
                    double d = 1e18;
                    for (const QPointF& p : ring.curve)
                        d = std::min(d, distance(p, a, b));
                    if (d <= ring.half + half + kRingClearance) {
                        findings.push_back({pageNo, word,
                                            QStringLiteral("has its ring %1 %2 a rule (%3,%4-%5,%6)")
                                                .arg(where)
                                                .arg(d <= ring.half + half ? QStringLiteral("on") : QStringLiteral("touching"))
                                                .arg(a.x(), 0, 'f', 0).arg(a.y(), 0, 'f', 0)
                                                .arg(b.x(), 0, 'f', 0).arg(b.y(), 0, 'f', 0),
                                            {}});
                        break;
                    }
                }
            }
            for (const Run& r : runs) {
                if (!r.ink.intersects(ring.box.adjusted(-400, -400, 400, 400)))
                    continue;
                // Every word keeps the page's white to the ring, its own
                // word as the others.
                const double keep = ring.half + kRingClearance;
                for (const QRectF& g : readerGlyphInkBoxes(*r.op)) {
                    if (nearest(ring.curve, g) > keep)
                        continue;
                    findings.push_back({pageNo, r.op->text,
                                        &r == held ? QStringLiteral("is touched by its own ring ") + where
                                                   : QStringLiteral("is touched by the ring round another word ") + where,
                                        &r == held ? QString() : word});
                    break;
                }
            }
        }
        // Two rings keep the page's white between their strokes.
        for (std::size_t a = 0; a < rings.size(); ++a)
            for (std::size_t b = a + 1; b < rings.size(); ++b) {
                const Ring& ra = rings[a];
                const Ring& rb = rings[b];
                // Two choices of one group ringed at once (stored so, not
                // as the form takes them) share the gap between their words.
                const double keep = ra.half + rb.half + kTextClearance;
                if (!ra.box.adjusted(-keep, -keep, keep, keep).intersects(rb.box))
                    continue;
                double d = 1e18;
                for (const QPointF& p : ra.curve)
                    for (const QPointF& q : rb.curve)
                        d = std::min(d, std::hypot(p.x() - q.x(), p.y() - q.y()));
                if (d > keep)
                    continue;
                auto wordIn = [&](const Ring& ring) {
                    const Run* held = nullptr;
                    for (const Run& r : runs)
                        if (ring.box.contains(r.ink.center()) && (!held || r.ink.width() < held->ink.width()))
                            held = &r;
                    return held ? held->op->text : QString();
                };
                const QString first = wordIn(ra), second = wordIn(rb);
                if (first.isEmpty() || second.isEmpty())
                    continue; // a circle round no word marks a point
                findings.push_back({pageNo, first,
                                    QStringLiteral("has its ring (%1,%2-%3,%4) touching the ring round another word")
                                        .arg(ra.box.left(), 0, 'f', 0).arg(ra.box.top(), 0, 'f', 0)
                                        .arg(ra.box.right(), 0, 'f', 0).arg(ra.box.bottom(), 0, 'f', 0),
                                    second});
            }
        // Text over text: sorted by top, each run meets only those that
        // start above its bottom.
        std::vector<const Run*> byTop;
        for (const Run& r : runs)
            byTop.push_back(&r);
        std::sort(byTop.begin(), byTop.end(),
                  [](const Run* a, const Run* b) { return a->ink.top() < b->ink.top(); });
        for (std::size_t a = 0; a < byTop.size(); ++a) {
            const Run& ra = *byTop[a];
            for (std::size_t b = a + 1; b < byTop.size() && byTop[b]->ink.top() < ra.ink.bottom(); ++b) {
                const Run& rb = *byTop[b];
                // One text drawn twice at one place reads as once.
                if (ra.op->text == rb.op->text && ra.op->origin == rb.op->origin)
                    continue;
                const double em = std::min(ra.op->font.size, rb.op->font.size) * kTwipsPerPoint;
                if (!overlapsBy(ra.ink, rb.ink, 0.2 * em, 0.2 * em)
                    || !anyOverlap(ra.pieces, rb.pieces, 0.2 * em, 0.2 * em)) {
                    // Two texts side by side on a line keep the page's white
                    // between their glyphs, as a text keeps it to a rule
                    // (「5.3」 ran into 「(%)」). Lines stacked in a box and
                    // characters written downwards stand one under another.
                    const Run& earlier = ra.index < rb.index ? ra : rb;
                    const Run& later = ra.index < rb.index ? rb : ra;
                    if (const QString near = textBeside(earlier, later); !near.isEmpty())
                        findings.push_back({pageNo, earlier.op->text, near, later.op->text});
                    continue;
                }
                const Run& earlier = ra.index < rb.index ? ra : rb;
                const Run& later = ra.index < rb.index ? rb : ra;
                findings.push_back({pageNo, earlier.op->text,
                                    QStringLiteral("is overprinted by another text"), later.op->text});
            }
        }
    }
    return findings;
}

void logPageFindings(const QString& sheet, const std::vector<Page>& pages)
{
    const QString log = qEnvironmentVariable("VELKAN_PAGE_CHECK");
    if (log.isEmpty())
        return;
    QFile f(log);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    QByteArray out;
    for (const PageFinding& x : checkPages(pages)) {
        QString line = sheet + QLatin1Char('\t') + QString::number(x.page) + QLatin1Char('\t')
            + x.text + QLatin1Char('\t') + x.what;
        if (!x.other.isEmpty())
            line += QStringLiteral(" \"") + x.other + QLatin1Char('"');
        out += line.toUtf8() + '\n';
    }
    f.write(out);
}

} // namespace report
