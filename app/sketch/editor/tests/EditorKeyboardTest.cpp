// The sketch editor window offscreen, driven by keys and clicks as a user
// drives it: keys go to whatever holds the keyboard, so they must reach the
// drawing, not a band button; Delete, a typed word with Enter, select-all and
// cut, and a move by two clicked points from the menu and from the tool
// button; the status bar naming the drawing's file and a kind filter; Ctrl+Z
// and the mouse wheel.

#include "sketch/editor/frmEditMamezu.h"

#include "ViewChecks.h"

#include "api/Convert.h"
#include "api/Display.h"
#include "control/clsCadMain.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/testing/MenuClicks.h"
#include "menubar/UCMENUBOX.h"
#include "settings/Folders.h"
#include "settings/Registry.h"
#include "RefDbFixture.h"
#include "forms/RefFolder.h"
#include "forms/dlgDBReference.h"
#include "store/clsDataBase.h"
#include "edit/tests/EditDump.h"
#include "files/PartsFile.h"
#include "files/testing/LargeSketch.h"
#include "files/tools/ToolForms.h"
#include "gdi/PictureBox.h"
#include "widget/UCQXCAD.h"
#include "dxfthumb/PictureBox.h"
#include "dxfthumb/dxfPeekCtl.h"
#include "report/PageCanvas.h"
#include "report/PagePainter.h"
#include "sketch/Mod_DxfOutput.h"
#include "sketch/Mod_DxfReader.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QComboBox>
#include <QRadioButton>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using sketch::frmEditMamezu;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

// Plays the modal windows met by their scripts; any other is recorded and
// closed.
struct Player
{
    std::map<QString, std::function<void(QDialog&)>> scripts;
    QStringList unexpected;
    forms::ModalDriverScope scope{[this](QDialog& d) {
        const auto it = scripts.find(d.objectName());
        if (it != scripts.end())
            return it->second(d);
        unexpected << d.objectName();
        d.reject();
    }};
};

// Writes the bytes as the file.
void writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs foreign_drawing.py (python3-ezdxf); its lines.
QStringList ezdxfSays(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(VELKAN_TEST_DATA "/foreign_drawing.py")} + args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The bytes of a drawing foreign_drawing.py writes: the kind, the file and
// the kind's further words.
QByteArray ezdxfDrawing(const QString& kind, const QString& file, const QStringList& more = {})
{
    EXPECT_EQ(ezdxfSays(QStringList{kind, file} + more), QStringList{"ok"});
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

struct Range
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

class EditorKeyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings::setFolders({dir.filePath(QStringLiteral("user")).toStdString(),
                              dir.filePath(QStringLiteral("system")).toStdString()});
        QDir().mkpath(dir.filePath(QStringLiteral("user")));
        drawing = dir.filePath(QStringLiteral("1_K001.DXF"));
        QFile f(drawing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        sketch::installSketchEditor();
        owner.resize(800, 600);
        owner.move(0, 0);
        owner.show();
    }
    void TearDown() override { settings::setFolders({}); }

    void open(const std::function<void(frmEditMamezu&)>& play)
    {
        player.scripts[QStringLiteral("frmEditMamezu")] = [&](QDialog& d) {
            auto& w = static_cast<frmEditMamezu&>(d);
            // Shown modally, the window system makes it the active window.
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            play(w);
        };
        frmEditMamezu window(&owner);
        std::string path = drawing.toStdString();
        window.gfShowForm(&owner, path);
    }

    // Every view of a DXF file: the sheet's box (and the sketch browser and
    // the picker, which draw through it), the page, the CAD control's DXF
    // browser tile and the editor; each shows the bytes and gives its picture.
    struct View
    {
        const char* name;
        std::function<QImage(const QByteArray&)> show;
    };
    std::vector<View> views()
    {
        return {
            {"the sheet's box",
             [&](const QByteArray& dxf) {
                 writeFile(drawing, dxf);
                 gdi::PictureBox box(300, 300);
                 Mod_DxfReader::gsInitDxfKeywords();
                 EXPECT_EQ(Mod_DxfReader::gfDrawDxfFile(box, 0, 0, 4500, 4500, drawing.toStdString()), 0);
                 return box.image();
             }},
            {"the page",
             [&](const QByteArray& dxf) {
                 report::Page page{QSizeF(4500, 4500), {}};
                 report::PageCanvas canvas(&page.ops);
                 Mod_DxfReader::gsInitDxfKeywords();
                 Mod_DxfOutput::gsOutSetKind(Mod_DxfOutput::kReportCanvas);
                 Mod_DxfOutput::gsOutSetRect(0, 0, 4500, 4500);
                 EXPECT_EQ(Mod_DxfReader::gfDrawDxfBytes(Mod_DxfOutput::Target{nullptr, &canvas}, dxf), 0);
                 return report::renderPage(page, 96);
             }},
            {"the DXF browser's tile",
             [&](const QByteArray& dxf) {
                 writeFile(drawing, dxf);
                 dxfthumb::dxfPeekCtl tile;
                 EXPECT_EQ(tile.setFileFullPath(drawing), 0);
                 return tile.picture()->image();
             }},
            {"the editor",
             [&](const QByteArray& dxf) {
                 writeFile(drawing, dxf);
                 QImage shown;
                 open([&](frmEditMamezu& w) {
                     QApplication::processEvents();
                     shown = w.UCQXCAD()->QXC_PictureBox()->image();
                     EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
                 });
                 return shown;
             }},
        };
    }

    static QWidget* surface(frmEditMamezu& w) { return w.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase")); }
    static std::string panel(frmEditMamezu& w, const char* key)
    {
        return w.UCQXCAD()->findChild<QLabel*>(QString::fromLatin1(key))->text().toStdString();
    }
    static cadstore::clsDataBase& store(frmEditMamezu& w) { return w.UCQXCAD()->engine()->dataBase(); }
    static long count(frmEditMamezu& w) { return store(w).FigureCount(); }
    static Range marked(frmEditMamezu& w)
    {
        Range r;
        double maxZ = 0, minZ = 0;
        store(w).gfGetAllMarkRangeOfLayer(r.maxX, r.maxY, maxZ, r.minX, r.minY, minZ);
        return r;
    }
    static double worldPerPixel(frmEditMamezu& w) { return w.UCQXCAD()->engine()->convert().dblWordPerDot(); }

    // Clicks and keys as the window system delivers them: a click gives the
    // keyboard to what it lands on, keys go to what holds it.
    static void click(QWidget* s, QPoint p)
    {
        QTest::mouseMove(s, p);
        QTest::mouseClick(s, Qt::LeftButton, Qt::NoModifier, p);
    }
    static void drag(QWidget* s, QPoint a, QPoint b)
    {
        QTest::mouseMove(s, a);
        QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, a);
        QTest::mouseMove(s, (a + b) / 2);
        QTest::mouseMove(s, b);
        QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, b);
    }
    static void key(frmEditMamezu& w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w.windowHandle(), k, m);
    }
    static void type(frmEditMamezu& w, const QString& word)
    {
        for (QChar c : word)
            QTest::keyClick(w.windowHandle(), c.toLatin1(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        key(w, Qt::Key_Return);
    }
    // Three horizontal lines drawn with the mouse, then selection by click.
    void drawThreeLines(frmEditMamezu& w)
    {
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuMakeLine"));
        for (int y : {150, 250, 350})
            drag(surface(w), QPoint(150, y), QPoint(450, y));
        ASSERT_EQ(count(w), 3);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuEditSelectUser"));
    }

    QTemporaryDir dir;
    QString drawing;
    QWidget owner;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope prompterScope{prompter};
    Player player;
};

} // namespace

// Delete on one figure, on a box of three and on all marked, each undone by
// the typed command word; Enter after a band's colour pick runs the word and
// opens nothing.
TEST_F(EditorKeyboard, DeleteAndTypedWordsReachTheDrawing)
{
    player.scripts[QStringLiteral("FrmColor2")] = [](QDialog& d) {
        QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("picColor_8")), Qt::LeftButton);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    };
    open([&](frmEditMamezu& w) {
        QWidget* s = surface(w);
        EXPECT_EQ(QApplication::focusWidget(), s) << "the drawing has the keyboard from the start";
        drawThreeLines(w);
        struct Row
        {
            const char* name;
            std::function<void()> mark;
            long left;
        };
        const std::vector<Row> rows = {
            {"a click on one line", [&] { click(s, QPoint(300, 250)); }, 2},
            {"a box round all three", [&] { drag(s, QPoint(100, 100), QPoint(500, 400)); }, 0},
            {"all by Ctrl+A", [&] { key(w, Qt::Key_A, Qt::ControlModifier); }, 0},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            row.mark();
            ASSERT_EQ(store(w).FigureMarkCount(), 3 - row.left);
            key(w, Qt::Key_Delete);
            EXPECT_EQ(count(w), row.left);
            EXPECT_EQ(panel(w, "Count"), "要素: " + std::to_string(row.left));
            type(w, QStringLiteral("EditUndo"));
            EXPECT_EQ(count(w), 3);
            key(w, Qt::Key_Escape);
            store(w).gsSetMarkAll(0);
        }
        // A band button picked with the mouse leaves the keyboard with the
        // drawing, and Enter presses no button.
        QTest::mouseClick(w.UCMENUBOX()->findChild<QPushButton*>(QStringLiteral("cmdLineColor")), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), s);
        type(w, QStringLiteral("MakeCircle"));
        EXPECT_EQ(panel(w, "Mode"), std::string("作図：円"));
        EXPECT_TRUE(player.unexpected.isEmpty()) << player.unexpected.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

// 位置指定 from the menu and from the 移動 tool button: two clicks move the
// marked line by the clicked distance, and it stays marked.
TEST_F(EditorKeyboard, MoveByTwoClickedPoints)
{
    open([&](frmEditMamezu& w) {
        QWidget* s = surface(w);
        drawThreeLines(w);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuToolSnapOff"));
        const double unit = worldPerPixel(w);
        const std::vector<std::pair<const char*, std::function<void()>>> starts = {
            {"menu", [&] { EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuEditMovePos")); }},
            {"tool button",
             [&] {
                 QToolButton* b = nullptr;
                 for (auto* t : w.UCMENUBOX()->findChildren<QToolButton*>())
                     if (t->menu() && t->text().startsWith(QStringLiteral("移動")))
                         b = t;
                 ASSERT_NE(b, nullptr);
                 QTest::mouseClick(b, Qt::LeftButton);
             }},
        };
        int y = 150; // where the first line is
        for (const auto& [name, start] : starts) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuEditSelectUser"));
            click(s, QPoint(300, y));
            ASSERT_EQ(store(w).FigureMarkCount(), 1);
            const Range before = marked(w);
            start();
            EXPECT_EQ(panel(w, "Mode"), std::string("編集：移動(位置指定)"));
            click(s, QPoint(300, y));
            EXPECT_EQ(panel(w, "Mode"), std::string("編集：移動(位置指定)")) << "the first click starts the move";
            y -= 30;
            click(s, QPoint(340, y));
            ASSERT_EQ(store(w).FigureMarkCount(), 1) << "the moved line stays marked";
            const Range after = marked(w);
            EXPECT_NEAR(after.minX - before.minX, 40 * unit, unit / 100);
            EXPECT_NEAR(after.minY - before.minY, 30 * unit, unit / 100);
            EXPECT_NEAR(after.maxX - after.minX, before.maxX - before.minX, unit / 100);
            key(w, Qt::Key_Escape);
        }
        EXPECT_EQ(count(w), 3);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

// Ctrl+A and Ctrl+X on a master sketch (a polyline and six texts): every
// figure goes, from the store, the screen and the saved file.
TEST_F(EditorKeyboard, SelectAllAndCutEmptiesTheSketch)
{
    const QString script = QStringLiteral(VELKAN_TEST_DATA) + QStringLiteral("/../../../../tools/mkmamezu.py");
    QProcess made;
    made.start(QStringLiteral("/usr/bin/python3"), {script, QStringLiteral("--out"), dir.path()});
    ASSERT_TRUE(made.waitForFinished(60000));
    ASSERT_EQ(made.exitCode(), 0) << made.readAllStandardError().toStdString();
    QFile::remove(drawing);
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("K001.DXF")), drawing));
    open([&](frmEditMamezu& w) {
        ASSERT_EQ(count(w), 7);
        key(w, Qt::Key_A, Qt::ControlModifier);
        key(w, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(count(w), 0);
        EXPECT_EQ(panel(w, "Count"), std::string("要素: 0"));
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
    QProcess read;
    read.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, ezdxf\nprint(len(ezdxf.readfile(sys.argv[1]).modelspace()))"), drawing});
    ASSERT_TRUE(read.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(read.readAllStandardOutput()).trimmed(), QStringLiteral("0"))
        << read.readAllStandardError().toStdString();
}

// The status bar names the drawing's file and says when the selection is
// limited to figure kinds (詳細設定: 図形指定 with lines only).
TEST_F(EditorKeyboard, StatusBarShowsFileAndKindFilter)
{
    player.scripts[QStringLiteral("frmSelectFigureType")] = [](QDialog& d) {
        d.findChild<QAbstractButton*>(QStringLiteral("optFigType_1"))->click();
        d.findChild<QAbstractButton*>(QStringLiteral("chkFigure_0"))->click();
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    };
    open([&](frmEditMamezu& w) {
        EXPECT_EQ(panel(w, "File"), std::string("1_K001.DXF"));
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuEditSelectUser"));
        const std::string plain = panel(w, "Mode");
        EXPECT_EQ(plain.find("-図形指定"), std::string::npos) << plain;
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuEditSelctTypeFigure"));
        // The dialog also picks the box selection of its range option.
        EXPECT_EQ(panel(w, "Mode"), std::string("選択：完全矩形-図形指定"));
        EXPECT_TRUE(player.unexpected.isEmpty()) << player.unexpected.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

// Ctrl+Z takes back the last edit, and the wheel zooms about the pointer:
// twice per notch forward, half backward, the point under it staying put.
TEST_F(EditorKeyboard, CtrlZUndoesAndTheWheelZoomsAboutThePointer)
{
    open([&](frmEditMamezu& w) {
        QWidget* s = surface(w);
        drawThreeLines(w);
        click(s, QPoint(300, 250));
        ASSERT_EQ(store(w).FigureMarkCount(), 1);
        key(w, Qt::Key_Delete);
        ASSERT_EQ(count(w), 2);
        key(w, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(count(w), 3) << "Ctrl+Z brings the deleted line back";
        key(w, Qt::Key_Escape);

        gdi::PictureBox* box = w.UCQXCAD()->QXC_PictureBox();
        ASSERT_NE(box, nullptr);
        const QPoint at(200, 300);
        // The drawing's point under the pointer: the box's Y runs downward
        // from the top of the shown window.
        const auto worldY = [&] {
            return box->fromPixelsY(0) + box->fromPixelsY(s->height()) - box->fromPixelsY(at.y());
        };
        struct Row
        {
            const char* name;
            int delta;
            double factor;
        } rows[] = {{"forward", 120, 0.5}, {"back", -120, 2}, {"two notches back", -240, 4}};
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            const double unit = worldPerPixel(w);
            const double x = box->fromPixelsX(at.x()), y = worldY();
            QWheelEvent wheel(QPointF(at), QPointF(s->mapToGlobal(at)), QPoint(), QPoint(0, r.delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(s, &wheel);
            EXPECT_NEAR(worldPerPixel(w), unit * r.factor, unit / 1000);
            EXPECT_NEAR(box->fromPixelsX(at.x()), x, unit);
            EXPECT_NEAR(worldY(), y, unit);
        }
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

namespace {

// A drawing of circles, arcs and a frame of lines filling the square of the
// given size about its centre.
QByteArray drawingAt(double cx, double cy, double size)
{
    const auto n = [](double v) { return QByteArray::number(v, 'g', 17); };
    const double r = size / 2;
    QByteArray d = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    const double corners[5][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}, {-r, -r}};
    for (int i = 0; i < 4; ++i)
        d += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n" + n(cx + corners[i][0]) + "\r\n 20\r\n" + n(cy + corners[i][1]) +
             "\r\n 11\r\n" + n(cx + corners[i + 1][0]) + "\r\n 21\r\n" + n(cy + corners[i + 1][1]) + "\r\n";
    for (int i = 1; i <= 4; ++i) {
        d += "  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n" + n(cx) + "\r\n 20\r\n" + n(cy) + "\r\n 40\r\n" + n(r * i / 5) +
             "\r\n";
        d += "  0\r\nARC\r\n  8\r\n0\r\n 10\r\n" + n(cx - r / 2) + "\r\n 20\r\n" + n(cy - r / 2) + "\r\n 40\r\n" +
             n(r * i / 10) + "\r\n 50\r\n0\r\n 51\r\n180\r\n";
    }
    return d + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

struct Window
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

} // namespace

// A drawing opens fitted into the view wherever it lies: far from the paper
// in every quadrant, a thousandth across, a million across. The paper's
// scale is fitted to the drawing and the origin; a drawing smaller than the
// paper holds at 1:1 (far off or not) is shown at the scale that fits it
// alone (the view's scale), its lines thin and the zoom limits counted
// from it. A
// drawing smaller than the smallest window the view takes (a tenth across)
// opens at that window, its centre in the middle. The canvas shows the
// drawing, not a view filled with ink: a ring of circles far off, 1 across
// or a million across shows every circle apart (its hole shows) across at
// least a fifth of the view. From beyond the limit the wheel zooms back
// out, and zooming in further is refused with one message however many
// notches are turned.
TEST_F(EditorKeyboard, EveryDrawingOpensFittedWhereverItLies)
{
    struct Case
    {
        const char* name;
        double cx, cy, size;
        bool atLeast; // smaller than the smallest window: opens at it
        bool inkAtCentre = true; // big enough to leave a pixel there at that window
        bool ring = false; // ringDrawing, else drawingAt
    } cases[] = {
        // Each row guards against a drawing opened out of sight or at a zoom
        // the wheel cannot leave.
        {"far, lower right", 120000, -80000, 40, false},
        {"far, upper left", -120000, 80000, 40, false},
        {"far, upper right", 120000, 80000, 4000, false},
        {"a thousandth across", 0.001, 0.001, 0.001, true, false},
        {"a million across", 0, 0, 1e6, false},
        // Rings of circles: a solid disc, lines wider than the circles,
        // was what these opened as.
        {"a ring far off", 120000, -80000, 43, false, true, true},
        {"a ring 1 across at the origin", 0, 0, 1, false, true, true},
        {"a ring a million across", 0, 0, 1e6, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(drawing);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.ring ? viewcheck::ringDrawing(c.cx, c.cy, c.size) : drawingAt(c.cx, c.cy, c.size));
        }
        prompter.clear();
        open([&](frmEditMamezu& w) {
            ASSERT_EQ(count(w), c.ring ? 80 : 12);
            cadapi::Convert& cv = *w.UCQXCAD()->engine()->clsConvert();
            Window v, base;
            cv.gsGetWindowPort(v.x1, v.y1, v.x2, v.y2);
            cv.gsGetBaseWindowPort(base.x1, base.y1, base.x2, base.y2);
            // The zoom as the limits count it: from the paper at the view's scale.
            const double zoom = (base.x2 - base.x1) * cv.dblViewScale() / cv.intScaleRate() / (v.x2 - v.x1);
            const double h = c.size / 2;
            if (c.atLeast) {
                EXPECT_NEAR(std::min(v.x2 - v.x1, v.y2 - v.y1), 0.1, 1e-6);
                EXPECT_NEAR((v.x1 + v.x2) / 2, c.cx, (v.x2 - v.x1) * 1e-6);
                EXPECT_NEAR((v.y1 + v.y2) / 2, c.cy, (v.y2 - v.y1) * 1e-6);
            } else {
                EXPECT_LE(zoom, 50);
                EXPECT_GE(zoom, 0.1);
                EXPECT_LE(v.x1, c.cx - h);
                EXPECT_GE(v.x2, c.cx + h);
                EXPECT_LE(v.y1, c.cy - h);
                EXPECT_GE(v.y2, c.cy + h);
                EXPECT_GT(v.x2 - v.x1, c.size * 0.9 / 1.2) << "fitted, not lost in a wide view";
            }
            // What the user sees: more than one colour, and the drawing's
            // ink no more than part of the view.
            QApplication::processEvents();
            const QImage shown = w.UCQXCAD()->QXC_PictureBox()->image();
            std::map<QRgb, long> colours;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    ++colours[shown.pixel(x, y) & 0xFFFFFF];
            ASSERT_GT(colours.size(), 1u);
            long most = 0, ink = 0;
            for (const auto& [colour, n] : colours) {
                most = std::max(most, n);
                ink += qGray(colour) < 64 ? n : 0;
            }
            EXPECT_GT(ink, 0) << "the drawing is seen";
            if (c.atLeast && c.inkAtCentre) {
                int near = 0;
                const QPoint mid(shown.width() / 2, shown.height() / 2);
                for (int dy = -12; dy <= 12; ++dy)
                    for (int dx = -12; dx <= 12; ++dx)
                        near += qGray(shown.pixel(mid + QPoint(dx, dy))) < 64;
                EXPECT_GT(near, 0) << "the drawing in the middle of the view";
            }
            EXPECT_GT(most, long(shown.width()) * shown.height() / 2) << "one colour of the screen fills most of it";
            if (c.ring) {
                EXPECT_GE(viewcheck::holes(shown), 40) << "the circles apart, each with its hole";
                EXPECT_GE(viewcheck::inkSpan(shown), 0.2) << "the drawing across a fifth of the view";
            }
            EXPECT_TRUE(prompter.questions().empty()) << prompter.questions().front().text;
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
        });
    }
}

// A sketch drawn on the paper at 1/100, stored with 終了 and opened again,
// comes back on that paper at 1/100, so the paper still lies under every
// figure: a drawing across the paper (it came back at the scale of its own
// extents, 1/46, off the paper), and one in the paper's lower-left part (it
// came back fitted, at about 1/41, on a paper of another size).
TEST_F(EditorKeyboard, AnOwnSketchReopensOnItsPaper)
{
    struct Row
    {
        const char* name;
        double x1, y1, x2, y2; // the line clicked, in the drawing's units
        short scale; // 0: any that keeps the paper under the figures
    } rows[] = {
        {"across the paper", 1000, 1000, 29500, 20500, 100},
        {"in the lower-left part", 2000, 2000, 12000, 8000, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(drawing);
        QFile(drawing).open(QIODevice::WriteOnly);
        open([&](frmEditMamezu& w) {
            cadapi::Convert& cv = *w.UCQXCAD()->engine()->clsConvert();
            ASSERT_EQ(cv.intScaleRate(), 100);
            QWidget* s = surface(w);
            gdi::PictureBox* box = w.UCQXCAD()->QXC_PictureBox();
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuToolSnapOff"));
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuMakeLine"));
            // The box's Y runs downward from the top of the shown window.
            const double unit = worldPerPixel(w), left = box->fromPixelsX(0), top = box->fromPixelsY(s->height());
            const auto at = [&](double x, double y) {
                return QPoint(int(std::lround((x - left) / unit)), int(std::lround((top - y) / unit)));
            };
            click(s, at(row.x1, row.y1));
            click(s, at(row.x2, row.y2));
            ASSERT_EQ(count(w), 1);
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
        });
        open([&](frmEditMamezu& w) {
            ASSERT_EQ(count(w), 1);
            cadapi::Convert& cv = *w.UCQXCAD()->engine()->clsConvert();
            if (row.scale) {
                EXPECT_EQ(cv.intScaleRate(), row.scale);
                EXPECT_EQ(panel(w, "Scale"), "縮尺：1/ " + std::to_string(row.scale));
            }
            Window paper;
            cv.gsGetPaperWindowPort(paper.x1, paper.y1, paper.x2, paper.y2);
            key(w, Qt::Key_A, Qt::ControlModifier);
            const Range r = marked(w);
            EXPECT_LE(paper.x1, r.minX);
            EXPECT_LE(paper.y1, r.minY);
            EXPECT_GE(paper.x2, r.maxX) << "the paper ends before the figures";
            EXPECT_GE(paper.y2, r.maxY) << "the paper ends before the figures";
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
        });
    }
}


// Every view of a DXF drawing shows it as its file says: the sheet's box
// (and the sketch browser, which draws through it), the page, the CAD
// control's DXF browser tile and the editor. A table of views over arcs
// whose angles lie below zero or past a turn, each compared with the angles
// python3-ezdxf draws it through (an arc from -60 to -20 degrees was drawn
// as its 320-degree complement on the box); and over rings of circles far
// off, tiny and huge, each shown with every circle apart across at least a
// fifth of the view.
TEST_F(EditorKeyboard, EveryViewDrawsWhatTheFileSays)
{
    const std::vector<View> views = this->views();
    const std::pair<double, double> arcs[] = {
        {-60, -20}, {300, 340}, {-400, 20}, {370, -10}, {10, 370}, {-90, 90}, {200, -200}, {720, 45},
    };
    QStringList pairs;
    for (const auto& [start, end] : arcs)
        pairs << QStringLiteral("%1,%2").arg(start).arg(end);
    const QStringList drawn = ezdxfSays(QStringList{QStringLiteral("arcs")} + pairs);
    ASSERT_EQ(drawn.size(), qsizetype(std::size(arcs)));
    // Every view, the DXF browser's tile too, draws an arc whose ends lie
    // a whole turn apart (10 and 370 degrees) as the whole circle.
    struct Ring
    {
        const char* name;
        double cx, cy, across;
    } rings[] = {
        {"a ring far off", 120000, -80000, 43},
        {"a ring 1 across at the origin", 0, 0, 1},
        {"a ring a million across", 0, 0, 1e6},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        for (std::size_t i = 0; i < std::size(arcs); ++i) {
            SCOPED_TRACE(pairs[qsizetype(i)].toStdString());
            const std::string seen =
                viewcheck::arcAngles(view.show(viewcheck::arcDrawing(500, 500, arcs[i].first, arcs[i].second)));
            const std::string want = drawn[qsizetype(i)].toStdString();
            EXPECT_TRUE(viewcheck::sameAngles(seen, want)) << "seen " << seen << "\nwant " << want;
        }
        for (const Ring& r : rings) {
            SCOPED_TRACE(r.name);
            const QImage shown = view.show(viewcheck::ringDrawing(r.cx, r.cy, r.across));
            EXPECT_GE(viewcheck::holes(shown), 40) << "the circles apart, each with its hole";
            EXPECT_GE(viewcheck::inkSpan(shown), 0.2) << "the drawing across a fifth of the view";
        }
    }
    EXPECT_TRUE(prompter.questions().empty()) << prompter.questions().front().text;
}

// An ARC whose ends meet (equal angles, or whole turns apart) is the whole
// circle in every view: the sheet's box, the page, the DXF browser's tile
// and the editor (which drew 360..360 and 90..90 not at all while the others
// drew circles).
TEST_F(EditorKeyboard, ArcsWhoseEndsMeetAreWholeCirclesInEveryView)
{
    const std::pair<double, double> arcs[] = {{360, 360}, {90, 90}, {0, 0}, {-90, 270}, {45, 765}};
    const std::string whole(72, '1');
    for (const View& view : views()) {
        SCOPED_TRACE(view.name);
        for (const auto& [start, end] : arcs) {
            SCOPED_TRACE(std::to_string(start) + ".." + std::to_string(end));
            const std::string seen = viewcheck::arcAngles(view.show(viewcheck::arcDrawing(500, 500, start, end)));
            EXPECT_EQ(seen, whole) << "the arc is drawn round the whole circle";
        }
    }
    EXPECT_TRUE(prompter.questions().empty()) << prompter.questions().front().text;
}

// A block's line by layer and its circle by block, both on the layer "0",
// inserted on the layer BLUE in red: every view draws the line blue (the
// insert's layer) and the circle red (the insert's colour), as python3-ezdxf
// draws them (they were black). The DXF browser's tile draws in one colour.
TEST_F(EditorKeyboard, AnInsertsFiguresTakeItsLayerAndColourInEveryView)
{
    const QString file = dir.filePath(QStringLiteral("mark.dxf"));
    for (const char* version : {"R12", "R2000"}) {
        SCOPED_TRACE(version);
        ASSERT_EQ(ezdxfSays({QStringLiteral("mark"), file, QString::fromLatin1(version)}), QStringList{"ok"});
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        for (const View& view : views()) {
            if (view.name == std::string("the DXF browser's tile"))
                continue;
            SCOPED_TRACE(view.name);
            const QImage shown = view.show(bytes);
            // Counted where the one colour stands out (a smoothed line is
            // paler); the paper's edge in the editor is no figure.
            int blue = 0, red = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    blue += c.blue() > c.red() + 80 && c.blue() > c.green() + 80;
                    red += c.red() > c.green() + 80 && c.red() > c.blue() + 80;
                }
            EXPECT_GE(blue, 20) << "the line by layer in the insert's layer's blue";
            EXPECT_GE(red, 20) << "the circle by block in the insert's red";
        }
    }
    // The editor's read names the layer and the block the stored sketch
    // cannot keep, once for each opening.
    const auto told = prompter.questions();
    ASSERT_EQ(told.size(), 2u);
    for (const auto& q : told) {
        EXPECT_NE(q.text.find("\n画層（すべて画層「0」に）　1個"), std::string::npos) << q.text;
        EXPECT_NE(q.text.find("\nブロック（図形に分解して）　1個"), std::string::npos) << q.text;
    }
}

// Figures in true colours (group 420; python3-ezdxf's colours): every view
// draws each in its colour, the number the file gives beside it not at all
// (the line without a number was drawn black, the circle red). The DXF
// browser's tile draws in one colour and shows the figures' ink. The stored
// sketch names colours by number, which the editor's read tells; no view
// tells what it draws as the file says.
TEST_F(EditorKeyboard, TrueColoursAreDrawnInTheirColourInEveryView)
{
    const QByteArray bytes = ezdxfDrawing(QStringLiteral("colours"), dir.filePath(QStringLiteral("colours.dxf")));
    struct Row
    {
        const char* name;
        std::function<bool(const QColor&)> is;
        int least, most;
    } rows[] = {
        // By the channels that stand out (a smoothed line is paler; the
        // editor's pale green board is no figure).
        {"the line (0, 160, 0) without a number", [](const QColor& c) { return c.green() > c.red() + 60 && c.green() > c.blue() + 60; }, 20, 1 << 30},
        {"the circle (0, 0, 200) numbered red", [](const QColor& c) { return c.blue() > c.red() + 60 && c.blue() > c.green() + 60; }, 20, 1 << 30},
        {"the text (160, 0, 160)", [](const QColor& c) { return c.red() > c.green() + 60 && c.blue() > c.green() + 60; }, 5, 1 << 30},
        {"nothing red", [](const QColor& c) { return c.red() > c.green() + 60 && c.red() > c.blue() + 60; }, 0, 0},
    };
    for (const View& view : views()) {
        SCOPED_TRACE(view.name);
        const QImage shown = view.show(bytes);
        if (view.name == std::string("the DXF browser's tile")) {
            EXPECT_GE(viewcheck::inkSpan(shown), 0.2) << "the figures' ink";
            continue;
        }
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            int n = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    n += std::min({c.red(), c.green(), c.blue()}) < 150 && r.is(c);
                }
            EXPECT_GE(n, r.least);
            EXPECT_LE(n, r.most);
        }
    }
    const auto told = prompter.questions();
    ASSERT_EQ(told.size(), 1u) << "the editor's read";
    EXPECT_NE(told[0].text.find("保存すると、次のものは失われるか形が変わります。\nトゥルーカラー（近い色番号の色に）　3個"),
              std::string::npos)
        << told[0].text;
    const std::string survey = Mod_DxfReader::gfLeftOutMessage(Mod_DxfReader::gfSurveyDxfFile(drawing.toStdString()));
    EXPECT_EQ(survey, "豆図を編集して保存すると、次のものは失われるか形が変わります。\nトゥルーカラー（近い色番号の色に）　3個");
}

// Every line of an MTEXT stands at the text's height in every view that
// shows it: three lines sharing the characters 行目, one with capitals and one
// with small letters beside them, show ink as high as each other's and as a
// TEXT 行目行目 of the same height below them (within a tenth and a pixel);
// that TEXT and the lines stand as high as upright lines of that height
// drawn below it, give or take three tenths (the glyphs' margins, which
// differ between the views), and the lines 5/3 of that height apart. The
// editor widens a line of half-width letters to the box it counts them in,
// whole characters each; it does not lower it.
TEST_F(EditorKeyboard, EveryLineOfAnMTextStandsAtItsHeight)
{
    const QByteArray bytes = ezdxfDrawing(QStringLiteral("lines"), dir.filePath(QStringLiteral("lines.dxf")));
    for (const View& view : views()) {
        if (view.name == std::string("the DXF browser's tile"))
            continue; // too small to read a text's height
        SCOPED_TRACE(view.name);
        const QImage shown = view.show(bytes);
        // The runs of rows with ink across the texts and the upright lines
        // (a paper edge is one row, or one pixel of each row).
        std::vector<int> heights, tops;
        int run = 0;
        for (int y = 0; y <= shown.height(); ++y) {
            int dark = 0;
            for (int x = 0; y < shown.height() && x < shown.width(); ++x)
                dark += qGray(shown.pixel(x, y)) < 128;
            if (dark >= 3) {
                ++run;
                continue;
            }
            if (run >= 3) {
                heights.push_back(run);
                tops.push_back(y - run);
            }
            run = 0;
        }
        ASSERT_EQ(heights.size(), 5u) << "three lines, the TEXT and the upright lines";
        // The lines stand 5/3 of their height apart: the tops of lines
        // beginning alike, against the upright lines of that height.
        for (int k = 1; k < 3; ++k)
            EXPECT_NEAR((tops[std::size_t(k)] - tops[std::size_t(k - 1)]) * 3, heights[4] * 5, 3 + heights[4] / 2)
                << "from line " << k << " to line " << k + 1;
        const int text = heights[3], upright = heights[4];
        for (int k = 0; k < 4; ++k) {
            const int h = heights[std::size_t(k)];
            if (k < 3) {
                EXPECT_NEAR(h, heights[0], 1 + heights[0] / 10) << "line " << k + 1;
                EXPECT_NEAR(h, text, 1 + text / 10) << "line " << k + 1 << " beside the TEXT";
            }
            EXPECT_GE(h * 10, upright * 7) << (k < 3 ? "a line" : "the TEXT") << " beside " << upright;
            EXPECT_LE(h * 10, upright * 13) << (k < 3 ? "a line" : "the TEXT") << " beside " << upright;
        }
    }
}

// Polyline widths are told only where a polyline has one: python3-ezdxf's
// polylines without widths (release 2000 and 12) are not named, nor the ticks
// that end a dimension (its mark block is a polyline of a constant width),
// which are named as the dimension; a polyline of width 0.5 is. The ticks
// were told as two polyline widths.
TEST_F(EditorKeyboard, PolylineWidthsAreToldOnlyWhereAPolylineHasOne)
{
    const QString file = dir.filePath(QStringLiteral("polylines.dxf"));
    const struct Row
    {
        const char* kind;
        long widths;
    } rows[] = {{"plain", 0}, {"r12", 0}, {"ticks", 0}, {"wide", 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        writeFile(drawing, ezdxfDrawing(QStringLiteral("polylines"), file, {QString::fromLatin1(r.kind)}));
        const std::string want = r.widths ? "ポリラインの幅（細線として）　" + std::to_string(r.widths) + "個" : "";
        const auto named = [&](const std::string& text) {
            const std::size_t at = text.find("ポリラインの幅");
            return at == std::string::npos ? std::string() : text.substr(at, want.empty() ? 40 : want.size());
        };
        EXPECT_EQ(named(Mod_DxfReader::gfLeftOutMessage(Mod_DxfReader::gfSurveyDxfFile(drawing.toStdString()))), want)
            << "DXF選択's notice";
        prompter.clear();
        open(
            [&](frmEditMamezu& w) { EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit")); });
        const auto told = prompter.questions();
        EXPECT_EQ(named(told.empty() ? std::string() : told[0].text), want) << "the editor's read";
    }
}

TEST_F(EditorKeyboard, FromBeyondTheZoomLimitTheWheelComesBack)
{
    {
        QFile f(drawing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(drawingAt(120000, -80000, 40));
    }
    open([&](frmEditMamezu& w) {
        QWidget* s = surface(w);
        cadapi::Convert& cv = *w.UCQXCAD()->engine()->clsConvert();
        Window base;
        cv.gsGetBaseWindowPort(base.x1, base.y1, base.x2, base.y2);
        // The zoom as the limits count it: from the paper at the view's
        // scale (the drawing, far from the origin, takes a paper scale of
        // its distance and a view's scale of its own size).
        const double width = (base.x2 - base.x1) * cv.dblViewScale() / cv.intScaleRate();
        // A view of 12000 per cent, as a window set from outside may leave it.
        const double far = width / 120, tall = far * s->height() / s->width();
        cv.gsSetWindowPort(120000 - far / 2, -80000 - tall / 2, 120000 + far / 2, -80000 + tall / 2);
        const auto zoom = [&] {
            Window v;
            cv.gsGetWindowPort(v.x1, v.y1, v.x2, v.y2);
            return width / (v.x2 - v.x1);
        };
        const auto wheel = [&](int delta) {
            const QPoint at(s->width() / 2, s->height() / 2);
            QWheelEvent e(QPointF(at), QPointF(s->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(s, &e);
        };
        prompter.clear();
        // Rows in order: each starts where the one before left the view.
        struct Row
        {
            const char* name;
            int delta;
            double zoom;
            std::size_t messages;
        } rows[] = {
            {"a notch out from beyond the limit zooms out", -120, 60, 0},
            {"in again, further beyond: refused and said", 120, 60, 1},
            {"refused again: not said again", 120, 60, 1},
            {"two notches in at once: still said once", 240, 60, 1},
            {"two notches out come nearer", -240, 15, 1},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            wheel(r.delta);
            EXPECT_NEAR(zoom(), r.zoom, r.zoom * 1e-6);
            EXPECT_EQ(prompter.questions().size(), r.messages);
        }
        ASSERT_FALSE(prompter.questions().empty());
        EXPECT_EQ(prompter.questions()[0].text, "50倍を超えた拡大はできません");
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

// The first canvas click after a band's button counts, every time: 寸法線,
// then 寸法値表示 下 and 上 clicked, then two clicks on the drawing, with the
// event loop run between the clicks as it runs between a user's: each of a
// hundred runs makes one dimension from its two points. (The pick applies to
// the dimension just made, which is marked; it used to leave the user
// selecting, and the first click was taken as a selection.)
TEST_F(EditorKeyboard, TheFirstClickAfterABandButtonCounts)
{
    open([&](frmEditMamezu& w) {
        QWidget* s = surface(w);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuToolSnapOff"));
        auto* below = w.UCMENUBOX()->findChild<QAbstractButton*>(QStringLiteral("optPos_1"));
        auto* above = w.UCMENUBOX()->findChild<QAbstractButton*>(QStringLiteral("optPos_3"));
        ASSERT_NE(below, nullptr);
        ASSERT_NE(above, nullptr);
        const long id = w.item(QStringLiteral("mnuMakeDimension"))->property("velkanMenuCommandId").toLongLong();
        QToolButton* tool = w.UCMENUBOX()->findChild<QToolButton*>(QStringLiteral("KEY%1").arg(id));
        const auto user = [](QWidget* target, QPoint p) {
            QTest::mouseMove(target, p);
            QCoreApplication::processEvents();
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, p);
            QCoreApplication::processEvents();
        };
        if (tool)
            user(tool, tool->rect().center());
        else
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuMakeDimension"));
        const double unit = worldPerPixel(w);
        for (int run = 0; run < 100; ++run) {
            SCOPED_TRACE(run);
            const long before = count(w);
            user(below, below->rect().center());
            user(above, above->rect().center());
            const int y = 80 + (run % 10) * 30, x = 100 + (run % 7) * 10;
            // The pointer crosses the drawing from the band to the points
            // and from the first point to the second.
            for (int k = 1; k <= 4; ++k)
                QTest::mouseMove(s, QPoint(x, y * k / 4));
            user(s, QPoint(x, y));
            for (int k = 1; k <= 4; ++k)
                QTest::mouseMove(s, QPoint(x + 300 * k / 4, y));
            user(s, QPoint(x + 300, y));
            for (int k = 4; k >= 1; --k)
                QTest::mouseMove(s, QPoint(x + 300, y * k / 4));
            ASSERT_EQ(count(w), before + 1);
            const Range r = marked(w);
            EXPECT_NEAR(r.maxX - r.minX, 300 * unit, 2 * unit) << "from the first click to the second";
            // Nothing of the band is left behind: a fresh paint shows the same
            // (while the runs' dimensions do not yet cross each other).
            const QImage shown = w.UCQXCAD()->QXC_PictureBox()->image().copy();
            w.UCQXCAD()->QXC_gsPaint();
            if (run < 10 && shown != w.UCQXCAD()->QXC_PictureBox()->image()) {
                shown.save(QStringLiteral("/tmp/h77a-left%1.png").arg(run));
                ADD_FAILURE() << "the band left a trace";
            }
        }
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

namespace {

// The glyphs of a vertical value drawn left of its dimension line, from the
// first (lowest, the value reads upward) on: each glyph's rows and the
// column its top reaches (its leftmost ink).
struct Glyph
{
    int top = 0, bottom = 0, left = 0;
};

std::vector<Glyph> valueGlyphs(const QImage& shown)
{
    const auto ink = [&](int x, int y) { return qGray(shown.pixel(x, y)) < 128; };
    // The dimension line: the column with the most ink.
    int lineX = 0, most = 0;
    for (int x = 0; x < shown.width(); ++x) {
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            n += ink(x, y);
        if (n > most)
            most = n, lineX = x;
    }
    // Rows with ink left of the line (the arrows' heads lie within a few
    // pixels of it, the value further out).
    std::vector<Glyph> glyphs;
    Glyph g;
    bool in = false;
    for (int y = shown.height() - 1; y >= 0; --y) {
        int left = -1;
        for (int x = std::max(0, lineX - 80); x < lineX - 8; ++x)
            if (ink(x, y)) {
                left = x;
                break;
            }
        if (left >= 0 && !in) {
            g = Glyph{y, y, left};
            in = true;
        } else if (left >= 0) {
            g.top = y;
            g.left = std::min(g.left, left);
        } else if (in) {
            glyphs.push_back(g);
            in = false;
        }
    }
    return glyphs;
}

} // namespace

// A vertical dimension's value stands whole after a save and reopen (the
// sketch opens on its whole paper), fitted to the figures (図形全体, the
// command word typed) and one and two wheel notches in: its first glyph (a
// 7, whose top bar is its leftmost ink) reaches the same top line as the
// next.
TEST_F(EditorKeyboard, AVerticalValueStandsWholeAfterReopening)
{
    open([&](frmEditMamezu& w) {
        QWidget* s = surface(w);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuToolSnapOff"));
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuMakeDimension"));
        QTest::mouseClick(w.UCMENUBOX()->findChild<QAbstractButton*>(QStringLiteral("optPos_3")), Qt::LeftButton);
        click(s, QPoint(300, 400));
        click(s, QPoint(300, 196));
        ASSERT_EQ(count(w), 1);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
    open([&](frmEditMamezu& w) {
        QWidget* s = surface(w);
        const auto check = [&](const char* view) {
            SCOPED_TRACE(view);
            QApplication::processEvents();
            const std::vector<Glyph> glyphs = valueGlyphs(w.UCQXCAD()->QXC_PictureBox()->image());
            ASSERT_GE(glyphs.size(), 4u) << "the value's glyphs";
            EXPECT_LE(std::abs(glyphs[0].left - glyphs[1].left), 1)
                << "first glyph's top at " << glyphs[0].left << ", the next's at " << glyphs[1].left;
        };
        type(w, QStringLiteral("DispZoomAll"));
        check("fitted to the figures");
        const QPoint at(s->width() / 2, s->height() / 2);
        for (const char* view : {"a notch in", "two notches in"}) {
            QWheelEvent e(QPointF(at), QPointF(s->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(s, &e);
            check(view);
        }
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

namespace {

// The value position of each dimension of the drawing (its 4002 node's
// first value), in the order they were made.
std::vector<double> dimensionPositions(cadstore::clsDataBase& db)
{
    std::vector<double> out;
    cadedit::forEachFigure(db, [&](long f, long, long, long) {
        const cadstore::clsFigure& g = *db.Figure(f);
        if (g.FID != cadstore::FidDimension)
            return;
        for (long p = g.N_Node, k = 0; p > 0 && k < 64; ++k) {
            const cadstore::clsNumber& n = *db.Number(p);
            if (n.NID == 4002)
                out.push_back(n.x);
            p = n.N_Next;
            if (p == g.N_Node)
                break;
        }
    });
    return out;
}

} // namespace

// Every kind of edit made with keys and clicks is taken back by Ctrl+Z, and
// exactly that one: the drawing comes back to what it was just before the
// edit, and a second Ctrl+Z changes nothing more. A paste after a cut is
// taken away (it once brought the cut figures back beside the pasted ones).
TEST_F(EditorKeyboard, CtrlZTakesBackEveryKindOfEdit)
{
    player.scripts[QStringLiteral("FrmColor2")] = [](QDialog& d) {
        QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("picColor_8")), Qt::LeftButton);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    };
    player.scripts[QStringLiteral("dlgInputText")] = [](QDialog& d) {
        auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtInput"));
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("No.9"));
        QTest::keyClick(box, Qt::Key_Return);
    };
    // The one-line box of a text edit is shown for real.
    struct Showing : forms::ScriptedPrompter
    {
        std::optional<std::string> input(const forms::InputRequest& r) override
        {
            ScriptedPrompter::input(r);
            return r.show ? r.show() : std::nullopt;
        }
    } showing;
    forms::PrompterScope showingScope{showing};
    open([&](frmEditMamezu& w) {
        QWidget* s = surface(w);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuToolSnapOff"));
        drawThreeLines(w);
        // A text below the lines, at the pixels (280..320, 430..450).
        gdi::PictureBox* box = w.UCQXCAD()->QXC_PictureBox();
        const auto world = [&](QPoint p) {
            return cadstore::PointIn{box->fromPixelsX(p.x()),
                                     box->fromPixelsY(0) + box->fromPixelsY(s->height()) - box->fromPixelsY(p.y()),
                                     0, 0};
        };
        const auto corner = [&](int x, int y, short nid) {
            cadstore::PointIn p = world(QPoint(x, y));
            p.NID = nid;
            return p;
        };
        store(w).gfSetText(cadstore::FidText, "測点", 2001, corner(280, 450, 3002), corner(320, 450, 3004),
                           corner(320, 430, 3004), corner(280, 430, 3005));
        w.UCQXCAD()->QXC_gsPaint();
        ASSERT_EQ(count(w), 4);

        const auto drawing = [&] { return edittest::dump(store(w)); };
        const auto pick = [&](QPoint p) {
            key(w, Qt::Key_Escape);
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuEditSelectUser"));
            click(s, p);
            ASSERT_EQ(store(w).FigureMarkCount(), 1);
        };
        const auto ctrl = [&](Qt::Key k) { key(w, k, Qt::ControlModifier); };
        struct Row
        {
            const char* name;
            std::function<void()> prepare, edit;
        };
        const std::vector<Row> rows = {
            {"delete", [&] { pick(QPoint(300, 250)); }, [&] { key(w, Qt::Key_Delete); }},
            {"cut of all", [&] { ctrl(Qt::Key_A); }, [&] { ctrl(Qt::Key_X); }},
            {"paste of a copy",
             [&] {
                 pick(QPoint(300, 150));
                 ctrl(Qt::Key_C);
             },
             [&] {
                 ctrl(Qt::Key_V);
                 click(s, QPoint(200, 400));
             }},
            {"move by dragging", [&] { pick(QPoint(300, 250)); },
             // Along the line, away from its handles (a flat line's middle
             // is the handle that scales it up and down).
             [&] { drag(s, QPoint(220, 250), QPoint(260, 290)); }},
            {"turn from the menu", [&] { pick(QPoint(300, 350)); },
             [&] { EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuEditRotateL90")); }},
            {"mirror from the menu", [&] { pick(QPoint(300, 350)); },
             [&] { EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuEditMirrorLR")); }},
            {"line colour from the band", [&] { pick(QPoint(300, 150)); },
             [&] {
                 QTest::mouseClick(w.UCMENUBOX()->findChild<QPushButton*>(QStringLiteral("cmdLineColor")),
                                   Qt::LeftButton);
                 // The window system gives the editor the activation back
                 // when the palette closes; the offscreen platform does not.
                 QCoreApplication::processEvents();
                 w.activateWindow();
                 ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
             }},
            {"text typed anew", [&] { pick(QPoint(300, 440)); },
             [&] {
                 EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuEditString"));
                 QCoreApplication::processEvents();
                 w.activateWindow();
                 ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
             }},
            // Last: it leaves the drawing empty.
            {"paste after a cut of all",
             [&] {
                 key(w, Qt::Key_Escape);
                 ctrl(Qt::Key_A);
                 ctrl(Qt::Key_X);
                 ASSERT_EQ(count(w), 0);
             },
             [&] {
                 ctrl(Qt::Key_V);
                 click(s, QPoint(300, 300));
                 ASSERT_EQ(count(w), 4);
             }},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            row.prepare();
            const std::vector<std::string> before = drawing();
            row.edit();
            ASSERT_NE(drawing(), before) << "the edit changed the drawing";
            ctrl(Qt::Key_Z);
            EXPECT_EQ(drawing(), before) << "Ctrl+Z took the edit back";
            ctrl(Qt::Key_Z);
            EXPECT_EQ(drawing(), before) << "a second Ctrl+Z changes nothing";
            EXPECT_EQ(panel(w, "Count"), "要素: " + std::to_string(before.size()));
        }
        EXPECT_TRUE(player.unexpected.isEmpty()) << player.unexpected.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

// 寸法値表示 picked while making dimensions goes where every band's pick
// goes: to the marked figures when there are any, else to the next ones. 下
// picked with nothing marked, A drawn, 上 picked: A, marked as the one just
// made, takes 上 and the band shows it; B drawn is made 下, as the current
// attributes still say. With nothing marked a pick goes to the next
// dimensions.
TEST_F(EditorKeyboard, ADimensionPositionPickGoesToTheMarkedOrElseToTheNextDimensions)
{
    open([&](frmEditMamezu& w) {
        QWidget* s = surface(w);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuToolSnapOff"));
        auto* bar = w.UCMENUBOX();
        auto* below = bar->findChild<QAbstractButton*>(QStringLiteral("optPos_1"));
        auto* above = bar->findChild<QAbstractButton*>(QStringLiteral("optPos_3"));
        ASSERT_NE(below, nullptr);
        ASSERT_NE(above, nullptr);
        const auto pick = [](QAbstractButton* b) {
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
            QCoreApplication::processEvents();
        };
        // What the band shows: the value of its checked button (無 -1, 下 0,
        // 中 1, 上 2).
        const auto shown = [&] {
            for (int i = 0; i < 4; ++i)
                if (bar->findChild<QAbstractButton*>(QStringLiteral("optPos_%1").arg(i))->isChecked())
                    return i - 1;
            return -2;
        };
        const auto dimension = [&](int y) {
            click(s, QPoint(150, y));
            click(s, QPoint(450, y));
        };
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuMakeDimension"));
        pick(below);
        const int shownBelow = shown();
        ASSERT_EQ(shownBelow, 0);
        dimension(150);
        EXPECT_EQ(dimensionPositions(store(w)), (std::vector<double>{double(shownBelow)})) << "A is made 下";
        pick(above);
        const int shownAbove = shown();
        ASSERT_EQ(shownAbove, 2) << "the band shows the marked A";
        EXPECT_EQ(dimensionPositions(store(w)), (std::vector<double>{double(shownAbove)})) << "A took the pick";
        dimension(250);
        EXPECT_EQ(dimensionPositions(store(w)), (std::vector<double>{double(shownAbove), double(shownBelow)}))
            << "B is made as the current attributes say";

        // Nothing marked: the pick goes to the next dimension.
        key(w, Qt::Key_Escape);
        store(w).gsSetMarkAll(0);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuMakeDimension"));
        pick(above);
        dimension(350);
        EXPECT_EQ(dimensionPositions(store(w)),
                  (std::vector<double>{double(shownAbove), double(shownBelow), double(shownAbove)}));
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

// データベース参照設定 opened by its command word typed on the drawing while
// the sheet's editor runs (its menu is not shown there): the
// reference window takes the user's clicks and keys (events through the
// window system, which a window outside the running editor never gets), and
// a grid of two columns by three rows laid down (縦) is placed by a box
// dragged on the drawing: six cells, each half the box wide and a third of
// it high; the first at the top left, then down the first column, the
// fourth at the top of the second.
TEST_F(EditorKeyboard, TheReferenceWindowPlacesAGridWhileTheEditorRuns)
{
    const std::filesystem::path folder = dir.filePath(QStringLiteral("参照DB")).toStdString();
    caddbreftest::buildReferenceDatabases(folder);
    settings::setValue(settings::Hive::CurrentUser, caddbrefforms::kRefFolderKey, "MDBPath",
                       settings::RegValue::sz(folder.string()));
    open([&](frmEditMamezu& w) {
        // Modal as the program runs it (what exec() does before its loop):
        // every window outside it is blocked from the user's input.
        w.hide();
        w.setWindowModality(Qt::ApplicationModal);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_EQ(QApplication::activeModalWidget(), &w);
        QWidget* s = surface(w);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuToolSnapOff"));
        // The sheet's editor shows no ＤＢﾌｧｲﾙ参照 menu: the command word
        // typed on the drawing and Enter open the window.
        EXPECT_FALSE(w.item(QStringLiteral("mnuToolDBFile"))->isVisible());
        type(w, QStringLiteral("MakeDBFile"));
        ASSERT_TRUE(caddbrefforms::dlgDBReference::exists());
        auto& dlg = caddbrefforms::dlgDBReference::instance();
        ASSERT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("データベース参照設定"));
        QWindow* win = dlg.windowHandle();
        ASSERT_NE(win, nullptr);
        const auto child = [&](const char* name) {
            auto* c = dlg.findChild<QWidget*>(QString::fromLatin1(name));
            EXPECT_NE(c, nullptr) << name;
            return c;
        };
        // A click and keys as the window system hands them to the window.
        const auto clickOn = [&](QWidget* c, QPoint at) {
            QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, c->mapTo(&dlg, at));
            QCoreApplication::processEvents();
        };
        const auto press = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(win, k, m);
            QCoreApplication::processEvents();
        };
        // A list opened by a click, walked with the arrow keys, taken by Enter.
        const auto choose = [&](const char* name, const char* text) {
            auto* combo = static_cast<QComboBox*>(child(name));
            const int target = combo->findText(QString::fromUtf8(text));
            ASSERT_GE(target, 0) << text;
            clickOn(combo, combo->rect().center());
            for (int i = std::max(combo->currentIndex(), 0); i < target; ++i)
                press(Qt::Key_Down);
            for (int i = combo->currentIndex(); i > target; --i)
                press(Qt::Key_Up);
            press(Qt::Key_Return);
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(text)) << name;
        };
        const auto typeIn = [&](const char* name, const char* digits) {
            QWidget* box = child(name);
            clickOn(box, box->rect().center());
            ASSERT_EQ(dlg.focusWidget(), box) << name;
            press(Qt::Key_A, Qt::ControlModifier);
            for (const char* c = digits; *c; ++c)
                QTest::keyClick(win, *c);
            press(Qt::Key_Tab);
            EXPECT_EQ(static_cast<QLineEdit*>(box)->text(), QString::fromLatin1(digits)) << name;
        };
        choose("cmbFile", "DhDD.mdb");
        choose("cmbTable", "KAKUSYU_BODY");
        choose("cmbField", "差");
        typeIn("txtClmMax", "2");
        typeIn("txtRowMax", "3");
        auto* down = static_cast<QRadioButton*>(child("optMakeDir_0"));
        clickOn(down, QPoint(6, down->height() / 2));
        EXPECT_TRUE(down->isChecked());

        // The box from the pixel (150, 400) up to (350, 100): two wide by
        // three high, as the grid is laid out.
        const QPoint from(150, 400), to(350, 100);
        gdi::PictureBox* box = w.UCQXCAD()->QXC_PictureBox();
        const auto worldX = [&](int x) { return box->fromPixelsX(x); };
        const auto worldY = [&](int y) {
            return box->fromPixelsY(0) + box->fromPixelsY(s->height()) - box->fromPixelsY(y);
        };
        const double x1 = worldX(from.x()), y1 = worldY(from.y()), x2 = worldX(to.x()), y2 = worldY(to.y());
        drag(s, from, to);
        struct Cell
        {
            double left, bottom, right, top;
            std::string row;
        };
        std::vector<Cell> cells;
        cadstore::clsDataBase& db = store(w);
        cadedit::forEachFigure(db, [&](long f, long, long, long) {
            const cadstore::clsFigure& g = *db.Figure(f);
            Cell c{1e300, 1e300, -1e300, -1e300, {}};
            for (long p = g.N_Node, k = 0; p > 0 && k < 8; ++k) {
                const cadstore::clsNumber& n = *db.Number(p);
                c.left = std::min(c.left, n.x), c.right = std::max(c.right, n.x);
                c.bottom = std::min(c.bottom, n.Y), c.top = std::max(c.top, n.Y);
                p = n.N_Next;
                if (p == g.N_Node)
                    break;
            }
            std::vector<std::string> texts;
            for (long t = g.C_Node, k = 0; t > 0 && k < 8; ++k) {
                texts.push_back(db.Character(t)->text);
                t = db.Character(t)->C_Next;
                if (t == g.C_Node)
                    break;
            }
            if (!texts.empty())
                c.row = texts.back();
            cells.push_back(c);
        });
        ASSERT_EQ(cells.size(), 6u);
        const double cw = (x2 - x1) / 2, ch = (y2 - y1) / 3, e = worldPerPixel(w);
        for (std::size_t j = 0; j < cells.size(); ++j) {
            SCOPED_TRACE(j);
            const std::size_t i = j / 3, k = j % 3;
            EXPECT_NEAR(cells[j].left, x1 + cw * double(i), e);
            EXPECT_NEAR(cells[j].bottom, y1 + ch * double(3 - k - 1), e);
            EXPECT_NEAR(cells[j].right - cells[j].left, cw, e);
            EXPECT_NEAR(cells[j].top - cells[j].bottom, ch, e);
            EXPECT_EQ(cells[j].row, std::to_string(j)) << "rows counted from the row key";
        }
        clickOn(child("CloseButton"), QPoint(5, 5));
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

namespace {

// The figure made last: its kind and line attributes.
struct Made
{
    short fid = 0;
    long colour = -2;
    short style = -2;
};

Made lastMade(cadstore::clsDataBase& db)
{
    Made m;
    cadedit::forEachFigure(db, [&](long f, long, long, long) {
        const cadstore::clsFigure& g = *db.Figure(f);
        m = Made{g.FID, g.LineColor, g.LineType};
    });
    return m;
}

} // namespace

// Everyday drawing as the user does it, each row in the running editor: a
// figure begun and cancelled with Esc leaves the next figure's clicks whole;
// a band's pick with figures marked goes to them alone, Ctrl+Z takes it back
// whole, and the next figure is made as before the pick (also after the
// editor is opened again, from the stored settings); a part placed on the
// drawing is taken away by Ctrl+Z, and the edit before it stays.
TEST_F(EditorKeyboard, EverydayDrawingKeepsTheUsersClicksPicksAndParts)
{
    player.scripts[QStringLiteral("FrmColor2")] = [](QDialog& d) {
        QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("picColor_8")), Qt::LeftButton);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    };
    player.scripts[QStringLiteral("frmLineStyle")] = [](QDialog& d) {
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdSel_2")), Qt::LeftButton);
    };
    const QString part = dir.filePath(QStringLiteral("部品.prs"));
    Made plain;
    open([&](frmEditMamezu& w) {
        QWidget* s = surface(w);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuToolSnapOff"));
        const double unit = worldPerPixel(w);
        const auto drawing = [&] { return edittest::dump(store(w)); };
        const auto ctrl = [&](Qt::Key k) { key(w, k, Qt::ControlModifier); };
        const auto backToEditor = [&] {
            // The window system gives the editor the activation back when a
            // picker closes; the offscreen platform does not.
            QCoreApplication::processEvents();
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        };
        const auto band = [&](const char* name) {
            QTest::mouseClick(w.UCMENUBOX()->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
            backToEditor();
        };
        const auto position = [&](int i) {
            auto* b = w.UCMENUBOX()->findChild<QAbstractButton*>(QStringLiteral("optPos_%1").arg(i));
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
            QCoreApplication::processEvents();
        };
        const auto made = [&](const char* item, int y) {
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, QString::fromLatin1(item))) << item;
            click(s, QPoint(150, y));
            click(s, QPoint(450, y));
        };
        // The part placed below: a short line saved from the drawing.
        made("mnuMakeLine", 420);
        ASSERT_EQ(cadfiles::gfSavePartsFile(part.toStdString(), *w.UCQXCAD()->engine()), 0);
        key(w, Qt::Key_Escape);
        ctrl(Qt::Key_A);
        key(w, Qt::Key_Delete);
        ASSERT_EQ(count(w), 0);

        made("mnuMakeLine", 60);
        plain = lastMade(store(w));
        ASSERT_EQ(plain.fid, cadstore::FidLine);
        const std::vector<double> positionsBefore = [&] {
            made("mnuMakeDimension", 100);
            return dimensionPositions(store(w));
        }();
        ASSERT_EQ(positionsBefore.size(), 1u);

        struct Row
        {
            const char* name;
            std::function<void()> play;
            std::function<void(const std::vector<std::string>& before)> check;
        };
        const auto cancelledThenNew = [&](const char* item, int y) {
            return [&, item, y] {
                EXPECT_TRUE(formstest::chooseFromMenuBar(w, QString::fromLatin1(item))) << item;
                click(s, QPoint(100, y - 20));
                key(w, Qt::Key_Escape);
                made(item, y);
            };
        };
        const auto oneNewFrom150To450 = [&](const std::vector<std::string>& before) {
            EXPECT_EQ(drawing().size(), before.size() + 1) << "one figure made";
            const Range r = marked(w);
            EXPECT_NEAR(r.minX, w.UCQXCAD()->QXC_PictureBox()->fromPixelsX(150), 2 * unit)
                << "from the first click after the cancel";
            EXPECT_NEAR(r.maxX - r.minX, 300 * unit, 2 * unit) << "to the second";
        };
        // A pick with the figure just made marked, then Ctrl+Z, then a new
        // figure of the kind.
        const auto pickUndoAndNew = [&](const char* item, int y, std::function<void()> pick) {
            return [&, item, y, pick] {
                made(item, y);
                const std::vector<std::string> before = drawing();
                pick();
                EXPECT_NE(drawing(), before) << "the pick changed the marked figure";
                ctrl(Qt::Key_Z);
                EXPECT_EQ(drawing(), before) << "Ctrl+Z took the pick back whole";
                made(item, y + 20);
            };
        };
        const std::vector<Row> rows = {
            {"直線, a click, Esc, 直線, two clicks", cancelledThenNew("mnuMakeLine", 160), oneNewFrom150To450},
            {"寸法線, a click, Esc, 寸法線, two clicks", cancelledThenNew("mnuMakeDimension", 220), oneNewFrom150To450},
            {"線色 with a line marked, Ctrl+Z, a new line",
             pickUndoAndNew("mnuMakeLine", 260, [&] { band("cmdLineColor"); }),
             [&](const std::vector<std::string>&) {
                 const Made m = lastMade(store(w));
                 EXPECT_EQ(m.colour, plain.colour) << "the new line is drawn as before the pick";
             }},
            {"線種 with a line marked, Ctrl+Z, a new line",
             pickUndoAndNew("mnuMakeLine", 320, [&] { band("cmdLineStyle"); }),
             [&](const std::vector<std::string>&) {
                 EXPECT_EQ(lastMade(store(w)).style, plain.style) << "the new line is drawn as before the pick";
             }},
            {"寸法値表示 with a dimension marked, Ctrl+Z, a new dimension",
             pickUndoAndNew("mnuMakeDimension", 380, [&] { position(positionsBefore[0] == 2 ? 1 : 3); }),
             [&](const std::vector<std::string>&) {
                 EXPECT_EQ(dimensionPositions(store(w)).back(), positionsBefore[0])
                     << "the new dimension is made as before the pick";
             }},
            {"a part placed, Ctrl+Z",
             [&] {
                 EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuMakeLine"));
                 click(s, QPoint(150, 480));
                 click(s, QPoint(200, 480));
                 const std::vector<std::string> beforePart = drawing();
                 cadfiles::gudtPartsLoad = {100, part.toStdString(), true};
                 type(w, QStringLiteral("PartsLoadRun"));
                 click(s, QPoint(300, 300));
                 ASSERT_EQ(drawing().size(), beforePart.size() + 1) << "the part was placed";
                 ctrl(Qt::Key_Z);
                 EXPECT_EQ(drawing(), beforePart) << "Ctrl+Z took the part away and kept the line before it";
             },
             [&](const std::vector<std::string>&) {}},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            key(w, Qt::Key_Escape);
            const std::vector<std::string> before = drawing();
            row.play();
            row.check(before);
        }
        EXPECT_TRUE(player.unexpected.isEmpty()) << player.unexpected.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
    // The next opening reads the stored settings: a new line and a new
    // dimension are made as before the picks.
    open([&](frmEditMamezu& w) {
        QWidget* s = surface(w);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuMakeLine"));
        click(s, QPoint(150, 550));
        click(s, QPoint(450, 550));
        const Made m = lastMade(store(w));
        EXPECT_EQ(m.colour, plain.colour);
        EXPECT_EQ(m.style, plain.style);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

// A band round many figures leaves them marked and shows it: up to 31 each
// with its own handles, from 32 on only the dashed frame with eight handles
// round them all, drawn in the handle colour along the marked figures'
// range on top of whatever the drawing holds there. A band round about 13,000
// figures of the 100,000-figure sketch was said to show no mark. The rows on
// either side of 32 and one far past it hold the line where the figures'
// own handles stop.
TEST_F(EditorKeyboard, ABandRoundManyFiguresShowsTheirMarks)
{
    const auto grid = [](int across, int down) {
        // Lines 6 long, 10 apart; a circle far round them, so the paper is
        // larger than the band.
        QByteArray body;
        for (int i = 0; i < across; ++i)
            for (int j = 0; j < down; ++j)
                body += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n" + viewcheck::number(i * 10) + "\r\n 20\r\n" +
                        viewcheck::number(j * 10) + "\r\n 11\r\n" + viewcheck::number(i * 10 + 6) + "\r\n 21\r\n" +
                        viewcheck::number(j * 10) + "\r\n";
        body += viewcheck::circle(across * 5, down * 5, across * 10 + down * 10);
        return viewcheck::entities(body);
    };
    // A band round a grid's lines, clear of its circle.
    const auto round = [](int across, int down) {
        return Range{-3, -3, across * 10.0 - 1, down * 10.0 - 7};
    };
    // A text ABCD of height 10 at the origin (its box 40 by 10, a whole
    // character each) and a line across it from (-20, -20) to (60, 30), so
    // the frame round both stands clear of the text's box; a circle far
    // round them.
    const QByteArray textAndLine = viewcheck::entities(
        "  0\r\nTEXT\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n10\r\n  1\r\nABCD\r\n"
        "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n-20\r\n 20\r\n-20\r\n 11\r\n60\r\n 21\r\n30\r\n" +
        viewcheck::circle(20, 5, 140));
    // A circle or an ellipse about (20, 20) and a line across it from the
    // origin to (40, 40), a circle far round them.
    const auto roundAndLine = [](const QByteArray& round) {
        return viewcheck::entities(round +
                                   "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n40\r\n 21\r\n40\r\n" +
                                   viewcheck::circle(20, 20, 150));
    };
    // An ellipse 24 by 12 turned 30 degrees: its axis ends and the corners of
    // the box on its axes, turned about its centre.
    const double c30 = std::sqrt(3.0) / 2, s30 = 0.5;
    const auto onEllipse = [&](double x, double y) { return QPointF(20 + x * c30 - y * s30, 20 + x * s30 + y * c30); };
    const QByteArray ellipse = "  0\r\nELLIPSE\r\n  8\r\n0\r\n 10\r\n20\r\n 20\r\n20\r\n 11\r\n" +
                               viewcheck::number(12 * c30) + "\r\n 21\r\n" + viewcheck::number(12 * s30) +
                               "\r\n 40\r\n0.5\r\n 41\r\n0\r\n 42\r\n6.283185307179586\r\n";
    using Sides = std::vector<std::pair<QPointF, QPointF>>;
    const Sides circleBox = {{{10, 10}, {30, 10}}, {{30, 10}, {30, 30}}, {{30, 30}, {10, 30}}, {{10, 30}, {10, 10}}};
    const Sides ellipseBox = {{onEllipse(-12, -6), onEllipse(12, -6)},
                              {onEllipse(12, -6), onEllipse(12, 6)},
                              {onEllipse(12, 6), onEllipse(-12, 6)},
                              {onEllipse(-12, 6), onEllipse(-12, -6)}};
    // A text's box and its line.
    const Sides textBox = {{{0, 0}, {40, 0}}, {{40, 0}, {40, 10}}, {{40, 10}, {0, 10}}, {{0, 10}, {0, 0}}};
    struct Row
    {
        const char* name;
        QByteArray drawing;
        Range band;
        double least, most; // marked figures
        int across, down;   // the grid's lines (0: not a grid)
        bool ownHandles;
        std::vector<QPointF> handles; // of the figures of a drawing not a grid
        Sides dashed;                 // and the dashed sides round them
    } rows[] = {
        {"20 lines", grid(5, 4), round(5, 4), 20, 20, 5, 4, true, {}, {}},
        {"31 lines", grid(31, 1), round(31, 1), 31, 31, 31, 1, true, {}, {}},
        {"32 lines", grid(8, 4), round(8, 4), 32, 32, 8, 4, false, {}, {}},
        {"1,000 lines", grid(40, 25), round(40, 25), 1000, 1000, 40, 25, false, {}, {}},
        {"a text and a line",
         textAndLine,
         {-23, -23, 63, 33},
         2,
         2,
         0,
         0,
         true,
         {{0, 0}, {40, 0}, {40, 10}, {0, 10}, {20, 0}, {40, 5}, {20, 10}, {0, 5}, {-20, -20}, {20, 5}, {60, 30}},
         textBox},
        {"a circle and a line",
         roundAndLine(viewcheck::circle(20, 20, 10)),
         {-3, -3, 43, 43},
         2,
         2,
         0,
         0,
         true,
         {{20, 10}, {20, 30}, {10, 20}, {30, 20}, {0, 0}, {40, 40}},
         circleBox},
        {"an ellipse turned 30 degrees and a line",
         roundAndLine(ellipse),
         {-3, -3, 43, 43},
         2,
         2,
         0,
         0,
         true,
         {onEllipse(0, -6), onEllipse(0, 6), onEllipse(-12, 0), onEllipse(12, 0), {0, 0}, {40, 40}},
         ellipseBox},
        {"about 13,000 figures of the 100,000-figure sketch",
         QByteArray::fromStdString(cadfiles::testing::largeSketchDxf()),
         {100, 100, 460, 460},
         10000,
         16000,
         0,
         0,
         false,
         {},
         {}},
    };
    // The handle colour: pure green, which no figure here is drawn in.
    const auto handle = [](const QImage& img, int x, int y) {
        if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
            return false;
        const QColor c = img.pixelColor(x, y);
        return c.green() > 200 && c.red() < 60 && c.blue() < 60;
    };
    const auto near = [&](const QImage& img, QPoint p, int d) {
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx)
                if (handle(img, p.x() + dx, p.y() + dy))
                    return true;
        return false;
    };
    // A handle itself, not a dash of a frame through the place: a square
    // filled in the handle colour (two pixels each way at least) within two
    // pixels of it.
    const auto handleNear = [&](const QImage& img, QPoint p) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = p.x() + dx, y = p.y() + dy;
                if (handle(img, x, y) && handle(img, x + 1, y) && handle(img, x, y + 1) && handle(img, x + 1, y + 1))
                    return true;
            }
        return false;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(drawing, row.drawing);
        open([&](frmEditMamezu& w) {
            QApplication::processEvents();
            QWidget* s = surface(w);
            cadapi::Convert& cv = *w.UCQXCAD()->engine()->clsConvert();
            Window v;
            cv.gsGetWindowPort(v.x1, v.y1, v.x2, v.y2);
            const auto pixel = [&](double x, double y) {
                return QPoint(int(std::lround((x - v.x1) / (v.x2 - v.x1) * s->width())),
                              int(std::lround((v.y2 - y) / (v.y2 - v.y1) * s->height())));
            };
            drag(s, pixel(row.band.minX, row.band.minY), pixel(row.band.maxX, row.band.maxY));
            QApplication::processEvents();
            const double many = store(w).FigureMarkCount();
            EXPECT_GE(many, row.least);
            EXPECT_LE(many, row.most);
            const QImage shown = w.UCQXCAD()->QXC_PictureBox()->image();
            // The frame round the marked figures: its eight handles, and its
            // dashes along each side between them.
            const Range r = marked(w);
            const QPoint lo = pixel(r.minX, r.minY), hi = pixel(r.maxX, r.maxY), mid = (lo + hi) / 2;
            const QPoint frame[] = {lo, QPoint(hi.x(), lo.y()), hi, QPoint(lo.x(), hi.y()), QPoint(mid.x(), lo.y()),
                                    QPoint(mid.x(), hi.y()), QPoint(lo.x(), mid.y()), QPoint(hi.x(), mid.y())};
            for (const QPoint p : frame)
                EXPECT_TRUE(handleNear(shown, p)) << "a frame's handle at " << p.x() << ", " << p.y();
            int along = 0, dashed = 0;
            for (int x = lo.x() + 4; x <= hi.x() - 4; ++x, along += 2)
                dashed += near(shown, QPoint(x, lo.y()), 1) + near(shown, QPoint(x, hi.y()), 1);
            for (int y = hi.y() + 4; y <= lo.y() - 4; ++y, along += 2)
                dashed += near(shown, QPoint(lo.x(), y), 1) + near(shown, QPoint(hi.x(), y), 1);
            EXPECT_GE(dashed, along / 3) << "the frame's dashes";
            // Up to 31, a handle on each line's middle too; from 32 on none
            // (the lines inside the frame, clear of its dashes and of its
            // handles, are bare).
            const auto clear = [&](QPoint p) {
                return std::none_of(std::begin(frame), std::end(frame), [&](QPoint h) {
                    return std::abs(h.x() - p.x()) <= 12 && std::abs(h.y() - p.y()) <= 12;
                });
            };
            int lines = 0, handled = 0;
            for (int i = 0; i < row.across; ++i)
                for (int j = 0; j < row.down; ++j) {
                    const QPoint p = pixel(i * 10 + 3, j * 10);
                    if (row.ownHandles || (i > 0 && i + 1 < row.across && j > 0 && j + 1 < row.down && clear(p))) {
                        ++lines;
                        handled += handleNear(shown, p);
                    }
                }
            if (row.across > 0)
                ASSERT_GT(lines, 0) << "lines to look at";
            // Each line's ends carry a handle of their own too.
            if (row.ownHandles)
                for (int i = 0; i < row.across; ++i)
                    for (int j = 0; j < row.down; ++j)
                        EXPECT_TRUE(near(shown, pixel(i * 10, j * 10), 2) && near(shown, pixel(i * 10 + 6, j * 10), 2))
                            << "the ends of line " << i << ", " << j;
            // A marked text shows a handle on its box's corners and on its
            // sides' middles, its box dashed; a circle or an ellipse on its
            // axes' ends, the box on its axes dashed; a line, on its ends and
            // middle.
            for (const QPointF p : row.handles)
                EXPECT_TRUE(handleNear(shown, pixel(p.x(), p.y()))) << "a handle at " << p.x() << ", " << p.y();
            for (const auto& [from, to] : row.dashed) {
                const QPoint a = pixel(from.x(), from.y()), b = pixel(to.x(), to.y());
                const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
                int seen = 0, onIt = 0, looked = 0;
                for (int k = 4; k <= steps - 4; ++k, ++looked) {
                    seen += near(shown, a + (b - a) * k / steps, 1);
                    onIt += near(shown, a + (b - a) * k / steps, 0);
                }
                EXPECT_GE(seen * 3, looked) << "the dashes from " << from.x() << ", " << from.y() << " to " << to.x()
                                            << ", " << to.y();
                // Dashed, not drawn whole: on an upright or level side, gaps
                // between the dashes.
                if (a.x() == b.x() || a.y() == b.y())
                    EXPECT_LT(onIt * 10, looked * 9) << "a whole line from " << from.x() << ", " << from.y();
            }
            // Nothing is drawn in the handle colour away from the frame.
            int stray = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    stray += handle(shown, x, y) && (x < lo.x() - 8 || x > hi.x() + 8 || y < hi.y() - 8 || y > lo.y() + 8);
            EXPECT_EQ(stray, 0) << "pixels in the handle colour outside the frame";
            EXPECT_EQ(handled, row.ownHandles ? lines : 0) << "lines with a handle of their own, of " << lines;
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
        });
    }
}
