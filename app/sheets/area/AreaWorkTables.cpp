/*
 * Moves printable rows from a recordset into the row table and from there into the line table.
 * writeLineTable reads back what writeRowTable stored, so it has to run second. Table and column
 * names come from the layout and are joined into the statements, while values are bound. Nothing
 * here empties a table or rolls back, so after a failing status the caller must deal with the
 * lines already inserted.
 */
#include "sheets/area/AreaWorkTables.h"

#include "ado/Recordset.h"
#include "core/Mod_ValCheck.h"
#include "sheets/family/WorkTable.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

namespace area {

vb::Variant numberOrNull(const vb::Variant& v)
{
    return Mod_ValCheck::numberOrNull(v);
}

long readRows(Mod_DBIO::AdoRecordset& rs,
              const std::function<bool(ado::Recordset&, PrintRow&)>& toRow,
              std::vector<PrintRow>& rows)
{
    long status = 0;
    try {
        for (; !rs->eof(); rs->MoveNext()) {
            PrintRow row;
            if (toRow(*rs, row))
                rows.push_back(std::move(row));
        }
    } catch (const vb::Error& e) {
        // An error carrying the number 0 would look like success, so it is reported as -1. Rows
        // read before the error remain in the list.
        status = e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return status;
}

long writeRowTable(const LineLayout& layout, const std::vector<PrintRow>& rows, long first)
{
    std::string insert = "INSERT INTO " + layout.rowTable + " (カウンタ";
    std::string marks = "?";
    for (const auto* list : {&layout.textColumns, &layout.numberColumns})
        for (const auto& c : *list) {
            insert += "," + c;
            marks += ",?";
        }
    insert += ") VALUES (" + marks + ")";
    long counter = first;
    for (const PrintRow& row : rows) {
        // The values must follow the column list: counter, texts, numbers. Each row therefore
        // needs exactly as many texts and numbers as the layout names.
        std::vector<vb::Variant> values{vb::Variant(counter++)};
        for (const auto& t : row.texts)
            values.emplace_back(t);
        values.insert(values.end(), row.numbers.begin(), row.numbers.end());
        if (const long status = family::executeBound(insert, values))
            return status;
    }
    return 0;
}

long writeLineTable(const LineLayout& layout)
{
    std::string select = "SELECT ";
    // Texts come first, so a column index below the number of text columns marks a text when the
    // rows are read back.
    std::vector<std::string> columns = layout.textColumns;
    columns.insert(columns.end(), layout.numberColumns.begin(), layout.numberColumns.end());
    for (std::size_t c = 0; c < columns.size(); ++c)
        select += (c ? "," : "") + columns[c];
    select += " FROM " + layout.rowTable + " ORDER BY カウンタ";
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, select, Mod_DBIO::gAdoCon))
        return status;
    std::vector<PrintRow> rows;
    const std::size_t texts = layout.textColumns.size();
    if (const long status = readRows(
            rs,
            [&](ado::Recordset& r, PrintRow& row) {
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    const vb::Variant v = r.Fields(int(c)).Value();
                    if (c < texts)
                        row.texts.push_back(Mod_ValCheck::gfNullToStr(v));
                    else
                        row.numbers.push_back(numberOrNull(v));
                }
                return true;
            },
            rows))
        return status;

    std::string insert = "INSERT INTO " + layout.lineTable + " (カウンタ";
    std::string marks = "?";
    for (int b = 1; b <= layout.blocks; ++b)
        for (const auto& c : columns) {
            insert += "," + layout.blockColumn(c, b);
            marks += ",?";
        }
    insert += ") VALUES (" + marks + ")";

    PrintRow empty;
    empty.texts.assign(texts, std::string());
    empty.numbers.assign(layout.numberColumns.size(), vb::Variant::null());
    const std::size_t perPage = std::size_t(layout.blocks) * std::size_t(layout.lines);
    // Rounds up to whole pages: with 3 blocks of 20 lines a page holds 60 rows, so 60 rows give 1
    // page and 61 give 2. No rows give 0 pages unless the layout asks for an empty first one.
    std::size_t pages = (rows.size() + perPage - 1) / perPage;
    if (pages == 0 && layout.emptyFirstPage)
        pages = 1;
    long line = 0;
    for (std::size_t p = 0; p < pages; ++p)
        for (int l = 0; l < layout.lines; ++l) {
            std::vector<vb::Variant> values{vb::Variant(++line)};
            for (int b = 0; b < layout.blocks; ++b) {
                const std::size_t i =
                    p * perPage + std::size_t(b) * std::size_t(layout.lines) + std::size_t(l);
                // Past the last row the empty block stands in, so every insert has the same number
                // of values.
                const PrintRow& row = i < rows.size() ? rows[i] : empty;
                for (const auto& t : row.texts)
                    values.emplace_back(t);
                values.insert(values.end(), row.numbers.begin(), row.numbers.end());
            }
            if (const long status = family::executeBound(insert, values))
                return status;
        }
    return 0;
}

} // namespace area
