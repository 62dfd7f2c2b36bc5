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

// What the forms' layouts put over their grids, one line each. A heading
// stands over columns of its grid wherever the grid is scrolled sideways: a
// caption above the grid (found by its name, or by its text when it has no
// name) or a spanned cell of the grid's own heading. A caption that heads
// no column (the grid's title or unit, a help label, the caption of a
// section or of a head box) stays where it is. A grid whose columns all
// show in the room the layout gives it does not scroll sideways.
enum class Kind { Heading, NoColumn, Fits };

struct OverGrid
{
    const char* sheet;
    const char* grid;
    const char* text; // a caption's name or text, a heading cell's text; "" for Fits
    Kind kind;
    long col = 0;     // Heading: a column it stands over
    long lastCol = 0; // a caption: its centre stands over col..lastCol
    const char* what = "";
};

const OverGrid kOver[] = {
    {"A240", "sprBody", "杭\n番号", Kind::Heading, 1},
    {"A240", "sprBody", "杭長(ｍ）", Kind::Heading, 3},
    {"A240", "sprBody", "Ｈ(mm）", Kind::Heading, 6},
    {"A240", "sprBody", "Ｈ１(mm）", Kind::Heading, 9},
    {"A240", "sprBody", "Ｈ２(mm）", Kind::Heading, 12},
    {"A240", "sprBody", "Ｈ３(mm）", Kind::Heading, 15},
    {"A240", "sprBody", "杭高(ｍ）", Kind::Heading, 18},
    {"A240", "sprBody", "lblBody", Kind::NoColumn, 0, 0, "the title of the whole grid"},
    {"A240", "sprBody", "lblUnit", Kind::NoColumn, 0, 0, "the unit of the whole grid"},
    {"A070", "sprOudanBody", "管理位置", Kind::Heading, 4},
    {"A070", "sprOudanBody", "lblKomoku_0", Kind::Heading, 6, 8},
    {"A070", "sprOudanBody", "lblKomoku_1", Kind::Heading, 9, 11},
    {"A070", "sprOudanBody", "lblKomoku_2", Kind::Heading, 12, 14},
    {"A070", "sprOudanBody", "lblOver_3", Kind::Heading, 17, 17},
    {"A070", "sprOudanBody", "lblUnder_4", Kind::Heading, 20, 20},
    {"A070", "sprOudanBody", "lblOverTani_5", Kind::Heading, 23, 23},
    {"A180", "sprBody_0", "", Kind::Fits, 0, 0, "the management positions show whole in their frame"},
    {"A180", "sprBody_0", "管理位置", Kind::NoColumn, 0, 0, "the caption of the management positions section"},
    {"A180", "sprBody_4", "", Kind::Fits, 0, 0, "the site values show whole in their frame"},
    {"A180", "sprBody_4", "設計密度", Kind::NoColumn, 0, 0, "the caption of a site head box above the grid"},
    {"A180", "sprBody_4", "設計厚", Kind::NoColumn, 0, 0, "the caption of a site head box above the grid"},
    {"A180", "sprBody_4", "AS量設計値", Kind::NoColumn, 0, 0, "the caption of a site head box above the grid"},
    {"A200", "sprBody", "", Kind::Fits, 0, 0, "the triangles' columns show side by side, also beside the vertical scroll bar"},
    {"A200", "sprBody", "lblKozyo", Kind::Heading, 4, 4},
    {"A200", "sprBody", "lblZyogai", Kind::Heading, 5, 5},
    {"A200", "sprBody", "lblUnvis", Kind::Heading, 6, 6},
    {"A200", "sprBody", "lblHelp", Kind::NoColumn, 0, 0, "the help label of the three flags"},
    {"A390", "sprBody_0", "lblTanni", Kind::NoColumn, 0, 0, "the unit of the whole grid"},
    {"B090", "sprBody_2", "lblSinchoku", Kind::NoColumn, 0, 0, "the title of the progress-rate grid"},
};

bool isLine(const OverGrid& o, const std::string& key, const grid::Spread& g)
{
    return key.substr(0, 4) == o.sheet && g.objectName() == QString::fromUtf8(o.grid);
}

// The caption of `form` a line names: by its name, else (a caption heading
// no column) by its text.
QLabel* captionOf(QWidget& form, const OverGrid& o)
{
    const QString text = QString::fromUtf8(o.text);
    if (auto* l = form.findChild<QLabel*>(text))
        return l;
    if (o.kind != Kind::NoColumn)
        return nullptr;
    for (QLabel* l : form.findChildren<QLabel*>())
        if (l->text() == text && l->isVisibleTo(&form))
            return l;
    return nullptr;
}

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

// The listed headings of `g` over their columns as the grid shows them now.
void expectListedHeadings(QWidget& form, grid::Spread& g, const std::string& key,
                          std::map<const OverGrid*, int>& seen)
{
    const QHeaderView& head = *g.view()->horizontalHeader();
    for (const OverGrid& h : kOver) {
        if (!isLine(h, key, g))
            continue;
        ++seen[&h];
        if (h.kind == Kind::Fits) {
            EXPECT_EQ(g.view()->horizontalScrollBar()->maximum(), 0)
                << key << " " << h.grid << " scrolls sideways, yet " << h.what;
            continue;
        }
        const QString text = QString::fromUtf8(h.text);
        const std::string what = key + " " + h.grid + " \"" + std::string(h.text) +
                                 "\" (left column " + std::to_string(g.LeftCol()) + ")";
        QLabel* label = captionOf(form, h);
        if (h.kind == Kind::NoColumn) {
            EXPECT_TRUE(label && label->isVisibleTo(&form)) << what << ", " << h.what << ", is not shown";
            continue;
        }
        const int colLeft = g.view()->columnViewportPosition(int(h.col - 1));
        const int colRight = colLeft + g.view()->columnWidth(int(h.col - 1)) - 1;
        if (colRight < 0)
            continue; // scrolled out
        if (label) {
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

// Whether the table lists `label` over `g` as a caption heading no column,
// or as a heading (checked on its own).
const OverGrid* listedCaption(QWidget& form, const grid::Spread& g, const std::string& key, QLabel* label)
{
    for (const OverGrid& o : kOver)
        if (o.kind != Kind::Fits && isLine(o, key, g) && captionOf(form, o) == label)
            return &o;
    return nullptr;
}

} // namespace

// The listed headings over their columns before and after a sideways
// scroll; every other caption found over a grid that scrolls sideways must
// be listed as heading no column, and a grid listed as fitting must not
// scroll.
TEST_F(Headings, EveryHeadingStaysOverItsColumnWhenTheGridScrollsSideways)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("見出し事業"),
                                 QStringLiteral("見出し工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_FALSE(chosen.empty());
    std::map<const OverGrid*, int> seen;
    for (const std::string& key : chosen) {
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr) << key;
        for (grid::Spread* g : form->findChildren<grid::Spread*>()) {
            if (!g->isVisibleTo(form))
                continue;
            expectListedHeadings(*form, *g, key, seen);
            if (g->view()->horizontalScrollBar()->maximum() <= 0)
                continue;
            const std::string where = key + " " + g->objectName().toStdString();
            for (QLabel* l : captionsOver(*form, *g)) {
                if (listedCaption(*form, *g, key, l))
                    continue;
                ADD_FAILURE() << where << " caption " << l->objectName().toStdString() << " \""
                              << l->text().toStdString()
                              << "\" stands over the grid, listed neither as a heading nor as heading no column";
            }
            // A grid that scrolls by less than a column moves as far as it goes.
            scrollTwoColumns(*g);
            ASSERT_GT(g->view()->horizontalScrollBar()->value(), 0) << where << " scrolls sideways";
            expectListedHeadings(*form, *g, key, seen);
            g->view()->horizontalScrollBar()->setValue(0);
            QApplication::processEvents();
        }
    }
    for (const OverGrid& o : kOver)
        EXPECT_GT(seen[&o], 0) << o.sheet << " " << o.grid << " \"" << o.text << "\" was not met";
}
