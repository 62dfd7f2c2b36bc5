/*
 * Answers which printer is current, which one the program uses and what paper a printer has, and
 * aims a QPrinter at the current one. Three function-local statics hold the state: the override,
 * the default chosen in this run and the program's printer. An override in force is consulted
 * before the system's printers. Stored names are checked again when read, so a printer that has
 * gone gives way to a fallback.
 */
#include "gdi/Printers.h"

#include "vb/Error.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace gdi {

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

QString& programPrinterState()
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
    // Only the override changes. A program printer name stored earlier stays, and
    // programPrinterName checks it against the new list.
    overrideState() = std::move(printers);
}

QString currentPrinterName()
{
    if (const auto& o = overrideState()) {
        // An empty current name counts as no printer, even when the override lists some names.
        if (o->current.isEmpty())
            printerError("No printer is installed");
        return o->current;
    }
    const QString& chosen = chosenDefault();
    // A chosen printer that is no longer listed is passed over, and the system's default is used
    // again.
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
        // o is a reference into the stored override, so the choice is lost when that override is
        // replaced.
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

QString programPrinterName()
{
    QString& name = programPrinterState();
    // The fallback is written back through the reference. From then on the program's printer stays
    // put while it is listed, even if setCurrentPrinter picks another.
    if (name.isEmpty() || !printerNames().contains(name))
        name = currentPrinterName();
    return name;
}

void setProgramPrinter(const QString& deviceName)
{
    // The name is not checked here: an unknown one is replaced by the current printer at the next
    // programPrinterName.
    programPrinterState() = deviceName;
}

void aimAtCurrentPrinter(QPrinter& printer)
{
    // Asked for before the output file is looked at, so a missing printer raises the error even
    // when prints would go to a PDF.
    const QString name = currentPrinterName();
    const auto& o = overrideState();
    if (o && !o->outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(o->outputFile);
        return;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        printerError("The printer cannot be found");
    printer.setPrinterName(name);
}

} // namespace gdi
