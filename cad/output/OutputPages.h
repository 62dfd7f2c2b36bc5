#pragma once

// Drawings on the other devices: enhanced metafiles of the whole drawing or
// of the marked figures, printed pages and PDF pages. Each switches the
// root's output mode only for its drawing, through one scoped switch that
// sets it back to 1 (the screen) however the drawing ends.

#include "gdi/Printers.h"

#include <functional>
#include <optional>
#include <string>

namespace cadapi {
class OutputRoot;
}
namespace gdi {
class PrintJob;
}

namespace cadoutput {

class clsOutput;

class ScopedOutputMode
{
public:
    ScopedOutputMode(cadapi::OutputRoot& root, short mode);
    ~ScopedOutputMode();
    ScopedOutputMode(const ScopedOutputMode&) = delete;
    ScopedOutputMode& operator=(const ScopedOutputMode&) = delete;

private:
    cadapi::OutputRoot& m_root;
};

namespace mod_MetaFile {

// The metafile of the whole drawing (framed to the marked figures when any
// are marked) or of the marked figures: 0 when written, -1 when the file
// cannot be made. The file appears whole or not at all; an error of the
// drawing is raised after the mode is back at 1 and nothing is written.
long gfMakeMetaFileAll(cadapi::OutputRoot& root, clsOutput& output, const std::string& path);
long gfMakeMetaFileMark(cadapi::OutputRoot& root, clsOutput& output, const std::string& path);

} // namespace mod_MetaFile

// Prints the drawing on one page of the current printer. Throws
// vb::Error(482) when there is no printer or printing fails; an error of the
// drawing gives the job up (no partial file) and is raised.
void gsPrintDrawing(cadapi::OutputRoot& root, clsOutput& output, const std::string& documentName);
// The same in steps, for one job of several drawings: the job starts on the
// program's printer with the drawing's paper; each page draws the whole paper
// on the job's current page.
void gsBeginPrintJob(cadapi::OutputRoot& root, gdi::PrintJob& job, const std::string& documentName);
void gsPrintPage(cadapi::OutputRoot& root, clsOutput& output, gdi::PrintJob& job);

// One page of the open PDF file: the PDF device's paper, the page, the
// drawing, the end of the page. `onPage` draws more (a page number) on the
// page after the drawing.
long gfPdfPage(cadapi::OutputRoot& root, clsOutput& output);
long gfPdfPage(cadapi::OutputRoot& root, clsOutput& output, const std::function<void()>& onPage);
// A PDF file of one page: open, page, close; a failing page abandons the
// file (the old file, if any, comes back) and its error is raised.
long gfPdfDrawing(cadapi::OutputRoot& root, clsOutput& output, const std::string& path);

namespace mod_PrinterSetup {

struct PrinterSetting
{
    std::string deviceName;
    short paperSize = 9;
    short orientation = 1;
    short paperBin = 7;
    short colorMode = 1;
    short copies = 1;
    std::optional<gdi::PrinterSettings> settings; // all of them, once saved
};

bool gfIsNoPrinter();
void gsSavePrinterSetting();
bool gfRestorePrinterSetting();
const PrinterSetting& remembered();

} // namespace mod_PrinterSetup

} // namespace cadoutput
