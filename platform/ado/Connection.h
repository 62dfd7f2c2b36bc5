#pragma once

// A connection to one data file. Opens existing files only (a missing file
// is an error, never a new empty database), runs one Jet statement per call,
// and nests transactions: the outermost BeginTrans begins, deeper ones set a
// savepoint, and each rollback undoes only its own level.
//
// Every failure raises vb::Error with the provider's number (ado/Errors.h).

#include "ado/Jet.h"
#include "vb/Variant.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace ado {

class Statement;

// ReadOnly opens a file that another program keeps: nothing is ever
// written to it, not even a journal, and a write statement fails.
enum class OpenMode { ReadWrite, ReadOnly };

class Connection : public std::enable_shared_from_this<Connection>
{
public:
    Connection();
    ~Connection(); // an open transaction is rolled back
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // "Provider=...;Data Source=<path>" or a bare path.
    void Open(const std::string& connectionString, OpenMode mode = OpenMode::ReadWrite);
    void Close(); // ErrObjectClosed when not open
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const { return m_readOnly; }

    const std::string& ConnectionString() const { return m_connectionString; }
    const std::string& path() const { return m_path; }

    // Runs one Jet statement; returns the number of rows it changed.
    long Execute(std::string_view jetSql);
    // The same with values bound to the "?" placeholders, in order.
    long Execute(std::string_view jetSql, const std::vector<vb::Variant>& params);

    // Returns the new nesting level (1 for the outermost).
    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int transactionLevel() const { return m_level; }

    sqlite3* handle() const { return m_db; }
    // The mark the file carries (SQLite's application id); 0 when unmarked.
    int applicationId() const;

    // Test hook: the n-th statement from now fails (1 = the next one);
    // 0 switches it off. Every multi-step change must survive each n.
    void failStatement(int n) { m_failCountdown = n; }
    // Statements the layer has run (or tried) on this connection; a test
    // counts a change's statements by the difference.
    long statementsRun() const { return m_statementsRun; }
    // Called before each statement the layer runs on this connection.
    void checkFault();
    void checkOpen() const;

    // An open connection of the process whose file the connection string
    // names, so that data controls share the program's connection.
    static std::shared_ptr<Connection> findOpen(const std::string& connectionString);
    static std::string pathOf(const std::string& connectionString);

private:
    void run(std::string_view sql);
    void loadStorageSchema();
    // A statement with placeholders that ran before, prepared: a repeated
    // statement (the rows of a table written one by one) is translated and
    // prepared once. Forgotten when the schema changes or the file closes.
    Statement* prepared(std::string_view jetSql);
    void forgetPrepared();

    struct Prepared
    {
        std::string jetSql;
        std::unique_ptr<Statement> statement;
    };
    std::vector<Prepared> m_prepared;

    sqlite3* m_db = nullptr;
    std::string m_connectionString;
    std::string m_path;
    int m_level = 0;
    int m_failCountdown = 0;
    long m_statementsRun = 0;
    bool m_readOnly = false;
    jet::StorageSchema m_schema;
};

// The mark of the program's own database files ("VKLN").
constexpr int kProgramFileId = 0x564B4C4E;

// The literal text of a value in SQL: apostrophes doubled, between
// apostrophes ("O'Brien" -> 'O''Brien'). A text is cut at a NUL character.
std::string quoteText(std::string_view value);

} // namespace ado
