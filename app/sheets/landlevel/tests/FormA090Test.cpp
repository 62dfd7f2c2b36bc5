// The land-levelling form A090 driven as a user drives it, offscreen: the
// level survey and the foresights' count, sum, average and finish height,
// red foresights, the topsoil average and H-5, the levee difference stored
// and judged whenever its values change, and the closed form when a
// reference value is missing.

#include "chart/Chart.h"
#include "core/Mod_CommonForms.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/landlevel/A090/frmA090.h"
#include "sheets/landlevel/A090/modA090.h"
#include "sheets/landlevel/A090/rptA090.h"
#include "vb/Conversions.h"

#include <QTest>

using namespace sheettest;

namespace {

class A090Form : public FormData<frmA090>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        treeRow(90, 9);
        ASSERT_EQ(modA090::gfCreateSheet(90, 1, 0), 0);
        // Limits the examples are judged against.
        exec("DELETE FROM MT基準値 WHERE 様式番号 = 9");
        for (const char* item : {"均平度", "ａ", "ｂ", "ｃ"}) {
            const bool kin = std::string(item) == "均平度";
            exec(std::string(
                     "INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 上限, 下限, 単位番号, "
                     "開始日付) VALUES (1, 9, '") +
                 item + "', " + (kin ? "50, -50" : "0, -5") + ", 1, '2004-04-01')");
        }
    }
    grid::Spread& fs(char side, int g)
    {
        return *form->findChild<grid::Spread*>(QStringLiteral("spr%1Body_%2").arg(side).arg(g));
    }
    grid::Spread& named(const char* name)
    {
        return *form->findChild<grid::Spread*>(QString::fromLatin1(name));
    }
    input::NumberBox& head(char side, int i)
    {
        return *form->findChild<input::NumberBox*>(QStringLiteral("num%1Head_%2").arg(side).arg(i));
    }
    input::NumberBox& box(const char* name)
    {
        return *form->findChild<input::NumberBox*>(QString::fromLatin1(name));
    }
    void typeInto(input::NumberBox& b, const QString& text)
    {
        b.setFocus();
        typeKeys(&b, text);
        fs('L', 0).setFocus();
        QApplication::processEvents();
    }
    long color(grid::Spread& g, long col, long row)
    {
        g.setCol(col);
        g.setRow(row);
        return g.ForeColor();
    }
    std::string num(input::NumberBox& b) { return b.Value().isNull() ? "" : vb::CStr(b.Value()); }
};

TEST_F(A090Form, LevelSurveyAndForesightsGiveTheFinishHeight)
{
    ASSERT_EQ(openPage(90, 1), 0);
    typeInto(head('R', 1), QStringLiteral("10.000"));
    typeInto(head('R', 2), QStringLiteral("1.500"));
    EXPECT_EQ(num(head('R', 3)), "11.5");
    enterCell(fs('R', 0), 1, 1, QStringLiteral("1.200"));
    enterCell(fs('R', 0), 2, 1, QStringLiteral("1.300"));
    EXPECT_EQ(num(head('R', 5)), "2");
    EXPECT_EQ(num(head('R', 4)), "2.5");
    EXPECT_EQ(num(head('R', 6)), "1.25");
    EXPECT_EQ(num(head('R', 7)), "10.25");
    EXPECT_EQ(color(fs('R', 0), 1, 1), 0);
    EXPECT_EQ(color(fs('R', 0), 2, 1), 0);
    // ±7 cm from the same mean: both red; the chart holds the deviations in cm.
    enterCell(fs('R', 0), 1, 1, QStringLiteral("1.180"));
    enterCell(fs('R', 0), 2, 1, QStringLiteral("1.320"));
    EXPECT_EQ(num(head('R', 6)), "1.25");
    EXPECT_EQ(color(fs('R', 0), 1, 1), 255);
    EXPECT_EQ(color(fs('R', 0), 2, 1), 255);
    auto* ch = form->findChild<chart::Chart*>(QStringLiteral("chRBody_0"));
    EXPECT_NEAR(*ch->value(1, 1), 7.0, 1e-9);
    EXPECT_EQ(ch->value(1, 2), 5.0);
    EXPECT_FALSE(form->findChild<chart::Chart*>(QStringLiteral("chRBody_1"))->value(1, 2))
        << "a group without numbers has no limit lines";
    form->Form_Unload();
    EXPECT_EQ(rows("SELECT BMORTPCH, BS, IH, FS合計, n_, FS平均, 仕上高, FS1, FS2, FS12 FROM "
                   "T整地工_整地 WHERE 管理番号 = 90"),
              "10|1.5|11.5|2.5|2|1.25|10.25|1.18|1.32|");
    // The values survive a reopen.
    ASSERT_EQ(openPage(90, 1), 0);
    EXPECT_EQ(fs('R', 0).cellText(2, 1), QStringLiteral("1.320"));
    EXPECT_EQ(num(head('R', 7)), "10.25");
    EXPECT_EQ(color(fs('R', 0), 2, 1), 255);
}

// One point, one judgement on screen and on paper: the form judges a
// foresight against the mean it shows (to the millimetre), and the page
// charts it against the same mean. FS 1.300 from a stored mean 1.2496111
// was black on the form (1.250, −5.0 ㎝) and −5.04 ㎝, past the line, on
// the page.
TEST_F(A090Form, TheFormAndThePageJudgeAPointAlike)
{
    const struct
    {
        const char* name;
        const char* stored; // the plot's mean as stored
        const char* reading;
        double shownCm;     // the mean shown minus the reading
        bool passes;        // within ±5 ㎝
    } rows[] = {
        {"a mean stored under the shown one, on the lower limit", "1.2496111", "1.300", -5.0, true},
        {"a mean stored over the shown one, on the upper limit", "1.2504999", "1.200", 5.0, true},
        {"a millimetre past the lower limit", "1.2496111", "1.301", -5.1, false},
        {"a millimetre past the upper limit", "1.2504999", "1.199", 5.1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        exec(std::string("UPDATE T整地工_整地 SET n_ = 9, FS平均 = ") + row.stored + ", FS1 = " + row.reading +
             " WHERE 管理番号 = 90");
        ASSERT_EQ(openPage(90, 1), 0);
        EXPECT_EQ(fs('R', 0).cellText(1, 1), QString::fromLatin1(row.reading));
        EXPECT_EQ(color(fs('R', 0), 1, 1), row.passes ? 0 : 255) << "the form's judgement";
        auto* onScreen = form->findChild<chart::Chart*>(QStringLiteral("chRBody_0"));
        ASSERT_NE(onScreen, nullptr);
        EXPECT_NEAR(*onScreen->value(1, 1), row.shownCm, 1e-9) << "the form's chart";
        form->Form_Unload();
        form.reset();
        rptA090 r;
        ASSERT_FALSE(writePdf(r, 90, 1, QStringLiteral("A090")).isEmpty());
        // The right plot's first group charts FS1 as its first point.
        const chart::Chart& onPaper = r.chart(5);
        ASSERT_TRUE(onPaper.value(1, 1).has_value());
        EXPECT_NEAR(*onPaper.value(1, 1), row.shownCm, 1e-9) << "the page's chart";
        const bool inside = *onPaper.value(1, 1) <= *onPaper.value(1, 2) + 1e-9 &&
                            *onPaper.value(1, 1) >= *onPaper.value(1, 3) - 1e-9;
        EXPECT_EQ(inside, row.passes) << "the page's point against its limit lines";
    }
}

TEST_F(A090Form, TopsoilAverageAndLeveeDifferenceAreStoredAndJudged)
{
    ASSERT_EQ(openPage(90, 1), 0);
    typeInto(box("numHyodoPlan"), QStringLiteral("30.0"));
    EXPECT_EQ(num(box("numH5")), "25");
    grid::Spread& hy = named("sprHyodo");
    enterCell(hy, 1, 1, QStringLiteral("A"));
    enterCell(hy, 2, 1, QStringLiteral("B"));
    enterCell(hy, 3, 1, QStringLiteral("C"));
    enterCell(hy, 1, 2, QStringLiteral("20.0"));
    enterCell(hy, 2, 2, QStringLiteral("22.0"));
    EXPECT_EQ(num(box("numHyodoAve")), "14");
    EXPECT_EQ(rows("SELECT 表土厚 FROM T整地工_表土厚_BODY WHERE 管理番号 = 90 AND カウンタ = 2"),
              "22");
    grid::Spread& kh = named("sprKeihan");
    enterCell(kh, 1, 1, QStringLiteral("10.0"));
    enterCell(kh, 1, 2, QStringLiteral("9.5"));
    EXPECT_EQ(kh.cellText(1, 3), QStringLiteral("-0.5"));
    EXPECT_EQ(color(kh, 1, 3), 0);
    // A difference shows in its column's form, as the typed values do.
    enterCell(kh, 2, 1, QStringLiteral("0.8"));
    enterCell(kh, 2, 2, QStringLiteral("0.8"));
    EXPECT_EQ(kh.cellText(2, 3), QStringLiteral("0.0"));
    EXPECT_EQ(rows("SELECT 差 FROM T整地工_畦畔工_BODY WHERE 管理番号 = 90 AND カウンタ = 1"),
              "-0.5");
    // A changed measurement moves the stored difference and its colour.
    enterCell(kh, 1, 2, QStringLiteral("9.4"));
    EXPECT_EQ(rows("SELECT 差 FROM T整地工_畦畔工_BODY WHERE 管理番号 = 90 AND カウンタ = 1"),
              "-0.6");
    EXPECT_EQ(color(kh, 1, 3), 255);
    form->Form_Unload();
    EXPECT_EQ(rows("SELECT 設計厚, 表土厚平均 FROM T整地工_表土厚_畦畔工_HEAD WHERE 管理番号 = 90"),
              "30|14");
}

// A foresight the grids do not keep (1000 m or more either way) is refused
// as typed, with the range they keep, in both halves; the cell keeps its
// reading and the data file never holds the refused one.
TEST_F(A090Form, AForesightOfAThousandMetresIsRefusedWithTheRangeKept)
{
    ASSERT_EQ(openPage(90, 1), 0);
    struct Case
    {
        char side;
        QString typed;
        bool taken;
    };
    const Case cases[] = {{'L', "1000", false},      {'R', "-1000", false},
                          {'R', "10000", false},     {'L', "999.999", true},
                          {'R', "-999.999", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        grid::Spread& g = fs(k.side, 1);
        enterCell(g, 3, 1, QStringLiteral("1.250"));
        const std::string table = k.side == 'L' ? "T整地工_基盤整地" : "T整地工_整地";
        form->Form_Unload();
        ASSERT_EQ(openPage(90, 1), 0);
        prompter.clear();
        enterCell(fs(k.side, 1), 3, 1, k.typed);
        const std::string said = prompter.questions().empty() ? "" : prompter.questions().front().text;
        if (k.taken) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(fs(k.side, 1).cellText(3, 1), k.typed);
        } else {
            EXPECT_EQ(said, "-999.999～999.999の範囲で入力してください。");
            EXPECT_EQ(fs(k.side, 1).cellText(3, 1), QStringLiteral("1.250"));
        }
        form->Form_Unload();
        EXPECT_EQ(rows("SELECT FS12 FROM " + table + " WHERE 管理番号 = 90"),
                  k.taken ? k.typed.toStdString() : "1.25");
        ASSERT_EQ(openPage(90, 1), 0);
    }
}

// Enter at the last point of a foresight group goes on to the next group's
// first point, and Left at a first point back to the group before, in the
// right half as in the left.
TEST_F(A090Form, EnterRunsOnFromPointsNineEighteenAndTwentySevenInBothHalves)
{
    ASSERT_EQ(openPage(90, 1), 0);
    for (char side : {'L', 'R'})
        for (int g = 0; g < 3; ++g) {
            SCOPED_TRACE(std::string(1, side) + std::to_string(g));
            enterCell(fs(side, g), 9, 1, QStringLiteral("1.1%1").arg(g));
            EXPECT_TRUE(fs(side, g + 1).view()->hasFocus() || fs(side, g + 1).hasFocus());
            EXPECT_EQ(fs(side, g + 1).ActiveCol(), 1);
            press(fs(side, g + 1), Qt::Key_Left);
            QApplication::processEvents();
            EXPECT_TRUE(fs(side, g).view()->hasFocus() || fs(side, g).hasFocus());
            EXPECT_EQ(fs(side, g).ActiveCol(), 9);
        }
    form->Form_Unload();
    EXPECT_EQ(rows("SELECT FS9, FS18, FS27 FROM T整地工_整地 WHERE 管理番号 = 90"), "1.1|1.11|1.12");
    EXPECT_EQ(rows("SELECT FS9, FS18, FS27 FROM T整地工_基盤整地 WHERE 管理番号 = 90"), "1.1|1.11|1.12");
}

// Up and Down step between a half's four foresight rows in the same
// column; the first and last rows keep the cursor.
TEST_F(A090Form, UpAndDownStepBetweenTheForesightRows)
{
    ASSERT_EQ(openPage(90, 1), 0);
    const struct
    {
        int from;
        long col;
        int key;
        int to;
    } steps[] = {{1, 5, Qt::Key_Down, 2}, {2, 3, Qt::Key_Up, 1}, {0, 7, Qt::Key_Up, 0},
                 {3, 2, Qt::Key_Down, 3}, {0, 9, Qt::Key_Down, 1}};
    for (char side : {'L', 'R'})
        for (const auto& s : steps) {
            SCOPED_TRACE(std::string(1, side) + std::to_string(s.from) + " key " +
                         std::to_string(s.key));
            fs(side, s.from).setFocus();
            fs(side, s.from).SetActiveCell(s.col, 1);
            QApplication::processEvents();
            press(fs(side, s.from), s.key);
            QApplication::processEvents();
            EXPECT_TRUE(fs(side, s.to).view()->hasFocus() || fs(side, s.to).hasFocus());
            EXPECT_EQ(fs(side, s.to).ActiveCol(), s.col);
        }
}

// (H-5) is worked out from the design thickness and stored nowhere: the
// page prints 設計厚 - 5 whatever the box held. A click and keys on it leave
// it as worked out, not showing a number that neither stays nor prints.
TEST_F(A090Form, TheLimitBelowTheDesignThicknessTakesNoTyping)
{
    ASSERT_EQ(openPage(90, 1), 0);
    typeInto(box("numHyodoPlan"), QStringLiteral("30.0"));
    input::NumberBox& h5 = box("numH5");
    QTest::mouseClick(&h5, Qt::LeftButton, {}, h5.rect().center());
    QApplication::processEvents();
    if (QWidget* f = QApplication::focusWidget())
        typeKeys(f, QStringLiteral("50.4"));
    QApplication::processEvents();
    fs('L', 0).setFocus();
    QApplication::processEvents();
    EXPECT_EQ(num(h5), "25");
    EXPECT_EQ(h5.text(), QStringLiteral("25.0"));
}

// The design thickness takes one decimal: 12.34 is refused with the
// decimals message and never rounded into the data.
TEST_F(A090Form, TheDesignThicknessRefusesASecondDecimal)
{
    ASSERT_EQ(openPage(90, 1), 0);
    typeInto(box("numHyodoPlan"), QStringLiteral("12.3"));
    EXPECT_EQ(box("numHyodoPlan").text(), QStringLiteral("12.3"));
    prompter.clear();
    box("numHyodoPlan").setFocus();
    box("numHyodoPlan").selectAll();
    typeInto(box("numHyodoPlan"), QStringLiteral("12.34"));
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_EQ(prompter.questions().front().text,
              "-99999.9～99999.9の範囲で入力してください。\r\n小数は1桁までしか入力できません。");
    // The refused text stays before the eyes for the mend; the value is kept.
    EXPECT_EQ(box("numHyodoPlan").text(), QStringLiteral("12.34"));
    EXPECT_EQ(num(box("numH5")), "7.3");
    form->Form_Unload();
    EXPECT_EQ(rows("SELECT 設計厚 FROM T整地工_表土厚_畦畔工_HEAD WHERE 管理番号 = 90"), "12.3");
}

// The status bar shows the limits of what has the focus and nothing left
// over from before: the levee items have no upper limit, so the levelness
// limit "上限 = 50" of the foresights must not stay beside them, and the
// design thickness has no limits at all.
TEST_F(A090Form, TheStatusBarKeepsNoLimitsOfTheControlLeft)
{
    exec("UPDATE MT基準値 SET 上限 = 100000000, 下限 = -50 WHERE 様式番号 = 9 AND 項目 <> '均平度'");
    std::string panel[4];
    Mod_Common::setStatusPanels([&](int p, const std::string& t) { panel[p] = t; });
    struct Restore
    {
        ~Restore() { Mod_Common::setStatusPanels(nullptr); }
    } restore;
    ASSERT_EQ(openPage(90, 1), 0);
    auto focus = [&](QWidget& w) {
        w.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    };
    focus(fs('L', 0));
    EXPECT_EQ(panel[2], "上限 = 50");
    EXPECT_EQ(panel[3], "下限 = -50");
    grid::Spread& kh = named("sprKeihan");
    kh.SetActiveCell(1, 1);
    focus(kh);
    EXPECT_EQ(panel[2], "") << "the levee item has no upper limit";
    EXPECT_EQ(panel[3], "下限 = -50");
    focus(fs('R', 2));
    focus(box("numHyodoPlan"));
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(panel[p], "") << "panel " << p;
    // The measurers clear it too.
    for (const char* name : {"dbcLSokutei", "dbcRSokutei"}) {
        focus(fs('L', 1));
        ASSERT_EQ(panel[2], "上限 = 50");
        focus(*form->findChild<QWidget*>(QString::fromLatin1(name)));
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(panel[p], "") << name << " panel " << p;
    }
}

// Each foresight block heads its point numbers with "測点".
TEST_F(A090Form, EachForesightBlockHeadsItsPointsWithTheirCaption)
{
    ASSERT_EQ(openPage(90, 1), 0);
    for (char side : {'L', 'R'})
        for (int g = 0; g < 4; ++g) {
            EXPECT_EQ(grid::cornerText(fs(side, g)), QStringLiteral("測点")) << side << g;
            EXPECT_EQ(fs(side, g).cellText(1, 0), QString::number(9 * g + 1)) << side << g;
        }
}

// An independent reader of the data file recomputes what the form stored:
// count, sum, average and finish height of both plots, and the levee
// difference; the file passes SQLite's integrity check.
TEST_F(A090Form, AnIndependentReaderAgreesWithTheStoredResults)
{
    ASSERT_EQ(openPage(90, 1), 0);
    typeInto(head('L', 1), QStringLiteral("20.000"));
    typeInto(head('L', 2), QStringLiteral("1.250"));
    enterCell(fs('L', 0), 1, 1, QStringLiteral("1.111"));
    enterCell(fs('L', 2), 9, 1, QStringLiteral("1.333"));
    enterCell(fs('L', 3), 4, 1, QStringLiteral("0"));
    enterCell(fs('R', 1), 5, 1, QStringLiteral("2.5"));
    enterCell(named("sprKeihan"), 2, 1, QStringLiteral("12.0"));
    enterCell(named("sprKeihan"), 2, 2, QStringLiteral("12.4"));
    form->Form_Unload();
    form.reset();
    const char* script = R"PY(
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
bad = []
for table in ("T整地工_基盤整地", "T整地工_整地"):
    row = con.execute("SELECT BMORTPCH, BS, IH, FS合計, n_, FS平均, 仕上高, " +
                      ",".join("FS%d" % i for i in range(1, 37)) + " FROM " + table +
                      " WHERE 管理番号 = 90").fetchone()
    fs = [v for v in row[7:] if v not in (None, 0)]
    n, total = len(fs), round(sum(fs), 3)
    avg = total / n if n else 0
    if row[4] != n or abs(row[3] - total) > 1e-9 or abs(row[5] - avg) > 1e-9:
        bad.append(table + " sums")
    if row[0] is not None and row[1] is not None:
        if abs(row[2] - (row[0] + row[1])) > 1e-9 or abs(row[6] - (row[2] - avg)) > 1e-9:
            bad.append(table + " heights")
for design, measured, diff in con.execute(
        "SELECT 設計値, 実測値, 差 FROM T整地工_畦畔工_BODY WHERE 管理番号 = 90"):
    if design is not None and measured is not None and abs(diff - (measured - design)) > 1e-9:
        bad.append("levee")
if con.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
    bad.append("integrity")
print(" ".join(bad) or "agree")
)PY";
    const ToolRun run =
        runTool(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script),
                                            QString::fromStdString(file.string())});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.trimmed().toStdString(), "agree");
    EXPECT_EQ(rows("SELECT 差 FROM T整地工_畦畔工_BODY WHERE 管理番号 = 90 AND カウンタ = 2"),
              "0.4");
}

// A missing reference value keeps the form closed and writes nothing.
TEST_F(A090Form, MissingReferenceValueKeepsTheFormClosed)
{
    exec("DELETE FROM MT基準値 WHERE 様式番号 = 9 AND 項目 = 'ｂ'");
    const std::string before = rows("SELECT * FROM T整地工_整地");
    prompter.clear();
    EXPECT_EQ(openPage(90, 1), 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompter.questions().empty());
    form.reset();
    EXPECT_EQ(rows("SELECT * FROM T整地工_整地"), before);
}

} // namespace
