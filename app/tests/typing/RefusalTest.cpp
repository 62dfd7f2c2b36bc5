// Entries a growing grid refuses, typed as a user types them into the spare
// row of every growing grid of every entry form (the running program's
// folder and main window, offscreen): a text in a number column, an
// impossible date, a number past its column's range and a text past its
// length, each ended with Enter and followed by two values ended with
// Enter. The keys go wherever the keyboard is. The refusal is told (a tip
// at the cell or the program's message), nothing refused is stored, and
// both values are shown and stored in the cells they were typed into.
// The program's messages are modal boxes over the main window, as the
// running program shows them: keys typed on while one is up go into it, so
// a refusal told by a box where the cell should tell it swallows the value
// typed next.

#include "../FormWalk.h"
#include "EveryFormJob.h"

#include "core/Mod_Main.h"
#include "forms/QtPrompter.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <deque>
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
        return QApplication::focusWidget();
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
        // was over; the offscreen platform leaves no window active.
        if (over && over->isVisible() && !QApplication::activeWindow()) {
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
                    const auto c1 = nextInRow(*g, c, r);
                    const auto c2 = c1 ? nextInRow(*g, *c1, r) : std::nullopt;
                    if (!c1 || !c2 || !takesSmallNumber(*g, *c1, r) ||
                        !takesSmallNumber(*g, *c2, r))
                        continue;
                    const std::string where = key + " " + g->objectName().toStdString() + " (" +
                                              std::to_string(c) + "," + std::to_string(r) +
                                              ") " + g->cellText(c, 0).toStdString() + ": " +
                                              nameOf(kind) + " \"" + entry.toStdString() + "\"";
                    SCOPED_TRACE(where);
                    g->setFocus();
                    QApplication::processEvents();
                    g->SetActiveCell(c, r);
                    QToolTip::hideText();
                    const std::size_t asked = prompter.questions().size();
                    Told told;
                    // A date or a number past the bounds the program checks
                    // is told in its message box: the user reads it and
                    // closes it before typing on. Other refusals are told at
                    // the cell, and the values typed on without waiting
                    // land in their cells.
                    const bool boxed = kind == Kind::Date || kind == Kind::Range;
                    keys.tip = false;
                    keys.watched = std::size_t(entry.size()) + 1;
                    keys.type(entry + QString::fromLatin1(boxed ? "\r" : "\r5\r6\r"));
                    told.tip = keys.tip;
                    for (std::size_t i = asked; i < prompter.questions().size(); ++i)
                        told.messages.push_back(prompter.questions()[i].text);
                    const QString after = g->cellText(c, r);
                    if (boxed)
                        keys.type(QStringLiteral("5\r6\r"));
                    // A column that takes the number as typed has no range:
                    // only the values typed next are looked at.
                    const bool ranged = kind != Kind::Range || told.tip ||
                                        !told.messages.empty() ||
                                        formwalk::shownNumber(after) !=
                                            std::optional<double>(99999999);
                    if (ranged)
                        ++kinds[kind];
                    // What the user is told of the refused entry (a column's
                    // range gives its own word, or none yet).
                    EXPECT_TRUE(kind == Kind::Range || told.tip || !told.messages.empty())
                        << where << ": not told; the cell shows \"" << after.toStdString()
                        << "\"";
                    // Nothing refused is kept.
                    if (kind == Kind::NumberText)
                        EXPECT_FALSE(after.contains(QLatin1Char('X'))) << where;
                    if (kind == Kind::Date)
                        EXPECT_TRUE(after.trimmed().isEmpty())
                            << where << ": shows \"" << after.toStdString() << "\"";
                    if (kind == Kind::Length)
                        EXPECT_LE(after.size(), entry.size() - 1) << where;
                    EXPECT_EQ(formwalk::shownNumber(g->cellText(*c1, r)), std::optional<double>(5))
                        << where << ": the next value shows \""
                        << g->cellText(*c1, r).toStdString() << "\" in (" << *c1 << "," << r
                        << ")";
                    EXPECT_EQ(formwalk::shownNumber(g->cellText(*c2, r)), std::optional<double>(6))
                        << where << ": the value after it shows \""
                        << g->cellText(*c2, r).toStdString() << "\" in (" << *c2 << "," << r
                        << ")";
                    EXPECT_GT(g->MaxRows(), r) << where << ": the spare row grew no row";
                    ++rowsOf[key.substr(0, 4)];
                    ++rowsOfNode[key];
                    typed.push_back({where, g->objectName(), r, {c, *c1, *c2},
                                     {after, g->cellText(*c1, r), g->cellText(*c2, r)}});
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
}
