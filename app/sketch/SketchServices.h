#pragma once

// The sketch subsystem behind the shell's sketch seam and the launcher's
// sketch editor: DXF drawing into boxes and pages, master copies, working
// files, the store-back of edits and the catalogue. installSketchServices
// puts it in place at start-up, before the main window is made, and stores
// back the edits an earlier run left registered.

#include "core/Mod_LaunchApp.h"
#include "shell/SketchServices.h"

#include <functional>

namespace sketch {

class SketchServices : public shell::ISketchServices
{
public:
    void showCatalog(const std::string& caption) override;
    void gsInitDxfKeywords() override;
    long gfExportMasterMamezuFile(const std::string& mamezuNo, const std::string& folder) override;
    long gfDrawDxfFile(QLabel& box, const std::string& path) override;
    long gfCopyMasterMamezu(long sysId, const std::string& mamezuNo, const std::string& table,
                            const std::string& column, long& edaNo) override;
    long gfDrawMamezuOnPicture(QLabel& box, long sysId, long pageNo, long edaNo,
                               const std::string& table, const std::string& column) override;
    long gfRegistMamezuEdit(long sysId, long edaNo, const std::string& mamezuNo,
                            const std::string& table, const std::string& column,
                            const std::string& path) override;
    long gfDeleteMamezuWorkFile(const std::string& folder, const std::string& fileName) override;
    long gfDrawMamezuOnCanvas(report::PageCanvas& canvas, long sysId, long pageNo, long edaNo,
                              long left, long top, long right, long bottom,
                              const std::string& table, const std::string& column) override;
    long gfStoreMamezuFile(long sysId, const std::string& folder, const std::string& fileName,
                           const std::string& table, const std::string& column,
                           long edaNo) override;
    long gfUpdateMamezuFromFile(const std::string& path, bool deleteRow) override;
    QWidget* showPictureView(QWidget* owner) override;
};

// The launcher's view of the editor: the built-in editor's window (when one
// is set) and the store-back.
class SketchEditor : public Mod_LaunchApp::ISketchEditor
{
public:
    using Window = std::function<void(QWidget* owner, const std::string& filePath)>;
    void setBuiltInEditor(Window window) { m_window = std::move(window); }
    void gfShowForm(QWidget* owner, const std::string& filePath) override;
    long gfUpdateMamezuFromFile(const std::string& filePath, bool deleteRow) override;

private:
    Window m_window;
};

// Installs both and, once the data file is open at start-up, stores back
// what an earlier run left registered.
void installSketchServices();
SketchEditor& sketchEditor();

} // namespace sketch
