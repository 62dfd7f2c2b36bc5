// The menu control on a small owner window, offscreen: bands made from the
// owner's menus, buttons that trigger the menu's actions, band visibility
// and height, the layout file, the format bands and their pickers.

#include "forms/MenuCommands.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "menubar/CoolBar.h"
#include "menubar/Pickers.h"
#include "menubar/UCMENUBOX.h"
#include "menubar/clsMenuBoxCtrl.h"
#include "settings/Folders.h"
#include "settings/Profile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace menubar;

namespace {

// An owner window whose menus are named after their top-level menu.
struct Owner
{
    // Must stay the first member: members are built in this order, and the window below needs a
    // running application object.
    bool app = (forms::testApplication(), true);
    QMainWindow window;
    // The names of the triggered actions, in the order they ran.
    std::vector<std::string> ran;
    QMenu* file = nullptr;
    QAction* save = nullptr;

    // The order of the menus fixes the record numbers used by the tests: 1 mnuFile, 2 mnuMake, 3
    // mnuHide, 4 to 8 the five of the loop, and then the tool bands as 9 to 11. Within the file
    // menu the separator has index 2, the save item 3 and the odd item 4.
    Owner()
    {
        window.resize(900, 400);
        file = window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
        file->setObjectName(QStringLiteral("mnuFile"));
        add(file, "mnuFileNew", "新規作成(&N)");
        add(file, "mnuFileOpen", "開く(&O)");
        file->addSeparator();
        save = add(file, "mnuFileSaveAs", "名前を付けて保存(&A)");
        add(file, "mnuFileOdd", "変わった項目");
        QMenu* make = window.menuBar()->addMenu(QStringLiteral("作図(&M)"));
        make->setObjectName(QStringLiteral("mnuMake"));
        add(make, "mnuMakeLine", "直線(&L)");
        QMenu* hidden = window.menuBar()->addMenu(QStringLiteral("隠し(&H)"));
        hidden->setObjectName(QStringLiteral("mnuHide"));
        // The only item of this menu carries the tag that keeps it off the tool bar, so record 3
        // is a band without buttons.
        add(hidden, "mnuHideA", "甲")->setProperty("Tag", QStringLiteral("NO_TOOLBAR"));
        // Eight menus as the sketch editor has: every band exists.
        for (const char* name : {"mnuEdit", "mnuFormat", "mnuView", "mnuTool", "mnuHelp"}) {
            // mid(3) drops the "mnu": "mnuEdit" gets the caption "Edit".
            QMenu* m = window.menuBar()->addMenu(QString::fromLatin1(name).mid(3));
            m->setObjectName(QString::fromLatin1(name));
            add(m, (std::string(name) + "Item").c_str(), "項目");
        }
    }
    QAction* add(QMenu* menu, const char* name, const char* caption)
    {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, name);
        return a;
    }
    void connect(QAction* a, const char* name)
    {
        // The name is copied into the lambda because the pointer may not outlive the call: the
        // constructor's loop passes the c_str() of a temporary string.
        QObject::connect(a, &QAction::triggered, a, [this, n = std::string(name)] { ran.push_back(n); });
    }
};

// Gives each test its own settings folders and layout file, and helpers to make and show a
// control.
class MenuBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings folders point into the temporary directory while a test runs, and TearDown
        // takes them back, so no test depends on the settings of the machine.
        settings::setFolders({dir.path().toStdString() + "/user", dir.path().toStdString() + "/system"});
    }
    void TearDown() override { settings::setFolders({}); }
    // The control is a child of the owner's window and is also held by the unique_ptr. Tests
    // therefore declare the Owner first: the box is then destroyed first and leaves its parent,
    // where the other order would delete it twice.
    std::unique_ptr<UCMENUBOX> make(Owner& owner)
    {
        auto box = std::make_unique<UCMENUBOX>(owner.window.centralWidget() ? owner.window.centralWidget()
                                                                           : &owner.window);
        box->setIniFilePath(dir.path().toStdString());
        box->setOwnerForm(&owner.window);
        return box;
    }
    // Shows the owner before the control and lets the pending events run, so the bands are built
    // and laid out when the test goes on.
    void show(Owner& owner, UCMENUBOX& box)
    {
        owner.window.show();
        box.show();
        QApplication::processEvents();
    }
    // Reads the layout file directly and not through a control, so a test sees what was really
    // written.
    std::string ini(const std::string& section, const std::string& key)
    {
        return settings::GetPrivateProfileString(section, key, "", dir.path().toStdString() + "/QXCAD_COOLBAR.INI");
    }
    // A fixture object is made for each test, so each starts with an empty directory and no stored
    // layout.
    QTemporaryDir dir;
};

// Checks the tree at its depth limit, then with larger menus, and ends with the caption cutter and
// a window without a menu bar.
TEST(MenuReader, TreeOfTheOwnersMenus)
{
    Owner owner;
    QMenu* sub = owner.file->addMenu(QStringLiteral("最近(&R)"));
    sub->setObjectName(QStringLiteral("mnuFileRecent"));
    QMenu* deep = sub->addMenu(QStringLiteral("深い"));
    // These thirty are on the fourth level: ファイル is level 0, 最近 level 1, 深い level 2, and they
    // would be level 3.
    for (int i = 0; i < 30; ++i)
        deep->addAction(QStringLiteral("項目%1").arg(i));
    clsMenuBoxCtrl reader;
    EXPECT_EQ(reader.gfReadMenuBuffer(&owner.window), 8);
    const ClsMenuBuffer* file = reader.clsMenuBuf(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->lngID, -1);
    EXPECT_EQ(file->strKey, "mnuFile");
    // Four commands, the separator and the 最近 submenu added above make six.
    EXPECT_EQ(file->lngSubCnt, 6) << "separator included";
    EXPECT_EQ(file->sub(2)->strName, "") << "a separator's caption";
    EXPECT_EQ(file->sub(0)->strKey, "mnuFileNew");
    // An ordinary command has a positive identifier, against the -1 of the menu that opens a
    // submenu.
    EXPECT_GT(file->sub(0)->lngID, 0);
    // A third-level menu's entries are counted, not stored.
    const ClsMenuBuffer* d = file->sub(5)->sub(0);
    EXPECT_EQ(d->lngSubCnt, 30);
    EXPECT_TRUE(d->objSub.empty());
    // No fixed limits: sixteen top menus and a thirtieth item are read.
    for (int i = 0; i < 8; ++i)
        owner.window.menuBar()->addMenu(QStringLiteral("追加%1").arg(i));
    for (int i = 0; i < 30; ++i)
        owner.file->addAction(QStringLiteral("多%1").arg(i));
    // A second reader, because reading again with the first would append to the eight nodes it
    // holds. The counts are 8 + 8 = 16 menus and 6 + 30 = 36 entries.
    clsMenuBoxCtrl again;
    EXPECT_EQ(again.gfReadMenuBuffer(&owner.window), 16);
    EXPECT_EQ(again.clsMenuBuf(0)->objSub.size(), 36u);

    std::string c = "ファイル(&F)";
    clsMenuBoxCtrl::gsDelShortCut(c);
    EXPECT_EQ(c, "ファイル");
    // With the bracket in first place the cut starts at 0 and nothing is left of the caption.
    c = "(始め)";
    clsMenuBoxCtrl::gsDelShortCut(c);
    EXPECT_EQ(c, "");
    QWidget plain;
    EXPECT_EQ(clsMenuBoxCtrl().gfReadMenuBuffer(&plain), -1);
}

TEST_F(MenuBox, BandsButtonsAndCommands)
{
    Owner owner;
    auto box = make(owner);
    show(owner, *box);
    EXPECT_EQ(box->IntCollBarCount(), 11) << "eight menus and three tool bands";
    EXPECT_EQ(box->coolBar()->key(1), QStringLiteral("mnuFile"));
    box->setBlnMenuBandVisible(1, true);
    // Buttons are named "KEY" and the command identifier, so the test can find one through the
    // menu action it stands for.
    const long id = forms::menuCommandId(owner.save);
    auto* b = box->findChild<QToolButton*>(QStringLiteral("KEY%1").arg(id));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->property("Tag").toString(), QStringLiteral("KEY%1").arg(id));
    // The tip is the caption without its "(&A)". The button's text is shorter still: 名前を付けて保存 has
    // eight characters, and without を, け and て five remain.
    EXPECT_EQ(b->toolTip(), QStringLiteral("名前を付けて保存"));
    // Longer than five characters: kana and punctuation go first.
    EXPECT_EQ(b->text(), QStringLiteral("名前付保存"));
    b->click();
    // No events are processed between the click and this check, so the action must have run inside
    // click() itself.
    EXPECT_EQ(owner.ran, (std::vector<std::string>{"mnuFileSaveAs"})) << "triggered at once";
    // An item no entry knows shows its caption as tip.
    auto* odd = box->findChild<QToolButton*>(
        QStringLiteral("KEY%1").arg(forms::menuCommandId(owner.file->actions()[4])));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->toolTip(), QStringLiteral("変わった項目"));
    // A band whose items all stay off the tool bar is built hidden.
    box->setBlnMenuBandVisible(3, true);
    // Record 3 was asked to show just above. That its band is still not visible while record 1's
    // is shows that the empty band, and not the bar as a whole, is held back.
    box->setBlnFillFormat(true);
    EXPECT_FALSE(box->coolBar()->isBandVisible(box->record(3).bandIndex));
    EXPECT_TRUE(box->coolBar()->isBandVisible(box->record(1).bandIndex));
    // Tool band numbers stop at three; the key form of the whole bar does nothing.
    EXPECT_FALSE(box->blnToolBandVisible(4));
    // Neither this call nor the next may have an effect: there is no fourth tool band, and the
    // file band must still be visible afterwards.
    box->setBlnToolBandVisible(4, true);
    box->setBlnCollBarVisible_Key("mnuFile", false);
    EXPECT_TRUE(box->blnMenuBandVisible(1));
    box->setIntAppearance(5);
    EXPECT_EQ(box->intAppearance(), 1);
}

// A band named by its key: menu keys reach only menu bands, tool keys only
// tool bands, and an unknown key does nothing.
TEST_F(MenuBox, BandsShownByTheirKeys)
{
    Owner owner;
    auto box = make(owner);
    show(owner, *box);
    // The rest of the test relies on this numbering: eight menus come first, so tool band 2 is
    // record 8 + 2 = 10.
    ASSERT_EQ(box->record(10).key, "ToolFont");
    // The two bands start in the opposite state of what the key calls ask for, so a call that did
    // nothing would be noticed.
    box->setBlnMenuBandVisible(1, true);
    box->setBlnToolBandVisible(2, false);

    box->setBlnMenuBandVisible_Key("mnuFile", false);
    EXPECT_FALSE(box->blnMenuBandVisible(1));
    EXPECT_FALSE(box->coolBar()->isBandVisible(box->record(1).bandIndex));
    box->setBlnToolBandVisible_Key("ToolFont", true);
    EXPECT_TRUE(box->blnToolBandVisible(2));
    EXPECT_TRUE(box->coolBar()->isBandVisible(box->record(10).bandIndex));

    // Each of the three calls below asks for the opposite of the band's present state. If a key
    // reached the wrong kind of band, or case were ignored, the state would flip and the check
    // fail.
    box->setBlnMenuBandVisible_Key("ToolFont", false);
    EXPECT_TRUE(box->blnToolBandVisible(2)) << "a tool key through the menu form";
    box->setBlnToolBandVisible_Key("mnuFile", true);
    EXPECT_FALSE(box->blnMenuBandVisible(1)) << "a menu key through the tool form";
    box->setBlnMenuBandVisible_Key("MNUFILE", true);
    EXPECT_FALSE(box->blnMenuBandVisible(1)) << "keys are compared exactly";
}

TEST_F(MenuBox, HidingEveryBandMakesTheControlFlat)
{
    Owner owner;
    auto box = make(owner);
    // Counts ChangeCollBar. The connection is made before the control is shown.
    int changes = 0;
    QObject::connect(box.get(), &UCMENUBOX::ChangeCollBar, [&] { ++changes; });
    show(owner, *box);
    box->setBlnToolBandVisible(1, true);
    ASSERT_GT(box->height(), 0);
    // Building and showing may have raised the signal already, so counting starts again here and
    // exactly one is expected for each switch.
    changes = 0;
    box->setBlnToolBandVisible(1, false);
    // A height of 0 also shows that no other band was visible: without a stored layout the bands
    // start hidden.
    EXPECT_EQ(box->height(), 0);
    EXPECT_EQ(changes, 1);
    box->setBlnToolBandVisible(1, true);
    EXPECT_GT(box->height(), 0);
    EXPECT_EQ(changes, 2);
}

// The first control writes a layout, the file is checked and altered by hand, and a second control
// with a new owner must come up as the file says.
TEST_F(MenuBox, LayoutSurvivesANewControl)
{
    {
        Owner owner;
        auto box = make(owner);
        show(owner, *box);
        box->setBlnMenuBandVisible(1, true);
        box->setBlnMenuBandVisible(2, true);
        box->setBlnToolBandVisible(2, true);
        // Band 2 goes to place 1 while both bands are visible. Band 1 is hidden only afterwards,
        // so place and visibility are stored as separate facts.
        box->coolBar()->moveBand(2, 1);
        box->setBlnMenuBandVisible(1, false);
        // The file is examined only after this call and the end of the block. No live control is
        // left, so the second one can learn the layout from the file alone.
        box->gsTerminate();
    }
    EXPECT_EQ(ini("INDEX:1", "VISIBLE"), "False");
    EXPECT_EQ(ini("INDEX:2", "POSITION"), "1");
    // Section 10 is tool band 2, after the eight menus.
    EXPECT_EQ(ini("INDEX:10", "VISIBLE"), "True");
    EXPECT_EQ(ini("COUNT", "MENU BAR"), "8");
    // Read back by the next control; lower-case "true" and fractions as the
    // file rules say.
    const std::string file = dir.path().toStdString() + "/QXCAD_COOLBAR.INI";
    // A lower-case "true" does not count as true, so newRow is expected false further down.
    settings::WritePrivateProfileString("INDEX:3", std::string("NEW ROW"), std::string("true"), file);
    // The fraction is rounded and not cut off: 3975.5 is read as 3976.
    settings::WritePrivateProfileString("INDEX:9", std::string("WIDTH"), std::string("3975.5"), file);
    Owner owner;
    auto box = make(owner);
    show(owner, *box);
    EXPECT_FALSE(box->blnMenuBandVisible(1));
    EXPECT_TRUE(box->blnMenuBandVisible(2));
    EXPECT_TRUE(box->blnToolBandVisible(2));
    EXPECT_EQ(box->coolBar()->position(box->record(2).bandIndex), 1);
    EXPECT_EQ(box->record(9).width, 3976);
    EXPECT_FALSE(box->record(3).newRow);
}

TEST_F(MenuBox, SamePositionTwiceBuildsTheHigherRecord)
{
    const std::string file = dir.path().toStdString() + "/QXCAD_COOLBAR.INI";
    // Only record 1 is given a place. Record 2 has no entry and takes place 2 by itself, which
    // makes the clash.
    settings::WritePrivateProfileString("INDEX:1", std::string("POSITION"), std::string("2"), file);
    Owner owner;
    auto box = make(owner);
    show(owner, *box);
    // Records 1 and 2 both at place 2: only record 2's band exists.
    EXPECT_EQ(box->coolBar()->key(1), QStringLiteral("mnuMake"));
    // The file band must not turn up in the next place either; it is left out, not moved along.
    EXPECT_NE(box->coolBar()->key(2), QStringLiteral("mnuFile"));
}

// Plays the user on the three format bands and gathers the signals as text in one list. Comparing
// the whole list at the end checks their order and values, and that no signal came twice or
// unasked.
TEST_F(MenuBox, FormatBandsReportTheUsersChanges)
{
    Owner owner;
    auto box = make(owner);
    show(owner, *box);
    box->setBlnToolBandVisible(1, true);
    box->setBlnToolBandVisible(2, true);
    box->setBlnToolBandVisible(3, true);
    std::vector<std::string> events;
    QObject::connect(box.get(), &UCMENUBOX::ChangeForeColor,
                     [&](long& c) { events.push_back("fore " + std::to_string(c)); });
    QObject::connect(box.get(), &UCMENUBOX::ChangeFillStyle,
                     [&](int& s) { events.push_back("fill " + std::to_string(s)); });
    QObject::connect(box.get(), &UCMENUBOX::ChangeLineWidth,
                     [&](int& w) { events.push_back("width " + std::to_string(w)); });
    QObject::connect(box.get(), &UCMENUBOX::ChangeFontBold,
                     [&](bool& b) { events.push_back(std::string("bold ") + (b ? "1" : "0")); });
    QObject::connect(box.get(), &UCMENUBOX::ChangeDimArrowType,
                     [&](int& i, int& t) { events.push_back("arrow " + std::to_string(i) + " " + std::to_string(t)); });
    QObject::connect(box.get(), &UCMENUBOX::ChangeDimDispAway,
                     [&](int& v) { events.push_back("away " + std::to_string(v)); });

    // Transparent fore colour: white "透", style 0, back colour hidden.
    setColourPicker([](const std::string&, bool transparent, long& c) {
        EXPECT_TRUE(transparent);
        // -1 in c is the picked value "no colour". The returned 0 is what says that the pick was
        // not cancelled.
        c = -1;
        return 0L;
    });
    box->findChild<QPushButton*>(QStringLiteral("cmdForeColor"))->click();
    EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("cmdForeColor"))->text(), QStringLiteral("透"));
    // No style was picked: the back colour rule set 0 because the fore colour is gone.
    EXPECT_EQ(box->intFillStyle(), 0);
    EXPECT_FALSE(box->findChild<QPushButton*>(QStringLiteral("cmdBackColor"))->isVisibleTo(box.get()));
    // Red while the style is 0: style 1 and the back colour back.
    setColourPicker([](const std::string&, bool, long& c) {
        // Red is the lowest byte of a colour number, so 255 is pure red, as the swatch check below
        // confirms with QColor(255, 0, 0).
        c = 255;
        return 0L;
    });
    box->findChild<QPushButton*>(QStringLiteral("cmdForeColor"))->click();
    EXPECT_EQ(box->intFillStyle(), 1);
    {
        // The swatch shows the colour itself, focused or not.
        QPushButton* fore = box->findChild<QPushButton*>(QStringLiteral("cmdForeColor"));
        // A focused button may be drawn differently by its style, so the pixel is taken in that
        // state.
        fore->setFocus();
        const QImage swatch = fore->grab().toImage();
        EXPECT_EQ(QColor(swatch.pixel(swatch.width() / 2, swatch.height() / 2)), QColor(255, 0, 0));
    }
    EXPECT_TRUE(box->findChild<QPushButton*>(QStringLiteral("cmdBackColor"))->isVisibleTo(box.get()));
    // The third line width is 4.
    {
        // The driver has to be in place before the click, because click() returns only after the
        // modal picker has closed.
        forms::ModalDriverScope driver([](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("cmdSel_2"))->click();
        });
        box->findChild<QPushButton*>(QStringLiteral("cmdLineWidth"))->click();
    }
    // Fill style 0 with a black fore colour: the fore colour becomes none.
    box->setLngForeColor(0);
    {
        forms::ModalDriverScope driver([](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("cmdSel_0"))->click();
        });
        box->findChild<QPushButton*>(QStringLiteral("cmdFillStyle"))->click();
    }
    // Values set in code are reported like the user's.
    box->setBlnFontBold(true);
    // The second call finds the box already ticked, so only one "bold 1" is expected.
    box->setBlnFontBold(true);
    box->findChild<QComboBox*>(QStringLiteral("cmbArowType_1"))->setCurrentIndex(1);
    EXPECT_EQ(box->intDimEnd(), 0) << "the list's choice is only reported";
    // Moves the spin box from 0 to 3, and its handler fills the text and reports "away 3".
    box->setIntDimAway(3);
    EXPECT_EQ(box->findChild<QLineEdit*>(QStringLiteral("txtAway"))->text(), QStringLiteral("3"));
    // Position 1 belongs to button 2, one higher. No ChangeDimDispType is listed below because the
    // test does not connect that signal.
    box->setIntDimPos(1);
    EXPECT_TRUE(box->findChild<QRadioButton*>(QStringLiteral("optPos_2"))->isChecked());
    // The picker is set for the whole program and not for this box, so it is taken back before
    // other tests run.
    setColourPicker({});
    // The first two entries have no "fill" beside them although the style went to 0 and then to 1:
    // a style changed by the rule is not reported.
    EXPECT_EQ(events, (std::vector<std::string>{"fore -1", "fore 255", "width 4", "fill 0", "fore -1", "bold 1",
                                                "arrow 1 1", "away 3"}));
    // An unknown face falls back to the program's default.
    box->setStrFontName("存在しない書体");
    EXPECT_EQ(box->strFontName(), "ＭＳ ゴシック");
    // A fill picked while 後色 is hidden (no fore colour) brings back its
    // label with its button: the button came back alone.
    box->setLngForeColor(-1);
    ASSERT_FALSE(box->findChild<QWidget*>(QStringLiteral("lblBackColor"))->isVisibleTo(box.get()));
    {
        forms::ModalDriverScope driver([](QDialog& d) {
            // Style 1 turns the missing fore colour into black (0) and shows the back colour
            // button again.
            d.findChild<QPushButton*>(QStringLiteral("cmdSel_1"))->click();
        });
        box->findChild<QPushButton*>(QStringLiteral("cmdFillStyle"))->click();
    }
    EXPECT_TRUE(box->findChild<QPushButton*>(QStringLiteral("cmdBackColor"))->isVisibleTo(box.get()));
    EXPECT_TRUE(box->findChild<QWidget*>(QStringLiteral("lblBackColor"))->isVisibleTo(box.get()));
}

TEST(Pickers, EscapeAndRightClickCancel)
{
    forms::testApplication();
    // The first round presses Escape, the second right-clicks a choice. Both must end with -1,
    // which cannot be mistaken for a choice because those count from 0.
    for (int way = 0; way < 2; ++way) {
        forms::ModalDriverScope driver([way](QDialog& d) {
            if (way == 0)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdSel_1")), Qt::RightButton);
        });
        frmLineStyle picker;
        EXPECT_EQ(picker.gfShowForm(nullptr, 0), -1) << way;
    }
    QPushButton b;
    frmLineWidth::gsSetImage(0, 3, &b);
    EXPECT_FALSE(b.icon().isNull());
    QPushButton none;
    // The style is the fourth argument. With -1 the button is left without an icon.
    frmFillStyle::gsSetImage(0, -1, 0xFFFFFF, -1, &none);
    EXPECT_TRUE(none.icon().isNull()) << "a style below 0 draws nothing";
}

// The choices as the pickers draw them: the third width 3 pixels thick, the
// transparent fill as its word in a box of the line colour, a fill without
// a fore colour in black; the colour dialog opened on no colour starts at
// black.
TEST(Pickers, ChoicePicturesAndTheColourDialogsStart)
{
    forms::testApplication();
    // Renders the button's icon at its own icon size, so the checks read the picture as the button
    // shows it.
    const auto picture = [](QAbstractButton& b) { return b.icon().pixmap(b.iconSize()).toImage(); };
    QPushButton width;
    frmLineWidth::gsSetImage(0, 3, &width);
    const QImage w = picture(width);
    int thick = 0;
    // Walks down the middle column and adds 1 for each dark pixel, which gives the thickness of a
    // horizontal line.
    for (int y = 0; y < w.height(); ++y)
        thick += qGray(w.pixel(w.width() / 2, y)) < 128;
    EXPECT_EQ(thick, 3);

    QPushButton clear;
    // The arguments are line, fore and back colour and then the style. The three colours differ,
    // so a pixel tells which one was used.
    frmFillStyle::gsSetImage(0x0000FF, 0x00FF00, 0xFFFFFF, 0, &clear);
    const QImage c = picture(clear);
    // The mask drops the alpha byte. An image pixel has red in its highest colour byte, so the
    // line colour 0x0000FF is expected as 0xFF0000.
    EXPECT_EQ(c.pixel(0, c.height() / 2) & 0xFFFFFF, 0xFF0000u) << "the box in the line colour (red)";
    // Four pixels in from the corner lies inside the box and away from the word. Green here would
    // mean that the fore colour had been filled in.
    EXPECT_EQ(c.pixel(c.width() - 4, c.height() - 4) & 0xFFFFFF, 0xFFFFFFu) << "nothing filled";
    int text = 0;
    // The outermost pixels are left out because the red box would count as dark: qGray of pure red
    // is 87, below 128.
    for (int y = 1; y < c.height() - 1; ++y)
        for (int x = 1; x < c.width() - 1; ++x)
            text += qGray(c.pixel(x, y)) < 128;
    // A low bound and not an exact count, since the number of dark pixels depends on the font in
    // use.
    EXPECT_GT(text, 10) << "the word 透明";

    QPushButton solid;
    frmFillStyle::gsSetImage(0, -1, 0xFFFFFF, 1, &solid);
    const QImage f = picture(solid);
    EXPECT_EQ(f.pixel(f.width() / 2, f.height() / 2) & 0xFFFFFF, 0u);

    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    // An empty answer stands for a cancelled dialog.
    prompter.answerColor(std::nullopt);
    EXPECT_EQ(frmColor::gfShowForm(nullptr, -1), -1) << "cancelled";
    const auto asked = prompter.questions(forms::ScriptedPrompter::Kind::Color);
    ASSERT_EQ(asked.size(), 1u);
    // The prompter records the dialog's starting colour in flags. -1 is not a colour to start
    // from, so 0 is expected.
    EXPECT_EQ(asked[0].flags, 0) << "opened at black";
    prompter.answerColor(0x123456);
    EXPECT_EQ(frmColor::gfShowForm(nullptr, 0xFF), 0x123456);
    // Index 1 is the second question. A real colour such as 0xFF is passed on unchanged.
    EXPECT_EQ(prompter.questions(forms::ScriptedPrompter::Kind::Color)[1].flags, 0xFF);
}

} // namespace

namespace {

// The user drags a band by its grip onto another band, and below the bar.
TEST_F(MenuBox, DraggingAGripMovesTheBand)
{
    Owner owner;
    auto box = make(owner);
    show(owner, *box);
    box->setBlnMenuBandVisible(1, true);
    box->setBlnMenuBandVisible(2, true);
    CoolBar* bar = box->coolBar();
    const int file = box->record(1).bandIndex, make = box->record(2).bandIndex;
    // Puts the second band on the first one's row, so that the later newRow check can only come
    // from the drag.
    bar->setNewRow(make, false);
    QWidget* grip = bar->findChild<QWidget*>(QStringLiteral("Grip_%1").arg(make));
    QWidget* target = bar->findChild<QWidget*>(QStringLiteral("Band_%1").arg(file));
    ASSERT_NE(grip, nullptr);
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(2, 5));
    // Mouse events take positions in the receiving widget's own coordinates, so the middle of the
    // other band is converted from the bar's to the grip's.
    const QPoint over = grip->mapFrom(bar, target->geometry().center());
    // There is no move event in between: the place of the release alone decides where the band
    // goes.
    QTest::mouseRelease(grip, Qt::LeftButton, {}, over);
    EXPECT_EQ(bar->position(make), 1);
    EXPECT_EQ(bar->position(file), 2);
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(2, 5));
    // Ten pixels below the bar's lower edge. The band must start a new row there and become the
    // last one.
    QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->mapFrom(bar, QPoint(5, bar->barHeight() + 10)));
    EXPECT_TRUE(bar->newRow(make));
    EXPECT_EQ(bar->position(make), bar->count());
    // Saves a picture of the three tool bands only when the environment variable names a folder;
    // it checks nothing.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty()) {
        for (int t = 1; t <= 3; ++t)
            box->setBlnToolBandVisible(t, true);
        box->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/UCMENUBOX.png"));
    }
}

} // namespace

// A host that sets the button look before the control shows has its bands
// built then; the showing keeps them when the menus are as they were, and
// builds them again from the menus as they are otherwise. Either way the
// bands stand as those of a control built only at its showing.
TEST_F(MenuBox, BandsBuiltBeforeTheShowFollowTheMenusAtTheShow)
{
    const std::string file = dir.path().toStdString() + "/QXCAD_COOLBAR.INI";
    // One case: what happens to the menus between the early building and the show, and whether the
    // buttons built early must still be the same objects afterwards.
    struct Row
    {
        const char* name;
        std::function<void(Owner&)> change;
        bool kept;
    } rows[] = {
        {"menus unchanged", [](Owner&) {}, true},
        {"an item hidden", [](Owner& o) { o.save->setVisible(false); }, false},
        {"a caption changed", [](Owner& o) { o.save->setText(QStringLiteral("別名で保存(&A)")); }, false},
        {"an item disabled", [](Owner& o) { o.save->setEnabled(false); }, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each case starts from the same two stored values, without what the case before may have
        // written.
        QFile::remove(QString::fromStdString(file));
        // A stored layout: the file band shown and dragged wider.
        settings::WritePrivateProfileString("INDEX:1", std::string("VISIBLE"), std::string("True"), file);
        settings::WritePrivateProfileString("INDEX:1", std::string("WIDTH"), std::string("9000"), file);
        Owner owner;
        auto box = make(owner);
        // This is the call that has the bands built before the show; the check for the button
        // below proves it.
        box->setIntButtonType(100);
        const QString key = QStringLiteral("KEY%1").arg(forms::menuCommandId(owner.save));
        // A QPointer turns null when its button is deleted, so a rebuilt band can be told later
        // without touching a dead pointer.
        QPointer<QToolButton> early = box->findChild<QToolButton*>(key);
        ASSERT_FALSE(early.isNull());
        r.change(owner);
        show(owner, *box);
        // The control to compare with has its menus changed before it is made, so it never knew
        // the old ones.
        Owner other;
        r.change(other);
        auto plain = make(other);
        show(other, *plain);
        auto* button = box->findChild<QToolButton*>(key);
        // The second owner has its own actions with their own identifiers, so the key is worked
        // out again.
        auto* expected = plain->findChild<QToolButton*>(QStringLiteral("KEY%1").arg(forms::menuCommandId(other.save)));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(expected, nullptr);
        // Finding a button under the key is not enough, because a rebuilt one has the same name.
        // It must be the very object from before the show exactly when the case says so.
        EXPECT_EQ(!early.isNull() && early == button, r.kept);
        EXPECT_EQ(button->text(), expected->text());
        EXPECT_EQ(button->toolTip(), expected->toolTip());
        EXPECT_EQ(button->isVisibleTo(box.get()), expected->isVisibleTo(plain.get()));
        EXPECT_EQ(button->isEnabled(), expected->isEnabled());
        EXPECT_EQ(box->height(), plain->height());
        ASSERT_EQ(box->IntCollBarCount(), plain->IntCollBarCount());
        // Band numbers start at 1. Order, visibility, rows and widths must agree too, so a
        // rebuilding must not lose the stored layout.
        for (int i = 1; i <= box->IntCollBarCount(); ++i) {
            EXPECT_EQ(box->coolBar()->key(i), plain->coolBar()->key(i)) << i;
            EXPECT_EQ(box->coolBar()->position(i), plain->coolBar()->position(i)) << i;
            EXPECT_EQ(box->coolBar()->isBandVisible(i), plain->coolBar()->isBandVisible(i)) << i;
            EXPECT_EQ(box->coolBar()->newRow(i), plain->coolBar()->newRow(i)) << i;
            EXPECT_EQ(box->coolBar()->bandWidth(i), plain->coolBar()->bandWidth(i)) << i;
        }
        // Both controls use the same layout file, so they are ended only after the comparison.
        box->gsTerminate();
        plain->gsTerminate();
    }
}
