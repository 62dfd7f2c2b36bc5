// Typing into entry forms while the data folder's disk is full, in the
// running program's folder and main window, offscreen. Forms that write a
// typed cell through the grid bridge and forms whose grids are bound to the
// data directly share one rule: a value the disk refuses is told with its
// cause and stays in its cell, for the user to keep once there is room; the
// next value stored then stores it too, and what every cell shows is what
// the form shows when opened again.

#include "../FormWalk.h"
#include "../ProgramDriver.h"

#include "ado/FullDisk.h"
#include "core/Mod_Main.h"
#include "exchange/ExchangeDialogs.h"
#include "settings/SettingStore.h"
#include "shell/ExchangeDialogs.h"
#include "shell/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "gdi/Printers.h"
#include "forms/TestApplication.h"
#include "forms/UserStep.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "ado/Adodc.h"
#include "vb/Conversions.h"
#include "settings/Folders.h"
#include "shell/frmMain.h"
#include "sheets/family/testing/GridKeys.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QApplication>
#include <QListWidget>
#include <QLineEdit>
#include <QComboBox>
#include <QDate>
#include <QPointer>
#include <QScopeGuard>
#include <QRegularExpression>
#include <iostream>
#include <set>
#include <cmath>
#include <sqlite3.h>
#include <cstdlib>
#include <functional>
#include <map>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class FullDiskTyping : public programtest::ProgramFixture
{
protected:
    FullDiskTyping() : ProgramFixture("velkan-fulldisk") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
        savedEnterMode = Mod_Main::gEnterMode;
        Mod_Main::gEnterMode = 5;
    }
    void TearDown() override
    {
        ado::setFullDisk({});
        Mod_Main::gEnterMode = savedEnterMode;
        ProgramFixture::TearDown();
    }

    QWidget* open(const std::string& key)
    {
        programtest::clickNode(*window, key);
        window->activateWindow();
        QTest::qWaitForWindowActive(window, 2000);
        return programtest::shownForm(*window);
    }

    int savedEnterMode = 5;
};

void typeInto(grid::Spread& g, long c, long r, const QString& text)
{
    g.setFocus();
    QApplication::processEvents();
    g.SetActiveCell(c, r);
    sheettest::typeKeys(g, text);
    sheettest::press(g, Qt::Key_Return);
    QApplication::processEvents();
}

// The messages shown since `from` that report a failure.
std::vector<std::string> failures(const forms::ScriptedPrompter& p, std::size_t from)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < p.questions().size(); ++i)
        if (p.questions()[i].text.find("失敗") != std::string::npos)
            out.push_back(p.questions()[i].text);
    return out;
}

} // namespace

// Each form's first typable grid: three of its cells, two typed on a full
// disk and one after room is made again.
TEST_F(FullDiskTyping, RefusedValuesStayInTheirCellsAndAreKeptOnceThereIsRoom)
{
    // Grid-bridge forms (A010, A020, A030, A390, A310) and forms whose grids
    // are bound directly (A050, A060, A100, A200, A340).
    const std::vector<std::string> codes = {"A010", "A020", "A030", "A390", "A310",
                                            "A050", "A060", "A100", "A200", "A340"};
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("満杯試験事業"), QStringLiteral("満杯試験工事"),
        [&](const std::string& key) {
            return std::find(codes.begin(), codes.end(), key.substr(0, 4)) != codes.end();
        },
        chosen);
    ASSERT_FALSE(chosen.empty());
    const std::string dataFolder = (prog / "DATA").string();
    std::set<std::string> formsTried;
    for (const std::string& key : chosen) {
        const std::string code = key.substr(0, 4);
        if (formsTried.count(code))
            continue;
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        grid::Spread* grid = nullptr;
        std::optional<formwalk::Cell> start;
        int index = 0;
        const QList<grid::Spread*> grids = form->findChildren<grid::Spread*>();
        for (int i = 0; i < grids.size() && !grid; ++i)
            if ((start = formwalk::startCell(*form, *grids[i])) &&
                formwalk::keepsTyped(*form, *grids[i]))
                grid = grids[i], index = i;
        if (!grid)
            continue;
        formsTried.insert(code);
        grid::Spread& g = *grid;
        const auto [c1, r1] = *start;
        const auto down = formwalk::nextOpen(g, c1, r1, 0, 1);
        const auto right = formwalk::nextOpen(g, c1, r1, 1, 0);
        ASSERT_TRUE(down && right) << key;
        const formwalk::Cell cells[] = {{c1, r1}, *down, *right};
        const std::string where = key + " " + g.objectName().toStdString();

        // A value stored while there is room.
        typeInto(g, c1, r1, QStringLiteral("11"));
        const QString stored = g.cellText(c1, r1);
        ASSERT_EQ(formwalk::shownNumber(stored), 11.0) << where;

        ado::setFullDisk(dataFolder);
        const char* refused[] = {"22", "33"};
        for (int k = 0; k < 2; ++k) {
            const auto [c, r] = cells[k];
            const std::size_t asked = prompter.questions().size();
            typeInto(g, c, r, QString::fromLatin1(refused[k]));
            const auto told = failures(prompter, asked);
            ASSERT_FALSE(told.empty()) << where << ": \"" << refused[k] << "\" refused without a word";
            EXPECT_NE(told.front().find("ディスクの空き容量が不足しています"), std::string::npos)
                << where << ": " << told.front();
            // The value the user typed was once gone after the message.
            EXPECT_EQ(formwalk::shownNumber(g.cellText(c, r)), std::atof(refused[k]))
                << where << ": the refused \"" << refused[k] << "\" is gone from (" << c << ","
                << r << ")";
        }
        ado::setFullDisk({});
        typeInto(g, cells[2].first, cells[2].second, QStringLiteral("44"));
        QStringList shown;
        for (const auto& [c, r] : cells)
            shown << g.cellText(c, r);
        const double kept[] = {22, 33, 44};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(formwalk::shownNumber(shown[k]), kept[k]) << where << ": cell " << k;

        // What the form shows again is what was shown: nothing shown was
        // dropped, nothing refused came back.
        ASSERT_NE(open("A000"), nullptr);
        form = open(key);
        ASSERT_NE(form, nullptr) << key;
        grid::Spread& again = *form->findChildren<grid::Spread*>().at(index);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(again.cellText(cells[k].first, cells[k].second), shown[k])
                << where << ": cell (" << cells[k].first << "," << cells[k].second << ")";
    }
    std::string tried;
    for (const std::string& c : formsTried)
        tried += c + " ";
    EXPECT_GE(formsTried.size(), 7u) << "forms of both write paths are tried: " << tried;
    for (const char* path : {"A010", "A390", "A050", "A340"})
        EXPECT_TRUE(formsTried.count(path)) << path << " is tried: " << tried;
}

namespace {

// The cell a walk types into in `g`, or on a grid of one line any cell the
// user types into.
std::optional<formwalk::Cell> firstCell(QWidget& form, grid::Spread& g)
{
    if (const auto start = formwalk::startCell(form, g))
        return start;
    if (!g.isVisibleTo(&form) || !g.isEnabled())
        return std::nullopt;
    for (long r = 1; r <= g.MaxRows(); ++r)
        for (long c = 1; c <= g.MaxCols(); ++c)
            if (formwalk::typable(g, c, r))
                return formwalk::Cell{c, r};
    return std::nullopt;
}

// The messages shown since `from` that say something failed or could not
// be done, in any words the program uses for it.
std::vector<std::string> toldFailures(const forms::ScriptedPrompter& p, std::size_t from)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < p.questions().size(); ++i)
        if (forms::reportsFailure(p.questions()[i].text))
            out.push_back(p.questions()[i].text);
    return out;
}

} // namespace

// Every grid of every entry form and document that the user types into: a
// value the full disk refuses is told once, with its cause, however many
// writes the value's change makes (its own cell and the values worked out
// from it). The grid-bridge forms once told each refused write. A form that
// writes only when it is left (the documents) tells it once then: the
// question that names what would be lost, and no failure besides; the user
// stays, and once room is made the sheet is left without a word.
TEST_F(FullDiskTyping, EachRefusedValueIsToldOnceOnEveryGridForm)
{
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("一度事業"), QStringLiteral("一度工事"),
        [](const std::string& key) { return key.size() >= 4 && key.substr(0, 4) != "A000"; },
        chosen);
    ASSERT_FALSE(chosen.empty());
    const std::string dataFolder = (prog / "DATA").string();
    std::set<std::string> formsTried, leftTried;
    std::set<std::string> gridsTried;
    int n = 0;
    for (const std::string& key : chosen) {
        const std::string code = key.substr(0, 4);
        if (formsTried.count(code) || leftTried.count(code))
            continue;
        QWidget* form = open(key);
        if (!form || !form->isEnabled())
            continue;
        SCOPED_TRACE(key);
        bool typed = false;
        std::vector<std::string> unspoken; // values typed that told nothing yet
        for (grid::Spread* g : form->findChildren<grid::Spread*>()) {
            if (!formwalk::keepsTyped(*form, *g))
                continue;
            // Every kind of cell: a line of a grid across (A070's 追加距離
            // under its stations) once lost its refused value while the
            // grid's first cell kept its own.
            std::vector<formwalk::Cell> cells = formwalk::cellOfEveryKind(*form, *g);
            if (cells.empty())
                if (const auto start = firstCell(*form, *g))
                    cells.push_back(*start);
            for (const auto& [col, row] : cells) {
                const std::string where = key + " " + g->objectName().toStdString() + " (" +
                                          std::to_string(col) + "," + std::to_string(row) + ") " +
                                          g->cellText(0, row).simplified().toStdString() + " " +
                                          g->cellText(col, 0).simplified().toStdString();
                SCOPED_TRACE(where);
                ado::setFullDisk(dataFolder);
                const std::size_t asked = prompter.questions().size();
                // Within every cell's bounds (a plus-pile cell holds -20 to 20).
                const QString value = QString::number(1 + ++n % 19);
                typeInto(*g, col, row, value);
                ado::setFullDisk({});
                const auto told = toldFailures(prompter, asked);
                // A form that writes only on leaving tells nothing here.
                if (told.empty()) {
                    if (!g->cellText(col, row).isEmpty())
                        unspoken.push_back(where);
                    continue;
                }
                typed = true;
                gridsTried.insert(where);
                EXPECT_EQ(told.size(), 1u) << told.front() << (told.size() > 1 ? "\n" + told[1] : "");
                EXPECT_NE(told.front().find("ディスクの空き容量が不足しています"), std::string::npos)
                    << told.front();
                // Told, the value stays where it was typed, for the sheet's
                // leaving to write or to name.
                EXPECT_EQ(formwalk::shownNumber(g->cellText(col, row)), value.toDouble())
                    << "the refused \"" << value.toStdString() << "\" is gone: \""
                    << g->cellText(col, row).toStdString() << "\"";
            }
        }
        if (typed)
            formsTried.insert(code);
        // A document stores when it is left: a box and a cell typed on the
        // full disk are told once, as the sheet is left.
        if (!typed && code[0] == 'B') {
            ado::setFullDisk(dataFolder);
            const std::size_t asked = prompter.questions().size();
            // The first box that takes a text as typed, without a word; a
            // date that a date box takes too, as a text box takes any text.
            const auto typeBox = [](QLineEdit& b, const QString& text) {
                QWidget& keys = formwalk::keysOf(b);
                keys.setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                b.selectAll();
                QTest::keyClicks(&keys, text);
                QTest::keyClick(&keys, Qt::Key_Tab);
                QApplication::processEvents();
            };
            std::string boxValue;
            for (QLineEdit* b : form->findChildren<QLineEdit*>()) {
                if (!boxValue.empty() || !formwalk::typableBox(*form, *b))
                    continue;
                const QString was = b->text();
                const std::size_t before = prompter.questions().size();
                const std::string value = "2025/03/" + std::to_string(10 + ++n % 18);
                typeBox(*b, QString::fromStdString(value));
                if (prompter.questions().size() == before && b->text().toStdString() == value)
                    boxValue = value;
                else if (b->text() != was)
                    typeBox(*b, was);
            }
            if (boxValue.empty() && unspoken.empty()) {
                ado::setFullDisk({});
                ASSERT_NE(open("A000"), nullptr);
                continue;
            }
            EXPECT_TRUE(toldFailures(prompter, asked).empty()) << "told before the sheet was left";
            std::size_t leaving = prompter.questions().size();
            prompter.answer(forms::vbNo);
            programtest::clickNode(*window, "A000");
            auto told = toldFailures(prompter, leaving);
            ASSERT_EQ(told.size(), 1u) << (told.empty() ? "nothing told" : told[0] + "\n" + told[1]);
            EXPECT_NE(told[0].find("失われます"), std::string::npos) << told[0];
            if (!boxValue.empty())
                EXPECT_NE(told[0].find("「" + boxValue + "」"), std::string::npos) << told[0];
            EXPECT_EQ(programtest::shownForm(*window), form) << "the user stays";
            ado::setFullDisk({});
            leaving = prompter.questions().size();
            programtest::clickNode(*window, "A000");
            told = toldFailures(prompter, leaving);
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_NE(programtest::shownForm(*window), form) << "the sheet is left once there is room";
            leftTried.insert(code);
        }
        ASSERT_NE(open("A000"), nullptr);
    }
    std::string tried, left;
    for (const std::string& c : formsTried)
        tried += c + " ";
    for (const std::string& c : leftTried)
        left += c + " ";
    // Both write paths: the grid bridge and the grids bound to the data,
    // grids of one line among them.
    for (const char* path : {"A010", "A020", "A390", "A050", "A340", "A060", "A100", "A200"})
        EXPECT_TRUE(formsTried.count(path)) << path << " is tried: " << tried;
    EXPECT_GE(formsTried.size(), 15u) << tried;
    for (const char* document : {"B010", "B060", "B090", "B100", "B130", "B140"})
        EXPECT_TRUE(leftTried.count(document)) << document << " is tried: " << left;
    std::cout << "forms tried: " << tried << "(" << gridsTried.size() << " grids); told on leaving: "
              << left << "\n";
}

namespace {

// The dialogs the commands of the test opened.
int dialogsOpened = 0;

void triggerItem(frmMain& w, const char* item)
{
    // Every dialog the command shows is closed as its close box does.
    shell::ModalDriverScope driver([](QDialog& d) {
        ++dialogsOpened;
        d.close();
    });
    w.findChild<QAction*>(QString::fromLatin1(item))->trigger();
    QApplication::processEvents();
}

// A way of leaving the shown sheet; `kept` answers the question on the
// values the disk refused, in its turn among the way's own questions.
// What a way of leaving shows once the sheet is left.
enum class Opens { Nothing, Dialog, Preview };

struct Leaving
{
    const char* name;
    Opens opens;
    std::function<void(frmMain&, forms::ScriptedPrompter&, std::optional<int> kept)> leave;
};

void answerKept(forms::ScriptedPrompter& p, std::optional<int> kept)
{
    if (kept)
        p.answer(*kept);
}

const Leaving kLeavings[] = {
    {"another sheet", Opens::Nothing,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         programtest::clickNode(w, "A000");
     }},
    {"job close", Opens::Nothing,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFileClose");
     }},
    {"backup (F8)", Opens::Dialog,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         p.answer(forms::vbYes); // "バックアップ作成の為、現在使用中のデータを閉じます。"
         answerKept(p, kept);
         triggerItem(w, "mnuToolBackup");
     }},
    {"program end", Opens::Nothing,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFileEnd");
     }},
    {"job open", Opens::Dialog,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFileOpen");
     }},
    {"close box", Opens::Nothing,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         w.close();
         QApplication::processEvents();
     }},
    {"file output", Opens::Dialog,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFileOutput");
     }},
    {"preview", Opens::Preview,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFilePrintPreview");
     }},
    {"print", Opens::Dialog,
     [](frmMain& w, forms::ScriptedPrompter& p, std::optional<int> kept) {
         answerKept(p, kept);
         triggerItem(w, "mnuFilePrint");
     }},
};

// The previews shown: a preview is a window of its own, not a dialog.
int previewsShown()
{
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += w->objectName() == QLatin1String("ReportViewer") && w->isVisible();
    return shown;
}

void closePreviews()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ReportViewer") && w->isVisible())
            w->close();
    QApplication::processEvents();
}

// What the disk does when the sheet is left, and what the user answers.
enum class Disk { RoomMade, StillFullStay, StillFullLeave };

// What the user types before leaving: a grid cell of the bridge path, the
// measurer combo and a head box, each a value of its own per row.
struct Subject
{
    const char* name;
    const char* code;
    // Types `value` on `form`; the FROM … WHERE … that finds it in the data
    // file (?1 the value) and how the question names it.
    std::function<void(QWidget& form, const QString& value, std::string& where, std::string& named)> type;
    bool number;
    int decimals = 3; // of a number as its cell shows it
    // The value of the table's row `n`, where the row's own number or text
    // ("R<n>") is not one the place takes.
    std::function<QString(int n)> valueOf = {};
};

std::string headTable(QWidget& control)
{
    ado::Adodc* dc = nullptr;
    if (auto* box = qobject_cast<input::EditBox*>(&control))
        dc = box->DataSource();
    else if (auto* combo = qobject_cast<input::DataCombo*>(&control))
        dc = combo->DataSource();
    return dc && dc->Recordset() ? dc->Recordset()->baseTable() : std::string();
}

void typeIntoBox(QWidget& keys, const QString& value)
{
    keys.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (auto* edit = qobject_cast<QLineEdit*>(&keys))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(&keys); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    QTest::keyClicks(&keys, value);
    QTest::keyClick(&keys, Qt::Key_Tab);
    QApplication::processEvents();
}

const Subject kSubjects[] = {
    {"A020 cell", "A020",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         // Station 1's planned centre height (路盤工（砂利道） 計画高).
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprBody_2"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 1, 1, value);
         where = "FROM T路盤工_砂利_BODY WHERE カウンタ = 1 AND abs(縦断計画高 - ?1) < 1e-9";
         named = "「" + value.toStdString() + "」";
     },
     true},
    {"A020 測定者", "A020",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         auto* combo = form.findChild<input::DataCombo*>(QStringLiteral("dbcSokutei"));
         ASSERT_NE(combo, nullptr);
         typeIntoBox(*combo, value);
         where = "FROM \"" + headTable(*combo) + "\" WHERE 測定者 = ?1";
         named = "測定者「" + value.toStdString() + "」";
     },
     false},
    {"A050 号型", "A050",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         // Station 1's first 号型, which the 延長 total beside it adds up:
         // the total is written when the sheet closes.
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 5, 1, value);
         where = "FROM T道路_敷砂利延長 WHERE カウンタ = 1 AND abs(号型1 - ?1) < 1e-9";
         named = "「" + value.toStdString() + "」";
     },
     true, 1},
    {"A050 路線名", "A050",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         auto* box = form.findChild<input::TextBox*>(QStringLiteral("txtRosen"));
         ASSERT_NE(box, nullptr);
         typeIntoBox(*box, value);
         where = "FROM \"" + headTable(*box) + "\" WHERE 路線名 = ?1";
         named = "路線名「" + value.toStdString() + "」";
     },
     false},
    // A line of a grid across, written through its bridge with the lines
    // worked out from it: its refused value was once shown empty at once
    // and lost without a question (the first 縦断 grid, station 2's 追加距離).
    {"A070 追加距離", "A070",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprJudanBody_0"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 2, 2, value);
         where = "FROM T水路工縦断_BODY1 WHERE カウンタ = 2 AND abs(追加距離 - ?1) < 1e-9";
         named = "「" + value.toStdString() + "」";
     },
     true},
    // A form that stores its item grid when the sheet is left: the question
    // once named nothing, so a Yes dropped the value unseen.
    {"A150 設計値", "A150",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         // The first item's design value on the second line.
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprBody_1"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 4, 5, value);
         where = "FROM T各種構造物_BODY WHERE カウンタ = 2 AND abs(設計値1 - ?1) < 1e-9";
         named = "設計値（2行目）「" + value.toStdString() + "」";
     },
     true, 0},
    // Cells of forms that write their grids with statements of their own.
    {"A350 説明", "A350",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         // The first point's description.
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 1, 2, value);
         where = "FROM T畑整地_BODY WHERE カウンタ = 1 AND 説明 = ?1";
         named = "説明（1列目）「" + value.toStdString() + "」";
     },
     false},
    {"A180 日付", "A180",
     [](QWidget& form, const QString& value, std::string& where, std::string& named) {
         // The first paving position's date.
         grid::Spread* g = form.findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
         ASSERT_NE(g, nullptr);
         typeInto(*g, 8, 1, value);
         where = "FROM Tアスファルト管理位置_BODY WHERE カウンタ = 1 AND 日付 = ?1";
         named = "日付（1行目）「" + value.toStdString() + "」";
     },
     false, 3,
     [](int n) { return QDate(2024, 4, 1).addDays(n).toString(QStringLiteral("yyyy/MM/dd")); }},
};

} // namespace

// A value refused for a full disk and kept in its cell, box or combo is
// written at every moment the program leaves its sheet; where the disk
// still refuses it, the user is asked once, naming the value with its box
// and the cause, and may stay: the sheet, the job and the program stay as
// they were, the step that asked stops (no output of other values than the
// screen's) and the value is written once room is made. Read back from the
// data file each time.
TEST_F(FullDiskTyping, AKeptValueIsWrittenOrToldOnEveryWayOfLeavingItsSheet)
{
    exchange::installExchangeDialogs();
    // A printer, so that 印刷 can be asked for.
    gdi::PrinterOverride printers;
    printers.names = {QStringLiteral("Test PDF")};
    printers.current = printers.names.front();
    printers.outputFile = QString::fromStdString((prog / "printed.pdf").string());
    gdi::setPrinterOverride(printers);
    const auto noPrinter = qScopeGuard([] { gdi::setPrinterOverride(std::nullopt); });
    const std::vector<std::string> codes = {"A020", "A050", "A350", "A180", "A070", "A150"};
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("満杯離脱事業"), QStringLiteral("満杯離脱工事"),
        [&](const std::string& key) {
            return std::find(codes.begin(), codes.end(), key.substr(0, 4)) != codes.end();
        },
        chosen);
    std::map<std::string, std::string> sheets; // code -> key
    for (const std::string& key : chosen)
        sheets.emplace(key.substr(0, 4), key);
    ASSERT_EQ(sheets.size(), codes.size());
    const long entRecNo = Mod_Main::gEntRecNo, conRecNo = Mod_Main::gConRecNo;
    const fs::path data = prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb";
    // Whether the data file holds the typed value where it belongs, read by
    // a reader of its own.
    std::string where; // "FROM … WHERE …" of the value, ?1 the value
    const auto holds = [&](const QString& value, bool number) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db, ("SELECT count(*) " + where).c_str(), -1, &st, nullptr) == SQLITE_OK) {
            const std::string text = value.toStdString();
            if (number)
                sqlite3_bind_double(st, 1, value.toDouble());
            else
                sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return found;
    };
    const std::string dataFolder = (prog / "DATA").string();
    const auto runningWithTheJob = [&] {
        if (!window || !window->isVisible()) {
            programtest::closeProgram(window, prompter);
            settings::SaveSetting("velkan", "Settings", "EnterpriseRecNo", std::to_string(entRecNo));
            settings::SaveSetting("velkan", "Settings", "ConstructionRecNo", std::to_string(conRecNo));
            ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
            showWindow();
        } else if (Mod_Main::gConRecNo != conRecNo) {
            programtest::openJobByMenu(*window, "満杯離脱事業", "満杯離脱工事");
        }
        ASSERT_EQ(Mod_Main::gConRecNo, conRecNo);
    };

    int n = 0;
    for (const Subject& subject : kSubjects)
        for (const Leaving& way : kLeavings)
            for (const Disk disk : {Disk::RoomMade, Disk::StillFullStay, Disk::StillFullLeave}) {
                const char* diskName = disk == Disk::RoomMade        ? "room made"
                                       : disk == Disk::StillFullStay ? "still full, the user stays"
                                                                     : "still full, the user leaves";
                SCOPED_TRACE(std::string(subject.name) + ", " + way.name + ", " + diskName);
                ASSERT_NO_FATAL_FAILURE(runningWithTheJob());
                // A preview left its sheet's node chosen with no form shown.
                if (!programtest::shownForm(*window))
                    programtest::clickNode(*window, "A000");
                QPointer<QWidget> form = open(sheets[subject.code]);
                ASSERT_TRUE(form);
                // A value of its own per row, so no row passes on an earlier one's.
                ++n;
                const QString value = subject.valueOf ? subject.valueOf(n)
                                      : subject.number ? QString::number(60.125 + n, 'f', subject.decimals)
                                                       : QStringLiteral("R%1").arg(n);
                ado::setFullDisk(dataFolder);
                prompter.clear();
                std::string named;
                ASSERT_NO_FATAL_FAILURE(subject.type(*form, value, where, named));
                ASSERT_FALSE(holds(value, subject.number)) << where;

                std::optional<int> kept;
                if (disk == Disk::RoomMade)
                    ado::setFullDisk({});
                else
                    kept = disk == Disk::StillFullStay ? forms::vbNo : forms::vbYes;
                const std::size_t asked = prompter.questions().size();
                const int dialogs = dialogsOpened;
                const int previews = previewsShown();
                way.leave(*window, prompter, kept);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                const bool previewed = previewsShown() > previews;
                // The leaving question, whether the value was kept in its
                // place or the form stores it on closing.
                std::vector<std::string> told;
                for (std::size_t i = asked; i < prompter.questions().size(); ++i)
                    if (prompter.questions()[i].text.find("保存せずに閉じますか") != std::string::npos)
                        told.push_back(prompter.questions()[i].text);
                const bool stillShown =
                    form && window && window->isVisible() && programtest::shownForm(*window) == form;
                closePreviews();
                // Once the sheet is left, the output the user asked for follows.
                const bool output = way.opens == Opens::Preview ? previewed
                                    : way.opens == Opens::Dialog ? dialogsOpened > dialogs
                                                                 : true;
                if (disk != Disk::StillFullStay)
                    EXPECT_TRUE(output) << "the step went on after the sheet was left";
                if (disk == Disk::RoomMade) {
                    EXPECT_TRUE(told.empty()) << told.front();
                    EXPECT_FALSE(stillShown) << "the sheet was left";
                    EXPECT_TRUE(holds(value, subject.number)) << "the kept value is in the data file";
                    continue;
                }
                ASSERT_EQ(told.size(), 1u) << "the user is asked once";
                EXPECT_NE(told[0].find(named), std::string::npos) << told[0];
                EXPECT_NE(told[0].find("原因：ディスクの空き容量が不足しています"), std::string::npos)
                    << told[0];
                EXPECT_NE(told[0].find("失われます"), std::string::npos) << told[0];
                EXPECT_FALSE(holds(value, subject.number)) << "nothing could be written";
                if (disk == Disk::StillFullLeave) {
                    EXPECT_FALSE(stillShown) << "the sheet was left at the user's word";
                    // What the sheet could not store was given up with the
                    // Yes: no failure of its closing is told after it (A050's
                    // 延長 totals, worked out, once said 更新に失敗しました).
                    const auto after = toldFailures(prompter, asked);
                    EXPECT_EQ(after.size(), 1u) << after.back();
                    ado::setFullDisk({});
                    continue;
                }
                // The user stayed: everything as it was, the value still
                // shown; once room is made the same way leaves and writes it.
                ASSERT_TRUE(stillShown) << "the sheet stays shown";
                // A No stops the step that asked: no output of the stored
                // values instead of the shown ones, no job chosen.
                EXPECT_EQ(dialogsOpened, dialogs) << "a dialog of the step opened after the No";
                EXPECT_EQ(previewsShown(), previews) << "a preview opened after the No";
                EXPECT_EQ(Mod_Main::gConRecNo, conRecNo) << "the job stays open";
                ado::setFullDisk({});
                way.leave(*window, prompter, std::nullopt);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(holds(value, subject.number)) << "written once room is made";
            }
    shell::setExchangeDialogs(nullptr);
}

namespace {

// A box, date box or combo bound to a field of its sheet's head record, as
// the user types into it.
struct HeadBox
{
    QWidget* keys;      // takes the keys
    QLineEdit* edit;    // shows the text
    std::string table;  // the record's table in the data file
    std::string field;
    // Date: kept as a date; Digits: a date kept as its eight digits.
    enum Kind { Text, Number, Date, Digits } kind;
    std::string name;   // for the failure messages
};

// Boxes their forms write themselves, bound to no data control: where the
// data file keeps each.
const struct OwnBox
{
    const char* code;
    const char* box;
    const char* table;
    const char* field;
    HeadBox::Kind kind;
} kOwnBoxes[] = {
    {"A180", "txtHead", "Tアスファルト_HEAD", "名称", HeadBox::Text},
    {"A350", "txtHead", "T畑整地_HEAD", "ほ区番号", HeadBox::Text},
    {"A350", "numKousaku", "T畑整地_HEAD", "耕作土厚", HeadBox::Number},
    {"A170", "dateStart", "T工事", "工期開始日", HeadBox::Digits},
    {"A170", "dateEnd", "T工事", "工期終了日", HeadBox::Digits},
};

std::vector<HeadBox> headBoxes(QWidget& form, const std::string& code)
{
    std::vector<HeadBox> out;
    const auto usable = [&form](QWidget& w) {
        return w.isVisibleTo(&form) && w.isEnabled() && w.focusPolicy() != Qt::NoFocus;
    };
    const auto tableOf = [](ado::Adodc* dc) {
        const auto rs = dc ? dc->Recordset() : nullptr;
        return rs && rs->isOpen() && rs->isUpdatable() ? rs->baseTable() : std::string();
    };
    for (input::EditBox* box : form.findChildren<input::EditBox*>()) {
        if (!box->DataSource() || box->DataField().empty() || box->isReadOnly() || !usable(*box) ||
            qobject_cast<input::TimeBox*>(box))
            continue;
        const std::string table = tableOf(box->DataSource());
        if (table.empty())
            continue;
        const HeadBox::Kind kind = qobject_cast<input::NumberBox*>(box) ? HeadBox::Number
                                   : qobject_cast<input::DateBox*>(box) ? HeadBox::Date
                                                                         : HeadBox::Text;
        out.push_back({box, box, table, box->DataField(), kind, box->objectName().toStdString()});
    }
    for (input::DataCombo* combo : form.findChildren<input::DataCombo*>()) {
        if (!combo->DataSource() || combo->DataField().empty() || !combo->isEditable() ||
            !combo->lineEdit() || !usable(*combo))
            continue;
        const std::string table = tableOf(combo->DataSource());
        if (!table.empty())
            out.push_back({combo, combo->lineEdit(), table, combo->DataField(), HeadBox::Text,
                           combo->objectName().toStdString()});
    }
    for (const OwnBox& own : kOwnBoxes) {
        auto* box = form.findChild<input::EditBox*>(QString::fromLatin1(own.box));
        if (code == own.code && box && usable(*box))
            out.push_back({box, box, own.table, own.field, own.kind, own.box});
    }
    // Two boxes on one field show one value: the first stands for both.
    std::set<std::pair<std::string, std::string>> fields;
    std::erase_if(out, [&](const HeadBox& b) { return !fields.insert({b.table, b.field}).second; });
    return out;
}

// The text typed into `b` for the n-th box: a value of its own the box takes.
std::optional<QString> valueFor(const HeadBox& b, int n)
{
    switch (b.kind) {
    case HeadBox::Number: {
        auto* box = static_cast<input::NumberBox*>(b.edit);
        const double lo = std::ceil(std::max(box->MinValue(), 1.0));
        const double hi = std::floor(std::min(box->MaxValue(), 99.0));
        if (lo > hi)
            return std::nullopt;
        for (int k = 0; k <= hi - lo; ++k) {
            const double v = lo + std::fmod(n + k, hi - lo + 1);
            if (box->Value().isNull() || vb::CDbl(box->Value()) != v)
                return QString::number(v);
        }
        return std::nullopt;
    }
    case HeadBox::Date:
    case HeadBox::Digits:
        return QStringLiteral("202503%1").arg(10 + n % 18);
    case HeadBox::Text:
        break;
    }
    const int limit = b.edit->maxLength() > 0 && b.edit->maxLength() < 32767 ? b.edit->maxLength() : 8;
    return QStringLiteral("K%1").arg(n).left(std::max(limit, 1));
}

// How many rows of the box's table hold what the box shows, read by a reader
// of its own.
int rowsHolding(const fs::path& data, const HeadBox& b, const QString& shown)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::string column = "\"" + b.field + "\"";
    const bool date = b.kind == HeadBox::Date || b.kind == HeadBox::Digits;
    const std::string test = b.kind == HeadBox::Number ? "abs(" + column + " - ?1) < 1e-9"
                             : b.kind == HeadBox::Date ? "substr(" + column + ", 1, 10) = ?1"
                                                       : column + " = ?1";
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM \"" + b.table + "\" WHERE " + test).c_str(), -1,
                           &st, nullptr) == SQLITE_OK) {
        if (b.kind == HeadBox::Number) {
            sqlite3_bind_double(st, 1, formwalk::shownNumber(shown).value_or(-1));
        } else if (date) {
            // The date the box shows, in its era or year, as the file keeps it.
            static const QRegularExpression digits(QStringLiteral("[0-9]+"));
            std::vector<int> parts;
            for (auto it = digits.globalMatch(shown); it.hasNext();)
                parts.push_back(it.next().captured(0).toInt());
            const int year = parts.size() == 3 && parts[0] < 100 ? parts[0] + 2018 : parts.empty() ? 0 : parts[0];
            const QString form = b.kind == HeadBox::Digits ? QStringLiteral("%1%2%3")
                                                            : QStringLiteral("%1-%2-%3");
            const std::string iso = parts.size() == 3 ? QString(form)
                                                            .arg(year, 4, 10, QLatin1Char('0'))
                                                            .arg(parts[1], 2, 10, QLatin1Char('0'))
                                                            .arg(parts[2], 2, 10, QLatin1Char('0'))
                                                            .toStdString()
                                                      : std::string("?");
            sqlite3_bind_text(st, 1, iso.c_str(), -1, SQLITE_TRANSIENT);
        } else {
            const std::string t = shown.toStdString();
            sqlite3_bind_text(st, 1, t.c_str(), -1, SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// The questions since `from` that name values the disk refused.
std::vector<std::string> keptQuestions(const forms::ScriptedPrompter& p, std::size_t from)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < p.questions().size(); ++i)
        if (p.questions()[i].text.find("失われます") != std::string::npos)
            out.push_back(p.questions()[i].text);
    return out;
}

} // namespace

// Every head box, date box and measurer combo bound to its sheet's record,
// and the boxes a form writes itself (A180's 名称, A350's ほ区番号, A170's
// works period), on every form: a value typed on a full disk and left with Tab stays in
// its box; leaving the sheet while the disk is still full asks, naming the
// box's field and the value, and the user stays with the value shown (it
// was dropped without a word); once room is made the same way leaves and the
// data file holds the value.
TEST_F(FullDiskTyping, EveryHeadBoxKeepsARefusedValueAndNamesItWhenTheSheetIsLeft)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("満杯見出し事業"),
                                 QStringLiteral("満杯見出し工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_FALSE(chosen.empty());
    const std::string dataFolder = (prog / "DATA").string();
    const fs::path data = prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb";
    int n = 0, boxes = 0;
    std::set<std::string> forms, kinds, boxesTried;
    for (const std::string& key : chosen) {
        SCOPED_TRACE(key);
        QWidget* form = open(key);
        if (!form || !form->isEnabled())
            continue;
        const std::vector<HeadBox> all = headBoxes(*form, key.substr(0, 4));
        // One box at a time: a form may fill one box from another (A310's
        // footer), and each box's value is to be named and kept on its own.
        constexpr std::size_t Batch = 1;
        for (std::size_t first = 0; first < all.size(); first += Batch) {
            form = open(key);
            ASSERT_TRUE(form);
            const std::vector<HeadBox> round(all.size() ? headBoxes(*form, key.substr(0, 4)) : all);
            struct Typed
            {
                HeadBox box;
                QString shown;
                int before;
            };
            std::vector<Typed> typed;
            ado::setFullDisk(dataFolder);
            for (std::size_t i = first; i < round.size() && i < first + Batch; ++i) {
                const HeadBox& b = round[i];
                const std::string where = key + " " + b.name;
                const auto value = valueFor(b, ++n);
                if (!value)
                    continue;
                b.keys->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                b.edit->selectAll();
                QTest::keyClicks(b.keys, *value);
                QTest::keyClick(b.keys, Qt::Key_Tab);
                QApplication::processEvents();
                const QString shown = b.edit->text();
                if (shown.isEmpty())
                    continue; // a box whose own rule refuses the text typed
                typed.push_back({b, shown, rowsHolding(data, b, shown)});
                ++boxes;
                forms.insert(key.substr(0, 4));
                boxesTried.insert(key.substr(0, 4) + " " + b.name);
                kinds.insert(b.kind == HeadBox::Number ? "number" : b.kind != HeadBox::Text ? "date"
                             : qobject_cast<input::DataCombo*>(b.keys)          ? "combo"
                                                                                 : "text");
            }
            if (typed.empty()) {
                ado::setFullDisk({});
                continue;
            }
            // Still full: the user is asked once, naming every box, and the
            // default answer keeps the sheet with what it shows.
            std::size_t asked = prompter.questions().size();
            programtest::clickNode(*window, "A000");
            auto told = keptQuestions(prompter, asked);
            // A refusal told while the edit ends (A160's limits fill its
            // grid) stops the leaving before the question: the sheet stays
            // with the value, which is then not lost either.
            const bool stopped = told.empty() && programtest::shownForm(*window) == form &&
                                 !failures(prompter, asked).empty();
            if (!stopped)
                ASSERT_EQ(told.size(), 1u)
                    << key << " " << typed[0].box.name << ": the values the disk refused were dropped without a word";
            EXPECT_EQ(programtest::shownForm(*window), form) << key << ": the sheet stays";
            for (const Typed& t : typed) {
                const std::string where = key + " " + t.box.name;
                if (!stopped)
                    EXPECT_NE(told[0].find(t.box.field + "「" + t.shown.toStdString() + "」"), std::string::npos)
                        << where << ": " << told[0];
                if (t.box.kind == HeadBox::Number)
                    EXPECT_EQ(formwalk::shownNumber(t.box.edit->text()), formwalk::shownNumber(t.shown))
                        << where << " keeps its value";
                else
                    EXPECT_EQ(t.box.edit->text(), t.shown) << where << " keeps its value";
                EXPECT_EQ(rowsHolding(data, t.box, t.shown), t.before) << where << ": nothing written";
            }
            // Room made: the same way leaves without a word and writes them.
            ado::setFullDisk({});
            asked = prompter.questions().size();
            programtest::clickNode(*window, "A000");
            told = keptQuestions(prompter, asked);
            EXPECT_TRUE(told.empty()) << key << ": " << (told.empty() ? "" : told[0]);
            EXPECT_NE(programtest::shownForm(*window), form) << key << ": the sheet was left";
            for (const Typed& t : typed)
                EXPECT_EQ(rowsHolding(data, t.box, t.shown), t.before + 1)
                    << key << " " << t.box.name << ": \"" << t.shown.toStdString()
                    << "\" is not in the data file";
        }
    }
    std::string tried;
    for (const std::string& f : forms)
        tried += f + " ";
    std::cout << boxes << " head boxes on " << forms.size() << " forms: " << tried << "\n";
    for (const char* code : {"A020", "A050", "A090", "A200", "A390"})
        EXPECT_TRUE(forms.count(code)) << code << " has head boxes: " << tried;
    for (const char* kind : {"text", "number", "date", "combo"})
        EXPECT_TRUE(kinds.count(kind)) << "a " << kind << " box is tried";
    for (const OwnBox& own : kOwnBoxes)
        EXPECT_TRUE(boxesTried.count(std::string(own.code) + " " + own.box)) << own.code << " " << own.box << " is tried";
}

// The documents store their record when they close: on a full disk the
// store is refused, and the question before closing without it names each
// value typed with its box (it named none); the user stays, and once room is
// made the close stores them. Read back from the data file.
TEST_F(FullDiskTyping, ADocumentsRefusedStoreNamesTheTypedValuesBeforeTheyAreLost)
{
    const struct
    {
        const char* code;
        const char* box;
        const char* caption;
        const char* stored; // FROM … WHERE …, ?1 the value
    } documents[] = {
        {"B100", "txtKantoku", "監督員", "FROM TK安全訓練 WHERE 監督員 = ?1"},
        {"B090", "txtKoujiMei_0", "工事名", "FROM TK工程報告書_HEAD WHERE 工事名1 = ?1"},
    };
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("満杯書類事業"), QStringLiteral("満杯書類工事"),
        [](const std::string& key) { return key.rfind("B100", 0) == 0 || key.rfind("B090", 0) == 0; },
        chosen);
    const fs::path data = prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb";
    const auto holds = [&](const std::string& where, const std::string& value) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(data.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db, ("SELECT count(*) " + where).c_str(), -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, value.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return found;
    };
    const long conRecNo = Mod_Main::gConRecNo;
    for (const auto& d : documents) {
        SCOPED_TRACE(d.code);
        std::string key;
        for (const std::string& k : chosen)
            if (k.rfind(d.code, 0) == 0)
                key = k;
        ASSERT_FALSE(key.empty());
        if (Mod_Main::gConRecNo != conRecNo)
            programtest::openJobByMenu(*window, "満杯書類事業", "満杯書類工事");
        QPointer<QWidget> form = open(key);
        ASSERT_TRUE(form);
        auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(d.box));
        ASSERT_NE(box, nullptr);
        const std::string value = std::string("Full-") + d.code;
        ado::setFullDisk((prog / "DATA").string());
        typeIntoBox(*box, QString::fromStdString(value));
        prompter.clear();
        triggerItem(*window, "mnuFileClose");
        const forms::ScriptedPrompter::Question* asked = nullptr;
        for (const auto& q : prompter.questions())
            if (q.text.find("入力内容を保存できませんでした。") != std::string::npos)
                asked = &q;
        ASSERT_NE(asked, nullptr) << "the close asks";
        EXPECT_NE(asked->text.find(std::string(d.caption) + "「" + value + "」"), std::string::npos)
            << asked->text;
        // The cause stands before the question, as on a sheet of grids.
        EXPECT_NE(asked->text.find("原因：ディスクの空き容量が不足しています"), std::string::npos)
            << asked->text;
        EXPECT_TRUE(asked->text.ends_with("\r\n保存せずに閉じますか？")) << asked->text;
        EXPECT_NE(asked->text.find("失われます"), std::string::npos) << asked->text;
        ASSERT_TRUE(form && programtest::shownForm(*window) == form) << "the user stays";
        EXPECT_EQ(box->text().toStdString(), value);
        EXPECT_FALSE(holds(d.stored, value));
        ado::setFullDisk({});
        prompter.clear();
        triggerItem(*window, "mnuFileClose");
        for (const auto& q : prompter.questions())
            EXPECT_EQ(q.text.find("保存できませんでした"), std::string::npos) << q.text;
        EXPECT_TRUE(holds(d.stored, value)) << "stored once room is made";
    }
}

namespace {

// A form of stacked grids (a page's records across the grids, each grid a
// block of their fields) and three cells of it: two lines of one column of
// one grid, and a cell of a second grid on the line of the second.
struct StackedCells
{
    const char* name;
    const char* key; // its node in the job tree
    struct Typed
    {
        const char* grid;
        long col, row;
        const char* value;
    } cells[3];
};

const StackedCells kStacked[] = {
    // The left edge's 設計高 and 実測高 of station 2, and the right edge's
    // 実測高, on the lower layer (the centre's design height is the upper
    // layer's) and on the topmost.
    {"A040 下層", "A040-001",
     {{"sprBody_2", 2, 1, "20.5"}, {"sprBody_2", 2, 2, "20.6"}, {"sprBody_4", 2, 2, "20.7"}}},
    {"A040 表層", "A040-004",
     {{"sprBody_2", 2, 1, "10.5"}, {"sprBody_2", 2, 2, "10.6"}, {"sprBody_4", 2, 2, "10.7"}}},
    {"A020", "A020",
     {{"sprBody_1", 2, 1, "20.5"}, {"sprBody_1", 2, 2, "20.6"}, {"sprBody_3", 2, 2, "20.7"}}},
    // 築堤's 計画高 and 左実測高 of point 2, and 護岸's 左実測高.
    {"A110", "A110-001",
     {{"sprBody_1", 2, 1, "20.5"}, {"sprBody_1", 2, 2, "20.6"}, {"sprBody_2", 2, 2, "20.7"}}},
    // 追加距離 and 実測敷高 of station 2, and 有効落差 of interval 2.
    {"A070", "A070-001",
     {{"sprJudanBody_0", 2, 2, "20.5"}, {"sprJudanBody_0", 2, 3, "20.6"}, {"sprJudanBody_1", 2, 2, "0.7"}}},
    // One line of readings a grid: readings 1 and 2, and reading 11.
    {"A220", "A220",
     {{"sprBody_0", 1, 1, "25"}, {"sprBody_0", 2, 1, "26"}, {"sprBody_1", 1, 1, "27"}}},
};

} // namespace

// Stacked grids on a full disk: two lines of one column and one line of two
// grids, each refused and told, each stays in its cell and is named when the
// sheet is left while the disk is still full; once room is made the sheet
// is left without a word and every value is stored (A040's lower layer once
// emptied a typed 設計高 when the 実測高 under it was typed: the leaving named
// only the 実測高, and room made, the 設計高 was never stored).
TEST_F(FullDiskTyping, TwoLinesOfAColumnAndOneLineOfTwoStackedGridsAreEachKept)
{
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("積層満杯事業"), QStringLiteral("積層満杯工事"),
        [](const std::string& key) {
            return std::any_of(std::begin(kStacked), std::end(kStacked),
                               [&](const StackedCells& s) { return key == s.key; });
        },
        chosen);
    const std::string dataFolder = (prog / "DATA").string();
    for (const StackedCells& s : kStacked) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(chosen.count(s.key)) << s.key;
        QWidget* form = open(s.key);
        ASSERT_NE(form, nullptr);
        const auto gridOf = [&](QWidget& f, const char* name) {
            return f.findChild<grid::Spread*>(QString::fromLatin1(name));
        };
        ado::setFullDisk(dataFolder);
        QString shown[3];
        for (int k = 0; k < 3; ++k) {
            const auto& t = s.cells[k];
            grid::Spread* g = gridOf(*form, t.grid);
            ASSERT_NE(g, nullptr) << t.grid;
            ASSERT_TRUE(formwalk::typable(*g, t.col, t.row)) << t.grid << " (" << t.col << "," << t.row << ")";
            const std::size_t asked = prompter.questions().size();
            typeInto(*g, t.col, t.row, QString::fromLatin1(t.value));
            const auto told = toldFailures(prompter, asked);
            ASSERT_EQ(told.size(), 1u) << t.value << " refused without a word";
            EXPECT_NE(told[0].find("ディスクの空き容量が不足しています"), std::string::npos) << told[0];
        }
        for (int k = 0; k < 3; ++k) {
            const auto& t = s.cells[k];
            shown[k] = gridOf(*form, t.grid)->cellText(t.col, t.row);
            EXPECT_EQ(formwalk::shownNumber(shown[k]), std::atof(t.value))
                << t.grid << " (" << t.col << "," << t.row << "): the refused " << t.value << " is gone";
        }
        // Still full: one question names every value; the user stays.
        std::size_t asked = prompter.questions().size();
        prompter.answer(forms::vbNo);
        programtest::clickNode(*window, "A000");
        auto told = keptQuestions(prompter, asked);
        ASSERT_EQ(told.size(), 1u) << "the values the disk refused were dropped without a word";
        for (int k = 0; k < 3; ++k)
            EXPECT_NE(told[0].find("「" + shown[k].toStdString() + "」"), std::string::npos)
                << s.cells[k].grid << " (" << s.cells[k].col << "," << s.cells[k].row << "): " << told[0];
        ASSERT_EQ(programtest::shownForm(*window), form) << "the sheet stays";
        for (int k = 0; k < 3; ++k) {
            const auto& t = s.cells[k];
            EXPECT_EQ(gridOf(*form, t.grid)->cellText(t.col, t.row), shown[k]) << t.grid << " keeps its value";
        }
        // Room made: left without a word, every value stored.
        ado::setFullDisk({});
        asked = prompter.questions().size();
        programtest::clickNode(*window, "A000");
        told = keptQuestions(prompter, asked);
        EXPECT_TRUE(told.empty()) << told.front();
        EXPECT_TRUE(toldFailures(prompter, asked).empty());
        EXPECT_NE(programtest::shownForm(*window), form) << "the sheet was left";
        form = open(s.key);
        ASSERT_NE(form, nullptr);
        for (int k = 0; k < 3; ++k) {
            const auto& t = s.cells[k];
            EXPECT_EQ(gridOf(*form, t.grid)->cellText(t.col, t.row), shown[k])
                << t.grid << " (" << t.col << "," << t.row << ") opened again";
        }
        ASSERT_NE(open("A000"), nullptr);
    }
}

namespace {

// A text as the screen reads it, on one line: blanks and line ends out.
QString flatText(QString text)
{
    text.remove(QLatin1Char(' ')).remove(QChar(0x3000)).remove(QLatin1Char('\n'));
    while (text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// What the screen shows that may name cell (c, r) of `g`: the headings over
// its column (the bands as the grid draws them) and beside its line, the
// caption in the grid's corner, and every caption of the form.
std::set<QString> shownTexts(QWidget& form, grid::Spread& g, long c, long r)
{
    std::set<QString> out = {flatText(g.cellText(c, 0)), flatText(g.cellText(0, r)),
                             flatText(grid::cornerText(g))};
    const QHeaderView& header = *g.view()->horizontalHeader();
    const int x = header.sectionPosition(int(c - 1)) + header.sectionSize(int(c - 1)) / 2;
    for (const grid::HeaderCell& cell : grid::headerCells(g))
        if (cell.rect.left() <= x && x <= cell.rect.right())
            out.insert(flatText(cell.text));
    for (QLabel* l : form.findChildren<QLabel*>())
        if (l->isVisibleTo(&form))
            out.insert(flatText(l->text()));
    // A caption written a letter a line (A050's 目地管理): the one-letter
    // captions of one frame, read top to bottom.
    for (QWidget* frame : form.findChildren<QWidget*>()) {
        std::vector<QLabel*> letters;
        for (QLabel* l : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->isVisibleTo(&form) && flatText(l->text()).size() == 1)
                letters.push_back(l);
        std::sort(letters.begin(), letters.end(),
                  [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        QString word;
        for (QLabel* l : letters)
            word += flatText(l->text());
        out.insert(word);
    }
    // The name the form gives the grid, after what the screen shows beside
    // it outside any caption (A130's figures 橋台 and 橋脚).
    out.insert(flatText(g.accessibleName()));
    // The grid's own texts (an item's name over its lines in the grid).
    for (long k = 1; k <= g.MaxCols(); ++k)
        for (long l = 1; l <= std::min<long>(g.MaxRows(), 200); ++l)
            out.insert(flatText(g.cellText(k, l)));
    out.erase(QString());
    return out;
}

// How the grid's headings as drawn tell cell (c, r) from the others: its
// column's heading (the band over it, or over two columns alone), its
// line's heading, the grid's name, and for records across the caption in
// its corner (A040's 左側 and 右側; over records down it heads the lines).
QString headingKey(grid::Spread& g, long c, long r)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    QStringList column;
    const QHeaderView& header = *g.view()->horizontalHeader();
    const int x = header.sectionPosition(int(c - 1)) + header.sectionSize(int(c - 1)) / 2;
    for (const grid::HeaderCell& cell : grid::headerCells(g))
        if (cell.rect.left() <= x && x <= cell.rect.right())
            column << flatText(cell.text);
    if (grid::headerCells(g).empty())
        column << flatText(g.cellText(c, 0));
    const QString line = flatText(g.cellText(0, r));
    const bool across = !digits.match(line).hasMatch() && digits.match(column.join(QString())).hasMatch();
    return QStringList{column.join(QLatin1Char(' ')), line, flatText(g.accessibleName()),
                       across ? flatText(grid::cornerText(g)) : QString()}
        .join(QLatin1Char('|'));
}

// The names a leaving question gives its values: value as shown -> name.
std::map<QString, QString> namesIn(const std::string& question)
{
    std::map<QString, QString> out;
    const QString q = QString::fromStdString(question);
    const int from = q.indexOf(QStringLiteral("失われます："));
    if (from < 0)
        return out;
    QString list = q.mid(from + 6);
    list = list.left(list.indexOf(QStringLiteral("\r\n")));
    static const QRegularExpression entry(QStringLiteral("(?:^|、)([^「、]+)「([^」]*)」"));
    for (auto it = entry.globalMatch(list); it.hasNext();) {
        const auto m = it.next();
        out[m.captured(2)] = m.captured(1);
    }
    return out;
}

// A cell to type on a form, by its grid's place among the form's grids.
struct Place
{
    int grid;
    long col, row;
};

// A cell of every kind of every grid of `form` that keeps what is typed.
std::vector<Place> typedPlaces(QWidget& form)
{
    std::vector<Place> places;
    const QList<grid::Spread*> grids = form.findChildren<grid::Spread*>();
    for (int i = 0; i < grids.size(); ++i)
        if (formwalk::keepsTyped(form, *grids[i]))
            for (const auto& [c, r] : formwalk::cellOfEveryKind(form, *grids[i]))
                places.push_back({i, c, r});
    return places;
}

} // namespace

// Every column (and every line of its own caption) of every grid of every
// form and document: a value the leaving question names is named as the
// screen heads its cell (A220's reading 11 is no 測定（1列目）, A070's
// 管理測点 no 測点, A040's left 実測高 no 左実測高, A100's 設計 says 吸水渠 or
// 集水渠): each word of the name is a heading or caption the form shows, the
// name holds the cell's own heading, and no two cells of a form share a name.
TEST_F(FullDiskTyping, TheLeavingQuestionNamesEachCellAsTheScreenHeadsIt)
{
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("名前事業"), QStringLiteral("名前工事"),
        [](const std::string& key) {
            return key.size() >= 4 && key.substr(0, 4) != "A000" && formwalk::wantedSheet("VELKAN_NAMES", key);
        },
        chosen);
    ASSERT_FALSE(chosen.empty());
    const std::string dataFolder = (prog / "DATA").string();
    static const QRegularExpression position(QStringLiteral("（[^（）]*）$"));
    static const QRegularExpression counted(QStringLiteral("^[0-9]+[列行]$"));
    std::set<std::string> formsTried;
    int named = 0;
    for (const std::string& key : chosen) {
        const std::string code = key.substr(0, 4);
        if (formsTried.count(code))
            continue;
        QWidget* form = open(key);
        if (!form || !form->isEnabled())
            continue;
        SCOPED_TRACE(key);
        const std::vector<Place> places = typedPlaces(*form);
        std::map<QString, std::pair<std::string, QString>> names; // name -> the cell it named, its headings
        for (std::size_t first = 0; first < places.size(); first += 3) {
            form = open(key);
            ASSERT_NE(form, nullptr);
            const QList<grid::Spread*> grids = form->findChildren<grid::Spread*>();
            struct Typed
            {
                grid::Spread* g;
                long col, row;
                QString shown;
            };
            std::vector<Typed> typed;
            ado::setFullDisk(dataFolder);
            for (std::size_t k = first; k < places.size() && k < first + 3; ++k) {
                grid::Spread& g = *grids.at(places[k].grid);
                const QString value = QString::number(1 + int(k - first) + 3 * (int(first / 3) % 5));
                typeInto(g, places[k].col, places[k].row, value);
                const QString shown = g.cellText(places[k].col, places[k].row);
                if (formwalk::shownNumber(shown) == value.toDouble())
                    typed.push_back({&g, places[k].col, places[k].row, shown});
            }
            const std::size_t asked = prompter.questions().size();
            prompter.answer(forms::vbNo);
            programtest::clickNode(*window, "A000");
            const auto told = keptQuestions(prompter, asked);
            ado::setFullDisk({});
            if (!told.empty()) {
                const std::map<QString, QString> given = namesIn(told[0]);
                for (const Typed& t : typed) {
                    const std::string where = t.g->objectName().toStdString() + " (" + std::to_string(t.col) +
                                              "," + std::to_string(t.row) + ")";
                    const auto found = given.find(t.shown);
                    if (found == given.end())
                        continue; // a value the form stored after all, or one it works out
                    ++named;
                    const QString name = found->second;
                    const std::set<QString> shown = shownTexts(*form, *t.g, t.col, t.row);
                    QString words = name;
                    const QString place = position.match(name).captured(0);
                    words.remove(position);
                    // Each word, or a run of words that one text holds (an
                    // item's caption of two words, 厚さ t1), is shown.
                    const QStringList parts = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    for (int i = 0; i < parts.size();) {
                        int next = i + 1;
                        QString run;
                        for (int j = i; j < parts.size(); ++j) {
                            run += parts[j];
                            if (shown.count(run))
                                next = j + 1;
                        }
                        EXPECT_TRUE(next > i + 1 || shown.count(parts[i]) || counted.match(parts[i]).hasMatch())
                            << where << ": 「" << parts[i].toStdString() << "」 of " << name.toStdString()
                            << " is shown nowhere on the form";
                        i = next;
                    }
                    // Its own heading: the line's caption for records across,
                    // else the column's.
                    const QString own[2] = {flatText(t.g->cellText(0, t.row)), flatText(t.g->cellText(t.col, 0))};
                    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
                    QStringList headings;
                    // A line's number, or the mark of the line a new record
                    // is typed into, is no heading.
                    for (const QString& h : own)
                        if (!digits.match(h).hasMatch() && h != QStringLiteral("＊") && h != QStringLiteral("*"))
                            headings << h;
                    // Its line or column may be named in the place: 号型 1（設計）.
                    QStringList said = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    if (place.size() > 2)
                        said << place.mid(1, place.size() - 2);
                    EXPECT_TRUE(headings.isEmpty() ||
                                std::any_of(headings.begin(), headings.end(),
                                            [&](const QString& h) { return said.contains(h); }))
                        << where << ": " << name.toStdString() << " holds none of its headings "
                        << headings.join(QStringLiteral(" / ")).toStdString();
                    // Cells the headings tell apart are named apart (A220's
                    // readings 1 and 11, A040's left and right 実測高, A100's
                    // 設計 of 吸水渠 and of 集水渠).
                    const QString key = headingKey(*t.g, t.col, t.row);
                    const auto [at, fresh] = names.emplace(name, std::pair{where, key});
                    EXPECT_TRUE(fresh || at->second.first == where || at->second.second == key)
                        << where << " and " << at->second.first << " are both named " << name.toStdString();
                }
            }
            // Room made, the sheet is left and what was typed stored.
            programtest::clickNode(*window, "A000");
        }
        formsTried.insert(code);
        ASSERT_NE(open("A000"), nullptr);
    }
    std::cout << named << " cells named on " << formsTried.size() << " forms\n";
    EXPECT_GT(named, 100);
}

namespace {

// The captions of the form outside grid `g` that stand over column `c`
// (just above the grid) or beside line `r` (just left of it), as the screen
// shows them now: what tells a cell from another of the same headings.
QString captionsAround(QWidget& form, grid::Spread& g, long c, long r)
{
    const QRect grid(g.mapTo(&form, QPoint(0, 0)), g.size());
    const QTableView& view = *g.view();
    const int x = grid.left() + view.verticalHeader()->width() +
                  view.columnViewportPosition(int(c - 1)) + view.columnWidth(int(c - 1)) / 2;
    const int y = grid.top() + view.horizontalHeader()->height() +
                  view.rowViewportPosition(int(r - 1)) + view.rowHeight(int(r - 1)) / 2;
    QStringList over, beside;
    for (QLabel* l : form.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&form) || flatText(l->text()).isEmpty())
            continue;
        const QRect at(l->mapTo(&form, QPoint(0, 0)), l->size());
        if (at.left() <= x && x <= at.right() && at.bottom() <= grid.top() + 2 &&
            at.bottom() > grid.top() - 45)
            over << flatText(l->text());
        if (at.top() <= y && y <= at.bottom() && at.right() <= grid.left() + 2 &&
            at.right() > grid.left() - 60)
            beside << flatText(l->text());
    }
    return over.join(QLatin1Char(' ')) + QLatin1Char('|') + beside.join(QLatin1Char(' '));
}

} // namespace

// The same cell of every grid of every form and document, typed on a full
// disk: the leaving question names each grid's value apart, however alike
// the grids' own headings are, as the screen tells the grids apart (A050's
// 道路工 and 目地管理, told only by a caption on the form beside the grid;
// A040's 左側 and 右側, by the caption in its corner). Two values named
// alike leave the user unable to tell which is about to be lost.
TEST_F(FullDiskTyping, TheSameCellOfEveryGridOfAFormIsNamedApart)
{
    programtest::runNewJobWizard(
        *window, prompter, QStringLiteral("別名事業"), QStringLiteral("別名工事"),
        [](const std::string& key) {
            return key.size() >= 4 && key.substr(0, 4) != "A000" &&
                   formwalk::wantedSheet("VELKAN_NAMES", key);
        },
        chosen);
    ASSERT_FALSE(chosen.empty());
    const std::string dataFolder = (prog / "DATA").string();
    // The question names five values, then counts the rest.
    constexpr int kNamed = 5;
    std::set<std::string> formsTried;
    int compared = 0;
    for (const std::string& key : chosen) {
        const std::string code = key.substr(0, 4);
        if (formsTried.count(code))
            continue;
        QWidget* form = open(key);
        if (!form || !form->isEnabled())
            continue;
        SCOPED_TRACE(key);
        const std::vector<Place> places = typedPlaces(*form);
        // name -> the cell it named, its grid, what the screen heads it by
        std::map<QString, std::tuple<std::string, int, QString>> names;
        for (std::size_t first = 0; first < places.size(); first += kNamed) {
            form = open(key);
            ASSERT_NE(form, nullptr);
            const QList<grid::Spread*> grids = form->findChildren<grid::Spread*>();
            struct Typed
            {
                std::string where;
                QString shown;
                int grid;
                QString headings; // the grid's headings and the form's captions around the cell
            };
            std::vector<Typed> typed;
            ado::setFullDisk(dataFolder);
            for (std::size_t k = first; k < places.size() && k < first + kNamed; ++k) {
                grid::Spread& g = *grids.at(places[k].grid);
                // A value of its own: a value still shown from an earlier
                // round is no value of this one.
                const QString value = QString::number(1 + int(k % 60));
                typeInto(g, places[k].col, places[k].row, value);
                const QString shown = g.cellText(places[k].col, places[k].row);
                if (formwalk::shownNumber(shown) == value.toDouble())
                    typed.push_back(
                        {g.objectName().toStdString() + " (" + std::to_string(places[k].col) + "," +
                             std::to_string(places[k].row) + ")",
                         shown, places[k].grid,
                         headingKey(g, places[k].col, places[k].row) + QLatin1Char('|') +
                             captionsAround(*form, g, places[k].col, places[k].row)});
            }
            const std::size_t asked = prompter.questions().size();
            prompter.answer(forms::vbNo);
            programtest::clickNode(*window, "A000");
            const auto told = keptQuestions(prompter, asked);
            ado::setFullDisk({});
            if (!told.empty()) {
                const std::map<QString, QString> given = namesIn(told[0]);
                for (const Typed& t : typed) {
                    const auto found = given.find(t.shown);
                    if (found == given.end())
                        continue; // a value the form stored after all, or one it works out
                    ++compared;
                    const auto [at, fresh] =
                        names.emplace(found->second, std::tuple{t.where, t.grid, t.headings});
                    // Cells of two grids are never named alike; in one grid
                    // only cells the screen heads alike (two columns under
                    // one band).
                    const auto& [other, otherGrid, otherHeadings] = at->second;
                    EXPECT_TRUE(fresh || (otherGrid == t.grid && otherHeadings == t.headings))
                        << t.where << " and " << other << " are both named "
                        << found->second.toStdString();
                }
            }
            // Room made, the sheet is left and what was typed stored.
            programtest::clickNode(*window, "A000");
        }
        formsTried.insert(code);
        ASSERT_NE(open("A000"), nullptr);
    }
    std::cout << compared << " grids' values compared on " << formsTried.size() << " forms\n";
    EXPECT_GT(compared, 50);
}
