#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"

namespace Mod_Main {

namespace {

// The program's own connection: the shared one of the data-access module.
class SharedConnection : public IDataConnection
{
public:
    long open(const std::string& path) override
    {
        return Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, path);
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
