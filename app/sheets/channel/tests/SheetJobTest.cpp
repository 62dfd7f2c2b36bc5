// A job with two channel sheets (kinds 1 and 5) and the underdrain sheet on
// the main window: the tree's nodes whose records the registry created,
// each sheet opened from the tree, typed into by control names, judged,
// back on reopening, and printed to PDF.

#include "core/Mod_Main.h"
#include "grid/Spread.h"
#include "jobs/JobsHost.h"
#include "jobs/modReportTreeRec.h"
#include "report/ReportPrinter.h"
#include "settings/Folders.h"
#include "settings/SettingStore.h"
#include "sheets/channel/ChannelSheets.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/MainWindowJob.h"
#include "sheets/family/testing/ReportSupport.h"
#include "shell/JobServices.h"
#include "shell/JobsBridge.h"
#include "shell/Mod_SelectObject.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QTest>

using namespace sheettest;

namespace {

// Drives the registered sheets through the real main window. Tests build the window themselves
// after SetUp, so they can look at the stored records before any form has touched them.
class ChannelJob : public MainWindowJob
{
protected:
    // The sheets must be registered before setUpJob, which creates the records of the tree's nodes
    // through that registry; the first test counts those rows before it opens a window. In the
    // node rows 7 goes with the channel sheet and 10 with the underdrain sheet, and the last
    // number is the kind.
    void SetUp() override
    {
        MainWindowJob::SetUp();
        Mod_Main::gEnterMode = 5;
        channel::registerSheets();
        setUpJob({
            {"", "ROOT", "", -2001, -1, 0},
            {"ROOT", "A070-001", "用水路工", 0, 7, 1},
            {"ROOT", "A070-005", "幹線用水", 0, 7, 5},
            {"ROOT", "A100", "暗渠排水工", 0, 10, 0},
        });
    }
    // Looks the grid up in the form shown at the moment of the call, so the same name reaches
    // another form's grid after each open(). The name must exist on that form, as the result is
    // dereferenced directly.
    grid::Spread& grid(const char* name)
    {
        return *shownForm()->findChild<grid::Spread*>(QString::fromUtf8(name));
    }
    // ForeColor answers for the grid's current cell, so the cell is made current first and stays
    // so afterwards.
    long fore(grid::Spread& g, long col, long row)
    {
        g.setCol(col);
        g.setRow(row);
        return g.ForeColor();
    }
};

TEST_F(ChannelJob, ChannelAndUnderdrainSheetsTypedJudgedReopenedAndPrinted)
{
    // Each channel page gets 17 rows here, so two pages give 34.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T水路工縦断_BODY1"), "34") << "two channel pages";
    // Kind 1 has no lower limit and its empty value sorts first; kind 5 has -20.
    EXPECT_EQ(rows("SELECT 規格値下限1 FROM T水路工横断_HEAD ORDER BY 規格値下限1"), ",-20");
    window = std::make_unique<frmMain>();
    window->resize(1300, 900);
    window->show();
    QApplication::processEvents();

    open("A070-001", "frmASuiro");
    EXPECT_EQ(shownForm()->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("水 路 工 出 来 形 管 理 表（用 水）"));
    // Only the levels and the distance are typed for column 1. The drop follows as 10.030 - 10.000
    // = 0.030, and the gradient as 10.000 / 0.030 = 333.3, shown as 1/333.
    enterCell(grid("sprJudanBody_0"), 1, 3, QStringLiteral("10.000"));
    enterCell(grid("sprJudanBody_0"), 2, 3, QStringLiteral("10.030"));
    enterCell(grid("sprJudanBody_1"), 1, 1, QStringLiteral("10.000"));
    EXPECT_EQ(grid("sprJudanBody_1").cellText(1, 3), QStringLiteral("1/333"));
    // Here the drop is typed directly. 0.0004 over 10.000 would be 1/25000, and the cell shows L
    // in place of such a ratio.
    enterCell(grid("sprJudanBody_1"), 2, 1, QStringLiteral("10.000"));
    enterCell(grid("sprJudanBody_1"), 2, 2, QStringLiteral("0.0004"));
    EXPECT_EQ(grid("sprJudanBody_1").cellText(2, 3), QStringLiteral("L"));
    enterCell(grid("sprEntyoBody"), 8, 1, QStringLiteral("10"));
    enterCell(grid("sprEntyoBody"), 9, 1, QStringLiteral("9.7"));
    // The difference 9.7 - 10 = -0.3 is computed into column 10 and judged there; 255 is the
    // colour of a failed value.
    EXPECT_EQ(fore(grid("sprEntyoBody"), 10, 1), 255);
    // The picture is taken only when the variable names a folder, and before the next open()
    // changes the shown form.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        shownForm()->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA070.png"));

    open("A070-005", "frmASuiro");
    // The limit itself passes: against kind 5's lower limit of -20, the value -20.5 turns to 255
    // while -20 keeps 0.
    enterCell(grid("sprOudanBody"), 8, 1, QStringLiteral("-20.5"));
    EXPECT_EQ(fore(grid("sprOudanBody"), 8, 1), 255);
    enterCell(grid("sprOudanBody"), 8, 2, QStringLiteral("-20"));
    EXPECT_EQ(fore(grid("sprOudanBody"), 8, 2), 0);

    open("A100", "frmA100");
    enterCell(grid("sprBody"), 7, 1, QStringLiteral("10.00"));
    enterCell(grid("sprBody"), 8, 1, QStringLiteral("9.75"));
    // 9.75 - 10.00 gives -0.25, with the two decimals of the typed lengths.
    EXPECT_EQ(grid("sprBody").cellText(9, 1), QStringLiteral("-0.25"));
    EXPECT_EQ(fore(grid("sprBody"), 9, 1), 255);
    const QString underdrain = pdfOf("A100");
    for (const char* s : {"暗 渠 排 水 工 出 来 形 管 理 表", "10.00", "9.75", "-0.25", "合 計"})
        EXPECT_TRUE(underdrain.contains(QString::fromUtf8(s))) << s << "\n"
                                                               << underdrain.toStdString();

    // Reopened, everything is back.
    open("A070-001", "frmASuiro");
    // Two other sheets were opened in between, so these texts and colours must come from what was
    // stored, with nothing typed again.
    EXPECT_EQ(grid("sprJudanBody_1").cellText(1, 3), QStringLiteral("1/333"));
    EXPECT_EQ(grid("sprJudanBody_1").cellText(2, 3), QStringLiteral("L"));
    EXPECT_EQ(grid("sprEntyoBody").cellText(10, 1), QStringLiteral("-0.3"));
    EXPECT_EQ(fore(grid("sprEntyoBody"), 10, 1), 255);
    const QString channelText = pdfOf("A070");
    for (const char* s : {"水路工出来形管理表（用 水）", "10.000", "10.030", "1/333", "L"})
        EXPECT_TRUE(channelText.contains(QString::fromUtf8(s))) << s;
    open("A070-005", "frmASuiro");
    EXPECT_EQ(fore(grid("sprOudanBody"), 8, 1), 255);
    EXPECT_EQ(fore(grid("sprOudanBody"), 8, 2), 0);
    open("A100", "frmA100");
    EXPECT_EQ(fore(grid("sprBody"), 9, 1), 255);
    // No entry above may raise a message, not even one that is judged as failed; each one raised
    // is reported by its title and text.
    for (const auto& q : prompter.questions())
        ADD_FAILURE() << "unexpected message: " << q.title << " / " << q.text;

    // An independent reader finds the file sound and the values stored.
    window.reset();
    // The window, the current form and the connection are let go in this order before another
    // process opens the file.
    Mod_SelectObject::gCurForm.reset();
    Mod_DBIO::gfCloseConnection(Mod_DBIO::gAdoCon);
    // The gradient query matches two rows of each channel page; the ordering and the slice keep
    // those of the first page, columns 1 and 2 of the grid typed into above.
    const ToolRun check = runTool(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sqlite3, sys\n"
                        "db = sqlite3.connect(sys.argv[1])\n"
                        "print(db.execute('PRAGMA integrity_check').fetchone()[0])\n"
                        "print(db.execute('SELECT 実測勾配 FROM T水路工縦断_BODY2 "
                        "WHERE カウンタ<=2 ORDER BY 管理番号, カウンタ').fetchall()[:2])\n"
                        "print(db.execute('SELECT 差1 FROM T暗渠排水_BODY WHERE カウンタ=1')"
                        ".fetchone()[0])\n"),
         QString::fromStdString(file.string())});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    // Only the three printed lines are compared, since splitting at the last newline leaves an
    // empty piece behind them.
    EXPECT_EQ(QString::fromUtf8(check.out).split(QLatin1Char('\n')).mid(0, 3),
              (QStringList{QStringLiteral("ok"), QStringLiteral("[('1/333',), ('L',)]"),
                           QStringLiteral("-0.25")}));
    // Puts back the shared connection closed above, so that what runs after the body finds it
    // open.
    ASSERT_EQ(Mod_DBIO::gfOpenConnection(Mod_DBIO::gAdoCon, file.string()), 0);
}

// The main window's pop-up menu over the channel form's length grid, as
// the user right-clicks a cell: with whole rows selected (their row heads
// clicked) its 切り取り, コピー and 貼り付け are off while it is up and on
// again once it has gone; over a cell they stay on.
TEST_F(ChannelJob, LengthGridPopupMenuOverWholeRows)
{
    window = std::make_unique<frmMain>();
    window->resize(1300, 900);
    window->show();
    QApplication::processEvents();
    open("A070-001", "frmASuiro");
    grid::Spread& g = grid("sprEntyoBody");
    enterCell(g, 8, 1, QStringLiteral("10"));
    enterCell(g, 8, 2, QStringLiteral("12"));
    QTableView* v = g.view();
    QHeaderView* heads = v->verticalHeader();
    // Grid rows count from 1 and view sections from 0. The point is the middle of the row's head,
    // in the header viewport's coordinates.
    auto headOf = [&](int row) {
        return QPoint(heads->width() / 2,
                      heads->sectionViewportPosition(row - 1) + heads->sectionSize(row - 1) / 2);
    };
    // Takes column and row from 1 as the grid does, so cellOf(8, 1) is the model's index(0, 7).
    auto cellOf = [&](long col, long row) {
        return v->visualRect(v->model()->index(int(row - 1), int(col - 1))).center();
    };
    const char* const edits[] = {"mnuPopupCut", "mnuPopupCopy", "mnuPopupPaste"};
    const struct
    {
        const char* name;
        bool wholeRows;
        bool editsOn;
    } cases[] = {
        // Cut, copy and paste were offered over rows that only Delete may take.
        {"rows 1 and 2 by their heads", true, false},
        // Turned off for good, they would be missing over a cell.
        {"a cell", false, true},
    };
    // The whole-row case runs first, so the cell case also shows that nothing stays turned off
    // from the menu before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wholeRows) {
            QTest::mouseClick(heads->viewport(), Qt::LeftButton, {}, headOf(1));
            // Shift extends the selection from row 1 to row 2, giving one block of whole rows.
            QTest::mouseClick(heads->viewport(), Qt::LeftButton, Qt::ShiftModifier, headOf(2));
        } else {
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellOf(8, 1));
        }
        QApplication::processEvents();
        // Without the intended selection the menu checks below would prove nothing, so the test
        // stops here.
        ASSERT_EQ(g.IsWholeRowBlock(), c.wholeRows);
        // Cell (8, 1) lies inside the selected rows, so the right click lands on the block in the
        // first case and on the chosen cell in the second.
        QTest::mouseClick(v->viewport(), Qt::RightButton, {}, cellOf(8, 1));
        QApplication::processEvents();
        // The menu has to open without blocking: the click returns while it is still up, and its
        // items are read in that state.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu is up";
        EXPECT_EQ(menu->objectName(), QStringLiteral("mnuPopup"));
        for (const char* name : edits) {
            QAction* item = window->findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_NE(item, nullptr) << name;
            // The items are found by name in the window, so this ties them to the menu that is
            // actually up.
            EXPECT_TRUE(menu->actions().contains(item)) << name;
            EXPECT_EQ(item->isEnabled(), c.editsOn) << name << " while the menu is up";
        }
        // Delete stays available in both cases, as it may take whole rows.
        EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("mnuPopupDelete"))->isEnabled());
        // Closing the menu is what turns the items on again; the events are run first so that this
        // has happened before the check.
        QTest::keyClick(menu, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        for (const char* name : edits)
            EXPECT_TRUE(window->findChild<QAction*>(QString::fromLatin1(name))->isEnabled())
                << name << " once the menu has gone";
    }
}

} // namespace
