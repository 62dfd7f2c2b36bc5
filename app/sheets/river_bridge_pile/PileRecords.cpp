/*
 * Creates and deletes pile sheets and their pages by handing ordered steps to
 * family::runInTransaction, whose status is returned to the caller. PileTables supplies the table
 * names and the insert statements that differ between sheets, so the functions keep no state.
 */
#include "sheets/river_bridge_pile/PileRecords.h"

#include "sheets/family/SheetRecords.h"

namespace river_bridge_pile {

namespace {
const char* const SketchColumn = "豆図1";
}

long createSheet(const PileTables& t, long sysId, long pageNo, const std::string& mamezuNo)
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(t.insertHead(sysId, mamezuNo)); },
         [&] {
             // The sketch is copied into a column of the HEAD row, so that row must be inserted
             // first. sketchRequired picks the variant whose status can fail the transaction.
             return t.sketchRequired
                        ? family::copyMasterSketchStatus(sysId, mamezuNo, t.head, SketchColumn)
                        : family::copyMasterSketch(sysId, mamezuNo, t.head, SketchColumn);
         },
         [&] { return family::executeStatement(t.insertBody(sysId, pageNo)); }});
}

long deleteSheet(const PileTables& t, long sysId, long pageNo)
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(family::sqlDeleteHead(t.head, sysId)); },
         [&] { return family::executeStatement(family::sqlDeletePage(t.body, sysId, pageNo)); }});
}

long addPage(const PileTables& t, long sysId, long pageNo)
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(t.insertBody(sysId, pageNo)); }});
}

long deletePage(const PileTables& t, long sysId, long pageNo)
{
    return family::runInTransaction(
        {[&] { return family::executeStatement(family::sqlDeletePage(t.body, sysId, pageNo)); }});
}

} // namespace river_bridge_pile
