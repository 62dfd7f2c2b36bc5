// The A200 entry form driven as a user drives it, offscreen: areas from the
// sides, the signed total against the design area, the flags, the growing
// rows with their limit, the two pictures of the net and the attachment
// dialog with its switch.

#include "ado/Connection.h"
#include "core/Mod_Main.h"
#include "core/Mod_Registry.h"
#include "core/Mod_Spread.h"
#include "forms/ModalRunner.h"
#include "input/InputBoxes.h"
#include "settings/Folders.h"
#include "sheets/area/A200/frmA200.h"
#include "sheets/area/A200/modA200.h"
#include "sheets/area/PictureControl.h"
#include "sheets/area/frmHeronType.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWindow>

using namespace sheettest;

namespace {

class A200Form : public FormData<frmA200>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        settings::setFolders({(dir / "user").string(), (dir / "system").string()});
        Mod_Main::gHeronDialog = 1;
        Mod_Main::gEnterMode = 0;
        treeRow(200, 20, 1);
        ASSERT_EQ(modA200::gfCreateSheet(200, 1, 0), 0);
    }
    void TearDown() override
    {
        FormData::TearDown();
        Mod_Main::gHeronDialog = 0;
        settings::setFolders({});
    }
    grid::Spread& grid() { return *form->findChild<grid::Spread*>(QStringLiteral("sprBody")); }
    QString box(int i)
    {
        return form->findChild<input::NumberBox*>(QStringLiteral("numHead_%1").arg(i))->text();
    }
    long fore(long col, long row)
    {
        grid().setCol(col);
        grid().setRow(row);
        return grid().ForeColor();
    }
    // Rows 1..n of the page with the given sides and areas, then the entry row.
    void body(std::initializer_list<std::string> rowValues)
    {
        exec("DELETE FROM T面積ヘロン_BODY");
        long c = 1;
        for (const auto& v : rowValues)
            exec("INSERT INTO T面積ヘロン_BODY (管理番号, ページ番号, カウンタ, 控除, 除外, 表示, "
                 "位置, "
                 "辺a, 辺b, 辺c, 面積, 接辺対, 接辺自, 接点) VALUES (200, 1, " +
                 std::to_string(c++) + ", " + v + ")");
        exec("INSERT INTO T面積ヘロン_BODY (管理番号, ページ番号, カウンタ) VALUES (200, 1, " +
             std::to_string(c) + ")");
    }
    void clickCell(long col, long row)
    {
        QTableView* v = grid().view();
        const QRect r = v->visualRect(v->model()->index(int(row - 1), int(col - 1)));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    void tick(long col, long row)
    {
        grid().setFocus();
        grid().SetActiveCell(col, row);
        press(grid(), Qt::Key_Space, QStringLiteral(" "));
        QApplication::processEvents();
    }
    bool blank(const char* picture)
    {
        const QImage img =
            form->findChild<area::PictureControl*>(QString::fromUtf8(picture))->box().image();
        const QRgb bg = img.pixel(0, 0);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != bg)
                    return false;
        return true;
    }
};

TEST_F(A200Form, AreasFollowTheSides)
{
    const struct
    {
        const char* name;
        const char *a, *b, *c;
        QString area;
        long colour;
        const char* stored;
    } cases[] = {
        {"right triangle", "3", "4", "5", QStringLiteral("6.00"), 0, "6"},
        {"equilateral", "1", "1", "1", QStringLiteral("0.43"), 0, "0.43"},
        {"no triangle", "1", "2", "3", QStringLiteral("0.00"), 255, "0"},
    };
    ASSERT_EQ(openPage(200, 1), 0);
    for (const auto& c : cases) {
        enterCell(grid(), 8, 1, QString::fromUtf8(c.a));
        enterCell(grid(), 9, 1, QString::fromUtf8(c.b));
        enterCell(grid(), 10, 1, QString::fromUtf8(c.c));
        EXPECT_EQ(grid().cellText(11, 1), c.area) << c.name;
        EXPECT_EQ(fore(11, 1), c.colour) << c.name;
        EXPECT_EQ(rows("SELECT 面積 FROM T面積ヘロン_BODY WHERE カウンタ=1"), c.stored) << c.name;
    }
    // A triangle with its attachment whose side c then makes it flat: red
    // 0.00 and the attachment cleared.
    enterCell(grid(), 8, 2, QStringLiteral("1"));
    enterCell(grid(), 9, 2, QStringLiteral("2"));
    enterCell(grid(), 10, 2, QStringLiteral("2.5"));
    grid().SetText(12, 2, QStringLiteral("B"));
    grid().SetText(13, 2, QStringLiteral("C"));
    grid().SetText(14, 2, QStringLiteral("始点"));
    Mod_Spread::gsSaveBoundCells(grid(), 12, 2, 14, 2);
    ASSERT_EQ(rows("SELECT 接辺対, 接辺自, 接点 FROM T面積ヘロン_BODY WHERE カウンタ=2"),
              "B|C|始点");
    enterCell(grid(), 10, 2, QStringLiteral("3"));
    EXPECT_EQ(grid().cellText(11, 2), QStringLiteral("0.00"));
    EXPECT_EQ(fore(11, 2), 255);
    EXPECT_EQ(rows("SELECT 面積, 接辺対, 接辺自, 接点 FROM T面積ヘロン_BODY WHERE カウンタ=2"),
              "0|||");
    // Clearing every side leaves no area at all.
    grid().setFocus();
    grid().SetSelection(8, 2, 10, 2);
    press(grid(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(grid().cellText(11, 2), QString());
    EXPECT_EQ(grid().MaxRows(), 3) << "typing into the entry row appended the next one";
    EXPECT_EQ(grid().cellText(0, 3), QStringLiteral("＊"));
    EXPECT_EQ(rows("SELECT カウンタ, 控除, 除外, 表示 FROM T面積ヘロン_BODY ORDER BY カウンタ"),
              "1|0|0|0,2|0|0|0,3|0|0|0")
        << "the appended rows' flags read 0";
}

TEST_F(A200Form, MeasuredAreaIsTheSignedSumOfTheCountedRows)
{
    body({"0,0,0,1,Null,Null,Null,10,'','',''", "0,0,0,2,Null,Null,Null,5,'','',''",
          "0,0,0,3,Null,Null,Null,3,'','',''", "0,0,0,4,Null,Null,Null,2,'','',''"});
    ASSERT_EQ(openPage(200, 1), 0);
    tick(4, 2);
    tick(5, 3);
    tick(6, 4);
    EXPECT_EQ(box(1), QStringLiteral("5.00"));
    EXPECT_EQ(box(2), QString()) << "no design area, no difference";
    auto* design = form->findChild<input::NumberBox*>(QStringLiteral("numHead_0"));
    design->setFocus();
    typeKeys(design, QStringLiteral("4.00"));
    grid().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box(2), QStringLiteral("1.00"));
    // Ticking 除外 on the deducted row clears 控除 and locks its area again.
    tick(5, 2);
    EXPECT_EQ(grid().cellText(4, 2), QStringLiteral("0"));
    grid().setCol(11);
    grid().setRow(2);
    EXPECT_TRUE(grid().Lock());
    EXPECT_EQ(box(1), QStringLiteral("10.00"));
    form->Form_Unload();
    EXPECT_EQ(rows("SELECT 設計面積, 実測面積, 差 FROM T面積ヘロン_HEAD"), "4|10|6");
    EXPECT_EQ(rows("SELECT 控除, 除外, 表示 FROM T面積ヘロン_BODY ORDER BY カウンタ"),
              "0|0|0,0|1|0,0|1|0,0|0|1,0|0|0");
}

// An area typed into a 控除 row replaces its triangle: the row's sides and
// attachment are emptied on screen and in the data file, and the area is
// taken from the measured total.
TEST_F(A200Form, AnAreaTypedInADeductedRowReplacesItsTriangleAndIsSubtracted)
{
    body({"0,0,0,1,3,4,5,6,'','',''", "0,0,0,2,6,8,10,24,'B','C','始点'"});
    ASSERT_EQ(openPage(200, 1), 0);
    tick(4, 2);
    EXPECT_EQ(box(1), QStringLiteral("-18.00")) << "the triangle's own area deducted";
    enterCell(grid(), 11, 2, QStringLiteral("2.5"));
    for (long col = 8; col <= 14; ++col)
        if (col != 11)
            EXPECT_EQ(grid().cellText(col, 2), QString()) << col;
    EXPECT_EQ(grid().cellText(11, 2), QStringLiteral("2.50"));
    EXPECT_EQ(box(1), QStringLiteral("3.50"));
    EXPECT_EQ(rows("SELECT 控除, 辺a IS NULL, 辺b IS NULL, 辺c IS NULL, 面積, 接辺対, 接辺自, 接点 "
                   "FROM T面積ヘロン_BODY WHERE カウンタ=2"),
              "1|1|1|1|2.5|||");
}

// The pointer moved over the form's window as a user moves it (the window
// brings each move to the control under the pointer): over a flag's caption
// the floating frame explains that flag, over ヘルプ all three; off the
// captions and out of the body it goes. A click on a cell the frame covered
// reaches the cell, and the number typed next goes into it, not into the
// head's measurer box that had the keyboard. The frame followed only moves
// sent to the body frame itself, which a real pointer over a caption never
// reaches.
TEST_F(A200Form, HoveringAFlagCaptionExplainsIt)
{
    body({"0,0,0,1,3,4,5,6,'','',''", "0,0,0,2,6,8,10,24,'','',''"});
    ASSERT_EQ(openPage(200, 1), 0);
    form->show();
    QWindow* top = form->window()->windowHandle();
    ASSERT_NE(top, nullptr);
    auto* frame = form->findChild<QWidget*>(QStringLiteral("fraBody"));
    auto* help = form->findChild<QWidget*>(QStringLiteral("frahelp"));
    auto* comment = form->findChild<QLabel*>(QStringLiteral("lblHelpCmt"));
    ASSERT_TRUE(frame && help && comment);
    const auto moveTo = [&](QWidget* w, QPoint at) {
        QTest::mouseMove(top, top->mapFromGlobal(w->mapToGlobal(at)));
        QApplication::processEvents();
    };
    const auto over = [&](const char* label) {
        auto* l = form->findChild<QLabel*>(QString::fromUtf8(label));
        moveTo(l, l->rect().center());
        return help->isVisible() ? comment->text() : QString();
    };
    const QString deduct = over("lblKozyo"), exclude = over("lblZyogai"), hide = over("lblUnvis");
    EXPECT_TRUE(deduct.contains(QStringLiteral("控　除 ："))) << deduct.toStdString();
    EXPECT_TRUE(exclude.contains(QStringLiteral("除　外 ："))) << exclude.toStdString();
    EXPECT_TRUE(hide.contains(QStringLiteral("非表示 ："))) << hide.toStdString();
    const QString all = over("lblHelp");
    for (const QString& one : {deduct, exclude, hide})
        EXPECT_TRUE(all.contains(one)) << all.toStdString();

    // Over a cell the frame covers, the frame goes; back over a caption it
    // comes again, and out of the body it goes.
    QTableView* v = grid().view();
    const QRect cell = v->visualRect(v->model()->index(1, 7)); // 辺A of row 2
    ASSERT_TRUE(help->geometry().contains(v->viewport()->mapTo(frame, cell.center())))
        << "the frame covers the cell";
    moveTo(v->viewport(), cell.center());
    EXPECT_FALSE(help->isVisible()) << "the frame stays over the grid";
    over("lblHelp");
    ASSERT_TRUE(help->isVisible());
    moveTo(form.get(), QPoint(4, 4));
    EXPECT_FALSE(help->isVisible()) << "the frame stays once the pointer has left the body";

    // Shown again, the frame lets a click through to the cell under it.
    auto* measurer = form->findChild<QWidget*>(QStringLiteral("dbcSokutei"));
    if (measurer)
        measurer->setFocus();
    over("lblHelp");
    ASSERT_TRUE(help->isVisible());
    const QPoint at = top->mapFromGlobal(v->viewport()->mapToGlobal(cell.center()));
    QTest::mouseMove(top, at);
    QTest::mousePress(top, Qt::LeftButton, {}, at);
    QTest::mouseRelease(top, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_EQ(grid().ActiveCol(), 8);
    EXPECT_EQ(grid().ActiveRow(), 2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid().cellText(8, 2).toDouble(), 7.0) << "the cell did not take the 7";
    if (auto* combo = qobject_cast<QComboBox*>(measurer)) {
        EXPECT_NE(combo->currentText(), QStringLiteral("7")) << "the 7 went to the measurer";
    }
}

// The dialog for row 2's 対接辺: a scripted pick of B, C, 始点 (code 11,
// picBaseB element 6) is stored; switched off, no dialog opens.
TEST_F(A200Form, AttachmentDialogPicksAndIsSwitchedOff)
{
    body({"0,0,0,1,3,4,5,6,'','',''", "0,0,0,2,3,4,5,6,'A','A','終点'"});
    Mod_Main::gHeronDialog = 0;
    ASSERT_EQ(openPage(200, 1), 0);
    int shown = 0;
    long highlighted = 0;
    {
        forms::ModalDriverScope scope([&](QDialog& d) {
            ++shown;
            ASSERT_EQ(d.objectName(), QStringLiteral("frmHeronType"));
            auto* sample = d.findChild<area::PictureControl*>(QStringLiteral("picBaseB_6"));
            emit sample->evClick();
            highlighted = sample->BackColor();
            d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        clickCell(12, 2);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(highlighted, long(0x80000009));
    EXPECT_EQ(rows("SELECT 接辺対, 接辺自, 接点 FROM T面積ヘロン_BODY WHERE カウンタ=2"),
              "B|C|始点");
    EXPECT_EQ(grid().cellText(14, 2), QStringLiteral("始点"));

    Mod_Main::gHeronDialog = 1;
    {
        forms::ModalDriverScope scope([&](QDialog& d) {
            ++shown;
            d.reject();
        });
        clickCell(12, 2);
    }
    EXPECT_EQ(shown, 1) << "HERONDIALOG 1: no dialog";
}

// The dialog ended by the window's close box or by a double click on a
// sample, each after a click on a sample: the row takes the clicked one, and
// the tick of "接辺選択ダイアログを表示しない。" is stored by OK alone.
TEST_F(A200Form, CloseBoxAndDoubleClickKeepTheClickedSampleAndNotTheTick)
{
    body({"0,0,0,1,3,4,5,6,'','',''", "0,0,0,2,3,4,5,6,'A','A','終点'"});
    Mod_Main::gHeronDialog = 0;
    ASSERT_EQ(openPage(200, 1), 0);
    const struct
    {
        const char* name;
        const char* sample;
        bool doubleClick; // else the close box after a click
        bool tick;
        const char* stored;
    } cases[] = {
        // The close box gave back the attachment the dialog opened with.
        {"close box after a click", "picBaseB_6", false, false, "B|C|始点"},
        // The double click stored the tick: the dialog never came again.
        {"double click with the box ticked", "picBaseC_2", true, true, "C|B|終点"},
        {"close box with the box ticked", "picBaseA_4", false, true, "A|A|始点"},
    };
    int shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::ModalDriverScope scope([&](QDialog& d) {
            ++shown;
            if (c.tick)
                QTest::mouseClick(d.findChild<QCheckBox*>(QStringLiteral("chkViewType")),
                                  Qt::LeftButton);
            auto* sample = d.findChild<area::PictureControl*>(QString::fromUtf8(c.sample));
            ASSERT_NE(sample, nullptr);
            QTest::mouseClick(sample, Qt::LeftButton);
            if (c.doubleClick) {
                QTest::mouseDClick(sample, Qt::LeftButton);
                QTest::mouseRelease(sample, Qt::LeftButton);
            } else {
                d.close();
            }
            EXPECT_FALSE(d.isVisible()) << "the dialog stays open";
        });
        clickCell(12, 2);
        EXPECT_EQ(rows("SELECT 接辺対, 接辺自, 接点 FROM T面積ヘロン_BODY WHERE カウンタ=2"),
                  c.stored);
        EXPECT_EQ(grid().cellText(12, 2), QString::fromUtf8(c.stored).section(QLatin1Char('|'), 0, 0));
        EXPECT_EQ(Mod_Main::gHeronDialog, 0);
        EXPECT_NE(Mod_Registry::gfGetRegString(Mod_Registry::gfGetOptionsKey(), "HERONDIALOG"), "1");
    }
    EXPECT_EQ(shown, 3) << "the dialog comes each time";
}

TEST_F(A200Form, DialogKeysWalkTheSamplesAndCancelRestores)
{
    body({"0,0,0,1,3,4,5,6,'','',''", "0,0,0,2,3,4,5,6,'B','C','始点'"});
    Mod_Main::gHeronDialog = 0;
    ASSERT_EQ(openPage(200, 1), 0);
    const struct
    {
        const char* name;
        std::vector<int> keys;
        bool cancel;
        const char* stored;
    } cases[] = {
        {"down from B-lower goes to C-upper", {Qt::Key_Down}, false, "C|C|終点"},
        {"up from C-upper to B-lower, left stops at A",
         {Qt::Key_Up, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left},
         false,
         "B|A|始点"},
        {"cancel after a change keeps the opening choice",
         {Qt::Key_Up, Qt::Key_Up},
         true,
         "B|A|始点"},
    };
    for (const auto& c : cases) {
        forms::ModalDriverScope scope([&](QDialog& d) {
            for (int k : c.keys)
                pressOn(&d, k);
            pressOn(&d, c.cancel ? Qt::Key_Escape : Qt::Key_Return);
        });
        clickCell(12, 2);
        EXPECT_EQ(rows("SELECT 接辺対, 接辺自, 接点 FROM T面積ヘロン_BODY WHERE カウンタ=2"),
                  c.stored)
            << c.name;
    }
}

// Typing a row with Enter walks past the attachment cell without the
// dialog: the next row typed would go into it. Opened by a click, the
// dialog stores nothing on a bare Enter or a cancel for a row that has no
// attachment; a picked sample is stored.
TEST_F(A200Form, EnterWalksPastTheAttachmentAndNothingIsStoredWithoutAChoice)
{
    body({"0,0,0,1,3,4,5,6,'','',''"});
    Mod_Main::gHeronDialog = 0;
    Mod_Main::gEnterMode = 5;
    ASSERT_EQ(openPage(200, 1), 0);
    int shown = 0;
    {
        forms::ModalDriverScope scope([&](QDialog& d) {
            ++shown;
            d.reject();
        });
        enterCell(grid(), 8, 2, QStringLiteral("3"));
        typeKeys(grid(), QStringLiteral("4"));
        press(grid(), Qt::Key_Return);
        typeKeys(grid(), QStringLiteral("5"));
        press(grid(), Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_EQ(grid().cellText(11, 2), QStringLiteral("6.00"));
    EXPECT_EQ(shown, 0) << "Enter after 辺Ｃ offers the attachment dialog";
    EXPECT_EQ(grid().ActiveCol(), 12) << "Enter after 辺Ｃ goes on to 対接辺";
    const char* const stored =
        "SELECT 接辺対, 接辺自, 接点 FROM T面積ヘロン_BODY WHERE カウンタ=2";
    const struct
    {
        const char* name;
        int key; // 0: a click on picBaseC_4
        const char* stored;
    } cases[] = {
        {"a bare Enter", Qt::Key_Return, "||"},
        {"a cancel", Qt::Key_Escape, "||"},
        {"a picked sample", 0, "C|A|始点"},
    };
    for (const auto& c : cases) {
        forms::ModalDriverScope scope([&](QDialog& d) {
            ++shown;
            if (c.key != 0) {
                pressOn(&d, c.key);
                return;
            }
            emit d.findChild<area::PictureControl*>(QStringLiteral("picBaseC_4"))->evClick();
            d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        clickCell(12, 2);
        EXPECT_EQ(rows(stored), c.stored) << c.name;
    }
    EXPECT_EQ(shown, 3) << "a click on 対接辺 offers the dialog";
}

// A row without a triangle has no place in the net: its picture stays
// empty and no dialog is offered (it once showed another row's triangle).
TEST_F(A200Form, ARowWithoutATriangleShowsNothingAndOffersNoDialog)
{
    body({"0,0,0,1,3,4,5,6,'','',''", "0,0,0,2,Null,Null,Null,Null,'','',''",
          "0,0,0,3,3,4,5,6,'A','A','終点'"});
    Mod_Main::gHeronDialog = 0;
    ASSERT_EQ(openPage(200, 1), 0);
    int shown = 0;
    forms::ModalDriverScope scope([&](QDialog& d) {
        ++shown;
        d.reject();
    });
    clickCell(12, 3);
    EXPECT_FALSE(blank("picArea_1")) << "row 3's triangle";
    EXPECT_EQ(shown, 0) << "row 2 above holds no triangle";
    clickCell(12, 2);
    EXPECT_TRUE(blank("picArea_1"));
    clickCell(12, 4);
    EXPECT_TRUE(blank("picArea_1")) << "the entry row";
    EXPECT_FALSE(blank("picArea_0"));
    EXPECT_EQ(shown, 0);
}

// The capacity message tells that a triangle was left out of the net: not
// at 512, once for 513.
TEST_F(A200Form, CapacityMessageOnlyWhenARowIsLeftOut)
{
    for (int n : {512, 513}) {
        exec("DELETE FROM T面積ヘロン_BODY");
        exec(
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " +
            std::to_string(n + 1) +
            ") INSERT INTO T面積ヘロン_BODY (管理番号, ページ番号, カウンタ, 控除, 除外, 表示, "
            "辺a, 辺b, "
            "辺c, 面積, 接辺対, 接辺自, 接点) SELECT 200, 1, i, 0, 0, 0, 3, 4, 5, CASE WHEN i <= " +
            std::to_string(n) + " THEN 6 END, 'A', 'A', '終点' FROM k");
        form.reset();
        const std::size_t before = prompter.questions().size();
        ASSERT_EQ(openPage(200, 1), 0);
        int shown = 0;
        for (std::size_t i = before; i < prompter.questions().size(); ++i)
            shown += prompter.questions()[i].title == "バッファ展開エラー";
        EXPECT_EQ(shown, n == 513 ? 1 : 0) << n;
    }
}

// At 9000 rows the entry row is locked: what it took would never print.
TEST_F(A200Form, EntryRowAtTheLimitTakesNothing)
{
    exec("DELETE FROM T面積ヘロン_BODY");
    exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 9000) INSERT "
         "INTO "
         "T面積ヘロン_BODY (管理番号, ページ番号, カウンタ, 控除, 除外, 表示) SELECT 200, 1, i, 0, "
         "0, 0 "
         "FROM k");
    ASSERT_EQ(openPage(200, 1), 0);
    ASSERT_EQ(grid().MaxRows(), 9000);
    enterCell(grid(), 8, 9000, QStringLiteral("3"));
    EXPECT_EQ(grid().cellText(8, 9000), QString());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T面積ヘロン_BODY WHERE 辺a IS NOT NULL"), "0");
    EXPECT_EQ(grid().MaxRows(), 9000);
    int limit = 0;
    for (const auto& q : prompter.questions())
        limit += plain(q.text) == "最大行数になりました。行の追加は出来ません";
    EXPECT_EQ(limit, 1);
}

TEST_F(A200Form, WholeRowDeleteKeepsTheCounters)
{
    body({"0,0,0,1,3,4,5,6,'','',''", "0,0,0,2,3,4,5,6,'A','A','終点'",
          "0,0,0,3,3,4,5,6,'A','A','終点'", "0,0,0,4,3,4,5,6,'A','A','終点'"});
    ASSERT_EQ(openPage(200, 1), 0);
    grid().setFocus();
    grid().SetSelection(-1, 2, -1, 5);
    press(grid(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(rows("SELECT カウンタ FROM T面積ヘロン_BODY ORDER BY カウンタ"), "1,5");
    EXPECT_EQ(grid().MaxRows(), 2);
    EXPECT_EQ(box(1), QStringLiteral("6.00"));
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA200.png"));
}

// The triangles' columns show side by side, with the point column narrowed
// for more than 15 rows and beside the vertical scroll bar too, and each
// flag's label stands centred over its column.
TEST_F(A200Form, ColumnsShowSideBySideUnderTheirFlagLabels)
{
    const struct
    {
        const char* name;
        int rows;  // filled rows before the entry row
        bool type; // type into the entry row
        bool bar;  // the vertical scroll bar shows
    } cases[] = {{"one row", 0, false, false},
                 {"sixteen rows", 15, false, false},
                 {"grown past fifteen", 14, true, false},
                 {"sixty rows", 59, false, true}};
    for (const auto& c : cases) {
        exec("DELETE FROM T面積ヘロン_BODY");
        for (int r = 1; r <= c.rows + 1; ++r)
            exec("INSERT INTO T面積ヘロン_BODY (管理番号, ページ番号, カウンタ, 控除, 除外, 表示) "
                 "VALUES (200, 1, " + std::to_string(r) + ", 0, 0, 0)");
        ASSERT_EQ(openPage(200, 1), 0) << c.name;
        if (c.type)
            enterCell(grid(), 7, grid().MaxRows(), QStringLiteral("1"));
        QApplication::processEvents();
        QTableView& v = *grid().view();
        EXPECT_EQ(v.verticalScrollBar()->isVisible(), c.bar) << c.name;
        EXPECT_EQ(v.horizontalScrollBar()->maximum(), 0) << c.name;
        EXPECT_LE(v.columnViewportPosition(13) + v.columnWidth(13), v.viewport()->width())
            << c.name << ": the point column is cut";
        for (auto [label, col] : {std::pair{"lblKozyo", 4}, std::pair{"lblZyogai", 5},
                                  std::pair{"lblUnvis", 6}}) {
            auto* l = form->findChild<QLabel*>(QString::fromLatin1(label));
            ASSERT_NE(l, nullptr);
            const int centre = v.viewport()->mapFromGlobal(l->mapToGlobal(l->rect().center())).x();
            EXPECT_EQ(v.columnAt(centre), col - 1) << c.name << " " << label;
            EXPECT_LE(std::abs(centre - (v.columnViewportPosition(col - 1) + v.columnWidth(col - 1) / 2)), 1)
                << c.name << " " << label;
        }
        form.reset();
    }
}

} // namespace

// A page holding triangles opens with its net on the screen, before any
// cell is clicked.
TEST_F(A200Form, OpenedPageShowsTheNet)
{
    body({"0,0,0,1,3,4,5,6,'','',''", "0,0,0,2,3,4,5,6,'A','A','終点'"});
    ASSERT_EQ(openPage(200, 1), 0);
    form->show();
    QApplication::processEvents();
    for (const char* name : {"picArea_0"}) {
        auto* picture = form->findChild<area::PictureControl*>(QString::fromUtf8(name));
        ASSERT_NE(picture, nullptr) << name;
        const QImage shown = picture->grab().toImage();
        const QRgb ground = shown.pixel(shown.width() / 2, 1);
        int drawn = 0;
        for (int y = 2; y < shown.height() - 2; ++y)
            for (int x = 2; x < shown.width() - 2; ++x)
                drawn += shown.pixel(x, y) != ground;
        EXPECT_GT(drawn, 20) << name << " shows nothing";
    }
}

// The form as it opens, grabbed whole with no click: the net stands in its
// picture; the single picture is empty on the first triangle (it has no
// neighbour to show it against) and shows a later row's triangle as soon as
// the keys reach that row.
TEST_F(A200Form, OpenedFormShowsItsPicturesBeforeAnyClick)
{
    body({"0,0,0,1,3,4,5,6,'','',''", "0,0,0,2,3,4,5,6,'A','A','終点'"});
    ASSERT_EQ(openPage(200, 1), 0);
    form->show();
    QApplication::processEvents();
    const auto inkIn = [&](const char* name) {
        auto* picture = form->findChild<area::PictureControl*>(QString::fromUtf8(name));
        const QImage shot = form->grab().toImage();
        const QRect r(picture->mapTo(form.get(), QPoint(2, 2)), picture->size() - QSize(4, 4));
        const QRgb ground = shot.pixel(r.center().x(), r.top());
        int drawn = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                drawn += shot.pixel(x, y) != ground;
        return drawn;
    };
    EXPECT_GT(inkIn("picArea_0"), 20) << "the net at load";
    EXPECT_EQ(inkIn("picArea_1"), 0) << "row 1 is the first triangle";
    grid().setFocus();
    press(grid(), Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(grid().ActiveRow(), 2);
    EXPECT_GT(inkIn("picArea_1"), 20) << "row 2's triangle after Down";
    EXPECT_GT(inkIn("picArea_0"), 20);
}
