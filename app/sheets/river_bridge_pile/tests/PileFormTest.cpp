// The pile entry forms driven as a user drives them, offscreen: A230's
// differences, eccentricity, allowed value and direction with its red
// judgement and the diameter rewrite; A240's differences stored as shown
// and its Ｈ１; the growing rows with whole-row delete, the entry row
// locked at the row limit, and the pages that do not open.

#include "ado/Connection.h"
#include "grid/HeaderBands.h"
#include "input/InputBoxes.h"
#include "sheets/family/testing/DrawnTexts.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/river_bridge_pile/A230/frmA230.h"
#include "sheets/river_bridge_pile/A230/modA230.h"
#include "sheets/river_bridge_pile/A240/frmA240.h"
#include "sheets/river_bridge_pile/A240/modA240.h"

using namespace sheettest;

namespace {

// Shared helpers for both pile forms. The base class depends on Form, which is why members are
// reached through this-> and findChild needs the template keyword.
template <class Form> class PileFormData : public FormData<Form>
{
protected:
    // Looked up by object name at each call, because tests destroy the form and open it again; a
    // reference kept across that would dangle.
    grid::Spread& grid()
    {
        return *this->form->template findChild<grid::Spread*>(QStringLiteral("sprBody"));
    }
    input::NumberBox& box(int i)
    {
        return *this->form->template findChild<input::NumberBox*>(QStringLiteral("numHead_%1").arg(i));
    }
    // The grid reads properties of the cell set by Col and Row, so both are set first. The tests
    // expect 0 for a normal value and 255, red, for one beyond the allowed value.
    long fore(long col, long row)
    {
        grid().setCol(col);
        grid().setRow(row);
        return grid().ForeColor();
    }
    bool locked(long col, long row)
    {
        grid().setCol(col);
        grid().setRow(row);
        return grid().Lock();
    }
    // Types into the box and leaves it, as a user tabs out.
    void typeInto(input::NumberBox& b, const QString& text)
    {
        b.setFocus();
        b.selectAll();
        // Backspace removes the selected old text even when nothing is typed afterwards, so an
        // empty text clears the box.
        pressOn(&b, Qt::Key_Backspace);
        typeKeys(&b, text);
        // Moving the focus to the grid makes the box lose it, which is when the form takes over
        // the new value.
        grid().setFocus();
        QApplication::processEvents();
    }
    void deleteRows(long first, long last)
    {
        grid().setFocus();
        // Column -1 on both ends selects whole rows. The Delete key on a single cell, as other
        // tests press it, clears only that cell.
        grid().SetSelection(-1, first, -1, last);
        press(grid(), Qt::Key_Delete);
        QApplication::processEvents();
    }
};

class A230Form : public PileFormData<frmA230>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        // The page needs its row in the tree, here with form number 23, as well as the records
        // that gfCreateSheet makes.
        treeRow(230, 23, 1);
        ASSERT_EQ(modA230::gfCreateSheet(230, 1, 0, "Z000"), 0);
    }
    std::string body(const char* columns = "カウンタ")
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM T基礎杭打工_BODY WHERE 管理番号=230 AND ページ番号=1 ORDER BY カウンタ");
    }
};

TEST_F(A230Form, ThePileOfTheExampleIsJudgedByItsDiameter)
{
    ASSERT_EQ(openPage(230, 1), 0);
    // Diameter 20 gives an allowed eccentricity of 5, and 16 gives 4. At this point no row has its
    // differences yet, so the value appears in column 8 only once the pile is complete.
    typeInto(box(0), QStringLiteral("20"));
    enterCell(grid(), 2, 1, QStringLiteral("10"));
    EXPECT_EQ(grid().MaxRows(), 2) << "typing into the entry line appends the next";
    EXPECT_EQ(grid().cellText(0, 2), QStringLiteral("＊"));
    EXPECT_EQ(grid().cellText(4, 1), QString()) << "a実測 still missing";
    enterCell(grid(), 3, 1, QStringLiteral("7"));
    enterCell(grid(), 5, 1, QStringLiteral("0"));
    enterCell(grid(), 6, 1, QStringLiteral("4"));
    // a差 is 7 − 10 = −3 and b差 is 4 − 0 = 4, so the measured eccentricity is the root of 9 + 16,
    // which is 5. The direction text follows from the signs of both differences.
    const QStringList shown = {grid().cellText(4, 1), grid().cellText(7, 1), grid().cellText(8, 1),
                               grid().cellText(9, 1), grid().cellText(10, 1)};
    EXPECT_EQ(shown.join(QLatin1Char('|')), QStringLiteral("-3|4|5|5|上流,右側へ"));
    // The limit itself still passes: only a value above the allowed one turns red.
    EXPECT_EQ(fore(9, 1), 0) << "5 within 5";
    EXPECT_EQ(body("a差, b差, 偏心量規格値, 偏心量実測値, 偏心方向"), "-3|4|5|5|上流,右側へ,||||");
    // Saves a picture of the form only if the environment variable names a folder; the checks do
    // not depend on it.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA230.png"));

    // A new diameter rewrites the allowed value of rows already complete, both on screen and in
    // the table, and the judgement follows: 5 is now beyond 4.
    typeInto(box(0), QStringLiteral("16"));
    EXPECT_EQ(grid().cellText(8, 1), QStringLiteral("4"));
    EXPECT_EQ(fore(9, 1), 255) << "5 beyond 4";
    EXPECT_EQ(body("偏心量規格値"), "4,") << "the entry line keeps its empty value";
    EXPECT_EQ(rows("SELECT 杭径 FROM T基礎杭打工_HEAD"), "16");

    // Without a diameter there is no allowed value, so it is stored as Null and the red is taken
    // back.
    typeInto(box(0), QString());
    EXPECT_EQ(body("IFNULL(偏心量規格値, 'N')"), "N,N");
    EXPECT_EQ(fore(9, 1), 0) << "nothing to judge against";

    // Clearing b実測 empties b差, the allowed and the measured eccentricity
    // and leaves the direction of a差.
    grid().setFocus();
    grid().SetActiveCell(6, 1);
    press(grid(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(body("IFNULL(b差, 'N'), IFNULL(偏心量実測値, 'N'), 偏心方向"), "N|N|上流,N|N|");

    // The form is unloaded and destroyed before a new one opens, so what shows next can only come
    // from the tables.
    form->Form_Unload();
    form.reset();
    ASSERT_EQ(openPage(230, 1), 0);
    // Opening must not add another entry line: there is still one pile and one blank line.
    EXPECT_EQ(grid().MaxRows(), 2);
    EXPECT_EQ(grid().cellText(2, 1), QStringLiteral("10"));
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(A230Form, NoDecimalPointCanBeTyped)
{
    ASSERT_EQ(openPage(230, 1), 0);
    // The point is refused at the key; the digit after it is a fraction,
    // refused for its decimals, never read as 15.
    enterCell(grid(), 2, 1, QStringLiteral("1.5"));
    EXPECT_EQ(grid().cellText(2, 1), QString());
    bool told = false;
    // Only the word for decimals is looked for, in any of the messages, so the rest of the wording
    // may change.
    for (const auto& q : prompter.questions())
        told = told || q.text.find("小数") != std::string::npos;
    EXPECT_TRUE(told) << "the decimals are the cause told";
}

TEST_F(A230Form, WholeRowDeleteKeepsTheEntryLine)
{
    ASSERT_EQ(openPage(230, 1), 0);
    // Typing into the last line appends the next, so four piles leave the entry line with カウンタ 5.
    for (long r = 1; r <= 4; ++r)
        enterCell(grid(), 1, r, QString::number(r));
    ASSERT_EQ(body(), "1,2,3,4,5");
    const struct
    {
        long first, last;
        const char* left;
    } cases[] = {{5, 5, "1,2,3,4,5"}, {2, 3, "1,4,5"}, {2, 3, "1,5"}, {1, 2, "5"}};
    // Rows are grid positions, not カウンタ values, and each case starts from what the last one left.
    // Deleting row 5 alone hits only the entry line and changes nothing. Rows 2 to 3 first remove
    // 2 and 3; the second time they are カウンタ 4 and the entry line, so only 4 goes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        deleteRows(c.first, c.last);
        EXPECT_EQ(body(), c.left);
        EXPECT_EQ(grid().cellText(0, grid().MaxRows()), QStringLiteral("＊"));
    }
    enterCell(grid(), 1, 1, QStringLiteral("9"));
    EXPECT_EQ(body(), "5,6") << "the next カウンタ follows the highest";
}

// At the row limit the entry line, which is never printed, takes no typing;
// the limit message comes once, when the limit is reached.
TEST_F(A230Form, TheEntryLineIsLockedAtTheRowLimit)
{
    exec("DELETE FROM T基礎杭打工_BODY");
    // Writes the rows by SQL, since typing thousands would take long. Row 7999 is the entry line
    // when the page opens, one below the limit of 8000.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 7999) "
         "INSERT INTO T基礎杭打工_BODY (管理番号, ページ番号, カウンタ, 杭番号, 偏心方向) "
         "SELECT 230, 1, i, i, '' FROM n");
    ASSERT_EQ(openPage(230, 1), 0);
    ASSERT_EQ(grid().MaxRows(), 7999);
    EXPECT_FALSE(locked(1, 7999));
    enterCell(grid(), 2, 7999, QStringLiteral("5"));
    EXPECT_EQ(grid().MaxRows(), 8000);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.last()->text, "最大行数になりました。行の追加は出来ません");
    EXPECT_TRUE(locked(1, 8000));
    enterCell(grid(), 2, 8000, QStringLiteral("7"));
    EXPECT_EQ(grid().cellText(2, 8000), QString()) << "the locked entry line takes nothing";
    EXPECT_EQ(grid().MaxRows(), 8000);
    // Only the 5 typed in row 7999 reached the table; the 7 typed in the locked line was neither
    // shown nor stored.
    EXPECT_EQ(count("T基礎杭打工_BODY", "a設計 IS NOT NULL"), 1);
    EXPECT_EQ(prompter.questions().size(), 1u);
    form->Form_Unload();
    form.reset();
    ASSERT_EQ(openPage(230, 1), 0);
    EXPECT_TRUE(locked(1, 8000)) << "also when the page opens at the limit";
}

TEST_F(A230Form, TheSheetOpensOnlyWithItsReferenceValueAndRows)
{
    const struct
    {
        const char* name;
        const char* sql;
        const char* message; // nullptr: none
    } cases[] = {
        {"no rows", "DELETE FROM T基礎杭打工_BODY WHERE 管理番号=231",
         "明細データ取得に失敗しました\r\n処理を中止します"},
        {"no head", "DELETE FROM T基礎杭打工_HEAD WHERE 管理番号=232",
         "HEADデータ取得に失敗しました\r\n処理を中止します"},
        {"no reference value", "DELETE FROM MT基準値 WHERE 様式番号=23", nullptr},
    };
    long sysId = 230;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++sysId;
        treeRow(sysId, 23, 1);
        ASSERT_EQ(modA230::gfCreateSheet(sysId, 1, 0, "Z000"), 0);
        exec(c.sql);
        // Taken after the damage is done, so the comparison at the end shows only what the attempt
        // to open wrote.
        const std::string before = rows("SELECT * FROM T基礎杭打工_BODY ORDER BY 1, 2, 3");
        const std::size_t asked = prompter.questions().size();
        form = std::make_unique<frmA230>();
        long a = sysId, b = 1, e = 0;
        // A return of 1 means the page did not open. A missing reference value does so without any
        // message through the prompter.
        EXPECT_EQ(form->gfFormShow(a, b, e), 1);
        if (c.message) {
            ASSERT_EQ(prompter.questions().size(), asked + 1);
            // Both texts go through plain because the message holds a line break that the
            // comparison is meant to disregard.
            EXPECT_EQ(plain(prompter.last()->text), plain(c.message));
        } else {
            EXPECT_EQ(prompter.questions().size(), asked);
        }
        form.reset();
        EXPECT_EQ(rows("SELECT * FROM T基礎杭打工_BODY ORDER BY 1, 2, 3"), before)
            << "nothing written";
    }
}

class A240Form : public PileFormData<frmA240>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        treeRow(240, 24, 1);
        ASSERT_EQ(modA240::gfCreateSheet(240, 1, 0, "Z000"), 0);
    }
    std::string body(const char* columns = "カウンタ")
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM T基礎杭頭_BODY WHERE 管理番号=240 AND ページ番号=1 ORDER BY カウンタ");
    }
};

TEST_F(A240Form, HeightsAndDifferencesOfTheExample)
{
    ASSERT_EQ(openPage(240, 1), 0);
    enterCell(grid(), 1, 1, QStringLiteral("P-1"));
    EXPECT_EQ(grid().MaxRows(), 2);
    enterCell(grid(), 2, 1, QStringLiteral("12.345"));
    enterCell(grid(), 5, 1, QStringLiteral("800"));
    // Ｈ１ is the pile length in millimetres less Ｈ: 12.345 m × 1000 − 800 = 11545. It appears as
    // soon as both design values are there; its difference waits for the measured side.
    EXPECT_EQ(grid().cellText(8, 1), QStringLiteral("11545"));
    EXPECT_EQ(grid().cellText(10, 1), QString());
    enterCell(grid(), 3, 1, QStringLiteral("12.350"));
    enterCell(grid(), 6, 1, QStringLiteral("790"));
    // 12.350 × 1000 − 790 = 11560, so the difference from 11545 is 15, and that of Ｈ is 790 − 800
    // = −10.
    EXPECT_EQ(grid().cellText(9, 1), QStringLiteral("11560"));
    EXPECT_EQ(grid().cellText(10, 1), QStringLiteral("15"));
    EXPECT_EQ(grid().cellText(7, 1), QStringLiteral("-10"));
    // Stored as shown: 12.350 − 12.345 is 0.005, without a binary remainder.
    EXPECT_EQ(body("杭番号, 杭長差, H差, H1設計, H1実測, H1差"), "P-1|0.005|-10|11545|11560|15,|||||");
    // The other quantities are plain differences, measured less design: 305 − 300 = 5, 48 − 50 =
    // −2 and 5.188 − 5.2 = −0.012. The last would carry binary noise if it were not rounded before
    // storing.
    for (const auto& [col, text] : std::initializer_list<std::pair<long, const char*>>{
             {11, "300"}, {12, "305"}, {14, "50"}, {15, "48"}, {17, "5.2"}, {18, "5.188"}})
        enterCell(grid(), col, 1, QString::fromUtf8(text));
    EXPECT_EQ(body("H2差, H3差, 杭高差"), "5|-2|-0.012,||");
    // A remark alone is enough to make the entry row a real one and append a third.
    enterCell(grid(), 20, 2, QStringLiteral("remark"));
    EXPECT_EQ(grid().MaxRows(), 3);
    EXPECT_EQ(grid().cellText(20, 2), QStringLiteral("remark")) << "growing keeps the texts";
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA240.png"));

    // Clearing Ｈ設計 empties H差, H1設計 and H1差; H1実測 stays.
    grid().setFocus();
    grid().SetActiveCell(5, 1);
    press(grid(), Qt::Key_Delete);
    QApplication::processEvents();
    // H1実測 has no IFNULL, so in the two other rows its Null prints as an empty field between the N
    // marks.
    EXPECT_EQ(body("IFNULL(H差, 'N'), IFNULL(H1設計, 'N'), H1実測, IFNULL(H1差, 'N')"),
              "N|N|11560|N,N|N||N,N|N||N");
    form->Form_Unload();
    form.reset();
    ASSERT_EQ(openPage(240, 1), 0);
    EXPECT_EQ(grid().cellText(9, 1), QStringLiteral("11560"));
    EXPECT_EQ(grid().cellText(20, 2), QStringLiteral("remark"));
    EXPECT_EQ(grid().cellText(0, 3), QStringLiteral("＊"));
    EXPECT_TRUE(prompter.questions().empty());
}

TEST_F(A240Form, WholeRowDeleteKeepsTheEntryRowAndTheLimitLocksIt)
{
    ASSERT_EQ(openPage(240, 1), 0);
    for (long r = 1; r <= 3; ++r)
        enterCell(grid(), 1, r, QString::number(r));
    // The selection takes in the entry row, row 4, which stays with its カウンタ while the three above
    // it go.
    deleteRows(1, 4);
    EXPECT_EQ(body(), "4");
    form->Form_Unload();
    form.reset();
    exec("DELETE FROM T基礎杭頭_BODY");
    // This sheet's limit is 4000 rows, half that of A230, so 3999 rows put the entry row just
    // below it.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3999) "
         "INSERT INTO T基礎杭頭_BODY (管理番号, ページ番号, カウンタ, 備考) SELECT 240, 1, i, '' FROM n");
    ASSERT_EQ(openPage(240, 1), 0);
    enterCell(grid(), 1, 3999, QStringLiteral("X"));
    EXPECT_EQ(grid().MaxRows(), 4000);
    // Column 20 is the remark, the far end of the row, so the lock covers more than the first
    // cells.
    EXPECT_TRUE(locked(20, 4000));
    enterCell(grid(), 1, 4000, QStringLiteral("Y"));
    EXPECT_EQ(grid().cellText(1, 4000), QString());
    // The limit message is the only one of the whole test: deleting whole rows asks nothing
    // either.
    EXPECT_EQ(prompter.questions().size(), 1u);
}

// The direction captions by each form's sketch, read from what the form
// paints: the pile-head form has its own, the pile-position form keeps its.
TEST_F(A240Form, EachFormShowsItsOwnDirectionCaptions)
{
    ASSERT_EQ(openPage(240, 1), 0);
    // This form is only constructed, not opened on a page; its captions can be drawn without any
    // records.
    frmA230 positions;
    const struct
    {
        const char* name;
        QWidget* form;
        const char* legend;
        QStringList captions;
    } cases[] = {
        // The pile-head form showed the pile-position form's "（ｂ＋ 方向）".
        {"A240", form.get(), "fraMame",
         {QStringLiteral("流水方向"), QStringLiteral("橋軸方向"), QStringLiteral("ｂ＋方向"),
          QStringLiteral("橋軸直角方向"), QStringLiteral("（ａ＋方向）")}},
        {"A230", &positions, "picture1",
         {QStringLiteral("流水方向"), QStringLiteral("橋軸方向"), QStringLiteral("（ｂ＋ 方向）"),
          QStringLiteral("橋軸直角方向"), QStringLiteral("（ａ＋ 方向）")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* legend = c.form->findChild<QWidget*>(QString::fromUtf8(c.legend));
        ASSERT_NE(legend, nullptr);
        // The painter hands a line over in runs of one script each and
        // leaves its blanks out: the runs of a line are joined, a blank
        // where they stand apart.
        QStringList drawn;
        QRectF last;
        for (const layoutcheck::DrawnText& t : layoutcheck::drawnTexts(*legend)) {
            EXPECT_EQ(layoutcheck::hiddenOf(t), std::make_pair(0, 0)) << t.text.toStdString();
            // A run continues the line if its top lies within half a unit of the last one and it
            // starts no further left than that run's right edge, give or take half a unit. The
            // emptiness check guards the first run, when last is still an empty rectangle.
            const bool sameLine = !drawn.isEmpty() && std::abs(t.rect.top() - last.top()) < 0.5 &&
                                  t.rect.left() >= last.right() - 0.5;
            if (!sameLine)
                drawn << t.text;
            else
                drawn.last() += (t.rect.left() - last.right() > t.rect.height() * 0.15
                                     ? QStringLiteral(" ")
                                     : QString()) +
                                t.text;
            last = t.rect;
        }
        // Captions are compared in the order they are painted, so changing the drawing order of a
        // sketch changes this result as well.
        EXPECT_EQ(drawn.join(QLatin1Char('|')).toStdString(),
                  c.captions.join(QLatin1Char('|')).toStdString());
    }
}

// The quantities head their columns with the units as the sheet writes
// them, a half-width opening and a full-width closing parenthesis.
TEST_F(A240Form, QuantitiesHeadTheirColumnsWithTheirUnits)
{
    ASSERT_EQ(openPage(240, 1), 0);
    QStringList heads;
    for (const grid::HeaderCell& c : grid::headerCells(grid()))
        heads << c.text;
    // Each heading only has to occur somewhere among the header cells; their order and any further
    // headings are not checked.
    for (const char* s : {"杭長(ｍ）", "Ｈ(mm）", "Ｈ１(mm）", "Ｈ２(mm）", "Ｈ３(mm）", "杭高(ｍ）"})
        EXPECT_TRUE(heads.contains(QString::fromUtf8(s)))
            << s << " not in " << heads.join(QLatin1Char('|')).toStdString();
}

TEST_F(A240Form, APageWithoutItsHeadOrRowsDoesNotOpen)
{
    // The head stays in place, so the message is the one about the detail rows.
    exec("DELETE FROM T基礎杭頭_BODY");
    form = std::make_unique<frmA240>();
    long a = 240, b = 1, e = 0;
    EXPECT_EQ(form->gfFormShow(a, b, e), 1);
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(plain(prompter.last()->text), "明細データ取得に失敗しました処理を中止します");
    form.reset();
}

} // namespace
