#include "exchange/mod_MTImport.h"

#include "ado/Backup.h"
#include "ado/Errors.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mod_MTImport {

namespace {

// The columns of a master table both files have, without the time stamp
// that the target sets itself.
std::vector<std::string> sharedColumns(ado::Connection& source, ado::Connection& target,
                                       const std::string& table)
{
    const auto theirs = ado::tableColumns(source, table);
    if (theirs.empty())
        ado::raise(ado::ErrNoSuchTable, "The file has no table " + table + ".");
    std::vector<std::string> shared;
    for (const auto& c : ado::tableColumns(target, table))
        if (c != "更新日時" && std::find(theirs.begin(), theirs.end(), c) != theirs.end())
            shared.push_back(c);
    return shared;
}

} // namespace

long gfImportMaster(ado::Connection& source, ado::Connection& target)
{
    // The sketch bytes travel inline with their row, so a master whose
    // release-12 sketch is empty keeps its release-14 one.
    static const char* const tables[] = {"MT豆図", "MT基準値"};
    try {
        target.BeginTrans();
    } catch (const vb::Error& e) {
        return e.number();
    }
    try {
        for (const char* table : tables) {
            const auto columns = sharedColumns(source, target, table);
            ado::deleteAllRows(target, table);
            ado::copyRows(source, target, table, columns, {});
        }
        target.CommitTrans();
    } catch (const vb::Error& e) {
        try {
            target.RollbackTrans();
        } catch (const vb::Error&) {
        }
        return e.number() ? e.number() : -1;
    }
    return 0;
}

} // namespace mod_MTImport
