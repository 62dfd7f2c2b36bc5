// The channel, dam and bridge entry forms driven as a user drives them,
// offscreen: differences computed and stored as the heights are typed,
// judged in millimetres (bridges, dam) or centimetres with the charts
// (channel), deletion, the moves between grids and boxes, the values back
// after a reopen, and the pages that do not open.

#include "ado/Connection.h"
#include "chart/Chart.h"
#include "grid/Spread.h"
#include "ctlSheetLink.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/family/testing/DrawnTexts.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/river_bridge_pile/A110/frmA110.h"
#include "sheets/river_bridge_pile/A110/modA110.h"
#include "sheets/river_bridge_pile/A120/frmA120.h"
#include "sheets/river_bridge_pile/A120/modA120.h"
#include "sheets/river_bridge_pile/A130/frmA130.h"
#include "sheets/river_bridge_pile/A130/modA130.h"
#include "sheets/river_bridge_pile/A140/frmA140.h"
#include "sheets/river_bridge_pile/A140/modA140.h"

#include <QLabel>
#include <QTableView>
#include <functional>

using namespace sheettest;

namespace {

// A bridge or dam sheet: its form, records, grid names and tolerance item.
struct HeightSheet
{
    const char* code;
    long form;
    std::function<std::unique_ptr<family::SheetFormFrame>()> newForm;
    long (*create)(long, long, long);
    const char* item;
    std::vector<std::pair<const char*, const char*>> grids; // grid name, BODY table
    const char* head;
    const char* next; // where Enter in the measurer goes
};

const HeightSheet Heights[] = {
    {"A140", 14, [] { return std::make_unique<frmA140>(); }, modA140::gfCreateSheet, "Ａ",
     {{"sprBody", "T橋梁_上部工_BODY"}}, "T橋梁_上部工_HEAD", "numBM"},
    {"A130", 13, [] { return std::make_unique<frmA130>(); }, modA130::gfCreateSheet, "橋台橋脚",
     {{"sprBody_0", "T橋梁_橋台橋脚_BODY1"}, {"sprBody_1", "T橋梁_橋台橋脚_BODY2"}},
     "T橋梁_橋台橋脚_HEAD", "numBM_0"},
    {"A120", 12, [] { return std::make_unique<frmA120>(); }, modA120::gfCreateSheet, "砂防",
     {{"sprBody", "T砂防_BODY"}}, "T砂防_HEAD", "dbcTitle"},
};

class RiverBridgeForms : public ReportData
{
protected:
    void TearDown() override
    {
        closeForm();
        ReportData::TearDown();
    }
    long open(const std::function<std::unique_ptr<family::SheetFormFrame>()>& make, long sysId,
              long edaNo = 0)
    {
        closeForm();
        form = make();
        long a = sysId, b = 1, c = edaNo;
        const long status = form->gfFormShow(a, b, c);
        if (status == 0) {
            form->activateWindow();
            QApplication::processEvents();
        }
        return status;
    }
    void closeForm()
    {
        if (form) {
            form->Form_Unload();
            form.reset();
        }
    }
    // Newer limits than the shipped ones.
    void limits(long formNo, const char* item, double upper, double lower)
    {
        exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 上限, 下限, 単位番号, 開始日付) "
             "VALUES (1, " +
             std::to_string(formNo) + ", '" + item + "', " + std::to_string(upper) + ", " +
             std::to_string(lower) + ", 1, '2030/04/01')");
    }
    grid::Spread& grid(const QString& name)
    {
        auto* g = form->findChild<grid::Spread*>(name);
        EXPECT_NE(g, nullptr) << name.toStdString();
        return *g;
    }
    long fore(grid::Spread& g, long col, long row)
    {
        g.setCol(col);
        g.setRow(row);
        return g.ForeColor();
    }

    std::unique_ptr<family::SheetFormFrame> form;
};

TEST_F(RiverBridgeForms, HeightDifferencesAreComputedJudgedStoredAndKept)
{
    long sysId = 60;
    for (const HeightSheet& s : Heights) {
        SCOPED_TRACE(s.code);
        ++sysId;
        treeRow(sysId, s.form);
        ASSERT_EQ(s.create(sysId, 1, 0), 0);
        limits(s.form, s.item, 15, -15);
        ASSERT_EQ(open(s.newForm, sysId), 0);
        for (const auto& [name, table] : s.grids) {
            grid::Spread& g = grid(QString::fromUtf8(name));
            EXPECT_EQ(g.cellText(3, 0), QStringLiteral("差"));
            enterCell(g, 1, 2, QStringLiteral("12.330"));
            enterCell(g, 2, 2, QStringLiteral("12.345"));
            EXPECT_EQ(g.cellText(3, 2), QStringLiteral("0.015"));
            EXPECT_EQ(fore(g, 3, 2), 0) << "15.000 mm is within 15";
            enterCell(g, 2, 3, QStringLiteral("12.346"));
            EXPECT_TRUE(g.cellText(3, 3).isEmpty()) << "no design height, no difference";
            enterCell(g, 1, 3, QStringLiteral("12.330"));
            EXPECT_EQ(fore(g, 3, 3), 255) << "16 mm";
            // The differences reach the data file with their rows.
            const std::string where = " WHERE 管理番号=" + std::to_string(sysId) + " AND カウンタ=";
            EXPECT_NEAR(std::stod(rows(std::string("SELECT 差 FROM ") + table + where + "3")),
                        0.016, 1e-9);
            // Stored as shown, without the subtraction's binary remainder.
            EXPECT_EQ(rows(std::string("SELECT 差 FROM ") + table + where + "2"), "0.015");
            // Deleting the measured height empties and uncolours the difference.
            g.setFocus();
            g.SetActiveCell(2, 3);
            press(g, Qt::Key_Delete);
            QApplication::processEvents();
            EXPECT_TRUE(g.cellText(3, 3).isEmpty());
            EXPECT_EQ(fore(g, 3, 3), 0);
            EXPECT_EQ(rows(std::string("SELECT 実測高, 差 FROM ") + table + where + "3"),
                      "|");
            enterCell(g, 2, 3, QStringLiteral("12.346"));
        }
        // Enter in the measurer goes on to the first head box.
        auto* measurer = form->findChild<input::DataCombo*>(QStringLiteral("dbcSokutei"));
        ASSERT_NE(measurer, nullptr);
        measurer->setFocus();
        pressOn(measurer, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(s.next));
        if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
            form->grab().save(QString::fromLocal8Bit(shots) +
                              QStringLiteral("/frm%1.png").arg(QString::fromUtf8(s.code)));
        // The values and the judgement are back after a reopen.
        ASSERT_EQ(open(s.newForm, sysId), 0);
        for (const auto& [name, table] : s.grids) {
            grid::Spread& g = grid(QString::fromUtf8(name));
            EXPECT_EQ(g.cellText(2, 3).toDouble(), 12.346);
            EXPECT_EQ(fore(g, 3, 3), 255);
            EXPECT_EQ(fore(g, 3, 2), 0);
        }
    }
    for (const auto& q : prompter.questions())
        ADD_FAILURE() << "unexpected message: " << q.title << " / " << q.text;
}

TEST_F(RiverBridgeForms, DamHeadBoxesAreStoredAndTheTitleRemembered)
{
    treeRow(70, 12);
    ASSERT_EQ(modA120::gfCreateSheet(70, 1, 0), 0);
    ASSERT_EQ(open([] { return std::make_unique<frmA120>(); }, 70), 0);
    auto* title = form->findChild<input::DataCombo*>(QStringLiteral("dbcTitle"));
    ASSERT_NE(title, nullptr);
    title->setFocus();
    typeKeys(title->lineEdit(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(title->Text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST")) << "limited to 20";
    pressOn(title->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("numZisok_0"));
    auto* plan4 = form->findChild<input::NumberBox*>(QStringLiteral("numPlan_3"));
    ASSERT_NE(plan4, nullptr);
    plan4->setFocus();
    typeKeys(plan4, QStringLiteral("0.2"));
    auto* bm = form->findChild<input::NumberBox*>(QStringLiteral("numBM"));
    bm->setFocus();
    typeKeys(bm, QStringLiteral("101.5"));
    grid(QStringLiteral("sprBody")).setFocus();
    QApplication::processEvents();
    closeForm();
    EXPECT_EQ(rows("SELECT タイトル名称, 勾配4計画値, BM, 勾配1実測値 FROM T砂防_HEAD"),
              "ABCDEFGHIJKLMNOPQRST|0.2|101.5|");
    EXPECT_EQ(rows("SELECT 項目名 FROM MTタイトル ORDER BY 更新日時 DESC LIMIT 1"),
              "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(RiverBridgeForms, PagesWithoutTheirRecordsOrToleranceDoNotOpen)
{
    const struct
    {
        const char* name;
        const char* sql;
        const char* message; // nullptr: none
        long status; // 0: the load's own non-zero status
    } cases[] = {
        {"no body rows", "DELETE FROM T橋梁_橋台橋脚_BODY2 WHERE 管理番号=#",
         "明細データ取得に失敗しました\r\n処理を中止します", 0},
        {"no head row", "DELETE FROM T橋梁_橋台橋脚_HEAD WHERE 管理番号=#",
         "HEADデータ取得に失敗しました\r\n処理を中止します", 0},
        {"no tolerance", "DELETE FROM MT基準値 WHERE 様式番号=13", nullptr, 1},
    };
    long sysId = 80;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++sysId;
        treeRow(sysId, 13);
        ASSERT_EQ(modA130::gfCreateSheet(sysId, 1, 0), 0);
        std::string sql = c.sql;
        if (const auto at = sql.find('#'); at != std::string::npos)
            sql.replace(at, 1, std::to_string(sysId));
        exec(sql);
        const std::size_t before = prompter.questions().size();
        const long status = open([] { return std::make_unique<frmA130>(); }, sysId);
        if (c.status)
            EXPECT_EQ(status, c.status);
        else
            EXPECT_NE(status, 0);
        if (c.message) {
            ASSERT_EQ(prompter.questions().size(), before + 1);
            EXPECT_EQ(plain(prompter.last()->text), plain(c.message));
            EXPECT_EQ(prompter.last()->title, "DBエラー");
        } else {
            EXPECT_EQ(prompter.questions().size(), before);
        }
        form.reset();
    }
    // A channel page of a branch without its items does not open either, and
    // writes nothing.
    treeRow(90, 11);
    ASSERT_EQ(modA110::gfCreateSheet(90, 1, 0), 0);
    exec("DELETE FROM MT基準値 WHERE 様式番号=11 AND 項目='護岸２'");
    EXPECT_EQ(open([] { return std::make_unique<frmA110>(); }, 90, 2), 1);
    form.reset();
    EXPECT_EQ(rows("SELECT 区分 FROM T河川砂防_HEAD WHERE 管理番号=90"), "");
}

class ChannelForm : public RiverBridgeForms
{
protected:
    void SetUp() override
    {
        RiverBridgeForms::SetUp();
        treeRow(110, 11);
        ASSERT_EQ(modA110::gfCreateSheet(110, 1, 0), 0);
        for (const char* item : {"築堤２", "護岸２", "河床"})
            limits(11, item, 5, -5);
    }
    long openChannel(long edaNo = 2)
    {
        return open([] { return std::make_unique<frmA110>(); }, 110, edaNo);
    }
    grid::Spread& g(int i) { return grid(QStringLiteral("sprBody_%1").arg(i)); }
    chart::Chart& chart(int i)
    {
        return *form->findChild<chart::Chart*>(QStringLiteral("chDiff_%1").arg(i));
    }
    std::string stored(const char* column, int counter)
    {
        return rows(std::string("SELECT ") + column +
                    " FROM T河川砂防_BODY WHERE 管理番号=110 AND カウンタ=" +
                    std::to_string(counter));
    }
};

// A grid copy that stops short would show part of the page as the page: it
// is a failed load, with the body message, and the page does not open.
TEST_F(ChannelForm, AGridCopyThatStopsShortDoesNotOpenThePage)
{
    form = std::make_unique<frmA110>();
    // The third grid loses its last column once its copy has been laid out,
    // so that the copy fails at that column.
    auto* link = form->findChild<ctlSheetLink*>(QStringLiteral("ctlSheetLink_2"));
    auto* spr = form->findChild<grid::Spread*>(QStringLiteral("sprBody_2"));
    ASSERT_TRUE(link && spr);
    QObject::connect(link, &ctlSheetLink::propertyChanged, spr, [spr](const QString& key) {
        if (key == QStringLiteral("prop_Spread"))
            spr->setMaxCols(spr->MaxCols() - 1);
    });
    const std::size_t before = prompter.questions().size();
    long a = 110, b = 1, c = 2;
    EXPECT_NE(form->gfFormShow(a, b, c), 0);
    ASSERT_EQ(prompter.questions().size(), before + 1);
    EXPECT_EQ(plain(prompter.last()->text), plain("明細データ取得に失敗しました\r\n処理を中止します"));
    EXPECT_EQ(prompter.last()->title, "DBエラー");
    form.reset();
}

TEST_F(ChannelForm, ErosionBranchStoresChartsAndJudgesItsDifferences)
{
    ASSERT_EQ(openChannel(2), 0);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblEda"))->text(), QStringLiteral("砂防"));
    enterCell(g(1), 3, 1, QStringLiteral("12.345"));
    enterCell(g(1), 3, 2, QStringLiteral("12.400"));
    EXPECT_EQ(stored("築堤左差", 3), "0.055");
    EXPECT_EQ(stored("築堤右差", 3), "");
    EXPECT_NEAR(*chart(1).value(3, 1), 5.5, 1e-9);
    EXPECT_FALSE(chart(1).value(3, 2).has_value());
    EXPECT_EQ(fore(g(1), 3, 2), 255) << "5.5 cm against ±5";
    enterCell(g(1), 3, 3, QStringLiteral("12.395"));
    EXPECT_EQ(stored("築堤右差", 3), "0.05");
    EXPECT_EQ(fore(g(1), 3, 3), 0) << "5 cm is the limit";
    // The river bed: one difference, charted in series 1.
    enterCell(g(3), 5, 1, QStringLiteral("3.000"));
    enterCell(g(3), 5, 2, QStringLiteral("2.960"));
    EXPECT_EQ(stored("河床差", 5), "-0.04");
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA110.png"));
    EXPECT_NEAR(*chart(3).value(5, 1), -4, 1e-9);
    // Emptying the planned height empties both differences in the grid, the
    // file and the chart; the measured cells keep their colours.
    g(1).setFocus();
    g(1).SetActiveCell(3, 1);
    press(g(1), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(stored("築堤計画高", 3) + "/" + stored("築堤左差", 3) + "/" + stored("築堤右差", 3),
              "//");
    EXPECT_FALSE(chart(1).value(3, 1).has_value());
    EXPECT_EQ(fore(g(1), 3, 2), 255);
    closeForm();
    EXPECT_EQ(rows("SELECT 区分 FROM T河川砂防_HEAD"), "2");
}

TEST_F(ChannelForm, StationsAndMovesBetweenTheGrids)
{
    ASSERT_EQ(openChannel(2), 0);
    grid::Spread& stations = g(0);
    // A point starts a fraction a station refuses whole (「1.2」 was stored
    // as No.12); the sign is refused at its key.
    enterCell(stations, 4, 1, QStringLiteral("-12"));
    EXPECT_EQ(stations.cellText(4, 1), QStringLiteral("No.12")) << "no sign, no point";
    EXPECT_EQ(stored("測点", 4), "No.12");
    // Down from the station grid's last row lands on the embankment's first.
    stations.setFocus();
    stations.SetActiveCell(6, 2);
    press(stations, Qt::Key_Down);
    EXPECT_TRUE(g(1).isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(g(1).ActiveCol(), 6);
    EXPECT_EQ(g(1).ActiveRow(), 1);
    // Up from the river bed's first row lands on the revetment's last row,
    // its right difference.
    g(3).setFocus();
    g(3).SetActiveCell(2, 1);
    press(g(3), Qt::Key_Up);
    EXPECT_EQ(g(2).ActiveCol(), 2);
    EXPECT_EQ(g(2).ActiveRow(), 5);
    // Nothing beyond the last grid's last row nor above the first grid.
    g(3).setFocus();
    g(3).SetActiveCell(2, 3);
    press(g(3), Qt::Key_Down);
    EXPECT_EQ(g(3).ActiveRow(), 3);
}

// The differences stand on the form under their heights, as stored: typed
// heights show theirs at once, and a difference takes no typing.
TEST_F(ChannelForm, DifferencesStandUnderTheirHeights)
{
    ASSERT_EQ(openChannel(2), 0);
    const struct
    {
        const char* name;
        int grid;
        long planned, measured; // rows typed
        const char *plannedText, *measuredText;
        long diffRow;
        const char* shown;
        const char* column;
    } cases[] = {
        // The difference was stored and charted but shown nowhere.
        {"embankment, left", 1, 1, 2, "12.345", "12.400", 4, "0.055", "築堤左差"},
        {"revetment, right", 2, 1, 3, "5.000", "4.990", 5, "-0.01", "護岸右差"},
        {"river bed", 3, 1, 2, "3.000", "2.960", 3, "-0.04", "河床差"},
        // The widest difference the heights give must show whole in its cell.
        {"revetment at the bounds", 2, 1, 2, "9999.999", "-9999.999", 4, "-19999.998",
         "護岸左差"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid::Spread& s = g(c.grid);
        enterCell(s, 3, c.planned, QString::fromUtf8(c.plannedText));
        enterCell(s, 3, c.measured, QString::fromUtf8(c.measuredText));
        EXPECT_EQ(s.cellText(3, c.diffRow), QString::fromUtf8(c.shown));
        EXPECT_EQ(stored(c.column, 3), c.shown);
        // On view: the row is shown whole inside the grid, and its caption with it.
        QTableView* v = s.view();
        const QRect cell = v->visualRect(v->model()->index(int(c.diffRow - 1), 2));
        EXPECT_FALSE(v->isRowHidden(int(c.diffRow - 1)));
        EXPECT_TRUE(v->viewport()->rect().contains(cell)) << "the difference row is cut off";
        EXPECT_TRUE(s.cellText(0, c.diffRow).contains(QStringLiteral("差")));
        bool drawn = false;
        for (const layoutcheck::DrawnText& t : layoutcheck::drawnTexts(*v->viewport()))
            if (t.text == QString::fromUtf8(c.shown)) {
                drawn = true;
                EXPECT_EQ(layoutcheck::hiddenOf(t), std::make_pair(0, 0)) << "cut in its cell";
            }
        EXPECT_TRUE(drawn) << "the difference is not drawn";
        // Typed over, the difference stays what the heights give.
        s.setFocus();
        s.SetActiveCell(3, c.diffRow);
        typeKeys(s, QStringLiteral("9"));
        press(s, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(s.cellText(3, c.diffRow), QString::fromUtf8(c.shown));
    }
    // The red mark is on the measured height, not on its difference.
    EXPECT_EQ(fore(g(1), 3, 2), 255) << "5.5 cm against ±5";
    EXPECT_EQ(fore(g(1), 3, 4), 0);
}

// Up and Down at the grids' edges, keys to the focused grid: where the
// cursor and the focus land.
TEST_F(ChannelForm, UpAndDownCrossTheGridsAroundTheDifferences)
{
    ASSERT_EQ(openChannel(2), 0);
    const struct
    {
        const char* name;
        int grid;
        long row;
        int key;
        int toGrid;
        long toRow;
    } cases[] = {
        // Up left the differences of the grid above out of reach.
        {"up from the river bed lands on the revetment's last row", 3, 1, Qt::Key_Up, 2, 5},
        {"up from the revetment lands on the embankment's last row", 2, 1, Qt::Key_Up, 1, 5},
        // The locked difference rows held the cursor on the last height row.
        {"down from the last height row goes on to the next grid", 1, 3, Qt::Key_Down, 2, 1},
        {"down from a difference row goes on to the next grid", 2, 5, Qt::Key_Down, 3, 1},
        {"up from a difference row passes the other one to the heights", 2, 5, Qt::Key_Up, 2, 3},
        {"down on the river bed's difference goes nowhere", 3, 3, Qt::Key_Down, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g(c.grid).setFocus();
        g(c.grid).SetActiveCell(7, c.row);
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        pressOn(QApplication::focusWidget(), c.key);
        QApplication::processEvents();
        EXPECT_TRUE(g(c.toGrid).isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(g(c.toGrid).ActiveCol(), 7);
        EXPECT_EQ(g(c.toGrid).ActiveRow(), c.toRow);
    }
}

// Only the station grid writes through the station link: an edit in another
// block must not store whatever the station grid shows at that cell.
TEST_F(ChannelForm, EditsOfTheBlocksLeaveTheStationsAlone)
{
    ASSERT_EQ(openChannel(1), 0);
    g(0).SetText(7, 1, QStringLiteral("No.99")); // shown, never typed
    enterCell(g(1), 7, 1, QStringLiteral("10.000"));
    EXPECT_EQ(stored("築堤計画高", 7), "10");
    EXPECT_EQ(stored("測点", 7), "");
}

TEST_F(ChannelForm, ValuesAndMarksAreBackAfterAReopen)
{
    ASSERT_EQ(openChannel(2), 0);
    enterCell(g(2), 1, 1, QStringLiteral("5.000"));
    enterCell(g(2), 1, 3, QStringLiteral("5.100"));
    EXPECT_EQ(fore(g(2), 1, 3), 255);
    ASSERT_EQ(openChannel(2), 0);
    EXPECT_EQ(g(2).cellText(1, 3).toDouble(), 5.1);
    EXPECT_EQ(fore(g(2), 1, 3), 255);
    EXPECT_NEAR(*chart(2).value(1, 2), 10, 1e-9);
    EXPECT_EQ(*chart(2).value(20, 3), 5) << "the limits run across every point";
}

} // namespace
