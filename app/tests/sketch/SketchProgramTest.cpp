// Sketches in the running program, offscreen, through the real main window:
// a new job's land-levelling sheet gets its own copy of the master sketch,
// shows it on its entry form and prints it on its page; an external CAD
// program (a stand-in that adds a LINE with python3-ezdxf, within the
// second of the registration) has its edit stored back when it ends, and
// also when the user keeps it running; a session killed while the program
// edits has the edit stored at the next start; the built-in editor opened
// from a structure sheet's sketch box, a red line drawn in it and stored
// back on 終了; an emptied free sketch started by a double click.

#include "../ProgramDriver.h"

#include "core/Mod_DBIO.h"
#include "files/testing/LargeSketch.h"
#include "core/Mod_LaunchApp.h"
#include "core/Mod_Main.h"
#include "core/Mod_ValCheck.h"
#include "files/FileState.h"
#include "forms/testing/ProcessorTime.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "report/ActiveReport.h"
#include "report/testing/PdfTools.h"
#include "settings/Folders.h"
#include "settings/Registry.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"
#include "sketch/Mod_DxfReader.h"
#include "sketch/Mod_Mamezu.h"
#include "sketch/SketchServices.h"
#include "sketch/editor/frmEditMamezu.h"
#include "forms/ModalRunner.h"
#include "menubar/UCMENUBOX.h"
#include "widget/UCQXCAD.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QPushButton>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <iostream>
#include <vector>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;
using reporttest::runTool;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

const char kFakeCad[] = R"(#!/usr/bin/python3
# A stand-in CAD program: adds a line and saves within the second the file
# was handed out (its time is put back), then ends or stays.
import os, sys, time, ezdxf
path = sys.argv[-1]
st = os.stat(path)
doc = ezdxf.readfile(path)
doc.modelspace().add_line((0, 0), (50, 50))
doc.saveas(path)
os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns))
if os.environ.get("FAKE_CAD_STAY"):
    with open(path + ".saved", "w") as f:
        f.write(str(os.getpid()))
    time.sleep(60)
)";

// LINE entities, or with a second argument only those in red (ACI 1).
const char kCountLines[] = R"(import sys, ezdxf
lines = ezdxf.readfile(sys.argv[1]).modelspace().query("LINE")
print(len([e for e in lines if len(sys.argv) < 3 or e.dxf.color == 1]))
)";

class SketchProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = programtest::makeTestHome("velkan-sketch");
        prog = home / "prog";
        programtest::layOutProgramFolder(prog);
        settings::setFolders({(home / "config").string(), (home / "system").string()});
        fakeCad = (home / "fakecad").string();
        {
            QFile f(QString::fromStdString(fakeCad));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kFakeCad);
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        start();
    }
    void TearDown() override
    {
        stop();
        unsetenv("FAKE_CAD_STAY");
        if (stayingPid > 0)
            ::kill(stayingPid, SIGKILL);
        Mod_Main::setProgramFolder({});
        settings::setFolders({});
        Mod_Reports::gPdfFilePath.clear();
        Mod_Main::gLinkCadType = 0;
        fs::remove_all(home);
    }
    // The program's start as main() does it.
    void start() { programtest::startProgram(prog, window, sketch::installSketchServices); }
    void stop() { programtest::closeProgram(window, prompter); }

    // A new job with the land-levelling sheet A360 only; its node key.
    std::string makeSheetJob()
    {
        std::set<std::string> chosen;
        programtest::runNewJobWizard(
            *window, prompter, QStringLiteral("表土事業"), QStringLiteral("表土工事"),
            [](const std::string& key) { return key.rfind("A360", 0) == 0; }, chosen);
        EXPECT_EQ(chosen.size(), 1u);
        return chosen.empty() ? std::string() : *chosen.begin();
    }
    static std::string query(const std::string& sql)
    {
        Mod_DBIO::AdoRecordset rs;
        EXPECT_EQ(Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon), 0) << sql;
        return rs && !rs->eof() ? Mod_ValCheck::gfNullToStr(rs->Fields(0).Value()) : std::string("(none)");
    }
    // The sheet's 管理番号 (kept: a session may have closed the data file).
    long sheetSysId()
    {
        if (!sysId)
            sysId = std::stol(query("SELECT 管理番号 FROM " + headTable));
        return sysId;
    }
    // A DXF file of `bytes` in the test's home, stored as the sheet's sketch.
    void storeSketchFile(const char* name, const QByteArray& bytes)
    {
        QFile f(QString::fromStdString((home / name).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_EQ(Mod_Mamezu::gfStoreMamezuFile(sheetSysId(), home.string(), name, headTable, "豆図",
                                                Mod_DBIO::gAdoCon, 0),
                  0);
    }
    QByteArray storedSketch()
    {
        QByteArray bytes;
        Mod_Mamezu::readSheetSketch(sheetSysId(), headTable, "豆図", Mod_DBIO::gAdoCon, 0, bytes);
        return bytes;
    }
    // LINE entities of the bytes, as python3-ezdxf reads them.
    int ezdxfLines(const QByteArray& bytes, bool redOnly = false)
    {
        const QString file = QString::fromStdString((home / "check.dxf").string());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QStringList args{"-c", kCountLines, file};
        if (redOnly)
            args << "red";
        const auto r = runTool("/usr/bin/python3", args);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        return QString::fromUtf8(r.out).trimmed().toInt();
    }
    // The editor's drawing surface as shown, after the window system's
    // events of the showing (the paint among them).
    static QImage shownSurface(sketch::frmEditMamezu& editor)
    {
        QApplication::processEvents();
        QWidget* surface = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
        EXPECT_NE(surface, nullptr);
        return surface ? surface->grab().toImage() : QImage();
    }
    QLabel* sketchBox()
    {
        QWidget* form = programtest::shownForm(*window);
        return form ? form->findChild<QLabel*>("picMame") : nullptr;
    }
    static int darkPixels(const QImage& img, QRect r = {})
    {
        if (r.isNull())
            r = img.rect();
        r = r.intersected(img.rect());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += QColor(img.pixel(x, y)).lightness() < 160;
        return n;
    }
    // Page 1 of the sheet's PDF at 96 dpi (or dpi), and the sketch's
    // rectangle on it at 96 dpi.
    QImage printedPage(const std::string& key, const std::string& name, QRect& sketchRect, int dpi = 96)
    {
        const mod_ReportTree::ReportNodeInfo info =
            mod_ReportTree::gfCreateSheetObject(Mod_SelectObject::soNewReport, key);
        auto* report = dynamic_cast<report::ActiveReport*>(Mod_SelectObject::gCurReport.get());
        EXPECT_NE(report, nullptr);
        if (!report)
            return {};
        Mod_Reports::gPdfFilePath = (home / name).string();
        EXPECT_EQ(Mod_SelectObject::gCurReport->gfReportOutput(2, info.管理番号, info.ページ番号, info.様式枝番号), 0);
        const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
        EXPECT_EQ(runTool("qpdf", {"--check", pdf}).exitCode, 0);
        const QString text = QString::fromUtf8(runTool("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}).out);
        EXPECT_TRUE(text.contains(pageText)) << text.toStdString();
        const QString png = QString::fromStdString((home / name).string());
        runTool("pdftoppm", {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-png", "-singlefile", pdf, png});
        // The page header's sketch field of the sheet, in pixels at 96 dpi.
        const double left = 165 + report->PageSettings.LeftMargin;
        const double top = 3495 + report->PageSettings.TopMargin;
        sketchRect = QRect(int(left / 15) + 2, int(top / 15) + 2, 4380 / 15 - 4, 3000 / 15 - 4);
        Mod_SelectObject::gCurReport.reset();
        return QImage(png + ".png");
    }
    // Waits until the stand-in CAD program has ended and its file is stored
    // back, as coming back to the main window finds it.
    void waitForCadToEnd()
    {
        QElapsedTimer t;
        t.start();
        while (Mod_LaunchApp::launchedCount() > 0 && t.elapsed() < 20000) {
            QThread::msleep(100);
            Mod_LaunchApp::onMainWindowActivated();
        }
        EXPECT_EQ(Mod_LaunchApp::launchedCount(), 0) << "the stand-in CAD program did not end";
    }
    std::string workFile()
    {
        return (prog / "DATA" / (std::to_string(sheetSysId()) + "_Y001.DXF")).string();
    }
    void waitForSaved()
    {
        QElapsedTimer t;
        t.start();
        const QString marker = QString::fromStdString(workFile() + ".saved");
        while (!QFile::exists(marker) && t.elapsed() < 20000)
            QThread::msleep(100);
        QFile f(marker);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the stand-in CAD program did not save";
        stayingPid = f.readAll().trimmed().toInt();
    }

    // The built-in editor installed, a new structure sheet shown: its
    // sketch box.
    QLabel* openStructureSheet()
    {
        sketch::installSketchEditor();
        const std::string key = makeStructureJob();
        EXPECT_FALSE(key.empty());
        if (key.empty())
            return nullptr;
        programtest::clickNode(*window, key);
        QLabel* box = sketchBox();
        EXPECT_NE(box, nullptr);
        return box;
    }
    // A new road job with its first structure sheet (A150); its node key.
    std::string makeStructureJob()
    {
        headTable = "T各種構造物_HEAD";
        pageText = QStringLiteral("基準高");
        std::set<std::string> chosen;
        programtest::runNewJobWizard(
            *window, prompter, QStringLiteral("道路事業"), QStringLiteral("構造物工事"),
            [n = 0](const std::string& key) mutable { return key.rfind("A150", 0) == 0 && n++ == 0; }, chosen);
        EXPECT_EQ(chosen.size(), 1u);
        return chosen.empty() ? std::string() : *chosen.begin();
    }

    // The sheet's head table and a text its page shows.
    std::string headTable = "T表土_管理_HEAD";
    QString pageText = QStringLiteral("表土厚");
    fs::path home, prog;
    std::string fakeCad;
    pid_t stayingPid = 0;
    long sysId = 0;
    QPointer<frmMain> window;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope prompterScope{prompter};
};

} // namespace

TEST_F(SketchProgram, NewSheetShowsAndPrintsItsMasterSketch)
{
    const std::string key = makeSheetJob();
    ASSERT_FALSE(key.empty());
    const QByteArray stored = storedSketch();
    ASSERT_FALSE(stored.isEmpty()) << "the sheet got no copy of its master";
    EXPECT_EQ(query("SELECT COUNT(*) FROM MT豆図 WHERE 豆図番号 = 'Y001' AND " + Mod_Mamezu::mfGetMamezuFieldName() +
                    " = (SELECT 豆図 FROM T表土_管理_HEAD)"),
              "1");
    EXPECT_GT(ezdxfLines(stored) + 1, 0);

    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    EXPECT_GT(darkPixels(box->pixmap().toImage()), 100) << "the form shows the sketch";

    QRect rect;
    const QImage page = printedPage(key, "with", rect);
    ASSERT_FALSE(page.isNull());
    Mod_DBIO::gfExecuteSQL("UPDATE T表土_管理_HEAD SET 豆図 = NULL", Mod_DBIO::gAdoCon);
    QRect same;
    const QImage bare = printedPage(key, "without", same);
    EXPECT_GT(darkPixels(page, rect), darkPixels(bare, rect) + 100) << "the page shows the sketch in its box";
    // Outside the box the pages agree.
    QImage a = page, b = bare;
    for (QImage* img : {&a, &b}) {
        QPainter p(img);
        p.fillRect(rect.adjusted(-3, -3, 3, 3), Qt::white);
    }
    EXPECT_EQ(darkPixels(a), darkPixels(b));
}

TEST_F(SketchProgram, ExternalCadEditWithinTheSecondIsStoredBack)
{
    const std::string key = makeSheetJob();
    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    const QImage before = box->pixmap().toImage();
    const int lines = ezdxfLines(storedSketch());

    Mod_Main::gLinkCadType = 1;
    Mod_Main::gCadExePath = fakeCad;
    QTest::mouseDClick(box, Qt::LeftButton);
    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "1");
    waitForCadToEnd();

    EXPECT_EQ(ezdxfLines(storedSketch()), lines + 1) << "the added line is in the data file";
    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
    box = sketchBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->pixmap().toImage(), before) << "the form shows the edit";
    QRect rect;
    const QImage page = printedPage(key, "edited", rect);
    EXPECT_GT(darkPixels(page, rect), 100);
}

TEST_F(SketchProgram, ProgramKeptRunningKeepsRowAndFile)
{
    const std::string key = makeSheetJob();
    programtest::clickNode(*window, key);
    const int lines = ezdxfLines(storedSketch());
    Mod_Main::gLinkCadType = 1;
    Mod_Main::gCadExePath = fakeCad;
    setenv("FAKE_CAD_STAY", "1", 1);
    QTest::mouseDClick(sketchBox(), Qt::LeftButton);
    waitForSaved();
    // Leaving the sheet asks to end the program; the user keeps it.
    prompter.answer(forms::vbNo);
    Mod_LaunchApp::gsCloseLaunchedApps();
    EXPECT_EQ(ezdxfLines(storedSketch()), lines + 1);
    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "1");
    EXPECT_TRUE(fs::exists(workFile()));
}

// The session is a process of its own, killed by its PID after the
// stand-in saved; the next start stores the edit and removes the row.
TEST_F(SketchProgram, EditOfAKilledSessionIsStoredAtTheNextStart)
{
    const std::string key = makeSheetJob();
    sheetSysId();
    const int lines = ezdxfLines(storedSketch());
    stop();

    QProcess session;
    session.setProgram(QStringLiteral(VELKAN_SKETCH_SESSION));
    session.setArguments({QString::fromStdString(prog.string()), QString::number(sysId),
                          QString::fromStdString(fakeCad)});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKE_CAD_STAY", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    session.setProcessEnvironment(env);
    session.start();
    ASSERT_TRUE(session.waitForStarted());
    waitForSaved();
    ::kill(pid_t(session.processId()), SIGKILL);
    session.waitForFinished();

    start();
    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
    EXPECT_EQ(ezdxfLines(storedSketch()), lines + 1);
}

namespace {

// A left-button drag on the drawing surface, as the window system delivers it.
void dragOn(QWidget* surface, QPoint a, QPoint b)
{
    const auto mouse = [surface](QEvent::Type type, Qt::MouseButtons held, QPoint p) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent ev(type, QPointF(p), QPointF(surface->mapToGlobal(p)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &ev);
    };
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, a);
    mouse(QEvent::MouseMove, Qt::LeftButton, b);
    mouse(QEvent::MouseButtonRelease, Qt::NoButton, b);
    mouse(QEvent::MouseMove, Qt::NoButton, b);
}

// The editor's 直線 button clicked, `then` run (a band's pick), and a line
// dragged across the drawing from a quarter in to `to` (fractions of the
// surface).
void drawALine(sketch::frmEditMamezu& editor, QPointF to, const std::function<void()>& then = {})
{
    QApplication::processEvents();
    const long id = editor.item(QStringLiteral("mnuMakeLine"))->property("velkanMenuCommandId").toLongLong();
    auto* lineButton = editor.UCMENUBOX()->findChild<QToolButton*>(QStringLiteral("KEY%1").arg(id));
    ASSERT_NE(lineButton, nullptr);
    lineButton->click();
    if (then)
        then();
    QWidget* surface = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
    dragOn(surface, QPoint(surface->width() / 4, surface->height() / 4),
           QPoint(int(surface->width() * to.x()), int(surface->height() * to.y())));
}

int redPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c(img.pixel(x, y));
            n += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

} // namespace

// The built-in editor as a user meets it: the structure sheet's sketch box
// double-clicked, the 直線 button, red picked on the line-colour band, a
// line dragged, 終了; the sheet's column holds the red line, and the form
// and the printed page show it.
TEST_F(SketchProgram, BuiltInEditorDrawsARedLineStoredIntoTheSheet)
{
    sketch::installSketchEditor();
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    // The data file with the new job, for trying the editor by hand.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        QFile::copy(QString::fromStdString((prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb").string()),
                    QString::fromLocal8Bit(shots) + QStringLiteral("/A150-job.mdb"));
    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    const int redBefore = redPixels(box->pixmap().toImage());
    EXPECT_EQ(ezdxfLines(storedSketch(), true), 0);

    bool opened = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        if (d.objectName() == QLatin1String("FrmColor2")) {
            QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("picColor_8")), Qt::LeftButton);
            d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            return;
        }
        ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
        opened = true;
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        drawALine(editor, QPointF(0.75, 0.75), [&] {
            editor.UCMENUBOX()->findChild<QPushButton*>(QStringLiteral("cmdLineColor"))->click();
        });
        // A picture of the editor as the user meets it, for review.
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            editor.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmEditMamezu.png"));
        editor.item(QStringLiteral("mnuFileExit"))->trigger();
    });
    QTest::mouseDClick(box, Qt::LeftButton);
    sketch::sketchEditor().setBuiltInEditor({});
    ASSERT_TRUE(opened) << "the double click opened no editor";

    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
    EXPECT_EQ(ezdxfLines(storedSketch(), true), 1) << "the red line is in T各種構造物_HEAD.豆図";
    box = sketchBox();
    ASSERT_NE(box, nullptr);
    EXPECT_GT(redPixels(box->pixmap().toImage()), redBefore + 20) << "the form shows the red line";
    QRect rect;
    const QImage page = printedPage(key, "edited", rect);
    EXPECT_GT(redPixels(page), 20) << "the page shows the red line";
}

// A sheet's sketch received from another CAD program (release 2000, as
// DXF選択 stores it) opened from the sheet with a double click, one line
// drawn, closed with 終了 and the question before its file is written
// answered Yes: the sheet's stored sketch still holds, entity by entity as
// python3-ezdxf reads both, every figure in its colour and line type, each
// line of the multi-line text, the attributes and the dimensions' texts as
// the file gave them; the sheet's box shows the line drawn.
TEST_F(SketchProgram, AForeignSketchKeepsWhatItHoldsThroughAnEdit)
{
    sketch::installSketchEditor();
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    const QString script = QStringLiteral(VELKAN_TEST_DATA "/../sketch/editor/tests/foreign_drawing.py");
    const QString original = QString::fromStdString((home / "original.dxf").string());
    const auto python = [&](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + args);
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    ASSERT_EQ(python({QStringLiteral("make"), original, QStringLiteral("R2000")}), QStringLiteral("ok\n"));
    QFile source(original);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    storeSketchFile("foreign.dxf", source.readAll());
    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    prompter.answer(forms::vbOK);  // the load's notice of what it read simplified
    prompter.answer(forms::vbYes); // stored, knowing what it cannot keep
    bool opened = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
        opened = true;
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        drawALine(editor, QPointF(0.75, 0.25));
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            editor.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/foreign-editor.png"));
        editor.item(QStringLiteral("mnuFileExit"))->trigger();
    });
    QTest::mouseDClick(box, Qt::LeftButton);
    sketch::sketchEditor().setBuiltInEditor({});
    ASSERT_TRUE(opened) << "the double click opened no editor";
    ASSERT_GE(prompter.questions().size(), 2u);
    EXPECT_NE(prompter.questions().back().text.find("保存すると、次のものは失われるか形が変わります"), std::string::npos)
        << prompter.questions().back().text;

    const QString stored = QString::fromStdString((home / "stored.dxf").string());
    QFile out(stored);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(storedSketch());
    out.close();
    EXPECT_EQ(python({QStringLiteral("compare"), original, stored}).toStdString(), "compared 25\n");
    EXPECT_GT(storedSketch().size(), 0);
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        sketchBox()->pixmap().toImage().save(QString::fromLocal8Bit(shots) + QStringLiteral("/foreign-box.png"));
}

// A sheet's sketch received from another CAD program (as DXF選択 stores
// it, the file as it stands) shows in the sheet's box and on its printed
// page as the editor shows it, before any edit: its multi-line text, the
// insert's circle and its shown attribute. Beside it the same frame alone,
// drawn in a box of the same place and size and on the same page.
TEST_F(SketchProgram, AForeignSketchShowsItsTextsAndInsertsBeforeAnEdit)
{
    sketch::installSketchEditor();
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    const QString script = QStringLiteral(VELKAN_TEST_DATA "/../sketch/editor/tests/foreign_drawing.py");
    const auto drawing = [&](const char* kind) {
        const QString file = QString::fromStdString((home / (std::string(kind) + ".dxf")).string());
        const auto r = runTool("/usr/bin/python3", {script, QStringLiteral("texts"), file, QString::fromLatin1(kind)});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray with = drawing("with"), without = drawing("without");
    ASSERT_FALSE(with.isEmpty());
    ASSERT_FALSE(without.isEmpty());

    QRect rect;
    ASSERT_NO_FATAL_FAILURE(storeSketchFile("without.dxf", without));
    const QImage bare = printedPage(key, "frame", rect);
    ASSERT_NO_FATAL_FAILURE(storeSketchFile("with.dxf", with));
    const QImage page = printedPage(key, "texts", rect);
    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    const QImage shown = box->pixmap().toImage();
    QLabel frame(box->parentWidget());
    frame.setGeometry(box->geometry());
    Mod_DxfReader::gfDrawDxfBytes(frame, without);
    const int framePixels = darkPixels(frame.pixmap().toImage());
    EXPECT_GT(framePixels, 100) << "the frame is drawn";
    EXPECT_GT(darkPixels(shown), framePixels + 300) << "the box shows the texts and the insert's circle";
    // The pages differ in the sketch alone.
    EXPECT_GT(darkPixels(page), darkPixels(bare) + 150) << "the page shows them too";
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty()) {
        shown.save(QString::fromLocal8Bit(shots) + QStringLiteral("/foreign-texts-box.png"));
        page.save(QString::fromLocal8Bit(shots) + QStringLiteral("/foreign-texts-page.png"));
    }
    sketch::sketchEditor().setBuiltInEditor({});
}

namespace {

// Counts the times a file of the folder is saved (every save of the settings
// layer puts a whole new file in place: a rename, or a new file), while it
// lives.
class RenameCounter
{
public:
    RenameCounter(const std::string& folder, std::string name) : m_name(std::move(name))
    {
        m_fd = inotify_init1(IN_NONBLOCK);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO | IN_CREATE);
    }
    ~RenameCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int count()
    {
        alignas(inotify_event) char buf[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if ((e->mask & (IN_MOVED_TO | IN_CREATE)) && e->len && m_name == e->name)
                    ++m_count;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return m_count;
    }

private:
    std::string m_name;
    int m_fd = -1;
    int m_count = 0;
};

} // namespace

// The built-in editor opens quickly the first time in the program (CTest
// runs each test in a process of its own): from the double click on the
// structure sheet's sketch box to the window shown with its drawing
// painted. The bound holds the opening's own processor time, about twice
// what it took on a machine busy with other builds and tests, far below
// the 6.2 s the first opening once took; the time on the clock is printed
// beside it, and a second opening's after it. At every opening the 図形
// band shows its 後色 label and button, and each close writes the band
// layout file once: from the second opening the band lost them, and a close
// rewrote the file some eighty times. The drawing's attribute defaults are
// written at a close with one writing of the user's settings file, none when
// they stand as stored: each of the nineteen values was a writing of its own
// that waited for the disk, a tenth of a large sketch's closing after an edit.
TEST_F(SketchProgram, BuiltInEditorOpensQuicklyTheFirstTime)
{
    sketch::installSketchEditor();
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    programtest::clickNode(*window, key);
    const std::string folder = settings::folders().user;
    QDir().mkpath(QString::fromStdString(folder));
    for (const char* opening : {"first", "second"}) {
        SCOPED_TRACE(opening);
        QLabel* box = sketchBox();
        ASSERT_NE(box, nullptr);
        RenameCounter writes(folder, "QXCAD_COOLBAR.INI");
        const QFileInfo hive(QString::fromStdString(settings::hiveFile(settings::Hive::CurrentUser)));
        QDir().mkpath(hive.absolutePath());
        RenameCounter settingsWrites(hive.absolutePath().toStdString(), hive.fileName().toStdString());
        QElapsedTimer clock;
        double cpuStart = 0;
        qint64 ms = -1;
        long cpuMs = -1;
        int ink = 0;
        forms::ModalDriverScope driver([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
            auto& editor = static_cast<sketch::frmEditMamezu&>(d);
            const QImage shown = shownSurface(editor);
            ms = clock.elapsed();
            cpuMs = std::lround((formstest::threadSeconds() - cpuStart) * 1000);
            EXPECT_TRUE(editor.isVisible());
            ink = darkPixels(shown);
            menubar::UCMENUBOX* bands = editor.UCMENUBOX();
            for (const char* name : {"lblBackColor", "cmdBackColor"}) {
                auto* w = bands->findChild<QWidget*>(QString::fromLatin1(name));
                ASSERT_NE(w, nullptr) << name;
                EXPECT_TRUE(w->isVisible()) << name << " is hidden";
                // Within the bands as they stand, not cut off by them.
                const QRect on(w->mapTo(bands, QPoint(0, 0)), w->size());
                EXPECT_TRUE(bands->rect().contains(on)) << name << " lies outside the bands";
            }
            editor.item(QStringLiteral("mnuFileExit"))->trigger();
        });
        clock.start();
        cpuStart = formstest::threadSeconds();
        QTest::mouseDClick(box, Qt::LeftButton);
        ASSERT_GE(ms, 0) << "the double click opened no editor";
        std::cout << "[ open ] " << opening << ": " << ms << " ms, " << cpuMs << " ms of the processor" << std::endl;
        EXPECT_GT(ink, 1000) << opening << ": the drawing is painted";
        EXPECT_LT(cpuMs, 500) << opening;
        EXPECT_EQ(writes.count(), 1) << "writes of the band layout file at the close";
        EXPECT_LE(settingsWrites.count(), 1) << "writes of the user's settings file at the close";
    }
    sketch::sketchEditor().setBuiltInEditor({});
}

// A stored sketch of 100,000 figures opens again in one session as quickly
// as the first time: from the double click on the structure sheet's sketch
// box to the editor's drawing painted. Later openings were once measured at
// twice the first. The bound is generous (half as long again, and a little more) so
// that a machine busy with other builds and tests does not fail it.
TEST_F(SketchProgram, ALargeSketchOpensAgainAsQuicklyAsTheFirstTime)
{
    sketch::installSketchEditor();
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    ASSERT_NO_FATAL_FAILURE(
        storeSketchFile("large.dxf", QByteArray::fromStdString(cadfiles::testing::largeSketchDxf())));
    programtest::clickNode(*window, key);
    qint64 ms[2] = {-1, -1};
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "first" : "second");
        QLabel* box = sketchBox();
        ASSERT_NE(box, nullptr);
        QElapsedTimer clock;
        int ink = 0;
        forms::ModalDriverScope driver([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
            auto& editor = static_cast<sketch::frmEditMamezu&>(d);
            const QImage shown = shownSurface(editor);
            ms[opening] = clock.elapsed();
            ink = darkPixels(shown);
            editor.item(QStringLiteral("mnuFileExit"))->trigger();
        });
        clock.start();
        QTest::mouseDClick(box, Qt::LeftButton);
        ASSERT_GE(ms[opening], 0) << "the double click opened no editor";
        EXPECT_GT(ink, 1000) << "the drawing is painted";
    }
    std::cout << "[ open ] 100,000 figures: first " << ms[0] << " ms, second " << ms[1] << " ms" << std::endl;
    EXPECT_LE(ms[1], ms[0] * 3 / 2 + 250) << "the second opening against the first";
    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
}

// 終了 with no edit stores nothing and draws the sheet's sketch box no
// further: no statement writes the sheet's stored sketch (a trigger of the
// test counts every one, the same bytes written again too), the working
// file is not written again at the next opening (no new file put in its
// place, its state unchanged), the box keeps its picture, and the editing
// registration is gone.
TEST_F(SketchProgram, ClosingWithoutAnEditStoresAndRedrawsNothing)
{
    QLabel* box = openStructureSheet();
    ASSERT_NE(box, nullptr);
    const QByteArray stored = storedSketch();
    ASSERT_FALSE(stored.isEmpty());
    const std::string count = "CREATE TEMP TABLE sketch_writes (n INTEGER); INSERT INTO sketch_writes VALUES (0); "
                              "CREATE TEMP TRIGGER sketch_written AFTER UPDATE OF 豆図 ON main." +
                              headTable + " BEGIN UPDATE sketch_writes SET n = n + 1; END;";
    ASSERT_EQ(sqlite3_exec(Mod_DBIO::gAdoCon->handle(), count.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(Mod_DBIO::gAdoCon->handle());
    // The trigger counts: a store of the same bytes is a write.
    storeSketchFile("same.dxf", stored);
    ASSERT_EQ(query("SELECT n FROM sketch_writes"), "1");
    const std::string workName = Mod_Mamezu::gfMakeMamezuFileName(
        sheetSysId(), query("SELECT 豆図番号 FROM " + headTable + " WHERE 管理番号 = " + std::to_string(sheetSysId())));
    const std::string workFile = Mod_Main::gDataPath + "/" + workName;
    files::FileState handedOut;
    for (const char* opening : {"first", "second"}) {
        SCOPED_TRACE(opening);
        const qint64 picture = box->pixmap().cacheKey();
        RenameCounter placed(Mod_Main::gDataPath, workName);
        bool opened = false;
        forms::ModalDriverScope driver([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
            opened = true;
            if (handedOut.exists)
                EXPECT_EQ(files::fileState(workFile), handedOut) << "the working file was written again";
            handedOut = files::fileState(workFile);
            static_cast<sketch::frmEditMamezu&>(d).item(QStringLiteral("mnuFileExit"))->trigger();
        });
        QTest::mouseDClick(box, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(opened);
        EXPECT_EQ(sketchBox(), box) << "the form stays as it was";
        EXPECT_EQ(box->pixmap().cacheKey(), picture) << "the sketch box is not drawn again";
        EXPECT_EQ(query("SELECT n FROM sketch_writes"), "1") << "the stored sketch was written";
        EXPECT_EQ(storedSketch(), stored);
        EXPECT_EQ(files::fileState(workFile), handedOut) << "the working file was written at the close";
        if (handedOut.exists && std::string(opening) == "second")
            EXPECT_EQ(placed.count(), 0) << "a new working file was put in place";
        EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
    }
    ASSERT_TRUE(handedOut.exists);
    sketch::sketchEditor().setBuiltInEditor({});
}

// 名前を付けて保存 writes a copy: the editor stays on the sheet's sketch, so a
// line drawn after it goes into the sheet's stored sketch at 終了, and the
// copy keeps what the drawing held when it was saved.
TEST_F(SketchProgram, SaveAsWritesACopyAndTheSheetKeepsTheEdits)
{
    QLabel* box = openStructureSheet();
    ASSERT_NE(box, nullptr);
    const int before = ezdxfLines(storedSketch());
    const QString copy = QString::fromStdString((home / "copy.QXC").string());

    bool opened = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
        opened = true;
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        QApplication::processEvents();
        prompter.answerPath(copy.toStdString());
        editor.item(QStringLiteral("mnuFileSaveAs"))->trigger();
        EXPECT_TRUE(QFile::exists(copy)) << "名前を付けて保存 wrote the copy";
        editor.item(QStringLiteral("mnuMakeLine"))->trigger();
        QWidget* surface = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
        dragOn(surface, QPoint(surface->width() / 4, surface->height() / 2),
               QPoint(surface->width() * 3 / 4, surface->height() / 2));
        editor.item(QStringLiteral("mnuFileExit"))->trigger();
    });
    QTest::mouseDClick(box, Qt::LeftButton);
    sketch::sketchEditor().setBuiltInEditor({});
    ASSERT_TRUE(opened) << "the double click opened no editor";
    EXPECT_EQ(ezdxfLines(storedSketch()), before + 1) << "the line drawn after the save-as is in the sheet";
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.isEmpty()) << "the copy holds the drawing";
    EXPECT_FALSE(bytes.contains("SECTION")) << "the copy is a drawing file, not the sketch's DXF";
}

// A road-bed layer's box draws its stored sketch even when a working file of
// its name lies in the data folder without an editor holding it (left by a
// crash or copied in): the form used to draw that file instead.
TEST_F(SketchProgram, RoadBedLayerDrawsItsStoredSketchNotALeftWorkingFile)
{
    std::set<std::string> chosen;
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("路盤事業"), QStringLiteral("路盤工事"),
        [](const std::string& key) { return key == "A390-003"; }, chosen);
    ASSERT_EQ(chosen.size(), 1u);
    programtest::clickNode(*window, "A390-003");
    ASSERT_NE(sketchBox(), nullptr);
    const QImage stored = sketchBox()->pixmap().toImage();
    EXPECT_GT(darkPixels(stored), 100) << "the layer shows its master's copy";

    programtest::clickNode(*window, "A000");
    const std::string layer =
        query("SELECT 管理番号 FROM Tレポートツリー WHERE TREE_KEY = 'A390-003'");
    const fs::path left = prog / "DATA" / (layer + "_X393.DXF");
    {
        QFile f(QString::fromStdString(left.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n"
                "0\nENDSEC\n0\nEOF\n");
    }
    programtest::clickNode(*window, "A390-003");
    ASSERT_NE(sketchBox(), nullptr);
    EXPECT_EQ(sketchBox()->pixmap().toImage(), stored);
}

namespace {

// A sketch of three long horizontal lines: a red dashed one, a green dotted
// one and a blue dash-dot one, and a magenta dashed circle between the first
// two, as the editor writes them.
const char kStyledLines[] = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                            "  0\r\nLINE\r\n  8\r\n0\r\n  6\r\nDASHED\r\n 62\r\n1\r\n"
                            " 10\r\n0\r\n 20\r\n120\r\n 11\r\n250\r\n 21\r\n120\r\n"
                            "  0\r\nLINE\r\n  8\r\n0\r\n  6\r\nDOT\r\n 62\r\n3\r\n"
                            " 10\r\n0\r\n 20\r\n70\r\n 11\r\n250\r\n 21\r\n70\r\n"
                            "  0\r\nLINE\r\n  8\r\n0\r\n  6\r\nDASHDOT\r\n 62\r\n5\r\n"
                            " 10\r\n0\r\n 20\r\n20\r\n 11\r\n250\r\n 21\r\n20\r\n"
                            "  0\r\nCIRCLE\r\n  8\r\n0\r\n  6\r\nDASHED\r\n 62\r\n6\r\n"
                            " 10\r\n60\r\n 20\r\n95\r\n 40\r\n20\r\n"
                            "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// Gaps along the line of one colour: the row holding most of its pixels is
// followed from its first to its last pixel of that colour, and every run of
// other pixels counts once. A solid line has none.
int gapsAlong(const QImage& img, const std::function<bool(QColor)>& ofLine)
{
    int bestRow = -1, best = 0;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += ofLine(QColor(img.pixel(x, y)));
        if (n > best) {
            best = n;
            bestRow = y;
        }
    }
    if (bestRow < 0)
        return -1;
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        if (ofLine(QColor(img.pixel(x, bestRow)))) {
            if (first < 0)
                first = x;
            last = x;
        }
    int gaps = 0;
    bool inGap = false;
    for (int x = first; x <= last; ++x) {
        // A pixel counts as a gap only when the rows beside it show no line
        // either (a line may straddle two rows).
        bool on = false;
        for (int dy = -1; dy <= 1; ++dy) {
            const int y = bestRow + dy;
            on = on || (y >= 0 && y < img.height() && ofLine(QColor(img.pixel(x, y))));
        }
        if (!on && !inGap)
            ++gaps;
        inGap = !on;
    }
    return gaps;
}

// The dashes and gaps round a circle of one colour, in samples of half a
// degree along it, by its centre and radius. Samples outside the picture
// belong to no run; a run counts only when the other kind bounds it on both
// sides.
struct CircleRuns
{
    std::vector<int> dashes, gaps;
};

CircleRuns runsAround(const QImage& img, const std::function<bool(QColor)>& ofCircle, QPointF c, double r,
                      double across = 2)
{
    constexpr int n = 720;
    std::vector<int> state(n, -1); // -1 outside, 0 gap, 1 dash
    for (int i = 0; i < n; ++i) {
        // Looked for across the line only (`across` pixels in and out), so a
        // gap of one pixel along it still counts.
        const double a = i * M_PI / 360;
        for (double d = -across; d <= across && state[i] != 1; d += 0.5) {
            const int x = int(std::lround(c.x() + (r + d) * std::cos(a)));
            const int y = int(std::lround(c.y() + (r + d) * std::sin(a)));
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
                state[i] = ofCircle(QColor(img.pixel(x, y))) ? 1 : 0;
        }
    }
    CircleRuns runs;
    // Start just after a change, so every run is seen whole.
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i)
        if (state[i] >= 0 && state[(i + n - 1) % n] >= 0 && state[i] != state[(i + n - 1) % n])
            first = i;
    if (first < 0)
        return runs;
    int length = 0;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n, next = (i + 1) % n;
        if (state[i] < 0) {
            length = -n; // this run touches the picture's edge
            continue;
        }
        ++length;
        if (state[next] != state[i]) {
            if (length > 0 && state[next] >= 0)
                (state[i] ? runs.dashes : runs.gaps).push_back(length);
            length = 0;
        }
    }
    return runs;
}

// Gaps round a whole circle of one colour, its centre and radius taken from
// the box of its pixels; -1 when there is no such circle. A solid one has none.
int gapsAround(const QImage& img, const std::function<bool(QColor)>& ofCircle)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (ofCircle(QColor(img.pixel(x, y))))
                box |= QRect(x, y, 1, 1);
    if (box.width() < 20)
        return -1;
    return int(runsAround(img, ofCircle, QRectF(box).center(), (box.width() + box.height()) / 4.0).gaps.size());
}

bool magentaish(QColor c) { return c.red() > 150 && c.blue() > 150 && c.green() < 110; }
bool reddish(QColor c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; }
bool greenish(QColor c) { return c.green() > 120 && c.red() < 110 && c.blue() < 110; }
bool bluish(QColor c) { return c.blue() > 120 && c.red() < 110 && c.green() < 110; }

} // namespace

// One line type looks the same wherever the sketch is shown: the sheet's
// sketch box, the built-in editor and the sheet's PDF page show the gaps of
// a dashed, a dotted and a dash-dot line and of a dashed circle.
TEST_F(SketchProgram, StyledLinesShowTheirGapsInTheBoxTheEditorAndThePdf)
{
    sketch::installSketchEditor();
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    ASSERT_NO_FATAL_FAILURE(storeSketchFile("lines.dxf", kStyledLines));
    struct Line
    {
        const char* name;
        bool (*colour)(QColor);
    };
    const Line lines[] = {{"dashed", reddish}, {"dotted", greenish}, {"dash-dot", bluish}};
    const auto expectGaps = [&](const QImage& img, const char* where) {
        ASSERT_FALSE(img.isNull()) << where;
        for (const Line& l : lines)
            EXPECT_GE(gapsAlong(img, l.colour), 8) << l.name << " line in the " << where;
        EXPECT_GE(gapsAround(img, magentaish), 8) << "dashed circle in the " << where;
    };

    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        box->pixmap().save(QString::fromLocal8Bit(shots) + QStringLiteral("/styled-lines-box.png"));
    expectGaps(box->pixmap().toImage(), "sketch box");

    bool opened = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
        opened = true;
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        QApplication::processEvents();
        QWidget* surface = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
        const QImage shown = surface->grab().toImage();
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            shown.save(QString::fromLocal8Bit(shots) + QStringLiteral("/styled-lines-editor.png"));
        expectGaps(shown, "editor");
        // Zoomed in by the wheel on the circle, its dashes are longer than
        // the chords it is drawn with: they still show.
        QRect circle;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (magentaish(QColor(shown.pixel(x, y))))
                    circle |= QRect(x, y, 1, 1);
        ASSERT_FALSE(circle.isEmpty());
        const QPoint at = circle.center();
        const double radius = (circle.width() + circle.height()) / 4.0;
        QWheelEvent wheel(QPointF(at), QPointF(surface->mapToGlobal(at)), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(surface, &wheel);
        const QImage zoomed = surface->grab().toImage();
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            zoomed.save(QString::fromLocal8Bit(shots) + QStringLiteral("/styled-circle-zoomed.png"));
        // Four times as large about its centre: one dash pattern all round,
        // every dash of one length.
        // Its top is cut off: the centre and radius come from its left,
        // right and bottom.
        QRect big;
        for (int y = 0; y < zoomed.height(); ++y)
            for (int x = 0; x < zoomed.width(); ++x)
                if (magentaish(QColor(zoomed.pixel(x, y))))
                    big |= QRect(x, y, 1, 1);
        ASSERT_GT(big.width(), radius * 6) << "the wheel zoomed in";
        const double r4 = big.width() / 2.0;
        const CircleRuns runs =
            runsAround(zoomed, magentaish, QPointF(big.left() + r4, big.bottom() - r4), r4 - 1, 3);
        ASSERT_GE(runs.gaps.size(), 8u) << "dashed circle in the editor, zoomed in";
        ASSERT_FALSE(runs.dashes.empty());
        const auto [shortest, longest] = std::minmax_element(runs.dashes.begin(), runs.dashes.end());
        EXPECT_LE(*longest, *shortest * 3 / 2 + 2) << "the dashes differ in length";
        editor.item(QStringLiteral("mnuFileExit"))->trigger();
    });
    QTest::mouseDClick(box, Qt::LeftButton);
    sketch::sketchEditor().setBuiltInEditor({});
    ASSERT_TRUE(opened) << "the double click opened no editor";

    QRect rect; // the page's only colours are the sketch's
    const QImage page = printedPage(key, "styled", rect, 150);
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        page.save(QString::fromLocal8Bit(shots) + QStringLiteral("/styled-lines-page.png"));
    expectGaps(page, "PDF page");
}

namespace {

// A red ellipse standing on its major axis (100 high, 50 wide) and, beside
// it, the upper half of a blue lying one (100 wide, 25 high): ellipses of
// another CAD program, as a sketch file may hold them.
const char kEllipses[] = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                         "  0\r\nELLIPSE\r\n  8\r\n0\r\n 62\r\n1\r\n"
                         " 10\r\n60\r\n 20\r\n60\r\n 11\r\n0\r\n 21\r\n50\r\n 40\r\n0.5\r\n"
                         " 41\r\n0\r\n 42\r\n6.283185307179586\r\n"
                         "  0\r\nELLIPSE\r\n  8\r\n0\r\n 62\r\n5\r\n"
                         " 10\r\n200\r\n 20\r\n60\r\n 11\r\n50\r\n 21\r\n0\r\n 40\r\n0.5\r\n"
                         " 41\r\n0\r\n 42\r\n3.141592653589793\r\n"
                         "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

QRect boundsOf(const QImage& img, bool (*ofColour)(QColor))
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (ofColour(QColor(img.pixel(x, y))))
                r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

// The sheet's PDF page shows a sketch's ellipses as its sketch box does:
// standing as the file has them, and an elliptic arc only as far as it runs.
TEST_F(SketchProgram, EllipsesPrintAsTheSketchBoxShowsThem)
{
    const std::string key = makeStructureJob();
    ASSERT_FALSE(key.empty());
    ASSERT_NO_FATAL_FAILURE(storeSketchFile("ellipses.dxf", kEllipses));
    const auto expectShapes = [](const QImage& img, const char* where) {
        ASSERT_FALSE(img.isNull()) << where;
        const QRect standing = boundsOf(img, reddish), half = boundsOf(img, bluish);
        ASSERT_GT(standing.height(), 20) << where;
        ASSERT_GT(half.height(), 5) << where;
        EXPECT_NEAR(double(standing.height()) / standing.width(), 2.0, 0.2) << "standing ellipse in the " << where;
        EXPECT_NEAR(double(half.width()) / half.height(), 4.0, 0.5) << "half ellipse in the " << where;
        // The half is the upper one: its bottom at the centre of the
        // standing ellipse, which shares its centre line.
        EXPECT_NEAR(half.bottom(), standing.center().y(), 3) << where;
    };
    programtest::clickNode(*window, key);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        box->pixmap().save(QString::fromLocal8Bit(shots) + QStringLiteral("/ellipses-box.png"));
    expectShapes(box->pixmap().toImage(), "sketch box");

    QRect rect;
    const QImage page = printedPage(key, "ellipses", rect, 150);
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        page.save(QString::fromLocal8Bit(shots) + QStringLiteral("/ellipses-page.png"));
    expectShapes(page, "PDF page");
}

// A free sketch emptied by 豆図削除 is started again by a double click on its
// box, also after another sheet was shown in between: the editor opens on an
// empty working file, and a line drawn in it is stored into the sheet at
// 終了 and shown by the form. The double click did nothing (no editor, no
// message, no working file), so no sketch could be started.
TEST_F(SketchProgram, EmptiedFreeSketchIsStartedByADoubleClick)
{
    sketch::installSketchEditor();
    headTable = "T各種構造物_HEAD";
    pageText = QStringLiteral("基準高");
    std::set<std::string> chosen;
    const auto sketchNoOf = [](const std::string& key) {
        const short i = mod_ReportTree::gfFindCatalogNode(key);
        return i > 0 ? mod_ReportTree::gCatalogNodes[std::size_t(i)].豆図番号 : std::string();
    };
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("道路事業"), QStringLiteral("構造物工事"),
        [&](const std::string& key) {
            return key.rfind("A150", 0) == 0 && (sketchNoOf(key) == "Z001" || sketchNoOf(key) == "K006");
        },
        chosen);
    ASSERT_EQ(chosen.size(), 2u);
    std::string freeKey, otherKey;
    for (const std::string& key : chosen)
        (sketchNoOf(key) == "Z001" ? freeKey : otherKey) = key;
    ASSERT_FALSE(freeKey.empty());
    sysId = std::stol(query("SELECT 管理番号 FROM T各種構造物_HEAD WHERE 豆図番号 = 'Z001'"));

    programtest::clickNode(*window, freeKey);
    QWidget* form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr);
    auto* del = form->findChild<QPushButton*>(QStringLiteral("cmdMameDel"));
    ASSERT_NE(del, nullptr);
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_TRUE(storedSketch().isEmpty()) << "豆図削除 emptied the sketch";
    programtest::clickNode(*window, otherKey);
    programtest::clickNode(*window, freeKey);
    QLabel* box = sketchBox();
    ASSERT_NE(box, nullptr);

    bool opened = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
        opened = true;
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        QApplication::processEvents();
        editor.item(QStringLiteral("mnuMakeLine"))->trigger();
        QWidget* surface = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
        dragOn(surface, QPoint(surface->width() / 4, surface->height() / 4),
               QPoint(surface->width() * 3 / 4, surface->height() * 3 / 4));
        editor.item(QStringLiteral("mnuFileExit"))->trigger();
    });
    QTest::mouseDClick(box, Qt::LeftButton);
    sketch::sketchEditor().setBuiltInEditor({});
    ASSERT_TRUE(opened) << "the double click on the emptied sketch opened no editor";
    EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
    EXPECT_EQ(ezdxfLines(storedSketch()), 1) << "the line is in T各種構造物_HEAD.豆図";
    box = sketchBox();
    ASSERT_NE(box, nullptr);
    EXPECT_GT(darkPixels(box->pixmap().toImage()), 20) << "the form shows the line";
}

namespace {

// The sheet codes whose entry forms hold a sketch box, beside the structure
// sheet's, whose branches are its sketches.
const std::set<std::string> kSketchSheets = {"A230", "A240", "A360", "A370", "A380", "A390"};

// The editing registration of the sketch the editor holds: its sheet, table
// and column.
struct Registration
{
    long sysId = 0, branch = 0;
    std::string table, column;
};

} // namespace

// Every sketch sheet of a new job (the structure sheet's free sketch Z001 and
// its K001 to K010, every other sheet with a sketch box), as the job made it
// (empty, or with its master), after 豆図選択 and after 豆図削除: a double
// click on its box opens the editor without a word, a red line drawn and
// 終了 store it into the sheet, and the box and the printed page show it.
// A new job's empty sketch was told unreadable (「ファイル「…」が読み込めません。」)
// before the editor opened.
TEST_F(SketchProgram, EverySketchOfANewJobOpensWithoutAWordAndKeepsALine)
{
    sketch::installSketchEditor();
    const auto sketchNoOf = [](const std::string& key) {
        const short i = mod_ReportTree::gfFindCatalogNode(key);
        return i > 0 ? mod_ReportTree::gCatalogNodes[std::size_t(i)].豆図番号 : std::string();
    };
    const auto structureSketch = [](const std::string& no) {
        return no == "Z001" || (no.size() == 4 && no[0] == 'K' && no >= "K001" && no <= "K010");
    };
    std::set<std::string> chosen;
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("豆図事業"), QStringLiteral("豆図工事"),
        [&](const std::string& key) {
            const std::string code = key.substr(0, 4);
            return code == "A150" ? structureSketch(sketchNoOf(key)) : kSketchSheets.count(code) > 0;
        },
        chosen);
    std::set<std::string> structures, codes;
    for (const std::string& key : chosen) {

        codes.insert(key.substr(0, 4));
        if (key.rfind("A150", 0) == 0)
            structures.insert(sketchNoOf(key));
    }
    EXPECT_EQ(structures.size(), 11u) << "Z001 and K001 to K010";
    EXPECT_TRUE(structures.count("Z001"));
    for (const std::string& code : kSketchSheets)
        EXPECT_TRUE(codes.count(code)) << code << " is in the job";

    // The box double-clicked, a red line drawn, 終了.
    const auto editOnce = [&](const std::string& key, const std::string& state) {
        SCOPED_TRACE(key + " " + state);
        QLabel* box = sketchBox();
        ASSERT_NE(box, nullptr) << "no sketch box";
        const int redBefore = redPixels(box->pixmap().toImage());
        prompter.clear();
        Registration held;
        bool opened = false;
        forms::ModalDriverScope driver([&](QDialog& d) {
            if (d.objectName() == QLatin1String("FrmColor2")) {
                QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("picColor_8")), Qt::LeftButton);
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
                return;
            }
            ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
            opened = true;
            Mod_DBIO::AdoRecordset rs;
            if (Mod_DBIO::gfOpenRecordset(rs, "SELECT 管理番号, 枝番号, テーブル名称, フィールド名称 FROM T豆図情報W",
                                          Mod_DBIO::gAdoCon) == 0 &&
                rs && !rs->eof()) {
                held.sysId = std::stol(Mod_ValCheck::gfNullToStr(rs->Fields(0).Value()));
                held.branch = std::stol(Mod_ValCheck::gfNullToStr(rs->Fields(1).Value()));
                held.table = Mod_ValCheck::gfNullToStr(rs->Fields(2).Value());
                held.column = Mod_ValCheck::gfNullToStr(rs->Fields(3).Value());
            }
            auto& editor = static_cast<sketch::frmEditMamezu&>(d);
            EXPECT_TRUE(prompter.questions().empty())
                << "before the editor: " << prompter.questions().front().text;
            drawALine(editor, QPointF(0.75, 0.75), [&] {
                QTest::mouseClick(editor.UCMENUBOX()->findChild<QPushButton*>(QStringLiteral("cmdLineColor")),
                                  Qt::LeftButton);
            });
            editor.item(QStringLiteral("mnuFileExit"))->trigger();
        });
        QTest::mouseDClick(box, Qt::LeftButton);
        ASSERT_TRUE(opened) << "the double click opened no editor";
        for (const auto& q : prompter.questions())
            ADD_FAILURE() << "told: " << q.title << " | " << q.text;
        EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
        ASSERT_FALSE(held.table.empty()) << "no registration while the editor was open";
        QByteArray stored;
        Mod_Mamezu::readSheetSketch(held.sysId, held.table, held.column, Mod_DBIO::gAdoCon, held.branch, stored);
        EXPECT_EQ(ezdxfLines(stored, true), 1) << "the red line is in " << held.table << "." << held.column;
        box = sketchBox();
        ASSERT_NE(box, nullptr);
        EXPECT_GT(redPixels(box->pixmap().toImage()), redBefore + 20) << "the box shows the red line";
        const std::string name = "printed-" + std::to_string(held.sysId) + "-" + std::to_string(held.branch);
        if (programtest::outputSheetPdf(key, (home / name).string())) {
            const QString pdf = QString::fromStdString((home / name).string() + ".PDF");
            runTool("pdftoppm", {"-r", "96", "-f", "1", "-l", "1", "-png", "-singlefile", pdf,
                                 QString::fromStdString((home / name).string())});
            EXPECT_GT(redPixels(QImage(QString::fromStdString((home / name).string() + ".png"))), 20)
                << "the page shows the red line";
        }
        Mod_SelectObject::gCurReport.reset();
        prompter.clear();
    };

    // The sheet's form shown again after its page was printed (the print
    // took the form down): another sheet's node first, then its own.
    const auto showSheet = [&](const std::string& key) {
        programtest::clickNode(*window, key == *chosen.begin() ? *chosen.rbegin() : *chosen.begin());
        programtest::clickNode(*window, key);
        return programtest::shownForm(*window);
    };
    for (const std::string& key : chosen) {
        QWidget* form = showSheet(key);
        ASSERT_NE(form, nullptr) << key;
        editOnce(key, sketchNoOf(key) == "Z001" ? "empty, as the job made it" : "as the job made it");
        // A sheet's own 豆図選択 and 豆図削除, where it has them.
        form = showSheet(key);
        ASSERT_NE(form, nullptr) << key;
        auto* select = form->findChild<QPushButton*>(QStringLiteral("cmdMameSelect"));
        if (select && select->isVisibleTo(form)) {
            // Another sketch for the free one; the others take their own
            // master again where the catalogue lists it.
            std::string wanted = "K006";
            bool picked = false;
            {
                forms::ModalDriverScope driver([&](QDialog& d) {
                    if (d.objectName() != QLatin1String("frmSelectDrawing2")) {
                        d.close();
                        return;
                    }
                    auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("treTreeView"));
                    ASSERT_NE(tree, nullptr);
                    if (key.rfind("A150", 0) != 0)
                        for (QTreeWidgetItemIterator it(tree); *it; ++it)
                            if (static_cast<forms::TreeNode*>(*it)->Key() == "DRW" + sketchNoOf(key))
                                wanted = sketchNoOf(key);
                    for (QTreeWidgetItemIterator it(tree); *it; ++it)
                        if (static_cast<forms::TreeNode*>(*it)->Key() == "DRW" + wanted) {
                            tree->scrollToItem(*it);
                            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                                              tree->visualItemRect(*it).center());
                            picked = true;
                            break;
                        }
                    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
                });
                QTest::mouseClick(select, Qt::LeftButton);
            }
            EXPECT_TRUE(picked) << key << ": no " << wanted << " in the catalogue";
            editOnce(key, "after 豆図選択 of " + wanted);
        }
        form = showSheet(key);
        ASSERT_NE(form, nullptr) << key;
        auto* del = form->findChild<QPushButton*>(QStringLiteral("cmdMameDel"));
        if (del && del->isVisibleTo(form)) {
            QTest::mouseClick(del, Qt::LeftButton);
            editOnce(key, "empty after 豆図削除");
        }
    }
}

// ファイルを読込 in the sheet's editor, then leaving it: a table of what the
// user did and answered, each from the sheet as it was (its master sketch
// stored, the box showing it). A read drawing holding what the sketch cannot
// keep (a hatch) brings the question before the sheet's file is written at
// the leaving; No keeps the sheet's stored sketch and its box as they were
// before the editor opened, Yes stores the read drawing and the box shows
// it, Cancel keeps the editor open. A drawing read without such figures, and
// a line drawn, are stored at the leaving without a question. The sheet's
// file is not written on the way: a second ファイルを読込, after a first or
// after a line drawn, once saved the drawing as it stood into the sheet's
// file without a word, so No still left the first read drawing (or the
// line) in the sheet. Reached from the menu, the ファイル band's button and
// the command word typed on the drawing; left by 終了 and the close box.
TEST_F(SketchProgram, AFileReadIntoTheSketchIsStoredOnlyAsTheUserAnswers)
{
    // Two structure sheets: the other one's node clicked and then this
    // one's shows the sheet again, its box drawn from what it stores.
    sketch::installSketchEditor();
    headTable = "T各種構造物_HEAD";
    std::set<std::string> chosen;
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("読込事業"), QStringLiteral("読込工事"),
        [n = 0](const std::string& k) mutable { return k.rfind("A150", 0) == 0 && n++ < 2; }, chosen);
    ASSERT_EQ(chosen.size(), 2u);
    const std::string key = *chosen.begin(), other = *chosen.rbegin();
    const auto reopen = [&] {
        programtest::clickNode(*window, other);
        programtest::clickNode(*window, key);
        return sketchBox();
    };
    QLabel* box = reopen();
    ASSERT_NE(box, nullptr);
    sysId = std::stol(query("SELECT 管理番号 FROM Tレポートツリー WHERE TREE_KEY = '" + key + "'"));
    const QByteArray master = storedSketch();
    ASSERT_FALSE(master.isEmpty());
    ASSERT_EQ(ezdxfLines(master), 0) << "the master sketch draws no LINE of its own";
    const QImage shownBefore = box->pixmap().toImage();

    // A cross in a circle; the same with a hatch.
    const std::string plain = (home / "cross.dxf").string(), hatched = (home / "hatched.dxf").string();
    const auto made = runTool("/usr/bin/python3", {"-c", R"(import sys, ezdxf
for path, hatch in ((sys.argv[1], False), (sys.argv[2], True)):
    doc = ezdxf.new("R2000")
    m = doc.modelspace()
    m.add_line((0, 0), (100, 100))
    m.add_line((0, 100), (100, 0))
    m.add_circle((50, 50), 40)
    if hatch:
        m.add_hatch(color=2).paths.add_polyline_path([(10, 10), (30, 10), (30, 30), (10, 30)])
    doc.saveas(path)
)", QString::fromStdString(plain), QString::fromStdString(hatched)});
    ASSERT_EQ(made.exitCode, 0) << made.out.toStdString();

    using Editor = sketch::frmEditMamezu;
    const auto byMenu = [&](const std::string& path) {
        return [&, path](Editor& e) {
            prompter.answerPath(path);
            e.item(QStringLiteral("mnuFileChangeOpen"))->trigger();
        };
    };
    const auto byButton = [&](const std::string& path) {
        return [&, path](Editor& e) {
            // The ファイル band shown from 表示, its button clicked.
            QAction* band = e.item(QStringLiteral("mnuViewMenuBar(1)"));
            if (!band->isChecked())
                band->trigger();
            QApplication::processEvents();
            const long id =
                e.item(QStringLiteral("mnuFileChangeOpen"))->property("velkanMenuCommandId").toLongLong();
            auto* button = e.UCMENUBOX()->findChild<QToolButton*>(QStringLiteral("KEY%1").arg(id));
            ASSERT_NE(button, nullptr) << "no ファイルを読込 button on the ファイル band";
            ASSERT_TRUE(button->isVisible());
            prompter.answerPath(path);
            QTest::mouseClick(button, Qt::LeftButton);
        };
    };
    const auto byWord = [&](const std::string& path) {
        return [&, path](Editor& e) {
            prompter.answerPath(path);
            for (QChar c : QStringLiteral("FileChangeOpen"))
                QTest::keyClick(e.windowHandle(), c.toLatin1(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
            QTest::keyClick(e.windowHandle(), Qt::Key_Return);
        };
    };
    const auto line = [&](Editor& e) { drawALine(e, QPointF(0.75, 0.3)); };
    using Step = std::function<void(Editor&)>;
    const auto exitMenu = [](Editor& e) { e.item(QStringLiteral("mnuFileExit"))->trigger(); };
    const auto closeBox = [](Editor& e) { e.close(); };
    enum Stored { AsBefore, TheRead, TheLine };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::function<void(Editor&)> leave;
        std::vector<int> answers; // the load's notice of the hatch (OK), the question at the leaving
        bool asked;               // the question before the sheet's file is written
        Stored stored;
    };
    const std::vector<Case> cases = {
        {"read, 終了: stored without a question", {byMenu(plain)}, exitMenu, {}, false, TheRead},
        {"a line, 終了: stored without a question", {line}, exitMenu, {}, false, TheLine},
        {"read a hatch, 終了, No", {byMenu(hatched)}, exitMenu, {forms::vbOK, forms::vbNo}, true, AsBefore},
        {"read a hatch, 終了, Yes", {byMenu(hatched)}, exitMenu, {forms::vbOK, forms::vbYes}, true, TheRead},
        {"read twice, 終了, No", {byMenu(plain), byMenu(hatched)}, exitMenu, {forms::vbOK, forms::vbNo}, true,
         AsBefore},
        {"a line, read a hatch, 終了, No", {line, byMenu(hatched)}, exitMenu, {forms::vbOK, forms::vbNo}, true,
         AsBefore},
        {"read twice by the band's button, the close box, No", {byButton(plain), byButton(hatched)}, closeBox,
         {forms::vbOK, forms::vbNo}, true, AsBefore},
        {"read twice by the typed word, the close box, No", {byWord(plain), byWord(hatched)}, closeBox,
         {forms::vbOK, forms::vbNo}, true, AsBefore},
        {"read a hatch, then another file, 終了: no question on the way", {byMenu(hatched), byMenu(plain)},
         exitMenu, {forms::vbOK}, false, TheRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(storeSketchFile("master.dxf", master));
        box = reopen();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->pixmap().toImage(), shownBefore) << "the sheet shows its master again";
        prompter.clear();
        for (int a : c.answers)
            prompter.answer(a);
        bool opened = false;
        forms::ModalDriverScope driver([&](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmEditMamezu"));
            opened = true;
            auto& editor = static_cast<Editor&>(d);
            QApplication::processEvents();
            for (const Step& step : c.steps)
                step(editor);
            c.leave(editor);
            if (editor.isVisible()) {
                ADD_FAILURE() << "the editor stayed open";
                static_cast<QDialog&>(editor).done(0);
            }
        });
        QTest::mouseDClick(box, Qt::LeftButton);
        ASSERT_TRUE(opened) << "the double click opened no editor";
        EXPECT_EQ(prompter.unanswered(), 0) << "a question no case expects: "
                                            << (prompter.last() ? prompter.last()->text : std::string());
        const auto questions = prompter.questions(forms::ScriptedPrompter::Kind::Message);
        const bool asked = std::any_of(questions.begin(), questions.end(), [](const auto& q) {
            return q.text.find("保存しますか") != std::string::npos;
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(query("SELECT COUNT(*) FROM T豆図情報W"), "0");
        const QByteArray stored = storedSketch();
        box = sketchBox();
        ASSERT_NE(box, nullptr);
        switch (c.stored) {
        case AsBefore:
            EXPECT_TRUE(stored == master) << "the sheet's stored sketch was written: " << ezdxfLines(stored)
                                          << " lines";
            EXPECT_EQ(box->pixmap().toImage(), shownBefore) << "the box does not show the sketch as it was";
            break;
        case TheRead:
            EXPECT_EQ(ezdxfLines(stored), 2) << "the read drawing is stored";
            EXPECT_NE(box->pixmap().toImage(), shownBefore) << "the box shows the read drawing";
            break;
        case TheLine:
            EXPECT_EQ(ezdxfLines(stored), 1) << "the line is stored";
            EXPECT_NE(box->pixmap().toImage(), shownBefore) << "the box shows the line";
            break;
        }
    }

    // Cancel at the leaving keeps the editor open on the read drawing.
    ASSERT_NO_FATAL_FAILURE(storeSketchFile("master.dxf", master));
    prompter.clear();
    prompter.answer(forms::vbOK);
    prompter.answer(forms::vbCancel);
    prompter.answer(forms::vbNo);
    bool stayed = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        auto& editor = static_cast<Editor&>(d);
        QApplication::processEvents();
        byMenu(hatched)(editor);
        exitMenu(editor);
        stayed = editor.isVisible();
        EXPECT_EQ(editor.UCQXCAD()->FigureCount(), 3) << "the read drawing is still in the editor";
        exitMenu(editor);
        if (editor.isVisible())
            static_cast<QDialog&>(editor).done(0);
    });
    QTest::mouseDClick(sketchBox(), Qt::LeftButton);
    EXPECT_TRUE(stayed) << "Cancel left the editor";
    EXPECT_TRUE(storedSketch() == master) << "the sheet's stored sketch was written";
    sketch::sketchEditor().setBuiltInEditor({});
}
