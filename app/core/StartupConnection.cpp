#include "core/Mod_Main.h"

#include <QFileInfo>

namespace Mod_Main {

namespace {

// Until the shared connection of the data-access module is in this build,
// start-up only checks that the data file is there.
class FileCheckConnection : public IDataConnection
{
public:
    long open(const std::string& path) override
    {
        return QFileInfo(QString::fromStdString(path)).isFile() ? 0 : 3024;
    }
    long close() override { return 0; }
};

IDataConnection* g_installed = nullptr;

} // namespace

void setDataConnection(IDataConnection* connection) { g_installed = connection; }

IDataConnection& dataConnection()
{
    static FileCheckConnection shared;
    return g_installed ? *g_installed : shared;
}

} // namespace Mod_Main
