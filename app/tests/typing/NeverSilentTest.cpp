// Nothing typed is changed or dropped without a word (the running program's
// folder and main window, offscreen, keys to whatever has the keyboard):
// a number rounded to its cell's decimals, letters in a number, a point in
// a station, a result a typed value puts past its range, a fraction in a
// whole-number cell, a value mended after its box's message, a planned
// slope typed after Tab. Each row is typed through the window; what the
// user was told (a tip at the place or a message) and what the place shows
// and the data file holds afterwards are read back.

#include "forms/testing/MenuClicks.h"
#include "CellWays.h"
#include "StoredRows.h"
#include "TipWatch.h"

#include "../ProgramDriver.h"

#include "core/Mod_ValCheck.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "shell/ModalRunner.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using namespace cellways;
using namespace storedrows;

// A place the user types into: a grid's cell (found by the caption the
// screen shows over its column where `caption` is given and `col` is 0) or
// a box.
struct Place
{
    const char* sheet;
    const char* widget;
    long col = 0, row = 0;
    const char* caption = ""; // a word of the column's heading
};

struct Row
{
    const char* name;
    Place place;
    // Keys in order: "\t" is Tab, "\n" Enter, anything else typed.
    const char* keys;
    const char* told;    // words the user must meet (tip or message); "" none
    const char* notTold; // words the user must not meet; "" none
    // What the place shows afterwards; `shownAt` names another box or
    // column (of the same grid) where the value lands.
    const char* shown;
    const char* shownAt = "";
    long shownCol = 0;
    // A field of the sheet's rows and the number it holds afterwards; "-"
    // for a row no field of which may change, "" for a value not read.
    const char* field = "";
    const char* stored = "";
};

const Row kRows[] = {
    // A360 stored 15.25 as 15.3 without a word: the rounding stays, told.
    {"A360 topsoil measured, one decimal", {"A360", "sprBody", 8, 1, "管理"}, "15.25\n",
     "四捨五入して「15.3」", "", "15.3", "", 0, "表土管理", "15.3"},
    {"A360 cultivated soil measured, a half", {"A360", "sprBody", 11, 1, "管理"}, "0.25\n",
     "四捨五入して「0.3」", "", "0.3", "", 0, "耕作管理", "0.3"},
    {"A360 taken as typed: nothing told", {"A360", "sprBody", 8, 2, "管理"}, "15.2\n", "",
     "四捨五入", "15.2", "", 0, "表土管理", "15.2"},
    {"A170 three decimals", {"A170", "sprBody_4", 3, 1}, "2.4567\n", "四捨五入して「2.457」", "",
     "2.457"},
    // A360's station took 「20.4」 as No.204, its point refused as any
    // character other than a digit, then the digits after it stored as
    // the station's own: a station takes no decimals, and the fraction is
    // refused whole; the cell keeps the keys, and nothing is stored.
    {"A360 station with a point", {"A360", "sprBody", 4, 1, "測"}, "20.4\n", "小数は入力できません",
     "数字しか", "", "", 0, "-"},
    {"A360 station with a point, left by Tab", {"A360", "sprBody", 4, 2, "測"}, "20.4\t",
     "小数は入力できません", "数字しか", "", "", 0, "-"},
    // 「No.12-3」 typed into a station stopped at 「No.1」 with a length tip,
    // then Enter refused it by a message: two words for one text the cell
    // refuses whole. The refusal is the one word.
    {"A360 station typed with its prefix and a hyphen", {"A360", "sprBody", 4, 4, "測"}, "No.12-3\n",
     "数字しか入力できません", "文字まで", "", "", 0, "-"},
    // A050's station leaves a hyphen out at its key: past the length it was
    // cut by the typing limit's own word.
    {"A050 station typed with its prefix and a hyphen", {"A050", "sprBody_1", 4, 1}, "No.12-3\n",
     "数字しか入力できません", "文字まで", "", "", 0, "-"},
    // A key the station shows as typed is shown at its last free place and
    // past its length alike: the text is refused whole, by one word.
    {"A050 station given a hyphen at its last place", {"A050", "sprBody_1", 4, 2}, "123-\n",
     "数字しか入力できません", "文字まで", "", "", 0, "-"},
    {"A050 station given a hyphen past its length", {"A050", "sprBody_1", 4, 3}, "1234-\n",
     "数字しか入力できません", "文字まで", "", "", 0, "-"},
    // A cell of digits read only the digits of what it could not take:
    // 「12-3」 stored No.123, 「25+10.5」 No.2510, 「T-14」 −14, and A150's
    // 「No.12-3」 showed 123 and was emptied at Enter. Each is refused whole,
    // and nothing is stored.
    {"A320 connection No. typed with a hyphen", {"A320", "sprBody", 4, 1}, "12-3\n",
     "数字しか入力できません", "", "", "", 0, "-"},
    {"A150 position typed with a hyphen", {"A150", "sprBody_0", 4, 1}, "12-3\n",
     "数字しか入力できません", "", "", "", 0, "-"},
    {"A150 position typed with a plus and a point", {"A150", "sprBody_0", 4, 2}, "25+10.5\n",
     "数字しか入力できません", "", "", "", 0, "-"},
    {"A150 position typed with its prefix and a hyphen", {"A150", "sprBody_0", 4, 3}, "No.12-3\n",
     "数字しか入力できません", "", "", "", 0, "-"},
    {"A340 iron cover typed with its letter", {"A340", "sprBody_1", 0, 1, "鉄蓋"}, "T-14\n",
     "数値しか入力できません", "", "", "", 0, "-"},
    {"A360 station mended after its message", {"A360", "sprBody", 4, 3, "測"}, "20.4\n21\n",
     "小数は入力できません", "", "No.21"},
    // 計画高 + 丁張仮 past ±999.99 was stored and shown without a word.
    {"A380 staking height past its range", {"A380", "sprBody", 7, 1, "計画高"}, "999.99\t999.99\n",
     "計算結果「1999.98」が-999.99～999.99の範囲を超えています。", "", "1999.98", "", 9, "丁張高",
     "1999.98"},
    {"A380 a negative result past its range", {"A380", "sprBody", 7, 2, "計画高"},
     "-999.99\t-999.99\n", "計算結果「-1999.98」", "", "-1999.98", "", 9, "丁張高", "-1999.98"},
    // B060's quantity left nothing of 「abc」, silently.
    {"B060 quantity given letters", {"B060", "sprBody", 4, 1}, "abc\t", "数値しか入力できません", "",
     ""},
    // A330's 鉄蓋 showed 15 for 「1.5」 and refused 15 for its decimals.
    // Refused in the words its tip used, and the cell keeps what it held.
    {"A330 iron covers given a fraction", {"A330", "sprBody", 0, 1, "鉄蓋"}, "1.5\n",
     "小数は入力できません", "整数しか", "", "", 0, "-"},
    // A130's BM after its message had the caret at its end: 「12.5」 typed
    // next was appended and refused as no number.
    {"A130 BM mended after its message", {"A130", "numBM_0"}, "1.23456\n12.5\t", "小数は3桁まで",
     "数値を入力してください", "12.5", "", 0, "BM橋台", "12.5"},
    {"A130 BM left by Tab, mended after its message", {"A130", "numBM_0"}, "1.23456\t12.75\t",
     "小数は3桁まで", "数値を入力してください", "12.75", "", 0, "BM橋台", "12.75"},
    // B100's 開始時間 told 「25:70」 by a tip and the keys went on: a time
    // that does not exist keeps the keys as a date does, and the mended
    // time typed next lands in it.
    {"B100 start time that does not exist, mended", {"B100", "timeStart"}, "2570\t1300\t",
     "00:00～23:59の範囲で入力してください", "", "13:00:00"},
    // A120's Tab went from 勾配1 実測 past the 計画 box under it.
    {"A120 slope 1 planned typed after Tab", {"A120", "numZisok_0"}, "1.5\t2.5\t", "", "", "2.5",
     "numPlan_0", 0, "勾配1計画値", "2.5"},
};

class NeverSilent : public programtest::ProgramFixture
{
protected:
    NeverSilent() : ProgramFixture("velkan-neversilent") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
        programtest::runNewJobWizard(
            *window, prompter, QStringLiteral("黙らぬ事業"), QStringLiteral("黙らぬ工事"),
            [](const std::string& key) {
                for (const char* s : {"A050", "A120", "A130", "A150", "A170", "A320", "A330", "A340", "A360",
                                        "A380", "B060", "B100", "B140"})
                    if (key.rfind(s, 0) == 0)
                        return true;
                return false;
            },
            chosen);
        ASSERT_FALSE(chosen.empty());
    }
    std::string keyOf(const char* sheet)
    {
        for (const std::string& key : chosen)
            if (key.rfind(sheet, 0) == 0)
                return key;
        return {};
    }
    QWidget* open(const std::string& key)
    {
        programtest::clickNode(*window, key);
        window->activateWindow();
        QApplication::processEvents();
        return programtest::shownForm(*window);
    }
};

std::optional<double> numberIn(const QString& text)
{
    bool ok = false;
    const double d = QString(text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Keys with Tab between the pieces `keys` separates with "\t".
void pressAll(const char* keys)
{
    const QStringList pieces = QString::fromUtf8(keys).split(QLatin1Char('\t'));
    for (int p = 0; p < pieces.size(); ++p) {
        const QStringList lines = pieces[p].split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            typeAtFocus(lines[i]);
            if (i + 1 < lines.size())
                keyAtFocus(Qt::Key_Return);
        }
        if (p + 1 < pieces.size())
            keyAtFocus(Qt::Key_Tab);
    }
    settle();
}

long columnCaptioned(grid::Spread& g, const char* word)
{
    for (long c = 1; c <= g.MaxCols(); ++c)
        if (!g.isColHidden(c) && g.cellText(c, 0).simplified().contains(QString::fromUtf8(word)))
            return c;
    return 0;
}

} // namespace

TEST_F(NeverSilent, EveryValueChangedOrRefusedIsToldWhereItIsTyped)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const std::string key = keyOf(row.place.sheet);
        ASSERT_FALSE(key.empty()) << row.place.sheet << " is not in the job";
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr);
        const long record = recordOf(key);
        const std::vector<std::string> tables = tablesOf(record);
        const Stored before = readStored(tables, record);
        auto* g = form->findChild<grid::Spread*>(QString::fromLatin1(row.place.widget));
        auto* box = g ? nullptr : form->findChild<QLineEdit*>(QString::fromLatin1(row.place.widget));
        ASSERT_TRUE(g || box) << row.place.widget;
        long col = row.place.col;
        if (g) {
            if (col == 0)
                col = columnCaptioned(*g, row.place.caption);
            ASSERT_GT(col, 0) << "no column headed " << row.place.caption;
            if (*row.place.caption)
                ASSERT_TRUE(g->cellText(col, 0).contains(QString::fromUtf8(row.place.caption)))
                    << g->cellText(col, 0).toStdString();
            ASSERT_TRUE(cursorTo(*g, col, row.place.row)) << "the cell takes no cursor";
        } else {
            scrollIntoSight(*form, *box);
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            settle();
            box->selectAll();
        }
        QToolTip::hideText();
        typingtest::TipWatch tips;
        const size_t asked = prompter.questions().size();
        pressAll(row.keys);
        tips.poll();
        QStringList told = tips.seen;
        for (size_t i = asked; i < prompter.questions().size(); ++i)
            told << QString::fromStdString(prompter.questions()[i].text);
        const QString all = told.join(QLatin1Char('\n'));
        if (*row.told)
            EXPECT_TRUE(all.contains(QString::fromUtf8(row.told)))
                << "told: " << all.toStdString();
        else
            EXPECT_TRUE(all.isEmpty()) << "told: " << all.toStdString();
        if (*row.notTold)
            EXPECT_FALSE(all.contains(QString::fromUtf8(row.notTold))) << "told: " << all.toStdString();

        // What the place shows: a cell still in edit shows its editor's text.
        QString shown;
        if (*row.shownAt) {
            auto* other = form->findChild<input::EditBox*>(QString::fromLatin1(row.shownAt));
            ASSERT_NE(other, nullptr) << row.shownAt;
            shown = QString::fromStdString(Mod_ValCheck::gfNullToStr(other->Value()));
        } else if (g) {
            const long at = row.shownCol ? row.shownCol : col;
            auto* editor = g->findChild<QLineEdit*>(QStringLiteral("spreadEditor"));
            shown = g->EditMode() && editor && at == col ? editor->text()
                                                          : g->cellText(at, row.place.row);
        } else {
            shown = QString::fromStdString(
                Mod_ValCheck::gfNullToStr(static_cast<input::EditBox*>(box)->Value()));
        }
        EXPECT_EQ(shown.toStdString(), std::string(row.shown));
        if (g && g->EditMode())
            keyAtFocus(Qt::Key_Escape);

        // What the data file holds.
        const Stored after = readStored(tables, record);
        const auto changed = changes(before, after);
        if (std::string(row.field) == "-") {
            for (const auto& [k, v] : changed)
                ADD_FAILURE() << "stored without being taken: " << k << " = " << v;
        } else if (*row.field) {
            bool found = false;
            for (const auto& [k, v] : after)
                if (k.size() > std::strlen(row.field) &&
                    k.compare(k.size() - std::strlen(row.field), std::string::npos, row.field) == 0 &&
                    k[k.size() - std::strlen(row.field) - 1] == '|') {
                    const auto a = numberIn(QString::fromStdString(v));
                    if (a && std::fabs(*a - std::stod(row.stored)) < 1e-9 &&
                        std::find_if(changed.begin(), changed.end(),
                                     [&](const auto& c) { return c.first == k; }) != changed.end())
                        found = true;
                }
            EXPECT_TRUE(found) << row.field << " does not hold " << row.stored;
        }
    }
}

// A box's message took its refused text away: the box came back showing its
// earlier value, and the user no longer saw what was wrong. It comes back
// showing the text refused (as its mask shows it), selected, its value
// unchanged; the mend typed next replaces it and is taken as the box is left.
TEST_F(NeverSilent, ABoxRefusingByAMessageShowsTheRefusedTextSelected)
{
    struct BoxRow
    {
        const char* name;
        Place place;
        const char* refused;
        Qt::Key end; // the key that ends the refused edit
        const char* told;
        const char* shown; // what the box shows after the message
        const char* mended;
        const char* taken; // the value after the mend, as read back
    };
    const BoxRow rows[] = {
        {"A170 period start, a day that does not exist, Tab", {"A170", "dateStart"}, "20260230", Qt::Key_Tab,
         "日付入力に誤りがあります", "2026/02/30", "20260227", "2026/02/27"},
        {"A130 BM, too many decimals, Enter", {"A130", "numBM_0"}, "1.23456", Qt::Key_Return, "小数は3桁まで",
         "1.23456", "12.5", "12.5"},
        {"B100 start time that does not exist, Enter", {"B100", "timeStart"}, "2570", Qt::Key_Return,
         "00:00～23:59の範囲で入力してください", "25:70", "1300", "13:00:00"},
    };
    for (const BoxRow& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* form = open(keyOf(row.place.sheet));
        ASSERT_NE(form, nullptr);
        auto* box = form->findChild<input::EditBox*>(QString::fromLatin1(row.place.widget));
        ASSERT_NE(box, nullptr) << row.place.widget;
        scrollIntoSight(*form, *box);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        settle();
        box->selectAll();
        const vb::Variant before = box->Value();
        const size_t asked = prompter.questions().size();
        typeAtFocus(QString::fromUtf8(row.refused));
        keyAtFocus(row.end);
        settle();
        ASSERT_GT(prompter.questions().size(), asked) << "refused without a message";
        EXPECT_NE(prompter.last()->text.find(row.told), std::string::npos) << prompter.last()->text;
        ASSERT_TRUE(box->hasFocus()) << "the keys went on";
        EXPECT_EQ(box->text().toStdString(), row.shown);
        EXPECT_EQ(box->selectedText(), box->text()) << "not offered whole";
        EXPECT_TRUE(box->Value() == before) << "the refused text was taken";
        typeAtFocus(QString::fromUtf8(row.mended));
        keyAtFocus(Qt::Key_Tab);
        settle();
        EXPECT_FALSE(box->hasFocus()) << "the mend did not let the keys go";
        EXPECT_EQ(Mod_ValCheck::gfNullToStr(box->Value()), row.taken);
    }
}

// B140's subcontractors: Tab from 工期's start into its end left the end
// beyond the work area's right edge while a date was typed and refused
// there. The cell Tab reaches is in view, and stays so while typed.
TEST_F(NeverSilent, TabIntoTheSubcontractorsPeriodEndBringsItIntoView)
{
    window->resize(900, 600);
    settle();
    QWidget* form = open(keyOf("B140"));
    ASSERT_NE(form, nullptr);
    auto* g = form->findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
    ASSERT_NE(g, nullptr);
    // The screen heads the period's two columns with one caption over both.
    auto* heading = form->findChild<QLabel*>(QStringLiteral("lblHead0_9"));
    ASSERT_NE(heading, nullptr);
    ASSERT_EQ(heading->text().simplified().remove(QChar(0x3000)), QStringLiteral("工期"));
    const long start = 9, end = 10, row = 1;
    QWidget& area = *window->workArea()->viewport();
    const auto cellInView = [&](long c) {
        const QRect r = g->view()->visualRect(g->model()->index(int(row - 1), int(c - 1)));
        const QRect shown(g->view()->viewport()->mapTo(&area, r.topLeft()), r.size());
        return area.rect().contains(shown);
    };
    ASSERT_TRUE(cursorTo(*g, start, row));
    ASSERT_TRUE(cellInView(start));
    keyAtFocus(Qt::Key_Tab);
    QTest::qWait(20);
    ASSERT_EQ(g->ActiveCol(), end);
    EXPECT_TRUE(cellInView(end)) << "the period's end is out of view after Tab";
    typeAtFocus(QStringLiteral("2026/03/0"));
    EXPECT_TRUE(cellInView(end)) << "the period's end is out of view while typed";
    keyAtFocus(Qt::Key_Escape);
}

// The company window's 建設業許可2, a list of 許可 and 不許可: 「abc」 typed
// there left nothing, silently. It is told at the cell, and the cell keeps
// what it held.
TEST_F(NeverSilent, LettersTypedIntoTheCompanysLicenceListAreTold)
{
    bool shown = false;
    QStringList told;
    QString kept, before;
    shell::ModalDriverScope driver([&](QDialog& d) {
        if (d.objectName() != QLatin1String("frmKaisyaMNT")) {
            d.close();
            return;
        }
        shown = true;
        auto* g = d.findChild<grid::Spread*>(QStringLiteral("sprBody"));
        ASSERT_NE(g, nullptr);
        long row = 0;
        for (long r = 1; r <= g->MaxRows() && !row; ++r)
            if (g->cellText(0, r) == QStringLiteral("建設業許可2"))
                row = r;
        ASSERT_GT(row, 0);
        d.activateWindow();
        settle();
        before = g->cellText(1, row);
        ASSERT_TRUE(cursorTo(*g, 1, row));
        QToolTip::hideText();
        typingtest::TipWatch tips;
        typeAtFocus(QStringLiteral("abc"));
        keyAtFocus(Qt::Key_Tab);
        tips.poll();
        told = tips.seen;
        kept = g->cellText(1, row);
        d.close();
    });
    EXPECT_TRUE(formstest::chooseFromMenuBar(
        *window->menuBar(), window->findChild<QAction*>(QStringLiteral("mnuToolCompany"))));
    settle();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(told.join(QLatin1Char('\n')).contains(QStringLiteral("一覧にない値は入力できません")))
        << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(kept, before);
}

// The company windows' 許可日付1: a date that does not exist typed there
// and left by a click on 請負者商号 of the same grid put the cursor in the
// clicked cell, and the correction typed next wrote over the company's name
// (「株式会社髙﨑德永建設」 became 「2021/10/17」). The refusal stops the
// click: the date cell keeps the keys, in edit, and the correction lands in
// it.
TEST_F(NeverSilent, ACompanyWindowsRefusedDateKeepsTheKeysAgainstAClickOnItsGrid)
{
    const QString name = QStringLiteral("株式会社髙﨑德永建設");
    const struct
    {
        const char* command;
        const char* window;
        bool addFirst; // the subcontractors' window takes a new entry first
    } windows[] = {{"mnuToolCompany", "frmKaisyaMNT", false}, {"mnuToolSubCompany", "frmSitaukeMNT", true}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        bool shown = false;
        shell::ModalDriverScope driver([&](QDialog& d) {
            if (d.objectName() != QLatin1String(w.window)) {
                d.close();
                return;
            }
            shown = true;
            d.activateWindow();
            settle();
            if (w.addFirst)
                ASSERT_TRUE(clickAt(*programtest::child<QPushButton>(d, "cmdNew")));
            auto* g = d.findChild<grid::Spread*>(QStringLiteral("sprBody"));
            ASSERT_NE(g, nullptr);
            long nameRow = 0, dateRow = 0;
            for (long r = 1; r <= g->MaxRows(); ++r) {
                if (g->cellText(0, r) == QStringLiteral("請負者商号"))
                    nameRow = r;
                if (g->cellText(0, r) == QStringLiteral("許可日付1"))
                    dateRow = r;
            }
            ASSERT_GT(nameRow, 0);
            ASSERT_GT(dateRow, 0);
            ASSERT_TRUE(cursorTo(*g, 1, nameRow));
            typeAtFocus(name);
            keyAtFocus(Qt::Key_Return);
            ASSERT_TRUE(cursorTo(*g, 1, dateRow));
            const size_t asked = prompter.questions().size();
            typeAtFocus(QStringLiteral("2026/02/30"));
            ASSERT_TRUE(clickCell(*g, 1, nameRow));
            EXPECT_GT(prompter.questions().size(), asked) << "refused without its message";
            EXPECT_EQ(g->ActiveRow(), dateRow) << "the click moved the cursor on";
            EXPECT_TRUE(g->EditMode()) << "the refused date cell is not in edit";
            typeAtFocus(QStringLiteral("2021/10/17"));
            keyAtFocus(Qt::Key_Return);
            EXPECT_EQ(g->cellText(1, nameRow).toStdString(), name.toStdString());
            EXPECT_EQ(g->cellText(1, dateRow).toStdString(), "2021/10/17");
            d.close();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>(QString::fromLatin1(w.command))));
        settle();
        EXPECT_TRUE(shown);
    }
}
