#include "ado/Backup.h"

#include "ado/Errors.h"
#include "ado/Statement.h"

#include <filesystem>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace ado {

namespace {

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

std::string whereText(const std::vector<ColumnValue>& where)
{
    std::string r;
    for (const auto& w : where)
        r += (r.empty() ? " WHERE " : " AND ") + quoteIdent(w.column) + " IS ?";
    return r;
}

void bindAll(sqlite3_stmt* st, const std::vector<ColumnValue>& values, int first = 1)
{
    for (size_t i = 0; i < values.size(); ++i)
        bindValue(st, first + static_cast<int>(i), values[i].value);
}

} // namespace

void backupDatabase(Connection& source, const std::string& path)
{
    source.checkOpen();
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
        const std::string msg = dst ? sqlite3_errmsg(dst) : "out of memory";
        sqlite3_close_v2(dst);
        raise(ErrProviderFailure, "Could not create '" + path + "': " + msg);
    }
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", source.handle(), "main");
    if (!b) {
        const std::string msg = sqlite3_errmsg(dst);
        sqlite3_close_v2(dst);
        raise(ErrProviderFailure, "Could not copy the file: " + msg);
    }
    rc = sqlite3_backup_step(b, -1);
    const int finish = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE)
        rc = finish;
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
    Statement st(con.handle(), "PRAGMA integrity_check(1)");
    if (!st.step())
        return "no answer";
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
            std::string quoted = "'";
            for (char c : table)
                quoted += c == '\'' ? std::string("''") : std::string(1, c);
            std::string answer;
            try {
                answer = quickCheck(con, quoted + "'");
            } catch (const vb::Error&) {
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
    return {whole};
}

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
        for (unsigned long long stride = 1;; stride *= 2) {
            const long long at = (std::numeric_limits<long long>::max() - bad < (long long)(stride))
                                     ? std::numeric_limits<long long>::max()
                                     : bad + (long long)(stride);
            if (seek(at).ok) {
                good = at;
                found = true;
                break;
            }
            if (at == std::numeric_limits<long long>::max())
                break;
            bad = at;
        }
        if (!found)
            break;
        while (good - bad > 1) {
            const long long mid = bad + (good - bad) / 2;
            (seek(mid).ok ? good : bad) = mid;
        }
        const Seek from_good = seek(good);
        if (!from_good.first)
            break; // nothing past the damaged page
        next = *from_good.first;
    }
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
    Connection& src;
    Connection& dst;
    int columns = 0;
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

RowCopy::~RowCopy() = default;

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
    m->read->reset();
    for (size_t i = 0; i < where.size(); ++i)
        bindValue(read, static_cast<int>(i) + 1, where[i]);
    long copied = 0;
    while (m->read->step()) {
        m->dst.checkFault();
        for (int i = 0; i < m->columns; ++i)
            sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
        for (size_t i = 0; i < set.size(); ++i)
            bindValue(write, m->columns + static_cast<int>(i) + 1, set[i]);
        try {
            while (m->write->step()) {
            }
        } catch (...) {
            m->write->reset();
            throw;
        }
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
    while (st.step()) {
    }
    return sqlite3_changes(con.handle());
}

long deleteRows(Connection& con, const std::string& table, const std::vector<ColumnValue>& where)
{
    if (where.empty())
        raise(ErrSyntax, "A row deletion needs a condition.");
    con.checkOpen();
    con.checkFault();
    Statement st(con.handle(), "DELETE FROM " + quoteIdent(table) + whereText(where));
    bindAll(st.get(), where);
    while (st.step()) {
    }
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
