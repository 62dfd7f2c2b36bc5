// A job with the pile driving and pile-head treatment sheets on the main
// window: the tree's nodes whose records the registry created, each sheet
// opened from the tree, typed into by control names, judged, back on
// reopening, printed to PDF, and its stored values recomputed by an
// independent reader of the data file.

#include "core/Mod_Main.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "jobs/JobsHost.h"
#include "jobs/modReportTreeRec.h"
#include "report/ReportPrinter.h"
#include "settings/Folders.h"
#include "settings/SettingStore.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/MainWindowJob.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/river_bridge_pile/PileSheets.h"
#include "shell/JobServices.h"
#include "shell/JobsBridge.h"
#include "shell/Mod_SelectObject.h"
#include "shell/ReportCheckDialog.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QApplication>
#include <QMdiSubWindow>

using namespace sheettest;

namespace {

// Builds a job whose tree has both pile sheets under the root, with their records created through
// the registry. The tests then work through the main window instead of calling the record
// functions.
class SheetJob : public MainWindowJob
{
protected:
    void SetUp() override
    {
        MainWindowJob::SetUp();
        Mod_Main::gEnterMode = 5;
        // Has to come before setUpJob, which creates the records of the tree's sheets by way of
        // the registry.
        river_bridge_pile::registerPileSheets();
        setUpJob({
            {"", "ROOT", "", -2001, -1},
            {"ROOT", "A230", "基礎クイ打工(Y004)", 0, 23, 0, "Y004"},
            {"ROOT", "A240", "基礎クイ抗頭処理(X832)", 0, 24, 0, "X832"},
        });
    }
    // Takes the grid of the form shown at that moment, so the same call reaches the other sheet
    // after open.
    grid::Spread& grid()
    {
        return *shownForm()->findChild<grid::Spread*>(QStringLiteral("sprBody"));
    }
    long fore(long col, long row)
    {
        grid().setCol(col);
        grid().setRow(row);
        return grid().ForeColor();
    }
    void typeInto(const char* name, const QString& text)
    {
        auto* box = shownForm()->findChild<input::NumberBox*>(QString::fromUtf8(name));
        // A failed ASSERT leaves only this helper, not the test that called it; it keeps the null
        // box from being used.
        ASSERT_NE(box, nullptr) << name;
        box->setFocus();
        box->selectAll();
        pressOn(box, Qt::Key_Backspace);
        typeKeys(box, text);
        grid().setFocus();
        QApplication::processEvents();
    }
};

TEST_F(SheetJob, PileSheetsTypedJudgedReopenedAndPrinted)
{
    // The sketch number given in the tree row has reached the sheet's head before there is any
    // window.
    EXPECT_EQ(rows("SELECT 豆図番号 FROM T基礎杭打工_HEAD"), "Y004");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T基礎杭頭_BODY"), "1");
    window = std::make_unique<frmMain>();
    window->resize(1300, 900);
    window->show();
    QApplication::processEvents();

    open("A230", "frmA230");
    typeInto("numHead_0", QStringLiteral("20"));
    enterCell(grid(), 1, 1, QStringLiteral("1"));
    enterCell(grid(), 2, 1, QStringLiteral("10"));
    enterCell(grid(), 3, 1, QStringLiteral("7"));
    enterCell(grid(), 5, 1, QStringLiteral("0"));
    enterCell(grid(), 6, 1, QStringLiteral("4"));
    QStringList shown;
    // Columns 4, 7, 9 and 10 are the two differences, the measured eccentricity and the direction:
    // 7 − 10 = −3, 4 − 0 = 4, and 5 from both.
    for (long c : {4L, 7L, 9L, 10L})
        shown << grid().cellText(c, 1);
    EXPECT_EQ(shown.join(QLatin1Char(' ')), QStringLiteral("-3 4 5 上流,右側へ"));
    EXPECT_EQ(grid().cellText(8, 1), QStringLiteral("5"));
    EXPECT_EQ(fore(9, 1), 0);
    // The smaller diameter lowers the allowed value from 5 to 4, so the measured 5 turns red.
    typeInto("numHead_0", QStringLiteral("16"));
    EXPECT_EQ(fore(9, 1), 255);
    // Two more piles with a差 5 − 5 = 0 and b差 −4 − 3 = −7. The zero is what later prints as ±0.
    for (long r = 2; r <= 3; ++r) {
        enterCell(grid(), 1, r, QString::number(r));
        enterCell(grid(), 2, r, QStringLiteral("5"));
        enterCell(grid(), 3, r, QStringLiteral("5"));
        enterCell(grid(), 5, r, QStringLiteral("3"));
        enterCell(grid(), 6, r, QStringLiteral("-4"));
    }
    ASSERT_EQ(grid().MaxRows(), 4);
    grid().setFocus();
    // The selection covers the third pile and the entry line. Only the pile goes, and as カウンタ
    // values are not renumbered, 1, 2 and 4 remain.
    grid().SetSelection(-1, 3, -1, 4);
    sheettest::press(grid(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(grid().MaxRows(), 3) << "the entry line stays";
    EXPECT_EQ(grid().cellText(0, 3), QStringLiteral("＊"));
    EXPECT_EQ(rows("SELECT カウンタ FROM T基礎杭打工_BODY ORDER BY カウンタ"), "1,2,4");
    const QString driving = pdfOf("基礎クイ打工");
    // Both the PDF's text and the expected one are squeezed, so spacing from the print layout does
    // not decide the match.
    for (const char* s : {"基礎クイ打工　出来形管理表", "打込み位置測定表", "上流,右側へ", "±0"})
        EXPECT_TRUE(squeeze(driving).contains(squeeze(QString::fromUtf8(s))))
            << s << "\n" << driving.toStdString();

    open("A240", "frmA240");
    enterCell(grid(), 1, 1, QStringLiteral("P1"));
    enterCell(grid(), 2, 1, QStringLiteral("12.345"));
    enterCell(grid(), 5, 1, QStringLiteral("800"));
    EXPECT_EQ(grid().cellText(8, 1), QStringLiteral("11545"));
    enterCell(grid(), 3, 1, QStringLiteral("12.350"));
    enterCell(grid(), 6, 1, QStringLiteral("790"));
    EXPECT_EQ(grid().cellText(9, 1), QStringLiteral("11560"));
    EXPECT_EQ(grid().cellText(10, 1), QStringLiteral("15"));
    const QString head = pdfOf("基礎クイ杭頭処理");
    // The print puts a sign before differences, +15 and +0.005, where the grid shows a bare 15.
    for (const char* s : {"基礎クイ杭頭処理　出来形管理表", "P1", "11545", "+15", "+0.005"})
        EXPECT_TRUE(squeeze(head).contains(squeeze(QString::fromUtf8(s))))
            << s << "\n" << head.toStdString();

    // Both sheets show again what was typed.
    open("A230", "frmA230");
    // Coming back to the sheet, text and red judgement have to be built again from the stored
    // values, with nothing typed.
    EXPECT_EQ(grid().cellText(10, 1), QStringLiteral("上流,右側へ"));
    EXPECT_EQ(fore(9, 1), 255);
    open("A240", "frmA240");
    EXPECT_EQ(grid().cellText(10, 1), QStringLiteral("15"));
    // The whole run is expected to pass without a single message, so each one found is reported as
    // a failure with its text.
    for (const auto& q : prompter.questions())
        ADD_FAILURE() << "unexpected message: " << q.title << " / " << q.text;

    // An independent reader recomputes every stored difference, eccentricity
    // and Ｈ１ from the typed values.
    const QString script = QStringLiteral(R"py(
import math, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
assert db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
n = 0
for a1, a2, ad, b1, b2, bd, amount in db.execute(
        "SELECT a設計, a実測, a差, b設計, b実測, b差, 偏心量実測値 FROM T基礎杭打工_BODY WHERE a設計 IS NOT NULL"):
    assert ad == a2 - a1 and bd == b2 - b1, (ad, bd)
    assert amount == math.floor(math.hypot(round(ad), round(bd)) + 0.5), amount
    n += 1
for row in db.execute("SELECT 杭長設計, 杭長実測, 杭長差, H設計, H実測, H差, H1設計, H1実測, H1差 "
                      "FROM T基礎杭頭_BODY WHERE 杭長設計 IS NOT NULL"):
    l1, l2, ld, h1, h2, hd, k1, k2, kd = row
    assert ld == round(l2 - l1, 3), ld
    assert hd == h2 - h1, hd
    assert k1 == round(l1 * 1000 - h1) and k2 == round(l2 * 1000 - h2) and kd == k2 - k1, row
    n += 1
print(n)
)py");
    // The script opens the job's data file by the path in argv[1] and stops with an error at the
    // first value that differs. It rounds the eccentricity by adding 0.5 and taking the floor,
    // because Python's round sends halves to the even neighbour: 2.5 would give 2 instead of 3.
    const ToolRun run = runTool(QStringLiteral("python3"), {QStringLiteral("-c"), script,
                                                            QString::fromStdString(file.string())});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    // Three rows are checked: the two driving piles left after the delete and one pile head. The
    // entry lines have Null design values and are left out, so the count also shows that the loops
    // did not run empty.
    EXPECT_EQ(QString::fromUtf8(run.out).trimmed(), QStringLiteral("3"));
}

} // namespace

// The File menu's bulk output writes each ticked sheet without opening it.
TEST_F(SheetJob, BulkPdfOutputWritesBothSheets)
{
    // No sheet is opened or typed into, so the output has to work from freshly created records: a
    // head and one blank pile row each.
    window = std::make_unique<frmMain>();
    window->show();
    QApplication::processEvents();
    for (const char* key : {"A230", "A240"})
        bulkPrintSheet(key, dir, key);
}
