// The Edit group through the real drawing control, as the sketch editor
// uses it: figures on two layers with keys, words sent to the control, the
// numeric windows the control installs, and the router's report of a bad
// word; the store dump after each step.

#include "EditDrawing.h"

#include "control/clsCadMain.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "widget/UCQXCAD.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace cadstore;
using qxctest::P;

struct Control
{
    Control()
    {
        form.resize(680, 520);
        cad = new qxcad::UCQXCAD(&form);
        cad->setQXC_CadType(1000);
        cad->QXC_gsSetSize(640 * 15, 480 * 15);
        cad->QXC_gsSetOwnerForm(&form);
        cad->setQXC_EditEnable(true);
        form.show();
    }
    clsDataBase& db() { return *cad->engine()->clsDataBase(); }
    long figure(const std::string& key)
    {
        const long f = db().FigureCtrl()->Last();
        db().gfRenewFigureKeyData(f, key, 0);
        figures.push_back(f);
        return f;
    }
    long send(const QStringList& words) { return cad->QXC_gfSendCommand(words); }

    QApplication& app = forms::testApplication();
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    QWidget form;
    qxcad::UCQXCAD* cad = nullptr;
    std::vector<long> figures;
};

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
    box->selectAll();
    QTest::keyClicks(box, text);
}

TEST(EditControl, WordsAndWindowsOnAMarkedDrawing)
{
    Control c;
    qxctest::onLayer(c.db(), 1);
    c.db().gfSetLine(FidLine, P(0, 0, 1002), P(100, 50, 1005));
    c.figure("道路");
    // A turned quarter of an ellipse, first axis at 90 degrees.
    c.db().gfSetEllipseArc(FidEllipseArc, P(50, 50, 2011), P(50, 70, 2013), P(40, 50, 2014), 0, 90, 2015);
    c.figure("道路");
    qxctest::onLayer(c.db(), 2);
    c.db().gfSetText(FidText, "測点", 2001, P(0, 0, 3002), P(8, 0, 3004), P(8, 5, 3004), P(0, 5, 3005));
    c.figure("構造物");
    c.db().gfSetDimension(FidDimension, P(0, -10, 1002), P(100, -10, 1005), 0, 1, 0, 4001, 0, 0, 10, 4002);
    c.figure("構造物");
    for (long f : c.figures)
        c.db().gsSetMarkFigure(f, 1);

    struct Step
    {
        const char* name;
        std::function<void()> run;
        const char* expected;
    };
    const Step steps[] = {
        // Range X 0..100, Y -10..70: mirrored about X 50; the arc's
        // quarter turns over with it.
        {"mirror", [&] { EXPECT_EQ(c.send({"EditMirrorLR"}), 0); },
         "L1 道路 1002 1002:100,0 1005:0,50\n"
         "L1 道路 1515 2011:50,50 2013:50,70 2014:60,50 2015:270,0\n"
         "L2 構造物 2001 3002:100,0 3004:92,0 3004:92,5 3005:100,5\n"
         "L2 構造物 3001 1002:100,-10 1005:0,-10 4001:0,1 4002:0,0\n"},
        {"move window",
         [&] {
             forms::ModalDriverScope driver([](QDialog& d) {
                 type(d, "txtMoveX", "10");
                 type(d, "txtMoveY", "-5");
                 click(d, "cmdOK");
                 click(d, "cmdCancel");
             });
             c.send({"EditMoveDialog"});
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
             c.send({"EditRotateDialog"});
         },
         "L1 道路 1002 1002:10,55 1005:110,5\n"
         "L1 道路 1515 2011:60,5 2013:60,-15 2014:50,5 2015:270,0\n"
         "L2 構造物 2001 3002:10,55 3004:18,55 3004:18,50 3005:10,50\n"
         "L2 構造物 3001 1002:10,65 1005:110,65 4001:0,1 4002:0,0\n"},
        // A word that is not a number: the router reports it, nothing moves.
        {"bad rate", [&] { EXPECT_EQ(c.send({"EditScaleRate", "abc"}), -1); },
         "L1 道路 1002 1002:10,55 1005:110,5\n"
         "L1 道路 1515 2011:60,5 2013:60,-15 2014:50,5 2015:270,0\n"
         "L2 構造物 2001 3002:10,55 3004:18,55 3004:18,50 3005:10,50\n"
         "L2 構造物 3001 1002:10,65 1005:110,65 4001:0,1 4002:0,0\n"},
    };
    for (const Step& s : steps) {
        s.run();
        EXPECT_EQ(edittest::dumpOf(c.db()), s.expected) << s.name;
    }
    ASSERT_NE(c.prompter.last(), nullptr);
    EXPECT_EQ(c.prompter.last()->title, "QXCADエラー処理");
}

} // namespace
