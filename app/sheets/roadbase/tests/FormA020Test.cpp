// The A020 entry form driven as a user drives it: keys into the grids,
// offscreen, checked against what the form shows and what the data file
// holds.

#include "sheets/family/testing/ReportSupport.h"
#include "sheets/family/testing/GridClicks.h"
#include "sheets/family/testing/GridKeys.h"
#include "core/Mod_CommonForms.h"
#include "core/Mod_Main.h"
#include "chart/Chart.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "sheets/roadbase/A020/frmA020.h"
#include "sheets/roadbase/A020/modA020.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>

#include <map>

using namespace sheettest;

namespace {

// Gives each test a created page 1 under 管理番号 60. Grid 0 holds the stations, 1 the left cross
// section, 2 the centre line and 3 the right cross section; a column is a station. In grids 1 and
// 3 the rows are planned height, measured height, width, slope and difference. Grid 2 has planned
// height, measured height and difference. Heights are in metres, while limits and chart values are
// in centimetres.
class A020Form : public FormData<frmA020>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        // Catches the status bar texts in panel, keyed by panel number, so tests can read them
        // without a main window.
        Mod_Common::setStatusPanels([this](int p, const std::string& t) { panel[p] = t; });
        treeRow(60, 2, 1);
        ASSERT_EQ(modA020::gfCreateSheet(60, 1, 0), 0);
    }
    void TearDown() override
    {
        FormData::TearDown();
        // The callback holds this, so it has to go before the fixture does. It is removed after
        // the base TearDown, so a text sent during that still finds a live map.
        Mod_Common::setStatusPanels(nullptr);
    }
    long open() { return openPage(60, 1); }
    // Usable only while the form is open, since the result of findChild is not checked; i runs
    // from 0 to 3.
    grid::Spread& grid(int i)
    {
        return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
    }
    chart::Chart& chart(int i)
    {
        return *form->findChild<chart::Chart*>(QStringLiteral("chDiff_%1").arg(i));
    }
    // Types into cell (station, row) of grid i and ends the edit with Enter.
    void enter(int i, long station, long row, const QString& text)
    {
        grid::Spread& g = grid(i);
        g.setFocus();
        g.SetActiveCell(station, row);
        typeKeys(g, text);
        press(g, Qt::Key_Return);
        QApplication::processEvents();
    }
    // カウンタ equals the grid's column, so station 5 is the body row with カウンタ 5. An empty value
    // reads as "" and numbers lose their trailing zeros: a cell showing 9.940 is stored as 9.94.
    std::string stored(const std::string& column, int station)
    {
        return rows(
            "SELECT " + column +
            " FROM T路盤工_砂利_BODY WHERE 管理番号 = 60 AND ページ番号 = 1 AND カウンタ = " +
            std::to_string(station));
    }
    // Fills station 7 directly in the table, so it has to run before open() for the form to load
    // it. The differences agree with the heights, for example 10.02 - 10 = 0.02, and all three lie
    // within the limits of 5 cm.
    void station7HoldsDifferences()
    {
        exec("UPDATE T路盤工_砂利_BODY SET 測点 = 'No.7', 左横断計画高 = 10, 左横断実測高 = 10.02, "
             "左横断差 = 0.02, 縦断計画高 = 10, 縦断実測高 = 10.01, 縦断差 = 0.01, 右横断計画高 = "
             "10, 右横断実測高 = 9.99, 右横断差 = -0.01 WHERE 管理番号 = 60 AND カウンタ = 7");
    }
    // ForeColor answers for the cell chosen by setCol and setRow, so both have to be set first.
    long fore(int i, long col, long row)
    {
        grid(i).setCol(col);
        grid(i).setRow(row);
        return grid(i).ForeColor();
    }
    std::map<int, std::string> panel;
};

TEST_F(A020Form, ExampleStationComputesPlannedHeightDifferenceAndChart)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("1"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblFoodNm"))->text(),
              QStringLiteral("株式会社ソノハ建設"));
    // The planned height of the side is the centre height plus width times slope in percent: 10.0
    // + 3.0 * -2.0 / 100 = 9.94. It appears once all three are in, whichever grid they were typed
    // into.
    enter(2, 5, 1, QStringLiteral("10.0"));
    enter(1, 5, 3, QStringLiteral("3.0"));
    enter(1, 5, 4, QStringLiteral("-2.0"));
    EXPECT_EQ(grid(1).cellText(5, 1), QStringLiteral("9.940"));
    EXPECT_EQ(stored("左横断計画高", 5), "9.94");
    EXPECT_EQ(stored("左横断巾", 5), "3");
    EXPECT_EQ(stored("左横断設計_", 5), "-2");

    // A measured height 1 cm over the upper limit (+5 cm) is red...
    enter(1, 5, 2, QStringLiteral("10.0"));
    EXPECT_EQ(stored("左横断差", 5), "0.06");
    EXPECT_EQ(fore(1, 5, 2), 255);
    EXPECT_DOUBLE_EQ(chart(1).value(5, 1).value(), 6.0);
    EXPECT_DOUBLE_EQ(chart(1).value(5, 2).value(), 5.0);
    EXPECT_DOUBLE_EQ(chart(1).value(5, 4).value(), -5.0);
    // ...and black once corrected.
    enter(1, 5, 2, QStringLiteral("9.95"));
    EXPECT_EQ(stored("左横断差", 5), "0.01");
    EXPECT_EQ(fore(1, 5, 2), 0);
    EXPECT_DOUBLE_EQ(chart(1).value(5, 1).value(), 1.0);
    // Saves a picture of the filled form when the variable names a folder. Unset or empty skips
    // this, and the result of the save is not checked, so it cannot fail the test.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA020.png"));

    // Closing and reopening shows what was typed.
    form->Form_Unload();
    form.reset();
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(grid(1).cellText(5, 1), QStringLiteral("9.940"));
    EXPECT_EQ(grid(1).cellText(5, 2), QStringLiteral("9.950"));
    EXPECT_EQ(grid(2).cellText(5, 1), QStringLiteral("10.000"));
    EXPECT_DOUBLE_EQ(chart(1).value(5, 1).value(), 1.0);
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(A020Form, CentreLineRecomputesBothSidesAndZeroClearsThem)
{
    ASSERT_EQ(open(), 0);
    enter(1, 3, 3, QStringLiteral("3"));
    enter(1, 3, 4, QStringLiteral("2"));
    enter(3, 3, 3, QStringLiteral("4"));
    enter(3, 3, 4, QStringLiteral("-1.5"));
    enter(3, 3, 2, QStringLiteral("5"));
    // The centre height comes last, so this one entry has to fill both sides. Left is 5 + 3 * 2 /
    // 100 = 5.06 and right is 5 + 4 * -1.5 / 100 = 4.94. The right side's measured 5 is then 0.06
    // m above plan, over the limit of 5 cm.
    enter(2, 3, 1, QStringLiteral("5.0"));
    EXPECT_EQ(stored("左横断計画高", 3), "5.06");
    EXPECT_EQ(stored("右横断計画高", 3), "4.94");
    EXPECT_EQ(stored("右横断差", 3), "0.06");
    EXPECT_EQ(fore(3, 3, 2), 255);
    // Zero counts as no centre height. Otherwise the left side would get 0.06 from its width and
    // slope alone, and the right side a difference against a height nobody planned.
    enter(2, 3, 1, QStringLiteral("0"));
    EXPECT_EQ(grid(1).cellText(3, 1), QString());
    EXPECT_EQ(stored("左横断計画高", 3), "");
    EXPECT_EQ(stored("右横断差", 3), "") << "the difference goes with the planned height";
}

TEST_F(A020Form, ARefusedPlannedHeightStopsTheStationsDifferences)
{
    ASSERT_EQ(open(), 0);
    // Width and slope go in first, so that the centre height typed later makes the form write a
    // left planned height of 10.06, the write that is to be refused. The measured centre height is
    // there so that a difference of 0.01 would otherwise be due.
    enter(1, 3, 3, QStringLiteral("3"));
    enter(1, 3, 4, QStringLiteral("2"));
    enter(2, 3, 2, QStringLiteral("10.01"));
    // The data file refuses the left planned height from now on.
    sqlite3_exec(Mod_DBIO::gAdoCon->handle(),
                 "CREATE TEMP TRIGGER refuse BEFORE UPDATE OF 左横断計画高 ON T路盤工_砂利_BODY "
                 "WHEN NEW.左横断計画高 IS NOT OLD.左横断計画高 BEGIN SELECT RAISE(ABORT, 'full'); END",
                 nullptr, nullptr, nullptr);
    enter(2, 3, 1, QStringLiteral("10.0"));
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_NE(prompter.questions().back().text.find("更新に失敗しました"), std::string::npos);
    EXPECT_EQ(stored("左横断計画高", 3), "");
    EXPECT_EQ(stored("縦断計画高", 3), "10") << "the typed value itself is written";
    EXPECT_EQ(stored("縦断差", 3), "") << "no difference is worked out after the refused write";
    EXPECT_EQ(grid(2).cellText(3, 3), QString());
}

TEST_F(A020Form, LoadingWritesNothing)
{
    exec("UPDATE T路盤工_砂利_BODY SET 測点 = 'No.2', 縦断計画高 = 10, 縦断実測高 = 10.1, 縦断差 = "
         "0.1 "
         "WHERE カウンタ = 2");
    sqlite3* db = Mod_DBIO::gAdoCon->handle();
    // Taken after the UPDATE above, because sqlite3_total_changes counts every row changed since
    // the connection was opened.
    const int before = sqlite3_total_changes(db);
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(sqlite3_total_changes(db), before);
    EXPECT_EQ(grid(0).cellText(2, 1), QStringLiteral("No.2"));
    // 10.1 against 10 is 10 cm, over the limit of 5 cm, so the mark has to appear without any
    // typing.
    EXPECT_EQ(fore(2, 2, 2), 255) << "loaded values are judged";
}

TEST_F(A020Form, StationRowRefusesSignAndPointAndStoresTheNoPrefix)
{
    ASSERT_EQ(open(), 0);
    // A point starts a fraction a station refuses whole (「1.2」 was stored
    // as No.12); the sign is refused at its key.
    enter(0, 4, 1, QStringLiteral("-12"));
    EXPECT_EQ(grid(0).cellText(4, 1), QStringLiteral("No.12"));
    EXPECT_EQ(stored("測点", 4), "No.12");
}

TEST_F(A020Form, UpAndDownCrossTheGridsButNotTheEdges)
{
    ASSERT_EQ(open(), 0);
    grid::Spread& g0 = grid(0);
    g0.setFocus();
    g0.SetActiveCell(7, 1);
    // There is no grid above the stations, so Up in the top row must leave the cursor where it is.
    press(g0, Qt::Key_Up);
    EXPECT_EQ(g0.ActiveRow(), 1);
    EXPECT_EQ(g0.ActiveCol(), 7);
    // Grid 0 has two rows: the first Down goes to row 2, the second leaves the grid for row 1 of
    // grid 1, at the same station.
    press(g0, Qt::Key_Down);
    press(g0, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(grid(1).ActiveCol(), 7);
    EXPECT_EQ(grid(1).ActiveRow(), 1);
    EXPECT_TRUE(grid(1).hasFocus() || grid(1).isAncestorOf(QApplication::focusWidget()));
    grid::Spread& g3 = grid(3);
    g3.setFocus();
    g3.SetActiveCell(7, 4);
    press(g3, Qt::Key_Down);
    EXPECT_EQ(g3.ActiveRow(), 4) << "the difference row below is not reached";
    press(g3, Qt::Key_Up);
    EXPECT_EQ(g3.ActiveRow(), 3);
    g3.SetActiveCell(7, 1);
    // Grid 2 has its difference in row 3, so coming from below the cursor lands on the measured
    // height in row 2.
    press(g3, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(grid(2).ActiveRow(), 2) << "to the last shown row of the grid above";
}

// Where the cursor lands after a value is typed and the edit is ended, as a
// user does it, in every grid and Enter mode, with station 7 already holding
// differences (whose red marks the form re-judges on every change).
TEST_F(A020Form, TypedValueThenEnterTabOrArrowMovesAsTheModeSays)
{
    station7HoldsDifferences();
    ASSERT_EQ(open(), 0);
    struct Case
    {
        const char* name;
        int grid;
        long station, row;
        const char* text;
        long mode;
        Qt::Key end;
        int toGrid;
        long toStation, toRow;
    };
    // Mode 0 stays, 2 goes down and 5 goes right to the next station. Down from the last input row
    // goes to row 1 of the next station in the same grid: (3, 4) in grid 1 leads to (4, 1). The
    // arrow keys instead keep the station and cross into the neighbouring grid, whatever the mode.
    const Case cases[] = {
        {"station, stay", 0, 3, 1, "3", 0, Qt::Key_Return, 0, 3, 1},
        {"station, down", 0, 3, 1, "3", 2, Qt::Key_Return, 0, 3, 2},
        {"station, right", 0, 3, 1, "3", 5, Qt::Key_Return, 0, 4, 1},
        {"distance, right", 0, 3, 2, "12.5", 5, Qt::Key_Return, 0, 4, 2},
        {"left planned, down", 1, 3, 1, "10.1", 2, Qt::Key_Return, 1, 3, 2},
        {"left slope, down past the difference row", 1, 3, 4, "2", 2, Qt::Key_Return, 1, 4, 1},
        {"left measured, right", 1, 3, 2, "10.2", 5, Qt::Key_Return, 1, 4, 2},
        {"centre planned, stay", 2, 3, 1, "10", 0, Qt::Key_Return, 2, 3, 1},
        {"centre measured, stay", 2, 3, 2, "1", 0, Qt::Key_Return, 2, 3, 2},
        {"centre measured, down", 2, 3, 2, "1", 2, Qt::Key_Return, 2, 4, 1},
        {"centre measured, right", 2, 3, 2, "1", 5, Qt::Key_Return, 2, 4, 2},
        {"right measured, right", 3, 3, 2, "9.9", 5, Qt::Key_Return, 3, 4, 2},
        {"right width, down", 3, 3, 3, "3", 2, Qt::Key_Return, 3, 3, 4},
        {"centre measured, Tab", 2, 3, 2, "1", 5, Qt::Key_Tab, 2, 4, 2},
        {"centre planned, Down", 2, 3, 1, "1", 5, Qt::Key_Down, 2, 3, 2},
        {"centre measured, Down to the next grid", 2, 3, 2, "1", 5, Qt::Key_Down, 3, 3, 1},
        {"centre planned, Up to the grid above", 2, 3, 1, "1", 5, Qt::Key_Up, 1, 3, 4},
    };
    QStringList strayFocus;
    // All four grids count as inside, because some cases move from one grid to another. A focus
    // that goes to no widget at all is noted as "nothing".
    const auto watch = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
        bool inGrid = false;
        for (int i = 0; i < 4; ++i)
            inGrid = inGrid || grid(i).isAncestorOf(now);
        if (!inGrid)
            strayFocus << (now ? now->objectName() : QStringLiteral("nothing"));
    });
    // Counted before the first case, so that a name written by any of the moves shows up as a
    // difference at the end.
    const std::string history = rows("SELECT COUNT(*) FROM MT職員");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mod_Main::gEnterMode = c.mode;
        grid::Spread& g = grid(c.grid);
        g.setFocus();
        g.SetActiveCell(c.station, c.row);
        QApplication::processEvents();
        // Focus changes caused by going to the start cell are not part of the case.
        strayFocus.clear();
        typeKeys(g, QString::fromLatin1(c.text));
        ASSERT_TRUE(g.EditMode());
        press(g, c.end);
        QApplication::processEvents();
        EXPECT_FALSE(g.EditMode());
        EXPECT_FALSE(g.cellText(c.station, c.row).isEmpty()) << "the value was kept";
        grid::Spread& to = grid(c.toGrid);
        EXPECT_TRUE(to.isAncestorOf(QApplication::focusWidget()))
            << "focus in grid " << c.toGrid;
        EXPECT_EQ(to.ActiveCol(), c.toStation);
        EXPECT_EQ(to.ActiveRow(), c.toRow);
        EXPECT_TRUE(strayFocus.isEmpty()) << strayFocus.join(' ').toStdString();
    }
    // gEnterMode is global, so it is put back for the tests that run after this one.
    Mod_Main::gEnterMode = 5;
    QObject::disconnect(watch);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MT職員"), history)
        << "the measurer's history is written only when the measurer is left";
}

// The editor of a number cell has the input method off, as the form sets it
// for the grids.
TEST_F(A020Form, NumberEditorsHaveTheInputMethodOff)
{
    ASSERT_EQ(open(), 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        grid::Spread& g = grid(i);
        g.setFocus();
        g.SetActiveCell(2, 1);
        QApplication::processEvents();
        typeKeys(g, QStringLiteral("1"));
        ASSERT_TRUE(g.EditMode());
        EXPECT_FALSE(g.editorWidget()->testAttribute(Qt::WA_InputMethodEnabled));
        // Ends the edit in this grid before the next one takes the focus.
        press(g, Qt::Key_Escape);
    }
}

// The widest values the cells take are shown whole at the form's font.
TEST_F(A020Form, WidestValuesAreShownWhole)
{
    ASSERT_EQ(open(), 0);
    const struct
    {
        int grid;
        long row;
        const char* typed;
        const char* shown;
    } cases[] = {
        {0, 1, "1234", "No.1234"},         {1, 1, "-1234.567", "-1234.567"},
        {1, 2, "1234.567", "1234.567"},    {2, 2, "-1234.567", "-1234.567"},
        {3, 4, "-1234.567", "-1234.567"},  {2, 1, "100.5", "100.500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        enter(c.grid, 9, c.row, QString::fromLatin1(c.typed));
        grid::Spread& g = grid(c.grid);
        ASSERT_EQ(g.cellText(9, c.row), QString::fromLatin1(c.shown));
        QTableView* view = g.view();
        // Qt's styles keep this margin on both sides of an item's text, so the room for the text
        // is the column width less twice the margin. Station 9 is view column 8, as the view
        // counts from 0.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int room = view->columnWidth(8) - 2 * margin;
        const QFontMetrics fm(view->font());
        EXPECT_LE(fm.horizontalAdvance(g.cellText(9, c.row)), room);
        // Asks the question as the view does when it paints: a text that fits comes back from
        // elidedText unchanged.
        EXPECT_EQ(fm.elidedText(g.cellText(9, c.row), Qt::ElideRight, room),
                  g.cellText(9, c.row));
    }
}

TEST_F(A020Form, DeleteClearsTheBlockAndItsDependentCells)
{
    ASSERT_EQ(open(), 0);
    // 10.06 - 10 = 0.06 m is over the limit, so the station has a difference, a red mark and a
    // chart value before the delete.
    enter(2, 6, 1, QStringLiteral("10"));
    enter(2, 6, 2, QStringLiteral("10.06"));
    EXPECT_EQ(stored("縦断差", 6), "0.06");
    EXPECT_EQ(fore(2, 6, 2), 255);
    grid::Spread& g = grid(2);
    g.setFocus();
    g.SetActiveCell(6, 2);
    press(g, Qt::Key_Delete);
    EXPECT_EQ(g.cellText(6, 2), QString());
    EXPECT_EQ(stored("縦断実測高", 6), "");
    EXPECT_EQ(stored("縦断差", 6), "");
    EXPECT_EQ(fore(2, 6, 2), 255) << "an empty cell keeps its colour";
    EXPECT_FALSE(chart(2).value(6, 1).has_value()) << "the chart row is back to its reset state";
}

// The status bar tells the unit and the limits of the grid the cursor is in,
// whether the grid is clicked or reached by the keys, and nothing for the
// stations or once the grid is left.
TEST_F(A020Form, TheStatusBarShowsTheLimitsOfTheGridUnderTheCursor)
{
    // The centre line's limits differ from the sides', so each grid is
    // seen to show its own record.
    exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 上限, 下限, 単位番号, 開始日付) "
         "VALUES (1, 2, '縦断', 3, -4, 2, '2020/04/01')");
    ASSERT_EQ(open(), 0);
    const struct
    {
        int grid;
        const char* unit;
        const char* upper;
        const char* lower;
    } cases[] = {
        {0, "", "", ""},
        {1, "単位：㎝", "上限 = 5", "下限 = -5"},
        {2, "単位：㎝", "上限 = 3", "下限 = -4"},
        {3, "単位：㎝", "上限 = 5", "下限 = -5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        // Reading a missing key of the map gives "", which would look like a cleared panel. With
        // "x" in place, grid 0 passes only if the form really sends empty texts.
        panel = {{1, "x"}, {2, "x"}, {3, "x"}};
        clickCell(grid(c.grid), 8, 2);
        EXPECT_EQ(grid(c.grid).ActiveCol(), 8);
        EXPECT_EQ(panel[1], c.unit);
        EXPECT_EQ(panel[2], c.upper);
        EXPECT_EQ(panel[3], c.lower);
    }
    // Down from the centre line's measured height into the right cross
    // section, and Up from its top row back into the centre line.
    panel.clear();
    grid::Spread& g2 = grid(2);
    g2.setFocus();
    g2.SetActiveCell(8, 2);
    press(g2, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(grid(3).isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(panel[2], "上限 = 5");
    press(grid(3), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_TRUE(grid(2).isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(panel[2], "上限 = 3");
    // Leaving the grids for the measurer clears the bar.
    form->findChild<input::DataCombo*>(QStringLiteral("dbcSokutei"))->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(panel[1], "");
    EXPECT_EQ(panel[2], "");
    EXPECT_EQ(panel[3], "");
}

TEST_F(A020Form, MeasurerIsStoredAndRemembered)
{
    ASSERT_EQ(open(), 0);
    auto* combo = form->findChild<input::DataCombo*>(QStringLiteral("dbcSokutei"));
    ASSERT_TRUE(combo);
    combo->setFocus();
    for (QChar ch : QStringLiteral("山田太郎")) {
        // These characters have no key code of their own, so the code is 0 and the text carries
        // the input. It goes to the combo's line edit, the widget that takes the typing.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(combo->lineEdit(), &key);
    }
    QApplication::processEvents();
    // The name is entered in the history when the measurer loses the focus, so the test leaves the
    // box before it unloads the form.
    grid(0).setFocus();
    QApplication::processEvents();
    form->Form_Unload();
    form.reset();
    EXPECT_EQ(rows("SELECT 測定者 FROM T路盤工_砂利_HEAD WHERE 管理番号 = 60"), "山田太郎");
    EXPECT_EQ(rows("SELECT 項目名 FROM MT職員"), "山田太郎");
}

TEST_F(A020Form, LoadFailuresKeepTheFormClosed)
{
    {
        exec("DELETE FROM MT基準値 WHERE 様式番号 = 2 AND 項目 = '縦断'");
        EXPECT_EQ(open(), 1);
        EXPECT_TRUE(prompter.questions().empty())
            << "a missing tolerance has no message of the form";
        form.reset();
    }
    // Puts the tolerance back, so that the missing head is the one thing wrong in the next step.
    // Each step repairs the one before in this way.
    exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 上限, 下限, 単位番号, 開始日付) "
         "VALUES (1, 2, '縦断', 5, -5, 2, '2004/04/01')");
    exec("DELETE FROM T路盤工_砂利_HEAD");
    EXPECT_EQ(open(), 1);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.last()->title, "DBエラー");
    EXPECT_NE(prompter.last()->text.find("HEADデータ取得に失敗しました"), std::string::npos);
    EXPECT_FALSE(form->isVisible());
    form.reset();
    prompter.clear();
    // A head row with nothing but its number is enough for the form to get past the head, so the
    // single message that follows is about the body.
    exec("INSERT INTO T路盤工_砂利_HEAD (管理番号) VALUES (60)");
    exec("DELETE FROM T路盤工_砂利_BODY");
    EXPECT_EQ(open(), 1);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_NE(prompter.last()->text.find("明細データ取得に失敗しました"), std::string::npos);
}

} // namespace
