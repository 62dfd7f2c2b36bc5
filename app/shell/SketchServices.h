#pragma once

// What the shell needs of the sketch subsystem: the sketch-selection step
// of the stand-alone new-job wizard, the sketch catalogue, the master
// sketches and the DXF drawing of a preview. The sketch subsystem installs
// its implementation; the built-in one has no sketches: its wizard step
// passes itself on, its catalogue keeps the number, and no master exists.

#include <string>

class QLabel;
class QWidget;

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
    // Draws the file fitted into the box.
    virtual void gfDrawDxfFile(QLabel& box, const std::string& path) {}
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
};

// The number picked in the sketch catalogue.
inline std::string gstrSelMamezuNo;

void setSketchServices(ISketchServices* services);
ISketchServices& sketchServices();
// Whether the sketch subsystem has installed its services.
bool sketchServicesInstalled();

} // namespace shell
