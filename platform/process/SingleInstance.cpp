#include "process/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace process {

namespace {
// $XDG_RUNTIME_DIR, else a private per-user folder that Qt makes (mode 0700,
// owner checked), so no other user can take or remove the lock.
QString runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}
} // namespace

std::string SingleInstance::nameFor(const std::string& base, const std::string& folder)
{
    const QFileInfo info(QString::fromStdString(folder));
    QString path = info.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(info.absoluteFilePath());
    const QByteArray digest =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return base + "-" + digest.toStdString();
}

SingleInstance::SingleInstance(const std::string& name, const std::string& folder)
{
    const QString dir = folder.empty() ? runtimeFolder() : QString::fromStdString(folder);
    QDir().mkpath(dir);
    const QString path =
        dir + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".lock");
    m_path = path.toStdString();
    m_lock = std::make_unique<QLockFile>(path);
    // A running copy never gives the lock up, so the lock is never stale by
    // age; only a lock whose process is gone is taken over.
    m_lock->setStaleLockTime(0);
    m_acquired = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

} // namespace process
