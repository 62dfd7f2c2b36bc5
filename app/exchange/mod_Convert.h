#pragma once

// The conversion of files of an earlier layout: a private copy of the
// exchange template is filled, table by table, with the job data of the
// user's file (the tables of the conversion list, by the columns both
// layouts have); every other table keeps the template's rows. The user's
// file is only read.

#include "exchange/ExchangeFiles.h"

#include <functional>
#include <memory>
#include <stdexcept>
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

// A row of a file that the program's own table refuses (a key twice where
// the program keeps it once, no value where it needs one): the table named.
struct RowsRefused : std::runtime_error
{
    explicit RowsRefused(const std::string& t)
        : std::runtime_error("rows refused: " + t), table(t)
    {
    }
    std::string table;
};

// Takes the rows of `tables` of the open file `from` into a new file made in
// `folder` from the exchange template of the data folder: the program's own
// tables, columns, keys and indexes; each listed table holds the file's rows
// (by the columns both have), every other the template's. The report tree
// loses `dropped` columns. Nothing of the file's own making (its statements,
// keys, defaults, indexes) reaches the new file. Complete and checked; the
// caller commits it or lets it go. Raises RowsRefused for a row the
// program's table refuses, vb::Error otherwise (a table missing on either
// side included), leaving nothing behind.
std::unique_ptr<exchange::NewFile> gfTakeRows(ado::Connection& from, const std::string& folder,
                                              const std::vector<std::string>& tables,
                                              const std::vector<std::string>& dropped = {},
                                              const std::function<void()>& step = {});

// Every table of the exchange template, in its order.
std::vector<std::string> templateTables();

// The file at `path`, checked Current or Older by checkDataFile, as the
// readers read it: an older one converted (gfConvertDataFile), a current
// one's every table taken as rows (gfTakeRows), through a private copy in
// `folder`. Raises as those do.
std::unique_ptr<exchange::NewFile> gfReadableCopy(ado::Connection& reference, const std::string& path,
                                                  const std::string& folder, exchange::FileKind kind);

// The words of a refusal of a file whose rows the program's table `table`
// refuses.
std::string rowsRefusedMessage(const std::string& table);

// The cause line of a readable copy that could not be made: what the
// storage said (a full disk, a folder not writable), else that the file's
// rows could not be read.
std::string copyFailureCause();
// The whole message of a readable copy of `file` (its words: "ファイル",
// "バックアップファイル") that could not be made: a folder without room or
// rights for the copy is no fault of the file and is told as such.
std::string copyFailureMessage(const std::string& file);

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
