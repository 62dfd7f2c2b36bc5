// A job with the concrete quality sheet of design strength 24 and the
// Schmidt-hammer sheet on the main window's road: each sheet opened from
// the tree, typed into by control names, judged, back on reopening, and
// written to PDF.

#include "core/Mod_Main.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "jobs/JobsHost.h"
#include "jobs/modReportTreeRec.h"
#include "settings/Folders.h"
#include "settings/SettingStore.h"
#include "sheets/concrete/ConcreteSheets.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/MainWindowJob.h"
#include "sheets/family/testing/ReportSupport.h"
#include "shell/JobServices.h"
#include "shell/JobsBridge.h"
#include "shell/Mod_SelectObject.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>

using namespace sheettest;

namespace {

class ConcreteJob : public MainWindowJob
{
protected:
    void SetUp() override
    {
        MainWindowJob::SetUp();
        Mod_Main::gEnterMode = 5;
        concrete::registerSheets();
        // After the first row, each row's first field repeats the second field of an earlier one:
        // A160-004 hangs under A160, and that under ROOT. The test opens sheets by the second
        // field.
        setUpJob({
            {"", "ROOT", "", -2001, -1, 0},
            {"ROOT", "A160", "コンクリート 品質管理", -2001, 16, -2001},
            {"A160", "A160-004", "設計強度24.0", 0, 16, 4},
            {"ROOT", "A220", "シュミットハンマーによる圧縮強度測定表", 0, 22, 0},
        });
    }
    grid::Spread& grid(const QString& name) { return *shownForm()->findChild<grid::Spread*>(name); }
    // The colour is read from the grid's current cell, so column and row are set first, and they
    // stay moved afterwards.
    long fore(grid::Spread& g, long col, long row)
    {
        g.setCol(col);
        g.setRow(row);
        return g.ForeColor();
    }
    template <class Combo> void choose(const QString& name, const QString& text)
    {
        auto* combo = shownForm()->findChild<Combo*>(name);
        ASSERT_TRUE(combo) << name.toStdString();
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // setCurrentIndex does not raise activated, which Qt keeps for a user's pick, so it is
        // emitted by hand to run what the form does on a choice.
        emit combo->activated(index);
        QApplication::processEvents();
    }
    // Hides the base's function of the same name; the qualified call reaches that one, where a
    // bare call would recurse.
    QString pdfOf(const std::string& name) { return squeeze(MainWindowJob::pdfOf(name)); }
};

// The second half types nothing, so its checks rest on what was kept while the other sheet was
// open.
TEST_F(ConcreteJob, BothSheetsTypedJudgedReopenedAndPrinted)
{
    window = std::make_unique<frmMain>();
    window->resize(1300, 900);
    window->show();
    QApplication::processEvents();

    open("A160-004", "frmA160");
    grid::Spread* pours = &grid(QStringLiteral("sprBody"));
    // Column 9 is tried around the design strength of 24: 23.9 must turn to 255, while 24.0,
    // exactly on it, must stay 0.
    enterCell(*pours, 9, 1, QStringLiteral("23.9"));
    enterCell(*pours, 9, 2, QStringLiteral("24.0"));
    enterCell(*pours, 8, 1, QStringLiteral("0.31"));
    // The 0.3 is chosen after 0.31 was typed, so a cell already filled has to end at 255 too.
    choose<input::DataCombo>(QStringLiteral("dbcBase_3"), QStringLiteral("0.3"));
    EXPECT_EQ(fore(*pours, 9, 1), 255);
    EXPECT_EQ(fore(*pours, 9, 2), 0);
    EXPECT_EQ(fore(*pours, 8, 1), 255);

    open("A220", "frmA220");
    // Ten readings go in each grid: n = 10 lands in sprBody_0 column 10, n = 11 in sprBody_1
    // column 1, and n = 20, the lone 60, in sprBody_1 column 10. All twenty average 36.25; the
    // nineteen 35s alone average 35.0, the figure looked for in the PDF.
    for (long n = 1; n <= 20; ++n)
        enterCell(grid(QStringLiteral("sprBody_%1").arg((n - 1) / 10)), (n - 1) % 10 + 1, 1,
                  n == 20 ? QStringLiteral("60") : QStringLiteral("35"));
    choose<QComboBox>(QStringLiteral("cboAngle"), QStringLiteral("±0"));
    EXPECT_EQ(shownForm()->findChild<QLineEdit*>(QStringLiteral("imnumSanko"))->text(),
              QStringLiteral("29"));
    const QString schmidt = pdfOf("A220");
    for (const char* s : {"シュミットハンマーによる圧縮強度測定表", "±0°", "350", "35.0"})
        EXPECT_TRUE(schmidt.contains(QString::fromUtf8(s))) << s << "\n" << schmidt.toStdString();

    // Reopened, both sheets show what was typed and judged.
    open("A160-004", "frmA160");
    // Looked up again, since the earlier pointer came from the form as first opened.
    pours = &grid(QStringLiteral("sprBody"));
    EXPECT_EQ(pours->cellText(9, 1), QStringLiteral("23.9"));
    EXPECT_EQ(fore(*pours, 9, 1), 255);
    EXPECT_EQ(fore(*pours, 8, 1), 255);
    EXPECT_EQ(pours->MaxRows(), 3);
    const QString quality = pdfOf("A160");
    for (const char* s : {"コンクリート品質管理表", "0.310", "24"})
        EXPECT_TRUE(quality.contains(QString::fromUtf8(s))) << s << "\n" << quality.toStdString();
    open("A220", "frmA220");
    EXPECT_EQ(shownForm()->findChild<QComboBox*>(QStringLiteral("cboAngle"))->currentText(),
              QStringLiteral("±0"));
    EXPECT_EQ(grid(QStringLiteral("sprBody_1")).cellText(10, 1), QStringLiteral("60"));
    EXPECT_EQ(rows("SELECT 'ok' FROM pragma_integrity_check"), "ok");
}

} // namespace
