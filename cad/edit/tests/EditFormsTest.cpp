// The numeric move, scale and rotate windows driven as a user would:
// controls found by their names, typed into and clicked; the store dump
// and the messages after each step.

#include "EditDrawing.h"

#include "forms/EditFormsQt.h"
#include "forms/ModalRunner.h"
#include "forms/TestApplication.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using edittest::EditDrawing;

template <class T> T* child(QDialog& d, const char* name)
{
    T* w = d.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void typeInto(QDialog& d, const char* name, const QString& text)
{
    auto* box = child<QLineEdit>(d, name);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    // Full-width text arrives whole, as the input method commits it.
    if (ascii)
        QTest::keyClicks(box, text);
    else
        box->insert(text);
}

// Clicked near the left edge: check boxes and options take clicks only on
// their mark and caption.
void click(QDialog& d, const char* name)
{
    QAbstractButton* b = child<QAbstractButton>(d, name);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// A window opened by its word; `user` plays the user, then the window is
// closed with 閉じる.
void withWindow(EditDrawing& d, const char* word, const std::function<void(QDialog&)>& user)
{
    forms::testApplication();
    cadeditforms::installEditForms();
    bool shown = false;
    forms::ModalDriverScope scope([&](QDialog& dialog) {
        shown = true;
        user(dialog);
        click(dialog, "cmdCancel");
    });
    d.send({word});
    EXPECT_TRUE(shown) << word;
}

struct MoveRow
{
    const char* name;
    QString x, y;
    const char* expected; // empty: the drawing stays
    bool warned;
};

TEST(EditForms, MoveWindow)
{
    const MoveRow rows[] = {
        {"typed distances", "10", "5", "L1  1002 1002:11,6 1005:20,10\n", false},
        {"letters read as 0", "abc", "", "L1  1002 1002:1,1 1005:10,5\n", false},
        {"full-width digits", "１２", "－３", "L1  1002 1002:13,-2 1005:22,2\n", false},
        {"far beyond the paper", "1E20", "0", "L1  1002 1002:1,1 1005:10,5\n", true},
        {"beyond paper times scale", "30000", "0", "L1  1002 1002:1,1 1005:10,5\n", true},
    };
    for (const MoveRow& r : rows) {
        EditDrawing d;
        d.layer(1);
        d.mark({d.line(1, 1, 10, 5)});
        withWindow(d, "EditMoveDialog", [&](QDialog& w) {
            typeInto(w, "txtMoveX", r.x);
            typeInto(w, "txtMoveY", r.y);
            click(w, "cmdOK");
            // The window stays open with both distances back at 0.
            EXPECT_TRUE(w.isVisible()) << r.name;
            if (!r.warned)
                EXPECT_EQ(child<QLineEdit>(w, "txtMoveX")->text(), "0") << r.name;
        });
        EXPECT_EQ(d.dump(), r.expected) << r.name;
        if (r.warned) {
            ASSERT_EQ(d.ui.shown.size(), 1u) << r.name;
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            d.root->clsConvert()->gsGetBaseWindowPort(x1, y1, x2, y2);
            EXPECT_EQ(d.ui.shown[0], "移動量の警告|移動量は「用紙サイズ × 縮尺」以上の値を指定できません。\r\r　　Ｘ最大値： " +
                                         std::to_string(std::lround(x2 - x1)) + "mm , Ｙ最大値： " +
                                         std::to_string(std::lround(y2 - y1)) + "mm")
                << r.name;
        } else {
            EXPECT_TRUE(d.ui.shown.empty()) << r.name;
        }
    }
}

// The grid option puts the chosen corner of the marked range on the grid.
TEST(EditForms, MoveWindowOntoTheGrid)
{
    EditDrawing d;
    d.root->clsConvert()->setDblGridX(3);
    d.root->clsConvert()->setDblGridY(3);
    d.layer(1);
    d.mark({d.line(1, 1, 10, 5)});
    withWindow(d, "EditMoveDialog", [&](QDialog& w) {
        EXPECT_FALSE(child<QRadioButton>(w, "optRound(7)")->isEnabled());
        click(w, "chkGrid");
        EXPECT_TRUE(child<QRadioButton>(w, "optRound(7)")->isEnabled());
        click(w, "optRound(7)"); // top left (1, 5) goes to (0, 6)
        EXPECT_EQ(child<QLineEdit>(w, "txtMoveX")->text(), "-1");
        EXPECT_EQ(child<QLineEdit>(w, "txtMoveY")->text(), "1");
        click(w, "cmdOK");
    });
    EXPECT_EQ(d.dump(), "L1  1002 1002:0,2 1005:9,6\n");
}

// The left edge puts only X on the grid: Y goes to 0 whatever was typed. A
// distance of exactly the paper times the scale is still taken; the spin
// buttons step by one every tick while held and a click changes nothing.
TEST(EditForms, MoveWindowEdgesLimitsAndSpins)
{
    {
        EditDrawing d;
        d.root->clsConvert()->setDblGridX(3);
        d.root->clsConvert()->setDblGridY(3);
        d.layer(1);
        d.mark({d.line(1, 1, 10, 5)});
        withWindow(d, "EditMoveDialog", [&](QDialog& w) {
            typeInto(w, "txtMoveY", "7");
            click(w, "chkGrid");
            click(w, "optRound(4)");
            EXPECT_EQ(child<QLineEdit>(w, "txtMoveX")->text(), "-1");
            EXPECT_EQ(child<QLineEdit>(w, "txtMoveY")->text(), "0");
            click(w, "cmdOK");
        });
        EXPECT_EQ(d.dump(), "L1  1002 1002:0,1 1005:9,5\n");
    }
    {
        EditDrawing d;
        d.layer(1);
        d.mark({d.line(1, 1, 10, 5)});
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        d.root->clsConvert()->gsGetBaseWindowPort(x1, y1, x2, y2);
        const long maxX = std::lround(x2 - x1);
        withWindow(d, "EditMoveDialog", [&](QDialog& w) {
            typeInto(w, "txtMoveX", QString::number(-maxX));
            typeInto(w, "txtMoveY", "0");
            click(w, "cmdOK");
        });
        EXPECT_TRUE(d.ui.shown.empty()) << "exactly the limit is taken";
        EXPECT_TRUE(d.root->SaveCheck());
        EXPECT_EQ(d.dump(), "L1  1002 1002:" + std::to_string(1 - maxX) + ",1 1005:" + std::to_string(10 - maxX) + ",5\n");
    }
    {
        // Both distances 0 still run a move: the drawing counts as changed.
        EditDrawing d;
        d.layer(1);
        d.mark({d.line(1, 1, 10, 5)});
        d.root->setSaveCheck(false);
        withWindow(d, "EditMoveDialog", [&](QDialog& w) { click(w, "cmdOK"); });
        EXPECT_TRUE(d.root->SaveCheck());
        EXPECT_EQ(d.dump(), "L1  1002 1002:1,1 1005:10,5\n");
    }
    {
        EditDrawing d;
        d.layer(1);
        d.mark({d.line(1, 1, 10, 5)});
        withWindow(d, "EditMoveDialog", [&](QDialog& w) {
            auto* up = child<QPushButton>(w, "cmdXup");
            auto* down = child<QPushButton>(w, "cmdYdn");
            QTest::mouseClick(up, Qt::LeftButton);
            EXPECT_EQ(child<QLineEdit>(w, "txtMoveX")->text(), "0") << "a click shorter than a tick";
            QTest::mousePress(down, Qt::LeftButton);
            QTest::qWait(350);
            QTest::mouseRelease(down, Qt::LeftButton);
            const double y = child<QLineEdit>(w, "txtMoveY")->text().toDouble();
            EXPECT_LE(y, -2) << "held for three ticks or so";
            EXPECT_GE(y, -4);
            QTest::qWait(250);
            EXPECT_EQ(child<QLineEdit>(w, "txtMoveY")->text().toDouble(), y) << "released: no more steps";
        });
    }
}

// A distance of 0.1 far from the origin moves by 0.1, not by the nearest
// single-precision difference.
TEST(EditForms, MoveWindowKeepsDoublePrecision)
{
    EditDrawing d;
    d.root->clsConvert()->setIntScaleRate(1);
    d.layer(1);
    const long line = d.line(100000, 0, 100010, 0);
    d.mark({line});
    withWindow(d, "EditMoveDialog", [&](QDialog& w) {
        typeInto(w, "txtMoveX", "0.1");
        click(w, "cmdOK");
    });
    EXPECT_EQ(d.db().Number(d.db().Figure(line)->N_Node)->x, 100000 + 0.1);
}

TEST(EditForms, NothingMarkedShowsNoWindow)
{
    for (const char* word : {"EditMoveDialog", "EditScaleDialog", "EditRotateDialog"}) {
        EditDrawing d;
        d.layer(1);
        d.line(1, 1, 10, 5);
        forms::testApplication();
        cadeditforms::installEditForms();
        bool shown = false;
        forms::ModalDriverScope scope([&](QDialog&) { shown = true; });
        d.send({word});
        EXPECT_FALSE(shown) << word;
        EXPECT_TRUE(d.ui.shown.empty()) << word;
    }
}

TEST(EditForms, ScaleWindow)
{
    EditDrawing d;
    d.root->clsConvert()->setIntScaleRate(1);
    d.layer(1);
    d.mark({d.line(0, 0, 100, 40)});
    withWindow(d, "EditScaleDialog", [&](QDialog& w) {
        EXPECT_EQ(child<QLineEdit>(w, "txtSizeW")->text(), "100.00");
        EXPECT_TRUE(child<QRadioButton>(w, "optBasicPoint(4)")->isChecked());
        typeInto(w, "txtZoomW", "250"); // the ratio is kept: both 250 %
        EXPECT_EQ(child<QLineEdit>(w, "txtZoomH")->text(), "250");
        EXPECT_EQ(child<QLineEdit>(w, "txtSizeH")->text(), "100.00");
        click(w, "optBasicPoint(6)"); // bottom left stays
        click(w, "cmdOK");
        // Sizes show the new extent, percentages 100 again.
        EXPECT_EQ(child<QLineEdit>(w, "txtSizeW")->text(), "250.00");
        EXPECT_EQ(child<QLineEdit>(w, "txtZoomW")->text(), "100");
    });
    EXPECT_EQ(d.dump(), "L1  1002 1002:0,0 1005:250,100\n");
    EXPECT_TRUE(d.ui.shown.empty());
}

// Sizes below the drawing scale are refused once with a message; letters,
// full-width digits and huge numbers are read as the box reads them.
TEST(EditForms, ScaleWindowBadSizes)
{
    struct Row
    {
        const char* name;
        QString width;
        bool refused;
        const char* expected;
    };
    const Row rows[] = {
        {"letters", "abc", true, "L1  1002 1002:0,0 1005:100,40\n"},
        {"below the scale", "5", true, "L1  1002 1002:0,0 1005:100,40\n"},
        {"full-width digits", "５０", false, "L1  1002 1002:25,10 1005:75,30\n"},
    };
    for (const Row& r : rows) {
        EditDrawing d;
        d.root->clsConvert()->setIntScaleRate(10);
        d.layer(1);
        d.mark({d.line(0, 0, 100, 40)});
        withWindow(d, "EditScaleDialog", [&](QDialog& w) {
            // The window is kept between showings with its base point.
            click(w, "optBasicPoint(4)");
            typeInto(w, "txtSizeW", r.width);
            EXPECT_EQ(child<QLabel>(w, "lblErr1")->isVisible(), r.refused) << r.name;
            click(w, "cmdOK");
        });
        EXPECT_EQ(d.dump(), r.expected) << r.name;
        // Clearing the box already gives a width below the scale: the
        // message comes once, however often the label stays shown.
        ASSERT_EQ(d.ui.shown.size(), 1u) << r.name;
        EXPECT_EQ(d.ui.shown[0], "拡大・縮小|図面縮尺未満の数値は指定できません") << r.name;
    }
}

// Typed sizes become whole numbers (halves to even); typed percentages stay
// within plus and minus 1000.
TEST(EditForms, ScaleWindowRoundsSizesAndLimitsPercentages)
{
    struct Row
    {
        const char* box;
        QString typed;
        const char* other; // the box that shows the result
        QString shown;
    };
    const Row rows[] = {
        {"txtSizeW", "12.5", "txtZoomW", "12"},
        {"txtSizeW", "13.5", "txtZoomW", "14"},
        {"txtZoomW", "1500", "txtSizeW", "1,000.00"},
        {"txtZoomW", "-1500", "txtSizeW", "-1,000.00"},
    };
    EditDrawing d;
    d.root->clsConvert()->setIntScaleRate(1);
    d.layer(1);
    d.mark({d.line(0, 0, 100, 40)});
    withWindow(d, "EditScaleDialog", [&](QDialog& w) {
        for (const Row& r : rows) {
            typeInto(w, r.box, r.typed);
            EXPECT_EQ(child<QLineEdit>(w, r.other)->text(), r.shown) << r.box << " " << r.typed.toStdString();
        }
    });
}

TEST(EditForms, RotateWindow)
{
    struct Row
    {
        QString typed;
        short angle;
        int scroll;
        const char* option; // the fixed angle selected, or none
    };
    const Row rows[] = {
        {"405", 45, -45, "optFix(1)"}, {"-90", -90, 90, "optFix(2)"}, {"190", -170, 170, nullptr},
        {"180", 180, -180, "optFix(4)"}, {"540", -180, 180, "optFix(4)"}, {"45.5", 46, -46, nullptr},
        {"44.5", 44, -44, nullptr},      {"９０", 90, -90, "optFix(2)"},  {"x90", 0, 0, "optFix(0)"},
    };
    for (const Row& r : rows) {
        EditDrawing d;
        d.layer(1);
        d.mark({d.line(0, 0, 10, 0)});
        withWindow(d, "EditRotateDialog", [&](QDialog& w) {
            typeInto(w, "txtRotate", r.typed);
            EXPECT_EQ(child<QScrollBar>(w, "VScroll")->value(), r.scroll) << r.typed.toStdString();
            if (r.option)
                EXPECT_TRUE(child<QRadioButton>(w, r.option)->isChecked()) << r.typed.toStdString();
        });
    }
    // 90 typed, turned over to -90, run: the line turns clockwise about its centre.
    EditDrawing d;
    d.layer(1);
    d.mark({d.line(0, 0, 10, 0)});
    withWindow(d, "EditRotateDialog", [&](QDialog& w) {
        typeInto(w, "txtRotate", "90");
        click(w, "cmdTurningOver");
        EXPECT_EQ(child<QLineEdit>(w, "txtRotate")->text(), "-90");
        click(w, "cmdOK");
        EXPECT_EQ(child<QLineEdit>(w, "txtRotate")->text(), " 0");
        EXPECT_EQ(child<QScrollBar>(w, "VScroll")->value(), 0);
        EXPECT_TRUE(child<QRadioButton>(w, "optFix(0)")->isChecked());
    });
    EXPECT_EQ(d.dump(), "L1  1002 1002:5,5 1005:5,-5\n");
}

} // namespace
