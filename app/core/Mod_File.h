#pragma once

// File and drive services: thin wrappers that turn every failure into a VB
// run-time error number (0 success), whole-file byte transfers for sketches
// and pictures, and the check of the volume a path lies on before exchange,
// backup and restore touch it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ado {
class Field;
}

namespace Mod_File {

using Bytes = std::vector<std::uint8_t>;

// Dir() attribute bits used by gfNotExistFile.
enum FileAttribute : int {
    vbNormal = 0,
    vbReadOnly = 1,
    vbHidden = 2,
    vbSystem = 4,
    vbDirectory = 16
};

// Modes: 0 input, 1 output (sequential output empties the file), 2 append
// (binary: read and write). Any other mode opens nothing and returns 0.
long gfOpenFileHandle(long& fileNumber, const std::string& path, int mode, bool binary);
long gfFileClose(long fileNumber);
// The open stream of a file number, nullptr when none (the VB statements
// that read and write through the number use it).
std::FILE* gfFileStream(long fileNumber);

// Copies through a temporary file in the destination folder; messages for
// a full disk (61), a locked file (70), any other failure; 75 checks the
// destination's volume instead.
long gfFileCopy(const std::string& source, const std::string& destination);
long gfFileKill(const std::string& path);
// -1 (True) when a Dir() look-up with the attributes finds nothing, 0 when
// it finds something, 1 when the look-up fails. A path ending in "/" looks
// inside that folder; the name part may hold the wildcards * and ?.
long gfNotExistFile(const std::string& path, int attributes);
// folder & "/" & name when that file exists, else "".
std::string gfFindFile(const std::string& folder, const std::string& name);

// -1 for an empty file (the array is left alone).
long gfLoadFileBytes(Bytes& bytes, const std::string& path);
// Writes a temporary file beside the target and renames it over the target,
// so a failed write never loses the old file.
long gfSaveFileBytes(const Bytes& bytes, const std::string& folder, const std::string& name);

// A long binary field's whole value: 0; -1 when the field is not a long
// field or holds no data; otherwise the error number.
long gfGetChunk(Bytes& bytes, ado::Field& field);
// Appends the bytes to a long field as one chunk (the caller updates the
// record): 0; -1 when the field is not a long field; otherwise the error.
long gfPutChunk(const Bytes& bytes, ado::Field& field);

// False (0) when the volume can be used, True (-1) after a message. A drive
// is the mount point of a volume (or any folder on it).
long gfCheckDrive(const std::string& drive);
// gfCheckDrive on the volume the path lies on.
long gfCheckPathDrive(const std::string& path);

// Volume kinds, numbered as the drive types of the original checks.
enum DriveType : int {
    dtUnknown = 0,
    dtRemovable = 1,
    dtFixed = 2,
    dtNetwork = 3,
    dtCDRom = 4,
    dtRamDisk = 5
};
// The kind of a file-system type name ("ext4", "nfs", "iso9660", "tmpfs"...).
DriveType driveTypeOf(const std::string& fileSystemType, const std::string& device);

} // namespace Mod_File
