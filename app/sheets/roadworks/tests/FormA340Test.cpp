// The A340 entry form driven as a user drives it, offscreen: the presets in
// the bound grids, typing that is written back at once, the unit lists, the
// digit checks, block delete, Enter through the head, and pages that do not
// open.

#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/family/PrintCuts.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/roadworks/A340/frmA340.h"
#include "sheets/roadworks/A340/modA340.h"
#include "vb/Conversions.h"

#include <QApplication>
#include <QLabel>
#include <QToolTip>

using namespace sheettest;

namespace {

// Opens the A340 page as real widgets, sends keys to them, and compares what the form shows with
// what the tables hold. SetUp creates page 1 of sheet 34 but opens no form, so a test can change
// the tables first and then call openPage. The grid and list helpers read the open form, while
// stored reads the database, which keeps the formatted text on screen apart from the plain value
// saved. Reopening takes Form_Unload, then form.reset, then openPage, and proves that values come
// back from the tables. The prompter collects messages, so tests can count them.
class A340Form : public FormData<frmA340>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        treeRow(34, 34, 1);
        ASSERT_EQ(modA340::gfCreateSheet(34, 1, 0), 0);
    }
    // Looks the grid up by object name in the current form, so a form must be open, and a
    // reference kept from before form.reset must not be used.
    grid::Spread& grid(int i)
    {
        return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
    }
    // Gives one column of the row with this カウンタ on page 1 of sheet 34, as the text rows makes of
    // it.
    std::string stored(const char* table, const std::string& column, int counter)
    {
        return rows("SELECT " + column + " FROM " + table +
                    " WHERE 管理番号=34 AND ページ番号=1 AND カウンタ=" + std::to_string(counter));
    }
    // Moves the grid's Col and Row to row 1 of the column before reading, and leaves them there.
    // The items come back joined by tabs.
    QString list(int i, long col)
    {
        grid(i).setCol(col);
        grid(i).setRow(1);
        return grid(i).TypeComboBoxList();
    }
};

TEST_F(A340Form, ShowsThePresetsAndWritesTypedValuesAtOnce)
{
    ASSERT_EQ(openPage(34, 1), 0);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("1"));
    EXPECT_EQ(grid(0).cellText(4, 1), QStringLiteral("200"));
    EXPECT_EQ(grid(0).cellText(5, 2), QStringLiteral("ヒューム管"));
    EXPECT_EQ(grid(1).cellText(4, 1), QStringLiteral("１号"));
    EXPECT_EQ(grid(1).cellText(6, 1), QStringLiteral("楕円"));
    EXPECT_EQ(grid(2).cellText(9, 4), QStringLiteral("鉄筋Φ13"));
    EXPECT_EQ(grid(2).cellText(11, 4), QStringLiteral("㎏"));
    // Columns 1 to 3 are hidden keys, so 4 is the first column a user can stand in.
    EXPECT_EQ(grid(0).ActiveCol(), 4);
    for (long c = 1; c <= 3; ++c)
        EXPECT_TRUE(grid(0).isColHidden(c)) << "key column " << c;

    // Enter runs through the head into the pipe grid at column 4, row 1.
    auto* name = form->findChild<input::TextBox*>(QStringLiteral("txtKoujiMei"));
    auto* contractor = form->findChild<input::TextBox*>(QStringLiteral("txtGyousya"));
    name->setFocus();
    // The apostrophe checks that the text survives being written through SQL.
    typeKeys(name, QStringLiteral("O'Hara"));
    pressOn(name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), contractor);
    typeKeys(contractor, QStringLiteral("ABC"));
    pressOn(contractor, Qt::Key_Return);
    // Lets pending focus events run before the focus is read. The grid counts as focused also when
    // one of its child widgets holds the focus.
    QApplication::processEvents();
    EXPECT_TRUE(grid(0).hasFocus() || grid(0).isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(grid(0).ActiveCol(), 4);
    EXPECT_EQ(grid(0).ActiveRow(), 1);
    EXPECT_EQ(rows("SELECT 工事名, 施工業者 FROM T使用資材_HEAD WHERE 管理番号=34"), "O'Hara|ABC");

    // Typed numbers are checked and re-formatted by their digits.
    enterCell(grid(0), 7, 1, QStringLiteral("12.5"));
    // The cell shows two decimals, but the table keeps the number without padding: "12.50" on
    // screen, 12.5 stored.
    EXPECT_EQ(grid(0).cellText(7, 1), QStringLiteral("12.50"));
    EXPECT_EQ(stored("T使用資材_BODY1", "距離", 1), "12.5");
    enterCell(grid(0), 11, 1, QStringLiteral("3"));
    EXPECT_EQ(grid(0).cellText(11, 1), QStringLiteral("3.0"));
    EXPECT_EQ(stored("T使用資材_BODY1", "本数", 1), "3");
    enterCell(grid(2), 10, 1, QStringLiteral("-1.25"));
    // Here the digits change the stored value too: one decimal, with the half rounded away from
    // zero, so -1.25 becomes -1.3 and not -1.2.
    EXPECT_EQ(stored("T使用資材_BODY3", "数量", 1), "-1.3");
    // A preset text is overwritten like any other.
    enterCell(grid(1), 4, 1, QStringLiteral("X"));
    EXPECT_EQ(stored("T使用資材_BODY2", "現場人孔", 1), "X");
    enterCell(grid(1), 5, 1, QStringLiteral("2"));
    EXPECT_EQ(stored("T使用資材_BODY2", "箇所1", 1), "2");

    // The disposal boxes are written when they are left.
    auto* box = form->findChild<input::NumberBox*>(QStringLiteral("numFoot_3"));
    box->setFocus();
    typeKeys(box, QStringLiteral("4.5"));
    // Moving the focus to another box is what leaves numFoot_3 and triggers its write.
    name->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(stored("T使用資材_BODY4", "AS塊再生処理", 1), "4.5");
    // A picture of the form is saved only when this variable names a directory.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA340.png"));

    form->Form_Unload();
    form.reset();
    ASSERT_EQ(openPage(34, 1), 0);
    EXPECT_EQ(grid(0).cellText(7, 1), QStringLiteral("12.50"));
    EXPECT_EQ(grid(1).cellText(4, 1), QStringLiteral("X"));
    EXPECT_EQ(vb::CStr(form->findChild<input::NumberBox*>(QStringLiteral("numFoot_3"))->Value()),
              "4.5");
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(A340Form, UnitListsComeFromTheMasterAndKeepTextsNotInThem)
{
    exec("DELETE FROM MT単位");
    ASSERT_EQ(openPage(34, 1), 0);
    // With no master rows the list is empty, yet the cell must still show its preset.
    EXPECT_EQ(list(2, 11), QString());
    EXPECT_EQ(grid(2).cellText(11, 1), QStringLiteral("m3")) << "a preset not in the list stays";
    form->Form_Unload();
    form.reset();

    // Inserted out of order on purpose: the list must follow 単位番号, so 5, 6, 7 gives m3, ㎏, Kl.
    exec("INSERT INTO MT単位 (単位番号, 単位名称) VALUES (6, '㎏'), (5, 'm3'), (7, 'Kl')");
    ASSERT_EQ(openPage(34, 1), 0);
    EXPECT_EQ(list(2, 11), QStringLiteral("m3\t㎏\tKl"));
    // The pipe grid's lists hold units that are not among the three master rows just inserted, so
    // they do not depend on them.
    EXPECT_EQ(list(0, 8), QStringLiteral("ｍ"));
    EXPECT_EQ(list(0, 10), QStringLiteral("ｍ"));
    EXPECT_EQ(list(0, 12), QStringLiteral("本\t個"));
    grid(0).setCol(12);
    grid(0).setRow(3);
    // An editable list lets a user type a unit that it does not offer.
    EXPECT_TRUE(grid(0).TypeComboBoxEditable());
}

TEST_F(A340Form, TheShippedUnitMasterOffersThePresetUnits)
{
    ASSERT_EQ(openPage(34, 1), 0);
    // Only the presence of the three units is checked, so the master may hold more units in any
    // order.
    const QStringList items = list(2, 11).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    for (const char* unit : {"m3", "㎏", "Kl"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(unit))) << unit;
}

TEST_F(A340Form, DeleteEmptiesTheBlockAndWritesItBack)
{
    ASSERT_EQ(openPage(34, 1), 0);
    grid(1).setFocus();
    grid(1).SetActiveCell(4, 1);
    // The block spans columns 4 to 6 and rows 1 to 2. Row 3 stays outside it as the control.
    grid(1).SetSelection(4, 1, 6, 2);
    press(grid(1), Qt::Key_Delete);
    QApplication::processEvents();
    // Rows are joined by commas and columns by bars, so "||" is a row of three empty values. Row 3
    // keeps ３号 and １号, and its 箇所1 was blank already.
    EXPECT_EQ(rows("SELECT 現場人孔, 箇所1, 組立人孔 FROM T使用資材_BODY2 WHERE 管理番号=34 AND "
                   "カウンタ<=3 ORDER BY カウンタ"),
              "||,||,３号||１号");
    EXPECT_EQ(grid(1).cellText(6, 2), QString());
}

TEST_F(A340Form, ThePageOpensOnlyWithItsRows)
{
    const struct
    {
        const char* name;
        const char* sql;
        const char* message;
    } cases[] = {
        {"no head row", "DELETE FROM T使用資材_HEAD",
         "HEADデータ取得に失敗しました\r\n処理を中止します"},
        {"no manhole rows", "DELETE FROM T使用資材_BODY2",
         "明細データ取得に失敗しました\r\n処理を中止します"},
        {"no disposal row", "DELETE FROM T使用資材_BODY4",
         "明細データ取得に失敗しました\r\n処理を中止します"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a complete page 35 and then loses the rows of one table, so the
        // refusal can only come from that table.
        ASSERT_EQ(modA340::gfCreateSheet(35, 1, 0), 0);
        exec(std::string(c.sql) + " WHERE 管理番号=35");
        // Questions pile up over the cases, so exactly one more than before is expected.
        const std::size_t before = prompter.questions().size();
        form = std::make_unique<frmA340>();
        long a = 35, b = 1, e = 0;
        EXPECT_NE(form->gfFormShow(a, b, e), 0);
        ASSERT_EQ(prompter.questions().size(), before + 1);
        EXPECT_EQ(plain(prompter.last()->text), plain(c.message));
        EXPECT_EQ(prompter.last()->title, "DBエラー");
        form.reset();
        // Clears what is left of page 35, so that the next case can create it again.
        modA340::gfDeleteSheet(35, 1, 0);
    }
}

} // namespace

// A station typed into a unit's cell (the one character after a pipe's
// length, its run or its count) prints cut to 「No」, which reads as a unit:
// the cell tells so as the text is typed, and again as it is left. A unit
// that fits tells nothing.
TEST_F(A340Form, AStationTypedAsAUnitIsToldCutAtItsCell)
{
    ASSERT_EQ(openPage(34, 1), 0);
    const QString message = family::printCutMessage();
    // Gives an empty string while no tip is visible, so the text of a hidden tip is not counted.
    const auto tip = [] { return QToolTip::isVisible() ? QToolTip::text() : QString(); };
    for (const long col : {8L, 10L, 12L}) {
        SCOPED_TRACE(col);
        grid(0).setFocus();
        grid(0).SetActiveCell(col, 3);
        // Hidden before each step, so a tip seen afterwards was raised by that step and not left
        // from the last one.
        QToolTip::hideText();
        typeKeys(grid(0), QStringLiteral("No.13-1"));
        QApplication::processEvents();
        EXPECT_TRUE(tip().contains(message)) << "typing: " << tip().toStdString();
        QToolTip::hideText();
        press(grid(0), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(tip().contains(message)) << "leaving: " << tip().toStdString();
        // Only the printed text is cut; the cell keeps all that was typed.
        EXPECT_EQ(grid(0).cellText(col, 3), QStringLiteral("No.13-1"));
        QToolTip::hideText();
        grid(0).SetActiveCell(col, 4);
        typeKeys(grid(0), QStringLiteral("ｍ"));
        QApplication::processEvents();
        EXPECT_FALSE(tip().contains(message)) << "a unit that fits";
        press(grid(0), Qt::Key_Return);
        QToolTip::hideText();
    }
}
