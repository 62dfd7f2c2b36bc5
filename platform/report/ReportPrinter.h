#pragma once

// The printer reports print to: the system's default printer, or for tests
// and machines without printers a PDF file printer set in its place.

#include "gdi/Printers.h"
#include "report/DisplayList.h"

namespace report {

// The printer list lives in the drawing layer, shared with the drawing
// engine; reports reach it under their old names.
using gdi::kPrinterError;
using gdi::currentPrinterName;
using gdi::printerNames;
using gdi::PrinterOverride;
using gdi::setPrinterOverride;
using gdi::setCurrentPrinter;
using gdi::paperCode;
using gdi::programPrinterName;
using gdi::setProgramPrinter;

// Prints pages on the current printer, with the print dialog when asked.
// Throws vb::Error(kPrinterError) when there is no printer or printing fails.
void printPages(const std::vector<Page>& pages, const QString& documentName, bool showPrintDialog);

} // namespace report
