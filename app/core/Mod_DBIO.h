#pragma once

// Connections, recordsets, statements and transactions of the program, with
// the status convention of its data modules: 0 for success, otherwise the
// error number of the failing call (provider failures are negative).
// Operations that trap return the status; gfExecuteSQLNoTrap and the three
// transaction operations raise vb::Error into the caller's own handling.

#include "ado/Adodc.h"
#include "ado/Backup.h"
#include "ado/Connection.h"
#include "ado/Errors.h"
#include "ado/Recordset.h"

#include <memory>
#include <string>
#include <vector>

namespace Mod_DBIO {

using AdoConnection = std::shared_ptr<ado::Connection>;
using AdoRecordset = std::shared_ptr<ado::Recordset>;

// The one shared connection to the job data file, opened at start-up.
inline AdoConnection gAdoCon;

// "Object variable not set": an operation given no object.
constexpr long ErrObjectNotSet = 91;

// The connection string of a data file.
std::string gfConnectionString(const std::string& path);

// Opens the existing file at `path`; on failure `con` is left empty.
long gfOpenConnection(AdoConnection& con, const std::string& path);
// Closes and empties `con`; on failure `con` is left as it was.
long gfCloseConnection(AdoConnection& con);

// Forward-only, read-only. On failure `rs` holds the new, unopened recordset.
long gfOpenRecordset(AdoRecordset& rs, const std::string& sql, const AdoConnection& con);
// Forward-only and updatable: fields may be set (long fields by chunks) and
// the row saved with Update.
long gfOpenRecordsetForUpdate(AdoRecordset& rs, const std::string& sql, const AdoConnection& con);
long gfCloseRecordset(AdoRecordset& rs);

// Runs one statement. A missing connection raises (it is a fault of the
// caller, not of the statement); the statement's failure is the status.
long gfExecuteSQL(const std::string& sql, const AdoConnection& con);
long gfExecuteSQLNoTrap(const std::string& sql, const AdoConnection& con);

// Transactions nest: a rollback undoes only its own level.
// The line that tells why the storage refused a read or a write ("原因：…"),
// naming the folder (the file for a name too long, a damaged, unreadable or
// locked file); "" for StorageFault::None. Every message box whose text
// reports a failure (gfReportsFailure) and says no cause of its own gets the
// line of the last refused read or write under it.
std::string gfStorageFaultText(const ado::StorageFaultNote& note);
// The cause line of a data file with damaged pages, with the damaged tables
// under it.
std::string gfDamagedFileText(const std::string& file, const std::vector<std::string>& tables);
// The cause line of a failed data operation that noted no storage fault,
// in words, by the status the data layer answered.
std::string gfStatusCauseText(long status);
// An entry of a file's schema in the user's words: its kind and its name
// (トリガー「name」).
std::string gfSchemaObjectText(const ado::SchemaObject& object);
// The triggers and views of the file: the program makes none in any file,
// and either would act on the data (or stand for a table) unseen.
std::vector<ado::SchemaObject> gfActiveSchemaObjects(ado::Connection& con);
// Whether a message's text says that something failed or could not be done.
bool gfReportsFailure(const std::string& text);
// Whether the program may write its data file and the folder beside it
// (journal and working files); false for a read-only folder or volume.
bool gfDataFolderWritable(const std::string& folder, const std::string& file);

long gfBeginTrans(const AdoConnection& con);
long gfCommitTrans(const AdoConnection& con);
long gfRollbackTrans(const AdoConnection& con);

} // namespace Mod_DBIO
