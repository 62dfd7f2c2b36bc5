#pragma once

// Saving and loading the drawing of an engine root: the control's own files
// (".QXC", and ".prs" for parts) and DXF files. A save asks before it
// overwrites (unless told not to) and replaces the file whole, keeping the
// old one until the new one is written; a load reads into a fresh store and
// puts it in place only when the whole file was read, so a damaged file
// leaves the open drawing as it was.

#include "dxf/LeftOut.h"
#include "files/DxfWriter.h"
#include "files/QxcFile.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace cadcontrol {
class clsCadMain;
}

namespace cadfiles::mod_SaveLoad {

enum class SaveOutcome { Written, Declined, Failed };

// Outcome of a save and, for DXF, how many figures the file could not carry.
struct SaveResult
{
    SaveOutcome outcome = SaveOutcome::Failed;
    long notWritten = 0;
};

// The settings of the root as the Paper section carries them, and back.
QxcSettings gfSettingsOfRoot(cadcontrol::clsCadMain& root);
void gsApplySettings(cadcontrol::clsCadMain& root, const QxcSettings& settings);

// 0 go on, 1 the user declined the overwrite.
long gfPrepareOverwrite(cadcontrol::clsCadMain& root, const std::string& path, short noAsk);

SaveResult gfSaveQXC(const std::string& path, cadcontrol::clsCadMain& root, short noAsk);
// asked: the user has already been told what the file leaves out (and
// chose to write it), so nothing is said after writing.
SaveResult gfSaveDXF(const std::string& path, cadcontrol::clsCadMain& root, short noAsk, bool asked = false);
// The drawing's figures a DXF file cannot hold, by kind.
DxfWriteReport gfDxfLeftOut(cadcontrol::clsCadMain& root);
// -1 when writing failed, else 0 (written or declined).
long gfSaveQXCFile(const std::string& path, cadcontrol::clsCadMain& root, short noAsk);
long gfSaveDXFFile(const std::string& path, cadcontrol::clsCadMain& root, short noAsk);

// Loads a drawing file. replace: the file's drawing takes the place of the
// open one (the root's data are initialised, then the file's store and
// settings put in); otherwise its figures are added to it.
// Answers 0, a negative read status (the user was told) or the error number
// of a file that cannot be read.
long gfLoadQXCFile(const std::string& path, cadcontrol::clsCadMain& root, bool replace = true);
// The same for a DXF file; a file that cannot be read whole is named to the
// user. notKept, when given, takes the listing of what the file held that
// the drawing does not keep ("" when it keeps everything); onItsPaper, when
// given, whether the drawing took back the paper and scale this program
// stored it on (it is then shown on its whole paper, not fitted).
long gfLoadDXFFile(const std::string& path, cadcontrol::clsCadMain& root, bool replace = true,
                   std::string* notKept = nullptr, bool* onItsPaper = nullptr);
// The same for the bytes of a drawing file.
long gfLoadQXCBytes(std::string_view bytes, cadcontrol::clsCadMain& root, bool replace = true);

// Tells the user why a drawing or parts file was not read: the error number
// of a file that cannot be opened, or a negative read status.
void gsTellReadFailure(cadcontrol::clsCadMain& root, long status);
// Warns once that a read left out figures the store refused (none: nothing).
void gsTellRefusedFigures(cadcontrol::clsCadMain& root, long refused);
// Tells the user how many entities of which kinds a DXF read left out, what
// it read in a simpler form, and what a save of the drawing could not keep.
void gsTellNotRead(cadcontrol::clsCadMain& root, const dxf::LeftOut& leftOut);
// The same as one listing, a line a kind: what a save of the drawing would
// not write back as the file held it.
std::string gfNotKeptListing(const dxf::LeftOut& leftOut);

// Tests only: called on each fresh store a load reads into, before the read
// (to make the store refuse figures); an empty function stops it.
void setFreshStoreHookForTests(std::function<void(cadstore::clsDataBase&)> hook);

// A file's bytes mapped for reading while the object lives: a load reads
// large drawings without copying them first.
class FileBytes
{
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    // 0, or the error number of a file that cannot be read.
    long open(const std::string& path);
    std::string_view view() const { return {m_data, m_size}; }

private:
    const char* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
};

} // namespace cadfiles::mod_SaveLoad
