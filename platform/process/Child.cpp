/*
 * Runs a program through a QProcess whose standard streams go to the null device. start waits for
 * the launch, running polls for an exit, and end goes from a polite request to force. A null
 * m_process means that nothing was started or that the launch failed.
 */
#include "process/Child.h"

#include <QProcess>
#include <QStringList>

namespace process {

namespace {
QStringList toList(const std::vector<std::string>& args)
{
    QStringList out;
    for (const auto& a : args)
        out << QString::fromStdString(a);
    return out;
}
} // namespace

Child::Child() = default;

Child::~Child()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // The user's program outlives our handle: detach it instead of the
        // kill that QProcess's destructor would do.
        m_process->setParent(nullptr);
        QProcess* p = m_process.release();
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    }
}

bool Child::start(const std::string& program, const std::vector<std::string>& arguments)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(QString::fromStdString(program));
    m_process->setArguments(toList(arguments));
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start();
    // Blocks for up to five seconds. Dropping the QProcess on failure makes running() false and
    // pid() 0.
    if (!m_process->waitForStarted(5000)) {
        m_process.reset();
        return false;
    }
    return true;
}

bool Child::running() const
{
    if (!m_process)
        return false;
    // Collect an exit that happened while no event loop ran.
    m_process->waitForFinished(0);
    return m_process->state() != QProcess::NotRunning;
}

long long Child::pid() const
{
    return m_process ? m_process->processId() : 0;
}

bool Child::end(int waitMs)
{
    // An empty handle or a program that has already exited counts as ended, and no signal is sent.
    if (!running())
        return true;
    m_process->terminate();
    if (m_process->waitForFinished(waitMs))
        return true;
    // The forced end gets a full wait of its own, so the default of 3000 can block for about 6
    // seconds.
    m_process->kill();
    return m_process->waitForFinished(waitMs);
}

bool startDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    return QProcess::startDetached(QString::fromStdString(program), toList(arguments));
}

} // namespace process
