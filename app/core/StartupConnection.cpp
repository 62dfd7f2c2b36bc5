#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"

#include "ado/Connection.h"
#include "ado/Errors.h"

#include <QFile>
#include <QFileInfo>

namespace Mod_Main {

namespace {

// A file shorter than the page count its header vouches for lost its end
// (a copy cut short, a full disk): its first pages still open, and the
// loss would show only in the middle of the user's work. Read after the
// opening, which has rolled back any interrupted change.
bool isCutShort(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = f.read(100);
    if (h.size() < 100)
        return true;
    auto be32 = [&](int at) {
        return (quint32(quint8(h[at])) << 24) | (quint32(quint8(h[at + 1])) << 16) |
               (quint32(quint8(h[at + 2])) << 8) | quint32(quint8(h[at + 3]));
    };
    quint64 pageSize = (quint32(quint8(h[16])) << 8) | quint8(h[17]);
    if (pageSize == 1)
        pageSize = 65536;
    // The page count is trusted only while it was written with the change
    // counter it stands beside.
    if (be32(24) != be32(92))
        return false;
    return quint64(f.size()) < quint64(be32(28)) * pageSize;
}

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
        if (Mod_DBIO::gAdoCon->applicationId() != ado::kProgramFileId || isCutShort(path)) {
            Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
            return ado::ErrProviderFailure;
        }
        return 0;
    }
    long close() override { return Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon); }
};

IDataConnection* g_installed = nullptr;

} // namespace

std::string neededFileFault(const std::string& path, bool marked)
{
    const QFileInfo info(QString::fromStdString(path));
    if (info.isDir())
        return "原因：ファイルの場所にフォルダがあります（" + path + "）。";
    if (!info.exists())
        return "原因：ファイルがありません（" + path + "）。";
    if (info.size() == 0)
        return "原因：ファイルが空です（0 バイト、" + path + "）。";
    QFile f(info.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return "原因：ファイルを読み取る権限がありません（" + path + "）。";
    const QByteArray head = f.read(16);
    f.close();
    if (head != QByteArray("SQLite format 3\0", 16))
        return "原因：ファイルが壊れています（" + path + "）。";
    try {
        ado::Connection con;
        con.Open(path, ado::OpenMode::ReadOnly);
        if (marked && con.applicationId() != ado::kProgramFileId)
            return "原因：本プログラムのファイルではありません（" + path + "）。";
    } catch (const std::exception&) {
        return "原因：ファイルが壊れています（" + path + "）。";
    }
    if (isCutShort(path))
        return "原因：ファイルが壊れています（" + path + "）。";
    return {};
}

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
