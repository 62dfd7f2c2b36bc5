#pragma once

// The installed printers and the program's current printer: one list for the
// report engine and the drawing engine. Tests and machines without printers
// put a PDF file printer in their place.

#include <QPageLayout>
#include <QPageSize>
#include <QStringList>

#include <map>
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

// What a printer's driver lets be set; all of it unless told otherwise.
struct PrinterCapabilities
{
    bool paperSize = true, paperWidth = true, paperLength = true, paperBin = true, printQuality = true,
         color = true, duplex = true, orientation = true, scale = true, copies = true, collate = true;
};

// One printer's settings in Windows codes: paper (9 A4, 256 user-defined,
// then width and height in tenths of a millimetre), bin, quality, colour
// (1 monochrome, 2 colour), duplex, orientation (1 portrait, 2 landscape),
// zoom in percent, copies and collation (0 off).
struct PrinterSettings
{
    short paperSize = 9;
    long width = 0, height = 0;
    short paperBin = 7, printQuality = -4, colorMode = 2, duplex = 1, orientation = 1, zoom = 100;
    short copies = 1, collate = 0;
    bool operator==(const PrinterSettings&) const = default;
};

struct PrinterOverride
{
    QStringList names;   // the printers the program sees; empty: none
    QString current;     // the current (default) one
    QString outputFile;  // every print goes to this PDF file
    QPageSize::PageSizeId paper = QPageSize::A4; // the printers' default paper
    std::map<QString, PrinterCapabilities> capabilities; // others: everything
    QStringList offline; // listed, but their settings cannot be read
};
// Replaces the system's printers, or restores them with nullopt.
void setPrinterOverride(std::optional<PrinterOverride> printers);
// Makes another printer the current one for the rest of this run (the
// override's in tests). Throws vb::Error when there is no such printer.
void setCurrentPrinter(const QString& deviceName);
// Paper of a printer as a Windows paper code: the paper set in its own
// settings this run, else its default; 256 for a size Windows has no code
// for, 9 when the printer is unknown.
int paperCode(const QString& deviceName);

// The program's own current printer (the forms' Printer object), which
// printer panels show and choose; it starts as the current printer.
// Throws vb::Error(kPrinterError) when there is no printer at all.
QString programPrinterName();
void setProgramPrinter(const QString& deviceName);

// A printer's own settings (its driver's, kept for this run) and what it
// lets be set; nullopt when the printer cannot be reached.
std::optional<PrinterSettings> driverSettings(const QString& deviceName);
PrinterCapabilities printerCapabilities(const QString& deviceName);
// Writes a printer's own settings; false when it cannot be reached.
bool setDriverSettings(const QString& deviceName, const PrinterSettings& settings);

// The paper and orientation of settings as a page layout without margins,
// and back: what a page set-up window shows and what it gives.
QPageLayout pageLayoutOf(const PrinterSettings& settings);
void takePageLayout(PrinterSettings& settings, const QPageLayout& layout);

// The settings of the program's printer object, which its next print job
// uses: the program printer's own settings until set here. Choosing another
// program printer starts again from that printer's own.
PrinterSettings programPrinterSettings();
// The same, or nullopt when they cannot be read: neither set here nor given
// by the printer, which cannot be reached.
std::optional<PrinterSettings> readProgramPrinterSettings();
void setProgramPrinterSettings(const PrinterSettings& settings);

// Error number with which the program's printer object refuses one side
// (width or height, tenths of a millimetre) of a user-defined paper: 380,
// an invalid property value, for a side the device mode cannot carry
// (outside 1..32767) or outside the printer's physical page sizes when it
// reports them; 0 when it takes the side.
constexpr long kInvalidPropertyValue = 380;
long userPaperSideError(const QString& deviceName, long tenthsMm, bool width);

// Points a printer object at the current printer (or the override's PDF
// file). Throws vb::Error(kPrinterError) when there is no printer.
void aimAtCurrentPrinter(QPrinter& printer);
// The same for the program's printer object, with its settings.
void aimAtProgramPrinter(QPrinter& printer);

} // namespace gdi
