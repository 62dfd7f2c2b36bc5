// The scroll bars of every entry form in the running program (its folder
// and main window, offscreen): a form shown at its start has the work
// area's bars and its grids' bars standing at their start, each with a
// thumb that is a small block there, not one that fills the track so that
// the rest of the track at the far end reads as the thumb. The work area's
// thumb dragged to the end takes the form to its end and back.

#include "../typing/EveryFormJob.h"

#include "core/Mod_Scroll.h"
#include "forms/TestApplication.h"
#include "forms/testing/ScrollBarParts.h"
#include "grid/Spread.h"
#include "shell/frmMain.h"

#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <set>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class ScrollThumbs : public programtest::EveryFormJob
{
protected:
    ScrollThumbs()
        : EveryFormJob("velkan-thumbs", QStringLiteral("つまみ試験事業"),
                       QStringLiteral("つまみ試験工事"))
    {
    }
};

int along(const QScrollBar& bar, const QRect& r)
{
    return bar.orientation() == Qt::Horizontal ? r.left() : r.top();
}
int lengthOf(const QScrollBar& bar, const QRect& r)
{
    return bar.orientation() == Qt::Horizontal ? r.width() : r.height();
}

} // namespace

TEST_F(ScrollThumbs, EveryBarsThumbStandsAtTheStartWithItsView)
{
    std::set<std::string> wide; // forms wider than the work area
    int bars = 0;
    for (const std::string& key : chosen) {
        QWidget* form = open(key);
        if (!form)
            continue;
        // A click on a node hands the keyboard to the form, whose first cell
        // may lie beyond the view and be scrolled to: the bars are judged
        // with the form back at its start.
        Mod_Scroll::gsScrollTo(0, 0);
        QApplication::processEvents();
        std::vector<std::pair<std::string, QScrollBar*>> shown;
        for (const char* name : {"hsbForm", "vsbForm"})
            shown.emplace_back(name, window->findChild<QScrollBar*>(QString::fromLatin1(name)));
        for (grid::Spread* g : form->findChildren<grid::Spread*>())
            if (g->isVisibleTo(form))
                for (QScrollBar* bar : {g->view()->horizontalScrollBar(), g->view()->verticalScrollBar()})
                    shown.emplace_back(g->objectName().toStdString(), bar);
        for (auto& [name, bar] : shown) {
            ASSERT_NE(bar, nullptr) << key << " " << name;
            if (!bar->isVisible() || !bar->isEnabled() || bar->maximum() <= bar->minimum() ||
                bar->value() != bar->minimum())
                continue;
            ++bars;
            const std::string where = key + " " + name +
                                      (bar->orientation() == Qt::Horizontal ? " across" : " down");
            const QRect groove = formstest::scrollBarPart(*bar, QStyle::SC_ScrollBarGroove);
            const QRect thumb = formstest::scrollBarPart(*bar, QStyle::SC_ScrollBarSlider);
            EXPECT_EQ(along(*bar, thumb), along(*bar, groove)) << where;
            EXPECT_LT(lengthOf(*bar, thumb) * 3, lengthOf(*bar, groove))
                << where << ": a thumb of " << lengthOf(*bar, thumb) << " px in a track of "
                << lengthOf(*bar, groove) << " px";
        }
        QScrollBar* h = window->findChild<QScrollBar*>(QStringLiteral("hsbForm"));
        if (!h->isVisible() || !h->isEnabled() || h->maximum() <= 0)
            continue;
        wide.insert(key.substr(0, 4));
        // The form follows the thumb dragged to the end and back.
        QMdiSubWindow* child = window->currentFormWindow();
        ASSERT_NE(child, nullptr) << key;
        EXPECT_EQ(child->x(), 0) << key;
        const int track = lengthOf(*h, formstest::scrollBarPart(*h, QStyle::SC_ScrollBarGroove));
        formstest::dragThumb(*h, track);
        EXPECT_EQ(h->value(), h->maximum()) << key;
        EXPECT_EQ(child->x(), -(h->maximum() / 15)) << key << " dragged to the end";
        formstest::dragThumb(*h, -track);
        EXPECT_EQ(h->value(), 0) << key;
        EXPECT_EQ(child->x(), 0) << key << " dragged back";
    }
    std::cout << bars << " bars at their start; forms wider than the work area:";
    for (const std::string& f : wide)
        std::cout << " " << f;
    std::cout << "\n";
    for (const char* sheet : {"A020", "A030", "A090", "A100"})
        EXPECT_TRUE(wide.count(sheet)) << sheet << " is wider than the work area";
}
