/*
 * Prints all pages as one job, through a single painter on a high-resolution printer. Each page's
 * paper layout is set before that page begins, and its twips are scaled to printer dots. An empty
 * page list or a cancelled dialog returns quietly, while failures to open, advance or finish
 * throw.
 */
#include "report/ReportPrinter.h"

#include "report/PagePainter.h"
#include "vb/Error.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace report {

namespace {
[[noreturn]] void printerError(const std::string& what)
{
    throw vb::Error(kPrinterError, "Printer", what);
}
} // namespace

void printPages(const std::vector<Page>& pages, const QString& documentName, bool showPrintDialog)
{
    QPrinter printer(QPrinter::HighResolution);
    gdi::aimAtCurrentPrinter(printer);
    printer.setDocName(documentName);
    printer.setFullPage(true);
    if (pages.empty())
        return;

    auto layoutFor = [&](const Page& page) {
        const QSizeF mm(page.size.width() * 25.4 / kTwipsPerInch,
                        page.size.height() * 25.4 / kTwipsPerInch);
        const bool landscape = mm.width() > mm.height();
        // The paper size is given upright and the orientation separately: 16838 by 11906 twips is
        // about 297 by 210 mm, passed as 210 by 297 with Landscape.
        QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(),
                       QPageSize::FuzzyOrientationMatch);
        return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF());
    };
    printer.setPageLayout(layoutFor(pages.front()));

    if (showPrintDialog) {
        QPrintDialog dialog(&printer);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }

    QPainter painter;
    if (!painter.begin(&printer))
        printerError("The printer cannot be opened");
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // Must precede newPage, as a layout applies from the next page on.
            printer.setPageLayout(layoutFor(pages[i]));
            if (!printer.newPage())
                printerError("The printer refused a page");
        }
        // Saved and restored around each page so that the scales do not multiply.
        painter.save();
        const double scale = printer.resolution() / kTwipsPerInch;
        painter.scale(scale, scale);
        paintPage(painter, pages[i]);
        painter.restore();
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        printerError("Printing failed");
}

} // namespace report
