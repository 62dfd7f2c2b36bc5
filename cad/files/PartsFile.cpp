/*
 * Saves the marked figures of a drawing as a file of their own and reads such a file into a store
 * apart from the drawing, with all bytes built in memory before a save touches the disk and a new
 * store filled before a load hands anything over.
 */
#include "files/PartsFile.h"

#include "control/clsCadMain.h"
#include "files/QxcFile.h"
#include "files/FileReplace.h"
#include "files/mod_SaveLoad.h"
#include "vb/Error.h"

namespace cadfiles {

long gfSavePartsFile(const std::string& path, cadcontrol::clsCadMain& root)
{
    long err = 0;
    std::string bytes;
    try {
        cadstore::clsDataBase part;
        root.dataBase().gfCopyMarkFigureToPaste(part);
        // The drawing's paper and scale; the layers of a new drawing.
        QxcSettings s = mod_SaveLoad::gfSettingsOfRoot(root);
        for (int n = 1; n <= 16; ++n)
            s.layers[static_cast<std::size_t>(n)] = QxcLayer{std::to_string(n) + "ﾚｲﾔ", 0, 1, 1};
        s.layers[1].make = 1;
        bytes = gfBuildQXC(s, part);
    } catch (const vb::Error& e) {
        err = e.number();
    }
    // Skipped when the build failed, so an older file then stays as it was.
    if (err == 0)
        err = files::replaceFile(path, bytes);
    if (err != 0)
        root.ui().MsgBox("セーブエラー", 0, "");
    return err;
}

PartsReadResult gfLoadPartsFile(const std::string& path, std::unique_ptr<cadstore::clsDataBase>& paste)
{
    PartsReadResult result;
    mod_SaveLoad::FileBytes bytes;
    if (const long err = bytes.open(path)) {
        result.status = err;
        return result;
    }
    auto fresh = std::make_unique<cadstore::clsDataBase>();
    QxcSettings settings;
    const QxcReadResult r = gfParseQXC(bytes.view(), *fresh, settings, 1);
    result.status = r.status;
    if (r.status != kQxcReadOk)
        return result;
    result.figures = r.figures;
    result.refused = r.refused;
    result.scale = settings.scaleSeen && settings.scaleRate > 0 ? settings.scaleRate : 1;
    // Reached only after a complete read; each earlier return leaves the caller's store alone.
    paste = std::move(fresh);
    return result;
}

// A part of scale 1:50 goes into a 1:100 drawing with the factor 100 / 50 = 2.
double gfPartsFactor(long drawingScale, long partScale)
{
    return static_cast<double>(drawingScale) / static_cast<double>(partScale == 0 ? 1 : partScale);
}

} // namespace cadfiles
