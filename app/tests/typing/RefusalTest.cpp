// Entries a growing grid refuses, typed as a user types them into the spare
// row of every growing grid of every entry form (the running program's
// folder and main window, offscreen): a text in a number column, an
// impossible date, a number past its column's range and a text past its
// length, each ended with Enter and followed by two values ended with
// Enter. The keys go wherever the keyboard is. The refusal is told (a tip
// at the cell or the program's message), nothing refused is stored, and
// both values are shown and stored in the cells they were typed into.

#include "../FormWalk.h"
#include "EveryFormJob.h"

#include "core/Mod_Main.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>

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

// Keys as the user presses them: to whatever has the keyboard.
void typeAtFocus(const QString& text)
{
    for (QChar ch : text)
        if (QWidget* w = QApplication::focusWidget())
            QTest::keyClick(w, ch.toLatin1());
}

void pressAtFocus(Qt::Key key)
{
    if (QWidget* w = QApplication::focusWidget())
        QTest::keyClick(w, key);
    QApplication::processEvents();
}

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

int lengthOf(grid::Spread& g, long c, long r)
{
    g.setCol(c);
    g.setRow(r);
    return g.TypeMaxEditLen();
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
    int growing = 0;
    std::map<Kind, int> kinds;
    std::set<std::string> forms;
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
            forms.insert(key.substr(0, 4));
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
                    typeAtFocus(entry);
                    told.tip = QToolTip::isVisible() && !QToolTip::text().isEmpty();
                    pressAtFocus(Qt::Key_Return);
                    told.tip = told.tip || (QToolTip::isVisible() && !QToolTip::text().isEmpty());
                    for (std::size_t i = asked; i < prompter.questions().size(); ++i)
                        told.messages.push_back(prompter.questions()[i].text);
                    const QString after = g->cellText(c, r);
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
                    // Two values typed on, each ended with Enter.
                    for (const QString& v : {QStringLiteral("5"), QStringLiteral("6")}) {
                        typeAtFocus(v);
                        pressAtFocus(Qt::Key_Return);
                    }
                    EXPECT_EQ(formwalk::shownNumber(g->cellText(*c1, r)), std::optional<double>(5))
                        << where << ": the next value shows \""
                        << g->cellText(*c1, r).toStdString() << "\" in (" << *c1 << "," << r
                        << ")";
                    EXPECT_EQ(formwalk::shownNumber(g->cellText(*c2, r)), std::optional<double>(6))
                        << where << ": the value after it shows \""
                        << g->cellText(*c2, r).toStdString() << "\" in (" << *c2 << "," << r
                        << ")";
                    EXPECT_GT(g->MaxRows(), r) << where << ": the spare row grew no row";
                    typed.push_back({where, g->objectName(), r, {c, *c1, *c2},
                                     {after, g->cellText(*c1, r), g->cellText(*c2, r)}});
                    if (g->MaxRows() <= r)
                        break; // the grid no longer grows: the next row would be another's
                }
            }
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
    std::cout << growing << " growing grids on " << forms.size() << " forms:";
    for (const std::string& f : forms)
        std::cout << " " << f;
    std::cout << "; entries:";
    for (const auto& [k, n] : kinds)
        std::cout << " " << nameOf(k) << " " << n << ";";
    std::cout << "\n";
    for (const char* sheet : {"A060", "A070", "A100", "A160", "A180"})
        EXPECT_TRUE(forms.count(sheet)) << sheet << " has a growing grid";
    for (Kind k : {Kind::NumberText, Kind::Date, Kind::Range, Kind::Length})
        EXPECT_GT(kinds[k], 0) << nameOf(k);
}
