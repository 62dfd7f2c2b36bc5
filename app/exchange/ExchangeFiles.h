#pragma once

// What every exchange, backup and master operation does with files: the
// check of a file before anything reads it, and the making of a new file in
// its target folder under a unique hidden name, renamed over the old one
// only once it is complete, checked and on the disk.

#include "ado/Backup.h"
#include "ado/Connection.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

// The layout generation of the program's data files.
constexpr int kCurrentVersion = 6;

enum class FileKind {
    Current,  // ours, sound, the reference's layout
    Older,    // ours and sound, an earlier layout: converted before it is read
    Missing,  // no such file
    Jet,      // a database of the Windows program (Jet header)
    NotOurs,  // not an SQLite file, or another program's
    Damaged,  // ours but unreadable or failing its integrity check
    Newer,    // written by a later version of the program
    Layout,   // the version is ours but a table or column differs
    TooLarge, // a text longer than any the program keeps
    Content,  // a key column holds what is not a whole number
    Empty,    // a file of no bytes
    NotAFile, // a folder (or other non-file) has the file's name
    KeyRange, // a key column holds a whole number beyond what the program keeps
    KeyNull,  // a report-tree row lacks a key that ties it to its sheet or its place in the tree
    NotReadable, // the user may not read the file (another user's, no permission)
    Locked,      // another program holds a lock on the file
    Version,     // a data file whose generation cannot be told (no process report head)
    Foreign,     // holds a trigger, a view, or a table or an index the program does not make
    ValueKind,   // a column holds a value not of its kind (bytes or text where a number stands)
    ValueRange,  // a number column holds a number beyond what the column keeps
};

// The characters of one text value beyond which a file is refused: far
// more than anything typed into the program.
constexpr long kMaxTextLength = 1000000;

struct FileCheck
{
    FileKind kind = FileKind::Missing;
    int version = 0;
    std::string detail; // the table or column that differs, the check's answer
};

// Checks the file at `path` without changing it: its header, the program's
// mark, its version, its integrity, that it holds no trigger or view (nor,
// at the current version, a table or an index the reference lacks), and
// (for files of the current version) that each of `tables` has the
// reference's columns, both ways. The two name columns that exchange files
// add to the report tree are allowed.
FileCheck checkFile(const std::string& path, ado::Connection& reference,
                    const std::vector<std::string>& tables);

// The first value of `tables` in `file` that the reference's column of the
// same name cannot hold, found one pass a table: a text too long
// (TooLarge), a key that is not a whole number (Content) or beyond its range
// (KeyRange), a tree row without its keys (KeyNull), a value of another kind
// (ValueKind) or a number beyond its column's range (ValueRange); `detail`
// names the table and the column. Current when there is none. Columns and
// tables the file lacks are passed over. Without `keys`, only the kinds and
// ranges of the values are checked (the reader's check of every table it
// takes; the keys' rules are the file check's).
FileCheck checkValues(ado::Connection& file, ado::Connection& reference,
                      const std::vector<std::string>& tables, bool keys = true);

// The first entry of `file`'s schema the program does not make: a trigger,
// a view, a virtual table, and with `tablesToo` a table or an index that
// the reference lacks (an index also when made otherwise). Such a file
// could change the data file, or refuse its rows, once it is in use.
std::optional<ado::SchemaObject> foreignObject(ado::Connection& file, ado::Connection& reference,
                                               bool tablesToo);

// The message a refused file gets; empty for Current and Older.
std::string refusalMessage(const FileCheck& check);
// Tells the user that the file is refused (warning box): under `title`, or
// under the conversion's own title when its generation cannot be told.
void showRefusal(const FileCheck& check, const std::string& title);

// A file being made in its target folder under a unique hidden work-file
// name (files/WorkFiles.h), with the permissions of an ordinary new file of
// the user. It is removed when it is not committed; commit flushes it to the
// disk, renames it over the target and flushes the folder. A program killed
// meanwhile leaves it for the next start or the next file made there.
class NewFile
{
public:
    explicit NewFile(const std::string& folder);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    const std::string& path() const { return m_path; }
    // Copies the bytes of `source` into the new file.
    void copyFrom(const std::string& source);
    void commit(const std::string& target);

private:
    std::string m_path;
    unsigned m_mode = 0644;
    bool m_committed = false;
};

// Puts `path` aside under a unique name in its folder without a moment in
// which `path` is missing (a second name for the same file), so that a
// failed replace can put it back. The saved name is removed at the end
// unless a put-back failed, when it holds the only previous copy.
class PreviousFile
{
public:
    explicit PreviousFile(const std::string& path);
    ~PreviousFile();
    PreviousFile(const PreviousFile&) = delete;
    PreviousFile& operator=(const PreviousFile&) = delete;

    // Renames the previous file back over `path`.
    void putBack();
    const std::string& path() const { return m_saved; }

private:
    std::string m_original;
    std::string m_saved;
    bool m_keep = false;
};

// The columns of `table` that both files have, in the target's order,
// without the `skipped` ones; raises ErrNoSuchTable when the source lacks
// the table. Names come from the program's own files, never the other one.
std::vector<std::string> sharedColumns(ado::Connection& source, ado::Connection& target,
                                       const std::string& table,
                                       const std::vector<std::string>& skipped = {});

// Copies the rows of `table` in `source` whose columns equal the `where`
// values into `target`, by the columns both files have; the `set` columns
// that the target's table has take the given values instead. The number of
// rows copied; raises ErrNoSuchTable when the source lacks the table.
long copyTableRows(ado::Connection& source, ado::Connection& target, const std::string& table,
                   const std::vector<ado::ColumnValue>& where,
                   const std::vector<ado::ColumnValue>& set = {});

// copyTableRows between two files that an operation calls many times: each
// table's columns are read once.
class TableCopier
{
public:
    TableCopier(ado::Connection& source, ado::Connection& target);
    long copy(const std::string& table, const std::vector<ado::ColumnValue>& where,
              const std::vector<ado::ColumnValue>& set = {});
    ado::Connection& source() const { return m_source; }
    ado::Connection& target() const { return m_target; }
    // Whether both files' tables have the column.
    bool bothHave(const std::string& table, const std::string& column);

private:
    struct Columns
    {
        std::vector<std::string> source, target;
    };
    const Columns& columnsOf(const std::string& table);
    ado::Connection& m_source;
    ado::Connection& m_target;
    std::map<std::string, Columns> m_tables;
    std::map<std::string, std::unique_ptr<ado::RowCopy>> m_copies;
};

// Writes `target` (a path in an existing folder) as a new file made from
// the exchange template of the data folder: `fill` writes into it inside
// one transaction; the file is committed, checked and renamed over the
// target only when `fill` answers 0. 0, `fill`'s status, or the error
// number; on any failure the folder is as before. `copied` is called once
// the template's copy stands in the target's folder.
long writeFromTemplate(const std::string& target,
                       const std::function<long(ado::Connection& file)>& fill,
                       const std::function<void()>& copied = {});

// Holds one read transaction on a file that an operation reads many times,
// so that its statements share one lock instead of taking one each; it is
// ended (nothing was written) with the scope.
class ReadTransaction
{
public:
    explicit ReadTransaction(ado::Connection& con);
    ~ReadTransaction();
    // Whether the transaction began; the reads work without it, one lock each.
    bool begun() const { return m_open; }
    // Ends the transaction by its commit; throws vb::Error when that fails.
    void commit();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    ado::Connection& m_con;
    bool m_open = false;
};

// The progress window for a scope: opened with its caption and maximum,
// closed on every path. Steps are counted each time but drawn at most every
// few hundredths of a second: thousands of small steps would otherwise
// spend more time painting than copying.
class Progress
{
public:
    Progress(const std::string& caption, long maximum);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void step(const std::string& text);

private:
    long m_done = 0;
    std::chrono::steady_clock::time_point m_shown{};
};

// File steps that tests can make fail: the n-th one from now (1 = the next).
enum class FileStep { Copy, Flush, Rename };
void failFileStep(FileStep step, int n);
// The n-th statement on the next file the exchange makes and opens fails.
void failNewFileStatement(int n);
// Opens a file the exchange has made and proves it sound (integrity check).
std::shared_ptr<ado::Connection> openNewFile(const std::string& path);

} // namespace exchange
