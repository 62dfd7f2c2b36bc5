// The DXF file browser driven by its controls: it opens in the data folder,
// keeps in its file-name box only a listed file the reader drew, takes a
// typed path, returns a drawn path on OK or Enter, nothing on キャンセル,
// and as a browser offers no OK.

#include "forms/testing/ItemClicks.h"
#include "core/Mod_Main.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "shell/SketchServices.h"
#include "sketch/frmToolDrawView.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Draws a file whose first line is "0": anything else is not a drawing.
class Reader : public shell::ISketchServices
{
public:
    // Only counts: the picker test expects a single showing of the form to make exactly one call.
    void gsInitDxfKeywords() override { ++keywordCalls; }
    // Logs each path before trying it, so refused files are recorded too. The box text stands in
    // for the picture: "drawn" with result 0, or empty with result 1. A file that cannot be opened
    // fails before its first line is read, and trimming drops the line end, so "0\r\n" would pass
    // as well.
    long gfDrawDxfFile(QLabel& box, const std::string& path) override
    {
        drawn.push_back(path);
        QFile f(QString::fromStdString(path));
        const bool ok = f.open(QIODevice::ReadOnly) && f.readLine().trimmed() == "0";
        box.setText(ok ? QStringLiteral("drawn") : QString());
        return ok ? 0 : 1;
    }
    int keywordCalls = 0;
    std::vector<std::string> drawn;
};

// Gives each test its own folder tree and reader, and points the program's globals at them. Those
// globals outlive a test, so whatever a test relies on is set again in SetUp.
class DrawView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shell::setSketchServices(&reader);
        data = root.path() + QStringLiteral("/DATA");
        QDir().mkpath(data + QStringLiteral("/plans"));
        QDir().mkpath(data + QStringLiteral("/empty"));
        write(QStringLiteral("/plans/A.DXF"), "0\nSECTION\n");
        write(QStringLiteral("/plans/b.dxf"), "0\nSECTION\n");
        write(QStringLiteral("/plans/BAD.DXF"), "not a drawing\n");
        // Its first line is "0", so the reader would draw it; its absence from the expected list
        // therefore shows that the list itself leaves out other extensions.
        write(QStringLiteral("/plans/note.txt"), "0\n");
        Mod_Main::gDataPath = data.toStdString();
        shell::gstrSelMamezuNo.clear();
    }
    // The services pointer refers to a member of this fixture, so it is withdrawn before the
    // reader is destroyed.
    void TearDown() override { shell::setSketchServices(nullptr); }
    // The name is appended to the data folder as it stands and so needs its leading slash. The
    // folder must already exist, which is why SetUp makes the folders first.
    void write(const QString& name, const char* text)
    {
        QFile f(data + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir root;
    QString data;
    Reader reader;
};

TEST_F(DrawView, PickerReturnsOnlyAFileThatWasDrawn)
{
    QStringList files;
    // Starts false, so the check after the form closes also fails if the driver never reached the
    // button.
    bool okShown = false;
    // Installed before gfFormShow, because the driver has to work the dialog while that call is
    // still running.
    forms::ModalDriverScope scope([&](QDialog& d) {
        auto* dialog = dynamic_cast<sketch::frmToolDrawView*>(&d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("図面参照"));
        EXPECT_EQ(dialog->folder(), QDir::cleanPath(data));
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtFileName"));
        EXPECT_EQ(name->text(), QString()) << "no file chosen yet";
        dialog->setFolder(data + QStringLiteral("/empty"));
        EXPECT_EQ(d.findChild<QListWidget*>(QStringLiteral("File1"))->count(), 0);
        EXPECT_EQ(name->text(), QString());
        dialog->setFolder(data + QStringLiteral("/plans"));
        auto* list = d.findChild<QListWidget*>(QStringLiteral("File1"));
        for (int i = 0; i < list->count(); ++i)
            files << list->item(i)->text();
        // A file the reader cannot draw empties the box.
        EXPECT_TRUE(formstest::clickItem(*list, list->findItems(QStringLiteral("BAD.DXF"), Qt::MatchExactly)[0]));
        EXPECT_EQ(name->text(), QString());
        // Clicked after the refused file, to show that the box fills again; it also leaves a
        // drawable file chosen for OK.
        EXPECT_TRUE(formstest::clickItem(*list, list->findItems(QStringLiteral("A.DXF"), Qt::MatchExactly)[0]));
        EXPECT_EQ(name->text(), data + QStringLiteral("/plans/A.DXF"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("picDraw"))->text(), QStringLiteral("drawn"));
        okShown = d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isVisibleTo(&d);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    sketch::frmToolDrawView::gfFormShow(1);
    EXPECT_TRUE(okShown);
    // The order ignores case: "b.dxf" comes before "BAD.DXF" because the dot sorts before "a". A
    // case-sensitive sort would put "BAD.DXF" first.
    EXPECT_EQ(files, (QStringList{QStringLiteral("A.DXF"), QStringLiteral("b.dxf"),
                                  QStringLiteral("BAD.DXF")}));
    EXPECT_EQ(shell::gstrSelMamezuNo, (data + QStringLiteral("/plans/A.DXF")).toStdString());
    EXPECT_EQ(reader.keywordCalls, 1);
}

// A path typed key by key into the name box stays as typed, drawn once it
// names a drawing; confirmed with Enter or OK it is returned, or told when
// it names no drawing, the window staying open with the name. キャンセル
// leaves the caller's text.
TEST_F(DrawView, ATypedPathIsConfirmedByEnterOrOk)
{
    struct Row
    {
        const char* name;
        QString typed;
        bool enter; // Enter, else OK
        std::string returned; // "": キャンセル after the refusal
        bool told;
    } rows[] = {
        {"a drawing, Enter", data + QStringLiteral("/plans/A.DXF"), true, (data + "/plans/A.DXF").toStdString(),
         false},
        {"a drawing, OK", data + QStringLiteral("/plans/b.dxf"), false, (data + "/plans/b.dxf").toStdString(), false},
        {"no drawing, Enter", data + QStringLiteral("/plans/BAD.DXF"), true, "", true},
        {"no such file, OK", data + QStringLiteral("/plans/C.DXF"), false, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        forms::ScriptedPrompter prompter;
        forms::PrompterScope prompterScope(prompter);
        // Without this the path returned by the row before would remain, and the refused rows,
        // which expect an empty string, would fail.
        shell::gstrSelMamezuNo.clear();
        forms::ModalDriverScope scope([&](QDialog& d) {
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtFileName"));
            auto* preview = d.findChild<QLabel*>(QStringLiteral("picDraw"));
            name->setFocus();
            // All but the last character, for example ".../A.DX", names no file, so the preview
            // must be empty while the text stays. The last key then completes the path.
            QTest::keyClicks(name, row.typed.left(row.typed.size() - 1));
            EXPECT_EQ(name->text(), row.typed.left(row.typed.size() - 1)) << "typed half way, kept";
            EXPECT_EQ(preview->text(), QString());
            QTest::keyClicks(name, row.typed.right(1));
            EXPECT_EQ(name->text(), row.typed);
            EXPECT_EQ(preview->text(), row.told ? QString() : QStringLiteral("drawn"));
            if (row.enter)
                QTest::keyClick(name, Qt::Key_Return);
            else
                d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            EXPECT_EQ(prompter.questions().size(), row.told ? 1u : 0u);
            // An accepted path has ended the dialog; only a refused one goes on to check the
            // message and has to be closed by hand.
            if (!row.told)
                return;
            EXPECT_EQ(prompter.questions()[0].text,
                      "「" + row.typed.toStdString() + "」は読み込めるDXFファイルではありません。\r\n");
            EXPECT_EQ(prompter.questions()[0].title, "図面参照");
            EXPECT_NE(d.result(), QDialog::Accepted) << "still open";
            EXPECT_EQ(name->text(), row.typed) << "the name kept to be mended";
            // Ends the modal showing so that gfFormShow can return, with the caller's string still
            // as cleared above.
            d.findChild<QPushButton*>(QStringLiteral("cmdCansel"))->click();
        });
        sketch::frmToolDrawView::gfFormShow(1);
        EXPECT_EQ(shell::gstrSelMamezuNo, row.returned);
    }
}

TEST_F(DrawView, BrowserOffersOnlyClose)
{
    QWidget owner;
    // Mode 0 shows the form without blocking, so the test goes on directly and finds it among the
    // owner's children.
    sketch::frmToolDrawView::gfFormShow(0, &owner);
    auto* browser = owner.findChild<sketch::frmToolDrawView*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->isModal());
    // Visibility is asked relative to the form, so the answer depends on the button's own hidden
    // state and not on whether the owner, never shown here, is on screen.
    EXPECT_FALSE(browser->findChild<QPushButton*>(QStringLiteral("cmdOK"))->isVisibleTo(browser));
    EXPECT_TRUE(browser->findChild<QPushButton*>(QStringLiteral("cmdExit"))->isVisibleTo(browser));
    browser->findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
}

} // namespace
