#include "report/PageCheck.h"

#include "report/TextLayout.h"

#include <QFile>
#include <QTransform>

#include <algorithm>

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
    QRectF ink;
};

// How far two rectangles share area, as the smaller of the two extents.
bool overlapsBy(const QRectF& a, const QRectF& b, double dx, double dy)
{
    const QRectF i = a.intersected(b);
    return i.width() > dx && i.height() > dy;
}

bool filled(const QColor& c)
{
    return c.isValid() && c.alpha() != 0;
}

} // namespace

QRectF textInk(const TextOp& op)
{
    const QString& t = op.text;
    int first = 0, last = int(t.size());
    while (first < last && isBlank(t.at(first)))
        ++first;
    while (last > first && isBlank(t.at(last - 1)))
        --last;
    if (first == last)
        return {};
    const double em = op.font.size * kTwipsPerPoint;
    const double left = textWidth(t.left(first), op.font);
    const double right = left + textWidth(t.mid(first, last - first), op.font);
    // The body of the glyphs: from the height of the capitals and the
    // ideographs down to just under the baseline.
    const QRectF local(QPointF(left, -0.75 * em), QPointF(right, 0.08 * em));
    QTransform m;
    m.translate(op.origin.x(), op.origin.y());
    if (std::abs(op.angle) > 1e-9)
        m.rotate(-op.angle);
    return m.mapRect(local);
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
            runs.push_back({i, op, ink});
        }
        for (const Run& r : runs) {
            const double em = r.op->font.size * kTwipsPerPoint;
            const double tol = 0.2 * em;
            if (!paper.contains(r.ink)) {
                findings.push_back({pageNo, r.op->text, QStringLiteral("lies outside the page"), {}});
                continue;
            }
            if (!r.op->clip.isEmpty() && !r.op->clip.adjusted(-tol, -tol, tol, tol).contains(r.ink)) {
                findings.push_back({pageNo, r.op->text, QStringLiteral("is cut by its box"), {}});
                continue;
            }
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
                if (overlapsBy(cover, r.ink, tol, tol)) {
                    findings.push_back(
                        {pageNo, r.op->text, QStringLiteral("is covered by a filled shape"), {}});
                    break;
                }
            }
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
                if (!overlapsBy(ra.ink, rb.ink, 0.2 * em, 0.2 * em))
                    continue;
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
