#pragma once

// The small data module the database reference and its windows share:
// Null conversions and opening and closing reference databases and
// recordsets. Every operation reports failure through its result and never
// raises. Reference databases are always opened read-only.

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "vb/Variant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace caddbref::modDBIO {

using ConnectionPtr = std::shared_ptr<ado::Connection>;
using RecordsetPtr = std::shared_ptr<ado::Recordset>;

// The value, unless it is Null or blank after trimming: then the default.
vb::Variant gfDBNullToValue(const vb::Variant& value, std::int32_t defaultValue);
// "" for Null or blank; the value's text (untrimmed) otherwise.
std::string gfDBNullToStr(const vb::Variant& value);

// 0, or the error number with the connection set to none.
long gfDBOpenConnection(ConnectionPtr& connection, const std::string& path);
long gfDBCloseConnection(ConnectionPtr& connection);
// A forward-only read-only recordset; 0 or the error number.
long gfDBOpenRecordset(RecordsetPtr& recordset, const std::string& sql, const ConnectionPtr& connection);
long gfDBCloseRecordset(RecordsetPtr& recordset);

} // namespace caddbref::modDBIO
