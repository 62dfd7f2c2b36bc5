// Text editing: the one-line box over the drawing, "EditString" on the
// marked text, and the width revision of texts fitted to their height.

#include "AttributeDrawing.h"
#include "EngineFixture.h"

#include "edit/clsEditFigure.h"
#include "edit/clsEditString.h"
#include "forms/ModalRunner.h"
#include "forms/TestApplication.h"
#include "geometry/mod_Geometry2D.h"
#include "widget/dlgInputText.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using attrtest::EditDrawing;

// ---- the one-line box ----

struct BoxRun
{
    // The text the box opens with; a cancelled run must hand back exactly this.
    QString start;
    // Runs inside the open window and must end by closing it, since gfShow waits for that.
    std::function<void(QLineEdit*)> keys;
    QString result;
    bool escaped;
};

// Three ways to finish are told apart by the returned string and by the flag: Enter or a closed
// window gives the typed text, even an empty one, while Escape or Ctrl+C gives the start text. The
// start text with a line break must come back with the break intact, although the box edits one
// line.
TEST(InputBox, EnterKeepsWhatWasTypedEscapeAndCtrlCTheStartText)
{
    forms::testApplication();
    const BoxRun runs[] = {
        {"測点", [](QLineEdit* e) { QTest::keyClicks(e, "abc"); QTest::keyClick(e, Qt::Key_Escape); }, "測点", true},
        {"測点", [](QLineEdit* e) { e->clear(); QTest::keyClicks(e, "No.2"); QTest::keyClick(e, Qt::Key_Return); },
         "No.2", false},
        {"測点", [](QLineEdit* e) { e->clear(); QTest::keyClick(e, Qt::Key_Enter); }, "", false},
        {"測点", [](QLineEdit* e) { QTest::keyClicks(e, "x"); QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier); },
         "測点", true},
        {"一\n二", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Escape); }, "一\n二", true},
        // Closed by the window system (Alt+F4), a box over no window takes
        // what was typed, as Enter does.
        {"測点", [](QLineEdit* e) { e->clear(); QTest::keyClicks(e, "No.3"); e->window()->windowHandle()->close(); },
         "No.3", false},
    };
    for (const BoxRun& r : runs) {
        qxcad::dlgInputText box;
        // The driver has to be in place before gfShow, which blocks in the modal window until
        // these keys close it.
        forms::ModalDriverScope driver([&](QDialog& d) { r.keys(d.findChild<QLineEdit*>("txtInput")); });
        // Starts false, so a cancelled row passes only if gfShow itself sets the flag.
        bool escaped = false;
        EXPECT_EQ(box.gfShow(1500, 1500, 3000, 300, r.start, "文字を変更してください。", escaped), r.result);
        EXPECT_EQ(escaped, r.escaped) << r.result.toStdString();
    }
}

// The sizes come from drawing units at 15 to the pixel, with a minimum width for the window and a
// line of 17 pixels for each label that is shown.
TEST(InputBox, LaysItselfOverTheBoxWithTheMessageAndTheCopyBelow)
{
    forms::testApplication();
    struct Row
    {
        long width, height;
        QString message;
        int formWidth, boxWidth, formHeight, helpHeight, pointSize;
    };
    // Traced for the first row: 1995 / 15 gives a box 133 wide, while the window keeps its least
    // width of 267; the height is 300 / 15 = 20 plus 17 for the copy, so 37. A message adds
    // another 17, giving 54 in the second row. In the third, 600 / 15 = 40 plus both labels gives
    // 74, and the doubled height doubles the point size to 20.
    const Row rows[] = {
        {1995, 300, "", 267, 133, 37, 0, 10},
        {5010, 300, "作図文字を入力して下さい。", 334, 334, 54, 17, 10},
        {3000, 600, "m", 267, 200, 74, 17, 20},
    };
    // Counts the driver's runs, because the expectations inside it would pass unnoticed if no
    // window ever opened.
    int shown = 0;
    for (const Row& r : rows) {
        qxcad::dlgInputText box;
        forms::ModalDriverScope driver([&](QDialog& d) {
            ++shown;
            auto* edit = d.findChild<QLineEdit*>("txtInput");
            auto* help = d.findChild<QLabel*>("lblHelp");
            auto* copy = d.findChild<QLabel*>("lblText");
            ASSERT_TRUE(edit && help && copy);
            EXPECT_EQ(d.width(), r.formWidth);
            EXPECT_EQ(edit->width(), r.boxWidth);
            EXPECT_EQ(d.height(), r.formHeight);
            EXPECT_EQ(help->height(), r.helpHeight);
            EXPECT_EQ(edit->font().pointSize(), r.pointSize);
            // The position follows the same scale: 1500 / 15 = 100 and 3000 / 15 = 200.
            EXPECT_EQ(d.pos(), QPoint(100, 200));
            if (!r.message.isEmpty())
                EXPECT_EQ(help->text(), "  " + r.message + " ｷｬﾝｾﾙは[ESC]キー");
            EXPECT_EQ(edit->toolTip(), r.message);
            // The copy label has to follow each edit while the window is open, so it is compared
            // before Escape closes it.
            QTest::keyClicks(edit, "Z");
            EXPECT_EQ(copy->text(), edit->text());
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        bool escaped = false;
        box.gfShow(1500, 3000, r.width, r.height, "A", r.message, escaped);
    }
    EXPECT_EQ(shown, 3);
}

// ---- "EditString" ----

// The one marked text keeps its mark; with two marked the selection is
// cancelled.
TEST(EditString, TheMarkedTextTakesTheTypedStringAndKeepsItsBox)
{
    struct Row
    {
        const char* name;
        std::vector<int> marked; // 0 line, 1 text
        // The answers given to the input box, where nullopt stands for Escape and an empty string
        // for Enter on an emptied box.
        std::vector<std::optional<std::string>> typed;
        std::string text;
        // How many input boxes opened; this separates a text that was asked about and kept from
        // one that was never asked about.
        std::size_t boxes;
        std::size_t messages;
        const char* mark; // the text's mark after the word
    };
    // Escape and an empty answer both leave the old string, yet each opens one box. Two marked
    // figures open none, bring one message and lose their marks.
    const Row rows[] = {
        {"typed", {1}, {"新しい文字"}, "新しい文字", 1, 0, "m1"},
        {"escaped", {1}, {std::nullopt}, "測点", 1, 0, "m1"},
        {"empty", {1}, {""}, "測点", 1, 0, "m1"},
        {"a line is passed over", {0}, {"x"}, "測点", 0, 0, "m0"},
        {"two marked", {0, 1}, {"x"}, "測点", 0, 1, "m0"},
        {"none marked", {}, {"x"}, "測点", 0, 0, "m0"},
    };
    for (const Row& r : rows) {
        EditDrawing d;
        // The order matches the indexes in Row::marked.
        const long figures[] = {d.line, d.text};
        d.db().gsSetMarkAll(0);
        for (int i : r.marked)
            d.db().gsSetMarkFigure(figures[i], 1);
        d.ui.typed = r.typed;
        const auto before = d.dump();
        EXPECT_EQ(d.send({"EditString"}), 0) << r.name;
        const auto after = d.dump();
        EXPECT_NE(after[1].find("text " + r.text), std::string::npos) << r.name << ": " << after[1];
        // Only the string changes: corners, font and key stay.
        std::string kept = before[1].substr(0, before[1].find(" text "));
        // The earlier dump was taken with the marks already set, so its mark is overwritten with
        // the expected one before comparing. With two marked, for example, the text goes from m1
        // to m0 and everything else in front of the string must be equal.
        kept.replace(kept.find(" m") + 1, 2, r.mark);
        EXPECT_EQ(after[1].substr(0, after[1].find(" text ")), kept) << r.name;
        // An assertion rather than an expectation, because the next check reads the first box.
        ASSERT_EQ(d.ui.boxes.size(), r.boxes) << r.name;
        if (r.boxes)
            EXPECT_EQ(d.ui.boxes[0], "文字を変更してください。|測点") << r.name;
        EXPECT_EQ(d.ui.shown.size(), r.messages) << r.name;
    }
    // A text outside the displayed area is not edited, though its own
    // erase has just cleared round it.
    EditDrawing d;
    d.root().convert().gsSetWindowPort(1000, 1000, 2000, 2000);
    // The text is marked and an answer is waiting, so its place outside the window port is what
    // keeps the box from opening.
    d.mark({d.text});
    d.ui.typed = {"x"};
    d.send({"EditString"});
    EXPECT_TRUE(d.ui.boxes.empty());
}

// ---- width revision ----

struct Corners
{
    std::array<mod_Geometry2D::Point2D, 4> p;
};

// Follows the node chain for four steps from the figure's first node, so the figure must have at
// least four points. For the texts made below, p[0] to p[1] is the base line and p[2] lies above
// p[1].
Corners cornersOf(cadstore::clsDataBase& db, long fig)
{
    Corners c;
    long n = db.Figure(fig)->N_Node;
    for (auto& q : c.p) {
        q = {db.Number(n)->x, db.Number(n)->Y};
        n = db.Number(n)->N_Next;
    }
    return c;
}

TEST(WidthRevision, HeightFittedTextsGetTheirStringsWidthAboutTheirCentre)
{
    cadtest::Engine e;
    cadedit::clsEditFigure owner;
    owner.setClsRoot(&e.root);
    cadedit::clsEditString& revise = *owner.clsEditString();
    cadstore::clsDataBase& db = *e.root.clsDataBase();
    // Makes a text box 5 high whose base line starts at (10, 10). The box is turned about that
    // corner, so p[0] stays there at any angle.
    const auto text = [&](short size, double angle, double width) {
        db.gsSetFontAttribute("IPAGothic", 0, 0, 0, 0, size, 0);
        const auto at = [&](double x, double y) {
            const auto q = mod_Geometry2D::gfRotatePointAbout({x, y}, {10, 10}, angle);
            return cadstore::PointIn{q.X, q.Y, 0, 2101};
        };
        db.gfSetText(cadstore::FidText, "ABCD", 3002, at(10, 10), at(10 + width, 10), at(10 + width, 15),
                     at(10, 15));
        return db.FigureCtrl()->Last();
    };
    // The fitted width first, from a box that is far too wide.
    const long wide = text(-4, 0, 400);
    revise.gsNormalFontSizeRevision(wide);
    const Corners fitted = cornersOf(db, wide);
    // The fitted width depends on the font in use, so it is measured here and serves as the
    // yardstick for the cases below. The box ran from 10 to 410, hence the centre at 210.
    const double w = fitted.p[1].X - fitted.p[0].X;
    ASSERT_GT(w, 1);
    ASSERT_LT(w, 400);
    EXPECT_NEAR((fitted.p[0].X + fitted.p[1].X) / 2, 210, 1e-9);
    EXPECT_DOUBLE_EQ(fitted.p[2].Y, 15);
    // A fitted box stays; so do boxes 1 % off.
    for (double f : {1.0, 1.009, 0.991}) {
        const long t = text(-4, 0, w * f);
        const Corners before = cornersOf(db, t);
        revise.gsNormalFontSizeRevision(t);
        // A revision works about the centre and would shift both ends, so an unmoved right end
        // shows that the box was left alone.
        EXPECT_DOUBLE_EQ(cornersOf(db, t).p[1].X, before.p[1].X) << f;
    }
    // Twice too wide: half the width, about the same centre; alignment 1
    // revises alike; -103 and 12 are left.
    for (short size : {short(-4), short(-104)}) {
        const long t = text(size, 0, 2 * w);
        revise.gsNormalFontSizeRevision(t);
        const Corners c = cornersOf(db, t);
        EXPECT_NEAR(c.p[1].X - c.p[0].X, w, w * 0.02) << size;
        // The box ran from 10 to 10 + 2w, so its centre is 10 + w.
        EXPECT_NEAR((c.p[0].X + c.p[1].X) / 2, 10 + w, 1e-9) << size;
    }
    for (short size : {short(-103), short(12)}) {
        const long t = text(size, 0, 2 * w);
        revise.gsNormalFontSizeRevision(t);
        EXPECT_DOUBLE_EQ(cornersOf(db, t).p[1].X, 10 + 2 * w) << size;
    }
    // A turned text is revised along its own direction; 0.4 degrees counts
    // as none.
    const long turned = text(-4, 30, 2 * w);
    revise.gsNormalFontSizeRevision(turned);
    const Corners c = cornersOf(db, turned);
    // The width of a turned box is the distance between its base corners, as their X difference
    // alone would be shorter.
    EXPECT_NEAR(mod_Geometry2D::gfDistance(c.p[0], c.p[1]), w, w * 0.02);
    EXPECT_NEAR(mod_Geometry2D::gfPointAngle(c.p[0], c.p[1]), 30, 1e-6);
    const long slight = text(-4, 0.4, 2 * w);
    const Corners s0 = cornersOf(db, slight);
    revise.gsNormalFontSizeRevision(slight);
    const Corners s1 = cornersOf(db, slight);
    // Halving the width along the slight slope would shift each end's Y by about 0.0035 w, so
    // unchanged Y values show that the revision ran level.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(s1.p[i].Y, s0.p[i].Y) << i;
    // Comes after the last use of revise, which is a reference obtained from owner.
    owner.gsClass_Terminate();
}

} // namespace

namespace {

// "EditKey" gives every marked figure the current key; they stay marked.
TEST(EditKey, MarkedFiguresTakeTheCurrentKey)
{
    EditDrawing d;
    // The fourth figure in the dump stays unmarked as the control: it must keep its key R.
    d.mark({d.line, d.text, d.dim});
    d.root().clsAtribute()->setFigureKey("A1");
    EXPECT_EQ(d.send({"EditKey"}), 0);
    const auto after = d.dump();
    // Key and mark are matched as one piece, so a figure that took the key but lost its mark
    // fails.
    for (std::size_t i : {0u, 1u, 2u})
        EXPECT_NE(after[i].find(" A1 m1 "), std::string::npos) << after[i];
    EXPECT_NE(after[3].find(" R m0 "), std::string::npos) << after[3];
    d.db().gsSetMarkAll(0);
    d.root().clsAtribute()->setFigureKey("B2");
    // Taken after the marks are cleared and the key is set, so the comparison sees the effect of
    // the word alone.
    const auto unmarked = d.dump();
    d.send({"EditKey"});
    EXPECT_EQ(d.dump(), unmarked);
}

// Grouping has its words but changes no figure, key, mark or layer.
TEST(EditGroup, PackAndUnpackLeaveTheDrawing)
{
    EditDrawing d;
    d.mark({d.line, d.text});
    // Both words are compared with this one state, so unpacking cannot hide a change that packing
    // made.
    const auto before = d.dump();
    for (const char* word : {"EditGroupPack", "EditGroupUnPack"}) {
        EXPECT_EQ(d.send({word}), 0) << word;
        EXPECT_EQ(d.dump(), before) << word;
    }
}

} // namespace
