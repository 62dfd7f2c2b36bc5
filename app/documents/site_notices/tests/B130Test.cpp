// The stage-confirmation table: the record and its five rows, dates typed
// into the grid, trimmed texts, Delete on whole rows emptying cells, the
// remarks and the rows stored in one transaction, and the printed table.

#include "DocumentFixture.h"
#include "documents/site_notices/B130/frmB130.h"
#include "documents/site_notices/B130/modB130.h"
#include "documents/site_notices/B130/rptB130.h"
#include "grid/Spread.h"
#include "report/ReportControl.h"
#include "sheets/family/testing/FormKeys.h"

#include <QPlainTextEdit>

using namespace contracttest;

namespace {

constexpr long kSheet = 430;

class B130 : public DocumentData
{
protected:
    void SetUp() override
    {
        DocumentData::SetUp();
        addSheet("B130", "段階確認表", kSheet, 53, modB130::gfCreateSheet);
    }
    std::string body(const char* columns, int counter)
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM TK段階確認表_BODY WHERE 管理番号=430 AND カウンタ=" +
                    std::to_string(counter));
    }
    std::string sheetRows()
    {
        return rows("SELECT * FROM TK段階確認表_HEAD") + "/" +
               rows("SELECT * FROM TK段階確認表_BODY ORDER BY カウンタ");
    }
};

} // namespace

TEST_F(B130, GridDatesTextsAndRemarksRoundTrip)
{
    EXPECT_EQ(rows("SELECT COUNT(*), SUM(確認年月日 IS NULL) FROM TK段階確認表_BODY"), "5|5");
    long status = -1;
    auto form = openForm<frmB130>(kSheet, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(box(*form, "txtKoujiMei")->text(), QStringLiteral("県道改良工事"));
    grid::Spread& g = *form->body();
    EXPECT_EQ(g.MaxRows(), 5);
    form->show();
    sheettest::enterCell(g, 3, 1, QStringLiteral("  床掘り's  "));
    sheettest::enterCell(g, 4, 1, QStringLiteral("2003/4/1"));
    EXPECT_EQ(g.cellText(4, 1), QStringLiteral("2003/04/01"));
    sheettest::enterCell(g, 4, 2, QStringLiteral("令和2年5月1日"));
    EXPECT_EQ(g.cellText(4, 2), QStringLiteral("2020/05/01"));
    sheettest::enterCell(g, 6, 1, QStringLiteral("○"));
    box<QPlainTextEdit>(*form, "txtKijiran")->setPlainText(QStringLiteral("記事's\n二行目"));
    keepFormForReview(*form, "frmB130");
    // A failure at any statement of the close stores nothing, the remarks
    // included, and keeps the form.
    const std::string before = sheetRows();
    for (int n = 1; n <= 6; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        const bool closed = form->Form_QueryUnload();
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_FALSE(closed) << n;
        EXPECT_EQ(sheetRows(), before) << "failure at statement " << n;
    }
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(body("段階確認項目, 確認年月日, 合格", 1), "床掘り's|2003/04/01|○");
    EXPECT_EQ(body("確認年月日", 2), "2020/05/01");
    EXPECT_EQ(rows("SELECT 記事覧 FROM TK段階確認表_HEAD"), "記事's\n二行目");

    rptB130 report;
    // The title's full-width blanks print as gaps: the extraction by layout
    // shows it on one line.
    const QString pdf = checkedPdf(report, kSheet, "rptB130.pdf", "段", 1);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(layoutShows(pdf, "段　階　確　認　表"));
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblKakuninbi1"))->Caption,
              QStringLiteral("平成15年4月1日"));
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblKakuninbi3"))->Caption, QString());
    for (const char* shown : {"県道改良工事", "床掘り's", "記事's", "確認印（又は署名）"})
        EXPECT_TRUE(pdfShows(pdf, shown)) << shown << "\n" << plainText(pdf).toStdString();
}

TEST_F(B130, DeleteOnWholeRowsEmptiesTheirCellsAndKeepsTheRows)
{
    exec("UPDATE TK段階確認表_BODY SET 段階確認項目='項目', 確認年月日='2004/01/02' WHERE 管理番号=430");
    auto form = openForm<frmB130>(kSheet);
    form->show();
    grid::Spread& g = *form->body();
    EXPECT_EQ(g.cellText(4, 3), QStringLiteral("2004/01/02"));
    g.setFocus();
    g.SetSelection(-1, 2, -1, 3);
    ASSERT_TRUE(g.IsWholeRowBlock());
    sheettest::press(g, Qt::Key_Delete);
    EXPECT_EQ(g.cellText(3, 2), QString());
    EXPECT_EQ(g.cellText(4, 3), QString());
    EXPECT_EQ(g.cellText(3, 4), QStringLiteral("項目"));
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TK段階確認表_BODY WHERE 管理番号=430"), "5");
    EXPECT_EQ(body("段階確認項目, 確認年月日 IS NULL", 2), "|1");
    EXPECT_EQ(body("段階確認項目, 確認年月日", 4), "項目|2004/01/02");
}

// The grid's cells show their texts in the lines their page prints them in,
// as typed and as opened again: 「①～③工区 ブロック積（A=3,400㎡）基礎部」 showed
// 「…ブロック積／（A=3,400㎡）基礎部」 where the page prints 「①～③工区／ブロック
// 積（A=3,400㎡）基礎部」, and a failed check 「𠮷田土木」 two lines where the page
// prints one.
TEST_F(B130, CellsShowThePagesLines)
{
    const struct
    {
        long col;
        const char* label;
        QString text;
    } cells[] = {{5, "lblkasyo1", QStringLiteral("①～③工区 ブロック積（A=3,400㎡）基礎部")},
                 {7, "lblFugoukaku1", QStringLiteral("𠮷田土木")},
                 {3, "lblKoumoku1", QStringLiteral("床掘り完了時 𠮷田川左岸（No.12-3）")},
                 {8, "lblBikou1", QStringLiteral("監督員立会 ブロック積（A=3,400㎡）")}};
    auto form = openForm<frmB130>(kSheet);
    form->show();
    grid::Spread& g = *form->body();
    std::vector<QStringList> typed;
    for (const auto& c : cells) {
        g.setFocus();
        sheettest::enterCell(g, c.col, 1, c.text);
        ASSERT_EQ(g.cellText(c.col, 1), c.text);
        typed.push_back(g.shownLines(c.col, 1));
    }
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    rptB130 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B130-lines"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptB130-lines.pdf"));
    form = openForm<frmB130>(kSheet);
    form->show();
    QApplication::processEvents();
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        const auto& c = cells[i];
        SCOPED_TRACE(c.label);
        const QStringList printed = printedLines(report.pages().at(0), c.text);
        ASSERT_FALSE(printed.isEmpty());
        const std::string page = squeezedLines(printed).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(squeezedLines(typed[i]).join(QLatin1Char('|')).toStdString(), page) << "as typed";
        EXPECT_EQ(squeezedLines(form->body()->shownLines(c.col, 1)).join(QLatin1Char('|')).toStdString(), page)
            << "opened again";
    }
}

// The store asked while a date that is no date is still being typed (a
// close without the sheet being left) refused it with a check of its own.
// It is refused by the grid's date rule, told once, and stores nothing;
// the cell keeps the keys for the mended date.
TEST_F(B130, ANonDateBeingTypedRefusesTheClose)
{
    // A day that does not exist, slashed and as bare digits, and no date.
    const char* const typed[] = {"2026/02/30", "20260230", "2026/13/01", "abc"};
    for (const char* t : typed) {
        SCOPED_TRACE(t);
        auto form = openForm<frmB130>(kSheet);
        form->show();
        grid::Spread& g = *form->body();
        g.setFocus();
        g.SetActiveCell(4, 3);
        sheettest::typeKeys(g, QString::fromUtf8(t));
        const std::string before = sheetRows();
        const size_t told = messages.size();
        EXPECT_FALSE(form->Form_QueryUnload());
        ASSERT_EQ(messages.size(), told + 1) << "the date's message, once";
        EXPECT_EQ(messages.back().title, "日付変換エラー");
        EXPECT_TRUE(prompter.questions().empty()) << "no second message after the date's";
        EXPECT_EQ(sheetRows(), before);
        EXPECT_TRUE(g.EditMode()) << "the cell keeps the keys to be mended";
        EXPECT_EQ(g.ActiveRow(), 3);
        sheettest::typeKeys(g, QStringLiteral("2026/03/30"));
        EXPECT_TRUE(form->Form_QueryUnload());
        form.reset();
        EXPECT_EQ(body("確認年月日", 3), "2026/03/30");
        exec("UPDATE TK段階確認表_BODY SET 確認年月日 = Null");
    }
}
