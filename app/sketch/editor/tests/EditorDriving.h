#pragma once

// The sketch editor driven as a user drives it, for the editor's tests:
// a line dragged with the 直線 command and ended with Esc, a command word
// typed to the drawing and ended with Enter.

#include "sketch/editor/frmEditMamezu.h"
#include "forms/testing/MenuClicks.h"
#include "settings/Folders.h"
#include "widget/UCQXCAD.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <string>

namespace editordriving {

// The editor's tests' world: settings in a folder of their own, the editor
// installed, its owner window shown at the screen's corner.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings::setFolders({dir.filePath(QStringLiteral("user")).toStdString(),
                              dir.filePath(QStringLiteral("system")).toStdString()});
        QDir().mkpath(dir.filePath(QStringLiteral("user")));
        sketch::installSketchEditor();
        owner.resize(800, 600);
        owner.move(0, 0);
        owner.show();
    }
    void TearDown() override { settings::setFolders({}); }

    QTemporaryDir dir;
    QWidget owner;
};

// The bytes of a file; none where it cannot be read.
inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QWidget* surface(sketch::frmEditMamezu& w)
{
    return w.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
}

// A line across the middle half of the drawing at the height y (pixels).
inline void drawALine(sketch::frmEditMamezu& w, int y)
{
    EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuMakeLine"));
    QWidget* s = surface(w);
    const QPoint a(s->width() / 4, y), b(s->width() * 3 / 4, y);
    QTest::mouseMove(s, a);
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(s, (a + b) / 2);
    QTest::mouseMove(s, b);
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, b);
    QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
}

inline void type(sketch::frmEditMamezu& w, const QString& word)
{
    for (QChar c : word)
        QTest::keyClick(w.windowHandle(), c.toLatin1(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
}

// The master sketches the build makes, written anew into the folder `out`
// by their generator: "" when it ran, else what it said.
inline std::string makeMasters(const QString& out)
{
    QProcess made;
    made.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(VELKAN_TEST_DATA "/../../../../tools/mkmamezu.py"), QStringLiteral("--out"), out});
    if (!made.waitForFinished(60000))
        return "the generator did not finish";
    return made.exitCode() == 0 ? std::string() : "exit " + std::to_string(made.exitCode()) + ": " +
                                                      made.readAllStandardError().toStdString();
}

} // namespace editordriving
