/*
 * Turns exceptions from the database layer into result numbers and Null or blank fields into
 * defaults. A caller opens a connection, opens a recordset on it and closes them in reverse order,
 * checking for 0 after each open. The caller's pointer is set only by a successful open and is
 * empty after a failure or a close.
 */
#include "dbref/modDBIO.h"

#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Strings.h"

namespace caddbref::modDBIO {

namespace {

// A foreign exception, or an error numbered 0, becomes -1, so a failure cannot be taken for
// success.
long errorNumber(const std::exception& e)
{
    if (const auto* v = dynamic_cast<const vb::Error*>(&e))
        return v->number() != 0 ? v->number() : -1;
    return -1;
}

bool blank(const vb::Variant& value)
{
    if (value.isNull())
        return true;
    try {
        return vb::Trim(vb::CStr(value)).empty();
    } catch (const vb::Error&) {
        // A value that has no text form is not blank: gfDBNullToValue passes it on unchanged,
        // while gfDBNullToStr fails on it again and gives "".
        return false;
    }
}

} // namespace

vb::Variant gfDBNullToValue(const vb::Variant& value, std::int32_t defaultValue)
{
    return blank(value) ? vb::Variant(defaultValue) : value;
}

std::string gfDBNullToStr(const vb::Variant& value)
{
    if (blank(value))
        return {};
    try {
        return vb::CStr(value);
    } catch (const vb::Error&) {
        return {};
    }
}

long gfDBOpenConnection(ConnectionPtr& connection, const std::string& path)
{
    try {
        auto c = std::make_shared<ado::Connection>();
        c->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path, ado::OpenMode::ReadOnly);
        connection = std::move(c);
        return 0;
    } catch (const std::exception& e) {
        connection.reset();
        return errorNumber(e);
    }
}

long gfDBCloseConnection(ConnectionPtr& connection)
{
    // Closing a missing connection is an error, whereas gfDBCloseRecordset returns 0 for a missing
    // recordset.
    if (!connection)
        return 91;
    try {
        if (connection->isOpen())
            connection->Close();
        connection.reset();
        return 0;
    } catch (const std::exception& e) {
        // Released even though Close failed, so the caller never keeps a half-closed connection.
        connection.reset();
        return errorNumber(e);
    }
}

long gfDBOpenRecordset(RecordsetPtr& recordset, const std::string& sql, const ConnectionPtr& connection)
{
    try {
        auto rs = std::make_shared<ado::Recordset>();
        rs->CursorLocation = ado::adUseServer;
        rs->Open(sql, connection, ado::adOpenForwardOnly, ado::adLockReadOnly);
        recordset = std::move(rs);
        return 0;
    } catch (const std::exception& e) {
        recordset.reset();
        return errorNumber(e);
    }
}

long gfDBCloseRecordset(RecordsetPtr& recordset)
{
    try {
        if (recordset && recordset->isOpen())
            recordset->Close();
        recordset.reset();
        return 0;
    } catch (const std::exception& e) {
        recordset.reset();
        return errorNumber(e);
    }
}

} // namespace caddbref::modDBIO
