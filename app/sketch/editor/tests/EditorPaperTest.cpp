// A sketch keeps its paper across a store and a reopen: an empty sketch
// opens on A4 at 1/100 with its whole paper in view (画面:100%); a line
// drawn, 終了, and opened again, it is still on A4 at 1/100 with the grid of
// 1/100 and its whole paper in view, and the next save writes the same
// limits. Read fitted to its few lines, it came back at 1/73 (grid 663) and
// the next save shrank the limits; later it came back on its paper but
// zoomed to its lines (画面:346%), the paper's frame out of sight.
// A drawing of another program is still fitted to what it holds.

#include "EditorDriving.h"

#include "api/Convert.h"
#include "control/clsCadMain.h"
#include "store/clsDataBase.h"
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
#include <vector>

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
    // The zoom the status bar shows and whether the view holds the whole
    // paper (its frame in sight).
    std::string zoomShown;
    bool wholePaperInView = false;
    bool operator==(const Paper& o) const
    {
        return type == o.type && scale == o.scale && grid == o.grid && scaleShown == o.scaleShown &&
               zoomShown == o.zoomShown && wholePaperInView == o.wholePaperInView;
    }
};

std::ostream& operator<<(std::ostream& os, const Paper& p)
{
    return os << "paper " << p.type << " 1/" << p.scale << " grid " << p.grid << " " << p.scaleShown << " "
              << p.zoomShown << (p.wholePaperInView ? ", the whole paper in view" : ", the paper partly out of view");
}

// The paper of the scale as the window's drawing units: A4 lying is
// 297 x 210 mm.
bool holdsPaper(cadapi::Convert& c, double paperWidth, double paperHeight)
{
    double x1, y1, x2, y2;
    c.gsGetWindowPort(x1, y1, x2, y2);
    const double w = paperWidth * c.intScaleRate(), h = paperHeight * c.intScaleRate();
    return x1 <= 0 && y1 <= 0 && x2 >= w && y2 >= h;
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
        resized.clear();
        forms::ModalDriverScope driver([&](QDialog& d) {
            auto& w = static_cast<sketch::frmEditMamezu&>(d);
            w.activateWindow();
            QApplication::processEvents();
            cadapi::Convert& c = *w.UCQXCAD()->engine()->clsConvert();
            const auto paper = [&] {
                return Paper{c.PaperType(), c.intScaleRate(), c.dblGridX(),
                             w.UCQXCAD()->findChild<QLabel*>(QStringLiteral("Scale"))->text().toStdString(),
                             w.UCQXCAD()->findChild<QLabel*>(QStringLiteral("Zoom"))->text().toStdString(),
                             holdsPaper(c, 297, 210)};
            };
            seen = paper();
            // The window made smaller and back, as the user or the window
            // manager sizes it: the opening's view follows every size.
            const QSize size = w.size();
            for (const QSize& s : {size - QSize(240, 160), size}) {
                w.resize(s);
                QApplication::processEvents();
                resized.push_back(paper());
            }
            if (then)
                then(w);
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
        });
        sketch::frmEditMamezu window(&owner);
        std::string path = file.toStdString();
        window.gfShowForm(&owner, path);
        return seen;
    }

    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    // The paper as seen after the window was made smaller and back.
    std::vector<Paper> resized;
};

} // namespace

TEST_F(EditorPaper, AStoredSketchReopensOnThePaperItWasDrawnOn)
{
    const QString file = dir.filePath(QStringLiteral("1_Z001.DXF"));
    QFile(file).open(QIODevice::WriteOnly); // an emptied sketch
    const Paper empty = open(file, [](sketch::frmEditMamezu& w) {
        editordriving::drawALine(w, editordriving::surface(w)->height() / 2);
    });
    EXPECT_EQ(empty, (Paper{4, 100, 909, "縮尺：1/ 100", "画面:100%", true})) << "an empty sketch starts on A4 at 1/100";
    for (const Paper& p : resized)
        EXPECT_EQ(p, empty) << "the empty paper left the view at a new size";
    const std::string limits = limitsOf(file);
    EXPECT_EQ(limits, "29700 x 21000");
    for (const char* opening : {"second", "third"}) {
        SCOPED_TRACE(opening);
        const Paper again = open(file, [](sketch::frmEditMamezu& w) {
            editordriving::drawALine(w, editordriving::surface(w)->height() / 3);
        });
        EXPECT_EQ(again, empty) << "the sketch came back on another paper";
        for (const Paper& p : resized)
            EXPECT_EQ(p, empty) << "the whole paper left the view at a new size";
        EXPECT_EQ(limitsOf(file), limits) << "the save changed the stored limits";
    }
    EXPECT_TRUE(prompter.questions().empty()) << prompter.questions().front().text;
}

// A file read into the open sketch (ファイルを読込) takes its own view: the
// control's own drawing file (.QXC) is fitted to its figures, and a stored
// sketch read after it shows its whole paper again.
TEST_F(EditorPaper, AFileReadInShowsItsOwnView)
{
    const QString file = dir.filePath(QStringLiteral("1_Z001.DXF"));
    QFile(file).open(QIODevice::WriteOnly);
    open(file, [](sketch::frmEditMamezu& w) {
        editordriving::drawALine(w, editordriving::surface(w)->height() / 2);
    });
    const QString stored = dir.filePath(QStringLiteral("stored.DXF")), own = dir.filePath(QStringLiteral("mine.QXC"));
    ASSERT_TRUE(QFile::copy(file, stored));
    std::string afterQxc, afterStored;
    bool paperAfterStored = false;
    open(file, [&](sketch::frmEditMamezu& w) {
        const auto zoom = [&] {
            QApplication::processEvents();
            return w.UCQXCAD()->findChild<QLabel*>(QStringLiteral("Zoom"))->text().toStdString();
        };
        prompter.answerPath(own.toStdString());
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileSaveAs"));
        prompter.answerPath(own.toStdString());
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileChangeOpen"));
        afterQxc = zoom();
        prompter.answerPath(stored.toStdString());
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileChangeOpen"));
        afterStored = zoom();
        paperAfterStored = holdsPaper(*w.UCQXCAD()->engine()->clsConvert(), 297, 210);
    });
    EXPECT_NE(afterQxc, "画面:100%") << "the drawing file was not fitted to its line";
    EXPECT_EQ(afterStored, "画面:100%");
    EXPECT_TRUE(paperAfterStored) << "the stored sketch read in left its paper out of view";
    for (const auto& q : prompter.questions(forms::ScriptedPrompter::Kind::Message))
        ADD_FAILURE() << q.text;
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
    // Fitted to its figures at every size, not shown on its whole paper.
    ASSERT_EQ(resized.size(), 2u);
    EXPECT_NE(resized[0].zoomShown, "画面:100%");
    EXPECT_EQ(resized[1].zoomShown, seen.zoomShown) << "back at its size, the same fit";
}

// The master sketches the build makes stand inside their paper in the
// editor: every figure of K001 (a wall and its caption), Y004 (piles, their
// axes and caption), X393 (layers and their names) and the other masters
// lies on the paper the read lays from the origin. Their captions and axes
// stood below and left of it, on the paper's margin colour, the paper's
// corner on the drawing's corner; the box and the page show them whole.
TEST_F(EditorPaper, TheMasterSketchesStandInsideTheirPaper)
{
    const QString masters = dir.filePath(QStringLiteral("masters"));
    ASSERT_EQ(editordriving::makeMasters(masters), "");
    for (const char* name : {"K001", "K001_2000", "Y004", "X393", "Y001", "Y003", "X832", "Z001"}) {
        SCOPED_TRACE(name);
        const QString file = dir.filePath(QStringLiteral("%1_sheet.DXF").arg(QLatin1String(name)));
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(QDir(masters).filePath(QStringLiteral("%1.DXF").arg(QLatin1String(name))), file));
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        long figures = 0;
        std::vector<std::string> outside;
        open(file, [&](sketch::frmEditMamezu& w) {
            cadcontrol::clsCadMain& root = *w.UCQXCAD()->engine();
            double px1, py1, px2, py2;
            root.clsConvert()->gsGetPaperWindowPort(px1, py1, px2, py2);
            cadstore::clsDataBase& db = root.dataBase();
            for (long a = 1; a <= root.FigureCount(); ++a) {
                const cadstore::clsFigure* f = db.Figure(a);
                if (!f)
                    continue;
                ++figures;
                // A figure on the paper's lower or left edge stands on its
                // frame: X393's bands had the paper's corner on theirs.
                if (f->Xmin <= px1 || f->Ymin <= py1 || f->Xmax > px2 || f->Ymax > py2)
                    outside.push_back("figure " + std::to_string(a) + " of kind " + std::to_string(f->FID) + " at " +
                                      std::to_string(f->Xmin) + ", " + std::to_string(f->Ymin) + " .. " +
                                      std::to_string(f->Xmax) + ", " + std::to_string(f->Ymax) + " on the paper " +
                                      std::to_string(px2) + " x " + std::to_string(py2));
            }
        });
        EXPECT_GT(figures, 0);
        EXPECT_TRUE(outside.empty()) << outside.size() << " figures off the paper, the first " << outside.front();
    }
}
