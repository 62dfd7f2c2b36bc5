// The A040 entry form driven as a user drives it, offscreen: the examples'
// edge heights and slopes, judgement, opening that writes nothing, the
// thickness taken down the layers in one transaction.

#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "ado/Connection.h"
#include "chart/Chart.h"
#include "input/InputBoxes.h"
#include "sheets/roadbase/A040/frmA040.h"
#include "sheets/roadbase/A040/modA040.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace sheettest;

namespace {

class A040Form : public FormData<frmA040>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        for (long eda : {1L, 2L, 3L}) {
            exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
                 "様式枝番号, ページ番号) VALUES (41, 1, 1, 1, 4, " +
                 std::to_string(eda) + ", 1)");
            ASSERT_EQ(modA040::gfCreateSheet(41, 1, eda), 0);
        }
        // Every station's classes: standard pavement, crossfall, wide road.
        exec("UPDATE T下層_表層_上層_BODY SET 簡易舗装区 = '通常舗装', 横断_カント区 = '横断勾配', "
             "道路巾区 = '5.6m以上'");
    }
    long open(long eda) { return openPage(41, 1, eda); }
    grid::Spread& grid(int i)
    {
        return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
    }
    std::string stored(long eda, const std::string& column, int counter = 1)
    {
        return rows("SELECT " + column + " FROM T下層_表層_上層_BODY WHERE 管理番号 = 41 AND "
                    "ページ番号 = 1 AND 様式枝番号 = " +
                    std::to_string(eda) + " AND カウンタ = " + std::to_string(counter));
    }
    std::string all() { return rows("SELECT * FROM T下層_表層_上層_BODY ORDER BY 3, 4") + "/" +
                               rows("SELECT * FROM T下層_表層_上層_HEAD ORDER BY 2"); }
    long fore(int i, long col, long row)
    {
        grid(i).setCol(col);
        grid(i).setRow(row);
        return grid(i).ForeColor();
    }
};

TEST_F(A040Form, ExampleEdgeHeightSlopeAndDifference)
{
    ASSERT_EQ(open(3), 0);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblEda"))->text(),
              QStringLiteral("（基　層）"));
    EXPECT_FALSE(form->findChild<QFrame*>(QStringLiteral("fraAtu"))->isVisible())
        << "the topmost layer has no thickness to apply";
    enterCell(grid(3), 1, 1, QStringLiteral("10.000"));
    enterCell(grid(2), 1, 3, QStringLiteral("-2.0"));
    enterCell(grid(2), 1, 5, QStringLiteral("3.5"));
    EXPECT_EQ(grid(2).cellText(1, 1), QStringLiteral("9.930"));
    EXPECT_EQ(stored(3, "左設計高"), "9.93");
    enterCell(grid(3), 1, 2, QStringLiteral("10.000"));
    enterCell(grid(2), 1, 6, QStringLiteral("3.5"));
    enterCell(grid(2), 1, 2, QStringLiteral("9.93"));
    EXPECT_EQ(stored(3, "左実測_"), "-2") << "as designed: the design slope";
    EXPECT_EQ(stored(3, "左値差"), "0");
    // The cell keeps three decimals, so the edge typed is 9.929 (−2.02857 %).
    enterCell(grid(2), 1, 2, QStringLiteral("9.929"));
    EXPECT_EQ(grid(2).cellText(1, 4), QStringLiteral("-2.029"));
    EXPECT_EQ(stored(3, "左値差"), "0.029");
    EXPECT_EQ(fore(2, 1, 2), 0) << "inside ±0.5 %";
    auto* left = form->findChild<chart::Chart*>(QStringLiteral("chDiff_2"));
    EXPECT_DOUBLE_EQ(left->value(1, 1).value(), 0.029);
    enterCell(grid(2), 1, 2, QStringLiteral("9.9"));
    EXPECT_EQ(fore(2, 1, 2), 255) << "−2.857 %: 0.857 beyond ±0.5";

    // A centre 5 cm under a datum below zero is 5 cm low.
    enterCell(grid(3), 2, 1, QStringLiteral("-0.5"));
    enterCell(grid(3), 2, 2, QStringLiteral("-0.55"));
    EXPECT_EQ(stored(3, "中心値差", 2), "-0.05");
    EXPECT_EQ(fore(3, 2, 2), 255) << "5 cm low against ±4 cm";
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA040.png"));

    form->Form_Unload();
    form.reset();
    ASSERT_EQ(open(3), 0);
    EXPECT_EQ(grid(2).cellText(1, 4), QStringLiteral("-2.857"));
    EXPECT_EQ(fore(2, 1, 2), 255);
    EXPECT_EQ(fore(3, 2, 2), 255);
    EXPECT_TRUE(prompter.questions().empty());
}

// Opening shows what is stored: no computed cell, hand-typed height or
// class is rewritten.
TEST_F(A040Form, OpeningWritesNothing)
{
    exec("UPDATE T下層_表層_上層_BODY SET 中心設計高 = 10, 左設計_ = -2, 左設計巾 = 3.5, "
         "左設計高 = 9.5, 簡易舗装区 = '簡易舗装' WHERE カウンタ = 3");
    const std::string before = all();
    for (long eda : {3L, 2L}) {
        ASSERT_EQ(open(eda), 0);
        EXPECT_EQ(grid(2).cellText(3, 1), QStringLiteral("9.500")) << "typed by hand, kept";
        form->Form_Unload();
        form.reset();
    }
    EXPECT_EQ(all(), before);
}

TEST_F(A040Form, LowerLayerLocksWhatItTakesOver)
{
    ASSERT_EQ(open(2), 0);
    EXPECT_TRUE(form->findChild<QFrame*>(QStringLiteral("fraAtu"))->isVisible());
    EXPECT_FALSE(form->findChild<QFrame*>(QStringLiteral("fraHosou"))->isEnabled());
    grid(3).setCol(1);
    grid(3).setRow(1);
    EXPECT_TRUE(grid(3).Lock());
    grid(3).setRow(2);
    EXPECT_FALSE(grid(3).Lock());
}

// Up and Down cross between the grids at their shown edges; on a lower layer
// they pass over what the layer takes from above: Down from the left edge
// lands on the centre's measured height, Up from the centre goes back to the
// left edge, and Up from the left edge goes nowhere.
TEST_F(A040Form, UpAndDownCrossTheGridsAsTheLayerAllows)
{
    struct Case
    {
        long layer;
        int grid;
        long row;
        int key;
        int toGrid;
        long toRow;
    } cases[] = {
        {3, 2, 6, Qt::Key_Down, 3, 1}, {3, 2, 1, Qt::Key_Up, 1, 3},   {3, 4, 6, Qt::Key_Down, 4, 6},
        {3, 3, 1, Qt::Key_Up, 2, 6},   {2, 2, 6, Qt::Key_Down, 3, 2}, {2, 3, 2, Qt::Key_Up, 2, 6},
        {2, 2, 1, Qt::Key_Up, 2, 1},   {2, 3, 2, Qt::Key_Down, 4, 1},
    };
    long shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.layer) + " grid " + std::to_string(c.grid) + " row " +
                     std::to_string(c.row));
        if (c.layer != shown) {
            form.reset();
            ASSERT_EQ(open(c.layer), 0);
            shown = c.layer;
        }
        grid::Spread& from = grid(c.grid);
        from.setFocus();
        from.SetActiveCell(5, c.row);
        press(from, c.key);
        QApplication::processEvents();
        grid::Spread& to = grid(c.toGrid);
        EXPECT_EQ(to.ActiveCol(), 5);
        EXPECT_EQ(to.ActiveRow(), c.toRow);
        QWidget* now = form->focusWidget();
        EXPECT_TRUE(now && (now == &to || to.isAncestorOf(now)))
            << (now ? now->objectName().toStdString() : std::string("nothing"));
    }
}

// The measured slope is the form's, on every layer: a typed 3.0 is neither
// shown, stored nor judged (it once was, and on a lower layer nothing
// replaced it).
TEST_F(A040Form, TheMeasuredSlopeTakesNoTypedValue)
{
    for (long eda : {3L, 2L}) {
        ASSERT_EQ(open(eda), 0);
        for (int i : {2, 4}) {
            const std::string column = i == 2 ? "左実測_" : "右実測_";
            const std::string before = stored(eda, column);
            enterCell(grid(i), 1, 4, QStringLiteral("3.0"));
            EXPECT_EQ(grid(i).cellText(1, 4), QString()) << eda << " " << i;
            EXPECT_EQ(stored(eda, column), before) << eda << " " << i;
        }
        form->Form_Unload();
        form.reset();
    }
}

// An edge's design height typed by hand, where no centre height, slope and
// width work it out, stays what was typed when the edge's measured height
// and width are typed: they work out the measured slope only (they once
// emptied the typed 20.5 on the lower layer, shown and stored).
TEST_F(A040Form, AMeasuredHeightOrWidthLeavesATypedDesignHeight)
{
    for (long eda : {1L, 3L}) {
        ASSERT_EQ(open(eda), 0);
        for (int i : {2, 4}) {
            SCOPED_TRACE(std::to_string(eda) + " " + std::to_string(i));
            const std::string design = i == 2 ? "左設計高" : "右設計高";
            enterCell(grid(i), 2, 1, QStringLiteral("20.5"));
            enterCell(grid(i), 2, 2, QStringLiteral("20.6"));
            enterCell(grid(i), 2, 6, QStringLiteral("3.5"));
            EXPECT_EQ(grid(i).cellText(2, 1), QStringLiteral("20.500"));
            EXPECT_EQ(grid(i).cellText(2, 2), QStringLiteral("20.600"));
            EXPECT_EQ(stored(eda, design, 2), "20.5");
            // The design slope works the height out again: without a centre
            // height there is none.
            enterCell(grid(i), 2, 3, QStringLiteral("-2.0"));
            EXPECT_EQ(grid(i).cellText(2, 1), QString());
            EXPECT_EQ(stored(eda, design, 2), "");
        }
        form->Form_Unload();
        form.reset();
    }
    EXPECT_TRUE(prompter.questions().empty());
}

// "厚さ反映" on layer 2 with layer 1's stored 0.15: the thickness typed in
// its box lowers the heights of the layers under it. A thickness below zero
// raises them: its minus after the statement's own made "--", which ended
// the statement as a comment (「更新に失敗しました」, nothing taken over).
TEST_F(A040Form, ThicknessFlowsDownEveryLayer)
{
    const struct
    {
        const char* typed;
        const char* layer2, *layer1, *shown;
    } rows[] = {{"0.05", "10.25", "10.1", "10.250"}, {"-0.05", "10.35", "10.2", "10.350"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        exec("UPDATE T下層_表層_上層_BODY SET 中心設計高 = 10.3, 測点 = 'No.7' WHERE 様式枝番号 = 3 "
             "AND カウンタ = 1");
        exec("UPDATE T下層_表層_上層_HEAD SET 厚さ = 0.15 WHERE 様式枝番号 = 1");
        ASSERT_EQ(open(2), 0);
        prompter.clear();
        auto* atu = form->findChild<input::NumberBox*>(QStringLiteral("numAtu"));
        atu->setFocus();
        atu->selectAll();
        typeKeys(atu, QString::fromLatin1(row.typed));
        auto* button = form->findChild<QPushButton*>(QStringLiteral("cmd_Atu"));
        button->setFocus();
        QApplication::processEvents();
        button->click();
        QApplication::processEvents();
        EXPECT_EQ(stored(2, "中心設計高"), row.layer2);
        EXPECT_EQ(stored(1, "中心設計高"), row.layer1);
        EXPECT_EQ(stored(1, "測点"), "No.7");
        EXPECT_EQ(grid(3).cellText(1, 1).toStdString(), row.shown) << "the grids are reloaded";
        EXPECT_TRUE(prompter.questions().empty());
        form->Form_Unload();
        form.reset();
    }
}

// A failing statement anywhere in the walk leaves every layer as it was.
TEST_F(A040Form, FailingThicknessStepLeavesAllLayers)
{
    exec("UPDATE T下層_表層_上層_BODY SET 中心設計高 = 10.3 WHERE 様式枝番号 = 3");
    exec("UPDATE T下層_表層_上層_HEAD SET 厚さ = 0.15");
    ASSERT_EQ(open(2), 0);
    const std::string before = all();
    auto* button = form->findChild<QPushButton*>(QStringLiteral("cmd_Atu"));
    int failures = 0;
    for (int n = 1; n <= 8; ++n) {
        prompter.clear();
        Mod_DBIO::gAdoCon->failStatement(n);
        button->click();
        Mod_DBIO::gAdoCon->failStatement(0);
        QApplication::processEvents();
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0) << n;
        if (!prompter.questions().empty()) {
            ++failures;
            EXPECT_EQ(all(), before) << "step " << n;
        } else {
            EXPECT_EQ(stored(1, "中心設計高"), "10");
            break;
        }
    }
    EXPECT_GE(failures, 3) << "every statement of the walk was made to fail";
}

// A change and the cells computed from it are one transaction.
TEST_F(A040Form, FailingWriteInAChangeLeavesTheStation)
{
    ASSERT_EQ(open(3), 0);
    enterCell(grid(2), 1, 3, QStringLiteral("-2.0"));
    enterCell(grid(2), 1, 5, QStringLiteral("3.5"));
    const std::string before = all();
    // The centre design height writes the edges' design heights first.
    Mod_DBIO::gAdoCon->failStatement(3);
    enterCell(grid(3), 1, 1, QStringLiteral("10.000"));
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(all(), before);
    EXPECT_EQ(grid(2).cellText(1, 1), QString()) << "the grid shows what is stored";
    EXPECT_FALSE(prompter.questions().empty());
}

// The pavement class is picked for the whole page from its box: every
// station takes it, stored, and the centre is judged again by it; Enter
// then goes on to the classes' grid.
TEST_F(A040Form, PavementClassBoxSetsEveryStationAndEnterGoesToTheClasses)
{
    ASSERT_EQ(open(3), 0);
    form->show();
    enterCell(grid(3), 2, 1, QStringLiteral("10.000"));
    enterCell(grid(3), 2, 2, QStringLiteral("10.045"));
    EXPECT_EQ(fore(3, 2, 2), 255) << "4.5 cm against the standard ±4";
    auto* box = form->findChild<QComboBox*>(QStringLiteral("cboHosou"));
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(box->currentText(), QStringLiteral("通常舗装")) << "station 1's class shown";
    pressOn(box, Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_EQ(box->currentText(), QStringLiteral("簡易舗装"));
    for (int station : {1, 2, 20}) {
        EXPECT_EQ(grid(0).cellText(station, 1), QStringLiteral("簡易舗装")) << station;
        EXPECT_EQ(stored(3, "簡易舗装区", station), "簡易舗装") << station;
    }
    EXPECT_EQ(stored(2, "簡易舗装区", 1), "通常舗装") << "other layers are not this box's";
    EXPECT_EQ(fore(3, 2, 2), 0) << "4.5 cm within the simple ±5";
    pressOn(box, Qt::Key_Return);
    QApplication::processEvents();
    QWidget* now = QApplication::focusWidget();
    EXPECT_TRUE(now && (now == &grid(0) || grid(0).isAncestorOf(now)))
        << (now ? now->objectName().toStdString() : std::string("nothing"));
    EXPECT_TRUE(prompter.questions().empty());
}

} // namespace
