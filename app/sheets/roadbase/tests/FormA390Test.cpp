// The A390 entry form driven as a user drives it, offscreen: a first and a
// later layer's grids, each changed row written at once, judgement against
// the layer's limits, the sketch box, and the heights carried up the layers.

#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "ado/Connection.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Main.h"
#include "forms/MsgBox.h"
#include "core/Mod_Scroll.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/roadbase/A390/frmA390.h"
#include "core/KeptValues.h"
#include "sheets/roadbase/A390/modA390.h"
#include "shell/SketchServices.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

using namespace sheettest;

namespace {

// Draws a sheet's stored sketch from its bytes, as the sketch subsystem
// does (no file). Can be made to fail.
struct DrawingSketches : shell::ISketchServices
{
    long gfDrawMamezuOnPicture(QLabel& box, long, long, long, const std::string&,
                               const std::string&) override
    {
        ++draws;
        if (drawFails)
            return -1;
        box.setText(QStringLiteral("sketch"));
        return 0;
    }
    // A file drawn as it stands shows its name.
    long gfDrawDxfFile(QLabel& box, const std::string& path) override
    {
        box.setText(QString::fromStdString("file " + path.substr(path.rfind('/') + 1)));
        return 0;
    }
    int draws = 0;
    bool drawFails = false;
};

class A390Form : public FormData<frmA390>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        shell::setSketchServices(&sketches);
        Mod_Main::gDataPath = dir.string();
        for (long eda : {1L, 3L, 5L}) {
            exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
                 "様式枝番号, ページ番号) VALUES (39, 1, 1, 1, 39, " +
                 std::to_string(eda) + ", 1)");
            ASSERT_EQ(modA390::gfCreateSheet(39, 1, eda), 0);
        }
        // The examples' height limits: +50 and −30 ㎜.
        exec("UPDATE MT基準値 SET 上限 = 50, 下限 = -30 WHERE 様式番号 = 39 AND 項目 LIKE 'Ｈ%'");
    }
    void TearDown() override
    {
        FormData::TearDown();
        shell::setSketchServices(nullptr);
    }
    grid::Spread& grid(int i)
    {
        return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
    }
    std::string stored(long eda, const std::string& columns, int counter = 1)
    {
        return rows("SELECT " + columns + " FROM T路床工_BODY WHERE 管理番号 = 39 AND "
                    "様式枝番号 = " + std::to_string(eda) + " AND カウンタ = " +
                    std::to_string(counter));
    }
    long fore(long col, long row)
    {
        grid(0).setCol(col);
        grid(0).setRow(row);
        return grid(0).ForeColor();
    }
    bool locked(int i, long col, long row)
    {
        grid(i).setCol(col);
        grid(i).setRow(row);
        return grid(i).Lock();
    }
    void reopen(long eda)
    {
        form->Form_Unload();
        form.reset();
        ASSERT_EQ(openPage(39, 1, eda), 0);
    }
    DrawingSketches sketches;
};

TEST_F(A390Form, FirstAndLaterLayerLayouts)
{
    ASSERT_EQ(openPage(39, 1, 1), 0);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblEda"))->text(),
              QStringLiteral("（路　床）"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblTitleKousyu"))->text(),
              QStringLiteral("路 盤"));
    EXPECT_FALSE(form->findChild<QFrame*>(QStringLiteral("fraAtu"))->isVisible());
    EXPECT_EQ(grid(0).MaxCols(), 22);
    EXPECT_EQ(grid(0).cellText(6, 1), QStringLiteral("Ｂ１"));
    EXPECT_EQ(grid(0).cellText(9, 1), QStringLiteral("Ｈ１"));
    EXPECT_EQ(grid(0).cellText(18, 1), QString()) << "no item name beyond group 4";
    EXPECT_EQ(grid(0).cellText(8, 2), QStringLiteral("50"));
    EXPECT_EQ(grid(0).cellText(9, 2), QStringLiteral("-30"));
    EXPECT_EQ(grid(0).cellText(5, 2), QString()) << "a width has no upper limit";
    EXPECT_EQ(grid(0).cellText(22, 3), QStringLiteral("±"));
    EXPECT_FALSE(locked(0, 8, 4));
    EXPECT_TRUE(locked(0, 18, 4)) << "thickness items are not typed in a first layer";
    EXPECT_FALSE(locked(1, 5, 1));

    ASSERT_EQ(openPage(39, 1, 5), 0);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblTitleKousyu"))->text(),
              QStringLiteral("舗 装"));
    EXPECT_TRUE(form->findChild<QFrame*>(QStringLiteral("fraAtu"))->isVisible());
    EXPECT_EQ(grid(0).MaxCols(), 25);
    EXPECT_EQ(grid(0).cellText(24, 1), QStringLiteral("Ｔ９"));
    EXPECT_TRUE(locked(0, 8, 4)) << "heights come from the layer below";
    EXPECT_FALSE(locked(0, 9, 4));
    EXPECT_FALSE(locked(0, 5, 4));
    EXPECT_TRUE(locked(1, 5, 1));
}

// Each changed row reaches the file at once, with the difference to the
// millimetre; −0.031 m is outside −30 ㎜.
// A value of the measuring-point grid is named as the screen heads its
// cell: the caption over the grid, the column's letter, the line (it was
// named 「5列（6行目）」 by the leaving question of a full disk). The
// letters on screen stay.
TEST_F(A390Form, AMeasuringPointCellIsNamedAsTheScreenHeadsIt)
{
    ASSERT_EQ(openPage(39, 1, 1), 0);
    for (const auto& [col, letter] : {std::pair{5L, "E"}, std::pair{6L, "F"}}) {
        EXPECT_EQ(grid(1).view()->model()->headerData(int(col - 1), Qt::Horizontal).toString().toStdString(),
                  letter);
        EXPECT_EQ(keptvalues::shownPlace(grid(1), col, 6, false).toStdString(),
                  std::string("測定位置 ") + letter + "（6行目）");
    }
}

TEST_F(A390Form, ChangedRowIsWrittenAndJudged)
{
    ASSERT_EQ(openPage(39, 1, 1), 0);
    enterCell(grid(1), 5, 1, QStringLiteral("1"));
    enterCell(grid(0), 8, 4, QStringLiteral("10.000"));
    enterCell(grid(0), 9, 4, QStringLiteral("9.969"));
    EXPECT_EQ(stored(1, "測定位置1, 設計値2, 実測値2, 差2"), "No.1|10|9.969|-0.031")
        << "written before the form closes, without a binary remainder";
    EXPECT_EQ(fore(10, 4), 255);
    enterCell(grid(0), 9, 4, QStringLiteral("9.970"));
    EXPECT_EQ(stored(1, "差2"), "-0.03");
    EXPECT_EQ(fore(10, 4), 0) << "on the limit";
    grid(0).SetActiveCell(9, 4);
    press(grid(0), Qt::Key_Delete);
    EXPECT_EQ(stored(1, "実測値2, 差2"), "|");
    EXPECT_EQ(grid(0).cellText(10, 4), QString());
    EXPECT_EQ(fore(10, 4), 0);

    reopen(1);
    enterCell(grid(0), 9, 4, QStringLiteral("9.969"));
    reopen(1);
    EXPECT_EQ(grid(0).cellText(9, 4), QStringLiteral("9.969")) << "values back on reopening";
    EXPECT_EQ(grid(0).cellText(10, 4), QStringLiteral("-0.031"));
    EXPECT_EQ(fore(10, 4), 255);
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA390.png"));
}

// Text typed into a cell goes into the file as a value, never as SQL.
TEST_F(A390Form, TypedTextIsNeverSql)
{
    ASSERT_EQ(openPage(39, 1, 1), 0);
    for (const QString& text : {QStringLiteral("1);DROP"), QStringLiteral("O'Neil")}) {
        grid(0).SetText(8, 5, text);
        enterCell(grid(1), 6, 2, text);
    }
    form->Form_Unload();
    form.reset();
    EXPECT_TRUE(prompter.questions().empty()) << "every row was written";
    EXPECT_EQ(stored(1, "測定位置2, 設計値2", 2), "O'Neil|");
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(count("T路床工_BODY", "管理番号 = 39"), 45);
}

TEST_F(A390Form, SketchThatCannotBeDrawnLeavesAnEmptyBox)
{
    sketches.drawFails = true;
    ASSERT_EQ(openPage(39, 1, 3), 0) << "the layer still opens";
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("picMame"))->text().isEmpty());
    EXPECT_TRUE(prompter.questions().empty());
}

// A working file left in the data folder (an editor's, or one a crash
// left) is neither shown in place of the stored sketch nor written over;
// the form used to draw any such file it found.
TEST_F(A390Form, OpeningDrawsTheStoredSketchAndKeepsAWorkingFile)
{
    ASSERT_EQ(openPage(39, 1, 3), 0);
    EXPECT_EQ(sketches.draws, 1);
    const std::string work = form->sketchWorkFile();
    std::ofstream(work) << "edited";
    form.reset();
    ASSERT_EQ(openPage(39, 1, 3), 0);
    std::stringstream text;
    text << std::ifstream(work).rdbuf();
    EXPECT_EQ(text.str(), "edited");
    EXPECT_EQ(sketches.draws, 2);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("picMame"))->text(), QStringLiteral("sketch"));
}

// "厚さ反映" on layer 5: layer 3 from layer 1 with its stored thickness,
// then layer 5 from layer 3 with the thickness in its box. A thickness below
// zero raises the heights: its minus after the statement's own made "--",
// which ended the statement as a comment (「更新に失敗しました」).
TEST_F(A390Form, ThicknessTransferUpTheLayers)
{
    const struct
    {
        double thickness;
        const char* layer5;
        const char* shown;
        const char* measured; // 0.031 under the design height
    } rows[] = {{0.05, "No.1|9.8|0.05", "9.800", "9.769"}, {-0.05, "No.1|9.9|-0.05", "9.900", "9.869"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(QString::number(row.thickness).toStdString());
        exec("UPDATE T路床工_HEAD SET 厚さ = 0.15 WHERE 様式枝番号 = 3");
        ASSERT_EQ(openPage(39, 1, 1), 0);
        enterCell(grid(1), 5, 1, QStringLiteral("1"));
        enterCell(grid(0), 8, 4, QStringLiteral("10.000"));
        ASSERT_EQ(openPage(39, 1, 5), 0);
        prompter.clear();
        auto* atu = form->findChild<input::NumberBox*>(QStringLiteral("numAtu"));
        atu->setValue(vb::Variant(row.thickness));
        form->findChild<QPushButton*>(QStringLiteral("cmd_Atu"))->click();
        QApplication::processEvents();
        EXPECT_TRUE(prompter.questions().empty());
        EXPECT_EQ(stored(3, "測定位置1, 設計値2, 設計値5"), "No.1|9.85|0.15");
        EXPECT_EQ(stored(5, "測定位置1, 設計値2, 設計値5"), row.layer5);
        EXPECT_EQ(grid(0).cellText(8, 4).toStdString(), row.shown);
        EXPECT_EQ(grid(1).cellText(5, 1), QStringLiteral("No.1"));
        enterCell(grid(0), 9, 4, QString::fromLatin1(row.measured));
        EXPECT_EQ(fore(10, 4), 255);
        reopen(5);
        EXPECT_EQ(grid(0).cellText(9, 4).toStdString(), row.measured);
        EXPECT_EQ(stored(5, "差2"), "-0.031");
    }
}

// A page holding fewer body rows than the grid shows (a file that lost some)
// leaves grid rows without keys: the transfer and the close pass over them
// without a word, and a value typed into one is told as not kept at once.
TEST_F(A390Form, RowsWithoutKeysArePassedOverAndRefuseTyping)
{
    exec("UPDATE T路床工_BODY SET 測定位置1 = '1', 設計値2 = 10 WHERE 様式枝番号 = 1");
    exec("DELETE FROM T路床工_BODY WHERE 様式枝番号 = 3 AND カウンタ > 8");
    ASSERT_EQ(openPage(39, 1, 3), 0);
    EXPECT_EQ(grid(0).cellText(1, 11), QStringLiteral("39"));
    EXPECT_TRUE(grid(0).cellText(1, 12).isEmpty());
    form->findChild<input::NumberBox*>(QStringLiteral("numAtu"))->setValue(vb::Variant(0.05));
    form->findChild<QPushButton*>(QStringLiteral("cmd_Atu"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(prompter.questions().empty()) << prompter.questions()[0].text;
    EXPECT_EQ(stored(3, "設計値2"), "9.95");

    enterCell(grid(0), 6, 13, QStringLiteral("1.000"));
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text.find("更新に失敗しました"), 0u);
    prompter.clear();
    form->Form_Unload();
    EXPECT_TRUE(prompter.questions().empty()) << "the close passes over the rows without keys";
    EXPECT_EQ(rows("SELECT count(*) FROM T路床工_BODY WHERE 様式枝番号 = 3"), "8");
}

// A failing statement anywhere in the transfer leaves every layer as it was.
TEST_F(A390Form, FailingTransferStepLeavesAllLayers)
{
    exec("UPDATE T路床工_BODY SET 測定位置1 = '1', 設計値2 = 10 WHERE 様式枝番号 = 1");
    ASSERT_EQ(openPage(39, 1, 5), 0);
    const std::string before = rows("SELECT * FROM T路床工_BODY ORDER BY 1, 2, 3, 4");
    auto* button = form->findChild<QPushButton*>(QStringLiteral("cmd_Atu"));
    int failures = 0;
    for (int n = 1; n <= 30; ++n) {
        prompter.clear();
        Mod_DBIO::gAdoCon->failStatement(n);
        button->click();
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0) << n;
        if (prompter.questions().empty())
            break;
        ++failures;
        EXPECT_EQ(rows("SELECT * FROM T路床工_BODY ORDER BY 1, 2, 3, 4"), before) << n;
    }
    EXPECT_GE(failures, 12) << "the grid's rows and each layer's statements";
}

namespace {
// A main window the transfer turns off and on.
struct WatchedMainForm : Mod_Main::IMainForm
{
    QWidget widget;
    QWidget* window() override { return &widget; }
    void gsRefreshForm() override {}
};

// Notes, with each message, whether the main window took input.
class WatchingPrompter : public forms::ScriptedPrompter
{
public:
    explicit WatchingPrompter(QWidget& main) : m_main(main) {}
    int message(const forms::MessageRequest& request) override
    {
        mainEnabled.push_back(m_main.isEnabled());
        busy.push_back(QApplication::overrideCursor() != nullptr);
        return ScriptedPrompter::message(request);
    }
    std::vector<bool> mainEnabled;
    std::vector<bool> busy;

private:
    QWidget& m_main;
};
} // namespace

// A failing grid row is the form's failed update, told under the program's
// title while the main window still takes input; a failing statement of the
// layers is told under "DBエラー" while the main window is off for the
// transfer (it once stayed on, and every failure was under "DBエラー"), the
// first under the ordinary pointer, the second under the hourglass. The
// main window takes input again after either.
TEST_F(A390Form, TransferTellsWhichWriteFailedAndHoldsTheMainWindowMeanwhile)
{
    exec("UPDATE T路床工_BODY SET 測定位置1 = '1', 設計値2 = 10 WHERE 様式枝番号 = 1");
    WatchedMainForm main;
    Mod_Main::gMainForm = &main;
    WatchingPrompter watching(main.widget);
    forms::setPrompter(&watching);
    struct Restore
    {
        forms::ScriptedPrompter& prompter;
        ~Restore()
        {
            forms::setPrompter(&prompter);
            Mod_Main::gMainForm = nullptr;
        }
    } restore{prompter};
    ASSERT_EQ(openPage(39, 1, 5), 0);
    auto* button = form->findChild<QPushButton*>(QStringLiteral("cmd_Atu"));
    std::vector<std::string> titles;
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        watching.clear();
        watching.mainEnabled.clear();
        watching.busy.clear();
        Mod_DBIO::gAdoCon->failStatement(n);
        button->click();
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_TRUE(main.widget.isEnabled()) << "the main window takes input again";
        if (watching.questions().empty())
            break;
        // The failed read of a layer's number says so first, on its own.
        const auto& told = watching.questions().back();
        EXPECT_EQ(told.text.find("更新に失敗しました"), 0u) << told.text;
        EXPECT_EQ(told.style & 0x70, forms::vbExclamation);
        titles.push_back(told.title);
        EXPECT_EQ(watching.mainEnabled.back(), told.title != "DBエラー") << told.title;
        // The hourglass comes only once the grid is saved.
        EXPECT_EQ(watching.busy.back(), told.title == "DBエラー") << told.title;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The grid's rows first, each under the program's title, then the layers'.
    const auto firstLayer = std::find(titles.begin(), titles.end(), "DBエラー");
    EXPECT_GE(firstLayer - titles.begin(), 12) << "the grid's twelve rows";
    for (auto t = titles.begin(); t != firstLayer; ++t)
        EXPECT_EQ(*t, forms::applicationTitle());
    ASSERT_NE(firstLayer, titles.end()) << "a layer's statement failed";
    for (auto t = firstLayer; t != titles.end(); ++t)
        EXPECT_EQ(*t, "DBエラー");
}

// The two grids are one row of the page for Enter and the arrows: a
// position goes on in the items of its body row, the items' last open cell
// in the next body row's position; the moves stop at the grids' ends.
TEST_F(A390Form, KeysWalkAPageRowAcrossBothGrids)
{
    const long savedMode = Mod_Main::gEnterMode;
    constexpr long End = -1; // the last open items column of the row
    const struct
    {
        const char* name;
        long eda, mode;
        int grid;
        long col, row;
        Qt::Key key;
        int toGrid;
        long toCol, toRow;
    } cases[] = {
        {"items' row end goes on at the next position", 1, 5, 0, End, 4, Qt::Key_Return, 1, 5, 2},
        {"items' last row end stops", 1, 5, 0, End, 15, Qt::Key_Return, 0, End, 15},
        {"position's last cell goes on in its items", 1, 5, 1, 6, 1, Qt::Key_Return, 0, 5, 4},
        {"Right past the position goes on in its items", 1, 5, 1, 6, 3, Qt::Key_Right, 0, 5, 6},
        {"Left before the items goes back to the position", 1, 5, 0, 5, 6, Qt::Key_Left, 1, 6, 3},
        {"Left before the position stops", 1, 5, 1, 5, 3, Qt::Key_Left, 1, 5, 3},
        {"Right past the items stops", 1, 5, 0, End, 4, Qt::Key_Right, 0, End, 4},
        {"Up over the headings stops", 1, 5, 0, 5, 4, Qt::Key_Up, 0, 5, 4},
        {"Enter down: the items' next column at its top", 1, 2, 0, 5, 15, Qt::Key_Return, 0, 6, 4},
        {"Enter down: past the positions into the items", 1, 2, 1, 6, 12, Qt::Key_Return, 0, 5, 4},
        {"Enter staying keeps the cell", 1, 0, 0, 5, 4, Qt::Key_Return, 0, 5, 4},
        {"later layer: locked positions pass to the next items row", 5, 5, 0, End, 4,
         Qt::Key_Return, 0, 5, 5},
    };
    for (const auto& c : cases) {
        Mod_Main::gEnterMode = c.mode;
        ASSERT_EQ(openPage(39, 1, c.eda), 0) << c.name;
        form->show();
        long end = 0;
        for (long col = grid(0).MaxCols(); !end && col >= 5; --col)
            if (!locked(0, col, 4) && !grid(0).isColHidden(col))
                end = col;
        grid::Spread& from = grid(c.grid);
        from.setFocus();
        from.SetActiveCell(c.col == End ? end : c.col, c.row);
        QApplication::processEvents();
        press(from, c.key);
        QApplication::processEvents();
        grid::Spread& to = grid(c.toGrid);
        EXPECT_TRUE(to.view()->hasFocus() || to.hasFocus()) << c.name;
        EXPECT_EQ(to.ActiveCol(), c.toCol == End ? end : c.toCol) << c.name;
        EXPECT_EQ(to.ActiveRow(), c.toRow) << c.name;
        form->Form_Unload();
        form.reset();
    }
    Mod_Main::gEnterMode = savedMode;
}

// Enter goes on through the head as the layer allows: measurer, category,
// thickness (a later layer below the sixth), its button; FH goes to the
// positions on a first or sixth layer, else to the items' first cell. Each
// head control clears the limits a grid left in the status bar.
TEST_F(A390Form, EnterWalksTheHeadIntoTheGridsOfTheLayer)
{
    exec("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, 工事番号, 様式番号, "
         "様式枝番号, ページ番号) VALUES (39, 1, 1, 1, 39, 6, 1)");
    ASSERT_EQ(modA390::gfCreateSheet(39, 1, 6), 0);
    std::map<int, std::string> panel;
    Mod_Common::setStatusPanels([&](int p, const std::string& t) { panel[p] = t; });
    // The named control or a part of it (a grid's view) has the focus.
    const auto hasFocus = [&](const char* name) {
        QWidget* now = QApplication::focusWidget();
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        return now && w && (now == w || w->isAncestorOf(now));
    };
    const auto enterOn = [&](const char* name) {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        w->setFocus();
        QApplication::processEvents();
        QWidget* target = w->focusProxy() ? w->focusProxy() : w;
        pressOn(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key_Return);
        QApplication::processEvents();
    };
    const struct
    {
        long eda;
        const char* from;
        const char* to;
    } cases[] = {
        {3, "dbcSokutei", "dbcSyubetu"}, {3, "dbcSyubetu", "numAtu"}, {3, "numAtu", "cmd_Atu"},
        {3, "numFH", "sprBody_0"},       {1, "dbcSyubetu", "numFH"},  {1, "numFH", "sprBody_1"},
        {6, "dbcSyubetu", "numFH"},      {6, "numFH", "sprBody_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.eda) + " " + c.from);
        ASSERT_EQ(openPage(39, 1, c.eda), 0);
        form->show();
        form->activateWindow();
        QApplication::processEvents();
        // A grid's limits stand in the status bar when the head is entered.
        grid(0).SetActiveCell(8, 4);
        grid(0).setFocus();
        QApplication::processEvents();
        ASSERT_FALSE(panel[1].empty()) << "the grid shows its column's limits";
        form->findChild<QWidget*>(QString::fromLatin1(c.from))->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(panel[1].empty() && panel[2].empty() && panel[3].empty())
            << "limits left: " << panel[1] << panel[2];
        enterOn(c.from);
        EXPECT_TRUE(hasFocus(c.to)) << "focus on "
                                    << (QApplication::focusWidget()
                                            ? QApplication::focusWidget()->objectName().toStdString()
                                            : std::string("nothing"));
        if (QString::fromLatin1(c.to) == QStringLiteral("sprBody_0")) {
            EXPECT_EQ(grid(0).ActiveCol(), 5);
            EXPECT_EQ(grid(0).ActiveRow(), 4);
            EXPECT_EQ(panel[1], "単位：" + std::string("㎜")) << "the first item's limits";
        }
        if (QString::fromLatin1(c.to) == QStringLiteral("cmd_Atu"))
            EXPECT_TRUE(panel[1].empty());
        form->Form_Unload();
        form.reset();
    }
    Mod_Common::setStatusPanels(nullptr);
}

// In a work area narrower than the form, the grid the focus or the keys go
// to brings its active cell into view: the items lie right of the sketch
// and the positions, the positions back left of the items.
TEST_F(A390Form, WorkAreaFollowsTheActiveCellAcrossBothGrids)
{
    ASSERT_EQ(openPage(39, 1, 1), 0);
    QScrollBar hsb(Qt::Horizontal), vsb(Qt::Vertical);
    Mod_Scroll::setScrollBars(&hsb, &vsb);
    constexpr long Client = 6000; // twips of the form's width in view
    Mod_Scroll::gsSetScrollClient(Client, form->height() * 15);
    Mod_Scroll::gsSetScrollForm(form->width() * 15, form->height() * 15);
    Mod_Scroll::gsShowScrollBars();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const auto inView = [&](grid::Spread& g) {
        long x = 0, y = 0, w = 0, h = 0;
        if (!g.GetCellPos(g.ActiveCol(), g.ActiveRow(), x, y, w, h))
            return false;
        const long left = g.mapTo(form.get(), QPoint(0, 0)).x() * 15 + x;
        return left >= hsb.value() && left + w <= hsb.value() + Client;
    };
    grid(0).SetActiveCell(5, 6);
    grid(0).setFocus();
    QApplication::processEvents();
    EXPECT_GT(hsb.value(), 0);
    EXPECT_TRUE(inView(grid(0))) << "work area at " << hsb.value();
    press(grid(0), Qt::Key_Left);
    QApplication::processEvents();
    ASSERT_TRUE(grid(1).view()->hasFocus() || grid(1).hasFocus());
    ASSERT_EQ(grid(1).ActiveCol(), 6);
    EXPECT_TRUE(inView(grid(1))) << "work area at " << hsb.value();
    press(grid(1), Qt::Key_Right);
    QApplication::processEvents();
    ASSERT_TRUE(grid(0).view()->hasFocus() || grid(0).hasFocus());
    ASSERT_EQ(grid(0).ActiveCol(), 5);
    EXPECT_TRUE(inView(grid(0))) << "work area at " << hsb.value();
    Mod_Scroll::setScrollBars(nullptr, nullptr);
}

} // namespace
