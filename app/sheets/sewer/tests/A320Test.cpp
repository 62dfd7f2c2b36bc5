// Sheet A320 (service-connection pipe construction report): its records
// and every creating statement failing in turn, the entry form driven by
// keys (number cells, the "No." cell, the two lists, Delete over a block, a
// refused write) and the printed page read back by the independent tools.

#include "sheets/family/testing/GridKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "ado/Connection.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "report/ReportControl.h"
#include "sheets/sewer/A320/frmA320.h"
#include "sheets/sewer/A320/modA320.h"
#include "sheets/sewer/A320/rptA320.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace sheettest;

namespace {

// 管理番号 70 holds page 1 of the sheet.
class A320Data : public ReportData
{
protected:
    // The base set-up runs first because treeRow and gfCreateSheet both need the data it prepares.
    // A failed ASSERT here makes the test framework skip the test body, so the tests can count on
    // sheet 70 having its HEAD row and fifteen BODY rows.
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(70, 32, 1);
        ASSERT_EQ(modA320::gfCreateSheet(70, 1, 0), 0);
    }
    // Adds the HEAD and BODY counts over all pages of the sheet. A fresh one-page sheet gives 1 +
    // 15 = 16 and a sheet that is gone gives 0, so one number tells whole, partial and absent
    // apart.
    long rowsOf(long sysId)
    {
        return std::stol(rows("SELECT (SELECT COUNT(*) FROM T取付管施工_HEAD WHERE 管理番号 = " +
                              std::to_string(sysId) +
                              ") + (SELECT COUNT(*) FROM T取付管施工_BODY WHERE 管理番号 = " +
                              std::to_string(sysId) + ")"));
    }
    // Changes one row of page 1. The text in `sets` goes into the statement as it is, so callers
    // write complete SQL literals, with quotes round text and an apostrophe doubled.
    void body(int counter, const std::string& sets)
    {
        exec("UPDATE T取付管施工_BODY SET " + sets +
             " WHERE 管理番号 = 70 AND ページ番号 = 1 AND カウンタ = " + std::to_string(counter));
    }
};

TEST_F(A320Data, NewPageHoldsFifteenEmptyRows)
{
    const SheetKey key{70, 1, 0};
    std::string expected;
    // rows() joins columns with "|" and rows with ",". The three key values are followed by
    // fourteen empty columns, so the first row must read "70|1|1" and then fourteen bars.
    for (int i = 1; i <= 15; ++i)
        expected += (i > 1 ? "," : "") + std::string("70|1|") + std::to_string(i) +
                    "||||||||||||||";
    EXPECT_EQ(rows(modA320::gfGetSqlBody(key)), expected);
    // The joined text above looks the same for an empty string and for NULL, so this count tells
    // them apart: the text columns of a new row start as '' and the values as NULL.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T取付管施工_BODY WHERE 取付管No = '' AND プラスマイナス "
                   "= '' AND 取付管 IS NULL AND 止水キャップ IS NULL"),
              "15");
    EXPECT_EQ(rows(modA320::gfGetSqlHead(key)), "70|");
    EXPECT_EQ(modA320::gfGetSqlBody(key).back(), ';');

    // A second page, then deleting the sheet on page 2: page 1 keeps its rows.
    ASSERT_EQ(modA320::gfAddPage(70, 2, 0), 0);
    // Adding a page creates BODY rows alone. Deleting the sheet through page 2 then takes that
    // page's rows and the HEAD row, which leaves fifteen rows of page 1 without a HEAD;
    // gfDeletePage must still succeed on them.
    EXPECT_EQ(count("T取付管施工_BODY", "管理番号 = 70 AND ページ番号 = 2"), 15);
    ASSERT_EQ(modA320::gfDeleteSheet(70, 2, 0), 0);
    EXPECT_EQ(count("T取付管施工_BODY", "管理番号 = 70 AND ページ番号 = 2"), 0);
    EXPECT_EQ(count("T取付管施工_BODY", "管理番号 = 70 AND ページ番号 = 1"), 15);
    EXPECT_EQ(count("T取付管施工_HEAD", "管理番号 = 70"), 0);
    ASSERT_EQ(modA320::gfDeletePage(70, 1, 0), 0);
    EXPECT_EQ(rowsOf(70), 0);
}

// Creating a sheet runs 16 statements; whichever of them fails, nothing of
// the sheet is left, and the operation reports the failure.
TEST_F(A320Data, AFailingStatementLeavesNothing)
{
    // failStatement(n) makes the n-th statement from now fail, and failStatement(0) disarms it.
    // Disarming comes before the count so that the check's own query cannot be the one that fails.
    // With n = 16, fifteen statements have already succeeded and their rows must be gone as well.
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_NE(modA320::gfCreateSheet(71, 1, 0), 0);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(rowsOf(71), 0);
    }
    // A page needs one statement fewer than a sheet, 15 against 16, because the HEAD row exists
    // already. If gfAddPage gains a statement, this bound has to grow with it or the last one goes
    // untested.
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_NE(modA320::gfAddPage(70, 2, 0), 0);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(count("T取付管施工_BODY", "管理番号 = 70 AND ページ番号 = 2"), 0);
    }
    // A failing delete keeps the sheet whole.
    for (int n = 1; n <= 2; ++n) {
        // With n = 2 the first delete has already been carried out when the second fails, so
        // finding 16 rows shows that the first one was undone.
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_NE(modA320::gfDeleteSheet(70, 1, 0), 0);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(rowsOf(70), 16);
    }
    // Sheet 71 has failed sixteen times by now. Creating it here shows that those attempts left
    // neither rows nor an unfinished transaction in the way of a normal run.
    EXPECT_EQ(modA320::gfCreateSheet(71, 1, 0), 0);
    EXPECT_EQ(rowsOf(71), 16);
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

TEST_F(A320Data, PdfShowsTheTableAndTheSection)
{
    exec("UPDATE T取付管施工_HEAD SET 測定者 = 'O''Brien'");
    // The values are chosen to show the formatting: 12.5 must print as 12.50, a stored 0 as 0.00
    // and not as a blank, and 4 in 直管L1 as 4.00. Row 2 fills just the first four columns, to check
    // that the pipe value and its side read together as "0.5ｍ(左)".
    body(1, "取付管No = 'No.12', プラスマイナス = '＋', 取付管 = '123.4', 取付管左右 = '右', 距離 "
            "= 12.5, 延長距離 = 0, 道路部分距離 = 3.25, 本管 = 1.2, 桝 = 0.8, 支管 = 3, 直管L1 = "
            "4, 直管L2 = 1.5, 曲管 = 45, 止水キャップ = 1");
    body(2, "取付管No = 'No.13', プラスマイナス = '－', 取付管 = '0.5', 取付管左右 = '左'");
    rptA320 r;
    const QString pdf = writePdf(r, 70, 1, QStringLiteral("工事1_取付管"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA320.pdf"));
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    // The page text and the expected strings both pass through squeeze, so they are compared in
    // the same form however the PDF reader spaces the words.
    const QString text = squeeze(pdfText(pdf));
    for (const char* s : {"取付管施工報告書", "別紙１５", "測定者:", "O'Brien", "No.12", "＋",
                          "123.4", "右", "12.50", "0.00", "3.25", "1.20", "0.80", "4.00", "1.50",
                          "45", "No.13", "0.5ｍ(左)", "〔＋表示は写真管理用〕",
                          "標準断面図", "距離（B）", "0.55＋0.2×G", "支管", "止水",
                          "株式会社ソノハ建設"})
        EXPECT_TRUE(text.contains(squeeze(QString::fromUtf8(s)))) << s << "\n"
                                                                  << text.toStdString();
    auto shown = [&](const char* name) {
        return r.control<report::Field>(QString::fromUtf8(name))->displayText();
    };
    EXPECT_EQ(shown("f測定者"), QStringLiteral("O'Brien"));
    // The reader maps the full-width minus to another dash: the page has it as stored.
    bool minus = false;
    // Looks through the drawing operations of page 1 instead of the PDF text. An operation can be
    // of several kinds, and get_if gives null for those that are not text.
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op))
            minus = minus || t->text == QStringLiteral("－");
    EXPECT_TRUE(minus);
}

// The rows print through the fetch event one by one: row 1 as stored, the
// other fields of a row with their formats, and always fifteen rows.
TEST_F(A320Data, FifteenRowsPrintWhateverThePageHolds)
{
    struct Case
    {
        const char* name;
        const char* change;
        long rows; // rows with a number
    };
    const Case cases[] = {
        {"all fifteen", "", 15},
        {"cut to ten", "DELETE FROM T取付管施工_BODY WHERE カウンタ > 10", 10},
        {"an extra sixteenth", "INSERT INTO T取付管施工_BODY (管理番号, ページ番号, カウンタ, "
                               "取付管No) VALUES (70, 1, 16, 'No.99')",
         15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sheet is rebuilt for each case, since the case before may have left ten or sixteen
        // rows.
        ASSERT_EQ(modA320::gfDeleteSheet(70, 1, 0), 0);
        ASSERT_EQ(modA320::gfCreateSheet(70, 1, 0), 0);
        // Numbers the rows "No.1" to "No.15" before the case's change is applied. The extra row is
        // inserted afterwards and so keeps "No.99", which makes it recognisable if it were
        // printed.
        exec("UPDATE T取付管施工_BODY SET 取付管No = 'No.' || カウンタ");
        if (*c.change)
            exec(c.change);
        rptA320 r;
        ASSERT_FALSE(writePdf(r, 70, 1, QString::fromUtf8(c.name)).isEmpty());
        long numbers = 0, brackets = 0;
        for (const auto& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op)) {
                numbers += t->text.startsWith(QStringLiteral("No.")) ? 1 : 0;
                brackets += t->text == QStringLiteral("ｍ(　　)") ? 1 : 0;
                EXPECT_NE(t->text, QStringLiteral("No.99"));
            }
        EXPECT_EQ(numbers, c.rows);
        EXPECT_EQ(brackets, 15) << "blank rows pad the table";
        EXPECT_EQ(r.pages().size(), 1u);
    }
}

TEST_F(A320Data, FormatsOfTheRowFields)
{
    struct Case
    {
        const char* sets;
        const char* field;
        const char* shown;
    };
    // NULL and 0 stand side by side because they must differ: NULL prints as nothing, 0 as "0.00".
    const Case cases[] = {
        {"距離 = NULL", "距離", ""},
        {"距離 = 0", "距離", "0.00"},
        {"距離 = 12.5", "距離", "12.50"},
        {"支管 = 3", "支管", "3"},
        {"取付管 = '12.0'", "取付管", "12.0"},
        {"曲管 = 90", "曲管", "90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sets);
        // The cases all write to row 1 without a reset, so earlier values stay on the page: 距離 is
        // still 12.5 when 支管 is printed.
        exec(std::string("UPDATE T取付管施工_BODY SET ") + c.sets +
             " WHERE 管理番号 = 70 AND カウンタ = 1");
        rptA320 r;
        ASSERT_FALSE(writePdf(r, 70, 1, QStringLiteral("書式")).isEmpty());
        // An empty value leaves no text to search for, so that case starts as found and rests on
        // the successful print and the format check below.
        bool found = !*c.shown;
        const QString fld = QStringLiteral("f") + QString::fromUtf8(c.field);
        const QString expected = QString::fromUtf8(c.shown);
        for (const auto& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op))
                found = found || t->text == expected;
        EXPECT_TRUE(found) << c.shown;
        // Of the fields tried here, 取付管 alone has no output format. It holds text that was padded
        // when it was entered, so '12.0' prints exactly as stored, while the number columns rely
        // on their format.
        EXPECT_EQ(r.control<report::Field>(fld)->OutputFormat.isEmpty(),
                  std::string(c.field) == "取付管");
    }
}

TEST_F(A320Data, SheetsWithoutRowsPrintNothing)
{
    struct Case
    {
        const char* name;
        const char* remove;
    };
    const Case cases[] = {
        {"no HEAD row", "DELETE FROM T取付管施工_HEAD"},
        {"no BODY rows", "DELETE FROM T取付管施工_BODY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.remove);
        rptA320 r;
        // Starts at -1, a value the test does not accept, so the 1 that means "nothing to print"
        // must come from the report itself.
        long status = -1;
        EXPECT_TRUE(writePdf(r, 70, 1, QString::fromUtf8(c.name), &status).isEmpty());
        EXPECT_EQ(status, 1);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF")));
        // Each case removes one of the two tables' rows and leaves the other's, so the remainder
        // is deleted before the sheet is created again. The delete must therefore succeed on half
        // a sheet.
        ASSERT_EQ(modA320::gfDeleteSheet(70, 1, 0), 0);
        ASSERT_EQ(modA320::gfCreateSheet(70, 1, 0), 0);
    }
    // Renaming the table makes the query itself fail. The status must then be neither 0 (printed)
    // nor 1 (no rows), so a caller can tell a database error from an empty sheet.
    exec("ALTER TABLE T取付管施工_BODY RENAME TO T取付管施工_BODY_X");
    rptA320 r;
    long status = 0;
    EXPECT_TRUE(writePdf(r, 70, 1, QStringLiteral("失敗"), &status).isEmpty());
    EXPECT_NE(status, 0);
    EXPECT_NE(status, 1);
    exec("ALTER TABLE T取付管施工_BODY_X RENAME TO T取付管施工_BODY");
}

class A320Form : public FormData<frmA320>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        treeRow(70, 32, 1);
        ASSERT_EQ(modA320::gfCreateSheet(70, 1, 0), 0);
    }
    long open() { return openPage(70, 1); }
    // Finds the grid by its object name on each call and dereferences the result unchecked, so it
    // may be used only while the form exists, that is after open().
    grid::Spread& grid() { return *form->findChild<grid::Spread*>(QStringLiteral("sprBody")); }
    void enter(long col, long row, const QString& text) { enterCell(grid(), col, row, text); }
    // Picks item `index` of a drop-down cell's list, as a user does.
    void pick(long col, long row, int index) { pickItem(grid(), col, row, index); }
    // Reads one stored value back from the file, past whatever the grid shows. NULL comes back as
    // an empty string, and the page is not part of the condition, so the sheet must have a single
    // page.
    std::string body(const std::string& column, int counter)
    {
        return rows("SELECT " + column + " FROM T取付管施工_BODY WHERE 管理番号 = 70 AND カウンタ = " +
                    std::to_string(counter));
    }
};

TEST_F(A320Form, OpensOnThePageWithItsListsAndHeadings)
{
    ASSERT_EQ(open(), 0);
    grid::Spread& g = grid();
    EXPECT_EQ(g.MaxRows(), 15);
    EXPECT_EQ(g.ActiveCol(), 4);
    EXPECT_EQ(g.ActiveRow(), 1);
    for (long c = 1; c <= 3; ++c)
        EXPECT_TRUE(g.isColHidden(c)) << c;
    // The items of a list are separated by tabs and counted from 0, so index 1 means "－" in column
    // 5 and "左" in column 7.
    const struct
    {
        long col;
        const char* items;
    } lists[2] = {{5, "＋\t－"}, {7, "右\t左"}};
    for (const auto& l : lists) {
        // setCol and setRow choose the cell that the CellType and TypeComboBox calls after them
        // refer to, so they have to come first.
        g.setCol(l.col);
        g.setRow(3);
        EXPECT_EQ(g.CellType(), grid::CellTypeComboBox);
        EXPECT_EQ(g.TypeComboBoxList(), QString::fromUtf8(l.items));
        EXPECT_EQ(g.TypeComboBoxCount(), 2);
    }
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("取 付 管 施 工 報 告 書"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("1"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblGroup_0"))->text(),
              QStringLiteral("取付管位置"));
    // The heading of a column stands over it.
    auto* heading = form->findChild<QLabel*>(QStringLiteral("lblHead_8"));
    ASSERT_NE(heading, nullptr);
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(g.GetCellPos(8, 1, x, y, w, h));
    // The cell position is divided by 15 to get pixels, then mapped into the form's coordinates,
    // where the label is measured too. Three pixels of difference are allowed for rounding and
    // borders.
    const int cellLeft = g.mapTo(form.get(), QPoint(int(x / 15), 0)).x();
    EXPECT_LE(std::abs(heading->mapTo(form.get(), QPoint(0, 0)).x() - cellLeft), 3);
    EXPECT_TRUE(heading->text().startsWith(QStringLiteral("距　離")));
}

TEST_F(A320Form, TypedValuesAreCheckedAndStored)
{
    ASSERT_EQ(open(), 0);
    enter(4, 1, QStringLiteral("12"));
    EXPECT_EQ(grid().cellText(4, 1), QStringLiteral("No.12"));
    EXPECT_EQ(body("取付管No", 1), "No.12");
    // Entering the cell again shows the bare number for editing.
    grid().setFocus();
    grid().SetActiveCell(4, 1);
    // Opening the cell must strip the "No." prefix, and leaving it must put the prefix back once,
    // without doubling it.
    press(grid(), Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(grid().cellText(4, 1), QStringLiteral("12"));
    press(grid(), Qt::Key_Escape);
    press(grid(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid().cellText(4, 1), QStringLiteral("No.12"));

    struct Case
    {
        long col;
        const char* typed;
        const char* shown;
        const char* column;
        const char* stored;
    };
    // Display and storage differ by column. The number columns keep the plain number, so 3 in 直管L2
    // shows as 3.00 but is stored as 3, while column 6 stores its padded text, so 12 becomes
    // "12.0" in both places.
    const Case cases[] = {
        {6, "12.3", "12.3", "取付管", "12.3"},
        {6, "12", "12.0", "取付管", "12.0"},
        {8, "1234.56", "1234.56", "距離", "1234.56"},
        {9, "12.5", "12.50", "延長距離", "12.5"},
        {12, "0.8", "0.80", "桝", "0.8"},
        {15, "3", "3.00", "直管L2", "3"},
        {13, "3", "3", "支管", "3"},
        {16, "90", "90", "曲管", "90"},
    };
    // Each case gets its own row, 2 to 9, so a value left by an earlier case cannot satisfy a
    // later one, and row 12 is still empty for the refused number below.
    long row = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        enter(c.col, row, QString::fromUtf8(c.typed));
        EXPECT_EQ(grid().cellText(c.col, row), QString::fromUtf8(c.shown));
        EXPECT_EQ(body(c.column, int(row)), c.stored);
        ++row;
    }
    EXPECT_TRUE(prompter.questions().empty() && messages.empty());

    // A number beyond the registered digits is refused with the digit message.
    enter(8, 12, QStringLiteral("12345.6"));
    EXPECT_EQ(firstMessage().title, "数値チェック");
    EXPECT_EQ(body("距離", 12), "");
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

TEST_F(A320Form, ListChoicesAndTheMeasurerAreStored)
{
    ASSERT_EQ(open(), 0);
    grid::Spread& g = grid();
    pick(7, 1, 1);
    pick(5, 1, 1);
    EXPECT_EQ(body("取付管左右", 1), "左");
    EXPECT_EQ(body("プラスマイナス", 1), "－");

    auto* measurer = form->findChild<input::DataCombo*>(QStringLiteral("dbcSokutei"));
    measurer->setFocus();
    // The apostrophe checks that the name is escaped on its way into the UPDATE statement.
    QTest::keyClicks(measurer, QStringLiteral("O'Neil"));
    QTest::keyClick(measurer, Qt::Key_Return);
    // Lets pending events run, so that the focus change has happened before it is checked. Focus
    // may rest on the grid or on an editor inside it, and both count.
    QApplication::processEvents();
    EXPECT_TRUE(g.hasFocus() || g.isAncestorOf(QApplication::focusWidget()))
        << "Enter passes on to the grid";
    EXPECT_EQ(rows("SELECT 測定者 FROM T取付管施工_HEAD WHERE 管理番号 = 70"), "O'Neil");
    // A picture of the form is saved only when this environment variable names a folder; otherwise
    // the test writes none.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA320.png"));
}

TEST_F(A320Form, DeleteClearsTheBlockAndARefusedWriteKeepsTheData)
{
    ASSERT_EQ(open(), 0);
    enter(8, 1, QStringLiteral("1.5"));
    enter(9, 1, QStringLiteral("2.5"));
    enter(8, 2, QStringLiteral("3.5"));
    grid::Spread& g = grid();
    g.setFocus();
    g.SetActiveCell(8, 1);
    g.SetSelection(8, 1, 9, 1);
    press(g, Qt::Key_Delete);
    QApplication::processEvents();
    // IFNULL separates a cleared value from an empty string: Delete must store NULL in both
    // columns of the block.
    EXPECT_EQ(body("IFNULL(距離, 'null') || '|' || IFNULL(延長距離, 'null')", 1), "null|null");
    EXPECT_EQ(body("距離", 2), "3.5") << "outside the block";

    // A refused block write is told; the grid shows the stored data again.
    prompter.clear();
    g.SetActiveCell(8, 2);
    // Armed right before the key press, so the first statement of the delete is the one that
    // fails, and disarmed before the stored data is read back.
    Mod_DBIO::gAdoCon->failStatement(1);
    press(g, Qt::Key_Delete);
    Mod_DBIO::gAdoCon->failStatement(0);
    QApplication::processEvents();
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_EQ(plain(prompter.questions().front().text), "更新に失敗しました");
    EXPECT_EQ(body("距離", 2), "3.5");
    EXPECT_EQ(grid().cellText(8, 2), QStringLiteral("3.50"));
    // Later edits are stored.
    enter(10, 3, QStringLiteral("7.25"));
    EXPECT_EQ(body("道路部分距離", 3), "7.25");
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

// A write the data file refuses while a value is typed: the refusal is told,
// the cell shows again what the file holds (nothing waits unseen to be
// stored by a later write), and the edits after it are still checked and
// stored.
TEST_F(A320Form, ARefusedCellWriteDoesNotStopLaterEdits)
{
    ASSERT_EQ(open(), 0);
    grid().setFocus();
    grid().SetActiveCell(8, 1);
    // Focus and the active cell are settled before the failure is armed, so that it strikes the
    // write of the typed value and not a statement caused by the move.
    QApplication::processEvents();
    prompter.clear();
    Mod_DBIO::gAdoCon->failStatement(1);
    enter(8, 1, QStringLiteral("1.5"));
    Mod_DBIO::gAdoCon->failStatement(0);
    ASSERT_FALSE(prompter.questions().empty());
    // rfind with position 0 tests the beginning of the text, so the message may go on after this
    // sentence.
    EXPECT_EQ(plain(prompter.questions().front().text).rfind("更新に失敗しました", 0), 0u);
    EXPECT_EQ(grid().cellText(8, 1), QString()) << "the cell shows what the file holds";
    // This edit is in the same row as the refused one. If the refused 1.5 were still pending in
    // that row, this write would carry it into 距離, which the check two lines below rules out.
    enter(9, 1, QStringLiteral("2.5"));
    EXPECT_EQ(body("延長距離", 1), "2.5");
    EXPECT_EQ(body("距離", 1), "") << "the refused value is not stored unseen";
    EXPECT_EQ(grid().cellText(9, 1), QStringLiteral("2.50"));
    enter(8, 2, QStringLiteral("12"));
    EXPECT_EQ(body("距離", 2), "12");
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

TEST_F(A320Form, MissingRowsAreLoadFailures)
{
    struct Case
    {
        const char* name;
        const char* remove;
        const char* message;
    };
    const Case cases[] = {
        {"no HEAD row", "DELETE FROM T取付管施工_HEAD", "HEADデータ取得に失敗しました"},
        {"no BODY rows", "DELETE FROM T取付管施工_BODY", "明細データ取得に失敗しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.remove);
        // Both records are emptied for each case, so firstMessage() returns the message of this
        // case and not that of the one before.
        messages.clear();
        prompter.clear();
        EXPECT_NE(open(), 0);
        EXPECT_FALSE(form->isVisible());
        // The form that failed to load is dropped before the rows are rebuilt, so the next case
        // opens a new one on fresh data.
        form.reset();
        const std::string text = firstMessage().prompt;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(firstMessage().title, "DBエラー");
        ASSERT_EQ(modA320::gfDeleteSheet(70, 1, 0), 0);
        ASSERT_EQ(modA320::gfCreateSheet(70, 1, 0), 0);
    }
}

} // namespace
