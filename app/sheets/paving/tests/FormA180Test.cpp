// The A180 layer sheet driven as a user drives it, offscreen: the station
// range, limits colouring the temperatures, management positions and daily
// rows appended and stored at once, whole rows deleted exactly, and the
// sheet whole after closing, after a failing save and after a failing reset.

#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "ado/Connection.h"
#include "core/Mod_CommonForms.h"
#include "forms/ModalRunner.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "sheets/paving/A180/frmA180.h"
#include "sheets/paving/A180/frmA180Soku.h"
#include "sheets/paving/A180/modA180.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

using namespace sheettest;

namespace {

constexpr long Red = 255;

class A180Form : public FormData<frmA180>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        treeRow(180, 18, 1);
        ASSERT_EQ(modA180::gfCreateSheet(180, 1, 2), 0);
    }
    long open() { return openPage(180, 1, 2); }
    void reopen()
    {
        form->Form_Unload();
        form.reset();
        ASSERT_EQ(open(), 0);
    }
    grid::Spread& grid(int g) { return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(g)); }
    input::NumberBox& head(int i)
    {
        return *form->findChild<input::NumberBox*>(QStringLiteral("numHead_%1").arg(i));
    }
    void typeHead(int i, const QString& text)
    {
        head(i).setFocus();
        head(i).selectAll();
        pressOn(&head(i), Qt::Key_Delete);
        typeKeys(&head(i), text);
        grid(0).setFocus();
        QApplication::processEvents();
    }
    // Sets the station range in the dialog as a user does; `how` is "ok",
    // "cancel" or "close".
    void stationRange(long first, long last, const char* how = "ok")
    {
        forms::ModalDriverScope driver([&](QDialog& d) {
            if (std::string(how) == "close") {
                d.close();
                return;
            }
            d.findChild<input::NumberBox*>(QStringLiteral("numSoku_0"))->setValue(vb::Variant(first));
            d.findChild<input::NumberBox*>(QStringLiteral("numSoku_1"))->setValue(vb::Variant(last));
            d.findChild<QPushButton*>(std::string(how) == "ok" ? QStringLiteral("cmdOK")
                                                             : QStringLiteral("cmdCancel"))
                ->click();
        });
        form->findChild<QPushButton*>(QStringLiteral("cmdSokuChange"))->click();
        // The form's window is active again once the dialog has gone.
        form->activateWindow();
        QApplication::processEvents();
    }
    long fore(int g, long col, long row)
    {
        grid::Spread& s = grid(g);
        s.setCol(col);
        s.setRow(row);
        return s.ForeColor();
    }
    std::string stations(const char* table)
    {
        return rows(std::string("SELECT COUNT(*) FROM ") + table + " WHERE 管理番号 = 180");
    }
    // Every stored value of the sheet, to compare states.
    std::string sheet()
    {
        std::string out = rows("SELECT * FROM Tアスファルト_HEAD");
        for (const char* t : {"Tアスファルト管理位置_BODY", "Tアスファルト日常_BODY", "Tアスファルト温度右_BODY",
                              "Tアスファルト温度_BODY", "Tアスファルト現場_BODY", "Tアスファルト敷均_BODY"})
            out += "\n" + rows(std::string("SELECT * FROM ") + t + " ORDER BY ページ番号, カウンタ");
        return out;
    }
};

TEST_F(A180Form, OpensWithTheLayerAndOneSpareRow)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblEda"))->text(), QStringLiteral("（基　層）"));
    EXPECT_EQ(grid(0).MaxRows(), 1);
    EXPECT_EQ(grid(0).cellText(0, 1), QStringLiteral("＊"));
    EXPECT_EQ(grid(1).MaxRows(), 1);
    for (int g : {2, 3, 4, 5})
        EXPECT_EQ(grid(g).MaxRows(), 0);
}

// The layer caption by 様式枝番号, boxes of a new sheet empty, and a page
// whose head or daily rows are missing refused with its message.
TEST_F(A180Form, OpeningShowsTheLayerOrRefusesAMissingPart)
{
    const struct
    {
        long eda;
        const char* layer;
    } layers[] = {{1, "（上　層）"}, {3, "（表　層）"}, {0, "（Ｘ Ｘ）"}, {4, "（Ｘ Ｘ）"}};
    for (const auto& c : layers) {
        ASSERT_EQ(openPage(180, 1, c.eda), 0) << c.eda;
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblEda"))->text(), QString::fromUtf8(c.layer));
        for (int i : {0, 13, 21, 24})
            EXPECT_TRUE(head(i).text().isEmpty()) << i;
        form->Form_Unload();
        form.reset();
    }
    // A grid whose rows cannot be read says so before the page is refused.
    const char* const readError = "データ取得に失敗しました\r\n処理を中止します";
    const char* const bodyError = "明細データ取得に失敗しました\r\n処理を中止します";
    const char* const headError = "HEADデータ取得に失敗しました\r\n処理を中止します";
    const struct
    {
        const char* removal;
        const char* restore; // nullptr: kept removed
        std::vector<std::pair<const char*, const char*>> messages; // text, title
        long icon;
    } failures[] = {
        {"ALTER TABLE Tアスファルト温度右_BODY RENAME TO 温度右_gone",
         "ALTER TABLE 温度右_gone RENAME TO Tアスファルト温度右_BODY",
         {{readError, "取得エラー"}, {bodyError, "DBエラー"}}, forms::vbCritical},
        {"DELETE FROM Tアスファルト日常_BODY", nullptr, {{bodyError, "DBエラー"}}, forms::vbExclamation},
        {"DELETE FROM Tアスファルト_HEAD", nullptr, {{headError, "DBエラー"}}, forms::vbExclamation},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.removal);
        exec(c.removal);
        prompter.clear();
        EXPECT_EQ(openPage(180, 1, 2), 1);
        EXPECT_FALSE(form->isVisible());
        const auto& shown = prompter.questions();
        ASSERT_EQ(shown.size(), c.messages.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(plain(shown[i].text), plain(c.messages[i].first)) << i;
            EXPECT_EQ(shown[i].title, c.messages[i].second) << i;
        }
        EXPECT_EQ(shown.front().style, c.icon);
        form.reset();
        if (c.restore)
            exec(c.restore);
    }
}

// The status bar shows the unit and the limits typed for the column under
// the cursor; a column without limits leaves it empty.
TEST_F(A180Form, TheStatusBarShowsTheLimitsOfTheColumn)
{
    std::map<int, std::string> panel;
    Mod_Common::setStatusPanels([&](int p, const std::string& t) { panel[p] = t; });
    ASSERT_EQ(open(), 0);
    prompter.answer(forms::vbYes);
    stationRange(1, 2);
    typeHead(13, QStringLiteral("160"));
    typeHead(14, QStringLiteral("140"));
    typeHead(20, QStringLiteral("4"));
    typeHead(3, QStringLiteral("6.5"));
    const struct
    {
        int grid;
        long col;
        const char* unit;
        const char* upper;
        const char* lower;
    } cases[] = {
        {3, 4, "単位：℃", "上限 = 160", "下限 = 140"}, {2, 4, "単位：℃", "上限 = 160", "下限 = 140"},
        {4, 4, "単位：㎝", "", "下限 = 4"},             {1, 4, "単位：％", "上限 = 6.5", ""},
        {3, 2, "", "", ""},                             {1, 5, "", "", ""},
        {4, 5, "", "", ""},                             {0, 9, "", "", ""},
        {5, 3, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid << "," << c.col);
        panel = {{1, "x"}, {2, "x"}, {3, "x"}};
        grid(c.grid).SetActiveCell(c.col, 1);
        emit grid(c.grid).evClick(c.col, 1);
        EXPECT_EQ(panel[1], c.unit);
        EXPECT_EQ(panel[2], c.upper);
        EXPECT_EQ(panel[3], c.lower);
    }
    Mod_Common::setStatusPanels(nullptr);
}

// The station dialog shown without waiting takes a range as it does for
// the entry form, confirmed by Enter in the last box or by a click on OK:
// the same first and last station close it, キャンセル gives -1 and -1.
TEST_F(A180Form, TheStationDialogShownWithoutWaiting)
{
    const struct
    {
        const char* first;
        const char* last;
        const char* how; // "enter", or the button clicked
        long start, end;
    } cases[] = {{"5", "5", "enter", 5, 5},
                 {"2", "9", "cmdCancel", -1, -1},
                 {"0", "12", "cmdOK", 0, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        frmA180Soku dialog;
        long sysId = 180, pageNo = 1, edaNo = 2;
        EXPECT_EQ(dialog.gfFormShow(sysId, pageNo, edaNo), 0);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("測点設定"));
        dialog.activateWindow();
        QApplication::processEvents();
        input::NumberBox* box = nullptr;
        for (int i = 0; i < 2; ++i) {
            box = dialog.findChild<input::NumberBox*>(QStringLiteral("numSoku_%1").arg(i));
            box->setFocus();
            typeKeys(static_cast<QWidget*>(box), QString::fromUtf8(i ? c.last : c.first));
        }
        if (std::string(c.how) == "enter") {
            pressOn(box, Qt::Key_Return);
        } else {
            // The mouse gives the button the focus first.
            QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromUtf8(c.how)), Qt::LeftButton);
        }
        QApplication::processEvents();
        EXPECT_FALSE(dialog.isVisible()) << c.first << "-" << c.last;
        EXPECT_EQ(frmA180Soku::glngSokuStart, c.start);
        EXPECT_EQ(frmA180Soku::glngSokuEnd, c.end);
    }
}

TEST_F(A180Form, TheStationRangeRemakesTheStationRows)
{
    ASSERT_EQ(open(), 0);
    prompter.answer(forms::vbYes);
    stationRange(1, 20);
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_EQ(prompter.questions().back().title, "測点設定");
    for (int g : {2, 3, 4, 5})
        EXPECT_EQ(grid(g).MaxRows(), 20) << g;
    EXPECT_EQ(grid(3).cellText(1, 20), QStringLiteral("No.20"));
    EXPECT_EQ(QApplication::focusWidget(), &head(0));

    // The close box and キャンセル change nothing and ask nothing.
    prompter.clear();
    stationRange(0, 0, "close");
    stationRange(0, 0, "cancel");
    EXPECT_TRUE(prompter.questions().empty());
    EXPECT_EQ(stations("Tアスファルト温度_BODY"), "20");
    // No keeps the rows.
    prompter.answer(forms::vbNo);
    stationRange(1, 3);
    EXPECT_EQ(stations("Tアスファルト温度_BODY"), "20");
}

// The dialog stays open, without a word, on an empty box (whatever the
// other holds) and on a first station after the last, with the keyboard in
// the box to mend; a negative range closes it and the form does nothing.
TEST_F(A180Form, TheStationDialogKeepsAnIncompleteRange)
{
    ASSERT_EQ(open(), 0);
    struct Try
    {
        vb::Variant first, last;
        bool staysOpen;
        const char* focus;
    } tries[] = {
        {vb::Variant::null(), vb::Variant(5L), true, "numSoku_0"},
        {vb::Variant::null(), vb::Variant::null(), true, "numSoku_0"},
        {vb::Variant(3L), vb::Variant::null(), true, "numSoku_1"},
        {vb::Variant(6L), vb::Variant(5L), true, "numSoku_1"},
        {vb::Variant(-3L), vb::Variant(4L), false, nullptr},
    };
    forms::ModalDriverScope driver([&](QDialog& d) {
        for (const Try& t : tries) {
            d.findChild<input::NumberBox*>(QStringLiteral("numSoku_0"))->setValue(t.first);
            d.findChild<input::NumberBox*>(QStringLiteral("numSoku_1"))->setValue(t.last);
            d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            EXPECT_EQ(d.isVisible(), t.staysOpen) << t.focus;
            if (t.focus) {
                ASSERT_TRUE(d.focusWidget());
                EXPECT_EQ(d.focusWidget()->objectName(), QString::fromLatin1(t.focus));
            }
        }
    });
    form->findChild<QPushButton*>(QStringLiteral("cmdSokuChange"))->click();
    QApplication::processEvents();
    EXPECT_EQ(frmA180Soku::glngSokuStart, -3);
    EXPECT_EQ(frmA180Soku::glngSokuEnd, 4);
    EXPECT_TRUE(prompter.questions().empty()) << "no reset is asked for";
    EXPECT_EQ(stations("Tアスファルト温度_BODY"), "0");
}

TEST_F(A180Form, LimitsColourTheTemperaturesOfBothSides)
{
    ASSERT_EQ(open(), 0);
    prompter.answer(forms::vbYes);
    stationRange(1, 4);
    const char* values[4] = {"139.9", "140", "160", "160.1"};
    for (long r = 1; r <= 4; ++r) {
        enterCell(grid(3), 4, r, QString::fromUtf8(values[r - 1]));
        enterCell(grid(2), 4, r, QString::fromUtf8(values[r - 1]));
    }
    typeHead(13, QStringLiteral("160"));
    typeHead(14, QStringLiteral("140"));
    for (int g : {2, 3}) {
        EXPECT_EQ(fore(g, 4, 1), Red) << g;
        EXPECT_EQ(fore(g, 4, 2), 0) << g;
        EXPECT_EQ(fore(g, 4, 3), 0) << g;
        EXPECT_EQ(fore(g, 4, 4), Red) << g;
    }
    // Clearing the upper limit leaves a one-sided check at once.
    typeHead(13, QString());
    EXPECT_EQ(fore(3, 4, 1), Red);
    EXPECT_EQ(fore(3, 4, 4), 0);
    EXPECT_EQ(rows("SELECT 温度上限3 IS NULL, 温度下限3 FROM Tアスファルト_HEAD"), "1|140");
}

TEST_F(A180Form, EditsAreStoredAtOnceAndSurviveReopening)
{
    ASSERT_EQ(open(), 0);
    prompter.answer(forms::vbYes);
    stationRange(1, 20);
    auto* name = form->findChild<input::TextBox*>(QStringLiteral("txtHead"));
    name->setFocus();
    typeKeys(static_cast<QWidget*>(name), QStringLiteral("O'Neill"));
    grid(0).setFocus();
    QApplication::processEvents();

    // A paving position No.3 +5 to No.6 +2 on 2024/05/01, on the left.
    grid::Spread& pos = grid(0);
    enterCell(pos, 4, 1, QStringLiteral("3"));
    enterCell(pos, 5, 1, QStringLiteral("5"));
    enterCell(pos, 6, 1, QStringLiteral("6"));
    enterCell(pos, 7, 1, QStringLiteral("2"));
    enterCell(pos, 8, 1, QStringLiteral("20240501"));
    EXPECT_EQ(pos.cellText(8, 1), QStringLiteral("2024/05/01"));
    EXPECT_EQ(pos.MaxRows(), 2); // typing into the spare row made the next one
    EXPECT_EQ(rows("SELECT カウンタ, 始測点No, 始点プラス杭, 終測点No, 終点プラス杭, 日付 FROM "
                   "Tアスファルト管理位置_BODY ORDER BY カウンタ"),
              "1|No.3|+5|No.6|+2|2024/05/01,2|||||");

    // Seven daily rows.
    for (long r = 1; r <= 7; ++r)
        enterCell(grid(1), 4, r, QString::number(40 + r));
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(日常1) FROM Tアスファルト日常_BODY"), "8|7");

    enterCell(grid(3), 2, 5, QStringLiteral("170"));
    EXPECT_EQ(rows("SELECT 温度1 FROM Tアスファルト温度_BODY WHERE 測点1 = 'No.5'"), "170");

    reopen();
    EXPECT_EQ(form->findChild<input::TextBox*>(QStringLiteral("txtHead"))->text(), QStringLiteral("O'Neill"));
    EXPECT_EQ(grid(0).cellText(4, 1), QStringLiteral("No.3"));
    EXPECT_EQ(grid(0).cellText(8, 1), QStringLiteral("2024/05/01"));
    EXPECT_EQ(grid(1).MaxRows(), 8);
    EXPECT_EQ(grid(1).cellText(4, 7), QStringLiteral("47.0"));
    EXPECT_EQ(grid(3).cellText(2, 5), QStringLiteral("170.0"));
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA180.png"));
}

TEST_F(A180Form, QuotesInStoredTextsRoundTrip)
{
    exec("UPDATE Tアスファルト管理位置_BODY SET 始点プラス杭 = '5''', 終測点No = 'No.''6'");
    exec("UPDATE Tアスファルト_HEAD SET 名称 = 'A''s'");
    ASSERT_EQ(open(), 0);
    reopen(); // the closing save writes every text back
    EXPECT_EQ(rows("SELECT 始点プラス杭, 終測点No FROM Tアスファルト管理位置_BODY"), "5'|No.'6");
    EXPECT_EQ(rows("SELECT 名称 FROM Tアスファルト_HEAD"), "A's");
}

TEST_F(A180Form, WholeRowsAreDeletedExactly)
{
    ASSERT_EQ(open(), 0);
    prompter.answer(forms::vbYes);
    stationRange(1, 6);
    enterCell(grid(3), 2, 5, QStringLiteral("150")); // No.5, edited before the deletion
    grid::Spread& g = grid(3);
    g.setFocus();
    g.SetSelection(1, 2, g.MaxCols(), 3);
    press(g, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(rows("SELECT 測点1 FROM Tアスファルト温度_BODY ORDER BY カウンタ"),
              "No.1,No.4,No.5,No.6");
    EXPECT_EQ(grid(3).MaxRows(), 4);
    EXPECT_EQ(grid(3).cellText(2, 3), QStringLiteral("150.0")); // the edit survived the reload

    // The rows keep their own カウンタ: an edit after the deletion reaches No.6.
    enterCell(grid(3), 2, 4, QStringLiteral("155"));
    EXPECT_EQ(rows("SELECT 温度1 FROM Tアスファルト温度_BODY WHERE 測点1 = 'No.6'"), "155");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Tアスファルト温度_BODY WHERE 温度1 = 155"), "1");
}

TEST_F(A180Form, AFailingSaveOrResetLeavesTheSheetWhole)
{
    ASSERT_EQ(open(), 0);
    prompter.answer(forms::vbYes);
    stationRange(1, 3);
    enterCell(grid(3), 2, 1, QStringLiteral("150"));
    typeHead(13, QStringLiteral("160"));
    const std::string before = sheet();
    // The closing save: head + 1 position + 3 × 4 station rows.
    for (int n = 1; n <= 14; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        form->Form_Unload();
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(sheet(), before) << n;
    }
    // The station reset: 5 deletions, 1 position and 4 × 2 station rows.
    for (int n = 1; n <= 14; ++n) {
        prompter.clear();
        prompter.answer(forms::vbYes);
        Mod_DBIO::gAdoCon->failStatement(n);
        stationRange(1, 2);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(sheet(), before) << n;
        ASSERT_FALSE(prompter.questions().empty());
        EXPECT_EQ(prompter.questions().back().text, "更新に失敗しました") << n;
    }
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
}

} // namespace

// A plus peg takes whole numbers only and at most ±20: the point of 10.0 and 7.5
// is refused at its key, and the fraction it starts is refused whole as the
// edit ends, with the same words (they were stored as +20 without a word,
// then as +20 with the point dropped: 7.5 read 75); the cell keeps what it
// held.
TEST_F(A180Form, APlusPegSaysWhatItRefusesAndHolds)
{
    ASSERT_EQ(open(), 0);
    grid::Spread& pos = grid(0);
    // The fraction is told once, as the edit ends, the text shown as typed,
    // past the cell's three characters too: the text is refused whole.
    const struct
    {
        QString typed, shown, tip;
    } cases[] = {
        {QStringLiteral("10.0"), QStringLiteral("10.0"), QString()},
        {QStringLiteral("7.5"), QStringLiteral("7.5"), QString()},
    };
    for (const auto& [typed, shown, tip] : cases) {
        pos.setFocus();
        QApplication::processEvents();
        pos.SetActiveCell(5, 1);
        QToolTip::hideText();
        typeKeys(pos, typed);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), tip) << typed.toStdString();
        EXPECT_EQ(pos.cellText(5, 1), shown);
        const size_t told = prompter.questions().size();
        press(pos, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(prompter.questions().size(), told + 1) << typed.toStdString();
        EXPECT_EQ(prompter.questions().back().text, "小数は入力できません。");
        EXPECT_EQ(pos.cellText(5, 1), QString()) << typed.toStdString();
        EXPECT_EQ(rows("SELECT 始点プラス杭 FROM Tアスファルト管理位置_BODY WHERE カウンタ=1"), "");
        if (pos.EditMode())
            press(pos, Qt::Key_Escape);
    }
    enterCell(pos, 5, 1, QStringLiteral("7"));
    EXPECT_EQ(pos.cellText(5, 1), QStringLiteral("+7"));
    EXPECT_EQ(rows("SELECT 始点プラス杭 FROM Tアスファルト管理位置_BODY WHERE カウンタ=1"), "+7");
}

// The plus stakes (the positions' two and the site tests') are the sheet's
// sign cells, held to ±20; the spreading thicknesses' second station part
// is a text of its own, shown and stored as typed.
TEST_F(A180Form, OnlyThePlusStakesAreSignCells)
{
    ASSERT_EQ(open(), 0);
    stationRange(1, 2);
    const struct
    {
        int grid;
        long col;
        const char* table;
        const char* field;
        QString shown;
    } cells[] = {
        {0, 5, "Tアスファルト管理位置_BODY", "始点プラス杭", QStringLiteral("+20")},
        {0, 7, "Tアスファルト管理位置_BODY", "終点プラス杭", QStringLiteral("+20")},
        {4, 2, "Tアスファルト現場_BODY", "測点2", QStringLiteral("+20")},
        {5, 2, "Tアスファルト敷均_BODY", "測点2", QStringLiteral("25")},
    };
    for (const auto& c : cells) {
        enterCell(grid(c.grid), c.col, 1, QStringLiteral("25"));
        EXPECT_EQ(grid(c.grid).cellText(c.col, 1), c.shown) << c.grid << "," << c.col;
    }
    form->Form_Unload();
    for (const auto& c : cells)
        EXPECT_EQ(rows(std::string("SELECT ") + c.field + " FROM " + c.table +
                       " WHERE 管理番号 = 180 ORDER BY ページ番号, カウンタ LIMIT 1"),
                  c.shown.toStdString())
            << c.grid << "," << c.col;
}
