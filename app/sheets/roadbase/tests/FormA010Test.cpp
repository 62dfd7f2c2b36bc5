// The A010 entry form driven as a user drives it, offscreen.

#include "sheets/family/testing/ReportSupport.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "sheets/roadbase/A010/frmA010.h"
#include "sheets/roadbase/A010/modA010.h"
#include "sheets/roadbase/A010/rptA010.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>

using namespace sheettest;

namespace {

void press(grid::Spread& g, int key, const QString& text = {})
{
    QWidget* w = g.EditMode() ? g.editorWidget() : static_cast<QWidget*>(g.view());
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

void typeKeys(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        int key = ch.toUpper().unicode();
        if (ch == '.')
            key = Qt::Key_Period;
        else if (ch == '-')
            key = Qt::Key_Minus;
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &down);
    }
}

class A010Form : public FormData<frmA010>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        treeRow(70, 1, 2);
        ASSERT_EQ(modA010::gfCreateSheet(70, 2, 0), 0);
    }
    long open() { return openPage(70, 2); }
    grid::Spread& grid() { return *form->findChild<grid::Spread*>(QStringLiteral("sprBody")); }
    void enter(long col, long row, const QString& text)
    {
        grid::Spread& g = grid();
        g.setFocus();
        g.SetActiveCell(col, row);
        for (QChar ch : text) {
            int key = ch.toUpper().unicode();
            if (ch == '.')
                key = Qt::Key_Period;
            else if (ch == '-')
                key = Qt::Key_Minus;
            press(g, key, QString(ch));
        }
        press(g, Qt::Key_Return);
        QApplication::processEvents();
    }
    std::string stored(const std::string& column, int line)
    {
        return rows("SELECT " + column +
                    " FROM T総括表_BODY WHERE 管理番号 = 70 AND ページ番号 = 2 AND カウンタ = " +
                    std::to_string(line));
    }
};

TEST_F(A010Form, ShowsTheJobAndThePage)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("2"));
    EXPECT_EQ(form->findChild<input::TextBox*>(QStringLiteral("txtKoujiMei"))->text(),
              QStringLiteral("県道改良工事"));
    EXPECT_EQ(form->findChild<input::TextBox*>(QStringLiteral("txtKoujiBasyo"))->text(),
              QStringLiteral("北区一丁目"));
    EXPECT_TRUE(form->findChild<input::TextBox*>(QStringLiteral("txtKoujiMei"))->isReadOnly());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblFoodVer"))->text(),
              QStringLiteral("(ソノハ県監修 Ver6.2)"));
}

// The difference is stored with its values, so the printed list shows it.
TEST_F(A010Form, DifferenceIsStoredWithItsValues)
{
    ASSERT_EQ(open(), 0);
    enter(1, 3, QStringLiteral("ABC"));
    enter(4, 3, QStringLiteral("12.5"));
    EXPECT_EQ(grid().cellText(6, 3), QString()) << "empty while 管理 is empty";
    EXPECT_EQ(stored("差", 3), "");
    enter(5, 3, QStringLiteral("12.0"));
    EXPECT_EQ(grid().cellText(6, 3), QStringLiteral("-0.5"));
    EXPECT_EQ(stored("設計", 3), "12.5");
    EXPECT_EQ(stored("管理", 3), "12");
    EXPECT_EQ(stored("差", 3), "-0.5");
    EXPECT_EQ(stored("工種", 3), "ABC");

    // Clearing a value clears the stored difference too.
    grid::Spread& g = grid();
    g.setFocus();
    g.SetActiveCell(4, 3);
    press(g, Qt::Key_Delete);
    EXPECT_EQ(stored("設計", 3), "");
    EXPECT_EQ(stored("差", 3), "");
}

// The difference shows and stores one decimal, whatever the binary
// subtraction leaves behind.
TEST_F(A010Form, DifferenceHasOneDecimal)
{
    struct Row
    {
        const char* name;
        const char* design;
        const char* actual;
        const char* shown;
    };
    const Row rows_[] = {
        {"noise_above", "12.1", "12.3", "0.2"},
        {"noise_below", "0.3", "0.1", "-0.2"},
        {"whole", "8", "10", "2.0"},
        {"equal", "8.5", "8.5", "0.0"},
    };
    ASSERT_EQ(open(), 0);
    int line = 1;
    for (const auto& r : rows_) {
        SCOPED_TRACE(r.name);
        enter(4, line, QString::fromUtf8(r.design));
        enter(5, line, QString::fromUtf8(r.actual));
        EXPECT_EQ(grid().cellText(6, line).toStdString(), r.shown);
        EXPECT_DOUBLE_EQ(std::stod(stored("差", line)), std::stod(r.shown));
        ++line;
    }
}

TEST_F(A010Form, UnitTakesOnlyItsListWhileWorkKindTakesAnyText)
{
    ASSERT_EQ(open(), 0);
    enter(3, 2, QStringLiteral("xyz"));
    EXPECT_EQ(stored("単位", 2), "");
    enter(2, 2, QStringLiteral("Free"));
    EXPECT_EQ(stored("種別", 2), "Free");
}

TEST_F(A010Form, DigitsAreCutToTheRegisteredDecimals)
{
    ASSERT_EQ(open(), 0);
    enter(4, 1, QStringLiteral("12.34"));
    EXPECT_EQ(grid().cellText(4, 1), QStringLiteral("12.3"));
    EXPECT_EQ(stored("設計", 1), "12.3");
    enter(5, 1, QStringLiteral("abc"));
    EXPECT_EQ(grid().cellText(5, 1), QString()) << "a word in a number column is emptied";
    EXPECT_EQ(stored("管理", 1), "");
}

TEST_F(A010Form, ContentTextIsStoredWhenTheBoxIsLeft)
{
    ASSERT_EQ(open(), 0);
    auto* box = form->findChild<input::TextBox*>(QStringLiteral("txtNaiyo"));
    box->setFocus();
    typeKeys(box, QStringLiteral("Route 5"));
    grid().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rows("SELECT 内容 FROM T総括表_HEAD WHERE 管理番号 = 70"), "Route 5");
}

TEST_F(A010Form, MissingHeadOrBodyKeepsTheFormClosed)
{
    struct Row
    {
        const char* name;
        const char* sql;
    };
    const Row rows_[] = {
        {"no_head", "DELETE FROM T総括表_HEAD"},
        {"no_body", "DELETE FROM T総括表_BODY"},
        {"no_tree_row", "DELETE FROM Tレポートツリー"},
    };
    for (const auto& r : rows_) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon), 0);
        exec(r.sql);
        prompter.clear();
        EXPECT_NE(open(), 0);
        EXPECT_FALSE(form->isVisible());
        ASSERT_EQ(prompter.questions().size(), 1u);
        EXPECT_EQ(prompter.last()->text.find("データ取得に失敗しました"),
                  prompter.last()->text.find("データ"));
        form.reset();
        Mod_DBIO::gfRollbackTrans(Mod_DBIO::gAdoCon);
    }
}

} // namespace
