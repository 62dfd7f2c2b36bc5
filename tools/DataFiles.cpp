/*
 * Builds three SQLite files from the schema and seed files of a source tree. makeAll drives the
 * run: buildDataFile applies the schemas in rank order, checks the tree-key collations, commits,
 * and then loads the seeds through ado::Connection. The result is copied twice, and the copies are
 * reshaped into the template and the master file. The work is done on temporary files beside the
 * targets, and the renames come last. If a step fails, makeAll removes the temporary files and
 * passes the error on.
 */
#include "DataFiles.h"

#include "ado/Connection.h"
#include "vb/Error.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace datafiles {

namespace {

// Subsystems in the order their tables are created.
const char* const kSubsystemOrder[] = {"app/core",     "app/jobs",   "app/shell",    "app/sketch",
                                       "app/exchange", "app/sheets", "app/documents"};

// Tables of the master file: the master sketches and the reference values.
const char* const kMasterTables[] = {"MT豆図", "MT基準値"};

// Gives the index of the first matching prefix: "app/jobs/schema.sql" gets 1. A path under no
// listed folder gets 7, the length of the list, and so sorts last. The path must be relative to
// the source root.
int rankOf(const fs::path& relative)
{
    const std::string s = relative.generic_string();
    int rank = 0;
    for (const char* prefix : kSubsystemOrder) {
        // The added slash makes the prefix match whole folder names, so "app/core2/schema.sql"
        // does not count as app/core.
        const std::string p = std::string(prefix) + "/";
        if (s.compare(0, p.size(), p) == 0)
            return rank;
        ++rank;
    }
    return rank;
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs all statements in the text, stopping at the first that fails. The context, a file name in
// the calls here, starts the error message.
void exec(sqlite3* db, const std::string& sql, const std::string& context)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        // SQLite allocates the message, so it is copied before it is freed and thrown.
        const std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error(context + ": " + msg);
    }
}

// Owns one SQLite handle for the length of a block. The blocks matter: a file is copied, opened by
// another connection or renamed after its Db has closed it.
struct Db
{
    explicit Db(const fs::path& file, bool create)
    {
        // Without create, a file that does not exist is an error instead of a new empty database.
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            // A failed open still leaves a handle that carries the message. It has to be closed
            // here, since the destructor does not run for an object whose constructor throws.
            const std::string msg = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error(file.string() + ": " + msg);
        }
    }
    ~Db() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

// Splits a TSV line; "\N" is Null, "\t", "\n" and "\\" are escapes.
std::vector<std::optional<std::string>> splitTsv(const std::string& line)
{
    std::vector<std::optional<std::string>> out;
    std::string cur;
    auto flush = [&] {
        // The Null mark is tested on the raw cell, before escapes are resolved. A cell written as
        // \\N therefore gives the text \N, not Null.
        if (cur == "\\N")
            out.emplace_back(std::nullopt);
        else {
            std::string v;
            for (size_t i = 0; i < cur.size(); ++i) {
                if (cur[i] == '\\' && i + 1 < cur.size()) {
                    const char c = cur[++i];
                    v += c == 't' ? '\t' : c == 'n' ? '\n' : c;
                } else {
                    v += cur[i];
                }
            }
            out.emplace_back(v);
        }
        cur.clear();
    };
    for (char c : line) {
        // Real tabs separate cells, while an escaped one is still two characters at this point.
        // Carriage returns are dropped, so files with CRLF line ends read the same.
        if (c == '\t')
            flush();
        else if (c != '\r')
            cur += c;
    }
    // The last cell has no tab after it. A line with two tabs thus gives three cells, and a tab at
    // the end gives an empty last cell.
    flush();
    return out;
}

// Inserts the rows of one seed file into the table named by the file name without its extension.
// The header line names the columns, and the cells are bound as text or Null parameters.
void loadSeed(ado::Connection& con, const fs::path& seed)
{
    std::ifstream in(seed, std::ios::binary);
    std::string header;
    if (!std::getline(in, header))
        return;
    const auto columns = splitTsv(header);
    const std::string table = seed.stem().string();
    // For the file T.tsv with the header cells a and b this becomes INSERT INTO [T] ([a], [b])
    // VALUES (?, ?). Names cannot be bound as parameters, so they go into the text in brackets.
    std::string sql = "INSERT INTO [" + table + "] (";
    std::string marks;
    for (size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", [" : "[") + columns[i].value_or("") + "]";
        marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    std::string line;
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line == "\r")
            continue;
        const auto cells = splitTsv(line);
        // A missing or extra tab would shift values into the wrong columns or leave a parameter
        // without a value, so the row is refused before it is executed.
        if (cells.size() != columns.size())
            throw std::runtime_error(seed.string() + ":" + std::to_string(lineNo) + ": " +
                                     std::to_string(cells.size()) + " values for " +
                                     std::to_string(columns.size()) + " columns");
        std::vector<vb::Variant> params;
        for (const auto& c : cells)
            params.push_back(c ? vb::Variant(*c) : vb::Variant::null());
        try {
            con.Execute(sql, params);
        } catch (const vb::Error& e) {
            // The data layer's error is turned into a runtime_error that adds the seed file and
            // line.
            throw std::runtime_error(seed.string() + ":" + std::to_string(lineNo) + ": " +
                                     e.what());
        }
    }
}

// A text key of the report tree ("A010 ", stored with a trailing blank)
// finds its row in another table only when both columns compare alike:
// SQLite compares with the left column's collation. So every column that
// holds a tree key has the tree table's collation.
const char* const kTreeTable = "Tレポートツリー";

// Compares without regard to case, as SQLite does for column names, so tree_parent counts too. The
// name is taken by value because it is changed in place.
bool isTreeKeyColumn(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "TREE_KEY" || name == "TREE_PARENT";
}

// Returns the collation in upper case, so that rtrim and RTRIM compare equal. A table or column
// that does not exist gives an empty string, and a column declared without COLLATE gives BINARY.
std::string collationOf(sqlite3* db, const std::string& table, const std::string& column)
{
    const char* collation = nullptr;
    if (sqlite3_table_column_metadata(db, "main", table.c_str(), column.c_str(), nullptr,
                                      &collation, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !collation)
        return {};
    std::string c = collation;
    for (char& ch : c)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return c;
}

std::vector<std::pair<std::string, std::string>> columnsOf(sqlite3* db)
{
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT m.name, p.name FROM sqlite_schema AS m, pragma_table_info(m.name) AS p "
                       "WHERE m.type = 'table' ORDER BY m.name, p.cid",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                         reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return out;
}

// Refuses a tree-key column declared with another collation than the tree
// table's, naming the schema file, the table and the column.
void checkTreeKeyCollation(sqlite3* db, const std::map<std::string, fs::path>& declaredIn)
{
    // The tree table's own TREE_KEY sets the standard. With RTRIM there, a TREE_PARENT column
    // declared without a collation reports BINARY and is refused.
    const std::string tree = collationOf(db, kTreeTable, "TREE_KEY");
    if (tree.empty())
        return; // no report tree among these tables
    for (const auto& [table, column] : columnsOf(db)) {
        if (!isTreeKeyColumn(column) || collationOf(db, table, column) == tree)
            continue;
        const auto file = declaredIn.find(table);
        // The file name is left out of the message when the table is not in the map.
        throw std::runtime_error(
            (file != declaredIn.end() ? file->second.string() + ": " : std::string()) + "column " +
            column + " of table " + table + " holds report-tree keys and must be declared COLLATE " +
            tree + " as in " + kTreeTable);
    }
}

// The temporary file lies in the target's folder so that the later rename stays within one file
// system. With process id 123, ExportTemplate.mdb becomes .ExportTemplate.mdb.123.tmp, and runs in
// other processes use other names.
fs::path tempBeside(const fs::path& target)
{
    return target.parent_path() /
           ("." + target.filename().string() + "." + std::to_string(getpid()) + ".tmp");
}

// Creates the full data file at the given path, which must not exist yet or the CREATE TABLE
// statements would meet old tables. Both connections are finished with the file on return, so the
// caller can copy it.
void buildDataFile(const fs::path& sourceRoot, const fs::path& file)
{
    const auto schemas = schemaFiles(sourceRoot);
    {
        Db db(file, true);
        // The two marks are stored in the database file itself, so the copies made from it later
        // carry them too.
        exec(db.db,
             "PRAGMA application_id = " + std::to_string(kApplicationId) +
                 "; PRAGMA user_version = " + std::to_string(kUserVersion) + ";",
             file.string());
        // All schemas go in as one transaction. If a statement or the collation check throws, Db
        // closes the handle without a COMMIT and SQLite rolls the tables back.
        exec(db.db, "BEGIN", file.string());
        std::map<std::string, fs::path> declaredIn;
        for (const auto& s : schemas) {
            exec(db.db, readFile(s), s.string());
            // columnsOf lists the tables of the earlier schemas again on each pass. emplace does
            // not replace an existing entry, so a table stays assigned to the schema after which
            // it first appeared.
            for (const auto& [table, column] : columnsOf(db.db))
                declaredIn.emplace(table, s);
        }
        checkTreeKeyCollation(db.db, declaredIn);
        exec(db.db, "COMMIT", file.string());
    }
    // Seeds go in through the data layer, so dates, Yes/No values and
    // numbers are stored exactly as the program stores them.
    ado::Connection con;
    con.Open(file.string());
    // The seeds share one transaction and follow the schema order, so rows of an earlier subsystem
    // are in place before those of a later one.
    con.BeginTrans();
    for (const auto& s : schemas)
        for (const auto& seed : seedFiles(s))
            loadSeed(con, seed);
    con.CommitTrans();
    con.Close();
}

void finish(const fs::path& temp, const fs::path& target)
{
    fs::rename(temp, target);
}

} // namespace

// Pairs each path with its rank and sorts by rank first, then by path. The sort is needed because
// a directory walk has no fixed order. Without an app folder the list is empty.
std::vector<fs::path> schemaFiles(const fs::path& sourceRoot)
{
    std::vector<std::pair<int, fs::path>> found;
    const fs::path app = sourceRoot / "app";
    if (fs::exists(app))
        for (const auto& e : fs::recursive_directory_iterator(app))
            if (e.is_regular_file() && e.path().filename() == "schema.sql")
                found.emplace_back(rankOf(fs::relative(e.path(), sourceRoot)), e.path());
    std::sort(found.begin(), found.end());
    std::vector<fs::path> out;
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

// A schema without a seed folder gives an empty list. The names are sorted, so the load order does
// not depend on the file system.
std::vector<fs::path> seedFiles(const fs::path& schemaFile)
{
    std::vector<fs::path> out;
    const fs::path dir = schemaFile.parent_path() / "seed";
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() == ".tsv")
                out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

void makeAll(const fs::path& sourceRoot, const fs::path& outDir)
{
    fs::create_directories(outDir);
    const fs::path data = outDir / kDataFile;
    const fs::path tmpl = outDir / kTemplateFile;
    const fs::path master = outDir / kMasterFile;
    const fs::path dataTmp = tempBeside(data), tmplTmp = tempBeside(tmpl),
                   masterTmp = tempBeside(master);
    try {
        // Leftovers under the same names must go first, because copy_file refuses an existing
        // target. Removing a file that is not there is no error.
        for (const auto& t : {dataTmp, tmplTmp, masterTmp})
            fs::remove(t);
        buildDataFile(sourceRoot, dataTmp);
        fs::copy_file(dataTmp, tmplTmp);
        fs::copy_file(dataTmp, masterTmp);
        {
            // The exchange template: every table, the masters filled, no job,
            // company or master-sketch rows, and the report tree with the
            // names of its project and job.
            Db db(tmplTmp, false);
            exec(db.db, readFile(sourceRoot / "tools" / "ExportTemplate.sql"),
                 "tools/ExportTemplate.sql");
            // Rebuilds the file without the pages that deleted rows left behind. VACUUM cannot run
            // inside a transaction, so it is a step of its own.
            exec(db.db, "VACUUM", tmplTmp.string());
        }
        {
            Db db(masterTmp, false);
            std::vector<std::string> drop;
            sqlite3_stmt* st = nullptr;
            // Tables whose names begin with sqlite_ belong to SQLite and cannot be dropped, so
            // they are left out of the list.
            sqlite3_prepare_v2(
                db.db,
                "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                if (std::find(std::begin(kMasterTables), std::end(kMasterTables), name) ==
                    std::end(kMasterTables))
                    drop.push_back(name);
            }
            sqlite3_finalize(st);
            // The names are collected and the query finalized before the first DROP, since SQLite
            // refuses to drop a table while a SELECT is still running on the connection.
            for (const auto& t : drop)
                exec(db.db, "DROP TABLE [" + t + "]", masterTmp.string());
            exec(db.db, "VACUUM", masterTmp.string());
        }
        // The renames start after all three files are complete, so an error while building leaves
        // the old files as they were.
        finish(dataTmp, data);
        finish(tmplTmp, tmpl);
        finish(masterTmp, master);
    } catch (...) {
        // A temporary file that was already renamed no longer exists under this name, and remove
        // passes over it.
        for (const auto& t : {dataTmp, tmplTmp, masterTmp})
            fs::remove(t);
        throw;
    }
}

} // namespace datafiles
