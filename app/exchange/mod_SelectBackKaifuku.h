#pragma once

// The job restore: one job of a job backup read into the data file under
// new numbers, added as a new job or replacing the job of the same names,
// all in one transaction on the shared connection. The backup is only read.

#include "exchange/mod_SelectBackUp.h"

#include "exchange/ExchangeFiles.h"

#include "ado/Backup.h"

#include <string>

namespace mod_SelectBackKaifuku {

using mod_SelectBackUp::JobSelection;

// Whom the restore goes to, by the names of the backup's project and job:
// 1 the data file holds that job (replace), 0 it does not (add; the
// project's number is kept when the project exists), -1 a failed look-up,
// -2 the names are not unique in the data file (the restore is refused).
long gfCheckKaifukuTarget(const JobSelection& backup, JobSelection& target);

// Restores the backup's job B into the data file as T. Statuses: 0; 2 the
// transaction did not begin; 3 the project and job step (with the deletion
// of a replaced job); 7 the tree rows; 8 a sheet's rows or its companies; 9
// re-pointing the submission checklist; 10 the commit. Every failure leaves
// the data file as it was.
long gfSelectBackKaifuku(ado::Connection& backupCon, bool replace, const JobSelection& backup,
                         JobSelection& target);

// Whether the rows of a table name a company of MT会社 (請負者コード).
bool gfNamesCompanies(const std::string& table);

// Copies the rows of `table` of the copier's source that equal the `where`
// values into its target, the data file, the `set` columns (those the table
// has) given their values; 請負者コード becomes the data file's code of the
// company the row names (mfKaifukuCompany) in the tables that name
// companies, 0 elsewhere; a Null (no company picked) stays Null. Raises
// vb::Error on failure.
void gsCopyRowsWithCompanies(exchange::TableCopier& copier, const std::string& table,
                             const std::vector<ado::ColumnValue>& where,
                             std::vector<ado::ColumnValue> set);

// The code in the data file of the backup's company `code`: the first
// company (the own company aside) equal to it in every other column, Null
// and empty texts alike, or a new company under the next free code. -1
// when the backup holds no such company.
long mfKaifukuCompany(ado::Connection& backupCon, long code);

} // namespace mod_SelectBackKaifuku
