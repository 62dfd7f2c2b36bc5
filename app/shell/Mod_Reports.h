#pragma once

// Report services all sheet reports and entry forms call: the preview tool
// bar, the PDF export with its font fix, the PDF target path, the two footer
// texts, and the output step shared by every report's gfReportOutput.

#include "shell/ISheetReport.h"

#include "report/ActiveReport.h"
#include "vb/Variant.h"

#include <functional>
#include <string>

namespace Mod_Reports {

// Folder and base name, without extension, of the next PDF file (UTF-8).
extern std::string gPdfFilePath;

// Tool 2 of the report's viewer tool bar becomes the print tool: ID 1, enabled.
void gsSetPreviewToolbar(report::ActiveReport& report);

// Writes gPdfFilePath & ".PDF" and has the font fixer rewrite it with the
// default face "ＭＳＰ明朝"; the file takes that name only once it is fixed
// and whole on the disk, never replacing a file of that name, and no
// temporary file is left on any path. A failed export or rewrite is reported
// to the user (with the cause and folder when the disk is full or the folder
// may not be written) and its error number returned. An error creating or
// calling the fixer is raised to the caller.
long gsExportReportPdf(report::ActiveReport& report);

// The error number of the last gsExportReportPdf (0 when its file was
// written, or none ran since the reset): the PDF output dialog ends its pass
// on a failure already shown.
long gfLastPdfExportError();
void gsResetPdfExportError();

// The font fixer gsExportReportPdf runs on the exported file: the program's
// own unless one is installed (tests install theirs to fail or stop there).
using PdfFixer = std::function<long(std::string& fileName, const std::string& defaultFont)>;
void setPdfFixer(PdfFixer fixer);

// The own company's trade name; "" (after a message) when it can't be read.
std::string gfGetFooterCompanyName();
// The edition caption printed in every footer.
std::string gfGetFooterVersion();

// The own company's row as the footer reads it: from MT会社 of the shared
// connection unless a reader is installed (tests install their own).
struct CompanyRow
{
    long status = -1;         // status of opening the company row (0 success)
    bool found = false;       // false: no row with 請負者コード 0
    vb::Variant tradeName;    // 請負者商号
};
using CompanyReader = std::function<CompanyRow()>;
void setCompanyReader(CompanyReader reader);

// Prints every page on the current printer without a dialog. A failure shows
// the printer message and returns its error number; 0 when printed.
long gfPrintReport(report::ActiveReport& report);
// True when the current printer's device name can be read.
bool gfPrinterExists();
// The viewer's print tool: a tool with ID 1 prints without a dialog.
void gsReportToolbarClick(report::ActiveReport& report, report::Tool& tool);

// Steps 3 to 5 of every report's gfReportOutput, after its data steps: run
// the report, then print, preview or export by mode. Returns 0, or the error
// number of a print or export that failed (already reported to the user).
long gfRunReportOutput(report::ActiveReport& report, long aenmRpt);

} // namespace Mod_Reports
