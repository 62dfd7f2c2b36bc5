// A job with both area sheets on the main window's road: the tree's nodes
// whose records the registry created, each sheet opened from the tree,
// typed into by control names as the worked examples go, the attachment
// dialog, and both printed to PDF.

#include "core/Mod_Main.h"
#include "forms/ModalRunner.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "jobs/JobsHost.h"
#include "jobs/modReportTreeRec.h"
#include "report/ReportPrinter.h"
#include "settings/Folders.h"
#include "settings/SettingStore.h"
#include "sheets/area/AreaSheets.h"
#include "sheets/area/PictureControl.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/MainWindowJob.h"
#include "sheets/family/testing/ReportSupport.h"
#include "shell/JobServices.h"
#include "shell/JobsBridge.h"
#include "shell/Mod_SelectObject.h"
#include "shell/ReportCheckDialog.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace sheettest;

namespace {

// Runs both area sheets as a user would: open the sheet from the tree of the main window, type
// into its controls, then print. Calculation, storage and printing are thereby checked together,
// with expected values that can be worked out by hand. Controls are found by object name in the
// form currently shown, so a sheet must be open before the helpers are used. Each sheet is printed
// twice, once from the open form and once by the bulk output, which reads the stored records.
// Focus is moved away from an edited box before its effect is checked.
class AreaJob : public MainWindowJob
{
protected:
    void SetUp() override
    {
        MainWindowJob::SetUp();
        Mod_Main::gEnterMode = 0;
        Mod_Main::gHeronDialog = 0;
        // The sheets have to be registered before the job is set up, because the records of the
        // tree's nodes are created through the registry.
        area::registerSheets();
        setUpJob({
            {"", "ROOT", "", -2001, -1},
            {"ROOT", "A200", "面積（ヘロンの公式）", 0, 20},
            {"ROOT", "A210", "面積（平均法）", 0, 21},
        });
    }
    void TearDown() override
    {
        // The setting is a global that outlives the fixture, so it is put back here for whatever
        // test runs next.
        Mod_Main::gHeronDialog = 0;
        MainWindowJob::TearDown();
    }
    template <class W> W& child(const char* name)
    {
        // The name must belong to a child of type W. EXPECT_NE only records a failure, since the
        // ASSERT macros cannot be used in a function that returns a value.
        W* w = shownForm()->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    void clickCell(grid::Spread& g, long col, long row)
    {
        QTableView* v = g.view();
        // Spread counts columns and rows from 1 and the Qt model from 0, hence the two
        // subtractions. The rectangle is in viewport coordinates, so the click goes to the
        // viewport and the cell must be scrolled into view.
        const QRect r = v->visualRect(v->model()->index(int(row - 1), int(col - 1)));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    void typeInto(QWidget& w, const QString& text)
    {
        w.setFocus();
        typeKeys(&w, text);
        QApplication::processEvents();
    }
    // The File menu's bulk output of one sheet, as it runs beside the open
    // form: the sheet's own report from its stored records.
    QString bulkPdfOf(const std::string& key)
    {
        // The text comes back already squeezed, so callers must look for strings without blanks.
        // The prefix gives the bulk print its own file name.
        return squeeze(typedSigns(pdfText(bulkPrintSheet(key, dir, "bulk-" + key))));
    }
};

TEST_F(AreaJob, HeronSheetTypedAttachedAndPrinted)
{
    // Checked before any window exists: the single row comes from setting up the job, not from
    // opening the form.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T面積ヘロン_BODY"), "1");
    window = std::make_unique<frmMain>();
    window->resize(1300, 900);
    window->show();
    QApplication::processEvents();
    open("A200", "frmA200");
    auto& g = child<grid::Spread>("sprBody");
    // By Heron's formula 3, 4, 5 has s = 6 and area √(6·3·2·1) = 6. The sides 1, 1, 1 give
    // √0.1875, which rounds to 0.43. The sides 1, 2, 3 lie flat, so s - c is 0 and the area is
    // 0.00; that row is the one shown in colour 255.
    const struct
    {
        const char *a, *b, *c;
        QString area;
        long colour;
    } rowsTyped[] = {{"3", "4", "5", QStringLiteral("6.00"), 0},
                     {"1", "1", "1", QStringLiteral("0.43"), 0},
                     {"1", "2", "3", QStringLiteral("0.00"), 255}};
    long row = 1;
    for (const auto& t : rowsTyped) {
        enterCell(g, 8, row, QString::fromUtf8(t.a));
        enterCell(g, 9, row, QString::fromUtf8(t.b));
        enterCell(g, 10, row, QString::fromUtf8(t.c));
        EXPECT_EQ(g.cellText(11, row), t.area) << row;
        // ForeColor answers for the current cell, so column and row must be set first.
        g.setCol(11);
        g.setRow(row);
        EXPECT_EQ(g.ForeColor(), t.colour) << row;
        ++row;
    }
    enterCell(g, 7, 1, QStringLiteral("7"));
    auto& kbn = child<input::DataCombo>("cboKbn");
    // Changing the index from code does not emit activated, which Qt sends only for a choice made
    // by the user, so the signal is emitted by hand.
    kbn.setCurrentIndex(kbn.findText(QStringLiteral("法面")));
    emit kbn.activated(kbn.currentIndex());
    typeInto(child<input::NumberBox>("numHead_0"), QStringLiteral("6.43"));
    // Leaving the number box completes the entry. The measured total is 6.00 + 0.43 + 0.00 = 6.43,
    // equal to the design area just typed, so the stored difference is 0.
    g.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(child<input::NumberBox>("numHead_1").text(), QStringLiteral("6.43"));
    EXPECT_EQ(rows("SELECT 区分, 設計面積, 実測面積, 差 FROM T面積ヘロン_HEAD"),
              "法面|6.43|6.43|0");
    int shown = 0;
    {
        // The driver must be in place before the click, because a modal dialog holds the click
        // until it is closed. It picks one picture and presses OK, and that single choice fills
        // all three attachment columns of row 2.
        forms::ModalDriverScope scope([&](QDialog& d) {
            ++shown;
            emit d.findChild<area::PictureControl*>(QStringLiteral("picBaseB_6"))->evClick();
            d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        clickCell(g, 12, 2);
    }
    // Guards against the dialog not opening at all, in which case the driver would never run, and
    // against it opening twice.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rows("SELECT 接辺対, 接辺自, 接点 FROM T面積ヘロン_BODY WHERE カウンタ=2"),
              "B|C|始点");
    const QString text = squeeze(pdfOf("ヘロン"));
    for (const char* s : {"面積出来形管理表（ヘロンの公式）", "法面", "6.00", "0.43", "±0", "7"})
        EXPECT_TRUE(text.contains(squeeze(QString::fromUtf8(s)))) << s << "\n"
                                                                  << text.toStdString();
    EXPECT_TRUE(bulkPdfOf("A200").contains(QStringLiteral("6.00")));
}

TEST_F(AreaJob, AverageWidthSheetTypedAndPrinted)
{
    window = std::make_unique<frmMain>();
    window->resize(1300, 900);
    window->show();
    QApplication::processEvents();
    open("A210", "frmA210");
    auto& stations = child<grid::Spread>("sprBody_0");
    enterCell(stations, 9, 1, QStringLiteral("10.0"));
    enterCell(stations, 8, 2, QStringLiteral("20.0"));
    enterCell(stations, 9, 2, QStringLiteral("12.0"));
    // The average width is (10 + 12) / 2 = 11, and times the distance of 20 that gives 220.
    EXPECT_EQ(stations.cellText(10, 2), QStringLiteral("11.000"));
    EXPECT_EQ(stations.cellText(11, 2), QStringLiteral("220.00"));
    enterCell(stations, 8, 3, QStringLiteral("10.0"));
    enterCell(stations, 9, 3, QStringLiteral("16.0"));
    // Changing the width in row 2 affects two rows, since row 3 averages with it as well: (10 +
    // 14) / 2 * 20 = 240 and (14 + 16) / 2 * 10 = 150.
    enterCell(stations, 9, 2, QStringLiteral("14.0"));
    EXPECT_EQ(stations.cellText(11, 2), QStringLiteral("240.00"));
    EXPECT_EQ(stations.cellText(11, 3), QStringLiteral("150.00"));
    auto& tris = child<grid::Spread>("sprBody_1");
    enterCell(tris, 6, 1, QStringLiteral("7"));
    enterCell(tris, 7, 1, QStringLiteral("3"));
    enterCell(tris, 8, 1, QStringLiteral("4"));
    enterCell(tris, 9, 1, QStringLiteral("5"));
    tris.setFocus();
    // Space on column 4 marks the 3-4-5 triangle as a deduction, so its area of 6 is taken off:
    // 240 + 150 - 6 = 384.
    tris.SetActiveCell(4, 1);
    press(tris, Qt::Key_Space, QStringLiteral(" "));
    QApplication::processEvents();
    EXPECT_EQ(child<input::NumberBox>("numHead_1").text(), QStringLiteral("384.00"));
    auto& title = child<input::DataCombo>("dbcTitle");
    title.setFocus();
    // The keys go to the line edit inside the combo box, which is the widget that takes the typed
    // text.
    typeKeys(title.lineEdit(), QStringLiteral("舗装工"));
    QApplication::processEvents();
    // The design area equals the measured 384, so the difference prints as ±0. Focus then moves to
    // the grid to complete the entry before printing.
    typeInto(child<input::NumberBox>("numHead_0"), QStringLiteral("384"));
    stations.setFocus();
    QApplication::processEvents();
    const QString raw = pdfOf("平均法");
    EXPECT_TRUE(squeeze(raw).contains(QStringLiteral("舗装工面積出来形管理表")))
        << raw.toStdString();
    const QString text = squeeze(raw);
    // 30.00 is the total length, 20 + 10.
    for (const char* s : {"240.00", "150.00", "控除", "±0", "30.00"})
        EXPECT_TRUE(text.contains(squeeze(QString::fromUtf8(s)))) << s << "\n"
                                                                  << text.toStdString();
    EXPECT_TRUE(bulkPdfOf("A210").contains(QStringLiteral("240.00")));
}

} // namespace

