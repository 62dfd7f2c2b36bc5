#pragma once

// The photo-database link: a new project and job are created in the photo
// database (the companion product's, or the stand-in in the DATA folder)
// and copied from there into T事業 and T工事; the job data of T工事 are
// written back into the photo database after the job information changed.
//
// The photo rows and the data-file rows of one new job are written in two
// transactions that commit one after the other: a failure at any step
// leaves neither database changed. Until the job is complete (its tree
// stored, gfFinishConstructionCopy) a record in the data folder names the
// rows the copy made: a job abandoned after the copy takes them back through
// gfUndoConstructionCopy, and one whose run was killed meanwhile loses them
// at the next start (gfFinishInterruptedNewJob), so that both files hold
// the whole job or none of it.

#include "core/Mod_DBIO.h"

#include <string>

namespace modPhotoLink {

// The photo-database connection: opened at the start of an operation and
// closed before it returns (the new-job dialogs hold it while shown).
inline Mod_DBIO::AdoConnection gPicAdoCon;
inline Mod_DBIO::AdoConnection& gAdoConPhoto = gPicAdoCon;

// Column layouts of the photo database: B for ノルテア (product kind 2),
// A for every other kind.
enum class Layout { A, B };
Layout currentLayout();

// Creates the project and job where needed and makes them the open job.
// True when the T事業 and T工事 rows exist at the end. On False nothing was
// written, and gEntRecNo and gConRecNo are -1 so that no later step writes
// into the job that was open before.
bool gfConstructionCopy(std::string& entName, std::string& conName);

// Takes out of both files the project and job rows the last successful
// gfConstructionCopy created (the photo job's folders with it), for a new
// job abandoned after the copy. Rows that existed before the copy stay.
// False when the deletion failed (nothing deleted; the record stays for the
// next start).
bool gfUndoConstructionCopy();

// The new job of the last copy is complete: its record goes.
void gfFinishConstructionCopy();

// At start, on the open data file: a new job whose run ended between the
// copy and its tree is taken out of both files (a complete one only loses
// its record). False when that could not be done yet (the record stays).
bool gfFinishInterruptedNewJob();

// Writes the open job's T工事 data into its photo-database row; False
// without a linked job (any of the three numbers below 1) or on failure.
bool gfUpdatePicConstruction();

// Makes an empty photo database of a layout (the stand-in of the DATA
// folder, and test fixtures). 0 or the error number.
long createPhotoDatabase(const std::string& path, Layout layout);

} // namespace modPhotoLink
