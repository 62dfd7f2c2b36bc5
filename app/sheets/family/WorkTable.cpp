/*
 * Copies rows into a print layout in two passes: the row table is read into memory and its
 * recordset closed, then one insert statement is built and run once for each printed line. A
 * failed read or insert stops the work with a status, leaving lines already inserted for the
 * caller's transaction to undo.
 */
#include "sheets/family/WorkTable.h"

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "core/BoundSql.h"
#include "core/Mod_DBIO.h"
#include "vb/Error.h"

namespace family {

long executeBound(const std::string& sql, const std::vector<vb::Variant>& values)
{
    if (!Mod_DBIO::gAdoCon)
        throw vb::Error(3704, "executeBound", "no connection");
    return Mod_DBIO::gfExecuteBound(sql, values, Mod_DBIO::gAdoCon);
}

long gfLayOutWorkTable(const WorkTableLayout& layout)
{
    std::string select = "SELECT ";
    for (std::size_t c = 0; c < layout.columns.size(); ++c)
        select += (c ? "," : "") + layout.columns[c];
    select += " FROM " + layout.rowTable + " ORDER BY カウンタ";
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, select, Mod_DBIO::gAdoCon))
        return status;
    const std::size_t width = layout.columns.size();
    std::vector<vb::Variant> empty(width);
    // The padding follows each column's field type, which is known even when the query has no
    // rows.
    for (std::size_t c = 0; c < width; ++c) {
        const int type = rs->Fields(int(c)).Type();
        empty[c] = type == 202 || type == 203 ? vb::Variant(std::string()) : vb::Variant::null();
    }
    std::vector<std::vector<vb::Variant>> rows;
    try {
        for (; !rs->eof(); rs->MoveNext()) {
            std::vector<vb::Variant> row(width);
            for (std::size_t c = 0; c < width; ++c)
                row[c] = rs->Fields(int(c)).Value();
            rows.push_back(std::move(row));
        }
    } catch (const vb::Error& e) {
        Mod_DBIO::gfCloseRecordset(rs);
        // An error numbered 0 becomes -1, or the caller would take it for success.
        return e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);

    std::string insert = "INSERT INTO " + layout.lineTable + " (カウンタ";
    std::string marks = "?";
    for (int b = 1; b <= layout.blocks; ++b)
        for (const auto& c : layout.columns) {
            insert += "," + c + std::to_string(b);
            marks += ",?";
        }
    insert += ") VALUES (" + marks + ")";

    const std::size_t perPage = std::size_t(layout.blocks) * std::size_t(layout.lines);
    // Rounds up: with 2 blocks of 28 lines, 57 rows give (57 + 55) / 56 = 2 pages, and no rows
    // give 0, so nothing is inserted. Blocks and lines must be above zero.
    const std::size_t pages = (rows.size() + perPage - 1) / perPage;
    std::vector<vb::Variant> values;
    values.reserve(1 + width * std::size_t(layout.blocks));
    long line = 0;
    for (std::size_t p = 0; p < pages; ++p)
        for (int l = 0; l < layout.lines; ++l) {
            values.clear();
            values.emplace_back(++line);
            for (int b = 0; b < layout.blocks; ++b) {
                const std::size_t i =
                    p * perPage + std::size_t(b) * std::size_t(layout.lines) + std::size_t(l);
                const auto& half = i < rows.size() ? rows[i] : empty;
                values.insert(values.end(), half.begin(), half.end());
            }
            if (const long status = executeBound(insert, values))
                return status;
        }
    return 0;
}

} // namespace family
