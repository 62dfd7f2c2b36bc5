#pragma once

// The print work tables of the area sheets: a page's printable rows go into
// a row table numbered 1, 2, … in print order, and are laid out into the
// printed lines of a line table, `blocks` blocks of `lines` lines a page,
// filled column by column (block 1 takes rows 1..L of the page, block 2 the
// next L, …); a page's last lines hold empty blocks ('' texts, Null
// numbers). Every value is bound, so no text of a row can change a statement.

#include "core/Mod_DBIO.h"
#include "vb/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace area {

// One printable row: its texts first, then its numbers.
struct PrintRow
{
    std::vector<std::string> texts;
    std::vector<vb::Variant> numbers;
};

struct LineLayout
{
    std::string rowTable;
    std::string lineTable;
    std::vector<std::string> textColumns;   // of the row table
    std::vector<std::string> numberColumns; // of the row table
    // The line table's name of a row-table column in block b (1-based).
    std::function<std::string(const std::string&, int)> blockColumn;
    int blocks = 4;
    int lines = 15;
    // Write one page of empty lines when there is no row at all.
    bool emptyFirstPage = false;
};

// The numeric value of a field, or Null when it holds none.
vb::Variant numberOrNull(const vb::Variant& v);

// Reads every row of `rs` through `toRow` (nothing for a row it declines),
// closing the recordset on every path; 0 or the error number of the read.
long readRows(Mod_DBIO::AdoRecordset& rs,
              const std::function<bool(ado::Recordset&, PrintRow&)>& toRow,
              std::vector<PrintRow>& rows);

// Appends the rows to the row table, numbered on from `first`; 0 or the
// status of the first failing insert.
long writeRowTable(const LineLayout& layout, const std::vector<PrintRow>& rows, long first = 1);

// Lays the row table out into the line table; 0 or the failing status.
long writeLineTable(const LineLayout& layout);

} // namespace area
