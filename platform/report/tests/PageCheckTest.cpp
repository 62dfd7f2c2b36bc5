/*
 * Builds small pages out of drawing operations, runs the page check over each, and compares the
 * finding with the one its table row expects. Every row draws into an empty list, and the order of
 * drawing matters, since a filled shape hides the text before it and not the text after it. Many
 * rows come in pairs that differ by a few twips, by order or by a pen's style, and so pin down
 * where a finding begins. Positions are in twips, 20 to a point, on an A4 sheet of 11906 by 16838.
 */
#include "report/PageCheck.h"
#include "report/TextLayout.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// A 10 pt text run laid out at the top left of a box.
void text(std::vector<DrawOp>& ops, const QString& s, QRectF box)
{
    // The box carries no margin, so the run starts exactly at the box's left side; the rows below
    // count on that when they place marks at 1000 + w.
    layoutText(ops, s, FontSpec{}, Qt::black, TextBox{box});
}

} // namespace

// Each way a text can be lost on paper is found once, and a page that only
// touches or frames its texts gives no finding; so is each mark printed
// within 5 mm of the paper's edge.
TEST(PageCheck, FindsEachWayATextIsLost)
{
    struct Case
    {
        const char* name;
        // Appends to the page's operations in drawing order.
        std::function<void(std::vector<DrawOp>&)> draw;
        QString text;  // the run the finding names; empty: none expected
        // The start of the expected wording, so a row may stop before measured ink positions that
        // depend on the installed fonts.
        QString what;
    };
    // Spans x 1000 to 3000 and y 1000 to 1300; moved down by 300 it becomes the cell directly
    // beneath, sharing the edge at 1300.
    const QRectF box(1000, 1000, 2000, 300);
    // A text set in its box as a report's label is: inside its margin.
    auto boxed = [](std::vector<DrawOp>& ops, const QString& s, QRectF r, Align align) {
        TextBox tb{r, align};
        // Without the margin the first glyph would stand on the frame's left rule, which is a
        // finding of its own further down.
        tb.margin = kTextMargin;
        layoutText(ops, s, FontSpec{}, Qt::black, tb);
    };
    const std::vector<Case> cases = {
        {"a framed text", [&](auto& ops) {
             boxed(ops, QStringLiteral("設計高"), box, Align::Left);
             // The invalid colour leaves the frame unfilled. A filled rectangle drawn after the
             // text would count as covering it.
             ops.emplace_back(RectOp(box, Pen{}, QColor()));
         }, {}, {}},
        {"a framed right-aligned and centred text", [&](auto& ops) {
             boxed(ops, QStringLiteral("12.5"), box, Align::Right);
             boxed(ops, QStringLiteral("測点"), box.translated(0, 300), Align::Center);
             ops.emplace_back(RectOp(box, Pen{}, QColor()));
             ops.emplace_back(RectOp(box.translated(0, 300), Pen{}, QColor()));
         }, {}, {}},
        {"a text set on its box's left rule", [&](auto& ops) {
             text(ops, QStringLiteral("桝設置工"), box);
             // Runs from (1000,1100) to (1000,1400), along the side where the run begins, so it
             // touches the first glyph without passing through the word.
             ops.emplace_back(LineOp(box.topLeft() + QPointF(0, 100), box.bottomLeft() + QPointF(0, 100), Pen{}));
         }, QStringLiteral("桝設置工"), QStringLiteral("touches a rule at its left (1000,1100-1000,1400; ink")},
        {"a rule on the tops of the ideographs", [&](auto& ops) {
             text(ops, QStringLiteral("測定位置"), box.translated(0, 500));
             // The box was moved down to y 1500, so the rule lies on the top of the line of text
             // and reaches 200 twips past the box on both sides.
             ops.emplace_back(LineOp({800, 1500}, {3200, 1500}, Pen{}));
         }, QStringLiteral("測定位置"), QStringLiteral("touches a rule at its top (800,1500-3200,1500; ink")},
        {"a tick reaching a label's side", [&](auto& ops) {
             text(ops, QStringLiteral("15"), box.translated(0, 500));
             const double w = textWidth(QStringLiteral("15"), FontSpec{});
             // Starts 5 twips, a quarter of a point, after the run's advance width: no overlap,
             // yet too near to read as apart.
             ops.emplace_back(LineOp({1000 + w + 5, 1600}, {1000 + w + 120, 1600}, Pen{}));
         }, QStringLiteral("15"), QStringLiteral("touches a rule at its right")},
        {"a rule a little under the foot", [&](auto& ops) {
             text(ops, QStringLiteral("実測"), box.translated(0, 500));
             // 180 twips are 9 pt below the top of a 10 pt line, which puts the rule at the foot
             // of the ideographs.
             ops.emplace_back(LineOp({800, 1500 + 180}, {3200, 1500 + 180}, Pen{}));
         }, QStringLiteral("実測"), QStringLiteral("touches a rule at its foot")},
        {"text beside text", [&](auto& ops) {
             text(ops, QStringLiteral("設計高"), box);
             text(ops, QStringLiteral("実測高"), box.translated(0, 300));
         }, {}, {}},
        {"a filled shape drawn under it", [&](auto& ops) {
             // The same white fill that hides a text when drawn later is harmless here, because
             // the text is painted over it.
             ops.emplace_back(RectOp(box, Pen{}, Qt::white));
             boxed(ops, QStringLiteral("設計高"), box, Align::Left);
         }, {}, {}},
        {"off the paper", [&](auto& ops) { text(ops, QStringLiteral("印"), QRectF(11800, 1000, 400, 300)); },
         QStringLiteral("印"), QStringLiteral("lies outside the page")},
        {"wrapped past its box", [&](auto& ops) {
             // The eight characters break after the fifth, and a height of 200 holds one 10 pt
             // line. Each line is a run of its own, so the finding names the second line alone.
             text(ops, QStringLiteral("発注者名及び住所"), QRectF(1000, 1000, 900, 200));
         }, QStringLiteral("び住所"), QStringLiteral("is cut by its box")},
        {"a later white box", [&](auto& ops) {
             text(ops, QStringLiteral("●"), box);
             // Covers 900 to 1400 both ways, and with it the glyph at (1000,1000). White counts
             // like any other fill, as it paints over the ink.
             ops.emplace_back(RectOp(QRectF(900, 900, 500, 500), Pen{}, Qt::white));
         }, QStringLiteral("●"), QStringLiteral("is covered by a filled shape")},
        {"a later image", [&](auto& ops) {
             text(ops, QStringLiteral("長辺方向"), box);
             // Begins at x 1100, inside the four-character word, so covering a part of a run is
             // enough for a finding. Images are reported in the same words as filled shapes.
             ops.emplace_back(ImageOp{QRectF(1100, 900, 400, 400), QImage(4, 4, QImage::Format_RGB32), {}});
         }, QStringLiteral("長辺方向"), QStringLiteral("is covered by a filled shape")},
        {"a rule under its baseline and one in the blank between words", [&](auto& ops) {
             text(ops, QStringLiteral("測定者：　　　　印"), box);
             const double w = textWidth(QStringLiteral("測定者：　　"), FontSpec{});
             // Stands after two of the four wide blanks, inside the run's extent but away from its
             // ink, so the run must not be judged as one solid rectangle.
             ops.emplace_back(LineOp({1000 + w, 1000}, {1000 + w, 1300}, Pen{}));
             // 60 twips are 3 pt below the baseline, the distance of an underline, and clear of
             // the glyphs.
             ops.emplace_back(LineOp({1000, 1000 + ascent(FontSpec{}) + 60},
                                     {3000, 1000 + ascent(FontSpec{}) + 60}, Pen{}));
         }, {}, {}},
        {"a rule drawn before, through the word", [&](auto& ops) {
             // Drawn before the text, yet still a finding: a stroke spoils a word whichever of the
             // two comes first, unlike a fill.
             ops.emplace_back(LineOp({1200, 900}, {1200, 1400}, Pen{}));
             text(ops, QStringLiteral("直壁"), box);
         }, QStringLiteral("直壁"), QStringLiteral("is crossed by a rule (1200,900-1200,1400)")},
        {"a rule drawn after, along the middle of the word", [&](auto& ops) {
             text(ops, QStringLiteral("表土面高"), box);
             ops.emplace_back(LineOp({600, 1100}, {3000, 1100}, Pen{}));
         }, QStringLiteral("表土面高"), QStringLiteral("is crossed by a rule")},
        {"a rectangle's edge", [&](auto& ops) {
             text(ops, QStringLiteral("桝設置工"), box);
             // Unfilled, so the word is not covered; the left edge at x 1300 cuts it. The finding
             // gives that edge as a rule from y 800 to 1800, not the whole rectangle.
             ops.emplace_back(RectOp(QRectF(1300, 800, 1000, 1000), Pen{}, QColor()));
         }, QStringLiteral("桝設置工"), QStringLiteral("is crossed by a rule (1300,800-1300,1800)")},
        {"an invisible rule", [&](auto& ops) {
             text(ops, QStringLiteral("直壁"), box);
             // Has the same end points as the rule that crosses this word in an earlier row; the
             // transparent style alone takes the finding away.
             ops.emplace_back(LineOp({1200, 900}, {1200, 1400}, Pen{Qt::black, 15, LineStyle::Transparent}));
         }, {}, {}},
        {"a polyline's stroke through the word", [&](auto& ops) {
             text(ops, QStringLiteral("1:"), box);
             // The first stroke passes below the text at y 1300 and the last above it at y 900.
             // The middle one, at x 1100, crosses it, and the finding gives that stroke's own end
             // points.
             ops.emplace_back(PolygonOp(QPolygonF({{900, 1300}, {1100, 1300}, {1100, 900}, {1400, 900}}), Pen{},
                                        QColor(), false));
         }, QStringLiteral("1:"), QStringLiteral("is crossed by a rule (1100,1300-1100,900)")},
        {"a closed outline's last stroke", [&](auto& ops) {
             text(ops, QStringLiteral("計画"), box);
             // The points do not return to the first one. The stroke through the word is the
             // closing one, from (1200,800) back to (1200,1400), which the check has to add
             // itself.
             ops.emplace_back(PolygonOp(QPolygonF({{1200, 1400}, {600, 1400}, {600, 800}, {1200, 800}}), Pen{},
                                        QColor()));
         }, QStringLiteral("計画"), QStringLiteral("is crossed by a rule (1200,800-1200,1400)")},
        {"a polyline that ends before the word", [&](auto& ops) {
             text(ops, QStringLiteral("計画"), box);
             // At the word's height but ending at x 950, 50 twips before it, so a stroke must be
             // judged by its ends and not as an endless line.
             ops.emplace_back(PolygonOp(QPolygonF({{500, 1100}, {950, 1100}}), Pen{}, QColor(), false));
         }, {}, {}},
        {"a text 4 mm from the right edge", [&](auto& ops) {
             // 227 twips are 4 mm, so the box ends at x 11679, inside the 5 mm strip along the
             // right edge.
             text(ops, QStringLiteral("印"), QRectF(11906 - 227 - 200, 1000, 200, 300));
         }, QStringLiteral("印"), QStringLiteral("lies within 5 mm of the paper's edge")},
        {"a rule 3 mm from the right edge", [&](auto& ops) {
             // 170 twips are 3 mm, giving x 11736. With no text on the page, the finding's text
             // describes the mark itself by kind and coordinates.
             ops.emplace_back(LineOp({11906 - 170, 1000}, {11906 - 170, 3000}, Pen{}));
         }, QStringLiteral("a line (11736,1000-11736,3000)"), QStringLiteral("lies within 5 mm of the paper's edge")},
        {"a table border 4 mm under the top", [&](auto& ops) {
             ops.emplace_back(RectOp(QRectF(1000, 227, 5000, 2000), Pen{}, QColor()));
         }, QStringLiteral("a rectangle (1000,227-6000,2227)"), QStringLiteral("lies within 5 mm of the paper's edge")},
        {"a drawing's outline reaching to 2 mm of the bottom", [&](auto& ops) {
             // 113 twips are 2 mm: the lower end lies at y 16725, and the finding gives the
             // outline's extent.
             ops.emplace_back(PolygonOp(QPolygonF({{1000, 15000}, {2000, 16838 - 113}}), Pen{}, QColor(), false));
         }, QStringLiteral("a polyline (1000,15000-2000,16725)"), QStringLiteral("lies within 5 mm of the paper's edge")},
        {"a picture to the left edge", [&](auto& ops) {
             ops.emplace_back(ImageOp{QRectF(0, 1000, 400, 400), QImage(4, 4, QImage::Format_RGB32), {}});
         }, QStringLiteral("a picture (0,1000-400,1400)"), QStringLiteral("lies within 5 mm of the paper's edge")},
        {"marks 5 mm inside, a white ground and an unseen line over the whole paper", [&](auto& ops) {
             // Everything visible below is placed this far in, 8 twips beyond the margin, so the
             // row sits just on the accepted side.
             const double in = kEdgeMargin + 8;
             // White fill and a transparent pen leave no mark on paper, so reaching the edge is no
             // finding; coming first, it does not cover the text either.
             ops.emplace_back(RectOp(QRectF(0, 0, 11906, 16838), Pen{Qt::black, 15, LineStyle::Transparent}, Qt::white));
             ops.emplace_back(LineOp({0, 0}, {11906, 16838}, Pen{Qt::black, 15, LineStyle::Transparent}));
             ops.emplace_back(RectOp(QRectF(in, in, 11906 - 2 * in, 16838 - 2 * in), Pen{}, QColor()));
             text(ops, QStringLiteral("印"), QRectF(11906 - in - 300, 16838 - in - 300, 300, 300));
         }, {}, {}},
        {"a point's circle beside its number", [&](auto& ops) {
             text(ops, QStringLiteral("0.03"), box);
             const double w = textWidth(QStringLiteral("0.03"), FontSpec{});
             // The last argument makes the shape round. It starts 2 twips, a tenth of a point,
             // after the number, against 60 twips in the row that passes.
             ops.emplace_back(RectOp(QRectF(1000 + w + 2, 1060, 90, 90), Pen{}, QColor(), true));
         }, QStringLiteral("0.03"), QStringLiteral("touches a drawn circle")},
        {"a pipe's circle through a word", [&](auto& ops) {
             text(ops, QStringLiteral("支管"), box);
             // Centre (875,875), radius 275: at y 1100 the outline is at x 875 + 158 = 1033,
             // inside the word that starts at 1000.
             ops.emplace_back(RectOp(QRectF(600, 600, 550, 550), Pen{}, QColor(), true));
         }, QStringLiteral("支管"), QStringLiteral("is crossed by a drawn circle")},
        {"a number on its point's dot", [&](auto& ops) {
             // Spans x 960 to 1020, so it runs 20 twips under the first figure. Being drawn first
             // it covers nothing, but it still counts as crossing.
             ops.emplace_back(RectOp(QRectF(960, 1100, 60, 60), Pen{}, Qt::black, true));
             text(ops, QStringLiteral("0.03"), box);
         }, QStringLiteral("0.03"), QStringLiteral("is crossed by a drawn circle")},
        {"a point's circle a clearance away", [&](auto& ops) {
             text(ops, QStringLiteral("0.03"), box);
             const double w = textWidth(QStringLiteral("0.03"), FontSpec{});
             ops.emplace_back(RectOp(QRectF(1000 + w + 60, 1060, 90, 90), Pen{}, QColor(), true));
         }, {}, {}},
        {"a ring round one word a hair above the next", [&](auto& ops) {
             text(ops, QStringLiteral("専任"), box);
             text(ops, QStringLiteral("非専任"), box.translated(0, 400));
             // The ring's bottom is at 940 + 470 = 1410, while the lower word's box starts at
             // 1400. The word inside the ring gets no finding; the one below is named.
             ops.emplace_back(RectOp(QRectF(850, 940, 720, 470), Pen{}, QColor(), true));
         }, QStringLiteral("非専任"), QStringLiteral("is touched by the ring round another word")},
        // A ring keeps three quarters of a point to its cell's rule: at
        // 0.6 pt it read on the printed page as lying on the rule.
        {"a ring round a word 0.6 pt above its cell's rule", [&](auto& ops) {
             text(ops, QStringLiteral("専任"), box);
             ops.emplace_back(RectOp(QRectF(850, 940, 720, 470), Pen{}, QColor(), true));
             // 1410 is the ring's bottom. Past the fixed 15, the rule stands off by 12 twips, 0.6
             // pt, less than the 15 twips that three quarters of a point make.
             ops.emplace_back(LineOp({600, 1410 + 15 + 12}, {3000, 1410 + 15 + 12}, Pen{}));
         }, QStringLiteral("専任"), QStringLiteral("has its ring (850,940-1570,1410) touching a rule")},
        {"a ring round a word a point above its cell's rule", [&](auto& ops) {
             text(ops, QStringLiteral("専任"), box);
             ops.emplace_back(RectOp(QRectF(850, 940, 720, 470), Pen{}, QColor(), true));
             // The same layout with 20 twips, a full point, which is more than the 15 needed.
             ops.emplace_back(LineOp({600, 1410 + 15 + 20}, {3000, 1410 + 15 + 20}, Pen{}));
         }, {}, {}},
        {"a number running into its unit", [&](auto& ops) {
             // The glyphs' side bearings apart less a little: 0.15 pt of white.
             std::vector<DrawOp> probe;
             text(probe, QStringLiteral("5.3"), box);
             text(probe, QStringLiteral("(%)"), box);
             // Both probe runs start at the same place, so this difference is the shift at which
             // the two inks just meet. The probe list stays off the page and adds no findings.
             const double gap = glyphInkBoxes(std::get<TextOp>(probe[0])).back().right()
                 - glyphInkBoxes(std::get<TextOp>(probe[1])).front().left();
             text(ops, QStringLiteral("5.3"), box);
             text(ops, QStringLiteral("(%)"), box.translated(gap + 3, 0));
         }, QStringLiteral("5.3"), QStringLiteral("touches another text at its right \"(%)\"")},
        {"a number whose last figure runs into its smaller unit", [&](auto& ops) {
             // As A180 printed 「5.3(%)」: the 8.5 pt figure's ink 20 twips
             // into the 7 pt bracket's, too little to count as overprinted.
             FontSpec value, unit;
             value.size = 8.5;
             unit.size = 7;
             std::vector<DrawOp> probe;
             layoutText(probe, QStringLiteral("5.3"), value, Qt::black, TextBox{box});
             layoutText(probe, QStringLiteral("(%)"), unit, Qt::black, TextBox{box});
             const double gap = textInk(std::get<TextOp>(probe[0])).right()
                 - textInk(std::get<TextOp>(probe[1])).left();
             layoutText(ops, QStringLiteral("5.3"), value, Qt::black, TextBox{box});
             // A shift of gap would make the two extents meet; 20 less pushes them a point into
             // each other. The finding must still be a touch, not an overprint.
             layoutText(ops, QStringLiteral("(%)"), unit, Qt::black, TextBox{box.translated(gap - 20, 10)});
         }, QStringLiteral("5.3"), QStringLiteral("touches another text at its right \"(%)\"")},
        {"a number a clearance before its unit", [&](auto& ops) {
             // Their characters' cells apart and their ink more than half
             // a point.
             std::vector<DrawOp> probe;
             text(probe, QStringLiteral("5.3"), box);
             text(probe, QStringLiteral("(%)"), box);
             const TextOp& value = std::get<TextOp>(probe[0]);
             const TextOp& unit = std::get<TextOp>(probe[1]);
             const double cells = textInk(value).right() - textInk(unit).left();
             const double ink = glyphInkBoxes(value).back().right() - glyphInkBoxes(unit).front().left();
             text(ops, QStringLiteral("5.3"), box);
             // Taking the larger shift meets both conditions at once: at least 2 twips between the
             // cells and at least 12, or 0.6 pt, between the inks.
             text(ops, QStringLiteral("(%)"), box.translated(std::max(cells + 2, ink + 12), 0));
         }, {}, {}},
        {"a number's ink a clearance before its unit's, their cells running into each other", [&](auto& ops) {
             std::vector<DrawOp> probe;
             text(probe, QStringLiteral("5.3"), box);
             text(probe, QStringLiteral("(%)"), box);
             const double cells = textInk(std::get<TextOp>(probe[0])).right() - textInk(std::get<TextOp>(probe[1])).left();
             const double ink = glyphInkBoxes(std::get<TextOp>(probe[0])).back().right()
                 - glyphInkBoxes(std::get<TextOp>(probe[1])).front().left();
             // The row needs cells that still overlap at a shift of ink + 12, which holds only if
             // cells is larger than that. A failure leaves just this lambda, with nothing drawn,
             // so the count below fails too.
             ASSERT_GT(cells - ink, 12.0) << "the faces' side bearings hold less than the page's white";
             text(ops, QStringLiteral("5.3"), box);
             text(ops, QStringLiteral("(%)"), box.translated(ink + 12, 0));
         }, QStringLiteral("5.3"), QStringLiteral("touches another text at its right \"(%)\"")},
        {"a caption's opening bracket whose empty half stands under the word before", [&](auto& ops) {
             // 「出来形管理表」 then 「（管口管理）」: the bracket's ink keeps
             // to the right half of its cell in every face.
             text(ops, QStringLiteral("出来形管理表"), box);
             // The cells overlap by 30 twips, 1.5 pt, but the bracket's ink starts far enough into
             // its own cell to stay clear of the word.
             text(ops, QStringLiteral("（管口管理）"), box.translated(textWidth(QStringLiteral("出来形管理表"), FontSpec{}) - 30, 0));
         }, {}, {}},
        {"two words' rings side by side", [&](auto& ops) {
             text(ops, QStringLiteral("大臣"), box);
             text(ops, QStringLiteral("特定"), box.translated(700, 0));
             ops.emplace_back(RectOp(QRectF(880, 930, 640, 330), Pen{}, QColor(), true));
             // The first ring ends at 880 + 640 = 1520 and this one starts at 1528, leaving 8
             // twips, 0.4 pt. The finding names the first word and carries the second as the other
             // text.
             ops.emplace_back(RectOp(QRectF(1528, 930, 640, 330), Pen{}, QColor(), true));
         }, QStringLiteral("大臣"), QStringLiteral("has its ring (880,930-1520,1260) touching the ring round another word \"特定\"")},
        {"a value over its caption", [&](auto& ops) {
             text(ops, QStringLiteral("(H-5)="), box);
             // Starts 300 twips into the caption, among its characters. The earlier run is the one
             // named; the later one appears in quotes.
             text(ops, QStringLiteral("12.5"), box.translated(300, 0));
         }, QStringLiteral("(H-5)="), QStringLiteral("is overprinted by another text \"12.5\"")},
    };
    for (const Case& c : cases) {
        Page page{QSizeF(11906, 16838), {}};
        c.draw(page.ops);
        const auto found = checkPages({page});
        if (c.text.isEmpty()) {
            // The message is built only when the expectation fails, so front() is never called on
            // an empty list.
            EXPECT_TRUE(found.empty()) << c.name << ": " << found.front().text.toStdString() << " "
                                       << found.front().what.toStdString();
            continue;
        }
        // Exactly one, so a fault reported twice fails as well. It must be an assertion, since the
        // lines below read found[0]; a failure ends the test and skips the remaining rows.
        ASSERT_EQ(found.size(), 1u) << c.name << ": "
                                    << (found.empty() ? std::string("nothing found")
                                                      : found.front().text.toStdString() + " "
                                                            + found.front().what.toStdString() + " / "
                                                            + found.back().text.toStdString() + " "
                                                            + found.back().what.toStdString());
        EXPECT_EQ(found[0].text, c.text) << c.name;
        QString what = found[0].what;
        // Joins the other text on in quotes, giving for example: touches another text at its right
        // "(%)". A row can then check both in one string.
        if (!found[0].other.isEmpty())
            what += QStringLiteral(" \"") + found[0].other + QLatin1Char('"');
        EXPECT_TRUE(what.startsWith(c.what)) << c.name << ": " << what.toStdString();
        // Pages are numbered from 1, so the single page given is page 1.
        EXPECT_EQ(found[0].page, 1) << c.name;
    }
}
