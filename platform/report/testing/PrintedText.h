#pragma once

// Whether a text of a report page reaches the paper whole: the page's text
// runs that hold it are found in the display list, and their place on the
// PDF's page as pdftoppm draws it is compared with the engine's own drawing
// of the same page. A glyph the PDF's fonts lack, a run covered or cut, or
// one that is not drawn at all shows as missing ink or as a different image.

#include "report/PageCheck.h"
#include "report/PagePainter.h"
#include "report/TextLayout.h"
#include "report/testing/PdfTools.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace reporttest {

struct PrintedText
{
    bool found = false;        // a run of the page holds the text
    QRectF ink;                // its ink, in twips
    double paperInk = 0;       // share of dark pixels in that place on the PDF's page
    double engineInk = 0;      // the same share on the engine's own drawing
    double difference = 0;     // mean grey difference of the two (0..255)
    QString finding;           // what the page check says of the run, if anything
};

// A page of a PDF as pdftoppm draws it.
inline QImage pdfPageImage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

inline double darkShare(const QImage& grey, const QRect& r)
{
    const QRect c = r.intersected(grey.rect());
    if (c.isEmpty())
        return 0;
    long dark = 0;
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            dark += grey.constScanLine(y)[x] < 128;
    return double(dark) / double(c.width() * c.height());
}

// The first run of page `page` (from 1) that holds `text`, as it prints.
inline PrintedText printedText(const std::vector<report::Page>& pages, const QString& pdf, int page,
                               const QString& text, int dpi = 150)
{
    PrintedText out;
    const report::Page& p = pages.at(std::size_t(page - 1));
    const report::TextOp* run = nullptr;
    for (const report::DrawOp& op : p.ops)
        if (const auto* t = std::get_if<report::TextOp>(&op); t && t->text.contains(text)) {
            run = t;
            break;
        }
    if (!run)
        return out;
    out.found = true;
    // Only the part of the run that is the text asked for.
    report::TextOp part = *run;
    const int at = int(run->text.indexOf(text));
    part.origin.rx() += report::textWidth(run->text.left(at), run->font);
    part.text = text;
    out.ink = report::textInk(part);
    for (const report::PageFinding& f : report::checkPages({p}))
        if (f.text == run->text)
            out.finding = f.what;
    const QImage paper = pdfPageImage(pdf, page, dpi);
    const QImage engine = report::renderPage(p, dpi).convertToFormat(QImage::Format_Grayscale8);
    const double k = dpi / report::kTwipsPerInch;
    const QRect r(int(std::floor(out.ink.left() * k)), int(std::floor(out.ink.top() * k)),
                  int(std::ceil(out.ink.width() * k)), int(std::ceil(out.ink.height() * k)));
    out.paperInk = darkShare(paper, r);
    out.engineInk = darkShare(engine, r);
    const QRect c = r.intersected(paper.rect()).intersected(engine.rect());
    double d = 0;
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            d += std::abs(int(paper.constScanLine(y)[x]) - int(engine.constScanLine(y)[x]));
    out.difference = c.isEmpty() ? 255 : d / double(c.width() * c.height());
    return out;
}

} // namespace reporttest
