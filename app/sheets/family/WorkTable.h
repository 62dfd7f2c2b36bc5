#pragma once

// Print work tables of the family's growing sheets: the rows of a row table
// (numbered without gaps in カウンタ) laid out into the printed lines of a
// line table, `blocks` blocks of `lines` lines a printed page, filled
// column by column (block 1 takes rows 1..L of the page, block 2 the next L,
// ...), the page's last lines padded with empty blocks. A line table holds
// カウンタ (the line number from 1, running over the pages) and each block's
// columns with the block's number appended ("測点1", "測点2").

#include "vb/Variant.h"

#include <string>
#include <vector>

namespace family {

// Runs one statement on the shared connection with values bound to its "?"
// placeholders in order: 0 or its error number.
long executeBound(const std::string& sql, const std::vector<vb::Variant>& values);

struct WorkTableLayout
{
    std::string rowTable;
    std::string lineTable;
    std::vector<std::string> columns; // of the row table, copied into each block
    int blocks = 2;
    int lines = 28;
};

// Writes the lines of every row of the row table into the (emptied) line
// table, inside the caller's transaction; every value is bound. An empty
// block holds '' in its text columns and Null in the others. 0, or the
// status of the first failing read or insert.
long gfLayOutWorkTable(const WorkTableLayout& layout);

} // namespace family
