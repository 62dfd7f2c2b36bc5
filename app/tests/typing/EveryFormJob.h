#pragma once

// The running program with a job that holds every sheet the program has,
// its main window shown for typing; the Enter direction is put back after
// each test. A walk over every form sets the Enter direction the walks
// assume and closes a dialog a step brings up.

#include "../FormWalk.h"
#include "../ProgramDriver.h"

#include "core/Mod_Main.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace programtest {

class EveryFormJob : public ProgramFixture
{
protected:
    enum class Walk { No, Yes };
    EveryFormJob(const char* home, QString project, QString job, Walk walk = Walk::No)
        : ProgramFixture(home), m_project(std::move(project)), m_job(std::move(job)), m_walk(walk)
    {
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
        savedEnterMode = Mod_Main::gEnterMode;
        runNewJobWizard(*window, prompter, m_project, m_job,
                        [](const std::string&) { return true; }, chosen);
        ASSERT_FALSE(chosen.empty());
        if (m_walk == Walk::Yes) {
            Mod_Main::gEnterMode = 5;
            closeStrayDialogs();
        }
    }
    void TearDown() override
    {
        m_closer.stop();
        Mod_Main::gEnterMode = savedEnterMode;
        ProgramFixture::TearDown();
    }
    // A dialog a step of a walk brings up (none is expected) is closed as
    // the user would close it, so that the walk goes on.
    void closeStrayDialogs()
    {
        QObject::connect(&m_closer, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        m_closer.start(300);
    }
    // The entry form of the job tree's node `key`, as a click shows it.
    QWidget* open(const std::string& key)
    {
        clickNode(*window, key);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, 2000));
        return shownForm(*window);
    }
    // Each form of the job's nodes `keys` (every node the job was made with
    // when none are given) that takes typing, opened as a click on its node
    // opens it; with `only`, the sheets that environment variable names
    // when it is set. A fatal failure in `visit` ends that form's visit only.
    void eachForm(const std::function<void(const std::string& key, QWidget& form)>& visit,
                  const char* only = nullptr, const std::set<std::string>* keys = nullptr)
    {
        for (const std::string& key : keys ? *keys : chosen) {
            if (only && !formwalk::wantedSheet(only, key))
                continue;
            QWidget* form = open(key);
            ASSERT_NE(form, nullptr) << key;
            if (form->isEnabled())
                visit(key, *form);
        }
    }

    int savedEnterMode = 5;

private:
    QString m_project, m_job;
    Walk m_walk;
    QTimer m_closer;
};

} // namespace programtest
