#pragma once

// The whole-data backup and restore of the data file on the shared
// connection. The backup is SQLite's online copy of the open file; the
// restore prepares a private copy beside the data file and replaces the
// data file only once that copy is complete, so a failure changes nothing.

#include <string>

namespace ado {
class Connection;
}

namespace mod_BackUpUtil {

// The file a whole backup writes into its folder.
inline const char* const kBackupFile = "出来形ﾊﾞｯｸｱｯﾌﾟ.mdb";

// Writes the data file of the shared connection into `folder` as
// kBackupFile, replacing a previous backup only when the new one is
// complete and checked. 0 or the error number; on failure the folder is as
// before.
long gfBackupAllData(const std::string& folder);

// What gfRestoreAllData ends with.
enum RestoreAllDataStatus : long {
    raRestored = 0,
    raNoConnection = 1, // the shared connection is not open
    raNotCopied = 2,    // the backup could not be copied beside the data file
    raNotSound = 3,     // the copy cannot be opened or fails its checks
    raNotConverted = 4, // the copy has an older layout that could not be converted
    raMasters = 5,      // the current masters could not be carried into the copy
    raNotReplaced = 6,  // the copy could not take the data file's place; nothing changed
    raNotReopened = 7,  // the restored file did not open; the previous one is back
    raLost = 8,         // the previous file could not be reopened: the connection is closed
    raRowsRefused = 9,  // a row of the backup does not fit the program's table
    raValueRefused = 10, // a value of the backup is not of its column's kind or range
    raShortMaster = 11,  // a master the program runs on lacks rows the program's has
};

// What a restore ended with: its status; for raRowsRefused and
// raShortMaster the table; for raValueRefused and a failed reading of the
// backup the cause in words ("" when none is known).
struct RestoreResult
{
    long status = raRestored;
    std::string table{};
    std::string cause{};
};

// The first master the program runs on (sheet types, their tables, units,
// work kinds and their symbols) that lacks in `file` a row of the same
// table of `reference` (by its key columns); "" when `file` has every one.
// A new job and the sheets read these rows by number: a short master
// would end them.
std::string shortMaster(ado::Connection& file, ado::Connection& reference);

// Restores the data file of the shared connection from the backup file at
// `backupPath` (converted first when it has an earlier layout), keeping the
// data file's current MT豆図 and MT基準値. The backup brings its rows only
// (mod_Convert::gfReadFile): the restored file's tables, keys and indexes
// are those of the program's template, whatever the backup's own
// statements say, and the kept masters are carried into those tables,
// never through the backup's. A backup whose masters lack a row the
// program's template has is refused (shortMaster). The backup file is only
// read. Every status
// but raRestored and raLost leaves the data file as it was and the
// connection open on it.
RestoreResult gfRestoreAllData(const std::string& backupPath);

} // namespace mod_BackUpUtil
