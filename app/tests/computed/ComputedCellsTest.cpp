// The cells and boxes the entry forms work out (areas, sums, differences,
// deviations), their inputs typed with keys at the bounds of their columns:
// each shows its whole value within its room, the data hold the same value,
// and the form opened again shows it still (the running program's folder
// and main window, offscreen).

#include "../ProgramDriver.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "shell/frmMain.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/LayoutCheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

// Keys into a cell of a grid, ended with Tab; " " ticks or unticks a check
// box cell.
struct Typed
{
    const char* grid;
    long col, row;
    const char* keys;
};

// A worked-out place: a grid's cell, or a box (col 0), what it shows, and the
// query of the value the data hold for it (none when the form keeps it only
// on screen).
struct Shown
{
    const char* control;
    long col, row;
    const char* text;
    const char* storedSql;
    double stored;
};

struct Case
{
    const char* name;
    const char* code; // the catalogue's sheet code
    const char* form; // the entry form of one of its variants
    std::vector<Typed> typed;
    std::vector<Shown> shown;
    // Typed once the form has been opened again; the places are looked at
    // once more after that, and again after one more opening.
    std::vector<Typed> afterReopen = {};
};

// A210's widest strip: a second station 999.999 on, both widths 9999.999.
std::vector<Typed> widestStrip()
{
    return {{"sprBody_0", 9, 1, "9999.999"},
            {"sprBody_0", 8, 2, "999.999"},
            {"sprBody_0", 9, 2, "9999.999"}};
}

// Its area, 9999989.00, in its cell, in the average-width sum and in the
// measured area; then `more`.
std::vector<Shown> widestStripShown(std::vector<Shown> more = {})
{
    std::vector<Shown> s = {
        {"sprBody_0", 11, 2, "9999989.00", "SELECT 面積 FROM T面積平均法_BODY1 WHERE カウンタ = 2",
         9999989.0},
        {"numHead_7", 0, 0, "9999989.00", "SELECT 平均法面積 FROM T面積平均法_HEAD", 9999989.0},
        {"numHead_1", 0, 0, "9999989.00", "SELECT 実測面積 FROM T面積平均法_HEAD", 9999989.0}};
    s.insert(s.end(), more.begin(), more.end());
    return s;
}

// Twenty Schmidt readings: one at the range's upper bound, nineteen at its
// lower: the widest deviations from the page mean.
std::vector<Typed> oneHighReading()
{
    std::vector<Typed> t;
    for (const char* g : {"sprBody_0", "sprBody_1"})
        for (long c = 1; c <= 10; ++c)
            t.push_back({g, c, 1, t.empty() ? "999" : "0"});
    return t;
}

const Case kCases[] = {
    // The strip's area was wider than the area column's six digits: shown
    // once worked out, then emptied when the form was opened again though
    // the data held it.
    {"A210 area of the widest strip emptied once reopened",
     "A210", "frmA210",
     widestStrip(),
     widestStripShown()},
    // Ticking and unticking 除外 summed the emptied area as nothing: the
    // measured area and the average-width sum were stored as 0.00.
    {"A210 exclusion ticked and unticked sums an emptied area as 0.00",
     "A210", "frmA210",
     widestStrip(),
     widestStripShown({{"numHead_4", 0, 0, "1000.00", "SELECT 実測距離 FROM T面積平均法_HEAD",
                        999.999}}),
     {{"sprBody_0", 5, 1, " "}, {"sprBody_0", 5, 1, " "}}},
    // The negative strip at its widest, the second grid's triangle beside it.
    {"A210 negative strip and widest triangle cut",
     "A210", "frmA210",
     {{"sprBody_0", 9, 1, "-999.999"},
      {"sprBody_0", 8, 2, "999.999"},
      {"sprBody_0", 9, 2, "-999.999"},
      {"sprBody_1", 7, 1, "999.999"},
      {"sprBody_1", 8, 1, "999.999"},
      {"sprBody_1", 9, 1, "999.999"}},
     {{"sprBody_0", 11, 2, "-999998.00",
       "SELECT 面積 FROM T面積平均法_BODY1 WHERE カウンタ = 2", -999998.0},
      {"sprBody_1", 10, 1, "433011.84",
       "SELECT 面積 FROM T面積平均法_BODY2 WHERE カウンタ = 1", 433011.84}}},
    // A reading of eight digits and its deviation showed cut in their
    // columns: a reading is now a rebound number, 0 to 999, and the widest
    // deviations it gives show whole with the sum and the mean.
    {"A220 widest deviations cut",
     "A220", "frmA220",
     oneHighReading(),
     {{"sprBody_0", 1, 1, "999", "SELECT 測定 FROM Tシュミット_BODY WHERE カウンタ = 1", 999},
      {"sprBody_0", 1, 3, "1900.0%", "SELECT 偏差 FROM Tシュミット_BODY WHERE カウンタ = 1", 19},
      {"sprBody_0", 2, 3, "-100.0%", "SELECT 偏差 FROM Tシュミット_BODY WHERE カウンタ = 2", -1},
      {"imnumSum_0", 0, 0, "999", "SELECT 測定値合計 FROM Tシュミット_HEAD", 999},
      {"imtxtSiki_0", 0, 0, "999／20", nullptr, 0},
      {"imtxtAve_0", 0, 0, "49.95", nullptr, 0}}},
};

std::string stored(const char* sql)
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0)
        return "(unreadable)";
    const std::string v = rs && !rs->eof() ? Mod_ValCheck::gfNullToStr(rs->Fields(0).Value())
                                            : std::string("(no row)");
    Mod_DBIO::gfCloseRecordset(rs);
    return v;
}

class ComputedCells : public programtest::ProgramFixture,
                      public ::testing::WithParamInterface<Case>
{
protected:
    ComputedCells() : ProgramFixture("velkan-computed") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
        const std::string code = GetParam().code;
        // The sheets of the code, and one other sheet to show in between.
        const std::string other = code == "A010" ? "A020" : "A010";
        programtest::runNewJobWizard(*window, prompter, QStringLiteral("計算値事業"),
                                     QStringLiteral("計算値工事"),
                                     [&](const std::string& k) {
                                         if (k.rfind(code, 0) == 0)
                                             return true;
                                         if (k.rfind(other, 0) != 0 || !otherKey.empty())
                                             return false;
                                         otherKey = k;
                                         return true;
                                     },
                                     chosen);
        ASSERT_FALSE(otherKey.empty());
        for (const std::string& k : chosen)
            if (k != otherKey)
                if (QWidget* f = open(k); f && f->objectName() == GetParam().form) {
                    key = k;
                    break;
                }
        ASSERT_FALSE(key.empty()) << "no sheet of " << code << " shows " << GetParam().form;
        open(otherKey);
    }

    QWidget* open(const std::string& k)
    {
        programtest::clickNode(*window, k);
        window->activateWindow();
        QApplication::processEvents();
        return programtest::shownForm(*window);
    }
    QWidget* open() { return open(key); }
    // The form opened again after another sheet was shown.
    QWidget* reopen()
    {
        open(otherKey);
        return open(key);
    }

    void type(QWidget& form, const std::vector<Typed>& keys)
    {
        for (const Typed& t : keys) {
            auto* g = form.findChild<grid::Spread*>(QString::fromLatin1(t.grid));
            ASSERT_NE(g, nullptr) << t.grid;
            if (!g->hasFocus()) {
                g->setFocus();
                QApplication::processEvents();
            }
            g->SetActiveCell(t.col, t.row);
            if (std::string(t.keys) == " ")
                sheettest::press(*g, Qt::Key_Space, QStringLiteral(" "));
            else {
                sheettest::typeKeys(*g, QString::fromUtf8(t.keys));
                sheettest::press(*g, Qt::Key_Tab);
            }
            QApplication::processEvents();
        }
    }

    // What the place shows, and how much too wide that is for its room.
    void expectShownWhole(QWidget& form, const Shown& s, const std::string& when)
    {
        const std::string where = std::string(s.control) +
                                  (s.col ? " cell " + std::to_string(s.col) + "," +
                                               std::to_string(s.row)
                                         : std::string()) +
                                  " " + when;
        if (s.col == 0) {
            auto* box = form.findChild<QLineEdit*>(QString::fromLatin1(s.control));
            ASSERT_NE(box, nullptr) << where;
            EXPECT_EQ(box->displayText().trimmed().toStdString(), s.text) << where;
            for (const layoutcheck::Finding& f : layoutcheck::check(form)) {
                const std::string n = "/" + std::string(s.control);
                if (f.control == s.control ||
                    (f.control.size() > n.size() &&
                     f.control.compare(f.control.size() - n.size(), n.size(), n) == 0))
                    ADD_FAILURE() << where << ": " << f.line();
            }
            return;
        }
        auto* g = form.findChild<grid::Spread*>(QString::fromLatin1(s.control));
        ASSERT_NE(g, nullptr) << where;
        const QString text = g->cellText(s.col, s.row);
        EXPECT_EQ(text.toStdString(), s.text) << where;
        // Measured as the layout check measures a cell: its width less the
        // item view's margins, at the font the grid draws it.
        const QTableView& v = *g->view();
        const QFontMetrics fm(g->cellFont(s.col, s.row));
        const layoutcheck::Excess e =
            layoutcheck::excessOf(fm, text, v.columnWidth(int(s.col - 1)) - 2 * 4,
                                  v.rowHeight(int(s.row - 1)) + layoutcheck::Slack);
        EXPECT_FALSE(e.any()) << where << ": " << e.say(text) << " at "
                              << g->cellFont(s.col, s.row).pointSizeF() << " pt";
    }

    void expectStored(const Shown& s, const std::string& when)
    {
        if (!s.storedSql)
            return;
        const std::string v = stored(s.storedSql);
        char* end = nullptr;
        const double d = std::strtod(v.c_str(), &end);
        EXPECT_TRUE(end && *end == '\0' && !v.empty() && std::fabs(d - s.stored) < 1e-6)
            << s.control << " " << when << ": the data hold \"" << v << "\", not " << std::fixed
            << s.stored << " (" << s.storedSql << ")";
    }

    std::string key, otherKey;
};

TEST_P(ComputedCells, ShowWholeWhatTheDataHold)
{
    const Case& c = GetParam();
    QWidget* form = open();
    ASSERT_NE(form, nullptr) << key;
    // Typed, the places looked at, the form opened again and looked at with
    // the data; then the same for the keys given for the opened form.
    const std::pair<const std::vector<Typed>*, const char*> rounds[] = {
        {&c.typed, "typed"}, {&c.afterReopen, "typed on the opened form"}};
    for (const auto& [keys, when] : rounds) {
        if (keys->empty())
            continue;
        ASSERT_NO_FATAL_FAILURE(type(*form, *keys));
        for (const Shown& s : c.shown)
            expectShownWhole(*form, s, std::string("once ") + when);
        form = reopen();
        ASSERT_NE(form, nullptr) << key;
        for (const Shown& s : c.shown) {
            expectShownWhole(*form, s, std::string("opened again, ") + when);
            expectStored(s, std::string("opened again, ") + when);
        }
    }
}

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ComputedCells, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             std::string n;
                             for (const char* p = i.param.name; *p; ++p) {
                                 const unsigned char ch = static_cast<unsigned char>(*p);
                                 if (std::isalnum(ch))
                                     n += char(ch);
                                 else if (!n.empty() && n.back() != '_' && ch < 0x80)
                                     n += '_';
                             }
                             return n;
                         });

} // namespace
