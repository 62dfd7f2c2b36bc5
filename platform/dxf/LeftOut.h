#pragma once

// The words a load or a sketch choice tells the user about what of a DXF
// file the program does not show: entity kinds left out, by their user's
// name and count, and what was read in a simpler form.

#include <map>
#include <string>

namespace dxf {

// "複数行文字（MTEXT）" for "MTEXT"; a kind without a name as it stands.
std::string kindName(const std::string& kind);

// The sum of the counts.
long entityTotal(const std::map<std::string, long>& counts);

// One line per kind, each begun with a line end: "\n複数行文字（MTEXT）　2個".
std::string kindListing(const std::map<std::string, long>& notRead);

// The same for simplifications, whose keys are already the user's words.
std::string simplificationListing(const std::map<std::string, long>& simplified);

} // namespace dxf
