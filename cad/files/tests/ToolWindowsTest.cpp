// The Tool group's windows driven offscreen by their control names, as the
// Tool words open them through the engine root.

#include "RootFixture.h"

#include "api/Display.h"
#include "files/clsFile.h"
#include "forms/ModalRunner.h"
#include "forms/TestApplication.h"
#include "forms/ToolFormsQt.h"
#include "forms/frmLayerMove.h"
#include "store/clsDataBase.h"
#include "tools/ToolForms.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace qxctest;

namespace {

// Looks a control up by object name and type. EXPECT lets the test run on after a miss, while
// callers dereference the result at once, so both must match a real child.
template <class T> T* child(QDialog& d, const QString& name)
{
    T* w = d.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// Clicks near the left edge, where a check or option box has its mark.
void click(QDialog& d, const QString& name)
{
    QWidget* w = child<QWidget>(d, name);
    // Stays 8 pixels in, or at the middle of a box narrower than 16: a width of 10 is clicked at x
    // = 5.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(8, w->width() / 2), w->height() / 2));
}

// Replaces the box's text key by key, as a user types over a selection.
void type(QDialog& d, const QString& name, const QString& text)
{
    auto* box = child<QLineEdit>(d, name);
    box->setFocus();
    box->selectAll();
    // Sending no keys would leave the selected text in place, so an empty text needs a Backspace.
    // Latin-1 and UTF-8 bytes agree for ASCII only, which sends 側溝 through insert and 909 through
    // single keystrokes.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else if (text.toLatin1() != text.toUtf8())
        box->insert(text); // committed by the input method in one piece
    else
        QTest::keyClicks(box, text);
}

QString text(QDialog& d, const QString& name) { return child<QLineEdit>(d, name)->text(); }

struct Windows : RootFixture
{
    cadfilesforms::ToolFormsQt forms;
    Windows() : RootFixture(cadfiles::makeFileObject)
    {
        forms::testApplication();
        cadfiles::setToolForms(&forms);
        onLayer(db(), 1, 1, 0, root->strLayerName(1));
    }
    // The destructor body runs before the forms member is destroyed, so toolForms() cannot hand
    // out a dead object once the fixture is gone.
    ~Windows() { cadfiles::setToolForms(nullptr); }
    long send(std::vector<std::string> words)
    {
        // The count is taken before padding, so the engine is told of the words really given while
        // the list has 17 slots, the unused ones empty.
        const short n = static_cast<short>(words.size());
        words.resize(17);
        return root->gfSendCommandPlural(n, words);
    }
};

} // namespace

// Opens the window directly and leaves by Escape, then through the command word and confirms. The
// labels expect 909 / 3 = 303, then 0 for a zero divisor, then the bare caption at 10000 / 1.
TEST(ToolWindows, GridRoundingLabel)
{
    Windows w;
    w.root->clsConvert()->setDblGridX(909);
    w.root->clsConvert()->setIntSnapX(3);
    w.root->clsConvert()->setSnap(-1);
    std::vector<QString> labels;
    short answer = 0;
    {
        // The driver must exist before dlgGrid is called, since its callback works on the dialog
        // while that call is still open.
        forms::ModalDriverScope driver([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "グリッド");
            labels.push_back(child<QLabel>(d, "lblSnap")->text());
            EXPECT_EQ(text(d, "txtGridX"), "909") << "rewritten without the blank";
            type(d, "txtDivX", "0");
            labels.push_back(child<QLabel>(d, "lblSnap")->text());
            type(d, "txtGridX", "10000");
            type(d, "txtDivX", "1");
            labels.push_back(child<QLabel>(d, "lblSnap")->text());
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        answer = w.forms.dlgGrid(*w.root);
    }
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(labels, (std::vector<QString>{"丸め量  303 mm = 909 / ", "丸め量 0mm = 909 / ", "丸め量(グリッド分割数)"}));
    EXPECT_EQ(w.root->clsConvert()->dblGridX(), 909) << "Escape writes nothing";

    // A cleared grid box keeps the spacing; the check boxes still apply.
    w.root->clsDisplay()->setGridSwitch(false);
    forms::ModalDriverScope driver([&](QDialog& d) {
        type(d, "txtGridX", "");
        // Snap is still -1 because Escape wrote nothing, so this click switches rounding off: the
        // divisor box goes disabled and OK writes 0.
        click(d, "chkRound");
        click(d, "chkGrid");
        EXPECT_TRUE(child<QLineEdit>(d, "txtGridX")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(d, "txtDivX")->isEnabled());
        click(d, "cmdOK");
    });
    w.send({"ToolSetGridDialog"});
    EXPECT_EQ(w.root->clsConvert()->dblGridX(), 909);
    EXPECT_EQ(w.root->clsConvert()->Snap(), 0);
    EXPECT_TRUE(w.root->clsDisplay()->GridSwitch());
}

TEST(ToolWindows, LayerSwitchesPair)
{
    Windows w;
    // Layer 2 is the write layer and layer 5 starts hidden and unsearched, so the two show how the
    // bulk buttons treat each case.
    w.root->setIntLayerMake(2, 1);
    for (short i = 1; i <= 16; ++i) {
        w.root->setIntLayerDisp(i, 1);
        w.root->setIntLayerSearch(i, 1);
    }
    w.root->setIntLayerDisp(5, 0);
    w.root->setIntLayerSearch(5, 0);
    forms::ModalDriverScope driver([&](QDialog& d) {
        EXPECT_FALSE(child<QCheckBox>(d, "chkDisp(2)")->isEnabled()) << "the write layer stays shown";
        EXPECT_TRUE(child<QCheckBox>(d, "chkDisp(3)")->isEnabled());
        click(d, "cmdSearchOn");
        EXPECT_TRUE(child<QCheckBox>(d, "chkDisp(5)")->isChecked()) << "search on shows the layer";
        click(d, "cmdDispOff");
        EXPECT_TRUE(child<QCheckBox>(d, "chkDisp(2)")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "chkSearch(2)")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "chkSearch(7)")->isChecked()) << "hidden layers are not searched";
        // Choosing 7 as the write layer clears 2 and shows 7 again. Its search box locks, and
        // intLayerSearch(7) is 1 after OK although hiding the layers had just cleared it.
        click(d, "chkWrite(7)");
        EXPECT_FALSE(child<QCheckBox>(d, "chkWrite(2)")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "chkDisp(7)")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "chkSearch(7)")->isEnabled());
        type(d, "txtName(7)", "側溝");
        click(d, "cmdOK");
    });
    w.root->setSaveCheck(false);
    w.send({"ToolSetLayer"});
    EXPECT_EQ(w.root->intLayerMake(7), 1);
    EXPECT_EQ(w.root->intLayerMake(2), 0);
    EXPECT_EQ(w.root->intLayerDisp(3), 0);
    EXPECT_EQ(w.root->intLayerSearch(7), 1);
    EXPECT_EQ(w.root->strLayerName(7), "側溝");
    EXPECT_TRUE(w.root->SaveCheck());
}

TEST(ToolWindows, ScaleBox)
{
    Windows w;
    struct Row
    {
        const char* typed;
        short expected;
    };
    // Zero and text without a number fall to the lower limit 1, while 250 passes unchanged. 45000
    // exceeds what a short can hold (32767), so it has to be limited to 30000 before it becomes
    // the answer.
    const Row rows[] = {{"0", 1}, {"abc", 1}, {"45000", 30000}, {"250", 250}};
    for (const Row& r : rows) {
        forms::ModalDriverScope driver([&](QDialog& d) {
            EXPECT_EQ(child<QRadioButton>(d, "optScale(1)")->text(), "1/ 10");
            EXPECT_TRUE(child<QRadioButton>(d, "optScale(4)")->isChecked()) << "the current 1/100";
            click(d, "optScale(11)");
            type(d, "txtScale", r.typed);
            click(d, "cmdOK");
        });
        EXPECT_EQ(w.forms.dlgScale(*w.root, 100), r.expected) << r.typed;
    }
    forms::ModalDriverScope driver([&](QDialog& d) {
        click(d, "optScale(5)");
        EXPECT_EQ(text(d, "txtScale"), "200");
        click(d, "cmdCancel");
    });
    EXPECT_EQ(w.forms.dlgScale(*w.root, 100), 0) << "cancel answers 0 whatever was chosen";
}

TEST(ToolWindows, PaperChoice)
{
    Windows w;
    // Code 204 opens as OptSide(1) with optA(4); choosing OptSide(0) with optB(5) must write 105,
    // so both choices go into the one number.
    w.root->clsConvert()->setPaperType(204);
    forms::ModalDriverScope driver([&](QDialog& d) {
        EXPECT_TRUE(child<QRadioButton>(d, "OptSide(1)")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "optA(4)")->isChecked());
        click(d, "optB(5)");
        EXPECT_FALSE(child<QRadioButton>(d, "optA(4)")->isChecked()) << "A and B act as one choice";
        click(d, "OptSide(0)");
        click(d, "cmdOK");
    });
    w.send({"ToolSetPaper"});
    EXPECT_EQ(w.root->clsConvert()->PaperType(), 105);
}

TEST(ToolWindows, LayerMoveKeepsKeysAndCurrentLayer)
{
    Windows w;
    w.root->setStrLayerName(16, "最上");
    w.root->setStrLayerName(4, "構造物");
    // Mark mode 1 is on for the first line only, giving one marked and one unmarked figure for the
    // move to tell apart.
    w.db().gsSetMarkMode(1);
    w.db().gfSetLine(FidLine, P(0, 0), P(10, 0));
    w.db().gsSetMarkMode(0);
    w.db().gfSetLine(FidLine, P(0, 5), P(10, 5));
    // The marked line carries a key.
    long marked = 0;
    // Catches the figure address from the mark request. Each call overwrites the last, which is
    // enough with one figure marked.
    struct Find : cadstore::CallbackReceiver
    {
        long* out;
        void CB_RangeOutMark(bool&, long, long, long, long f, short, double, double, double, double, double,
                             double) override
        {
            *out = f;
        }
    } find;
    find.out = &marked;
    w.root->setSetCallBackClass(&find);
    w.root->gsRequestRangeMark(cadapi::CbObject);
    // ASSERT stops the test here, because later steps look the figure up by this address and
    // dereference the result.
    ASSERT_GT(marked, 0);
    w.db().gfRenewFigureKeyData(marked, "K1", 1);
    const long current = w.db().currentLayerNo();

    forms::ModalDriverScope driver([&](QDialog& d) {
        EXPECT_EQ(text(d, "txtLayerNo"), "1");
        // The box corrects itself while typing: 20 is cut to 16, the highest layer, and xy falls
        // back to 1. The name follows the number.
        type(d, "txtLayerNo", "20");
        EXPECT_EQ(text(d, "txtLayerNo"), "16");
        EXPECT_EQ(text(d, "txtLayerName"), "最上");
        type(d, "txtLayerNo", "xy");
        EXPECT_EQ(text(d, "txtLayerNo"), "1");
        // The bar runs against the layer numbers: 13 gives 17 - 13 = 4.
        child<QScrollBar>(d, "vsrLayer")->setValue(13);
        EXPECT_EQ(text(d, "txtLayerNo"), "4") << "scrolling up raises the number";
        EXPECT_EQ(text(d, "txtLayerName"), "構造物");
        click(d, "cmdOK");
    });
    EXPECT_EQ(w.send({"ToolMoveLayer"}), 0);
    long no = 0, level = 0, place = 0;
    std::string name, key;
    w.db().gfGetLayerLebelNoOfFigureAddress(marked, no, level, place, name, key);
    EXPECT_EQ(no, 4);
    EXPECT_EQ(w.db().Figure(marked)->Key.str(), "K1") << "the figure keeps its key";
    EXPECT_EQ(w.db().currentLayerNo(), current) << "new figures still go to the current layer";
    // Still two figures: the line was moved and not copied.
    EXPECT_EQ(w.db().FigureCount(), 2);

    forms::ModalDriverScope close([&](QDialog& d) { click(d, "cmdClose"); });
    EXPECT_EQ(w.forms.frmLayerMove(*w.root), 1);
}
