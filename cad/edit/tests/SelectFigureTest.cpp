// The Select group driven as the user and the host drive it: words through
// the control, clicks, boxes and Shift picks on the shown control, the
// handle test, the format tool-bar requests and the select-by-type window.

#include "WidgetHost.h"

#include "edit/clsEditFigure.h"
#include "edit/clsSelectFigure.h"
#include "forms/ModalRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace cadstore;
using edittest::Host;
using edittest::P;
using Request = edittest::Request;

TEST(SelectWords, CountsCaptionsAndModes)
{
    Host h;
    EXPECT_EQ(h.word({"SelectKey"}), -1);
    EXPECT_EQ(h.word({"SelectFigure", "x"}), -1);
    EXPECT_EQ(h.root().gfGetCommandName("SelectAll"), "全て選択");
    EXPECT_EQ(h.root().gfGetCommandName("SelectPoint"), "");
    EXPECT_EQ(h.root().gfGetCommandName("SelectKey"), "");
    h.word({"SelectTypePart"});
    h.word({"SelectRun"});
    EXPECT_EQ(h.root().intSubMode(1), 101);
    h.word({"SelectRegion"});
    EXPECT_EQ(h.root().intSubMode(1), 11);
    h.word({"SelectRun"});
    EXPECT_EQ(h.root().intSubMode(1), 100);
}

TEST(SelectByMouse, AClickTakesTheNearestOutline)
{
    Host h;
    const long near = h.line({100, 101}, {300, 101});
    const long far = h.line({100, 103}, {300, 103});
    ASSERT_EQ(h.word({"SelectTypePerfect"}), 0);
    h.click({200, 100});
    EXPECT_TRUE(h.marked(near));
    EXPECT_FALSE(h.marked(far));
    // Far from both: nothing.
    h.click({200, 300});
    EXPECT_EQ(h.db().FigureMarkCount(), 0);
}

// Shift held with a click adds even when the Shift key itself went to
// another window (a tool bar had the focus): the click carries it. A plain
// click after it picks afresh.
TEST(SelectByMouse, ShiftHeldWithTheClickAddsWithoutTheKeyReachingTheControl)
{
    Host h;
    const long a = h.line({100, 100}, {300, 100});
    const long b = h.line({100, 200}, {300, 200});
    const long c = h.line({100, 300}, {300, 300});
    ASSERT_EQ(h.word({"SelectTypePerfect"}), 0);
    h.click({200, 100});
    h.modifiers = Qt::ShiftModifier;
    h.click({200, 200});
    EXPECT_TRUE(h.marked(a));
    EXPECT_TRUE(h.marked(b));
    h.modifiers = Qt::NoModifier;
    h.click({200, 300});
    EXPECT_FALSE(h.marked(a));
    EXPECT_FALSE(h.marked(b));
    EXPECT_TRUE(h.marked(c));
}

// A marker is as near as its point: a click far from it leaves it alone.
TEST(SelectByMouse, AMarkerIsPickedOnlyNearItsPoint)
{
    Host h;
    h.db().gfSetMarker(FidMarker, h.at({400, 400}, 1001));
    const long marker = h.db().FigureCtrl()->Last();
    h.word({"SelectTypePerfect"});
    h.click({100, 100});
    EXPECT_FALSE(h.marked(marker));
    h.click({401, 400});
    EXPECT_TRUE(h.marked(marker));
}

// Of two nested filled outlines round the click the smaller is taken,
// whichever way their points run.
TEST(SelectByMouse, TheSmallerFilledFigureWinsWhicheverWayItRuns)
{
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        Host h;
        auto square = [&](double cx, double cy, double r) {
            std::vector<QPointF> c{{cx - r, cy - r}, {cx + r, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}};
            if (!clockwise)
                std::reverse(c.begin(), c.end()); // pixels run Y down
            std::vector<double> x{0}, y{0}, z{0};
            std::vector<short> nid{0};
            for (const QPointF& p : c) {
                auto [wx, wy] = h.world(p);
                x.push_back(wx), y.push_back(wy), z.push_back(0), nid.push_back(1006);
            }
            h.db().gsSetFillAttribute(0xFF, 0xFF, 1);
            h.db().gfSetPolygon(FidPolygon, x, y, z, nid, 4);
            const long a = h.db().FigureCtrl()->Last();
            h.db().gfRenewFigureFillAttribute(a, 0xFF, 0xFF, 1, 1);
            return a;
        };
        const long big = square(300, 240, 100);
        const long small = square(300, 240, 30);
        h.word({"SelectTypePerfect"});
        h.click({300, 240});
        EXPECT_TRUE(h.marked(small));
        EXPECT_FALSE(h.marked(big));
    }
}

// A click on any part of an arc takes it: the part before 0 degrees, the
// part after it, and arcs turned past 0 degrees. A line 12 pixels beyond the
// arc's far side is the neighbour a wrong measure would take instead.
TEST(SelectByMouse, AClickOnAnyPartOfAnArcTakesIt)
{
    struct Row { const char* name; double r1, r2, axis, s, e; std::vector<double> dirs; } rows[] = {
        {"circle arc 300 to 60", 100, 100, 0, 300, 60, {301, 330, 0, 30, 59}},
        {"circle arc 0 to 90 turned 300", 100, 100, 300, 0, 90, {1, 45, 89}},
        {"elliptic arc 330 to 45 turned 300", 150, 80, 300, 330, 45, {331, 350, 0, 20, 44}},
    };
    const double pi = 3.14159265358979;
    for (const Row& r : rows) {
        for (double dir : r.dirs) {
            SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(dir));
            Host h;
            const double px = h.px();
            auto [cx, cy] = h.world({320, 240});
            const double a = r.axis * pi / 180, r1 = r.r1 * px, r2 = r.r2 * px;
            h.db().gfSetEllipseArc(FidEllipseArc, P(cx, cy, 2011), P(cx + r1 * std::cos(a), cy + r1 * std::sin(a), 2013),
                                   P(cx - r2 * std::sin(a), cy + r2 * std::cos(a), 2014), r.s, r.e, 2015);
            const long arc = h.db().FigureCtrl()->Last();
            // The curve point in direction `dir` of the arc's own axes, in pixels.
            const double t = std::atan2(std::sin(dir * pi / 180) * r.r1 / r.r2, std::cos(dir * pi / 180));
            const double ex = r.r1 * std::cos(t), ey = r.r2 * std::sin(t);
            const double wx = ex * std::cos(a) - ey * std::sin(a), wy = ex * std::sin(a) + ey * std::cos(a);
            const QPoint onArc(int(std::lround(320 + wx)), int(std::lround(240 - wy)));
            const double len = std::hypot(wx, wy);
            const QPointF beyond(320 + wx * (len + 12) / len, 240 - wy * (len + 12) / len);
            const QPointF along(-wy / len * 40, -wx / len * 40);
            const long neighbour = h.line(beyond - along, beyond + along);
            ASSERT_EQ(h.word({"SelectTypePerfect"}), 0);
            h.click(onArc);
            EXPECT_TRUE(h.marked(arc));
            EXPECT_FALSE(h.marked(neighbour));
        }
    }
}

TEST(SelectByMouse, ABoxTakesWhatLiesInsideAndShiftAdds)
{
    Host h;
    const long inside = h.line({100, 100}, {200, 150});
    const long across = h.line({150, 120}, {400, 120});
    const long other = h.line({100, 400}, {300, 400});
    const long far = h.line({500, 450}, {600, 450});
    h.word({"SelectTypePerfect"});
    h.drag({90, 90}, {250, 200});
    EXPECT_TRUE(h.marked(inside));
    EXPECT_FALSE(h.marked(across));
    h.word({"SelectTypePart"});
    h.drag({90, 90}, {250, 200});
    EXPECT_TRUE(h.marked(inside));
    EXPECT_TRUE(h.marked(across));
    EXPECT_FALSE(h.marked(other));
    // Shift held: a click adds the line under it and keeps the others.
    h.key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    h.click({200, 400});
    EXPECT_TRUE(h.marked(other));
    EXPECT_TRUE(h.marked(inside));
    h.key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    // Without Shift a press inside the marked range takes its move handle:
    // the marks stay. A click away from the range picks afresh.
    h.click({200, 400});
    EXPECT_TRUE(h.marked(other));
    EXPECT_TRUE(h.marked(inside));
    h.click({550, 450});
    EXPECT_TRUE(h.marked(far));
    EXPECT_FALSE(h.marked(other));
    EXPECT_FALSE(h.marked(inside));
}

TEST(SelectWords, AllKeysAndLayers)
{
    Host h;
    auto onLayer = [&](long layer) {
        long p = layer, l = layer, v = 1;
        h.db().gfSetLayer(layer, 1, p, "", "");
        h.db().gsSetLayerAttribute(l, v, p);
    };
    onLayer(1);
    const long a = h.line({10, 10}, {20, 20});
    h.db().gfRenewFigureKeyData(a, " 杭 ", 0);
    onLayer(2);
    const long b = h.line({30, 30}, {40, 40});
    h.db().gfRenewFigureKeyData(b, "杭", 0);
    const long c = h.line({50, 50}, {60, 60});
    EXPECT_EQ(h.word({"SelectAll"}), 3);
    EXPECT_EQ(h.word({"SelectKey", "杭"}), 2); // blanks round a key do not count
    EXPECT_EQ(h.word({"SelectKeyAndLayer", "杭", "2"}), 1);
    EXPECT_TRUE(h.marked(b));
    // A layer outside 1 to 16 marks nothing and leaves every layer
    // searchable as it was.
    h.root().setIntLayerSearch(5, 0);
    std::vector<short> before;
    for (short l = 1; l <= 16; ++l)
        before.push_back(h.root().intLayerSearch(l));
    for (const char* layer : {"0", "99", "-3"}) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(h.word({"SelectKeyAndLayer", "杭", layer}), 0);
        for (short l = 1; l <= 16; ++l)
            EXPECT_EQ(h.root().intLayerSearch(l), before[size_t(l - 1)]) << l;
    }
    EXPECT_EQ(h.word({"SelectAll"}), 3);
    (void)c;
}

// The kind filter holds in every way of selecting: with lines only chosen,
// 全て選択, a box and a click on a rectangle's edge pass the rectangle by;
// with rectangles only, the click takes it.
TEST(SelectWords, TheKindFilterHoldsForAllABoxAndAClick)
{
    Host h;
    const long line = h.line({100, 100}, {200, 100});
    h.db().gfSetRect(FidRect, h.at({300, 300}, 1002), h.at({400, 300}, 1005), h.at({400, 400}, 1005),
                     h.at({300, 400}, 1005));
    const long rect = h.db().FigureCtrl()->Last();
    const auto only = [&](short entry) {
        for (short i = 0; i <= 15; ++i)
            h.select().setIntSelFigure(i, i == entry ? 1 : 0);
    };
    only(2); // lines
    EXPECT_EQ(h.word({"SelectAll"}), 1);
    EXPECT_TRUE(h.marked(line));
    EXPECT_FALSE(h.marked(rect));
    h.word({"SelectTypePart"});
    h.click({600, 50});
    h.drag({50, 50}, {450, 450});
    EXPECT_TRUE(h.marked(line));
    EXPECT_FALSE(h.marked(rect)) << "a box passes a kind left out";
    h.click({600, 50});
    h.click({350, 300});
    EXPECT_FALSE(h.marked(rect)) << "a click passes a kind left out";
    only(5); // rectangles
    h.click({600, 50});
    h.click({350, 300});
    EXPECT_TRUE(h.marked(rect));
    EXPECT_FALSE(h.marked(line));
    only(0); // every kind
    EXPECT_EQ(h.word({"SelectAll"}), 2);
}

TEST(FormatToolBar, RequestsDescribeTheFirstMarkedFigure)
{
    Host h;
    h.db().gsSetLineAttribute(255, 2, 3);
    h.db().gsSetFillAttribute(0x10, 0x20, 1);
    h.db().gfSetLine(FidLine, P(0, 0, 1002), P(10, 10, 1005));
    h.db().gsSetDimensionAttribute(0x00FF00, 1, 2, 0, 10, 3);
    h.db().gsSetLineAttribute(0x00FF00, 0, 1);
    h.db().gfSetDrawer(FidDrawer, P(100, 100, 3502), P(110, 100, 3503), P(110, 110, 3504), P(120, 110, 3505), 1, 2,
                       0, 3506, 0, 10, 3, 3507);
    h.requests.clear();
    h.word({"SelectCancel"});
    // The tool-bar requests, then the emptied undo buffer.
    EXPECT_EQ(h.requests, (std::vector<Request>{{"SetFormatToolBarSetFrame3D", ""},
                                                {"RefreshFormatToolBar", ""},
                                                {"UndoBufferChanged", "0"}}));
    EXPECT_EQ(h.root().clsDataBase()->FigureMarkCount(), 0);
    EXPECT_TRUE(h.root().SaveCheck());

    h.requests.clear();
    h.word({"SelectAll"});
    EXPECT_EQ(h.requests, (std::vector<Request>{{"SetFormatToolBarSetFrameFlat", ""},
                                                {"SetFormatToolBarSetLineColor", " 255"},
                                                {"SetFormatToolBarSetLineWidth", " 3"},
                                                {"SetFormatToolBarSetLineStyle", " 2"},
                                                {"SetFormatToolBarSetForeColor", " 16"},
                                                {"SetFormatToolBarSetBackColor", " 32"},
                                                {"SetFormatToolBarSetFillStyle", " 1"}}));
    // A leader alone: its own dimension colour, not the line's seen before.
    h.db().gsSetMarkAll(0);
    h.db().gsSetMarkFigure(h.db().FigureCtrl()->Last(), 1);
    h.requests.clear();
    h.select().gsSetToolBarFormat();
    EXPECT_EQ(h.requests, (std::vector<Request>{{"SetFormatToolBarSetFrameFlat", ""},
                                                {"SetFormatToolBarSetDimArrowTypeS", " 1"},
                                                {"SetFormatToolBarSetDimArrowTypeE", " 2"},
                                                {"SetFormatToolBarSetDimDispType", " 0"},
                                                {"SetFormatToolBarSetDimDispAway", " 3"},
                                                {"SetFormatToolBarSetDimDispOut", " 10"},
                                                {"SetFormatToolBarSetDimColor", " 65280"}}));
}

TEST(Handles, TheRangeOfTheMarkedFiguresOffersScaleAndMove)
{
    Host h;
    h.db().gfSetLine(FidLine, P(1000, 2000, 1002), P(3000, 4000, 1005));
    h.word({"SelectAll"});
    h.word({"SelectTypePerfect"});
    const double e = h.px(); // within the 4-pixel half width
    struct Row
    {
        double x, y;
        short code;
        long pointer;
    };
    const Row rows[] = {{1000 - e, 4000 + e, 413, 8}, {2000, 4000, 417, 7}, {3000, 4000, 412, 6},
                        {1000, 3000, 419, 9},         {3000, 3000, 418, 9}, {1000, 2000, 415, 6},
                        {2000, 2000, 416, 7},         {3000, 2000, 414, 8}, {2500, 2500, 102, 3101},
                        {5000, 5000, -1, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(h.select().gsTestEditMode(r.x, r.y), r.code);
        EXPECT_EQ(h.select().gsTestAndCursorEditMode(r.x, r.y), r.code);
        EXPECT_EQ(h.root().clsInput()->MouseType(), r.pointer);
    }
    // Shift held: no handle test.
    h.key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(h.select().gsTestEditMode(2500, 2500), -1);
    h.key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    // Outside the select mode the test is not allowed.
    short sub = 102;
    h.root().gsInputMode(3, sub);
    EXPECT_EQ(h.select().gsTestAndSetEditMode(2500, 2500), -1);
}

// Through the control: the pointer over a handle of the marked range shows
// the handle's pointer.
TEST(Handles, ThePointerOverAHandleShowsIt)
{
    Host h;
    h.root().clsConvert()->gsSetWindowPort(0, 0, 10 * h.pic->width(), 10 * h.pic->height());
    h.db().gfSetLine(FidLine, P(1000, 1000, 1002), P(3000, 2000, 1005));
    h.word({"SelectAll"});
    h.word({"SelectTypePerfect"});
    const auto over = [&](double x, double y) {
        h.send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(int(x / 10), h.pic->height() - int(y / 10)));
        return h.root().clsInput()->MouseType();
    };
    EXPECT_EQ(over(1000, 2000), 8);    // top left
    EXPECT_EQ(over(3000, 1500), 9);    // right middle
    EXPECT_EQ(over(2000, 1500), 3101); // inside: the move
    EXPECT_EQ(over(5000, 4000), 0);
}

// The select-by-type window as the user fills it.
TEST(SelectFigureType, OkWritesTheFilterAndCloseWritesNothing)
{
    Host h;
    h.word({"SelectTypePart"});
    bool sawPart = false;
    {
        forms::ModalDriverScope drive([&](QDialog& d) {
            sawPart = d.findChild<QRadioButton*>("optRange_1")->isChecked();
            // "全図形" in force: the boxes are disabled until 図形指定.
            EXPECT_FALSE(d.findChild<QCheckBox*>("chkFigure_0")->isEnabled());
            d.findChild<QRadioButton*>("optFigType_1")->click();
            EXPECT_TRUE(d.findChild<QCheckBox*>("chkFigure_0")->isEnabled());
            d.findChild<QPushButton*>("cmdAllReset")->click();
            d.findChild<QPushButton*>("cmdOK")->click();
            // Nothing ticked: refused, the window stays.
            EXPECT_FALSE(d.isHidden());
            d.findChild<QCheckBox*>("chkFigure_1")->click();
            // 指定有り opens the key box in a text box's white, 指定無し shuts
            // it in the buttons' grey: a pixel inside the box as painted.
            auto* key = d.findChild<QLineEdit*>("txtKey");
            const auto inside = [&] { return key->grab().toImage().pixelColor(key->width() / 2, key->height() / 2); };
            const QColor white = QApplication::palette().color(QPalette::Active, QPalette::Base);
            const QColor grey = QApplication::palette().color(QPalette::Active, QPalette::Button);
            ASSERT_NE(white, grey);
            d.findChild<QRadioButton*>("optKey_1")->click();
            EXPECT_TRUE(key->isEnabled());
            EXPECT_EQ(inside(), white) << inside().name().toStdString();
            d.findChild<QRadioButton*>("optKey_0")->click();
            EXPECT_FALSE(key->isEnabled());
            EXPECT_EQ(inside(), grey) << inside().name().toStdString();
            d.findChild<QRadioButton*>("optKey_1")->click();
            EXPECT_EQ(inside(), white) << inside().name().toStdString();
            QTest::keyClicks(d.findChild<QLineEdit*>("txtKey"), "K7");
            d.findChild<QPushButton*>("cmdOK")->click();
        });
        EXPECT_EQ(h.word({"SelectTypeDetail"}), 0);
    }
    EXPECT_TRUE(sawPart);
    ASSERT_EQ(h.prompter.questions(forms::ScriptedPrompter::Kind::Message).size(), 1u);
    EXPECT_EQ(h.prompter.questions(forms::ScriptedPrompter::Kind::Message)[0].text, "図形が１つも選択されていません。");
    EXPECT_EQ(h.root().intSubMode(1), 11);
    EXPECT_EQ(h.select().intSelFigure(0), 0);
    EXPECT_EQ(h.select().intSelFigure(2), 1);
    EXPECT_EQ(h.select().intSelFigure(1), 0);
    EXPECT_EQ(h.select().strKey(), "K7");

    // Escape after changes: nothing stored.
    {
        forms::ModalDriverScope drive([&](QDialog& d) {
            d.findChild<QRadioButton*>("optKey_0")->click();
            EXPECT_TRUE(d.findChild<QLineEdit*>("txtKey")->text().isEmpty());
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        EXPECT_EQ(h.word({"SelectTypeDetail"}), 0);
    }
    EXPECT_EQ(h.select().strKey(), "K7");
    EXPECT_EQ(h.root().intSubMode(1), 11);
}

} // namespace
