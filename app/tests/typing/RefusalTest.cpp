// Entries a growing grid refuses, typed as a user types them into the spare
// row of every growing grid of every entry form (the running program's
// folder and main window, offscreen): a text in a number column, an
// impossible date, a number past its column's range and a text past its
// length, each ended with Enter and followed by two values ended with
// Enter. The keys go wherever the keyboard is. The refusal is told (a tip
// at the cell or the program's message), nothing refused is stored, and
// both values are shown and stored in the cells they were typed into. A
// refusal told by a message box gives the keys back to the refused cell
// once the box is closed: the user types the mended value there first.
// The tables that came before typed the next cell's value after the box,
// never a correction, and so passed while the correction went one cell
// over.
// The program's messages are modal boxes over the main window, as the
// running program shows them: keys typed on while one is up go into it, so
// a refusal told by a box where the cell should tell it swallows the value
// typed next.

#include "../FormWalk.h"
#include "CellWays.h"
#include "EveryFormJob.h"
#include "TipWatch.h"

#include "core/Mod_Main.h"
#include "core/Mod_ValCheck.h"
#include "documents/contract/DocumentFormFrame.h"
#include "entry/Entry.h"
#include "forms/NumberRange.h"
#include "input/InputBoxes.h"
#include "vb/Conversions.h"
#include "vb/Format.h"
#include "forms/QtPrompter.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "shell/ModalRunner.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class Refusals : public programtest::EveryFormJob
{
protected:
    Refusals()
        : EveryFormJob("velkan-refusal", QStringLiteral("拒否試験事業"),
                       QStringLiteral("拒否試験工事"))
    {
    }
};

// Keys the user types on without waiting: each goes to whatever has the
// keyboard when it comes, a message box that came up on the way included
// ('\r' is Enter). Whether a tip was up after a key of the refused entry is
// noted.
struct KeyStream
{
    std::deque<QChar> keys;
    std::size_t watched = 0; // keys left whose tips count
    bool tip = false;

    static QWidget* keyboard()
    {
        if (QWidget* box = QApplication::activeModalWidget())
            return box->focusWidget() ? box->focusWidget() : box;
        if (QWidget* w = QApplication::focusWidget())
            return w;
        // No window has the keyboard (none was given it back): a key goes
        // where the window under the user's eyes has its focus.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !top->isHidden() && top->windowType() == Qt::Window && top->focusWidget())
                return top->focusWidget();
        return nullptr;
    }
    // Sends the next key; false when none is left.
    bool sendOne()
    {
        if (keys.empty())
            return false;
        const QChar ch = keys.front();
        keys.pop_front();
        if (QWidget* w = keyboard()) {
            if (ch == QLatin1Char('\r'))
                QTest::keyClick(w, Qt::Key_Return);
            else
                QTest::keyClick(w, ch.toLatin1());
        }
        if (watched) {
            --watched;
            tip = tip || (QToolTip::isVisible() && !QToolTip::text().isEmpty());
        }
        QApplication::processEvents();
        return true;
    }
    void type(const QString& text)
    {
        for (QChar ch : text)
            keys.push_back(ch);
        while (sendOne()) {
        }
    }
};

// The program's messages of one button shown for real, modal over the
// active window. The keys typed on reach the box while it is up, as they
// reach a user's; with none left the user, having read it, closes it with
// Enter. Every question is still asked of the script, which records it and
// answers the questions of more buttons.
class ShownMessages : public forms::Prompter
{
public:
    ShownMessages(forms::ScriptedPrompter& script, KeyStream& keys)
        : m_script(script), m_keys(keys)
    {
    }

    int message(const forms::MessageRequest& r) override
    {
        const int scripted = m_script.message(r);
        if ((r.style & 7) != forms::vbOKOnly)
            return scripted;
        ++shown;
        typeIntoBox(0);
        QPointer<QWidget> over = QApplication::activeWindow();
        const int answer = forms::QtPrompter().message(r);
        // The window manager gives the keyboard back to the window the box
        // was over; the offscreen platform leaves no window active, as a
        // display without a window manager does.
        if (windowManager && over && over->isVisible() && !QApplication::activeWindow()) {
            over->activateWindow();
            if (!QTest::qWaitForWindowActive(over, 2000))
                ++unclosed;
        }
        return answer;
    }
    std::optional<std::string> input(const forms::InputRequest& r) override
    {
        return m_script.input(r);
    }
    std::optional<std::string> file(const forms::FileRequest& r) override
    {
        return m_script.file(r);
    }
    std::optional<std::string> folder(const forms::FolderRequest& r) override
    {
        return m_script.folder(r);
    }
    std::optional<long> color(const forms::ColorRequest& r) override { return m_script.color(r); }
    std::optional<forms::FontChoice> font(const forms::FontRequest& r) override
    {
        return m_script.font(r);
    }

    bool windowManager = true; // the keyboard given back to the window as a box closes
    int shown = 0;    // boxes shown for real
    int unclosed = 0; // boxes Enter did not close (closed by the test instead)

private:
    void typeIntoBox(int tries)
    {
        QTimer::singleShot(tries ? 20 : 0, [this, tries] {
            QPointer<QWidget> box = QApplication::activeModalWidget();
            if (!box) {
                if (tries < 100)
                    typeIntoBox(tries + 1);
                return;
            }
            while (box && box->isVisible() && m_keys.sendOne()) {
            }
            if (box && box->isVisible())
                QTest::keyClick(KeyStream::keyboard(), Qt::Key_Return);
            if (box && box->isVisible()) {
                ++unclosed;
                box->close();
            }
        });
    }

    forms::ScriptedPrompter& m_script;
    KeyStream& m_keys;
};

enum class Kind { NumberText, Date, Range, Length };

const char* nameOf(Kind k)
{
    switch (k) {
    case Kind::NumberText: return "a text in a number column";
    case Kind::Date: return "an impossible date";
    case Kind::Range: return "a number past its range";
    case Kind::Length: return "a text past its length";
    }
    return "";
}

// A column bound to a number field, or a cell the forms keep to numbers.
bool numberColumn(grid::Spread& g, long c, long r)
{
    if (g.isNumberCell(c, r))
        return true;
    grid::BoundSource* source = g.DataSource();
    if (!source)
        return false;
    g.setCol(c);
    const QString field = g.DataField();
    for (int f = 0; f < source->fieldCount(); ++f)
        if (field.isEmpty() ? f == c - 1 : source->fieldName(f) == field) {
            const int type = source->fieldType(f);
            return type == 2 || type == 3 || type == 4 || type == 5;
        }
    return false;
}

bool dateColumn(grid::Spread& g, long c)
{
    const QString head = g.cellText(c, 0);
    return head.contains(QStringLiteral("月日")) || head.contains(QStringLiteral("日付"));
}

// What a text cell takes: its own length, or what its field holds (a cell
// has no length of its own unless its form gives one).
int lengthOf(grid::Spread& g, long c, long r)
{
    return g.lengthLimit(c, r);
}

// The refused entries a cell of the spare row has, as typed.
std::vector<std::pair<Kind, QString>> refusedEntries(grid::Spread& g, long c, long r)
{
    std::vector<std::pair<Kind, QString>> out;
    g.setCol(c);
    g.setRow(r);
    const bool digitsOnly = g.TypeEditCharSet() == grid::CharSetNumeric;
    if (dateColumn(g, c)) {
        out.push_back({Kind::Date, QStringLiteral("2024/02/30")});
        out.push_back({Kind::Date, QStringLiteral("2024/13/45")});
    } else if (numberColumn(g, c, r) || digitsOnly) {
        out.push_back({Kind::NumberText, QStringLiteral("X")});
        if (!digitsOnly)
            out.push_back({Kind::Range, QStringLiteral("99999999")});
    } else if (const int len = lengthOf(g, c, r); len > 0) {
        out.push_back({Kind::Length, QString(len + 1, QLatin1Char('K'))});
    }
    return out;
}

// The next open cell after (c, r) along the row.
std::optional<long> nextInRow(grid::Spread& g, long c, long r)
{
    const auto next = formwalk::nextOpen(g, c, r, 1, 0);
    if (!next)
        return std::nullopt;
    return next->first;
}

// A cell that takes a small whole number as typed: open, a plain or number
// cell, not a date.
bool takesSmallNumber(grid::Spread& g, long c, long r)
{
    return formwalk::typable(g, c, r) && !dateColumn(g, c);
}

// The growing grids' number columns with an upper bound below 99999999, as
// each form states its columns' ranges ("sheet grid column caption"); every other
// number column of a growing grid takes a number of eight digits.
const std::set<std::string>& upperBounded()
{
    // Each is given a digit specification or a range by its form (four
    // whole digits and two decimals, 0 to 9999, ...), all below eight digits.
    static const std::set<std::string> columns = {
        "A060 sprBody 6 設計値 ①", "A060 sprBody 7 管理値 ②", "A060 sprBody 9 設計値 ③",
        // The lengths of items 1 and 2: four whole digits and two decimals;
        // the other items' values have no digits of their own.
        "A100 sprBody 7 設計", "A100 sprBody 8 実測", "A100 sprBody 10 設計", "A100 sprBody 11 実測",
        "A160 sprBody 5 打設量", "A160 sprBody 6 スランプ", "A160 sprBody 7 空気量",
        "A160 sprBody 8 塩化物総量",
        "A180 sprBody_0 9 気温１", "A180 sprBody_1 4 2.36㎜",
        "A200 sprBody 7 位置", "A200 sprBody 8 辺Ａ",
        "A210 sprBody_1 7 （ａ）",
        "A230 sprBody 1 杭番号", "A230 sprBody 2 設計", "A230 sprBody 3 実測",
        "A240 sprBody 2 設計", "A240 sprBody 3 実測", "A240 sprBody 5 設計", "A240 sprBody 6 実測",
        "A240 sprBody 11 設計", "A240 sprBody 12 実測", "A240 sprBody 14 設計", "A240 sprBody 15 実測",
        "A240 sprBody 17 設計",
        // The columns of the same digit specifications that the walk reaches
        // once a refusal told by its message is mended before typing on.
        "A060 sprBody 10 管理値 ④",
        "A070 sprEntyoBody 8 設計値", "A070 sprEntyoBody 9 管理値",
        "A160 sprBody 9 圧縮強度", "A160 sprBody 10 一週強度",
        "A180 sprBody_0 10 気温２", "A180 sprBody_0 11 気温３", "A180 sprBody_1 5 0.075㎜",
        "A180 sprBody_1 6 AS量",
        "A200 sprBody 9 辺Ｂ", "A200 sprBody 10 辺Ｃ",
        "A210 sprBody_0 9 幅員", "A210 sprBody_1 8 （ｂ）", "A210 sprBody_1 9 （ｃ）",
        "A230 sprBody 5 設計", "A230 sprBody 6 実測",
        "A240 sprBody 18 実測",
    };
    return columns;
}

struct Told
{
    bool tip = false;
    std::vector<std::string> messages;
};

struct Typed
{
    std::string where;
    QString grid;
    long row;
    long cols[3];
    QString shown[3];
};

} // namespace

TEST_F(Refusals, ARefusedEntryIsToldAndTheNextValuesLandWhereTheyAreTyped)
{
    Mod_Main::gEnterMode = 5;
    KeyStream keys;
    ShownMessages messages(prompter, keys);
    forms::PrompterScope shownScope(messages);
    int growing = 0;
    std::map<Kind, int> kinds;
    std::map<std::string, int> rowsOf; // the rows typed, by form
    std::map<std::string, int> rowsOfNode; // by the job tree's node
    std::vector<std::string> untyped;  // growing grids no row was typed into
    std::set<std::string> rangesMet;   // number columns typed past their range
    for (const std::string& key : chosen) {
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        std::vector<Typed> typed;
        for (grid::Spread* g : form->findChildren<grid::Spread*>()) {
            if (!g->isVisibleTo(form) || !g->isEnabled() || g->MaxRows() < 1 ||
                g->cellText(0, g->MaxRows()) != QStringLiteral("＊"))
                continue;
            ++growing;
            const std::size_t typedBefore = typed.size();
            const long spare0 = g->MaxRows();
            std::vector<long> cols;
            for (long c = 1; c <= g->MaxCols(); ++c)
                if (formwalk::typable(*g, c, spare0))
                    cols.push_back(c);
            for (long c : cols) {
                for (const auto& [kind, entry] : refusedEntries(*g, c, g->MaxRows())) {
                    const long r = g->MaxRows();
                    auto c1 = nextInRow(*g, c, r);
                    auto c2 = c1 ? nextInRow(*g, *c1, r) : std::nullopt;
                    // A column with no two cells after it that take a small
                    // number is typed all the same: its refusal is told and
                    // mended, only no values are typed on after it.
                    const bool followed = c1 && c2 && takesSmallNumber(*g, *c1, r) &&
                                          takesSmallNumber(*g, *c2, r);
                    if (!followed)
                        c1 = c2 = c;
                    const std::string where = key + " " + g->objectName().toStdString() + " (" +
                                              std::to_string(c) + "," + std::to_string(r) +
                                              ") " + g->cellText(c, 0).toStdString() + ": " +
                                              nameOf(kind) + " \"" + entry.toStdString() + "\"";
                    SCOPED_TRACE(where);
                    // The spare row's cell clicked as the user clicks it,
                    // through the window, and typed into where the keyboard
                    // then is.
                    const cellways::Start start = cellways::startAt(*g, c, r);
                    if (start == cellways::Start::KeptOff)
                        ADD_FAILURE() << where << ": the click leaves the cursor at (" << g->ActiveCol() << ","
                                      << g->ActiveRow() << ")"
                                      << (formwalk::focusIn(*g) ? "" : ", the keyboard off the grid");
                    if (start != cellways::Start::AtCell)
                        continue;
                    QToolTip::hideText();
                    const std::size_t asked = prompter.questions().size();
                    Told told;
                    // A date or a number past the bounds the program checks
                    // is told in its message box: the user reads it and
                    // closes it before typing on. Other refusals are told at
                    // the cell, and the values typed on without waiting
                    // land in their cells.
                    // A cell of digits (a number, a station) shows a text it
                    // cannot take as typed and refuses it whole by its
                    // message as Enter ends the edit.
                    const bool boxed = kind == Kind::Date || kind == Kind::Range;
                    keys.tip = false;
                    keys.watched = std::size_t(entry.size()) + 1;
                    keys.type(entry + QStringLiteral("\r"));
                    told.tip = keys.tip;
                    for (std::size_t i = asked; i < prompter.questions().size(); ++i)
                        told.messages.push_back(prompter.questions()[i].text);
                    const QString after = g->cellText(c, r);
                    // The box closed, the refused cell has the keys again:
                    // the value typed next mends it, and the values after
                    // it go on to the next cells.
                    const bool boxTold = !told.messages.empty();
                    if (!boxed && !boxTold && followed)
                        keys.type(QStringLiteral("5\r6\r"));
                    const QString mended =
                        kind == Kind::Date ? QStringLiteral("2024/02/28") : QStringLiteral("7");
                    if (boxed || boxTold)
                        keys.type((boxTold ? mended + QLatin1Char('\r') : QString()) +
                                  (followed ? QStringLiteral("5\r6\r") : QString()));
                    if (boxTold)
                        EXPECT_TRUE(kind == Kind::Date
                                        ? g->cellText(c, r).contains(QStringLiteral("02/28")) ||
                                              g->cellText(c, r).contains(QStringLiteral("2月28日"))
                                        : formwalk::shownNumber(g->cellText(c, r)) ==
                                              std::optional<double>(7))
                            << where << ": the mended value is not in the refused cell, which shows \""
                            << g->cellText(c, r).toStdString() << "\"";
                    // Whether the column has an upper bound is read from the
                    // written list of the forms' stated ranges, never from
                    // what the cell did: a column on it tells the refusal, a
                    // column off it takes the number as typed.
                    const bool toldOnce = told.tip || !told.messages.empty();
                    if (kind == Kind::Range) {
                        const std::string column = key.substr(0, 4) + " " +
                                                   g->objectName().toStdString() + " " +
                                                   std::to_string(c) + " " +
                                                   g->cellText(c, 0).simplified().toStdString();
                        rangesMet.insert(column);
                        if (upperBounded().count(column)) {
                            EXPECT_TRUE(toldOnce)
                                << where << ": a column with an upper bound took 99999999 without a word; "
                                << "the cell shows \"" << after.toStdString() << "\"";
                            EXPECT_NE(formwalk::shownNumber(after), std::optional<double>(99999999))
                                << where;
                        } else {
                            EXPECT_FALSE(toldOnce)
                                << where << " (" << column << "): refused, but the column is not on the "
                                << "list of upper-bounded columns";
                            EXPECT_EQ(formwalk::shownNumber(after), std::optional<double>(99999999))
                                << where << " (" << column << "): not taken as typed";
                        }
                    } else {
                        // What the user is told of the refused entry.
                        EXPECT_TRUE(toldOnce) << where << ": not told; the cell shows \""
                                              << after.toStdString() << "\"";
                    }
                    ++kinds[kind];
                    // Nothing refused is kept.
                    if (kind == Kind::NumberText)
                        EXPECT_FALSE(after.contains(QLatin1Char('X'))) << where;
                    if (kind == Kind::Date)
                        EXPECT_TRUE(after.trimmed().isEmpty())
                            << where << ": shows \"" << after.toStdString() << "\"";
                    if (kind == Kind::Length)
                        EXPECT_LE(after.size(), entry.size() - 1) << where;
                    if (followed) {
                        EXPECT_EQ(formwalk::shownNumber(g->cellText(*c1, r)), std::optional<double>(5))
                            << where << ": the next value shows \""
                            << g->cellText(*c1, r).toStdString() << "\" in (" << *c1 << "," << r
                            << ")";
                        EXPECT_EQ(formwalk::shownNumber(g->cellText(*c2, r)), std::optional<double>(6))
                            << where << ": the value after it shows \""
                            << g->cellText(*c2, r).toStdString() << "\" in (" << *c2 << "," << r
                            << ")";
                        EXPECT_GT(g->MaxRows(), r) << where << ": the spare row grew no row";
                    }
                    ++rowsOf[key.substr(0, 4)];
                    ++rowsOfNode[key];
                    typed.push_back({where, g->objectName(), r, {c, *c1, *c2},
                                     {g->cellText(c, r), g->cellText(*c1, r), g->cellText(*c2, r)}});
                    if (g->MaxRows() <= r)
                        break; // the grid no longer grows: the next row would be another's
                }
            }
            if (typed.size() == typedBefore)
                untyped.push_back(key + " " + g->objectName().toStdString());
        }
        if (typed.empty())
            continue;
        // What was shown is what is stored: the form opened again shows it.
        ASSERT_NE(open("A000"), nullptr);
        form = open(key);
        ASSERT_NE(form, nullptr) << key;
        for (const Typed& t : typed) {
            auto* g = form->findChild<grid::Spread*>(t.grid);
            ASSERT_NE(g, nullptr) << t.where;
            ASSERT_GE(g->MaxRows(), t.row) << t.where;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(g->cellText(t.cols[i], t.row), t.shown[i])
                    << t.where << ": cell (" << t.cols[i] << "," << t.row << ") opened again";
        }
    }
    std::cout << growing << " growing grids on " << rowsOf.size() << " forms, rows typed:";
    for (const auto& [f, n] : rowsOf)
        std::cout << " " << f << " " << n;
    std::cout << "; message boxes shown " << messages.shown;
    std::cout << "; entries:";
    for (const auto& [k, n] : kinds)
        std::cout << " " << nameOf(k) << " " << n << ";";
    std::cout << "\n";
    // Every growing grid found had refused entries typed into it.
    for (const std::string& grid : untyped)
        ADD_FAILURE() << grid << ": a growing grid with no refused entry typed";
    // Every form whose grid grows by a spare row.
    for (const char* sheet : {"A060", "A070", "A100", "A160", "A180", "A200", "A210", "A230", "A240"})
        EXPECT_TRUE(rowsOf.count(sheet)) << sheet << " has a growing grid";
    // The channel form serves the codes A070, A080, A270 and A280 in six
    // kinds, each a branch of the channel node of the job tree: every kind
    // is typed.
    int channelKinds = 0;
    for (const std::string& key : chosen)
        if (key.rfind("A070-", 0) == 0) {
            ++channelKinds;
            EXPECT_TRUE(rowsOfNode.count(key)) << key << ": a channel kind not typed";
        }
    EXPECT_EQ(channelKinds, 6) << "the channel kinds in the job";
    EXPECT_EQ(messages.unclosed, 0) << "a message box Enter did not close";
    for (Kind k : {Kind::NumberText, Kind::Date, Kind::Range, Kind::Length})
        EXPECT_GT(kinds[k], 0) << nameOf(k);
    // Every column of the list was typed past its bound: one the walk no
    // longer reaches is a failure, never a row passed by.
    for (const std::string& column : upperBounded())
        EXPECT_TRUE(rangesMet.count(column)) << column << ": listed, never typed";
}

// ------------------------------------------------------------------ mending

namespace {

// A place of a form the user types into, what it refuses and the value
// that mends it, as the user types them.
struct Place
{
    std::string where;
    QLineEdit* box = nullptr;
    grid::Spread* grid = nullptr;
    long col = 0, row = 0;
    QString refused, mended;
    bool keyRefused = false; // a key of the entry is refused, the others typed on
};

// What a place shows of its value.
QString shownAt(const Place& p)
{
    return cellways::shownValue(p.box, p.grid, p.col, p.row);
}

// The value a place shows for `typed`, compared as the user reads it: the
// same number (behind a cell's "No." or "1/"), the same date, or the same text.
bool shows(const Place& p, const QString& typed)
{
    const QString now = shownAt(p);
    if (const auto a = formwalk::shownNumber(now), b = formwalk::shownNumber(typed);
        a && b && std::fabs(*a - *b) < 1e-9 && !typed.contains(QLatin1Char('/')))
        return true;
    const auto dateOf = [](const QString& t) {
        QString d = t;
        d.remove(QLatin1Char('/'));
        return d.trimmed();
    };
    // A time box holds its time as hh:mm:ss.
    if (typed.size() == 4 && now.startsWith(typed.left(2) + QLatin1Char(':') + typed.right(2)))
        return true;
    // A document's date box shows the date in era form.
    if (typed.size() == 8 && now.contains(QStringLiteral("%1月%2日").arg(typed.mid(4, 2), typed.right(2))))
        return true;
    if (typed.size() == 8 && dateOf(now).endsWith(typed.right(4)) &&
        vb::IsDate(vb::Variant(now.toStdString())))
        return vb::Format(vb::Variant(vb::CDate(vb::Variant(now.toStdString()))), "yyyymmdd") ==
               typed.toStdString();
    return now == typed;
}

bool editable(QWidget& form, QLineEdit& box)
{
    QWidget& keys = formwalk::keysOf(box);
    for (QWidget* w = keys.parentWidget(); w && w != &form; w = w->parentWidget())
        if (qobject_cast<grid::Spread*>(w))
            return false;
    return keys.isVisibleTo(&form) && keys.isEnabled() && !box.isReadOnly() &&
           keys.focusPolicy() != Qt::NoFocus;
}

// Every box that refuses a value (a number past its range, a date that is
// no day, a time past 23:59) and the first open cell of every grid column
// that does (a number past its digits, a date, digits alone), each with
// one refused entry and its mended value.
std::vector<Place> placesOf(const std::string& key, QWidget& form)
{
    std::vector<Place> out;
    for (QLineEdit* b : form.findChildren<QLineEdit*>()) {
        if (!editable(form, *b))
            continue;
        Place p;
        p.where = key + " " + (b->objectName().isEmpty() ? formwalk::keysOf(*b).objectName()
                                                          : b->objectName())
                                  .toStdString();
        p.box = b;
        if (auto* n = qobject_cast<input::NumberBox*>(b)) {
            const int d = std::max(0, forms::patternDecimals(n->InputFormat()));
            if (std::fabs(n->MaxValue()) >= 1e12)
                continue;
            p.refused = entry::numberText(n->MaxValue() + std::pow(10.0, -d) * 10, d);
            p.mended = n->MinValue() <= 7 && 7 <= n->MaxValue()
                           ? QStringLiteral("7")
                           : entry::numberText(n->MinValue(), d);
        } else if (qobject_cast<input::DateBox*>(b)) {
            p.refused = QStringLiteral("20260230");
            p.mended = QStringLiteral("20260228");
        } else if (qobject_cast<input::TimeBox*>(b)) {
            p.refused = QStringLiteral("2570");
            p.mended = QStringLiteral("1400");
        } else if (auto* d = qobject_cast<contract::DocumentFormFrame*>(&form); d && d->takesDate(*b)) {
            p.refused = QStringLiteral("2026/02/30");
            p.mended = QStringLiteral("20260228");
        } else {
            continue;
        }
        out.push_back(p);
    }
    for (const cellways::GridCell& cell : cellways::firstCellOfEachColumn(form, formwalk::typable)) {
        grid::Spread* g = cell.grid;
        const long col = cell.col, row = cell.row;
        Place p;
        p.where = cellways::placeOf(key, *g, col, row);
        p.grid = g;
        p.col = col;
        p.row = row;
        const entry::Rule rule = g->entryRule(col, row);
        g->setCol(col);
        g->setRow(row);
        if (rule.kind == entry::Kind::Date) {
            p.refused = QStringLiteral("2026/02/30");
            p.mended = QStringLiteral("20260228");
        } else if (rule.kind == entry::Kind::Number && std::fabs(rule.max) < 1e12) {
            const int d = std::max(0, rule.shownDecimals);
            // Past the integer digits, with a decimal the cell shows.
            p.refused = entry::numberText(std::floor(rule.max) * 10 + 9 + (d ? 0.5 : 0), d ? 1 : 0);
            p.mended = rule.min <= 7 && 7 <= rule.max ? QStringLiteral("7") : entry::numberText(rule.min, d);
        } else if (rule.kind != entry::Kind::Text || rule.listOnly || !rule.list.isEmpty()) {
            continue;
        }
        // Otherwise what the cell takes while it is typed in is read as it is
        // opened (a slope's "1/" cell takes digits alone then): digits alone
        // refuse a point.
        out.push_back(p);
    }
    return out;
}

// A click where the window shows `w` at `at`, brought to whatever is
// under the pointer there.
bool clickThroughWindow(QWidget& w, QPoint at)
{
    return cellways::clickAt(w, QRect(at, QSize(1, 1)));
}

// The place clicked as the user clicks it; false where the pointer cannot
// reach it.
bool enterPlace(const Place& p)
{
    if (p.grid)
        return cellways::clickCell(*p.grid, p.col, p.row);
    if (!cellways::clickAt(*p.box))
        return false;
    // A box the click leaves with the caret in it is typed over whole, as
    // Tab would leave it.
    if (QApplication::focusWidget() == p.box)
        p.box->selectAll();
    return true;
}

void keyAt(Qt::Key key)
{
    if (QWidget* w = QApplication::focusWidget())
        QTest::keyClick(w, key);
    QApplication::processEvents();
}

// Where the keys go now: a box, or a grid's cell.
struct KeysAt
{
    QPointer<QWidget> widget;
    grid::Spread* grid = nullptr;
    long col = 0, row = 0;
    bool editing = false;
};

KeysAt keysNow()
{
    KeysAt k;
    k.widget = QApplication::focusWidget();
    for (QWidget* w = k.widget; w; w = w->parentWidget())
        if (auto* g = qobject_cast<grid::Spread*>(w)) {
            k.grid = g;
            k.col = g->ActiveCol();
            k.row = g->ActiveRow();
            k.editing = g->EditMode();
            break;
        }
    return k;
}

std::string describe(const KeysAt& k)
{
    if (k.grid)
        return k.grid->objectName().toStdString() + " (" + std::to_string(k.col) + "," +
               std::to_string(k.row) + ")" + (k.editing ? " in edit" : "");
    if (!k.widget)
        return "nothing";
    return k.widget->objectName().isEmpty() ? k.widget->metaObject()->className()
                                            : k.widget->objectName().toStdString();
}

bool samePlace(const KeysAt& k, const Place& p)
{
    if (p.grid)
        return k.grid == p.grid && k.col == p.col && k.row == p.row;
    return k.widget == &formwalk::keysOf(*p.box) || k.widget == p.box;
}

// What every open cell and box the user types into shows: what a value
// typed must leave as it was, wherever else it lands.
std::map<QString, QString> typedPlaces(QWidget& form)
{
    std::map<QString, QString> out;
    for (grid::Spread* g : form.findChildren<grid::Spread*>()) {
        if (!g->isVisibleTo(&form))
            continue;
        for (long r = 1; r <= g->MaxRows(); ++r)
            for (long c = 1; c <= g->MaxCols(); ++c)
                if (formwalk::typable(*g, c, r))
                    out[g->objectName() + QStringLiteral("(%1,%2)").arg(c).arg(r)] = g->cellText(c, r);
    }
    for (QLineEdit* b : form.findChildren<QLineEdit*>())
        if (editable(form, *b) && !b->objectName().isEmpty())
            out[b->objectName()] = cellways::shownValue(b, nullptr, 0, 0);
    return out;
}

QString keyOf(const Place& p)
{
    return p.grid ? p.grid->objectName() + QStringLiteral("(%1,%2)").arg(p.col).arg(p.row)
                  : p.box->objectName();
}

QString keyOf(const KeysAt& k)
{
    if (k.grid)
        return k.grid->objectName() + QStringLiteral("(%1,%2)").arg(k.col).arg(k.row);
    if (!k.widget)
        return {};
    if (auto* combo = qobject_cast<QComboBox*>(k.widget.data()); combo && combo->lineEdit())
        return combo->lineEdit()->objectName();
    return k.widget->objectName();
}

// The place the keys are at, as a place a value is typed into.
Place placeAt(const KeysAt& k)
{
    Place q;
    q.where = describe(k);
    if (k.grid) {
        q.grid = k.grid;
        q.col = k.col;
        q.row = k.row;
    } else if (auto* line = qobject_cast<QLineEdit*>(k.widget.data())) {
        q.box = line;
    } else if (auto* combo = qobject_cast<QComboBox*>(k.widget.data())) {
        q.box = combo->lineEdit();
    }
    return q;
}

// A value a place takes as typed, of its own kind: a day for a date, a time
// for a time box, a number of its range, else 8.
QString valueFor(const Place& q)
{
    if (q.grid) {
        const entry::Rule rule = q.grid->entryRule(q.col, q.row);
        if (rule.kind == entry::Kind::Date)
            return QStringLiteral("20260228");
        if (rule.kind == entry::Kind::Number && !(rule.min <= 8 && 8 <= rule.max))
            return entry::numberText(rule.min, std::max(0, rule.shownDecimals));
        return QStringLiteral("8");
    }
    if (auto* n = qobject_cast<input::NumberBox*>(q.box); n && !(n->MinValue() <= 8 && 8 <= n->MaxValue()))
        return entry::numberText(n->MinValue(), std::max(0, forms::patternDecimals(n->InputFormat())));
    auto* document = q.box ? qobject_cast<contract::DocumentFormFrame*>(cellways::formHolding(*q.box)) : nullptr;
    if (qobject_cast<input::DateBox*>(q.box) || (document && document->takesDate(*q.box)))
        return QStringLiteral("20260228");
    if (qobject_cast<input::TimeBox*>(q.box))
        return QStringLiteral("1400");
    return QStringLiteral("8");
}

// The line a place is typed in: a box's own, a cell's editor (or its
// list's line) while the cell is in edit.
QLineEdit* lineOf(const Place& p)
{
    if (!p.grid)
        return p.box;
    QWidget* editor = p.grid->editorWidget();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line;
    auto* combo = qobject_cast<QComboBox*>(editor);
    return combo ? combo->lineEdit() : nullptr;
}

// The kind of a place, as the table counts what it met.
std::string kindOf(const Place& p)
{
    if (p.grid) {
        const entry::Rule rule = p.grid->entryRule(p.col, p.row);
        return rule.kind == entry::Kind::Date     ? "date cell"
               : rule.kind == entry::Kind::Number ? "number cell"
                                                  : "digits cell";
    }
    if (qobject_cast<input::NumberBox*>(p.box))
        return "number box";
    if (qobject_cast<input::DateBox*>(p.box))
        return "date box";
    if (qobject_cast<input::TimeBox*>(p.box))
        return "time box";
    return "document date box";
}

// The places the mending table passes over, and why it may.
const std::vector<cellways::PassedOver> kMendPassedOver = {
    {"A320 sprBody (4,1) 取付管No: \"5.1\" then \"7\"",
     "Enter goes on from the lateral's number to its ＋/－ list, which takes its two signs only"},
};

} // namespace

// Every box and cell kind of every form and document that refuses an entry:
// the refused entry typed and ended with Enter, what tells it closed with
// Enter, the mended value typed and ended with Enter, as a user mends a
// value read from a field book. A refusal told by a message box gives the
// keys back to the refused place, in edit with its value selected, so the
// mended value lands there; one told at the place (a tip) lets the typing
// go on where Enter sent it, the refused place keeping its value. Every
// refusal is told, the mended value lands in the one place that had the
// keys, nothing else changes, and the data file holds it: the form opened
// again shows it.
TEST_F(Refusals, EveryRefusedPlaceTakesTheMendedValueTypedNext)
{
    Mod_Main::gEnterMode = 5;
    KeyStream keys;
    ShownMessages messages(prompter, keys);
    forms::PrompterScope shownScope(messages);
    typingtest::TipWatch tips;
    cellways::PassedOverList passed("Every refused place takes the mended value", kMendPassedOver);
    int places = 0, boxed = 0, tipped = 0;
    std::map<std::string, int> offeredWhole; // the refused places told by a message, by kind
    std::vector<std::string> faults;
    eachForm(
        [&](const std::string& key, QWidget& shown) {
            QWidget* form = &shown;
            struct Landed
            {
                std::string where;
                QString place, mended;
            };
            std::vector<Landed> landed;
            for (Place p : placesOf(key, *form)) {
                SCOPED_TRACE(p.where);
                if (!enterPlace(p))
                    continue; // the pointer cannot reach it: a failure told
                if (!samePlace(keysNow(), p)) {
                    passed.note(p.where, "the click leaves the keys at " + describe(keysNow()));
                    continue;
                }
                if (p.refused.isEmpty()) {
                    keyAt(Qt::Key_F2);
                    p.grid->setCol(p.col);
                    p.grid->setRow(p.row);
                    const bool digits =
                        p.grid->EditMode() && p.grid->TypeEditCharSet() == grid::CharSetNumeric;
                    keyAt(Qt::Key_Escape);
                    if (!digits)
                        continue;
                    p.refused = QStringLiteral("5.1");
                    p.mended = QStringLiteral("7");
                    p.keyRefused = true;
                }
                const std::string where = p.where + ": \"" + p.refused.toStdString() +
                                          "\" then \"" + p.mended.toStdString() + "\"";
                const auto fault = [&](const std::string& what) {
                    faults.push_back(where + ": " + what);
                };
                ++places;
                const QString before = shownAt(p);
                const auto shownBefore = typedPlaces(*form);
                const std::size_t asked = prompter.questions().size();
                QToolTip::hideText();
                tips.seen.clear();
                keys.type(p.refused);
                // A cell of digits shows the point as typed, says nothing at
                // the key and refuses the text whole by its message as Enter
                // ends the edit.
                if (p.keyRefused) {
                    auto* editor = p.grid->EditMode() ? qobject_cast<QLineEdit*>(p.grid->editorWidget()) : nullptr;
                    if (!editor || editor->text() != p.refused)
                        fault("the point is not shown as typed: the cell shows \"" +
                              (editor ? editor->text() : shownAt(p)).toStdString() + "\"");
                }
                // A box shows the text typed as its mask makes it.
                const QString typedShown = p.grid ? QString() : p.box->text();
                keys.type(QStringLiteral("\r"));
                tips.poll();
                const bool toldByBox = prompter.questions().size() > asked;
                if (p.keyRefused && !toldByBox)
                    fault("a point in a cell of digits is not refused by its message");
                const bool toldAtPlace = !tips.seen.isEmpty();
                boxed += toldByBox;
                tipped += toldAtPlace && !toldByBox;
                if (!toldByBox && !toldAtPlace) {
                    if (shows(p, p.refused)) {
                        passed.note(where, "the place takes the entry");
                        continue;
                    }
                    fault("refused without a word; it shows \"" + shownAt(p).toStdString() + "\"");
                }
                if (!p.keyRefused && shownAt(p) != before)
                    fault("refused, yet it shows \"" + shownAt(p).toStdString() + "\" (it had \"" +
                          before.toStdString() + "\")");
                const KeysAt after = keysNow();
                if (toldByBox) {
                    if (!samePlace(after, p))
                        fault("told by a message box, yet the keys went on to " + describe(after));
                    else if (p.grid && !after.editing)
                        fault("told by a message box, yet the cell is not in edit");
                    else if (QLineEdit* line = lineOf(p)) {
                        // Its text offered whole, so the mended value typed
                        // next replaces it: never gone, never the caret in
                        // or after it. An input box shows the text it
                        // refused, a cell the text it had.
                        ++offeredWhole[kindOf(p)];
                        if (qobject_cast<input::EditBox*>(p.box) && line->text() != typedShown)
                            fault("told by a message box, yet it shows 「" + line->text().toStdString() +
                                  "」, not the refused 「" + typedShown.toStdString() + "」");
                        else if (line->text().isEmpty() && !before.isEmpty())
                            fault("told by a message box, yet its text is gone (it showed \"" +
                                  before.toStdString() + "\")");
                        // A box with a mask (a date) shows its blanks and selects them too.
                        else if (!line->text().isEmpty() && line->selectedText() != line->displayText())
                            fault("told by a message box, yet its text 「" + line->displayText().toStdString() +
                                  "」 is not offered whole: 「" + line->selectedText().toStdString() +
                                  "」 selected, the caret at " + std::to_string(line->cursorPosition()));
                    }
                }
                const QString target = keyOf(after);
                // The value typed next goes where the keys are: the refused
                // place mended, or the place Enter went on to, given a value
                // of its own kind.
                const Place next = placeAt(after);
                const QString value = samePlace(after, p) ? p.mended : valueFor(next);
                keys.type(value + QLatin1Char('\r'));
                const bool listOnly = next.grid && cellways::fixedList(*next.grid, next.col, next.row);
                if (listOnly)
                    passed.note(where, "Enter went on to " + describe(after) +
                                           ", a list of its entries only, which takes no typed value");
                else if (target.isEmpty() || (!next.grid && !next.box)) {
                    fault("the value typed next had no place to go: the keys are at " + describe(after));
                } else if (!shows(next, value)) {
                    fault(std::string(samePlace(after, p) ? "the mended value is not in the refused place"
                                                          : "the value typed next is not in " + describe(after)) +
                          ": it shows \"" + shownAt(next).toStdString() + "\", not \"" +
                          value.toStdString() + "\"");
                } else {
                    landed.push_back({where, target, shownAt(next)});
                }
                // Nothing else took the keys: every other cell of the grid and
                // every text box shows what it showed (the place that had them
                // aside). Number boxes and other grids may show what the form
                // works out of the value.
                const auto shownNow = typedPlaces(*form);
                for (const auto& [k, v] : shownNow) {
                    if (k == target || k == keyOf(p))
                        continue;
                    const bool sameGrid =
                        p.grid && k.startsWith(p.grid->objectName() + QLatin1Char('('));
                    auto* box = form->findChild<QLineEdit*>(k);
                    if (!sameGrid && (!box || qobject_cast<input::NumberBox*>(box) ||
                                      k.contains(QLatin1Char('('))))
                        continue;
                    const auto it = shownBefore.find(k);
                    if (it != shownBefore.end() && it->second != v)
                        fault(k.toStdString() + " changed from \"" + it->second.toStdString() +
                              "\" to \"" + v.toStdString() + "\"");
                }
            }
            if (landed.empty())
                return;
            // The data file holds what was shown: the form opened again shows it.
            const auto shownLast = typedPlaces(*form);
            ASSERT_NE(open("A000"), nullptr);
            form = open(key);
            ASSERT_NE(form, nullptr) << key;
            const auto shownAgain = typedPlaces(*form);
            for (const Landed& l : landed) {
                const auto last = shownLast.find(l.place);
                const auto it = shownAgain.find(l.place);
                const QString was = last == shownLast.end() ? l.mended : last->second;
                if (it == shownAgain.end() || it->second != was)
                    faults.push_back(
                        l.where + ": opened again, " + l.place.toStdString() + " shows \"" +
                        (it == shownAgain.end() ? std::string() : it->second.toStdString()) +
                        "\", not \"" + was.toStdString() + "\"");
            }
        },
        "VELKAN_MEND_ONLY");
    std::cout << places << " places typed; told by a message box " << boxed << ", at the place "
              << tipped << "; offered whole after the message:";
    for (const auto& [kind, n] : offeredWhole)
        std::cout << " " << kind << " " << n << ";";
    std::cout << "\n";
    passed.check();
    for (const std::string& f : faults)
        ADD_FAILURE() << f;
    // Every refusal of this walk is told by its message now: a point in a
    // cell of digits is shown as typed and refused whole as Enter ends the
    // edit, no longer told beside the cell at the key.
    EXPECT_GT(boxed, 0);
    // Every kind of place a message refuses was met, where the whole sheet set is typed.
    if (!qEnvironmentVariableIsSet("VELKAN_MEND_ONLY"))
        for (const char* kind : {"number box", "date box", "document date box", "number cell", "date cell"})
            EXPECT_GT(offeredWhole[kind], 0) << kind;
}

namespace {

// The script's answers, with the node the job tree highlights as each
// message is shown.
class TreeAtMessage : public forms::Prompter
{
public:
    TreeAtMessage(forms::ScriptedPrompter& script, shell::TreeView& tree)
        : m_script(script), m_tree(tree)
    {
    }
    int message(const forms::MessageRequest& r) override
    {
        auto* node = static_cast<shell::TreeNode*>(m_tree.currentItem());
        highlighted.push_back(node ? node->Key() : std::string());
        return m_script.message(r);
    }
    std::optional<std::string> input(const forms::InputRequest& r) override { return m_script.input(r); }
    std::optional<std::string> file(const forms::FileRequest& r) override { return m_script.file(r); }
    std::optional<std::string> folder(const forms::FolderRequest& r) override
    {
        return m_script.folder(r);
    }
    std::optional<long> color(const forms::ColorRequest& r) override { return m_script.color(r); }
    std::optional<forms::FontChoice> font(const forms::FontRequest& r) override
    {
        return m_script.font(r);
    }
    std::vector<std::string> highlighted;

private:
    forms::ScriptedPrompter& m_script;
    shell::TreeView& m_tree;
};

} // namespace

// A document that keeps the user (a date its check refuses as the sheet is
// left) keeps its node highlighted: the tree never says another sheet
// while this one is shown, neither while the message is up nor after.
TEST_F(Refusals, ADocumentThatKeepsTheUserKeepsItsNodeHighlighted)
{
    std::string document, other;
    for (const std::string& key : chosen) {
        if (key.rfind("B100", 0) == 0)
            document = key;
        if (key.rfind("B110", 0) == 0)
            other = key;
    }
    ASSERT_FALSE(document.empty());
    ASSERT_FALSE(other.empty());
    QWidget* form = open(document);
    ASSERT_NE(form, nullptr);
    auto* date = form->findChild<QLineEdit*>(QStringLiteral("txtJissibi"));
    ASSERT_NE(date, nullptr);
    cellways::scrollIntoSight(*form, *date);
    clickThroughWindow(*date, date->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), date);
    date->selectAll();
    cellways::typeAtFocus(QStringLiteral("2026/02/30"));
    shell::TreeView& tree = *window->reportTree();
    TreeAtMessage watch(prompter, tree);
    forms::PrompterScope scope(watch);
    shell::TreeNode* node = tree.node(other);
    ASSERT_NE(node, nullptr);
    tree.scrollToItem(node);
    QApplication::processEvents();
    clickThroughWindow(*tree.viewport(), tree.visualItemRect(node).center());
    QApplication::processEvents();
    ASSERT_FALSE(watch.highlighted.empty()) << "the refused date was not told";
    for (const std::string& at : watch.highlighted)
        EXPECT_EQ(at, document) << "the tree highlights another sheet while the message is up";
    EXPECT_EQ(programtest::shownForm(*window), form) << "the document was left";
    auto* now = static_cast<shell::TreeNode*>(tree.currentItem());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->Key(), document) << "the tree highlights another sheet than the one shown";
    EXPECT_TRUE(now->isSelected());
}

// ------------------------------------------------ leaving a document's date

namespace {

// A way the user leaves a place still being typed in.
enum class Leaving
{
    Tab,
    ShiftTab,
    Enter,
    Up,
    Down,
    ClickSameGrid,
    ClickOtherGrid,
    ClickBox,
    TreeNode,
    CloseBox,
    MenuWindow,
    FileExit
};

const char* nameOf(Leaving w)
{
    switch (w) {
    case Leaving::Tab: return "Tab";
    case Leaving::ShiftTab: return "Shift+Tab";
    case Leaving::Enter: return "Enter";
    case Leaving::Up: return "Up";
    case Leaving::Down: return "Down";
    case Leaving::ClickSameGrid: return "a click on another cell of its grid";
    case Leaving::ClickOtherGrid: return "a click on a cell of another grid";
    case Leaving::ClickBox: return "a click on another box";
    case Leaving::TreeNode: return "a click on another tree node";
    case Leaving::CloseBox: return "the window's close box";
    case Leaving::MenuWindow: return "ツール > ｵﾌﾟｼｮﾝ設定, 請負会社情報 or 下請会社情報";
    case Leaving::FileExit: return "ファイル > 終了";
    }
    return "";
}

// Whether the place takes the whole number `n`.
bool takes(const Place& p, int n)
{
    if (p.grid) {
        const entry::Rule rule = p.grid->entryRule(p.col, p.row);
        return rule.kind == entry::Kind::Number && rule.min <= n && n <= rule.max;
    }
    const auto* b = qobject_cast<input::NumberBox*>(p.box);
    return b && b->MinValue() <= n && n <= b->MaxValue();
}

// The ways that leave a place of its kind: the arrows and the grid's own
// cells leave a cell only.
bool leaves(Leaving w, const Place& p)
{
    return p.grid || (w != Leaving::Up && w != Leaving::Down && w != Leaving::ClickSameGrid);
}

// An item of a menu of the main window's menu bar, opened and clicked by
// the pointer as the user does.
void menuItemByPointer(frmMain& window, const char* menu, const char* item)
{
    QMenuBar* bar = window.menuBar();
    QAction* top = window.findChild<QAction*>(QString::fromLatin1(menu));
    if (!top) {
        // The menu's own object names its action.
        if (auto* m = window.findChild<QMenu*>(QString::fromLatin1(menu)))
            top = m->menuAction();
    }
    ASSERT_NE(top, nullptr) << menu;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QApplication::processEvents();
    cellways::clickShownItem(window, item);
}

// Another typable cell of the place's grid, in view of the user: the next
// row's (or the row before's) cell of its column, else another column's.
std::optional<std::pair<long, long>> otherCell(const Place& p)
{
    if (!p.grid)
        return std::nullopt;
    grid::Spread& g = *p.grid;
    for (const auto& [dc, dr] : std::vector<std::pair<long, long>>{{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {2, 0}, {1, 1}})
        if (formwalk::typable(g, p.col + dc, p.row + dr))
            return std::make_pair(p.col + dc, p.row + dr);
    return std::nullopt;
}

// A typable cell of a grid of the form other than the place's.
std::optional<cellways::GridCell> otherGridCell(QWidget& form, const Place& p)
{
    for (const cellways::GridCell& cell : cellways::firstCellOfEachColumn(form, formwalk::typable))
        if (cell.grid != p.grid)
            return cell;
    return std::nullopt;
}

// The questions of more than one button (the leaving question of a close)
// answered No, so that the program stays whatever the sheet did; the
// program's messages shown for real and closed with Enter.
class StayingMessages : public ShownMessages
{
public:
    using ShownMessages::ShownMessages;
    int message(const forms::MessageRequest& r) override
    {
        if ((r.style & 7) != forms::vbOKOnly) {
            ++questions;
            return (r.style & 7) == forms::vbOKCancel ? forms::vbCancel : forms::vbNo;
        }
        return ShownMessages::message(r);
    }
    int questions = 0;
};

// A date place of a document found again on the document opened anew: a box
// by its name, a grid cell by its grid's name and its cell.
struct DatePlace
{
    std::string where;
    QString box;  // the box's name, or empty for a cell
    QString grid; // the grid's name
    long col = 0, row = 0;
};

std::vector<DatePlace> datePlacesOf(const std::string& key, QWidget& form)
{
    std::vector<DatePlace> out;
    auto* document = qobject_cast<contract::DocumentFormFrame*>(&form);
    if (!document)
        return out;
    for (QLineEdit* b : form.findChildren<QLineEdit*>())
        if (editable(form, *b) && document->takesDate(*b) && !b->objectName().isEmpty())
            out.push_back({key + " " + b->objectName().toStdString(), b->objectName(), {}, 0, 0});
    for (const cellways::GridCell& cell : cellways::firstCellOfEachColumn(form, formwalk::typable))
        if (cell.grid->entryRule(cell.col, cell.row).kind == entry::Kind::Date)
            out.push_back({cellways::placeOf(key, *cell.grid, cell.col, cell.row), {}, cell.name,
                           cell.col, cell.row});
    return out;
}

std::optional<Place> placeOn(QWidget& form, const DatePlace& d)
{
    Place p;
    p.where = d.where;
    if (!d.box.isEmpty()) {
        p.box = form.findChild<QLineEdit*>(d.box);
    } else {
        p.grid = form.findChild<grid::Spread*>(d.grid);
        p.col = d.col;
        p.row = d.row;
    }
    if (!p.box && !p.grid)
        return std::nullopt;
    return p;
}

// Another box of the form a click can reach: the first editable one, in
// view, that is not the place.
QWidget* otherBox(QWidget& form, const Place& p)
{
    for (QLineEdit* b : form.findChildren<QLineEdit*>())
        if (b != p.box && editable(form, *b) && !b->isReadOnly() && !qobject_cast<input::DateBox*>(b))
            return &formwalk::keysOf(*b);
    // A form of one grid and a remarks box of several lines (B130).
    for (QPlainTextEdit* b : form.findChildren<QPlainTextEdit*>())
        if (b->isVisibleTo(&form) && b->isEnabled() && !b->isReadOnly())
            return b;
    return nullptr;
}

std::string query(const std::filesystem::path& file, const std::string& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {QStringLiteral("-readonly"), QString::fromStdString(file.string()), QString::fromStdString(sql)});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().trimmed().toStdString();
}

} // namespace

// The measurement sheets where the user's values went over: a click into
// another cell of the grid being typed in moved the keys there.
const char* const kLeavingSheets[] = {"A050", "A090", "A120", "A130", "A140",
                                      "A160", "A180", "A360"};

// Every refused place of the sheets above (one of each kind per grid, every
// box) and every date box and date cell of every document, left while an
// entry it refuses is typed in it, by every way of leaving a place of its
// kind (Tab, Shift+Tab, Enter, Up, Down, a click on another cell of its
// grid, on a cell of another grid, on another box, on another node of the
// job tree, the window's close box, ツール > ｵﾌﾟｼｮﾝ設定, 請負会社情報 and
// 下請会社情報, and ファイル > 終了 by
// the pointer): the refusal is told by its message as it is left, the form
// stays shown with its node highlighted, no window opens and the program
// goes on, the keys are back in the refused place with its text offered
// whole (a cell in edit), the mended value typed next lands there and
// nowhere else (the cell clicked keeps its value), and the data file holds
// it once the form is left. A click on another cell of the same grid, or a
// menu command, moved the keys on or opened a window over the refusal, and
// the mended value went into the cell clicked or the window.
TEST_F(Refusals, EveryRefusedPlaceLeftByEveryWayTakesTheMendedValueTypedNext)
{
    Mod_Main::gEnterMode = 5;
    KeyStream keys;
    StayingMessages messages(prompter, keys);
    forms::PrompterScope shownScope(messages);
    // A window a command opens is noted and closed once it has the keys,
    // as the user sees it.
    QStringList opened;
    shell::ModalDriverScope driver([&opened](QDialog& d) {
        opened << d.objectName();
        d.activateWindow();
        QTest::qWaitForWindowActive(&d, 1000);
        d.reject();
    });
    const std::filesystem::path dataFile = prog / "DATA" / "出来ﾃﾞｰﾀ6.mdb";
    const std::vector<Leaving> ways = {Leaving::Tab,           Leaving::ShiftTab,       Leaving::Enter,
                                       Leaving::Up,            Leaving::Down,           Leaving::ClickSameGrid,
                                       Leaving::ClickOtherGrid, Leaving::ClickBox,      Leaving::TreeNode,
                                       Leaving::CloseBox,      Leaving::MenuWindow,     Leaving::FileExit};
    // Dates that do not exist, in the forms the issue of users gave.
    const QStringList refusedDates = {QStringLiteral("2026/02/30"), QStringLiteral("2026/13/01"),
                                      QStringLiteral("120.5")};
    std::vector<std::string> faults;
    std::set<std::string> documents, sheets;
    std::set<Leaving> waysMet;
    int rows = 0, month = 0, tipped = 0;
    for (const std::string& key : chosen) {
        const bool document = key.rfind("B", 0) == 0;
        const bool named = std::any_of(std::begin(kLeavingSheets), std::end(kLeavingSheets),
                                       [&key](const char* k) { return key.rfind(k, 0) == 0; });
        if ((!document && !named) || !formwalk::wantedSheet("VELKAN_LEAVING_ONLY", key))
            continue;
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        const std::string sysId =
            query(dataFile, "SELECT 管理番号 FROM Tレポートツリー WHERE 工事番号 = " +
                                std::to_string(Mod_Main::gConRecNo) + " AND TREE_KEY = '" + key + "'");
        ASSERT_FALSE(sysId.empty()) << key;
        // The places, found again by name on the form opened anew.
        std::vector<DatePlace> places = datePlacesOf(key, *form);
        std::map<std::string, std::pair<QString, QString>> entries; // refused, mended
        if (!document) {
            std::set<std::string> kinds;
            for (const Place& p : placesOf(key, *form)) {
                if (p.refused.isEmpty())
                    continue;
                const std::string kind =
                    p.grid ? p.grid->objectName().toStdString() + " " +
                                 std::to_string(int(p.grid->entryRule(p.col, p.row).kind))
                           : p.box->objectName().toStdString();
                if (!kinds.insert(kind).second)
                    continue;
                places.push_back({p.where, p.box ? p.box->objectName() : QString(),
                                  p.grid ? p.grid->objectName() : QString(), p.col, p.row});
                entries[p.where] = {p.refused, p.mended};
            }
        }
        for (const DatePlace& d : places) {
            month = month % 12 + 1;
            for (std::size_t w = 0; w < ways.size(); ++w) {
                const Leaving way = ways[w];
                form = open(key);
                ASSERT_NE(form, nullptr) << key;
                const std::optional<Place> found = placeOn(*form, d);
                if (!found) {
                    // Another sheet still keeps the user with a refusal of its own.
                    faults.push_back(d.where + " left by " + nameOf(way) +
                                     ": its form is not shown when its node is clicked");
                    break;
                }
                Place p = *found;
                if (!leaves(way, p))
                    continue;
                const auto entry = entries.find(d.where);
                const bool dated = entry == entries.end();
                const QString refused = dated ? refusedDates[w % refusedDates.size()] : entry->second.first;
                const int day = int(w) + 1;
                // A mended number of its own for each way, so that each
                // lands anew.
                QString mended =
                    dated ? QStringLiteral("2025/%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'))
                          : entry->second.second;
                if (!dated && mended == QLatin1String("7") && takes(p, 7 - int(w % 6)))
                    mended = QString::number(7 - int(w % 6));
                // Stored as a date, or as the text of one (B090's head).
                const std::string stored = QStringLiteral("2025-%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')).toStdString();
                const std::string storedText = mended.toStdString();
                const std::string where = d.where + " left by " + nameOf(way) + ": \"" +
                                          refused.toStdString() + "\" then \"" + mended.toStdString() + "\"";
                const auto fault = [&](const std::string& what) { faults.push_back(where + ": " + what); };
                enterPlace(p);
                if (!samePlace(keysNow(), p)) {
                    fault("no click reaches it");
                    continue;
                }
                QWidget* other = otherBox(*form, p);
                const auto cell = otherCell(p);
                const auto otherGrid = otherGridCell(*form, p);
                if ((way == Leaving::ClickBox && !other) || (way == Leaving::ClickSameGrid && !cell) ||
                    (way == Leaving::ClickOtherGrid && !otherGrid))
                    continue; // nothing of that kind on the form to click
                if (other && way == Leaving::ClickBox)
                    cellways::scrollIntoSight(*form, *other);
                if (p.grid)
                    p.grid->view()->scrollTo(p.grid->model()->index(int(p.row - 1), int(p.col - 1)));
                QApplication::processEvents();
                const auto shownBefore = typedPlaces(*form);
                const std::size_t asked = prompter.questions().size();
                opened.clear();
                QToolTip::hideText();
                keys.type(refused);
                switch (way) {
                case Leaving::Tab: keyAt(Qt::Key_Tab); break;
                case Leaving::ShiftTab:
                    if (QWidget* at = QApplication::focusWidget())
                        QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
                    QApplication::processEvents();
                    break;
                case Leaving::Enter: keyAt(Qt::Key_Return); break;
                case Leaving::Up: keyAt(Qt::Key_Up); break;
                case Leaving::Down: keyAt(Qt::Key_Down); break;
                case Leaving::ClickSameGrid: {
                    const QModelIndex i = p.grid->model()->index(int(cell->second - 1), int(cell->first - 1));
                    p.grid->view()->scrollTo(i);
                    QApplication::processEvents();
                    clickThroughWindow(*p.grid->view()->viewport(), p.grid->view()->visualRect(i).center());
                    break;
                }
                case Leaving::ClickOtherGrid: {
                    grid::Spread& g = *otherGrid->grid;
                    const QModelIndex i = g.model()->index(int(otherGrid->row - 1), int(otherGrid->col - 1));
                    g.view()->scrollTo(i);
                    QApplication::processEvents();
                    clickThroughWindow(*g.view()->viewport(), g.view()->visualRect(i).center());
                    break;
                }
                case Leaving::ClickBox: clickThroughWindow(*other, other->rect().center()); break;
                case Leaving::TreeNode: {
                    shell::TreeView& tree = *window->reportTree();
                    shell::TreeNode* node = tree.node("A000");
                    ASSERT_NE(node, nullptr);
                    tree.scrollToItem(node);
                    QApplication::processEvents();
                    clickThroughWindow(*tree.viewport(), tree.visualItemRect(node).center());
                    break;
                }
                case Leaving::CloseBox: window->close(); break;
                case Leaving::MenuWindow: {
                    // Each window of the tool menu in turn.
                    const char* const commands[] = {"mnuToolsOptions", "mnuToolCompany", "mnuToolSubCompany"};
                    menuItemByPointer(*window, "mnuTool", commands[month % 3]);
                    break;
                }
                case Leaving::FileExit: menuItemByPointer(*window, "menyFile", "mnuFileEnd"); break;
                }
                QApplication::processEvents();
                ASSERT_FALSE(window.isNull()) << where << ": the program closed";
                ASSERT_TRUE(window->isVisible()) << where << ": the program closed";
                bool told = false;
                for (std::size_t i = asked; i < prompter.questions().size(); ++i)
                    told = told || (dated ? prompter.questions()[i].title == input::DateBox::NotADateTitle
                                          : (prompter.questions()[i].style & 7) == forms::vbOKOnly);
                if (!told && !dated && QToolTip::isVisible()) {
                    // Told at the place: the typing goes on where the way went.
                    ++tipped;
                    keyAt(Qt::Key_Escape);
                    continue;
                }
                if (!told)
                    fault("left without the message");
                ++rows;
                waysMet.insert(way);
                (document ? documents : sheets).insert(key.substr(0, 4));
                if (!opened.isEmpty())
                    fault("a window opened over the refused place: " + opened.join(QLatin1Char(' ')).toStdString());
                if (programtest::shownForm(*window) != form) {
                    fault("the form was left");
                    continue;
                }
                auto* node = static_cast<shell::TreeNode*>(window->reportTree()->currentItem());
                if (!node || node->Key() != key)
                    fault("the tree highlights " + (node ? node->Key() : std::string("nothing")));
                const KeysAt after = keysNow();
                if (!samePlace(after, p))
                    fault("the keys went to " + describe(after));
                else if (p.grid && !after.editing)
                    fault("the cell is not in edit");
                else if (p.grid) {
                    auto* editor = qobject_cast<QLineEdit*>(p.grid->editorWidget());
                    if (editor && !editor->text().isEmpty() && editor->selectedText() != editor->text())
                        fault("the cell does not offer its text whole: 「" + editor->text().toStdString() + "」");
                } else if (p.box && !p.box->text().isEmpty() && p.box->selectedText() != p.box->text())
                    fault("the box does not offer its text whole: 「" + p.box->text().toStdString() + "」");
                // The user types the mended value and goes on with Enter.
                const QPointer<QWidget> typedOn = form;
                keys.type(mended + QLatin1Char('\r'));
                if (!typedOn || programtest::shownForm(*window) != form) {
                    fault("the keys of the mended value left the form");
                    continue;
                }
                if (!shows(p, dated ? QString(mended).remove(QLatin1Char('/')) : mended))
                    fault("it shows \"" + shownAt(p).toStdString() + "\"");
                for (const auto& [k, v] : typedPlaces(*form)) {
                    if (k == keyOf(p))
                        continue;
                    // Boxes, and the cells of the place's own grid and of
                    // the grid clicked (other grids show what the form
                    // works out of the values).
                    const bool sameGrid =
                        p.grid && k.startsWith(p.grid->objectName() + QLatin1Char('('));
                    const bool clickedGrid = way == Leaving::ClickOtherGrid &&
                                             k.startsWith(otherGrid->grid->objectName() + QLatin1Char('('));
                    if (k.contains(QLatin1Char('(')) && !sameGrid && !clickedGrid)
                        continue;
                    // Number boxes may show what the form works out of the
                    // values (A090's sums).
                    if (qobject_cast<input::NumberBox*>(form->findChild<QLineEdit*>(k)))
                        continue;
                    const auto it = shownBefore.find(k);
                    if (it != shownBefore.end() && it->second != v)
                        fault(k.toStdString() + " changed from \"" + it->second.toStdString() +
                              "\" to \"" + v.toStdString() + "\"");
                }
                // Left for the checklist, the form stores what it shows.
                ASSERT_NE(open("A000"), nullptr);
                if (dated) {
                    bool inFile = false;
                    for (const std::string& line : programtest::sheetRows(dataFile, sysId, false))
                        inFile = inFile || line.find(stored) != std::string::npos ||
                                 line.find(storedText) != std::string::npos;
                    if (!inFile)
                        fault("the data file does not hold " + stored);
                } else {
                    form = open(key);
                    ASSERT_NE(form, nullptr) << key;
                    if (const auto again = placeOn(*form, d); !again || !shows(*again, mended))
                        fault("opened again, it shows \"" + (again ? shownAt(*again).toStdString() : std::string()) + "\"");
                }
            }
        }
    }
    std::cout << rows << " places left with a refused entry, on " << documents.size() << " documents and "
              << sheets.size() << " sheets; " << tipped << " told at the place; " << messages.questions
              << " leaving questions\n";
    for (const std::string& f : faults)
        ADD_FAILURE() << f;
    if (!qEnvironmentVariableIsSet("VELKAN_LEAVING_ONLY")) {
        for (const char* code : {"B010", "B030", "B040", "B060", "B080", "B090", "B100", "B110", "B120",
                                 "B130", "B140"})
            EXPECT_TRUE(documents.count(code)) << code << " was typed";
        for (const char* code : kLeavingSheets)
            EXPECT_TRUE(sheets.count(code)) << code << " was typed";
        for (const Leaving way : ways)
            EXPECT_TRUE(waysMet.count(way)) << nameOf(way) << " left no refused place";
    }
    EXPECT_EQ(messages.unclosed, 0) << "a message box Enter did not close";
}

namespace {

// A value of the place's own kind that it does not show yet.
QString freshValueFor(const Place& q)
{
    QStringList candidates;
    if (qobject_cast<input::TimeBox*>(q.box))
        candidates = {QStringLiteral("1300"), QStringLiteral("1400")};
    else if (valueFor(q) == QLatin1String("20260228"))
        candidates = {QStringLiteral("20260227"), QStringLiteral("20260228")};
    else if (takes(q, 9))
        candidates = {QStringLiteral("9"), QStringLiteral("8")};
    else
        candidates = {valueFor(q) + QLatin1Char('1'), valueFor(q)};
    for (const QString& c : candidates)
        if (!shows(q, c))
            return c;
    return candidates.front();
}

} // namespace

// Every date box of every document, mended after a refusal and left by Tab,
// leaves as a box never refused leaves: it shows the date as such a box
// shows it, the place Tab goes to takes the value typed next, and the data
// file holds both (the document opened again shows them), on a display
// where no window manager gives the keyboard back as the message closes.
// B100's 実施年月日 mended after a refusal kept showing the digits typed,
// and 開始 typed next showed its time and was never stored: the window had
// no keyboard, so no edit ended as the keys moved on.
TEST_F(Refusals, EveryDocumentDateMendedAfterARefusalLeavesAsOneNeverRefused)
{
    Mod_Main::gEnterMode = 5;
    KeyStream keys;
    StayingMessages messages(prompter, keys);
    // On a display without a window manager no window has the keyboard
    // once the message is closed: the program gives it back to the place.
    messages.windowManager = false;
    forms::PrompterScope shownScope(messages);
    std::vector<std::string> faults;
    std::set<std::string> documents;
    int rows = 0, month = 0;
    for (const std::string& key : chosen) {
        if (key.rfind("B", 0) != 0 || !formwalk::wantedSheet("VELKAN_LEAVING_ONLY", key))
            continue;
        QWidget* form = open(key);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        for (const DatePlace& d : datePlacesOf(key, *form)) {
            if (d.box.isEmpty())
                continue;
            month = month % 12 + 1;
            const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
            const QString mendedDay = QStringLiteral("1%1").arg(month % 10), plainDay = QStringLiteral("2%1").arg(month % 10);
            const std::string where = d.where + ": \"2026/02/30\" Tab, then \"2025" + mm.toStdString() +
                                      mendedDay.toStdString() + "\" Tab";
            const auto fault = [&](const std::string& what) { faults.push_back(where + ": " + what); };
            ASSERT_NE(open("A000"), nullptr);
            form = open(key);
            ASSERT_NE(form, nullptr) << key;
            std::optional<Place> found = placeOn(*form, d);
            if (!found || !enterPlace(*found) || !samePlace(keysNow(), *found)) {
                fault("no click reaches it");
                continue;
            }
            Place p = *found;
            const std::size_t asked = prompter.questions().size();
            keys.type(QStringLiteral("2026/02/30"));
            keys.type(QStringLiteral("\t"));
            if (prompter.questions().size() == asked || !samePlace(keysNow(), p)) {
                fault("not refused with the keys kept; the keys are at " + describe(keysNow()));
                continue;
            }
            ++rows;
            documents.insert(key.substr(0, 4));
            keys.type(QStringLiteral("2025") + mm + mendedDay);
            keys.type(QStringLiteral("\t"));
            const QString mendedShown = shownAt(p);
            const KeysAt at = keysNow();
            const Place next = placeAt(at);
            if (samePlace(at, p)) {
                fault("the mended date was refused: it shows \"" + mendedShown.toStdString() + "\"");
                continue;
            }
            QString nextValue, nextShown;
            if (next.box || next.grid) {
                nextValue = freshValueFor(next);
                keys.type(nextValue);
                keys.type(QStringLiteral("\t"));
                nextShown = shownAt(next);
                if (!shows(next, nextValue))
                    fault(describe(at) + " typed next shows \"" + nextShown.toStdString() + "\", not \"" +
                          nextValue.toStdString() + "\"");
            }
            const QString nextKey = next.box || next.grid ? keyOf(next) : QString();
            // Left and opened again: the data file holds both.
            ASSERT_NE(open("A000"), nullptr);
            form = open(key);
            ASSERT_NE(form, nullptr) << key;
            const auto shownAgain = typedPlaces(*form);
            const auto boxAgain = shownAgain.find(d.box);
            if (boxAgain == shownAgain.end() || boxAgain->second != mendedShown)
                fault("opened again it shows \"" +
                      (boxAgain == shownAgain.end() ? std::string() : boxAgain->second.toStdString()) +
                      "\", where it showed \"" + mendedShown.toStdString() + "\"");
            if (!nextValue.isEmpty() && !nextKey.isEmpty()) {
                const auto nextAgain = shownAgain.find(nextKey);
                if (nextAgain != shownAgain.end() && nextAgain->second != nextShown)
                    fault("opened again " + nextKey.toStdString() + " shows \"" + nextAgain->second.toStdString() +
                          "\", where it showed \"" + nextShown.toStdString() + "\" (never stored)");
            }
            // The same box typed without a refusal: what such a box shows.
            found = placeOn(*form, d);
            if (!found || !enterPlace(*found))
                continue;
            keys.type(QStringLiteral("2025") + mm + plainDay);
            keys.type(QStringLiteral("\t"));
            const QString plainShown = shownAt(*found);
            QString expected = mendedShown;
            const int at2 = expected.lastIndexOf(mendedDay);
            if (at2 >= 0)
                expected.replace(at2, mendedDay.size(), plainDay);
            if (plainShown != expected)
                fault("it shows \"" + mendedShown.toStdString() + "\" where a box never refused shows \"" +
                      plainShown.toStdString() + "\"");
        }
    }
    std::cout << rows << " document date boxes mended after a refusal, on " << documents.size()
              << " documents\n";
    for (const std::string& f : faults)
        ADD_FAILURE() << f;
    if (!qEnvironmentVariableIsSet("VELKAN_LEAVING_ONLY"))
        EXPECT_TRUE(documents.count("B100")) << "B100 was typed";
    EXPECT_EQ(messages.unclosed, 0) << "a message box Enter did not close";
}

// A subcontractor added in ツール > 下請会社情報 while B030 is shown is in
// B030's company list as the window closes, the document's pick kept: the
// list showed what the data file held when the document was opened.
TEST_F(Refusals, ASubcontractorAddedInItsWindowIsInTheShownDocumentsList)
{
    std::string key;
    for (const std::string& k : chosen)
        if (k.rfind("B030", 0) == 0)
            key = k;
    ASSERT_FALSE(key.empty());
    QWidget* form = open(key);
    ASSERT_NE(form, nullptr);
    auto* list = form->findChild<QComboBox*>(QStringLiteral("cboKaisya"));
    ASSERT_NE(list, nullptr);
    const QString picked = list->currentText();
    const QString name = QStringLiteral("追加下請建設");
    ASSERT_EQ(list->findText(name), -1);
    bool shown = false;
    shell::ModalDriverScope driver([&](QDialog& d) {
        if (d.objectName() != QLatin1String("frmSitaukeMNT")) {
            d.reject();
            return;
        }
        shown = true;
        d.activateWindow();
        QTest::qWaitForWindowActive(&d, 1000);
        ASSERT_TRUE(cellways::clickAt(*programtest::child<QPushButton>(d, "cmdNew")));
        auto& g = *programtest::child<grid::Spread>(d, "sprBody");
        ASSERT_TRUE(cellways::clickCell(g, 1, 2));
        cellways::typeAtFocus(name);
        cellways::keyAtFocus(Qt::Key_Return);
        ASSERT_TRUE(cellways::clickAt(*programtest::child<QPushButton>(d, "cmdInsert")));
    });
    menuItemByPointer(*window, "mnuTool", "mnuToolSubCompany");
    QApplication::processEvents();
    ASSERT_TRUE(shown);
    ASSERT_EQ(programtest::shownForm(*window), form) << "the document was shown anew";
    EXPECT_NE(list->findText(name), -1) << "the list holds: "
                                        << [&] {
                                               QStringList all;
                                               for (int i = 0; i < list->count(); ++i)
                                                   all << list->itemText(i);
                                               return all.join(QStringLiteral(", ")).toStdString();
                                           }();
    EXPECT_EQ(list->currentText(), picked) << "the document's pick is kept";
}
