#pragma once

// Shared fixture pieces of the core tests: one application object, a
// private program folder and settings folders, and a scripted Prompter.

#include "core/Mod_Main.h"
#include "forms/ScriptedPrompter.h"
#include "settings/Folders.h"
#include "settings/Registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace coretest {

inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "core_tests";
    static char* argv[] = {name, nullptr};
    static auto* a = new QApplication(argc, argv);
    return *a;
}

inline void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A main window that counts how often the entry form was shown again.
class FakeMainForm : public Mod_Main::IMainForm
{
public:
    QWidget widget;
    int refreshes = 0;
    QWidget* window() override { return &widget; }
    void gsRefreshForm() override { ++refreshes; }
};

// A temporary program folder and settings folders, a scripted prompter
// in force, and the desktop's own settings in the temporary folder.
class CoreFixture : public ::testing::Test
{
protected:
    CoreFixture() { app(); } // before any widget of a derived fixture
    void SetUp() override
    {
        app();
        ASSERT_TRUE(dir.isValid());
        settings::setFolders({path("config/velkan"), path("system")});
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(path("config")));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(path("share")));
        // The system's type database stays; its program defaults do not matter here.
        qputenv("XDG_DATA_DIRS", "/usr/share");
        qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(path("noconfig")));
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(path("run")));
        QDir().mkpath(QString::fromStdString(path("run")));
        QFile::setPermissions(QString::fromStdString(path("run")), QFileDevice::ReadOwner |
                                                                       QFileDevice::WriteOwner |
                                                                       QFileDevice::ExeOwner);
        QDir().mkpath(QString::fromStdString(path("prog")));
        Mod_Main::setProgramFolder(path("prog"));
        Mod_Main::gTempPath = path("prog/TEMP");
        QDir().mkpath(QString::fromStdString(Mod_Main::gTempPath));
        forms::setPrompter(&prompter);
    }
    void TearDown() override
    {
        forms::setPrompter(nullptr);
        settings::setFolders({});
        settings::setWriteFault({});
        Mod_Main::setProgramFolder({});
        Mod_Main::setDataConnection(nullptr);
        Mod_Main::gMainForm = nullptr;
    }
    std::string path(const std::string& name) const
    {
        return dir.path().toStdString() + "/" + name;
    }

    QTemporaryDir dir;
    forms::ScriptedPrompter prompter;
};

} // namespace coretest
