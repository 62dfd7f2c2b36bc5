// The A250 entry form driven as a user drives it: keys into the grids and a
// choice of tolerance, offscreen, checked against what the form shows and
// what the data file holds.

#include "sheets/family/testing/GridKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "ado/Connection.h"
#include "chart/Chart.h"
#include "report/PageRecorder.h"
#include "grid/Spread.h"
#include "sheets/sewer/A250/frmA250.h"
#include "sheets/sewer/A250/modA250.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QTableView>
#include "input/InputBoxes.h"
#include "core/Mod_CommonForms.h"

#include <map>

using namespace sheettest;

namespace {

// Drives the A250 form through key presses and combo choices and compares what the grids show,
// what the charts hold or draw, and what the tables store. Grid 0 holds manhole numbers, 1
// distances, 2 ground heights and 3 pipe bottoms; in 1 to 3, row 1 is the design value, row 2 the
// measured one and row 4 the difference. Combo 0 sets the ground tolerance, combo 1 that of the
// pipe bottom. Each test gets a new sheet 80 and calls open() itself, so it can change the stored
// rows before the form loads them.
class A250Form : public FormData<frmA250>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        treeRow(80, 25, 1);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its sheet.
        ASSERT_EQ(modA250::gfCreateSheet(80, 1, 0), 0);
    }
    long open() { return openPage(80, 1); }
    grid::Spread& grid(int i)
    {
        // Looks the grid up in the form now open, so it must not be used before open() or after
        // form.reset().
        return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
    }
    chart::Chart& chart(const char* name)
    {
        return *form->findChild<chart::Chart*>(QString::fromUtf8(name));
    }
    void enter(int i, long col, long row, const QString& text)
    {
        sheettest::enterCell(grid(i), col, row, text);
    }
    // Chooses item `index` of a tolerance combo as a user does.
    void choose(int k, int index)
    {
        auto* combo = form->findChild<QComboBox*>(QStringLiteral("cboBase_%1").arg(k));
        combo->setFocus();
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends for a user's choice, so it is
        // emitted by hand.
        emit combo->activated(index);
        QApplication::processEvents();
    }
    std::string body1(const std::string& column, int counter)
    {
        return rows("SELECT " + column +
                    " FROM T管渠_BODY1 WHERE 管理番号 = 80 AND ページ番号 = 1 AND カウンタ = " +
                    std::to_string(counter));
    }
    std::string body2(const std::string& column, int counter)
    {
        return rows("SELECT " + column +
                    " FROM T管渠_BODY2 WHERE 管理番号 = 80 AND ページ番号 = 1 AND カウンタ = " +
                    std::to_string(counter));
    }
    std::string head(const std::string& columns)
    {
        // The columns go into the statement as written, so a caller can pass an SQL expression
        // such as a joined pair of limits.
        return rows("SELECT " + columns + " FROM T管渠_HEAD WHERE 管理番号 = 80");
    }
    // What the chart draws, as a page records it (twips).
    static std::vector<report::DrawOp> drawn(chart::Chart& ch)
    {
        std::vector<report::DrawOp> ops;
        {
            // The page is measured in twips, 15 to a pixel, so a chart 400 pixels wide gets a page
            // 6000 wide. The inner block ends the painter before the recorder, and both before ops
            // is returned.
            report::PageRecorder device(ops, QRectF(0, 0, ch.width() * 15.0, ch.height() * 15.0), 15);
            QPainter p(&device);
            ch.render(p, QRectF(0, 0, ch.width(), ch.height()));
        }
        return ops;
    }
    long fore(int i, long col, long row)
    {
        // ForeColor answers for the cell picked by Col and Row. In these tests 0 marks a
        // difference within its limits and 255 one outside.
        grid(i).setCol(col);
        grid(i).setRow(row);
        return grid(i).ForeColor();
    }
};

TEST_F(A250Form, GroundDifferenceIsShownJudgedStoredAndCharted)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("cboBase_0"))->currentIndex(), -1);
    enter(2, 3, 1, QStringLiteral("12.340"));
    enter(2, 3, 2, QStringLiteral("12.361"));
    // 12.361 - 12.340 = 0.021 m, shown as +21 mm.
    EXPECT_EQ(grid(2).cellText(3, 4), QStringLiteral("+21mm"));
    EXPECT_EQ(fore(2, 3, 4), 255) << "no tolerance chosen yet";
    EXPECT_EQ(body1("地盤_差", 3), "21");
    EXPECT_EQ(body1("地盤_実測高", 3), "12.361");

    choose(0, 2); // 基準値 ±30
    // The file keeps the limits in cm and the chart takes them in mm: 3.0 here becomes 30 below.
    EXPECT_EQ(head("地盤上限 || '/' || 地盤下限"), "3.0/-3.0");
    EXPECT_EQ(fore(2, 3, 4), 0);
    EXPECT_EQ(chart("chZiban").value(3, 1), 21.0);
    EXPECT_EQ(chart("chZiban").value(3, 2), 30.0);
    EXPECT_EQ(chart("chZiban").value(3, 3), -30.0);
    EXPECT_EQ(chart("chZiban").value(2, 2), std::nullopt) << "limits only where a value is";

    choose(0, 0); // 基準値 なし
    // No tolerance is stored as ±999999999, not as NULL; the cast drops the decimals a real number
    // would print.
    EXPECT_EQ(head("CAST(地盤上限 AS INTEGER) || '/' || CAST(地盤下限 AS INTEGER)"),
              "999999999/-999999999");
    EXPECT_EQ(chart("chZiban").value(3, 2), std::nullopt);
    EXPECT_EQ(fore(2, 3, 4), 0);
    // Saves a picture of the form when the variable is set to a folder; no check depends on it.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA250.png"));
}

// The ground chart as drawn on the form: its markers stand on the points of
// the upper limit line (series 2), level with each other, not on the
// differences (series 1).
TEST_F(A250Form, ChartMarkersStandOnTheUpperLimitLine)
{
    ASSERT_EQ(open(), 0);
    enter(2, 3, 1, QStringLiteral("12.340"));
    enter(2, 3, 2, QStringLiteral("12.361")); // +21
    enter(2, 5, 1, QStringLiteral("12.340"));
    enter(2, 5, 2, QStringLiteral("12.330")); // -10
    choose(0, 2); // 基準値 ±30
    chart::Chart& ch = chart("chZiban");
    const std::vector<report::DrawOp> ops = drawn(ch);
    std::vector<const report::RectOp*> markers;
    for (const auto& op : ops)
        if (const auto* r = std::get_if<report::RectOp>(&op); r && r->ellipse)
            markers.push_back(r);
    // The markers went on the differences, at +21 and -10.
    ASSERT_EQ(markers.size(), 2u) << "one marker for each point of the upper limit";
    // With +21 and -10 entered, markers on the differences would stand at two heights; level
    // centres rule that out.
    EXPECT_NEAR(markers[0]->rect.center().y(), markers[1]->rect.center().y(), 0.5)
        << "both on the +30 line";
    EXPECT_LT(markers[0]->rect.center().x(), markers[1]->rect.center().x());
    EXPECT_EQ(markers[0]->fill, ch.series(2).color);
    EXPECT_FALSE(ch.series(1).marker.Visible);
}

// A chart of one point draws both limits as lines, the upper one (which
// carries the markers) as the lower: a level stroke across the point's
// column at each limit's height.
TEST_F(A250Form, OnePointDrawsBothLimitsAsLines)
{
    ASSERT_EQ(open(), 0);
    enter(2, 3, 1, QStringLiteral("12.340"));
    enter(2, 3, 2, QStringLiteral("12.361")); // +21
    choose(0, 2);                             // 基準値 ±30
    chart::Chart& ch = chart("chZiban");
    const std::vector<report::DrawOp> ops = drawn(ch);
    // The level red strokes, by height: their widths.
    std::map<int, double> strokes;
    // Keeps strokes in the limit colour that are level within 0.5 twip and longer than 1, and adds
    // up their lengths by rounded height, so a line drawn in several pieces still counts as one.
    const auto level = [&](QPointF a, QPointF b, const QColor& c) {
        if (c == ch.series(2).color && std::abs(a.y() - b.y()) < 0.5 && std::abs(a.x() - b.x()) > 1)
            strokes[int(std::lround(a.y()))] += std::abs(a.x() - b.x());
    };
    // A limit may be recorded as single lines or as a polygon, whose consecutive points are then
    // taken as strokes.
    for (const auto& op : ops) {
        if (const auto* l = std::get_if<report::LineOp>(&op))
            level(l->from, l->to, l->pen.color);
        else if (const auto* g = std::get_if<report::PolygonOp>(&op))
            for (qsizetype i = 1; i < g->points.size(); ++i)
                level(g->points[i - 1], g->points[i], g->pen.color);
    }
    ASSERT_EQ(strokes.size(), 2u) << "a line at +30 and one at -30";
    // One point's share of the chart's width in twips: 700 pixels give 10500 / 7 = 1500, so a line
    // must be longer than 750.
    const double column = ch.width() * 15.0 / 7;
    for (const auto& [y, width] : strokes)
        EXPECT_GT(width, column / 2) << "the line at " << y << " crosses its column";
}

// The status bar kept the limits of before a tolerance choice (上限 = 0 /
// 下限 = 0): the choice clears it, and the judged grid shows the new limits
// when the cursor comes back.
TEST_F(A250Form, AToleranceChoiceLeavesNoStaleLimitsInTheStatusBar)
{
    std::map<int, std::string> panels;
    Mod_Common::setStatusPanels([&](int p, const std::string& t) { panels[p] = t; });
    // restore is declared after panels and so is destroyed first, also when an ASSERT returns
    // early. The handler holds panels by reference and must be gone before the map is.
    struct Restore
    {
        ~Restore() { Mod_Common::setStatusPanels(nullptr); }
    } restore;
    ASSERT_EQ(open(), 0);
    const struct
    {
        int tolerance, grid;
    } rows[] = {{0, 2}, {1, 3}};
    // The second round still starts from a limit of 0, although the ground already has ±30: the
    // two tolerances are separate.
    for (const auto& r : rows) {
        grid(r.grid).setFocus();
        QApplication::processEvents();
        EXPECT_EQ(panels[2], "上限 = 0") << r.grid;
        choose(r.tolerance, 2); // 基準値 ±30
        EXPECT_EQ(panels[2], "") << r.grid << ": the limits of before the choice stay";
        EXPECT_EQ(panels[3], "") << r.grid;
        // choose() left the focus on the combo, so this is a real return to the grid, which fills
        // the panels again.
        grid(r.grid).setFocus();
        QApplication::processEvents();
        EXPECT_EQ(panels[1], "単位：㎝") << r.grid;
        EXPECT_EQ(panels[2], "上限 = 3") << r.grid;
        EXPECT_EQ(panels[3], "下限 = -3") << r.grid;
    }
}

TEST_F(A250Form, TwentyIsWithinAndTwentyOneIsNotUnderTwenty)
{
    // Stored differences as the form finds them: -20.4 is judged as -20.
    exec("UPDATE T管渠_BODY2 SET 管底_設計高 = 10, 管底_実測高 = 10.02, 管底_差 = 20 WHERE "
         "カウンタ = 1");
    exec("UPDATE T管渠_BODY2 SET 管底_設計高 = 10, 管底_実測高 = 10.021, 管底_差 = 21 WHERE "
         "カウンタ = 2");
    exec("UPDATE T管渠_BODY2 SET 管底_差 = -20.4 WHERE カウンタ = 3");
    exec("UPDATE T管渠_HEAD SET 管底上限 = 2, 管底下限 = -2");
    ASSERT_EQ(open(), 0);
    // Stored limits of ±2 cm are the ±20 mm choice, item 1 of the combo.
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("cboBase_1"))->currentIndex(), 1);
    struct Case
    {
        long col;
        const char* shown;
        long colour;
    };
    const Case cases[] = {{1, "+20mm", 0}, {2, "+21mm", 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid(3).cellText(c.col, 4), QString::fromUtf8(c.shown)) << c.col;
        EXPECT_EQ(fore(3, c.col, 4), c.colour) << c.col;
    }
    EXPECT_EQ(chart("chKantei").value(1, 2), 20.0);
    // Typing the third point's values again recomputes it: -20 mm is black.
    enter(3, 3, 1, QStringLiteral("10"));
    // 9.980 - 10 = -0.020 m, and the recomputed -20 replaces the stored -20.4.
    enter(3, 3, 2, QStringLiteral("9.980"));
    EXPECT_EQ(grid(3).cellText(3, 4), QStringLiteral("-20mm"));
    EXPECT_EQ(fore(3, 3, 4), 0);
    EXPECT_EQ(body2("管底_差", 3), "-20");
}

TEST_F(A250Form, StoredMinusTwentyPointFourIsShownAndJudgedAsMinusTwenty)
{
    exec("UPDATE T管渠_BODY1 SET 地盤_差 = -20.4 WHERE カウンタ = 4");
    exec("UPDATE T管渠_HEAD SET 地盤上限 = 2, 地盤下限 = -2");
    ASSERT_EQ(open(), 0);
    // The difference is rounded to whole mm before it is judged: -20.4 itself would be below the
    // limit of -20. The chart gets the rounded value too.
    EXPECT_EQ(grid(2).cellText(4, 4), QStringLiteral("-20mm"));
    EXPECT_EQ(fore(2, 4, 4), 0);
    EXPECT_EQ(chart("chZiban").value(4, 1), -20.0);
    // A stored upper limit of 2.5 is no choice.
    form->Form_Unload();
    form.reset();
    exec("UPDATE T管渠_HEAD SET 地盤上限 = 2.5");
    ASSERT_EQ(open(), 0);
    // 2.5 cm matches no item, so the combo stays without a choice, as it does with unset limits.
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("cboBase_0"))->currentIndex(), -1);
}

TEST_F(A250Form, DistancesInCentimetresAndManholeNumbers)
{
    ASSERT_EQ(open(), 0);
    enter(1, 2, 1, QStringLiteral("25.00"));
    enter(1, 2, 2, QStringLiteral("25.03"));
    // Distances use another unit than the heights: 25.03 - 25.00 = 0.03 m is shown and stored as 3
    // cm.
    EXPECT_EQ(grid(1).cellText(2, 4), QStringLiteral("+3cm"));
    EXPECT_EQ(body1("人孔_差", 2), "3");
    // A point starts a fraction, which a manhole's number refuses whole
    // (「1.2」 was stored as No.12); the sign is refused at its key.
    enter(0, 2, 1, QStringLiteral("-12"));
    EXPECT_EQ(grid(0).cellText(2, 1), QStringLiteral("No.12"));
    EXPECT_EQ(body1("人孔番号", 2), "No.12");
    // Clearing the design distance empties and stores the difference.
    grid::Spread& g = grid(1);
    g.setFocus();
    g.SetActiveCell(2, 1);
    press(g, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(grid(1).cellText(2, 4), QString());
    EXPECT_EQ(body1("人孔_差", 2), "");
    EXPECT_EQ(body1("人孔_設計長", 2), "");
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(A250Form, UpAndDownCrossTheGrids)
{
    ASSERT_EQ(open(), 0);
    struct Case
    {
        const char* name;
        int grid;
        long col, row;
        Qt::Key key;
        int toGrid;
        long toCol, toRow;
    };
    // Two pipe-bottom points belong to a manhole: ground column 3 goes down to point 5 (2 × 3 -
    // 1), and point 5 goes back up to column 3. Manhole column 1 passes over the distances
    // straight to the ground and back, while column 4 stops at them.
    const Case cases[] = {
        {"pipe bottom up to the ground of its manhole", 3, 5, 1, Qt::Key_Up, 2, 3, 2},
        {"ground down to the downstream point", 2, 3, 2, Qt::Key_Down, 3, 5, 1},
        {"pipe bottom measured down stays", 3, 5, 2, Qt::Key_Down, 3, 5, 2},
        {"ground column 1 up to the manhole number", 2, 1, 1, Qt::Key_Up, 0, 1, 1},
        {"manhole number column 1 down to the ground", 0, 1, 1, Qt::Key_Down, 2, 1, 1},
        {"manhole number down to the distances", 0, 4, 1, Qt::Key_Down, 1, 4, 1},
        {"distance up to the manhole number", 1, 4, 1, Qt::Key_Up, 0, 4, 1},
        {"distance measured down to the ground", 1, 4, 2, Qt::Key_Down, 2, 4, 1},
        {"ground up within the grid", 2, 4, 2, Qt::Key_Up, 2, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid::Spread& g = grid(c.grid);
        g.setFocus();
        g.SetActiveCell(c.col, c.row);
        QApplication::processEvents();
        press(g, c.key);
        QApplication::processEvents();
        grid::Spread& to = grid(c.toGrid);
        // The focus may sit on a widget inside the grid and not on the grid itself, so both count.
        EXPECT_TRUE(to.isAncestorOf(QApplication::focusWidget()) || to.hasFocus());
        EXPECT_EQ(to.ActiveCol(), c.toCol);
        EXPECT_EQ(to.ActiveRow(), c.toRow);
    }
}

// A difference write that fails is reported; the edits after it are still
// recomputed and stored.
TEST_F(A250Form, AFailedDifferenceWriteDoesNotStopLaterEdits)
{
    ASSERT_EQ(open(), 0);
    enter(2, 5, 1, QStringLiteral("10"));
    prompter.clear();
    // Armed after the design height is in and the prompts are cleared, so it hits the work set off
    // by the measured height, and front() below is the message of that failure.
    Mod_DBIO::gAdoCon->failStatement(1);
    enter(2, 5, 2, QStringLiteral("10.005"));
    Mod_DBIO::gAdoCon->failStatement(0);
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_EQ(prompter.questions().front().text, "更新に失敗しました");
    enter(2, 6, 1, QStringLiteral("11"));
    enter(2, 6, 2, QStringLiteral("11.012"));
    EXPECT_EQ(body1("地盤_差", 6), "12");
    EXPECT_EQ(grid(2).cellText(6, 4), QStringLiteral("+12mm"));
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

TEST_F(A250Form, MissingRowsAreLoadFailures)
{
    struct Case
    {
        const char* name;
        const char* remove;
        const char* message;
    };
    const Case cases[] = {
        {"no HEAD row", "DELETE FROM T管渠_HEAD", "HEADデータ取得に失敗しました"},
        {"no BODY2 rows", "DELETE FROM T管渠_BODY2", "明細データ取得に失敗しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.remove);
        messages.clear();
        prompter.clear();
        EXPECT_NE(open(), 0);
        form.reset();
        const Message shown = firstMessage();
        // The message box centres the lines.
        EXPECT_NE(shown.prompt.find(c.message), std::string::npos) << shown.prompt;
        EXPECT_EQ(shown.title, "DBエラー");
        // Builds the sheet anew for the next case. The delete must succeed although the HEAD or
        // BODY2 rows are already gone.
        ASSERT_EQ(modA250::gfDeleteSheet(80, 1, 0), 0);
        ASSERT_EQ(modA250::gfCreateSheet(80, 1, 0), 0);
    }
}

TEST_F(A250Form, HeadFieldsTakeApostrophesAndDigitsAreChecked)
{
    ASSERT_EQ(open(), 0);
    auto* kind = form->findChild<input::TextBox*>(QStringLiteral("txtHead_0"));
    ASSERT_NE(kind, nullptr);
    kind->setFocus();
    QTest::keyClicks(kind, QStringLiteral("O'Neil"));
    // Moving the focus away ends the edit in the text box before the form is unloaded.
    grid(1).setFocus();
    QApplication::processEvents();
    form->Form_Unload();
    // An apostrophe ends a text literal in SQL unless it is escaped or bound, so the name must
    // come back exactly as typed.
    EXPECT_EQ(head("管"), "O'Neil");
    form.reset();
    ASSERT_EQ(open(), 0);
    prompter.clear();
    messages.clear();
    // The ground grid answers nine digits with a message; the lists were cleared before, so
    // firstMessage() returns this one.
    enter(2, 1, 1, QStringLiteral("123456789"));
    EXPECT_EQ(firstMessage().title, "数値チェック");
}

} // namespace
