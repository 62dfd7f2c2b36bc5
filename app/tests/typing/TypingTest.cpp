// Typing into the entry forms as a user does, on every form of a job that
// holds every sheet the program has: the running program's folder and main
// window, offscreen. In each grid of each form a value is typed and ended
// with Enter under each move direction, with Tab and with an arrow key; the
// cursor must land on the next cell in that direction, the keyboard must
// stay in the grid, and the value must be shown and still there when the
// form is opened again. Tab reads the grid along its rows and leaves it only
// past its last open cell. Full-width digits count as digits and letters are
// not taken into a number cell, from the first key into a fresh form. The
// current cell shows only in the grid that has the keyboard, and a judged
// colour stays visible under it.

#include "../FormWalk.h"
#include "../ProgramDriver.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_Main.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/testing/ProcessorTime.h"
#include "grid/Spread.h"
#include "settings/Folders.h"
#include "shell/frmMain.h"
#include "sheets/family/testing/GridKeys.h"
#include "sheets/family/testing/SheetFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class Typing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = programtest::makeTestHome("velkan-typing");
        prog = home / "prog";
        ASSERT_NO_FATAL_FAILURE(programtest::layOutProgramFolder(prog));
        settings::setFolders({(home / "config").string(), (home / "system").string()});
        ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
        window->show();
        window->activateWindow();
        QApplication::processEvents();
        savedEnterMode = Mod_Main::gEnterMode;
    }
    void TearDown() override
    {
        Mod_Main::gEnterMode = savedEnterMode;
        programtest::closeProgram(window, prompter);
        Mod_Main::setProgramFolder({});
        settings::setFolders({});
        fs::remove_all(home);
    }

    void makeJob(const std::function<bool(const std::string&)>& wanted)
    {
        programtest::runNewJobWizard(*window, prompter, QStringLiteral("入力試験事業"),
                                     QStringLiteral("入力試験工事"), wanted, chosen);
        ASSERT_FALSE(chosen.empty());
    }
    QWidget* open(const std::string& key)
    {
        programtest::clickNode(*window, key);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, 2000)) << "the main window has the keyboard";
        return programtest::shownForm(*window);
    }

    fs::path home, prog;
    std::set<std::string> chosen;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    QPointer<frmMain> window;
    int savedEnterMode = 5;
};

using formwalk::focusIn;
using formwalk::nextOpen;
using formwalk::shownNumber;

// The grid's last cell in reading order that is neither locked nor hidden.
std::optional<formwalk::Cell> lastOpen(grid::Spread& g)
{
    for (long r = g.MaxRows(); r >= 1; --r)
        for (long c = g.MaxCols(); c >= 1; --c) {
            g.setCol(c);
            g.setRow(r);
            if (!g.Lock() && !g.isColHidden(c) && !g.isRowHidden(r))
                return formwalk::Cell{c, r};
        }
    return std::nullopt;
}

// Pixels of a colour (or near red) inside a cell of a grid, as the form shows it.
struct CellPixels
{
    int marks = 0; // of the focus mark's colour
    int red = 0;
    int judged = 0; // near the cell's own text colour
};

CellPixels cellPixels(const QImage& shot, QWidget& form, grid::Spread& g, long c, long r)
{
    g.setCol(c);
    g.setRow(r);
    const long fore = g.ForeColor();
    const QColor text(int(fore & 0xFF), int((fore >> 8) & 0xFF), int((fore >> 16) & 0xFF));
    const QRect cell = g.view()->visualRect(g.model()->index(int(r - 1), int(c - 1)));
    const QPoint origin = g.view()->viewport()->mapTo(&form, cell.topLeft());
    const QColor mark = g.palette().color(QPalette::Active, QPalette::Highlight);
    CellPixels out;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
            if (!shot.rect().contains(origin + QPoint(x, y)))
                continue;
            const QColor p = shot.pixelColor(origin + QPoint(x, y));
            if (p.rgb() == mark.rgb())
                ++out.marks;
            if (p.red() > 150 && p.green() < 90 && p.blue() < 90)
                ++out.red;
            if (std::abs(p.red() - text.red()) + std::abs(p.green() - text.green()) +
                    std::abs(p.blue() - text.blue()) < 90)
                ++out.judged;
        }
    return out;
}


// Types `text` into (c, r) of the grid as a user does and ends it with `key`.
void typeInto(grid::Spread& g, long c, long r, const QString& text, Qt::Key key)
{
    g.setFocus();
    QApplication::processEvents();
    g.SetActiveCell(c, r);
    sheettest::typeKeys(g, text);
    sheettest::press(g, key);
    QApplication::processEvents();
}

struct GridVisit
{
    int index = 0; // among the form's grids
    QString name;
    long col = 0, row = 0;
    QString shown; // the start cell's text when the form was left
};

} // namespace

// Every grid of every form, typed with Enter under each move direction,
// with Tab and with Down; then opened again.
TEST_F(Typing, EveryGridOfEveryFormTakesTypedValuesAndMovesOn)
{
    makeJob([](const std::string&) { return true; });
    std::set<std::string> sheets = chosen;
    sheets.insert("A000");
    int gridsTyped = 0;
    int judgedCells = 0, numberGrids = 0;
    for (const std::string& key : sheets) {
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        const QList<grid::Spread*> grids = form->findChildren<grid::Spread*>();
        std::vector<GridVisit> visits;
        for (int gi = 0; gi < grids.size(); ++gi) {
            grid::Spread& g = *grids[gi];
            const auto start = formwalk::startCell(*form, g);
            if (!start)
                continue;
            const auto [sc, sr] = *start;
            ++gridsTyped;
            const std::string where = key + " " + form->objectName().toStdString() + " grid " +
                                      g.objectName().toStdString() + " #" +
                                      std::to_string(gi) + " cell (" + std::to_string(sc) +
                                      "," + std::to_string(sr) + ")";
            const struct
            {
                const char* name;
                int enterMode;
                Qt::Key key;
                QString text; // as typed
                double value;
                int dc, dr;
            } steps[] = {
                {"Enter, stay", 0, Qt::Key_Return, QStringLiteral("1"), 1, 0, 0},
                {"Enter, down", 2, Qt::Key_Return, QStringLiteral("2"), 2, 0, 1},
                {"Enter, right", 5, Qt::Key_Return, QStringLiteral("3"), 3, 1, 0},
                {"Tab", 5, Qt::Key_Tab, QStringLiteral("4"), 4, 1, 0},
                {"Down", 5, Qt::Key_Down, QStringLiteral("5"), 5, 0, 1},
            };
            const bool kept = formwalk::keepsTyped(*form, g);
            // The first keys into the grid of a fresh form, by keys and by
            // the input method: a number cell shows a letter as typed (the
            // text is refused whole as the edit ends, never taken as the
            // digits without it), and a full-width digit as the digit, from
            // the first key on.
            QStringList firstEdits;
            for (const bool composed : {false, true}) {
                g.setFocus();
                QApplication::processEvents();
                g.SetActiveCell(sc, sr);
                for (const QString& ch : {QStringLiteral("ａ"), QStringLiteral("１")}) {
                    if (composed) {
                        QInputMethodEvent commit;
                        commit.setCommitString(ch);
                        QApplication::sendEvent(g.EditMode() ? g.editorWidget() : g.view(),
                                                &commit);
                    } else {
                        sheettest::typeKeys(g, ch);
                    }
                }
                QApplication::processEvents();
                auto* editor = qobject_cast<QLineEdit*>(g.editorWidget());
                firstEdits << (g.EditMode() && editor ? editor->text() : QStringLiteral("(none)"));
                sheettest::press(g, Qt::Key_Escape);
                QApplication::processEvents();
            }
            for (const auto& s0 : steps) {
                auto s = s0;
                // Full-width digits go into a number cell as the user's input
                // method types them.
                if (s.key == Qt::Key_Tab && g.isNumberCell(sc, sr))
                    s.text = QStringLiteral("４");
                SCOPED_TRACE(where + ": " + s.name);
                Mod_Main::gEnterMode = s.enterMode;
                const auto target = s.dc || s.dr ? nextOpen(g, sc, sr, s.dc, s.dr)
                                                 : std::make_optional(std::make_pair(sc, sr));
                typeInto(g, sc, sr, s.text, s.key);
                ASSERT_TRUE(target);
                // A grid that keeps nothing typed yet (B090's bars before the
                // works period) refuses the value in a message: the cell
                // keeps the keys, in edit, for the mended value.
                if (!kept && g.EditMode()) {
                    EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(sc, sr))
                        << where << ": " << s.name << " refused, the keys stay in the cell";
                    sheettest::press(g, Qt::Key_Escape);
                    QApplication::processEvents();
                    continue;
                }
                EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), *target)
                    << where << ": " << s.name << " lands on the next cell";
                EXPECT_TRUE(focusIn(g)) << where << ": " << s.name << " keeps the keyboard in the grid";
                EXPECT_FALSE(g.EditMode()) << where << ": " << s.name;
                const auto shown = shownNumber(g.cellText(sc, sr));
                EXPECT_TRUE(!kept || (shown && *shown == s.value))
                    << where << ": " << s.name << " shows \"" << g.cellText(sc, sr).toStdString()
                    << "\" for " << s.value;
            }
            // Only the grid that has the keyboard marks its current cell; a
            // cell the form judged (its text in a colour) shows that colour
            // under the mark.
            {
                g.setFocus();
                QApplication::processEvents();
                std::optional<formwalk::Cell> judged;
                for (long r = 1; r <= std::min(g.MaxRows(), 40L) && !judged; ++r)
                    for (long c = 1; c <= g.MaxCols() && !judged; ++c) {
                        g.setCol(c);
                        g.setRow(r);
                        if (g.ForeColor() != grid::ColorBlack && !g.isColHidden(c) &&
                            !g.isRowHidden(r) && !g.cellText(c, r).trimmed().isEmpty())
                            judged = formwalk::Cell{c, r};
                    }
                const formwalk::Cell at = judged ? *judged : formwalk::Cell{sc, sr};
                g.SetActiveCell(at.first, at.second);
                QApplication::processEvents();
                const QImage shot = form->grab().toImage();
                const CellPixels mine = cellPixels(shot, *form, g, at.first, at.second);
                EXPECT_GT(mine.marks, 10) << where << ": the grid with the keyboard marks its cell";
                if (judged) {
                    ++judgedCells;
                    EXPECT_GT(mine.judged, 5)
                        << where << ": the judged text of cell (" << at.first << "," << at.second
                        << ") \"" << g.cellText(at.first, at.second).toStdString()
                        << "\" shows under the mark";
                }
                for (grid::Spread* other : grids) {
                    if (other == &g || !other->isVisibleTo(form) || other->MaxCols() < 1 ||
                        other->MaxRows() < 1)
                        continue;
                    EXPECT_LE(cellPixels(shot, *form, *other, other->ActiveCol(),
                                         other->ActiveRow())
                                  .marks,
                              10)
                        << where << ": " << other->objectName().toStdString()
                        << " marks a current cell without the keyboard";
                }
            }
            // Tab without typing goes on along the row, Shift+Tab comes
            // back, and only past the grid's last open cell does the
            // keyboard leave the grid.
            {
                g.setFocus();
                QApplication::processEvents();
                g.SetActiveCell(sc, sr);
                gridtesting::press(g, Qt::Key_Tab);
                QApplication::processEvents();
                EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), nextOpen(g, sc, sr, 1, 0))
                    << where << ": Tab without typing";
                EXPECT_TRUE(focusIn(g)) << where << ": Tab without typing keeps the keyboard";
                gridtesting::press(g, Qt::Key_Backtab, Qt::ShiftModifier);
                QApplication::processEvents();
                EXPECT_EQ(std::make_pair(g.ActiveCol(), g.ActiveRow()), std::make_pair(sc, sr))
                    << where << ": Shift+Tab comes back";
                EXPECT_TRUE(focusIn(g)) << where << ": Shift+Tab keeps the keyboard";
                const auto last = lastOpen(g);
                ASSERT_TRUE(last);
                g.SetActiveCell(last->first, last->second);
                gridtesting::press(g, Qt::Key_Tab);
                QApplication::processEvents();
                EXPECT_FALSE(focusIn(g)) << where << ": Tab past the last open cell ("
                                         << last->first << "," << last->second
                                         << ") leaves the grid";
            }
            // Letters are not taken into a number cell, from the first key on:
            // its value stays.
            if (g.isNumberCell(sc, sr)) {
                ++numberGrids;
                // A cell closed for now (a month's rate before the start date)
                // takes nothing at all.
                const bool closed = !g.entryRule(sc, sr).closed.isEmpty();
                for (int i = 0; i < firstEdits.size(); ++i)
                    EXPECT_TRUE(closed ? firstEdits[i].isEmpty() || firstEdits[i] == QStringLiteral("(none)")
                                       : firstEdits[i] == QStringLiteral("ａ1"))
                        << where << ": \"ａ１\" as the first " << (i ? "composed text" : "keys")
                        << " into a fresh form gave \"" << firstEdits[i].toStdString() << "\"";
                const QString before = g.cellText(sc, sr);
                typeInto(g, sc, sr, QStringLiteral("abc"), Qt::Key_Return);
                EXPECT_EQ(g.cellText(sc, sr), before) << where << ": letters in a number cell";
            }
            if (kept)
                visits.push_back({gi, g.objectName(), sc, sr, QString()});
        }
        if (visits.empty())
            continue;
        // What the cells show once every grid is typed (a value typed later
        // may recompute a cell typed earlier).
        for (GridVisit& v : visits)
            v.shown = grids[v.index]->cellText(v.col, v.row);
        // Left and opened again, the form shows what was typed.
        ASSERT_NE(open("A000"), nullptr);
        form = open(key);
        ASSERT_NE(form, nullptr) << key;
        const QList<grid::Spread*> again = form->findChildren<grid::Spread*>();
        for (const GridVisit& v : visits) {
            ASSERT_LT(v.index, again.size()) << key;
            grid::Spread& g = *again[v.index];
            EXPECT_EQ(g.cellText(v.col, v.row), v.shown)
                << key << " grid " << v.name.toStdString() << " #" << v.index << " cell ("
                << v.col << "," << v.row << ") is stored";
        }
    }
    EXPECT_GT(gridsTyped, 60) << "grids of every form are typed";
    EXPECT_GT(judgedCells, 0) << "some typed values are judged";
    EXPECT_GT(numberGrids, 30) << "number grids take their first keys";
}


// A110 with an out-of-tolerance measured height under the cursor: the cell
// shows its red, and only the grid that has the keyboard marks its cell.
TEST_F(Typing, AJudgedRedStaysVisibleAndOnlyTheFocusedGridMarksItsCell)
{
    makeJob([](const std::string& key) { return key.rfind("A110", 0) == 0; });
    QWidget* form = open(*chosen.begin());
    ASSERT_NE(form, nullptr);
    auto* g = form->findChild<grid::Spread*>(QStringLiteral("sprBody_1"));
    ASSERT_NE(g, nullptr);
    Mod_Main::gEnterMode = 0; // Enter stays on the cell
    typeInto(*g, 1, 1, QStringLiteral("10"), Qt::Key_Return);
    typeInto(*g, 1, 2, QStringLiteral("11"), Qt::Key_Return);
    ASSERT_EQ(std::make_pair(g->ActiveCol(), g->ActiveRow()), std::make_pair(1L, 2L));
    g->setCol(1);
    g->setRow(2);
    ASSERT_EQ(g->ForeColor(), 255) << "the measured height is judged out of tolerance";
    ASSERT_TRUE(focusIn(*g));
    const QImage shot = form->grab().toImage();
    const QString shots = QString::fromLocal8Bit(qgetenv("VELKAN_SHEET_SHOTS"));
    if (!shots.isEmpty())
        shot.save(shots + QStringLiteral("/frmA110-judged.png"));
    const CellPixels judged = cellPixels(shot, *form, *g, 1, 2);
    EXPECT_GT(judged.red, 10) << "the red value shows under the cursor";
    EXPECT_GT(judged.marks, 10) << "the focused grid marks its current cell";
    int marked = 0;
    for (grid::Spread* other : form->findChildren<grid::Spread*>()) {
        if (!other->isVisibleTo(form) || other->MaxCols() < 1 || other->MaxRows() < 1)
            continue;
        const CellPixels p =
            cellPixels(shot, *form, *other, other->ActiveCol(), other->ActiveRow());
        if (p.marks > 10)
            ++marked;
        if (other != g)
            EXPECT_LE(p.marks, 10) << other->objectName().toStdString()
                                   << " shows a current cell without the keyboard";
    }
    EXPECT_EQ(marked, 1);
}

// Full-width digits, sign and point typed with the input method on are the
// number they stand for; letters leave a number cell as it was, and digits
// typed among letters are refused with them, never another number.
TEST_F(Typing, FullWidthNumbersAreNumbersAndLettersAreNotTaken)
{
    makeJob([](const std::string& key) { return key == "A020"; });
    QWidget* form = open("A020");
    ASSERT_NE(form, nullptr);
    auto* g = form->findChild<grid::Spread*>(QStringLiteral("sprBody_2"));
    ASSERT_NE(g, nullptr);
    Mod_Main::gEnterMode = 0;
    const struct
    {
        QString typed;
        QString shown;
    } cases[] = {
        {QStringLiteral("１２．５"), QStringLiteral("12.500")},
        {QStringLiteral("－３"), QStringLiteral("-3.000")},
        {QStringLiteral("abc"), QStringLiteral("-3.000")},
        {QStringLiteral("1a2"), QStringLiteral("-3.000")},
    };
    for (const auto& c : cases) {
        typeInto(*g, 1, 1, c.typed, Qt::Key_Return);
        if (g->EditMode())
            QTest::keyClick(g->editorWidget(), Qt::Key_Escape);
        EXPECT_EQ(g->cellText(1, 1), c.shown) << c.typed.toStdString();
    }
    typeInto(*g, 1, 2, QStringLiteral("－３"), Qt::Key_Return);
    typeInto(*g, 1, 1, QStringLiteral("１２．５"), Qt::Key_Return);
    ASSERT_NE(open("A000"), nullptr);
    const std::string sysId = sheettest::queryRows(
        "SELECT 管理番号 FROM Tレポートツリー WHERE TREE_KEY='A020' AND 工事番号=" +
        std::to_string(Mod_Main::gConRecNo));
    EXPECT_EQ(sheettest::queryRows("SELECT 縦断計画高, 縦断実測高 FROM T路盤工_砂利_BODY WHERE 管理番号=" +
                                   sysId + " AND カウンタ=1"),
              "12.5|-3");
}

// The schedule form in a 1560-pixel main window: it fits the work area, and
// a unit typed into the unit list cell is the unit chosen and kept.
TEST_F(Typing, ScheduleFormFitsAndKeepsATypedUnit)
{
    makeJob([](const std::string& key) { return key == "B090"; });
    window->resize(1560, 1000);
    QApplication::processEvents();
    QWidget* form = open("B090");
    ASSERT_NE(form, nullptr);
    auto* area = window->findChild<QWidget*>(QStringLiteral("mdiWorkArea"));
    ASSERT_NE(area, nullptr);
    EXPECT_LE(form->width(), area->width()) << "the form fits the work area";
    auto* items = form->findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
    ASSERT_NE(items, nullptr);
    Mod_Main::gEnterMode = 5;
    typeInto(*items, 4, 1, QStringLiteral("式"), Qt::Key_Return);
    EXPECT_EQ(items->cellText(4, 1), QStringLiteral("式"));
    EXPECT_EQ(std::make_pair(items->ActiveCol(), items->ActiveRow()), std::make_pair(5L, 1L));
    // A row typed from its start with Enter only: the unit's letters pick
    // the entry they spell, not only the first letter's.
    typeInto(*items, 1, 2, QStringLiteral("土工"), Qt::Key_Return);
    sheettest::typeKeys(*items, QStringLiteral("掘削"));
    sheettest::press(*items, Qt::Key_Return);
    sheettest::typeKeys(*items, QStringLiteral("10"));
    sheettest::press(*items, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(std::make_pair(items->ActiveCol(), items->ActiveRow()), std::make_pair(4L, 2L));
    sheettest::typeKeys(*items, QStringLiteral("m3"));
    sheettest::press(*items, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(items->cellText(4, 2), QStringLiteral("m3"));
    // The same letters composed by the input method, as a Japanese user
    // types them with it on.
    typeInto(*items, 1, 3, QStringLiteral("土工"), Qt::Key_Return);
    sheettest::typeKeys(*items, QStringLiteral("掘削"));
    sheettest::press(*items, Qt::Key_Return);
    sheettest::typeKeys(*items, QStringLiteral("10"));
    sheettest::press(*items, Qt::Key_Return);
    QApplication::processEvents();
    for (const QString& part : {QStringLiteral("m"), QStringLiteral("3")}) {
        QInputMethodEvent composed;
        composed.setCommitString(part);
        QApplication::sendEvent(items->EditMode() ? items->editorWidget() : items->view(), &composed);
        QApplication::processEvents();
    }
    sheettest::press(*items, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(items->cellText(4, 3), QStringLiteral("m3"));
    ASSERT_NE(open("A000"), nullptr);
    form = open("B090");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<grid::Spread*>(QStringLiteral("sprBody_0"))->cellText(4, 1),
              QStringLiteral("式"));
}

// The schedule form opens quickly in the program: from the click on its
// node to the form shown and painted, its 48 items with bars and rates in
// every month of four years. The bound holds the opening's own processor
// time, about three times what it takes now, far below the 1.4 s it once
// took; the time on the clock is printed beside it.
TEST_F(Typing, ScheduleFormOpensQuicklyWithEveryGridFilled)
{
    makeJob([](const std::string& key) { return key == "B090"; });
    const std::string id = sheettest::queryRows("SELECT 管理番号 FROM TK工程報告書_HEAD");
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(id.find(','), std::string::npos) << "one schedule report";
    const auto exec = [](const std::string& sql) {
        ASSERT_EQ(Mod_DBIO::gfExecuteSQL(sql, Mod_DBIO::gAdoCon), 0) << sql;
    };
    exec("UPDATE TK工程報告書_HEAD SET 工期開始日='20050401', 工期終了日='20090331' WHERE 管理番号=" + id);
    exec("UPDATE TK工程報告書_項目HEAD SET 工種='舗装工', 種別='表層', 数量=120, 構成比=2 WHERE 管理番号=" + id);
    Mod_DBIO::gfBeginTrans(Mod_DBIO::gAdoCon);
    for (int item = 1; item <= 48; ++item)
        for (int kind = 0; kind < 2; ++kind)
            for (int month = 1; month <= 48; ++month)
                exec("INSERT INTO TK工程報告書_BODY (管理番号,ページ番号,項目カウンタ,月カウンタ,変更区分,計画区分,"
                     "年月,開始日,終了日,進捗率) VALUES (" + id + ",1," + std::to_string(item) + "," +
                     std::to_string(month) + ",0," + std::to_string(kind) + ",''," +
                     (month == 1 ? "'2005/04/01','2009/03/31'" : "'',''") + "," +
                     std::to_string(std::min(100, 2 * month)) + ")");
    Mod_DBIO::gfCommitTrans(Mod_DBIO::gAdoCon);

    QElapsedTimer clock;
    clock.start();
    const double cpuStart = formstest::threadSeconds();
    QWidget* form = open("B090");
    ASSERT_NE(form, nullptr);
    const QImage shown = form->grab().toImage();
    const long ms = long(clock.elapsed());
    const long cpuMs = std::lround((formstest::threadSeconds() - cpuStart) * 1000);
    std::cout << "[ open ] B090: " << ms << " ms, " << cpuMs << " ms of the processor" << std::endl;
    auto* progress = form->findChild<grid::Spread*>(QStringLiteral("sprBody_2"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->cellText(48, 96), QStringLiteral("96.0")) << "the rates are shown";
    EXPECT_FALSE(shown.isNull());
    EXPECT_LT(cpuMs, 600);
}
