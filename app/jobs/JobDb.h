#pragma once

// Small helpers the job-file modules share: SQL value text, field
// conversions, the "ＤＢエラー" report and a transaction scope that rolls back
// unless committed. Internal to this folder.

#include "core/Mod_DBIO.h"
#include "vb/Variant.h"

#include <string>
#include <string_view>

namespace JobDb {

using Mod_DBIO::AdoConnection;
using Mod_DBIO::AdoRecordset;

// A number as SQL text: decimal digits, C locale.
std::string num(long value);
// A text as an SQL literal, apostrophes doubled.
std::string txt(std::string_view value);

// A field as a whole number; Null, blank or not a number give `fallback`.
long toLong(const vb::Variant& value, long fallback = 0);
// A field as text; Null gives "".
std::string toText(const vb::Variant& value);

// The failing statement's report under "ＤＢエラー": reason, CR LF, and
// its cause in words (the refused read or write, or what `status` means).
void dbError(const std::string& reason, long status);
// A failed read whose cause the data layer knows (a damaged, unreadable or
// locked file): `what` says in the user's words what could not be read, and
// the cause line follows it; without a known cause, dbError.
void dbReadError(const std::string& what, const std::string& reason, long status);
// Set while a modJob::QuietDbErrors lives: dbError shows nothing.
extern bool g_quietDbErrors;

inline const char* const kDekiDbReason = "出来形ＤＢが開けません。";
inline const char* const kPicDbReason = "写真ＤＢが開けません。";

// One transaction on a connection. The destructor rolls back a transaction
// that was neither committed nor rolled back, so every early return leaves
// the data as it was.
class Transaction
{
public:
    explicit Transaction(AdoConnection con);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // 0 when the transaction began, otherwise the error number.
    long status() const { return m_status; }
    long commit();
    void rollback();

private:
    AdoConnection m_con;
    long m_status = 0;
    bool m_open = false;
};

// The largest value of a number column; 0 for an empty table. Returns 0 or
// the status of the failed read (the caller must then stop: going on from 0
// would repeat numbers already given).
long maxOf(const std::string& table, const std::string& column, const AdoConnection& con,
           long& result);

// The first row's value of `column` for `sql`: 0 and the value when found,
// -1 when there is no row, else the status of the failed read.
long firstLong(const std::string& sql, const std::string& column, const AdoConnection& con,
               long& result);

} // namespace JobDb
