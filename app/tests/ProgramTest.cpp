// The program as a user starts it: a second copy is refused, a start
// without its data file ends with the connection message, and a start with
// it goes on with the main window.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "process/SingleInstance.h"

namespace {

struct ProgramRun
{
    int exitCode = -1;
    QString err;
};

// Runs a copy of the program from `folder` with private settings and
// runtime folders under `home`.
ProgramRun runProgram(const QString& program, const QString& home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    env.insert("VELKAN_SYSTEM_CONFIG", home + "/system");
    p.setProcessEnvironment(env);
    p.start(program, {});
    ProgramRun r;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Starts the program and gives it up to `seconds` to be `ready` (judged on its
// error output so far; a loaded machine starts slowly); true when it is still
// running a moment after that (its window is up and it waits for the user). It
// is ended afterwards.
bool staysRunning(const QString& program, const QString& home, int seconds,
                  const std::function<bool(const QString&)>& ready, QString& err)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    env.insert("VELKAN_SYSTEM_CONFIG", home + "/system");
    p.setProcessEnvironment(env);
    p.start(program, {});
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    bool ended = false;
    while (!ended && !ready(QString::fromUtf8(out)) && clock.elapsed() < seconds * 1000) {
        ended = p.waitForFinished(100);
        out += p.readAllStandardError();
    }
    if (!ended)
        ended = p.waitForFinished(1000);
    if (!ended) {
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished();
        }
    }
    err = QString::fromUtf8(out + p.readAllStandardError());
    return !ended;
}

// A program folder of its own under `home` ("prog", with an empty DATA
// folder when asked) holding a copy of the program, and the private runtime
// folder the program's lock lives in.
void makeProgramFolder(const QTemporaryDir& home, bool withData, QString& program)
{
    ASSERT_TRUE(home.isValid());
    QDir().mkpath(home.path() + "/run");
    QFile::setPermissions(home.path() + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(home.path() + (withData ? "/prog/DATA" : "/prog"));
    program = home.path() + "/prog/velkan";
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELKAN_PROGRAM), program));
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);
}

// The files a start needs in a program folder's DATA: the data file, the
// master file, the export template and the stand-in photo database, as the
// build lays them out.
void copyNeededFiles(const QString& dataFolder)
{
    for (const char* f : {"出来ﾃﾞｰﾀ6.mdb", "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb", "sorahei.mdb"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELKAN_DATA_FILES "/") + QString::fromUtf8(f),
                                dataFolder + "/" + QString::fromUtf8(f)))
            << f;
}

} // namespace

TEST(Program, SecondCopyIsRefusedAndStartWithoutDataEnds)
{
    QTemporaryDir home;
    QString program;
    // A program folder of its own, without DATA.
    ASSERT_NO_FATAL_FAILURE(makeProgramFolder(home, false, program));

    const ProgramRun alone = runProgram(program, home.path());
    EXPECT_TRUE(alone.err.contains(QStringLiteral("出来形管理DBの接続に失敗しました。")))
        << alone.err.toStdString();
    EXPECT_TRUE(alone.err.contains(QStringLiteral("起動処理")));
    EXPECT_FALSE(alone.err.contains(QStringLiteral("二重起動")));
    EXPECT_TRUE(QDir(home.path() + "/prog/TEMP").exists());

    // A copy already running on this program folder's data holds its lock.
    ASSERT_TRUE(QDir().mkpath(home.path() + "/prog/DATA"));
    process::SingleInstance running((home.path() + "/prog/DATA").toStdString());
    ASSERT_TRUE(running.acquired());
    const ProgramRun second = runProgram(program, home.path());
    EXPECT_TRUE(second.err.contains(QStringLiteral("二重起動はできません。")))
        << second.err.toStdString();
    EXPECT_TRUE(second.err.contains(QStringLiteral("ベルカン")));
    EXPECT_FALSE(second.err.contains(QStringLiteral("出来形管理DB")));
}

TEST(Program, StartWithItsDataFileShowsTheMainWindow)
{
    QTemporaryDir home;
    QString program;
    ASSERT_NO_FATAL_FAILURE(makeProgramFolder(home, true, program));
    ASSERT_NO_FATAL_FAILURE(copyNeededFiles(home.path() + "/prog/DATA"));

    QString err;
    // No companion product here: question A, answered with its default (Yes).
    const QString question = QStringLiteral("ソラヘイシステムがセットアップされていません。");
    // The options are written back for the user once the start is through.
    const QString options = home.path() + "/config/velkan/HKEY_CURRENT_USER.reg";
    const auto ready = [&](const QString& out) {
        return out.contains(question) && QFile::exists(options);
    };
    EXPECT_TRUE(staysRunning(program, home.path(), 30, ready, err)) << err.toStdString();
    EXPECT_TRUE(err.contains(question)) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("start-up finished")));
    EXPECT_FALSE(err.contains(QStringLiteral("出来形管理DB")));
    EXPECT_TRUE(QFile::exists(options));
}

// A data file of no bytes once started the program with no tables at all:
// the start ends with the connection message and the file stays as it was.
TEST(Program, AnEmptyDataFileEndsTheStartAndIsLeftAsItIs)
{
    QTemporaryDir home;
    QString program;
    ASSERT_NO_FATAL_FAILURE(makeProgramFolder(home, true, program));
    const QString data = home.path() + "/prog/DATA/出来ﾃﾞｰﾀ6.mdb";
    ASSERT_TRUE(QFile(data).open(QIODevice::WriteOnly));

    const ProgramRun run = runProgram(program, home.path());
    EXPECT_TRUE(run.err.contains(QStringLiteral("出来形管理DBの接続に失敗しました。")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("起動処理")));
    EXPECT_FALSE(run.err.contains(QStringLiteral("ＤＢエラー"))) << run.err.toStdString();
    EXPECT_EQ(QFileInfo(data).size(), 0);
    EXPECT_EQ(QDir(home.path() + "/prog/DATA").entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("velkan.lock"), QStringLiteral("出来ﾃﾞｰﾀ6.mdb")}))
        << "no journal or other file beside it, only the lock of the copy that ran";
}

namespace {

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int layOutData(const QString& to)
{
    return QProcess::execute(QStringLiteral(VELKAN_CMAKE),
                             {"-DFROM=" VELKAN_DATA_FILES, "-DTO=" + to, "-P",
                              QStringLiteral(VELKAN_SOURCE_DIR "/cmake/ProgramData.cmake")});
}

} // namespace

// A rebuild once made the data files again in the program folder, wiping the
// jobs a user had made there: the user's files stay, the program's own are
// brought up to date.
TEST(Program, LayingOutTheFolderAgainKeepsTheUsersDataFiles)
{
    QTemporaryDir home;
    const QString data = home.path() + "/DATA";
    ASSERT_EQ(layOutData(data), 0);
    for (const char* f : {"出来ﾃﾞｰﾀ6.mdb", "sorahei.mdb", "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", "ExportTemplate.mdb"})
        EXPECT_EQ(bytesOf(data + "/" + f), bytesOf(QStringLiteral(VELKAN_DATA_FILES "/") + f)) << f;

    const QByteArray users = "a user's jobs";
    for (const char* f : {"出来ﾃﾞｰﾀ6.mdb", "sorahei.mdb", "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb"})
        ASSERT_TRUE(writeBytes(data + "/" + f, users));
    ASSERT_EQ(layOutData(data), 0);
    EXPECT_EQ(bytesOf(data + "/出来ﾃﾞｰﾀ6.mdb"), users);
    EXPECT_EQ(bytesOf(data + "/sorahei.mdb"), users);
    EXPECT_EQ(bytesOf(data + "/出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb"),
              bytesOf(QStringLiteral(VELKAN_DATA_FILES "/出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb")));
}

// Two program folders, each with its own data, run side by side; a second
// start on the data of one of them is refused.
TEST(Program, ProgramFoldersRunSideBySideButOneDataFolderOnce)
{
    QTemporaryDir home;
    QString programs[2];
    ASSERT_TRUE(home.isValid());
    QDir().mkpath(home.path() + "/run");
    QFile::setPermissions(home.path() + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    std::unique_ptr<QProcess> running[2];
    const QString question = QStringLiteral("ソラヘイシステムがセットアップされていません。");
    for (int i = 0; i < 2; ++i) {
        const QString prog = home.path() + "/prog" + QString::number(i);
        QDir().mkpath(prog + "/DATA");
        programs[i] = prog + "/velkan";
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELKAN_PROGRAM), programs[i]));
        QFile(programs[i]).setPermissions(QFile(programs[i]).permissions() | QFileDevice::ExeOwner);
        ASSERT_NO_FATAL_FAILURE(copyNeededFiles(prog + "/DATA"));
        auto& p = running[i];
        p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
        env.insert("VELKAN_SYSTEM_CONFIG", home.path() + "/system");
        p->setProcessEnvironment(env);
        p->start(programs[i], {});
        // Up once its start-up question is out.
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains(question.toUtf8()) && clock.elapsed() < 30000 &&
               p->state() != QProcess::NotRunning) {
            p->waitForReadyRead(100);
            out += p->readAllStandardError();
        }
        EXPECT_TRUE(out.contains(question.toUtf8())) << i << out.toStdString();
        EXPECT_FALSE(out.contains("二重起動")) << i;
    }
    EXPECT_EQ(running[0]->state(), QProcess::Running);
    EXPECT_EQ(running[1]->state(), QProcess::Running);

    // Another user (other settings and runtime folders) on the same data.
    QTemporaryDir other;
    const ProgramRun again = runProgram(programs[0], other.path());
    EXPECT_TRUE(again.err.contains(QStringLiteral("二重起動はできません。"))) << again.err.toStdString();
    EXPECT_FALSE(again.err.contains(question));

    // A copy killed outright leaves no lock behind.
    running[0]->kill();
    running[0]->waitForFinished();
    QString err;
    EXPECT_TRUE(staysRunning(programs[0], other.path(), 30,
                             [&](const QString& e) { return e.contains(question); }, err))
        << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("二重起動"))) << err.toStdString();

    for (auto& p : running) {
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished();
        }
    }
}
