// The sketch editor window offscreen, as a user drives it: menu bands made
// from its menus, a tool button running its menu item, a line drawn with
// the mouse in the colour picked on the line-colour band, 終了 saving the
// drawing (read back by python3-ezdxf); the format bands kept in step with
// the drawing control through its request event; the band layout and the
// View marks surviving a new opening.

#include "EditorDriving.h"
#include "sketch/editor/frmEditMamezu.h"
#include "sketch/Mod_DxfReader.h"

#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "menubar/CoolBar.h"
#include "menubar/UCMENUBOX.h"
#include "settings/Folders.h"
#include "settings/Profile.h"
#include "widget/UCQXCAD.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using sketch::frmEditMamezu;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using Words = std::vector<QStringList>;

// Plays each modal window met by the script of its object name.
struct Player
{
    std::map<QString, std::function<void(QDialog&)>> scripts;
    forms::ModalDriverScope scope{[this](QDialog& d) {
        const auto it = scripts.find(d.objectName());
        ASSERT_NE(it, scripts.end()) << d.objectName().toStdString();
        it->second(d);
    }};
};

void mouse(QWidget* w, QEvent::Type type, Qt::MouseButtons held, QPoint p)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent ev(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ev);
}

// A line dragged on the drawing surface.
void dragLine(QWidget* surface, QPoint a, QPoint b)
{
    mouse(surface, QEvent::MouseButtonPress, Qt::LeftButton, a);
    mouse(surface, QEvent::MouseMove, Qt::LeftButton, (a + b) / 2);
    mouse(surface, QEvent::MouseMove, Qt::LeftButton, b);
    mouse(surface, QEvent::MouseButtonRelease, Qt::NoButton, b);
    mouse(surface, QEvent::MouseMove, Qt::NoButton, b);
}

// The drawing's LINE entities as python3-ezdxf reads them: "colour x1 y1 x2 y2".
QStringList ezdxfLines(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, ezdxf\n"
                            "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
                            "    print(e.dxf.color)\n"),
             file});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class EditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings::setFolders({dir.filePath(QStringLiteral("user")).toStdString(),
                              dir.filePath(QStringLiteral("system")).toStdString()});
        QDir().mkpath(dir.filePath(QStringLiteral("user")));
        drawing = dir.filePath(QStringLiteral("1_K001.DXF"));
        QFile f(drawing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // a sheet without a sketch: an empty file
        // The program's palette behind the bands' colour buttons.
        sketch::installSketchEditor();
        // Smaller than the (offscreen) screen, in normal state.
        owner.resize(700, 560);
        owner.move(60, 40);
        owner.show();
    }
    void TearDown() override { settings::setFolders({}); }

    // Opens the editor; `play` runs while it is shown.
    bool open(const std::function<void(frmEditMamezu&)>& play)
    {
        player.scripts[QStringLiteral("frmEditMamezu")] = [&](QDialog& d) {
            auto& w = static_cast<frmEditMamezu&>(d);
            QObject::connect(&w, &frmEditMamezu::commandSent, &w,
                             [this](const QStringList& words) { sent.push_back(words); });
            QApplication::processEvents();
            play(w);
        };
        frmEditMamezu window(&owner);
        std::string path = drawing.toStdString();
        return window.gfShowForm(&owner, path);
    }
    static QToolButton* button(frmEditMamezu& w, const char* itemName)
    {
        const long id = w.item(QString::fromLatin1(itemName))->property("velkanMenuCommandId").toLongLong();
        auto* b = w.UCMENUBOX()->findChild<QToolButton*>(QStringLiteral("KEY%1").arg(id));
        EXPECT_NE(b, nullptr) << itemName;
        return b;
    }
    // A band's button clicked as the pointer clicks it: a push or tool
    // button in its middle, a check box on its box.
    static void click(QAbstractButton* b)
    {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        const QPoint at = qobject_cast<QCheckBox*>(b) ? QPoint(6, b->height() / 2) : b->rect().center();
        QTest::mouseClick(b, Qt::LeftButton, {}, at);
    }
    // The words sent since the last look, and forget them.
    Words take()
    {
        Words out;
        out.swap(sent);
        return out;
    }

    QTemporaryDir dir;
    QString drawing;
    QWidget owner;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope prompterScope{prompter};
    Player player;
    Words sent;
};

} // namespace

TEST_F(EditorWindow, ALineDrawnInRedIsSavedByExit)
{
    player.scripts[QStringLiteral("FrmColor2")] = [](QDialog& d) {
        QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("picColor_8")), Qt::LeftButton);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    };
    const bool unsaved = open([&](frmEditMamezu& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("ソルドカ(ＤＸＦエディター)"));
        EXPECT_EQ(w.item(QStringLiteral("mnuHelpVersion"))->text(), QStringLiteral("ソルドカのバージョン(&A)..."));
        // Opened over an owner in normal state smaller than the screen: same place and size.
        EXPECT_EQ(w.geometry(), owner.geometry());
        // The 直線 button runs its menu item, which starts the line.
        QSignalSpy ran(w.item(QStringLiteral("mnuMakeLine")), &QAction::triggered);
        take();
        click(button(w, "mnuMakeLine"));
        EXPECT_EQ(ran.count(), 1);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), QStringList{QStringLiteral("MakeLine")});
        EXPECT_EQ(w.UCQXCAD()->findChild<QLabel*>(QStringLiteral("Mode"))->text(), QStringLiteral("作図：直線"));
        // Red on the line-colour band.
        take();
        click(w.UCMENUBOX()->findChild<QPushButton*>(QStringLiteral("cmdLineColor")));
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), (QStringList{QStringLiteral("FormatSetLineColor"), QStringLiteral(" 255")}));
        EXPECT_EQ(w.UCMENUBOX()->lngLineColor(), 255);
        QWidget* surface = w.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase"));
        dragLine(surface, QPoint(100, 100), QPoint(300, 220));
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_FALSE(unsaved) << "a save was started";
    EXPECT_EQ(ezdxfLines(drawing), QStringList{QStringLiteral("1")}) << "one red LINE";
}

// The control's requests through its request event; each row starts from a
// fresh read-back and checks the band and the words sent, including the
// user's change that follows.
TEST_F(EditorWindow, FormatRequestsKeepTheBandsInStep)
{
    using Box = menubar::UCMENUBOX;
    struct Row
    {
        const char* name;
        const char* request;
        const char* value;
        std::function<long(Box&)> band; // the band read after the request
        long expected;
        std::function<void(frmEditMamezu&)> user; // then the user's change, if any
        Words words;                               // words sent after the request
    };
    const auto lineColour = [](Box& b) { return b.lngLineColor(); };
    const std::vector<Row> rows = {
        {"same colour sends nothing", "SetFormatToolBarSetLineColor", " 255", lineColour, 255, nullptr, {}},
        // A band that reports nothing when written must not swallow the
        // user's next change.
        {"new colour, then the user's fore colour is sent", "SetFormatToolBarSetLineColor", "128", lineColour, 128,
         [](frmEditMamezu& w) { click(w.UCMENUBOX()->findChild<QPushButton*>(QStringLiteral("cmdForeColor"))); },
         {{"FormatSetForeColor", " 255"}}},
        // Each request lands on the band of its own name, never the other.
        {"width request sets the width", "SetFormatToolBarSetLineWidth", " 3", [](Box& b) { return b.intLineWidth(); },
         3, nullptr, {}},
        {"style request sets the style", "SetFormatToolBarSetLineStyle", " 2", [](Box& b) { return b.intLineStyle(); },
         2, nullptr, {}},
        {"width too large for the band is ignored", "SetFormatToolBarSetLineWidth", "99999",
         [](Box& b) { return b.intLineWidth(); }, 0, nullptr, {}},
        {"not a number reads as 0", "SetFormatToolBarSetFillStyle", "abc", [](Box& b) { return b.intFillStyle(); }, 0,
         nullptr, {}},
        // The check box's own report of the write goes back to nobody.
        {"bold written, no echo", "SetFormatToolBarSetFontBold", "1", [](Box& b) { return b.blnFontBold() ? 1 : 0; },
         1, nullptr, {}},
        {"distance written, no echo", "SetFormatToolBarSetDimDispAway", " 4", [](Box& b) { return b.intDimAway(); }, 4,
         nullptr, {}},
        {"empty font name keeps the band's", "SetFormatToolBarSetFontName", "",
         [](Box& b) { return b.strFontName() == "ＭＳ ゴシック" ? 1 : 0; }, 1, nullptr, {}},
        {"a font name without an echo", "SetFormatToolBarSetFontName", "ＭＳ 明朝",
         [](Box& b) { return b.strFontName() == "ＭＳ 明朝" ? 1 : 0; }, 1, nullptr, {}},
        {"italic has no band", "SetFormatToolBarSetFontItalic", "1", lineColour, 0, nullptr, {}},
        {"flat frames", "SetFormatToolBarSetFrameFlat", "", [](Box& b) { return b.intAppearance(); }, 0, nullptr, {}},
        {"font read-back sends the six words in order", "RefreshFormatToolBar", "Font", lineColour, 0, nullptr,
         {{"FormatGetFontName"},
          {"FormatGetFontColor"},
          {"FormatGetFontBold"},
          {"FormatGetFontStrikethru"},
          {"FormatGetFontUnderLine"},
          {"FormatGetFontSize"}}},
        {"user bold sends 1", "", "", lineColour, 0,
         [](frmEditMamezu& w) { click(w.UCMENUBOX()->findChild<QCheckBox*>(QStringLiteral("chkBold"))); },
         {{"FormatSetFontBold", "1"}}},
        {"user size flag sends -1", "", "", lineColour, 0,
         [](frmEditMamezu& w) { click(w.UCMENUBOX()->findChild<QCheckBox*>(QStringLiteral("chkSize"))); },
         {{"FormatSetFontSize", "-1"}}},
        {"arrow index 2 sends nothing", "", "", lineColour, 0,
         [](frmEditMamezu& w) {
             int index = 2, type = 1;
             emit w.UCMENUBOX()->ChangeDimArrowType(index, type);
         },
         {}},
    };
    player.scripts[QStringLiteral("FrmColor2")] = [](QDialog& d) {
        QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("picColor_8")), Qt::LeftButton);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    };
    open([&](frmEditMamezu& w) {
        // The font name is read back as text, not as a number.
        EXPECT_EQ(w.UCMENUBOX()->strFontName(), "ＭＳ ゴシック");
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            Box& b = *w.UCMENUBOX();
            b.setLngLineColor(row.request == std::string("SetFormatToolBarSetLineColor") ? 255 : 0);
            b.setIntLineWidth(0);
            b.setStrFontName("ＭＳ ゴシック");
            b.setIntAppearance(1);
            take();
            if (*row.request)
                w.onRequestCommand(QString::fromUtf8(row.request), QString::fromUtf8(row.value));
            if (row.band) {
                EXPECT_EQ(row.band(b), row.expected);
            }
            if (row.user)
                row.user(w);
            Words expected;
            for (const QStringList& words : row.words)
                expected.push_back(words);
            EXPECT_EQ(take(), expected);
        }
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

// Hiding 編集 from the View menu and moving a band are the user's layout:
// the next opening finds them in the settings folder.
TEST_F(EditorWindow, BandLayoutAndViewMarksSurviveReopening)
{
    int editBand = 0;
    open([&](frmEditMamezu& w) {
        EXPECT_TRUE(w.item(QStringLiteral("mnuViewMenuBar(2)"))->isChecked());
        EXPECT_TRUE(w.UCMENUBOX()->blnMenuBandVisible(2));
        EXPECT_TRUE(w.UCMENUBOX()->blnMenuBandVisible(4));
        EXPECT_FALSE(w.UCMENUBOX()->blnMenuBandVisible(1));
        EXPECT_TRUE(w.UCMENUBOX()->blnToolBandVisible(1));
        const int before = w.UCQXCAD()->geometry().top();
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuViewMenuBar(2)"));
        EXPECT_FALSE(w.item(QStringLiteral("mnuViewMenuBar(2)"))->isChecked());
        EXPECT_FALSE(w.UCMENUBOX()->blnMenuBandVisible(2));
        // The drawing follows the cool-bar's new height.
        EXPECT_EQ(w.UCQXCAD()->geometry().top(), w.UCMENUBOX()->geometry().bottom() + 1);
        EXPECT_LE(w.UCQXCAD()->geometry().top(), before);
        editBand = w.UCMENUBOX()->record(4).bandIndex;
        w.UCMENUBOX()->coolBar()->moveBand(editBand, 1);
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
    const std::string ini = dir.filePath(QStringLiteral("user/QXCAD_COOLBAR.INI")).toStdString();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(ini)));
    EXPECT_EQ(settings::GetPrivateProfileString("INDEX:2", "VISIBLE", "", ini), "False");
    open([&](frmEditMamezu& w) {
        EXPECT_FALSE(w.item(QStringLiteral("mnuViewMenuBar(2)"))->isChecked());
        EXPECT_FALSE(w.UCMENUBOX()->blnMenuBandVisible(2));
        EXPECT_TRUE(w.item(QStringLiteral("mnuViewMenuBar(4)"))->isChecked());
        EXPECT_EQ(w.UCMENUBOX()->coolBar()->position(w.UCMENUBOX()->record(4).bandIndex), 1);
        // Shown again from the View menu.
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuViewMenuBar(2)"));
        EXPECT_TRUE(w.UCMENUBOX()->blnMenuBandVisible(2));
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

// The menu tree's words as the drawing control knows them, and the mode-0
// menus.
TEST_F(EditorWindow, MenuItemsSendTheirWords)
{
    const std::vector<std::pair<const char*, QStringList>> rows = {
        {"mnuToolScale1_50", {"ToolScale1Set/50"}},
        {"mnuEditCopy", {"EdittCopy"}},
        {"mnuMakeRectangle", {"MakeRegion"}},
        {"mnuEditSelctTypePerfect", {"SelectTypePerfect"}},
        {"mnuHelpVersion", {"HelpAbout", "ソルドカ"}},
    };
    player.scripts[QStringLiteral("frmAbout")] = [](QDialog& d) { d.reject(); };
    open([&](frmEditMamezu& w) {
        for (const char* hidden : {"mnuFileNew", "mnuFilePrint", "mnuParts", "mnuToolLayer", "mnuViewButton"})
            EXPECT_FALSE(w.item(QString::fromLatin1(hidden))->isVisible()) << hidden;
        EXPECT_FALSE(w.item(QStringLiteral("mnuToolLayer"))->isEnabled());
        // グリッドに合わせる is offered in no mode: its items cannot be chosen.
        EXPECT_FALSE(formstest::chooseFromMenuBar(w, "mnuEditLiningGridRD"));
        EXPECT_TRUE(w.item(QStringLiteral("mnuViewStatusBar"))->isChecked());
        EXPECT_TRUE(w.UCQXCAD()->QXC_StatusBar());
        for (const auto& [name, words] : rows) {
            take();
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, QString::fromLatin1(name))) << name;
            const Words got = take();
            ASSERT_FALSE(got.empty()) << name;
            EXPECT_EQ(got.front(), words) << name;
        }
        // Chosen while marked, 完全包含 stays marked.
        EXPECT_TRUE(w.item(QStringLiteral("mnuEditSelctTypePerfect"))->isChecked());
        EXPECT_FALSE(w.item(QStringLiteral("mnuEditSelctTypePart"))->isChecked());
        // The marks show the scale the control reports.
        EXPECT_EQ(w.UCQXCAD()->QXC_ScaleRate(), 50);
        EXPECT_TRUE(w.item(QStringLiteral("mnuToolScale1_50"))->isChecked());
        EXPECT_FALSE(w.item(QStringLiteral("mnuToolScaleFree"))->isChecked());
        EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
    });
}

// Where the editor opens over its owner, and the close box asking the
// drawing before the window goes.
TEST_F(EditorWindow, PlacedOverItsOwnerAndClosedThroughTheDrawing)
{
    struct Row
    {
        const char* name;
        QRect owner;
        Qt::WindowState state;
        std::function<void(frmEditMamezu&)> check;
    };
    // Laid out at the size it shows at: the drawing, fitted and painted as
    // it is shown, is not laid out (fitted and painted) again when the
    // maximized size arrives.
    struct LaidOutAfterShow : QObject
    {
        int count = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (auto* cad = qobject_cast<qxcad::UCQXCAD*>(o); cad && e->type() == QEvent::Show)
                connect(cad, &qxcad::UCQXCAD::QXCgsResize, this, [this] { ++count; });
            return false;
        }
    } laidOut;
    qApp->installEventFilter(&laidOut);
    const auto maximisedOnce = [&](frmEditMamezu& w) {
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        QApplication::processEvents();
        EXPECT_EQ(laidOut.count, 0) << "laid out again after showing";
    };
    const std::vector<Row> rows = {
        {"normal and smaller than the screen: same place and size", {60, 40, 700, 560}, Qt::WindowNoState,
         [](frmEditMamezu& w) {
             EXPECT_EQ(w.geometry(), QRect(60, 40, 700, 560));
             EXPECT_FALSE(w.isMaximized());
         }},
        {"as large as the screen: maximised", {-4, -4, 1200, 1000}, Qt::WindowNoState, maximisedOnce},
        {"maximised: maximised", {60, 40, 700, 560}, Qt::WindowMaximized, maximisedOnce},
        {"minimised: the window keeps its own size", {60, 40, 300, 200}, Qt::WindowMinimized,
         [](frmEditMamezu& w) {
             EXPECT_EQ(w.size(), QSize(800, 600));
             EXPECT_FALSE(w.isMaximized());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        owner.setWindowState(Qt::WindowNoState);
        owner.setGeometry(row.owner);
        owner.setWindowState(row.state);
        laidOut.count = 0;
        open([&](frmEditMamezu& w) {
            row.check(w);
            take();
            w.close();
            EXPECT_EQ(take(), (Words{{QStringLiteral("FileClose")}}));
            EXPECT_FALSE(w.isVisible());
        });
    }
}

// The other two entries for hosts with an owner object: their captions and
// the menus each shows.
TEST_F(EditorWindow, FormLayoutAndReportModesShowTheirMenus)
{
    struct Row
    {
        int mode;
        const char* title;
        std::vector<const char*> shown, hidden;
    };
    const std::vector<Row> rows = {
        {2, "簡易編集ＣＡＤ(様式編集)", {"mnuFilePrint", "mnuViewDBTextFormat", "mnuToolLayer", "mnuViewButton"},
         {"mnuFileSaveAs", "mnuFileNew", "mnuToolDBFile"}},
        {3, "印刷帳票登録", {"mnuFileNew", "mnuFileOpen", "mnuFilePrint", "mnuToolDBFile", "mnuToolSetKey"},
         {"mnuFilePaperSetup", "mnuParts"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        player.scripts[QStringLiteral("frmEditMamezu")] = [&](QDialog& d) {
            auto& w = static_cast<frmEditMamezu&>(d);
            EXPECT_EQ(w.mode(), row.mode);
            EXPECT_EQ(w.windowTitle(), QString::fromUtf8(row.title));
            EXPECT_TRUE(w.UCQXCAD()->QXC_LayerTab());
            for (const char* name : row.shown)
                EXPECT_TRUE(w.item(QString::fromLatin1(name))->isVisible()) << name;
            for (const char* name : row.hidden)
                EXPECT_FALSE(w.item(QString::fromLatin1(name))->isVisible()) << name;
            EXPECT_FALSE(w.item(QStringLiteral("mnuViewDBTextFormat"))->isChecked());
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
        };
        frmEditMamezu window(&owner);
        std::string path = drawing.toStdString();
        if (row.mode == 2)
            window.gfShowFormForOutput(&owner, path);
        else
            window.gfShowFormForMaster(&owner, path);
    }
}

namespace {

// Runs foreign_drawing.py (python3-ezdxf) with the arguments; what it printed.
QString foreignDrawing(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(VELKAN_TEST_DATA "/foreign_drawing.py")} + args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each line "kind N" of foreign_drawing.py's structure count: a kind the
// stored sketch lacks (N > 0) is named in the question on a line of its own,
// with its count ("\n画層（…）　3個"). The drawing holds some of every kind.
void checkNamed(const QString& counts, const std::string& question)
{
    const std::map<QString, std::string> words = {
        {QStringLiteral("hidden"), "非表示の属性"}, {QStringLiteral("layers"), "画層"},
        {QStringLiteral("blocks"), "ブロック"},    {QStringLiteral("dimensions"), "寸法（DIMENSION"},
        {QStringLiteral("arrows"), "寸法の矢印"},  {QStringLiteral("linetypes"), "線種"},
    };
    std::set<QString> seen;
    for (const QString& line : counts.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        ASSERT_TRUE(words.count(parts[0])) << line.toStdString();
        seen.insert(parts[0]);
        const int n = parts[1].toInt();
        EXPECT_GT(n, 0) << line.toStdString() << ": the drawing holds some, the sketch keeps none";
        const std::string& w = words.at(parts[0]);
        const std::size_t at = question.find("\n" + w);
        ASSERT_NE(at, std::string::npos) << line.toStdString() << " not named:\n" << question;
        const std::size_t end = question.find('\n', at + 1);
        const std::string named = question.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        EXPECT_NE(named.find("　" + std::to_string(n) + "個"), std::string::npos)
            << line.toStdString() << " named as " << named;
    }
    EXPECT_EQ(seen.size(), words.size()) << counts.toStdString();
}

// Whether the text has the line (begun with its line end) as a whole line.
bool namedLine(const std::string& text, const std::string& line)
{
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        const std::size_t end = at + line.size();
        if (end == text.size() || text[end] == '\n')
            return true;
    }
    return false;
}

using editordriving::bytesOf;

} // namespace

// A sheet's sketch received from another CAD program, opened, one line
// drawn, closed with 終了: the stored sketch still holds, entity by entity as
// python3-ezdxf reads both, every figure in its layer's or insert's colour
// and line type, each line of the multi-line text, the inserts' attributes
// and the dimensions' own texts (60, never 60mm). What the drawing cannot
// take is named before the file is written, and the user may leave the file
// as it was.
TEST_F(EditorWindow, AForeignDrawingKeepsWhatItHoldsThroughAnEdit)
{
    constexpr int kOk = 1, kYes = 6, kNo = 7;
    for (const char* version : {"R12", "R2000", "R2018"}) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(version) + (keep ? ", stored" : ", left as it was"));
            const QString original = dir.filePath(QStringLiteral("original.dxf"));
            ASSERT_EQ(foreignDrawing({QStringLiteral("make"), original, QString::fromLatin1(version)}),
                      QStringLiteral("ok\n"));
            QFile::remove(drawing);
            ASSERT_TRUE(QFile::copy(original, drawing));
            prompter.clear();
            prompter.answer(kOk);              // the load's notice
            prompter.answer(keep ? kYes : kNo); // what a save would lose
            open([&](frmEditMamezu& w) {
                click(button(w, "mnuMakeLine"));
                dragLine(w.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase")), QPoint(100, 100),
                         QPoint(300, 220));
                EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
                EXPECT_FALSE(w.isVisible());
            });
            const auto asked = prompter.questions(forms::ScriptedPrompter::Kind::Message);
            ASSERT_EQ(asked.size(), 2u);
            const std::string& question = asked[1].text;
            EXPECT_NE(question.find("保存すると、次のものは失われるか形が変わります"), std::string::npos) << question;
            // Everything 終了 names, with its count, was named as the file
            // was read and, before that, as DXF選択 took it for a sheet's
            // sketch (what the button tells, from the same file).
            const std::string choice =
                Mod_DxfReader::gfLeftOutMessage(Mod_DxfReader::gfSurveyDxfFile(original.toStdString()));
            const std::size_t from = question.find("変わります。") + std::string("変わります。").size();
            const std::string listing = question.substr(from, question.find("\n\n", from) - from);
            EXPECT_NE(listing.find("\n画層"), std::string::npos) << question;
            EXPECT_NE(listing.find("\nブロック"), std::string::npos) << question;
            for (std::size_t at = 0; (at = listing.find('\n', at)) != std::string::npos;) {
                const std::size_t end = listing.find('\n', at + 1);
                const std::string line = listing.substr(at, end == std::string::npos ? std::string::npos : end - at);
                EXPECT_TRUE(namedLine(asked[0].text, line)) << line << " not named at the read:\n" << asked[0].text;
                EXPECT_TRUE(namedLine(choice, line)) << line << " not named at DXF選択:\n" << choice;
                at = end == std::string::npos ? listing.size() : end;
            }
            // What is shown is kept: the multi-line text and the shown
            // attributes are not named.
            EXPECT_EQ(question.find("複数行文字"), std::string::npos) << question;
            EXPECT_EQ(question.find("\n属性"), std::string::npos) << question;
            if (!keep) {
                EXPECT_EQ(bytesOf(drawing), bytesOf(original)) << "the sketch as it was";
                continue;
            }
            const QString compared = foreignDrawing({QStringLiteral("compare"), original, drawing});
            EXPECT_TRUE(compared.startsWith(QStringLiteral("compared "))) << compared.toStdString();
            EXPECT_GE(ezdxfLines(drawing).size(), 4) << "the line drawn is there too";
            // Every kind of structure the stored sketch lost, as ezdxf counts
            // it in the file and in the sketch, was named with its count.
            checkNamed(foreignDrawing({QStringLiteral("structure"), original, drawing}), question);
        }
    }
}

// Every master sketch the build lays into the data file, as a sheet's sketch
// made from it: opened, a line drawn, closed with 終了. The masters hold only
// what the stored sketch keeps, so nothing is told at the read and nothing
// is asked before the save; the sketch is saved with the line.
TEST_F(EditorWindow, EveryMasterSketchSavesAnEditWithoutAQuestion)
{
    const QString masters = dir.filePath(QStringLiteral("masters"));
    ASSERT_EQ(editordriving::makeMasters(masters), "");
    const QStringList files = QDir(masters).entryList({QStringLiteral("*.DXF")}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 30);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString master = QDir(masters).filePath(name);
        QFile::remove(drawing);
        ASSERT_TRUE(QFile::copy(master, drawing));
        const int linesBefore = int(ezdxfLines(drawing).size());
        prompter.clear();
        open([&](frmEditMamezu& w) {
            click(button(w, "mnuMakeLine"));
            dragLine(w.UCQXCAD()->findChild<QWidget*>(QStringLiteral("picBase")), QPoint(100, 100), QPoint(300, 220));
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
            EXPECT_FALSE(w.isVisible());
        });
        for (const auto& q : prompter.questions())
            ADD_FAILURE() << q.title << ": " << q.text;
        EXPECT_NE(bytesOf(drawing), bytesOf(master)) << "the edit was saved";
        EXPECT_EQ(ezdxfLines(drawing).size(), linesBefore + 1) << "with the line drawn";
    }
}

