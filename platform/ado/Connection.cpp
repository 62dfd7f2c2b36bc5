#include "ado/Connection.h"

#include "ado/Errors.h"
#include "ado/FullDisk.h"
#include "ado/Jet.h"
#include "ado/Statement.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <sqlite3.h>

namespace ado {

namespace {

// Open connections by file, for data controls that share them.
std::vector<std::weak_ptr<Connection>>& registry()
{
    static std::vector<std::weak_ptr<Connection>> r;
    return r;
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::string quoteText(std::string_view value)
{
    value = value.substr(0, value.find('\0'));
    std::string r = "'";
    for (char c : value) {
        r += c;
        if (c == '\'')
            r += '\'';
    }
    return r + "'";
}

Connection::Connection() = default;

Connection::~Connection()
{
    forgetPrepared();
    if (m_db) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
    }
}

std::string Connection::pathOf(const std::string& cs)
{
    const std::string l = lower(cs);
    const auto at = l.find("data source=");
    if (at == std::string::npos)
        return l.find('=') == std::string::npos ? cs : std::string();
    const auto start = at + 12;
    const auto end = cs.find(';', start);
    return cs.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::shared_ptr<Connection> Connection::findOpen(const std::string& cs)
{
    const std::string path = pathOf(cs);
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [](auto& w) { return w.expired(); }), r.end());
    for (auto& w : r)
        if (auto c = w.lock(); c && c->isOpen() && c->path() == path)
            return c;
    return nullptr;
}

void Connection::Open(const std::string& connectionString, OpenMode mode)
{
    if (m_db)
        raise(ErrObjectOpen, "Operation is not allowed when the object is open.");
    const std::string path = pathOf(connectionString);
    if (path.empty())
        raise(ErrProviderFailure, "No data source in the connection string.");
    sqlite3* db = nullptr;
    const bool readOnly = mode == OpenMode::ReadOnly;
    installFullDiskHook();
    int rc = sqlite3_open_v2(path.c_str(), &db, (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI,
                             nullptr);
    if (rc != SQLITE_OK) {
        // A file the user may not read (another user's) is told as such,
        // never as missing or damaged.
        const int error = db ? sqlite3_system_errno(db) : 0;
        sqlite3_close_v2(db);
        if (error == EACCES || error == EPERM) {
            noteStorageFault(StorageFault::NotReadable, path);
            raise(ErrProviderFailure, "Could not read file '" + path + "': permission denied.");
        }
        raise(ErrProviderFailure, "Could not find file '" + path + "'.");
    }
    // Another program's lock is waited for a while, as every later
    // statement waits for it, before the file is taken for damaged.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_extended_result_codes(db, 1);
    // Files come from elsewhere (backups, exchange files, master files): the
    // schema may not be written as data, nor may what a file's schema holds
    // run any function that is not harmless, before or after any check.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Reading the schema proves the file is a database before anyone uses it.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = sqlite3_errmsg(db);
        const int primary = rc & 0xFF;
        const int error = sqlite3_system_errno(db);
        sqlite3_close_v2(db);
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            noteStorageFault(StorageFault::Locked, path);
            raise(ErrProviderFailure, "The file '" + path + "' is locked by another program: " + msg);
        }
        if (error == EACCES || error == EPERM) {
            noteStorageFault(StorageFault::NotReadable, path);
            raise(ErrProviderFailure, "Could not read file '" + path + "': permission denied.");
        }
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
            noteStorageFault(StorageFault::Damaged, path);
        raise(ErrProviderFailure, "Unrecognized database format '" + path + "': " + msg);
    }
    jet::registerFunctions(db);
    m_db = db;
    m_connectionString = connectionString;
    m_path = path;
    m_level = 0;
    m_readOnly = readOnly;
    try {
        loadStorageSchema();
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
    // Data controls share writable connections only.
    if (auto self = weak_from_this(); !self.expired() && !readOnly)
        registry().push_back(self);
}

void Connection::Close()
{
    if (!m_db)
        raise(ErrObjectClosed, "Operation is not allowed when the object is closed.");
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    forgetPrepared();
    // close_v2 waits for open recordsets to finalize their statements.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_level = 0;
}

int Connection::applicationId() const
{
    checkOpen();
    Statement st(m_db, "PRAGMA application_id");
    return st.step() ? sqlite3_column_int(st.get(), 0) : 0;
}

void Connection::checkOpen() const
{
    if (!m_db)
        raise(ErrObjectClosed, "Operation is not allowed when the object is closed.");
}

void Connection::checkFault()
{
    ++m_statementsRun;
    if (m_failCountdown > 0 && --m_failCountdown == 0)
        raise(ErrProviderFailure, "injected failure");
}

void Connection::run(std::string_view sql)
{
    Statement st(m_db, sql);
    while (st.step()) {
    }
}

long Connection::Execute(std::string_view jetSql)
{
    return Execute(jetSql, {});
}

Statement* Connection::prepared(std::string_view jetSql)
{
    for (auto& p : m_prepared)
        if (p.jetSql == jetSql)
            return p.statement.get();
    return nullptr;
}

void Connection::forgetPrepared()
{
    m_prepared.clear();
}

long Connection::Execute(std::string_view jetSql, const std::vector<vb::Variant>& params)
{
    checkOpen();
    auto runBound = [&](Statement& st) -> long {
        if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(st.get()))
            raise(ErrNoValue, "No value given for one or more required parameters.");
        try {
            // The parameters outlive the step, and the reset below clears
            // the bindings: long binaries are lent, not copied.
            for (size_t i = 0; i < params.size(); ++i)
                bindValue(st.get(), static_cast<int>(i) + 1, params[i], ColumnKind::Unknown, BlobBinding::Lent);
            while (st.step()) {
            }
        } catch (...) {
            st.reset();
            throw;
        }
        st.reset();
        return sqlite3_changes(m_db);
    };
    if (!params.empty())
        if (Statement* st = prepared(jetSql)) {
            checkFault();
            return runBound(*st);
        }
    const std::vector<std::string> stmts = jet::translate(jetSql, &m_schema);
    checkFault();
    const bool schema = jet::isSchemaChange(stmts.front());
    long changed = 0;
    if (stmts.size() == 1 && !schema) {
        if (params.empty()) {
            Statement st(m_db, stmts.front());
            const long changed = runBound(st);
            if (m_level == 0 && changed > 0)
                clearStorageFault();
            return changed;
        }
        constexpr std::size_t kKept = 16;
        if (m_prepared.size() >= kKept)
            m_prepared.erase(m_prepared.begin());
        m_prepared.push_back({std::string(jetSql), std::make_unique<Statement>(m_db, stmts.front())});
        return runBound(*m_prepared.back().statement);
    }
    forgetPrepared();
    // A statement list (ALTER TABLE with several columns) runs all or
    // nothing; a schema change refreshes what the layer knows of the columns.
    run("SAVEPOINT jet_ddl");
    try {
        for (const auto& s : stmts) {
            run(s);
            changed += sqlite3_changes(m_db);
        }
        run("RELEASE jet_ddl");
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK TO jet_ddl; RELEASE jet_ddl", nullptr, nullptr, nullptr);
        if (schema)
            loadStorageSchema();
        throw;
    }
    if (schema)
        loadStorageSchema();
    return changed;
}

int Connection::BeginTrans()
{
    checkOpen();
    if (m_level == 0)
        run("BEGIN");
    else
        run("SAVEPOINT jet_level" + std::to_string(m_level + 1));
    return ++m_level;
}

void Connection::CommitTrans()
{
    checkOpen();
    if (m_level == 0)
        raise(ErrNoTransaction, "No transaction is active.");
    if (m_level == 1) {
        if (!sqlite3_get_autocommit(m_db)) {
            run("COMMIT");
            clearStorageFault();
        }
    } else {
        run("RELEASE jet_level" + std::to_string(m_level));
    }
    --m_level;
}

void Connection::RollbackTrans()
{
    checkOpen();
    if (m_level == 0)
        raise(ErrNoTransaction, "No transaction is active.");
    if (m_level == 1) {
        // SQLite may already have ended it after a failure such as a full disk.
        if (!sqlite3_get_autocommit(m_db))
            run("ROLLBACK");
    } else {
        const std::string sp = "jet_level" + std::to_string(m_level);
        run("ROLLBACK TO " + sp);
        run("RELEASE " + sp);
    }
    --m_level;
}

// The Date/Time and Yes/No columns of every table, so that statements
// store their values in Jet's form (see jet::StorageSchema).
void Connection::loadStorageSchema()
{
    m_schema.clear();
    Statement st(m_db, "SELECT m.name, p.name, p.type FROM main.sqlite_schema AS m, "
                       "pragma_table_info(m.name, 'main') AS p "
                       "WHERE m.type = 'table' ORDER BY m.name, p.cid");
    while (st.step()) {
        auto text = [&](int i) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), i));
            return std::string(p ? p : "");
        };
        jet::TableInfo& t = m_schema[jet::foldName(text(0))];
        const ColumnKind kind = columnKind(text(2).c_str());
        t.columns.push_back(jet::foldName(text(1)));
        t.kinds += kind == ColumnKind::Date ? 'd' : kind == ColumnKind::Boolean ? 'b' : ' ';
    }
}

} // namespace ado
