#pragma once

// Error numbers the data layer reports. Provider failures carry the negative
// numbers the program's callers have always received for them; misuse of an
// object carries the object model's own positive numbers.

#include "vb/Error.h"

#include <string>

namespace ado {

enum ErrorNumber : long {
    ErrProviderFailure = -2147467259, // unspecified provider failure (also: file not found)
    ErrSyntax = -2147217900,          // syntax error, characters after the statement
    ErrNoSuchTable = -2147217865,     // table or query not found
    ErrNoValue = -2147217904,         // unknown column: "no value given"
    ErrIntegrity = -2147217873,       // duplicate key, NOT NULL, CHECK
    ErrTypeMismatch = -2147217913,    // value of the wrong type for the column
    ErrNoTransaction = -2147168242,   // commit or rollback without a transaction
    ErrRowNotFound = -2147217864,     // the row to update is gone
    ErrNotSupported = 3251,           // the recordset does not allow the operation
    ErrBofEof = 3021,                 // no current record
    ErrItemNotFound = 3265,           // no field of that name or index
    ErrObjectClosed = 3704,           // the object is closed
    ErrObjectOpen = 3705,             // the object is already open
};

// Why the storage refused the last write, for the message that reports the
// failure: the disk (or the user's quota) is full, the file or its folder
// may not be written (a read-only folder or volume, no permission), the
// file's name is longer than the file system takes, the file read or
// written is damaged, the file may not be read (another user's, no
// permission), or another program holds a lock on it.
enum class StorageFault { None, DiskFull, NotWritable, NameTooLong, Damaged, NotReadable, Locked };
struct StorageFaultNote
{
    StorageFault fault = StorageFault::None;
    std::string folder; // of the file that could not be written
    std::string file;   // the file itself
};
// Kept until taken, or until a later write on any file succeeds.
void noteStorageFault(StorageFault fault, const std::string& file);
StorageFaultNote takeStorageFault();
// Whether a refused write is noted and not yet taken.
bool storageFaultNoted();
// The noted fault, left noted.
StorageFault notedStorageFault();
// Whether the fault lies with the room or the rights of the storage (a
// full disk, a folder that may not be written): the value refused is sound
// and may be written once it is mended.
inline bool isRoomFault(StorageFault fault)
{
    return fault == StorageFault::DiskFull || fault == StorageFault::NotWritable;
}
void clearStorageFault();
// The fault an errno of a failed file operation means (None for others).
StorageFault storageFaultOf(int error);

// Every failure of the layer is a vb::Error, so trapping callers turn it into
// their Long status with one catch.
[[noreturn]] inline void raise(long number, std::string description)
{
    throw vb::Error(number, "ado", std::move(description));
}

} // namespace ado
