// What a form writes with its own statements: each box and cell is named
// when it shows other than what the data file last took.

#include "GridTestSupport.h"

#include "core/KeptValues.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

[[maybe_unused]] QApplication* const app = gridtest::app();

QStringList named(const keptvalues::WrittenBoxes& w)
{
    QStringList out;
    for (const keptvalues::Value& v : w.notTaken())
        out << v.place + QLatin1Char('=') + v.text;
    return out;
}

} // namespace

// A row the data file just inserted empty, with a value already typed into
// it, is named until its own store takes it; a loaded row is not.
TEST(WrittenBoxes, ACellIsNamedUntilTheDataFileTakesWhatItShows)
{
    grid::Spread g;
    g.setMaxCols(2);
    g.setMaxRows(2);
    QLineEdit box;
    g.SetText(1, 1, QStringLiteral("loaded"));
    g.SetText(1, 2, QStringLiteral("typed"));
    keptvalues::WrittenBoxes w;
    w.add(box, QStringLiteral("名称"));
    w.addCell(g, 1, 1, QStringLiteral("日付（1行目）"));
    w.addCell(g, 1, 2, QStringLiteral("日付（2行目）"), QString());
    EXPECT_EQ(named(w), QStringList{QStringLiteral("日付（2行目）=typed")});
    box.setText(QStringLiteral("N1"));
    g.SetText(1, 1, QStringLiteral("changed"));
    EXPECT_EQ(named(w), (QStringList{QStringLiteral("名称=N1"), QStringLiteral("日付（1行目）=changed"),
                                     QStringLiteral("日付（2行目）=typed")}));
    // Row 2's store took it; the others wait for theirs.
    w.takenRow(g, 2);
    EXPECT_EQ(named(w), (QStringList{QStringLiteral("名称=N1"), QStringLiteral("日付（1行目）=changed")}));
    w.taken();
    EXPECT_TRUE(named(w).isEmpty());
    // A cell the form works out (a formula's) is told changed but not as
    // typed: the question does not name it.
    g.setCol(2);
    g.setRow(1);
    g.setFormula(QStringLiteral("A#*2"));
    g.SetText(1, 1, QStringLiteral("4"));
    w.addCell(g, 2, 1, QStringLiteral("計（1行目）"));
    w.taken();
    g.SetText(1, 1, QStringLiteral("5"));
    EXPECT_EQ(named(w), (QStringList{QStringLiteral("日付（1行目）=5"), QStringLiteral("計（1行目）=10")}));
    EXPECT_EQ(keptvalues::namedValues(w.notTaken()), QStringLiteral("日付（1行目）「5」"));
    w.taken();
    // Rows laid out again are forgotten with their grid.
    g.SetText(1, 1, QStringLiteral("again"));
    w.clearCells(g);
    EXPECT_TRUE(named(w).isEmpty());
}
