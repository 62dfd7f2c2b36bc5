/*
 * Connects the shell and the launcher to the sketch modules. Most SketchServices methods hand
 * their arguments straight to a module function and pass its result back, so the work and the
 * meaning of the codes lie there. SketchEditor gives the launcher a window callback that is set
 * separately, plus the same update routine the shell uses. installSketchServices registers one
 * long-lived object of each kind and wraps the main-window hook, so it has to run after that hook
 * is set and before it is called.
 */
#include "sketch/SketchServices.h"
#include "sketch/frmToolPictureView.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "sketch/DxfReader.h"
#include "sketch/Mod_DxfReader.h"
#include "sketch/Mod_Mamezu.h"
#include "sketch/Mod_MamezuDraw.h"
#include "sketch/Mod_MamezuEdit.h"
#include "sketch/frmSelectDrawing2.h"

#include <cstdio>

namespace sketch {

void SketchServices::showCatalog(const std::string& caption)
{
    frmSelectDrawing2 dialog;
    dialog.setCaption(caption);
    dialog.gfFormShow(1);
}

void SketchServices::gsInitDxfKeywords()
{
    Mod_DxfReader::gsInitDxfKeywords();
}

long SketchServices::gfExportMasterMamezuFile(const std::string& mamezuNo,
                                              const std::string& folder)
{
    return Mod_Mamezu::gfExportMasterMamezuFile(mamezuNo, folder);
}

long SketchServices::gfDrawDxfFile(QLabel& box, const std::string& path)
{
    // An empty section table means the keywords are not loaded yet, so a drawing may be asked for
    // before gsInitDxfKeywords was called.
    if (dxfKeywords().sections.empty())
        Mod_DxfReader::gsInitDxfKeywords();
    // Callers see only 0 or 1: a reader result of 0 stays 0, while 5 or -1 both become 1.
    return Mod_DxfReader::gfDrawDxfFile(box, path) == 0 ? 0 : 1;
}

long SketchServices::gfCopyMasterMamezu(long sysId, const std::string& mamezuNo,
                                        const std::string& table, const std::string& column,
                                        long& edaNo)
{
    return Mod_Mamezu::gfCopyMasterMamezu(sysId, mamezuNo, table, column, edaNo);
}

long SketchServices::gfDrawMamezuOnPicture(QLabel& box, long sysId, long pageNo, long edaNo,
                                           const std::string& table, const std::string& column)
{
    return Mod_MamezuDraw::gfDrawMamezuOnPicture(box, sysId, pageNo, edaNo, table, column);
}

long SketchServices::gfRegistMamezuEdit(long sysId, long edaNo, const std::string& mamezuNo,
                                        const std::string& table, const std::string& column,
                                        const std::string& path)
{
    return Mod_MamezuEdit::gfRegistMamezuEdit(sysId, edaNo, mamezuNo, table, column, path);
}

long SketchServices::gfDeleteMamezuWorkFile(const std::string& folder,
                                            const std::string& fileName)
{
    return Mod_MamezuEdit::gfDeleteMamezuWorkFile(folder, fileName);
}

long SketchServices::gfDrawMamezuOnCanvas(report::PageCanvas& canvas, long sysId, long pageNo,
                                          long edaNo, long left, long top, long right,
                                          long bottom, const std::string& table,
                                          const std::string& column)
{
    return Mod_MamezuDraw::gfDrawMamezuOnCanvas(canvas, sysId, pageNo, edaNo, left, top, right,
                                                bottom, table, column);
}

long SketchServices::gfStoreMamezuFile(long sysId, const std::string& folder,
                                       const std::string& fileName, const std::string& table,
                                       const std::string& column, long edaNo)
{
    // The caller passes no connection; the row is written over the program's shared one.
    return Mod_Mamezu::gfStoreMamezuFile(sysId, folder, fileName, table, column,
                                         Mod_DBIO::gAdoCon, edaNo);
}

long SketchServices::gfUpdateMamezuFromFile(const std::string& path, bool deleteRow)
{
    return Mod_MamezuEdit::gfUpdateMamezuFromFile(path, deleteRow);
}

void SketchEditor::gfShowForm(QWidget* owner, const std::string& filePath)
{
    // Calling an empty std::function would throw, so without a window the request ends in a
    // message on stderr and the caller gets no error.
    if (m_window)
        m_window(owner, filePath);
    else
        std::fprintf(stderr, "velkan: no sketch editor is built into this program yet.\n");
}

long SketchEditor::gfUpdateMamezuFromFile(const std::string& filePath, bool deleteRow)
{
    return Mod_MamezuEdit::gfUpdateMamezuFromFile(filePath, deleteRow);
}

SketchEditor& sketchEditor()
{
    // Built on the first call and shared afterwards, so a window set through this function is the
    // one the launcher opens.
    static SketchEditor editor;
    return editor;
}

void installSketchServices()
{
    // Static because its address is kept beyond this call.
    static SketchServices services;
    shell::setSketchServices(&services);
    Mod_LaunchApp::setSketchEditor(&sketchEditor());
    auto& hooks = Mod_Main::startupHooks();
    // The hook is copied before it is replaced; the wrapper would otherwise call itself. With no
    // hook set, nothing is wrapped and no store-back runs from here.
    if (auto create = hooks.createMainWindow) {
        hooks.createMainWindow = [create]() -> Mod_Main::IMainForm* {
            // Runs before the window is created, so the window starts from data already stored
            // back.
            Mod_MamezuEdit::storeBackEarlierRun();
            return create();
        };
    }
}

} // namespace sketch

namespace sketch {

QWidget* SketchServices::showPictureView(QWidget* owner)
{
    // The namespace is needed: the bare name would find this method and recurse without end.
    return sketch::showPictureView(owner);
}

} // namespace sketch
