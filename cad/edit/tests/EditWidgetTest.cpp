// The Edit group through the real drawing control, as the sketch editor
// uses it: figures on two layers with keys, words sent to the control, the
// numeric windows the control installs, and the router's report of a bad
// word; the store dump after each step.

#include "EditDrawing.h"
#include "WidgetHost.h"
#include "WindowPlayer.h"

#include "api/Convert.h"
#include "control/clsCadMain.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "widget/UCQXCAD.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace cadstore;
using qxctest::P;

// ASSERT_NE needs a function returning void, and on failure it leaves this helper alone. With a
// wrong button name the test is marked failed, but the window script that called it goes on to its
// next line.
void click(QDialog& d, const char* name)
{
    auto* b = d.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

void type(QDialog& d, const char* name, const QString& text)
{
    auto* box = d.findChild<QLineEdit*>(name);
    ASSERT_NE(box, nullptr) << name;
    // Typed keys replace a selection. Without this they would be inserted into whatever value the
    // window had already put in the box.
    box->selectAll();
    QTest::keyClicks(box, text);
}

TEST(EditControl, WordsAndWindowsOnAMarkedDrawing)
{
    // One host serves all the steps below, so each edit starts from the coordinates the previous
    // one left.
    edittest::Host c;
    qxctest::onLayer(c.db(), 1);
    // The third number of each P is the tag printed before that point in the dump: P(100, 50,
    // 1005) shows up as "1005:100,50".
    c.db().gfSetLine(FidLine, P(0, 0, 1002), P(100, 50, 1005));
    // The key is given straight after each figure is drawn and stands second in its dump line,
    // after the layer.
    c.keyed("道路");
    // A turned quarter of an ellipse, first axis at 90 degrees.
    c.db().gfSetEllipseArc(FidEllipseArc, P(50, 50, 2011), P(50, 70, 2013), P(40, 50, 2014), 0, 90, 2015);
    c.keyed("道路");
    qxctest::onLayer(c.db(), 2);
    c.db().gfSetText(FidText, "測点", 2001, P(0, 0, 3002), P(8, 0, 3004), P(8, 5, 3004), P(0, 5, 3005));
    c.keyed("構造物");
    // This dimension sets the lower edge of the marked range at Y -10, as the arc's first axis end
    // at Y 70 sets the upper one. Moving either figure shifts the centre that the rotate step
    // turns about.
    c.db().gfSetDimension(FidDimension, P(0, -10, 1002), P(100, -10, 1005), 0, 1, 0, 4001, 0, 0, 10, 4002);
    c.keyed("構造物");
    // The edits work on marked figures, so the whole drawing is marked here, once. No step marks
    // again, which means the marks have to survive every edit in the table.
    c.db().gsSetMarkAll(1);

    struct Step
    {
        const char* name;
        std::function<void()> run;
        // One line per figure: layer, key, figure kind, then the tagged points. This short form of
        // the dump leaves out marks, line, paint and font, which the session test below does
        // compare.
        const char* expected;
    };
    // The order of the rows matters. The rotate row's centre, for example, is right only after the
    // mirror and the move, and the bad word is expected to leave exactly what the rotation
    // produced.
    const Step steps[] = {
        // Range X 0..100, Y -10..70: mirrored about X 50; the arc's
        // quarter turns over with it.
        {"mirror", [&] { EXPECT_EQ(c.word({"EditMirrorLR"}), 0); },
         "L1 道路 1002 1002:100,0 1005:0,50\n"
         "L1 道路 1515 2011:50,50 2013:50,70 2014:60,50 2015:270,0\n"
         "L2 構造物 2001 3002:100,0 3004:92,0 3004:92,5 3005:100,5\n"
         "L2 構造物 3001 1002:100,-10 1005:0,-10 4001:0,1 4002:0,0\n"},
        {"move window",
         [&] {
             // The driver has to exist before the word is sent, because the word opens the window
             // modally and the script runs while that call is still waiting. It is dropped at the
             // end of the step, so the next window gets its own script.
             forms::ModalDriverScope driver([](QDialog& d) {
                 type(d, "txtMoveX", "10");
                 type(d, "txtMoveY", "-5");
                 click(d, "cmdOK");
                 // OK applies the values and Cancel then ends the window. Cancel does not take the
                 // move back: the line's first point goes from 100,0 to 110,-5 and stays there.
                 click(d, "cmdCancel");
             });
             c.word({"EditMoveDialog"});
         },
         "L1 道路 1002 1002:110,-5 1005:10,45\n"
         "L1 道路 1515 2011:60,45 2013:60,65 2014:70,45 2015:270,0\n"
         "L2 構造物 2001 3002:110,-5 3004:102,-5 3004:102,0 3005:110,0\n"
         "L2 構造物 3001 1002:110,-15 1005:10,-15 4001:0,1 4002:0,0\n"},
        {"rotate window",
         [&] {
             forms::ModalDriverScope driver([](QDialog& d) {
                 // Range X 10..110, Y -15..65 (the arc reaches 65): turned about (60, 25).
                 type(d, "txtRotate", "180");
                 click(d, "cmdOK");
                 click(d, "cmdCancel");
             });
             // With the centre at (60, 25), a half turn takes x to 120 - x and y to 50 - y, so the
             // line's start 110,-5 becomes 10,55. The arc's angles stay 270,0 because they are
             // counted from its first axis, which turns with the figure.
             c.word({"EditRotateDialog"});
         },
         "L1 道路 1002 1002:10,55 1005:110,5\n"
         "L1 道路 1515 2011:60,5 2013:60,-15 2014:50,5 2015:270,0\n"
         "L2 構造物 2001 3002:10,55 3004:18,55 3004:18,50 3005:10,50\n"
         "L2 構造物 3001 1002:10,65 1005:110,65 4001:0,1 4002:0,0\n"},
        // A word that is not a number: the router reports it, nothing moves.
        {"bad rate", [&] { EXPECT_EQ(c.word({"EditScaleRate", "abc"}), -1); },
         "L1 道路 1002 1002:10,55 1005:110,5\n"
         "L1 道路 1515 2011:60,5 2013:60,-15 2014:50,5 2015:270,0\n"
         "L2 構造物 2001 3002:10,55 3004:18,55 3004:18,50 3005:10,50\n"
         "L2 構造物 3001 1002:10,65 1005:110,65 4001:0,1 4002:0,0\n"},
    };
    // EXPECT_EQ does not stop the loop, so after one wrong edit the later rows usually fail as
    // well. The first name reported is the one to look at.
    for (const Step& s : steps) {
        s.run();
        EXPECT_EQ(edittest::dumpOf(c.db()), s.expected) << s.name;
    }
    // Checked after the loop because the bad word is the last step, so the latest message is the
    // router's. The null check must be an ASSERT, as the next line dereferences the pointer.
    ASSERT_NE(c.prompter.last(), nullptr);
    EXPECT_EQ(c.prompter.last()->title, "QXCADエラー処理");
}


// A session with the shown control, as a user works in the sketch editor:
// picks by click, Shift and box, a handle dragged, undo, the numeric
// windows, the attribute windows in their three modes with the palette and
// a text typed anew. After each step the drawing and the requests the host
// received match the table.
TEST(EditControl, ASessionOfPicksDragsWindowsAndTexts)
{
    edittest::Host h;
    cadapi::Convert& cv = *h.root().clsConvert();
    // Ten drawing units to a pixel, Y up from the bottom of the surface.
    cv.gsSetWindowPort(0, 0, 10 * h.pic->width(), 10 * h.pic->height());
    // The pitch matters to the move window's grid option further down. Dragging by a handle does
    // not snap to it: the arc's move handle is dragged by 100 and the arc moves by exactly 100.
    cv.setDblGridX(300);
    cv.setDblGridY(300);
    // Turns drawing coordinates into a pixel of the control: (1500, 1250) becomes x 150 and y
    // height - 125. The coordinates used below are multiples of 10, so the conversion to int loses
    // nothing.
    const auto at = [&](double x, double y) { return QPoint(int(x / 10), h.pic->height() - int(y / 10)); };
    qxctest::onLayer(h.db(), 1);
    h.db().gfSetLine(FidLine, P(1000, 1000, 1002), P(2000, 1500, 1005));
    h.keyed("道路");
    // A quarter of an ellipse whose first axis points up.
    h.db().gfSetEllipseArc(FidEllipseArc, P(3000, 1000, 2011), P(3000, 1400, 2013), P(2800, 1000, 2014), 0, 90,
                           2015);
    h.keyed("道路");
    qxctest::onLayer(h.db(), 2);
    // Set before the text is drawn, so that the text takes this font. The font step later shows
    // the name being replaced.
    h.db().gsSetFontAttribute("IPAGothic", 0, 0, 0, 0, 0, 0);
    h.db().gfSetText(FidText, "測点", 2001, P(1000, 3000, 3002), P(1400, 3000, 3004), P(1400, 3200, 3004),
                     P(1000, 3200, 3005));
    h.keyed("構造物");
    h.db().gfSetDimension(FidDimension, P(1000, 2500, 1002), P(2000, 2500, 1005), 0, 1, 0, 4001, 0, 0, 10, 4002);
    h.keyed("構造物");

    // Holds a script for each window by name and notes the windows it meets. Scripts are
    // registered before the word that opens the window, since that word does not return until the
    // window is closed.
    edittest::Player player;
    const auto type = [](QDialog& d, const char* name, const QString& text) {
        auto* box = d.findChild<QLineEdit*>(name);
        ASSERT_NE(box, nullptr) << name;
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    // Looks for QAbstractButton so that the same helper serves push buttons, check boxes and
    // options. click() toggles or selects them without depending on where the mouse would land.
    const auto press = [](QDialog& d, const char* name) {
        auto* b = d.findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    };
    // What the format bar is told of a marked figure with the drawing's
    // first line and paint attributes.
    const std::vector<edittest::Request> lineBar = {
        {"SetFormatToolBarSetFrameFlat", ""},        {"SetFormatToolBarSetLineColor", " 0"},
        {"SetFormatToolBarSetLineWidth", " 1"},      {"SetFormatToolBarSetLineStyle", " 0"},
        {"SetFormatToolBarSetForeColor", " 0"},      {"SetFormatToolBarSetBackColor", " 16777215"},
        {"SetFormatToolBarSetFillStyle", " 0"}};
    // Takes the first list by value, so lineBar itself is not changed when a step adds its own
    // requests to it.
    const auto then = [](std::vector<edittest::Request> a, const std::vector<edittest::Request>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Step
    {
        const char* name;
        std::function<void()> run;
        const char* drawing;
        // Everything the host was sent during the step, in order. Values are compared as text,
        // including the leading space in " 0". UndoBufferChanged carries 1 after an edit of one
        // figure, 2 after an edit of two, and 0 after an undo.
        std::vector<edittest::Request> requests;
    };
    // Each step relies on the places and marks left by the one before. The arc, for instance, has
    // its top right corner at (3100, 1500) only because the previous step dragged it by (100,
    // 100), and that is where the next drag takes hold.
    const Step steps[] = {
        {"click on the line",
         [&] {
             h.word({"SelectTypePerfect"});
             // (1500, 1250) is the midpoint of the line from (1000, 1000) to (2000, 1500), so the
             // click lands on the line itself.
             h.click(at(1500, 1250));
         },
         "L1 道路 1002 m1 line 0,0,1 paint 0,16777215,0 1002:1000,1000 1005:2000,1500\n"
         "L1 道路 1515 m0 line 0,0,1 paint 0,16777215,0 2011:3000,1000 2013:3000,1400 2014:2800,1000 2015:0,90\n"
         "L2 構造物 2001 m0 line 0,0,1 paint 0,16777215,0 font IPAGothic,0,0,0 text 測点 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m0 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         lineBar},
        {"Shift and a click inside the text add it",
         [&] {
             h.key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
             h.click(at(1200, 3100));
             // Shift is let go before the next step, whose box is expected to drop the marks on
             // the line and the text.
             h.key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
         },
         "L1 道路 1002 m1 line 0,0,1 paint 0,16777215,0 1002:1000,1000 1005:2000,1500\n"
         "L1 道路 1515 m0 line 0,0,1 paint 0,16777215,0 2011:3000,1000 2013:3000,1400 2014:2800,1000 2015:0,90\n"
         "L2 構造物 2001 m1 line 0,0,1 paint 0,16777215,0 font IPAGothic,0,0,0 text 測点 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m0 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         lineBar},
        {"a box over the arc takes it alone",
         [&] {
             h.word({"SelectTypePart"});
             // The arc covers X 2800..3000 and Y 1000..1400, which lies inside this box. The line
             // and the dimension end at X 2000 and the text at X 1400, so nothing else is touched.
             h.drag(at(2700, 1600), at(3100, 900));
         },
         "L1 道路 1002 m0 line 0,0,1 paint 0,16777215,0 1002:1000,1000 1005:2000,1500\n"
         "L1 道路 1515 m1 line 0,0,1 paint 0,16777215,0 2011:3000,1000 2013:3000,1400 2014:2800,1000 2015:0,90\n"
         "L2 構造物 2001 m0 line 0,0,1 paint 0,16777215,0 font IPAGothic,0,0,0 text 測点 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m0 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         lineBar},
        {"the arc dragged by its move handle",
         [&] { h.drag(at(2900, 1200), at(3000, 1300)); },
         "L1 道路 1002 m0 line 0,0,1 paint 0,16777215,0 1002:1000,1000 1005:2000,1500\n"
         "L1 道路 1515 m1 line 0,0,1 paint 0,16777215,0 2011:3100,1100 2013:3100,1500 2014:2900,1100 2015:0,90\n"
         "L2 構造物 2001 m0 line 0,0,1 paint 0,16777215,0 font IPAGothic,0,0,0 text 測点 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m0 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         {{"UndoBufferChanged", "1"}}},
        // The top right handle scales about the lower left corner: twice as
        // wide, half as high again.
        {"the arc's top right handle dragged",
         [&] { h.drag(at(3100, 1500), at(3300, 1700)); },
         "L1 道路 1002 m0 line 0,0,1 paint 0,16777215,0 1002:1000,1000 1005:2000,1500\n"
         "L1 道路 1515 m1 line 0,0,1 paint 0,16777215,0 2011:3300,1100 2013:3300,1700 2014:2900,1100 2015:0,90\n"
         "L2 構造物 2001 m0 line 0,0,1 paint 0,16777215,0 font IPAGothic,0,0,0 text 測点 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m0 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         {{"UndoBufferChanged", "1"}}},
        // One level: undo gives back the arc as the move left it.
        {"undo", [&] { h.word({"EditUndo"}); },
         "L1 道路 1002 m0 line 0,0,1 paint 0,16777215,0 1002:1000,1000 1005:2000,1500\n"
         "L1 道路 1515 m0 line 0,0,1 paint 0,16777215,0 2011:3100,1100 2013:3100,1500 2014:2900,1100 2015:0,90\n"
         "L2 構造物 2001 m0 line 0,0,1 paint 0,16777215,0 font IPAGothic,0,0,0 text 測点 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m0 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         {{"UndoBufferChanged", "0"}}},
        {"the line onto the grid by the move window",
         [&] {
             // The box step left the control in the other pick mode, so the mode is set back
             // before a single figure is clicked.
             h.word({"SelectTypePerfect"});
             h.click(at(1500, 1250));
             player.on("frmEditMove", [&](QDialog& d) {
                 press(d, "chkGrid");
                 // Option 7 puts the top left corner of the range on the grid. That corner is
                 // (1000, 1500): with a pitch of 300, X goes to 900 and Y is already on the grid,
                 // so the line moves by (-100, 0). The lower left corner would have moved Y too.
                 press(d, "optRound(7)");
                 press(d, "cmdOK");
                 press(d, "cmdCancel");
             });
             h.word({"EditMoveDialog"});
         },
         "L1 道路 1002 m1 line 0,0,1 paint 0,16777215,0 1002:900,1000 1005:1900,1500\n"
         "L1 道路 1515 m0 line 0,0,1 paint 0,16777215,0 2011:3100,1100 2013:3100,1500 2014:2900,1100 2015:0,90\n"
         "L2 構造物 2001 m0 line 0,0,1 paint 0,16777215,0 font IPAGothic,0,0,0 text 測点 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m0 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         then(lineBar, {{"UndoBufferChanged", "1"}})},
        {"the scale window doubles it from its lower left",
         [&] {
             player.on("frmEditScale", [&](QDialog& d) {
                 // Just the width is typed, yet the height follows: from the corner (900, 1000)
                 // the far end goes from (1900, 1500) to (2900, 2000).
                 type(d, "txtZoomW", "200");
                 // Here 6 is the lower left corner. The numbering is not that of the move window's
                 // options, where 7 is the top left.
                 press(d, "optBasicPoint(6)");
                 press(d, "cmdOK");
                 press(d, "cmdCancel");
             });
             h.word({"EditScaleDialog"});
         },
         "L1 道路 1002 m1 line 0,0,1 paint 0,16777215,0 1002:900,1000 1005:2900,2000\n"
         "L1 道路 1515 m0 line 0,0,1 paint 0,16777215,0 2011:3100,1100 2013:3100,1500 2014:2900,1100 2015:0,90\n"
         "L2 構造物 2001 m0 line 0,0,1 paint 0,16777215,0 font IPAGothic,0,0,0 text 測点 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m0 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         {{"UndoBufferChanged", "1"}}},
        {"the rotate window turns it a quarter",
         [&] {
             player.on("frmEditRotate", [&](QDialog& d) {
                 // The line covers X 900..2900 and Y 1000..2000, so it turns about (1900, 1500). A
                 // positive angle turns left: the start lies (-1000, -500) from the centre, which
                 // becomes (500, -1000), giving 2400,500.
                 type(d, "txtRotate", "90");
                 press(d, "cmdOK");
                 press(d, "cmdCancel");
             });
             h.word({"EditRotateDialog"});
         },
         "L1 道路 1002 m1 line 0,0,1 paint 0,16777215,0 1002:2400,500 1005:1400,2500\n"
         "L1 道路 1515 m0 line 0,0,1 paint 0,16777215,0 2011:3100,1100 2013:3100,1500 2014:2900,1100 2015:0,90\n"
         "L2 構造物 2001 m0 line 0,0,1 paint 0,16777215,0 font IPAGothic,0,0,0 text 測点 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m0 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         {{"UndoBufferChanged", "1"}}},
        {"the line window for the one marked line, red from the palette",
         [&] {
             player.on("frmAttributeLine", [&](QDialog& d) {
                 // This opens the palette from inside the line window, so the script for FrmColor2
                 // runs before the next press here. That is why both scripts are registered before
                 // the word is sent.
                 press(d, "cmdColor");
                 press(d, "optWidth_2");
                 press(d, "cmdOK");
                 press(d, "cmdClose");
             });
             player.on("FrmColor2", [&](QDialog& d) {
                 // The colour field is looked up as a plain widget and not as a button, so it gets
                 // a mouse click instead of going through press.
                 QTest::mouseClick(d.findChild<QWidget*>("picColor_8"), Qt::LeftButton);
                 press(d, "cmdOK");
             });
             h.word({"FormatVector"});
         },
         "L1 道路 1002 m1 line 255,0,4 paint 0,16777215,0 1002:2400,500 1005:1400,2500\n"
         "L1 道路 1515 m0 line 0,0,1 paint 0,16777215,0 2011:3100,1100 2013:3100,1500 2014:2900,1100 2015:0,90\n"
         "L2 構造物 2001 m0 line 0,0,1 paint 0,16777215,0 font IPAGothic,0,0,0 text 測点 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m0 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         {{"UndoBufferChanged", "1"}}},
        {"the font window for the text and the dimension",
         [&] {
             // Picking by key marks the text and the dimension together and drops the mark on the
             // line, which brings up the window in its form for several figures.
             h.word({"SelectKey", "構造物"});
             player.on("frmAttributeFont", [&](QDialog& d) {
                 // Bold is the one thing changed by hand, but OK also gives the text the window's
                 // font name, so the expected dump differs in both.
                 press(d, "chkBold");
                 press(d, "cmdOK");
                 press(d, "cmdClose");
             });
             h.word({"FormatFont"});
         },
         "L1 道路 1002 m0 line 255,0,4 paint 0,16777215,0 1002:2400,500 1005:1400,2500\n"
         "L1 道路 1515 m0 line 0,0,1 paint 0,16777215,0 2011:3100,1100 2013:3100,1500 2014:2900,1100 2015:0,90\n"
         "L2 構造物 2001 m1 line 0,0,1 paint 0,16777215,0 font ＭＳ ゴシック,0,0,1 text 測点 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m1 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         {{"UndoBufferChanged", "2"}}},
        {"the dimension window with nothing marked sets the current values",
         [&] {
             h.word({"SelectCancel"});
             player.on("frmAttributeDimension", [&](QDialog& d) {
                 // There is no OK in this script: with nothing marked the button acts on the
                 // current values, and the figures in the drawing stay as they were.
                 press(d, "cmdAwayUp");
                 press(d, "cmdClose");
             });
             h.word({"FormatDimension"});
         },
         "L1 道路 1002 m0 line 255,0,4 paint 0,16777215,0 1002:2400,500 1005:1400,2500\n"
         "L1 道路 1515 m0 line 0,0,1 paint 0,16777215,0 2011:3100,1100 2013:3100,1500 2014:2900,1100 2015:0,90\n"
         "L2 構造物 2001 m0 line 0,0,1 paint 0,16777215,0 font ＭＳ ゴシック,0,0,1 text 測点 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m0 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         {{"SetFormatToolBarSetFrame3D", ""},
          {"RefreshFormatToolBar", ""},
          {"UndoBufferChanged", "0"},
          {"RefreshFormatToolBar", "Dimension"}}},
        {"the text typed anew over itself",
         [&] {
             h.word({"SelectTypePerfect"});
             // The click marks the text, and the bar is then told its font instead of line and
             // paint. Bold is " 1" there because of the earlier font step.
             h.click(at(1200, 3100));
             // The one-line box is shown for real, over the text.
             struct Showing : forms::ScriptedPrompter
             {
                 std::optional<std::string> input(const forms::InputRequest& r) override
                 {
                     // The base class is called so that the request is handled as usual, but its
                     // answer is dropped. The answer comes from the real box, and an empty result
                     // stands for no input.
                     ScriptedPrompter::input(r);
                     return r.show ? r.show() : std::nullopt;
                 }
             } showing;
             // Declared after the prompter it refers to, so it is destroyed first and never
             // outlives it.
             forms::PrompterScope scope{showing};
             player.on("dlgInputText", [&](QDialog& d) {
                 auto* box = d.findChild<QLineEdit*>("txtInput");
                 ASSERT_NE(box, nullptr);
                 box->clear();
                 QTest::keyClicks(box, "No.1");
                 // Return accepts the box. The new string takes the place of the old one while the
                 // four corner points of the text stay where they were.
                 QTest::keyClick(box, Qt::Key_Return);
             });
             h.word({"EditString"});
         },
         "L1 道路 1002 m0 line 255,0,4 paint 0,16777215,0 1002:2400,500 1005:1400,2500\n"
         "L1 道路 1515 m0 line 0,0,1 paint 0,16777215,0 2011:3100,1100 2013:3100,1500 2014:2900,1100 2015:0,90\n"
         "L2 構造物 2001 m1 line 0,0,1 paint 0,16777215,0 font ＭＳ ゴシック,0,0,1 text No.1 3002:1000,3000 3004:1400,3000 3004:1400,3200 3005:1000,3200\n"
         "L2 構造物 3001 m0 line 0,0,1 paint 0,16777215,0 1002:1000,2500 1005:2000,2500 4001:0,1 4002:0,0\n",
         {{"SetFormatToolBarSetFrameFlat", ""},
          {"SetFormatToolBarSetFontName", "ＭＳ ゴシック"},
          {"SetFormatToolBarSetFontColor", " 0"},
          {"SetFormatToolBarSetFontBold", " 1"},
          {"SetFormatToolBarSetFontSize", " 0"},
          {"UndoBufferChanged", "1"}}},
    };
    for (const Step& s : steps) {
        // Drops what the host received while the drawing was built or during the step before, so
        // each row lists its own requests.
        h.requests.clear();
        s.run();
        // The second argument asks for the long dump with marks, line, paint and font, without
        // which the picks and the attribute windows would leave no trace here.
        EXPECT_EQ(edittest::dumpOf(h.db(), true), s.drawing) << s.name;
        EXPECT_EQ(h.requests, s.requests) << s.name;
    }
    // A script left over means that its window never opened, which the drawing alone might not
    // show.
    EXPECT_TRUE(player.scripts.empty());
    // Window name and title in the order they opened. The attribute titles tell the three modes
    // apart: one figure, several figures, and the current settings. The palette comes after the
    // line window that opened it, and the text box has an empty title.
    EXPECT_EQ(player.met, (std::vector<std::string>{"frmEditMove|移動", "frmEditScale|拡大・縮小", "frmEditRotate|回転",
                                                    "frmAttributeLine|線と色書式変更 ＜単独図形＞", "FrmColor2|線色選択",
                                                    "frmAttributeFont|文字書式変更 ＜複数図形＞",
                                                    "frmAttributeDimension|寸法線書式設定設定", "dlgInputText|"}));
}

} // namespace
