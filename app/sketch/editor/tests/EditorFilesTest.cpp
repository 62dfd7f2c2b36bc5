// The sketch editor's file menu as a user drives it: a drawing saved under a
// name of the user's keeps its bytes while other files are loaded into the
// editor and saved; what is loaded goes to the sheet's sketch file.

#include "EditorDriving.h"
#include "sketch/editor/frmEditMamezu.h"

#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "settings/Folders.h"
#include "widget/UCQXCAD.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

QByteArray lines(int n, int at)
{
    QByteArray d = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (int i = 0; i < n; ++i)
        d += "  0\r\nLINE\r\n 10\r\n" + QByteArray::number(at + i * 10) + "\r\n 20\r\n0\r\n 11\r\n" +
             QByteArray::number(at + i * 10) + "\r\n 21\r\n50\r\n";
    return d + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

using editordriving::bytesOf;

} // namespace

TEST(EditorFiles, FilesLoadedAfterSaveAsNeverOverwriteTheSavedDrawing)
{
    QTemporaryDir dir;
    settings::setFolders({dir.filePath(QStringLiteral("user")).toStdString(),
                          dir.filePath(QStringLiteral("system")).toStdString()});
    QDir().mkpath(dir.filePath(QStringLiteral("user")));
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString sketchFile = write("1_K001.DXF", lines(1, 0));
    const QString other = write("other.DXF", lines(2, 100));
    const QString third = write("third.DXF", lines(3, 200));
    const QString mine = dir.filePath(QStringLiteral("mine.QXC"));

    sketch::installSketchEditor();
    QWidget owner;
    owner.resize(700, 560);
    owner.show();
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    QByteArray saved;
    forms::ModalDriverScope driver([&](QDialog& d) {
        auto& w = static_cast<sketch::frmEditMamezu&>(d);
        QApplication::processEvents();
        prompter.answerPath(mine.toStdString());
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileSaveAs"));
        saved = bytesOf(mine);
        ASSERT_FALSE(saved.isEmpty()) << "名前を付けて保存 wrote the drawing";
        prompter.answerPath(other.toStdString());
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileChangeOpen"));
        prompter.answerPath(third.toStdString());
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileChangeOpen"));
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileSave"));
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
    sketch::frmEditMamezu window(&owner);
    std::string path = sketchFile.toStdString();
    window.gfShowForm(&owner, path);
    settings::setFolders({});

    EXPECT_EQ(bytesOf(mine), saved) << "the saved drawing keeps its bytes";
    EXPECT_EQ(prompter.unanswered(), 0);
    for (const auto& q : prompter.questions())
        EXPECT_EQ(q.kind, forms::ScriptedPrompter::Kind::File) << q.text << " was asked";
    // The sheet's sketch file holds the drawing last loaded: its three lines.
    const QByteArray sketchBytes = bytesOf(sketchFile);
    EXPECT_EQ(sketchBytes.count("\nLINE\r\n"), 3) << sketchBytes.left(200).toStdString();
}

// A sketch holding what the stored sketch cannot keep (a layer of its own)
// is read again at every opening until a save rewrites it: the read's notice
// 「ファイル読み込み」 is told at the first opening only, and again once the
// file is another. Every double click told it (after DXF選択 of such a file,
// until the sketch was saved once).
TEST(EditorFiles, AReadNoticeIsToldOnceForAFileAsItStands)
{
    QTemporaryDir dir;
    settings::setFolders({dir.filePath(QStringLiteral("user")).toStdString(),
                          dir.filePath(QStringLiteral("system")).toStdString()});
    QDir().mkpath(dir.filePath(QStringLiteral("user")));
    const QString file = dir.filePath(QStringLiteral("1_Z001.DXF"));
    const auto write = [&](int lineCount) {
        QByteArray d = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
        for (int i = 0; i < lineCount; ++i)
            d += "  0\r\nLINE\r\n  8\r\nWALL\r\n 10\r\n" + QByteArray::number(i * 10) + "\r\n 20\r\n0\r\n 11\r\n" +
                 QByteArray::number(i * 10) + "\r\n 21\r\n50\r\n";
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(d + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    };
    sketch::installSketchEditor();
    QWidget owner;
    owner.resize(700, 560);
    owner.show();
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    forms::ModalDriverScope driver([&](QDialog& d) {
        QApplication::processEvents();
        EXPECT_TRUE(formstest::chooseFromMenuBar(d, "mnuFileExit"));
    });
    const auto notices = [&] {
        int n = 0;
        for (const auto& q : prompter.questions())
            n += q.title == "ファイル読み込み" && q.text.find("保存すると、次のものは失われるか形が変わります。") != std::string::npos;
        return n;
    };
    const auto open = [&] {
        sketch::frmEditMamezu window(&owner);
        std::string path = file.toStdString();
        window.gfShowForm(&owner, path);
    };
    write(1);
    for (int opening = 1; opening <= 3; ++opening) {
        open();
        EXPECT_EQ(notices(), 1) << "opening " << opening;
    }
    write(2); // another file under the name
    open();
    EXPECT_EQ(notices(), 2) << "the other file's notice";
    settings::setFolders({});
}
