#pragma once

// The output operation every sheet report offers; the shell calls it on the
// current report for print, preview and PDF output.

namespace shell {

// What gfReportOutput produces.
enum ReportOutputMode : long {
    omPrint = 0,   // every page to the current printer, no print dialog
    omPreview = 1, // the viewer window
    omPdf = 2,     // a PDF file at Mod_Reports::gPdfFilePath & ".PDF"
};

class ISheetReport
{
public:
    virtual ~ISheetReport() = default;
    // 0 when the output was produced; otherwise the status of the data step
    // that failed (nothing output) or of the output that failed (reported).
    virtual long gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo) = 0;
};

// A report whose preview window the user can close tells whether the
// window is still open; the main window asks before it builds a preview
// again after an output dialog.
class IPreviewState
{
public:
    virtual ~IPreviewState() = default;
    virtual bool previewOpen() const = 0;
};

} // namespace shell
