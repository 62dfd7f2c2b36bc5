/*
 * Draws the stored figures on a metafile, a printer page or a PDF page, and remembers and restores
 * the printer's settings. Each drawing follows one order: switch the output mode, give the output
 * its target, set up the converter, paint, then let the scoped objects undo the switch. The
 * metafile code finds its own frame, while printer and PDF pages share drawPaper. The printer
 * settings live in one function-local object that the save fills and the restore reads.
 */
#include "output/OutputPages.h"

#include "api/FigurePainter.h"
#include "api/OutputRoot.h"
#include "gdi/EmfWriter.h"
#include "gdi/PrintJob.h"
#include "gdi/Printers.h"
#include "output/clsOutput.h"
#include "store/clsDataBase.h"
#include "vb/Error.h"

#include <QString>

#include <climits>
#include <cmath>
#include <filesystem>

namespace cadoutput {

ScopedOutputMode::ScopedOutputMode(cadapi::OutputRoot& root, short mode) : m_root(root)
{
    m_root.setIntOutPutMode(mode);
}

ScopedOutputMode::~ScopedOutputMode()
{
    // Sets 1, not the mode found at construction, so scopes must not be nested: once an inner one
    // ends, the outer one's drawing would go on in mode 1.
    m_root.setIntOutPutMode(1);
}

namespace mod_MetaFile {

namespace {

long hundredfold(double mm)
{
    // 210 mm gives 21000. The 32-bit limits are tested even where long is wider, because the
    // caller narrows the result to int32_t.
    const double v = mm * 100;
    if (v > LONG_MAX || v < LONG_MIN || v > INT32_MAX || v < INT32_MIN)
        throw vb::Error(6, "mod_MetaFile", "Overflow");
    return long(v);
}

bool folderIsWritable(const std::string& path)
{
    namespace fs = std::filesystem;
    // With an error_code the filesystem calls report failure by their result instead of throwing.
    std::error_code ec;
    const fs::path p(path);
    // A bare file name has no parent path, so the current folder is looked at.
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::current_path(ec);
    // Tests that the folder exists and that the path names something other than a folder. Write
    // permission is not tested; a refused write shows up later as a failed writeFile.
    return !p.filename().empty() && fs::is_directory(folder, ec) && !fs::is_directory(p, ec);
}

long mfMakeMetaFile(cadapi::OutputRoot& root, clsOutput& output, const std::string& path, int kind)
{
    cadapi::ConvertService& conv = root.convert();
    double maxX, maxY, maxZ, minX, minY, minZ;
    double left, bottom, right, top;
    long L, B, R, T;
    // A result of 0 means a range of marked figures was found, and it frames both kinds of
    // metafile. Otherwise the paper gives the frame.
    if (root.dataBase().gfGetAllMarkRangeOfLayer(maxX, maxY, maxZ, minX, minY, minZ) == 0) {
        const double hw = (maxX - minX) / 2, hh = (maxY - minY) / 2;
        const double cx = minX + hw, cy = minY + hh;
        // The half sizes grow by a fifth around the centre: X from 100 to 300 has centre 200 and
        // half width 100, so the window runs from 80 to 320.
        left = cx - 1.2 * hw;
        right = cx + 1.2 * hw;
        bottom = cy - 1.2 * hh;
        top = cy + 1.2 * hh;
        // Dividing by the scale rate turns the window into frame units, rounded to whole numbers:
        // at rate 10, 80 and 320 become 8 and 32.
        const double n = conv.intScaleRate();
        L = long(std::nearbyint(left / n));
        R = long(std::nearbyint(right / n));
        B = long(std::nearbyint(bottom / n));
        T = long(std::nearbyint(top / n));
    } else {
        conv.gsGetPaperArea(L, B, R, T);
        conv.gsGetPaperWindowPort(left, bottom, right, top);
    }
    // The added 1 keeps the frame from being empty when both sides round to the same number. Sides
    // 8 and 32 give 800 and 3300. An overflow is thrown here, before the mode or the output is
    // touched.
    const gdi::EmfRect frame{std::int32_t(hundredfold(L)), std::int32_t(hundredfold(B)),
                             std::int32_t(hundredfold(R + 1)), std::int32_t(hundredfold(T + 1))};
    if (!folderIsWritable(path))
        return -1;

    gdi::EmfWriter emf;
    emf.setMapMode(3); // 0.01 mm, Y upward
    {
        // Declared before the release object, so it is destroyed after it: the output lets go of
        // the writer first, then the mode returns to 1.
        ScopedOutputMode mode(root, 3);
        output.setHdc(&emf);
        struct Release
        {
            clsOutput& o;
            // The writer is a local object, so its pointer must not stay in the output, even when
            // painting throws.
            ~Release() { o.setHdc(nullptr); }
        } release{output};
        // The vertical sides are passed negated: a frame from 500 to 2100 becomes -500 and -2100.
        // The window port below keeps the world values as they are.
        conv.gsSetViewPort(frame.left, -frame.bottom, frame.right, -frame.top);
        conv.gsSetWindowPort(left, bottom, right, top);
        if (kind == 1)
            root.outputFigure().gsPaintAllWithoutCLSNonMark();
        else
            root.outputFigure().gsPaintMarkNonMark();
    }
    // Reached only when painting did not throw, and after the block has released the writer.
    return emf.writeFile(path, frame, "QXCAD application", "meta file") ? 0 : -1;
}

} // namespace

long gfMakeMetaFileAll(cadapi::OutputRoot& root, clsOutput& output, const std::string& path)
{
    return mfMakeMetaFile(root, output, path, 1);
}

long gfMakeMetaFileMark(cadapi::OutputRoot& root, clsOutput& output, const std::string& path)
{
    return mfMakeMetaFile(root, output, path, 2);
}

} // namespace mod_MetaFile

namespace {

// The paper's window becomes the device's user scale (modes 1 and 2) and
// every figure is drawn, without selection marks.
void drawPaper(cadapi::OutputRoot& root, clsOutput& output)
{
    cadapi::ConvertService& conv = root.convert();
    double x1, y1, x2, y2;
    // The callers select their device on the converter first, so the window is asked for after
    // that.
    conv.gsGetWindowPort(x1, y1, x2, y2);
    output.gsSetScaleArea(x1, y1, x2, y2);
    root.outputFigure().gsPaintAllWithoutCLSNonMark();
}

} // namespace

void gsPrintDrawing(cadapi::OutputRoot& root, clsOutput& output, const std::string& documentName)
{
    gdi::PrintJob job;
    gsBeginPrintJob(root, job, documentName);
    gsPrintPage(root, output, job);
    // Skipped when the page throws; the job is then destroyed without having been ended.
    job.end();
}

void gsBeginPrintJob(cadapi::OutputRoot& root, gdi::PrintJob& job, const std::string& documentName)
{
    long px1, py1, px2, py2;
    root.convert().gsGetPaperArea(px1, py1, px2, py2);
    // The job wants a width and a height, so the paper's corners are subtracted: 0 to 210 by 0 to
    // 297 gives 210 by 297.
    job.beginOnProgramPrinter(documentName, double(px2 - px1), double(py2 - py1));
}

void gsPrintPage(cadapi::OutputRoot& root, clsOutput& output, gdi::PrintJob& job)
{
    ScopedOutputMode mode(root, 2);
    // The box is borrowed from the job and fetched again on each call, so one job can be drawn
    // page by page. The release object clears it before the mode goes back.
    output.clsPrinter().setPrinterBox(job.page());
    struct Release
    {
        clsOutput& o;
        ~Release() { o.clsPrinter().setPrinterBox(nullptr); }
    } release{output};
    root.convert().gsSetPrinterDevice();
    drawPaper(root, output);
}

long gfPdfPage(cadapi::OutputRoot& root, clsOutput& output)
{
    // The empty braces make an empty function, which the other overload tests before calling.
    return gfPdfPage(root, output, {});
}

long gfPdfPage(cadapi::OutputRoot& root, clsOutput& output, const std::function<void()>& onPage)
{
    ScopedOutputMode mode(root, 4);
    root.convert().gsSetPDFDevice();
    // If the page does not start, its code is returned and neither the drawing nor gfEndPage runs.
    const long started = output.clsPDF().gfStartPage();
    if (started != 0)
        return started;
    drawPaper(root, output);
    if (onPage)
        onPage();
    return output.clsPDF().gfEndPage();
}

long gfPdfDrawing(cadapi::OutputRoot& root, clsOutput& output, const std::string& path)
{
    const long opened = output.clsPDF().gfPdfOpen(path);
    if (opened != 0)
        return opened;
    // A page can fail by an exception or by a nonzero code, and both ways must cancel the open
    // file. A failed open returns earlier, with nothing to cancel.
    long result;
    try {
        result = gfPdfPage(root, output);
    } catch (...) {
        output.clsPDF().gfPdfCancel();
        throw;
    }
    if (result != 0) {
        output.clsPDF().gfPdfCancel();
        return result;
    }
    // The result of closing is the result of the whole drawing.
    return output.clsPDF().gfPdfClose();
}

namespace mod_PrinterSetup {

namespace {
PrinterSetting& state()
{
    // Made at the first call and shared by save, restore and remembered().
    static PrinterSetting s;
    return s;
}
} // namespace

const PrinterSetting& remembered()
{
    return state();
}

// The answer comes from asking for the current printer's name and catching the error raised when
// that fails.
bool gfIsNoPrinter()
{
    try {
        gdi::currentPrinterName();
        return false;
    } catch (const vb::Error&) {
        return true;
    }
}

void gsSavePrinterSetting()
{
    // Without a printer, the settings saved earlier stay as they are.
    if (gfIsNoPrinter())
        return;
    PrinterSetting s;
    s.deviceName = gdi::programPrinterName().toStdString();
    // A printer whose settings cannot be read is remembered with each
    // value's default: A4, portrait, automatic bin, monochrome, one copy.
    gdi::PrinterSettings unread;
    unread.colorMode = s.colorMode;
    s.settings = gdi::readProgramPrinterSettings().value_or(unread);
    s.paperSize = s.settings->paperSize;
    s.orientation = s.settings->orientation;
    s.paperBin = s.settings->paperBin;
    s.colorMode = s.settings->colorMode;
    s.copies = s.settings->copies;
    // Assigned last, so an error on the way leaves the former settings whole.
    state() = s;
}

namespace {

// The five remembered page settings on another printer: each one the printer
// lets be set is taken, the others are skipped. A user-defined paper brings
// its two sides along, as its code means nothing without them.
void applyPageSettings(const PrinterSetting& r)
{
    const QString name = gdi::programPrinterName();
    const gdi::PrinterCapabilities can = gdi::printerCapabilities(name);
    // Starts from what this printer has now, so a setting it does not support keeps its present
    // value.
    gdi::PrinterSettings s = gdi::programPrinterSettings();
    if (can.paperSize) {
        s.paperSize = r.paperSize;
        if (r.paperSize == 256 && r.settings && can.paperWidth && can.paperLength) {
            s.width = r.settings->width;
            s.height = r.settings->height;
        }
    }
    if (can.orientation)
        s.orientation = r.orientation;
    if (can.paperBin)
        s.paperBin = r.paperBin;
    if (can.color)
        s.colorMode = r.colorMode;
    if (can.copies)
        s.copies = r.copies;
    gdi::setProgramPrinterSettings(s);
}

} // namespace

bool gfRestorePrinterSetting()
{
    if (gfIsNoPrinter())
        return false;
    const PrinterSetting& r = state();
    const QString wanted = QString::fromStdString(r.deviceName);
    bool found = false;
    try {
        for (const QString& name : gdi::printerNames()) {
            if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
                // If this throws, found stays false and the five page settings are tried on the
                // current printer instead.
                gdi::setProgramPrinter(name);
                found = true;
                break;
            }
        }
    } catch (const vb::Error&) {
        // A printer that cannot be chosen leaves the current one.
    }
    // Nothing is applied before the first save.
    if (r.settings) {
        try {
            // The same printer takes back all it had; another printer the
            // five page settings it lets be set.
            if (found)
                gdi::setProgramPrinterSettings(*r.settings);
            else
                applyPageSettings(r);
        } catch (const vb::Error&) {
        }
    }
    try {
        // The result tells only whether the wanted printer is now the program's printer; settings
        // that could not be applied do not change it.
        return gdi::programPrinterName().compare(wanted, Qt::CaseInsensitive) == 0;
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace mod_PrinterSetup

} // namespace cadoutput
