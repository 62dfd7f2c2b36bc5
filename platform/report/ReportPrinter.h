#pragma once

// The printer reports print to: the system's default printer, or for tests
// and machines without printers a PDF file printer set in its place.

#include "report/DisplayList.h"

#include <QStringList>

#include <optional>

namespace report {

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
};
// Replaces the system's printers, or restores them with nullopt.
void setPrinterOverride(std::optional<PrinterOverride> printers);
// Makes another printer the current one (the override's, or the system's
// own default where the platform allows it). Throws vb::Error when refused.
void setCurrentPrinter(const QString& deviceName);
// Paper size of a printer as a Windows paper code (9 when unknown).
int paperCode(const QString& deviceName);

// The program's own current printer (the forms' Printer object), which
// printer panels show and choose; it starts as the current printer.
// Throws vb::Error(kPrinterError) when there is no printer at all.
QString programPrinterName();
void setProgramPrinter(const QString& deviceName);

// Prints pages on the current printer, with the print dialog when asked.
// Throws vb::Error(kPrinterError) when there is no printer or printing fails.
void printPages(const std::vector<Page>& pages, const QString& documentName, bool showPrintDialog);

} // namespace report
