#pragma once

// The conversion of files of an earlier layout: a private copy of the
// exchange template is filled, table by table, with the job data of the
// user's file (the tables of the conversion list, by the columns both
// layouts have); every other table keeps the template's rows. The user's
// file is only read.

#include "exchange/ExchangeFiles.h"

#include <memory>
#include <string>

namespace mod_Convert {

// The tables whose rows come from the older file, in their order; empty
// names are slots that hold nothing (each slot is one step of the progress
// window).
const std::vector<std::string>& convertTableList();

// 1 when a column of `table` in `first` has no column of that name in
// `second`'s table, 0 when each has one, -1 when either file's table
// cannot be read.
long mfCompareColumns(const std::string& table, ado::Connection& first, ado::Connection& second);

// The generation test of a data file against the data file `reference`:
// 1 when the process report head of the file at `path` has a column the
// reference's lacks (an earlier generation), 0 when it has none, -1 when
// the file cannot be opened or either head cannot be read.
long mfCheckFileVersion(ado::Connection& reference, const std::string& path);

// The check of a backup or exchange file before it is read: the file check
// of every table of `reference` (exchange::checkFile), with the generation
// test for a sound file of ours: a file whose generation cannot be told is
// refused (FileKind::Version), an earlier one is converted (FileKind::Older),
// as is a file whose stored layout number is below the current one.
exchange::FileCheck checkDataFile(const std::string& path, ado::Connection& reference);

// Tells the user that the file at `path` must be converted, then, under
// the progress window, makes a new file in `folder` from the exchange
// template of the data folder with the rows of the older file's listed
// tables (columns only the older file has are dropped, new ones take their
// defaults); the report tree loses the columns that `reference`'s lacks.
// The file is complete and checked; the caller commits it or lets it go.
// Raises vb::Error on failure (an older file without a listed table
// included), leaving nothing behind.
std::unique_ptr<exchange::NewFile> gfConvertDataFile(ado::Connection& reference,
                                                     const std::string& path,
                                                     const std::string& folder);

} // namespace mod_Convert
