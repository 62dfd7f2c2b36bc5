// The laying diagram: the fit of the run into the width, the boxes laid end
// to end, the length labels above the strip and below it for open
// channels, and the same picture from the grid and from the stored rows.

#include "sheets/channel/ASuiro/LayingDiagram.h"
#include "sheets/channel/ASuiro/modASuiro.h"
#include "sheets/family/testing/SheetFixture.h"

using namespace sheettest;
using channel::DiagramItem;

namespace {

// Rows of the image (from, to) that hold a dark pixel between columns x0, x1.
bool inkIn(const QImage& img, int y0, int y1, int x0 = 0, int x1 = -1)
{
    if (x1 < 0)
        x1 = img.width() - 1;
    for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
        for (int x = x0; x <= x1; ++x)
            if (qGray(img.pixel(x, y)) < 128)
                return true;
    return false;
}

TEST(LayingDiagramScale, TheRunIsFittedOnlyWhenTheTotalExceedsTheUnitsThatFit)
{
    // u = 305, 48 units fit between margins of u.
    const QSizeF twips(50 * 305, 915);
    const struct
    {
        const char* name;
        double total, margin, width;
    } cases[] = {
        {"fits", 48, 2, 50 * 305},
        {"just over: the formatted total", 48.4, 2, 50 * 305},
        {"over", 48.6, 2, 51 * 305},
        {"a long run of the grid", 5600, 5, 5605 * 305},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = channel::diagramScale(twips, c.total, c.margin);
        EXPECT_DOUBLE_EQ(s.unit, 305);
        EXPECT_FLOAT_EQ(float(s.scaleWidth), float(c.width));
    }
}

TEST(LayingDiagramPaint, OpenChannelLengthsGoBelowTheStrip)
{
    const QSizeF twips(13456, 983);
    const QSize px(897, 66); // 15 twips a pixel
    const auto img = channel::paintLayingDiagram(
        twips, px, {{QStringLiteral("Ａ"), 10, true}, {QStringLiteral("Ｐ"), 10, false}}, 20, 2);
    const double u = 983.0 / 3;
    const int stripTop = int(u / 15), stripBottom = int(2 * u / 15);
    const int box1 = int(u / 15) + 5, box2 = int((u + 10 * u) / 15) + 5;
    // Box 1 (open channel): nothing above the strip, its label below.
    EXPECT_FALSE(inkIn(img, 0, stripTop - 2, box1 + 10, box1 + 80));
    EXPECT_TRUE(inkIn(img, stripBottom + 2, px.height() - 1, box1, box1 + 200));
    // Box 2: its label above, nothing below.
    EXPECT_TRUE(inkIn(img, 0, stripTop - 1, box2, box2 + 200));
    EXPECT_FALSE(inkIn(img, stripBottom + 3, px.height() - 1, box2 + 10, box2 + 200));
    // Nothing right of the run (it ends at 21 units).
    EXPECT_FALSE(inkIn(img, 0, px.height() - 1, int(21.5 * u / 15), px.width() - 1));
}

class DiagramFromRows : public SheetData
{
};

TEST_F(DiagramFromRows, StoredRowsOfTheMasterAreDrawnAsTheGridDrawsThem)
{
    treeRow(70, 7, 1);
    ASSERT_EQ(modASuiro::gfCreateSheet(70, 1, 1), 0);
    exec("UPDATE T水路工延長_BODY SET 工種名='Ｕ字溝開渠', 記号='Ｕ', 延長管理=12.5");
    exec("INSERT INTO T水路工延長_BODY (管理番号, ページ番号, カウンタ, 工種名, 記号, 延長管理) "
         "VALUES (70, 1, 2, '管水路', 'Ｐ', 8)");
    QImage stored;
    const QSizeF twips(13456, 983);
    const QSize px(897, 66);
    ASSERT_EQ(channel::gfDrawSuiroZu(stored, twips, px, {70, 1, 1}), 0);
    const auto expected = channel::paintLayingDiagram(
        twips, px, {{QStringLiteral("Ｕ"), 12.5, true}, {QStringLiteral("Ｐ"), 8, false}}, 20.5, 2);
    EXPECT_EQ(stored, expected);
    Mod_DBIO::gAdoCon->failStatement(1);
    QImage kept(2, 2, QImage::Format_RGB32);
    kept.fill(Qt::red);
    EXPECT_NE(channel::gfDrawSuiroZu(kept, twips, px, {70, 1, 1}), 0);
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(kept.size(), QSize(2, 2)) << "a failed query leaves the picture";
}

} // namespace
