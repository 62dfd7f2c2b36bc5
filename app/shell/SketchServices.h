#pragma once

// What the shell needs of the sketch subsystem: the sketch-selection step
// of the stand-alone new-job wizard, the sketch catalogue, the master
// sketches and the DXF drawing of a preview. The sketch subsystem installs
// its implementation; the built-in one has no sketches: its wizard step
// passes itself on, its catalogue keeps the number, and no master exists.

#include <string>

class QLabel;
class QWidget;
namespace report {
class PageCanvas;
}

namespace shell {

class ISketchServices
{
public:
    virtual ~ISketchServices() = default;
    // The wizard's sketch step (step 3 of a stand-alone new job): moves
    // gWizardStep and gWizardMove; the default passes itself on in the
    // direction of gWizardMove.
    virtual void showWizardStep();
    // The sketch catalogue, modal, with its caption; OK stores the chosen
    // number in gstrSelMamezuNo, cancel leaves it.
    virtual void showCatalog(const std::string& caption) {}
    virtual void gsInitDxfKeywords() {}
    // folder ends with the separator; 0, -1 no master, else the status.
    virtual long gfExportMasterMamezuFile(const std::string& mamezuNo, const std::string& folder)
    {
        return -1;
    }
    // Draws the file fitted into the box: 0 drawn, 1 missing, unreadable or
    // nothing drawable (the box then shows nothing).
    virtual long gfDrawDxfFile(QLabel& box, const std::string& path) { return 1; }
    // The photo browser, shown modeless and owned by `owner`; nullptr when
    // there is none.
    virtual QWidget* showPictureView(QWidget* owner) { return nullptr; }
    // The master sketch becomes the sheet's own copy (numbers beginning with
    // "Z" excepted); 0 or the failing step's status.
    virtual long gfCopyMasterMamezu(long sysId, const std::string& mamezuNo,
                                    const std::string& table, const std::string& column,
                                    long& edaNo)
    {
        return 0;
    }

    // The working-file name of a sheet's sketch: the trimmed 管理番号, "_",
    // the sketch number and ".DXF".
    virtual std::string gfMakeMamezuFileName(const std::string& sysId,
                                             const std::string& mamezuNo);
    // The sheet's stored sketch drawn into the box; 0 drawn, -1 none.
    virtual long gfDrawMamezuOnPicture(QLabel& box, long sysId, long pageNo, long edaNo,
                                       const std::string& table, const std::string& column)
    {
        return -1;
    }
    // A working file handed to the editor is registered; 0 or the status.
    virtual long gfRegistMamezuEdit(long sysId, long edaNo, const std::string& mamezuNo,
                                    const std::string& table, const std::string& column,
                                    const std::string& path)
    {
        return -1;
    }
    // Deletes a working file not being edited: 0 deleted, 1 absent.
    virtual long gfDeleteMamezuWorkFile(const std::string& folder, const std::string& fileName)
    {
        return 1;
    }
    // The sheet's stored sketch drawn fitted into the rectangle (page twips)
    // of a report page; 0 drawn, -1 none.
    virtual long gfDrawMamezuOnCanvas(report::PageCanvas& canvas, long sysId, long pageNo,
                                      long edaNo, long left, long top, long right, long bottom,
                                      const std::string& table, const std::string& column)
    {
        return -1;
    }
    // A sketch file (a DXF the user picked) stored into the sheet's column:
    // 0 stored; -1 no such file; 1 unreadable, no row or no sketch column;
    // otherwise the update's error number.
    virtual long gfStoreMamezuFile(long sysId, const std::string& folder,
                                   const std::string& fileName, const std::string& table,
                                   const std::string& column, long edaNo)
    {
        return 1;
    }
    // A registered working file stored back when its bytes changed; with
    // deleteRow its registration is removed: 0, -1 not registered, 1 failure.
    virtual long gfUpdateMamezuFromFile(const std::string& path, bool deleteRow) { return -1; }
};

// The number picked in the sketch catalogue.
inline std::string gstrSelMamezuNo;

void setSketchServices(ISketchServices* services);
ISketchServices& sketchServices();
// Whether the sketch subsystem has installed its services.
bool sketchServicesInstalled();

} // namespace shell
