/*
 * Wraps connections, recordsets, statements and transactions so that data modules can test a
 * status number instead of catching vb::Error. A missing connection raises in the statement and
 * transaction calls, but comes back as status 91 from opening a recordset or closing. The rest
 * puts causes of failure into words; a hook installed during static initialisation supplies such a
 * line for failure messages, using the storage fault last noted by the ado layer.
 */
#include "core/Mod_DBIO.h"
#include "core/BoundSql.h"

#include "forms/UserStep.h"

#include "ado/Backup.h"
#include "ado/Errors.h"
#include "forms/MsgBox.h"
#include "vb/Error.h"

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace Mod_DBIO {

namespace {

ado::Connection& need(const AdoConnection& con)
{
    if (!con)
        throw vb::Error(ErrObjectNotSet, "Mod_DBIO",
                        "Object variable or With block variable not set");
    return *con;
}

// The new recordset replaces the caller's before anything can fail, so rs is not empty afterwards,
// even when the status is an error.
long openRecordset(AdoRecordset& rs, const std::string& sql, const AdoConnection& con,
                   ado::LockTypeEnum lock)
{
    rs = std::make_shared<ado::Recordset>();
    try {
        // The cursor location has to be chosen before Open, because it cannot be changed on an
        // open recordset.
        rs->CursorLocation = ado::adUseServer;
        if (!con)
            return ErrObjectNotSet;
        rs->Open(sql, con, ado::adOpenForwardOnly, lock);
        return 0;
    } catch (const vb::Error& e) {
        return e.number();
    }
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // The same file can be reached by different paths, such as a relative one or a link. With the
    // error code argument, a path that cannot be examined gives false instead of throwing.
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// Installed with the data layer itself, so that every form of the program
// (and every test of one) reports a refused write with its cause.
const bool g_faultNoteInstalled = [] {
    forms::setMessageNote([](const std::string& text) -> std::string {
        // This test comes before takeStorageFault, so a message that is no failure, or already
        // names its cause, does not take the noted fault.
        if (!gfReportsFailure(text) || text.find("原因：") != std::string::npos)
            return {};
        const ado::StorageFaultNote note = ado::takeStorageFault();
        // Damage in the data file is named with its tables, as the start
        // names them.
        if (note.fault == ado::StorageFault::Damaged && gAdoCon && gAdoCon->isOpen() &&
            sameFile(gAdoCon->path(), note.file)) {
            std::vector<std::string> tables;
            // If the check itself fails, the list stays empty and the general text for a damaged
            // file is used below.
            try {
                tables = ado::damagedTables(*gAdoCon);
            } catch (const vb::Error&) {
            }
            // The check reads the damaged file and may note a fault again; clearing it keeps that
            // fault from turning up under a later, unrelated message.
            ado::clearStorageFault();
            if (!tables.empty())
                return gfDamagedFileText(note.file, tables);
        }
        return gfStorageFaultText(note);
    });
    return true;
}();

} // namespace

std::string gfStorageFaultText(const ado::StorageFaultNote& note)
{
    switch (note.fault) {
    case ado::StorageFault::DiskFull:
        return "原因：ディスクの空き容量が不足しています（" + note.folder + "）。";
    case ado::StorageFault::NotWritable: {
        // Where the refusal lies: a folder that is not there, the file
        // itself in a folder that may be written, or the folder.
        std::error_code ec;
        if (!std::filesystem::is_directory(note.folder, ec))
            return "原因：フォルダがありません（" + note.folder + "）。";
        // The file is named only when it alone refuses: a read-only file in a writable folder
        // gives the file, but if the folder refuses too, the folder is named.
        if (std::filesystem::exists(note.file, ec) && ::access(note.folder.c_str(), W_OK) == 0 &&
            ::access(note.file.c_str(), W_OK) != 0)
            return "原因：ファイルに書き込む権限がありません（" + note.file + "）。";
        return "原因：書き込みの権限がありません（" + note.folder + "）。";
    }
    case ado::StorageFault::NameTooLong:
        return "原因：ファイル名が長すぎます（" + note.file + "）。";
    case ado::StorageFault::Damaged:
        return "原因：ファイルが壊れています（" + note.file + "）。";
    case ado::StorageFault::NotReadable:
        return "原因：ファイルを読み取る権限がありません（" + note.file + "）。";
    case ado::StorageFault::Locked:
        return "原因：ほかのプログラムがファイルを使用中です（" + note.file + "）。";
    case ado::StorageFault::None:
        break;
    }
    return {};
}

std::string gfDamagedFileText(const std::string& file, const std::vector<std::string>& tables)
{
    std::string names;
    // The separator goes before each name but the first, so two tables give MT職員、MT工種.
    for (const std::string& t : tables)
        names += (names.empty() ? "" : "、") + t;
    return "原因：ファイルが壊れています（" + file + "）。\r\n壊れている表：" + names;
}

std::string gfStatusCauseText(long status)
{
    switch (status) {
    case ado::ErrIntegrity:
        return "原因：データファイルの決まりに合わない行です（番号の重複、または必要な値がありません）。";
    case ado::ErrNoSuchTable:
        return "原因：データファイルに必要な表がありません。";
    case ado::ErrNoValue:
        return "原因：データファイルの表に必要な列がありません。";
    case ado::ErrTypeMismatch:
        return "原因：データファイルの列に合わない種類の値です。";
    case ado::ErrRowNotFound:
        return "原因：書き込む行がデータファイルにありません。";
    case ErrObjectNotSet:
    case ado::ErrObjectClosed:
        return "原因：データファイルが開かれていません。";
    case ado::ErrProviderFailure:
        return "原因：データファイルを読み書きできません。";
    // A status without wording of its own keeps its number in the text, so the cause can still be
    // traced.
    default:
        return "原因：データファイルを読み書きできません（エラー番号 " + std::to_string(status) +
               "）。";
    }
}

std::string gfSchemaObjectText(const ado::SchemaObject& object)
{
    const std::string& t = object.type;
    // Any type other than trigger, view or index is worded as a table.
    const char* kind = t == "trigger" ? "トリガー" : t == "view" ? "ビュー" : t == "index" ? "索引" : "表";
    return std::string(kind) + "「" + object.name + "」";
}

std::vector<ado::SchemaObject> gfActiveSchemaObjects(ado::Connection& con)
{
    std::vector<ado::SchemaObject> found;
    for (auto& o : ado::schemaObjects(con))
        if (o.type == "trigger" || o.type == "view")
            found.push_back(std::move(o));
    return found;
}

bool gfReportsFailure(const std::string& text)
{
    return forms::reportsFailure(text);
}

// Both paths must pass. errno is read straight after the refused access(), before another call can
// overwrite it, and a refusal of any kind other than NotWritable does not make the result false.
bool gfDataFolderWritable(const std::string& folder, const std::string& file)
{
    // access() answers for the volume (read-only mounts) and the user's
    // rights as the writes will meet them; a missing file is another
    // matter, reported by the opening.
    for (const std::string* path : {&folder, &file})
        if (::access(path->c_str(), W_OK) != 0 &&
            ado::storageFaultOf(errno) == ado::StorageFault::NotWritable)
            return false;
    return true;
}

std::string gfConnectionString(const std::string& path)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path;
}

// The connection is opened in a local pointer and moved into con only once Open has succeeded.
// Whatever con held before is given up in either case, since a failure resets it.
long gfOpenConnection(AdoConnection& con, const std::string& path)
{
    auto c = std::make_shared<ado::Connection>();
    try {
        c->Open(gfConnectionString(path));
    } catch (const vb::Error& e) {
        con.reset();
        return e.number();
    }
    con = std::move(c);
    return 0;
}

// Close acts on the shared object, so other holders of the pointer are left with a closed
// connection; the reset empties only this one.
long gfCloseConnection(AdoConnection& con)
{
    try {
        if (!con)
            return ErrObjectNotSet;
        con->Close();
    } catch (const vb::Error& e) {
        return e.number();
    }
    con.reset();
    return 0;
}

long gfOpenRecordset(AdoRecordset& rs, const std::string& sql, const AdoConnection& con)
{
    return openRecordset(rs, sql, con, ado::adLockReadOnly);
}

long gfOpenRecordsetForUpdate(AdoRecordset& rs, const std::string& sql, const AdoConnection& con)
{
    return openRecordset(rs, sql, con, ado::adLockOptimistic);
}

long gfCloseRecordset(AdoRecordset& rs)
{
    try {
        if (!rs)
            return ErrObjectNotSet;
        // If Close raises, the reset below is skipped and rs keeps its recordset.
        rs->Close();
    } catch (const vb::Error& e) {
        return e.number();
    }
    rs.reset();
    return 0;
}

long gfExecuteSQL(const std::string& sql, const AdoConnection& con)
{
    // Called outside the try block, so the error for a missing connection reaches the caller
    // instead of becoming a status.
    ado::Connection& c = need(con);
    try {
        c.Execute(sql);
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

long gfExecuteBound(const std::string& sql, const std::vector<vb::Variant>& values,
                    const AdoConnection& con)
{
    ado::Connection& c = need(con);
    try {
        c.Execute(sql, values);
    } catch (const vb::Error& e) {
        // An error whose number is 0 would read as success, and gfAddHistory would go on to
        // commit; -1 keeps it a failure.
        return e.number() ? e.number() : -1;
    }
    return 0;
}

// Only the value is bound; the column name goes into the statement text as it is. Calls for A and
// then B append A=?,B=? and store the two values in that order.
BoundUpdate& BoundUpdate::set(const std::string& column, vb::Variant value)
{
    m_sql += (m_first ? "" : ",") + column + "=?";
    m_first = false;
    m_values.push_back(std::move(value));
    return *this;
}

// Call this after the last set(): placeholders and values pair up by position, and a column added
// later would land behind the WHERE. The condition needs one ? for each value given.
BoundUpdate& BoundUpdate::where(const std::string& condition, std::vector<vb::Variant> values)
{
    m_sql += " WHERE " + condition;
    for (auto& v : values)
        m_values.push_back(std::move(v));
    return *this;
}

// The result can only be 0, because a failure leaves as vb::Error.
long gfExecuteSQLNoTrap(const std::string& sql, const AdoConnection& con)
{
    need(con).Execute(sql);
    return 0;
}

// Like commit and rollback, this returns 0 or raises, which is why gfAddHistory does not test the
// result.
long gfBeginTrans(const AdoConnection& con)
{
    need(con).BeginTrans();
    return 0;
}

long gfCommitTrans(const AdoConnection& con)
{
    need(con).CommitTrans();
    return 0;
}

long gfRollbackTrans(const AdoConnection& con)
{
    need(con).RollbackTrans();
    return 0;
}

} // namespace Mod_DBIO
