#pragma once

// The fixture of the sketch tests in the running program, offscreen, through
// the real main window: the program laid out and started as main() starts
// it, a new job with a sketch sheet, the sheet's stored sketch read and
// counted with python3-ezdxf, its box and its printed page; and the editor
// driven by the mouse (a drag on the drawing) as the window system
// delivers it.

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
#include <QScrollArea>
#include <QWindow>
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

namespace sketchprogram {

inline QApplication& app = forms::testApplication();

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
    // A new road job with the structure sheet of the free sketch Z001 (the
    // one with 豆図選択, DXF選択 and 豆図削除), its form shown; the form.
    QWidget* showFreeStructureSketch()
    {
        sketch::installSketchEditor();
        headTable = "T各種構造物_HEAD";
        std::set<std::string> chosen;
        programtest::runNewJobWizard(
            *window, prompter, QStringLiteral("道路事業"), QStringLiteral("構造物工事"),
            [](const std::string& key) {
                const short i = mod_ReportTree::gfFindCatalogNode(key);
                return key.rfind("A150", 0) == 0 && i > 0 &&
                       mod_ReportTree::gCatalogNodes[std::size_t(i)].豆図番号 == "Z001";
            },
            chosen);
        EXPECT_EQ(chosen.size(), 1u);
        if (chosen.empty())
            return nullptr;
        sysId = std::stol(query("SELECT 管理番号 FROM T各種構造物_HEAD WHERE 豆図番号 = 'Z001'"));
        programtest::clickNode(*window, *chosen.begin());
        return programtest::shownForm(*window);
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

} // namespace sketchprogram

using sketchprogram::SketchProgram;

namespace {

// A click (or a double click) where the user's pointer lands on `target`:
// the middle of what shows of it, brought into view in its scroll area as
// the user scrolls, sent to the window, which gives it to whatever lies
// there. A target the pointer cannot reach fails.
inline void clickThroughWindow(QWidget* target, bool twice = false)
{
    ASSERT_NE(target, nullptr);
    for (QWidget* w = target->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            area->ensureWidgetVisible(target);
    QApplication::processEvents();
    QWidget* top = target->window();
    QWindow* handle = top->windowHandle();
    ASSERT_NE(handle, nullptr);
    const QRect shown = target->visibleRegion().boundingRect();
    ASSERT_FALSE(shown.isEmpty()) << target->objectName().toStdString() << " shows nothing to click";
    const QPoint global = target->mapToGlobal(shown.center());
    QWidget* under = top->childAt(top->mapFromGlobal(global));
    ASSERT_TRUE(under == target || target->isAncestorOf(under))
        << "the pointer over " << target->objectName().toStdString() << " lands on "
        << (under ? under->metaObject()->className() + std::string(" ") + under->objectName().toStdString()
                  : std::string("nothing"));
    const QPoint at = handle->mapFromGlobal(global);
    if (twice)
        QTest::mouseDClick(handle, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(handle, Qt::LeftButton, {}, at);
}

// A left-button drag on the drawing surface, as the window system delivers it.
inline void dragOn(QWidget* surface, QPoint a, QPoint b)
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
inline void drawALine(sketch::frmEditMamezu& editor, QPointF to, const std::function<void()>& then = {})
{
    QApplication::processEvents();
    const long id = editor.item(QStringLiteral("mnuMakeLine"))->property("velkanMenuCommandId").toLongLong();
    auto* lineButton = editor.UCMENUBOX()->findChild<QToolButton*>(QStringLiteral("KEY%1").arg(id));
    ASSERT_TRUE(lineButton && lineButton->isVisible());
    QTest::mouseClick(lineButton, Qt::LeftButton);
    if (then)
        then();
    QWidget* surface = editor.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
    dragOn(surface, QPoint(surface->width() / 4, surface->height() / 4),
           QPoint(int(surface->width() * to.x()), int(surface->height() * to.y())));
}

inline int redPixels(const QImage& img)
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
