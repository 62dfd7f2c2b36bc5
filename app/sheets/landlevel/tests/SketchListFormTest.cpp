// The sketch-and-list entry forms (A360, A370, A380) driven as a user drives
// them, offscreen: typed values, the computed columns stored with their
// rows, station cells, Delete over a block in one transaction, the
// measurer and the plot block, the load messages.

#include "grid/Spread.h"
#include "shell/SketchServices.h"
#include "sheets/family/PrintCuts.h"
#include "input/InputBoxes.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/landlevel/A360/frmA360.h"
#include "sheets/landlevel/A360/modA360.h"
#include "sheets/landlevel/A370/frmA370.h"
#include "sheets/landlevel/A370/modA370.h"
#include "sheets/landlevel/A380/frmA380.h"
#include "sheets/landlevel/A380/modA380.h"

#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QToolTip>

using namespace sheettest;

namespace {

template <class Form> class ListForm : public FormData<Form>
{
public:
    grid::Spread& grid()
    {
        return *this->form->template findChild<grid::Spread*>(QStringLiteral("sprBody"));
    }
    void enter(long col, long row, const QString& text) { enterCell(grid(), col, row, text); }
    std::string stored(const char* table, const std::string& columns, int row, int page = 1)
    {
        return this->rows("SELECT " + columns + " FROM " + table +
                          " WHERE 管理番号 = 60 AND ページ番号 = " + std::to_string(page) +
                          " AND カウンタ = " + std::to_string(row));
    }
};

using A360Form = ListForm<frmA360>;
using A370Form = ListForm<frmA370>;
using A380Form = ListForm<frmA380>;

TEST_F(A360Form, DifferencesAreComputedShownAndStoredWithTheRow)
{
    ASSERT_EQ(modA360::gfCreateSheet(60, 1, 0, "Y001"), 0);
    ASSERT_EQ(openPage(60, 1), 0);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("表土厚・耕作土厚管理表"));
    EXPECT_EQ(grid().ActiveCol(), 4);
    enter(7, 2, QStringLiteral("15"));
    EXPECT_EQ(grid().cellText(9, 2), QString()) << "empty while 表土管理 is empty, not 0";
    EXPECT_EQ(stored("T表土_管理_BODY", "表土差 IS NULL", 2), "1");
    enter(8, 2, QStringLiteral("12.5"));
    EXPECT_EQ(grid().cellText(9, 2), QStringLiteral("-2.5"));
    EXPECT_EQ(stored("T表土_管理_BODY", "表土設計, 表土管理, 表土差", 2), "15|12.5|-2.5");
    enter(10, 2, QStringLiteral("20"));
    enter(11, 2, QStringLiteral("21.5"));
    EXPECT_EQ(stored("T表土_管理_BODY", "耕作差", 2), "1.5");
    // The computed column takes no typing.
    enter(9, 2, QStringLiteral("7"));
    EXPECT_EQ(stored("T表土_管理_BODY", "表土差", 2), "-2.5");
}

// A text the page prints cut is told at its cell as it is typed: the
// location column prints one character whole and cuts a second, and its
// two characters stored are told before a third is refused; a remark that
// prints whole tells nothing. The data file holds what the cell shows.
template <class Form> void expectLocationToldWhole(ListForm<Form>& t, long col, const char* table)
{
    const QString message = family::printCutMessage();
    const auto told = [&] { return QToolTip::isVisible() && QToolTip::text().contains(message); };
    grid::Spread& g = t.grid();
    g.setFocus();
    g.SetActiveCell(col, 1);
    QToolTip::hideText();
    typeKeys(g, QStringLiteral("左"));
    QApplication::processEvents();
    EXPECT_FALSE(told()) << "one character prints whole";
    typeKeys(g, QStringLiteral("端"));
    QApplication::processEvents();
    EXPECT_FALSE(told()) << "the two the form takes print whole";
    QToolTip::hideText();
    typeKeys(g, QStringLiteral("部"));
    QApplication::processEvents();
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("2文字までしか入力できません。")))
        << QToolTip::text().toStdString();
    EXPECT_FALSE(told()) << "the length's refusal tells no print cut";
    press(g, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g.cellText(col, 1), QStringLiteral("左端"));
    EXPECT_EQ(t.stored(table, "位置", 1), "左端");
    QToolTip::hideText();
}

// The catalogue answers with `picked`; copies and drawings are counted.
class PickedSketch : public shell::ISketchServices
{
public:
    void showCatalog(const std::string&) override { shell::gstrSelMamezuNo = picked; }
    long gfCopyMasterMamezu(long sysId, const std::string& no, const std::string& table,
                            const std::string& column, long& edaNo) override
    {
        copied.push_back(std::to_string(sysId) + " " + no + " " + table + " " + column + " " +
                         std::to_string(edaNo));
        return copyStatus;
    }
    long gfDrawMamezuOnPicture(QLabel& box, long, long, long, const std::string&,
                               const std::string&) override
    {
        ++draws;
        box.setText(QStringLiteral("sketch"));
        return 0;
    }
    std::string picked;
    std::vector<std::string> copied;
    long copyStatus = 0;
    int draws = 0;
};

// "豆図選択" replaces the drawing by the picked master sketch and keeps the
// sheet's sketch number; nothing picked changes nothing; a copy that fails
// is told.
TEST_F(A360Form, AnotherMasterSketchReplacesTheDrawingOnly)
{
    ASSERT_EQ(modA360::gfCreateSheet(60, 1, 0, "Y001"), 0);
    PickedSketch sketches;
    shell::setSketchServices(&sketches);
    struct Restore
    {
        ~Restore() { shell::setSketchServices(nullptr); }
    } restore;
    ASSERT_EQ(openPage(60, 1), 0);
    auto* select = form->findChild<QPushButton*>(QStringLiteral("cmdMameSelect"));
    ASSERT_NE(select, nullptr);
    const int drawnAtLoad = sketches.draws;
    select->click();
    EXPECT_TRUE(sketches.copied.empty()) << "nothing picked";
    sketches.picked = " Y005 ";
    select->click();
    ASSERT_EQ(sketches.copied.size(), 1u);
    EXPECT_EQ(sketches.copied[0], "60 Y005 T表土_管理_HEAD 豆図 -1");
    EXPECT_EQ(sketches.draws, drawnAtLoad + 1) << "the new drawing is shown";
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_EQ(rows("SELECT 豆図番号 FROM T表土_管理_HEAD WHERE 管理番号 = 60"), "Y001");
    sketches.copyStatus = 3021;
    select->click();
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.last()->text.substr(0, prompter.last()->text.find('\r')),
              "明細データ取得に失敗しました");
    EXPECT_EQ(prompter.last()->title, "DBエラー");
    form.reset();
}

// The location's column holds the two characters the form takes: they
// print whole, and typing them tells no cut.
TEST_F(A360Form, ALocationOfTheTwoCharactersTheFormTakesIsToldNoCut)
{
    ASSERT_EQ(modA360::gfCreateSheet(60, 1, 0, "Y001"), 0);
    ASSERT_EQ(openPage(60, 1), 0);
    expectLocationToldWhole(*this, 6, "T表土_管理_BODY");
}

TEST_F(A370Form, ALocationOfTheTwoCharactersTheFormTakesIsToldNoCut)
{
    ASSERT_EQ(modA370::gfCreateSheet(60, 1, 0, "Y001"), 0);
    ASSERT_EQ(openPage(60, 1), 0);
    expectLocationToldWhole(*this, 7, "T表土_検査_BODY");
}

// "No." cells store "No." and the number and edit the bare number.
TEST_F(A360Form, StationsStoreNoAndTheNumber)
{
    ASSERT_EQ(modA360::gfCreateSheet(60, 1, 0, "Y001"), 0);
    ASSERT_EQ(openPage(60, 1), 0);
    enter(4, 1, QStringLiteral("12"));
    EXPECT_EQ(grid().cellText(4, 1), QStringLiteral("No.12"));
    EXPECT_EQ(stored("T表土_管理_BODY", "測点", 1), "No.12");
    grid().setFocus();
    grid().SetActiveCell(4, 1);
    grid().setEditMode(true);
    ASSERT_TRUE(grid().EditMode());
    EXPECT_EQ(static_cast<QLineEdit*>(grid().editorWidget())->text(), QStringLiteral("12"));
    press(grid(), Qt::Key_Return);
    EXPECT_EQ(stored("T表土_管理_BODY", "測点", 1), "No.12");
}

// Apostrophes in the plot block and the remarks go in as text.
TEST_F(A360Form, PlotBlockAndRemarksRoundTripApostrophes)
{
    ASSERT_EQ(modA360::gfCreateSheet(60, 1, 0, "Y001"), 0);
    ASSERT_EQ(openPage(60, 1), 0);
    auto* hoku = form->findChild<input::TextBox*>(QStringLiteral("txtHoku"));
    ASSERT_TRUE(hoku);
    hoku->setFocus();
    typeKeys(hoku, QStringLiteral("A'1"));
    grid().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rows("SELECT ほ区 FROM T表土_管理_HEAD WHERE 管理番号 = 60"), "A'1");
    enter(13, 3, QStringLiteral("O'K"));
    EXPECT_EQ(stored("T表土_管理_BODY", "備考", 3), "O'K");
}

// Delete over a block empties the inputs in the grid and in the data, and
// the results with them; a refusal leaves every cell of the block as it was.
TEST_F(A380Form, DeleteOverABlockIsOneTransaction)
{
    ASSERT_EQ(modA380::gfCreateSheet(60, 1, 0, "Y003"), 0);
    ASSERT_EQ(openPage(60, 1), 0);
    enter(7, 1, QStringLiteral("12.5"));
    enter(8, 1, QStringLiteral("0.5"));
    enter(10, 1, QStringLiteral("1.2"));
    EXPECT_EQ(stored("T現況地盤工_BODY", "丁張高, 現況地盤高, 切盛", 1), "13|11.8|0.7");
    EXPECT_EQ(grid().cellText(12, 1), QStringLiteral("0.70"));
    enter(10, 1, QStringLiteral("0.2"));
    EXPECT_EQ(stored("T現況地盤工_BODY", "現況地盤高, 切盛", 1), "12.8|-0.3");

    // A refused write in the block: nothing of the block is stored.
    sqlite3_exec(Mod_DBIO::gAdoCon->handle(),
                 "CREATE TEMP TRIGGER refuse BEFORE UPDATE OF H ON T現況地盤工_BODY "
                 "BEGIN SELECT RAISE(ABORT, 'locked'); END",
                 nullptr, nullptr, nullptr);
    prompter.clear();
    grid().setFocus();
    grid().SetSelection(7, 1, 10, 1);
    press(grid(), Qt::Key_Delete);
    EXPECT_EQ(stored("T現況地盤工_BODY", "計画高, 丁張仮, H, 切盛", 1), "12.5|0.5|0.2|-0.3");
    EXPECT_EQ(grid().cellText(7, 1), QStringLiteral("12.50")) << "the grid shows the data again";
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_NE(prompter.last()->text.find("更新に失敗しました"), std::string::npos);
    sqlite3_exec(Mod_DBIO::gAdoCon->handle(), "DROP TRIGGER refuse", nullptr, nullptr, nullptr);

    grid().setFocus();
    grid().SetSelection(7, 1, 12, 1);
    press(grid(), Qt::Key_Delete);
    EXPECT_EQ(stored("T現況地盤工_BODY",
                     "COALESCE(計画高, 丁張仮, 丁張高, H, 現況地盤高, 切盛) IS NULL", 1),
              "1");
    EXPECT_EQ(grid().cellText(12, 1), QString());
}

TEST_F(A370Form, DifferencesTakeTheInspectionValue)
{
    ASSERT_EQ(modA370::gfCreateSheet(60, 1, 0, "Y002"), 0);
    ASSERT_EQ(openPage(60, 1), 0);
    EXPECT_EQ(grid().ActiveCol(), 4);
    EXPECT_FALSE(form->findChild<input::TextBox*>(QStringLiteral("txtHoku")));
    enter(8, 1, QStringLiteral("15"));
    enter(9, 1, QStringLiteral("14"));
    EXPECT_EQ(grid().cellText(11, 1), QString()) << "no inspection value yet";
    enter(10, 1, QStringLiteral("15.5"));
    EXPECT_EQ(stored("T表土_検査_BODY", "表土差", 1), "0.5");
    enter(9, 1, QStringLiteral("13"));
    EXPECT_EQ(stored("T表土_検査_BODY", "表土差", 1), "0.5");
}

// A missing HEAD row or page: the load message, the form not shown.
TEST_F(A380Form, MissingRowsShowTheLoadMessages)
{
    ASSERT_EQ(modA380::gfCreateSheet(60, 1, 0, "Y003"), 0);
    struct Case
    {
        const char* name;
        long sysId, pageNo;
        const char* message;
    } cases[] = {
        {"no HEAD row", 61, 1, "HEADデータ取得に失敗しました\r"},
        {"no rows of the page", 60, 2, "明細データ取得に失敗しました\r"},
    };
    for (const auto& c : cases) {
        prompter.clear();
        EXPECT_NE(openPage(c.sysId, c.pageNo), 0) << c.name;
        ASSERT_EQ(prompter.questions().size(), 1u) << c.name;
        EXPECT_EQ(prompter.last()->text.substr(0, std::string(c.message).find('\r')),
                  std::string(c.message).substr(0, std::string(c.message).find('\r')));
        EXPECT_NE(prompter.last()->text.find("処理を中止します"), std::string::npos);
        EXPECT_EQ(prompter.last()->title, "DBエラー");
        EXPECT_FALSE(form->isVisible());
        form.reset();
    }
}

// The values survive closing and opening the page again.
TEST_F(A380Form, ValuesSurviveAReopen)
{
    ASSERT_EQ(modA380::gfCreateSheet(60, 1, 0, "Y003"), 0);
    ASSERT_EQ(openPage(60, 1), 0);
    enter(4, 5, QStringLiteral("3"));
    enter(7, 5, QStringLiteral("12.5"));
    enter(8, 5, QStringLiteral("0.5"));
    enter(10, 5, QStringLiteral("1.2"));
    form->Form_Unload();
    ASSERT_EQ(openPage(60, 1), 0);
    EXPECT_EQ(grid().cellText(4, 5), QStringLiteral("No.3"));
    EXPECT_EQ(grid().cellText(9, 5), QStringLiteral("13.00"));
    EXPECT_EQ(grid().cellText(11, 5), QStringLiteral("11.80"));
    EXPECT_EQ(grid().cellText(12, 5), QStringLiteral("0.70"));
}

// An independent reader of the data file recomputes the stored heights of
// A380 and the differences of A360 and A370 and agrees.
TEST_F(A380Form, AnIndependentReaderAgreesWithTheStoredResults)
{
    ASSERT_EQ(modA380::gfCreateSheet(60, 1, 0, "Y003"), 0);
    ASSERT_EQ(modA360::gfCreateSheet(60, 1, 0, "Y001"), 0);
    ASSERT_EQ(modA370::gfCreateSheet(60, 1, 0, "Y002"), 0);
    ASSERT_EQ(openPage(60, 1), 0);
    enter(7, 2, QStringLiteral("12.5"));
    enter(8, 2, QStringLiteral("0.5"));
    enter(10, 2, QStringLiteral("1.2"));
    enter(7, 3, QStringLiteral("8.37"));
    enter(8, 3, QStringLiteral("1.11"));
    enter(10, 3, QStringLiteral("0.2"));
    form->Form_Unload();
    form.reset();
    {
        frmA360 f360;
        long a = 60, b = 1, c = 0;
        ASSERT_EQ(f360.gfFormShow(a, b, c), 0);
        auto& g = *f360.findChild<grid::Spread*>(QStringLiteral("sprBody"));
        enterCell(g, 7, 4, QStringLiteral("15"));
        enterCell(g, 8, 4, QStringLiteral("12.5"));
        f360.Form_Unload();
    }
    {
        frmA370 f370;
        long a = 60, b = 1, c = 0;
        ASSERT_EQ(f370.gfFormShow(a, b, c), 0);
        auto& g = *f370.findChild<grid::Spread*>(QStringLiteral("sprBody"));
        enterCell(g, 12, 5, QStringLiteral("20"));
        enterCell(g, 14, 5, QStringLiteral("18.5"));
        f370.Form_Unload();
    }
    const char* script = R"PY(
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
bad = []
def near(a, b):
    return a is not None and b is not None and abs(a - b) < 1e-9
for no, plan, kari, chou, h, genkyo, kirimori in con.execute(
        "SELECT カウンタ, 計画高, 丁張仮, 丁張高, H, 現況地盤高, 切盛 FROM T現況地盤工_BODY "
        "WHERE 管理番号 = 60 AND 計画高 IS NOT NULL"):
    if not (near(chou, round(plan + kari, 2)) and near(genkyo, round(chou - h, 2))
            and near(kirimori, round(plan - genkyo, 2))):
        bad.append("A380 row %d" % no)
for table, pairs in (("T表土_管理_BODY", (("表土管理", "表土設計", "表土差"),)),
                     ("T表土_検査_BODY", (("耕作検査", "耕作設計", "耕作差"),))):
    for m, d, diff in pairs:
        for a, b, c in con.execute("SELECT %s, %s, %s FROM %s WHERE 管理番号 = 60" % (m, d, diff, table)):
            if a is not None and b is not None and not near(c, round(a - b, 1)):
                bad.append(table)
            if (a is None or b is None) and c is not None:
                bad.append(table + " stale")
if con.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
    bad.append("integrity")
print(" ".join(bad) or "agree")
)PY";
    const ToolRun run =
        runTool(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script),
                                            QString::fromStdString(file.string())});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.trimmed().toStdString(), "agree");
    EXPECT_EQ(stored("T現況地盤工_BODY", "丁張高, 現況地盤高, 切盛", 3), "9.48|9.28|-0.91");
}

} // namespace
