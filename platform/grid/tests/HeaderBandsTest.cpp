#include "GuiTestEnv.h"

#include "grid/HeaderBands.h"
#include "grid/Spread.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace grid;

namespace {

// Columns of a shown grid; a band "削孔数" over columns 2 and 3 above their
// own headings, column 1 headed over both lines, column 4 hidden.
struct Banded : ::testing::Test
{
    QApplication* app = guiApp();
    Spread g;
    void SetUp() override
    {
        g.setMaxCols(5);
        g.setMaxRows(3);
        for (long c = 1; c <= 5; ++c) {
            g.SetText(c, 0, QStringLiteral("列%1").arg(c));
            g.setColWidth(c, 6);
        }
        g.setCol(4);
        g.setColHidden(true);
        setHeaderBands(g, 2, {{2, 3, 0, 0, QStringLiteral("削孔数")}});
        g.resize(400, 160);
        g.show();
        QApplication::processEvents();
    }
    QRect section(int col) const
    {
        const QHeaderView& h = *g.view()->horizontalHeader();
        return QRect(h.sectionPosition(col - 1), 0, h.sectionSize(col - 1), h.height());
    }
};

TEST_F(Banded, HeadingsSpanTheirColumnsAndLinesAndKeepWidthsAndHiddenColumns)
{
    QHeaderView& h = *g.view()->horizontalHeader();
    const int line = h.fontMetrics().height() + 4;
    EXPECT_EQ(h.height(), 2 * line + 1);
    EXPECT_TRUE(h.isSectionHidden(3)) << "column 4 stays hidden";
    EXPECT_EQ(h.sectionSize(0), h.sectionSize(1)) << "the widths are kept";

    std::vector<HeaderCell> cells = headerCells(g);
    auto at = [&](const QString& text) {
        for (const HeaderCell& c : cells)
            if (c.text == text)
                return c.rect;
        return QRect();
    };
    EXPECT_EQ(at(QStringLiteral("削孔数")), QRect(section(2).x(), 0, section(2).width() * 2, line));
    EXPECT_EQ(at(QStringLiteral("列1")), QRect(section(1).x(), 0, section(1).width(), 2 * line));
    EXPECT_EQ(at(QStringLiteral("列2")), QRect(section(2).x(), line, section(2).width(), line));
    EXPECT_EQ(at(QStringLiteral("列4")), QRect()) << "a hidden column shows no heading";

    // On the pixels: a border between columns 2 and 3 in the lower line
    // only, none across the band in the upper one.
    const QImage shot = h.grab().toImage();
    const int x = section(3).x() - 1 - h.offset();
    auto dark = [&](int y) { return qGray(shot.pixel(x, y)) < 200; };
    // (Rows just inside the lines' top edges, where no glyph reaches.)
    EXPECT_TRUE(dark(line + 2)) << "column border in the lower line";
    EXPECT_FALSE(dark(2)) << "no border across the band";
}

// A unit under a group ("(個)" under "斜壁"): the columns' own headings
// keep the line between the two bands; a column with no band keeps all.
TEST_F(Banded, AUnitBandUnderTheHeadingsLeavesThemTheLineBetween)
{
    setHeaderBands(g, 3, {{2, 3, 0, 0, QStringLiteral("斜壁")}, {2, 3, 2, 2, QStringLiteral("(個)")}});
    QApplication::processEvents();
    const int line = g.view()->horizontalHeader()->fontMetrics().height() + 4;
    std::vector<HeaderCell> cells = headerCells(g);
    auto at = [&](const QString& text) {
        for (const HeaderCell& c : cells)
            if (c.text == text)
                return c.rect;
        return QRect();
    };
    EXPECT_EQ(at(QStringLiteral("(個)")), QRect(section(2).x(), 2 * line, section(2).width() * 2, line));
    EXPECT_EQ(at(QStringLiteral("列2")), QRect(section(2).x(), line, section(2).width(), line));
    EXPECT_EQ(at(QStringLiteral("列1")), QRect(section(1).x(), 0, section(1).width(), 3 * line));
}

TEST_F(Banded, CornerCaptionStandsOverTheRowHeads)
{
    setCornerText(g, QStringLiteral("項目"));
    QApplication::processEvents();
    EXPECT_EQ(cornerText(g), QStringLiteral("項目"));
    auto* caption = g.view()->findChild<QLabel*>(QStringLiteral("cornerText"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    const QHeaderView& rows = *g.view()->verticalHeader();
    const QHeaderView& cols = *g.view()->horizontalHeader();
    EXPECT_EQ(caption->geometry().size(), QSize(rows.width(), cols.height()));
    // Its text is drawn: dark pixels inside the corner.
    const QImage shot = g.grab(caption->geometry()).toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);
}

} // namespace
