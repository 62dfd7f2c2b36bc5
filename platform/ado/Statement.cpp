/*
 * Runs SQL on a SQLite connection and moves values between its columns and Variants. A Statement
 * is prepared, bindValue fills its parameters, step() runs until it answers false while readColumn
 * fetches the cells, and reset() readies it for another run. columnKind derives from the declared
 * type the kind that steers readColumn, bindValue and adoType. SQLite's errors in preparing and
 * stepping end in raiseSqlite, which also notes a storage fault in one process-wide slot, where it
 * stays until taken, cleared or overwritten.
 */
#include "ado/Statement.h"

#include "ado/DateText.h"
#include "ado/Errors.h"
#include "ado/Jet.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <utility>
#include <cmath>
#include <cstring>

namespace ado {

namespace {
StorageFaultNote& storageFault()
{
    static StorageFaultNote note;
    return note;
}
} // namespace

void noteStorageFault(StorageFault fault, const std::string& file)
{
    storageFault() = {fault, std::filesystem::path(file).parent_path().string(), file};
}

StorageFaultNote takeStorageFault()
{
    // Reading empties the slot, so a note is handed out once and cannot be attached to a later,
    // unrelated failure.
    return std::exchange(storageFault(), StorageFaultNote{});
}

bool storageFaultNoted()
{
    return storageFault().fault != StorageFault::None;
}

StorageFault notedStorageFault()
{
    return storageFault().fault;
}

void clearStorageFault()
{
    storageFault() = {};
}

StorageFault storageFaultOf(int error)
{
    // A quota or a file size limit counts as a full disk, since the file can grow no further.
    // Unlisted errors, 0 included, give None.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return StorageFault::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return StorageFault::NotWritable;
    case ENAMETOOLONG:
        return StorageFault::NameTooLong;
    default:
        return StorageFault::None;
    }
}

void raiseSqlite(sqlite3* db, int rc)
{
    // SQLite owns the message buffer and may overwrite it on a later call, so the text is copied
    // first.
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The low byte is the primary code, the rest is detail: a UNIQUE violation arrives as 2067,
    // and 2067 & 0xFF is 19, SQLITE_CONSTRAINT.
    const int primary = rc & 0xFF;
    if (db) {
        // The disk or the folder refused the write: said so by the message
        // that reports the failure.
        StorageFault fault = storageFaultOf(sqlite3_system_errno(db));
        // The system error counts only for SQLITE_IOERR and SQLITE_CANTOPEN. Other codes name
        // their fault here or end as None, because the errno kept on the connection may stem from
        // an earlier call.
        if (primary == SQLITE_FULL)
            fault = StorageFault::DiskFull;
        else if (primary == SQLITE_READONLY || primary == SQLITE_PERM)
            fault = StorageFault::NotWritable;
        else if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
            fault = StorageFault::Damaged;
        else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            fault = StorageFault::Locked;
        else if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)
            fault = StorageFault::None;
        if (fault != StorageFault::None)
            if (const char* file = sqlite3_db_filename(db, "main"))
                noteStorageFault(fault, file);
    }
    // SQLite reports a missing table, a missing column and bad syntax alike as SQLITE_ERROR, so
    // only the wording of the message tells them apart.
    long number = ErrProviderFailure;
    if (primary == SQLITE_CONSTRAINT)
        number = ErrIntegrity;
    else if (primary == SQLITE_MISMATCH)
        number = ErrTypeMismatch;
    else if (msg.starts_with("no such table"))
        number = ErrNoSuchTable;
    else if (msg.starts_with("no such column"))
        number = ErrNoValue;
    else if (msg.find("syntax error") != std::string::npos || msg.starts_with("near "))
        number = ErrSyntax;
    raise(number, msg);
}

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db)
{
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        // The destructor does not run when a constructor throws, so the failing paths here
        // finalize by themselves.
        sqlite3_finalize(m_stmt);
        raiseSqlite(db, rc);
    }
    // For "SELECT 1; DELETE FROM T" the tail begins after the first ";" and the scan stops at the
    // D. A comment behind the ";" is refused too.
    for (const char* p = tail; p && p < sql.data() + sql.size(); ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
            sqlite3_finalize(m_stmt);
            raise(ErrSyntax, "Characters found after end of SQL statement.");
        }
    }
    // Blank or comment-only text prepares without error but yields no statement.
    if (!m_stmt)
        raise(ErrSyntax, "empty statement");
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement's own error, not a later one on the connection.
    sqlite3_reset(m_stmt);
    raiseSqlite(m_db, rc);
}

void Statement::reset()
{
    // A stepped statement takes no new bindings until it is reset. Reset alone keeps the old
    // values; clearing them makes parameters left unbound NULL and drops the pointer to a lent
    // blob.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// Matching ignores case. Text types and BOOLEAN match by prefix, the other names whole. A null
// type, as SQLite gives for a computed column, and an unlisted name yield Unknown with size 0.
ColumnKind columnKind(const char* declType, long* definedSize)
{
    if (definedSize)
        *definedSize = 0;
    if (!declType)
        return ColumnKind::Unknown;
    std::string u;
    for (const char* p = declType; *p; ++p)
        u += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    auto size = [&](long n) {
        if (definedSize)
            *definedSize = n;
    };
    if (u.starts_with("VARCHAR") || u.starts_with("CHAR") || u.starts_with("NVARCHAR")) {
        // from_chars leaves n alone when no digits follow the bracket: VARCHAR(50) gives 50, plain
        // VARCHAR keeps 255.
        long n = 255;
        auto open = u.find('(');
        if (open != std::string::npos)
            std::from_chars(u.data() + open + 1, u.data() + u.size(), n);
        size(n);
        return ColumnKind::Text;
    }
    if (u == "INTEGER" || u == "INT" || u == "LONG")
        return size(4), ColumnKind::Long;
    if (u == "SMALLINT" || u == "SHORT")
        return size(2), ColumnKind::Integer;
    if (u == "DOUBLE" || u == "REAL" || u == "FLOAT")
        return size(8), ColumnKind::Double;
    if (u == "LONGTEXT" || u == "TEXT" || u == "MEMO")
        return size(536870910), ColumnKind::Memo;
    if (u == "DATETIME" || u == "DATE")
        return size(8), ColumnKind::Date;
    if (u.starts_with("BOOLEAN") || u == "BIT" || u == "YESNO")
        return size(2), ColumnKind::Boolean;
    if (u == "LONGBLOB" || u == "BLOB")
        return size(1073741823), ColumnKind::Binary;
    return ColumnKind::Unknown;
}

int adoType(ColumnKind kind, const vb::Variant& value)
{
    switch (kind) {
    case ColumnKind::Long:
        return 3;
    case ColumnKind::Integer:
        return 2;
    case ColumnKind::Double:
        return 5;
    case ColumnKind::Text:
        return 202;
    case ColumnKind::Memo:
        return 203;
    case ColumnKind::Date:
        return 7;
    case ColumnKind::Boolean:
        return 11;
    case ColumnKind::Binary:
        return 205;
    case ColumnKind::Unknown:
        break;
    }
    // Reached for Unknown alone. Null shares the default with text, so a computed column that is
    // null reports 202.
    switch (value.kind()) {
    case vb::VarKind::Integer:
        return 2;
    case vb::VarKind::Long:
        return 3;
    case vb::VarKind::Single:
    case vb::VarKind::Double:
        return 5;
    case vb::VarKind::Date:
        return 7;
    case vb::VarKind::Boolean:
        return 11;
    case vb::VarKind::ByteArray:
        return 205;
    default:
        return 202;
    }
}

namespace {

std::string columnText(sqlite3_stmt* s, int i)
{
    // The text is fetched before its length, because the first call may convert the value to UTF-8
    // and sqlite3_column_bytes then counts the converted bytes.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

bool parseNumber(std::string_view s, double& out)
{
    // from_chars skips no blanks and takes no plus sign, so both go first; the whole rest must be
    // a number. " +12.5 " gives 12.5, while "12a" stops at the a and fails.
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

} // namespace

vb::Variant readColumn(sqlite3_stmt* s, int i, ColumnKind kind)
{
    // Asked before any value is fetched, because fetching may convert the column and leave its
    // type undefined.
    const int type = sqlite3_column_type(s, i);
    if (type == SQLITE_NULL)
        return vb::Variant::null();
    switch (kind) {
    case ColumnKind::Boolean:
        return vb::Variant(sqlite3_column_double(s, i) != 0.0);
    case ColumnKind::Long:
        // A break leads to the reading by storage class below: 2.5 in a Long column stays 2.5.
        if (type == SQLITE_INTEGER)
            return vb::Variant::fromInt64(sqlite3_column_int64(s, i));
        break;
    case ColumnKind::Integer:
        if (type == SQLITE_INTEGER) {
            auto v = sqlite3_column_int64(s, i);
            // 40000 would wrap to -25536 in 16 bits, so values outside the range keep their full
            // size.
            if (v >= INT16_MIN && v <= INT16_MAX)
                return vb::Variant(static_cast<std::int16_t>(v));
            return vb::Variant::fromInt64(v);
        }
        break;
    case ColumnKind::Double:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(s, i));
        break;
    case ColumnKind::Date:
        if (type == SQLITE_TEXT) {
            // Text that parses as no date falls through and is returned as plain text.
            if (auto serial = parseDbDate(columnText(s, i)))
                return vb::Variant(vb::Date{*serial});
        } else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            return vb::Variant(vb::Date{sqlite3_column_double(s, i)});
        }
        break;
    case ColumnKind::Text:
    case ColumnKind::Memo:
        if (type == SQLITE_TEXT)
            return vb::Variant(columnText(s, i));
        break;
    case ColumnKind::Binary:
    case ColumnKind::Unknown:
        break;
    }
    // Whatever the column holds beyond its declared kind reads by storage class.
    switch (type) {
    case SQLITE_INTEGER:
        return vb::Variant::fromInt64(sqlite3_column_int64(s, i));
    case SQLITE_FLOAT:
        return vb::Variant(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
        return vb::Variant(columnText(s, i));
    // Only a blob is left, NULL having returned at the top. An empty one has length 0 and gives an
    // empty array.
    default: {
        const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, i));
        return vb::Variant(vb::Bytes(p, p + sqlite3_column_bytes(s, i)));
    }
    }
}

// The value's kind picks the branch, the column's kind the conversion. Parameter indexes start at
// 1, unlike the 0-based columns of readColumn.
void bindValue(sqlite3_stmt* s, int i, const vb::Variant& v, ColumnKind kind, BlobBinding blob)
{
    // SQLite copies the text, since it is often a temporary that is gone before step().
    auto bindText = [&](const std::string& t) {
        sqlite3_bind_text(s, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    };
    auto bindNumber = [&](double d) {
        // nearbyint rounds halves to even in the default mode, so 2.5 binds as 2 and 3.5 as 4. For
        // an Unknown kind, whole numbers bind as integers only below 9e15, where a double still
        // holds every integer exactly.
        if (kind == ColumnKind::Long || kind == ColumnKind::Integer)
            sqlite3_bind_int64(s, i, static_cast<sqlite3_int64>(std::nearbyint(d)));
        else if (kind == ColumnKind::Boolean)
            sqlite3_bind_int(s, i, d != 0 ? -1 : 0);
        else if (kind == ColumnKind::Date)
            bindText(formatDbDate(d));
        else if (kind == ColumnKind::Text || kind == ColumnKind::Memo)
            bindText(jet::numberText(d));
        else if (d == std::trunc(d) && std::fabs(d) < 9e15 && kind != ColumnKind::Double)
            sqlite3_bind_int64(s, i, static_cast<sqlite3_int64>(d));
        else
            sqlite3_bind_double(s, i, d);
    };
    switch (v.kind()) {
    case vb::VarKind::Empty:
    case vb::VarKind::Null:
        sqlite3_bind_null(s, i);
        return;
    case vb::VarKind::Boolean:
        if (kind == ColumnKind::Text || kind == ColumnKind::Memo)
            bindText(*v.get<bool>() ? "True" : "False");
        else
            sqlite3_bind_int(s, i, *v.get<bool>() ? -1 : 0);
        return;
    case vb::VarKind::Integer:
        bindNumber(*v.get<std::int16_t>());
        return;
    case vb::VarKind::Long:
        bindNumber(*v.get<std::int32_t>());
        return;
    case vb::VarKind::Single:
        bindNumber(*v.get<float>());
        return;
    case vb::VarKind::Double:
        bindNumber(*v.get<double>());
        return;
    case vb::VarKind::Date:
        bindText(formatDbDate(v.get<vb::Date>()->serial));
        return;
    case vb::VarKind::ByteArray: {
        const vb::Bytes& b = *v.get<vb::Bytes>();
        sqlite3_bind_blob(s, i, b.data(), static_cast<int>(b.size()),
                          blob == BlobBinding::Lent ? SQLITE_STATIC : SQLITE_TRANSIENT);
        return;
    }
    case vb::VarKind::String: {
        const std::string& t = *v.get<std::string>();
        double d;
        switch (kind) {
        case ColumnKind::Date:
            if (auto serial = parseDbDate(t))
                return bindText(formatDbDate(*serial));
            if (t.empty())
                return (void)sqlite3_bind_null(s, i);
            raise(ErrTypeMismatch, "Data type mismatch: '" + t + "' is no date");
        case ColumnKind::Long:
        case ColumnKind::Integer:
        case ColumnKind::Double:
        case ColumnKind::Boolean:
            // Number texts take the same path as numbers: "12.5" binds as 12 in a Long column and
            // as 12.5 in a Double one.
            if (parseNumber(t, d))
                return bindNumber(d);
            if (kind == ColumnKind::Boolean && (t == "True" || t == "False"))
                return (void)sqlite3_bind_int(s, i, t == "True" ? -1 : 0);
            // Empty text clears a number column, but a Boolean column refuses it with the error
            // below.
            if (t.empty() && kind != ColumnKind::Boolean)
                return (void)sqlite3_bind_null(s, i);
            raise(ErrTypeMismatch, "Data type mismatch: '" + t + "' is no number");
        default:
            bindText(t);
            return;
        }
    }
    }
}

std::string quoteIdent(std::string_view name)
{
    // The name a"b becomes "a""b"; a lone quote mark would end the identifier early.
    std::string r = "\"";
    for (char c : name) {
        r += c;
        if (c == '"')
            r += '"';
    }
    return r + "\"";
}

} // namespace ado
