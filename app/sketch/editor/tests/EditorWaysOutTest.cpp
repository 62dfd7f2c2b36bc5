// Every way out of the sketch editor after every command that renames,
// empties or replaces its drawing, driven through the window: a typed
// 新規作成 or 開く, the menu's ファイルを読込 or 名前を付けて保存, with a line
// drawn before the command, after it, both or neither; then 終了, the close
// box or Ctrl+S and 終了, with each answer the user can give. The window
// closes, or stays after the user's own Cancel; what was drawn is in a file
// or was given up by the user's answer to a question.

#include "EditorDriving.h"
#include "files/testing/EzdxfTexts.h"

#include "files/QxcFile.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "settings/Folders.h"
#include "store/clsDataBase.h"
#include "menubar/UCMENUBOX.h"
#include "widget/UCQXCAD.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

using Kind = forms::ScriptedPrompter::Kind;
constexpr int kYes = 6, kNo = 7, kCancel = 2;

QByteArray lines(int n, int at)
{
    QByteArray d = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (int i = 0; i < n; ++i)
        d += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n" + QByteArray::number(at + i * 1000) + "\r\n 20\r\n0\r\n 11\r\n" +
             QByteArray::number(at + i * 1000) + "\r\n 21\r\n5000\r\n";
    return d + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

using editordriving::bytesOf;

// LINE entities of a DXF file, -1 when there is no file.
int linesIn(const QString& path)
{
    if (!QFile::exists(path))
        return -1;
    return int(bytesOf(path).count("\nLINE\r\n"));
}

// Figures of a drawing file of the control's own kind (all lines in these
// rows), -1 when there is no file or it is not read whole.
int figuresIn(const QString& path)
{
    if (!QFile::exists(path))
        return -1;
    const QByteArray bytes = bytesOf(path);
    cadstore::clsDataBase db;
    cadfiles::QxcSettings settings;
    const cadfiles::QxcReadResult r =
        cadfiles::gfParseQXC(std::string_view(bytes.constData(), std::size_t(bytes.size())), db, settings);
    return r.status == cadfiles::kQxcReadOk ? int(r.figures) : -1;
}

enum class Command { New, Open, ReadIn, SaveAs };
enum class Way { Exit, CloseBox, CtrlS };
// The answer to the question a changed drawing without a file of its own
// gets at the way out.
enum class Answer { None, Yes, No, Cancel };

const char* nameOf(Command c)
{
    switch (c) {
    case Command::New: return "typed FileNew (新規作成)";
    case Command::Open: return "typed FileOpen (開く)";
    case Command::ReadIn: return "ファイルを読込";
    case Command::SaveAs: return "名前を付けて保存";
    }
    return "";
}
const char* nameOf(Way w)
{
    switch (w) {
    case Way::Exit: return "終了";
    case Way::CloseBox: return "the close box";
    case Way::CtrlS: return "Ctrl+S, then 終了";
    }
    return "";
}
const char* nameOf(Answer a)
{
    switch (a) {
    case Answer::None: return "no question";
    case Answer::Yes: return "はい, a name given";
    case Answer::No: return "いいえ";
    case Answer::Cancel: return "キャンセル, then 終了 and いいえ";
    }
    return "";
}

struct Row
{
    Command command;
    bool drawnBefore, drawnAfter;
    Way way;
    Answer answer;

    std::string name() const
    {
        return std::string(nameOf(command)) + (drawnBefore ? ", a line before" : "") +
               (drawnAfter ? ", a line after" : "") + ", " + nameOf(way) + ", " + nameOf(answer);
    }
};

// What the user meets and what the files hold after a row, worked out from
// what each command does to the drawing (the sheet's file holds 1 line, the
// other file 2): the questions asked, the file dialogs shown, and the lines
// of the sheet's file and of the other file (-1 none) and whether the
// user's own name was written, with how many lines (-1: none written).
struct Expected
{
    std::vector<std::string> questions;
    int dialogs = 0;
    int sheetLines = 1, otherLines = 2;
    bool ownNameWritten = false;
    int ownLines = -1;
};

Expected expected(const Row& r)
{
    Expected e;
    const int before = r.drawnBefore, after = r.drawnAfter;
    switch (r.command) {
    case Command::New:
        // The command saves the edit into the sheet's file, then the drawing
        // is 「無題」, with no file to be saved into without a name.
        e.sheetLines = 1 + before;
        if (r.way == Way::CtrlS) {
            e.dialogs = 1; // 上書き保存 of 「無題」 asks for a name
            e.ownNameWritten = true;
            e.ownLines = after;
        } else if (after) {
            e.questions.push_back("「無題」は変更されています。保存しますか？");
            if (r.answer == Answer::Yes) {
                e.dialogs = 1;
                e.ownNameWritten = true;
                e.ownLines = 1;
            }
            if (r.answer == Answer::Cancel)
                e.questions.push_back("「無題」は変更されています。保存しますか？");
        }
        break;
    case Command::Open:
        // The edit goes into the sheet's file; the drawing is the other
        // file's from then on, saved into it at the way out.
        e.dialogs = 1;
        e.sheetLines = 1 + before;
        e.otherLines = 2 + after;
        break;
    case Command::ReadIn:
        // The other file's lines replace the drawing; the sheet's file takes
        // them at the way out.
        e.dialogs = 1;
        e.sheetLines = 2 + after;
        break;
    case Command::SaveAs:
        // A copy under the user's name, of the drawing as it stood; the
        // drawing stays the sheet's.
        e.dialogs = 1;
        e.ownNameWritten = true;
        e.ownLines = 1 + before;
        e.sheetLines = 1 + before + after;
        break;
    }
    return e;
}

std::vector<Row> rows()
{
    std::vector<Row> all;
    for (Command c : {Command::New, Command::Open, Command::ReadIn, Command::SaveAs})
        for (bool before : {false, true})
            for (bool after : {false, true})
                for (Way w : {Way::Exit, Way::CloseBox, Way::CtrlS}) {
                    // Only a changed drawing without a file of its own asks.
                    const bool asks = c == Command::New && after && w != Way::CtrlS;
                    if (!asks) {
                        all.push_back({c, before, after, w, Answer::None});
                        continue;
                    }
                    for (Answer a : {Answer::Yes, Answer::No, Answer::Cancel})
                        all.push_back({c, before, after, w, a});
                }
    return all;
}

using EditorWaysOut = editordriving::EditorTest;

using editordriving::drawALine;
using editordriving::surface;
using editordriving::type;

} // namespace

TEST_F(EditorWaysOut, EveryWayOutClosesOrTheUserKeptItAndNothingDrawnIsDroppedUnasked)
{
    int n = 0;
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.name());
        const QString folder = dir.filePath(QStringLiteral("row%1").arg(++n));
        QDir().mkpath(folder);
        const QString sheetFile = folder + QStringLiteral("/1_K001.DXF");
        const QString other = folder + QStringLiteral("/other.DXF");
        const QString own = folder + QStringLiteral("/mine.QXC");
        for (const auto& [path, bytes] : {std::pair{sheetFile, lines(1, 1000)}, std::pair{other, lines(2, 4000)}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        forms::ScriptedPrompter prompter;
        forms::PrompterScope scope{prompter};
        bool stayed = false, closed = false;
        forms::ModalDriverScope driver([&](QDialog& d) {
            auto& w = static_cast<sketch::frmEditMamezu&>(d);
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QApplication::processEvents();
            if (r.drawnBefore)
                drawALine(w, surface(w)->height() / 3);
            switch (r.command) {
            case Command::New: type(w, QStringLiteral("FileNew")); break;
            case Command::Open:
                prompter.answerPath(other.toStdString());
                type(w, QStringLiteral("FileOpen"));
                break;
            case Command::ReadIn:
                prompter.answerPath(other.toStdString());
                EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileChangeOpen"));
                break;
            case Command::SaveAs:
                prompter.answerPath(own.toStdString());
                EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileSaveAs"));
                break;
            }
            ASSERT_TRUE(w.isVisible()) << "the command closed the editor";
            if (r.drawnAfter)
                drawALine(w, surface(w)->height() * 2 / 3);
            switch (r.answer) {
            case Answer::None: break;
            case Answer::Yes:
                prompter.answer(kYes);
                prompter.answerPath(own.toStdString());
                break;
            case Answer::No: prompter.answer(kNo); break;
            case Answer::Cancel: prompter.answer(kCancel); break;
            }
            switch (r.way) {
            case Way::Exit: EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit")); break;
            case Way::CloseBox: w.close(); break;
            case Way::CtrlS:
                if (r.command == Command::New)
                    prompter.answerPath(own.toStdString());
                QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::ControlModifier);
                ASSERT_TRUE(w.isVisible()) << "Ctrl+S closed the editor";
                EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
                break;
            }
            if (r.answer == Answer::Cancel) {
                stayed = w.isVisible();
                prompter.answer(kNo);
                EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
            }
            closed = !w.isVisible();
        });
        sketch::frmEditMamezu window(&owner);
        std::string path = sheetFile.toStdString();
        window.gfShowForm(&owner, path);

        const Expected e = expected(r);
        EXPECT_TRUE(closed) << "the way out left the editor open";
        if (r.answer == Answer::Cancel)
            EXPECT_TRUE(stayed) << "キャンセル closed the editor";
        std::vector<std::string> asked;
        for (const auto& q : prompter.questions(Kind::Message))
            asked.push_back(q.text);
        EXPECT_EQ(asked, e.questions);
        EXPECT_EQ(int(prompter.questions(Kind::File).size()), e.dialogs);
        EXPECT_EQ(prompter.pending(), 0u) << "an answer was never asked for";
        EXPECT_EQ(linesIn(sheetFile), e.sheetLines) << "lines in the sheet's file";
        EXPECT_EQ(linesIn(other), e.otherLines) << "lines in the other file";
        EXPECT_EQ(QFile::exists(own) && !bytesOf(own).isEmpty(), e.ownNameWritten) << "the file under the user's name";
        EXPECT_EQ(figuresIn(own), e.ownLines) << "lines in the file under the user's name";
    }
}

namespace {

using cadfiles::testing::ezdxfTexts;

// The one-line box of a new text is shown for real.
struct ShowingBoxes : forms::ScriptedPrompter
{
    std::optional<std::string> input(const forms::InputRequest& r) override
    {
        ScriptedPrompter::input(r);
        return r.show ? r.show() : std::nullopt;
    }
};

} // namespace

// A text being typed (文字, two corners, the one-line box open) when the
// editor is closed: by its close box, or by Alt+F4 with the box active (a
// close of the box). The typed or pasted text is taken as Enter takes it,
// the editor closes and the sheet's file holds the text; nothing is asked.
// While the box is open the editor stays the modal window (the box blocks
// no close box). The close box's first click did nothing (a window under a
// modal box never hears its close box); the box's close dropped the text
// without a word and the editor stayed.
TEST_F(EditorWaysOut, ATextBeingTypedIsTakenByEveryClose)
{
    enum class Close { EditorsBox, AltF4OnTheBox };
    const struct Row
    {
        const char* name;
        Close way;
        QString typed;
        bool pasted;
    } rows[] = {
        {"「ABC」 typed, the close box", Close::EditorsBox, QStringLiteral("ABC"), false},
        {"「ABC」 typed, Alt+F4", Close::AltF4OnTheBox, QStringLiteral("ABC"), false},
        {"「途中𠮷」 pasted, the close box", Close::EditorsBox, QStringLiteral("途中𠮷"), true},
        {"「途中𠮷」 pasted, Alt+F4", Close::AltF4OnTheBox, QStringLiteral("途中𠮷"), true},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString sheetFile = dir.filePath(QStringLiteral("text%1_K001.DXF").arg(++n));
        {
            QFile f(sheetFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(lines(1, 1000));
        }
        ShowingBoxes prompter;
        forms::PrompterScope scope{prompter};
        bool boxShown = false, editorStayedModal = false, closed = false;
        sketch::frmEditMamezu* editor = nullptr;
        forms::ModalDriverScope driver([&](QDialog& d) {
            if (d.objectName() == QLatin1String("dlgInputText")) {
                boxShown = true;
                editorStayedModal = QGuiApplication::modalWindow() == editor->windowHandle();
                // The editor takes no other input meanwhile: a click on the
                // 全選択 band button sends no word, and the editor activated
                // gives the keys back to the box, which stays open.
                QStringList sent;
                const auto watch = QObject::connect(editor, &sketch::frmEditMamezu::commandSent,
                                                    [&](const QStringList& words) { sent << words.join(' '); });
                const long id =
                    editor->item(QStringLiteral("mnuEditSelectAll"))->property("velkanMenuCommandId").toLongLong();
                auto* selectAll = editor->UCMENUBOX()->findChild<QToolButton*>(QStringLiteral("KEY%1").arg(id));
                ASSERT_NE(selectAll, nullptr);
                ASSERT_TRUE(selectAll->isVisible());
                QTest::mouseClick(selectAll, Qt::LeftButton);
                editor->activateWindow();
                for (int i = 0; i < 5; ++i)
                    QApplication::processEvents();
                QObject::disconnect(watch);
                EXPECT_TRUE(sent.isEmpty()) << "the editor took a click: " << sent.join(", ").toStdString();
                ASSERT_TRUE(d.isVisible()) << "the box ended before a close";
                EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }, 2000))
                    << "the keys stayed with the editor";
                auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtInput"));
                ASSERT_NE(box, nullptr);
                if (r.pasted) {
                    QGuiApplication::clipboard()->setText(r.typed);
                    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                } else {
                    QTest::keyClicks(box, r.typed);
                }
                ASSERT_EQ(box->text(), r.typed);
                (r.way == Close::EditorsBox ? editor->windowHandle() : d.windowHandle())->close();
                EXPECT_FALSE(d.isVisible()) << "the close left the box open";
                return;
            }
            auto& w = static_cast<sketch::frmEditMamezu&>(d);
            editor = &w;
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QApplication::processEvents();
            EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuMakeString"));
            QWidget* s = surface(w);
            const QPoint a(s->width() / 4, s->height() / 3), b(s->width() / 2, s->height() / 2);
            QTest::mouseMove(s, a);
            QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, a);
            QTest::mouseMove(s, (a + b) / 2);
            QTest::mouseMove(s, b);
            QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, b);
            // Back in the event loop, as the editor's own loop comes back
            // after the click (what waits for it is sent then).
            for (int i = 0; i < 5 && w.isVisible(); ++i) {
                QApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            closed = !w.isVisible();
            if (!closed) // the way out the test still has
                EXPECT_TRUE(formstest::chooseFromMenuBar(w, "mnuFileExit"));
        });
        sketch::frmEditMamezu window(&owner);
        std::string path = sheetFile.toStdString();
        window.gfShowForm(&owner, path);

        EXPECT_TRUE(boxShown) << "no text box was opened";
        EXPECT_TRUE(editorStayedModal) << "the text box blocked the editor's close box";
        EXPECT_TRUE(closed) << "the close left the editor open";
        EXPECT_TRUE(prompter.questions(Kind::Message).empty()) << prompter.questions(Kind::Message).front().text;
        EXPECT_EQ(linesIn(sheetFile), 1) << "the line the sketch held";
        EXPECT_EQ(ezdxfTexts(sheetFile), QStringList{r.typed}) << "the typed text in the sheet's file";
    }
}
