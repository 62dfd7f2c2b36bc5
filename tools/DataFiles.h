#pragma once

// Making the program's data files from the schema and seed files that each
// subsystem keeps beside its code (see README.md in this folder).

#include "ado/Connection.h"

#include <filesystem>
#include <string>
#include <vector>

namespace datafiles {

// The file names the program opens in its DATA folder.
inline const char* const kDataFile = "出来ﾃﾞｰﾀ6.mdb";
inline const char* const kTemplateFile = "ExportTemplate.mdb";
inline const char* const kMasterFile = "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb";

// Marks our files: PRAGMA application_id ("VKLN", which the program checks
// at start-up) and user_version (the data file generation of "出来ﾃﾞｰﾀ6").
constexpr int kApplicationId = ado::kProgramFileId;
constexpr int kUserVersion = 6;

// Every app/**/schema.sql under the source root, in the fixed subsystem
// order (core, jobs, shell, sketch, exchange, sheets, documents, then any
// other folder), and by path within a subsystem.
std::vector<std::filesystem::path> schemaFiles(const std::filesystem::path& sourceRoot);

// The seed files beside a schema: seed/<table>.tsv, sorted by name.
std::vector<std::filesystem::path> seedFiles(const std::filesystem::path& schemaFile);

// Makes the three files in outDir. Each is written under a temporary name
// and renamed into place, so a failed run leaves the old files. Throws
// std::runtime_error naming the file and statement that failed.
void makeAll(const std::filesystem::path& sourceRoot, const std::filesystem::path& outDir);

} // namespace datafiles
