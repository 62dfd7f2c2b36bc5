// A job with the road and gravel sheet, the length-width sheet and the
// materials survey on the main window's road: the tree's nodes whose
// records the registry created, each sheet opened from the tree, typed into
// by control names, judged, back on reopening, and printed to PDF.

#include "core/Mod_Main.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "jobs/JobsHost.h"
#include "jobs/modReportTreeRec.h"
#include "report/ReportPrinter.h"
#include "settings/Folders.h"
#include "settings/SettingStore.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/MainWindowJob.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/roadworks/RoadworksSheets.h"
#include "shell/JobServices.h"
#include "shell/JobsBridge.h"
#include "shell/Mod_SelectObject.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QApplication>
#include <QMdiSubWindow>

using namespace sheettest;

namespace {

// Drives the sheets through the real main window. The fixture sets up a job with three sheet nodes
// and adds tolerance limits; a test then opens a node, types into the shown form's grids and
// compares cell texts, colours, table rows and the text of the PDF. The helpers look a grid up in
// the form shown at that moment, so a call after open() reaches the sheet just opened. Both tests
// end by failing on whatever message the prompter recorded, so an unexpected dialog cannot pass
// unnoticed.
class SheetJob : public MainWindowJob
{
protected:
    void SetUp() override
    {
        MainWindowJob::SetUp();
        Mod_Main::gEnterMode = 5;
        // The sheets are registered before setUpJob builds the nodes, because the records of those
        // nodes come from the registered sheets.
        roadworks::registerSheets();
        setUpJob({
            {"", "ROOT", "", -2001, -1},
            {"ROOT", "A050", "道路工・敷砂利工", 0, 5},
            {"ROOT", "A060", "延長、幅員", 0, 6},
            {"ROOT", "A340", "使用資材調査票", 0, 34},
        });
        // The examples' limits, newer than the shipped ones.
        for (const auto& [item, lower] :
             std::initializer_list<std::pair<const char*, int>>{{"B1", -30}, {"c", -50}})
            exec(std::string("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 下限, 単位番号, "
                             "中小規模区分, 開始日付) VALUES (1, 5, '") +
                 item + "', " + std::to_string(lower) + ", 1, 1, '2030/04/01')");
    }
    // The name is built from i, so grid(1) is sprBody_1. The result is dereferenced unchecked: a
    // form that has this grid must be open.
    grid::Spread& grid(int i)
    {
        return *shownForm()->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
    }
    // ForeColor answers for the cell that Col and Row address, so both are set first, and they
    // stay on that cell afterwards.
    long fore(int i, long col, long row)
    {
        grid(i).setCol(col);
        grid(i).setRow(row);
        return grid(i).ForeColor();
    }
};

TEST_F(SheetJob, RoadAndMaterialsSheetsTypedJudgedReopenedAndPrinted)
{
    // Counted before a window exists, these rows can only come from setting up the job, not from
    // opening a sheet.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T道路_敷砂利道路工"), "5");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T使用資材_BODY3"), "13");
    window = std::make_unique<frmMain>();
    window->resize(1300, 900);
    window->show();
    QApplication::processEvents();

    open("A050", "frmA050");
    enterCell(grid(0), 5, 1, QStringLiteral("100.5"));
    enterCell(grid(0), 7, 1, QStringLiteral("20.0"));
    EXPECT_EQ(grid(0).cellText(4, 1), QStringLiteral("120.5"));
    enterCell(grid(1), 6, 1, QStringLiteral("5.000"));
    enterCell(grid(1), 7, 1, QStringLiteral("4.969"));
    // The limit for B1 is −30, and a difference equal to the limit still passes, so the colour
    // stays 0.
    EXPECT_EQ(fore(1, 8, 1), 0) << "−0.031 is judged as −30 and passes −30";
    // Column 7 is typed before column 6 here, the reverse of row 1, so the difference must also be
    // judged when the other value arrives last.
    enterCell(grid(1), 7, 2, QStringLiteral("4.964"));
    enterCell(grid(1), 6, 2, QStringLiteral("5.000"));
    EXPECT_EQ(fore(1, 8, 2), 255) << "−0.036 is judged as −40";
    auto* cdef = shownForm()->findChild<input::NumberBox*>(QStringLiteral("numcdefSekkei"));
    cdef->setFocus();
    typeKeys(cdef, QStringLiteral("1.30"));
    // 1.234 against the design value 1.30 is −0.066, which rounds to −70 and falls below the limit
    // of −50 for item c.
    enterCell(grid(1), 9, 1, QStringLiteral("1.234"));
    EXPECT_EQ(fore(1, 9, 1), 255) << "judged as −70";
    for (long c : {15L, 17L, 19L})
        enterCell(grid(2), c, 1, QStringLiteral("0.15"));
    // Three entries of 0.15 give 0.15 and not their sum of 0.45. The tolerance allows for a binary
    // fraction read back from text.
    EXPECT_NEAR(grid(2).cellText(21, 1).toDouble(), 0.15, 1e-9);

    open("A340", "frmA340");
    EXPECT_EQ(grid(0).cellText(5, 1), QStringLiteral("塩ビ管"));
    EXPECT_EQ(grid(2).cellText(9, 1), QStringLiteral("捨てコンクリート"));
    auto* name = shownForm()->findChild<input::TextBox*>(QStringLiteral("txtKoujiMei"));
    name->setFocus();
    typeKeys(name, QStringLiteral("Sewer"));
    enterCell(grid(0), 7, 1, QStringLiteral("12.5"));
    // Preview and the PDF-file printer, then the PDF output.
    window->msReportOutput(shell::omPreview);
    auto* preview = dynamic_cast<report::ActiveReport*>(Mod_SelectObject::gCurReport.get());
    // An assertion that ends the test, since the next line would dereference a null report.
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pages().size(), 1u);
    window->msReportOutput(shell::omPrint);
    const QString printed = QString::fromStdString((dir / "printed.pdf").string());
    ASSERT_TRUE(QFile::exists(printed));
    // qpdf returns 0 from --check when it finds neither errors nor warnings in the file's
    // structure.
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), printed}).exitCode, 0);
    const QString survey = pdfOf("使用資材");
    for (const char* s : {"使用資材調査票", "別紙２０", "Sewer", "12.50", "捨てコンクリート"})
        EXPECT_TRUE(survey.contains(QString::fromUtf8(s))) << s << "\n" << survey.toStdString();

    // The table holds the bare number 1.3, while the page further down must print it with two
    // decimals as 1.30.
    EXPECT_EQ(rows("SELECT cdef設計値 FROM T道路_敷砂利HEAD"), "1.3");
    open("A050", "frmA050");
    EXPECT_EQ(grid(0).cellText(4, 1), QStringLiteral("120.5"));
    // The typed 4.964 was cut to 4.96 on storing. Against 5.000 that is −40, so the cell must come
    // back in the failing colour.
    EXPECT_EQ(grid(1).cellText(7, 2), QStringLiteral("4.96")) << "kept with its two decimals";
    EXPECT_EQ(fore(1, 8, 2), 255);
    EXPECT_EQ(fore(1, 9, 1), 255);
    EXPECT_NEAR(grid(2).cellText(21, 1).toDouble(), 0.15, 1e-9);
    const QString road = pdfOf("道路工");
    for (const char* s : {"道 路 工 、 敷 砂 利 工 出 来 形 管 理 表", "120.5", "1.30"})
        EXPECT_TRUE(road.contains(QString::fromUtf8(s))) << s << "\n" << road.toStdString();
    for (const auto& q : prompter.questions())
        ADD_FAILURE() << "unexpected message: " << q.title << " / " << q.text;
}

TEST_F(SheetJob, LengthAndWidthSheetGrowsJudgesRescalesAndPrints)
{
    exec(
        "INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 下限, 単位番号, 中小規模区分, 開始日付) "
        "VALUES (1, 6, '延長', -200, 1, 1, '2030/04/01')");
    window = std::make_unique<frmMain>();
    window->resize(1300, 900);
    window->show();
    QApplication::processEvents();

    open("A060", "frmA060");
    auto& g = *shownForm()->findChild<grid::Spread*>(QStringLiteral("sprBody"));
    enterCell(g, 4, 1, QStringLiteral("1"));
    enterCell(g, 6, 1, QStringLiteral("12.50"));
    enterCell(g, 7, 1, QStringLiteral("12.25"));
    enterCell(g, 4, 2, QStringLiteral("2"));
    enterCell(g, 6, 2, QStringLiteral("10"));
    enterCell(g, 7, 2, QStringLiteral("10"));
    // Filling the second row has added an empty third one, ready for the next entry.
    EXPECT_EQ(g.MaxRows(), 3);
    // 12.25 − 12.50 is −0.25 m, shown as −250 mm. That is below the limit of −200, hence the
    // colour 255 checked next.
    EXPECT_EQ(g.cellText(8, 1), QStringLiteral("-250"));
    g.setCol(8);
    g.setRow(1);
    EXPECT_EQ(g.ForeColor(), 255);
    auto* unit = shownForm()->findChild<input::DataCombo*>(QStringLiteral("dbcSaTanni"));
    const int cm = unit->findText(QStringLiteral("㎝"));
    ASSERT_GE(cm, 0);
    unit->setCurrentIndex(cm);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the test emits it itself.
    emit unit->activated(cm);
    QApplication::processEvents();
    EXPECT_EQ(g.cellText(8, 1), QStringLiteral("-25"));
    // The stored differences are rescaled along with the shown ones. The trailing comma is the
    // third row's empty difference.
    EXPECT_EQ(rows("SELECT 延長差引 FROM T延長_幅員_BODY ORDER BY カウンタ"), "-25,0,");
    g.setFocus();
    // A column of −1 selects whole rows, here the filled row 2 and the empty row 3.
    g.SetSelection(-1, 2, -1, 3);
    sheettest::press(g, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(g.MaxRows(), 2);
    EXPECT_EQ(g.cellText(0, 2), QStringLiteral("＊"));
    // Record 2 is gone and the empty record 3 has moved up to grid row 2, marked with the
    // asterisk. The counters are not renumbered.
    EXPECT_EQ(rows("SELECT カウンタ FROM T延長_幅員_BODY ORDER BY カウンタ"), "1,3");

    open("A060", "frmA060");
    const QString text = pdfOf("延長幅員");
    for (const char* s :
         {"延 長 、幅 員 出 来 形 管 理 表", "No.1", "12.50", "12.25", "-25", "合 計"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    for (const auto& q : prompter.questions())
        ADD_FAILURE() << "unexpected message: " << q.title << " / " << q.text;
}

} // namespace
