/*
 * Copies whole files or rows between open SQLite connections, finds damage and reads what is left
 * around it, and compares or remakes table definitions. Row values travel through numbered
 * placeholders, so they must be bound in the order of the names from which the text was built.
 * rebuildTable ties several of the helpers together and is the one function here that begins a
 * transaction; with the others, grouping several writes is left to the caller.
 */
#include "ado/Backup.h"

#include "ado/Errors.h"
#include "ado/Statement.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace ado {

namespace {

// An empty list gives an empty text, which would make broken SQL between SELECT and FROM or inside
// the brackets of an INSERT. RowCopy and rebuildTable therefore test for an empty list before they
// use it.
std::string columnList(const std::vector<std::string>& columns)
{
    std::string r;
    for (const auto& c : columns) {
        if (!r.empty())
            r += ", ";
        r += quoteIdent(c);
    }
    return r;
}

// Columns A and B give the text WHERE A IS ? AND B IS ?, names quoted, one placeholder for each
// entry in list order. IS is used because = never matches a NULL, while IS finds the rows where
// both sides are NULL. An empty list gives no WHERE at all.
std::string whereText(const std::vector<ColumnValue>& where)
{
    std::string r;
    for (const auto& w : where)
        r += (r.empty() ? " WHERE " : " AND ") + quoteIdent(w.column) + " IS ?";
    return r;
}

// SQLite numbers placeholders from 1, hence the default of first; a higher one leaves room for
// placeholders that stand earlier in the statement.
void bindAll(sqlite3_stmt* st, const std::vector<ColumnValue>& values, int first = 1)
{
    for (size_t i = 0; i < values.size(); ++i)
        bindValue(st, first + static_cast<int>(i), values[i].value);
}

} // namespace

void backupDatabase(Connection& source, const std::string& path)
{
    source.checkOpen();
    // Refused before the target is opened, so this failure leaves no new file behind.
    if (source.transactionLevel() > 0)
        raise(ErrProviderFailure, "A copy of the file cannot be made inside a transaction.");
    std::error_code ec;
    // A reserved empty file (a unique name taken beforehand) may be filled.
    if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 0)
        raise(ErrProviderFailure, "The file '" + path + "' exists already.");
    source.checkFault();
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. It carries the message and
        // still has to be closed; closing a null one does nothing.
        const std::string msg = dst ? sqlite3_errmsg(dst) : "out of memory";
        sqlite3_close_v2(dst);
        raise(ErrProviderFailure, "Could not create '" + path + "': " + msg);
    }
    sqlite3_db_config(dst, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(dst, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", source.handle(), "main");
    if (!b) {
        const std::string msg = sqlite3_errmsg(dst);
        sqlite3_close_v2(dst);
        raise(ErrProviderFailure, "Could not copy the file: " + msg);
    }
    // -1 copies all the pages in one step. Success is then SQLITE_DONE and not SQLITE_OK, so it is
    // replaced by the result of the finish; an error of the step itself is kept. The finish must
    // come before the close, which would answer busy while a backup is still attached.
    rc = sqlite3_backup_step(b, -1);
    const int finish = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE)
        rc = finish;
    // Message and system error belong to the handle, so both are fetched before it is closed. The
    // mask reduces an extended code to its primary one: 778, a failed write, becomes 10, the
    // general I/O error.
    const std::string msg = sqlite3_errmsg(dst);
    const StorageFault fault = (rc & 0xFF) == SQLITE_FULL ? StorageFault::DiskFull
                                                          : storageFaultOf(sqlite3_system_errno(dst));
    if (rc != SQLITE_OK && fault != StorageFault::None)
        noteStorageFault(fault, path);
    // The copy is committed by the last step, which syncs it (the default
    // synchronous level of a rollback journal).
    const int closed = sqlite3_close(dst);
    if (rc != SQLITE_OK || closed != SQLITE_OK)
        raise(ErrProviderFailure, "Could not copy the file: " + msg);
}

std::string integrityCheck(Connection& con)
{
    con.checkOpen();
    con.checkFault();
    // The argument 1 ends the check at the first problem, so one row holds the whole answer.
    Statement st(con.handle(), "PRAGMA integrity_check(1)");
    if (!st.step())
        return "no answer";
    // The text is memory of the statement and null for an SQL NULL; the returned string is built
    // from it before st is destroyed.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    return text ? text : "";
}

namespace {
std::string quickCheck(Connection& con, const std::string& argument)
{
    Statement st(con.handle(), "PRAGMA quick_check(" + argument + ")");
    if (!st.step())
        return "no answer";
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    return text ? text : "";
}
} // namespace

// One check of the whole file settles the usual case. Only when it finds something are the tables
// checked one by one.
std::vector<std::string> damagedTables(Connection& con)
{
    con.checkOpen();
    std::string whole;
    try {
        whole = quickCheck(con, "1");
        if (whole == "ok")
            return {};
        // Only then each table alone, to name the damaged ones.
        std::vector<std::string> damaged;
        for (const std::string& table : tableNames(con)) {
            // A quote within the name is doubled: a'b becomes 'a''b'. The closing quote is added
            // at the call.
            std::string quoted = "'";
            for (char c : table)
                quoted += c == '\'' ? std::string("''") : std::string(1, c);
            std::string answer;
            try {
                answer = quickCheck(con, quoted + "'");
            } catch (const vb::Error&) {
                // A check that raises counts against this table alone, and the loop goes on with
                // the next.
                answer = "failed";
            }
            if (answer != "ok")
                damaged.push_back(table);
        }
        if (!damaged.empty())
            return damaged;
    } catch (const vb::Error& e) {
        whole = e.description();
    }
    // Reached when each table passed alone although the whole did not, or when the check or the
    // table list raised. The one entry keeps the result from being empty, which callers would read
    // as a sound file.
    return {whole};
}

// Each round reads rows in rowid order until the end or an error. After an error it searches for
// the next rowid that can be reached and starts again there, keeping the rows read so far. The
// rowid is both the order and the point to resume at, so the table must have one.
ReadableRows readableRows(Connection& con, const std::string& table,
                          const std::vector<std::string>& columns)
{
    con.checkOpen();
    std::string list = "rowid";
    for (const std::string& c : columns)
        list += ", " + quoteIdent(c);
    const std::string from = " FROM " + quoteIdent(table) + " WHERE rowid >= ?";
    ReadableRows out;
    // Whether a seek to `at` reaches a readable page: the first rowid from
    // there, or none past the last row.
    struct Seek
    {
        bool ok;
        std::optional<long long> first;
    };
    // Three outcomes matter: a row was found, the end was reached without an error, or the read
    // failed. Only the last one has ok false.
    const auto seek = [&](long long at) -> Seek {
        try {
            Statement st(con.handle(), "SELECT rowid" + from + " ORDER BY rowid LIMIT 1");
            sqlite3_bind_int64(st.get(), 1, at);
            if (!st.step())
                return {true, std::nullopt};
            return {true, sqlite3_column_int64(st.get(), 0)};
        } catch (const vb::Error&) {
            return {false, std::nullopt};
        }
    };
    long long next = std::numeric_limits<long long>::min();
    for (;;) {
        long long last = next;
        bool failed = false;
        try {
            Statement st(con.handle(), "SELECT " + list + from + " ORDER BY rowid");
            sqlite3_bind_int64(st.get(), 1, next);
            while (st.step()) {
                last = sqlite3_column_int64(st.get(), 0);
                std::vector<std::string> row;
                for (int i = 1; i <= int(columns.size()); ++i) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), i));
                    row.emplace_back(t ? t : "");
                }
                out.rows.push_back(std::move(row));
                // Kept one past the last row stored, so that a new round neither repeats a row nor
                // skips one. At the largest rowid it stays put, as adding 1 would overflow.
                next = last == std::numeric_limits<long long>::max() ? last : last + 1;
            }
        } catch (const vb::Error&) {
            failed = true;
        }
        if (!failed)
            break;
        out.damaged = true;
        // The rows of a damaged page lie between the last row read and the
        // first rowid whose seek passes the page: found by doubling the
        // stride, then halving the gap.
        long long bad = next, good = 0;
        bool found = false;
        // Say rows 101 to 106 lie on the damaged page and next is 101. The probes go to 102 and
        // 104, which fail and each become bad, then to 108, which succeeds and becomes good.
        for (unsigned long long stride = 1;; stride *= 2) {
            const long long at = (std::numeric_limits<long long>::max() - bad < (long long)(stride))
                                     ? std::numeric_limits<long long>::max()
                                     : bad + (long long)(stride);
            if (seek(at).ok) {
                good = at;
                found = true;
                break;
            }
            // Even the largest rowid could not be reached, so there is nothing to resume at and
            // the rows gathered so far are the result.
            if (at == std::numeric_limits<long long>::max())
                break;
            bad = at;
        }
        if (!found)
            break;
        // A seek to bad fails and one to good succeeds throughout. With 104 and 108 the middle 106
        // fails, then 107 succeeds; the gap is 1 and good is the first rowid past the page.
        while (good - bad > 1) {
            const long long mid = bad + (good - bad) / 2;
            (seek(mid).ok ? good : bad) = mid;
        }
        // Asked once more because the halving kept only whether a seek worked, not the row it
        // found. Reading resumes at that row, which may lie well beyond good when rowids have
        // gaps.
        const Seek from_good = seek(good);
        if (!from_good.first)
            break; // nothing past the damaged page
        next = *from_good.first;
    }
    // Noted once for the whole table, however many stretches were passed over.
    if (out.damaged)
        noteStorageFault(StorageFault::Damaged, con.path());
    return out;
}

int userVersion(Connection& con)
{
    con.checkOpen();
    Statement st(con.handle(), "PRAGMA user_version");
    return st.step() ? sqlite3_column_int(st.get(), 0) : 0;
}

void setUserVersion(Connection& con, int version)
{
    con.checkOpen();
    con.checkFault();
    Statement st(con.handle(), "PRAGMA user_version = " + std::to_string(version));
    while (st.step()) {
    }
}

std::vector<std::string> tableNames(Connection& con)
{
    con.checkOpen();
    std::vector<std::string> names;
    // In LIKE a bare underscore stands for any character, so without the escape a table called
    // sqlitedata would be left out as well.
    Statement st(con.handle(), "SELECT name FROM sqlite_schema WHERE type = 'table' AND name "
                               "NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    while (st.step())
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    return names;
}

std::vector<SchemaObject> schemaObjects(Connection& con)
{
    con.checkOpen();
    std::vector<SchemaObject> objects;
    Statement st(con.handle(), "SELECT type, name, tbl_name, sql FROM sqlite_schema WHERE NOT "
                               "(type = 'table' AND name LIKE 'sqlite\\_%' ESCAPE '\\') ORDER BY rowid");
    // A NULL column arrives as a null pointer, from which no std::string may be built; it becomes
    // an empty text.
    const auto text = [&](int i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), i));
        return t ? std::string(t) : std::string();
    };
    while (st.step())
        objects.push_back({text(0), text(1), text(2), text(3)});
    return objects;
}

std::vector<std::string> tableColumns(Connection& con, const std::string& table)
{
    con.checkOpen();
    std::vector<std::string> names;
    Statement st(con.handle(), "SELECT name FROM pragma_table_info(?) ORDER BY cid");
    sqlite3_bind_text(st.get(), 1, table.data(), static_cast<int>(table.size()),
                      SQLITE_TRANSIENT);
    while (st.step())
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    return names;
}

namespace {
// namesOf and valuesOf walk the list in the same order, so the value at a position still belongs
// to the name there once RowCopy has numbered its placeholders.
std::vector<std::string> namesOf(const std::vector<ColumnValue>& values)
{
    std::vector<std::string> names;
    for (const auto& v : values)
        names.push_back(v.column);
    return names;
}
std::vector<vb::Variant> valuesOf(const std::vector<ColumnValue>& values)
{
    std::vector<vb::Variant> r;
    for (const auto& v : values)
        r.push_back(v.value);
    return r;
}
} // namespace

long copyRows(Connection& src, Connection& dst, const std::string& table,
              const std::vector<std::string>& columns, const std::vector<ColumnValue>& where,
              const std::vector<ColumnValue>& set)
{
    return RowCopy(src, dst, table, columns, namesOf(where), namesOf(set))
        .run(valuesOf(where), valuesOf(set));
}

struct RowCopy::Impl
{
    // Both connections are held by reference and must outlive the RowCopy.
    Connection& src;
    Connection& dst;
    int columns = 0;
    // Both stay null when there are no columns to copy, which run takes as nothing to do.
    std::unique_ptr<Statement> read, write;
};

RowCopy::RowCopy(Connection& src, Connection& dst, const std::string& table,
                 const std::vector<std::string>& columns,
                 const std::vector<std::string>& whereColumns,
                 const std::vector<std::string>& setColumns)
    : m(new Impl{src, dst, static_cast<int>(columns.size()), nullptr, nullptr})
{
    src.checkOpen();
    dst.checkOpen();
    if (columns.empty())
        return;
    // Source columns come first and set columns after them; run counts on this order when it
    // binds. Columns A and B, set column C and condition D give SELECT A, B with WHERE D IS ?, and
    // INSERT (A, B, C) with VALUES (?, ?, ?). A column in both lists would be named twice in the
    // INSERT.
    std::vector<std::string> all = columns;
    all.insert(all.end(), setColumns.begin(), setColumns.end());
    std::string marks, where;
    for (size_t i = 0; i < all.size(); ++i)
        marks += i ? ", ?" : "?";
    for (const auto& w : whereColumns)
        where += (where.empty() ? " WHERE " : " AND ") + quoteIdent(w) + " IS ?";
    m->read = std::make_unique<Statement>(src.handle(), "SELECT " + columnList(columns) + " FROM " +
                                                            quoteIdent(table) + where);
    m->write = std::make_unique<Statement>(dst.handle(), "INSERT INTO " + quoteIdent(table) + " (" +
                                                             columnList(all) + ") VALUES (" + marks +
                                                             ")");
}

// Defined here, where Impl is complete; unique_ptr cannot delete a type that is only declared.
RowCopy::~RowCopy() = default;

// Streams row by row from the read statement into the write statement, so the rows are never all
// in memory. The values must match the constructor's names in number and order, as nothing here
// compares them.
long RowCopy::run(const std::vector<vb::Variant>& where, const std::vector<vb::Variant>& set)
{
    if (!m->read)
        return 0;
    sqlite3_stmt* read = m->read->get();
    sqlite3_stmt* write = m->write->get();
    // Reset on every way out, so that no read stays open on the source.
    struct Done
    {
        Statement& s;
        ~Done() { s.reset(); }
    } done{*m->read};
    // SQLite refuses to bind to a statement that is still being stepped, so it is reset first.
    m->read->reset();
    for (size_t i = 0; i < where.size(); ++i)
        bindValue(read, static_cast<int>(i) + 1, where[i]);
    long copied = 0;
    while (m->read->step()) {
        m->dst.checkFault();
        // The value passes straight from column to placeholder, with no Variant between, and so
        // keeps its storage class. It has to be taken before the next step of the read, which
        // invalidates it.
        for (int i = 0; i < m->columns; ++i)
            sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
        // With two copied columns the first set value goes to placeholder 3.
        for (size_t i = 0; i < set.size(); ++i)
            bindValue(write, m->columns + static_cast<int>(i) + 1, set[i]);
        try {
            while (m->write->step()) {
            }
        } catch (...) {
            // Leaves the statement ready for another run before the error goes on to the caller.
            // Rows inserted earlier in this run stay, unless the caller rolls back a transaction
            // around it.
            m->write->reset();
            throw;
        }
        // Needed before the next row can be bound.
        m->write->reset();
        ++copied;
    }
    return copied;
}

std::vector<std::vector<vb::Variant>> queryRows(Connection& con, const std::string& sql,
                                               const std::vector<vb::Variant>& params)
{
    con.checkOpen();
    Statement st(con.handle(), sql);
    // Values fill the placeholders from left to right; one without a value stays NULL, as SQLite
    // leaves unbound parameters.
    for (size_t i = 0; i < params.size(); ++i)
        bindValue(st.get(), static_cast<int>(i) + 1, params[i]);
    std::vector<std::vector<vb::Variant>> rows;
    const int n = sqlite3_column_count(st.get());
    while (st.step()) {
        auto& row = rows.emplace_back();
        for (int i = 0; i < n; ++i)
            row.push_back(readColumn(st.get(), i, ColumnKind::Unknown));
    }
    return rows;
}

long execute(Connection& con, const std::string& sql, const std::vector<vb::Variant>& params)
{
    con.checkOpen();
    con.checkFault();
    Statement st(con.handle(), sql);
    for (size_t i = 0; i < params.size(); ++i)
        bindValue(st.get(), static_cast<int>(i) + 1, params[i]);
    // A statement has done its work only when stepping reaches the end, so rows it may return are
    // read and dropped.
    while (st.step()) {
    }
    // Meaningful after INSERT, UPDATE or DELETE only: other statements, such as the ALTER TABLE of
    // rebuildTable, leave the count of an earlier one standing.
    return sqlite3_changes(con.handle());
}

long deleteRows(Connection& con, const std::string& table, const std::vector<ColumnValue>& where)
{
    // whereText would give no WHERE for an empty list, and the DELETE would then take the whole
    // table.
    if (where.empty())
        raise(ErrSyntax, "A row deletion needs a condition.");
    con.checkOpen();
    con.checkFault();
    Statement st(con.handle(), "DELETE FROM " + quoteIdent(table) + whereText(where));
    bindAll(st.get(), where);
    while (st.step()) {
    }
    // Counts the rows this statement deleted directly, not those removed by triggers or foreign
    // key actions.
    return sqlite3_changes(con.handle());
}

long deleteAllRows(Connection& con, const std::string& table)
{
    con.checkOpen();
    con.checkFault();
    Statement st(con.handle(), "DELETE FROM " + quoteIdent(table));
    while (st.step()) {
    }
    return sqlite3_changes(con.handle());
}

} // namespace ado

namespace ado {

namespace {

// The words of a statement as SQLite reads them: names (quoted or not) and
// key words in one case, texts as written, every other sign on its own.
std::vector<std::string> statementWords(std::string_view s)
{
    // Only the ASCII letters change, as in SQLite's own comparison of names; the bytes of a UTF-8
    // character pass through untouched.
    const auto upper = [](std::string t) {
        for (char& c : t)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return t;
    };
    const auto isWordChar = [](char c) {
        // char may be signed, which would make bytes from 0x80 up negative and fail the test.
        // Counting them as word characters keeps a UTF-8 name in one piece.
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 || u == '_' || u == '$' || (u >= '0' && u <= '9') ||
               (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    };
    // Names and key words carry a leading # so that a quoted name such as "(" cannot equal the
    // bare sign. CREATE TABLE "head" (a) and create table HEAD(A) both become #CREATE, #TABLE,
    // #HEAD, (, #A, ).
    std::vector<std::string> words;
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const std::size_t end = s.find("*/", i + 2);
            // A comment that is never closed runs to the end of the text, as it does for SQLite.
            i = end == std::string_view::npos ? n : end + 2;
        } else if (c == '\'') {
            // A doubled quote is part of the text and is stepped over as a pair: in 'it''s' the
            // scan jumps from index 3 to 5 and stops at the closing quote at 6. The word keeps its
            // quotes and its case, so 'a' and 'A' differ.
            std::size_t j = i + 1;
            while (j < n && !(s[j] == '\'' && !(j + 1 < n && s[j + 1] == '\'')))
                j += s[j] == '\'' ? 2 : 1;
            words.emplace_back(s.substr(i, std::min(j + 1, n) - i));
            i = j + 1;
        } else if (c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            std::string name;
            std::size_t j = i + 1;
            while (j < n) {
                if (s[j] == close) {
                    // A doubled closing sign stands for one such sign in the name: "a""b" is read
                    // as a"b. Square brackets have no such form, so the first ] ends the name.
                    if (close != ']' && j + 1 < n && s[j + 1] == close) {
                        name += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += s[j++];
            }
            words.push_back("#" + upper(name));
            i = j + 1;
        } else if (isWordChar(c)) {
            std::size_t j = i;
            while (j < n && isWordChar(s[j]))
                ++j;
            words.push_back("#" + upper(std::string(s.substr(i, j - i))));
            i = j;
        } else {
            words.emplace_back(1, c);
            ++i;
        }
    }
    return words;
}

// The columns of a table whose values can be read, generated ones included.
std::vector<std::string> readableColumns(Connection& con, const std::string& table)
{
    std::vector<std::string> names;
    // SQLite marks generated columns here with 2 or 3 and the hidden columns of a virtual table
    // with 1. Generated ones are kept because their values can fill an ordinary column of the same
    // name in a rebuilt table.
    Statement st(con.handle(), "SELECT name FROM pragma_table_xinfo(?) WHERE hidden <> 1 ORDER BY cid");
    sqlite3_bind_text(st.get(), 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    while (st.step())
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    return names;
}

} // namespace

bool sameStatement(std::string_view a, std::string_view b)
{
    return statementWords(a) == statementWords(b);
}

std::string statementWithout(const std::string& createSql, const std::string& table,
                             const std::vector<std::string>& columns)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        raise(ErrProviderFailure, "Could not open a scratch database.");
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // The statement and the drops run as one script that stops at the first error, for instance
    // when SQLite refuses to drop a key column. With no columns to drop, the result is the
    // statement as SQLite stores it.
    std::string sql = createSql + ";";
    for (const auto& c : columns)
        sql += "ALTER TABLE " + quoteIdent(table) + " DROP COLUMN " + quoteIdent(c) + ";";
    // Stays empty when the script fails or creates no table of the given name, so one test at the
    // end covers both.
    std::string result;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?", -1,
                               &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    // Copied before the close, since the message belongs to the connection.
    const std::string msg = sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    if (result.empty())
        raise(ErrProviderFailure, "Could not make the statement of " + table + ": " + msg);
    return result;
}

void rebuildTable(Connection& con, const std::string& table, const std::string& createSql,
                  const std::vector<std::string>& indexSql)
{
    con.checkOpen();
    // Read before the rename, while the old table still has its name.
    const auto old = readableColumns(con, table);
    // A name no table of the file has.
    std::string aside = table + "_作り直し";
    // When the name is taken, the suffix gets a 2, then a 3 and so on. The search covers indexes
    // and views too, as they share the names of tables.
    for (int n = 2; !queryRows(con, "SELECT 1 FROM sqlite_schema WHERE name = ?", {vb::Variant(aside)}).empty(); ++n)
        aside = table + "_作り直し" + std::to_string(n);
    con.BeginTrans();
    try {
        // The old table steps aside first, because createSql makes the new one under the same
        // name.
        execute(con, "ALTER TABLE " + quoteIdent(table) + " RENAME TO " + quoteIdent(aside));
        execute(con, createSql);
        std::vector<std::string> shared;
        // With old columns A, B, C and new ones B, C, D, only B and C are copied; A is lost and D
        // gets its default. With nothing in common, the new table starts empty.
        for (const auto& c : tableColumns(con, table))
            if (std::find(old.begin(), old.end(), c) != old.end())
                shared.push_back(c);
        if (!shared.empty())
            execute(con, "INSERT INTO " + quoteIdent(table) + " (" + columnList(shared) + ") SELECT " +
                             columnList(shared) + " FROM " + quoteIdent(aside));
        execute(con, "DROP TABLE " + quoteIdent(aside));
        // Indexes come last: the old ones follow the renamed table and keep their names until it
        // is dropped, so creating them earlier would clash.
        for (const auto& index : indexSql)
            execute(con, index);
        con.CommitTrans();
    } catch (...) {
        // A failing rollback is swallowed so that the caller hears of the first error, which the
        // throw below passes on.
        try {
            con.RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

} // namespace ado
