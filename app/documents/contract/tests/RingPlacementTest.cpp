// Where a ring mark stands round its word, in cells of every size, as the
// documents place theirs. The documents' own cells give no ring a whole
// ellipse or square corners; the small sheet here shows each kind.

#include "documents/contract/DocumentReportFrame.h"

#include "report/PageCheck.h"
#include "report/ReportControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

namespace {

void expectRect(const QRectF& got, const QRectF& want)
{
    EXPECT_NEAR(got.left(), want.left(), 0.01);
    EXPECT_NEAR(got.top(), want.top(), 0.01);
    EXPECT_NEAR(got.right(), want.right(), 0.01);
    EXPECT_NEAR(got.bottom(), want.bottom(), 0.01);
}

// A small sheet of ringed words; its cells ruled by four rules.
class RingSheet : public contract::DocumentReportFrame
{
protected:
    void fourRules(report::Section& detail, const QRectF& cell)
    {
        hline(detail, cell.left(), cell.right(), cell.top(), 1);
        hline(detail, cell.left(), cell.right(), cell.bottom(), 1);
        vline(detail, cell.left(), cell.top(), cell.bottom(), 1);
        vline(detail, cell.right(), cell.top(), cell.bottom(), 1);
    }
    long runLoaders() override { return 0; }
};

// One word 「承諾」 at 10 pt ringed by an ellipse mark of line weight
// `weight` (or a licence mark, a ring with round ends), in a cell of four
// rules (or one ruled box) through `cell`.
class OneRing : public RingSheet
{
public:
    OneRing(const QRectF& cell, int weight, bool box, bool mark = false)
    {
        auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 4000);
        label(detail, QStringLiteral("word"), 1500, 1500, 600, 240, QStringLiteral("承諾"), 10, report::Align::Left);
        if (mark) {
            const contract::RingSpec rings[] = {{"ring", "word"}};
            addRings(detail, rings);
        } else {
            detail.add<contract::RingShape>(QStringLiteral("ring"), QRectF()).LineWeight = weight;
            ringWord(QStringLiteral("ring"), QStringLiteral("word"));
        }
        if (box) {
            auto& ruled = detail.add<report::Shape>(QStringLiteral("box"), cell, report::Shape::Rectangle);
            ruled.LineWeight = 2;
            return;
        }
        fourRules(detail, cell);
    }
};

// Two words ringed by licence marks in one cell of four rules through
// `cell`, 「大臣」 over 「知事」 or, `beside`, 「特定」 then 「一般」 on one
// line, `gap` twips apart (their labels' boxes).
class TwoRings : public RingSheet
{
public:
    TwoRings(const QRectF& cell, bool beside, double gap)
    {
        auto& detail = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 4000);
        label(detail, QStringLiteral("first"), 1500, 1500, 420, 240, beside ? QStringLiteral("特定") : QStringLiteral("大臣"),
              10, report::Align::Left);
        label(detail, QStringLiteral("second"), beside ? 1920 + gap : 1500, beside ? 1500 : 1740 + gap, 420, 240,
              beside ? QStringLiteral("一般") : QStringLiteral("知事"), 10, report::Align::Left);
        const contract::RingSpec rings[] = {{"ring1", "first"}, {"ring2", "second"}};
        addRings(detail, rings);
        fourRules(detail, cell);
    }
};

} // namespace

// An ellipse a fifth of a character (40 twips at 10 pt) clear above and
// below the word's ink and white (a 400 by 200 ink, a pen of 8 and 16 of
// white: 220 by 120 either side of the centre), through the corners of
// that and a tenth of a character wider; a room narrower than that makes
// it taller as far as it goes, its side gap halved where less than a
// tenth. A ring with round ends is as high, and passes the corners by
// its ends.
TEST(RingPlacement, ARingTakesTheHeightAndWidthItsRoomGives)
{
    const QRectF ink(1000, 1000, 400, 200);
    const struct
    {
        const char* what;
        QRectF room;
        bool ellipse;
        QRectF ring;
    } cases[] = {
        {"ellipse with room", {}, true, {847.3913, 940, 705.2175, 320}},
        {"ellipse in a narrow room", {880, 700, 640, 800}, true, {900, 906.0103, 600, 387.9794}},
        {"ellipse in a room with less than a tenth beside", {930, 700, 540, 800}, true, {950, 758.6517, 500, 682.6967}},
        {"round ends with room", {}, false, {905.8301, 940, 588.3399, 320}},
        // A room no higher than the word's white leaves no curve through its
        // corners: the ellipse as high as that white, twice as wide and a
        // tenth more.
        {"ellipse in a room no higher than the word", {0, 1000, 2400, 200}, true, {740, 980, 920, 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectRect(c.ellipse ? contract::ringAround(ink, 200, c.room, 8) : contract::stadiumAround(ink, 200, c.room, 8),
                   c.ring);
    }
}

// Each cell gives its word the ring it has room for, clear of the word and
// of the cell's rules by the page check: a whole ellipse in a roomy cell;
// round ends in a low cell, a thinner pen in one too low for the pen with
// its white on both sides; square corners in a cell just round the word's
// white, a licence mark's corners rounded as far as hold it in one a little
// wider; and the stroke midway between the word and a rule (or a ruled
// box's side) nearer than its white. The ink of 「承諾」 takes about
// 1524-1906 across, 1526-1706 down.
TEST(RingPlacement, EachCellGivesItsWordTheRingItHasRoomFor)
{
    enum Kind { Ellipse, RoundEnds, Rounded, Square };
    const struct
    {
        const char* what;
        QRectF cell; // through the rules' middles
        int weight;
        bool box; // one ruled box (2 wide) rather than four rules (1 wide)
        Kind kind;
        double pen;       // twips
        bool roomy;       // the ring keeps its white and the paper's 4 twips from every rule
        bool midwayAbove; // the rule above nearer than that: as much white inside as outside
        bool mark = false; // a licence mark rather than an ellipse mark
    } cases[] = {
        {"a roomy cell", {900, 1000, 1400, 1200}, 2, false, Ellipse, 30, true, false},
        {"a roomy ruled box", {900, 1000, 1400, 1200}, 2, true, Ellipse, 30, true, false},
        {"a ruled box close beside: a taller ellipse", {1420, 1300, 590, 630}, 1, true, Ellipse, 15, true, false},
        {"a low cell", {900, 1458.5, 1400, 315.4}, 1, false, RoundEnds, 15, true, false},
        {"a cell too low for the pen", {900, 1473.5, 1400, 285.4}, 2, false, RoundEnds, 8, false, false},
        {"a licence mark in a cell a little wider than the word's white", {1372.7, 1474.5, 684.6, 283.4}, 1, false, Rounded, 8, false, false, true},
        {"a licence mark in a cell just too narrow for round ends", {1357.7, 1474.5, 714.6, 283.4}, 1, false, Rounded, 8, false, false, true},
        {"a cell just round the word's white", {1472.7, 1474.5, 484.6, 283.4}, 1, false, Square, 8, false, false},
        {"a rule close above", {900, 1476.5, 1400, 600}, 1, false, RoundEnds, 8, false, true},
        {"a ruled box's top close above", {900, 1469, 1400, 600}, 1, true, RoundEnds, 8, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OneRing sheet(c.cell, c.weight, c.box, c.mark);
        sheet.ActiveReport_PageStart();
        const report::Section& detail = *sheet.sections().front();
        std::vector<report::DrawOp> ops;
        detail.control(QStringLiteral("ring"))->render(ops, QPointF(0, 0));
        ASSERT_EQ(ops.size(), 1u);
        const auto* whole = std::get_if<report::RectOp>(&ops.front());
        const auto* outline = std::get_if<report::PolygonOp>(&ops.front());
        ASSERT_TRUE(whole || outline);
        EXPECT_EQ(whole && whole->ellipse, c.kind == Ellipse);
        const double pen = whole ? whole->pen.width : outline->pen.width;
        EXPECT_DOUBLE_EQ(pen, c.pen);
        if (outline) {
            // The outline's points on its box's left side: one height (round
            // ends), part of the side (rounded corners), or all of it
            // (square corners).
            const QRectF box = outline->points.boundingRect();
            double top = box.bottom(), bottom = box.top();
            for (const QPointF& p : outline->points)
                if (std::abs(p.x() - box.left()) < 1e-6) {
                    top = std::min(top, p.y());
                    bottom = std::max(bottom, p.y());
                }
            const double side = bottom - top;
            const Kind kind = side < 1e-6 ? RoundEnds : side > box.height() - 1e-6 ? Square : Rounded;
            EXPECT_EQ(kind, c.kind) << side << " of the left side straight";
        }
        const QRectF ring = detail.control(QStringLiteral("ring"))->rect().adjusted(-pen / 2, -pen / 2, pen / 2, pen / 2);
        const double half = report::lineWeightToTwips(c.box ? 2 : 1) / 2;
        const QRectF inner = c.cell.adjusted(half, half, -half, -half);
        if (c.roomy) {
            EXPECT_GE(std::min({ring.left() - inner.left(), ring.top() - inner.top(), inner.right() - ring.right(),
                                inner.bottom() - ring.bottom()}),
                      20 - 1e-9);
        }
        if (c.midwayAbove) {
            const QRectF ink = contract::inkBox(*detail.control<report::TextControl>(QStringLiteral("word")));
            EXPECT_NEAR(ink.top() - (ring.top() + pen), ring.top() - inner.top(), 0.01);
        }
        report::Page page{QSizeF(6000, 5000), {}};
        for (const auto& control : detail.controls())
            control->render(page.ops, QPointF(0, 0));
        for (const report::PageFinding& f : report::checkPages({page}))
            EXPECT_FALSE(f.what.contains(QStringLiteral("ring"))) << f.text.toStdString() << " " << f.what.toStdString();
    }
}

// Two ringed words in one cell nearer than their rings' white share the gap
// between them: their strokes stand as far short of the middle between the
// two words' inks, the page's white and a twip or more apart, one over the
// other as one beside the other.
TEST(RingPlacement, TwoRingedWordsShareTheGapBetweenThem)
{
    const struct
    {
        const char* what;
        bool beside;
        double gap;
    } cases[] = {
        {"大臣 over 知事", false, 0},
        {"特定 beside 一般", true, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TwoRings sheet(QRectF(900, 1000, 2400, 1400), c.beside, c.gap);
        sheet.ActiveReport_PageStart();
        const report::Section& detail = *sheet.sections().front();
        const auto strokes = [&](const char* ring) {
            std::vector<report::DrawOp> ops;
            detail.control(QString::fromUtf8(ring))->render(ops, QPointF(0, 0));
            EXPECT_EQ(ops.size(), 1u);
            const auto* outline = std::get_if<report::PolygonOp>(&ops.front());
            EXPECT_NE(outline, nullptr);
            const double pen = outline ? outline->pen.width : 0;
            return detail.control(QString::fromUtf8(ring))->rect().adjusted(-pen / 2, -pen / 2, pen / 2, pen / 2);
        };
        const QRectF first = strokes("ring1"), second = strokes("ring2");
        const QRectF ink1 = contract::inkBox(*detail.control<report::TextControl>(QStringLiteral("first")));
        const QRectF ink2 = contract::inkBox(*detail.control<report::TextControl>(QStringLiteral("second")));
        const double middle = c.beside ? (ink1.right() + ink2.left()) / 2 : (ink1.bottom() + ink2.top()) / 2;
        const double firstEdge = c.beside ? first.right() : first.bottom();
        const double secondEdge = c.beside ? second.left() : second.top();
        EXPECT_NEAR(middle - firstEdge, secondEdge - middle, 0.01) << "the rings stand as far from the middle";
        EXPECT_GE(secondEdge - firstEdge, report::kRingClearance + 1 - 1e-9) << "the page's white and a twip apart";
    }
}
