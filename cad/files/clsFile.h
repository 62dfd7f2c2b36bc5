#pragma once

// The File command group: new drawing, open, change open, insert, drop, close
// with the save question, save and save as. It keeps the drawing's file name
// and the open and save permissions per file type, chooses reader and writer
// by the extension and keeps the root's changed and saved flags in step.
// Loads read into a fresh store first, so a file that cannot be read leaves
// the open drawing as it was; the changed flag is cleared only by a save
// that wrote its file.

#include "api/EngineObject.h"
#include "store/CallbackReceiver.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace cadapi {
class CadRoot;
enum CadSlot : short;
}
namespace cadcontrol {
class clsCadMain;
}
namespace gdi {
class PrintJob;
}

namespace cadfiles {

class clsFile : public cadapi::EngineObject, public cadapi::CommandOwner, public cadstore::CallbackReceiver,
                public cadapi::FileNameSource
{
public:
    clsFile();
    ~clsFile() override;

    void setClsRoot(cadapi::CadRoot* root) override;
    void gsClass_Terminate() override { m_root = nullptr; }

    bool NonOverWriteCheck() const { return m_nonOverWriteCheck; }
    void setNonOverWriteCheck(bool v) { m_nonOverWriteCheck = v; }
    const std::string& FileName() const override { return m_fileName; }
    void setFileName(const std::string& v) { m_fileName = m_homeName = v; }
    // The last file read in place of the drawing was one this program stored
    // with its paper and scale: it is shown on its whole paper, as it was
    // drawn, not fitted to its figures.
    bool onItsPaper() const { return m_onItsPaper; }
    // The file the drawing was opened from (or the host named): where a
    // change open writes what it loaded, whatever name a save took since.
    const std::string& homeName() const { return m_homeName; }
    const std::string& ActivationPath() const { return m_activationPath; }
    void setActivationPath(const std::string& v) { m_activationPath = v; }
    const std::string& SystemPath() const { return m_systemPath; }
    void setSystemPath(const std::string& v) { m_systemPath = v; }
    const std::string& PartsDataPath() const { return m_partsDataPath; }
    void setPartsDataPath(const std::string& v) { m_partsDataPath = v; }

    long gfSendCommand(short intCount, std::vector<std::string>& astrKey) override;
    std::string gfGetCommandName(const std::string& astrKey) override;

    // kind 0 open, 1 save; the chosen path or "".
    std::string gfFileDialog(short kind, const std::string& title, const std::string& filter);
    long FileNew();
    long gfFileSet(const std::string& path);
    long FileOpen();
    long FileChangeOpen();
    long FileInsertOpen();
    long FileDXFViewer();
    long FileClose();
    long FileSave();
    long FileNamedSave();
    long gfFileOpen(const std::string& path);
    long gfFileInsertOpen(const std::string& path);
    long gfFileChangeOpen(const std::string& path);
    long gfFileDrag(const std::string& path);
    long gfFileLoad(const std::string& path);
    long gfFileSave(const std::string& path, bool force);

    // PDF pages of drawings: a file open from FilePdfStartFile to
    // FilePdfEndFile (or FilePdfCancel), one page of the whole paper per
    // page word, numbered "- n -" at its foot when asked.
    long FilePdfEmit();
    long FilePdfEmitPage();
    long FilePdfEmitPageWithPage(short page);
    long FilePdfStartFile();
    long FilePdfEndFile();
    long FilePdfStartPage();
    long FilePdfEndPage();
    long FilePdfCancel();
    bool printCancel() const { return m_printCancel; }

    // Printing: the print dialog's choice is kept for the get words; a run
    // draws the whole paper on the program's printer. Between the
    // one-document words every run is a page of one print job.
    long FilePrintSetup();
    long FilePrintByInput();
    long FilePrintByCopies();
    long FilePrintByPage(short from, short to, short page);
    long FilePrintByQXCAD();
    long FilePrintByP_Object();
    // As the store's walks report to it: layer names become the root's,
    // figure ranges widen the extent it keeps (minimum x, y, maximum x, y).
    void CB_LayerInfo(bool& blnFlag, long lngLayAdd, long lngLayerNo, long lngLevelNo, const std::string& strKey,
                      const std::string& strName) override;
    void CB_RangeOutAll(bool& blnFlag, long lngLayer, long lngLevel, long lngPlace, long lngFigAd, short intFID,
                        double dblXMax, double dblYMax, double dblZMax, double dblXMin, double dblYMin,
                        double dblZMin) override;
    const std::array<double, 4>& extent() const { return m_extent; }
    short firstPage() const { return m_firstPage; }
    short lastPage() const { return m_lastPage; }
    short copies() const { return m_copies; }
    bool collate() const { return m_collate; }

    // File type of a path: 0 QXC, 1 DXF, 2 WMF, 3 XLS, 4 PDF, -1 none.
    static short mfGetFileType(const std::string& path);
    // The dialog filter of a permission row.
    static std::string mfMakeFilter(const std::array<bool, 5>& permitted);
    const std::array<bool, 5>& openPermissions() const { return m_open; }
    const std::array<bool, 5>& savePermissions() const { return m_save; }

private:
    long mfSingle(short intCount, std::vector<std::string>& words, bool act, std::string& caption);
    long mfOneArgument(const std::string& word, const std::string& arg);
    long mfSetFileTypePermission(const std::string& type, const std::string& mode, const std::string& flag);
    // Asks to save a changed drawing, then for a file; "" when either was
    // cancelled. A file read into a drawing that is saved into its own file
    // at close (`intoOwnFile`, with CompulsionSave) skips the save.
    std::string mfAskOpenPath(bool intoOwnFile);
    long mfLoadFileByType(const std::string& path, bool adjust, bool clear);
    // Before the drawing's own DXF file is written over: names what the file
    // held that the drawing could not take. kYes writes, kNo leaves the file
    // as it was, kCancel goes back to the drawing.
    int mfAskBeforeLosing(const std::string& path);
    // Before a DXF file is written: the figures it cannot hold, named by
    // kind with their counts. kYes writes without them (and nothing more is
    // said after); any other answer leaves the file unwritten and the user
    // in the drawing. kYes at once, `asked` false, when the file holds
    // every figure.
    int mfAskBeforeLeavingOut(const std::string& path, bool& asked);
    void mfRenameSheetLayers();
    void afterOpen(long result);
    // Marks the drawing changed after a load into it that read its file.
    void markLoaded(long result);
    long mfOutputPdfFile(const std::string& path);
    long mfOutputPdfPage(bool numbered, short page);
    void mfPrintPageNumber(short page);
    bool mfNoPrinter();
    void mfSelectPrinter(const std::string& deviceName);
    void mfSetPrinterPaper();
    long mfPrintDaialog(long flags, short& first, short& last, short page, short& copies, bool& collate);
    long mfFilePrintRunDialogue(long flags, short first, short last, short page, short copies, bool collate);
    void mfAbortPrintDoc();
    void mfEndOneDoc();
    long mfTwoOrThreeNumbers(std::vector<std::string>& words);
    // Lets pending events but user input run; true when the run was cancelled.
    bool mfCheckPrintCancel();
    cadcontrol::clsCadMain& root();

    cadcontrol::clsCadMain* m_root = nullptr;
    bool m_nonOverWriteCheck = false;
    std::string m_fileName = "無題";
    std::string m_homeName = "無題";
    // What the DXF files loaded into the drawing held that it could not
    // take (the listing the load told), until a save the user allowed.
    std::string m_notKept;
    bool m_onItsPaper = false;
    std::string m_activationPath, m_systemPath, m_partsDataPath;
    std::array<bool, 5> m_open{true, true, false, false, false};
    std::array<bool, 5> m_save{true, false, false, false, true};
    bool m_printCancel = false;
    short m_firstPage = 1, m_lastPage = 1, m_currentPage = 0, m_copies = 1;
    bool m_collate = false;
    bool m_oneDoc = false;
    bool m_pagePending = false; // a page of the one document is done
    std::unique_ptr<gdi::PrintJob> m_job;
    std::array<double, 4> m_extent{};
};

// The slot maker of the root for the objects this library builds (the File
// and Tool groups); nullptr for the other slots, which the root then makes itself.
std::unique_ptr<cadapi::EngineObject> makeFileObject(cadapi::CadSlot slot);

} // namespace cadfiles
