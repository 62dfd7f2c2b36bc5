#include "exchange/mod_Convert.h"

#include "ado/Backup.h"
#include "ado/Errors.h"

namespace mod_Convert {

std::unique_ptr<exchange::NewFile> gfConvertDataFile(ado::Connection& reference,
                                                     const std::string& path,
                                                     const std::string& folder)
{
    // The older file is read through a private copy, never opened itself.
    exchange::NewFile older(folder);
    older.copyFrom(path);
    auto converted = std::make_unique<exchange::NewFile>(folder);
    ado::backupDatabase(reference, converted->path());
    auto from = exchange::openNewFile(older.path());
    auto to = exchange::openNewFile(converted->path());
    to->BeginTrans();
    for (const auto& table : ado::tableNames(*to)) {
        ado::deleteAllRows(*to, table);
        if (!ado::tableColumns(*from, table).empty())
            ado::copyRows(*from, *to, table, exchange::sharedColumns(*from, *to, table), {});
    }
    to->CommitTrans();
    if (const std::string integrity = ado::integrityCheck(*to); integrity != "ok")
        ado::raise(ado::ErrProviderFailure, "The converted file is damaged: " + integrity);
    to->Close();
    from->Close();
    return converted;
}

} // namespace mod_Convert
