// A difference too wide for its cell even at the smallest size never shows
// cut into another number ("-1999…", "-1000…"), on every fourteen-column
// grid of the sewer sheets: the cell shows the mark and its tip the whole
// value, which the data file holds; a difference that fits (a real -1000 mm)
// shows as itself.

#include "sheets/family/testing/GridKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "grid/Spread.h"
#include "sheets/sewer/A250/frmA250.h"
#include "sheets/sewer/A250/modA250.h"
#include "sheets/sewer/A300/frmA300.h"
#include "sheets/sewer/A300/modA300.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>

using namespace sheettest;

namespace {

class CutMark : public ReportData
{
protected:
    void TearDown() override
    {
        close();
        ReportData::TearDown();
    }
    template <class Form> long open(long sysId, long edaNo)
    {
        close();
        auto f = std::make_unique<Form>();
        long a = sysId, b = 1, c = edaNo;
        const long status = f->gfFormShow(a, b, c);
        if (status == 0) {
            f->activateWindow();
            QApplication::processEvents();
        }
        unload = [p = f.get()] { p->Form_Unload(); };
        form = std::move(f);
        return status;
    }
    void close()
    {
        if (unload)
            unload();
        unload = nullptr;
        form.reset();
    }
    grid::Spread& grid(int i)
    {
        return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
    }
    void enter(int i, long col, long row, const QString& text)
    {
        sheettest::enterCell(grid(i), col, row, text);
    }

    std::unique_ptr<QWidget> form;
    std::function<void()> unload;
};

TEST_F(CutMark, ADifferenceTooWideForItsCellShowsTheMarkAndItsWholeValueInTheTip)
{
    treeRow(80, 25, 1);
    ASSERT_EQ(modA250::gfCreateSheet(80, 1, 0), 0);
    treeRow(95, 30, 1);
    ASSERT_EQ(modA300::gfCreateSheet(95, 1, 2), 0);
    const struct
    {
        const char* sheet;
        std::function<long()> open;
        int grid;         // the pipe-bottom grid
        long wide, fits;  // its columns given a too wide and a fitting difference
        const char* table;
        long sysId;
    } cases[] = {
        {"A250 管底高", [&] { return open<frmA250>(80, 0); }, 3, 3, 4, "T管渠_BODY2", 80},
        {"A300 管口管底高", [&] { return open<frmA300>(95, 2); }, 2, 3, 4, "T管渠管口_BODY2", 95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        ASSERT_EQ(c.open(), 0);
        enter(c.grid, c.wide, 1, QStringLiteral("9999.999"));
        enter(c.grid, c.wide, 2, QStringLiteral("-9999.999"));
        enter(c.grid, c.fits, 1, QStringLiteral("12.340"));
        enter(c.grid, c.fits, 2, QStringLiteral("11.340"));
        grid::Spread& g = grid(c.grid);
        EXPECT_EQ(g.cellText(c.wide, 4), QStringLiteral("-19999998mm"));
        EXPECT_EQ(rows(std::string("SELECT 管底_差 FROM ") + c.table + " WHERE 管理番号 = " +
                       std::to_string(c.sysId) + " AND ページ番号 = 1 AND カウンタ = " +
                       std::to_string(c.wide)),
                  "-19999998");
        EXPECT_TRUE(g.showsCutMark(c.wide, 4)) << g.view()->columnWidth(int(c.wide - 1)) << " px";
        EXPECT_EQ(g.cellText(c.fits, 4), QStringLiteral("-1000mm"));
        EXPECT_FALSE(g.showsCutMark(c.fits, 4)) << "a real -1000 mm shows as itself";
        // The cell is painted with the mark, never with a cut number.
        QTableView& v = *g.view();
        v.scrollTo(g.model()->index(3, int(c.wide - 1)));
        QApplication::processEvents();
        const QRect cell = v.visualRect(g.model()->index(3, int(c.wide - 1)));
        QToolTip::hideText();
        QHelpEvent tip(QEvent::ToolTip, cell.center(), v.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(v.viewport(), &tip);
        EXPECT_EQ(QToolTip::text(), QStringLiteral("-19999998mm"));
        QToolTip::hideText();
        close();
    }
}

} // namespace
