#pragma once

// The whole-data backup and restore of the data file on the shared
// connection. The backup is SQLite's online copy of the open file; the
// restore prepares a private copy beside the data file and replaces the
// data file only once that copy is complete, so a failure changes nothing.

#include <string>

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
};

// What a restore ended with: its status; for raRowsRefused the program's
// table that refuses a row of the backup; for a failed reading of the
// backup the cause in words ("" when none is known).
struct RestoreResult
{
    long status = raRestored;
    std::string table{};
    std::string cause{};
};

// Restores the data file of the shared connection from the backup file at
// `backupPath` (converted first when it has an earlier layout), keeping the
// data file's current MT豆図 and MT基準値. The backup brings its rows only
// (mod_Convert::gfReadFile): the restored file's tables, keys and indexes
// are those of the program's template, whatever the backup's own
// statements say, and the kept masters are carried into those tables,
// never through the backup's. The backup file is only read. Every status
// but raRestored and raLost leaves the data file as it was and the
// connection open on it.
RestoreResult gfRestoreAllData(const std::string& backupPath);

} // namespace mod_BackUpUtil
