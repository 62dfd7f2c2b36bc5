// The headings over the entry forms' grids as the user meets them when a
// grid is scrolled sideways: on every form of a job that holds every sheet,
// each grid that scrolls sideways is moved by two columns, and every heading
// over it (a caption above the grid or a spanned cell of the grid's own
// heading) must still stand over the column it stood over before.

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

class Headings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = programtest::makeTestHome("velkan-headings");
        prog = home / "prog";
        ASSERT_NO_FATAL_FAILURE(programtest::layOutProgramFolder(prog));
        settings::setFolders({(home / "config").string(), (home / "system").string()});
        ASSERT_NO_FATAL_FAILURE(programtest::startProgram(prog, window));
    }
    void TearDown() override
    {
        programtest::closeProgram(window, prompter);
        Mod_Main::setProgramFolder({});
        settings::setFolders({});
        fs::remove_all(home);
    }

    fs::path home, prog;
    std::set<std::string> chosen;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    QPointer<frmMain> window;
};

// The headings the forms' layouts put over a grid that scrolls sideways,
// and the column each stands over. A heading is either a caption above
// the grid or a spanned cell of the grid's heading.
struct Heading
{
    const char* sheet;
    const char* grid;
    const char* text;
    long col; // a column the heading stands over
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
    {"A070", "sprOudanBody", "lblKomoku_0", 6},
    {"A070", "sprOudanBody", "lblKomoku_1", 9},
    {"A070", "sprOudanBody", "lblKomoku_2", 12},
    {"A070", "sprOudanBody", "lblOver_3", 17},
    {"A070", "sprOudanBody", "lblUnder_4", 20},
    {"A070", "sprOudanBody", "lblOverTani_5", 23},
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
bool scrollTwoColumns(grid::Spread& g)
{
    QTableView& v = *g.view();
    const long left = g.LeftCol();
    long target = left;
    for (int moved = 0; moved < 2 && target < g.MaxCols();) {
        ++target;
        if (!g.isColHidden(target))
            ++moved;
    }
    QScrollBar& bar = *v.horizontalScrollBar();
    bar.setValue(std::min(bar.maximum(), v.horizontalHeader()->sectionPosition(int(target - 1))));
    QApplication::processEvents();
    return g.LeftCol() != left;
}

} // namespace

TEST_F(Headings, EveryHeadingStaysOverItsColumnWhenTheGridScrollsSideways)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("見出し事業"),
                                 QStringLiteral("見出し工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_FALSE(chosen.empty());
    std::map<std::string, int> listedSeen;
    int captionsChecked = 0;
    for (const std::string& key : chosen) {
        programtest::clickNode(*window, key);
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr) << key;
        const std::string sheet = key.substr(0, 4);
        for (grid::Spread* g : form->findChildren<grid::Spread*>()) {
            if (!g->isVisibleTo(form) || g->view()->horizontalScrollBar()->maximum() <= 0)
                continue;
            const std::string where = key + " " + g->objectName().toStdString();
            // Where each caption and each listed heading stands, unscrolled.
            std::vector<std::pair<QLabel*, Over>> captions;
            for (QLabel* l : captionsOver(*form, *g))
                captions.push_back({l, overColumn(*g, centreIn(*g, *l))});
            ASSERT_TRUE(scrollTwoColumns(*g)) << where << " scrolls sideways";
            const QHeaderView& head = *g->view()->horizontalHeader();
            for (const auto& [label, before] : captions) {
                ++captionsChecked;
                const std::string what = where + " caption " + label->objectName().toStdString() +
                                         " \"" + label->text().toStdString() + "\"";
                const int colLeft = g->view()->columnViewportPosition(int(before.col - 1));
                const bool colShown = colLeft + g->view()->columnWidth(int(before.col - 1)) > 0;
                if (!colShown) {
                    // Scrolled out with its column: not over another one.
                    EXPECT_FALSE(label->isVisible() &&
                                 overColumn(*g, centreIn(*g, *label)).col != 0)
                        << what << " stands over column "
                        << overColumn(*g, centreIn(*g, *label)).col << " once column "
                        << before.col << " is scrolled out";
                    continue;
                }
                const Over after = overColumn(*g, centreIn(*g, *label));
                EXPECT_EQ(after.col, before.col) << what << " after the grid scrolled by two columns";
                EXPECT_NEAR(after.into, before.into, 2) << what;
            }
            // The listed headings of this grid: found as a caption (by its
            // name) or as a heading cell (by its text), over their columns.
            for (const Heading& h : kHeadings) {
                if (sheet != h.sheet || g->objectName() != QString::fromUtf8(h.grid))
                    continue;
                ++listedSeen[h.sheet];
                const QString text = QString::fromUtf8(h.text);
                const std::string what = where + " heading \"" + std::string(h.text) + "\"";
                if (auto* label = form->findChild<QLabel*>(text)) {
                    const int colLeft = g->view()->columnViewportPosition(int(h.col - 1));
                    if (colLeft + g->view()->columnWidth(int(h.col - 1)) <= 0)
                        continue; // scrolled out
                    EXPECT_EQ(overColumn(*g, centreIn(*g, *label)).col, h.col) << what;
                    continue;
                }
                bool found = false;
                for (const grid::HeaderCell& c : grid::headerCells(*g)) {
                    if (c.text != text)
                        continue;
                    found = true;
                    // The cell as the heading draws it now, in the viewport.
                    const int x1 = c.rect.left() - head.offset(), x2 = c.rect.right() - head.offset();
                    const int colLeft = g->view()->columnViewportPosition(int(h.col - 1));
                    const int colRight = colLeft + g->view()->columnWidth(int(h.col - 1)) - 1;
                    EXPECT_LE(x1, colLeft) << what;
                    EXPECT_GE(x2, colRight) << what;
                }
                EXPECT_TRUE(found) << what << " is neither a caption nor a heading cell";
            }
        }
    }
    std::cout << captionsChecked << " captions over scrolling grids checked\n";
    for (const Heading& h : kHeadings)
        EXPECT_GT(listedSeen[h.sheet], 0) << h.sheet << " has a grid that scrolls sideways";
}
