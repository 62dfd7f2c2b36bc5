#pragma once

// Shared pieces of the job-information form: the SELECT of the open job's
// row, the character check that marks unsuitable texts, and the UPDATE the
// form writes.

#include <array>
#include <string>

namespace modKojiMNT {

// The open job's row of T工事 (gConRecNo, gEntRecNo).
std::string gfGetSqlKouji();

// True when every character suits the printed sheets; False at the first
// one that does not, and for an empty text.
bool gfFilterInputChar(const std::string& text);

// The texts of the 22 grid rows, in row order.
using JobCells = std::array<std::string, 22>;

// The UPDATE of the open job's row from the grid texts. The date rows
// (6, 7) hold "yyyy/mm/dd" or any other text, which is written as "".
std::string updateSql(const JobCells& cells);

// "yyyy/mm/dd" of a stored "yyyymmdd"; "" for an empty value.
std::string showDate(const std::string& stored);
// "yyyymmdd" of a shown date; "" when the text is no date.
std::string storeDate(const std::string& shown);

} // namespace modKojiMNT
