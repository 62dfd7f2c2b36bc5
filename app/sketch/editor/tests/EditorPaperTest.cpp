// A sketch keeps its paper across a store and a reopen: an empty sketch
// opens on A4 at 1/100; a line drawn, 終了, and opened again, it is still on
// A4 at 1/100 with the grid of 1/100 (the view zoomed to what is drawn, as
// every opening shows it), and the next save writes the same limits. Read
// fitted to its few lines, it came back at 1/73 (grid 663) and the next save
// shrank the limits.
// A drawing of another program is still fitted to what it holds.

#include "EditorDriving.h"

#include "api/Convert.h"
#include "control/clsCadMain.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "settings/Folders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

// What the user sees of the paper: its code, the scale and the grid as the
// status bar names them.
struct Paper
{
    short type = 0;
    int scale = 0;
    double grid = 0;
    std::string scaleShown;
    bool operator==(const Paper& o) const
    {
        return type == o.type && scale == o.scale && grid == o.grid && scaleShown == o.scaleShown;
    }
};

std::ostream& operator<<(std::ostream& os, const Paper& p)
{
    return os << "paper " << p.type << " 1/" << p.scale << " grid " << p.grid << " " << p.scaleShown;
}

// $LIMMAX of a DXF file as python3-ezdxf reads it.
std::string limitsOf(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, ezdxf\nx = ezdxf.readfile(sys.argv[1]).header['$LIMMAX']\n"
                            "print('%g x %g' % (x[0], x[1]))"),
             file});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

class EditorPaper : public editordriving::EditorTest
{
protected:

    // Opens the file in the editor, reads its paper, plays `then`, 終了.
    Paper open(const QString& file, const std::function<void(sketch::frmEditMamezu&)>& then = {})
    {
        Paper seen;
        forms::ModalDriverScope driver([&](QDialog& d) {
            auto& w = static_cast<sketch::frmEditMamezu&>(d);
            w.activateWindow();
            QApplication::processEvents();
            cadapi::Convert& c = *w.UCQXCAD()->engine()->clsConvert();
            seen = {c.PaperType(), c.intScaleRate(), c.dblGridX(),
                    w.UCQXCAD()->findChild<QLabel*>(QStringLiteral("Scale"))->text().toStdString()};
            if (then)
                then(w);
            w.item(QStringLiteral("mnuFileExit"))->trigger();
        });
        sketch::frmEditMamezu window(&owner);
        std::string path = file.toStdString();
        window.gfShowForm(&owner, path);
        return seen;
    }

    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
};

} // namespace

TEST_F(EditorPaper, AStoredSketchReopensOnThePaperItWasDrawnOn)
{
    const QString file = dir.filePath(QStringLiteral("1_Z001.DXF"));
    QFile(file).open(QIODevice::WriteOnly); // an emptied sketch
    const Paper empty = open(file, [](sketch::frmEditMamezu& w) {
        editordriving::drawALine(w, editordriving::surface(w)->height() / 2);
    });
    EXPECT_EQ(empty, (Paper{4, 100, 909, "縮尺：1/ 100"})) << "an empty sketch starts on A4 at 1/100";
    const std::string limits = limitsOf(file);
    EXPECT_EQ(limits, "29700 x 21000");
    for (const char* opening : {"second", "third"}) {
        SCOPED_TRACE(opening);
        const Paper again = open(file, [](sketch::frmEditMamezu& w) {
            editordriving::drawALine(w, editordriving::surface(w)->height() / 3);
        });
        EXPECT_EQ(again, empty) << "the sketch came back on another paper";
        EXPECT_EQ(limitsOf(file), limits) << "the save changed the stored limits";
    }
    EXPECT_TRUE(prompter.questions().empty()) << prompter.questions().front().text;
}

// The same line in a file of another program (no QX-DRW application, no
// limits of the program's papers) is fitted on a read, as before.
TEST_F(EditorPaper, AnotherProgramsDrawingIsFittedToWhatItHolds)
{
    const QString file = dir.filePath(QStringLiteral("foreign.DXF"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$LIMMAX\r\n 10\r\n29700\r\n 20\r\n21000\r\n"
                "  9\r\n$LTSCALE\r\n 40\r\n100\r\n  0\r\nENDSEC\r\n"
                "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n"
                " 11\r\n5000\r\n 21\r\n5000\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    }
    const Paper seen = open(file);
    EXPECT_EQ(seen.scale, 24) << "5000 across A4's 210 mm fits at 1/24";
}
