// The laying diagram: the fit of the run into the width, the boxes laid end
// to end, the length labels above the strip and below it for open
// channels, a typed work kind drawn under its name, and the same picture
// from the grid and from the stored rows.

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
        twips, px,
        {{QStringLiteral("Ａ"), 10, true, QStringLiteral("現場打ち開渠")},
         {QStringLiteral("Ｐ"), 10, false, QStringLiteral("管水路")}},
        20, 2);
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

// Items reaching past the stored total (a total of rounded lengths) and a
// short last item: every box, symbol and length stays inside the frame
// (the last 「M」 was cut at the frame and its 1.21 ran over the border).
TEST(LayingDiagramPaint, TheLastItemAndItsLengthStayInsideTheFrame)
{
    const double u = 305;
    const QSizeF twips(12 * u, 3 * u);
    const QSize px(int(12 * u / 15), int(3 * u / 15));
    const auto img = channel::paintLayingDiagram(
        twips, px,
        {{QStringLiteral("Ａ"), 5.3, false, QString()}, {QStringLiteral("Ｐ"), 5.3, false, QString()},
         {QStringLiteral("M"), 1.21, false, QString()}},
        9, 2);
    // The frame's last columns hold no ink: the strip and its texts end
    // inside it.
    EXPECT_FALSE(inkIn(img, 0, px.height() - 1, px.width() - 2, px.width() - 1));
    // The last box is drawn whole: its right side stands inside the frame.
    EXPECT_TRUE(inkIn(img, int(u / 15) + 2, int(2 * u / 15) - 2, px.width() - 40, px.width() - 3));
}

TEST(LayingDiagramLabel, ABoxShowsItsSymbolOrElseItsKindsName)
{
    const struct
    {
        const char* name;
        DiagramItem item;
        const char* label;
    } cases[] = {
        {"a kind of the list", {QStringLiteral("Ｐ"), 1, false, QStringLiteral("管水路")}, "Ｐ"},
        {"a typed kind", {QString(), 1, false, QStringLiteral("石積水路")}, "石積水路"},
        {"a typed kind, blank symbol",
         {QStringLiteral(" "), 1, false, QStringLiteral(" 石積水路 ")},
         "石積水路"},
        {"neither", {QString(), 1, false, QString()}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(channel::diagramLabel(c.item), QString::fromUtf8(c.label));
    }
}

// A name wider than its box is drawn smaller, inside the box, and one too
// long even at 6 points shows its start; a name that fits keeps the 10
// points of the symbols.
TEST(LayingDiagramPaint, ATypedNameStaysInsideItsBox)
{
    const QSizeF twips(13456, 983);
    const QSize px(897 * 2, 66 * 2);
    const double u = 983.0 / 3, pxPerTwip = 2.0 / 15;
    const int stripTop = int(u * pxPerTwip) + 2, stripBottom = int(2 * u * pxPerTwip) - 2;
    const struct
    {
        const char* name;
        const char* kind;
        double length;
    } cases[] = {{"fits", "石積水路", 4},
                 {"made smaller", "石積水路付帯工事", 4},
                 {"too long even at its smallest: its start", "石積水路付帯工事北山地区県道改良舗装補修工事", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto img = channel::paintLayingDiagram(
            twips, px, {{QString(), c.length, false, QString::fromUtf8(c.kind)}}, c.length, 2);
        const int left = int(std::ceil(u * pxPerTwip)), right = int((1 + c.length) * u * pxPerTwip);
        EXPECT_TRUE(inkIn(img, stripTop, stripBottom, left + 2, right - 2)) << "the name is drawn";
        EXPECT_FALSE(inkIn(img, stripTop, stripBottom, right + 2, px.width() - 1))
            << "nothing right of the box";
        EXPECT_FALSE(inkIn(img, stripTop, stripBottom, 0, left - 2)) << "nothing left of the box";
    }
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
        twips, px,
        {{QStringLiteral("Ｕ"), 12.5, true, QStringLiteral("Ｕ字溝開渠")},
         {QStringLiteral("Ｐ"), 8, false, QStringLiteral("管水路")}},
        20.5, 2);
    EXPECT_EQ(stored, expected);
    Mod_DBIO::gAdoCon->failStatement(1);
    QImage kept(2, 2, QImage::Format_RGB32);
    kept.fill(Qt::red);
    EXPECT_NE(channel::gfDrawSuiroZu(kept, twips, px, {70, 1, 1}), 0);
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(kept.size(), QSize(2, 2)) << "a failed query leaves the picture";
}

// A kind typed rather than picked is stored with code 0 and no symbol: its
// row is drawn in its place, under its name, and counts in the total; a
// row whose name is blanks is no item.
TEST_F(DiagramFromRows, ATypedKindIsDrawnInItsPlaceUnderItsName)
{
    treeRow(70, 7, 1);
    ASSERT_EQ(modASuiro::gfCreateSheet(70, 1, 1), 0);
    exec("UPDATE T水路工延長_BODY SET 工種名='管水路', 記号='Ｐ', 工種コード=4, 延長管理=6");
    for (const char* row :
         {"2, 0, '石積水路', '', 8", "3, 0, '  ', '', 5", "4, 2, 'Ｕ字溝開渠', 'Ｕ', 4"})
        exec(
            std::string("INSERT INTO T水路工延長_BODY (管理番号, ページ番号, カウンタ, 工種コード, "
                        "工種名, 記号, 延長管理) VALUES (70, 1, ") +
            row + ")");
    QImage stored;
    const QSizeF twips(13456, 983);
    const QSize px(897, 66);
    ASSERT_EQ(channel::gfDrawSuiroZu(stored, twips, px, {70, 1, 1}), 0);
    const auto expected =
        channel::paintLayingDiagram(twips, px,
                                    {{QStringLiteral("Ｐ"), 6, false, QStringLiteral("管水路")},
                                     {QString(), 8, false, QStringLiteral("石積水路")},
                                     {QStringLiteral("Ｕ"), 4, true, QStringLiteral("Ｕ字溝開渠")}},
                                    18, 2);
    EXPECT_EQ(stored, expected);
    channel::StoredDiagram read;
    ASSERT_EQ(channel::gfReadSuiroZu(read, {70, 1, 1}), 0);
    ASSERT_EQ(read.items.size(), 3u);
    EXPECT_EQ(channel::diagramLabel(read.items[1]), QStringLiteral("石積水路"));
    EXPECT_DOUBLE_EQ(read.total, 18);
    // The name is inked inside the second box, in the strip.
    const double u = 983.0 / 3;
    EXPECT_TRUE(inkIn(stored, int(u / 15) + 2, int(2 * u / 15) - 2, int(7 * u / 15) + 3,
                      int(15 * u / 15) - 3));
}

} // namespace
