#pragma once

// The record operations both pile sheets share: a sheet is its HEAD row
// with its own sketch copy and a page that starts with one blank pile row;
// each operation is one transaction.

#include <string>

namespace river_bridge_pile {

struct PileTables
{
    const char* head;
    const char* body;
    std::string (*insertHead)(long sysId, const std::string& mamezuNo);
    std::string (*insertBody)(long sysId, long pageNo);
    // Whether a sketch that cannot be copied fails the creation (else the
    // sheet keeps an empty sketch).
    bool sketchRequired;
};

long createSheet(const PileTables& t, long sysId, long pageNo, const std::string& mamezuNo);
long deleteSheet(const PileTables& t, long sysId, long pageNo);
long addPage(const PileTables& t, long sysId, long pageNo);
long deletePage(const PileTables& t, long sysId, long pageNo);

} // namespace river_bridge_pile
