// The A060 entry form driven as a user drives it, offscreen: the growing
// station list with its "＊" entry line, differences in the chosen unit
// judged in millimetres, the unit change with its rescale, whole-row and
// cell deletes, the totals, and the pages that do not open.

#include "ado/Connection.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/roadworks/A060/frmA060.h"
#include "sheets/roadworks/A060/modA060.h"
#include "sheets/roadworks/A060/rptA060.h"

#include <QLabel>
#include <QTest>

using namespace sheettest;

namespace {

class A060Form : public FormData<frmA060>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        treeRow(60, 6, 1);
        ASSERT_EQ(modA060::gfCreateSheet(60, 1, 0), 0);
        limit("延長", -200);
        limit("幅員", -100);
    }
    void limit(const char* item, double lower)
    {
        exec(std::string("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 下限, 単位番号, "
                         "中小規模区分, 開始日付) VALUES (1, 6, '") +
             item + "', " + std::to_string(lower) + ", 1, 1, '2030/04/01')");
    }
    grid::Spread& grid() { return *form->findChild<grid::Spread*>(QStringLiteral("sprBody")); }
    long fore(long col, long row)
    {
        grid().setCol(col);
        grid().setRow(row);
        return grid().ForeColor();
    }
    std::string body(const char* columns = "カウンタ")
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM T延長_幅員_BODY WHERE 管理番号=60 AND ページ番号=1 ORDER BY カウンタ");
    }
    QString box(const char* name)
    {
        return form->findChild<input::NumberBox*>(QString::fromUtf8(name))->text();
    }
    input::DataCombo& unit()
    {
        return *form->findChild<input::DataCombo*>(QStringLiteral("dbcSaTanni"));
    }
    void chooseUnit(const QString& text)
    {
        const int i = unit().findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        unit().setCurrentIndex(i);
        emit unit().activated(i);
        QApplication::processEvents();
    }
};

TEST_F(A060Form, TypingAppendsTheNextEntryLine)
{
    ASSERT_EQ(openPage(60, 1), 0);
    EXPECT_EQ(grid().MaxRows(), 1);
    EXPECT_EQ(grid().cellText(0, 1), QStringLiteral("＊"));
    enterCell(grid(), 6, 1, QStringLiteral("12.5"));
    EXPECT_EQ(grid().MaxRows(), 2);
    EXPECT_EQ(grid().cellText(0, 2), QStringLiteral("＊"));
    EXPECT_EQ(grid().cellText(0, 1), QString());
    EXPECT_EQ(body("カウンタ, 延長設計値"), "1|12.5,2|");
    enterCell(grid(), 7, 1, QStringLiteral("12.25"));
    EXPECT_EQ(grid().MaxRows(), 2) << "a line that is not the last appends nothing";
    EXPECT_EQ(grid().cellText(8, 1), QStringLiteral("-250"));
    EXPECT_EQ(fore(8, 1), 255) << "−250 mm against −200";
    EXPECT_EQ(body("延長差引"), "-250,");
    EXPECT_EQ(box("numPlan"), QStringLiteral("12.5"));
    EXPECT_EQ(box("numKanri"), QStringLiteral("12.25"));
    EXPECT_EQ(box("numSa"), QStringLiteral("-250"));
    // A remark stays shown when a later line appends the next entry line.
    enterCell(grid(), 12, 1, QStringLiteral("舗装端"));
    // The station column takes no sign (a point starts a fraction, which a
    // station refuses whole: 「3.5」 is no No.35).
    enterCell(grid(), 4, 2, QStringLiteral("-35"));
    EXPECT_EQ(grid().cellText(12, 1), QStringLiteral("舗装端"));
    EXPECT_EQ(grid().cellText(4, 2), QStringLiteral("No.35"));
    EXPECT_EQ(grid().MaxRows(), 3);
    EXPECT_EQ(body("カウンタ, 測点"), "1|,2|No.35,3|");
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA060.png"));

    form->Form_Unload();
    form.reset();
    ASSERT_EQ(openPage(60, 1), 0);
    EXPECT_EQ(grid().MaxRows(), 3);
    EXPECT_EQ(grid().cellText(0, 3), QStringLiteral("＊"));
    EXPECT_EQ(grid().cellText(12, 1), QStringLiteral("舗装端"));
    EXPECT_EQ(fore(8, 1), 255);
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(A060Form, SwitchingToCentimetresRewritesEveryDifference)
{
    ASSERT_EQ(modA060::gfAddPage(60, 2, 0), 0);
    exec("UPDATE T延長_幅員_BODY SET 延長設計値=12.5, 延長管理値=12.25, 延長差引=-250, "
         "幅員設計値=5, 幅員管理値=4.95, 幅員差引=-50");
    ASSERT_EQ(openPage(60, 1), 0);
    EXPECT_EQ(fore(8, 1), 255);
    EXPECT_EQ(grid().cellText(6, 1), QStringLiteral("12.50"));
    chooseUnit(QStringLiteral("㎝"));
    EXPECT_EQ(rows("SELECT 差単位 FROM T延長_幅員_HEAD"), "㎝");
    // The rows read again keep their columns' decimals (they once showed
    // 12.5 and 5 after a change of unit).
    EXPECT_EQ(grid().cellText(6, 1), QStringLiteral("12.50"));
    EXPECT_EQ(grid().cellText(9, 1), QStringLiteral("5.00"));
    EXPECT_EQ(rows("SELECT DISTINCT 延長差引 FROM T延長_幅員_BODY"), "-25") << "every page";
    EXPECT_EQ(grid().cellText(8, 1), QStringLiteral("-25"));
    // (4.95 − 5) × 100 is kept as −5 ㎝, not −4.99999999999998.
    EXPECT_EQ(rows("SELECT DISTINCT 幅員差引 FROM T延長_幅員_BODY"), "-5");
    EXPECT_EQ(grid().cellText(11, 1), QStringLiteral("-5"));
    chooseUnit(QStringLiteral("㎜"));
    EXPECT_EQ(rows("SELECT DISTINCT 幅員差引 FROM T延長_幅員_BODY"), "-50");
    chooseUnit(QStringLiteral("㎝"));
    EXPECT_EQ(fore(8, 1), 255) << "−25 ㎝ is judged as −250 mm";
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblSaTanni_0"))->text(),
              QStringLiteral("㎝"));
    form->Form_Unload();
    form.reset();

    exec("UPDATE MT基準値 SET 下限=-300 WHERE 様式番号=6 AND 項目='延長' AND 下限=-200");
    ASSERT_EQ(openPage(60, 1), 0);
    EXPECT_EQ(fore(8, 1), 0) << "−250 mm against −300";
    EXPECT_TRUE(prompter.questions().empty());
}

// The unit of the differences is picked from the unit list, by its keys: a
// text that is no unit of the list is typed nowhere, so the differences
// are never rescaled to one, and the unit picked is the one stored.
TEST_F(A060Form, TheUnitIsPickedFromItsList)
{
    exec("UPDATE T延長_幅員_BODY SET 延長設計値=12.5, 延長管理値=12.25, 延長差引=-250");
    ASSERT_EQ(openPage(60, 1), 0);
    EXPECT_EQ(unit().lineEdit(), nullptr) << "the unit takes no typed text";
    unit().setFocus();
    for (const QString& key : {QStringLiteral("北"), QStringLiteral("m")})
        typeKeys(&unit(), key);
    QApplication::processEvents();
    EXPECT_EQ(unit().Text(), QStringLiteral("㎜"));
    EXPECT_EQ(rows("SELECT 差単位 FROM T延長_幅員_HEAD"), "㎜");
    EXPECT_EQ(body("延長差引"), "-250");
    // A pause, as between a user's searches of a list.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    typeKeys(&unit(), QStringLiteral("㎝"));
    QApplication::processEvents();
    EXPECT_EQ(unit().Text(), QStringLiteral("㎝"));
    EXPECT_EQ(rows("SELECT 差単位 FROM T延長_幅員_HEAD"), "㎝");
    EXPECT_EQ(body("延長差引"), "-25");
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblSaTanni_0"))->text(), QStringLiteral("㎝"));
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(A060Form, AFailingRescaleChangesNothing)
{
    exec("UPDATE T延長_幅員_BODY SET 延長設計値=12.5, 延長管理値=12.25, 延長差引=-250");
    ASSERT_EQ(openPage(60, 1), 0);
    const std::string before =
        rows("SELECT * FROM T延長_幅員_BODY") + "/" + rows("SELECT * FROM T延長_幅員_HEAD");
    Mod_DBIO::gAdoCon->failStatement(2);
    chooseUnit(QStringLiteral("㎝"));
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(rows("SELECT * FROM T延長_幅員_BODY") + "/" + rows("SELECT * FROM T延長_幅員_HEAD"),
              before);
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(plain(prompter.last()->text), "更新に失敗しました");
    EXPECT_EQ(unit().Text(), QStringLiteral("㎜")) << "the combo shows the stored unit";
    EXPECT_EQ(grid().cellText(8, 1), QStringLiteral("-250"));
}

TEST_F(A060Form, WholeRowDeleteKeepsTheEntryLine)
{
    ASSERT_EQ(openPage(60, 1), 0);
    for (long r = 1; r <= 4; ++r)
        enterCell(grid(), 6, r, QString::number(r));
    ASSERT_EQ(grid().MaxRows(), 5);
    ASSERT_EQ(body(), "1,2,3,4,5");
    const struct
    {
        long first, last;
        const char* left;
    } cases[] = {{5, 5, "1,2,3,4,5"}, // only the entry line: nothing
                 {2, 3, "1,4,5"},     // two rows, by their own カウンタ
                 {2, 3, "1,5"},       // the rows now shown there
                 {1, 2, "5"}};        // up to and with the entry line: not the entry line
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        grid().setFocus();
        grid().SetSelection(-1, c.first, -1, c.last);
        ASSERT_TRUE(grid().IsWholeRowBlock());
        press(grid(), Qt::Key_Delete);
        QApplication::processEvents();
        EXPECT_EQ(body(), c.left);
        EXPECT_EQ(grid().cellText(0, grid().MaxRows()), QStringLiteral("＊"));
    }
    // New rows continue after the highest remaining カウンタ.
    enterCell(grid(), 6, 1, QStringLiteral("1"));
    EXPECT_EQ(body(), "5,6");
}

TEST_F(A060Form, AFailingDeleteChangesNothing)
{
    ASSERT_EQ(openPage(60, 1), 0);
    for (long r = 1; r <= 3; ++r)
        enterCell(grid(), 6, r, QString::number(r));
    const std::string before = body("カウンタ, 延長設計値");
    Mod_DBIO::gAdoCon->failStatement(1);
    grid().setFocus();
    grid().SetSelection(-1, 1, -1, 2);
    press(grid(), Qt::Key_Delete);
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(body("カウンタ, 延長設計値"), before);
    EXPECT_EQ(grid().MaxRows(), 4);
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(plain(prompter.last()->text), "データ削除に失敗しました処理を中止します");
}

TEST_F(A060Form, ClearingADesignValueClearsItsDifferenceAndTotal)
{
    ASSERT_EQ(openPage(60, 1), 0);
    enterCell(grid(), 6, 1, QStringLiteral("12.5"));
    enterCell(grid(), 7, 1, QStringLiteral("12.25"));
    enterCell(grid(), 9, 1, QStringLiteral("5"));
    enterCell(grid(), 10, 1, QStringLiteral("4.95"));
    EXPECT_EQ(grid().cellText(11, 1), QStringLiteral("-50"));
    EXPECT_EQ(fore(11, 1), 0);
    grid().setFocus();
    grid().SetActiveCell(6, 1);
    press(grid(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(grid().cellText(8, 1), QString());
    EXPECT_EQ(body("延長設計値, 延長差引, 幅員差引"), "||-50,||");
    EXPECT_EQ(box("numPlan"), QStringLiteral("0"));
}

// The sheet's total difference is one number on the form and on its page:
// the sum of the rows' differences. A station designed but not yet measured
// (or measured only) has no difference and adds nothing to it, in either
// unit.
TEST_F(A060Form, TheTotalDifferenceIsTheSumOfTheRowsDifferencesOnFormAndPage)
{
    const struct
    {
        const char* unit;
        const char* total;  // the form's box
        const char* signed_; // the page's total line
    } units[] = {{"㎜", "-200", "-200"}, {"㎝", "-20", "-20"}};
    for (const auto& u : units) {
        SCOPED_TRACE(u.unit);
        exec(std::string("UPDATE T延長_幅員_HEAD SET 測定者='山田', 差単位='") + u.unit + "'");
        exec("DELETE FROM T延長_幅員_BODY WHERE カウンタ>1");
        exec("UPDATE T延長_幅員_BODY SET 延長設計値=NULL, 延長管理値=NULL, 延長差引=NULL");
        ASSERT_EQ(openPage(60, 1), 0);
        // Measured short, designed only, measured long, measured only.
        enterCell(grid(), 6, 1, QStringLiteral("12.5"));
        enterCell(grid(), 7, 1, QStringLiteral("12.25"));
        enterCell(grid(), 6, 2, QStringLiteral("7.5"));
        enterCell(grid(), 6, 3, QStringLiteral("10"));
        enterCell(grid(), 7, 3, QStringLiteral("10.05"));
        enterCell(grid(), 7, 4, QStringLiteral("3"));
        EXPECT_EQ(grid().cellText(8, 2), QString());
        EXPECT_EQ(grid().cellText(8, 4), QString());
        EXPECT_EQ(box("numPlan"), QStringLiteral("30"));
        EXPECT_EQ(box("numKanri"), QStringLiteral("25.3"));
        EXPECT_EQ(box("numSa"), QString::fromUtf8(u.total)) << "the rows' differences, −250 and +50";
        form->Form_Unload();
        form.reset();
        rptA060 r;
        const QString pdf = writePdf(r, 60, 1, QStringLiteral("total-") + QString::fromUtf8(u.unit));
        ASSERT_FALSE(pdf.isEmpty());
        const QString totalLine =
            typedSigns(pdfText(pdf)).split(QLatin1Char('\n')).filter(QStringLiteral("合 計")).value(0);
        EXPECT_TRUE(totalLine.contains(QString::fromUtf8(u.signed_))) << totalLine.toStdString();
        EXPECT_TRUE(totalLine.contains(QStringLiteral("30.00")) && totalLine.contains(QStringLiteral("25.30")))
            << totalLine.toStdString();
        // Reopened, the form shows the same.
        ASSERT_EQ(openPage(60, 1), 0);
        EXPECT_EQ(box("numSa"), QString::fromUtf8(u.total));
        form->Form_Unload();
        form.reset();
    }
}

TEST_F(A060Form, TheSheetOpensOnlyWithItsLimitsAndRows)
{
    const struct
    {
        const char* name;
        const char* sql;
        const char* message; // nullptr: none
    } cases[] = {
        {"no rows", "DELETE FROM T延長_幅員_BODY WHERE 管理番号=61",
         "明細データ取得に失敗しました\r\n処理を中止します"},
        {"no head", "DELETE FROM T延長_幅員_HEAD WHERE 管理番号=62",
         "HEADデータ取得に失敗しました\r\n処理を中止します"},
        {"no width limit", "DELETE FROM MT基準値 WHERE 様式番号=6 AND 項目='幅員'", nullptr},
    };
    long sysId = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++sysId;
        treeRow(sysId, 6, 1);
        ASSERT_EQ(modA060::gfCreateSheet(sysId, 1, 0), 0);
        exec(c.sql);
        const std::size_t before = prompter.questions().size();
        form = std::make_unique<frmA060>();
        long a = sysId, b = 1, e = 0;
        EXPECT_EQ(form->gfFormShow(a, b, e), 1);
        if (c.message) {
            ASSERT_EQ(prompter.questions().size(), before + 1);
            EXPECT_EQ(plain(prompter.last()->text), plain(c.message));
        } else {
            EXPECT_EQ(prompter.questions().size(), before);
        }
        form.reset();
    }
}

} // namespace
