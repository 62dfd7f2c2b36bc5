// The drawing control's print dialog, driven by its control names: what it
// answers and writes back, the limits of its boxes, what its flags show, and
// the settings it hands to the printers.

#include "widget/frmPrintDlg.h"

#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "gdi/Printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace cadcontrol;

// Two printers: the office one lets everything be set, the plotter neither
// copies nor collation.
struct Printers
{
    // Both settings are process-wide, so a test keeps one of these alive for as long as it uses
    // printers. The plotter is the only one given capabilities of its own; the office printer is
    // left on the defaults.
    Printers()
    {
        gdi::PrinterOverride o{{"事務所", "製図"}, "事務所", "/tmp/velkan-printdlg-unused.pdf"};
        gdi::PrinterCapabilities plotter;
        plotter.copies = plotter.collate = false;
        o.capabilities["製図"] = plotter;
        gdi::setPrinterOverride(o);
        gdi::setProgramPrinter("");
    }
    // Runs even when a failed ASSERT leaves the test early, so the next test does not inherit
    // these two printers or a program printer chosen in the dialog.
    ~Printers()
    {
        gdi::setPrinterOverride(std::nullopt);
        gdi::setProgramPrinter("");
    }
};

// The arguments of one dialog call, in the order the tests fill them: flags, from, to, copies.
// Call{0, 2, 5, 3} means no flags, pages 2 to 5 and three copies. run() takes it by value and
// returns the changed copy, so what the dialog wrote back is read from the result.
struct Call
{
    long flags = 0;
    short from = 1, to = 1, copies = 1;
    bool collate = false, current = false, file = false;
    long answer = 0;
};

// Runs the dialog with `drive` in place of the user.
Call run(PrintDlgState& state, Call c, const std::function<void(QDialog&)>& drive)
{
    // The application object has to exist before a widget is made, and the driver has to be in
    // place before the call, which does not return until the dialog is closed.
    forms::testApplication();
    forms::ModalDriverScope driver([&](QDialog& d) { drive(d); });
    c.answer = gfPrintDlg(state, c.flags, c.from, c.to, c.current, c.copies, c.collate, c.file);
    return c;
}

// A missing control is reported by name and null is returned. EXPECT is used because ASSERT needs
// a function that returns void.
template <class T> T* child(QDialog& d, const char* name)
{
    T* w = d.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void click(QDialog& d, const char* name) { QTest::mouseClick(child<QWidget>(d, name), Qt::LeftButton); }

// Selecting everything first makes the typed text replace the old value instead of adding to it.
// Return then ends the edit, so that limits are applied before the box is read. The dialog stays
// open after it, and the tests go on using it.
void type(QDialog& d, const char* box, const char* text)
{
    auto* edit = child<QLineEdit>(d, box);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

constexpr long kCopies = PD_USEDEVMODECOPIES, kCollate = PD_COLLATE;

TEST(PrintDialogTest, WithoutPrintersItSaysSoAndAnswersZero)
{
    // A default-made override has an empty list of printers. That differs from nullopt, which
    // takes the override away altogether.
    gdi::setPrinterOverride(gdi::PrinterOverride{});
    forms::ScriptedPrompter prompter;
    // Declared after the prompter so that it is destroyed first and never refers to a prompter
    // that is gone.
    forms::PrompterScope scope{prompter};
    PrintDlgState state;
    bool opened = false;
    // 2, 5 and 3 all differ from the defaults of 1, so the checks below can tell values left alone
    // from values reset.
    const Call c = run(state, Call{0, 2, 5, 3}, [&](QDialog&) { opened = true; });
    // Reset before the checks, because the ASSERT below may leave the test early and later tests
    // would then find no printers.
    gdi::setPrinterOverride(std::nullopt);
    EXPECT_EQ(c.answer, 0);
    EXPECT_FALSE(opened);
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(prompter.last()->text, "プリンターが切断されています");
    EXPECT_EQ(c.from, 2);
    EXPECT_EQ(c.to, 5);
    EXPECT_EQ(c.copies, 3);
}

TEST(PrintDialogTest, OkAnswersTheCopiesAndCancelAnswersMinusOne)
{
    Printers printers;
    PrintDlgState state;
    // The call passes one copy and last page 5, so the 3 and the 4 found afterwards can only come
    // from the typing. On OK the answer is the number of copies itself.
    Call ok = run(state, Call{kCopies | PD_PAGENUMS, 1, 5, 1}, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "印刷");
        EXPECT_EQ(child<QPushButton>(d, "cmdOK")->text(), "印刷");
        type(d, "txtToPage", "4");
        type(d, "txtCopies", "3");
        click(d, "cmdOK");
    });
    EXPECT_EQ(ok.answer, 3);
    EXPECT_EQ(ok.copies, 3);
    EXPECT_EQ(ok.to, 4);
    EXPECT_FALSE(ok.current);
    // The choice reaches the program's printer object.
    EXPECT_EQ(gdi::programPrinterSettings().copies, 3);

    // Cancelling does not restore the pages: the typed 3 comes back in place of 2. Only the answer
    // of -1 tells the caller that the user gave up.
    Call cancelled = run(state, Call{kCopies | PD_PAGENUMS, 2, 5, 2}, [&](QDialog& d) {
        type(d, "txtFromPage", "3");
        QTest::keyClick(child<QWidget>(d, "cmdOK"), Qt::Key_Escape);
    });
    EXPECT_EQ(cancelled.answer, -1);
    EXPECT_EQ(cancelled.from, 3);
    EXPECT_EQ(cancelled.to, 5);

    // The current page is the only range the caller sees as a flag.
    Call current = run(state, Call{0, 1, 5, 1}, [&](QDialog& d) {
        // The range is 1 to 5 because with a single page this option is disabled and the key could
        // not choose it.
        QTest::keyClick(child<QWidget>(d, "cmdOK"), Qt::Key_U);
        EXPECT_TRUE(child<QRadioButton>(d, "optPageRange_1")->isChecked());
        click(d, "cmdOK");
    });
    EXPECT_TRUE(current.current);
}

TEST(PrintDialogTest, PageAndCopiesBoxesKeepTheirLimits)
{
    Printers printers;
    // Each row types one value into a dialog opened for pages 1 to 5. Page 9 is pulled back to 5
    // and page 0 up to 1; 20000 copies become 10000, and 2.5 becomes 2, not 3. The copies box
    // shows its number after a leading space, the page boxes do not.
    struct Case
    {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"txtFromPage", "0", "1"}, {"txtFromPage", "9", "5"},   {"txtToPage", "9", "5"},
        {"txtToPage", "0", "1"},   {"txtCopies", "20000", " 10000"}, {"txtCopies", "0", " 1"},
        {"txtCopies", "2.5", " 2"},
    };
    PrintDlgState state;
    for (const Case& k : cases) {
        QString shown;
        run(state, Call{kCopies | PD_PAGENUMS, 1, 5, 1}, [&](QDialog& d) {
            type(d, k.box, k.typed);
            // Copied out while the dialog is still open, since its controls cannot be relied on
            // once the call has returned.
            shown = child<QLineEdit>(d, k.box)->text();
            click(d, "cmdCancel");
        });
        EXPECT_EQ(shown, k.shown) << k.box << " " << k.typed;
    }
}

TEST(PrintDialogTest, FlagsChooseCaptionsAndWhatIsShown)
{
    Printers printers;
    PrintDlgState state;
    run(state, Call{PD_PRINTSETUP, 1, 1, 1}, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "プリンタの設定");
        EXPECT_EQ(child<QPushButton>(d, "cmdOK")->text(), "OK");
        // One page: neither the current page nor page numbers.
        EXPECT_FALSE(child<QRadioButton>(d, "optPageRange_1")->isEnabled());
        EXPECT_FALSE(child<QRadioButton>(d, "optPageRange_2")->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(d, "optPageRange_0")->isChecked());
        // No copies and no collation: the range frame takes the whole width.
        EXPECT_TRUE(child<QGroupBox>(d, "frmPages")->isHidden());
        EXPECT_EQ(child<QGroupBox>(d, "frmPage")->width(), child<QGroupBox>(d, "frmPrinter")->width());
        click(d, "cmdCancel");
    });
    run(state, Call{kCopies | kCollate | PD_HIDEPRINTTOFILE, 1, 3, 1}, [&](QDialog& d) {
        // isHidden() tells whether the control itself was hidden, while isVisible() would also
        // depend on its parents being on screen.
        EXPECT_FALSE(child<QGroupBox>(d, "frmPages")->isHidden());
        EXPECT_EQ(child<QGroupBox>(d, "frmPage")->width(), 3975 / 15);
        EXPECT_TRUE(child<QCheckBox>(d, "chkFileOut")->isHidden());
        auto* collate = child<QCheckBox>(d, "chkCollate");
        EXPECT_FALSE(collate->isHidden());
        EXPECT_FALSE(collate->isEnabled()); // one copy
        // The picture follows the check box: PicColet_3 while collation is off, PicColet_0 once it
        // is on.
        EXPECT_FALSE(child<QLabel>(d, "PicColet_3")->isHidden());
        // This has to come before the click below: collation is enabled only from two copies on,
        // and click() does nothing on a disabled button.
        type(d, "txtCopies", "2");
        EXPECT_TRUE(collate->isEnabled());
        collate->click();
        EXPECT_FALSE(child<QLabel>(d, "PicColet_0")->isHidden());
        EXPECT_TRUE(child<QLabel>(d, "PicColet_3")->isHidden());
        click(d, "cmdOK");
    });
    EXPECT_EQ(state.collate, 1);
}

TEST(PrintDialogTest, AnotherPrinterKeepsTheStartingPaperAndDropsWhatItCannotDo)
{
    Printers printers;
    // The current settings are read, changed and put back, so the fields not named here keep valid
    // values. This has to happen before the dialog opens, as it takes its starting paper from
    // them.
    gdi::PrinterSettings start = gdi::programPrinterSettings();
    start.paperSize = 8;
    start.orientation = 2;
    start.copies = 4;
    gdi::setProgramPrinterSettings(start);
    PrintDlgState state;
    QString paper;
    const Call c = run(state, Call{kCopies | kCollate, 1, 1, 4}, [&](QDialog& d) {
        EXPECT_EQ(child<QLabel>(d, "LblInfo_1")->text(), "事務所");
        EXPECT_EQ(child<QComboBox>(d, "cmbPrinter")->count(), 2);
        // One step down moves from the office printer to the plotter, and the labels must follow
        // at once, before OK.
        QTest::keyClick(child<QComboBox>(d, "cmbPrinter"), Qt::Key_Down);
        EXPECT_EQ(child<QLabel>(d, "LblInfo_1")->text(), "製図");
        paper = child<QLabel>(d, "LblInfo_2")->text();
        // The plotter makes no copies: the box goes.
        EXPECT_TRUE(child<QLineEdit>(d, "txtCopies")->isHidden());
        click(d, "cmdOK");
    });
    // The call asked for 4 copies, but the plotter makes none of its own, so both the answer and
    // the stored setting fall to 1. Paper and orientation, which it can do, are carried over.
    EXPECT_EQ(c.answer, 1);
    EXPECT_EQ(gdi::programPrinterName(), "製図");
    EXPECT_EQ(paper, "A3、297 x 420 mm");
    const gdi::PrinterSettings now = gdi::programPrinterSettings();
    EXPECT_EQ(now.paperSize, 8);
    EXPECT_EQ(now.orientation, 2);
    EXPECT_EQ(now.copies, 1);
    // A standard paper size leaves the driver's own width and length at 0.
    EXPECT_EQ(gdi::driverSettings("製図")->width, 0);
    EXPECT_EQ(gdi::driverSettings("製図")->paperSize, 8);
}

// A user-defined paper goes to the program's printer object side by side:
// a side it refuses keeps its value and the user is told, once per side,
// while the other settings are still applied.
TEST(PrintDialogTest, UserPaperSidesThePrinterRefusesAreToldAndKept)
{
    // The text is the same for both sides, so the messages show how many sides were refused but
    // not which.
    const std::string refused = "指定された用紙サイズが不正です 380";
    // The sizes asked for, the messages expected and the sizes left afterwards. A width of 0 is
    // refused and 2100 stays, while the height of 2000 is taken. 40000 is more than the 32767 a
    // signed 16-bit field can hold, so 2970 stays. With -5 and 0 both sides stay and two messages
    // come.
    struct Row
    {
        const char* name;
        long width, height;
        std::vector<std::string> messages;
        long keptWidth, keptHeight;
    } rows[] = {
        {"a size the printer takes", 1000, 2000, {}, 1000, 2000},
        {"no width", 0, 2000, {refused}, 2100, 2000},
        {"a height the device mode cannot carry", 1000, 40000, {refused}, 1000, 2970},
        {"neither side", -5, 0, {refused, refused}, 2100, 2970},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Made anew for each row, so that sides accepted in one row are not the starting point of
        // the next.
        Printers printers;
        forms::ScriptedPrompter prompter;
        forms::PrompterScope scope{prompter};
        // The program's printer object gets 2100 by 2970 as the size to fall back on. The state
        // below receives a copy with the row's size and other copies and orientation, so each
        // value found later shows which of the two it came from.
        gdi::PrinterSettings object = gdi::programPrinterSettings();
        object.paperSize = 256;
        object.width = 2100;
        object.height = 2970;
        object.copies = 1;
        gdi::setProgramPrinterSettings(object);
        PrintDlgState state;
        state.startingPrinter = object;
        state.startingPrinter.width = r.width;
        state.startingPrinter.height = r.height;
        state.startingPrinter.copies = 3;
        state.startingPrinter.orientation = 2;
        // The answer is 0 even when a side is refused; only the messages tell of it.
        EXPECT_EQ(printer_exchange::mfSetPrinterDeviceByPrinterObject(state, 0), 0);
        const gdi::PrinterSettings now = gdi::programPrinterSettings();
        EXPECT_EQ(now.paperSize, 256);
        EXPECT_EQ(now.width, r.keptWidth);
        EXPECT_EQ(now.height, r.keptHeight);
        EXPECT_EQ(now.copies, 3) << "the other settings still go";
        EXPECT_EQ(now.orientation, 2);
        std::vector<std::string> told;
        for (const auto& q : prompter.questions()) {
            EXPECT_EQ(q.title, "プリンタの設定");
            told.push_back(q.text);
        }
        EXPECT_EQ(told, r.messages);
    }

    // Another printer chosen in the dialog keeps the starting user-defined
    // paper with its size: nothing to refuse, nothing told.
    Printers printers;
    // A new prompter, so that the messages collected in the rows above do not count here.
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    gdi::PrinterSettings start = gdi::programPrinterSettings();
    start.paperSize = 256;
    start.width = 1000;
    start.height = 1500;
    gdi::setProgramPrinterSettings(start);
    PrintDlgState state;
    const Call c = run(state, Call{kCopies, 1, 1, 1}, [&](QDialog& d) {
        QTest::keyClick(child<QComboBox>(d, "cmbPrinter"), Qt::Key_Down);
        EXPECT_EQ(child<QLabel>(d, "LblInfo_2")->text(), "ユーザー定義のサイズ");
        click(d, "cmdOK");
    });
    EXPECT_EQ(c.answer, 1);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(prompter.questions().empty()) << prompter.questions().front().text;
    const gdi::PrinterSettings now = gdi::programPrinterSettings();
    EXPECT_EQ(gdi::programPrinterName(), "製図");
    EXPECT_EQ(now.paperSize, 256);
    EXPECT_EQ(now.width, 1000);
    EXPECT_EQ(now.height, 1500);
}

// The default printer: a printer that is there becomes it; one that cannot
// be made the default says so and the default stays.
TEST(PrintDialogTest, MakingTheDefaultPrinterAndItsFailure)
{
    // Called directly because this test does not go through run().
    forms::testApplication();
    Printers printers;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    printer_exchange::msSetDefaultPrinter("製図");
    EXPECT_EQ(gdi::currentPrinterName(), "製図");
    EXPECT_EQ(prompter.last(), nullptr);
    // This name is not in the list of printers, so the request fails and the default set just
    // before must survive it.
    printer_exchange::msSetDefaultPrinter("撤去済み");
    EXPECT_EQ(gdi::currentPrinterName(), "製図");
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(prompter.last()->text, "印刷設定内容の取得・保存に失敗しました。。\n選択した『撤去済み』での印刷は出来ません。");
    EXPECT_EQ(prompter.last()->title, "印刷設定");
    EXPECT_EQ(prompter.last()->style, 48);
}

// The printer's own settings window: what is chosen there and confirmed
// becomes the printer's own; a cancel keeps them; a printer that cannot be
// reached says so and opens nothing.
TEST(PrintDialogTest, ThePrintersOwnSettingsWindowAndItsFailure)
{
    forms::testApplication();
    Printers printers;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    const gdi::PrinterSettings before = *gdi::driverSettings("製図");
    // The window below turns the page to landscape, which is 2, so the test means something only
    // if the printer starts at 1.
    ASSERT_EQ(before.orientation, 1);
    QString title;
    // The cancel goes first: after a confirmed pass the orientation would already be 2, and a
    // cancel could no longer be seen to keep 1.
    for (bool confirm : {false, true}) {
        forms::ModalDriverScope driver([&](QDialog& d) {
            title = d.windowTitle();
            EXPECT_EQ(d.objectName(), "dlgPrinterProperty");
            // What the platform's page window hands its printer on OK.
            auto* setup = qobject_cast<QPageSetupDialog*>(&d);
            ASSERT_NE(setup, nullptr);
            // Changed in both passes, so the outcome depends only on how the window is closed.
            setup->printer()->setPageOrientation(QPageLayout::Landscape);
            if (confirm)
                d.accept();
            else
                d.reject();
        });
        printer_exchange::msShowPrinterProperty(nullptr, "製図");
        EXPECT_EQ(title, "製図 のプロパティ");
        EXPECT_EQ(gdi::driverSettings("製図")->orientation, confirm ? 2 : 1) << confirm;
        EXPECT_EQ(gdi::driverSettings("製図")->paperSize, 9) << confirm;
    }
    EXPECT_EQ(prompter.last(), nullptr);

    // Replaces the override made by Printers, whose destructor still clears it at the end. The
    // plotter stays in the list but is offline, so the failure comes from reaching it, not from an
    // unknown name.
    gdi::PrinterOverride o;
    o.names = {"事務所", "製図"};
    o.current = "事務所";
    o.outputFile = "/tmp/velkan-printdlg-unused.pdf";
    o.offline = {"製図"};
    gdi::setPrinterOverride(o);
    bool opened = false;
    forms::ModalDriverScope driver([&](QDialog&) { opened = true; });
    printer_exchange::msShowPrinterProperty(nullptr, "製図");
    EXPECT_FALSE(opened);
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(prompter.last()->text, "印刷設定画面が表示できません。\n"
                                     "プリンタが接続されているか、またプリンタドライバが最新か確認して下さい。");
    EXPECT_EQ(prompter.last()->title, "印刷設定");
    EXPECT_EQ(prompter.last()->style, 48);
}

// These are plain lookups from number to text, so no printers are set up. An unknown number is
// shown in the text: 300 has a space before it, while in -1 the minus sign stands in that place.
TEST(PrintDialogTest, SettingNames)
{
    using namespace printer_exchange;
    EXPECT_EQ(mfGetPaperSizeName(9), "A4、210 x 297 mm");
    EXPECT_EQ(mfGetPaperSizeName(10), "  A4 Small、210 x 297 mm");
    EXPECT_EQ(mfGetPaperSizeName(256), "ユーザー定義のサイズ");
    EXPECT_EQ(mfGetPaperSizeName(300), "不明: 300");
    EXPECT_EQ(mfGetPaperSizeName(-1), "不明:-1");
    EXPECT_EQ(mfGetOrientationName(2), "横置き");
    EXPECT_EQ(mfGetOrientationName(3), "不明: 3");
    EXPECT_EQ(mfGetColorModeName(1), "モノクロ");
}

} // namespace
