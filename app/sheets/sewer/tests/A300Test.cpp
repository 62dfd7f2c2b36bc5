// Sheet A300 under pipe-mouth control: its records and the constant Dummy
// column, the entry form driven by keys (gradient row, Delete over the
// difference display, moves between grids) and the printed page.

#include "sheets/family/testing/GridKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "ado/Connection.h"
#include "chart/Chart.h"
#include "core/Mod_CommonForms.h"
#include "grid/Spread.h"
#include "report/ReportControl.h"
#include "report/TextLayout.h"
#include "sheets/sewer/A300/frmA300.h"
#include "sheets/sewer/A300/modA300.h"
#include "sheets/sewer/A300/rptA300.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <map>
#include <QLabel>

using namespace sheettest;

namespace {

// Every test starts with sheet 95 and its page 1 newly created; the last argument, 2, is the
// branch for pipe-mouth control.
class A300Data : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(95, 30, 1);
        ASSERT_EQ(modA300::gfCreateSheet(95, 1, 2), 0);
    }
    // Reads one column of one manhole row. The page is not part of the condition, so a second page
    // of sheet 95 would add its row to the result.
    std::string body1(const std::string& column, int counter)
    {
        return rows("SELECT " + column +
                    " FROM T管渠管口_BODY1 WHERE 管理番号 = 95 AND カウンタ = " +
                    std::to_string(counter));
    }
};

TEST_F(A300Data, NewSheetAndItsQueries)
{
    const SheetKey key{95, 1, 2};
    // rfind with position 0 tests for a prefix. Columns are parted by a bar and rows by a comma,
    // and the 1 in eighth place is the constant column, just before the empty gradient.
    EXPECT_EQ(rows(modA300::gfGetSqlBody1(key)).rfind("95|1|1|||||1|,95|1|2|||||1|,", 0), 0u);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM (" + modA300::gfGetSqlBody2(key) + ")"), "14");
    EXPECT_EQ(rows(modA300::gfGetSqlHead(key)),
              "95|||||仮ＢＭ（№    ～№    ）    .   ｍ|仮ＢＭ（№    ～№    ）    .   ｍ||");
    // A failing tenth BODY2 insert leaves nothing of the sheet.
    Mod_DBIO::gAdoCon->failStatement(1 + 7 + 10);
    EXPECT_NE(modA300::gfCreateSheet(96, 1, 2), 0);
    // Zero switches the forced failure off, so that the count below can run.
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM T管渠管口_HEAD WHERE 管理番号 = 96) + (SELECT "
                   "COUNT(*) FROM T管渠管口_BODY1 WHERE 管理番号 = 96) + (SELECT COUNT(*) FROM "
                   "T管渠管口_BODY2 WHERE 管理番号 = 96)"),
              "0");
}

// Every record operation, with each of its statements failing in turn:
// the operation reports the failure and the three tables hold what they
// held before.
TEST_F(A300Data, EachFailingStatementLeavesTheTablesAsTheyWere)
{
    // Values that a new sheet does not have: rows that were deleted and then created afresh would
    // differ from the first dump.
    exec("UPDATE T管渠管口_BODY1 SET 人孔番号 = 'No.' || カウンタ, 設計勾配 = 2.5");
    exec("UPDATE T管渠管口_HEAD SET 測定者 = 'O''Brien'");
    auto dump = [&] {
        return rows("SELECT * FROM T管渠管口_HEAD ORDER BY 管理番号") + "/" +
               rows("SELECT * FROM T管渠管口_BODY1 ORDER BY 管理番号, ページ番号, カウンタ") + "/" +
               rows("SELECT * FROM T管渠管口_BODY2 ORDER BY 管理番号, ページ番号, カウンタ");
    };
    // The number of statements must be exact. One too many lets the operation succeed in the last
    // round, which fails the test and changes the tables for the cases after it; one too few
    // leaves the last statement untried.
    struct Case
    {
        const char* name;
        long (*operation)(long, long, long);
        long sysId, pageNo;
        int statements;
    };
    const Case cases[] = {
        {"create a sheet", modA300::gfCreateSheet, 97, 1, 1 + 7 + 14},
        {"add a page", modA300::gfAddPage, 95, 2, 7 + 14},
        {"delete the sheet", modA300::gfDeleteSheet, 95, 1, 3},
        {"delete the page", modA300::gfDeletePage, 95, 1, 2},
    };
    for (const Case& c : cases) {
        const std::string before = dump();
        // Statement n fails after n - 1 others have worked, so from the second round on there is
        // something to roll back.
        for (int n = 1; n <= c.statements; ++n) {
            SCOPED_TRACE(std::string(c.name) + ", statement " + std::to_string(n));
            Mod_DBIO::gAdoCon->failStatement(n);
            EXPECT_NE(c.operation(c.sysId, c.pageNo, 2), 0);
            Mod_DBIO::gAdoCon->failStatement(0);
            EXPECT_EQ(dump(), before);
        }
    }
    // With no failure each operation still does its work.
    EXPECT_EQ(modA300::gfAddPage(95, 2, 2), 0);
    EXPECT_EQ(count("T管渠管口_BODY2", "管理番号 = 95 AND ページ番号 = 2"), 14);
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

// The same sheet 95 for tests that drive the form. SetUp only creates the records; each test opens
// the page itself, with the branch it needs.
class A300Form : public FormData<frmA300>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        treeRow(95, 30, 1);
        ASSERT_EQ(modA300::gfCreateSheet(95, 1, 2), 0);
    }
    // Grid 0 holds the manhole numbers, grid 1 the distances and gradients, grid 2 the pipe
    // mouths.
    grid::Spread& grid(int i)
    {
        return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
    }
    void enter(int i, long col, long row, const QString& text)
    {
        sheettest::enterCell(grid(i), col, row, text);
    }
    std::string body(const std::string& table, const std::string& column, int counter)
    {
        return rows("SELECT " + column + " FROM " + table +
                    " WHERE 管理番号 = 95 AND カウンタ = " + std::to_string(counter));
    }
    // ForeColor answers for the cell that Col and Row point to, so both are set first. Colours
    // have red in the lowest byte: 255 is red and 0 black.
    long fore(int i, long col, long row)
    {
        grid(i).setCol(col);
        grid(i).setRow(row);
        return grid(i).ForeColor();
    }
};

TEST_F(A300Form, CaptionFollowsTheBranch)
{
    const struct
    {
        long eda;
        const char* caption;
    } cases[] = {{1, "（通常管理）"}, {2, "（管口管理）"}, {3, "（ＸＸＸＸ）"}};
    for (const auto& c : cases) {
        ASSERT_EQ(openPage(95, 1, c.eda), 0);
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblEda"))->text(),
                  QString::fromUtf8(c.caption));
        // The form is unloaded and destroyed before the next round opens a new one.
        form->Form_Unload();
        form.reset();
    }
}

// The gradient row is captioned "設計勾配" over its unit "(‰)", in a row
// high enough for both lines.
TEST_F(A300Form, GradientRowCaptionTakesTwoLines)
{
    ASSERT_EQ(openPage(95, 1, 2), 0);
    grid::Spread& g = grid(1);
    EXPECT_EQ(g.cellText(0, 5), QStringLiteral("設計勾配\n(‰)"));
    const int lines = 2 * QFontMetrics(g.view()->verticalHeader()->font()).height();
    // The view counts its rows from 0, so its row 4 is grid row 5, the gradient.
    EXPECT_GE(g.view()->rowHeight(4), lines);
}

TEST_F(A300Form, MouthDifferencesGradientAndTolerance)
{
    ASSERT_EQ(openPage(95, 1, 2), 0);
    for (long c = 1; c <= 7; ++c)
        EXPECT_EQ(grid(1).cellText(c, 4), QString()) << "the query's constant is never shown";
    // 12.361 less 12.340 is 0.021 m, shown as +21mm and stored as 21. No tolerance has been chosen
    // yet, so the limits count as 0 and the difference is red.
    enter(2, 5, 1, QStringLiteral("12.340"));
    enter(2, 5, 2, QStringLiteral("12.361"));
    EXPECT_EQ(grid(2).cellText(5, 4), QStringLiteral("+21mm"));
    EXPECT_EQ(fore(2, 5, 4), 255);
    EXPECT_EQ(body("T管渠管口_BODY2", "管底_差", 5), "21");
    auto* combo = form->findChild<QComboBox*>(QStringLiteral("cboBase"));
    combo->setFocus();
    combo->setCurrentIndex(2);
    // Qt sends activated only for a choice made by the user; setCurrentIndex alone would not reach
    // the form.
    emit combo->activated(2);
    // The limits are stored in centimetres: 3.0 stands for 30 mm, so the 21 mm turn black and the
    // chart's limit lines lie at 30 and -30.
    EXPECT_EQ(rows("SELECT 管底上限 || '/' || 管底下限 FROM T管渠管口_HEAD"), "3.0/-3.0");
    EXPECT_EQ(fore(2, 5, 4), 0);
    auto& ch = *form->findChild<chart::Chart*>(QStringLiteral("chKantei"));
    EXPECT_EQ(ch.value(5, 2), 30.0);
    EXPECT_EQ(ch.value(5, 3), -30.0);

    // Distances are judged in centimetres: 25.03 less 25.00 is 0.03 m, hence +3cm and a stored 3.
    enter(1, 3, 1, QStringLiteral("25.00"));
    enter(1, 3, 2, QStringLiteral("25.03"));
    EXPECT_EQ(grid(1).cellText(3, 4), QStringLiteral("+3cm"));
    EXPECT_EQ(body("T管渠管口_BODY1", "人孔_差", 3), "3");
    enter(1, 3, 5, QStringLiteral("2.5"));
    EXPECT_EQ(body("T管渠管口_BODY1", "設計勾配", 3), "2.5");
    // Writing the gradient must leave the difference of the same record alone.
    EXPECT_EQ(body("T管渠管口_BODY1", "人孔_差", 3), "3");
    EXPECT_EQ(ch.value(3, 1), std::nullopt) << "a gradient is not charted";
    // The picture is written only when the environment variable names a folder for it.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA300.png"));
}

// Choosing "基準値 ±30" left the status bar at 上限 = 0 / 下限 = 0: the
// choice clears it, and the judged grid shows the new limits again, also
// as the cursor moves from cell to cell.
TEST_F(A300Form, AToleranceChoiceLeavesNoStaleLimitsInTheStatusBar)
{
    std::map<int, std::string> panels;
    Mod_Common::setStatusPanels([&](int p, const std::string& t) { panels[p] = t; });
    // The callback holds a reference to the local map. The guard is declared after the map and so
    // destroyed before it, which removes the callback in time even when an ASSERT leaves the test
    // early.
    struct Restore
    {
        ~Restore() { Mod_Common::setStatusPanels(nullptr); }
    } restore;
    ASSERT_EQ(openPage(95, 1, 2), 0);
    grid::Spread& g = grid(2);
    g.setFocus();
    QApplication::processEvents();
    // No tolerance is stored for the new sheet, so its limits show as 0.
    EXPECT_EQ(panels[2], "上限 = 0");
    auto* combo = form->findChild<QComboBox*>(QStringLiteral("cboBase"));
    combo->setFocus();
    QApplication::processEvents();
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(panels[2], "");
    EXPECT_EQ(panels[3], "");
    g.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(panels[2], "上限 = 3");
    EXPECT_EQ(panels[3], "下限 = -3");
    // With the old texts gone, the next check passes only if the move itself writes the limits
    // again.
    panels.clear();
    press(g, Qt::Key_Right);
    EXPECT_EQ(panels[2], "上限 = 3") << "leaving a cell of the judged grid";
    // The distance grid has no tolerance, so entering it empties the panel.
    grid(1).setFocus();
    QApplication::processEvents();
    EXPECT_EQ(panels[2], "");
}

// Delete over a block that takes in the difference display (the query's
// constant column) stores every other cell of the block and reports nothing.
TEST_F(A300Form, DeleteOverTheDifferenceRowStoresTheRest)
{
    // The rows are filled before the page is opened, so the form loads them; 10.05 less 10 gives
    // the stored 5 cm.
    exec("UPDATE T管渠管口_BODY1 SET 人孔_設計長 = 10, 人孔_実測長 = 10.05, 人孔_差 = 5, 設計勾配 = "
         "3 WHERE 管理番号 = 95 AND カウンタ IN (3, 4)");
    ASSERT_EQ(openPage(95, 1, 2), 0);
    prompter.clear();
    grid::Spread& g = grid(1);
    g.setFocus();
    g.SetActiveCell(3, 2);
    // Columns 3 to 4 and rows 2 to 5: the measured length, the difference rows and the gradient,
    // but not the design length in row 1.
    g.SetSelection(3, 2, 4, 5);
    press(g, Qt::Key_Delete);
    QApplication::processEvents();
    // A failed write would have put a message to the prompter.
    EXPECT_TRUE(prompter.questions().empty());
    for (int c : {3, 4}) {
        EXPECT_EQ(body("T管渠管口_BODY1", "人孔_実測長", c), "") << c;
        EXPECT_EQ(body("T管渠管口_BODY1", "設計勾配", c), "") << c;
        // The difference goes as well, since without a measured length there is nothing to
        // compare; the design length outside the block keeps its 10.
        EXPECT_EQ(body("T管渠管口_BODY1", "人孔_差", c), "") << c;
        EXPECT_EQ(body("T管渠管口_BODY1", "人孔_設計長", c), "10") << c;
        EXPECT_EQ(grid(1).cellText(c, 4), QString()) << c;
    }
}

TEST_F(A300Form, UpAndDownCrossTheGrids)
{
    ASSERT_EQ(openPage(95, 1, 2), 0);
    struct Case
    {
        const char* name;
        int grid;
        long col, row;
        Qt::Key key;
        int toGrid;
        long toCol, toRow;
    };
    // Two mouth columns belong to one manhole, so mouth column 5 leads up to column 3 and back.
    // Mouth column 2 belongs to manhole 1, which has no pipe before it, so Up goes on to the
    // manhole number. The cursor never stops on a difference row: in the distance grid Down jumps
    // from row 2 to row 5, and in the mouth grid it stays on row 2.
    const Case cases[] = {
        {"mouth up to the gradient of its pipe", 2, 5, 1, Qt::Key_Up, 1, 3, 5},
        {"mouth column 2 up to the manhole number", 2, 2, 1, Qt::Key_Up, 0, 1, 1},
        {"gradient down to the downstream mouth", 1, 3, 5, Qt::Key_Down, 2, 5, 1},
        {"manhole number column 1 down to the mouths", 0, 1, 1, Qt::Key_Down, 2, 1, 1},
        {"mouth measured down stays", 2, 4, 2, Qt::Key_Down, 2, 4, 2},
        {"distance measured down past the difference", 1, 4, 2, Qt::Key_Down, 1, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid::Spread& g = grid(c.grid);
        g.setFocus();
        g.SetActiveCell(c.col, c.row);
        QApplication::processEvents();
        press(g, c.key);
        QApplication::processEvents();
        grid::Spread& to = grid(c.toGrid);
        // While a cell is being edited the focus may lie on a child widget of the grid, so either
        // counts.
        EXPECT_TRUE(to.isAncestorOf(QApplication::focusWidget()) || to.hasFocus());
        EXPECT_EQ(to.ActiveCol(), c.toCol);
        EXPECT_EQ(to.ActiveRow(), c.toRow);
    }
}

TEST_F(A300Data, PdfShowsTheBranchAndTheGradients)
{
    exec("UPDATE T管渠管口_HEAD SET 内径 = 300, 管 = 'HP', 測定者 = '鈴木', 管底上限 = 2, 管底下限 "
         "= -2");
    // Manhole 2 gets a gradient of 0 and manhole 4 none: the zero has to print as 0.00, the
    // missing one as an empty field.
    exec("UPDATE T管渠管口_BODY1 SET 人孔番号 = 'No.' || カウンタ, 設計勾配 = 0 WHERE カウンタ = 2");
    exec("UPDATE T管渠管口_BODY1 SET 設計勾配 = 2.5 WHERE カウンタ = 3");
    exec("UPDATE T管渠管口_BODY2 SET 管底_設計高 = 5, 管底_実測高 = 5.021, 管底_差 = 21 WHERE "
         "カウンタ = 4");
    rptA300 r;
    const QString pdf = writePdf(r, 95, 1, QStringLiteral("管口"), nullptr, 2);
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("A300.pdf"));
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    EXPECT_EQ(pdfPages(pdf), 1);
    QString text = pdfText(pdf);
    // Text taken from a PDF may have blanks between its characters; the expected strings contain
    // none.
    text.remove(QLatin1Char(' '));
    for (const char* s : {"出来形管理表", "（管口管理）", "0.00", "2.50", "+21mm", "5.021", "300",
                          "㎜", "HP", "鈴木", "No.2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The fourth pipe-bottom row becomes point 4: the difference of 21 mm in series 1, and the
    // upper limit of 2 cm as 20 in series 2.
    EXPECT_EQ(r.chKantei().value(4, 1), 21.0);
    EXPECT_EQ(r.chKantei().value(4, 2), 20.0);
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f設計勾配4"))->displayText(), QString());
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        pdfPage1(pdf).save(QString::fromLocal8Bit(shots) + QStringLiteral("/A300.png"));
}

// The seven scale labels beside the chart stand 170 twips apart, the first
// at the top the layout gives it, as printed.
TEST_F(A300Data, ScaleLabelsStandWhereTheLayoutPutsThem)
{
    rptA300 r;
    ASSERT_FALSE(writePdf(r, 95, 1, QStringLiteral("管口"), nullptr, 2).isEmpty());
    // The detail band starts under the top margin and the page header.
    const double detailTop = 970 + 1230, chartLeft = 1000 + 1440;
    const char* const scale[7] = {"+30mm", "+20mm", "+10mm", "0mm", "-10mm", "-20mm", "-30mm"};
    // Maps each label to the top of its text, in twips from the start of the detail band. A text
    // operation starts at its baseline, so the ascent is taken off; texts to the right of the
    // chart's left edge are left out.
    std::map<QString, double> tops;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op); t && t->origin.x() < chartLeft)
            tops[t->text.trimmed()] = t->origin.y() - report::ascent(t->font) - detailTop;
    ASSERT_TRUE(tops.count(QStringLiteral("+30mm")));
    // Each line keeps as far under its box's top as the first.
    const double under = tops[QStringLiteral("+30mm")] - 5528;
    EXPECT_GE(under, 0);
    EXPECT_LE(under, 20);
    // The tops must run 5528, 5698, 5868 and so on to 6548, each shifted by the same small
    // distance as the first.
    for (int s = 0; s < 7; ++s) {
        ASSERT_TRUE(tops.count(QString::fromUtf8(scale[s]))) << scale[s];
        EXPECT_NEAR(tops[QString::fromUtf8(scale[s])], 5528 + 170 * s + under, 0.5) << scale[s];
    }
    expectPagesWhole(r.pages());
}

} // namespace
