#pragma once

// Reference databases with synthetic rows for tests and benchmarks: the
// three files in one folder, each with the tables of cad/dbref/schema.sql.
// Two projects, three jobs (two of them share a name), reports of the jobs,
// items with limits, digits and answers, rows with Null gaps, a picture
// column holding a part and one holding damaged bytes.

#include <filesystem>
#include <string>

namespace caddbreftest {

// Management numbers of the rows.
constexpr long kManeRoad = 10;  // three items, five rows each, a Null gap
constexpr long kManePave = 11;  // small limits with two decimal digits
constexpr long kManeDitch = 20; // a job of the second project

// Writes "DhMD.mdb", "DhUD.mdb" and "DhDD.mdb" into the folder. The rows
// differ by file only in 項目名称 of KAKUSYU_MASTER, which ends in the file's
// two letters ("幅MD", "幅UD", "幅DD"), so a test sees which file was read.
void buildReferenceDatabases(const std::filesystem::path& folder);

// Adds rows for a benchmark: `series` items of management number 50 with
// `rows` rows each.
void addBenchmarkRows(const std::filesystem::path& folder, int series, int rows);

// A checksum of every file in the folder (unchanged files, unchanged sum).
std::string folderChecksum(const std::filesystem::path& folder);

// The bytes of the part stored in KAKUSYU_PICTURE.
std::string partBytes();

} // namespace caddbreftest
