#include "report/ReportPrinter.h"

#include "report/PagePainter.h"
#include "vb/Error.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

namespace report {

namespace {

std::optional<PrinterOverride>& overrideState()
{
    static std::optional<PrinterOverride> state;
    return state;
}

[[noreturn]] void printerError(const std::string& what)
{
    throw vb::Error(kPrinterError, "Printer", what);
}

int paperCodeOf(QPageSize::PageSizeId id)
{
    switch (id) {
    case QPageSize::A4: return 9;
    case QPageSize::A3: return 8;
    case QPageSize::A5: return 11;
    case QPageSize::JisB4: return 12;
    case QPageSize::JisB5: return 13;
    case QPageSize::Letter: return 1;
    case QPageSize::Legal: return 5;
    default: return 9;
    }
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
    // The print system's per-user default, which every program then uses.
    if (!QPrinterInfo::availablePrinterNames().contains(deviceName))
        printerError("Unknown printer");
    QProcess lpoptions;
    lpoptions.start(QStringLiteral("lpoptions"), {QStringLiteral("-d"), deviceName});
    if (!lpoptions.waitForFinished(10000) || lpoptions.exitStatus() != QProcess::NormalExit
        || lpoptions.exitCode() != 0)
        printerError("The default printer cannot be set");
}

int paperCode(const QString& deviceName)
{
    const auto& o = overrideState();
    if (o && !o->outputFile.isEmpty())
        return 9;
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    return info.isNull() ? 9 : paperCodeOf(info.defaultPageSize().id());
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
        const QSizeF mm(page.size.width() * 25.4 / kTwipsPerInch, page.size.height() * 25.4 / kTwipsPerInch);
        const bool landscape = mm.width() > mm.height();
        QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(),
                       QPageSize::FuzzyOrientationMatch);
        return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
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
