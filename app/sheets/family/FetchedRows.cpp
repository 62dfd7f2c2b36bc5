/*
 * Opens report queries and copies records into report fields, one table row per call; the caller
 * keeps the row number between calls.
 */
#include "sheets/family/FetchedRows.h"

#include "core/Mod_ValCheck.h"

namespace family {

long openRows(Mod_DBIO::AdoRecordset& rs, const std::string& sql)
{
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon))
        return status;
    return rs->eof() ? 1 : 0;
}

bool fetchRow(report::ActiveReport& r, Mod_DBIO::AdoRecordset& body, long& rowNo, long rows,
              const std::vector<std::string>& columns, bool& eof)
{
    // A table of 3 rows counted from 1 is filled by calls 1 to 3 and ends on the fourth.
    if (rowNo > rows) {
        eof = true;
        if (body && body->isOpen())
            Mod_DBIO::gfCloseRecordset(body);
        return false;
    }
    eof = false;
    auto& fields = r.Fields();
    // Taken before MoveNext, so the last record still counts as filled.
    const bool blank = !body || !body->isOpen() || body->eof();
    for (const auto& c : columns)
        fields[QString::fromStdString(c)] =
            vb::Variant(blank ? std::string() : Mod_ValCheck::gfNullToStr(body->value(c)));
    if (!blank)
        body->MoveNext();
    ++rowNo;
    return !blank;
}

} // namespace family
