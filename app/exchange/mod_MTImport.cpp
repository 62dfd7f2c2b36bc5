#include "exchange/mod_MTImport.h"

#include "exchange/ExchangeFiles.h"

#include "ado/Backup.h"
#include "ado/Errors.h"

#include <string>
#include <vector>

namespace mod_MTImport {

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
            const auto columns = exchange::sharedColumns(source, target, table, {"更新日時"});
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
