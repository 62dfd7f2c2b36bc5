// The headings over the entry forms' grids as the user meets them when a
// grid is scrolled sideways: on every form of a job that holds every sheet,
// each grid that scrolls sideways is moved by two columns, and the listed
// headings over it (a caption above the grid or a spanned cell of the
// grid's own heading) must still stand over their columns.

#include "../ProgramDriver.h"

#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/HeaderBands.h"
#include "grid/Spread.h"
#include "settings/Folders.h"
#include "shell/frmMain.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class Headings : public programtest::ProgramFixture
{
protected:
    Headings() : ProgramFixture("velkan-headings") {}

};

// The headings the forms' layouts put over a grid that scrolls sideways,
// and the column each stands over. A heading is either a caption above
// the grid or a spanned cell of the grid's heading.
struct Heading
{
    const char* sheet;
    const char* grid;
    const char* text;
    long col;         // a column the heading stands over
    long lastCol = 0; // a caption: its centre stands over col..lastCol
};

const Heading kHeadings[] = {
    {"A240", "sprBody", "杭\n番号", 1},
    {"A240", "sprBody", "杭長（ｍ）", 3},
    {"A240", "sprBody", "Ｈ（mm）", 6},
    {"A240", "sprBody", "Ｈ１（mm）", 9},
    {"A240", "sprBody", "Ｈ２（mm）", 12},
    {"A240", "sprBody", "Ｈ３（mm）", 15},
    {"A240", "sprBody", "杭高（ｍ）", 18},
    {"A070", "sprOudanBody", "管理位置", 4},
    {"A070", "sprOudanBody", "lblKomoku_0", 6, 8},
    {"A070", "sprOudanBody", "lblKomoku_1", 9, 11},
    {"A070", "sprOudanBody", "lblKomoku_2", 12, 14},
    {"A070", "sprOudanBody", "lblOver_3", 17, 17},
    {"A070", "sprOudanBody", "lblUnder_4", 20, 20},
    {"A070", "sprOudanBody", "lblOverTani_5", 23, 23},
};

// A place in a grid's viewport: the column under x and how far into it.
struct Over
{
    long col = 0; // 0: over no shown column
    int into = 0;
};

Over overColumn(grid::Spread& g, int viewportX)
{
    const QTableView& v = *g.view();
    const int i = v.columnAt(viewportX);
    if (i < 0)
        return {};
    return {long(i + 1), viewportX - v.columnViewportPosition(i)};
}

// The centre of a caption in the grid's viewport coordinates.
int centreIn(grid::Spread& g, QWidget& caption)
{
    return g.view()->viewport()->mapFromGlobal(caption.mapToGlobal(caption.rect().center())).x();
}

// The captions of `form` that head columns of `g`: shown labels with text
// whose bottom lies at most 25 pixels above the grid's heading and whose
// centre is over the grid's columns.
std::vector<QLabel*> captionsOver(QWidget& form, grid::Spread& g)
{
    std::vector<QLabel*> out;
    const QWidget& vp = *g.view()->viewport();
    const QRect area(vp.mapTo(&form, QPoint(0, 0)), vp.size());
    const int gridTop = g.mapTo(&form, QPoint(0, 0)).y();
    for (QLabel* l : form.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&form) || l->text().trimmed().isEmpty() || g.isAncestorOf(l))
            continue;
        const QRect r(l->mapTo(&form, QPoint(0, 0)), l->size());
        if (r.bottom() < gridTop - 25 || r.bottom() > area.top() + 2)
            continue;
        if (r.center().x() <= area.left() || r.center().x() >= area.right())
            continue;
        out.push_back(l);
    }
    return out;
}

// Moves `g` sideways by two columns as a drag of its scroll bar does.
void scrollTwoColumns(grid::Spread& g)
{
    QTableView& v = *g.view();
    long target = g.LeftCol();
    for (int moved = 0; moved < 2 && target < g.MaxCols();) {
        ++target;
        if (!g.isColHidden(target))
            ++moved;
    }
    QScrollBar& bar = *v.horizontalScrollBar();
    bar.setValue(std::min(bar.maximum(), v.horizontalHeader()->sectionPosition(int(target - 1))));
    QApplication::processEvents();
}

// The listed headings of `g` (a caption found by its name, a heading cell by
// its text) over their columns as the grid shows them now.
void expectListedHeadings(QWidget& form, grid::Spread& g, const std::string& key,
                          std::map<std::string, int>& seen)
{
    const QHeaderView& head = *g.view()->horizontalHeader();
    for (const Heading& h : kHeadings) {
        if (key.substr(0, 4) != h.sheet || g.objectName() != QString::fromUtf8(h.grid))
            continue;
        ++seen[h.sheet];
        const QString text = QString::fromUtf8(h.text);
        const std::string what = key + " " + h.grid + " heading \"" + std::string(h.text) +
                                 "\" (left column " + std::to_string(g.LeftCol()) + ")";
        const int colLeft = g.view()->columnViewportPosition(int(h.col - 1));
        const int colRight = colLeft + g.view()->columnWidth(int(h.col - 1)) - 1;
        if (colRight < 0)
            continue; // scrolled out
        if (auto* label = form.findChild<QLabel*>(text)) {
            const long over = overColumn(g, centreIn(g, *label)).col;
            EXPECT_TRUE(over >= h.col && over <= std::max(h.col, h.lastCol))
                << what << " stands over column " << over;
            continue;
        }
        bool found = false;
        for (const grid::HeaderCell& c : grid::headerCells(g)) {
            if (c.text != text)
                continue;
            found = true;
            // The cell as the heading draws it now, in the viewport.
            EXPECT_LE(c.rect.left() - head.offset(), colLeft) << what;
            EXPECT_GE(c.rect.right() - head.offset(), colRight) << what;
        }
        EXPECT_TRUE(found) << what << " is neither a caption nor a heading cell";
    }
}

} // namespace

// The listed headings over their columns before and after a sideways
// scroll. Every other caption found over a grid that scrolls sideways is
// listed with where it stands after the scroll.
TEST_F(Headings, EveryHeadingStaysOverItsColumnWhenTheGridScrollsSideways)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("見出し事業"),
                                 QStringLiteral("見出し工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_FALSE(chosen.empty());
    std::map<std::string, int> listedSeen;
    int captionsChecked = 0, captionsLeft = 0;
    for (const std::string& key : chosen) {
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr) << key;
        for (grid::Spread* g : form->findChildren<grid::Spread*>()) {
            if (!g->isVisibleTo(form))
                continue;
            expectListedHeadings(*form, *g, key, listedSeen);
            if (g->view()->horizontalScrollBar()->maximum() <= 0)
                continue;
            const std::string where = key + " " + g->objectName().toStdString();
            std::vector<std::pair<QLabel*, Over>> captions;
            for (QLabel* l : captionsOver(*form, *g))
                captions.push_back({l, overColumn(*g, centreIn(*g, *l))});
            // A grid that scrolls by less than a column moves as far as it goes.
            scrollTwoColumns(*g);
            ASSERT_GT(g->view()->horizontalScrollBar()->value(), 0) << where << " scrolls sideways";
            expectListedHeadings(*form, *g, key, listedSeen);
            for (const auto& [label, before] : captions) {
                ++captionsChecked;
                const int colLeft = g->view()->columnViewportPosition(int(before.col - 1));
                const Over after = overColumn(*g, centreIn(*g, *label));
                const bool outOfView = colLeft + g->view()->columnWidth(int(before.col - 1)) <= 0;
                const bool follows = outOfView ? !(label->isVisible() && after.col != 0)
                                               : after.col == before.col &&
                                                     std::abs(after.into - before.into) <= 2;
                if (!follows) {
                    ++captionsLeft;
                    std::cout << "STAYS " << where << " " << label->objectName().toStdString()
                              << " \"" << label->text().toStdString() << "\" over column "
                              << before.col << ", after the scroll over " << after.col << "\n";
                }
            }
            g->view()->horizontalScrollBar()->setValue(0);
            QApplication::processEvents();
        }
    }
    std::cout << captionsChecked << " captions over scrolling grids, " << captionsLeft
              << " of them stay put\n";
    for (const Heading& h : kHeadings)
        EXPECT_GT(listedSeen[h.sheet], 0) << h.sheet << " shows its grid";
}
