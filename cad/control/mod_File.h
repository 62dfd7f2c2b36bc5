#pragma once

// Files of the drawing engine: open and close by file number, existence
// tests, deletion with a warning, whole-file writes and path parts. Results
// follow the status convention: 0 success (for the existence tests: the file
// is there), else a failure code, usually the run-time error number. No
// function raises.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ado {
class Field;
}

namespace cadcontrol::mod_File {

// Kinds: 0 read, 1 write (created or emptied), 2 append (text) or read and
// write (binary); any other kind opens nothing and answers 0.
long gfOpenFile(short& fileNo, const std::string& path, short kind, bool binary);
long gfCloseFile(short& fileNo);
// The stream open under a file number; nullptr when none is.
std::FILE* fileOf(short fileNo);

// -1 for an empty path, 0 found, 1 not found, else the error number.
// attributes 16 finds folders too.
long gfIsFileExist(const std::string& path, short attributes);
// 0 when a file matches (wildcards * and ? in the name), else 1.
short gfIsFileExistByAPI(const std::string& path);
// 0 when the file is gone (or was never there); a failed deletion warns
// "ファイル削除エラー" and answers the error number.
long gfDeleteFile(const std::string& path);
// Writes the bytes as the whole file. The bytes go to a new file beside the
// old one, which replaces it only once written, so a failed write keeps the
// old file.
long gfWriteByteFile(const std::vector<std::uint8_t>& bytes, const std::string& path);

// Path parts, split at the last "\" or "/".
std::string gfGetFileNamePart(const std::string& path);
std::string gfGetFileTitlePart(const std::string& path);
std::string gfGetExtensionPart(const std::string& path);
std::string gfGetFolderPart(const std::string& path);

// The whole value of a long binary field: 0 read, -1 empty, 1 not a long
// field or not readable (bytes then as they were).
long gfGetFieldBytes(std::vector<std::uint8_t>& bytes, ado::Field& field);

// The platform keeps no version resources in its files: -1, outputs as they were.
long gfGetFileVersionText(const std::string& path, std::vector<std::string>& texts);

} // namespace cadcontrol::mod_File
