#pragma once

// The installed printers and the program's current printer: one list for the
// report engine and the drawing engine. Tests and machines without printers
// put a PDF file printer in their place.

#include <QPageSize>
#include <QStringList>

#include <optional>

class QPrinter;

namespace gdi {

// Error number of a failed print, as a printer fault is raised.
constexpr long kPrinterError = 482;

// Device name of the current printer. Throws vb::Error(kPrinterError) when
// there is none.
QString currentPrinterName();
// Device names of the installed printers, in the system's order.
QStringList printerNames();

struct PrinterOverride
{
    QStringList names;   // the printers the program sees; empty: none
    QString current;     // the current (default) one
    QString outputFile;  // every print goes to this PDF file
    QPageSize::PageSizeId paper = QPageSize::A4; // the printers' default paper
};
// Replaces the system's printers, or restores them with nullopt.
void setPrinterOverride(std::optional<PrinterOverride> printers);
// Makes another printer the current one for the rest of this run (the
// override's in tests). Throws vb::Error when there is no such printer.
void setCurrentPrinter(const QString& deviceName);
// Default paper of a printer as a Windows paper code: 256 for a size
// Windows has no code for, 9 when the printer is unknown.
int paperCode(const QString& deviceName);

// The program's own current printer (the forms' Printer object), which
// printer panels show and choose; it starts as the current printer.
// Throws vb::Error(kPrinterError) when there is no printer at all.
QString programPrinterName();
void setProgramPrinter(const QString& deviceName);

// Points a printer object at the current printer (or the override's PDF
// file). Throws vb::Error(kPrinterError) when there is no printer.
void aimAtCurrentPrinter(QPrinter& printer);

} // namespace gdi
