// The built-in sketch editor behind the launcher, the program's colour
// palette behind the menu control's colour buttons, and the editor's reading
// of other programs' drawings behind the sheets' sketch boxes and pages.

#include "sketch/editor/frmEditMamezu.h"

#include "files/DxfReader.h"
#include "files/DxfWriter.h"
#include "menubar/UCMENUBOX.h"
#include "palette/FrmColor2.h"
#include "sketch/Mod_DxfReader.h"
#include "sketch/SketchServices.h"
#include "store/clsDataBase.h"
#include "store/clsFigureCtrl.h"
#include "vb/Error.h"

#include <system_error>
#include <thread>

namespace sketch {

namespace {

// A drawing read as the editor reads it at an opening (on the A4 paper a
// sheet's sketch is edited on) and written as the editor stores it at the
// close: the figures every view then draws alike.
std::optional<Mod_DxfReader::EditorReading> readAsTheEditor(const std::string& path)
{
    constexpr short kPaper = 4;
    cadstore::clsDataBase db;
    const cadfiles::DxfReadResult read = cadfiles::gfReadDXFFile(path, db, kPaper);
    if (read.status != cadfiles::kDxfReadOk || !read.drawn)
        return std::nullopt;
    cadfiles::DxfDrawingScale scale;
    scale.paperType = kPaper;
    scale.scaleRate = read.scaleRate;
    try {
        const std::string bytes = cadfiles::gfBuildDXF(
            {*db.LayerCtrl(), *db.FigureCtrl(), *db.NumberCtrl(), *db.CharacterCtrl()}, db.RootLayer(), scale);
        return Mod_DxfReader::EditorReading{QByteArray(bytes.data(), qsizetype(bytes.size())),
                                            Mod_DxfReader::LeftOut{read.notRead, read.simplified, read.notStored}};
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

} // namespace

void installSketchEditor()
{
    sketchEditor().setBuiltInEditor([](QWidget* owner, const std::string& filePath) {
        // A new window for each opening: released controls are never reused.
        frmEditMamezu window(owner);
        std::string path = filePath;
        window.gfShowForm(owner, path);
    });
    menubar::setColourPicker([](const std::string& title, bool transparent, long& colour) {
        cadpalette::FrmColor2 palette;
        return palette.gfShowForm(title, transparent, colour);
    });
    Mod_DxfReader::setEditorReader(readAsTheEditor);
}

void prepareForLargeSketches()
{
    // As many figures as a master sketch may bring.
    constexpr long kLargestSketch = 100000;
    try {
        std::thread([] { cadstore::keepRoomForFigures(kLargestSketch); }).detach();
    } catch (const std::system_error&) {
        // Without a thread the first large sketch takes its pages as it reads.
    }
}

} // namespace sketch
