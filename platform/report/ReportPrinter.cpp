#include "report/ReportPrinter.h"

#include "report/PagePainter.h"
#include "vb/Error.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

std::optional<PrinterOverride>& overrideState()
{
    static std::optional<PrinterOverride> state;
    return state;
}

// The default printer chosen in the program's print dialogs, if any.
QString& chosenDefault()
{
    static QString name;
    return name;
}

[[noreturn]] void printerError(const std::string& what)
{
    throw vb::Error(kPrinterError, "Printer", what);
}

// Qt knows the Windows code of every size Windows names; any other size
// counts as user-defined (256).
int paperCodeOf(const QPageSize& size)
{
    const int code = size.windowsId();
    return code > 0 ? code : 256;
}

} // namespace

void setPrinterOverride(std::optional<PrinterOverride> printers)
{
    overrideState() = std::move(printers);
}

QString currentPrinterName()
{
    if (const auto& o = overrideState()) {
        if (o->current.isEmpty())
            printerError("No printer is installed");
        return o->current;
    }
    const QString& chosen = chosenDefault();
    if (!chosen.isEmpty() && QPrinterInfo::availablePrinterNames().contains(chosen))
        return chosen;
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty())
        printerError("No printer is installed");
    return name;
}

QStringList printerNames()
{
    if (const auto& o = overrideState())
        return o->names;
    return QPrinterInfo::availablePrinterNames();
}

void setCurrentPrinter(const QString& deviceName)
{
    if (auto& o = overrideState()) {
        if (!o->names.contains(deviceName))
            printerError("Unknown printer");
        o->current = deviceName;
        return;
    }
    // The choice holds for this program's later output only: other programs
    // keep the user's own default printer.
    if (!QPrinterInfo::availablePrinterNames().contains(deviceName))
        printerError("Unknown printer");
    chosenDefault() = deviceName;
}

int paperCode(const QString& deviceName)
{
    if (const auto& o = overrideState())
        return o->names.contains(deviceName) ? paperCodeOf(QPageSize(o->paper)) : 9;
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    return info.isNull() ? 9 : paperCodeOf(info.defaultPageSize());
}

namespace {
QString& programPrinterState()
{
    static QString name;
    return name;
}
} // namespace

QString programPrinterName()
{
    QString& name = programPrinterState();
    if (name.isEmpty() || !printerNames().contains(name))
        name = currentPrinterName();
    return name;
}

void setProgramPrinter(const QString& deviceName)
{
    programPrinterState() = deviceName;
}

void printPages(const std::vector<Page>& pages, const QString& documentName, bool showPrintDialog)
{
    const QString name = currentPrinterName();
    QPrinter printer(QPrinter::HighResolution);
    const auto& o = overrideState();
    if (o && !o->outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(o->outputFile);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            printerError("The printer cannot be found");
        printer.setPrinterName(name);
    }
    printer.setDocName(documentName);
    printer.setFullPage(true);
    if (pages.empty())
        return;

    auto layoutFor = [&](const Page& page) {
        const QSizeF mm(page.size.width() * 25.4 / kTwipsPerInch,
                        page.size.height() * 25.4 / kTwipsPerInch);
        const bool landscape = mm.width() > mm.height();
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
            printer.setPageLayout(layoutFor(pages[i]));
            if (!printer.newPage())
                printerError("The printer refused a page");
        }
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
