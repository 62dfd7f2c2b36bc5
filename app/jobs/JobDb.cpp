/*
 * Helps the job code run SQL: it turns values into SQL text and fields into plain values, reads
 * single numbers, reports failures and scopes a transaction. Failures come back as a status where
 * 0 is success, and a caught vb::Error with number 0 becomes -1 so that it cannot pass for
 * success. dbReadError hands over to dbError when no storage fault is noted; both stay silent
 * while g_quietDbErrors is set.
 */
#include "jobs/JobDb.h"

#include "ado/Errors.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "core/Mod_ValCheck.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

namespace JobDb {

std::string num(long value)
{
    return std::to_string(value);
}

std::string txt(std::string_view value)
{
    return Mod_ValCheck::gfSqlText(value);
}

long toLong(const vb::Variant& value, long fallback)
{
    if (value.isNull() || value.isEmpty())
        return fallback;
    try {
        return vb::CLng(value);
    } catch (const vb::Error&) {
        return fallback;
    }
}

std::string toText(const vb::Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return {};
    try {
        return vb::CStr(value);
    } catch (const vb::Error&) {
        return {};
    }
}

bool g_quietDbErrors = false;

void dbError(const std::string& reason, long status)
{
    if (g_quietDbErrors)
        return;
    // A refused read or write is told by its storage cause (the message
    // hook adds it); any other failure by what the status means, never by
    // the step's name and number.
    if (ado::storageFaultNoted()) {
        Mod_Main::gfMsgWarning(reason + "\r\n" + Mod_DBIO::gfStorageFaultText(ado::takeStorageFault()),
                               "ＤＢエラー");
        return;
    }
    Mod_Main::gfMsgWarning(reason + "\r\n" + Mod_DBIO::gfStatusCauseText(status), "ＤＢエラー");
}

void dbReadError(const std::string& what, const std::string& reason, long status)
{
    if (g_quietDbErrors)
        return;
    // The file's own fault is its cause: "the data file cannot be opened"
    // and the operation's name would tell a wrong one first.
    if (ado::storageFaultNoted()) {
        Mod_Main::gfMsgWarning(what, "ＤＢエラー");
        return;
    }
    dbError(reason, status);
}

Transaction::Transaction(AdoConnection con) : m_con(std::move(con))
{
    try {
        Mod_DBIO::gfBeginTrans(m_con);
        m_open = true;
    } catch (const vb::Error& e) {
        m_status = e.number() ? e.number() : -1;
    }
}

Transaction::~Transaction()
{
    if (m_open)
        rollback();
}

long Transaction::commit()
{
    // Without an open transaction nothing is committed: the status of a failed begin is returned,
    // or -1 after an earlier commit or rollback.
    if (!m_open)
        return m_status ? m_status : -1;
    // Cleared before the attempt, so that the destructor does not roll back again, whether the
    // commit works or fails.
    m_open = false;
    try {
        Mod_DBIO::gfCommitTrans(m_con);
        return 0;
    } catch (const vb::Error& e) {
        // A failed commit leaves the transaction open on the connection.
        try {
            Mod_DBIO::gfRollbackTrans(m_con);
        } catch (const vb::Error&) {
        }
        return e.number() ? e.number() : -1;
    }
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    // The destructor calls this, and a vb::Error escaping from there would end the program, so a
    // failed rollback is swallowed.
    try {
        Mod_DBIO::gfRollbackTrans(m_con);
    } catch (const vb::Error&) {
    }
}

long maxOf(const std::string& table, const std::string& column, const AdoConnection& con,
           long& result)
{
    result = 0;
    AdoRecordset rs;
    const long status =
        Mod_DBIO::gfOpenRecordset(rs, "SELECT MAX(" + column + ") AS 最大値 FROM " + table, con);
    if (status != 0)
        return status;
    try {
        // MAX over an empty table still gives one row, holding Null, which toLong turns into 0.
        if (!rs->eof())
            result = toLong(rs->Fields(0).Value(), 0);
    } catch (const vb::Error& e) {
        Mod_DBIO::gfCloseRecordset(rs);
        return e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return 0;
}

long firstLong(const std::string& sql, const std::string& column, const AdoConnection& con,
               long& result)
{
    AdoRecordset rs;
    const long status = Mod_DBIO::gfOpenRecordset(rs, sql, con);
    if (status != 0)
        return status;
    // -1 stands until a row is read; with no row, result keeps the caller's value. A Null or
    // non-numeric field still counts as found and gives 0.
    long found = -1;
    try {
        if (!rs->eof()) {
            result = toLong(rs->value(column), 0);
            found = 0;
        }
    } catch (const vb::Error& e) {
        found = e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return found;
}

} // namespace JobDb
