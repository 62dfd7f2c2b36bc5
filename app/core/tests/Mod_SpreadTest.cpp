/*
 * Checks the grid services of Mod_Spread by driving a real grid with key presses and reading back
 * its cells, its bound data and the messages asked. The services do not attach themselves: a test
 * connects the grid's change, key, edit-mode or custom-function event to the service, as a form
 * would, and then types. A scripted prompter stands in for message boxes, so a refusal can be read
 * as text and title. The digit registry, the Enter mode and the date check's message box outlive a
 * single test, so tests clear, set or put them back around their work.
 */
#include "GridTestSupport.h"

#include "core/Mod_Main.h"
#include "core/Mod_Spread.h"
#include "core/Mod_ValCheck.h"
#include "forms/MsgBox.h"
#include "forms/Prompter.h"
#include "forms/ScriptedPrompter.h"
#include "grid/Keys.h"

#include <QClipboard>
#include <QHeaderView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolTip>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Mod_Spread;
using gridtest::press;
using gridtest::type;
using Kind = forms::ScriptedPrompter::Kind;

namespace {

// Over is told of a positive number with too many digits, Under of a negative one. Both are
// compared with texts that messages() has stripped of blanks and line ends.
const std::string Over = "指定桁数を超えた数値が入力されました。";
const std::string Under = "指定桁数未満の数値が入力されました。";
// Column 3's range, told of a number wider than its digits.
const std::string Range3 = "-999.99～999.99の範囲で入力してください。";

// The message texts asked, centring blanks and line ends removed.
std::vector<std::string> messages(const forms::ScriptedPrompter& p)
{
    std::vector<std::string> out;
    for (const auto& q : p.questions(Kind::Message)) {
        std::string t;
        for (char c : q.text)
            if (c != ' ' && c != '\r' && c != '\n')
                t += c;
        // The title is joined on behind a bar, as it stands, so that one comparison covers both
        // text and caption.
        out.push_back(t + "|" + q.title);
    }
    return out;
}

// Gives each test a grid with digit rules on columns 3, 4 and 5 of grid number 0, and a prompter
// that records what the user would have been told. No event is connected here: a test either calls
// the check itself or connects it.
struct DigitCheck : ::testing::Test
{
    forms::ScriptedPrompter prompter;
    // Declared after the prompter, so it is destroyed first and never refers to a prompter that is
    // already gone.
    std::unique_ptr<forms::PrompterScope> scope;
    grid::Spread g;

    void SetUp() override
    {
        scope = std::make_unique<forms::PrompterScope>(prompter);
        gridtest::showGrid(g, 6, 5);
        // The registry belongs to the module and not to the grid, so rules left by an earlier test
        // would otherwise still apply here.
        gsClearDigitSpecs();
        gfRegistColDigit(0, 3, 3, 2); // column 3: 3 integer, 2 decimal digits
        gfRegistColDigit(0, 4, 0, 0); // column 4: automatic digits
        gfRegistColDigit(0, 5, 8, 0); // column 5: 8 integer digits
    }
};

TEST_F(DigitCheck, FormatsRefusesAndWarns)
{
    // The value 1.005 must end as 1.01 although the nearest double lies a little below 1.005, so
    // formatting the binary value straight to two decimals would give 1.00. In the automatic
    // column the decimals shrink as the whole part grows: 1234.5 becomes 1234.500 and 123456.7
    // stays as it is, seven digits in both. Eight whole digits are kept but told of, even in
    // column 5, which is registered for eight.
    struct Row
    {
        const char* name;
        long col;
        const char* text;
        const char* result;
        std::string message;
    } rows[] = {
        {"two decimals", 3, "12.3", "12.30", ""},
        {"whole number", 3, "5", "5.00", ""},
        {"negative", 3, "-7.5", "-7.50", ""},
        {"rounds to the decimals", 3, "1.005", "1.01", ""},
        {"not a number empties", 3, "abc", "", ""},
        // Wider than the digits, found in the cell (worked out or read from
        // the data): shown whole with the column's decimals, never cut to
        // 345.00 nor emptied (a typed one is refused: the change-event test).
        {"too wide shown whole", 3, "12345", "12345.00", ""},
        {"too wide negative shown whole", 3, "-12345", "-12345.00", ""},
        {"rounding past the width shown whole", 3, "999.996", "1000.00", ""},
        {"automatic four digits", 4, "1234.5", "1234.500", ""},
        {"automatic six digits", 4, "123456.7", "123456.7", ""},
        {"eight digits in automatic column", 4, "12345678", "12345678", Over},
        {"eight digits fit eight", 5, "12345678", "12345678", Over},
        {"eight digits negative in automatic column", 4, "-12345678", "-12345678", Under},
        {"eight digits negative fit eight", 5, "-12345678", "-12345678", Under},
        {"unregistered untouched", 2, "abc", "abc", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The prompter keeps its questions over all the rows, so each row compares with the count
        // it started from.
        const std::size_t before = prompter.questions().size();
        // Text set by code reaches the cell without passing the checks of a typed edit, which is
        // how a number too wide for the column can be there at all.
        g.SetText(r.col, 2, r.text);
        g.SetActiveCell(r.col, 2);
        // The addressed cell is moved away from the active one. The check has to find its cell by
        // the active position, and may not leave the addressed position changed.
        g.setCol(1);
        g.setRow(1);
        gsCheckActiveDigit(g, 0);
        EXPECT_EQ(g.cellText(r.col, 2), r.result);
        EXPECT_EQ(g.Col(), 1); // the addressed cell is restored
        const auto asked = messages(prompter);
        if (r.message.empty()) {
            EXPECT_EQ(asked.size(), before);
        } else {
            // Stops the test here if nothing was asked, since back() on an empty vector is
            // undefined.
            ASSERT_EQ(asked.size(), before + 1);
            EXPECT_EQ(asked.back(), r.message + "|数値チェック");
        }
    }
}

TEST_F(DigitCheck, RegistryReportsHighestGridAndCallerSpecificationWins)
{
    // Drops the rules of SetUp, so that the numbers below come from this test alone.
    gsClearDigitSpecs();
    EXPECT_EQ(gfRegistColDigit(0, 1, 3, 1), 0);
    EXPECT_EQ(gfRegistColDigit(2, 1, 3, 1), 2);
    // A registration gives back its own grid number, not the highest so far: grid 1 after grid 2
    // returns 1, while gfMaxDigitGrid still says 2.
    EXPECT_EQ(gfRegistRowDigit(1, 1, 3, 1), 1);
    EXPECT_EQ(gfMaxDigitGrid(), 2);
    // Beyond the registry's room: ignored, never written out of bounds.
    for (int i = 0; i < 60; ++i)
        gfRegistRowDigit(10, i, 2, 0);
    // By now the sixty rows asked for grid 10 have used up the room, so grid 11 is dropped and the
    // highest grid stays 10.
    gfRegistRowDigit(11, 1, 2, 0);
    EXPECT_EQ(gfMaxDigitGrid(), 10);

    g.SetText(1, 2, "2");
    g.SetActiveCell(1, 2);
    // One number carries both counts, the tens for whole digits and the units for decimals: 42 is
    // four and two. The text 2 therefore becomes 2.00, where the registered rule would give 2.0.
    long spec = 42;
    gsCheckActiveDigitEx(g, 0, spec);
    EXPECT_EQ(g.cellText(1, 2), "2.00"); // registered 3.1, the caller's 4.2 wins
}

TEST_F(DigitCheck, TypedValueIsReformattedFromTheChangeEvent)
{
    // The event's column and row are not used, because the check works on the active cell, which
    // is still the one just typed into.
    QObject::connect(&g, &grid::Spread::evChange, [this](long, long) { gsCheckActiveDigit(g, 0); });
    g.SetActiveCell(3, 1);
    type(g, "12.3");
    press(g, Qt::Key_Return);
    EXPECT_EQ(g.cellText(3, 1), "12.30");
    g.SetActiveCell(3, 2);
    // The cell was empty before, so refusing the five whole digits leaves it empty, with one
    // message. The same number set by code is kept and shown whole.
    type(g, "12345");
    press(g, Qt::Key_Return);
    EXPECT_EQ(g.cellText(3, 2), "");
    EXPECT_EQ(messages(prompter).size(), 1u);
    // A number too wide for the digits typed over a value leaves the value:
    // the reading typed before is not lost to a slip of the keys.
    g.SetActiveCell(3, 2);
    type(g, "45.6");
    press(g, Qt::Key_Return);
    g.SetActiveCell(3, 2);
    type(g, "1000");
    press(g, Qt::Key_Return);
    EXPECT_EQ(g.cellText(3, 2), "45.60");
    ASSERT_EQ(messages(prompter).size(), 2u);
    EXPECT_EQ(messages(prompter).back(), Range3 + "|数値チェック");
    // Typed too wide below zero, or rounding past the width: refused alike.
    for (const char* typed : {"-12345", "999.996"}) {
        SCOPED_TRACE(typed);
        const std::size_t before = messages(prompter).size();
        g.SetActiveCell(3, 2);
        type(g, typed);
        press(g, Qt::Key_Return);
        EXPECT_EQ(g.cellText(3, 2), "45.60");
        ASSERT_EQ(messages(prompter).size(), before + 1);
        EXPECT_EQ(messages(prompter).back(), Range3 + "|数値チェック");
    }
    // With the keyboard, as a form's grid typed in has it (what the grid
    // tells at a cell is seen then): a number the cell takes but the form's
    // digits refuse (eight whole digits in a column of automatic digits)
    // leaves the cell its earlier value, and no word of a rounding of the
    // number refused is told, though it had more decimals than the cell shows.
    g.activateWindow();
    // A window becomes active only when the window system says so, hence the event loop. The limit
    // on the rounds lets the assertion below fail, rather than the test hang, where activation
    // never comes.
    for (int i = 0; i < 200 && !g.isActiveWindow(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    g.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(g.isActiveWindow());
    if (g.EditMode())
        press(g, Qt::Key_Escape); // the refused cell's edit, taken up again
    g.SetActiveCell(4, 3);
    type(g, "5");
    press(g, Qt::Key_Return);
    ASSERT_EQ(g.cellText(4, 3), "5.000");
    const std::size_t before = messages(prompter).size();
    // The tooltip is shared by the whole application. One left from the typing above would be
    // mistaken for a word about the number typed next.
    QToolTip::hideText();
    g.SetActiveCell(4, 3);
    type(g, "12345678.1234");
    press(g, Qt::Key_Return);
    EXPECT_EQ(g.cellText(4, 3), "5.000");
    // Exactly one more message: the refusal is told once, although the cell took the number before
    // the digit check turned it down.
    ASSERT_EQ(messages(prompter).size(), before + 1);
    EXPECT_EQ(messages(prompter).back(), Over + "|数値チェック");
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("四捨五入"))) << QToolTip::text().toStdString();
}

// A date cell the user types a wrong date into keeps the date it had, after
// the date check's message that says what is wrong (it was emptied).
TEST_F(DigitCheck, AMistypedDateCellKeepsItsEarlierDate)
{
    // The date check asks through a replaceable function. Leading it to forms::MsgBox brings its
    // messages to the prompter, where the test can read them.
    Mod_ValCheck::setMessageBox([](const std::string& prompt, long style, const std::string& title) {
        return long(forms::MsgBox(prompt, int(style), title));
    });
    // What gfCheckedDateCell returns is written back to the same cell: the date in its display
    // form when the text is good, the earlier date when it is not.
    QObject::connect(&g, &grid::Spread::evChange, [this](long col, long row) {
        g.SetText(col, row, gfCheckedDateCell(g, col, row, g.cellText(col, row)));
    });
    // The rows share one cell and depend on their order: the first sets the date that the two
    // wrong ones must leave standing. H050304 is a Japanese era date, year 5 of Heisei, which is
    // 1993.
    const struct
    {
        const char* typed;
        const char* shown;
        const char* told;
    } rows[] = {
        {"20230102", "2023/01/02", nullptr},
        {"20261345", "2023/01/02", "（13月という月はありません）"},
        {"20260230", "2023/01/02", "（2026年2月30日という日はありません）"},
        {"H050304", "1993/03/04", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // Emptied for each row, so that the list read below holds this row's messages only.
        prompter.clear();
        g.SetActiveCell(1, 1);
        type(g, row.typed);
        press(g, Qt::Key_Return);
        EXPECT_EQ(g.cellText(1, 1).toStdString(), row.shown);
        const std::vector<std::string> told = messages(prompter);
        if (row.told) {
            EXPECT_EQ(told, std::vector<std::string>{
                                "日付入力に誤りがあります。半角英数字にて正しい値を入力してください。" +
                                std::string(row.told) + "|日付変換エラー"});
        } else {
            EXPECT_TRUE(told.empty());
        }
    }
    // The function is kept by the module, so it is taken out again before other tests run.
    Mod_ValCheck::setMessageBox({});
}

// An impossible date pasted onto a date cell, pasted into its edit or typed
// is told once, and the cell keeps its date: the text is read once, as the
// edit ends (a paste onto the cell read it twice and told it twice).
TEST_F(DigitCheck, AnImpossibleDateIsToldOnceHoweverItComesIn)
{
    Mod_ValCheck::setMessageBox([](const std::string& prompt, long style, const std::string& title) {
        return long(forms::MsgBox(prompt, int(style), title));
    });
    // The rule is asked by column and row and makes the whole of column 1 date cells. No change
    // event is connected in this test, so what is told comes from the date cell itself.
    gsSetDateCells(g, [](long c, long) { return c == 1; });
    enum class Way { OntoTheCell, InEdit, Typed };
    for (const char* date : {"20260230", "2026/02/30", "2026/13/01"})
        for (Way way : {Way::OntoTheCell, Way::InEdit, Way::Typed}) {
            SCOPED_TRACE(std::string(date) + " way " + std::to_string(int(way)));
            // Each of the nine runs, three dates in three ways, starts from the same good date, so
            // a cell spoiled by one run cannot hide in the next.
            g.SetText(1, 1, "2023/01/02");
            g.SetActiveCell(1, 1);
            prompter.clear();
            QGuiApplication::clipboard()->setText(QString::fromUtf8(date));
            switch (way) {
            case Way::OntoTheCell:
                press(g, Qt::Key_V, Qt::ControlModifier);
                break;
            case Way::InEdit:
                press(g, Qt::Key_F2);
                ASSERT_TRUE(g.EditMode());
                // Selecting all makes the paste replace the date in the editor; otherwise the
                // pasted text would be added to what stands there.
                static_cast<QLineEdit*>(g.editorWidget())->selectAll();
                press(g, Qt::Key_V, Qt::ControlModifier);
                press(g, Qt::Key_Return);
                break;
            case Way::Typed:
                // The slashes are left out, so the typed way enters digits alone: 2026/02/30 is
                // typed as 20260230.
                type(g, QString::fromUtf8(date).remove('/'));
                press(g, Qt::Key_Return);
                break;
            }
            // Told in a message box, the cell takes the keys again, its date
            // selected for the mended one; Escape leaves it as it was.
            ASSERT_TRUE(g.EditMode());
            auto* editor = static_cast<QLineEdit*>(g.editorWidget());
            EXPECT_EQ(editor->selectedText(), QStringLiteral("2023/01/02"));
            // The edit that was taken up again must be closed, or the next run would start inside
            // it.
            press(g, Qt::Key_Escape);
            EXPECT_FALSE(g.EditMode());
            EXPECT_EQ(g.cellText(1, 1).toStdString(), "2023/01/02");
            int told = 0;
            // Counts by the title behind the bar, whatever the text says, and adds 1 for each
            // match. A date read twice would give 2.
            for (const std::string& m : messages(prompter))
                told += m.find("|日付変換エラー") != std::string::npos;
            EXPECT_EQ(told, 1) << "the date is told of once";
        }
    Mod_ValCheck::setMessageBox({});
}

TEST_F(DigitCheck, CheckAllDigitsCoversRegisteredColumnsAndRows)
{
    // Row 4 gets a rule of its own beside the column rules of SetUp. The text 3 then becomes 3.0
    // at column 1 of row 4 by the row rule, and 3.00 in column 3 by the column rule. Column 2 of
    // row 1 has neither and stays 3.
    gfRegistRowDigit(0, 4, 2, 1);
    g.SetText(1, 4, "3");
    g.SetText(3, 1, "3");
    g.SetText(2, 1, "3");
    gsCheckAllDigits(g, 0);
    EXPECT_EQ(g.cellText(1, 4), "3.0");
    EXPECT_EQ(g.cellText(3, 1), "3.00");
    EXPECT_EQ(g.cellText(2, 1), "3");
}

TEST(CountDigits, BeforeAndAfterThePoint)
{
    // With 0 the part before the point is counted, the minus sign included, so -123.45 gives 4.
    // With 1 the part after the point is counted, which is 0 where there is no point.
    EXPECT_EQ(gfCountDigits("-123.45", 0), 4);
    EXPECT_EQ(gfCountDigits("123", 0), 3);
    EXPECT_EQ(gfCountDigits("123.45", 1), 2);
    EXPECT_EQ(gfCountDigits("123", 1), 0);
}

// ---------------------------------------------------------------- Enter and arrows

struct Movement : ::testing::Test
{
    grid::Spread g;
    // Refers to the module's own setting, so assigning it changes what gsMoveCellByKey does: 0
    // stays, 2 goes down and 5 goes right.
    long& enterMode = Mod_Main::gEnterMode;
    // Starts without records; SetUp fills in four empty ones, so that each of the four rows has a
    // record for its edits to be written to.
    grid::TableSource data{{"a", "b", "c", "d"}, {}};

    void SetUp() override
    {
        gridtest::app();
        std::vector<QStringList> recs(4, QStringList{"", "", "", ""});
        data.setRecords(recs);
        g.setDataSource(&data);
        gridtest::showGrid(g, 4, 4);
        // The entry forms' key handler: movement keys go to the service.
        QObject::connect(&g, &grid::Spread::evKeyDown, [this](int& key, int shift) {
            // The arrow keys have consecutive codes from Left to Down, so one range test covers
            // all four. Other keys are left to the grid.
            if (key == grid::KeyReturn || (key >= grid::KeyLeft && key <= grid::KeyDown))
                gsMoveCellByKey(g, key, shift);
        });
    }
    // The setting outlives the fixture, so every test hands it back as 5, whichever mode it used.
    void TearDown() override { enterMode = 5; }
    // A lock applies to the addressed cell, so this moves the address to the given cell and leaves
    // it there; the active cell is not set.
    void lock(long col, long row)
    {
        g.setCol(col);
        g.setRow(row);
        g.setLock(true);
    }
};

TEST_F(Movement, EnterFollowsTheOptionAndSkipsLockedAndHiddenCells)
{
    struct Row
    {
        const char* name;
        long mode;
        long fromCol, fromRow;
        long toCol, toRow;
    } rows[] = {
        {"down", 2, 2, 1, 2, 2},
        {"down past last row goes to next column top, past the hidden one", 2, 2, 4, 4, 1},
        {"down at last row of last column stays", 2, 4, 4, 4, 4},
        {"right", 5, 1, 1, 2, 1},
        {"right past last column goes to next row, skipping locked", 5, 4, 1, 2, 2},
        {"right at last column of last row stays", 5, 4, 4, 4, 4},
        {"right jumps the hidden column", 5, 2, 3, 4, 3},
        {"stay", 0, 2, 2, 2, 2},
    };
    // With cell (1, 2) locked and column 3 hidden, Enter to the right from (4, 1) has to pass (1,
    // 2) and land on (2, 2). Enter downwards from (2, 4) has to pass column 3 and land on (4, 1).
    lock(1, 2);
    g.setCol(3);
    // Row -1 addresses the whole column, which is what hiding needs.
    g.setRow(-1);
    g.setColHidden(true);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        enterMode = r.mode;
        g.SetActiveCell(r.fromCol, r.fromRow);
        press(g, Qt::Key_Return);
        EXPECT_EQ(g.ActiveCol(), r.toCol);
        EXPECT_EQ(g.ActiveRow(), r.toRow);
    }
}

// A grid wider and taller than its frame, scrolled to the cell the move
// starts from: a row goes on at its first column, a column at its first row,
// and Left reaches the columns out of sight; the cell reached is in view.
TEST_F(Movement, MovesGoOnFromTheFirstColumnAndRowWhereverTheGridIsScrolled)
{
    // Widths and heights are set far beyond the frame. The two assertions below make sure of that,
    // because in a grid that fits nothing would scroll and the test would prove nothing.
    for (long c = 1; c <= 4; ++c)
        g.setColWidth(c, 40);
    for (long r = 1; r <= 4; ++r)
        g.setRowHeight(r, 120);
    QApplication::processEvents();
    ASSERT_GT(g.view()->horizontalHeader()->length(), g.view()->viewport()->width());
    ASSERT_GT(g.view()->verticalHeader()->length(), g.view()->viewport()->height());
    struct Row
    {
        const char* name;
        long mode;
        int key;
        long fromCol, fromRow;
        long toCol, toRow;
    } rows[] = {
        {"Enter past the last column", 5, Qt::Key_Return, 4, 1, 1, 2},
        {"Enter past the last row", 2, Qt::Key_Return, 2, 4, 3, 1},
        {"Left out of sight", 5, Qt::Key_Left, 2, 1, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        enterMode = r.mode;
        // Going to the far corner first scrolls the grid away from its origin; the step back to
        // the starting cell then leaves it scrolled in at least one direction.
        g.SetActiveCell(4, 4);
        g.SetActiveCell(r.fromCol, r.fromRow);
        QApplication::processEvents();
        ASSERT_TRUE(g.LeftCol() > 1 || g.TopRow() > 1) << "the grid is scrolled";
        press(g, Qt::Key(r.key));
        EXPECT_EQ(g.ActiveCol(), r.toCol);
        EXPECT_EQ(g.ActiveRow(), r.toRow);
        QApplication::processEvents();
        // The model counts rows and columns from 0 and takes the row first, while the grid counts
        // from 1 and names the column first.
        const QRect cell =
            g.view()->visualRect(g.model()->index(int(g.ActiveRow() - 1), int(g.ActiveCol() - 1)));
        // The middle of the cell is what must be in view, so a cell cut off at the edge of the
        // frame still passes.
        EXPECT_TRUE(g.view()->viewport()->rect().contains(cell.center())) << "the cell is out of view";
    }
}

TEST_F(Movement, EnterWritesTheEditToTheBoundDataEvenWhenStaying)
{
    // Mode 0 keeps the active cell where it is, so the edit cannot rely on leaving the cell to be
    // written.
    enterMode = 0;
    g.SetActiveCell(2, 3);
    type(g, "42");
    press(g, Qt::Key_Return);
    EXPECT_FALSE(g.EditMode());
    EXPECT_EQ(g.ActiveCol(), 2);
    // Records and fields count from 0: cell (2, 3) is field 1 of record 2.
    EXPECT_EQ(data.records()[2][1], "42");
    // The change mark is down again because the record already holds the text.
    EXPECT_FALSE(g.ChangeMade());
}

TEST_F(Movement, ArrowsSkipLockedCellsAndStayAtTheEdge)
{
    // With (2, 1) locked, Right goes from column 1 to 3. Once (4, 1) is locked as well there is no
    // free cell further on, and the active cell must stay instead of stopping on a locked one.
    lock(2, 1);
    g.SetActiveCell(1, 1);
    press(g, Qt::Key_Right);
    EXPECT_EQ(g.ActiveCol(), 3);
    lock(4, 1);
    press(g, Qt::Key_Right); // everything to the right is locked
    EXPECT_EQ(g.ActiveCol(), 3);
    press(g, Qt::Key_Up);
    EXPECT_EQ(g.ActiveRow(), 1);
    press(g, Qt::Key_Down);
    EXPECT_EQ(g.ActiveRow(), 2);
}

TEST_F(Movement, ShiftedArrowsAndArrowsWhileEditingAreLeftToTheGrid)
{
    g.SetActiveCell(1, 1);
    // With Shift the service leaves the key alone, so the grid extends its block and the active
    // cell stays at the start of it.
    press(g, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(g.ActiveCol(), 1);
    EXPECT_TRUE(g.IsBlockSelected());
    g.SetActiveCell(1, 2);
    type(g, "12");
    // If the service took this key, the edit would end and the cell would be left in the middle of
    // typing.
    press(g, Qt::Key_Left); // moves the caret inside the edit
    EXPECT_TRUE(g.EditMode());
    EXPECT_EQ(g.ActiveCol(), 1);
}

TEST(KeyToEditChar, CharacterOfEachKey)
{
    gridtest::app();
    grid::Spread g;
    g.setMaxCols(2);
    g.setMaxRows(2);
    struct Row
    {
        // Shift is 0 or 1. The shifted digits follow the Japanese keyboard, where 2 gives a double
        // quote and 0 gives nothing. The number pad, 96 to 105, gives its digit even with Shift. A
        // letter comes out as a capital without Shift and small with it. Return (13) and Delete
        // (46) give no text.
        int key, shift;
        const char* text;
    } rows[] = {
        {48, 0, "0"},  {48, 1, ""},    {49, 0, "1"},   {49, 1, "!"},   {50, 1, "\""},
        {55, 1, "'"},  {57, 1, ")"},   {65, 0, "A"},   {65, 1, "a"},   {96, 0, "0"},
        {105, 1, "9"}, {106, 0, "*"},  {107, 0, "+"},  {109, 0, "-"},  {110, 0, "."},
        {111, 0, "/"}, {13, 0, ""},    {46, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(gfKeyToEditChar(r.key, r.shift, g), QString::fromUtf8(r.text));
    }
    // None of the keys above may have opened an edit. The next call does open one, and the last
    // check depends on it being open.
    EXPECT_FALSE(g.EditMode());
    EXPECT_EQ(gfKeyToEditChar(grid::KeyProcess, 0, g), "");
    EXPECT_TRUE(g.EditMode()); // the input-method key starts editing
    EXPECT_EQ(gfKeyToEditChar(65, 0, g), ""); // nothing while editing
}

TEST(SetIme, ModesOneAndThreeOnly)
{
    gridtest::app();
    QWidget w;
    // Mode 1 turns the input method on for the widget and mode 3 turns it off, both returning 0.
    // Other modes, such as 2, are refused with -1.
    EXPECT_EQ(gfSetIme(1, &w), 0);
    EXPECT_TRUE(w.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(gfSetIme(3, &w), 0);
    EXPECT_FALSE(w.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(gfSetIme(2, &w), -1);
}

TEST(SetIme, AGridsCellEditorFollowsTheGrid)
{
    // The cell editor is made when editing starts, after the form chose the
    // input method: full-width digits must not slip into a number cell.
    gridtest::app();
    grid::Spread g;
    g.setMaxCols(2);
    g.setMaxRows(2);
    g.SetActiveCell(1, 1);
    // No editor exists yet, so the choice has to be kept with the grid and applied when
    // setEditMode makes the editor.
    EXPECT_EQ(gfSetIme(3, &g), 0);
    g.setEditMode(true);
    ASSERT_NE(g.editorWidget(), nullptr);
    EXPECT_FALSE(g.editorWidget()->testAttribute(Qt::WA_InputMethodEnabled));
    // Now the editor is open, and the change has to reach it at once, not only the next one made.
    EXPECT_EQ(gfSetIme(1, &g), 0);
    EXPECT_TRUE(g.editorWidget()->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(CustomFunctions, CdblAndValInCellFormulas)
{
    gridtest::app();
    grid::Spread g;
    g.setMaxCols(3);
    g.setMaxRows(4);
    // The grid raises this event when a formula calls a function it does not know itself, and
    // gsCustomFunction answers it. It has to be connected before a formula with CDBL or VAL is
    // worked out.
    QObject::connect(&g, &grid::Spread::evCustomFunction,
                     [&g](const QString& name, int n, long c, long r, int& status) {
                         gsCustomFunction(g, name, n, c, r, status);
                     });
    gsAddCustomFunction(g);
    g.SetText(1, 1, "12.5");
    // VAL reads the number at the start and drops the rest, so this text gives 3.
    g.SetText(1, 2, "3abc");
    g.SetText(1, 4, "abc");
    gsSetCellFormula(g, 2, 1, "CDBL(A1)");
    gsSetCellFormula(g, 2, 2, "VAL(A2)");
    gsSetCellFormula(g, 2, 3, "CDBL(A3)");
    gsSetCellFormula(g, 2, 4, "CDBL(A4)*2");
    // Row -1 sets the formula for the whole column, and A# stands for column A of the row being
    // worked out. Row 1 gives 12.5 + 1 = 13.5, and row 3, where A is empty, gives the empty text.
    gsSetCellFormula(g, 3, -1, R"(if(isempty(A#)=1,"",CDbl(A#)+1))");
    EXPECT_EQ(g.cellText(2, 1), "12.5");
    EXPECT_EQ(g.cellText(2, 2), "3");
    EXPECT_EQ(g.cellText(2, 3), ""); // an empty cell gives the empty text
    EXPECT_EQ(g.cellText(2, 4), "#VALUE"); // a text CDBL cannot read gives no result
    EXPECT_EQ(g.cellText(3, 1), "13.5");
    EXPECT_EQ(g.cellText(3, 3), "");
}

// ---------------------------------------------------------------- clearing

TEST(ClearSelCells, DeleteClearsUnlockedCellsOfTheBlock)
{
    grid::Spread g;
    gridtest::showGrid(g, 3, 3);
    QObject::connect(&g, &grid::Spread::evKeyDown, [&g](int& key, int) {
        if (key == grid::KeyDelete)
            gsClearSelCells(g);
    });
    for (long c = 1; c <= 3; ++c)
        for (long r = 1; r <= 3; ++r)
            g.SetText(c, r, "x");
    // The locked cell is placed inside the block selected below, so clearing has to look at each
    // cell and not at the block as a whole.
    g.setCol(2);
    g.setRow(2);
    g.setLock(true);
    g.SetActiveCell(1, 1);
    // Shift with Right and then Down stretches the block from (1, 1) to (2, 2).
    press(g, Qt::Key_Right, Qt::ShiftModifier);
    press(g, Qt::Key_Down, Qt::ShiftModifier);
    // Raised by hand, so that finding it down afterwards shows that the clearing took care of it.
    g.setChangeMade(true);
    press(g, Qt::Key_Delete);
    EXPECT_EQ(g.cellText(1, 1), "");
    EXPECT_EQ(g.cellText(2, 1), "");
    EXPECT_EQ(g.cellText(1, 2), "");
    EXPECT_EQ(g.cellText(2, 2), "x"); // locked
    EXPECT_EQ(g.cellText(3, 3), "x"); // outside the block
    EXPECT_FALSE(g.ChangeMade());

    // Without a block only the active cell is cleared.
    g.ClearSelection();
    g.SetActiveCell(3, 3);
    press(g, Qt::Key_Delete);
    EXPECT_EQ(g.cellText(3, 3), "");

    g.SetText(3, 2, "y");
    g.SetActiveCell(3, 2);
    // In an edit, Delete belongs to the text being typed, so the service must leave the cell alone
    // and report 0.
    press(g, Qt::Key_F2);
    EXPECT_EQ(gsClearSelCells(g), 0); // editing: nothing happens
    EXPECT_EQ(g.cellText(3, 2), "y");
}

TEST(ClearSpread, EmptiesEveryCellButNotTheHeaders)
{
    gridtest::app();
    grid::Spread g;
    g.setMaxCols(2);
    g.setMaxRows(2);
    g.SetText(1, 1, "a");
    g.SetText(2, 2, "b");
    // Column 0 holds the row headers, so this is the header of row 1 and not a data cell.
    g.SetText(0, 1, "h");
    EXPECT_TRUE(gfClearSpread(g));
    EXPECT_EQ(g.cellText(1, 1), "");
    EXPECT_EQ(g.cellText(2, 2), "");
    EXPECT_EQ(g.cellText(0, 1), "h");
    // Clearing must not leave block mode on, or later settings meant for one cell would go to a
    // whole block.
    EXPECT_FALSE(g.BlockMode());
}

TEST(SelectCellText, SelectsTheWholeEditText)
{
    grid::Spread g;
    gridtest::showGrid(g, 2, 2);
    // The grid raises this event when an edit opens, and the service then selects the editor's
    // text, so that typing replaces the old value.
    QObject::connect(&g, &grid::Spread::evEditMode, [&g](long c, long r, int mode, bool) {
        gsSelectCellText(g, c, r, mode);
    });
    g.SetText(1, 1, "123");
    g.SetActiveCell(1, 1);
    press(g, Qt::Key_F2);
    EXPECT_EQ(g.SelLength(), 3);
    EXPECT_EQ(g.SelText(), "123");
}

// ---------------------------------------------------------------- cell forms

TEST(CellForms, EditAndDisplayForms)
{
    gridtest::app();
    grid::Spread g;
    g.setMaxCols(1);
    g.setMaxRows(1);
    using Fn = long (*)(grid::Spread&, long, long, long);
    // Mode 1 puts the cell into its edit form, the bare number, and mode 0 into its display form.
    // A display form may be asked for again on its own result, so No.7 must not become No.No.7.
    // Signed values are held between -20 and +20, which is why 25 shows as +20.
    struct Row
    {
        const char* name;
        Fn fn;
        const char* before;
        long mode;
        const char* after;
    } rows[] = {
        {"No. edit", gsSetNoCell, "No.12", 1, "12"},
        {"No. display", gsSetNoCell, "7", 0, "No.7"},
        {"No. display twice keeps one prefix", gsSetNoCell, "No.7", 0, "No.7"},
        {"No. edit of a non-number", gsSetNoCell, "No.ab", 1, ""},
        {"sign clamps up", gsSetSignCell, "25", 0, "+20"},
        {"sign clamps down", gsSetSignCell, "-25", 0, "-20"},
        {"sign negative", gsSetSignCell, "-3", 0, "-3"},
        {"sign zero", gsSetSignCell, "0", 0, "+0"},
        {"sign not a number", gsSetSignCell, "abc", 0, ""},
        {"sign edit drops plus", gsSetSignCell, "+5", 1, "5"},
        // Dropping the minus would come back as +3 in display form.
        {"sign edit keeps minus", gsSetSignCell, "-3", 1, "-3"},
        {"scale display", gsSetScaleCell, "500", 0, "1/500"},
        {"scale edit", gsSetScaleCell, "1/500", 1, "500"},
        {"scale edit of a bare number", gsSetScaleCell, "500", 1, "500"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        g.SetText(1, 1, r.before);
        EXPECT_EQ(r.fn(g, 1, 1, r.mode), 0);
        EXPECT_EQ(g.cellText(1, 1), r.after);
    }
    // Changing the form also sets what the cell lets the user type: digits only and at most four
    // characters for a number, six for a scale in its display form.
    gsSetNoCell(g, 1, 1, 1);
    EXPECT_EQ(g.TypeEditCharSet(), grid::CharSetNumeric);
    EXPECT_EQ(g.TypeMaxEditLen(), 4);
    gsSetScaleCell(g, 1, 1, 0);
    EXPECT_EQ(g.TypeMaxEditLen(), 6);
}

TEST(CellForms, NoCellDrivenByTheEditModeEvent)
{
    grid::Spread g;
    gridtest::showGrid(g, 2, 2);
    // The mode handed over by the grid picks the form, so opening the edit strips the prefix and
    // ending it puts the prefix back.
    QObject::connect(&g, &grid::Spread::evEditMode, [&g](long c, long r, int mode, bool) {
        gsSetNoCell(g, c, r, mode);
    });
    g.SetText(1, 1, "No.12");
    g.SetActiveCell(1, 1);
    press(g, Qt::Key_F2);
    EXPECT_EQ(g.cellText(1, 1), "12");
    // Emptied first, so that the blank cell after the letter shows the refusal, and the No.7 at
    // the end can only come from the second typing.
    g.SetText(1, 1, "");
    // Digits only while editing: a letter refuses the text whole, and the
    // digits typed over it are taken.
    type(g, "a7");
    press(g, Qt::Key_Return);
    EXPECT_EQ(g.cellText(1, 1), "");
    type(g, "7");
    press(g, Qt::Key_Return);
    EXPECT_EQ(g.cellText(1, 1), "No.7");
}

TEST(LastRowMark, OnlyTheLastRowIsMarked)
{
    gridtest::app();
    grid::Spread g;
    g.setMaxCols(2);
    g.setMaxRows(20);
    // An old mark in the header of another row, as remains when the number of rows changes. The
    // service has to remove it and not only add the new one.
    g.SetText(0, 3, "＊");
    gsSetLastRowMark(g);
    for (long r = 1; r < 20; ++r)
        EXPECT_EQ(g.cellText(0, r), "") << r;
    EXPECT_EQ(g.cellText(0, 20), "＊");
}

TEST(ColWidthByRows, PicksTheWidthAndKeepsTheTexts)
{
    gridtest::app();
    grid::Spread g;
    g.setMaxCols(2);
    g.setMaxRows(30);
    g.SetText(2, 5, "x");
    g.SetText(1, 5, "y");
    // The grid has 30 rows. A limit of 20 is passed and gives the first width, 7.5; a limit of 30
    // is just met and gives the second, 9.0.
    gsSetColWidthByRows(g, 2, 20, 7.5, 9.0);
    EXPECT_EQ(g.cellText(2, 5), "x");
    EXPECT_EQ(g.cellText(1, 5), "y");
    EXPECT_DOUBLE_EQ(g.ColWidth(2), 7.5);
    gsSetColWidthByRows(g, 2, 30, 7.5, 9.0);
    EXPECT_DOUBLE_EQ(g.ColWidth(2), 9.0);
}

TEST(GetCellNumber, ReadsByCellType)
{
    gridtest::app();
    grid::Spread g;
    g.setMaxCols(4);
    g.setMaxRows(1);
    // The type is set on the addressed cell. Row 1 stays addressed while only the column changes,
    // and column 1 keeps the type a new cell has.
    g.setCol(2);
    g.setRow(1);
    g.setCellType(grid::CellTypeFloat);
    g.setCol(3);
    g.setCellType(grid::CellTypeInteger);
    g.setCol(4);
    g.setCellType(grid::CellTypeStaticText);
    g.SetText(1, 1, "abc");
    g.SetText(2, 1, "2.5");
    g.SetText(3, 1, "7");
    g.SetText(4, 1, "9");
    g.setCol(4);
    g.setRow(1);
    vb::Variant v;
    // When no number can be read the result is false and the variant is still set, to 0, so a
    // caller never sees the value of an earlier call.
    EXPECT_FALSE(gfGetCellNumber(g, 1, 1, v));
    EXPECT_EQ(v, vb::Variant(0.0));
    EXPECT_TRUE(gfGetCellNumber(g, 2, 1, v));
    EXPECT_EQ(v, vb::Variant(2.5));
    EXPECT_TRUE(gfGetCellNumber(g, 3, 1, v));
    EXPECT_EQ(v, vb::Variant(7.0));
    // A static text cell is not read as a number, although its text is 9.
    EXPECT_FALSE(gfGetCellNumber(g, 4, 1, v));
    EXPECT_EQ(g.Col(), 4); // restored
    g.SetText(1, 1, "12.5");
    EXPECT_TRUE(gfGetCellNumber(g, 1, 1, v));
    EXPECT_EQ(v, vb::Variant(12.5));
}

// ---------------------------------------------------------------- grid bridge

// A bridge that records the cells written and fails where told.
struct FakeLink : grid::ISheetLink
{
    std::vector<std::pair<long, long>> written;
    // Column and row pairs for which gfSetData reports failure. Such a cell is not added to
    // written, so written lists the successful cells in their order.
    std::set<std::pair<long, long>> failing;
    long Prop_Direction() const override { return 0; }
    void setProp_Direction(long) override {}
    long prop_StartCol() const override { return 1; }
    void setProp_StartCol(long) override {}
    long prop_EndCol() const override { return 0; }
    void setProp_EndCol(long) override {}
    grid::BoundSource* prop_DataSource() const override { return nullptr; }
    void setProp_DataSource(grid::BoundSource*) override {}
    grid::Spread* prop_Spread() const override { return nullptr; }
    void setProp_Spread(grid::Spread*) override {}
    bool gfGetData() override { return true; }
    bool gfSetData(long& c, long& r) override
    {
        if (failing.count({c, r}))
            return false;
        written.emplace_back(c, r);
        return true;
    }
};

TEST(SaveSpreadData, FailureEndsItsColumnAndIsReported)
{
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope(prompter);
    FakeLink link;
    link.failing = {{1, 2}};
    // The range runs from column 1, row 1 to column 3, row 5, one column after the other. A
    // failure is told once, at the cost of the rest of its own column only.
    EXPECT_FALSE(gfSaveSpreadData(link, 1, 1, 3, 5));
    ASSERT_EQ(prompter.questions(Kind::Message).size(), 1u);
    const auto q = prompter.questions(Kind::Message)[0];
    EXPECT_EQ(q.text, "更新に失敗しました");
    EXPECT_EQ(q.style, 16);
    EXPECT_EQ(q.title, forms::applicationTitle());
    // Column 1 stops at its failing row; columns 2 and 3 are written whole.
    EXPECT_EQ(link.written.size(), 1u + 5u + 5u);
    EXPECT_EQ(link.written[0], std::make_pair(1L, 1L));
    EXPECT_EQ(link.written[1], std::make_pair(2L, 1L));
    EXPECT_EQ(link.written.back(), std::make_pair(3L, 5L));

    // The failing cell is still set but lies outside the next range, columns 2 to 3 and rows 2 to
    // 3, so all four cells are written.
    link.written.clear();
    EXPECT_TRUE(gfSaveSpreadData(link, 2, 2, 3, 3));
    EXPECT_EQ(link.written.size(), 4u);
    EXPECT_TRUE(gfSaveSpreadData(link, 4, 4));
    // This range begins at the failing cell (1, 2). The call adds the second message, while the
    // two successful ones before it added none.
    EXPECT_FALSE(gfSaveSpreadData(link, 1, 2, -1, 9));
    EXPECT_EQ(prompter.questions(Kind::Message).size(), 2u);
}

TEST(SaveBoundCells, WritesTheRangeToTheBoundData)
{
    gridtest::app();
    grid::TableSource data({"a", "b"}, {{"1", "2"}, {"3", "4"}});
    grid::Spread g;
    g.setDataSource(&data);
    g.SetText(1, 1, "x");
    g.SetText(2, 2, "y");
    g.setChangeMade(true);
    // Text set by code stays in the grid until it is saved. Only cell (1, 1) is named here, so the
    // y in cell (2, 2) has not reached the records and 4 is still there.
    gsSaveBoundCells(g, 1, 1);
    EXPECT_EQ(data.records()[0][0], "x");
    EXPECT_EQ(data.records()[1][1], "4");
    // With an end column and row the whole block is written, and the change mark is taken down.
    gsSaveBoundCells(g, 1, 1, 2, 2);
    EXPECT_EQ(data.records()[1][1], "y");
    EXPECT_FALSE(g.ChangeMade());
}

} // namespace

// A control is given the keys only where it can take them; one that holds
// them already keeps them as they are (a refused text stays selected).
TEST(FocusIfAble, GivesTheKeysOnlyWhereTheyCanGoAndLeavesThemWhereTheyAre)
{
    QWidget window;
    // The line edits are children of the window but live on the stack. Declared after it they are
    // destroyed before it; the other way round the window would delete them itself.
    QLineEdit first(&window), shown(&window), disabled(&window), hidden(&window);
    disabled.setEnabled(false);
    window.show();
    // Hidden after the window is shown, so that it is this control that is out of sight and not
    // the window around it.
    hidden.hide();
    window.activateWindow();
    for (int i = 0; i < 100 && !window.isActiveWindow(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(window.isActiveWindow());
    first.setFocus();
    QApplication::processEvents();
    // The cast gives the null pointer the same type as the other two, without which the list has
    // no single element type.
    for (QLineEdit* refused : {static_cast<QLineEdit*>(nullptr), &disabled, &hidden}) {
        gsSetFocusIfAble(refused);
        QApplication::processEvents();
        EXPECT_TRUE(first.hasFocus());
    }
    // Qt remembers a focus asked for on a hidden child and hands it over when the child is shown.
    // A refusal must therefore not ask at all, and showing the control brings that to light.
    hidden.show();
    QApplication::processEvents();
    EXPECT_TRUE(first.hasFocus()) << "a hidden control takes no keys once it is shown";
    gsSetFocusIfAble(&shown);
    QApplication::processEvents();
    EXPECT_TRUE(shown.hasFocus());
    shown.setText(QStringLiteral("2026/05/06"));
    shown.selectAll();
    // The control already has the keys, so asking again must change nothing, the selection
    // included.
    gsSetFocusIfAble(&shown);
    QApplication::processEvents();
    EXPECT_EQ(shown.selectedText(), QStringLiteral("2026/05/06"));
    // The window itself does not have the focus, but the control inside it does, and that has to
    // count as holding the keys.
    gsSetFocusIfAble(&window);
    QApplication::processEvents();
    EXPECT_TRUE(shown.hasFocus()) << "the window holding the keys keeps them where they are";
}
