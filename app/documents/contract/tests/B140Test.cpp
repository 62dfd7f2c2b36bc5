// The site council and system chart: one HEAD row and sixteen BODY rows per
// sheet, the entry form with its two grids typed as a user types, its save
// on close as one unit, and the landscape chart of two pages.

#include "DocumentFixture.h"
#include "documents/contract/B140/frmB140.h"
#include "documents/contract/B140/modB140.h"
#include "documents/contract/B140/rptB140.h"
#include "grid/Spread.h"
#include "input/FromStart.h"
#include "report/PageCheck.h"
#include "report/ReportControl.h"
#include "report/TextLayout.h"
#include "sheets/family/testing/FormKeys.h"
#include "text/testing/BreakCases.h"

#include <QGroupBox>

#include <cmath>

using namespace contracttest;

namespace {

constexpr long kSheet = 160;

class B140 : public DocumentData
{
protected:
    void SetUp() override
    {
        DocumentData::SetUp();
        addSheet("B140", "工事作業所災害防止協議会兼施工体系図", kSheet, 54,
                 modB140::gfCreateSheet);
        exec("UPDATE T工事 SET 工期開始日='20030401', 工期終了日='20040331'");
    }
    std::string head(const char* columns)
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM TK施工体系図_HEAD WHERE 管理番号=" + std::to_string(kSheet));
    }
    std::string body(int tier, const char* columns, long counter)
    {
        return rows(std::string("SELECT ") + columns + " FROM TK施工体系図_BODY" +
                    std::to_string(tier) + " WHERE 管理番号=" + std::to_string(kSheet) +
                    " AND カウンタ=" + std::to_string(counter));
    }
    // Every row of the sheet in its three tables, to compare before and after.
    std::string sheetRows()
    {
        const std::string key = std::to_string(kSheet);
        return rows("SELECT * FROM TK施工体系図_HEAD WHERE 管理番号=" + key) + "/" +
               rows("SELECT * FROM TK施工体系図_BODY1 WHERE 管理番号=" + key +
                    " ORDER BY カウンタ") +
               "/" +
               rows("SELECT * FROM TK施工体系図_BODY2 WHERE 管理番号=" + key +
                    " ORDER BY カウンタ");
    }
    static grid::Spread& grid(frmB140& form, int i) { return *form.body(i); }
    std::vector<std::string> dateMessages() const
    {
        std::vector<std::string> out;
        for (const auto& m : messages)
            if (m.title == "日付変換エラー")
                out.push_back(m.prompt);
        return out;
    }
};

} // namespace

TEST_F(B140, CreateMakesOneHeadAndEightRowsPerTierAsOneUnit)
{
    EXPECT_EQ(head("発注者名, 書記氏名, 元請担当工事内容2"), "||");
    for (int tier : {1, 2}) {
        EXPECT_EQ(rows("SELECT GROUP_CONCAT(カウンタ) FROM TK施工体系図_BODY" +
                       std::to_string(tier) + " WHERE 管理番号=160"),
                  "1,2,3,4,5,6,7,8");
        EXPECT_EQ(body(tier, "工事名, 担当工事内容, 工期開始日 IS NULL, 工期終了日 IS NULL", 8),
                  "||1|1");
    }
    // A failure at any statement of a creation leaves no row of the key:
    // the HEAD, each first-tier row, each second-tier row (the fifth too).
    for (int n = 1; n <= 17; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        const long status = modB140::gfCreateSheet(161, 1, 0);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_NE(status, 0) << n;
        for (const char* t : {"TK施工体系図_HEAD", "TK施工体系図_BODY1", "TK施工体系図_BODY2"})
            EXPECT_EQ(count(t, "管理番号=161"), 0) << t << " after failure " << n;
    }
    ASSERT_EQ(modB140::gfCreateSheet(161, 1, 0), 0);
    ASSERT_EQ(modB140::gfDeleteSheet(kSheet, 1, 0), 0);
    for (const char* t : {"TK施工体系図_HEAD", "TK施工体系図_BODY1", "TK施工体系図_BODY2"}) {
        EXPECT_EQ(count(t, "管理番号=160"), 0) << t;
        EXPECT_GT(count(t, "管理番号=161"), 0) << t << ": another sheet's rows stay";
    }
    EXPECT_EQ(modB140::gfDeleteSheet(kSheet, 1, 0), 0) << "a sheet without rows deletes";
}

TEST_F(B140, TypedHeadAndGridsRoundTrip)
{
    long status = -1;
    auto form = openForm<frmB140>(kSheet, &status);
    ASSERT_EQ(status, 0);
    form->show();
    EXPECT_EQ(box(*form, "txtKoujiMei")->text(), QStringLiteral("県道改良工事"));
    EXPECT_EQ(box(*form, "dateStart")->text(), QStringLiteral("平成15年04月01日"));
    EXPECT_EQ(box(*form, "txtMotouke")->text(), QStringLiteral("株式会社ソノハ建設"));
    EXPECT_FALSE(box<QGroupBox>(*form, "fraMotouke")->isEnabled());

    // Enter moves from box to box in tab order.
    QLineEdit* hacchu = box(*form, "txtHacchu");
    hacchu->setFocus();
    hacchu->setText(QStringLiteral("O'Brien 県"));
    QTest::keyClick(hacchu, Qt::Key_Return);
    EXPECT_TRUE(box(*form, "txtKantoku")->hasFocus());
    box(*form, "txtSyoki")->setText(QStringLiteral(" 書記 "));
    // A text the program gives the box stays whole; typing adds nothing past
    // the box's limit.
    QLineEdit* tantou = box(*form, "txtTantou2");
    tantou->setText(QString(60, QChar(0x5DE5)));
    EXPECT_EQ(tantou->text().size(), 60) << "a longer text is kept whole";
    tantou->setFocus();
    tantou->end(false);
    QTest::keyClicks(tantou, QStringLiteral("x"));
    EXPECT_EQ(tantou->text().size(), 60) << "nothing is typed past the limit";

    grid::Spread& first = grid(*form, 0);
    grid::Spread& second = grid(*form, 1);
    sheettest::enterCell(first, 3, 1, QStringLiteral(" 舗装'工 "));
    sheettest::enterCell(first, 4, 1, QStringLiteral("　山田工業　"));
    // A date typed in short form becomes "yyyy/mm/dd" when the cell changes.
    sheettest::enterCell(first, 9, 1, QStringLiteral("030401"));
    EXPECT_EQ(first.cellText(9, 1), QStringLiteral("2003/04/01"));
    sheettest::enterCell(first, 10, 1, QStringLiteral("R010501"));
    EXPECT_EQ(first.cellText(10, 1), QStringLiteral("2019/05/01"));
    // A text that is no date: the date message, the cell emptied.
    sheettest::enterCell(second, 9, 5, QStringLiteral("2004/2/31"));
    EXPECT_EQ(second.cellText(9, 5), QString());
    EXPECT_EQ(dateMessages().size(), 1u);
    sheettest::enterCell(second, 8, 5, QStringLiteral("舗装'一式"));
    // A date typed but never confirmed is converted at the close.
    second.setFocus();
    second.SetActiveCell(10, 5);
    sheettest::typeKeys(second, QStringLiteral("2004/5/6"));
    ASSERT_TRUE(second.EditMode());

    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(head("発注者名, 書記氏名, length(元請担当工事内容2)"), "O'Brien 県| 書記 |60")
        << "the HEAD texts are stored as typed";
    EXPECT_EQ(body(1, "工事名, 会社名, 工期開始日, 工期終了日", 1),
              "舗装'工|　山田工業　|2003/04/01|2019/05/01")
        << "half-width blanks are trimmed, full-width ones kept";
    EXPECT_EQ(body(2, "担当工事内容, 工期開始日 IS NULL, 工期終了日", 5), "舗装'一式|1|2004/05/06");
    EXPECT_EQ(body(2, "工事名, 工期開始日 IS NULL", 4), "|1");

    form = openForm<frmB140>(kSheet);
    EXPECT_EQ(box(*form, "txtHacchu")->text(), QStringLiteral("O'Brien 県"));
    EXPECT_EQ(grid(*form, 0).cellText(3, 1), QStringLiteral("舗装'工"));
    EXPECT_EQ(grid(*form, 0).cellText(10, 1), QStringLiteral("2019/05/01"));
    EXPECT_EQ(grid(*form, 1).cellText(10, 5), QStringLiteral("2004/05/06"));
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

TEST_F(B140, GridPeriodColumnsSwitchTheInputMethodOff)
{
    auto form = openForm<frmB140>(kSheet);
    form->show();
    grid::Spread& g = grid(*form, 0);
    g.setFocus();
    g.SetActiveCell(8, 2);
    QApplication::processEvents();
    sheettest::press(g, Qt::Key_Right);
    EXPECT_EQ(g.ActiveCol(), 9);
    // The input method is switched on the window the form sits in.
    EXPECT_FALSE(form->window()->testAttribute(Qt::WA_InputMethodEnabled));
    sheettest::press(g, Qt::Key_Left);
    EXPECT_EQ(g.ActiveCol(), 8);
    EXPECT_TRUE(form->window()->testAttribute(Qt::WA_InputMethodEnabled));
    // Delete empties the selected cells on the screen only.
    sheettest::enterCell(g, 5, 2, QStringLiteral("安全"));
    g.SetActiveCell(5, 2);
    sheettest::press(g, Qt::Key_Delete);
    EXPECT_EQ(g.cellText(5, 2), QString());
    EXPECT_EQ(body(1, "安全衛生責任者", 2), "");
}

TEST_F(B140, ANonDateBeingTypedRefusesTheClose)
{
    // No date, a day that does not exist slashed and as bare digits.
    const char* const typed[] = {"abc", "2026/02/30", "20260230"};
    for (const char* t : typed) {
        SCOPED_TRACE(t);
        auto form = openForm<frmB140>(kSheet);
        form->show();
        box(*form, "txtHacchu")->setText(QStringLiteral("変えた"));
        grid::Spread& g = grid(*form, 1);
        g.setFocus();
        g.SetActiveCell(9, 3);
        sheettest::typeKeys(g, QString::fromUtf8(t));
        const std::string before = sheetRows();
        const size_t dates = dateMessages().size();
        EXPECT_FALSE(form->Form_QueryUnload());
        EXPECT_EQ(dateMessages().size(), dates + 1);
        EXPECT_TRUE(prompter.questions().empty()) << "no second message after the date's";
        // Refused where every typed date is (the grid's date rule, the one
        // place an edit ends): the cell keeps the keys, its earlier value
        // offered to the mended date.
        EXPECT_TRUE(g.EditMode()) << "the cell keeps the keys to be mended";
        EXPECT_EQ(g.ActiveCol(), 9);
        EXPECT_EQ(g.ActiveRow(), 3);
        EXPECT_EQ(sheetRows(), before);
        sheettest::typeKeys(g, QStringLiteral("2004/5/6"));
        EXPECT_TRUE(form->Form_QueryUnload());
        form.reset();
        EXPECT_EQ(body(2, "工期開始日", 3), "2004/05/06");
        exec("UPDATE TK施工体系図_BODY2 SET 工期開始日 = Null");
    }
}

// A non-date standing in a date cell not being typed (as the data file
// gave it) refuses the close too: the cell is made the active one and the
// update's own failure is not told over it.
TEST_F(B140, ANonDateLeftInADateCellRefusesTheClose)
{
    auto form = openForm<frmB140>(kSheet);
    form->show();
    grid::Spread& g = grid(*form, 1);
    g.SetText(9, 3, QStringLiteral("abc"));
    const std::string before = sheetRows();
    EXPECT_FALSE(form->Form_QueryUnload());
    EXPECT_TRUE(prompter.questions().empty()) << "no update failure told";
    EXPECT_EQ(g.ActiveCol(), 9);
    EXPECT_EQ(g.ActiveRow(), 3);
    EXPECT_EQ(sheetRows(), before);
}

TEST_F(B140, AFailingUpdateAnywhereStoresNothing)
{
    auto form = openForm<frmB140>(kSheet);
    form->show();
    box(*form, "txtHacchu")->setText(QStringLiteral("県"));
    sheettest::enterCell(grid(*form, 0), 3, 8, QStringLiteral("工"));
    sheettest::enterCell(grid(*form, 1), 4, 5, QStringLiteral("社"));
    const std::string before = sheetRows();
    // The HEAD, eight first-tier and eight second-tier rows (the fifth of
    // the second grid is statement 14).
    for (int n = 1; n <= 17; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        const bool closed = form->Form_QueryUnload();
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_FALSE(closed) << n;
        ASSERT_NE(prompter.last(), nullptr) << n;
        EXPECT_EQ(prompter.last()->text, "更新に失敗しました") << n;
        EXPECT_EQ(sheetRows(), before) << "failure at statement " << n;
    }
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(body(2, "会社名", 5), "社");
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

TEST_F(B140, AFailedLoadNeverSavesItsEmptiedInputs)
{
    exec("UPDATE TK施工体系図_HEAD SET 発注者名='県' WHERE 管理番号=160");
    exec("UPDATE TK施工体系図_BODY1 SET 会社名='山田' WHERE 管理番号=160");
    const std::string before = sheetRows();
    exec("ALTER TABLE TK施工体系図_BODY2 RENAME TO TK施工体系図_BODY2X");
    long status = 0;
    auto form = openForm<frmB140>(kSheet, &status);
    EXPECT_NE(status, 0);
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(prompter.last()->text, "データ取得に失敗しました\r\n処理を中止します");
    // The main window unloads the form that failed to load.
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    exec("ALTER TABLE TK施工体系図_BODY2X RENAME TO TK施工体系図_BODY2");
    EXPECT_EQ(sheetRows(), before);
    // Without its HEAD row the form does not open either.
    exec("DELETE FROM TK施工体系図_HEAD WHERE 管理番号=160");
    form = openForm<frmB140>(kSheet, &status);
    EXPECT_NE(status, 0);
}

TEST_F(B140, ChartPrintsOnTwoLandscapePages)
{
    exec("UPDATE TK施工体系図_HEAD SET 発注者名='北海道''県', 会長氏名='会長 一郎' WHERE "
         "管理番号=160");
    exec("UPDATE TK施工体系図_BODY1 SET 工事名='舗装工事', 会社名='山田工業', "
         "工期開始日='2003/04/01' WHERE 管理番号=160 AND カウンタ=1");
    exec("UPDATE TK施工体系図_BODY1 SET 会社名='第六建設' WHERE 管理番号=160 AND カウンタ=6");
    exec("UPDATE TK施工体系図_BODY2 SET 会社名='再下請''商会', 工期終了日='2019/05/01' WHERE "
         "管理番号=160 AND カウンタ=8");
    // A ninth row has no box and is no error.
    exec("INSERT INTO TK施工体系図_BODY1 (管理番号, カウンタ, 会社名) VALUES (160, 9, '九番目')");
    rptB140 report;
    const QString pdf =
        checkedPdf(report, kSheet, "rptB140.pdf", "工事作業所災害防止協議会兼施工体系図", 2);
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(report.pages().size(), 2u);
    for (const char* shown : {"北海道'県", "会長 一郎", "平成 15年 4月 1日", "平成 16年 3月 31日",
                              "山田工業", "平成15年4月1日", "株式会社ソノハ建設"})
        EXPECT_TRUE(pdfShows(pdf, shown)) << shown;
    EXPECT_FALSE(pdfShows(pdf, "九番目"));
    auto caption = [&](const char* name) {
        return report.control<report::Label>(QString::fromUtf8(name))->Caption;
    };
    EXPECT_EQ(caption("lblKoukiEnd1"), QStringLiteral("　 　年　月　日")) << "a Null period";
    EXPECT_EQ(caption("lblSKoukiEnd8"), QStringLiteral("令和 1年5月1日"));
    EXPECT_EQ(caption("lblSKaisya8"), QStringLiteral("再下請'商会"));
    // Boxes 5 to 8 print on the second page.
    auto pageText = [&](size_t p) {
        QString s;
        for (const auto& op : report.pages()[p].ops)
            if (auto* t = std::get_if<report::TextOp>(&op))
                s += t->text;
        return s;
    };
    EXPECT_TRUE(pageText(0).contains(QStringLiteral("山田工業")));
    EXPECT_FALSE(pageText(0).contains(QStringLiteral("第六建設")));
    EXPECT_TRUE(pageText(1).contains(QStringLiteral("第六建設")));
    EXPECT_TRUE(pageText(1).contains(QStringLiteral("再下請'商会")));
    // The job name runs down its strip, one character under the other.
    const report::TextOp* ho = nullptr;
    const report::TextOp* sou = nullptr;
    for (const auto& op : report.pages()[0].ops)
        if (auto* t = std::get_if<report::TextOp>(&op)) {
            if (t->text == QStringLiteral("舗") && !ho)
                ho = t;
            if (t->text == QStringLiteral("装") && !sou)
                sou = t;
        }
    ASSERT_TRUE(ho && sou);
    EXPECT_DOUBLE_EQ(ho->origin.x(), sou->origin.x());
    EXPECT_DOUBLE_EQ(sou->origin.y() - ho->origin.y(), 180.0);
    // Both pages keep every mark 5 mm inside the paper, where a printer's
    // unprintable margin cuts nothing: the head column and the connecting
    // lines started at the paper's left edge.
    for (const report::PageFinding& f : report::checkPages(report.pages()))
        EXPECT_FALSE(f.what.startsWith(QStringLiteral("lies within 5 mm")))
            << "page " << f.page << ": " << f.text.toStdString() << " " << f.what.toStdString();
}

TEST_F(B140, NothingPrintsWithoutFirstTierRows)
{
    exec("DELETE FROM TK施工体系図_BODY1 WHERE 管理番号=160");
    rptB140 report;
    long status = 0;
    EXPECT_TRUE(writePdf(report, kSheet, 1, QStringLiteral("B140-empty"), &status).isEmpty());
    EXPECT_EQ(status, 1);
    // A job without a start prints nothing after "自".
    exec("INSERT INTO TK施工体系図_BODY1 (管理番号, カウンタ) VALUES (160, 1)");
    exec("UPDATE T工事 SET 工期開始日='  '");
    rptB140 blank;
    ASSERT_FALSE(writePdf(blank, kSheet, 1, QStringLiteral("B140-blank")).isEmpty());
    EXPECT_EQ(blank.control<report::Label>(QStringLiteral("lblKoukiStart"))->Caption, QString());
    EXPECT_EQ(blank.control<report::Label>(QStringLiteral("lblKoukiStart2"))->Caption, QString())
        << "a box without a row prints empty";
}

// The head's texts and the grids' texts as long as the form takes print
// whole inside their boxes, or are said to be cut when the page is made.
TEST_F(B140, FormLengthTextsPrintWhole)
{
    const QString jobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");
    exec("UPDATE T工事 SET 工事名称=" + Mod_ValCheck::gfSqlText(jobName.toStdString()));
    auto form = openForm<frmB140>(kSheet);
    form->show();
    std::map<QString, QString> typed = typeFormLengthTexts(*form);
    EXPECT_EQ(typed.size(), 11u) << "the head's boxes";
    // A specialist's row holds one line clear of its rules at the smallest
    // size, a work content's three: at the form's length they are cut.
    EXPECT_EQ(toldCut, (std::set<QString>{QStringLiteral("txtSenmon1"), QStringLiteral("txtSenmon2"),
                                          QStringLiteral("txtTantou1"), QStringLiteral("txtTantou2")}))
        << "the specialists and their work contents take more than their rows hold";
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    // A row of each grid typed to the columns' limits.
    int seed = 20;
    for (const auto& [table, counter] : {std::pair{"TK施工体系図_BODY1", 1}, std::pair{"TK施工体系図_BODY2", 8}})
        for (const auto& [column, limit] :
             {std::pair{"工事名", 28}, std::pair{"会社名", 30}, std::pair{"安全衛生責任者", 20},
              std::pair{"主任技術者名", 20}, std::pair{"専門技術者名", 20}, std::pair{"担当工事内容", 50}}) {
            const QString text = formLengthText(limit, ++seed);
            exec(std::string("UPDATE ") + table + " SET " + column + "=" +
                 Mod_ValCheck::gfSqlText(text.toStdString()) + " WHERE 管理番号=160 AND カウンタ=" +
                 std::to_string(counter));
            typed[QStringLiteral("%1 %2").arg(QString::fromUtf8(table), QString::fromUtf8(column))] = text;
        }
    rptB140 report;
    const QString pdf =
        checkedPdf(report, kSheet, "rptB140-long.pdf", "工事作業所災害防止協議会兼施工体系図", 2);
    ASSERT_FALSE(pdf.isEmpty());
    typed[QStringLiteral("job name")] = jobName;
    expectWholeOrSaidCut(report, pdf, typed);
}

// A job name runs down its strip as vertical writing: its brackets and the
// long-vowel mark turned a quarter (their vertical forms), its small kana up
// and right in their cells, the columns read from the right, each from the
// top; every character inside the strip on the drawn page.
TEST_F(B140, JobNamesAreSetAsVerticalText)
{
    const QString name = QStringLiteral("舗装工事（ローラーっ）");
    exec("UPDATE TK施工体系図_BODY1 SET 工事名=" + Mod_ValCheck::gfSqlText(name.toStdString())
         + ", 会社名='山田工業' WHERE 管理番号=160 AND カウンタ=1");
    rptB140 report;
    // One output: the texts below point into the pages it laid out.
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B140-vertical"));
    ASSERT_FALSE(pdf.isEmpty());
    const auto* strip = report.control<report::Label>(QStringLiteral("lblKouji1"));
    ASSERT_NE(strip, nullptr);
    const QRectF box = strip->rect().translated(340, 850); // the page's margins
    std::vector<const report::TextOp*> chars;
    for (const auto& op : report.pages()[0].ops)
        if (auto* t = std::get_if<report::TextOp>(&op); t && box.contains(t->origin))
            if (name.contains(t->text))
                chars.push_back(t);
    QString read;
    for (const report::TextOp* t : chars)
        read += t->text;
    EXPECT_EQ(read, name) << "read column by column";
    const auto upright = std::find_if(chars.begin(), chars.end(),
                                      [](const report::TextOp* t) { return t->text == QStringLiteral("ラ"); });
    ASSERT_NE(upright, chars.end());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const report::TextOp* t = chars[i];
        SCOPED_TRACE(t->text.toStdString());
        const bool turned = QStringLiteral("（）ー").contains(t->text);
        EXPECT_DOUBLE_EQ(t->angle, turned ? -90.0 : 0.0);
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(report::textInk(*t))) << "inside the strip";
        if (t->text == QStringLiteral("っ")) {
            // Beside ラ of its column: further right, and higher in its cell.
            const QRectF ink = report::textInk(*t);
            const QRectF ra = report::textInk(**upright);
            EXPECT_GT(ink.center().x(), ra.center().x()) << "right in its cell";
            EXPECT_LT(ink.bottom() - 2 * report::lineHeight(t->font), ra.bottom() - 1) << "up in its cell, two below";
        }
    }
    // A turned bracket is wider than it is high, as ︵ and ︶ are.
    const QString base = QString::fromStdString((dir / "vertical").string());
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("288"), QStringLiteral("-gray"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
    const QImage page(base + QStringLiteral(".pgm"));
    ASSERT_FALSE(page.isNull());
    const double scale = page.width() / report.pages()[0].size.width();
    for (const report::TextOp* t : chars) {
        if (t->text != QStringLiteral("（"))
            continue;
        const QRectF cell = report::textInk(*t);
        const QRect px(int(cell.left() * scale), int(cell.top() * scale), int(cell.width() * scale) + 1,
                       int(cell.height() * scale) + 1);
        QRect ink;
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x)
                if (page.rect().contains(x, y) && qGray(page.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.width(), ink.height()) << "（ set as ︵";
    }
}

// The contents of work show on screen in the lines their page prints them
// in: the two head boxes of several lines and the grid's column, with 𠮷
// (drawn on the page as its outline) measured alike on both; the screen
// broke all three in other places than the page.
TEST_F(B140, WorkContentsShowOnScreenInThePagesLines)
{
    for (int n = 0; n <= 12; n += 2) {
        SCOPED_TRACE(n);
        const QString typed = texttest::filler(n) + QStringLiteral("𠮷田組施工のブロック積（A=3,400㎡）工と付帯工一式");
        const std::string sql = Mod_ValCheck::gfSqlText(typed.toStdString());
        exec("UPDATE TK施工体系図_HEAD SET 元請担当工事内容1=" + sql + ", 元請担当工事内容2=" + sql
             + " WHERE 管理番号=160");
        exec("UPDATE TK施工体系図_BODY1 SET 会社名='山田工業', 担当工事内容=" + sql
             + " WHERE 管理番号=160 AND カウンタ=1");
        auto form = openForm<frmB140>(kSheet);
        form->resize(1400, 1000);
        form->show();
        QApplication::processEvents();
        const QStringList head1 = input::shownLines(*box(*form, "txtTantou1"));
        const QStringList head2 = input::shownLines(*box(*form, "txtTantou2"));
        const QStringList cell = grid(*form, 0).shownLines(8, 1);
        form.reset();
        rptB140 report;
        ASSERT_FALSE(writePdf(report, kSheet, 1, QStringLiteral("B140-lines%1").arg(n)).isEmpty());
        // Each place prints the text in a run of its own, in the order the
        // page draws them: the head boxes, then the grid's row.
        std::vector<QStringList> printed;
        report::Page rest = report.pages().at(0);
        for (int place = 0; place < 3; ++place) {
            const QStringList lines = printedLines(rest, typed);
            ASSERT_FALSE(lines.isEmpty()) << "place " << place;
            printed.push_back(lines);
            // The run found is left out of the next search.
            int left = int(lines.size());
            for (auto it = rest.ops.begin(); it != rest.ops.end() && left > 0;)
                if (const auto* t = std::get_if<report::TextOp>(&*it); t && lines.contains(t->text)) {
                    it = rest.ops.erase(it);
                    --left;
                } else {
                    ++it;
                }
        }
        for (const QStringList& shown : {head1, head2, cell}) {
            const QString screen = squeezedLines(shown).join(QLatin1Char('|'));
            EXPECT_TRUE(std::any_of(printed.begin(), printed.end(),
                                    [&](const QStringList& p) { return squeezedLines(p).join(QLatin1Char('|')) == screen; }))
                << "screen " << screen.toStdString() << "; page " << squeezedLines(printed[0]).join(QLatin1Char('|')).toStdString()
                << " / " << squeezedLines(printed[2]).join(QLatin1Char('|')).toStdString();
        }
    }
}

// A job name as long as a strip takes runs down it in columns broken by the
// rule lines break by, the page's white apart, and the screen's cell shows
// the page's columns as its lines: 「道路改良工事（第3工区）ブロック積工」 was set
// in 「道路改良工事（第」/「3工区）ブロック」/「積工」, the number away from its
// 第 and 工区, the columns touching so that the text read across as rows.
TEST_F(B140, JobNamesBreakIntoColumnsAsLinesBreakWithRoomBetween)
{
    for (const QString& name : {QStringLiteral("道路改良工事（第3工区）ブロック積工"),
                                QStringLiteral("𠮷田川護岸改修工事（その２）ブロック積（A=3,400㎡）"),
                                QStringLiteral("県道北山線道路改良工事第１２工区")}) {
        SCOPED_TRACE(name.toStdString());
        exec("UPDATE TK施工体系図_BODY1 SET 工事名=" + Mod_ValCheck::gfSqlText(name.toStdString())
             + ", 会社名='山田工業' WHERE 管理番号=160 AND カウンタ=1");
        auto form = openForm<frmB140>(kSheet);
        form->resize(1400, 1000);
        form->show();
        QApplication::processEvents();
        const QStringList shown = grid(*form, 0).shownLines(3, 1);
        form.reset();
        rptB140 report;
        const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B140-columns"));
        ASSERT_FALSE(pdf.isEmpty());
        keepForReview(pdf, QStringLiteral("rptB140-columns-%1.pdf").arg(name.size()));
        const auto* strip = report.control<report::Label>(QStringLiteral("lblKouji1"));
        ASSERT_NE(strip, nullptr);
        const QRectF box = strip->rect().translated(340, 850); // the page's margins
        // The characters by column, right to left, each top to bottom: a
        // column's characters stand within half a character across.
        std::vector<const report::TextOp*> chars;
        for (const auto& op : report.pages()[0].ops)
            if (auto* t = std::get_if<report::TextOp>(&op); t && box.contains(report::textInk(*t).center()))
                chars.push_back(t);
        ASSERT_FALSE(chars.empty());
        const double em = chars.front()->font.size * 20;
        QStringList printed;
        std::vector<QRectF> inks;
        double columnX = 1e9;
        for (const report::TextOp* t : chars) {
            const QRectF ink = report::textInk(*t);
            if (printed.isEmpty() || std::abs(ink.center().x() - columnX) > em / 2) {
                printed << QString();
                inks.emplace_back();
                columnX = ink.center().x();
            }
            printed.last() += t->text;
            inks.back() |= ink;
        }
        EXPECT_EQ(printed.join(QString()), name) << "the whole name, read column by column";
        EXPECT_EQ(texttest::badBreak(name, printed, {QStringLiteral("第3工区"), QStringLiteral("その２"),
                                                     QStringLiteral("A=3,400㎡"), QStringLiteral("第１２工区")})
                      .toStdString(),
                  "");
        for (std::size_t i = 1; i < inks.size(); ++i) {
            EXPECT_GE(inks[i - 1].left() - inks[i].right(), report::kTextClearance)
                << "columns " << i << " and " << i + 1 << " stand the page's white apart";
        }
        EXPECT_EQ(squeezedLines(shown).join(QLatin1Char('|')).toStdString(),
                  squeezedLines(printed).join(QLatin1Char('|')).toStdString())
            << "the screen's cell shows the page's columns";
    }
}
