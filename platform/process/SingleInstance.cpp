#include "process/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace process {

namespace {
QString runtimeFolder()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty())
        return QString::fromLocal8Bit(xdg);
    return QDir::tempPath() + QStringLiteral("/velkan-") + QString::number(::getuid());
}
} // namespace

SingleInstance::SingleInstance(const std::string& name, const std::string& folder)
{
    const QString dir = folder.empty() ? runtimeFolder() : QString::fromStdString(folder);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".lock");
    m_path = path.toStdString();
    m_lock = std::make_unique<QLockFile>(path);
    // A running copy never gives the lock up, so the lock is never stale by
    // age; only a lock whose process is gone is taken over.
    m_lock->setStaleLockTime(0);
    m_acquired = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

} // namespace process
