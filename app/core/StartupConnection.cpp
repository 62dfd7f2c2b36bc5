#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"

#include "ado/Connection.h"
#include "ado/Errors.h"

namespace Mod_Main {

namespace {

// The program's own connection: the shared one of the data-access module.
class SharedConnection : public IDataConnection
{
public:
    long open(const std::string& path) override
    {
        if (long status = Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, path))
            return status;
        // A file of no bytes or another program's SQLite file opens as a
        // database but holds nothing of ours: it is refused as a damaged
        // file is, and left as it is.
        if (Mod_DBIO::gAdoCon->applicationId() != ado::kProgramFileId) {
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
            return ado::ErrProviderFailure;
        }
        return 0;
    }
    long close() override { return Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon); }
};

IDataConnection* g_installed = nullptr;

} // namespace

void setDataConnection(IDataConnection* connection)
{
    g_installed = connection;
}

IDataConnection& dataConnection()
{
    static SharedConnection shared;
    return g_installed ? *g_installed : shared;
}

} // namespace Mod_Main
