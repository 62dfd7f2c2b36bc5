/*
 * Tests the process module with real processes, files and desktop tools. Locks are contested by
 * objects within one process and by forked children, and the desktop lookup reads entries written
 * to a temporary folder. Forked children report through pipes in single letters and end by _exit
 * or a kill, so they do not run on into the parent's test code.
 */
#include "process/ActivationHook.h"
#include "process/Child.h"
#include "process/Shell.h"
#include "process/SingleInstance.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

using namespace process;

namespace {

// The application object is made on the first call and kept until the process ends. The arguments
// are static because QGuiApplication refers to them for its whole life.
QGuiApplication& app()
{
    static int argc = 1;
    static char name[] = "process_tests";
    static char* argv[] = {name, nullptr};
    static auto* a = new QGuiApplication(argc, argv);
    return *a;
}

void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    // Drops the last part of the path and makes the rest: /t/data/x.desktop creates /t/data.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// A file that cannot be opened reads as empty, so the comparison in the test is what fails.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets an environment variable for one test and puts the old value back.
class EnvScope
{
public:
    EnvScope(const char* name, const QByteArray& value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~EnvScope()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Holds the pointer and not a copy, so the name must outlive the object, as string literals
    // do.
    const char* m_name;
    // No value means the variable was unset before, which is not the same as set to empty; the
    // destructor chooses between qputenv and qunsetenv by it.
    std::optional<QByteArray> m_old;
};

} // namespace

TEST(SingleInstanceTest, SecondCopyIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // The optional lets the test end the first holder while `second` is still in scope.
    std::optional<SingleInstance> first(std::in_place, folder);
    EXPECT_TRUE(first->acquired());
    // A refused object closes its descriptors in the constructor, so `second` does not stand in
    // the way of `third` later.
    SingleInstance second(folder);
    EXPECT_FALSE(second.acquired());
    first.reset();
    SingleInstance third(folder);
    EXPECT_TRUE(third.acquired());
}

TEST(SingleInstanceTest, OneDataFolderHoweverSpelledOthersBeside)
{
    QTemporaryDir programs;
    const std::string one = programs.path().toStdString() + "/one/DATA";
    const std::string two = programs.path().toStdString() + "/two/DATA";
    QDir().mkpath(QString::fromStdString(one));
    QDir().mkpath(QString::fromStdString(two));
    ASSERT_TRUE(QFile::link(QString::fromStdString(programs.path().toStdString() + "/one"),
                            programs.path() + "/link"));

    SingleInstance first(one);
    SingleInstance beside(two);
    EXPECT_TRUE(first.acquired());
    EXPECT_TRUE(beside.acquired());
    // The lock belongs to the folder a path leads to, not to its spelling: a trailing slash, a
    // detour through .. and a symbolic link all meet the lock of `first`.
    for (const std::string& same : {one + "/", one + "/../DATA",
                                    programs.path().toStdString() + "/link/DATA"}) {
        SingleInstance again(same);
        EXPECT_FALSE(again.acquired()) << same;
    }
}

// The system drops the lock of a process that dies, even by SIGKILL; a lock
// file left behind holds nothing.
TEST(SingleInstanceTest, LockOfAKilledCopyIsFree)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Taken after the fork, so the parent has no copy of these descriptors that could keep the
        // lock alive.
        SingleInstance held(folder);
        const char c = held.acquired() ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        // Keeps `held` alive until SIGKILL, which runs no destructor; freeing the lock is then up
        // to the system.
        for (;;)
            ::pause();
    }
    char c = 0;
    // Waits until the child has tried for the lock; otherwise the check below could come too
    // early.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    {
        SingleInstance refused(folder);
        EXPECT_FALSE(refused.acquired());
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The child has been waited for, so its descriptors are closed and just the file remains.
    EXPECT_TRUE(QFile::exists(dir.path() + "/velkan.lock"));
    SingleInstance mine(folder);
    EXPECT_TRUE(mine.acquired());
}

// A copy that may not write the data folder or its lock file (another user
// of the machine) is refused while the holder runs, and holds the folder
// itself when it runs first.
TEST(SingleInstanceTest, CopyWithoutWriteAccessMeetsTheLock)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string lock = folder + "/velkan.lock";
    // In a child: as another user where the test may change users, else
    // this user with the folder and the lock file made read-only.
    const auto otherCopy = [&](bool holdWhileAsked) {
        // Returns the child's process id, its answer and the write end of the `ask` pipe. The
        // answer is 'y' for acquired, 'n' for refused, and 'w' when the lock file was still
        // writable, so the case under test was not set up.
        int ready[2], ask[2];
        // EXPECT, because ASSERT needs a function that returns void and this one returns a tuple.
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(ask), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // The group changes first: once the process has given up root, it may no longer change
            // its group.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
            const bool mayWrite = ::access(lock.c_str(), W_OK) == 0;
            SingleInstance copy(folder);
            char c = mayWrite ? 'w' : copy.acquired() ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            // With holdWhileAsked the child keeps `copy`, and with it the lock, until a byte
            // arrives; without it the child exits at once.
            if (holdWhileAsked)
                (void)!::read(ask[0], &c, 1);
            ::_exit(0);
        }
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        return std::tuple{child, c, ask[1]};
    };
    {
        SingleInstance holder(folder);
        ASSERT_TRUE(holder.acquired());
        ::chmod(lock.c_str(), 0444);
        ::chmod(folder.c_str(), 0555);
        // The fork also copies the holder's descriptors. The child's exit closes just its copies,
        // so the holder keeps its lock.
        const auto [child, answer, ask] = otherCopy(false);
        ::waitpid(child, nullptr, 0);
        EXPECT_EQ(answer, 'n');
    }
    // The read-only copy first: a copy that may write is refused beside it.
    const auto [child, answer, ask] = otherCopy(true);
    // The folder and the lock file are still read-only here, and `holder` is gone, so the child is
    // the first to take the lock.
    EXPECT_EQ(answer, 'y');
    ::chmod(lock.c_str(), 0644); // the owner may write it again
    {
        // The child is still waiting on `ask`, so its lock stands although the file can be written
        // again.
        SingleInstance writer(folder);
        EXPECT_FALSE(writer.acquired());
    }
    (void)!::write(ask, "x", 1);
    ::waitpid(child, nullptr, 0);
    ::chmod(folder.c_str(), 0755);
    SingleInstance after(folder);
    EXPECT_TRUE(after.acquired());
}

// A data folder no copy may write, without a lock file (a read-only volume,
// a folder of another user): the first copy holds it and a second copy is
// refused, as on a folder that may be written; the folder stays unchanged.
TEST(SingleInstanceTest, SecondCopyOnAReadOnlyFolderIsRefused)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // Without write permission on the folder, no copy can create the lock file in it.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Root writes any folder: the copies run as another user then.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        // Reported along with the results, so a folder that turns out writable fails the test
        // instead of passing for the wrong reason.
        const bool readOnly = ::access(folder.c_str(), W_OK) != 0;
        std::optional<SingleInstance> first(std::in_place, folder);
        const bool firstRuns = first->acquired();
        // The temporary object is destroyed at the end of this statement, so it holds nothing when
        // the last copy is tried.
        const bool secondRefused = !SingleInstance(folder).acquired();
        first.reset();
        const bool freeAfter = SingleInstance(folder).acquired();
        const char c[4] = {readOnly ? 'r' : 'w', firstRuns ? 'y' : 'n', secondRefused ? 'y' : 'n',
                           freeAfter ? 'y' : 'n'};
        (void)!::write(answer[1], c, 4);
        ::_exit(0);
    }
    // The fifth byte stays zero and ends the string for EXPECT_STREQ; a short read also leaves a
    // proper string, which then differs.
    char c[5] = {};
    EXPECT_EQ(::read(answer[0], c, 4), 4);
    ::waitpid(child, nullptr, 0);
    ::close(answer[0]);
    ::close(answer[1]);
    ::chmod(folder.c_str(), 0755);
    EXPECT_STREQ(c, "ryyy") << "read-only, first runs, second refused, free after the first";
    // With no lock file made, the lock on the folder alone refused the second copy.
    EXPECT_FALSE(QFile::exists(dir.path() + "/velkan.lock"));
}

// A folder that is not there holds no data to guard.
TEST(SingleInstanceTest, MissingFolderIsNotGuarded)
{
    QTemporaryDir dir;
    // Neither the folder nor a lock file in it can be opened, and the constructor counts that as
    // acquired.
    SingleInstance none(dir.path().toStdString() + "/absent");
    EXPECT_TRUE(none.acquired());
}

TEST(ChildTest, ArgumentsReachTheProgramAsTheyAre)
{
    QTemporaryDir dir;
    const QString out = dir.path() + "/args.txt";
    const QString script = dir.path() + "/echoargs.sh";
    // The script writes each argument on its own line to a file, because Child sends standard
    // output to the null device.
    writeFile(script,
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ECHO_OUT\"\n", true);
    // Set before the start, since the program inherits the environment as it is at that moment.
    EnvScope env("ECHO_OUT", out.toLocal8Bit());
    Child child;
    // A shell would split this name at the space and the semicolon or run the part in $( ), which
    // creates `pwned`. Passed as a list, it must arrive as one argument.
    const std::string tricky = dir.path().toStdString() + "/a b\"c;$(touch pwned).DXF";
    ASSERT_TRUE(child.start(script.toStdString(), {tricky, "second"}));
    // Polls for at most 200 times 10 ms, about two seconds; running() itself collects the exit, so
    // no event loop is needed.
    for (int i = 0; i < 200 && child.running(); ++i)
        QThread::msleep(10);
    EXPECT_FALSE(child.running());
    EXPECT_EQ(readFile(out).toStdString(), tricky + "\nsecond\n");
    // The program inherits the test's working directory, so a `touch` that ran would have left its
    // file here.
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + "/pwned"));
}

TEST(ChildTest, EndStopsOnlyOurProgram)
{
    Child ours;
    ASSERT_TRUE(ours.start("sleep", {"30"}));
    EXPECT_TRUE(ours.running());
    EXPECT_GT(ours.pid(), 0);

    Child other; // stands for any program the user runs
    ASSERT_TRUE(other.start("sleep", {"30"}));
    // sleep ends on SIGTERM, so the first wait within end() is normally enough.
    EXPECT_TRUE(ours.end(2000));
    EXPECT_FALSE(ours.running());
    EXPECT_TRUE(other.running());
    EXPECT_TRUE(other.end(2000));

    Child missing;
    // A failed start drops its QProcess, which is why running() below is false.
    EXPECT_FALSE(missing.start("/nonexistent/program", {}));
    EXPECT_FALSE(missing.running());
}

TEST(ShellTest, DesktopEntryExec)
{
    QTemporaryDir dir;
    // The space in the name makes the first row depend on the quotes being read correctly.
    const QString prog = dir.path() + "/my cad";
    writeFile(prog, "#!/bin/sh\n", true);
    struct Row
    {
        const char* name;
        QByteArray exec;
        std::string expected;
    };
    // Just the first word of the command counts, so %f and %U do not reach the result. The path of
    // sh is looked up because it differs between systems. In the env row, env and LANG=C are
    // dropped and sh remains.
    const Row rows[] = {
        {"absolute quoted", "Exec=\"" + prog.toUtf8() + "\" %f\n", prog.toStdString()},
        {"on PATH", "Exec=sh %U\n", QStandardPaths::findExecutable("sh").toStdString()},
        {"through env", "Exec=env LANG=C sh %f\n",
         QStandardPaths::findExecutable("sh").toStdString()},
        {"missing program", "Exec=/no/such/cad %f\n", ""},
    };
    for (const auto& row : rows) {
        writeFile(dir.path() + "/e.desktop", "[Desktop Entry]\nName=X\n" + row.exec);
        EXPECT_EQ(desktopEntryProgram((dir.path() + "/e.desktop").toStdString()), row.expected)
            << row.name;
    }
}

TEST(ShellTest, AssociatedProgramOfAnEmptyDrawingFile)
{
    QTemporaryDir dir;
    const QString prog = dir.path() + "/bin/testcad";
    writeFile(prog, "#!/bin/sh\n", true);
    const QString dxf = dir.path() + "/M_I_R_O_T_M_P.DXF";
    writeFile(dxf, "");
    // Asked of Qt and not written out, because the type's name depends on the MIME data installed.
    const QString type = QMimeDatabase().mimeTypeForFile(dxf).name();
    // The four variables point the lookup, and the xdg-mime helper that inherits them, at the
    // temporary folder, so the user's own defaults do not decide the result.
    EnvScope config("XDG_CONFIG_HOME", (dir.path() + "/config").toLocal8Bit());
    EnvScope data("XDG_DATA_HOME", (dir.path() + "/data").toLocal8Bit());
    EnvScope dirs("XDG_DATA_DIRS", (dir.path() + "/none").toLocal8Bit());
    EnvScope cdirs("XDG_CONFIG_DIRS", (dir.path() + "/none").toLocal8Bit());
    EXPECT_EQ(associatedProgram(dxf.toStdString()), "");

    // The entry goes where XDG_DATA_HOME leads, and the list below makes it the default for the
    // type. The lookup then goes from the type to testcad.desktop and from its Exec line to
    // `prog`.
    writeFile(dir.path() + "/data/applications/testcad.desktop",
              "[Desktop Entry]\nType=Application\nName=Test CAD\nExec=" + prog.toUtf8() +
                  " %f\nMimeType=" + type.toUtf8() + ";\n");
    writeFile(dir.path() + "/config/mimeapps.list",
              "[Default Applications]\n" + type.toUtf8() + "=testcad.desktop\n");
    EXPECT_EQ(associatedProgram(dxf.toStdString()), prog.toStdString()) << type.toStdString();
}

TEST(ActivationHookTest, NoticesWhileInstalledOnly)
{
    // Must come before the hook, whose constructor connects to the application object that exists
    // at that time.
    app();
    // A plain QObject will do as the window, since the hook needs nothing but an event filter on
    // it.
    QObject window;
    ActivationHook hook;
    int windowCount = 0, appCount = 0;
    hook.onWindowActivated = [&] { ++windowCount; };
    hook.onApplicationActivated = [&] { ++appCount; };

    // Sends both notices by hand, so no real window has to gain focus. The callbacks are queued,
    // and without processEvents the counts would not have changed yet.
    auto activate = [&] {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window, &e);
        emit app().applicationStateChanged(Qt::ApplicationActive);
        QCoreApplication::processEvents();
    };
    // The application signal is already connected, but installed() is false, so neither count
    // moves.
    activate();
    EXPECT_EQ(windowCount + appCount, 0);

    hook.install(&window);
    activate();
    EXPECT_EQ(windowCount, 1);
    EXPECT_EQ(appCount, 1);

    hook.takeOff();
    activate();
    // The filter is off, so the count stays at 1; after putBack the next activation makes it 2.
    EXPECT_EQ(windowCount, 1);
    hook.putBack();
    activate();
    EXPECT_EQ(windowCount, 2);

    hook.remove();
    hook.putBack(); // nothing to put back once removed
    activate();
    EXPECT_EQ(windowCount, 2);
    EXPECT_FALSE(hook.installed());
}
