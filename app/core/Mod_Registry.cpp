/*
 * Loads and saves the program's options and finds the companion product's folders through the
 * registry. Loading fills in defaults, asks the desktop for a drawing program when none is stored,
 * and writes the result back. The companion look-up leaves the product kind and database file name
 * in Mod_Main, and gfGetPhotoDBPath later picks its product by that kind, so gfGetLinkedProductDir
 * has to run first. The search for the drawing program needs Mod_Main::gTempPath to be set.
 */
#include "core/Mod_Registry.h"

#include "core/Mod_File.h"
#include "core/Mod_Main.h"
#include "process/Shell.h"
#include "settings/Registry.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <cmath>
#include <limits>

namespace Mod_Registry {

namespace {

// Ends with a separator, so a product name is appended directly.
const std::string kMaker = "SOFTWARE\\Miro Kesta Inc.\\";

// The leading number of a text rounded half to even; `fallback` for an
// empty text or one beyond a Long.
long leadingWhole(const std::string& text, long fallback)
{
    if (text.empty())
        return fallback;
    try {
        const double v = vb::Round(vb::Val(text));
        // Checked before the cast, because converting a double that does not fit is undefined;
        // 2147483648, infinity and NaN give the fallback.
        if (!std::isfinite(v) || v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return fallback;
        return long(v);
    } catch (const vb::Error&) {
        return fallback;
    }
}

// ENTERMODE is a whole number; a text that is not a number keeps the default.
long wholeNumber(const std::string& text, long fallback)
{
    const auto v = vb::parseNumber(text);
    if (!v)
        return fallback;
    // A number too large for CLng raises an error, and that keeps the default too.
    try {
        return vb::CLng(vb::Variant(*v));
    } catch (const vb::Error&) {
        return fallback;
    }
}

} // namespace

std::string gfGetRegString(const std::string& key, const std::string& name)
{
    return settings::readText(key, name);
}

long gfSetRegString(const std::string& key, const std::string& name, const std::string& text)
{
    return settings::writeText(key, name, text);
}

std::string gfGetOptionsKey()
{
    return kMaker + "公共工事ベルカン\\MAIN\\OPTIONS";
}

void gsLoadOptions(std::string& importPath, std::string& exportPath, std::string& backupPath,
                   long& enterMode, long& dxfRelease, std::string& cadExePath, long& heronDialog,
                   long& linkCadType)
{
    const std::string key = gfGetOptionsKey();
    // Defaults are set before any read; enterMode relies on this, as its 5 is also the fallback
    // handed to wholeNumber.
    importPath = exportPath = backupPath = cadExePath = "";
    enterMode = 5;
    dxfRelease = 12;
    heronDialog = 0;
    linkCadType = 0;

    const std::string enter = gfGetRegString(key, "ENTERMODE");
    if (!enter.empty())
        enterMode = wholeNumber(enter, enterMode);
    importPath = gfGetRegString(key, "IMPORTPATH");
    exportPath = gfGetRegString(key, "EXPORTPATH");
    backupPath = gfGetRegString(key, "BACKUPPATH");
    cadExePath = gfGetRegString(key, "CADEXEPATH");
    // Only an empty entry starts the search. A program found here is stored by the save below, so
    // the next load reads it from the registry.
    if (cadExePath.empty())
        cadExePath = gfFindCadExePath();
    dxfRelease = leadingWhole(gfGetRegString(key, "DXFRELEASE"), 12);
    heronDialog = leadingWhole(gfGetRegString(key, "HERONDIALOG"), 0);
    linkCadType = leadingWhole(gfGetRegString(key, "LINKCADTYPE"), 0);

    // Writing back creates missing entries and replaces unusable numbers with their defaults. The
    // status is dropped: a failed write leaves the loaded values as they are.
    gfSaveOptions(importPath, exportPath, backupPath, enterMode, dxfRelease, cadExePath,
                  heronDialog, linkCadType);
}

long gfSaveOptions(const std::string& importPath, const std::string& exportPath,
                   const std::string& backupPath, long enterMode, long dxfRelease,
                   const std::string& cadExePath, long heronDialog, long linkCadType)
{
    const std::string key = gfGetOptionsKey();
    const std::pair<const char*, std::string> values[] = {
        {"ENTERMODE", std::to_string(enterMode)},
        {"IMPORTPATH", importPath},
        {"EXPORTPATH", exportPath},
        {"BACKUPPATH", backupPath},
        {"CADEXEPATH", cadExePath},
        {"DXFRELEASE", std::to_string(dxfRelease)},
        {"HERONDIALOG", std::to_string(heronDialog)},
        {"LINKCADTYPE", std::to_string(linkCadType)},
    };
    // Values written before a failure stay written; nothing is rolled back.
    for (const auto& [name, text] : values)
        if (long status = gfSetRegString(key, name, text))
            return status;
    return 0;
}

long gfSaveDxfRelease(long release)
{
    return gfSetRegString(gfGetOptionsKey(), "DXFRELEASE", std::to_string(release));
}

std::string gfFindCadExePath()
{
    // The association is asked for through a real file with the drawing extension, made in the
    // temporary folder for this one question.
    const std::string name = "M_I_R_O_T_M_P.DXF";
    const std::string path = Mod_Main::gTempPath + "/" + name;
    long fileNumber = 0;
    const bool made = Mod_File::gfOpenFileHandle(fileNumber, path, 1, false) == 0;
    const std::string program = process::associatedProgram(path);
    // The file is closed and deleted only if it was opened here; the look-up above runs either
    // way.
    if (made) {
        Mod_File::gfFileClose(fileNumber);
        Mod_File::gfFileKill(path);
    }
    return program;
}

std::string mfGetInstalledDir(const std::string& product)
{
    // Reads the machine-wide hive only, unlike gfGetRegString, which tries the user's first. A
    // missing value gives "".
    const auto v = settings::queryValue(settings::Hive::LocalMachine, kMaker + product + "\\MAIN",
                                        "InstalledDir");
    return v ? settings::renderValue(*v) : std::string{};
}

// The first product wins when both are installed.
std::string gfGetLinkedProductDir()
{
    std::string dir = mfGetInstalledDir(kNortea);
    if (!dir.empty()) {
        Mod_Main::gPhotoProductKind = 2;
        Mod_Main::gPhotoDBFile = "nortea.mdb";
        return dir;
    }
    // Kind and file name are set to the second product even when it is not installed either, so
    // only an empty result tells that no companion was found.
    dir = mfGetInstalledDir(kSorahei);
    Mod_Main::gPhotoProductKind = 1;
    Mod_Main::gPhotoDBFile = "sorahei.mdb";
    return dir;
}

long gfGetPhotoDBPath(std::string& dbFolder, std::string& picFolder)
{
    // Any kind other than 2 selects the second product.
    return mfGetPhotoDBPathOf(Mod_Main::gPhotoProductKind == 2 ? kNortea : kSorahei, dbFolder,
                              picFolder);
}

// Follows a chain of entries: the product's key names a DSN, the DSN's ODBC entry gives the
// database file in DBQ, and the picture folder lies under the product's key for that DSN. Returns
// 0 when all are found and -1 at the first empty one.
long mfGetPhotoDBPathOf(const std::string& product, std::string& dbFolder, std::string& picFolder)
{
    dbFolder.clear();
    picFolder.clear();
    // The last two letters of this key are full-width; ASCII letters would name a different key.
    const std::string dbKey = kMaker + product + "\\ＤＢ";
    const std::string dsn = gfGetRegString(dbKey + "\\ODBC", "DSN");
    if (dsn.empty())
        return -1;
    const std::string dbq = gfGetRegString("SOFTWARE\\ODBC\\ODBC.INI\\" + dsn, "DBQ");
    if (dbq.empty())
        return -1;
    const auto cut = dbq.find_last_of("/\\");
    // Keeps the trailing separator: "C:\db\x.mdb" gives "C:\db\". A bare file name gives "" and is
    // no failure.
    dbFolder = cut == std::string::npos ? std::string{} : dbq.substr(0, cut + 1);
    const std::string pic = gfGetRegString(dbKey + "\\" + dsn + "\\Dirs", "Pic");
    // dbFolder is already filled at this point, so on -1 the caller cannot take it as a sign of
    // success.
    if (pic.empty())
        return -1;
    picFolder = pic;
    return 0;
}

} // namespace Mod_Registry
