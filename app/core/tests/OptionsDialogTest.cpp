/*
 * Drives the options dialog through its named controls, as a user would, and looks at the outcome
 * in three places: the option variables of Mod_Main, the stored settings and the messages the
 * prompter recorded. The fixture sets the variables before it builds the dialog, because the
 * dialog loads from them. Apply and OK may first ask about a changed DXF release, then store the
 * values, and the variables change only when that has succeeded. Answers have to be queued before
 * the click, since the question is asked and answered while the click runs.
 */
#include "TestSupport.h"
#include "core/Mod_Main.h"
#include "core/Mod_Registry.h"
#include "core/frmOptions.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using namespace coretest;
using namespace Mod_Main;
using forms::ScriptedPrompter;

namespace {

// Has to be the key the dialog writes to. With another path stored() would find nothing, and the
// checks for "<missing>" would hold even if the dialog had saved.
const std::string kOptions = "SOFTWARE\\Miro Kesta Inc.\\公共工事ベルカン\\MAIN\\OPTIONS";

class OptionsDialog : public CoreFixture
{
protected:
    // The values differ from each other so that a mixed-up control shows. Release 12 with the CAD
    // link on is the starting point of the tests on the release change.
    void SetUp() override
    {
        CoreFixture::SetUp();
        gEnterMode = 2;
        gHeronDialog = 1;
        gImportPath = "/in";
        gExportPath = "/out";
        gBackupPath = "/bak";
        gCadExePath = "/opt/cad/bin/cad";
        gLinkCadType = 1;
        gDxfRelease = 12;
        dlg = std::make_unique<frmOptions>();
        dlg->show();
    }
    // The dialog goes before the base fixture is taken down. The folder picker is static and may
    // hold references to a test's local variables, so it is emptied here.
    void TearDown() override
    {
        dlg.reset();
        frmOptions::setFolderPicker({});
        CoreFixture::TearDown();
    }
    // Finds a control by its object name, in which an index is part of the name, as in
    // "txtPath(1)". A wrong name or widget type is reported with the name and gives null; the
    // expectation does not stop the test.
    template <class W> W* child(const char* name)
    {
        W* w = dlg->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Qt ignores click() on a disabled button, so a click on a page that is not selected does
    // nothing. On a check box a click reverses the state the fixture gave it.
    void click(const char* name) { child<QAbstractButton>(name)->click(); }
    // Controls of a page can be used only while its tab is selected.
    void page(int index) { child<QTabBar>("tbsOptions")->setCurrentIndex(index); }
    // Reads the settings store itself, not the variables, so a test can tell what was saved from
    // what was merely taken over. "<missing>" keeps a value never written apart from one stored as
    // empty text.
    std::string stored(const std::string& name)
    {
        const auto v = settings::queryValue(settings::Hive::CurrentUser, kOptions, name);
        return v ? v->text : std::string("<missing>");
    }

    // Held by pointer because it can be built only after the variables are set, and because one
    // test builds it anew for each of its cases.
    std::unique_ptr<frmOptions> dlg;
};

} // namespace

TEST_F(OptionsDialog, LoadsFromTheOptionVariables)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("ｵﾌﾟｼｮﾝ"));
    EXPECT_TRUE(child<QRadioButton>("optEnter(2)")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("optHeronDaialog")->isChecked());
    EXPECT_EQ(child<QLineEdit>("txtPath(1)")->text(), QStringLiteral("/out"));
    EXPECT_EQ(child<QLineEdit>("txtPath(3)")->text(), QStringLiteral("/opt/cad/bin/cad"));
    // The first release button stands for release 12 and the second for release 14.
    EXPECT_TRUE(child<QRadioButton>("optDXFType(0)")->isChecked());
    // Only the first page is in view and usable.
    EXPECT_TRUE(child<QWidget>("picOptions(0)")->isEnabled());
    EXPECT_FALSE(child<QWidget>("picOptions(2)")->isEnabled());
    // A page out of view is moved left of the dialog's edge as well as disabled.
    EXPECT_LT(child<QWidget>("picOptions(2)")->x(), 0);
}

TEST_F(OptionsDialog, CtrlTabWrapsAroundThePages)
{
    auto* tabs = child<QTabBar>("tbsOptions");
    // Starts on the last of the three pages, so a single step forward has to wrap to the first,
    // and the step back from there to the last.
    tabs->setCurrentIndex(2);
    QKeyEvent next(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::sendEvent(dlg.get(), &next);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(child<QWidget>("picOptions(0)")->isEnabled());
    // Qt reports Tab with Shift as a key of its own, Key_Backtab, so the dialog has to handle two
    // keys and not one key with two modifiers.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(dlg.get(), &back);
    EXPECT_EQ(tabs->currentIndex(), 2);
}

TEST_F(OptionsDialog, ApplySavesAndCloses)
{
    click("optEnter(0)");
    child<QLineEdit>("txtPath(0)")->setText("/new/in");
    // The box starts ticked, as gHeronDialog is 1, so this click clears it and 0 is expected
    // below.
    click("optHeronDaialog");
    click("cmdApply");
    // The release was not changed, so no question comes before the done message.
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "オプションを更新しました。");
    EXPECT_EQ(prompter.questions()[0].title, "オプション更新");
    EXPECT_EQ(prompter.questions()[0].style, 0);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(gEnterMode, 0);
    EXPECT_EQ(gHeronDialog, 0);
    EXPECT_EQ(gImportPath, "/new/in");
    EXPECT_EQ(stored("ENTERMODE"), "0");
    EXPECT_EQ(stored("IMPORTPATH"), "/new/in");
    // This path was not edited: Apply stores the unchanged options as well.
    EXPECT_EQ(stored("CADEXEPATH"), "/opt/cad/bin/cad");
}

// Question and stop message are two entries, in that order. Nothing is stored at that point, which
// shows that the question is asked before the first value is written.
TEST_F(OptionsDialog, ReleaseChangeRefusedSavesNothing)
{
    page(2);
    click("optDXFType(1)");
    prompter.answer(forms::vbNo);
    click("cmdApply");
    ASSERT_EQ(prompter.questions().size(), 2u);
    const auto& q = prompter.questions()[0];
    EXPECT_EQ(q.title, "DXFフォーマット変更");
    EXPECT_EQ(q.style, 36);
    // Position 0 makes this a test of how the text begins; the end is checked below, and the lines
    // between are left open.
    EXPECT_EQ(q.text.rfind("アプリケーションで使用するDXFフォーマットをDXFリリース１２JからDXFリリ"
                           "ース１４Jに変更しようとしています。\r\n",
                           0),
              0u);
    EXPECT_NE(q.text.find("\r\n\r\n変更しますか？"), std::string::npos);
    EXPECT_EQ(prompter.questions()[1].text, "オプション内容更新を中断します");
    EXPECT_EQ(prompter.questions()[1].title, "オプション変更");
    EXPECT_EQ(prompter.questions()[1].style, 64);
    EXPECT_EQ(stored("DXFRELEASE"), "<missing>");
    EXPECT_EQ(gDxfRelease, 12);
    EXPECT_TRUE(dlg->isVisible()) << "Apply keeps the dialog after a refusal";

    // Yes: the change is saved with its note.
    prompter.clear();
    // The second release button is still chosen after the refusal, so OK asks the same question
    // again and needs an answer of its own.
    prompter.answer(forms::vbYes);
    click("cmdOK");
    EXPECT_EQ(gDxfRelease, 14);
    EXPECT_EQ(stored("DXFRELEASE"), "14");
    EXPECT_EQ(prompter.last()->text, "オプションを更新しました。\r\nDXFフォーマット形式の変更は以後"
                                     "の新規工事より有効になります。");
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(OptionsDialog, WithoutExternalCadTheReleaseStays)
{
    page(2);
    // The link starts on, so this click switches it off, which disables the release choice and the
    // CAD path.
    click("chkLinkCad");
    EXPECT_FALSE(child<QRadioButton>("optDXFType(1)")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("txtPath(3)")->isEnabled());
    // setChecked works on a disabled button, where click() would do nothing.
    child<QRadioButton>("optDXFType(1)")->setChecked(true); // even if it were chosen
    click("cmdApply");
    EXPECT_EQ(gLinkCadType, 0);
    EXPECT_EQ(gDxfRelease, 12);
    EXPECT_EQ(stored("DXFRELEASE"), "12");
    EXPECT_EQ(prompter.questions().size(), 1u); // only the done message
}

TEST_F(OptionsDialog, FailedSaveKeepsTheDialogAfterApplyAndClosesItAfterOk)
{
    // The hook is asked for each value by name: 0 lets the write through, another number makes it
    // fail. One failing value is enough for the whole update to count as failed. It stays in place
    // for both the Apply and the OK below.
    settings::setWriteFault([](settings::Hive, const std::string&, const std::string& name) {
        return name == "EXPORTPATH" ? 5L : 0L;
    });
    click("optEnter(1)");
    click("cmdApply");
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "オプション更新に失敗しました。");
    EXPECT_EQ(prompter.questions()[0].style, 48);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(gEnterMode, 2); // not taken over either

    // OK tells of the failure too, and the dialog ends.
    prompter.clear();
    click("cmdOK");
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "オプション更新に失敗しました。");
    EXPECT_FALSE(dlg->isVisible());
    // OK ends the dialog as accepted even though the save failed, so the result alone does not
    // tell a caller that the options were stored.
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

// An apply that stops (a release change answered No, a save that fails)
// leaves every option the program runs with as stored: the link to the
// external CAD ticked on the same apply is not taken over either.
TEST_F(OptionsDialog, AStoppedApplyLeavesTheRunningOptionsAsStored)
{
    struct Case
    {
        const char* name;
        bool refuseRelease, failSave;
    } cases[] = {
        {"release change answered No", true, false},
        {"the save fails", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gLinkCadType = 0;
        gDxfRelease = 12;
        // The dialog loads the variables when it is built, so each case needs a new one after they
        // are reset.
        dlg = std::make_unique<frmOptions>();
        dlg->show();
        prompter.clear();
        if (c.failSave)
            settings::setWriteFault([](settings::Hive, const std::string&, const std::string& name) {
                return name == "LINKCADTYPE" ? 5L : 0L;
            });
        page(2);
        // The link has to be ticked first: while it is off the release buttons are disabled and
        // the next click would be lost.
        click("chkLinkCad");
        click("optDXFType(1)");
        // The second case answers Yes so that the apply gets past the question and reaches the
        // failing write.
        prompter.answer(c.refuseRelease ? forms::vbNo : forms::vbYes);
        click("cmdApply");
        // Taken out before the checks, because an assert that fails leaves the test at once.
        settings::setWriteFault({});
        ASSERT_FALSE(prompter.questions().empty());
        // The word tells which of the two stops happened, so a case cannot pass by stopping for
        // the other reason.
        EXPECT_NE(prompter.last()->text.find(c.refuseRelease ? "中断" : "失敗"), std::string::npos)
            << prompter.last()->text;
        EXPECT_EQ(gLinkCadType, 0);
        EXPECT_EQ(gDxfRelease, 12);
        EXPECT_TRUE(dlg->isVisible());
    }
}

// The counterpart of the refusal under Apply: both drop the change, but OK closes the dialog all
// the same.
TEST_F(OptionsDialog, OkAfterARefusedReleaseChangeClosesTheDialog)
{
    page(2);
    click("optDXFType(1)");
    prompter.answer(forms::vbNo);
    click("cmdOK");
    EXPECT_EQ(prompter.last()->text, "オプション内容更新を中断します");
    EXPECT_EQ(gDxfRelease, 12);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(OptionsDialog, ProgramFileDialog)
{
    // Cancel puts the saved path back, without the change message.
    page(2);
    child<QLineEdit>("txtPath(3)")->setText("/typed");
    // An answer without a path stands for Cancel. "/typed" was never applied, so the field returns
    // to the path held in gCadExePath.
    prompter.answerPath(std::nullopt);
    click("cmdFolder(3)");
    EXPECT_EQ(child<QLineEdit>("txtPath(3)")->text(), QStringLiteral("/opt/cad/bin/cad"));
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].title, "ＣＡＤアプリケーション指定");
    EXPECT_EQ(prompter.questions()[0].flags, 4100);

    prompter.clear();
    prompter.answerPath(std::string("/usr/bin/othercad"));
    click("cmdFolder(3)");
    EXPECT_EQ(child<QLineEdit>("txtPath(3)")->text(), QStringLiteral("/usr/bin/othercad"));
    // The file dialog itself counts as one entry, so a chosen path gives two, the dialog and the
    // change message, where Cancel gave one.
    ASSERT_EQ(prompter.questions().size(), 2u);
    EXPECT_EQ(prompter.questions()[1].title, "ＣＡＤアプリケーション設定");
    EXPECT_EQ(prompter.questions()[1].style, 0);
}

TEST_F(OptionsDialog, FolderButtons)
{
    std::vector<std::string> asked;
    frmOptions::setFolderPicker(
        [&](const std::string& start, const std::string& title, bool create) {
            asked.push_back(start + "|" + title + "|" + (create ? "1" : "0"));
            // The first call chooses a folder and later ones return an empty text, which stands
            // for Cancel and leaves the field as it was.
            return asked.size() == 1 ? std::string("/chosen") : std::string();
        });
    click("cmdFolder(0)"); // page 2 not selected: nothing happens
    EXPECT_TRUE(asked.empty());
    page(1);
    click("cmdFolder(0)");
    click("cmdFolder(2)");
    EXPECT_EQ(child<QLineEdit>("txtPath(0)")->text(), QStringLiteral("/chosen"));
    EXPECT_EQ(child<QLineEdit>("txtPath(2)")->text(), QStringLiteral("/bak")); // cancelled
    ASSERT_EQ(asked.size(), 2u);
    // The picker starts from the folder in the field that belongs to the button, and is asked to
    // allow creating one.
    EXPECT_EQ(asked[0], "/in|インポートディレクトリ指定|1");
    EXPECT_EQ(asked[1], "/bak|バックアップディレクトリ指定|1");
}

TEST_F(OptionsDialog, CadTest)
{
    struct Row
    {
        const char* name;
        std::string path;
        const char* message;
        int style;
        bool emptied;
    };
    page(2);
    const QString script = QString::fromStdString(path("bin/cadtest"));
    // A script that ends at once gives the "started" row a real program to run without needing a
    // CAD.
    writeFile(script, "#!/bin/sh\nexit 0\n", true);
    // Only a path that leads to no file is cleared from the field. The blank row keeps its two
    // blanks, so its field is not empty afterwards and `emptied` is false.
    const Row rows[] = {
        {"blank", "  ", "使用するＣＡＤアプリケーションが設定さていません。", 64, false},
        {"missing", path("bin/none"), "指定されたＣＡＤアプリケーションが見つかりませんでした。",
         48, true},
        {"started", script.toStdString(),
         "起動したＣＡＤが正しければ「適用」ボタンを押し、終了して下さい。", 32, false},
    };
    for (const auto& row : rows) {
        prompter.clear();
        child<QLineEdit>("txtPath(3)")->setText(QString::fromStdString(row.path));
        click("cmdCADCheck");
        ASSERT_EQ(prompter.questions().size(), 1u) << row.name;
        EXPECT_EQ(prompter.questions()[0].text, row.message) << row.name;
        EXPECT_EQ(prompter.questions()[0].style, row.style) << row.name;
        EXPECT_EQ(prompter.questions()[0].title, "ＣＡＤ起動テスト") << row.name;
        EXPECT_EQ(child<QLineEdit>("txtPath(3)")->text().isEmpty(), row.emptied) << row.name;
    }
}

// The changed button never leaves the dialog: neither the variable nor the store sees the 0.
TEST_F(OptionsDialog, CancelSavesNothing)
{
    click("optEnter(0)");
    click("cmdCancel");
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(gEnterMode, 2);
    EXPECT_EQ(stored("ENTERMODE"), "<missing>");
}
