#include "SampleReport.h"
#include "report/ReportPrinter.h"
#include "report/testing/PdfTools.h"
#include "forms/ScriptedPrompter.h"
#include "forms/testing/MenuClicks.h"
#include "vb/Error.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace report;

namespace {

using reporttest::pdfPages;

// Points the program's printers at a PDF file for one test.
struct FilePrinter
{
    explicit FilePrinter(const QString& file)
    {
        setPrinterOverride(PrinterOverride{{QStringLiteral("PDF"), QStringLiteral("事務所プリンタ")},
                                           QStringLiteral("PDF"), file});
    }
    ~FilePrinter() { setPrinterOverride(std::nullopt); }
};

struct NoPrinter
{
    NoPrinter() { setPrinterOverride(PrinterOverride{}); }
    ~NoPrinter() { setPrinterOverride(std::nullopt); }
};

class ClickRecorder : public sample::SampleReport
{
public:
    using SampleReport::SampleReport;
    std::vector<long> clicked;
    void ActiveReport_ToolbarClick(Tool& tool) override
    {
        clicked.push_back(tool.ID());
        if (tool.ID() == 1)
            PrintReport(false);
    }
};

// Tool index i of the viewer clicked on its tool bar; false when the user
// finds no enabled button to click.
bool clickTool(ReportViewer& v, int index)
{
    auto* bar = v.findChild<QToolBar*>(QStringLiteral("Toolbar"));
    return bar && formstest::clickToolButton(*bar, v.toolAction(index));
}

} // namespace

TEST(ReportPrint, FilePrinterGetsEveryPage)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("printed.pdf"));
    FilePrinter printer(out);
    sample::SampleReport r(12);
    EXPECT_EQ(currentPrinterName(), QStringLiteral("PDF"));
    r.PrintReport();
    ASSERT_EQ(r.pages().size(), 3u);
    EXPECT_EQ(pdfPages(out), 3);
}

TEST(ReportPrint, NoPrinterRaisesPrinterError)
{
    NoPrinter none;
    sample::SampleReport r(1);
    try {
        r.PrintReport();
        FAIL() << "printed without a printer";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), kPrinterError);
    }
    EXPECT_THROW(currentPrinterName(), vb::Error);
    EXPECT_TRUE(printerNames().isEmpty());
}

TEST(ReportPrint, CurrentPrinterCanBeChosenAmongInstalled)
{
    FilePrinter printer(QStringLiteral("/dev/null"));
    setCurrentPrinter(QStringLiteral("事務所プリンタ"));
    EXPECT_EQ(currentPrinterName(), QStringLiteral("事務所プリンタ"));
    EXPECT_THROW(setCurrentPrinter(QStringLiteral("ない")), vb::Error);
    EXPECT_EQ(currentPrinterName(), QStringLiteral("事務所プリンタ"));
}

TEST(ReportViewerTest, ToolsFollowTheReportsToolbar)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("viewer.pdf"));
    FilePrinter printer(out);
    ClickRecorder r(12);
    r.Run();
    r.toolbar().Tools(0).setVisible(false);
    r.toolbar().Tools(1).setVisible(false);
    r.toolbar().Tools(2).setID(1);
    r.Show();
    ReportViewer* v = r.viewer();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    QAction* print = v->findChild<QAction*>(QStringLiteral("tool2"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), QStringLiteral("印刷"));
    EXPECT_FALSE(v->findChild<QAction*>(QStringLiteral("tool0"))->isVisible());

    // The print tool with ID 1 goes to the report, which prints without a dialog.
    EXPECT_TRUE(clickTool(*v, 2));
    EXPECT_EQ(r.clicked, std::vector<long>{1});
    EXPECT_EQ(pdfPages(out), 3);

    // Disabled: there is no button to click.
    r.toolbar().Tools(2).setEnabled(false);
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(clickTool(*v, 2));
    EXPECT_EQ(r.clicked.size(), 1u);

    // Navigation and zoom are the engine's own tools.
    EXPECT_TRUE(clickTool(*v, 8));
    EXPECT_EQ(v->currentPage(), 2);
    EXPECT_TRUE(clickTool(*v, 6));
    EXPECT_EQ(v->currentPage(), 1);
    EXPECT_TRUE(clickTool(*v, 4));
    EXPECT_DOUBLE_EQ(v->zoom(), 1.25);
    v->grab(); // paints offscreen without faults
    EXPECT_THROW(r.toolbar().Tools(9), vb::Error);
}

// The preview lies whole on the screen it opens on, in its middle, even on
// a screen smaller than its own size (it was 900 x 700 wherever the window
// system put it: below a screen 1024 high, or off a small one).
TEST(ReportViewerTest, ThePreviewLiesWholeOnItsScreen)
{
    sample::SampleReport r(1);
    r.Show();
    ReportViewer* v = r.viewer();
    ASSERT_NE(v, nullptr);
    QApplication::processEvents();
    const QRect room = v->screen()->availableGeometry();
    const QRect shown = v->frameGeometry();
    EXPECT_TRUE(room.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << " x "
                                      << shown.height() << " on " << room.width() << " x " << room.height();
    EXPECT_LE(std::abs(shown.center().x() - room.center().x()), 3);
    EXPECT_LE(std::abs(shown.center().y() - room.center().y()), 3);
    v->close();
}

TEST(ReportViewerTest, EnginePrintToolReportsAFailedPrint)
{
    NoPrinter none;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    sample::SampleReport r(1);
    r.Show();
    EXPECT_TRUE(clickTool(*r.viewer(), 2)); // the engine's own print tool, ID unchanged
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.last()->title, "プリンターエラー");
    EXPECT_TRUE(r.viewer()->isVisible());
}
