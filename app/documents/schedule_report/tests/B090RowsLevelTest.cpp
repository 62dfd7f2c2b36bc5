// The schedule form's items stand level with their plan and actual rows:
// each item row of the item grid spans exactly the two rows of the bar grid
// and of the progress grid beside it, at the top and as the user scrolls
// any of the three grids.

#include "ScheduleFixture.h"
#include "documents/schedule_report/B090/frmB090.h"
#include "grid/Spread.h"

#include <QAbstractSlider>
#include <QScrollBar>
#include <QTableView>
#include <optional>

using namespace scheduletest;

namespace {

// A row of a grid as the form shows it: top and bottom in form pixels;
// nothing when the row is out of the grid's view.
std::optional<std::pair<int, int>> rowSpan(QWidget& form, grid::Spread& g, long row)
{
    QTableView& v = *g.view();
    const QRect r = v.visualRect(g.model()->index(int(row - 1), 0));
    if (!r.isValid() || r.top() < 0 || r.bottom() >= v.viewport()->height())
        return std::nullopt;
    const QPoint top = v.viewport()->mapTo(&form, r.topLeft());
    return std::make_pair(top.y(), top.y() + r.height());
}

// Every item the item grid shows whole against its two rows in `pairs`.
void expectLevel(QWidget& form, grid::Spread& items, grid::Spread& pairs, const std::string& where)
{
    int seen = 0;
    for (long item = items.TopRow(); item <= items.MaxRows(); ++item) {
        const auto it = rowSpan(form, items, item);
        if (!it && item == items.TopRow())
            continue; // cut at the top, as at the grid's end
        if (!it)
            break;
        ++seen;
        const auto plan = rowSpan(form, pairs, 2 * item - 1);
        const auto actual = rowSpan(form, pairs, 2 * item);
        ASSERT_TRUE(plan && actual) << where << ": item " << item << " has its rows beside it in "
                                    << pairs.objectName().toStdString() << " (top row "
                                    << pairs.TopRow() << ")";
        EXPECT_NEAR(it->first, plan->first, 1) << where << ": item " << item << " top";
        EXPECT_NEAR(it->second, actual->second, 1) << where << ": item " << item << " bottom";
    }
    EXPECT_GE(seen, 7) << where << ": items shown whole";
}

class B090Rows : public ScheduleData
{
protected:
    void expectLevelWhereverScrolled(const char* shot);
};

} // namespace

// Opens the report's form and scrolls each of the three grids as the user
// scrolls it, the items standing level with their two rows all the while.
void B090Rows::expectLevelWhereverScrolled(const char* shot)
{
    long status = -1;
    auto form = openForm<frmB090>(kReport, &status);
    ASSERT_EQ(status, 0);
    form->show();
    QApplication::processEvents();
    grid::Spread& items = *form->body(0);
    grid::Spread& bars = *form->body(1);
    grid::Spread& rates = *form->body(2);
    expectLevel(*form, items, bars, "at the top");
    expectLevel(*form, items, rates, "at the top");
    // Scrolled as the user scrolls: a click on a scroll bar's arrow, or a
    // drag of its slider, in each of the three grids.
    for (int g : {0, 1, 2}) {
        QScrollBar& bar = *form->body(g)->view()->verticalScrollBar();
        for (const int steps : {1, 3, 10}) {
            for (int k = 0; k < steps; ++k)
                bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QApplication::processEvents();
            const std::string where = form->body(g)->objectName().toStdString() + " scrolled, item " +
                                      std::to_string(items.TopRow()) + " at the top";
            expectLevel(*form, items, bars, where);
            expectLevel(*form, items, rates, where);
        }
        bar.triggerAction(QAbstractSlider::SliderToMaximum);
        QApplication::processEvents();
        expectLevel(*form, items, bars, form->body(g)->objectName().toStdString() + " at its end");
        expectLevel(*form, items, rates, form->body(g)->objectName().toStdString() + " at its end");
        bar.triggerAction(QAbstractSlider::SliderToMinimum);
        QApplication::processEvents();
    }
    if (!qEnvironmentVariableIsEmpty("VELKAN_SHEET_SHOTS"))
        form->grab().save(qEnvironmentVariable("VELKAN_SHEET_SHOTS") + QStringLiteral("/") +
                          QString::fromLatin1(shot));
}

TEST_F(B090Rows, ItemsStandLevelWithTheirTwoRowsWhereverTheGridsAreScrolled)
{
    expectLevelWhereverScrolled("frmB090-level.png");
}

// A new job's report has no works period yet: the bar grid holds one pair
// of columns, all in view, and the progress grid more months than it shows.
TEST_F(B090Rows, ItemsStandLevelWhileTheBarGridsColumnsAllFit)
{
    exec("UPDATE TK工程報告書_HEAD SET 工期開始日=NULL, 工期終了日=NULL WHERE 管理番号=" +
         std::to_string(kReport));
    expectLevelWhereverScrolled("frmB090-level-no-period.png");
}
