// The windows the user opens besides the entry forms, in the running program
// on a screen of 1280 × 1024: the sketch editor opened from a sheet's sketch
// box with its bands, each window its menus open, the fill picker of its
// format band, the photo viewer and the main window's own windows with a
// job open. Each is measured as it shows: every text whole in its box at
// the window's font, no control over another's text, no picture larger
// than its room, nothing outside its window or frame. A finding fails
// unless the table below holds its place with the reason the layout makes
// it so.

#include "../ProgramDriver.h"

#include "LayoutTables.h"

#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "menubar/UCMENUBOX.h"
#include "sheets/family/testing/LayoutCheck.h"
#include "shell/SketchServices.h"
#include "sketch/SketchServices.h"
#include "sketch/editor/frmEditMamezu.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The platform's screen is the users' 1280 × 1024, set before the
// application starts.
const bool screenSet = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return false;
    const std::string file =
        (std::filesystem::temp_directory_path() / ("velkan-screen-" + std::to_string(getpid()) + ".json")).string();
    std::ofstream(file) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
                           R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + file.c_str());
    return true;
}();
[[maybe_unused]] QApplication& app = forms::testApplication();

// Places where a window's layout puts a control so on purpose: the window,
// the start of the finding's line, and why.
const formlayout::Placed kKept[] = {
    {"frmAttributeDimension", "fraPosition/optPos_1: lies outside",
     "the middle position lies below the frame's visible area, where the user cannot pick it"},
    {"frmAttributeDimension", "fraPosition/lblPos_1: lies outside",
     "the middle position's caption lies with its option below the frame's visible area"},
    {"frmEditMamezu", "UCMENUBOX/CoolBar/Band_10/PicFont/FrmFont: lies outside",
     "the text band's frame reaches below the band, where its strike-through and underline boxes wait unseen"},
    {"frmEditMamezu", "UCMENUBOX/CoolBar/Band_10/PicFont/FrmFont/lblFontColor: covers cmdFontColor",
     "the text colour's mark lies over its button, clear, and passes its clicks on"},
    {"frmEditMamezu", "UCMENUBOX/CoolBar/Band_11/PicDim/frmDim_1/optPos_2: lies outside",
     "the middle position of the dimension value lies below the band's visible height"},
    {"frmOptions", "picOptions(1): lies outside", "a page of options whose tab is not chosen waits beside the window"},
    {"frmOptions", "picOptions(2): lies outside", "a page of options whose tab is not chosen waits beside the window"},
    {"frmOptions", "picOptions(2): covers picOptions(1)", "the two pages whose tabs are not chosen wait in one place"},
    {"frmSelectReport", "treReportTree: shows ",
     "the catalogue's tree scrolls: the row at its lower edge shows in part until it is scrolled to"},
};

// A window: the menu item that opens it and the window's name.
struct Way
{
    const char* item;
    const char* window;
};

// The sketch editor's windows, opened with every figure of the sketch
// marked (the edit windows open only then).
const Way kEditorWindows[] = {
    {"mnuFormatFigure", "frmAttributeLine"},
    {"mnuFormatString", "frmAttributeFont"},
    {"mnuFormatDimension", "frmAttributeDimension"},
    {"mnuEditMoveNum", "frmEditMove"},
    {"mnuEditRotateNum", "frmEditRotate"},
    {"mnuEditScaleNum", "frmEditScale"},
    {"mnuEditSelctTypeFigure", "frmSelectFigureType"},
    {"mnuFilePaperSetup", "dlgPaper"},
    {"mnuToolGrid", "dlgGrid"},
    {"mnuToolLayerSet", "dlgLayer"},
    {"mnuToolLayerMove", "frmLayerMove"},
    {"mnuToolScaleFree", "dlgScale"},
    {"mnuToolSetKey", "FrmKey"},
    {"mnuPartsSave", "frmPartsSave"},
    {"mnuPartsLoad", "frmPartsLoad"},
    {"mnuHelpVersion", "frmAbout"},
};

// The sketch editor's format band: the button and the picker or palette it
// opens.
const Way kBandWindows[] = {
    {"cmdLineWidth", "frmLineWidth"},
    {"cmdLineStyle", "frmLineStyle"},
    {"cmdFillStyle", "frmFillStyle"},
    {"cmdLineColor", "FrmColor2"},
    {"cmdFontColor", "FrmColor2"},
};

// The main window's windows, with a job open.
const Way kMainWindows[] = {
    {"mnuFileOpen", "frmFileOpen"},
    {"mnuFileProperties", "frmKojiMNT"},
    {"mnuEditAddReport", "frmSelectReport"},
    {"mnuToolCompany", "frmKaisyaMNT"},
    {"mnuToolSubCompany", "frmSitaukeMNT"},
    {"mnuToolsOptions", "frmOptions"},
    {"mnuHelpAbout", "frmAbout"},
};

class WindowTexts : public programtest::ProgramFixture
{
protected:
    WindowTexts() : ProgramFixture("velkan-windowtexts", sketch::installSketchServices) {}

    // The window measured; each finding the table does not hold becomes a
    // failure line naming the window.
    void measure(QWidget& w, const std::string& name)
    {
        measured.push_back(name);
        // A picture of the window as measured, for review.
        if (const QByteArray shots = qgetenv("VELKAN_WINDOW_SHOTS"); !shots.isEmpty())
            w.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/%1.png").arg(QString::fromStdString(name)));
        for (const layoutcheck::Finding& f : layoutcheck::Checker(w).run()) {
            const std::string line = f.line();
            if (!formlayout::listedIn(kKept, std::size(kKept), name, line))
                failures.push_back(name + ": " + line);
        }
    }

    // Triggers the item `find` gives and measures the window `way` names,
    // modal (met by the driver, which adds it to `opened`) or modeless
    // (found among the top-level windows and closed here).
    void openAndMeasure(const Way& way, const std::function<QAction*()>& find, std::vector<std::string>& opened)
    {
        opened.clear();
        QAction* item = find();
        EXPECT_NE(item, nullptr) << way.item;
        if (!item)
            return;
        item->trigger();
        QApplication::processEvents();
        if (std::find(opened.begin(), opened.end(), way.window) != opened.end())
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(way.window)) {
                measure(*w, way.window);
                w->close();
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << way.item << " opened no " << way.window;
    }

    std::vector<std::string> measured, failures;
};

} // namespace

TEST_F(WindowTexts, EveryWindowReadsWholeOnTheUsersScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen.size(), QSize(1280, 1024)) << "the screen the windows are measured on";

    sketch::installSketchEditor();
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("窓事業"), QStringLiteral("窓確認工事"),
        [n = 0](const std::string& key) mutable { return key.rfind("A150", 0) == 0 && n++ == 0; }, chosen);
    ASSERT_EQ(chosen.size(), 1u);
    programtest::clickNode(*window, *chosen.begin());
    QWidget* form = programtest::shownForm(*window);
    ASSERT_NE(form, nullptr);
    auto* box = form->findChild<QLabel*>(QStringLiteral("picMame"));
    ASSERT_NE(box, nullptr);

    // The window each way opened, by its name.
    std::vector<std::string> opened;
    bool editorOpened = false;
    forms::ModalDriverScope driver([&](QDialog& d) {
        QApplication::processEvents();
        if (d.objectName() != QLatin1String("frmEditMamezu")) {
            opened.push_back(d.objectName().toStdString());
            measure(d, d.objectName().toStdString());
            d.close();
            return;
        }
        editorOpened = true;
        auto& editor = static_cast<sketch::frmEditMamezu&>(d);
        // The editor itself as it opens: its bands and its status bar.
        measure(editor, "frmEditMamezu");
        for (const Way& way : kEditorWindows)
            openAndMeasure(way, [&] {
                editor.item(QStringLiteral("mnuEditSelectAll"))->trigger();
                return editor.item(QString::fromLatin1(way.item));
            }, opened);
        // The pickers and the palette of the format band.
        for (const Way& way : kBandWindows) {
            opened.clear();
            auto* b = editor.UCMENUBOX()->findChild<QPushButton*>(QString::fromLatin1(way.item));
            EXPECT_NE(b, nullptr) << way.item;
            if (b)
                b->click();
            EXPECT_NE(std::find(opened.begin(), opened.end(), way.window), opened.end())
                << way.item << " opened no " << way.window;
        }
        editor.item(QStringLiteral("mnuFileExit"))->trigger();
    });
    QTest::mouseDClick(box, Qt::LeftButton);
    sketch::sketchEditor().setBuiltInEditor({});
    ASSERT_TRUE(editorOpened) << "the double click opened no editor";

    // The photo viewer, over the tree panel.
    if (QWidget* viewer = shell::sketchServices().showPictureView(window)) {
        QApplication::processEvents();
        measure(*viewer, "frmToolPictureView");
        viewer->close();
    } else {
        ADD_FAILURE() << "no photo viewer";
    }

    // The main window's, with the job open.
    {
        std::vector<std::string> opened;
        forms::ModalDriverScope driver([&](QDialog& d) {
            QApplication::processEvents();
            opened.push_back(d.objectName().toStdString());
            measure(d, d.objectName().toStdString());
            d.close();
        });
        for (const Way& way : kMainWindows)
            openAndMeasure(way, [&] { return window->findChild<QAction*>(QString::fromLatin1(way.item)); }, opened);
    }

    for (const std::string& f : failures)
        ADD_FAILURE() << f;
    EXPECT_GE(measured.size(), std::size(kEditorWindows) + std::size(kBandWindows) + std::size(kMainWindows) + 1);
}
