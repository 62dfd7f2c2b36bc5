// The schedule entry form driven as a user drives it: the head loaded and
// moved through with Enter, bars and rates typed into the grids and saved
// as month rows on close, the totals, the grids moving together, the
// edition switch and its failures, and the close refused after a failed save.

#include "ScheduleFixture.h"
#include "documents/schedule_report/B090/frmB090.h"
#include "core/Mod_Scroll.h"
#include "core/Mod_ValCheck.h"
#include "grid/Spread.h"
#include "sheets/family/testing/FormKeys.h"
#include "forms/testing/ProcessorTime.h"
#include "text/testing/BreakCases.h"

#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QClipboard>
#include <QLineEdit>
#include <QHeaderView>
#include <QElapsedTimer>

#include <cmath>
#include <set>
#include <iostream>

using namespace scheduletest;

namespace {

class B090Form : public ScheduleData
{
protected:
    std::unique_ptr<frmB090> open()
    {
        long status = -1;
        auto form = openForm<frmB090>(kReport, &status);
        EXPECT_EQ(status, 0);
        form->show();
        QApplication::processEvents();
        return form;
    }
    std::string body(const char* where)
    {
        return rows(std::string("SELECT 項目カウンタ,月カウンタ,変更区分,計画区分,年月,開始日,終了日,進捗率"
                                " FROM TK工程報告書_BODY WHERE 管理番号=103 AND ") +
                    where + " ORDER BY 変更区分,項目カウンタ,計画区分,月カウンタ");
    }
};

} // namespace

TEST_F(B090Form, OpensWithTheStoredHeadAndMovesThroughItWithEnter)
{
    exec("UPDATE TK工程報告書_HEAD SET 月='05', 代表名='O''Neil' WHERE 管理番号=103");
    auto form = open();
    EXPECT_EQ(form->cboMM->currentText(), QStringLiteral("5")) << "a stored 05 selects 5";
    EXPECT_EQ(form->txtStart->text(), QStringLiteral("平成17年04月01日"));
    EXPECT_EQ(form->txtDaihyo->text(), QStringLiteral("O'Neil"));
    EXPECT_EQ(form->body(2)->MaxCols(), 48);
    EXPECT_EQ(form->body(1)->MaxCols(), 12);
    EXPECT_EQ(form->body(2)->cellText(1, 0), QStringLiteral("05/04"));
    EXPECT_EQ(form->body(2)->cellText(10, 0), QStringLiteral("06/01"));
    EXPECT_EQ(form->body(1)->cellText(3, 0), QStringLiteral("開始日2"));
    EXPECT_TRUE(form->optInput[0]->isChecked());

    form->txtTeisyutu->setFocus();
    form->txtTeisyutu->setText(QStringLiteral("R010501"));
    QTest::keyClick(form->txtTeisyutu, Qt::Key_Return);
    EXPECT_EQ(form->txtTeisyutu->text(), QStringLiteral("令和1年05月01日"));
    EXPECT_TRUE(form->txtYakusyoku[0]->hasFocus());
    form->txtGijyutsu[1]->setFocus();
    QTest::keyClick(form->txtGijyutsu[1], Qt::Key_Return);
    EXPECT_TRUE(form->body(0)->hasFocus() || form->body(0)->view()->hasFocus());

    EXPECT_TRUE(form->Form_QueryUnload());
    // One form for the month and the dates, the apostrophe intact.
    EXPECT_EQ(head("月, 提出日, 工期開始日, 代表名, 変更区分"), "5|2019/05/01|2005/04/01|O'Neil|0");
    if (!qEnvironmentVariableIsEmpty("VELKAN_SHEET_SHOTS"))
        form->grab().save(qEnvironmentVariable("VELKAN_SHEET_SHOTS") + QStringLiteral("/frmB090.png"));
}

TEST_F(B090Form, ABarTypedInTheGridIsStoredAsItsMonthRows)
{
    auto form = open();
    grid::Spread& bars = *form->body(1);
    // Item 3's plan row is row 5.
    sheettest::enterCell(bars, 1, 5, QStringLiteral("2005/04/10"));
    sheettest::enterCell(bars, 2, 5, QStringLiteral("2005/06/20"));
    EXPECT_EQ(bars.cellText(2, 5), QStringLiteral("2005/06/20"));
    sheettest::enterCell(*form->body(2), 8, 6, QStringLiteral("35"));
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(body("計画区分=0"),
              "3|1|0|0|平成17年04月|2005/04/10||0,3|2|0|0|平成17年05月|||0,3|3|0|0|平成17年06月||2005/06/20|0");
    EXPECT_EQ(body("計画区分=1"), "3|8|0|1|平成17年11月|||35");
    // Read back into the grids as typed.
    form.reset();
    auto again = open();
    EXPECT_EQ(again->body(1)->cellText(1, 5), QStringLiteral("2005/04/10"));
    EXPECT_EQ(again->body(1)->cellText(2, 5), QStringLiteral("2005/06/20"));
    EXPECT_EQ(again->body(2)->cellText(8, 6), QStringLiteral("35.0"));
}

TEST_F(B090Form, DatesThatCannotBeStoredAreToldNotDropped)
{
    auto form = open();
    sheettest::enterCell(*form->body(1), 1, 1, QStringLiteral("2009/05/01"));
    prompter.clear();
    EXPECT_TRUE(form->Form_QueryUnload());
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_NE(prompter.last()->text.find("保存されません"), std::string::npos);
    EXPECT_EQ(count("TK工程報告書_BODY", "管理番号=103"), 0);
}

// A bar's day that does not exist, left by Enter, is told and the cell
// keeps the keys with its day offered whole: the mended day typed next
// replaces it. (The Enter move went on to give the grid's view the keyboard,
// which drew it from the cell editor and lost the kept day's selection: the
// mended day went beside it and was refused again.)
TEST_F(B090Form, ABarDayRefusedByEnterTakesTheMendedDayTypedNext)
{
    auto form = open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    grid::Spread& bars = *form->body(1);
    auto type = [](const QString& text) { sheettest::typeAtFocus(text + QLatin1Char('\r')); };
    bars.setFocus();
    bars.SetActiveCell(1, 1);
    type(QStringLiteral("2005/05/06"));
    ASSERT_EQ(bars.cellText(1, 1), QStringLiteral("2005/05/06"));
    bars.SetActiveCell(1, 1);
    // Told by a window of its own, as the program tells it: the message takes
    // the keyboard while it stands.
    int told = 0;
    Mod_ValCheck::setMessageBox([&told](const std::string&, long, const std::string&) -> long {
        QDialog message;
        QTimer::singleShot(50, &message, &QDialog::accept);
        message.exec();
        ++told;
        return 1;
    });
    type(QStringLiteral("2005/06/31"));
    QTest::qWait(100);
    EXPECT_EQ(told, 1) << "the day that does not exist is told";
    EXPECT_EQ(bars.cellText(1, 1), QStringLiteral("2005/05/06")) << "the day that does not exist is refused";
    EXPECT_EQ(bars.ActiveCol(), 1);
    EXPECT_EQ(bars.ActiveRow(), 1);
    type(QStringLiteral("2005/05/07"));
    Mod_ValCheck::setMessageBox({});
    EXPECT_EQ(told, 1);
    EXPECT_EQ(bars.cellText(1, 1), QStringLiteral("2005/05/07"));
}

TEST_F(B090Form, WithoutAWorksStartTheCellsAreNotStoredAndTheUserHearsSo)
{
    cell(1, 1, 0, 0, "平成17年04月", "2005/04/10", "", "0");
    exec("UPDATE TK工程報告書_HEAD SET 工期開始日=NULL WHERE 管理番号=103");
    auto form = open();
    EXPECT_EQ(form->body(2)->MaxCols(), 9) << "nine months from today without a start";
    EXPECT_EQ(form->body(1)->MaxCols(), 2);
    // A bar typed without a start has no month to be stored in.
    sheettest::enterCell(*form->body(1), 1, 2, QStringLiteral("2005/05/01"));
    ASSERT_EQ(form->body(1)->cellText(1, 2), QStringLiteral("2005/05/01"));
    prompter.clear();
    EXPECT_TRUE(form->Form_QueryUnload());
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_NE(prompter.last()->text.find("着工日付が入力されていない"), std::string::npos);
    EXPECT_EQ(body("1=1"), "1|1|0|0|平成17年04月|2005/04/10||0") << "the stored cells stay";
}

// A rate has no month without the works start: it is refused at its cell as
// it is typed, with the reason, instead of being dropped when the form is
// left; once the start is given the same rate is taken.
TEST_F(B090Form, WithoutAWorksStartARateIsRefusedAtItsCell)
{
    exec("UPDATE TK工程報告書_HEAD SET 工期開始日=NULL WHERE 管理番号=103");
    auto form = open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    grid::Spread& progress = *form->body(2);
    QToolTip::hideText();
    progress.setFocus();
    progress.SetActiveCell(3, 2);
    sheettest::typeKeys(progress, QStringLiteral("4"));
    // Told at the cell as the key is typed (a next key closes the tip).
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("着工日付が入力されていないため、進捗率は入力できません。"));
    sheettest::typeKeys(progress, QStringLiteral("0"));
    sheettest::press(progress, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(progress.cellText(3, 2), QString()) << "the rate was taken, to be dropped on leaving";
    // A pasted rate is refused as well.
    QApplication::clipboard()->setText(QStringLiteral("55"));
    progress.SetActiveCell(4, 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(progress.cellText(4, 2), QString());
    QToolTip::hideText();
    prompter.clear();
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(prompter.last(), nullptr) << "nothing typed was dropped";

    // With a works start the month columns take rates.
    auto again = open();
    again->txtStart->setText(QStringLiteral("平成17年04月01日"));
    prompter.answer(forms::vbYes);
    QTest::keyClick(again->txtStart, Qt::Key_Return);
    sheettest::enterCell(*again->body(2), 3, 2, QStringLiteral("40"));
    EXPECT_EQ(again->body(2)->cellText(3, 2).toDouble(), 40.0);
}

// A new works start asks before the month columns are built anew: No keeps
// the cells and the columns, and the same date is not asked about again;
// Yes empties the cells and builds the columns from the new start.
TEST_F(B090Form, ANewWorksStartRebuildsTheMonthsOnlyWhenTheUserAgrees)
{
    auto form = open();
    grid::Spread& bars = *form->body(1);
    grid::Spread& progress = *form->body(2);
    sheettest::enterCell(bars, 1, 1, QStringLiteral("2005/04/10"));
    sheettest::enterCell(progress, 2, 2, QStringLiteral("20"));
    prompter.clear();

    form->txtStart->setFocus();
    form->txtStart->setText(QStringLiteral("H170601"));
    prompter.answer(forms::vbNo);
    QTest::keyClick(form->txtStart, Qt::Key_Return);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].title, "進捗率入力欄の再構築");
    EXPECT_EQ(prompter.questions()[0].text,
              "着工日付が変更されました。\r\n"
              "着工日付に合わせるために進捗率入力欄を作成し直す必要がありますが、\r\n"
              "これにより既に入力された開始日、終了日、進捗率は削除されます。\r\n"
              "よろしいですか？");
    EXPECT_EQ(form->txtStart->text(), QStringLiteral("平成17年06月01日"));
    EXPECT_TRUE(form->txtEnd->hasFocus());
    EXPECT_EQ(bars.cellText(1, 1), QStringLiteral("2005/04/10")) << "No keeps the cells";
    EXPECT_EQ(progress.cellText(2, 2).toDouble(), 20.0);
    EXPECT_EQ(progress.cellText(1, 0), QStringLiteral("05/04")) << "and the columns";

    // The same date again asks nothing.
    form->txtStart->setFocus();
    QTest::keyClick(form->txtStart, Qt::Key_Return);
    EXPECT_EQ(prompter.questions().size(), 1u);

    form->txtStart->setFocus();
    form->txtStart->setText(QStringLiteral("H170701"));
    prompter.answer(forms::vbYes);
    QTest::keyClick(form->txtStart, Qt::Key_Return);
    EXPECT_EQ(prompter.questions().size(), 2u);
    EXPECT_EQ(bars.cellText(1, 1), QString()) << "Yes empties the cells";
    EXPECT_EQ(progress.cellText(2, 2), QString());
    EXPECT_EQ(progress.cellText(1, 0), QStringLiteral("05/07")) << "and builds the months anew";
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(count("TK工程報告書_BODY", "管理番号=103"), 0) << "the emptied cells are stored";
}

// Enter and every arrow that stays in the grid bring the column before the
// left-most one shown into view when the cursor stands on it.
TEST_F(B090Form, EveryKeyThatStaysInTheGridScrollsOneColumnLeft)
{
    const struct
    {
        const char* name;
        Qt::Key key;
    } rows[] = {
        // Only Left scrolled: the others left the earlier month out of view.
        {"Enter", Qt::Key_Return},
        {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},
        {"Right", Qt::Key_Right},
        {"Left", Qt::Key_Left},
    };
    auto form = open();
    grid::Spread& progress = *form->body(2);
    for (const auto& row : rows) {
        progress.setFocus();
        progress.SetActiveCell(5, 3);
        progress.setLeftCol(5);
        QApplication::processEvents();
        ASSERT_EQ(progress.LeftCol(), 5) << row.name;
        sheettest::press(progress, row.key);
        QApplication::processEvents();
        EXPECT_EQ(progress.LeftCol(), 4) << row.name;
    }
}

// The month list getting the focus comes into view towards the start (modes
// 2 and 2); the outline boxes keep the work area where it shows them
// (horizontal mode 0) and the engineer boxes scroll to the far end (1).
TEST_F(B090Form, HeadBoxesComeIntoViewByTheirOwnModes)
{
    auto form = open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The work area's bars inside the form, which keeps the focus.
    QScrollBar hsb(Qt::Horizontal, form.get()), vsb(Qt::Vertical, form.get());
    Mod_Scroll::setScrollBars(&hsb, &vsb);
    // A work area narrower and lower than the form.
    const long areaWidth = 19000;
    Mod_Scroll::gsSetScrollClient(areaWidth, 3000);
    Mod_Scroll::gsSetScrollForm(std::max<long>(form->width() * 15, 20000), form->height() * 15);
    Mod_Scroll::gsShowScrollBars();
    ASSERT_GT(hsb.maximum(), 0);
    const struct
    {
        const char* name;
        QWidget* box;
        int hStart, vStart;
        // The scroll positions after the focus; -1: the bar's maximum.
        int hWant, vWant;
    } rows[] = {
        // The month list had no focus handling: the work area stayed away from it.
        {"cboMM", form->cboMM, 1000, 1000, 0, 0},
        // The outline and contractor boxes in view stay where they are
        // shown; they went fully to the left.
        {"txtGaiyo", form->txtGaiyo[0], 1000, 0, 1000, 0},
        {"txtUkeoi", form->txtUkeoi[0], 1000, 0, 1000, 0},
        // The engineer box goes to the far end; it went fully to the left.
        {"txtGijyutsu", form->txtGijyutsu[0], 0, 0, -1, 0},
        // Every other box towards the start.
        {"txtDaihyo", form->txtDaihyo, 1000, 0, 0, 0},
    };
    for (const auto& row : rows) {
        form->setFocus();
        QApplication::processEvents();
        hsb.setValue(row.hStart);
        vsb.setValue(row.vStart);
        row.box->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(hsb.value(), row.hWant < 0 ? hsb.maximum() : row.hWant) << row.name;
        EXPECT_EQ(vsb.value(), row.vWant) << row.name;
    }
    Mod_Scroll::setScrollBars(nullptr, nullptr);
}

TEST_F(B090Form, SharesAndProgressGiveTheMonthlyTotals)
{
    auto form = open();
    grid::Spread& items = *form->body(0);
    grid::Spread& progress = *form->body(2);
    sheettest::enterCell(items, 5, 1, QStringLiteral("40"));
    sheettest::enterCell(items, 5, 2, QStringLiteral("120"));
    EXPECT_EQ(items.cellText(5, 2), QString()) << "a share over 100 is refused";
    EXPECT_EQ(form->lblKouseiSum->text(), QStringLiteral("40.0"));
    sheettest::enterCell(items, 5, 2, QStringLiteral("100"));
    EXPECT_EQ(form->lblKouseiSum->text(), QStringLiteral("140.0"));
    // Item 1's actual row is 2; item 2's is 4.
    sheettest::enterCell(progress, 2, 2, QStringLiteral("50"));
    sheettest::enterCell(progress, 4, 4, QStringLiteral("10"));
    grid::Spread& totals = *form->body(3);
    EXPECT_EQ(totals.cellText(1, 2), QStringLiteral("0.0%"));
    EXPECT_EQ(totals.cellText(2, 2), QStringLiteral("20.0%"));
    EXPECT_EQ(totals.cellText(3, 2), QStringLiteral("20.0%")) << "carried forward";
    EXPECT_EQ(totals.cellText(4, 2), QStringLiteral("30.0%"));
    EXPECT_EQ(totals.cellText(5, 2), QString());
    // A falling rate is marked red.
    sheettest::enterCell(progress, 3, 2, QStringLiteral("30"));
    progress.setCol(3);
    progress.setRow(2);
    EXPECT_EQ(progress.ForeColor(), 255);
}

// The checks of bars and rates and the totals change their cells under the
// hourglass, and leave the ordinary pointer once they are done. (The typed
// cell's own text is stored before they run: on the typed grid only the
// changes made under the hourglass are theirs.)
TEST_F(B090Form, ChecksAndTotalsRunUnderTheHourglass)
{
    auto form = open();
    std::vector<std::pair<int, bool>> changes; // grid, hourglass shown
    for (int g : {1, 2, 3})
        QObject::connect(form->body(g)->view()->model(), &QAbstractItemModel::dataChanged, form.get(),
                         [&changes, g] {
                             const QCursor* c = QApplication::overrideCursor();
                             changes.push_back({g, c && c->shape() == Qt::WaitCursor});
                         });
    const auto step = [&](int typed, long col, long row, const char* text) {
        changes.clear();
        sheettest::enterCell(*form->body(typed), col, row, QString::fromUtf8(text));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << text;
        std::set<int> grids;
        for (const auto& [changed, busy] : changes) {
            if (changed != typed)
                EXPECT_TRUE(busy) << text << " changed grid " << changed << " under the ordinary pointer";
            if (busy)
                grids.insert(changed);
        }
        return grids;
    };
    // A share, then a rate: the totals. A falling rate: its mark. A bar's end
    // before its start: the pair's colours.
    step(0, 5, 1, "40");
    EXPECT_TRUE(step(2, 2, 2, "50").count(3));
    EXPECT_TRUE(step(2, 3, 2, "30").count(2));
    step(1, 1, 5, "2005/06/10");
    EXPECT_TRUE(step(1, 2, 5, "2005/05/20").count(1));
}

TEST_F(B090Form, TotalsShowLightRedOverAHundredAndNothingBelowZero)
{
    // A share below 0 could carry a total below 0: it is refused as one over
    // 100 is.
    {
        auto form = open();
        grid::Spread& items = *form->body(0);
        // Refused whole with its minus, never taken as 80.
        const QString before = items.cellText(5, 1);
        sheettest::enterCell(items, 5, 1, QStringLiteral("-80"));
        ASSERT_TRUE(items.EditMode()) << "the cell keeps the keys";
        sheettest::press(items, Qt::Key_Escape);
        EXPECT_EQ(items.cellText(5, 1), before);
        sheettest::enterCell(items, 5, 1, QStringLiteral("100"));
        sheettest::enterCell(items, 5, 2, QStringLiteral("100"));
        grid::Spread& progress = *form->body(2);
        sheettest::enterCell(progress, 1, 2, QStringLiteral("100"));
        sheettest::enterCell(progress, 1, 4, QStringLiteral("30"));
        grid::Spread& totals = *form->body(3);
        EXPECT_EQ(totals.cellText(1, 2), QStringLiteral("130.0%"));
        totals.setCol(1);
        totals.setRow(2);
        EXPECT_EQ(totals.ForeColor(), 255 + 128 * 256 + 128 * 65536) << "light red over 100";
        sheettest::enterCell(progress, 1, 2, QStringLiteral("50"));
        EXPECT_EQ(totals.cellText(1, 2), QStringLiteral("80.0%"));
        EXPECT_EQ(totals.ForeColor(), 0);
        EXPECT_TRUE(form->Form_QueryUnload());
    }
    // A share stored below 0 (an older data file) gives a total below 0,
    // which shows nothing.
    exec("UPDATE TK工程報告書_項目HEAD SET 構成比=-80 WHERE 管理番号=103 AND 項目カウンタ=1");
    exec("UPDATE TK工程報告書_項目HEAD SET 構成比=0 WHERE 管理番号=103 AND 項目カウンタ=2");
    auto form = open();
    grid::Spread& progress = *form->body(2);
    sheettest::enterCell(progress, 1, 2, QStringLiteral("25"));
    EXPECT_EQ(form->body(3)->cellText(1, 2), QString()) << "-20.0% is not shown";
}

TEST_F(B090Form, ArrowsCrossBetweenGridsAndScrollingMovesAllThree)
{
    auto form = open();
    grid::Spread& items = *form->body(0);
    items.setFocus();
    items.SetActiveCell(1, 3);
    sheettest::press(items, Qt::Key_Left);
    grid::Spread& progress = *form->body(2);
    EXPECT_EQ(progress.ActiveRow(), 5);
    EXPECT_EQ(progress.ActiveCol(), progress.MaxCols());
    progress.SetActiveCell(progress.MaxCols(), 6);
    sheettest::press(progress, Qt::Key_Right);
    EXPECT_EQ(items.ActiveRow(), 3);

    grid::Spread& bars = *form->body(1);
    QScrollBar* bar = bars.view()->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); // one row down
    QApplication::processEvents();
    EXPECT_EQ(items.TopRow(), 2);
    EXPECT_EQ(progress.TopRow(), 3);
}

TEST_F(B090Form, SwitchingTheEditionSavesTheShownOneFirst)
{
    exec("UPDATE TK工程報告書_項目HEAD SET 構成比=40, 変更構成比=55 WHERE 管理番号=103 AND 項目カウンタ=1");
    auto form = open();
    sheettest::enterCell(*form->body(1), 1, 1, QStringLiteral("2005/04/10"));
    form->optInput[1]->click();
    EXPECT_EQ(form->edition(), 1);
    EXPECT_EQ(form->body(0)->cellText(5, 1), QStringLiteral("55"));
    EXPECT_EQ(form->body(1)->cellText(1, 1), QString()) << "the 変更 edition has no bar";
    EXPECT_EQ(body("変更区分=0"), "1|1|0|0|平成17年04月|2005/04/10||");
    EXPECT_EQ(head("変更区分"), "0") << "the save wrote the edition it saved";
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(head("変更区分"), "1") << "the next opening shows 変更";
}

// The shown edition's button is yellow on the screen and the other light
// grey, and they change places when the user clicks the other edition.
TEST_F(B090Form, TheShownEditionsButtonIsYellowAndTheOtherGrey)
{
    auto form = open();
    const QColor yellow(255, 255, 0), grey(224, 224, 224);
    // A point of each button away from its circle and its caption, as the
    // screen shows it.
    const auto seen = [&](int i) {
        QRadioButton* b = form->optInput[i];
        const QImage shot = b->grab().toImage();
        return shot.pixelColor(shot.width() - 2, shot.height() / 2).toRgb();
    };
    EXPECT_EQ(seen(0), yellow) << "当初 shown";
    EXPECT_EQ(seen(1), grey);
    // The other edition clicked as the window system delivers the click.
    QWidget* top = form->window();
    const QPoint at = form->optInput[1]->mapTo(top, form->optInput[1]->rect().center());
    ASSERT_EQ(top->childAt(at), form->optInput[1]) << "the button lies under the pointer";
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    ASSERT_EQ(form->edition(), 1);
    EXPECT_EQ(seen(0), grey);
    EXPECT_EQ(seen(1), yellow) << "変更 shown";
    EXPECT_TRUE(form->Form_QueryUnload());
}

// A save in the 変更 edition writes the 変更 columns of the head and the
// items and leaves the 当初 ones as they were.
TEST_F(B090Form, TheChangedEditionSavesItsOwnColumnsAndLeavesTheFirst)
{
    setItem(1, "土工", "40", "55");
    exec("UPDATE TK工程報告書_項目HEAD SET 数量=10, 変更数量=12 WHERE 管理番号=103 AND 項目カウンタ=1");
    exec("UPDATE TK工程報告書_HEAD SET 概要1='当初の概要', 変更概要1='' WHERE 管理番号=103");
    const std::string firstHead = head("工期終了日, 請負金額, 概要1");
    auto form = open();
    form->optInput[1]->click();
    ASSERT_EQ(form->edition(), 1);
    sheettest::enterCell(*form->body(0), 3, 1, QStringLiteral("15"));
    sheettest::enterCell(*form->body(0), 5, 1, QStringLiteral("60"));
    auto* gaiyo = form->findChild<QLineEdit*>(QStringLiteral("txtGaiyo_0"));
    ASSERT_NE(gaiyo, nullptr);
    gaiyo->setFocus();
    gaiyo->selectAll();
    sheettest::typeKeys(gaiyo, QStringLiteral("変更後の概要"));
    sheettest::pressOn(gaiyo, Qt::Key_Tab);
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 数量, 変更数量, 構成比, 変更構成比 FROM TK工程報告書_項目HEAD "
                   "WHERE 管理番号=103 AND 項目カウンタ=1"),
              "10|15|40|60");
    EXPECT_EQ(head("変更概要1"), "変更後の概要");
    EXPECT_EQ(head("工期終了日, 請負金額, 概要1"), firstHead) << "the 当初 head is left";
    EXPECT_EQ(head("変更区分"), "1");
}

// An item's work and kind take 30 characters, one outside the basic plane
// (𠮷) among them, and are stored whole: the last character stays.
TEST_F(B090Form, AWorkAndKindWithKichiAreStoredWhole)
{
    auto form = open();
    const QString work = QString::fromUcs4(U"\U00020BB7") + QStringLiteral("田工業所北山建設工業所施工範囲第二工区全体工事名北山地区内");
    const QString kind = QStringLiteral("北山地区") + QString::fromUcs4(U"\U00020BB7") + QStringLiteral("田工業所施工範囲第二工区全体舗装工ブロック積工事等");
    ASSERT_EQ(work.toUcs4().size(), 30);
    ASSERT_EQ(kind.toUcs4().size(), 30);
    sheettest::enterCell(*form->body(0), 1, 1, work);
    sheettest::enterCell(*form->body(0), 2, 1, kind);
    ASSERT_EQ(form->body(0)->cellText(1, 1), work) << "the cell takes the 30 characters";
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 工種, 種別 FROM TK工程報告書_項目HEAD WHERE 管理番号=103 AND 項目カウンタ=1"),
              (work + QLatin1Char('|') + kind).toStdString());
}

TEST_F(B090Form, AFailedSwitchKeepsTheShownEditionAndItsData)
{
    cell(1, 1, 1, 0, "平成17年04月", "2005/04/20", "", "0");
    auto form = open();
    sheettest::enterCell(*form->body(1), 1, 3, QStringLiteral("2005/05/10"));
    // The save (head, 48 items, delete, 2 rows) passes; reading the other
    // edition back fails.
    Mod_DBIO::gAdoCon->failStatement(53);
    form->optInput[1]->click();
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(form->edition(), 0) << "the edition shown before stays shown";
    EXPECT_TRUE(form->optInput[0]->isChecked());
    EXPECT_EQ(form->body(1)->cellText(1, 3), QString()) << "the unsaved edit was rolled back";
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(body("変更区分=1"), "1|1|1|0|平成17年04月|2005/04/20||0") << "変更 kept its cells";
}

TEST_F(B090Form, AFailedSaveOnCloseKeepsTheFormAndItsEdits)
{
    auto form = open();
    sheettest::enterCell(*form->body(1), 1, 1, QStringLiteral("2005/04/10"));
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_FALSE(form->Form_QueryUnload());
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(form->body(1)->cellText(1, 1), QStringLiteral("2005/04/10"));
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(count("TK工程報告書_BODY", "管理番号=103"), 1);
}

TEST_F(B090Form, TheSaveButtonStoresTheMonthAsANodeOfItsOwn)
{
    auto form = open();
    sheettest::enterCell(*form->body(1), 1, 1, QStringLiteral("2005/04/10"));
    prompter.answer(forms::vbYes);
    form->cmdBackup_Click();
    ASSERT_NE(prompter.questions().size(), 0u);
    EXPECT_EQ(prompter.questions()[0].title, "保存確認");
    EXPECT_EQ(rows("SELECT TREE_TEXT, 入力完了 FROM Tレポートツリー WHERE 管理番号=109"),
              "5月分工事工程報告書|True");
    EXPECT_EQ(count("TK工程報告書_BODY", "管理番号=109"), 1) << "the copy holds the form's edits";
    EXPECT_EQ(main.reloads, 1);
}

// Moving down the progress grid past what the work area shows scrolls the
// work area so that the new cell is in view.
TEST_F(B090Form, MovingTheCellScrollsTheWorkAreaToIt)
{
    auto form = open();
    QScrollBar hsb(Qt::Horizontal), vsb(Qt::Vertical);
    Mod_Scroll::setScrollBars(&hsb, &vsb);
    // A work area showing the top 3000 twips of the form.
    Mod_Scroll::gsSetScrollClient(form->width() * 15, 3000);
    Mod_Scroll::gsSetScrollForm(form->width() * 15, form->height() * 15);
    Mod_Scroll::gsShowScrollBars();
    ASSERT_EQ(vsb.value(), 0);
    grid::Spread& progress = *form->body(2);
    progress.setFocus();
    progress.SetActiveCell(1, 1);
    for (int i = 0; i < 3; ++i)
        sheettest::press(progress, Qt::Key_Down);
    QApplication::processEvents();
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(progress.GetCellPos(1, progress.ActiveRow(), x, y, w, h));
    const long cellTop = progress.mapTo(form.get(), QPoint(0, 0)).y() * 15 + y;
    EXPECT_GT(vsb.value(), 0);
    EXPECT_LE(vsb.value(), cellTop);
    EXPECT_GE(vsb.value() + 3000, cellTop + h);
    Mod_Scroll::setScrollBars(nullptr, nullptr);
}

// The form opens quickly with every grid filled: from its making to the
// window shown and painted, a report whose 48 items have bars and rates in
// every month. The bound holds the opening's own processor time, about
// three times what it takes now, far below the 1.4 s it once took; the time
// on the clock is printed beside it.
TEST_F(B090Form, OpensQuicklyWithEveryGridFilled)
{
    exec("UPDATE TK工程報告書_HEAD SET 工期終了日='20070331' WHERE 管理番号=103");
    for (int item = 1; item <= 48; ++item)
        setItem(item, "舗装工", "2.0", "2.0");
    for (int item = 1; item <= 48; ++item)
        for (int kind = 0; kind < 2; ++kind)
            for (int month = 1; month <= 24; ++month)
                cell(item, month, 0, kind, "", month == 1 ? "2005/04/01" : "", month == 1 ? "2006/03/31" : "",
                     std::to_string(std::min(100, month * 4)).c_str());
    for (int opening = 0; opening < 2; ++opening) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = formstest::threadSeconds();
        auto form = open();
        const QImage shown = form->grab().toImage();
        const long ms = long(clock.elapsed());
        const long cpuMs = std::lround((formstest::threadSeconds() - cpuStart) * 1000);
        std::cout << "[ open ] " << (opening == 0 ? "first" : "second") << ": " << ms << " ms, " << cpuMs
                  << " ms of the processor" << std::endl;
        EXPECT_EQ(form->body(2)->cellText(24, 95), QStringLiteral("96.0")) << "the rates are shown";
        EXPECT_FALSE(shown.isNull());
        EXPECT_LT(cpuMs, 450) << opening;
    }
}

// A bar's date shows red while its bar is not whole or ends before it
// starts, or while the date itself lies outside the works period; the period's end is checked again when typed.
TEST_F(B090Form, BarDatesOutsideTheWorksOrOutOfOrderShowRed)
{
    auto form = open();
    form->txtEnd->setFocus();
    form->txtEnd->setText(QStringLiteral("H180331"));
    QTest::keyClick(form->txtEnd, Qt::Key_Return);
    grid::Spread& bars = *form->body(1);
    auto colour = [&](long col, long row) {
        bars.setCol(col);
        bars.setRow(row);
        return bars.ForeColor();
    };
    struct Row
    {
        const char* start;
        const char* end;
        long startColour, endColour;
    } rows[] = {
        {"2005/04/10", "", 255, 255},           // no end yet
        {"2005/04/10", "2005/03/01", 255, 255}, // ends before it starts
        {"2005/03/10", "2005/06/20", 255, 0},   // starts before the works
        {"2005/04/10", "2006/05/01", 0, 255},   // ends after the works
        {"2005/04/10", "2005/06/20", 0, 0},
    };
    for (const Row& r : rows) {
        sheettest::enterCell(bars, 1, 5, QString::fromUtf8(r.start));
        sheettest::enterCell(bars, 2, 5, QString::fromUtf8(r.end));
        EXPECT_EQ(colour(1, 5), r.startColour) << r.start << " " << r.end;
        if (*r.end)
            EXPECT_EQ(colour(2, 5), r.endColour) << r.start << " " << r.end;
    }
    // The works end brought earlier turns the bar red at once.
    form->txtEnd->setFocus();
    form->txtEnd->setText(QStringLiteral("H170531"));
    QTest::keyClick(form->txtEnd, Qt::Key_Return);
    EXPECT_EQ(colour(2, 5), 255);
}

// The item's kind typed into its cell wraps on screen as it does on paper:
// a quantity with its separators and unit, a count, a range and a decimal
// never break, wherever in the cell they fall, and no line starts with a
// closing mark or a wave dash.
TEST_F(B090Form, AKindTypedWrapsWithItsQuantityWhole)
{
    auto form = open();
    grid::Spread& items = *form->body(0);
    for (const texttest::BreakCase& c : texttest::breakCases()) {
        SCOPED_TRACE(c.name);
        bool wrapped = false;
        for (int offset = 0; offset <= 8; ++offset) {
            const QString kind = texttest::filler(offset) + c.text;
            sheettest::enterCell(items, 2, 1, kind);
            ASSERT_EQ(items.cellText(2, 1), kind) << offset;
            const QStringList lines = items.shownLines(2, 1);
            wrapped = wrapped || lines.size() > 1;
            EXPECT_EQ(texttest::badBreak(kind, lines, c.whole).toStdString(), "") << offset;
        }
        EXPECT_TRUE(wrapped) << "the cell holds the kind on more than one line";
    }
}
