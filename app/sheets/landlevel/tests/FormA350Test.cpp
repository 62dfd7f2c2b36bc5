// The upland-field levelling form A350 driven as a user drives it,
// offscreen: the computed rows, averages and red cells follow what is typed,
// every committed change is stored at once (quoted, on its own page), and a
// failing write keeps what was typed.

#include "grid/Spread.h"
#include "sheets/family/PrintCuts.h"
#include "input/InputBoxes.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/landlevel/A350/frmA350.h"
#include "sheets/landlevel/A350/modA350.h"
#include "vb/Conversions.h"

#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QToolTip>

using namespace sheettest;

namespace {

class A350Form : public FormData<frmA350>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        ASSERT_EQ(modA350::gfCreateSheet(35, 1, 0), 0);
        // The same sheet key's other page must never be written.
        ASSERT_EQ(modA350::gfAddPage(35, 2, 0), 0);
    }
    grid::Spread& grid(int g)
    {
        return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(g));
    }
    input::NumberBox& box(const QString& name) { return *form->findChild<input::NumberBox*>(name); }
    void enter(int g, long col, long row, const QString& text)
    {
        enterCell(grid(g), col, row, text);
    }
    void typeInto(QWidget* w, const QString& text)
    {
        w->setFocus();
        typeKeys(w, text);
        grid(0).setFocus();
        QApplication::processEvents();
    }
    std::string body(const std::string& columns, int counter, int page = 1)
    {
        return rows("SELECT " + columns +
                    " FROM T畑整地_BODY WHERE 管理番号 = 35 AND ページ番号 = " +
                    std::to_string(page) + " AND カウンタ = " + std::to_string(counter));
    }
    long color(int g, long col, long row)
    {
        grid(g).setCol(col);
        grid(g).setRow(row);
        return grid(g).ForeColor();
    }
};

TEST_F(A350Form, SurfaceDifferencesAreJudgedAveragedAndStoredAtOnce)
{
    ASSERT_EQ(openPage(35, 1), 0);
    struct Case
    {
        const char* measured;
        const char* difference;
        long color;
    } cases[] = {{"100.53", "0.03", 0}, {"100.56", "0.06", 255}, {"100.45", "-0.05", 0}};
    for (const auto& c : cases) {
        enter(0, 1, 3, QStringLiteral("100.50"));
        enter(0, 1, 4, QString::fromUtf8(c.measured));
        EXPECT_EQ(grid(0).cellText(1, 5), QString::fromUtf8(c.difference)) << c.measured;
        EXPECT_EQ(color(0, 1, 5), c.color) << c.measured;
        // Stored without closing the form.
        EXPECT_EQ(body("表土面差", 1), c.difference) << c.measured;
    }
    // Two differences and seven empty points: the mean of the two.
    enter(0, 1, 4, QStringLiteral("100.52"));
    enter(0, 2, 3, QStringLiteral("100.00"));
    enter(0, 2, 4, QStringLiteral("99.96"));
    EXPECT_NEAR(vb::CDbl(box(QStringLiteral("numHead_0")).Value()), -0.01, 1e-9);
    EXPECT_EQ(rows("SELECT ROUND(表土面平均, 6) FROM T畑整地_HEAD WHERE 管理番号 = 35"), "-0.01");
    EXPECT_EQ(body("COUNT(*)", 1, 2), "1");
    EXPECT_EQ(
        rows("SELECT COUNT(*) FROM T畑整地_BODY WHERE ページ番号 = 2 AND 表土面差 IS NOT NULL"),
        "0")
        << "the other page is untouched";
}

TEST_F(A350Form, DesignHeightsAndThicknessesFollowTheHeadAndTheMeasuredHeights)
{
    ASSERT_EQ(openPage(35, 1), 0);
    typeInto(&box(QStringLiteral("numHyodo")), QStringLiteral("0.15"));
    typeInto(&box(QStringLiteral("numKousaku")), QStringLiteral("0.20"));
    enter(0, 3, 3, QStringLiteral("100.50"));
    EXPECT_EQ(grid(1).cellText(3, 1), QStringLiteral("100.35"));
    EXPECT_EQ(grid(1).cellText(3, 4), QStringLiteral("100.15"));
    enter(0, 3, 4, QStringLiteral("100.50"));
    enter(1, 3, 2, QStringLiteral("100.40"));
    enter(1, 3, 5, QStringLiteral("100.18"));
    EXPECT_EQ(grid(1).cellText(3, 8), QStringLiteral("0.10"));
    EXPECT_EQ(grid(1).cellText(3, 11), QStringLiteral("0.22"));
    // 表土厚差 -0.05 passes, 耕土厚差 +0.02 passes; the stored rows agree.
    EXPECT_EQ(grid(1).cellText(3, 9), QStringLiteral("-0.05"));
    EXPECT_EQ(color(1, 3, 9), 0);
    EXPECT_EQ(body("耕土高設計, 基盤高設計, 表土厚管理, 耕土厚管理, 表土厚差", 3),
              "100.35|100.15|0.1|0.22|-0.05");
    // A thinner topsoil: -0.06 is red, and its average follows without a
    // change event of the difference cell.
    enter(1, 3, 2, QStringLiteral("100.41"));
    EXPECT_EQ(grid(1).cellText(3, 9), QStringLiteral("-0.06"));
    EXPECT_EQ(color(1, 3, 9), 255);
    EXPECT_NEAR(vb::CDbl(box(QStringLiteral("numHead_3")).Value()), -0.06, 1e-9);
    // Clearing 耕作土厚 empties the base design height.
    auto& k = box(QStringLiteral("numKousaku"));
    k.setFocus();
    k.selectAll();
    pressOn(&k, Qt::Key_Delete);
    grid(0).setFocus();
    QApplication::processEvents();
    EXPECT_EQ(grid(1).cellText(3, 4), QString());
}

// Texts with apostrophes are stored as typed; a supplement takes no more
// than the 30 characters it is stored with; "No." cells store the number
// with "No.".
// Down from the surface heights goes on to the measured cultivated-soil
// height of the same point, Up from the lower grid's first two rows comes
// back to the measured surface height; other rows move within their grid,
// over the computed rows.
TEST_F(A350Form, UpAndDownCrossBetweenTheTwoGrids)
{
    ASSERT_EQ(openPage(35, 1), 0);
    const struct
    {
        int grid;
        long row;
        int key;
        int toGrid;
        long toRow;
    } steps[] = {{0, 4, Qt::Key_Down, 1, 2}, {0, 5, Qt::Key_Down, 1, 2},
                 {1, 1, Qt::Key_Up, 0, 4},   {1, 2, Qt::Key_Up, 0, 4},
                 {0, 3, Qt::Key_Down, 0, 4}, {1, 5, Qt::Key_Up, 1, 2}};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.grid) + " row " + std::to_string(s.row));
        grid(s.grid).setFocus();
        grid(s.grid).SetActiveCell(6, s.row);
        QApplication::processEvents();
        press(grid(s.grid), s.key);
        QApplication::processEvents();
        EXPECT_TRUE(grid(s.toGrid).isAncestorOf(QApplication::focusWidget()) ||
                    grid(s.toGrid).hasFocus());
        EXPECT_EQ(grid(s.toGrid).ActiveCol(), 6);
        EXPECT_EQ(grid(s.toGrid).ActiveRow(), s.toRow);
    }
}

TEST_F(A350Form, TextsAreQuotedAndCut)
{
    ASSERT_EQ(openPage(35, 1), 0);
    typeInto(form->findChild<input::TextBox*>(QStringLiteral("txtHead")), QStringLiteral("B'7"));
    enter(0, 4, 2, QStringLiteral("O'NEIL"));
    enter(0, 5, 2, QString(35, QLatin1Char('X')));
    enter(0, 6, 1, QStringLiteral("3"));
    EXPECT_EQ(rows("SELECT ほ区番号 FROM T畑整地_HEAD WHERE 管理番号 = 35"), "B'7");
    EXPECT_EQ(body("説明", 4), "O'NEIL");
    EXPECT_EQ(body("length(説明)", 5), "30");
    // The supplement's cell takes the 30 characters stored: the user sees
    // what is kept, not a longer text the data and the page lack.
    EXPECT_EQ(grid(0).cellText(5, 2), QString(30, QLatin1Char('X')));
    EXPECT_EQ(body("管理点", 6), "No.3");
    // A character outside the basic plane is one of the 30: a supplement
    // with 𠮷 keeps its last character.
    const QString kichi = QString::fromUcs4(U"\U00020BB7") + QStringLiteral("田工業所北山建設工業所施工範囲第二工区全体工事名北山地区内");
    ASSERT_EQ(kichi.toUcs4().size(), 30);
    enter(0, 7, 2, kichi);
    EXPECT_EQ(body("説明", 7), kichi.toStdString());
    form->Form_Unload();
    ASSERT_EQ(openPage(35, 1), 0);
    EXPECT_EQ(form->findChild<input::TextBox*>(QStringLiteral("txtHead"))->text(),
              QStringLiteral("B'7"));
    EXPECT_EQ(grid(0).cellText(4, 2), QStringLiteral("O'NEIL"));
}

// A supplement pasted longer than the 30 characters kept is cut and told at
// the cell, with the page's cut after it: the point's box prints far fewer.
// A short one prints whole and tells nothing.
TEST_F(A350Form, ASupplementThePagePrintsCutIsToldAtTheCell)
{
    ASSERT_EQ(openPage(35, 1), 0);
    const QString message = family::printCutMessage();
    const auto tip = [] { return QToolTip::isVisible() ? QToolTip::text() : QString(); };
    const QString long34 = QStringLiteral("東側畦畔沿いの排水路より五メートル内側の地点で測定したもの（再測定）");
    ASSERT_EQ(long34.size(), 34);
    grid(0).setFocus();
    grid(0).SetActiveCell(3, 2);
    QToolTip::hideText();
    QApplication::clipboard()->setText(long34);
    QTest::keyClick(grid(0).view(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    const QString said = tip();
    EXPECT_TRUE(said.contains(QStringLiteral("30文字までしか入力できません。"))) << said.toStdString();
    EXPECT_TRUE(said.contains(message)) << said.toStdString();
    if (grid(0).EditMode())
        press(grid(0), Qt::Key_Return);
    QApplication::processEvents();
    // The cut at 30 falls before the bracket it would leave open.
    EXPECT_EQ(grid(0).cellText(3, 2), long34.left(29));
    EXPECT_EQ(body("説明", 3), long34.left(29).toStdString());
    QToolTip::hideText();
    grid(0).SetActiveCell(4, 2);
    typeKeys(grid(0), QStringLiteral("北"));
    QApplication::processEvents();
    EXPECT_FALSE(tip().contains(message));
    press(grid(0), Qt::Key_Return);
    QToolTip::hideText();
}

// A write the file refuses: the message, nothing half-written, and the
// typed values stay on the form to be written with the next change.
TEST_F(A350Form, ARefusedWriteKeepsTheValues)
{
    ASSERT_EQ(openPage(35, 1), 0);
    sqlite3_exec(Mod_DBIO::gAdoCon->handle(),
                 "CREATE TEMP TRIGGER locked BEFORE UPDATE ON T畑整地_BODY WHEN NEW.カウンタ = 9 "
                 "BEGIN SELECT RAISE(ABORT, 'locked'); END",
                 nullptr, nullptr, nullptr);
    prompter.clear();
    enter(0, 2, 3, QStringLiteral("50.25"));
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_NE(prompter.last()->text.find("更新に失敗しました"), std::string::npos);
    EXPECT_EQ(prompter.last()->title, "更新エラー");
    EXPECT_EQ(body("表土面設計", 2), "") << "all rows or none";
    EXPECT_EQ(grid(0).cellText(2, 3), QStringLiteral("50.25"));
    sqlite3_exec(Mod_DBIO::gAdoCon->handle(), "DROP TRIGGER locked", nullptr, nullptr, nullptr);
    enter(0, 2, 4, QStringLiteral("50.30"));
    EXPECT_EQ(body("表土面設計, 表土面管理, 表土面差", 2), "50.25|50.3|0.05");
}

TEST_F(A350Form, MissingHeadRowDoesNotOpen)
{
    prompter.clear();
    EXPECT_NE(openPage(36, 1), 0);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_NE(prompter.last()->text.find("HEADデータ取得に失敗しました"), std::string::npos);
    form.reset();
}

} // namespace
