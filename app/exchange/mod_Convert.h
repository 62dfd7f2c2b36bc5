#pragma once

// The conversion of files of an earlier layout: a private copy of the
// exchange template is filled, table by table, with the job data of the
// user's file (the tables of the conversion list, by the columns both
// layouts have); every other table keeps the template's rows. The user's
// file is only read.

#include "exchange/ExchangeFiles.h"

#include <functional>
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


// What the reading of a file handed to the program ended with: its rows
// taken into a new file of the program's own making (complete and checked;
// the caller commits it or lets it go), refused with the program's table
// that refuses a row of it (a key twice where the program keeps it once, no
// value where it needs one), or failed at a step with the cause in words.
// Nothing of the handed file's own making (its statements, keys, defaults,
// indexes) reaches the new file, and the handed file is only read.
struct ReadResult
{
    enum Outcome { Taken, Refused, Failed };
    // Where a reading failed: the private copy, its opening and check, the
    // rows, the carrying of the kept masters.
    enum Step { Copy, Open, Rows, Masters };
    Outcome outcome = Failed;
    Step step = Copy;
    std::unique_ptr<exchange::NewFile> file;
    std::string table;
    // A refusal by a value its column cannot hold (Current when the
    // refusal is a row of the table's rules).
    exchange::FileCheck values{exchange::FileKind::Current, 0, {}};
    std::string cause;
    // The failure was a folder without room (a full disk), not the file.
    bool roomFault = false;
    bool taken() const { return outcome == Taken; }
};

// How a handed file is read.
struct ReadPlan
{
    // The tables whose rows come from the file, in their order; every other
    // table keeps the template's rows. Empty names are steps that read
    // nothing (each calls `step`).
    std::vector<std::string> tables;
    // Columns of the report tree the new file lacks (a data file's tree).
    std::vector<std::string> dropped;
    // The data file whose MT豆図 and MT基準値 the new file holds in place of
    // the file's: carried into the new file's own tables, never through the
    // handed file's.
    ado::Connection* keepMastersOf = nullptr;
    // The file opened read-only in place instead of through a private copy:
    // for a list that reads a few small tables of a large file at a click.
    bool inPlace = false;
    // A check of the opened file before its rows are read; false fails the
    // reading at its opening.
    std::function<bool(ado::Connection&)> accept;
    std::function<void()> step;
};

// The one reader of every file handed to the program (whole and job
// restore, import, master update, conversion, the backup list): a private
// copy of the file in `folder`, its `plan.tables` rows taken into a new file
// made there from the exchange template of the data folder, then the kept
// masters carried into that new file.
ReadResult gfReadFile(const std::string& path, const std::string& folder, const ReadPlan& plan);

// Every table of the exchange template, in its order.
std::vector<std::string> templateTables();

// The file at `path`, checked Current or Older by checkDataFile, as the
// import and the job restore read it: an older one converted
// (gfConvertDataFile), a current one's every table taken as rows.
ReadResult gfReadableCopy(ado::Connection& reference, const std::string& path,
                          const std::string& folder, exchange::FileKind kind);

// The words of a refusal of a file (ReadResult::Refused): the program's
// table that refuses a row of it, or the table and column of a value its
// column cannot hold.
std::string refusedMessage(const ReadResult& read);

// The whole message of a reading of `file` (its words: "ファイル",
// "バックアップファイル") that failed: a folder without room for the
// working copy is no fault of the file and is told as such.
std::string readFailureMessage(const std::string& file, const ReadResult& read);

// Tells the user that the file at `path` must be converted, then, under
// the progress window, reads it (gfReadFile) with the rows of the older
// file's listed tables (columns only the older file has are dropped, new
// ones take their defaults); the report tree loses the columns that
// `reference`'s lacks. An older file without a listed table fails. With
// `keepMastersOf`, that data file's masters are carried into the new file.
ReadResult gfConvertDataFile(ado::Connection& reference, const std::string& path,
                             const std::string& folder, ado::Connection* keepMastersOf = nullptr);

} // namespace mod_Convert
