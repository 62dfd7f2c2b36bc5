// Sheet A310: records, the entry form typed as a user types (totals stored
// with every change, checked against an independent recomputation in
// Python), and the printed page.

#include "report/PageCheck.h"
#include "sheets/family/testing/GridKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "ado/Connection.h"
#include "grid/Spread.h"
#include "grid/HeaderBands.h"
#include <QTableView>
#include "input/InputBoxes.h"
#include "sheets/manhole/A310/frmA310.h"
#include "sheets/manhole/A310/modA310.h"
#include "sheets/manhole/A310/rptA310.h"

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QTest>
#include <QToolTip>
#include <QInputMethodEvent>
#include <QLineEdit>
#include "sheets/family/PrintCuts.h"
#include "input/DataCombo.h"
#include "core/Mod_Scroll.h"
#include <QScrollBar>
#include <random>

using namespace sheettest;

namespace {

class A310Data : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(110, 31, 1);
        ASSERT_EQ(modA310::gfCreateSheet(110, 1, 0), 0);
    }
    long count(long sysId)
    {
        const std::string n = std::to_string(sysId);
        return std::stol(rows("SELECT (SELECT COUNT(*) FROM T人孔_HEAD WHERE 管理番号 = " + n +
                              ") + (SELECT COUNT(*) FROM T人孔_BODY WHERE 管理番号 = " + n +
                              ") + (SELECT COUNT(*) FROM T人孔_FOOT WHERE 管理番号 = " + n + ")"));
    }
};

TEST_F(A310Data, RecordsComeWholeOrNotAtAll)
{
    const SheetKey key{110, 1, 0};
    EXPECT_EQ(count(110), 1 + 17 + 1);
    const std::string body = rows(modA310::gfGetSqlBody(key));
    EXPECT_EQ(std::count(body.begin(), body.end(), ','), 16) << "17 rows";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T人孔_BODY WHERE 規格 = '' AND 人孔深 = '' AND 鉄蓋 = '' "
                   "AND 底版インバート = '' AND 可とう管種 = '' AND 人孔番号 IS NULL AND "
                   "モルタル IS NULL"),
              "17");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T人孔_FOOT WHERE 合計 = '' AND 副管箇所数計 = '' AND "
                   "F規格区分 = ''"),
              "1");
    // Every statement of a creation failing in turn leaves nothing behind.
    for (int n = 1; n <= 1 + 17 + 1; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        const long status = modA310::gfCreateSheet(111, 1, 0);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_NE(status, 0) << n;
        EXPECT_EQ(count(111), 0) << n;
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
    }
    ASSERT_EQ(modA310::gfAddPage(110, 2, 0), 0);
    ASSERT_EQ(modA310::gfDeleteSheet(110, 1, 0), 0);
    EXPECT_EQ(count(110), 17 + 1) << "page 2 stays";
}

class A310Form : public FormData<frmA310>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        treeRow(120, 31, 1);
        ASSERT_EQ(modA310::gfCreateSheet(120, 1, 0), 0);
    }
    grid::Spread& grid() { return *form->findChild<grid::Spread*>(QStringLiteral("sprBody")); }
    void enter(long col, long row, const QString& text) { enterCell(grid(), col, row, text); }
    // Picks item `index` of a drop-down cell's list, as a user does.
    void pick(long col, long row, int index) { pickItem(grid(), col, row, index); }
    std::string foot(const std::string& column, long sysId = 120)
    {
        return rows("SELECT " + column + " FROM T人孔_FOOT WHERE 管理番号 = " +
                    std::to_string(sysId));
    }
    std::string body(const std::string& column, int row)
    {
        return rows("SELECT " + column + " FROM T人孔_BODY WHERE 管理番号 = 120 AND カウンタ = " +
                    std::to_string(row));
    }
};

TEST_F(A310Form, TotalsFollowEveryEdit)
{
    ASSERT_EQ(openPage(120, 1), 0);
    EXPECT_EQ(grid().ActiveCol(), 4);
    enter(6, 1, QStringLiteral("1.5"));
    EXPECT_EQ(grid().cellText(6, 1), QStringLiteral("1.50"));
    EXPECT_EQ(body("人孔深", 1), "1.50");
    enter(6, 2, QStringLiteral("6.01"));
    enter(6, 3, QStringLiteral("1"));
    EXPECT_EQ(foot("人孔深区分1計 || '/' || 人孔深区分6計 || '/' || 合計"), "1/1/2");

    const struct
    {
        long row;
        const char* kind;
        const char* qty;
    } holes[] = {{1, "VP150", "2"}, {2, "VP150", "3"}, {3, "VP100", "4"}, {4, "VP150", "1"}};
    for (const auto& h : holes) {
        enter(8, h.row, QString::fromUtf8(h.kind));
        enter(9, h.row, QString::fromUtf8(h.qty));
    }
    EXPECT_EQ(foot("削孔管種1 || ':' || 削孔数計1 || '/' || 削孔管種2 || ':' || 削孔数計2"),
              "VP100:4/VP150:6");
    enter(31, 1, QStringLiteral("0.25"));
    enter(31, 2, QStringLiteral("0.5"));
    EXPECT_EQ(foot("モルタル計"), "0.75");
    enter(5, 1, QStringLiteral("O'K-1"));
    EXPECT_EQ(body("規格", 1), "O'K-1");
    pick(7, 1, 1);
    pick(7, 2, 1);
    pick(25, 5, 2);
    EXPECT_EQ(foot("鉄蓋計2 || '/' || 鉄蓋計1 || '/' || 底版計3"), "2//1");
    EXPECT_EQ(form->footBox(QStringLiteral("鉄蓋計2"))->text(), QStringLiteral("2"));

    // Delete over a block recomputes each of its columns.
    grid().setFocus();
    grid().SetActiveCell(31, 1);
    grid().SetSelection(31, 1, 31, 2);
    press(grid(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(foot("モルタル計"), "");
    EXPECT_EQ(body("モルタル", 2), "");
    EXPECT_TRUE(prompter.questions().empty());
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA310.png"));
}

// A seventh distinct pipe kind has no slot: the user is told and its cell
// turns red, instead of the rows silently dropping out of the totals.
TEST_F(A310Form, ASeventhKindIsReported)
{
    ASSERT_EQ(openPage(120, 1), 0);
    const char* kinds[] = {"VP100", "VP150", "VP200", "VP250", "VP300", "HP100", "HP150"};
    for (int r = 1; r <= 7; ++r) {
        enter(9, r, QStringLiteral("1"));
        prompter.clear();
        enter(8, r, QString::fromUtf8(kinds[r - 1]));
    }
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_NE(prompter.questions().front().text.find("HP150"), std::string::npos);
    grid().setCol(8);
    grid().setRow(7);
    EXPECT_EQ(grid().ForeColor(), 255);
    grid().setRow(6);
    EXPECT_EQ(grid().ForeColor(), 0);
    EXPECT_EQ(foot("削孔管種6"), "HP100");
}

// A page total whose write is refused is reported, and the footer shows
// what the data file holds; the next edit stores the totals again.
TEST_F(A310Form, ARefusedTotalsWriteIsReported)
{
    ASSERT_EQ(openPage(120, 1), 0);
    enter(31, 1, QStringLiteral("0.25"));
    // The cell's own write comes first, the totals' second.
    prompter.clear();
    Mod_DBIO::gAdoCon->failStatement(2);
    enter(31, 2, QStringLiteral("0.5"));
    Mod_DBIO::gAdoCon->failStatement(0);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions().front().text.rfind("更新に失敗しました", 0), 0u);
    EXPECT_EQ(foot("モルタル計"), "0.25");
    EXPECT_EQ(form->footBox(QStringLiteral("モルタル計"))->text(), QStringLiteral("0.25"))
        << "the footer shows what is stored";
    EXPECT_EQ(body("モルタル", 2), "0.5");
    enter(31, 3, QStringLiteral("1"));
    EXPECT_EQ(foot("モルタル計"), "1.75");
    EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
}

TEST_F(A310Form, TitleIsTheStandardClassOnHeadAndTotals)
{
    ASSERT_EQ(openPage(120, 1), 0);
    auto* title = form->findChild<input::DataCombo*>(QStringLiteral("dbcTitle"));
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("O'Haraxy"));
    grid().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rows("SELECT タイトル名称 || '|' || 規格区分 FROM T人孔_HEAD WHERE 管理番号 = 120"),
              "O'Hara|O'Hara") << "six characters at most";
    EXPECT_EQ(foot("F規格区分"), "O'Hara");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MTタイトル WHERE 項目名 = 'O''Hara'"), "1");
}

// The grid's heading names the columns as the sheet does, the units on the
// last line: the mortars and the demolition under one "(m3)".
TEST_F(A310Form, TheGridsHeadingNamesTheColumnsAndTheirUnits)
{
    ASSERT_EQ(openPage(120, 1), 0);
    QStringList texts;
    int m3Left = 0, m3Right = 0;
    for (const grid::HeaderCell& cell : grid::headerCells(grid())) {
        texts << cell.text;
        if (cell.text == QStringLiteral("(m3)")) {
            m3Left = cell.rect.left();
            m3Right = cell.rect.right();
        }
    }
    for (const char* text : {"人孔深", "無収縮モルタル", "モルタル", "構造物取壊", "(箇所)", "(個)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    for (const char* text : {"人孔深(m)", "構造物取壊(m3)"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(text))) << text;
    // The unit spans the three volume columns.
    const int c30 = grid().view()->columnViewportPosition(29);
    const int c32 = grid().view()->columnViewportPosition(31) + grid().view()->columnWidth(31);
    EXPECT_LE(std::abs(m3Left - c30), 2);
    EXPECT_LE(std::abs(m3Right - c32), 2);
}

// The measurer combo sends the work area back to its top when it fits there;
// the title combo, a little lower, only comes into view where it stands.
TEST_F(A310Form, TheHeadCombosComeIntoViewByTheirOwnModes)
{
    ASSERT_EQ(openPage(120, 1), 0);
    QScrollBar hsb(Qt::Horizontal), vsb(Qt::Vertical);
    Mod_Scroll::setScrollBars(&hsb, &vsb);
    // A work area showing 3000 twips of the form, scrolled down by 300.
    Mod_Scroll::gsSetScrollClient(form->width() * 15, 3000);
    Mod_Scroll::gsSetScrollForm(form->width() * 15, form->height() * 15);
    Mod_Scroll::gsShowScrollBars();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* title = form->findChild<input::DataCombo*>(QStringLiteral("dbcTitle"));
    auto* measurer = form->findChild<input::DataCombo*>(QStringLiteral("dbcSokutei"));
    ASSERT_GE(title->mapTo(form.get(), QPoint(0, 0)).y() * 15, 300) << "the title is in view";
    Mod_Scroll::gsScrollTo(300, 0);
    ASSERT_EQ(vsb.value(), 300);
    title->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(vsb.value(), 300) << "the title in view stays where it is";
    measurer->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(vsb.value(), 0) << "the measurer goes back to the top";
    Mod_Scroll::setScrollBars(nullptr, nullptr);
}

// The title prints as the standard class in the narrow first column of the
// total block: a title it cuts (「１号人孔」) is told beside the box as it is
// typed; a short one (「１号」) tells nothing. What is typed is stored.
TEST_F(A310Form, ATitleThePagePrintsCutIsToldAsItIsTyped)
{
    ASSERT_EQ(openPage(120, 1), 0);
    auto* title = form->findChild<input::DataCombo*>(QStringLiteral("dbcTitle"));
    const QString message = family::printCutMessage();
    const auto told = [&] { return QToolTip::isVisible() && QToolTip::text().contains(message); };
    const rptA310 layout;
    const report::Label foot = family::textBoxLike(*layout.control<report::TextControl>(QStringLiteral("fF規格区分")));
    ASSERT_TRUE(foot.printsWhole(QStringLiteral("１号")));
    ASSERT_FALSE(foot.printsWhole(QStringLiteral("１号人孔")));
    title->setFocus();
    QToolTip::hideText();
    // Full-width characters come from the input method, one at a time.
    const auto compose = [&](const QString& text) {
        for (QChar c : text) {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(title->lineEdit(), &commit);
        }
    };
    compose(QStringLiteral("１号"));
    QApplication::processEvents();
    EXPECT_FALSE(told());
    compose(QStringLiteral("人孔"));
    QApplication::processEvents();
    EXPECT_TRUE(told());
    grid().setFocus();
    QApplication::processEvents();
    QToolTip::hideText();
    EXPECT_EQ(rows("SELECT 規格区分 FROM T人孔_HEAD WHERE 管理番号 = 120"), "１号人孔");
}

TEST_F(A310Form, MissingRowsAreLoadFailures)
{
    const char* removes[] = {"DELETE FROM T人孔_HEAD", "DELETE FROM T人孔_BODY",
                             "DELETE FROM T人孔_FOOT"};
    for (const char* remove : removes) {
        SCOPED_TRACE(remove);
        exec(remove);
        messages.clear();
        prompter.clear();
        EXPECT_NE(openPage(120, 1), 0);
        form.reset();
        bool dbError = false;
        for (const auto& m : messages)
            dbError = dbError || m.title == "DBエラー";
        for (const auto& q : prompter.questions())
            dbError = dbError || q.title == "DBエラー";
        EXPECT_TRUE(dbError);
        ASSERT_EQ(modA310::gfDeleteSheet(120, 1, 0), 0);
        ASSERT_EQ(modA310::gfCreateSheet(120, 1, 0), 0);
    }
}

// Fifty pages typed with seeded random values; an independent script
// recomputes every stored total from the stored rows.
TEST_F(A310Form, RandomPagesAgreeWithAnIndependentRecomputation)
{
    std::mt19937 rng(20261212);
    auto among = [&](int n) { return int(rng() % unsigned(n)); };
    const char* kinds[] = {"VP100", "VP150", "HP300", "VU特", "HP200"};
    QStringList ids;
    for (int page = 0; page < 50; ++page) {
        const long sysId = 300 + page;
        treeRow(sysId, 31, 1);
        ASSERT_EQ(modA310::gfCreateSheet(sysId, 1, 0), 0);
        ASSERT_EQ(openPage(sysId, 1), 0);
        for (int edit = 0; edit < 8; ++edit) {
            const long row = 1 + among(17);
            switch (among(8)) {
            case 0:
                enter(6, row, QString::number(among(800) / 100.0 + 0.5, 'f', among(3)));
                break;
            case 1:
                pick(7, row, among(3));
                break;
            case 2:
                enter(8, row, QString::fromUtf8(kinds[among(5)]));
                enter(9, row, QString::number(among(9) + 1));
                break;
            case 3:
                pick(25, row, among(3));
                break;
            case 4:
                enter(10 + among(14), row, QString::number(among(20) - 5));
                break;
            case 5:
                enter(30 + among(3), row, QString::number(among(1000) / 100.0, 'f', 2));
                break;
            case 6:
                enter(35, row, QString::number(among(100) / 10.0, 'f', 1));
                break;
            default:
                enter(33, row, QString::fromUtf8(kinds[among(5)]));
                enter(34, row, QString::number(among(5)));
                break;
            }
        }
        form->Form_Unload();
        form.reset();
        ids << QString::number(sysId);
    }
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             QStringList{QStringLiteral(VELKAN_TEST_DATA "/check_foot.py"),
                         QString::fromStdString(file.string())} +
                 ids);
    ASSERT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardOutput().toStdString()
                                << py.readAllStandardError().toStdString();
}

TEST_F(A310Data, PdfPrintsSeventeenRowsAndTheStoredTotals)
{
    exec("UPDATE T人孔_HEAD SET タイトル名称 = '汚水', 測定者 = 'O''Neil', 規格区分 = '汚水'");
    exec("UPDATE T人孔_BODY SET 人孔番号 = カウンタ, 規格 = '1号', 人孔深 = '1.50', 無収縮モルタル "
         "= 0.5, 副管管底差 = 2, 底版インバート = 'ｲﾝﾊﾞｰﾄﾉﾐ' WHERE カウンタ <= 5");
    exec("UPDATE T人孔_BODY SET 底版インバート = '有' WHERE カウンタ = 6");
    exec("UPDATE T人孔_FOOT SET 合計 = '5', 人孔深区分1計 = '5', 無収縮モルタル計 = '3.1', "
         "削孔管種1 = 'VP150', 削孔数計1 = '12'");
    rptA310 r;
    const QString pdf = writePdf(r, 110, 1, QStringLiteral("人孔"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("A310.pdf"));
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    EXPECT_EQ(pdfPages(pdf), 1);
    QString text = pdfText(pdf);
    text.remove(QLatin1Char(' '));
    for (const char* s : {"汚水人孔計算書", "O'Neil", "1号", "1.50", "0.50", "2.0", "3.10",
                          "VP150", "12", "担当者", "株式会社ソノハ建設"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Seventeen detail rows: five of data, twelve blank.
    int rowsPrinted = 0;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op))
            rowsPrinted += t->text == QStringLiteral("1号");
    EXPECT_EQ(rowsPrinted, 5);
    // The long invert item prints small on its rows only; the next row is back at 9 pt.
    int smallInverts = 0, smallOthers = 0;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op)) {
            smallInverts += t->text == QStringLiteral("ｲﾝﾊﾞｰﾄﾉﾐ") && t->font.size == 5;
            smallOthers += t->text == QStringLiteral("有") && t->font.size == 5;
        }
    EXPECT_EQ(smallInverts, 5);
    EXPECT_EQ(smallOthers, 0);
    // The manhole total and its "ｹ所" whole inside the footer's first
    // column (15 to 455 twips, the left margin 800), and nothing cut or
    // covered on the page.
    int totals = 0;
    for (const auto& w : pdfWords(pdf))
        if (w.text.endsWith(QStringLiteral("ｹ所")) && w.box.left() < (455 + 800) / 20.0) {
            ++totals;
            EXPECT_GE(w.box.left(), (15 + 800) / 20.0) << w.text.toStdString();
            EXPECT_LE(w.box.right(), (455 + 800) / 20.0) << w.text.toStdString();
        }
    EXPECT_EQ(totals, 1);
    expectPagesWhole(r.pages());
    // The rules between a group's columns run only through the band of the
    // second captions: no word of the head, its vertical group captions and
    // units included, has a rule through it.
    const QStringList struck = wordsStruckOut(pdf, r.pages().at(0));
    EXPECT_TRUE(struck.isEmpty()) << struck.join(QLatin1Char('\n')).toStdString();
    int heads = 0;
    for (const auto& w : pdfWords(pdf))
        for (const char* s : {"削", "直", "版", "可", "副", "(箇所)", "(個)"})
            heads += w.text == QString::fromUtf8(s);
    EXPECT_GE(heads, 7) << "the group captions and units are on the page";
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        pdfPage1(pdf).save(QString::fromLocal8Bit(shots) + QStringLiteral("/A310.png"));

    const struct
    {
        const char* remove;
        long status;
    } missing[] = {{"DELETE FROM T人孔_FOOT", 1}, {"DELETE FROM T人孔_BODY", 1},
                   {"DELETE FROM T人孔_HEAD", 1}};
    for (const auto& m : missing) {
        exec(m.remove);
        rptA310 again;
        long status = 0;
        EXPECT_TRUE(writePdf(again, 110, 1, QStringLiteral("無"), &status).isEmpty());
        EXPECT_EQ(status, m.status) << m.remove;
    }
}

} // namespace
