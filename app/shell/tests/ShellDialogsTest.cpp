// The folder picker over the folder tree, the overwrite question and the
// about box, driven by their control names.

#include "core/Mod_Main.h"
#include "forms/ScriptedPrompter.h"
#include "shell/ModalRunner.h"
#include "shell/QtTranslations.h"
#include "shell/TreeView.h"
#include "shell/cDTree.h"
#include "shell/frmMessege.h"
#include "shell/frmSelectFolder.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Gives a folder in the form the picker uses for its tree keys and its result: canonical, with a
// slash at the end. The temporary folder may be reached through a link, so its plain path could
// differ from the picker's. The folder must exist, because Qt's canonical path of a missing one is
// empty.
std::string slash(const QString& p)
{
    return QDir(p).canonicalPath().toStdString() + "/";
}

// Fixture with a folder tree of its own on disk: Data with one sub-folder, a hidden folder and an
// empty one. The application path is a global that the picker falls back to, so it points to Data
// during a test and is restored afterwards.
class FolderPicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("Data/Sub"));
        QDir(dir.path()).mkpath(QStringLiteral(".hidden"));
        QDir(dir.path()).mkpath(QStringLiteral("Empty"));
        saved = Mod_Main::gAppPath;
        Mod_Main::gAppPath = dir.filePath(QStringLiteral("Data")).toStdString();
    }
    void TearDown() override { Mod_Main::gAppPath = saved; }
    // Shows the picker and lets `act` use it before it closes.
    long show(const std::string& start, bool allowCreate,
              const std::function<void(frmSelectFolder&)>& act)
    {
        // The driver has to be in place before the picker is shown, because the call below does
        // not return until the dialog closes. `act` therefore does all its work inside that call
        // and must end by pressing a button that closes the dialog. The cast holds because the
        // picker is the dialog shown here.
        shell::ModalDriverScope driver([&](QDialog& d) { act(static_cast<frmSelectFolder&>(d)); });
        return frmSelectFolder::gfFormShow(start, "エクスポート", allowCreate);
    }
    static QString box(QDialog& d)
    {
        // The control is found by its object name, so renaming it in the dialog breaks these
        // tests.
        return d.findChild<QLineEdit*>(QStringLiteral("txtFolder"))->text();
    }
    static void click(QDialog& d, const char* name)
    {
        d.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    QTemporaryDir dir;
    std::string saved;
    forms::ScriptedPrompter prompts;
    forms::PrompterScope scope{prompts};
};

// The call returns 0 whether the user chose or cancelled, so the choice has to be read from
// gstrPath, which is empty after a cancel. A chosen path ends in a slash even though none of the
// start folders here does.
TEST_F(FolderPicker, StartFolderOkAndCancel)
{
    struct Row
    {
        const char* name;
        std::string start;
        const char* button;
        std::string result;
    };
    const std::string data = slash(dir.filePath(QStringLiteral("Data")));
    const Row rows[] = {
        {"empty start: the application folder", "", "cmdOK", data},
        {"missing start: the application folder",
         dir.filePath(QStringLiteral("Gone")).toStdString(), "cmdOK", data},
        {"given start", dir.filePath(QStringLiteral("Data/Sub")).toStdString(), "cmdOK",
         data + "Sub/"},
        {"cancel", dir.path().toStdString(), "cmdCansel", ""},
    };
    // The rows share gstrPath. The cancel row comes last, after rows that filled it, and so shows
    // that cancelling clears an earlier choice.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(show(r.start, true,
                       [&](frmSelectFolder& d) {
                           EXPECT_EQ(d.windowTitle(), QStringLiteral("エクスポート"));
                           click(d, r.button);
                       }),
                  0);
        EXPECT_EQ(frmSelectFolder::gstrPath, r.result);
    }
}

// The picker stands in the middle of the screen as the user meets it, laid
// out, with or without its new-folder button (it was placed from the size
// of a dialog not yet laid out, up and to the left of the middle).
TEST_F(FolderPicker, StandsCentredOnTheScreenAsLaidOut)
{
    for (const bool allowCreate : {true, false}) {
        SCOPED_TRACE(allowCreate ? "with the new-folder button" : "without it");
        show(dir.path().toStdString(), allowCreate, [&](frmSelectFolder& d) {
            // Lets the pending show and layout events run, since the frame's size is not final
            // before them.
            QApplication::processEvents();
            ASSERT_TRUE(d.isVisible());
            // Its middle on the screen's, to the width of its frame.
            const QPoint screen = d.screen()->geometry().center();
            const QPoint shown = d.frameGeometry().center();
            // A few pixels are allowed, because the centre is rounded to whole pixels and the
            // frame adds its own width.
            EXPECT_LE(std::abs(shown.x() - screen.x()), 3) << shown.x() << " for " << screen.x();
            EXPECT_LE(std::abs(shown.y() - screen.y()), 3) << shown.y() << " for " << screen.y();
            click(d, "cmdCansel");
        });
    }
}

TEST_F(FolderPicker, TreeListsVisibleFoldersAndClickMakesOneCurrent)
{
    show(dir.path().toStdString(), false, [&](frmSelectFolder& d) {
        // Asks about the button itself, relative to the dialog. It is hidden because creating
        // folders was not allowed in this call.
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("cmdMD"))->isVisibleTo(&d));
        auto* tree = d.findChild<shell::TreeView*>(QStringLiteral("treFolder"));
        const std::string base = slash(dir.path());
        ASSERT_NE(tree->node(base + "Data/"), nullptr);
        EXPECT_EQ(tree->node(base + ".hidden/"), nullptr);
        // A folder without sub-folders has no expand button.
        EXPECT_EQ(tree->node(base + "Empty/")->childCount(), 0);
        // Data has one sub-folder, Sub, and so one child. This is the counterpart of Empty above.
        EXPECT_EQ(tree->node(base + "Data/")->childCount(), 1);
        // Emits the signal of a click directly, so the test does not depend on where the node is
        // drawn. The box then shows the path without the final slash, while the result after OK
        // has it.
        emit tree->NodeClick(tree->node(base + "Data/"));
        EXPECT_EQ(box(d).toStdString(), base + "Data");
        click(d, "cmdOK");
    });
    EXPECT_EQ(frmSelectFolder::gstrPath, slash(dir.filePath(QStringLiteral("Data"))));
}

// One dialog goes through a row of attempts. Answers are queued before each click, because the
// click itself asks the questions and returns when they are answered. After the first folder, each
// attempt must leave the tree at Data, so the final OK returns Data.
TEST_F(FolderPicker, NewFolderIsMadeSelectedAndAnExistingOneOffered)
{
    const std::string data = slash(dir.filePath(QStringLiteral("Data")));
    show(data, true, [&](frmSelectFolder& d) {
        // The blanks around the name are cut off, so the folder made is "Work".
        prompts.answerInput(std::string("  Work "));
        click(d, "cmdMD");
        EXPECT_EQ(d.tree().path(), data + "Work/");
        EXPECT_EQ(box(d).toStdString(), data + "Work");
        // Again from Data: the question, and No stays where it was.
        d.tree().setPath(data);
        prompts.answerInput(std::string("Work"));
        prompts.answer(forms::vbNo);
        click(d, "cmdMD");
        EXPECT_EQ(prompts.last()->text, "Work\rは既に存在しています。そこに移動しますか？");
        EXPECT_EQ(d.tree().path(), data);
        // A file of that name is no folder to move to: the error, and the
        // tree stays.
        QFile memo(dir.filePath(QStringLiteral("Data/Memo")));
        // Opening for writing creates the file on disk, which is all the test needs from it.
        ASSERT_TRUE(memo.open(QIODevice::WriteOnly));
        memo.close();
        prompts.answerInput(std::string("Memo"));
        click(d, "cmdMD");
        EXPECT_NE(prompts.last()->text.find(": &H3A\r"), std::string::npos);
        EXPECT_EQ(d.tree().path(), data);
        // Yes to a hidden folder the tree does not list keeps the tree.
        ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("Data"))).mkdir(QStringLiteral(".secret")));
        prompts.answerInput(std::string(".secret"));
        prompts.answer(forms::vbYes);
        click(d, "cmdMD");
        EXPECT_EQ(d.tree().path(), data);
        // The box shows the tree's path without its last character, the slash, so box and tree
        // still agree.
        EXPECT_EQ(box(d).toStdString(), data.substr(0, data.size() - 1));
        // Blanks only, and a name leading elsewhere, make nothing.
        prompts.answerInput(std::string("   "));
        click(d, "cmdMD");
        prompts.answerInput(std::string("../Out"));
        // The name would put the folder beside Data instead of inside it. It is refused with an
        // error, and the check after the dialog confirms that no Out exists next to Data.
        click(d, "cmdMD");
        EXPECT_NE(prompts.last()->text.find(": &H34\r"), std::string::npos);
        click(d, "cmdOK");
    });
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Data/Work"))).exists());
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("Out"))).exists());
    EXPECT_EQ(frmSelectFolder::gstrPath, data);
}

TEST(FolderTree, CanonicalPathsAndBoxText)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Data/Sub"));
    const std::string base = slash(dir.path());
    EXPECT_EQ(shell::cDTree::canonicalPath(dir.filePath(QStringLiteral("Data/Sub")).toStdString()),
              base + "Data/Sub/");
    // Neither None nor Deeper exists, so the path is shortened to the nearest folder that does,
    // which is Data.
    EXPECT_EQ(shell::cDTree::canonicalPath(
                  dir.filePath(QStringLiteral("Data/None/Deeper")).toStdString()),
              base + "Data/");
    EXPECT_EQ(shell::cDTree::canonicalPath("/"), "/");
    // The root is the one path whose slash stays, as dropping it would leave an empty box. Other
    // paths lose the final slash, and blanks around them are cut off.
    EXPECT_EQ(frmSelectFolder::folderBoxText("/"), "/");
    EXPECT_EQ(frmSelectFolder::folderBoxText(" /srv/Data/ "), "/srv/Data");
}

TEST(FolderTree, ClosingAndReopeningReadsTheDiskAgain)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("A/B"));
    shell::TreeView tree;
    shell::cDTree browser;
    browser.setTreeView(&tree);
    const std::string a = slash(dir.filePath(QStringLiteral("A")));
    // The tree view has to be connected before this, because setting the path fills it with nodes.
    browser.setPath(a);
    ASSERT_NE(tree.node(a + "B/"), nullptr);
    // Made on disk after A was read, so the open tree does not know it yet. Expanding A again
    // reads the folder anew, and it has to be closed first because expanding an open node changes
    // nothing.
    QDir(dir.path()).mkpath(QStringLiteral("A/C"));
    tree.node(a)->setExpanded(false);
    tree.node(a)->setExpanded(true);
    EXPECT_NE(tree.node(a + "C/"), nullptr);
}

TEST(OverwriteQuestion, LinesOf24AndTheAnswers)
{
    // Lines are counted in characters, not bytes: each of these takes three bytes in UTF-8, so a
    // line of 24 has 72. A full line gets its line break even when nothing follows, so 48
    // characters end in a break, while the last 2 of 50 stand without one.
    std::string text48, text50;
    for (int i = 0; i < 48; ++i)
        text48 += "あ";
    text50 = text48 + "いい";
    std::string line;
    for (int i = 0; i < 24; ++i)
        line += "あ";
    EXPECT_EQ(mod_Messege::cutLines(text48), line + "\r\n" + line + "\r\n");
    EXPECT_EQ(mod_Messege::cutLines(text50), line + "\r\n" + line + "\r\nいい");
    EXPECT_EQ(mod_Messege::cutLines("既に総括表があります。"), "既に総括表があります。");
    // A question one character longer than a line: its 「？」 does not stand
    // alone on the second line, the word before it goes with it.
    EXPECT_EQ(mod_Messege::cutLines("既に出来形があります。上書きしてもよろしいですか？"),
              "既に出来形があります。上書きしてもよろしいです\r\nか？");
    // The mark 「。」 is character 25 and may not begin a line, so the character before it moves down
    // with it. That gives lines of 23, then 24 made of one character, the mark and 22 more, and
    // the 2 left over. The factor 3 turns characters into bytes.
    EXPECT_EQ(mod_Messege::cutLines(line + "。" + line), line.substr(0, 23 * 3) + "\r\nあ。" + line.substr(0, 22 * 3) + "\r\nああ");

    struct Row
    {
        const char* button; // nullptr: the close box
        int answer;
    };
    for (const Row& r :
         {Row{"cmdAllWrite", 8}, Row{"cmdOneWrite", 6}, Row{"cmdNotWrite", 7}, Row{nullptr, 0}}) {
        // Reset because the answer is a global: after the third row it holds 7, and the close box
        // has to end at 0.
        mod_Messege::gMessegeAnswer = 0;
        shell::ModalDriverScope driver([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("上書き確認"));
            EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("picMsg"))
                            ->text()
                            .startsWith(QStringLiteral("既に")));
            if (r.button)
                d.findChild<QPushButton*>(QString::fromLatin1(r.button))->click();
            else
                d.close();
        });
        mod_Messege::gsShowMessege("既に総括表があります。上書きしてもよろしいですか？",
                                   "上書き確認");
        EXPECT_EQ(mod_Messege::gMessegeAnswer, r.answer) << (r.button ? r.button : "close box");
    }
}

TEST(AboutBox, VersionText)
{
    EXPECT_EQ(frmAbout::versionText(6, 2, 8), "ﾊﾞｰｼﾞｮﾝ 6.2.0.8");
    frmAbout box;
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
              QStringLiteral("ﾊﾞｰｼﾞｮﾝ 6.2.0.8"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
}

} // namespace

namespace {

TEST(Splash, ClosesAfter26TicksOrAtAClick)
{
    // The test never deletes the splash, which has to delete itself on closing. The QPointer turns
    // null when that happens, and this is how the test sees it.
    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    EXPECT_EQ(splash->timer()->interval(), 200);
    // Fires the timer by hand instead of waiting: 26 ticks of 200 ms would take 5.2 seconds. The
    // signal is called by name because QTimer does not let other code emit it. After 25 ticks the
    // splash must still be visible, and the next one closes it.
    for (int i = 0; i < 25; ++i)
        QMetaObject::invokeMethod(splash->timer(), "timeout", Qt::DirectConnection);
    EXPECT_TRUE(splash->isVisible());
    QMetaObject::invokeMethod(splash->timer(), "timeout", Qt::DirectConnection);
    // A deferred deletion waits for the event loop, which does not run here, so the pending
    // deletions are carried out explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());

    QPointer<frmSplash> clicked = new frmSplash;
    clicked->show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The press goes to the picture label and not to the splash itself, so a click on the picture
    // has to close it too.
    QApplication::sendEvent(clicked->findChild<QLabel*>(QStringLiteral("Picture1")), &press);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
}

// Qt's own dialogs speak Japanese once the program has loaded Qt's
// translations at start.
TEST(QtTranslations, FileDialogShowsJapaneseButtons)
{
    QTranslator* translator = shell::installQtTranslations(*qApp);
    ASSERT_NE(translator, nullptr) << "Qt's Japanese translations are not installed";
    {
        QFileDialog dialog(nullptr, QStringLiteral("開く"));
        // A native dialog would bring the system's own buttons, so there would be no Qt buttons to
        // find and no translated texts to check.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.show();
        QApplication::processEvents();
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
        EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("開く(&O)"));
    }
    // The translator acts on the whole application, so it is taken out again for the tests that
    // follow. The block above has already destroyed the dialog that used it.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

} // namespace
