// A new job with the channel, dam and bridge sheets made through the job
// wizard behind the real main window; each sheet opened from the tree,
// typed into by control names, judged, back after a reopen, and printed to
// a PDF that qpdf accepts and pdftotext reads.

#include "forms/testing/MenuClicks.h"
#include "forms/testing/ItemClicks.h"
#include "chart/Chart.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "report/testing/PdfTools.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/NewJobFixture.h"
#include "sheets/river_bridge_pile/RiverBridgeSheets.h"

#include <QLabel>
#include <QMdiSubWindow>

using namespace sheettest;

namespace {

// Runs four sheets end to end on one job and one data file. makeJob answers the wizard's dialogs
// by object name, and limits adds the tolerances before a sheet is opened. open brings a sheet
// forward from the tree; grid and the printing work on whichever form is then shown, so an open
// has to come first. The test types into each sheet, returns to each to compare values and
// colours, and finally lets Python's sqlite3 recompute the stored differences from the same file.
class RiverBridgeJob : public NewJobFixture
{
protected:
    void registerGroups() override { river_bridge_pile::registerRiverBridgeSheets(); }

    void makeJob()
    {
        // Keyed by the dialog's object name, so the order of the entries does not matter. A dialog
        // with no entry is only closed.
        std::map<std::string, std::function<void(QDialog&)>> steps = {
            {"frmFileNewOneself",
             [](QDialog& d) {
                 child<QLineEdit>(d, "txtJigyou")->setText(QStringLiteral("河川事業"));
                 child<QLineEdit>(d, "txtKouji")->setText(QStringLiteral("流路整備工事"));
                 child<QPushButton>(d, "cmdOK")->click();
             }},
            {"frmSelectReport",
             [](QDialog& d) {
                 auto* combo = child<QComboBox>(d, "cmbBukyoku");
                 combo->setCurrentIndex(0);
                 // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so
                 // the signal is sent by hand for whatever listens to it.
                 emit combo->activated(0);
                 auto& tree = *child<shell::TreeView>(d, "treReportTree");
                 // The same four keys are later passed to open, which fails on a key that has no
                 // node in the tree.
                 for (const char* key : {"A110-002", "A120", "A130", "A140"})
                     tick(tree, key);
                 child<QPushButton>(d, "cmdOK")->click();
             }},
            {"frmConfirmationReport",
             [](QDialog& d) { child<QPushButton>(d, "cmdOK")->click(); }},
            {"frmKojiMNT", [](QDialog& d) { child<QPushButton>(d, "cmd_Ok")->click(); }},
        };
        // The answer has to be in place before the menu click, because the wizard asks its
        // question while that click is still running.
        prompter.answer(forms::vbYes);
        shell::ModalDriverScope scope([&](QDialog& d) {
            if (auto step = steps.find(d.objectName().toStdString()); step != steps.end())
                step->second(d);
            // A step normally closes its dialog through the OK button. One that stays visible
            // would hold its modal loop, and the menu click below would not return.
            if (d.isVisible())
                d.close();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileNew")));
    }
    void open(const std::string& key, const char* formName)
    {
        shell::TreeNode* node = window->reportTree()->node(key);
        ASSERT_NE(node, nullptr) << key;
        // A failed ASSERT returns from open only, not from the test that called it.
        ASSERT_TRUE(formstest::clickItem(*window->reportTree(), node)) << key;
        ASSERT_NE(shownForm(), nullptr) << key;
        EXPECT_EQ(shownForm()->objectName(), QString::fromUtf8(formName));
    }
    QWidget* shownForm() const
    {
        // Gives null both when there is no current form window and when that window is hidden, so
        // open can tell that nothing came up.
        QMdiSubWindow* w = window->currentFormWindow();
        return w && w->isVisible() ? w->widget() : nullptr;
    }
    grid::Spread& grid(const char* name)
    {
        // Names such as sprBody occur on more than one form, so the search starts at the shown
        // form. Ask again after each open instead of keeping a reference to another sheet's grid.
        // The form must be shown and the name must exist, as neither pointer is tested.
        return *shownForm()->findChild<grid::Spread*>(QString::fromUtf8(name));
    }
    long fore(grid::Spread& g, long col, long row)
    {
        // ForeColor answers for the cell set by Col and Row, so both are set first, and the grid
        // is left pointing at that cell.
        g.setCol(col);
        g.setRow(row);
        return g.ForeColor();
    }
    // The examples' limits, newer than the shipped ones.
    void limits(long formNo, const char* item, int upper)
    {
        // The lower limit is the upper one negated: 15 is stored as +15 and -15. The item goes
        // between quotes as it stands, so it must not contain a quote itself.
        exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 上限, 下限, 単位番号, 開始日付) "
             "VALUES (1, " +
             std::to_string(formNo) + ", '" + item + "', " + std::to_string(upper) + ", " +
             std::to_string(-upper) + ", 1, '2030/04/01')");
    }
};

TEST_F(RiverBridgeJob, SheetsOpenFromTheTreeJudgeKeepTheirValuesAndPrint)
{
    makeJob();
    limits(14, "Ａ", 15);
    limits(12, "砂防", 15);
    limits(13, "橋台橋脚", 15);
    // With a limit of 5, the channel difference of 0.055 m typed below counts as 5.5 and is over.
    for (const char* item : {"築堤２", "護岸２", "河床"})
        limits(11, item, 5);

    open("A140", "frmA140");
    grid::Spread& deck = grid("sprBody");
    // Two rows on either side of the limit of 15: 12.345 - 12.330 = 0.015 m is exactly on it and
    // keeps colour 0, while 12.346 - 12.330 = 0.016 m is over and turns 255.
    enterCell(deck, 1, 1, QStringLiteral("12.330"));
    enterCell(deck, 2, 1, QStringLiteral("12.345"));
    EXPECT_EQ(fore(deck, 3, 1), 0);
    enterCell(deck, 1, 2, QStringLiteral("12.330"));
    enterCell(deck, 2, 2, QStringLiteral("12.346"));
    EXPECT_EQ(fore(deck, 3, 2), 255);

    open("A120", "frmA120");
    grid::Spread& dam = grid("sprBody");
    enterCell(dam, 1, 33, QStringLiteral("20.000"));
    enterCell(dam, 2, 33, QStringLiteral("20.0155"));
    EXPECT_EQ(fore(dam, 3, 33), 255) << "0.0155 m kept as 0.016 m is over 15 mm";

    open("A130", "frmA130");
    grid::Spread& pier = grid("sprBody_1");
    // Equal heights give a difference of 0, which the printed sheet must later show as ±0 and not
    // as a blank.
    enterCell(pier, 1, 8, QStringLiteral("5.000"));
    enterCell(pier, 2, 8, QStringLiteral("5.000"));
    EXPECT_EQ(pier.cellText(3, 8).toDouble(), 0);

    open("A110-002", "frmA110");
    // The tree key's ending chooses the branch of frmA110; the label shows that -002 opened 砂防.
    EXPECT_EQ(shownForm()->findChild<QLabel*>(QStringLiteral("lblEda"))->text(),
              QStringLiteral("砂防"));
    grid::Spread& levee = grid("sprBody_1");
    // Here a grid column is one station and the rows are its heights: column 3 is the record with
    // カウンタ=3, row 1 the planned and row 2 the left measured height. 12.400 - 12.345 = 0.055 m.
    enterCell(levee, 3, 1, QStringLiteral("12.345"));
    enterCell(levee, 3, 2, QStringLiteral("12.400"));
    EXPECT_EQ(fore(levee, 3, 2), 255);
    auto* chart = shownForm()->findChild<chart::Chart*>(QStringLiteral("chDiff_1"));
    ASSERT_NE(chart, nullptr);
    // The chart shows the stored metres times 100, so 0.055 becomes 5.5.
    EXPECT_NEAR(chart->value(3, 1).value(), 5.5, 1e-9);
    // Read while the sheet is still open: the difference must already be in the table without
    // leaving the form.
    EXPECT_EQ(rows("SELECT 築堤左差 FROM T河川砂防_BODY WHERE カウンタ=3"), "0.055");

    // Back on each sheet: the values and their colours.
    open("A140", "frmA140");
    EXPECT_EQ(grid("sprBody").cellText(2, 2).toDouble(), 12.346);
    EXPECT_EQ(fore(grid("sprBody"), 3, 2), 255);
    const QString deckText = pdfOf("上部工");
    for (const char* s : {"橋梁（上部工）出 来 形 管 理 表", "+0.015", "+0.016", "12.346"})
        EXPECT_TRUE(deckText.contains(QString::fromUtf8(s))) << s << "\n"
                                                             << deckText.toStdString();
    open("A130", "frmA130");
    EXPECT_EQ(grid("sprBody_1").cellText(2, 8).toDouble(), 5);
    const QString pierText = pdfOf("橋台橋脚");
    for (const char* s : {"橋梁（橋台工、橋脚工）出 来 形 管 理 表", "±0"})
        EXPECT_TRUE(pierText.contains(QString::fromUtf8(s))) << s;
    open("A120", "frmA120");
    EXPECT_EQ(fore(grid("sprBody"), 3, 33), 255);
    const QString damText = pdfOf("砂防堰堤");
    EXPECT_TRUE(damText.contains(QStringLiteral("出 来 形 管 理 表")));
    open("A110-002", "frmA110");
    EXPECT_EQ(grid("sprBody_1").cellText(3, 2).toDouble(), 12.4);
    EXPECT_EQ(fore(grid("sprBody_1"), 3, 2), 255);
    const QString channelText = pdfOf("流路工");
    for (const char* s : {"（流路工）出来形管理表", "砂防", "12.400"})
        EXPECT_TRUE(channelText.contains(QString::fromUtf8(s))) << s;
    // An independent reader of the data file finds it sound and agrees with
    // every stored difference.
    const char* reader = R"(
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
assert con.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
checked = 0
for table in ("T橋梁_上部工_BODY", "T橋梁_橋台橋脚_BODY1", "T橋梁_橋台橋脚_BODY2", "T砂防_BODY"):
    for plan, meas, diff in con.execute(f"SELECT 計画高, 実測高, 差 FROM {table}"):
        if plan is None or meas is None:
            assert diff is None, (table, plan, meas, diff)
        else:
            assert abs(diff - (meas - plan)) < 1e-9, (table, plan, meas, diff)
            checked += 1
pairs = (("築堤計画高", "築堤左実測高", "築堤左差"), ("築堤計画高", "築堤右実測高", "築堤右差"),
         ("護岸計画高", "護岸左実測高", "護岸左差"), ("護岸計画高", "護岸右実測高", "護岸右差"),
         ("河床計画高", "河床実測高", "河床差"))
for plan_c, meas_c, diff_c in pairs:
    for plan, meas, diff in con.execute(f"SELECT {plan_c}, {meas_c}, {diff_c} FROM T河川砂防_BODY"):
        if plan is None or meas is None:
            assert diff is None, (diff_c, plan, meas, diff)
        else:
            assert diff == round(meas - plan, 3), (diff_c, plan, meas, diff)
            checked += 1
print(checked)
)";
    // With -c, the argument after the script text arrives as sys.argv[1], here the path of the
    // job's data file.
    const ToolRun read = runTool(QStringLiteral("python3"),
                                 {QStringLiteral("-c"), QString::fromUtf8(reader),
                                  QString::fromStdString(file.string())});
    EXPECT_EQ(read.exitCode, 0) << read.out.toStdString();
    // Five height pairs were typed: two on A140 and one each on A120, A130 and the left bank of
    // A110. Another typed pair changes this count.
    EXPECT_EQ(read.out.trimmed(), QStringLiteral("5")) << read.out.toStdString();
    for (const auto& q : prompter.questions())
        if (q.title != "") // the wizard's own confirmation is answered above
            EXPECT_EQ(q.text.find("失敗"), std::string::npos) << q.title << " / " << q.text;
}

} // namespace
