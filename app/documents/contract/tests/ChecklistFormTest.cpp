// The checklist's entry form and printed sheet, used as a user uses them:
// ticks clicked in the grids, the rows printed to PDF and read back.

#include "ChecklistFixture.h"

#include "documents/contract/A000/frmA000.h"
#include "documents/contract/A000/rptA000.h"
#include "grid/Spread.h"

#include <QLabel>
#include <QTableView>
#include <QTest>

using namespace contracttest;

namespace {

// The main window as the form sees it: it counts the tree reloads.
class MainWindowStub : public Mod_Main::IMainForm
{
public:
    QWidget* window() override { return &widget; }
    void gsRefreshForm() override {}
    void gsFileReOpen() override { ++reloads; }
    QWidget widget;
    int reloads = 0;
};

// Creates the checklist rows before any form exists, so each test starts from the same 14 rows and
// opens the form itself. A test that changes or drops tables before calling open() decides what
// the form reads.
class ChecklistForm : public ChecklistData
{
protected:
    void SetUp() override
    {
        ChecklistData::SetUp();
        ASSERT_EQ(modA000::gfCreateSheet(100, 0, 0), 0);
        Mod_Main::gMainForm = &main;
    }
    void TearDown() override
    {
        // The form goes first, while the main window pointer and the data file are still there for
        // whatever its destruction runs.
        form.reset();
        Mod_Main::gMainForm = nullptr;
        ChecklistData::TearDown();
    }
    // Returns the status of the show and keeps the form even when that is not 0, so a test can
    // still question a form that failed to load. Pending events are handled before returning, as
    // click() needs the grids laid out.
    long open()
    {
        form = std::make_unique<frmA000>();
        long a = 100, b = 0, c = 0;
        const long s = form->gfFormShow(a, b, c);
        QApplication::processEvents();
        return s;
    }
    // The row of a document in its group's grid, 0 when absent.
    long rowOf(grid::Spread& g, const QString& name)
    {
        // Rows count from 1, which leaves 0 free to mean absent. The name must match column 2
        // exactly, leading blanks included, and the first match wins.
        for (long r = 1; r <= g.MaxRows(); ++r)
            if (g.cellText(2, r) == name)
                return r;
        return 0;
    }
    void click(grid::Spread& g, long col, long row)
    {
        auto* vp = g.view()->viewport();
        // The grid counts columns and rows from 1, its model from 0: column 3, row 1 becomes
        // index(0, 2). Nothing is scrolled here, so the cell must lie in the visible part of the
        // grid.
        const QRect cell = g.view()->visualRect(g.model()->index(row - 1, col - 1));
        QTest::mouseClick(vp, Qt::LeftButton, {}, cell.center());
    }
    std::string tree入力完了(const char* key)
    {
        return rows(std::string("SELECT 入力完了 FROM Tレポートツリー WHERE TREE_KEY='") + key +
                    "'");
    }

    MainWindowStub main;
    std::unique_ptr<frmA000> form;
};

} // namespace

TEST_F(ChecklistForm, ShowsEachGroupInItsGridWithTheRightTickCells)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(form->findChild<QLabel*>("lblZigyo")->text(), QStringLiteral("県道事業"));
    EXPECT_EQ(form->findChild<QLabel*>("lblFoodVer")->text(),
              QStringLiteral("(ソノハ県監修 Ver6.2)"));
    // Follows from the fixture's tree: group 1 has two fixed rows and 施工状況報告書, group 6 has three
    // sheets, the folder 構造図 and its variant 擁壁. body(0) is group 1.
    const long expectedRows[6] = {3, 1, 1, 3, 1, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(form->body(i)->MaxRows(), expectedRows[i]) << "group " << i + 1;
    grid::Spread& first = *form->body(0);
    // A fixed row: a 提出 box, no 完了 box.
    first.setCol(1);
    // Column and row select the cell that CellType and Lock then answer for; the row stays 1 when
    // only the column moves on to 3.
    first.setRow(1);
    EXPECT_EQ(first.CellType(), grid::CellTypeCheckBox);
    first.setCol(3);
    EXPECT_NE(first.CellType(), grid::CellTypeCheckBox);
    EXPECT_TRUE(first.Lock());
    // A folder row: no box at all.
    grid::Spread& sixth = *form->body(5);
    const long folder = rowOf(sixth, QStringLiteral("構造図"));
    ASSERT_GT(folder, 0);
    for (long c : {1L, 3L}) {
        sixth.setCol(c);
        sixth.setRow(folder);
        EXPECT_NE(sixth.CellType(), grid::CellTypeCheckBox);
    }
}

TEST_F(ChecklistForm, CompleteTickWritesBothTablesAndReloadsTheTree)
{
    ASSERT_EQ(open(), 0);
    grid::Spread& g = *form->body(5);
    const long row = rowOf(g, QStringLiteral("路盤工"));
    ASSERT_GT(row, 0);
    // 路盤工 starts as 提出 1, 完了 0, so this click gives 1|1 and sets the mark in the tree table as
    // well.
    click(g, 3, row);
    EXPECT_EQ(rows("SELECT 提出, 完了 FROM T提出書類 WHERE TREE_KEY='A020'"), "1|1");
    EXPECT_EQ(tree入力完了("A020"), "True");
    EXPECT_EQ(main.reloads, 1);
    // Unticking clears the mark again; a 提出 click writes the row's 完了 too.
    click(g, 3, row);
    EXPECT_EQ(tree入力完了("A020"), "False");
    // Takes 提出 from 1 to 0 while 完了 stays 0. The reload count stays at the 2 reached by the two 完了
    // clicks.
    click(g, 1, row);
    EXPECT_EQ(rows("SELECT 提出, 完了 FROM T提出書類 WHERE TREE_KEY='A020'"), "0|0");
    EXPECT_EQ(main.reloads, 2) << "a 提出 tick does not reload the tree";
}

TEST_F(ChecklistForm, FixedRowTickChangesNoTreeRow)
{
    ASSERT_EQ(open(), 0);
    const std::string tree = rows("SELECT * FROM Tレポートツリー ORDER BY 管理番号");
    // Row 1 is the fixed row 施工計画書, created as 0|9. Only 提出 changes; the 9 in 完了 must survive the
    // write.
    click(*form->body(0), 1, 1);
    EXPECT_EQ(rows("SELECT 提出, 完了 FROM T提出書類 WHERE カウンタ=1"), "1|9");
    EXPECT_EQ(rows("SELECT * FROM Tレポートツリー ORDER BY 管理番号"), tree);
}

// A tick whose write failed used to stay ticked on the screen while the
// data file kept the old value.
TEST_F(ChecklistForm, FailedTickWriteIsToldAndTheCellRestored)
{
    ASSERT_EQ(open(), 0);
    grid::Spread& g = *form->body(5);
    const long row = rowOf(g, QStringLiteral("路盤工"));
    for (int n : {1, 2}) { // the checklist row, then the tree row
        prompter.clear();
        // Makes the n-th statement from here fail; 0 switches that off again. With n = 2 the
        // checklist row has already been written, so reading 完了 as 0 below shows that the first
        // write was rolled back too.
        Mod_DBIO::gAdoCon->failStatement(n);
        click(g, 3, row);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(g.cellText(3, row), QStringLiteral("0")) << n;
        ASSERT_EQ(prompter.questions().size(), 1u) << n;
        EXPECT_EQ(prompter.questions()[0].text, "更新に失敗しました");
        EXPECT_EQ(rows("SELECT 完了 FROM T提出書類 WHERE TREE_KEY='A020'"), "0") << n;
        EXPECT_EQ(tree入力完了("A020"), "False") << n;
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
    }
    EXPECT_EQ(main.reloads, 0);
}

TEST_F(ChecklistForm, DeleteKeyChangesNothing)
{
    ASSERT_EQ(open(), 0);
    grid::Spread& g = *form->body(0);
    // Column 1, row 3 is the 提出 box of 施工状況報告書, behind the two fixed rows. It starts ticked, so a
    // deletion would show.
    g.SetActiveCell(1, 3);
    g.view()->setFocus();
    QTest::keyClick(g.view(), Qt::Key_Delete);
    EXPECT_EQ(g.cellText(1, 3), QStringLiteral("1"));
    EXPECT_EQ(g.cellText(2, 3), QStringLiteral("施工状況報告書"));
}

TEST_F(ChecklistForm, UnreadableChecklistFailsTheShowWithoutMessage)
{
    // SetUp has already created the rows, so the failure comes from reading them as the form
    // opens. The status alone reports it, and the form must still agree to close.
    exec("DROP TABLE T提出書類");
    EXPECT_NE(open(), 0);
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_TRUE(form->Form_QueryUnload());
}

TEST_F(ChecklistForm, PrintedChecklistShowsTitleJobLinesHeadingsAndRows)
{
    exec("UPDATE T提出書類 SET 提出=0 WHERE TREE_KEY='A010'");
    rptA000 report;
    const QString pdf = writePdf(report, 100, 0, QStringLiteral("checklist"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    const QString text = pdfText(pdf);
    // The bullet before 構造図 is not in the tree's text; the report adds it to folder rows. O'Neil's
    // 表 shows that an apostrophe comes through the SQL and the printing unchanged.
    for (const char* expected :
         {"工 事 提 出 書 類 確 認 一 覧 表", "事業名: 県道事業", "工事名: 県道改良工事",
          "部局名: 土木部", "１ 工事着工時", "２ 工程管理", "６ 出来形管理", "施工計画書",
          "・構造図", "擁壁", "O'Neil's 表", "(ソノハ県監修 Ver6.2)", "株式会社ソノハ建設"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << text.toStdString();
    keepForReview(pdf, QStringLiteral("A000.PDF"));
}

TEST_F(ChecklistForm, ChecklistWithoutRowsOutputsNothing)
{
    // The table stays but is empty, unlike the dropped table above. The status starts at 0, so the
    // 1 expected below has to come from the print run.
    exec("DELETE FROM T提出書類");
    rptA000 report;
    long status = 0;
    EXPECT_TRUE(writePdf(report, 100, 0, QStringLiteral("empty"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}
